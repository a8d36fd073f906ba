// The feature-UI handler: the object through which the tabs, both sheet callbacks and the
// device query read and change printer features. It holds the sheet's single working
// copy of the private device mode, the option tree it works on, a snapshot of the current
// option of the features the tabs compare against, the slider dialog's state and a few
// cached switches; its member functions are the feature rules.
//
// One handler lives in the plug-in object for the object's lifetime (the sheet's
// handler); the sheet callbacks build short-lived ones that reach the sheet's data
// through the tree's context record. The quick sets and the device query begin with a
// complete handler, so every handler operation can be called on them.
#pragma once
#include "core/printer_info_block.h"
#include "core/private_devmode.h"
#include "core/slider_control.h"
#include "core/ui_utility.h"
#include "platform/compstui.h"
#include "platform/oemdata.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

class CXmlRuleEngine;
class COemUIPlugin;

// One record of the colour-adjustment list: a group (kind 1), a setting (kind 2) or one
// of its choices (kind 3), zero-filled when allocated.
struct ColorAdjustItem {
  DWORD dwKind;
  LONG lValue;          // kind 2: the setting's option index among the real choices; else -1
  WCHAR szName[80];     // kinds 1 and 2: the keyword's name part; kind 3: the option keyword
  WCHAR szText[256];    // kind 3: the choice's display text
  DWORD dwParamA;
  DWORD dwParamB;
  WCHAR szParamC[80];
  ColorAdjustItem* pNext;
  ColorAdjustItem* pPrev;
};
static_assert(sizeof(ColorAdjustItem) == 864 && offsetof(ColorAdjustItem, szName) == 8 &&
                  offsetof(ColorAdjustItem, szText) == 168 && offsetof(ColorAdjustItem, dwParamA) == 680 &&
                  offsetof(ColorAdjustItem, szParamC) == 688 && offsetof(ColorAdjustItem, pNext) == 848 &&
                  offsetof(ColorAdjustItem, pPrev) == 856,
              "ColorAdjustItem layout");

// The value a colour-adjustment record had at the last snapshot, one cell per record in
// the same order.
struct ColorAdjustValue {
  LONG lValue;
  ColorAdjustValue* pNext;
};

// What the document tree's OEMCUIPPARAM.pOEMUserData points to.
struct DocumentTreeContext {
  class CFeatureUIHandler* pHandler;
  PrinterInfoBlock* pPrinterInfo;
  CXmlRuleEngine* pRuleEngine;
  PrivateDevMode* pWorking;
  COemUIPlugin* pPlugin;
};
static_assert(sizeof(DocumentTreeContext) == 40, "DocumentTreeContext layout");

// What the device tree's OEMCUIPPARAM.pOEMUserData points to.
struct DeviceTreeContext {
  HMODULE hResourceModule;
  WCHAR szHelpFile[256];
  class CFeatureUIHandler* pHandler;
  COemUIPlugin* pPlugin;
};
static_assert(offsetof(DeviceTreeContext, pHandler) == 520 && sizeof(DeviceTreeContext) == 536,
              "DeviceTreeContext layout");

// Actions of SyncFeatureControl.
inline constexpr DWORD kSyncHide = 0;
inline constexpr DWORD kSyncFill = 1;
inline constexpr DWORD kSyncShow = 2;
inline constexpr DWORD kSyncWriteBack = 3;
inline constexpr DWORD kSyncCompare = 4;
inline constexpr DWORD kSyncFillUnconstrained = 5;
inline constexpr DWORD kSyncHelp = 6;

// Results of SyncFeatureControl beside the option-item layer's codes.
inline constexpr DWORD kSyncNoMatchingOption = 3;  // the control's text names no option
inline constexpr DWORD kSyncOtherShown = 6;        // the current option is not listed
inline constexpr DWORD kSyncControlHidden = 10;    // only the help pseudo-option and at most one other

// The pseudo-option some features carry last: it holds the feature's help index.
inline constexpr WCHAR kHelpIndexOption[] = u"HelpIndex";

