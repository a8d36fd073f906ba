/*
 * Runs the tab through LeastPageDlgProc, which records IDS_TAB_COLOR when the tab is left.
 */
#include "pages/job/color_page.h"

#include "resource.h"

INT_PTR CALLBACK ColorPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_COLOR);
}
