#include "config/config_library.h"

#include "core/property_sheets.h"
#include "platform/actctx.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

// The entry points' names, in the table's order.
constexpr const char* kEntryNames[] = {
    "KCMStartConfig",   "DllRegisterServer",           "DllUnregisterServer", "KCMSetContext",
    "KCMEnumListToken", "KCMGet",                      "KCMEnumFeatures",     "KCMGetContext",
    "KCMGetNamedFeatureAttribute", "KCMStartExport",   "KCMSet",              "KCMSetExport",
    "KCMEndExport",     "KCMGetLastCOMError",          "KCMGetContextPRV",    "KCMSetContextPRV",
    "KCMSetContextRelative", "KCMEndConfig",
};
static_assert(sizeof(kEntryNames) / sizeof(kEntryNames[0]) == sizeof(ConfigLibraryApiTable) / sizeof(void*));

// The part after the last backslash.
LPCWSTR BaseName(LPCWSTR pszPath) {
  LPCWSTR slash = kv_wcsrchr(pszPath, u'\\');
  return slash ? slash + 1 : pszPath;
}

// The extension of a base name, after its last point; null without one.
LPCWSTR Extension(LPCWSTR pszBase) {
  LPCWSTR dot = kv_wcsrchr(pszBase, u'.');
  return dot ? dot : nullptr;
}

}  // namespace

BOOL BindConfigLibraryApi(HMODULE hModule, ConfigLibraryApiTable* pTable) {
  if (!pTable) return FALSE;
  auto* slots = reinterpret_cast<FARPROC*>(pTable);
  bool complete = hModule != nullptr;
  for (size_t i = 0; complete && i < sizeof(kEntryNames) / sizeof(kEntryNames[0]); ++i) {
    slots[i] = GetProcAddress(hModule, kEntryNames[i]);
    complete = slots[i] != nullptr;
  }
  if (!complete) *pTable = ConfigLibraryApiTable{};
  return complete ? TRUE : FALSE;
}

void PrefillLibraryBuffer(LPWSTR pszBuffer, DWORD cch) {
  if (!pszBuffer || cch == 0) return;
  for (DWORD i = 0; i + 1 < cch; ++i) pszBuffer[i] = 0x0101;
  pszBuffer[cch - 1] = 0;
}

BOOL IsEmptyFeatureList(LPCWSTR pszList, BOOL bExact) {
  if (!pszList) return FALSE;
  return (bExact ? kv_wcscmp(pszList, kNoFeatureList) : kv_wcsicmp(pszList, kNoFeatureList)) == 0 ? TRUE : FALSE;
}

HMODULE LoadLibraryInModuleContext(LPCWSTR pszPath, DWORD dwFlags) {
  if (!pszPath || !*pszPath) return nullptr;
  HANDLE context = GetSheetActivationContext(kDocumentSheet);
  ULONG_PTR cookie = 0;
  const bool active = context && context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie);
  HMODULE module = LoadLibraryExW(pszPath, nullptr, dwFlags);
  if (active) DeactivateActCtx(0, cookie);
  return module;
}

BOOL FindConfigLibraryPath(HANDLE hPrinter, LPWSTR pszPath, LPCWSTR pszLibraryBaseName, LPDWORD pbExpOnly) {
  if (pbExpOnly) *pbExpOnly = 0;
  if (pszPath) pszPath[0] = 0;
  if (!hPrinter || !pszPath || !pszLibraryBaseName) return FALSE;
  DWORD cb = 0;
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &cb);
  if (cb == 0) return FALSE;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!buffer) return FALSE;
  bool library = false, cfg = false, exp = false;
  if (GetPrinterDriverW(hPrinter, nullptr, 3, buffer, cb, &cb)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer);
    for (LPCWSTR file = info->pDependentFiles; file && *file; file += kv_wcslen(file) + 1) {
      LPCWSTR base = BaseName(file);
      if (kv_wcsicmp(base, pszLibraryBaseName) == 0) {
        StringCchCopyNW(pszPath, kCchConfigText, file, kCchConfigText - 1);
        library = true;
      }
      if (LPCWSTR ext = Extension(base)) {
        cfg = cfg || kv_wcsicmp(ext, u".cfg") == 0;
        exp = exp || kv_wcsicmp(ext, u".exp") == 0;
      }
    }
  }
  LocalFree(buffer);
  if (library && cfg) return TRUE;
  if (library && exp && pbExpOnly) *pbExpOnly = 1;
  return FALSE;
}
