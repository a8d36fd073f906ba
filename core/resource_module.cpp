/*
 * Finds and caches the resource module and works out the path of the help file.
 * LoadResourceModuleByName only adds a printer handle and leaves the loading to
 * LoadResourceModule. The handle is kept in the utility object, so later calls return it at once,
 * while a failed load leaves null and is tried again.
 */
#include "core/resource_module.h"

#include <cstring>

#include "platform/fileapi.h"
#include "platform/heap.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

HMODULE LoadResourceModule(CDriverUtility* pUtility, HANDLE hPrinter) {
  if (!pUtility) return nullptr;
  if (pUtility->m_hResourceModule) return pUtility->m_hResourceModule;
  LPWSTR pszPath = nullptr;
  if (pUtility->GetDriverDirFilePath(hPrinter, &pszPath, u"KVDLGLIB.DLL")) {
    pUtility->m_hResourceModule = LoadLibraryExW(pszPath, nullptr, DONT_RESOLVE_DLL_REFERENCES);
    LocalFree(pszPath);
  } else {
    pUtility->m_hResourceModule = LoadLibraryExW(u"KVDLGLIB.DLL", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  }
  return pUtility->m_hResourceModule;
}

HMODULE LoadResourceModuleByName(CDriverUtility* pUtility, LPCWSTR pszPrinterName) {
  if (!pUtility) return nullptr;
  if (pUtility->m_hResourceModule) return pUtility->m_hResourceModule;
  HANDLE hPrinter = nullptr;
  // A printer that cannot be opened is no failure here: the null handle goes on to
  // LoadResourceModule.
  if (!pszPrinterName || !OpenPrinterW(pszPrinterName, &hPrinter, nullptr)) hPrinter = nullptr;
  HMODULE hModule = LoadResourceModule(pUtility, hPrinter);
  if (hPrinter) ClosePrinter(hPrinter);
  return hModule;
}

BOOL GetHelpFileName(CDriverUtility* pUtility, HANDLE hPrinter, LPWSTR* ppszPath) {
  if (!ppszPath) return FALSE;
  *ppszPath = nullptr;
  if (!pUtility) return FALSE;
  LPBYTE pInfo = nullptr;
  if (!pUtility->QueryDriverInfo3(hPrinter, &pInfo)) return FALSE;
  // The pointer lies inside the buffer, so only the yes or no is kept before the buffer is freed.
  const bool bDependents = reinterpret_cast<const DRIVER_INFO_3W*>(pInfo)->pDependentFiles != nullptr;
  LocalFree(pInfo);
  if (!bDependents) return FALSE;
  LPWSTR pszDirPath = nullptr;
  if (!pUtility->GetDriverDirFilePath(hPrinter, &pszDirPath, u"kvhelp.chm")) return FALSE;
  auto* pszPath = static_cast<LPWSTR>(LocalAlloc(LPTR, MAX_PATH * sizeof(WCHAR)));
  if (!pszPath) {
    LocalFree(pszDirPath);
    return FALSE;
  }
  lstrcpynW(pszPath, pszDirPath, MAX_PATH);
  LocalFree(pszDirPath);
  WCHAR szLong[MAX_PATH];
  const DWORD cch = GetLongPathNameW(pszPath, szLong, MAX_PATH);
  // The count excludes the terminator, hence the + 1. On failure, or when the long form does not
  // fit, the path stays as first copied.
  if (cch > 0 && cch < MAX_PATH) std::memcpy(pszPath, szLong, (cch + 1) * sizeof(WCHAR));
  *ppszPath = pszPath;
  return TRUE;
}
