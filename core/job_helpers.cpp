// Job names and PJL-safe text, the embedded web server's address and the device's
// serial number, the driver's entries in the maker's machine keys, and the product help
// program of the tabs.
#include <algorithm>
#include <cstring>

#include "core/driver_utility.h"
#include "core/printer_access.h"
#include "core/sheet_seams.h"
#include "core/system_version.h"
#include "platform/heap.h"
#include "platform/processes.h"
#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/systime.h"
#include "platform/wformat.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr const WCHAR* kEwsValue = u"KVEWSIPAddress";
constexpr const WCHAR* kSystemConfigKey = u"SOFTWARE\\Kelvane\\KVIJ Printing System Config\\";
constexpr const WCHAR* kDigitalImagingKey = u"SOFTWARE\\Kelvane\\DigitalImaging\\";
constexpr const WCHAR* kProductHelpRoot = u"SOFTWARE\\Kelvane\\";
constexpr const WCHAR* kPrintingHelpFeature = u"KVDisplayPrintingHelp";
constexpr DWORD kCchJobText = kCchJobName - 1;
constexpr DWORD kCbToolboxValue = 260;
constexpr DWORD kCbProductHelp = 520;
constexpr DWORD kCchKeyPath = 256;

// Applications that put their name ahead of the document's.
constexpr const WCHAR* kTitlePrefixes[] = {
    u"Microsoft Word - ",   u"Microsoft PowerPoint - ", u"Microsoft Outlook - ",  u"Harvard Graphics - ",
    u"Word Pro - ",         u"1-2-3 - ",                u"Lotus Organizer - ",    u"Freelance Graphics - ",
    u"iGrafx Designer 1 - ", u"iGrafx Image ",
};

struct CodeRange {
  WCHAR first;
  WCHAR last;
};

// Blocks of UTF-8 job text the printer cannot show.
constexpr CodeRange kUtf8Blocks[] = {
    {0x007F, 0x009F}, {0x0218, 0x02FF}, {0x0346, 0x035F}, {0x0362, 0x0400}, {0x04FA, 0x0EDB}, {0x0EDE, 0x10FF},
    {0x11FA, 0x1DFF}, {0x1EFA, 0x1FFF}, {0x2047, 0x209F}, {0x20AD, 0x20CF}, {0x20E2, 0x245F}, {0x24EB, 0x2FFF},
    {0x31A0, 0x31FF}, {0x3244, 0x325F}, {0x32B1, 0x32BF}, {0x33FF, 0x4DFF}, {0xA000, 0xABFF}, {0xD7A4, 0xF8FF},
    {0xFA2E, 0xFF00}, {0xFFEF, 0xFFFF},
};

// Single characters (and short runs) among the blocks it can show, in ascending order.
constexpr CodeRange kUtf8Singles[] = {
    {0x0022, 0x0022}, {0x002F, 0x002F}, {0x01F6, 0x01F9}, {0x040D, 0x040D}, {0x0450, 0x0450}, {0x045D, 0x045D},
    {0x0487, 0x048F}, {0x04C5, 0x04C6}, {0x04C9, 0x04CA}, {0x04CD, 0x04CF}, {0x04EC, 0x04ED}, {0x04F6, 0x04F7},
    {0x115A, 0x1160}, {0x11A3, 0x11A7}, {0x1E9C, 0x1E9F}, {0x200B, 0x202F}, {0x3038, 0x303E}, {0x3040, 0x3040},
    {0x3095, 0x3098}, {0x309F, 0x30A0}, {0x30FF, 0x3104}, {0x312D, 0x3130}, {0x3165, 0x3165}, {0x318F, 0x318F},
    {0x321D, 0x321F}, {0x327C, 0x327E}, {0x32CC, 0x32CF}, {0x32FF, 0x32FF}, {0x3377, 0x337A}, {0x33DE, 0x33DF},
    {0xFF5F, 0xFF60}, {0xFFBF, 0xFFC1}, {0xFFC8, 0xFFC9}, {0xFFD0, 0xFFD1}, {0xFFD8, 0xFFD9}, {0xFFDD, 0xFFDF},
    {0xFFE7, 0xFFE7},
};

