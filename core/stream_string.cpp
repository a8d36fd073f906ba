// The packed string stream of the stored tables: each string as its UTF-16LE bytes
// followed by three zero bytes.
#include <cstring>

#include "core/driver_utility.h"
#include "platform/heap.h"
#include "platform/wstr.h"

void CDriverUtility::WriteStreamString(LPBYTE* ppPos, LPCWSTR pszText, LPVOID pScratch) {
  if (ppPos && *ppPos) {
    size_t cch = pszText ? kv_wcslen(pszText) : 0;
    LPBYTE p = *ppPos;
    for (size_t i = 0; i < cch; ++i) {
      p[2 * i] = static_cast<BYTE>(pszText[i] & 0xFF);
      p[2 * i + 1] = static_cast<BYTE>(pszText[i] >> 8);
    }
    std::memset(p + 2 * cch, 0, kStreamStringPad);
    *ppPos = p + 2 * cch + kStreamStringPad;
  }
  if (pScratch) LocalFree(pScratch);
}

// The reader walks whole 16-bit units. Looking for the first pair of zero bytes at any
// offset would stop inside a string whose character with a zero high byte is followed
// by one with a zero low byte (U+0041 U+0100 is 41 00 00 01), cutting it short and
// leaving the position inside it; on everything the writer produces otherwise both
// ways land on the same byte.
BOOL CDriverUtility::ReadStreamString(LPBYTE* ppPos, const BYTE* pEnd, LPWSTR pszOut, DWORD cchOut,
                                      LPVOID pScratch) {
  BOOL ok = FALSE;
  if (ppPos && *ppPos && pEnd && *ppPos < pEnd) {
    LPBYTE p = *ppPos;
    size_t avail = static_cast<size_t>(pEnd - p);
    size_t units = 0;
    while (2 * units + 1 < avail && (p[2 * units] != 0 || p[2 * units + 1] != 0)) ++units;
    if (pszOut && cchOut > 0) {
      size_t copy = units < cchOut - 1 ? units : cchOut - 1;
      for (size_t i = 0; i < copy; ++i) pszOut[i] = static_cast<WCHAR>(p[2 * i] | (p[2 * i + 1] << 8));
      pszOut[copy] = 0;
    }
    size_t advance = 2 * units + kStreamStringPad;
    *ppPos = advance < avail ? p + advance : const_cast<LPBYTE>(pEnd);
    ok = TRUE;
  } else if (pszOut && cchOut > 0) {
    pszOut[0] = 0;
  }
  if (pScratch) LocalFree(pScratch);
  return ok;
}
