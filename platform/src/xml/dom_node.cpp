// What every node object does: navigation, text, serialisation, tree changes, selection.
#include <libxml/parser.h>

#include "dom_document.h"
#include "dom_nodes.h"

namespace kv::xml {

// Implements the behaviour that node objects over a libxml2 tree have in common. Wrap finds or
// makes the object of a node and records it in the node's _private field, and CoreOf goes the
// other way, from an interface pointer to the NodeCore. Navigation and selection work out a
// libxml2 node and have it wrapped for the caller. Insertions are checked first; then
// TakeIntoDocument takes each node out of its old place, adopting it from another document if need
// be, and LinkChild puts it in the new one. An object holds a reference to its owner, if it has
// one, and shares the DocState.
NodeCore::NodeCore(Document* owner, StatePtr state, xmlNodePtr node)
    : node_(node), state_(std::move(state)), owner_(owner) {
  if (owner_) owner_->AddRef();
}

NodeCore::~NodeCore() {
  // The node can outlive its object, so the back pointer is cleared and Wrap can make a new object
  // later. state_ is released only after this body, so the tree is still there for this access.
  if (node_ && node_->_private == this) node_->_private = nullptr;
  if (owner_) owner_->Release();
}

void NodeCore::Rebind(Document* owner, StatePtr state) {
  // The new owner is referenced before the old one is released, so passing the same document
  // cannot drop its last reference in between.
  if (owner) owner->AddRef();
  Document* old = owner_;
  owner_ = owner;
  state_ = std::move(state);
  if (old) old->Release();
}

IXMLDOMNode* Wrap(Document* owner, const StatePtr& state, xmlNodePtr node) {
  if (!node) return nullptr;
  if (node->type == XML_DOCUMENT_NODE) {
    if (!owner || owner->state().get() != state.get()) return nullptr;
    owner->AddRef();
    return owner;
  }
  // Reusing the object gives a node one identity: asking twice for the same child yields the same
  // pointer while the object lives.
  if (node->_private) {
    IXMLDOMNode* existing = static_cast<NodeCore*>(node->_private)->AsNode();
    existing->AddRef();
    return existing;
  }
  NodeCore* core = nullptr;
  switch (node->type) {
    case XML_ELEMENT_NODE: core = new Element(owner, state, node); break;
    case XML_ATTRIBUTE_NODE: core = new Attribute(owner, state, node); break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: core = new TextNode(owner, state, node); break;
    case XML_COMMENT_NODE: core = new Comment(owner, state, node); break;
    case XML_PI_NODE: core = new ProcessingInstruction(owner, state, node); break;
    case XML_DOCUMENT_FRAG_NODE: core = new DocumentFragment(owner, state, node); break;
    case XML_ENTITY_REF_NODE: core = new EntityReference(owner, state, node); break;
    case XML_DTD_NODE: core = new DocumentType(owner, state, node); break;
    default: return nullptr;  // declarations inside a DTD are not shown
  }
  // No AddRef here: the new object's count starts at one, and that reference is the caller's.
  node->_private = core;
  return core->AsNode();
}

HRESULT WrapAs(Document* owner, const StatePtr& state, xmlNodePtr node, REFIID riid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  IXMLDOMNode* n = Wrap(owner, state, node);
  if (!n) return S_FALSE;
  // QueryInterface takes a reference of its own, so the one from Wrap is given back either way. If
  // riid is not supported, that release frees an object made just for this call.
  const HRESULT hr = n->QueryInterface(riid, out);
  n->Release();
  return hr;
}

NodeCore* CoreOf(IUnknown* unk) {
  if (!unk) return nullptr;
  void* p = nullptr;
  if (FAILED(unk->QueryInterface(IID_KvDomNodeCore, &p)) || !p) return nullptr;
  NodeCore* core = static_cast<NodeCore*>(p);
  // The reference taken by QueryInterface is given back at once, so the result is borrowed and
  // good only while the caller holds unk.
  core->AsNode()->Release();
  return core;
}

namespace {

HRESULT ReturnNode(NodeCore& self, xmlNodePtr node, IXMLDOMNode** out) {
  return WrapAs(self.owner(), self.state(), node, IID_IXMLDOMNode, reinterpret_cast<void**>(out));
}

bool IsCharacterData(xmlElementType t) {
  return t == XML_TEXT_NODE || t == XML_CDATA_SECTION_NODE || t == XML_COMMENT_NODE || t == XML_PI_NODE;
}

// Whether a node of type `child` may stand under a node of type `parent`.
bool MayContain(xmlElementType parent, xmlElementType child) {
  switch (parent) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
      return child == XML_ELEMENT_NODE || child == XML_TEXT_NODE || child == XML_CDATA_SECTION_NODE ||
             child == XML_COMMENT_NODE || child == XML_PI_NODE || child == XML_ENTITY_REF_NODE;
    case XML_DOCUMENT_NODE:
      return child == XML_ELEMENT_NODE || child == XML_COMMENT_NODE || child == XML_PI_NODE;
    case XML_ATTRIBUTE_NODE:
      return child == XML_TEXT_NODE || child == XML_ENTITY_REF_NODE;
    default:
      return false;
  }
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
  // Walks from node up to the root; a hit means that linking candidate under node would close a
  // cycle.
  for (xmlNodePtr p = node; p; p = p->parent)
    if (p == candidate) return true;
  return false;
}

void ClearPrivate(xmlNodePtr node) {
  // The pointer must be null on a copy, or Wrap would take another node's object for the copy's
  // own.
  node->_private = nullptr;
  // The children of an entity reference lead to the entity declared in the DTD, which is not part
  // of this subtree.
  if (node->type == XML_ENTITY_REF_NODE) return;
  if (node->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = node->properties; a; a = a->next) ClearPrivate(reinterpret_cast<xmlNodePtr>(a));
  for (xmlNodePtr c = node->children; c; c = c->next) ClearPrivate(c);
}

void RebindObjects(xmlNodePtr node, Document* owner, const StatePtr& state) {
  // Objects below the adopted node still hold the old owner and DocState. Each one must move over,
  // or it would later record its changes in the wrong document's orphans.
  if (node->_private) static_cast<NodeCore*>(node->_private)->Rebind(owner, state);
  if (node->type == XML_ENTITY_REF_NODE) return;
  if (node->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = node->properties; a; a = a->next) RebindObjects(reinterpret_cast<xmlNodePtr>(a), owner, state);
  for (xmlNodePtr c = node->children; c; c = c->next) RebindObjects(c, owner, state);
}

}  // namespace

