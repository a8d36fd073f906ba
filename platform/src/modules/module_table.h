// The platform's one table of modules (internal to the loader, resources and version
// information).
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "res_format.h"

namespace kv::modules {

enum class Kind {
  kImage,      // a shared object loaded with its code
  kData,       // resources only: nothing of the file runs
  kInProcess,  // registered by the host
  kProcess,    // the process image
};

enum class State {
  kLoading,        // DllMain attach running
  kLive,
  kUnloading,      // DllMain detach running
};

struct Module {
  Kind kind = Kind::kImage;
  HMODULE handle = nullptr;
  std::u16string path;       // what GetModuleFileNameW answers
  std::string host_path;
  bool has_identity = false;
  dev_t dev = 0;
  ino_t ino = 0;
  void* dl = nullptr;
  std::map<std::string, void*> exports;          // kInProcess
  std::shared_ptr<const ResourceSet> resources;  // null: no resource data
  PDLL_MAIN dll_main = nullptr;
  long refs = 0;
  bool pinned = false;
  State state = State::kLoading;
};

class ModuleTable {
 public:
  static ModuleTable& Instance();

  // All entries are guarded by this lock, held (recursively) while DllMain runs.
  std::recursive_mutex& mutex() { return mutex_; }

  HMODULE Load(std::u16string_view name, DWORD flags, const void* caller, DWORD& error);
  BOOL Free(HMODULE handle, DWORD& error);
  // Drops one reference; the real unload of the last one runs after the calling
  // thread has ended.
  void FreeAfterThreadExit(HMODULE handle);

  // An entry for the handle (NULL: the process image); null when unknown. Entries that
  // are being unloaded are not found.
  Module* Find(HMODULE handle);
  Module* FindByName(std::u16string_view name);
  Module* FindByAddress(const void* address);
  Module* Process();

  HMODULE Register(const std::u16string& windows_path, std::map<std::string, void*> exports,
                   std::vector<uint8_t> res_bytes);
  void Unregister(HMODULE handle);

  void AddSearchDirectory(const std::string& host_dir);
  void ClearSearchDirectories();

  void* OwnSymbol(const Module& module, const char* name);
  std::shared_ptr<const ResourceSet> ResourcesContaining(const void* record);

 private:
  ModuleTable();
  HMODULE LoadFile(const std::string& host_path, const std::u16string& windows_path, bool data_only,
                   DWORD& error);
  HMODULE Attach(std::unique_ptr<Module> module, DWORD& error);
  void Unload(Module* module);
  std::vector<std::string> SearchFolders(const void* caller);
  Module* FindLoaded(std::u16string_view base_name, bool data_only);

  std::recursive_mutex mutex_;
  std::map<HMODULE, std::unique_ptr<Module>> modules_;
  std::vector<std::string> search_dirs_;
  std::unique_ptr<Module> process_;
};

// The resources of a module (NULL: the process image); null with error set when the
// handle is unknown or the module has no resource data.
std::shared_ptr<const ResourceSet> ModuleResources(HMODULE handle, DWORD& error);

// The resources of whichever loaded module handed out this record (an HRSRC).
std::shared_ptr<const ResourceSet> ResourcesContaining(const void* record);

// The resources of a file while this lives, read as a data-file load reads them (a
// module already loaded or registered under that path answers with its own).
class FileResourceRef {
 public:
  explicit FileResourceRef(std::u16string_view path);
  ~FileResourceRef();
  FileResourceRef(const FileResourceRef&) = delete;
  FileResourceRef& operator=(const FileResourceRef&) = delete;

  const ResourceSet* set() const { return set_.get(); }
  DWORD error() const { return error_; }

 private:
  HMODULE handle_ = nullptr;
  std::shared_ptr<const ResourceSet> set_;
  DWORD error_ = 0;
};

std::string LastLoadMessage();

// Text of the code page the A functions use.
std::u16string FromAnsi(const char* text);
std::string ToAnsi(std::u16string_view text);

}  // namespace kv::modules
