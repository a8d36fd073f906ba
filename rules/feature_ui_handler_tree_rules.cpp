// The rules that keep the core driver's document tree, the sheet's working copy and the
// stored private device mode consistent when the tree page is applied, activated or left.
#include <initializer_list>

#include "core/printer_access.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::DriverSetting;
using handler_detail::OptionCount;
using handler_detail::ReportItem;

namespace {

constexpr DWORD kDuplexSimplex = 1;    // DMDUP_SIMPLEX
constexpr DWORD kDuplexLongEdge = 2;   // DMDUP_VERTICAL
constexpr DWORD kDuplexShortEdge = 3;  // DMDUP_HORIZONTAL
// Follows directly on the options 0 to 5 that ApplyNupRule derives from the pages-per-sheet codes
// 1 to 6.
constexpr LONG kNupBookletOption = 6;  // the booklet option of the core driver's N-up item

// Two-sided printing off, with what only makes sense on two sides.
void ResetDuplex(PrivateDevMode* p) {
  p->wDuplex = kDuplexSimplex;
  p->dwFlipPagesUp = 0;
  // Fit-to-size is cleared only together with a booklet; without one, the setting survives the
  // change to one-sided printing.
  if (p->dwBooklet) {
    p->dwBooklet = 0;
    p->dwFitToOtherSize = 0;
  }
}

}  // namespace

// ---- Grey scale ---------------------------------------------------------------------

namespace {

// The colour items of the tree for grey or colour printing.
void SetGrayScaleItems(CFeatureUIHandler& h, bool bGray) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  CDriverUtility& u = h.m_Utility;
  LPCWSTR gray = h.FeatureKeyword(u"KVPrintInGrayScale");
  // The items count in opposite directions: for the colour items 1 means colour, while for
  // KVColorasGray and the grey-scale feature 1 means grey.
  u.SetDrvOptItemSelByDMPubID(p, DMPUB_COLOR, 0, bGray ? 0 : 1);
  u.SetDrvOptItemSel(p, u"ColorMode", bGray ? 0 : 1, OEMCUIP_DOCPROP);
  u.SetDrvOptItemSel(p, u"KVColorasGray", bGray ? 1 : 0, OEMCUIP_DOCPROP);
  if (p->pPublicDM) p->pPublicDM->dmColor = bGray ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
  // Colour switches the feature off unconditionally. Grey switches it on only from FALSE, so
  // another value it may already hold is kept.
  if (!bGray)
    u.SetDrvOptItemSel(p, gray, 0, OEMCUIP_DOCPROP);
  else if (DriverSetting(u, p, gray).Is(u"FALSE"))
    u.SetDrvOptItemSel(p, gray, 1, OEMCUIP_DOCPROP);
}

}  // namespace

// Carries the working copy's grey setting into the tree. ApplyColorManagementRules goes the other
// way and reads the tree first.
void CFeatureUIHandler::SyncGrayScaleItems() {
  if (!m_pOemCUIPParam || !m_pWorking) return;
  SetGrayScaleItems(*this, m_pWorking->dwPrintInGray != 0);
}

// Returns 0 on every path, so a caller cannot tell from the result whether the rules ran.
LONG CFeatureUIHandler::ApplyGrayScaleRules() {
  if (!m_pOemCUIPParam || !StoredDevMode() || !m_pWorking) return 0;
  if (m_dwPdl == kPdlPostScript) ApplyPostScriptWatermarkRule();
  if (m_dwPdl == kPdlPcl5 && HasWideWatermarkText()) ApplyGraphicsModeRule();
  ApplyPageOrderRule();
  // Must come before SyncGrayScaleItems, which reads this field; otherwise the tree would go on
  // showing colour on a printer where it is disabled.
  if (m_dwColourDisabled) m_pWorking->dwPrintInGray = 1;
  m_pWorking->wCollate = ApplyCollateSupport(m_pWorking->wCollate);
  SyncGrayScaleItems();
  return 0;
}

// ---- Apply ---------------------------------------------------------------------------

