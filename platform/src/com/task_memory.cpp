// The COM task allocator: memory that crosses interfaces and is freed by the receiver.
#include <cstdlib>

#include "platform/com.h"

LPVOID CoTaskMemAlloc(SIZE_T cb) {
  // A zero-byte request still answers a distinct block, as callers test for NULL.
  return std::malloc(cb != 0 ? cb : 1);
}

LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
  if (pv == nullptr) return CoTaskMemAlloc(cb);
  if (cb == 0) {
    std::free(pv);
    return nullptr;
  }
  return std::realloc(pv, cb);
}

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
