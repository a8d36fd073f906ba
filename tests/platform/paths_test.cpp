#include <gtest/gtest.h>

#include <filesystem>

#include "platform/host/paths.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

using kv::host::ToHostPath;
using kv::host::ToWindowsPath;

class PathsTest : public ::testing::Test {
 protected:
  // SetCurrentDirectoryW refuses a directory that does not exist, so the C: drive must be made
  // first. Fixture members outlive TearDown, which means the state is still in place here.
  void TearDown() override {
    state_.MakeDir("drives/c");
    SetCurrentDirectoryW(u"C:\\");
  }
  // Builds the expected host path. The argument starts with its own slash, since none is added.
  std::string S(const std::string& rest) const { return state_.dir() + rest; }

  kvtest::ScratchState state_;
};

TEST_F(PathsTest, MapsWindowsPathsBelowTheState) {
  struct Case {
    std::u16string windows;
    std::string host;  // below the state
  } cases[] = {
      {u"C:\\Windows\\System32", "/drives/c/Windows/System32"},
      {u"c:/Program Files/x.txt", "/drives/c/Program Files/x.txt"},
      {u"D:\\", "/drives/d"},
      {u"E:", "/drives/e"},
      {u"C:\\a\\.\\b\\\\c\\", "/drives/c/a/b/c"},
      {u"\\\\Server\\Share\\dir\\f", "/unc/Server/Share/dir/f"},
      {u"\\\\?\\C:\\x", "/drives/c/x"},
      {u"\\\\?\\UNC\\s\\sh\\f", "/unc/s/sh/f"},
      {u"rel\\f.txt", "/drives/c/rel/f.txt"},  // from the current directory C:\ .
      {u"\\rooted", "/drives/c/rooted"},
  };
  // No directories are made for these rows: names that do not exist still map and keep the
  // spelling of the caller, apart from the drive letter, which becomes lower case.
  for (const auto& c : cases) EXPECT_EQ(ToHostPath(c.windows), S(c.host));
}

TEST_F(PathsTest, HostPathsPassThroughAndUnmappablePathsGiveNothing) {
  // A leading forward slash marks a host path, which comes back unchanged. That holds for a double
  // slash too; a share has to be written with backslashes.
  EXPECT_EQ(ToHostPath(u"/usr/lib/x.so"), "/usr/lib/x.so");
  EXPECT_EQ(ToHostPath(u"//srv/share/f"), "//srv/share/f");
  EXPECT_EQ(ToHostPath(u""), "");
  EXPECT_EQ(ToHostPath(u"\\\\.\\PIPE\\spool"), "");
  // A host call would end the name at the embedded zero and see C:\a instead, so such a path gives
  // nothing.
  EXPECT_EQ(ToHostPath(std::u16string(u"C:\\a\0b", 6)), "");
}

TEST_F(PathsTest, DotDotNeverClimbsAboveTheMappedRoot) {
  const std::u16string inputs[] = {
      u"C:\\..\\..\\etc\\passwd", u"C:\\a\\..\\..\\..\\b",  u"C:..\\..\\x",        u"..\\..\\..\\..\\x",
      u"\\..\\..\\x",             u"\\\\s\\sh\\..\\..\\x", u"\\\\s\\..\\..\\x",   u"\\\\..\\x",
      u"C:/a/b/../../../../..",   u"\\\\?\\C:\\..\\..\\x", u"C:\\a\\...\\..\\..", u"c:\\x\\..\\..\\..\\drives\\d",
  };
  for (const auto& in : inputs) {
    const std::string host = ToHostPath(in);
    if (host.empty()) continue;  // refused
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The added slash keeps a sibling directory whose name merely begins like the state directory
    // from passing.
    EXPECT_EQ(host.rfind(state_.dir() + "/", 0), 0u) << host;
    EXPECT_EQ(host.find("/../"), std::string::npos) << host;
  }
  // Both ".." steps have nothing left to remove at the drive's root and are dropped. On a network
  // path the root is the server with its share, so "s" and "sh" survive in the next check.
  EXPECT_EQ(ToHostPath(u"C:\\..\\..\\etc\\passwd"), S("/drives/c/etc/passwd"));
  EXPECT_EQ(ToHostPath(u"\\\\s\\sh\\..\\..\\x"), S("/unc/s/sh/x"));
}

