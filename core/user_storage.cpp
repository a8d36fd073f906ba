#include "core/user_storage.h"

#include <cstring>
#include <initializer_list>

#include "platform/heap.h"
#include "platform/registry.h"
#include "platform/systime.h"
#include "platform/wformat.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr const WCHAR* kUserRoot = u"Software\\Kelvane\\";
constexpr const WCHAR* kBidiRoot = u".DEFAULT\\Software\\Kelvane\\";
constexpr const WCHAR* kBidiSubkey = u"KVBIDIInfo";
constexpr const WCHAR* kShowJobStorageDlg = u"ShowJobStorageDlg";

DWORD TextBytes(LPCWSTR psz) { return static_cast<DWORD>((kv_wcslen(psz) + 1) * sizeof(WCHAR)); }

// Joins parts into the key path buffer; FALSE when they do not fit.
BOOL JoinPath(LPWSTR pszOut, DWORD cchOut, std::initializer_list<LPCWSTR> parts) {
  if (!pszOut || cchOut == 0) return FALSE;
  pszOut[0] = 0;
  for (LPCWSTR part : parts)
    if (StringCchCatW(pszOut, cchOut, part) != S_OK) return FALSE;
  return TRUE;
}

// Reads a registry value into a new buffer of its size; FALSE for an absent or empty value.
BOOL QueryRegistryValue(HKEY hKey, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData) {
  DWORD type = 0, cb = 0;
  if (RegQueryValueExW(hKey, pszValue, nullptr, &type, nullptr, &cb) != ERROR_SUCCESS || cb == 0) return FALSE;
  auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!data) return FALSE;
  if (RegQueryValueExW(hKey, pszValue, nullptr, &type, data, &cb) != ERROR_SUCCESS) {
    LocalFree(data);
    return FALSE;
  }
  *ppData = data;
  if (pcbData) *pcbData = cb;
  return TRUE;
}

// The printer's own data value into a new buffer of its size.
BOOL QueryPrinterData(HANDLE hPrinter, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData) {
  DWORD type = 0, cb = 0;
  DWORD rc = GetPrinterDataW(hPrinter, pszValue, &type, nullptr, 0, &cb);
  if ((rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) || cb == 0) return FALSE;
  auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!data) return FALSE;
  if (GetPrinterDataW(hPrinter, pszValue, &type, data, cb, &cb) != ERROR_SUCCESS) {
    LocalFree(data);
    return FALSE;
  }
  *ppData = data;
  if (pcbData) *pcbData = cb;
  return TRUE;
}

// Reads below root\<prefix><id>[\subkey], or the printer data value when that key is missing.
BOOL ReadUserOrPrinterValue(HANDLE hPrinter, HKEY hRoot, LPCWSTR pszPrefix, LPCWSTR pszSubkey, LPCWSTR pszValue,
                            LPBYTE* ppData, LPDWORD pcbData) {
  if (ppData) *ppData = nullptr;
  if (pcbData) *pcbData = 0;
  if (!hPrinter || !pszValue || !ppData) return FALSE;
  WCHAR id[kCbStorageId / sizeof(WCHAR)];
  if (!ReadStorageIdentifier(hPrinter, id)) return FALSE;
  WCHAR path[kCchUserKeyPath];
  BOOL built = pszSubkey ? JoinPath(path, kCchUserKeyPath, {pszPrefix, id, u"\\", pszSubkey})
                         : JoinPath(path, kCchUserKeyPath, {pszPrefix, id});
  if (!built) return FALSE;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(hRoot, path, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
    BOOL ok = QueryRegistryValue(hKey, pszValue, ppData, pcbData);
    RegCloseKey(hKey);
    return ok;
  }
  return QueryPrinterData(hPrinter, pszValue, ppData, pcbData);
}

}  // namespace