template <size_t N>
bool InRanges(const CodeRange (&table)[N], WCHAR c) {
  // The first range that ends at or after c.
  const CodeRange* it =
      std::lower_bound(table, table + N, c, [](const CodeRange& r, WCHAR value) { return r.last < value; });
  return it != table + N && it->first <= c;
}

bool UnsafeInUtf8(WCHAR c) { return c < 0x20 || c == 0x22 || InRanges(kUtf8Blocks, c) || InRanges(kUtf8Singles, c); }
bool UnsafeIn8Bit(WCHAR c) { return c < 0x20 || c > 0xFF || c == 0x22; }
bool UnsafeIn7Bit(WCHAR c) { return c < 0x20 || c > 0x7E || c == 0x22; }

bool StartsWith(LPCWSTR psz, LPCWSTR prefix) { return kv_wcsncmp(psz, prefix, kv_wcslen(prefix)) == 0; }

// A registry key below the local machine: the root followed by a name.
bool MachineKeyPath(LPCWSTR pszRoot, LPCWSTR pszName, LPWSTR pszOut) {
  pszOut[0] = 0;
  return pszName && SUCCEEDED(StringCchCopyW(pszOut, kCchKeyPath, pszRoot)) &&
         SUCCEEDED(StringCchCatW(pszOut, kCchKeyPath, pszName));
}

// The driver's name from its DRIVER_INFO_3, in pszOut (kCchKeyPath characters).
bool DriverNameOf(CDriverUtility* pUtility, HANDLE hPrinter, LPWSTR pszOut) {
  pszOut[0] = 0;
  LPBYTE buffer = nullptr;
  if (!pUtility->QueryDriverInfo3(hPrinter, &buffer)) return false;
  LPCWSTR pszName = reinterpret_cast<DRIVER_INFO_3W*>(buffer)->pName;
  bool ok = pszName && *pszName && SUCCEEDED(StringCchCopyW(pszOut, kCchKeyPath, pszName));
  LocalFree(buffer);
  return ok;
}

// The printer's port (kCchKeyPath characters) and whether it could be read.
bool PortOf(CDriverUtility* pUtility, HANDLE hPrinter, LPWSTR pszOut) {
  pszOut[0] = 0;
  LPBYTE buffer = nullptr;
  if (!pUtility->GetPrinterInfo2(hPrinter, &buffer)) return false;
  LPCWSTR pszPort = reinterpret_cast<PRINTER_INFO_2W*>(buffer)->pPortName;
  if (pszPort) StringCchCopyW(pszOut, kCchKeyPath, pszPort);
  LocalFree(buffer);
  return pszPort != nullptr;
}

// Whether the list of option keywords holds the name, in any letter case.
bool ListHolds(LPWSTR* ppNames, DWORD cNames, LPCWSTR pszName) {
  for (DWORD i = 0; i < cNames; ++i)
    if (ppNames[i] && kv_wcsicmp(ppNames[i], pszName) == 0) return true;
  return false;
}

// The printer handle of the sheet that accepts printer data: 0 and the handle, which the
// caller closes when *pbOpened is set.
bool WritableHandle(POEMCUIPPARAM pParam, HANDLE* phOut, DWORD* pbOpened) {
  *phOut = nullptr;
  *pbOpened = 0;
  DWORD rc = GetWritablePrinterHandle(pParam->hPrinter, pParam->pPrinterName, pParam->pPublicDM, phOut, pbOpened);
  if (rc == 0 && *phOut) return true;
  if (*pbOpened && *phOut) ClosePrinter(*phOut);
  *phOut = nullptr;
  *pbOpened = 0;
  return false;
}

struct HandleCloser {
  HANDLE h;
  DWORD opened;
  ~HandleCloser() {
    if (opened && h) ClosePrinter(h);
  }
};

// The display text of the option of "KVDisplayPrintingHelp" that serves the tab.
LPCWSTR HelpOptionOfTab(DWORD dwTabCode) {
  switch (dwTabCode) {
    case 9: return u"DocUIHelp";
    case 7: return u"PaperQualityHelp";
    default: return nullptr;
  }
}