TEST_F(PathsTest, ComponentsResolveWithoutRegardToCase) {
  state_.MakeDir("drives/c/Windows/System32/Spool");
  state_.MakeDir("unc/PrintSrv/Drivers");
  state_.MakeDir("drives/c/Ärger");
  state_.MakeDir("drives/c/ZÞΩЯЏ");  // the last letter of each range that folds
  // Components that exist take their spelling from the disk. From the first missing one on, here
  // "New", the caller's spelling is kept.
  EXPECT_EQ(ToHostPath(u"C:\\WINDOWS\\system32\\SPOOL\\New\\File.TXT"),
            S("/drives/c/Windows/System32/Spool/New/File.TXT"));
  EXPECT_EQ(ToHostPath(u"\\\\printsrv\\DRIVERS\\x"), S("/unc/PrintSrv/Drivers/x"));
  EXPECT_EQ(ToHostPath(u"C:\\ärger"), S("/drives/c/Ärger"));
  EXPECT_EQ(ToHostPath(u"C:\\zþωяџ"), S("/drives/c/ZÞΩЯЏ"));
  EXPECT_TRUE(kv::host::PathExists(u"c:\\windows\\SYSTEM32"));
  EXPECT_TRUE(kv::host::DirectoryExists(u"c:\\windows\\SYSTEM32"));
  EXPECT_FALSE(kv::host::PathExists(u"c:\\windows\\nothing"));
}

TEST_F(PathsTest, AnExactMatchWinsOverOtherCases) {
  // The two names differ only in case, so this needs a host file system that keeps them apart.
  state_.MakeDir("drives/c/Dir");
  state_.MakeDir("drives/c/DIR");
  EXPECT_EQ(ToHostPath(u"C:\\DIR"), S("/drives/c/DIR"));
  EXPECT_EQ(ToHostPath(u"C:\\Dir"), S("/drives/c/Dir"));
  // "DIR" sorts before "Dir" because capital letters have lower codes. A fixed order makes the
  // answer independent of how the host lists the directory.
  EXPECT_EQ(ToHostPath(u"C:\\dir"), S("/drives/c/DIR"));  // the smallest of the others
}

TEST_F(PathsTest, HostPathsBelowTheStateMapBack) {
  struct Case {
    std::string host;
    std::u16string windows;
  } cases[] = {
      {S("/drives/c/Windows/System32"), u"C:\\Windows\\System32"},
      {S("/drives/c"), u"C:\\"},
      {S("/drives/d/"), u"D:\\"},
      {S("/drives/c/a/../b"), u"C:\\b"},
      {S("/unc/srv/share/f"), u"\\\\srv\\share\\f"},
      {S("/drives/cc/x"), kvtest::Wide(S("/drives/cc/x"))},
      {"/elsewhere/x", u"/elsewhere/x"},
  };
  // Only a single letter below drives counts as a drive, so "cc" comes back as the host path it
  // was. A bare drive gains its trailing backslash.
  for (const auto& c : cases) EXPECT_EQ(ToWindowsPath(c.host), c.windows) << c.host;

  state_.MakeDir("drives/c/Program Files");
  // The round trip brings back the folder's spelling on disk and a capital drive letter, while the
  // missing file keeps the given name.
  EXPECT_EQ(ToWindowsPath(ToHostPath(u"c:\\PROGRAM FILES\\x.exe")), u"C:\\Program Files\\x.exe");
}

