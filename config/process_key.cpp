/*
 * Keeps short-lived settings in a registry key whose name holds the process id, so that code
 * running in the same process finds them without being handed anything. The flag functions build
 * the area's path and open the key anew on each call; the registry is the only state they share.
 * The ticket-data functions go through GetProcessSubkeyPath, and those that read hand out
 * local-heap buffers. A listing takes two calls of EnumProcessKeyValues, one for the count and one
 * for the pairs, and then FreeProcessKeyValues.
 */
#include "config/process_key.h"

#include "platform/heap.h"
#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

// Room for a subkey path below the area.
constexpr DWORD kCchSubkeyPath = 512;

// The area's value reads "TRUE" with its terminator: five characters compared exactly.
BOOL ReadsTrue(LPCWSTR pszValue) {
  WCHAR path[kCchProcessKey];
  GetProcessKeyPath(path, kCchProcessKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WRITE, &hKey) != ERROR_SUCCESS) return FALSE;
  // Five characters are 10 bytes, so a longer value fails with ERROR_MORE_DATA and reads as FALSE.
  // "TRUE" stored without its terminator is 8 bytes and still matches, because the last character
  // stays zero from the initialiser. The type is not checked.
  WCHAR text[5] = {};
  DWORD type = 0, cb = sizeof(text);
  const LSTATUS rc = RegQueryValueExW(hKey, pszValue, nullptr, &type, reinterpret_cast<LPBYTE>(text), &cb);
  RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS) return FALSE;
  static constexpr WCHAR kTrue[5] = {u'T', u'R', u'U', u'E', 0};
  for (size_t i = 0; i < 5; ++i)
    if (text[i] != kTrue[i]) return FALSE;
  return TRUE;
}

}  // namespace

// Process 4312 gets "Software\Kelvane\KVProcID4312". The fixed part is 25 characters and a process
// id at most 10 digits, so kCchProcessKey is ample.
void GetProcessKeyPath(LPWSTR pszPath, DWORD cchPath) {
  StringCchPrintfW(pszPath, cchPath, u"Software\\Kelvane\\KVProcID%u", GetCurrentProcessId());
}

// On FALSE the buffer may hold a cut path that names another key, so it must not be used.
BOOL GetProcessSubkeyPath(LPCWSTR pszSubkey, LPWSTR pszPath, DWORD cchPath) {
  if (!pszPath || cchPath == 0) return FALSE;
  GetProcessKeyPath(pszPath, cchPath);
  if (!pszSubkey || !*pszSubkey) return TRUE;
  return SUCCEEDED(StringCchCatW(pszPath, cchPath, u"\\")) && SUCCEEDED(StringCchCatW(pszPath, cchPath, pszSubkey))
             ? TRUE
             : FALSE;
}

// Opens the key when it exists and creates it otherwise, so a second call just rewrites the value.
// Failure is silent. The key is not volatile and stays until it is deleted.
void SetDPSExtensionDisabled(COemUIPlugin*) {
  WCHAR path[kCchProcessKey];
  GetProcessKeyPath(path, kCchProcessKey);
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return;
  const DWORD one = 1;
  RegSetValueExW(hKey, kDisableDPSExtensionValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  RegCloseKey(hKey);
}

// The value is deleted by itself first because RegDeleteKeyW refuses a key that has subkeys. While
// ticket data lies below the area the key stays, but the flag is gone.
void RemoveProcessKey(COemUIPlugin*) {
  WCHAR path[kCchProcessKey];
  GetProcessKeyPath(path, kCchProcessKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
    RegDeleteValueW(hKey, kDisableDPSExtensionValue);
    RegCloseKey(hKey);
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
}

BOOL IsDPSExtensionDisabled(COemUIPlugin*) {
  WCHAR path[kCchProcessKey];
  GetProcessKeyPath(path, kCchProcessKey);
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, value = 0, cb = sizeof(value);
  const bool set = RegQueryValueExW(hKey, kDisableDPSExtensionValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                                    &cb) == ERROR_SUCCESS &&
                   cb == sizeof(value) && value == 1;
  RegCloseKey(hKey);
  return set ? TRUE : FALSE;
}

BOOL IsProcessingVireo(CDriverUtility*) { return ReadsTrue(kProcessingVireoValue); }

BOOL IsProcessingConvertDevmode(CDriverUtility*) { return ReadsTrue(kProcessingConvertDevmodeValue); }

void EnumProcessKeyValues(CDriverUtility*, HANDLE, LPCWSTR pszSubkey, ProcessKeyValue* pPairs, DWORD, LPVOID,
                          LPDWORD pcCount) {
  if (!pcCount) return;
  WCHAR path[kCchSubkeyPath];
  if (!GetProcessSubkeyPath(pszSubkey, path, kCchSubkeyPath)) return;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
  // If this query fails *pcCount keeps the caller's value, so a caller that sets it to 0 first
  // sees no values.
  if (!pPairs) {
    DWORD values = 0;
    if (RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) == ERROR_SUCCESS)
      *pcCount = values;
    RegCloseKey(hKey);
    return;
  }
  DWORD filled = 0;
  for (; filled < *pcCount; ++filled) {
    // The 256 characters of name room fill the 512 bytes exactly. Data takes at most 256 of its
    // bytes, so the zeros behind it end any text.
    auto* name = static_cast<LPWSTR>(LocalAlloc(LPTR, kCbProcessValueBuffer));
    auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, kCbProcessValueBuffer));
    DWORD cchName = kCchProcessValueName, cbData = kCbProcessValueData, type = 0;
    // This pair is not counted, so its buffers are freed here. With *pcCount 5 and a third value
    // that does not fit, two pairs are filled and 2 is stored.
    if (!name || !data ||
        RegEnumValueW(hKey, filled, name, &cchName, nullptr, &type, data, &cbData) != ERROR_SUCCESS) {
      LocalFree(name);
      LocalFree(data);
      break;
    }
    pPairs[filled].pszName = name;
    pPairs[filled].pData = data;
  }
  *pcCount = filled;
  RegCloseKey(hKey);
}