// "ProductHelp" of the product-help key into pszOut (kCbProductHelp bytes); the length
// read, 0 when there is none.
DWORD ReadProductHelp(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPWSTR pszOut) {
  pszOut[0] = 0;
  WCHAR path[kCchKeyPath];
  if (!pUtility->GetProductHelpKeyPath(pParam, path)) return 0;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
  DWORD type = 0, cb = kCbProductHelp - sizeof(WCHAR);
  LSTATUS rc = RegQueryValueExW(hKey, u"ProductHelp", nullptr, &type, reinterpret_cast<LPBYTE>(pszOut), &cb);
  RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS) {
    pszOut[0] = 0;
    return 0;
  }
  pszOut[cb / sizeof(WCHAR)] = 0;
  return static_cast<DWORD>(kv_wcslen(pszOut));
}

}  // namespace

BOOL CDriverUtility::EncodePjlJobText(LPWSTR pszText, LPCWSTR pszEncoding) {
  if (!pszText) return FALSE;
  bool (*unsafe)(WCHAR) = UnsafeIn7Bit;
  if (pszEncoding && kv_wcscmp(pszEncoding, u"UTF8") == 0)
    unsafe = UnsafeInUtf8;
  else if (pszEncoding && kv_wcscmp(pszEncoding, u"8bitEncoding") == 0)
    unsafe = UnsafeIn8Bit;
  bool replaced = false;
  bool onlyTilde = true;
  for (LPWSTR p = pszText; *p; ++p) {
    if (unsafe(*p)) {
      *p = u'~';
      replaced = true;
    }
    if (*p != u'~') onlyTilde = false;
  }
  // A name of nothing but replacement marks tells the printer nothing.
  if (replaced && onlyTilde) pszText[0] = 0;
  return replaced ? TRUE : FALSE;
}

BOOL CDriverUtility::FormatPaddedDate(const SYSTEMTIME* pTime, LPWSTR* ppszDate) {
  if (!ppszDate) return FALSE;
  *ppszDate = nullptr;
  if (!pTime) return FALSE;
  WCHAR date[64];
  if (GetDateFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE | DATE_SHORTDATE, pTime, nullptr, date, 64) <= 0)
    return FALSE;
  // Each part with at least two digits; at most the date's length plus a digit per part.
  const size_t cchOut = kv_wcslen(date) * 2 + 4;
  auto* out = static_cast<LPWSTR>(LocalAlloc(LPTR, cchOut * sizeof(WCHAR)));
  if (!out) return FALSE;
  size_t at = 0;
  int part = 0;
  for (LPCWSTR p = date; *p;) {
    LPCWSTR end = p;
    while (*end && *end != u'/' && *end != u'-' && *end != u'.') ++end;
    if (end > p) {
      if (end - p == 1) out[at++] = u'0';
      for (LPCWSTR q = p; q < end; ++q) out[at++] = *q;
      if (part < 2) out[at++] = u'/';
      ++part;
    }
    p = *end ? end + 1 : end;
  }
  out[at] = 0;
  *ppszDate = out;
  return TRUE;
}

void CDriverUtility::BuildJobNameFromTitle(HANDLE hPrinter, DWORD dwJobId, LPCWSTR pszTitle, LPWSTR pszName,
                                           LPCWSTR pszEncoding) {
  if (!pszName) return;
  pszName[0] = 0;
  if (pszTitle) {
    LPCWSTR rest = pszTitle;
    if (kv_wcslen(pszTitle) >= kCchJobName + 1) {
      for (LPCWSTR prefix : kTitlePrefixes)
        if (StartsWith(pszTitle, prefix)) rest = pszTitle + kv_wcslen(prefix);
      if (kv_wcslen(rest) > kCchJobName) {
        if (LPCWSTR slash = kv_wcsrchr(rest, u'/')) rest = slash + 1;
        if (LPCWSTR backslash = kv_wcsrchr(rest, u'\\')) rest = backslash + 1;
      }
    }
    kv_wcsncpy(pszName, rest, kCchJobText);
    pszName[kCchJobText] = 0;
    EncodePjlJobText(pszName, pszEncoding);
  }

  if (pszName[0] == 0 && hPrinter && dwJobId) {
    LPBYTE buffer = nullptr;
    if (GetJobInfo2(hPrinter, dwJobId, &buffer)) {
      // The spooler keeps the submission time in UTC; the name shows the user's time.
      SYSTEMTIME local{};
      const SYSTEMTIME& submitted = reinterpret_cast<JOB_INFO_2W*>(buffer)->Submitted;
      if (!SystemTimeToTzSpecificLocalTime(nullptr, &submitted, &local)) local = submitted;
      LPWSTR pszDate = nullptr;
      if (FormatPaddedDate(&local, &pszDate)) {
        StringCchPrintfW(pszName, kCchJobName, u"%s %02.02d:%02.02d", pszDate, local.wHour, local.wMinute);
        LocalFree(pszDate);
        EncodePjlJobText(pszName, pszEncoding);
      }
      LocalFree(buffer);
    }
  }
  if (pszName[0] == 0) StringCchCopyW(pszName, kCchJobName, u"UNTITLED");
}

