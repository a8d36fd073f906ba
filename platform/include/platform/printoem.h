// The core printer driver's plug-in interfaces, as a user-interface plug-in sees them:
// the interfaces the plug-in implements (IPrintOemUI, IPrintOemUI2,
// IPrintOemPrintTicketProvider) and those the core driver hands it (IPrintOemDriverUI,
// IPrintCoreUI2, IPrintCoreHelper), with their identifiers and the values their
// methods take. Slots are declared in the documented order.
#pragma once
#include "platform/base.h"
#include "platform/com.h"
#include "platform/oemdata.h"
#include "platform/oleauto.h"

// ---------------------------------------------------------------------------------
// Records passed through the interfaces. They belong to the spooler, the common
// property-sheet interface and the core driver, whose headers give them their fields;
// here they are only named. The tags are the system's, so that a later full
// definition of the same tag completes these declarations.
// ---------------------------------------------------------------------------------
struct _devicemodeW;
// Repeats the declaration in oemdata.h; C++ accepts a typedef declared twice as long as both name
// the same type. A DEVMODEW is reached through pointers here, so none of its fields or its size is
// needed.
typedef struct _devicemodeW DEVMODEW, *PDEVMODEW, *LPDEVMODEW;
// These names are fixed to the wide form, with no switch on a character-set macro. PDEVMODE in
// IPrintOemUI2 is therefore the same type as PDEVMODEW in IPrintOemUI.
typedef DEVMODEW DEVMODE;
typedef PDEVMODEW PDEVMODE;
typedef LPDEVMODEW LPDEVMODE;

// OEMDMPARAM, OEMCUIPPARAM and OEMUIOBJ are already complete through oemdata.h. Naming them again
// changes nothing while the tags stay equal; a different tag would make the typedefs clash.
struct _OEMDMPARAM;
typedef struct _OEMDMPARAM OEMDMPARAM, *POEMDMPARAM;
struct _OEMCUIPPARAM;
typedef struct _OEMCUIPPARAM OEMCUIPPARAM, *POEMCUIPPARAM;
struct _OEMUIOBJ;
typedef struct _OEMUIOBJ OEMUIOBJ, *POEMUIOBJ;
struct _PROPSHEETUI_INFO;
typedef struct _PROPSHEETUI_INFO PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;
struct _DEVQUERYPRINT_INFO;
typedef struct _DEVQUERYPRINT_INFO DEVQUERYPRINT_INFO, *PDEVQUERYPRINT_INFO;
// No method below has a parameter of this type: the record travels through the untyped pBuffer of
// GetInfo, in mode OEMGI_GETPUBLISHERINFO.
struct _PUBLISHERINFO;
typedef struct _PUBLISHERINFO PUBLISHERINFO, *PPUBLISHERINFO;

// The MSXML document that carries print tickets and print capabilities.
struct IXMLDOMDocument2;

// Flag word of QueryColorProfile's last parameter, which tells how the profile is delivered.
typedef ULONG FLONG;

// A feature keyword and one of its option keywords (IPrintCoreHelper).
typedef struct _PRINT_FEATURE_OPTION {
  // Both members are 8-bit strings that the record merely points to, so the text has to outlive
  // the record.
  PCSTR pszFeature;
  PCSTR pszOption;
} PRINT_FEATURE_OPTION, *PPRINT_FEATURE_OPTION;

// ---------------------------------------------------------------------------------
// Values of the plug-in interfaces.
// ---------------------------------------------------------------------------------

// The interface version a plug-in reports for OEMGI_GETINTERFACEVERSION.
#define PRINTER_OEMINTF_VERSION 0x00010000u

// IPrintOemUI::GetInfo modes.
#define OEMGI_GETSIGNATURE 1u
#define OEMGI_GETINTERFACEVERSION 2u
#define OEMGI_GETVERSION 3u
#define OEMGI_GETPUBLISHERINFO 4u
#define OEMGI_GETREQUESTEDHELPERINTERFACES 5u

