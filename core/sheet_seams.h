// The operations of other parts of the module that the option-tree set-up, the property
// sheets, the settings commit and the helpers beside them call, while those parts are
// missing. Callers reach them through the plug-in object (COemUIPlugin::Seams()), whose
// table a test may replace with its own to watch the calls.
//
// Each entry is one declaration: the operation's type, its name, and its stand-in
//   void (*UpdatePaperSizeLimits)(COemUIPlugin* pPlugin) = StandIn<"UpdatePaperSizeLimits", Nothing>;
// which answers what the caller expects (nothing done, nothing found, or the plain rule
// where it is a line or two) and reports itself once to the debugger output (see
// core/stand_in.h). When the body is written, its entry is deleted and the callers call
// the body directly.
#pragma once
#include "core/stand_in.h"
#include "platform/base.h"
#include "platform/compstui.h"
#include "platform/oemdata.h"

class COemUIPlugin;
class CDriverUtility;
class CDeviceQuery;
class CFeatureUIHandler;
class CQuickSets;
class CXmlRuleEngine;
class CWatermarkPool;
class CEffectsPage;
class CPagePreview;
struct PrinterInfoBlock;
struct PrivateDevMode;
typedef struct _PROPSHEETPAGEW PROPSHEETPAGEW;
typedef struct _PROPSHEETUI_INFO PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;
typedef struct _OEMUIPSPARAM OEMUIPSPARAM, *POEMUIPSPARAM;

// Port kinds of GetPortKind.
inline constexpr DWORD kPortLocal = 0;    // LPTn:, COMn:, USB...: no network address
inline constexpr DWORD kPortNetwork = 1;  // the address was found
inline constexpr DWORD kPortFireWireNoAddress = 7;

// The answers of the stand-ins that are more than nothing.
// The rule behind IsLargeFormatPrinter: the printer class reads "KVPlotline".
BOOL PlotlineClassRule(CFeatureUIHandler* pHandler);
BOOL DriverKeyPathRule(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath);
// An empty text, with FALSE.
BOOL NoText(CFeatureUIHandler* pHandler, LPWSTR pszText);
// A feature the private device mode does not keep.
LONG NotADevmodeFeature(CDriverUtility* pUtility, PrivateDevMode* pDevMode, LPCWSTR pszFeature, LPCWSTR pszOption);
// Every port is taken as local.
DWORD LocalPortKind(LPCWSTR pszPort, LPWSTR pszAddress);
// The rule behind InitDeviceQueryWithOwner: the query keeps the engine and the module.
BOOL KeepQueryOwnerRule(CDeviceQuery* pQuery, CXmlRuleEngine* pEngine, HMODULE hResourceModule);

struct SheetSeams {
  // ---- Settings commit -----------------------------------------------------------------
  // The paper-size limits of the Paper/Quality tab from the current paper and source.
  void (*UpdatePaperSizeLimits)(COemUIPlugin* pPlugin) = StandIn<"UpdatePaperSizeLimits", Nothing>;
  // The margin and spool rules of the option items.
  void (*ApplyMarginAndSpoolRules)(CFeatureUIHandler* pHandler) = StandIn<"ApplyMarginAndSpoolRules", Nothing>;
  // Exports the applied settings through the configuration library under the section
  // prefix ("Printing/" or "Physical/") when the host or the printer asks for it.
  void (*ExportSettingsOnApply)(COemUIPlugin* pPlugin, LPCWSTR pszPrefix) = StandIn<"ExportSettingsOnApply", Nothing>;

  // ---- Conversions, extension modules and the driver's key ------------------------------
  // The driver's registry key below the local machine (260 characters).
  BOOL (*GetDriverRegistryPath)(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath) =
      StandIn<"GetDriverRegistryPath", DriverKeyPathRule>;
  // The running ticket conversion's driver data into the tree (1 document, 2 device), and
  // the ticket manager (mode 0 asks for a ticket type, 1 starts, 2 ends its annotation).
  void (*SyncVireoDriverData)(COemUIPlugin* pPlugin, DWORD dwMode) = StandIn<"SyncVireoDriverData", Nothing>;
  LONG (*CallTicketManager)(COemUIPlugin* pPlugin, DWORD dwMode) = StandIn<"CallTicketManager", Zero>;
  // The stored administrator configuration into the tree (1 document, 2 device), and its
  // locks.
  void (*ApplyDeviceSettingsUpdate)(COemUIPlugin* pPlugin, DWORD dwMode) =
      StandIn<"ApplyDeviceSettingsUpdate", Nothing>;
  void (*ApplyKcmLocks)(CDriverUtility* pUtility, POEMCUIPPARAM pParam) = StandIn<"ApplyKcmLocks", Nothing>;
  // The installed options from the device when "AutoConfiguration" is on.
  void (*ApplyAutoConfiguration)(COemUIPlugin* pPlugin) = StandIn<"ApplyAutoConfiguration", Nothing>;

