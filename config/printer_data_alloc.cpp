#include "config/printer_data_alloc.h"

#include "platform/heap.h"
#include "platform/winspool.h"

BOOL ReadPrinterDataExAlloc(CDriverUtility*, HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszValue, LPBYTE* ppBuffer,
                            LPDWORD pcbData) {
  if (ppBuffer) *ppBuffer = nullptr;
  if (pcbData) *pcbData = 0;
  if (!hPrinter || !pszKey || !pszValue || !ppBuffer) return FALSE;
  DWORD type = 0, needed = 0;
  const DWORD probe = GetPrinterDataExW(hPrinter, pszKey, pszValue, &type, nullptr, 0, &needed);
  if ((probe != ERROR_SUCCESS && probe != ERROR_MORE_DATA) || needed == 0) return FALSE;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, static_cast<SIZE_T>(needed) + sizeof(WCHAR)));
  if (!buffer) return FALSE;
  DWORD read = 0;
  if (GetPrinterDataExW(hPrinter, pszKey, pszValue, &type, buffer, needed, &read) != ERROR_SUCCESS) {
    LocalFree(buffer);
    return FALSE;
  }
  *ppBuffer = buffer;
  if (pcbData) *pcbData = read;
  return TRUE;
}
