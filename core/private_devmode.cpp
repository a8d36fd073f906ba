// The private device mode's default, convert and merge operations and their section
// steps. The fix-ups that follow them for the calling application live in
// devmode_fixups.cpp.
#include "core/private_devmode.h"

#include <cstring>

#include "core/devmode_internal.h"
#include "core/driver_utility.h"
#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "platform/resources.h"
#include "platform/wstr.h"

namespace {

constexpr UINT kIdsWatermarkNone = 874;
constexpr WCHAR kWatermarkNoneText[] = u" [none]";
constexpr DWORD kWatermarkGrey = 0x00C0C0C0;

// A block whose sections can be taken as they stand.
bool IsCurrentBlock(const PrivateDevMode* p) {
  return p && p->dmHeader.dwVersion == kPrivateDevModeVersion && p->dmHeader.dwSize >= kPrivateDevModeSize;
}

// Whether a block of any version is long enough to hold the bytes [offset, offset + size).
bool BlockHolds(const PrivateDevMode* p, size_t offset, size_t size) {
  return p && p->dmHeader.dwSize >= offset + size;
}

// Widens a public 16-bit value the way the sources and media types are stored.
DWORD Widen(SHORT s) { return static_cast<DWORD>(static_cast<LONG>(s)); }

// A bounded copy of a text field: it truncates and always terminates. (The block is
// packed, so its fields are passed by pointer and counted with sizeof.)
#define KV_FIELD_CCH(field) static_cast<int>(sizeof(field) / sizeof(WCHAR))
void CopyText(LPWSTR dst, LPCWSTR src, int cchMax) { lstrcpynW(dst, src, cchMax); }

void CopyValues(void* dst, const void* src, size_t cb) { memmove(dst, src, cb); }

const DEVMODEW& PublicOrEmpty(const DEVMODEW* pPublic) {
  static const DEVMODEW kEmpty{};
  return pPublic ? *pPublic : kEmpty;
}

// " [none]" in the interface language when the resource module has it.
void LoadWatermarkNone(CDriverUtility* pUtility, LPWSTR buf) {
  if (pUtility && pUtility->m_hResourceModule &&
      LoadStringW(pUtility->m_hResourceModule, kIdsWatermarkNone, buf, 256) > 0)
    return;
  lstrcpynW(buf, kWatermarkNoneText, 256);
}

// The log-on user name in upper case, cut to cchMax - 1 characters; empty when it
// cannot be read.
void UpperUserName(LPWSTR pszOut, int cchMax) {
  WCHAR szUser[257] = {};
  DWORD cch = 257;
  pszOut[0] = 0;
  if (!GetUserNameW(szUser, &cch)) return;
  szUser[256] = 0;
  lstrcpynW(pszOut, szUser, cchMax);
  CharUpperW(pszOut);
}

// The user's measurement system from the country code of the user's locale.
DWORD MetricFromUserLocale() {
  int cch = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0);
  if (cch <= 0) return 0;
  WCHAR szCode[16] = {};
  LONG lCode = 1;  // a code whose text cannot be fetched counts as the United States
  if (cch <= 16 && GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, szCode, 16) > 0) lCode = kv_wtoi(szCode);
  return MetricForCountryCode(lCode);
}

void WriteHeader(PrivateDevMode* p) {
  p->dmHeader.dwSize = kPrivateDevModeSize;
  p->dmHeader.dwSignature = kPrivateDevModeSignature;
  p->dmHeader.dwVersion = kPrivateDevModeVersion;
}

void DefaultLayout(PrivateDevMode* p) {
  p->dwNupBorders = 0;
  p->dwNupPageOrder = 0;
  p->dwOrientationRotated = 0;
  p->dwRotate90 = 0;
  p->dwMirrorImage = 0;
  p->dwBooklet = 0;
  p->dwPagesPerSheetCode = 1;
  p->dwStraightPaperPath = 0;
  p->dwFlipPagesUp = 0;
  p->dwManualDuplex = 0;
  p->adwReserved1892[0] = p->adwReserved1892[1] = 0;
  p->dwManualFeedFaceUp = 1;
  p->dwOutputBinFaceUp = 0;
  p->dwReserved1908 = 0;
  for (int i = 0; i < 25; ++i) p->adwPosterTiles[i] = 1;
}

void DefaultShortcut(PrivateDevMode* p) {
  p->dwShortcutsOffered = 0;
  p->szShortcutName[0] = 0;
  p->dwShortcutCustom = 0;
  memset(p->adwShortcutOptions, 0, sizeof(p->adwShortcutOptions));
  p->dwShortcutScale = 100;
  p->dwShortcutCopies = 1;
}

