// The quick-set list of a sheet: loaded at every opening, rebuilt from the model's
// predefined sets when the stored pool is first set up, the test that hides a set the
// printer cannot print, and the default record the tabs compare against.
#include <cstring>

#include "core/printer_access.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "core/system_version.h"
#include "presets/preset_storage.h"
#include "presets/quick_sets.h"
#include "presets/record_list.h"
#include "platform/heap.h"
#include "platform/msxml.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/xml_rule_engine.h"

namespace {

constexpr DWORD kCchItemText = 256;
constexpr WCHAR kKcmOptItemsKey[] = u"KCMDriverData\\Printing\\OptItems";
constexpr WCHAR kKcmDevModeItemsKey[] = u"KCMDriverData\\Printing\\DevModeItems";
// KCMStatus of an administrator configuration whose values the default set takes.
constexpr DWORD kKcmStatusApplied = 3;

bool Is(LPCWSTR a, LPCWSTR b) { return a && b && kv_wcsicmp(a, b) == 0; }

// The value of the administrator's item lists named like the feature (ignoring case).
bool ReadKcmItemLists(HANDLE hPrinter, LPCWSTR pszFeature, LPWSTR pszValue /*[256]*/) {
  for (LPCWSTR key : {kKcmOptItemsKey, kKcmDevModeItemsKey}) {
    DWORD count = 0;
    LPPRINTER_ENUM_VALUESW values = EnumPrinterKeyValues(hPrinter, key, &count);
    bool found = false;
    for (DWORD i = 0; i < count && !found; ++i) {
      if (!Is(values[i].pValueName, pszFeature)) continue;
      found = true;
      const auto* text = reinterpret_cast<LPCWSTR>(values[i].pData);
      StringCchCopyNW(pszValue, kCchItemText, text, values[i].cbData / sizeof(WCHAR));
    }
    LocalFree(values);
    if (found) return true;
  }
  return false;
}

// "Feature.Option": the text before the first '.', and after it up to the next '.'.
void SplitSetting(LPCWSTR pszSetting, LPWSTR pszFeature, LPWSTR pszOption) {
  pszFeature[0] = pszOption[0] = 0;
  if (!pszSetting) return;
  LPCWSTR dot = kv_wcschr(pszSetting, u'.');
  const size_t cchFeature = dot ? static_cast<size_t>(dot - pszSetting) : kv_wcslen(pszSetting);
  StringCchCopyNW(pszFeature, kCchItemText, pszSetting, cchFeature);
  if (!dot) return;
  LPCWSTR end = kv_wcschr(dot + 1, u'.');
  StringCchCopyNW(pszOption, kCchItemText, dot + 1, end ? static_cast<size_t>(end - dot - 1) : kv_wcslen(dot + 1));
}

}  // namespace

BOOL CQuickSets::AddCurrentSettingsPairs(QuickSetRecord* pRecord) {
  DWORD pairs = 0;
  BOOL ok = TRUE;
  for (int part = 0; part < 2; ++part) {
    LPWSTR* names = nullptr;
    LPWSTR* values = nullptr;
    DWORD count = 0;
    const DWORD rc = part == 0 ? m_Utility.GetAllDriverSettings(m_pOemCUIPParam, &names, &values, &count)
                               : m_Utility.GetPublicFeatureSettings(m_pOemCUIPParam, &names, &values, &count);
    if (rc != kOptOk) continue;
    for (DWORD i = 0; i < count && ok; ++i) {
      ok = AddQuickSetPair(&pRecord->pPairs, names[i], values[i]);
      if (ok) ++pairs;
    }
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(values), count);
  }
  pRecord->head.dwPairCount = pairs;
  return ok;
}

void CQuickSets::FinishPredefinedRecord(QuickSetRecord* pRecord) {
  pRecord->head.dwKind = kQuickSetKind;
  pRecord->head.dwNameLength = kQuickSetNameField;
  pRecord->head.dwSettingsSize = kQuickSetSettingsSize;
  for (DWORD& tile : pRecord->head.settings.adwPosterTiles) tile = 1;
}

