// The plug-in's ten items of the device tree: per paper roll a header, its name, type,
// width and custom width, with the values the device reported.
#include <cstring>

#include "core/common_ui_prop.h"
#include "core/common_ui_prop_internal.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "core/ui_utility.h"
#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/tree_callbacks.h"

using namespace setup_detail;

namespace {

constexpr DWORD kCbItemText = 512;
constexpr DWORD kNoHelp = 0xFFFFFFFF;
constexpr ULONG_PTR kEditBufferLength = 256;

// Fills one OPTITEM at a time in the host's array. Texts, option types and parameters are
// allocated from the given heap and left to the item; nothing here frees them, so that heap must
// live as long as the tree.
struct RollBuilder {
  COemUIPlugin* plugin;
  POEMCUIPPARAM param;
  HANDLE heap;
  POIEXT help;

  LPWSTR Text(UINT uId, LPCWSTR pszEnglish) const {
    WCHAR text[kResStringChars];
    if (LoadResString(plugin->Utility(), uId, text) == 0) StringCchCopyW(text, kResStringChars, pszEnglish);
    return HeapText(heap, text, kCbItemText);
  }
  // Unlike Text, this leaves the fallback to the caller: a failed load gives false and an empty
  // buffer.
  bool Loaded(UINT uId, LPWSTR pszText) const {
    if (LoadResString(plugin->Utility(), uId, pszText) != 0) return true;
    pszText[0] = 0;
    return false;
  }
  // The stored answer of the device, at most 255 characters; empty when there is none.
  bool Stored(LPCWSTR pszValue, LPWSTR pszText) const {
    // Terminated first, so that each early return leaves an empty text rather than stack contents.
    pszText[0] = 0;
    LPBYTE data = nullptr;
    DWORD cb = 0;
    if (!param->hPrinter || !ReadBidiInfoValue(param->hPrinter, pszValue, &data, &cb) || !data) return false;
    // cb counts bytes and the data may lack a terminator, so the copy is bounded in characters: 12
    // bytes give at most 6. The result is not tested, so a longer answer is cut and still counts
    // as stored, as does an empty one.
    StringCchCopyNW(pszText, kResStringChars, reinterpret_cast<LPCWSTR>(data), cb / sizeof(WCHAR));
    LocalFree(data);
    return true;
  }

  // Assigns Flags outright, so Edit and Combo call it first and add their own flags afterwards;
  // called later, it would drop OPTIF_CALLBACK and OPTIF_DISABLED.
  void Common(OPTITEM& item, BYTE level, BYTE id) const {
    item.cbSize = sizeof(OPTITEM);
    item.Level = level;
    item.DMPubID = id;
    item.HelpIndex = kNoHelp;
    item.Flags = OPTIF_HAS_POIEXT;
    item.pOIExt = help;
  }

  void Header(OPTITEM& item, UINT uId, LPCWSTR pszEnglish) const {
    Common(item, 2, 0);
    item.pName = Text(uId, pszEnglish);
    item.Sel = 0;
  }

