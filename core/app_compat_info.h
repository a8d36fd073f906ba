// Application compatibility: the process's executable is looked up in a fixed table
// whose quirk bits travel in the private device mode.
#pragma once
#include "platform/base.h"

// Quirk bits this module acts on; all others are carried unchanged.
inline constexpr DWORD kQuirkNoHostPageProcessing = 0x00000020;  // keep EMF spooling off
inline constexpr DWORD kQuirkNoRotate90 = 0x00000100;
inline constexpr DWORD kQuirkFitResolution = 0x00010000;
inline constexpr DWORD kQuirkRememberAppName = 0x40000000;

inline constexpr DWORD kAppCompatRowActive = 4;
inline constexpr DWORD kAppCompatAnyVersion = 0xFFFFFFFF;
// The cached bits before the first lookup.
inline constexpr DWORD kAppQuirksNotLookedUp = static_cast<DWORD>(-2);

struct AppCompatRow {
  LPCWSTR pszName;  // executable name without extension, compared exactly
  DWORD dwLowVersion;
  DWORD dwHighVersion;
  DWORD dwFlags;
  DWORD dwQuirks;
};

inline constexpr DWORD kAppCompatRowCount = 28;
extern const AppCompatRow g_AppCompatTable[kAppCompatRowCount];

// The process's record, owned by CDriverUtility. Its strings come from the local heap.
struct CAppCompatInfo {
  const AppCompatRow* pTable;
  DWORD cRows;
  DWORD dwCachedQuirks;       // kAppQuirksNotLookedUp until the first GetAppCompatFlags
  LPSTR pszFileNameUtf8;      // the executable's file name, UTF-8, at most 259 bytes
  LPWSTR pszModulePath;       // the executable's full path, at most 259 characters
  LPWSTR pszKey;              // the file name without extension, upper case
  LPWSTR pszFileDescription;  // from the executable's version resource, at most 259 characters

  // Fills the record for the current process; FALSE at the first step that fails (the
  // path has no "\", the file name no ".", ...), leaving the later fields empty.
  BOOL InitAppCompatInfo();
  // The current process's bits, looked up once and then cached.
  DWORD GetAppCompatFlags();
  // The bits of an 8-bit executable name; 0 for a null name. Not cached.
  DWORD GetAppCompatFlagsForModule(LPCSTR pszModule) const;
  // Frees the strings and resets the record (no rows, bits not looked up).
  void FreeAppCompatInfo();
};

// The bits of the first active row whose name equals the key and whose version limits
// do not exclude version 0; 0 when none.
DWORD FindAppCompatQuirks(const AppCompatRow* pTable, DWORD cRows, LPCWSTR pszKey);
