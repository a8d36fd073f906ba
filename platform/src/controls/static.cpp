// The "Static" class: texts, frames, icons, bitmaps and owner-drawn statics.
#include <memory>

#include "controls_internal.h"
#include "platform/host/ui.h"
#include "platform/lasterror.h"

namespace kv::controls {

namespace {

// Draws static controls by their style: text, filled or framed rectangles, etched lines, icons,
// bitmaps, or whatever the parent draws for SS_OWNERDRAW. The state holds just the two image
// handles; the style is read afresh for each message, and text is fetched when painting. WM_CREATE
// may load an image named by the window text and size the control to it, and STM_SETICON and
// STM_SETIMAGE swap it later. Mouse clicks and enable changes reach the parent only with
// SS_NOTIFY.
struct StaticState {
  HANDLE icon = nullptr;
  HANDLE bitmap = nullptr;
};

// The type is a number in the low bits and not a set of flags, so it must be compared whole.
// SS_ICON is 3, which has the bits of both SS_CENTER (1) and SS_RIGHT (2).
UINT TypeOf(DWORD style) { return style & SS_TYPEMASK; }

// The image a template names: an ordinal (0xFFFF, id) or a resource name.
void LoadTemplateImage(HWND hwnd, const CREATESTRUCTW& cs, StaticState& s) {
  const UINT type = TypeOf(static_cast<DWORD>(cs.style));
  // A name that is really a small integer cannot be dereferenced, so it is ruled out before the
  // first character is read.
  if ((type != SS_ICON && type != SS_BITMAP) || !cs.lpszName || IS_INTRESOURCE(cs.lpszName)) return;
  // A template stores an ordinal as 0xFFFF followed by the id: the pair 0xFFFF, 101 becomes
  // MAKEINTRESOURCEW(101). Anything else is taken as a resource name.
  LPCWSTR name = cs.lpszName[0] == 0xFFFF ? MAKEINTRESOURCEW(cs.lpszName[1]) : cs.lpszName;
  if (!IS_INTRESOURCE(name) && !name[0]) return;
  // Failed loads below would change the last error, and whoever is creating the window could
  // mistake that for its own. It is put back once loading is done.
  const DWORD saved = GetLastError();
  int width = 0;
  int height = 0;
  if (type == SS_ICON) {
    s.icon = LoadIconW(cs.hInstance, name);
    // SS_ICON also covers cursors, so a name that is no icon is tried as one.
    if (!s.icon) s.icon = LoadCursorW(cs.hInstance, name);
    width = GetSystemMetrics(SM_CXICON);
    height = GetSystemMetrics(SM_CYICON);
  } else {
    s.bitmap = LoadBitmapW(cs.hInstance, name);
    BITMAP bm{};
    // If the bitmap is missing or cannot be measured, width and height stay 0 and the control
    // keeps its size.
    if (s.bitmap && GetObjectW(s.bitmap, sizeof bm, &bm)) {
      width = bm.bmWidth;
      height = bm.bmHeight;
    }
  }
  SetLastError(saved);
  // An image sizes the control to itself unless the control keeps its own size.
  const bool loaded = type == SS_ICON ? s.icon != nullptr : s.bitmap != nullptr;
  // SS_CENTERIMAGE and SS_REALSIZECONTROL both fit the image to the control, so either one stops
  // the resize.
  if (loaded && width > 0 && height > 0 && !(cs.style & (SS_REALSIZECONTROL | SS_CENTERIMAGE))) {
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Builds the DrawText flags. Plain SS_LEFT gives expanded tabs and word wrapping; the steps below
// only add to that or force a single line.
UINT TextFormat(DWORD style) {
  const UINT type = TypeOf(style);
  UINT format = DT_EXPANDTABS;
  if (type == SS_CENTER) format |= DT_CENTER;
  if (type == SS_RIGHT) format |= DT_RIGHT;
  format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
  // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping is taken out again for
  // centred text.
  if (style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // The ellipsis bits form one field: SS_WORDELLIPSIS has the bits of both other kinds, so testing
  // single bits would pick the wrong one.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS | DT_SINGLELINE; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS | DT_SINGLELINE; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS | DT_SINGLELINE; break;
    default: break;
  }
  return format;
}

// Rectangles, frames, etched lines and owner-drawn types finish inside the switch. Text, icons and
// bitmaps go on to the background fill and the optional sunken edge.
void Paint(HWND hwnd, HDC dc, HBRUSH brush, const StaticState& s, DWORD style) {
  const UINT type = TypeOf(style);
  RECT client = ClientOf(hwnd);
  const bool enabled = !(style & WS_DISABLED);
  switch (type) {
    case SS_OWNERDRAW:
      // The parent draws the whole control, so neither the background nor an edge is drawn here.
      SendDrawItem(hwnd, ODT_STATIC, 0, ODA_DRAWENTIRE, enabled ? 0 : ODS_DISABLED, dc, client, 0);
      return;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      const int colour = type == SS_BLACKRECT ? COLOR_WINDOWFRAME : type == SS_GRAYRECT ? COLOR_BACKGROUND : COLOR_WINDOW;
      FillRect(dc, &client, GetSysColorBrush(colour));
      return;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      const int colour = type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BACKGROUND : COLOR_WINDOW;
      FrameRect(dc, &client, GetSysColorBrush(colour));
      return;
    }
    case SS_ETCHEDHORZ:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT);
      return;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
      return;
    default:
      break;
  }
  FillRect(dc, &client, brush);
  if (type == SS_ICON) {
    if (s.icon) {
      // With SS_REALSIZECONTROL the icon is stretched to the client area. Otherwise the zero sizes
      // and DI_DEFAULTSIZE give the system icon size.
      const bool fit = (style & SS_REALSIZECONTROL) != 0;
      DrawIconEx(dc, 0, 0, static_cast<HICON>(s.icon), fit ? client.right : 0, fit ? client.bottom : 0, 0, nullptr,
                 DI_NORMAL | DI_DEFAULTSIZE);
    }
  } else if (type == SS_BITMAP) {
    BITMAP bm{};
    if (s.bitmap && GetObjectW(s.bitmap, sizeof bm, &bm)) {
      HDC src = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(src, s.bitmap);
      // Centring also works for a bitmap larger than the control: in a client area 100 wide, a
      // width of 40 starts at 30 and a width of 140 at -20, cutting both sides equally.
      const int x = (style & SS_CENTERIMAGE) ? (client.right - bm.bmWidth) / 2 : 0;
      const int y = (style & SS_CENTERIMAGE) ? (client.bottom - bm.bmHeight) / 2 : 0;
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
      // The bitmap has to leave the memory DC before that is deleted, since a bitmap can be
      // selected into only one DC at a time.
      SelectObject(src, old);
      DeleteDC(src);
    }
  } else {
    DrawControlText(dc, TextOf(hwnd), client, TextFormat(style), enabled);
  }
  if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // Font messages are answered first, before the state is looked up.
  if (HandleFont(hwnd, msg, wparam, result)) return result;
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<StaticState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = ui::WindowStateAs<StaticState>(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const DWORD style = StyleOf(hwnd);
  const bool notify = (style & SS_NOTIFY) != 0;

  if (msg == UserActionMessage()) {
    if (wparam == kUserDescribe) {
      reinterpret_cast<host::ControlDump*>(lparam)->kind = "static";
      return TRUE;
    }
    return 0;
  }

  switch (msg) {
    case WM_CREATE:
      LoadTemplateImage(hwnd, *reinterpret_cast<const CREATESTRUCTW*>(lparam), *s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse passes through to the window beneath, so a label does not
      // block clicks meant for what it lies on.
      return notify ? HTCLIENT : HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintWithColours(hwnd, WM_CTLCOLORSTATIC,
                       [&](HDC dc, const PAINTSTRUCT&, HBRUSH brush) { Paint(hwnd, dc, brush, *s, style); });
      return 0;
    case WM_SETTEXT:
      // The default procedure stores the text, so it has to run before the repaint that reads it
      // back.
      DefWindowProcW(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_ENABLE:
      if (notify) Command(hwnd, wparam ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      if (notify) Command(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) Command(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETICON: {
      // The old handle goes back to the sender and is not destroyed here.
      HANDLE old = s->icon;
      s->icon = reinterpret_cast<HANDLE>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE: {
      // Icons and cursors share one slot, so an image set as IMAGE_CURSOR is also what IMAGE_ICON
      // returns. Other image types have no slot and answer 0.
      HANDLE* slot = wparam == IMAGE_BITMAP ? &s->bitmap
                     : (wparam == IMAGE_ICON || wparam == IMAGE_CURSOR) ? &s->icon
                                                                       : nullptr;
      if (!slot) return 0;
      HANDLE old = *slot;
      *slot = reinterpret_cast<HANDLE>(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      if (wparam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
      if (wparam == IMAGE_ICON || wparam == IMAGE_CURSOR) return reinterpret_cast<LRESULT>(s->icon);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

// The extra window bytes hold two pointer-sized values, 16 bytes in a 64-bit build.
void RegisterStaticClass() {
  ui::RegisterSystemClass({.name = WC_STATICW,
                           .proc = StaticProc,
                           .style = CS_DBLCLKS | CS_PARENTDC,
                           .window_extra = 2 * static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
