// Host side of the path mapping: where Windows paths live on this machine.
//
// Every Windows path the platform sees is mapped below one state directory:
//   C:\Dir\File         -> <state>/drives/c/Dir/File
//   \\server\share\File -> <state>/unc/server/share/File
// Components resolve case-insensitively against what already exists on disk; new
// components keep the case they were given. An absolute host path ("/...") is taken
// as it stands, so that tests and kvhost can load modules from the build tree.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_PATHS)
#error "the host's hands on paths: for host/, tests and the platform modules that import paths"
#endif

#include <string>
#include <string_view>

namespace kv::host {

// The state directory (absolute host path). Until set, a per-user default:
// $XDG_STATE_HOME/kvhost, else ~/.local/state/kvhost.
void SetStateDirectory(const std::string& host_dir);
std::string StateDirectory();

// Host path of a Windows path (relative paths go through the current directory).
// Answers an empty string for a path that cannot be mapped (empty, embedded NUL,
// device namespace).
std::string ToHostPath(std::u16string_view path);

// Windows path of a host path: below <state>/drives or <state>/unc it is the drive or
// UNC path; any other host path comes back as it stands.
std::u16string ToWindowsPath(const std::string& host_path);

// True when the Windows (or host) path names an existing file or directory.
bool PathExists(std::u16string_view path);
bool DirectoryExists(std::u16string_view path);

}  // namespace kv::host