  // Gives null when either allocation fails; Edit and Combo then return with pOptType null. A
  // count of 0 still allocates one parameter, while Count itself stays 0.
  POPTTYPE Type(BYTE type, WORD count) const {
    auto* t = static_cast<POPTTYPE>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE)));
    auto* params = static_cast<POPTPARAM>(HeapAlloc(heap, HEAP_ZERO_MEMORY, (count ? count : 1) * sizeof(OPTPARAM)));
    if (!t || !params) return nullptr;
    t->cbSize = sizeof(OPTTYPE);
    t->Type = type;
    t->Count = count;
    t->pOptParam = params;
    for (WORD i = 0; i < count; ++i) params[i].cbSize = sizeof(OPTPARAM);
    return t;
  }

  void Edit(OPTITEM& item, UINT uTitle, BYTE id, LPCWSTR pszValue, bool bDisabled, bool bWidthUnit) const {
    Common(item, 3, id);
    item.Flags |= OPTIF_CALLBACK | (bDisabled ? OPTIF_DISABLED : 0);
    item.pName = Text(uTitle, u"Edit Box");
    WCHAR value[kResStringChars];
    const bool stored = Stored(pszValue, value);
    if (!stored) {
      WCHAR unknown[kResStringChars];
      StringCchCopyW(value, kResStringChars, Loaded(IDS_ROLL_TEXT_UNKNOWN, unknown) ? unknown : u"Unknown");
    }
    // An edit box keeps its text in pSel, where a combo box keeps an index in Sel. Its parameter 0
    // carries the unit shown after the text and parameter 1 the length limit, hence the count of
    // 2.
    item.pSel = HeapText(heap, value, kCbItemText);
    item.pOptType = Type(TVOT_EDITBOX, 2);
    if (!item.pOptType) return;
    item.pOptType->pOptParam[1].IconID = kEditBufferLength;
    if (!bWidthUnit || !stored) return;
    // A width the device could not tell has no unit.
    WCHAR unknownText[kResStringChars], unknownRoll[kResStringChars];
    // The stored answer may itself be the word for an unknown width, so it is compared with both
    // resource texts, or with "Unknown" where one fails to load. A stored "24" gets the inches
    // unit; a value equal to either text gets none.
    const LPCWSTR textUnknown = Loaded(IDS_ROLL_TEXT_UNKNOWN, unknownText) ? unknownText : u"Unknown";
    const LPCWSTR rollUnknown = Loaded(IDS_ROLL_UNKNOWN, unknownRoll) ? unknownRoll : u"Unknown";
    if (kv_wcscmp(value, textUnknown) != 0 && kv_wcscmp(value, rollUnknown) != 0)
      item.pOptType->pOptParam[0].pData = Text(IDS_UNIT_INCHES, u"inches");
  }

  void Combo(OPTITEM& item, UINT uTitle, BYTE id, LPWSTR* ppTexts, DWORD cTexts, LPCWSTR pszValue) const {
    Common(item, 3, id);
    item.Flags |= OPTIF_CALLBACK;
    item.pName = Text(uTitle, u"Combo Box");
    WCHAR value[kResStringChars];
    // Index 0 stands when nothing is stored or no option matches. Otherwise the first match wins,
    // ignoring case: with the options Glossy and Plain, a stored "plain" selects 1.
    item.Sel = 0;
    if (Stored(pszValue, value))
      for (DWORD i = 0; i < cTexts; ++i)
        if (ppTexts[i] && kv_wcsicmp(ppTexts[i], value) == 0) {
          item.Sel = static_cast<LONG>(i);
          break;
        }
    item.pOptType = Type(TVOT_COMBOBOX, static_cast<WORD>(cTexts));
    if (!item.pOptType) return;
    // Each text is copied into the item heap, because AddRollPaperOptionItems frees the arrays
    // once both rolls have used them.
    for (DWORD i = 0; i < cTexts; ++i) item.pOptType->pOptParam[i].pData = HeapText(heap, ppTexts[i], kCbItemText);
  }

  // The custom width is offered only while the roll's width is "Custom".
  bool CustomWidthDisabled(LPCWSTR pszWidthValue, UINT uCustom) const {
    WCHAR width[kResStringChars], custom[kResStringChars];
    // Without a stored width the box stays enabled. Otherwise a stored "custom" matches "Custom"
    // and gives false, while "24" gives true.
    if (!Stored(pszWidthValue, width)) return false;
    if (!Loaded(uCustom, custom)) StringCchCopyW(custom, kResStringChars, u"Custom");
    return kv_wcsicmp(width, custom) != 0;
  }
};

// The option texts of the model description's first roll-type (kind 0) or roll-width
// (kind 1) device setting, its string ids loaded from the resource module: a new array of
// strings; FALSE when there is none.
BOOL ReadRollOptionTexts(COemUIPlugin* pPlugin, DWORD dwKind, LPWSTR** pppTexts, LPDWORD pcTexts) {
  if (!pppTexts || !pcTexts) return FALSE;
  *pppTexts = nullptr;
  *pcTexts = 0;
  if (!pPlugin) return FALSE;
  CXmlRuleEngine* engine = pPlugin->RuleEngine();
  IXMLDOMNodeList* list = dwKind == 0 ? engine->m_pRollTypes : engine->m_pRollWidths;
  IXMLDOMNode* node = nullptr;
  // get_item can report success without a node when the list is empty, so the pointer is tested
  // besides the result code.
  if (!engine->m_bLoaded || !list || FAILED(list->get_item(0, &node)) || !node) return FALSE;
  DWORD** ids = nullptr;
  FLOAT** values = nullptr;
  DWORD count = 0;
  BOOL ok = engine->ReadBidiOptionList(node, &ids, &values, &count);
  node->Release();
  CUIUtility& strings = pPlugin->Handler()->m_Utility;
  if (ok && ids && count) {
    ok = strings.LoadStringArray(ids, count, pppTexts);
    if (ok) *pcTexts = count;
  }
  // Ids and values are released on success and failure alike; the loaded strings go to the caller,
  // who frees them with the returned count. The values come along with the ids and are not used
  // here.
  strings.FreePointerArray(reinterpret_cast<LPVOID*>(ids), count);
  strings.FreePointerArray(reinterpret_cast<LPVOID*>(values), count);
  return ok && *pppTexts ? TRUE : FALSE;
}

}  // namespace

