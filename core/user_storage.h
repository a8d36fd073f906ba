// The per-user storage root: settings of one user for one printer live in the current
// user's registry under "Software\Kelvane\" and an identifier that the printer's data
// holds (printer data key "KVPresetRoot", value "KVRestrictedUserGuid"); the device
// answers under the default user's ".DEFAULT\Software\Kelvane\<id>\KVBIDIInfo".
// Also the installation date of the printer's data.
#pragma once
#include "platform/base.h"
#include "platform/com.h"

inline constexpr const WCHAR* kPresetRootKey = u"KVPresetRoot";
inline constexpr const WCHAR* kStorageIdValue = u"KVRestrictedUserGuid";
inline constexpr DWORD kCbStorageId = 520;  // the identifier's buffer, in bytes
inline constexpr DWORD kCchUserKeyPath = 260;

// The identifier text of a GUID: Data1 in hexadecimal without leading zeros, Data2 and
// Data3 as four digits, then the bytes of Data4 as four little-endian 16-bit numbers
// ("%lx-%04x-%04x-%04x-%04x%04x%04x"), so each pair prints with its bytes swapped.
void FormatStorageIdentifier(const GUID& guid, LPWSTR pszOut, DWORD cchOut);

// The printer's identifier into a buffer of kCbStorageId bytes; FALSE when missing or empty.
BOOL ReadStorageIdentifier(HANDLE hPrinter, LPWSTR pszId);

// "Software\Kelvane\" + id, then "\" + subkey when one is given; FALSE when longer than
// the key path buffer.
BOOL BuildUserKeyPath(LPCWSTR pszId, LPCWSTR pszSubkey, LPWSTR pszOut, DWORD cchOut);

// At installation: creates and writes the identifier unless the printer has one. TRUE
// only when it was written.
BOOL CreateRestrictedUserGuid(LPCWSTR pszPrinterName);

// Per user: under the per-user root (and the subkey), created when missing. Otherwise:
// printer data (under the subkey as key, or the printer's own data without one).
BOOL WritePresetValue(HANDLE hPrinter, BOOL bPerUser, LPCWSTR pszSubkey, LPCWSTR pszValue, const BYTE* pData,
                      DWORD cbData, DWORD dwType);
// Reads from the per-user root (and the subkey); when that key does not exist, the
// printer data value of the same name. The data comes in a new local-heap buffer;
// FALSE when the identifier is missing or the value is absent, empty or unreadable.
BOOL ReadPresetValue(HANDLE hPrinter, LPCWSTR pszSubkey, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData);
// The same below the device-answer root.
BOOL ReadBidiInfoValue(HANDLE hPrinter, LPCWSTR pszValue, LPBYTE* ppData, LPDWORD pcbData);

// Deletes a key below HKEY_CURRENT_USER with all its subkeys, depth first; stops (FALSE)
// at the first key that cannot be opened or deleted.
BOOL DeleteUserKeyTree(LPCWSTR pszKeyPath);

// "ShowJobStorageDlg" of the per-user root, written as the one byte 1 when the key was
// new or lacked the value; the data comes in a new local-heap buffer.
BOOL ReadShowJobStorageDlgFlag(HANDLE hPrinter, LPBYTE* ppData, LPDWORD pcbData);
BOOL WriteShowJobStorageDlgFlag(LPCWSTR pszId, const BYTE* pData, DWORD cbData);

// "InstallDate": the UTC time as "%02d/%02d/%04d:%02d:%02d:%02d" (month, day, year,
// hour, minute, second).
BOOL WriteInstallDate(LPCWSTR pszPrinterName);

// Opens a printer by name with full access; null when it cannot.
HANDLE OpenPrinterFullAccess(LPCWSTR pszPrinterName);
