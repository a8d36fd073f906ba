// The spooler's printer events: a printer of the driver installed, connected to,
// disconnected from, deleted or refreshed. Installation prepares what the sheets rely on
// (the per-user storage identifier, the tables of trays and media, the print processor,
// the administrator configuration, the first device query, the serial number, the mark
// that the installation is complete); before Windows Vista the printer's device mode is
// refreshed through its own sheets, from Vista on the plug-in asks the device itself.
#pragma once
#include "platform/base.h"

class COemUIPlugin;

// The maker's print processor, by name and by module.
inline constexpr const WCHAR* kMakerPrintProcessor = u"KVPRPROC";

// 1 handled, 0 refused (no device-mode helper). Events 1 connection added, 2 connection
// deleted, 3 initialise, 4 delete, 5 cache refresh; others are handled by doing nothing.
LONG HandlePrinterEvent(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, INT iEvent, DWORD dwFlags, LPARAM lParam);

// Makes the maker's print processor the printer's one.
void CheckPrintProcessor(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName);

// The serial number in a device status string: the text after the first "SN:" up to the
// next ";" or the end, at most cchOut - 1 characters. FALSE when there is no marker or
// the text is empty.
BOOL ParseSerialNumber(LPCWSTR pszStatus, LPWSTR pszOut, DWORD cchOut);

// The storage identifier has the form the installation writes (hexadecimal groups of
// 1-8, 4, 4, 4 and 12 digits joined by "-"), so that no other key name can come from it.
BOOL IsStorageIdentifierForm(LPCWSTR pszId);
