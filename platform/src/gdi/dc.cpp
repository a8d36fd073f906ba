// Device contexts: making and releasing them, their attributes, saved states, device
// capabilities, coordinate spaces and world transforms.
#include <algorithm>
#include <cmath>
#include <map>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"
#include "raster_ops.h"
#include "gdi/window_pictures.h"

namespace kv::gdi {

namespace {

// The one display modelled here: Screen() sizes its picture by these, CreateDCW its context, and
// GetDeviceCaps reports them.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// Composes two transforms so that a acts first and b second, with points as row vectors. The
// offset of a passes through the matrix of b: moving by 10 and then scaling by 2 gives eDx = 10 *
// 2 + 0 = 20, while the opposite order gives 10.
XFORM Multiply(const XFORM& a, const XFORM& b) {
  XFORM r;
  r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
  r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
  r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
  r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
  r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
  r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
  return r;
}

bool IsIdentity(const XFORM& x) {
  return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// Moves the selected_into mark from the context's present bitmap to the next one. It reads
// dc.st.bitmap as the old bitmap and does not replace it, so it has to run before the caller
// changes the state. Stock bitmaps stay unmarked, as several contexts can hold one at once.
void Reselect(DCObj& dc, const std::shared_ptr<BitmapObj>& now) {
  if (dc.st.bitmap && dc.st.bitmap->selected_into == &dc) dc.st.bitmap->selected_into = nullptr;
  if (now && !now->stock) now->selected_into = &dc;
}

HDC NewDC(DCObj::Kind kind) {
  auto dc = std::make_shared<DCObj>(kind);
  dc->st = FreshState();
  // TargetOf relies on a memory context having a bitmap from the start.
  if (kind == DCObj::Kind::kMemory) dc->st.bitmap = DefaultBitmap();
  return static_cast<HDC>(AddObject(dc));
}

// Swaps one attribute, chosen by member pointer, and returns its old value. One lock covers both
// the read and the write, so no other thread's exchange can fall between them.
template <class T>
T Exchange(HDC hdc, T DCState::*field, T value, T failure) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return failure;
  T old = dc->st.*field;
  dc->st.*field = value;
  return old;
}

template <class T>
T Read(HDC hdc, T DCState::*field, T failure) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  return dc ? dc->st.*field : failure;
}

}  // namespace

// ---- Targets and coordinates -------------------------------------------------------------

Target TargetOf(DCObj& dc) {
  // The result borrows plain pointers from the context and its bitmap, so it is usable only while
  // both live. Drawing through it has to end with Finish, or changes to a DIB stay in px and do
  // not reach its bits.
  Target t;
  Region visible;
  if (dc.kind == DCObj::Kind::kMemory) {
    BitmapObj* b = dc.st.bitmap.get();
    if (b->dib) {
      // A program can write a DIB's bits directly, so px is refreshed from them before anything is
      // drawn.
      b->LoadFromBits();
      t.dib = b;
    }
    t.px = b->px.get();
    t.width = b->Width();
    t.height = b->Height();
    t.mono = b->Mono();
    visible = Region::FromRect(0, 0, t.width, t.height);
  } else {
    t.px = dc.window_px.get();
    t.origin = dc.origin;
    t.width = dc.width;
    t.height = dc.height;
    visible = dc.visible;
  }
  // The clip can only narrow the visible area. Having no clip object means no further limit,
  // unlike an empty clip, which leaves nothing to draw on.
  t.clip = dc.st.clip ? Region::Combine(visible, *dc.st.clip, RGN_AND) : visible;
  return t;
}

// Clearing dib makes a second call do nothing.
void Finish(Target& t) {
  if (t.dib) t.dib->StoreToBits();
  t.dib = nullptr;
}

// Applies the matrix, then the offset, and mirrors last, in device space. With rtl_width 100,
// column 0 lands on 99.
void Mapping::Map(double x, double y, double* ox, double* oy) const {
  double dx_ = x * m11 + y * m21 + dx;
  const double dy_ = x * m12 + y * m22 + dy;
  if (rtl) dx_ = rtl_width - 1 - dx_;
  *ox = dx_;
  *oy = dy_;
}

// Rounds to the nearest pixel with halves going up. floor keeps that rule below zero, where a
// plain cast would cut towards zero: 2.5 gives 3, -0.5 gives 0 and -1.7 gives -2.
POINT Mapping::MapPoint(int x, int y) const {
  double ox, oy;
  Map(x, y, &ox, &oy);
  return POINT{static_cast<LONG>(std::floor(ox + 0.5)), static_cast<LONG>(std::floor(oy + 0.5))};
}

