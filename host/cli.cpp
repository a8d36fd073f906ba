/*
 * Runs the kvhost command line. Global options are taken from the front, the following words are
 * matched against the table filled through RegisterCommand, and the command found gets the
 * arguments behind its name. Failures travel as exceptions up to RunCommandLine, which turns wrong
 * usage into exit code 2 and other errors into 1. The state directory is only chosen here; it is
 * created and its registry database opened when a command calls Context::UseState. Main surrounds
 * the run with the work that must follow it whether it succeeded or not.
 */
#include "cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/host/debug_output.h"
#include "platform/host/paths.h"
#include "platform/host/process.h"
#include "platform/host/registry.h"

namespace kvhost {
namespace {

// The table is a local static, built at first use, so commands may register from static
// initialisers in other source files, whatever order those run in.
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

// Splits at every single space: "reg export" gives two words, while a doubled space would give an
// empty word between them. An empty name gives no words at all.
std::vector<std::string> SplitWords(const std::string& name) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < name.size()) {
    size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    words.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void PrintHelp(std::ostream& out) {
  out << "usage: kvhost [--state DIR] COMMAND [ARGS...]\n"
         "\n"
         "Plays the operating system around the KVDRVUI.DLL printer-driver plug-in.\n"
         "\n"
         "global options:\n"
         "  --state DIR   where the registry database and other state live\n"
         "                (default: $XDG_STATE_HOME/kvhost, else ~/.local/state/kvhost)\n"
         "  --os-version MAJOR.MINOR[.BUILD]\n"
         "                the Windows version the platform reports (default 10.0.19045;\n"
         "                5.1 is Windows XP, 6.0 Windows Vista)\n"
         "  --debug-output\n"
         "                after the command, what the modules wrote to the debugger output\n"
         "                (stderr, one \"debug: \" line each)\n"
         "  --help, -h    this text; COMMAND --help shows one command\n"
         "\n"
         "commands:\n";
  // The width is measured over all commands first, so the subtraction below cannot go under zero.
  // The summaries then start in one column, at least three spaces behind the longest head.
  size_t width = 0;
  for (const Command& c : Commands()) width = std::max(width, c.name.size() + 1 + c.usage.size());
  for (const Command& c : Commands()) {
    std::string head = c.name + (c.usage.empty() ? "" : " " + c.usage);
    out << "  " << head << std::string(width - head.size() + 3, ' ') << c.summary << "\n";
  }
}

void PrintCommandHelp(const Command& c, std::ostream& out) {
  out << "usage: kvhost [--state DIR] " << c.name << (c.usage.empty() ? "" : " " + c.usage) << "\n"
      << c.summary << "\n";
}

// The command whose words start the argument list, the longest such name winning.
const Command* FindCommand(const std::vector<std::string>& args, size_t& words_used) {
  const Command* best = nullptr;
  words_used = 0;
  for (const Command& c : Commands()) {
    std::vector<std::string> words = SplitWords(c.name);
    // A name longer than the arguments cannot match, and one no longer than the best match so far
    // cannot improve on it. Between equal names the first registered therefore stays, and
    // words_used remains 0 when nothing matches.
    if (words.size() > args.size() || words.size() <= words_used) continue;
    bool match = true;
    for (size_t i = 0; i < words.size() && match; ++i) match = words[i] == args[i];
    if (match) {
      best = &c;
      words_used = words.size();
    }
  }
  return best;
}

// Commands whose first word is `group` ("reg" -> "reg export", "reg import").
std::vector<const Command*> GroupCommands(const std::string& group) {
  std::vector<const Command*> found;
  for (const Command& c : Commands())
    if (SplitWords(c.name).front() == group) found.push_back(&c);
  return found;
}

// "major.minor[.build]": the system version the platform reports, which chooses the
// plug-in's road (before Windows Vista, or from it on).
void SetOsVersionText(const std::string& text) {
  unsigned major = 0, minor = 0, build = 0;
  char tail = 0;
  // The last conversion catches text behind a build number: "10.0.19045x" yields four fields and
  // is refused.
  const int n = std::sscanf(text.c_str(), "%u.%u.%u%c", &major, &minor, &build, &tail);
  if (n < 2 || n > 3 || major > 99 || minor > 99) throw UsageError("not a system version: " + text);
  // A build left out is derived from the version: 6.0 gives 6000, 5.1 gives 2195 + 405 = 2600, and
  // 10.0 gives 19045. Majors without a rule here get 0.
  if (n == 2) build = major >= 10 ? 19045 : major == 6 ? 6000 + minor * 1000 : major == 5 ? 2195 + minor * 405 : 0;
  kv::host::SetOsVersion(major, minor, build);
}

}  // namespace

// The top bits of the first byte tell the length of the sequence, and each following byte adds six
// bits. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC, the euro sign.
std::u16string ToUtf16(const std::string& text) {
  std::u16string wide;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07;
      len = 4;
    } else {
      throw UsageError("not valid UTF-8: " + text);
    }
    // Checked before the following bytes are read, so that a sequence cut off at the end of the
    // text is reported instead of read past.
    if (i + len > text.size()) throw UsageError("not valid UTF-8: " + text);
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 0x2) throw UsageError("not valid UTF-8: " + text);
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Code points above the 16-bit range become a surrogate pair. 0x1F600 less 0x10000 is 0xF600,
    // which splits into 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return wide;
}

