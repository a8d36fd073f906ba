// System time: the UTC time of day and the conversions between SYSTEMTIME and FILETIME.
#include "calendar.h"
#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/systime.h"

namespace cal = kv::platform::calendar;

namespace {

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t ToU64(const FILETIME& ft) { return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

FILETIME ToFileTime(uint64_t value) {
  return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The month is checked before DaysInMonth uses it as an index. The year limits keep the tick count
// non-negative and within a signed 64-bit value. wDayOfWeek is not examined, so a wrong weekday
// does not make a conversion fail.
bool IsValid(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= cal::DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 &&
         st.wSecond < 60 && st.wMilliseconds < 1000;
}

// Peels fields off the remainder of the day, smallest first, dropping ticks below a millisecond.
// For example, 37230005 ms leaves 5 ms, then 37230 s leaves 30 s, then 620 min gives 10:20.
void Split(uint64_t value, SYSTEMTIME* st) {
  const int64_t days = static_cast<int64_t>(value / cal::kTicksPerDay);
  int64_t ms = static_cast<int64_t>(value % cal::kTicksPerDay) / cal::kTicksPerMillisecond;
  const cal::Date date = cal::DateFromEpoch(days);
  st->wYear = static_cast<WORD>(date.year);
  st->wMonth = static_cast<WORD>(date.month);
  st->wDay = static_cast<WORD>(date.day);
  st->wDayOfWeek = static_cast<WORD>(cal::DayOfWeek(days));
  st->wMilliseconds = static_cast<WORD>(ms % 1000);
  ms /= 1000;
  st->wSecond = static_cast<WORD>(ms % 60);
  ms /= 60;
  st->wMinute = static_cast<WORD>(ms % 60);
  st->wHour = static_cast<WORD>(ms / 60);
}

}  // namespace

// TimeOfDay takes the wait lock, so this must not be called while holding it. Under the manual
// clock the result is the time set there.
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  *lpSystemTimeAsFileTime = ToFileTime(kv::host::WaitMachinery::TimeOfDay());
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) { Split(kv::host::WaitMachinery::TimeOfDay(), lpSystemTime); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  if (!lpSystemTime || !lpFileTime || !IsValid(*lpSystemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SYSTEMTIME& st = *lpSystemTime;
  const int64_t days = cal::DaysFromEpoch(st.wYear, st.wMonth, st.wDay);
  const int64_t ms = ((static_cast<int64_t>(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
  *lpFileTime = ToFileTime(static_cast<uint64_t>(days * cal::kTicksPerDay + ms * cal::kTicksPerMillisecond));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  // A set top bit would turn negative in the signed arithmetic used for ticks, so such values are
  // refused.
  if (!lpFileTime || !lpSystemTime || (lpFileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Split(ToU64(*lpFileTime), lpSystemTime);
  return TRUE;
}

// Compares whole 64-bit values instead of subtracting, as a difference might not fit in a LONG.
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  const uint64_t a = ToU64(*lpFileTime1);
  const uint64_t b = ToU64(*lpFileTime2);
  return a < b ? -1 : a > b ? 1 : 0;
}
