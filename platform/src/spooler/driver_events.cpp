// The spooler's events for a printer's driver, as Windows raises them: AddPrinterW
// initialises the new printer, DeletePrinter and the connection calls say so before the
// printer goes, a refreshed connection cache is announced; a driver installed or removed
// hears DrvDriverEvent and a replaced one upgrades every printer using it
// (DrvUpgradePrinter). The graphics engine hands document events over through
// DocumentEvent. Each call loads the driver's user-interface module for itself.
#include <string>
#include <vector>

#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/printoem.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

// The driver's user-interface module, loaded for one call.
class DriverModule {
 public:
  explicit DriverModule(const DriverRecord& driver) {
    if (!driver.config_file.empty()) module_ = LoadLibraryW(DriverFilePath(driver.config_file).c_str());
  }
  ~DriverModule() {
    if (module_) FreeLibrary(module_);
  }
  DriverModule(const DriverModule&) = delete;
  DriverModule& operator=(const DriverModule&) = delete;
  template <typename Fn>
  Fn Entry(const char* name) const {
    return module_ ? reinterpret_cast<Fn>(GetProcAddress(module_, name)) : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

bool DriverOfPrinter(const std::u16string& full_name, DriverRecord& driver, PrinterLocation* where = nullptr) {
  PrinterLocation p;
  PrinterSettings s;
  if (!FindPrinter(full_name, p) || !ReadPrinterSettings(p, s) || !ReadDriver(s.driver, driver)) return false;
  if (where) *where = p;
  return true;
}

// The strings a DRIVER_INFO_3W of the driver points to, kept while it is used.
struct DriverInfo3 {
  explicit DriverInfo3(const DriverRecord& d)
      : name(d.name),
        environment(kEnvironment),
        driver(DriverFilePath(d.driver_file)),
        data(DriverFilePath(d.data_file)),
        config(DriverFilePath(d.config_file)),
        help(DriverFilePath(d.help_file)),
        monitor(d.monitor),
        datatype(d.datatype) {
    for (const auto& f : d.dependent_files) {
      dependent += DriverFilePath(f);
      dependent.push_back(0);
    }
    dependent.push_back(0);
    info.cVersion = d.version;
    info.pName = name.data();
    info.pEnvironment = environment.data();
    info.pDriverPath = driver.data();
    info.pDataFile = data.data();
    info.pConfigFile = config.data();
    info.pHelpFile = help.data();
    info.pDependentFiles = dependent.data();
    info.pMonitorName = monitor.data();
    info.pDefaultDataType = datatype.data();
  }
  std::u16string name, environment, driver, data, config, help, monitor, datatype, dependent;
  DRIVER_INFO_3W info{};
};

}  // namespace

BOOL SendPrinterEvent(const std::u16string& full_name, INT event) {
  DriverRecord driver;
  if (!DriverOfPrinter(full_name, driver)) return FALSE;
  DriverModule module(driver);
  auto fn = module.Entry<PFN_DrvPrinterEvent>("DrvPrinterEvent");
  if (!fn) return TRUE;  // a driver without the entry point has nothing to do
  std::u16string name = full_name;
  return fn(name.data(), event, PRINTER_EVENT_FLAG_NO_UI, 0);
}

void SendDriverEvent(const DriverRecord& driver, DWORD event) {
  DriverModule module(driver);
  if (auto fn = module.Entry<PFN_DrvDriverEvent>("DrvDriverEvent")) {
    DriverInfo3 info(driver);
    fn(event, 3, reinterpret_cast<LPBYTE>(&info.info), 0);
  }
}

void UpgradePrintersOf(const DriverRecord& driver) {
  DriverModule module(driver);
  auto fn = module.Entry<PFN_DrvUpgradePrinter>("DrvUpgradePrinter");
  if (!fn) return;
  DriverInfo3 files(driver);
  std::u16string old_directory = kDriverVersionDirectory;
  for (const auto& p : AllPrinters()) {
    PrinterSettings s;
    if (!ReadPrinterSettings(p, s) || !EqualNoCase(s.driver, driver.name)) continue;
    std::u16string name = p.FullName();
    DRIVER_UPGRADE_INFO_2W info{};
    info.pPrinterName = name.data();
    info.pOldDriverDirectory = old_directory.data();
    info.cVersion = files.info.cVersion;
    info.pName = files.info.pName;
    info.pEnvironment = files.info.pEnvironment;
    info.pDriverPath = files.info.pDriverPath;
    info.pDataFile = files.info.pDataFile;
    info.pConfigFile = files.info.pConfigFile;
    info.pHelpFile = files.info.pHelpFile;
    info.pDependentFiles = files.info.pDependentFiles;
    info.pMonitorName = files.info.pMonitorName;
    info.pDefaultDataType = files.info.pDefaultDataType;
    fn(2, reinterpret_cast<LPBYTE>(&info));
  }
}

}  // namespace kv::spool

using namespace kv::spool;

namespace {

constexpr char16_t kRemoteKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Remote Printers";

HANDLE OpenForCaller(const std::u16string& name) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE h = nullptr;
  return OpenPrinterW(name.c_str(), &h, &defaults) ? h : nullptr;
}

}  // namespace

