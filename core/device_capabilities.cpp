#include "core/device_capabilities.h"

#include <cstring>

#include "core/oem_ui_plugin.h"
#include "core/tray_form_table.h"
#include "platform/devmode.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kAnswerError = 0xFFFFFFFFu;

bool ReadDword(HANDLE hPrinter, LPCWSTR pszName, DWORD* pValue) {
  DWORD type = 0, cb = 0, value = 0;
  if (!hPrinter ||
      GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) !=
          ERROR_SUCCESS ||
      cb != sizeof(value))
    return false;
  *pValue = value;
  return true;
}

// The number of bins of the tray tables: the size-query answer of DC_BINS and DC_BINNAMES.
DWORD CountBins(COemUIPlugin* pPlugin, HANDLE hPrinter) {
  DWORD entries = 0, media = 0;
  CountTrayFormTable(pPlugin, hPrinter, &entries);
  CountMediaBins(pPlugin, hPrinter, &media);
  return entries + media;
}

// The entries the caller's buffer holds: it was sized by the size query, which the plug-in
// object answered with the larger of the tables' count and the core driver's.
DWORD BinSlots(COemUIPlugin* pPlugin, HANDLE hPrinter, DWORD dwOld) {
  const DWORD tables = CountBins(pPlugin, hPrinter);
  return dwOld != kAnswerError && dwOld > tables ? dwOld : tables;
}

// Bins from the tray tables: their count for a size query, else the ids.
void AnswerBins(COemUIPlugin* pPlugin, HANDLE hPrinter, PVOID pOutput, PVOID pOEMDM, DWORD dwOld, DWORD* pdwResult) {
  if (!pOEMDM || !IsInstallationComplete(hPrinter)) return;
  if (!pOutput) {
    *pdwResult = CountBins(pPlugin, hPrinter);
    return;
  }
  DWORD count = 0;
  if (LoadTrayFormTable(pPlugin, hPrinter, static_cast<LPWORD>(pOutput), BinSlots(pPlugin, hPrinter, dwOld), &count))
    *pdwResult = count;
}

void BlankAndCopy(LPWSTR pSlot, LPCWSTR pszText) {
  WCHAR copy[kCchBinName];
  size_t cch = kv_wcsnlen(pszText, kCchBinName - 2);
  std::memcpy(copy, pszText, cch * sizeof(WCHAR));
  pSlot[0] = u' ';
  std::memcpy(pSlot + 1, copy, cch * sizeof(WCHAR));
  pSlot[1 + cch] = 0;
}

void AnswerBinNames(COemUIPlugin* pPlugin, HANDLE hPrinter, PVOID pOutput, PVOID pOEMDM, DWORD dwOld,
                    DWORD* pdwResult) {
  if (!pPlugin->DevModeHelper() || !pOEMDM || !IsInstallationComplete(hPrinter)) return;
  if (!pOutput) {
    *pdwResult = CountBins(pPlugin, hPrinter);
    return;
  }
  std::vector<std::u16string> entries;
  if (!ReadTrayFormNames(pPlugin, hPrinter, &entries)) return;
  const DWORD n = static_cast<DWORD>(entries.size());
  if (dwOld == kAnswerError || n > dwOld) return;
  auto* slots = static_cast<LPWSTR>(pOutput);
  // The first name stays the core driver's; the trays follow it.
  if (n > 0) BlankAndCopy(slots, slots);
  for (DWORD i = 1; i < n; ++i) BlankAndCopy(slots + static_cast<size_t>(i) * kCchBinName, entries[i - 1].c_str());
  DWORD added = 0;
  if (!LoadMediaTable(pPlugin, hPrinter, slots, n, BinSlots(pPlugin, hPrinter, dwOld), &added) && dwOld > n)
    std::memset(slots + static_cast<size_t>(n) * kCchBinName, 0,
                static_cast<size_t>(dwOld - n) * kCchBinName * sizeof(WCHAR));
  *pdwResult = n + added;
}

void AnswerResolutions(HANDLE hPrinter, PVOID pOutput, DWORD dwOld, DWORD* pdwResult) {
  DWORD report = 0;
  if (!ReadDword(hPrinter, u"ReportPQToApplication", &report) || report != 1) return;
  if (dwOld >= 4) {
    *pdwResult = kAnswerError;
    return;
  }
  if (!pOutput) return;
  WCHAR process[MAX_PATH];
  GetHostProcessFileName(process, MAX_PATH);
  if (kv_wcscmp(process, u"spoolsv.exe") == 0) {
    *pdwResult = kAnswerError;
    return;
  }
  if (dwOld != 2 && dwOld != 3) return;
  // Print qualities in place of resolutions: high, medium and, for three, low.
  static const LONG kQualities[3] = {DMRES_HIGH, DMRES_MEDIUM, DMRES_LOW};
  auto* pairs = static_cast<LONG*>(pOutput);
  for (DWORD i = 0; i < dwOld; ++i) pairs[2 * i] = pairs[2 * i + 1] = kQualities[i];
  *pdwResult = dwOld;
}

void AnswerPrintRate(HANDLE hPrinter, LPCWSTR pszValue, PVOID pOutput, DWORD* pdwResult) {
  DWORD update = 0, rate = 0;
  if (pOutput || !ReadDword(hPrinter, u"updatePPM", &update) || update != 1) return;
  if (ReadDword(hPrinter, pszValue, &rate)) *pdwResult = rate;
}

}  // namespace

void GetHostProcessFileName(LPWSTR pszOut, DWORD cchOut) {
  if (!pszOut || cchOut == 0) return;
  pszOut[0] = 0;
  WCHAR path[MAX_PATH] = {};
  if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return;
  LPCWSTR last = path;
  for (LPCWSTR p = path; *p; ++p)
    if (*p == u'\\' || *p == u',') last = p + 1;
  StringCchCopyW(pszOut, cchOut, last);
}

void HandleDeviceCapabilities(COemUIPlugin* pPlugin, POEMUIOBJ /*poemuiobj*/, HANDLE hPrinter, PWSTR /*pDeviceName*/,
                              WORD wCapability, PVOID pOutput, PDEVMODEW /*pPublicDM*/, PVOID pOEMDM, DWORD dwOld,
                              DWORD* pdwResult) {
  if (!pdwResult) return;
  *pdwResult = dwOld;
  if (!pPlugin) return;
  switch (wCapability) {
    case DC_BINS:
      AnswerBins(pPlugin, hPrinter, pOutput, pOEMDM, dwOld, pdwResult);
      break;
    case DC_BINNAMES:
      AnswerBinNames(pPlugin, hPrinter, pOutput, pOEMDM, dwOld, pdwResult);
      break;
    case DC_ENUMRESOLUTIONS:
      AnswerResolutions(hPrinter, pOutput, dwOld, pdwResult);
      break;
    case DC_PRINTRATE:
      AnswerPrintRate(hPrinter, u"printRate", pOutput, pdwResult);
      break;
    case DC_PRINTRATEPPM:
      AnswerPrintRate(hPrinter, u"printPagesPerMinute", pOutput, pdwResult);
      break;
    case DC_MEDIATYPENAMES:
      if (pOutput && dwOld != kAnswerError && IsInstallationComplete(hPrinter))
        FillUserDefinedMediaNames(pPlugin, hPrinter, dwOld, static_cast<LPWSTR>(pOutput));
      break;
    default:
      break;
  }
}