// The EnumFontsW callback of the administrator's watermark font; its data is the tree.
int CALLBACK EnumTreeWatermarkFontsProc(const LOGFONTW* pFont, const TEXTMETRICW* pMetrics, DWORD dwType,
                                        LPARAM lParam);

class CFeatureUIHandler {
 public:
  CFeatureUIHandler();
  ~CFeatureUIHandler();
  CFeatureUIHandler(const CFeatureUIHandler&) = delete;
  CFeatureUIHandler& operator=(const CFeatureUIHandler&) = delete;

  // Seeds the enumerations of the tree's stored private device mode from the model's
  // features; 0 without a tree or stored private device mode.
  BOOL InitDevmodeEnums();

  // The feature's current option keyword's position in the table (exact comparison);
  // FALSE when the feature has no setting or the keyword is not in the table.
  BOOL FindOptionInTable(LPCWSTR pszFeature, const LPCWSTR* ppszTable, DWORD cTable, LPDWORD pdwIndex);

  // Binds one control of a tab to one feature, named by its public id when that is not 0,
  // else by its keyword. *pHelpIndex is -1 unless action 6 writes it.
  DWORD SyncFeatureControl(BYTE dmPubId, LPCWSTR pszFeature, HWND hControl, LPDWORD pbChanged, DWORD dwAction,
                           BOOL bCheckBox, LONG lReference, LPLONG pHelpIndex);

  // Refreshes the selection snapshot and the colour-adjustment values, then commits the
  // working copy.
  void SnapshotFeatureSelections();
  // Copies the working copy's layout fields into the tree's stored private device mode.
  void CommitWorkingDevmode();
  // Makes the working copy's fit-to-paper size one the printer offers without conflict.
  void ValidateFormSelection();
  // Appends a record at the tail of the colour-adjustment list; the handler owns it.
  void AppendListRecord(ColorAdjustItem* pRecord);

  // ---- Job-retention constraints -------------------------------------------------
  // Reads the model's job-retention constraints into the stored private device mode;
  // 0 without a tree, stored private device mode or readable JRConstraints list.
  BOOL ReadJobRetentionConstraints();
  // Sets the hard-disk, retention and memory fields of the stored private device mode.
  void CheckJobRetentionAvailable();

  // ---- Small rules -----------------------------------------------------------------
  // The collate rule: 0 when the printer cannot collate, else the value unchanged. The
  // first call with a tree reads the printer's collate support once and shows or hides
  // the collate check box of the copies item to match.
  WORD ApplyCollateSupport(WORD wCollate);

  // ---- Document-sheet callback ---------------------------------------------------
  // Saves the option indexes that a revert of the core driver's items restores.
  void SaveRevertibleSelections();
  // Restores them from the sheet's handler; TRUE when an item changed.
  BOOL RestoreRevertibleSelections(CFeatureUIHandler* pSheetHandler);
  // Selects an option by index when it exists and is not the current one; 3 when it does
  // not or is, else the option-item layer's code.
  DWORD SelectOptionIndex(LPCWSTR pszFeature, LONG lIndex);
  // The current media type and quality group into the rule engine's strings.
  void StoreEngineSelections(CXmlRuleEngine* pEngine);
  // Appends the model's version to the caption of the page's sheet; TRUE when it did.
  BOOL SetSheetVersionCaption(HWND hPage);

  // ---- Device-settings callback ---------------------------------------------------
  // Hides, applies or closes a sheet that was opened only to refresh the device mode.
  BOOL CloseSheetAfterInstall(HWND hPage, HANDLE hPrinter, BOOL bClose);

