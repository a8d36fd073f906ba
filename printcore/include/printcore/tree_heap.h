// Memory of one option tree, a private heap of the platform: every record the tree hands out
// (items, option types, texts, keyword records) and what the plug-in allocates on it
// (OEMCUIPPARAM.hOEMHeap) lives until the tree is destroyed.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base.h"

namespace kv::printcore {

class TreeHeap {
 public:
  TreeHeap();
  ~TreeHeap();
  TreeHeap(const TreeHeap&) = delete;
  TreeHeap& operator=(const TreeHeap&) = delete;

  // Zero-filled memory; throws std::bad_alloc when exhausted.
  void* Alloc(size_t size);
  template <typename T>
  T* New(size_t count = 1) {
    return static_cast<T*>(Alloc(sizeof(T) * count));
  }
  // Terminated copies.
  WCHAR* Copy(std::u16string_view text);
  char* Copy(std::string_view text);

  // The handle the plug-in is given (OEMCUIPPARAM.hOEMHeap) to allocate its own records.
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace kv::printcore
