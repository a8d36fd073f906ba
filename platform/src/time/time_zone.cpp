// The time zone setting and local time. A zone's daylight rule follows the system's
// record: each transition is a month, a weekday and its occurrence in the month (5 for
// the last) with a time of day, or with a year, one exact date. Daylight time starts at
// the daylight date in local standard time and ends at the standard date in local
// daylight time.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "calendar.h"
#include "threads/kernel_internal.h"
#include "platform/host/clock.h"
#include "platform/lasterror.h"
#include "platform/systime.h"

namespace cal = kv::platform::calendar;

namespace {

void CopyName(WCHAR (&to)[32], std::u16string_view from) {
  size_t n = std::min<size_t>(from.size(), 31);
  std::fill(std::begin(to), std::end(to), u'\0');
  std::copy_n(from.begin(), n, to);
}

TIME_ZONE_INFORMATION FixedZone(LONG bias) {
  TIME_ZONE_INFORMATION zone{};
  zone.Bias = bias;
  std::u16string name = u"Coordinated Universal Time";
  if (bias != 0) {
    // "UTC+01:00" for a bias of -60, as the offset of local time from UTC.
    LONG offset = bias < 0 ? -bias : bias;
    char text[16];
    snprintf(text, sizeof text, "UTC%c%02d:%02d", bias < 0 ? '+' : '-', static_cast<int>(offset / 60) % 100,
             static_cast<int>(offset % 60));
    name.assign(text, text + strlen(text));
  }
  CopyName(zone.StandardName, name);
  CopyName(zone.DaylightName, name);
  return zone;
}

struct ZoneSetting {
  std::mutex lock;
  TIME_ZONE_INFORMATION zone = FixedZone(0);
};

ZoneSetting& Setting() {
  static ZoneSetting* setting = new ZoneSetting;
  return *setting;
}

TIME_ZONE_INFORMATION CurrentZone() {
  ZoneSetting& setting = Setting();
  std::lock_guard lock(setting.lock);
  return setting.zone;
}

bool HasDaylightRule(const TIME_ZONE_INFORMATION& zone) {
  return zone.StandardDate.wMonth != 0 && zone.DaylightDate.wMonth != 0;
}

// The local time (FILETIME units, possibly before 1601) of a transition in a year.
std::optional<int64_t> Transition(const SYSTEMTIME& rule, int64_t year) {
  if (rule.wMonth < 1 || rule.wMonth > 12) return std::nullopt;
  int day;
  if (rule.wYear != 0) {
    if (rule.wYear != year) return std::nullopt;
    day = rule.wDay;
  } else {
    int occurrence = std::clamp<int>(rule.wDay, 1, 5);
    int first = cal::DayOfWeek(cal::DaysFromEpoch(year, rule.wMonth, 1));
    day = 1 + (rule.wDayOfWeek % 7 - first + 7) % 7 + (occurrence - 1) * 7;
    while (day > cal::DaysInMonth(year, rule.wMonth)) day -= 7;
  }
  int64_t ms = ((static_cast<int64_t>(rule.wHour) * 60 + rule.wMinute) * 60 + rule.wSecond) * 1000 +
               rule.wMilliseconds;
  return cal::DaysFromEpoch(year, rule.wMonth, day) * cal::kTicksPerDay + ms * cal::kTicksPerMillisecond;
}

bool IsDaylightAt(const TIME_ZONE_INFORMATION& zone, int64_t utc) {
  if (!HasDaylightRule(zone)) return false;
  const int64_t standard_bias = (zone.Bias + zone.StandardBias) * cal::kTicksPerMinute;
  const int64_t daylight_bias = (zone.Bias + zone.DaylightBias) * cal::kTicksPerMinute;
  int64_t local_days = (utc - standard_bias) / cal::kTicksPerDay;
  if (utc - standard_bias < 0 && (utc - standard_bias) % cal::kTicksPerDay != 0) --local_days;
  const int64_t year = cal::DateFromEpoch(local_days).year;
  auto start = Transition(zone.DaylightDate, year);
  auto end = Transition(zone.StandardDate, year);
  if (!start || !end) return false;
  const int64_t start_utc = *start + standard_bias;
  const int64_t end_utc = *end + daylight_bias;
  if (start_utc < end_utc) return utc >= start_utc && utc < end_utc;
  return utc >= start_utc || utc < end_utc;  // daylight time spans the turn of the year
}

// Minutes to add to local time for UTC at a given instant.
LONG BiasAt(const TIME_ZONE_INFORMATION& zone, int64_t utc) {
  return zone.Bias + (IsDaylightAt(zone, utc) ? zone.DaylightBias : zone.StandardBias);
}

int64_t Now() { return static_cast<int64_t>(kv::host::WaitMachinery::TimeOfDay()); }

int64_t ToI64(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// Shifts a FILETIME by a bias, failing when the result leaves the valid range.
BOOL Shift(const FILETIME* from, LPFILETIME to, int64_t minutes) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t value = ToI64(*from);
  int64_t shifted;
  if (value < 0 || __builtin_add_overflow(value, minutes * cal::kTicksPerMinute, &shifted) || shifted < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  to->dwLowDateTime = static_cast<DWORD>(shifted);
  to->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(shifted) >> 32);
  return TRUE;
}

}  // namespace

namespace kv::host {

void SetTimeZone(const TIME_ZONE_INFORMATION& zone) {
  ZoneSetting& setting = Setting();
  std::lock_guard lock(setting.lock);
  setting.zone = zone;
}

void SetTimeZoneBias(LONG bias_minutes) { SetTimeZone(FixedZone(bias_minutes)); }

void UseUtcTimeZone() { SetTimeZone(FixedZone(0)); }

}  // namespace kv::host

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
  if (!lpTimeZoneInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  *lpTimeZoneInformation = CurrentZone();
  if (!HasDaylightRule(*lpTimeZoneInformation)) return TIME_ZONE_ID_UNKNOWN;
  return IsDaylightAt(*lpTimeZoneInformation, Now()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime) {
  if (!lpLocalTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FILETIME utc;
  if (!SystemTimeToFileTime(lpUniversalTime, &utc)) return FALSE;
  const TIME_ZONE_INFORMATION zone = lpTimeZoneInformation ? *lpTimeZoneInformation : CurrentZone();
  FILETIME local;
  if (!Shift(&utc, &local, -static_cast<int64_t>(BiasAt(zone, ToI64(utc))))) return FALSE;
  return FileTimeToSystemTime(&local, lpLocalTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  const int64_t now = Now();
  const int64_t local = now - static_cast<int64_t>(BiasAt(CurrentZone(), now)) * cal::kTicksPerMinute;
  FILETIME ft{static_cast<DWORD>(local), static_cast<DWORD>(static_cast<uint64_t>(local) >> 32)};
  FileTimeToSystemTime(&ft, lpSystemTime);
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  return Shift(lpFileTime, lpLocalFileTime, -static_cast<int64_t>(BiasAt(CurrentZone(), Now())));
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  return Shift(lpLocalFileTime, lpFileTime, BiasAt(CurrentZone(), Now()));
}
