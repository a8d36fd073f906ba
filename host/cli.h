// kvhost's command-line frame: the command table, the context every command runs in
// and the errors that end a command. Each command group lives in its own file and
// registers its commands with KV_HOST_COMMAND.
#pragma once

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvhost {

// A wrong command line: the message goes to stderr and kvhost exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command that could not do its work: the message goes to stderr and kvhost exits with 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Context {
  std::string state_dir;  // absolute; created on first use by commands that need it
  std::ostream* out;
  std::ostream* err;

  // Creates the state directory when missing and points the platform at it
  // (paths and the registry database).
  void UseState();
};

struct Command {
  std::string name;     // "load", "reg export", ...: one or more words
  std::string usage;    // arguments after the name, as shown by --help
  std::string summary;  // one line
  std::function<int(Context&, const std::vector<std::string>&)> run;
};

// Adds a command to the table; used by KV_HOST_COMMAND.
bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// Splits options of the form "--name VALUE" (and "--name=VALUE") from positional
// arguments; flags listed in `flags` take no value. Unknown options are usage errors.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;  // in order, name without "--"
  const std::string* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
};
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags = {});

// UTF-8 command-line text as UTF-16; invalid UTF-8 is a usage error.
std::u16string ToUtf16(const std::string& text);

// The per-user default state directory: $XDG_STATE_HOME/kvhost, else ~/.local/state/kvhost.
std::string DefaultStateDirectory();

int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace kvhost

#define KV_HOST_CONCAT2(a, b) a##b
#define KV_HOST_CONCAT(a, b) KV_HOST_CONCAT2(a, b)
#define KV_HOST_COMMAND(...) \
  static const bool KV_HOST_CONCAT(kv_host_command_, __LINE__) = ::kvhost::RegisterCommand(::kvhost::Command{__VA_ARGS__})
