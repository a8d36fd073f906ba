// The "ListBox" class: single- and multiple-selection list boxes, owner-drawn or not.
#include <algorithm>
#include <memory>

#include "item_list.h"

namespace kv::controls {

namespace {

struct ListBoxState {
  explicit ListBoxState(HWND hwnd) : list(hwnd, ODT_LISTBOX) {}
  ItemList list;
  UINT item_height = kListItemHeight;
  bool multiple = false;  // LBS_MULTIPLESEL or LBS_EXTENDEDSEL
  int horizontal_extent = 0;
};

std::shared_ptr<ListBoxState> StateOf(HWND hwnd) { return ui::WindowStateAs<ListBoxState>(hwnd); }

bool IsOwnerDrawn(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

UINT HeightOf(const ListBoxState& s, int index, DWORD style) {
  if ((style & LBS_OWNERDRAWVARIABLE) && s.list.Valid(index)) return s.list.items[index].height;
  return s.item_height;
}

// The item's rectangle in client coordinates, counting from the top index.
RECT ItemRect(HWND hwnd, const ListBoxState& s, int index, DWORD style) {
  const RECT client = ClientOf(hwnd);
  int y = 0;
  if (index >= s.list.top) {
    for (int i = s.list.top; i < index; ++i) y += static_cast<int>(HeightOf(s, i, style));
  } else {
    for (int i = index; i < s.list.top; ++i) y -= static_cast<int>(HeightOf(s, i, style));
  }
  return RECT{0, y, std::max<LONG>(client.right, s.horizontal_extent), y + static_cast<int>(HeightOf(s, index, style))};
}

int ItemAt(HWND hwnd, const ListBoxState& s, POINT p, bool* outside, DWORD style) {
  const RECT client = ClientOf(hwnd);
  *outside = !PtInRect(&client, p);
  int y = 0;
  for (int i = s.list.top; i < s.list.Count(); ++i) {
    const int h = static_cast<int>(HeightOf(s, i, style));
    if (p.y >= y && p.y < y + h) return i;
    y += h;
  }
  *outside = true;
  return s.list.Count() > 0 ? s.list.Count() - 1 : 0;
}

void EnsureVisible(HWND hwnd, ListBoxState& s, int index, DWORD style) {
  if (!s.list.Valid(index)) return;
  if (index < s.list.top) {
    s.list.top = index;
    return;
  }
  const int height = ClientOf(hwnd).bottom;
  while (s.list.top < index && ItemRect(hwnd, s, index, style).bottom > height) ++s.list.top;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

bool IsSelected(const ListBoxState& s, int index) {
  return s.multiple ? s.list.items[index].selected : index == s.list.current;
}

void Paint(HWND hwnd, const ListBoxState& s) {
  const DWORD style = StyleOf(hwnd);
  PaintWithColours(hwnd, WM_CTLCOLORLISTBOX, [&](HDC dc, const PAINTSTRUCT&, HBRUSH brush) {
    const RECT client = ClientOf(hwnd);
    FillRect(dc, &client, brush);
    const UINT base = OwnerDrawState(hwnd) & ODS_DISABLED;
    const bool focus = HasFocus(hwnd);
    const bool owner = IsOwnerDrawn(style);
    if (s.list.Count() == 0) {
      if (focus && owner) {
        SendDrawItem(hwnd, ODT_LISTBOX, static_cast<UINT>(-1), ODA_FOCUS, base | ODS_FOCUS, dc,
                     ItemRect(hwnd, s, 0, style), 0);
      }
      return;
    }
    const COLORREF text = GetTextColor(dc);
    for (int i = s.list.top; i < s.list.Count(); ++i) {
      const RECT r = ItemRect(hwnd, s, i, style);
      if (r.top >= client.bottom) break;
      UINT state = base;
      if (IsSelected(s, i)) state |= ODS_SELECTED;
      if (focus && i == s.list.caret) state |= ODS_FOCUS;
      if (owner) {
        SendDrawItem(hwnd, ODT_LISTBOX, static_cast<UINT>(i), ODA_DRAWENTIRE, state, dc, r, s.list.items[i].data);
        continue;
      }
      if (state & ODS_SELECTED) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      RECT t = r;
      t.left += 2;
      DrawControlText(dc, s.list.items[i].text, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                          ((style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0),
                      !(base & ODS_DISABLED) || (state & ODS_SELECTED));
      SetTextColor(dc, text);
      if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
    }
  });
}

// What a user's choice of an item does: the selection changes, then LBN_SELCHANGE.
bool UserChoose(HWND hwnd, ListBoxState& s, int index, DWORD style) {
  if (!s.list.Valid(index) || (style & LBS_NOSEL)) return false;
  if (style & LBS_MULTIPLESEL) {
    s.list.items[index].selected = !s.list.items[index].selected;
  } else if (style & LBS_EXTENDEDSEL) {
    for (auto& item : s.list.items) item.selected = false;
    s.list.items[index].selected = true;
    s.list.anchor = index;
  } else {
    s.list.current = index;
  }
  s.list.caret = index;
  EnsureVisible(hwnd, s, index, style);
  Redraw(hwnd);
  if (style & LBS_NOTIFY) Command(hwnd, LBN_SELCHANGE);
  return true;
}

int Measure(HWND hwnd, const ListItem& item, int index) {
  return static_cast<int>(
      SendMeasureItem(hwnd, ODT_LISTBOX, static_cast<UINT>(index), static_cast<UINT>(ClientOf(hwnd).right),
                      kListItemHeight, item.data));
}

LRESULT Inserted(HWND hwnd, ListBoxState& s, int index, DWORD style) {
  if (index < 0) return LB_ERR;
  if (style & LBS_OWNERDRAWVARIABLE) {
    s.list.items[index].height = static_cast<UINT>(Measure(hwnd, s.list.items[index], index));
  }
  Redraw(hwnd);
  return index;
}

void Describe(const ListBoxState& s, host::ControlDump& d) {
  d.kind = "list box";
  for (const ListItem& item : s.list.items) {
    host::ControlEntry e;
    e.text = item.text;
    e.data = item.data;
    e.selected = item.selected;
    d.items.push_back(std::move(e));
  }
  if (s.multiple) {
    for (int i = 0; i < s.list.Count(); ++i) {
      if (s.list.items[i].selected) d.selections.push_back(i);
    }
  } else {
    d.selection = s.list.current;
    if (s.list.Valid(s.list.current)) d.items[s.list.current].selected = true;
  }
}

LRESULT SelectRange(ListBoxState& s, bool select, int first, int last) {
  if (!s.multiple) return LB_ERR;
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, s.list.Count() - 1);
  for (int i = first; i <= last; ++i) s.list.items[i].selected = select;
  return 0;
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleFont(hwnd, msg, wparam, result)) return result;
  if (msg == WM_NCCREATE) {
    auto s = std::make_shared<ListBoxState>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    const auto style = static_cast<DWORD>(cs->style);
    s->list.has_strings = !IsOwnerDrawn(style) || (style & LBS_HASSTRINGS);
    s->list.sorted = (style & LBS_SORT) != 0;
    s->multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    ui::SetWindowState(hwnd, s);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const DWORD style = StyleOf(hwnd);
  ItemList& list = s->list;

  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe:
        Describe(*s, *reinterpret_cast<host::ControlDump*>(lparam));
        return TRUE;
      case kUserChoose: {
        const auto* c = reinterpret_cast<const ChooseEntryRecord*>(lparam);
        return UserChoose(hwnd, *s, c->by_text ? list.FindText(c->text) : c->index, style) ? TRUE : FALSE;
      }
      case kUserFindEntry: {
        auto* f = reinterpret_cast<FindEntry*>(lparam);
        f->index = list.FindText(f->text);
        return TRUE;
      }
      default:
        return 0;
    }
  }

  switch (msg) {
    case WM_CREATE:
      if (style & LBS_OWNERDRAWFIXED) s->item_height = static_cast<UINT>(Measure(hwnd, ListItem{}, 0));
      if (!(style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) && s->item_height > 0) {
        // The box shows whole items only.
        const RECT client = ClientOf(hwnd);
        const int extra = client.bottom % static_cast<int>(s->item_height);
        if (extra > 0) {
          const RECT r = RectInParent(hwnd);
          SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - extra,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return 0;
    case WM_DESTROY:
      list.ReleaseAll();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCPAINT: {
      // The scroll bar shows the items: all of them its range, those that fit its page.
      const UINT item = std::max<UINT>(1, s->list.Count() ? HeightOf(*s, 0, style) : kListItemHeight);
      SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(0, s->list.Count() - 1),
                    static_cast<UINT>(ClientOf(hwnd).bottom) / item, s->list.top, 0};
      SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
      PaintNonClientScrollBars(hwnd);
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Redraw(hwnd);
      if (style & LBS_NOTIFY) Command(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      bool outside = false;
      const int index = ItemAt(hwnd, *s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, &outside, style);
      if (!outside) UserChoose(hwnd, *s, index, style);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (style & LBS_NOTIFY) Command(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: {
      if (list.Count() == 0) return 0;
      const int from = s->multiple ? list.caret : std::max(list.current, 0);
      int to = from;
      switch (wparam) {
        case VK_UP:
          to = from - 1;
          break;
        case VK_DOWN:
          to = list.current < 0 && !s->multiple ? 0 : from + 1;
          break;
        case VK_HOME:
          to = 0;
          break;
        case VK_END:
          to = list.Count() - 1;
          break;
        case VK_SPACE:
          if (style & LBS_MULTIPLESEL) UserChoose(hwnd, *s, list.caret, style);
          return 0;
        default:
          return 0;
      }
      to = std::clamp(to, 0, list.Count() - 1);
      if (style & LBS_MULTIPLESEL) {
        list.caret = to;
        EnsureVisible(hwnd, *s, to, style);
        Redraw(hwnd);
      } else if (to != from || list.current < 0) {
        UserChoose(hwnd, *s, to, style);
      }
      return 0;
    }
    case WM_VSCROLL: {
      int top = list.top;
      switch (LOWORD(wparam)) {
        case SB_TOP:
          top = 0;
          break;
        case SB_BOTTOM:
          top = list.Count() - 1;
          break;
        case SB_LINEUP:
        case SB_PAGEUP:
          --top;
          break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
          ++top;
          break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
          top = HIWORD(wparam);
          break;
        default:
          break;
      }
      list.top = std::clamp(top, 0, std::max(list.Count() - 1, 0));
      Redraw(hwnd);
      return 0;
    }

    case LB_ADDSTRING:
      return Inserted(hwnd, *s, list.Add(list.FromParam(lparam)), style);
    case LB_INSERTSTRING:
      return Inserted(hwnd, *s, list.Insert(static_cast<int>(wparam), list.FromParam(lparam)), style);
    case LB_DELETESTRING: {
      const int left = list.Delete(static_cast<int>(wparam));
      if (left < 0) return LB_ERR;
      Redraw(hwnd);
      return left;
    }
    case LB_RESETCONTENT:
      list.Reset();
      Redraw(hwnd);
      return 0;
    case LB_GETCOUNT:
      return list.Count();
    case LB_GETTEXT:
      return list.CopyText(static_cast<int>(wparam), reinterpret_cast<LPWSTR>(lparam));
    case LB_GETTEXTLEN:
      return list.TextLength(static_cast<int>(wparam));
    case LB_GETITEMDATA:
      return list.Valid(static_cast<int>(wparam)) ? static_cast<LRESULT>(list.items[wparam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!list.Valid(static_cast<int>(wparam))) return LB_ERR;
      list.items[wparam].data = static_cast<ULONG_PTR>(lparam);
      return TRUE;
    case LB_GETCURSEL:
      return s->multiple ? list.caret : list.current;
    case LB_SETCURSEL: {
      const auto index = static_cast<int>(wparam);
      if (s->multiple || (style & LBS_NOSEL) || (index != -1 && !list.Valid(index))) return LB_ERR;
      list.current = index;
      if (index >= 0) {
        list.caret = index;
        EnsureVisible(hwnd, *s, index, style);
      }
      Redraw(hwnd);
      return index;  // -1 (LB_ERR) when it only cleared the selection
    }
    case LB_SETSEL: {
      if (!s->multiple) return LB_ERR;
      const auto index = static_cast<int>(lparam);
      if (index == -1) return SelectRange(*s, wparam != 0, 0, list.Count() - 1);
      if (!list.Valid(index)) return LB_ERR;
      list.items[index].selected = wparam != 0;
      list.caret = list.anchor = index;
      Redraw(hwnd);
      return 0;
    }
    case LB_GETSEL: {
      const auto index = static_cast<int>(wparam);
      if (!list.Valid(index)) return LB_ERR;
      return IsSelected(*s, index) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
      if (!s->multiple) return LB_ERR;
      return std::count_if(list.items.begin(), list.items.end(), [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
      if (!s->multiple) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lparam);
      int n = 0;
      for (int i = 0; i < list.Count() && n < static_cast<int>(wparam); ++i) {
        if (list.items[i].selected) out[n++] = i;
      }
      return n;
    }
    case LB_SELITEMRANGE:
      Redraw(hwnd);
      return SelectRange(*s, wparam != 0, LOWORD(lparam), HIWORD(lparam));
    case LB_SELITEMRANGEEX: {
      Redraw(hwnd);
      const auto first = static_cast<int>(wparam);
      const auto last = static_cast<int>(lparam);
      return first <= last ? SelectRange(*s, true, first, last) : SelectRange(*s, false, last, first);
    }
    case LB_SELECTSTRING: {
      if (s->multiple) return LB_ERR;
      const int index = list.Find(static_cast<int>(wparam), lparam, false);
      if (index < 0) return LB_ERR;
      list.current = list.caret = index;
      EnsureVisible(hwnd, *s, index, style);
      Redraw(hwnd);
      return index;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return list.Find(static_cast<int>(wparam), lparam, msg == LB_FINDSTRINGEXACT);
    case LB_GETTOPINDEX:
      return list.top;
    case LB_SETTOPINDEX:
      if (!list.Valid(static_cast<int>(wparam)) && !(wparam == 0 && list.Count() == 0)) return LB_ERR;
      list.top = static_cast<int>(wparam);
      Redraw(hwnd);
      return 0;
    case LB_GETITEMHEIGHT:
      if ((style & LBS_OWNERDRAWVARIABLE) && !list.Valid(static_cast<int>(wparam))) return LB_ERR;
      return HeightOf(*s, static_cast<int>(wparam), style);
    case LB_SETITEMHEIGHT: {
      const UINT height = LOWORD(lparam);
      if (height == 0 || height > 255) return LB_ERR;
      if (style & LBS_OWNERDRAWVARIABLE) {
        if (!list.Valid(static_cast<int>(wparam))) return LB_ERR;
        list.items[wparam].height = height;
      } else {
        s->item_height = height;
      }
      Redraw(hwnd);
      return 0;
    }
    case LB_GETITEMRECT: {
      const auto index = static_cast<int>(wparam);
      if (!lparam || (!list.Valid(index) && !(index == 0 && list.Count() == 0))) return LB_ERR;
      *reinterpret_cast<RECT*>(lparam) = ItemRect(hwnd, *s, index, style);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      const int index = ItemAt(hwnd, *s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, &outside, style);
      return MAKELRESULT(index, outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
      return list.caret;
    case LB_SETCARETINDEX:
      if (!list.Valid(static_cast<int>(wparam))) return LB_ERR;
      list.caret = static_cast<int>(wparam);
      if (!lparam) EnsureVisible(hwnd, *s, list.caret, style);
      Redraw(hwnd);
      return 0;
    case LB_GETANCHORINDEX:
      return list.anchor;
    case LB_SETANCHORINDEX:
      if (!list.Valid(static_cast<int>(wparam))) return LB_ERR;
      list.anchor = static_cast<int>(wparam);
      return 0;
    case LB_SETTABSTOPS:
      return (style & LBS_USETABSTOPS) ? TRUE : FALSE;
    case LB_SETCOLUMNWIDTH:
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s->horizontal_extent;
    case LB_SETHORIZONTALEXTENT:
      s->horizontal_extent = static_cast<int>(wparam);
      return 0;
    case LB_INITSTORAGE:
      list.items.reserve(list.items.size() + wparam);
      return static_cast<LRESULT>(list.items.capacity());
    case LB_SETLOCALE: {
      const LCID old = list.locale;
      list.locale = static_cast<LCID>(wparam);
      return old;
    }
    case LB_GETLOCALE:
      return list.locale;
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE:
      return LB_ERR;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterListBoxClass() {
  ui::RegisterSystemClass({.name = WC_LISTBOXW,
                           .proc = ListBoxProc,
                           .style = CS_DBLCLKS | CS_PARENTDC,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
