// Spooler queries of the utility base: records of printers, drivers and jobs in new
// local-heap buffers, and the facts read from them.
#include <cstring>

#include "core/driver_utility.h"
#include "platform/devmode.h"
#include "platform/heap.h"
#include "platform/version.h"
#include "platform/wformat.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

// Asks for the size, then fills a new zero-filled buffer of that size.
template <typename Query>
BOOL QueryIntoNewBuffer(LPBYTE* ppBuffer, Query query) {
  if (!ppBuffer) return FALSE;
  *ppBuffer = nullptr;
  DWORD needed = 0;
  // The sizing call has no buffer and is expected to fail, so its result is ignored; a size that
  // is still zero means there is nothing to read.
  query(nullptr, 0, &needed);
  if (needed == 0) return FALSE;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return FALSE;
  // The data may have grown since the sizing call, and then this call fails. The out pointer is
  // set only after success; from then on the caller owns the buffer and frees it with LocalFree.
  if (!query(buffer, needed, &needed)) {
    LocalFree(buffer);
    return FALSE;
  }
  *ppBuffer = buffer;
  return TRUE;
}

// Runs the query with the given printer, or with the default printer opened for it.
template <typename Query>
BOOL WithPrinter(HANDLE hPrinter, Query query) {
  // A handle passed in is used and left open; only the one opened below is closed here.
  if (hPrinter) return query(hPrinter);
  HANDLE hDefault = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(nullptr, &hDefault, &defaults) || !hDefault) return FALSE;
  BOOL ok = query(hDefault);
  ClosePrinter(hDefault);
  return ok;
}

// The zero-filled allocation supplies the terminator: three characters take 8 bytes, of which 6
// are copied. The text must not be null. The caller frees the copy with LocalFree; null means that
// memory ran out.
LPWSTR CopyText(LPCWSTR psz) {
  size_t cch = kv_wcslen(psz);
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (copy) std::memcpy(copy, psz, cch * sizeof(WCHAR));
  return copy;
}

}  // namespace

BOOL CDriverUtility::QueryDriverInfo3(HANDLE hPrinter, LPBYTE* ppBuffer) {
  // Cleared before the handle is tested, so that a refused handle also leaves null behind.
  if (ppBuffer) *ppBuffer = nullptr;
  if (!hPrinter) return FALSE;
  return QueryIntoNewBuffer(ppBuffer, [&](LPBYTE p, DWORD cb, LPDWORD needed) {
    return GetPrinterDriverW(hPrinter, nullptr, 3, p, cb, needed);
  });
}

// QueryDriverInfo3 refuses a null handle; this entry goes through WithPrinter, which opens a
// printer for it.
BOOL CDriverUtility::GetPrinterDriverInfo3(HANDLE hPrinter, LPBYTE* ppBuffer) {
  if (ppBuffer) *ppBuffer = nullptr;
  return WithPrinter(hPrinter, [&](HANDLE h) { return QueryDriverInfo3(h, ppBuffer); });
}

// The strings and the device mode that the record points to lie in the same buffer, so they are
// valid only until it is freed.
BOOL CDriverUtility::GetPrinterInfo2(HANDLE hPrinter, LPBYTE* ppBuffer) {
  if (ppBuffer) *ppBuffer = nullptr;
  return WithPrinter(hPrinter, [&](HANDLE h) {
    return QueryIntoNewBuffer(ppBuffer,
                              [&](LPBYTE p, DWORD cb, LPDWORD needed) { return GetPrinterW(h, 2, p, cb, needed); });
  });
}

BOOL CDriverUtility::GetPrinterNameOfHandle(HANDLE hPrinter, LPWSTR* ppszName) {
  if (!ppszName) return FALSE;
  *ppszName = nullptr;
  LPBYTE buffer = nullptr;
  // A null handle is refused here, although GetPrinterInfo2 would take one.
  if (!hPrinter || !GetPrinterInfo2(hPrinter, &buffer)) return FALSE;
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
  // The name lies inside the record's buffer and must be copied before that is freed.
  if (info->pPrinterName) *ppszName = CopyText(info->pPrinterName);
  LocalFree(buffer);
  return *ppszName != nullptr;
}

