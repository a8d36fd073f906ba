#include "config/process_key.h"

#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/wformat.h"

namespace {

constexpr DWORD kCchKey = 64;
constexpr WCHAR kDisableValue[] = u"DisableDPSExtension";

}  // namespace

void GetProcessKeyPath(LPWSTR pszPath, DWORD cchPath) {
  StringCchPrintfW(pszPath, cchPath, u"Software\\Kelvane\\KVProcID%u", GetCurrentProcessId());
}

void SetDPSExtensionDisabled(COemUIPlugin*) {
  WCHAR path[kCchKey];
  GetProcessKeyPath(path, kCchKey);
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return;
  const DWORD one = 1;
  RegSetValueExW(hKey, kDisableValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  RegCloseKey(hKey);
}

void RemoveProcessKey(COemUIPlugin*) {
  WCHAR path[kCchKey];
  GetProcessKeyPath(path, kCchKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
    RegDeleteValueW(hKey, kDisableValue);
    RegCloseKey(hKey);
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
}

BOOL IsDPSExtensionDisabled(COemUIPlugin*) {
  WCHAR path[kCchKey];
  GetProcessKeyPath(path, kCchKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, value = 0, cb = sizeof(value);
  const bool set = RegQueryValueExW(hKey, kDisableValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb) ==
                       ERROR_SUCCESS &&
                   cb == sizeof(value) && value == 1;
  RegCloseKey(hKey);
  return set ? TRUE : FALSE;
}
