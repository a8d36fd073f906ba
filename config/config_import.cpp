/*
 * Carries configuration items from a dynamically loaded library into the printer's data, and
 * separately copies the driver's export file and records where the copy lies.
 * ApplyManagedConfiguration finds and binds the library, asks ImportWanted whether there is
 * anything to do, then lets Import walk two contexts of features up to three levels deep. Each
 * value found goes through StoreConfigDriverData, and each lock through StoreConfigLock, which
 * choose the registry key from the context. One set of buffers and one result flag are shared by
 * the whole walk, so the order of the calls matters.
 */
#include "config/config_import.h"

#include <vector>

#include "config/config_library.h"
#include "config/global_devmode.h"
#include "config/printer_data_alloc.h"
#include "core/oem_ui_plugin.h"
#include "core/system_version.h"
#include "core/user_storage.h"
#include "platform/codepage.h"
#include "platform/fileapi.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr LPCWSTR kDevModeItemNames[] = {
    u"Watermarks",          u"WMColor",          u"WMShadeLevel",           u"WMFontStyle",
    u"WMFontEscapement",    u"WMCustomAngle",    u"WMFont",                 u"WMFontSize",
    u"Duplex",              u"DuplexEdge",       u"NUpBordersChoice",       u"NUpPageOrderChoice",
    u"JobRetentionModeChoice", u"FitToOtherSizeChoice", u"ScalePageChoice", u"ScaleChoice",
    u"UseDiffFirstPageChoice", u"BackCoverChoice", u"BookletPrintingChoice", u"KVHueWise",
    u"WMFirstPageOnly",     u"PrintQuality",
};
static_assert(sizeof(kDevModeItemNames) / sizeof(kDevModeItemNames[0]) == 22);

constexpr WCHAR kTrue[] = u"True";
constexpr WCHAR kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

DWORD WriteText(HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszName, LPCWSTR pszText) {
  // The size is in bytes and includes the terminator: "True" is written as (4 + 1) * 2 = 10 bytes.
  return SetPrinterDataExW(hPrinter, pszKey, pszName, REG_SZ,
                           reinterpret_cast<LPBYTE>(const_cast<LPWSTR>(pszText)),
                           static_cast<DWORD>((kv_wcslen(pszText) + 1) * sizeof(WCHAR)));
}

// The buffers of one import, pre-filled before every call that fills them.
struct ImportBuffers {
  WCHAR status[kCchConfigText];
  WCHAR token[kCchConfigText];
  WCHAR token2[kCchConfigText];
  WCHAR token3[kCchConfigText];
  WCHAR value[kCchConfigText];
  WCHAR list[kCchConfigList];
  WCHAR subList[kCchConfigList];
  WCHAR subSubList[kCchConfigList];
};

// Returns the buffer it has just pre-filled, so the call can stand directly in the argument list
// of a library function.
LPWSTR Fresh(LPWSTR pszBuffer, DWORD cch) {
  PrefillLibraryBuffer(pszBuffer, cch);
  return pszBuffer;
}

// Whether the printer's data asks for an import: any value of the printer's own key not
// named "ConfigFile" does, and so does a "ConfigFile" while "Stale" is missing or "False".
bool ImportWanted(HANDLE hPrinter) {
  DWORD needed = 0, count = 0;
  // This first call only asks for the size; its return value is ignored because it is expected to
  // report that the buffer is too small.
  EnumPrinterDataExW(hPrinter, u"\\", nullptr, 0, &needed, &count);
  if (needed == 0) return false;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return false;
  bool wanted = false;
  if (EnumPrinterDataExW(hPrinter, u"\\", buffer, needed, &needed, &count) == ERROR_SUCCESS && count > 0) {
    const auto* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer);
    for (DWORD i = 0; i < count; ++i) {
      // A lone "ConfigFile" with "Stale" set to "True" therefore wants no import, while any second
      // value beside it does.
      if (!values[i].pValueName || kv_wcsicmp(values[i].pValueName, u"ConfigFile") != 0) {
        wanted = true;
        continue;
      }
      // Only 100 of the 101 characters are offered to the call, so the last one stays zero and the
      // text is terminated whatever is read.
      WCHAR stale[101] = {};
      DWORD type = 0, cb = 0;
      if (GetPrinterDataW(hPrinter, u"Stale", &type, reinterpret_cast<LPBYTE>(stale), 100 * sizeof(WCHAR), &cb) !=
              ERROR_SUCCESS ||
          kv_wcsicmp(stale, u"False") == 0) {
        wanted = true;
        break;
      }
    }
  }
  LocalFree(buffer);
  return wanted;
}

