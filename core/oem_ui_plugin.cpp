

/*
 * Implements the plug-in object that the core printer driver calls for its sheets, events and
 * print jobs. Most entry points mark the module busy, hand the call with this object to a free
 * handler function and turn the answer into an HRESULT. The upgrade, driver-event, color-profile
 * and font-installer calls do part of the work here. Feature checks read the option tree kept in
 * the handler, so their answers depend on which tree is kept at that moment. References from
 * PublishDriverInterface and the page objects last until the destructor, which runs when Release
 * drops the last reference.
 */
#include "config/config_import.h"
#include "config/font_installer.h"
#include "core/class_factory.h"
#include "core/common_ui_prop.h"
#include "core/device_capabilities.h"
#include "core/document_events.h"
#include "core/extension_events.h"
#include "core/feature_rule_file.h"
#include "core/module_entry.h"
#include "core/oem_ui_plugin.h"
#include "core/printer_events.h"
#include "core/system_version.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/tray_form_table.h"
#include "core/user_storage.h"
#include <cstring>
#include <new>
#include "platform/devmode.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/threads.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "platform/wstr.h"

namespace {

// Profile option names above this length are refused; decoded names are file names.
constexpr size_t kCchProfileOptionMost = 255;
// Counted in characters with the terminator, so a name at the limit above always fits: 255 + 1 is
// less than 260.
constexpr DWORD kCchProfileFileName = 260;

// The printer data that carries the driver name the printer publishes.
constexpr const WCHAR* kDsSpoolerKey = u"DsSpooler";
constexpr const WCHAR* kDsDriverNameValue = u"driverName";
// A size in bytes, as the spooler call wants it: 520 bytes hold 260 WCHARs.
constexpr DWORD kCbDsDriverName = 520;

}  // namespace

// Copies the keyword one character at a time and turns each two-character escape into one output
// character, so the result is never longer than the input. For example "My_0RGB_1icm" becomes "My
// RGB.icm". A null option gives an empty string, and a zero-sized buffer is left untouched.
void DecodeProfileOptionName(LPCWSTR pszOption, LPWSTR pszOut, DWORD cchOut) {
  if (!pszOut || cchOut == 0) return;
  DWORD at = 0;
  for (LPCWSTR p = pszOption; p && *p && at + 1 < cchOut; ++p) {
    WCHAR c = *p;
    // An underscore that ends the keyword has no code after it and is copied as it stands; testing
    // p[1] also keeps the step below from passing the terminator.
    if (c == u'_' && p[1]) {
      switch (*++p) {
        case u'0': c = u' '; break;
        case u'1': c = u'.'; break;
        case u'2': c = u'-'; break;
        case u'3': c = u'('; break;
        case u'4': c = u')'; break;
        case u'5': c = u'+'; break;
        case u'_': c = u'_'; break;
        default:
          pszOut[at] = 0;
          return;
      }
    }
    // The loop condition has kept one place free, so the terminator after the loop always has
    // room.
    pszOut[at++] = c;
  }
  pszOut[at] = 0;
}

COemUIPlugin::COemUIPlugin() {
  // A failed allocation leaves null instead of throwing, since a constructor has no result to
  // report. GetInfo, DevMode and DocumentEvent test the pointer and answer E_FAIL.
  m_pDevModeHelper = new (std::nothrow) CDriverUtility();
  InterlockedIncrement(&g_cLiveObjects);
}

// Private, so that an object can end only through Release. These steps let go of what the object
// holds by plain pointer or handle; the embedded members are still whole while they run.
COemUIPlugin::~COemUIPlugin() {
  if (m_pDriverUI) {
    m_pDriverUI->Release();
    m_pDriverUI = nullptr;
  }
  if (m_hResourceModule) {
    FreeLibrary(m_hResourceModule);
    m_hResourceModule = nullptr;
  }
  FreeEventActionTable(m_pEventTable);
  m_pEventTable = nullptr;
  if (!m_ExtensionModules.IsEmpty()) m_ExtensionModules.FreeExtensionModules();
  FreePrinterInfoLists(&m_PrinterInfo);
  delete m_pDevModeHelper;
  m_pDevModeHelper = nullptr;
  // The page objects are given this object, so they go before the core helper is released and
  // before the embedded members are destroyed.
  DestroyPageObjects(this);
  if (m_pCoreHelper) {
    m_pCoreHelper->Release();
    m_pCoreHelper = nullptr;
  }
  // Pairs with the constructor's increment and comes last, so the object still counts as live
  // while the steps above run.
  InterlockedDecrement(&g_cLiveObjects);
}

