// The plug-in's quick-set object: the list of quick sets that every tab with a quick-set
// group offers, their storage per printer (printer data) or per restricted user (the
// user's registry key), the predefined sets of the model, the default record the tabs
// compare against, the Save and Delete buttons with their prompts, and the group's
// handlers that the tabs call at creation, activation, change and apply.
//
// It begins with a complete feature-UI handler, whose option tree and resource module
// the option-tree set-up gives it, so every handler operation can be called on it.
#pragma once
#include "presets/quick_set_record.h"
#include "rules/feature_ui_handler.h"

class CXmlRuleEngine;
class CWatermarkPool;
class COemUIPlugin;

// Keys and values of the stored pool.
inline constexpr WCHAR kPresetPoolKey[] = u"KVPresetRoot\\PresetPoolData";
inline constexpr WCHAR kPresetPoolPrefix[] = u"PresetPool:";
inline constexpr WCHAR kPresetMaxIndexValue[] = u"PresetPoolMaxIndexCount";
inline constexpr WCHAR kPresetRegUpdatedValue[] = u"PresetRegUpdated";
inline constexpr WCHAR kPredefinedCountValue[] = u"PredefinedQuicksetCount";

// Tab ids of the compares.
inline constexpr DWORD kQuickSetTabColor = 1;
inline constexpr DWORD kQuickSetTabJobStorage = 2;
inline constexpr DWORD kQuickSetTabFinishing = 5;
inline constexpr DWORD kQuickSetTabEffects = 6;
inline constexpr DWORD kQuickSetTabPaperQuality = 7;
inline constexpr DWORD kQuickSetTabAccounting = 11;

// Directions of CaptureQuickSetSettings.
inline constexpr DWORD kCaptureIntoSet = 0;
inline constexpr DWORD kApplyFromSet = 1;

class CQuickSets : public CFeatureUIHandler {
 public:
  CQuickSets();
  ~CQuickSets();  // FreeQuickSets: the records, the default pairs, the printer handle it opened

  // ---- Records and pairs ---------------------------------------------------------------
  QuickSetRecord* AppendQuickSetRecord();
  void RemoveQuickSetRecord(QuickSetRecord* pRecord);
  void FreeQuickSetRecords();
  // Exact, case-sensitive comparison of the names.
  QuickSetRecord* FindQuickSetByName(LPCWSTR pszName) const;
  static BOOL AddQuickSetPair(QuickSetPair** ppList, LPCWSTR pszFeature, LPCWSTR pszOption);
  static void FreeQuickSetPairs(QuickSetPair** ppList);
  // Two arrays of cCount copies (FreePointerArray) and the sum of 2 (L + 1) over them.
  BOOL SplitQuickSetPairs(const QuickSetPair* pList, LPWSTR** pppFeatures, LPWSTR** pppOptions, DWORD cCount,
                          LPDWORD pcbTotal);
  // The first pair of the feature, ignoring case; its option (at most 255 characters)
  // into pszValue (256 characters) when one is given.
  static QuickSetPair* FindQuickSetPair(QuickSetPair* pList, LPCWSTR pszFeature, LPWSTR pszValue);
  static void SetQuickSetPairValue(QuickSetPair** ppList, LPCWSTR pszFeature, LPCWSTR pszValue);

  // ---- Stored form ------------------------------------------------------------------------
  // A new local-heap buffer with the stored value; the record's size field is updated.
  BOOL BuildQuickSetBlob(QuickSetRecord* pRecord, LPBYTE* ppBlob);
  // The value into the record (its pairs appended); FALSE when it is refused.
  BOOL ParseQuickSetBlob(const BYTE* pBlob, DWORD cbBlob, QuickSetRecord* pRecord);
  static DWORD ParseQuickSetIndex(LPCWSTR pszValueName);
  void WriteQuickSetValue(QuickSetRecord* pRecord, BOOL bReplace);
  void DeleteQuickSetValue(QuickSetRecord* pRecord);
  void WriteQuickSetMaxIndex();
  void ReadQuickSetMaxIndex();
  void LoadStoredQuickSets();
  // Between a private device mode and a settings block: kCaptureIntoSet or kApplyFromSet.
  void CaptureQuickSetSettings(PrivateDevMode* pDevMode, QuickSetSettings* pSettings, DWORD dwDirection);

  BOOL GetPresetRegUpdated();
  void SetPresetRegUpdated();
  BOOL GetUserPresetRegUpdated();
  void SetUserPresetRegUpdated();
  void WritePredefinedQuickSetCount();
  DWORD ReadPredefinedQuickSetCount();

  // ---- The list, the predefined sets and the buttons ---------------------------------------
  // Loads the fixed texts: the default-set name, the prompt and the caption.
  void LoadQuickSetTexts();
  void InitQuickSets(CXmlRuleEngine* pEngine, PrivateDevMode* pDocumentDevMode);
  DWORD RewriteStoredQuickSets(CXmlRuleEngine* pEngine);
  DWORD LoadPredefinedQuickSets(CXmlRuleEngine* pEngine);
  void BuildDefaultQuickSet();
  void CaptureDefaultQuickSet(PrivateDevMode* pDevMode);
  void SaveQuickSet(HWND hDlg, HWND hCombo, HWND hSave, HWND hDelete, PrivateDevMode* pWorking, BOOL bRightToLeft);
  void DeleteQuickSet(HWND hDlg, HWND hCombo, HWND hSave, HWND hDelete);
  static INT_PTR CALLBACK PresetNameDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
  void InitPresetNameDialog(HWND hDlg);
  BOOL IsReservedQuickSetName(LPCWSTR pszName);
  BOOL IsQuickSetPromptText(LPCWSTR pszName);
  // The usability test: only ever adds the hidden flag.
  void HideUnusableQuickSet(QuickSetRecord* pRecord);

