// The platform's clock, which tests can replace with a manual one, and its time zone.
//
// Under the real clock (the default) ticks follow the host's monotonic clock and the
// time of day its system clock. Under the manual clock both stand still until
// AdvanceClock moves them: GetTickCount, GetSystemTime, Sleep and every wait with a
// finite timeout follow that virtual time, so timed behaviour is tested without
// sleeping. A wait still returns at once when its object is signalled; it times out
// only once virtual time has reached its deadline.
//
// A test synchronises with a thread that waits periodically like this:
//   UseManualClock();
//   start the thread;                 // it waits 1000 ms, works, waits again, ...
//   WaitForTimedWaiters(1, limit);    // it is blocked in its first wait
//   AdvanceClock(1000);               // that wait times out; the count drops at once
//   WaitForTimedWaiters(1, limit);    // it has done its work and waits again
// AdvanceClock takes the expired waits off the count itself, before it returns, so
// the second call cannot see the first wait.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_THREADS)
#error "the host's hands on threads: for host/, tests and the platform modules that import threads"
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/systime.h"

namespace kv::host {

// 2020-01-01 00:00:00 UTC as a FILETIME value (100-ns intervals since 1601).
inline constexpr uint64_t kManualClockDefaultStart = 132223104000000000ull;

// Switches to virtual time starting at the given UTC time of day (FILETIME units) and
// tick count (milliseconds). Waits already blocked keep their remaining time.
void UseManualClock(uint64_t start_time = kManualClockDefaultStart, uint64_t start_ticks = 0);
// Back to the host's clocks; waits already blocked keep their remaining time.
void UseRealClock();
bool IsManualClock();

// Moves virtual time on and completes, with WAIT_TIMEOUT, every timed wait whose
// deadline has been reached. No effect under the real clock.
void AdvanceClock(DWORD ms);
// Sets the virtual time of day without moving ticks or deadlines. No effect under the
// real clock.
void SetClockTime(uint64_t filetime_utc);

// The number of threads blocked in a wait with a finite timeout or in a sleep.
size_t TimedWaiterCount();
// Blocks, for at most real_limit of real time, until at least n threads are blocked in
// timed waits or sleeps. Answers whether they are.
bool WaitForTimedWaiters(size_t n, std::chrono::milliseconds real_limit);

// Manual clock for the life of the object, then the real clock again.
class ScopedManualClock {
 public:
  explicit ScopedManualClock(uint64_t start_time = kManualClockDefaultStart, uint64_t start_ticks = 0) {
    UseManualClock(start_time, start_ticks);
  }
  ~ScopedManualClock() { UseRealClock(); }
  ScopedManualClock(const ScopedManualClock&) = delete;
  ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};

// The time zone is a setting, UTC by default. The record's bias and names are used as
// given; a daylight rule is in force when both transition dates have a month.
void SetTimeZone(const TIME_ZONE_INFORMATION& zone);
// A fixed offset without daylight saving (UTC = local time + bias, in minutes).
void SetTimeZoneBias(LONG bias_minutes);
void UseUtcTimeZone();

}  // namespace kv::host
