// Semaphores: a count between 0 and a maximum; each satisfied wait takes one.
#include <string>

#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

using kv::host::SemaphoreObject;

// Creation checks the counts and then goes through the shared namespace, and release raises the
// count under WaitLock() and wakes waiters. The count stays within 0 and the maximum: a release
// that would exceed it is refused whole, not cut down to fit.
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCWSTR lpName) {
  (void)lpSemaphoreAttributes;
  // Checked before the name is looked up, so bad counts fail even where a semaphore of that name
  // exists. An initial count of 0 is valid: waits then depend on a release.
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return kv::host::CreateNamedObject(lpName, kv::host::KernelObjectType::kSemaphore, [&] {
    return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount);
  });
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCSTR lpName) {
  if (!lpName) return CreateSemaphoreW(lpSemaphoreAttributes, lInitialCount, lMaximumCount, nullptr);
  std::u16string name = kv::host::WidenName(lpName);
  return CreateSemaphoreW(lpSemaphoreAttributes, lInitialCount, lMaximumCount, name.c_str());
}

HANDLE OpenSemaphoreW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
  (void)dwDesiredAccess;
  (void)bInheritHandle;
  return kv::host::OpenNamedObject(lpName, kv::host::KernelObjectType::kSemaphore);
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  auto semaphore = kv::host::ResolveHandleAs<SemaphoreObject>(hSemaphore);
  if (!semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lReleaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(kv::host::WaitLock());
  // Compares with the room left because adding first could overflow a LONG. With maximum 10 and
  // count 8, releasing 2 succeeds and releasing 3 changes nothing.
  if (lReleaseCount > semaphore->maximum - semaphore->count) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  // Taken before the addition, so the caller gets the count as it was before this release.
  LONG previous = semaphore->count;
  semaphore->count += lReleaseCount;
  semaphore->WakeWaiters();
  if (lpPreviousCount) *lpPreviousCount = previous;
  return TRUE;
}
