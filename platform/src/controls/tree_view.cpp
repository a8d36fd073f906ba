// The "SysTreeView32" class.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "controls_internal.h"

namespace kv::controls {

namespace {

// Implements the tree view window class: its item store, painting, input and message handling.
// Each window gets a TreeState at WM_NCCREATE, and each later message finds it again and wraps it
// in a short-lived Tree that does the work. Items link to one another by handle, and Tree::Get
// turns a handle into an item or null. Program messages, mouse, keys and the host's user actions
// meet in Select, Expand and Delete, which notify the parent window as they go; the parent may
// change the tree inside such a notification, so an item pointer held across one can go stale.
// Painting, hit testing and scrolling share one model: the list of visible rows, counted from
// first_visible.
constexpr int kDefaultItemHeight = 16;
constexpr int kDefaultIndent = 19;
// Pixels per character in ItemRect's label width, where no device context is at hand: 5 characters
// make 5 * 6 + 4 = 34.
constexpr int kCharWidth = 6;

// One node. Its links are handles rather than pointers, so a link to a removed item is found
// missing instead of dangling.
struct TreeItem {
  HTREEITEM handle = nullptr;
  HTREEITEM parent = nullptr;  // null for the items at the root
  // In display order; Insert chooses the position and Sort rearranges.
  std::vector<HTREEITEM> children;
  std::u16string text;
  // True when the program supplies the text on demand; text is then empty and TextOf asks the
  // parent each time.
  bool text_callback = false;
  int image = 0;
  int selected_image = 0;
  int expanded_image = I_IMAGENONE;
  int children_flag = I_CHILDRENAUTO;  // what TVIF_CHILDREN set, or count the children
  // TVIS_ bits, with the state image index in bits 12 to 15.
  UINT state = 0;
  UINT state_ex = 0;
  LPARAM param = 0;
  int integral = 1;
};

// Everything one window remembers between messages.
struct TreeState {
  // Owns the items. A TreeItem pointer stays good while other items come and go, and dies when its
  // own handle is erased.
  std::map<HTREEITEM, std::unique_ptr<TreeItem>> items;
  std::vector<HTREEITEM> roots;
  // Handles only count up, in steps of 0x10 from a nonzero start, so a handle is never null and a
  // stale one misses in the map instead of meeting a newer item.
  uintptr_t next_handle = 0x1000;
  HTREEITEM selected = nullptr;
  HTREEITEM drop = nullptr;
  // The item in the top row; null while the tree is empty.
  HTREEITEM first_visible = nullptr;
  HIMAGELIST normal_images = nullptr;
  HIMAGELIST state_images = nullptr;
  int indent = kDefaultIndent;
  int item_height = kDefaultItemHeight;
  // Set once a program chooses a height, after which a new image list leaves item_height alone.
  bool height_set = false;
  // All bits set means "use the system colour". Paint resolves it on each pass, so the control
  // follows a change of system colours.
  COLORREF background = static_cast<COLORREF>(-1);
  COLORREF text_colour = static_cast<COLORREF>(-1);
  COLORREF line_colour = CLR_DEFAULT;
  COLORREF insert_mark_colour = 0;
  UINT scroll_time = 0;
  DWORD ex_style = 0;
  HWND tooltips = nullptr;
  // Set by WM_DESTROY; Delete then no longer moves the selection off dying items.
  bool destroying = false;
};

// The operations on one window's state. It holds only the window handle and a reference, so the
// TreeState must outlive it; the window procedure sees to that by holding a shared_ptr for the
// whole message.
class Tree {
 public:
  Tree(HWND hwnd, TreeState& s) : hwnd_(hwnd), s_(s) {}

  // Null for a null, unknown or removed handle. The ancestor walks rely on this: the parent of a
  // root item is null, which ends them.
  TreeItem* Get(HTREEITEM h) const {
    auto it = s_.items.find(h);
    return it == s_.items.end() ? nullptr : it->second.get();
  }
  // A parent that does not resolve yields the root list, so callers taking a handle from outside
  // must check it first, as Insert does. The reference dies with the parent item.
  std::vector<HTREEITEM>& Siblings(HTREEITEM parent) {
    TreeItem* p = Get(parent);
    return p ? p->children : s_.roots;
  }
  // A program may claim children it has not inserted yet. The item then shows a button, and the
  // children can be added during TVN_ITEMEXPANDINGW.
  bool HasChildren(const TreeItem& item) const {
    if (item.children_flag == I_CHILDRENAUTO) return !item.children.empty();
    return item.children_flag != 0;
  }
  bool Expanded(const TreeItem& item) const { return (item.state & TVIS_EXPANDED) != 0; }
  // Shown when every ancestor is expanded.
  bool Reachable(HTREEITEM h) const {
    const TreeItem* item = Get(h);
    if (!item) return false;
    // The item's own expanded bit plays no part, and a root item passes without a single step.
    for (const TreeItem* p = Get(item->parent); p; p = Get(p->parent)) {
      if (!Expanded(*p)) return false;
    }
    return true;
  }
  int Depth(const TreeItem& item) const {
    int depth = 0;
    for (const TreeItem* p = Get(item.parent); p; p = Get(p->parent)) ++depth;
    return depth;
  }
  // An item is not its own descendant. A null ancestor matches anything in the tree, since each
  // walk ends at a root whose parent is null.
  bool IsDescendant(HTREEITEM ancestor, HTREEITEM h) const {
    for (const TreeItem* item = Get(h); item; item = Get(item->parent)) {
      if (item->parent == ancestor) return true;
    }
    return false;
  }

