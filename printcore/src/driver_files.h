// The driver's own files (descriptions, configuration files), read through the
// platform's file calls as the core driver reads them on Windows. Paths are the
// driver's: Windows paths, or host paths, which the platform takes as they stand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::printcore {

// What a file was when it was read: a file whose stamp differs has changed since.
struct FileStamp {
  uint64_t lastWrite = 0;  // FILETIME
  uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// A file that went into a result, with its stamp when it was read.
struct FileRead {
  std::u16string path;
  FileStamp stamp;
};

// The whole file, and its stamp as it was opened; false when it cannot be opened or read.
bool ReadDriverFile(std::u16string_view path, std::string& bytes, FileStamp* stamp = nullptr);

// The file's stamp now; false when there is no such file.
bool StampOf(std::u16string_view path, FileStamp& stamp);

// The file of that name in the folder, found without regard to case as Windows names
// are; false when there is none (folders and wildcards name no file).
bool FindDriverFile(std::u16string_view folder, std::u16string_view name, std::u16string& path);

}  // namespace kv::printcore
