// The DOM objects over libxml2: shared state of a parsed tree and the common part of
// every node object.
//
// Ownership: the libxml2 tree of a document lives in a DocState. Every node object and
// every node list keeps its DocState (and the document object) alive, so a node handed
// out stays valid whatever happens to the tree. Nodes taken out of the tree are kept as
// "orphans" of their DocState while an object may still reach them, and are freed with
// it. Each libxml2 node has at most one node object, found through its _private field.
#pragma once
#include <libxml/tree.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/msxml.h"
#include "xml_strings.h"

namespace kv::xml {

class Document;

struct DocState {
  explicit DocState(xmlDocPtr d) : doc(d) {}
  ~DocState();
  DocState(const DocState&) = delete;
  DocState& operator=(const DocState&) = delete;

  xmlDocPtr doc;
  // Roots of subtrees that are not part of the document's tree.
  std::unordered_set<xmlNodePtr> orphans;
  // Namespaces of attributes that belong to no element yet (an attribute cannot
  // declare one itself); freed last.
  std::vector<xmlNsPtr> loose_namespaces;
  // The source began with an XML declaration (libxml2 keeps no node for it).
  bool declaration = false;
};
using StatePtr = std::shared_ptr<DocState>;

StatePtr NewEmptyState();

// Private interface id: QueryInterface answers the NodeCore of a node object of this
// platform, so that methods taking nodes can reach the libxml2 node behind them.
KV_DEFINE_GUID(IID_KvDomNodeCore, 0x6b1f0a52, 0x3c1e, 0x4d7a, 0x9e, 0x21, 0x5a, 0x0c, 0x77, 0x41, 0xd2, 0x90);

class NodeCore {
 public:
  NodeCore(Document* owner, StatePtr state, xmlNodePtr node);
  virtual ~NodeCore();
  NodeCore(const NodeCore&) = delete;
  NodeCore& operator=(const NodeCore&) = delete;

  virtual IXMLDOMNode* AsNode() = 0;

  xmlNodePtr node() const { return node_; }
  const StatePtr& state() const { return state_; }
  Document* owner() const { return owner_; }
  // Moves this object to another document (the node was adopted by it).
  void Rebind(Document* owner, StatePtr state);

  // IXMLDOMNode, shared by every kind of node.
  HRESULT NodeName(BSTR* name);
  HRESULT NodeValue(VARIANT* value);
  HRESULT PutNodeValue(VARIANT value);
  HRESULT NodeType(DOMNodeType* type);
  HRESULT ParentNode(IXMLDOMNode** parent);
  HRESULT ChildNodes(IXMLDOMNodeList** list);
  HRESULT FirstChild(IXMLDOMNode** child);
  HRESULT LastChild(IXMLDOMNode** child);
  HRESULT PreviousSibling(IXMLDOMNode** sibling);
  HRESULT NextSibling(IXMLDOMNode** sibling);
  HRESULT Attributes(IXMLDOMNamedNodeMap** map);
  HRESULT InsertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** out);
  HRESULT ReplaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out);
  HRESULT RemoveChild(IXMLDOMNode* child, IXMLDOMNode** out);
  HRESULT AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** out);
  HRESULT HasChildNodes(VARIANT_BOOL* has);
  HRESULT OwnerDocument(IXMLDOMDocument** doc);
  HRESULT CloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone);
  HRESULT NodeTypeString(BSTR* text);
  HRESULT Text(BSTR* text);
  HRESULT PutText(BSTR text);
  HRESULT Xml(BSTR* text);
  HRESULT SelectNodes(BSTR query, IXMLDOMNodeList** list);
  HRESULT SelectSingleNode(BSTR query, IXMLDOMNode** node);
  HRESULT NamespaceUri(BSTR* uri);
  HRESULT Prefix(BSTR* prefix);
  HRESULT BaseName(BSTR* name);

 protected:
  // Inserts a node (or a fragment's children) before ref, a child of this node or null.
  HRESULT InsertAt(IXMLDOMNode* newChild, xmlNodePtr ref);

  xmlNodePtr node_;
  StatePtr state_;
  Document* owner_;  // referenced, except by the document itself
};

