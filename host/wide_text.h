// UTF-16 texts of the platform as UTF-8 for kvhost's output.
#pragma once

#include <string>
#include <string_view>

namespace kvhost {

// Unpaired surrogates become U+FFFD.
std::string Utf8(std::u16string_view text);
// A zero-terminated text of at most `max` characters (a field that may lack its terminator).
std::string Utf8(const char16_t* text, size_t max);

}  // namespace kvhost
