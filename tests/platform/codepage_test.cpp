// Code-page conversions: the tables of the common code pages, UTF-8 edge cases, size
// probes and the documented errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/process.h"
#include "platform/windows.h"

namespace {

using std::string;
using std::u16string;

// Checks conversions in both directions between code pages and UTF-16, together with the queries
// about code pages. ToWide and ToBytes ask for the size first and then convert into a buffer of
// just that size, so the tests that use them also check that both calls agree on the length. Tests
// that need special flags, a count of -1, a short buffer or a particular error call the API
// directly. The ANSI and OEM code pages are process-wide settings, so the fixture resets them
// before and after each test.
class CodePageTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::ResetProcessFacts(); }
  void TearDown() override { kv::host::ResetProcessFacts(); }
};

// Converts with a probe first, as callers do; "<error N>" on failure.
u16string ToWide(UINT cp, DWORD flags, const string& bytes) {
  int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  // Zero means failure, and an empty input ends here too, because a count of 0 is itself an error.
  // The marker then shows up as a mismatch in the caller's comparison.
  if (n == 0) return u"<error>";
  u16string out(static_cast<size_t>(n), u'\0');
  // The buffer has no room to spare, so a conversion that needs more than the probe reported fails
  // here.
  EXPECT_EQ(MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
  return out;
}

// The counterpart of ToWide. The default character goes to the probe as well, because it can
// change the size: a double-byte default takes two bytes for one unmappable character.
string ToBytes(UINT cp, const u16string& text, BOOL* used_default = nullptr, const char* default_char = nullptr) {
  int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, default_char,
                              used_default);
  if (n == 0) return "<error>";
  string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, default_char,
                                used_default),
            n);
  return out;
}

TEST_F(CodePageTest, DecodesTheCommonCodePages) {
  struct Case {
    UINT cp;
    string bytes;
    u16string text;
  } cases[] = {
      {1252, "\x80\xE9\x9F", u"€éŸ"},
      {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // unassigned C1 bytes
      {CP_ACP, "\xE9", u"é"},
      {437, "\x82\xB0\xE1", u"é░ß"},
      {CP_OEMCP, "\x9C", u"£"},
      {850, "\x9B", u"ø"},
      {1250, "\x8A\xB9", u"Šą"},
      {1251, "\xC6\xE0", u"Жа"},
      {1253, "\xC1\xF9", u"Αω"},
      {1254, "\xD0\xFD", u"Ğı"},
      {1255, "\xE0", u"א"},
      {1256, "\xC7", u"ا"},
      {1257, "\xC0", u"Ą"},
      {1258, "\xC3", u"Ă"},
      {874, "\xA1", u"ก"},
      {932, "\x82\xA0\xB1\x41", u"あｱA"},
      {936, "\xC4\xE3\xBA\xC3", u"你好"},
      {949, "\xB0\xA1", u"가"},
      {950, "\xA4\xA4", u"中"},
      {CP_UTF8, "h\xC3\xA9\xE2\x82\xAC", u"hé€"},
      {CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
  };
  // Each row is checked both ways, so a new row has to be an exact inverse pair. For example, 932
  // turns the four bytes 82 A0 B1 41 into three characters, of two, one and one bytes, and back
  // again.
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(c.cp, 0, c.bytes), c.text) << "code page " << c.cp;
    EXPECT_EQ(ToBytes(c.cp, c.text), c.bytes) << "code page " << c.cp;
  }
}

TEST_F(CodePageTest, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    string bytes;
    u16string text;
  } cases[] = {
      {"\xC3(", u"\uFFFD("},                    // missing continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"a\xE2\x82", u"a\uFFFD"},                // cut short at the end
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  // The number of U+FFFD depends on how far a sequence was valid: E2 82 is a correct start and
  // becomes one, while in F4 90 80 80 the second byte is already out of range, so each of the four
  // bytes becomes its own.
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(CP_UTF8, 0, c.bytes), c.text);
    SetLastError(0);
    // With the strict flag the size probe already fails, without an output buffer.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                  nullptr, 0),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST_F(CodePageTest, UndefinedBytesOfTableCodePages) {
  // Table code pages put a question mark where UTF-8 decoding puts U+FFFD.
  EXPECT_EQ(ToWide(1253, 0, "a\xAA"), u"a?");
  EXPECT_EQ(ToWide(932, 0, "\x82"), u"?");  // a lead byte without its trail
  // An undefined single byte, a lead byte at the end of the input, and a lead byte followed by
  // 0x20, which is no valid trail. The first element spells out the type that the others take.
  for (auto [cp, bytes] : {std::pair<UINT, string>{1253, "\xAA"}, {932, "\x82"}, {932, "\x82\x20"}}) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

