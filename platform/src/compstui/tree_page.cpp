// The common interface's tree page: the OPTITEMs of a COMPROPSHEETUI as the page shows
// them, the item callback at each of the page's moments, and a user's changes of items.
#include <algorithm>
#include <functional>
#include <mutex>

#include "ui/window_core.h"
#include "compstui_internal.h"
#include "platform/commctrl.h"
#include "platform/host/propsheet.h"
#include "platform/resources.h"
#include "platform/wformat.h"

namespace kv::cpsui {

// The tree view's items: each visible option item under the last item of a lower level,
// as "Name: value" (a heading without a type as its name alone), every branch open.
void FillTree(TreePage& page);

namespace {

// An empty child page of the usual page size; the items are the page's own model.
struct alignas(4) TreeTemplate {
  DLGTEMPLATE head;
  // In a dialog template the menu, window class and title follow the header; a zero word for each
  // means no menu, the standard dialog class and no title.
  WORD menu, cls, title;
};
constexpr int kTreeViewId = 1000;
// The template lists no controls, since TreePageProc creates the tree view itself once it knows
// the real client size.
const TreeTemplate kTreeTemplate = {{WS_CHILD | DS_CONTROL | DS_3DLOOK, 0, 0, 0, 0, 252, 218}, 0, 0, 0};

// Tree pages that have a window, by that window. An entry lasts from WM_INITDIALOG to WM_DESTROY,
// so being in the map is the test for a live page.
struct TreePages {
  std::mutex mu;
  std::map<HWND, TreePage*> live;
};

TreePages& T() {
  static auto* pages = new TreePages;
  return *pages;
}

// Null for a window that is no tree page or has been destroyed. Code that ran a callback asks
// again here instead of trusting an earlier pointer.
TreePage* Find(HWND hwnd) {
  TreePages& t = T();
  std::lock_guard lock(t.mu);
  auto it = t.live.find(hwnd);
  return it == t.live.end() ? nullptr : it->second;
}

// The record is the node's copy, but the items it points to are the caller's own, so changes made
// through it are seen by the caller.
COMPROPSHEETUI& Cps(TreePage& page) { return page.group->cps; }

bool CanChange(TreePage& page) { return (Cps(page).Flags & CPSUIF_UPDATE_PERMISSION) != 0; }

// Whether each item is hidden: by its flag, by the sheet's public-id bits, or below a
// hidden item.
std::vector<bool> HiddenItems(TreePage& page) {
  const COMPROPSHEETUI& c = Cps(page);
  std::vector<bool> hidden(c.cOptItem, false);
  // The bits belong to the session, so one caller's setting hides items on all tree pages of the
  // sheet.
  const DWORD bits = page.group->session->hide_bits;
  // A stack of the items that enclose the current one. With levels 0, 1, 1, 0 and the first item
  // hidden, both level-1 items find it on top and are hidden too; the last item pops everything
  // and is judged by itself.
  std::vector<std::pair<BYTE, bool>> parents;  // level, hidden
  for (WORD i = 0; i < c.cOptItem; ++i) {
    const OPTITEM& it = c.pOptItem[i];
    while (!parents.empty() && parents.back().first >= it.Level) parents.pop_back();
    bool h = (it.Flags & OPTIF_HIDE) != 0;
    // An id outside the public range has no bit of its own, so only the item's flag and its
    // parents decide.
    if (it.DMPubID >= DMPUB_FIRST && it.DMPubID <= DMPUB_LAST && (bits & MAKE_DMPUB_HIDEBIT(it.DMPubID))) h = true;
    if (!parents.empty() && parents.back().second) h = true;
    hidden[i] = h;
    // The combined answer is stored, not just the item's own flag, so hiding reaches down through
    // any number of levels.
    parents.emplace_back(it.Level, h);
  }
  return hidden;
}

// One missing update permission disables the whole page; otherwise the item's flag or its type's
// flag is enough.
bool Disabled(TreePage& page, const OPTITEM& it) {
  return !CanChange(page) || (it.Flags & OPTIF_DISABLED) || (it.pOptType && (it.pOptType->Flags & OPTTF_TYPE_DISABLED));
}

// For these types Sel is the number itself, while for the choice types below it is an index into
// pOptParam.
bool IsNumber(BYTE type) { return type == TVOT_UDARROW || type == TVOT_TRACKBAR || type == TVOT_SCROLLBAR; }
bool IsChoice(BYTE type) {
  return type == TVOT_2STATES || type == TVOT_3STATES || type == TVOT_LISTBOX || type == TVOT_COMBOBOX ||
         type == TVOT_NSTATES_EX;
}

// The answer of the callback tells what to show again: the page shows items as they are,
// so what is left is to take the items' change marks.
void Redraw(TreePage& page, LONG action) {
  // Any other answer leaves the change marks where the callback put them.
  if (action != CPSUICB_ACTION_OPTIF_CHANGED && action != CPSUICB_ACTION_REINIT_ITEMS) return;
  COMPROPSHEETUI& c = Cps(page);
  // The marks of all items are cleared, not just the current one's, as the callback may have
  // changed others.
  for (WORD i = 0; i < c.cOptItem; ++i) c.pOptItem[i].Flags &= ~static_cast<DWORD>(OPTIF_CHANGED);
}

LONG Callback(TreePage& page, WORD reason, POPTITEM item, LONG_PTR old, ULONG_PTR* result = nullptr) {
  COMPROPSHEETUI& c = Cps(page);
  // `result` is not touched here, so a caller has to give it a starting value, as PSN_APPLY does.
  if (!c.pfnCallBack) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM p{};
  p.cbSize = sizeof(p);
  p.Reason = reason;
  p.hDlg = page.hwnd;
  p.pOptItem = c.pOptItem;
  p.cOptItem = c.cOptItem;
  p.Flags = c.Flags;
  // Page-wide reasons pass no item, and the item last worked on stands in for it. If that index is
  // past the end, the first item is used.
  p.pCurItem = item ? item : (page.current < c.cOptItem ? &c.pOptItem[page.current] : c.pOptItem);
  // The old value travels in one pointer-sized field: a text's address for an edit box, the old
  // Sel for other items.
  p.pOldSel = reinterpret_cast<LPWSTR>(old);
  p.UserData = c.UserData;
  // Preset, so a callback that does not set a result reports a plain OK.
  p.Result = CPSUI_OK;
  const LONG action = c.pfnCallBack(&p);
  if (result) *result = p.Result;
  Redraw(page, action);
  return action;
}

// A user's change of item `index`: `change` makes it and says whether anything changed.
bool Change(HWND hwnd, int index, const std::function<bool(OPTITEM&)>& change, WORD reason = CPSUICB_REASON_SEL_CHANGED) {
  TreePage* page = Find(hwnd);
  if (!page) return false;
  COMPROPSHEETUI& c = Cps(*page);
  if (index < 0 || index >= c.cOptItem) return false;
  OPTITEM& it = c.pOptItem[index];
  // Hidden items cannot be changed, whether hidden by their own flag, the sheet's bits or a
  // parent.
  if (HiddenItems(*page)[static_cast<size_t>(index)]) return false;
  // Set before the change is tried, so even a refused one moves the current item.
  page->current = index;
  // Taken before `change` runs. An edit box's buffer is overwritten in place, so its text is
  // copied into the page, where the pointer stays valid for the callback.
  const LONG_PTR old = it.pOptType && it.pOptType->Type == TVOT_EDITBOX
                           ? reinterpret_cast<LONG_PTR>((page->old_text = ItemText(c, it.pSel)).c_str())
                           : static_cast<LONG_PTR>(it.Sel);
  // A refusal and a value that is already set both stop here: no Apply mark, no callback, no
  // refill.
  if (!change(it)) return false;
  PropSheet_Changed(GetParent(hwnd), hwnd);
  if (it.Flags & OPTIF_CALLBACK) Callback(*page, reason, &it, old);
  // The callback may have closed the sheet, so the page is looked up anew before its tree is
  // filled. The refill also shows what the callback did to other items.
  if (TreePage* still = Find(hwnd)) FillTree(*still);
  return true;
}

}  // namespace

LPCDLGTEMPLATEW TreePageTemplate() { return &kTreeTemplate.head; }

std::u16string ItemText(const COMPROPSHEETUI& cps, LPCWSTR text) {
  // A null pointer gives an empty text, and a real string is copied as it is; the rest handles
  // resource ids.
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return text;
  const UINT id = LOWORD(reinterpret_cast<ULONG_PTR>(text));
  const WCHAR* found = nullptr;
  // With a buffer size of 0 LoadStringW hands back a pointer into the resource itself. That text
  // need not end in a zero, so the returned length is used.
  const int n = LoadStringW(cps.hInstCaller, id, reinterpret_cast<LPWSTR>(&found), 0);
  if (n > 0 && found) return std::u16string(found, static_cast<size_t>(n));
  // An id without a string still shows something that can be recognised: 120 becomes "#120".
  std::u16string number = u"#";
  for (char c : std::to_string(id)) number.push_back(static_cast<char16_t>(c));
  return number;
}

INT_PTR CALLBACK TreePageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    // A property page gets its PROPSHEETPAGE in lparam, and that record's lParam is the TreePage
    // which OptionTreeNode put there.
    auto* page = reinterpret_cast<TreePage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
    page->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
    {
      // Registered before the callback and the first fill, because both the item functions and
      // DescribeTreePage find the page through this map.
      TreePages& t = T();
      std::lock_guard lock(t.mu);
      t.live[hwnd] = page;
    }
    // Called before the tree view exists, so the items are first shown with whatever the callback
    // set in them.
    Callback(*page, CPSUICB_REASON_OPTITEMS_CREATED, nullptr, 0);
    // The items as a tree view over the page, inside the page's margin.
    RECT area{7, 7, 7, 7};
    // Turns the margin of 7 dialog units into pixels. The right and bottom values are then taken
    // from the client size: a margin of 12 in a width of 400 gives an edge at 388 and a tree 376
    // wide.
    MapDialogRect(hwnd, &area);
    RECT client{};
    GetClientRect(hwnd, &client);
    area.right = client.right - area.right;
    area.bottom = client.bottom - area.bottom;
    page->tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | TVS_HASBUTTONS | TVS_HASLINES |
                                     TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                 area.left, area.top, area.right - area.left, area.bottom - area.top, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeViewId)), nullptr, nullptr);
    FillTree(*page);
    return FALSE;
  }
  TreePage* page = Find(hwnd);
  if (!page) return FALSE;
  if (msg == WM_DESTROY) {
    TreePages& t = T();
    std::lock_guard lock(t.mu);
    // From here the item functions refuse this window. The TreePage itself belongs to its node and
    // lives on until that is deleted.
    t.live.erase(hwnd);
    page->hwnd = nullptr;
    return FALSE;
  }
  if (msg != WM_NOTIFY || !lparam) return FALSE;
  LRESULT answer = 0;
  switch (reinterpret_cast<const NMHDR*>(lparam)->code) {
    case PSN_SETACTIVE:
      Callback(*page, CPSUICB_REASON_SETACTIVE, nullptr, 0);
      break;
    case PSN_KILLACTIVE:
      Callback(*page, CPSUICB_REASON_KILLACTIVE, nullptr, 0);
      break;
    case PSN_APPLY: {
      ULONG_PTR result = CPSUI_OK;
      // The callback can veto the apply. The sheet then stays open on this page, the change mark
      // remains and no caller is told a result.
      if (Callback(*page, CPSUICB_REASON_APPLYNOW, nullptr, 0, &result) == CPSUICB_ACTION_NO_APPLY_EXIT) {
        answer = PSNRET_INVALID_NOCHANGEPAGE;
        break;
      }
      PropSheet_UnChanged(GetParent(hwnd), hwnd);
      // Sent from the option tree's node, so the nearest caller above hears it first, with the
      // value the item callback left.
      SetResult(*page->group, static_cast<LRESULT>(result));
      break;
    }
    default:
      return FALSE;
  }
  // A dialog procedure answers a notification through DWLP_MSGRESULT, which the sheet reads only
  // when the procedure returns TRUE.
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, answer);
  return TRUE;
}