// Takes `child` (a node object of any document) out of wherever it is and makes it a
// detached orphan of this node's document.
static HRESULT TakeIntoDocument(NodeCore& self, NodeCore& child) {
  xmlNodePtr n = child.node();
  if (child.state().get() == self.state().get()) {
    Detach(*self.state(), n);
    return S_OK;
  }
  // Keep the source tree alive until the node is ours.
  StatePtr source = child.state();
  Detach(*source, n);
  // Detach has put the node among the source's orphans. It is taken out before the adoption, so
  // that the source does not free a node which now belongs to the other document; on failure it
  // goes back.
  source->orphans.erase(n);
  if (xmlDOMWrapAdoptNode(nullptr, source->doc, n, self.state()->doc, nullptr, 0) != 0) {
    source->orphans.insert(n);
    return E_FAIL;
  }
  self.state()->orphans.insert(n);
  RebindObjects(n, self.owner(), self.state());
  return S_OK;
}

HRESULT NodeCore::NodeName(BSTR* name) {
  if (!name) return E_INVALIDARG;
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return ReturnBstrUtf8(QualifiedName(node_), name);
    case XML_TEXT_NODE: return ReturnBstr(u"#text", name);
    case XML_CDATA_SECTION_NODE: return ReturnBstr(u"#cdata-section", name);
    case XML_COMMENT_NODE: return ReturnBstr(u"#comment", name);
    case XML_DOCUMENT_NODE: return ReturnBstr(u"#document", name);
    case XML_DOCUMENT_FRAG_NODE: return ReturnBstr(u"#document-fragment", name);
    default:
      return ReturnBstrUtf8(node_->name ? reinterpret_cast<const char*>(node_->name) : "", name);
  }
}

