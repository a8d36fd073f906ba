// The sibling module-pair loader and the movable memory blocks that hold its paths.
#include <gtest/gtest.h>

#include <cstring>

#include "core/module_pair.h"
#include "platform/host/modules.h"
#include "platform/lasterror.h"
#include "tests/core/printer_fixture.h"

namespace {

TEST(MemBlock, AllocatesOnceAndOnlyWithASize) {
  CMemBlock block;
  EXPECT_EQ(block.Lock(), nullptr);
  EXPECT_TRUE(block.Unlock());
  EXPECT_EQ(block.Free(), kMemBlockEmpty);
  EXPECT_EQ(block.Alloc(0, 0), kMemBlockFailed);
  EXPECT_EQ(block.Alloc(10, kMemZeroInit), kMemBlockOk);
  EXPECT_EQ(block.Alloc(10, 0), kMemBlockFailed);
  EXPECT_EQ(block.GetSize(), 10u);
  EXPECT_EQ(block.GetPool(), nullptr);
  EXPECT_TRUE(block.IsValid());
  auto* p = static_cast<BYTE*>(block.Lock());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 10), std::string(10, '\0'));
  EXPECT_TRUE(block.Unlock());
}

TEST(MemBlock, ALockedBlockCannotBeFreedUntilUnlocked) {
  CMemBlock block;
  ASSERT_EQ(block.Alloc(16, 0), kMemBlockOk);
  ASSERT_NE(block.Lock(), nullptr);
  ASSERT_NE(block.Lock(), nullptr);
  EXPECT_EQ(block.Free(), kMemBlockLocked);
  EXPECT_EQ(block.Realloc(32, 0), kMemBlockLocked);
  EXPECT_FALSE(block.Unlock());  // still locked once
  EXPECT_EQ(block.Free(), kMemBlockLocked);
  EXPECT_TRUE(block.Unlock());
  EXPECT_EQ(block.Free(), kMemBlockOk);
  EXPECT_EQ(block.GetSize(), 0u);
  EXPECT_FALSE(block.IsValid());
  EXPECT_EQ(block.Free(), kMemBlockEmpty);
  // An emptied block takes memory again.
  EXPECT_EQ(block.Alloc(8, 0), kMemBlockOk);
}

TEST(MemBlock, KeepsItsAlignmentAndDataThroughResizes) {
  for (DWORD flags : {0u, kMemAlign2, kMemAlign4, kMemAlign8, kMemAlign64}) {
    SCOPED_TRACE(flags);
    SIZE_T align = flags ? flags : 1;
    CMemBlock block;
    ASSERT_EQ(block.Alloc(5, flags | kMemZeroInit), kMemBlockOk);
    block.Fill(0x5A);
    for (SIZE_T size : {SIZE_T{700}, SIZE_T{3}, SIZE_T{100000}}) {
      ASSERT_EQ(block.Realloc(size, kMemZeroInit), kMemBlockOk);
      auto* p = static_cast<BYTE*>(block.Lock());
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<ULONG_PTR>(p) % align, 0u);
      EXPECT_EQ(p[0], 0x5A);
      EXPECT_EQ(p[2], 0x5A);
      if (size > 5) {
        EXPECT_EQ(p[size - 1], 0);  // the grown tail is cleared
      }
      EXPECT_EQ(StoreFromData(p)->pOwner, &block);
      block.Unlock();
    }
    EXPECT_EQ(block.Realloc(0, 0), kMemBlockFailed);
  }
}

TEST(MemBlock, SlotsAreInTheirOrder) {
  CMemBlock block;
  ASSERT_EQ(block.Alloc(24, 0), kMemBlockOk);
  void** vtable = *reinterpret_cast<void***>(&block);
  auto getSize = reinterpret_cast<SIZE_T (*)(const CMemBlock*)>(vtable[3]);
  auto lock = reinterpret_cast<LPVOID (*)(CMemBlock*)>(vtable[4]);
  auto unlock = reinterpret_cast<BOOL (*)(CMemBlock*)>(vtable[8]);
  auto free = reinterpret_cast<LONG (*)(CMemBlock*)>(vtable[1]);
  EXPECT_EQ(getSize(&block), 24u);
  EXPECT_NE(lock(&block), nullptr);
  EXPECT_EQ(free(&block), kMemBlockLocked);
  EXPECT_TRUE(unlock(&block));
  EXPECT_EQ(free(&block), kMemBlockOk);
}

