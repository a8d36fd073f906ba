// Shared pieces of the spooler: where things live in the registry, printer handles,
// the records read from the registry and the packing of answers into callers' buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/winspool.h"

namespace kv::spool {

// ---- Names and text ---------------------------------------------------------------------
inline constexpr char16_t kPrintKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
inline constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr char16_t kEnvironmentKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64";
inline constexpr char16_t kDriversKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3";
inline constexpr char16_t kProcessorsKey[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Print Processors";
inline constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
inline constexpr char16_t kConnectionsKey[] = u"Printers\\Connections";  // below HKCU
inline constexpr char16_t kPerUserDevModeKey[] = u"Printers\\DevModePerUser";  // below HKCU
inline constexpr char16_t kDefaultDataKey[] = u"PrinterDriverData";
inline constexpr char16_t kEnvironment[] = u"Windows x64";
inline constexpr char16_t kDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64";
inline constexpr char16_t kDriverVersionDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";
inline constexpr char16_t kProcessorDirectory[] = u"C:\\Windows\\System32\\spool\\prtprocs\\x64";
inline constexpr char16_t kSpoolDirectory[] = u"C:\\Windows\\System32\\spool\\PRINTERS";

size_t WLen(LPCWSTR s);
inline std::u16string WStr(LPCWSTR s) { return s ? std::u16string(s, WLen(s)) : std::u16string(); }
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

// The names of this machine and its user, as the spooler reports them in jobs.
std::u16string MachineName();  // without the leading backslashes
std::u16string UserName();

// ---- Registry helpers ----------------------------------------------------------------------
class Key {
 public:
  Key() = default;
  explicit Key(HKEY k) : key_(k) {}
  ~Key() { Close(); }
  Key(Key&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  Key& operator=(Key&& other) noexcept {
    if (this != &other) {
      Close();
      key_ = other.key_;
      other.key_ = nullptr;
    }
    return *this;
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  HKEY* out() {
    Close();
    return &key_;
  }
  void Close() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

LONG OpenKey(HKEY root, const std::u16string& path, REGSAM sam, Key& out);
LONG CreateKey(HKEY root, const std::u16string& path, Key& out);

struct RegValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<uint8_t> data;
};
// The values and subkeys of a key in the registry's order.
std::vector<RegValue> ListValues(HKEY key);
std::vector<std::u16string> ListSubkeys(HKEY key);

bool ReadValue(HKEY key, const std::u16string& name, RegValue& out);
std::u16string ReadString(HKEY key, const std::u16string& name);
DWORD ReadDword(HKEY key, const std::u16string& name, DWORD fallback = 0);
std::vector<std::u16string> ReadMultiString(HKEY key, const std::u16string& name);
LONG WriteValue(HKEY key, const std::u16string& name, DWORD type, const void* data, size_t size);
LONG WriteString(HKEY key, const std::u16string& name, const std::u16string& value);
LONG WriteDword(HKEY key, const std::u16string& name, DWORD value);
LONG WriteMultiString(HKEY key, const std::u16string& name, const std::vector<std::u16string>& values);
std::vector<uint8_t> MultiStringBytes(const std::vector<std::u16string>& values);

// ---- Device modes ----------------------------------------------------------------------------
// A device mode's total size from its public part: dmSize at byte 68 plus dmDriverExtra
// at byte 70. Zero when the block cannot be one.
size_t DevModeSize(const void* devmode);
std::vector<uint8_t> CopyDevMode(const void* devmode);

// ---- Printers ----------------------------------------------------------------------------------
struct PrinterLocation {
  HKEY root = nullptr;       // HKEY_LOCAL_MACHINE, or HKEY_CURRENT_USER for a connection
  std::u16string key_path;   // the printer's key
  std::u16string name;       // the printer's own name
  std::u16string server;     // empty for a local printer
  std::u16string FullName() const { return server.empty() ? name : u"\\\\" + server + u"\\" + name; }
};

// "name", "\\server\name" or "\\<this machine>\name"; false when no such printer is
// installed. The name takes the case it was installed with.
bool FindPrinter(std::u16string_view full_name, PrinterLocation& out);
std::vector<PrinterLocation> AllPrinters();  // local ones first, each in installation order

struct PrinterSettings {
  std::u16string share_name, port, driver, comment, location, sep_file, print_processor, datatype,
      parameters;
  DWORD attributes = 0, priority = 1, default_priority = 0, start_time = 0, until_time = 0, status = 0;
  std::vector<uint8_t> devmode;  // the global default; empty when none
};
// The settings a caller needs, read from the printer's key; those not asked for keep
// their defaults.
enum PrinterFields : unsigned {
  kPrinterDriver = 1u << 0,
  kPrinterDescriptive = 1u << 1,  // comment and location
  kPrinterAttributes = 1u << 2,
  kPrinterDevMode = 1u << 3,
  kPrinterAll = ~0u,
};
bool ReadPrinterSettings(const PrinterLocation& printer, PrinterSettings& out, unsigned fields = kPrinterAll);
// Writes every setting (the device mode only when given) and keeps "DsSpooler" in step.
LONG WritePrinterSettings(const PrinterLocation& printer, const PrinterSettings& settings, bool write_devmode);

std::vector<uint8_t> ReadPerUserDevMode(const PrinterLocation& printer);
LONG WritePerUserDevMode(const PrinterLocation& printer, const std::vector<uint8_t>& devmode);

// ---- Drivers and print processors -------------------------------------------------------------
struct DriverRecord {
  std::u16string name, driver_file, config_file, data_file, help_file, monitor, datatype;
  std::vector<std::u16string> dependent_files;  // file names
  DWORD version = 3;
};
bool ReadDriver(const std::u16string& name, DriverRecord& out);
// The full path of a driver file ("" stays "").
std::u16string DriverFilePath(const std::u16string& file);

struct ProcessorRecord {
  std::u16string name, dll;
  std::vector<std::u16string> datatypes;
  PRINTPROCESSOR_CAPS_1 emf_caps{};
};
// WinPrint is put back whenever it is missing.
void EnsureWinPrint();
bool ReadProcessor(const std::u16string& name, ProcessorRecord& out);
std::vector<ProcessorRecord> AllProcessors();
bool ProcessorHasDatatype(const ProcessorRecord& p, const std::u16string& datatype);

// ---- The driver's events ----------------------------------------------------------------------
// DrvPrinterEvent of the printer's driver; TRUE also when the driver has no such entry.
BOOL SendPrinterEvent(const std::u16string& full_name, INT event);
// DrvDriverEvent (level 3) of an installed or removed driver.
void SendDriverEvent(const DriverRecord& driver, DWORD event);
// DrvUpgradePrinter (level 2) for each printer of a replaced driver.
void UpgradePrintersOf(const DriverRecord& driver);

// ---- Handles -----------------------------------------------------------------------------------
struct JobInProgress;

struct PrinterHandle {
  bool server = false;
  PrinterLocation printer;  // unused for the server
  ACCESS_MASK granted = 0;
  std::u16string datatype;       // from PRINTER_DEFAULTS
  std::vector<uint8_t> devmode;  // from PRINTER_DEFAULTS
  std::mutex lock;               // guards job
  std::shared_ptr<JobInProgress> job;
};

HANDLE InsertPrinterHandle(std::shared_ptr<PrinterHandle> handle);
std::shared_ptr<PrinterHandle> LookupPrinterHandle(HANDLE h);
std::shared_ptr<PrinterHandle> RemovePrinterHandle(HANDLE h);
void DropAllPrinterHandles();
size_t PrinterHandleCount();

bool UserRestricted();

// A printer handle whose printer is still installed, or null with the error to report
// (ERROR_INVALID_HANDLE, or ERROR_INVALID_PRINTER_NAME when it was removed).
std::shared_ptr<PrinterHandle> PrinterOf(HANDLE h, DWORD& error);

// Ends a handle's job in progress without keeping anything of it.
void AbortJob(PrinterHandle& handle);
void RemoveJobsOf(const std::u16string& printer_full_name);
void RemoveAllJobs();
DWORD JobCount(const std::u16string& printer_full_name);

// ---- Packing -------------------------------------------------------------------------------------
// Lays out records and the strings and blocks they point to in a caller's buffer. A
// first pass measures (nothing is written), the second fills the buffer.
class Packer {
 public:
  Packer(BYTE* buffer, size_t capacity, size_t fixed_size)
      : buffer_(buffer), capacity_(capacity), cursor_(fixed_size) {}

  bool writing() const { return buffer_ != nullptr; }
  size_t size() const { return cursor_; }
  // True when the second pass needed more than the first measured (the data changed
  // in between); nothing was written past the buffer.
  bool overflowed() const { return overflow_; }

  template <class T>
  void Record(size_t index, const T& record) {
    if (buffer_) std::memcpy(buffer_ + index * sizeof(T), &record, sizeof(T));
  }
  LPWSTR String(std::u16string_view s);
  LPWSTR StringOrNull(std::u16string_view s) { return s.empty() ? nullptr : String(s); }
  LPWSTR MultiString(const std::vector<std::u16string>& values);
  BYTE* Bytes(const void* data, size_t size, size_t align);
  LPDEVMODEW DevMode(const std::vector<uint8_t>& devmode) {
    return devmode.empty() ? nullptr : reinterpret_cast<LPDEVMODEW>(Bytes(devmode.data(), devmode.size(), 8));
  }

 private:
  BYTE* Place(size_t size, size_t align);

  BYTE* buffer_;
  size_t capacity_;
  size_t cursor_;
  bool overflow_ = false;
};

// Runs fill(Packer&) to measure, then, when the answer fits cbBuf, again to write.
// Sets *pcbNeeded; answers ERROR_SUCCESS or ERROR_INSUFFICIENT_BUFFER.
template <class Fill>
DWORD Pack(size_t fixed_size, BYTE* buffer, DWORD cbBuf, LPDWORD pcbNeeded, Fill fill) {
  Packer measure(nullptr, 0, fixed_size);
  fill(measure);
  const size_t needed = measure.size();
  if (pcbNeeded) *pcbNeeded = static_cast<DWORD>(needed);
  if (!needed) return ERROR_SUCCESS;
  if (!buffer || needed > cbBuf) return ERROR_INSUFFICIENT_BUFFER;
  Packer write(buffer, cbBuf, fixed_size);
  fill(write);
  if (write.overflowed()) {
    if (pcbNeeded) *pcbNeeded = static_cast<DWORD>(write.size());
    return ERROR_INSUFFICIENT_BUFFER;
  }
  return ERROR_SUCCESS;
}

// The BOOL-returning calls' ending: sets the last error when it is not ERROR_SUCCESS.
BOOL Finish(DWORD error);

}  // namespace kv::spool
