// Small printer tests beside the resource strings: is the printer local, does its print
// processor print pages in reverse, and a printer handle that may write printer data.
#pragma once
#include "platform/winspool.h"

// TRUE when the printer's information (level 2) names no server.
BOOL IsLocalPrinter(HANDLE hPrinter);

// TRUE when the print processor's capabilities for EMF ("PrintProcCaps_EMF", at least
// a PRINTPROCESSOR_CAPS_1) offer reverse printing (REVERSE_PRINT).
BOOL GetPrintProcCapsEmf(HANDLE hPrinter);

// Hands out a handle that accepts printer data: hPrinter itself when a test write of
// "KVDUMMY" succeeds, else the printer opened by name with full access (then
// *pbOpened is 1 and the caller closes *phOut). Answers 0 when the handed-out handle
// accepts printer data, 1 when not.
DWORD GetWritablePrinterHandle(HANDLE hPrinter, LPCWSTR pszPrinterName, LPDEVMODEW pDevMode, HANDLE* phOut,
                               DWORD* pbOpened);
