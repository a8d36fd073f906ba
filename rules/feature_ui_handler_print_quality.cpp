// The print-quality evaluator's answer carried into the core driver's tree: which quality
// groups are offered, which switches apply, and the options of the chosen group; and the
// input colour space kept in line with media type and quality.
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"
#include "rules/xml_rule_engine.h"

using handler_detail::IsCurrentMarked;
using handler_detail::OptionCount;
using handler_detail::ReportItem;

namespace {

// Changes only the OPTIF_DISABLED bit and keeps the item's other flags.
void SetDisabled(POPTITEM pItem, bool bDisabled) {
  pItem->Flags = bDisabled ? (pItem->Flags | OPTIF_DISABLED) : (pItem->Flags & ~static_cast<DWORD>(OPTIF_DISABLED));
}

// Selects an option of a feature's item, marks it changed and reports it with the
// selection it had.
void SelectReported(CFeatureUIHandler& h, LPCWSTR pszFeature, LONG lIndex) {
  POPTITEM item = nullptr;
  if (h.m_Utility.FindDrvOptItemByKeyword(h.m_pOemCUIPParam, pszFeature, &item) != kOptOk) return;
  // Taken before the change, because the report needs the old selection.
  const DWORD previous = static_cast<DWORD>(item->Sel);
  item->Flags |= OPTIF_CHANGED;
  // An index out of range keeps the selection, yet the item is still flagged and reported.
  if (lIndex >= 0 && lIndex < OptionCount(item)) item->Sel = lIndex;
  ReportItem(h.m_pOemCUIPParam, item, previous, OEMCUIP_DOCPROP);
}

}  // namespace

// Changes only what is offered, by hiding groups and disabling switches; selections are left to
// ApplyPrintQualityRules. It needs the stored private settings to be present, though it takes its
// values from the engine.
void CFeatureUIHandler::ApplyPrintQualityState(CXmlRuleEngine* pEngine) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->poemuiobj || !StoredDevMode() || !pEngine) return;
  const PrintQualityState& state = pEngine->m_PrintQuality;
  POPTITEM item = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(p, u"PrintQualityGroup", &item) == kOptOk) {
    // The state knows six groups; later options keep what they show.
    for (LONG o = 0; o < OptionCount(item) && o < static_cast<LONG>(kQualityGroupFlagCount); ++o) {
      BYTE& flags = item->pOptType->pOptParam[o].Flags;
      // Exactly 1 hides a group, and any other value shows it again, so a group hidden by an
      // earlier state comes back.
      flags = static_cast<BYTE>(state.adwHiddenGroups[o] == 1 ? (flags | OPTPF_HIDE) : (flags & ~OPTPF_HIDE));
    }
    // One report after the loop covers the changed flags; the selection passed is the current one,
    // as it has not moved.
    ReportItem(p, item, static_cast<DWORD>(item->Sel), OEMCUIP_DOCPROP);
  }
  const struct {
    LPCWSTR feature;
    DWORD itemState;
  } switches[] = {{FeatureKeyword(u"KVTurboMode"), state.dwTurboItemState},
                  {u"KVPhotoPaperPrinting", state.dwPhotoPaperItemState}};
  for (const auto& s : switches) {
    if (m_Utility.FindDrvOptItemByKeyword(p, s.feature, &item) != kOptOk) continue;
    // Any state other than kPqItemDisabled enables the switch again.
    SetDisabled(item, s.itemState == kPqItemDisabled);
    ReportItem(p, item, static_cast<DWORD>(item->Sel), OEMCUIP_DOCPROP);
  }
}

