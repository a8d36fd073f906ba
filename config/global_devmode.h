// The refresh of a new printer's global device mode before Windows Vista: the printer's
// property sheet and its document properties run while "InstallationComplete" reads 1,
// so that the device sheet's set-up asks the device, and the resulting device mode
// becomes the printer's global one.
#pragma once
#include "platform/base.h"

class COemUIPlugin;

// 1 when the refreshed device mode was stored. "InstallationComplete" is 0 afterwards in
// any case.
BOOL RefreshGlobalDevmode(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName);
