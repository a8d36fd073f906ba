#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/kobject.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

class FileMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.MakeDir("drives/c/Maps");
    state_.WriteFile("drives/c/Maps/ten.bin", "0123456789");
    state_.WriteFile("drives/c/Maps/empty.bin", "");
  }
  void TearDown() override { EXPECT_EQ(handles_, kv::host::OpenHandleCount()) << "a handle was left open"; }

  static HANDLE Open(const char16_t* path, DWORD access) {
    return CreateFileW(path, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  std::string HostContent(const std::string& relative) const {
    std::ifstream in(state_.dir() + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  kvtest::ScratchState state_;
  size_t handles_ = kv::host::OpenHandleCount();
};

TEST_F(FileMappingTest, AReadViewShowsTheFileAndOutlivesItsHandles) {
  HANDLE file = Open(u"C:\\Maps\\ten.bin", GENERIC_READ);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  CloseHandle(file);
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  CloseHandle(mapping);
  EXPECT_EQ(std::string(view, 10), "0123456789");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

TEST_F(FileMappingTest, AWritableMappingGrowsTheFileAndWritesReachIt) {
  HANDLE file = Open(u"C:\\Maps\\ten.bin", GENERIC_READ | GENERIC_WRITE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetFileSize(file, nullptr), 16u);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::memcmp(view + 10, "\0\0\0\0\0\0", 6), 0) << "the grown part is zero";
  std::memcpy(view + 12, "AB", 2);
  EXPECT_TRUE(FlushViewOfFile(view + 12, 2));
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(HostContent("drives/c/Maps/ten.bin"), std::string("0123456789\0\0AB\0\0", 16));
}

TEST_F(FileMappingTest, ACopyViewLeavesTheFileAlone) {
  HANDLE file = Open(u"C:\\Maps\\ten.bin", GENERIC_READ);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 4));
  ASSERT_NE(view, nullptr);
  view[0] = 'X';
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(HostContent("drives/c/Maps/ten.bin"), "0123456789");
}

TEST_F(FileMappingTest, RefusedMappingsAndViews) {
  HANDLE reader = Open(u"C:\\Maps\\ten.bin", GENERIC_READ);
  HANDLE empty = Open(u"C:\\Maps\\empty.bin", GENERIC_READ | GENERIC_WRITE);
  struct Case {
    const char* what;
    HANDLE file;
    DWORD protect;
    DWORD size;
    LPCWSTR name;
    DWORD error;
  } cases[] = {
      {"a file of no bytes", empty, PAGE_READONLY, 0, nullptr, ERROR_FILE_INVALID},
      {"a read-only mapping past the end", reader, PAGE_READONLY, 11, nullptr, ERROR_ACCESS_DENIED},
      {"writing through a read handle", reader, PAGE_READWRITE, 0, nullptr, ERROR_ACCESS_DENIED},
      {"an unknown protection", reader, 0x40, 0, nullptr, ERROR_INVALID_PARAMETER},
      {"a name", reader, PAGE_READONLY, 0, u"Local\\fonts", ERROR_INVALID_PARAMETER},
      {"no file", nullptr, PAGE_READONLY, 0, nullptr, ERROR_INVALID_HANDLE},
      {"own memory of no size", INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CreateFileMappingW(c.file, nullptr, c.protect, 0, c.size, c.name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
  }

  HANDLE mapping = CreateFileMappingW(reader, nullptr, PAGE_READONLY, 0, 0, nullptr);
  struct ViewCase {
    const char* what;
    DWORD access;
    DWORD offset;
    SIZE_T bytes;
    DWORD error;
  } views[] = {
      {"writing a read-only mapping", FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {"an offset between granules", FILE_MAP_READ, 4, 0, ERROR_MAPPED_ALIGNMENT},
      {"past the mapping", FILE_MAP_READ, 0, 11, ERROR_ACCESS_DENIED},
      {"behind the mapping", FILE_MAP_READ, KV_ALLOCATION_GRANULARITY, 0, ERROR_ACCESS_DENIED},
  };
  for (const ViewCase& v : views) {
    SCOPED_TRACE(v.what);
    EXPECT_EQ(MapViewOfFile(mapping, v.access, 0, v.offset, v.bytes), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(v.error));
  }
  CloseHandle(mapping);
  CloseHandle(reader);
  CloseHandle(empty);
}

TEST_F(FileMappingTest, OwnMemoryStartsZeroed) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[99], 0);
  view[99] = 1;
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

}  // namespace
