/*
 * Removes the tab's run-time controls when the page object goes and leaves its messages to
 * LeastPageDlgProc.
 */
#include "pages/layout/shortcuts_page.h"

#include "resource.h"

CShortcutsPage::~CShortcutsPage() { DestroyRuntimeControls(); }

void CShortcutsPage::DestroyRuntimeControls() {
  // A dialog already destroyed took its child controls with it, so only the id counter is reset
  // then. With a next id of 503, ids 500 to 502 are tried.
  if (m_hDlg && IsWindow(m_hDlg)) {
    for (int id = kFirstRuntimeControlId; id < m_iNextControlId; ++id)
      if (HWND hControl = GetDlgItem(m_hDlg, id)) DestroyWindow(hControl);
  }
  m_iNextControlId = kFirstRuntimeControlId;
}

INT_PTR CALLBACK ShortcutsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_PRINTING_SHORTCUTS);
}
