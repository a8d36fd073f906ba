// Host controls of the spooler: installing drivers, print processors and printers,
// and starting over.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/winspool_driver.h"
#include "spooler_internal.h"

namespace kv::host {
namespace {

using namespace kv::spool;
namespace fs = std::filesystem;

// Returns false in every case, so that a caller can report and leave in one statement. A null
// error drops the message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// The carriage return is in the set because the manifest is read in binary mode, where lines that
// end in CR LF keep their CR. A string of blanks gives an empty result before the length is worked
// out from npos.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool SameNoCase(const std::string& a, const std::string& b) { return EqualNoCase(FromUtf8(a), FromUtf8(b)); }

// The entry of dir whose name equals name without regard to case.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
  std::error_code ec;
  // A directory that cannot be opened gives an iterator already at its end, so it counts as not
  // holding the name. On false, found is left as it was.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (SameNoCase(n, name)) {
      found = e.path().string();
      return true;
    }
  }
  return false;
}

// These names become registry key names, in which a backslash would start a subkey. The comma is
// barred because AddPrinter joins server and printer name with commas in the key of a connection.
// The length counts UTF-16 units.
bool ValidName(const std::u16string& name) {
  return !name.empty() && name.size() <= 220 && name.find_first_of(u"\\,") == std::u16string::npos;
}

// Other processes may have the driver's modules mapped, or be installing the same driver
// at once: each file is copied under a name of this copy's own and renamed over the old
// one, which never truncates a file in use and never leaves the name missing.
bool CopyFolderFiles(const std::string& from, std::string* error) {
  // Together with the process id this keeps part names apart between threads and between
  // processes. The first copy of kv.dll in process 4312 goes to ".kv.dll.4312.0.part".
  static std::atomic<unsigned> serial{0};
  const std::string to = ToHostPath(kDriverVersionDirectory);
  std::error_code ec;
  fs::create_directories(to, ec);
  if (!fs::is_directory(to)) return Fail(error, "cannot create the driver directory " + to);
  for (const auto& e : fs::directory_iterator(from, ec)) {
    const std::string name = e.path().filename().string();
    // A link could bring in any file from outside the driver's folder.
    if (e.is_symlink()) return Fail(error, name + " in " + from + " is a symbolic link, not a file of the driver");
    // Subfolders and other special entries are skipped, so the driver's files must lie directly in
    // its folder.
    if (!e.is_regular_file()) continue;
    std::string target = to + "/" + name;
    std::string existing;
    // Without this, "Foo.DLL" would land beside an older "foo.dll" on a host file system that
    // tells case apart. The older spelling is kept.
    if (FindEntry(to, name, existing)) target = existing;  // names are one file whatever their case
    // The part file lies in the target directory itself, so the rename stays within one file
    // system and can replace the old file in one step.
    const std::string part = to + "/." + name + "." + std::to_string(::getpid()) + "." +
                             std::to_string(serial.fetch_add(1)) + ".part";
    // The copy has an error code of its own, because ec belongs to the folder iterator and is
    // looked at after the loop.
    std::error_code copy_ec;
    if (!fs::copy_file(e.path(), part, fs::copy_options::none, copy_ec)) {
      fs::remove(part, ec);
      return Fail(error, "cannot copy " + e.path().string() + ": " + copy_ec.message());
    }
    fs::rename(part, target, copy_ec);
    if (copy_ec) {
      fs::remove(part, ec);
      return Fail(error, "cannot copy " + e.path().string() + ": " + copy_ec.message());
    }
  }
  // An unreadable folder shows up as a loop that did not run, so this check is what tells it from
  // an empty one.
  if (ec) return Fail(error, "cannot read " + from + ": " + ec.message());
  return true;
}

}  // namespace

