// The print-quality evaluator: the side-effect-free reading of the description's macros
// into the print-quality state.
#include "platform/wformat.h"
#include "platform/wstr.h"
#include "rules/xml_macro_text.h"
#include "rules/xml_rule_engine.h"

namespace {

// The evaluator's texts, in characters with the terminating zero.
constexpr size_t kEvaluatorTextChars = 256;

// The keyword lies in the text.
bool Contains(LPCWSTR text, LPCWSTR keyword) { return kv_wcsstr(text, keyword) != nullptr; }
// The text lies in the keyword (so the full keyword qualifies).
bool IsPartOf(LPCWSTR text, LPCWSTR keyword) { return kv_wcsstr(keyword, text) != nullptr; }

}  // namespace

void CXmlRuleEngine::SplitFeatureOption(LPCWSTR pszText, LPWSTR pszFeature, LPWSTR pszOption) {
  SplitFeatureOptionText(pszText, pszFeature, pszOption);
}

// Reads the number after the first underscore: "PrintQualityGroup.Group_3" gives 3. The result is
// -1 when there is no underscore or no number follows it.
LONG CXmlRuleEngine::ParseQualityGroupIndex(LPCWSTR pszText) {
  if (!pszText) return -1;
  WCHAR text[kEvaluatorTextChars];
  CopyTextCut(text, kEvaluatorTextChars, pszText);
  LPCWSTR underscore = kv_wcschr(text, u'_');
  if (!underscore) return -1;
  LPCWSTR p = underscore + 1;
  while (*p == u' ' || *p == u'\t') ++p;
  // Checked before converting, because text without digits would otherwise read as 0, which is a
  // valid group. A signed number passes, so "_-2" gives -2, and callers must test for values below
  // 0.
  if (!kv_iswdigit(*p) && !((*p == u'+' || *p == u'-') && kv_iswdigit(p[1]))) return -1;
  return kv_wtol(underscore + 1);
}

// Runs the first macro whose name matches, ignoring case, and returns TRUE when one was found,
// whatever its statements did. The name is expected as the macro's first child, since children are
// evaluated in order as they are met.
BOOL CXmlRuleEngine::EvaluateMacro(IXMLDOMNodeList* pList, LPCWSTR pszName) {
  if (!pList || !pszName) return FALSE;
  // A macro that calls itself, directly or through others, would never end.
  if (m_wEvaluateDepth >= kMacroDepthLimit) return FALSE;
  // Paired with the decrement at the end. An exit added between the two must restore the count, or
  // later macros would reach the limit early.
  ++m_wEvaluateDepth;
  BOOL result = FALSE;
  bool done = false;
  // The list has a single cursor, and a nested call on the same list moves it. With the name first
  // this does no harm, because the outer walk ends after its matching macro and doesn't read the
  // cursor again.
  pList->reset();
  while (!done) {
    CXmlRef<IXMLDOMNode> macro;
    HRESULT hr = pList->nextNode(macro.Out());
    if (hr != S_OK || !macro) break;
    bool wanted = false;
    CXmlChildElements children(macro.get());
    for (;;) {
      CXmlRef<IXMLDOMNode> child(children.Next());
      if (!child) break;
      CXmlText name;
      if (!GetXmlName(child.get(), &name) || name.Empty()) {
        // A child whose name can't be read ends the whole search, not just this macro.
        done = true;
        break;
      }
      if (IsXmlVerb(name.c_str(), u"name")) {
        CXmlText text;
        GetXmlText(child.get(), &text);
        // Leaves only the child loop; the walk goes on with the next macro.
        if (kv_wcsicmp(text.c_str(), pszName) != 0) break;
        wanted = true;
      } else if (IsXmlVerb(name.c_str(), u"switch")) {
        EvaluateSwitch(child.get());
      } else {
        EvaluateStatement(child.get());
      }
    }
    if (wanted) {
      result = TRUE;
      done = true;
    }
  }
  --m_wEvaluateDepth;
  return result;
}

