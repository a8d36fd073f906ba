#include "core/plugin_module.h"

#include <dlfcn.h>

#include <thread>

#include "platform/host/clock.h"
#include "platform/host/modules.h"

namespace kvtest {

std::u16string PluginPath() {
  std::string path = std::string(KV_BUILD_MODULE_DIR) + "/KVDRVUI.DLL";
  return std::u16string(path.begin(), path.end());
}

HMODULE LoadPlugin() {
  HMODULE module = LoadLibraryW(PluginPath().c_str());
  static void* keep_mapped = nullptr;
  if (module && !keep_mapped) {
    std::string path = std::string(KV_BUILD_MODULE_DIR) + "/KVDRVUI.DLL";
    keep_mapped = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  return module;
}

PluginExports GetExports(HMODULE module) {
  PluginExports exports;
  exports.DllGetClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  exports.DllCanUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
  return exports;
}

bool WaitForModuleRefCount(HMODULE module, long count, std::chrono::milliseconds limit) {
  // The watcher drops its reference on its own thread; nothing signals the test when
  // it has, so the count itself is watched.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (kv::host::ModuleRefCount(module) != count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

bool UnloadPlugin(HMODULE module) {
  // A mark keeps the pin for at most two more periods. After each period the watcher
  // either drops the pin or waits again.
  for (int period = 0; period < 3 && kv::host::ModuleRefCount(module) > 1; ++period) {
    if (!kv::host::WaitForTimedWaiters(1, std::chrono::milliseconds(10000))) break;
    kv::host::AdvanceClock(1000);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kv::host::ModuleRefCount(module) > 1 && kv::host::TimedWaiterCount() == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
  }
  if (kv::host::ModuleRefCount(module) != 1) return false;
  FreeLibrary(module);
  return kv::host::ModuleRefCount(module) == 0;
}

}  // namespace kvtest
