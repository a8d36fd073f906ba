// The driver extension modules: where the driver's extension description is named (the
// driver's registry key, or the current user's copy of that name), the event table the
// plug-in object builds from it once, and the forwarding of each event to the modules
// listed for it. A module is loaded for each call and unloaded after it, except those
// called when a property sheet is initialised, which stay loaded until the sheet ends.
//
// Names of descriptions and of modules are plain file names of the driver directory: a
// name with a folder, a drive or a parent step in it is not loaded.
#pragma once
#include "core/event_action_list.h"
#include "platform/compstui.h"
#include "platform/oemdata.h"

class COemUIPlugin;

// The current user's key that keeps the copy of the description's name, and its value.
inline constexpr const WCHAR* kUserExtensionKeyRoot = u"Software\\Kelvane\\DEMFileData\\";
inline constexpr const WCHAR* kUserExtensionValue = u"DEMFile";
// The value of the driver's key that names the description.
inline constexpr const WCHAR* kDriverExtensionValue = u"DEMFileName";

// A plain file name: not empty, no folder separator, drive colon or parent step.
BOOL IsPlainModuleFileName(LPCWSTR pszName);

// 1 when the event table exists (built now or before); 0 without a driver name or when
// no description could be read. A failed read is tried again at the next call.
BOOL LoadExtensionDescription(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszDriverName);
// The printer's driver name (level 1) in a new local-heap string.
BOOL GetDriverName(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR* ppszName);
// "DEMFileName" of the driver's key in a new local-heap string.
BOOL GetExtensionFileName(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR* ppszName);
// The user's copy "DEMFile" in a new local-heap string; the scratch buffer is freed.
BOOL ReadUserExtensionFileName(COemUIPlugin* pPlugin, LPCWSTR pszDriverName, LPWSTR* ppszName, LPVOID pScratch);
// Copies the driver key's name into the user's copy (at installation).
void StoreUserExtensionFileName(COemUIPlugin* pPlugin, LPCWSTR pszDriverName, HANDLE hPrinter);
// On a new connection: the printer opened when no handle is given, and the driver key's
// name, when it has one, copied into the user's copy.
void RefreshUserExtensionFileName(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter);

// The forwarding of one event (its index in the table) to its modules. Each answers the
// last export's answer, or what it says when no export was called.
LONG ForwardPrinterEventToExtensions(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, INT iEvent, DWORD dwFlags,
                                     LPARAM lParam, DWORD dwIndex);  // 0
INT ForwardDocumentEventToExtensions(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn,
                                     PVOID pvIn, ULONG cbOut, PVOID pvOut, PINT piResult,
                                     DWORD dwIndex);  // the event
// An answer of 2 from "DocPropSheetInit" means that a module takes the document sheet over.
LONG ForwardPropertySheetsToExtensions(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam,
                                       DWORD dwIndex);  // the index
LONG ForwardDriverEventToExtensions(COemUIPlugin* pPlugin, DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                    LPARAM lParam, DWORD dwIndex);  // the event
LONG ForwardCommonUIPropToExtensions(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam,
                                     DWORD dwIndex = kExtCommonUIProp);  // the mode
// Unloads every module kept loaded since a sheet's initialisation.
void FreeExtensionModules(COemUIPlugin* pPlugin);

// The export of each kind.
typedef LONG(WINAPI* PFN_ExtPrinterEvent)(LPCWSTR pszPrinterName, INT iEvent, DWORD dwFlags, LPARAM lParam);
typedef INT(WINAPI* PFN_ExtDocumentEvent)(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                          PVOID pvOut, PINT piResult);
typedef LONG(WINAPI* PFN_ExtPropertySheets)(PPROPSHEETUI_INFO pInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_ExtDriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_ExtCommonUIProp)(DWORD dwMode, POEMCUIPPARAM pParam);
