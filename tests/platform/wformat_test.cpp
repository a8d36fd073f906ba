// The formatter: conversions, argument sizes, bounds and the result conventions of each
// entry point; and the scanner.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/host/process.h"
#include "platform/windows.h"

namespace {

using std::u16string;

// Returns the formatted text by value so that it can sit in a table row, with any negative result
// shown as <invalid>. Output beyond 511 characters would be cut without a sign of it here, so keep
// the cases shorter.
u16string F(const WCHAR* format, ...) {
  WCHAR buf[512];
  va_list args;
  va_start(args, format);
  int n = kv_vformatw(buf, 512, format, args);
  va_end(args);
  return n < 0 ? u"<invalid>" : u16string(buf);
}

// The 8-bit counterpart of F. Here %s takes narrow text and %S wide text, the reverse of F, and
// expected results are bytes in the current ANSI code page.
std::string A(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  int n = kv_vformata(buf, 512, format, args);
  va_end(args);
  return n < 0 ? "<invalid>" : std::string(buf);
}

// Exposes the raw return value and lets the caller pick the capacity, for the truncation and
// failure cases that F hides.
int Core(WCHAR* buf, size_t capacity, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  int n = kv_vformatw(buf, capacity, format, args);
  va_end(args);
  return n;
}

// Resets on both sides of each test because the ANSI code page set through the host outlives a
// single call. A test may change it and leave the restoring to TearDown.
class WformatTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::ResetProcessFacts(); }
  void TearDown() override { kv::host::ResetProcessFacts(); }
};

struct Case {
  u16string got;
  u16string expected;
};

// The rows are already formatted when this runs. Rows carry no name, so a failure reports the
// zero-based index, and the remaining rows are still compared.
void Check(const std::vector<Case>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
  }
}

TEST_F(WformatTest, Integers) {
  Check({
      {F(u"%d", 42), u"42"},
      {F(u"%i", -42), u"-42"},
      {F(u"%5d|", 42), u"   42|"},
      {F(u"%-5d|", 42), u"42   |"},
      {F(u"%05d", -42), u"-0042"},
      {F(u"%+d % d", 42, 42), u"+42  42"},
      {F(u"%.3d", 7), u"007"},
      {F(u"%5.3d", 7), u"  007"},
      {F(u"%05.3d", 7), u"  007"},  // a precision turns zero padding off
      {F(u"%-05d|", 7), u"7    |"},
      {F(u"%.0d|", 0), u"|"},
      {F(u"%04d", 2006), u"2006"},
      {F(u"%02.02d:%02.02d", 9, 5), u"09:05"},
      {F(u"%u", 4294967295u), u"4294967295"},
      {F(u"%x %X", 255, 255), u"ff FF"},
      {F(u"%#x %#X %#x", 255, 255, 0), u"0xff 0XFF 0"},
      {F(u"%o %#o", 8, 8), u"10 010"},
      {F(u"%04x", 0xAB), u"00ab"},
      {F(u"%d", INT32_MIN), u"-2147483648"},
  });
}

// The argument after a sized one shows whether the right number of bits was taken, since a wrong
// size would disturb it. The short forms keep only the low bits: 70000 - 65536 gives 4464 for %hu,
// and 257 - 256 gives 1 for %hhu.
TEST_F(WformatTest, ArgumentSizesFollowWindows) {
  LONG l = -5;
  DWORD dw = 0xFFFFFFFFu;
  ULONG ul = 3000000000u;
  Check({
      // LONG and DWORD are 32-bit: %ld and %lx take 32 bits and the next argument follows.
      {F(u"%ld %d", l, 7), u"-5 7"},
      {F(u"%lx-%04x", dw, 0x1234), u"ffffffff-1234"},
      {F(u"%lu|%d", ul, 1), u"3000000000|1"},
      {F(u"%lld %d", INT64_MIN, 1), u"-9223372036854775808 1"},
      {F(u"%I64d %I64u", INT64_C(-1), UINT64_MAX), u"-1 18446744073709551615"},
      {F(u"%I64x", UINT64_C(0x123456789A)), u"123456789a"},
      {F(u"%I32d", -3), u"-3"},
      {F(u"%Id %Iu", static_cast<INT_PTR>(-9), static_cast<SIZE_T>(9)), u"-9 9"},
      {F(u"%zu %td", static_cast<size_t>(77), static_cast<ptrdiff_t>(-2)), u"77 -2"},
      {F(u"%jd", static_cast<intmax_t>(1) << 40), u"1099511627776"},
      {F(u"%hd %hu", 65535, 70000), u"-1 4464"},
      {F(u"%hhd %hhu", 255, 257), u"-1 1"},
      {F(u"%p", reinterpret_cast<void*>(0x1234)), u"0000000000001234"},
  });
}

