/*
 * Finds an application's quirk bits by comparing its executable name with a fixed table.
 * InitAppCompatInfo attaches the table and gathers the process's file name, key, path and
 * description. GetAppCompatFlags then looks the key up once and keeps the result, while
 * GetAppCompatFlagsForModule makes a fresh lookup for a name handed in. Both search the attached
 * rows through FindAppCompatQuirks, so InitAppCompatInfo has to run first. FreeAppCompatInfo is
 * due after a failed start too, since some strings may already be allocated.
 */
#include "core/app_compat_info.h"

#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/version.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

#define KV_ANY kAppCompatAnyVersion, kAppCompatAnyVersion, kAppCompatRowActive

// The first matching row wins, so order matters for a name listed twice. The first ILLUSTRA row
// starts at version 0x0004000A and is passed over; the second takes any version and gives
// 0x00010021.
const AppCompatRow g_AppCompatTable[kAppCompatRowCount] = {
    {u"QUARKXPRESS", KV_ANY, 0x00000020},
    {u"QUARKXPRESS PASSPORT", KV_ANY, 0x00000020},
    {u"EXCEL", KV_ANY, 0x80008000},
    {u"PHOTOPNT", KV_ANY, 0x00001000},
    {u"PHOTOSHP", KV_ANY, 0x200B0001},
    {u"PHOTOSHOP", KV_ANY, 0x200B0001},
    {u"POWERPNT", KV_ANY, 0x80001000},
    {u"ACRORD32", KV_ANY, 0x00000200},
    {u"ACROBAT", KV_ANY, 0x0E020000},
    {u"ACAD", KV_ANY, 0x00000100},
    {u"devcaps2", KV_ANY, 0x00010000},
    {u"NOTEPAD", 0x0003000A, 0xFFFFFFFF, kAppCompatRowActive, 0x0C000002},
    {u"NOTEPAD", 0x0003000B, 0x0000FFFF, kAppCompatRowActive, 0x0C000002},
    {u"CORELDRW", KV_ANY, 0x0C030090},
    {u"SPOOLSV", KV_ANY, 0x20004000},
    {u"WINWORD", KV_ANY, 0x9C000200},
    {u"MSPUB", KV_ANY, 0x80000000},
    {u"MSACCESS", KV_ANY, 0x10000200},
    {u"ADOBE_IL", 0x00040000, 0x00000000, kAppCompatRowActive, 0x0C210000},
    {u"FREEHAND 8", KV_ANY, 0x00010018},
    {u"FREEHAND 9", KV_ANY, 0x00010018},
    {u"ILLUSTRA", 0x0004000A, 0x00000000, kAppCompatRowActive, 0x0C210021},
    {u"ILLUSTRA", KV_ANY, 0x00010021},
    {u"ImageReady", KV_ANY, 0x00010000},
    {u"MAPINFOW", KV_ANY, 0x00010000},
    {u"VectorWorks Viewer", KV_ANY, 0x00010000},
    {u"InDesign", KV_ANY, 0x00010000},
    {u"OUTLOOK", KV_ANY, 0x40000000},
};

#undef KV_ANY

namespace {

constexpr int kMaxText = MAX_PATH - 1;  // 259: characters (or UTF-8 bytes) kept per text

// Keys are matched as if the application's version were 0: a row applies when it
// takes any version, or its lowest version is 0 and its highest is open or 0.
bool RowMatches(const AppCompatRow& row, LPCWSTR pszKey) {
  // Tested before the name, so a zero-filled row, whose name is null, is never compared.
  if (!(row.dwFlags & kAppCompatRowActive)) return false;
  if (kv_wcscmp(row.pszName, pszKey) != 0) return false;
  if (row.dwLowVersion == kAppCompatAnyVersion && row.dwHighVersion == kAppCompatAnyVersion) return true;
  // Limits of 0 and 0 pass here; a low limit of 0x0003000A does not, whatever the high one is.
  return row.dwLowVersion == 0 && (row.dwHighVersion == kAppCompatAnyVersion || row.dwHighVersion == 0);
}

// Returns a zero-filled block that the caller frees with LocalFree, or null when memory is short.
// lstrcpynW counts the terminator, hence cch + 1 to keep cch characters.
LPWSTR AllocWide(LPCWSTR pszSource, int cch) {
  LPWSTR psz = static_cast<LPWSTR>(LocalAlloc(LPTR, (static_cast<SIZE_T>(cch) + 1) * sizeof(WCHAR)));
  if (psz) lstrcpynW(psz, pszSource, cch + 1);
  return psz;
}

}  // namespace

DWORD FindAppCompatQuirks(const AppCompatRow* pTable, DWORD cRows, LPCWSTR pszKey) {
  // A record whose key was never built ends here with no quirks.
  if (!pTable || !pszKey) return 0;
  for (DWORD i = 0; i < cRows; ++i)
    if (RowMatches(pTable[i], pszKey)) return pTable[i].dwQuirks;
  return 0;
}

