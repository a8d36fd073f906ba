// The namespace manager: a stack of contexts of prefix declarations.
#include "namespace_manager.h"

#include <libxml/tree.h>

#include <atomic>
#include <utility>
#include <vector>

#include "dom_internal.h"

namespace kv::xml {

namespace {

constexpr char16_t kXmlNamespace[] = u"http://www.w3.org/XML/1998/namespace";

using Declarations = std::vector<std::pair<std::u16string, std::u16string>>;  // prefix, URI

// A text into a caller's buffer: with no buffer only its length; a buffer too small for
// the text and its terminating zero fails.
HRESULT CopyOut(const std::u16string& text, WCHAR* buffer, int* count) {
  if (!count) return E_POINTER;
  const int length = static_cast<int>(text.size());
  if (!buffer) {
    *count = length;
    return S_OK;
  }
  // The count given includes room for the terminating zero, the count returned does not. For "abc"
  // a count of 4 succeeds and returns 3; a count of 3 fails, also returning 3.
  if (*count < length + 1) {
    *count = length;
    return E_OUTOFMEMORY;
  }
  text.copy(buffer, text.size());
  buffer[length] = u'\0';
  *count = length;
  return S_OK;
}

class NamespaceManager final : public RefCounted<IMXNamespaceManager> {
 public:
  NamespaceManager() { reset(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IMXNamespaceManager) return E_NOINTERFACE;
    *out = static_cast<IMXNamespaceManager*>(this);
    AddRef();
    return S_OK;
  }