TEST_F(PathsTest, FullPathNamesFoldDotsAndSeparators) {
  struct Case {
    std::u16string in;
    std::u16string out;
    std::u16string file_part;  // empty: none
  } cases[] = {
      {u"C:\\a\\b\\..\\c", u"C:\\a\\c", u"c"},
      {u"c:/a//b/", u"c:\\a\\b\\", u""},
      {u"C:", u"C:\\", u""},
      {u"C:\\..", u"C:\\", u""},
      {u"C:\\a\\.", u"C:\\a", u"a"},
      {u"x.txt", u"C:\\x.txt", u"x.txt"},
      {u"\\top\\f", u"C:\\top\\f", u"f"},
      {u"\\\\srv\\share\\..\\f", u"\\\\srv\\share\\f", u"f"},
      {u"/host/a/../b", u"/host/b", u"b"},
  };
  // The folding works on text alone: a lower-case drive letter stays as it is, and none of these
  // names has to exist. The file part is null when the result ends in a separator, as for
  // "c:/a//b/".
  for (const auto& c : cases) {
    WCHAR buffer[MAX_PATH];
    LPWSTR file_part = nullptr;
    const DWORD n = GetFullPathNameW(c.in.c_str(), MAX_PATH, buffer, &file_part);
    EXPECT_EQ(std::u16string(buffer, n), c.out);
    EXPECT_EQ(file_part ? std::u16string(file_part) : std::u16string(), c.file_part);
  }
}

TEST_F(PathsTest, FullPathNameAnswersTheSizeNeededWhenTheBufferIsShort) {
  WCHAR buffer[8] = u"unused";
  // "C:\abcdefgh" has 11 characters, so 12 are needed with the terminator. A short buffer is left
  // untouched.
  EXPECT_EQ(GetFullPathNameW(u"C:\\abcdefgh", 8, buffer, nullptr), 12u);
  EXPECT_EQ(std::u16string(buffer), u"unused");
  EXPECT_EQ(GetFullPathNameW(u"C:\\abcdefgh", 0, nullptr, nullptr), 12u);
  EXPECT_EQ(GetFullPathNameW(u"", MAX_PATH, buffer, nullptr), 0u);
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentDirectory) {
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\Work"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  state_.MakeDir("drives/c/Work/Sub");
  // The name is folded before it is stored: "sub\.." cancels out and the final backslash goes,
  // leaving "c:\work" with 7 characters. The caller's lower case stays; the spelling on disk shows
  // up only in the host path.
  ASSERT_TRUE(SetCurrentDirectoryW(u"c:\\work\\sub\\..\\"));
  WCHAR buffer[MAX_PATH];
  ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 7u);
  EXPECT_EQ(std::u16string(buffer), u"c:\\work");
  EXPECT_EQ(ToHostPath(u"sub\\f.txt"), S("/drives/c/Work/Sub/f.txt"));
  EXPECT_EQ(ToHostPath(u"C:f.txt"), S("/drives/c/Work/f.txt"));  // drive-relative
  // The current directory is on C:, so a drive-relative name on D: starts at the root of D:.
  EXPECT_EQ(ToHostPath(u"D:f.txt"), S("/drives/d/f.txt"));
}

TEST_F(PathsTest, SystemDirectoriesAnswerLikeOtherSizedStrings) {
  struct Case {
    UINT (*fn)(LPWSTR, UINT);
    std::u16string text;
  } cases[] = {{GetWindowsDirectoryW, u"C:\\Windows"}, {GetSystemDirectoryW, u"C:\\Windows\\System32"}};
  for (const auto& c : cases) {
    WCHAR buffer[MAX_PATH];
    const UINT len = static_cast<UINT>(c.text.size());
    // Success answers the length without the terminator, a short buffer the size with it. For
    // "C:\Windows", a size of 11 gives 10 and a size of 10 gives 11.
    EXPECT_EQ(c.fn(buffer, len + 1), len);
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(c.fn(buffer, len), len + 1);
    EXPECT_EQ(c.fn(nullptr, 0), len + 1);
  }
}

}  // namespace