void CDriverUtility::GetEwsIpAddress(POEMCUIPPARAM pParam) {
  if (!pParam) return;
  HandleCloser writable{nullptr, 0};
  if (!WritableHandle(pParam, &writable.h, &writable.opened) || !IsLocalPrinter(writable.h)) return;
  WCHAR port[kCchKeyPath];
  if (!PortOf(this, writable.h, port)) return;
  if (kv_wcscmp(port, u"FILE:") == 0) {
    DeletePrinterDataW(writable.h, const_cast<LPWSTR>(kEwsValue));
    return;
  }
  WCHAR address[MAX_PATH + 4] = {};
  const DWORD kind = Seams().GetPortKind(port, address);
  address[MAX_PATH - 1] = 0;
  if (kind == kPortLocal) {
    DeletePrinterDataW(writable.h, const_cast<LPWSTR>(kEwsValue));
    return;
  }
  WCHAR value[kCchKeyPath];
  StringCchCopyW(value, kCchKeyPath, address);
  if (kind != kPortFireWireNoAddress) StringCchCatW(value, kCchKeyPath, u",0");
  SetPrinterDataW(writable.h, const_cast<LPWSTR>(kEwsValue), REG_SZ, reinterpret_cast<LPBYTE>(value),
                  static_cast<DWORD>((kv_wcslen(value) + 1) * sizeof(WCHAR)));
}

BOOL CDriverUtility::IsEwsAddressUsable(HANDLE hPrinter) {
  if (!hPrinter) return FALSE;
  WCHAR value[kCchKeyPath] = {};
  DWORD type = 0, cb = 0;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kEwsValue), &type, reinterpret_cast<LPBYTE>(value),
                      sizeof(value) - sizeof(WCHAR), &cb) != ERROR_SUCCESS)
    return FALSE;
  value[std::min<DWORD>(cb, sizeof(value) - sizeof(WCHAR)) / sizeof(WCHAR)] = 0;
  LPCWSTR comma = kv_wcschr(value, u',');
  if (!comma) return FALSE;
  LPCWSTR flag = comma + 1;
  if (kv_wcscmp(flag, u"0") == 0) return TRUE;
  if (kv_wcscmp(flag, u"1") != 0) return FALSE;
  return !IsLocalPrinter(hPrinter) || IsWindowsXPOrLater();
}

void CDriverUtility::WriteDriverNameAndVersion(POEMCUIPPARAM pParam) {
  if (!pParam || !pParam->pPrinterName) return;
  WCHAR path[kCchKeyPath];
  if (!MachineKeyPath(kSystemConfigKey, pParam->pPrinterName, path)) return;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(hKey, u"DriverName", 0, REG_SZ, reinterpret_cast<const BYTE*>(pParam->pPrinterName),
                 static_cast<DWORD>((kv_wcslen(pParam->pPrinterName) + 1) * sizeof(WCHAR)));

  // The version of the resource module among the driver's files stands for the driver's.
  LPBYTE buffer = nullptr;
  if (QueryDriverInfo3(pParam->hPrinter, &buffer)) {
    for (LPCWSTR file = reinterpret_cast<DRIVER_INFO_3W*>(buffer)->pDependentFiles; file && *file;
         file += kv_wcslen(file) + 1) {
      LPCWSTR base = kv_wcsrchr(file, u'\\');
      base = base ? base + 1 : file;
      if (kv_wcsicmp(base, u"KVDLGLIB.DLL") != 0) continue;
      CHAR version[64];
      DWORD found = 0;
      LPWSTR wide = nullptr;
      if (GetFileVersionString(file, version, sizeof(version), &found) && MultiByteToWideString(&wide, version)) {
        RegSetValueExW(hKey, u"DriverVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide),
                       static_cast<DWORD>((kv_wcslen(wide) + 1) * sizeof(WCHAR)));
        LocalFree(wide);
      }
      break;
    }
    LocalFree(buffer);
  }
  RegCloseKey(hKey);
}

