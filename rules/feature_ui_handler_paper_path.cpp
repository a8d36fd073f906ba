// Conflicting choices the tabs leave behind, resolved in a fixed order: the paper path
// (duplex, manual duplex, straight paper path, paper source, media type) yields to the
// paper, and the handler's own working copy follows.
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"
#include "rules/xml_rule_engine.h"

using handler_detail::IsCurrentMarked;
using handler_detail::IsOptionMarked;
using handler_detail::OptionCount;
using handler_detail::ReportItem;

namespace {

// The working set of one run of the rules: the items are looked up once, while their marks are
// read afresh at each test, because every report may change them.
struct PaperPath {
  CFeatureUIHandler& h;
  POEMCUIPPARAM p;
  // A reference to the handler's m_Working, so each reset below takes effect there at once.
  PrivateDevMode& w;
  const DocumentTreeContext* context;
  // An item stays null when the model lacks the feature, so it has to be tested before it is
  // reported or reset.
  POPTITEM form = nullptr, duplex = nullptr, source = nullptr, manual = nullptr, straight = nullptr, media = nullptr;

  // Reads through m_pOemCUIPParam without a test; the caller must have made sure that it is not
  // null.
  PaperPath(CFeatureUIHandler& handler)
      : h(handler), p(handler.m_pOemCUIPParam), w(handler.m_Working),
        context(static_cast<const DocumentTreeContext*>(handler.m_pOemCUIPParam->pOEMUserData)) {
    CDriverUtility& u = h.m_Utility;
    u.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &form);
    u.FindDrvOptItemByDMPubID(p, DMPUB_DUPLEX, 0, &duplex);
    u.FindDrvOptItemByDMPubID(p, DMPUB_DEFSOURCE, 0, &source);
    u.FindDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0, &media);
    u.FindDrvOptItemByKeyword(p, h.FeatureKeyword(u"KVPrintOnBothSidesManually"), &manual);
    u.FindDrvOptItemByKeyword(p, u"KVStraightPaperPath", &straight);
  }
  const PrinterInfoBlock* Info() const { return context ? context->pPrinterInfo : nullptr; }

  // A missing item counts as unmarked, so a test on a pair of items fails when one of them is
  // absent.
  static bool Marked(const OPTITEM* item) { return item && IsCurrentMarked(item); }
  // The core driver evaluates the item's constraints again.
  void Report(POPTITEM item) { ReportItem(p, item, static_cast<DWORD>(item->Sel), OEMCUIP_DOCPROP); }
  void Select(BYTE dmPubId, LONG index) { h.SelectOptionByDMPubID(dmPubId, index); }

  // Moves the option in the tree and the fields of the working copy together, so that the two do
  // not disagree. A booklet ends with duplex.
  void ResetDuplex(bool keepFitUnlessInRange = false) {
    Select(DMPUB_DUPLEX, 0);
    w.wDuplex = 1;
    w.dwFlipPagesUp = 0;
    if (w.dwBooklet) {
      w.dwBooklet = 0;
      // The fit to another size is kept only if the caller asks for it and the form is larger than
      // the printer's custom range, where the page still has to be reduced. In the other cases it
      // goes with the booklet.
      if (!keepFitUnlessInRange || !h.IsFormBeyondCustomRange(Info())) w.dwFitToOtherSize = 0;
    }
  }
  // The caller has checked that the manual item exists. Duplex is reset as well, and the fit of a
  // booklet is dropped whatever the size of the form.
  void ResetManualDuplex() {
    w.dwManualDuplex = 0;
    handler_detail::SelectAndReport(p, manual, 0, OEMCUIP_DOCPROP);
    ResetDuplex();
  }
  void ResetSource() {
    const PrinterInfoBlock* info = Info();
    // Without a bin list the remembered source keeps its value, while the tree still goes to
    // option 0.
    if (info && info->pBins && info->cBins) w.dwRestSource = info->pBins[0];
    Select(DMPUB_DEFSOURCE, 0);
  }
  // The media-type macros of the model, with the quality group the user chose kept.
  void RunMediaTypeMacros() {
    CXmlRuleEngine* engine = context ? context->pRuleEngine : nullptr;
    if (!engine) return;
    POPTITEM group = nullptr;
    const bool hasGroup = h.m_Utility.FindDrvOptItemByKeyword(p, u"PrintQualityGroup", &group) == kOptOk;
    // Read before the macros run, since they can move the quality group.
    const LONG remembered = hasGroup ? group->Sel : 0;
    handler_detail::DriverSetting mediaType(h.m_Utility, p, u"MediaType");
    engine->RunFeatureMacros(u"MediaType", mediaType.c_str(), p);
    if (!hasGroup) return;
    // The group is put back before its setting is read, so the second run of macros works on the
    // user's group and not on the one the media type brought in.
    h.m_Utility.SetDrvOptItemSel(p, u"PrintQualityGroup", remembered, OEMCUIP_DOCPROP);
    handler_detail::DriverSetting qualityGroup(h.m_Utility, p, u"PrintQualityGroup");
    engine->RunFeatureMacros(u"PrintQualityGroup", qualityGroup.c_str(), p);
  }
  // Expects the printer's media types in the order of the item's options. An index outside the
  // list leaves the remembered type alone.
  void SetRestMediaType(LONG index) {
    const PrinterInfoBlock* info = Info();
    if (info && info->pMediaTypes && index >= 0 && static_cast<DWORD>(index) < info->cMediaTypes)
      w.dwRestMediaType = info->pMediaTypes[index];
  }
  // Takes the first option the core driver does not mark: with options 0 and 1 marked and 2 free,
  // it selects 2. The caller has checked that the media item exists.
  void ResetMediaType() {
    LONG free = 0;
    while (free < OptionCount(media) && IsOptionMarked(media, free)) ++free;
    // When all options are marked the count itself comes out, which is no valid index, so option 0
    // is taken.
    if (free == OptionCount(media)) free = 0;
    // The selection comes before the macros because they read the media type from the tree.
    Select(DMPUB_MEDIATYPE, free);
    SetRestMediaType(free);
    RunMediaTypeMacros();
  }

  // The manual-duplex and duplex checks, also for the pages that use other trays.
  void CheckTwoSided() {
    // Manual duplex goes first: its reset also resets duplex, which may already clear the mark
    // tested next.
    if (manual && Marked(manual)) {
      Report(manual);
      ResetManualDuplex();
    }
    if (duplex && Marked(duplex)) {
      Report(duplex);
      ResetDuplex();
    }
  }
  // The tray and media type of a page of its own, for the checks of two-sided printing.
  void CheckPage(DWORD dwSource, DWORD dwMediaType) {
    LONG sourceOption = 0;
    // An unknown bin id leaves the tray as it is. Only the tree moves here, not the remembered
    // source, because the caller puts the selection back.
    if (h.FindSourceOptionByBinId(dwSource, Info(), &sourceOption)) Select(DMPUB_DEFSOURCE, sourceOption);
    const PrinterInfoBlock* info = Info();
    for (DWORD i = 0; info && info->pMediaTypes && i < info->cMediaTypes; ++i)
      if (info->pMediaTypes[i] == dwMediaType) {
        Select(DMPUB_MEDIATYPE, static_cast<LONG>(i));
        break;
      }
    // The tray and media type are only on trial, but a duplex reset made here stays.
    CheckTwoSided();
  }
};

}  // namespace

