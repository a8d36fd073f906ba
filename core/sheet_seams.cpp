#include "core/sheet_seams.h"

#include "core/driver_utility.h"
#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

template <typename... Args>
void Nothing(Args...) {}
template <typename... Args>
BOOL No(Args...) {
  return FALSE;
}
template <typename... Args>
LONG Zero(Args...) {
  return 0;
}

BOOL FirstMediaId(CFeatureUIHandler*, LPCWSTR, const DWORD* pIds, LPCWSTR, DWORD cCount, LPDWORD pdwId) {
  if (pdwId) *pdwId = pIds && cCount ? pIds[0] : 0;
  return FALSE;
}
BOOL FirstBinId(CFeatureUIHandler*, LPCWSTR, const WORD* pIds, LPCWSTR, DWORD cCount, LPDWORD pdwId) {
  if (pdwId) *pdwId = pIds && cCount ? pIds[0] : 0;
  return FALSE;
}
BOOL NoText(CFeatureUIHandler*, LPWSTR pszText) {
  if (pszText) pszText[0] = 0;
  return FALSE;
}
// Without the feature rules a change on the tree asks nothing of the sheet.
LONG APIENTRY NoTreeCallback(PCPSUICBPARAM, POEMCUIPPARAM) { return CPSUICB_ACTION_NONE; }
// Without the port discovery every port is taken as local.
DWORD NoPortKind(LPCWSTR, LPWSTR pszAddress) {
  if (pszAddress) pszAddress[0] = 0;
  return kPortLocal;
}

bool HasSetting(CFeatureUIHandler* pHandler, LPCWSTR pszFeature, LPCWSTR pszExactly = nullptr) {
  LPWSTR setting = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, pszFeature, &setting) != kOptOk) return false;
  const bool ok = !pszExactly || kv_wcscmp(setting, pszExactly) == 0;
  LocalFree(setting);
  return ok;
}

constexpr SheetSeams kDefaultSheetSeams = {
    .UpdatePaperSizeLimits = Nothing,
    .GetManualFeedOrientation = Nothing,
    .ApplyMarginAndSpoolRules = Nothing,
    .SetCurrentQuickSetName = Nothing,
    .SaveWatermarkPool = Nothing,
    .ExportSettingsOnApply = Nothing,
    .IsProcessingVireo = No,
    .IsProcessingConvertDevmode = No,
    .GetDriverRegistryPath = DriverKeyPathRule,
    .SyncVireoDriverData = Nothing,
    .CallTicketManager = Zero,
    .ApplyDeviceSettingsUpdate = Nothing,
    .ApplyKcmLocks = Nothing,
    .ApplyAutoConfiguration = Nothing,
    .SyncResourceDataFiles = Nothing,
    .IsServicesTabShown = No,
    .CreateServicesPage = No,
    .ReleaseServicesPage = Nothing,
    .InitEffectsWatermarks = Nothing,
    .ValidateWatermarkSelection = Nothing,
    .FreeEffectsWatermarkLists = Nothing,
    .InitShortcutSelection = Nothing,
    .ReadInstalledCartridges = Nothing,
    .InitQuickSets = Nothing,
    .SelectQuickSetWatermark = Nothing,
    .QuickSetDiffers = No,
    .CreateDefaultWatermarks = Nothing,
    .IsLargeFormatPrinter = PlotlineClassRule,
    .IsPosterPrintingSupported = PosterSettingsRule,
    .IsMirrorPrintOff = No,
    .RefreshTrayCount = Nothing,
    .UpdateInputSlotItems = Nothing,
    .ApplyDisableColorSwitch = Nothing,
    .FillUserDefinedMediaOptions = Nothing,
    .ReadOutputBinMapData = Nothing,
    .ScanInputSlotOptions = Nothing,
    .IsMailboxAccessory = No,
    .BuildOutputBinList = Nothing,
    .AttachChangePushButton = Nothing,
    .HideDocumentTreeFeatures = Nothing,
    .ApplySendJobAsBitmapRule = No,
    .ReadSendJobAsBitmapMode = Nothing,
    .ApplyFilePortColorRule = Nothing,
    .SetBitsPerPixelForQualityGroup = Nothing,
    .ApplyItemHelpIndexes = Nothing,
    .ParseHueWiseOptions = Nothing,
    .SaveRevertibleSelections = Nothing,
    .MapMediaTypeNameToId = FirstMediaId,
    .MapInputBinNameToId = FirstBinId,
    .WriteConstraintTables = Nothing,
    .LoadCustomPaperSizes = Nothing,
    .ReadManualDuplexSettings = Nothing,
    .ApplyManualDuplexPaperRules = Nothing,
    .GetOutputBinOrientation = Nothing,
    .CachePrintQualitySetting = NoText,
    .DocumentPropertiesCallback = NoTreeCallback,
    .DevicePropertiesCallback = NoTreeCallback,
    .UpdateTrayFormTable = Nothing,
    .ApplyInputSlotDisplayNames = Nothing,
    .HideDeviceTreeFeatures = Nothing,
    .ApplyXmlDeviceSettings = Nothing,
    .RunFirstDeviceQuery = Nothing,
    .UpdateAutoConfigurationItem = Nothing,
    .ApplyDeviceAnswers = Nothing,
    .RunDeviceIdAutoConfiguration = Nothing,
    .UpdateCombinedMediaStatus = Nothing,
    .ApplyTrayFormLimits = Nothing,
    .SyncTrayItems = Nothing,
    .ConfigureCartridgeFromDevice = Zero,
    .CheckInstallDate = Nothing,
    .GetPortKind = NoPortKind,
    .StartProgram = No,
};

}  // namespace

