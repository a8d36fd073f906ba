// Element nodes: attributes and the element-only methods.
#include "dom_document.h"
#include "dom_nodes.h"

namespace kv::xml {

namespace {

// Reads, adds, removes and hands out the attributes of one libxml2 element, looks up its
// descendants by name and merges its adjacent text nodes. The attribute methods that take a name
// turn it into UTF-8 and look it up in the element's attribute list; getAttribute and setAttribute
// also serve the separate list of namespace declarations. Removed or replaced nodes go through
// Detach, Discard or LinkAttribute rather than being freed here, because another object may still
// reach them.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
  for (xmlAttrPtr a = element->properties; a; a = a->next)
    if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) return a;
  return nullptr;
}

// "xmlns" and "xmlns:p" name namespace declarations, which libxml2 keeps apart from
// the attributes. Answers the declared prefix ("" for the default namespace).
bool IsDeclarationName(const std::string& name, std::string* prefix) {
  if (name == "xmlns") {
    prefix->clear();
    return true;
  }
  // The size test leaves out a bare "xmlns:"; "xmlns:p" has 7 characters and gives the prefix "p".
  if (name.rfind("xmlns:", 0) == 0 && name.size() > 6) {
    *prefix = name.substr(6);
    return true;
  }
  return false;
}

xmlNsPtr FindDeclaration(xmlNodePtr element, const std::string& prefix) {
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
    // libxml2 stores the default namespace with a null prefix, which is compared as the "" that
    // IsDeclarationName answers.
    const std::string p = ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "";
    if (p == prefix) return ns;
  }
  return nullptr;
}

}  // namespace

HRESULT Element::get_tagName(BSTR* tagName) { return NodeName(tagName); }

HRESULT Element::getAttribute(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  const std::string wanted = ToUtf8(View(name));
  if (xmlAttrPtr a = FindAttribute(node_, wanted))
    return ReturnVariantBstr(ToUtf16(NodeText(reinterpret_cast<xmlNodePtr>(a), false)), value);
  std::string prefix;
  // Declarations are not in the attribute list, so they are looked up separately, and only on this
  // element, not on its ancestors.
  if (IsDeclarationName(wanted, &prefix)) {
    if (xmlNsPtr ns = FindDeclaration(node_, prefix)) return ReturnVariantBstr(ToUtf16(ns->href), value);
  }
  value->vt = VT_NULL;
  return S_FALSE;
}

HRESULT Element::setAttribute(BSTR name, VARIANT value) {
  const std::string qname = ToUtf8(View(name));
  if (qname.empty()) return E_INVALIDARG;
  std::u16string text;
  if (!VariantText(value, &text)) return E_INVALIDARG;
  const std::string utf8 = ToUtf8(text);
  std::string prefix;
  if (IsDeclarationName(qname, &prefix)) {
    if (xmlNsPtr ns = FindDeclaration(node_, prefix))
      return xmlStrEqual(ns->href, X(utf8)) ? S_OK : E_FAIL;  // a declaration cannot be redirected
    return xmlNewNs(node_, X(utf8), prefix.empty() ? nullptr : X(prefix)) ? S_OK : E_FAIL;
  }
  if (xmlAttrPtr a = FindAttribute(node_, qname)) {
    SetRawText(*state_, reinterpret_cast<xmlNodePtr>(a), utf8);
    return S_OK;
  }
  xmlNsPtr ns = nullptr;
  std::string local = qname;
  const size_t colon = qname.find(':');
  // A colon at either end does not split the name. For "p:a", prefix p is searched from this
  // element upwards; if it is declared, local becomes "a", otherwise the attribute is made with
  // the whole "p:a" as its name and no namespace.
  if (colon != std::string::npos && colon > 0 && colon + 1 < qname.size()) {
    ns = xmlSearchNs(state_->doc, node_, X(qname.substr(0, colon)));
    if (ns) local = qname.substr(colon + 1);
  }
  // A new attribute holds one text child; nothing else of the tree is touched.
  return xmlNewNsProp(node_, ns, X(local), X(utf8)) ? S_OK : E_OUTOFMEMORY;
}

