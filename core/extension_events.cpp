#include "core/extension_events.h"

#include "core/module_entry.h"
#include "core/oem_ui_plugin.h"
#include "core/sheet_seams.h"
#include "core/user_storage.h"
#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wformat.h"
#include "platform/wstr.h"
#include "rules/xml_node_text.h"

namespace {

constexpr DWORD kCchPath = MAX_PATH;

// A local-heap copy of a registry string value; FALSE when it is missing, empty or not a
// string.
BOOL ReadRegistryText(HKEY hRoot, LPCWSTR pszKey, LPCWSTR pszValue, LPWSTR* ppszText) {
  *ppszText = nullptr;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(hRoot, pszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, cb = 0;
  BOOL ok = FALSE;
  if (RegQueryValueExW(hKey, pszValue, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_SZ &&
      cb >= sizeof(WCHAR)) {
    auto* text = static_cast<LPWSTR>(LocalAlloc(LPTR, cb + sizeof(WCHAR)));
    if (text && RegQueryValueExW(hKey, pszValue, nullptr, &type, reinterpret_cast<LPBYTE>(text), &cb) ==
                    ERROR_SUCCESS &&
        text[0]) {
      *ppszText = text;
      ok = TRUE;
    } else if (text) {
      LocalFree(text);
    }
  }
  RegCloseKey(hKey);
  return ok;
}

BOOL UserExtensionKey(LPCWSTR pszDriverName, LPWSTR pszKey) {
  return pszDriverName && *pszDriverName &&
         SUCCEEDED(StringCchPrintfW(pszKey, kCchPath, u"%s%s", kUserExtensionKeyRoot, pszDriverName));
}

// The full path of a file of the driver directory, or, when the driver's directory cannot
// be found, of the directory of this module. Only plain names are joined.
LPWSTR ModuleFilePath(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszName) {
  if (!IsPlainModuleFileName(pszName)) return nullptr;
  LPWSTR path = nullptr;
  if (hPrinter && pUtility->GetDriverDirFilePath(hPrinter, &path, pszName)) return path;
  WCHAR self[kCchPath] = {};
  DWORD cch = GetModuleFileNameW(g_hModule, self, kCchPath);
  LPWSTR slash = cch && cch < kCchPath ? kv_wcsrchr(self, u'\\') : nullptr;
  if (!slash) return nullptr;
  slash[1] = 0;
  path = static_cast<LPWSTR>(LocalAlloc(LPTR, kCchPath * sizeof(WCHAR)));
  if (path && FAILED(StringCchPrintfW(path, kCchPath, u"%s%s", self, pszName))) {
    LocalFree(path);
    path = nullptr;
  }
  return path;
}

// The printer of a sheet, driver or option-tree event: the kept tree's.
HANDLE KeptPrinter(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM tree = pPlugin->KeptOptionTree();
  return tree ? tree->hPrinter : nullptr;
}

// Walks the event's modules: each one loaded from the driver directory, its export
// (named after the event) called through `call`, then unloaded, unless `keep` holds it
// for the sheet. Answers `none` when no export was called.
template <typename Fn, typename Call>
LONG ForwardToModules(COemUIPlugin* pPlugin, HANDLE hPrinter, DWORD dwIndex, LONG none, bool keep, Call call) {
  EventActionList* table = pPlugin->m_pEventTable;
  LPCWSTR event = ExtensionEventName(dwIndex);
  if (!table || !event) return none;
  LPSTR exportName = nullptr;
  if (!pPlugin->Utility()->WideToMultiByte(event, &exportName, CP_ACP)) return none;
  LONG answer = none;
  EventActionList& entry = table[dwIndex];
  for (entry.pCursor = entry.pFirst; entry.pCursor; entry.pCursor = entry.pCursor->pNext) {
    LPWSTR path = ModuleFilePath(pPlugin->Utility(), hPrinter, entry.pCursor->szModule);
    if (!path) continue;
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    LocalFree(path);
    if (!module) continue;
    if (auto fn = reinterpret_cast<Fn>(GetProcAddress(module, exportName))) answer = call(fn);
    if (!keep || !pPlugin->ExtensionModules()->Add(module)) FreeLibrary(module);
  }
  entry.pCursor = entry.pFirst;
  LocalFree(exportName);
  return answer;
}

}  // namespace

BOOL IsPlainModuleFileName(LPCWSTR pszName) {
  if (!pszName || !*pszName || kv_wcslen(pszName) > kCchExtensionModuleName) return FALSE;
  for (LPCWSTR p = pszName; *p; ++p)
    if (*p == u'\\' || *p == u'/' || *p == u':') return FALSE;
  // "." and ".." name folders, not files.
  return kv_wcscmp(pszName, u".") != 0 && kv_wcscmp(pszName, u"..") != 0;
}

BOOL GetDriverName(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR* ppszName) {
  if (!ppszName) return FALSE;
  *ppszName = nullptr;
  if (!pPlugin || !hPrinter) return FALSE;
  DWORD needed = 0;
  GetPrinterDriverW(hPrinter, nullptr, 1, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_1W)) return FALSE;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return FALSE;
  BOOL ok = FALSE;
  if (GetPrinterDriverW(hPrinter, nullptr, 1, buffer, needed, &needed)) {
    LPCWSTR name = reinterpret_cast<DRIVER_INFO_1W*>(buffer)->pName;
    if (name && *name && (*ppszName = NewLocalText(name)) != nullptr) ok = TRUE;
  }
  LocalFree(buffer);
  return ok;
}

BOOL GetExtensionFileName(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR* ppszName) {
  if (!ppszName) return FALSE;
  *ppszName = nullptr;
  WCHAR key[kCchPath] = {};
  if (!pPlugin || !pPlugin->Seams().GetDriverRegistryPath(pPlugin->Utility(), hPrinter, pszDriverName, key))
    return FALSE;
  return ReadRegistryText(HKEY_LOCAL_MACHINE, key, kDriverExtensionValue, ppszName);
}

BOOL ReadUserExtensionFileName(COemUIPlugin*, LPCWSTR pszDriverName, LPWSTR* ppszName, LPVOID pScratch) {
  if (pScratch) LocalFree(pScratch);
  if (!ppszName) return FALSE;
  *ppszName = nullptr;
  WCHAR key[kCchPath];
  return UserExtensionKey(pszDriverName, key) && ReadRegistryText(HKEY_CURRENT_USER, key, kUserExtensionValue, ppszName);
}

void StoreUserExtensionFileName(COemUIPlugin* pPlugin, LPCWSTR pszDriverName, HANDLE hPrinter) {
  LPWSTR name = nullptr;
  WCHAR key[kCchPath];
  if (!UserExtensionKey(pszDriverName, key) || !GetExtensionFileName(pPlugin, hPrinter, pszDriverName, &name)) return;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExW(hKey, kUserExtensionValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                   static_cast<DWORD>((kv_wcslen(name) + 1) * sizeof(WCHAR)));
    RegCloseKey(hKey);
  }
  LocalFree(name);
}

