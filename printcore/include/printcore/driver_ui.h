// The bodies of the core driver's user-interface entry points. The driver's module
// (UNIDRVUI.DLL) exports them under their Windows names; the spooler reaches them
// through that module. Each call opens the core driver for its printer, binds the
// plug-ins and releases them before it returns.
#pragma once

#include "platform/base.h"
#include "platform/winspool_driver.h"

namespace kv::printcore {

// Without a property sheet (pPSUIInfo null) lParam is a DOCUMENTPROPERTYHEADER: fMode 0
// answers the size of the device modes; otherwise the printer's settings, with pdmIn
// merged in for DM_IN_BUFFER, are written to pdmOut for DM_OUT_BUFFER (cbOut must hold
// them) and the answer is CPSUI_OK. With a PROPSHEETUI_INFO it is the printing-preferences
// sheet (printcore/driver_sheets.h). Failures answer ERR_CPSUI_GETLASTERROR.
LONG DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
// The printer's properties sheet (printcore/driver_sheets.h).
LONG DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
// The core driver's answer, then the plug-ins'; GDI_ERROR on failure.
DWORD DeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, VOID* pvOutput, PDEVMODEW pDevMode);
// CDM_DRIVER_DEFAULT writes the driver's default device mode, CDM_CONVERT pdmIn as a
// device mode of this driver (merged into the defaults); *pcbNeeded gives the size of
// pdmOut and receives the size needed (ERROR_INSUFFICIENT_BUFFER when it is too small).
BOOL ConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode);

}  // namespace kv::printcore
