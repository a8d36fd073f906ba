// Opening, creating, closing, enumerating and deleting keys.
#include "registry_handles.h"

using namespace kv::reg;

namespace {

LONG OpenKeyImpl(Store& store, HKEY hKey, std::u16string_view sub, REGSAM sam, PHKEY result) {
  std::vector<std::u16string_view> parts;
  LONG rc = SplitPath(sub, parts);
  if (rc != ERROR_SUCCESS) return rc;
  Txn txn(store, false);
  OpenKey base;
  if ((rc = ResolveKey(hKey, base)) != ERROR_SUCCESS) return rc;
  KeyId id;
  if ((rc = WalkPath(base.id, parts, id)) != ERROR_SUCCESS) return rc;
  txn.Commit();
  *result = HandleTable::Instance().Add(id, NormalizeAccess(sam));
  return ERROR_SUCCESS;
}

LONG DeleteKeyImpl(Store& store, HKEY hKey, std::u16string_view sub) {
  std::vector<std::u16string_view> parts;
  LONG rc = SplitPath(sub, parts);
  if (rc != ERROR_SUCCESS) return rc;
  Txn txn(store, true);
  OpenKey base;
  if ((rc = ResolveKey(hKey, base)) != ERROR_SUCCESS) return rc;
  KeyId id;
  if ((rc = WalkPath(base.id, parts, id)) != ERROR_SUCCESS) return rc;
  auto key = store.GetKey(id);
  // A key with subkeys is refused, as are the hive roots and the keys behind aliases.
  if (!key || key->fixed || store.HasChildren(id)) return ERROR_ACCESS_DENIED;
  store.DeleteLeaf(id);
  txn.Commit();
  return ERROR_SUCCESS;
}

LONG CreateKeyImpl(Store& store, HKEY hKey, std::u16string_view sub, std::u16string_view cls, REGSAM sam,
                   PHKEY result, LPDWORD disposition) {
  std::vector<std::u16string_view> parts;
  LONG rc = SplitPath(sub, parts);
  if (rc != ERROR_SUCCESS) return rc;
  Txn txn(store, true);
  OpenKey base;
  if ((rc = ResolveKey(hKey, base)) != ERROR_SUCCESS) return rc;
  // Creation is checked against the key's security, not the rights of the handle; with
  // no security descriptors kept, any handle may create below its key.
  KeyId cur = base.id;
  bool created = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!created) {
      if (auto next = store.FindChild(cur, parts[i])) {
        cur = *next;
        continue;
      }
      if (store.Depth(cur) + (parts.size() - i) > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
      created = true;
    }
    // Intermediate keys are created without a class; the new leaf gets the caller's.
    cur = store.AddChild(cur, parts[i], i + 1 == parts.size() ? cls : std::u16string_view());
  }
  txn.Commit();
  *result = HandleTable::Instance().Add(cur, NormalizeAccess(sam));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  return Guarded([&](Store& s) { return OpenKeyImpl(s, hKey, WideArg(lpSubKey), samDesired, phkResult); });
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR lpClass, DWORD, REGSAM samDesired,
                        LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) {
    return CreateKeyImpl(s, hKey, WideArg(lpSubKey), WideArg(lpClass), samDesired, phkResult, lpdwDisposition);
  });
}

LSTATUS RegCloseKey(HKEY hKey) {
  return Guarded([&](Store&) -> LONG {
    if (IsPredefined(hKey)) return ERROR_SUCCESS;
    return HandleTable::Instance().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}

LSTATUS RegFlushKey(HKEY hKey) {
  // Every change is on the disk when its call returns; only the handle is checked.
  return Guarded([&](Store& s) {
    Txn txn(s, false);
    OpenKey key;
    return ResolveKey(hKey, key);
  });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) { return DeleteKeyImpl(s, hKey, WideArg(lpSubKey)); });
}

LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM, DWORD) { return RegDeleteKeyW(hKey, lpSubKey); }

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  return Guarded([&](Store& s) -> LONG {
    std::vector<std::u16string_view> parts;
    LONG rc = SplitPath(WideArg(lpSubKey), parts);
    if (rc != ERROR_SUCCESS) return rc;
    Txn txn(s, true);
    OpenKey base;
    if ((rc = ResolveKey(hKey, base)) != ERROR_SUCCESS) return rc;
    constexpr REGSAM kNeeded = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
    if ((base.access & kNeeded) != kNeeded) return ERROR_ACCESS_DENIED;
    if (!lpSubKey) {
      // Only the contents go; the key itself stays. Its own values need the right to
      // change them.
      if (!(base.access & KEY_SET_VALUE) && s.Counts(base.id).values) return ERROR_ACCESS_DENIED;
      if (!s.DeleteSubtree(base.id, false)) return ERROR_ACCESS_DENIED;
      s.DeleteAllValues(base.id);
    } else {
      KeyId id;
      if ((rc = WalkPath(base.id, parts, id)) != ERROR_SUCCESS) return rc;
      if (!s.DeleteSubtree(id, true)) return ERROR_ACCESS_DENIED;
    }
    txn.Commit();
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) -> LONG {
    Txn txn(s, false);
    OpenKey key;
    LONG rc = ResolveKey(hKey, key);
    if (rc != ERROR_SUCCESS) return rc;
    if (!(key.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    auto child = s.ChildAt(key.id, dwIndex);
    if (!child) return ERROR_NO_MORE_ITEMS;
    if (child->name.size() + 1 > *lpcchName) return ERROR_MORE_DATA;
    if (lpClass && child->cls.size() + 1 > *lpcchClass) return ERROR_MORE_DATA;
    CopyName<char16_t>(child->name, lpName, lpcchName);
    if (lpClass) CopyName<char16_t>(child->cls, lpClass, lpcchClass);
    StoreFileTime(child->written, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  if ((lpClass && !lpcchClass) || lpReserved) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) -> LONG {
    Txn txn(s, false);
    OpenKey key;
    LONG rc = ResolveKey(hKey, key);
    if (rc != ERROR_SUCCESS) return rc;
    if (!(key.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    auto row = s.GetKey(key.id);
    if (!row) return ERROR_KEY_DELETED;
    if (lpClass) {
      if (row->cls.size() + 1 > *lpcchClass) {
        *lpcchClass = static_cast<DWORD>(row->cls.size());
        return ERROR_MORE_DATA;
      }
      CopyName<char16_t>(row->cls, lpClass, lpcchClass);
    } else if (lpcchClass) {
      *lpcchClass = static_cast<DWORD>(row->cls.size());
    }
    KeyCounts c = s.Counts(key.id);
    if (lpcSubKeys) *lpcSubKeys = c.subkeys;
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = c.max_subkey_chars;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = c.max_class_chars;
    if (lpcValues) *lpcValues = c.values;
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = c.max_value_name_chars;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = c.max_value_bytes;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    StoreFileTime(c.written, lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}