  // ---- The quick-set group of the tabs ---------------------------------------------------------
  void InitQuickSetControls(HWND hDlg, HWND* phGroup, HWND* phCombo, HWND* phSave, HWND* phDelete);
  void FillQuickSetCombo(HWND hCombo, HWND hSave, HWND hDelete);
  void EnableQuickSetButtons(HWND hSave, HWND hDelete);
  void ApplyQuickSet(HWND hDlg, HWND hCombo, HWND hSave, HWND hDelete, COemUIPlugin* pPlugin);
  void RevalidateQuickSet(PrivateDevMode* pWorking, HWND hCombo, HWND hSave, HWND hDelete, DWORD dwTabId);
  void OnQuickSetEdit(HWND hCombo, HWND hSave, HWND hDelete);
  void ShowQuickSetPrompt(HWND hCombo, HWND hSave, HWND hDelete);
  void MarkSheetChanged(HWND hDlg);
  void ResetQuickSetIfChanged();
  BOOL QuickSetDiffers(const PrivateDevMode* pDevMode);
  BOOL PageDiffersFromDefaultQuickSet(const PrivateDevMode* pDevMode, DWORD dwTabId);
  BOOL SettingsMatchQuickSet(const PrivateDevMode* pDevMode, QuickSetRecord* pRecord);
  // The common compare of the sheet's features and public settings against the record.
  BOOL QuickSetDiffersCommon(QuickSetRecord* pRecord);
  void SetCurrentQuickSetName(PrivateDevMode* pDevMode);
  void SelectQuickSetWatermark(CWatermarkPool* pPool, PrivateDevMode* pDevMode);

  // ---- Fields ------------------------------------------------------------------------------------
  DWORD m_bSheetChanged = 0;  // the sheet changed since the last apply (MarkSheetChanged)
  DWORD m_bCartridgesChanged = 0;
  QuickSetRecord* m_pHead = nullptr;
  QuickSetRecord* m_pTail = nullptr;
  QuickSetRecord* m_pDefaultSet = nullptr;  // the default set among the predefined ones
  QuickSetRecord m_Default = {};            // refreshed from the list or the settings; own pairs
  DWORD m_dwSetCount = 0;
  DWORD m_dwPosterSide = 0;  // 2..5, written by the Finishing tab
  WCHAR m_szPrompt[kQuickSetNameField] = {};
  WCHAR m_szCaption[256] = {};
  WCHAR m_szCurrentName[kQuickSetNameField] = {};
  DWORD m_dwNextPrinterIndex = 0;
  DWORD m_dwNextUserIndex = 0;
  WCHAR m_szDefaultName[kQuickSetNameField] = {};
  DWORD m_bRestricted = 0;
  HANDLE m_hWritablePrinter = nullptr;
  DWORD m_bOpenedPrinter = 0;
  // The name dialog's controls.
  HWND m_hNameEdit = nullptr;
  HWND m_hNamePrompt = nullptr;
  HWND m_hNameGroup = nullptr;
  HWND m_hNameOk = nullptr;
  HWND m_hNameCancel = nullptr;
  DWORD m_bSetApplied = 0;  // the current name is a set whose settings are in force
  DWORD m_dwDiffFirstPage = 0;  // the working copy's different-first-page flag at the last compare

 private:
  // The storage index the next new set gets at the current storage place.
  DWORD& NextIndex() { return m_bRestricted ? m_dwNextUserIndex : m_dwNextPrinterIndex; }
  // HKEY_CURRENT_USER "Software\Kelvane\<GUID>" and the subkey, created; null without one.
  HKEY CreateUserKey(LPCWSTR pszSubkey);
  // The name is the default-set name of the current language.
  bool IsDefaultName(LPCWSTR pszName) const;
  BOOL IsNameInAnyLanguage(LPCWSTR pszName, UINT uStringId);
  // A name that is the default set's in any language takes the current language's.
  void LocaliseDefaultName(QuickSetRecord* pRecord);
  void BuildPresetQuickSet(QuickSetRecord* pRecord, LPWSTR* ppszSettings, DWORD cSettings);
  BOOL AddCurrentSettingsPairs(QuickSetRecord* pRecord);
  void FinishPredefinedRecord(QuickSetRecord* pRecord);
  void TakeStoredSetsOver(DWORD* pdwCount);
  int ShowQuickSetMessage(HWND hDlg, UINT uStringId, LPCWSTR pszEnglish, UINT uType);

  // The compares: TRUE at the first difference.
  BOOL DiffersBase(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersColor(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersJobStorage(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersAccounting(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersFinishing(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersEffects(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersPaperQuality(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord);
  BOOL DiffersArea(const PrivateDevMode* pDevMode, const QuickSetRecord* pRecord, DWORD dwTabId);

  void ApplyQuickSetDevmodePairs(QuickSetRecord* pRecord);
  void ApplyQuickSetMediaType(COemUIPlugin* pPlugin, PrivateDevMode* pWorking);
  void ApplyQuickSetHueWise(COemUIPlugin* pPlugin);
  void ApplySettingsToItems(PrivateDevMode* pWorking, QuickSetSettings* pSettings);
};
