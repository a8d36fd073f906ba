// The calling process's own registry area: the current user's key "Software\Kelvane\"
// followed by "KVProcID" and the process id in decimal. A ticket conversion publishes its
// request there for the plug-in that the core driver loads into the same process for the
// driver's sheets; "DisableDPSExtension" keeps the driver extension modules out of the
// property sheets while a conversion or a printer's installation runs them.
#pragma once
#include "platform/base.h"

class COemUIPlugin;
class CDriverUtility;

// The area's key, its values and its subkeys of ticket data.
inline constexpr WCHAR kProcessingVireoValue[] = u"ProcessingVireo";
inline constexpr WCHAR kProcessingConvertDevmodeValue[] = u"ProcessingConvertDevmode";
inline constexpr WCHAR kDisableDPSExtensionValue[] = u"DisableDPSExtension";
inline constexpr WCHAR kTicketManagerValue[] = u"TicketManager";
inline constexpr WCHAR kTicketTypeValue[] = u"TicketType";
inline constexpr WCHAR kTicketPrinterNameValue[] = u"PrinterName";
inline constexpr WCHAR kTicketPathValue[] = u"TicketPath";
inline constexpr WCHAR kVireoDriverDataKey[] = u"VireoDriverData";
inline constexpr WCHAR kVireoPrintingKey[] = u"VireoDriverData\\Printing";
inline constexpr WCHAR kVireoPhysicalKey[] = u"VireoDriverData\\Physical";
inline constexpr WCHAR kVireoDevModeItemsKey[] = u"VireoDriverData\\Printing\\DevModeItems";
inline constexpr WCHAR kVireoOptItemsKey[] = u"VireoDriverData\\Printing\\OptItems";

// Room of the area's key path, in characters.
inline constexpr DWORD kCchProcessKey = 64;

// "Software\Kelvane\KVProcID<pid>".
void GetProcessKeyPath(LPWSTR pszPath, DWORD cchPath);
// The area's key, "\" and the subkey (none: the key itself), at most cchPath - 1
// characters; FALSE when the path would be longer.
BOOL GetProcessSubkeyPath(LPCWSTR pszSubkey, LPWSTR pszPath, DWORD cchPath);

// Creates the key and writes "DisableDPSExtension" = 1.
void SetDPSExtensionDisabled(COemUIPlugin* pPlugin);
// Deletes "DisableDPSExtension", then the key.
void RemoveProcessKey(COemUIPlugin* pPlugin);
// 1 when "DisableDPSExtension" reads 1.
BOOL IsDPSExtensionDisabled(COemUIPlugin* pPlugin);

// 1 while a ticket conversion runs in this process ("ProcessingVireo" reads "TRUE", the
// terminator included: "true" or "TRUE " do not count), and while that conversion turns a
// device mode into a ticket ("ProcessingConvertDevmode"). The utility is not read.
BOOL IsProcessingVireo(CDriverUtility* pUtility);
BOOL IsProcessingConvertDevmode(CDriverUtility* pUtility);

// One value of a subkey of the area: its name and its data, each in a zero-filled
// 512-byte local-heap buffer that the caller frees.
struct ProcessKeyValue {
  LPWSTR pszName;
  LPBYTE pData;
};
inline constexpr DWORD kCbProcessValueBuffer = 512;
inline constexpr DWORD kCchProcessValueName = 256;  // room read for a name, with its terminator
inline constexpr DWORD kCbProcessValueData = 256;   // room read for the data

// With pPairs null, the number of values of the subkey into *pcCount. Otherwise fills
// pPairs for each value index below *pcCount and stores how many were filled: the
// listing ends at the first value whose name or data does not fit, or that cannot be
// read. When the key cannot be opened *pcCount is left as the caller set it. The printer,
// the flags and the reserved argument are not used.
void EnumProcessKeyValues(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszSubkey, ProcessKeyValue* pPairs,
                          DWORD dwFlags, LPVOID pReserved, LPDWORD pcCount);
// Frees the buffers of the first cCount pairs and the array (a local-heap block).
void FreeProcessKeyValues(ProcessKeyValue* pPairs, DWORD cCount);
// A new local-heap copy (at most 255 characters) of a REG_SZ value of the subkey (null:
// the area itself); FALSE, with *ppszText null, for a missing value or one of another type.
BOOL ReadProcessKeyValue(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszSubkey, LPCWSTR pszName,
                         LPWSTR* ppszText);
// Deletes every value of the subkey, then the subkey.
void DeleteProcessVireoData(CDriverUtility* pUtility, LPCWSTR pszSubkey);
// Deletes the subkey (which must hold no subkeys).
void DeleteProcessKey(CDriverUtility* pUtility, LPCWSTR pszSubkey);
