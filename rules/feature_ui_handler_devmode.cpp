// The handler and the private device mode: seeding the stored block's enumerations, the
// selection snapshot and the commit of the working copy.
#include <cstring>

#include "core/resource_strings.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"

namespace {

// dwModel: position of the model code of KVPrinterCode.
const LPCWSTR kModelCodes[] = {u"MODEL_NOT_NEEDED", u"MODEL_KV2100", u"MODEL_KV3100", u"MODEL_KV4200",
                               u"MODEL_KV5300", u"MODEL_KVPLOTLINE500", u"MODEL_KVPLOTLINE800"};
// The position in each of these tables is the number stored in the device mode, so entries must
// keep their order: COLOR_MODE is stored as 2. Position 0 equals the not-yet-seeded state that
// InitDevmodeEnums tests for.
const LPCWSTR kColorModes[] = {u"INVALID_COLOR_MODE", u"MONOCHROME_MODE", u"COLOR_MODE"};
const LPCWSTR kPdlTypes[] = {u"INVALID_PDL", u"PDL_PCL5", u"PDL_PCL6", u"PDL_PS", u"PDL_PCL3", u"PDL_KVGL2"};
const LPCWSTR kMaxResolutions[] = {u"PDM_INVALID_RESOLUTION", u"PDM_150DPI", u"PDM_300DPI", u"PDM_600DPI",
                                   u"PDM_1200DPI"};

// Takes the array by reference, so the length follows the table and a plain pointer does not
// compile.
template <size_t N>
constexpr DWORD Count(const LPCWSTR (&)[N]) {
  return static_cast<DWORD>(N);
}

// Stands in when the string resource cannot be loaded.
constexpr WCHAR kNoneText[] = u" [none]";

// Features of the selection snapshot, with the PostScript core driver's keyword where it
// names the feature differently.
struct SnapshotFeature {
  // A pointer to member lets one loop fill a different field of m_Snapshot for each row.
  LONG CFeatureUIHandler::FeatureSnapshot::*field;
  const WCHAR* keyword;
  const WCHAR* postScript;
};
using S = CFeatureUIHandler::FeatureSnapshot;
// A null third column means that the same keyword is used under PostScript too.
const SnapshotFeature kSnapshotFeatures[] = {
    {&S::printQualityGroup, u"PrintQualityGroup", nullptr},
    {&S::printFinish, u"PrintFinish", nullptr},
    {&S::economode, u"Economode", u"JCLEconomode"},
    {&S::outputBin, u"OutputBin", nullptr},
    {&S::stapling, u"Stapling", u"StapleLocation"},
    {&S::saveRollPaper, u"KVSaveRollPaper", nullptr},
    {&S::disableAutoCutter, u"KVDisableAutoCutter", nullptr},
    {&S::autorotate, u"KVAutorotate", nullptr},
    {&S::punching, u"Punching", nullptr},
    {&S::folding, u"Folding", nullptr},
    {&S::imageShift, u"KVImageShift", nullptr},
    {&S::redEyeReduction, u"KVRedEyeReduction", nullptr},
    {&S::sharpSense, u"KVSharpSense", nullptr},
    {&S::inputColorSpace, u"KVInputColorSpace", nullptr},
    {&S::sharpness, u"KVSharpness", nullptr},
    {&S::smoothing, u"KVSmoothing", nullptr},
    {&S::contrast, u"KVContrast", nullptr},
    {&S::digitalFlash, u"KVDigitalFlash", nullptr},
    {&S::emulateTonerlineMargins, u"KVEmulateTonerlineMargins", nullptr},
    {&S::symmetricMargins, u"KVSymmetricMargins", nullptr},
    {&S::autoDuplexScaling, u"KVAutoDuplexScaling", nullptr},
    {&S::cmykInks, u"CMYKInks", nullptr},
    {&S::printInGrayScale, u"KVPrintInGrayScale", u"JCLKVPrintInGrayScale"},
    {&S::rgbColor, u"RGBColor", nullptr},
    {&S::accountingTabDisplay, u"KVAccountingTabDisplay", nullptr},
    {&S::marginType, u"KVMarginType", nullptr},
    {&S::minimizeMargins, u"KVMinimizeMargins", nullptr},
    {&S::printPreview, u"KVPrintPreview", nullptr},
    {&S::centerOnPage, u"KVCenterOnPage", nullptr},
    {&S::mirrorPrint, u"KVMirrorPrint", nullptr},
    {&S::intent, u"KVIntent", nullptr},
    {&S::installedPrintCartridges, u"KVInstalledPrintCartridges", nullptr},
    {&S::cmyk, u"KVCMYK", nullptr},
    {&S::rgb, u"KVRGB", nullptr},
};

// The snapshot fields that follow the slider state in the record.
struct SnapshotValue {
  // These fields belong to the handler itself and not to FeatureSnapshot; the member pointer has
  // another type, hence the separate table and loop.
  LONG CFeatureUIHandler::*field;
  const WCHAR* keyword;
  const WCHAR* postScript;
};
using H = CFeatureUIHandler;
const SnapshotValue kSnapshotValues[] = {
    {&H::m_lMaximumDetail, u"KVMaximumDetail", nullptr},
    {&H::m_lOptimizeFor, u"KVOptimizeFor", nullptr},
    {&H::m_lDryTime, u"KVDryTime", u"JCLKVDryTime"},
    {&H::m_lInkVolume, u"KVInkVolume", u"JCLKVInkVolume"},
    {&H::m_lEmulatedPrinters, u"KVEmulatedPrinters", nullptr},
    {&H::m_lOverSpray, u"KVOverSpray", nullptr},
    {&H::m_lFaceControl, u"FaceControl", nullptr},
    {&H::m_lBorderlessPhoto, u"KVBorderLessPhoto", nullptr},
    {&H::m_lBorderlessAutoFit, u"KVBorderLessAutoFit", nullptr},
    {&H::m_lQuietPrinting, u"KVQuietPrinting", nullptr},
    {&H::m_lPosterPrinting, u"KVPosterPrinting", nullptr},
    {&H::m_lPosterOption, u"KVPosterPrintingOption", nullptr},
    {&H::m_lUseAutoDuplexUnit, u"KVUseAutoDuplexUnit", nullptr},
};

}  // namespace

