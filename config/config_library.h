// The maker's configuration library KVCFGLIB: its eighteen entry points as the plug-in
// binds them, and what the plug-in passes to each and relies on in return.
//
// Text exchanged with the library is wide. Every buffer the library fills is handed over
// pre-filled (PrefillLibraryBuffer): the text already in it is as long as its room less
// one, which is how the library learns the room. A feature list that reads "]@[" means
// that there are no features.
#pragma once
#include "platform/base.h"

// KCMStartConfig(location, mode, status, 0): nonzero when the configuration is open; then
// KCMEndConfig must follow once.
typedef INT(WINAPI* PFN_KCMStartConfig)(LPCWSTR pszLocation, DWORD dwMode, LPWSTR pszStatus, DWORD dwReserved);
// DllRegisterServer, DllUnregisterServer: S_OK on success.
typedef HRESULT(WINAPI* PFN_KCMRegistration)(void);
// KCMSetContext(path): 1 when the context (or "Context/Feature") was selected.
typedef INT(WINAPI* PFN_KCMSetContext)(LPCWSTR pszPath);
// KCMEnumListToken(token, list): 1 when the next name of the list was copied.
typedef INT(WINAPI* PFN_KCMEnumListToken)(LPWSTR pszToken, LPWSTR pszList);
// KCMGet(feature, value): 1 when the value was filled.
typedef INT(WINAPI* PFN_KCMGet)(LPCWSTR pszFeature, LPWSTR pszValue);
// KCMEnumFeatures(feature or "", list): 1 when the list was filled.
typedef INT(WINAPI* PFN_KCMEnumFeatures)(LPCWSTR pszFeature, LPWSTR pszList);
typedef INT(WINAPI* PFN_KCMGetContext)(LPWSTR pszPath);
// KCMGetNamedFeatureAttribute(feature, "Lock", value): "True" marks a locked feature.
typedef INT(WINAPI* PFN_KCMGetNamedFeatureAttribute)(LPCWSTR pszFeature, LPCWSTR pszAttribute, LPWSTR pszValue);
// KCMStartExport(printer, "KCM_DRIVER", 1): 1 when the export is open.
typedef INT(WINAPI* PFN_KCMStartExport)(LPCWSTR pszPrinter, LPCWSTR pszKind, DWORD dwFlags);
typedef INT(WINAPI* PFN_KCMSet)(LPCWSTR pszFeature, LPCWSTR pszValue);
// KCMSetExport(feature, value): 1 when the library accepted the value.
typedef INT(WINAPI* PFN_KCMSetExport)(LPCWSTR pszFeature, LPCWSTR pszValue);
typedef INT(WINAPI* PFN_KCMEndExport)(void);
typedef HRESULT(WINAPI* PFN_KCMGetLastCOMError)(void);
typedef INT(WINAPI* PFN_KCMGetContextPRV)(LPWSTR pszPath);
typedef INT(WINAPI* PFN_KCMSetContextPRV)(LPCWSTR pszPath);
typedef INT(WINAPI* PFN_KCMSetContextRelative)(LPCWSTR pszFeature);
typedef INT(WINAPI* PFN_KCMEndConfig)(void);

// The entry points, in the order they are bound; complete or all null.
struct ConfigLibraryApiTable {
  PFN_KCMStartConfig KCMStartConfig;
  PFN_KCMRegistration DllRegisterServer;
  PFN_KCMRegistration DllUnregisterServer;
  PFN_KCMSetContext KCMSetContext;
  PFN_KCMEnumListToken KCMEnumListToken;
  PFN_KCMGet KCMGet;
  PFN_KCMEnumFeatures KCMEnumFeatures;
  PFN_KCMGetContext KCMGetContext;
  PFN_KCMGetNamedFeatureAttribute KCMGetNamedFeatureAttribute;
  PFN_KCMStartExport KCMStartExport;
  PFN_KCMSet KCMSet;
  PFN_KCMSetExport KCMSetExport;
  PFN_KCMEndExport KCMEndExport;
  PFN_KCMGetLastCOMError KCMGetLastCOMError;
  PFN_KCMGetContextPRV KCMGetContextPRV;
  PFN_KCMSetContextPRV KCMSetContextPRV;
  PFN_KCMSetContextRelative KCMSetContextRelative;
  PFN_KCMEndConfig KCMEndConfig;
};
static_assert(sizeof(ConfigLibraryApiTable) == 18 * sizeof(void*), "eighteen entry points");

// The library's file among the driver's dependent files.
inline constexpr WCHAR kConfigLibraryName[] = u"KVCFGLIB.DLL";
// The list that stands for "no nested features".
inline constexpr WCHAR kNoFeatureList[] = u"]@[";
// Rooms of the buffers of an import, in characters.
inline constexpr DWORD kCchConfigText = 256;
inline constexpr DWORD kCchConfigList = 512;

// Looks up the eighteen entry points by name: 1 when all are found; otherwise the whole
// table is cleared and 0 answered.
BOOL BindConfigLibraryApi(HMODULE hModule, ConfigLibraryApiTable* pTable);
// Every character but the last 0x0101, the last 0.
void PrefillLibraryBuffer(LPWSTR pszBuffer, DWORD cch);
// A list that reads "]@[": exactly, or without regard to case.
BOOL IsEmptyFeatureList(LPCWSTR pszList, BOOL bExact);
// Loads a module with the plug-in's activation context active (flags as LoadLibraryExW).
HMODULE LoadLibraryInModuleContext(LPCWSTR pszPath, DWORD dwFlags);

// Looks through the driver's dependent files for the one whose base name (after the last
// backslash) is pszLibraryBaseName, any case, and copies it (at most 255 characters) to
// pszPath (256 characters). 1 when the library and a ".cfg" file are there (*pbExpOnly 0);
// 0 with *pbExpOnly 1 when the library and an ".exp" file but no ".cfg" file are there; 0
// with *pbExpOnly 0 otherwise.
BOOL FindConfigLibraryPath(HANDLE hPrinter, LPWSTR pszPath, LPCWSTR pszLibraryBaseName, LPDWORD pbExpOnly);
