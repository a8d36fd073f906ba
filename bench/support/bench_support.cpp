/*
 * Runs kvhost as a child process to measure its CPU time, and hands out temporary state folders
 * that are deleted at exit. Spawn does the launching and timing for both RunKvhost, which turns a
 * failure into a benchmark error, and SampleState, which aborts because its callers need the
 * installed printer. The folders made here join one shared list that the exit handler walks.
 */
#include "support/bench_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

extern char** environ;

namespace kvbench {
namespace {

std::vector<std::string>& Folders() {
  // Never destroyed: the handler that removes them runs at exit.
  static auto* folders = new std::vector<std::string>();
  return *folders;
}

void RemoveFolders() {
  std::error_code ec;
  // With the error code overload, a folder that can't be removed doesn't throw during exit, and
  // the loop goes on to the next.
  for (const std::string& f : Folders()) std::filesystem::remove_all(f, ec);
}

// The CPU seconds of one kvhost run; negative when it did not start or did not succeed.
double Spawn(const std::string& stateFolder, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KV_HOST_EXE, "--state", stateFolder};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, so argv must not change before the spawn.
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  // wait4 is used because it also reports the resource usage of the child it reaps; a child ended
  // by a signal counts as failed too.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

std::string NewStateFolder(const char* tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("kvbench-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so tmpl holds the real path from here on.
  if (!mkdtemp(tmpl.data())) std::abort();
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(RemoveFolders); });
  Folders().push_back(tmpl);
  return tmpl;
}

std::string SampleDriverFolder() { return std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6"; }

double RunKvhost(benchmark::State& state, const std::string& stateFolder, const std::vector<std::string>& args) {
  const double seconds = Spawn(stateFolder, args);
  if (seconds < 0) state.SkipWithError(("kvhost " + args.front() + " failed").c_str());
  return seconds;
}

const std::string& SampleState() {
  static const std::string folder = [] {
    std::string f = NewStateFolder("sample");
    // The first sheet installs the sample printer; every measured run finds it there.
    if (Spawn(f, {"prefs", "cancel"}) < 0) std::abort();
    return f;
  }();
  return folder;
}

}  // namespace kvbench