LONG CFeatureUIHandler::ApplyManualDuplexRules(PrinterInfoBlock* pPrinterInfo) {
  // The tree's selections are taken into the working copy, some of them into the stored device
  // mode as well, and the working copy is committed at the end. The grey-scale rules run first.
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored || !m_pWorking) return 0;
  ApplyGrayScaleRules();
  PrivateDevMode* w = m_pWorking;
  POEMCUIPPARAM p = m_pOemCUIPParam;

  const BOOL manualDuplex = IsManualDuplexAvailable();
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_DUPLEX, 0, &pItem) == kOptOk) {
    switch (pItem->Sel) {
      case 0:
        // With manual duplex available, option 0 does not prove one-sided printing, because the
        // two sides may be printed by hand. The working copy is then left alone, and the manual
        // item is judged further down.
        if (!manualDuplex) ResetDuplex(w);
        break;
      case 1:
        w->wDuplex = kDuplexLongEdge;
        break;
      case 2:
        w->wDuplex = kDuplexShortEdge;
        break;
      default:
        w->wDuplex = kDuplexSimplex;
        break;
    }
  }
  // The working copy still says manual duplex while its tree item is off, so the user has just
  // turned it off. The lookup stands before the read of Sel because pItem may still point to the
  // duplex item.
  if (manualDuplex && w->dwManualDuplex == 1 &&
      m_Utility.FindDrvOptItemByKeyword(p, FeatureKeyword(u"KVPrintOnBothSidesManually"), &pItem) == kOptOk &&
      pItem->Sel == 0) {
    w->dwManualDuplex = 0;
    ResetDuplex(w);
  }
  // Only the switched-off state is taken over; another selection leaves the working copy
  // unchanged.
  if (m_Utility.FindDrvOptItemByKeyword(p, u"KVStraightPaperPath", &pItem) == kOptOk && pItem->Sel == 0)
    w->dwStraightPaperPath = 0;

  // Without media types the method ends here: paper size, N-up and the commit are skipped, and the
  // changes made so far stay in the working copy.
  if (!pPrinterInfo || !pPrinterInfo->pMediaTypes || pPrinterInfo->cMediaTypes == 0) return 0;
  // The selection is an index into the media table. The sign is tested before the cast, as -1
  // would become a huge DWORD; with three media types 0 to 2 are accepted.
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0, &pItem) == kOptOk && pItem->Sel >= 0 &&
      static_cast<DWORD>(pItem->Sel) < pPrinterInfo->cMediaTypes)
    w->dwRestMediaType = pStored->dwRestMediaType = pPrinterInfo->pMediaTypes[pItem->Sel];

  if (DEVMODEW* pub = p->pPublicDM) {
    LONG width = 0, length = 0;
    // The public, stored and working device modes get the same size together. If the form is not
    // found, all three keep what they had.
    if (m_Utility.FindPaperSize(static_cast<WORD>(pub->dmPaperSize), &width, &length, pPrinterInfo)) {
      pub->dmPaperWidth = static_cast<SHORT>(width);
      pub->dmPaperLength = static_cast<SHORT>(length);
      for (PrivateDevMode* d : {pStored, w}) {
        d->wPaperSize = static_cast<WORD>(pub->dmPaperSize);
        d->wPaperLength = static_cast<WORD>(length);
        d->wPaperWidth = static_cast<WORD>(width);
      }
    }
  }

  // The condition holds only if the setting could be read, so a model without it keeps both
  // values. Any answer other than Disabled gives 1.
  if (DriverSetting compatibility{m_Utility, p, u"KV16BitAppCompatibility"})
    pStored->dwFitResolution = w->dwFitResolution = compatibility.Is(u"Disabled") ? 0 : 1;

  // Before the commit, because the rule may still reset the pages-per-sheet code in the working
  // copy.
  ApplyNupRule(pPrinterInfo);
  CommitWorkingDevmode();
  return 0;
}

// ---- Leaving the tree page --------------------------------------------------------------

