// Process facts: names with their size rules, the version records, languages, locale
// information and number formats, the environment and the host controls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/host/process.h"
#include "platform/windows.h"

namespace {

using std::u16string;

// These facts belong to the process and not to a test, so they are reset on both sides: before, to
// start from the defaults, and after, so that nothing carries over to other tests.
class ProcInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::ResetProcessFacts(); }
  void TearDown() override { kv::host::ResetProcessFacts(); }
};

TEST_F(ProcInfoTest, ProcessIdAndImagePath) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  kv::host::SetProcessId(4711);
  EXPECT_EQ(GetCurrentProcessId(), 4711u);
  EXPECT_EQ(kv::host::ImagePath(), u"C:\\Windows\\System32\\kvhost.exe");
  kv::host::SetImagePath(u"C:\\Program Files\\App\\QPW.EXE");
  EXPECT_EQ(kv::host::ImagePath(), u"C:\\Program Files\\App\\QPW.EXE");
  // The reset drops the values set above, which brings back the real process id and the default
  // image path.
  kv::host::ResetProcessFacts();
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_EQ(kv::host::ImagePath(), u"C:\\Windows\\System32\\kvhost.exe");
}

// The two name calls count differently: the user name counts its terminator on success,
// the computer name does not; both report the size needed with the terminator.
TEST_F(ProcInfoTest, NameSizeRules) {
  // "alice" needs 5 + 1 = 6 characters and "PRINTSRV" 8 + 1 = 9. The sizes in the rows sit on both
  // sides of these limits.
  kv::host::SetUserName(u"alice");
  kv::host::SetComputerName(u"PRINTSRV");
  struct Case {
    bool computer;
    DWORD size;
    bool ok;
    // What the size variable holds after the call: the count on success, the size needed on
    // failure.
    DWORD size_after;
    DWORD error;
  } cases[] = {
      {false, 257, true, 6, 0},  {false, 6, true, 6, 0},  {false, 5, false, 6, ERROR_INSUFFICIENT_BUFFER},
      {false, 0, false, 6, ERROR_INSUFFICIENT_BUFFER},
      {true, 16, true, 8, 0},    {true, 9, true, 8, 0},   {true, 8, false, 9, ERROR_BUFFER_OVERFLOW},
      {true, 0, false, 9, ERROR_BUFFER_OVERFLOW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.computer ? "computer" : "user") << " size " << c.size);
    WCHAR w[300];
    // The filler shows whether a failing call has written into the buffer.
    std::fill(std::begin(w), std::end(w), u'#');
    DWORD size = c.size;
    SetLastError(0);
    BOOL ok = c.computer ? GetComputerNameW(w, &size) : GetUserNameW(w, &size);
    EXPECT_EQ(ok != FALSE, c.ok);
    EXPECT_EQ(size, c.size_after);
    if (c.ok) {
      EXPECT_EQ(u16string(w), c.computer ? u"PRINTSRV" : u"alice");
    } else {
      EXPECT_EQ(GetLastError(), c.error);
      EXPECT_EQ(w[0], u'#');
    }
    // Both names are plain ASCII, one byte per character, so the byte versions must give the same
    // sizes.
    char a[300];
    size = c.size;
    ok = c.computer ? GetComputerNameA(a, &size) : GetUserNameA(a, &size);
    EXPECT_EQ(ok != FALSE, c.ok);
    EXPECT_EQ(size, c.size_after);
  }
  DWORD size = 10;
  // A null buffer is a way to ask for the size: the call fails but still answers 6. Without a size
  // variable there is nowhere to answer, and the parameter is invalid.
  EXPECT_FALSE(GetUserNameW(nullptr, &size));
  EXPECT_EQ(size, 6u);
  SetLastError(0);
  EXPECT_FALSE(GetUserNameW(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetComputerNameW(nullptr, nullptr));
}