void RefreshUserExtensionFileName(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter) {
  HANDLE opened = nullptr;
  if (!hPrinter) {
    if (!pszPrinterName || !OpenPrinterW(pszPrinterName, &opened, nullptr)) return;
    hPrinter = opened;
  }
  LPWSTR driver = nullptr;
  if (GetDriverName(pPlugin, hPrinter, &driver)) {
    StoreUserExtensionFileName(pPlugin, driver, hPrinter);
    LocalFree(driver);
  }
  if (opened) ClosePrinter(opened);
}

BOOL LoadExtensionDescription(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszDriverName) {
  if (!pPlugin) return FALSE;
  if (pPlugin->m_pEventTable) return TRUE;
  if (!pszDriverName || !*pszDriverName) return FALSE;
  LPWSTR name = nullptr;
  LPWSTR driver = nullptr;
  if (GetDriverName(pPlugin, hPrinter, &driver)) GetExtensionFileName(pPlugin, hPrinter, driver, &name);
  if (!name) GetExtensionFileName(pPlugin, hPrinter, pszDriverName, &name);
  // The user's copy is the user's own to write: it may only name a file of the driver
  // directory, which ModuleFilePath holds it to.
  if (!name) ReadUserExtensionFileName(pPlugin, driver ? driver : pszDriverName, &name, nullptr);
  if (driver) LocalFree(driver);
  if (!name) return FALSE;
  LPWSTR path = ModuleFilePath(pPlugin->Utility(), hPrinter, name);
  LocalFree(name);
  if (!path) return FALSE;
  CEventActionList list(path);
  LocalFree(path);
  EventActionList* table = nullptr;
  if (!list.Selected() || !list.BuildEventActionTable(&table)) return FALSE;
  pPlugin->m_pEventTable = table;
  return TRUE;
}