void CFeatureUIHandler::ApplyColorManagementRules() {
  if (!m_pOemCUIPParam || !m_pWorking) return;
  POEMCUIPPARAM p = m_pOemCUIPParam;
  PrivateDevMode* w = m_pWorking;

  // Null marks that neither lookup found a colour item, as the result of the second one is not
  // checked.
  POPTITEM pColor = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(p, u"ColorMode", &pColor) != kOptOk)
    m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_COLOR, 0, &pColor);
  // Where colour is disabled the result is grey whatever the tree says, and the adjustments are
  // not cleared by the branch below.
  bool colour = !m_dwColourDisabled;
  if (pColor && pColor->Sel == 0 && colour) {
    // An application that manages its colours prints them even with colour off.
    DriverSetting space(m_Utility, p, u"KVInputColorSpace");
    if (!space.Is(u"MANAGEDBYAPPLN") && !space.Is(u"ICM")) {
      colour = false;
      for (int i = 1; i <= 6; ++i) w->aiColorAdjust[i] = 0;
    }
  }
  w->dwPrintInGray = colour ? 0 : 1;
  SetGrayScaleItems(*this, !colour);

  w->wCollate = ApplyCollateSupport(w->wCollate);
  // The target follows the chosen paper unless fit-to-size or a borderless paper has given it a
  // meaning of its own.
  if (w->dwFitToOtherSize == 0 && !IsBorderlessPaperSelected() && p->pPublicDM)
    w->dwTargetPaperSize = static_cast<DWORD>(p->pPublicDM->dmPaperSize);
  ValidateFormSelection();

  POPTITEM pItem = nullptr;
  if (m_dwPdl == kPdlPostScript && m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_NONE, 2, &pItem) == kOptOk &&
      pItem->Sel >= 0 && pItem->Sel <= 3)
    w->dwPsOption40 = static_cast<DWORD>(pItem->Sel);

  // Brings the plug-in's own items into line with the core driver's, whose selections are then
  // read into the working copy.
  SyncPageOrderItem();
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_ORIENTATION, 0, &pItem) == kOptOk)
    w->wOrientation = pItem->Sel == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_PAGEORDER, 0, &pItem) == kOptOk) w->dwPageOrder = pItem->Sel == 1 ? 1 : 0;

  // Stands last because it overrides results from above: the target size just taken from the
  // public device mode, for example, goes back to 0.
  if (IsBannerPageSelected()) {
    w->wDuplex = kDuplexSimplex;
    w->dwPagesPerSheetCode = 1;
    w->dwFitToOtherSize = 0;
    w->dwTargetPaperSize = 0;
    w->dwScalePercent = 100;
    m_Utility.SetDrvOptItemSel(p, u"KVPosterPrinting", 0, OEMCUIP_DOCPROP);
  }
}

// ---- N-up and page order ------------------------------------------------------------------

void CFeatureUIHandler::ApplyNupRule(PrinterInfoBlock* pPrinterInfo) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->pPublicDM || !p->poemuiobj || !StoredDevMode() || !m_pWorking) return;
  PrivateDevMode* w = m_pWorking;
  // The codes 1 to 6 become the options 0 to 5, so code 4 selects option 3. A code outside that
  // range, such as 0 or 9, selects option 0, one page per sheet.
  LONG index = w->dwPagesPerSheetCode >= 1 && w->dwPagesPerSheetCode <= 6 ? static_cast<LONG>(w->dwPagesPerSheetCode) - 1 : 0;
  // Pages larger than the engine takes print one to a sheet.
  if (index != 0 && !w->dwBooklet && IsFormBeyondCustomRange(pPrinterInfo)) {
    // The code is reset along with the index, so that the working copy and the tree agree.
    w->dwPagesPerSheetCode = 1;
    index = 0;
  }
  // A booklet overrides the index from the code. Under PostScript with manual duplex it selects
  // option 0, and the paper rules below are then not run.
  if (w->dwBooklet) index = m_dwPdl == kPdlPostScript && w->dwManualDuplex == 1 ? 0 : kNupBookletOption;
  POPTITEM pNup = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_NUP, 0, &pNup) != kOptOk) return;
  m_Utility.SetDrvOptItemSelByDMPubID(p, DMPUB_NUP, 0, index);
  if (index == kNupBookletOption) ApplyManualDuplexPaperRules();
  // Set after the selection, so the item ends up hidden whatever flags it carried until then.
  pNup->Flags = OPTIF_HIDE;
}

void CFeatureUIHandler::ApplyPageOrderRule() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !m_pWorking) return;
  POPTITEM pItem = nullptr, pOrder = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_NONE, 0, &pItem) != kOptOk || OptionCount(pItem) == 0) return;
  const bool backToFront = m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_PAGEORDER, 0, &pOrder) == kOptOk && pOrder->Sel == 1;
  // Selection and flags are kept for the comparison at the end. A second run under the same
  // conditions finds nothing changed and sends no report.
  const DWORD previous = static_cast<DWORD>(pItem->Sel);
  const DWORD flags = pItem->Flags;
  // The core driver's own page handling stays on while the plug-in lays out the pages.
  if (backToFront || m_pWorking->dwPagesPerSheetCode != 1 || m_pWorking->dwBooklet) {
    pItem->Sel = 0;
    pItem->Flags |= OPTIF_DISABLED | OPTIF_CHANGED | OPTIF_CALLBACK;
  } else if (pItem->Flags & OPTIF_DISABLED) {
    // Reached when the plug-in no longer lays out the pages but the item is still disabled from an
    // earlier run; it is enabled again with option 0.
    pItem->Sel = 0;
    pItem->Flags = (pItem->Flags & ~static_cast<DWORD>(OPTIF_DISABLED)) | OPTIF_CHANGED | OPTIF_CALLBACK;
  } else {
    return;
  }
  if (pItem->Sel != static_cast<LONG>(previous) || pItem->Flags != flags) ReportItem(p, pItem, previous, OEMCUIP_DOCPROP);
}

