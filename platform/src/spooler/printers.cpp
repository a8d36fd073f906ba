// Printers in the registry, printer handles, OpenPrinterW and ClosePrinter.
#include <atomic>
#include <unordered_map>

#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

std::atomic<bool> g_restricted{false};

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<PrinterHandle>> entries;
  uintptr_t next = 1;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;  // never destroyed: handles may be closed at exit
  return *table;
}

// Printer handles are far from the kernel's small handle values, so that a printer
// handle given to CloseHandle cannot reach a kernel object.
constexpr uintptr_t kHandleBase = uintptr_t{0x5000} << 32;

bool UsableName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"\\,") == std::u16string_view::npos && name.size() < 256;
}

std::u16string ConnectionKeyName(const std::u16string& server, const std::u16string& name) {
  return u",," + server + u"," + name;
}

bool LocalPrinter(std::u16string_view name, PrinterLocation& out) {
  if (!UsableName(name)) return false;
  PrinterLocation p;
  p.root = HKEY_LOCAL_MACHINE;
  p.key_path = std::u16string(kPrintersKey) + u"\\" + std::u16string(name);
  Key key;
  // Other keys may sit here too (the maker's installer keeps values under a key named
  // after the driver); only a key with a driver is a printer.
  RegValue driver;
  if (OpenKey(p.root, p.key_path, KEY_READ, key) != ERROR_SUCCESS || !ReadValue(key.get(), u"Printer Driver", driver))
    return false;
  p.name = ReadString(key.get(), u"Name");
  if (p.name.empty()) p.name = std::u16string(name);
  out = std::move(p);
  return true;
}

bool Connection(std::u16string_view server, std::u16string_view name, PrinterLocation& out) {
  if (!UsableName(server) || !UsableName(name)) return false;
  PrinterLocation p;
  p.root = HKEY_CURRENT_USER;
  p.key_path = std::u16string(kConnectionsKey) + u"\\" + ConnectionKeyName(std::u16string(server), std::u16string(name));
  Key key;
  if (OpenKey(p.root, p.key_path, KEY_READ, key) != ERROR_SUCCESS) return false;
  p.name = ReadString(key.get(), u"Name");
  p.server = ReadString(key.get(), u"Server");
  if (p.name.empty()) p.name = std::u16string(name);
  if (p.server.empty()) p.server = std::u16string(server);
  out = std::move(p);
  return true;
}

// Splits "\\server\rest" into its parts; false for a name without the two backslashes.
bool SplitServer(std::u16string_view full, std::u16string_view& server, std::u16string_view& rest) {
  if (full.size() < 3 || full[0] != u'\\' || full[1] != u'\\') return false;
  std::u16string_view tail = full.substr(2);
  const size_t slash = tail.find(u'\\');
  server = tail.substr(0, slash);
  rest = slash == std::u16string_view::npos ? std::u16string_view() : tail.substr(slash + 1);
  return true;
}

// Maps generic rights onto the printer's or the server's own rights.
ACCESS_MASK MapGeneric(ACCESS_MASK access, bool server) {
  ACCESS_MASK out = access & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
  if (access & GENERIC_READ) out |= server ? SERVER_READ : PRINTER_READ;
  if (access & GENERIC_WRITE) out |= server ? SERVER_WRITE : PRINTER_WRITE;
  if (access & GENERIC_EXECUTE) out |= server ? SERVER_EXECUTE : PRINTER_EXECUTE;
  if (access & GENERIC_ALL) out |= server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  return out;
}

}  // namespace

bool UserRestricted() { return g_restricted.load(); }

bool FindPrinter(std::u16string_view full_name, PrinterLocation& out) {
  std::u16string_view server, rest;
  if (!SplitServer(full_name, server, rest)) return LocalPrinter(full_name, out);
  if (EqualNoCase(server, MachineName())) return LocalPrinter(rest, out);
  return Connection(server, rest, out);
}

std::vector<PrinterLocation> AllPrinters() {
  std::vector<PrinterLocation> out;
  Key key;
  if (OpenKey(HKEY_LOCAL_MACHINE, kPrintersKey, KEY_READ, key) == ERROR_SUCCESS) {
    for (const auto& name : ListSubkeys(key.get())) {
      PrinterLocation p;
      if (LocalPrinter(name, p)) out.push_back(std::move(p));
    }
  }
  if (OpenKey(HKEY_CURRENT_USER, kConnectionsKey, KEY_READ, key) == ERROR_SUCCESS) {
    for (const auto& sub : ListSubkeys(key.get())) {
      // ",,server,name"
      if (sub.size() < 5 || sub[0] != u',' || sub[1] != u',') continue;
      const size_t comma = sub.find(u',', 2);
      if (comma == std::u16string::npos) continue;
      PrinterLocation p;
      if (Connection(std::u16string_view(sub).substr(2, comma - 2), std::u16string_view(sub).substr(comma + 1), p))
        out.push_back(std::move(p));
    }
  }
  return out;
}