TEST_F(CodePageTest, EveryByteOfSingleByteCodePagesRoundTrips) {
  for (UINT cp : {437u, 850u, 1250u, 1251u, 1252u, 1254u, 1257u}) {
    for (int b = 1; b < 256; ++b) {
      char byte = static_cast<char>(b);
      WCHAR w = 0;
      // The strict flag makes an unassigned byte fail, and such bytes are skipped: the round trip
      // is required of the defined ones.
      if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &byte, 1, &w, 1) != 1) continue;
      char back = 0;
      // Starts as TRUE, so the later check shows that the call itself cleared it.
      BOOL used = TRUE;
      ASSERT_EQ(WideCharToMultiByte(cp, 0, &w, 1, &back, 1, nullptr, &used), 1);
      EXPECT_EQ(back, byte) << "code page " << cp << " byte " << b;
      EXPECT_FALSE(used);
    }
  }
}

TEST_F(CodePageTest, TerminatedInputCountsItsTerminator) {
  // A count of -1 measures the text up to and including its terminator: three letters give 4, and
  // an empty text gives 1.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", -1, nullptr, 0), 1);
  WCHAR w[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, w, 4), 4);
  EXPECT_EQ(u16string(w), u"abc");
  // Two bytes for the letter in UTF-8 and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"é", -1, nullptr, 0, nullptr, nullptr), 3);
  char a[3];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"é", -1, a, 3, nullptr, nullptr), 3);
  EXPECT_STREQ(a, "\xC3\xA9");
}

