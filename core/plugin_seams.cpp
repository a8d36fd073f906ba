#include "core/plugin_seams.h"

#include "core/feature_rule_file.h"

namespace {

LONG NoCommonUIProp(COemUIPlugin*, DWORD, POEMCUIPPARAM) { return 0; }
// Without sheets of its own the plug-in lets the core driver build them.
HRESULT NoDocumentSheets(COemUIPlugin*, PPROPSHEETUI_INFO, LPARAM) { return E_NOTIMPL; }
HRESULT NoDeviceSheets(COemUIPlugin*, PPROPSHEETUI_INFO, LPARAM) { return E_FAIL; }
// An event with nothing to do has been handled.
LONG NoPrinterEventWork(COemUIPlugin*, PWSTR, INT, DWORD, LPARAM) { return 1; }
HRESULT NoDocumentEventWork(COemUIPlugin*, HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) { return E_NOTIMPL; }
void NoMacros(COemUIPlugin*, LPCWSTR) {}
INT_PTR NoFontInstallerDialog(HWND, WORD, FontInstallerContext*) { return -1; }
void NoPrintProcessorCheck(COemUIPlugin*, LPCWSTR) {}
void NoManagedConfiguration(COemUIPlugin*, HANDLE, LPCWSTR, DWORD, BOOL) {}
BOOL NoExtensionDescription(COemUIPlugin*, HANDLE, LPCWSTR) { return FALSE; }
void NoExtensionForwarding(COemUIPlugin*, DWORD, DWORD, DWORD, LPBYTE, LPARAM) {}
void NoPageObjects(COemUIPlugin*) {}
BOOL NoUserDefinedMedia(HANDLE, LPWSTR* ppNames, LPDWORD pcNames) {
  if (ppNames) *ppNames = nullptr;
  if (pcNames) *pcNames = 0;
  return FALSE;
}

// Constant-initialised: the module keeps a single static initialiser of its own.
constexpr PluginSeams kDefaultSeams = {
    .HandleCommonUIProp = NoCommonUIProp,
    .DocumentPropertySheets = NoDocumentSheets,
    .DevicePropertySheets = NoDeviceSheets,
    .HandlePrinterEvent = NoPrinterEventWork,
    .HandleDocumentEvent = NoDocumentEventWork,
    .LoadFeatureRuleFile = LoadFeatureRuleFile,
    .RunFeatureMacros = NoMacros,
    .ShowFontInstallerDialog = NoFontInstallerDialog,
    .CheckPrintProcessor = NoPrintProcessorCheck,
    .ApplyManagedConfiguration = NoManagedConfiguration,
    .LoadExtensionDescription = NoExtensionDescription,
    .ForwardDriverEventToExtensions = NoExtensionForwarding,
    .DestroyPageObjects = NoPageObjects,
    .ReadUserDefinedMedia = NoUserDefinedMedia,
};

}  // namespace

PluginSeams DefaultPluginSeams() { return kDefaultSeams; }

constinit PluginSeams g_PluginSeams = kDefaultSeams;
