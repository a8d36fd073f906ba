// The spooler's calls that reach a printer's driver, and what the driver's user-interface
// module (DRIVER_INFO_3.pConfigFile) exports for them: DocumentPropertiesW,
// AdvancedDocumentPropertiesW and DeviceCapabilitiesW load that module through the module
// loader and call its Drv* entry points, as Windows does.
#pragma once
#include "platform/base.h"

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

// What the property-sheet entry points answer: a positive value on success, and this on
// failure (the reason in the last error).
#ifndef ERR_CPSUI_GETLASTERROR
#define ERR_CPSUI_GETLASTERROR (-1)
#endif
#ifndef CPSUI_OK
#define CPSUI_OK 1
#endif

// DeviceCapabilities' answer for a failure or an unsupported capability.
#ifndef GDI_ERROR
#define GDI_ERROR 0xFFFFFFFFu
#endif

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
// DM_IN_PROMPT shows no sheet yet: the call goes on as without it and answers IDOK, as if
// the user had pressed OK at once. Failures answer a negative value with the last error
// set. A null hPrinter opens the printer pDeviceName for the call.
KV_EXTERN_C KV_API LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName,
                                                   PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput, DWORD fMode);

// The advanced settings of a device mode: with a null pDevModeOutput the size needed;
// otherwise pDevModeInput merged into the printer's settings is written to pDevModeOutput
// and the answer is 1 (as if OK were pressed on a sheet not shown yet), 0 on failure.
KV_EXTERN_C KV_API LONG WINAPI AdvancedDocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName,
                                                           PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput);

// The capability's answer for the printer pDevice under pDevMode (the printer's settings
// when null): with a null pOutput the number of entries, else the entries written. -1 when
// the printer, its driver or the capability is unknown.
KV_EXTERN_C KV_API int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability,
                                                  LPWSTR pOutput, const DEVMODEW* pDevMode);
