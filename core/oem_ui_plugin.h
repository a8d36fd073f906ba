// The plug-in object: what the core driver creates through the class factory and calls
// for the whole life of a sheet, an event or a print job. It owns the per-sheet state
// and hands each call on to the part that does the work (see core/seams.h).
#pragma once
#include "core/driver_utility.h"
#include "core/extension_modules.h"
#include "core/printer_info_block.h"
#include "core/sheet_objects.h"
#include "platform/compstui.h"
#include "platform/printoem.h"
#include "rules/xml_rule_engine.h"

// The plug-in's signature: the four bytes "IUVK" in memory.
inline constexpr DWORD kPluginSignature = 'I' | ('U' << 8) | ('V' << 16) | (static_cast<DWORD>('K') << 24);
// The plug-in's version, also the version of its private device mode.
inline constexpr DWORD kPluginVersion = 0x00110010;

// The page contexts of the tabs, in the order the object keeps them.
enum PageContextIndex : DWORD {
  kPageColor,
  kPageAbout,
  kPageEffects,
  kPageJobStorage,
  kPagePaperQuality,
  kPageAccounting,
  kPageOutput,
  kPageShortcuts,
  kPageContextCount
};

// The profile file name that a profile option keyword stands for: "_0" a blank, "_1"
// ".", "_2" "-", "_3" "(", "_4" ")", "_5" "+", "__" "_"; any other escape ends the name.
// At most cchOut - 1 characters are written.
void DecodeProfileOptionName(LPCWSTR pszOption, LPWSTR pszOut, DWORD cchOut);

struct ServicesPageRecord;
class CColorPage;
class CAboutPage;
class CJobStoragePage;
class CPaperQualityPage;
class CPagePreview;
class COutputPage;
class CFinishingPage;
class CEffectsPage;
class CShortcutsPage;
class CAccountingPage;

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
  CDriverUtility* Utility() { return &m_Utility; }
  CFeatureUIHandler* Handler() { return &m_Handler; }
  CQuickSets* QuickSets() { return &m_QuickSets; }
  CWatermarkPool* WatermarkPool() { return &m_WatermarkPool; }
  CXmlRuleEngine* RuleEngine() { return &m_RuleEngine; }
  PrinterInfoBlock* PrinterInfo() { return &m_PrinterInfo; }
  CExtensionModuleList* ExtensionModules() { return &m_ExtensionModules; }
  PageContext* PageContextOf(PageContextIndex index) { return &m_aPageContexts[index]; }
  PageContext* FinishingContext() { return &m_FinishingContext; }
  OIEXT* TreeItemHelp() { return &m_TreeItemHelp; }

  // The option tree of the open sheet, kept in the handler. The sheet's end must hand
  // back null, so that no method reads the block of a sheet that is gone.
  POEMCUIPPARAM KeptOptionTree() const { return m_Handler.m_pOemCUIPParam; }
  void KeepOptionTree(POEMCUIPPARAM pParam) { m_Handler.m_pOemCUIPParam = pParam; }

  // Whether the feature reads "TRUE" (any case) on the kept option tree.
  bool FeatureIsTrue(LPCWSTR pszFeature);

  // The stand-ins of the bodies still to be written (core/seams.h). A test hands in a
  // table of its own, which outlives the object's calls; null goes back to the module's.
  const ModuleSeams& Seams() const { return *m_pSeams; }
  void UseSeams(const ModuleSeams* pSeams);

 private:
  ~COemUIPlugin();

  // Members in the order the object builds them. The destructor's explicit steps run
  // first; then the embedded objects go in reverse order.
 public:
  HMODULE m_hResourceModule = nullptr;  // KVDLGLIB, loaded on demand; unloaded by the destructor

 private:
  CDriverUtility m_Utility;
  CQuickSets m_QuickSets;
  CWatermarkPool m_WatermarkPool;
  CFeatureUIHandler m_Handler;
  CXmlRuleEngine m_RuleEngine;
  IPrintOemDriverUI* m_pDriverUI = nullptr;
  LONG m_cRef = 1;
  CDriverUtility* m_pDevModeHelper = nullptr;  // null when its allocation failed
  PageContext m_aPageContexts[kPageContextCount] = {};
  OIEXT m_TreeItemHelp = {sizeof(OIEXT), 0, nullptr, nullptr, {}};
  PrinterInfoBlock m_PrinterInfo = {};

 public:
  ServicesPageRecord* m_pServicesPage = nullptr;  // built by the Services tab; freed at sheet end

 private:
  PageContext m_FinishingContext = {};

 public:
  EventActionList* m_pEventTable = nullptr;  // kExtensionEventCount lists, built once

 private:
  CExtensionModuleList m_ExtensionModules;
  IPrintCoreHelper* m_pCoreHelper = nullptr;

 public:
  // The device answers, owned by the device query.
  LPVOID m_apDeviceAnswers[2][6] = {};
  LPVOID m_pDeviceTrayRecords = nullptr;

  // The page objects of the tabs, created with the sheets.
  CColorPage* m_pColorPage = nullptr;
  CAboutPage* m_pAboutPage = nullptr;
  CJobStoragePage* m_pJobStoragePage = nullptr;
  CPaperQualityPage* m_pPaperQualityPage = nullptr;
  CPagePreview* m_pPagePreview = nullptr;
  COutputPage* m_pOutputPage = nullptr;
  CFinishingPage* m_pFinishingPage = nullptr;
  CEffectsPage* m_pEffectsPage = nullptr;
  CShortcutsPage* m_pShortcutsPage = nullptr;
  CAccountingPage* m_pAccountingPage = nullptr;

  // What the document sheet decided for the tabs the other tabs ask about.
  BOOL m_bOutputTabOffered = FALSE;      // a finishing accessory is configured
  BOOL m_bAccountingTabOffered = FALSE;  // "KVAccountingTabDisplay" has a setting

 private:
  const ModuleSeams* m_pSeams = &kStandInSeams;
};
