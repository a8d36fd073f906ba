// Tick counts and sleeping, both on the platform's clock.
#include "threads/kernel_internal.h"
#include "platform/systime.h"

DWORD GetTickCount(void) { return static_cast<DWORD>(kv::host::WaitMachinery::Ticks()); }

ULONGLONG GetTickCount64(void) { return kv::host::WaitMachinery::Ticks(); }

void Sleep(DWORD dwMilliseconds) { kv::host::WaitMachinery::Wait({}, false, dwMilliseconds); }

DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable) {
  (void)bAlertable;
  Sleep(dwMilliseconds);
  return 0;
}
