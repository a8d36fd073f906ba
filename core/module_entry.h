// The module's entry point and its pin on itself: from process attach the module holds
// a second reference on itself, which a watcher thread drops once the thread that
// loaded the module has ended or a whole period passed without a plug-in call.
#pragma once
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/systime.h"
#include "platform/threads.h"

// The process-wide pin record; zero at load, guarded by its semaphore.
struct ModulePinState {
  CHAR szModulePath[MAX_PATH];  // this module's full path, from the handle at process attach
  HMODULE hPinnedModule;        // the extra reference; null when not pinned
  HANDLE hSemaphore;            // the busy-mark semaphore (count 1)
  LONG lBusyCount;              // 1 after a marking call; the watcher counts it down per period
  HANDLE hWatchedThread;        // duplicate of the loading thread's handle; null when that failed
  DWORD dwWatcherThreadId;      // 0 once the watcher has ended
  HANDLE hWatcherThread;        // held only between its creation and closing it at once
  DWORD dwPeriod;               // milliseconds per watch period
};

inline constexpr DWORD kPinPeriodMs = 1000;
inline constexpr SIZE_T kWatcherStackSize = 4096;

extern ModulePinState g_PinState;

// The instance from which dialog templates, bitmaps, custom resources and the manifest
// are loaded.
extern HINSTANCE g_hModule;

// Activation contexts cached by the document and device sheets; released at process
// detach unless still the invalid handle value.
extern HANDLE g_hDocSheetActCtx;
extern HANDLE g_hDevSheetActCtx;

// Takes the extra reference and starts the watcher; 1 when pinned, 0 when a pin is
// already held or a step failed (the module then lives on its callers' references).
BOOL PinModule(LPCSTR pszModulePath);

// Sets the busy mark; 0 when the semaphore could not be taken.
BOOL MarkModuleBusy();

// The watcher thread: drops the pin and ends.
DWORD WINAPI DelayedUnloadThreadProc(LPVOID lpParameter);

// Creates the semaphore; run by the module's only static initialiser.
void InitPinSemaphore();
void ClosePinSemaphore();
