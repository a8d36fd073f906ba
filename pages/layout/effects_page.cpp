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
  if (!pool.LoadPrinterWatermarkPool(pParam, bRestricted))
    pool.AddDefaultWatermarks();
  else
    pool.LoadSelectedWatermark(pParam->hPrinter, pParam->pPrinterName, pDevMode, pParam->pPublicDM);
  pool.SaveWatermarkPool(pParam);
}
