// The import of an administrator's configuration into the printer's data through the
// configuration library, the copy of the driver's export file that the library keeps for
// the printer, and the printer-data form of an imported configuration:
//
//   KCMDriverData\Physical                 installable options, by feature name (REG_SZ)
//   KCMDriverData\Printing\DevModeItems    the document features kept in the device mode
//   KCMDriverData\Printing\OptItems        the other document features
//   KCMLockData\Physical, \Printing        "Lock" for each locked feature
//   KCMStatus (DWORD)                      0 no library or configuration among the driver's
//                                          files, 1 the library cannot be loaded or both
//                                          contexts are empty, 2 the configuration cannot
//                                          be opened, 3 items were applied to a sheet
//   KCMExist, Stale, KCMExportOnly (REG_SZ "True"/"False")
#pragma once
#include "platform/base.h"

class COemUIPlugin;

inline constexpr WCHAR kKcmPhysicalKey[] = u"KCMDriverData\\Physical";
inline constexpr WCHAR kKcmDevModeItemsKey[] = u"KCMDriverData\\Printing\\DevModeItems";
inline constexpr WCHAR kKcmOptItemsKey[] = u"KCMDriverData\\Printing\\OptItems";
inline constexpr WCHAR kKcmLockPrintingKey[] = u"KCMLockData\\Printing";
inline constexpr WCHAR kKcmLockPhysicalKey[] = u"KCMLockData\\Physical";
inline constexpr WCHAR kConfigContextPrinting[] = u"Printing";
inline constexpr WCHAR kConfigContextPhysical[] = u"Physical";

// The 22 document features that an import (and a ticket) keeps apart as device-mode
// items, matched without regard to case.
BOOL IsConfigDevModeItem(LPCWSTR pszFeature);

// Imports the printer's configuration (mode 3 on upgrade, 0 at installation); with
// bRefreshBeforeVista set on a system before Windows Vista, ends with the refresh of the
// printer's global device mode. FALSE when the library cannot be found, loaded or bound,
// or the stripped name or "Stale" could not be written and no item was stored afterwards;
// TRUE otherwise, also when nothing needed importing or the library opened nothing.
BOOL ApplyManagedConfiguration(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, DWORD dwMode,
                               BOOL bRefreshBeforeVista);
// One imported value into its key: TRUE when written; FALSE for a context other than the
// two or a failed write.
BOOL StoreConfigDriverData(LPCWSTR pszContext, LPCWSTR pszFeature, LPCWSTR pszValue, HANDLE hPrinter);
// The lock marker of a feature under "KCMLockData\" + context.
BOOL StoreConfigLock(LPCWSTR pszContext, LPCWSTR pszFeature, HANDLE hPrinter);
// When the library and an ".exp" file are among the driver's files: copies the ".exp" file
// under a unique name with the extension ".cfg" beside it, records the copy as the machine
// value "ConfigFile" under the print key named after the driver, and writes
// "KCMExportOnly" = "True". TRUE when both files are there, whether or not the copy worked.
BOOL CopyConfigurationFile(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName);
