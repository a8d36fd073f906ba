// GetPrinterW, SetPrinterW and EnumPrintersW.
#include "platform/host/registry.h"
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

std::u16string ServerOf(const PrinterLocation& p) { return p.server.empty() ? u"" : u"\\\\" + p.server; }

// A printer as one answer shows it: read once, so that both packing passes agree.
struct PrinterView {
  PrinterLocation p;
  PrinterSettings s;
  std::vector<uint8_t> user_devmode;
  DWORD jobs = 0;
};

// What the record of each level shows, so that a level reads only that.
unsigned FieldsOf(DWORD level) {
  switch (level) {
    case 1: return kPrinterDriver | kPrinterDescriptive;
    case 4: return kPrinterAttributes;
    case 8: return kPrinterDevMode;
    case 9: return 0;
  }
  return kPrinterAll;
}

bool ReadView(const PrinterLocation& p, DWORD level, PrinterView& out) {
  out.p = p;
  if (!ReadPrinterSettings(p, out.s, FieldsOf(level))) return false;
  if (level == 2 || level == 9) out.user_devmode = ReadPerUserDevMode(p);
  if (level == 2) out.jobs = JobCount(p.FullName());
  return true;
}

// Puts the printer's record of the level at index; false for a level not offered.
bool FillPrinter(Packer& pk, size_t index, DWORD level, const PrinterView& v) {
  const PrinterLocation& p = v.p;
  const PrinterSettings& s = v.s;
  switch (level) {
    case 1: {
      PRINTER_INFO_1W r{};
      r.Flags = PRINTER_ENUM_ICON8;
      r.pDescription = pk.String(p.FullName() + u"," + s.driver + u"," + s.location);
      r.pName = pk.String(p.FullName());
      r.pComment = pk.String(s.comment);
      pk.Record(index, r);
      return true;
    }
    case 2: {
      PRINTER_INFO_2W r{};
      r.pServerName = pk.StringOrNull(ServerOf(p));
      r.pPrinterName = pk.String(p.FullName());
      r.pShareName = pk.String(s.share_name);
      r.pPortName = pk.String(s.port);
      r.pDriverName = pk.String(s.driver);
      r.pComment = pk.String(s.comment);
      r.pLocation = pk.String(s.location);
      r.pDevMode = pk.DevMode(v.user_devmode.empty() ? s.devmode : v.user_devmode);
      r.pSepFile = pk.String(s.sep_file);
      r.pPrintProcessor = pk.String(s.print_processor);
      r.pDatatype = pk.String(s.datatype);
      r.pParameters = pk.String(s.parameters);
      r.Attributes = s.attributes;
      r.Priority = s.priority;
      r.DefaultPriority = s.default_priority;
      r.StartTime = s.start_time;
      r.UntilTime = s.until_time;
      r.Status = s.status;
      r.cJobs = v.jobs;
      pk.Record(index, r);
      return true;
    }
    case 4: {
      PRINTER_INFO_4W r{};
      r.pPrinterName = pk.String(p.FullName());
      r.pServerName = pk.StringOrNull(ServerOf(p));
      r.Attributes = s.attributes;
      pk.Record(index, r);
      return true;
    }
    case 8: {
      PRINTER_INFO_8W r{pk.DevMode(s.devmode)};
      pk.Record(index, r);
      return true;
    }
    case 9: {
      PRINTER_INFO_9W r{pk.DevMode(v.user_devmode)};
      pk.Record(index, r);
      return true;
    }
  }
  return false;
}

size_t RecordSize(DWORD level) {
  switch (level) {
    case 1: return sizeof(PRINTER_INFO_1W);
    case 2: return sizeof(PRINTER_INFO_2W);
    case 4: return sizeof(PRINTER_INFO_4W);
    case 8: return sizeof(PRINTER_INFO_8W);
    case 9: return sizeof(PRINTER_INFO_9W);
  }
  return 0;
}