BOOL PlotlineClassRule(CFeatureUIHandler* pHandler) {
  return pHandler && HasSetting(pHandler, u"KVPrinterClass", u"KVPlotline") ? TRUE : FALSE;
}

BOOL PosterSettingsRule(CFeatureUIHandler* pHandler) {
  if (!pHandler || !pHandler->m_pOemCUIPParam) return FALSE;
  const auto* stored = static_cast<const PrivateDevMode*>(pHandler->m_pOemCUIPParam->pOEMDM);
  return stored && stored->dwSpoolPath == kSpoolEmfKvprproc && HasSetting(pHandler, u"KVPosterPrinting") &&
                 HasSetting(pHandler, u"KVPosterPrintingOption")
             ? TRUE
             : FALSE;
}

BOOL DriverKeyPathRule(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath) {
  if (!pUtility || !pszDriverName || !*pszDriverName || !pszPath) return FALSE;
  DWORD version = 3;
  WCHAR environment[MAX_PATH] = u"Windows x64";
  if (pUtility->m_pszEnvironmentName && *pUtility->m_pszEnvironmentName)
    StringCchCopyW(environment, MAX_PATH, pUtility->m_pszEnvironmentName);
  LPBYTE buffer = nullptr;
  if (hPrinter && pUtility->QueryDriverInfo3(hPrinter, &buffer)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer);
    version = info->cVersion;
    if (!(pUtility->m_pszEnvironmentName && *pUtility->m_pszEnvironmentName) && info->pEnvironment &&
        *info->pEnvironment)
      StringCchCopyW(environment, MAX_PATH, info->pEnvironment);
    LocalFree(buffer);
  }
  return SUCCEEDED(StringCchPrintfW(pszPath, MAX_PATH,
                                    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\%s\\Drivers\\"
                                    u"Version-%u\\%s",
                                    environment, version, pszDriverName))
             ? TRUE
             : FALSE;
}

SheetSeams DefaultSheetSeams() { return kDefaultSheetSeams; }

constinit SheetSeams g_SheetSeams = kDefaultSheetSeams;
