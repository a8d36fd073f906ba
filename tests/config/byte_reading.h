// Little-endian fields and wide strings read from a file's bytes, each read checked to
// lie within them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bytetest {

using Bytes = std::vector<uint8_t>;

template <class T>
T At(const Bytes& b, size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof(T), b.size()) << "at " << offset;
  if (offset + sizeof(T) <= b.size()) std::memcpy(&value, b.data() + offset, sizeof(T));
  return value;
}

// The string up to its terminator; "<unterminated>" when the bytes end first.
inline std::u16string WideAt(const Bytes& b, size_t offset) {
  std::u16string s;
  for (size_t at = offset; at + 1 < b.size(); at += 2) {
    const char16_t c = At<char16_t>(b, at);
    if (!c) return s;
    s += c;
  }
  return u"<unterminated>";
}

}  // namespace bytetest