  // Searches the sibling list from the start, so the cost grows with the number of siblings. Null
  // for the last one or an unknown handle.
  HTREEITEM NextSibling(HTREEITEM h) {
    TreeItem* item = Get(h);
    if (!item) return nullptr;
    auto& list = Siblings(item->parent);
    auto it = std::find(list.begin(), list.end(), h);
    return it != list.end() && it + 1 != list.end() ? *(it + 1) : nullptr;
  }
  HTREEITEM PreviousSibling(HTREEITEM h) {
    TreeItem* item = Get(h);
    if (!item) return nullptr;
    auto& list = Siblings(item->parent);
    auto it = std::find(list.begin(), list.end(), h);
    return it != list.end() && it != list.begin() ? *(it - 1) : nullptr;
  }
  // One step of a walk in display order: into an expanded item's first child, else to the nearest
  // following sibling of the item or of an ancestor. With A expanded over B, and C after A, the
  // steps are A, B, C, null. It assumes the item itself is shown.
  HTREEITEM NextVisible(HTREEITEM h) {
    TreeItem* item = Get(h);
    if (!item) return nullptr;
    if (Expanded(*item) && !item->children.empty()) return item->children.front();
    for (HTREEITEM cur = h; cur; cur = Get(cur)->parent) {
      if (HTREEITEM next = NextSibling(cur)) return next;
    }
    return nullptr;
  }
  // Follows last children for as long as they are expanded; a collapsed or childless item is its
  // own answer.
  HTREEITEM LastVisibleBelow(HTREEITEM h) {
    for (TreeItem* item = Get(h); item && Expanded(*item) && !item->children.empty(); item = Get(h)) {
      h = item->children.back();
    }
    return h;
  }
  // The reverse of NextVisible: the row above is the deepest shown row under the previous sibling,
  // or the parent for a first child.
  HTREEITEM PreviousVisible(HTREEITEM h) {
    TreeItem* item = Get(h);
    if (!item) return nullptr;
    if (HTREEITEM prev = PreviousSibling(h)) return LastVisibleBelow(prev);
    return item->parent;
  }
  HTREEITEM LastVisible() { return s_.roots.empty() ? nullptr : LastVisibleBelow(s_.roots.back()); }
  // Lists all rows that expansion leaves showing, including those scrolled out of view; the index
  // in the list is the row number. It is built afresh on each call and goes out of date as soon as
  // an item is expanded, collapsed, inserted or deleted.
  std::vector<HTREEITEM> VisibleRows() {
    std::vector<HTREEITEM> rows;
    for (HTREEITEM h = s_.roots.empty() ? nullptr : s_.roots.front(); h; h = NextVisible(h)) rows.push_back(h);
    return rows;
  }
  // Answers -1 for an item inside a collapsed branch, so callers must test or clamp before using
  // it as an index.
  int RowOf(const std::vector<HTREEITEM>& rows, HTREEITEM h) const {
    auto it = std::find(rows.begin(), rows.end(), h);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }
  // Counts whole rows only: a client height of 100 with rows of 16 gives 6. It can be 0 in a very
  // low window, which is why callers that page by it raise it to 1.
  int VisibleCount() const { return std::max(ClientOf(hwnd_).bottom / std::max(s_.item_height, 1), 0); }

  // The first visible row, kept where scrolling can reach (the last page full).
  void SetFirstVisible(HTREEITEM h) {
    const auto rows = VisibleRows();
    int row = RowOf(rows, h);
    // A hidden or unknown item falls back to the top of the tree.
    if (row < 0) row = 0;
    // With 20 rows and 6 fitting, the last top is 14, so a request for row 18 ends at 14. When all
    // the rows fit it is 0.
    const int last_top = std::max(static_cast<int>(rows.size()) - std::max(VisibleCount(), 1), 0);
    row = std::min(row, last_top);
    s_.first_visible = rows.empty() ? nullptr : rows[row];
    Redraw();
  }
  // Must follow whatever may hide the top row. It climbs from a hidden top item to the nearest
  // ancestor that shows, or falls back to the first root. A first_visible that is not null must
  // still name an existing item, because the climb reads its parent; Delete therefore replaces it
  // before erasing the item.
  void FixFirstVisible() {
    if (!s_.first_visible || !Reachable(s_.first_visible)) {
      HTREEITEM h = s_.first_visible;
      while (h && !Reachable(h)) h = Get(h)->parent;
      s_.first_visible = h ? h : (s_.roots.empty() ? nullptr : s_.roots.front());
    }
  }

  // Only marks the window; the drawing waits for WM_PAINT, so several changes in one message cost
  // one paint.
  void Redraw() { InvalidateRect(hwnd_, nullptr, TRUE); }

