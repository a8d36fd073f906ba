// The spooler's calls that reach a printer's driver, and what the driver's user-interface
// module (DRIVER_INFO_3.pConfigFile) exports for them: DocumentPropertiesW,
// AdvancedDocumentPropertiesW and DeviceCapabilitiesW load that module through the module
// loader and call its Drv* entry points, as Windows does.
#pragma once
#include "platform/base.h"
#include "platform/compstui.h"
#include "platform/wingdi.h"

struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW, *PDEVMODEW, *LPDEVMODEW;
struct _PROPSHEETUI_INFO;
typedef struct _PROPSHEETUI_INFO PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;

// ---- Records handed to the driver -------------------------------------------------------

// DrvDocumentPropertySheets without a property sheet (pPSUIInfo null): lParam points here.
typedef struct _DOCUMENTPROPERTYHEADER {
  WORD cbSize;
  WORD Reserved;
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
  PDEVMODEW pdmIn;
  PDEVMODEW pdmOut;
  DWORD cbOut;  // bytes at pdmOut
  DWORD fMode;  // DM_* of DocumentProperties
} DOCUMENTPROPERTYHEADER, *PDOCUMENTPROPERTYHEADER;

// DrvDevicePropertySheets: lParam of the sheet's first call points here.
typedef struct _DEVICEPROPERTYHEADER {
  WORD cbSize;
  WORD Flags;  // DPS_NOPERMISSION
  HANDLE hPrinter;
  LPWSTR pszPrinterName;
} DEVICEPROPERTYHEADER, *PDEVICEPROPERTYHEADER;

static_assert(sizeof(DOCUMENTPROPERTYHEADER) == 48 && offsetof(DOCUMENTPROPERTYHEADER, hPrinter) == 8 &&
                  offsetof(DOCUMENTPROPERTYHEADER, pszPrinterName) == 16 &&
                  offsetof(DOCUMENTPROPERTYHEADER, pdmIn) == 24 && offsetof(DOCUMENTPROPERTYHEADER, pdmOut) == 32 &&
                  offsetof(DOCUMENTPROPERTYHEADER, cbOut) == 40 && offsetof(DOCUMENTPROPERTYHEADER, fMode) == 44,
              "DOCUMENTPROPERTYHEADER layout");
static_assert(sizeof(DEVICEPROPERTYHEADER) == 24 && offsetof(DEVICEPROPERTYHEADER, hPrinter) == 8 &&
                  offsetof(DEVICEPROPERTYHEADER, pszPrinterName) == 16,
              "DEVICEPROPERTYHEADER layout");

// DEVICEPROPERTYHEADER.Flags: the user may not change the printer's settings.
#define DPS_NOPERMISSION 0x0001

// DrvConvertDevMode modes.
#define CDM_CONVERT 0x01
#define CDM_CONVERT351 0x02
#define CDM_DRIVER_DEFAULT 0x04

// The property-sheet entry points answer a positive value on success and
// ERR_CPSUI_GETLASTERROR on failure (the reason in the last error; see compstui.h).

// DeviceCapabilities answers GDI_ERROR (wingdi.h) for a failure or an unsupported
// capability.

// ---- Printer, driver and document events ---------------------------------------------------

// DrvPrinterEvent events and flags.
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#define PRINTER_EVENT_CACHE_REFRESH 5
#define PRINTER_EVENT_FLAG_NO_UI 0x00000001

// DrvDriverEvent events.
#define DRIVER_EVENT_INITIALIZE 0x00000001
#define DRIVER_EVENT_DELETE 0x00000002

// DrvDocumentEvent events, in the order the graphics engine's calls raise them.
#define DOCUMENTEVENT_CREATEDCPRE 1
#define DOCUMENTEVENT_CREATEDCPOST 2
#define DOCUMENTEVENT_RESETDCPRE 3
#define DOCUMENTEVENT_RESETDCPOST 4
#define DOCUMENTEVENT_STARTDOC 5  // before StartDoc
#define DOCUMENTEVENT_STARTPAGE 6
#define DOCUMENTEVENT_ENDPAGE 7
#define DOCUMENTEVENT_ENDDOC 8  // before EndDoc
#define DOCUMENTEVENT_ABORTDOC 9
#define DOCUMENTEVENT_DELETEDC 10
#define DOCUMENTEVENT_ESCAPE 11
#define DOCUMENTEVENT_ENDDOCPOST 12
#define DOCUMENTEVENT_STARTDOCPOST 13
#define DOCUMENTEVENT_QUERYFILTER 14
#define DOCUMENTEVENT_STARTDOCPRE DOCUMENTEVENT_STARTDOC
#define DOCUMENTEVENT_ENDDOCPRE DOCUMENTEVENT_ENDDOC

// DrvDocumentEvent answers.
#define DOCUMENTEVENT_SUCCESS 1
#define DOCUMENTEVENT_UNSUPPORTED 0
#define DOCUMENTEVENT_FAILURE (-1)

