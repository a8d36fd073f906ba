// The Effects tab's page object with its own watermark pool.
#pragma once
#include "core/sheet_objects.h"
#include "pages/sheet_page.h"

struct PrivateDevMode;

class CEffectsPage : public CSheetPage {
 public:
  CWatermarkPool m_WatermarkPool;  // the watermarks the tab lists
};

INT_PTR CALLBACK EffectsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Loads the tab's watermarks when the document tree is set up: the printer's stored pool
// (its first value the none entry), or the default watermarks when none is stored, and
// stores the pool again. bRestricted: the user may not write the printer's data.
void InitEffectsWatermarks(CEffectsPage* pPage, PrivateDevMode* pDevMode, POEMCUIPPARAM pParam, BOOL bRestricted);
