#include "platform/heap.h"

#include <cstdlib>
#include <cstring>
#include <shared_mutex>

#include "heap_internal.h"
#include "platform/lasterror.h"

namespace kv::base {
namespace {

constexpr uint64_t kBlockMagic = 0x4B56424C4F434B31ull;  // "KVBLOCK1"
constexpr size_t kLargest = static_cast<size_t>(PTRDIFF_MAX) / 2;

size_t CapacityFor(size_t bytes) { return bytes <= 16 ? 16 : (bytes + 15) & ~static_cast<size_t>(15); }

void* UserPointer(BlockHeader* h) { return reinterpret_cast<char*>(h) + sizeof(BlockHeader); }

BlockHeader* HeaderOf(const void* block) {
  // Only an address computation: the header is read after the block is found in the set.
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(block) - sizeof(BlockHeader));
}

// The live heaps; an operation holds the registry shared so that no heap is destroyed
// under it.
std::shared_mutex& RegistryMutex() {
  static auto* m = new std::shared_mutex;  // never destroyed, as the heaps it guards
  return *m;
}
std::unordered_set<Heap*>& Registry() {
  static auto* heaps = new std::unordered_set<Heap*>;
  return *heaps;
}

}  // namespace

Heap::Heap(DWORD options, size_t maximum, bool process) : options_(options), maximum_(maximum), process_(process) {}

Heap::~Heap() {
  for (BlockHeader* h : blocks_) {
    h->magic = 0;
    std::free(h);
  }
}

BlockHeader* Heap::FindLocked(const void* block) {
  if (!block || reinterpret_cast<uintptr_t>(block) < sizeof(BlockHeader)) return nullptr;
  BlockHeader* h = HeaderOf(block);
  auto it = blocks_.find(h);
  if (it == blocks_.end() || h->magic != kBlockMagic || h->heap != this) return nullptr;
  return h;
}

void* Heap::Alloc(DWORD flags, size_t bytes, void* owner) {
  if (bytes > kLargest) return nullptr;
  size_t capacity = CapacityFor(bytes);
  std::lock_guard<std::mutex> lock(mutex_);
  if (maximum_ && used_ + capacity > maximum_) return nullptr;
  auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + capacity));
  if (!h) return nullptr;
  *h = BlockHeader{kBlockMagic, this, bytes, capacity, owner, 0};
  void* p = UserPointer(h);
  if (flags & HEAP_ZERO_MEMORY) std::memset(p, 0, capacity);
  blocks_.insert(h);
  used_ += capacity;
  return p;
}

void* Heap::ReAlloc(DWORD flags, void* block, size_t bytes, bool may_move) {
  if (bytes > kLargest) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  BlockHeader* h = FindLocked(block);
  if (!h) return nullptr;
  size_t old_size = h->size;
  if (bytes <= h->capacity) {
    if ((flags & HEAP_ZERO_MEMORY) && bytes > old_size) std::memset(static_cast<char*>(block) + old_size, 0, bytes - old_size);
    h->size = bytes;
    return block;
  }
  if (!may_move || (flags & HEAP_REALLOC_IN_PLACE_ONLY)) return nullptr;
  size_t capacity = CapacityFor(bytes);
  if (maximum_ && used_ - h->capacity + capacity > maximum_) return nullptr;
  auto* n = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + capacity));
  if (!n) return nullptr;
  *n = BlockHeader{kBlockMagic, this, bytes, capacity, h->owner, 0};
  void* p = UserPointer(n);
  std::memcpy(p, block, old_size);
  if (flags & HEAP_ZERO_MEMORY) std::memset(static_cast<char*>(p) + old_size, 0, capacity - old_size);
  used_ = used_ - h->capacity + capacity;
  blocks_.erase(h);
  blocks_.insert(n);
  h->magic = 0;
  std::free(h);
  return p;
}

