// Proleptic Gregorian calendar arithmetic on days counted from 1601-01-01, the epoch of
// FILETIME values.
#pragma once

#include <cstdint>

namespace kv::platform::calendar {

inline constexpr int64_t kTicksPerMillisecond = 10000;  // FILETIME units
inline constexpr int64_t kTicksPerMinute = 60 * 1000 * kTicksPerMillisecond;
inline constexpr int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

constexpr bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table unchecked.
constexpr int DaysInMonth(int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1601-01-01 to the given date (any year; months 1..12).
constexpr int64_t DaysFromEpoch(int64_t year, int month, int day) {
  // Counted in eras of 400 years from 0000-03-01, so that the leap day ends a year.
  year -= month <= 2;
  // Division truncates toward zero, so a negative year is first lowered by 399: year -1 gives -400
  // / 400 = era -1 and year_of_era 399, never a negative remainder.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0
  // for March, 31 for April, 61 for May.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  constexpr int64_t kMarch1st0000To1601 = 584694;
  return era * 146097 + day_of_era - kMarch1st0000To1601;
}

struct Date {
  int64_t year;
  int month;
  int day;
};

constexpr Date DateFromEpoch(int64_t days) {
  days += 584694;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  // Leap days are taken out before dividing by 365, or a leap year's last day would spill into the
  // next year: day 1460 becomes 1459 and stays in year 3.
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February close the March-based year, so their calendar year is one higher.
  return {year_of_era + era * 400 + (month <= 2), month, day};
}

// 0 = Sunday; 1601-01-01 was a Monday.
constexpr int DayOfWeek(int64_t days) {
  // The remainder is negative before the epoch: day -2 gives -1, which becomes 6, Saturday.
  const int64_t dow = (days + 1) % 7;
  return static_cast<int>(dow < 0 ? dow + 7 : dow);
}

static_assert(DaysFromEpoch(1601, 1, 1) == 0);
static_assert(DaysFromEpoch(1970, 1, 1) == 134774);
static_assert(DateFromEpoch(134774).year == 1970 && DateFromEpoch(134774).day == 1);
static_assert(DayOfWeek(DaysFromEpoch(2024, 2, 29)) == 4);

}  // namespace kv::platform::calendar
