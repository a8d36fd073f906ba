// kvhost reg export / reg import: the state's registry as .reg text.
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "cli.h"
#include "platform/host/registry.h"

namespace kvhost {
namespace {

int RunRegExport(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.empty()) throw UsageError("missing KEY");
  if (parsed.positional.size() > 2) throw UsageError("unexpected argument '" + parsed.positional[2] + "'");
  ctx.UseState();

  // The second argument decides both where the text goes and how it is encoded.
  const bool to_file = parsed.positional.size() == 2;
  std::string text;
  std::string error;
  // A file gets regedit's own form; the terminal gets readable UTF-8.
  auto encoding = to_file ? kv::host::RegTextEncoding::kUtf16 : kv::host::RegTextEncoding::kUtf8;
  // The whole export is in memory before a file is opened, so a failed one leaves an existing FILE
  // untouched.
  if (!kv::host::ExportRegistry(ToUtf16(parsed.positional[0]), text, encoding, &error))
    throw CommandError("cannot export " + parsed.positional[0] + ": " + error);
  if (!to_file) {
    *ctx.out << text;
    return 0;
  }

  // Written beside the target and renamed over it, so that a failed write leaves nothing half-done.
  const std::string& file = parsed.positional[1];
  // In the target's own directory, since a rename cannot cross file systems.
  std::string temp = file + ".tmp";
  {
    // Binary, so that the UTF-16 bytes are written without line-end translation.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) throw CommandError("cannot write " + file);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, and a full disk may show only then; that is why the
    // stream is tested again afterwards.
    f.close();
    if (!f) {
      std::remove(temp.c_str());
      throw CommandError("cannot write " + file);
    }
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    std::remove(temp.c_str());
    throw CommandError("cannot write " + file);
  }
  return 0;
}

int RunRegImport(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.empty()) throw UsageError("missing FILE");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  const std::string& file = parsed.positional[0];
  std::string text;
  // A lone "-" means standard input, so a file of that name has to be given as "./-".
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream f(file, std::ios::binary);
    if (!f) throw CommandError("cannot read " + file);
    std::ostringstream buffer;
    // An empty file puts nothing into the buffer, and the empty text goes on to ImportRegistry,
    // which decides about it.
    buffer << f.rdbuf();
    text = buffer.str();
  }
  // The text is read completely first, so a file that cannot be opened ends the command before the
  // state is chosen.
  ctx.UseState();
  std::string error;
  if (!kv::host::ImportRegistry(text, &error)) throw CommandError("cannot import " + file + ": " + error);
  return 0;
}

}  // namespace

KV_HOST_COMMAND("reg export", "KEY [FILE]",
                "write KEY (e.g. HKLM\\SOFTWARE\\Kelvane) of the state's registry as .reg text to FILE or stdout",
                RunRegExport);
KV_HOST_COMMAND("reg import", "FILE", "apply the .reg text of FILE (- for stdin) to the state's registry",
                RunRegImport);

}  // namespace kvhost
