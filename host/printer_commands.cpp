// kvhost printer add / list / show / remove: printers of the state's spooler.
#include <filesystem>
#include <ostream>

#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/winspool_driver.h"
#include "printer_access.h"
#include "printer_install.h"
#include "wide_text.h"

namespace kvhost {
namespace {

namespace fs = std::filesystem;

// Only checks the arguments and fills a PrinterInstall. InstallPrinter chooses the state itself,
// after it has checked that the driver folder exists, so there is no UseState here.
int RunPrinterAdd(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"driver", "port", "modules"});
  if (parsed.positional.empty()) throw UsageError("missing NAME");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  const std::string* driverDir = parsed.Find("driver");
  if (driverDir == nullptr) throw UsageError("missing --driver DIR");
  PrinterInstall install;
  install.name = ToUtf16(parsed.positional[0]);
  install.driver_dir = fs::absolute(*driverDir);
  install.modules = parsed.Has("modules") ? fs::absolute(*parsed.Find("modules")) : fs::path(KV_BUILD_MODULE_DIR);
  // Without --port the struct's own default, LPT1:, stays.
  if (const std::string* port = parsed.Find("port")) install.port = ToUtf16(*port);
  InstallPrinter(ctx, install, *ctx.out);
  return 0;
}

// One object for each printer, printed after the loop. If a printer cannot be opened, the
// CommandError ends the command before any JSON is written.
int RunPrinterList(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument '" + parsed.positional[0] + "'");
  ctx.UseState();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const std::u16string& name : kv::host::ListPrinters()) {
    nlohmann::ordered_json p;
    p["name"] = Utf8(name);
    OpenedPrinter printer(Utf8(name));
    std::vector<uint8_t> record = PrinterRecord(printer.get(), 2);
    // A printer whose record comes back empty is still listed, with its name alone.
    if (!record.empty()) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(record.data());
      p["driver"] = Text(info->pDriverName);
      p["port"] = Text(info->pPortName);
    }
    list.push_back(p);
  }
  PrintJson(ctx, list);
  return 0;
}

// UTF-16 bytes up to the first zero character.
std::string TextOfBytes(const uint8_t* data, size_t size) {
  std::u16string s;
  // The bound i + 1 < size ignores an odd last byte: of 5 bytes two characters are read. Each
  // character is put together low byte first, so the data needs no alignment.
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    s.push_back(c);
  }
  return Utf8(s);
}

// Texts become a JSON string, REG_MULTI_SZ an array, a DWORD of 4 bytes a number. Whatever else
// arrives, a DWORD of another size included, falls through to the hex form at the end.
nlohmann::ordered_json ValueJson(DWORD type, const uint8_t* data, DWORD size) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return TextOfBytes(data, size);
    case REG_MULTI_SZ: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      size_t at = 0;
      // `at` is the start of a text and `end` its zero character. "a", "bc" and the closing zero
      // take 12 bytes: the first text is bytes 0 to 2, the next starts at 4 and ends at 8, and at
      // 10 an empty text ends the list. Data without its closing zeros stops at `size`, and its
      // last text is still kept.
      while (at + 1 < size) {
        size_t end = at;
        while (end + 1 < size && (data[end] | data[end + 1]) != 0) end += 2;
        if (end == at) break;
        list.push_back(TextOfBytes(data + at, end - at));
        at = end + 2;
      }
      return list;
    }
    case REG_DWORD:
      // The top byte is widened to unsigned before the shift, since as an int a value of 0x80 or
      // more would overflow. Bytes 01 02 00 00 give 513.
      if (size == 4) return static_cast<uint32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24));
      break;
    default:
      break;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (DWORD i = 0; i < size; ++i) {
    // High half first: byte 0x3f becomes "3f".
    hex.push_back(kDigits[data[i] >> 4]);
    hex.push_back(kDigits[data[i] & 0xF]);
  }
  // The type number goes along with the bytes, since the hex alone would not tell how to read
  // them.
  return nlohmann::ordered_json{{"type", type}, {"hex", hex}};
}

