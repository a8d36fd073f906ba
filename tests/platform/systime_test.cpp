// Time conversions, the time zone and local time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/clock.h"
#include "platform/lasterror.h"
#include "platform/systime.h"

namespace {

// Joins the halves into one count of 100 ns units since 1601-01-01. The high half is widened
// before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t U64(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }
FILETIME FT(uint64_t v) { return {static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

// Checks nothing, so tests can build dates that do not exist. wDayOfWeek stays 0, which means
// Sunday when the result serves as a zone rule.
SYSTEMTIME ST(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// Leaves out the day of the week, so a date made by ST, where it is 0, still matches a converted
// one; tests check the weekday on its own.
std::string Show(const SYSTEMTIME& st) {
  char text[64];
  snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", st.wYear, st.wMonth, st.wDay, st.wHour,
           st.wMinute, st.wSecond, st.wMilliseconds);
  return text;
}

class TimeTest : public ::testing::Test {
 protected:
  // Zone and clock outlast a test, so they are put back after each one, even a failed one, or the
  // next would start in a foreign zone.
  void TearDown() override {
    kv::host::UseUtcTimeZone();
    kv::host::UseRealClock();
  }
};

struct DateCase {
  SYSTEMTIME st;
  uint64_t filetime;
  WORD day_of_week;  // 0 = Sunday
};

TEST_F(TimeTest, SystemTimeAndFileTimeConvertBothWays) {
  // 1 ms is 10000 units and a day 864000000000, which is the difference between the two rows of
  // 1900 and shows that no February 29 lies between them. The first row is the origin, 0, and a
  // Monday.
  const DateCase cases[] = {
      {ST(1601, 1, 1), 0, 1},
      {ST(1601, 1, 1, 0, 0, 0, 1), 10000, 1},
      {ST(1601, 12, 31, 23, 59, 59, 999), 315359999990000ull, 1},
      {ST(1900, 2, 28), 94404960000000000ull, 3},  // 1900 is not a leap year
      {ST(1900, 3, 1), 94405824000000000ull, 4},
      {ST(1970, 1, 1), 116444736000000000ull, 4},
      {ST(2000, 2, 29, 12, 34, 56, 789), 125963012967890000ull, 2},  // 2000 is
      {ST(2020, 1, 1), kv::host::kManualClockDefaultStart, 3},
      {ST(2023, 12, 31, 23, 59, 59, 999), 133485407999990000ull, 0},
      {ST(2024, 2, 29), 133536384000000000ull, 4},
      {ST(2100, 3, 1), 157520160000000000ull, 1},
      {ST(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000ull, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.st));
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    EXPECT_EQ(U64(ft), c.filetime);

    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(Show(back), Show(c.st));
    EXPECT_EQ(back.wDayOfWeek, c.day_of_week);
  }
}

TEST_F(TimeTest, SystemTimeToFileTimeIgnoresTheDayOfWeek) {
  SYSTEMTIME st = ST(2024, 2, 29);
  // 2024-02-29 is a Thursday, 4; the wrong 6 must neither fail the call nor change the result.
  st.wDayOfWeek = 6;
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  EXPECT_EQ(U64(ft), 133536384000000000ull);
}

TEST_F(TimeTest, SystemTimeToFileTimeRejectsFieldsOutOfRange) {
  // Each row steps over one limit, such as hour 24, or February 29 in 2023 and 1900, which are not
  // leap years.
  const SYSTEMTIME cases[] = {
      ST(1600, 12, 31), ST(30828, 1, 1),    ST(2024, 0, 1),        ST(2024, 13, 1),
      ST(2024, 1, 0),   ST(2024, 1, 32),    ST(2024, 4, 31),       ST(2023, 2, 29),
      ST(1900, 2, 29),  ST(2024, 1, 1, 24), ST(2024, 1, 1, 0, 60), ST(2024, 1, 1, 0, 0, 60),
      ST(2024, 1, 1, 0, 0, 0, 1000),
  };
  for (const auto& st : cases) {
    SCOPED_TRACE(Show(st));
    FILETIME ft{0x1234, 0x5678};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(TimeTest, FileTimeToSystemTimeCoversTheSignedRangeOnly) {
  FILETIME last = FT(0x7FFFFFFFFFFFFFFFull);
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&last, &st));
  // The fraction is cut, not rounded: the value ends in .4775807 s, which gives 477 ms. The year
  // 30828 may come out here although SystemTimeToFileTime does not take it in.
  EXPECT_EQ(Show(st), "30828-09-14 02:48:05.477");
  EXPECT_EQ(st.wDayOfWeek, 4);

  FILETIME negative = FT(0x8000000000000000ull);
  SetLastError(0);
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TimeTest, CompareFileTimeOrdersByTheWholeValue) {
  struct Case {
    uint64_t a, b;
    LONG expected;
  } cases[] = {
      {5, 5, 0},
      {4, 5, -1},
      {0x100000000ull, 0xFFFFFFFFull, 1},  // the high part decides before the low part
      {0x1FFFFFFFFull, 0x200000000ull, -1},
  };
  for (const auto& c : cases) {
    FILETIME a = FT(c.a), b = FT(c.b);
    EXPECT_EQ(CompareFileTime(&a, &b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareFileTime(&b, &a), -c.expected);
  }
}

TEST_F(TimeTest, TheDefaultZoneIsUtcWithoutDaylightTime) {
  TIME_ZONE_INFORMATION zone;
  // Filled with 0xCC first, so the zeros checked below must have been written by the call.
  memset(&zone, 0xCC, sizeof zone);
  EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_UNKNOWN);
  EXPECT_EQ(zone.Bias, 0);
  EXPECT_EQ(std::u16string(zone.StandardName), u"Coordinated Universal Time");
  // Month 0 in the transition dates means that the zone has no daylight rule, which goes with
  // TIME_ZONE_ID_UNKNOWN above.
  EXPECT_EQ(zone.StandardDate.wMonth, 0);
  EXPECT_EQ(zone.DaylightDate.wMonth, 0);

  kv::host::ScopedManualClock clock(133536384000000000ull);  // 2024-02-29
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  EXPECT_EQ(Show(utc), "2024-02-29 00:00:00.000");
  EXPECT_EQ(Show(local), Show(utc));
}

TEST_F(TimeTest, AFixedBiasShiftsLocalTime) {
  kv::host::ScopedManualClock clock(kv::host::kManualClockDefaultStart);  // 2020-01-01 00:00 UTC
  kv::host::SetTimeZoneBias(-90);                                         // local = UTC + 1:30

  SYSTEMTIME local{};
  GetLocalTime(&local);
  EXPECT_EQ(Show(local), "2020-01-01 01:30:00.000");
  EXPECT_EQ(local.wDayOfWeek, 3);

  FILETIME utc = FT(kv::host::kManualClockDefaultStart), shifted{}, back{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &shifted));
  EXPECT_EQ(U64(shifted) - U64(utc), 90ull * 60 * 10000000);
  ASSERT_TRUE(LocalFileTimeToFileTime(&shifted, &back));
  EXPECT_EQ(U64(back), U64(utc));

  TIME_ZONE_INFORMATION zone{};
  EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_UNKNOWN);
  EXPECT_EQ(zone.Bias, -90);

  // West of Greenwich local time is earlier, across midnight into the previous year.
  kv::host::SetTimeZoneBias(300);
  GetLocalTime(&local);
  EXPECT_EQ(Show(local), "2019-12-31 19:00:00.000");
  EXPECT_EQ(local.wDayOfWeek, 2);

  // A shift past either end of the range fails rather than wrapping round.
  FILETIME first = FT(0), last = FT(0x7FFFFFFFFFFFFFFFull), out{};
  SetLastError(0);
  EXPECT_FALSE(FileTimeToLocalFileTime(&first, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(LocalFileTimeToFileTime(&last, &out));
}

// Central European rule: daylight time from the last Sunday of March, 02:00 standard
// time, to the last Sunday of October, 03:00 daylight time.
TIME_ZONE_INFORMATION CentralEurope() {
  TIME_ZONE_INFORMATION zone{};
  // Bias is UTC minus local time in minutes, and the bias of the season is added to it: -60 + 0 in
  // winter is UTC+1, -60 + -60 in summer is UTC+2.
  zone.Bias = -60;
  zone.StandardBias = 0;
  zone.DaylightBias = -60;
  // A yearly rule rather than a date: year 0, month 10, day 5 for the last Sunday, at 3 o'clock by
  // the clock in force before the change.
  zone.StandardDate = ST(0, 10, 5, 3);
  zone.DaylightDate = ST(0, 3, 5, 2);
  std::u16string standard = u"W. Europe Standard Time", daylight = u"W. Europe Daylight Time";
  // Copies no terminator; the zeroed structure supplies it.
  std::copy(standard.begin(), standard.end(), zone.StandardName);
  std::copy(daylight.begin(), daylight.end(), zone.DaylightName);
  return zone;
}

// Sydney: daylight time from the first Sunday of October to the first Sunday of April,
// so it spans the turn of the year.
TIME_ZONE_INFORMATION Sydney() {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = -600;
  zone.DaylightBias = -60;
  // Day 1 is the first Sunday. Daylight time ends in month 4 and begins in month 10, so it covers
  // the two ends of a calendar year and not the part between the dates.
  zone.StandardDate = ST(0, 4, 1, 3);
  zone.DaylightDate = ST(0, 10, 1, 2);
  return zone;
}

TEST_F(TimeTest, DaylightRulesApplyAtTheirTransitions) {
  // The pairs one second apart straddle a change. In Central Europe 01:59:59 is followed by
  // 03:00:00 in March, and 02:59:59 by 02:00:00 in October, so that hour comes twice. Sydney's
  // changes fall on the day before in UTC: 16:00 on April 6 is 02:00 on the 7th.
  struct Case {
    TIME_ZONE_INFORMATION zone;
    SYSTEMTIME utc;
    const char* local;
  } cases[] = {
      {CentralEurope(), ST(2024, 1, 15, 12), "2024-01-15 13:00:00.000"},
      {CentralEurope(), ST(2024, 3, 31, 0, 59, 59), "2024-03-31 01:59:59.000"},  // 5th Sunday exists
      {CentralEurope(), ST(2024, 3, 31, 1), "2024-03-31 03:00:00.000"},
      {CentralEurope(), ST(2024, 7, 1, 12), "2024-07-01 14:00:00.000"},
      {CentralEurope(), ST(2024, 10, 27, 0, 59, 59), "2024-10-27 02:59:59.000"},  // only 4 Sundays
      {CentralEurope(), ST(2024, 10, 27, 1), "2024-10-27 02:00:00.000"},
      {Sydney(), ST(2024, 1, 15), "2024-01-15 11:00:00.000"},
      {Sydney(), ST(2024, 4, 6, 15, 59, 59), "2024-04-07 02:59:59.000"},
      {Sydney(), ST(2024, 4, 6, 16), "2024-04-07 02:00:00.000"},
      {Sydney(), ST(2024, 7, 15), "2024-07-15 10:00:00.000"},
      {Sydney(), ST(2024, 10, 5, 15, 59, 59), "2024-10-06 01:59:59.000"},
      {Sydney(), ST(2024, 10, 5, 16), "2024-10-06 03:00:00.000"},
      {Sydney(), ST(2024, 12, 31, 13), "2025-01-01 00:00:00.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.utc));
    SYSTEMTIME local{};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&c.zone, &c.utc, &local));
    EXPECT_EQ(Show(local), c.local);
  }
}

TEST_F(TimeTest, TheCurrentZoneServesANullZoneAndTheCurrentBias) {
  kv::host::SetTimeZone(CentralEurope());
  const SYSTEMTIME winter = ST(2024, 1, 15, 12);
  SYSTEMTIME local{};
  // Runs before the clock is set by hand: the bias follows the date passed in, not the present
  // time.
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &winter, &local));
  EXPECT_EQ(Show(local), "2024-01-15 13:00:00.000");

