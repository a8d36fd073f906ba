// Text helpers of the path mapping and the module loader: UTF-8 (host names) to UTF-16
// (Windows names) and back, and the case-insensitive comparison of Windows names.
#pragma once
#ifndef KV_IMPORTS_PATHS
#error "internals of the platform module paths: for the modules that import it"
#endif

#include <string>
#include <string_view>

namespace kv::paths {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Simple upper-case folding as Windows compares file and resource names: ASCII,
// Latin-1, Greek and Cyrillic letters.
char16_t FoldChar(char16_t c);
std::u16string Fold(std::u16string_view text);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// Order of folded names (code unit by code unit), as resource directories sort.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

inline bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace kv::paths