void CDriverUtility::QueryDeviceSerialNumber(POEMCUIPPARAM pParam) {
  if (!pParam) return;
  HandleCloser writable{nullptr, 0};
  if (!WritableHandle(pParam, &writable.h, &writable.opened)) return;
  LPWSTR* options = nullptr;
  DWORD cOptions = 0;
  if (GetOptionNameList(pParam, u"KVDriverData", &options, &cOptions, OEMCUIP_DOCPROP) != kOptOk) return;
  WCHAR port[kCchKeyPath];
  if (PortOf(this, writable.h, port) && (kv_wcsstr(port, u"LPT") || kv_wcsstr(port, u"USB"))) {
    // The port monitor answers an empty job with the device's status string.
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"SerialNumberJob"), nullptr, const_cast<LPWSTR>(u"RAW")};
    if (StartDocPrinterW(writable.h, 1, reinterpret_cast<LPBYTE>(&doc))) EndDocPrinter(writable.h);
    if (ListHolds(options, cOptions, u"SerialNumber")) {
      static const WCHAR kUnavailable[] = u"<unavailable>";
      SetPrinterDataW(writable.h, const_cast<LPWSTR>(u"SerialNumber"), REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<WCHAR*>(kUnavailable)), sizeof(kUnavailable));
    }
  }
  if (ListHolds(options, cOptions, u"DriverData")) WriteDriverNameAndVersion(pParam);
  FreePointerArray(reinterpret_cast<LPVOID*>(options), cOptions);
}

void CDriverUtility::GetToolboxPaths(HANDLE hPrinter) {
  if (!hPrinter) return;
  WCHAR driver[kCchKeyPath];
  WCHAR imagingKey[kCchKeyPath];
  WCHAR configKey[kCchKeyPath];
  if (!DriverNameOf(this, hPrinter, driver) || !MachineKeyPath(kDigitalImagingKey, driver, imagingKey) ||
      !MachineKeyPath(kSystemConfigKey, driver, configKey))
    return;
  const struct {
    LPCWSTR key;
    LPCWSTR value;
  } kPairs[] = {{imagingKey, u"DefaultIniFile"}, {configKey, u"ToolboxPath"}};

  if (IsLocalPrinter(hPrinter)) {
    HandleCloser writable{nullptr, 0};
    if (GetWritablePrinterHandle(hPrinter, nullptr, nullptr, &writable.h, &writable.opened) != 0 || !writable.h)
      return;
    // From the machine into the printer's data; the second only after the first.
    for (const auto& pair : kPairs) {
      HKEY hKey = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, pair.key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
      WCHAR data[kCbToolboxValue / sizeof(WCHAR) + 1] = {};
      DWORD type = 0, cb = kCbToolboxValue;
      LSTATUS rc = RegQueryValueExW(hKey, pair.value, nullptr, &type, reinterpret_cast<LPBYTE>(data), &cb);
      RegCloseKey(hKey);
      if (rc != ERROR_SUCCESS) return;
      data[cb / sizeof(WCHAR)] = 0;
      if (SetPrinterDataW(writable.h, const_cast<LPWSTR>(pair.value), REG_SZ, reinterpret_cast<LPBYTE>(data),
                          static_cast<DWORD>((kv_wcslen(data) + 1) * sizeof(WCHAR))) != ERROR_SUCCESS)
        return;
    }
    return;
  }

  // A remote printer's data is the source for this machine's keys.
  for (const auto& pair : kPairs) {
    DWORD type = 0, cb = 0;
    if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(pair.value), &type, nullptr, 0, &cb) != ERROR_MORE_DATA ||
        cb == 0)
      return;
    auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
    if (!data) return;
    bool ok = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(pair.value), &type, data, cb, &cb) == ERROR_SUCCESS;
    HKEY hKey = nullptr;
    ok = ok && RegCreateKeyExW(HKEY_LOCAL_MACHINE, pair.key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey,
                               nullptr) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueExW(hKey, pair.value, 0, REG_SZ, data, cb) == ERROR_SUCCESS;
      RegCloseKey(hKey);
    }
    LocalFree(data);
    if (!ok) return;
  }
}