// The %g rows sit on both sides of its switch to exponent form, which comes below exponent -4 or
// from the precision upwards, 6 by default. So 0.0001 and 100000 stay plain, while 0.00001 and 1e6
// do not.
TEST_F(WformatTest, FloatingPoint) {
  double inf = std::numeric_limits<double>::infinity();
  double nan = std::numeric_limits<double>::quiet_NaN();
  Check({
      {F(u"%f", 3.14159), u"3.141590"},
      {F(u"%1.2lf", 3.14159), u"3.14"},
      {F(u"%1.2lf", 2.675), u"2.67"},  // the double just below 2.675
      {F(u"%1.2lf", 8.4666), u"8.47"},
      {F(u"%2.2f", 1.5), u"1.50"},
      {F(u"%.0f", 0.75), u"1"},
      {F(u"%#.0f", 3.0), u"3."},
      {F(u"%8.3f|", -1.5), u"  -1.500|"},
      {F(u"%08.3f", -1.5), u"-001.500"},
      {F(u"%-8.1f|", 2.0), u"2.0     |"},
      {F(u"%+.1f", 2.0), u"+2.0"},
      {F(u"%f", -0.0), u"-0.000000"},
      {F(u"%e", 12345.678), u"1.234568e+04"},
      {F(u"%E", 0.000123), u"1.230000E-04"},
      {F(u"%.2e", 1e100), u"1.00e+100"},
      {F(u"%g", 0.0001), u"0.0001"},
      {F(u"%g", 0.00001), u"1e-05"},
      {F(u"%g", 123456789.0), u"1.23457e+08"},
      {F(u"%g", 100000.0), u"100000"},
      {F(u"%g", 1e6), u"1e+06"},
      {F(u"%g", 2.5), u"2.5"},
      {F(u"%g", 0.0), u"0"},
      {F(u"%G", 1e-10), u"1E-10"},
      {F(u"%#g", 1.0), u"1.00000"},
      {F(u"%.3g", 3.14159), u"3.14"},
      {F(u"%a", 1.0), u"0x1p+0"},
      {F(u"%f %f %F", inf, -inf, inf), u"inf -inf INF"},
      {F(u"%f", nan), u"nan"},
      {F(u"%5.1f|", inf), u"  inf|"},
      {F(u"%Lf", 2.5L), u"2.500000"},
      {F(u"%.1f", 1e20), u"100000000000000000000.0"},
  });
}

// In a wide format, plain %s and %c take wide arguments, while %S, %C and the h forms take narrow
// ones. A null string prints as (null).
TEST_F(WformatTest, StringsAndCharacters) {
  Check({
      {F(u"%s", u"abc"), u"abc"},
      {F(u"%5s|%-5s|", u"ab", u"cd"), u"   ab|cd   |"},
      {F(u"%.2s", u"abcdef"), u"ab"},
      {F(u"%ls %ws", u"wide", u"too"), u"wide too"},
      {F(u"%hs %S", "narrow", "also"), u"narrow also"},
      {F(u"%s", static_cast<const WCHAR*>(nullptr)), u"(null)"},
      {F(u"%hs", "\xE9t\xE9"), u"été"},  // 8-bit text in the ANSI code page
      {F(u"%c%c", u'A', u'é'), u"Aé"},
      {F(u"%hc%C", 'x', 'y'), u"xy"},
      {F(u"%3c|", u'z'), u"  z|"},
      {F(u"%s  (%s)", u"Driver", u"1.0.0.1"), u"Driver  (1.0.0.1)"},
      {F(u"%-12s\t\t%s", u"KVDRVUI.DLL", u"x"), u"KVDRVUI.DLL \t\tx"},
      {F(u"100%% %d%%", 5), u"100% 5%"},
  });
}

