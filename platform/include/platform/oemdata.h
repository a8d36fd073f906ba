// Records the core printer driver hands to a user-interface plug-in while an option tree
// is built: the parameter block of CommonUIProp (OEMCUIPPARAM), the user-interface object
// with the core driver's service functions (OEMUIOBJ, OEMUIPROCS) and the record that each
// driver option item's UserData points to (USERDATA). Layouts are those of 64-bit Windows.
#pragma once
#include "platform/base.h"
#include "platform/compstui.h"

struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW, *PDEVMODEW, *LPDEVMODEW;

// CommonUIProp modes, also the dwMode of DrvUpdateUISetting.
#define OEMCUIP_DOCPROP 1u
#define OEMCUIP_PRNPROP 2u

// The core driver's service functions. pdriverobj is the OEMUIOBJ of the sheet.
typedef BOOL(APIENTRY* PFN_DrvGetDriverSetting)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned);
typedef BOOL(APIENTRY* PFN_DrvUpdateUISetting)(PVOID pdriverobj, PVOID pOptItem, DWORD dwPreviousSelection,
                                               DWORD dwMode);
typedef BOOL(APIENTRY* PFN_DrvUpgradeRegistrySetting)(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption);

typedef struct _OEMUIPROCS {
  PFN_DrvGetDriverSetting DrvGetDriverSetting;
  PFN_DrvUpdateUISetting DrvUpdateUISetting;
} OEMUIPROCS, *POEMUIPROCS;

typedef struct _OEMUIOBJ {
  DWORD cbSize;
  POEMUIPROCS pOemUIProcs;
} OEMUIOBJ, *POEMUIOBJ;

typedef struct _OEMCUIPPARAM OEMCUIPPARAM, *POEMCUIPPARAM;
typedef LONG(APIENTRY* OEMCUIPCALLBACK)(PCPSUICBPARAM pCPSUICBParam, POEMCUIPPARAM pOEMCUIPParam);

struct _OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  POPTITEM pOEMOptItems;
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
};

// What a plug-in's DocumentPropertySheets and DevicePropertySheets find at
// PROPSHEETUI_INFO.lParamInit: the sheet's user-interface object, printer and device
// modes (of the document sheet; the printer's current ones for the device sheet), the
// heap of the sheet's option tree, and a slot for the plug-in's own data.
typedef struct _OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
} OEMUIPSPARAM, *POEMUIPSPARAM;
static_assert(sizeof(OEMUIPSPARAM) == 88 && offsetof(OEMUIPSPARAM, poemuiobj) == 8 &&
                  offsetof(OEMUIPSPARAM, hPrinter) == 16 && offsetof(OEMUIPSPARAM, pPrinterName) == 24 &&
                  offsetof(OEMUIPSPARAM, hModule) == 32 && offsetof(OEMUIPSPARAM, hOEMHeap) == 40 &&
                  offsetof(OEMUIPSPARAM, pPublicDM) == 48 && offsetof(OEMUIPSPARAM, pOEMDM) == 56 &&
                  offsetof(OEMUIPSPARAM, pOEMUserData) == 64 && offsetof(OEMUIPSPARAM, dwFlags) == 72 &&
                  offsetof(OEMUIPSPARAM, pOemEntry) == 80,
              "OEMUIPSPARAM layout");

// What a driver option item's UserData points to; pKeyWordName is the feature's 8-bit
// keyword, null for items that stand for no feature of the printer description.
typedef struct _USERDATA {
  DWORD dwSize;
  ULONG_PTR dwItemID;
  PSTR pKeyWordName;
  DWORD dwReserved[8];
} USERDATA, *PUSERDATA;