// The device mode a caller hands in: a copy, or an error for a block that is not one.
DWORD TakeDevMode(LPDEVMODEW dm, std::vector<uint8_t>& out) {
  out.clear();
  if (!dm) return ERROR_SUCCESS;
  out = CopyDevMode(dm);
  return out.empty() ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

DWORD SetLevel2(PrinterHandle& h, const PRINTER_INFO_2W& in) {
  if (!(h.granted & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  PrinterSettings s;
  if (!ReadPrinterSettings(h.printer, s)) return ERROR_INVALID_PRINTER_NAME;
  // Renaming is not offered; the name may be given in either form.
  const std::u16string name = WStr(in.pPrinterName);
  if (!name.empty() && !EqualNoCase(name, h.printer.name) && !EqualNoCase(name, h.printer.FullName()))
    return ERROR_INVALID_PRINTER_NAME;
  PrinterSettings n = s;
  n.driver = WStr(in.pDriverName);
  n.port = WStr(in.pPortName);
  n.print_processor = WStr(in.pPrintProcessor);
  if (in.pDatatype && *in.pDatatype) n.datatype = WStr(in.pDatatype);
  n.share_name = WStr(in.pShareName);
  n.comment = WStr(in.pComment);
  n.location = WStr(in.pLocation);
  n.sep_file = WStr(in.pSepFile);
  n.parameters = WStr(in.pParameters);
  const DWORD placement = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK;
  n.attributes = (in.Attributes & ~placement) | (s.attributes & placement);
  n.priority = in.Priority;
  n.default_priority = in.DefaultPriority;
  n.start_time = in.StartTime;
  n.until_time = in.UntilTime;

  DriverRecord driver;
  ProcessorRecord proc;
  if (n.driver.empty() || !ReadDriver(n.driver, driver)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (n.port.empty()) return ERROR_UNKNOWN_PORT;
  if (!ReadProcessor(n.print_processor, proc)) return ERROR_UNKNOWN_PRINTPROCESSOR;
  if (!ProcessorHasDatatype(proc, n.datatype)) return ERROR_INVALID_DATATYPE;
  if (n.priority < MIN_PRIORITY || n.priority > MAX_PRIORITY) return ERROR_INVALID_PRIORITY;
  n.driver = driver.name;
  n.print_processor = proc.name;
  const bool new_devmode = in.pDevMode != nullptr;
  if (DWORD e = TakeDevMode(in.pDevMode, n.devmode)) return e;

  kv::host::RegistryTransaction tx;
  if (LONG rc = WritePrinterSettings(h.printer, n, new_devmode)) return static_cast<DWORD>(rc);
  return tx.Commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

DWORD SetControl(PrinterHandle& h, DWORD command) {
  if (!(h.granted & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  PrinterSettings s;
  if (!ReadPrinterSettings(h.printer, s)) return ERROR_INVALID_PRINTER_NAME;
  switch (command) {
    case PRINTER_CONTROL_PAUSE: s.status |= PRINTER_STATUS_PAUSED; break;
    case PRINTER_CONTROL_RESUME: s.status &= ~PRINTER_STATUS_PAUSED; break;
    case PRINTER_CONTROL_PURGE: RemoveJobsOf(h.printer.FullName()); return ERROR_SUCCESS;
    default: return ERROR_INVALID_PARAMETER;
  }
  return static_cast<DWORD>(WritePrinterSettings(h.printer, s, false));
}

}  // namespace
}  // namespace kv::spool

using namespace kv::spool;

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (!pcbNeeded) return Finish(ERROR_INVALID_PARAMETER);
  const size_t fixed = RecordSize(Level);
  if (!fixed) return Finish(ERROR_INVALID_LEVEL);
  PrinterView view;
  if (!ReadView(h->printer, Level, view)) return Finish(ERROR_INVALID_PRINTER_NAME);
  return Finish(Pack(fixed, pPrinter, cbBuf, pcbNeeded, [&](Packer& pk) { FillPrinter(pk, 0, Level, view); }));
}

BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return Finish(error);
  if (Level == 0) return Finish(SetControl(*h, Command));
  if (Command != 0) return Finish(ERROR_INVALID_PARAMETER);
  if (Level != 2 && Level != 8 && Level != 9) return Finish(ERROR_INVALID_LEVEL);
  if (!pPrinter) return Finish(ERROR_INVALID_PARAMETER);
  if (Level == 2) {
    PRINTER_INFO_2W in;
    std::memcpy(&in, pPrinter, sizeof(in));
    return Finish(SetLevel2(*h, in));
  }
  LPDEVMODEW dm;
  std::memcpy(&dm, pPrinter, sizeof(dm));  // both records hold just the pointer
  std::vector<uint8_t> devmode;
  if (DWORD e = TakeDevMode(dm, devmode)) return Finish(e);
  if (Level == 9) return Finish(static_cast<DWORD>(WritePerUserDevMode(h->printer, devmode)));
  if (!(h->granted & PRINTER_ACCESS_ADMINISTER)) return Finish(ERROR_ACCESS_DENIED);
  PrinterSettings s;
  if (!ReadPrinterSettings(h->printer, s)) return Finish(ERROR_INVALID_PRINTER_NAME);
  s.devmode = std::move(devmode);
  return Finish(static_cast<DWORD>(WritePrinterSettings(h->printer, s, true)));
}

BOOL WINAPI EnumPrintersW(DWORD Flags, LPCWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return Finish(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1 && Level != 2 && Level != 4) return Finish(ERROR_INVALID_LEVEL);
  const std::u16string name = WStr(Name);
  const bool this_machine = name.empty() || EqualNoCase(name, u"\\\\" + MachineName());
  const bool local = (Flags & PRINTER_ENUM_LOCAL) || ((Flags & PRINTER_ENUM_NAME) && this_machine);
  const bool connections = (Flags & PRINTER_ENUM_CONNECTIONS) != 0;
  std::vector<PrinterView> entries;
  for (const auto& p : AllPrinters()) {
    PrinterView v;
    if ((p.server.empty() ? local : connections) && ReadView(p, Level, v)) entries.push_back(std::move(v));
  }
  const size_t fixed = RecordSize(Level) * entries.size();
  DWORD rc = Pack(fixed, pPrinterEnum, cbBuf, pcbNeeded, [&](Packer& pk) {
    for (size_t i = 0; i < entries.size(); ++i) FillPrinter(pk, i, Level, entries[i]);
  });
  if (rc == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(entries.size());
  return Finish(rc);
}