// The node object of `node` (made when there is none), as IXMLDOMNode with a reference
// for the caller; null for a null node. A document node answers its document object.
IXMLDOMNode* Wrap(Document* owner, const StatePtr& state, xmlNodePtr node);
// Wraps and answers the interface `riid` of the node object: S_OK, or S_FALSE with a null
// pointer for a null node.
HRESULT WrapAs(Document* owner, const StatePtr& state, xmlNodePtr node, REFIID riid, void** out);

// The NodeCore behind a node object of this platform; null for anything else. The
// caller keeps its own reference to `unk`.
NodeCore* CoreOf(IUnknown* unk);

// Tree surgery that never frees a node an object may still reach (libxml2's own
// helpers merge text nodes and free attribute values behind our back).
void Detach(DocState& state, xmlNodePtr node);          // out of the tree, kept as orphan
void Discard(DocState& state, xmlNodePtr node);         // out of the tree, freed when unreachable
void DiscardChildren(DocState& state, xmlNodePtr node);  // every child of node
// Links a detached node of the same DocState under parent before ref (null: at the end).
void LinkChild(DocState& state, xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref);
// Links a detached attribute to an element, replacing (and detaching) one of the same
// name; answers the replaced attribute or null.
xmlAttrPtr LinkAttribute(DocState& state, xmlNodePtr element, xmlAttrPtr attr);
// Replaces the children of an element or attribute by one text node (none for an empty
// text), or sets the content of a character-data node.
void SetRawText(DocState& state, xmlNodePtr node, const std::string& utf8);
// True when some object still wraps a node of the subtree.
bool IsReferenced(xmlNodePtr node);
// The first child as the DOM shows it: entity references and document types show none.
xmlNodePtr FirstChildOf(xmlNodePtr node);
xmlNodePtr LastChildOf(xmlNodePtr node);
// A namespace for an attribute that has no element yet.
xmlNsPtr LooseNamespace(DocState& state, const xmlChar* href, const xmlChar* prefix);

// The text of a node as the `text` property gives it; `trim` drops leading and trailing
// white space of element and document texts (the preserveWhiteSpace switch off).
std::string NodeText(xmlNodePtr node, bool trim);
// The qualified name as nodeName gives it for elements and attributes.
std::string QualifiedName(xmlNodePtr node);
// Serialises a node (the `xml` property) in UTF-8.
std::string SerializeNode(xmlNodePtr node, bool declaration);

// Selection with the document's language and namespaces: a failure HRESULT for a query
// that cannot be run.
HRESULT SelectNodesFrom(NodeCore& context, BSTR query, std::vector<xmlNodePtr>* nodes);

// Node lists: a snapshot (selections, getElementsByTagName) or the live children of a node.
HRESULT NewStaticNodeList(Document* owner, const StatePtr& state, const std::vector<xmlNodePtr>& nodes,
                          IXMLDOMNodeList** out);
HRESULT NewChildNodeList(NodeCore* parent, IXMLDOMNodeList** out);
HRESULT NewAttributeMap(NodeCore* element, IXMLDOMNamedNodeMap** out);

// Elements below `root` (not root itself) whose nodeName is `name`, or all for "*".
void CollectElementsByName(xmlNodePtr root, const std::string& name, std::vector<xmlNodePtr>* out);

// Reference counting shared by every object; one that is freed by its last Release.
template <class I>
class RefCounted : public I {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// The IDispatch part shared by every scriptable object.
template <class I>
class ComObject : public RefCounted<I> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  ComObject() = default;
};

// A node object answering interface I (IXMLDOMNode or one derived from it).
template <class I>
class NodeObject : public ComObject<I>, public NodeCore {
 public:
  NodeObject(Document* owner, StatePtr state, xmlNodePtr node) : NodeCore(owner, std::move(state), node) {}