// Helper interfaces a plug-in can ask for with OEMGI_GETREQUESTEDHELPERINTERFACES.
#define OEMPUBLISH_DEFAULT 0u
// A plug-in writes this value to GetInfo's buffer; the core driver's choice of interface for
// PublishDriverInterface follows from that answer.
#define OEMPUBLISH_IPRINTCOREHELPER 1u

// The DevMode and CommonUIProp modes are in oemdata.h.

// IPrintOemUI::QueryColorProfile query mode and profile flags.
#define QCP_DEVICEPROFILE 0x0000u
// Shares the value 1 with QCP_PROFILEMEMORY, but the two never meet: this one is passed in
// ulQueryMode, the other comes back through pflProfileData.
#define QCP_SOURCEPROFILE 0x0001u
// With this flag pvProfileData receives the profile's bytes; with QCP_PROFILEDISK it receives the
// name of a profile file. A caller has to look at the flag before it reads the buffer.
#define QCP_PROFILEMEMORY 0x0001u
#define QCP_PROFILEDISK 0x0002u

// IPrintOemDriverUI::DrvUpdateUISetting modes.
#define OEMCUIP_DOCPROP_UPDATE 1u
// The update modes have the same values as OEMCUIP_DOCPROP (1) and OEMCUIP_PRNPROP (2), so the
// mode given to CommonUIProp can be passed on unchanged.
#define OEMCUIP_PRNPROP_UPDATE 2u

// IPrintOemPrintTicketProvider::BindPrinter options.
typedef enum {
  OEMPT_DEFAULT = 0x00000000,
  OEMPT_NOSNAPSHOT = 0x00000001,
} EOEMPTOPTS;
// BindPrinter takes the pointer form because the provider writes its choice there for the caller
// to read.
typedef EOEMPTOPTS OEMPTOPTS, *POEMPTOPTS;

// IPrintOemUI::UpgradePrinter: level 1 and level 2 upgrade information.
typedef struct _DRIVER_UPGRADE_INFO_1W {
  // Level 2 starts with the same two pointers at offsets 0 and 8, so these fields can be read
  // alike at either level. Anything after them exists at level 2 only.
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
} DRIVER_UPGRADE_INFO_1W, *PDRIVER_UPGRADE_INFO_1W;

typedef struct _DRIVER_UPGRADE_INFO_2W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
  // A 4-byte field at offset 16 among 8-byte pointers: the compiler adds 4 bytes of padding, which
  // puts pName at 24 rather than 20.
  DWORD cVersion;
  LPWSTR pName;  // the new driver's name
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  // A multi-string: each name ends with a zero and an empty name ends the list, as in "A", 0, "B",
  // 0, 0. Ordinary string functions stop after the first name.
  LPWSTR pszzPreviousNames;
} DRIVER_UPGRADE_INFO_2W, *PDRIVER_UPGRADE_INFO_2W;

static_assert(sizeof(DRIVER_UPGRADE_INFO_1W) == 16, "DRIVER_UPGRADE_INFO_1W layout");
// Two pointers take 16 bytes, cVersion with its padding 8, and the ten pointers from pName on 80,
// which makes 104. The last of them starts at 104 - 8 = 96. Checking both ends catches a field
// added, dropped or resized in between.
static_assert(sizeof(DRIVER_UPGRADE_INFO_2W) == 104 && offsetof(DRIVER_UPGRADE_INFO_2W, pName) == 24 &&
                  offsetof(DRIVER_UPGRADE_INFO_2W, pszzPreviousNames) == 96,
              "DRIVER_UPGRADE_INFO_2W layout");

// IPrintOemUI::FontInstallerDlgProc: the core driver's font-installer parameter block,
// handed as the dialog's lParam.
typedef struct _OEMFONTINSTPARAM {
  DWORD cbSize;
  HANDLE hPrinter;
  HANDLE hModule;
  HANDLE hHeap;
  // A set of bits: test it with & FG_CANCHANGE, not with ==, since other bits may be set too.
  DWORD dwFlags;
  PWSTR pFontInstallerName;
} OEMFONTINSTPARAM, *POEMFONTINSTPARAM;

