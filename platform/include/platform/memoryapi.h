// Views of files in memory. A mapping object is made over an open file (or over memory of
// its own with INVALID_HANDLE_VALUE) and hands out views of it; what is written into a
// writable view is the file's content. Mapping objects are kernel objects closed with
// CloseHandle; a view keeps its mapping (and the file) alive until it is unmapped.
#pragma once
#include "platform/base.h"
#include "platform/threads.h"

// Protections of a mapping.
#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u

// Access of a view.
#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

// Views start at multiples of this many bytes of the file (SYSTEM_INFO's allocation
// granularity).
#define KV_ALLOCATION_GRANULARITY 0x10000u

// Maximum size 0 takes the file's size; a file of no bytes then cannot be mapped
// (ERROR_FILE_INVALID). A larger size than the file's grows a file mapped PAGE_READWRITE
// to that size (zero-filled) and is refused (ERROR_ACCESS_DENIED) for a read-only mapping.
// The protection must be one the file's handle allows (PAGE_READWRITE needs read and
// write access). Named mappings are not offered: a name is refused with
// ERROR_INVALID_PARAMETER. Memory of its own (INVALID_HANDLE_VALUE) needs a size.
KV_EXTERN_C KV_API HANDLE WINAPI CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                                    DWORD flProtect, DWORD dwMaximumSizeHigh,
                                                    DWORD dwMaximumSizeLow, LPCWSTR lpName);
// A view from the offset (a multiple of KV_ALLOCATION_GRANULARITY, else
// ERROR_MAPPED_ALIGNMENT) of that many bytes, 0 for the rest of the mapping; a view that
// reaches past the mapping's size is refused (ERROR_ACCESS_DENIED). FILE_MAP_WRITE needs a
// PAGE_READWRITE mapping; FILE_MAP_COPY gives a view whose writes the file never sees.
KV_EXTERN_C KV_API LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                               DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                               SIZE_T dwNumberOfBytesToMap);
// Takes the address MapViewOfFile answered; any other gives ERROR_INVALID_ADDRESS.
KV_EXTERN_C KV_API BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress);
// Writes the view's changes to the file now (0 bytes: to the end of the view).
KV_EXTERN_C KV_API BOOL WINAPI FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush);