  // The rows from the first visible one: lines, buttons, check boxes, images and texts.
  void Paint(HDC dc) {
    const DWORD style = StyleOf(hwnd_);
    const RECT client = ClientOf(hwnd_);
    const COLORREF back = s_.background != static_cast<COLORREF>(-1) ? s_.background : GetSysColor(COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    const COLORREF ink = s_.text_colour != static_cast<COLORREF>(-1) ? s_.text_colour : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF line = s_.line_colour != CLR_DEFAULT ? s_.line_colour : GetSysColor(COLOR_GRAYTEXT);
    // With lines at the root every item moves one column right, which gives the root items room
    // for a line and a button.
    const bool at_root = (style & TVS_LINESATROOT) != 0;
    const bool focused = HasFocus(hwnd_);
    const bool enabled = !(style & WS_DISABLED);
    int image_cx = 0, image_cy = 0;
    if (s_.normal_images) ImageList_GetIconSize(s_.normal_images, &image_cx, &image_cy);
    const auto rows = VisibleRows();
    const int first = std::max(RowOf(rows, s_.first_visible), 0);
    const int h = std::max(s_.item_height, 1);
    // Draws a horizontal or vertical dotted line, both ends included.
    auto dots = [&](int x0, int y0, int x1, int y1) {
      // Every other pixel, as the tree's lines are drawn.
      for (int x = x0, y = y0;; x += (x1 > x0), y += (y1 > y0)) {
        // The parity is taken from client coordinates, not from the start of the line, so pieces
        // drawn for neighbouring rows join without a break in the pattern.
        if (((x + y) & 1) == 0) SetPixelV(dc, x, y, line);
        if (x >= x1 && y >= y1) break;
      }
    };
    for (int row = first; row < static_cast<int>(rows.size()); ++row) {
      const int top = (row - first) * h;
      // A row cut off by the bottom edge is still drawn; the first one wholly below it ends the
      // loop.
      if (top >= client.bottom) break;
      TreeItem& item = *Get(rows[static_cast<size_t>(row)]);
      const int depth = Depth(item);
      const int column = depth + (at_root ? 1 : 0);
      const int left = s_.indent * column;
      const int cy = top + h / 2;
      if (column > 0) {
        // The middle of the column left of the item. With indent 19, lines at the root and depth
        // 1, column is 2, left is 38 and cx is 38 - 9 = 29.
        const int cx = left - s_.indent / 2;
        if (style & TVS_HASLINES) {
          dots(cx, cy, left - 1, cy);
          // Only the first root item has nothing above it to join; a first child joins its parent.
          const bool above = PreviousSibling(item.handle) || item.parent;
          if (above) dots(cx, top, cx, cy);
          // Runs to the bottom of this row, where the upper half drawn for the next row carries
          // on.
          if (NextSibling(item.handle)) dots(cx, cy, cx, top + h - 1);
          // The lines of the ancestors that have siblings further down.
          int level = column - 1;
          // Each ancestor's line sits in that ancestor's own column: in the case above, the root's
          // is at 19 * 1 - 9 = 10. Stopping at level 0 leaves out a root item that has no line
          // column of its own.
          for (const TreeItem* a = Get(item.parent); a && level > 0; a = Get(a->parent), --level) {
            if (NextSibling(a->handle)) dots(s_.indent * level - s_.indent / 2, top, s_.indent * level - s_.indent / 2,
                                             top + h - 1);
          }
        }
        if ((style & TVS_HASBUTTONS) && HasChildren(item)) {
          // A 9 by 9 box around the crossing. It is drawn after the lines so that it covers them.
          RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
          FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
          FrameRect(dc, &box, GetSysColorBrush(COLOR_3DSHADOW));
          HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
          HGDIOBJ old = SelectObject(dc, pen);
          MoveToEx(dc, cx - 2, cy, nullptr);
          LineTo(dc, cx + 3, cy);
          // The upright stroke turns the minus of an expanded item into the plus of a collapsed
          // one.
          if (!Expanded(item)) {
            MoveToEx(dc, cx, cy - 2, nullptr);
            LineTo(dc, cx, cy + 3);
          }
          // The pen has to leave the device context before it is deleted, since GDI does not
          // delete a selected object.
          SelectObject(dc, old);
          DeleteObject(pen);
        }
      }
      int x = left;
      if (style & TVS_CHECKBOXES) {
        // State images count from 1, with 1 the empty box and 2 the checked one: a state of 0x2000
        // gives 2.
        const UINT image = (item.state & TVIS_STATEIMAGEMASK) >> 12;
        RECT box{x + 1, cy - 6, x + 14, cy + 7};
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (image == 2 ? DFCS_CHECKED : 0));
        x += 16;
      }
      // The drop target is drawn as if selected, so two items can look selected during a drag.
      const bool selected = item.handle == s_.selected || item.handle == s_.drop;
      if (s_.normal_images && image_cx > 0) {
        const int index = selected ? item.selected_image : item.image;
        // A negative index draws nothing, yet x still moves on, which keeps the texts in line.
        if (index >= 0) ImageList_Draw(s_.normal_images, index, dc, x, cy - image_cy / 2, ILD_TRANSPARENT);
        x += image_cx + 3;
      }
      // For a callback item this sends a notification to the parent in the middle of painting.
      const std::u16string text = TextOf(item);
      RECT label{x, top, x + TextWidth(dc, text) + 4, top + h};
      // The selection needs the focus to be shown in full colour; a drop target does not.
      const bool highlight = selected && (focused || item.handle == s_.drop);
      if (highlight) {
        FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else if (selected && (style & TVS_SHOWSELALWAYS)) {
        // Without the focus the selection shows as a dull bar, and only under TVS_SHOWSELALWAYS;
        // otherwise it is drawn like any other item.
        FillRect(dc, &label, GetSysColorBrush(COLOR_3DFACE));
        SetTextColor(dc, ink);
      } else {
        SetTextColor(dc, ink);
      }
      RECT t = label;
      t.left += 2;
      DrawControlText(dc, text, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, enabled || highlight);
      if (selected && focused) DrawFocusRect(dc, &label);
    }
  }

  // A null item yields a null handle and zero state, which is how the parent sees a caret that
  // comes from or goes to nothing.
  void Describe(TVITEMW& out, const TreeItem* item) const {
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = item ? item->handle : nullptr;
    out.state = item ? item->state : 0;
    out.stateMask = 0xFFFF;
    out.lParam = item ? item->param : 0;
  }
  // The header is the structure's first member, so the parent can read the whole NMTREEVIEWW
  // through the pointer to it. The result is the parent's answer.
  LRESULT SendTreeNotify(UINT code, UINT action, const TreeItem* old_item, const TreeItem* new_item) {
    NMTREEVIEWW nm{};
    nm.action = action;
    Describe(nm.itemOld, old_item);
    Describe(nm.itemNew, new_item);
    return Notify(hwnd_, code, &nm.hdr);
  }

  // The caret moves: TVN_SELCHANGINGW (refused by a nonzero answer unless forced),
  // the states, the item made visible, TVN_SELCHANGEDW.
  bool Select(HTREEITEM h, UINT action, bool forced = false) {
    // Selecting the current item again succeeds without any notification.
    if (h == s_.selected) return true;
    TreeItem* old_item = Get(s_.selected);
    TreeItem* new_item = Get(h);
    // A forced change still asks the parent but goes ahead whatever the answer. Delete and Expand
    // use it when the old item is about to vanish or be hidden.
    if (SendTreeNotify(TVN_SELCHANGINGW, action, old_item, new_item) && !forced) return false;
    // The parent may have deleted either item while it was being asked, so both are looked up
    // again.
    old_item = Get(s_.selected);
    new_item = Get(h);
    if (old_item) old_item->state &= ~TVIS_SELECTED;
    if (new_item) new_item->state |= TVIS_SELECTED;
    // If the new item is gone by now, the tree ends with no selection.
    s_.selected = new_item ? h : nullptr;
    if (new_item) EnsureVisible(h);
    Redraw();
    SendTreeNotify(TVN_SELCHANGEDW, action, old_item, new_item);
    return true;
  }

  // TVE_EXPAND / TVE_COLLAPSE / TVE_TOGGLE. A message notifies only until the item
  // was first expanded; a user's expansion always does.
  bool Expand(HTREEITEM h, UINT code, bool by_user) {
    TreeItem* item = Get(h);
    if (!item) return false;
    // TVE_TOGGLE is the bits of TVE_COLLAPSE and TVE_EXPAND together, so it also serves as the
    // mask that strips modifiers such as TVE_COLLAPSERESET.
    UINT how = code & TVE_TOGGLE;
    if (how == TVE_TOGGLE) how = Expanded(*item) ? TVE_COLLAPSE : TVE_EXPAND;
    // Read before the bits change: a program's first TVM_EXPAND notifies, and its later ones are
    // silent until the once bit is cleared.
    const bool notify = by_user || !(item->state & TVIS_EXPANDEDONCE);
    if (how == TVE_EXPAND) {
      if (!HasChildren(*item)) return false;
      if (Expanded(*item)) return true;
      // The parent can refuse with a nonzero answer, or fill in the children here.
      if (notify && SendTreeNotify(TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, item)) return false;
      // The parent may have deleted the item during the notification.
      if (!(item = Get(h))) return false;
      // TVIS_EXPANDEDONCE outlasts a plain collapse; only the reset below clears it here.
      item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
      if (code & TVE_EXPANDPARTIAL) item->state |= TVIS_EXPANDPARTIAL;
      Redraw();
      if (notify) SendTreeNotify(TVN_ITEMEXPANDEDW, TVE_EXPAND, nullptr, item);
      return true;
    }
    if (how != TVE_COLLAPSE || !Expanded(*item)) return false;
    if (notify && SendTreeNotify(TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, item)) return false;
    if (!(item = Get(h))) return false;
    item->state &= ~(TVIS_EXPANDED | TVIS_EXPANDPARTIAL);
    // A caret inside the closing branch would be hidden, so it moves to the collapsed item,
    // whatever the parent answers.
    if (s_.selected && IsDescendant(h, s_.selected)) Select(h, TVC_UNKNOWN, true);
    if (code & TVE_COLLAPSERESET) {
      // Each Delete notifies the parent, which may remove this item too, so it is looked up again
      // after every child. If it has gone, the work is done.
      while (!item->children.empty()) {
        Delete(item->children.back());
        if (!(item = Get(h))) return true;
      }
      // With the children gone, the next expansion must notify again so that the parent can refill
      // the branch.
      item->state &= ~TVIS_EXPANDEDONCE;
    }
    // The top row may have been inside the branch that just closed.
    FixFirstVisible();
    Redraw();
    // Looked up afresh; if the item has gone, Describe sends an empty one.
    if (notify) SendTreeNotify(TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, Get(h));
    return true;
  }

  // Expands the item's ancestors and scrolls it into view; answers whether anything
  // was expanded.
  bool EnsureVisible(HTREEITEM h) {
    bool expanded = false;
    std::vector<HTREEITEM> chain;
    // Collects handles, not pointers, because each Expand below notifies the parent and may change
    // the tree.
    for (TreeItem* item = Get(h); item && item->parent; item = Get(item->parent)) chain.push_back(item->parent);
    // The chain runs from the nearest parent outwards, so walking it backwards opens the outermost
    // branch first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      // Expands as a user would, so the parent is always told and may refuse. A refusal leaves the
      // item hidden, and the scrolling below is then skipped.
      if (TreeItem* p = Get(*it); p && !Expanded(*p)) expanded |= Expand(*it, TVE_EXPAND, true);
    }
    FixFirstVisible();
    const auto rows = VisibleRows();
    const int row = RowOf(rows, h);
    const int top = RowOf(rows, s_.first_visible);
    if (row >= 0 && top >= 0) {
      const int visible = std::max(VisibleCount(), 1);
      if (row < top) s_.first_visible = rows[row];
      // An item below the page becomes its last whole row: with top 2, 6 rows fitting and row 10,
      // the new top is 10 - 6 + 1 = 5. An item above the page becomes the top. Redrawing after
      // such a scroll is left to the caller.
      if (row >= top + visible) s_.first_visible = rows[row - visible + 1];
    }
    return expanded;
  }

