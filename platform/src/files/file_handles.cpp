// CreateFileW and the calls on file handles.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "devices/device_open.h"
#include "file_internal.h"
#include "platform/lasterror.h"

namespace kv::files {
namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

std::shared_ptr<FileObject> FileOf(HANDLE h) { return host::LookupHandleAs<FileObject>(h); }

// The file to read or write: an error for a handle that is not one of a file.
std::shared_ptr<FileObject> DataFileOf(HANDLE h, DWORD& error) {
  auto f = FileOf(h);
  error = !f ? ERROR_INVALID_HANDLE : f->directory ? ERROR_INVALID_FUNCTION : ERROR_SUCCESS;
  return error ? nullptr : f;
}

bool Seek(FileObject& f, int64_t distance, DWORD method, int64_t& position, DWORD& error) {
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = ::lseek(f.fd, 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    base = ::fstat(f.fd, &st) == 0 ? st.st_size : -1;
  } else if (method != FILE_BEGIN) {
    error = ERROR_INVALID_PARAMETER;
    return false;
  }
  if (base < 0) {
    error = ErrorFromErrno(errno);
    return false;
  }
  const int64_t target = base + distance;
  if (target < 0) {
    error = ERROR_NEGATIVE_SEEK;
    return false;
  }
  if (::lseek(f.fd, target, SEEK_SET) < 0) {
    error = ErrorFromErrno(errno);
    return false;
  }
  position = target;
  return true;
}

}  // namespace
}  // namespace kv::files

using namespace kv::files;

HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
  // A device's name ("\\.\NAME", a device interface path) opens the device.
  if (lpFileName && lpFileName[0] == u'\\' && lpFileName[1] == u'\\' &&
      (lpFileName[2] == u'.' || lpFileName[2] == u'?') && lpFileName[3] == u'\\') {
    HANDLE device = kv::devices::OpenDevice(lpFileName);
    if (device != INVALID_HANDLE_VALUE) {
      if (dwCreationDisposition != OPEN_EXISTING) {
        CloseHandle(device);
        return FailHandle(ERROR_ACCESS_DENIED);
      }
      SetLastError(ERROR_SUCCESS);
      return device;
    }
  }
  DWORD error;
  const std::string host = HostPath(lpFileName, error);
  if (host.empty()) return FailHandle(error);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
    return FailHandle(ERROR_INVALID_PARAMETER);

  auto f = std::make_shared<FileObject>();
  const DWORD a = dwDesiredAccess;
  f->can_read = a & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA | MAXIMUM_ALLOWED);
  f->can_write = a & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA | MAXIMUM_ALLOWED);
  f->can_write_attributes = a & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_ATTRIBUTES | MAXIMUM_ALLOWED);
  const bool append_only = (a & FILE_APPEND_DATA) && !(a & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA));
  if (dwCreationDisposition == TRUNCATE_EXISTING && !f->can_write) return FailHandle(ERROR_INVALID_PARAMETER);

  struct stat st;
  const bool exists = ::stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    // Only for its times and attributes, as the backup semantics allow.
    if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) ||
        (dwCreationDisposition != OPEN_EXISTING && dwCreationDisposition != OPEN_ALWAYS))
      return FailHandle(ERROR_ACCESS_DENIED);
    f->fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f->fd < 0) return FailHandle(ErrorFromErrno(errno));
    f->directory = true;
    f->can_read = f->can_write = false;
    f->host_path = host;
    HANDLE h = kv::host::InsertHandle(std::move(f));
    SetLastError(dwCreationDisposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
  }

  int flags = O_CLOEXEC | (f->can_read && f->can_write ? O_RDWR : f->can_write ? O_WRONLY : O_RDONLY);
  if (append_only) flags |= O_APPEND;
  bool created = false;
  if (exists) {
    if (dwCreationDisposition == CREATE_NEW) return FailHandle(ERROR_FILE_EXISTS);
    const bool replaces = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    if (!(st.st_mode & S_IWUSR) && (f->can_write || replaces)) return FailHandle(ERROR_ACCESS_DENIED);
    if (replaces) flags |= O_TRUNC;
    if (replaces && !f->can_write) flags = (flags & ~(O_RDONLY | O_WRONLY | O_RDWR)) | O_RDWR;
  } else {
    if (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING)
      return FailHandle(MissingError(host));
    if (!ParentIsDirectory(host)) return FailHandle(ERROR_PATH_NOT_FOUND);
    flags |= O_CREAT | O_EXCL;
    if (!f->can_write) flags = (flags & ~(O_RDONLY | O_WRONLY | O_RDWR)) | (f->can_read ? O_RDWR : O_WRONLY);
    created = true;
  }
  const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
  f->fd = ::open(host.c_str(), flags, mode);
  if (f->fd < 0) {
    const int e = errno;
    if (e == EEXIST) return FailHandle(dwCreationDisposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
    return FailHandle(ErrorFromErrno(e));
  }
  if (created || (flags & O_TRUNC)) {
    if (created) {
      StampNew(f->fd);
    } else {
      StampWritten(f->fd);
    }
  }
  f->host_path = host;
  f->delete_on_close = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  HANDLE h = kv::host::InsertHandle(std::move(f));
  const bool always = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  SetLastError(always && exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  if (lpOverlapped || !lpNumberOfBytesRead || (!lpBuffer && nNumberOfBytesToRead)) return Fail(ERROR_INVALID_PARAMETER);
  if (!f->can_read) return Fail(ERROR_ACCESS_DENIED);
  std::lock_guard lock(f->lock);
  char* p = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    const ssize_t n = ::read(f->fd, p + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *lpNumberOfBytesRead = done;
      return Fail(ErrorFromErrno(errno));
    }
    if (n == 0) break;  // the end of the file
    done += static_cast<DWORD>(n);
  }
  *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  if (lpOverlapped || !lpNumberOfBytesWritten || (!lpBuffer && nNumberOfBytesToWrite))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!f->can_write) return Fail(ERROR_ACCESS_DENIED);
  std::lock_guard lock(f->lock);
  const char* p = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    const ssize_t n = ::write(f->fd, p + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *lpNumberOfBytesWritten = done;
      return Fail(ErrorFromErrno(errno));
    }
    done += static_cast<DWORD>(n);
  }
  if (done) StampWritten(f->fd);
  *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return SetLastError(error), INVALID_SET_FILE_POINTER;
  const int64_t distance = lpDistanceToMoveHigh
                               ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                      static_cast<uint32_t>(lDistanceToMove))
                               : lDistanceToMove;
  std::lock_guard lock(f->lock);
  int64_t position;
  if (!Seek(*f, distance, dwMoveMethod, position, error)) return SetLastError(error), INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) {
    *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  } else if (position > 0xFFFFFFFEll) {
    return SetLastError(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;  // needs the high part
  }
  SetLastError(NO_ERROR);  // INVALID_SET_FILE_POINTER may also be a valid low part
  return static_cast<DWORD>(position);
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod) {
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  std::lock_guard lock(f->lock);
  int64_t position;
  if (!Seek(*f, liDistanceToMove.QuadPart, dwMoveMethod, position, error)) return Fail(error);
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = position;
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  SetLastError(NO_ERROR);  // INVALID_FILE_SIZE may also be a valid low part
  return static_cast<DWORD>(size.QuadPart);
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  if (!lpFileSize) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return Fail(ErrorFromErrno(errno));
  lpFileSize->QuadPart = st.st_size;
  return TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  if (!f->can_write) return Fail(ERROR_ACCESS_DENIED);
  std::lock_guard lock(f->lock);
  const off_t position = ::lseek(f->fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(f->fd, position) != 0) return Fail(ErrorFromErrno(errno));
  StampWritten(f->fd);
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  DWORD error;
  auto f = DataFileOf(hFile, error);
  if (!f) return Fail(error);
  if (!f->can_write) return Fail(ERROR_ACCESS_DENIED);
  return ::fsync(f->fd) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime) {
  auto f = FileOf(hFile);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return Fail(ErrorFromErrno(errno));
  if (lpCreationTime) *lpCreationTime = ToFileTime(CreationTime(f->fd, f->host_path, st));
  if (lpLastAccessTime) *lpLastAccessTime = ToFileTime(FromTimespec(st.st_atim));
  if (lpLastWriteTime) *lpLastWriteTime = ToFileTime(FromTimespec(st.st_mtim));
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime) {
  auto f = FileOf(hFile);
  if (!f) return Fail(ERROR_INVALID_HANDLE);
  if (!f->can_write_attributes) return Fail(ERROR_ACCESS_DENIED);
  // A zero time leaves that time as it is.
  auto given = [](const FILETIME* ft) { return ft && (ft->dwLowDateTime || ft->dwHighDateTime); };
  struct timespec times[2];
  times[0] = given(lpLastAccessTime) ? ToTimespec(FromFileTime(*lpLastAccessTime)) : timespec{0, UTIME_OMIT};
  times[1] = given(lpLastWriteTime) ? ToTimespec(FromFileTime(*lpLastWriteTime)) : timespec{0, UTIME_OMIT};
  if (::futimens(f->fd, times) != 0) return Fail(ErrorFromErrno(errno));
  if (given(lpCreationTime)) SetCreationTime(f->fd, f->host_path, FromFileTime(*lpCreationTime));
  return TRUE;
}