// Conflicts with the form are settled first, then those an item has on its own. Each step tests
// the marks again because the one before may have removed them, so moving a step can change which
// setting is given up.
void CFeatureUIHandler::ApplyPaperPathRules() {
  if (!m_pOemCUIPParam) return;
  PaperPath r(*this);
  if (r.duplex && PaperPath::Marked(r.duplex) && PaperPath::Marked(r.form)) {
    r.Report(r.form);
    // The only call that can keep the fit to another size when a booklet is dropped.
    r.ResetDuplex(true);
  }
  if (r.source && PaperPath::Marked(r.source) && PaperPath::Marked(r.form)) {
    r.Report(r.form);
    r.ResetSource();
  }
  if (r.manual && PaperPath::Marked(r.manual) && PaperPath::Marked(r.form)) {
    r.Report(r.form);
    r.ResetManualDuplex();
  }
  // The straight path gives way on its own mark, whether or not the form is marked.
  if (r.straight && PaperPath::Marked(r.straight)) {
    r.Report(r.straight);
    m_Working.dwStraightPaperPath = 0;
    handler_detail::SelectAndReport(m_pOemCUIPParam, r.straight, 0, OEMCUIP_DOCPROP);
  }
  r.CheckTwoSided();
  if (r.source && PaperPath::Marked(r.source)) {
    r.Report(r.source);
    r.ResetSource();
  }
  if (r.media && PaperPath::Marked(r.media) && PaperPath::Marked(r.form)) {
    r.Report(r.form);
    r.ResetMediaType();
  }
  // Reached with a mark only if the step above did not apply or its new media type still
  // conflicts.
  if (r.media && PaperPath::Marked(r.media)) {
    r.Report(r.media);
    r.ResetMediaType();
  }
  // Last resort for duplex against media type: option 0 is taken without a search for an unmarked
  // one, and the remembered type follows it.
  if (r.duplex && r.media && PaperPath::Marked(r.duplex) && PaperPath::Marked(r.media)) {
    r.Report(r.media);
    const PrinterInfoBlock* info = r.Info();
    if (info && info->pMediaTypes && info->cMediaTypes) m_Working.dwRestMediaType = info->pMediaTypes[0];
    r.Select(DMPUB_MEDIATYPE, 0);
    r.RunMediaTypeMacros();
  }
  // The first page and back cover can use other trays and media, so two-sided printing has to suit
  // those too.
  if (m_Working.dwDiffFirstPage == 1 && r.source && r.media) {
    // Saved because CheckPage moves both items in the tree; they are restored below once the pages
    // are checked.
    const LONG source = r.source->Sel, media = r.media->Sel;
    r.CheckPage(m_Working.dwFirstPageSource, m_Working.dwFirstPageMediaType);
    // The back cover is looked at only when a different first page is on as well.
    if (m_Working.dwBackCover == 1) r.CheckPage(m_Working.dwBackCoverSource, m_Working.dwBackCoverMediaType);
    r.Select(DMPUB_MEDIATYPE, media);
    r.Select(DMPUB_DEFSOURCE, source);
  }
}