TEST_F(CodePageTest, SmallBuffersFailWithoutSplittingCharacters) {
  WCHAR w[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, w, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  // One unit for the letter and two for the surrogate pair make three, and the buffer holds two.
  // The call fails, yet the letter that did fit has been written.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xF0\x9F\x98\x80", 5, w, 2), 0);  // the pair does not fit
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(w[0], u'a');
  char a[2] = {'#', '#'};
  SetLastError(0);
  // One byte for the letter and two for the kana: the second character would need a[1] and one
  // byte more, so a[1] must keep its filler.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"aあ", 2, a, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(a[1], '#');  // no half of a double-byte character
}

TEST_F(CodePageTest, ParameterAndFlagErrors) {
  char a[8];
  WCHAR w[8];
  // The calls differ in function and arguments, so each row holds a callable. The lambdas capture
  // the buffers by reference and run in the loop below, while both are still alive.
  struct Case {
    std::function<int()> call;
    DWORD error;
    const char* what;
  } cases[] = {
      {[&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, w, 8); }, ERROR_INVALID_PARAMETER, "null source"},
      {[&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 0, w, 8); }, ERROR_INVALID_PARAMETER, "empty count"},
      {[&] { return MultiByteToWideChar(CP_ACP, 0, "abc", -2, w, 8); }, ERROR_INVALID_PARAMETER, "count below -1"},
      {[&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 8); }, ERROR_INVALID_PARAMETER, "null output"},
      {[&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, w, -1); }, ERROR_INVALID_PARAMETER,
       "negative output size"},
      {[&] { return MultiByteToWideChar(12345, 0, "abc", 3, w, 8); }, ERROR_INVALID_PARAMETER, "unknown code page"},
      {[&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, w, 8); }, ERROR_INVALID_FLAGS,
       "UTF-8 flags"},
      {[&] { return MultiByteToWideChar(1252, MB_PRECOMPOSED | MB_COMPOSITE, "abc", 3, w, 8); }, ERROR_INVALID_FLAGS,
       "contradicting flags"},
      {[&] { return MultiByteToWideChar(1252, 0x100, "abc", 3, w, 8); }, ERROR_INVALID_FLAGS, "unknown flag"},
      {[&] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 3, a, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER,
       "null source"},
      {[&] { return WideCharToMultiByte(CP_ACP, 0, u"abc", 0, a, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER,
       "empty count"},
      {[&] { return WideCharToMultiByte(CP_ACP, 0, u"abc", 3, nullptr, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER, "null output"},
      {[&] { return WideCharToMultiByte(12345, 0, u"abc", 3, a, 8, nullptr, nullptr); }, ERROR_INVALID_PARAMETER,
       "unknown code page"},
      {[&] { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, a, 8, "?", nullptr); }, ERROR_INVALID_PARAMETER,
       "UTF-8 with a default character"},
      {[&] {
         // Never read here: passing the pointer at all is what UTF-8 refuses.
         BOOL used;
         return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, a, 8, nullptr, &used);
       },
       ERROR_INVALID_PARAMETER, "UTF-8 with a used-default flag"},
      {[&] { return WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"abc", 3, a, 8, nullptr, nullptr); },
       ERROR_INVALID_FLAGS, "UTF-8 flags"},
      {[&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"abc", 3, a, 8, nullptr, nullptr); },
       ERROR_INVALID_FLAGS, "strict flag outside UTF-8"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so an error left by the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(CodePageTest, UnmappableCharactersTakeTheDefaultCharacter) {
  BOOL used = FALSE;
  EXPECT_EQ(ToBytes(1252, u"aЖb", &used), "a?b");
  EXPECT_TRUE(used);
  // The flag still holds TRUE from the call above, so the call has to write FALSE and not leave it
  // alone.
  EXPECT_EQ(ToBytes(1252, u"ab", &used), "ab");
  EXPECT_FALSE(used);
  // Three units but two characters: the surrogate pair is replaced as a whole, by one default
  // character.
  EXPECT_EQ(ToBytes(1252, u"Ж\U0001F600", &used, "*"), "**");
  EXPECT_EQ(ToBytes(932, u"a\u0E01", &used, "\x81\x48"), "a\x81\x48");  // a double-byte default
}

TEST_F(CodePageTest, LoneSurrogatesInUtf8) {
  // The lone surrogate becomes the three UTF-8 bytes of U+FFFD. The escape ends at z, which is not
  // a hexadecimal digit.
  EXPECT_EQ(ToBytes(CP_UTF8, u"a\xD800z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(ToBytes(CP_UTF8, u"\xDC00"), "\xEF\xBF\xBD");
  SetLastError(0);
  const WCHAR lone[] = {u'a', 0xD800};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 2, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // A complete pair passes the strict flag: two units become one four-byte sequence.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\U0001F600", 2, nullptr, 0, nullptr, nullptr), 4);
}

TEST_F(CodePageTest, AnsiCodePageIsAProcessSetting) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  kv::host::SetAnsiCodePage(1251);
  EXPECT_EQ(GetACP(), 1251u);
  // CP_ACP is resolved at the time of the call, so the new setting takes effect at once in both
  // directions.
  EXPECT_EQ(ToWide(CP_ACP, MB_PRECOMPOSED, "\xC6"), u"Ж");
  EXPECT_EQ(ToBytes(CP_ACP, u"Ж"), "\xC6");
  kv::host::SetAnsiCodePage(4242);  // not a code page: ignored
  EXPECT_EQ(GetACP(), 1251u);
  kv::host::SetOemCodePage(850);
  EXPECT_EQ(GetOEMCP(), 850u);
  kv::host::ResetProcessFacts();
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
}

TEST_F(CodePageTest, ValidCodePagesAndTheirInformation) {
  struct Case {
    UINT cp;
    bool valid;
  } cases[] = {{1252, true}, {CP_UTF8, true}, {437, true}, {932, true}, {950, true}, {28591, true},
               {CP_ACP, false}, {CP_OEMCP, false}, {1200, false}, {12345, false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidCodePage(c.cp) != 0, c.valid) << c.cp;

  CPINFO info;
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.DefaultChar[0], '?');
  // LeadByte lists ranges as pairs of first and last byte and ends with zeros, so a leading zero
  // means there are no lead bytes. For 932 the first pair is 0x81 to 0x9F and the next begins at
  // 0xE0.
  EXPECT_EQ(info.LeadByte[0], 0);
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  EXPECT_EQ(info.LeadByte[0], 0x81);
  EXPECT_EQ(info.LeadByte[1], 0x9F);
  EXPECT_EQ(info.LeadByte[2], 0xE0);
  ASSERT_TRUE(GetCPInfo(CP_UTF8, &info));
  EXPECT_EQ(info.MaxCharSize, 4u);
  EXPECT_FALSE(GetCPInfo(12345, &info));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x82));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0x41));
  // This variant uses the ANSI code page, here the single-byte 1252, so a byte that leads in 932
  // does not lead here.
  EXPECT_FALSE(IsDBCSLeadByte(0x82));  // 1252
}

}  // namespace
