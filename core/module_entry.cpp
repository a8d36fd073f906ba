#include "core/module_entry.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/actctx.h"

ModulePinState g_PinState;
HINSTANCE g_hModule;
HANDLE g_hDocSheetActCtx = INVALID_HANDLE_VALUE;
HANDLE g_hDevSheetActCtx = INVALID_HANDLE_VALUE;

namespace {

// The module's only static initialiser: the semaphore exists before any entry point
// runs and until the module's run time shuts down.
struct PinSemaphoreInitializer {
  PinSemaphoreInitializer() { InitPinSemaphore(); }
} g_PinSemaphoreInitializer;

bool TakePinSemaphore() { return WaitForSingleObject(g_PinState.hSemaphore, INFINITE) == WAIT_OBJECT_0; }
void GivePinSemaphore() { ReleaseSemaphore(g_PinState.hSemaphore, 1, nullptr); }

void ReleaseCachedActivationContexts() {
  // The sheets cache their activation contexts here; one that was never created is
  // still the invalid handle value.
  for (HANDLE* cached : {&g_hDocSheetActCtx, &g_hDevSheetActCtx}) {
    if (*cached && *cached != INVALID_HANDLE_VALUE) ReleaseActCtx(*cached);
    *cached = INVALID_HANDLE_VALUE;
  }
}

}  // namespace

void InitPinSemaphore() {
  g_PinState.hSemaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  atexit(ClosePinSemaphore);
}

void ClosePinSemaphore() {
  if (g_PinState.hSemaphore) {
    CloseHandle(g_PinState.hSemaphore);
    g_PinState.hSemaphore = nullptr;
  }
}

BOOL PinModule(LPCSTR pszModulePath) {
  if (g_PinState.hPinnedModule) return FALSE;
  g_PinState.hPinnedModule = LoadLibraryA(pszModulePath);
  if (!g_PinState.hPinnedModule) return FALSE;

  HANDLE hProcess = GetCurrentProcess();
  if (!DuplicateHandle(hProcess, GetCurrentThread(), hProcess, &g_PinState.hWatchedThread, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    g_PinState.hWatchedThread = nullptr;
  g_PinState.dwPeriod = kPinPeriodMs;
  // Each watch starts unmarked: the first period after loading counts.
  g_PinState.lBusyCount = 0;

  g_PinState.hWatcherThread = CreateThread(nullptr, kWatcherStackSize, DelayedUnloadThreadProc, &g_PinState, 0,
                                           &g_PinState.dwWatcherThreadId);
  if (!g_PinState.hWatcherThread) {
    g_PinState.dwWatcherThreadId = 0;
    if (g_PinState.hWatchedThread) {
      CloseHandle(g_PinState.hWatchedThread);
      g_PinState.hWatchedThread = nullptr;
    }
    FreeLibrary(g_PinState.hPinnedModule);
    g_PinState.hPinnedModule = nullptr;
    return FALSE;
  }
  CloseHandle(g_PinState.hWatcherThread);
  g_PinState.hWatcherThread = nullptr;
  return TRUE;
}

BOOL MarkModuleBusy() {
  if (!TakePinSemaphore()) return FALSE;
  g_PinState.lBusyCount = 1;
  GivePinSemaphore();
  return TRUE;
}

DWORD WINAPI DelayedUnloadThreadProc(LPVOID lpParameter) {
  ModulePinState* pState = static_cast<ModulePinState*>(lpParameter);
  bool bHeld = WaitForSingleObject(pState->hSemaphore, INFINITE) == WAIT_OBJECT_0;
  while (bHeld) {
    HANDLE hWatched = pState->hWatchedThread;
    DWORD dwPeriod = pState->dwPeriod;
    ReleaseSemaphore(pState->hSemaphore, 1, nullptr);
    bHeld = false;

    if (hWatched) {
      if (WaitForSingleObject(hWatched, dwPeriod) != WAIT_TIMEOUT) {
        // The loading thread has ended (or the wait failed): release now, busy or not.
        bHeld = WaitForSingleObject(pState->hSemaphore, INFINITE) == WAIT_OBJECT_0;
        break;
      }
    } else {
      Sleep(dwPeriod);
    }

    if (WaitForSingleObject(pState->hSemaphore, INFINITE) != WAIT_OBJECT_0) break;
    bHeld = true;
    // A mark set in this period keeps the pin for one more period.
    if (pState->lBusyCount-- == 0) break;
  }

  HMODULE hPinned = pState->hPinnedModule;
  pState->dwWatcherThreadId = 0;
  pState->hPinnedModule = nullptr;
  if (bHeld) ReleaseSemaphore(pState->hSemaphore, 1, nullptr);
  if (pState->hWatchedThread) {
    CloseHandle(pState->hWatchedThread);
    pState->hWatchedThread = nullptr;
  }
  FreeLibraryAndExitThread(hPinned, 0);
}

KV_EXTERN_C KV_API BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved) {
  (void)lpvReserved;
  switch (fdwReason) {
    case DLL_PROCESS_ATTACH:
      g_hModule = hinstDLL;
      if (TakePinSemaphore()) {
        if (!g_PinState.hPinnedModule) {
          DWORD cch = GetModuleFileNameA(hinstDLL, g_PinState.szModulePath, MAX_PATH);
          if (cch != 0 && cch < MAX_PATH) PinModule(g_PinState.szModulePath);
        }
        GivePinSemaphore();
      }
      break;
    case DLL_PROCESS_DETACH:
      ReleaseCachedActivationContexts();
      break;
    default:
      break;
  }
  return TRUE;
}
