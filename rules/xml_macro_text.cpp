#include "rules/xml_macro_text.h"

#include "platform/wstr.h"

CXmlChildElements::CXmlChildElements(IXMLDOMNode* parent) {
  if (!parent) return;
  if (parent->get_childNodes(m_list.Out()) != S_OK || !m_list) {
    m_list.Reset();
    return;
  }
  if (m_list->get_length(&m_length) != S_OK) m_length = 0;
}

IXMLDOMNode* CXmlChildElements::Next() {
  while (m_list && m_next < m_length) {
    IXMLDOMNode* child = nullptr;
    if (m_list->get_item(m_next++, &child) != S_OK || !child) continue;
    DOMNodeType type = NODE_INVALID;
    if (child->get_nodeType(&type) == S_OK && type == NODE_ELEMENT) return child;
    child->Release();
  }
  return nullptr;
}

bool IsXmlVerb(LPCWSTR name, LPCWSTR verb) {
  return name && verb && name[0] == verb[0] && kv_wcsicmp(name, verb) == 0;
}

bool StartsWithNoCase(LPCWSTR text, LPCWSTR prefix) {
  if (!text || !prefix) return false;
  size_t length = kv_wcslen(prefix);
  return kv_wcsnlen(text, length) == length && kv_wcsnicmp(text, prefix, length) == 0;
}

namespace {

void CopyPart(LPWSTR dst, size_t cchDst, LPCWSTR begin, size_t length) {
  size_t n = length < cchDst - 1 ? length : cchDst - 1;
  for (size_t i = 0; i < n; ++i) dst[i] = begin[i];
  dst[n] = 0;
}

}  // namespace

void SplitFeatureOptionText(LPCWSTR text, LPWSTR feature, LPWSTR option) {
  feature[0] = 0;
  option[0] = 0;
  if (!text) return;
  LPCWSTR point = kv_wcschr(text, u'.');
  if (!point) {
    CopyPart(feature, kKeywordChars, text, kv_wcslen(text));
    return;
  }
  CopyPart(feature, kKeywordChars, text, static_cast<size_t>(point - text));
  CopyPart(option, kKeywordChars, point + 1, kv_wcslen(point + 1));
}

void NthTextPiece(LPCWSTR text, WCHAR separator, size_t n, LPWSTR piece, size_t cchPiece) {
  if (!piece || cchPiece == 0) return;
  piece[0] = 0;
  if (!text) return;
  size_t seen = 0;
  for (LPCWSTR p = text; *p;) {
    while (*p == separator) ++p;
    if (!*p) break;
    LPCWSTR end = p;
    while (*end && *end != separator) ++end;
    if (seen++ == n) {
      CopyPart(piece, cchPiece, p, static_cast<size_t>(end - p));
      return;
    }
    p = end;
  }
}
