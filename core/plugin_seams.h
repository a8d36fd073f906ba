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

struct PluginSeams {
  // CommonUIProp: a positive answer means success.
  LONG (*HandleCommonUIProp)(COemUIPlugin* pPlugin, DWORD dwMode, POEMCUIPPARAM pParam);
  HRESULT (*DocumentPropertySheets)(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);
  HRESULT (*DevicePropertySheets)(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam);
  // Loads the model's XML description into the rule engine; TRUE when loaded.
  BOOL (*LoadFeatureRuleFile)(COemUIPlugin* pPlugin);
  // Shows the font-installer dialog modally; the dialog's result, -1 when it cannot.
  INT_PTR (*ShowFontInstallerDialog)(HWND hParent, WORD wTemplate, FontInstallerContext* pContext);
  // Imports the administrator configuration of the printer in the given mode (0 at
  // installation, 3 at upgrade); TRUE when the import completed.
  BOOL (*ApplyManagedConfiguration)(COemUIPlugin* pPlugin, HANDLE hPrinter, LPCWSTR pszPrinterName, DWORD dwMode,
                                    BOOL bSameDriver);
  // Copies the driver's configuration file beside the printer's registry key.
  void (*CopyConfigurationFile)(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName);
  // Applies the device's stored answers to the installable features, when marked new.
  void (*RunAutoConfiguration)(COemUIPlugin* pPlugin, HANDLE hPrinter);
  // The print-time job-storage prompt right after a document started: 1 success, 0
  // failure (the input is the job id).
  LONG (*JobStorageAtPrint)(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn);
  // Destroys the page objects of the tabs and clears their pointers.
  void (*DestroyPageObjects)(COemUIPlugin* pPlugin);
  // The names of the user-defined media among the stored device answers: a new
  // local-heap multi-string and the number of its strings; FALSE when there is none.
  BOOL (*ReadUserDefinedMedia)(HANDLE hPrinter, LPWSTR* ppNames, LPDWORD pcNames);
};

extern PluginSeams g_PluginSeams;
// The entries as the module starts with them.
PluginSeams DefaultPluginSeams();
