// The "ComboBoxEx32" class: an owner-drawn "ComboBox" child whose items carry images,
// indents and lParam values.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls_internal.h"

namespace kv::controls {

namespace {

struct ExItem {
  int image = -1;
  int selected_image = -1;
  int overlay = -1;
  int indent = 0;
  LPARAM param = 0;
};

struct ComboExState {
  HWND combo = nullptr;
  std::vector<ExItem> items;
  HIMAGELIST images = nullptr;
  DWORD ex_style = 0;
  int dropped_height = 0;
};

std::shared_ptr<ComboExState> StateOf(HWND hwnd) { return ui::WindowStateAs<ComboExState>(hwnd); }

int ImageHeight(const ComboExState& s) {
  int cx = 0;
  int cy = 0;
  if (s.images && ImageList_GetIconSize(s.images, &cx, &cy)) return cy;
  return 0;
}

void Measure(ComboExState& s) {
  if (!s.combo) return;
  const UINT height = static_cast<UINT>(std::max<int>(kListItemHeight, ImageHeight(s)));
  SendMessageW(s.combo, CB_SETITEMHEIGHT, 0, height);
  SendMessageW(s.combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               static_cast<UINT>(std::max<int>(kComboFieldHeight, ImageHeight(s))));
}

std::u16string ItemText(const ComboExState& s, int index) {
  const LRESULT length = SendMessageW(s.combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(s.combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void NotifyItem(HWND hwnd, UINT code, int index, const ExItem& item, const std::u16string& text) {
  NMCOMBOBOXEXW nm{};
  nm.ceItem.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
  nm.ceItem.iItem = index;
  std::u16string copy = text;
  nm.ceItem.pszText = copy.data();
  nm.ceItem.cchTextMax = static_cast<int>(copy.size() + 1);
  nm.ceItem.iImage = item.image;
  nm.ceItem.iSelectedImage = item.selected_image;
  nm.ceItem.iOverlay = item.overlay;
  nm.ceItem.iIndent = item.indent;
  nm.ceItem.lParam = item.param;
  Notify(hwnd, code, &nm.hdr);
}

void Apply(ExItem& item, const COMBOBOXEXITEMW& in) {
  if (in.mask & CBEIF_IMAGE) item.image = in.iImage;
  if (in.mask & CBEIF_SELECTEDIMAGE) item.selected_image = in.iSelectedImage;
  if (in.mask & CBEIF_OVERLAY) item.overlay = in.iOverlay;
  if (in.mask & CBEIF_INDENT) item.indent = in.iIndent;
  if (in.mask & CBEIF_LPARAM) item.param = in.lParam;
}

std::u16string TextOfItem(const COMBOBOXEXITEMW& in) {
  if (!(in.mask & CBEIF_TEXT) || !in.pszText || in.pszText == LPSTR_TEXTCALLBACKW) return {};
  return in.pszText;
}

LRESULT InsertItem(HWND hwnd, ComboExState& s, const COMBOBOXEXITEMW* in) {
  if (!in) return -1;
  const int count = static_cast<int>(s.items.size());
  int index = static_cast<int>(in->iItem);
  if (index < 0) index = count;
  if (index > count) return -1;
  const std::u16string text = TextOfItem(*in);
  if (SendMessageW(s.combo, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())) < 0) {
    return -1;
  }
  ExItem item;
  Apply(item, *in);
  s.items.insert(s.items.begin() + index, item);
  NotifyItem(hwnd, CBEN_INSERTITEM, index, item, text);
  return index;
}

LRESULT DeleteItem(HWND hwnd, ComboExState& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.items.size())) return CB_ERR;
  const std::u16string text = ItemText(s, index);
  const ExItem item = s.items[index];
  const LRESULT left = SendMessageW(s.combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  s.items.erase(s.items.begin() + index);
  NotifyItem(hwnd, CBEN_DELETEITEM, index, item, text);
  return left;
}

BOOL GetItem(const ComboExState& s, COMBOBOXEXITEMW* out) {
  if (!out) return FALSE;
  int index = static_cast<int>(out->iItem);
  if (index == -1) index = static_cast<int>(SendMessageW(s.combo, CB_GETCURSEL, 0, 0));
  std::u16string text;
  ExItem item;
  if (index >= 0 && index < static_cast<int>(s.items.size())) {
    text = ItemText(s, index);
    item = s.items[index];
  } else if (out->iItem == -1) {
    text = TextOf(s.combo);  // the edit's text with nothing selected
  } else {
    return FALSE;
  }
  if ((out->mask & CBEIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyOut(text, out->pszText, static_cast<size_t>(out->cchTextMax));
  }
  if (out->mask & CBEIF_IMAGE) out->iImage = item.image;
  if (out->mask & CBEIF_SELECTEDIMAGE) out->iSelectedImage = item.selected_image;
  if (out->mask & CBEIF_OVERLAY) out->iOverlay = item.overlay;
  if (out->mask & CBEIF_INDENT) out->iIndent = item.indent;
  if (out->mask & CBEIF_LPARAM) out->lParam = item.param;
  return TRUE;
}

BOOL SetItem(ComboExState& s, const COMBOBOXEXITEMW* in) {
  if (!in) return FALSE;
  int index = static_cast<int>(in->iItem);
  if (index == -1) index = static_cast<int>(SendMessageW(s.combo, CB_GETCURSEL, 0, 0));
  if (index < 0 || index >= static_cast<int>(s.items.size())) return FALSE;
  Apply(s.items[index], *in);
  if ((in->mask & CBEIF_TEXT) && in->pszText != LPSTR_TEXTCALLBACKW) {
    // The child keeps the texts: the item is put back with its new text.
    const std::u16string text = TextOfItem(*in);
    const bool current = SendMessageW(s.combo, CB_GETCURSEL, 0, 0) == index;
    SendMessageW(s.combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(s.combo, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (current) SendMessageW(s.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  InvalidateRect(s.combo, nullptr, TRUE);
  return TRUE;
}

void Describe(const ComboExState& s, host::ControlDump& d) {
  host::ControlDump inner;
  UserAct(s.combo, kUserDescribe, &inner);
  d.kind = "extended combo box";
  d.selection = inner.selection;
  d.dropped = inner.dropped;
  d.items = std::move(inner.items);
  for (size_t i = 0; i < d.items.size() && i < s.items.size(); ++i) {
    d.items[i].data = static_cast<ULONG_PTR>(s.items[i].param);
    d.items[i].image = s.items[i].image;
    d.items[i].selected_image = s.items[i].selected_image;
    d.items[i].indent = s.items[i].indent;
  }
  d.text = TextOf(s.combo);
}

LRESULT CALLBACK ComboExProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<ComboExState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);

  if (msg == UserActionMessage()) {
    if (wparam == kUserDescribe) {
      Describe(*s, *reinterpret_cast<host::ControlDump*>(lparam));
      return TRUE;
    }
    return s->combo ? SendMessageW(s->combo, msg, wparam, lparam) : 0;
  }
  // The list messages are the child's, except the item data, which is the items' lParam.
  if (msg >= CB_GETEDITSEL && msg <= CB_GETCOMBOBOXINFO && s->combo) {
    switch (msg) {
      case CB_GETITEMDATA:
        return wparam < s->items.size() ? s->items[wparam].param : CB_ERR;
      case CB_SETITEMDATA:
        if (wparam >= s->items.size()) return CB_ERR;
        s->items[wparam].param = lparam;
        return TRUE;
      case CB_DELETESTRING:
        return DeleteItem(hwnd, *s, static_cast<int>(wparam));
      case CB_RESETCONTENT:
        while (!s->items.empty()) DeleteItem(hwnd, *s, static_cast<int>(s->items.size()) - 1);
        SendMessageW(s->combo, CB_RESETCONTENT, 0, 0);
        return CB_OKAY;
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = msg == CB_ADDSTRING ? -1 : static_cast<INT_PTR>(static_cast<int>(wparam));
        item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(lparam));
        return InsertItem(hwnd, *s, &item);
      }
      default:
        return SendMessageW(s->combo, msg, wparam, lparam);
    }
  }

  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      const DWORD own = static_cast<DWORD>(cs->style);
      const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                          (own & (3 | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | CBS_DISABLENOSCROLL | WS_DISABLED));
      s->dropped_height = cs->cy;
      s->combo = CreateWindowExW(0, WC_COMBOBOXW, nullptr, style, 0, 0, cs->cx, cs->cy, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(hwnd))), cs->hInstance, nullptr);
      if (!s->combo) return -1;
      RECT r{};
      GetWindowRect(s->combo, &r);
      SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE:
      if (s->combo) MoveWindow(s->combo, 0, 0, LOWORD(lparam), std::max<int>(s->dropped_height, HIWORD(lparam)), TRUE);
      return 0;
    case WM_DESTROY: {
      for (int i = static_cast<int>(s->items.size()) - 1; i >= 0; --i) {
        NotifyItem(hwnd, CBEN_DELETEITEM, i, s->items[i], ItemText(*s, i));
      }
      s->items.clear();
      return 0;
    }
    case WM_COMMAND:
      // The child's notifications are the extended combo box's own.
      if (reinterpret_cast<HWND>(lparam) == s->combo) {
        if (HWND parent = ParentOf(hwnd)) {
          return ui::Send(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IdOf(hwnd)), HIWORD(wparam)),
                          reinterpret_cast<LPARAM>(hwnd));
        }
      }
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      mis->itemHeight = std::max<UINT>(mis->itemHeight, static_cast<UINT>(ImageHeight(*s)));
      return TRUE;
    }
    case WM_DRAWITEM: {
      // The item's image, then its text, on the highlight when selected.
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      const int index = static_cast<int>(dis->itemID);
      const bool selected = (dis->itemState & ODS_SELECTED) != 0;
      RECT r = dis->rcItem;
      FillRect(dis->hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      int x = r.left + 2;
      if (index >= 0 && index < static_cast<int>(s->items.size())) {
        const ExItem& item = s->items[index];
        const int image = selected && item.selected_image >= 0 ? item.selected_image : item.image;
        const bool field = (dis->itemState & ODS_COMBOBOXEDIT) != 0;
        const int indent = field && (s->ex_style & CBES_EX_NOEDITIMAGEINDENT) ? 0 : 10 * item.indent;
        x = r.left + indent + 2;
        if (s->images && image >= 0 && !(field && (s->ex_style & CBES_EX_NOEDITIMAGE))) {
          int cx = 0, cy = 0;
          ImageList_GetIconSize(s->images, &cx, &cy);
          ImageList_Draw(s->images, image, dis->hDC, x, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
          x += cx + 3;
        }
        const std::u16string text = ItemText(*s, index);
        RECT t{x, r.top, r.right, r.bottom};
        const COLORREF old = SetTextColor(dis->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(dis->hDC, TRANSPARENT);
        DrawControlText(dis->hDC, text, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                        !(dis->itemState & ODS_DISABLED) || selected);
        SetTextColor(dis->hDC, old);
      }
      if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &r);
      return TRUE;
    }
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      return 0;
    case WM_SETFONT:
    case WM_GETFONT: {
      LRESULT result = 0;
      HandleFont(hwnd, msg, wparam, result);
      if (msg == WM_SETFONT && s->combo) SendMessageW(s->combo, WM_SETFONT, wparam, lparam);
      return result;
    }
    case WM_SETFOCUS:
      if (s->combo) SetFocus(s->combo);
      return 0;
    case WM_ENABLE:
      if (s->combo) EnableWindow(s->combo, wparam ? TRUE : FALSE);
      return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return s->combo ? SendMessageW(s->combo, msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
    case WM_GETDLGCODE:
      return s->combo ? SendMessageW(s->combo, msg, wparam, lparam) : 0;

    case CBEM_INSERTITEMW:
      return InsertItem(hwnd, *s, reinterpret_cast<const COMBOBOXEXITEMW*>(lparam));
    case CBEM_GETITEMW:
      return GetItem(*s, reinterpret_cast<COMBOBOXEXITEMW*>(lparam));
    case CBEM_SETITEMW:
      return SetItem(*s, reinterpret_cast<const COMBOBOXEXITEMW*>(lparam));
    case CBEM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lparam);
      Measure(*s);
      InvalidateRect(s->combo, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case CBEM_GETCOMBOCONTROL:
      return reinterpret_cast<LRESULT>(s->combo);
    case CBEM_GETEDITCONTROL: {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      if (!s->combo || !GetComboBoxInfo(s->combo, &info) || info.hwndItem == s->combo) return 0;
      return reinterpret_cast<LRESULT>(info.hwndItem);
    }
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE: {
      const DWORD old = s->ex_style;
      const DWORD mask = msg == CBEM_SETEXSTYLE || wparam == 0 ? 0xFFFFFFFF : static_cast<DWORD>(wparam);
      s->ex_style = (old & ~mask) | (static_cast<DWORD>(lparam) & mask);
      return old;
    }
    case CBEM_GETEXTENDEDSTYLE:
      return s->ex_style;
    case CBEM_HASEDITCHANGED:
      return FALSE;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterComboBoxExClass() {
  ui::RegisterSystemClass({.name = WC_COMBOBOXEXW,
                           .proc = ComboExProc,
                           .style = CS_GLOBALCLASS,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
