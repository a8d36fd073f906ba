// The plug-in's pages of the printing preferences (document sheet) and of the printer's
// properties (device sheet): which tabs a sheet gets, one property-sheet page per tab
// with its template, title, dialog procedure and page context, the page the sheet opens
// on, the driver extension modules' take-over, and the sheet's end. Also the page
// objects of all tabs and the facts about the printer that the sheets use.
#pragma once
#include "platform/compstui.h"
#include "platform/oemdata.h"
#include "platform/prsht.h"

class COemUIPlugin;

// Sheet kinds.
inline constexpr DWORD kDocumentSheet = 1;
inline constexpr DWORD kDeviceSheet = 2;

// The most pages a sheet gets: the nine tabs of the document sheet.
inline constexpr DWORD kMaxSheetPages = 9;

// One per sheet, on the core driver's heap, in OEMUIPSPARAM.pOEMUserData.
struct SheetRecord {
  PFNCOMPROPSHEET pfnComPropSheet;
  HANDLE hComPropSheet;
  HANDLE ahPages[kMaxSheetPages];  // what adding each page answered, in page order
  DWORD dwKind;
};
static_assert(offsetof(SheetRecord, ahPages) == 16 && offsetof(SheetRecord, dwKind) == 88, "SheetRecord layout");

// Tab title ids; the stored device mode remembers the last tab by its title's id.
inline constexpr UINT kTitlePrintingShortcuts = 4255;
inline constexpr UINT kTitlePaperQuality = 832;

// The bodies of COemUIPlugin::DocumentPropertySheets and DevicePropertySheets.
HRESULT DocumentPropertySheets(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);
HRESULT DevicePropertySheets(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);

// The sheet callback of either kind: -1 without info; the answer is also the info's
// Result.
LONG PropertySheetCallback(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam, DWORD dwKind);
// -1 failure, 0 no page added, 1 pages added (also when the native pages are hidden).
LONG AddPropertyPages(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, POEMUIPSPARAM pParam, DWORD dwKind);
// The pages of the sheet in a new array on the core driver's heap; their number, -1 on
// failure.
LONG BuildPropertyPages(COemUIPlugin* pPlugin, PROPSHEETPAGEW** ppPages, POEMUIPSPARAM pParam, DWORD dwKind);
// Frees what the sheet kept: the printer block's lists, the handler's buffers, the
// Effects tab's watermark lists, the Services page and the tree help's file name; the
// option tree is no longer kept.
void ReleasePropertyPages(COemUIPlugin* pPlugin, DWORD dwKind);

// Port, print processor, attributes, server, help file and the resource module's version.
void CollectPrinterIdentity(COemUIPlugin* pPlugin, HANDLE hPrinter);

// All ten page objects (nine tabs and the preview), made afresh; 1 when all exist.
BOOL CreatePageObjects(COemUIPlugin* pPlugin);
void DestroyPageObjects(COemUIPlugin* pPlugin);

// A value of the driver's registry key (found from the printer's driver, else from the
// name given) is a 32-bit 1.
BOOL IsDriverKeyFlagSet(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter, LPCWSTR pszValue);
// The driver's registry value "HideNativeUI" is a 32-bit 1 (never during a ticket
// conversion).
BOOL IsNativeUIHidden(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter);
// Hides every item of the core driver's tree and tells the core driver.
void HideCoreDriverTree(COemUIPlugin* pPlugin);

// The cached activation context of a sheet kind, made on first use from this module's
// manifest; 0 for any other kind.
HANDLE GetSheetActivationContext(DWORD dwKind);
HANDLE CreateModuleActivationContext();
