// Heaps and local/global memory: ownership checks, sizes, reallocation rules, movable
// handles and their lock counts.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/windows.h"

namespace {

bool AllZero(const void* p, size_t n) {
  auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i]) return false;
  }
  return true;
}

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_ = HeapCreate(0, 0, 0);
    ASSERT_NE(heap_, nullptr);
  }
  void TearDown() override {
    if (heap_) {
      EXPECT_TRUE(HeapDestroy(heap_));
    }
  }
  HANDLE heap_ = nullptr;
};

TEST_F(HeapTest, AllocationsKnowTheirSizeAndZeroWhenAsked) {
  for (SIZE_T size : {SIZE_T{0}, SIZE_T{1}, SIZE_T{15}, SIZE_T{16}, SIZE_T{1000}}) {
    void* p = HeapAlloc(heap_, HEAP_ZERO_MEMORY, size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(HeapSize(heap_, 0, p), size);
    EXPECT_TRUE(AllZero(p, size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_TRUE(HeapFree(heap_, 0, p));
  }
  void* a = HeapAlloc(heap_, 0, 0);
  void* b = HeapAlloc(heap_, 0, 0);
  EXPECT_NE(a, b);  // empty blocks are distinct blocks
  EXPECT_TRUE(HeapFree(heap_, 0, a));
  EXPECT_TRUE(HeapFree(heap_, 0, b));
}

TEST_F(HeapTest, ReAllocKeepsContentsAndZeroesTheNewTail) {
  auto* p = static_cast<char*>(HeapAlloc(heap_, 0, 8));
  std::memcpy(p, "abcdefgh", 8);
  // Shrink in place, then grow again: the bytes beyond the shrunk size must be zero.
  auto* q = static_cast<char*>(HeapReAlloc(heap_, HEAP_ZERO_MEMORY, p, 3));
  ASSERT_EQ(q, p);
  q = static_cast<char*>(HeapReAlloc(heap_, HEAP_ZERO_MEMORY, q, 4000));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "abc", 3), 0);
  EXPECT_TRUE(AllZero(q + 3, 4000 - 3));
  EXPECT_EQ(HeapSize(heap_, 0, q), 4000u);
  EXPECT_NE(q, p);
  EXPECT_FALSE(HeapValidate(heap_, 0, p));  // the old place is no block any more
  EXPECT_TRUE(HeapFree(heap_, 0, q));
}

TEST_F(HeapTest, ReAllocInPlaceOnlyNeverMoves) {
  auto* p = static_cast<char*>(HeapAlloc(heap_, 0, 64));
  std::memset(p, 'x', 64);
  EXPECT_EQ(HeapReAlloc(heap_, HEAP_REALLOC_IN_PLACE_ONLY, p, 16), p);
  EXPECT_EQ(HeapReAlloc(heap_, HEAP_REALLOC_IN_PLACE_ONLY, p, 64), p);
  EXPECT_EQ(HeapReAlloc(heap_, HEAP_REALLOC_IN_PLACE_ONLY, p, 1 << 20), nullptr);
  // The failed call left the block alone.
  EXPECT_TRUE(HeapValidate(heap_, 0, p));
  EXPECT_EQ(HeapSize(heap_, 0, p), 64u);
  EXPECT_EQ(p[63], 'x');
  EXPECT_TRUE(HeapFree(heap_, 0, p));
}

TEST_F(HeapTest, ValidateChecksThatTheBlockBelongsToTheHeap) {
  HANDLE other = HeapCreate(0, 0, 0);
  void* mine = HeapAlloc(heap_, 0, 32);
  void* theirs = HeapAlloc(other, 0, 32);
  int on_stack = 0;
  EXPECT_TRUE(HeapValidate(heap_, 0, mine));
  EXPECT_FALSE(HeapValidate(heap_, 0, theirs));
  EXPECT_FALSE(HeapValidate(heap_, 0, &on_stack));
  EXPECT_FALSE(HeapValidate(heap_, 0, static_cast<char*>(mine) + 8));
  EXPECT_TRUE(HeapValidate(heap_, 0, nullptr));  // the whole heap
  EXPECT_EQ(HeapSize(heap_, 0, theirs), static_cast<SIZE_T>(-1));
  EXPECT_TRUE(HeapFree(heap_, 0, mine));
  EXPECT_FALSE(HeapValidate(heap_, 0, mine));
  EXPECT_TRUE(HeapDestroy(other));
}

TEST_F(HeapTest, FreeRefusesWhatIsNotABlockOfTheHeap) {
  HANDLE other = HeapCreate(0, 0, 0);
  void* theirs = HeapAlloc(other, 0, 32);
  void* mine = HeapAlloc(heap_, 0, 32);
  int on_stack = 0;
  struct Case {
    void* block;
    const char* what;
  } cases[] = {
      {theirs, "block of another heap"},
      {&on_stack, "pointer that is no block"},
      {static_cast<char*>(mine) + 16, "pointer inside a block"},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(HeapFree(heap_, 0, c.block)) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
    EXPECT_EQ(HeapReAlloc(heap_, 0, c.block, 64), nullptr) << c.what;
  }
  EXPECT_TRUE(HeapValidate(other, 0, theirs));
  EXPECT_TRUE(HeapFree(heap_, 0, mine));
  EXPECT_FALSE(HeapFree(heap_, 0, mine));  // twice
  EXPECT_TRUE(HeapFree(heap_, 0, nullptr));
  EXPECT_TRUE(HeapDestroy(other));
}

TEST_F(HeapTest, DestroyedOrForeignHeapHandlesAreRefused) {
  HANDLE doomed = HeapCreate(0, 0, 0);
  for (int i = 0; i < 10; ++i) HeapAlloc(doomed, 0, 100);  // freed by HeapDestroy
  EXPECT_TRUE(HeapDestroy(doomed));
  SetLastError(0);
  EXPECT_EQ(HeapAlloc(doomed, 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HeapDestroy(doomed));
  int not_a_heap = 0;
  EXPECT_FALSE(HeapFree(&not_a_heap, 0, nullptr));
  EXPECT_FALSE(HeapValidate(nullptr, 0, nullptr));
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
  EXPECT_EQ(GetProcessHeap(), GetProcessHeap());
}

TEST_F(HeapTest, MaximumSizeLimitsTheHeap) {
  HANDLE fixed = HeapCreate(0, 0, 4096);
  void* a = HeapAlloc(fixed, 0, 3000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapAlloc(fixed, 0, 3000), nullptr);
  EXPECT_EQ(HeapReAlloc(fixed, 0, a, 5000), nullptr);
  EXPECT_TRUE(HeapFree(fixed, 0, a));
  EXPECT_NE(HeapAlloc(fixed, 0, 3000), nullptr);
  EXPECT_TRUE(HeapDestroy(fixed));
}

TEST_F(HeapTest, ConcurrentUseOfOneHeap) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      std::vector<void*> blocks;
      for (int i = 0; i < 500; ++i) {
        void* p = HeapAlloc(heap_, 0, static_cast<SIZE_T>(16 + i % 64));
        std::memset(p, t, 16);
        blocks.push_back(p);
        if (i % 3 == 0) {
          HeapFree(heap_, 0, blocks.front());
          blocks.erase(blocks.begin());
        }
      }
      for (void* p : blocks) HeapFree(heap_, 0, p);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_TRUE(HeapValidate(heap_, 0, nullptr));
}

// ---- Local and global memory -------------------------------------------------------------

TEST(LocalMemoryTest, FixedBlocksAreTheirOwnHandles) {
  HLOCAL h = LocalAlloc(LPTR, 100);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(AllZero(h, 100));
  EXPECT_EQ(LocalSize(h), 100u);
  EXPECT_EQ(LocalLock(h), h);
  EXPECT_EQ(LocalHandle(h), h);
  EXPECT_EQ(LocalFlags(h), 0u);
  SetLastError(0);
  EXPECT_FALSE(LocalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_EQ(LocalFree(h), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemoryTest, FreeingWhatIsNotAHandleFailsWithTheHandle) {
  HLOCAL h = LocalAlloc(LMEM_FIXED, 8);
  EXPECT_EQ(LocalFree(h), nullptr);
  int on_stack = 0;
  for (HLOCAL bad : {h, static_cast<HLOCAL>(&on_stack)}) {
    SetLastError(0);
    EXPECT_EQ(LocalFree(bad), bad);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalSize(bad), 0u);
    EXPECT_EQ(LocalLock(bad), nullptr);
    EXPECT_EQ(LocalFlags(bad), static_cast<UINT>(LMEM_INVALID_HANDLE));
  }
}

TEST(LocalMemoryTest, FixedBlocksMoveOnlyWhenAllowed) {
  auto* p = static_cast<char*>(LocalAlloc(LMEM_FIXED, 16));
  std::memcpy(p, "0123456789abcdef", 16);
  EXPECT_EQ(LocalReAlloc(p, 8, 0), p);  // shrinking stays in place
  SetLastError(0);
  EXPECT_EQ(LocalReAlloc(p, 100000, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(LocalSize(p), 8u);
  auto* q = static_cast<char*>(LocalReAlloc(p, 100000, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "01234567", 8), 0);
  EXPECT_TRUE(AllZero(q + 8, 100000 - 8));
  EXPECT_EQ(LocalFree(q), nullptr);
}

TEST(GlobalMemoryTest, MovableHandlesAreDistinctFromTheirData) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_EQ(GlobalFlags(h), 0u);
  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, h);
  EXPECT_TRUE(AllZero(p, 16));
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(h));
  SetLastError(ERROR_INVALID_DATA);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));  // unlocked now
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  // The data belongs to the handle: it cannot be freed behind its back.
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, p));
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(GlobalMemoryTest, MovableReallocationKeepsTheHandle) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  std::memcpy(GlobalLock(h), "abcdefgh", 8);
  // Locked: the block may not move unless the caller allows it.
  EXPECT_EQ(GlobalReAlloc(h, 100000, 0), nullptr);
  EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE), h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 200000, GMEM_ZEROINIT), h);
  auto* p = static_cast<char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
  EXPECT_TRUE(AllZero(p + 100000, 100000));
  EXPECT_EQ(GlobalSize(h), 200000u);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemoryTest, DiscardingAndModifying) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);  // starts discarded
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED));
  SetLastError(0);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalReAlloc(h, 32, GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 32u);
  EXPECT_TRUE(AllZero(GlobalLock(h), 32));
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), nullptr);  // locked blocks are not discarded
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED));
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
  EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_DISCARDED | GMEM_DISCARDABLE));
  EXPECT_EQ(LocalFlags(h), static_cast<UINT>(LMEM_DISCARDED | LMEM_DISCARDABLE));
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemoryTest, HandleOfUnknownPointerFails) {
  int on_stack = 0;
  SetLastError(0);
  EXPECT_EQ(GlobalHandle(&on_stack), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalReAlloc(&on_stack, 8, GMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GlobalUnlock(&on_stack), FALSE);
}

}  // namespace