HANDLE WINAPI AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter) {
  if (pName && *pName) {
    SetLastError(ERROR_INVALID_NAME);  // only this machine's spooler
    return nullptr;
  }
  if (Level != 2 || !pPrinter) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  if (UserRestricted()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
  kv::host::PrinterSpec spec;
  spec.name = WStr(info->pPrinterName);
  spec.driver = WStr(info->pDriverName);
  spec.port = WStr(info->pPortName);
  if (info->pPrintProcessor && *info->pPrintProcessor) spec.print_processor = info->pPrintProcessor;
  if (info->pDatatype && *info->pDatatype) spec.datatype = info->pDatatype;
  spec.comment = WStr(info->pComment);
  spec.location = WStr(info->pLocation);
  spec.share_name = WStr(info->pShareName);
  spec.attributes = info->Attributes;
  spec.devmode = CopyDevMode(info->pDevMode);
  if (spec.name.empty() || spec.driver.empty() || spec.port.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PrinterLocation existing;
  if (FindPrinter(spec.name, existing)) {
    SetLastError(ERROR_PRINTER_ALREADY_EXISTS);
    return nullptr;
  }
  DriverRecord driver;
  if (!ReadDriver(spec.driver, driver)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return nullptr;
  }
  ProcessorRecord processor;
  if (!ReadProcessor(spec.print_processor, processor)) {
    SetLastError(ERROR_UNKNOWN_PRINTPROCESSOR);
    return nullptr;
  }
  std::string why;
  if (!kv::host::AddPrinter(spec, &why)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SendPrinterEvent(spec.name, PRINTER_EVENT_INITIALIZE);
  HANDLE h = OpenForCaller(spec.name);
  if (!h) SetLastError(ERROR_INVALID_PRINTER_NAME);
  return h;
}

BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
  DWORD error = 0;
  auto handle = PrinterOf(hPrinter, error);
  if (!handle) return Finish(error);
  if (!(handle->granted & (DELETE | PRINTER_ACCESS_ADMINISTER))) return Finish(ERROR_ACCESS_DENIED);
  const std::u16string name = handle->printer.FullName();
  SendPrinterEvent(name, PRINTER_EVENT_DELETE);
  return kv::host::RemovePrinter(name) ? TRUE : Finish(ERROR_INVALID_PRINTER_NAME);
}

BOOL WINAPI AddPrinterConnectionW(LPWSTR pName) {
  const std::u16string full = WStr(pName);
  if (full.size() < 3 || full[0] != u'\\' || full[1] != u'\\') return Finish(ERROR_INVALID_PRINTER_NAME);
  const size_t slash = full.find(u'\\', 2);
  if (slash == std::u16string::npos) return Finish(ERROR_INVALID_PRINTER_NAME);
  const std::u16string server = full.substr(2, slash - 2), name = full.substr(slash + 1);
  Key remote;
  if (OpenKey(HKEY_LOCAL_MACHINE, std::u16string(kRemoteKey) + u"\\" + server + u"\\" + name, KEY_READ, remote) !=
      ERROR_SUCCESS)
    return Finish(ERROR_INVALID_PRINTER_NAME);
  PrinterLocation existing;
  if (FindPrinter(full, existing)) return TRUE;  // connected already
  kv::host::PrinterSpec spec;
  spec.name = name;
  spec.server = server;
  spec.driver = ReadString(remote.get(), u"Printer Driver");
  spec.port = ReadString(remote.get(), u"Port");
  if (spec.port.empty()) spec.port = u"LPT1:";
  if (!kv::host::AddPrinter(spec)) return Finish(ERROR_UNKNOWN_PRINTER_DRIVER);
  SendPrinterEvent(full, PRINTER_EVENT_ADD_CONNECTION);
  return TRUE;
}

BOOL WINAPI DeletePrinterConnectionW(LPWSTR pName) {
  const std::u16string full = WStr(pName);
  PrinterLocation p;
  if (!FindPrinter(full, p) || p.server.empty()) return Finish(ERROR_INVALID_PRINTER_NAME);
  SendPrinterEvent(p.FullName(), PRINTER_EVENT_DELETE_CONNECTION);
  return kv::host::RemovePrinter(p.FullName()) ? TRUE : Finish(ERROR_INVALID_PRINTER_NAME);
}

INT WINAPI DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  DWORD error = 0;
  auto handle = PrinterOf(hPrinter, error);
  DriverRecord driver;
  if (!handle || !DriverOfPrinter(handle->printer.FullName(), driver)) {
    SetLastError(handle ? ERROR_UNKNOWN_PRINTER_DRIVER : error);
    return DOCUMENTEVENT_FAILURE;
  }
  DriverModule module(driver);
  auto fn = module.Entry<PFN_DrvDocumentEvent>("DrvDocumentEvent");
  if (!fn) return DOCUMENTEVENT_UNSUPPORTED;
  return fn(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}

namespace kv::host {

bool PublishRemotePrinter(const std::u16string& server, const std::u16string& name, const std::u16string& driver,
                          const std::u16string& port) {
  Key key;
  if (CreateKey(HKEY_LOCAL_MACHINE, std::u16string(kRemoteKey) + u"\\" + server + u"\\" + name, key) != ERROR_SUCCESS)
    return false;
  return WriteString(key.get(), u"Printer Driver", driver) == ERROR_SUCCESS &&
         WriteString(key.get(), u"Port", port) == ERROR_SUCCESS;
}

bool RefreshPrinterCache(const std::u16string& full_name) {
  PrinterLocation p;
  if (!FindPrinter(full_name, p)) return false;
  return SendPrinterEvent(p.FullName(), PRINTER_EVENT_CACHE_REFRESH) != FALSE;
}

}  // namespace kv::host