HRESULT NodeCore::NodeValue(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (IsCharacterData(node_->type) || node_->type == XML_ATTRIBUTE_NODE)
    return ReturnVariantBstr(ToUtf16(NodeText(node_, false)), value);
  VariantInit(value);
  value->vt = VT_NULL;
  return S_FALSE;
}

HRESULT NodeCore::PutNodeValue(VARIANT value) {
  if (!IsCharacterData(node_->type) && node_->type != XML_ATTRIBUTE_NODE) return E_FAIL;
  std::u16string text;
  if (!VariantText(value, &text)) return E_INVALIDARG;
  SetRawText(*state_, node_, ToUtf8(text));
  return S_OK;
}

HRESULT NodeCore::NodeType(DOMNodeType* type) {
  if (!type) return E_INVALIDARG;
  switch (node_->type) {
    case XML_ELEMENT_NODE: *type = NODE_ELEMENT; break;
    case XML_ATTRIBUTE_NODE: *type = NODE_ATTRIBUTE; break;
    case XML_TEXT_NODE: *type = NODE_TEXT; break;
    case XML_CDATA_SECTION_NODE: *type = NODE_CDATA_SECTION; break;
    case XML_ENTITY_REF_NODE: *type = NODE_ENTITY_REFERENCE; break;
    case XML_ENTITY_DECL: *type = NODE_ENTITY; break;
    case XML_PI_NODE: *type = NODE_PROCESSING_INSTRUCTION; break;
    case XML_COMMENT_NODE: *type = NODE_COMMENT; break;
    case XML_DOCUMENT_NODE: *type = NODE_DOCUMENT; break;
    case XML_DTD_NODE: *type = NODE_DOCUMENT_TYPE; break;
    case XML_DOCUMENT_FRAG_NODE: *type = NODE_DOCUMENT_FRAGMENT; break;
    case XML_NOTATION_NODE: *type = NODE_NOTATION; break;
    default: *type = NODE_INVALID; break;
  }
  return S_OK;
}

HRESULT NodeCore::ParentNode(IXMLDOMNode** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  // libxml2 does set the parent of an attribute to its element, but in the DOM an attribute has no
  // parent.
  if (node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_DOCUMENT_NODE) return S_FALSE;
  return ReturnNode(*this, node_->parent, parent);
}

HRESULT NodeCore::ChildNodes(IXMLDOMNodeList** list) {
  if (!list) return E_INVALIDARG;
  return NewChildNodeList(this, list);
}

HRESULT NodeCore::FirstChild(IXMLDOMNode** child) {
  if (!child) return E_INVALIDARG;
  return ReturnNode(*this, FirstChildOf(node_), child);
}

HRESULT NodeCore::LastChild(IXMLDOMNode** child) {
  if (!child) return E_INVALIDARG;
  return ReturnNode(*this, LastChildOf(node_), child);
}

HRESULT NodeCore::PreviousSibling(IXMLDOMNode** sibling) {
  if (!sibling) return E_INVALIDARG;
  *sibling = nullptr;
  // libxml2 chains attributes through prev and next too; they are not siblings in the DOM.
  if (node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_DOCUMENT_NODE) return S_FALSE;
  return ReturnNode(*this, node_->prev, sibling);
}

HRESULT NodeCore::NextSibling(IXMLDOMNode** sibling) {
  if (!sibling) return E_INVALIDARG;
  *sibling = nullptr;
  if (node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_DOCUMENT_NODE) return S_FALSE;
  return ReturnNode(*this, node_->next, sibling);
}