void FormatStorageIdentifier(const GUID& guid, LPWSTR pszOut, DWORD cchOut) {
  auto pair = [&](int k) { return static_cast<unsigned>(guid.Data4[2 * k] | (guid.Data4[2 * k + 1] << 8)); };
  StringCchPrintfW(pszOut, cchOut, u"%lx-%04x-%04x-%04x-%04x%04x%04x", guid.Data1, static_cast<unsigned>(guid.Data2),
                   static_cast<unsigned>(guid.Data3), pair(0), pair(1), pair(2), pair(3));
}

BOOL ReadStorageIdentifier(HANDLE hPrinter, LPWSTR pszId) {
  if (!hPrinter || !pszId) return FALSE;
  constexpr DWORD kCch = kCbStorageId / sizeof(WCHAR);
  std::memset(pszId, 0, kCbStorageId);
  DWORD type = 0, cb = 0;
  if (GetPrinterDataExW(hPrinter, kPresetRootKey, kStorageIdValue, &type, reinterpret_cast<LPBYTE>(pszId),
                        kCbStorageId, &cb) != ERROR_SUCCESS) {
    pszId[0] = 0;
    return FALSE;
  }
  // A value that fills the whole buffer carries no terminator of its own.
  pszId[kCch - 1] = 0;
  return pszId[0] != 0;
}

BOOL BuildUserKeyPath(LPCWSTR pszId, LPCWSTR pszSubkey, LPWSTR pszOut, DWORD cchOut) {
  if (!pszId) return FALSE;
  return pszSubkey ? JoinPath(pszOut, cchOut, {kUserRoot, pszId, u"\\", pszSubkey})
                   : JoinPath(pszOut, cchOut, {kUserRoot, pszId});
}

HANDLE OpenPrinterFullAccess(LPCWSTR pszPrinterName) {
  if (!pszPrinterName) return nullptr;
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(pszPrinterName, &h, &defaults)) return nullptr;
  return h;
}

BOOL CreateRestrictedUserGuid(LPCWSTR pszPrinterName) {
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinterName);
  if (!hPrinter) return FALSE;
  BOOL written = FALSE;
  WCHAR id[kCbStorageId / sizeof(WCHAR)];
  GUID guid{};
  if (!ReadStorageIdentifier(hPrinter, id) && SUCCEEDED(CoCreateGuid(&guid))) {
    FormatStorageIdentifier(guid, id, kCbStorageId / sizeof(WCHAR));
    written = SetPrinterDataExW(hPrinter, kPresetRootKey, kStorageIdValue, REG_SZ, reinterpret_cast<LPBYTE>(id),
                                TextBytes(id)) == ERROR_SUCCESS;
  }
  ClosePrinter(hPrinter);
  return written;
}

BOOL WritePresetValue(HANDLE hPrinter, BOOL bPerUser, LPCWSTR pszSubkey, LPCWSTR pszValue, const BYTE* pData,
                      DWORD cbData, DWORD dwType) {
  if (!hPrinter || !pszValue) return FALSE;
  if (!bPerUser) {
    LPBYTE data = const_cast<LPBYTE>(pData);
    DWORD rc = pszSubkey ? SetPrinterDataExW(hPrinter, pszSubkey, pszValue, dwType, data, cbData)
                         : SetPrinterDataW(hPrinter, pszValue, dwType, data, cbData);
    return rc == ERROR_SUCCESS;
  }
  WCHAR id[kCbStorageId / sizeof(WCHAR)];
  WCHAR path[kCchUserKeyPath];
  if (!ReadStorageIdentifier(hPrinter, id) || !BuildUserKeyPath(id, nullptr, path, kCchUserKeyPath)) return FALSE;
  HKEY hRoot = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hRoot,
                      nullptr) != ERROR_SUCCESS)
    return FALSE;
  HKEY hKey = hRoot;
  BOOL ok = TRUE;
  if (pszSubkey) {
    hKey = nullptr;
    ok = RegCreateKeyExW(hRoot, pszSubkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey,
                         nullptr) == ERROR_SUCCESS;
  }
  if (ok) ok = RegSetValueExW(hKey, pszValue, 0, dwType, pData, cbData) == ERROR_SUCCESS;
  if (hKey && hKey != hRoot) RegCloseKey(hKey);
  RegCloseKey(hRoot);
  return ok;
}

