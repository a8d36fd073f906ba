// Whether the settings still equal a quick set: the compares of each tab's area, of the
// duplex and orientation every tab shares, and of the core driver's features.
#include <cstring>

#include "core/private_devmode.h"
#include "presets/preset_storage.h"
#include "presets/quick_sets.h"
#include "platform/heap.h"
#include "platform/wstr.h"

namespace {

// A 32-bit word of the private device mode and of the settings block.
DWORD DevModeWord(const PrivateDevMode* p, size_t offset) {
  DWORD v = 0;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(p) + offset, sizeof(v));
  return v;
}
DWORD BlockWord(const QuickSetSettings& s, size_t offset) {
  DWORD v = 0;
  std::memcpy(&v, reinterpret_cast<const BYTE*>(&s) + offset, sizeof(v));
  return v;
}
bool WordsDiffer(const PrivateDevMode* p, size_t devmode, const QuickSetSettings& s, size_t block, size_t count = 1) {
  return std::memcmp(reinterpret_cast<const BYTE*>(p) + devmode, reinterpret_cast<const BYTE*>(&s) + block,
                     4 * count) != 0;
}
bool TextsDiffer(const WCHAR* a, const WCHAR* b, size_t cch) { return kv_wcsncmp(a, b, cch) != 0; }

// The block offset of a paper word of the device mode.
size_t PaperBlockOffset(size_t devmode) {
  if (devmode >= 3068 && devmode < 3088) return devmode - 3060;
  if (devmode >= 3096 && devmode < 3112) return devmode - 3068;
  return devmode - 3788;
}

// Features whose differences the common compare never sees.
constexpr LPCWSTR kNeverCompared[] = {u"KVStaplingOpposed", u"Duplex", u"KVPrintOnBothSidesManually",
                                      u"JCLKVPrintOnBothSidesManually", u"KVReportSymmetricMargins"};
// Features that follow the page kinds while a different first page is chosen.
constexpr LPCWSTR kPageKindFeatures[] = {u"MediaType", u"InputBin", u"InputSlot"};
// Installed options a printer of the Tarnwell family sets itself.
constexpr LPCWSTR kTarnwellOwn[] = {u"AccessoryOutputBins", u"PrinterHardDisk", u"JobRetention", u"DuplexUnit",
                                    u"InputSlot", u"InputBin", u"Collate"};

template <size_t N>
bool IsAmong(LPCWSTR pszFeature, const LPCWSTR (&list)[N]) {
  for (LPCWSTR f : list)
    if (kv_wcsicmp(f, pszFeature) == 0) return true;
  return false;
}

// The set's option of a feature, by exact comparison of the keywords.
const QuickSetPair* ExactPair(const QuickSetPair* pList, LPCWSTR pszFeature) {
  for (; pList; pList = pList->pNext)
    if (pList->pszFeature && kv_wcscmp(pList->pszFeature, pszFeature) == 0) return pList;
  return nullptr;
}

}  // namespace

BOOL CQuickSets::DiffersBase(const PrivateDevMode* p, const QuickSetRecord* r) {
  return p->wDuplex != r->head.settings.wDuplex || p->wOrientation != r->head.settings.wOrientation;
}

BOOL CQuickSets::DiffersColor(const PrivateDevMode* p, const QuickSetRecord* r) {
  const QuickSetSettings& s = r->head.settings;
  return p->dwColorAutomatic != s.dwHueWiseAutomatic || p->dwPrintInGray != s.dwPrintInGray ||
         WordsDiffer(p, offsetof(PrivateDevMode, dwPrintInSepia), s, offsetof(QuickSetSettings, adwColor), 11);
}

BOOL CQuickSets::DiffersJobStorage(const PrivateDevMode* p, const QuickSetRecord* r) {
  const QuickSetSettings& s = r->head.settings;
  if (p->dwRequirePin != s.dwRequirePin || p->dwPin != s.dwPin || p->dwRetentionMode != s.dwRetentionMode ||
      WordsDiffer(p, offsetof(PrivateDevMode, dwCustomUserName), s, offsetof(QuickSetSettings, adwJobStorage), 3) ||
      TextsDiffer(p->szJobName, s.szJobName, 257))
    return TRUE;
  if (p->dwDuplicateJobNameOverride != 0 && p->dwJobNameExists != s.dwJobNameExists) return TRUE;
  if ((p->dwCustomUserName != 0 || s.adwJobStorage[0] != 0) && TextsDiffer(p->szJobUserName, s.szJobUserName, 257))
    return TRUE;
  return FALSE;
}

