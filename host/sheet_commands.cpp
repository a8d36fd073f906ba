// kvhost prefs / props: a printer's printing preferences and its properties, driven by
// actions from the command line or a script file (see sheet_script.h).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devmode_json.h"
#include "platform/devmode.h"
#include "platform/lasterror.h"
#include "platform/host/propsheet.h"
#include "platform/host/spooler.h"
#include "platform/host/ui.h"
#include "platform/winspool_driver.h"
#include "printer_access.h"
#include "printer_install.h"
#include "sheet_json.h"
#include "sheet_script.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// Used both to find the installed printer and as the name ReadCommand falls back on, so the two
// cannot drift apart.
constexpr char kSamplePrinter[] = "KV4200";

// The sample printer, installed into the state the first time it is wanted; what the
// installation says is not the command's output.
void EnsureSamplePrinter(Context& ctx) {
  // The names are compared exactly. A sample printer that is already listed is left as it is, so
  // this can run before every command.
  for (const std::u16string& name : kv::host::ListPrinters())
    if (name == ToUtf16(kSamplePrinter)) return;
  PrinterInstall install;
  install.name = ToUtf16(kSamplePrinter);
  install.driver_dir = std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6";
  install.modules = KV_BUILD_MODULE_DIR;
  InstallPrinter(ctx, install, *ctx.err);
}

// ReadCommand fills this in. An empty printer means none was named, and ReadCommand replaces it
// before it returns, so the commands always have a name to open.
struct SheetCommand {
  std::string printer;
  std::vector<Action> actions;
  bool dump = false;
  std::string snapshots;  // the folder for a picture of each tab shown
};

// Splits the words into a printer, actions and options. For example, "KV4200 tab 1 --script
// more.txt" gives the printer KV4200 and the action "tab 1", followed by the actions of more.txt.
SheetCommand ReadCommand(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"script", "snapshots"}, {"dump"});
  SheetCommand c;
  std::vector<std::string> words = parsed.positional;
  // Only the first word can be a printer, and a verb wins: a printer called "set" cannot be named
  // here, because the word is read as an action.
  if (!words.empty() && !IsActionVerb(words.front())) {
    c.printer = words.front();
    words.erase(words.begin());
  }
  if (const std::string* file = parsed.Find("script")) {
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(*file, ec)) throw UsageError("the script " + *file + " is a folder");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw UsageError("cannot read the script " + *file);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of text, not a bad bit of in, so it passes as a script
    // without words; only a real read error stops here.
    if (in.bad()) throw UsageError("cannot read the script " + *file);
    std::vector<std::string> more = SplitScript(text.str());
    // The file's words join those of the command line before anything is parsed, so a block opened
    // on the command line may find its "end" in the file.
    words.insert(words.end(), more.begin(), more.end());
  }
  c.actions = ParseActions(words);
  c.dump = parsed.Has("dump");
  if (const std::string* dir = parsed.Find("snapshots")) {
    std::error_code ec;
    std::filesystem::create_directories(*dir, ec);
    // create_directories also returns false for a folder that was there already, so its result is
    // ignored and the outcome is tested instead.
    if (!std::filesystem::is_directory(*dir, ec)) throw UsageError("cannot make the folder " + *dir);
    c.snapshots = *dir;
  }
  // The state is taken up only after the words have parsed, so a usage error leaves before the
  // sample printer could be installed.
  ctx.UseState();
  if (c.printer.empty()) {
    EnsureSamplePrinter(ctx);
    c.printer = kSamplePrinter;
  }
  return c;
}

// Queues the script of the sheet that the call opens.
std::shared_ptr<ScriptRun> QueueScript(const SheetCommand& c) {
  // The queued callback keeps its own reference, so the run exists for as long as either the
  // callback or the command needs it.
  auto run = std::make_shared<ScriptRun>();
  run->dump_at_close = c.dump;
  run->snapshot_dir = c.snapshots;
  std::vector<Action> actions = c.actions;
  // The final true marks this as the top sheet, the only one whose tabs are pictured and whose
  // closing state is kept.
  kv::host::QueueSheetScript([run, actions](HWND sheet) { RunActions(sheet, actions, *run, true); });
  return run;
}

// The JSON is printed before the script's error is thrown, so a script that fails halfway still
// shows what it had gathered.
void Report(Context& ctx, const SheetCommand& c, const ScriptRun& run, nlohmann::ordered_json j) {
  if (c.dump && !run.final_sheet.is_null()) j["sheet"] = run.final_sheet;
  if (!run.snapshots.empty()) j["snapshots"] = run.snapshots;
  if (!run.pictures.empty()) j["pictures"] = run.pictures;
  PrintJson(ctx, j);
  if (!run.error.empty()) throw CommandError(run.error);
}

