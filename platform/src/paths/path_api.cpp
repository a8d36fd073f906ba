// GetFullPathNameW, the current directory and the Windows directories.
#include <cstring>

#include "paths/path_text.h"
#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "paths/windows_path.h"

namespace {

// Copies text with its terminator when it fits: the length; else the size needed.
DWORD CopyOut(const std::u16string& text, LPWSTR buffer, DWORD size) {
  // The two results differ by the terminator. "C:\Windows" has 10 characters: a size of 10 returns
  // 11 and writes nothing, while a size of 11 copies and returns 10.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

size_t Length(LPCWSTR s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) { return CopyOut(u"C:\\Windows", lpBuffer, uSize); }

UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  return CopyOut(u"C:\\Windows\\System32", lpBuffer, uSize);
}

// Works on the text alone, so the file need not exist. With C:\work as the current directory,
// "..\a.txt" gives "C:\a.txt".
DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  if (lpFilePart) *lpFilePart = nullptr;
  if (!lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string_view name(lpFileName, Length(lpFileName));
  kv::paths::WindowsPath p = kv::paths::ParseFull(name);
  std::u16string full = kv::paths::Format(p);
  if (full.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  DWORD n = CopyOut(full, lpBuffer, nBufferLength);
  if (n < nBufferLength && lpFilePart) {
    // Host paths are separated by '/', the others by a backslash. In "C:\a\b.txt" the last
    // separator is at 4 and the file part starts at 5; "C:\a\" ends in its separator and has no
    // file part.
    const size_t last = full.find_last_of(p.kind == kv::paths::WindowsPath::Kind::kHost ? u"/" : u"\\");
    if (last != std::u16string::npos && last + 1 < full.size()) *lpFilePart = lpBuffer + last + 1;
  }
  return n;
}

// CurrentDirectory returns a copy taken under its lock, so another thread changing the directory
// cannot disturb the text while it is copied out.
DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  return CopyOut(kv::paths::CurrentDirectory(), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string_view name(lpPathName, Length(lpPathName));
  kv::paths::WindowsPath p = kv::paths::ParseFull(name);
  using Kind = kv::paths::WindowsPath::Kind;
  // Only drive and UNC paths can become the current directory, since relative paths take their
  // drive or share from it. A host path is reported as not found, even if it exists.
  if (p.kind != Kind::kDrive && p.kind != Kind::kUnc) {
    SetLastError(p.kind == Kind::kInvalid ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::u16string full = kv::paths::Format(p);
  if (!kv::host::DirectoryExists(full)) {
    // Tells a path that exists but is no directory from one that is missing.
    SetLastError(kv::host::PathExists(full) ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Reached only after the directory was found; every failure above leaves the current directory
  // as it was.
  kv::paths::SetCurrentDirectoryPath(p);
  return TRUE;
}