// Looks up the driver's current setting for the feature and compares it with regard to case. On
// FALSE *pdwIndex is left untouched, so callers may use it only after TRUE.
BOOL CFeatureUIHandler::FindOptionInTable(LPCWSTR pszFeature, const LPCWSTR* ppszTable, DWORD cTable,
                                          LPDWORD pdwIndex) {
  if (!m_pOemCUIPParam || !ppszTable || !pdwIndex) return FALSE;
  LPWSTR pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, pszFeature, &pszSetting) != kOptOk) return FALSE;
  BOOL found = FALSE;
  for (DWORD i = 0; i < cTable; ++i) {
    if (ppszTable[i] && kv_wcscmp(pszSetting, ppszTable[i]) == 0) {
      *pdwIndex = i;
      found = TRUE;
      break;
    }
  }
  LocalFree(pszSetting);
  return found;
}

// The enumerations are seeded only while they hold their unset value, so a block that was already
// filled keeps its numbers. The job storage and output bin fields are worked out again on each
// call.
BOOL CFeatureUIHandler::InitDevmodeEnums() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return FALSE;
  DWORD index = 0;
  if (pStored->dwModel == 0 && FindOptionInTable(u"KVPrinterCode", kModelCodes, Count(kModelCodes), &index))
    pStored->dwModel = index;
  if (pStored->dwColorMode == 0 && FindOptionInTable(u"KVColorMode", kColorModes, Count(kColorModes), &index))
    pStored->dwColorMode = index;
  // An unset PDL also serves as the sign of a new block. If the lookup fails, dwPdlType stays 0
  // and the watermark defaults wait for a later call.
  if (pStored->dwPdlType == 0 && FindOptionInTable(u"KVPDLType", kPdlTypes, Count(kPdlTypes), &index)) {
    pStored->dwPdlType = index;
    // A block seen for the first time gets the interface's watermark font and no watermark.
    m_Utility.GetUIFontName(pStored->szWatermarkFont);
    WCHAR none[kResStringChars] = {};
    if (LoadResString(&m_Utility, IDS_NONE_MARK, none) == 0) kv_wcscpy(none, kNoneText);
    // At most 255 characters are copied and the last place is set by hand, so a text that fills
    // the field still ends in a zero.
    kv_wcsncpy(pStored->szWatermarkName, none, 255);
    pStored->szWatermarkName[255] = 0;
    kv_wcsncpy(pStored->szWatermarkText, none, 255);
    pStored->szWatermarkText[255] = 0;
  }
  // Taken after the seeding above, so that a new block does not leave 0 here. The snapshot, the
  // commit and the duplex rules choose their PostScript or PCL 3 branches by this copy.
  m_dwPdl = pStored->dwPdlType;

  LPWSTR pszSetting = nullptr;
  // Only the presence of the setting matters; its text is freed unread.
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"JobRetention", &pszSetting) == kOptOk) {
    LocalFree(pszSetting);
    pStored->dwJobStorageAvailable = 1;
    // When the constraints cannot be read, a retention mode or PIN demand kept from earlier is
    // dropped.
    if (!ReadJobRetentionConstraints()) {
      pStored->dwRetentionMode = 0;
      pStored->dwRequirePin = 0;
    }
    // The old pointer was freed above and must not linger if the next query fails.
    pszSetting = nullptr;
    if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"KVDuplicateJobNameOverride", &pszSetting) == kOptOk) {
      pStored->dwDuplicateJobNameOverride = 1;
      pStored->dwDuplicateJobNameSwfw = kv_wcsicmp(pszSetting, u"SWFW") == 0 ? 1 : 0;
      LocalFree(pszSetting);
    } else {
      pStored->dwDuplicateJobNameOverride = 0;
      pStored->dwDuplicateJobNameSwfw = 0;
    }
    CheckJobRetentionAvailable();
  } else {
    pStored->dwJobStorageAvailable = 0;
  }

  POPTITEM pItem = nullptr;
  pStored->dwHasOutputBin = m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"OutputBin", &pItem) == kOptOk ? 1 : 0;

  if (pStored->dwMaxResolutionCode == 0 &&
      FindOptionInTable(u"KVMaxResolution", kMaxResolutions, Count(kMaxResolutions), &index))
    pStored->dwMaxResolutionCode = index;

  // Unset is -1 here because 0 is a valid selection, the item's first option.
  if (pStored->iPrintQualityGroup == -1 &&
      m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"PrintQualityGroup", &pItem) == kOptOk)
    pStored->iPrintQualityGroup = pItem->Sel;
  return TRUE;
}

