// The watermark dialog's preview: the page as the sheet's settings print it, with the
// watermark being edited, drawn by the sheet's one preview renderer.
#include <cstring>

#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/sheet_seams.h"
#include "preview/page_preview.h"
#include "presets/watermark_pool.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "rules/feature_ui_handler.h"

namespace {

// Compares without regard to case. A setting that cannot be read gives false, the same answer as a
// different value, so a negated call reads as true for an option the printer lacks.
bool FeatureIs(CFeatureUIHandler* pHandler, LPCWSTR pszFeature, LPCWSTR pszValue) {
  LPWSTR value = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, pszFeature, &value) != kOptOk) return false;
  const bool is = kv_wcsicmp(value, pszValue) == 0;
  // The string read belongs to this function once the read succeeds, so it is freed before the
  // result goes back.
  LocalFree(value);
  return is;
}

// Asks whether the setting can be read, whatever its value; FeatureIs cannot tell a missing
// setting from a different value.
bool HasFeature(CFeatureUIHandler* pHandler, LPCWSTR pszFeature) {
  LPWSTR value = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, pszFeature, &value) != kOptOk) return false;
  LocalFree(value);
  return true;
}

}  // namespace

// Fills m_PreviewState from the working device mode, the dialog's own orientation and the
// watermark being edited, then hands it to SetPreviewState, which copies it. The record is a
// member, so a field that is not assigned in a call keeps its value from the call before. Without
// a handler, renderer, working device mode or edited watermark, nothing changes.
void CWatermarkPool::PaintWatermarkPreview(PageContext* pContext) {
  auto* handler = pContext ? static_cast<CFeatureUIHandler*>(pContext->apSlots[1]) : nullptr;
  auto* preview = pContext ? static_cast<CPagePreview*>(pContext->apSlots[2]) : nullptr;
  PrivateDevMode* w = handler ? handler->m_pWorking : nullptr;
  if (!preview || !w || !m_pEdit) return;
  const DEVMODEW* pub = handler->m_pOemCUIPParam ? handler->m_pOemCUIPParam->pPublicDM : nullptr;
  const PrinterInfoBlock* info = nullptr;
  // Slot 4 may be empty: the preview then goes on without paper sizes.
  if (auto* plugin = static_cast<COemUIPlugin*>(pContext->apSlots[4])) info = plugin->PrinterInfo();

  PreviewState& s = m_PreviewState;
  s.wOrientation = m_wPreviewOrientation;
  s.wDuplex = w->wDuplex;
  s.dwPagesPerSheetCode = w->dwPagesPerSheetCode;
  s.dwBorders = w->dwNupBorders;
  s.dwPageOrder = w->dwNupPageOrder;
  s.dwBooklet = w->dwBooklet;
  s.lPunchUnit = -1;
  s.dwRotate180 = w->dwOrientationRotated;
  s.dwRotate90 = w->dwRotate90;
  s.dwMirror = w->dwMirrorImage;
  s.dwLetterOrA4 = pub && (pub->dmPaperSize == DMPAPER_LETTER || pub->dmPaperSize == DMPAPER_A4) ? 1 : 0;
  // The Effects tab's scale and check boxes when its page is open; the page's own values
  // otherwise.
  s.lScale = 100;
  s.dwFirstPageOnly = w->dwWatermarkFirstPageOnly;
  s.dwScaleToFit = w->dwScalePage;
  s.dwGrayscale = w->dwPrintInGray;
  s.dwSepia = w->dwPrintInSepia;
  s.dwEconomode = 1;
  s.dwClassCode = w->dwSpoolPath;
  s.dwColorPrinting = w->dwColorMode == 2 ? 1 : 0;
  // The memcpy needs both structs to have the same fields in the same order. The assertion
  // compares their sizes alone, so reordering one of them still compiles.
  static_assert(sizeof(WatermarkEditState) == sizeof(PreviewWatermark));
  std::memcpy(&s.watermark, m_pEdit, sizeof(PreviewWatermark));
  // The none entry is recognised by its text, not its name; LoadSelectedWatermark writes
  // m_szNoneName into both.
  s.dwNoWatermark = kv_wcscmp(m_pEdit->szText, m_szNoneName) == 0 ? 1 : 0;
  s.dwFlipPagesUp = w->dwFlipPagesUp;
  for (int i = 0; i < 4; ++i) s.adwCoverFlags[i] = w->adwCoverMarks[i];
  // Cleared first because the record outlives the call. Sizes left at zero make SetPreviewState
  // use 100 % when fitting to paper.
  s.lPaperWidth = s.lPaperHeight = s.lTargetWidth = s.lTargetHeight = 0;
  if (pub && info) FindPaperSize(static_cast<WORD>(pub->dmPaperSize), &s.lPaperWidth, &s.lPaperHeight, info);
  s.dwFitToPaper = w->dwFitToOtherSize;
  if (w->dwFitToOtherSize == 1 && info)
    FindPaperSize(static_cast<WORD>(w->dwTargetPaperSize), &s.lTargetWidth, &s.lTargetHeight, info);
  s.dwLargeFormat = handler->m_Utility.Seams().IsLargeFormatPrinter(handler) ? 1 : 0;
  s.dwPdl = w->dwPdlType;
  if (s.dwLargeFormat) {
    s.dwSaveRollPaper = FeatureIs(handler, u"KVSaveRollPaper", u"TRUE");
    // Inverted: the setting disables the cutter, the field enables it. An unreadable setting
    // therefore leaves the cutter on.
    s.dwAutoCutter = !FeatureIs(handler, u"KVDisableAutoCutter", u"TRUE");
    s.dwAutorotate = FeatureIs(handler, u"KVAutorotate", u"TRUE");
  }
  s.dwCenterOnPage = FeatureIs(handler, u"KVCenterOnPage", u"TRUE");
  s.hPortraitButton = m_Controls.hPortrait;
  s.hLandscapeButton = m_Controls.hLandscape;

  preview->SetPreviewState(&s);
  // These take effect at the next paint.
  s.dwContentOrientationReadable = HasFeature(handler, u"KVContentOrientation");
}
