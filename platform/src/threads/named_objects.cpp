// The namespace of named kernel objects: one per process, shared by every kind of
// object, as the system's is per session. Names are compared exactly.
#include <mutex>
#include <string>
#include <unordered_map>

#include "threads/kernel_internal.h"
#include "platform/lasterror.h"

namespace kv::host {
namespace {

// Maps names to live kernel objects so that creating or opening the same name twice reaches one
// object. The table holds weak references only: the handles keep an object alive, and a name whose
// object has gone counts as unused. Creation holds the table's lock from lookup to registration,
// so two threads cannot both make an object for one name.
struct NameTable {
  std::mutex lock;
  // A name lasts as long as its object: entries whose object has gone are free again.
  std::unordered_map<std::u16string, std::weak_ptr<KernelObject>> names;
  size_t prune_at = 64;
};

NameTable& Names() {
  static NameTable* table = new NameTable;
  return *table;
}

void PruneLocked(NameTable& table) {
  if (table.names.size() < table.prune_at) return;
  std::erase_if(table.names, [](const auto& entry) { return entry.second.expired(); });
  // Doubling keeps full sweeps rare: 100 survivors put the next one at 200 entries, 10 survivors
  // at 64.
  table.prune_at = std::max<size_t>(64, table.names.size() * 2);
}

}  // namespace

HANDLE CreateNamedObject(LPCWSTR name, KernelObjectType type,
                         const std::function<std::shared_ptr<KernelObject>()>& make) {
  if (!name || !*name) {
    HANDLE handle = InsertHandle(make());
    SetLastError(ERROR_SUCCESS);
    return handle;
  }
  NameTable& table = Names();
  std::lock_guard lock(table.lock);
  // A new name gets an empty slot, which fails to lock just as an expired one does, so both go on
  // to make().
  std::weak_ptr<KernelObject>& slot = table.names[std::u16string(name)];
  if (auto existing = slot.lock()) {
    if (existing->type() != type) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    HANDLE handle = InsertHandle(std::move(existing));
    // Set after the handle is made, so this is the value the caller reads to tell opening from
    // creating.
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  std::shared_ptr<KernelObject> object = make();
  slot = object;
  HANDLE handle = InsertHandle(std::move(object));
  // Must follow the assignment to slot: a slot still empty would count as expired and be erased.
  PruneLocked(table);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HANDLE OpenNamedObject(LPCWSTR name, KernelObjectType type) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  NameTable& table = Names();
  std::lock_guard lock(table.lock);
  auto it = table.names.find(std::u16string(name));
  std::shared_ptr<KernelObject> object = it == table.names.end() ? nullptr : it->second.lock();
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (object->type() != type) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return InsertHandle(std::move(object));
}

std::u16string WidenName(LPCSTR name) {
  std::u16string wide;
  // Each byte becomes one code unit, so 0xE9 gives U+00E9; without the unsigned cast a signed char
  // would give 0xFFE9.
  for (; *name; ++name) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*name)));
  return wide;
}

}  // namespace kv::host