  // Copies the members named by the mask, links the new item in and answers its handle, or null
  // for an unknown parent. The others keep their TreeItem defaults.
  HTREEITEM Insert(const TVINSERTSTRUCTW& in) {
    const HTREEITEM parent = (in.hParent == TVI_ROOT || !in.hParent) ? nullptr : in.hParent;
    // Without this check, Siblings would put the item among the roots while its parent link named
    // nothing.
    if (parent && !Get(parent)) return nullptr;
    auto item = std::make_unique<TreeItem>();
    item->handle = reinterpret_cast<HTREEITEM>(s_.next_handle);
    s_.next_handle += 0x10;
    item->parent = parent;
    const TVITEMEXW& v = in.itemex;
    if (v.mask & TVIF_TEXT) SetText(*item, v.pszText);
    if (v.mask & TVIF_IMAGE) item->image = v.iImage;
    if (v.mask & TVIF_SELECTEDIMAGE) item->selected_image = v.iSelectedImage;
    if (v.mask & TVIF_EXPANDEDIMAGE) item->expanded_image = v.iExpandedImage;
    if (v.mask & TVIF_CHILDREN) item->children_flag = v.cChildren;
    if (v.mask & TVIF_PARAM) item->param = v.lParam;
    // The selected bit is dropped: an item becomes selected through Select, which also records it
    // and clears the bit on the old one.
    if (v.mask & TVIF_STATE) item->state = v.state & v.stateMask & ~TVIS_SELECTED;
    if (v.mask & TVIF_INTEGRAL) item->integral = v.iIntegral;
    if (v.mask & TVIF_STATEEX) item->state_ex = v.uStateEx;

    auto& list = Siblings(parent);
    // The end is the default, so TVI_LAST, a null position and a sibling that is not in this list
    // all append.
    size_t at = list.size();
    if (in.hInsertAfter == TVI_FIRST) {
      at = 0;
    } else if (in.hInsertAfter == TVI_SORT) {
      // Goes before the first greater text, after equal ones: "Apple" inserted into "apple",
      // "pear" lands at 1. This only gives a sorted list if the list was sorted before.
      at = 0;
      while (at < list.size() && CompareNoCase(Get(list[at])->text, item->text) <= 0) ++at;
    } else if (in.hInsertAfter && in.hInsertAfter != TVI_LAST) {
      auto it = std::find(list.begin(), list.end(), in.hInsertAfter);
      if (it != list.end()) at = static_cast<size_t>(it - list.begin()) + 1;
    }
    // Kept aside because item is moved into the map below.
    const HTREEITEM h = item->handle;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), h);
    s_.items.emplace(h, std::move(item));
    // The first item in an empty tree becomes the top row. The root list cannot be empty here,
    // since the item is either a root or below one.
    if (!s_.first_visible) s_.first_visible = s_.roots.front();
    Redraw();
    return h;
  }

  // LPSTR_TEXTCALLBACKW is a marker and not a readable string, so it is compared before anything
  // is copied. A null text becomes an empty one.
  void SetText(TreeItem& item, LPCWSTR text) {
    item.text_callback = text == LPSTR_TEXTCALLBACKW;
    item.text = !item.text_callback && text ? text : u"";
  }

  // The text shown for the item (asking the parent for a callback text).
  std::u16string TextOf(const TreeItem& item) {
    if (!item.text_callback) return item.text;
    // Zeroed, so a parent that does not answer leaves an empty text.
    WCHAR buffer[260] = {};
    NMTVDISPINFOW nm{};
    nm.item.mask = TVIF_TEXT;
    nm.item.hItem = item.handle;
    nm.item.state = item.state;
    nm.item.lParam = item.param;
    nm.item.pszText = buffer;
    nm.item.cchTextMax = 260;
    Notify(hwnd_, TVN_GETDISPINFOW, &nm.hdr);
    if (!nm.item.pszText) return {};
    // The parent may fill the buffer or point pszText at a string of its own, so the text is read
    // through the pointer that came back. The answer is not stored.
    const WCHAR* p = nm.item.pszText;
    // The count stops at 259 characters, which also bounds a string without a terminator.
    size_t n = 0;
    while (n < 259 && p[n]) ++n;
    return std::u16string(p, n);
  }

