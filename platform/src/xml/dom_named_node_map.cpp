// The attributes of an element as a named node map, read from the tree at each call.
#include "dom_internal.h"

namespace kv::xml {

namespace {

// Presents an element's attributes as a COM collection without keeping a copy: each lookup walks
// the libxml2 attribute list as it stands at that moment. Lookups by name, qualified name or index
// yield an xmlAttrPtr or null, and Return or Remove turns that into the caller's object and
// HRESULT. Adding goes through the element's own setAttributeNode, so the rules on ownership and
// duplicate names stay in one place.
xmlNodePtr AsNode(xmlAttrPtr a) { return reinterpret_cast<xmlNodePtr>(a); }

// Namespace declarations sit in another libxml2 list and so are neither found nor counted here.
class AttributeMap final : public ComObject<IXMLDOMNamedNodeMap> {
 public:
  // The reference keeps the element's object alive, and with it the node and DocState that the
  // methods read through element_.
  explicit AttributeMap(NodeCore* element) : element_(element) { element_->AsNode()->AddRef(); }
  ~AttributeMap() override { element_->AsNode()->Release(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IXMLDOMNamedNodeMap) return E_NOINTERFACE;
    *out = static_cast<IXMLDOMNamedNodeMap*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    return Return(FindByName(name), item);
  }
  HRESULT STDMETHODCALLTYPE setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** item) override {
    if (item) *item = nullptr;
    IXMLDOMElement* element = nullptr;
    if (FAILED(element_->AsNode()->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))))
      return E_FAIL;
    IXMLDOMAttribute* attr = nullptr;
    HRESULT hr = newItem ? newItem->QueryInterface(IID_IXMLDOMAttribute, reinterpret_cast<void**>(&attr))
                         : E_INVALIDARG;
    if (SUCCEEDED(hr)) {
      IXMLDOMAttribute* replaced = nullptr;
      hr = element->setAttributeNode(attr, &replaced);
      // The replaced attribute is not handed out: item receives newItem, so this reference is
      // dropped here.
      if (replaced) replaced->Release();
      attr->Release();
    } else {
      hr = E_INVALIDARG;
    }
    element->Release();
    if (SUCCEEDED(hr) && item) {
      *item = newItem;
      newItem->AddRef();
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE removeNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (item) *item = nullptr;
    return Remove(FindByName(name), item);
  }
  HRESULT STDMETHODCALLTYPE get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // A negative index or one past the end gives null, which Return answers with S_FALSE.
    return Return(At(index), item);
  }
  HRESULT STDMETHODCALLTYPE get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    LONG n = 0;
    for (xmlAttrPtr a = element_->node()->properties; a; a = a->next) ++n;
    *length = n;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE getQualifiedItem(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    return Return(FindQualified(baseName, namespaceURI), item);
  }
  HRESULT STDMETHODCALLTYPE removeQualifiedItem(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** item) override {
    if (item) *item = nullptr;
    return Remove(FindQualified(baseName, namespaceURI), item);
  }
  HRESULT STDMETHODCALLTYPE nextNode(IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // The cursor is a position counted afresh on each call. At the end it stays put, so an
    // attribute appended later is still found by the next call.
    xmlAttrPtr a = At(cursor_);
    if (!a) return S_FALSE;
    ++cursor_;
    return Return(a, item);
  }
  HRESULT STDMETHODCALLTYPE reset() override {
    cursor_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__newEnum(IUnknown** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
  }

 private:
  HRESULT Return(xmlAttrPtr a, IXMLDOMNode** item) {
    return WrapAs(element_->owner(), element_->state(), AsNode(a), IID_IXMLDOMNode, reinterpret_cast<void**>(item));
  }
  HRESULT Remove(xmlAttrPtr a, IXMLDOMNode** item) {
    if (!a) return S_FALSE;
    if (item) {
      const HRESULT hr = Return(a, item);  // wrapped first: the removed node stays reachable
      if (FAILED(hr)) return hr;
      Detach(*element_->state(), AsNode(a));
    } else {
      // The caller did not ask for the node, so it can be freed unless some object still reaches
      // it.
      Discard(*element_->state(), AsNode(a));
    }
    return S_OK;
  }
  xmlAttrPtr At(LONG index) const {
    if (index < 0) return nullptr;
    xmlAttrPtr a = element_->node()->properties;
    // With two attributes, index 2 steps twice, a becomes null and the loop ends there.
    for (LONG i = 0; a && i < index; ++i) a = a->next;
    return a;
  }
  xmlAttrPtr FindByName(BSTR name) const {
    const std::string wanted = ToUtf8(View(name));
    for (xmlAttrPtr a = element_->node()->properties; a; a = a->next)
      if (QualifiedName(AsNode(a)) == wanted) return a;
    return nullptr;
  }
  xmlAttrPtr FindQualified(BSTR baseName, BSTR namespaceURI) const {
    const std::string local = ToUtf8(View(baseName));
    const std::string uri = ToUtf8(View(namespaceURI));
    for (xmlAttrPtr a = element_->node()->properties; a; a = a->next) {
      // An attribute without a namespace counts as "" and so matches an empty namespace URI. The
      // prefix plays no part in the match.
      const std::string href = a->ns && a->ns->href ? reinterpret_cast<const char*>(a->ns->href) : "";
      if (local == reinterpret_cast<const char*>(a->name) && href == uri) return a;
    }
    return nullptr;
  }

  NodeCore* element_;
  LONG cursor_ = 0;
};

}  // namespace

// The node must be an element, since the map reads its properties field; NodeCore::Attributes
// checks this first. The map starts with a count of one, which belongs to the caller.
HRESULT NewAttributeMap(NodeCore* element, IXMLDOMNamedNodeMap** out) {
  if (!out) return E_INVALIDARG;
  *out = new AttributeMap(element);
  return S_OK;
}

}  // namespace kv::xml