// Parses line by line, with the current section deciding what a line means. Lines in sections
// other than Driver and Registry are skipped, as are those before the first section header, while
// an unknown name inside Driver is an error. A repeated name takes its last value, except
// DependentFiles, which adds to the list.
bool ReadDriverManifest(const std::string& host_dir, DriverSpec& spec, std::string* error) {
  std::string path;
  if (!FindEntry(host_dir, "driver.ini", path)) return Fail(error, "no driver.ini in " + host_dir);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  // Starts from an empty spec, so nothing the caller had in it survives. After a failure it may
  // hold the values read up to that line.
  spec = DriverSpec{};
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A UTF-8 byte order mark must go before the line is tested, or a first line of "[Driver]"
    // would not begin with its bracket.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line = line.substr(3);
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // A lone "[" fails here too, since its last character is not "]". That also keeps the length
      // below from running under zero.
      if (line.back() != ']') return Fail(error, path + ":" + std::to_string(number) + ": malformed section");
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    const bool registry = SameNoCase(section, "Registry");
    if (!registry && !SameNoCase(section, "Driver")) continue;
    // The first equals sign splits the line, so a value may contain more of them: "Opt=a=b" gives
    // the name "Opt" and the value "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return Fail(error, path + ":" + std::to_string(number) + ": expected name=value");
    if (registry) {
      spec.registry_values.emplace_back(FromUtf8(Trim(line.substr(0, eq))), FromUtf8(Trim(line.substr(eq + 1))));
      continue;
    }
    const std::string key = Trim(line.substr(0, eq));
    const std::u16string value = FromUtf8(Trim(line.substr(eq + 1)));
    if (SameNoCase(key, "Name")) spec.name = value;
    else if (SameNoCase(key, "DriverFile")) spec.driver_file = value;
    else if (SameNoCase(key, "ConfigFile")) spec.config_file = value;
    else if (SameNoCase(key, "DataFile")) spec.data_file = value;
    else if (SameNoCase(key, "HelpFile")) spec.help_file = value;
    else if (SameNoCase(key, "Monitor")) spec.monitor = value;
    else if (SameNoCase(key, "DefaultDataType")) spec.default_datatype = value;
    else if (SameNoCase(key, "PrintProcessor")) spec.print_processor = value;
    else if (SameNoCase(key, "DependentFiles")) {
      // Blank items are dropped, so "a.dll, ,b.dll" gives two files.
      std::stringstream list(ToUtf8(value));
      std::string item;
      while (std::getline(list, item, ','))
        if (!Trim(item).empty()) spec.dependent_files.push_back(FromUtf8(Trim(item)));
    } else {
      return Fail(error, path + ":" + std::to_string(number) + ": unknown name " + key);
    }
  }
  if (spec.name.empty() || spec.driver_file.empty() || spec.config_file.empty() || spec.data_file.empty())
    return Fail(error, path + ": Name, DriverFile, ConfigFile and DataFile are needed");
  return true;
}

// Checks the spec, copies the files, replaces the registry entry, then adds the print processor
// and tells the driver. The files go first, so a registered driver has its files in place. An
// empty host_dir skips the file checks and the copy.
bool AddDriver(const DriverSpec& spec, const std::string& host_dir, std::string* error) {
  if (!ValidName(spec.name)) return Fail(error, "unusable driver name");
  if (spec.driver_file.empty() || spec.config_file.empty() || spec.data_file.empty())
    return Fail(error, "a driver needs a driver, configuration and data file");
  if (!host_dir.empty()) {
    std::vector<std::u16string> files = {spec.driver_file, spec.config_file, spec.data_file};
    if (!spec.help_file.empty()) files.push_back(spec.help_file);
    files.insert(files.end(), spec.dependent_files.begin(), spec.dependent_files.end());
    std::string found;
    // The named files are looked for before anything is copied, so a missing one leaves the driver
    // directory untouched. The copy then takes the folder's regular files, not just those named.
    for (const auto& f : files)
      if (!FindEntry(host_dir, ToUtf8(f), found)) return Fail(error, ToUtf8(f) + " is not in " + host_dir);
    if (!CopyFolderFiles(host_dir, error)) return false;
  }
  DriverRecord previous;
  // This must be read before the old entry is deleted below; it decides between upgrade and
  // initialisation at the end.
  const bool replacing = ReadDriver(spec.name, previous);
  RegistryTransaction tx;
  Key drivers;
  if (CreateKey(HKEY_LOCAL_MACHINE, kDriversKey, drivers) != ERROR_SUCCESS) return Fail(error, "registry failure");
  // Clears values of an earlier installation that the new one does not set. The result is not
  // checked, because a new driver has no entry to delete.
  RegDeleteTreeW(drivers.get(), spec.name.c_str());
  Key key;
  if (CreateKey(drivers.get(), spec.name, key) != ERROR_SUCCESS) return Fail(error, "registry failure");
  HKEY k = key.get();
  // ERROR_SUCCESS is 0, so the combined value is nonzero as soon as one write fails. Mixed codes
  // mean nothing by themselves, so rc is compared with ERROR_SUCCESS and not reported.
  LONG rc = WriteString(k, u"Driver", spec.driver_file) | WriteString(k, u"Configuration File", spec.config_file) |
            WriteString(k, u"Data File", spec.data_file) | WriteString(k, u"Help File", spec.help_file) |
            WriteMultiString(k, u"Dependent Files", spec.dependent_files) | WriteString(k, u"Monitor", spec.monitor) |
            WriteString(k, u"Datatype", spec.default_datatype) | WriteDword(k, u"Version", 3);
  // The manifest's own values go into the same key, after the standard ones.
  for (const auto& [name, value] : spec.registry_values) rc |= WriteString(k, name, value);
  if (rc != ERROR_SUCCESS || !tx.Commit()) return Fail(error, "registry failure");
  if (!spec.print_processor.empty()) {
    PrintProcessorSpec processor;
    // The processor is named after its module without the extension: "kvproc.dll" gives "kvproc".
    // With no dot, rfind returns npos and the whole name is used.
    const size_t dot = spec.print_processor.rfind(u'.');
    processor.name = spec.print_processor.substr(0, dot);
    processor.dll = spec.print_processor;
    processor.datatypes = {u"RAW", u"NT EMF 1.008"};
    if (!AddPrintProcessor(processor, error)) return false;
  }
  // The record is read back from the registry, so the event goes out with what was stored rather
  // than with the spec.
  DriverRecord installed;
  if (ReadDriver(spec.name, installed)) {
    // A replaced driver upgrades its printers; a new one is initialised.
    if (replacing)
      UpgradePrintersOf(installed);
    else
      SendDriverEvent(installed, DRIVER_EVENT_INITIALIZE);
  }
  return true;
}

