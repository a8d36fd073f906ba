// Print processors: WinPrint and the ones added by the host, with their data types.
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

constexpr char16_t kWinPrint[] = u"WinPrint";

const std::vector<std::u16string>& WinPrintDatatypes() {
  static const auto* types = new std::vector<std::u16string>{
      u"RAW",          u"RAW [FF appended]", u"RAW [FF auto]", u"NT EMF 1.003", u"NT EMF 1.006",
      u"NT EMF 1.007", u"NT EMF 1.008",      u"TEXT",          u"XPS2GDI"};
  return *types;
}

bool ReadProcessorKey(HKEY processors, const std::u16string& name, ProcessorRecord& out) {
  Key key;
  if (name.empty() || name.find(u'\\') != std::u16string::npos ||
      OpenKey(processors, name, KEY_READ, key) != ERROR_SUCCESS)
    return false;
  out = ProcessorRecord{};
  out.name = name;
  out.dll = ReadString(key.get(), u"Driver");
  out.datatypes = ReadMultiString(key.get(), u"Datatypes");
  RegValue caps;
  if (ReadValue(key.get(), u"EMF Capabilities", caps) && caps.data.size() == sizeof(out.emf_caps))
    std::memcpy(&out.emf_caps, caps.data.data(), sizeof(out.emf_caps));
  return true;
}

}  // namespace

void EnsureWinPrint() {
  Key key;
  if (OpenKey(HKEY_LOCAL_MACHINE, std::u16string(kProcessorsKey) + u"\\" + kWinPrint, KEY_READ, key) ==
      ERROR_SUCCESS)
    return;
  if (CreateKey(HKEY_LOCAL_MACHINE, std::u16string(kProcessorsKey) + u"\\" + kWinPrint, key) != ERROR_SUCCESS)
    return;
  WriteString(key.get(), u"Driver", u"WINPRINT.DLL");
  WriteMultiString(key.get(), u"Datatypes", WinPrintDatatypes());
  const PRINTPROCESSOR_CAPS_1 caps{1, 0x812B, REVERSE_PRINT | BOOKLET_PRINT, 0xFFFFFFFFu};
  WriteValue(key.get(), u"EMF Capabilities", REG_BINARY, &caps, sizeof(caps));
}

std::vector<ProcessorRecord> AllProcessors() {
  EnsureWinPrint();
  std::vector<ProcessorRecord> out;
  Key key;
  if (OpenKey(HKEY_LOCAL_MACHINE, kProcessorsKey, KEY_READ, key) != ERROR_SUCCESS) return out;
  for (const auto& name : ListSubkeys(key.get())) {
    ProcessorRecord p;
    if (ReadProcessorKey(key.get(), name, p)) out.push_back(std::move(p));
  }
  return out;
}

bool ReadProcessor(const std::u16string& name, ProcessorRecord& out) {
  for (auto& p : AllProcessors()) {
    if (EqualNoCase(p.name, name)) {
      out = std::move(p);
      return true;
    }
  }
  return false;
}

bool ProcessorHasDatatype(const ProcessorRecord& p, const std::u16string& datatype) {
  for (const auto& t : p.datatypes)
    if (EqualNoCase(t, datatype)) return true;
  return false;
}

}  // namespace kv::spool

using namespace kv::spool;

BOOL WINAPI EnumPrintProcessorsW(LPCWSTR /*pName*/, LPCWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                 DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return Finish(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (pEnvironment && *pEnvironment && !EqualNoCase(WStr(pEnvironment), kEnvironment))
    return Finish(ERROR_INVALID_ENVIRONMENT);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  const std::vector<ProcessorRecord> all = AllProcessors();
  DWORD rc = Pack(all.size() * sizeof(PRINTPROCESSOR_INFO_1W), pPrintProcessorInfo, cbBuf, pcbNeeded,
                  [&](Packer& pk) {
                    for (size_t i = 0; i < all.size(); ++i) pk.Record(i, PRINTPROCESSOR_INFO_1W{pk.String(all[i].name)});
                  });
  if (rc == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(all.size());
  return Finish(rc);
}

BOOL WINAPI EnumPrintProcessorDatatypesW(LPCWSTR /*pName*/, LPCWSTR pPrintProcessorName, DWORD Level,
                                         LPBYTE pDatatypes, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!pcbNeeded || !pcReturned) return Finish(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  ProcessorRecord p;
  if (!ReadProcessor(WStr(pPrintProcessorName), p)) return Finish(ERROR_UNKNOWN_PRINTPROCESSOR);
  if (Level != 1) return Finish(ERROR_INVALID_LEVEL);
  DWORD rc = Pack(p.datatypes.size() * sizeof(DATATYPES_INFO_1W), pDatatypes, cbBuf, pcbNeeded, [&](Packer& pk) {
    for (size_t i = 0; i < p.datatypes.size(); ++i) pk.Record(i, DATATYPES_INFO_1W{pk.String(p.datatypes[i])});
  });
  if (rc == ERROR_SUCCESS) *pcReturned = static_cast<DWORD>(p.datatypes.size());
  return Finish(rc);
}
