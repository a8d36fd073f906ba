// Small helpers shared by the macro executor, the print-quality evaluator and the rule
// pop-ups: the walk over an element's child elements, how a statement's element name is
// recognised, and the splits of statement texts.
#pragma once
#include <cstddef>

#include "platform/msxml.h"
#include "rules/xml_node_text.h"

// How deep macros may call one another, through the executor's RunMacro, the evaluator's
// call statements and the pop-up descriptions' call elements alike.
inline constexpr WORD kMacroDepthLimit = 6;

// Feature and option keywords of a statement text, in characters with the terminating zero.
inline constexpr size_t kKeywordChars = 80;

// The child elements of a node in document order; text, comment and processing-instruction
// children are passed over.
class CXmlChildElements {
 public:
  explicit CXmlChildElements(IXMLDOMNode* parent);
  CXmlChildElements(const CXmlChildElements&) = delete;
  CXmlChildElements& operator=(const CXmlChildElements&) = delete;

  // FALSE when the children could not be listed.
  BOOL Listed() const { return m_list ? TRUE : FALSE; }
  // The next child element with a reference for the caller, or null after the last.
  IXMLDOMNode* Next();

 private:
  CXmlRef<IXMLDOMNodeList> m_list;
  LONG m_length = 0;
  LONG m_next = 0;
};

// A statement's verb: its first character exactly as written here (lower case), the rest
// without regard to case. So "Select_option" is no verb, "sELECT_OPTION" is select_option.
bool IsXmlVerb(LPCWSTR name, LPCWSTR verb);

// The text begins with the prefix, compared without regard to case.
bool StartsWithNoCase(LPCWSTR text, LPCWSTR prefix);

// "Feature.Option" at the first point, each part cut to kKeywordChars - 1 characters;
// without a point the whole text is the feature and the option is empty.
void SplitFeatureOptionText(LPCWSTR text, LPWSTR feature /*[kKeywordChars]*/, LPWSTR option /*[kKeywordChars]*/);

// The n-th (from 0) non-empty piece of the text between the separators, cut to
// cchPiece - 1 characters; empty when the text has fewer pieces.
void NthTextPiece(LPCWSTR text, WCHAR separator, size_t n, LPWSTR piece, size_t cchPiece);
