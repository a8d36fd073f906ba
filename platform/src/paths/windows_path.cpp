/*
 * Turns path text into a WindowsPath and back without looking at the disk. ParseFull decides
 * whether a path is a host, UNC or drive path or invalid, and fills in a missing root from the
 * current directory; Format writes the result as text. The current directory is itself kept as
 * text under g_cwd_mutex and is parsed again whenever a relative path needs it.
 */
#include "paths/windows_path.h"

#include <filesystem>
#include <mutex>

#include "paths/path_text.h"

namespace kv::paths {
namespace {

std::mutex g_cwd_mutex;
// Never destroyed: paths are parsed while the process exits, too.
std::u16string& Cwd() {
  static auto* cwd = new std::u16string(u"C:\\");
  return *cwd;
}

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Adds to what parts already holds, so ".." can also remove components that came from the current
// directory: a, b followed by "..\c" gives a, c. Empty and "." components vanish.
void AppendParts(std::vector<std::u16string>& parts, std::u16string_view rest) {
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    std::u16string_view part = rest.substr(i, j - i);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();  // clamped at the root
    } else if (!part.empty() && part != u".") {
      parts.emplace_back(part);
    }
    i = j + 1;
  }
}

bool EndsInSeparator(std::u16string_view p) { return !p.empty() && IsSeparator(p.back()); }

// Path without a root of its own: taken from the current directory.
WindowsPath CurrentBase() {
  std::u16string cwd = CurrentDirectory();
  WindowsPath base = ParseFull(cwd);
  // The flag must describe the path being parsed, not the directory it starts from.
  base.trailing_separator = false;
  return base;
}

WindowsPath ParseUnc(std::u16string_view rest) {
  // rest follows the two leading separators
  WindowsPath p;
  size_t i = 0;
  while (i < rest.size() && !IsSeparator(rest[i])) ++i;
  p.server = std::u16string(rest.substr(0, i));
  // ToHostPath uses server and share as directory names, where "." and ".." would name a different
  // directory, so such paths are invalid.
  if (p.server.empty() || p.server == u"." || p.server == u"..") return {};
  p.kind = WindowsPath::Kind::kUnc;
  if (i < rest.size()) {
    size_t j = i + 1;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    // The share is kept apart from parts, so ".." cannot climb above it: "srv\share\x\..\..\y"
    // ends as y on the same share. A server without a share is accepted.
    p.share = std::u16string(rest.substr(i + 1, j - i - 1));
    if (p.share == u"." || p.share == u"..") return {};
    if (j < rest.size()) AppendParts(p.parts, rest.substr(j + 1));
  }
  p.trailing_separator = EndsInSeparator(rest);
  return p;
}

}  // namespace

WindowsPath ParseFull(std::u16string_view path) {
  // An embedded null would cut the path short once it is passed on as a C string.
  if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return {};
  // Tested before the UNC form, so "//srv/x" is a host path too. The text is kept as it is; Format
  // normalizes it.
  if (path[0] == u'/') {
    WindowsPath p;
    p.kind = WindowsPath::Kind::kHost;
    p.host = std::u16string(path);
    return p;
  }
  // Namespace prefixes: only file paths behind them are mapped.
  if (path.size() >= 4 && path[0] == u'\\' && path[1] == u'\\' && (path[2] == u'?' || path[2] == u'.') &&
      path[3] == u'\\') {
    std::u16string_view rest = path.substr(4);
    // "\\?\UNC\srv\s" is read as "\\srv\s" and "\\?\C:\a" as "C:\a". Others, such as "\\.\pipe\x",
    // are invalid.
    if (rest.size() >= 4 && EqualNoCase(rest.substr(0, 3), u"UNC") && rest[3] == u'\\') {
      return ParseUnc(rest.substr(4));
    }
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == u':') return ParseFull(rest);
    return {};
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return ParseUnc(path.substr(2));

  WindowsPath p;
  std::u16string_view rest;
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == u':') {
    p.kind = WindowsPath::Kind::kDrive;
    p.drive = path[0];
    rest = path.substr(2);
    if (rest.empty() || !IsSeparator(rest[0])) {
      // Drive-relative: from the current directory when it is on that drive.
      WindowsPath base = CurrentBase();
      // There is one current directory, not one per drive. With C:\a current, "C:x" is C:\a\x,
      // while "D:x" is D:\x.
      if (base.kind == WindowsPath::Kind::kDrive && FoldChar(base.drive) == FoldChar(p.drive)) p.parts = base.parts;
    }
  } else {
    // Takes over the drive, or the server and share, along with the parts. With \\srv\s\d current,
    // "x" becomes \\srv\s\d\x and "\x" becomes \\srv\s\x.
    p = CurrentBase();
    if (IsSeparator(path[0])) p.parts.clear();  // rooted on the current drive or share
    rest = path;
  }
  AppendParts(p.parts, rest);
  // AppendParts drops a final separator, so it is remembered here for Format to put back.
  p.trailing_separator = EndsInSeparator(path);
  return p;
}

std::u16string Format(const WindowsPath& p) {
  std::u16string out;
  switch (p.kind) {
    case WindowsPath::Kind::kInvalid:
      return {};
    case WindowsPath::Kind::kHost: {
      std::filesystem::path host(ToUtf8(p.host));
      std::string folded = host.lexically_normal().string();
      return FromUtf8(folded);
    }
    case WindowsPath::Kind::kDrive:
      out += p.drive;
      out += u":";
      break;
    case WindowsPath::Kind::kUnc:
      out += u"\\\\";
      out += p.server;
      if (!p.share.empty() || !p.parts.empty()) {
        out += u'\\';
        out += p.share;
      }
      break;
  }
  if (p.parts.empty()) {
    // A drive root keeps its backslash in any case, since "C:" would be read back as relative to
    // the current directory.
    if (p.kind == WindowsPath::Kind::kDrive || p.trailing_separator) out += u'\\';
    return out;
  }
  for (const auto& part : p.parts) {
    out += u'\\';
    out += part;
  }
  if (p.trailing_separator) out += u'\\';
  return out;
}

std::u16string CurrentDirectory() {
  std::lock_guard lock(g_cwd_mutex);
  return Cwd();
}

// The path must have a drive or UNC root, which SetCurrentDirectoryW checks. CurrentBase parses
// the stored text through ParseFull, and a relative text would send it back to CurrentBase without
// end.
void SetCurrentDirectoryPath(const WindowsPath& path) {
  WindowsPath p = path;
  p.trailing_separator = false;
  std::u16string text = Format(p);
  std::lock_guard lock(g_cwd_mutex);
  Cwd() = text;
}

}  // namespace kv::paths