BOOL CXmlRuleEngine::EvaluateSwitch(IXMLDOMNode* pSwitch) {
  if (!pSwitch) return FALSE;
  CXmlText subject;
  // The switch's own name says which piece of state the cases are compared with.
  if (SelectXmlChildText(pSwitch, u"name", &subject) != XmlFind::Found || subject.Empty()) return FALSE;
  WCHAR value[kEvaluatorTextChars] = {};
  LPCWSTR s = subject.c_str();
  if (kv_wcsicmp(s, u"MediaType") == 0) {
    CopyTextCut(value, kEvaluatorTextChars, m_szMediaType);
  } else if (kv_wcsicmp(s, u"PrintQualityGroup") == 0 || kv_wcsicmp(s, u"PrintQualityExport") == 0) {
    // This text is what the latest map_option statement stored, so an earlier statement can steer
    // a later switch. PrintQualityImport does the same with unmap_option.
    CopyTextCut(value, kEvaluatorTextChars, m_szMappedOption);
  } else if (kv_wcsicmp(s, u"PrintQualityImport") == 0) {
    CopyTextCut(value, kEvaluatorTextChars, m_szUnmappedOption);
  } else if (kv_wcsicmp(s, u"LocaleID") == 0) {
    // Cases are compared as text, so a code of 81 matches a case named "81".
    StringCchPrintfW(value, kEvaluatorTextChars, u"%d", GetUserCountryCode());
  } else {
    return FALSE;
  }

  // The first matching case wins and the rest aren't looked at. The default is fetched separately
  // afterwards, so its place among the cases doesn't matter.
  BOOL matched = FALSE;
  CXmlChildElements children(pSwitch);
  for (;;) {
    CXmlRef<IXMLDOMNode> child(children.Next());
    if (!child) break;
    CXmlText name;
    if (!GetXmlName(child.get(), &name) || !IsXmlVerb(name.c_str(), u"case")) continue;
    EvaluateCase(child.get(), FALSE, &matched, value);
    if (matched) return TRUE;
  }
  CXmlRef<IXMLDOMNode> fallback;
  if (SelectXmlChild(pSwitch, u"case_default", fallback.Out()) == XmlFind::Found)
    EvaluateCase(fallback.get(), TRUE, &matched, value);
  return TRUE;
}

// A case may carry several names before its statements. With the names A and B followed by
// statements, the value A or B runs them all; statements standing before the matching name are
// skipped.
BOOL CXmlRuleEngine::EvaluateCase(IXMLDOMNode* pCase, BOOL bDefault, BOOL* pbMatched, LPCWSTR pszValue) {
  BOOL matched = FALSE;
  CXmlChildElements children(pCase);
  for (;;) {
    CXmlRef<IXMLDOMNode> child(children.Next());
    if (!child) break;
    CXmlText name;
    if (!GetXmlName(child.get(), &name) || name.Empty()) break;
    if (IsXmlVerb(name.c_str(), u"name")) {
      // A default ends at its first name; a case starts at the first name of its value.
      if (bDefault) break;
      CXmlText text;
      if (!matched && GetXmlText(child.get(), &text) && pszValue && kv_wcsicmp(text.c_str(), pszValue) == 0)
        matched = TRUE;
      continue;
    }
    // Only single statements run here: a switch placed directly in a case has no effect, but a
    // call can reach a macro that holds one.
    if (bDefault || matched) EvaluateStatement(child.get());
  }
  if (matched && pbMatched) *pbMatched = TRUE;
  return matched || bDefault;
}

