// What the option-tree set-up's files share: the state of one CommonUIProp call and
// small readers of printer data and features.
#pragma once
#include "core/oem_ui_plugin.h"
#include "platform/oemdata.h"

namespace setup_detail {

// "InstallationComplete" of the printer's data: absent (-1), 1 while the installation
// refreshes the device mode, 0 once it is complete.
LONG InstallationState(HANDLE hPrinter);
// A 32-bit value of the printer's data; FALSE when it cannot be read.
BOOL ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszName, LPDWORD pdwValue);
// The printer's data has a value of that name (of any size).
bool HasPrinterData(HANDLE hPrinter, LPCWSTR pszName);
// The feature has a setting on the tree; with pszValue, the setting equals it (in any
// letter case).
bool HasSetting(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszFeature, LPCWSTR pszValue = nullptr);
// The driver item of a feature, or null.
POPTITEM FindItem(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszFeature);
// A copy of a text on the core driver's heap, in a block of cbBlock bytes (zero-filled,
// the text cut to fit); null when the heap has no room.
LPWSTR HeapText(HANDLE hHeap, LPCWSTR pszText, DWORD cbBlock);

struct SetupCall {
  COemUIPlugin* plugin;
  POEMCUIPPARAM param;
  CFeatureUIHandler* handler;
  CDriverUtility* utility;
  bool described;   // the extension description was read
  bool converting;  // a print-ticket conversion runs in this process
  bool convertingDevmode;
};

// The bodies of the calls after the prologue; each answers the call's result.
LONG SetUpDocumentTree(SetupCall& call);
LONG SetUpDeviceTree(SetupCall& call, bool bFirstCall);

}  // namespace setup_detail
