// The driver's own files (descriptions, configuration files), read through the
// platform's file calls as the core driver reads them on Windows. Paths are the
// driver's: Windows paths, or host paths, which the platform takes as they stand.
#pragma once

#include <string>
#include <string_view>

namespace kv::printcore {

// The whole file; false when it cannot be opened or read.
bool ReadDriverFile(std::u16string_view path, std::string& bytes);

// The file of that name in the folder, found without regard to case as Windows names
// are; false when there is none (folders and wildcards name no file).
bool FindDriverFile(std::u16string_view folder, std::u16string_view name, std::u16string& path);

}  // namespace kv::printcore
