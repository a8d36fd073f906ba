// Printer data read in two steps, its size probed first, into a buffer the caller frees.
#pragma once
#include "platform/base.h"

class CDriverUtility;

// The printer-data value below the key as a new zero-filled local-heap buffer, with room
// for a terminating zero after the data; FALSE (and no buffer) when it cannot be read.
// The size read goes to *pcbData when that is given.
BOOL ReadPrinterDataExAlloc(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszValue,
                            LPBYTE* ppBuffer, LPDWORD pcbData = nullptr);