// A negative width from the arguments means left alignment, so -5 acts like %-5d. A negative
// precision counts as absent and gives the default six decimals. 2.25 is an exact tie and rounds
// to the even digit, 2.2, which width 7 pads with four spaces.
TEST_F(WformatTest, StarTakesWidthAndPrecisionFromTheArguments) {
  Check({
      {F(u"%*d|", 5, 42), u"   42|"},
      {F(u"%*d|", -5, 42), u"42   |"},
      {F(u"%-*d|", 4, 1), u"1   |"},
      {F(u"%.*f", 2, 3.14159), u"3.14"},
      {F(u"%.*s", 2, u"abcdef"), u"ab"},
      {F(u"%.*f", -1, 1.5), u"1.500000"},
      {F(u"%*.*f|", 7, 1, 2.25), u"    2.2|"},
  });
}

TEST_F(WformatTest, InvalidConversionsFailTheCall) {
  int n = 0;
  // The formatter refuses %n, though the scanner accepts it. After each failure the buffer must
  // still hold a terminated string, which the length check below relies on.
  for (const WCHAR* format : {u"%y", u"%n", u"abc%", u"%lq", u"%\u00E9"}) {
    WCHAR buf[16];
    EXPECT_EQ(Core(buf, 16, format), -1) << std::string(format, format + kv_wcslen(format));
    EXPECT_EQ(buf[kv_wcslen(buf)], 0);
  }
  EXPECT_EQ(kv_snwprintf(nullptr, 0, u"%n", &n), -1);
  WCHAR buf[8];
  // A bad format is reported as an invalid parameter, not as a buffer that is too small.
  EXPECT_EQ(StringCchPrintfW(buf, 8, u"%y", 1), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(buf[kv_wcslen(buf)], 0);
}

// The capacity includes the terminator: 4 leaves room for abc and a zero, and the # at index 4
// stays untouched. The result is the full length of 6 even so, which lets a null buffer with
// capacity 0 serve to measure text.
TEST_F(WformatTest, CoreReportsTheFullLengthAndNeverOverruns) {
  WCHAR buf[6];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(Core(buf, 4, u"abcdef"), 6);
  EXPECT_EQ(u16string(buf), u"abc");
  EXPECT_EQ(buf[4], u'#');
  EXPECT_EQ(Core(nullptr, 0, u"abcdef"), 6);
  EXPECT_EQ(kv_scwprintf(u"%d-%s", 12, u"ab"), 5);
}

TEST_F(WformatTest, WsprintfStopsAtItsLimit) {
  // The text and the buffer both exceed the limit of 1024 characters, so the cut comes from
  // wsprintfW itself: 1023 characters, the terminator at index 1023 and nothing beyond.
  u16string long_text(2000, u'x');
  std::vector<WCHAR> buf(4000, u'#');
  EXPECT_EQ(wsprintfW(buf.data(), u"%s", long_text.c_str()), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(buf[1024], u'#');
  EXPECT_EQ(wsprintfW(buf.data(), u"Tray%d", 3), 5);
  EXPECT_EQ(u16string(buf.data()), u"Tray3");
  char a[64];
  EXPECT_EQ(wsprintfA(a, "%s%d", "Roll", 2), 5);
  EXPECT_STREQ(a, "Roll2");
}

// Here cch counts the terminator, so 1234 just fits in 5, while 12345 is cut to 1234 and reported.
// A size of 1 leaves room for the terminator alone.
TEST_F(WformatTest, StringCchPrintfResults) {
  struct Row {
    size_t cch;
    int value;
    HRESULT hr;
    const char16_t* text;
  } rows[] = {
      {5, 1234, S_OK, u"1234"},
      {5, 12345, STRSAFE_E_INSUFFICIENT_BUFFER, u"1234"},
      {1, 7, STRSAFE_E_INSUFFICIENT_BUFFER, u""},
      {2, 7, S_OK, u"7"},
  };
  for (const auto& r : rows) {
    WCHAR buf[8];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(StringCchPrintfW(buf, r.cch, u"%d", r.value), r.hr);
    EXPECT_EQ(u16string(buf), r.text);
    // The first element past the stated size must keep its fill character. This needs each cch in
    // the table to stay below 8.
    EXPECT_EQ(buf[r.cch], u'#');
  }
  WCHAR buf[8] = u"keep";
  // With size 0 not even a terminator may be written, so the old text survives.
  EXPECT_EQ(StringCchPrintfW(buf, 0, u"%d", 1), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(u16string(buf), u"keep");
  EXPECT_EQ(StringCchPrintfW(buf, size_t{STRSAFE_MAX_CCH} + 1, u"%d", 1), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchPrintfW(nullptr, 8, u"%d", 1), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchPrintfW(buf, 8, nullptr), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(StringCbPrintfW(buf, 8, u"%s", u"abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);  // 4 WCHARs
  EXPECT_EQ(u16string(buf), u"abc");
  // One byte holds no whole WCHAR, so this counts as a size of zero characters.
  EXPECT_EQ(StringCbPrintfW(buf, 1, u"x"), STRSAFE_E_INVALID_PARAMETER);
  char a[8];
  EXPECT_EQ(StringCchPrintfA(a, 8, "%2.2f", 25.4 / 10), S_OK);
  EXPECT_STREQ(a, "2.54");
  EXPECT_EQ(StringCbPrintfA(a, 3, "%d", 123), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(a, "12");
}

// Unlike StringCchPrintfW, the count here may be used up entirely by text. Three characters in a
// count of 3 succeed without a terminator, and a count of 2 stores ab and returns -1.
TEST_F(WformatTest, SnwprintfTerminatesOnlyWhenThereIsRoom) {
  struct Row {
    size_t count;
    int result;
    const char16_t* stored;  // the characters written, terminator or not
    bool terminated;
  } rows[] = {
      {10, 3, u"abc", true},
      {4, 3, u"abc", true},
      {3, 3, u"abc", false},
      {2, -1, u"ab", false},
      {0, -1, u"", false},
  };
  for (const auto& r : rows) {
    WCHAR buf[12];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(kv_snwprintf(buf, r.count, u"%s", u"abc"), r.result) << r.count;
    size_t n = kv_wcslen(r.stored);
    // Compared by explicit length, because in the last three rows no terminator follows the text.
    EXPECT_EQ(u16string(buf, n), r.stored);
    EXPECT_EQ(buf[n], r.terminated ? u'\0' : u'#');
  }
  char a[4];
  EXPECT_EQ(kv_snprintf(a, 4, "%d", 12), 2);
  EXPECT_STREQ(a, "12");
  EXPECT_EQ(kv_snprintf(a, 2, "%d", 123), -1);
}

TEST_F(WformatTest, EightBitFormattingConvertsWideArguments) {
  EXPECT_EQ(A("%s|%S|%ls", "n", u"\u00E9", u"w"), "n|\xE9|w");
  EXPECT_EQ(A("%c%lc", 'a', u'\u00E9'), "a\xE9");
  EXPECT_EQ(A("%S", u"\u0416"), "?");  // not in 1252
  // Code page 1251 has U+0416 at byte 0xC6, so the character that just became a question mark now
  // converts in both directions. The fixture restores the code page.
  kv::host::SetAnsiCodePage(1251);
  EXPECT_EQ(A("%S", u"\u0416"), "\xC6");
  EXPECT_EQ(F(u"%hs", "\xC6"), u"\u0416");
}

TEST_F(WformatTest, DecimalPointIgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = old ? old : "C";
  // Either locale will do, as both write a decimal comma. If neither can be set, the locale is
  // unchanged and there is nothing to restore before skipping.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  EXPECT_EQ(F(u"%1.2lf", 3.14159), u"3.14");
  EXPECT_DOUBLE_EQ(kv_wcstod(u"2.5", nullptr), 2.5);
  float f = 0;
  EXPECT_EQ(kv_swscanf(u"1.5", u"%f", &f), 1);
  EXPECT_FLOAT_EQ(f, 1.5f);
  // The locale belongs to the whole process, so it must be put back for later tests. The checks
  // above are EXPECT, so a failed one still reaches this line.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// ---- Scanning ----------------------------------------------------------------------------

TEST_F(WformatTest, ScanNumbers) {
  int a = 0, b = 0;
  EXPECT_EQ(kv_swscanf(u" 12  34", u"%d %d", &a, &b), 2);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
  // The width ends the first number after three digits, and the second conversion goes on from
  // there without needing a space.
  EXPECT_EQ(kv_swscanf(u"123456", u"%3d%d", &a, &b), 2);
  EXPECT_EQ(a, 123);
  EXPECT_EQ(b, 456);
  // %x accepts the 0x prefix, and %i picks the base from the prefix: the leading zero makes 017
  // octal, which is 15.
  EXPECT_EQ(kv_swscanf(u"0x1f 017", u"%x %i", &a, &b), 2);
  EXPECT_EQ(a, 31);
  EXPECT_EQ(b, 15);
  LONG l = 0;
  LONGLONG ll = 0;
  short h = 0;
  // 9000000000 does not fit in 32 bits, so it comes back whole only if %I64d stores 64 bits.
  EXPECT_EQ(kv_swscanf(u"-5 9000000000 -2", u"%ld %I64d %hd", &l, &ll, &h), 3);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(ll, 9000000000LL);
  EXPECT_EQ(h, -2);
  float f = 0;
  double d = 0;
  EXPECT_EQ(kv_swscanf(u"1.25 -3e2", u"%f %lf", &f, &d), 2);
  EXPECT_FLOAT_EQ(f, 1.25f);
  EXPECT_DOUBLE_EQ(d, -300.0);
  EXPECT_EQ(kv_swscanf(u"x=5;", u"x=%d;", &a), 1);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(kv_swscanf(u"%7", u"%%%d", &a), 1);
  EXPECT_EQ(a, 7);
}

// Input that ends before the first conversion gives -1, and blanks alone count as such. Input that
// is there but does not match gives 0 and leaves the variable alone. Once something has been
// stored, running out of input just returns the count so far.
TEST_F(WformatTest, ScanResultCounts) {
  int a = -1, n = -1;
  EXPECT_EQ(kv_swscanf(u"", u"%d", &a), -1);
  EXPECT_EQ(kv_swscanf(u"   ", u"%d", &a), -1);
  EXPECT_EQ(kv_swscanf(u"abc", u"%d", &a), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(kv_swscanf(u"12abc", u"%d%n", &a, &n), 1);  // %n is not counted
  EXPECT_EQ(n, 2);
  // The star reads 7 and drops it: no argument is used and nothing is added to the count.
  EXPECT_EQ(kv_swscanf(u"7 8", u"%*d %d", &a), 1);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(kv_swscanf(u"5", u"%d %d", &a, &n), 1);
}

TEST_F(WformatTest, ScanText) {
  WCHAR w1[16] = {}, w2[16] = {};
  EXPECT_EQ(kv_swscanf(u"abc def", u"%s %s", w1, w2), 2);
  EXPECT_EQ(u16string(w1), u"abc");
  EXPECT_EQ(u16string(w2), u"def");
  // The first set stops before the comma, which the literal in the format then consumes. The
  // second set includes the space, so it takes b c as one piece where %s would stop at b.
  EXPECT_EQ(kv_swscanf(u"a,b c", u"%[^,],%[a-z ]", w1, w2), 2);
  EXPECT_EQ(u16string(w1), u"a");
  EXPECT_EQ(u16string(w2), u"b c");
  // %2c stores exactly two characters and no terminator, so they are checked one by one.
  EXPECT_EQ(kv_swscanf(u"xyz", u"%2c", w1), 1);
  EXPECT_EQ(w1[0], u'x');
  EXPECT_EQ(w1[1], u'y');
  char narrow[8] = {};
  // The width limits the read to three characters, each becoming one byte in the ANSI code page,
  // and the exclamation mark stays unread.
  EXPECT_EQ(kv_swscanf(u"\u00E9t\u00E9!", u"%3hs", narrow), 1);
  EXPECT_STREQ(narrow, "\xE9t\xE9");
}

}  // namespace