// OEMFONTINSTPARAM.dwFlags: the user may change the fonts.
#define FG_CANCHANGE 0x00000080u

// cbSize and dwFlags are each followed by 4 bytes of padding: the three handles sit at 8, 16 and
// 24, dwFlags at 32 and the name at 40, for 48 bytes in all.
static_assert(sizeof(OEMFONTINSTPARAM) == 48 && offsetof(OEMFONTINSTPARAM, dwFlags) == 32 &&
                  offsetof(OEMFONTINSTPARAM, pFontInstallerName) == 40,
              "OEMFONTINSTPARAM layout");

// ---------------------------------------------------------------------------------
// Interface identifiers.
// ---------------------------------------------------------------------------------
KV_DEFINE_GUID(IID_IPrintOemCommon, 0x7F42285E, 0x91D5, 0x11D1, 0x88, 0x20, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);
KV_DEFINE_GUID(IID_IPrintOemUI, 0xC6A7A9D0, 0x774C, 0x11D1, 0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8);
// Each interface has its own identifier, and QueryInterface matches the full 16 bytes. An object
// that implements IPrintOemUI2 also has to answer for IPrintOemUI, IPrintOemCommon and IUnknown,
// because callers may ask for any of these bases.
KV_DEFINE_GUID(IID_IPrintOemUI2, 0x292515F9, 0xB54B, 0x489B, 0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E);
KV_DEFINE_GUID(IID_IPrintOemDriverUI, 0x92B05D50, 0x78BC, 0x11D1, 0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8);
KV_DEFINE_GUID(IID_IPrintCoreUI2, 0x085CCFCA, 0x3ADF, 0x4C9E, 0xB4, 0x91, 0xD8, 0x51, 0xA6, 0xED, 0xC9, 0x97);
KV_DEFINE_GUID(IID_IPrintCoreHelper, 0xA89EC53E, 0x3905, 0x49C6, 0x9C, 0x1A, 0xC0, 0xA8, 0x81, 0x17, 0xFD, 0xB6);
KV_DEFINE_GUID(IID_IPrintOemPrintTicketProvider, 0xB5A3E3E3, 0x1C47, 0x4F7E, 0x9D, 0x3B, 0xE8, 0xE3, 0xC0, 0xC2,
               0x7D, 0x5C);

// ---------------------------------------------------------------------------------
// Interfaces the plug-in implements.
// ---------------------------------------------------------------------------------

// What every plug-in of the core driver answers.
struct IPrintOemCommon : public IUnknown {
  // Takes slot 3 of the virtual table, after IUnknown's three methods. Callers built separately
  // reach methods by slot number, so inserting or reordering one here shifts those of IPrintOemUI
  // and IPrintOemUI2 as well. dwMode decides what pBuffer holds, and pcbNeeded reports the bytes
  // required when cbSize is too small.
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  // Called first with OEMDM_SIZE to learn the size of the private part through cbBufSize; the
  // other modes then work on buffers of that size.
  virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
};

struct IPrintOemUI : public IPrintOemCommon {
  // The pointer arrives as plain IUnknown; the plug-in queries it for the interface it wants. It
  // must keep the reference it gets that way for as long as it calls the core driver, and release
  // it afterwards.
  virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
  // Runs in two passes: with pOEMOptItems null the plug-in reports its number of items in
  // cOEMOptItems, and in the next call it fills the array allocated for that count. Both passes
  // must agree on the count, or the array is overrun or left partly unfilled.
  virtual HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
  // The plug-in finds its OEMUIPSPARAM through pPSUIInfo->lParamInit; the separate lParam depends
  // on the reason for the call.
  virtual HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                                                    PDEVMODEW pPublicDM, PVOID pOEMDM) = 0;
  // The answer goes to *dwResult, while the HRESULT tells whether the call was handled. dwOld
  // carries the result so far, so that a plug-in can build on it.
  virtual HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                       WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                       PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) = 0;
  // dwLevel selects the type behind the byte pointer: 1 for DRIVER_UPGRADE_INFO_1W, 2 for
  // DRIVER_UPGRADE_INFO_2W. Check it before casting, as the level 1 record ends after 16 bytes.
  virtual HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                 LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                LPARAM lParam) = 0;
  // pcbProfileData holds the buffer size on entry and the size used or needed on return, so a
  // caller can ask for the size before it allocates.
  virtual HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                      PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                                      ULONG* pcbProfileData, FLONG* pflProfileData) = 0;
  // lParam points to the OEMFONTINSTPARAM at WM_INITDIALOG; for other messages it has that
  // message's own meaning, so the pointer has to be saved then if it is needed later.
  virtual HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) = 0;
};