TEST_F(ProcInfoTest, NamesAreConvertedToTheAnsiCodePage) {
  kv::host::SetUserName(u"J\u00F6rg");
  char a[16];
  DWORD size = sizeof(a);
  ASSERT_TRUE(GetUserNameA(a, &size));
  EXPECT_STREQ(a, "J\xF6rg");
  EXPECT_EQ(size, 5u);
}

TEST_F(ProcInfoTest, VersionRecords) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
  EXPECT_EQ(info.dwBuildNumber, 19045u);
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  // Five DWORD fields take 20 bytes and the 128 wide characters of the service pack text 256,
  // together 276.
  EXPECT_EQ(info.dwOSVersionInfoSize, 276u);

  kv::host::SetOsVersion(5, 1, 2600);
  kv::host::SetOsServicePack(u"Service Pack 3", 3, 0);
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof(ex);
  // The longer record begins with the same fields, so one call serves both. The size field tells
  // it how much it may fill, and must be set beforehand.
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 5u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(u16string(ex.szCSDVersion), u"Service Pack 3");
  EXPECT_EQ(ex.wServicePackMajor, 3);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  OSVERSIONINFOA a{};
  a.dwOSVersionInfoSize = sizeof(a);
  ASSERT_TRUE(GetVersionExA(&a));
  EXPECT_STREQ(a.szCSDVersion, "Service Pack 3");
  // The major version is in the lowest byte, the minor version in the next one and the build in
  // the upper half: 5.1.2600 gives 0x0A280105.
  EXPECT_EQ(GetVersion(), 5u | (1u << 8) | (2600u << 16));
  kv::host::SetOsPlatformId(VER_PLATFORM_WIN32_WINDOWS);
  // The top bit marks a platform that is not NT.
  EXPECT_NE(GetVersion() & 0x80000000u, 0u);

  // Only the exact record sizes are accepted. 148 is the size of the byte-character record, 20 +
  // 128, and 280 falls between the two wide ones of 276 and 284.
  for (DWORD bad : {0u, 148u, 280u, 1000u}) {
    OSVERSIONINFOEXW any{};
    any.dwOSVersionInfoSize = bad;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&any))) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  }
  EXPECT_FALSE(GetVersionExW(nullptr));
}

TEST_F(ProcInfoTest, LanguagesAndLocales) {
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  // The interface language and the locale are separate settings, so the two groups of calls must
  // answer differently from here on.
  kv::host::SetUiLanguage(0x0C0C);
  kv::host::SetUserLocale(0x0411);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0C0C);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0C0C);  // follows the user's until set apart
  EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0411);
  kv::host::SetSystemUiLanguage(0x0409);
  kv::host::SetSystemLocale(0x0407);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0409);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0407u);
  // A thread that has set no locale of its own follows the user's, not the system's 0x0407.
  EXPECT_EQ(GetThreadLocale(), 0x0411u);
}

TEST_F(ProcInfoTest, ThreadLocaleBelongsToItsThread) {
  ASSERT_TRUE(SetThreadLocale(0x040C));
  EXPECT_EQ(GetThreadLocale(), 0x040Cu);
  LCID other = 0;
  // The new thread has set nothing, so it reads the user default and not this thread's 0x040C. The
  // join makes the result ready before it is compared.
  std::thread([&] { other = GetThreadLocale(); }).join();
  EXPECT_EQ(other, 0x0409u);
  // An unknown locale is refused.
  EXPECT_FALSE(SetThreadLocale(0x7777));
  kv::host::ResetProcessFacts();
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
}

// Fetches a locale value as text, with a marker in place of a failed call so that a table row
// simply compares unequal. It also checks that the answered count includes the terminator.
u16string Info(LCID lcid, LCTYPE type) {
  WCHAR buf[128];
  int n = GetLocaleInfoW(lcid, type, buf, 128);
  if (n == 0) return u"<error>";
  EXPECT_EQ(static_cast<size_t>(n), kv_wcslen(buf) + 1);
  return buf;
}

