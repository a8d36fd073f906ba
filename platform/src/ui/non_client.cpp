// What DefWindowProcW and the dialog manager draw themselves: the non-client area (the
// frame, edges and caption of the classic look), the background, and the colours of
// WM_CTLCOLOR* that nobody else chose.
#include <algorithm>

#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// Copies a window's styles, text and size under the lock, then draws its frame, caption and sunken
// edges from the outside in. One rectangle shrinks after each part, so the next part starts where
// the last one ended. Drawing begins after the lock is released and works from the copy alone. Two
// separate fallbacks fill the client area with a brush and choose the colours and brush for
// control colour messages.
struct Frame {
  DWORD style = 0;
  DWORD ex_style = 0;
  std::u16string text;
  SIZE size{};
  bool active = false;
};

// The font is made on the first call and handed to every later one, so callers may select it but
// must not delete it.
HFONT CaptionFont() {
  static HFONT font = [] {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    m.lfCaptionFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&m.lfCaptionFont);
  }();
  return font;
}

// Draws along the top of r and then moves r.top below the bar, so edges drawn afterwards go around
// what is left. The context gets its font, background mode and text colour back.
void Caption(HDC dc, RECT& r, const Frame& f) {
  const bool tool = (f.ex_style & WS_EX_TOOLWINDOW) != 0;
  const int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  RECT bar{r.left, r.top, r.right, r.top + height};
  FillRect(dc, &bar, GetSysColorBrush(f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // The caption's buttons from the right: close, then help.
  const int button = height - 4;
  // b is the next free button slot. In a 23 pixel bar a button is 19 wide, and each one drawn
  // moves b left by 21; the title stops 2 pixels short of the slot's right edge.
  RECT b{bar.right - 2 - button, bar.top + 2, bar.right - 2, bar.top + 2 + button};
  if (f.style & WS_SYSMENU) {
    DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    OffsetRect(&b, -(button + 2), 0);
    if (f.ex_style & WS_EX_CONTEXTHELP) {
      DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONHELP);
      OffsetRect(&b, -(button + 2), 0);
    }
  }
  RECT text{bar.left + 5, bar.top, b.right - 2, bar.bottom};
  HGDIOBJ old = SelectObject(dc, CaptionFont());
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF colour = SetTextColor(dc, GetSysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextW(dc, f.text.c_str(), static_cast<int>(f.text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, colour);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
  r.top += height;
}

}  // namespace

void PaintNonClient(HWND hwnd) {
  Frame f;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    f.style = w->style;
    f.ex_style = w->ex_style;
    f.text = w->text;
    f.size = SIZE{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    f.active = !w->parent;
  }
  HDC dc = OpenWindowDC(hwnd, true);
  if (!dc) return;
  RECT r{0, 0, f.size.cx, f.size.cy};
  // The thick frame takes 8 pixels a side: 2 for the raised edge, which BF_ADJUST takes off r, and
  // 6 rings of one pixel. The dialog frame takes 2 + 1 = 3.
  if (f.style & WS_THICKFRAME) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 0; i < 6; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
      InflateRect(&r, -1, -1);
    }
  } else if ((f.style & WS_DLGFRAME) || (f.ex_style & WS_EX_DLGMODALFRAME)) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    InflateRect(&r, -1, -1);
  } else if (f.style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a nonzero test
  // would give a bare border a caption.
  if ((f.style & WS_CAPTION) == WS_CAPTION) Caption(dc, r, f);
  if (f.ex_style & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (f.ex_style & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // Scroll bars are the scroll bar control's to draw; their corner is the face colour.
  if ((f.style & WS_VSCROLL) && (f.style & WS_HSCROLL)) {
    const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
    RECT corner{r.right - sx, r.bottom - sy, r.right, r.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_3DFACE));
  }
  CloseWindowDC(dc);
}

LRESULT EraseBackground(HWND hwnd, HDC dc, HBRUSH brush) {
  // Zero says that nothing was erased; BeginPaint turns such an answer to WM_ERASEBKGND into
  // fErase.
  if (!brush || !dc) return 0;
  RECT r{};
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, brush);
  return 1;
}

// The brush returned is a system brush, which the caller must not delete.
LRESULT DefaultControlColour(UINT msg, HDC dc) {
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  if (msg == WM_CTLCOLORSCROLLBAR) {
    SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  }
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
}

}  // namespace kv::ui