void CopyGeneral(PrivateDevMode* pDest, const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) return;
  CopyValues(&pDest->dwModel, &pSource->dwModel,
             offsetof(PrivateDevMode, wOrientation) - offsetof(PrivateDevMode, dwModel));
  pDest->dwTTOptionRule = pSource->dwTTOptionRule;
  CopyText(pDest->szQuickSetName, pSource->szQuickSetName, KV_FIELD_CCH(pDest->szQuickSetName));
  pDest->dwLastTabTitleId = pSource->dwLastTabTitleId;
  lstrcpynA(pDest->szAppName, pSource->szAppName, sizeof(pDest->szAppName));
  CopyText(pDest->szAppPath, pSource->szAppPath, 256);
  pDest->dwAppQuirks = pSource->dwAppQuirks;
  CopyValues(pDest->aiRecentPaperSizes, pSource->aiRecentPaperSizes, sizeof(pDest->aiRecentPaperSizes));
  pDest->dwRawSpooling = pSource->dwRawSpooling;
  pDest->dwHasEnhancedPcl5Item = pSource->dwHasEnhancedPcl5Item;
  pDest->dwColorTabState = pSource->dwColorTabState;
}

bool IsBitmapFontLanguage(DWORD dwPdlType) {
  return dwPdlType == kPdlPcl5 || dwPdlType == kPdlPcl6 || dwPdlType == kPdlKvgl2;
}

}  // namespace

// ---- Internal -------------------------------------------------------------------------------

void SnapshotPrivateDevMode(const void* pBlock, PrivateDevMode* pSnapshot) {
  memset(pSnapshot, 0, sizeof(*pSnapshot));
  if (!pBlock) return;
  OEM_DMEXTRAHEADER header;
  memcpy(&header, pBlock, sizeof(header));
  size_t cb = header.dwSize < kPrivateDevModeSize ? header.dwSize : kPrivateDevModeSize;
  if (cb < sizeof(header)) cb = sizeof(header);
  memcpy(pSnapshot, pBlock, cb);
}

const DEVMODEW* PublicDefaultsOf(const OEMDMPARAM* pParam) {
  return pParam->pPublicDMIn ? pParam->pPublicDMIn : pParam->pPublicDMOut;
}

BOOL ConvertFromSnapshot(CDriverUtility* pUtility, POEMDMPARAM pParam, const PrivateDevMode& source,
                         bool bWriteHeader) {
  auto* pOut = static_cast<PrivateDevMode*>(pParam->pOEMDMOut);
  const DEVMODEW* pPublic = PublicDefaultsOf(pParam);

  // Bitmap fonts are downloaded instead for the languages that can take them.
  if (pParam->pPublicDMOut && pOut->dwTTOptionRule == kTTOptionRuleDownload && IsBitmapFontLanguage(source.dwPdlType) &&
      pParam->pPublicDMOut->dmTTOption == DMTT_BITMAP)
    pParam->pPublicDMOut->dmTTOption = DMTT_DOWNLOAD;

  if (bWriteHeader) WriteHeader(pOut);
  CopyGeneral(pOut, &source);
  CopyDevModeBasics(pUtility, pOut, pPublic, &source);
  CopyDevModeColor(pUtility, pOut, pPublic, &source);
  CopyDevModeWatermark(pUtility, pOut, pPublic, &source);
  CopyDevModeTailFlags(pUtility, pOut, pPublic, &source);
  CopyDevModeOptionGroup(pUtility, pOut, pPublic, &source);
  CopyDevModeJobStorage(pUtility, pOut, pPublic, &source);
  CopyDevModePageSources(pUtility, pOut, pPublic, &source);
  CopyDevModeRecordBlock(pUtility, pOut, pPublic, &source);
  CopyDevModeShortcut(pUtility, pOut, pPublic, &source);
  CopyDevModeNameStrings(pUtility, pOut, pPublic, &source);
  return TRUE;
}

