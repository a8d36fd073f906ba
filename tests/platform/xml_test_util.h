// Helpers for the XML DOM tests: owning pointers for COM objects and BSTRs.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/host/xml.h"
#include "platform/msxml.h"

namespace kv::test {

// Wraps COM interface pointers, BSTRs and string VARIANTs in owners that free them at the end of
// their scope, and builds on them helpers that create a DOM document, parse text into it and read
// a node back as a std::u16string. COM calls fill the owners through Out, which first lets go of
// what was held. Failed calls are reported with EXPECT, so the test goes on after one.
template <class T>
class Com {
 public:
  Com() = default;
  // Takes over the caller's reference without AddRef, while a copy adds one of its own.
  explicit Com(T* p) : p_(p) {}
  Com(const Com& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  Com& operator=(const Com& o) {
    if (this != &o) {
      Reset();
      p_ = o.p_;
      if (p_) p_->AddRef();
    }
    return *this;
  }
  ~Com() { Reset(); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  template <class U>
  Com<U> As(REFIID iid) const {
    Com<U> u;
    // QueryInterface gives u its own reference; on failure it stores null, so the result tests
    // false.
    if (p_) p_->QueryInterface(iid, u.OutVoid());
    return u;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view s) : b_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR* Out() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  BSTR get() const { return b_; }
  operator BSTR() const { return b_; }
  // Uses the stored length, so embedded null characters survive; a null BSTR reads as an empty
  // string.
  std::u16string str() const { return b_ ? std::u16string(b_, SysStringLen(b_)) : std::u16string(); }

 private:
  BSTR b_ = nullptr;
};

inline std::string Narrow(const std::u16string& s) {
  std::string out;
  // A character outside the BMP is two units and becomes two question marks.
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

inline std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// A VARIANT holding a string; cleared on destruction.
class VarStr {
 public:
  explicit VarStr(std::u16string_view s) {
    VariantInit(&v_);
    v_.vt = VT_BSTR;
    v_.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  }
  VarStr(const VarStr&) = delete;
  VarStr& operator=(const VarStr&) = delete;
  ~VarStr() { VariantClear(&v_); }
  // Copies the struct but not the string: the BSTR still belongs to this object, so the copy must
  // neither be cleared nor outlive it.
  operator VARIANT() const { return v_; }

 private:
  VARIANT v_;
};

inline Com<IXMLDOMDocument2> NewDocument(REFCLSID clsid = CLSID_DOMDocument) {
  Com<IXMLDOMDocument2> doc;
  EXPECT_EQ(kv::host::CreateXmlObject(clsid, nullptr, IID_IXMLDOMDocument2, doc.OutVoid()), S_OK);
  return doc;
}

inline Com<IXMLDOMDocument2> Parse(std::u16string_view xml, REFCLSID clsid = CLSID_DOMDocument) {
  Com<IXMLDOMDocument2> doc = NewDocument(clsid);
  VARIANT_BOOL ok = VARIANT_FALSE;
  Bstr text(xml);
  EXPECT_EQ(doc->loadXML(text, &ok), S_OK) << Narrow(std::u16string(xml));
  EXPECT_EQ(ok, VARIANT_TRUE);
  return doc;
}

inline std::u16string NameOf(IXMLDOMNode* node) {
  Bstr name;
  EXPECT_EQ(node->get_nodeName(name.Out()), S_OK);
  return name.str();
}

inline std::u16string TextOf(IXMLDOMNode* node) {
  Bstr text;
  EXPECT_EQ(node->get_text(text.Out()), S_OK);
  return text.str();
}

inline std::u16string XmlOf(IXMLDOMNode* node) {
  Bstr text;
  EXPECT_EQ(node->get_xml(text.Out()), S_OK);
  return text.str();
}

}  // namespace kv::test
