#include "printcore/tree_heap.h"

#include <cstring>

namespace kv::printcore {

TreeHeap::TreeHeap() = default;
TreeHeap::~TreeHeap() = default;

void* TreeHeap::Alloc(size_t size) {
  auto block = std::make_unique<std::byte[]>(size == 0 ? 1 : size);
  std::memset(block.get(), 0, size == 0 ? 1 : size);
  void* p = block.get();
  blocks_.push_back(std::move(block));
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
