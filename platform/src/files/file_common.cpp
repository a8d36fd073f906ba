// Path mapping, errors, times and attributes shared by the file functions.
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "paths/path_text.h"
#include "file_internal.h"
#include "platform/host/paths.h"
#include "platform/procinfo.h"
#include "platform/systime.h"

namespace kv::files {
namespace {

constexpr char kCreationAttribute[] = "user.kv.creation";
constexpr uint64_t kUnixEpoch = 116444736000000000ull;  // 1970-01-01 as a FILETIME

std::string ParentOf(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

void Stamp(int fd, bool access_too) {
  const struct timespec now = ToTimespec(NowFileTime());
  struct timespec times[2] = {now, now};
  if (!access_too) times[0].tv_nsec = UTIME_OMIT;
  ::futimens(fd, times);
}

}  // namespace

size_t WLen(LPCWSTR s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

std::string HostPath(LPCWSTR path, DWORD& error) {
  if (!path) {
    error = ERROR_INVALID_PARAMETER;
    return {};
  }
  if (!*path) {
    error = ERROR_PATH_NOT_FOUND;
    return {};
  }
  std::string host = host::ToHostPath(std::u16string_view(path, WLen(path)));
  error = host.empty() ? ERROR_INVALID_NAME : ERROR_SUCCESS;
  return host;
}

bool ParentIsDirectory(const std::string& host) {
  struct stat st;
  return ::stat(ParentOf(host).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DWORD MissingError(const std::string& host) {
  return ParentIsDirectory(host) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_SHARING_VIOLATION;
  }
  return ERROR_GEN_FAILURE;
}

uint64_t FromFileTime(const FILETIME& ft) { return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }

FILETIME ToFileTime(uint64_t t) { return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}; }

uint64_t FromTimespec(const struct timespec& ts) {
  const int64_t ticks = static_cast<int64_t>(ts.tv_sec) * 10000000 + ts.tv_nsec / 100;
  return ticks < -static_cast<int64_t>(kUnixEpoch) ? 0 : static_cast<uint64_t>(ticks + static_cast<int64_t>(kUnixEpoch));
}

struct timespec ToTimespec(uint64_t t) {
  const int64_t ticks = static_cast<int64_t>(t) - static_cast<int64_t>(kUnixEpoch);
  int64_t sec = ticks / 10000000, rem = ticks % 10000000;
  if (rem < 0) {
    rem += 10000000;
    --sec;
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(sec);
  ts.tv_nsec = static_cast<long>(rem * 100);
  return ts;
}

uint64_t NowFileTime() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return FromFileTime(ft);
}

uint64_t CreationTime(int fd, const std::string& host, const struct stat& st) {
  uint64_t t = 0;
  const ssize_t n = fd >= 0 ? ::fgetxattr(fd, kCreationAttribute, &t, sizeof(t))
                            : ::getxattr(host.c_str(), kCreationAttribute, &t, sizeof(t));
  return n == static_cast<ssize_t>(sizeof(t)) ? t : FromTimespec(st.st_mtim);
}

void SetCreationTime(int fd, const std::string& host, uint64_t t) {
  if (fd >= 0) {
    ::fsetxattr(fd, kCreationAttribute, &t, sizeof(t), 0);
  } else {
    ::setxattr(host.c_str(), kCreationAttribute, &t, sizeof(t), 0);
  }
}

void StampNew(int fd) {
  Stamp(fd, true);
  SetCreationTime(fd, std::string(), NowFileTime());
}

void StampWritten(int fd) { Stamp(fd, false); }

DWORD AttributesOf(const struct stat& st) {
  DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  return a;
}

void FillAttributeData(const std::string& host, const struct stat& st, WIN32_FILE_ATTRIBUTE_DATA& out) {
  out.dwFileAttributes = AttributesOf(st);
  out.ftCreationTime = ToFileTime(CreationTime(-1, host, st));
  out.ftLastAccessTime = ToFileTime(FromTimespec(st.st_atim));
  out.ftLastWriteTime = ToFileTime(FromTimespec(st.st_mtim));
  const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  out.nFileSizeLow = static_cast<DWORD>(size);
}

FileObject::~FileObject() {
  if (fd >= 0) ::close(fd);
  if (delete_on_close && !host_path.empty()) ::unlink(host_path.c_str());
}

DWORD CopyWhole(const std::string& from, const std::string& to) {
  static std::atomic<unsigned> counter{0};
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (::fstat(in, &st) != 0) {
    const int e = errno;
    ::close(in);
    return ErrorFromErrno(e);
  }
  const std::string part = to + ".kvcopy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return ErrorFromErrno(e);
  }
  DWORD error = ERROR_SUCCESS;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = ErrorFromErrno(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        error = ErrorFromErrno(errno);
        break;
      }
      done += w;
    }
    if (error) break;
  }
  ::close(in);
  if (!error) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    SetCreationTime(out, std::string(), NowFileTime());
    if (::fsync(out) != 0) error = ErrorFromErrno(errno);
  }
  if (!error && !(st.st_mode & S_IWUSR)) ::fchmod(out, st.st_mode & 0555);
  if (::close(out) != 0 && !error) error = ErrorFromErrno(errno);
  if (!error && ::rename(part.c_str(), to.c_str()) != 0) error = ErrorFromErrno(errno);
  if (error) ::unlink(part.c_str());
  return error;
}

std::u16string CurrentUserName() {
  WCHAR name[UNLEN + 1];
  DWORD size = UNLEN + 1;
  return GetUserNameW(name, &size) && size ? std::u16string(name, size - 1) : std::u16string(u"User");
}

}  // namespace kv::files
