/*
 * Runs the tab through LeastPageDlgProc, which records IDS_TAB_OUTPUT when the tab is left.
 */
#include "pages/job/output_page.h"

#include "resource.h"

INT_PTR CALLBACK OutputPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_OUTPUT);
}
