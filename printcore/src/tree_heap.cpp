#include "printcore/tree_heap.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

namespace kv::printcore {

TreeHeap::TreeHeap() : handle_(HeapCreate(0, 0, 0)) {
  if (handle_ == nullptr) throw std::bad_alloc();
}

// Everything of the tree and of the plug-in on it goes with the heap.
TreeHeap::~TreeHeap() { HeapDestroy(handle_); }

void* TreeHeap::Alloc(size_t size) {
  void* p = HeapAlloc(handle_, HEAP_ZERO_MEMORY, size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

WCHAR* TreeHeap::Copy(std::u16string_view text) {
  WCHAR* p = New<WCHAR>(text.size() + 1);
  std::memcpy(p, text.data(), text.size() * sizeof(WCHAR));
  return p;
}

char* TreeHeap::Copy(std::string_view text) {
  char* p = New<char>(text.size() + 1);
  std::memcpy(p, text.data(), text.size());
  return p;
}

}  // namespace kv::printcore
