// The plug-in's three items of the document tree: the Layout Options group with the
// orientation and the page order, which share the core driver's option types.
#include <cstring>

#include "core/common_ui_prop.h"
#include "core/common_ui_prop_internal.h"
#include "core/printer_access.h"
#include "core/property_sheets.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/tree_callbacks.h"

using namespace setup_detail;

namespace {

constexpr DWORD kCbItemText = 512;

LPWSTR LoadItemText(COemUIPlugin* pPlugin, HANDLE hHeap, UINT uId, LPCWSTR pszEnglish) {
  WCHAR text[kResStringChars];
  if (LoadResString(pPlugin->Utility(), uId, text) == 0) StringCchCopyW(text, kResStringChars, pszEnglish);
  return HeapText(hHeap, text, kCbItemText);
}

// The first two options of a shared option type get the plug-in's texts.
void RenameFirstOptions(COemUIPlugin* pPlugin, HANDLE hHeap, POPTTYPE pType, UINT uFirst, LPCWSTR pszFirst,
                        UINT uSecond, LPCWSTR pszSecond, bool bDropIcons) {
  if (!pType || !pType->pOptParam || pType->Count < 2) return;
  const UINT ids[2] = {uFirst, uSecond};
  const LPCWSTR english[2] = {pszFirst, pszSecond};
  for (int i = 0; i < 2; ++i) {
    if (LPWSTR text = LoadItemText(pPlugin, hHeap, ids[i], english[i])) pType->pOptParam[i].pData = text;
    if (bDropIcons) pType->pOptParam[i].IconID = 0;
  }
}

}  // namespace

LONG AddLayoutOptionItems(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM param = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  if (!param || !param->pOEMOptItems || param->cOEMOptItems < kDocumentTreeItemCount) return 1;
  CDriverUtility* u = pPlugin->Utility();
  HANDLE heap = param->hOEMHeap;
  POIEXT help = pPlugin->TreeItemHelp();
  std::memset(param->pOEMOptItems, 0, param->cOEMOptItems * sizeof(OPTITEM));
  const bool nativeHidden = IsNativeUIHidden(pPlugin, param->pPrinterName, param->hPrinter) != FALSE;

  OPTITEM& group = param->pOEMOptItems[0];
  group.cbSize = sizeof(OPTITEM);
  group.Level = 1;
  group.pName = LoadItemText(pPlugin, heap, IDS_LAYOUT_OPTIONS, u"Layout Options");
  group.DMPubID = DMPUB_NONE;
  group.HelpIndex = kHelpLayoutOptions;
  group.Sel = 0;
  group.Flags = OPTIF_HAS_POIEXT;
  // Without EMF spooling the host cannot lay pages out.
  if (nativeHidden || !GetPrintProcCapsEmf(param->hPrinter)) group.Flags |= OPTIF_HIDE;
  group.pOIExt = help;

  POPTITEM coreOrientation = nullptr;
  if (u->FindDrvOptItemByDMPubID(param, DMPUB_ORIENTATION, 0, &coreOrientation) == kOptOk) {
    OPTITEM& item = param->pOEMOptItems[1];
    item.cbSize = sizeof(OPTITEM);
    item.Level = 2;
    item.pName = LoadItemText(pPlugin, heap, IDS_ORIENTATION, u"Orientation");
    item.DMPubID = kOemItemOrientation;
    item.HelpIndex = kHelpOrientation;
    item.Sel = param->pPublicDM && param->pPublicDM->dmOrientation == DMORIENT_PORTRAIT ? 0 : 1;
    item.pOptType = coreOrientation->pOptType;
    RenameFirstOptions(pPlugin, heap, item.pOptType, IDS_PORTRAIT, u"Portrait", IDS_LANDSCAPE, u"Landscape", true);
    item.Flags = coreOrientation->Flags | OPTIF_HAS_POIEXT;
    item.pOIExt = help;
  }

  POPTITEM corePageOrder = nullptr;
  if (u->FindDrvOptItemByDMPubID(param, DMPUB_PAGEORDER, 0, &corePageOrder) == kOptOk) {
    OPTITEM& item = param->pOEMOptItems[2];
    item.cbSize = sizeof(OPTITEM);
    item.Level = 2;
    item.pName = corePageOrder->pName;
    item.DMPubID = kOemItemPageOrder;
    item.HelpIndex = kHelpPageOrder;
    item.Sel = corePageOrder->Sel;
    item.pOptType = corePageOrder->pOptType;
    RenameFirstOptions(pPlugin, heap, item.pOptType, IDS_FRONT_TO_BACK, u"Front to Back", IDS_BACK_TO_FRONT,
                       u"Back to Front", false);
    item.Flags = corePageOrder->Flags | OPTIF_HAS_POIEXT;
    if (nativeHidden)
      item.Flags |= OPTIF_HIDE;
    else
      item.Flags &= ~OPTIF_HIDE;
    item.pOIExt = help;
  }

  param->OEMCUIPCallback = DocumentPropertiesCallback;
  if (auto* context = static_cast<DocumentTreeContext*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(DocumentTreeContext)))) {
    CFeatureUIHandler* handler = pPlugin->Handler();
    *context = {handler, pPlugin->PrinterInfo(), pPlugin->RuleEngine(), handler->m_pWorking, pPlugin};
    param->pOEMUserData = context;
  }
  return 1;
}
