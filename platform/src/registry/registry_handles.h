// Open-key handles and the path rules the Reg* functions share.
#pragma once
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registry_store.h"

namespace kv::reg {

struct OpenKey {
  KeyId id = 0;
  REGSAM access = 0;
};

// The handles this process opened. Handle values are never reused and never meet the
// predefined keys' values. Guarded by the store's mutex.
class HandleTable {
 public:
  static HandleTable& Instance();
  HKEY Add(KeyId id, REGSAM access);
  bool Remove(HKEY h);
  std::optional<OpenKey> Find(HKEY h) const;
  void Clear();

 private:
  std::unordered_map<uintptr_t, OpenKey> open_;
  uintptr_t next_ = 0x10000;
};

// The hive a predefined handle stands for, if it is one the registry serves.
std::optional<Hive> PredefinedHive(HKEY h);
bool IsPredefined(HKEY h);

// Resolves a handle to its key inside a transaction: ERROR_INVALID_HANDLE for an
// unknown handle, ERROR_KEY_DELETED when its key is gone.
LONG ResolveKey(HKEY h, OpenKey& out);
// The same without asking the database: the caller's statement finds whether the key
// is still there.
LONG ResolveHandle(HKEY h, OpenKey& out);

// Generic rights and MAXIMUM_ALLOWED become key rights; the view flags are dropped.
REGSAM NormalizeAccess(REGSAM sam);

// Splits a subkey path at backslashes. One trailing backslash is allowed; a leading one
// or an empty part is ERROR_BAD_PATHNAME, a part over 255 characters
// ERROR_INVALID_PARAMETER.
LONG SplitPath(std::u16string_view path, std::vector<std::u16string_view>& parts);

// Follows existing keys from start; ERROR_FILE_NOT_FOUND when one is missing.
LONG WalkPath(KeyId start, const std::vector<std::u16string_view>& parts, KeyId& out);

inline std::u16string_view WideArg(LPCWSTR s) {
  if (!s) return {};
  size_t n = 0;
  while (s[n]) ++n;
  return std::u16string_view(s, n);
}

// Runs one registry call under the store's lock; failures of the database itself
// become ERROR_REGISTRY_IO_FAILED.
template <class F>
LONG Guarded(F&& f) {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  try {
    return f(store);
  } catch (const DbError&) {
    return ERROR_REGISTRY_IO_FAILED;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// Size-probe semantics of every data-returning call: no buffer gives the size; a small
// buffer gives ERROR_MORE_DATA and the size; otherwise the data and its size.
inline LONG CopyData(std::string_view data, LPBYTE out, LPDWORD cb) {
  DWORD size = static_cast<DWORD>(data.size());
  if (!out) {
    if (cb) *cb = size;
    return ERROR_SUCCESS;
  }
  if (*cb < size) {
    *cb = size;
    return ERROR_MORE_DATA;
  }
  if (size) std::memcpy(out, data.data(), size);
  *cb = size;
  return ERROR_SUCCESS;
}

// Copies a name with its terminator into a buffer of *cch characters; on success *cch
// is the length without the terminator. A small buffer gives ERROR_MORE_DATA.
template <class Ch>
LONG CopyName(std::basic_string_view<Ch> name, Ch* out, LPDWORD cch) {
  if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = 0;
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

inline void StoreFileTime(uint64_t t, PFILETIME ft) {
  if (!ft) return;
  ft->dwLowDateTime = static_cast<DWORD>(t);
  ft->dwHighDateTime = static_cast<DWORD>(t >> 32);
}

}  // namespace kv::reg
