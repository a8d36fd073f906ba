// Critical sections: a recursive lock kept wholly in the caller's record. The lock
// word is a futex-style three-state value (free, held, held with waiters), so an
// uncontended enter and leave never leave user space.
#include <atomic>

#include "threads/kernel_internal.h"
#include "platform/threads.h"

namespace {

constexpr LONG kFree = 0;
constexpr LONG kHeld = 1;
constexpr LONG kContended = 2;

HANDLE OwnerValue(DWORD thread_id) { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(thread_id)); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  InitializeCriticalSectionAndSpinCount(lpCriticalSection, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount) {
  lpCriticalSection->DebugInfo = nullptr;
  lpCriticalSection->LockCount = kFree;
  lpCriticalSection->RecursionCount = 0;
  lpCriticalSection->OwningThread = nullptr;
  lpCriticalSection->LockSemaphore = nullptr;
  lpCriticalSection->SpinCount = dwSpinCount;
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  HANDLE me = OwnerValue(kv::host::CurrentThreadId());
  std::atomic_ref<HANDLE> owner(lpCriticalSection->OwningThread);
  // Only the owner itself can see its own id here, so a relaxed read is enough.
  if (owner.load(std::memory_order_relaxed) == me) {
    ++lpCriticalSection->RecursionCount;
    return;
  }
  std::atomic_ref<LONG> state(lpCriticalSection->LockCount);
  LONG seen = kFree;
  if (!state.compare_exchange_strong(seen, kHeld, std::memory_order_acquire)) {
    if (seen != kContended) seen = state.exchange(kContended, std::memory_order_acquire);
    while (seen != kFree) {
      state.wait(kContended, std::memory_order_relaxed);
      seen = state.exchange(kContended, std::memory_order_acquire);
    }
  }
  owner.store(me, std::memory_order_relaxed);
  lpCriticalSection->RecursionCount = 1;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  HANDLE me = OwnerValue(kv::host::CurrentThreadId());
  std::atomic_ref<HANDLE> owner(lpCriticalSection->OwningThread);
  if (owner.load(std::memory_order_relaxed) == me) {
    ++lpCriticalSection->RecursionCount;
    return TRUE;
  }
  std::atomic_ref<LONG> state(lpCriticalSection->LockCount);
  LONG expected = kFree;
  if (!state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) return FALSE;
  owner.store(me, std::memory_order_relaxed);
  lpCriticalSection->RecursionCount = 1;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  std::atomic_ref<HANDLE> owner(lpCriticalSection->OwningThread);
  // Leaving a section one does not hold would hand it to nobody; ignore it.
  if (owner.load(std::memory_order_relaxed) != OwnerValue(kv::host::CurrentThreadId())) return;
  if (--lpCriticalSection->RecursionCount > 0) return;
  owner.store(nullptr, std::memory_order_relaxed);
  std::atomic_ref<LONG> state(lpCriticalSection->LockCount);
  if (state.exchange(kFree, std::memory_order_release) == kContended) state.notify_one();
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  // Nothing is held outside the record.
  InitializeCriticalSectionAndSpinCount(lpCriticalSection, 0);
}
