// kvhost printer add / list / show / remove: printers of the state's spooler.
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "platform/devmode.h"
#include "platform/host/paths.h"
#include "platform/host/propsheet.h"
#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/registry.h"
#include "platform/winspool_driver.h"
#include "printcore/printer_driver.h"
#include "printer_access.h"
#include "wide_text.h"

namespace kvhost {
namespace {

namespace fs = std::filesystem;

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool Contains(const std::vector<std::u16string>& names, const std::u16string& name) {
  for (const auto& n : names)
    if (SameName(n, name)) return true;
  return false;
}

// The file of `dir` with that name whatever its case, or an empty path.
fs::path FindFile(const fs::path& dir, const std::u16string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && SameName(ToUtf16(e.path().filename().string()), name)) return e.path();
  return {};
}

// A folder below the state that is removed with everything in it when the command ends:
// the driver's files as they are installed, and the files of the driver directory they
// replace.
class Staging {
 public:
  explicit Staging(const std::string& state) {
    tmp_ = fs::path(state) / "tmp";
    path_ = tmp_ / ("driver-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::create_directories(files(), ec);
    fs::create_directories(saved(), ec);
    if (ec) throw CommandError("cannot create " + path_.string() + ": " + ec.message());
  }
  ~Staging() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::remove(tmp_, ec);  // only when nothing else is there
  }
  fs::path files() const { return path_ / "files"; }
  fs::path saved() const { return path_ / "saved"; }

 private:
  fs::path tmp_;
  fs::path path_;
};

// The driver directory's files that installing the staged files replaces or adds, so that
// a failed command can put the directory back as it was.
class DriverDirectoryBackup {
 public:
  DriverDirectoryBackup(const fs::path& staged, const fs::path& saved) : saved_(saved) {
    dir_ = kv::host::ToHostPath(kv::host::DriverDirectory());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(staged, ec)) {
      fs::path existing = fs::is_directory(dir_) ? FindFile(dir_, ToUtf16(e.path().filename().string())) : fs::path();
      if (existing.empty()) {
        added_.push_back(dir_ / e.path().filename());
      } else {
        if (!fs::copy_file(existing, saved_ / existing.filename(), ec))
          throw CommandError("cannot keep a copy of " + existing.string() + ": " + ec.message());
        replaced_.push_back(existing);
      }
    }
  }
  void Restore() {
    std::error_code ec;
    for (const fs::path& p : added_) fs::remove(p, ec);
    for (const fs::path& p : replaced_) {
      fs::path copy = FindFile(dir_, ToUtf16(p.filename().string()));
      if (!copy.empty()) fs::remove(copy, ec);
      fs::copy_file(saved_ / p.filename(), p, fs::copy_options::overwrite_existing, ec);
    }
  }

 private:
  fs::path dir_;
  fs::path saved_;
  std::vector<fs::path> added_;
  std::vector<fs::path> replaced_;
};

// The driver folder's files, and each file the driver names that the folder lacks but the
// build's module folder holds (the core driver's module, the plug-in, the maker's modules).
void StageDriver(const fs::path& from, const fs::path& modules, const kv::host::DriverSpec& spec, const fs::path& to) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(from, ec))
    if (e.is_regular_file() && !fs::copy_file(e.path(), to / e.path().filename(), ec))
      throw CommandError("cannot copy " + e.path().string() + ": " + ec.message());
  if (ec) throw CommandError("cannot read " + from.string() + ": " + ec.message());
  std::vector<std::u16string> named = {spec.driver_file, spec.config_file, spec.data_file};
  if (!spec.help_file.empty()) named.push_back(spec.help_file);
  named.insert(named.end(), spec.dependent_files.begin(), spec.dependent_files.end());
  for (const auto& name : named) {
    if (!FindFile(to, name).empty()) continue;
    fs::path built = FindFile(modules, name);
    if (!built.empty() && !fs::copy_file(built, to / built.filename(), ec))
      throw CommandError("cannot copy " + built.string() + ": " + ec.message());
  }
}

