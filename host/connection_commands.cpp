// kvhost connection add / remove / refresh: connections to printers of another server.
// The server is played here: it publishes a printer of a driver that is installed on
// this machine, which the connection then uses.
#include <ostream>

#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/winspool.h"
#include "cli.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// "\\server\name" split; UsageError for any other form.
void SplitConnection(const std::string& text, std::u16string& server, std::u16string& name) {
  // Invalid UTF-8 ends here, in ToUtf16, as a usage error.
  const std::u16string full = ToUtf16(text);
  // The search starts at index 2, past the two leading backslashes, and text without them counts
  // as not found. For \\srv\lp it gives 5, so the server is the 3 characters from index 2 and the
  // name starts at 6.
  const size_t slash = full.size() > 2 && full[0] == u'\\' && full[1] == u'\\' ? full.find(u'\\', 2) : std::u16string::npos;
  // A separator at 2 means an empty server, and one at the very end an empty name. Further
  // backslashes are accepted and stay in the name.
  if (slash == std::u16string::npos || slash == 2 || slash + 1 >= full.size())
    throw UsageError("a connection is named \\\\SERVER\\PRINTER");
  server = full.substr(2, slash - 2);
  name = full.substr(slash + 1);
}

int RunConnectionAdd(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"driver"});
  if (parsed.positional.size() != 1) throw UsageError("missing \\\\SERVER\\PRINTER");
  std::u16string server, name;
  SplitConnection(parsed.positional[0], server, name);
  const std::string* driver = parsed.Find("driver");
  if (!driver) throw UsageError("missing --driver NAME (a driver installed here)");
  // The name's form and --driver are checked first, so a command line that fails there does not
  // create the state directory.
  ctx.UseState();
  // The printer has to be published before the connection is made, since the connection looks for
  // it on that server. It stays published when connecting fails.
  if (!kv::host::PublishRemotePrinter(server, name, ToUtf16(*driver))) throw CommandError("registry failure");
  // A local copy, because AddPrinterConnectionW takes a pointer to non-const text.
  std::u16string full = ToUtf16(parsed.positional[0]);
  if (!AddPrinterConnectionW(full.data()))
    throw CommandError("cannot connect (error " + std::to_string(GetLastError()) + ")");
  *ctx.out << "connected to " << parsed.positional[0] << "\n";
  return 0;
}

int RunConnectionRemove(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.size() != 1) throw UsageError("missing \\\\SERVER\\PRINTER");
  ctx.UseState();
  std::u16string full = ToUtf16(parsed.positional[0]);
  // The name's form is not checked as in the add command: whatever the call refuses is reported as
  // a missing connection, with exit code 1.
  if (!DeletePrinterConnectionW(full.data())) throw CommandError("no connection '" + parsed.positional[0] + "'");
  *ctx.out << "removed connection " << parsed.positional[0] << "\n";
  return 0;
}

int RunConnectionRefresh(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.size() != 1) throw UsageError("missing \\\\SERVER\\PRINTER");
  ctx.UseState();
  if (!kv::host::RefreshPrinterCache(ToUtf16(parsed.positional[0])))
    throw CommandError("no connection '" + parsed.positional[0] + "'");
  *ctx.out << "refreshed " << parsed.positional[0] << "\n";
  return 0;
}

// The macro names its variable after the line number, so two registrations cannot share a line.
KV_HOST_COMMAND("connection add", "\\\\SERVER\\PRINTER --driver NAME",
                "connects to a printer that the server publishes with an installed driver", RunConnectionAdd);
KV_HOST_COMMAND("connection remove", "\\\\SERVER\\PRINTER", "removes a connection", RunConnectionRemove);
KV_HOST_COMMAND("connection refresh", "\\\\SERVER\\PRINTER", "refreshes a connection's cached copy", RunConnectionRefresh);

}  // namespace
}  // namespace kvhost
