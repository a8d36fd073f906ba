// Tree surgery and text of libxml2 nodes, done so that no node an object may still
// reach is freed, and text nodes are never merged behind an object's back.
#include <libxml/entities.h>

#include "dom_internal.h"

namespace kv::xml {

// The order of the three steps matters. The orphans need the document alive, and the loose
// namespaces go last because nodes of either group may still point at them through ns.
DocState::~DocState() {
  // Orphans first: freeing an attribute consults its document's ID table.
  for (xmlNodePtr n : orphans) xmlFreeNode(n);
  orphans.clear();
  xmlFreeDoc(doc);
  for (xmlNsPtr ns : loose_namespaces) xmlFreeNs(ns);
}

// A null return means libxml2 could not allocate the document; otherwise the DocState owns it and
// frees it when the last StatePtr goes.
StatePtr NewEmptyState() {
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!doc) return nullptr;
  return std::make_shared<DocState>(doc);
}

// A set _private marks a node that an object holds. One such node anywhere below makes the whole
// subtree count as referenced, since freeing the top would free it too.
bool IsReferenced(xmlNodePtr node) {
  if (!node) return false;
  if (node->_private) return true;
  if (node->type == XML_ENTITY_REF_NODE || node->type == XML_DTD_NODE) return false;  // shared declarations
  if (node->type == XML_ELEMENT_NODE) {
    // Attributes hang on properties, not on children, so the loop over children below would miss
    // them.
    for (xmlAttrPtr a = node->properties; a; a = a->next)
      if (IsReferenced(reinterpret_cast<xmlNodePtr>(a))) return true;
  }
  for (xmlNodePtr c = node->children; c; c = c->next)
    if (IsReferenced(c)) return true;
  return false;
}

// The children pointer of an entity reference leads to the entity's declaration, which the tree
// does not own at that place, so a walk must see no children there. LastChildOf keeps the same
// rule.
xmlNodePtr FirstChildOf(xmlNodePtr node) {
  if (node->type == XML_ENTITY_REF_NODE || node->type == XML_DTD_NODE) return nullptr;
  return node->children;
}

xmlNodePtr LastChildOf(xmlNodePtr node) {
  if (node->type == XML_ENTITY_REF_NODE || node->type == XML_DTD_NODE) return nullptr;
  return node->last;
}

// With a null node, xmlNewNs attaches the namespace to no element, so freeing the tree would not
// free it. The state takes ownership here and releases it in its destructor.
xmlNsPtr LooseNamespace(DocState& state, const xmlChar* href, const xmlChar* prefix) {
  xmlNsPtr ns = xmlNewNs(nullptr, href, prefix);
  if (ns) state.loose_namespaces.push_back(ns);
  return ns;
}

// Takes a node out of its tree without freeing it. From here on the orphan set owns it, until
// LinkChild or LinkAttribute takes it back, Discard frees it, or the DocState ends.
void Detach(DocState& state, xmlNodePtr node) {
  if (!node) return;
  // A node without a parent has nothing to unlink, and inserting it into the set once more changes
  // nothing.
  if (node->parent) xmlUnlinkNode(node);
  if (node->type == XML_DTD_NODE && state.doc->intSubset == reinterpret_cast<xmlDtdPtr>(node))
    state.doc->intSubset = nullptr;
  state.orphans.insert(node);
}

// Frees a subtree only when no object reaches into it. If an object holds just one text node deep
// inside, the whole detached subtree stays among the orphans, so that the object's parent links
// remain valid.
void Discard(DocState& state, xmlNodePtr node) {
  if (!node) return;
  Detach(state, node);
  // A document type stays: entity references of the tree still name its entities.
  if (node->type != XML_DTD_NODE && !IsReferenced(node)) {
    // The entry must leave the set before the node is freed, or the destructor would free it a
    // second time.
    state.orphans.erase(node);
    xmlFreeNode(node);
  }
}

// Each Discard unlinks the first child, whether or not it also frees it, so the next sibling moves
// up and the loop ends.
void DiscardChildren(DocState& state, xmlNodePtr node) {
  while (node->children) Discard(state, node->children);
}

// Links by hand because xmlAddChild merges a text node into a neighbouring one and frees the node
// passed in. A null ref appends; otherwise ref must be a child of parent, and node goes before it.
// The node must already be unlinked, since its former siblings are not updated.
void LinkChild(DocState& state, xmlNodePtr parent, xmlNodePtr node, xmlNodePtr ref) {
  state.orphans.erase(node);
  node->parent = parent;
  if (!ref) {
    node->prev = parent->last;
    node->next = nullptr;
    if (parent->last) {
      parent->last->next = node;
    } else {
      parent->children = node;
    }
    parent->last = node;
  } else {
    node->next = ref;
    node->prev = ref->prev;
    if (ref->prev) {
      ref->prev->next = node;
    } else {
      parent->children = node;
    }
    ref->prev = node;
  }
  // A moved element may use prefixes declared only at its old place.
  if (node->type == XML_ELEMENT_NODE) xmlReconciliateNs(state.doc, node);
}

