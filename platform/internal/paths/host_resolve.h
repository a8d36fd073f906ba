// Case-insensitive resolution of Windows names below a host directory (internal to
// the platform's path mapping and module loader).
#pragma once
#ifndef KV_IMPORTS_PATHS
#error "internals of the platform module paths: for the modules that import it"
#endif

#include <string>
#include <string_view>
#include <vector>

namespace kv::paths {

// host_dir joined with each part, each resolved to an existing entry of the same name
// without regard to case where there is one; the rest keep their case.
std::string ResolveBelow(std::string host_dir, const std::vector<std::u16string>& parts);

}  // namespace kv::paths
