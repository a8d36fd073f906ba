// Reading, writing, deleting and enumerating values.
#include "registry_values.h"

namespace kv::reg {

namespace {

// A value's read is one statement, which sees one state of the database: it needs no
// transaction of its own.
LONG Answer(Store::Lookup found, const OpenKey& key, REGSAM needed, LONG missing) {
  if (found == Store::Lookup::kKeyMissing) return ERROR_KEY_DELETED;
  if (!(key.access & needed)) return ERROR_ACCESS_DENIED;
  return found == Store::Lookup::kFound ? ERROR_SUCCESS : missing;
}

}  // namespace

LONG ReadValue(Store& store, HKEY hKey, std::u16string_view name, ValueRow& out) {
  OpenKey key;
  if (LONG rc = ResolveHandle(hKey, key)) return rc;
  return Answer(store.GetValueOfKey(key.id, name, &out), key, KEY_QUERY_VALUE, ERROR_FILE_NOT_FOUND);
}

LONG ReadValueAt(Store& store, HKEY hKey, DWORD index, ValueRow& out) {
  OpenKey key;
  if (LONG rc = ResolveHandle(hKey, key)) return rc;
  return Answer(store.ValueOfKeyAt(key.id, index, &out), key, KEY_QUERY_VALUE, ERROR_NO_MORE_ITEMS);
}

LONG WriteValue(Store& store, HKEY hKey, std::u16string_view name, DWORD type, const void* data, size_t size) {
  if (name.size() > kMaxValueNameChars) return ERROR_INVALID_PARAMETER;
  Txn txn(store, true);
  OpenKey key;
  LONG rc = ResolveKey(hKey, key);
  if (rc != ERROR_SUCCESS) return rc;
  if (!(key.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  store.SetValue(key.id, name, type, data, size);
  txn.Commit();
  return ERROR_SUCCESS;
}

LONG RemoveValue(Store& store, HKEY hKey, std::u16string_view name) {
  auto writable = [&](OpenKey& key) {
    LONG rc = ResolveKey(hKey, key);
    if (rc == ERROR_SUCCESS && !(key.access & KEY_SET_VALUE)) rc = ERROR_ACCESS_DENIED;
    return rc;
  };
  // Deleting what is not there is answered from a read, which never waits for another
  // process's writer.
  {
    OpenKey key;
    ValueRow row;
    if (LONG rc = ResolveHandle(hKey, key)) return rc;
    if (LONG rc = Answer(store.GetValueOfKey(key.id, name, &row), key, KEY_SET_VALUE, ERROR_FILE_NOT_FOUND)) return rc;
  }
  Txn txn(store, true);
  OpenKey key;
  if (LONG rc = writable(key)) return rc;
  if (!store.DeleteValue(key.id, name)) return ERROR_FILE_NOT_FOUND;
  txn.Commit();
  return ERROR_SUCCESS;
}

}  // namespace kv::reg

using namespace kv::reg;

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) {
    ValueRow row;
    LONG rc = ReadValue(s, hKey, WideArg(lpValueName), row);
    if (rc != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = row.type;
    return CopyData(row.data, lpData, lpcbData);
  });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) { return WriteValue(s, hKey, WideArg(lpValueName), dwType, lpData, cbData); });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return Guarded([&](Store& s) { return RemoveValue(s, hKey, WideArg(lpValueName)); });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) {
    ValueRow row;
    LONG rc = ReadValueAt(s, hKey, dwIndex, row);
    if (rc != ERROR_SUCCESS) return rc;
    if ((rc = CopyName<char16_t>(row.name, lpValueName, lpcchValueName)) != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = row.type;
    return CopyData(row.data, lpData, lpcbData);
  });
}
