// XSL Patterns (the selection language of the earlier DOM documents) rewritten as
// XPath 1.0 for libxml2.
#pragma once
#include <string>
#include <string_view>

namespace kv::xml {

// In patterns a node compares by its value as the DOM's text property gives it; the
// translation calls this function (registered with the XPath context under this
// namespace and prefix) for that value.
inline constexpr const char* kXslValuePrefix = "kv-xsl";
inline constexpr const char* kXslValueNamespace = "urn:kv:xsl-pattern";
inline constexpr const char* kXslValueFunction = "value";

// Translates a pattern (UTF-8) into an XPath expression with the same meaning:
// subscripts count from 0, $op$ operators become XPath operators, a comparison holds
// when it holds for any node of a node set, and the case-insensitive comparisons compare
// lower-cased texts. False for text that is not a pattern of the supported forms.
bool TranslateXslPattern(std::string_view pattern, std::string* xpath);

}  // namespace kv::xml
