// Where quick sets and watermarks are kept: printer data under "KVPresetRoot\..." for a
// user who may write the printer's data, and the same subkeys below the current user's
// "Software\Kelvane\<GUID>" for a restricted user. The readers and writers that both
// pools share.
#pragma once
#include "platform/base.h"
#include "platform/registry.h"
#include "platform/winspool.h"

// The GUID is taken for a user key only when it is shorter than this.
inline constexpr DWORD kCchPresetGuidLimit = 234;

// Every value of a printer-data key, in the spooler's order, as one local-heap block the
// caller frees; null (and no count) when the key has none or cannot be read.
LPPRINTER_ENUM_VALUESW EnumPrinterKeyValues(HANDLE hPrinter, LPCWSTR pszKey, LPDWORD pcValues);

// HKEY_CURRENT_USER "Software\Kelvane\<GUID>", and the subkey below it when one is given,
// created with full access; null when the GUID or the key cannot be had.
HKEY CreatePresetUserKey(HANDLE hPrinter, LPCWSTR pszSubkey);

// The value at the index of an open key: its name (cchName characters) and its data in a
// new local-heap buffer. ERROR_NO_MORE_ITEMS past the last one; another error for a value
// that cannot be read.
LONG ReadUserValueAt(HKEY hKey, DWORD dwIndex, LPWSTR pszName, DWORD cchName, LPBYTE* ppData, LPDWORD pcbData);

// A 32-bit value of the printer's own data; FALSE when it cannot be read whole.
BOOL ReadPrinterDataDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue);
// A 32-bit value of an open registry key, of the type asked for (REG_NONE: any type).
BOOL ReadUserKeyDword(HKEY hKey, LPCWSTR pszName, DWORD dwType, LPDWORD pdwValue);

// "%s%d" of the prefix and the index, as the pools name their values.
void FormatPoolValueName(LPCWSTR pszPrefix, DWORD dwIndex, LPWSTR pszOut, DWORD cchOut);
