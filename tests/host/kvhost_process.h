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

#include "unique_temp.h"

namespace kvtest {

struct KvhostRun {
  // Stays -1 when popen gives no pipe, which no real exit status can equal.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Puts the text in single quotes, where the shell expands nothing; a quote inside closes the
// string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class KvhostProcess {
 public:
  KvhostProcess() {
    state_ = UniqueTempPath("kvhost");
    std::filesystem::remove_all(state_);
  }
  ~KvhostProcess() { std::filesystem::remove_all(state_); }

  const std::filesystem::path& state() const { return state_; }

  // Arguments are quoted one by one.
  KvhostRun Run(const std::vector<std::string>& args) const {
    std::string command = ShellQuote(KV_HOST_EXE) + " --state " + ShellQuote(state_.string());
    for (const std::string& a : args) command += " " + ShellQuote(a);
    // The errors go to a file beside the state folder, not in it, so the run finds the state as
    // earlier commands left it.
    const std::string errFile = state_.string() + ".err";
    command += " 2>" + ShellQuote(errFile);
    KvhostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.out.append(chunk.data(), n);
    int status = pclose(pipe);
    // A process ended by a signal counts as 128 plus its number, as in a shell: signal 11 gives
    // 139.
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
