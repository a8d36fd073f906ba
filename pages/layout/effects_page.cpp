#include "pages/layout/effects_page.h"

#include "resource.h"

INT_PTR CALLBACK EffectsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_EFFECTS);
}

void InitEffectsWatermarks(CEffectsPage* pPage, PrivateDevMode* pDevMode, POEMCUIPPARAM pParam, BOOL bRestricted) {
  if (!pPage || !pParam) return;
  CWatermarkPool& pool = pPage->m_WatermarkPool;
  pool.m_hResourceModule = pPage->m_hResourceModule;
  pool.LoadWatermarkNoneName();
  if (!pool.LoadPrinterWatermarkPool(pParam, bRestricted)) {
    // Nothing stored: the defaults rewrite the first four records, so a pool that has
    // fewer gets records for them first (the installation of Windows Vista and later opens
    // no sheet that would have stored the default pool).
    while (pool.CountWatermarks() < kDefaultWatermarkCount) {
      WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&pool.m_pHead, &pool.m_pTail);
      if (!r) break;
      r->dwFlags = kWatermarkUserOwned;
    }
    pool.AddDefaultWatermarks();
  } else {
    pool.LoadSelectedWatermark(pParam->hPrinter, pParam->pPrinterName, pDevMode, pParam->pPublicDM);
  }
  pool.SaveWatermarkPool(pParam);
}
