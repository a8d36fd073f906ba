// DefWindowProcW and the procedure of windows whose class nobody registered.
#include <algorithm>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Null text empties the title.
void SetText(HWND hwnd, LPCWSTR text) {
  Guard g(Lock());
  if (Window* w = Find(hwnd)) {
    w->text = text ? std::u16string(text) : std::u16string();
    // A caption shows the text.
    if ((w->style & WS_CAPTION) == WS_CAPTION) w->frame_pending = true;
  }
}

LRESULT GetText(HWND hwnd, WPARAM size, LPWSTR buffer) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !buffer || size == 0) return 0;
  // The size includes the terminating null: a buffer of 4 gets "Hel" and a null from "Hello", and
  // 3 is returned. Size 0 has already returned above, as size - 1 would wrap to a huge count.
  const size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::copy_n(w->text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

// A parent always wins over an owner. With owner_too false, the search ends at a top-level window.
HWND ParentOrOwner(HWND hwnd, bool owner_too) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return owner_too ? w->owner : nullptr;
}

// Turns one WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE. A window procedure that handles that
// message without passing it on here doesn't get those two from this code.
LRESULT PositionChanged(HWND hwnd, const WINDOWPOS* pos) {
  if (!pos) return 0;
  RECT client{};
  POINT origin{};
  WPARAM kind = SIZE_RESTORED;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return 0;
    client = ClientRect(*w);
    const RECT insets = NonClientInsets(w->style, w->ex_style);
    // Built from the stored rect, so a child's origin is in its parent's client coordinates, not
    // on the screen.
    origin = POINT{w->rect.left + insets.left, w->rect.top + insets.top};
    if (w->style & WS_MINIMIZE) kind = SIZE_MINIMIZED;
    if (w->style & WS_MAXIMIZE) kind = SIZE_MAXIMIZED;
  }
  // The flags are those SetWindowPos rewrote, so an unchanged position or size sends nothing. The
  // values were copied under the lock, which is released before sending.
  if (!(pos->flags & SWP_NOMOVE)) Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (!(pos->flags & SWP_NOSIZE)) Send(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  return 0;
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  // The parent is asked first, and by default it asks its own parent, so the outermost ancestor
  // can decide before the inner windows. TRUE from it ends the search.
  if (HWND parent = ParentOrOwner(hwnd, false)) {
    if (Send(parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
  }
  // The low word is the hit-test code, cast to signed because some codes are negative.
  if (static_cast<SHORT>(LOWORD(lparam)) != HTCLIENT) return FALSE;
  HCURSOR cursor = nullptr;
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) cursor = w->cls->cursor;
  }
  // A class without a cursor leaves the current one unchanged.
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCREATE: {
      // The IS_INTRESOURCE test must precede the look at the first character: an ordinal packed
      // into the pointer has no string behind it.
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      // A resource ordinal (0xFFFF, id) is for the control to read, not a text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] != 0xFFFF) {
        SetText(hwnd, cs->lpszName);
      }
      return TRUE;
    }
    case WM_SETTEXT:
      SetText(hwnd, reinterpret_cast<LPCWSTR>(lparam));
      return TRUE;
    case WM_GETTEXT:
      return GetText(hwnd, wparam, reinterpret_cast<LPWSTR>(lparam));
    // Counts UTF-16 units without the terminating null, so a buffer for WM_GETTEXT needs one more.
    case WM_GETTEXTLENGTH: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    // Closing destroys the window by default; a window that wants to ask first must handle this
    // message itself.
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    // Help climbs through parents and then owners until a window handles it, whereas
    // WM_CONTEXTMENU below stays within the parents.
    case WM_HELP:
      if (HWND up = ParentOrOwner(hwnd, true)) return Send(up, WM_HELP, wparam, lparam);
      return TRUE;
    case WM_CONTEXTMENU:
      if (HWND up = ParentOrOwner(hwnd, false)) Send(up, WM_CONTEXTMENU, wparam, lparam);
      return 0;
    case WM_SETCURSOR:
      return SetCursorDefault(hwnd, wparam, lparam);
    case WM_WINDOWPOSCHANGED:
      return PositionChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lparam));
    // Draws nothing, but the pair marks the update region as painted. Without it WM_PAINT would
    // keep coming.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The brush is read under the lock, and the erasing is done once it is released.
      HBRUSH background = nullptr;
      {
        Guard g(Lock());
        Window* w = Find(hwnd);
        if (w) background = w->cls->background;
      }
      return EraseBackground(hwnd, reinterpret_cast<HDC>(wparam), background);
    }
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return DefaultControlColour(msg, reinterpret_cast<HDC>(wparam));
    // The whole window counts as client area, frame included, so a caption or border is reported
    // only by a procedure that answers this itself.
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return 1;  // MA_ACTIVATE
    case WM_NOTIFYFORMAT:
      return lparam == NF_QUERY ? NFR_UNICODE : 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are for the system's own use and are masked off: 0xF063
      // still matches SC_CLOSE, 0xF060. It goes through WM_CLOSE so that the window can refuse.
      if ((wparam & 0xFFF0) == SC_CLOSE) Send(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

namespace kv::ui {

// Keeps the check state and font on the Window itself and passes the messages it doesn't know to
// DefWindowProcW.
LRESULT CALLBACK PlainControlProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case BM_SETCHECK: {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) w->check_state = static_cast<UINT>(wparam);
      return 0;
    }
    case BM_GETCHECK: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      return w ? w->check_state : 0;
    }
    case BM_CLICK:
      // No lock is held here: IsWindowEnabled takes it for itself, and the parent's handler runs
      // without it. A disabled control ignores the click.
      if (IsWindowEnabled(hwnd)) NotifyParentCommand(hwnd, BN_CLICKED);
      return 0;
    case WM_SETFONT: {
      Guard g(Lock());
      // Just the handle is kept; the font still belongs to the sender, who must keep it alive
      // while the control uses it.
      if (Window* w = Find(hwnd)) w->font = reinterpret_cast<HFONT>(wparam);
      return 0;
    }
    case WM_GETFONT: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_GETDLGCODE: {
      Guard g(Lock());
      Window* w = Find(hwnd);
      if (!w) return 0;
      // Class names compare without regard to case, so the name is folded before it is matched
      // with the upper-case literals.
      const std::u16string name = FoldName(w->cls->name);
      if (name == u"BUTTON") {
        // The button types are numbers in the low bits, not separate flags, so they are masked out
        // and compared whole. Check boxes and other types fall to the default.
        switch (w->style & BS_TYPEMASK) {
          case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
          case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
          case BS_RADIOBUTTON:
          case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
          case BS_GROUPBOX:
            return DLGC_STATIC;
          default:
            return DLGC_BUTTON;
        }
      }
      if (name == u"STATIC") return DLGC_STATIC;
      if (name == u"EDIT") return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace kv::ui