void COemUIPlugin::UseSeams(const ModuleSeams* pSeams) {
  m_pSeams = pSeams ? pSeams : &kStandInSeams;
  // The helpers of the embedded utility call some of them too.
  m_Utility.UseSeams(m_pSeams);
  // The quick sets carry a utility of their own, which has to be switched separately or it would
  // go on with the earlier table.
  m_QuickSets.m_Utility.UseSeams(m_pSeams);
}

// Any result other than kOptOk counts as "not on", so a feature the driver does not know and a
// failed read look the same to the caller. The setting is a copy allocated for this call and is
// freed here.
bool COemUIPlugin::FeatureIsTrue(LPCWSTR pszFeature) {
  LPWSTR pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(KeptOptionTree(), pszFeature, &pszSetting) != kOptOk) return false;
  bool on = kv_wcsicmp(pszSetting, u"TRUE") == 0;
  LocalFree(pszSetting);
  return on;
}

// One pointer serves all three interface ids, because IPrintOemUI2 extends IPrintOemUI, which in
// turn extends IUnknown.
HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI2) || IsEqualIID(riid, IID_IPrintOemUI)) {
    *ppv = static_cast<IPrintOemUI2*>(this);
    // The reference belongs to the caller, who gives it back with Release.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE COemUIPlugin::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE COemUIPlugin::Release() {
  // The new count is kept in a local because the object, and m_cRef with it, is gone once the
  // delete has run. The count starts at 1, so the creator holds the first reference.
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

// Each answer is a single DWORD. The helper-interface question is settled first because it needs
// no pcbNeeded; the other modes need both pointers.
HRESULT STDMETHODCALLTYPE COemUIPlugin::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  MarkModuleBusy();
  if (!m_pDevModeHelper) return E_FAIL;

  // The core driver asks for the helper interfaces with a DWORD buffer; its size is
  // not checked, but a missing buffer is refused rather than written through.
  if (dwMode == OEMGI_GETREQUESTEDHELPERINTERFACES) {
    if (!pBuffer) {
      SetLastError(ERROR_INVALID_DATA);
      return E_FAIL;
    }
    DWORD dwRequested = OEMPUBLISH_IPRINTCOREHELPER;
    memcpy(pBuffer, &dwRequested, sizeof(dwRequested));
    return S_OK;
  }

  if (!pBuffer || !pcbNeeded) {
    SetLastError(ERROR_INVALID_DATA);
    return E_FAIL;
  }

  DWORD dwValue;
  switch (dwMode) {
    case OEMGI_GETSIGNATURE:
      dwValue = kPluginSignature;
      break;
    case OEMGI_GETINTERFACEVERSION:
      dwValue = PRINTER_OEMINTF_VERSION;
      break;
    case OEMGI_GETVERSION:
      dwValue = kPluginVersion;
      break;
    default:
      // An unknown mode leaves the buffer and the needed size untouched.
      return E_FAIL;
  }
  *pcbNeeded = sizeof(DWORD);
  // The needed size has been stored by now, so a caller with the wrong size learns the right one.
  // The size must match exactly: a buffer of 8 bytes is refused as well as one of 2.
  if (cbSize != sizeof(DWORD)) return E_FAIL;
  memcpy(pBuffer, &dwValue, sizeof(dwValue));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  MarkModuleBusy();
  if (!m_pDevModeHelper) return E_FAIL;
  return HandleOemDevMode(m_pDevModeHelper, dwMode, pOemDMParam) ? S_OK : E_FAIL;
}

