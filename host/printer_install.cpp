#include "printer_install.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/devmode.h"
#include "platform/host/paths.h"
#include "platform/lasterror.h"
#include "platform/winspool_driver.h"
#include "printcore/printer_driver.h"
#include "printer_access.h"
#include "wide_text.h"

namespace kvhost {
namespace {

namespace fs = std::filesystem;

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
    // What a killed installation left behind: its process is gone.
    for (const auto& e : fs::directory_iterator(tmp_, ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("driver-", 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + 7, nullptr, 10);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    ec.clear();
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
    // Renamed over the installed file, never copied into it: another process may have
    // that module mapped.
    for (const fs::path& p : replaced_) {
      const fs::path part = p.parent_path() / ("." + p.filename().string() + "." + std::to_string(::getpid()) + ".undo");
      if (fs::copy_file(saved_ / p.filename(), part, fs::copy_options::overwrite_existing, ec)) {
        fs::path copy = FindFile(dir_, ToUtf16(p.filename().string()));
        fs::rename(part, copy.empty() ? p : copy, ec);
      }
      fs::remove(part, ec);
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
  for (const auto& e : fs::directory_iterator(from, ec)) {
    // A link could bring any file from outside the folder into the state.
    if (e.is_symlink())
      throw CommandError(e.path().string() + " is a symbolic link; a driver's files are files of its folder");
    if (e.is_regular_file() && !fs::copy_file(e.path(), to / e.path().filename(), ec))
      throw CommandError("cannot copy " + e.path().string() + ": " + ec.message());
  }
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

}  // namespace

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

struct DriverFolderInstall::Parts {
  explicit Parts(const std::string& state_dir) : staging(state_dir) {}
  Staging staging;
  std::unique_ptr<DriverDirectoryBackup> backup;
  std::u16string driver;
  bool newDriver = false;
};

DriverFolderInstall::DriverFolderInstall(const std::string& state_dir, const fs::path& from, const fs::path& modules,
                                         const kv::host::DriverSpec& spec)
    : parts_(std::make_unique<Parts>(state_dir)) {
  Parts* parts = parts_.get();
  parts->driver = spec.name;
  parts->newDriver = !Contains(kv::host::ListDrivers(), spec.name);
  StageDriver(from, modules, spec, parts->staging.files());
  parts->backup = std::make_unique<DriverDirectoryBackup>(parts->staging.files(), parts->staging.saved());
  std::string error;
  if (!kv::host::AddDriver(spec, parts->staging.files().string(), &error)) {
    parts->backup->Restore();
    throw CommandError("cannot install the driver: " + error);
  }
}

DriverFolderInstall::~DriverFolderInstall() = default;

void DriverFolderInstall::Undo() {
  if (parts_->newDriver) kv::host::RemoveDriver(parts_->driver);
  parts_->backup->Restore();
}

void InstallPrinter(Context& ctx, const PrinterInstall& install, std::ostream& report) {
  if (!fs::is_directory(install.driver_dir)) throw CommandError("no driver folder " + install.driver_dir.string());
  ctx.UseState();
  if (Contains(kv::host::ListPrinters(), install.name)) {
    // One without its default device mode is what an installation killed half-way left:
    // it was never usable, and goes so that it can be installed whole.
    if (HasDefaultDevmode(install.name)) throw CommandError("printer '" + Utf8(install.name) + "' exists already");
    kv::host::RemovePrinter(install.name);
  }

  kv::host::DriverSpec spec;
  std::string error;
  if (!kv::host::ReadDriverManifest(install.driver_dir.string(), spec, &error)) throw CommandError(error);
  DriverFolderInstall driver(ctx.state_dir, install.driver_dir, install.modules, spec);
  if (!AddPrinterWithEvents(install.name, spec.name, install.port, &error)) {
    driver.Undo();
    throw CommandError("cannot add the printer: " + error);
  }
  std::string why = HasDefaultDevmode(install.name) ? std::string() : StoreDefaultDevmode(install.name);
  if (!why.empty()) {
    kv::host::RemovePrinter(install.name);
    driver.Undo();
    throw CommandError("cannot make the printer's default device mode: " + why);
  }
  report << "added printer " << Utf8(install.name) << " (driver " << Utf8(spec.name) << ")\n";
}

}  // namespace kvhost
