// selectNodes and selectSingleNode: XPath through libxml2, XSL Patterns translated first.
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

#include "dom_document.h"
#include "xsl_pattern.h"

namespace kv::xml {

namespace {

constexpr unsigned long kSelectStepLimit = 5000000;

// Keeps libxml2 from reporting query errors itself; SelectNodesFrom sees them as a null expression
// or result and returns E_FAIL.
void IgnoreError(void*, xmlErrorPtr) {}

// kv-xsl:value(node-set?): the text property of the first node (of the context node
// without an argument), as patterns compare nodes.
void XslValue(xmlXPathParserContextPtr ctxt, int nargs) {
  if (nargs > 1) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  xmlNodePtr node = ctxt->context->node;
  xmlNodeSetPtr set = nullptr;
  if (nargs == 1) {
    // The popped set now belongs to this function and is freed below, after the text has been
    // copied. An empty set leaves node null, so the value is an empty string.
    set = xmlXPathPopNodeSet(ctxt);
    if (xmlXPathCheckError(ctxt)) return;
    node = set && set->nodeNr > 0 ? set->nodeTab[0] : nullptr;
  }
  const auto* doc = static_cast<const Document*>(ctxt->context->userData);
  const bool trim = doc && !doc->PreserveWhiteSpace();
  std::string text;
  // A namespace entry in a node set is really an xmlNs, with a different layout, so it must not
  // reach NodeText.
  if (node && node->type != XML_NAMESPACE_DECL) text = NodeText(node, trim);
  xmlXPathFreeNodeSet(set);
  // XPath takes ownership of the string and frees it later, hence the xmlStrdup copy in place of
  // the local buffer.
  xmlXPathReturnString(ctxt, xmlStrdup(reinterpret_cast<const xmlChar*>(text.c_str())));
}

// These deleters let SelectNodesFrom return early without leaking libxml2 objects.
struct ContextDeleter {
  void operator()(xmlXPathContextPtr p) const { xmlXPathFreeContext(p); }
};
struct CompDeleter {
  void operator()(xmlXPathCompExprPtr p) const { xmlXPathFreeCompExpr(p); }
};
struct ObjectDeleter {
  void operator()(xmlXPathObjectPtr p) const { xmlXPathFreeObject(p); }
};

}  // namespace

// The result holds bare tree pointers with no references, so the caller has to wrap them before
// the tree can change. It is cleared first and filled last, and so is empty after any failure.
HRESULT SelectNodesFrom(NodeCore& context, BSTR query, std::vector<xmlNodePtr>* nodes) {
  nodes->clear();
  if (!query) return E_INVALIDARG;
  Document* doc = context.owner();
  const std::string text = ToUtf8(View(query));
  // A context without a Document is treated as an XSL Pattern query.
  const bool xpath = doc && doc->UsesXPath();
  std::string expression;
  if (xpath) {
    expression = text;
  } else if (!TranslateXslPattern(text, &expression)) {
    return E_FAIL;
  }

  std::unique_ptr<xmlXPathContext, ContextDeleter> ctx(xmlXPathNewContext(context.state()->doc));
  if (!ctx) return E_OUTOFMEMORY;
  ctx->error = IgnoreError;
  ctx->node = context.node();
  // Nested predicates that each search the whole document multiply: a short query can ask
  // for more steps than any description needs by many orders. Past this it fails.
  ctx->opLimit = kSelectStepLimit;
  if (doc) {
    for (const auto& [prefix, uri] : doc->SelectionNamespaces())
      xmlXPathRegisterNs(ctx.get(), reinterpret_cast<const xmlChar*>(prefix.c_str()),
                         reinterpret_cast<const xmlChar*>(uri.c_str()));
  }
  if (!xpath) {
    // XslValue reads the document from here to decide on trimming; it is registered in this branch
    // alone.
    ctx->userData = doc;
    xmlXPathRegisterNs(ctx.get(), reinterpret_cast<const xmlChar*>(kXslValuePrefix),
                       reinterpret_cast<const xmlChar*>(kXslValueNamespace));
    xmlXPathRegisterFuncNS(ctx.get(), reinterpret_cast<const xmlChar*>(kXslValueFunction),
                           reinterpret_cast<const xmlChar*>(kXslValueNamespace), XslValue);
    // Patterns name elements by the prefixes the document itself declares in scope.
    xmlNodePtr scope = context.node();
    // Namespaces in scope are looked up from an element, so a document stands for its root and an
    // attribute for its parent. An empty document leaves scope null and adds no prefixes.
    if (scope->type == XML_DOCUMENT_NODE) scope = xmlDocGetRootElement(context.state()->doc);
    if (scope && scope->type == XML_ATTRIBUTE_NODE) scope = scope->parent;
    if (scope) {
      // Prefixes from SelectionNamespaces are already registered and win: if they bind p to urn:a
      // and the document binds it to urn:b, p:x selects in urn:a. A default namespace has no
      // prefix and is passed over.
      if (xmlNsPtr* list = xmlGetNsList(context.state()->doc, scope)) {
        for (xmlNsPtr* ns = list; *ns; ++ns)
          if ((*ns)->prefix && !xmlXPathNsLookup(ctx.get(), (*ns)->prefix))
            xmlXPathRegisterNs(ctx.get(), (*ns)->prefix, (*ns)->href);
        // Frees just the array; the xmlNs entries belong to the tree.
        xmlFree(list);
      }
    }
  }

  std::unique_ptr<xmlXPathCompExpr, CompDeleter> comp(
      xmlXPathCtxtCompile(ctx.get(), reinterpret_cast<const xmlChar*>(expression.c_str())));
  if (!comp) return E_FAIL;
  std::unique_ptr<xmlXPathObject, ObjectDeleter> result(xmlXPathCompiledEval(comp.get(), ctx.get()));
  // A query such as count(//a) yields a number and fails here, as does one that passes the step
  // limit. A query that matches nothing succeeds with an empty vector.
  if (!result || result->type != XPATH_NODESET) return E_FAIL;
  if (xmlNodeSetPtr set = result->nodesetval) {
    for (int i = 0; i < set->nodeNr; ++i) {
      xmlNodePtr n = set->nodeTab[i];
      // Namespace entries are not tree nodes and are freed with the result object, so keeping one
      // would leave a dangling pointer.
      if (n && n->type != XML_NAMESPACE_DECL) nodes->push_back(n);
    }
  }
  return S_OK;
}

}  // namespace kv::xml