// Carries the evaluator's choices into the tree by option name where it has names, and by index
// for the two switches. The group goes first, then the settings that refine it.
void CFeatureUIHandler::ApplyPrintQualityRules(CXmlRuleEngine* pEngine) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !pEngine) return;
  const PrintQualityState& state = pEngine->m_PrintQuality;
  // PostScript models use feature names with a JCL prefix for turbo mode and fast resolution.
  const bool postScript = m_Working.dwPdlType == kPdlPostScript;
  POPTITEM group = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(p, u"PrintQualityGroup", &group) == kOptOk) {
    const DWORD previous = static_cast<DWORD>(group->Sel);
    group->Flags |= OPTIF_CHANGED;
    // Used only to look up the hidden flag. An index outside the flags counts as not hidden, which
    // also keeps the array access in range.
    const LONG index = state.lGroupIndex;
    const bool hidden = index >= 0 && index < static_cast<LONG>(kQualityGroupFlagCount) &&
                        state.adwHiddenGroups[index] == 1;
    // A hidden group is not selected: with lGroupIndex 2 and adwHiddenGroups[2] equal to 1 the
    // current selection stays.
    if (!hidden) {
      // The position comes from the mapped option's name, since the evaluator's index need not be
      // the option's place in the tree. A name not found keeps the selection.
      const LONG at = m_Utility.FindDrvOptionIndexByName(p, pEngine->m_szMappedOption, u"PrintQualityGroup", group);
      if (at >= 0 && at < OptionCount(group)) group->Sel = at;
    }
    ReportItem(p, group, previous, OEMCUIP_DOCPROP);
    // Set only when the model has the quality group feature.
    m_Utility.SelectDrvOptionByName(p, u"PrintQuality", state.szPrintQuality, OEMCUIP_DOCPROP);
  }
  // A disabled switch falls back to option 0; otherwise the state's value is itself the option
  // index, so dwTurboOff 1 selects option 1.
  SelectReported(*this, postScript ? u"JCLKVTurboMode" : u"KVTurboMode",
                 state.dwTurboItemState == kPqItemDisabled ? 0 : static_cast<LONG>(state.dwTurboOff));
  SelectReported(*this, u"KVPhotoPaperPrinting",
                 state.dwPhotoPaperItemState == kPqItemDisabled ? 0 : static_cast<LONG>(state.dwPhotoMode));
  POPTITEM quality = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_PRINTQUALITY, 0, &quality) == kOptOk) {
    // The resolution feature is found by its public id because its keyword can differ between
    // models. The keyword is allocated and freed here.
    if (LPWSTR keyword = handler_detail::ItemKeyword(m_Utility, quality)) {
      m_Utility.SelectDrvOptionByName(p, keyword, state.szResolution, OEMCUIP_DOCPROP);
      LocalFree(keyword);
    }
  }
  m_Utility.SelectDrvOptionByName(p, postScript ? u"JCLSwiftRes" : u"SwiftRes", state.szFastResolution,
                                  OEMCUIP_DOCPROP);
  m_Utility.SelectDrvOptionByName(p, u"KVLpiSelection", state.szLinesPerInch, OEMCUIP_DOCPROP);
}

// Selects nothing itself. When the colour space is marked it reports one conflicting partner, the
// media type before the print quality, and leaves the outcome to the core driver.
void CFeatureUIHandler::ApplyInputColorSpaceRules() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM space = nullptr, media = nullptr, quality = nullptr;
  // All three features must exist, and an unmarked colour space ends the work here.
  if (!p || m_Utility.FindDrvOptItemByKeyword(p, u"KVInputColorSpace", &space) != kOptOk ||
      m_Utility.FindDrvOptItemByKeyword(p, u"MediaType", &media) != kOptOk ||
      m_Utility.FindDrvOptItemByKeyword(p, u"PrintQuality", &quality) != kOptOk || !IsCurrentMarked(space))
    return;
  // The core driver evaluates the constraints again for the item the conflict comes from.
  if (IsCurrentMarked(media))
    ReportItem(p, media, static_cast<DWORD>(media->Sel), OEMCUIP_DOCPROP);
  else if (IsCurrentMarked(quality))
    ReportItem(p, quality, static_cast<DWORD>(quality->Sel), OEMCUIP_DOCPROP);
}
