// The language data files of the driver's sheets: a cabinet among the driver's files holds
// one file per interface language; the file for the user's language (or the English one)
// is kept extracted in the user's temporary folder and no older than the cabinet. The
// driver names the cabinet and the file-name pattern with the display texts of the first
// two options of "KVDocPropResourceData" (document sheets) or "KVPrnPropResourceData".
#pragma once
#include "core/driver_utility.h"

// What the cabinet callback is handed.
struct ResourceExtractContext {
  LPCWSTR pszTarget;     // where the wanted file goes
  LPCWSTR pszWanted;     // its name in the cabinet
  BOOL bExtracted;       // the wanted file was found and extracted
};

// dwSheetKind 1: the document sheet; any other: the printer's device sheet.
void SyncResourceDataFiles(CDriverUtility* pUtility, DWORD dwSheetKind, POEMCUIPPARAM pParam);
// The data file of the interface language (else the English one) into pszOut (260
// characters; empty when there is none).
void ExtractResourceDataFile(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszCabinet, LPCWSTR pszPattern,
                             LPWSTR pszOut);
// SetupIterateCabinetW's callback: extracts the wanted file only.
UINT CALLBACK ExtractNamedFileCallback(PVOID pContext, UINT uNotification, UINT_PTR uParam1, UINT_PTR uParam2);
// The user's temporary folder and the file name, in a new local-heap buffer of 260
// characters; FALSE without a name or when it does not fit.
BOOL GetTempFilePath(CDriverUtility* pUtility, LPWSTR* ppszPath, LPCWSTR pszFileName);
// The pattern's first part, the language code and its third part ("kvres_X_.txt" and
// "DE" give "kvresDE.txt"); the first part alone when there is no second.
void BuildResourceDataFileName(LPCWSTR pszPattern, LPCWSTR pszCode, LPWSTR pszOut, DWORD cchOut);
