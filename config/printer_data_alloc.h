// Printer data read in two steps, its size probed first, into a buffer the caller frees;
// and the small printer-data helpers of the administrator configuration.
#pragma once
#include "platform/base.h"

class CDriverUtility;

// The printer-data value below the key, in a new zero-filled local-heap buffer of twice
// its size plus two bytes, so that text in it is always terminated. FALSE, with no
// buffer, unless the probe answers ERROR_MORE_DATA and the value is then read. The size
// read goes to *pcbData when that is given.
BOOL ReadPrinterDataExAlloc(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszValue,
                            LPBYTE* ppBuffer, LPDWORD pcbData = nullptr);
// The same read of "KCMExist" in the driver's default key. *ppszText may hold a buffer
// even when FALSE is answered; the caller frees it whenever it is not null.
BOOL ReadKcmExistValue(HANDLE hPrinter, LPWSTR* ppszText);
// Writes a REG_DWORD printer-data value of the default key; names longer than 254
// characters are refused. TRUE when written.
BOOL SetPrinterDataDword(LPCWSTR pszName, DWORD dwValue, HANDLE hPrinter);
// The printer's own name in a new zero-filled local-heap buffer as long as the whole
// name: the second token of the name split at backslashes and commas ("\\server\name"
// gives "name"); a name of one token is taken whole. FALSE when the buffer cannot be made.
BOOL StripPrinterServerName(LPCWSTR pszPrinterName, LPWSTR* ppszOut);
