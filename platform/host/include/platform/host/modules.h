// Host side of the module loader: search folders, in-process modules for tests and a
// look at reference counts.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_MODULES)
#error "the host's hands on modules: for host/, tests and the platform modules that import modules"
#endif

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/base.h"
#include "platform/version.h"

namespace kv::host {

// Folders searched for a module named without a path, after the calling module's
// folder and before the system directory and the driver folder of the state.
void AddModuleSearchDirectory(const std::string& host_dir);
void ClearModuleSearchDirectories();

// A module that lives in this process: it answers LoadLibrary (by its path or its file
// name), GetProcAddress (exports by name; "#n" names the ordinal n), resources (the
// .res bytes), version queries and GetModuleFileNameW like a loaded file. The
// registration holds the first reference; an exported "DllMain" is called as for a
// real module. Answers NULL when DllMain refuses the attach.
HMODULE RegisterInProcessModule(const std::u16string& windows_path, std::map<std::string, void*> exports,
                                std::vector<uint8_t> res_bytes);
// Removes it whatever its reference count (DllMain sees the detach).
void UnregisterInProcessModule(HMODULE module);

// The platform's reference count of a loaded module; 0 for an unknown handle.
long ModuleRefCount(HMODULE module);

// What the system loader said when the calling thread's last load of a file failed.
std::string LastModuleLoadMessage();

// Builders of resource bytes for in-process modules and tests.
using ResourceKey = std::variant<WORD, std::u16string>;
struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  WORD language = 0;
  std::vector<uint8_t> data;
};
// A .res file as the resource compiler writes it.
std::vector<uint8_t> BuildResFile(const std::vector<ResourceEntry>& entries);

// A VS_VERSIONINFO block: the fixed information, one StringFileInfo table for
// language and code page, and the Translation of VarFileInfo.
struct VersionInfo {
  VS_FIXEDFILEINFO fixed{};
  WORD language = 0x0409;
  WORD codepage = 1200;
  std::vector<std::pair<std::u16string, std::u16string>> strings;
  bool translation = true;  // false: no VarFileInfo, as some files are built
};
std::vector<uint8_t> BuildVersionResource(const VersionInfo& info);
// Fixed information with the signature, the structure version and the two versions
// (as the four numbers a.b.c.d).
VS_FIXEDFILEINFO MakeFixedFileInfo(WORD a, WORD b, WORD c, WORD d);

}  // namespace kv::host