// The constant result lets a registration stand as the initialiser of a static variable.
bool RegisterCommand(Command command) {
  Table().push_back(std::move(command));
  return true;
}

// Hands out the live table. FindCommand and GroupCommands return pointers into it, which a later
// registration could invalidate by making the vector grow, so registering must be over before a
// lookup.
const std::vector<Command>& Commands() { return Table(); }

// Null means that the option was not given; a flag that was given yields an empty string. The
// pointer leads into this object's options and lives no longer than they do.
const std::string* ParsedArgs::Find(const std::string& name) const {
  const std::string* value = nullptr;
  for (const auto& [n, v] : options)
    if (n == name) value = &v;  // the last one given wins
  return value;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags) {
  ParsedArgs parsed;
  bool only_positional = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only a double dash starts an option. A lone "-" or "-5" is positional, and so is everything
    // behind a bare "--".
    if (only_positional || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      parsed.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      only_positional = true;
      continue;
    }
    std::string name = a.substr(2);
    std::string value;
    bool has_value = false;
    // The first equals sign divides name and value, so "--out=a=b" gives "out" the value "a=b".
    // has_value keeps an empty value, as in "--out=", apart from a missing one.
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    }
    bool is_valued = std::find(valued.begin(), valued.end(), name) != valued.end();
    bool is_flag = std::find(flags.begin(), flags.end(), name) != flags.end();
    if (!is_valued && !is_flag) throw UsageError("unknown option --" + name);
    if (is_flag) {
      if (has_value) throw UsageError("option --" + name + " takes no value");
    } else if (!has_value) {
      if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
      // The next argument is taken as it stands, even when it begins with dashes, and the loop
      // does not look at it again.
      value = args[++i];
    }
    parsed.options.emplace_back(name, value);
  }
  return parsed;
}

std::string DefaultStateDirectory() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored and the home directory is tried next; the temporary
  // directory is the last resort.
  if (xdg && *xdg == '/') return std::string(xdg) + "/kvhost";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/kvhost";
  return std::filesystem::temp_directory_path().string() + "/kvhost-state";
}

void Context::UseState() {
  std::error_code ec;
  // The directory must exist before the database file in it can be opened. One that is already
  // there is no error.
  std::filesystem::create_directories(state_dir, ec);
  if (ec) throw CommandError("cannot create the state directory " + state_dir + ": " + ec.message());
  kv::host::SetStateDirectory(state_dir);
  std::string error;
  if (!kv::host::UseRegistryFile(state_dir + "/registry.db", &error))
    throw CommandError("cannot open the registry database in " + state_dir + ": " + error);
}

namespace {

// Each line of the debugger output as "debug: LINE", so that it stands apart from the
// command's own messages.
void PrintDebugOutput(const std::string& text, std::ostream& err) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break is still printed, while a break at the very end adds no
    // empty line. A carriage return before the break is dropped.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    err << "debug: " << line << "\n";
    start = end + 1;
  }
}