// Treats the two mapped corners as edges, not pixels. With rtl_width 100 and no other transform,
// left 10 and right 30 become 89 and 69, then 90 and 70 after the shift; the swap yields 70 to 90,
// still 20 wide.
RECT Mapping::MapRect(const RECT& r) const {
  double l, t, rr, b;
  Map(r.left, r.top, &l, &t);
  Map(r.right, r.bottom, &rr, &b);
  if (rtl) {
    // Pixel x is pixel W - 1 - x, so the rectangle's edges mirror one further.
    l += 1;
    rr += 1;
  }
  RECT out{static_cast<LONG>(std::floor(l + 0.5)), static_cast<LONG>(std::floor(t + 0.5)),
           static_cast<LONG>(std::floor(rr + 0.5)), static_cast<LONG>(std::floor(b + 0.5))};
  if (out.left > out.right) std::swap(out.left, out.right);
  if (out.top > out.bottom) std::swap(out.top, out.bottom);
  return out;
}

// Undoes Map in reverse order: mirror, offset, matrix. The mirror is its own inverse, so the same
// formula serves both ways. With a zero determinant it returns false and leaves the outputs
// unwritten.
bool Mapping::Inverse(double x, double y, double* ox, double* oy) const {
  if (rtl) x = rtl_width - 1 - x;
  const double det = m11 * m22 - m12 * m21;
  if (det == 0) return false;
  x -= dx;
  y -= dy;
  *ox = (x * m22 - y * m21) / det;
  *oy = (y * m11 - x * m12) / det;
  return true;
}

// Points go through the world matrix first and the origins after it. In GM_COMPATIBLE mode the
// stored world is skipped. With window_org.x 30 and viewport_org.x 50, logical 30 maps to 30 + 20
// = 50.
Mapping MappingOf(const DCObj& dc) {
  Mapping m;
  const DCState& s = dc.st;
  if (s.graphics_mode == GM_ADVANCED) {
    m.m11 = s.world.eM11;
    m.m12 = s.world.eM12;
    m.m21 = s.world.eM21;
    m.m22 = s.world.eM22;
    m.dx = s.world.eDx;
    m.dy = s.world.eDy;
    // The offsets have to be whole numbers too, as a fractional shift needs rounding. The origins
    // added below are integers and cannot change the answer.
    m.translate_only = m.m11 == 1 && m.m12 == 0 && m.m21 == 0 && m.m22 == 1 && m.dx == std::floor(m.dx) &&
                       m.dy == std::floor(m.dy);
  }
  m.dx += s.viewport_org.x - s.window_org.x;
  m.dy += s.viewport_org.y - s.window_org.y;
  if (s.layout & LAYOUT_RTL) {
    m.rtl = true;
    // A memory context mirrors within its bitmap, so the width follows the bitmap selected at the
    // time of the call.
    m.rtl_width = dc.kind == DCObj::Kind::kMemory ? (s.bitmap ? s.bitmap->Width() : 0) : dc.width;
  }
  return m;
}

uint32_t TargetColour(const Target& t, COLORREF c) {
  if ((c >> 24) == 0x01) c = 0;  // a palette index: the system palette's first entry
  // Masking drops the flag byte, so a PALETTERGB value (0x02 on top) is drawn as its plain RGB
  // colour.
  const uint32_t p = PixelOf(c & 0xFFFFFF);
  return t.mono ? ToMono(p) : p;
}

// The colour of a dc_pen object is looked up in the context at the time of use, so SetDCPenColor
// also takes effect on a pen that is already selected. BrushColour follows the same scheme.
COLORREF PenColour(const DCObj& dc, const PenObj& pen) { return pen.dc_pen ? dc.st.dc_pen : pen.colour; }
COLORREF BrushColour(const DCObj& dc, const BrushObj& brush) { return brush.dc_brush ? dc.st.dc_brush : brush.colour; }

// ---- Window contexts --------------------------------------------------------------------

namespace {

struct Pictures {
  std::map<HWND, std::shared_ptr<Pixmap>> windows;
  std::shared_ptr<Pixmap> screen;
};

// Allocated once and not freed, so it stays usable while static objects are destroyed at exit.
Pictures& ThePictures() {
  static auto* p = new Pictures;
  return *p;
}

std::shared_ptr<Pixmap> Screen() {
  Pictures& p = ThePictures();
  if (!p.screen) p.screen = std::make_shared<Pixmap>(kScreenWidth, kScreenHeight);
  return p.screen;
}

}  // namespace

