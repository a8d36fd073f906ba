// HandleOemDevMode: the core driver's device-mode operations on the private device
// mode, and the fix-ups that follow them for the process that asks (duplex of direct
// jobs, the application's resolution and quirks, combined media sources, and the
// resolution fitted to the paper).
#include <cstring>

#include "core/app_compat_info.h"
#include "core/devmode_internal.h"
#include "core/driver_utility.h"
#include "core/private_devmode.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

constexpr WCHAR kAppNameValue[] = u"AppName";
constexpr WCHAR kCombinedMediaStatusValue[] = u"CombinedMediaStatus";
constexpr WCHAR kMediaCountValue[] = u"KVMediaCount";
// Sources above this stand for a media type (source - 1000).
constexpr LONG kMediaSourceBase = 1000;
constexpr LONG kMaxDevicePixels = 32767;
constexpr LONG kLowestFittedResolution = 150;

// ---- The process --------------------------------------------------------------------------

// The last part of the process's module path split at "\" and ","; empty when the path
// cannot be read.
void GetProcessFileName(LPWSTR pszOut, int cchOut) {
  WCHAR szPath[MAX_PATH] = {};
  pszOut[0] = 0;
  if (GetModuleFileNameW(nullptr, szPath, MAX_PATH) == 0) return;
  szPath[MAX_PATH - 1] = 0;
  WCHAR* pContext = nullptr;
  for (WCHAR* pszPart = kv_wcstok(szPath, u"\\,", &pContext); pszPart; pszPart = kv_wcstok(nullptr, u"\\,", &pContext))
    lstrcpynW(pszOut, pszPart, cchOut);
}

bool ProcessFileNameIs(LPCWSTR pszName) {
  WCHAR szName[MAX_PATH];
  GetProcessFileName(szName, MAX_PATH);
  return kv_wcsicmp(szName, pszName) == 0;
}

// ---- The printer ----------------------------------------------------------------------------

bool ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszValue, DWORD* pdwValue) {
  DWORD dwType = 0, cbNeeded = 0, dwValue = 0;
  if (GetPrinterDataW(hPrinter, pszValue, &dwType, reinterpret_cast<LPBYTE>(&dwValue), sizeof(dwValue), &cbNeeded) !=
      ERROR_SUCCESS)
    return false;
  *pdwValue = dwValue;
  return true;
}

// The 8-bit application name remembered in printer data, terminated; empty when none.
void ReadRememberedAppName(HANDLE hPrinter, LPSTR pszOut, DWORD cbOut) {
  DWORD dwType = 0, cbNeeded = 0;
  memset(pszOut, 0, cbOut);
  if (GetPrinterDataW(hPrinter, kAppNameValue, &dwType, reinterpret_cast<LPBYTE>(pszOut), cbOut - 1, &cbNeeded) !=
      ERROR_SUCCESS)
    pszOut[0] = 0;
  pszOut[cbOut - 1] = 0;
}

// A second handle on the printer of hPrinter, opened by its name with full access.
HANDLE OpenPrinterWithFullAccess(HANDLE hPrinter, LPDEVMODEW pDevMode) {
  DWORD cbNeeded = 0;
  GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
  if (cbNeeded == 0) return nullptr;
  auto* pInfo = static_cast<PRINTER_INFO_2W*>(LocalAlloc(LPTR, cbNeeded));
  if (!pInfo) return nullptr;
  HANDLE hOpened = nullptr;
  if (GetPrinterW(hPrinter, 2, reinterpret_cast<LPBYTE>(pInfo), cbNeeded, &cbNeeded) && pInfo->pPrinterName) {
    PRINTER_DEFAULTSW defaults = {nullptr, pDevMode, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(pInfo->pPrinterName, &hOpened, &defaults)) hOpened = nullptr;
  }
  LocalFree(pInfo);
  return hOpened;
}

