/*
 * Finds where a printer's configuration file lies, decides where an export should go, records that
 * place in the registry and reads and writes the files. A lookup tries the record under the
 * printer's name, then the one under the driver's name, then the first .cfg among the driver's
 * dependent files. An export prefers the printer's own ExportTicketLocation, then a recorded path,
 * and otherwise makes up a file name that the caller is told to record. Records are written as
 * ANSI bytes but read in either form.
 */
#include "config_location.h"

#include <vector>

#include "config_text.h"
#include "platform/codepage.h"
#include "platform/fileapi.h"
#include "platform/registry.h"
#include "platform/winspool.h"

namespace kvcfg {
namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr char16_t kConfigFileValue[] = u"ConfigFile";

// Converts in two passes, the first only to learn the length. Zeros at the end are dropped, so
// data stored with a terminator gives the same path as data without one.
std::u16string AnsiToWide(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return {};
  const int cch = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCCH>(bytes.data()),
                                      static_cast<int>(bytes.size()), nullptr, 0);
  if (cch <= 0) return {};
  std::u16string out(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCCH>(bytes.data()), static_cast<int>(bytes.size()), out.data(),
                      cch);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

// The length passed leaves out the terminator, so the bytes have none either; an empty text gives
// no bytes.
std::vector<BYTE> WideToAnsi(const std::u16string& text) {
  const int cb = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
  std::vector<BYTE> out(cb > 0 ? static_cast<size_t>(cb) : 0);
  if (cb > 0)
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<LPSTR>(out.data()),
                        cb, nullptr, nullptr);
  return out;
}

// A path kept as REG_BINARY (ANSI, without terminator) or as REG_SZ.
std::u16string PathOfValue(DWORD type, const std::vector<BYTE>& data) {
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // The characters are put together from byte pairs, low byte first (41 00 is "A"), so the
    // buffer needs no alignment. An odd last byte is ignored.
    std::u16string s(data.size() / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    while (!s.empty() && s.back() == 0) s.pop_back();
    return s;
  }
  return AnsiToWide(data);
}

std::u16string RecordedPath(const std::u16string& keyName) {
  // An empty name would open the Printers key itself, which belongs to no printer.
  if (keyName.empty()) return {};
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + keyName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return {};
  DWORD type = 0, cb = 0;
  std::u16string path;
  // The first query only asks for the size. Values over 4 * MAX_PATH, or 1040 bytes, count as no
  // record, which bounds the buffer.
  if (RegQueryValueExW(key, kConfigFileValue, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && cb > 0 &&
      cb <= 4 * MAX_PATH) {
    std::vector<BYTE> data(cb);
    if (RegQueryValueExW(key, kConfigFileValue, nullptr, &type, data.data(), &cb) == ERROR_SUCCESS) {
      // The second query sets cb to the bytes really delivered, which may be fewer than were
      // announced.
      data.resize(cb);
      path = PathOfValue(type, data);
    }
  }
  RegCloseKey(key);
  return path;
}

// Owns a printer handle for its scope. A printer that cannot be opened leaves the handle null,
// which callers test through get(). Copying is ruled out because two owners would close the handle
// twice.
class Printer {
 public:
  explicit Printer(const std::u16string& name) {
    if (!OpenPrinterW(name.c_str(), &handle_, nullptr)) handle_ = nullptr;
  }
  ~Printer() {
    if (handle_) ClosePrinter(handle_);
  }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  HANDLE get() const { return handle_; }

  // The driver's name and its dependent files.
  bool Driver(std::u16string& name, std::vector<std::u16string>& dependent) const {
    if (!handle_) return false;
    DWORD cb = 0;
    // Expected to fail: with no buffer it only reports the size needed.
    GetPrinterDriverW(handle_, nullptr, 3, nullptr, 0, &cb);
    if (cb == 0) return false;
    std::vector<BYTE> buffer(cb);
    if (!GetPrinterDriverW(handle_, nullptr, 3, buffer.data(), cb, &cb)) return false;
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    // The structure's strings lie inside buffer, so they are copied out before it goes.
    if (info->pName) name = info->pName;
    // The names stand one after another, each with its own terminator, and an empty name ends the
    // list: "a.dll", "b.cfg", "" gives two files.
    for (LPCWSTR f = info->pDependentFiles; f && *f; f += std::char_traits<char16_t>::length(f) + 1)
      dependent.emplace_back(f);
    return true;
  }

 private:
  HANDLE handle_ = nullptr;
};

bool EndsWithNoCase(const std::u16string& s, std::u16string_view end) {
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // ending.
  return s.size() >= end.size() && SameName(std::u16string_view(s).substr(s.size() - end.size()), end);
}

}  // namespace