// May be called several times with different objects. Each call stores at most one interface,
// trying the driver UI first and the core helper second, and the destructor releases the reference
// that QueryInterface gave.
HRESULT STDMETHODCALLTYPE COemUIPlugin::PublishDriverInterface(IUnknown* pIUnknown) {
  if (!pIUnknown) return E_FAIL;
  HRESULT hr = S_OK;
  if (!m_pDriverUI) {
    void* pv = nullptr;
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &pv)) && pv) {
      m_pDriverUI = static_cast<IPrintOemDriverUI*>(pv);
      return S_OK;
    }
    // Not final yet: the object may still offer the core helper, and finding that turns the call
    // into a success.
    hr = E_FAIL;
  }
  if (!m_pCoreHelper) {
    void* pv = nullptr;
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintCoreHelper, &pv)) && pv) {
      m_pCoreHelper = static_cast<IPrintCoreHelper*>(pv);
      return S_OK;
    }
    return E_FAIL;
  }
  // Reached only when the core helper is already held. It is S_OK when the driver UI was held too,
  // and E_FAIL when this object could not supply it.
  return hr;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  MarkModuleBusy();
  // The handler's answer is a number, and only one above zero counts as success.
  return HandleCommonUIProp(this, dwMode, pOemCUIPParam) > 0 ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  MarkModuleBusy();
  // The leading "::" picks the free function. Without it the name would find this member, which
  // takes no object argument.
  return ::DocumentPropertySheets(this, pPSUIInfo, lParam);
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  MarkModuleBusy();
  return ::DevicePropertySheets(this, pPSUIInfo, lParam);
}

// Looks at none of its arguments and writes nothing, so the call succeeds for every job.
HRESULT STDMETHODCALLTYPE COemUIPlugin::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) {
  MarkModuleBusy();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                           WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                           PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) {
  MarkModuleBusy();
  // Without a place for the answer there is nothing to compute, and the call still counts as
  // handled.
  if (!dwResult) return S_OK;
  HandleDeviceCapabilities(this, poemuiobj, hPrinter, pDeviceName, wCapability, pOutput, pPublicDM, pOEMDM, dwOld,
                           dwResult);
  // Paper sources never fall below the core driver's own answer.
  if ((wCapability == DC_BINS || wCapability == DC_BINNAMES) && *dwResult < dwOld) *dwResult = dwOld;
  return S_OK;
}