// Width and length, in tenths of a millimetre, of form number nForm (counted from 1)
// of the printer's forms database.
bool GetFormSize(HANDLE hPrinter, LONG nForm, LONG* plWidth, LONG* plLength) {
  if (nForm <= 0) return false;
  DWORD cbNeeded = 0, cForms = 0;
  EnumFormsW(hPrinter, 1, nullptr, 0, &cbNeeded, &cForms);
  if (cbNeeded == 0) return false;
  auto* pForms = static_cast<FORM_INFO_1W*>(LocalAlloc(LPTR, cbNeeded));
  if (!pForms) return false;
  bool bFound = false;
  if (EnumFormsW(hPrinter, 1, reinterpret_cast<LPBYTE>(pForms), cbNeeded, &cbNeeded, &cForms) &&
      static_cast<DWORD>(nForm) <= cForms) {
    *plWidth = pForms[nForm - 1].Size.cx / 100;
    *plLength = pForms[nForm - 1].Size.cy / 100;
    bFound = true;
  }
  LocalFree(pForms);
  return bFound;
}

// ---- Fix-ups --------------------------------------------------------------------------------

// Sets a field of both public device modes (once when they are the same).
template <typename Setter>
void ForBothPublic(POEMDMPARAM pParam, Setter set) {
  if (pParam->pPublicDMIn) set(pParam->pPublicDMIn);
  if (pParam->pPublicDMOut && pParam->pPublicDMOut != pParam->pPublicDMIn) set(pParam->pPublicDMOut);
}

// Whether the duplex turns on the long edge of the sheet as it is printed.
SHORT DuplexForLayout(const PrivateDevMode& dm, SHORT sOrientation) {
  if (dm.dwBooklet) return DMDUP_HORIZONTAL;
  const bool bTwoOrFourUp = dm.dwPagesPerSheetCode == 2 || dm.dwPagesPerSheetCode == 4;
  if (dm.dwFlipPagesUp == 0)
    return sOrientation == DMORIENT_PORTRAIT && !bTwoOrFourUp ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
  if (dm.dwFlipPagesUp == 1)
    return sOrientation == DMORIENT_LANDSCAPE && !bTwoOrFourUp ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
  return DMDUP_HORIZONTAL;
}

// A job that bypasses host-side page processing takes its duplex from the layout.
void FixDuplexForDirectJobs(POEMDMPARAM pParam) {
  const auto* pOut = static_cast<const PrivateDevMode*>(pParam->pOEMDMOut);
  DEVMODEW* pIn = pParam->pPublicDMIn ? pParam->pPublicDMIn : pParam->pPublicDMOut;
  if (pOut->dwSpoolPath != kSpoolDirect || pIn->dmDuplex == DMDUP_SIMPLEX) return;
  const SHORT sDuplex = DuplexForLayout(*pOut, pIn->dmOrientation);
  ForBothPublic(pParam, [&](DEVMODEW* pdm) { pdm->dmDuplex = sDuplex; });
}

SHORT ResolutionFromText(LPCWSTR pszText) {
  static const struct {
    LPCWSTR pszText;
    SHORT sDpi;
  } kResolutions[] = {{u"1200dpi", 1200}, {u"600dpi", 600}, {u"300dpi", 300}, {u"150dpi", 150}};
  for (const auto& r : kResolutions)
    if (kv_wcsicmp(pszText, r.pszText) == 0) return r.sDpi;
  return 0;
}

void ApplyApplicationResolution(POEMDMPARAM pParam, const PrivateDevMode& out) {
  if (!out.dwAppResolutionOn || ProcessFileNameIs(u"QPW.EXE")) return;
  WCHAR szText[256];
  lstrcpynW(szText, out.szAppResolution, 256);
  const SHORT sDpi = ResolutionFromText(szText);
  const DEVMODEW* pIn = PublicDefaultsOf(pParam);
  if (sDpi == 0 || pIn->dmPrintQuality == sDpi) return;
  ForBothPublic(pParam, [&](DEVMODEW* pdm) {
    pdm->dmPrintQuality = sDpi;
    pdm->dmYResolution = sDpi;
  });
}

void ApplyLogonUserName(POEMDMPARAM pParam, PrivateDevMode* pOut) {
  if (pOut->dwCustomUserName) return;
  WCHAR szUser[257] = {};
  DWORD cch = 257;
  if (!GetUserNameW(szUser, &cch)) return;
  szUser[256] = 0;
  WCHAR szJobUser[17];
  lstrcpynW(szJobUser, szUser, 17);
  CharUpperW(szJobUser);
  lstrcpynW(pOut->szJobUserName, szJobUser, 17);
  // The incoming block gets it too, when it is long enough to hold the field.
  auto* pIn = static_cast<PrivateDevMode*>(pParam->pOEMDMIn);
  if (pIn && pIn != pOut &&
      pIn->dmHeader.dwSize >= offsetof(PrivateDevMode, szJobUserName) + sizeof(pIn->szJobUserName))
    lstrcpynW(pIn->szJobUserName, szJobUser, 17);
}