HRESULT NodeCore::Attributes(IXMLDOMNamedNodeMap** map) {
  if (!map) return E_INVALIDARG;
  *map = nullptr;
  if (node_->type != XML_ELEMENT_NODE) return S_FALSE;
  return NewAttributeMap(this, map);
}

HRESULT NodeCore::InsertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  xmlNodePtr ref = nullptr;
  if (refChild.vt == VT_UNKNOWN || refChild.vt == VT_DISPATCH) {
    IUnknown* unk = refChild.vt == VT_UNKNOWN ? refChild.punkVal : refChild.pdispVal;
    if (unk) {
      NodeCore* refCore = CoreOf(unk);
      // The attribute test is needed because an attribute's parent is also this node, though it is
      // not in the child list.
      if (!refCore || refCore->node()->parent != node_ || refCore->node()->type == XML_ATTRIBUTE_NODE)
        return E_INVALIDARG;
      ref = refCore->node();
    }
  } else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL) {
    return E_INVALIDARG;
  }
  const HRESULT hr = InsertAt(newChild, ref);
  if (SUCCEEDED(hr) && out) {
    *out = newChild;
    newChild->AddRef();
  }
  return hr;
}

// Works in two passes: first the nodes to be moved are checked, then they are moved one by one. An
// insertion refused by the checks leaves the tree unchanged.
HRESULT NodeCore::InsertAt(IXMLDOMNode* newChild, xmlNodePtr ref) {
  NodeCore* child = CoreOf(newChild);
  if (!child) return E_INVALIDARG;
  xmlNodePtr n = child->node();
  // The nodes that will become children: a fragment gives its own children.
  std::vector<NodeCore*> moving;
  std::vector<IXMLDOMNode*> held;
  if (n->type == XML_DOCUMENT_FRAG_NODE) {
    // Each child gets an object held for the duration, because TakeIntoDocument works on NodeCore
    // objects and a detached node must stay reachable. The list is gathered before the move, which
    // changes the next pointers walked here.
    for (xmlNodePtr c = n->children; c; c = c->next) {
      IXMLDOMNode* w = Wrap(child->owner(), child->state(), c);
      if (!w) return E_FAIL;
      held.push_back(w);
      moving.push_back(CoreOf(w));
    }
  } else {
    moving.push_back(child);
  }
  auto release = [&held] {
    for (IXMLDOMNode* w : held) w->Release();
  };
  int elements = 0;
  xmlNodePtr element = nullptr;
  for (NodeCore* m : moving) {
    xmlNodePtr mn = m->node();
    if (!MayContain(node_->type, mn->type) || IsAncestorOrSelf(mn, node_)) {
      release();
      return E_FAIL;
    }
    if (mn->type == XML_ELEMENT_NODE) {
      ++elements;
      element = mn;
    }
  }
  if (node_->type == XML_DOCUMENT_NODE && elements > 0) {
    // One document element only.
    xmlNodePtr root = xmlDocGetRootElement(state_->doc);
    // With root a in place, inserting b is refused, while moving a itself is allowed. A fragment
    // with two elements is refused even for an empty document.
    if (elements > 1 || (root && root != element)) {
      release();
      return E_FAIL;
    }
  }
  for (NodeCore* m : moving) {
    xmlNodePtr mn = m->node();
    if (mn == ref) {
      ref = mn->next;  // inserting a node before itself leaves it in place
      continue;
    }
    const HRESULT hr = TakeIntoDocument(*this, *m);
    if (FAILED(hr)) {
      release();
      return hr;
    }
    // Each node goes in before the same ref, so a fragment holding x and y placed before r gives
    // x, y, r. A null ref appends.
    LinkChild(*state_, node_, mn, ref);
  }
  release();
  return S_OK;
}

