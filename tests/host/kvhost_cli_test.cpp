// The built kvhost, run as a person runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/kvhost_process.h"

namespace {

// Runs the built kvhost through a shell, one process per command, and checks its exit codes and
// the text it prints. The fixture gives each test a state path of its own, and the commands of one
// test share it, which is how the registry test sees data pass from one process to the next. The
// tests expect 0 for success, 1 for an operation that failed and 2 for a command line that is
// wrong.
struct RunResult {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class KvhostTest : public testing::Test {
 protected:
  void SetUp() override {
    state_ = kvtest::UniqueTempPath("kvhost");
    // Clears leftovers and does not create the directory, so a test that puts its own files there
    // must create it first.
    std::filesystem::remove_all(state_);
  }
  void TearDown() override { std::filesystem::remove_all(state_); }

  // The arguments go to the shell as written, so callers must quote paths and registry keys
  // themselves. Errors are merged into the output, so one search covers both.
  RunResult Kvhost(const std::string& args) {
    std::string command = Quote(KV_HOST_EXE) + " --state " + Quote(state_.string()) + " " + args + " 2>&1";
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code stays -1 here, which matches none of the codes the tests expect.
    if (!pipe) return run;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), n);
    // Called only once the output has been read to its end; a process still writing could
    // otherwise block or lose its pipe.
    int status = pclose(pipe);
    // Death by a signal becomes 128 plus its number, for example 134 for signal 6, apart from
    // kvhost's own 0, 1 and 2.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
  }

  std::filesystem::path state_;
};

TEST_F(KvhostTest, LoadShowsThePluginsAnswers) {
  RunResult run = Kvhost("load");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("signature: IUVK\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("interface version: 0x00010000\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("plug-in version: 0x00110010\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("print-ticket provider: created\n"), std::string::npos) << run.output;
}

TEST_F(KvhostTest, LoadOfAMissingModuleFails) {
  RunResult run = Kvhost("load --module " + Quote((state_ / "NOSUCH.DLL").string()));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("cannot load"), std::string::npos) << run.output;
}

TEST_F(KvhostTest, BadCommandLinesAreUsageErrors) {
  // The empty string gives no command at all, and the last entry adds a second state option that
  // lacks its value.
  for (const char* args : {"", "frobnicate", "load extra", "load --module", "load --bogus", "reg", "reg export",
                           "--state"}) {
    RunResult run = Kvhost(args);
    EXPECT_EQ(run.exit_code, 2) << "kvhost " << args << "\n" << run.output;
    EXPECT_NE(run.output.find("kvhost"), std::string::npos) << "kvhost " << args << "\n" << run.output;
  }
}

TEST_F(KvhostTest, HelpListsTheCommands) {
  RunResult run = Kvhost("--help");
  EXPECT_EQ(run.exit_code, 0);
  for (const char* command : {"load", "reg export", "reg import"})
    EXPECT_NE(run.output.find(command), std::string::npos) << command;
  run = Kvhost("load --help");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("--module PATH"), std::string::npos) << run.output;
}

TEST_F(KvhostTest, RegistryImportAndExportGoThroughTheState) {
  std::filesystem::create_directories(state_);
  std::filesystem::path in = state_ / "in.reg";
  {
    std::FILE* f = std::fopen(in.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Kelvane\\Test]\n"
               "\"Name\"=\"Value\"\n"
               "\"Count\"=dword:0000002a\n",
               f);
    // Closing flushes the buffered text, so the next process finds the complete file.
    std::fclose(f);
  }
  RunResult run = Kvhost("reg import " + Quote(in.string()));
  ASSERT_EQ(run.exit_code, 0) << run.output;

  // A later run sees what the first one stored.
  run = Kvhost("reg export 'HKCU\\Software\\Kelvane\\Test'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("\"Name\"=\"Value\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"Count\"=dword:0000002a"), std::string::npos) << run.output;

  std::filesystem::path out = state_ / "out.reg";
  // With a path after the key the export goes to that file. Keeping it under the state path lets
  // TearDown remove it too.
  run = Kvhost("reg export 'HKCU\\Software\\Kelvane' " + Quote(out.string()));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_GT(std::filesystem::file_size(out), 0u);
  // The values are already stored, so this also covers an import over existing keys.
  run = Kvhost("reg import " + Quote(out.string()));
  EXPECT_EQ(run.exit_code, 0) << "its own export reads back\n" << run.output;
}

TEST_F(KvhostTest, RegistryErrorsAreReported) {
  RunResult run = Kvhost("reg export 'HKCU\\Software\\NoSuchKey'");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("cannot export"), std::string::npos) << run.output;

  // Needed before the file below can be opened, since SetUp leaves no directory behind.
  std::filesystem::create_directories(state_);
  std::filesystem::path bad = state_ / "bad.reg";
  std::FILE* f = std::fopen(bad.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a registry file\n", f);
  std::fclose(f);
  run = Kvhost("reg import " + Quote(bad.string()));
  EXPECT_EQ(run.exit_code, 1) << run.output;
  // A file that does not exist is expected to fail with 1, like one with the wrong contents, and
  // not as a usage error.
  run = Kvhost("reg import " + Quote((state_ / "missing.reg").string()));
  EXPECT_EQ(run.exit_code, 1) << run.output;
}

}  // namespace
