#include "rules/xml_node_text.h"

#include "platform/heap.h"
#include "platform/oleauto.h"
#include "platform/wstr.h"

void CXmlText::Reset() {
  if (m_b) SysFreeString(m_b);
  m_b = nullptr;
}

UINT CXmlText::Length() const { return m_b ? SysStringLen(m_b) : 0; }

namespace {

// A pattern crosses the boundary as a BSTR and is freed right after the call.
class CPattern {
 public:
  explicit CPattern(LPCWSTR text) : m_b(SysAllocString(text)) {}
  CPattern(const CPattern&) = delete;
  CPattern& operator=(const CPattern&) = delete;
  ~CPattern() { SysFreeString(m_b); }
  BSTR get() const { return m_b; }

 private:
  BSTR m_b;
};

}  // namespace

XmlFind SelectXmlChild(IXMLDOMNode* node, LPCWSTR pattern, IXMLDOMNode** out) {
  *out = nullptr;
  if (!node) return XmlFind::Failed;
  CPattern query(pattern);
  if (!query.get()) return XmlFind::Failed;
  IXMLDOMNode* found = nullptr;
  HRESULT hr = node->selectSingleNode(query.get(), &found);
  if (hr == S_OK && found) {
    *out = found;
    return XmlFind::Found;
  }
  if (found) found->Release();
  return hr == S_FALSE ? XmlFind::Missing : XmlFind::Failed;
}

XmlFind SelectXmlChildText(IXMLDOMNode* node, LPCWSTR pattern, CXmlText* text) {
  text->Reset();
  CXmlRef<IXMLDOMNode> child;
  XmlFind found = SelectXmlChild(node, pattern, child.Out());
  if (found != XmlFind::Found) return found;
  return GetXmlText(child.get(), text) ? XmlFind::Found : XmlFind::Failed;
}

BOOL SelectXmlList(IXMLDOMNode* node, LPCWSTR pattern, IXMLDOMNodeList** out) {
  *out = nullptr;
  if (!node) return FALSE;
  CPattern query(pattern);
  if (!query.get()) return FALSE;
  IXMLDOMNodeList* list = nullptr;
  if (node->selectNodes(query.get(), &list) != S_OK || !list) {
    if (list) list->Release();
    return FALSE;
  }
  *out = list;
  return TRUE;
}

BOOL GetXmlText(IXMLDOMNode* node, CXmlText* text) {
  text->Reset();
  return node && node->get_text(text->Out()) == S_OK;
}

BOOL GetXmlName(IXMLDOMNode* node, CXmlText* name) {
  name->Reset();
  return node && node->get_nodeName(name->Out()) == S_OK;
}

void CopyTextCut(LPWSTR dst, size_t cchDst, LPCWSTR src) {
  if (!dst || cchDst == 0) return;
  size_t i = 0;
  if (src)
    for (; i + 1 < cchDst && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
}

LPWSTR NewLocalText(LPCWSTR src, size_t maxChars) {
  size_t length = src ? kv_wcsnlen(src, maxChars) : 0;
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (length + 1) * sizeof(WCHAR)));
  if (!copy) return nullptr;
  for (size_t i = 0; i < length; ++i) copy[i] = src[i];
  return copy;
}

void** NewLocalPointerArray(size_t count) {
  return static_cast<void**>(LocalAlloc(LPTR, (count ? count : 1) * sizeof(void*)));
}

IXMLDOMNode* NextXmlElement(IXMLDOMNode* node) {
  IXMLDOMNode* next = nullptr;
  if (!node || node->get_nextSibling(&next) != S_OK) return nullptr;
  while (next) {
    DOMNodeType type = NODE_INVALID;
    if (next->get_nodeType(&type) == S_OK && type == NODE_ELEMENT) return next;
    IXMLDOMNode* after = nullptr;
    if (next->get_nextSibling(&after) != S_OK) after = nullptr;
    next->Release();
    next = after;
  }
  return nullptr;
}

int XmlInteger(LPCWSTR text) { return text ? kv_wtoi(text) : 0; }

LONG XmlTruncated(LPCWSTR text) {
  if (!text) return 0;
  double value = kv_wcstod(text, nullptr);
  if (!(value == value)) return 0;  // not a number
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return static_cast<LONG>(-2147483647 - 1);
  return static_cast<LONG>(value);
}

FLOAT XmlFloat(LPCWSTR text) { return text ? kv_wcstof(text, nullptr) : 0.0f; }
