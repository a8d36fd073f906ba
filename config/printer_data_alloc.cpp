/*
 * Reads and writes printer data through the spooler and takes the printer part out of a full
 * printer name. The reader and the name function return LocalAlloc buffers that the caller must
 * free with LocalFree; on failure the caller's pointer, if given, is null.
 */
#include "config/printer_data_alloc.h"

#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

BOOL ReadPrinterDataExAlloc(CDriverUtility*, HANDLE hPrinter, LPCWSTR pszKey, LPCWSTR pszValue, LPBYTE* ppBuffer,
                            LPDWORD pcbData) {
  if (ppBuffer) *ppBuffer = nullptr;
  if (pcbData) *pcbData = 0;
  if (!hPrinter || !pszKey || !pszValue || !ppBuffer) return FALSE;
  DWORD type = 0, needed = 0;
  // With no buffer, ERROR_MORE_DATA is the expected answer and brings the size; a missing or empty
  // value ends here.
  if (GetPrinterDataExW(hPrinter, pszKey, pszValue, &type, nullptr, 0, &needed) != ERROR_MORE_DATA || needed == 0)
    return FALSE;
  // The doubled size leaves room for a value that grows between the two calls, and the two zeroed
  // bytes beyond it end any text: needed 10 allocates 22 bytes and offers 20.
  const SIZE_T cb = 2 * static_cast<SIZE_T>(needed) + 2;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!buffer) return FALSE;
  DWORD read = 0;
  if (GetPrinterDataExW(hPrinter, pszKey, pszValue, &type, buffer, 2 * needed, &read) != ERROR_SUCCESS) {
    LocalFree(buffer);
    return FALSE;
  }
  *ppBuffer = buffer;
  if (pcbData) *pcbData = read;
  return TRUE;
}

BOOL ReadKcmExistValue(HANDLE hPrinter, LPWSTR* ppszText) {
  return ReadPrinterDataExAlloc(nullptr, hPrinter, u"PrinterDriverData", u"KCMExist",
                                reinterpret_cast<LPBYTE*>(ppszText));
}

BOOL SetPrinterDataDword(LPCWSTR pszName, DWORD dwValue, HANDLE hPrinter) {
  // A name of 254 characters passes, one of 255 is refused.
  if (!pszName || !hPrinter || kv_wcslen(pszName) > 254) return FALSE;
  return SetPrinterDataW(hPrinter, pszName, REG_DWORD, reinterpret_cast<LPBYTE>(&dwValue),
                         sizeof(dwValue)) == ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL StripPrinterServerName(LPCWSTR pszPrinterName, LPWSTR* ppszOut) {
  if (!ppszOut) return FALSE;
  *ppszOut = nullptr;
  if (!pszPrinterName) return FALSE;
  const size_t cch = kv_wcslen(pszPrinterName);
  // Large enough for either copy below, as a token is never longer than the whole name.
  auto* out = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (!out) return FALSE;
  // The tokens between backslashes and commas: "\\server\name" gives "server", "name".
  LPCWSTR tokens[2] = {};
  size_t lengths[2] = {};
  size_t count = 0;
  for (LPCWSTR p = pszPrinterName; *p && count < 2;) {
    while (*p == u'\\' || *p == u',') ++p;
    // Without this, trailing separators would count as an empty token.
    if (!*p) break;
    LPCWSTR start = p;
    while (*p && *p != u'\\' && *p != u',') ++p;
    tokens[count] = start;
    lengths[count++] = static_cast<size_t>(p - start);
  }
  // A name without a server part has no second token: the name itself.
  if (count == 2)
    StringCchCopyNW(out, cch + 1, tokens[1], lengths[1]);
  else
    StringCchCopyW(out, cch + 1, pszPrinterName);
  *ppszOut = out;
  return TRUE;
}