void CFeatureUIHandler::SyncPageOrderItem() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p) return;
  static const struct {
    BYTE pluginItem;
    BYTE dmPubId;
  } kPairs[] = {{104, DMPUB_PAGEORDER}, {103, DMPUB_ORIENTATION}};
  for (const auto& pair : kPairs) {
    POPTITEM pOwn = nullptr, pCore = nullptr;
    if (m_Utility.FindOemOptItem(p, pair.pluginItem, &pOwn) != kOptOk ||
        m_Utility.FindDrvOptItemByDMPubID(p, pair.dmPubId, 0, &pCore) != kOptOk || pOwn->Sel == pCore->Sel)
      continue;
    const DWORD previous = static_cast<DWORD>(pOwn->Sel);
    // The index is copied as it is, which requires both items to list their options in the same
    // order. With own 0 and core 1 the own item becomes 1 and is reported with previous 0.
    pOwn->Sel = pCore->Sel;
    pOwn->Flags |= OPTIF_CHANGED;
    ReportItem(p, pOwn, previous, OEMCUIP_DOCPROP);
  }
}

// ---- Language rules ------------------------------------------------------------------------

BOOL CFeatureUIHandler::IsWatermarkAt300Dpi() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !m_pWorking || !m_pWorking->dwWatermarkOn) return FALSE;
  POPTITEM pQuality = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_PRINTQUALITY, 0, &pQuality) != kOptOk) return FALSE;
  // The displayed text of the selected option and the item's keyword together lead to the option's
  // keyword, from which the resolution is read.
  LPCWSTR display = handler_detail::OptionText(pQuality, pQuality->Sel);
  LPWSTR keyword = handler_detail::ItemKeyword(m_Utility, pQuality);
  LPWSTR option = nullptr;
  BOOL at300 = FALSE;
  if (display && keyword && m_Utility.GetOptionDisplayName(p, keyword, display, &option) == kOptOk) {
    // "300dpi": the number before the last "d".
    LPWSTR d = nullptr;
    // For "600dpi" the text is cut in place to "600", and the answer is FALSE. The buffer belongs
    // to this method and is freed below.
    for (LPWSTR c = option; *c; ++c)
      if (*c == u'd') d = c;
    if (d) *d = 0;
    at300 = kv_wcstol(option, nullptr, 10) == 300 ? TRUE : FALSE;
  }
  LocalFree(option);
  LocalFree(keyword);
  return at300;
}

void CFeatureUIHandler::ApplyPostScriptWatermarkRule() {
  POPTITEM pItem = nullptr;
  if (!IsWatermarkAt300Dpi() || m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_NONE, 3, &pItem) != kOptOk ||
      pItem->Sel != 2)
    return;
  pItem->Sel = 0;
  pItem->Flags |= OPTIF_CHANGED;
  // The previous selection can be given as a plain 2 because the test above lets no other value
  // through.
  ReportItem(m_pOemCUIPParam, pItem, 2, OEMCUIP_DOCPROP);
}

BOOL CFeatureUIHandler::HasWideWatermarkText() {
  if (!m_pWorking || !m_pWorking->dwWatermarkOn) return FALSE;
  // The loop is bounded by the array, so text that fills it without a terminator is not overrun. A
  // character such as U+00E9 still passes, while U+03A9 returns TRUE.
  for (WCHAR c : m_pWorking->szWatermarkText) {
    if (c == 0) break;
    if (c > 0xFF) return TRUE;
  }
  return FALSE;
}

void CFeatureUIHandler::ApplyGraphicsModeRule() {
  if (!m_pOemCUIPParam) return;
  // The raster mode cannot draw such a text; the vector mode can.
  if (DriverSetting(m_Utility, m_pOemCUIPParam, u"GraphicsMode").Is(u"RASTERMODE"))
    m_Utility.SelectDrvOptionByName(m_pOemCUIPParam, u"GraphicsMode", u"KVGL2MODE", OEMCUIP_DOCPROP);
}

// ---- Port and language rules of the core driver's own items --------------------------------

