// The sheet callbacks of both kinds: pages added at INIT with the start page, the result
// handed up, and what the sheet kept freed at its end.
#include "core/property_sheets.h"

#include "config/process_key.h"
#include "core/extension_events.h"
#include "core/oem_ui_plugin.h"
#include "core/plugin_seams.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "core/tray_form_table.h"
#include "core/working_devmode.h"
#include "pages/layout/effects_page.h"
#include "platform/heap.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

// Features of the core driver's tree that no sheet of the plug-in leaves visible.
constexpr const WCHAR* kHiddenCoreFeatures[] = {u"TextAsBlack", u"TTAsBitmapsSetting", u"Smoothing",
                                                u"TransparencyInterleave"};
// These items are matched by their DMPUB id and not by a feature keyword, so HideCoreDriverTree
// hides them through a separate call.
constexpr BYTE kHiddenCorePubIds[] = {DMPUB_ICMMETHOD, DMPUB_ICMINTENT, DMPUB_TTOPTION, DMPUB_PAGEORDER,
                                      DMPUB_COPIES_COLLATE};

// The extension modules take part in this sheet.
bool ExtensionsInUse(COemUIPlugin* pPlugin) {
  // The kept tree supplies printer handle and name; without a tree both go in as null, and the
  // description's loader decides.
  POEMCUIPPARAM tree = pPlugin->KeptOptionTree();
  const BOOL described =
      LoadExtensionDescription(pPlugin, tree ? tree->hPrinter : nullptr, tree ? tree->pPrinterName : nullptr);
  return described && !IsDPSExtensionDisabled(pPlugin);
}

// Takes the pointer by reference and clears it, so a second release of the same sheet finds null
// and frees nothing. The buffer must come from the local heap.
void FreeLocal(LPDWORD& p) {
  if (p) LocalFree(p);
  p = nullptr;
}

}  // namespace

// Turns the callback's number into an HRESULT: anything above 0 is S_OK, while 0 and -1 both
// become E_NOTIMPL. The finer result stays readable in pInfo->Result.
HRESULT DocumentPropertySheets(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam) {
  if (!pPlugin) return E_NOTIMPL;
  // Asked before the reason is looked at because INIT and DESTROY both need it, and it reads the
  // kept tree, which PropertySheetCallback drops on DESTROY.
  const bool extensions = ExtensionsInUse(pPlugin);
  if (pInfo && pInfo->Reason == PROPSHEETUI_REASON_INIT) {
    // An answer of 2 means that the extensions take the sheet over. The function then leaves
    // before PropertySheetCallback, so no page is added and no SheetRecord is made.
    if (extensions && ForwardPropertySheetsToExtensions(pPlugin, pInfo, lParam, kExtDocPropSheetInit) == 2) {
      pPlugin->Handler()->m_bExtensionTakeover = 1;
      HideCoreDriverTree(pPlugin);
      return E_NOTIMPL;
    }
    // With the native pages hidden, AddPropertyPages later answers 1 without adding a page; the
    // tree's own items have to be hidden here.
    POEMCUIPPARAM tree = pPlugin->KeptOptionTree();
    if (tree && IsNativeUIHidden(pPlugin, tree->pPrinterName, tree->hPrinter)) HideCoreDriverTree(pPlugin);
  }
  // The extensions hear of the end first, while the kept tree, the lists and the page objects
  // still exist; ReleasePropertyPages runs in the call below.
  if (pInfo && pInfo->Reason == PROPSHEETUI_REASON_DESTROY && extensions)
    ForwardPropertySheetsToExtensions(pPlugin, pInfo, lParam, kExtDocPropSheetDestroy);
  return PropertySheetCallback(pPlugin, pInfo, lParam, kDocumentSheet) > 0 ? S_OK : E_NOTIMPL;
}

