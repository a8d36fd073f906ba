// The bodies that the plug-in object's methods hand their work to and that live in
// later parts of the module (the option-tree set-up, the property sheets, printer and
// document events, the extension modules, the rule engine, the font installer, the
// administrator configuration, the device answers). Each entry starts as the answer
// the calling method expects while that body is missing; the part that supplies the
// body puts its own function here. Tests replace entries to watch the calls.
#pragma once
#include "platform/base.h"
#include "platform/printoem.h"

class COemUIPlugin;
class CDriverUtility;
class CFeatureUIHandler;
struct PrinterInfoBlock;

// What the font-installer dialog receives as its parameter.
struct FontInstallerContext {
  POEMFONTINSTPARAM pFontInstParam;
  CFeatureUIHandler* pHandler;
  PrinterInfoBlock* pPrinterInfo;
  void* apReserved[5];
};

// Template ids of the font-installer dialog.
inline constexpr WORD kIdDlgFontInstall = 141;
inline constexpr WORD kIdDlgFontInstallRtl = 167;

// Event indexes of the extension description.
inline constexpr DWORD kExtEventDriverEventInit = 17;
inline constexpr DWORD kExtEventDriverEventDelete = 18;

struct PluginSeams {
  // CommonUIProp: a positive answer means success.
  LONG (*HandleCommonUIProp)(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam);
  HRESULT (*DocumentPropertySheets)(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);
  HRESULT (*DevicePropertySheets)(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);
  // PrinterEvent: a positive answer means success.
  LONG (*HandlePrinterEvent)(COemUIPlugin* pPlugin, PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                             LPARAM lParam);
  HRESULT (*HandleDocumentEvent)(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                 ULONG cbOut, PVOID pvOut, PINT piResult);
  // Loads the model's XML description into the rule engine; TRUE when loaded.
  BOOL (*LoadFeatureRuleFile)(COemUIPlugin* pPlugin);
  // Runs the rule macros of a feature on the kept option tree.
  void (*RunFeatureMacros)(COemUIPlugin* pPlugin, LPCWSTR pszFeature);
  // Shows the font-installer dialog modally; the dialog's result, -1 when it cannot.
  INT_PTR (*ShowFontInstallerDialog)(HWND hParent, WORD wTemplate, FontInstallerContext* pContext);
  // Makes the printer use the maker's print processor where it should.
  void (*CheckPrintProcessor)(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName);
  // Applies the administrator configuration of the printer in the given mode.
  void (*ApplyManagedConfiguration)(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszPrinterName, DWORD dwMode,
                                    BOOL bSameDriver);
  // Reads the extension description of the driver; TRUE when it was read.
  BOOL (*LoadExtensionDescription)(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszName);
  // Calls the extension modules listed for an event.
  void (*ForwardDriverEventToExtensions)(COemUIPlugin* pPlugin, DWORD dwEventIndex, DWORD dwDriverEvent,
                                         DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
  // Destroys the page objects of the tabs and clears their pointers.
  void (*DestroyPageObjects)(COemUIPlugin* pPlugin);
  // The names of the user-defined media among the stored device answers: a new
  // local-heap multi-string and the number of its strings; FALSE when there is none.
  BOOL (*ReadUserDefinedMedia)(HANDLE hPrinter, LPWSTR* ppNames, LPDWORD pcNames);
};

extern PluginSeams g_PluginSeams;
// The entries as the module starts with them.
PluginSeams DefaultPluginSeams();
