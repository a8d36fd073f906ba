#include "core/plugin_seams.h"

#include "core/common_ui_prop.h"
#include "core/feature_rule_file.h"
#include "core/property_sheets.h"

namespace {

INT_PTR NoFontInstallerDialog(HWND, WORD, FontInstallerContext*) { return -1; }
// Without the configuration library nothing is imported.
BOOL NoManagedConfiguration(COemUIPlugin*, HANDLE, LPCWSTR, DWORD, BOOL) { return FALSE; }
void NoConfigurationFileCopy(COemUIPlugin*, LPCWSTR) {}
void NoAutoConfiguration(COemUIPlugin*, HANDLE) {}
// Without the prompt the document goes on.
LONG NoJobStoragePrompt(COemUIPlugin*, HANDLE, HDC, INT, ULONG, PVOID) { return 1; }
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
    .LoadFeatureRuleFile = LoadFeatureRuleFile,
    .ShowFontInstallerDialog = NoFontInstallerDialog,
    .ApplyManagedConfiguration = NoManagedConfiguration,
    .CopyConfigurationFile = NoConfigurationFileCopy,
    .RunAutoConfiguration = NoAutoConfiguration,
    .JobStorageAtPrint = NoJobStoragePrompt,
    .DestroyPageObjects = DestroyPageObjects,
    .ReadUserDefinedMedia = NoUserDefinedMedia,
};

}  // namespace

PluginSeams DefaultPluginSeams() { return kDefaultSeams; }

constinit PluginSeams g_PluginSeams = kDefaultSeams;