HRESULT DevicePropertySheets(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam) {
  if (!pPlugin) return E_FAIL;
  CFeatureUIHandler* handler = pPlugin->Handler();
  // Tested only while m_dwPdl is still 0, so a value set earlier stands. The printer handle comes
  // from the same lParamInit block that INIT passes to AddPropertyPages.
  if (handler->m_dwPdl == 0 && pInfo) {
    auto* param = reinterpret_cast<POEMUIPSPARAM>(pInfo->lParamInit);
    if (param && pPlugin->Utility()->IsPostScriptDriver(param->hPrinter)) handler->m_dwPdl = kPdlPostScript;
  }
  // Both calls run whatever the reason is, and so on INIT before BuildPropertyPages makes the
  // pages.
  pPlugin->Seams().UpdateTrayFormTable(handler);
  pPlugin->Seams().ApplyInputSlotDisplayNames(handler);
  if (pInfo && ExtensionsInUse(pPlugin)) {
    if (pInfo->Reason == PROPSHEETUI_REASON_INIT)
      ForwardPropertySheetsToExtensions(pPlugin, pInfo, lParam, kExtDevPropSheetInit);
    else if (pInfo->Reason == PROPSHEETUI_REASON_DESTROY)
      ForwardPropertySheetsToExtensions(pPlugin, pInfo, lParam, kExtDevPropSheetDestroy);
  }
  return PropertySheetCallback(pPlugin, pInfo, lParam, kDeviceSheet) > 0 ? S_OK : E_FAIL;
}

LONG PropertySheetCallback(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, LPARAM lParam, DWORD dwKind) {
  if (!pInfo) return -1;
  LONG result = 0;
  switch (pInfo->Reason) {
    case PROPSHEETUI_REASON_INIT:
      result = AddPropertyPages(pPlugin, pInfo, reinterpret_cast<POEMUIPSPARAM>(pInfo->lParamInit), dwKind);
      break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      if (auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)) header->pTitle = nullptr;
      result = 1;
      break;
    case PROPSHEETUI_REASON_DESTROY:
      // Has to precede the release, which ends with KeepOptionTree(nullptr) and would leave this
      // call without a tree.
      if (dwKind == kDeviceSheet) pPlugin->Utility()->GetEwsIpAddress(pPlugin->KeptOptionTree());
      ReleasePropertyPages(pPlugin, dwKind);
      result = 1;
      break;
    // Passes up the result carried in the SETRESULT_INFO block; without a block the result stays
    // 0.
    case PROPSHEETUI_REASON_SET_RESULT:
      if (const auto* set = reinterpret_cast<const SETRESULT_INFO*>(lParam)) result = static_cast<LONG>(set->Result);
      break;
    default:
      break;
  }
  // Replaces the 0 that AddPropertyPages stored. The step through LONG_PTR extends the sign, so -1
  // is still -1 in a 64-bit field and not 4294967295.
  pInfo->Result = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(result));
  return result;
}