// Each string is stored as soon as it is built, so after FALSE the earlier ones remain for
// FreeAppCompatInfo. The string pointers must be null on entry, because they are overwritten
// without being freed.
BOOL CAppCompatInfo::InitAppCompatInfo() {
  pTable = g_AppCompatTable;
  cRows = kAppCompatRowCount;
  dwCachedQuirks = kAppQuirksNotLookedUp;

  WCHAR szPath[MAX_PATH] = {};
  DWORD cchPath = GetModuleFileNameW(nullptr, szPath, MAX_PATH);
  if (cchPath == 0) return FALSE;
  szPath[MAX_PATH - 1] = 0;

  LPCWSTR pszSlash = kv_wcsrchr(szPath, u'\\');
  if (!pszSlash) return FALSE;
  LPCWSTR pszFileName = pszSlash + 1;

  // The UTF-8 file name, cut to 259 bytes.
  CHAR szUtf8[3 * MAX_PATH] = {};
  // One UTF-16 unit takes at most three bytes in UTF-8, so 260 units with the terminator fit in
  // the 780 bytes.
  if (WideCharToMultiByte(CP_UTF8, 0, pszFileName, -1, szUtf8, sizeof(szUtf8), nullptr, nullptr) == 0) return FALSE;
  szUtf8[kMaxText] = 0;
  pszFileNameUtf8 = static_cast<LPSTR>(LocalAlloc(LPTR, MAX_PATH));
  if (!pszFileNameUtf8) return FALSE;
  lstrcpynA(pszFileNameUtf8, szUtf8, MAX_PATH);

  LPCWSTR pszDot = kv_wcsrchr(pszFileName, u'.');
  if (!pszDot) return FALSE;
  // The last dot ends the key: in winword.exe it stands at offset 7, so seven characters are
  // copied and become WINWORD, which finds 0x9C000200.
  pszKey = AllocWide(pszFileName, static_cast<int>(pszDot - pszFileName));
  if (!pszKey) return FALSE;
  CharUpperW(pszKey);

  pszModulePath = AllocWide(szPath, kMaxText);
  if (!pszModulePath) return FALSE;

  // The file description in the first language of the version resource, or in
  // English (United States) with the Western code page when it lists none.
  DWORD dwHandle = 0;
  DWORD cbInfo = GetFileVersionInfoSizeW(pszModulePath, &dwHandle);
  if (cbInfo == 0) return FALSE;
  LPVOID pInfo = LocalAlloc(LPTR, cbInfo);
  if (!pInfo) return FALSE;
  BOOL bOk = FALSE;
  if (GetFileVersionInfoW(pszModulePath, dwHandle, cbInfo, pInfo)) {
    WORD wLanguage = 1033;
    WORD wCodePage = 1252;
    LPVOID pTranslation = nullptr;
    UINT cbTranslation = 0;
    // The value is a list of language and code page pairs; with less than one whole pair the
    // defaults stay.
    if (VerQueryValueW(pInfo, u"\\VarFileInfo\\Translation", &pTranslation, &cbTranslation) && pTranslation &&
        cbTranslation >= 2 * sizeof(WORD)) {
      const WORD* pPair = static_cast<const WORD*>(pTranslation);
      wLanguage = pPair[0];
      wCodePage = pPair[1];
    }
    WCHAR szQuery[64];
    // The defaults 1033 and 1252 give the block name 040904e4.
    StringCchPrintfW(szQuery, 64, u"\\StringFileInfo\\%04x%04x\\FileDescription", wLanguage, wCodePage);
    LPVOID pDescription = nullptr;
    UINT cchDescription = 0;
    if (VerQueryValueW(pInfo, szQuery, &pDescription, &cchDescription) && pDescription) {
      // The description lies inside pInfo, so it is copied before that block is freed.
      pszFileDescription = AllocWide(static_cast<LPCWSTR>(pDescription), kMaxText);
      bOk = pszFileDescription != nullptr;
    }
  }
  LocalFree(pInfo);
  return bOk;
}

DWORD CAppCompatInfo::GetAppCompatFlags() {
  // The marker differs from 0, so an application without quirks is cached as well.
  if (dwCachedQuirks != kAppQuirksNotLookedUp) return dwCachedQuirks;
  dwCachedQuirks = FindAppCompatQuirks(pTable, cRows, pszKey);
  return dwCachedQuirks;
}

// A name such as excel.exe becomes EXCEL and gives 0x80008000. Without a dot the name is compared
// in the case it came in, and one too long for the buffer gives 0.
DWORD CAppCompatInfo::GetAppCompatFlagsForModule(LPCSTR pszModule) const {
  if (!pszModule) return 0;
  WCHAR szName[MAX_PATH] = {};
  if (MultiByteToWideChar(CP_ACP, 0, pszModule, -1, szName, MAX_PATH) == 0) return 0;
  szName[MAX_PATH - 1] = 0;
  if (LPWSTR pszDot = kv_wcsrchr(szName, u'.')) {
    *pszDot = 0;
    CharUpperW(szName);
  }
  return FindAppCompatQuirks(pTable, cRows, szName);
}

void CAppCompatInfo::FreeAppCompatInfo() {
  // With no rows left, later lookups answer 0 although pTable stays set.
  cRows = 0;
  dwCachedQuirks = kAppQuirksNotLookedUp;
  if (pszFileNameUtf8) LocalFree(pszFileNameUtf8);
  if (pszModulePath) LocalFree(pszModulePath);
  if (pszKey) LocalFree(pszKey);
  if (pszFileDescription) LocalFree(pszFileDescription);
  pszFileNameUtf8 = nullptr;
  pszModulePath = nullptr;
  pszKey = nullptr;
  pszFileDescription = nullptr;
}
