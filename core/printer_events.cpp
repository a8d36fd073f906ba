/*
 * Acts on the spooler's printer events. HandlePrinterEvent copies the name into a bounded buffer,
 * opens the printer, reads the driver name and the extension description, and then branches on the
 * event. It releases the handle and the driver name after the switch, so the branches must leave
 * both alone. Initialising does the most work: Install runs its steps in sequence, with one notice
 * to the extensions before the tables are written and another after the configuration, and takes
 * different paths before and from Windows Vista. Deleting a connection checks the stored
 * identifier before it removes keys.
 */
#include "core/printer_events.h"

#include <cstring>

#include "config/global_devmode.h"
#include "config/config_import.h"
#include "config/process_key.h"
#include "core/extension_events.h"
#include "core/feature_rule_file.h"
#include "core/oem_ui_plugin.h"
#include "core/printer_tables.h"
#include "core/property_sheets.h"
#include "core/resource_module.h"
#include "core/sheet_seams.h"
#include "core/system_version.h"
#include "core/user_storage.h"
#include "platform/debugapi.h"
#include "platform/heap.h"
#include "platform/procinfo.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kCchPrinterName = 255;
constexpr DWORD kCchSerialNumber = 256;
constexpr WCHAR kSerialNumberValue[] = u"SerialNumber";
constexpr WCHAR kStatusStringValue[] = u"KVSTSSTR";

