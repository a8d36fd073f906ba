// The `xml` property and save: libxml2's serialiser, with the DOM's layout of a
// document (each top-level node on its own line).
#include <libxml/xmlsave.h>

#include "dom_internal.h"

namespace kv::xml {

namespace {

// libxml2 writes non-ASCII characters of attribute values as character references
// unless the document names an encoding; the texts here are always UTF-8.
class Utf8Document {
 public:
  explicit Utf8Document(xmlDocPtr doc) : doc_(doc), saved_(doc ? doc->encoding : nullptr) {
    if (doc_) doc_->encoding = reinterpret_cast<const xmlChar*>("UTF-8");
  }
  ~Utf8Document() {
    if (doc_) doc_->encoding = saved_;
  }
  Utf8Document(const Utf8Document&) = delete;
  Utf8Document& operator=(const Utf8Document&) = delete;

 private:
  xmlDocPtr doc_;
  const xmlChar* saved_;
};

std::string SaveTree(xmlNodePtr node) {
  std::string out;
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) return out;
  {
    Utf8Document utf8(node->doc);
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (ctx) {
      xmlSaveTree(ctx, node);
      xmlSaveClose(ctx);
    }
  }
  out.assign(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return out;
}

}  // namespace

std::string SerializeNode(xmlNodePtr node, bool declaration) {
  switch (node->type) {
    case XML_DOCUMENT_NODE: {
      std::string out;
      xmlDocPtr doc = reinterpret_cast<xmlDocPtr>(node);
      if (declaration) {
        out = "<?xml version=\"";
        out += doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
        out += "\"";
        if (doc->standalone == 1) out += " standalone=\"yes\"";
        if (doc->standalone == 0) out += " standalone=\"no\"";
        out += "?>\r\n";
      }
      for (xmlNodePtr c = node->children; c; c = c->next) {
        out += SaveTree(c);
        out += "\r\n";
      }
      return out;
    }
    case XML_DOCUMENT_FRAG_NODE: {
      std::string out;
      for (xmlNodePtr c = node->children; c; c = c->next) out += SaveTree(c);
      return out;
    }
    case XML_ATTRIBUTE_NODE: {
      std::string out = SaveTree(node);
      if (!out.empty() && out.front() == ' ') out.erase(0, 1);
      return out;
    }
    default:
      return SaveTree(node);
  }
}

}  // namespace kv::xml