TEST_F(ProcInfoTest, LocaleInformation) {
  struct Case {
    LCID lcid;
    LCTYPE type;
    const char16_t* text;
  } cases[] = {
      {0x0409, LOCALE_ICOUNTRY, u"1"},
      {0x0411, LOCALE_ICOUNTRY, u"81"},
      {0x1009, LOCALE_ICOUNTRY, u"2"},
      {0x0419, LOCALE_ICOUNTRY | LOCALE_NOUSEROVERRIDE, u"7"},
      {0x0409, LOCALE_SDECIMAL, u"."},
      {0x0407, LOCALE_SDECIMAL, u","},
      {0x0407, LOCALE_STHOUSAND, u"."},
      {0x0409, LOCALE_IMEASURE, u"1"},
      {0x040C, LOCALE_IMEASURE, u"0"},
      {0x0409, LOCALE_IPAPERSIZE, u"1"},
      {0x0809, LOCALE_IPAPERSIZE, u"9"},
      {0x0409, LOCALE_SENGLANGUAGE, u"English"},
      {0x0407, LOCALE_SNATIVELANGNAME, u"Deutsch"},
      {0x0409, LOCALE_SLANGUAGE, u"English (United States)"},
      {0x0409, LOCALE_SABBREVLANGNAME, u"ENU"},
      {0x0409, LOCALE_SNAME, u"en-US"},
      {0x0C0C, LOCALE_SISO639LANGNAME, u"fr"},
      {0x0C0C, LOCALE_SISO3166CTRYNAME, u"CA"},
      {0x0409, LOCALE_ILANGUAGE, u"0409"},
      {0x0804, LOCALE_IDEFAULTANSICODEPAGE, u"936"},
      {0x0419, LOCALE_IDEFAULTCODEPAGE, u"866"},
      {0x0409, LOCALE_SSHORTDATE, u"M/d/yyyy"},
      {0x0409, LOCALE_IDATE, u"0"},
      {0x040B, LOCALE_SSHORTDATE, u"d.M.yyyy"},
      {0x040B, LOCALE_SDATE, u"."},
      {0x041D, LOCALE_IDATE, u"2"},
      {0x0409, LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
      {0x0409, LOCALE_ITIME, u"0"},
      {0x0407, LOCALE_ITIME, u"1"},
      {0x0409, LOCALE_SLIST, u","},
      {0x0009, LOCALE_SNAME, u"en-US"},                 // a neutral language
      {MAKELCID(0x0407, 1), LOCALE_SNAME, u"de-DE"},     // another sort order
      {LOCALE_INVARIANT, LOCALE_SENGLANGUAGE, u"Invariant Language"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Info(c.lcid, c.type), c.text) << std::hex << c.lcid << " " << c.type;
  }
  // The two default identifiers are resolved at the time of the call. The system locale was never
  // set here, so it follows the user's and both give 81.
  kv::host::SetUserLocale(0x0411);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), u"81");
  EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY), u"81");
}

TEST_F(ProcInfoTest, LocaleInformationSizesAndErrors) {
  // "English" has 7 letters, so 8 with the terminator. A buffer of exactly 8 works, and the first
  // row below, with 7, fails.
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
  WCHAR buf[8];
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGLANGUAGE, buf, 8), 8);
  struct Case {
    LCID lcid;
    LCTYPE type;
    int cch;
    DWORD error;
  } cases[] = {
      {0x0409, LOCALE_SENGLANGUAGE, 7, ERROR_INSUFFICIENT_BUFFER},
      {0x1C07, LOCALE_ICOUNTRY, 8, ERROR_INVALID_PARAMETER},  // no such locale
      {0x0409, 0x7777, 8, ERROR_INVALID_FLAGS},
      {0x0409, LOCALE_SENGLANGUAGE | LOCALE_RETURN_NUMBER, 8, ERROR_INVALID_FLAGS},
      {0x0409, LOCALE_ICOUNTRY, -1, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(c.lcid, c.type, buf, c.cch), 0);
    EXPECT_EQ(GetLastError(), c.error) << std::hex << c.lcid << " " << c.type;
  }
  // Setting an unknown user locale raises no error by itself; the failure appears when the default
  // is looked up.
  kv::host::SetUserLocale(0x1C07);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, buf, 8), 0);
}