// Builds the page array, hangs a SheetRecord on the parameter block, hands each page to the
// sheet's own function and last picks the page to open on.
LONG AddPropertyPages(COemUIPlugin* pPlugin, PPROPSHEETUI_INFO pInfo, POEMUIPSPARAM pParam, DWORD dwKind) {
  if (!pPlugin || !pInfo || !pParam) return -1;
  CFeatureUIHandler* handler = pPlugin->Handler();
  const BOOL converting = IsProcessingVireo(pPlugin->Utility());
  // Only the core driver's tree page, with its items and the Layout Options hidden.
  if (IsNativeUIHidden(pPlugin, pParam->pPrinterName, pParam->hPrinter)) return 1;

  PROPSHEETPAGEW* pages = nullptr;
  const LONG count = BuildPropertyPages(pPlugin, &pages, pParam, dwKind);
  if (count < 0) return -1;
  // Zeroed memory keeps the handles of unused slots null. The record lies on the core driver's
  // heap, and ReleasePropertyPages does not touch it.
  auto* record = static_cast<SheetRecord*>(HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(SheetRecord)));
  if (!record) return -1;
  pParam->pOEMUserData = record;

  auto* stored = static_cast<PrivateDevMode*>(pParam->pOEMDM);
  if (dwKind == kDocumentSheet && stored)
    StringCchCopyNW(stored->szHelpFile, 256, pPlugin->PrinterInfo()->szHelpFile, 255);

  record->pfnComPropSheet = pInfo->pfnComPropSheet;
  record->hComPropSheet = pInfo->hComPropSheet;
  record->dwKind = dwKind;
  // Handles go in at the index of their page, which lets the start index found in pages select the
  // handle in ahPages further down. The second bound keeps the writes inside the record.
  for (LONG i = 0; i < count && i < static_cast<LONG>(kMaxSheetPages); ++i)
    record->ahPages[i] = reinterpret_cast<HANDLE>(pInfo->pfnComPropSheet(
        pInfo->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&pages[i]), 0));
  // Writes the sheet's handle into the first bytes of the Services page object, so that object
  // must keep a handle as its first member.
  if (pPlugin->m_pServicesPage) *reinterpret_cast<HANDLE*>(pPlugin->m_pServicesPage) = pInfo->hComPropSheet;
  pInfo->Result = 0;
  pInfo->UserData = reinterpret_cast<ULONG_PTR>(pParam);
  // The device sheet ends here: it sets no start page and leaves the remembered tab alone.
  if (dwKind == kDeviceSheet) return count > 0 ? 1 : 0;

  // A device mode that no sheet has marked yet opens on the first tab of the sheet.
  if (stored && IsInstallationComplete(pParam->hPrinter) && !converting && stored->dwSheetOpened == 0) {
    // Setting the mark makes this a one-time choice; later openings use the tab id already stored.
    // With dwShortcutsOffered at 2 the id becomes 4255, with 0 it becomes 832.
    stored->dwSheetOpened = 1;
    stored->dwLastTabTitleId =
        static_cast<LONG>(stored->dwShortcutsOffered > 0 ? kTitlePrintingShortcuts : kTitlePaperQuality);
  }
  // Stays empty without a stored device mode or when the string is missing; the loop below then
  // does not run and start remains -1.
  WCHAR title[kResStringChars] = {};
  if (stored) LoadResString(pPlugin->Utility(), static_cast<UINT>(stored->dwLastTabTitleId), title);
  LONG start = -1;
  // The tab is stored as a title id but the pages carry title text, so the texts are compared. If
  // pages[2] has the title, start is 2 and ahPages[2] opens; a tab that this sheet lacks leaves
  // -1.
  for (LONG i = 0; title[0] && i < count; ++i) {
    if (pages[i].pszTitle && kv_wcscmp(pages[i].pszTitle, title) == 0) {
      start = i;
      break;
    }
  }
  // Without a match, during a conversion or after an extension take-over, the sheet opens on the
  // tree page instead.
  if (start >= 0 && !converting && !handler->m_bExtensionTakeover)
    pInfo->pfnComPropSheet(pInfo->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, reinterpret_cast<LPARAM>(record->ahPages[start]),
                           0);
  else
    pInfo->pfnComPropSheet(pInfo->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, SSP_TVPAGE, 0);
  // An index into this sheet's pages, not a title id. It is kept even when the tree page was
  // opened, and is -1 when no title matched.
  handler->m_iHighestTabShown = start;
  return count > 0 ? 1 : 0;
}