// Copies the core driver's current selections into the handler. A feature whose item is not found
// keeps its previous value. m_dwPdl has to be set beforehand, since it decides the keywords.
void CFeatureUIHandler::SnapshotFeatureSelections() {
  if (!m_pOemCUIPParam) return;
  const bool postScript = m_dwPdl == kPdlPostScript;
  POPTITEM pItem = nullptr;
  for (const SnapshotFeature& f : kSnapshotFeatures) {
    // The PostScript keyword replaces the general one and is no second try: under PostScript
    // Economode is looked up as JCLEconomode alone.
    LPCWSTR keyword = postScript && f.postScript ? f.postScript : f.keyword;
    if (m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, keyword, &pItem) == kOptOk) m_Snapshot.*f.field = pItem->Sel;
  }
  for (const SnapshotValue& f : kSnapshotValues) {
    LPCWSTR keyword = postScript && f.postScript ? f.postScript : f.keyword;
    if (m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, keyword, &pItem) == kOptOk) this->*f.field = pItem->Sel;
  }
  if (m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_FORMNAME, 0, &pItem) == kOptOk) m_lFormSelection = pItem->Sel;

  // The two lists are matched by position, and the walk ends with the shorter one.
  ColorAdjustValue* pValue = m_pHueWiseValues;
  for (ColorAdjustItem* p = m_pHueWiseHead; p && pValue; p = p->pNext, pValue = pValue->pNext)
    pValue->lValue = p->lValue;

  CommitWorkingDevmode();
}

