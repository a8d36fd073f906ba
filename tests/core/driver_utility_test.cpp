// The utility base's general helpers: the packed string stream, conversions, string
// arrays and the memory-size parsers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/driver_utility.h"
#include "core/resource_strings.h"
#include "platform/heap.h"
#include "platform/procinfo.h"

namespace {

using Bytes = std::vector<BYTE>;

// The texts are packed one behind the other, and the distance pos has moved gives the final size.
// The writer is told no end of the block, so the texts together have to fit into 512 bytes.
Bytes Write(const std::vector<std::u16string>& texts) {
  CDriverUtility util;
  // The fill is not zero, so a terminator byte the writer left out would show up in the
  // comparison.
  Bytes block(512, 0xEE);
  LPBYTE pos = block.data();
  for (const auto& t : texts) util.WriteStreamString(&pos, t.c_str(), LocalAlloc(LPTR, 514));
  block.resize(static_cast<size_t>(pos - block.data()));
  return block;
}

// The expected bytes are the text's UTF-16 units, low byte first, followed by three zero bytes.
// "AB" takes 4 + 3 = 7 bytes and an empty text takes 3.
struct StreamCase {
  const char* name;
  std::u16string text;
  Bytes bytes;
};

// The test framework calls this to describe a failing case by its name instead of by a dump of its
// bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamString : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamString, WritesTheBytesAndReadsThemBack) {
  const StreamCase& c = GetParam();
  EXPECT_EQ(Write({c.text}), c.bytes);

