// Conversion tables of the 8-bit code pages, built once per code page from glibc iconv.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base.h"

namespace kv::base {

class CodePageTable {
 public:
  static constexpr char16_t kUndefined = 0xFFFF;
  static constexpr uint16_t kUnmappable = 0xFFFF;

  UINT id = 0;
  bool dbcs = false;
  char16_t single[256];   // kUndefined where the byte is not a character of its own
  bool lead[256];         // lead bytes of a double-byte code page
  std::vector<char16_t> pair;  // by lead * 256 + trail; empty for single-byte pages
  std::vector<uint16_t> encode;  // by code unit: a byte, lead * 256 + trail, or kUnmappable

  char16_t Pair(uint8_t lead_byte, uint8_t trail) const {
    return pair.empty() ? kUndefined : pair[lead_byte * 256u + trail];
  }
};

// The table of a code page (after CP_ACP, CP_OEMCP ... are resolved); null when the
// code page is unknown or is UTF-8.
const CodePageTable* FindCodePage(UINT code_page);
// CP_ACP, CP_OEMCP, CP_MACCP and CP_THREAD_ACP to the code page they stand for.
UINT ResolveCodePage(UINT code_page);

}  // namespace kv::base
