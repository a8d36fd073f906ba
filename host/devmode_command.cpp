// kvhost devmode NAME: the printer's default device mode as JSON.
#include "devmode_json.h"
#include "platform/devmode.h"
#include "printer_access.h"

namespace kvhost {
namespace {

int RunDevmode(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.empty()) throw UsageError("missing NAME");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  ctx.UseState();
  OpenedPrinter printer(parsed.positional[0]);
  // The current user's default device mode when one is kept, else the printer's own.
  for (DWORD level : {9u, 8u}) {
    // Levels 9 and 8 have the same layout, a single device mode pointer, so one cast serves both.
    std::vector<uint8_t> record = PrinterRecord(printer.get(), level);
    // PrinterRecord answers a failed query with an empty buffer, which moves on to the next level.
    if (record.size() < sizeof(PRINTER_INFO_8W)) continue;
    const auto* dm = reinterpret_cast<const PRINTER_INFO_8W*>(record.data())->pDevMode;
    if (dm == nullptr) continue;
    const auto* at = reinterpret_cast<const uint8_t*>(dm);
    // The size passed on is counted from this pointer to the record's end, so it must lie inside
    // the record. With 300 bytes and the device mode at offset 8, 292 bytes are left.
    if (at < record.data() || at >= record.data() + record.size()) continue;
    // This may be null; the core part's selections are then shown as indices.
    auto desc = PrinterDescriptionOf(printer.get());
    nlohmann::ordered_json j;
    j["printer"] = parsed.positional[0];
    j["kind"] = level == 9 ? "user" : "printer";
    j["devmode"] = DevmodeJson(at, static_cast<size_t>(record.data() + record.size() - at), desc.get());
    PrintJson(ctx, j);
    return 0;
  }
  throw CommandError("printer '" + parsed.positional[0] + "' has no default device mode");
}

KV_HOST_COMMAND("devmode", "NAME",
                "the printer's default device mode as JSON: public fields, the core driver's part, the plug-in's part",
                RunDevmode);

}  // namespace
}  // namespace kvhost
