// The window manager's drawing helpers, in the classic look: rectangles filled and
// framed with brushes, the focus rectangle, three-dimensional edges and the pictures of
// check boxes, radio buttons, push buttons, scroll arrows and caption buttons.
#include <algorithm>
#include <map>
#include <mutex>

#include "gdi/window_pictures.h"
#include "platform/lasterror.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// A brush value of COLOR_* + 1 stands for that system colour.
HBRUSH BrushOf(HBRUSH brush) {
  // The values 1 to COLOR_MENUBAR + 1 are taken as colour numbers, so COLOR_WINDOW + 1 gives the
  // window colour's brush. Null is passed through for the caller to reject.
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  if (value > 0 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

void Fill(HDC dc, int l, int t, int r, int b, HBRUSH brush) {
  // Empty and inverted rectangles are dropped here, because PatBlt would accept a negative width
  // or height and paint on the other side of the origin.
  if (l >= r || t >= b) return;
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, l, t, r - l, b - t, PATCOPY);
  SelectObject(dc, old);
}

// LineTo leaves out the end point, so callers pass an end one pixel past the last one they want.
// The old pen goes back before DeleteObject, since a pen must not be deleted while it is selected.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// One ring of an edge: the top and left sides in one colour, the bottom and right in
// the other, each side only where the flags ask for it.
void Ring(HDC dc, RECT& r, UINT flags, COLORREF top_left, COLORREF bottom_right) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (flags & BF_TOP) Line(dc, r.left, r.top, r.right - 1, r.top, top_left);
  if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left, r.bottom - 1, top_left);
  if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, bottom_right);
  if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottom_right);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// The outline pen has the fill's colour, so the edge pixels belong to the shape and no other pen's
// colour shows around it.
void Triangle(HDC dc, const POINT* pts, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  Polygon(dc, pts, 3);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// An arrow of a scroll bar or a drop-down button, pointing as asked, centred in r.
void Arrow(HDC dc, const RECT& r, UINT which, COLORREF c) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A 16 by 16 rectangle gives size 4 and the centre (8, 8), so the up arrow has its base from (4,
  // 10) to (12, 10) and its tip at (8, 5). The lower limit of 2 keeps an arrow visible in a tiny
  // button.
  const int size = std::max(2, std::min(w, h) / 4);
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  POINT p[3];
  switch (which) {
    case DFCS_SCROLLUP:
      p[0] = {cx - size, cy + size / 2};
      p[1] = {cx + size, cy + size / 2};
      p[2] = {cx, cy - size / 2 - 1};
      break;
    case DFCS_SCROLLLEFT:
      p[0] = {cx + size / 2, cy - size};
      p[1] = {cx + size / 2, cy + size};
      p[2] = {cx - size / 2 - 1, cy};
      break;
    case DFCS_SCROLLRIGHT:
      p[0] = {cx - size / 2, cy - size};
      p[1] = {cx - size / 2, cy + size};
      p[2] = {cx + size / 2 + 1, cy};
      break;
    default:  // down, and the combo box's button
      p[0] = {cx - size, cy - size / 2};
      p[1] = {cx + size, cy - size / 2};
      p[2] = {cx, cy + size / 2 + 1};
      break;
  }
  Triangle(dc, p, c);
}

// The rectangle is taken by value and BF_ADJUST is not passed, so the caller's rectangle stays
// whole for placing the glyph afterwards.
void Button(HDC dc, RECT r, UINT state) {
  const UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
  DrawEdge(dc, &r, edge, BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0));
}

// A check box's square or a radio button's circle, 13 pixels, in the rectangle's top left.
void CheckPicture(HDC dc, const RECT& r, UINT state) {
  const int size = std::min<int>(13, std::min(r.right - r.left, r.bottom - r.top));
  // The box sits at the left edge and is centred vertically: in a rectangle 20 pixels high a 13
  // pixel box starts (20 - 13) / 2 = 3 pixels down. A smaller rectangle shrinks the box to its
  // shorter side.
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const COLORREF mark = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const COLORREF inside = GetSysColor((inactive || (state & DFCS_PUSHED)) ? COLOR_3DFACE : COLOR_WINDOW);
  if (state & DFCS_BUTTONRADIO) {
    HBRUSH in = CreateSolidBrush(inside);
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ old_pen = SelectObject(dc, shadow);
    HGDIOBJ old_brush = SelectObject(dc, in);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(in);
    DeleteObject(shadow);
    if (state & DFCS_CHECKED) {
      HBRUSH dot = CreateSolidBrush(mark);
      HGDIOBJ old = SelectObject(dc, dot);
      // The null pen leaves the dot without an outline, so only the brush in the mark's colour
      // paints it.
      HGDIOBJ none = SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
      SelectObject(dc, none);
      SelectObject(dc, old);
      DeleteObject(dot);
    }
    return;
  }
  RECT edge = box;
  // BF_ADJUST makes DrawEdge hand back the area inside its two rings, so a 13 pixel box leaves 9
  // by 9 pixels for the fill and the edge is not painted over.
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH in = CreateSolidBrush(inside);
  FillRect(dc, &edge, in);
  DeleteObject(in);
  if (state & DFCS_CHECKED) {
    // A tick of three rows of strokes.
    const COLORREF tick = (state & DFCS_BUTTON3STATE) ? GetSysColor(COLOR_3DSHADOW) : mark;
    for (int i = 0; i < 3; ++i) {
      // The short stroke ends at the point where the long one begins. As LineTo omits its end
      // point, that pixel is drawn by the second stroke. The offsets are fixed from the box's
      // corner and do not scale with its size.
      Line(dc, box.left + 3, box.top + 5 + i, box.left + 5, box.top + 7 + i, tick);
      Line(dc, box.left + 5, box.top + 7 + i, box.left + 10, box.top + 2 + i, tick);
    }
  }
}