bool CheckOperationBlock(const OEMDMPARAM* pParam, bool bNeedSource) {
  if (!pParam || !pParam->pOEMDMOut || (bNeedSource && !pParam->pOEMDMIn) || !PublicDefaultsOf(pParam)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

// ---- Operations -----------------------------------------------------------------------------

BOOL SetDefaultPrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam) {
  if (!CheckOperationBlock(pParam, false)) return FALSE;
  auto* p = static_cast<PrivateDevMode*>(pParam->pOEMDMOut);
  const DEVMODEW& pub = *PublicDefaultsOf(pParam);

  // Fields that no default names (the model, colour mode and language, the watermark
  // font, the help file) start empty rather than with whatever the buffer held.
  memset(p, 0, sizeof(*p));
  WriteHeader(p);
  p->dwLastTabTitleId = -1;
  p->dwPrintProcessorKind = 1;
  p->dwReserved28 = 0;
  p->dwReserved32 = 0;
  p->dwSheetOpened = 0;
  p->dwTTOptionRule = kTTOptionRuleDownload;
  p->szAppName[0] = 0;
  p->szQuickSetName[0] = 0;
  p->dwAppQuirks = 0;
  p->dwRawSpooling = 0;
  p->dwHasEnhancedPcl5Item = 0;
  p->dwColorTabState = 0;

  p->wOrientation = static_cast<WORD>(pub.dmOrientation);
  p->wDuplex = static_cast<WORD>(pub.dmDuplex);
  p->wScale = 100;
  p->dwPageOrder = 0;
  p->wPaperSize = static_cast<WORD>(pub.dmPaperSize);
  p->wPaperLength = static_cast<WORD>(pub.dmPaperLength);
  p->wPaperWidth = static_cast<WORD>(pub.dmPaperWidth);

  DefaultDevModeColor(pUtility, p, &pub);
  DefaultDevModeWatermark(pUtility, p, &pub);
  p->dwSendAsBitmap24 = 0;
  p->dwFitResolution = 0;
  DefaultLayout(p);
  DefaultDevModeJobStorage(pUtility, p);
  DefaultDevModePageSources(pUtility, p, &pub);
  memset(p->aManualDuplexTable, 0, sizeof(p->aManualDuplexTable));
  DefaultShortcut(p);
  memset(p->szAppDescription, 0, sizeof(p->szAppDescription));
  memset(p->szAccountId, 0, sizeof(p->szAccountId));
  memset(p->szName4664, 0, sizeof(p->szName4664));
  for (int i = 0; i < 3; ++i) p->aiRecentPaperSizes[i] = -1;
  return TRUE;
}

BOOL ConvertPrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam) {
  if (!CheckOperationBlock(pParam, true)) return FALSE;
  // The source is read from a copy no longer than it says it is, so that a short block
  // of an older version is not read past its end and an output that is the source
  // itself is not read after being written.
  PrivateDevMode source;
  SnapshotPrivateDevMode(pParam->pOEMDMIn, &source);
  return ConvertFromSnapshot(pUtility, pParam, source, true);
}

BOOL MergePrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam) {
  if (!CheckOperationBlock(pParam, true)) return FALSE;
  PrivateDevMode source;
  SnapshotPrivateDevMode(pParam->pOEMDMIn, &source);
  return ConvertFromSnapshot(pUtility, pParam, source, false);
}

// ---- Section steps --------------------------------------------------------------------------

void CopyDevModeBasics(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW* pPublic, const PrivateDevMode* pSource) {
  const DEVMODEW& pub = PublicOrEmpty(pPublic);
  if (IsCurrentBlock(pSource)) {
    pDest->wOrientation = pSource->wOrientation;
    pDest->wDuplex = pSource->wDuplex;
    pDest->wScale = pSource->wScale;
    pDest->dwPageOrder = pSource->dwPageOrder;
  } else {
    pDest->wOrientation = static_cast<WORD>(pub.dmOrientation);
    pDest->wDuplex = static_cast<WORD>(pub.dmDuplex);
    pDest->wScale = 100;
    pDest->dwPageOrder = 0;
  }
  pDest->wCopies = static_cast<WORD>(pub.dmCopies);
  pDest->wCollate = static_cast<WORD>(pub.dmCollate);
  pDest->wTTOption = static_cast<WORD>(pub.dmTTOption);
  pDest->wColor = static_cast<WORD>(pub.dmColor);
  pDest->dwICMMethod = pub.dmICMMethod;
  pDest->dwICMIntent = pub.dmICMIntent;
  // The first 32 bytes of the form name as they stand: a name of 16 characters or more
  // fills the field without a terminator, so its readers stop at the field's end.
  std::memcpy(pDest->szFormName, pub.dmFormName, sizeof(pDest->szFormName));

  // The paper travels with the block whatever its version, as long as it holds it.
  if (BlockHolds(pSource, offsetof(PrivateDevMode, wPad114), 0)) {
    pDest->wPaperSize = pSource->wPaperSize;
    pDest->wPaperLength = pSource->wPaperLength;
    pDest->wPaperWidth = pSource->wPaperWidth;
  } else {
    pDest->wPaperSize = static_cast<WORD>(pub.dmPaperSize);
    pDest->wPaperLength = static_cast<WORD>(pub.dmPaperLength);
    pDest->wPaperWidth = static_cast<WORD>(pub.dmPaperWidth);
  }
}