// Keeps what follows the last backslash, so "\\server\KV4200" becomes "KV4200"; a local name is
// returned unchanged.
std::u16string PrinterKeyName(const std::u16string& printer) {
  const size_t slash = printer.find_last_of(u'\\');
  return slash == std::u16string::npos ? printer : printer.substr(slash + 1);
}

bool FindPrinterConfiguration(const std::u16string& printer, std::u16string& path, bool* recorded) {
  if (recorded) *recorded = false;
  Printer p(printer);
  if (!p.get()) return false;
  std::u16string driver;
  std::vector<std::u16string> dependent;
  // The result may be ignored: on failure the driver's name and the list stay empty, and both
  // searches below then find nothing.
  p.Driver(driver, dependent);
  // The order matters: a printer's own record overrides the one shared through its driver's name.
  for (const std::u16string& key : {PrinterKeyName(printer), driver}) {
    path = RecordedPath(key);
    if (!path.empty()) {
      if (recorded) *recorded = true;
      return true;
    }
  }
  for (const std::u16string& f : dependent)
    if (EndsWithNoCase(f, u".cfg")) {
      path = f;
      return true;
    }
  return false;
}

bool FindExportDestination(const std::u16string& printer, const std::u16string& configuration, std::u16string& path,
                           bool* record) {
  *record = false;
  {
    // The inner scope closes this handle before FindPrinterConfiguration opens the printer again.
    Printer p(printer);
    DWORD type = 0, cb = 0;
    // ERROR_MORE_DATA is the expected answer to a query without a buffer; any other result means
    // there is no such value to read.
    if (p.get() && GetPrinterDataW(p.get(), u"ExportTicketLocation", &type, nullptr, 0, &cb) == ERROR_MORE_DATA &&
        cb > 0 && cb <= 4 * MAX_PATH) {
      std::vector<BYTE> data(cb);
      if (GetPrinterDataW(p.get(), u"ExportTicketLocation", &type, data.data(), cb, &cb) == ERROR_SUCCESS) {
        data.resize(cb);
        path = PathOfValue(type, data);
        if (!path.empty()) return true;
      }
    }
  }
  bool recorded = false;
  std::u16string found;
  if (!FindPrinterConfiguration(printer, found, &recorded)) return false;
  if (recorded) {
    path = found;
    return true;
  }
  // A file of the printer's own beside the driver's configuration.
  const size_t slash = configuration.find_last_of(u'\\');
  std::u16string name = PrinterKeyName(printer);
  // The name becomes part of a file name, so characters that Windows forbids there turn into "_";
  // backslashes are already gone. With the configuration C:\drv\base.cfg, the printer
  // "\\srv\Lab:1" gets C:\drv\KVCFG-Lab_1.cfg.
  for (char16_t& c : name)
    if (c < 0x20 || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|')
      c = u'_';
  path = (slash == std::u16string::npos ? std::u16string() : configuration.substr(0, slash + 1)) + u"KVCFG-" + name +
         u".cfg";
  *record = true;
  return true;
}

// Creates the printer's key if it is not there yet, and stores the path as bare ANSI bytes, a form
// that PathOfValue reads back.
bool RecordPrinterConfiguration(const std::u16string& printer, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + PrinterKeyName(printer)).c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::vector<BYTE> ansi = WideToAnsi(path);
  const bool ok = RegSetValueExW(key, kConfigFileValue, 0, REG_BINARY, ansi.data(), static_cast<DWORD>(ansi.size())) ==
                  ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool ReadWholeFile(const std::u16string& path, size_t limit, std::string& out) {
  out.clear();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // The size is checked against the limit before memory is taken for it. ReadFile counts in a
  // DWORD, so the limit must fit in one.
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= limit;
  if (ok) {
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file succeeds without a read, and a read that delivers fewer bytes than the size
    // fails.
    ok = out.empty() || (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) &&
                         read == out.size());
  }
  CloseHandle(file);
  if (!ok) out.clear();
  return ok;
}

bool WriteWholeFile(const std::u16string& path, const std::string& text) {
  // The text goes to a neighbouring file first, so the old file keeps its contents until the new
  // one is complete.
  const std::u16string temporary = path + u".new";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = text.empty() || (WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                             written == text.size());
  // The flush stands first in the expression so that it runs even after a failed write, and it
  // needs the handle still open.
  ok = FlushFileBuffers(file) && ok;
  CloseHandle(file);
  // Moved only after CloseHandle, since the file was opened without sharing and could not be
  // renamed while open.
  if (ok) ok = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  // Also reached when the move fails, so no ".new" file is left behind.
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

}  // namespace kvcfg
