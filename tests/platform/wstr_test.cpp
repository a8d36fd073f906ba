// String functions: bounds, null handling, case mapping, comparison order and the
// CRT-like conversions.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <string>

#include "platform/host/process.h"
#include "platform/windows.h"

namespace {

using std::u16string;

// Reduces a comparison result to -1, 0 or 1, so a test can check the direction without depending
// on the magnitude. A result of -7 becomes -1.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Shared state for the tests is the process-wide settings behind kv::host, which the eight-bit
// case test changes by choosing another ANSI code page.
class WstrTest : public ::testing::Test {
 protected:
  // Resetting before the test as well as after it means a test does not depend on what ran earlier
  // in the same process.
  void SetUp() override { kv::host::ResetProcessFacts(); }
  void TearDown() override { kv::host::ResetProcessFacts(); }
};

TEST_F(WstrTest, LengthsOfNullAndEmptyStrings) {
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenW(u""), 0);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA("abcd"), 4);
}

// A destination prefilled with '#' shows both where the copy stops and that the rest of the buffer
// is not padded with zeros, unlike kv_wcsncpy.
TEST_F(WstrTest, LstrcpynIsBoundedAndAlwaysTerminates) {
  struct Case {
    const char16_t* src;
    // Capacity including the terminator. With max 5, "hello" keeps four characters and becomes
    // "hell"; with max 1 there is room for the terminator alone.
    int max;
    const char16_t* expected;
  } cases[] = {
      {u"hello", 10, u"hello"}, {u"hello", 6, u"hello"}, {u"hello", 5, u"hell"},
      {u"hello", 1, u""},       {u"", 4, u""},
  };
  for (const auto& c : cases) {
    WCHAR buf[16];
    std::fill(std::begin(buf), std::end(buf), u'#');
    EXPECT_EQ(lstrcpynW(buf, c.src, c.max), buf);
    EXPECT_EQ(u16string(buf), c.expected) << "max " << c.max;
    // The slot after the terminator must still hold the fill. For "hell" the terminator is at
    // index 4, so index 5 is checked.
    EXPECT_EQ(buf[lstrlenW(c.expected) + 1], u'#') << "wrote past the terminator";
  }
  WCHAR untouched[4] = {u'x', u'y', 0, 0};
  // A capacity of 0 leaves no room even for a terminator, so nothing is written and the old text
  // "xy" survives.
  lstrcpynW(untouched, u"abc", 0);
  EXPECT_EQ(u16string(untouched), u"xy");
  char narrow[4];
  lstrcpynA(narrow, "abcdef", sizeof(narrow));
  EXPECT_STREQ(narrow, "abc");
}

// A null source or destination makes the call return null instead of faulting.
TEST_F(WstrTest, CopyAndAppendRefuseNullArguments) {
  WCHAR buf[8] = u"ab";
  EXPECT_EQ(lstrcpyW(nullptr, u"x"), nullptr);
  EXPECT_EQ(lstrcpyW(buf, nullptr), nullptr);
  EXPECT_EQ(lstrcatW(buf, nullptr), nullptr);
  EXPECT_EQ(lstrcpynW(nullptr, u"x", 4), nullptr);
  // Getting "abcd" here also proves that the refused calls above left the initial "ab" in place.
  EXPECT_EQ(lstrcatW(buf, u"cd"), buf);
  EXPECT_EQ(u16string(buf), u"abcd");
  char a[8] = "x";
  // The nesting works because lstrcpyA returns its destination, which then becomes the destination
  // of the append.
  EXPECT_STREQ(lstrcatA(lstrcpyA(a, "ab"), "cd"), "abcd");
}

