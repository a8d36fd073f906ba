#include "module_table.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include "paths/host_resolve.h"
#include "paths/path_text.h"
#include "paths/windows_path.h"
#include "elf_resources.h"
#include "platform/codepage.h"
#include "platform/host/modules.h"
#include "platform/host/paths.h"
#include "platform/host/process.h"
#include "threads/threading.h"

namespace kv::modules {
namespace {

thread_local std::string t_last_load_message;

constexpr DWORD kDataOnlyFlags = DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE |
                                 LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

// The address dladdr reports as the start of the object a dlopen handle stands for.
void* BaseOf(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(map->l_ld), &info)) return nullptr;
  return info.dli_fbase;
}

std::u16string_view BaseName(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

bool HasPath(std::u16string_view name) { return name.find_first_of(u"\\/:") != std::u16string_view::npos; }

// A module named without a path: "name." has no extension, "name" gets ".DLL".
std::u16string ModuleFileName(std::u16string_view name) {
  std::u16string file(name);
  if (!file.empty() && file.back() == u'.') {
    file.pop_back();
  } else if (file.find(u'.') == std::u16string::npos) {
    file += u".DLL";
  }
  return file;
}

std::string HostFolder(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : host_path.substr(0, slash);
}

bool Findable(const Module& m) { return m.state == State::kLoading || m.state == State::kLive; }

void Revive(Module& m) {
  ++m.refs;
}

}  // namespace

ModuleTable& ModuleTable::Instance() {
  // Never destroyed: modules may still call in while the process shuts down.
  static ModuleTable* table = new ModuleTable;
  return *table;
}

ModuleTable::ModuleTable() = default;

Module* ModuleTable::Process() {
  if (!process_) {
    auto m = std::make_unique<Module>();
    m->kind = Kind::kProcess;
    m->dl = dlopen(nullptr, RTLD_NOW);
    m->handle = static_cast<HMODULE>(m->dl ? BaseOf(m->dl) : nullptr);
    if (!m->handle) m->handle = reinterpret_cast<HMODULE>(m.get());
    m->refs = 1;
    m->pinned = true;
    m->state = State::kLive;
    void* begin = OwnSymbol(*m, kResourcesSymbol);
    void* end = OwnSymbol(*m, kResourcesEndSymbol);
    if (begin && end && end >= begin) {
      m->resources = ResourceSet::Parse(static_cast<const uint8_t*>(begin),
                                        static_cast<size_t>(static_cast<uint8_t*>(end) - static_cast<uint8_t*>(begin)));
    }
    process_ = std::move(m);
  }
  return process_.get();
}

void* ModuleTable::OwnSymbol(const Module& module, const char* name) {
  if (!module.dl) return nullptr;
  void* symbol = dlsym(module.dl, name);
  if (!symbol) return nullptr;
  // dlsym also searches the module's dependencies: only the module's own symbol counts.
  Dl_info info;
  if (!dladdr(symbol, &info) || info.dli_fbase != static_cast<void*>(module.handle)) return nullptr;
  return symbol;
}

Module* ModuleTable::Find(HMODULE handle) {
  Module* process = Process();
  if (!handle || handle == process->handle) return process;
  auto it = modules_.find(handle);
  if (it == modules_.end() || !Findable(*it->second)) return nullptr;
  return it->second.get();
}

Module* ModuleTable::FindByName(std::u16string_view name) {
  if (HasPath(name)) {
    const std::u16string full = paths::Format(paths::ParseFull(name));
    if (full.empty()) return nullptr;
    for (auto& [h, m] : modules_) {
      if (m->kind != Kind::kData && Findable(*m) && paths::EqualNoCase(m->path, full)) return m.get();
    }
    if (paths::EqualNoCase(host::ImagePath(), full)) return Process();
    return nullptr;
  }
  const std::u16string file = ModuleFileName(name);
  if (Module* m = FindLoaded(file, false); m && Findable(*m)) return m;
  if (paths::EqualNoCase(BaseName(host::ImagePath()), file)) return Process();
  return nullptr;
}

