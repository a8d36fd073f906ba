// Stand-ins for rules of other families that the handler's own operations call, until
// those families are written: each does the part its callers here depend on and reports
// itself once to the debugger output (core/stand_in.h). When the rule is written, its
// stand-in here is deleted.
#include "core/stand_in.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

// Stand-in: only the orientation step; the poster and pages-per-sheet steps come with the
// paper-size rules.
void CFeatureUIHandler::ApplyPosterPrintingRules(PrivateDevMode* pWorking, PrinterInfoBlock* /*pPrinterInfo*/) {
  StandInAnswers<"CFeatureUIHandler::ApplyPosterPrintingRules">();
  if (!m_pOemCUIPParam || !pWorking) return;
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_ORIENTATION, 0, &pItem) == kOptOk)
    pWorking->wOrientation = pItem->Sel == 1 ? 2 : 1;
}
