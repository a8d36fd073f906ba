/*
 * Runs the tab through LeastPageDlgProc, which records IDS_TAB_JOB_STORAGE when the tab is left.
 */
#include "pages/job/job_storage_page.h"

#include "resource.h"

INT_PTR CALLBACK JobStoragePageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_JOB_STORAGE);
}
