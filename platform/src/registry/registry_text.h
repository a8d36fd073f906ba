// Shared parts of the .reg text reader and writer.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "registry_store.h"

namespace kv::reg {

inline constexpr char16_t kRegFileHeader[] = u"Windows Registry Editor Version 5.00";

// "HKEY_LOCAL_MACHINE" or "HKLM" and so on, without regard to case.
std::optional<Hive> ParseRootName(std::u16string_view name);
std::u16string_view RootFullName(Hive hive);

// Splits "ROOT\rest" at the first backslash.
bool SplitRootPath(std::u16string_view path, Hive& hive, std::u16string_view& rest);

std::string Utf16ToUtf8(std::u16string_view text);
// Returns the offset of the first byte that is not UTF-8, or npos on success.
size_t Utf8ToUtf16(std::string_view text, std::u16string& out);

}  // namespace kv::reg
