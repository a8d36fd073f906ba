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

// ---- The entry points of a driver's user-interface module ---------------------------------
typedef LONG(WINAPI* PFN_DrvDocumentPropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
typedef LONG(WINAPI* PFN_DrvDevicePropertySheets)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
typedef DWORD(WINAPI* PFN_DrvDeviceCapabilities)(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, VOID* pvOutput,
                                                 PDEVMODEW pDevMode);
typedef BOOL(WINAPI* PFN_DrvConvertDevMode)(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                            DWORD fMode);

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
