// Shared by the loader, resource and version tests: paths of the test modules, a
// scratch state directory and the log of DllMain calls of the test modules.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/paths.h"
#include "platform/windows.h"

namespace kvtest {

inline std::u16string Wide(const std::string& s) {
  std::u16string out;
  for (unsigned char c : s) out += static_cast<char16_t>(c);  // the build tree's paths are ASCII
  return out;
}

inline std::string BuiltModule(const char* file) { return std::string(KV_BUILD_MODULE_DIR) + "/" + file; }
inline std::u16string BuiltModuleW(const char* file) { return Wide(BuiltModule(file)); }

// True while the system loader has the file mapped.
inline bool IsMapped(const std::string& host_path) {
  void* h = dlopen(host_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

// A fresh state directory for the test, removed afterwards.
class ScratchState {
 public:
  ScratchState() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvstate-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    kv::host::SetStateDirectory(dir_);
  }
  ~ScratchState() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchState(const ScratchState&) = delete;
  ScratchState& operator=(const ScratchState&) = delete;

  const std::string& dir() const { return dir_; }
  // Host path below the state, created as a directory.
  std::string MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(dir_ + "/" + relative);
    return dir_ + "/" + relative;
  }
  // Copies a built module to a path below the state.
  std::string CopyModule(const char* file, const std::string& relative) const {
    const std::filesystem::path to = dir_ + "/" + relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(BuiltModule(file), to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }
  std::string WriteFile(const std::string& relative, const std::string& text) const {
    const std::filesystem::path to = dir_ + "/" + relative;
    std::filesystem::create_directories(to.parent_path());
    if (std::FILE* f = std::fopen(to.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return to.string();
  }

 private:
  std::string dir_;
};

// DllMain calls of the test modules, in order: (module tag, reason).
class DllMainLog {
 public:
  using Event = std::pair<std::string, DWORD>;

  static void Install() {
    static std::once_flag once;
    std::call_once(once, [] {
      char value[32];
      std::snprintf(value, sizeof value, "%llx",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&DllMainLog::Record)));
      setenv("KVTESTMOD_OBSERVER", value, 1);
    });
    Take();
  }
  static std::vector<Event> Take() {
    std::lock_guard lock(mutex());
    return std::exchange(events(), {});
  }

 private:
  static void Record(const char* tag, DWORD reason, HINSTANCE) {
    std::lock_guard lock(mutex());
    events().emplace_back(tag, reason);
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<Event>& events() {
    static std::vector<Event> e;
    return e;
  }
};

}  // namespace kvtest
