// The programs the machine may start (kept in the state directory's "programs" file, one
// "Windows path<TAB>host executable" a line) and the record of each start ("programs.log",
// one command line a line, a refused one marked). For kvhost and tests.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_PROCESSES)
#error "the host's hands on processes: for host/, tests and the platform modules that import processes"
#endif
#include <string>
#include <vector>

namespace kv::host {

// Maps a Windows program path (compared without regard to case) to a host executable.
bool MapProgram(const std::u16string& windows_path, const std::string& host_executable);

struct ProgramStart {
  std::u16string program;       // the Windows path started, empty when none was found
  std::u16string command_line;  // as the caller gave it
  bool started = false;
};
std::vector<ProgramStart> ProgramStarts();
void ClearProgramStarts();

}  // namespace kv::host