void DefaultDevModeColor(CDriverUtility*, PrivateDevMode* p, const DEVMODEW* pPublic) {
  const DEVMODEW& pub = PublicOrEmpty(pPublic);
  p->dwColorAutomatic = 1;
  p->dwColorOption132 = 6;
  p->dwColorOption136 = 0;
  p->dwColorOption140 = 0;
  p->dwColorOption152 = 0;
  p->dwColorOption156 = 0;
  p->dwColorOption168 = 0;
  p->dwColorOption172 = 0;
  p->dwPrintInGray = pub.dmColor != DMCOLOR_COLOR ? 1 : 0;
  p->dwColorOption188 = 0;
  p->dwPrintInSepia = 0;
  p->dwIcmColorManagement = 1;
  p->dwBlackPoint = 0;
  p->dwPantone = 1;
  memset(p->aiColorAdjust, 0, sizeof(p->aiColorAdjust));
}

void CopyDevModeColor(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                      const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultDevModeColor(pUtility, pDest, pPublic);
    return;
  }
  CopyValues(&pDest->dwColorAutomatic, &pSource->dwColorAutomatic,
             offsetof(PrivateDevMode, szWatermarkName) - offsetof(PrivateDevMode, dwColorAutomatic));
}

void DefaultDevModeWatermark(CDriverUtility* pUtility, PrivateDevMode* p, const DEVMODEW* pPublic) {
  const DEVMODEW& pub = PublicOrEmpty(pPublic);
  LoadWatermarkNone(pUtility, p->szWatermarkName);
  LoadWatermarkNone(pUtility, p->szWatermarkText);
  p->dwWatermarkAngle = 52;
  p->dwWatermarkFontSize = 80;
  p->dwWatermarkAngleMode = 0;
  p->dwWatermarkShade = 1;
  p->dwWatermarkStyle = 0;
  p->dwWatermarkColor1792 = kWatermarkGrey;
  p->dwWatermarkColor = 0;
  p->dwWatermarkColor1800 = kWatermarkGrey;
  p->dwWatermarkListIndex = 0;
  p->dwWatermarkOn = 0;
  p->dwFitToOtherSize = 0;
  p->dwTargetPaperSize = Widen(pub.dmPaperSize);
  p->dwScalePage = 1;
  p->dwScalePercent = 100;
  p->adwReserved1832[0] = p->adwReserved1832[1] = 0;
  p->dwWatermarkFirstPageOnly = 0;
  p->fWatermarkScale = 1.0f;
  p->dwDuplexConstrainedByPaper = 0;
}

void CopyDevModeWatermark(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                          const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultDevModeWatermark(pUtility, pDest, pPublic);
    return;
  }
  CopyText(pDest->szWatermarkName, pSource->szWatermarkName, KV_FIELD_CCH(pDest->szWatermarkName));
  CopyText(pDest->szWatermarkText, pSource->szWatermarkText, KV_FIELD_CCH(pDest->szWatermarkText));
  CopyText(pDest->szWatermarkFont, pSource->szWatermarkFont, KV_FIELD_CCH(pDest->szWatermarkFont));
  CopyValues(&pDest->dwWatermarkAngle, &pSource->dwWatermarkAngle,
             offsetof(PrivateDevMode, dwReserved1804) - offsetof(PrivateDevMode, dwWatermarkAngle));
  pDest->dwWatermarkListIndex = pSource->dwWatermarkListIndex;
  pDest->dwWatermarkOn = pSource->dwWatermarkOn;
  pDest->dwFitToOtherSize = pSource->dwFitToOtherSize;
  pDest->dwTargetPaperSize = pSource->dwTargetPaperSize;
  pDest->dwScalePage = pSource->dwScalePage;
  pDest->dwScalePercent = pSource->dwScalePercent;
  pDest->dwWatermarkFirstPageOnly = pSource->dwWatermarkFirstPageOnly;
  pDest->fWatermarkScale = pSource->fWatermarkScale;
  pDest->dwDuplexConstrainedByPaper = pSource->dwDuplexConstrainedByPaper;
}

