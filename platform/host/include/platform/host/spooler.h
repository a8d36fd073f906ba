// Control of the spooler stand-in, for kvhost and tests: drivers, print processors and
// printers are installed here (into the registry, as on Windows), the current user's
// rights are chosen, and the jobs captured in the spool folder are listed.
//
// Layout, as the spooler keeps it:
//   HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\<name>     a local printer:
//       its settings ("Port", "Printer Driver", "Default DevMode" ...), its printer data
//       below "PrinterDriverData", the other printer-data keys beside it ("DsSpooler" ...)
//   HKCU\Printers\Connections\,,<server>,<name>                      a connection, alike
//   HKCU\Printers\DevModePerUser, value <printer name>               the user's device mode
//   HKLM\...\Print\Environments\Windows x64\Drivers\Version-3\<driver>
//   HKLM\...\Print\Environments\Windows x64\Print Processors\<name>
//   HKLM\...\Print\Forms                                              the added forms
// Driver files live in C:\Windows\System32\spool\drivers\x64\3, captured jobs in
// C:\Windows\System32\spool\PRINTERS (<id>.SPL holds the data, <id>.SHD describes it).
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_SPOOLER)
#error "the host's hands on spooler: for host/, tests and the platform modules that import spooler"
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base.h"

namespace kv::host {

struct DriverSpec {
  std::u16string name;
  // File names in the driver directory.
  std::u16string driver_file;  // the rendering module
  std::u16string config_file;  // the user-interface module (the core driver's)
  std::u16string data_file;    // the printer description
  std::u16string help_file;
  std::vector<std::u16string> dependent_files;
  std::u16string monitor;
  std::u16string default_datatype = u"RAW";
  // The driver's print processor module, installed with it under its name without the
  // extension (data types RAW and NT EMF 1.008); none when empty.
  std::u16string print_processor;
  // Values written into the driver's registry key (as its setup file's AddReg does).
  std::vector<std::pair<std::u16string, std::u16string>> registry_values;
};

// A driver folder describes itself in the text file "driver.ini" (UTF-8):
//   [Driver]
//   Name=Kelvane Sample PCL 6
//   DriverFile=UNIDRV.DLL
//   ConfigFile=UNIDRVUI.DLL
//   DataFile=KVSAMPLE.GPD
//   HelpFile=UNIDRV.HLP
//   DependentFiles=KVDRVUI.DLL,KVDLGLIB.DLL
//   Monitor=
//   DefaultDataType=RAW
//   PrintProcessor=KVPRPROC.DLL
//   [Registry]
//   DEMFileName=kvext.xml        (REG_SZ values of the driver's key)
// Lines starting with ';' are comments; names are case-insensitive.
bool ReadDriverManifest(const std::string& host_dir, DriverSpec& spec, std::string* error = nullptr);

// Copies the regular files of host_dir (not its subfolders) into the driver directory,
// replacing files of the same name, and registers the driver (replacing a driver of
// that name). An empty host_dir registers without copying.
bool AddDriver(const DriverSpec& spec, const std::string& host_dir, std::string* error = nullptr);
// ReadDriverManifest and AddDriver; the driver's name goes to *name when given.
bool AddDriverFromFolder(const std::string& host_dir, std::u16string* name = nullptr,
                         std::string* error = nullptr);
bool RemoveDriver(const std::u16string& name);
std::vector<std::u16string> ListDrivers();

// WinPrint (WINPRINT.DLL; RAW, the NT EMF data types and TEXT) is always there; the
// maker's print processor is added like this.
struct PrintProcessorSpec {
  std::u16string name;  // "KVPRPROC"
  std::u16string dll;   // "KVPRPROC.DLL"
  std::vector<std::u16string> datatypes;
  // The capabilities answered for the EMF data types ("PrintProcCaps_EMF").
  DWORD nup_options = 0x812B;  // 1, 2, 4, 6, 9 and 16 pages per sheet
  DWORD page_order_flags = 0x1 | 0x2;
  DWORD copies = 0xFFFFFFFFu;
};
bool AddPrintProcessor(const PrintProcessorSpec& spec, std::string* error = nullptr);

struct PrinterSpec {
  std::u16string name;
  std::u16string server;  // empty: a local printer; else a connection to \\server\name
  std::u16string driver;
  std::u16string port = u"LPT1:";
  std::u16string print_processor = u"WinPrint";
  std::u16string datatype = u"RAW";
  std::u16string location;
  std::u16string comment;
  std::u16string share_name;
  DWORD attributes = 0;  // PRINTER_ATTRIBUTE_LOCAL or _NETWORK is added
  std::vector<uint8_t> devmode;  // the global default device mode; none when empty
};
// Fails with a message when the name is taken or unusable, or the driver, print
// processor or data type is unknown.
bool AddPrinter(const PrinterSpec& spec, std::string* error = nullptr);
// Removes the printer, its printer data, its per-user device mode and its jobs. A
// connection is named "\\server\name".
bool RemovePrinter(const std::u16string& name);
// Local printers first, then connections ("\\server\name"), each in installation order.
std::vector<std::u16string> ListPrinters();

// The installed driver files of a printer, as full Windows paths (empty when the
// printer or its driver is unknown). The core driver finds its configuration here.
struct PrinterDriverFiles {
  std::u16string driver_name;
  std::u16string driver_path;
  std::u16string config_file;
  std::u16string data_file;
  std::u16string help_file;
  std::vector<std::u16string> dependent_files;
};
bool FindPrinterDriver(const std::u16string& printer_name, PrinterDriverFiles& out);

// A printer of another server that AddPrinterConnectionW("\\server\name") may connect
// to, with the driver (installed here) that the connection uses.
bool PublishRemotePrinter(const std::u16string& server, const std::u16string& name, const std::u16string& driver,
                          const std::u16string& port = u"LPT1:");
// The connection's cached copy was refreshed: its driver hears PRINTER_EVENT_CACHE_REFRESH.
bool RefreshPrinterCache(const std::u16string& full_name);

// "C:\Windows\System32\spool\drivers\x64\3" and "C:\Windows\System32\spool\PRINTERS".
std::u16string DriverDirectory();
std::u16string SpoolDirectory();

// The current user's rights on every printer of this process. A restricted user may
// only open printers for use: administer rights (PRINTER_ALL_ACCESS included) are
// refused, so printer data and forms cannot be written. Full rights by default.
void SetUserRestricted(bool restricted);
bool IsUserRestricted();

struct SpooledJob {
  DWORD id = 0;
  std::u16string printer;
  std::u16string document;
  std::u16string datatype;
  std::u16string user;
  std::u16string output_file;
  DWORD pages = 0;
  DWORD status = 0;
  uint64_t submitted = 0;  // UTC FILETIME
  uint64_t size = 0;
  std::string data_path;  // host path of the job's data
};
// The completed jobs in the spool folder (of one printer, or all for an empty name), by id.
std::vector<SpooledJob> ListSpooledJobs(const std::u16string& printer = u"");
// The data of a completed job; false when there is no such job.
bool ReadSpooledJob(DWORD id, std::string& data);

// Back to a spooler with no printers, drivers, added forms or jobs and only WinPrint;
// open printer handles are dropped and the user has full rights again.
void ResetSpooler();

// The number of open printer handles (for leak checks in tests).
size_t OpenPrinterHandleCount();

}  // namespace kv::host
