// Parsing documents with libxml2: no DTD is loaded, no external entity is fetched, no
// network is used, and libxml2's limits on entity expansion stay on.
#pragma once
#include <libxml/tree.h>

#include <string>
#include <string_view>

#include "platform/base.h"

namespace kv::xml {

// What the parse-error object reports; code 0 means no error.
struct ParseErrorInfo {
  LONG code = 0;
  std::u16string url;
  std::u16string reason;
  std::u16string source_text;
  LONG line = 0;
  LONG line_position = 0;
  LONG file_position = 0;
};

// The error codes reported for a document that does not parse and for one that carries
// a document type where none is allowed.
inline constexpr LONG kParseFailed = static_cast<LONG>(0xC00CE500u);
inline constexpr LONG kDtdProhibited = static_cast<LONG>(0xC00CE5E8u);

struct ParseOptions {
  // Text that is UTF-8 whatever its declaration says (loadXML's converted string).
  bool forced_utf8 = false;
  bool preserve_white_space = false;
  bool prohibit_dtd = false;
};

// Parses bytes into a new document; null with `error` filled when they do not make a
// well-formed document. `declaration` tells whether the text began with an XML
// declaration.
xmlDocPtr ParseDocument(std::string_view bytes, const std::string& url, const ParseOptions& options,
                        bool* declaration, ParseErrorInfo* error);

// Removes the text nodes that hold only white space, except where xml:space="preserve"
// asks to keep them, as the DOM does when it does not preserve white space.
void StripWhiteSpaceNodes(xmlNodePtr node, bool preserve);

}  // namespace kv::xml