  // ---- Tabs ---------------------------------------------------------------------------------
  // The Services tab is offered, and its page filled by the services module.
  BOOL (*IsServicesTabShown)(COemUIPlugin* pPlugin, POEMUIPSPARAM pParam) = StandIn<"IsServicesTabShown", No>;
  BOOL (*CreateServicesPage)(COemUIPlugin* pPlugin, PROPSHEETPAGEW* pPage, POEMUIPSPARAM pParam) =
      StandIn<"CreateServicesPage", No>;
  // De-initialises the Services page and unloads its modules at the sheet's end.
  void (*ReleaseServicesPage)(COemUIPlugin* pPlugin) = StandIn<"ReleaseServicesPage", Nothing>;
  // The Effects tab: the selected watermark checked, its lists freed.
  void (*ValidateWatermarkSelection)(COemUIPlugin* pPlugin) = StandIn<"ValidateWatermarkSelection", Nothing>;
  void (*FreeEffectsWatermarkLists)(CEffectsPage* pPage) = StandIn<"FreeEffectsWatermarkLists", Nothing>;
  // The Printing Shortcuts tab's first selection during the installation.
  void (*InitShortcutSelection)(COemUIPlugin* pPlugin) = StandIn<"InitShortcutSelection", Nothing>;

  // ---- Quick sets and watermarks ---------------------------------------------------------
  void (*ReadInstalledCartridges)(CQuickSets* pQuickSets) = StandIn<"ReadInstalledCartridges", Nothing>;
  // The administrator configuration's vocabulary that the predefined quick sets are
  // written in: the features the private device mode keeps (set from an option name; -1
  // for a feature it does not keep), configuration names to the driver's option names,
  // and the device's paper, media-type and bin numbers of an option name.
  BOOL (*IsDevmodeFeatureKeyword)(LPCWSTR pszFeature) = StandIn<"IsDevmodeFeatureKeyword", No>;
  LONG (*SetDevmodeFromOptionName)(CDriverUtility* pUtility, PrivateDevMode* pDevMode, LPCWSTR pszFeature,
                                   LPCWSTR pszOption) = StandIn<"SetDevmodeFromOptionName", NotADevmodeFeature>;
  BOOL (*TranslateConfigOptionName)(CDriverUtility* pUtility, LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut) =
      StandIn<"TranslateConfigOptionName", No>;
  BOOL (*FindPaperIdByOptionName)(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId) =
      StandIn<"FindPaperIdByOptionName", No>;
  BOOL (*FindMediaTypeIdByOptionName)(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption,
                                      LPDWORD pdwId) = StandIn<"FindMediaTypeIdByOptionName", No>;
  BOOL (*FindBinIdByOptionName)(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId) =
      StandIn<"FindBinIdByOptionName", No>;
  // The rules the watermark dialog runs: the roll input slot of a large-format printer for
  // its preview, and the Finishing tab's poster controls turned off.
  void (*ApplyRollInputSlot)(CFeatureUIHandler* pHandler, CPagePreview* pPreview, CXmlRuleEngine* pEngine) =
      StandIn<"ApplyRollInputSlot", Nothing>;
  void (*EnablePosterControls)(CFeatureUIHandler* pHandler, BOOL bEnable) = StandIn<"EnablePosterControls", Nothing>;

  // ---- Feature rules of the trees ------------------------------------------------------------
  BOOL (*IsLargeFormatPrinter)(CFeatureUIHandler* pHandler) = StandIn<"IsLargeFormatPrinter", PlotlineClassRule>;
  BOOL (*IsMirrorPrintOff)(CFeatureUIHandler* pHandler, PrinterInfoBlock* pInfo) = StandIn<"IsMirrorPrintOff", No>;
  void (*UpdateInputSlotItems)(CFeatureUIHandler* pHandler, POPTITEM pItem) = StandIn<"UpdateInputSlotItems", Nothing>;
  void (*ApplyDisableColorSwitch)(CFeatureUIHandler* pHandler) = StandIn<"ApplyDisableColorSwitch", Nothing>;
  void (*FillUserDefinedMediaOptions)(COemUIPlugin* pPlugin) = StandIn<"FillUserDefinedMediaOptions", Nothing>;
  void (*ReadOutputBinMapData)(CFeatureUIHandler* pHandler) = StandIn<"ReadOutputBinMapData", Nothing>;
  void (*ScanInputSlotOptions)(CFeatureUIHandler* pHandler, POPTITEM pOutputBinItem) =
      StandIn<"ScanInputSlotOptions", Nothing>;
  BOOL (*IsMailboxAccessory)(CFeatureUIHandler* pHandler, LPCWSTR pszSetting) = StandIn<"IsMailboxAccessory", No>;
  void (*BuildOutputBinList)(CFeatureUIHandler* pHandler) = StandIn<"BuildOutputBinList", Nothing>;
  // The "Change" push button of a slider feature's item.
  void (*AttachChangePushButton)(CFeatureUIHandler* pHandler, LPCWSTR pszFeature) =
      StandIn<"AttachChangePushButton", Nothing>;
  // TRUE when the job is sent as a bitmap transverse (no rotation by 90 degrees then).
  BOOL (*ApplySendJobAsBitmapRule)(CFeatureUIHandler* pHandler) = StandIn<"ApplySendJobAsBitmapRule", No>;
  void (*ReadSendJobAsBitmapMode)(CFeatureUIHandler* pHandler) = StandIn<"ReadSendJobAsBitmapMode", Nothing>;
  void (*SetBitsPerPixelForQualityGroup)(CFeatureUIHandler* pHandler) =
      StandIn<"SetBitsPerPixelForQualityGroup", Nothing>;
  void (*LoadCustomPaperSizes)(CFeatureUIHandler* pHandler) = StandIn<"LoadCustomPaperSizes", Nothing>;
  // The print-quality text reported to applications (256 characters); FALSE without one.
  BOOL (*CachePrintQualitySetting)(CFeatureUIHandler* pHandler, LPWSTR pszText) =
      StandIn<"CachePrintQualitySetting", NoText>;