HRESULT NodeCore::ReplaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  NodeCore* oldCore = CoreOf(oldChild);
  NodeCore* newCore = CoreOf(newChild);
  if (!oldCore || !newCore || oldCore->node()->parent != node_ || oldCore->node()->type == XML_ATTRIBUTE_NODE)
    return E_INVALIDARG;
  // Without this case the node would be left in place by InsertAt and then detached as the old
  // child.
  if (oldCore == newCore) {
    if (out) {
      *out = oldChild;
      oldChild->AddRef();
    }
    return S_OK;
  }
  // The document element may be replaced by another element: it leaves first.
  xmlNodePtr old = oldCore->node();
  // Read while old is still linked: detaching it loses its place, which is needed both for the
  // insertion and for putting it back after a failure.
  xmlNodePtr next = old->next;
  const bool swapping_root = node_->type == XML_DOCUMENT_NODE && old->type == XML_ELEMENT_NODE;
  if (swapping_root) Detach(*state_, old);
  const HRESULT hr = InsertAt(newChild, swapping_root ? next : old);
  if (FAILED(hr)) {
    if (swapping_root) LinkChild(*state_, node_, old, next);
    return hr;
  }
  // In the other cases old served as the reference node, so it may leave only after the insertion.
  if (!swapping_root) Detach(*state_, old);
  if (out) {
    *out = oldChild;
    oldChild->AddRef();
  }
  return S_OK;
}

HRESULT NodeCore::RemoveChild(IXMLDOMNode* child, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  NodeCore* core = CoreOf(child);
  if (!core || core->node()->parent != node_ || core->node()->type == XML_ATTRIBUTE_NODE) return E_INVALIDARG;
  Detach(*state_, core->node());
  if (out) {
    *out = child;
    child->AddRef();
  }
  return S_OK;
}

HRESULT NodeCore::AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** out) {
  VARIANT none;
  VariantInit(&none);
  return InsertBefore(newChild, none, out);
}

HRESULT NodeCore::HasChildNodes(VARIANT_BOOL* has) {
  if (!has) return E_INVALIDARG;
  const bool any = FirstChildOf(node_) != nullptr;
  *has = any ? VARIANT_TRUE : VARIANT_FALSE;
  return any ? S_OK : S_FALSE;
}

HRESULT NodeCore::OwnerDocument(IXMLDOMDocument** doc) {
  if (!doc) return E_INVALIDARG;
  *doc = nullptr;
  if (node_->type == XML_DOCUMENT_NODE || !owner_) return S_FALSE;
  return owner_->QueryInterface(IID_IXMLDOMDocument, reinterpret_cast<void**>(doc));
}

HRESULT NodeCore::CloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) {
  if (!clone) return E_INVALIDARG;
  *clone = nullptr;
  if (node_->type == XML_DOCUMENT_NODE) return owner_->Clone(deep != VARIANT_FALSE, clone);
  xmlNodePtr copy = nullptr;
  if (node_->type == XML_ATTRIBUTE_NODE) {
    xmlAttrPtr a = xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(node_));
    // Copied without a target element, the attribute has no namespace; a loose one with the same
    // URI and prefix serves until it gets an element.
    if (a && node_->ns) a->ns = LooseNamespace(*state_, node_->ns->href, node_->ns->prefix);
    copy = reinterpret_cast<xmlNodePtr>(a);
  } else if (node_->type == XML_DTD_NODE) {
    return E_FAIL;
  } else {
    // For xmlDocCopyNode, 1 copies the whole subtree and 2 only the node with its attributes and
    // namespaces, so a shallow clone of an element keeps its attributes.
    copy = xmlDocCopyNode(node_, state_->doc, deep != VARIANT_FALSE ? 1 : 2);
  }
  if (!copy) return E_OUTOFMEMORY;
  ClearPrivate(copy);
  // The copy is in no tree, so the DocState must own it. This comes before wrapping, so the copy
  // has an owner even if no object is made for it.
  state_->orphans.insert(copy);
  return ReturnNode(*this, copy, clone);
}