  // Removes the item and its descendants (each told with TVN_DELETEITEMW, children
  // first). The selection moves off the item first.
  bool Delete(HTREEITEM h) {
    // Null means the whole tree, as TVI_ROOT does, so a null handle must not be passed on by
    // mistake.
    if (h == TVI_ROOT || !h) {
      while (!s_.roots.empty()) Delete(s_.roots.front());
      return true;
    }
    TreeItem* item = Get(h);
    if (!item) return false;
    // Applies when the caret is on the item or anywhere below it.
    if (!s_.destroying && s_.selected && (s_.selected == h || IsDescendant(h, s_.selected))) {
      // The caret goes to the next sibling, else the previous one, else the parent. Deleting B
      // from A, B, C selects C; deleting C from A, B selects B. With none of these it becomes
      // null.
      HTREEITEM next = NextSibling(h);
      if (!next) next = PreviousSibling(h);
      if (!next) next = item->parent;
      Select(next, TVC_UNKNOWN, true);
      // The parent may have deleted this very item during the notifications, which counts as
      // success here and below.
      if (!(item = Get(h))) return true;
    }
    while (!item->children.empty()) {
      Delete(item->children.back());
      if (!(item = Get(h))) return true;
    }
    NMTREEVIEWW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = h;
    nm.itemOld.lParam = item->param;
    // Sent while the item is still in the tree, so the parent can look it up and release what its
    // param refers to.
    Notify(hwnd_, TVN_DELETEITEMW, &nm.hdr);
    if (!(item = Get(h))) return true;
    // The unlinking reads the item's parent, so it comes before the erase.
    std::erase(Siblings(item->parent), h);
    if (s_.selected == h) s_.selected = nullptr;
    if (s_.drop == h) s_.drop = nullptr;
    if (s_.first_visible == h) {
      s_.first_visible = PreviousVisibleOrParent(*item);
    }
    // Destroys the item; the pointer must not be used after this.
    s_.items.erase(h);
    FixFirstVisible();
    Redraw();
    return true;
  }

  HTREEITEM PreviousVisibleOrParent(const TreeItem& item) {
    if (HTREEITEM prev = PreviousSibling(item.handle)) return prev;
    if (HTREEITEM next = NextSibling(item.handle)) return next;
    return item.parent;
  }

  BOOL GetItem(TVITEMEXW& out) {
    TreeItem* item = Get(out.hItem);
    if (!item) return FALSE;
    // Text is returned only when the caller supplies a buffer with room in it.
    if ((out.mask & TVIF_TEXT) && out.pszText && out.cchTextMax > 0) {
      CopyOut(TextOf(*item), out.pszText, static_cast<size_t>(out.cchTextMax));
    }
    if (out.mask & TVIF_IMAGE) out.iImage = item->image;
    if (out.mask & TVIF_SELECTEDIMAGE) out.iSelectedImage = item->selected_image;
    if (out.mask & TVIF_EXPANDEDIMAGE) out.iExpandedImage = item->expanded_image;
    if (out.mask & TVIF_CHILDREN) {
      // I_CHILDRENAUTO is answered as 0 or 1 by counting; a flag set by the program comes back as
      // it was set.
      out.cChildren = item->children_flag == I_CHILDRENAUTO ? (item->children.empty() ? 0 : 1) : item->children_flag;
    }
    if (out.mask & TVIF_PARAM) out.lParam = item->param;
    if (out.mask & TVIF_STATE) out.state = item->state & out.stateMask;
    if (out.mask & TVIF_INTEGRAL) out.iIntegral = item->integral;
    if (out.mask & TVIF_STATEEX) out.uStateEx = item->state_ex;
    return TRUE;
  }