  // ---- Document-tree apply and activation rules ----------------------------------
  // The tree's public items into the device modes when the tree page is applied; 0.
  LONG ApplyManualDuplexRules(PrinterInfoBlock* pPrinterInfo);
  // The grey-scale and colour items from dwPrintInGray.
  void SyncGrayScaleItems();
  // The language rules and the grey-scale items when the tree page is activated; 0.
  LONG ApplyGrayScaleRules();
  // Grey scale from the colour items, and the public items into the working copy, when
  // the tree page is left.
  void ApplyColorManagementRules();
  // The N-up item from pages per sheet and booklet.
  void ApplyNupRule(PrinterInfoBlock* pPrinterInfo);
  // The first driver item without a public id follows page order, pages per sheet and booklet.
  void ApplyPageOrderRule();
  // Page order and orientation into the plug-in's Layout Options items.
  void SyncPageOrderItem();
  void ApplyPostScriptWatermarkRule();
  BOOL IsWatermarkAt300Dpi();
  BOOL HasWideWatermarkText();
  void ApplyGraphicsModeRule();
  void ApplyFilePortColorRule(PrinterInfoBlock* pPrinterInfo);
  void ApplyTextAsBlackRule(PrinterInfoBlock* pPrinterInfo);
  // Pages can be processed on the host: no file port, neither a direct nor a raw-only
  // printer, and a print processor that offers EMF.
  BOOL IsHostProcessingPossible(const PrinterInfoBlock* pPrinterInfo);
  // The position, among the core driver's items without a public id, of the PostScript
  // core driver's mirror item: 6 when pages can be processed on the host, else 5.
  DWORD IsFilePortOrNoEmf(const PrinterInfoBlock* pPrinterInfo);

  // ---- Installed options, trays and notification date ------------------------------
  // Saves the current selection of the items: mode 1 for the apply of the document tree,
  // any other mode for the tray-change detection (with bTraysOnly, of the tray items).
  void RefreshTrayCount(DWORD dwMode, BOOL bTraysOnly);
  // Compares the selections with those saved for tray-change detection.
  BOOL HasTrayCountChanged();
  BOOL WriteNotifyDate(HANDLE hPrinter);
  void CheckInstallDate(HANDLE hPrinter, BOOL bTraysOnly);
  // JobRetention and DeviceIsCopymill to an option the device allows.
  BOOL UpdateInstalledOptionItems(CFeatureUIHandler* pSheetHandler, BOOL bAfterInstallation);
  BOOL SelectLastAllowedOption(POPTITEM pItem, CFeatureUIHandler* pSheetHandler);
  // The changed item is the memory or the hard-disk item.
  BOOL CheckPrinterMemory(PCPSUICBPARAM pParam, CFeatureUIHandler* pSheetHandler);
  // Hides the forms of the tray items that exceed the custom range.
  void SyncTrayItems();
  void UpdateCombinedMediaStatus();
  void UpdateCustomRangeItem();

  // ---- Core-driver tree preparation -----------------------------------------------
  void HideDocumentTreeFeatures(PrinterInfoBlock* pPrinterInfo);
  void HideDeviceTreeFeatures();
  void ApplyItemHelpIndexes(POIEXT pTreeItemHelp, DWORD dwMode, PrinterInfoBlock* pPrinterInfo);

  // ---- Hardware auto-off job -----------------------------------------------------
  // Sends the device the job that sets its automatic switch-off; TRUE when it was sent.
  BOOL SendHardwareAutoOffJob(HANDLE hPrinter, BOOL bSend);

  // ---- Form and media constraint tables -------------------------------------------
  BOOL WriteDuplexFormConstraints();
  BOOL WriteAlmFormConstraints();
  BOOL WriteDuplexMediaConstraints();

