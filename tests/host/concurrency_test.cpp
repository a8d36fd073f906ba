// Many kvhost processes at once on one state, as several users and services would: sheets
// applied, printers added and removed, registry imports, listings. None may crash or fail,
// and nothing any of them wrote may be lost.
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/kvhost_process.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts a batch of kvhost processes per round, one thread each, all on the same state directory,
// and waits for the whole batch before the next round. The test keeps its own set of the printers
// that should exist, and gives each import a key of its own. After the last round it compares both
// with what kvhost lists and exports, so a write overwritten by a neighbour shows up as a missing
// name or key.
const std::string kSample = std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6";

struct Outcome {
  // The arguments joined by spaces, used only to name the command in a failure message.
  std::string what;
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs kvhost on the state with its own files for the output and the errors.
Outcome RunOne(const fs::path& state, const std::vector<std::string>& args, const std::string& tag) {
  Outcome o;
  for (const auto& a : args) o.what += a + " ";
  // The files sit beside the state directory, not in it. Jobs running together need different
  // tags, or they would overwrite each other's output; a later round can reuse a tag because the
  // files are removed below.
  const std::string out = state.string() + "." + tag + ".out", err = state.string() + "." + tag + ".err";
  std::string command = ShellQuote(KV_HOST_EXE) + " --state " + ShellQuote(state.string());
  for (const auto& a : args) command += " " + ShellQuote(a);
  command += " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(command.c_str());
  // A process ended by a signal gets 128 plus the signal number, so signal 11 reads as 139 and
  // cannot pass for success.
  o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::stringstream o1, o2;
  o1 << std::ifstream(out).rdbuf();
  o2 << std::ifstream(err).rdbuf();
  o.out = o1.str();
  o.err = o2.str();
  fs::remove(out);
  fs::remove(err);
  return o;
}

TEST(Concurrency, ManyProcessesOnOneStateLoseNothing) {
  KvhostProcess kvhost;
  const fs::path state = kvhost.state();
  ASSERT_EQ(0, kvhost.Run({"printer", "add", "KV4200", "--driver", kSample}).exit_code);
  constexpr int kRounds = 3;
  std::set<std::string> printers = {"KV4200"};
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::pair<std::vector<std::string>, std::string>> jobs;
    for (int i = 0; i < 3; ++i) jobs.push_back({{"prefs", "KV4200", "ok"}, "prefs" + std::to_string(i)});
    for (int i = 0; i < 3; ++i) {
      const std::string file = state.string() + ".r" + std::to_string(round) + "i" + std::to_string(i) + ".reg";
      // The digit completes an eight-digit dword, so i must stay below 10. Round 2, import 1
      // writes 00000001 under R2I1.
      std::ofstream(file) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Stress\\R"
                          << round << "I" << i << "]\n\"value\"=dword:0000000" << i << "\n";
      jobs.push_back({{"reg", "import", file}, "reg" + std::to_string(i)});
    }
    const std::string added = "P" + std::to_string(round);
    jobs.push_back({{"printer", "add", added, "--driver", kSample}, "add"});
    printers.insert(added);
    // Removes the printer of the round before, whose add has finished because that round was
    // joined. After three rounds KV4200 and P2 remain.
    if (round > 0) {
      jobs.push_back({{"printer", "remove", "P" + std::to_string(round - 1)}, "remove"});
      printers.erase("P" + std::to_string(round - 1));
    }
    jobs.push_back({{"printer", "list"}, "list"});
    jobs.push_back({{"devmode", "KV4200"}, "devmode"});
    jobs.push_back({{"caps", "KV4200", "DC_BINNAMES"}, "caps"});

    // Sized before the threads start, so each thread writes its own element without a lock and
    // nothing is reallocated under them.
    std::vector<Outcome> outcomes(jobs.size());
    std::vector<std::thread> threads;
    for (size_t j = 0; j < jobs.size(); ++j)
      threads.emplace_back([&, j] { outcomes[j] = RunOne(state, jobs[j].first, jobs[j].second); });
    // The outcomes may be read only after every join.
    for (auto& t : threads) t.join();
    for (const Outcome& o : outcomes) EXPECT_EQ(0, o.exit_code) << "round " << round << ": " << o.what << o.err;
  }
  std::set<std::string> listed;
  KvhostRun list = kvhost.Run({"printer", "list"});
  ASSERT_EQ(0, list.exit_code) << list.err;
  for (const json& p : json::parse(list.out)) listed.insert(p["name"].get<std::string>());
  EXPECT_EQ(printers, listed);
  for (const std::string& name : printers) {
    KvhostRun dm = kvhost.Run({"devmode", name});
    EXPECT_EQ(0, dm.exit_code) << name << ": " << dm.err;
  }
  KvhostRun reg = kvhost.Run({"reg", "export", "HKCU\\Software\\Stress"});
  ASSERT_EQ(0, reg.exit_code) << reg.err;
  // The closing bracket ties the match to the end of a key name; nine keys are looked for, R0I0 to
  // R2I2.
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < 3; ++i)
      EXPECT_NE(std::string::npos, reg.out.find("Stress\\R" + std::to_string(round) + "I" + std::to_string(i) + "]"))
          << "the import of round " << round << " lost";
}

}  // namespace
}  // namespace kvtest
