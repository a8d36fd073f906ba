#include "rules/xml_helper.h"

#include "platform/com.h"
#include "platform/heap.h"
#include "platform/oleauto.h"
#include "platform/procinfo.h"
#include "platform/wstr.h"
#include "rules/xml_node_text.h"

CHelperXml::CHelperXml() {
  m_PrintQuality.dwPhotoPaperItemState = kPqItemDisabled;
  m_PrintQuality.dwTurboOff = 1;
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (hr == S_OK) m_bOwnsCom = 1;
  m_bConstructed = hr == S_OK || hr == S_FALSE || hr == RPC_E_CHANGED_MODE;
}

CHelperXml::~CHelperXml() {
  ReleaseDescription();
  if (m_bOwnsCom) {
    m_bOwnsCom = 0;
    CoUninitialize();
  }
}

void CHelperXml::ReleaseDescription() {
  if (m_pszPath) {
    LocalFree(m_pszPath);
    m_pszPath = nullptr;
  }
  if (m_pDocument) {
    m_pDocument->Release();
    m_pDocument = nullptr;
  }
  IXMLDOMNodeList** lists[] = {&m_pMacros,      &m_pFeatures,   &m_pEvents,       &m_pPresets,  &m_pDeviceSettings,
                               &m_pRollWidths,  &m_pRollTypes,  &m_pBorderless,   &m_pMacros2,  &m_pJobUIEvents,
                               &m_pPmlData,     &m_pDocSettings, &m_pRollSheetData, &m_pGroups};
  for (IXMLDOMNodeList** list : lists) {
    if (*list) {
      (*list)->Release();
      *list = nullptr;
    }
  }
  if (m_pComponent) {
    m_pComponent->Release();
    m_pComponent = nullptr;
  }
}

namespace {

// The list of the pattern when at least one element matches it.
void SelectListIfAny(IXMLDOMNode* from, LPCWSTR pattern, IXMLDOMNodeList** out) {
  CXmlRef<IXMLDOMNode> first;
  if (SelectXmlChild(from, pattern, first.Out()) == XmlFind::Found) SelectXmlList(from, pattern, out);
}

}  // namespace

BOOL CHelperXml::LoadHelperXml(LPCWSTR pszPath) {
  ReleaseDescription();
  m_bLoaded = 0;
  if (!pszPath) return FALSE;
  m_pszPath = NewLocalText(pszPath);
  if (!m_pszPath) return FALSE;

  // The version-independent document keeps its default settings, among them the XSL
  // Pattern language that the component query's $ieq$ needs.
  if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                              reinterpret_cast<void**>(&m_pDocument))) ||
      !m_pDocument) {
    m_pDocument = nullptr;
    return FALSE;
  }
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(pszPath);
  if (!source.bstrVal) {
    m_pDocument->Release();
    m_pDocument = nullptr;
    return FALSE;
  }
  VARIANT_BOOL parsed = VARIANT_FALSE;
  HRESULT hr = m_pDocument->load(source, &parsed);
  VariantClear(&source);
  if (hr != S_OK) {
    // Nothing was parsed: no document is kept for the readers of the event-action list.
    m_pDocument->Release();
    m_pDocument = nullptr;
    return FALSE;
  }

  if (SelectXmlChild(m_pDocument, kXmlComponentPattern, &m_pComponent) != XmlFind::Found) return FALSE;

  // The patterns start at the root, so every list is taken from the whole document.
  IXMLDOMNode* from = m_pComponent;
  SelectXmlList(from, kXmlEventsPattern, &m_pEvents);
  if (!SelectXmlList(from, kXmlFeaturesPattern, &m_pFeatures)) return FALSE;
  if (!SelectXmlList(from, kXmlMacrosPattern, &m_pMacros)) return FALSE;

  // Plain preset entries stand for no predefined quick sets at all.
  CXmlRef<IXMLDOMNode> probe;
  if (SelectXmlChild(from, kXmlPlainPresetPattern, probe.Out()) != XmlFind::Found) {
    const bool japanese = GetUserCountryCode() == kJapanCountryCode;
    LPCWSTR pattern = japanese ? kXmlJapanesePresetPattern : kXmlEnglishPresetPattern;
    if (SelectXmlChild(from, pattern, probe.Out()) != XmlFind::Found) pattern = kXmlEnglishPresetPattern;
    SelectXmlList(from, pattern, &m_pPresets);
  }
  probe.Reset();

  SelectXmlList(from, kXmlJobUIEventsPattern, &m_pJobUIEvents);
  SelectXmlList(from, kXmlBorderlessPattern, &m_pBorderless);
  SelectXmlList(from, kXmlMacrosPattern, &m_pMacros2);
  SelectXmlList(from, kXmlDocSettingsPattern, &m_pDocSettings);
  SelectXmlList(from, kXmlPmlDataPattern, &m_pPmlData);
  SelectListIfAny(from,
                  GetUserCountryCode() == kJapanCountryCode ? kXmlJapaneseSettingPattern : kXmlEnglishSettingPattern,
                  &m_pDeviceSettings);
  SelectXmlList(from, kXmlRollSheetPattern, &m_pRollSheetData);
  SelectXmlList(from, kXmlRollWidthPattern, &m_pRollWidths);
  SelectXmlList(from, kXmlRollTypePattern, &m_pRollTypes);
  SelectXmlList(from, kXmlGroupsPattern, &m_pGroups);

  m_bLoaded = 1;
  return TRUE;
}

