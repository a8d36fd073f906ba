#include "presets/preset_storage.h"

#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

LPPRINTER_ENUM_VALUESW EnumPrinterKeyValues(HANDLE hPrinter, LPCWSTR pszKey, LPDWORD pcValues) {
  if (pcValues) *pcValues = 0;
  if (!hPrinter || !pszKey || !pcValues) return nullptr;
  DWORD cbNeeded = 0, count = 0;
  if (EnumPrinterDataExW(hPrinter, pszKey, nullptr, 0, &cbNeeded, &count) != ERROR_MORE_DATA || cbNeeded == 0)
    return nullptr;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, cbNeeded));
  if (!buffer) return nullptr;
  if (EnumPrinterDataExW(hPrinter, pszKey, buffer, cbNeeded, &cbNeeded, &count) != ERROR_SUCCESS || count == 0) {
    LocalFree(buffer);
    return nullptr;
  }
  *pcValues = count;
  return reinterpret_cast<LPPRINTER_ENUM_VALUESW>(buffer);
}

HKEY CreatePresetUserKey(HANDLE hPrinter, LPCWSTR pszSubkey) {
  WCHAR id[kCbStorageId / sizeof(WCHAR)];
  WCHAR path[kCchUserKeyPath];
  if (!ReadStorageIdentifier(hPrinter, id) || kv_wcslen(id) >= kCchPresetGuidLimit ||
      !BuildUserKeyPath(id, pszSubkey, path, kCchUserKeyPath))
    return nullptr;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return hKey;
}

LONG ReadUserValueAt(HKEY hKey, DWORD dwIndex, LPWSTR pszName, DWORD cchName, LPBYTE* ppData, LPDWORD pcbData) {
  *ppData = nullptr;
  *pcbData = 0;
  DWORD cch = cchName, type = 0, cb = 0;
  LONG rc = RegEnumValueW(hKey, dwIndex, pszName, &cch, nullptr, &type, nullptr, &cb);
  if (rc != ERROR_SUCCESS) return rc;
  if (cb == 0) return ERROR_INVALID_DATA;
  auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!data) return ERROR_NOT_ENOUGH_MEMORY;
  cch = cchName;
  rc = RegEnumValueW(hKey, dwIndex, pszName, &cch, nullptr, &type, data, &cb);
  if (rc != ERROR_SUCCESS) {
    LocalFree(data);
    // A value that grew between the two calls is taken as unreadable, not as the end.
    return rc == ERROR_NO_MORE_ITEMS ? ERROR_INVALID_DATA : rc;
  }
  *ppData = data;
  *pcbData = cb;
  return ERROR_SUCCESS;
}

BOOL ReadPrinterDataDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue) {
  DWORD type = 0, cb = 0, value = 0;
  if (!hPrinter ||
      GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) !=
          ERROR_SUCCESS ||
      cb != sizeof(value))
    return FALSE;
  *pdwValue = value;
  return TRUE;
}

BOOL ReadUserKeyDword(HKEY hKey, LPCWSTR pszName, DWORD dwType, LPDWORD pdwValue) {
  DWORD type = 0, cb = sizeof(DWORD), value = 0;
  if (!hKey || RegQueryValueExW(hKey, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb) !=
                   ERROR_SUCCESS ||
      cb != sizeof(value) || (dwType != REG_NONE && type != dwType))
    return FALSE;
  *pdwValue = value;
  return TRUE;
}

void FormatPoolValueName(LPCWSTR pszPrefix, DWORD dwIndex, LPWSTR pszOut, DWORD cchOut) {
  kv_snwprintf(pszOut, cchOut, u"%s%d", pszPrefix, static_cast<int>(dwIndex));
}
