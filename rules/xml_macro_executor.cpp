// The macro executor: running the macros of a feature, one macro with its call pass, a
// statement list, the switch rule and the call statement.
#include "core/private_devmode.h"
#include "core/sheet_objects.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"
#include "rules/xml_macro_text.h"
#include "rules/xml_rule_engine.h"

namespace {

// Macros whose names begin so describe a pop-up.
constexpr WCHAR kPopupMacroPrefix[] = u"macro_POP_UP";
// Call-pass macros run by name rather than through their feature.
constexpr WCHAR kHideMaxDpiPrefix[] = u"macro_HideMaxDpi";

}  // namespace

BOOL CXmlRuleEngine::HasCurrentOption(POEMCUIPPARAM pParam, LPCWSTR pszFeature) {
  LPWSTR pszSetting = nullptr;
  BOOL has = m_Utility.GetDriverSettingW(pParam, pszFeature, &pszSetting) == kOptOk;
  if (pszSetting) LocalFree(pszSetting);
  return has;
}

DWORD CXmlRuleEngine::RunFeatureMacros(LPCWSTR pszFeature, LPCWSTR /*pszOption*/, POEMCUIPPARAM pParam) {
  if (!m_bLoaded || !pszFeature) return 0;
  CXmlRef<IXMLDOMNode> entry;
  if (!FindXmlNodeByName(m_pFeatures, pszFeature, entry.Out())) return 0;
  CXmlRef<IXMLDOMNodeList> names;
  if (!SelectXmlList(entry.get(), u"macro_name", names.Out())) return 0;
  LONG count = 0;
  if (names->get_length(&count) != S_OK) return 0;
  for (LONG i = 0; i < count; ++i) {
    CXmlRef<IXMLDOMNode> name;
    if (names->get_item(i, name.Out()) != S_OK || !name) continue;
    CXmlText text;
    if (!GetXmlText(name.get(), &text) || text.Empty()) break;
    RunMacro(text.c_str(), nullptr, pParam);
  }
  return 0;
}

DWORD CXmlRuleEngine::RunMediaTypeMacros(PageContext* pContext) {
  if (!pContext) return 0;
  auto* pHandler = static_cast<CFeatureUIHandler*>(pContext->apSlots[1]);
  auto* pEngine = static_cast<CXmlRuleEngine*>(pContext->apSlots[4]);
  if (!pHandler || !pEngine || !pEngine->m_bLoaded) return 0;
  LPWSTR pszMediaType = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, u"MediaType", &pszMediaType) == kOptOk)
    pEngine->RunFeatureMacros(u"MediaType", pszMediaType, pHandler->m_pOemCUIPParam);
  if (pszMediaType) LocalFree(pszMediaType);
  return 0;
}

DWORD CXmlRuleEngine::RunMacro(LPCWSTR pszMacro, LPCWSTR /*pszOption*/, POEMCUIPPARAM pParam) {
  if (!m_bLoaded || !pszMacro) return 0;
  if (++m_wMacroDepth > kMacroDepthLimit) {
    --m_wMacroDepth;
    return 0;
  }
  CXmlRef<IXMLDOMNode> macro;
  if (FindXmlNodeByName(m_pMacros, pszMacro, macro.Out()) && CXmlChildElements(macro.get()).Listed()) {
    m_WarningInfo.dwShow = StartsWithNoCase(pszMacro, kPopupMacroPrefix) ? 1 : 0;
    ExecuteMacroStatements(macro.get(), pParam);
    // A nested macro may have changed the flag: what it left decides.
    if (m_WarningInfo.dwShow) ReadPopupDescription(macro.get(), pParam ? pParam->hPrinter : nullptr);
    RunCallPass(macro.get(), pParam);
  }
  --m_wMacroDepth;
  return 0;
}

void CXmlRuleEngine::RunCallPass(IXMLDOMNode* pMacro, POEMCUIPPARAM pParam) {
  CXmlChildElements children(pMacro);
  for (;;) {
    CXmlRef<IXMLDOMNode> child(children.Next());
    if (!child) break;
    CXmlText name;
    if (!GetXmlName(child.get(), &name) || !IsXmlVerb(name.c_str(), u"call")) continue;
    CXmlText text;
    if (!GetXmlText(child.get(), &text) || text.Empty()) return;
    if (StartsWithNoCase(text.c_str(), kHideMaxDpiPrefix)) {
      RunMacro(text.c_str(), nullptr, pParam);
      continue;
    }
    // macro_<Feature>_...: the macros of that feature, when it has a current option.
    WCHAR feature[kKeywordChars];
    NthTextPiece(text.c_str(), u'_', 1, feature, kKeywordChars);
    LPWSTR pszSetting = nullptr;
    if (feature[0] && m_Utility.GetDriverSettingW(pParam, feature, &pszSetting) == kOptOk)
      RunFeatureMacros(feature, pszSetting, pParam);
    if (pszSetting) LocalFree(pszSetting);
  }
}