  IXMLDOMNode* AsNode() override { return this; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_KvDomNodeCore) {
      *out = static_cast<NodeCore*>(this);
    } else if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode || Supports(riid)) {
      *out = static_cast<I*>(this);
    } else {
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_nodeName(BSTR* name) override { return NodeName(name); }
  HRESULT STDMETHODCALLTYPE get_nodeValue(VARIANT* value) override { return NodeValue(value); }
  HRESULT STDMETHODCALLTYPE put_nodeValue(VARIANT value) override { return PutNodeValue(value); }
  HRESULT STDMETHODCALLTYPE get_nodeType(DOMNodeType* type) override { return NodeType(type); }
  HRESULT STDMETHODCALLTYPE get_parentNode(IXMLDOMNode** parent) override { return ParentNode(parent); }
  HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** list) override { return ChildNodes(list); }
  HRESULT STDMETHODCALLTYPE get_firstChild(IXMLDOMNode** child) override { return FirstChild(child); }
  HRESULT STDMETHODCALLTYPE get_lastChild(IXMLDOMNode** child) override { return LastChild(child); }
  HRESULT STDMETHODCALLTYPE get_previousSibling(IXMLDOMNode** sibling) override { return PreviousSibling(sibling); }
  HRESULT STDMETHODCALLTYPE get_nextSibling(IXMLDOMNode** sibling) override { return NextSibling(sibling); }
  HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** map) override { return Attributes(map); }
  HRESULT STDMETHODCALLTYPE insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** out) override {
    return InsertBefore(newChild, refChild, out);
  }
  HRESULT STDMETHODCALLTYPE replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out) override {
    return ReplaceChild(newChild, oldChild, out);
  }
  HRESULT STDMETHODCALLTYPE removeChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    return RemoveChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE appendChild(IXMLDOMNode* newChild, IXMLDOMNode** out) override {
    return AppendChild(newChild, out);
  }
  HRESULT STDMETHODCALLTYPE hasChildNodes(VARIANT_BOOL* has) override { return HasChildNodes(has); }
  HRESULT STDMETHODCALLTYPE get_ownerDocument(IXMLDOMDocument** doc) override { return OwnerDocument(doc); }
  HRESULT STDMETHODCALLTYPE cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) override {
    return CloneNode(deep, clone);
  }
  HRESULT STDMETHODCALLTYPE get_nodeTypeString(BSTR* text) override { return NodeTypeString(text); }
  HRESULT STDMETHODCALLTYPE get_text(BSTR* text) override { return Text(text); }
  HRESULT STDMETHODCALLTYPE put_text(BSTR text) override { return PutText(text); }
  HRESULT STDMETHODCALLTYPE get_specified(VARIANT_BOOL* specified) override {
    if (!specified) return E_INVALIDARG;
    *specified = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_definition(IXMLDOMNode** definition) override {
    if (!definition) return E_INVALIDARG;
    *definition = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_nodeTypedValue(VARIANT* value) override {
    // Without a data type the typed value is the node's value.
    return NodeValue(value);
  }
  HRESULT STDMETHODCALLTYPE put_nodeTypedValue(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_dataType(VARIANT* type) override {
    if (!type) return E_INVALIDARG;
    VariantInit(type);
    type->vt = VT_NULL;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE put_dataType(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_xml(BSTR* text) override { return Xml(text); }
  HRESULT STDMETHODCALLTYPE transformNode(IXMLDOMNode*, BSTR* text) override {
    if (text) *text = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE selectNodes(BSTR query, IXMLDOMNodeList** list) override {
    return SelectNodes(query, list);
  }
  HRESULT STDMETHODCALLTYPE selectSingleNode(BSTR query, IXMLDOMNode** node) override {
    return SelectSingleNode(query, node);
  }
  HRESULT STDMETHODCALLTYPE get_parsed(VARIANT_BOOL* parsed) override {
    if (!parsed) return E_INVALIDARG;
    *parsed = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_namespaceURI(BSTR* uri) override { return NamespaceUri(uri); }
  HRESULT STDMETHODCALLTYPE get_prefix(BSTR* prefix) override { return Prefix(prefix); }
  HRESULT STDMETHODCALLTYPE get_baseName(BSTR* name) override { return BaseName(name); }
  HRESULT STDMETHODCALLTYPE transformNodeToObject(IXMLDOMNode*, VARIANT) override { return E_NOTIMPL; }

 protected:
  // The interfaces beyond IXMLDOMNode that this kind of node answers.
  virtual bool Supports(REFIID riid) const = 0;
};

}  // namespace kv::xml