TEST_F(ProcInfoTest, LocaleNumbersCanComeAsValues) {
  DWORD value = 0;
  // The number is returned as a DWORD, and the sizes count characters: four bytes are 2 wide
  // characters here, but 4 in the byte version below.
  EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, nullptr, 0), 2);
  EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2), 2);
  EXPECT_EQ(value, 81u);
  // The text of this value is "0409" in hexadecimal, so the number has to be 0x0409 and not 409.
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2), 2);
  EXPECT_EQ(value, 0x0409u);
  SetLastError(0);
  // Room for one wide character is two bytes, half of the DWORD.
  EXPECT_EQ(GetLocaleInfoW(0x0411, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfoA(0x0411, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&value), 4), 4);
  char a[16];
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SNATIVECTRYNAME, a, 16), 12);
  EXPECT_STREQ(a, "Deutschland");
  // The seven Cyrillic letters take one byte each in the locale's own code page, plus the
  // terminator. The default code page of the other tests has no such letters.
  EXPECT_EQ(GetLocaleInfoA(0x0419, LOCALE_SNATIVELANGNAME, nullptr, 0), 8);  // in code page 1251
  EXPECT_EQ(GetLocaleInfoA(0x0419, LOCALE_SNATIVELANGNAME, a, 16), 8);
  EXPECT_STREQ(a, "\xF0\xF3\xF1\xF1\xEA\xE8\xE9");
}

TEST_F(ProcInfoTest, ValidLocales) {
  EXPECT_TRUE(IsValidLocale(0x0409, LCID_SUPPORTED));
  EXPECT_TRUE(IsValidLocale(0x0411, LCID_INSTALLED));
  EXPECT_FALSE(IsValidLocale(0x1C07, LCID_SUPPORTED));
  // At least one of the two flags must be given, even for a known locale.
  EXPECT_FALSE(IsValidLocale(0x0409, 0));
}

TEST_F(ProcInfoTest, NumberFormatOfTheLocale) {
  struct Case {
    LCID lcid;
    const char16_t* value;
    const char16_t* text;
  } cases[] = {
      {0x0409, u"1234.567", u"1,234.57"}, {0x0407, u"1234.567", u"1.234,57"}, {0x0409, u"-0.5", u"-0.50"},
      {0x0409, u"0.999", u"1.00"},        {0x0409, u"999.995", u"1,000.00"},  {0x0409, u"12", u"12.00"},
      {0x0409, u".5", u"0.50"},           {0x0409, u"1234567890", u"1,234,567,890.00"},
      {0x0439, u"1234567", u"12,34,567.00"},  {0x0409, u"-1234", u"-1,234.00"},
      {0x040C, u"8.5", u"8,50"},
  };
  // A null format takes digits, separators and grouping from the locale. Rounding can carry
  // through the whole number: 999.995 becomes 1000.00 and then needs a separator, "1,000.00".
  // Locale 0x0439 groups three digits first and then pairs, so 1234567 reads "12,34,567.00".
  for (const auto& c : cases) {
    WCHAR buf[64];
    ASSERT_GT(GetNumberFormatW(c.lcid, LOCALE_NOUSEROVERRIDE, c.value, nullptr, buf, 64), 0);
    EXPECT_EQ(u16string(buf), c.text) << std::hex << c.lcid;
  }
}