  // ---- Administrator lock and feature queries -------------------------------------
  // TRUE when the administrator locked the setting; *ppszValue is what was read (the
  // caller frees it).
  BOOL IsFeatureLocked(HANDLE hPrinter, LPCWSTR pszLockName, LPWSTR* ppszValue);
  BOOL IsWatermarkSupported();
  BOOL IsBookletSupported();
  BOOL IsDifferentFirstPageSupported();
  BOOL IsRotate180Supported();
  BOOL IsMediaTypePopupSupported();
  BOOL IsPaperSizePopupSupported();
  BOOL IsScaleFromLargePaperInstalled();
  BOOL IsPosterPrintingSupported();
  BOOL IsPosterPrintingOn(LPLONG plTileCode);
  BOOL IsEnvelopeSelected();
  BOOL IsBannerPageSelected();
  BOOL HasMultiplePaperSources();
  BOOL HasHueWiseItem();
  // 1 without an Economode item or stored block, 2 on its first option, 3 on a later one.
  DWORD HasEconomodeItem();
  DWORD GetStapleLocationCode();
  LONG GetAccessoryOutputBinCode();
  // dwOutputBinFaceUp of the stored block and the handler's own working copy.
  void GetOutputBinOrientation();
  // The largest custom size, width and length in thousandths of a millimetre.
  void ReadActualCustomRange(LPDWORD pdwWidth, LPDWORD pdwLength);
  BOOL IsFormBeyondCustomRange(const PrinterInfoBlock* pPrinterInfo);
  // Device tree: MailboxModes is offered only with a mailbox; TRUE when it changed.
  BOOL UpdateMailboxModesItem();
  // One owner-drawn entry of a feature's list, with the warning icon on a constrained option.
  BOOL DrawFeatureListItem(LPCWSTR pszFeature, BYTE dmPubId, const DRAWITEMSTRUCT* pDraw, HWND hCombo);
  static DWORD HexDigitValue(CHAR c);

  // ---- Duplex unit and manual duplex --------------------------------------------
  // A duplex unit is installed and not switched off for the printer.
  BOOL IsDuplexUnitAvailable(BOOL bUpdate);
  // Manual duplex is installed and can be used with this printer's spooling.
  BOOL IsManualDuplexAvailable();
  // The duplex item for a dmDuplex value.
  void SelectDuplexOption(WORD wDuplex);
  void SelectManualDuplexOn();
  // Chooses between the duplex unit and manual duplex for the working copy's duplex.
  void ApplyManualDuplexPaperRules();
  // The manual-duplex prompt table of the stored block from KVManualDuplexDialogItems.
  BOOL ReadManualDuplexDialogItems();
  // dwManualFeedFaceUp of the stored block.
  BOOL GetManualFeedOrientation();

  // ---- Print-quality state rules --------------------------------------------------
  // From the rule engine's print-quality state (and its mapped group option).
  void ApplyPrintQualityState(CXmlRuleEngine* pEngine);
  void ApplyPrintQualityRules(CXmlRuleEngine* pEngine);
  void ApplyInputColorSpaceRules();

  // ---- Watermark from administrator configuration ---------------------------------
  BOOL FillWatermarkItem();
  DWORD WriteWatermarkPoolItem(DWORD dwPoolNumber);

  // ---- Paper names and device paper mapping ---------------------------------------
  // The display name of the reduced paper for the selected form (the caller frees it).
  void NormalizePaperSizeName(LPWSTR* ppszName);
  // The working copy's target paper: the printer's id of the reduced paper.
  void ReadDevicePaperNames();
  BOOL MapMediaTypeNameToId(LPCWSTR pszKeyword, const DWORD* pIds, LPCWSTR pNames, DWORD cCount, LPDWORD pdwId);
  BOOL MapInputBinNameToId(LPCWSTR pszKeyword, const WORD* pIds, LPCWSTR pNames, DWORD cCount, LPDWORD pdwId);

  // ---- Constraint resolution on the tabs ------------------------------------------
  void ApplyPaperPathRules();
  BOOL FindSourceOptionByBinId(DWORD dwBinId, const PrinterInfoBlock* pPrinterInfo, LPLONG plIndex);
  void SelectOptionByDMPubID(BYTE dmPubId, LONG lIndex);

  // ---- Colour-adjustment option list ----------------------------------------------
  BOOL ParseHueWiseOptions();
  void FillHueWiseRecord(POPTITEM pItem, LPCWSTR pszName, LPWSTR* ppszOptions, DWORD cOptions,
                         ColorAdjustItem* pRecord, DWORD dwKind, LONG lOptionIndex);