BOOL ReadPresetValue(HANDLE hPrinter, LPCWSTR pszSubkey, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData) {
  return ReadUserOrPrinterValue(hPrinter, HKEY_CURRENT_USER, kUserRoot, pszSubkey, pszValue, ppData, pcbData);
}

BOOL ReadBidiInfoValue(HANDLE hPrinter, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData) {
  return ReadUserOrPrinterValue(hPrinter, HKEY_USERS, kBidiRoot, kBidiSubkey, pszValue, ppData, pcbData);
}

BOOL DeleteUserKeyTree(LPCWSTR pszKeyPath) {
  if (!pszKeyPath || !pszKeyPath[0]) return FALSE;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, pszKeyPath, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) return FALSE;
  BOOL ok = TRUE;
  for (;;) {
    WCHAR name[256];
    DWORD cch = 256;
    if (RegEnumKeyExW(hKey, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    WCHAR child[kCchUserKeyPath];
    // A subkey whose tree cannot go would come back first again: stop there.
    if (StringCchPrintfW(child, kCchUserKeyPath, u"%s\\%s", pszKeyPath, name) != S_OK || !DeleteUserKeyTree(child)) {
      ok = FALSE;
      break;
    }
  }
  RegCloseKey(hKey);
  if (!ok) return FALSE;
  return RegDeleteKeyW(HKEY_CURRENT_USER, pszKeyPath) == ERROR_SUCCESS;
}

BOOL ReadShowJobStorageDlgFlag(HANDLE hPrinter, LPBYTE* ppData, LPDWORD pcbData) {
  if (ppData) *ppData = nullptr;
  if (pcbData) *pcbData = 0;
  if (!ppData) return FALSE;
  WCHAR id[kCbStorageId / sizeof(WCHAR)];
  WCHAR path[kCchUserKeyPath];
  if (!ReadStorageIdentifier(hPrinter, id) || !BuildUserKeyPath(id, nullptr, path, kCchUserKeyPath)) return FALSE;
  HKEY hKey = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      &hKey, &disposition) != ERROR_SUCCESS)
    return FALSE;
  DWORD type = 0, cb = 0;
  if (disposition == REG_CREATED_NEW_KEY ||
      RegQueryValueExW(hKey, kShowJobStorageDlg, nullptr, &type, nullptr, &cb) != ERROR_SUCCESS) {
    const BYTE on = 1;
    RegSetValueExW(hKey, kShowJobStorageDlg, 0, REG_BINARY, &on, 1);
  }
  BOOL ok = QueryRegistryValue(hKey, kShowJobStorageDlg, ppData, pcbData);
  RegCloseKey(hKey);
  return ok;
}

BOOL WriteShowJobStorageDlgFlag(LPCWSTR pszId, const BYTE* pData, DWORD cbData) {
  WCHAR path[kCchUserKeyPath];
  if (!BuildUserKeyPath(pszId, nullptr, path, kCchUserKeyPath)) return FALSE;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return FALSE;
  BOOL ok = RegSetValueExW(hKey, kShowJobStorageDlg, 0, REG_BINARY, pData, cbData) == ERROR_SUCCESS;
  RegCloseKey(hKey);
  return ok;
}

BOOL WriteInstallDate(LPCWSTR pszPrinterName) {
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinterName);
  if (!hPrinter) return FALSE;
  SYSTEMTIME now{};
  GetSystemTime(&now);
  WCHAR text[32];
  StringCchPrintfW(text, 32, u"%02d/%02d/%04d:%02d:%02d:%02d", now.wMonth, now.wDay, now.wYear, now.wHour,
                   now.wMinute, now.wSecond);
  BOOL ok = SetPrinterDataW(hPrinter, u"InstallDate", REG_SZ, reinterpret_cast<LPBYTE>(text),
                            TextBytes(text)) == ERROR_SUCCESS;
  ClosePrinter(hPrinter);
  return ok;
}
