// kvhost program map / log: the programs the machine may start, and what was started.
#include <ostream>

#include "cli.h"
#include "platform/host/programs.h"
#include "wide_text.h"

namespace kvhost {
namespace {

int RunProgramMap(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  // Both are required. The first is converted to UTF-16 as a Windows path, the second is handed on
  // as the host text it is.
  if (parsed.positional.size() != 2) throw UsageError("needs a Windows program path and a host executable");
  // Comes after the argument check, so a usage error ends the command before a state is chosen.
  ctx.UseState();
  if (!kv::host::MapProgram(ToUtf16(parsed.positional[0]), parsed.positional[1]))
    throw CommandError("cannot keep the mapping");
  *ctx.out << "mapped " << parsed.positional[0] << " to " << parsed.positional[1] << "\n";
  return 0;
}

int RunProgramLog(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument '" + parsed.positional[0] + "'");
  ctx.UseState();
  // One line for each start, in the order ProgramStarts gives them; with none, nothing is printed
  // and the command still succeeds.
  for (const auto& start : kv::host::ProgramStarts())
    *ctx.out << (start.started ? "started " : "refused ") << Utf8(start.command_line) << "\n";
  return 0;
}

// The two words of the synopsis are the positional arguments, in the order MapProgram takes them.
KV_HOST_COMMAND("program map", "WINDOWS_PATH HOST_EXECUTABLE",
                "lets the machine start a program: CreateProcessW runs the host executable for it", RunProgramMap);
KV_HOST_COMMAND("program log", "", "every program start the machine was asked for, started or refused",
                RunProgramLog);

}  // namespace
}  // namespace kvhost
