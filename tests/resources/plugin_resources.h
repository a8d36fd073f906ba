// KVDRVUI.DLL of the build loaded as a data file: its resources without its code.
#pragma once
#include <string>

#include "platform/windows.h"

namespace kvtest {

inline HMODULE LoadPluginResources() {
  std::u16string path;
  for (const char* p = KV_BUILD_MODULE_DIR "/KVDRVUI.DLL"; *p; ++p) path += static_cast<char16_t>(*p);
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace kvtest
