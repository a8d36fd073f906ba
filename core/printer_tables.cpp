#include "core/printer_tables.h"

#include <cstring>

#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr const WCHAR* kTablePort = u"LPT1:";

// Builds (n + 1) strides of records: a name of at most cchSlot - 1 characters in the
// stream format, then the id as cbId little-endian bytes.
template <typename Id>
BOOL BuildTable(CDriverUtility* pUtility, LPCWSTR pNames, DWORD cchSlot, const Id* pIds, DWORD cbId, DWORD stride,
                DWORD cCount, LPBYTE* ppBlock, LPDWORD pcbBlock) {
  if (ppBlock) *ppBlock = nullptr;
  if (pcbBlock) *pcbBlock = 0;
  if (!pUtility || !ppBlock || (cCount && (!pNames || !pIds))) return FALSE;
  DWORD cb = (cCount + 1) * stride;
  auto* block = static_cast<LPBYTE>(LocalAlloc(LPTR, cb));
  if (!block) return FALSE;
  LPBYTE pos = block;
  const LPBYTE end = block + cb;
  for (DWORD i = 0; i < cCount; ++i) {
    WCHAR name[kCchMediaTypeName];
    size_t cch = kv_wcsnlen(pNames + static_cast<size_t>(i) * cchSlot, cchSlot - 1);
    std::memcpy(name, pNames + static_cast<size_t>(i) * cchSlot, cch * sizeof(WCHAR));
    name[cch] = 0;
    if (static_cast<size_t>(end - pos) < 2 * cch + kStreamStringPad + cbId) break;
    pUtility->WriteStreamString(&pos, name, nullptr);
    DWORD id = static_cast<DWORD>(pIds[i]);
    for (DWORD b = 0; b < cbId; ++b) pos[b] = static_cast<BYTE>(b < sizeof(Id) ? id >> (8 * b) : 0);
    pos += cbId;
  }
  *ppBlock = block;
  if (pcbBlock) *pcbBlock = cb;
  return TRUE;
}

BOOL WriteCountAndBlock(LPCWSTR pszPrinterName, LPCWSTR pszCount, LPCWSTR pszData, DWORD cCount, LPBYTE pBlock,
                        DWORD cbBlock) {
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinterName);
  if (!hPrinter) return FALSE;
  BOOL ok = SetPrinterDataW(hPrinter, pszCount, REG_DWORD, reinterpret_cast<LPBYTE>(&cCount), sizeof(DWORD)) ==
                ERROR_SUCCESS &&
            SetPrinterDataW(hPrinter, pszData, REG_BINARY, pBlock, cbBlock) == ERROR_SUCCESS;
  ClosePrinter(hPrinter);
  return ok;
}

}  // namespace

BOOL BuildTrayTable(CDriverUtility* pUtility, LPCWSTR pNames, const WORD* pBins, DWORD cCount, LPBYTE* ppBlock,
                    LPDWORD pcbBlock) {
  // The 16-bit id is followed by two zero bytes.
  return BuildTable(pUtility, pNames, kCchBinName, pBins, 4, kTrayRecordStride, cCount, ppBlock, pcbBlock);
}

BOOL BuildMediaTable(CDriverUtility* pUtility, LPCWSTR pNames, const DWORD* pTypes, DWORD cCount, LPBYTE* ppBlock,
                     LPDWORD pcbBlock) {
  return BuildTable(pUtility, pNames, kCchMediaTypeName, pTypes, 4, kMediaRecordStride, cCount, ppBlock, pcbBlock);
}

BOOL WriteTrayTable(CDriverUtility* pUtility, LPCWSTR pszPrinterName) {
  if (!pUtility || !pszPrinterName) return FALSE;
  HANDLE hCheck = OpenPrinterFullAccess(pszPrinterName);
  if (!hCheck) return FALSE;
  ClosePrinter(hCheck);
  DWORD cBins = 0, cNames = 0;
  LPWORD bins = nullptr;
  LPWSTR names = nullptr;
  BOOL ok = pUtility->GetDevCapsBins(pszPrinterName, kTablePort, nullptr, &cBins, &bins) &&
            pUtility->GetDevCapsBinNames(pszPrinterName, kTablePort, nullptr, &cNames, &names) && cBins == cNames;
  LPBYTE block = nullptr;
  DWORD cb = 0;
  if (ok) ok = BuildTrayTable(pUtility, names, bins, cBins, &block, &cb);
  if (ok) ok = WriteCountAndBlock(pszPrinterName, u"KVTrayCount", u"KVTRAYINFOREGDATA", cBins, block, cb);
  if (block) LocalFree(block);
  if (bins) LocalFree(bins);
  if (names) LocalFree(names);
  return ok;
}

BOOL WriteMediaTable(CDriverUtility* pUtility, LPCWSTR pszPrinterName) {
  if (!pUtility || !pszPrinterName) return FALSE;
  DWORD cTypes = 0, cNames = 0;
  LPDWORD types = nullptr;
  LPWSTR names = nullptr;
  BOOL ok = pUtility->GetDevCapsMediaTypes(pszPrinterName, kTablePort, nullptr, &cTypes, &types) &&
            pUtility->GetDevCapsMediaTypeNames(pszPrinterName, kTablePort, nullptr, &cNames, &names) &&
            cTypes == cNames && cTypes > 0;
  LPBYTE block = nullptr;
  DWORD cb = 0;
  if (ok) {
    // The help pseudo-option is no medium.
    if (kv_wcsstr(names + static_cast<size_t>(cTypes - 1) * kCchMediaTypeName, u"HelpIndex")) --cTypes;
    ok = BuildMediaTable(pUtility, names, types, cTypes, &block, &cb);
  }
  if (ok) ok = WriteCountAndBlock(pszPrinterName, u"KVMediaCount", u"KVMEDIAINFOREGDATA", cTypes, block, cb);
  if (block) LocalFree(block);
  if (types) LocalFree(types);
  if (names) LocalFree(names);
  return ok;
}