void CopyDevModeTailFlags(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW*, const PrivateDevMode* pSource) {
  if (IsCurrentBlock(pSource)) {
    pDest->dwSendAsBitmap24 = pSource->dwSendAsBitmap24;
    pDest->dwFitResolution = pSource->dwFitResolution;
  } else {
    pDest->dwSendAsBitmap24 = 0;
    pDest->dwFitResolution = 0;
  }
}

void CopyDevModeOptionGroup(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW*, const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultLayout(pDest);
    return;
  }
  CopyValues(&pDest->dwNupBorders, &pSource->dwNupBorders,
             offsetof(PrivateDevMode, dwJobStorageAvailable) - offsetof(PrivateDevMode, dwNupBorders));
  CopyValues(pDest->adwPosterTiles, pSource->adwPosterTiles, sizeof(pDest->adwPosterTiles));
}

void DefaultDevModeJobStorage(CDriverUtility*, PrivateDevMode* p) {
  p->dwJobStorage1916 = 0;
  p->dwRequirePin = 0;
  p->dwPin = 0;
  p->dwRetentionMode = 0;
  p->dwCustomUserName = 0;
  p->dwCustomJobName = 0;
  p->dwDuplicateJobNameOverride = 0;
  p->dwDuplicateJobNameSwfw = 0;
  p->dwDisplayJobId = 1;
  p->dwJobNameExists = 1;
  p->szJobName[0] = 0;
  UpperUserName(p->szJobUserName, 256);
}

void CopyDevModeJobStorage(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW*,
                           const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultDevModeJobStorage(pUtility, pDest);
    return;
  }
  pDest->dwJobStorageAvailable = pSource->dwJobStorageAvailable;
  pDest->dwJobStorage1916 = pSource->dwJobStorage1916;
  pDest->dwRequirePin = pSource->dwRequirePin;
  pDest->dwPin = pSource->dwPin;
  CopyText(pDest->szJobUserName, pSource->szJobUserName, 17);
  CopyText(pDest->szJobName, pSource->szJobName, 17);
  pDest->dwRetentionMode = pSource->dwRetentionMode;
  pDest->dwRetentionKind = pSource->dwRetentionKind;
  CopyValues(pDest->adwRetentionSetA, pSource->adwRetentionSetA, sizeof(pDest->adwRetentionSetA));
  CopyValues(pDest->adwRetentionSetB, pSource->adwRetentionSetB, sizeof(pDest->adwRetentionSetB));
  CopyValues(&pDest->dwRetentionA, &pSource->dwRetentionA,
             offsetof(PrivateDevMode, dwSource) - offsetof(PrivateDevMode, dwRetentionA));
}

void DefaultDevModePageSources(CDriverUtility*, PrivateDevMode* p, const DEVMODEW* pPublic) {
  const DEVMODEW& pub = PublicOrEmpty(pPublic);
  const DWORD dwSource = Widen(pub.dmDefaultSource);
  const DWORD dwMedia = pub.dmMediaType;
  p->dwSource = p->dwFirstPageSource = p->dwBackCoverSource = p->dwRestSource = dwSource;
  p->dwMediaType = p->dwFirstPageMediaType = p->dwBackCoverMediaType = p->dwRestMediaType = dwMedia;
  for (int i = 0; i < 4; ++i) {
    p->aPageKindPapers[i][0] = dwSource;
    p->aPageKindPapers[i][1] = dwMedia;
  }
  p->dwDiffFirstPage = 0;
  p->dwBackCover = 0;
  p->iPrintQualityGroup = -1;
  p->iMediaStatusSource = 0;
  p->dwMaxPaperWidth = 0;
  p->dwMaxPaperLength = 0;
  p->dwMinPaperWidth = 2100;
  p->dwMinPaperLength = 2100;
  p->dwAutorotate = 0;
  p->dwAppResolutionOn = 0;
  p->szAppResolution[0] = 0;
  p->adwPageSource3656[0] = p->adwPageSource3656[1] = 0;
  for (int i = 0; i < 3; ++i) p->aszRecentMediaNames[i][0] = 0;
  memset(p->adwCoverMarks, 0, sizeof(p->adwCoverMarks));
  p->dwMetric = MetricFromUserLocale();
}