void CQuickSets::InitQuickSets(CXmlRuleEngine* pEngine, PrivateDevMode* pDocumentDevMode) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  if (!param || !param->pOEMDM) return;
  auto* stored = static_cast<PrivateDevMode*>(param->pOEMDM);

  if (m_bOpenedPrinter && m_hWritablePrinter) ClosePrinter(m_hWritablePrinter);
  m_hWritablePrinter = nullptr;
  m_bOpenedPrinter = 0;
  m_bRestricted = GetWritablePrinterHandle(param->hPrinter, param->pPrinterName, param->pPublicDM,
                                           &m_hWritablePrinter, &m_bOpenedPrinter) != 0;
  LoadQuickSetTexts();

  // The stored pool is rebuilt once: per printer, and for a restricted user per user.
  if (IsWindowsVistaOrLater()) {
    if (!GetPresetRegUpdated()) {
      if (!m_bRestricted) {
        SetPresetRegUpdated();
        RewriteStoredQuickSets(pEngine);
      } else if (!GetUserPresetRegUpdated()) {
        SetUserPresetRegUpdated();
        RewriteStoredQuickSets(pEngine);
      }
    }
  } else {
    DWORD installation = 0;
    if (ReadPrinterDataDword(param->hPrinter, u"InstallationComplete", &installation) && installation == 1)
      RewriteStoredQuickSets(pEngine);
  }

  FreeQuickSetRecords();
  LoadStoredQuickSets();
  m_pDefaultSet = FindQuickSetByName(m_szDefaultName);
  m_dwSetCount = 0;
  for (QuickSetRecord* r = m_pHead; r; r = r->pNext) {
    ++m_dwSetCount;
    if (!IsReservedQuickSetName(r->head.szName)) HideUnusableQuickSet(r);
  }
  ReadQuickSetMaxIndex();

  if (!stored->szQuickSetName[0]) StringCchCopyW(stored->szQuickSetName, kQuickSetNameField, m_szDefaultName);
  StringCchCopyNW(m_szCurrentName, kQuickSetNameField, stored->szQuickSetName, kQuickSetNameChars);
  if (IsReservedQuickSetName(m_szCurrentName)) {
    StringCchCopyW(m_szCurrentName, kQuickSetNameField, m_szDefaultName);
    StringCchCopyW(stored->szQuickSetName, kQuickSetNameField, m_szDefaultName);
  }

  QuickSetRecord* current = FindQuickSetByName(m_szCurrentName);
  if (!current || (current->dwFlags & kQuickSetHidden) ||
      (pDocumentDevMode && pDocumentDevMode->dwJobStorageAvailable != 0 && DiffersJobStorage(pDocumentDevMode, current)))
    StringCchCopyW(m_szCurrentName, kQuickSetNameField, m_szPrompt);
  m_bSetApplied = kv_wcscmp(m_szCurrentName, m_szPrompt) != 0;

  if (stored->dwShortcutsOffered != 0) {
    if (stored->szShortcutName[0] && pDocumentDevMode)
      CaptureDefaultQuickSet(pDocumentDevMode);
    else
      BuildDefaultQuickSet();
  }
}

DWORD CQuickSets::RewriteStoredQuickSets(CXmlRuleEngine* pEngine) {
  m_Utility.Seams().ReadInstalledCartridges(this);
  m_dwSetCount = LoadPredefinedQuickSets(pEngine);

  // The sets are written before the old values go, so that a rebuild cut short never
  // leaves the printer without its sets. New indexes come from the counter, so the two
  // never share a name.
  WCHAR written[kMaxQuickSets][32] = {};
  DWORD cWritten = 0;
  for (QuickSetRecord* r = m_pHead; r; r = r->pNext) {
    WriteQuickSetValue(r, FALSE);
    if (cWritten < kMaxQuickSets) FormatPoolValueName(kPresetPoolPrefix, r->dwIndex, written[cWritten++], 32);
    ++NextIndex();
  }
  DWORD count = 0;
  LPPRINTER_ENUM_VALUESW values =
      m_hWritablePrinter ? EnumPrinterKeyValues(m_hWritablePrinter, kPresetPoolKey, &count) : nullptr;
  for (DWORD i = 0; i < count; ++i) {
    // A restricted user's sets went to its own key: every printer value is an old one.
    bool keep = false;
    for (DWORD w = 0; w < cWritten && !keep && !m_bRestricted; ++w)
      keep = kv_wcscmp(written[w], values[i].pValueName) == 0;
    if (!keep) DeletePrinterDataExW(m_hWritablePrinter, kPresetPoolKey, values[i].pValueName);
  }
  LocalFree(values);
  WriteQuickSetMaxIndex();
  WritePredefinedQuickSetCount();
  FreeQuickSetRecords();
  return m_dwSetCount;
}