// A size change swaps in a new Pixmap, while a context opened earlier keeps the old one through
// its window_px. OpenWindowDC calls this with the lock already held, so Lock() has to be
// re-entrant.
std::shared_ptr<Pixmap> WindowPicture(HWND top, int width, int height) {
  Guard g(Lock());
  Pictures& p = ThePictures();
  auto& slot = p.windows[top];
  if (!slot || slot->width() != width || slot->height() != height) {
    auto fresh = std::make_shared<Pixmap>(width, height);
    // What was drawn stays where it was.
    if (slot) {
      // Copies the shared top-left part: going from 800x600 to 1000x500 keeps 800 pixels in each
      // of 500 rows.
      for (int y = 0; y < std::min(height, slot->height()); ++y) {
        std::copy_n(slot->Row(y), std::min(width, slot->width()), fresh->Row(y));
      }
    }
    slot = fresh;
  }
  return slot;
}

std::shared_ptr<Pixmap> FindWindowPicture(HWND top) {
  Guard g(Lock());
  auto& w = ThePictures().windows;
  auto it = w.find(top);
  return it == w.end() ? nullptr : it->second;
}

// Open contexts hold their own reference, so the pixels live on until the last holder lets go.
void ForgetWindowPicture(HWND top) {
  Guard g(Lock());
  ThePictures().windows.erase(top);
}

HDC OpenWindowDC(const WindowDCSpec& spec) {
  Guard g(Lock());
  auto dc = std::make_shared<DCObj>(DCObj::Kind::kWindow);
  dc->st = FreshState();
  dc->st.bitmap = DefaultBitmap();
  dc->window_px = spec.top ? WindowPicture(spec.top, spec.top_size.cx, spec.top_size.cy) : Screen();
  dc->origin = spec.origin;
  dc->width = spec.size.cx;
  dc->height = spec.size.cy;
  dc->hwnd = spec.hwnd;
  // Stays default-constructed if spec.visible is no region handle. The region is copied out, so
  // the caller may delete its handle afterwards.
  Region visible;
  if (auto rgn = Find<RegionObj>(spec.visible, OBJ_REGION)) visible = rgn->rgn;
  // Never outside the picture.
  Region picture = Region::FromRect(-spec.origin.x, -spec.origin.y, dc->window_px->width() - spec.origin.x,
                                    dc->window_px->height() - spec.origin.y);
  // Both regions are in the context's coordinates, so the picture's bounds were shifted by the
  // origin: (100, 50) in an 800x600 picture gives x from -100 to 700 and y from -50 to 550.
  dc->visible = Region::Combine(visible, picture, RGN_AND);
  if (spec.rtl) dc->st.layout = LAYOUT_RTL;
  return static_cast<HDC>(AddObject(dc));
}

void MarkPermanent(HGDIOBJ object) {
  Guard g(Lock());
  if (auto o = FindObject(object)) o->stock = true;
}

// The type test keeps a handle of another kind of object from being removed here.
void CloseWindowDC(HDC hdc) {
  Guard g(Lock());
  auto o = FindObject(hdc);
  if (o && o->type == OBJ_DC) RemoveObject(hdc);
}

}  // namespace kv::gdi

using namespace kv::gdi;

// ---- Making and releasing ----------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
  // A null hdc is accepted and gives layout 0, but any other handle that is no context fails.
  // Layout is the one attribute inherited; the rest comes from FreshState.
  Guard g(Lock());
  DWORD layout = 0;
  if (hdc) {
    DCObj* dc = FindDC(hdc);
    if (!dc) return nullptr;
    layout = dc->st.layout;
  }
  HDC out = NewDC(DCObj::Kind::kMemory);
  FindDC(out)->st.layout = layout;
  return out;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void*) {
  const bool display = (driver && lstrcmpiW(driver, u"DISPLAY") == 0) || (device && lstrcmpiW(device, u"DISPLAY") == 0) ||
                       (device && lstrcmpiW(device, u"\\\\.\\DISPLAY1") == 0);
  if (!display) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowDCSpec spec;
  spec.size = SIZE{kScreenWidth, kScreenHeight};
  HRGN all = CreateRectRgn(0, 0, kScreenWidth, kScreenHeight);
  spec.visible = all;
  HDC hdc = OpenWindowDC(spec);
  DeleteObject(all);
  Guard g(Lock());
  // OpenWindowDC makes kWindow contexts, so the kind is changed afterwards. TargetOf and MappingOf
  // single out kMemory, which leaves a display context on the same path as a window.
  FindDC(hdc)->kind = DCObj::Kind::kDisplay;
  return hdc;
}

