// The plug-in object: what the core driver creates through the class factory and calls
// for the whole life of a sheet, an event or a print job.
#pragma once
#include "core/driver_utility.h"
#include "platform/printoem.h"

// The plug-in's signature: the four bytes "IUVK" in memory.
inline constexpr DWORD kPluginSignature = 'I' | ('U' << 8) | ('V' << 16) | (static_cast<DWORD>('K') << 24);
// The plug-in's version, also the version of its private device mode.
inline constexpr DWORD kPluginVersion = 0x00110010;

class COemUIPlugin final : public IPrintOemUI2 {
 public:
  COemUIPlugin();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IPrintOemCommon
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;

  // IPrintOemUI
  HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override;
  HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                                            PVOID pOEMDM) override;
  HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                               WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                               DWORD dwOld, DWORD* dwResult) override;
  HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                         LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                        LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                              PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                              ULONG* pcbProfileData, FLONG* pflProfileData) override;
  HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;

  // IPrintOemUI2
  HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODE pDevmode, DWORD dwLevel,
                                               LPBYTE lpAttributeInfo) override;
  HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) override;
  HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                          PVOID pvOut, PINT piResult) override;

  // The core driver's interfaces kept by PublishDriverInterface (not owned by callers).
  IPrintOemDriverUI* DriverInterface() const { return m_pDriverUI; }
  IPrintCoreHelper* CoreHelper() const { return m_pCoreHelper; }
  CDriverUtility* DevModeHelper() const { return m_pDevModeHelper; }

 private:
  ~COemUIPlugin();

  HMODULE m_hResourceModule = nullptr;  // the maker's resource module, loaded on demand
  CDriverUtility m_Utility;
  IPrintOemDriverUI* m_pDriverUI = nullptr;
  LONG m_cRef = 1;
  CDriverUtility* m_pDevModeHelper = nullptr;  // null when its allocation failed
  IPrintCoreHelper* m_pCoreHelper = nullptr;
};