bool AddDriverFromFolder(const std::string& host_dir, std::u16string* name, std::string* error) {
  DriverSpec spec;
  if (!ReadDriverManifest(host_dir, spec, error) || !AddDriver(spec, host_dir, error)) return false;
  if (name) *name = spec.name;
  return true;
}

// Refuses while a printer names this driver; a printer whose settings cannot be read does not
// count. The registry entry is removed, but the driver's files stay in the driver directory.
bool RemoveDriver(const std::u16string& name) {
  DriverRecord d;
  if (!ReadDriver(name, d)) return false;
  for (const auto& p : AllPrinters()) {
    PrinterSettings s;
    if (ReadPrinterSettings(p, s) && EqualNoCase(s.driver, d.name)) return false;  // still in use
  }
  // The driver hears of its removal while it is still registered.
  SendDriverEvent(d, DRIVER_EVENT_DELETE);
  Key drivers;
  return OpenKey(HKEY_LOCAL_MACHINE, kDriversKey, KEY_ALL_ACCESS, drivers) == ERROR_SUCCESS &&
         RegDeleteTreeW(drivers.get(), d.name.c_str()) == ERROR_SUCCESS;
}

std::vector<std::u16string> ListDrivers() {
  Key drivers;
  if (OpenKey(HKEY_LOCAL_MACHINE, kDriversKey, KEY_READ, drivers) != ERROR_SUCCESS) return {};
  return ListSubkeys(drivers.get());
}

bool AddPrintProcessor(const PrintProcessorSpec& spec, std::string* error) {
  if (!ValidName(spec.name) || spec.dll.empty()) return Fail(error, "a print processor needs a name and a module");
  if (spec.datatypes.empty()) return Fail(error, "a print processor needs data types");
  RegistryTransaction tx;
  Key key;
  if (CreateKey(HKEY_LOCAL_MACHINE, std::u16string(kProcessorsKey) + u"\\" + spec.name, key) != ERROR_SUCCESS)
    return Fail(error, "registry failure");
  LONG rc = WriteString(key.get(), u"Driver", spec.dll) | WriteMultiString(key.get(), u"Datatypes", spec.datatypes);
  bool emf = false;
  // One data type that begins with "NT EMF", in either case, is enough: "NT EMF 1.008" matches by
  // its first six characters.
  for (const auto& t : spec.datatypes) emf = emf || (t.size() >= 6 && EqualNoCase(t.substr(0, 6), u"NT EMF"));
  if (emf) {
    const PRINTPROCESSOR_CAPS_1 caps{1, spec.nup_options, spec.page_order_flags, spec.copies};
    rc |= WriteValue(key.get(), u"EMF Capabilities", REG_BINARY, &caps, sizeof(caps));
  } else {
    // Registering a name again without an EMF type must not leave the old capabilities behind. The
    // value may be absent, so the result is ignored.
    RegDeleteValueW(key.get(), u"EMF Capabilities");
  }
  if (rc != ERROR_SUCCESS || !tx.Commit()) return Fail(error, "registry failure");
  return true;
}