// Reports S_OK on every path, so neither an unknown level nor a printer that cannot be opened
// fails the upgrade.
HRESULT STDMETHODCALLTYPE COemUIPlugin::UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) {
  if (!pDriverUpgradeInfo || (dwLevel != 1 && dwLevel != 2)) return S_OK;
  // Both levels begin with the printer's name.
  LPCWSTR pszPrinter = reinterpret_cast<PDRIVER_UPGRADE_INFO_1W>(pDriverUpgradeInfo)->pPrinterName;
  CheckPrintProcessor(this, pszPrinter);
  HANDLE hPrinter = OpenPrinterFullAccess(pszPrinter);
  // Zero-filled, with room for exactly kCbDsDriverName bytes.
  WCHAR published[kCbDsDriverName / sizeof(WCHAR)] = {};
  BOOL bSame = FALSE;
  if (hPrinter) {
    DWORD type = 0, cb = 0;
    if (GetPrinterDataExW(hPrinter, kDsSpoolerKey, kDsDriverNameValue, &type, reinterpret_cast<LPBYTE>(published),
                          kCbDsDriverName, &cb) == ERROR_SUCCESS) {
      // Registry text may come back without a terminator, so the last WCHAR is forced to zero
      // before the comparison.
      published[kCbDsDriverName / sizeof(WCHAR) - 1] = 0;
      LPCWSTR pszNew = reinterpret_cast<PDRIVER_UPGRADE_INFO_2W>(pDriverUpgradeInfo)->pName;
      bSame = dwLevel == 2 && pszNew && kv_wcscmp(published, pszNew) == 0;
    }
  }
  // Runs even when the printer could not be opened or its data not read; bSame is then still
  // FALSE.
  ApplyManagedConfiguration(this, pszPrinter, 3, bSame);
  if (hPrinter) ClosePrinter(hPrinter);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                     LPARAM lParam) {
  MarkModuleBusy();
  // As with CommonUIProp, only an answer above zero is a success.
  return HandlePrinterEvent(this, pPrinterName, iDriverEvent, dwFlags, lParam) > 0 ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                    LPARAM lParam) {
  MarkModuleBusy();
  HANDLE hPrinter = nullptr;
  WCHAR szName[256] = {};
  bool described = false;
  // Levels 2 and 3 begin with the same fields, so one cast serves both. Level 1 holds the name
  // alone and so carries no environment.
  if (pDriverInfo && dwLevel >= 1 && dwLevel <= 3) {
    LPCWSTR pszName = dwLevel == 1 ? reinterpret_cast<PDRIVER_INFO_1W>(pDriverInfo)->pName
                                   : reinterpret_cast<PDRIVER_INFO_2W>(pDriverInfo)->pName;
    if (pszName) StringCchCopyW(szName, 256, pszName);
    if (dwLevel >= 2) m_Handler.m_Utility.SetDriverEnvironmentName(reinterpret_cast<PDRIVER_INFO_2W>(pDriverInfo)->pEnvironment);
    // A failed open does not end the work: the handle is reset to null, and the description is
    // looked up with that and the name.
    if (pszName && !OpenPrinterW(pszName, &hPrinter, nullptr)) hPrinter = nullptr;
    described = LoadExtensionDescription(this, hPrinter, szName) != FALSE;
  }
  // Only initialize and delete reach the extensions; other events pass without being forwarded.
  if (described) {
    if (dwDriverEvent == DRIVER_EVENT_INITIALIZE)
      ForwardDriverEventToExtensions(this, dwDriverEvent, dwLevel, pDriverInfo, lParam, kExtDriverEventInit);
    else if (dwDriverEvent == DRIVER_EVENT_DELETE)
      ForwardDriverEventToExtensions(this, dwDriverEvent, dwLevel, pDriverInfo, lParam, kExtDriverEventDelete);
  }
  if (hPrinter) ClosePrinter(hPrinter);
  // E_NOTIMPL also tells the core driver to do its own work.
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                          PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                                          ULONG* pcbProfileData, FLONG* pflProfileData) {
  MarkModuleBusy();
  // Only the device profile query is answered, and all the pointers used below are checked here.
  // pvProfileData may be null, which is how a caller asks for the size alone.
  if (hPrinter == INVALID_HANDLE_VALUE || !poemuiobj || !poemuiobj->pOemUIProcs || !pPublicDM || !pOEMDM ||
      !pcbProfileData || !pflProfileData || ulQueryMode != QCP_DEVICEPROFILE)
    return E_FAIL;

  // Outside a sheet the features are read through a block of this call's own.
  OEMCUIPPARAM temporary{};
  // With a sheet open its own tree is used and left in place. Otherwise the temporary block is
  // kept for the length of this call.
  bool borrowed = KeptOptionTree() == nullptr;
  if (borrowed) {
    temporary.cbSize = sizeof(OEMCUIPPARAM);
    temporary.poemuiobj = poemuiobj;
    temporary.hPrinter = hPrinter;
    temporary.pPublicDM = pPublicDM;
    temporary.pOEMDM = pOEMDM;
    KeepOptionTree(&temporary);
  }

  HRESULT hr = E_FAIL;
  LPWSTR pszSpace = nullptr;
  LPWSTR pszProfile = nullptr;
  if (m_Utility.GetDriverSettingW(KeptOptionTree(), u"KVInputColorSpace", &pszSpace) == kOptOk &&
      kv_wcsicmp(pszSpace, u"ICM") == 0 && LoadFeatureRuleFile(this)) {
    // The macros run on the kept tree before the profile option is read, so the read below sees
    // the tree as they leave it.
    m_RuleEngine.RunFeatureMacros(u"ICCProfileFileName", nullptr, KeptOptionTree());
    if (m_Utility.GetDriverSettingW(KeptOptionTree(), u"KVICCProfileName", &pszProfile) == kOptOk &&
        kv_wcslen(pszProfile) <= kCchProfileOptionMost) {
      WCHAR name[kCchProfileFileName];
      DecodeProfileOptionName(pszProfile, name, kCchProfileFileName);
      // Bytes, terminator included: "a.icm" has 5 characters and needs (5 + 1) * 2 = 12.
      ULONG needed = static_cast<ULONG>((kv_wcslen(name) + 1) * sizeof(WCHAR));
      if (pvProfileData && *pcbProfileData >= needed) {
        std::memcpy(pvProfileData, name, needed);
        *pflProfileData = QCP_PROFILEDISK;
        hr = S_OK;
      } else {
        *pcbProfileData = needed;
        // The result stays E_FAIL. The last error and the stored size tell the caller to come back
        // with a larger buffer.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
      }
    }
  }
  if (pszSpace) LocalFree(pszSpace);
  if (pszProfile) LocalFree(pszProfile);
  // The block lives on this call's stack, so it must be taken back before returning. For that
  // reason nothing returns early once the tree has been borrowed.
  if (borrowed) KeepOptionTree(nullptr);
  return hr;
}