void CaptionGlyph(HDC dc, const RECT& r, UINT which, COLORREF c) {
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  if (which == DFCS_CAPTIONHELP) {
    // A negative height asks for a character height rather than a cell height, here the
    // rectangle's height less 4 pixels.
    HFONT font = CreateFontW(-(r.bottom - r.top - 4), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             u"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF text = SetTextColor(dc, c);
    RECT t = r;
    DrawTextW(dc, u"?", 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, text);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
    DeleteObject(font);
    return;
  }
  // Half the glyph's extent, a quarter of the shorter side: a 16 pixel button gives 4, so the
  // shapes run from 4 pixels left of the centre to 4 pixels right of it.
  const int d = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  if (which == DFCS_CAPTIONMIN) {
    Line(dc, cx - d, cy + d, cx + d + 1, cy + d, c);
    Line(dc, cx - d, cy + d - 1, cx + d + 1, cy + d - 1, c);
    return;
  }
  // Maximise and restore share one picture: a hollow rectangle, which needs the null brush to keep
  // the button's face visible, with a second line under its top side as a title bar.
  if (which == DFCS_CAPTIONMAX || which == DFCS_CAPTIONRESTORE) {
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    Rectangle(dc, cx - d, cy - d, cx + d + 1, cy + d + 1);
    Line(dc, cx - d, cy - d + 1, cx + d + 1, cy - d + 1, c);
    SelectObject(dc, old);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    return;
  }
  // Any value not handled above gets the close cross. Each diagonal is drawn twice, one pixel
  // apart, to make it two pixels wide.
  for (int k = 0; k < 2; ++k) {
    Line(dc, cx - d + k, cy - d, cx + d + 1 + k, cy + d + 1, c);
    Line(dc, cx + d + k, cy - d, cx - d - 1 + k, cy + d + 1, c);
  }
}

struct SysBrushes {
  std::mutex mu;
  std::map<int, HBRUSH> brushes;
};

// The object is created on first use and never destroyed, so brushes can still be looked up while
// other static objects are being torn down.
SysBrushes& TheSysBrushes() {
  static auto* b = new SysBrushes;
  return *b;
}

HBRUSH FocusBrush() {
  // The initialiser runs once even when several threads arrive together, and every later call
  // returns the same handle.
  static HBRUSH brush = [] {
    // Every other pixel, as the focus rectangle's dots.
    const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH b = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(pattern);
    gdi::MarkPermanent(b);
    return b;
  }();
  return brush;
}

}  // namespace

}  // namespace kv::ui

using namespace kv::ui;

HBRUSH GetSysColorBrush(int index) {
  SysBrushes& s = TheSysBrushes();
  // The lock is held from the lookup to the insertion, so two threads asking for the same new
  // colour cannot create two brushes. An index out of range is never stored, so it gets past the
  // lookup and ends in the range check. The system colour is read only when its brush is created.
  std::lock_guard lock(s.mu);
  auto it = s.brushes.find(index);
  if (it != s.brushes.end()) return it->second;
  if (index < 0 || index > COLOR_MENUBAR) return nullptr;
  HBRUSH b = CreateSolidBrush(GetSysColor(index));
  kv::gdi::MarkPermanent(b);
  s.brushes.emplace(index, b);
  return b;
}

