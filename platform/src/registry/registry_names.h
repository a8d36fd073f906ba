// Name rules shared by the registry's parts: case folding and code-page conversion.
#pragma once
#include <string>
#include <string_view>

namespace kv::reg {

// Key and value names compare without regard to case, by simple upper-casing of each
// UTF-16 unit (ASCII, Latin, Greek, Cyrillic, Armenian and the full-width forms).
char16_t UpcaseUnit(char16_t c);
std::u16string FoldName(std::u16string_view name);

// The A functions' conversions through the process's ANSI code page; characters
// without an ANSI form become '?'.
std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

}  // namespace kv::reg