BOOL CQuickSets::DiffersAccounting(const PrivateDevMode* p, const QuickSetRecord* r) {
  return TextsDiffer(p->szAccountId, r->head.settings.szAccountId, 32);
}

BOOL CQuickSets::DiffersFinishing(const PrivateDevMode* p, const QuickSetRecord* r) {
  const QuickSetSettings& s = r->head.settings;
  if (WordsDiffer(p, offsetof(PrivateDevMode, dwNupBorders), s, offsetof(QuickSetSettings, adwLayout), 9)) return TRUE;
  DWORD tiles = m_dwPosterSide * m_dwPosterSide;
  if (tiles > 25) tiles = 25;
  return tiles >= 1 && WordsDiffer(p, offsetof(PrivateDevMode, adwPosterTiles), s,
                                   offsetof(QuickSetSettings, adwPosterTiles), tiles);
}

BOOL CQuickSets::DiffersEffects(const PrivateDevMode* p, const QuickSetRecord* r) {
  const QuickSetSettings& s = r->head.settings;
  if (WordsDiffer(p, offsetof(PrivateDevMode, dwFitToOtherSize), s, offsetof(QuickSetSettings, dwFitToOtherSize), 4) ||
      p->dwWatermarkFirstPageOnly != s.dwWatermarkFirstPageOnly)
    return TRUE;
  // A printer that prints no watermarks has none to compare.
  LPWSTR off = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"KVNWatermark", &off) == kOptOk) {
    const bool noWatermarks = kv_wcsicmp(off, u"INSTALLED") == 0 || kv_wcsicmp(off, u"TRUE") == 0;
    LocalFree(off);
    if (noWatermarks) return FALSE;
  }
  if (!TextsDiffer(p->szWatermarkName, s.szWatermarkName, 256)) return FALSE;
  HMODULE strings = m_Utility.m_hResourceModule;
  return !(m_Utility.IsNoneInAnyLanguage(p->szWatermarkName, strings) &&
           m_Utility.IsNoneInAnyLanguage(s.szWatermarkName, strings));
}

BOOL CQuickSets::DiffersPaperQuality(const PrivateDevMode* p, const QuickSetRecord* r) {
  const QuickSetSettings& s = r->head.settings;
  for (size_t offset : {3068u, 3072u, 3080u, 3096u, 3104u, 5624u, 5632u, 5640u, 5648u, 5656u, 5660u, 5664u})
    if (DevModeWord(p, offset) != BlockWord(s, PaperBlockOffset(offset))) return TRUE;
  POPTITEM media = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_MEDIATYPE, 0, &media) != kOptOk) return FALSE;
  for (size_t offset : {3076u, 3100u, 3108u, 5628u, 5636u, 5644u, 5652u})
    if (DevModeWord(p, offset) != BlockWord(s, PaperBlockOffset(offset))) return TRUE;
  return FALSE;
}

BOOL CQuickSets::DiffersArea(const PrivateDevMode* p, const QuickSetRecord* r, DWORD dwTabId) {
  switch (dwTabId) {
    case kQuickSetTabColor:
      return DiffersColor(p, r);
    case kQuickSetTabJobStorage:
      return DiffersJobStorage(p, r);
    case kQuickSetTabFinishing:
      return DiffersFinishing(p, r);
    case kQuickSetTabEffects:
      return DiffersEffects(p, r);
    case kQuickSetTabPaperQuality:
      return DiffersPaperQuality(p, r);
    case kQuickSetTabAccounting:
      return DiffersAccounting(p, r);
    default:
      return FALSE;
  }
}