DWORD CQuickSets::LoadPredefinedQuickSets(CXmlRuleEngine* pEngine) {
  if (!pEngine || !m_pOemCUIPParam || !m_pOemCUIPParam->pOEMDM) return 0;
  auto* stored = static_cast<PrivateDevMode*>(m_pOemCUIPParam->pOEMDM);
  FreeQuickSetRecords();
  DWORD count = 0;
  LONG nodes = 0;
  if (pEngine->m_bLoaded && pEngine->m_pPresets) pEngine->m_pPresets->get_length(&nodes);

  if (pEngine->m_bLoaded && nodes <= 0) {
    // A model without predefined sets has the default set alone, made of what is set now.
    if (QuickSetRecord* r = AppendQuickSetRecord()) {
      StringCchCopyW(r->head.szName, kQuickSetNameField, m_szDefaultName);
      r->dwFlags = kQuickSetPredefined;
      PrivateDevMode copy = *stored;
      CaptureQuickSetSettings(&copy, &r->head.settings, kCaptureIntoSet);
      AddCurrentSettingsPairs(r);
      FinishPredefinedRecord(r);
      m_pDefaultSet = r;
      count = 1;
    }
  }
  for (LONG i = 0; pEngine->m_bLoaded && i < nodes; ++i) {
    IXMLDOMNode* node = nullptr;
    if (pEngine->m_pPresets->get_item(i, &node) != S_OK || !node) continue;
    WCHAR name[kPresetNameChars] = {};
    LPWSTR* settings = nullptr;
    DWORD cSettings = 0;
    pEngine->ReadPresetNode(node, name, &settings, &cSettings);
    node->Release();
    QuickSetRecord* r = AppendQuickSetRecord();
    if (!r) {
      m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(settings), cSettings);
      break;
    }
    StringCchCopyNW(r->head.szName, kQuickSetNameField, name, kQuickSetNameChars);
    r->dwFlags = kQuickSetPredefined;
    BuildPresetQuickSet(r, settings, cSettings);
    m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(settings), cSettings);
    FinishPredefinedRecord(r);
    if (!m_pDefaultSet && IsDefaultName(r->head.szName)) m_pDefaultSet = r;
    ++count;
  }
  TakeStoredSetsOver(&count);
  return count;
}

void CQuickSets::TakeStoredSetsOver(DWORD* pdwCount) {
  DWORD cValues = 0;
  LPPRINTER_ENUM_VALUESW values =
      EnumPrinterKeyValues(m_pOemCUIPParam ? m_pOemCUIPParam->hPrinter : nullptr, kPresetPoolKey, &cValues);
  // A pool of an older kind is not taken over.
  if (cValues == 0 || values[0].cbData < 8 ||
      (values[0].pData[4] | (values[0].pData[5] << 8) | (values[0].pData[6] << 16) |
       (static_cast<DWORD>(values[0].pData[7]) << 24)) < kQuickSetKind) {
    LocalFree(values);
    return;
  }
  QuickSetRecord* head = nullptr;
  QuickSetRecord* tail = nullptr;
  for (DWORD i = 0; i < cValues && i < kMaxQuickSets; ++i) {
    QuickSetRecord* r = AppendLinkedRecord(&head, &tail);
    if (!r) break;
    r->dwIndex = ParseQuickSetIndex(values[i].pValueName);
    if (!ParseQuickSetBlob(values[i].pData, values[i].cbData, r)) {
      UnlinkLinkedRecord(&head, &tail, r);
      FreeQuickSetPairs(&r->pPairs);
      LocalFree(r);
      continue;
    }
    r->dwFlags = IsDefaultName(r->head.szName) || m_bRestricted ? kQuickSetPredefined : kQuickSetStoredUser;
  }
  LocalFree(values);
  for (QuickSetRecord* t = head; t && *pdwCount < kMaxQuickSets; t = t->pNext) {
    if (FindQuickSetByName(t->head.szName)) continue;
    QuickSetRecord* r = AppendQuickSetRecord();
    if (!r) break;
    r->head = t->head;
    r->dwFlags = t->dwFlags;
    for (QuickSetPair* p = t->pPairs; p; p = p->pNext) AddQuickSetPair(&r->pPairs, p->pszFeature, p->pszOption);
    r->dwIndex = *pdwCount;
    r->head.dwNameLength = kQuickSetNameField;
    r->head.dwSettingsSize = kQuickSetSettingsSize;
    ++*pdwCount;
  }
  while (QuickSetRecord* t = head) {
    head = t->pNext;
    FreeQuickSetPairs(&t->pPairs);
    LocalFree(t);
  }
}