int RunPrefs(Context& ctx, const std::vector<std::string>& args) {
  SheetCommand c = ReadCommand(ctx, args);
  OpenedPrinter printer(c.printer);
  LPWSTR name = const_cast<LPWSTR>(printer.name().c_str());
  // Without buffers and with mode 0 the call shows nothing and returns the bytes needed, including
  // the driver's private data behind the public structure.
  const LONG size = DocumentPropertiesW(nullptr, printer.get(), name, nullptr, nullptr, 0);
  if (size <= 0) throw CommandError("the driver of '" + c.printer + "' answers no device mode");
  std::vector<uint8_t> dm(static_cast<size_t>(size), 0);
  // The prompting call below returns only once the sheet is closed, so the script has to be queued
  // before it.
  std::shared_ptr<ScriptRun> run = QueueScript(c);
  // As the printers folder opens the preferences: over the user's settings, and what is
  // applied becomes them.
  const LONG answer = DocumentPropertiesW(nullptr, printer.get(), name, reinterpret_cast<PDEVMODEW>(dm.data()),
                                          nullptr, DM_IN_PROMPT | DM_OUT_BUFFER | DM_OUT_DEFAULT);
  kv::host::ClearSheetScripts();
  if (answer < 0)
    throw CommandError("the printing preferences of '" + c.printer + "' cannot be shown (error " +
                       std::to_string(GetLastError()) + ")");
  nlohmann::ordered_json j;
  j["printer"] = c.printer;
  j["result"] = answer == IDOK ? "ok" : "cancel";
  // After a cancel there is no accepted device mode to describe, so "devmode" is left out even
  // with --dump, while "sheet" may still appear.
  if (c.dump && answer == IDOK) {
    auto desc = PrinterDescriptionOf(printer.get());
    j["devmode"] = DevmodeJson(dm.data(), dm.size(), desc.get());
  }
  Report(ctx, c, *run, j);
  return 0;
}

int RunProps(Context& ctx, const std::vector<std::string>& args) {
  SheetCommand c = ReadCommand(ctx, args);
  // The properties change the printer itself and not just a user's settings, hence the full access
  // that prefs does not ask for.
  OpenedPrinter printer(c.printer, PRINTER_ALL_ACCESS);
  std::shared_ptr<ScriptRun> run = QueueScript(c);
  // Emptied before the call so that the sessions read afterwards belong to this sheet and not to
  // an earlier one.
  kv::host::ClearSheetSessions();
  const BOOL shown = PrinterProperties(nullptr, printer.get());
  kv::host::ClearSheetScripts();
  if (!shown)
    throw CommandError("the properties of '" + c.printer + "' cannot be shown (error " + std::to_string(GetLastError()) +
                       ")");
  std::vector<kv::host::SheetSession> sessions = kv::host::SheetSessions();
  // PrinterProperties tells only whether the sheet was shown, so OK or cancel is read from the
  // last session: a positive result counts as applied, and no session at all as "cancel".
  const bool applied = !sessions.empty() && sessions.back().result > 0;
  nlohmann::ordered_json j;
  j["printer"] = c.printer;
  j["result"] = applied ? "ok" : "cancel";
  // Read after the sheet has closed, so the features reflect whatever it stored.
  if (c.dump) j["printerFeatures"] = PrinterFeatures(printer.get(), c.printer);
  Report(ctx, c, *run, j);
  return 0;
}

KV_HOST_COMMAND("prefs", "[NAME] [ACTION...] [--script FILE] [--dump] [--snapshots DIR]",
                "the printing preferences of a printer (the sample printer by default), driven by the actions "
                "(tab, set, click, ok, cancel, apply, dump, snapshot FILE.png, answer-box, answer-dialog ... end, "
                "answer-sheet ... end); --dump shows the sheet as it was closed and the device mode OK wrote; "
                "--snapshots saves a picture of each tab shown in DIR",
                RunPrefs);
KV_HOST_COMMAND("props", "[NAME] [ACTION...] [--script FILE] [--dump] [--snapshots DIR]",
                "the properties of a printer (the sample printer by default), driven as prefs is; --dump shows "
                "the sheet and the printer's features afterwards",
                RunProps);

}  // namespace
}  // namespace kvhost
