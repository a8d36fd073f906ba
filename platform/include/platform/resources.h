// Resources of a module, read from its embedded .res data: finding, loading, sizes,
// enumeration and string tables.
#pragma once
#include "platform/base.h"
#include "platform/procinfo.h"  // language ids

#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_FONTDIR MAKEINTRESOURCEW(7)
#define RT_FONT MAKEINTRESOURCEW(8)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEW(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_DLGINCLUDE MAKEINTRESOURCEW(17)
#define RT_PLUGPLAY MAKEINTRESOURCEW(19)
#define RT_VXD MAKEINTRESOURCEW(20)
#define RT_ANICURSOR MAKEINTRESOURCEW(21)
#define RT_ANIICON MAKEINTRESOURCEW(22)
#define RT_HTML MAKEINTRESOURCEW(23)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

#define ERROR_RESOURCE_ENUM_USER_STOP 15106L

typedef BOOL(CALLBACK* ENUMRESTYPEPROCW)(HMODULE hModule, LPWSTR lpType, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESNAMEPROCW)(HMODULE hModule, LPCWSTR lpType, LPWSTR lpName, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESLANGPROCW)(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage,
                                         LONG_PTR lParam);

// hModule NULL is the process image. Types and names are MAKEINTRESOURCEW ids, "#n"
// strings or names (without regard to case).
//
// FindResourceW chooses the language: neutral, the user's interface language (then its
// default and neutral sub-language), English (United States), else the first there is.
// FindResourceExW with a language takes that language, its neutral sub-language or a
// neutral resource, and fails with ERROR_RESOURCE_LANG_NOT_FOUND otherwise; with a
// neutral language it chooses as FindResourceW does.
KV_EXTERN_C KV_API HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
KV_EXTERN_C KV_API HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
KV_EXTERN_C KV_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
KV_EXTERN_C KV_API LPVOID LockResource(HGLOBAL hResData);
KV_EXTERN_C KV_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
KV_EXTERN_C KV_API BOOL FreeResource(HGLOBAL hResData);

// The callbacks get pointers that stay valid while the module is loaded. A callback
// answering FALSE ends the walk, which then answers FALSE with
// ERROR_RESOURCE_ENUM_USER_STOP.
KV_EXTERN_C KV_API BOOL EnumResourceTypesW(HMODULE hModule, ENUMRESTYPEPROCW lpEnumFunc, LONG_PTR lParam);
KV_EXTERN_C KV_API BOOL EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc,
                                           LONG_PTR lParam);
KV_EXTERN_C KV_API BOOL EnumResourceLanguagesW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName,
                                               ENUMRESLANGPROCW lpEnumFunc, LONG_PTR lParam);

// String tables: block uID / 16 + 1 holds sixteen counted strings. With cchBufferMax 0,
// lpBuffer receives a read-only pointer to the (unterminated) string and the answer is
// its length.
KV_EXTERN_C KV_API int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
KV_EXTERN_C KV_API int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