// Checks names, driver, processor, data type, port and device mode before the registry is written,
// so a refused printer leaves no partial entry.
bool AddPrinter(const PrinterSpec& spec, std::string* error) {
  if (!ValidName(spec.name)) return Fail(error, "unusable printer name");
  if (!spec.server.empty() && (!ValidName(spec.server) || EqualNoCase(spec.server, MachineName())))
    return Fail(error, "unusable server name");
  PrinterLocation p;
  p.name = spec.name;
  p.server = spec.server;
  if (FindPrinter(p.FullName(), p)) return Fail(error, "printer " + ToUtf8(p.FullName()) + " already exists");
  // A printer without a server belongs to the machine; one with a server is a connection of the
  // current user. Server "srv" and printer "Laser" give a key named ",,srv,Laser".
  if (spec.server.empty()) {
    p.root = HKEY_LOCAL_MACHINE;
    p.key_path = std::u16string(kPrintersKey) + u"\\" + spec.name;
  } else {
    p.root = HKEY_CURRENT_USER;
    p.key_path = std::u16string(kConnectionsKey) + u"\\,," + spec.server + u"," + spec.name;
  }
  DriverRecord driver;
  ProcessorRecord proc;
  if (!ReadDriver(spec.driver, driver)) return Fail(error, "unknown driver " + ToUtf8(spec.driver));
  if (!ReadProcessor(spec.print_processor, proc))
    return Fail(error, "unknown print processor " + ToUtf8(spec.print_processor));
  if (!ProcessorHasDatatype(proc, spec.datatype)) return Fail(error, "unknown data type " + ToUtf8(spec.datatype));
  if (spec.port.empty()) return Fail(error, "a printer needs a port");

  PrinterSettings s;
  s.share_name = spec.share_name;
  s.port = spec.port;
  s.driver = driver.name;
  s.comment = spec.comment;
  s.location = spec.location;
  s.print_processor = proc.name;
  s.datatype = spec.datatype;
  // The caller's local and network bits are discarded and exactly one of them is set from the
  // server name, so the attributes agree with where the key lies.
  s.attributes = (spec.attributes & ~(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK)) |
                 (spec.server.empty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK);
  if (!spec.devmode.empty()) {
    // Data shorter than 72 bytes is refused before DevModeSize reads it. A size larger than the
    // data is refused as well, and surplus bytes are cut: with a size of 220 in 300 bytes, the
    // first 220 are kept.
    const size_t n = spec.devmode.size() >= 72 ? DevModeSize(spec.devmode.data()) : 0;
    if (!n || n > spec.devmode.size()) return Fail(error, "the device mode's size fields do not fit its data");
    s.devmode.assign(spec.devmode.begin(), spec.devmode.begin() + static_cast<std::ptrdiff_t>(n));
  }
  RegistryTransaction tx;
  if (WritePrinterSettings(p, s, true) != ERROR_SUCCESS || !tx.Commit()) return Fail(error, "registry failure");
  return true;
}

// The location is looked up first because the later steps still need it once the key is gone. If
// the key cannot be deleted, the per-user device mode and the jobs are left alone.
bool RemovePrinter(const std::u16string& name) {
  PrinterLocation p;
  if (!FindPrinter(name, p)) return false;
  if (RegDeleteTreeW(p.root, p.key_path.c_str()) != ERROR_SUCCESS) return false;
  WritePerUserDevMode(p, {});
  RemoveJobsOf(p.FullName());
  return true;
}

std::vector<std::u16string> ListPrinters() {
  std::vector<std::u16string> out;
  for (const auto& p : AllPrinters()) out.push_back(p.FullName());
  return out;
}

// Follows the printer to its settings and the settings to the driver's record. A failure at one of
// these steps returns false with out unchanged.
bool FindPrinterDriver(const std::u16string& printer_name, PrinterDriverFiles& out) {
  PrinterLocation p;
  PrinterSettings s;
  DriverRecord d;
  if (!FindPrinter(printer_name, p) || !ReadPrinterSettings(p, s) || !ReadDriver(s.driver, d)) return false;
  out = PrinterDriverFiles{};
  out.driver_name = d.name;
  out.driver_path = DriverFilePath(d.driver_file);
  out.config_file = DriverFilePath(d.config_file);
  out.data_file = DriverFilePath(d.data_file);
  out.help_file = DriverFilePath(d.help_file);
  for (const auto& f : d.dependent_files) out.dependent_files.push_back(DriverFilePath(f));
  return true;
}

std::u16string DriverDirectory() { return kDriverVersionDirectory; }
std::u16string SpoolDirectory() { return kSpoolDirectory; }

// Open handles go first, then the jobs, the registry trees and the driver files.
void ResetSpooler() {
  DropAllPrinterHandles();
  RemoveAllJobs();
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPrintersKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kEnvironmentKey);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kFormsKey);
  RegDeleteTreeW(HKEY_CURRENT_USER, u"Printers");
  std::error_code ec;
  const std::string drivers = ToHostPath(kDriverDirectory);
  // An empty host path must not reach remove_all. Errors are collected in ec and ignored, so the
  // rest of the reset still runs.
  if (!drivers.empty()) fs::remove_all(drivers, ec);
  SetUserRestricted(false);
  // Comes after the deletions, so that what it sets up is not swept away by them.
  EnsureWinPrint();
}

size_t OpenPrinterHandleCount() { return PrinterHandleCount(); }

}  // namespace kv::host