LONG ForwardPrinterEventToExtensions(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, INT iEvent, DWORD dwFlags,
                                     LPARAM lParam, DWORD dwIndex) {
  if (!pPlugin) return 0;
  HANDLE hPrinter = nullptr;
  if (pszPrinterName && !OpenPrinterW(pszPrinterName, &hPrinter, nullptr)) hPrinter = nullptr;
  LONG answer = ForwardToModules<PFN_ExtPrinterEvent>(
      pPlugin, hPrinter, dwIndex, 0, false, [&](PFN_ExtPrinterEvent fn) { return fn(pszPrinterName, iEvent, dwFlags, lParam); });
  if (hPrinter) ClosePrinter(hPrinter);
  return answer;
}

INT ForwardDocumentEventToExtensions(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn,
                                     PVOID pvIn, ULONG cbOut, PVOID pvOut, PINT piResult, DWORD dwIndex) {
  if (!pPlugin) return iEsc;
  return static_cast<INT>(ForwardToModules<PFN_ExtDocumentEvent>(
      pPlugin, hPrinter, dwIndex, iEsc, false,
      [&](PFN_ExtDocumentEvent fn) { return fn(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult); }));
}

LONG ForwardPropertySheetsToExtensions(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam, DWORD dwIndex) {
  if (!pPlugin) return static_cast<LONG>(dwIndex);
  const bool init = dwIndex == kExtDocPropSheetInit || dwIndex == kExtDevPropSheetInit;
  LONG answer = ForwardToModules<PFN_ExtPropertySheets>(pPlugin, KeptPrinter(pPlugin), dwIndex,
                                                        static_cast<LONG>(dwIndex), init,
                                                        [&](PFN_ExtPropertySheets fn) { return fn(pInfo, lParam); });
  if (!init) FreeExtensionModules(pPlugin);
  return answer;
}

LONG ForwardDriverEventToExtensions(COemUIPlugin* pPlugin, DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                    LPARAM lParam, DWORD dwIndex) {
  if (!pPlugin) return static_cast<LONG>(dwDriverEvent);
  return ForwardToModules<PFN_ExtDriverEvent>(
      pPlugin, KeptPrinter(pPlugin), dwIndex, static_cast<LONG>(dwDriverEvent), false,
      [&](PFN_ExtDriverEvent fn) { return fn(dwDriverEvent, dwLevel, pDriverInfo, lParam); });
}

LONG ForwardCommonUIPropToExtensions(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam, DWORD dwIndex) {
  if (!pPlugin) return static_cast<LONG>(dwMode);
  HANDLE hPrinter = pParam ? pParam->hPrinter : KeptPrinter(pPlugin);
  return ForwardToModules<PFN_ExtCommonUIProp>(pPlugin, hPrinter, dwIndex, static_cast<LONG>(dwMode), false,
                                               [&](PFN_ExtCommonUIProp fn) { return fn(dwMode, pParam); });
}

void FreeExtensionModules(COemUIPlugin* pPlugin) {
  if (pPlugin) pPlugin->ExtensionModules()->FreeExtensionModules();
}
