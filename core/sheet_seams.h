// The operations of other parts of the module that the option-tree set-up, the property
// sheets, the settings commit and the helpers beside them call. Each entry starts as the
// answer its caller expects while that part is missing (nothing done, nothing found, or
// the plain rule where it is a line or two); the part that supplies the body puts its
// own function here, and tests replace entries to watch the calls.
#pragma once
#include "platform/base.h"
#include "platform/compstui.h"
#include "platform/oemdata.h"

class COemUIPlugin;
class CDriverUtility;
class CFeatureUIHandler;
class CQuickSets;
class CWatermarkPool;
class CEffectsPage;
struct PrinterInfoBlock;
struct PrivateDevMode;
typedef struct _PROPSHEETPAGEW PROPSHEETPAGEW;
typedef struct _PROPSHEETUI_INFO PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;
typedef struct _OEMUIPSPARAM OEMUIPSPARAM, *POEMUIPSPARAM;

// Port kinds of GetPortKind.
inline constexpr DWORD kPortLocal = 0;    // LPTn:, COMn:, USB...: no network address
inline constexpr DWORD kPortNetwork = 1;  // the address was found
inline constexpr DWORD kPortFireWireNoAddress = 7;

struct SheetSeams {
  // ---- Settings commit -----------------------------------------------------------------
  // The paper-size limits of the Paper/Quality tab from the current paper and source.
  void (*UpdatePaperSizeLimits)(COemUIPlugin* pPlugin);
  // The orientation in which manual feed takes the paper, into the working copy.
  void (*GetManualFeedOrientation)(CFeatureUIHandler* pHandler);
  // The margin and spool rules of the option items.
  void (*ApplyMarginAndSpoolRules)(CFeatureUIHandler* pHandler);
  // The name of the current quick set (or of the default set) into szQuickSetName.
  void (*SetCurrentQuickSetName)(CQuickSets* pQuickSets, PrivateDevMode* pDevMode);
  // Stores the watermark pool for the printer or the user.
  void (*SaveWatermarkPool)(CWatermarkPool* pPool, POEMCUIPPARAM pParam);
  // Exports the applied settings through the configuration library under the section
  // prefix ("Printing/" or "Physical/") when the host or the printer asks for it.
  void (*ExportSettingsOnApply)(COemUIPlugin* pPlugin, LPCWSTR pszPrefix);

  // ---- Conversions, extension modules and the driver's key ------------------------------
  // A print-ticket conversion, and a device-mode conversion, runs in this process.
  BOOL (*IsProcessingVireo)(CDriverUtility* pUtility);
  BOOL (*IsProcessingConvertDevmode)(CDriverUtility* pUtility);
  // The driver's registry key below the local machine (260 characters).
  BOOL (*GetDriverRegistryPath)(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath);
  // The running ticket conversion's driver data into the tree (1 document, 2 device), and
  // the ticket manager (mode 0 asks for a ticket type, 1 starts, 2 ends its annotation).
  void (*SyncVireoDriverData)(COemUIPlugin* pPlugin, DWORD dwMode);
  LONG (*CallTicketManager)(COemUIPlugin* pPlugin, DWORD dwMode);
  // The stored administrator configuration into the tree (1 document, 2 device), and its
  // locks.
  void (*ApplyDeviceSettingsUpdate)(COemUIPlugin* pPlugin, DWORD dwMode);
  void (*ApplyKcmLocks)(CDriverUtility* pUtility, POEMCUIPPARAM pParam);
  // The installed options from the device when "AutoConfiguration" is on.
  void (*ApplyAutoConfiguration)(COemUIPlugin* pPlugin);
  // Brings the language data files of the driver up to date.
  void (*SyncResourceDataFiles)(COemUIPlugin* pPlugin);

  // ---- Tabs ---------------------------------------------------------------------------------
  // The Services tab is offered, and its page filled by the services module.
  BOOL (*IsServicesTabShown)(COemUIPlugin* pPlugin, POEMUIPSPARAM pParam);
  BOOL (*CreateServicesPage)(COemUIPlugin* pPlugin, PROPSHEETPAGEW* pPage, POEMUIPSPARAM pParam);
  // De-initialises the Services page and unloads its modules at the sheet's end.
  void (*ReleaseServicesPage)(COemUIPlugin* pPlugin);
  // The Effects tab: its watermarks loaded, the selected one checked, its lists freed.
  void (*InitEffectsWatermarks)(COemUIPlugin* pPlugin);
  void (*ValidateWatermarkSelection)(COemUIPlugin* pPlugin);
  void (*FreeEffectsWatermarkLists)(CEffectsPage* pPage);
  // The Printing Shortcuts tab's first selection during the installation.
  void (*InitShortcutSelection)(COemUIPlugin* pPlugin);

  // ---- Quick sets and watermarks ---------------------------------------------------------
  void (*ReadInstalledCartridges)(CQuickSets* pQuickSets);
  void (*InitQuickSets)(COemUIPlugin* pPlugin);
  void (*SelectQuickSetWatermark)(COemUIPlugin* pPlugin);
  // The working settings differ from the default quick set.
  BOOL (*QuickSetDiffers)(COemUIPlugin* pPlugin, const PrivateDevMode* pWorking);
  // The default watermarks of a new printer, with the old watermark values moved in.
  void (*CreateDefaultWatermarks)(COemUIPlugin* pPlugin);