// Joins the spooler's bins to the tree by name: bin id to bin name, then to the option with
// exactly that text, case included. *plIndex is written only on TRUE.
BOOL CFeatureUIHandler::FindSourceOptionByBinId(DWORD dwBinId, const PrinterInfoBlock* pPrinterInfo, LPLONG plIndex) {
  POPTITEM source = nullptr;
  if (!m_pOemCUIPParam || !pPrinterInfo || !pPrinterInfo->pBins || !pPrinterInfo->pBinNames || !plIndex ||
      m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_DEFSOURCE, 0, &source) != kOptOk)
    return FALSE;
  for (DWORD b = 0; b < pPrinterInfo->cBins; ++b) {
    if (pPrinterInfo->pBins[b] != dwBinId) continue;
    WCHAR name[kCchBinName];
    // Cut to leave room for the terminator, which a name filling its field lacks.
    StringCchCopyNW(name, kCchBinName, pPrinterInfo->pBinNames + static_cast<size_t>(b) * kCchBinName, kCchBinName - 1);
    for (LONG o = 0; o < OptionCount(source); ++o) {
      LPCWSTR text = handler_detail::OptionText(source, o);
      if (text && kv_wcscmp(text, name) == 0) {
        *plIndex = o;
        return TRUE;
      }
    }
    // The first bin with the id decides; a later bin with the same id is not tried.
    return FALSE;
  }
  return FALSE;
}

// Does nothing when the model has no such item, so callers need not test for it.
void CFeatureUIHandler::SelectOptionByDMPubID(BYTE dmPubId, LONG lIndex) {
  POPTITEM item = nullptr;
  if (!m_pOemCUIPParam || m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, dmPubId, 0, &item) != kOptOk) return;
  handler_detail::SelectAndReport(m_pOemCUIPParam, item, lIndex, OEMCUIP_DOCPROP);
}
