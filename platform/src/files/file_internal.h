// Shared pieces of the file functions: path mapping with Windows error codes, file
// times, attributes and the kernel objects behind file and search handles.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileapi.h"
#include "threads/kobject.h"

namespace kv::files {

size_t WLen(LPCWSTR s);

// The host path of a Windows path; empty with the error to report when it cannot be
// mapped (a null name: ERROR_INVALID_PARAMETER; an empty one: ERROR_PATH_NOT_FOUND).
std::string HostPath(LPCWSTR path, DWORD& error);

// The error for a path that does not exist: ERROR_PATH_NOT_FOUND when its folder is
// missing too, else ERROR_FILE_NOT_FOUND.
DWORD MissingError(const std::string& host);
bool ParentIsDirectory(const std::string& host);
DWORD ErrorFromErrno(int e);

// FILETIME values as one 64-bit number of 100-ns intervals since 1601 (UTC).
uint64_t FromFileTime(const FILETIME& ft);
FILETIME ToFileTime(uint64_t t);
uint64_t FromTimespec(const struct timespec& ts);
struct timespec ToTimespec(uint64_t t);
uint64_t NowFileTime();  // the platform's clock

// Creation times are not kept by the host's files; the platform keeps them in an
// extended attribute and falls back on the last-write time where it cannot.
uint64_t CreationTime(int fd, const std::string& host, const struct stat& st);
void SetCreationTime(int fd, const std::string& host, uint64_t t);

// Stamps a file just created or written with the platform's clock.
void StampNew(int fd);
void StampWritten(int fd);

DWORD AttributesOf(const struct stat& st);
void FillAttributeData(const std::string& host, const struct stat& st, WIN32_FILE_ATTRIBUTE_DATA& out);

// A file (or, for its times, a directory) opened by CreateFileW.
class FileObject : public host::KernelObject {
 public:
  FileObject() : KernelObject(host::KernelObjectType::kFile) {}
  ~FileObject() override;

  int fd = -1;
  std::string host_path;
  bool directory = false;
  bool can_read = false;
  bool can_write = false;
  bool can_write_attributes = false;
  bool delete_on_close = false;
  std::mutex lock;  // serialises position changes with reads and writes
};

// One snapshot of matching directory entries, handed out by FindFirstFileW.
class FindObject : public host::KernelObject {
 public:
  FindObject() : KernelObject(host::KernelObjectType::kOther) {}
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
  std::mutex lock;
};

// Whole-name match with * and ? without regard to case, with the old rules that "*.*"
// matches every name, "x.*" also matches "x" and "x." matches only names without a dot.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

// Copies a file to a new name as one step: the copy is built beside the target and
// renamed over it. The last-write time and the read-only attribute come along.
DWORD CopyWhole(const std::string& from, const std::string& to);

std::u16string CurrentUserName();

}  // namespace kv::files
