#include "core/plugin_seams.h"

#include "core/common_ui_prop.h"
#include "core/feature_rule_file.h"
#include "core/property_sheets.h"

namespace {

// An event with nothing to do has been handled.
LONG NoPrinterEventWork(COemUIPlugin*, PWSTR, INT, DWORD, LPARAM) { return 1; }
HRESULT NoDocumentEventWork(COemUIPlugin*, HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) { return E_NOTIMPL; }
void NoMacros(COemUIPlugin*, LPCWSTR) {}
INT_PTR NoFontInstallerDialog(HWND, WORD, FontInstallerContext*) { return -1; }
void NoPrintProcessorCheck(COemUIPlugin*, LPCWSTR) {}
void NoManagedConfiguration(COemUIPlugin*, HANDLE, LPCWSTR, DWORD, BOOL) {}
BOOL NoExtensionDescription(COemUIPlugin*, HANDLE, LPCWSTR) { return FALSE; }
void NoExtensionForwarding(COemUIPlugin*, DWORD, DWORD, DWORD, LPBYTE, LPARAM) {}
BOOL NoUserDefinedMedia(HANDLE, LPWSTR* ppNames, LPDWORD pcNames) {
  if (ppNames) *ppNames = nullptr;
  if (pcNames) *pcNames = 0;
  return FALSE;
}

// Constant-initialised: the module keeps a single static initialiser of its own.
constexpr PluginSeams kDefaultSeams = {
    .HandleCommonUIProp = HandleCommonUIProp,
    .DocumentPropertySheets = DocumentPropertySheets,
    .DevicePropertySheets = DevicePropertySheets,
    .HandlePrinterEvent = NoPrinterEventWork,
    .HandleDocumentEvent = NoDocumentEventWork,
    .LoadFeatureRuleFile = LoadFeatureRuleFile,
    .RunFeatureMacros = NoMacros,
    .ShowFontInstallerDialog = NoFontInstallerDialog,
    .CheckPrintProcessor = NoPrintProcessorCheck,
    .ApplyManagedConfiguration = NoManagedConfiguration,
    .LoadExtensionDescription = NoExtensionDescription,
    .ForwardDriverEventToExtensions = NoExtensionForwarding,
    .DestroyPageObjects = DestroyPageObjects,
    .ReadUserDefinedMedia = NoUserDefinedMedia,
};

}  // namespace

PluginSeams DefaultPluginSeams() { return kDefaultSeams; }

constinit PluginSeams g_PluginSeams = kDefaultSeams;
