// Local and global memory: fixed blocks are blocks of the process heap; movable blocks
// are entries of a handle table whose data lives in the process heap.
#include <mutex>
#include <unordered_set>

#include "heap_internal.h"
#include "platform/heap.h"
#include "platform/lasterror.h"

namespace {

using kv::base::Heap;

constexpr uint64_t kMovableMagic = 0x4B564D4F5645414Bull;
constexpr unsigned kMaxLocks = 0xFF;

struct Movable {
  uint64_t magic = kMovableMagic;
  void* data = nullptr;  // null while discarded
  unsigned locks = 0;
  bool discardable = false;
};

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<Movable*>& Table() {
  static auto* table = new std::unordered_set<Movable*>;
  return *table;
}

enum class Kind { kInvalid, kFixed, kMovable };

// What a handle is; the table lock must be held.
Kind Classify(HANDLE h, Movable** movable) {
  if (!h) return Kind::kInvalid;
  auto* m = static_cast<Movable*>(h);
  if (Table().count(m) && m->magic == kMovableMagic) {
    *movable = m;
    return Kind::kMovable;
  }
  kv::base::BlockHeader* header = kv::base::ProcessHeap()->Find(h);
  if (header && !header->owner) return Kind::kFixed;
  return Kind::kInvalid;
}

template <typename T>
T Fail(DWORD error, T value) {
  SetLastError(error);
  return value;
}

DWORD ZeroFlag(UINT flags) { return (flags & GMEM_ZEROINIT) ? HEAP_ZERO_MEMORY : 0; }

HANDLE Alloc(UINT flags, SIZE_T bytes) {
  Heap* heap = kv::base::ProcessHeap();
  if (!(flags & GMEM_MOVEABLE)) {
    void* p = heap->Alloc(ZeroFlag(flags), bytes);
    return p ? p : Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  auto* m = new Movable;
  m->discardable = (flags & GMEM_DISCARDABLE) != 0;
  if (bytes > 0) {
    m->data = heap->Alloc(ZeroFlag(flags), bytes, m);
    if (!m->data) {
      delete m;
      return Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
  }
  std::lock_guard<std::mutex> lock(TableMutex());
  Table().insert(m);
  return m;
}

HANDLE ReAlloc(HANDLE h, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  Heap* heap = kv::base::ProcessHeap();
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<HANDLE>(ERROR_INVALID_HANDLE, nullptr);
    case Kind::kFixed: {
      if (flags & GMEM_MODIFY) return h;
      void* p = heap->ReAlloc(ZeroFlag(flags), h, bytes, (flags & GMEM_MOVEABLE) != 0);
      return p ? p : Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
    }
    case Kind::kMovable:
      break;
  }
  if (flags & GMEM_MODIFY) {
    m->discardable = (flags & GMEM_DISCARDABLE) != 0;
    return h;
  }
  if (bytes == 0) {
    if (m->locks) return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
    if (m->data) heap->Free(m->data);
    m->data = nullptr;
    return h;
  }
  if (!m->data) {
    m->data = heap->Alloc(ZeroFlag(flags), bytes, m);
    return m->data ? h : Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  // A locked block keeps its address unless the caller allows it to move.
  bool may_move = m->locks == 0 || (flags & GMEM_MOVEABLE);
  void* p = heap->ReAlloc(ZeroFlag(flags), m->data, bytes, may_move);
  if (!p) return Fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  m->data = p;
  return h;
}

HANDLE Free(HANDLE h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<HANDLE>(ERROR_INVALID_HANDLE, h);
    case Kind::kFixed:
      kv::base::ProcessHeap()->Free(h);
      return nullptr;
    case Kind::kMovable:
      break;
  }
  if (m->data) kv::base::ProcessHeap()->Free(m->data);
  Table().erase(m);
  m->magic = 0;
  delete m;
  return nullptr;
}

void* Lock(HANDLE h) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<void*>(ERROR_INVALID_HANDLE, nullptr);
    case Kind::kFixed:
      return h;
    case Kind::kMovable:
      break;
  }
  if (!m->data) return Fail<void*>(ERROR_DISCARDED, nullptr);
  if (m->locks < kMaxLocks) ++m->locks;
  return m->data;
}

BOOL Unlock(HANDLE h, BOOL fixed_answer, DWORD fixed_error) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
    case Kind::kFixed:
      if (fixed_error) SetLastError(fixed_error);
      return fixed_answer;
    case Kind::kMovable:
      break;
  }
  if (m->locks == 0) return Fail<BOOL>(ERROR_NOT_LOCKED, FALSE);
  if (--m->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T Size(HANDLE h) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<SIZE_T>(ERROR_INVALID_HANDLE, 0);
    case Kind::kFixed:
      return kv::base::ProcessHeap()->Size(h);
    case Kind::kMovable:
      break;
  }
  return m->data ? kv::base::ProcessHeap()->Size(m->data) : 0;
}

UINT Flags(HANDLE h, UINT discardable_flag) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Movable* m = nullptr;
  switch (Classify(h, &m)) {
    case Kind::kInvalid:
      return Fail<UINT>(ERROR_INVALID_HANDLE, GMEM_INVALID_HANDLE);
    case Kind::kFixed:
      return 0;
    case Kind::kMovable:
      break;
  }
  UINT flags = m->locks & GMEM_LOCKCOUNT;
  if (m->discardable) flags |= discardable_flag;
  if (!m->data) flags |= GMEM_DISCARDED;
  return flags;
}

HANDLE HandleOf(LPCVOID p) {
  std::lock_guard<std::mutex> lock(TableMutex());
  kv::base::BlockHeader* header = kv::base::ProcessHeap()->Find(p);
  if (!header) return Fail<HANDLE>(ERROR_INVALID_HANDLE, nullptr);
  return header->owner ? header->owner : const_cast<void*>(p);
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) { return Alloc(flags, bytes); }
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) { return ReAlloc(mem, bytes, flags); }
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) { return Free(mem); }
LPVOID WINAPI GlobalLock(HGLOBAL mem) { return Lock(mem); }
BOOL WINAPI GlobalUnlock(HGLOBAL mem) { return Unlock(mem, TRUE, 0); }
SIZE_T WINAPI GlobalSize(HGLOBAL mem) { return Size(mem); }
UINT WINAPI GlobalFlags(HGLOBAL mem) { return Flags(mem, GMEM_DISCARDABLE); }
HGLOBAL WINAPI GlobalHandle(LPCVOID mem) { return HandleOf(mem); }

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return Alloc(flags, bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) { return ReAlloc(mem, bytes, flags); }
HLOCAL WINAPI LocalFree(HLOCAL mem) { return Free(mem); }
LPVOID WINAPI LocalLock(HLOCAL mem) { return Lock(mem); }
BOOL WINAPI LocalUnlock(HLOCAL mem) { return Unlock(mem, FALSE, ERROR_NOT_LOCKED); }
SIZE_T WINAPI LocalSize(HLOCAL mem) { return Size(mem); }
UINT WINAPI LocalFlags(HLOCAL mem) { return Flags(mem, LMEM_DISCARDABLE); }
HLOCAL WINAPI LocalHandle(LPCVOID mem) { return HandleOf(mem); }
