// Kernel objects of the threads area and the machinery they share: the wait machinery
// with the clock, thread records and the named-object namespace.
#pragma once
#ifndef KV_IMPORTS_THREADS
#error "internals of the platform module threads: for the modules that import it"
#endif

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "threads/kobject.h"
#include "platform/threads.h"

namespace kv::host {

namespace detail {

// One blocked wait. It lives on the waiting thread's stack; everything in it is guarded
// by WaitLock(). A signaller completes it by acquiring its objects on its behalf, so a
// wait is never left blocked while it could be satisfied.
struct Waiter {
  std::condition_variable cv;
  DWORD thread_id = 0;
  std::vector<std::shared_ptr<WaitableObject>> objects;
  bool wait_all = false;
  bool done = false;
  DWORD result = WAIT_TIMEOUT;
  bool timed = false;           // a finite timeout
  bool manual = false;          // its deadline is in virtual time
  uint64_t virtual_deadline = 0;  // ticks of the manual clock
  std::chrono::steady_clock::time_point real_deadline{};
};

}  // namespace detail

class WaitMachinery {
 public:
  // Blocks until the objects satisfy the wait (any one, or all at once) or the timeout
  // passes. With no objects the wait is a sleep.
  static DWORD Wait(std::vector<std::shared_ptr<WaitableObject>> objects, bool wait_all, DWORD timeout_ms);
  // Hands a newly signalled object to its waiters; WaitLock() held.
  static void Wake(WaitableObject& object);
  // Ends a blocked wait with the result it holds and wakes its thread; WaitLock() held.
  static void Complete(detail::Waiter& w);

  // Readings of the clock, real or manual.
  static uint64_t Ticks();      // milliseconds
  static uint64_t TimeOfDay();  // UTC, FILETIME units
};

class ProcessObject final : public WaitableObject {
 public:
  ProcessObject() : WaitableObject(KernelObjectType::kProcess) {}
  // The process never ends while anything in it waits.
  bool IsSignalledFor(DWORD) const override { return false; }
  static const std::shared_ptr<ProcessObject>& Current();
};

class ThreadObject final : public WaitableObject {
 public:
  explicit ThreadObject(DWORD id) : WaitableObject(KernelObjectType::kThread), id_(id) {}
  DWORD id() const { return id_; }
  bool IsSignalledFor(DWORD) const override { return ended; }

  // Guarded by WaitLock().
  bool ended = false;
  DWORD exit_code = STILL_ACTIVE;
  DWORD suspend_count = 0;
  std::condition_variable resumed;

 private:
  DWORD id_;
};

class EventObject final : public WaitableObject {
 public:
  EventObject(bool manual_reset, bool initial_state)
      : WaitableObject(KernelObjectType::kEvent), manual_reset(manual_reset), signalled(initial_state) {}
  bool IsSignalledFor(DWORD) const override { return signalled; }
  bool Acquire(DWORD) override {
    if (!manual_reset) signalled = false;
    return false;
  }

  const bool manual_reset;
  bool signalled;  // guarded by WaitLock()
};

class SemaphoreObject final : public WaitableObject {
 public:
  SemaphoreObject(LONG initial, LONG maximum)
      : WaitableObject(KernelObjectType::kSemaphore), count(initial), maximum(maximum) {}
  bool IsSignalledFor(DWORD) const override { return count > 0; }
  bool Acquire(DWORD) override {
    --count;
    return false;
  }

  LONG count;  // guarded by WaitLock()
  const LONG maximum;
};

class MutexObject final : public WaitableObject, public std::enable_shared_from_this<MutexObject> {
 public:
  MutexObject() : WaitableObject(KernelObjectType::kMutex) {}
  bool IsSignalledFor(DWORD thread_id) const override { return owner == 0 || owner == thread_id; }
  bool Acquire(DWORD thread_id) override;

  // Guarded by WaitLock().
  DWORD owner = 0;
  ULONG recursion = 0;
  bool abandoned = false;
};

// Mutex ownership by thread, so that a thread's end abandons what it still holds.
// WaitLock() held.
void NoteMutexReleased(DWORD thread_id, MutexObject& mutex);
void AbandonMutexesOf(DWORD thread_id);

// The calling thread's id and kernel object (made on first use for threads that
// CreateThread did not start; null while the thread is being torn down).
DWORD CurrentThreadId();
std::shared_ptr<ThreadObject> CurrentThreadObject();
// Makes sure the calling thread's end is noticed (mutexes abandoned, handle signalled).
void WatchCurrentThread();

// Named objects: creates (or opens, with ERROR_ALREADY_EXISTS) the object of that name,
// or a new unnamed one for a null or empty name; sets the last error either way.
HANDLE CreateNamedObject(LPCWSTR name, KernelObjectType type,
                         const std::function<std::shared_ptr<KernelObject>()>& make);
HANDLE OpenNamedObject(LPCWSTR name, KernelObjectType type);
// Names given as 8-bit text are taken byte for byte.
std::u16string WidenName(LPCSTR name);

}  // namespace kv::host
