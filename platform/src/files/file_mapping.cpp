// File mappings and their views, over mmap of the file's descriptor.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

#include "file_internal.h"
#include "platform/lasterror.h"
#include "platform/memoryapi.h"

namespace kv::files {
namespace {

// Owns one descriptor and closes it when the last reference goes. The handle table and every open
// view share the object, so closing the mapping handle leaves mapped views and their descriptor
// alive.
class MappingObject : public host::KernelObject {
 public:
  MappingObject() : KernelObject(host::KernelObjectType::kFileMapping) {}
  ~MappingObject() override {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;  // a descriptor of its own, so that the file may be closed while mapped
  uint64_t size = 0;
  // True only for PAGE_READWRITE. MapViewOfFile refuses FILE_MAP_WRITE without it, so a
  // PAGE_WRITECOPY mapping can be changed only through private copy views.
  bool writable = false;
};

struct View {
  std::shared_ptr<MappingObject> mapping;
  size_t length = 0;
  // Set for shared writable views, not for copies; it decides whether unmapping stamps the file as
  // written.
  bool writes_file = false;
};

std::mutex& ViewLock() {
  static std::mutex lock;
  return lock;
}
// Views by their base address; guarded by ViewLock().
std::map<const void*, View>& Views() {
  // Allocated once and never freed, so views can still be unmapped while static objects are being
  // destroyed.
  static auto* views = new std::map<const void*, View>;
  return *views;
}

HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace
}  // namespace kv::files

using namespace kv::files;

HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES /*lpFileMappingAttributes*/, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  if (lpName) return FailHandle(ERROR_INVALID_PARAMETER);
  // Only the low byte holds the page protection; flags above it, such as SEC_COMMIT, are dropped.
  const DWORD protect = flProtect & 0xFFu;
  if (protect != PAGE_READONLY && protect != PAGE_READWRITE && protect != PAGE_WRITECOPY)
    return FailHandle(ERROR_INVALID_PARAMETER);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 0x10 give 0x100000010.
  const uint64_t wanted = (uint64_t{dwMaximumSizeHigh} << 32) | dwMaximumSizeLow;
  auto m = std::make_shared<MappingObject>();
  m->writable = protect == PAGE_READWRITE;

  // Without a file, the mapping is backed by anonymous memory. It has no length to fall back on,
  // so a size of zero is refused.
  if (hFile == INVALID_HANDLE_VALUE) {
    if (wanted == 0) return FailHandle(ERROR_INVALID_PARAMETER);
    m->fd = ::memfd_create("kv-mapping", MFD_CLOEXEC);
    if (m->fd < 0 || ::ftruncate(m->fd, static_cast<off_t>(wanted)) != 0) return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
    m->size = wanted;
    return kv::host::InsertHandle(std::move(m));
  }