// The printer data below a key ("" the printer's own key), key by key.
void DataJson(HANDLE printer, const std::u16string& key, nlohmann::ordered_json& out) {
  // The values step needs a named key, so for "" only the subkeys are walked.
  if (!key.empty()) {
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only asks for the size; the second one's result decides
    // whether the values are read.
    EnumPrinterDataExW(printer, key.c_str(), nullptr, 0, &needed, &count);
    std::vector<uint8_t> buffer(needed);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    if (needed > 0 && EnumPrinterDataExW(printer, key.c_str(), buffer.data(), needed, &needed, &count) == ERROR_SUCCESS) {
      // The buffer begins with `count` records whose name and data pointers lead into the same
      // buffer, so it has to live until the values are converted.
      const auto* v = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
      for (DWORD i = 0; i < count; ++i) values[Utf8(v[i].pValueName)] = ValueJson(v[i].dwType, v[i].pData, v[i].cbData);
    }
    // Keys are stored flat under their full path, not nested; a key without readable values shows
    // as an empty object.
    out[Utf8(key)] = values;
  }
  DWORD needed = 0;
  EnumPrinterKeyW(printer, key.c_str(), nullptr, 0, &needed);
  // One zero character more than asked for, so that the walk below has an end.
  std::vector<WCHAR> names(needed / sizeof(WCHAR) + 1, 0);
  // A key without subkeys ends the recursion here.
  if (needed == 0 || EnumPrinterKeyW(printer, key.c_str(), names.data(), needed, &needed) != ERROR_SUCCESS) return;
  // The names follow one another, each with its zero, and an empty one ends them. They are
  // relative to `key`, so "B" found below "A" is visited as "A\B".
  for (const WCHAR* p = names.data(); *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
    DataJson(printer, key.empty() ? std::u16string(p) : key + u"\\" + p, out);
}

int RunPrinterShow(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.empty()) throw UsageError("missing NAME");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  ctx.UseState();
  OpenedPrinter printer(parsed.positional[0]);
  nlohmann::ordered_json j;
  std::vector<uint8_t> record = PrinterRecord(printer.get(), 2);
  // Unlike the list, which shows a bare name, this command has nothing to show without the record.
  if (record.empty()) throw CommandError("the spooler answers nothing for '" + parsed.positional[0] + "'");
  const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(record.data());
  // The strings point into `record`, which must outlive this step. Of the device mode only its
  // presence is told.
  j["printer"] = {{"name", Text(p->pPrinterName)},
                  {"server", Text(p->pServerName)},
                  {"share", Text(p->pShareName)},
                  {"port", Text(p->pPortName)},
                  {"driver", Text(p->pDriverName)},
                  {"comment", Text(p->pComment)},
                  {"location", Text(p->pLocation)},
                  {"printProcessor", Text(p->pPrintProcessor)},
                  {"datatype", Text(p->pDatatype)},
                  {"attributes", p->Attributes},
                  {"status", p->Status},
                  {"jobs", p->cJobs},
                  {"defaultDevmode", p->pDevMode != nullptr}};
  std::vector<uint8_t> driver = DriverRecord(printer.get(), 3);
  // When the spooler refuses the driver's record, the "driver" member is left out and the rest is
  // still shown.
  if (!driver.empty()) {
    const auto* d = reinterpret_cast<const DRIVER_INFO_3W*>(driver.data());
    nlohmann::ordered_json dependent = nlohmann::ordered_json::array();
    // Null when there are no dependent files; otherwise texts in a row, ended by an empty one.
    for (LPCWSTR f = d->pDependentFiles; f != nullptr && *f != 0; f += std::char_traits<char16_t>::length(f) + 1)
      dependent.push_back(Utf8(f));
    j["driver"] = {{"name", Text(d->pName)},
                   {"version", d->cVersion},
                   {"environment", Text(d->pEnvironment)},
                   {"driverPath", Text(d->pDriverPath)},
                   {"configFile", Text(d->pConfigFile)},
                   {"dataFile", Text(d->pDataFile)},
                   {"helpFile", Text(d->pHelpFile)},
                   {"dependentFiles", dependent},
                   {"monitor", Text(d->pMonitorName)},
                   {"defaultDatatype", Text(d->pDefaultDataType)}};
  }
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  DataJson(printer.get(), u"", data);
  j["data"] = data;
  PrintJson(ctx, j);
  return 0;
}