BOOL CHelperXml::FindXmlNodeByName(IXMLDOMNodeList* pList, LPCWSTR pszName, IXMLDOMNode** ppNode) {
  if (ppNode) *ppNode = nullptr;
  if (!pList || !pszName || !ppNode) return FALSE;
  LONG length = 0;
  if (pList->get_length(&length) != S_OK) return FALSE;
  pList->reset();
  // Bounded by the length, so that a list whose nodes cannot be fetched still ends.
  for (LONG i = 0; i < length; ++i) {
    CXmlRef<IXMLDOMNode> node;
    HRESULT hr = pList->nextNode(node.Out());
    if (hr == S_FALSE) break;
    if (hr != S_OK || !node) continue;
    CXmlText name;
    if (SelectXmlChildText(node.get(), u"name", &name) != XmlFind::Found || name.Empty()) return FALSE;
    if (kv_wcsicmp(name.c_str(), pszName) == 0) {
      *ppNode = node.Detach();
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CHelperXml::FindNamedChild(IXMLDOMNode* pNode, LPCWSTR pszTag, LPCWSTR pszName, IXMLDOMNode** ppNode) {
  if (ppNode) *ppNode = nullptr;
  if (!pNode || !pszTag || !ppNode) return FALSE;
  if (!pszName) {
    XmlFind found = SelectXmlChild(pNode, pszTag, ppNode);
    return found != XmlFind::Failed;
  }
  size_t tagLength = kv_wcslen(pszTag);
  static constexpr WCHAR kBelow[] = u"//name";
  auto* pattern = static_cast<LPWSTR>(LocalAlloc(LPTR, (tagLength + sizeof(kBelow) / sizeof(WCHAR)) * sizeof(WCHAR)));
  if (!pattern) return FALSE;
  kv_wcscpy(pattern, pszTag);
  kv_wcscat(pattern, kBelow);
  IXMLDOMNodeList* raw = nullptr;
  BOOL ran = SelectXmlList(pNode, pattern, &raw);
  LocalFree(pattern);
  if (!ran) return FALSE;
  CXmlRef<IXMLDOMNodeList> names(raw);
  LONG length = 0;
  names->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CXmlRef<IXMLDOMNode> name;
    if (names->get_item(i, name.Out()) != S_OK || !name) continue;
    CXmlText text;
    if (!GetXmlText(name.get(), &text) || kv_wcsicmp(text.c_str(), pszName) != 0) continue;
    IXMLDOMNode* parent = nullptr;
    if (name->get_parentNode(&parent) == S_OK && parent) *ppNode = parent;
    break;
  }
  return TRUE;
}

int CHelperXml::GetUserCountryCode() {
  WCHAR code[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, code, 16) == 0) return 1;
  return kv_wtoi(code);
}