  // Followed by a second string, so that the advance shows where the next one starts.
  Bytes block = Write({c.text, u"Z"});
  CDriverUtility util;
  LPBYTE pos = block.data();
  WCHAR out[256];
  ASSERT_TRUE(util.ReadStreamString(&pos, block.data() + block.size(), out, 256, LocalAlloc(LPTR, 514)));
  EXPECT_EQ(std::u16string(out), c.text);
  // The first read has to consume all three zero bytes. If it stopped earlier, the next read would
  // begin inside the terminator and miss the "Z".
  EXPECT_EQ(static_cast<size_t>(pos - block.data()), c.bytes.size());
  // The last argument may be null: this read works without the block that the first one was given.
  ASSERT_TRUE(util.ReadStreamString(&pos, block.data() + block.size(), out, 256, nullptr));
  EXPECT_EQ(std::u16string(out), u"Z");
  EXPECT_EQ(pos, block.data() + block.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StreamString,
    ::testing::Values(StreamCase{"Latin", u"AB", {0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00}},
                      StreamCase{"ZeroLowByte", u"\u4E00", {0x00, 0x4E, 0x00, 0x00, 0x00}},
                      StreamCase{"Empty", u"", {0x00, 0x00, 0x00}},
                      // A zero high byte followed by a zero low byte: read as whole units it
                      // comes back complete.
                      StreamCase{"ZeroBytesAcrossCharacters", u"A\u0100", {0x41, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(StreamStringRead, StaysInsideTheBlockAndTheBuffer) {
  CDriverUtility util;
  // No terminator before the end of the block.
  Bytes block = {0x41, 0x00, 0x42, 0x00, 0x43};
  // Five bytes are two whole characters and a single byte left over. The odd byte is dropped, yet
  // the position moves to the end of the block, so a loop over the strings comes to a stop.
  LPBYTE pos = block.data();
  WCHAR out[8];
  ASSERT_TRUE(util.ReadStreamString(&pos, block.data() + block.size(), out, 8, nullptr));
  EXPECT_EQ(std::u16string(out), u"AB");
  EXPECT_EQ(pos, block.data() + block.size());
  // At the end of the block the read fails and leaves an empty text, not the "AB" of the call
  // before.
  EXPECT_FALSE(util.ReadStreamString(&pos, block.data() + block.size(), out, 8, nullptr));
  EXPECT_EQ(out[0], 0);

  // A text longer than the buffer is cut, and the position still passes the whole text.
  Bytes two = Write({u"ABCDEFGH", u"Z"});
  pos = two.data();
  // Room for 4 units means three characters and the terminator. The position still advances by 8 *
  // 2 + 3 = 19 bytes, which is where "Z" begins.
  ASSERT_TRUE(util.ReadStreamString(&pos, two.data() + two.size(), out, 4, nullptr));
  EXPECT_EQ(std::u16string(out), u"ABC");
  ASSERT_TRUE(util.ReadStreamString(&pos, two.data() + two.size(), out, 4, nullptr));
  EXPECT_EQ(std::u16string(out), u"Z");
}

TEST(Conversions, WideAndEightBitTextRoundTrip) {
  CDriverUtility util;
  // The invalid start value shows that the old content of the output pointer is neither used nor
  // freed.
  LPSTR narrow = reinterpret_cast<LPSTR>(1);
  ASSERT_TRUE(util.WideToMultiByte(u"Tray 1", &narrow, 0));
  EXPECT_STREQ(narrow, "Tray 1");
  LPWSTR wide = nullptr;
  ASSERT_TRUE(util.MultiByteToWideString(&wide, narrow));
  EXPECT_EQ(std::u16string(wide), u"Tray 1");
  // Both results are allocated for the caller, who has to free them with LocalFree.
  LocalFree(narrow);
  LocalFree(wide);
  // A null source fails and sets the output to null, so a caller does not keep the pointer it
  // freed before.
  EXPECT_FALSE(util.WideToMultiByte(nullptr, &narrow, 0));
  EXPECT_EQ(narrow, nullptr);
}

TEST(FreePointerArray, FreesEveryEntryAndIgnoresANullArray) {
  CDriverUtility util;
  // With a null array the count must not be used, although it says 5.
  util.FreePointerArray(nullptr, 5);
  // LPTR clears the memory, so the entry that is not filled below is a true null pointer.
  auto** array = static_cast<LPVOID*>(LocalAlloc(LPTR, 3 * sizeof(LPVOID)));
  array[0] = LocalAlloc(LPTR, 8);
  array[2] = LocalAlloc(LPTR, 8);  // a gap in the middle is allowed
  // The pointers are copied first because the call frees the array itself along with its entries.
  const LPVOID first = array[0], last = array[2];
  util.FreePointerArray(array, 3);
  // The heap knows its live blocks; it no longer knows these.
  for (LPCVOID block : {static_cast<LPCVOID>(array), static_cast<LPCVOID>(first), static_cast<LPCVOID>(last)})
    EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, block)) << block;
}

// The kind decides how a range is read. For "32-64MB", kind 3 gives 32 and 64, while kind 1 gives
// 32 for both. ParseMemoryValue takes no kind and returns the upper end, 64. A single number fills
// both ends, with or without the "M=" prefix or the unit.
struct MemoryCase {
  DWORD kind;
  const char* text;
  DWORD low;
  DWORD high;
  DWORD value;  // ParseMemoryValue
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.kind << " " << c.text; }

class MemoryToken : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryToken, Parses) {
  const MemoryCase& c = GetParam();
  CDriverUtility util;
  // No row expects 99, so an output the parser left untouched makes the test fail.
  DWORD low = 99, high = 99;
  EXPECT_TRUE(util.ParseMemoryToken(c.kind, c.text, &low, &high));
  EXPECT_EQ(low, c.low);
  EXPECT_EQ(high, c.high);
  EXPECT_EQ(util.ParseMemoryValue(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoryToken,
                         ::testing::Values(MemoryCase{3, "32-64MB", 32, 64, 64}, MemoryCase{3, "128MB", 128, 128, 128},
                                           MemoryCase{1, "M=256", 256, 256, 256},
                                           MemoryCase{1, "32-64MB", 32, 32, 64},
                                           MemoryCase{1, "512", 512, 512, 512}));

TEST(DriverUtility, ConstructionSetsTheInterfaceLanguage) {
  // Earlier tests in the same process may have set the global already. Clearing it first makes
  // sure that this construction is what fills it.
  g_wInterfaceLanguage = 0;
  CDriverUtility util;
  EXPECT_EQ(g_wInterfaceLanguage, GetUserDefaultUILanguage());
}

}  // namespace