  // ---- The device tree -----------------------------------------------------------------------
  void (*UpdateTrayFormTable)(CFeatureUIHandler* pHandler) = StandIn<"UpdateTrayFormTable", Nothing>;
  void (*ApplyInputSlotDisplayNames)(CFeatureUIHandler* pHandler) = StandIn<"ApplyInputSlotDisplayNames", Nothing>;
  void (*ApplyXmlDeviceSettings)(CFeatureUIHandler* pHandler) = StandIn<"ApplyXmlDeviceSettings", Nothing>;
  // The first device query of an installed printer; with bRolls also its roll answers.
  void (*RunFirstDeviceQuery)(COemUIPlugin* pPlugin, BOOL bRolls) = StandIn<"RunFirstDeviceQuery", Nothing>;
  void (*UpdateAutoConfigurationItem)(CFeatureUIHandler* pHandler) = StandIn<"UpdateAutoConfigurationItem", Nothing>;
  // The device's answers onto the installable options.
  void (*ApplyDeviceAnswers)(COemUIPlugin* pPlugin) = StandIn<"ApplyDeviceAnswers", Nothing>;
  // The auto-configuration from the device's identification, while nothing was asked yet.
  void (*RunDeviceIdAutoConfiguration)(COemUIPlugin* pPlugin) = StandIn<"RunDeviceIdAutoConfiguration", Nothing>;
  void (*ApplyTrayFormLimits)(CFeatureUIHandler* pHandler) = StandIn<"ApplyTrayFormLimits", Nothing>;
  // The installed cartridges from the device; -1, 0, 6, 7 and 8 disable the item.
  LONG (*ConfigureCartridgeFromDevice)(CFeatureUIHandler* pHandler, LPCWSTR pszPrinterName) =
      StandIn<"ConfigureCartridgeFromDevice", Zero>;

  // ---- Device update ("Update Now") -------------------------------------------------------
  BOOL (*InitDeviceQueryWithOwner)(CDeviceQuery* pQuery, CXmlRuleEngine* pEngine, HMODULE hResourceModule) =
      StandIn<"InitDeviceQueryWithOwner", KeepQueryOwnerRule>;
  // COM initialised and the printer opened with full access into the query.
  BOOL (*OpenBidiPrinter)(CDeviceQuery* pQuery) = StandIn<"OpenBidiPrinter", No>;
  // The device answered and its answers were stored.
  BOOL (*UpdateFromDevice)(CDeviceQuery* pQuery, DWORD dwFlag) = StandIn<"UpdateFromDevice", No>;
  // The message box of a communication error.
  void (*ShowBidiError)(CDeviceQuery* pQuery) = StandIn<"ShowBidiError", Nothing>;
  void (*SetEACStatus)(CDeviceQuery* pQuery, DWORD dwStatus, HANDLE hPrinter) = StandIn<"SetEACStatus", Nothing>;
  // The stored answers onto the installable options, the rolls and the trays.
  void (*ApplyDeviceSettings)(CDeviceQuery* pQuery) = StandIn<"ApplyDeviceSettings", Nothing>;
  void (*ApplyRollConfiguration)(CDeviceQuery* pQuery) = StandIn<"ApplyRollConfiguration", Nothing>;
  // Each option of the item without a warning mark selected in turn.
  void (*SelectEachAllowedOption)(CDeviceQuery* pQuery, POPTITEM pItem) = StandIn<"SelectEachAllowedOption", Nothing>;
  // "NotifyDate" written unless the two multi-string lists are equal.
  void (*StampNotifyDate)(CDeviceQuery* pQuery, LPCWSTR pBefore, LPCWSTR pAfter, DWORD cBefore) =
      StandIn<"StampNotifyDate", Nothing>;

  // ---- Device communication ----------------------------------------------------------
  // The kind of a port and, for a network device, its address (260 characters).
  DWORD (*GetPortKind)(LPCWSTR pszPort, LPWSTR pszAddress) = StandIn<"GetPortKind", LocalPortKind>;
};
