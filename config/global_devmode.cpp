#include "config/global_devmode.h"

#include <vector>

#include "core/oem_ui_plugin.h"
#include "core/user_storage.h"
#include "platform/devmode.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "platform/winuser.h"

namespace {

constexpr WCHAR kInstallationComplete[] = u"InstallationComplete";

DWORD WriteDword(HANDLE hPrinter, LPCWSTR pszName, DWORD dwType, DWORD dwValue) {
  return SetPrinterDataW(hPrinter, pszName, dwType, reinterpret_cast<LPBYTE>(&dwValue),
                         sizeof(dwValue));
}

}  // namespace

BOOL RefreshGlobalDevmode(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName) {
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinterName);
  if (!hPrinter) return FALSE;
  BOOL stored = FALSE;
  if (WriteDword(hPrinter, kInstallationComplete, REG_DWORD, 1) == ERROR_SUCCESS) {
    PrinterProperties(nullptr, hPrinter);
    LPWSTR device = const_cast<LPWSTR>(pszPrinterName);
    const LONG size = DocumentPropertiesW(nullptr, hPrinter, device, nullptr, nullptr, 0);
    if (size > 0) {
      std::vector<BYTE> current(static_cast<size_t>(size)), refreshed(static_cast<size_t>(size));
      auto* in = reinterpret_cast<PDEVMODEW>(current.data());
      auto* out = reinterpret_cast<PDEVMODEW>(refreshed.data());
      if (DocumentPropertiesW(nullptr, hPrinter, device, in, nullptr, DM_OUT_BUFFER) == IDOK &&
          DocumentPropertiesW(nullptr, hPrinter, device, out, in, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) ==
              IDOK) {
        PRINTER_INFO_8W info{out};
        stored = SetPrinterW(hPrinter, 8, reinterpret_cast<LPBYTE>(&info), 0);
      }
    }
  }
  WriteDword(hPrinter, kInstallationComplete, REG_DWORD, 0);
  CDriverUtility* utility = pPlugin ? pPlugin->Utility() : nullptr;
  if (utility && !utility->IsPostScriptDriver(hPrinter)) {
    DWORD type = 0, value = 0, cb = 0;
    if (GetPrinterDataW(hPrinter, u"TarnUpdateNow", &type, reinterpret_cast<LPBYTE>(&value),
                        sizeof(value), &cb) == ERROR_SUCCESS &&
        cb == sizeof(value) && value != 0)
      WriteDword(hPrinter, u"TarnUpdateNow", type, 0);
  }
  ClosePrinter(hPrinter);
  return stored;
}