BOOL CFeatureUIHandler::IsHostProcessingPossible(const PrinterInfoBlock* pPrinterInfo) {
  if (!pPrinterInfo) return TRUE;
  // The printer's port name is left as it is: the test looks at an upper-cased copy.
  WCHAR port[256];
  StringCchCopyW(port, 256, pPrinterInfo->szPort);
  // Makes the search independent of case, so a port named "file:" is recognised too.
  CharUpperW(port);
  if (kv_wcsstr(port, u"FILE:")) return FALSE;
  // Direct printing goes around the spooler and a raw-only queue takes no EMF jobs, so neither
  // leaves the host pages to process.
  if (pPrinterInfo->dwAttributes & (PRINTER_ATTRIBUTE_DIRECT | PRINTER_ATTRIBUTE_RAW_ONLY)) return FALSE;
  return m_pOemCUIPParam && GetPrintProcCapsEmf(m_pOemCUIPParam->hPrinter) ? TRUE : FALSE;
}

DWORD CFeatureUIHandler::IsFilePortOrNoEmf(const PrinterInfoBlock* pPrinterInfo) {
  // The numbers are positions for HideDocumentTreeFeatures, not a yes or no.
  return IsHostProcessingPossible(pPrinterInfo) ? 6 : 5;
}

namespace {

// The core driver's item that the PCL 3 and text-as-black rules address: its position
// among the items without a public id depends on what the core driver offers.
POPTITEM AddressedCoreItem(CFeatureUIHandler& h, const PrinterInfoBlock* pPrinterInfo) {
  POPTITEM pItem = nullptr;
  const bool processing = h.IsHostProcessingPossible(pPrinterInfo) != FALSE;
  const bool colour = h.m_Utility.FindDrvOptItemByKeyword(h.m_pOemCUIPParam, u"ColorMode", &pItem) == kOptOk;
  // Both conditions give position 2, exactly one gives 1 and none gives 0. A file port with a
  // ColorMode item therefore addresses item 1.
  const DWORD n = processing && colour ? 2 : (processing != colour ? 1 : 0);
  pItem = nullptr;
  if (h.m_Utility.FindDrvOptItemByDMPubID(h.m_pOemCUIPParam, DMPUB_NONE, n, &pItem) != kOptOk) return nullptr;
  return pItem;
}

}  // namespace

void CFeatureUIHandler::ApplyFilePortColorRule(PrinterInfoBlock* pPrinterInfo) {
  if (!m_pOemCUIPParam) return;
  POPTITEM pItem = AddressedCoreItem(*this, pPrinterInfo);
  if (!pItem || OptionCount(pItem) == 0 || (pItem->Sel != 0 && pItem->Sel != 1)) return;
  const DWORD previous = static_cast<DWORD>(pItem->Sel);
  const DWORD flags = pItem->Flags;
  // Option 1 is taken if there is one; an item with a single option stays at 0.
  pItem->Sel = OptionCount(pItem) > 1 ? 1 : 0;
  pItem->Flags |= OPTIF_HIDE;
  // The rule runs after every change on the tree: only what it changed is reported.
  if (pItem->Sel == static_cast<LONG>(previous) && pItem->Flags == flags) return;
  // Added after the comparison, so that this mark alone does not count as a change.
  pItem->Flags |= OPTIF_CHANGED;
  ReportItem(m_pOemCUIPParam, pItem, previous, OEMCUIP_DOCPROP);
}

void CFeatureUIHandler::ApplyTextAsBlackRule(PrinterInfoBlock* pPrinterInfo) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM pText = nullptr;
  if (!p || m_Utility.FindDrvOptItemByKeyword(p, u"TextAsBlack", &pText) != kOptOk) return;
  POPTITEM pItem = AddressedCoreItem(*this, pPrinterInfo);
  if (!pItem || OptionCount(pItem) == 0) return;
  const DWORD previous = static_cast<DWORD>(pItem->Sel);
  if (pText->Sel == 1) {
    // Already in the wanted state, so repeated runs send no further reports.
    if (pItem->Sel == 0 && (pItem->Flags & OPTIF_DISABLED)) return;
    pItem->Sel = 0;
    pItem->Flags |= OPTIF_DISABLED | OPTIF_CHANGED;
  } else if (pText->Sel == 0 && (pItem->Flags & OPTIF_DISABLED)) {
    // Enabling the item again starts it at option 0; the selection it had before being disabled is
    // not kept anywhere.
    pItem->Sel = 0;
    pItem->Flags = (pItem->Flags & ~static_cast<DWORD>(OPTIF_DISABLED)) | OPTIF_CALLBACK | OPTIF_CHANGED;
  } else {
    return;
  }
  ReportItem(p, pItem, previous, OEMCUIP_DOCPROP);
}
