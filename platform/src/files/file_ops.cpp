// Files and directories by name: copy, move, delete, directories and attributes.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "paths/path_text.h"
#include "file_internal.h"
#include "platform/lasterror.h"

namespace kv::files {
namespace {

// Returns FALSE so that a caller can set the error and leave in one statement.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Follows symbolic links, so a link is judged by the type and mode of its target.
bool Stat(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

// Inode numbers are unique only within one device, so both must agree. Two spellings that lead to
// one file compare equal, which path text could not show.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The host path a new name takes: its folder as found on disk, its last component as
// the caller wrote it (a rename may change only the case of a name).
std::string AsWritten(LPCWSTR windows, const std::string& resolved) {
  const size_t n = WLen(windows);
  size_t start = n;
  while (start > 0 && windows[start - 1] != u'\\' && windows[start - 1] != u'/') --start;
  // A trailing separator leaves no last component to take over, so the resolved path stands.
  if (start == n) return resolved;
  std::u16string last(windows + start, n - start);
  const size_t slash = resolved.find_last_of('/');
  if (slash == std::string::npos || last == u"." || last == u"..") return resolved;
  // If "C:\Docs\README.txt" resolves to "/c/docs/readme.txt", the result is "/c/docs/README.txt".
  return resolved.substr(0, slash + 1) + kv::paths::ToUtf8(last);
}

}  // namespace
}  // namespace kv::files

using namespace kv::files;

BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  DWORD error;
  const std::string from = HostPath(lpExistingFileName, error);
  if (from.empty()) return Fail(error);
  const std::string to = HostPath(lpNewFileName, error);
  if (to.empty()) return Fail(error);
  struct stat src, dst;
  if (!Stat(from, src)) return Fail(MissingError(from));
  if (S_ISDIR(src.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (Stat(to, dst)) {
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
    // Two names for one file are caught here, before CopyWhole would rename a copy over its own
    // source.
    if (SameFile(src, dst)) return Fail(ERROR_SHARING_VIOLATION);
    // CopyWhole renames over the target, and rename does not look at the target's own write
    // permission. The read-only rule therefore has to be enforced here.
    if (S_ISDIR(dst.st_mode) || !(dst.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  } else if (!ParentIsDirectory(to)) {
    return Fail(ERROR_PATH_NOT_FOUND);
  }
  error = CopyWhole(from, to);
  return error ? Fail(error) : TRUE;
}

// Tries a plain rename first and copies only when the two names lie on different file systems.
// Both the resolved name and the name as written are needed, because they may differ in case.
BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  DWORD error;
  const std::string from = HostPath(lpExistingFileName, error);
  if (from.empty()) return Fail(error);
  if (!lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string resolved = HostPath(lpNewFileName, error);
  if (resolved.empty()) return Fail(error);
  struct stat src, dst;
  if (!Stat(from, src)) return Fail(MissingError(from));
  const std::string to = AsWritten(lpNewFileName, resolved);
  // When both names lead to the same file, as in moving "a.txt" to "A.txt", the target does not
  // count as existing, so no replace flag is needed and the rename changes the case.
  if (Stat(resolved, dst) && !SameFile(src, dst)) {
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode) || !(dst.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
    // With "b.txt" on disk and "B.TXT" asked for, rename would leave both names side by side on a
    // case-sensitive host, so the old spelling is removed first. Equal spellings need no unlink,
    // as rename replaces the target itself.
    if (resolved != to && ::unlink(resolved.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  } else if (!ParentIsDirectory(to)) {
    return Fail(ERROR_PATH_NOT_FOUND);
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return Fail(ErrorFromErrno(errno));
  // The fallback copies a single file, so a directory cannot move to another device even with
  // MOVEFILE_COPY_ALLOWED.
  if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(src.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  // The source is touched only after the copy stands under the new name; a failed copy leaves it
  // in place.
  if ((error = CopyWhole(from, to))) return Fail(error);
  ::unlink(from.c_str());
  return TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  // Without MOVEFILE_REPLACE_EXISTING, a different file already at the target gives
  // ERROR_ALREADY_EXISTS.
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  DWORD error;
  const std::string host = HostPath(lpFileName, error);
  if (host.empty()) return Fail(error);
  struct stat st;
  if (!Stat(host, st)) return Fail(MissingError(host));
  // unlink asks for write permission on the folder, not on the file, so a read-only file (mode
  // 0444) would vanish without this check.
  if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
  return ::unlink(host.c_str()) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/) {
  DWORD error;
  const std::string host = HostPath(lpPathName, error);
  if (host.empty()) return Fail(error);
  struct stat st;
  if (Stat(host, st)) return Fail(ERROR_ALREADY_EXISTS);
  if (!ParentIsDirectory(host)) return Fail(ERROR_PATH_NOT_FOUND);
  // Another process may create the name after the check above; EEXIST then gives the same error as
  // that check.
  if (::mkdir(host.c_str(), 0755) != 0) return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno));
  return TRUE;
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  DWORD error;
  const std::string host = HostPath(lpPathName, error);
  if (host.empty()) return Fail(error);
  struct stat st;
  if (!Stat(host, st)) return Fail(MissingError(host));
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  // POSIX lets rmdir report a non-empty directory as EEXIST. ErrorFromErrno sees only the number,
  // so that meaning has to be settled here.
  if (::rmdir(host.c_str()) != 0) return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno));
  return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  DWORD error;
  const std::string host = HostPath(lpFileName, error);
  if (host.empty()) return SetLastError(error), INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (!Stat(host, st)) return SetLastError(MissingError(host)), INVALID_FILE_ATTRIBUTES;
  return AttributesOf(st);
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error;
  const std::string host = HostPath(lpFileName, error);
  if (host.empty()) return Fail(error);
  struct stat st;
  if (!Stat(host, st)) return Fail(MissingError(host));
  WIN32_FILE_ATTRIBUTE_DATA data;
  FillAttributeData(host, st, data);
  // The data is built in a local first, so the caller's buffer stays untouched on every failure.
  std::memcpy(lpFileInformation, &data, sizeof(data));
  return TRUE;
}

BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  DWORD error;
  const std::string host = HostPath(lpFileName, error);
  if (host.empty()) return Fail(error);
  struct stat st;
  if (!Stat(host, st)) return Fail(MissingError(host));
  mode_t mode = st.st_mode & 07777;
  // Read-only clears all three write bits, and lifting it gives back only the owner's: 0664
  // becomes 0444, then 0644. Directories keep their mode, and other attributes are accepted
  // without effect.
  if (!S_ISDIR(st.st_mode)) mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  // chmod is skipped when nothing changes, so a caller who does not own the file can still
  // succeed.
  if (mode != (st.st_mode & 07777) && ::chmod(host.c_str(), mode) != 0) return Fail(ErrorFromErrno(errno));
  return TRUE;
}

// The path must exist, but its text comes back as the caller wrote it.
DWORD WINAPI GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer) {
  DWORD error;
  const std::string host = HostPath(lpszShortPath, error);
  if (host.empty()) return SetLastError(error), 0;
  struct stat st;
  if (!Stat(host, st)) return SetLastError(MissingError(host)), 0;
  const size_t n = WLen(lpszShortPath);
  // A short buffer gets the size needed with the terminator, while success returns the length
  // without it. For "C:\a", a buffer of 4 returns 5 and a buffer of 5 returns 4.
  if (!lpszLongPath || cchBuffer <= n) return static_cast<DWORD>(n + 1);
  std::memmove(lpszLongPath, lpszShortPath, n * sizeof(WCHAR));  // the buffers may be one
  lpszLongPath[n] = 0;
  return static_cast<DWORD>(n);
}
