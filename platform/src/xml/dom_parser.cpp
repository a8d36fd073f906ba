/*
 * Turns bytes into a libxml2 tree, or into a filled ParseErrorInfo and a null result. While
 * libxml2 runs, a thread-local pointer leads to the caller's error record, so that the error
 * handler can write the first error there. The finished tree must then pass checks for a root
 * element, a barred DTD and a dictionary; a tree that fails one is freed. White space is stripped
 * last, from an accepted tree.
 */
#include "dom_parser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <mutex>

#include "xml_strings.h"

namespace kv::xml {

namespace {

// The first error of the parse under way on this thread.
thread_local ParseErrorInfo* t_error_sink = nullptr;

// Keeps the first error, since later ones are often its consequences: setting the code makes the
// test above turn the rest away. Warnings are below XML_ERR_ERROR and do not count.
void RecordError(void*, xmlErrorPtr err) {
  if (!t_error_sink || !err || err->level < XML_ERR_ERROR || t_error_sink->code != 0) return;
  t_error_sink->code = kParseFailed;
  std::string message = err->message ? err->message : "The document is not well-formed.";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  t_error_sink->reason = ToUtf16(message);
  t_error_sink->line = err->line;
  // For parser errors libxml2 puts the column in int2.
  t_error_sink->line_position = err->int2;
}

// External DTD subsets and external entities are never fetched.
xmlParserInputPtr NoEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }
void NoExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

bool StartsWithDeclaration(std::string_view b) {
  // Reads past the end give 0, so short input fails a comparison instead of running out of bounds.
  // A lone "<" enters the branch for UTF-16LE without a mark and fails there at "?".
  auto at = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  auto blank = [](unsigned c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const char* decl = "<?xml";
  // After the two-byte mark "<?xml" fills bytes 2 to 11, and the blank is at 12 and 13. The blank
  // is required because "<?xml-stylesheet" starts with the same five characters.
  if (at(0) == 0xFF && at(1) == 0xFE) {  // UTF-16LE
    for (int i = 0; i < 5; ++i)
      if (at(2 + 2 * i) != static_cast<unsigned char>(decl[i]) || at(3 + 2 * i) != 0) return false;
    return blank(at(12)) && at(13) == 0;
  }
  if (at(0) == 0xFE && at(1) == 0xFF) {  // UTF-16BE
    for (int i = 0; i < 5; ++i)
      if (at(2 + 2 * i) != 0 || at(3 + 2 * i) != static_cast<unsigned char>(decl[i])) return false;
    return at(12) == 0 && blank(at(13));
  }
  if (at(0) == '<' && at(1) == 0) {  // UTF-16LE without a byte-order mark
    for (int i = 0; i < 5; ++i)
      if (at(2 * i) != static_cast<unsigned char>(decl[i]) || at(2 * i + 1) != 0) return false;
    return blank(at(10));
  }
  size_t start = (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) ? 3 : 0;
  return b.substr(start, 5) == "<?xml" && blank(at(start + 5));
}

// The line of the source that holds the error, for srcText.
std::u16string SourceLine(std::string_view bytes, LONG line) {
  if (line <= 0) return {};
  size_t pos = 0;
  for (LONG l = 1; l < line; ++l) {
    pos = bytes.find('\n', pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  size_t end = bytes.find('\n', pos);
  std::string_view text = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return ToUtf16(text);
}

}  // namespace

xmlDocPtr ParseDocument(std::string_view bytes, const std::string& url, const ParseOptions& options,
                        bool* declaration, ParseErrorInfo* error) {
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });

  *error = ParseErrorInfo{};
  error->url = ToUtf16(url);
  *declaration = StartsWithDeclaration(bytes);

  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    error->code = static_cast<LONG>(E_OUTOFMEMORY);
    error->reason = u"Out of memory.";
    return nullptr;
  }
  // These handlers belong to this context alone, so other parses are unaffected. They must be in
  // place before the read starts.
  ctxt->sax->resolveEntity = NoEntity;
  ctxt->sax->externalSubset = NoExternalSubset;
  ctxt->sax->serror = RecordError;

  // Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: entities stay references and no DTD
  // is read; XML_PARSE_HUGE stays off so that libxml2 bounds entity amplification.
  int flags = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
  const char* encoding = nullptr;
  // The declaration may name another encoding, say UTF-16, for a string already converted to
  // UTF-8; following it would misread the bytes.
  if (options.forced_utf8) {
    flags |= XML_PARSE_IGNORE_ENC;
    encoding = "UTF-8";
  }
  // The old sink is put back after the read, so a parse nested in another on this thread leaves
  // the outer one's sink intact, and no pointer to the caller's record stays behind.
  ParseErrorInfo* previous = t_error_sink;
  t_error_sink = error;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                    url.empty() ? nullptr : url.c_str(), encoding, flags);
  t_error_sink = previous;
  // Must be read before the context is freed; the tree is separate and outlives it.
  const bool well_formed = ctxt->wellFormed != 0;
  xmlFreeParserCtxt(ctxt);

  if (doc && (!well_formed || !xmlDocGetRootElement(doc))) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (!doc) {
    // Covers failures for which RecordError stored nothing, so that a null result carries a
    // nonzero code.
    if (error->code == 0) {
      error->code = kParseFailed;
      error->reason =
          bytes.empty() ? u"XML document must have a top level element." : u"The document is not well-formed.";
    }
    // SourceLine searches single bytes, so UTF-16 input gets no source text. A first byte of 0xFE
    // or 0xFF catches the byte-order marks, a zero second byte "<" in UTF-16LE without one.
    const bool utf16 = bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) >= 0xFE || bytes[1] == 0);
    if (!utf16) error->source_text = SourceLine(bytes, error->line);
    return nullptr;
  }
  // Tested after the parse, so a malformed document with a DTD reports its syntax error, not
  // kDtdProhibited.
  if (options.prohibit_dtd && doc->intSubset) {
    xmlFreeDoc(doc);
    error->code = kDtdProhibited;
    error->reason = u"DTD is prohibited.";
    return nullptr;
  }
  // The document owns no dictionary: nodes may move between documents.
  if (doc->dict) {
    xmlFreeDoc(doc);
    error->code = kParseFailed;
    error->reason = u"The document could not be built.";
    return nullptr;
  }
  StripWhiteSpaceNodes(reinterpret_cast<xmlNodePtr>(doc), options.preserve_white_space);
  return doc;
}

namespace {

bool IsWhiteSpaceText(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

}  // namespace

// With `preserve` false, `<a> <b xml:space="preserve"> </b></a>` loses the blank under a and keeps
// the one under b. CDATA sections stay even when blank, as they have a node type of their own.
void StripWhiteSpaceNodes(xmlNodePtr node, bool preserve) {
  xmlNodePtr c = node->children;
  while (c) {
    // Read first, because c may be freed below.
    xmlNodePtr next = c->next;
    if (c->type == XML_ELEMENT_NODE) {
      bool keep = preserve;
      xmlChar* space = xmlGetNsProp(c, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
      // The attribute overrides the inherited setting both ways: a value other than "preserve"
      // turns stripping on for this subtree even if the caller asked to keep white space.
      if (space) {
        keep = xmlStrEqual(space, reinterpret_cast<const xmlChar*>("preserve"));
        xmlFree(space);
      }
      StripWhiteSpaceNodes(c, keep);
    } else if (c->type == XML_TEXT_NODE && !preserve && IsWhiteSpaceText(c->content)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }
    c = next;
  }
}

}  // namespace kv::xml
