// The tree pickers' side of the group walks: items go into a tree-view control, what the
// printer offers comes from the feature-UI handler's option tree, and the paper-size tree
// ends with the printer's user forms.
#include <vector>

#include "core/printer_info_block.h"
#include "core/resource_strings.h"
#include "platform/compstui.h"
#include "platform/heap.h"
#include "platform/oemdata.h"
#include "platform/printoem.h"
#include "platform/winspool.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "rules/feature_ui_handler.h"
#include "platform/commctrl.h"
#include "rules/xml_group_tree.h"
#include "rules/xml_rule_engine.h"

namespace {

// The last item inserted at any level, the last level-1 item and the last level-2 item.
HTREEITEM g_hLastTreeItem = nullptr;
HTREEITEM g_hLastLevel1Item = nullptr;
HTREEITEM g_hLastLevel2Item = nullptr;

constexpr DWORD kCchOptionDisplay = 81;
constexpr UINT kUserFormsTitleId = 1018;

CFeatureUIHandler* HandlerOf(PageContext* pContext) {
  return pContext ? static_cast<CFeatureUIHandler*>(pContext->apSlots[1]) : nullptr;
}

bool IsText(LPCWSTR p) { return reinterpret_cast<ULONG_PTR>(p) >= 0x10000; }

class TreeViewSink : public CGroupTreeSink {
 public:
  TreeViewSink(HWND hTree, PageContext* pContext) : m_hTree(hTree), m_pContext(pContext) {}
  ULONG_PTR InsertItem(int level, LPCWSTR text) override {
    return reinterpret_cast<ULONG_PTR>(InsertTreeItem(m_hTree, text, level));
  }
  void ExpandItem(ULONG_PTR item, BOOL makeFirstVisible) override {
    SendMessageW(m_hTree, TVM_EXPAND, TVE_EXPAND, static_cast<LPARAM>(item));
    if (makeFirstVisible) SendMessageW(m_hTree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, static_cast<LPARAM>(item));
  }
  BOOL OfferedOptionText(LPCWSTR feature, LPCWSTR option, LPWSTR* text) override {
    return AddOptionTreeItem(m_pContext, feature, option, text) == kOptOk;
  }

 private:
  HWND m_hTree;
  PageContext* m_pContext;
};

// The branch of the user forms among the options of the form item, below the title.
void AddUserFormItems(CXmlRuleEngine& engine, HWND hTree, CFeatureUIHandler* pHandler) {
  POEMCUIPPARAM pParam = pHandler ? pHandler->m_pOemCUIPParam : nullptr;
  if (!pParam) return;
  POPTITEM pItem = nullptr;
  if (pHandler->m_Utility.FindDrvOptItemByDMPubID(pParam, DMPUB_FORMNAME, 0, &pItem) != kOptOk || !pItem ||
      !pItem->pOptType)
    return;
  WCHAR title[kResStringChars] = {};
  LoadResString(&engine.m_Utility, kUserFormsTitleId, title);
  HTREEITEM hTitle = nullptr;
  for (WORD i = 0; i < pItem->pOptType->Count; ++i) {
    LPCWSTR name = pItem->pOptType->pOptParam[i].pData;
    BOOL bUserForm = FALSE;
    if (!IsText(name) || !IsFormDefined(pParam->hPrinter, name, &bUserForm) || !bUserForm) continue;
    if (!hTitle) hTitle = InsertTreeItem(hTree, title, 1);
    InsertTreeItem(hTree, name, 2);
  }
  if (hTitle) SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hTitle));
}

}  // namespace

HTREEITEM InsertTreeItem(HWND hTree, LPCWSTR pszText, int level) {
  TVINSERTSTRUCTW tvis = {};
  tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  tvis.item.pszText = const_cast<LPWSTR>(pszText);
  tvis.item.cchTextMax = static_cast<int>(kv_wcslen(pszText));
  tvis.item.iImage = 0;
  tvis.item.iSelectedImage = 0;
  tvis.item.lParam = static_cast<LPARAM>(level);
  tvis.hInsertAfter = g_hLastTreeItem ? g_hLastTreeItem : TVI_LAST;
  HTREEITEM hParent = level == 1 ? nullptr : level == 2 ? g_hLastLevel1Item : g_hLastLevel2Item;
  tvis.hParent = hParent ? hParent : TVI_ROOT;
  HTREEITEM hItem = reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tvis)));
  g_hLastTreeItem = hItem;
  if (level == 1) {
    g_hLastLevel1Item = hItem;
  } else if (level == 2) {
    g_hLastLevel2Item = hItem;
  }
  if (level > 1 && hParent) {
    TVITEMW parent = {};
    parent.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    parent.hItem = hParent;
    SendMessageW(hTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&parent));
  }
  return hItem;
}

