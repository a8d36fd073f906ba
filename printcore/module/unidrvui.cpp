// The core driver's user-interface module: the entry points the spooler calls, under their
// Windows names. The work and the driver's state live in the core driver's library.
#include "platform/winspool_driver.h"
#include "printcore/driver_events.h"
#include "printcore/driver_ui.h"

// The exported name, calling convention and parameter list are the contract with the spooler.
// Arguments and result pass through untouched, so a change of behaviour belongs in the library
// function, not here.
KV_EXTERN_C KV_API LONG WINAPI DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return kv::printcore::DocumentPropertySheets(pPSUIInfo, lParam);
}

KV_EXTERN_C KV_API LONG WINAPI DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return kv::printcore::DevicePropertySheets(pPSUIInfo, lParam);
}

// The result keeps its full DWORD range because GDI_ERROR, which has all bits set, means failure,
// while 0 is a valid answer such as "no duplex".
KV_EXTERN_C KV_API DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap,
                                                      VOID* pvOutput, PDEVMODEW pDevMode) {
  return kv::printcore::DeviceCapabilities(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
}

// The caller's own pcbNeeded pointer is handed on, since the size of the output buffer goes in and
// the needed size comes back through it.
KV_EXTERN_C KV_API BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut,
                                                 PLONG pcbNeeded, DWORD fMode) {
  return kv::printcore::ConvertDevMode(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
}

KV_EXTERN_C KV_API BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return kv::printcore::PrinterEvent(pPrinterName, DriverEvent, Flags, lParam);
}

KV_EXTERN_C KV_API BOOL WINAPI DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  return kv::printcore::DriverEvent(dwDriverEvent, dwLevel, pDriverInfo, lParam);
}

KV_EXTERN_C KV_API BOOL WINAPI DrvUpgradePrinter(DWORD dwLevel, LPBYTE pDriverUpgradeInfo) {
  return kv::printcore::UpgradePrinter(dwLevel, pDriverUpgradeInfo);
}

// cbIn and cbOut are the byte sizes of pvIn and pvOut. What the two buffers hold depends on iEsc,
// so they stay untyped here.
KV_EXTERN_C KV_API INT WINAPI DrvDocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                               PVOID pvOut) {
  return kv::printcore::DocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}