// Appends its methods after the last slot of IPrintOemUI, so a pointer to this interface also
// serves callers that know just the base.
struct IPrintOemUI2 : public IPrintOemUI {
  virtual HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODE pDevmode, DWORD dwLevel,
                                                       LPBYTE lpAttributeInfo) = 0;
  // The HRESULT itself is the answer: S_OK hides the standard sheet for the given mode, so a
  // method with nothing to hide must not return it.
  virtual HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) = 0;
  // iEsc determines what pvIn and pvOut point to. The event's outcome goes to *piResult, apart
  // from the HRESULT.
  virtual HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                                  ULONG cbOut, PVOID pvOut, PINT piResult) = 0;
};

// The print-ticket provider of a plug-in.
struct IPrintOemPrintTicketProvider : public IUnknown {
  // As a parameter, ppVersions[] is an INT**: the provider stores the address of its array there
  // and the number of elements in *cVersions.
  virtual HRESULT STDMETHODCALLTYPE GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) = 0;
  // version is picked from those GetSupportedVersions listed. The namespaces come back as an array
  // of BSTRs, with the element count in *pcNamespaces.
  virtual HRESULT STDMETHODCALLTYPE BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions,
                                                INT* pcNamespaces, BSTR** ppNamespaces) = 0;
  virtual HRESULT STDMETHODCALLTYPE PublishPrintTicketHelperInterface(IUnknown* pHelper) = 0;
  // The result has to be a real BSTR, made with SysAllocString or a sibling, because its length
  // prefix is read and it is freed with SysFreeString. A plain wide string would break both.
  virtual HRESULT STDMETHODCALLTYPE QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) = 0;
  // The public device mode and the plug-in's private part arrive as separate pointers with
  // separate sizes; ConvertDevModeToPrintTicket takes the same pairs for the opposite direction.
  virtual HRESULT STDMETHODCALLTYPE ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                                PDEVMODE pDevmode, ULONG cbDrvPrivateSize,
                                                                PVOID pPrivateDevmode) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODE pDevmode,
                                                                ULONG cbDrvPrivateSize, PVOID pPrivateDevmode,
                                                                IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket,
                                                              IXMLDOMDocument2* pCapabilities) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) = 0;
  virtual HRESULT STDMETHODCALLTYPE ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) = 0;
};

// ---------------------------------------------------------------------------------
// Interfaces the core driver hands to the plug-in.
// ---------------------------------------------------------------------------------

// Published to PublishDriverInterface: the core driver's settings of the option tree.
struct IPrintOemDriverUI : public IUnknown {
  // Same parameters as PFN_DrvGetDriverSetting, with the sheet's object passed as pci. The two
  // cannot be swapped as pointers, since the method also receives the interface pointer.
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  // Slot order differs from OEMUIPROCS, which holds DrvUpdateUISetting directly after
  // DrvGetDriverSetting and has no entry for DrvUpgradeRegistrySetting.
  virtual HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                       DWORD dwMode) = 0;
};

