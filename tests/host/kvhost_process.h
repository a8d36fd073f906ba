// Runs the built kvhost against a scratch state, with its output and its errors apart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kvtest {

// A state folder of this test alone: suite, test and process, since test programs of
// several builds may run at once and test names repeat across suites.
inline std::string UniqueStateName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return std::string("kvhost-") + info->test_suite_name() + "." + info->name() + "-" + std::to_string(getpid());
}

struct KvhostRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class KvhostProcess {
 public:
  KvhostProcess() {
    state_ = std::filesystem::path(testing::TempDir()) /
             kvtest::UniqueStateName();
    std::filesystem::remove_all(state_);
  }
  ~KvhostProcess() { std::filesystem::remove_all(state_); }

  const std::filesystem::path& state() const { return state_; }

  // Arguments are quoted one by one.
  KvhostRun Run(const std::vector<std::string>& args) const {
    std::string command = ShellQuote(KV_HOST_EXE) + " --state " + ShellQuote(state_.string());
    for (const std::string& a : args) command += " " + ShellQuote(a);
    const std::string errFile = state_.string() + ".err";
    command += " 2>" + ShellQuote(errFile);
    KvhostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.out.append(chunk.data(), n);
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream err(errFile);
    std::stringstream ss;
    ss << err.rdbuf();
    run.err = ss.str();
    std::filesystem::remove(errFile);
    return run;
  }

 private:
  std::filesystem::path state_;
};

}  // namespace kvtest