  // The setting only decides what declarePrefix does with a prefix that the top context already
  // has.
  HRESULT STDMETHODCALLTYPE putAllowOverride(VARIANT_BOOL fOverride) override {
    allow_override_ = fOverride != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE getAllowOverride(VARIANT_BOOL* fOverride) override {
    if (!fOverride) return E_POINTER;
    *fOverride = allow_override_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Drops all contexts and starts again with one that declares "xml". The override setting is not
  // touched.
  HRESULT STDMETHODCALLTYPE reset() override {
    stack_.clear();
    stack_.push_back({{u"xml", kXmlNamespace}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE pushContext() override {
    stack_.emplace_back();
    return S_OK;
  }
  // Copies the declarations found at the node, so later changes to the tree do not reach the
  // context. With fDeep false only the element itself is read, otherwise its ancestors too.
  HRESULT STDMETHODCALLTYPE pushNodeContext(IXMLDOMNode* contextNode, VARIANT_BOOL fDeep) override {
    NodeCore* core = CoreOf(contextNode);
    if (!core) return E_INVALIDARG;
    xmlNodePtr n = core->node();
    // An attribute carries no declarations, so the walk starts at its element. A detached
    // attribute has no parent, and then an empty context is pushed.
    if (n->type == XML_ATTRIBUTE_NODE) n = n->parent;
    Declarations context;
    // Nearer declarations hide farther ones of the same prefix.
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
      for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
        const std::u16string prefix = ToUtf16(ns->prefix);
        bool hidden = false;
        for (const auto& d : context) hidden = hidden || d.first == prefix;
        if (!hidden) context.emplace_back(prefix, ToUtf16(ns->href));
      }
      if (fDeep == VARIANT_FALSE) break;
    }
    // Pushed even when empty, so that every successful push can be paired with one popContext.
    stack_.push_back(std::move(context));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE popContext() override {
    // The bottom context must stay, because the other methods read the top of the stack without
    // checking for an empty one.
    if (stack_.size() <= 1) return E_FAIL;
    stack_.pop_back();
    return S_OK;
  }
  // Looks for the prefix in the top context only; the same prefix in a lower context is hidden,
  // not changed. S_OK means a new declaration, S_FALSE a replaced URI, and E_FAIL that replacing
  // is not allowed. An empty prefix stands for the default namespace.
  HRESULT STDMETHODCALLTYPE declarePrefix(const WCHAR* prefix, const WCHAR* namespaceURI) override {
    if (!prefix || !namespaceURI) return E_INVALIDARG;
    const std::u16string p(prefix);
    if (p == u"xml" || p == u"xmlns") return E_INVALIDARG;
    for (auto& d : stack_.back()) {
      if (d.first == p) {
        if (!allow_override_) return E_FAIL;
        d.second = namespaceURI;
        return S_FALSE;
      }
    }
    stack_.back().emplace_back(p, namespaceURI);
    return S_OK;
  }
  // Counts within the top context alone, in the order of declaration; lower contexts are not
  // listed.
  HRESULT STDMETHODCALLTYPE getDeclaredPrefix(LONG nIndex, WCHAR* pwchPrefix, int* pcchPrefix) override {
    const Declarations& top = stack_.back();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= top.size()) return E_INVALIDARG;
    return CopyOut(top[nIndex].first, pwchPrefix, pcchPrefix);
  }
  // Picks the prefix numbered nIndex, from 0, among the visible ones bound to the URI, going from
  // the top context down. With a bound to U below, and a bound to V and b bound to U on top, index
  // 0 for U gives b and index 1 fails, as the lower a is hidden.
  HRESULT STDMETHODCALLTYPE getPrefix(const WCHAR* pwszNamespaceURI, LONG nIndex, WCHAR* pwchPrefix,
                                      int* pcchPrefix) override {
    if (!pwszNamespaceURI) return E_INVALIDARG;
    const std::u16string uri(pwszNamespaceURI);
    std::vector<std::u16string> seen;
    LONG found = 0;
    for (auto c = stack_.rbegin(); c != stack_.rend(); ++c) {
      for (const auto& [prefix, href] : *c) {
        bool shadowed = false;
        for (const auto& s : seen) shadowed = shadowed || s == prefix;
        if (shadowed) continue;
        // Recorded before the URI is compared, because a prefix bound to another URI hides lower
        // declarations as well.
        seen.push_back(prefix);
        if (href == uri && found++ == nIndex) return CopyOut(prefix, pwchPrefix, pcchPrefix);
      }
    }
    return E_FAIL;
  }
  // With a node the answer comes from the tree around that node and the stack is ignored; without
  // one the stack is searched. An unknown prefix gives S_FALSE and a count of 0, and the buffer is
  // left alone.
  HRESULT STDMETHODCALLTYPE getURI(const WCHAR* pwchPrefix, IXMLDOMNode* pContextNode, WCHAR* pwchUri,
                                   int* pcchUri) override {
    if (!pcchUri) return E_POINTER;
    const std::u16string prefix = pwchPrefix ? std::u16string(pwchPrefix) : std::u16string();
    if (pContextNode) {
      NodeCore* core = CoreOf(pContextNode);
      if (!core) return E_INVALIDARG;
      xmlNodePtr n = core->node();
      if (n->type == XML_ATTRIBUTE_NODE) n = n->parent;
      const std::string p = ToUtf8(prefix);
      // xmlSearchNs expects null, not an empty string, when asked for the default namespace.
      xmlNsPtr ns = n ? xmlSearchNs(n->doc, n, p.empty() ? nullptr : reinterpret_cast<const xmlChar*>(p.c_str()))
                      : nullptr;
      if (!ns || !ns->href) {
        *pcchUri = 0;
        return S_FALSE;
      }
      return CopyOut(ToUtf16(ns->href), pwchUri, pcchUri);
    }
    // Searching from the top makes the innermost declaration win.
    for (auto c = stack_.rbegin(); c != stack_.rend(); ++c)
      for (const auto& [p, href] : *c)
        if (p == prefix) return CopyOut(href, pwchUri, pcchUri);
    *pcchUri = 0;
    return S_FALSE;
  }

 private:
  bool allow_override_ = true;
  // Never empty: the constructor fills it through reset, and popContext refuses to remove the last
  // context.
  std::vector<Declarations> stack_;
};

}  // namespace

HRESULT CreateNamespaceManager(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* manager = new NamespaceManager();
  const HRESULT hr = manager->QueryInterface(riid, out);
  // Drops the creator's reference. After a successful QueryInterface the caller's reference keeps
  // the object; after a failed one the object goes.
  manager->Release();
  return hr;
}

}  // namespace kv::xml