bool ReadPrinterSettings(const PrinterLocation& printer, PrinterSettings& out, unsigned fields) {
  Key key;
  if (OpenKey(printer.root, printer.key_path, KEY_READ, key) != ERROR_SUCCESS) return false;
  HKEY k = key.get();
  out = PrinterSettings{};
  if (fields & kPrinterDriver) out.driver = ReadString(k, u"Printer Driver");
  if (fields & kPrinterDescriptive) {
    out.comment = ReadString(k, u"Description");
    out.location = ReadString(k, u"Location");
  }
  if (fields & kPrinterAttributes) out.attributes = ReadDword(k, u"Attributes");
  const unsigned named = kPrinterDriver | kPrinterDescriptive | kPrinterAttributes | kPrinterDevMode;
  if (fields & ~named) {
    out.share_name = ReadString(k, u"Share Name");
    out.port = ReadString(k, u"Port");
    out.sep_file = ReadString(k, u"Separator File");
    out.print_processor = ReadString(k, u"Print Processor");
    out.datatype = ReadString(k, u"Datatype");
    out.parameters = ReadString(k, u"Parameters");
    out.priority = ReadDword(k, u"Priority", 1);
    out.default_priority = ReadDword(k, u"Default Priority");
    out.start_time = ReadDword(k, u"StartTime");
    out.until_time = ReadDword(k, u"UntilTime");
    out.status = ReadDword(k, u"Status");
  }
  RegValue dm;
  if ((fields & kPrinterDevMode) && ReadValue(k, u"Default DevMode", dm) && dm.data.size() >= 72) {
    const size_t n = DevModeSize(dm.data.data());
    if (n && n <= dm.data.size()) out.devmode.assign(dm.data.begin(), dm.data.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return true;
}

LONG WritePrinterSettings(const PrinterLocation& printer, const PrinterSettings& s, bool write_devmode) {
  Key key;
  LONG rc = CreateKey(printer.root, printer.key_path, key);
  if (rc != ERROR_SUCCESS) return rc;
  HKEY k = key.get();
  const struct {
    const char16_t* name;
    const std::u16string& value;
  } strings[] = {{u"Name", printer.name},
                 {u"Share Name", s.share_name},
                 {u"Port", s.port},
                 {u"Printer Driver", s.driver},
                 {u"Description", s.comment},
                 {u"Location", s.location},
                 {u"Separator File", s.sep_file},
                 {u"Print Processor", s.print_processor},
                 {u"Datatype", s.datatype},
                 {u"Parameters", s.parameters}};
  for (const auto& v : strings)
    if ((rc = WriteString(k, v.name, v.value)) != ERROR_SUCCESS) return rc;
  if (!printer.server.empty() && (rc = WriteString(k, u"Server", printer.server)) != ERROR_SUCCESS) return rc;
  const struct {
    const char16_t* name;
    DWORD value;
  } dwords[] = {{u"Attributes", s.attributes}, {u"Priority", s.priority},    {u"Default Priority", s.default_priority},
                {u"StartTime", s.start_time},  {u"UntilTime", s.until_time}, {u"Status", s.status}};
  for (const auto& v : dwords)
    if ((rc = WriteDword(k, v.name, v.value)) != ERROR_SUCCESS) return rc;
  if (write_devmode) {
    rc = s.devmode.empty() ? RegDeleteValueW(k, u"Default DevMode")
                           : WriteValue(k, u"Default DevMode", REG_BINARY, s.devmode.data(), s.devmode.size());
    if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
  }
  Key data;
  if ((rc = CreateKey(k, kDefaultDataKey, data)) != ERROR_SUCCESS) return rc;

  // What the directory service would publish; the plug-in reads the driver's name here.
  Key ds;
  if ((rc = CreateKey(k, u"DsSpooler", ds)) != ERROR_SUCCESS) return rc;
  const std::u16string server = printer.server.empty() ? MachineName() : printer.server;
  const struct {
    const char16_t* name;
    std::u16string value;
  } published[] = {{u"driverName", s.driver},
                   {u"printerName", printer.name},
                   {u"serverName", server},
                   {u"shortServerName", server},
                   {u"uNCName", u"\\\\" + server + u"\\" + printer.name},
                   {u"description", s.comment},
                   {u"location", s.location},
                   {u"printShareName", s.share_name},
                   {u"printSpooling", u"PrintAfterSpooled"}};
  for (const auto& v : published)
    if ((rc = WriteString(ds.get(), v.name, v.value)) != ERROR_SUCCESS) return rc;
  if ((rc = WriteMultiString(ds.get(), u"portName", {s.port})) != ERROR_SUCCESS) return rc;
  if ((rc = WriteDword(ds.get(), u"versionNumber", 4)) != ERROR_SUCCESS) return rc;
  return WriteDword(ds.get(), u"priority", s.priority);
}

std::vector<uint8_t> ReadPerUserDevMode(const PrinterLocation& printer) {
  Key key;
  RegValue v;
  if (OpenKey(HKEY_CURRENT_USER, kPerUserDevModeKey, KEY_READ, key) != ERROR_SUCCESS ||
      !ReadValue(key.get(), printer.FullName(), v))
    return {};
  const size_t n = v.data.size() >= 72 ? DevModeSize(v.data.data()) : 0;
  if (!n || n > v.data.size()) return {};
  v.data.resize(n);
  return v.data;
}

LONG WritePerUserDevMode(const PrinterLocation& printer, const std::vector<uint8_t>& devmode) {
  Key key;
  LONG rc = CreateKey(HKEY_CURRENT_USER, kPerUserDevModeKey, key);
  if (rc != ERROR_SUCCESS) return rc;
  if (devmode.empty()) {
    rc = RegDeleteValueW(key.get(), printer.FullName().c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
  }
  return WriteValue(key.get(), printer.FullName(), REG_BINARY, devmode.data(), devmode.size());
}

// ---- Handles ---------------------------------------------------------------------------------

HANDLE InsertPrinterHandle(std::shared_ptr<PrinterHandle> handle) {
  HandleTable& t = Handles();
  std::lock_guard lock(t.lock);
  const uintptr_t value = kHandleBase + t.next++ * 8;
  t.entries.emplace(value, std::move(handle));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<PrinterHandle> LookupPrinterHandle(HANDLE h) {
  HandleTable& t = Handles();
  std::lock_guard lock(t.lock);
  auto it = t.entries.find(reinterpret_cast<uintptr_t>(h));
  return it == t.entries.end() ? nullptr : it->second;
}

std::shared_ptr<PrinterHandle> RemovePrinterHandle(HANDLE h) {
  HandleTable& t = Handles();
  std::lock_guard lock(t.lock);
  auto it = t.entries.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.entries.end()) return nullptr;
  std::shared_ptr<PrinterHandle> out = std::move(it->second);
  t.entries.erase(it);
  return out;
}

void DropAllPrinterHandles() {
  std::unordered_map<uintptr_t, std::shared_ptr<PrinterHandle>> dropped;
  {
    HandleTable& t = Handles();
    std::lock_guard lock(t.lock);
    dropped.swap(t.entries);
  }
  for (auto& [value, handle] : dropped) {
    std::lock_guard lock(handle->lock);
    AbortJob(*handle);
  }
}

size_t PrinterHandleCount() {
  HandleTable& t = Handles();
  std::lock_guard lock(t.lock);
  return t.entries.size();
}

std::shared_ptr<PrinterHandle> PrinterOf(HANDLE h, DWORD& error) {
  std::shared_ptr<PrinterHandle> handle = LookupPrinterHandle(h);
  if (!handle || handle->server) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  Key key;
  if (OpenKey(handle->printer.root, handle->printer.key_path, KEY_READ, key) != ERROR_SUCCESS) {
    error = ERROR_INVALID_PRINTER_NAME;
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return handle;
}

}  // namespace kv::spool

using namespace kv::spool;

BOOL WINAPI OpenPrinterW(LPCWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  if (!phPrinter) return Finish(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  auto handle = std::make_shared<PrinterHandle>();
  const std::u16string name = WStr(pPrinterName);
  std::u16string_view server, rest;
  if (name.empty() || (SplitServer(name, server, rest) && rest.empty() && EqualNoCase(server, MachineName()))) {
    handle->server = true;
  } else if (!FindPrinter(name, handle->printer)) {
    return Finish(ERROR_INVALID_PRINTER_NAME);
  }

  const bool srv = handle->server;
  ACCESS_MASK wanted = MapGeneric(pDefault ? pDefault->DesiredAccess : 0, srv);
  const ACCESS_MASK full = srv ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS | PRINTER_ACCESS_MANAGE_LIMITED;
  const ACCESS_MASK allowed = SYNCHRONIZE | (UserRestricted() ? (srv ? SERVER_READ : PRINTER_READ) : full);
  if (wanted & MAXIMUM_ALLOWED) wanted = (wanted & ~MAXIMUM_ALLOWED) | allowed;
  if (!(wanted & ~(SYNCHRONIZE | READ_CONTROL))) wanted |= srv ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
  if (wanted & ~allowed) return Finish(ERROR_ACCESS_DENIED);
  handle->granted = wanted;

  if (pDefault && !srv) {
    handle->datatype = WStr(pDefault->pDatatype);
    if (!handle->datatype.empty()) {
      PrinterSettings settings;
      ProcessorRecord proc;
      if (!ReadPrinterSettings(handle->printer, settings) || !ReadProcessor(settings.print_processor, proc) ||
          !ProcessorHasDatatype(proc, handle->datatype))
        return Finish(ERROR_INVALID_DATATYPE);
    }
    handle->devmode = CopyDevMode(pDefault->pDevMode);
  }
  *phPrinter = InsertPrinterHandle(std::move(handle));
  return TRUE;
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  std::shared_ptr<PrinterHandle> handle = RemovePrinterHandle(hPrinter);
  if (!handle) return Finish(ERROR_INVALID_HANDLE);
  std::lock_guard lock(handle->lock);
  AbortJob(*handle);  // a document left open is not kept
  return TRUE;
}

namespace kv::host {

void SetUserRestricted(bool restricted) { kv::spool::g_restricted = restricted; }
bool IsUserRestricted() { return kv::spool::UserRestricted(); }

}  // namespace kv::host
