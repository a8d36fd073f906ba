// Stand-ins for rules of other families that the handler's own operations call, until
// those families are written: each does the part its callers here depend on and reports
// itself once to the debugger output (core/stand_in.h). When the rule is written, its
// stand-in here is deleted.
#include "core/stand_in.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"
#include "platform/heap.h"
#include "platform/wstr.h"

// Stand-in: only the orientation step; the poster and pages-per-sheet steps come with the
// paper-size rules.
void CFeatureUIHandler::ApplyPosterPrintingRules(PrivateDevMode* pWorking, PrinterInfoBlock* /*pPrinterInfo*/) {
  StandInAnswers<"CFeatureUIHandler::ApplyPosterPrintingRules">();
  if (!m_pOemCUIPParam || !pWorking) return;
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_ORIENTATION, 0, &pItem) == kOptOk)
    pWorking->wOrientation = pItem->Sel == 1 ? 2 : 1;
}

// Stand-in: the keyword test alone; the display-name test of borderless forms comes with
// the paper-size rules.
BOOL CFeatureUIHandler::IsBorderlessPaperSelected() {
  StandInAnswers<"CFeatureUIHandler::IsBorderlessPaperSelected">();
  if (!StoredDevMode()) return FALSE;
  LPWSTR pszPaper = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, FeatureKeyword(u"PaperSize"), &pszPaper) != kOptOk) return FALSE;
  const BOOL borderless = kv_wcsncmp(pszPaper, u"KV_BORDERLESS", 13) == 0 ? TRUE : FALSE;
  LocalFree(pszPaper);
  return borderless;
}

// Stand-in: every banner keyword counts as one of the built-in banner sizes.
BOOL CFeatureUIHandler::IsUnlistedBannerName(LPCWSTR, LPCWSTR) {
  StandInAnswers<"CFeatureUIHandler::IsUnlistedBannerName">();
  return FALSE;
}

// Stand-ins: the paper-size and slider rules change nothing yet.
void CFeatureUIHandler::ApplyBorderlessPhotoRules(COemUIPlugin*, CXmlRuleEngine*) {
  StandInAnswers<"CFeatureUIHandler::ApplyBorderlessPhotoRules">();
}
DWORD CFeatureUIHandler::SetPageOrderSelection(LONG) {
  StandInAnswers<"CFeatureUIHandler::SetPageOrderSelection">();
  return 0;
}
void CFeatureUIHandler::UpdateSliderPushButtons() { StandInAnswers<"CFeatureUIHandler::UpdateSliderPushButtons">(); }
void CFeatureUIHandler::RestoreAutomaticSliderValues(COemUIPlugin*) {
  StandInAnswers<"CFeatureUIHandler::RestoreAutomaticSliderValues">();
}
BOOL CFeatureUIHandler::ApplySliderOptionRule(COemUIPlugin*, LPCWSTR, LPCWSTR) {
  StandInAnswers<"CFeatureUIHandler::ApplySliderOptionRule">();
  return FALSE;
}
LONG CFeatureUIHandler::ApplyFaceControlRule() {
  StandInAnswers<"CFeatureUIHandler::ApplyFaceControlRule">();
  return 0;
}

// Stand-ins: the roll items are neither stored nor checked yet.
void CFeatureUIHandler::BuildRollItems() { StandInAnswers<"CFeatureUIHandler::BuildRollItems">(); }
BOOL CFeatureUIHandler::FormatRollWidth(CXmlRuleEngine*, LPWSTR) {
  StandInAnswers<"CFeatureUIHandler::FormatRollWidth">();
  return FALSE;
}
void CFeatureUIHandler::ValidateRollCustomWidths(CXmlRuleEngine*) {
  StandInAnswers<"CFeatureUIHandler::ValidateRollCustomWidths">();
}

// Stand-ins of the device's answers: no output bins were answered, no backup of the
// tray-form table is restored, the device's identification configures nothing.
BOOL CFeatureUIHandler::ReadOutputBinNames(HANDLE, LPWSTR* ppNames, LPDWORD pcNames) {
  StandInAnswers<"CFeatureUIHandler::ReadOutputBinNames">();
  if (ppNames) *ppNames = nullptr;
  if (pcNames) *pcNames = 0;
  return FALSE;
}
void CFeatureUIHandler::RestoreTrayFormTable(HANDLE) { StandInAnswers<"CFeatureUIHandler::RestoreTrayFormTable">(); }
BOOL CFeatureUIHandler::DeviceIdAutoConfigure() {
  StandInAnswers<"CFeatureUIHandler::DeviceIdAutoConfigure">();
  return FALSE;
}
