// The document events of a printing application: the graphics driver hands them to the
// core driver, which passes them to the plug-in in the application's process and thread.
// The plug-in forwards the eight events it subscribes to to the driver extension modules
// listed for them, and right after the document has started asks for the print-time
// job-storage prompt. Nothing happens until the printer's installation is complete.
#pragma once
#include "platform/base.h"

class COemUIPlugin;

// The events of the filter, in the order the filter lists them.
inline constexpr DWORD kDocumentEventFilter[] = {13, 5, 1, 2, 3, 4, 6, 7};

// The body of COemUIPlugin::DocumentEvent (after its own checks): 1 success, 0 failure.
LONG HandleDocumentEvent(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                         ULONG cbOut, PVOID pvOut, PINT piResult);

// The driver's registry key holds "EnablePSDocumentEvent" = 1.
BOOL IsPSDocumentEventEnabled(COemUIPlugin* pPlugin, HANDLE hPrinter);