static_assert(sizeof(OEMUIPROCS) == 16, "OEMUIPROCS layout");
static_assert(sizeof(OEMUIOBJ) == 16 && offsetof(OEMUIOBJ, pOemUIProcs) == 8, "OEMUIOBJ layout");
static_assert(sizeof(OEMCUIPPARAM) == 120 && offsetof(OEMCUIPPARAM, poemuiobj) == 8 &&
                  offsetof(OEMCUIPPARAM, hPrinter) == 16 && offsetof(OEMCUIPPARAM, pPrinterName) == 24 &&
                  offsetof(OEMCUIPPARAM, hModule) == 32 && offsetof(OEMCUIPPARAM, hOEMHeap) == 40 &&
                  offsetof(OEMCUIPPARAM, pPublicDM) == 48 && offsetof(OEMCUIPPARAM, pOEMDM) == 56 &&
                  offsetof(OEMCUIPPARAM, dwFlags) == 64 && offsetof(OEMCUIPPARAM, pDrvOptItems) == 72 &&
                  offsetof(OEMCUIPPARAM, cDrvOptItems) == 80 && offsetof(OEMCUIPPARAM, pOEMOptItems) == 88 &&
                  offsetof(OEMCUIPPARAM, cOEMOptItems) == 96 && offsetof(OEMCUIPPARAM, pOEMUserData) == 104 &&
                  offsetof(OEMCUIPPARAM, OEMCUIPCallback) == 112,
              "OEMCUIPPARAM layout");
static_assert(sizeof(USERDATA) == 56 && offsetof(USERDATA, dwItemID) == 8 && offsetof(USERDATA, pKeyWordName) == 16 &&
                  offsetof(USERDATA, dwReserved) == 24,
              "USERDATA layout");

// ---------------------------------------------------------------------------------
// Device-mode records: the parameter block of IPrintOemUI::DevMode (OEMDMPARAM) and
// the header that begins every plug-in's private part of a device mode.
// ---------------------------------------------------------------------------------

// IPrintOemUI::DevMode modes.
#define OEMDM_SIZE 1u
#define OEMDM_DEFAULT 2u
#define OEMDM_CONVERT 3u
#define OEMDM_MERGE 4u

// pOEMDMIn and pOEMDMOut point at the plug-in's private parts (each beginning with an
// OEM_DMEXTRAHEADER) behind pPublicDMIn and pPublicDMOut; cbBufSize is the size of
// the part at pOEMDMOut, or the size the plug-in asks for with OEMDM_SIZE.
typedef struct _OEMDMPARAM {
  DWORD cbSize;
  PVOID pdriverobj;
  HANDLE hPrinter;
  HANDLE hModule;
  PDEVMODEW pPublicDMIn;
  PDEVMODEW pPublicDMOut;
  PVOID pOEMDMIn;
  PVOID pOEMDMOut;
  DWORD cbBufSize;
} OEMDMPARAM, *POEMDMPARAM;

// dwSize counts the whole private part, this header included.
typedef struct _OEM_DMEXTRAHEADER {
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
} OEM_DMEXTRAHEADER, *POEM_DMEXTRAHEADER;

static_assert(sizeof(OEMDMPARAM) == 72 && offsetof(OEMDMPARAM, pdriverobj) == 8 &&
                  offsetof(OEMDMPARAM, hPrinter) == 16 && offsetof(OEMDMPARAM, hModule) == 24 &&
                  offsetof(OEMDMPARAM, pPublicDMIn) == 32 && offsetof(OEMDMPARAM, pPublicDMOut) == 40 &&
                  offsetof(OEMDMPARAM, pOEMDMIn) == 48 && offsetof(OEMDMPARAM, pOEMDMOut) == 56 &&
                  offsetof(OEMDMPARAM, cbBufSize) == 64,
              "OEMDMPARAM layout");
static_assert(sizeof(OEM_DMEXTRAHEADER) == 12 && offsetof(OEM_DMEXTRAHEADER, dwSignature) == 4 &&
                  offsetof(OEM_DMEXTRAHEADER, dwVersion) == 8,
              "OEM_DMEXTRAHEADER layout");