// cCount must be the count stored by the filling call, not the one asked for: pairs past it were
// never written.
void FreeProcessKeyValues(ProcessKeyValue* pPairs, DWORD cCount) {
  if (!pPairs) return;
  for (DWORD i = 0; i < cCount; ++i) {
    LocalFree(pPairs[i].pszName);
    LocalFree(pPairs[i].pData);
  }
  LocalFree(pPairs);
}

BOOL ReadProcessKeyValue(CDriverUtility*, HANDLE, LPCWSTR pszSubkey, LPCWSTR pszName, LPWSTR* ppszText) {
  if (!ppszText) return FALSE;
  *ppszText = nullptr;
  WCHAR path[kCchSubkeyPath];
  if (!pszName || !GetProcessSubkeyPath(pszSubkey, path, kCchSubkeyPath)) return FALSE;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, cb = 0;
  // Without a buffer the call gives just the type and the size in bytes, so other types are turned
  // away before anything is allocated.
  LSTATUS rc = RegQueryValueExW(hKey, pszName, nullptr, &type, nullptr, &cb);
  if (rc != ERROR_SUCCESS || type != REG_SZ) {
    RegCloseKey(hKey);
    return FALSE;
  }
  // The whole value, then at most 255 characters of it.
  auto* all = static_cast<LPWSTR>(LocalAlloc(LPTR, static_cast<SIZE_T>(cb) + 2 * sizeof(WCHAR)));
  auto* text = static_cast<LPWSTR>(LocalAlloc(LPTR, 256 * sizeof(WCHAR)));
  // cb still holds the probed size, so a value that has grown since fails with ERROR_MORE_DATA.
  // The four extra zero bytes end text stored without a terminator.
  rc = all && text ? RegQueryValueExW(hKey, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(all), &cb)
                   : ERROR_NOT_ENOUGH_MEMORY;
  RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS || type != REG_SZ) {
    LocalFree(all);
    LocalFree(text);
    return FALSE;
  }
  StringCchCopyNW(text, 256, all, 255);
  LocalFree(all);
  *ppszText = text;
  return TRUE;
}

void DeleteProcessVireoData(CDriverUtility*, LPCWSTR pszSubkey) {
  WCHAR path[kCchSubkeyPath];
  // A null or empty subkey would name the area itself, and its flags would be deleted.
  if (!pszSubkey || !*pszSubkey || !GetProcessSubkeyPath(pszSubkey, path, kCchSubkeyPath)) return;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
    WCHAR name[kCchProcessValueName];
    for (;;) {
      // RegEnumValueW overwrites cch, so it is set afresh in each pass. Index 0 serves every time
      // because a deletion moves the other values down; a failed deletion must end the loop, or it
      // would meet the same value forever.
      DWORD cch = kCchProcessValueName;
      if (RegEnumValueW(hKey, 0, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      if (RegDeleteValueW(hKey, name) != ERROR_SUCCESS) break;
    }
    RegCloseKey(hKey);
  }
  // Deeper keys must go first, since a key with subkeys is not deleted: kVireoDevModeItemsKey
  // before kVireoPrintingKey, and that before kVireoDriverDataKey.
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
}

// Values still in the subkey go with it, so it need not be emptied first. A failed deletion is not
// reported.
void DeleteProcessKey(CDriverUtility*, LPCWSTR pszSubkey) {
  WCHAR path[kCchSubkeyPath];
  if (!pszSubkey || !*pszSubkey || !GetProcessSubkeyPath(pszSubkey, path, kCchSubkeyPath)) return;
  RegDeleteKeyW(HKEY_CURRENT_USER, path);
}