// The application's quirks travel with the device mode. The spooler cannot tell which
// application printed, so other processes leave their name in printer data for it.
void ApplyApplicationQuirks(CDriverUtility* pUtility, POEMDMPARAM pParam, const PrivateDevMode& source,
                            PrivateDevMode* pOut) {
  CAppCompatInfo* pInfo = pUtility->AppCompatInfo();
  if (!pInfo) return;
  pOut->dwAppQuirks = pInfo->GetAppCompatFlags();
  if (!pInfo->pszFileNameUtf8) return;

  if (strcmp(pInfo->pszFileNameUtf8, "spoolsv.exe") == 0) {
    if (source.szAppName[0]) return;
    CHAR szRemembered[MAX_PATH];
    ReadRememberedAppName(pParam->hPrinter, szRemembered, sizeof(szRemembered));
    if (szRemembered[0] && (pInfo->GetAppCompatFlagsForModule(szRemembered) & kQuirkRememberAppName))
      lstrcpynA(pOut->szAppName, szRemembered, sizeof(pOut->szAppName));
    return;
  }

  HANDLE hPrinter = OpenPrinterWithFullAccess(pParam->hPrinter, pParam->pPublicDMIn);
  if (hPrinter) DeletePrinterDataW(hPrinter, kAppNameValue);
  lstrcpynA(pOut->szAppName, pInfo->pszFileNameUtf8, sizeof(pOut->szAppName));
  if ((pOut->dwAppQuirks & kQuirkRememberAppName) && hPrinter)
    SetPrinterDataW(hPrinter, kAppNameValue, REG_BINARY,
                    reinterpret_cast<LPBYTE>(const_cast<LPSTR>(pInfo->pszFileNameUtf8)),
                    static_cast<DWORD>(strlen(pInfo->pszFileNameUtf8) + 1));
  if (hPrinter) ClosePrinter(hPrinter);
  if (pInfo->pszModulePath) lstrcpynW(pOut->szAppPath, pInfo->pszModulePath, MAX_PATH);
  memset(pOut->szAppDescription, 0, sizeof(pOut->szAppDescription));
  if (pInfo->pszFileDescription) lstrcpynW(pOut->szAppDescription, pInfo->pszFileDescription, 32);
}

// On printers that combine sources and media types, a source above 1000 selects the
// media type (source - 1000), and a media type chosen for the other pages of a job
// from their own tray is selected the same way. FALSE when the printer does not say
// whether it combines them.
bool ApplyCombinedMediaStatus(POEMDMPARAM pParam, PrivateDevMode* pOut) {
  DWORD dwCombined = 0;
  if (!ReadPrinterDword(pParam->hPrinter, kCombinedMediaStatusValue, &dwCombined)) return false;
  if (dwCombined == 0) return true;

  DEVMODEW* pIn = pParam->pPublicDMIn ? pParam->pPublicDMIn : pParam->pPublicDMOut;
  if (pIn->dmDefaultSource > kMediaSourceBase) {
    const DWORD dwMedia = static_cast<DWORD>(pIn->dmDefaultSource - kMediaSourceBase);
    ForBothPublic(pParam, [&](DEVMODEW* pdm) { pdm->dmMediaType = dwMedia; });
  }
  if (pIn->dmMediaType == pOut->dwMediaType || pIn->dmDefaultSource >= kMediaSourceBase ||
      pOut->dwRestMediaType != pIn->dmMediaType)
    return true;
  if (pOut->dwRestSource == static_cast<DWORD>(static_cast<LONG>(pIn->dmDefaultSource))) {
    DWORD dwCount = 0;
    if (ReadPrinterDword(pParam->hPrinter, kMediaCountValue, &dwCount) && !ProcessFileNameIs(u"spoolsv.exe")) {
      const SHORT sSource = static_cast<SHORT>(pIn->dmMediaType + kMediaSourceBase);
      ForBothPublic(pParam, [&](DEVMODEW* pdm) { pdm->dmDefaultSource = sSource; });
    }
  } else {
    pOut->iMediaStatusSource = pIn->dmDefaultSource;
  }
  return true;
}

