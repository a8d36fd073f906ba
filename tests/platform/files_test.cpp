#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/kobject.h"
#include "platform/host/paths.h"
#include "platform/host/process.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.MakeDir("drives/c/Work/Sub");
    state_.WriteFile("drives/c/Work/readme.txt", "hello");
  }
  void TearDown() override { EXPECT_EQ(handles_, kv::host::OpenHandleCount()) << "a handle was left open"; }

  static uint64_t Time(const FILETIME& ft) { return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }

  std::string Read(const char16_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out(4096, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, out.data(), 4096, &got, nullptr));
    CloseHandle(h);
    out.resize(got);
    return out;
  }

  static bool WriteText(HANDLE h, const std::string& s) {
    DWORD written = 0;
    return WriteFile(h, s.data(), static_cast<DWORD>(s.size()), &written, nullptr) && written == s.size();
  }

  kvtest::ScratchState state_;
  size_t handles_ = kv::host::OpenHandleCount();
};

TEST_F(FilesTest, CreationDispositions) {
  struct Case {
    const char16_t* path;
    DWORD disposition;
    bool opens;
    DWORD error;  // the last error either way
  } cases[] = {
      {u"C:\\Work\\readme.txt", CREATE_NEW, false, ERROR_FILE_EXISTS},
      {u"C:\\Work\\README.TXT", OPEN_EXISTING, true, ERROR_SUCCESS},
      {u"C:\\Work\\readme.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {u"C:\\Work\\readme.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {u"C:\\Work\\new1.txt", OPEN_ALWAYS, true, ERROR_SUCCESS},
      {u"C:\\Work\\new2.txt", CREATE_ALWAYS, true, ERROR_SUCCESS},
      {u"C:\\Work\\new3.txt", CREATE_NEW, true, ERROR_SUCCESS},
      {u"C:\\Work\\missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {u"C:\\Work\\missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\file.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
      {u"C:\\Nowhere\\file.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
      {u"C:\\Work\\Sub", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
      {u"", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND},
      {u"C:\\Work\\readme.txt", 0, false, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << kv::host::ToHostPath(c.path) << " disposition " << c.disposition);
    SetLastError(12345);
    HANDLE h = CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    EXPECT_EQ(c.opens, h != INVALID_HANDLE_VALUE);
    EXPECT_EQ(c.error, GetLastError());
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  EXPECT_EQ("", Read(u"C:\\Work\\readme.txt")) << "CREATE_ALWAYS emptied it";
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
  HANDLE h = CreateFileW(u"C:\\Work\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  ASSERT_TRUE(WriteText(h, "0123456789"));
  EXPECT_EQ(10u, GetFileSize(h, nullptr));
  EXPECT_EQ(4u, SetFilePointer(h, 4, nullptr, FILE_BEGIN));
  EXPECT_EQ(2u, SetFilePointer(h, -2, nullptr, FILE_CURRENT));
  char buf[4] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(h, buf, 3, &got, nullptr));
  EXPECT_EQ("234", std::string(buf, got));
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(h, -20, nullptr, FILE_END));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
  LARGE_INTEGER to, at;
  to.QuadPart = 0;
  ASSERT_TRUE(SetFilePointerEx(h, to, &at, FILE_END));
  EXPECT_EQ(10, at.QuadPart);
  ASSERT_TRUE(ReadFile(h, buf, 4, &got, nullptr)) << "the end reads as nothing";
  EXPECT_EQ(0u, got);
  EXPECT_EQ(6u, SetFilePointer(h, 6, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(6, size.QuadPart);
  EXPECT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ("012345", Read(u"c:\\work\\DATA.BIN"));

  HANDLE ro = CreateFileW(u"C:\\Work\\data.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(ro, "x", 1, &written, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  OVERLAPPED ov{};
  EXPECT_FALSE(ReadFile(ro, buf, 1, &got, &ov));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  CloseHandle(ro);
  EXPECT_FALSE(ReadFile(ro, buf, 1, &got, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(FilesTest, FileTimesFollowThePlatformClock) {
  kv::host::ScopedManualClock clock;
  const uint64_t start = kv::host::kManualClockDefaultStart;
  HANDLE h = CreateFileW(u"C:\\Work\\timed.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  kv::host::AdvanceClock(60000);
  ASSERT_TRUE(WriteText(h, "x"));
  FILETIME created, accessed, written;
  ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
  EXPECT_EQ(start, Time(created));
  EXPECT_EQ(start + 600000000ull, Time(written));

  const FILETIME old_write{0x11111100, 0x01D00000}, old_create{0x22222200, 0x01C00000};
  ASSERT_TRUE(SetFileTime(h, &old_create, nullptr, &old_write));
  ASSERT_TRUE(GetFileTime(h, &created, nullptr, &written));
  EXPECT_EQ(Time(old_write), Time(written));
  EXPECT_EQ(Time(old_create), Time(created));
  CloseHandle(h);

  // A copy keeps the last-write time; the attribute query sees the same times.
  ASSERT_TRUE(CopyFileW(u"C:\\Work\\timed.txt", u"C:\\Work\\copy.txt", TRUE));
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(u"C:\\Work\\copy.txt", GetFileExInfoStandard, &data));
  EXPECT_EQ(Time(old_write), Time(data.ftLastWriteTime));
  EXPECT_EQ(1u, data.nFileSizeLow);

  HANDLE ro = CreateFileW(u"C:\\Work\\copy.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(SetFileTime(ro, nullptr, nullptr, &old_create));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  CloseHandle(ro);
}

TEST_F(FilesTest, CopyMoveAndDelete) {
  struct Case {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"copy over, refused", [] { return CopyFileW(u"C:\\Work\\readme.txt", u"C:\\Work\\readme.txt", TRUE); },
       ERROR_FILE_EXISTS},
      {"copy a missing file", [] { return CopyFileW(u"C:\\Work\\none.txt", u"C:\\Work\\x.txt", FALSE); },
       ERROR_FILE_NOT_FOUND},
      {"copy into a missing folder", [] { return CopyFileW(u"C:\\Work\\readme.txt", u"C:\\No\\x.txt", FALSE); },
       ERROR_PATH_NOT_FOUND},
      {"copy a folder", [] { return CopyFileW(u"C:\\Work\\Sub", u"C:\\Work\\x", FALSE); }, ERROR_ACCESS_DENIED},
      {"delete a missing file", [] { return DeleteFileW(u"C:\\Work\\none.txt"); }, ERROR_FILE_NOT_FOUND},
      {"delete in a missing folder", [] { return DeleteFileW(u"C:\\No\\none.txt"); }, ERROR_PATH_NOT_FOUND},
      {"delete a folder", [] { return DeleteFileW(u"C:\\Work\\Sub"); }, ERROR_ACCESS_DENIED},
      {"move onto a file", [] { return MoveFileExW(u"C:\\Work\\Sub", u"C:\\Work\\readme.txt", 0); },
       ERROR_ALREADY_EXISTS},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
  }

  ASSERT_TRUE(CopyFileW(u"C:\\Work\\readme.txt", u"C:\\Work\\Sub\\copy.txt", FALSE));
  ASSERT_TRUE(CopyFileW(u"C:\\Work\\readme.txt", u"C:\\Work\\Sub\\COPY.TXT", FALSE)) << "over the same name";
  EXPECT_EQ("hello", Read(u"C:\\Work\\Sub\\copy.txt"));
  EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(state_.dir() + "/drives/c/Work/Sub"),
                              std::filesystem::directory_iterator()))
      << "no second file and no leftover of the copy";
  ASSERT_TRUE(MoveFileExW(u"C:\\Work\\Sub\\copy.txt", u"C:\\Work\\Sub\\Renamed.txt", 0));
  EXPECT_TRUE(std::filesystem::exists(state_.dir() + "/drives/c/Work/Sub/Renamed.txt"));
  ASSERT_TRUE(MoveFileExW(u"C:\\Work\\Sub\\renamed.txt", u"C:\\Work\\readme.txt", MOVEFILE_REPLACE_EXISTING));
  ASSERT_TRUE(DeleteFileW(u"C:\\Work\\README.txt"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\Work\\readme.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(FilesTest, DirectoriesAndAttributes) {
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), GetFileAttributesW(u"C:\\Work\\Sub"));
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesW(u"C:\\Work\\readme.txt"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\No\\readme.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

  ASSERT_TRUE(SetFileAttributesW(u"C:\\Work\\readme.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesW(u"C:\\Work\\readme.txt"));
  EXPECT_EQ(INVALID_HANDLE_VALUE,
            CreateFileW(u"C:\\Work\\readme.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(DeleteFileW(u"C:\\Work\\readme.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ("hello", Read(u"C:\\Work\\readme.txt"));
  ASSERT_TRUE(SetFileAttributesW(u"C:\\Work\\readme.txt", FILE_ATTRIBUTE_NORMAL));

  ASSERT_TRUE(CreateDirectoryW(u"C:\\Work\\Sub\\Deeper", nullptr));
  EXPECT_FALSE(CreateDirectoryW(u"C:\\Work\\sub\\deeper", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(CreateDirectoryW(u"C:\\No\\Deeper", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Work\\Sub"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Work\\readme.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
  ASSERT_TRUE(RemoveDirectoryW(u"C:\\Work\\Sub\\Deeper"));

  WCHAR path[MAX_PATH] = u"C:\\Work\\readme.txt";
  EXPECT_EQ(18u, GetLongPathNameW(path, path, MAX_PATH)) << "in place";
  EXPECT_EQ(std::u16string(u"C:\\Work\\readme.txt"), path);
  EXPECT_EQ(19u, GetLongPathNameW(path, nullptr, 0));
  EXPECT_EQ(0u, GetLongPathNameW(u"C:\\Work\\none.txt", path, MAX_PATH));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(FilesTest, WildcardsMatchWithoutRegardToCase) {
  for (const char* f : {"Alpha.cfg", "beta.CFG", "gamma.exp", "KVCFGLIB.DLL", "noext", "a1.txt", "a22.txt"})
    state_.WriteFile(std::string("drives/c/Find/") + f, "x");
  state_.MakeDir("drives/c/Find/Folder.cfg");
  auto find = [](const char16_t* pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.emplace_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    FindClose(h);
    return names;
  };
  using V = std::vector<std::u16string>;
  EXPECT_EQ((V{u"Alpha.cfg", u"beta.CFG", u"Folder.cfg"}), find(u"C:\\Find\\*.cfg"));
  EXPECT_EQ((V{u"a1.txt"}), find(u"C:\\FIND\\a?.TXT"));
  EXPECT_EQ((V{u"a1.txt", u"a22.txt"}), find(u"C:\\Find\\A*.txt"));
  EXPECT_EQ((V{u"KVCFGLIB.DLL"}), find(u"c:\\find\\kvcfglib.dll"));
  EXPECT_EQ((V{u".", u"..", u"noext"}), find(u"C:\\Find\\*.")) << "names without an extension";
  EXPECT_EQ((V{u"noext"}), find(u"C:\\Find\\noext.*"));
  EXPECT_EQ((V{u".", u"..", u"a1.txt", u"a22.txt", u"Alpha.cfg", u"beta.CFG", u"Folder.cfg", u"gamma.exp",
               u"KVCFGLIB.DLL", u"noext"}),
            find(u"C:\\Find\\*"));
  EXPECT_TRUE(find(u"C:\\Find\\*.zip").empty());
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_TRUE(find(u"C:\\Missing\\*").empty());
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"C:\\Find\\Folder.cfg", &fd);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), fd.dwFileAttributes);
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  h = FindFirstFileW(u"C:\\Find\\a22.txt", &fd);
  EXPECT_EQ(1u, fd.nFileSizeLow);
  FindClose(h);
}

TEST_F(FilesTest, TemporaryPathAndNames) {
  const std::u16string expected = u"C:\\Users\\User\\AppData\\Local\\Temp\\";
  EXPECT_EQ(expected.size() + 1, GetTempPathW(0, nullptr));
  std::vector<WCHAR> buf(expected.size());
  EXPECT_EQ(expected.size() + 1, GetTempPathW(static_cast<DWORD>(buf.size()), buf.data())) << "one short";
  buf.resize(MAX_PATH);
  ASSERT_EQ(expected.size(), GetTempPathW(MAX_PATH, buf.data()));
  EXPECT_EQ(expected, std::u16string(buf.data()));
  EXPECT_TRUE(kv::host::DirectoryExists(expected));

  struct Case {
    const char16_t* user;
    const char16_t* tmp;
    const char16_t* temp;
    std::u16string path;
  } cases[] = {{u"Ann", u"", u"", u"C:\\Users\\Ann\\AppData\\Local\\Temp\\"},
               {u"Ann", u"", u"D:\\Temp", u"D:\\Temp\\"},
               {u"Ann", u"D:\\Scratch\\", u"D:\\Temp", u"D:\\Scratch\\"}};
  for (const auto& c : cases) {
    kv::host::SetUserName(c.user);
    kv::host::SetEnvironmentValue(u"TMP", c.tmp);
    kv::host::SetEnvironmentValue(u"TEMP", c.temp);
    WCHAR path[MAX_PATH];
    ASSERT_EQ(c.path.size(), GetTempPathW(MAX_PATH, path));
    EXPECT_EQ(c.path, std::u16string(path));
  }
  kv::host::ResetProcessFacts();

  WCHAR name[MAX_PATH];
  EXPECT_EQ(0x1ABCu, GetTempFileNameW(u"C:\\Work", u"KVTMP", 0x11ABC, name)) << "16 bits of it";
  EXPECT_EQ(u"C:\\Work\\KVT1ABC.TMP", std::u16string(name));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(name)) << "a given number makes no file";
  const UINT a = GetTempFileNameW(buf.data(), u"kv", 0, name);
  ASSERT_NE(0u, a);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(name));
  WCHAR second[MAX_PATH];
  ASSERT_NE(0u, GetTempFileNameW(buf.data(), u"kv", 0, second));
  EXPECT_NE(std::u16string(name), std::u16string(second));
  EXPECT_EQ(0u, GetTempFileNameW(u"C:\\Nowhere", u"kv", 0, name));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
}

}  // namespace
