// Mutexes: owned by one thread at a time, recursively; a thread that ends while owning
// one abandons it, and the next thread to get it is told so.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace kv::host {
namespace {

// The mutexes each thread owns; guarded by WaitLock().
using OwnedMutexes = std::unordered_map<DWORD, std::vector<std::shared_ptr<MutexObject>>>;

// Ownership is recorded twice: in the mutex itself, as owner and recursion depth, and in this
// table, which lists what a thread holds so that its end can free it. Acquire() adds an entry on
// the first acquisition, ReleaseMutex() drops it on the last release, and AbandonMutexesOf()
// clears whatever is left when the thread ends. The helpers take no lock themselves, so their
// callers must hold WaitLock().
OwnedMutexes& Owned() {
  static OwnedMutexes* owned = new OwnedMutexes;
  return *owned;
}

}  // namespace

// Does not check for another owner: call it only when the mutex is free or already held by
// thread_id. Returns true just once after an abandonment, to the first new owner.
bool MutexObject::Acquire(DWORD thread_id) {
  if (owner == thread_id) {
    ++recursion;
    return false;
  }
  owner = thread_id;
  recursion = 1;
  Owned()[thread_id].push_back(shared_from_this());
  bool was_abandoned = abandoned;
  abandoned = false;
  return was_abandoned;
}

void NoteMutexReleased(DWORD thread_id, MutexObject& mutex) {
  auto it = Owned().find(thread_id);
  if (it == Owned().end()) return;
  std::erase_if(it->second, [&](const auto& owned) { return owned.get() == &mutex; });
  if (it->second.empty()) Owned().erase(it);
}

void AbandonMutexesOf(DWORD thread_id) {
  auto it = Owned().find(thread_id);
  if (it == Owned().end()) return;
  // Moved out before the erase destroys the entry; these references keep the mutexes alive through
  // the loop even if their handles are closed.
  std::vector<std::shared_ptr<MutexObject>> mutexes = std::move(it->second);
  Owned().erase(it);
  for (const auto& mutex : mutexes) {
    mutex->owner = 0;
    mutex->recursion = 0;
    mutex->abandoned = true;
    mutex->WakeWaiters();
  }
}

}  // namespace kv::host

using kv::host::MutexObject;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
  (void)lpMutexAttributes;
  // Gives the thread a record, whose teardown abandons its mutexes; a thread not started by
  // CreateThread may have none yet.
  if (bInitialOwner) kv::host::WatchCurrentThread();
  // An existing mutex is opened as it is: the initial-owner request does not apply.
  return kv::host::CreateNamedObject(lpName, kv::host::KernelObjectType::kMutex, [&] {
    auto mutex = std::make_shared<MutexObject>();
    if (bInitialOwner) {
      // For a named mutex the name table is already locked here, so never create a named object
      // while holding WaitLock().
      std::lock_guard lock(kv::host::WaitLock());
      mutex->Acquire(kv::host::CurrentThreadId());
    }
    return mutex;
  });
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName) {
  if (!lpName) return CreateMutexW(lpMutexAttributes, bInitialOwner, nullptr);
  std::u16string name = kv::host::WidenName(lpName);
  return CreateMutexW(lpMutexAttributes, bInitialOwner, name.c_str());
}

HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
  (void)dwDesiredAccess;
  (void)bInheritHandle;
  return kv::host::OpenNamedObject(lpName, kv::host::KernelObjectType::kMutex);
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto mutex = kv::host::ResolveHandleAs<MutexObject>(hMutex);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD me = kv::host::CurrentThreadId();
  std::lock_guard lock(kv::host::WaitLock());
  if (mutex->owner != me) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // A thread that acquired three times must release three times; only the step from 1 to 0 frees
  // the mutex.
  if (--mutex->recursion == 0) {
    mutex->owner = 0;
    kv::host::NoteMutexReleased(me, *mutex);
    mutex->WakeWaiters();
  }
  return TRUE;
}