// Word sort compares in levels: base letters decide first, then accents, then case. That is why
// "résumé" sorts after "resume" yet before "rf", whose second letter already differs.
TEST_F(WstrTest, LstrcmpUsesWordSortOrder) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int cmp;   // lstrcmpW
    // The result when case is ignored. It differs from cmp where case is the sole difference, as
    // with "a" and "A": -1 against 0.
    int cmpi;  // lstrcmpiW
  } cases[] = {
      {u"abc", u"abc", 0, 0},
      {u"a", u"B", -1, -1},          // letters before case, unlike code order
      {u"a", u"A", -1, 0},           // lower case first
      {u"ÄRGER", u"ärger", 1, 0},
      {u"abc", u"abd", -1, -1},
      {u"ab", u"abc", -1, -1},
      {u"", u"a", -1, -1},
      {u"coop", u"co-op", -1, -1},   // the hyphen counts only at the end
      {u"co-op", u"cop", -1, -1},
      {u"resume", u"résumé", -1, -1},  // accents after base letters
      {u"résumé", u"rf", -1, -1},
      {u"10", u"9", -1, -1},         // digit by digit
      {u"9", u"a", -1, -1},          // digits before letters
      {u" a", u"a", -1, -1},         // symbols before digits and letters
      {u"z", u"þ", -1, -1},
      {u"ω", u"Ж", -1, -1},          // Greek before Cyrillic
      {u"ПРИВЕТ", u"привет", 1, 0},
      {u"KVPRPROC", u"kvprproc", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Sign(lstrcmpW(c.a, c.b)), c.cmp);
    // Swapping the arguments must flip the sign, which sorting code relies on for a consistent
    // order.
    EXPECT_EQ(Sign(lstrcmpW(c.b, c.a)), -c.cmp);
    EXPECT_EQ(Sign(lstrcmpiW(c.a, c.b)), c.cmpi);
  }
  // Null is accepted and sorts before strings, including the empty one on the next line; two nulls
  // are equal.
  EXPECT_LT(lstrcmpW(nullptr, u"a"), 0);
  EXPECT_GT(lstrcmpiW(u"", nullptr), 0);
  EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
  EXPECT_EQ(lstrcmpiA("Modal", "MODAL"), 0);
  EXPECT_LT(lstrcmpA("a", "B"), 0);
}

// Covers explicit lengths and the flags that drop one kind of difference. Without flags, "e"
// followed by a combining accent already equals the single character "é", while "ß" does not match
// "SS" even when case is ignored.
TEST_F(WstrTest, CompareStringFlagsAndCounts) {
  struct Case {
    DWORD flags;
    const char16_t* a;
    // Length in WCHARs, or -1 to read up to the terminator. With 3, "abcdef" is compared as "abc"
    // and equals it; with 4 it is "abcd" and sorts after "abc".
    int cch_a;
    const char16_t* b;
    int cch_b;
    // One of the CSTR_ values, which are 1, 2 and 3 for less, equal and greater. Zero is left to
    // mean failure, so the result must not be read like that of lstrcmpW.
    int expected;
  } cases[] = {
      {0, u"abcdef", 3, u"abc", -1, CSTR_EQUAL},
      {0, u"abc", -1, u"abcdef", 4, CSTR_LESS_THAN},
      {0, u"", 0, u"", -1, CSTR_EQUAL},
      {NORM_IGNORECASE, u"TRUE", -1, u"true", -1, CSTR_EQUAL},
      {NORM_IGNORECASE, u"straße", -1, u"STRASSE", -1, CSTR_GREATER_THAN},
      {NORM_IGNORENONSPACE, u"café", -1, u"cafe", -1, CSTR_EQUAL},
      {NORM_IGNORENONSPACE, u"cafe\u0301", -1, u"cafe", -1, CSTR_EQUAL},
      {0, u"cafe\u0301", -1, u"café", -1, CSTR_EQUAL},
      {NORM_IGNORESYMBOLS, u"a-b c!", -1, u"abc", -1, CSTR_EQUAL},
      {SORT_STRINGSORT, u"co-op", -1, u"coop", -1, CSTR_LESS_THAN},
      {NORM_IGNOREWIDTH, u"ＡＢＣ", -1, u"ABC", -1, CSTR_EQUAL},
      {0, u"ＡＢＣ", -1, u"ABC", -1, CSTR_GREATER_THAN},
  };
  for (const auto& c : cases) {
    // SORT_STRINGSORT treats the hyphen as an ordinary symbol that sorts before letters, so
    // "co-op" comes before "coop". In the default word sort of the lstrcmp test the order is the
    // reverse.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, c.cch_a, c.b, c.cch_b), c.expected)
        << "case " << (&c - cases);
  }
}

