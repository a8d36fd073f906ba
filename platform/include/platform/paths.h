// Windows directories and path names. Paths are plain strings here; where they live on
// the host is decided by the one mapping of platform/host/paths.h.
#pragma once
#include "platform/base.h"

// Length without the terminator on success; the size needed (terminator included)
// when the buffer is too small.
KV_EXTERN_C KV_API UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
KV_EXTERN_C KV_API UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);

// Pure string work: joins a relative path to the current directory, folds "." and ".."
// (never above the drive root or the UNC share) and turns "/" into "\".
KV_EXTERN_C KV_API DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer,
                                          LPWSTR* lpFilePart);

KV_EXTERN_C KV_API DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
KV_EXTERN_C KV_API BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