// The printer's global default device mode, made by its driver (the core driver, with the
// plug-in filling its part). Answers an empty text, or why it could not be made.
std::string StoreDefaultDevmode(const std::u16string& name) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE h = nullptr;
  if (!OpenPrinterW(name.c_str(), &h, &defaults))
    return "the printer cannot be opened (error " + std::to_string(GetLastError()) + ")";
  std::string why;
  LPWSTR device = const_cast<LPWSTR>(name.c_str());
  LONG size = DocumentPropertiesW(nullptr, h, device, nullptr, nullptr, 0);
  std::vector<uint8_t> dm(size > 0 ? static_cast<size_t>(size) : 0);
  if (size <= 0 || DocumentPropertiesW(nullptr, h, device, reinterpret_cast<PDEVMODEW>(dm.data()), nullptr,
                                       DM_OUT_BUFFER) != 1) {
    why = "error " + std::to_string(GetLastError());
    // The core driver says better what is wrong.
    std::string detail;
    if (!kv::printcore::PrinterDriver::Open(h, name, &detail) && !detail.empty()) why = detail;
  } else {
    PRINTER_INFO_8W info{reinterpret_cast<LPDEVMODEW>(dm.data())};
    if (!SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&info), 0))
      why = "the spooler did not keep it (error " + std::to_string(GetLastError()) + ")";
  }
  ClosePrinter(h);
  return why;
}

// Sheets that the driver opens while it installs the printer are the unattended set-up's:
// they are applied as they stand.
class UnattendedSheets {
 public:
  UnattendedSheets() {
    kv::host::SetSheetScriptHandler([](HWND, const std::u16string&) -> kv::host::SheetScript {
      return [](HWND sheet) { kv::host::PressSheetButton(sheet, PSBTN_OK); };
    });
  }
  ~UnattendedSheets() { kv::host::SetSheetScriptHandler(nullptr); }
  UnattendedSheets(const UnattendedSheets&) = delete;
  UnattendedSheets& operator=(const UnattendedSheets&) = delete;
};

// AddPrinterW, as an installer adds a printer: the driver's installation events run.
bool AddPrinterWithEvents(const std::u16string& name, const std::u16string& driver, const std::u16string& port,
                          std::string* error) {
  std::u16string n = name, d = driver, p = port;
  PRINTER_INFO_2W info{};
  info.pPrinterName = n.data();
  info.pDriverName = d.data();
  info.pPortName = p.data();
  UnattendedSheets sheets;
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!h) {
    *error = "the spooler refused it (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  ClosePrinter(h);
  return true;
}

bool HasDefaultDevmode(const std::u16string& name) {
  OpenedPrinter printer(Utf8(name));
  std::vector<uint8_t> record = PrinterRecord(printer.get(), 2);
  return !record.empty() && reinterpret_cast<const PRINTER_INFO_2W*>(record.data())->pDevMode != nullptr;
}

int RunPrinterAdd(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"driver", "port", "modules"});
  if (parsed.positional.empty()) throw UsageError("missing NAME");
  if (parsed.positional.size() > 1) throw UsageError("unexpected argument '" + parsed.positional[1] + "'");
  const std::string* driverDir = parsed.Find("driver");
  if (driverDir == nullptr) throw UsageError("missing --driver DIR");
  const std::u16string name = ToUtf16(parsed.positional[0]);
  fs::path from = fs::absolute(*driverDir);
  fs::path modules = parsed.Has("modules") ? fs::absolute(*parsed.Find("modules")) : fs::path(KV_BUILD_MODULE_DIR);
  if (!fs::is_directory(from)) throw CommandError("no driver folder " + from.string());
  ctx.UseState();
  if (Contains(kv::host::ListPrinters(), name)) throw CommandError("printer '" + parsed.positional[0] + "' exists already");

  kv::host::DriverSpec spec;
  std::string error;
  if (!kv::host::ReadDriverManifest(from.string(), spec, &error)) throw CommandError(error);
  const bool newDriver = !Contains(kv::host::ListDrivers(), spec.name);
  Staging staging(ctx.state_dir);
  StageDriver(from, modules, spec, staging.files());
  DriverDirectoryBackup backup(staging.files(), staging.saved());
  if (!kv::host::AddDriver(spec, staging.files().string(), &error)) {
    backup.Restore();
    throw CommandError("cannot install the driver: " + error);
  }
  auto undoDriver = [&] {
    if (newDriver) kv::host::RemoveDriver(spec.name);
    backup.Restore();
  };

  std::u16string port = u"LPT1:";
  if (const std::string* given = parsed.Find("port")) port = ToUtf16(*given);
  if (!AddPrinterWithEvents(name, spec.name, port, &error)) {
    undoDriver();
    throw CommandError("cannot add the printer: " + error);
  }
  std::string why = HasDefaultDevmode(name) ? std::string() : StoreDefaultDevmode(name);
  if (!why.empty()) {
    kv::host::RemovePrinter(name);
    undoDriver();
    throw CommandError("cannot make the printer's default device mode: " + why);
  }
  *ctx.out << "added printer " << parsed.positional[0] << " (driver " << Utf8(spec.name) << ")\n";
  return 0;
}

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
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    s.push_back(c);
  }
  return Utf8(s);
}

