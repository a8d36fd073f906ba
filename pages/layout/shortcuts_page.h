// The Printing Shortcuts tab's page object: the controls it creates at run time take ids
// from 500 upward.
#pragma once
#include "pages/sheet_page.h"

inline constexpr int kFirstRuntimeControlId = 500;

class CShortcutsPage : public CSheetPage {
 public:
  CShortcutsPage() = default;
  // Destroys the run-time controls first.
  ~CShortcutsPage();

  // Destroys the controls of ids kFirstRuntimeControlId up to the next free id of the
  // tab's dialog, which becomes kFirstRuntimeControlId again.
  void DestroyRuntimeControls();

  HWND m_hDlg = nullptr;
  int m_iNextControlId = kFirstRuntimeControlId;
};

INT_PTR CALLBACK ShortcutsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