// Carries the listed fields from the working copy to the stored block; other stored fields stay as
// they are. The form is validated first because that may replace dwTargetPaperSize, which is
// copied below.
void CFeatureUIHandler::CommitWorkingDevmode() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored || !m_pWorking) return;
  ValidateFormSelection();
  PrivateDevMode* w = m_pWorking;
  if (m_dwPdl == kPdlPostScript) pStored->dwPsOption40 = w->dwPsOption40;
  pStored->wOrientation = w->wOrientation;
  pStored->wDuplex = w->wDuplex;
  pStored->dwPageOrder = w->dwPageOrder;
  pStored->dwBooklet = w->dwBooklet;
  pStored->dwPagesPerSheetCode = w->dwPagesPerSheetCode;
  pStored->dwManualDuplex = w->dwManualDuplex;
  pStored->dwTargetPaperSize = w->dwTargetPaperSize;
  pStored->dwFitToOtherSize = w->dwFitToOtherSize;
  pStored->dwScalePage = w->dwScalePage;
  // Forced in the working copy first, so that the copy to the stored block below carries the same
  // value.
  if (m_dwColourDisabled) w->dwPrintInGray = 1;
  w->wCollate = ApplyCollateSupport(w->wCollate);
  pStored->dwPrintInGray = w->dwPrintInGray;
  pStored->wPaperSize = w->wPaperSize;
  pStored->wPaperLength = w->wPaperLength;
  pStored->wPaperWidth = w->wPaperWidth;
}

// Follows the target paper from its id to its position, from there to its name and on to the form
// option of that name. If that option carries the conflict icon, the target falls back to the
// public device mode's paper.
void CFeatureUIHandler::ValidateFormSelection() {
  if (!m_pOemCUIPParam || !m_pWorking) return;
  DWORD cPapers = 0, cNames = 0;
  LPWORD pPapers = nullptr;
  LPWSTR pNames = nullptr;
  LPCWSTR device = m_pOemCUIPParam->pPrinterName;
  const DEVMODEW* pPublic = m_pOemCUIPParam->pPublicDM;
  if (m_Utility.GetDevCapsPapers(device, u"LPT1:", pPublic, &cPapers, &pPapers) &&
      m_Utility.GetDevCapsPaperNames(device, u"LPT1:", pPublic, &cNames, &pNames)) {
    // cPapers stands for not found; with as many names as papers, the test against cNames then
    // rejects it.
    DWORD position = cPapers;
    for (DWORD i = 0; i < cPapers; ++i) {
      if (pPapers[i] == m_pWorking->dwTargetPaperSize) {
        position = i;
        break;
      }
    }
    POPTITEM pForm = nullptr;
    if (position < cNames && m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_FORMNAME, 0, &pForm) == kOptOk &&
        pForm->pOptType) {
      WCHAR name[kCchPaperName] = {};
      // Names lie in slots of fixed width, so position 2 starts at 2 * kCchPaperName. A name that
      // fills its slot has no terminator; the last character of the zeroed buffer is left out of
      // the copy to supply one.
      std::memcpy(name, pNames + static_cast<size_t>(position) * kCchPaperName, sizeof(name) - sizeof(WCHAR));
      for (WORD o = 0; o < pForm->pOptType->Count; ++o) {
        const OPTPARAM& option = pForm->pOptType->pOptParam[o];
        // Values below 0x10000 are resource ids rather than pointers and must not be read as text.
        if (reinterpret_cast<ULONG_PTR>(option.pData) < 0x10000 || kv_wcscmp(option.pData, name) != 0) continue;
        if ((option.Flags & OPTPF_OVERLAY_WARNING_ICON) && pPublic) {
          // dmPaperSize is signed. The cast keeps an id such as 0x8001 from being widened to
          // 0xFFFF8001, which would match no entry of the paper list.
          m_pWorking->dwTargetPaperSize = static_cast<WORD>(pPublic->dmPaperSize);
          m_pWorking->dwDuplexConstrainedByPaper = 0;
        }
        // The first option with the name decides, marked or not.
        break;
      }
    }
  }
  // Reached on every path, also when a query failed; LocalFree accepts null.
  LocalFree(pPapers);
  LocalFree(pNames);
}
