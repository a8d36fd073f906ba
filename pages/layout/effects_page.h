// The Effects tab's page object with its own watermark pool.
#pragma once
#include "core/sheet_objects.h"
#include "pages/sheet_page.h"

class CEffectsPage : public CSheetPage {
 public:
  CWatermarkPool m_WatermarkPool;  // the watermarks the tab lists
};

INT_PTR CALLBACK EffectsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
