// Reads the embedded .res bytes of a module file without loading it: the two exported
// symbols kv_module_resources and kv_module_resources_end are found in the ELF file's
// dynamic symbol table and the bytes between them are read from the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::modules {

enum class FileResources {
  kOk,           // out holds the .res bytes
  kNoResources,  // a module without embedded resources
  kNotFound,     // no such file
  kBadFormat,    // not a 64-bit ELF module, or damaged
};

FileResources ReadFileResources(const std::string& host_path, std::vector<uint8_t>& out);

inline constexpr const char* kResourcesSymbol = "kv_module_resources";
inline constexpr const char* kResourcesEndSymbol = "kv_module_resources_end";

}  // namespace kv::modules
