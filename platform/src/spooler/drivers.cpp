// Printer drivers: their registry keys, GetPrinterDriverW and the driver and
// print-processor directories.
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

struct EnvironmentName {
  const char16_t* name;
  const char16_t* folder;
};
constexpr EnvironmentName kEnvironments[] = {{u"Windows x64", u"x64"},
                                             {u"Windows NT x86", u"W32X86"},
                                             {u"Windows IA64", u"IA64"},
                                             {u"Windows ARM64", u"ARM64"},
                                             {u"Windows 4.0", u"WIN40"}};

// The folder of an environment (null means this machine's); false for an unknown name.
bool EnvironmentFolder(LPCWSTR environment, std::u16string& folder) {
  if (!environment || !*environment) {
    folder = u"x64";
    return true;
  }
  for (const auto& e : kEnvironments) {
    if (EqualNoCase(WStr(environment), e.name)) {
      folder = e.folder;
      return true;
    }
  }
  return false;
}

bool IsThisMachine(LPCWSTR server) {
  std::u16string s = WStr(server);
  if (s.empty()) return true;
  if (s.size() > 2 && s[0] == u'\\' && s[1] == u'\\') s = s.substr(2);
  return EqualNoCase(s, MachineName());
}

// A directory of the spooler below "spool\<kind>" (local) or the server's "print$" share.
BOOL AnswerDirectory(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level, LPBYTE out, DWORD cbBuf, LPDWORD pcbNeeded,
                     const std::u16string& local_base, const std::u16string& share_part) {
  if (!pcbNeeded) return Finish(ERROR_INVALID_PARAMETER);
  std::u16string folder;
  if (!EnvironmentFolder(pEnvironment, folder)) return Finish(ERROR_INVALID_ENVIRONMENT);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  std::u16string server = WStr(pName);
  if (server.size() > 2 && server[0] == u'\\' && server[1] == u'\\') server = server.substr(2);
  const std::u16string path = IsThisMachine(pName) ? local_base + u"\\" + folder
                                                   : u"\\\\" + server + u"\\print$\\" + share_part + folder;
  const DWORD needed = static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR));
  *pcbNeeded = needed;
  if (!out || cbBuf < needed) return Finish(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, path.c_str(), needed);
  return TRUE;
}

}  // namespace

std::u16string DriverFilePath(const std::u16string& file) {
  return file.empty() ? file : std::u16string(kDriverVersionDirectory) + u"\\" + file;
}

bool ReadDriver(const std::u16string& name, DriverRecord& out) {
  if (name.empty() || name.find(u'\\') != std::u16string::npos) return false;
  Key drivers;
  if (OpenKey(HKEY_LOCAL_MACHINE, kDriversKey, KEY_READ, drivers) != ERROR_SUCCESS) return false;
  Key key;
  if (OpenKey(drivers.get(), name, KEY_READ, key) != ERROR_SUCCESS) return false;
  out = DriverRecord{};
  out.name = name;
  for (const auto& sub : ListSubkeys(drivers.get()))  // the name as installed
    if (EqualNoCase(sub, name)) out.name = sub;
  HKEY k = key.get();
  out.driver_file = ReadString(k, u"Driver");
  out.config_file = ReadString(k, u"Configuration File");
  out.data_file = ReadString(k, u"Data File");
  out.help_file = ReadString(k, u"Help File");
  out.dependent_files = ReadMultiString(k, u"Dependent Files");
  out.monitor = ReadString(k, u"Monitor");
  out.datatype = ReadString(k, u"Datatype");
  out.version = ReadDword(k, u"Version", 3);
  return true;
}

}  // namespace kv::spool

using namespace kv::spool;

BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPCWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (!pcbNeeded) return Finish(ERROR_INVALID_PARAMETER);
  std::u16string folder;
  if (!EnvironmentFolder(pEnvironment, folder)) return Finish(ERROR_INVALID_ENVIRONMENT);
  if (Level < 1 || Level > 3) return Finish(ERROR_INVALID_LEVEL);
  PrinterSettings s;
  DriverRecord d;
  if (!ReadPrinterSettings(h->printer, s, kPrinterDriver)) return Finish(ERROR_INVALID_PRINTER_NAME);
  // Drivers are installed for this machine's environment only.
  if (folder != u"x64" || !ReadDriver(s.driver, d)) return Finish(ERROR_UNKNOWN_PRINTER_DRIVER);

  const size_t fixed = Level == 1 ? sizeof(DRIVER_INFO_1W) : Level == 2 ? sizeof(DRIVER_INFO_2W) : sizeof(DRIVER_INFO_3W);
  return Finish(Pack(fixed, pDriverInfo, cbBuf, pcbNeeded, [&](Packer& pk) {
    if (Level == 1) {
      DRIVER_INFO_1W r{pk.String(d.name)};
      pk.Record(0, r);
      return;
    }
    DRIVER_INFO_3W r{};
    r.cVersion = d.version;
    r.pName = pk.String(d.name);
    r.pEnvironment = pk.String(kEnvironment);
    r.pDriverPath = pk.String(DriverFilePath(d.driver_file));
    r.pDataFile = pk.String(DriverFilePath(d.data_file));
    r.pConfigFile = pk.String(DriverFilePath(d.config_file));
    if (Level == 2) {
      DRIVER_INFO_2W r2{r.cVersion, r.pName, r.pEnvironment, r.pDriverPath, r.pDataFile, r.pConfigFile};
      pk.Record(0, r2);
      return;
    }
    r.pHelpFile = pk.StringOrNull(DriverFilePath(d.help_file));
    std::vector<std::u16string> deps;
    for (const auto& f : d.dependent_files) deps.push_back(DriverFilePath(f));
    r.pDependentFiles = deps.empty() ? nullptr : pk.MultiString(deps);
    r.pMonitorName = pk.StringOrNull(d.monitor);
    r.pDefaultDataType = pk.String(d.datatype);
    pk.Record(0, r);
  }));
}

BOOL WINAPI GetPrinterDriverDirectoryW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  return AnswerDirectory(pName, pEnvironment, Level, pDriverDirectory, cbBuf, pcbNeeded,
                         u"C:\\Windows\\System32\\spool\\drivers", u"");
}

BOOL WINAPI GetPrintProcessorDirectoryW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                        DWORD cbBuf, LPDWORD pcbNeeded) {
  return AnswerDirectory(pName, pEnvironment, Level, pPrintProcessorInfo, cbBuf, pcbNeeded,
                         u"C:\\Windows\\System32\\spool\\prtprocs", u"prtprocs\\");
}
