// The plug-in's part of the device capabilities: after the core driver has answered,
// paper sources and their names come from the printer's tray tables (with the media
// that double as sources), print qualities may stand for resolutions, the print rate
// comes from the device answers and user-defined media get their names.
#pragma once
#include "platform/base.h"
#include "platform/printoem.h"

class COemUIPlugin;

// *pdwResult starts as dwOld (the core driver's answer) and is replaced where the
// plug-in knows better; anything it cannot read leaves the core driver's answer.
void HandleDeviceCapabilities(COemUIPlugin* pPlugin, POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                              WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld,
                              DWORD* pdwResult);

// The last part of the process's image path, split at "\" and ",".
void GetHostProcessFileName(LPWSTR pszOut, DWORD cchOut);
