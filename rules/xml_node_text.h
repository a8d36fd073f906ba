// Small helpers at the MSXML boundary used by the description loader and its readers:
// owning references and texts, child lookups with their three outcomes, and copies of
// texts into fixed buffers and local-heap strings.
#pragma once
#include <cstddef>

#include "platform/msxml.h"

// Owns one COM reference.
template <class T>
class CXmlRef {
 public:
  CXmlRef() = default;
  explicit CXmlRef(T* p) : m_p(p) {}
  CXmlRef(const CXmlRef&) = delete;
  CXmlRef& operator=(const CXmlRef&) = delete;
  ~CXmlRef() { Reset(); }
  void Reset() {
    if (m_p) m_p->Release();
    m_p = nullptr;
  }
  T** Out() {
    Reset();
    return &m_p;
  }
  // Hands the reference to the caller.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

// Owns one BSTR; a null BSTR reads as the empty text.
class CXmlText {
 public:
  CXmlText() = default;
  CXmlText(const CXmlText&) = delete;
  CXmlText& operator=(const CXmlText&) = delete;
  ~CXmlText() { Reset(); }
  void Reset();
  BSTR* Out() {
    Reset();
    return &m_b;
  }
  LPCWSTR c_str() const { return m_b ? m_b : u""; }
  UINT Length() const;
  bool Empty() const { return Length() == 0; }

 private:
  BSTR m_b = nullptr;
};

// What a lookup below a node found.
enum class XmlFind { Found, Missing, Failed };

// selectSingleNode with the pattern as a BSTR; *out is null unless Found. Failed also when
// the pattern cannot be allocated.
XmlFind SelectXmlChild(IXMLDOMNode* node, LPCWSTR pattern, IXMLDOMNode** out);
// The text of the node selectSingleNode finds for the pattern.
XmlFind SelectXmlChildText(IXMLDOMNode* node, LPCWSTR pattern, CXmlText* text);
// selectNodes with the pattern as a BSTR; FALSE (and no list) on failure.
BOOL SelectXmlList(IXMLDOMNode* node, LPCWSTR pattern, IXMLDOMNodeList** out);
// The node's text (its own and its descendants', trimmed as the document says) or name.
BOOL GetXmlText(IXMLDOMNode* node, CXmlText* text);
BOOL GetXmlName(IXMLDOMNode* node, CXmlText* name);

// Copies at most cchDst - 1 characters and terminates (cchDst >= 1).
void CopyTextCut(LPWSTR dst, size_t cchDst, LPCWSTR src);
// A zero-filled local-heap copy of at most maxChars characters; null when memory runs out.
LPWSTR NewLocalText(LPCWSTR src, size_t maxChars = static_cast<size_t>(-1));
// A zero-filled local-heap array of count pointers (at least one slot); null when memory runs out.
void** NewLocalPointerArray(size_t count);

// The next sibling that is an element (comments between entries are not entries), with a
// reference for the caller; null when there is none.
IXMLDOMNode* NextXmlElement(IXMLDOMNode* node);

// Numbers of the description: decimal text read like _wtoi; read as a decimal fraction
// and truncated toward zero (held to the range of LONG, 0 for no number); read as a
// 32-bit floating-point value (0 for no number).
int XmlInteger(LPCWSTR text);
LONG XmlTruncated(LPCWSTR text);
FLOAT XmlFloat(LPCWSTR text);