TEST(MemStore, AnswersItsErrorCodes) {
  EXPECT_EQ(StoreValidate(nullptr), kStoreBad);
  MemStore* s = StoreCreate(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(StoreLock(s), nullptr);
  EXPECT_EQ(StoreAllocate(s, 8, 6), kStoreBadAlignOrEmpty);
  EXPECT_EQ(StoreResize(s, 8), kStoreBadAlignOrEmpty);
  ASSERT_EQ(StoreAllocate(s, 8, 4), kStoreOk);
  EXPECT_EQ(StoreAllocate(s, 8, 4), kStoreAlreadyAllocated);
  EXPECT_EQ(StoreUnlock(s), kStoreResizeLocked);
  ASSERT_NE(StoreLock(s), nullptr);
  EXPECT_EQ(StoreResize(s, 16), kStoreResizeLocked);
  EXPECT_EQ(StoreRelease(s), kStoreReleaseLocked);
  EXPECT_EQ(StoreDestroy(s), kStoreReleaseLocked);
  EXPECT_EQ(StoreUnlock(s), kStoreOk);
  WORD signature = s->wSignature;
  s->wSignature = 0x1234;
  EXPECT_EQ(StoreValidate(s), kStoreBad);
  s->wSignature = signature;
  EXPECT_EQ(StoreDestroy(s), kStoreOk);
}

class ModulePair : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    dir_w_ = kv::host::DriverDirectory();
  }
  void TearDown() override {
    for (HMODULE m : registered_) kv::host::UnregisterInProcessModule(m);
    PrinterTest::TearDown();
  }
  HMODULE Register(const std::u16string& file, std::map<std::string, void*> exports = {}) {
    HMODULE m = kv::host::RegisterInProcessModule(dir_w_ + u"\\" + file, std::move(exports), {});
    EXPECT_NE(m, nullptr);
    registered_.push_back(m);
    return m;
  }
  static int ServicesInit() { return 42; }

  std::u16string dir_w_;
  std::vector<HMODULE> registered_;
};

TEST_F(ModulePair, PathsLieInTheDriverDirectory) {
  CModulePair pair;
  InitModulePair(&pair, kPrinter, "KVSVC");
  ASSERT_TRUE(IsModulePairValid(&pair));
  EXPECT_EQ(pair.cbSize, 72u);
  EXPECT_EQ(std::u16string(pair.pszCodePath), dir_w_ + u"\\KVSVC.dll");
  EXPECT_EQ(std::u16string(pair.pszResourcePath), dir_w_ + u"\\KVSSMLIB.DLL");
  EXPECT_EQ(pair.cchCodePath, dir_w_.size() + 10);
  EXPECT_EQ(pair.hCode, nullptr);
  // Never loaded: freeing clears the record all the same.
  FreeModulePair(&pair);
  CModulePair zero{};
  EXPECT_EQ(std::memcmp(&pair, &zero, sizeof(pair)), 0);
  EXPECT_FALSE(IsModulePairValid(&pair));
}

TEST_F(ModulePair, AskingTwiceForAnEntryPointLoadsTheModulesOnce) {
  HMODULE code = Register(u"KVSVC.DLL", {{"ServicesInit", reinterpret_cast<void*>(&ServicesInit)}});
  HMODULE resources = Register(u"KVSSMLIB.DLL");
  CModulePair pair;
  InitModulePair(&pair, kPrinter, "kvsvc");
  FARPROC first = GetModulePairProc(&pair, "ServicesInit");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(first)(), 42);
  EXPECT_EQ(GetModulePairProc(&pair, "ServicesInit"), first);
  EXPECT_EQ(GetModulePairProc(&pair, "ServicesDeInit"), nullptr);
  EXPECT_EQ(kv::host::ModuleRefCount(code), 2);
  EXPECT_EQ(kv::host::ModuleRefCount(resources), 2);
  FreeModulePair(&pair);
  EXPECT_EQ(kv::host::ModuleRefCount(code), 1);
  EXPECT_EQ(kv::host::ModuleRefCount(resources), 1);
}

TEST_F(ModulePair, APairWithoutPathsOffersNothing) {
  CModulePair pair;
  InitModulePair(&pair, u"No Such Printer", "KVSVC");
  EXPECT_FALSE(IsModulePairValid(&pair));
  EXPECT_EQ(GetModulePairProc(&pair, "ServicesInit"), nullptr);
  EXPECT_FALSE(LoadModulePair(&pair));
  FreeModulePair(&pair);

  // Without the code module the pair stays valid but yields no entry point.
  InitModulePair(&pair, kPrinter, "Missing");
  EXPECT_TRUE(IsModulePairValid(&pair));
  EXPECT_EQ(GetModulePairProc(&pair, "ServicesInit"), nullptr);
  FreeModulePair(&pair);
}

TEST_F(ModulePair, DriverDirectoryQueryRaisesItsErrors) {
  EXPECT_EQ(GetPrinterDriverDirectory(Open(), nullptr), dir_w_.size());
  try {
    GetPrinterDriverDirectory(nullptr, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const CExceptSetLastErr& e) {
    EXPECT_EQ(e.Error(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

}  // namespace