// Walks the library's features and stores them. It keeps references to the function table, the
// buffers and the caller's result, so all three must outlive it.
class Import {
 public:
  Import(const ConfigLibraryApiTable& api, HANDLE hPrinter, ImportBuffers& b, BOOL& result)
      : api_(api), printer_(hPrinter), b_(b), result_(result) {}

  // One context; true when its list of features was empty.
  bool ReadContext(LPCWSTR pszContext) {
    // A context that can't be set answers false, the same as one with features, so it doesn't
    // count towards the "both empty" status.
    if (api_.KCMSetContext(pszContext) != 1) return false;
    WCHAR none[1] = {};
    const INT listed = api_.KCMEnumFeatures(none, Fresh(b_.list, kCchConfigList));
    const bool empty = IsEmptyFeatureList(b_.list, TRUE) != FALSE;
    while (listed == 1 && api_.KCMEnumListToken(Fresh(b_.token, kCchConfigText), b_.list) == 1) {
      Terminate(b_.token);
      Store(pszContext, b_.token);
      // The value buffer is free for reuse here, because Store has already written the feature's
      // value out of it.
      api_.KCMGetNamedFeatureAttribute(b_.token, u"Lock", Fresh(b_.value, kCchConfigText));
      Terminate(b_.value);
      if (kv_wcsicmp(b_.value, kTrue) == 0) Stored(StoreConfigLock(pszContext, b_.token, printer_));
      if (api_.KCMEnumFeatures(b_.token, Fresh(b_.subList, kCchConfigList)) == 1 &&
          !IsEmptyFeatureList(Terminate(b_.subList), FALSE))
        ReadNested(pszContext);
    }
    return empty;
  }

 private:
  // The second and third levels below b_.token.
  void ReadNested(LPCWSTR pszContext) {
    // The nested names are looked up relative to this feature, so the context has to be put back
    // before ReadContext goes on with its own list.
    api_.KCMSetContextRelative(b_.token);
    while (api_.KCMEnumListToken(Fresh(b_.token2, kCchConfigText), b_.subList) == 1) {
      Terminate(b_.token2);
      // Nested features are stored under the outermost context and their own name, without the
      // parent's: a child of a "Printing" feature lands in the same keys as a top-level one.
      Store(pszContext, b_.token2);
      // A feature without children leaves the context untouched, so there is nothing to restore
      // before the next token.
      if (api_.KCMEnumFeatures(b_.token2, Fresh(b_.subSubList, kCchConfigList)) != 1 ||
          IsEmptyFeatureList(Terminate(b_.subSubList), FALSE))
        continue;
      api_.KCMSetContextRelative(b_.token2);
      while (api_.KCMEnumListToken(Fresh(b_.token3, kCchConfigText), b_.subSubList) == 1)
        Store(pszContext, Terminate(b_.token3));
      // Goes back up from the third level by absolute path, such as "Printing/X" for a first-level
      // token "X", so that the next token2 is again looked up below b_.token.
      WCHAR path[2 * kCchConfigText] = {};
      ContextPath(path, pszContext, b_.token);
      api_.KCMSetContext(path);
    }
    api_.KCMSetContext(pszContext);
  }
  static void ContextPath(LPWSTR pszPath, LPCWSTR pszContext, LPCWSTR pszFeature) {
    StringCchCopyW(pszPath, 2 * kCchConfigText, pszContext);
    StringCchCatW(pszPath, 2 * kCchConfigText, u"/");
    StringCchCatW(pszPath, 2 * kCchConfigText, pszFeature);
  }
  void Store(LPCWSTR pszContext, LPCWSTR pszFeature) {
    if (api_.KCMGet(pszFeature, Fresh(b_.value, kCchConfigText)) == 1)
      Stored(StoreConfigDriverData(pszContext, pszFeature, Terminate(b_.value), printer_));
  }
  // The flag is only ever raised: one stored item turns an earlier FALSE into TRUE, and a failed
  // write leaves it as it was.
  void Stored(BOOL ok) {
    if (ok) result_ = TRUE;
  }
  // A library that wrote over the end of a buffer still leaves a terminated text.
  template <size_t N>
  static LPWSTR Terminate(WCHAR (&buffer)[N]) {
    buffer[N - 1] = 0;
    return buffer;
  }