int RunPrinterRemove(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {});
  if (parsed.positional.empty()) throw UsageError("missing NAME");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  ctx.UseState();
  {
    // Deleting needs administer rights on the handle, which the default PRINTER_ACCESS_USE does
    // not ask for. The block ends the handle's life before success is reported.
    OpenedPrinter printer(parsed.positional[0], PRINTER_ALL_ACCESS);
    if (!DeletePrinter(printer.get()))
      throw CommandError("cannot remove '" + parsed.positional[0] + "' (error " + std::to_string(GetLastError()) + ")");
  }
  *ctx.out << "removed printer " << parsed.positional[0] << "\n";
  return 0;
}

// The printer's driver installed again (from DIR, else from its own files): the spooler
// upgrades every printer of the driver.
int RunPrinterUpgrade(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"driver", "modules"});
  if (parsed.positional.size() != 1) throw UsageError(parsed.positional.empty() ? "missing NAME" : "unexpected argument");
  ctx.UseState();
  // Copied out of the record, because the pointer in it is gone when the block ends.
  std::u16string driverName;
  {
    OpenedPrinter printer(parsed.positional[0]);
    std::vector<uint8_t> record = PrinterRecord(printer.get(), 2);
    if (record.empty()) throw CommandError("the spooler answers nothing for '" + parsed.positional[0] + "'");
    driverName = reinterpret_cast<const PRINTER_INFO_2W*>(record.data())->pDriverName;
  }
  std::string error;
  // Lives to the end of the function, so that sheets opened by either way of installing are
  // answered with OK.
  UnattendedSheets sheets;
  if (const std::string* dir = parsed.Find("driver")) {
    fs::path from = fs::absolute(*dir);
    fs::path modules = parsed.Has("modules") ? fs::absolute(*parsed.Find("modules")) : fs::path(KV_BUILD_MODULE_DIR);
    kv::host::DriverSpec spec;
    if (!kv::host::ReadDriverManifest(from.string(), spec, &error)) throw CommandError(error);
    // Another name would install a second driver and leave this printer's own as it was. ASCII
    // case does not count.
    if (!SameName(spec.name, driverName)) throw CommandError("the folder holds another driver: " + Utf8(spec.name));
    // The constructor does the whole installation, and on failure restores the driver directory
    // and throws. Its end only clears the staging folder; the driver stays, as Undo is not called.
    DriverFolderInstall install(ctx.state_dir, from, modules, spec);
  } else {
    kv::host::PrinterDriverFiles files;
    if (!kv::host::FindPrinterDriver(ToUtf16(parsed.positional[0]), files)) throw CommandError("the driver is unknown");
    kv::host::DriverSpec spec;
    // The part after the last backslash: "C:\d\x.dll" gives "x.dll". With no backslash npos + 1
    // wraps to 0 and the whole text is kept.
    auto fileName = [](const std::u16string& path) { return path.substr(path.find_last_of(u'\\') + 1); };
    spec.name = files.driver_name;
    spec.driver_file = fileName(files.driver_path);
    spec.config_file = fileName(files.config_file);
    spec.data_file = fileName(files.data_file);
    // Guarded so that a driver without a help file leaves the field unset.
    if (!files.help_file.empty()) spec.help_file = fileName(files.help_file);
    for (const auto& f : files.dependent_files) spec.dependent_files.push_back(fileName(f));
    if (!kv::host::AddDriver(spec, "", &error)) throw CommandError("cannot install the driver: " + error);
  }
  *ctx.out << "upgraded printer " << parsed.positional[0] << " (driver " << Utf8(driverName) << ")\n";
  return 0;
}

// The options named in these entries have to match the lists their functions hand to ParseArgs.
KV_HOST_COMMAND("printer add", "NAME --driver DIR [--port PORT] [--modules DIR]",
                "installs the driver of a folder (with the built modules it names) and adds a printer of it",
                RunPrinterAdd);
KV_HOST_COMMAND("printer upgrade", "NAME [--driver DIR] [--modules DIR]",
                "installs the printer's driver again, and the spooler upgrades its printers", RunPrinterUpgrade);
KV_HOST_COMMAND("printer list", "", "the printers, as JSON", RunPrinterList);
KV_HOST_COMMAND("printer show", "NAME", "a printer, its driver and its printer data, as JSON", RunPrinterShow);
KV_HOST_COMMAND("printer remove", "NAME", "removes a printer with its printer data and jobs", RunPrinterRemove);

}  // namespace
}  // namespace kvhost