HRESULT NodeCore::NodeTypeString(BSTR* text) {
  if (!text) return E_INVALIDARG;
  const char16_t* s = u"";
  switch (node_->type) {
    case XML_ELEMENT_NODE: s = u"element"; break;
    case XML_ATTRIBUTE_NODE: s = u"attribute"; break;
    case XML_TEXT_NODE: s = u"text"; break;
    case XML_CDATA_SECTION_NODE: s = u"cdatasection"; break;
    case XML_ENTITY_REF_NODE: s = u"entityreference"; break;
    case XML_ENTITY_DECL: s = u"entity"; break;
    case XML_PI_NODE: s = u"processinginstruction"; break;
    case XML_COMMENT_NODE: s = u"comment"; break;
    case XML_DOCUMENT_NODE: s = u"document"; break;
    case XML_DTD_NODE: s = u"documenttype"; break;
    case XML_DOCUMENT_FRAG_NODE: s = u"documentfragment"; break;
    case XML_NOTATION_NODE: s = u"notation"; break;
    default: break;
  }
  return ReturnBstr(s, text);
}

HRESULT NodeCore::Text(BSTR* text) {
  if (!text) return E_INVALIDARG;
  // White space is trimmed only when preserveWhiteSpace is off; with no owner the text is left as
  // it is.
  const bool trim = owner_ && !owner_->PreserveWhiteSpace();
  return ReturnBstrUtf8(NodeText(node_, trim), text);
}

HRESULT NodeCore::PutText(BSTR text) {
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // An element loses all its children here, elements included, in favour of one text node.
      // Unlike PutNodeValue, this accepts elements and fragments; a document, document type or
      // entity reference is refused.
      SetRawText(*state_, node_, ToUtf8(View(text)));
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT NodeCore::Xml(BSTR* text) {
  if (!text) return E_INVALIDARG;
  return ReturnBstrUtf8(SerializeNode(node_, node_->type == XML_DOCUMENT_NODE && state_->declaration), text);
}

HRESULT NodeCore::SelectNodes(BSTR query, IXMLDOMNodeList** list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  std::vector<xmlNodePtr> nodes;
  const HRESULT hr = SelectNodesFrom(*this, query, &nodes);
  if (FAILED(hr)) return hr;
  return NewStaticNodeList(owner_, state_, nodes, list);
}

HRESULT NodeCore::SelectSingleNode(BSTR query, IXMLDOMNode** node) {
  if (!node) return E_INVALIDARG;
  *node = nullptr;
  std::vector<xmlNodePtr> nodes;
  const HRESULT hr = SelectNodesFrom(*this, query, &nodes);
  if (FAILED(hr)) return hr;
  // The first node that has an object wins; nodes that Wrap answers with null, such as
  // declarations inside a DTD, are passed over. The reference from Wrap goes to the caller.
  for (xmlNodePtr n : nodes) {
    IXMLDOMNode* w = Wrap(owner_, state_, n);
    if (w) {
      *node = w;
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT NodeCore::NamespaceUri(BSTR* uri) {
  if (!uri) return E_INVALIDARG;
  const bool named = node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE;
  // The type is tested before ns is read, because other libxml2 structures, such as the DTD, have
  // no such field. Without a namespace the answer is an empty text.
  const char* href = named && node_->ns && node_->ns->href ? reinterpret_cast<const char*>(node_->ns->href) : "";
  return ReturnBstrUtf8(href, uri);
}

HRESULT NodeCore::Prefix(BSTR* prefix) {
  if (!prefix) return E_INVALIDARG;
  const bool named = node_->type == XML_ELEMENT_NODE || node_->type == XML_ATTRIBUTE_NODE;
  const char* p = named && node_->ns && node_->ns->prefix ? reinterpret_cast<const char*>(node_->ns->prefix) : "";
  return ReturnBstrUtf8(p, prefix);
}

HRESULT NodeCore::BaseName(BSTR* name) {
  if (!name) return E_INVALIDARG;
  switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_DTD_NODE:
      // libxml2 keeps the local part in name, so p:a with a declared p gives "a".
      return ReturnBstrUtf8(node_->name ? reinterpret_cast<const char*>(node_->name) : "", name);
    default:
      return ReturnBstr(u"", name);
  }
}

}  // namespace kv::xml
