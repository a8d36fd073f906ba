// The "Button" class: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
#include <memory>

#include "controls_internal.h"

namespace kv::controls {

namespace {

struct ButtonState {
  bool pushed = false;      // the mouse or the space bar holds it down
  bool by_message = false;  // the press came from BM_CLICK: the release always clicks
  HANDLE bitmap = nullptr;
  HANDLE icon = nullptr;
};

UINT TypeOf(DWORD style) { return style & BS_TYPEMASK; }

bool IsCheckable(UINT type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeState(UINT type) { return type == BS_3STATE || type == BS_AUTO3STATE; }
bool IsPushLike(UINT type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_OWNERDRAW ||
         type == BS_USERBUTTON || type == BS_SPLITBUTTON || type == BS_DEFSPLITBUTTON || type == BS_COMMANDLINK ||
         type == BS_DEFCOMMANDLINK;
}

std::shared_ptr<ButtonState> StateOf(HWND hwnd) { return ui::WindowStateAs<ButtonState>(hwnd); }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void SetCheck(HWND hwnd, UINT check) {
  if (CheckStateOf(hwnd) == check) return;
  SetCheckState(hwnd, check);
  Redraw(hwnd);
}

// Clears the other radio buttons of the group: the siblings from the WS_GROUP control
// at or before this one up to the next WS_GROUP control.
void ClearRadioGroup(HWND hwnd) {
  HWND parent = ParentOf(hwnd);
  if (!parent) return;
  const std::vector<HWND> siblings = ui::SnapshotChildren(parent);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != hwnd) ++at;
  if (at == siblings.size()) return;
  size_t begin = at;
  while (begin > 0 && !(StyleOf(siblings[begin]) & WS_GROUP)) --begin;
  size_t end = at + 1;
  while (end < siblings.size() && !(StyleOf(siblings[end]) & WS_GROUP)) ++end;
  for (size_t i = begin; i < end; ++i) {
    if (siblings[i] == hwnd) continue;
    if (ui::Send(siblings[i], WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      ui::Send(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// What a completed click does: automatic buttons change their check first, then the
// parent hears of it.
void Clicked(HWND hwnd) {
  const UINT type = TypeOf(StyleOf(hwnd));
  switch (type) {
    case BS_AUTOCHECKBOX:
      SetCheck(hwnd, CheckStateOf(hwnd) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      SetCheck(hwnd, (CheckStateOf(hwnd) + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      ClearRadioGroup(hwnd);
      SetCheck(hwnd, BST_CHECKED);
      break;
    default:
      break;
  }
  Command(hwnd, BN_CLICKED);
}

void Press(HWND hwnd, ButtonState& s) {
  if (s.pushed) return;
  s.pushed = true;
  Redraw(hwnd);
}

// Ends a press; clicks when it ended over the button (or came from BM_CLICK).
void Release(HWND hwnd, const std::shared_ptr<ButtonState>& s, bool over) {
  if (!s->pushed) return;
  s->pushed = false;
  const bool by_message = s->by_message;
  s->by_message = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  if (over || by_message) Clicked(hwnd);
}

UINT DialogCode(DWORD style) {
  const UINT type = TypeOf(style);
  switch (type) {
    case BS_DEFPUSHBUTTON:
    case BS_DEFSPLITBUTTON:
    case BS_DEFCOMMANDLINK:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return IsPushLike(type) ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : DLGC_BUTTON;
  }
}

const char* KindOf(UINT type) {
  if (type == BS_OWNERDRAW) return "owner-drawn button";
  if (type == BS_GROUPBOX) return "group box";
  if (IsRadio(type)) return "radio button";
  if (IsCheckable(type)) return "check box";
  return "button";
}

// The text's rectangle and format as the button's alignment styles place it.
UINT TextFormat(DWORD style, UINT type) {
  UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  const DWORD h = style & BS_CENTER, v = style & BS_VCENTER;
  const bool push = IsPushLike(type) || (style & BS_PUSHLIKE);
  if (h == BS_LEFT) {
    format |= DT_LEFT;
  } else if (h == BS_RIGHT) {
    format |= DT_RIGHT;
  } else if (h == BS_CENTER || (push && h == 0)) {
    format |= DT_CENTER;
  }
  if (v == BS_TOP) {
    format |= DT_TOP;
  } else if (v == BS_BOTTOM) {
    format |= DT_BOTTOM;
  } else if (!(style & BS_MULTILINE)) {
    format |= DT_VCENTER;
  }
  return format;
}

// A bitmap or icon in the middle of the rectangle.
void DrawImage(HDC dc, const ButtonState& s, DWORD style, const RECT& r, bool pushed) {
  const int shift = pushed ? 1 : 0;
  if ((style & BS_ICON) && s.icon) {
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    DrawIconEx(dc, (r.left + r.right - w) / 2 + shift, (r.top + r.bottom - h) / 2 + shift, static_cast<HICON>(s.icon),
               0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  if ((style & BS_BITMAP) && s.bitmap) {
    BITMAP bm{};
    if (!GetObjectW(s.bitmap, sizeof bm, &bm)) return;
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, s.bitmap);
    BitBlt(dc, (r.left + r.right - bm.bmWidth) / 2 + shift, (r.top + r.bottom - bm.bmHeight) / 2 + shift,
           bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
  }
}

void PaintPush(HWND hwnd, HDC dc, const ButtonState& s, DWORD style, UINT type) {
  RECT r = ClientOf(hwnd);
  const bool enabled = !(style & WS_DISABLED);
  const bool pushed = s.pushed || ((style & BS_PUSHLIKE) && CheckStateOf(hwnd) == BST_CHECKED);
  if (type == BS_DEFPUSHBUTTON || type == BS_DEFSPLITBUTTON || type == BS_DEFCOMMANDLINK) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  RECT inside = r;
  InflateRect(&inside, -3, -3);
  if (pushed) OffsetRect(&inside, 1, 1);
  if (style & (BS_ICON | BS_BITMAP)) {
    DrawImage(dc, s, style, inside, pushed);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, TextOf(hwnd), inside, TextFormat(style, type), enabled);
  }
  if (HasFocus(hwnd)) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheck(HWND hwnd, HDC dc, HBRUSH brush, const ButtonState& s, DWORD style, UINT type) {
  const RECT client = ClientOf(hwnd);
  FillRect(dc, &client, brush);
  const bool enabled = !(style & WS_DISABLED);
  constexpr int kBox = 13;
  const bool right = (style & BS_LEFTTEXT) != 0;
  const int top = (client.bottom - kBox) / 2;
  RECT box = right ? RECT{client.right - kBox, top, client.right, top + kBox} : RECT{0, top, kBox, top + kBox};
  const UINT check = CheckStateOf(hwnd);
  UINT state = IsRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (check == BST_CHECKED) state |= DFCS_CHECKED;
  if (check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (s.pushed) state |= DFCS_PUSHED;
  if (!enabled) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
  RECT text = right ? RECT{0, 0, client.right - kBox - 4, client.bottom} : RECT{kBox + 4, 0, client.right, client.bottom};
  const std::u16string label = TextOf(hwnd);
  UINT format = TextFormat(style, type);
  DrawControlText(dc, label, text, format, enabled);
  if (HasFocus(hwnd) && !label.empty()) {
    // Around the text itself.
    RECT measured = text;
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &measured, (format & ~DT_VCENTER) | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    if (format & DT_VCENTER) OffsetRect(&measured, 0, (client.bottom - height) / 2 - measured.top);
    InflateRect(&measured, 1, 1);
    IntersectRect(&measured, &measured, &client);
    DrawFocusRect(dc, &measured);
  }
}

void PaintGroup(HWND hwnd, HDC dc, HBRUSH brush, DWORD style) {
  const RECT client = ClientOf(hwnd);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT frame{client.left, client.top + tm.tmHeight / 2, client.right, client.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::u16string label = TextOf(hwnd);
  if (label.empty()) return;
  // The text sits on the frame's top edge, on the background.
  const int width = TextWidth(dc, label);
  RECT text{8, 0, std::min<int>(8 + width + 4, client.right - 2), tm.tmHeight};
  FillRect(dc, &text, brush);
  InflateRect(&text, -2, 0);
  DrawControlText(dc, label, text, DT_SINGLELINE | DT_LEFT | DT_TOP, !(style & WS_DISABLED));
}

void Paint(HWND hwnd, const ButtonState& s) {
  const DWORD style = StyleOf(hwnd);
  const UINT type = TypeOf(style);
  const UINT colour = IsPushLike(type) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  PaintWithColours(hwnd, colour, [&](HDC dc, const PAINTSTRUCT&, HBRUSH brush) {
    if (type == BS_OWNERDRAW) {
      UINT state = OwnerDrawState(hwnd);
      if (s.pushed) state |= ODS_SELECTED;
      SendDrawItem(hwnd, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, dc, ClientOf(hwnd), 0);
      return;
    }
    if (type == BS_GROUPBOX) {
      PaintGroup(hwnd, dc, brush, style);
    } else if (IsPushLike(type) || (style & BS_PUSHLIKE)) {
      PaintPush(hwnd, dc, s, style, type);
    } else {
      PaintCheck(hwnd, dc, brush, s, style, type);
    }
  });
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleFont(hwnd, msg, wparam, result)) {
    if (msg == WM_SETFONT && LOWORD(lparam)) Redraw(hwnd);
    return result;
  }
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<ButtonState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const DWORD style = StyleOf(hwnd);
  const UINT type = TypeOf(style);

  if (msg == UserActionMessage()) {
    if (wparam == kUserDescribe) {
      auto* d = reinterpret_cast<host::ControlDump*>(lparam);
      d->kind = KindOf(type);
      if (IsCheckable(type)) d->check = CheckStateOf(hwnd);
      return TRUE;
    }
    return 0;
  }

  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(style);
    case WM_NCHITTEST:
      return type == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT r = DefWindowProcW(hwnd, msg, wparam, lparam);
      Redraw(hwnd);
      return msg == WM_SETTEXT ? TRUE : r;
    }

    case BM_GETCHECK:
      return IsCheckable(type) ? CheckStateOf(hwnd) : 0;
    case BM_SETCHECK: {
      if (!IsCheckable(type)) return 0;
      UINT check = static_cast<UINT>(wparam) & 3;
      if (check == 3 || (check == BST_INDETERMINATE && !IsThreeState(type))) check = BST_CHECKED;
      SetCheck(hwnd, check);
      return 0;
    }
    case BM_GETSTATE: {
      LRESULT state = IsCheckable(type) ? CheckStateOf(hwnd) : 0;
      if (s->pushed) state |= BST_PUSHED;
      if (HasFocus(hwnd)) state |= BST_FOCUS;
      return state;
    }
    case BM_SETSTATE:
      if (s->pushed != (wparam != 0)) {
        s->pushed = wparam != 0;
        Redraw(hwnd);
      }
      return 0;
    case BM_SETSTYLE:
      SetStyleBits(hwnd, BS_TYPEMASK, static_cast<DWORD>(wparam));
      if (lparam) Redraw(hwnd);
      return 0;
    case BM_SETIMAGE: {
      HANDLE& slot = wparam == IMAGE_ICON ? s->icon : s->bitmap;
      if (wparam != IMAGE_ICON && wparam != IMAGE_BITMAP) return 0;
      HANDLE old = slot;
      slot = reinterpret_cast<HANDLE>(lparam);
      Redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      if (wparam == IMAGE_ICON) return reinterpret_cast<LRESULT>(s->icon);
      if (wparam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
      return 0;
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd) || type == BS_GROUPBOX) return 0;
      // As a click on the button: the press, then the release over it.
      ui::Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (auto now = StateOf(hwnd); now && now->pushed) now->by_message = true;
      ui::Send(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;

    case WM_LBUTTONDBLCLK:
      if (IsRadio(type) || (style & BS_NOTIFY) || type == BS_OWNERDRAW) {
        Command(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      SetFocus(hwnd);
      Press(hwnd, *s);
      return 0;
    case WM_LBUTTONUP: {
      const RECT client = ClientOf(hwnd);
      const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      Release(hwnd, s, PtInRect(&client, p) != FALSE);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s->pushed && !s->by_message && reinterpret_cast<HWND>(lparam) != hwnd) {
        s->pushed = false;
        Redraw(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && type != BS_GROUPBOX) Press(hwnd, *s);
      return 0;
    case WM_KEYUP:
      if (wparam == VK_SPACE) Release(hwnd, s, true);
      return 0;
    case WM_SETFOCUS:
      if (style & BS_NOTIFY) Command(hwnd, BN_SETFOCUS);
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      if (style & BS_NOTIFY) Command(hwnd, BN_KILLFOCUS);
      if (s->pushed) {
        s->pushed = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Redraw(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterButtonClass() {
  ui::RegisterSystemClass({.name = WC_BUTTONW,
                           .proc = ButtonProc,
                           .style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                           .window_extra = 2 * static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
