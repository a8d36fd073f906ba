// The collate rule: printers of one device family report whether they can collate; the
// copies item's collate check box follows that answer.
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::ReadPrinterDword;

// The printer is asked once; later calls reuse m_dwCollateUnsupported. Without a printer handle
// nothing is cached, so a later call can still ask. An unsupported printer turns the result to 0,
// otherwise wCollate passes through unchanged.
WORD CFeatureUIHandler::ApplyCollateSupport(WORD wCollate) {
  if (!m_dwCollateCacheRead && m_pOemCUIPParam && m_pOemCUIPParam->hPrinter) {
    m_dwCollateCacheRead = 1;
    DWORD family = 0;
    if (ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"TarnwellPrinter", &family) && family) {
      DWORD support = 0;
      // A value that cannot be read counts as no support, just like 0xFFFFFFFF.
      const bool supported =
          ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"COLLATE-ORIGINALS-SUPPORT", &support) && support != 0xFFFFFFFFu;
      m_dwCollateUnsupported = supported ? 0 : 1;
      POPTITEM pItem = nullptr;
      if (m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_COPIES_COLLATE, 0, &pItem) == kOptOk) {
        const bool hidden = (pItem->Flags & OPTIF_EXT_HIDE) != 0;
        bool changed = false;
        // The check mark is touched only when the visibility flips, so a visible item the user
        // unchecked stays unchecked.
        if (supported && hidden) {
          pItem->Flags = (pItem->Flags & ~OPTIF_EXT_HIDE) | OPTIF_ECB_CHECKED;
          changed = true;
        } else if (!supported && !hidden) {
          pItem->Flags = (pItem->Flags | OPTIF_EXT_HIDE) & ~OPTIF_ECB_CHECKED;
          changed = true;
        }
        // The selection itself did not move, so the current Sel is also the previous one.
        if (changed)
          m_pOemCUIPParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(m_pOemCUIPParam->poemuiobj, pItem,
                                                               static_cast<DWORD>(pItem->Sel), OEMCUIP_DOCPROP);
      }
    }
  }
  return m_dwCollateUnsupported ? 0 : wCollate;
}