bool IsHex(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// "SerialNumber" is there and holds the empty text: a device without a serial number.
bool HasEmptySerialNumber(HANDLE hPrinter) {
  DWORD type = 0, cb = 0;
  WCHAR text[2] = {};
  // The buffer holds one character and its zero. A longer serial number makes the call fail with
  // ERROR_MORE_DATA, which rightly counts as not empty, and so does a missing value.
  const DWORD rc = GetPrinterDataW(hPrinter, kSerialNumberValue, &type, reinterpret_cast<LPBYTE>(text),
                                   sizeof(text), &cb);
  return rc == ERROR_SUCCESS && (cb < sizeof(WCHAR) || text[0] == 0);
}

// The serial number from the device's status string, written as printer data.
void StoreSerialNumber(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszPrinterName) {
  // Only a stored empty text ends the work here; a missing or filled value is written anew from
  // the status string.
  if (HasEmptySerialNumber(hPrinter)) return;
  DWORD type = 0, cb = 0;
  // Without a buffer, an existing value answers ERROR_MORE_DATA and its size; anything else means
  // there is no status to parse.
  if (GetPrinterDataW(hPrinter, kStatusStringValue, &type, nullptr, 0, &cb) != ERROR_MORE_DATA || cb == 0) return;
  // The status string's bytes need not end in a zero: one is added after them.
  auto* bytes = static_cast<LPSTR>(LocalAlloc(LPTR, cb + 1));
  if (!bytes) return;
  LPWSTR status = nullptr;
  if (GetPrinterDataW(hPrinter, kStatusStringValue, &type, reinterpret_cast<LPBYTE>(bytes), cb, &cb) ==
          ERROR_SUCCESS &&
      pPlugin->Utility()->MultiByteToWideString(&status, bytes)) {
    WCHAR serial[kCchSerialNumber];
    if (ParseSerialNumber(status, serial, kCchSerialNumber)) {
      if (HANDLE writable = OpenPrinterFullAccess(pszPrinterName)) {
        // The size is in bytes and includes the closing zero: "AB12" gives (4 + 1) * 2 = 10.
        SetPrinterDataW(writable, kSerialNumberValue, REG_SZ, reinterpret_cast<LPBYTE>(serial),
                        static_cast<DWORD>((kv_wcslen(serial) + 1) * sizeof(WCHAR)));
        ClosePrinter(writable);
      }
      WCHAR line[kCchSerialNumber + 32];
      StringCchPrintfW(line, kCchSerialNumber + 32, u"\nSerial number = %s\n", serial);
      OutputDebugStringW(line);
    }
    LocalFree(status);
  }
  LocalFree(bytes);
}

// The connection's per-user storage goes with it; the identifier read from printer data
// names the key to delete only when it has the form the installation writes.
void DeleteConnectionStorage(LPCWSTR pszPrinterName) {
  HANDLE hPrinter = nullptr;
  if (!pszPrinterName || !OpenPrinterW(pszPrinterName, &hPrinter, nullptr)) return;
  // One character more than the read may fill, so the text ends in a zero even if the stored value
  // does not.
  WCHAR id[kCbStorageId / sizeof(WCHAR) + 1] = {};
  DWORD type = 0, cb = 0;
  if (GetPrinterDataExW(hPrinter, kPresetRootKey, kStorageIdValue, &type, reinterpret_cast<LPBYTE>(id), kCbStorageId,
                        &cb) == ERROR_SUCCESS &&
      IsStorageIdentifierForm(id)) {
    // The whole key tree below this path is deleted, so the identifier must have passed the form
    // check before it becomes part of the path.
    WCHAR path[kCchUserKeyPath];
    if (BuildUserKeyPath(id, nullptr, path, kCchUserKeyPath)) DeleteUserKeyTree(path);
  }
  ClosePrinter(hPrinter);
}

// "CombinedMediaStatus": the core driver combines media types and input bins.
void StoreCombinedMediaStatus(COemUIPlugin* pPlugin, HANDLE hPrinter) {
  IPrintCoreHelper* helper = pPlugin->CoreHelper();
  if (!helper || !hPrinter) return;
  PCSTR option = nullptr;
  // Stays 0 when the option can't be read or has another value; the value is written in either
  // case, so an old 1 does not survive.
  DWORD status = 0;
  if (SUCCEEDED(helper->GetOption(nullptr, 0, "CombineMediaTypesAndInputBins", &option)) && option &&
      std::strcmp(option, "Installed") == 0)
    status = 1;
  SetPrinterDataW(hPrinter, u"CombinedMediaStatus", REG_DWORD, reinterpret_cast<LPBYTE>(&status), sizeof(status));
}

// pszName must not be null, since it is dereferenced below; it is empty when the event's name was
// missing or too long. pszDriver and hPrinter may be null.
void Install(COemUIPlugin* pPlugin, LPCWSTR pszName, LPCWSTR pszDriver, HANDLE hPrinter, bool extensions, INT iEvent,
             DWORD dwFlags, LPARAM lParam) {
  CDriverUtility* utility = pPlugin->Utility();
  StoreUserExtensionFileName(pPlugin, pszDriver, hPrinter);
  if (extensions)
    ForwardPrinterEventToExtensions(pPlugin, pszName, iEvent, dwFlags, lParam, kExtPrinterEventInitPre);

  CreateRestrictedUserGuid(pszName);
  WriteTrayTable(utility, pszName);
  WriteMediaTable(utility, pszName);
  CheckPrintProcessor(pPlugin, pszName);

  CollectPrinterIdentity(pPlugin, hPrinter);
  LoadFeatureRuleFile(pPlugin);
  if (!pPlugin->m_hResourceModule) {
    utility->m_hResourceModule = nullptr;
    pPlugin->m_hResourceModule = LoadResourceModule(utility, hPrinter);
  }
  // Both objects hold the same module handle, also when the plug-in had loaded it earlier and the
  // branch above was skipped.
  utility->m_hResourceModule = pPlugin->m_hResourceModule;

  const bool vista = IsWindowsVistaOrLater() != FALSE;
  if (*pszName) {
    if (vista) {
      pPlugin->Seams().RunFirstDeviceQuery(pPlugin, FALSE);
      CopyConfigurationFile(pPlugin, pszName);
    } else if (!ApplyManagedConfiguration(pPlugin, pszName, 0, FALSE)) {
      // Before Vista the file is copied only when no managed configuration was applied; the Vista
      // branch copies it regardless, after the device query.
      CopyConfigurationFile(pPlugin, pszName);
    }
  }
  SetDPSExtensionDisabled(pPlugin);
  if (!vista && *pszName) RefreshGlobalDevmode(pPlugin, pszName);
  RemoveProcessKey(pPlugin);

  WriteInstallDate(pszName);
  if (extensions)
    ForwardPrinterEventToExtensions(pPlugin, pszName, iEvent, dwFlags, lParam, kExtPrinterEventInitPost);
  if (hPrinter) StoreSerialNumber(pPlugin, hPrinter, pszName);
  if (!vista) return;

  StoreCombinedMediaStatus(pPlugin, hPrinter);
  pPlugin->Seams().RunAutoConfiguration(pPlugin, hPrinter);
  if (hPrinter) {
    DWORD zero = 0;
    SetPrinterDataW(hPrinter, u"InstallationComplete", REG_DWORD, reinterpret_cast<LPBYTE>(&zero), sizeof(zero));
  }
}

}  // namespace

// Given "ID:7;SN:AB12;X", start points at "A" and end at the second ";", so four characters are
// copied. The output is emptied before the search, so after FALSE it holds an empty text as long
// as there is a buffer.
BOOL ParseSerialNumber(LPCWSTR pszStatus, LPWSTR pszOut, DWORD cchOut) {
  if (!pszOut || cchOut == 0) return FALSE;
  pszOut[0] = 0;
  if (!pszStatus) return FALSE;
  LPCWSTR marker = kv_wcsstr(pszStatus, u"SN:");
  if (!marker) return FALSE;
  LPCWSTR start = marker + 3;
  LPCWSTR end = kv_wcschr(start, u';');
  size_t cch = end ? static_cast<size_t>(end - start) : kv_wcslen(start);
  if (cch == 0) return FALSE;
  // A serial number too long for the buffer is cut and still ends in a zero; with cchOut 4, "AB12"
  // becomes "AB1" and the answer stays TRUE.
  StringCchCopyNW(pszOut, cchOut, start, cch);
  return TRUE;
}