DWORD AddOptionTreeItem(PageContext* pContext, LPCWSTR pszFeature, LPCWSTR pszOption, LPWSTR* ppszDisplay) {
  CFeatureUIHandler* pHandler = HandlerOf(pContext);
  if (!pHandler || !pHandler->m_pOemCUIPParam || !ppszDisplay) return kOptBadArgument;
  CDriverUtility& utility = pHandler->m_Utility;
  POEMCUIPPARAM pParam = pHandler->m_pOemCUIPParam;
  LPWSTR* ppKeywords = nullptr;
  LPWSTR* ppDisplays = nullptr;
  DWORD cKeywords = 0;
  DWORD cDisplays = 0;
  DWORD result = kOptBadArgument;
  if (utility.GetOptionNameList(pParam, pszFeature, &ppKeywords, &cKeywords, OEMCUIP_DOCPROP) == kOptOk &&
      utility.GetOptionDisplayNameList(pParam, pszFeature, &ppDisplays, &cDisplays) == kOptOk &&
      cKeywords == cDisplays) {
    result = kOptNoSuchName;
    for (DWORD i = 0; i < cKeywords; ++i) {
      if (!ppKeywords[i] || !pszOption || kv_wcsicmp(ppKeywords[i], pszOption) != 0) continue;
      auto* pCopy = static_cast<LPWSTR>(LocalAlloc(LPTR, (kCchOptionDisplay + 1) * sizeof(WCHAR)));
      if (!pCopy) {
        result = kOptNoMemory;
      } else {
        if (ppDisplays[i]) kv_wcsncpy(pCopy, ppDisplays[i], kCchOptionDisplay);
        pCopy[kCchOptionDisplay] = 0;
        *ppszDisplay = pCopy;
        result = kOptOk;
      }
      break;
    }
  }
  utility.FreePointerArray(reinterpret_cast<LPVOID*>(ppKeywords), cKeywords);
  utility.FreePointerArray(reinterpret_cast<LPVOID*>(ppDisplays), cDisplays);
  return result;
}

BOOL IsFormDefined(HANDLE hPrinter, LPCWSTR pszName, BOOL* pbUserForm) {
  if (pbUserForm) *pbUserForm = FALSE;
  DWORD cbNeeded = 0;
  DWORD cForms = 0;
  EnumFormsW(hPrinter, 1, nullptr, 0, &cbNeeded, &cForms);
  if (cbNeeded == 0) return FALSE;
  std::vector<BYTE> block(cbNeeded);
  if (!EnumFormsW(hPrinter, 1, block.data(), cbNeeded, &cbNeeded, &cForms)) return FALSE;
  const auto* pForms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
  for (DWORD i = 0; i < cForms; ++i) {
    if (!pForms[i].pName || !pszName || kv_wcsicmp(pForms[i].pName, pszName) != 0) continue;
    if (pbUserForm) *pbUserForm = pForms[i].Flags == FORM_USER;
    return TRUE;
  }
  return FALSE;
}

BOOL FillMediaTypeGroupTree(CXmlRuleEngine& engine, HWND hTree, PageContext* pContext) {
  TreeViewSink sink(hTree, pContext);
  engine.WalkMediaTypeGroups(sink);
  return TRUE;
}

BOOL FillPaperSizeGroupTree(CXmlRuleEngine& engine, HWND hTree, PageContext* pContext) {
  CFeatureUIHandler* pHandler = HandlerOf(pContext);
  // The unit family the user chose in the pop-up.
  LPWSTR pszFamily = nullptr;
  if (pHandler && pHandler->m_pOemCUIPParam &&
      pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, u"KVPaperSizeTreeviewPopup", &pszFamily) !=
          kOptOk)
    pszFamily = nullptr;
  TreeViewSink sink(hTree, pContext);
  BOOL bHasPaperSizeGroup = FALSE;
  engine.WalkPaperSizeGroups(sink, pszFamily, &bHasPaperSizeGroup);
  if (pszFamily) LocalFree(pszFamily);
  if (bHasPaperSizeGroup) AddUserFormItems(engine, hTree, pHandler);
  return TRUE;
}