// Clearing and filling the items depends on the host's array being there; the driver update,
// callback and context further down do not. The answer is 1 on each path.
LONG AddRollPaperOptionItems(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM param = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  if (!param) return 1;
  CDriverUtility* u = pPlugin->Utility();
  if (param->pOEMOptItems) std::memset(param->pOEMOptItems, 0, param->cOEMOptItems * sizeof(OPTITEM));
  RollBuilder b{pPlugin, param, param->hOEMHeap, pPlugin->TreeItemHelp()};

  if (InstallationState(param->hPrinter) == 0 && param->pOEMOptItems && param->cOEMOptItems >= kDeviceTreeItemCount) {
    LPWSTR* types = nullptr;
    LPWSTR* widths = nullptr;
    DWORD cTypes = 0, cWidths = 0;
    ReadRollOptionTexts(pPlugin, 0, &types, &cTypes);
    ReadRollOptionTexts(pPlugin, 1, &widths, &cWidths);
    struct Roll {
      UINT header;
      LPCWSTR headerText;
      BYTE name, type, width, customWidth;
      LPCWSTR nameValue, typeValue, widthValue, customValue;
      UINT custom;
    } rolls[] = {
        {IDS_ROLL1_HEADER, u"Paper Loaded on Roll 1", 109, 111, 107, 105, u"Roll1Name", u"Roll1Type", u"Roll1Width",
         u"Roll1CustomWidth", IDS_CUSTOM_ROLL1},
        {IDS_ROLL2_HEADER, u"Paper Loaded on Roll 2", 110, 112, 108, 106, u"Roll2Name", u"Roll2Type", u"Roll2Width",
         u"Roll2CustomWidth", IDS_CUSTOM_ROLL2},
    };
    POPTITEM items = param->pOEMOptItems;
    for (int r = 0; r < 2; ++r) {
      const Roll& roll = rolls[r];
      // Five items per roll in a fixed order: roll 1 fills indexes 0 to 4 and roll 2 fills 5 to 9,
      // so each level 2 header comes right before its four level 3 items.
      POPTITEM at = items + r * 5;
      b.Header(at[0], roll.header, roll.headerText);
      b.Edit(at[1], IDS_ROLL_NAME, roll.name, roll.nameValue, false, false);
      b.Combo(at[2], IDS_ROLL_TYPE, roll.type, types, cTypes, roll.typeValue);
      b.Combo(at[3], IDS_ROLL_WIDTH, roll.width, widths, cWidths, roll.widthValue);
      b.Edit(at[4], IDS_ROLL_CUSTOM_WIDTH, roll.customWidth, roll.customValue,
             b.CustomWidthDisabled(roll.widthValue, roll.custom), true);
    }
    u->FreePointerArray(reinterpret_cast<LPVOID*>(types), cTypes);
    u->FreePointerArray(reinterpret_cast<LPVOID*>(widths), cWidths);
  }
  // Hands the item's current selection to the driver through its UI helper, even when the roll
  // items above were skipped.
  if (POPTITEM installed = FindItem(u, param, u"InstalledRolls")) {
    installed->HelpIndex = kNoHelp;
    param->poemuiobj->pOemUIProcs->DrvUpdateUISetting(param->poemuiobj, installed, static_cast<DWORD>(installed->Sel),
                                                      OEMCUIP_PRNPROP);
  }

  param->OEMCUIPCallback = DevicePropertiesCallback;
  if (auto* context =
          static_cast<DeviceTreeContext*>(HeapAlloc(param->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(DeviceTreeContext)))) {
    context->hResourceModule = pPlugin->m_hResourceModule;
    // At most 255 characters are taken, which leaves the last of the 256 for the terminator.
    StringCchCopyNW(context->szHelpFile, 256, pPlugin->PrinterInfo()->szHelpFile, 255);
    context->pHandler = pPlugin->Handler();
    context->pPlugin = pPlugin;
    param->pOEMUserData = context;
  }
  return 1;
}