  const ConfigLibraryApiTable& api_;
  HANDLE printer_;
  ImportBuffers& b_;
  BOOL& result_;
};

}  // namespace

BOOL IsConfigDevModeItem(LPCWSTR pszFeature) {
  if (!pszFeature) return FALSE;
  for (LPCWSTR name : kDevModeItemNames)
    if (kv_wcsicmp(name, pszFeature) == 0) return TRUE;
  return FALSE;
}

BOOL StoreConfigDriverData(LPCWSTR pszContext, LPCWSTR pszFeature, LPCWSTR pszValue, HANDLE hPrinter) {
  if (!pszContext || !pszFeature || !pszValue || !hPrinter) return FALSE;
  // "Physical" has one key, while "Printing" is split by feature: "duplex" matches "Duplex" and
  // goes to the device-mode items, a name outside the table to the option items. Another context
  // leaves the key null and nothing is written.
  LPCWSTR key = nullptr;
  if (kv_wcsicmp(pszContext, kConfigContextPhysical) == 0)
    key = kKcmPhysicalKey;
  else if (kv_wcsicmp(pszContext, kConfigContextPrinting) == 0)
    key = IsConfigDevModeItem(pszFeature) ? kKcmDevModeItemsKey : kKcmOptItemsKey;
  if (!key) return FALSE;
  return WriteText(hPrinter, key, pszFeature, pszValue) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL StoreConfigLock(LPCWSTR pszContext, LPCWSTR pszFeature, HANDLE hPrinter) {
  if (!pszContext || !pszFeature || !hPrinter) return FALSE;
  // Unlike the values, locks of the printing context share a single key, whether or not the
  // feature is a device-mode item.
  LPCWSTR key = kv_wcsicmp(pszContext, kConfigContextPhysical) == 0   ? kKcmLockPhysicalKey
                : kv_wcsicmp(pszContext, kConfigContextPrinting) == 0 ? kKcmLockPrintingKey
                                                                      : nullptr;
  if (!key) return FALSE;
  return WriteText(hPrinter, key, pszFeature, u"Lock") == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL ApplyManagedConfiguration(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, DWORD dwMode,
                               BOOL bRefreshBeforeVista) {
  BOOL result = TRUE;
  HANDLE hPrinter = pszPrinterName ? OpenPrinterFullAccess(pszPrinterName) : nullptr;
  HMODULE library = nullptr;
  WCHAR path[kCchConfigText] = {};
  DWORD expOnly = 0;
  if (!FindConfigLibraryPath(hPrinter, path, kConfigLibraryName, &expOnly)) {
    result = FALSE;
    SetPrinterDataDword(u"KCMStatus", 0, hPrinter);
  } else if (!(library = LoadLibraryInModuleContext(path, 0))) {
    result = FALSE;
    SetPrinterDataDword(u"KCMStatus", 1, hPrinter);
  } else {
    ConfigLibraryApiTable api{};
    if (!BindConfigLibraryApi(library, &api)) {
      result = FALSE;
    } else if (ImportWanted(hPrinter)) {
      auto* b = static_cast<ImportBuffers*>(LocalAlloc(LPTR, sizeof(ImportBuffers)));
      LPWSTR name = nullptr;
      if (!StripPrinterServerName(pszPrinterName, &name)) result = FALSE;
      INT opened = 0;
      if (b && name) {
        // Any earlier registration is taken back first, and its result is ignored; only the new
        // registration has to succeed.
        api.DllUnregisterServer();
        if (api.DllRegisterServer() == S_OK) {
          opened = api.KCMStartConfig(name, dwMode, Fresh(b->status, kCchConfigText), 0);
          if (!opened) {
            SetPrinterDataDword(u"KCMStatus", 2, hPrinter);
          } else {
            // Written before the features are read. From then on a "ConfigFile" alone no longer
            // makes ImportWanted ask for an import. A failure here sets FALSE, which a later
            // stored item can raise again through the reference.
            if (WriteText(hPrinter, u"PrinterDriverData", u"Stale", kTrue) != ERROR_SUCCESS) result = FALSE;
            Import import(api, hPrinter, *b, result);
            // Both contexts are read into variables first; calling them inside the && would skip
            // the physical context whenever the printing one had features.
            const bool printingEmpty = import.ReadContext(kConfigContextPrinting);
            const bool physicalEmpty = import.ReadContext(kConfigContextPhysical);
            if (printingEmpty && physicalEmpty) SetPrinterDataDword(u"KCMStatus", 1, hPrinter);
            if (result) WriteText(hPrinter, u"PrinterDriverData", u"KCMExist", kTrue);
          }
        }
      }
      LocalFree(name);
      LocalFree(b);
      // Only a configuration that was opened is ended, and this must come before the library is
      // freed, since the function lies in it.
      if (opened) api.KCMEndConfig();
    }
  }
  // The refresh doesn't depend on the result, so it also runs after a failed or skipped import.
  if (bRefreshBeforeVista && !IsWindowsVistaOrLater()) RefreshGlobalDevmode(pPlugin, pszPrinterName);
  if (hPrinter) ClosePrinter(hPrinter);
  if (library) FreeLibrary(library);
  return result;
}

BOOL CopyConfigurationFile(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName) {
  HANDLE hPrinter = pszPrinterName ? OpenPrinterFullAccess(pszPrinterName) : nullptr;
  if (!hPrinter) return FALSE;
  DWORD cb = 0;
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &cb);
  std::vector<BYTE> buffer(cb);
  BOOL found = FALSE;
  if (cb && GetPrinterDriverW(hPrinter, nullptr, 3, buffer.data(), cb, &cb)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    bool library = false;
    WCHAR exp[MAX_PATH] = {};
    // The dependent files are a run of terminated strings closed by an empty one: from "a.dll" the
    // step is 5 + 1 characters to the next name, and the loop ends at the empty string.
    for (LPCWSTR file = info->pDependentFiles; file && *file; file += kv_wcslen(file) + 1) {
      LPCWSTR slash = kv_wcsrchr(file, u'\\');
      LPCWSTR base = slash ? slash + 1 : file;
      // Searching from the base name keeps a dot in a folder name from being taken for the
      // extension.
      LPCWSTR dot = kv_wcsrchr(base, u'.');
      if (kv_wcsicmp(base, kConfigLibraryName) == 0) library = true;
      // If several ".exp" files are listed, the last one is used.
      if (dot && kv_wcsicmp(dot, u".exp") == 0) StringCchCopyNW(exp, MAX_PATH, file, MAX_PATH - 1);
    }
    if (library && exp[0] && info->pName) {
      found = TRUE;
      WCHAR unique[kCchUniqueConfigName] = {};
      CUIUtility fallback;
      CUIUtility* utility = pPlugin ? &pPlugin->Handler()->m_Utility : &fallback;
      utility->MakeUniqueConfigName(unique);
      WCHAR copy[MAX_PATH + kCchUniqueConfigName] = {};
      StringCchCopyW(copy, MAX_PATH, exp);
      // Keeps the folder with its backslash and drops the file name: "C:\d\x.exp" becomes "C:\d\".
      // Without a backslash nothing is kept, and the copy's name is relative.
      if (LPWSTR slash = kv_wcsrchr(copy, u'\\')) slash[1] = 0;
      else copy[0] = 0;
      StringCchCatW(copy, MAX_PATH + kCchUniqueConfigName, unique);
      StringCchCatW(copy, MAX_PATH + kCchUniqueConfigName, u".cfg");
      CopyFileW(exp, copy, FALSE);
      // The copy's path in the system's code page, without a terminator.
      char ansi[2 * (MAX_PATH + kCchUniqueConfigName)] = {};
      const int cbAnsi = WideCharToMultiByte(CP_ACP, 0, copy, -1, ansi, sizeof(ansi), nullptr, nullptr);
      WCHAR keyPath[MAX_PATH + 128] = {};
      StringCchCopyW(keyPath, MAX_PATH + 128, kPrintersKey);
      StringCchCatW(keyPath, MAX_PATH + 128, info->pName);
      HKEY key = nullptr;
      if (cbAnsi > 1 && RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(key, u"ConfigFile", 0, REG_BINARY, reinterpret_cast<const BYTE*>(ansi),
                       static_cast<DWORD>(cbAnsi - 1));
        RegFlushKey(key);
        RegCloseKey(key);
      }
      WriteText(hPrinter, u"PrinterDriverData", u"KCMExportOnly", kTrue);
    }
  }
  ClosePrinter(hPrinter);
  return found;
}