TEST_F(ProcInfoTest, NumberFormatWithAGivenFormat) {
  // NUMBERFMTW holds pointers to writable text, so these are arrays and not literals.
  WCHAR dec[] = u".", sep[] = u" ";
  // Grouping is read digit by digit: 32 means one group of three and then pairs, "12 34 567.0",
  // while 30 means one group of three and no more, "1234 567.0". Halves are rounded away from
  // zero, so 1234.5 without decimals is 1235. The negative orders 0 to 4 move the sign: "(2.0)",
  // "-2.0", "- 2.0", "2.0-" and "2.0 -".
  struct Case {
    UINT digits, leading_zero, grouping, negative;
    const char16_t* value;
    const char16_t* text;
  } cases[] = {
      {0, 1, 0, 1, u"1234.5", u"1235"},     {3, 0, 3, 1, u"0.25", u".250"},   {1, 1, 32, 1, u"1234567", u"12 34 567.0"},
      {1, 1, 30, 1, u"1234567", u"1234 567.0"}, {1, 1, 3, 0, u"-2", u"(2.0)"}, {1, 1, 3, 3, u"-2", u"2.0-"},
      {1, 1, 3, 4, u"-2", u"2.0 -"},        {1, 1, 3, 2, u"-2", u"- 2.0"},
  };
  for (const auto& c : cases) {
    NUMBERFMTW f{c.digits, c.leading_zero, c.grouping, dec, sep, c.negative};
    WCHAR buf[64];
    ASSERT_GT(GetNumberFormatW(0x0409, 0, c.value, &f, buf, 64), 0);
    EXPECT_EQ(u16string(buf), c.text);
  }
}

