// kv::host controls of the registry store.
#include "platform/host/registry.h"

#include "registry_handles.h"

namespace kv::host {

using reg::HandleTable;
using reg::Store;

bool UseRegistryFile(const std::string& host_path, std::string* error) {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  HandleTable::Instance().Clear();
  return store.OpenFile(host_path, error);
}

bool RegistryDamaged(std::string* what) {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  if (what) *what = store.Damage();
  return !store.Damage().empty();
}

void UseInMemoryRegistry() {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  HandleTable::Instance().Clear();
  store.OpenMemory();
}

void ResetRegistry() {
  Store& store = Store::Instance();
  std::lock_guard<std::recursive_mutex> lock(store.mutex());
  HandleTable::Instance().Clear();
  try {
    store.Reset();
  } catch (const reg::DbError&) {
    // A database that cannot be cleared is replaced by an empty one.
    store.OpenMemory();
  }
}

std::u16string CurrentUserSid() { return Store::Instance().UserSid(); }

RegistryTransaction::RegistryTransaction() {
  Store& store = Store::Instance();
  store.mutex().lock();
  try {
    store.Begin(true);
    ok_ = true;
  } catch (const reg::DbError&) {
    ok_ = false;
  }
}

RegistryTransaction::~RegistryTransaction() {
  Store& store = Store::Instance();
  if (ok_ && !done_) {
    try {
      store.Rollback(true);
    } catch (const reg::DbError&) {
    }
  }
  store.mutex().unlock();
}

bool RegistryTransaction::Commit() {
  if (!ok_ || done_) return false;
  done_ = true;
  try {
    Store::Instance().Commit(true);
  } catch (const reg::DbError&) {
    ok_ = false;
  }
  return ok_;
}

}  // namespace kv::host