  // ---- Feature rules of the trees ------------------------------------------------------------
  BOOL (*IsLargeFormatPrinter)(CFeatureUIHandler* pHandler);
  BOOL (*IsPosterPrintingSupported)(CFeatureUIHandler* pHandler);
  BOOL (*IsMirrorPrintOff)(CFeatureUIHandler* pHandler, PrinterInfoBlock* pInfo);
  void (*RefreshTrayCount)(CFeatureUIHandler* pHandler, DWORD dwMode);
  void (*UpdateInputSlotItems)(CFeatureUIHandler* pHandler, POPTITEM pItem);
  void (*ApplyDisableColorSwitch)(CFeatureUIHandler* pHandler);
  void (*FillUserDefinedMediaOptions)(COemUIPlugin* pPlugin);
  void (*ReadOutputBinMapData)(CFeatureUIHandler* pHandler);
  void (*ScanInputSlotOptions)(CFeatureUIHandler* pHandler, POPTITEM pOutputBinItem);
  BOOL (*IsMailboxAccessory)(CFeatureUIHandler* pHandler, LPCWSTR pszSetting);
  void (*BuildOutputBinList)(CFeatureUIHandler* pHandler);
  // The "Change" push button of a slider feature's item.
  void (*AttachChangePushButton)(CFeatureUIHandler* pHandler, LPCWSTR pszFeature);
  void (*HideDocumentTreeFeatures)(CFeatureUIHandler* pHandler);
  // TRUE when the job is sent as a bitmap transverse (no rotation by 90 degrees then).
  BOOL (*ApplySendJobAsBitmapRule)(CFeatureUIHandler* pHandler);
  void (*ReadSendJobAsBitmapMode)(CFeatureUIHandler* pHandler);
  void (*ApplyFilePortColorRule)(CFeatureUIHandler* pHandler);
  void (*SetBitsPerPixelForQualityGroup)(CFeatureUIHandler* pHandler);
  void (*ApplyItemHelpIndexes)(CFeatureUIHandler* pHandler, POIEXT pTreeItemHelp, DWORD dwMode);
  void (*ParseHueWiseOptions)(CFeatureUIHandler* pHandler);
  void (*SaveRevertibleSelections)(CFeatureUIHandler* pHandler);
  // A media or paper-source keyword to the device's id; the first id when not found.
  BOOL (*MapMediaTypeNameToId)(CFeatureUIHandler* pHandler, LPCWSTR pszKeyword, const DWORD* pIds, LPCWSTR pNames,
                               DWORD cCount, LPDWORD pdwId);
  BOOL (*MapInputBinNameToId)(CFeatureUIHandler* pHandler, LPCWSTR pszKeyword, const WORD* pIds, LPCWSTR pNames,
                              DWORD cCount, LPDWORD pdwId);
  // The form and media constraint tables of a printer being installed.
  void (*WriteConstraintTables)(CFeatureUIHandler* pHandler);
  void (*LoadCustomPaperSizes)(CFeatureUIHandler* pHandler);
  // The manual-duplex dialog items and the manual-feed orientation.
  void (*ReadManualDuplexSettings)(CFeatureUIHandler* pHandler);
  void (*ApplyManualDuplexPaperRules)(CFeatureUIHandler* pHandler);
  void (*GetOutputBinOrientation)(CFeatureUIHandler* pHandler);
  // The print-quality text reported to applications (256 characters); FALSE without one.
  BOOL (*CachePrintQualitySetting)(CFeatureUIHandler* pHandler, LPWSTR pszText);

  // The callbacks of the document and device trees.
  OEMCUIPCALLBACK DocumentPropertiesCallback;
  OEMCUIPCALLBACK DevicePropertiesCallback;

  // ---- The device tree -----------------------------------------------------------------------
  void (*UpdateTrayFormTable)(CFeatureUIHandler* pHandler);
  void (*ApplyInputSlotDisplayNames)(CFeatureUIHandler* pHandler);
  void (*HideDeviceTreeFeatures)(CFeatureUIHandler* pHandler);
  void (*ApplyXmlDeviceSettings)(CFeatureUIHandler* pHandler);
  // The first device query of an installed printer; with bRolls also its roll answers.
  void (*RunFirstDeviceQuery)(COemUIPlugin* pPlugin, BOOL bRolls);
  void (*UpdateAutoConfigurationItem)(CFeatureUIHandler* pHandler);
  // The device's answers onto the installable options.
  void (*ApplyDeviceAnswers)(COemUIPlugin* pPlugin);
  // The auto-configuration from the device's identification, while nothing was asked yet.
  void (*RunDeviceIdAutoConfiguration)(COemUIPlugin* pPlugin);
  void (*UpdateCombinedMediaStatus)(CFeatureUIHandler* pHandler);
  void (*ApplyTrayFormLimits)(CFeatureUIHandler* pHandler);
  void (*SyncTrayItems)(CFeatureUIHandler* pHandler);
  // The installed cartridges from the device; -1, 0, 6, 7 and 8 disable the item.
  LONG (*ConfigureCartridgeFromDevice)(COemUIPlugin* pPlugin);
  void (*CheckInstallDate)(CFeatureUIHandler* pHandler);

  // ---- Device communication ----------------------------------------------------------
  // The kind of a port and, for a network device, its address (260 characters).
  DWORD (*GetPortKind)(LPCWSTR pszPort, LPWSTR pszAddress);
  // Starts a program with the command line (changed in place by the system); TRUE when
  // it started.
  BOOL (*StartProgram)(LPWSTR pszCommandLine);
};

extern SheetSeams g_SheetSeams;
// The entries as the module starts with them.
SheetSeams DefaultSheetSeams();

// The rules behind three of the defaults, kept at hand for their callers' tests.
BOOL PlotlineClassRule(CFeatureUIHandler* pHandler);
BOOL PosterSettingsRule(CFeatureUIHandler* pHandler);
BOOL DriverKeyPathRule(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath);