  auto f = kv::host::LookupHandleAs<FileObject>(hFile);
  if (!f) return FailHandle(ERROR_INVALID_HANDLE);
  if (f->directory || !f->can_read || (m->writable && !f->can_write)) return FailHandle(ERROR_ACCESS_DENIED);
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return FailHandle(ErrorFromErrno(errno));
  const uint64_t current = static_cast<uint64_t>(st.st_size);
  // Size zero means the whole file, and mmap cannot map zero bytes, so an empty file needs an
  // explicit size.
  if (wanted == 0 && current == 0) return FailHandle(ERROR_FILE_INVALID);
  // A mapping larger than the file extends it at once, as touching pages past the end would raise
  // SIGBUS. A 100-byte file mapped with size 4096 grows to 4096 bytes, but only under
  // PAGE_READWRITE.
  if (wanted > current) {
    if (!m->writable) return FailHandle(ERROR_ACCESS_DENIED);
    std::lock_guard lock(f->lock);
    if (::ftruncate(f->fd, static_cast<off_t>(wanted)) != 0) return FailHandle(ErrorFromErrno(errno));
    StampWritten(f->fd);
  }
  // The size is fixed here; if the file grows later, this mapping still ends at the old length.
  m->size = wanted != 0 ? wanted : current;
  m->fd = ::fcntl(f->fd, F_DUPFD_CLOEXEC, 0);
  if (m->fd < 0) return FailHandle(ErrorFromErrno(errno));
  return kv::host::InsertHandle(std::move(m));
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  auto m = std::dynamic_pointer_cast<MappingObject>(kv::host::LookupHandle(hFileMappingObject));
  if (!m) return FailHandle(ERROR_INVALID_HANDLE);
  // FILE_MAP_ALL_ACCESS carries the copy bit too; only without write access is a view a copy.
  const bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  const bool copy = !write && (dwDesiredAccess & FILE_MAP_COPY) != 0;
  if (!copy && !write && !(dwDesiredAccess & FILE_MAP_READ)) return FailHandle(ERROR_INVALID_PARAMETER);
  if (write && !m->writable) return FailHandle(ERROR_ACCESS_DENIED);
  const uint64_t offset = (uint64_t{dwFileOffsetHigh} << 32) | dwFileOffsetLow;
  if (offset % KV_ALLOCATION_GRANULARITY != 0) return FailHandle(ERROR_MAPPED_ALIGNMENT);
  // This check must come before the subtractions below, which would wrap around for an offset past
  // the end. With a size of 100000 and an offset of 65536, length 0 maps the remaining 34464 bytes
  // and a request for 40000 is refused.
  if (offset >= m->size) return FailHandle(ERROR_ACCESS_DENIED);
  const uint64_t length = dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap : m->size - offset;
  if (length > m->size - offset) return FailHandle(ERROR_ACCESS_DENIED);
  const int prot = PROT_READ | (write || copy ? PROT_WRITE : 0);
  // MAP_PRIVATE keeps the changes of a copy view in memory, which is why it may be writable over a
  // descriptor opened only for reading.
  void* base = ::mmap(nullptr, static_cast<size_t>(length), prot, copy ? MAP_PRIVATE : MAP_SHARED, m->fd,
                      static_cast<off_t>(offset));
  if (base == MAP_FAILED) return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
  std::lock_guard lock(ViewLock());
  Views()[base] = View{std::move(m), static_cast<size_t>(length), write};
  SetLastError(ERROR_SUCCESS);
  return base;
}

// Takes only the exact base address that MapViewOfFile returned; an address inside a view fails
// with ERROR_INVALID_ADDRESS.
BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
  View view;
  {
    std::lock_guard lock(ViewLock());
    auto it = Views().find(lpBaseAddress);
    if (it == Views().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    // The entry goes before munmap. Once the range is free, another thread may be given the same
    // base, and erasing afterwards could drop that thread's new view.
    Views().erase(it);
  }
  ::munmap(const_cast<void*>(lpBaseAddress), view.length);
  if (view.writes_file) StampWritten(view.mapping->fd);
  return TRUE;
}

BOOL WINAPI FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush) {
  size_t length = 0;
  {
    std::lock_guard lock(ViewLock());
    // Finds the last view that starts at or below the address, so addresses inside a view work
    // too. With views at 0x10000 and 0x30000, 0x10800 stops at the second and the step back gives
    // the first.
    auto it = Views().upper_bound(lpBaseAddress);
    if (it == Views().begin()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    --it;
    const auto* base = static_cast<const char*>(it->first);
    const auto* at = static_cast<const char*>(lpBaseAddress);
    if (at >= base + it->second.length) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    const size_t rest = it->second.length - static_cast<size_t>(at - base);
    // Zero or an overlong count means up to the end of the view.
    length = dwNumberOfBytesToFlush == 0 || dwNumberOfBytesToFlush > rest ? rest : dwNumberOfBytesToFlush;
    // msync wants a page-aligned start.
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(at) & ~(page - 1);
    // Moving the start down must not move the end. With 4096-byte pages, 0x10804 becomes 0x10000
    // and the length grows by 0x804.
    length += reinterpret_cast<uintptr_t>(at) - start;
    lpBaseAddress = reinterpret_cast<const void*>(start);
  }
  if (::msync(const_cast<void*>(lpBaseAddress), length, MS_SYNC) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
