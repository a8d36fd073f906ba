// Calls that create windows of the version 6 common controls, made under the activation
// context of this module's manifest, as every dialog of the module is shown.
#pragma once
#include "platform/winuser.h"

// DialogBoxParamW with the module's activation context active for the dialog's life;
// the dialog's result, -1 when the template cannot be found.
INT_PTR IsolationAwareDialogBoxParamW(HINSTANCE hInstance, LPCWSTR pszTemplate, HWND hParent, DLGPROC pfnProc,
                                      LPARAM lParam);