void ReleasePropertyPages(COemUIPlugin* pPlugin, DWORD dwKind) {
  if (!pPlugin) return;
  CFeatureUIHandler* handler = pPlugin->Handler();
  FreePrinterInfoLists(pPlugin->PrinterInfo());
  if (dwKind == kDocumentSheet) FreeColorAdjustValues(handler);
  FreeLocal(handler->m_pdwSavedSelections1);
  FreeLocal(handler->m_pdwSavedSelections2);
  // The watermark lists go with either kind of sheet, while the Services page is released with the
  // document sheet only.
  if (pPlugin->m_pEffectsPage) pPlugin->Seams().FreeEffectsWatermarkLists(pPlugin->m_pEffectsPage);
  if (dwKind == kDocumentSheet && pPlugin->m_pServicesPage) pPlugin->Seams().ReleaseServicesPage(pPlugin);
  OIEXT* help = pPlugin->TreeItemHelp();
  POEMCUIPPARAM tree = pPlugin->KeptOptionTree();
  // The file name lies on the heap that the kept tree names, so it has to be freed before the tree
  // is let go. The pointer is cleared in either case.
  if (help->pHelpFile && tree && tree->hOEMHeap) HeapFree(tree->hOEMHeap, 0, help->pHelpFile);
  help->pHelpFile = nullptr;
  // The tree goes with the sheet.
  pPlugin->KeepOptionTree(nullptr);
}

BOOL IsDriverKeyFlagSet(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter, LPCWSTR pszValue) {
  if (!pPlugin) return FALSE;
  CDriverUtility* utility = pPlugin->Utility();
  WCHAR path[MAX_PATH] = {};
  bool found = false;
  LPBYTE buffer = nullptr;
  // The driver's own name is tried first. pName points into the buffer, so the buffer may be freed
  // only after the path has been looked up.
  if (hPrinter && utility->QueryDriverInfo3(hPrinter, &buffer)) {
    found = pPlugin->Seams().GetDriverRegistryPath(utility, hPrinter, reinterpret_cast<DRIVER_INFO_3W*>(buffer)->pName,
                                               path) != FALSE;
    LocalFree(buffer);
  }
  // The caller's name serves when there is no handle, the driver cannot be queried or its name led
  // to no key.
  if (!found && pszPrinterName) found = pPlugin->Seams().GetDriverRegistryPath(utility, hPrinter, pszPrinterName, path);
  if (!found) return FALSE;
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return FALSE;
  DWORD type = 0, value = 0, cb = sizeof(value);
  const LSTATUS rc = RegQueryValueExW(hKey, pszValue, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb);
  RegCloseKey(hKey);
  // Type and size are checked along with the value: a REG_SZ "1" also fills four bytes but fails
  // on its type, and a REG_DWORD of 2 counts as not set.
  return rc == ERROR_SUCCESS && type == REG_DWORD && cb == sizeof(value) && value == 1 ? TRUE : FALSE;
}

BOOL IsNativeUIHidden(COemUIPlugin* pPlugin, LPCWSTR pszPrinterName, HANDLE hPrinter) {
  if (!pPlugin || IsProcessingVireo(pPlugin->Utility())) return FALSE;
  return IsDriverKeyFlagSet(pPlugin, pszPrinterName, hPrinter, u"HideNativeUI");
}

void HideCoreDriverTree(COemUIPlugin* pPlugin) {
  if (!pPlugin) return;
  POEMCUIPPARAM tree = pPlugin->KeptOptionTree();
  // The lines below use tree, poemuiobj and pOemUIProcs without another check, so this test must
  // stay ahead of them.
  if (!HasDriverServices(tree)) return;
  CDriverUtility* utility = pPlugin->Utility();
  for (LPCWSTR feature : kHiddenCoreFeatures) utility->HideDrvOptItem(tree, feature, OEMCUIP_DOCPROP);
  for (BYTE id : kHiddenCorePubIds) utility->HideDrvOptItemByDMPubID(tree, id, 0);
  for (DWORD n = 0; tree->pDrvOptItems && n < tree->cDrvOptItems; ++n) {
    OPTITEM& item = tree->pDrvOptItems[n];
    // The flag is OR-ed in, which keeps the item's other flags. The update call gets the current
    // Sel, so hiding an item does not change its selection.
    item.Flags |= OPTIF_HIDE;
    tree->poemuiobj->pOemUIProcs->DrvUpdateUISetting(tree->poemuiobj, &item, static_cast<DWORD>(item.Sel),
                                                     OEMCUIP_DOCPROP);
  }
}
