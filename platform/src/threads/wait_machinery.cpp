// The one wait machinery behind every wait and sleep, and the clock it runs on.
//
// All waitable state, the clock and the list of timed waits are guarded by one lock.
// A wait checks its objects under that lock before it blocks, and every change that
// signals an object completes the waits it satisfies while still holding it, so no
// wake-up can be lost. Timeouts under the manual clock are completed the same way, by
// AdvanceClock.
#include <algorithm>
#include <thread>
#include <unordered_set>

#include "threads/kernel_internal.h"
#include "platform/host/clock.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace kv::host {
namespace {

using std::chrono::steady_clock;

struct ClockState {
  bool manual = false;
  uint64_t ticks = 0;        // manual clock: milliseconds
  uint64_t time_of_day = 0;  // manual clock: FILETIME units at `ticks`
  std::vector<detail::Waiter*> timed;  // blocked waits with a finite timeout
  std::condition_variable timed_added;
};

// Never destroyed: waits may still run while the process exits.
ClockState& Clock() {
  static ClockState* clock = new ClockState;
  return *clock;
}

uint64_t RealTicks() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t RealTimeOfDay() {
  constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
  auto since_unix = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
      std::chrono::system_clock::now().time_since_epoch());
  return kUnixEpochAsFileTime + static_cast<uint64_t>(since_unix.count());
}

// Milliseconds left before a timed wait's deadline, on whichever clock it runs.
uint64_t RemainingMs(const detail::Waiter& w, const ClockState& clock) {
  if (w.manual) return w.virtual_deadline > clock.ticks ? w.virtual_deadline - clock.ticks : 0;
  auto left = w.real_deadline - steady_clock::now();
  if (left <= steady_clock::duration::zero()) return 0;
  return static_cast<uint64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

void SetDeadline(detail::Waiter& w, const ClockState& clock, uint64_t remaining_ms) {
  w.manual = clock.manual;
  if (w.manual)
    w.virtual_deadline = clock.ticks + remaining_ms;
  else
    w.real_deadline = steady_clock::now() + std::chrono::milliseconds(remaining_ms);
}

// Acquires the wait's objects when they satisfy it, recording the result.
bool TrySatisfy(detail::Waiter& w) {
  const auto& objects = w.objects;
  if (objects.empty()) return false;
  if (!w.wait_all) {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (!objects[i]->IsSignalledFor(w.thread_id)) continue;
      bool abandoned = objects[i]->Acquire(w.thread_id);
      w.result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
      return true;
    }
    return false;
  }
  for (const auto& object : objects)
    if (!object->IsSignalledFor(w.thread_id)) return false;
  w.result = WAIT_OBJECT_0;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Acquire(w.thread_id) && w.result == WAIT_OBJECT_0)
      w.result = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
  return true;
}

}  // namespace

std::mutex& WaitLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

void WaitableObject::WakeWaiters() { WaitMachinery::Wake(*this); }

