// The process's handle table, CloseHandle and DuplicateHandle.
#include <mutex>
#include <unordered_map>

#include "platform/host/kobject.h"
#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace kv::host {
namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> entries;
  uintptr_t next = 1;  // handle values are next * 4 and never reused
};

// Never destroyed: threads may still close handles while the process exits.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

bool IsCurrentProcess(HANDLE process) {
  if (process == kCurrentProcess) return true;
  return LookupHandle(process) == ProcessObject::Current();
}

}  // namespace

const std::shared_ptr<ProcessObject>& ProcessObject::Current() {
  static auto* process = new std::shared_ptr<ProcessObject>(std::make_shared<ProcessObject>());
  return *process;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  HandleTable& table = Table();
  std::lock_guard lock(table.lock);
  uintptr_t value = table.next++ * 4;
  table.entries.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard lock(table.lock);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.entries.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> ResolveHandle(HANDLE handle) {
  if (handle == kCurrentProcess) return ProcessObject::Current();
  if (handle == kCurrentThread) return CurrentThreadObject();
  return LookupHandle(handle);
}

bool RemoveHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;  // released after the table is unlocked
  HandleTable& table = Table();
  std::lock_guard lock(table.lock);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.entries.end()) return false;
  object = std::move(it->second);
  table.entries.erase(it);
  return true;
}

size_t OpenHandleCount() {
  HandleTable& table = Table();
  std::lock_guard lock(table.lock);
  return table.entries.size();
}

}  // namespace kv::host

using kv::host::kCurrentProcess;
using kv::host::kCurrentThread;

HANDLE GetCurrentProcess(void) { return kCurrentProcess; }
HANDLE GetCurrentThread(void) { return kCurrentThread; }

BOOL CloseHandle(HANDLE hObject) {
  if (hObject == kCurrentProcess || hObject == kCurrentThread) return TRUE;
  if (!kv::host::RemoveHandle(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions) {
  (void)dwDesiredAccess;  // access is not checked, so every duplicate has full access
  (void)bInheritHandle;   // there are no child processes to inherit it
  if (!kv::host::IsCurrentProcess(hSourceProcessHandle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto object = kv::host::ResolveHandle(hSourceHandle);
  // The source goes whatever else fails.
  if ((dwOptions & DUPLICATE_CLOSE_SOURCE) && hSourceHandle != kCurrentProcess && hSourceHandle != kCurrentThread)
    kv::host::RemoveHandle(hSourceHandle);
  if (!object || !kv::host::IsCurrentProcess(hTargetProcessHandle)) {
    if (lpTargetHandle) *lpTargetHandle = nullptr;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Without a place for the new handle nobody could ever use or close it; none is made.
  if (lpTargetHandle) *lpTargetHandle = kv::host::InsertHandle(std::move(object));
  return TRUE;
}
