// Small helpers shared by the handler's rule files.
#pragma once
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace handler_detail {

// A 32-bit printer data value of the printer itself; FALSE when it cannot be read.
inline BOOL ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue) {
  if (!hPrinter) return FALSE;
  DWORD type = 0, needed = 0, value = 0;
  if (GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &needed) !=
          ERROR_SUCCESS ||
      needed < sizeof(value))
    return FALSE;
  *pdwValue = value;
  return TRUE;
}

// Installable options read "INSTALLED" or "TRUE" when present.
inline bool IsInstalledSetting(LPCWSTR pszSetting) {
  return pszSetting && (kv_wcsicmp(pszSetting, u"INSTALLED") == 0 || kv_wcsicmp(pszSetting, u"TRUE") == 0);
}

}  // namespace handler_detail