// Matches by the name as written, prefix included, and not by namespace URI. The attribute must be
// unlinked before the call. The result is the attribute that was displaced, or null; it belongs to
// the orphan set, so the caller must not free it.
xmlAttrPtr LinkAttribute(DocState& state, xmlNodePtr element, xmlAttrPtr attr) {
  xmlAttrPtr replaced = nullptr;
  const std::string name = QualifiedName(reinterpret_cast<xmlNodePtr>(attr));
  for (xmlAttrPtr a = element->properties; a; a = a->next) {
    if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) {
      replaced = a;
      break;
    }
  }
  xmlNodePtr an = reinterpret_cast<xmlNodePtr>(attr);
  state.orphans.erase(an);
  attr->parent = element;
  attr->next = nullptr;
  if (replaced) {
    // Take the old one's place in the list.
    attr->prev = replaced->prev;
    // With the list a, b, c and a new b, the result is a, new b, c: the order of the other
    // attributes is kept.
    attr->next = replaced->next;
    if (replaced->prev) {
      replaced->prev->next = attr;
    } else {
      element->properties = attr;
    }
    if (replaced->next) replaced->next->prev = attr;
    replaced->parent = nullptr;
    replaced->prev = replaced->next = nullptr;
    state.orphans.insert(reinterpret_cast<xmlNodePtr>(replaced));
  } else {
    xmlAttrPtr last = element->properties;
    while (last && last->next) last = last->next;
    attr->prev = last;
    if (last) {
      last->next = attr;
    } else {
      element->properties = attr;
    }
  }
  // The prefix of the attribute may not be declared at this element. An attribute without a
  // namespace needs no declaration.
  if (attr->ns) xmlReconciliateNs(state.doc, element);
  return replaced;
}

// Containers lose their present children and get a single text node; an empty text leaves them
// with no child at all. The text is taken literally, so "&amp;" is stored as those five characters
// and not as an ampersand.
void SetRawText(DocState& state, xmlNodePtr node, const std::string& utf8) {
  const auto* text = reinterpret_cast<const xmlChar*>(utf8.c_str());
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      DiscardChildren(state, node);
      if (utf8.empty()) return;
      xmlNodePtr t = xmlNewDocText(state.doc, text);
      if (!t) return;
      // The orphan set owns the new node until LinkChild, which erases it from the set, puts it
      // into the tree.
      state.orphans.insert(t);
      LinkChild(state, node, t, nullptr);
      return;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // Character data holds its text as it stands; no entity parsing here.
      xmlNodeSetContent(node, nullptr);
      // This call appends, which is why the old content is cleared just before.
      xmlNodeAddContentLen(node, text, static_cast<int>(utf8.size()));
      return;
    default:
      return;
  }
}

namespace {

// Declared ahead because AppendText and AppendEntityText call each other: the replacement of an
// entity may hold elements and further references.
void AppendText(xmlNodePtr node, std::string* out);

// Entities are not substituted in the tree; the parsed replacement of an internal
// entity counts as text. External entities are never loaded, so they add nothing.
void AppendEntityText(xmlNodePtr ref, std::string* out) {
  xmlEntityPtr ent = xmlGetDocEntity(ref->doc, ref->name);
  if (ent && ent->etype == XML_INTERNAL_GENERAL_ENTITY) AppendText(reinterpret_cast<xmlNodePtr>(ent), out);
}

// Adds the text below a node in document order; comments and processing instructions add nothing.
// For <a>x<!--c--><b>y</b></a> the result is "xy".
void AppendText(xmlNodePtr node, std::string* out) {
  for (xmlNodePtr c = node->children; c; c = c->next) {
    switch (c->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (c->content) out->append(reinterpret_cast<const char*>(c->content));
        break;
      case XML_ELEMENT_NODE:
        AppendText(c, out);
        break;
      case XML_ENTITY_REF_NODE:
        AppendEntityText(c, out);
        break;
      default:
        break;
    }
  }
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Trimming applies to elements, documents, fragments and entity references. Character data,
// comments, processing instructions and attributes return their text exactly, even when trim is
// set. Only the ends are cut: " a  b " becomes "a  b".
std::string NodeText(xmlNodePtr node, bool trim) {
  std::string out;
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      if (node->content) out = reinterpret_cast<const char*>(node->content);
      return out;
    case XML_ATTRIBUTE_NODE:
      AppendText(node, &out);
      return out;
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
      AppendText(node, &out);
      break;
    case XML_ENTITY_REF_NODE:
      AppendEntityText(node, &out);
      break;
    default:
      return out;
  }
  if (trim) {
    size_t b = 0, e = out.size();
    while (b < e && IsXmlSpace(out[b])) ++b;
    while (e > b && IsXmlSpace(out[e - 1])) --e;
    out = out.substr(b, e - b);
  }
  return out;
}

// The name as written in the source. Two prefixes bound to the same URI give different names, and
// a default namespace adds no prefix.
std::string QualifiedName(xmlNodePtr node) {
  std::string name;
  if (node->ns && node->ns->prefix) {
    name = reinterpret_cast<const char*>(node->ns->prefix);
    name += ':';
  }
  if (node->name) name += reinterpret_cast<const char*>(node->name);
  return name;
}

// Appends in document order, each element before its descendants. The root itself is not tested,
// and what out already holds is kept.
void CollectElementsByName(xmlNodePtr root, const std::string& name, std::vector<xmlNodePtr>* out) {
  for (xmlNodePtr c = root->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (name == "*" || QualifiedName(c) == name) out->push_back(c);
    CollectElementsByName(c, name, out);
  }
}

}  // namespace kv::xml