// The extended form of IPrintOemDriverUI: feature and option queries on multi-strings.
struct IPrintCoreUI2 : public IPrintOemDriverUI {
  // cbIn and cbSize count bytes, the closing zero of the multi-string included: the features
  // "PageSize" and "Duplex" take 9 + 7 + 1 = 17. The output alternates feature and option
  // keywords.
  virtual HRESULT STDMETHODCALLTYPE GetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeaturesRequested,
                                               DWORD cbIn, PSTR pmszFeatureOptionBuf, DWORD cbSize,
                                               PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pmszFeatureOptionBuf,
                                               DWORD cbIn, PDWORD pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(POEMUIOBJ poemuiobj, DWORD dwFlags,
                                                           PCSTR pszFeatureKeyword, PSTR pmszConstrainedOptionList,
                                                           DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE WhyConstrained(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword, PSTR pmszReasonList, DWORD cbSize,
                                                   PDWORD pcbNeeded) = 0;
  // *pdwDataType tells how to read the bytes at pbData, so it must be examined before they are
  // cast to a number or a string.
  virtual HRESULT STDMETHODCALLTYPE GetGlobalAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszAttribute,
                                                       PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                       PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFeatureAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                        PCSTR pszAttribute, PDWORD pdwDataType, PBYTE pbData,
                                                        DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOptionAttribute(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                       PCSTR pszOptionKeyword, PCSTR pszAttribute,
                                                       PDWORD pdwDataType, PBYTE pbData, DWORD cbSize,
                                                       PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFeatures(POEMUIOBJ poemuiobj, DWORD dwFlags, PSTR pmszFeatureList,
                                                 DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumOptions(POEMUIOBJ poemuiobj, DWORD dwFlags, PCSTR pszFeatureKeyword,
                                                PSTR pmszOptionList, DWORD cbSize, PDWORD pcbNeeded) = 0;
  // Takes a printer handle where the other methods added by this interface take the sheet's
  // object.
  virtual HRESULT STDMETHODCALLTYPE QuerySimulationSupport(HANDLE hPrinter, DWORD dwLevel, PBYTE pCaps,
                                                           DWORD cbSize, PDWORD pcbNeeded) = 0;
};

// Published when the plug-in asks for OEMPUBLISH_IPRINTCOREHELPER: features and options
// of a device mode, constraints, font substitution and MSXML objects.
struct IPrintCoreHelper : public IUnknown {
  // Works on a device mode rather than on a sheet's object, and hands back a pointer to the
  // keyword instead of filling a caller's buffer.
  virtual HRESULT STDMETHODCALLTYPE GetOption(const DEVMODE* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                                              PCSTR* ppszOption) = 0;
  // The device mode is not const: it is changed in place. With several pairs, compare
  // *pcPairsWritten with cPairs, and read *pdwResult as well as the HRESULT.
  virtual HRESULT STDMETHODCALLTYPE SetOptions(DEVMODE* pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                                               const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs,
                                               PDWORD pcPairsWritten, PDWORD pdwResult) = 0;
  // Unlike the method of the same name in IPrintCoreUI2, this one returns an array of string
  // pointers with a count, not a multi-string; code written for one form cannot parse the other.
  virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODE* pDevmode, DWORD cbSize,
                                                           PCSTR pszFeatureKeyword, PCSTR** pConstrainedOptionList,
                                                           DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODE* pDevmode, DWORD cbSize, PCSTR pszFeatureKeyword,
                                                   PCSTR pszOptionKeyword,
                                                   const PRINT_FEATURE_OPTION** ppFOConstraints,
                                                   DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** pFeatureList, DWORD* pdwNumFeatures) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR pszFeatureKeyword, PCSTR** pOptionList,
                                                DWORD* pdwNumOptions) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR* ppszDevFontName) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR pszTrueTypeFontName, PCWSTR pszDevFontName) = 0;
  // Takes the same five parameters, in the same order, as CoCreateInstance.
  virtual HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID rclsid, LPUNKNOWN pUnkOuter,
                                                                DWORD dwClsContext, REFIID riid, LPVOID* ppv) = 0;
};
