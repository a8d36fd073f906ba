// The graphics layer's objects and device contexts.
//
// Every object lives in one process-wide table of handles (never reused), guarded by
// Lock(), which every call takes and which is never held while a caller's procedure runs.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "dib_format.h"
#include "pixmap.h"
#include "platform/wingdi.h"
#include "region.h"

namespace kv::gdi {

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

struct Object {
  explicit Object(DWORD t) : type(t) {}
  virtual ~Object() = default;
  DWORD type;
  bool stock = false;
  HGDIOBJ handle = nullptr;
};

struct PenObj : Object {
  PenObj() : Object(OBJ_PEN) {}
  UINT style = PS_SOLID;  // PS_STYLE_MASK, PS_ENDCAP_*, PS_JOIN_*, PS_GEOMETRIC
  int width = 1;
  COLORREF colour = 0;
  bool dc_pen = false;  // the DC_PEN stock pen: the context's pen colour
  std::vector<DWORD> user_style;
  UINT Style() const { return style & PS_STYLE_MASK; }
};

struct BrushObj : Object {
  BrushObj() : Object(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF colour = 0;
  int hatch = 0;
  bool dc_brush = false;  // the DC_BRUSH stock brush: the context's brush colour
  std::shared_ptr<Pixmap> pattern;  // BS_PATTERN / BS_DIBPATTERN
  bool mono_pattern = false;        // takes the text and background colours
};

struct FontObj : Object {
  FontObj() : Object(OBJ_FONT) {}
  LOGFONTW lf{};
};

struct PaletteObj : Object {
  PaletteObj() : Object(OBJ_PAL) {}
};

struct DCObj;

// A bitmap: its pixels, and for a DIB section the caller's bits in their own format,
// which the pixels follow before each use and which follow the pixels after each change.
struct BitmapObj : Object {
  BitmapObj() : Object(OBJ_BITMAP) {}
  std::shared_ptr<Pixmap> px;
  int bpp = 32;  // 1 for monochrome
  // A device-dependent monochrome bitmap (a 1-bit DIB section keeps its colour table).
  bool Mono() const { return bpp == 1 && !dib; }
  DCObj* selected_into = nullptr;
  // DIB sections.
  bool dib = false;
  BITMAPINFOHEADER header{};  // as the section was made (GetObjectW)
  DibFormat format;
  uint8_t* bits = nullptr;  // owned
  size_t bits_size = 0;
  ~BitmapObj() override;
  void LoadFromBits();   // bits -> px
  void StoreToBits();    // px -> bits
  int Width() const { return px ? px->width() : 0; }
  int Height() const { return px ? px->height() : 0; }
};

struct RegionObj : Object {
  RegionObj() : Object(OBJ_REGION) {}
  Region rgn;
};

// What SaveDC keeps.
struct DCState {
  std::shared_ptr<PenObj> pen;
  std::shared_ptr<BrushObj> brush;
  std::shared_ptr<FontObj> font;
  std::shared_ptr<BitmapObj> bitmap;
  std::shared_ptr<PaletteObj> palette;
  COLORREF text = 0;
  COLORREF bk = 0xFFFFFF;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int poly_fill = ALTERNATE;
  int stretch = BLACKONWHITE;
  UINT align = TA_LEFT | TA_TOP;
  COLORREF dc_brush = 0xFFFFFF;
  COLORREF dc_pen = 0;
  POINT brush_org{0, 0};
  DWORD layout = 0;
  int graphics_mode = GM_COMPATIBLE;
  XFORM world{1, 0, 0, 1, 0, 0};
  POINT viewport_org{0, 0};
  POINT window_org{0, 0};
  POINT pos{0, 0};
  int map_mode = MM_TEXT;
  std::optional<Region> clip;  // device coordinates
};

struct DCObj : Object {
  enum class Kind { kMemory, kWindow, kDisplay };
  explicit DCObj(Kind k) : Object(k == Kind::kMemory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
  Kind kind;
  DCState st;
  std::vector<DCState> saved;
  // Window and display contexts: the picture drawn into, where the context's (0, 0) is in
  // it, the context's size and the part of it that may be drawn (context coordinates).
  std::shared_ptr<Pixmap> window_px;
  POINT origin{0, 0};
  int width = 0;
  int height = 0;
  Region visible;
  HWND hwnd = nullptr;
};

// The pixels a context draws into, for one call.
struct Target {
  Pixmap* px = nullptr;
  POINT origin{0, 0};  // of device (0, 0) in px
  int width = 0;       // device extent
  int height = 0;
  bool mono = false;
  BitmapObj* dib = nullptr;  // stored back when the call is done
  Region clip;               // device coordinates, the visible part and the clip region
};

// The most pixels one bitmap holds (a gigabyte of 32-bit pixels is no picture of a sheet).
inline bool PixelsFit(long long width, long long height) { return width * height <= (1ll << 26); }

// ---- Handles -----------------------------------------------------------------------------

HGDIOBJ AddObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> FindObject(HGDIOBJ handle);
void RemoveObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> Find(HGDIOBJ handle, DWORD type) {
  auto o = FindObject(handle);
  if (!o || o->type != type) return nullptr;
  return std::static_pointer_cast<T>(o);
}
// A context (memory, window or display), or null with ERROR_INVALID_HANDLE.
DCObj* FindDC(HDC hdc);
std::shared_ptr<Object> Stock(int index);
// The 1 x 1 monochrome bitmap of a fresh memory context.
std::shared_ptr<BitmapObj> DefaultBitmap();
// A fresh context's objects and attributes.
DCState FreshState();

// ---- Targets and coordinates -------------------------------------------------------------

// Resolves the context's pixels and clip; a DIB section's pixels are brought up to date.
Target TargetOf(DCObj& dc);
// Stores a DIB section's pixels back into its bits.
void Finish(Target& t);

// Logical to device coordinates (world transform in GM_ADVANCED, window and viewport
// origins, a right-to-left layout).
struct Mapping {
  bool translate_only = true;
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  bool rtl = false;
  int rtl_width = 0;
  // A point as pixels are addressed.
  void Map(double x, double y, double* ox, double* oy) const;
  POINT MapPoint(int x, int y) const;
  // A rectangle (exclusive edges) under a translation, mirrored exactly.
  RECT MapRect(const RECT& r) const;
  bool Inverse(double x, double y, double* ox, double* oy) const;
};
Mapping MappingOf(const DCObj& dc);

// The colour a pen, fill or text colour becomes on the target.
uint32_t TargetColour(const Target& t, COLORREF c);
COLORREF PenColour(const DCObj& dc, const PenObj& pen);
COLORREF BrushColour(const DCObj& dc, const BrushObj& brush);

}  // namespace kv::gdi