void CXmlRuleEngine::EvaluateStatement(IXMLDOMNode* pStatement) {
  CXmlText name, text;
  // A statement without text does nothing, whatever its verb.
  if (!GetXmlName(pStatement, &name) || name.Empty() || !GetXmlText(pStatement, &text) || text.Empty()) return;
  LPCWSTR verb = name.c_str();
  LPCWSTR t = text.c_str();
  PrintQualityState& pq = m_PrintQuality;

  if (IsXmlVerb(verb, u"call")) {
    EvaluateMacro(m_pMacros, t);
  } else if (IsXmlVerb(verb, u"disable") || IsXmlVerb(verb, u"enable")) {
    const DWORD state = IsXmlVerb(verb, u"disable") ? kPqItemDisabled : kPqItemEnabled;
    // The text must lie within the keyword, so a shortened keyword works and may hit several: "KV"
    // sets both the turbo and the photo paper state, while "PrintQualityGroup.Group_1" sets none.
    if (IsPartOf(t, u"PrintQualityGroup")) pq.dwQualityGroupItemState = state;
    if (IsPartOf(t, u"KVTurboMode")) pq.dwTurboItemState = state;
    if (IsPartOf(t, u"KVPhotoPaperPrinting")) pq.dwPhotoPaperItemState = state;
  } else if (IsXmlVerb(verb, u"hide")) {
    if (IsPartOf(t, u"PrintQualityGroup")) pq.dwQualityGroupItemState = kPqItemHidden;
  } else if (IsXmlVerb(verb, u"enable_option") || IsXmlVerb(verb, u"hide_option")) {
    // Here the test runs the other way: the text holds the keyword plus an option, as in
    // "PrintQualityGroup.Group_2".
    if (!Contains(t, u"PrintQualityGroup")) return;
    // The state has flags for the first groups only; other groups touch nothing.
    const LONG group = ParseQualityGroupIndex(t);
    // Guards the array: indexes 0 to 5 are accepted, and -1 from a text without a number is
    // dropped.
    if (group >= 0 && group < static_cast<LONG>(kQualityGroupFlagCount))
      pq.adwHiddenGroups[group] = IsXmlVerb(verb, u"hide_option") ? 1 : 0;
  } else if (IsXmlVerb(verb, u"map_option")) {
    CopyTextCut(m_szMappedOption, kEvaluatorTextChars, t);
  } else if (IsXmlVerb(verb, u"unmap_option")) {
    CopyTextCut(m_szUnmappedOption, kEvaluatorTextChars, t);
  } else if (IsXmlVerb(verb, u"select_option")) {
    // The option keyword is kept for the tree's selection by keyword; one too long to be
    // a keyword of the state leaves the field as it was.
    LPCWSTR point = kv_wcschr(t, u'.');
    // "Resolution.600dpi" gives "600dpi". Without a point the option is empty and keep leaves the
    // fields alone.
    LPCWSTR option = point ? point + 1 : u"";
    const bool keyword = option[0] && kv_wcslen(option) < kKeywordChars;
    auto keep = [&](WCHAR* field) {
      if (keyword) CopyTextCut(field, kKeywordChars, option);
    };
    // The tests are independent, so one text can fill several fields: "PrintQualityGroup.Group_2"
    // sets the group index to 2 and, as it also contains "PrintQuality", stores "Group_2" in
    // szPrintQuality.
    if (Contains(t, u"PrintQualityGroup")) {
      const LONG group = ParseQualityGroupIndex(t);
      if (group >= 0) pq.lGroupIndex = group;
    }
    if (Contains(t, u"Resolution")) keep(pq.szResolution);
    if (Contains(t, u"SwiftRes")) keep(pq.szFastResolution);
    if (Contains(t, u"KVLpiSelection")) keep(pq.szLinesPerInch);
    if (Contains(t, u"PrintQuality")) keep(pq.szPrintQuality);
    if (Contains(t, u"KVTurboMode") && Contains(t, u".Off")) pq.dwTurboOff = 1;
    if (Contains(t, u"KVPhotoPaperPrinting")) {
      if (Contains(t, u".PhotoLayr"))
        pq.dwPhotoMode = 0;
      else if (Contains(t, u".2400x1200dpi"))
        pq.dwPhotoMode = 1;
    }
    // Keeps the full text, feature included; a later select_option replaces it.
    if (m_bCapture) CopyTextCut(m_szCaptured, kEvaluatorTextChars, t);
  }
}