Module* ModuleTable::FindByAddress(const void* address) {
  Dl_info info;
  if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
  Module* process = Process();
  if (info.dli_fbase == static_cast<void*>(process->handle)) return process;
  auto it = modules_.find(static_cast<HMODULE>(info.dli_fbase));
  if (it == modules_.end() || it->second->kind != Kind::kImage || !Findable(*it->second)) return nullptr;
  return it->second.get();
}

Module* ModuleTable::FindLoaded(std::u16string_view base_name, bool data_only) {
  for (auto& [h, m] : modules_) {
    if (m->state == State::kUnloading) continue;
    if (m->kind == Kind::kData && !data_only) continue;
    if (paths::EqualNoCase(BaseName(m->path), base_name)) return m.get();
  }
  return nullptr;
}

std::vector<std::string> ModuleTable::SearchFolders(const void* caller) {
  std::vector<std::string> dirs;
  Dl_info info;
  if (caller && dladdr(caller, &info) && info.dli_fbase) {
    auto it = modules_.find(static_cast<HMODULE>(info.dli_fbase));
    if (it != modules_.end() && it->second->kind == Kind::kImage) {
      dirs.push_back(HostFolder(it->second->host_path));
    } else if (info.dli_fname && info.dli_fname[0] == '/') {
      dirs.push_back(HostFolder(info.dli_fname));
    }
  }
  dirs.insert(dirs.end(), search_dirs_.begin(), search_dirs_.end());
  dirs.push_back(host::ToHostPath(u"C:\\Windows\\System32"));
  dirs.push_back(host::ToHostPath(u"C:\\Windows"));
  dirs.push_back(host::ToHostPath(paths::CurrentDirectory()));
  dirs.push_back(host::ToHostPath(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3"));
  return dirs;
}

HMODULE ModuleTable::Load(std::u16string_view name, DWORD flags, const void* caller, DWORD& error) {
  std::lock_guard lock(mutex_);
  const bool data_only = (flags & kDataOnlyFlags) != 0;
  if (name.empty()) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  if (!HasPath(name)) {
    const std::u16string file = ModuleFileName(name);
    if (Module* m = FindLoaded(file, data_only)) {
      Revive(*m);
      return m->handle;
    }
    for (const auto& dir : SearchFolders(caller)) {
      if (dir.empty()) continue;
      const std::string host = paths::ResolveBelow(dir, {file});
      struct stat st;
      if (::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return LoadFile(host, host::ToWindowsPath(host), data_only, error);
      }
    }
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  const paths::WindowsPath parsed = paths::ParseFull(name);
  const std::u16string full = paths::Format(parsed);
  if (full.empty()) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  for (auto& [h, m] : modules_) {
    if (m->kind == Kind::kInProcess && m->state != State::kUnloading && paths::EqualNoCase(m->path, full)) {
      Revive(*m);
      return m->handle;
    }
  }
  const std::string host = host::ToHostPath(full);
  const std::u16string windows_path =
      parsed.kind == paths::WindowsPath::Kind::kHost ? full : host::ToWindowsPath(host);
  return LoadFile(host, windows_path, data_only, error);
}

HMODULE ModuleTable::LoadFile(const std::string& host_path, const std::u16string& windows_path, bool data_only,
                              DWORD& error) {
  struct stat st;
  if (host_path.empty() || ::stat(host_path.c_str(), &st) != 0) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  // The same file under any spelling of its path is the same module.
  for (auto& [h, m] : modules_) {
    if (m->has_identity && m->dev == st.st_dev && m->ino == st.st_ino && m->state != State::kUnloading &&
        (m->kind == Kind::kImage || (data_only && m->kind == Kind::kData))) {
      Revive(*m);
      return m->handle;
    }
  }
  auto m = std::make_unique<Module>();
  m->path = windows_path;
  m->host_path = host_path;
  m->has_identity = true;
  m->dev = st.st_dev;
  m->ino = st.st_ino;

  if (data_only) {
    std::vector<uint8_t> bytes;
    switch (ReadFileResources(host_path, bytes)) {
      case FileResources::kNotFound:
        error = ERROR_MOD_NOT_FOUND;
        return nullptr;
      case FileResources::kBadFormat:
        error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
      case FileResources::kNoResources:
        break;
      case FileResources::kOk:
        m->resources = ResourceSet::Own(std::move(bytes));
        break;
    }
    m->kind = Kind::kData;
    // Data-file handles carry the low bit, as on Windows; they never equal an image's.
    m->handle = reinterpret_cast<HMODULE>(reinterpret_cast<ULONG_PTR>(m.get()) | 1);
    return Attach(std::move(m), error);
  }

  void* dl = dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* message = dlerror();
    t_last_load_message = message ? message : "";
    std::vector<uint8_t> bytes;
    error = ReadFileResources(host_path, bytes) == FileResources::kBadFormat ? ERROR_BAD_EXE_FORMAT
                                                                              : ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  void* base = BaseOf(dl);
  Module* process = Process();
  if (!base || base == static_cast<void*>(process->handle)) {
    dlclose(dl);
    if (base) return process->handle;
    error = ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  if (auto it = modules_.find(static_cast<HMODULE>(base)); it != modules_.end()) {
    dlclose(dl);  // the table's own reference is enough
    Revive(*it->second);
    return it->second->handle;
  }
  m->kind = Kind::kImage;
  m->handle = static_cast<HMODULE>(base);
  m->dl = dl;
  m->dll_main = reinterpret_cast<PDLL_MAIN>(OwnSymbol(*m, "DllMain"));
  void* begin = OwnSymbol(*m, kResourcesSymbol);
  void* end = OwnSymbol(*m, kResourcesEndSymbol);
  if (begin && end && end >= begin) {
    m->resources = ResourceSet::Parse(static_cast<const uint8_t*>(begin),
                                      static_cast<size_t>(static_cast<uint8_t*>(end) - static_cast<uint8_t*>(begin)));
  }
  return Attach(std::move(m), error);
}

HMODULE ModuleTable::Attach(std::unique_ptr<Module> module, DWORD& error) {
  Module* m = module.get();
  m->refs = 1;
  m->state = State::kLoading;
  modules_[m->handle] = std::move(module);
  // The entry is in the table while DllMain runs, so that a DllMain loading its own
  // path finds it (and takes a reference) instead of loading again.
  if (m->dll_main && !m->dll_main(m->handle, DLL_PROCESS_ATTACH, nullptr)) {
    m->state = State::kUnloading;
    m->dll_main(m->handle, DLL_PROCESS_DETACH, nullptr);
    void* dl = m->dl;
    modules_.erase(m->handle);
    if (dl) dlclose(dl);
    error = ERROR_DLL_INIT_FAILED;
    return nullptr;
  }
  m->state = State::kLive;
  if (m->refs == 0) {  // DllMain gave away the reference of this load
    Unload(m);
    error = ERROR_DLL_INIT_FAILED;
    return nullptr;
  }
  return m->handle;
}

void ModuleTable::Unload(Module* m) {
  m->state = State::kUnloading;
  if (m->dll_main) m->dll_main(m->handle, DLL_PROCESS_DETACH, nullptr);
  void* dl = m->dl;
  modules_.erase(m->handle);
  if (dl) dlclose(dl);
}

BOOL ModuleTable::Free(HMODULE handle, DWORD& error) {
  std::lock_guard lock(mutex_);
  Module* m = handle ? Find(handle) : nullptr;
  if (!m) {
    error = ERROR_MOD_NOT_FOUND;
    return FALSE;
  }
  if (m->kind == Kind::kProcess || m->pinned) return TRUE;
  if (m->refs > 0) --m->refs;
  if (m->refs == 0 && m->state == State::kLive) Unload(m);
  return TRUE;
}

void ModuleTable::FreeAfterThreadExit(HMODULE handle) {
  {
    std::lock_guard lock(mutex_);
    Module* m = handle ? Find(handle) : nullptr;
    if (!m || m->kind == Kind::kProcess || m->pinned) return;
  }
  // The freeing thread may be running the module's code, and another thread may drop
  // the other references meanwhile: the reference goes only once this thread has ended.
  host::AfterCurrentThreadExits([this, handle] {
    DWORD error = 0;
    Free(handle, error);
  });
}

HMODULE ModuleTable::Register(const std::u16string& windows_path, std::map<std::string, void*> exports,
                              std::vector<uint8_t> res_bytes) {
  std::lock_guard lock(mutex_);
  auto m = std::make_unique<Module>();
  m->kind = Kind::kInProcess;
  const std::u16string full = paths::Format(paths::ParseFull(windows_path));
  m->path = full.empty() ? windows_path : full;
  m->handle = reinterpret_cast<HMODULE>(m.get());
  if (auto it = exports.find("DllMain"); it != exports.end()) m->dll_main = reinterpret_cast<PDLL_MAIN>(it->second);
  m->exports = std::move(exports);
  if (!res_bytes.empty()) m->resources = ResourceSet::Own(std::move(res_bytes));
  DWORD error = 0;
  return Attach(std::move(m), error);
}

void ModuleTable::Unregister(HMODULE handle) {
  std::lock_guard lock(mutex_);
  auto it = modules_.find(handle);
  if (it == modules_.end() || it->second->kind != Kind::kInProcess || it->second->state == State::kUnloading) return;
  Unload(it->second.get());
}

std::shared_ptr<const ResourceSet> ModuleTable::ResourcesContaining(const void* record) {
  Module* process = Process();
  if (process->resources && process->resources->Contains(record)) return process->resources;
  for (auto& [h, m] : modules_) {
    if (Findable(*m) && m->resources && m->resources->Contains(record)) return m->resources;
  }
  return nullptr;
}

void ModuleTable::AddSearchDirectory(const std::string& host_dir) {
  std::lock_guard lock(mutex_);
  search_dirs_.push_back(host_dir);
}

void ModuleTable::ClearSearchDirectories() {
  std::lock_guard lock(mutex_);
  search_dirs_.clear();
}

std::shared_ptr<const ResourceSet> ModuleResources(HMODULE handle, DWORD& error) {
  ModuleTable& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  Module* m = table.Find(handle);
  if (!m) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  if (!m->resources) error = ERROR_RESOURCE_DATA_NOT_FOUND;
  return m->resources;
}

std::shared_ptr<const ResourceSet> ResourcesContaining(const void* record) {
  ModuleTable& table = ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  return table.ResourcesContaining(record);
}

FileResourceRef::FileResourceRef(std::u16string_view path) {
  handle_ = ModuleTable::Instance().Load(path, LOAD_LIBRARY_AS_DATAFILE, nullptr, error_);
  if (handle_) set_ = ModuleResources(handle_, error_);
}

FileResourceRef::~FileResourceRef() {
  DWORD ignored = 0;
  if (handle_) ModuleTable::Instance().Free(handle_, ignored);
}

std::string LastLoadMessage() { return t_last_load_message; }

std::u16string FromAnsi(const char* text) {
  if (!text) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::string ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  const int len = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace kv::modules

namespace kv::host {

void AddModuleSearchDirectory(const std::string& host_dir) {
  modules::ModuleTable::Instance().AddSearchDirectory(host_dir);
}

void ClearModuleSearchDirectories() { modules::ModuleTable::Instance().ClearSearchDirectories(); }

HMODULE RegisterInProcessModule(const std::u16string& windows_path, std::map<std::string, void*> exports,
                                std::vector<uint8_t> res_bytes) {
  return modules::ModuleTable::Instance().Register(windows_path, std::move(exports), std::move(res_bytes));
}

void UnregisterInProcessModule(HMODULE module) { modules::ModuleTable::Instance().Unregister(module); }

long ModuleRefCount(HMODULE module) {
  auto& table = modules::ModuleTable::Instance();
  std::lock_guard lock(table.mutex());
  modules::Module* m = module ? table.Find(module) : nullptr;
  return m ? m->refs : 0;
}

std::string LastModuleLoadMessage() { return modules::LastLoadMessage(); }

}  // namespace kv::host