// An empty rectangle still counts as success: Fill draws nothing and the result is 1. Only a null
// rectangle or a null brush gives 0.
int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
  if (!r) return 0;
  HBRUSH b = BrushOf(brush);
  if (!b) return 0;
  Fill(dc, r->left, r->top, r->right, r->bottom, b);
  return 1;
}

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
  if (!r || r->left >= r->right || r->top >= r->bottom) return 0;
  HBRUSH b = BrushOf(brush);
  if (!b) return 0;
  // The four strips are one pixel thick and lie inside the rectangle. They overlap at the corners,
  // which does no harm because PATCOPY gives the same pixel however often it is painted.
  Fill(dc, r->left, r->top, r->right, r->top + 1, b);
  Fill(dc, r->left, r->bottom - 1, r->right, r->bottom, b);
  Fill(dc, r->left, r->top, r->left + 1, r->bottom, b);
  Fill(dc, r->right - 1, r->top, r->right, r->bottom, b);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* r) {
  if (!r) return FALSE;
  // Inverting is its own opposite, so a second call with the same rectangle restores the picture.
  return PatBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC dc, const RECT* r) {
  if (!r) return FALSE;
  if (r->left >= r->right || r->top >= r->bottom) return TRUE;
  // XOR, so that a second call takes it away; black and white whatever the context holds.
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF bk = SetBkColor(dc, RGB(255, 255, 255));
  // A one-bit pattern brush takes its two colours from the context's text and background colours.
  // With black and white set above, XOR leaves the black dots' pixels alone and inverts those
  // under the white ones.
  HGDIOBJ old = SelectObject(dc, FocusBrush());
  const int w = r->right - r->left, h = r->bottom - r->top;
  PatBlt(dc, r->left, r->top, w, 1, PATINVERT);
  // No pixel may be covered twice, as a second XOR would undo the first. So a one-row rectangle
  // gets one strip only, the side strips leave out the top and bottom rows, and a one-column
  // rectangle gets no right side.
  if (h > 1) PatBlt(dc, r->left, r->bottom - 1, w, 1, PATINVERT);
  if (h > 2) {
    PatBlt(dc, r->left, r->top + 1, 1, h - 2, PATINVERT);
    if (w > 1) PatBlt(dc, r->right - 1, r->top + 1, 1, h - 2, PATINVERT);
  }
  SelectObject(dc, old);
  SetTextColor(dc, text);
  SetBkColor(dc, bk);
  return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  // Drawing works on a copy, which each ring and BF_MIDDLE use as the area still left. The
  // caller's rectangle changes only with BF_ADJUST.
  RECT r = *rect;
  const bool mono = (flags & BF_MONO) != 0, flat = (flags & BF_FLAT) != 0;
  COLORREF outer_tl, outer_br, inner_tl, inner_br;
  if (mono) {
    outer_tl = outer_br = GetSysColor(COLOR_WINDOWFRAME);
    inner_tl = inner_br = GetSysColor(COLOR_WINDOW);
  } else if (flat) {
    outer_tl = outer_br = GetSysColor(COLOR_3DSHADOW);
    inner_tl = inner_br = GetSysColor(COLOR_3DFACE);
  } else {
    // Light seems to come from the top left. A raised edge is bright there and dark at the bottom
    // right, and the sunken bits swap that for each ring separately, so the outer and inner rings
    // can differ, as in an etched line.
    outer_tl = GetSysColor((edge & BDR_SUNKENOUTER) ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    outer_br = GetSysColor((edge & BDR_SUNKENOUTER) ? COLOR_3DHIGHLIGHT : COLOR_3DDKSHADOW);
    inner_tl = GetSysColor((edge & BDR_SUNKENINNER) ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT);
    inner_br = GetSysColor((edge & BDR_SUNKENINNER) ? COLOR_3DLIGHT : COLOR_3DSHADOW);
  }
  if (edge & BDR_OUTER) Ring(dc, r, flags, outer_tl, outer_br);
  // The outer ring has already shrunk r, so this one lands inside it. If only the inner ring is
  // asked for, it is drawn at the rectangle's border.
  if (edge & BDR_INNER) Ring(dc, r, flags, inner_tl, inner_br);
  if (flags & BF_MIDDLE) {
    HBRUSH face = GetSysColorBrush(mono || flat ? COLOR_WINDOW : COLOR_3DFACE);
    if (flat) face = GetSysColorBrush(COLOR_3DFACE);
    FillRect(dc, &r, face);
  }
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  if (!rect) return FALSE;
  // The low byte says which picture is wanted; the pushed, inactive, checked and flat bits lie
  // above it, so the helpers get the full state where they need those.
  const UINT part = state & 0xFF;
  const COLORREF glyph = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  switch (type) {
    case DFC_BUTTON:
      // Radio buttons are tested first. The radio bit is added to the state because CheckPicture
      // looks at that bit alone, and a radio image request may come without it.
      if (part & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE)) {
        CheckPicture(dc, *rect, state | DFCS_BUTTONRADIO);
      } else if (part & DFCS_BUTTONPUSH) {
        Button(dc, *rect, state);
      } else {
        CheckPicture(dc, *rect, state);
      }
      return TRUE;
    case DFC_SCROLL: {
      Button(dc, *rect, state);
      RECT inner = *rect;
      // The glyph moves one pixel right and down while the button is pushed, together with the
      // sunken edge.
      if (state & DFCS_PUSHED) OffsetRect(&inner, 1, 1);
      Arrow(dc, inner, part == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : part, glyph);
      return TRUE;
    }
    case DFC_CAPTION: {
      Button(dc, *rect, state);
      RECT inner = *rect;
      if (state & DFCS_PUSHED) OffsetRect(&inner, 1, 1);
      CaptionGlyph(dc, inner, part, glyph);
      return TRUE;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
