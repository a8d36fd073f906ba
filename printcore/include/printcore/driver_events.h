// The core driver's event entry points: the spooler's printer, driver and upgrade events
// and the graphics engine's document events, each handed to the plug-ins of the
// printer's driver, bound for the call as for every other entry point.
#pragma once

#include "platform/base.h"
#include "platform/winspool_driver.h"

namespace kv::printcore {

// Each plug-in's PrinterEvent; FALSE when one of them failed.
BOOL PrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam);
// Each plug-in's DriverEvent (level 3: a DRIVER_INFO_3W names the driver's files). A
// plug-in answering E_NOTIMPL leaves the work to the core driver, which has none of its own.
BOOL DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
// Each plug-in's UpgradePrinter for the printer the upgrade information names.
BOOL UpgradePrinter(DWORD dwLevel, LPBYTE pDriverUpgradeInfo);
// Each plug-in's DocumentEvent. The filter query answers the events any plug-in asked for
// (DOCUMENTEVENT_UNSUPPORTED when none answered one, so that every event comes); other
// events answer DOCUMENTEVENT_FAILURE when a plug-in failed, else DOCUMENTEVENT_SUCCESS.
INT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);

}  // namespace kv::printcore
