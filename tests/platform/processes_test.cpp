// Starting programs: only those the state maps run, each start is recorded, and the exit
// code comes back through the process handle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/host/paths.h"
#include "platform/host/programs.h"
#include "platform/lasterror.h"
#include "platform/processes.h"

namespace {

class Processes : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/kvproc-XXXXXX";
    dir_ = mkdtemp(tmpl);
    kv::host::SetStateDirectory(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The line is taken by value because CreateProcessW wants a writable command line. On success
  // the caller owns both handles in info and has to close them.
  BOOL Start(LPCWSTR application, std::u16string line, PROCESS_INFORMATION& info) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    return CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  }
  // Polls every 10 ms for at most 500 rounds, about five seconds. If the program is still running
  // by then, the result is STILL_ACTIVE, which fails the caller's comparison instead of hanging
  // the test.
  DWORD WaitForExit(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    for (int i = 0; i < 500 && code == STILL_ACTIVE; ++i) {
      EXPECT_TRUE(GetExitCodeProcess(process, &code));
      if (code == STILL_ACTIVE) usleep(10000);
    }
    return code;
  }
  std::string dir_;
};

TEST_F(Processes, OnlyMappedProgramsRunAndTheirExitCodeComesBack) {
  ASSERT_TRUE(kv::host::MapProgram(u"C:\\Tools\\exit3.exe", "/bin/sh"));
  PROCESS_INFORMATION info{};
  // The program is found although its case differs from the mapped name. The shell receives -c and
  // "exit 3", so its exit code is 3.
  ASSERT_TRUE(Start(u"C:\\tools\\EXIT3.EXE", u"\"C:\\Tools\\exit3.exe\" -c \"exit 3\"", info));
  EXPECT_EQ(WaitForExit(info.hProcess), 3u);
  EXPECT_TRUE(CloseHandle(info.hThread));
  EXPECT_TRUE(CloseHandle(info.hProcess));

  SetLastError(0);
  // Without an application name the program is taken from the line itself.
  EXPECT_FALSE(Start(nullptr, u"C:\\Windows\\System32\\cmd.exe /c echo", info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A refused start is recorded too, in order, with its command line unchanged.
  const auto starts = kv::host::ProgramStarts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(starts[0].started);
  EXPECT_EQ(starts[0].command_line, u"\"C:\\Tools\\exit3.exe\" -c \"exit 3\"");
  EXPECT_FALSE(starts[1].started);
  EXPECT_EQ(starts[1].command_line, u"C:\\Windows\\System32\\cmd.exe /c echo");
}

TEST_F(Processes, AnUnquotedLineStartsTheFirstProgramItsWordsName) {
  // As Windows reads it: the shortest run of words that names a program wins.
  ASSERT_TRUE(kv::host::MapProgram(u"C:\\Program.exe", "/bin/true"));
  ASSERT_TRUE(kv::host::MapProgram(u"C:\\Program Files\\Help\\help.exe", "/bin/true"));
  PROCESS_INFORMATION info{};
  // The first candidate is "C:\Program", which matches the mapping of C:\Program.exe and is
  // recorded as written in the line. Quotes, as in the next start, make the whole path a single
  // candidate.
  ASSERT_TRUE(Start(nullptr, u"C:\\Program Files\\Help\\help.exe /x", info));
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  ASSERT_TRUE(Start(nullptr, u"\"C:\\Program Files\\Help\\help.exe\" /x", info));
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  const auto starts = kv::host::ProgramStarts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].program, u"C:\\Program");
  EXPECT_EQ(starts[1].program, u"C:\\Program Files\\Help\\help.exe");
}

}  // namespace