// selected_into is a plain pointer to the context, so the marks have to be cleared before
// RemoveObject, or bitmaps could point at a destroyed context.
BOOL DeleteDC(HDC hdc) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  Reselect(*dc, nullptr);
  // A saved state can hold a bitmap other than the current one.
  for (DCState& s : dc->saved) {
    if (s.bitmap && s.bitmap->selected_into == dc) s.bitmap->selected_into = nullptr;
  }
  RemoveObject(hdc);
  return TRUE;
}

// Pushes a copy of the state and returns the new depth, which is also the level RestoreDC takes.
// The first save returns 1, leaving 0 free for failure.
int SaveDC(HDC hdc) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  return static_cast<int>(dc->saved.size());
}

// Returns to a saved level and drops it together with those above it. Positive levels count from
// the bottom, negative ones from the top: with 3 saved, -1 means 3 and -3 means 1, while 0 and -4
// both come out as 0 and are refused.
BOOL RestoreDC(HDC hdc, int level) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DCState s = dc->saved[target - 1];
  dc->saved.resize(target - 1);
  // Has to come before st is replaced, since Reselect finds the old bitmap there.
  if (dc->kind == DCObj::Kind::kMemory) Reselect(*dc, s.bitmap);
  dc->st = std::move(s);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  Guard g(Lock());
  if (!FindDC(hdc)) return 0;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 dots per inch: 1920 / 96 * 25.4 = 508, and 1080 / 96 * 25.4 = 285.75,
    // rounded up. These do not follow a change of the screen constants.
    case HORZSIZE: return 508;
    case VERTSIZE: return 286;
    case HORZRES:
    case DESKTOPHORZRES: return kScreenWidth;
    case VERTRES:
    case DESKTOPVERTRES: return kScreenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA | SB_GRAD_RECT | SB_GRAD_TRI;
    default: return 0;
  }
}

HWND WindowFromDC(HDC hdc) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  return dc ? dc->hwnd : nullptr;
}

BOOL GdiFlush(void) { return TRUE; }

// ---- Attributes ---------------------------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, &DCState::text, c, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read<COLORREF>(hdc, &DCState::text, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, &DCState::bk, c, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read<COLORREF>(hdc, &DCState::bk, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, &DCState::dc_brush, c, CLR_INVALID); }
COLORREF GetDCBrushColor(HDC hdc) { return Read<COLORREF>(hdc, &DCState::dc_brush, CLR_INVALID); }
COLORREF SetDCPenColor(HDC hdc, COLORREF c) { return Exchange<COLORREF>(hdc, &DCState::dc_pen, c, CLR_INVALID); }
COLORREF GetDCPenColor(HDC hdc) { return Read<COLORREF>(hdc, &DCState::dc_pen, CLR_INVALID); }

// 0 is not an accepted mode, so it can signal failure. The check comes before the exchange, so a
// bad value leaves the context unchanged; the other setters that check a mode work the same way.
int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(hdc, &DCState::bk_mode, mode, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DCState::bk_mode, 0); }

int SetROP2(HDC hdc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(hdc, &DCState::rop2, rop2, 0);
}
int GetROP2(HDC hdc) { return Read(hdc, &DCState::rop2, 0); }

int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(hdc, &DCState::poly_fill, mode, 0);
}
int GetPolyFillMode(HDC hdc) { return Read(hdc, &DCState::poly_fill, 0); }

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(hdc, &DCState::stretch, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DCState::stretch, 0); }