void CQuickSets::BuildPresetQuickSet(QuickSetRecord* pRecord, LPWSTR* ppszSettings, DWORD cSettings) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  const HANDLE printer = param->hPrinter;
  PrivateDevMode copy = *static_cast<PrivateDevMode*>(param->pOEMDM);
  WCHAR adminValue[kCchItemText];
  if (!ReadKcmItemLists(printer, u"TargetSizeChoice", adminValue) && param->pPublicDM)
    copy.dwTargetPaperSize = static_cast<DWORD>(param->pPublicDM->dmPaperSize);
  CaptureQuickSetSettings(&copy, &pRecord->head.settings, kCaptureIntoSet);
  AddCurrentSettingsPairs(pRecord);
  DWORD status = 1;
  if (!ReadPrinterDataDword(printer, u"KCMStatus", &status)) status = 1;

  const bool isDefault = IsDefaultName(pRecord->head.szName);
  const SheetSeams& seams = m_Utility.Seams();
  bool duplex = false;
  for (DWORD i = 0; i < cSettings; ++i) {
    WCHAR feature[kCchItemText], option[kCchItemText];
    SplitSetting(ppszSettings ? ppszSettings[i] : nullptr, feature, option);
    if (!feature[0]) continue;
    if (Is(feature, u"Duplex") && Is(option, u"TRUE")) duplex = true;
    if (status == kKcmStatusApplied && Is(feature, u"PrintQualityGroup") &&
        ReadKcmItemLists(printer, u"PrintQuality", adminValue))
      continue;
    if (isDefault) {
      if (status == kKcmStatusApplied && ReadKcmItemLists(printer, feature, adminValue)) {
        WCHAR translated[kCchItemText] = {};
        const bool hasTranslation = seams.TranslateConfigOptionName(&m_Utility, feature, adminValue, translated);
        SetQuickSetPairValue(&pRecord->pPairs, feature, hasTranslation ? translated : adminValue);
      }
      continue;
    }
    if (Is(feature, u"Watermarks") || seams.IsDevmodeFeatureKeyword(feature)) {
      seams.SetDevmodeFromOptionName(&m_Utility, &copy, feature, option);
    } else if (Is(feature, u"TargetSizeChoice")) {
      DWORD paper = 0;
      if (seams.FindPaperIdByOptionName(&m_Utility, param, option, &paper)) copy.dwTargetPaperSize = paper;
    } else if (Is(feature, u"PageOrder")) {
      SetQuickSetPairValue(&pRecord->pPairs, feature, Is(option, u"FrontToBack") ? u"0" : u"1");
    } else {
      SetQuickSetPairValue(&pRecord->pPairs, feature, option);
    }
    DWORD id = 0;
    if (Is(feature, u"MediaType") && seams.FindMediaTypeIdByOptionName(&m_Utility, param, option, &id)) {
      copy.dwFirstPageMediaType = copy.dwBackCoverMediaType = copy.dwRestMediaType = id;
      copy.dwDiffFirstPage = copy.dwBackCover = 0;
      std::memset(copy.adwCoverMarks, 0, 3 * sizeof(DWORD));
    } else if (Is(feature, u"InputBin") && seams.FindBinIdByOptionName(&m_Utility, param, option, &id)) {
      copy.dwFirstPageSource = copy.dwBackCoverSource = copy.dwRestSource = id;
      copy.dwDiffFirstPage = copy.dwBackCover = 0;
      std::memset(copy.adwCoverMarks, 0, 3 * sizeof(DWORD));
    } else if (Is(feature, u"FlipPagesUp")) {
      copy.dwFlipPagesUp = Is(option, u"TRUE") ? 1 : 0;
    } else if (Is(feature, u"KVMirrorPrint")) {
      copy.dwMirrorImage = Is(option, u"TRUE") ? 1 : 0;
    }
  }
  if (duplex && !isDefault)
    copy.wDuplex = static_cast<WORD>(m_Utility.GetDuplexMode(copy.dwPagesPerSheetCode, copy.wOrientation,
                                                             copy.dwFlipPagesUp, copy.dwBooklet));
  CaptureQuickSetSettings(&copy, &pRecord->head.settings, kCaptureIntoSet);
}

