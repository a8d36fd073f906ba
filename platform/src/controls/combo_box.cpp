// The "ComboBox" class: simple combo boxes, drop-down combo boxes (with an edit
// child) and drop-down lists, owner-drawn or not. The list is part of the combo box.
#include <algorithm>
#include <memory>

#include "item_list.h"
#include "platform/lasterror.h"
#include "platform/winctrl.h"

namespace kv::controls {

namespace {

constexpr int kButtonWidth = 17;  // the drop-down arrow, as wide as a scroll bar
constexpr WPARAM kKeyF4 = 0x73;

struct ComboState {
  explicit ComboState(HWND hwnd) : list(hwnd, ODT_COMBOBOX) {}
  ItemList list;
  UINT item_height = kListItemHeight;
  UINT field_height = kComboFieldHeight;
  int dropped_height = 0;  // the height of the box with its list down
  int dropped_width = 0;
  bool dropped = false;
  bool extended_ui = false;
  bool created = false;
  HWND edit = nullptr;
  int quiet_edit = 0;  // the combo box is setting its edit's text: no CBN_EDIT*
  int horizontal_extent = 0;
};

std::shared_ptr<ComboState> StateOf(HWND hwnd) { return ui::WindowStateAs<ComboState>(hwnd); }

UINT TypeOf(DWORD style) {
  const UINT type = style & 3;
  return type == 0 ? CBS_SIMPLE : type;
}
bool IsOwnerDrawn(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

int CollapsedHeight(const ComboState& s) { return static_cast<int>(s.field_height) + 2 * kComboFrame; }

RECT FieldRect(HWND hwnd, const ComboState& s, DWORD style) {
  const RECT client = ClientOf(hwnd);
  const int right = client.right - kComboFrame - (TypeOf(style) == CBS_SIMPLE ? 0 : kButtonWidth);
  return RECT{kComboFrame, kComboFrame, std::max(kComboFrame, right), kComboFrame + static_cast<int>(s.field_height)};
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// The edit's text, set by the combo box itself.
void SetEditText(ComboState& s, std::u16string_view text) {
  if (!s.edit) return;
  const std::u16string copy(text);
  ++s.quiet_edit;
  SendMessageW(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
  --s.quiet_edit;
}

// The selection changed: the box shows it (the edit of a drop-down combo box takes
// its text, selected).
void ShowSelection(HWND hwnd, ComboState& s) {
  const std::u16string text = s.list.Valid(s.list.current) ? s.list.items[s.list.current].text : u"";
  if (s.edit) {
    SetEditText(s, text);
    SendMessageW(s.edit, EM_SETSEL, 0, -1);
  }
  StoreText(hwnd, text);
  Redraw(hwnd);
}

void Select(HWND hwnd, ComboState& s, int index) {
  s.list.current = index;
  if (index >= 0) s.list.caret = index;
  ShowSelection(hwnd, s);
}

void Drop(HWND hwnd, ComboState& s, bool down) {
  if (TypeOf(StyleOf(hwnd)) == CBS_SIMPLE || s.dropped == down) return;
  if (down) {
    Command(hwnd, CBN_DROPDOWN);
    s.dropped = true;
  } else {
    s.dropped = false;
    Command(hwnd, CBN_CLOSEUP);
  }
  Redraw(hwnd);
}

// What a user's choice in the list does.
bool UserChoose(HWND hwnd, ComboState& s, const ChooseEntryRecord& choice) {
  const DWORD style = StyleOf(hwnd);
  const auto entry = [&] { return choice.by_text ? s.list.FindText(choice.text) : choice.index; };
  if (TypeOf(style) == CBS_SIMPLE) {
    const int index = entry();
    if (!s.list.Valid(index)) return false;
    Select(hwnd, s, index);
    Command(hwnd, CBN_SELENDOK);
    Command(hwnd, CBN_SELCHANGE);
    return true;
  }
  // The user opens the list first; its owner may fill it then.
  SetFocus(hwnd);
  Drop(hwnd, s, true);
  const int index = entry();
  if (!s.list.Valid(index)) {
    Command(hwnd, CBN_SELENDCANCEL);
    Drop(hwnd, s, false);
    return false;
  }
  Select(hwnd, s, index);
  Command(hwnd, CBN_SELCHANGE);
  Command(hwnd, CBN_SELENDOK);
  Drop(hwnd, s, false);
  return true;
}

// One entry of the list or the selection field: the owner draws it, or its text on the
// list's colours (the highlight for a selected entry).
void PaintEntry(HWND hwnd, HDC dc, const ComboState& s, DWORD style, int index, RECT r, UINT state) {
  const bool valid = s.list.Valid(index);
  if (IsOwnerDrawn(style)) {
    SendDrawItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(index), ODA_DRAWENTIRE, state, dc, r,
                 valid ? s.list.items[index].data : 0);
    return;
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool enabled = !(state & ODS_DISABLED);
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  if (valid) {
    RECT text = r;
    text.left += 2;
    DrawControlText(dc, s.list.items[index].text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, enabled || selected);
  }
  if (selected) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

void Paint(HWND hwnd, const ComboState& s) {
  const DWORD style = StyleOf(hwnd);
  const UINT type = TypeOf(style);
  const bool enabled = !(style & WS_DISABLED);
  PaintWithColours(hwnd, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC, [&](HDC dc, const PAINTSTRUCT&,
                                                                             HBRUSH brush) {
    const RECT client = ClientOf(hwnd);
    const UINT base = OwnerDrawState(hwnd) & ODS_DISABLED;
    const RECT field = FieldRect(hwnd, s, style);
    // The field's sunken frame, with the drop-down button inside it at the right.
    RECT frame{0, 0, client.right, type == CBS_SIMPLE ? field.bottom + kComboFrame : client.bottom};
    FillRect(dc, &frame, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &frame, brush);
    if (type != CBS_SIMPLE) {
      RECT button{client.right - kComboFrame - kButtonWidth + 1, 2, client.right - 2, frame.bottom};
      DrawFrameControl(dc, &button, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (s.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }
    if (type == CBS_DROPDOWNLIST) {
      UINT state = base | ODS_COMBOBOXEDIT;
      if (HasFocus(hwnd) && !s.dropped) state |= ODS_FOCUS | ODS_SELECTED;
      RECT entry = field;
      entry.right = std::max(entry.left, entry.right - 1);
      PaintEntry(hwnd, dc, s, style, s.list.current, entry, state);
    }
    if (!s.dropped && type != CBS_SIMPLE) return;
    // The list below the field.
    RECT list{0, field.bottom + kComboFrame, client.right, type == CBS_SIMPLE ? client.bottom
                                                                              : field.bottom + s.dropped_height};
    FillRect(dc, &list, brush);
    FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
    int y = list.top + 1;
    for (int i = s.list.top; i < s.list.Count() && y < list.bottom; ++i) {
      const int h = static_cast<int>((style & CBS_OWNERDRAWVARIABLE) ? s.list.items[i].height : s.item_height);
      UINT state = base;
      if (i == s.list.current) state |= ODS_SELECTED;
      PaintEntry(hwnd, dc, s, style, i, RECT{1, y, list.right - 1, y + h}, state);
      y += h;
    }
  });
}

LRESULT Inserted(HWND hwnd, ComboState& s, int index, DWORD style) {
  if (index < 0) return CB_ERR;
  if (style & CBS_OWNERDRAWVARIABLE) {
    s.list.items[index].height =
        SendMeasureItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(index), static_cast<UINT>(ClientOf(hwnd).right),
                        kListItemHeight, s.list.items[index].data);
  }
  if (s.dropped || TypeOf(style) == CBS_SIMPLE) Redraw(hwnd);
  return index;
}

void Describe(HWND hwnd, const ComboState& s, host::ControlDump& d) {
  d.kind = "combo box";
  d.selection = s.list.current;
  d.dropped = s.dropped;
  for (int i = 0; i < s.list.Count(); ++i) {
    host::ControlEntry e;
    e.text = s.list.items[i].text;
    e.data = s.list.items[i].data;
    e.selected = i == s.list.current;
    d.items.push_back(std::move(e));
  }
  if (s.edit) d.text = TextOf(s.edit);
  (void)hwnd;
}

void FillInfo(HWND hwnd, const ComboState& s, COMBOBOXINFO& info) {
  const DWORD style = StyleOf(hwnd);
  const RECT client = ClientOf(hwnd);
  info.rcItem = FieldRect(hwnd, s, style);
  if (TypeOf(style) == CBS_SIMPLE) {
    info.rcButton = RECT{0, 0, 0, 0};
    info.stateButton = STATE_SYSTEM_INVISIBLE;
  } else {
    info.rcButton = RECT{client.right - kComboFrame - kButtonWidth, kComboFrame, client.right - kComboFrame,
                         client.bottom - kComboFrame};
    info.stateButton = s.dropped ? STATE_SYSTEM_PRESSED : 0;
  }
  info.hwndCombo = hwnd;
  info.hwndItem = s.edit ? s.edit : hwnd;
  info.hwndList = nullptr;
}

// The edit child's notifications, as the combo box's own.
void EditNotified(HWND hwnd, ComboState& s, WORD code) {
  switch (code) {
    case EN_UPDATE:
      if (!s.quiet_edit) Command(hwnd, CBN_EDITUPDATE);
      break;
    case EN_CHANGE:
      StoreText(hwnd, TextOf(s.edit));
      if (!s.quiet_edit) Command(hwnd, CBN_EDITCHANGE);
      break;
    case EN_SETFOCUS:
      Command(hwnd, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS: {
      HWND now = GetFocus();
      if (now == hwnd) break;
      Drop(hwnd, s, false);
      Command(hwnd, CBN_KILLFOCUS);
      break;
    }
    case EN_MAXTEXT:
      break;
    default:
      break;
  }
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleFont(hwnd, msg, wparam, result)) {
    if (msg == WM_SETFONT) {
      if (auto s = StateOf(hwnd); s && s->edit) SendMessageW(s->edit, WM_SETFONT, wparam, lparam);
    }
    return result;
  }
  if (msg == WM_NCCREATE) {
    auto s = std::make_shared<ComboState>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    const auto style = static_cast<DWORD>(cs->style);
    s->list.has_strings = !IsOwnerDrawn(style) || (style & CBS_HASSTRINGS);
    s->list.sorted = (style & CBS_SORT) != 0;
    ui::SetWindowState(hwnd, s);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const DWORD style = StyleOf(hwnd);
  const UINT type = TypeOf(style);
  ItemList& list = s->list;

  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe:
        Describe(hwnd, *s, *reinterpret_cast<host::ControlDump*>(lparam));
        return TRUE;
      case kUserChoose:
        return UserChoose(hwnd, *s, *reinterpret_cast<const ChooseEntryRecord*>(lparam)) ? TRUE : FALSE;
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
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      const UINT width = static_cast<UINT>(ClientOf(hwnd).right);
      if (IsOwnerDrawn(style)) {
        s->field_height = SendMeasureItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(-1), width, kComboFieldHeight, 0);
        if (style & CBS_OWNERDRAWFIXED) s->item_height = SendMeasureItem(hwnd, ODT_COMBOBOX, 0, width, kListItemHeight, 0);
      }
      if (type != CBS_DROPDOWNLIST) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_NOHIDESEL;
        if (style & CBS_AUTOHSCROLL) edit_style |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) edit_style |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) edit_style |= ES_LOWERCASE;
        if (style & WS_DISABLED) edit_style |= WS_DISABLED;
        const RECT field = FieldRect(hwnd, *s, style);
        s->edit = CreateWindowExW(0, WC_EDITW, cs->lpszName, edit_style, field.left, field.top, field.right - field.left,
                                  field.bottom - field.top, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboEditId)), cs->hInstance, nullptr);
        if (!s->edit) return -1;
      }
      s->created = true;
      if (type != CBS_SIMPLE) {
        // The template's height is the dropped height; the box itself is its field.
        const RECT r = RectInParent(hwnd);
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
      if (s->created && type != CBS_SIMPLE && pos && !(pos->flags & SWP_NOSIZE)) {
        if (pos->cy != CollapsedHeight(*s)) s->dropped_height = pos->cy;
        pos->cy = CollapsedHeight(*s);
      }
      return 0;
    }
    case WM_SIZE:
      if (s->edit) {
        const RECT field = FieldRect(hwnd, *s, style);
        MoveWindow(s->edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
      }
      return 0;
    case WM_DESTROY:
      list.ReleaseAll();
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
      const auto* m = reinterpret_cast<const MSG*>(lparam);
      if (s->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, wparam ? TRUE : FALSE);
      Redraw(hwnd);
      return 0;
    case WM_SETFOCUS:
      if (s->edit) {
        SetFocus(s->edit);
        SendMessageW(s->edit, EM_SETSEL, 0, -1);
      } else {
        Redraw(hwnd);
        Command(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (!s->edit) {
        if (s->dropped) {
          Command(hwnd, CBN_SELENDCANCEL);
          Drop(hwnd, *s, false);
        }
        Redraw(hwnd);
        Command(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    case WM_COMMAND:
      if (s->edit && reinterpret_cast<HWND>(lparam) == s->edit) EditNotified(hwnd, *s, HIWORD(wparam));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if (type != CBS_SIMPLE) Drop(hwnd, *s, !s->dropped);
      return 0;
    case WM_KEYDOWN: {
      if (wparam == kKeyF4) {
        Drop(hwnd, *s, !s->dropped);
        return 0;
      }
      if (s->dropped && (wparam == VK_RETURN || wparam == VK_ESCAPE)) {
        Command(hwnd, wparam == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
        Drop(hwnd, *s, false);
        return 0;
      }
      if (list.Count() == 0) return 0;
      int to = list.current;
      switch (wparam) {
        case VK_UP:
          to = std::max(list.current - 1, 0);
          break;
        case VK_DOWN:
          to = std::min(list.current + 1, list.Count() - 1);
          break;
        case VK_HOME:
          to = 0;
          break;
        case VK_END:
          to = list.Count() - 1;
          break;
        default:
          return 0;
      }
      if (to != list.current) {
        Select(hwnd, *s, to);
        Command(hwnd, CBN_SELCHANGE);
        if (!s->dropped) Command(hwnd, CBN_SELENDOK);
      }
      return 0;
    }
    case WM_SETTEXT: {
      const std::u16string text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
      if (s->edit) {
        SetEditText(*s, text);
        StoreText(hwnd, text);
        return TRUE;
      }
      // A drop-down list shows only its items.
      const int index = list.Find(-1, reinterpret_cast<LPARAM>(text.c_str()), true);
      if (index < 0) return CB_ERR;
      Select(hwnd, *s, index);
      return TRUE;
    }

    case CB_ADDSTRING:
      return Inserted(hwnd, *s, list.Add(list.FromParam(lparam)), style);
    case CB_INSERTSTRING:
      return Inserted(hwnd, *s, list.Insert(static_cast<int>(wparam), list.FromParam(lparam)), style);
    case CB_DELETESTRING: {
      const bool was_current = static_cast<int>(wparam) == list.current;
      const int left = list.Delete(static_cast<int>(wparam));
      if (left < 0) return CB_ERR;
      if (was_current) ShowSelection(hwnd, *s);
      return left;
    }
    case CB_RESETCONTENT:
      list.Reset();
      ShowSelection(hwnd, *s);
      return CB_OKAY;
    case CB_GETCOUNT:
      return list.Count();
    case CB_GETCURSEL:
      return list.current;
    case CB_SETCURSEL: {
      const auto index = static_cast<int>(wparam);
      Select(hwnd, *s, list.Valid(index) ? index : -1);
      return list.Valid(index) ? index : CB_ERR;
    }
    case CB_SELECTSTRING: {
      const int index = list.Find(static_cast<int>(wparam), lparam, false);
      if (index < 0) return CB_ERR;
      Select(hwnd, *s, index);
      return index;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return list.Find(static_cast<int>(wparam), lparam, msg == CB_FINDSTRINGEXACT);
    case CB_GETLBTEXT:
      return list.CopyText(static_cast<int>(wparam), reinterpret_cast<LPWSTR>(lparam));
    case CB_GETLBTEXTLEN:
      return list.TextLength(static_cast<int>(wparam));
    case CB_GETITEMDATA:
      return list.Valid(static_cast<int>(wparam)) ? static_cast<LRESULT>(list.items[wparam].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!list.Valid(static_cast<int>(wparam))) return CB_ERR;
      list.items[wparam].data = static_cast<ULONG_PTR>(lparam);
      return TRUE;
    case CB_GETITEMHEIGHT: {
      const auto index = static_cast<int>(wparam);
      if (index == -1) return s->field_height;
      if (style & CBS_OWNERDRAWVARIABLE) return list.Valid(index) ? static_cast<LRESULT>(list.items[index].height) : CB_ERR;
      return s->item_height;
    }
    case CB_SETITEMHEIGHT: {
      const auto index = static_cast<int>(wparam);
      const UINT height = static_cast<UINT>(lparam);
      if (height == 0 || height > 255) return CB_ERR;
      if (index == -1) {
        s->field_height = height;
        if (type != CBS_SIMPLE) {
          const RECT r = RectInParent(hwnd);
          SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, CollapsedHeight(*s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      } else if (style & CBS_OWNERDRAWVARIABLE) {
        if (!list.Valid(index)) return CB_ERR;
        list.items[index].height = height;
      } else {
        s->item_height = height;
      }
      Redraw(hwnd);
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
      Drop(hwnd, *s, wparam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lparam) return CB_ERR;
      RECT r{};
      GetWindowRect(hwnd, &r);
      if (type != CBS_SIMPLE) r.bottom = r.top + std::max(s->dropped_height, CollapsedHeight(*s));
      *reinterpret_cast<RECT*>(lparam) = r;
      return CB_OKAY;
    }
    case CB_SETDROPPEDWIDTH:
      if (static_cast<int>(wparam) < 0) return CB_ERR;
      s->dropped_width = static_cast<int>(wparam);
      [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {
      const RECT r = RectInParent(hwnd);
      return std::max<LRESULT>(s->dropped_width, r.right - r.left);
    }
    case CB_LIMITTEXT:
      if (s->edit) SendMessageW(s->edit, EM_LIMITTEXT, wparam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!s->edit) return CB_ERR;
      return SendMessageW(s->edit, EM_GETSEL, wparam, lparam);
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      SendMessageW(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lparam))),
                   static_cast<SHORT>(HIWORD(lparam)));
      return TRUE;
    case CB_SETEXTENDEDUI:
      s->extended_ui = wparam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return s->extended_ui ? TRUE : FALSE;
    case CB_GETTOPINDEX:
      return list.top;
    case CB_SETTOPINDEX:
      if (!list.Valid(static_cast<int>(wparam))) return CB_ERR;
      list.top = static_cast<int>(wparam);
      return CB_OKAY;
    case CB_GETHORIZONTALEXTENT:
      return s->horizontal_extent;
    case CB_SETHORIZONTALEXTENT:
      s->horizontal_extent = static_cast<int>(wparam);
      return 0;
    case CB_INITSTORAGE:
      list.items.reserve(list.items.size() + wparam);
      return static_cast<LRESULT>(list.items.capacity());
    case CB_SETLOCALE: {
      const LCID old = list.locale;
      list.locale = static_cast<LCID>(wparam);
      return old;
    }
    case CB_GETLOCALE:
      return list.locale;
    case CB_DIR:
      return CB_ERR;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lparam);
      if (!info) return FALSE;
      FillInfo(hwnd, *s, *info);
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterComboBoxClass() {
  ui::RegisterSystemClass({.name = WC_COMBOBOXW,
                           .proc = ComboProc,
                           .style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls

BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  if (!info || info->cbSize != sizeof(COMBOBOXINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(combo)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