// With the feature on, the answer is S_OK whether or not a dialog was shown. With it off,
// E_NOTIMPL leaves the request to the core driver.
HRESULT STDMETHODCALLTYPE COemUIPlugin::FontInstallerDlgProc(HWND hWnd, UINT, WPARAM, LPARAM lParam) {
  MarkModuleBusy();
  if (!FeatureIsTrue(u"KVFontInstaller")) return E_NOTIMPL;
  // The dialog gets a handler of its own, with just the resource module and m_dwPdl taken over
  // from the object's handler.
  CFeatureUIHandler handler;
  handler.m_Utility.m_hResourceModule = m_Handler.m_Utility.m_hResourceModule;
  handler.m_dwPdl = m_Handler.m_dwPdl;
  auto* pParam = reinterpret_cast<POEMFONTINSTPARAM>(lParam);
  FontInstallerContext context{};
  context.pFontInstParam = pParam;
  context.pHandler = &handler;
  context.pPrinterInfo = &m_PrinterInfo;
  // The dialog opens only when the caller may change the settings and gave a parent window.
  // DialogBoxParamW returns after the dialog has ended, so the context can live on the stack.
  if (pParam && pParam->dwFlags == FG_CANCHANGE && hWnd) {
    const WORD templateId = m_Handler.m_bRightToLeft ? kIdDlgFontInstallRtl : kIdDlgFontInstall;
    DialogBoxParamW(g_hModule, MAKEINTRESOURCEW(templateId), hWnd, FontInstallDialogProc,
                    reinterpret_cast<LPARAM>(&context));
    // A dialog that ended without its own Cancel or OK leaves its rows behind.
    FreeFontRows(&context);
  }
  return S_OK;
}

// Does no font work itself; the answer only tells whether the font installer feature is on.
HRESULT STDMETHODCALLTYPE COemUIPlugin::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) {
  MarkModuleBusy();
  return FeatureIsTrue(u"KVFontInstaller") ? S_OK : E_NOTIMPL;
}

// This method and the next do not take part, and E_NOTIMPL says so to the core driver.
HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryJobAttributes(HANDLE, PDEVMODE, DWORD, LPBYTE) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE COemUIPlugin::HideStandardUI(DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE COemUIPlugin::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                                      ULONG cbOut, PVOID pvOut, PINT piResult) {
  if (!m_pDevModeHelper) return E_FAIL;
  // Set before any other check, so that the early return below already carries a valid result. The
  // handler gets the same pointer and can replace it.
  if (piResult) *piResult = DOCUMENTEVENT_SUCCESS;
  MarkModuleBusy();
  // Printing never waits on a printer whose installation has not completed.
  if (!IsInstallationComplete(hPrinter)) return S_OK;
  // The version test comes first, so the two printer look-ups run only on systems before Windows
  // XP.
  if (!IsWindowsXPOrLater() && m_Utility.IsPostScriptDriver(hPrinter) && !IsPSDocumentEventEnabled(this, hPrinter)) {
    if (piResult) *piResult = DOCUMENTEVENT_UNSUPPORTED;
    return E_NOTIMPL;
  }
  return HandleDocumentEvent(this, hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult) ? S_OK : E_FAIL;
}