nlohmann::ordered_json ValueJson(DWORD type, const uint8_t* data, DWORD size) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return TextOfBytes(data, size);
    case REG_MULTI_SZ: {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      size_t at = 0;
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
      if (size == 4) return static_cast<uint32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24));
      break;
    default:
      break;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (DWORD i = 0; i < size; ++i) {
    hex.push_back(kDigits[data[i] >> 4]);
    hex.push_back(kDigits[data[i] & 0xF]);
  }
  return nlohmann::ordered_json{{"type", type}, {"hex", hex}};
}

// The printer data below a key ("" the printer's own key), key by key.
void DataJson(HANDLE printer, const std::u16string& key, nlohmann::ordered_json& out) {
  if (!key.empty()) {
    DWORD needed = 0, count = 0;
    EnumPrinterDataExW(printer, key.c_str(), nullptr, 0, &needed, &count);
    std::vector<uint8_t> buffer(needed);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    if (needed > 0 && EnumPrinterDataExW(printer, key.c_str(), buffer.data(), needed, &needed, &count) == ERROR_SUCCESS) {
      const auto* v = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
      for (DWORD i = 0; i < count; ++i) values[Utf8(v[i].pValueName)] = ValueJson(v[i].dwType, v[i].pData, v[i].cbData);
    }
    out[Utf8(key)] = values;
  }
  DWORD needed = 0;
  EnumPrinterKeyW(printer, key.c_str(), nullptr, 0, &needed);
  std::vector<WCHAR> names(needed / sizeof(WCHAR) + 1, 0);
  if (needed == 0 || EnumPrinterKeyW(printer, key.c_str(), names.data(), needed, &needed) != ERROR_SUCCESS) return;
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
  if (record.empty()) throw CommandError("the spooler answers nothing for '" + parsed.positional[0] + "'");
  const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(record.data());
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
  if (!driver.empty()) {
    const auto* d = reinterpret_cast<const DRIVER_INFO_3W*>(driver.data());
    nlohmann::ordered_json dependent = nlohmann::ordered_json::array();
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
  std::u16string driverName;
  {
    OpenedPrinter printer(parsed.positional[0]);
    std::vector<uint8_t> record = PrinterRecord(printer.get(), 2);
    if (record.empty()) throw CommandError("the spooler answers nothing for '" + parsed.positional[0] + "'");
    driverName = reinterpret_cast<const PRINTER_INFO_2W*>(record.data())->pDriverName;
  }
  std::string error;
  UnattendedSheets sheets;
  if (const std::string* dir = parsed.Find("driver")) {
    fs::path from = fs::absolute(*dir);
    fs::path modules = parsed.Has("modules") ? fs::absolute(*parsed.Find("modules")) : fs::path(KV_BUILD_MODULE_DIR);
    kv::host::DriverSpec spec;
    if (!kv::host::ReadDriverManifest(from.string(), spec, &error)) throw CommandError(error);
    if (!SameName(spec.name, driverName)) throw CommandError("the folder holds another driver: " + Utf8(spec.name));
    Staging staging(ctx.state_dir);
    StageDriver(from, modules, spec, staging.files());
    DriverDirectoryBackup backup(staging.files(), staging.saved());
    if (!kv::host::AddDriver(spec, staging.files().string(), &error)) {
      backup.Restore();
      throw CommandError("cannot install the driver: " + error);
    }
  } else {
    kv::host::PrinterDriverFiles files;
    if (!kv::host::FindPrinterDriver(ToUtf16(parsed.positional[0]), files)) throw CommandError("the driver is unknown");
    kv::host::DriverSpec spec;
    auto fileName = [](const std::u16string& path) { return path.substr(path.find_last_of(u'\\') + 1); };
    spec.name = files.driver_name;
    spec.driver_file = fileName(files.driver_path);
    spec.config_file = fileName(files.config_file);
    spec.data_file = fileName(files.data_file);
    if (!files.help_file.empty()) spec.help_file = fileName(files.help_file);
    for (const auto& f : files.dependent_files) spec.dependent_files.push_back(fileName(f));
    if (!kv::host::AddDriver(spec, "", &error)) throw CommandError("cannot install the driver: " + error);
  }
  *ctx.out << "upgraded printer " << parsed.positional[0] << " (driver " << Utf8(driverName) << ")\n";
  return 0;
}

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
