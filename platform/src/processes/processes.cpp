// CreateProcessW and GetExitCodeProcess over posix_spawn, for the programs the state maps.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/utf_convert.h"
#include "platform/host/paths.h"
#include "platform/host/programs.h"
#include "platform/lasterror.h"
#include "platform/processes.h"
#include "threads/kobject.h"

extern char** environ;

namespace kv::host {
namespace {

std::mutex g_lock;  // the state's two files

std::string StateFile(const char* name) {
  const std::string dir = StateDirectory();
  return dir.empty() ? std::string() : dir + "/" + name;
}

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c == u'/' ? u'\\' : c; }

bool SamePath(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The host executable of a Windows program path ("" when the state does not map it); a
// name without an extension also matches its ".exe".
std::string Lookup(std::u16string_view program) {
  std::ifstream in(StateFile("programs"));
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::u16string path = kv::utf::FromUtf8(line.substr(0, tab));
    if (SamePath(path, program) || SamePath(path, std::u16string(program) + u".exe")) return line.substr(tab + 1);
  }
  return {};
}

void Record(const std::u16string& program, const std::u16string& command_line, bool started) {
  const std::string file = StateFile("programs.log");
  if (file.empty()) return;
  std::ofstream out(file, std::ios::app);
  out << (started ? "started\t" : "refused\t") << kv::utf::ToUtf8(program) << "\t"
      << kv::utf::ToUtf8(command_line) << "\n";
}

// The words after the program, split at blanks outside double quotes.
std::vector<std::string> Arguments(std::u16string_view rest) {
  std::vector<std::string> out;
  std::u16string word;
  bool quoted = false, any = false;
  for (char16_t c : rest) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (any) out.push_back(kv::utf::ToUtf8(word));
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) out.push_back(kv::utf::ToUtf8(word));
  return out;
}

class ChildProcess final : public KernelObject {
 public:
  explicit ChildProcess(pid_t pid) : KernelObject(KernelObjectType::kOther), pid_(pid) {}
  DWORD ExitCode() {
    std::lock_guard lock(lock_);
    if (!ended_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        code_ = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1u;
      }
    }
    return ended_ ? code_ : STILL_ACTIVE;
  }

 private:
  std::mutex lock_;
  pid_t pid_;
  bool ended_ = false;
  DWORD code_ = STILL_ACTIVE;
};

std::atomic<DWORD> g_next_thread_id{0x7000};

}  // namespace

bool MapProgram(const std::u16string& windows_path, const std::string& host_executable) {
  std::lock_guard lock(g_lock);
  const std::string file = StateFile("programs");
  if (file.empty() || windows_path.empty() || host_executable.empty()) return false;
  std::ofstream out(file, std::ios::app);
  out << kv::utf::ToUtf8(windows_path) << "\t" << host_executable << "\n";
  return static_cast<bool>(out);
}

std::vector<ProgramStart> ProgramStarts() {
  std::lock_guard lock(g_lock);
  std::vector<ProgramStart> out;
  std::ifstream in(StateFile("programs.log"));
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    out.push_back({kv::utf::FromUtf8(line.substr(a + 1, b - a - 1)), kv::utf::FromUtf8(line.substr(b + 1)),
                   line.compare(0, a, "started") == 0});
  }
  return out;
}

void ClearProgramStarts() {
  std::lock_guard lock(g_lock);
  const std::string file = StateFile("programs.log");
  if (!file.empty()) std::remove(file.c_str());
}

}  // namespace kv::host

using namespace kv::host;

BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                           LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpProcessInformation || (!lpApplicationName && !lpCommandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(g_lock);
  const std::u16string line = lpCommandLine ? std::u16string(lpCommandLine) : std::u16string();
  std::u16string program;
  std::string host;
  size_t rest = 0;  // where the arguments begin in the command line
  auto skipProgramWord = [&] {
    if (!line.empty() && line[0] == u'"') {
      const size_t close = line.find(u'"', 1);
      return close == std::u16string::npos ? line.size() : close + 1;
    }
    const size_t blank = line.find_first_of(u" \t");
    return blank == std::u16string::npos ? line.size() : blank;
  };
  if (lpApplicationName) {
    program = lpApplicationName;
    host = Lookup(program);
    rest = lpCommandLine ? skipProgramWord() : 0;
  } else if (!line.empty() && line[0] == u'"') {
    rest = skipProgramWord();
    program = line.substr(1, line[rest - 1] == u'"' ? rest - 2 : rest - 1);
    host = Lookup(program);
  } else {
    // Unquoted: each run of words up to a blank is tried in turn, the shortest first.
    for (size_t at = 0;; ++at) {
      at = line.find_first_of(u" \t", at);
      const std::u16string candidate = line.substr(0, at);
      if (!(host = Lookup(candidate)).empty()) {
        program = candidate;
        rest = at == std::u16string::npos ? line.size() : at;
        break;
      }
      if (at == std::u16string::npos) break;
    }
  }
  if (host.empty()) {
    Record(program, line, false);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> args = Arguments(std::u16string_view(line).substr(std::min(rest, line.size())));
  args.insert(args.begin(), host);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    Record(program, line, false);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  Record(program, line, true);
  auto process = std::make_shared<ChildProcess>(pid);
  lpProcessInformation->hProcess = InsertHandle(process);
  lpProcessInformation->hThread = InsertHandle(std::make_shared<ChildProcess>(pid));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  lpProcessInformation->dwThreadId = g_next_thread_id++;
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto process = LookupHandleAs<ChildProcess>(hProcess);
  if (!process || !lpExitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = process->ExitCode();
  return TRUE;
}