TEST_F(WstrTest, CompareStringErrors) {
  // Clearing the last error first ensures that the code read afterwards was set by this call and
  // is not left over.
  SetLastError(0);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  // A length of -1 means null-terminated, but -2 is refused as a bad parameter.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"a", -2, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  // An unsupported flag bit has its own error code, distinct from the one for bad strings or
  // lengths.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, u"a", -1, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

// Ordinal comparison looks at code units, with no locale rules. 'a' is 0x61 and 'B' is 0x42, so
// "a" is greater; once case is ignored, 'A' at 0x41 is less than 'B'.
TEST_F(WstrTest, CompareStringOrdinalIsCodeUnitOrder) {
  EXPECT_EQ(CompareStringOrdinal(u"a", -1, u"B", -1, FALSE), CSTR_GREATER_THAN);
  EXPECT_EQ(CompareStringOrdinal(u"a", -1, u"B", -1, TRUE), CSTR_LESS_THAN);
  // Ignoring case covers accented letters too, not just ASCII.
  EXPECT_EQ(CompareStringOrdinal(u"Ékran", -1, u"éKRAN", -1, TRUE), CSTR_EQUAL);
  // The count of 1 cuts "ab" down to "a", so the two sides are equal.
  EXPECT_EQ(CompareStringOrdinal(u"ab", 1, u"a", -1, FALSE), CSTR_EQUAL);
  EXPECT_EQ(CompareStringOrdinal(u"a", -1, u"ab", -1, FALSE), CSTR_LESS_THAN);
}

// Each row is converted to upper case and then back, in the same buffer, so one table covers both
// directions.
TEST_F(WstrTest, CaseMappingCoversLatinGreekAndCyrillic) {
  struct Case {
    const char16_t* lower;
    const char16_t* upper;
  } cases[] = {
      {u"abcxyz", u"ABCXYZ"},
      {u"àéîõüçñøþ", u"ÀÉÎÕÜÇÑØÞ"},    // Latin-1
      {u"āăąćčďēęğħīıĳķłńňőœřśšţťūůűźżž", u"ĀĂĄĆČĎĒĘĞĦĪIĲĶŁŃŇŐŒŘŚŠŢŤŪŮŰŹŻŽ"},  // Extended-A
      {u"αβγδεζηθικλμνξοπρστυφχψω", u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"},
      {u"άέήίόύώ", u"ΆΈΉΊΌΎΏ"},
      {u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {u"ђєіїјљњћџґ", u"ЂЄІЇЈЉЊЋЏҐ"},
      {u"ａｚ", u"ＡＺ"},
      {u"12-_ ", u"12-_ "},
  };
  for (const auto& c : cases) {
    // The functions convert in place and return the pointer they were given, so the literal has to
    // be copied into writable storage first.
    u16string s = c.lower;
    EXPECT_EQ(CharUpperW(s.data()), s.data());
    EXPECT_EQ(s, c.upper);
    // Dotless ı maps to plain I, whose lower case is the dotted i, so a row containing it cannot
    // return to its starting text.
    if (u16string(c.lower).find(u'ı') == u16string::npos) {
      EXPECT_EQ(CharLowerW(s.data()), s.data());
      EXPECT_EQ(s, c.lower);
    }
  }
  // Characters whose simple mappings are not their own inverse.
  struct One {
    // The expected upper and lower forms are both taken from in, not from one another. For example
    // ς gives Σ going up but stays ς going down, although the lower case of Σ is σ.
    char16_t in, upper, lower;
  } ones[] = {
      {u'ÿ', u'Ÿ', u'ÿ'},          {u'ß', u'ß', u'ß'},          {u'ς', u'Σ', u'ς'},
      {u'İ', u'İ', u'i'},          {0x00B5, 0x039C, 0x00B5},    {0x01C5, 0x01C4, 0x01C6},
      {0x212A, 0x212A, u'k'},
  };
  for (const auto& o : ones) {
    // The cast makes a failure message show the character code as a number.
    EXPECT_EQ(kv_towupper(o.in), o.upper) << static_cast<int>(o.in);
    EXPECT_EQ(kv_towlower(o.in), o.lower) << static_cast<int>(o.in);
  }
}

// When the pointer argument holds a value that fits in 16 bits, it is taken as a character and not
// as an address. The converted character comes back the same way, so the result must not be
// dereferenced.
TEST_F(WstrTest, CharUpperTakesOneCharacterInThePointerValue) {
  auto as_pointer = [](char16_t c) { return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(c)); };
  EXPECT_EQ(CharUpperW(as_pointer(u'é')), as_pointer(u'É'));
  EXPECT_EQ(CharLowerW(as_pointer(u'Ж')), as_pointer(u'ж'));
  // A character without case comes back unchanged.
  EXPECT_EQ(CharUpperW(as_pointer(u'1')), as_pointer(u'1'));
}

// The count governs the conversion, not a terminator: with 5, the zero at index 2 is passed over,
// 'c' and 'd' are converted, and the 'e' at index 5 is left alone.
TEST_F(WstrTest, CharUpperBuffConvertsExactlyTheCount) {
  WCHAR buf[] = {u'a', u'b', 0, u'c', u'd', u'e'};
  EXPECT_EQ(CharUpperBuffW(buf, 5), 5u);
  // The explicit length of 6 is needed because a string built from the pointer alone would end at
  // the embedded zero.
  EXPECT_EQ(u16string(buf, 6), (u16string{u'A', u'B', 0, u'C', u'D', u'e'}));
  EXPECT_EQ(CharLowerBuffW(buf, 1), 1u);
  EXPECT_EQ(buf[0], u'a');
  EXPECT_EQ(buf[1], u'B');
  // A null buffer converts nothing, which the returned count of 0 reports.
  EXPECT_EQ(CharUpperBuffW(nullptr, 3), 0u);
}

// The narrow functions read bytes above 0x7F through the ANSI code page. After the reset in SetUp
// that is 1252, where 0xE9 is é and 0xC9 is É.
TEST_F(WstrTest, EightBitCaseFollowsTheAnsiCodePage) {
  char latin[] = "\xE9t\xE9";  // "été" in 1252
  CharUpperA(latin);
  EXPECT_STREQ(latin, "\xC9T\xC9");
  // The new code page applies to the calls that follow and lasts until the facts are reset, which
  // TearDown does.
  kv::host::SetAnsiCodePage(1251);
  char cyrillic[] = "\xE6\xE0";  // "жа" in 1251
  EXPECT_EQ(CharUpperBuffA(cyrillic, 2), 2u);
  EXPECT_STREQ(cyrillic, "\xC6\xC0");
  CharLowerA(cyrillic);
  EXPECT_STREQ(cyrillic, "\xE6\xE0");
}

// Checks classification beyond ASCII. The kana あ is a letter with neither case, the Arabic digit ٣
// counts as a digit, the euro sign is punctuation, and the no-break and ideographic spaces are
// spaces.
TEST_F(WstrTest, CharacterClasses) {
  struct Case {
    char16_t c;
    bool alpha, digit, space, upper, lower, punct;
  } cases[] = {
      {u'a', 1, 0, 0, 0, 1, 0},   {u'Z', 1, 0, 0, 1, 0, 0},   {u'5', 0, 1, 0, 0, 0, 0},
      {u'é', 1, 0, 0, 0, 1, 0},   {u'Ж', 1, 0, 0, 1, 0, 0},   {u'ω', 1, 0, 0, 0, 1, 0},
      {u'あ', 1, 0, 0, 0, 0, 0},  {u'٣', 0, 1, 0, 0, 0, 0},   {u'_', 0, 0, 0, 0, 0, 1},
      {u'-', 0, 0, 0, 0, 0, 1},   {u'€', 0, 0, 0, 0, 0, 1},   {u' ', 0, 0, 1, 0, 0, 0},
      {u'\t', 0, 0, 1, 0, 0, 0},  {0x00A0, 0, 0, 1, 0, 0, 0}, {0x3000, 0, 0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    // The class functions may return any nonzero value for yes, so the result is turned into a
    // bool before the comparison.
    EXPECT_EQ(kv_iswalpha(c.c) != 0, c.alpha);
    EXPECT_EQ(kv_iswdigit(c.c) != 0, c.digit);
    // There is no column for alphanumeric: it must equal letter or digit, both here and for
    // IsCharAlphaNumericW.
    EXPECT_EQ(kv_iswalnum(c.c) != 0, c.alpha || c.digit);
    EXPECT_EQ(kv_iswspace(c.c) != 0, c.space);
    EXPECT_EQ(kv_iswupper(c.c) != 0, c.upper);
    EXPECT_EQ(kv_iswlower(c.c) != 0, c.lower);
    EXPECT_EQ(kv_iswpunct(c.c) != 0, c.punct);
    EXPECT_EQ(IsCharAlphaNumericW(c.c) != 0, c.alpha || c.digit);
    EXPECT_EQ(IsCharUpperW(c.c) != 0, c.upper);
  }
  EXPECT_TRUE(kv_iswxdigit(u'F'));
  EXPECT_FALSE(kv_iswxdigit(u'g'));
  EXPECT_TRUE(kv_iswcntrl(u'\n'));
  EXPECT_FALSE(kv_iswprint(u'\n'));
  // A space is printable but not graphic, which is the one difference between these two classes
  // that the test pins down.
  EXPECT_TRUE(kv_iswprint(u' '));
  EXPECT_FALSE(kv_iswgraph(u' '));
}

TEST_F(WstrTest, LCMapStringSizesAndCases) {
  // A destination size of 0 asks for the needed size. With -1 the terminator is included, so "abc"
  // needs 4; with an explicit length of 2 it is not, so the answer is 2.
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, nullptr, 0), 4);
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", 2, nullptr, 0), 2);
  WCHAR buf[8];
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"šaf", -1, buf, 8), 4);
  EXPECT_EQ(u16string(buf), u"ŠAF");
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_LOWERCASE, u"ŠAF", -1, buf, 8), 4);
  EXPECT_EQ(u16string(buf), u"šaf");
  SetLastError(0);
  // The result needs four WCHARs with its terminator and the buffer is declared as three, so the
  // call fails with 0.
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, buf, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Upper and lower case cannot be requested together. The error left by the previous call is a
  // different code, so it needs no clearing here.
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LOWERCASE, u"abc", -1, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

