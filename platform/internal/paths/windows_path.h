// Parsing and folding of Windows path names (pure string work, no disk access).
#pragma once
#ifndef KV_IMPORTS_PATHS
#error "internals of the platform module paths: for the modules that import it"
#endif

#include <string>
#include <string_view>
#include <vector>

namespace kv::paths {

struct WindowsPath {
  enum class Kind { kInvalid, kDrive, kUnc, kHost };
  Kind kind = Kind::kInvalid;
  char16_t drive = 0;          // kDrive: the letter as given
  std::u16string server;       // kUnc
  std::u16string share;        // kUnc, may be empty for "\\server"
  std::vector<std::u16string> parts;  // folded: no "", "." or ".."
  bool trailing_separator = false;
  std::u16string host;         // kHost: the host path as given
};

// The full form of a path: relative paths are joined to the current directory,
// "." and ".." are folded and never climb above the drive root or the UNC share.
WindowsPath ParseFull(std::u16string_view path);

// "C:\a\b", "\\server\share\a", or the host path folded lexically.
std::u16string Format(const WindowsPath& path);

std::u16string CurrentDirectory();
void SetCurrentDirectoryPath(const WindowsPath& path);

}  // namespace kv::paths
