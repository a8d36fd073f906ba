// Modules: loading, entry points, module handles and file names.
//
// A module is an ELF shared object loaded by path whatever its extension. The platform
// keeps one table of modules with its own reference count per module; DllMain, when a
// module exports it, sees DLL_PROCESS_ATTACH after loading and DLL_PROCESS_DETACH
// before the real unload.
#pragma once
#include "platform/base.h"

// LoadLibraryExW flags.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

// GetModuleHandleExW flags.
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// DllMain reasons.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_DLL_INIT_FAILED 1114L

// An exported function as GetProcAddress answers it; callers cast it to its real type.
// (void(*)(void) is the one function type that casts to any other without warnings.)
typedef void(WINAPI* FARPROC)(void);
typedef BOOL(WINAPI* PDLL_MAIN)(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved);

// A module's entry point, when it has one: declared here so that a module's definition
// is exported under this name.
KV_EXTERN_C KV_API BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved);

KV_EXTERN_C KV_API HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
KV_EXTERN_C KV_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
KV_EXTERN_C KV_API HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
KV_EXTERN_C KV_API HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
KV_EXTERN_C KV_API BOOL FreeLibrary(HMODULE hLibModule);
KV_EXTERN_C [[noreturn]] KV_API void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);

// By name; by ordinal (MAKEINTRESOURCEA(n)) only what an in-process module registered.
KV_EXTERN_C KV_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// NULL names the process image. A name too long for the buffer is cut to nSize - 1
// characters and terminated; the answer is then nSize, with ERROR_INSUFFICIENT_BUFFER.
KV_EXTERN_C KV_API DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
KV_EXTERN_C KV_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

KV_EXTERN_C KV_API HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
KV_EXTERN_C KV_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);
KV_EXTERN_C KV_API BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);

// Thread attach and detach are never sent; this only checks the handle.
KV_EXTERN_C KV_API BOOL DisableThreadLibraryCalls(HMODULE hLibModule);
