/*
 * Destroys the icon along with the page, which must therefore own it, and leaves the tab's
 * messages to LeastPageDlgProc.
 */
#include "pages/layout/paper_quality_page.h"

#include "resource.h"

CPaperQualityPage::~CPaperQualityPage() {
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
}

INT_PTR CALLBACK PaperQualityPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_PAPER_QUALITY);
}