void WaitMachinery::Complete(detail::Waiter& w) {
  ClockState& clock = Clock();
  w.done = true;
  for (const auto& object : w.objects) {
    auto& list = object->waiters_;
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  if (w.timed) clock.timed.erase(std::remove(clock.timed.begin(), clock.timed.end(), &w), clock.timed.end());
  w.cv.notify_one();
}

void WaitMachinery::Wake(WaitableObject& object) {
  if (object.waiters_.empty()) return;
  // Completing a wait edits the list, so walk a copy, oldest wait first.
  std::vector<detail::Waiter*> waiters = object.waiters_;
  for (detail::Waiter* w : waiters)
    if (!w->done && TrySatisfy(*w)) Complete(*w);
}

DWORD WaitMachinery::Wait(std::vector<std::shared_ptr<WaitableObject>> objects, bool wait_all,
                          DWORD timeout_ms) {
  WatchCurrentThread();
  detail::Waiter w;
  w.thread_id = CurrentThreadId();
  w.objects = std::move(objects);
  w.wait_all = wait_all;

  std::unique_lock lock(WaitLock());
  if (TrySatisfy(w)) return w.result;
  if (timeout_ms == 0) {
    if (w.objects.empty()) {
      lock.unlock();
      std::this_thread::yield();
    }
    return WAIT_TIMEOUT;
  }
  ClockState& clock = Clock();
  for (const auto& object : w.objects) object->waiters_.push_back(&w);
  if (timeout_ms != INFINITE) {
    w.timed = true;
    SetDeadline(w, clock, timeout_ms);
    clock.timed.push_back(&w);
    clock.timed_added.notify_all();
  }
  while (!w.done) {
    if (w.timed && !w.manual) {
      if (steady_clock::now() >= w.real_deadline) {
        w.result = WAIT_TIMEOUT;
        Complete(w);
        break;
      }
      w.cv.wait_until(lock, w.real_deadline);
    } else {
      w.cv.wait(lock);
    }
  }
  return w.result;
}

uint64_t WaitMachinery::Ticks() {
  std::lock_guard lock(WaitLock());
  const ClockState& clock = Clock();
  return clock.manual ? clock.ticks : RealTicks();
}

uint64_t WaitMachinery::TimeOfDay() {
  std::lock_guard lock(WaitLock());
  const ClockState& clock = Clock();
  return clock.manual ? clock.time_of_day : RealTimeOfDay();
}

// Moves every blocked timed wait onto the clock now in force, keeping its remaining time.
static void SwitchClock(ClockState& clock, bool manual, uint64_t time_of_day, uint64_t ticks) {
  std::vector<uint64_t> remaining;
  remaining.reserve(clock.timed.size());
  for (detail::Waiter* w : clock.timed) remaining.push_back(RemainingMs(*w, clock));
  clock.manual = manual;
  clock.time_of_day = time_of_day;
  clock.ticks = ticks;
  for (size_t i = 0; i < clock.timed.size(); ++i) {
    SetDeadline(*clock.timed[i], clock, remaining[i]);
    clock.timed[i]->cv.notify_one();
  }
}

void UseManualClock(uint64_t start_time, uint64_t start_ticks) {
  std::lock_guard lock(WaitLock());
  SwitchClock(Clock(), true, start_time, start_ticks);
}

void UseRealClock() {
  std::lock_guard lock(WaitLock());
  SwitchClock(Clock(), false, 0, 0);
}

bool IsManualClock() {
  std::lock_guard lock(WaitLock());
  return Clock().manual;
}

void AdvanceClock(DWORD ms) {
  std::lock_guard lock(WaitLock());
  ClockState& clock = Clock();
  if (!clock.manual) return;
  clock.ticks += ms;
  clock.time_of_day += static_cast<uint64_t>(ms) * 10000;
  std::vector<detail::Waiter*> timed = clock.timed;
  for (detail::Waiter* w : timed) {
    if (w->manual && w->virtual_deadline <= clock.ticks) {
      w->result = WAIT_TIMEOUT;
      WaitMachinery::Complete(*w);
    }
  }
}

void SetClockTime(uint64_t filetime_utc) {
  std::lock_guard lock(WaitLock());
  ClockState& clock = Clock();
  if (clock.manual) clock.time_of_day = filetime_utc;
}

size_t TimedWaiterCount() {
  std::lock_guard lock(WaitLock());
  return Clock().timed.size();
}

bool WaitForTimedWaiters(size_t n, std::chrono::milliseconds real_limit) {
  std::unique_lock lock(WaitLock());
  ClockState& clock = Clock();
  return clock.timed_added.wait_for(lock, real_limit, [&] { return clock.timed.size() >= n; });
}

}  // namespace kv::host

namespace {

// The waitable object behind a handle, or null (the last error is then set).
std::shared_ptr<kv::host::WaitableObject> ResolveWaitable(HANDLE handle) {
  auto object = kv::host::ResolveHandleAs<kv::host::WaitableObject>(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto object = ResolveWaitable(hHandle);
  if (!object) return WAIT_FAILED;
  return kv::host::WaitMachinery::Wait({std::move(object)}, false, dwMilliseconds);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
  (void)bAlertable;  // no asynchronous procedure calls are ever queued
  return WaitForSingleObject(hHandle, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<kv::host::WaitableObject>> objects;
  objects.reserve(nCount);
  for (DWORD i = 0; i < nCount; ++i) {
    auto object = ResolveWaitable(lpHandles[i]);
    if (!object) return WAIT_FAILED;
    objects.push_back(std::move(object));
  }
  if (bWaitAll) {
    // Waiting for all of a list that names one object twice is refused.
    std::unordered_set<const kv::host::WaitableObject*> seen;
    for (const auto& object : objects) {
      if (!seen.insert(object.get()).second) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
      }
    }
  }
  return kv::host::WaitMachinery::Wait(std::move(objects), bWaitAll != FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable) {
  (void)bAlertable;
  return WaitForMultipleObjects(nCount, lpHandles, bWaitAll, dwMilliseconds);
}
