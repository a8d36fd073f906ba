#include "pages/job/accounting_page.h"

// The Accounting tab leaves the last tab of the device mode as it is.
INT_PTR CALLBACK AccountingPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, 0);
}