void CopyDevModePageSources(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                            const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultDevModePageSources(pUtility, pDest, pPublic);
    return;
  }
  CopyValues(&pDest->dwSource, &pSource->dwSource,
             offsetof(PrivateDevMode, szAppResolution) - offsetof(PrivateDevMode, dwSource));
  CopyText(pDest->szAppResolution, pSource->szAppResolution, KV_FIELD_CCH(pDest->szAppResolution));
  CopyValues(pDest->adwPageSource3656, pSource->adwPageSource3656, sizeof(pDest->adwPageSource3656));
  for (int i = 0; i < 3; ++i)
    CopyText(pDest->aszRecentMediaNames[i], pSource->aszRecentMediaNames[i],
             KV_FIELD_CCH(pDest->aszRecentMediaNames[i]));
  pDest->dwMetric = pSource->dwMetric;
  CopyValues(pDest->aPageKindPapers, pSource->aPageKindPapers, sizeof(pDest->aPageKindPapers));
  CopyValues(pDest->adwCoverMarks, pSource->adwCoverMarks, sizeof(pDest->adwCoverMarks));
  pDest->wDuplex = pSource->wDuplex;
}

void CopyDevModeShortcut(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW*, const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    DefaultShortcut(pDest);
    return;
  }
  pDest->dwShortcutsOffered = pSource->dwShortcutsOffered;
  CopyText(pDest->szShortcutName, pSource->szShortcutName, KV_FIELD_CCH(pDest->szShortcutName));
  CopyValues(&pDest->dwShortcutCustom, &pSource->dwShortcutCustom,
             offsetof(PrivateDevMode, szAppDescription) - offsetof(PrivateDevMode, dwShortcutCustom));
}

void CopyDevModeNameStrings(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW*, const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    memset(pDest->szAppDescription, 0, sizeof(pDest->szAppDescription));
    memset(pDest->szAccountId, 0, sizeof(pDest->szAccountId));
    memset(pDest->szName4664, 0, sizeof(pDest->szName4664));
    return;
  }
  CopyText(pDest->szAppDescription, pSource->szAppDescription, KV_FIELD_CCH(pDest->szAppDescription));
  CopyText(pDest->szAccountId, pSource->szAccountId, KV_FIELD_CCH(pDest->szAccountId));
  CopyText(pDest->szName4664, pSource->szName4664, KV_FIELD_CCH(pDest->szName4664));
}

void CopyDevModeRecordBlock(CDriverUtility*, PrivateDevMode* pDest, const DEVMODEW*, const PrivateDevMode* pSource) {
  if (!IsCurrentBlock(pSource)) {
    memset(pDest->aManualDuplexTable, 0, sizeof(pDest->aManualDuplexTable));
    return;
  }
  CopyValues(pDest->aManualDuplexTable, pSource->aManualDuplexTable, sizeof(pDest->aManualDuplexTable));
}

// ---- Small rules ----------------------------------------------------------------------------

BOOL CheckJobStorageFields(const PrivateDevMode* p) {
  if (!p) return FALSE;
  const bool bRetentionMismatch = p->dwRetentionA != 0 && p->dwRetentionA != p->dwRetentionB;
  const bool bMemoryShort = p->iRetentionLow > p->iRetentionHigh;

  if (p->dwRetentionKind == 1) {
    if (bRetentionMismatch || bMemoryShort) return FALSE;
    const DWORD* set = p->dwRetentionSelect ? p->adwRetentionSetA : p->adwRetentionSetB;
    int n = 0;
    for (int i = 0; i < 4; ++i)
      if (set[i]) ++n;
    // With fewer than two modes offered, only a set without "Off" still makes sense.
    return n >= 2 || set[0] == 0;
  }
  if (!bRetentionMismatch && !bMemoryShort && p->dwRetentionKind == 0 && p->dwRetentionSelect) return TRUE;
  if (bRetentionMismatch || bMemoryShort) return FALSE;
  return p->dwRetentionKind == 2;
}

INT GetNupOptionIndex(CDriverUtility*, const PrivateDevMode* p) {
  if (p->dwBooklet) return 6;
  return OneBasedToIndex(p->dwPagesPerSheetCode);
}

INT OneBasedToIndex(DWORD dwCode) { return dwCode >= 1 && dwCode <= 6 ? static_cast<INT>(dwCode) - 1 : 0; }

INT IndexToOneBased(DWORD dwIndex) { return dwIndex <= 5 ? static_cast<INT>(dwIndex) + 1 : 1; }

DWORD MetricForCountryCode(LONG lCode) {
  if ((lCode >= 0 && lCode <= 2) || (lCode >= 50 && lCode <= 59) || (lCode >= 500 && lCode <= 599)) return 0;
  return 1;
}