HRESULT Element::removeAttribute(BSTR name) {
  xmlAttrPtr a = FindAttribute(node_, ToUtf8(View(name)));
  if (!a) return S_FALSE;
  Discard(*state_, reinterpret_cast<xmlNodePtr>(a));
  return S_OK;
}

HRESULT Element::getAttributeNode(BSTR name, IXMLDOMAttribute** attributeNode) {
  if (!attributeNode) return E_INVALIDARG;
  xmlAttrPtr a = FindAttribute(node_, ToUtf8(View(name)));
  return WrapAs(owner_, state_, reinterpret_cast<xmlNodePtr>(a), IID_IXMLDOMAttribute,
                reinterpret_cast<void**>(attributeNode));
}

HRESULT Element::setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** replaced) {
  if (replaced) *replaced = nullptr;
  NodeCore* core = CoreOf(attribute);
  if (!core || core->node()->type != XML_ATTRIBUTE_NODE) return E_INVALIDARG;
  xmlNodePtr an = core->node();
  if (an->parent == node_) return S_OK;
  if (an->parent) return E_FAIL;  // still the attribute of another element
  if (core->state().get() != state_.get()) {
    StatePtr source = core->state();
    // Ownership moves with the node: it leaves the source's orphans before the adoption and
    // returns to them if that fails, so that two DocStates do not both list it for freeing.
    source->orphans.erase(an);
    if (xmlDOMWrapAdoptNode(nullptr, source->doc, an, state_->doc, nullptr, 0) != 0) {
      source->orphans.insert(an);
      return E_FAIL;
    }
    state_->orphans.insert(an);
    core->Rebind(owner_, state_);
    // The attribute's children may have objects of their own, and these must name the new document
    // too.
    for (xmlNodePtr c = an->children; c; c = c->next)
      if (c->_private) static_cast<NodeCore*>(c->_private)->Rebind(owner_, state_);
  }
  xmlAttrPtr old = LinkAttribute(*state_, node_, reinterpret_cast<xmlAttrPtr>(an));
  if (old && replaced)
    return WrapAs(owner_, state_, reinterpret_cast<xmlNodePtr>(old), IID_IXMLDOMAttribute,
                  reinterpret_cast<void**>(replaced));
  return S_OK;
}

HRESULT Element::removeAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** removed) {
  if (removed) *removed = nullptr;
  NodeCore* core = CoreOf(attribute);
  if (!core || core->node()->type != XML_ATTRIBUTE_NODE || core->node()->parent != node_) return E_INVALIDARG;
  Detach(*state_, core->node());
  if (removed) {
    *removed = attribute;
    attribute->AddRef();
  }
  return S_OK;
}

HRESULT Element::getElementsByTagName(BSTR tagName, IXMLDOMNodeList** resultList) {
  if (!resultList) return E_INVALIDARG;
  std::vector<xmlNodePtr> nodes;
  CollectElementsByName(node_, ToUtf8(View(tagName)), &nodes);
  return NewStaticNodeList(owner_, state_, nodes, resultList);
}

namespace {

void Normalize(DocState& state, xmlNodePtr node) {
  xmlNodePtr c = node->children;
  while (c) {
    xmlNodePtr next = c->next;
    if (c->type == XML_TEXT_NODE) {
      // Joins the run of text nodes after c into c: "a", "", "b" become one "ab". next moves on
      // before the merged node is discarded, since discarding unlinks it. A CDATA section or any
      // other kind of node ends the run.
      while (next && next->type == XML_TEXT_NODE) {
        xmlNodeAddContent(c, next->content);
        xmlNodePtr merged = next;
        next = next->next;
        Discard(state, merged);
      }
      // Tested after the merge, so c goes only if the whole run was empty.
      if (!c->content || !*c->content) Discard(state, c);
    } else if (c->type == XML_ELEMENT_NODE) {
      Normalize(state, c);
    }
    c = next;
  }
}

}  // namespace

HRESULT Element::normalize() {
  Normalize(*state_, node_);
  return S_OK;
}

}  // namespace kv::xml
