// Time of day, time conversions, the time zone, tick counts and sleeping. Every clock
// reading comes from the platform's clock (platform/host/clock.h), which tests can
// replace with a manual one.
#pragma once
#include <cstddef>

#include "platform/base.h"

typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes; UTC = local time + bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;  // when daylight time ends (month 0: no daylight saving)
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;  // when daylight time starts
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME layout");
static_assert(sizeof(FILETIME) == 8, "FILETIME layout");
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardName) == 4, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardDate) == 68, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardBias) == 84, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightName) == 88, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightDate) == 152, "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightBias) == 168, "TIME_ZONE_INFORMATION layout");

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

KV_EXTERN_C KV_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);
KV_EXTERN_C KV_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
KV_EXTERN_C KV_API void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// Fields out of range (year 1601..30827, month, day of that month, hour, minute, second,
// millisecond) fail with ERROR_INVALID_PARAMETER; the day of the week is ignored.
KV_EXTERN_C KV_API BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
// Values of 0x8000000000000000 and above fail with ERROR_INVALID_PARAMETER.
KV_EXTERN_C KV_API BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// These two apply the bias in force now, whatever the date converted.
KV_EXTERN_C KV_API BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
KV_EXTERN_C KV_API BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
// Applies the zone's rule for the date converted; a null zone is the current one.
KV_EXTERN_C KV_API BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                                        const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime);
KV_EXTERN_C KV_API DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
KV_EXTERN_C KV_API LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

KV_EXTERN_C KV_API DWORD GetTickCount(void);
KV_EXTERN_C KV_API ULONGLONG GetTickCount64(void);

KV_EXTERN_C KV_API void Sleep(DWORD dwMilliseconds);
// There are no asynchronous procedure calls, so an alertable sleep is a plain one: 0.
KV_EXTERN_C KV_API DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable);