// Halves the resolution until the page in device pixels fits 16-bit coordinates.
void FitResolutionToPaper(POEMDMPARAM pParam, const PrivateDevMode& source) {
  if (!pParam->pOEMDMIn) return;
  bool bFit;
  if (source.dwFitResolution == 0)
    bFit = (source.dwAppQuirks & kQuirkFitResolution) != 0;
  else
    bFit = source.dwFitResolution == 1;
  if (!bFit) return;

  const DEVMODEW* pIn = PublicDefaultsOf(pParam);
  LONG lWidth = 0, lLength = 0;
  if (!GetFormSize(pParam->hPrinter, pIn->dmPaperSize, &lWidth, &lLength)) {
    lWidth = pIn->dmPaperWidth;
    lLength = pIn->dmPaperLength;
  }
  if (lWidth == 0 || lLength == 0) return;
  const double dWidthInches = lWidth / 254.0;
  const double dLengthInches = lLength / 254.0;

  LONG lDpi = pIn->dmPrintQuality;
  for (;;) {
    const LONG lAlongLength = static_cast<LONG>(lDpi * dLengthInches);
    const LONG lAlongWidth = static_cast<LONG>(lDpi * dWidthInches);
    if ((lAlongLength > lAlongWidth ? lAlongLength : lAlongWidth) <= kMaxDevicePixels) break;
    lDpi /= 2;
    if (lDpi <= kLowestFittedResolution) break;
  }
  const SHORT sDpi = static_cast<SHORT>(lDpi);
  ForBothPublic(pParam, [&](DEVMODEW* pdm) {
    pdm->dmPrintQuality = sDpi;
    pdm->dmYResolution = sDpi;
  });
}

// The fix-ups after convert and merge; FALSE when the combined-media state is unknown,
// in which case the resolution is not fitted either.
BOOL ApplyApplicationFixups(CDriverUtility* pUtility, POEMDMPARAM pParam, const PrivateDevMode& source) {
  auto* pOut = static_cast<PrivateDevMode*>(pParam->pOEMDMOut);
  ApplyApplicationResolution(pParam, *pOut);
  ApplyLogonUserName(pParam, pOut);
  ApplyApplicationQuirks(pUtility, pParam, source, pOut);
  if (!ApplyCombinedMediaStatus(pParam, pOut)) return FALSE;
  FitResolutionToPaper(pParam, source);
  return TRUE;
}

bool IsUsableBlock(DWORD dwMode, const OEMDMPARAM* pParam) {
  if (pParam->cbSize < sizeof(OEMDMPARAM) || !pParam->hPrinter || !pParam->hModule) return false;
  if (pParam->cbBufSize != 0 && !pParam->pOEMDMOut) return false;
  if (dwMode == OEMDM_MERGE && !pParam->pOEMDMIn) return false;
  return true;
}

}  // namespace

BOOL HandleOemDevMode(CDriverUtility* pUtility, DWORD dwMode, POEMDMPARAM pParam) {
  if (!pParam) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (!pUtility || !IsUsableBlock(dwMode, pParam)) return FALSE;
  if (dwMode == OEMDM_SIZE) {
    pParam->cbBufSize = kPrivateDevModeSize;
    return TRUE;
  }
  if (pParam->cbBufSize < kPrivateDevModeSize) return FALSE;

  switch (dwMode) {
    case OEMDM_DEFAULT: {
      if (!CheckOperationBlock(pParam, false)) return FALSE;
      PrivateDevMode source;
      SnapshotPrivateDevMode(pParam->pOEMDMIn, &source);
      SetDefaultPrivateDevMode(pUtility, pParam);
      FitResolutionToPaper(pParam, source);
      return TRUE;
    }
    case OEMDM_CONVERT:
    case OEMDM_MERGE: {
      if (!CheckOperationBlock(pParam, true)) return FALSE;
      PrivateDevMode source;
      SnapshotPrivateDevMode(pParam->pOEMDMIn, &source);
      ConvertFromSnapshot(pUtility, pParam, source, dwMode == OEMDM_CONVERT);
      if (dwMode == OEMDM_CONVERT) FixDuplexForDirectJobs(pParam);
      return ApplyApplicationFixups(pUtility, pParam, source);
    }
    default:
      return FALSE;
  }
}
