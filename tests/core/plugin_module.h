// Loading the built KVDRVUI.DLL through the platform's loader, as the core driver does.
#pragma once

#include <chrono>
#include <string>

#include "platform/com.h"
#include "platform/modules.h"

namespace kvtest {

// The built module's path (a host path, which the loader takes as it stands).
std::u16string PluginPath();

// LoadLibraryW of the built module. The module also stays mapped in the test process
// after the platform has unloaded it: the platform's FreeLibraryAndExitThread gives up
// the watcher's reference before that thread has finished unwinding through the
// module's code, so a last FreeLibrary by the test could unmap it under the watcher.
HMODULE LoadPlugin();

// The module's two COM exports.
struct PluginExports {
  LPFNGETCLASSOBJECT DllGetClassObject = nullptr;
  LPFNCANUNLOADNOW DllCanUnloadNow = nullptr;
};
PluginExports GetExports(HMODULE module);

// Waits, for at most `limit` of real time, until the platform counts `count`
// references on the module. Answers whether it does.
bool WaitForModuleRefCount(HMODULE module, long count,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// Under the manual clock: runs the watcher's periods until it has dropped the pin, then
// frees the caller's reference. Answers whether the module ended unloaded.
bool UnloadPlugin(HMODULE module);

}  // namespace kvtest