  FILETIME summer_now{};
  const SYSTEMTIME summer = ST(2024, 7, 1, 12);
  ASSERT_TRUE(SystemTimeToFileTime(&summer, &summer_now));
  kv::host::ScopedManualClock clock(U64(summer_now));

  TIME_ZONE_INFORMATION zone{};
  EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_DAYLIGHT);
  EXPECT_EQ(std::u16string(zone.DaylightName), u"W. Europe Daylight Time");
  GetLocalTime(&local);
  EXPECT_EQ(Show(local), "2024-07-01 14:00:00.000");

  // FileTimeToLocalFileTime takes today's bias even for a winter date.
  FILETIME winter_ft{}, shifted{};
  ASSERT_TRUE(SystemTimeToFileTime(&winter, &winter_ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&winter_ft, &shifted));
  // The full 60 + 60 minutes of summer, although the date is in January;
  // SystemTimeToTzSpecificLocalTime added 60 to it above.
  EXPECT_EQ(U64(shifted) - U64(winter_ft), 120ull * 60 * 10000000);

  FILETIME winter_now{};
  ASSERT_TRUE(SystemTimeToFileTime(&winter, &winter_now));
  // Moves the manual clock into winter, so the same zone now answers standard time.
  kv::host::SetClockTime(U64(winter_now));
  EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_STANDARD);
}

TEST_F(TimeTest, LocalTimeOfAnInvalidUniversalTimeFails) {
  // 2024 is a leap year, but its February still ends at 29, so the conversion has to fail rather
  // than carry over into March.
  const SYSTEMTIME bad = ST(2024, 2, 30);
  SYSTEMTIME local{};
  SetLastError(0);
  EXPECT_FALSE(SystemTimeToTzSpecificLocalTime(nullptr, &bad, &local));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
