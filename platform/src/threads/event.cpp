// Events: manual-reset and auto-reset, set, reset and pulsed.
#include <string>

#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

using kv::host::EventObject;

namespace {

// The functions here turn handles into event objects and switch their signalled flag, while
// creation, opening and naming are left to the shared named-object code. Set, reset and pulse
// first resolve the handle, then change the flag while holding WaitLock(), the process-wide lock
// that also guards mutexes and semaphores. The shared_ptr returned here keeps the event alive for
// the rest of the call even if another thread closes the handle meanwhile.
std::shared_ptr<EventObject> ResolveEvent(HANDLE handle) {
  auto event = kv::host::ResolveHandleAs<EventObject>(handle);
  if (!event) SetLastError(ERROR_INVALID_HANDLE);
  return event;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName) {
  (void)lpEventAttributes;
  return kv::host::CreateNamedObject(lpName, kv::host::KernelObjectType::kEvent, [&] {
    // Runs only when no live object has this name; an existing event keeps its own reset mode and
    // state, and both arguments are ignored.
    return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
  });
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCSTR lpName) {
  // Null is passed on as null because WidenName() reads its argument at once.
  if (!lpName) return CreateEventW(lpEventAttributes, bManualReset, bInitialState, nullptr);
  std::u16string name = kv::host::WidenName(lpName);
  return CreateEventW(lpEventAttributes, bManualReset, bInitialState, name.c_str());
}

HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName) {
  (void)dwDesiredAccess;
  (void)bInheritHandle;
  return kv::host::OpenNamedObject(lpName, kv::host::KernelObjectType::kEvent);
}

HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName) {
  if (!lpName) return OpenEventW(dwDesiredAccess, bInheritHandle, nullptr);
  std::u16string name = kv::host::WidenName(lpName);
  return OpenEventW(dwDesiredAccess, bInheritHandle, name.c_str());
}

BOOL SetEvent(HANDLE hEvent) {
  auto event = ResolveEvent(hEvent);
  if (!event) return FALSE;
  std::lock_guard lock(kv::host::WaitLock());
  // Setting a set event adds nothing: two sets before a wait leave the same state as one.
  event->signalled = true;
  event->WakeWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  auto event = ResolveEvent(hEvent);
  if (!event) return FALSE;
  std::lock_guard lock(kv::host::WaitLock());
  event->signalled = false;
  return TRUE;
}

// Releases the threads waiting now (one of them for an auto-reset event) and leaves the
// event reset; a thread that starts waiting afterwards is not released.
BOOL PulseEvent(HANDLE hEvent) {
  auto event = ResolveEvent(hEvent);
  if (!event) return FALSE;
  std::lock_guard lock(kv::host::WaitLock());
  event->signalled = true;
  event->WakeWaiters();
  // The event ends up reset even if it was set before the pulse. All three steps share one hold of
  // the lock, so no other set or reset comes between them.
  event->signalled = false;
  return TRUE;
}
