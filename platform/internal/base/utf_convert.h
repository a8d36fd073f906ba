// UTF-8 and UTF-16 conversion inside the platform: host names, XML text and .reg files
// cross between the two here and nowhere else.
#pragma once
#ifndef KV_IMPORTS_BASE
#error "internals of the platform module base: for the modules that import it"
#endif

#include <string>
#include <string_view>

namespace kv::utf {

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Every byte that does not start a well-formed sequence (overlong forms, surrogates and
// values past U+10FFFF included) becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);
// Strict: the offset of the first byte that is not UTF-8, or npos when all of it is.
size_t FromUtf8Strict(std::string_view text, std::u16string& out);

}  // namespace kv::utf