// debug_output is a reference to the caller's variable, so the request survives every early return
// and every exception caught here.
int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, bool& debug_output) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Context ctx{DefaultStateDirectory(), &out, &err};
  try {
    size_t i = 0;
    // Global options count only before the command; the first word without a leading dash ends the
    // loop, and what follows it belongs to the command.
    for (; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a == "--help" || a == "-h") {
        PrintHelp(out);
        return 0;
      }
      if (a == "--state" || a.rfind("--state=", 0) == 0) {
        std::string dir;
        if (a == "--state") {
          if (i + 1 >= args.size()) throw UsageError("option --state needs a directory");
          dir = args[++i];
        } else {
          // Eight characters are the length of "--state=".
          dir = a.substr(8);
        }
        if (dir.empty()) throw UsageError("option --state needs a directory");
        // Resolved against the current directory now, so that a relative name keeps its meaning
        // should the current directory change later.
        ctx.state_dir = std::filesystem::absolute(dir).lexically_normal().string();
        continue;
      }
      if (a == "--os-version" || a.rfind("--os-version=", 0) == 0) {
        std::string version;
        if (a == "--os-version") {
          if (i + 1 >= args.size()) throw UsageError("option --os-version needs a version such as 5.1 or 6.0");
          version = args[++i];
        } else {
          version = a.substr(13);
        }
        // Takes effect at once, before any command runs; if the option is repeated, the last
        // version stays.
        SetOsVersionText(version);
        continue;
      }
      if (a == "--debug-output") {
        debug_output = true;
        continue;
      }
      if (a.rfind("-", 0) == 0) throw UsageError("unknown option " + a);
      break;
    }
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (rest.empty()) throw UsageError("no command given (kvhost --help lists them)");

    size_t words = 0;
    const Command* command = FindCommand(rest, words);
    if (!command) {
      // The first word may still be the start of longer names. In that case the error lists them
      // with their usage instead of calling the word unknown.
      std::vector<const Command*> group = GroupCommands(rest.front());
      if (group.empty()) throw UsageError("unknown command '" + rest.front() + "' (kvhost --help lists them)");
      std::string names;
      for (const Command* c : group) names += "\n  kvhost " + c->name + (c->usage.empty() ? "" : " " + c->usage);
      throw UsageError("'" + rest.front() + "' needs a subcommand:" + names);
    }
    std::vector<std::string> command_args(rest.begin() + static_cast<std::ptrdiff_t>(words), rest.end());
    // Help is looked for before the command runs, so "--help" among its arguments prevents any
    // effect. Behind a bare "--" it is an ordinary argument.
    for (const std::string& a : command_args) {
      if (a == "--") break;
      if (a == "--help" || a == "-h") {
        PrintCommandHelp(*command, out);
        return 0;
      }
    }
    // Wrong usage found by the command itself is reported with its name and usage text. Other
    // exceptions pass through to the handlers below and give exit code 1.
    try {
      return command->run(ctx, command_args);
    } catch (const UsageError& e) {
      err << "kvhost " << command->name << ": " << e.what() << "\n";
      PrintCommandHelp(*command, err);
      return 2;
    }
  } catch (const UsageError& e) {
    err << "kvhost: " << e.what() << "\n";
    return 2;
  } catch (const CommandError& e) {
    err << "kvhost: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "kvhost: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  bool debug_output = false;
  int rc = RunCommandLine(argc, argv, out, err, debug_output);
  // Printed after the run, so that the captured text follows the command's own messages, also when
  // the command failed.
  if (debug_output) PrintDebugOutput(kv::host::TakeDebugOutput(), err);
  // A damaged database answers like a registry without the keys asked for, which every
  // command would report as something missing, or as nothing at all.
  std::string damage;
  // Asked while the command's database is still the one in use, before the switch to the in-memory
  // registry below. Damage replaces even a successful exit code.
  if (kv::host::RegistryDamaged(&damage)) {
    err << "kvhost: the registry database is damaged: " << damage << "\n";
    rc = 1;
  }
  // Closing the database folds its write-ahead log in, so that registry.db alone holds
  // every write.
  kv::host::UseInMemoryRegistry();
  return rc;
}

}  // namespace kvhost
