// Texts of the description and module paths in the core driver's error messages, which
// are 8-bit: what is not ASCII shows as '?'.
#pragma once
#include <string>
#include <string_view>

namespace kv::printcore {

inline std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace kv::printcore
