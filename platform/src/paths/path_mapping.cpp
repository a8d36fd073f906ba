// The one mapping between Windows paths and host paths below the state directory.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "paths/host_resolve.h"
#include "paths/path_text.h"
#include "platform/host/paths.h"
#include "paths/windows_path.h"

namespace kv::host {
namespace {

std::mutex g_state_mutex;
// Never destroyed: paths are mapped while the process exits, too.
std::string& StateDir() {
  static auto* dir = new std::string;
  return *dir;
}

// Variables that are unset, empty or relative are passed over, so the result is an absolute path
// whatever the process's working directory is.
std::string DefaultStateDirectory() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/kvhost";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.local/state/kvhost";
  return "/tmp/kvhost-state";
}

bool Exists(const std::string& host) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link whose target is missing still counts as a
  // name that is taken.
  return ::lstat(host.c_str(), &st) == 0;
}

// The entry of dir whose name equals part without regard to case; the smallest such
// name when several differ only in case, so that the choice does not depend on the
// order of the directory.
bool FindNoCase(const std::string& dir, std::u16string_view part, std::string& found) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!paths::EqualNoCase(paths::FromUtf8(name), part)) continue;
    if (!any || name < found) found = name;
    any = true;
  }
  ::closedir(d);
  return any;
}

bool StartsWithDir(const std::string& path, const std::string& dir, std::string& rest) {
  if (path.size() < dir.size() || path.compare(0, dir.size(), dir) != 0) return false;
  if (path.size() == dir.size()) {
    rest.clear();
    return true;
  }
  // The match must end at a component boundary: "/s/drivesx" is not below "/s/drives", while
  // "/s/drives/c/a" leaves "c/a" in rest.
  if (path[dir.size()] != '/') return false;
  rest = path.substr(dir.size() + 1);
  return true;
}

std::vector<std::string> SplitHost(const std::string& rest) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = rest.find('/', i);
    if (j == std::string::npos) j = rest.size();
    // Empty components are dropped, so "c//a" gives c and a.
    if (j > i) out.push_back(rest.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

}  // namespace

void SetStateDirectory(const std::string& host_dir) {
  // Made absolute and normalized because ToWindowsPath compares it as plain text with a normalized
  // host path; a leftover ".." or a trailing slash would keep the prefixes from matching.
  std::filesystem::path p = std::filesystem::absolute(host_dir).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  std::lock_guard lock(g_state_mutex);
  StateDir() = s;
}

std::string StateDirectory() {
  std::lock_guard lock(g_state_mutex);
  // The default is worked out on first use and then kept, so later changes to the environment have
  // no effect.
  if (StateDir().empty()) StateDir() = DefaultStateDirectory();
  return StateDir();
}

// Maps drives to drives/<lower-case letter> and shares to unc/<server>/<share> below the state
// directory, so "C:\a.txt" becomes drives/c/a.txt there. Host paths pass through as they are. An
// empty result means the path is invalid. The file itself need not exist.
std::string ToHostPath(std::u16string_view path) {
  using Kind = paths::WindowsPath::Kind;
  paths::WindowsPath p = paths::ParseFull(path);
  switch (p.kind) {
    case Kind::kInvalid:
      return {};
    case Kind::kHost:
      return paths::ToUtf8(p.host);
    case Kind::kDrive: {
      std::string root = StateDirectory() + "/drives/";
      root += static_cast<char>(paths::FoldChar(p.drive) - u'A' + 'a');
      return paths::ResolveBelow(root, p.parts);
    }
    case Kind::kUnc: {
      // Server and share are looked up like ordinary directories, so their case does not matter
      // either.
      std::vector<std::u16string> parts{p.server};
      if (!p.share.empty()) parts.push_back(p.share);
      parts.insert(parts.end(), p.parts.begin(), p.parts.end());
      return paths::ResolveBelow(StateDirectory() + "/unc", parts);
    }
  }
  return {};
}

// The reverse of ToHostPath for paths below drives and unc. Anything else comes back as the host
// path it was, which ParseFull accepts again if it starts with '/'.
std::u16string ToWindowsPath(const std::string& host_path) {
  std::string norm = std::filesystem::path(host_path).lexically_normal().string();
  while (norm.size() > 1 && norm.back() == '/') norm.pop_back();
  const std::string state = StateDirectory();
  std::string rest;
  if (StartsWithDir(norm, state + "/drives", rest)) {
    std::vector<std::string> parts = SplitHost(rest);
    // Only a single lower-case letter counts as a drive, matching what ToHostPath writes. Other
    // names below drives fall through to the plain host path.
    if (!parts.empty() && parts[0].size() == 1 && parts[0][0] >= 'a' && parts[0][0] <= 'z') {
      std::u16string out;
      out += static_cast<char16_t>(parts[0][0] - 'a' + u'A');
      out += u":";
      // The bare drive directory becomes "C:\", because "C:" alone would mean the current
      // directory on that drive.
      if (parts.size() == 1) return out + u"\\";
      for (size_t i = 1; i < parts.size(); ++i) {
        out += u'\\';
        out += paths::FromUtf8(parts[i]);
      }
      return out;
    }
  } else if (StartsWithDir(norm, state + "/unc", rest)) {
    std::vector<std::string> parts = SplitHost(rest);
    if (!parts.empty()) {
      // This is one backslash; the loop puts another before the server, which makes the leading
      // pair.
      std::u16string out = u"\\";
      for (const auto& part : parts) {
        out += u'\\';
        out += paths::FromUtf8(part);
      }
      return out;
    }
  }
  return paths::FromUtf8(host_path);
}

bool PathExists(std::u16string_view path) {
  std::string host = ToHostPath(path);
  struct stat st;
  // stat follows symbolic links, so a link with a missing target does not exist here, although the
  // name lookup finds it.
  return !host.empty() && ::stat(host.c_str(), &st) == 0;
}

bool DirectoryExists(std::u16string_view path) {
  std::string host = ToHostPath(path);
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kv::host

namespace kv::paths {

// Matches the parts to the names on disk one level at a time. An exact name wins, then one that
// differs only in case. If neither exists, the caller's spelling stays, which lets a new file get
// the name asked for: with Docs on disk, docs and New.txt give Docs/New.txt.
std::string ResolveBelow(std::string root, const std::vector<std::u16string>& parts) {
  bool resolving = host::Exists(root);
  for (const auto& part : parts) {
    std::string name = paths::ToUtf8(part);
    if (resolving && !host::Exists(root + "/" + name)) {
      std::string found;
      if (host::FindNoCase(root, part, found)) {
        name = found;
      } else {
        resolving = false;  // nothing below a missing component exists either
      }
    }
    root += "/";
    root += name;
  }
  return root;
}

}  // namespace kv::paths
