// Printer data: values in keys below the printer's registry key. The plain calls use
// the key "PrinterDriverData".
#include "platform/lasterror.h"
#include "spooler_internal.h"

namespace kv::spool {
namespace {

enum class KeyUse { kValues, kSubkeys };

// The registry path of a printer-data key. Components are separated by backslashes;
// empty ones are skipped, so "\\" names the printer's own key. Value calls refuse an
// empty name; EnumPrinterKeyW takes it for the printer's own key.
DWORD DataKeyPath(const PrinterHandle& h, LPCWSTR key_name, KeyUse use, std::u16string& path) {
  if (!key_name || (!*key_name && use == KeyUse::kValues)) return ERROR_INVALID_PARAMETER;
  path = h.printer.key_path;
  std::u16string_view rest(key_name, WLen(key_name));
  while (!rest.empty()) {
    const size_t slash = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, slash);
    if (!part.empty()) {
      path += u'\\';
      path += part;
    }
    if (slash == std::u16string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return ERROR_SUCCESS;
}

bool IsDefaultKey(const PrinterHandle& h, const std::u16string& path) {
  return EqualNoCase(path, h.printer.key_path + u"\\" + kDefaultDataKey);
}

// "PrintProcCaps_<datatype>" is answered by the printer's print processor.
bool ProcessorCaps(const PrinterHandle& h, std::u16string_view value, PRINTPROCESSOR_CAPS_1& caps, DWORD& error) {
  constexpr std::u16string_view kPrefix = u"PrintProcCaps_";
  if (value.size() <= kPrefix.size() || !EqualNoCase(value.substr(0, kPrefix.size()), kPrefix)) return false;
  std::u16string datatype(value.substr(kPrefix.size()));
  PrinterSettings s;
  ProcessorRecord proc;
  error = ERROR_FILE_NOT_FOUND;
  if (!ReadPrinterSettings(h.printer, s) || !ReadProcessor(s.print_processor, proc)) return true;
  const bool emf = EqualNoCase(datatype, u"EMF") ||
                   (datatype.size() > 6 && EqualNoCase(datatype.substr(0, 6), u"NT EMF") &&
                    ProcessorHasDatatype(proc, datatype));
  if (!emf || !proc.emf_caps.dwLevel) return true;
  caps = proc.emf_caps;
  error = ERROR_SUCCESS;
  return true;
}

DWORD GetData(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value, LPDWORD pType, LPBYTE pData, DWORD nSize,
              LPDWORD pcbNeeded) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!value || !pcbNeeded) return ERROR_INVALID_PARAMETER;
  std::u16string path;
  if ((error = DataKeyPath(*h, key_name, KeyUse::kValues, path))) return error;

  PRINTPROCESSOR_CAPS_1 caps = {};
  if (IsDefaultKey(*h, path) && ProcessorCaps(*h, std::u16string_view(value, WLen(value)), caps, error)) {
    if (error) return error;
    if (pType) *pType = REG_BINARY;
    *pcbNeeded = sizeof(caps);
    if (!pData || nSize < sizeof(caps)) return ERROR_MORE_DATA;
    std::memcpy(pData, &caps, sizeof(caps));
    return ERROR_SUCCESS;
  }

  Key key;
  if (OpenKey(h->printer.root, path, KEY_QUERY_VALUE, key) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key.get(), value, nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc == ERROR_FILE_NOT_FOUND ? ERROR_FILE_NOT_FOUND : static_cast<DWORD>(rc);
  *pcbNeeded = size;
  if (pType) *pType = type;
  if (size > nSize || (size && !pData)) return ERROR_MORE_DATA;
  if (!size) return ERROR_SUCCESS;
  DWORD got = nSize;
  rc = RegQueryValueExW(key.get(), value, nullptr, &type, pData, &got);
  if (rc == ERROR_SUCCESS) *pcbNeeded = got;
  return static_cast<DWORD>(rc);
}

DWORD SetData(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value, DWORD type, LPBYTE pData, DWORD cbData) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!(h->granted & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  if (!value || (!pData && cbData)) return ERROR_INVALID_PARAMETER;
  std::u16string path;
  if ((error = DataKeyPath(*h, key_name, KeyUse::kValues, path))) return error;
  Key key;
  LONG rc = CreateKey(h->printer.root, path, key);
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  return static_cast<DWORD>(RegSetValueExW(key.get(), value, 0, type, pData, cbData));
}

DWORD DeleteData(HANDLE hPrinter, LPCWSTR key_name, LPCWSTR value) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!(h->granted & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  if (!value) return ERROR_INVALID_PARAMETER;
  std::u16string path;
  if ((error = DataKeyPath(*h, key_name, KeyUse::kValues, path))) return error;
  Key key;
  if (OpenKey(h->printer.root, path, KEY_SET_VALUE, key) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  return static_cast<DWORD>(RegDeleteValueW(key.get(), value));
}

}  // namespace
}  // namespace kv::spool

using namespace kv::spool;

DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                             LPDWORD pcbNeeded) {
  return GetData(hPrinter, kDefaultDataKey, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                               DWORD nSize, LPDWORD pcbNeeded) {
  return GetData(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  return SetData(hPrinter, kDefaultDataKey, pValueName, Type, pData, cbData);
}

DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                               DWORD cbData) {
  return SetData(hPrinter, pKeyName, pValueName, Type, pData, cbData);
}

DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPCWSTR pValueName) {
  return DeleteData(hPrinter, kDefaultDataKey, pValueName);
}

DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  return DeleteData(hPrinter, pKeyName, pValueName);
}

DWORD WINAPI DeletePrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!(h->granted & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  std::u16string path;
  if ((error = DataKeyPath(*h, pKeyName, KeyUse::kValues, path))) return error;
  if (path.size() == h->printer.key_path.size()) return ERROR_INVALID_PARAMETER;  // the printer itself
  Key printer;
  if (OpenKey(h->printer.root, h->printer.key_path, KEY_ALL_ACCESS, printer) != ERROR_SUCCESS)
    return ERROR_INVALID_PRINTER_NAME;
  const std::u16string relative = path.substr(h->printer.key_path.size() + 1);
  return static_cast<DWORD>(RegDeleteTreeW(printer.get(), relative.c_str()));
}

DWORD WINAPI EnumPrinterDataW(HANDLE hPrinter, DWORD dwIndex, LPWSTR pValueName, DWORD cbValueName,
                              LPDWORD pcbValueName, LPDWORD pType, LPBYTE pData, DWORD cbData, LPDWORD pcbData) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!pcbValueName || !pcbData) return ERROR_INVALID_PARAMETER;
  Key key;
  std::vector<RegValue> values;
  if (OpenKey(h->printer.root, h->printer.key_path + u"\\" + kDefaultDataKey, KEY_READ, key) == ERROR_SUCCESS)
    values = ListValues(key.get());
  if (cbValueName == 0 && cbData == 0) {  // the sizes that fit every value
    if (values.empty()) return ERROR_NO_MORE_ITEMS;
    DWORD name = 0, data = 0;
    for (const auto& v : values) {
      name = std::max(name, static_cast<DWORD>((v.name.size() + 1) * sizeof(WCHAR)));
      data = std::max(data, static_cast<DWORD>(v.data.size()));
    }
    *pcbValueName = name;
    *pcbData = data;
    return ERROR_SUCCESS;
  }
  if (dwIndex >= values.size()) return ERROR_NO_MORE_ITEMS;
  const RegValue& v = values[dwIndex];
  const DWORD name_bytes = static_cast<DWORD>((v.name.size() + 1) * sizeof(WCHAR));
  *pcbValueName = name_bytes;
  *pcbData = static_cast<DWORD>(v.data.size());
  if (pType) *pType = v.type;
  if (!pValueName || cbValueName < name_bytes || cbData < v.data.size() || (!pData && !v.data.empty()))
    return ERROR_MORE_DATA;
  std::memcpy(pValueName, v.name.c_str(), name_bytes);
  if (!v.data.empty()) std::memcpy(pData, v.data.data(), v.data.size());
  return ERROR_SUCCESS;
}

DWORD WINAPI EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                                LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!pcbEnumValues || !pnEnumValues) return ERROR_INVALID_PARAMETER;
  *pnEnumValues = 0;
  std::u16string path;
  if ((error = DataKeyPath(*h, pKeyName, KeyUse::kValues, path))) return error;
  Key key;
  if (OpenKey(h->printer.root, path, KEY_READ, key) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  const std::vector<RegValue> values = ListValues(key.get());
  DWORD rc = Pack(values.size() * sizeof(PRINTER_ENUM_VALUESW), pEnumValues, cbEnumValues, pcbEnumValues,
                  [&](Packer& pk) {
                    for (size_t i = 0; i < values.size(); ++i) {
                      PRINTER_ENUM_VALUESW r{};
                      r.pValueName = pk.String(values[i].name);
                      r.cbValueName = static_cast<DWORD>((values[i].name.size() + 1) * sizeof(WCHAR));
                      r.dwType = values[i].type;
                      r.cbData = static_cast<DWORD>(values[i].data.size());
                      r.pData = r.cbData ? pk.Bytes(values[i].data.data(), values[i].data.size(), 8) : nullptr;
                      pk.Record(i, r);
                    }
                  });
  if (rc == ERROR_INSUFFICIENT_BUFFER) return ERROR_MORE_DATA;
  *pnEnumValues = static_cast<DWORD>(values.size());
  return rc;
}

DWORD WINAPI EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey, LPDWORD pcbSubkey) {
  DWORD error;
  auto h = PrinterOf(hPrinter, error);
  if (!h) return error;
  if (!pcbSubkey) return ERROR_INVALID_PARAMETER;
  std::u16string path;
  if ((error = DataKeyPath(*h, pKeyName, KeyUse::kSubkeys, path))) return error;
  Key key;
  if (OpenKey(h->printer.root, path, KEY_READ, key) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  const std::vector<uint8_t> bytes = MultiStringBytes(ListSubkeys(key.get()));
  *pcbSubkey = static_cast<DWORD>(bytes.size());
  if (!pSubkey || cbSubkey < bytes.size()) return ERROR_MORE_DATA;
  std::memcpy(pSubkey, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}
