// The core driver's user-interface module: the entry points the spooler calls, under their
// Windows names. The work and the driver's state live in the core driver's library.
#include "platform/winspool_driver.h"
#include "printcore/driver_ui.h"

KV_EXTERN_C KV_API LONG WINAPI DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return kv::printcore::DocumentPropertySheets(pPSUIInfo, lParam);
}

KV_EXTERN_C KV_API LONG WINAPI DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return kv::printcore::DevicePropertySheets(pPSUIInfo, lParam);
}

KV_EXTERN_C KV_API DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap,
                                                      VOID* pvOutput, PDEVMODEW pDevMode) {
  return kv::printcore::DeviceCapabilities(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
}

KV_EXTERN_C KV_API BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut,
                                                 PLONG pcbNeeded, DWORD fMode) {
  return kv::printcore::ConvertDevMode(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
}