  BOOL SetItem(const TVITEMEXW& in) {
    TreeItem* item = Get(in.hItem);
    if (!item) return FALSE;
    if (in.mask & TVIF_TEXT) SetText(*item, in.pszText);
    if (in.mask & TVIF_IMAGE) item->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE) item->selected_image = in.iSelectedImage;
    if (in.mask & TVIF_EXPANDEDIMAGE) item->expanded_image = in.iExpandedImage;
    if (in.mask & TVIF_CHILDREN) item->children_flag = in.cChildren;
    if (in.mask & TVIF_PARAM) item->param = in.lParam;
    // Only the bits in stateMask change: state 0x22 with mask 0x20 and a new value of 0 leaves
    // 0x02.
    if (in.mask & TVIF_STATE) item->state = (item->state & ~in.stateMask) | (in.state & in.stateMask);
    if (in.mask & TVIF_INTEGRAL) item->integral = in.iIntegral;
    if (in.mask & TVIF_STATEEX) item->state_ex = in.uStateEx;
    // A changed state can collapse a branch without going through Expand, which may hide the top
    // row.
    FixFirstVisible();
    Redraw();
    return TRUE;
  }

  // Answers the relation in the low byte of the flag, null when there is no such item or the
  // relation is unknown.
  HTREEITEM Next(UINT flag, HTREEITEM h) {
    switch (flag & 0xFF) {
      case TVGN_ROOT:
        return s_.roots.empty() ? nullptr : s_.roots.front();
      case TVGN_NEXT:
        return NextSibling(h);
      case TVGN_PREVIOUS:
        return PreviousSibling(h);
      case TVGN_PARENT: {
        TreeItem* item = Get(h);
        return item ? item->parent : nullptr;
      }
      case TVGN_CHILD: {
        if (!h || h == TVI_ROOT) return s_.roots.empty() ? nullptr : s_.roots.front();
        TreeItem* item = Get(h);
        return item && !item->children.empty() ? item->children.front() : nullptr;
      }
      case TVGN_FIRSTVISIBLE:
        return s_.first_visible;
      case TVGN_NEXTVISIBLE:
        // The walk assumes a starting item that is shown, so one in a collapsed branch gets null.
        return Reachable(h) ? NextVisible(h) : nullptr;
      case TVGN_PREVIOUSVISIBLE:
        return Reachable(h) ? PreviousVisible(h) : nullptr;
      case TVGN_DROPHILITE:
        return s_.drop;
      case TVGN_CARET:
        return s_.selected;
      case TVGN_LASTVISIBLE:
        return LastVisible();
      default:
        return nullptr;
    }
  }

  // The item's row rectangle (or its text's) in client coordinates.
  bool ItemRect(HTREEITEM h, bool text_only, RECT& r) {
    TreeItem* item = Get(h);
    if (!item || !Reachable(h)) return false;
    const auto rows = VisibleRows();
    // Relative to the top row, so it is negative for an item scrolled off above; the call still
    // succeeds. Only an unknown or hidden item fails, leaving the rectangle untouched.
    const int row = RowOf(rows, h) - std::max(RowOf(rows, s_.first_visible), 0);
    const RECT client = ClientOf(hwnd_);
    // The third row below the top one, at height 16 and integral 1, spans 48 to 64.
    r = RECT{0, row * s_.item_height, client.right, (row + item->integral) * s_.item_height};
    if (text_only) {
      const bool at_root = (StyleOf(hwnd_) & TVS_LINESATROOT) != 0;
      int left = s_.indent * (Depth(*item) + (at_root ? 1 : 0));
      int cx = 0;
      int cy = 0;
      if (s_.normal_images && ImageList_GetIconSize(s_.normal_images, &cx, &cy)) left += cx + 3;
      r.left = left;
      r.right = left + kCharWidth * static_cast<int>(TextOf(*item).size()) + 4;
    }
    return true;
  }

  HTREEITEM HitTest(TVHITTESTINFO& info) {
    const RECT client = ClientOf(hwnd_);
    info.flags = 0;
    info.hItem = nullptr;
    // Outside the client area the flags can combine, such as above and to the left, and no item is
    // looked for.
    if (info.pt.x < 0) info.flags |= TVHT_TOLEFT;
    if (info.pt.x >= client.right) info.flags |= TVHT_TORIGHT;
    if (info.pt.y < 0) info.flags |= TVHT_ABOVE;
    if (info.pt.y >= client.bottom) info.flags |= TVHT_BELOW;
    if (info.flags) return nullptr;
    const auto rows = VisibleRows();
    // With the top at row 2 and rows of 16, y = 40 is row 2 + 40 / 16 = 4.
    const int row = std::max(RowOf(rows, s_.first_visible), 0) + info.pt.y / std::max(s_.item_height, 1);
    if (row >= static_cast<int>(rows.size())) {
      info.flags = TVHT_NOWHERE;
      return nullptr;
    }
    info.hItem = rows[row];
    RECT text{};
    ItemRect(info.hItem, true, text);
    if (info.pt.x < text.left) {
      info.flags = HasChildren(*Get(info.hItem)) && info.pt.x >= text.left - s_.indent ? TVHT_ONITEMBUTTON
                                                                                    : TVHT_ONITEMINDENT;
    } else if (info.pt.x < text.right) {
      info.flags = TVHT_ONITEMLABEL;
    } else {
      info.flags = TVHT_ONITEMRIGHT;
    }
    return info.hItem;
  }

  // Orders one sibling list by less, which must answer true only when the first item belongs
  // strictly before the second. Equal items keep their order.
  template <class Less>
  void Sort(HTREEITEM parent, bool recurse, Less less) {
    auto& list = Siblings(parent);
    std::stable_sort(list.begin(), list.end(), [&](HTREEITEM a, HTREEITEM b) { return less(*Get(a), *Get(b)); });
    if (recurse) {
      // The walk runs over a copy, so a change to the list while deeper levels are sorted cannot
      // upset it.
      for (HTREEITEM child : std::vector<HTREEITEM>(list)) Sort(child, true, less);
    }
    Redraw();
  }

  // Searches depth first, each item before its children, and answers the first whole-text match
  // regardless of case. Collapsed branches are searched too. The lists passed in are copies
  // because TextOf may notify the parent, which can change the tree.
  HTREEITEM FindText(std::u16string_view text, const std::vector<HTREEITEM>& list) {
    for (HTREEITEM h : list) {
      TreeItem* item = Get(h);
      if (!item) continue;
      if (EqualNoCase(TextOf(*item), text)) return h;
      if (HTREEITEM found = FindText(text, std::vector<HTREEITEM>(item->children))) return found;
    }
    return nullptr;
  }

  // Describes the item with everything below it, expanded or not. The handle must name an existing
  // item.
  host::ControlEntry Entry(HTREEITEM h) {
    TreeItem* item = Get(h);
    host::ControlEntry e;
    e.text = TextOf(*item);
    e.data = static_cast<ULONG_PTR>(item->param);
    e.selected = h == s_.selected;
    e.image = item->image;
    e.selected_image = item->selected_image;
    e.state = item->state;
    for (HTREEITEM child : item->children) e.children.push_back(Entry(child));
    return e;
  }

  // A click on the item: NM_CLICK (a nonzero answer ends it there), the selection.
  bool UserSelect(HTREEITEM h) {
    if (!Get(h)) return false;
    // A user opens the collapsed branches down to the item first.
    std::vector<HTREEITEM> chain;
    // Handles again, opened from the outermost inwards, because each expansion notifies the
    // parent.
    for (TreeItem* item = Get(h); item && item->parent; item = Get(item->parent)) chain.push_back(item->parent);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (TreeItem* p = Get(*it); p && !Expanded(*p)) Expand(*it, TVE_EXPAND, true);
    }
    NMHDR click{};
    // A nonzero answer skips the selection only; the focus is still taken and the call still
    // succeeds. The item is checked again because the handler may have deleted it.
    if (!Notify(hwnd_, NM_CLICK, &click) && Get(h)) Select(h, TVC_BYMOUSE);
    // A handler may have destroyed the window.
    if (IsWindow(hwnd_)) SetFocus(hwnd_);
    return true;
  }

 private:
  HWND hwnd_;
  TreeState& s_;
};

std::shared_ptr<TreeState> StateOf(HWND hwnd) { return ui::WindowStateAs<TreeState>(hwnd); }

// Positions are row numbers, not pixels.
void Scroll(Tree& tree, TreeState& s, WORD code, WORD thumb) {
  const auto rows = tree.VisibleRows();
  if (rows.empty()) return;
  int top = std::max(tree.RowOf(rows, s.first_visible), 0);
  const int page = std::max(tree.VisibleCount(), 1);
  switch (code) {
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      // One past the last row; the clamp below brings it back.
      top = static_cast<int>(rows.size());
      break;
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      top = thumb;
      break;
    default:
      // Other codes, such as the end of a scroll, change nothing.
      return;
  }
  // Keeps the index inside the list; SetFirstVisible then holds the last page full. With 20 rows
  // and 6 fitting, SB_BOTTOM goes from 20 to 19 here and to 14 there.
  top = std::clamp(top, 0, static_cast<int>(rows.size()) - 1);
  tree.SetFirstVisible(rows[top]);
}