// DOCUMENTEVENT_QUERYFILTER: the driver lists the events it wants in aDocEventCall;
// only those are raised afterwards.
typedef struct _DOCEVENT_FILTER {
  UINT cbSize;
  UINT cElementsAllocated;
  UINT cElementsNeeded;
  UINT cElementsReturned;
  DWORD aDocEventCall[1];  // cElementsAllocated entries
} DOCEVENT_FILTER, *PDOCEVENT_FILTER;
static_assert(sizeof(DOCEVENT_FILTER) == 20 && offsetof(DOCEVENT_FILTER, aDocEventCall) == 16,
              "DOCEVENT_FILTER layout");

// DOCUMENTEVENT_CREATEDCPRE's input.
typedef struct _DOCEVENT_CREATEDCPRE {
  LPWSTR pszDriver;
  LPWSTR pszDevice;
  PDEVMODEW pdm;
  BOOL bIC;
} DOCEVENT_CREATEDCPRE, *PDC_CREATEDCPRE;
static_assert(sizeof(DOCEVENT_CREATEDCPRE) == 32 && offsetof(DOCEVENT_CREATEDCPRE, bIC) == 24,
              "DOCEVENT_CREATEDCPRE layout");

// DOCUMENTEVENT_ESCAPE's input: the application's escape.
typedef struct _DOCEVENT_ESCAPE {
  int iEscape;
  int cjInput;
  PVOID pvInData;
} DOCEVENT_ESCAPE, *PDC_ESCAPE;
static_assert(sizeof(DOCEVENT_ESCAPE) == 16 && offsetof(DOCEVENT_ESCAPE, pvInData) == 8, "DOCEVENT_ESCAPE layout");

// ---- The entry points of a driver's user-interface module ---------------------------------
typedef LONG(WINAPI* PFN_DrvDocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_DrvDevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
typedef DWORD(WINAPI* PFN_DrvDeviceCapabilities)(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, VOID* pvOutput,
                                                 PDEVMODEW pDevMode);
typedef BOOL(WINAPI* PFN_DrvConvertDevMode)(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                            DWORD fMode);

typedef BOOL(WINAPI* PFN_DrvPrinterEvent)(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
typedef BOOL(WINAPI* PFN_DrvDriverEvent)(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
typedef BOOL(WINAPI* PFN_DrvUpgradePrinter)(DWORD dwLevel, LPBYTE pDriverUpgradeInfo);
typedef INT(WINAPI* PFN_DrvDocumentEvent)(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                          PVOID pvOut);

// ---- The spooler's calls ---------------------------------------------------------------------

// fMode 0 answers the size of the printer's device modes (public and private parts).
// Otherwise the printer's current settings, with pDevModeInput merged in for DM_IN_BUFFER,
// are written to pDevModeOutput for DM_OUT_BUFFER (it must hold that size), and become the
// user's default device mode of the printer for DM_OUT_DEFAULT; the answer is IDOK (1).
// DM_IN_PROMPT shows the driver's printing-preferences sheet (CommonPropertySheetUIW over
// DrvDocumentPropertySheets, with hWnd as its owner): the device mode is written only when
// the user applies the sheet, and the answer is IDOK then, else IDCANCEL (2). Failures
// answer a negative value with the last error set. A null hPrinter opens the printer
// pDeviceName for the call.
KV_EXTERN_C KV_API LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName,
                                                   PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput, DWORD fMode);

// The advanced settings of a device mode: with a null pDevModeOutput the size needed;
// otherwise the printing-preferences sheet for pDevModeInput (as DocumentPropertiesW with
// DM_IN_PROMPT), and the answer is 1 when the user applied it, 0 when not or on failure.
KV_EXTERN_C KV_API LONG WINAPI AdvancedDocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName,
                                                           PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput);

// The printer's properties: the driver's sheet (CommonPropertySheetUIW over
// DrvDevicePropertySheets, with hWnd as its owner), read-only (DPS_NOPERMISSION) for a handle
// that may not administer the printer. FALSE when the sheet could not be shown.
KV_EXTERN_C KV_API BOOL WINAPI PrinterProperties(HWND hWnd, HANDLE hPrinter);

// The capability's answer for the printer pDevice under pDevMode (the printer's settings
// when null): with a null pOutput the number of entries, else the entries written. -1 when
// the printer, its driver or the capability is unknown.
KV_EXTERN_C KV_API int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability,
                                                  LPWSTR pOutput, const DEVMODEW* pDevMode);

// The graphics engine's hand-off of a document event to the printer's driver: its
// user-interface module's DrvDocumentEvent, loaded for the call. DOCUMENTEVENT_UNSUPPORTED
// when the driver has no such entry point.
KV_EXTERN_C KV_API INT WINAPI DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                            PVOID pvOut);
