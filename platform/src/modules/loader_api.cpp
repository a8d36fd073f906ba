// LoadLibrary, GetProcAddress, FreeLibrary, module handles and file names.
#include <cstring>

#include "paths/path_text.h"
#include "module_table.h"
#include "platform/host/process.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/threads.h"

using kv::modules::Kind;
using kv::modules::Module;
using kv::modules::ModuleTable;

namespace {

std::u16string_view View(LPCWSTR s) {
  size_t n = 0;
  while (s[n]) ++n;
  return {s, n};
}

HMODULE LoadFrom(LPCWSTR name, DWORD flags, const void* caller) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = 0;
  HMODULE h = ModuleTable::Instance().Load(View(name), flags, caller, error);
  if (!h) SetLastError(error);
  return h;
}

HMODULE LoadFromAnsi(LPCSTR name, DWORD flags, const void* caller) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::u16string wide = kv::modules::FromAnsi(name);
  return LoadFrom(wide.c_str(), flags, caller);
}

// The file name of a module, or false with the error set.
bool ModulePath(HMODULE module, std::u16string& path) {
  auto& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = table.Find(module);
  if (!m || m->kind == Kind::kData) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  path = m->kind == Kind::kProcess ? kv::host::ImagePath() : m->path;
  return true;
}

// Copies as GetModuleFileName does: cut to size - 1 and terminated when too long.
template <typename Char>
DWORD CopyName(const std::basic_string<Char>& name, Char* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (name.size() < size) {
    std::memcpy(buffer, name.data(), name.size() * sizeof(Char));
    buffer[name.size()] = 0;
    return static_cast<DWORD>(name.size());
  }
  std::memcpy(buffer, name.data(), (size - 1) * sizeof(Char));
  buffer[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadFrom(lpLibFileName, 0, __builtin_return_address(0)); }

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  return LoadFromAnsi(lpLibFileName, 0, __builtin_return_address(0));
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadFrom(lpLibFileName, dwFlags, __builtin_return_address(0));
}

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (hFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadFromAnsi(lpLibFileName, dwFlags, __builtin_return_address(0));
}

BOOL FreeLibrary(HMODULE hLibModule) {
  DWORD error = 0;
  BOOL ok = ModuleTable::Instance().Free(hLibModule, error);
  if (!ok) SetLastError(error);
  return ok;
}

void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
  ModuleTable::Instance().FreeAfterThreadExit(hLibModule);
  ExitThread(dwExitCode);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  auto& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = table.Find(hModule);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!lpProcName) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  const auto value = reinterpret_cast<ULONG_PTR>(lpProcName);
  const bool by_ordinal = (value >> 16) == 0;
  void* address = nullptr;
  if (m->kind == Kind::kInProcess) {
    const std::string key = by_ordinal ? "#" + std::to_string(value) : std::string(lpProcName);
    if (auto it = m->exports.find(key); it != m->exports.end()) address = it->second;
  } else if (!by_ordinal && (m->kind == Kind::kImage || m->kind == Kind::kProcess)) {
    address = table.OwnSymbol(*m, lpProcName);
  }
  if (!address) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(address);
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string path;
  if (!ModulePath(hModule, path)) return 0;
  return CopyName(path, lpFilename, nSize);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::u16string path;
  if (!ModulePath(hModule, path)) return 0;
  return CopyName(kv::modules::ToAnsi(path), lpFilename, nSize);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  auto& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = lpModuleName ? table.FindByName(View(lpModuleName)) : table.Process();
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return m->handle;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return GetModuleHandleW(nullptr);
  const std::u16string wide = kv::modules::FromAnsi(lpModuleName);
  return GetModuleHandleW(wide.c_str());
}

BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if (!phModule) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = nullptr;
  constexpr DWORD kKnown = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT |
                           GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS;
  if ((dwFlags & ~kKnown) != 0 || ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) &&
                                   (dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = nullptr;
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    m = table.FindByAddress(lpModuleName);
  } else {
    m = lpModuleName ? table.FindByName(View(lpModuleName)) : table.Process();
  }
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (m->kind != Kind::kProcess) {
    if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) m->pinned = true;
    if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) ++m->refs;
  }
  *phModule = m->handle;
  return TRUE;
}

BOOL DisableThreadLibraryCalls(HMODULE hLibModule) {
  auto& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = hLibModule ? table.Find(hLibModule) : nullptr;
  if (!m || m->kind == Kind::kData) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
