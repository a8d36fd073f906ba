// The macro executor's statements on the option tree: options and items selected, shown,
// enabled, disabled or hidden, and the custom-size limits.
#include "platform/wstr.h"
#include "rules/xml_macro_text.h"
#include "rules/xml_rule_engine.h"

namespace {

void Report(POEMCUIPPARAM pParam, POPTITEM pItem, LONG selection) {
  pParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(pParam->poemuiobj, pItem, static_cast<DWORD>(selection),
                                                     OEMCUIP_DOCPROP);
}

// The rules lift an option's conflict mark only while they report their own choice of it.
void ReportWithoutOverlay(POEMCUIPPARAM pParam, POPTITEM pItem, LONG index) {
  BYTE& flags = pItem->pOptType->pOptParam[index].Flags;
  const bool overlay = (flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
  if (overlay) flags = static_cast<BYTE>(flags & ~OPTPF_OVERLAY_WARNING_ICON);
  Report(pParam, pItem, index);
  if (overlay) flags = static_cast<BYTE>(flags | OPTPF_OVERLAY_WARNING_ICON);
}

}  // namespace

void CXmlRuleEngine::ExecuteOptionStatement(LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam) {
  WCHAR feature[kKeywordChars], option[kKeywordChars];
  SplitFeatureOptionText(pszText, feature, option);
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(pParam, feature, &pItem) != kOptOk || !pItem || !pItem->pOptType ||
      !pItem->pOptType->pOptParam)
    return;
  const LONG index = m_Utility.FindDrvOptionIndexByName(pParam, option, feature, pItem);
  if (index < 0 || index >= static_cast<LONG>(pItem->pOptType->Count)) return;
  BYTE& flags = pItem->pOptType->pOptParam[index].Flags;
  constexpr BYTE kShownAndEnabled = OPTPF_HIDE | OPTPF_DISABLED;

  if (IsXmlVerb(pszVerb, u"select_option")) {
    if (kv_wcsicmp(feature, u"InputBin") == 0) m_lLastInputBinIndex = index;
    if (flags & kShownAndEnabled) {
      flags = static_cast<BYTE>(flags & ~kShownAndEnabled);
      pItem->Flags |= OPTIF_CHANGED;
      Report(pParam, pItem, index);
    }
    pItem->Sel = index;
    pItem->Flags |= OPTIF_CHANGED;
    ReportWithoutOverlay(pParam, pItem, index);
  } else if (IsXmlVerb(pszVerb, u"enable_option")) {
    if (!(flags & kShownAndEnabled)) return;
    flags = static_cast<BYTE>(flags & ~kShownAndEnabled);
    pItem->Flags |= OPTIF_CHANGED;
    ReportWithoutOverlay(pParam, pItem, index);
  } else if (IsXmlVerb(pszVerb, u"disable_option")) {
    if (flags & OPTPF_DISABLED) return;
    flags = static_cast<BYTE>(flags | OPTPF_DISABLED);
    pItem->Flags |= OPTIF_CHANGED;
    Report(pParam, pItem, index);
  } else if (IsXmlVerb(pszVerb, u"hide_option")) {
    if (flags & OPTPF_HIDE) return;
    flags = static_cast<BYTE>(flags | OPTPF_HIDE);
    pItem->Flags |= OPTIF_CHANGED;
    Report(pParam, pItem, index);
  }
}

void CXmlRuleEngine::ExecuteItemStatement(LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam) {
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(pParam, pszText, &pItem) != kOptOk || !pItem) return;
  constexpr DWORD kHiddenOrDisabled = OPTIF_HIDE | OPTIF_DISABLED;
  if (IsXmlVerb(pszVerb, u"enable")) {
    if (!(pItem->Flags & kHiddenOrDisabled)) return;
    pItem->Flags = (pItem->Flags & ~kHiddenOrDisabled) | OPTIF_CHANGED;
  } else if (IsXmlVerb(pszVerb, u"disable")) {
    // A hidden item stays as it is.
    if (pItem->Flags & kHiddenOrDisabled) return;
    pItem->Flags |= OPTIF_DISABLED | OPTIF_CHANGED;
  } else if (IsXmlVerb(pszVerb, u"hide")) {
    if (pItem->Flags & OPTIF_HIDE) return;
    pItem->Flags |= OPTIF_HIDE | OPTIF_CHANGED;
  } else {
    return;
  }
  Report(pParam, pItem, pItem->Sel);
}

void CXmlRuleEngine::ExecuteOptionName(LPCWSTR pszText) {
  if (!m_plCustomSizeLimits) return;
  WCHAR limit[kKeywordChars], value[kKeywordChars];
  SplitFeatureOptionText(pszText, limit, value);
  const LONG number = kv_wtoi(value);
  static constexpr LPCWSTR kLimits[] = {u"min_width", u"max_width", u"min_length", u"max_length"};
  static constexpr WCHAR kInputBin[] = u"inputbin_";
  const bool inputBin = StartsWithNoCase(limit, kInputBin);
  LPCWSTR name = inputBin ? limit + (sizeof(kInputBin) / sizeof(WCHAR) - 1) : limit;
  for (size_t i = 0; i < 4; ++i) {
    if (kv_wcsicmp(name, kLimits[i]) == 0) {
      (inputBin ? m_alInputBinLimits : m_plCustomSizeLimits)[i] = number;
      return;
    }
  }
  // An unknown limit clears the custom size's range.
  for (size_t i = 0; i < 4; ++i) m_plCustomSizeLimits[i] = 0;
}