TEST_F(ProcInfoTest, NumberFormatSizesAndErrors) {
  EXPECT_EQ(GetNumberFormatW(0x0409, 0, u"1234", nullptr, nullptr, 0), 9);  // "1,234.00"
  // One character short of the 9 that "1,234.00" needs with its terminator.
  WCHAR buf[8];
  SetLastError(0);
  EXPECT_EQ(GetNumberFormatW(0x0409, 0, u"1234", nullptr, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The input may hold digits, one point and a leading minus. Exponents, a plus sign, blanks and
  // text that is already grouped are refused, and so is a minus without digits.
  for (const WCHAR* bad : {u"", u"1e5", u"abc", u"1.2.3", u"+1", u"1,000", u" 1", u"-"}) {
    SetLastError(0);
    EXPECT_EQ(GetNumberFormatW(0x0409, 0, bad, nullptr, buf, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  WCHAR dec[] = u".", sep[] = u",";
  NUMBERFMTW f{2, 1, 3, dec, sep, 1};
  SetLastError(0);
  // That flag chooses among the locale's own settings, so it cannot be combined with a format
  // given by the caller.
  EXPECT_EQ(GetNumberFormatW(0x0409, LOCALE_NOUSEROVERRIDE, u"1", &f, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetNumberFormatW(0x1C07, 0, u"1", nullptr, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD sec = 0) {
  SYSTEMTIME t{};
  t.wYear = y;
  t.wMonth = mo;
  t.wDay = d;
  t.wHour = h;
  t.wMinute = mi;
  t.wSecond = sec;
  // A 5 would be Friday, yet the tests expect Tuesday for 7 March 2006, so the weekday must be
  // worked out from the date.
  t.wDayOfWeek = 5;  // wrong on purpose: it is not read
  return t;
}

// Gives the formatted date, or a marker when the call answers 0, so that a failure shows up as a
// plain difference in the table.
u16string Date(LCID lcid, DWORD flags, const SYSTEMTIME& t, const WCHAR* picture) {
  WCHAR buf[64];
  return GetDateFormatW(lcid, flags, &t, picture, buf, 64) ? u16string(buf) : u"<error>";
}

// The same wrapper for times of day.
u16string Time(LCID lcid, DWORD flags, const SYSTEMTIME& t, const WCHAR* picture) {
  WCHAR buf[64];
  return GetTimeFormatW(lcid, flags, &t, picture, buf, 64) ? u16string(buf) : u"<error>";
}

TEST_F(ProcInfoTest, DateFormats) {
  SYSTEMTIME t = At(2006, 3, 7);
  struct Case {
    LCID lcid;
    DWORD flags;
    const WCHAR* picture;
    const char16_t* text;
  } cases[] = {
      {0x0409, 0, nullptr, u"3/7/2006"},
      {LOCALE_USER_DEFAULT, DATE_SHORTDATE | LOCALE_NOUSEROVERRIDE, nullptr, u"3/7/2006"},
      {0x040B, 0, nullptr, u"7.3.2006"},
      {0x0407, 0, nullptr, u"07.03.2006"},
      {0x0411, 0, nullptr, u"2006/03/07"},
      {0x041D, 0, nullptr, u"2006-03-07"},
      {0x0409, DATE_LONGDATE, nullptr, u"Tuesday, March 7, 2006"},
      {0x0409, DATE_YEARMONTH, nullptr, u"March 2006"},
      {0x0409, 0, u"ddd MMM yy", u"Tue Mar 06"},
      {0x0409, 0, u"y/yyyy gg", u"6/2006 A.D."},
      {0x0409, 0, u"'Day' d 'o''clock' ''", u"Day 7 o'clock '"},
  };
  // Without a picture the flags select one of the locale's own. In a picture, "y" is the year
  // without a leading zero, so 2006 gives 6. Quoted text is copied, and a doubled quote stands for
  // a single one both inside and outside of quotes.
  for (const auto& c : cases) EXPECT_EQ(Date(c.lcid, c.flags, t, c.picture), c.text);
  // A leap day and the first accepted date check the weekday calculation at its edges.
  EXPECT_EQ(Date(0x0409, 0, At(2004, 2, 29), u"dddd"), u"Sunday");
  EXPECT_EQ(Date(0x0409, 0, At(1601, 1, 1), u"dddd"), u"Monday");
}

TEST_F(ProcInfoTest, DateFormatErrors) {
  SYSTEMTIME good = At(2006, 3, 7);
  // Flags that select a picture cannot be given along with one, nor can short and long be asked
  // for together. The dates fail on month 13, 29 February outside a leap year, 31 April, and a
  // year before 1601.
  struct Case {
    DWORD flags;
    SYSTEMTIME date;
    const WCHAR* picture;
    DWORD error;
  } cases[] = {
      {DATE_SHORTDATE, good, u"d", ERROR_INVALID_FLAGS},
      {DATE_SHORTDATE | DATE_LONGDATE, good, nullptr, ERROR_INVALID_FLAGS},
      {0x100, good, nullptr, ERROR_INVALID_FLAGS},
      {0, At(2006, 13, 1), nullptr, ERROR_INVALID_PARAMETER},
      {0, At(2005, 2, 29), nullptr, ERROR_INVALID_PARAMETER},
      {0, At(2006, 4, 31), nullptr, ERROR_INVALID_PARAMETER},
      {0, At(1600, 1, 1), nullptr, ERROR_INVALID_PARAMETER},
  };
  WCHAR buf[32];
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(0x0409, c.flags, &c.date, c.picture, buf, 32), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // "3/7/2006" is 8 characters, so 9 are needed. The buffer of 8 below lacks room only for the
  // terminator.
  EXPECT_EQ(GetDateFormatW(0x0409, 0, &good, nullptr, nullptr, 0), 9);
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(0x0409, 0, &good, nullptr, buf, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetDateFormatW(0x1C07, 0, &good, nullptr, buf, 32), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcInfoTest, TimeFormats) {
  SYSTEMTIME pm = At(2006, 3, 7, 14, 5, 9);
  SYSTEMTIME midnight = At(2006, 3, 7, 0, 30, 0);
  struct Case {
    LCID lcid;
    DWORD flags;
    const SYSTEMTIME& time;
    const WCHAR* picture;
    const char16_t* text;
  } cases[] = {
      {0x0409, 0, pm, nullptr, u"2:05:09 PM"},
      {0x0409, 0, midnight, nullptr, u"12:30:00 AM"},
      {0x0409, TIME_NOSECONDS, pm, nullptr, u"2:05 PM"},
      {0x0409, TIME_NOMINUTESORSECONDS, pm, nullptr, u"2 PM"},
      {0x0409, TIME_NOTIMEMARKER, pm, nullptr, u"2:05:09"},
      {0x0409, TIME_FORCE24HOURFORMAT, pm, nullptr, u"14:05:09"},
      {0x0407, 0, pm, nullptr, u"14:05:09"},
      {0x040B, TIME_NOSECONDS, pm, nullptr, u"14.05"},
      {0x0412, TIME_NOTIMEMARKER, pm, nullptr, u"2:05:09"},
      {0x0409, 0, pm, u"HH'h'mm t", u"14h05 P"},
  };
  // On the twelve-hour clock 14 becomes 2 PM and hour 0 becomes 12 AM. Leaving out the seconds,
  // minutes or marker also removes the separator next to them, so no loose colon or blank remains.
  for (const auto& c : cases) EXPECT_EQ(Time(c.lcid, c.flags, c.time, c.picture), c.text);
  // Hours run from 0 to 23, so 24 is not taken as the next midnight.
  SYSTEMTIME bad = At(2006, 3, 7, 24, 0, 0);
  SetLastError(0);
  WCHAR buf[32];
  EXPECT_EQ(GetTimeFormatW(0x0409, 0, &bad, nullptr, buf, 32), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // "2:05:09 PM" has 10 characters, plus the terminator.
  EXPECT_EQ(GetTimeFormatW(0x0409, 0, &pm, nullptr, nullptr, 0), 11);
}

TEST_F(ProcInfoTest, EnvironmentIsEmptyUntilSet) {
  WCHAR buf[32];
  SetLastError(0);
  // The variables of the host process are not visible here, so even PATH is missing.
  EXPECT_EQ(GetEnvironmentVariableW(u"PATH", buf, 32), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  kv::host::SetEnvironmentValue(u"Temp", u"C:\\Temp");
  // Names are matched without regard to case. "C:\Temp" has 7 characters, so a short or missing
  // buffer answers 8 and a successful call 7.
  EXPECT_EQ(GetEnvironmentVariableW(u"TEMP", nullptr, 0), 8u);
  EXPECT_EQ(GetEnvironmentVariableW(u"temp", buf, 7), 8u);  // too small: the size needed
  EXPECT_EQ(GetEnvironmentVariableW(u"temp", buf, 8), 7u);
  EXPECT_EQ(u16string(buf), u"C:\\Temp");
  char a[16];
  EXPECT_EQ(GetEnvironmentVariableA("TEMP", a, 16), 7u);
  EXPECT_STREQ(a, "C:\\Temp");
  // A null value removes the variable.
  EXPECT_TRUE(SetEnvironmentVariableW(u"TEMP", nullptr));
  EXPECT_EQ(GetEnvironmentVariableW(u"Temp", buf, 32), 0u);
  EXPECT_TRUE(SetEnvironmentVariableW(u"A", u"1"));
  EXPECT_EQ(GetEnvironmentVariableW(u"a", buf, 32), 1u);
  // An equals sign separates name and value, so a name cannot contain one.
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"1"));
  kv::host::ResetProcessFacts();
  EXPECT_EQ(GetEnvironmentVariableW(u"A", buf, 32), 0u);
}

TEST_F(ProcInfoTest, FactsAreSafeToChangeWhileRead) {
  std::thread writer([] {
    // The two names differ in length, so a read that mixed old and new text would match none of
    // the accepted ones.
    for (int i = 0; i < 2000; ++i) kv::host::SetUserName(i % 2 ? u"short" : u"a much longer user name");
  });
  for (int i = 0; i < 2000; ++i) {
    WCHAR buf[64];
    DWORD size = 64;
    ASSERT_TRUE(GetUserNameW(buf, &size));
    u16string name(buf);
    // "User" is the default and can still be seen before the writer's first change.
    EXPECT_TRUE(name == u"User" || name == u"short" || name == u"a much longer user name");
  }
  // The writer must be finished before TearDown resets the facts, or it could set a name again
  // afterwards. Destroying a thread object that was not joined would also end the program.
  writer.join();
}

}  // namespace