// ---- Safe strings ------------------------------------------------------------------------

constexpr char16_t kFill = u'#';

// A destination filled with a marker character, so that writes beyond the stated size show up. Its
// 12 slots are more than the sizes the copy tests claim, which keeps the first slot past the limit
// readable.
struct Buffer {
  WCHAR data[12];
  Buffer() { std::fill(std::begin(data), std::end(data), kFill); }
  // Reads up to the first zero, so it may be called only after something has written a terminator.
  u16string text() const { return u16string(data); }
};

TEST_F(WstrTest, StringCchCopyTruncatesAndTerminates) {
  struct Case {
    // Size in characters with the terminator included. "abc" fits exactly in 4; with 3 it is cut
    // to "ab" and the error is reported, but the text is still terminated.
    size_t cch;
    const char16_t* src;
    HRESULT hr;
    const char16_t* expected;
  } cases[] = {
      {10, u"abc", S_OK, u"abc"},
      {4, u"abc", S_OK, u"abc"},
      {3, u"abc", STRSAFE_E_INSUFFICIENT_BUFFER, u"ab"},
      {1, u"abc", STRSAFE_E_INSUFFICIENT_BUFFER, u""},
      {4, u"", S_OK, u""},
      {4, nullptr, STRSAFE_E_INVALID_PARAMETER, u""},
  };
  for (const auto& c : cases) {
    Buffer b;
    // A null source is an error that still empties the destination, so the last row expects "" and
    // not the fill.
    EXPECT_EQ(StringCchCopyW(b.data, c.cch, c.src), c.hr) << "cch " << c.cch;
    EXPECT_EQ(b.text(), c.expected);
    EXPECT_EQ(b.data[c.cch], kFill) << "wrote past the buffer";
  }
  Buffer b;
  // With a size of 0 there is no slot for a terminator, so the buffer must stay untouched.
  EXPECT_EQ(StringCchCopyW(b.data, 0, u"abc"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(b.data[0], kFill);
  // Widening to size_t before adding 1 matters, since the limit is the largest 32-bit int and the
  // sum would overflow an int.
  EXPECT_EQ(StringCchCopyW(b.data, size_t{STRSAFE_MAX_CCH} + 1, u"abc"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchCopyW(nullptr, 4, u"abc"), STRSAFE_E_INVALID_PARAMETER);
}

// The source is read up to its terminator or the count, whichever comes first, so "ab" with count
// 5 gives "ab".
TEST_F(WstrTest, StringCchCopyNReadsAtMostTheCount) {
  // Has no terminator on purpose: with a count of 3 the function must not look at a fourth
  // element.
  const WCHAR unterminated[3] = {u'x', u'y', u'z'};
  struct Case {
    size_t cch;
    const WCHAR* src;
    size_t count;
    HRESULT hr;
    const char16_t* expected;
  } cases[] = {
      {10, u"abcdef", 3, S_OK, u"abc"},   {10, u"ab", 5, S_OK, u"ab"},
      {10, u"abc", 0, S_OK, u""},         {3, u"abcdef", 5, STRSAFE_E_INSUFFICIENT_BUFFER, u"ab"},
      {10, unterminated, 3, S_OK, u"xyz"},
  };
  for (const auto& c : cases) {
    Buffer b;
    EXPECT_EQ(StringCchCopyNW(b.data, c.cch, c.src, c.count), c.hr);
    EXPECT_EQ(b.text(), c.expected);
  }
  Buffer b;
  // An oversized count is refused up front, even though the source itself would fit.
  EXPECT_EQ(StringCchCopyNW(b.data, 4, u"abc", size_t{STRSAFE_MAX_CCH} + 1), STRSAFE_E_INVALID_PARAMETER);
  char narrow[4];
  EXPECT_EQ(StringCchCopyNA(narrow, 4, "abcdef", 2), S_OK);
  EXPECT_STREQ(narrow, "ab");
}

TEST_F(WstrTest, StringCchCatAppendsWithinTheBuffer) {
  struct Case {
    // The whole size of the destination, not the space left in it. With 5, "ab" takes two slots
    // and the terminator one, so "cde" is cut to "cd".
    size_t cch;
    const char16_t* start;
    const char16_t* add;
    HRESULT hr;
    const char16_t* expected;
  } cases[] = {
      {10, u"ab", u"cd", S_OK, u"abcd"},
      {5, u"ab", u"cd", S_OK, u"abcd"},
      {5, u"ab", u"cde", STRSAFE_E_INSUFFICIENT_BUFFER, u"abcd"},
      {3, u"ab", u"cd", STRSAFE_E_INSUFFICIENT_BUFFER, u"ab"},
      {5, u"", u"", S_OK, u""},
  };
  for (const auto& c : cases) {
    Buffer b;
    // The starting text is written with the true buffer size, so c.cch limits the append alone.
    StringCchCopyW(b.data, 12, c.start);
    EXPECT_EQ(StringCchCatW(b.data, c.cch, c.add), c.hr);
    EXPECT_EQ(b.text(), c.expected);
  }
  // A destination not terminated within its size is refused and left alone.
  WCHAR full[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(StringCchCatW(full, 3, u"d"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(full[2], u'c');
  Buffer b;
  StringCchCopyW(b.data, 12, u"ab");
  // The last argument bounds what is taken from the source: two characters of "cdef".
  EXPECT_EQ(StringCchCatNW(b.data, 12, u"cdef", 2), S_OK);
  EXPECT_EQ(b.text(), u"abcd");
  char narrow[5] = "ab";
  EXPECT_EQ(StringCchCatA(narrow, 5, "cde"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abcd");
}

TEST_F(WstrTest, StringCchLengthNeedsATerminatorWithinTheLimit) {
  // A start value that no check expects, so a call that fails to store the length is noticed.
  size_t n = 99;
  EXPECT_EQ(StringCchLengthW(u"abc", 4, &n), S_OK);
  EXPECT_EQ(n, 3u);
  // The limit counts the terminator, so "abc" needs 4. On failure the length is set to 0, not left
  // at the earlier 3.
  EXPECT_EQ(StringCchLengthW(u"abc", 3, &n), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(StringCchLengthW(nullptr, 4, &n), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchLengthW(u"abc", size_t{STRSAFE_MAX_CCH} + 1, &n), STRSAFE_E_INVALID_PARAMETER);
  // The output pointer may be null when the caller just wants the string checked.
  EXPECT_EQ(StringCchLengthW(u"abc", 4, nullptr), S_OK);
  // The byte version takes and returns bytes: 8 bytes hold four WCHARs, and the result of 6 leaves
  // the terminator out. With 6 bytes the terminator falls outside the limit.
  EXPECT_EQ(StringCbLengthW(u"abc", 8, &n), S_OK);
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(StringCbLengthW(u"abc", 6, &n), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchLengthA("ab", 3, &n), S_OK);
  EXPECT_EQ(n, 2u);
}

TEST_F(WstrTest, ByteCountedVariantsCountWholeCharacters) {
  Buffer b;
  EXPECT_EQ(StringCbCopyW(b.data, 7, u"abc"), STRSAFE_E_INSUFFICIENT_BUFFER);  // room for 3 WCHARs
  EXPECT_EQ(b.text(), u"ab");
  // One byte is less than a whole WCHAR, so it counts as a size of zero characters and is refused.
  EXPECT_EQ(StringCbCopyW(b.data, 1, u"abc"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCbCopyW(b.data, 8, u"abc"), S_OK);
  // Ten bytes are five WCHARs: "abc" uses three and the terminator one, which leaves room for 'd'
  // but not 'e'.
  EXPECT_EQ(StringCbCatW(b.data, 10, u"de"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(b.text(), u"abcd");
  // The count is in bytes as well, so 4 takes two characters of "xyz".
  EXPECT_EQ(StringCbCopyNW(b.data, 24, u"xyz", 4), S_OK);
  EXPECT_EQ(b.text(), u"xy");
  char narrow[4];
  EXPECT_EQ(StringCbCopyA(narrow, 4, "abcd"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abc");
  // Three characters and a terminator already fill the buffer, and appending nothing to a full
  // buffer succeeds.
  EXPECT_EQ(StringCbCatA(narrow, 4, ""), S_OK);
}

// ---- CRT-like helpers --------------------------------------------------------------------

TEST_F(WstrTest, IntegerParsing) {
  struct Case {
    const char16_t* text;
    int base;
    LONG value;
    // Index of the first character not consumed. For "  -123abc" that is two spaces, a sign and
    // three digits, so 6; when no digits are found it is 0, even after a sign.
    size_t end;
    // Whether errno must become ERANGE. The value is then clamped to the nearest limit, and the
    // end still lies past the digits.
    bool range;
  } cases[] = {
      {u"  -123abc", 10, -123, 6, false}, {u"+42", 10, 42, 3, false},   {u"0x1F", 0, 31, 4, false},
      {u"0x1F", 16, 31, 4, false},        {u"017", 0, 15, 3, false},     {u"017", 10, 17, 3, false},
      {u"0x", 16, 0, 1, false},           {u"zz", 36, 1295, 2, false},   {u"abc", 10, 0, 0, false},
      {u"-", 10, 0, 0, false},            {u"", 10, 0, 0, false},
      {u"2147483647", 10, INT32_MAX, 10, false},
      {u"2147483648", 10, INT32_MAX, 10, true},  // LONG is 32-bit
      {u"-2147483648", 10, INT32_MIN, 11, false},
      {u"-2147483649", 10, INT32_MIN, 11, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + kv_wcslen(c.text)));
    // Must be cleared for each case, or ERANGE from an overflowing row would be mistaken for an
    // error in the next one.
    errno = 0;
    WCHAR* end = nullptr;
    EXPECT_EQ(kv_wcstol(c.text, &end, c.base), c.value);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.end);
    EXPECT_EQ(errno == ERANGE, c.range);
  }
  errno = 0;
  // A negative number wraps to its unsigned counterpart, so -1 gives the maximum; 4294967296 on
  // the next line gives the same value by clamping.
  EXPECT_EQ(kv_wcstoul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(kv_wcstoul(u"4294967296", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(kv_wcstoi64(u"-9223372036854775808", nullptr, 10), INT64_MIN);
  EXPECT_EQ(kv_wcstoui64(u"18446744073709551615", nullptr, 10), UINT64_MAX);
  struct Atoi {
    const char16_t* text;
    int value;
  } atois[] = {{u"12a", 12}, {u"  -7", -7}, {u"abc", 0}, {u"", 0}, {u"99999999999", INT_MAX}, {u"-99999999999", INT_MIN}};
  // Unlike kv_wcstol there is no end pointer, so "abc" and "0" look alike to the caller. Values
  // outside int are clamped.
  for (const auto& a : atois) EXPECT_EQ(kv_wtoi(a.text), a.value);
  EXPECT_EQ(kv_wtoi64(u"12345678901"), 12345678901LL);
}

// The decimal separator is a point, so "1,5" stops after the 1. An exponent without digits is not
// consumed either: "1e" ends at index 1.
TEST_F(WstrTest, FloatingPointParsing) {
  struct Case {
    const char16_t* text;
    double value;
    size_t end;
  } cases[] = {
      {u"12a", 12, 2},        {u"  -1.5e3x", -1500, 8}, {u"1,5", 1, 1},   {u".5", 0.5, 2},
      {u"abc", 0, 0},         {u"-", 0, 0},             {u"", 0, 0},      {u"3.", 3, 2},
      {u"1e", 1, 1},          {u"0.01", 0.01, 4},       {u"12\u00E9", 12, 2},
  };
  for (const auto& c : cases) {
    WCHAR* end = nullptr;
    EXPECT_DOUBLE_EQ(kv_wcstod(c.text, &end), c.value);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.end);
  }
  EXPECT_TRUE(std::isinf(kv_wcstod(u"inf", nullptr)));
  errno = 0;
  // Overflow yields infinity and sets ERANGE. Infinity written out as text is a valid input, so
  // errno is what tells the two apart.
  EXPECT_TRUE(std::isinf(kv_wcstod(u"1e999", nullptr)));
  EXPECT_EQ(errno, ERANGE);
  EXPECT_FLOAT_EQ(kv_wcstof(u"2.5", nullptr), 2.5f);
  EXPECT_DOUBLE_EQ(kv_wtof(u"  7.25 "), 7.25);
  EXPECT_DOUBLE_EQ(kv_atof("1.5"), 1.5);
  char* end = nullptr;
  EXPECT_DOUBLE_EQ(kv_strtod("2.5mm", &end), 2.5);
  EXPECT_STREQ(end, "mm");
}

TEST_F(WstrTest, NumbersToText) {
  // Large enough for 64 binary digits and a terminator, the longest text a 64-bit value can give
  // here.
  WCHAR buf[72];
  EXPECT_EQ(u16string(kv_itow(-255, buf, 10)), u"-255");
  // Just base 10 shows a minus sign; in base 16 the 32 bits are printed as unsigned, and 2^32 -
  // 255 is ffffff01.
  EXPECT_EQ(u16string(kv_itow(-255, buf, 16)), u"ffffff01");
  EXPECT_EQ(u16string(kv_itow(255, buf, 2)), u"11111111");
  EXPECT_EQ(u16string(kv_ltow(0, buf, 10)), u"0");
  EXPECT_EQ(u16string(kv_ultow(0xFFFFFFFFu, buf, 10)), u"4294967295");
  // The smallest value has no positive counterpart in 64 bits, so a conversion that simply negates
  // first would go wrong here.
  EXPECT_EQ(u16string(kv_i64tow(INT64_MIN, buf, 10)), u"-9223372036854775808");
  EXPECT_EQ(u16string(kv_ui64tow(35, buf, 36)), u"z");
  // A base below 2 is refused by producing an empty string.
  EXPECT_EQ(u16string(kv_itow(5, buf, 1)), u"");
}

TEST_F(WstrTest, SearchingAndComparing) {
  const WCHAR* s = u"a_b_c";
  EXPECT_EQ(kv_wcschr(s, u'_'), s + 1);
  EXPECT_EQ(kv_wcsrchr(s, u'_'), s + 3);
  // The terminator counts as part of the searched string, so looking for 0 returns the end.
  EXPECT_EQ(kv_wcschr(s, 0), s + 5);
  EXPECT_EQ(kv_wcschr(s, u'x'), nullptr);
  EXPECT_EQ(kv_wcsstr(s, u"b_c"), s + 2);
  EXPECT_EQ(kv_wcsstr(s, u""), s);
  EXPECT_EQ(kv_wcsstr(s, u"c_"), nullptr);
  // The order of the set does not matter: 'b' at index 2 comes before 'c' at index 4 in the
  // searched string.
  EXPECT_EQ(kv_wcspbrk(s, u"cb"), s + 2);
  EXPECT_EQ(kv_wcsspn(u"aab", u"a"), 2u);
  EXPECT_EQ(kv_wcscspn(u"aab", u"b"), 2u);
  EXPECT_EQ(kv_wcsnlen(u"abc", 2), 2u);

  EXPECT_EQ(kv_wcsicmp(u"INSTALLED", u"installed"), 0);
  EXPECT_EQ(kv_wcsicmp(u"ÄB", u"äb"), 0);
  EXPECT_LT(kv_wcsicmp(u"a", u"B"), 0);
  // The folding direction shows here: '_' is 0x5F, below 'a' at 0x61 but above 'A' at 0x41, so
  // folding to upper case would reverse the result.
  EXPECT_LT(kv_wcsicmp(u"_", u"a"), 0);  // compared in lower case
  // The first five characters match without case; a count of 6 brings in 'S' against 'X'.
  EXPECT_EQ(kv_wcsnicmp(u"PaperSize", u"paperXX", 5), 0);
  EXPECT_NE(kv_wcsnicmp(u"PaperSize", u"paperXX", 6), 0);
  EXPECT_EQ(kv_wcsncmp(u"Tray1xx", u"Tray1yy", 5), 0);
  EXPECT_GT(kv_wcscmp(u"b", u"a"), 0);
  EXPECT_LT(kv_wcscmp(u"a", u"ab"), 0);
  EXPECT_EQ(kv_stricmp("ModAL", "modal"), 0);
  EXPECT_NE(kv_stricmp("\xC9", "\xE9"), 0);  // 8-bit folding is ASCII only
  EXPECT_EQ(kv_strnicmp("ABx", "aby", 2), 0);
  char up[] = "mix3d";
  EXPECT_STREQ(kv_strupr(up), "MIX3D");
  EXPECT_STREQ(kv_strlwr(up), "mix3d");
}

TEST_F(WstrTest, CopyHelpers) {
  WCHAR buf[8];
  std::fill(std::begin(buf), std::end(buf), kFill);
  // A short source is padded with zeros up to the count of 4, and the fifth slot keeps its fill.
  kv_wcsncpy(buf, u"ab", 4);
  EXPECT_EQ(u16string(buf, 5), (u16string{u'a', u'b', 0, 0, kFill}));
  kv_wcsncpy(buf, u"abcdef", 3);  // no terminator when the source is longer
  EXPECT_EQ(buf[2], u'c');
  // This zero is left from the padding of the previous copy; the second copy wrote three
  // characters and no terminator.
  EXPECT_EQ(buf[3], 0);
  kv_wcscpy(buf, u"ab");
  // The count limits what is taken from the source; a terminator is added after it.
  kv_wcsncat(buf, u"cdef", 2);
  EXPECT_EQ(u16string(buf), u"abcd");
  kv_wcscat(buf, u"e");
  EXPECT_EQ(u16string(buf), u"abcde");
  WCHAR* dup = kv_wcsdup(u"héllo");
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(u16string(kv_wcsupr(dup)), u"HÉLLO");
  EXPECT_EQ(u16string(kv_wcslwr(dup)), u"héllo");
  // The duplicate belongs to the caller and is released with free.
  free(dup);
  EXPECT_EQ(kv_wcsdup(nullptr), nullptr);
}

TEST_F(WstrTest, TokenizerSplitsAndSkipsEmptyTokens) {
  // Must be a writable array, because the tokenizer ends tokens by writing zeros into it.
  WCHAR text[] = u"-50__50_";
  WCHAR* context = nullptr;
  std::vector<u16string> tokens;
  // The first call passes the text and later ones pass null, continuing from context. The tokens
  // point into text, and push_back copies them into strings.
  for (WCHAR* t = kv_wcstok(text, u"_", &context); t; t = kv_wcstok(nullptr, u"_", &context)) tokens.push_back(t);
  EXPECT_EQ(tokens, (std::vector<u16string>{u"-50", u"50"}));
  WCHAR only_delims[] = u"__";
  context = nullptr;
  EXPECT_EQ(kv_wcstok(only_delims, u"_", &context), nullptr);
  // Asking again after the end keeps returning null.
  EXPECT_EQ(kv_wcstok(nullptr, u"_", &context), nullptr);
}

}  // namespace
