// Starting programs. The machine runs only the programs its state maps (a table of
// Windows program paths to host executables); every start, refused or not, is recorded
// with its command line. A started program's handles serve GetExitCodeProcess and
// CloseHandle.
#pragma once
#include "platform/base.h"
#include "platform/threads.h"

#define STILL_ACTIVE 259u

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;
static_assert(sizeof(STARTUPINFOW) == 104 && offsetof(STARTUPINFOW, dwFlags) == 60 &&
                  offsetof(STARTUPINFOW, lpReserved2) == 72,
              "STARTUPINFOW layout");

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;
static_assert(sizeof(PROCESS_INFORMATION) == 24, "PROCESS_INFORMATION layout");

// With an application name that is the program; without one, the command line's first
// word is, as Windows reads it: a quoted path, or, unquoted, the shortest run of words
// up to a blank that names a program. The host executable receives the command line's
// words after the program's as its arguments. Programs the state does not map fail with
// ERROR_FILE_NOT_FOUND.
KV_EXTERN_C KV_API BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                                              LPSECURITY_ATTRIBUTES lpProcessAttributes,
                                              LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                                              DWORD dwCreationFlags, LPVOID lpEnvironment,
                                              LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                                              LPPROCESS_INFORMATION lpProcessInformation);
// STILL_ACTIVE while the program runs, then its exit code.
KV_EXTERN_C KV_API BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