void FillTree(TreePage& page) {
  // Before the tree view is created, or once it is gone, there is nothing to fill.
  if (!page.tree || !IsWindow(page.tree)) return;
  // Painting is held while the tree is rebuilt, and has to be switched on again at the end,
  // followed by a repaint.
  SendMessageW(page.tree, WM_SETREDRAW, FALSE, 0);
  SendMessageW(page.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  std::vector<std::pair<BYTE, HTREEITEM>> parents;  // level, item
  HTREEITEM selected = nullptr;
  for (const kv::host::TreeItemInfo& info : kv::host::DescribeTreePage(page.hwnd)) {
    // Everything below a hidden item is hidden as well, so skipping it cannot leave a visible item
    // under the wrong parent.
    if (info.hidden) continue;
    while (!parents.empty() && parents.back().first >= info.level) parents.pop_back();
    std::u16string text = info.name;
    // The value is tested beside the type, so an item whose type number is 0 still shows it. Name
    // "Margin", value "5" and unit "mm" become "Margin: 5 mm".
    if (info.type || !info.value.empty()) {
      std::u16string value = info.value;
      if (!info.unit.empty()) value += u" " + info.unit;
      if (!value.empty()) text += u": " + value;
    }
    TVINSERTSTRUCTW ins{};
    ins.hParent = parents.empty() ? TVI_ROOT : parents.back().second;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    ins.item.pszText = text.data();
    // The index in the caller's array, which differs from the place in the tree as soon as an item
    // is hidden.
    ins.item.lParam = info.index;
    ins.item.state = TVIS_EXPANDED;
    ins.item.stateMask = TVIS_EXPANDED;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(page.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    if (info.index == page.current) selected = item;
    parents.emplace_back(info.level, item);
  }
  // When the current item is hidden no row matches and nothing is selected.
  if (selected) SendMessageW(page.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
  SendMessageW(page.tree, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(page.tree, nullptr, TRUE);
}

}  // namespace kv::cpsui

namespace kv::host {

using kv::cpsui::Change;
using kv::cpsui::TreePage;

bool IsTreePage(HWND page) { return kv::cpsui::Find(page) != nullptr; }

// One entry for every item, hidden ones included, so entry i is always item i. SetTreeItemOption
// relies on that when it indexes the result. An unknown window gives an empty list.
std::vector<TreeItemInfo> DescribeTreePage(HWND hwnd) {
  std::vector<TreeItemInfo> out;
  TreePage* page = kv::cpsui::Find(hwnd);
  if (!page) return out;
  const COMPROPSHEETUI& c = kv::cpsui::Cps(*page);
  const std::vector<bool> hidden = kv::cpsui::HiddenItems(*page);
  for (WORD i = 0; i < c.cOptItem; ++i) {
    const OPTITEM& it = c.pOptItem[i];
    TreeItemInfo info;
    info.index = i;
    info.level = it.Level;
    info.name = kv::cpsui::ItemText(c, it.pName);
    info.sel = it.Sel;
    info.hidden = hidden[i];
    info.disabled = kv::cpsui::Disabled(*page, it);
    info.dm_pub_id = it.DMPubID;
    info.flags = it.Flags;
    if (const OPTTYPE* t = it.pOptType) {
      info.type = t->Type;
      const bool number = kv::cpsui::IsNumber(t->Type);
      // Numbers and edit boxes use their parameters for unit, range or buffer size, so these are
      // not listed as options.
      for (WORD o = 0; o < t->Count && t->pOptParam && !number && t->Type != TVOT_EDITBOX; ++o) {
        const OPTPARAM& p = t->pOptParam[o];
        info.options.push_back(kv::cpsui::ItemText(c, p.pData));
        info.options_disabled.push_back((p.Flags & (OPTPF_HIDE | OPTPF_DISABLED)) != 0);
      }
      if (t->Type == TVOT_EDITBOX) {
        info.value = kv::cpsui::ItemText(c, it.pSel);
        if (t->Count >= 1 && t->pOptParam) info.unit = kv::cpsui::ItemText(c, t->pOptParam[0].pData);
      } else if (number) {
        for (char ch : std::to_string(it.Sel)) info.value.push_back(static_cast<char16_t>(ch));
        // Parameter 0 holds the unit; parameter 1 holds the least value in IconID and the greatest
        // in lParam. With fewer than two the number has no limits.
        if (t->Count >= 2 && t->pOptParam) {
          info.has_range = true;
          info.min = static_cast<LONG>(t->pOptParam[1].IconID);
          info.max = static_cast<LONG>(t->pOptParam[1].lParam);
          info.unit = kv::cpsui::ItemText(c, t->pOptParam[0].pData);
        }
      } else if (t->Type == TVOT_CHKBOX) {
        info.value = it.Sel ? u"on" : u"off";
      } else if (t->Type == TVOT_PUSHBUTTON) {
        // A push button has no selection of its own, so its first option's text serves as the
        // value.
        info.value = info.options.empty() ? std::u16string() : info.options.front();
      } else if (it.Sel >= 0 && static_cast<size_t>(it.Sel) < info.options.size()) {
        info.value = info.options[static_cast<size_t>(it.Sel)];
      }
    }
    // The flag decides whether the item's extension is read as a button or as a check box.
    if ((it.Flags & OPTIF_EXT_IS_EXTPUSH) && it.pExtPush) {
      info.has_push = !(it.Flags & OPTIF_EXT_HIDE);
      info.push_title = kv::cpsui::ItemText(c, it.pExtPush->pTitle);
    } else if (it.pExtChkBox && !(it.Flags & OPTIF_EXT_HIDE)) {
      info.has_check = true;
      info.checked = (it.Flags & OPTIF_ECB_CHECKED) != 0;
    }
    out.push_back(std::move(info));
  }
  return out;
}

// The first visible item whose name matches once both have been through FoldLabel, or -1. The
// index fits the functions below, which count hidden items as well.
int FindTreeItem(HWND page, std::u16string_view name) {
  const std::u16string wanted = kv::ui::FoldLabel(name);
  for (const TreeItemInfo& info : DescribeTreePage(page))
    if (!info.hidden && kv::ui::FoldLabel(info.name) == wanted) return info.index;
  return -1;
}

bool SetTreeItemSelection(HWND hwnd, int index, LONG sel) {
  // May be null here. Change looks the window up itself and runs the function only when the page
  // exists.
  TreePage* page = kv::cpsui::Find(hwnd);
  return Change(hwnd, index, [&](OPTITEM& it) {
    const OPTTYPE* t = it.pOptType;
    if (!t || kv::cpsui::Disabled(*page, it)) return false;
    // Numbers are pulled into the range and not refused: with 1 to 99, a wish for 150 becomes 99,
    // which counts as no change if the item is at 99 already.
    if (kv::cpsui::IsNumber(t->Type)) {
      if (t->Count >= 2 && t->pOptParam)
        sel = std::clamp<LONG>(sel, static_cast<LONG>(t->pOptParam[1].IconID), static_cast<LONG>(t->pOptParam[1].lParam));
    } else if (t->Type == TVOT_CHKBOX) {
      sel = sel ? 1 : 0;
    } else if (kv::cpsui::IsChoice(t->Type)) {
      // The index is checked before the option is read, and hidden or disabled options cannot be
      // chosen.
      if (sel < 0 || sel >= t->Count || !t->pOptParam || (t->pOptParam[sel].Flags & (OPTPF_HIDE | OPTPF_DISABLED)))
        return false;
    } else {
      return false;
    }
    if (it.Sel == sel) return false;
    it.Sel = sel;
    return true;
  });
}

bool SetTreeItemOption(HWND hwnd, int index, std::u16string_view option_text) {
  std::vector<TreeItemInfo> items = DescribeTreePage(hwnd);
  // Also covers a window that is not a tree page, as its list is empty.
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
  const std::u16string wanted = kv::ui::FoldLabel(option_text);
  const TreeItemInfo& info = items[static_cast<size_t>(index)];
  for (size_t o = 0; o < info.options.size(); ++o)
    if (kv::ui::FoldLabel(info.options[o]) == wanted) {
      // Choosing the option that is already set would come back as false from
      // SetTreeItemSelection. Here it counts as done, provided a user could have worked on the
      // item at all.
      if (info.sel == static_cast<LONG>(o)) return !info.disabled && !info.hidden;
      // The first matching option settles it: if that one is disabled the call fails, and a later
      // option with the same text is not tried.
      return SetTreeItemSelection(hwnd, index, static_cast<LONG>(o));
    }
  return false;
}

bool SetTreeItemText(HWND hwnd, int index, std::u16string_view text) {
  TreePage* page = kv::cpsui::Find(hwnd);
  return Change(hwnd, index, [&](OPTITEM& it) {
    const OPTTYPE* t = it.pOptType;
    if (!t || kv::cpsui::Disabled(*page, it)) return false;
    if (kv::cpsui::IsNumber(t->Type)) {
      // As the number box takes digits.
      LONG value = 0;
      bool negative = false;
      size_t i = 0;
      if (i < text.size() && text[i] == u'-') negative = true, ++i;
      // Nothing left after the optional minus, so both an empty text and a lone "-" are refused.
      if (i == text.size()) return false;
      for (; i < text.size(); ++i) {
        // The limit is tested before the next digit is added, so the value stays at or below
        // 1000000009 and cannot overflow. "1234567890" fails at its last digit, when the value is
        // already 123456789.
        if (text[i] < u'0' || text[i] > u'9' || value > 100000000) return false;
        value = value * 10 + (text[i] - u'0');
      }
      LONG sel = negative ? -value : value;
      if (t->Count >= 2 && t->pOptParam)
        sel = std::clamp<LONG>(sel, static_cast<LONG>(t->pOptParam[1].IconID), static_cast<LONG>(t->pOptParam[1].lParam));
      if (it.Sel == sel) return false;
      it.Sel = sel;
      return true;
    }
    // The text is written into the caller's own buffer, so there must be one; a resource id in its
    // place cannot be written to.
    if (t->Type != TVOT_EDITBOX || !it.pSel || IS_INTRESOURCE(it.pSel)) return false;
    // The buffer's size, in characters with the terminating zero, is the second option's.
    const size_t room = t->Count >= 2 && t->pOptParam ? static_cast<size_t>(t->pOptParam[1].IconID) : 0;
    // Without a stated size the buffer's length is unknown, and nothing is written.
    if (room == 0) return false;
    // Longer text is cut, with one place kept for the zero: room for 5 turns "Letter" into "Lett".
    // The comparison below uses the cut text, so entering it again is no change.
    const size_t n = std::min(text.size(), room - 1);
    if (std::u16string_view(it.pSel) == text.substr(0, n)) return false;
    std::copy(text.begin(), text.begin() + static_cast<long>(n), it.pSel);
    it.pSel[n] = 0;
    return true;
  });
}

bool SetTreeItemCheck(HWND hwnd, int index, bool checked) {
  TreePage* page = kv::cpsui::Find(hwnd);
  return Change(
      hwnd, index,
      [&](OPTITEM& it) {
        // An extension that is a button, hidden or disabled has no check box to set, and the whole
        // page needs the update permission.
        if (!it.pExtChkBox || (it.Flags & (OPTIF_EXT_IS_EXTPUSH | OPTIF_EXT_HIDE | OPTIF_EXT_DISABLED)) ||
            !kv::cpsui::CanChange(*page))
          return false;
        const DWORD flags = checked ? (it.Flags | OPTIF_ECB_CHECKED) : (it.Flags & ~static_cast<DWORD>(OPTIF_ECB_CHECKED));
        if (flags == it.Flags) return false;
        it.Flags = flags;
        return true;
      },
      CPSUICB_REASON_ECB_CHANGED);
}

// Goes around Change, since a push sets no value itself: the sheet is not marked as changed and
// the tree is not refilled. True means the push was delivered, not that its dialog or callback
// succeeded.
bool PushTreeItem(HWND hwnd, int index) {
  TreePage* page = kv::cpsui::Find(hwnd);
  if (!page) return false;
  COMPROPSHEETUI& c = kv::cpsui::Cps(*page);
  if (index < 0 || index >= c.cOptItem || kv::cpsui::HiddenItems(*page)[static_cast<size_t>(index)]) return false;
  OPTITEM& it = c.pOptItem[index];
  page->current = index;
  // An item that is a button itself is handled here completely; its extension button is not
  // reached.
  if (it.pOptType && it.pOptType->Type == TVOT_PUSHBUTTON) {
    if (kv::cpsui::Disabled(*page, it) || !it.pOptType->pOptParam ||
        it.pOptType->pOptParam[0].Style != PUSHBUTTON_TYPE_CALLBACK)
      return false;
    // The callback runs even without OPTIF_CALLBACK, which governs only changes made through
    // Change.
    kv::cpsui::Callback(*page, CPSUICB_REASON_PUSHBUTTON, &it, it.Sel);
    return true;
  }
  if (!(it.Flags & OPTIF_EXT_IS_EXTPUSH) || !it.pExtPush || (it.Flags & (OPTIF_EXT_HIDE | OPTIF_EXT_DISABLED)))
    return false;
  const EXTPUSH& push = *it.pExtPush;
  if (push.Flags & EPF_PUSH_TYPE_DLGPROC) {
    if (!push.DlgProc) return false;
    // Reaches the dialog procedure as the lParam of WM_INITDIALOG. It can live on the stack
    // because both dialog calls are modal and return only after the dialog has closed.
    CPSUICBPARAM p{};
    p.cbSize = sizeof(p);
    p.Reason = CPSUICB_REASON_EXTPUSH;
    p.hDlg = hwnd;
    p.pOptItem = c.pOptItem;
    p.cOptItem = c.cOptItem;
    p.Flags = c.Flags;
    p.pCurItem = &it;
    p.UserData = c.UserData;
    // The flag tells whether the push carries a template in memory or the id of one in the
    // caller's module.
    if (push.Flags & EPF_USE_HDLGTEMPLATE)
      DialogBoxIndirectParamW(c.hInstCaller, static_cast<LPCDLGTEMPLATEW>(push.hDlgTemplate), hwnd, push.DlgProc,
                              reinterpret_cast<LPARAM>(&p));
    else
      DialogBoxParamW(c.hInstCaller, MAKEINTRESOURCEW(push.DlgTemplateID), hwnd, push.DlgProc,
                      reinterpret_cast<LPARAM>(&p));
    return true;
  }
  kv::cpsui::Callback(*page, CPSUICB_REASON_EXTPUSH, &it, it.Sel);
  return true;
}

}  // namespace kv::host
