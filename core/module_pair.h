// The sibling module pair of the Services tab: a services module of the driver's
// directory, loaded as code, and the maker's KVSSMLIB.DLL beside it, loaded without
// resolving its imports. The two paths live in movable memory blocks. Failures inside
// the loader travel as exceptions and are all caught inside its own operations.
#pragma once
#include "core/mem_block.h"
#include "platform/base.h"
#include "platform/modules.h"

inline constexpr const WCHAR* kServicesResourceModule = u"KVSSMLIB.DLL";

struct CModulePair {
  DWORD cbSize;          // 72
  LPWSTR pszCodePath;    // inside pCodeBlock, which stays locked while it holds it
  HMODULE hCode;
  DWORD cchCodePath;
  CMemBlock* pCodeBlock;
  LPWSTR pszResourcePath;  // inside pResourceBlock
  HMODULE hResource;
  DWORD cchResourcePath;
  CMemBlock* pResourceBlock;
};
static_assert(sizeof(CModulePair) == 72 && offsetof(CModulePair, pCodeBlock) == 32 &&
                  offsetof(CModulePair, pszResourcePath) == 40 && offsetof(CModulePair, pResourceBlock) == 64,
              "CModulePair layout");

// Builds both paths from the printer's driver directory and the base name (8-bit, the
// ".dll" is added). A path that cannot be built leaves the pair invalid.
void InitModulePair(CModulePair* pPair, LPCWSTR pszPrinterName, LPCSTR pszBaseName);
BOOL IsModulePairValid(const CModulePair* pPair);
// Unloads and loads both modules again; FALSE when the pair is invalid or the code
// module does not load.
BOOL LoadModulePair(CModulePair* pPair);
// The export of the code module, loading the pair first when needed; null on failure.
FARPROC GetModulePairProc(CModulePair* pPair, LPCSTR pszProcName);
// Unloads both modules, releases both blocks and clears every field.
void FreeModulePair(CModulePair* pPair);

// The directory of the printer's driver file (pDriverPath of level 2 up to its last
// "\"), written to pszOut when given (room for the length and a terminator); answers
// its length. Raises ERROR_INVALID_HANDLE without a handle, ERROR_INVALID_DATA for
// driver information without a path, and the spooler's error when the query fails.
DWORD GetPrinterDriverDirectory(HANDLE hPrinter, LPWSTR pszOut);
