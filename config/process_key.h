// The calling process's own registry area: the current user's key "Software\Kelvane\"
// followed by "KVProcID" and the process id in decimal. Its value "DisableDPSExtension"
// keeps the driver extension modules out of the property sheets while a printer's
// installation runs them.
#pragma once
#include "platform/base.h"

class COemUIPlugin;

// "Software\Kelvane\KVProcID<pid>".
void GetProcessKeyPath(LPWSTR pszPath, DWORD cchPath);
// Creates the key and writes "DisableDPSExtension" = 1.
void SetDPSExtensionDisabled(COemUIPlugin* pPlugin);
// Deletes "DisableDPSExtension", then the key.
void RemoveProcessKey(COemUIPlugin* pPlugin);
// 1 when "DisableDPSExtension" reads 1.
BOOL IsDPSExtensionDisabled(COemUIPlugin* pPlugin);
