// Reading a rule pop-up's description into the warning record: its tokens, its message
// composed from resource strings, and the descriptions of other macros it calls.
#include "core/driver_utility.h"
#include "core/resource_module.h"
#include "core/resource_strings.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/wstr.h"
#include "rules/xml_helper.h"
#include "rules/xml_macro_text.h"
#include "rules/xml_popup_request.h"

namespace {

constexpr WCHAR kPopupMacroPrefix[] = u"macro_POP_UP";
// Resource strings are read into buffers of this many characters.
constexpr int kStringChars = kResStringChars;

}  // namespace

int CHelperXml::LoadPopupString(HANDLE hPrinter, DWORD dwId, LPWSTR pszBuffer, int cchBuffer) {
  if (!pszBuffer || cchBuffer <= 0) return 0;
  pszBuffer[0] = 0;
  // The printer's resource module, loaded for the string and freed again.
  CDriverUtility utility;
  if (!LoadResourceModule(&utility, hPrinter)) return 0;
  WCHAR text[kResStringChars] = {};
  const UINT length = LoadResString(&utility, dwId, text);
  FreeLibrary(utility.m_hResourceModule);
  utility.m_hResourceModule = nullptr;
  CopyTextCut(pszBuffer, static_cast<size_t>(cchBuffer), text);
  return length ? static_cast<int>(kv_wcslen(pszBuffer)) : 0;
}

DWORD CHelperXml::ParseMessageBoxToken(LPCWSTR pszToken, DWORD dwLastValue) {
  if (!pszToken) return dwLastValue;
  static constexpr struct {
    LPCWSTR token;
    DWORD value;
  } kValues[] = {{u"MB_OK", kPopupButtonsOk},
                 {u"MB_OKCANCEL", kPopupButtonsOkCancel},
                 {u"MB_YESNO", kPopupButtonsYesNo},
                 {u"MB_ICONWARNING", kPopupIconWarning},
                 {u"MB_ICONINFORMATION", kPopupIconInformation},
                 {u"TRUE", 1}};
  static constexpr struct {
    LPCWSTR token;
    DWORD kind;
  } kKinds[] = {{u"MSG_BOX", WARNING_KIND_MESSAGE_BOX},
                {u"MODAL_DLG", WARNING_KIND_MODAL_DIALOG},
                {u"MODELESS_DLG", WARNING_KIND_MODELESS_DIALOG}};
  for (const auto& v : kValues)
    if (kv_wcsicmp(pszToken, v.token) == 0) return v.value;
  for (const auto& k : kKinds)
    if (kv_wcsicmp(pszToken, k.token) == 0) m_WarningInfo.dwKind = k.kind;
  return dwLastValue;
}

void CHelperXml::BuildMessageText(HANDLE hPrinter, LPCWSTR pszStringIds, DWORD dwPosition) {
  if (!pszStringIds) return;
  WCHAR piece[kStringChars];
  NthTextPiece(pszStringIds, u':', 0, piece, kStringChars);
  WCHAR text[kStringChars];
  LoadPopupString(hPrinter, static_cast<DWORD>(kv_wtoi(piece)), text, kStringChars);

  WCHAR* message = m_WarningInfo.szMessage;
  size_t length = dwPosition == 0 ? 0 : kv_wcsnlen(message, kWarningMessageChars - 1);
  auto append = [&](WCHAR c) {
    if (length < kWarningMessageChars - 1) message[length++] = c;
  };
  for (const WCHAR* p = text; *p; ++p) append(*p);
  for (size_t n = 1;; ++n) {
    NthTextPiece(pszStringIds, u':', n, piece, kStringChars);
    if (!piece[0]) break;
    append(piece[0] == u'N' ? u'\n' : piece[0] == u'T' ? u'\t' : u' ');
  }
  message[length] = 0;
}

void CHelperXml::CallPopupMacro(LPCWSTR pszMacro, HANDLE hPrinter) {
  if (!pszMacro) return;
  // Descriptions that call one another in a cycle would never end.
  if (m_wPopupDepth >= kMacroDepthLimit) return;
  CXmlRef<IXMLDOMNode> macro;
  if (!FindXmlNodeByName(m_pMacros, pszMacro, macro.Out())) return;
  VARIANT_BOOL hasChildren = VARIANT_FALSE;
  if (macro->hasChildNodes(&hasChildren) != S_OK || hasChildren != VARIANT_TRUE) return;
  if (StartsWithNoCase(pszMacro, kPopupMacroPrefix)) m_WarningInfo.dwShow = 1;
  ++m_wPopupDepth;
  ReadPopupDescription(macro.get(), hPrinter);
  --m_wPopupDepth;
}

void CHelperXml::ReadPopupDescription(IXMLDOMNode* pNode, HANDLE hPrinter) {
  if (!pNode) return;
  WarningDialogInfo& info = m_WarningInfo;
  info.dwButton1Id = 0;
  info.dwButton2Id = 0;
  info.dwHelpId = 0;
  info.dwCheckBox = 0;
  info.szMessage[0] = 0;
  // Tokens that give no value keep the last one given for the same purpose.
  DWORD dwLastValue = 0;
  DWORD dwLastIcon = 0;
  DWORD dwStrings = 0;

  CXmlChildElements children(pNode);
  for (;;) {
    CXmlRef<IXMLDOMNode> child(children.Next());
    if (!child) break;
    CXmlText name, text;
    if (!GetXmlName(child.get(), &name) || name.Empty() || !GetXmlText(child.get(), &text) || text.Empty()) break;
    LPCWSTR n = name.c_str();
    LPCWSTR t = text.c_str();
    if (IsXmlVerb(n, u"title")) {
      info.dwTitleId = static_cast<DWORD>(kv_wtoi(t));
    } else if (IsXmlVerb(n, u"string_id")) {
      BuildMessageText(hPrinter, t, dwStrings++);
    } else if (IsXmlVerb(n, u"message_type")) {
      dwLastValue = ParseMessageBoxToken(t, dwLastValue);
      info.dwButtonFlags = dwLastValue;
    } else if (IsXmlVerb(n, u"icon")) {
      dwLastIcon = ParseMessageBoxToken(t, dwLastIcon);
      info.dwIconFlags = dwLastIcon;
    } else if (IsXmlVerb(n, u"checkbox_present")) {
      // The check box shares the value with the buttons but does not inherit it.
      dwLastValue = ParseMessageBoxToken(t, 0);
      info.dwCheckBox = dwLastValue;
    } else if (IsXmlVerb(n, u"help_id")) {
      info.dwHelpId = static_cast<DWORD>(kv_wtoi(t));
    } else if (IsXmlVerb(n, u"dialog_id")) {
      info.dwDialogId = static_cast<DWORD>(kv_wtoi(t));
    } else if (IsXmlVerb(n, u"butt1")) {
      info.dwButton1Id = static_cast<DWORD>(kv_wtoi(t));
    } else if (IsXmlVerb(n, u"butt2")) {
      info.dwButton2Id = static_cast<DWORD>(kv_wtoi(t));
    } else if (IsXmlVerb(n, u"showpopup")) {
      dwLastValue = ParseMessageBoxToken(t, dwLastValue);
      ShowWarning(hPrinter);
    } else if (IsXmlVerb(n, u"call")) {
      info.dwShow = 1;
      CallPopupMacro(t, hPrinter);
    }
    // reg_name, feature_name and the statements of the element have no effect here.
  }
}