BOOL CDriverUtility::IsToolboxInstalled(HANDLE hPrinter) {
  WCHAR driver[kCchKeyPath];
  WCHAR path[kCchKeyPath];
  if (!hPrinter || !DriverNameOf(this, hPrinter, driver) || !MachineKeyPath(kSystemConfigKey, driver, path))
    return FALSE;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, cb = 0;
  LSTATUS rc = RegQueryValueExW(hKey, u"ToolboxPath", nullptr, &type, nullptr, &cb);
  RegCloseKey(hKey);
  return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CDriverUtility::GetProductHelpKeyPath(POEMCUIPPARAM pParam, LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  pszPath[0] = 0;
  if (!pParam || !pParam->pPrinterName) return FALSE;
  LPWSTR display = nullptr;
  if (GetOptionDisplayNameEx(pParam, kPrintingHelpFeature, u"RegPath", &display) != kOptOk || !display) return FALSE;
  WCHAR path[kCchKeyPath];
  StringCchCopyW(path, kCchKeyPath, kProductHelpRoot);
  // The option names the key's folders; each is followed by one separator, empty ones
  // dropped.
  for (LPCWSTR p = display; *p;) {
    LPCWSTR end = kv_wcschr(p, u'\\');
    size_t cch = end ? static_cast<size_t>(end - p) : kv_wcslen(p);
    if (cch) {
      StringCchCatNW(path, kCchKeyPath, p, cch);
      StringCchCatW(path, kCchKeyPath, u"\\");
    }
    p += cch + (end ? 1 : 0);
  }
  LocalFree(display);
  StringCchCatW(path, kCchKeyPath, pParam->pPrinterName);
  StringCchCopyW(pszPath, kCchKeyPath, path);
  return TRUE;
}

BOOL CDriverUtility::IsProductHelpAvailable(POEMCUIPPARAM pParam, DWORD dwTabCode) {
  LPCWSTR option = HelpOptionOfTab(dwTabCode);
  if (!option) return FALSE;
  LPWSTR display = nullptr;
  if (GetOptionDisplayNameEx(pParam, kPrintingHelpFeature, option, &display) != kOptOk) return FALSE;
  LocalFree(display);
  WCHAR program[kCbProductHelp / sizeof(WCHAR)];
  return ReadProductHelp(this, pParam, program) > 0 ? TRUE : FALSE;
}

BOOL CDriverUtility::LaunchProductHelp(POEMCUIPPARAM pParam, DWORD dwTabCode) {
  LPCWSTR option = HelpOptionOfTab(dwTabCode);
  if (!option) return FALSE;
  LPWSTR display = nullptr;
  if (GetOptionDisplayNameEx(pParam, kPrintingHelpFeature, option, &display) != kOptOk || !display) return FALSE;
  WCHAR program[kCbProductHelp / sizeof(WCHAR)];
  ReadProductHelp(this, pParam, program);
  // The program is named as the application, and quoted as the command line's first word:
  // left to the system's reading of an unquoted line, a path with blanks would start
  // whatever program its first words happen to name ("C:\Program.exe" before
  // "C:\Program Files\...").
  const size_t cch = kv_wcslen(program) + kv_wcslen(display) + 3;
  auto* command = static_cast<LPWSTR>(LocalAlloc(LPTR, cch * sizeof(WCHAR)));
  BOOL started = FALSE;
  if (command && program[0]) {
    StringCchPrintfW(command, cch, u"\"%s\"%s", program, display);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    started = CreateProcessW(program, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    if (started) {
      CloseHandle(info.hThread);
      CloseHandle(info.hProcess);
    }
  }
  if (command) LocalFree(command);
  LocalFree(display);
  return started;
}
