/*
 * Keeps the page's lParam in DWLP_USER at WM_INITDIALOG and handles nothing else; while no value
 * is kept, messages also set ERROR_INVALID_DATA.
 */
#include "pages/job/about_page.h"

#include "platform/lasterror.h"
#include "platform/prsht.h"

INT_PTR CALLBACK AboutPageDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    if (page && page->lParam) {
      SetWindowLongPtrW(hDlg, DWLP_USER, page->lParam);
      return TRUE;
    }
  }
  if (!GetWindowLongPtrW(hDlg, DWLP_USER)) SetLastError(ERROR_INVALID_DATA);
  return FALSE;
}