// Walks the text once, group by group. The closing test for the end of the text rejects anything
// that follows the fifth group.
BOOL IsStorageIdentifierForm(LPCWSTR pszId) {
  if (!pszId) return FALSE;
  constexpr size_t kMost[] = {8, 4, 4, 4, 12};
  LPCWSTR p = pszId;
  for (size_t group = 0; group < 5; ++group) {
    size_t digits = 0;
    while (IsHex(*p)) ++p, ++digits;
    // Only the first group may be shorter than its entry: 1A-0001-0002-0003-00000000000F passes,
    // while 1A-1-0002-0003-00000000000F fails at the second group.
    if (digits == 0 || digits > kMost[group] || (group > 0 && digits != kMost[group])) return FALSE;
    // If the text ends early, its zero is not a "-" and the function returns before reading
    // further.
    if (group < 4 && *p++ != u'-') return FALSE;
  }
  return *p == 0 ? TRUE : FALSE;
}

// Reads the printer's level 2 information, changes it in place and writes it back, which keeps the
// other settings. A name that differs only in case counts as equal and causes no write.
void CheckPrintProcessor(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName) {
  if (!pPlugin || !pPlugin->DevModeHelper()) return;
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinterName);
  if (!hPrinter) return;
  LPBYTE buffer = nullptr;
  if (pPlugin->Utility()->GetPrinterInfo2(hPrinter, &buffer)) {
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
    if (!info->pPrintProcessor || kv_wcsicmp(info->pPrintProcessor, kMakerPrintProcessor) != 0) {
      // The structure needs a writable string, so the constant is copied; this array must live
      // until SetPrinterW returns.
      WCHAR name[16];
      StringCchCopyW(name, 16, kMakerPrintProcessor);
      info->pPrintProcessor = name;
      // The device mode and security stay as they are.
      info->pDevMode = nullptr;
      info->pSecurityDescriptor = nullptr;
      SetPrinterW(hPrinter, 2, buffer, 0);
    }
    LocalFree(buffer);
  }
  ClosePrinter(hPrinter);
}

LONG HandlePrinterEvent(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, INT iEvent, DWORD dwFlags, LPARAM lParam) {
  if (!pPlugin || !pPlugin->DevModeHelper()) return 0;
  WCHAR name[kCchPrinterName + 1] = {};
  // A name of 254 characters is kept; one of 255 or more is treated as missing rather than cut, as
  // a cut name could denote another printer.
  if (pszPrinterName && kv_wcslen(pszPrinterName) < kCchPrinterName) StringCchCopyW(name, kCchPrinterName + 1, pszPrinterName);

  HANDLE hPrinter = OpenPrinterFullAccess(name[0] ? name : nullptr);
  LPWSTR driver = nullptr;
  bool extensions = false;
  // Without a handle or a driver name, extensions stays false and no event is forwarded. The
  // driver name may be set even when the description fails to load, so it is freed separately at
  // the end.
  if (hPrinter && GetDriverName(pPlugin, hPrinter, &driver))
    extensions = LoadExtensionDescription(pPlugin, hPrinter, driver) != FALSE;

  switch (iEvent) {
    case PRINTER_EVENT_ADD_CONNECTION:
      pPlugin->Utility()->GetToolboxPaths(hPrinter);
      RefreshUserExtensionFileName(pPlugin, name, hPrinter);
      if (extensions) ForwardPrinterEventToExtensions(pPlugin, name, iEvent, dwFlags, lParam, kExtPrinterEventConnect);
      break;
    case PRINTER_EVENT_DELETE_CONNECTION:
      // An empty name is passed as null, which makes the helper return before it opens a printer.
      DeleteConnectionStorage(name[0] ? name : nullptr);
      break;
    case PRINTER_EVENT_INITIALIZE:
      Install(pPlugin, name, driver, hPrinter, extensions, iEvent, dwFlags, lParam);
      break;
    case PRINTER_EVENT_DELETE:
      if (extensions) ForwardPrinterEventToExtensions(pPlugin, name, iEvent, dwFlags, lParam, kExtPrinterEventDelete);
      break;
    case PRINTER_EVENT_CACHE_REFRESH:
      if (extensions) ForwardPrinterEventToExtensions(pPlugin, name, iEvent, dwFlags, lParam, kExtPrinterEventRefresh);
      break;
    default:
      break;
  }
  if (hPrinter) ClosePrinter(hPrinter);
  if (driver) LocalFree(driver);
  // The answer is 1 whatever the branch achieved, so failures inside the steps do not reach the
  // caller.
  return 1;
}
