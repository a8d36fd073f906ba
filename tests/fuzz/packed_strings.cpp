// The packed string stream of the stored tables, quick sets and watermarks: any block
// reads as strings without leaving it, whatever the buffer, and what is read writes back
// as a stream that reads the same strings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/driver_utility.h"
#include "fuzz/fuzz_support.h"
#include "platform/wstr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static CDriverUtility utility;
  // The first byte chooses the reader's buffer, as the callers' fixed buffers differ.
  const DWORD cch = 1 + data[0] % 300;
  std::vector<BYTE> block(data + 1, data + size);
  const BYTE* end = block.data() + block.size();
  std::vector<std::u16string> read;
  LPBYTE pos = block.data();
  std::vector<WCHAR> out(cch);
  while (pos < end) {
    LPBYTE before = pos;
    if (!utility.ReadStreamString(&pos, end, out.data(), cch, nullptr)) kvfuzz::Fail("a string inside was refused");
    if (pos <= before || pos > end) kvfuzz::Fail("the position left the block or stood still");
    if (out[cch - 1] != 0 && kv_wcsnlen(out.data(), cch) == cch) kvfuzz::Fail("the string is not terminated");
    read.emplace_back(out.data());
  }
  if (utility.ReadStreamString(&pos, end, out.data(), cch, nullptr) || out[0] != 0)
    kvfuzz::Fail("a read at the end answered a string");

  std::vector<BYTE> written;
  for (const auto& s : read) written.resize(written.size() + 2 * s.size() + kStreamStringPad);
  LPBYTE w = written.data();
  for (const auto& s : read) utility.WriteStreamString(&w, s.c_str(), nullptr);
  if (w != written.data() + written.size()) kvfuzz::Fail("the writer's length differs from the strings'");
  pos = written.data();
  const BYTE* wend = written.data() + written.size();
  for (const auto& s : read) {
    if (!utility.ReadStreamString(&pos, wend, out.data(), cch, nullptr) || s != out.data())
      kvfuzz::Fail("a written string reads back differently");
  }
  if (pos != wend) kvfuzz::Fail("the written stream has bytes left over");
  return 0;
}
