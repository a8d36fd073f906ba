// The Paper/Quality tab's page object: created with the sheet's other page objects and
// kept by the plug-in object, so that other tabs reach its paper operations.
#pragma once
#include "pages/sheet_page.h"

class CPaperQualityPage : public CSheetPage {
 public:
  CPaperQualityPage() = default;
  // Destroys the tab's icon.
  ~CPaperQualityPage();

  HICON m_hIcon = nullptr;  // the tab's icon, made by its dialog
};

INT_PTR CALLBACK PaperQualityPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
