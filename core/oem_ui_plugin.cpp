#include "core/oem_ui_plugin.h"

#include <cstring>
#include <new>

#include "core/class_factory.h"
#include "core/module_entry.h"
#include "core/private_devmode.h"
#include "platform/lasterror.h"
#include "platform/modules.h"
#include "platform/threads.h"

COemUIPlugin::COemUIPlugin() {
  m_pDevModeHelper = new (std::nothrow) CDriverUtility();
  InterlockedIncrement(&g_cLiveObjects);
}

COemUIPlugin::~COemUIPlugin() {
  if (m_pDriverUI) {
    m_pDriverUI->Release();
    m_pDriverUI = nullptr;
  }
  if (m_hResourceModule) {
    FreeLibrary(m_hResourceModule);
    m_hResourceModule = nullptr;
  }
  delete m_pDevModeHelper;
  m_pDevModeHelper = nullptr;
  if (m_pCoreHelper) {
    m_pCoreHelper->Release();
    m_pCoreHelper = nullptr;
  }
  InterlockedDecrement(&g_cLiveObjects);
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemUI2) || IsEqualIID(riid, IID_IPrintOemUI)) {
    *ppv = static_cast<IPrintOemUI2*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE COemUIPlugin::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG STDMETHODCALLTYPE COemUIPlugin::Release() {
  LONG cRef = InterlockedDecrement(&m_cRef);
  if (cRef == 0) delete this;
  return static_cast<ULONG>(cRef);
}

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
      return E_FAIL;
  }
  *pcbNeeded = sizeof(DWORD);
  if (cbSize != sizeof(DWORD)) return E_FAIL;
  memcpy(pBuffer, &dwValue, sizeof(dwValue));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  MarkModuleBusy();
  if (!m_pDevModeHelper) return E_FAIL;
  return HandleOemDevMode(m_pDevModeHelper, dwMode, pOemDMParam) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::PublishDriverInterface(IUnknown* pIUnknown) {
  if (!pIUnknown) return E_FAIL;
  HRESULT hr = S_OK;
  if (!m_pDriverUI) {
    void* pv = nullptr;
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &pv)) && pv) {
      m_pDriverUI = static_cast<IPrintOemDriverUI*>(pv);
      return S_OK;
    }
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
  return hr;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  (void)dwMode;
  (void)pOemCUIPParam;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  (void)pPSUIInfo;
  (void)lParam;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  (void)pPSUIInfo;
  (void)lParam;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                                                        PDEVMODEW pPublicDM, PVOID pOEMDM) {
  (void)poemuiobj;
  (void)pDQPInfo;
  (void)pPublicDM;
  (void)pOEMDM;
  MarkModuleBusy();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                           WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                           PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) {
  (void)poemuiobj;
  (void)hPrinter;
  (void)pDeviceName;
  (void)wCapability;
  (void)pOutput;
  (void)pPublicDM;
  (void)pOEMDM;
  (void)dwOld;
  (void)dwResult;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) {
  (void)dwLevel;
  (void)pDriverUpgradeInfo;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                     LPARAM lParam) {
  (void)pPrinterName;
  (void)iDriverEvent;
  (void)dwFlags;
  (void)lParam;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                    LPARAM lParam) {
  (void)dwDriverEvent;
  (void)dwLevel;
  (void)pDriverInfo;
  (void)lParam;
  MarkModuleBusy();
  // E_NOTIMPL also tells the core driver to do its own work.
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                          PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                                          ULONG* pcbProfileData, FLONG* pflProfileData) {
  (void)hPrinter;
  (void)poemuiobj;
  (void)pPublicDM;
  (void)pOEMDM;
  (void)ulQueryMode;
  (void)pvProfileData;
  (void)pcbProfileData;
  (void)pflProfileData;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) {
  (void)hWnd;
  (void)usMsg;
  (void)wParam;
  (void)lParam;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) {
  (void)hPrinter;
  (void)hHeap;
  (void)pwstrCartridges;
  MarkModuleBusy();
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::QueryJobAttributes(HANDLE hPrinter, PDEVMODE pDevmode, DWORD dwLevel,
                                                           LPBYTE lpAttributeInfo) {
  (void)hPrinter;
  (void)pDevmode;
  (void)dwLevel;
  (void)lpAttributeInfo;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::HideStandardUI(DWORD dwMode) {
  (void)dwMode;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUIPlugin::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                                      ULONG cbOut, PVOID pvOut, PINT piResult) {
  (void)hPrinter;
  (void)hdc;
  (void)iEsc;
  (void)cbIn;
  (void)pvIn;
  (void)cbOut;
  (void)pvOut;
  (void)piResult;
  if (!m_pDevModeHelper) return E_FAIL;
  MarkModuleBusy();
  return E_NOTIMPL;
}