  // ---- Rules of other families the handler's own operations need ----------------------
  // The paper-change rule of poster printing and pages per sheet.
  void ApplyPosterPrintingRules(PrivateDevMode* pWorking, PrinterInfoBlock* pPrinterInfo);
  // The selected paper is a borderless one.
  BOOL IsBorderlessPaperSelected();
  // A banner keyword whose display name is none of the built-in banner sizes.
  BOOL IsUnlistedBannerName(LPCWSTR pszKeyword, LPCWSTR pszDisplayName);
  // The form back to the default paper and borderless photo printing off.
  void ApplyBorderlessPhotoRules(COemUIPlugin* pPlugin, CXmlRuleEngine* pEngine);
  // The page order into the core driver's item and the Layout Options item.
  DWORD SetPageOrderSelection(LONG lPageOrder);
  // The "Change" push buttons of the slider features follow their option items.
  void UpdateSliderPushButtons();
  // The slider features on their automatic option take their installed values.
  void RestoreAutomaticSliderValues(COemUIPlugin* pPlugin);
  // After the slider dialog: back to the automatic option when the value is the
  // installed one; TRUE when that selection was made.
  BOOL ApplySliderOptionRule(COemUIPlugin* pPlugin, LPCWSTR pszOptionFeature, LPCWSTR pszValueFeature);
  // The page-order items follow the face-up output; 2 when they changed.
  LONG ApplyFaceControlRule();
  // The roll widths of the device tree into printer data and the per-user store.
  void BuildRollItems();
  // The custom roll widths typed in the device tree, checked against the model's limits.
  void ValidateRollCustomWidths(CXmlRuleEngine* pEngine);
  // The output-bin names of the stored device answers: a new multi-string and its count.
  BOOL ReadOutputBinNames(HANDLE hPrinter, LPWSTR* ppNames, LPDWORD pcNames);
  // The backed-up tray-form table over the live one while an update is pending.
  void RestoreTrayFormTable(HANDLE hPrinter);
  // The duplex unit and the second tray from the device's identification; TRUE when the
  // device answered.
  BOOL DeviceIdAutoConfigure();
  // The roll width checked against the model's limits; TRUE when it was replaced.
  BOOL FormatRollWidth(CXmlRuleEngine* pEngine, LPWSTR pszWidth);

  // ---- Helpers -----------------------------------------------------------------------
  // The tree's stored private device mode, null without a tree.
  PrivateDevMode* StoredDevMode() const;
  // The keyword of a feature that the PostScript core driver names differently, for the
  // current page-description language.
  LPCWSTR FeatureKeyword(LPCWSTR pszKeyword) const;

  // ---- Fields, in the order of the record ----------------------------------------------
  CUIUtility m_Utility;                 // its resource module is copied in by the owner
  DWORD m_bTrayTableChanged = 0;
  DWORD m_bMediaTypeItemHidden = 0;
  LONG m_iHighestTabShown = -1;
  DWORD m_bRightToLeft = 0;
  POEMCUIPPARAM m_pOemCUIPParam = nullptr;     // the option tree; every operation needs it
  ColorAdjustItem* m_pHueWiseHead = nullptr;
  ColorAdjustItem* m_pHueWiseTail = nullptr;
  DWORD m_dwPdl = 0;                    // dwPdlType of the private device mode
  WCHAR m_szHelpFile[256] = {};
  HICON m_hWarningIcon = nullptr;
  INT m_iBookletIndex = 0;

  // Option indexes saved when the document tree is built, restored when the core driver
  // reverts its items.
  struct RevertibleSelections {
    LONG economode;
    LONG printFinish;
    LONG emulateTonerlineMargins;
    LONG symmetricMargins;
    LONG cmykInks;
    LONG color;
    LONG outputBin;
    LONG stapling;
    LONG maximumDetail;
  } m_Revertible = {};
  LONG m_lMaximumDetail = 0;
  LONG m_lOptimizeForSaved = 1;
  LONG m_lOptimizeFor = 1;

  PrivateDevMode m_Working = {};        // the sheet handler's own working copy