// 0 is a valid alignment, so failure needs GDI_ERROR. Naming the type fixes T and lets that
// constant convert to it.
UINT SetTextAlign(HDC hdc, UINT align) { return Exchange<UINT>(hdc, &DCState::align, align, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return Read<UINT>(hdc, &DCState::align, GDI_ERROR); }

// With MM_TEXT as the single mode, a logical unit is one pixel before the world transform, which
// is why MappingOf uses origins and no extents.
int SetMapMode(HDC hdc, int mode) {
  if (mode != MM_TEXT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Exchange(hdc, &DCState::map_mode, mode, 0);
}
int GetMapMode(HDC hdc) { return Read(hdc, &DCState::map_mode, 0); }

DWORD SetLayout(HDC hdc, DWORD layout) { return Exchange<DWORD>(hdc, &DCState::layout, layout, GDI_ERROR); }
DWORD GetLayout(HDC hdc) { return Read<DWORD>(hdc, &DCState::layout, GDI_ERROR); }

// ---- Coordinate spaces and the current position -----------------------------------------

namespace {

// Hands out the previous value, if old is given, before writing. With offset set, (10, 5) moved by
// (3, -2) becomes (13, 3).
BOOL SetOrigin(HDC hdc, POINT DCState::*field, int x, int y, bool offset, LPPOINT old) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  POINT& p = dc->st.*field;
  if (old) *old = p;
  p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
  return TRUE;
}

BOOL GetOrigin(HDC hdc, POINT DCState::*field, LPPOINT out) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.*field;
  return TRUE;
}

}  // namespace

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DCState::brush_org, x, y, false, old); }
BOOL GetBrushOrgEx(HDC hdc, LPPOINT out) { return GetOrigin(hdc, &DCState::brush_org, out); }
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DCState::pos, x, y, false, old); }
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) { return GetOrigin(hdc, &DCState::pos, out); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DCState::viewport_org, x, y, false, old); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) { return GetOrigin(hdc, &DCState::viewport_org, out); }
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DCState::viewport_org, x, y, true, old);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetOrigin(hdc, &DCState::window_org, x, y, false, old); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) { return GetOrigin(hdc, &DCState::window_org, out); }
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DCState::window_org, x, y, true, old);
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || (!pts && count)) return FALSE;
  const Mapping m = MappingOf(*dc);
  for (int i = 0; i < count; ++i) pts[i] = m.MapPoint(pts[i].x, pts[i].y);
  return TRUE;
}

// The determinant is the same for all points, so a failure shows at the first one, before anything
// in the array is overwritten.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || (!pts && count)) return FALSE;
  const Mapping m = MappingOf(*dc);
  for (int i = 0; i < count; ++i) {
    double x, y;
    if (!m.Inverse(pts[i].x, pts[i].y, &x, &y)) return FALSE;
    pts[i] = POINT{static_cast<LONG>(std::floor(x + 0.5)), static_cast<LONG>(std::floor(y + 0.5))};
  }
  return TRUE;
}

// Together with the mode test in SetWorldTransform, the identity rule keeps a real transform from
// lingering in a mode where MappingOf ignores it.
int SetGraphicsMode(HDC hdc, int mode) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return 0;
  if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Leaving the advanced mode needs the identity transform.
  if (mode == GM_COMPATIBLE && !IsIdentity(dc->st.world)) return 0;
  const int old = dc->st.graphics_mode;
  dc->st.graphics_mode = mode;
  return old;
}

int GetGraphicsMode(HDC hdc) { return Read(hdc, &DCState::graphics_mode, 0); }

BOOL SetWorldTransform(HDC hdc, const XFORM* xf) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || !xf || dc->st.graphics_mode != GM_ADVANCED) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A singular matrix cannot be inverted, so DPtoLP would have no answer under it.
  if (xf->eM11 * xf->eM22 - xf->eM12 * xf->eM21 == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->st.world = *xf;
  return TRUE;
}

BOOL GetWorldTransform(HDC hdc, LPXFORM out) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.world;
  return TRUE;
}

BOOL ModifyWorldTransform(HDC hdc, const XFORM* xf, DWORD mode) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || dc->st.graphics_mode != GM_ADVANCED) return FALSE;
  switch (mode) {
    case MWT_IDENTITY:
      dc->st.world = XFORM{1, 0, 0, 1, 0, 0};
      return TRUE;
    case MWT_LEFTMULTIPLY:
      if (!xf) return FALSE;
      // xf acts before the present world: under a world that scales by 2, a move by 10 becomes 20.
      dc->st.world = Multiply(*xf, dc->st.world);
      return TRUE;
    case MWT_RIGHTMULTIPLY:
      if (!xf) return FALSE;
      // xf acts after the present world, so the same move stays 10.
      dc->st.world = Multiply(dc->st.world, *xf);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

// The product is complete before it is stored, so out may be the same object as a or b. No context
// is touched, hence no lock.
BOOL CombineTransform(LPXFORM out, const XFORM* a, const XFORM* b) {
  if (!out || !a || !b) return FALSE;
  *out = Multiply(*a, *b);
  return TRUE;
}
