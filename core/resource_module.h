// The maker's resource module KVDLGLIB, found in the printer driver's directory and
// loaded as data, and the help file beside it.
#pragma once
#include "core/driver_utility.h"
#include "platform/base.h"

// When the utility object has no resource module yet: KVDLGLIB from the printer's
// driver directory, or by its bare name when that directory cannot be found, loaded
// without running or binding anything of it. Answers the utility's module afterwards
// (null when it could not be loaded). The plug-in object frees the module it loaded.
HMODULE LoadResourceModule(CDriverUtility* pUtility, HANDLE hPrinter);
// The same for a printer named, opened for the lookup.
HMODULE LoadResourceModuleByName(CDriverUtility* pUtility, LPCWSTR pszPrinterName);

// The sheet's help file: "kvhelp.chm" in the driver directory, in its long form, in a
// new local-heap buffer of MAX_PATH characters that the caller frees. Answers 1 when a
// path is handed out; 0 (and no path) when the driver's information cannot be read or
// names no dependent files.
BOOL GetHelpFileName(CDriverUtility* pUtility, HANDLE hPrinter, LPWSTR* ppszPath);
