// The heaps behind HeapAlloc and the local and global memory calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "platform/base.h"

namespace kv::base {

class Heap;

// Every block starts with this header; the caller's pointer follows it.
struct BlockHeader {
  uint64_t magic;
  Heap* heap;
  size_t size;      // what the caller asked for
  size_t capacity;  // what the block can hold without moving
  void* owner;      // the movable-memory entry whose data this is, or null
  uint64_t reserved;
};
static_assert(sizeof(BlockHeader) % 16 == 0, "blocks stay 16-byte aligned");

class Heap {
 public:
  Heap(DWORD options, size_t maximum, bool process);
  ~Heap();  // frees every block

  void* Alloc(DWORD flags, size_t bytes, void* owner = nullptr);
  // may_move false: the block grows only within its capacity.
  void* ReAlloc(DWORD flags, void* block, size_t bytes, bool may_move);
  bool Free(void* block);
  // The header of a live block of this heap, else null.
  BlockHeader* Find(const void* block);
  bool Validate(const void* block);
  size_t Size(const void* block);
  void SetOwner(void* block, void* owner);
  bool is_process() const { return process_; }

  std::mutex& mutex() { return mutex_; }

 private:
  BlockHeader* FindLocked(const void* block);

  std::mutex mutex_;
  std::unordered_set<BlockHeader*> blocks_;
  DWORD options_;
  size_t maximum_;
  size_t used_ = 0;
  bool process_;
};

Heap* ProcessHeap();

}  // namespace kv::base