void CQuickSets::HideUnusableQuickSet(QuickSetRecord* pRecord) {
  if (!pRecord || !m_pOemCUIPParam) return;
  POEMCUIPPARAM param = m_pOemCUIPParam;
  const QuickSetSettings& s = pRecord->head.settings;
  auto hide = [pRecord] { pRecord->dwFlags |= kQuickSetHidden; };

  // A two-sided set on a printer that cannot print on both sides.
  if (!IsDuplexUnitAvailable(FALSE) && !IsManualDuplexAvailable() && s.wDuplex != 1) return hide();

  auto setting = [&](LPCWSTR feature, LPCWSTR a, LPCWSTR b) {
    LPWSTR value = nullptr;
    if (m_Utility.GetDriverSettingW(param, feature, &value) != kOptOk) return false;
    const bool match = Is(value, a) || Is(value, b);
    LocalFree(value);
    return match;
  };
  if (setting(u"PrinterHardDisk", u"NOTINSTALLED", u"FALSE") && (s.dwRetentionMode == 3 || s.dwRetentionMode == 4))
    return hide();
  if (!setting(u"JobRetention", u"INSTALLED", u"TRUE") && s.dwRetentionMode != 0) return hide();

  // The set's paper handling must not be one the printer constrains now.
  WCHAR photoTray[kResStringChars];
  if (!LoadResString(&m_Utility, IDS_PHOTO_TRAY, photoTray)) StringCchCopyW(photoTray, kResStringChars, u"Photo Tray");
  for (LPCWSTR feature : {u"OutputBin", u"Stapling", u"StapleLocation", u"InputBin", u"InputSlot", u"Punching",
                          u"Folding", u"Front_Cover_from_Feeder_InputBin", u"Back_Cover_from_Feeder_InputBin"}) {
    POPTITEM item = nullptr;
    WCHAR option[kQuickSetKeywordChars];
    if (m_Utility.FindDrvOptItemByKeyword(param, feature, &item) != kOptOk || !item->pOptType ||
        !FindQuickSetPair(pRecord->pPairs, feature, option))
      continue;
    const LONG index = m_Utility.FindDrvOptionIndexByName(param, option, feature, item);
    if (index < 0 || index >= item->pOptType->Count) continue;
    const OPTPARAM& choice = item->pOptType->pOptParam[index];
    if (!(choice.Flags & OPTPF_OVERLAY_WARNING_ICON)) continue;
    if (Is(feature, u"InputBin") && !IS_INTRESOURCE(choice.pData) && kv_wcscmp(choice.pData, photoTray) == 0) continue;
    return hide();
  }

  // What the administrator locked must stay as the default set has it.
  QuickSetRecord* reference = nullptr;
  for (QuickSetRecord* r = m_pHead; r && !reference; r = r->pNext)
    if (IsReservedQuickSetName(r->head.szName)) reference = r;
  if (!reference) return;
  const QuickSetSettings& d = reference->head.settings;
  auto locked = [&](LPCWSTR feature) { return IsFeatureLocked(param->hPrinter, feature, nullptr) != FALSE; };
  WCHAR mine[kQuickSetKeywordChars] = {}, theirs[kQuickSetKeywordChars] = {};
  if ((locked(u"InputBin") && s.adwRestSources[2] != d.adwRestSources[2]) ||
      (locked(u"MediaType") && s.adwRestSources[3] != d.adwRestSources[3]) ||
      (locked(u"PrintColorAsGray") && s.dwPrintInGray != d.dwPrintInGray) ||
      (locked(u"Duplex") && ((s.wDuplex == 1) != (d.wDuplex == 1))) ||
      (locked(u"OutputBin") && (FindQuickSetPair(pRecord->pPairs, u"OutputBin", mine),
                                FindQuickSetPair(reference->pPairs, u"OutputBin", theirs), !Is(mine, theirs))))
    hide();
}

void CQuickSets::BuildDefaultQuickSet() {
  FreeQuickSetPairs(&m_Default.pPairs);
  m_Default = {};
  QuickSetRecord* source = FindQuickSetByName(m_szDefaultName);
  if (!source) return;
  m_Default.dwFlags = source->dwFlags;
  m_Default.dwIndex = source->dwIndex;
  m_Default.head = source->head;
  for (QuickSetPair* p = source->pPairs; p; p = p->pNext) AddQuickSetPair(&m_Default.pPairs, p->pszFeature, p->pszOption);
}

void CQuickSets::CaptureDefaultQuickSet(PrivateDevMode* pDevMode) {
  FreeQuickSetPairs(&m_Default.pPairs);
  m_Default = {};
  if (QuickSetRecord* source = FindQuickSetByName(m_szDefaultName)) {
    m_Default.dwFlags = source->dwFlags;
    m_Default.dwIndex = source->dwIndex;
    m_Default.head = source->head;
  }
  CaptureQuickSetSettings(pDevMode, &m_Default.head.settings, kCaptureIntoSet);
  AddCurrentSettingsPairs(&m_Default);
}
