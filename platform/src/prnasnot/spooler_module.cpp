// "winspool.drv": the spooler's client module as an in-process module of the platform,
// so that the channel function is found the way callers look it up on Windows. The
// platform's other spooler functions are linked directly.
#include <map>
#include <mutex>
#include <string>

#include "platform/host/async_channel.h"
#include "platform/host/modules.h"
#include "prnasnot_internal.h"

namespace {

constexpr char16_t kSpoolerModulePath[] = u"C:\\Windows\\System32\\winspool.drv";

struct SpoolerModule {
  std::mutex mutex;
  HMODULE handle = nullptr;
  bool present = true;
};

SpoolerModule& Module() {
  // Never destroyed: callers may look the function up while the process shuts down.
  static SpoolerModule* module = new SpoolerModule;
  return *module;
}

HMODULE Register(bool present) {
  std::map<std::string, void*> exports;
  // Before Windows Vista the module has no asynchronous notifications.
  if (present) exports["CreatePrintAsyncNotifyChannel"] = reinterpret_cast<void*>(&kv::prnasnot::CreateChannel);
  return kv::host::RegisterInProcessModule(kSpoolerModulePath, std::move(exports), {});
}

// The module is there from the platform's load on, as a system module is.
[[maybe_unused]] const bool g_registered = [] {
  SpoolerModule& m = Module();
  std::lock_guard lock(m.mutex);
  m.handle = Register(m.present);
  return m.handle != nullptr;
}();

}  // namespace

namespace kv::host {

void SetAsyncChannelPresent(bool present) {
  SpoolerModule& m = Module();
  std::lock_guard lock(m.mutex);
  if (m.handle && m.present == present) return;
  if (m.handle) UnregisterInProcessModule(m.handle);
  m.present = present;
  m.handle = Register(present);
}

bool AsyncChannelPresent() {
  SpoolerModule& m = Module();
  std::lock_guard lock(m.mutex);
  return m.present;
}

}  // namespace kv::host