void Key(HWND hwnd, Tree& tree, TreeState& s, WPARAM key) {
  NMTVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  // A nonzero answer from the parent swallows the key.
  if (Notify(hwnd, TVN_KEYDOWN, &nm.hdr)) return;
  // Read after the notification, since the handler may have moved the caret.
  HTREEITEM cur = s.selected;
  HTREEITEM to = nullptr;
  switch (key) {
    case VK_DOWN:
      // With nothing selected, down starts at the first root item, while up does nothing.
      to = cur ? tree.NextVisible(cur) : tree.Next(TVGN_ROOT, nullptr);
      break;
    case VK_UP:
      to = cur ? tree.PreviousVisible(cur) : nullptr;
      break;
    case VK_HOME:
      to = tree.Next(TVGN_ROOT, nullptr);
      break;
    case VK_END:
      to = tree.LastVisible();
      break;
    // The first press opens a collapsed item and leaves the caret; the next one steps to its first
    // child. Left mirrors this: it closes the item, then goes to the parent.
    case VK_RIGHT:
      if (TreeItem* item = tree.Get(cur)) {
        if (!tree.Expanded(*item)) {
          tree.Expand(cur, TVE_EXPAND, true);
        } else if (!item->children.empty()) {
          to = item->children.front();
        }
      }
      break;
    case VK_LEFT:
      if (TreeItem* item = tree.Get(cur)) {
        if (tree.Expanded(*item)) {
          tree.Expand(cur, TVE_COLLAPSE, true);
        } else {
          to = item->parent;
        }
      }
      break;
    case VK_RETURN: {
      NMHDR ret{};
      Notify(hwnd, NM_RETURN, &ret);
      break;
    }
    default:
      break;
  }
  // Null at either end of the tree or after an expansion, and then the caret stays.
  if (to) tree.Select(to, TVC_BYKEYBOARD);
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    // Attached before the default handling. A message that finds no state goes to DefWindowProcW.
    ui::SetWindowState(hwnd, std::make_shared<TreeState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  // This shared_ptr keeps the state alive to the end of the message, even if a notification
  // handler destroys the window meanwhile.
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  Tree tree(hwnd, *s);

  // What lparam holds depends on wparam: a ControlDump or a FindEntry to fill in, or an item
  // handle.
  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe: {
        auto* d = reinterpret_cast<host::ControlDump*>(lparam);
        d->kind = "tree view";
        // Walks a copy of the roots, since fetching callback texts notifies the parent.
        for (HTREEITEM h : std::vector<HTREEITEM>(s->roots)) d->items.push_back(tree.Entry(h));
        return TRUE;
      }
      case kUserFindEntry: {
        auto* f = reinterpret_cast<FindEntry*>(lparam);
        f->item = tree.FindText(f->text, std::vector<HTREEITEM>(s->roots));
        return TRUE;
      }
      case kUserSelectItem:
        return tree.UserSelect(reinterpret_cast<HTREEITEM>(lparam)) ? TRUE : FALSE;
      default:
        return 0;
    }
  }

  switch (msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased; Paint fills it itself, which avoids a flash between the
      // two.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        HGDIOBJ old = SelectObject(dc, FontOf(hwnd));
        SetBkMode(dc, TRANSPARENT);
        tree.Paint(dc);
        // The window's font goes back out of the device context before EndPaint releases it.
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT: {
      // The scroll bar shows the rows: all of them its range, those that fit its page.
      const auto rows = tree.VisibleRows();
      // The range is inclusive: 20 rows give 0 to 19. With a page of 6 the thumb stops at 14, the
      // same last top that SetFirstVisible allows.
      SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(0, static_cast<int>(rows.size()) - 1),
                    static_cast<UINT>(tree.VisibleCount()), std::max(tree.RowOf(rows, s->first_visible), 0), 0};
      SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
      PaintNonClientScrollBars(hwnd);
      return 0;
    }
    case WM_DESTROY:
      // Both come before the deletion, so that no selection changes are sent for a dying window.
      // TVN_DELETEITEMW still goes out for each item, letting the program free its data.
      s->destroying = true;
      s->selected = nullptr;
      tree.Delete(TVI_ROOT);
      return 0;
    case WM_GETDLGCODE:
      // Tells a dialog to leave the arrow keys and characters to this control instead of using
      // them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
      // A tree view with nothing selected selects what it shows first.
      if (!s->selected && s->first_visible) tree.Select(s->first_visible, TVC_UNKNOWN);
      tree.Redraw();
      NMHDR nm{};
      Notify(hwnd, NM_SETFOCUS, &nm);
      return 0;
    }
    case WM_KILLFOCUS: {
      tree.Redraw();
      NMHDR nm{};
      Notify(hwnd, NM_KILLFOCUS, &nm);
      return 0;
    }
    case WM_KEYDOWN:
      Key(hwnd, tree, *s, wparam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      TVHITTESTINFO hit{};
      hit.pt = POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      HTREEITEM h = tree.HitTest(hit);
      NMHDR nm{};
      if (msg == WM_RBUTTONDOWN) {
        // A right click only notifies; neither the caret nor the focus moves here.
        Notify(hwnd, NM_RCLICK, &nm);
        return 0;
      }
      if (msg == WM_LBUTTONDBLCLK) {
        // The parent can suppress the toggle with a nonzero answer.
        if (!Notify(hwnd, NM_DBLCLK, &nm) && h) tree.Expand(h, TVE_TOGGLE, true);
        return 0;
      }
      if (h && (hit.flags & TVHT_ONITEMBUTTON)) {
        // A click on the button toggles without NM_CLICK and without selecting the item.
        tree.Expand(h, TVE_TOGGLE, true);
      } else if (h && (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT))) {
        if (!Notify(hwnd, NM_CLICK, &nm)) tree.Select(h, TVC_BYMOUSE);
      }
      if (IsWindow(hwnd)) SetFocus(hwnd);
      return 0;
    }
    case WM_VSCROLL:
      Scroll(tree, *s, LOWORD(wparam), HIWORD(wparam));
      return 0;

    case TVM_INSERTITEMW:
      return lparam ? reinterpret_cast<LRESULT>(tree.Insert(*reinterpret_cast<const TVINSERTSTRUCTW*>(lparam))) : 0;
    case TVM_DELETEITEM:
      return tree.Delete(reinterpret_cast<HTREEITEM>(lparam)) ? TRUE : FALSE;
    case TVM_EXPAND:
      // Counts as a program's request, so it notifies only under the once rule in Expand.
      return tree.Expand(reinterpret_cast<HTREEITEM>(lparam), static_cast<UINT>(wparam), false) ? TRUE : FALSE;
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(tree.Next(static_cast<UINT>(wparam), reinterpret_cast<HTREEITEM>(lparam)));
    case TVM_SELECTITEM: {
      auto h = reinterpret_cast<HTREEITEM>(lparam);
      // Null passes on purpose: it clears the caret or the drop target.
      if (h && !tree.Get(h)) return FALSE;
      switch (wparam & ~static_cast<WPARAM>(TVSI_NOSINGLEEXPAND)) {
        case TVGN_CARET:
          return tree.Select(h, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
          // The old mark is cleared before the new one is set, so naming the same item again
          // leaves it marked.
          if (TreeItem* old = tree.Get(s->drop)) old->state &= ~TVIS_DROPHILITED;
          s->drop = h;
          if (TreeItem* now = tree.Get(h)) now->state |= TVIS_DROPHILITED;
          tree.Redraw();
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!h) return FALSE;
          // The branches must be open first, because SetFirstVisible sends a hidden item to row 0.
          tree.EnsureVisible(h);
          tree.SetFirstVisible(h);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case TVM_GETITEMW:
      return lparam ? tree.GetItem(*reinterpret_cast<TVITEMEXW*>(lparam)) : FALSE;
    case TVM_SETITEMW:
      return lparam ? tree.SetItem(*reinterpret_cast<const TVITEMEXW*>(lparam)) : FALSE;
    case TVM_GETITEMSTATE: {
      TreeItem* item = tree.Get(reinterpret_cast<HTREEITEM>(wparam));
      return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lparam)) : 0;
    }
    case TVM_ENSUREVISIBLE: {
      auto h = reinterpret_cast<HTREEITEM>(lparam);
      if (!tree.Get(h)) return FALSE;
      const HTREEITEM before = s->first_visible;
      const bool expanded = tree.EnsureVisible(h);
      tree.Redraw();
      // Answers TRUE only if the view scrolled and no branch had to be opened.
      return !expanded && before != s->first_visible ? TRUE : FALSE;
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(s->items.size());
    case TVM_GETINDENT:
      return s->indent;
    case TVM_SETINDENT:
      s->indent = std::max(static_cast<int>(wparam), 0);
      tree.Redraw();
      return 0;
    case TVM_GETITEMHEIGHT:
      return s->item_height;
    case TVM_SETITEMHEIGHT: {
      const int old = s->item_height;
      // Taken as a signed 16-bit value so that -1 can be recognised.
      int height = static_cast<SHORT>(LOWORD(wparam));
      // Returns to the automatic height: the default, or the image height if greater, so images 32
      // high give 32.
      if (height == -1) {
        s->height_set = false;
        height = kDefaultItemHeight;
        int cx = 0;
        int cy = 0;
        if (s->normal_images && ImageList_GetIconSize(s->normal_images, &cx, &cy)) height = std::max(height, cy);
      } else {
        s->height_set = true;
        if (height < 1) height = 1;
        // Without TVS_NONEVENHEIGHT odd heights round down: 17 becomes 16, while 1 stays 1.
        if (!(StyleOf(hwnd) & TVS_NONEVENHEIGHT) && height % 2 && height > 1) --height;
      }
      s->item_height = height;
      tree.Redraw();
      return old;
    }
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wparam == TVSIL_STATE ? s->state_images : s->normal_images;
      // Any other kind leaves before the slot is touched.
      if (wparam != TVSIL_NORMAL && wparam != TVSIL_STATE) return 0;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      int cx = 0;
      int cy = 0;
      // Images may set the row height only while the program has not: 24 high gives 24, 12 high
      // gives 16.
      if (wparam == TVSIL_NORMAL && !s->height_set && slot && ImageList_GetIconSize(slot, &cx, &cy)) {
        s->item_height = std::max(kDefaultItemHeight, cy);
      }
      tree.Redraw();
      // The previous list is handed back, not destroyed, so it remains the caller's to free.
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST:
      if (wparam == TVSIL_NORMAL) return reinterpret_cast<LRESULT>(s->normal_images);
      if (wparam == TVSIL_STATE) return reinterpret_cast<LRESULT>(s->state_images);
      return 0;
    case TVM_GETVISIBLECOUNT:
      return tree.VisibleCount();
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lparam);
      if (!r) return FALSE;
      // On entry the start of the rectangle holds the item handle. It must be read first, because
      // ItemRect writes over the same memory.
      HTREEITEM h = *reinterpret_cast<HTREEITEM*>(r);
      return tree.ItemRect(h, wparam != 0, *r) ? TRUE : FALSE;
    }
    case TVM_HITTEST:
      return lparam ? reinterpret_cast<LRESULT>(tree.HitTest(*reinterpret_cast<TVHITTESTINFO*>(lparam))) : 0;
    case TVM_SORTCHILDREN: {
      auto parent = reinterpret_cast<HTREEITEM>(lparam);
      if (parent == TVI_ROOT) parent = nullptr;
      if (parent && !tree.Get(parent)) return FALSE;
      tree.Sort(parent, wparam != 0, [&](const TreeItem& a, const TreeItem& b) {
        // Compares the shown texts, so callback items ask the parent during the sort.
        return CompareNoCase(tree.TextOf(a), tree.TextOf(b)) < 0;
      });
      return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
      const auto* sort = reinterpret_cast<const TVSORTCB*>(lparam);
      if (!sort || !sort->lpfnCompare) return FALSE;
      HTREEITEM parent = sort->hParent == TVI_ROOT ? nullptr : sort->hParent;
      if (parent && !tree.Get(parent)) return FALSE;
      tree.Sort(parent, wparam != 0, [&](const TreeItem& a, const TreeItem& b) {
        // The program's function sees the two params, not handles, and a negative answer puts the
        // first item ahead.
        return sort->lpfnCompare(a.param, b.param, sort->lParam) < 0;
      });
      return TRUE;
    }
    case TVM_SETBKCOLOR: {
      const COLORREF old = s->background;
      s->background = static_cast<COLORREF>(lparam);
      // Going through LONG extends the sign, so the "system colour" value comes back as -1 in a
      // 64-bit result too.
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETBKCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(s->background));
    case TVM_SETTEXTCOLOR: {
      const COLORREF old = s->text_colour;
      s->text_colour = static_cast<COLORREF>(lparam);
      return static_cast<LRESULT>(static_cast<LONG>(old));
    }
    case TVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(static_cast<LONG>(s->text_colour));
    case TVM_SETLINECOLOR: {
      const COLORREF old = s->line_colour;
      s->line_colour = static_cast<COLORREF>(lparam);
      return old;
    }
    case TVM_GETLINECOLOR:
      return s->line_colour;
    case TVM_SETINSERTMARKCOLOR: {
      const COLORREF old = s->insert_mark_colour;
      s->insert_mark_colour = static_cast<COLORREF>(lparam);
      return old;
    }
    case TVM_GETINSERTMARKCOLOR:
      return s->insert_mark_colour;
    case TVM_SETINSERTMARK:
      return TRUE;
    case TVM_SETSCROLLTIME: {
      const UINT old = s->scroll_time;
      s->scroll_time = static_cast<UINT>(wparam);
      return old;
    }
    case TVM_GETSCROLLTIME:
      return s->scroll_time;
    case TVM_SETTOOLTIPS: {
      HWND old = s->tooltips;
      s->tooltips = reinterpret_cast<HWND>(wparam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltips);
    case TVM_SETEXTENDEDSTYLE: {
      // A zero mask means every bit. With style 5, mask 4 and a new value of 0, the result is 1.
      const DWORD mask = wparam ? static_cast<DWORD>(wparam) : 0xFFFFFFFF;
      s->ex_style = (s->ex_style & ~mask) | (static_cast<DWORD>(lparam) & mask);
      return 0;
    }
    case TVM_GETEXTENDEDSTYLE:
      return s->ex_style;
    case TVM_EDITLABELW:
    case TVM_GETEDITCONTROL:
    case TVM_ENDEDITLABELNOW:
    case TVM_CREATEDRAGIMAGE:
    case TVM_GETISEARCHSTRINGW:
    case TVM_MAPACCIDTOHTREEITEM:
    case TVM_MAPHTREEITEMTOACCID:
      return 0;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterTreeViewClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it a double click comes as two plain
  // presses and never toggles an item.
  ui::RegisterSystemClass({.name = WC_TREEVIEWW,
                           .proc = TreeViewProc,
                           .style = CS_GLOBALCLASS | CS_DBLCLKS,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
