// KVSAMPEXT: a driver extension module of the family that records every event it
// receives. It keeps nothing in memory (the plug-in loads it for one call and unloads it
// again): each call appends one line to the current user's
//   Software\Kelvane\KVSampleExtension, value "Events" (REG_MULTI_SZ)
// naming the export and its arguments, and answers the DWORD value of the export's name
// under the key's subkey "Answers" when there is one (for "DocPropSheetInit", 2 takes the
// document sheet over).
#include <string>

#include "platform/compstui.h"
#include "platform/oemdata.h"
#include "platform/registry.h"
#include "platform/wformat.h"

namespace {

constexpr WCHAR kKey[] = u"Software\\Kelvane\\KVSampleExtension";
constexpr WCHAR kAnswersKey[] = u"Software\\Kelvane\\KVSampleExtension\\Answers";

LONG Record(LPCWSTR pszExport, LPCWSTR pszArguments, LONG lDefault) {
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) ==
      ERROR_SUCCESS) {
    std::u16string lines;
    DWORD type = 0, cb = 0;
    if (RegQueryValueExW(hKey, u"Events", nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_MULTI_SZ &&
        cb >= sizeof(WCHAR)) {
      lines.resize(cb / sizeof(WCHAR));
      RegQueryValueExW(hKey, u"Events", nullptr, &type, reinterpret_cast<LPBYTE>(lines.data()), &cb);
      while (!lines.empty() && lines.back() == 0) lines.pop_back();
      if (!lines.empty()) lines.push_back(0);
    }
    lines += pszExport;
    lines += u"(";
    lines += pszArguments;
    lines += u")";
    lines.push_back(0);
    lines.push_back(0);
    RegSetValueExW(hKey, u"Events", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(lines.data()),
                   static_cast<DWORD>(lines.size() * sizeof(WCHAR)));
    RegCloseKey(hKey);
  }
  LONG answer = lDefault;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kAnswersKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    DWORD type = 0, value = 0, cb = sizeof(value);
    if (RegQueryValueExW(hKey, pszExport, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb) == ERROR_SUCCESS &&
        type == REG_DWORD)
      answer = static_cast<LONG>(value);
    RegCloseKey(hKey);
  }
  return answer;
}

LONG PrinterEvent(LPCWSTR pszExport, LPCWSTR pszPrinter, INT iEvent, DWORD dwFlags) {
  WCHAR args[320];
  StringCchPrintfW(args, 320, u"%s, %d, %u", pszPrinter ? pszPrinter : u"", iEvent, dwFlags);
  return Record(pszExport, args, TRUE);
}

INT DocumentEvent(LPCWSTR pszExport, INT iEsc, ULONG cbIn) {
  WCHAR args[64];
  StringCchPrintfW(args, 64, u"%d, %u", iEsc, cbIn);
  return static_cast<INT>(Record(pszExport, args, 1));
}

LONG SheetEvent(LPCWSTR pszExport, PPROPSHEETUI_INFO pInfo) {
  WCHAR args[32];
  StringCchPrintfW(args, 32, u"%u", pInfo ? pInfo->Reason : 0xFFFFFFFFu);
  return Record(pszExport, args, 1);
}

LONG DriverEvent(LPCWSTR pszExport, DWORD dwEvent, DWORD dwLevel) {
  WCHAR args[32];
  StringCchPrintfW(args, 32, u"%u, %u", dwEvent, dwLevel);
  return Record(pszExport, args, TRUE);
}

}  // namespace

#define KV_PRINTER_EVENT(name)                                                                        \
  KV_EXTERN_C KV_API LONG WINAPI name(LPCWSTR pszPrinter, INT iEvent, DWORD dwFlags, LPARAM) {       \
    return PrinterEvent(u"" #name, pszPrinter, iEvent, dwFlags);                                      \
  }
#define KV_DOCUMENT_EVENT(name)                                                                        \
  KV_EXTERN_C KV_API INT WINAPI name(HANDLE, HDC, INT iEsc, ULONG cbIn, PVOID, ULONG, PVOID, PINT) { \
    return DocumentEvent(u"" #name, iEsc, cbIn);                                                       \
  }
#define KV_SHEET_EVENT(name) \
  KV_EXTERN_C KV_API LONG WINAPI name(PPROPSHEETUI_INFO pInfo, LPARAM) { return SheetEvent(u"" #name, pInfo); }
#define KV_DRIVER_EVENT(name)                                                              \
  KV_EXTERN_C KV_API LONG WINAPI name(DWORD dwEvent, DWORD dwLevel, LPBYTE, LPARAM) {     \
    return DriverEvent(u"" #name, dwEvent, dwLevel);                                       \
  }

KV_PRINTER_EVENT(PrinterEventInitPre)
KV_PRINTER_EVENT(PrinterEventInitPost)
KV_PRINTER_EVENT(PrinterEventDelete)
KV_PRINTER_EVENT(PrinterEventConnect)
KV_PRINTER_EVENT(PrinterEventRefresh)
KV_DOCUMENT_EVENT(DocEventStartDocPre)
KV_DOCUMENT_EVENT(DocEventCreateDCPre)
KV_DOCUMENT_EVENT(DocEventCreateDCPost)
KV_DOCUMENT_EVENT(DocEventStartDocPost)
KV_DOCUMENT_EVENT(DocEventStartPage)
KV_DOCUMENT_EVENT(DocEventEndPage)
KV_DOCUMENT_EVENT(DocEventResetDCPre)
KV_DOCUMENT_EVENT(DocEventResetDCPost)
KV_SHEET_EVENT(DocPropSheetInit)
KV_SHEET_EVENT(DocPropSheetDestroy)
KV_SHEET_EVENT(DevPropSheetInit)
KV_SHEET_EVENT(DevPropSheetDestroy)
KV_DRIVER_EVENT(DriverEventInit)
KV_DRIVER_EVENT(DriverEventDelete)

KV_EXTERN_C KV_API LONG WINAPI CommonUIProp(DWORD dwMode, POEMCUIPPARAM) {
  WCHAR args[16];
  StringCchPrintfW(args, 16, u"%u", dwMode);
  return Record(u"CommonUIProp", args, static_cast<LONG>(dwMode));
}