BOOL CQuickSets::QuickSetDiffersCommon(QuickSetRecord* pRecord) {
  if (!pRecord || !m_pOemCUIPParam) return FALSE;
  POEMCUIPPARAM param = m_pOemCUIPParam;
  const auto* stored = static_cast<const PrivateDevMode*>(param->pOEMDM);
  DWORD tarnwell = 0;
  const bool ownOptions = ReadPrinterDataDword(param->hPrinter, u"TarnwellPrinter", &tarnwell) && tarnwell != 0;
  BOOL differs = FALSE;

  LPWSTR* features = nullptr;
  LPWSTR* options = nullptr;
  DWORD count = 0;
  if (m_Utility.GetAllDriverSettings(param, &features, &options, &count) == kOptOk) {
    for (DWORD i = 0; i < count && !differs; ++i) {
      LPCWSTR feature = features[i];
      if (IsAmong(feature, kNeverCompared)) continue;
      if (kv_wcsicmp(feature, u"ColorMode") == 0 && (!stored || stored->dwPdlType != kPdlPostScript)) continue;
      if (m_dwDiffFirstPage && IsAmong(feature, kPageKindFeatures)) continue;
      const QuickSetPair* pair = ExactPair(pRecord->pPairs, feature);
      if (!pair || kv_wcsicmp(pair->pszOption, options[i]) == 0) continue;
      if (ownOptions && IsAmong(feature, kTarnwellOwn)) continue;
      differs = TRUE;
    }
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(features), count);
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(options), count);
  }
  if (differs) return TRUE;

  if (m_Utility.GetPublicFeatureSettings(param, &features, &options, &count) == kOptOk) {
    for (DWORD i = 0; i < count && !differs; ++i) {
      if (kv_wcscmp(features[i], u"Duplex") == 0) continue;
      const QuickSetPair* pair = ExactPair(pRecord->pPairs, features[i]);
      differs = pair && kv_wcscmp(pair->pszOption, options[i]) != 0;
    }
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(features), count);
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(options), count);
  }
  if (differs) return TRUE;

  POPTITEM orientation = nullptr;
  if (m_Utility.FindOemOptItem(param, 103, &orientation) == kOptOk &&
      orientation->Sel + 1 != static_cast<LONG>(pRecord->head.settings.wOrientation))
    return TRUE;
  return FALSE;
}

BOOL CQuickSets::QuickSetDiffers(const PrivateDevMode* pDevMode) {
  if (!pDevMode) return FALSE;
  m_dwDiffFirstPage = pDevMode->dwDiffFirstPage;
  const QuickSetRecord* d = &m_Default;
  return DiffersPaperQuality(pDevMode, d) || DiffersFinishing(pDevMode, d) ||
         (pDevMode->dwSpoolPath == kSpoolEmfKvprproc && DiffersEffects(pDevMode, d)) ||
         (pDevMode->dwColorMode == 2 && DiffersColor(pDevMode, d)) ||
         (pDevMode->dwJobStorageAvailable != 0 && CheckJobStorageFields(pDevMode) && DiffersJobStorage(pDevMode, d)) ||
         DiffersAccounting(pDevMode, d) || DiffersBase(pDevMode, d) || QuickSetDiffersCommon(&m_Default);
}

BOOL CQuickSets::PageDiffersFromDefaultQuickSet(const PrivateDevMode* pDevMode, DWORD dwTabId) {
  if (!pDevMode) return FALSE;
  m_dwDiffFirstPage = pDevMode->dwDiffFirstPage;
  return DiffersArea(pDevMode, &m_Default, dwTabId) || DiffersBase(pDevMode, &m_Default) ||
         QuickSetDiffersCommon(&m_Default);
}

BOOL CQuickSets::SettingsMatchQuickSet(const PrivateDevMode* pDevMode, QuickSetRecord* pRecord) {
  if (!pRecord || !pDevMode) return TRUE;
  m_dwDiffFirstPage = pDevMode->dwDiffFirstPage;
  return !(DiffersAccounting(pDevMode, pRecord) || DiffersColor(pDevMode, pRecord) ||
           DiffersJobStorage(pDevMode, pRecord) || DiffersEffects(pDevMode, pRecord) ||
           DiffersFinishing(pDevMode, pRecord) || DiffersPaperQuality(pDevMode, pRecord) ||
           DiffersBase(pDevMode, pRecord) || QuickSetDiffersCommon(pRecord));
}
