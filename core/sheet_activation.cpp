// The activation contexts of the sheets: the version 6 common controls that this module's
// manifest selects, for the pages of each sheet kind.
#include "core/module_entry.h"
#include "core/property_sheets.h"
#include "platform/actctx.h"
#include "platform/heap.h"

namespace {

constexpr DWORD kCchFirstPath = MAX_PATH;
constexpr int kPathTries = 10;

}  // namespace

HANDLE CreateModuleActivationContext() {
  DWORD cch = kCchFirstPath;
  // The buffer doubles from MAX_PATH, 260 characters, through 520 and 1040 up to 133120 on the
  // tenth try, after which the function gives up.
  for (int attempt = 0; attempt < kPathTries; ++attempt, cch *= 2) {
    auto* path = static_cast<LPWSTR>(LocalAlloc(LPTR, cch * sizeof(WCHAR)));
    if (!path) return INVALID_HANDLE_VALUE;
    const DWORD got = GetModuleFileNameW(g_hModule, path, cch);
    if (got == 0) {
      LocalFree(path);
      return INVALID_HANDLE_VALUE;
    }
    // GetModuleFileNameW cuts a path that does not fit and returns the buffer size, so a smaller
    // count is the proof that the path is complete.
    if (got < cch) {
      ACTCTXW context{};
      context.cbSize = sizeof(context);
      context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
      context.lpSource = path;
      context.lpResourceName = MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID);
      HANDLE made = CreateActCtxW(&context);
      LocalFree(path);
      return made;
    }
    LocalFree(path);
  }
  return INVALID_HANDLE_VALUE;
}

HANDLE GetSheetActivationContext(DWORD dwKind) {
  HANDLE* cached = dwKind == kDocumentSheet ? &g_hDocSheetActCtx : dwKind == kDeviceSheet ? &g_hDevSheetActCtx : nullptr;
  if (!cached) return nullptr;
  // INVALID_HANDLE_VALUE marks a context not made yet. A failed creation leaves the same value, so
  // the next call tries again; an unknown kind gives null instead.
  if (*cached == INVALID_HANDLE_VALUE) *cached = CreateModuleActivationContext();
  return *cached;
}