BOOL CDriverUtility::GetJobInfo2(HANDLE hPrinter, DWORD dwJobId, LPBYTE* ppBuffer) {
  if (ppBuffer) *ppBuffer = nullptr;
  if (!hPrinter) return FALSE;
  return QueryIntoNewBuffer(
      ppBuffer, [&](LPBYTE p, DWORD cb, LPDWORD needed) { return GetJobW(hPrinter, dwJobId, 2, p, cb, needed); });
}

BOOL CDriverUtility::GetDriverDirFilePath(HANDLE hPrinter, LPWSTR* ppszPath, LPCWSTR pszFileName) {
  if (!ppszPath) return FALSE;
  *ppszPath = nullptr;
  LPBYTE buffer = nullptr;
  if (!QueryDriverInfo3(hPrinter, &buffer)) return FALSE;
  auto* info = reinterpret_cast<DRIVER_INFO_3W*>(buffer);
  BOOL ok = FALSE;
  LPCWSTR slash = info->pDriverPath ? kv_wcsrchr(info->pDriverPath, u'\\') : nullptr;
  if (slash) {
    constexpr size_t kCch = 256;
    // The directory is what stands before the last backslash. For C:\d\x.dll and the file name
    // a.ppd, cchDir is 4 and the result is C:\d\a.ppd, 4 + 1 + 5 = 10 characters. A null file name
    // gives the directory with its closing backslash.
    size_t cchDir = static_cast<size_t>(slash - info->pDriverPath);
    size_t cchName = pszFileName ? kv_wcslen(pszFileName) : 0;
    // A path cut to the buffer would name another file: such a path is refused.
    if (cchDir + 1 + cchName < kCch) {
      // The buffer has 256 characters whatever the path's length; at most 255 are filled, so a
      // zero from the allocation ends the text.
      auto* path = static_cast<LPWSTR>(LocalAlloc(LPTR, kCch * sizeof(WCHAR)));
      if (path) {
        std::memcpy(path, info->pDriverPath, cchDir * sizeof(WCHAR));
        path[cchDir] = u'\\';
        if (cchName) std::memcpy(path + cchDir + 1, pszFileName, cchName * sizeof(WCHAR));
        *ppszPath = path;
        ok = TRUE;
      }
    }
  }
  LocalFree(buffer);
  return ok;
}

BOOL CDriverUtility::GetFileVersionString(LPCWSTR pszPath, LPSTR pszOut, DWORD cbOut, LPDWORD pbFound) {
  if (pbFound) *pbFound = 0;
  if (!pszPath || !pszOut || cbOut == 0) return FALSE;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(pszPath, &handle);
  if (size == 0) return FALSE;
  LPVOID block = LocalAlloc(LPTR, size);
  if (!block) return FALSE;
  BOOL ok = FALSE;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT cbFixed = 0;
  // The root block is a pointer into the version data, so the text is formatted before the data is
  // freed.
  if (GetFileVersionInfoW(pszPath, handle, size, block) &&
      VerQueryValueW(block, u"\\", reinterpret_cast<LPVOID*>(&fixed), &cbFixed) && fixed &&
      cbFixed >= sizeof(VS_FIXEDFILEINFO)) {
    if (pbFound) *pbFound = 1;
    kv_snprintf(pszOut, cbOut, "%u.%u.%u.%u", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
                fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
    ok = TRUE;
  }
  LocalFree(block);
  return ok;
}

BOOL CDriverUtility::IsPostScriptDriver(HANDLE hPrinter) {
  LPBYTE buffer = nullptr;
  if (!hPrinter || !GetPrinterInfo2(hPrinter, &buffer)) return FALSE;
  const DEVMODEW* dm = reinterpret_cast<PRINTER_INFO_2W*>(buffer)->pDevMode;
  // The signature lies in the driver's own part; a device mode without four bytes of
  // it cannot carry one.
  BOOL ps = dm && dm->dmDriverExtra >= 4 &&
            std::memcmp(reinterpret_cast<const BYTE*>(dm) + dm->dmSize, "PRIV", 4) == 0;
  // The device mode lies in this buffer, so the comparison is finished before it is freed.
  LocalFree(buffer);
  return ps;
}
