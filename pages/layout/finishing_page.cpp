/*
 * Frees the page's two buffers along with it, so both must come from LocalAlloc, and leaves the
 * tab's messages to LeastPageDlgProc.
 */
#include "pages/layout/finishing_page.h"

#include "platform/heap.h"
#include "resource.h"

CFinishingPage::~CFinishingPage() {
  if (m_pBuffer) LocalFree(m_pBuffer);
  if (m_pTileSelection) LocalFree(m_pTileSelection);
  m_pBuffer = m_pTileSelection = nullptr;
}

INT_PTR CALLBACK FinishingPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_FINISHING);
}