bool Heap::Free(void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  BlockHeader* h = FindLocked(block);
  if (!h) return false;
  blocks_.erase(h);
  used_ -= h->capacity;
  h->magic = 0;
  std::free(h);
  return true;
}

BlockHeader* Heap::Find(const void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindLocked(block);
}

bool Heap::Validate(const void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (block) return FindLocked(block) != nullptr;
  for (BlockHeader* h : blocks_) {
    if (h->magic != kBlockMagic || h->heap != this || h->size > h->capacity) return false;
  }
  return true;
}

size_t Heap::Size(const void* block) {
  std::lock_guard<std::mutex> lock(mutex_);
  BlockHeader* h = FindLocked(block);
  return h ? h->size : static_cast<size_t>(-1);
}

void Heap::SetOwner(void* block, void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (BlockHeader* h = FindLocked(block)) h->owner = owner;
}

Heap* ProcessHeap() {
  // Never destroyed: blocks may be freed by static destructors of other modules.
  static Heap* heap = [] {
    auto* h = new Heap(HEAP_GROWABLE, 0, true);
    std::unique_lock<std::shared_mutex> lock(RegistryMutex());
    Registry().insert(h);
    return h;
  }();
  return heap;
}

namespace {

// Runs fn on the live heap behind the handle, or answers on_invalid with
// ERROR_INVALID_HANDLE.
template <typename Fn, typename R>
R WithHeap(HANDLE handle, R on_invalid, Fn fn) {
  ProcessHeap();
  std::shared_lock<std::shared_mutex> lock(RegistryMutex());
  auto* heap = static_cast<Heap*>(handle);
  if (!heap || Registry().find(heap) == Registry().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return on_invalid;
  }
  return fn(*heap);
}

}  // namespace
}  // namespace kv::base

using kv::base::Heap;
using kv::base::WithHeap;

HANDLE WINAPI HeapCreate(DWORD options, SIZE_T /*initial_size*/, SIZE_T maximum_size) {
  kv::base::ProcessHeap();
  auto* heap = new Heap(options, maximum_size, false);
  std::unique_lock<std::shared_mutex> lock(kv::base::RegistryMutex());
  kv::base::Registry().insert(heap);
  return heap;
}

BOOL WINAPI HeapDestroy(HANDLE handle) {
  kv::base::ProcessHeap();
  auto* heap = static_cast<Heap*>(handle);
  {
    std::unique_lock<std::shared_mutex> lock(kv::base::RegistryMutex());
    auto& registry = kv::base::Registry();
    if (!heap || registry.find(heap) == registry.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (heap->is_process()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    registry.erase(heap);
  }
  delete heap;
  return TRUE;
}

HANDLE WINAPI GetProcessHeap(void) { return kv::base::ProcessHeap(); }

LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  return WithHeap(heap, static_cast<LPVOID>(nullptr), [&](Heap& h) { return h.Alloc(flags, bytes); });
}

LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  return WithHeap(heap, static_cast<LPVOID>(nullptr), [&](Heap& h) -> LPVOID {
    kv::base::BlockHeader* header = h.Find(block);
    if (!header || header->owner) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    return h.ReAlloc(flags, block, bytes, true);
  });
}

BOOL WINAPI HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID block) {
  return WithHeap(heap, FALSE, [&](Heap& h) -> BOOL {
    if (!block) return TRUE;
    // The data of movable memory belongs to its handle, not to the caller.
    kv::base::BlockHeader* header = h.Find(block);
    if (!header || header->owner || !h.Free(block)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    return TRUE;
  });
}

SIZE_T WINAPI HeapSize(HANDLE heap, DWORD /*flags*/, LPCVOID block) {
  return WithHeap(heap, static_cast<SIZE_T>(-1), [&](Heap& h) { return h.Size(block); });
}

BOOL WINAPI HeapValidate(HANDLE heap, DWORD /*flags*/, LPCVOID block) {
  return WithHeap(heap, FALSE, [&](Heap& h) -> BOOL { return h.Validate(block) ? TRUE : FALSE; });
}