DWORD CXmlRuleEngine::ExecuteMacroStatements(IXMLDOMNode* pNode, POEMCUIPPARAM pParam) {
  if (!m_bLoaded || !pNode) return 0;
  CXmlChildElements children(pNode);
  DWORD resourceSlot = 0;
  for (;;) {
    CXmlRef<IXMLDOMNode> child(children.Next());
    if (!child) break;
    CXmlText name, text;
    if (!GetXmlName(child.get(), &name) || name.Empty() || !GetXmlText(child.get(), &text) || text.Empty()) break;
    if (!ExecuteStatement(child.get(), name.c_str(), text.c_str(), pParam, &resourceSlot)) break;
  }
  return 0;
}

BOOL CXmlRuleEngine::ExecuteStatement(IXMLDOMNode* pNode, LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam,
                                      DWORD* pdwResourceSlot) {
  if (IsXmlVerb(pszVerb, u"select_option") || IsXmlVerb(pszVerb, u"enable_option") ||
      IsXmlVerb(pszVerb, u"disable_option") || IsXmlVerb(pszVerb, u"hide_option")) {
    ExecuteOptionStatement(pszVerb, pszText, pParam);
  } else if (IsXmlVerb(pszVerb, u"enable") || IsXmlVerb(pszVerb, u"disable") || IsXmlVerb(pszVerb, u"hide")) {
    ExecuteItemStatement(pszVerb, pszText, pParam);
  } else if (IsXmlVerb(pszVerb, u"option_name")) {
    ExecuteOptionName(pszText);
  } else if (IsXmlVerb(pszVerb, u"resource_id")) {
    if (*pdwResourceSlot < 3) m_adwResourceIds[(*pdwResourceSlot)++] = static_cast<DWORD>(kv_wtoi(pszText));
  } else if (IsXmlVerb(pszVerb, u"call")) {
    ExecuteCall(pszText, pParam);
  } else if (IsXmlVerb(pszVerb, u"switch")) {
    return ExecuteSwitch(pNode, pParam);
  }
  // map_option, unmap_option, name and the pop-up elements have no effect here.
  return TRUE;
}

BOOL CXmlRuleEngine::ExecuteSwitch(IXMLDOMNode* pSwitch, POEMCUIPPARAM pParam) {
  CXmlChildElements children(pSwitch);
  CXmlRef<IXMLDOMNode> subject(children.Next());
  CXmlText name, feature;
  if (!subject || !GetXmlName(subject.get(), &name) || name.Empty() || !GetXmlText(subject.get(), &feature) ||
      feature.Empty())
    return FALSE;

  CXmlRef<IXMLDOMNode> chosen;
  LPWSTR pszSetting = nullptr;
  // A subject without a current option matches no case: only the default may run.
  if (m_Utility.GetDriverSettingW(pParam, feature.c_str(), &pszSetting) == kOptOk && pszSetting[0])
    FindNamedChild(pSwitch, u"case", pszSetting, chosen.Out());
  if (pszSetting) LocalFree(pszSetting);
  if (!chosen) FindNamedChild(pSwitch, u"case_default", nullptr, chosen.Out());
  if (!chosen) return FALSE;

  ExecuteMacroStatements(chosen.get(), pParam);
  if (m_WarningInfo.dwShow) ReadPopupDescription(chosen.get(), pParam ? pParam->hPrinter : nullptr);
  return TRUE;
}

void CXmlRuleEngine::ExecuteCall(LPCWSTR pszMacro, POEMCUIPPARAM pParam) {
  LPCWSTR pszFeature = nullptr;
  if (StartsWithNoCase(pszMacro, u"macro_PrintQualityGroup_PQGroup")) {
    pszFeature = u"MediaType";
  } else if (StartsWithNoCase(pszMacro, u"macro_KVOptimizeFor")) {
    pszFeature = u"KVOptimizeFor";
  } else if (StartsWithNoCase(pszMacro, kPopupMacroPrefix)) {
    // The description is read once the statements have run.
    m_WarningInfo.dwShow = 1;
    return;
  } else if (kv_wcsicmp(pszMacro, u"macro_FaceControl_to_PaperSize") == 0) {
    auto* pDevMode = pParam ? static_cast<const PrivateDevMode*>(pParam->pOEMDM) : nullptr;
    if (!pDevMode) {
      SetLastError(ERROR_INVALID_DATA);
      return;
    }
    pszFeature = pDevMode->dwPdlType == kPdlPostScript ? u"PageSize" : u"PaperSize";
  } else if (kv_wcsicmp(pszMacro, u"macro_FaceControl_to_MediaType") == 0) {
    pszFeature = u"MediaType";
  } else if (kv_wcsicmp(pszMacro, u"macro_InstalledPenSet_Premium") == 0 ||
             kv_wcsicmp(pszMacro, u"macro_InstalledPenSet_PremiumHighGloss") == 0 ||
             kv_wcsicmp(pszMacro, u"macro_InstalledPenSet_PremiumPlusPhoto") == 0) {
    pszFeature = u"KVInstalledPrintCartridges";
  }
  if (pszFeature && HasCurrentOption(pParam, pszFeature)) RunMacro(pszMacro, nullptr, pParam);
}