  // The selection snapshot: the option index of each feature when it was last taken.
  struct FeatureSnapshot {
    LONG printQualityGroup;
    LONG printFinish;
    LONG economode;
    LONG outputBin;
    LONG stapling;
    LONG saveRollPaper;
    LONG disableAutoCutter;
    LONG autorotate;
    LONG punching;
    LONG folding;
    LONG imageShift;
    LONG redEyeReduction;
    LONG sharpSense;
    LONG inputColorSpace;
    LONG sharpness;
    LONG smoothing;
    LONG contrast;
    LONG digitalFlash;
    LONG emulateTonerlineMargins;
    LONG symmetricMargins;
    LONG autoDuplexScaling;
    LONG cmykInks;
    LONG printInGrayScale;
    LONG rgbColor;
    LONG accountingTabDisplay;
    LONG marginType;
    LONG minimizeMargins;
    LONG printPreview;
    LONG centerOnPage;
    LONG mirrorPrint;
    LONG intent;
    LONG installedPrintCartridges;
    LONG cmyk;
    LONG rgb;
  } m_Snapshot = {};

  CUIUtility m_SliderUtility;
  // Dialog, slider placeholder, group box, "less" label, "more" label, OK, Cancel.
  HWND m_ahSliderWindows[7] = {};
  SliderControlRecord m_SliderControl = {};
  LPWSTR* m_ppszSliderOptions = nullptr;
  DWORD m_cSliderOptions = 0;

  LONG m_lDryTime = 0;
  LONG m_lInkVolume = 0;
  LONG m_lEmulatedPrinters = 0;
  LONG m_lOverSpray = 0;
  LONG m_lFaceControl = 0;
  LONG m_lRedEyeSaved = 0;
  LONG m_lSharpSenseSaved = 0;
  LONG m_lBorderlessPhoto = 0;
  LONG m_lBorderlessAutoFit = 0;
  LONG m_lQuietPrinting = 0;
  LONG m_lBorderlessPhotoSaved = 0;
  LONG m_lBorderlessAutoFitSaved = 0;
  DWORD m_dwAutoOffChanged = 0;
  LONG m_lPosterPrinting = 0;
  LONG m_lPosterOption = 0;
  LONG m_lFormSelection = 0;
  LONG m_lUseAutoDuplexUnit = 0;
  ColorAdjustValue* m_pHueWiseValues = nullptr;

  PrivateDevMode* m_pWorking = nullptr;  // the working copy the operations use
  DWORD m_dwVersionCaptionAdded = 0;
  LPDWORD m_pdwSavedSelections1 = nullptr;
  LPDWORD m_pdwSavedSelections2 = nullptr;
  DWORD m_dwDuplexCacheRead = 0;  // 1 "TarnDisableDuplex" read, 2 looked for and missing
  DWORD m_dwDuplexAllowed = 1;
  DWORD m_dwJobRetentionCacheRead = 0;
  DWORD m_dwJobRetentionAllowed = 0;
  DWORD m_bExtensionTakeover = 0;
  DWORD m_dwUpdateNowPending = 0;
  DWORD m_dwColourDisabled = 0;
  DWORD m_dwCollateCacheRead = 0;
  DWORD m_dwCollateUnsupported = 0;
  CXmlRuleEngine* m_pRuleEngine = nullptr;
  DWORD m_dwAutoDuplexScalingChosen = 0;
  LONG m_lAutoDuplexScaling = 0;
  DWORD m_dwSymmetricChosen = 0;
  LONG m_lSymmetric = 0;
  DWORD m_dwMinimizeChosen = 0;
  LONG m_lMinimize = 0;
  DWORD m_dwEmulateOffered = 0;
  DWORD m_dwSymmetricOffered = 0;
  DWORD m_dwMinimizeOffered = 0;
  DWORD m_dwManualDuplexRuleSwitch = 0;
  // Entries of the two saved-selection arrays: the item count of the tree they were taken from.
  DWORD m_cSavedSelections1 = 0;
  DWORD m_cSavedSelections2 = 0;

 private:
  // The feature's item, by public id when that is not 0, else by keyword.
  POPTITEM FindFeatureItem(BYTE dmPubId, LPCWSTR pszFeature);
  DWORD FillFeatureList(BYTE dmPubId, LPCWSTR pszFeature, POPTITEM pItem, HWND hControl, bool bSkipMarked);
  DWORD ShowFeatureInList(POPTITEM pItem, HWND hControl);
  void FreeColorAdjustList();
};
