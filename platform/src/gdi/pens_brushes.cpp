// Pens and brushes.
#include <cstring>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster_ops.h"

namespace kv::gdi {

namespace {

// Both helpers hand the object to the table; the caller must hold the lock.
HPEN AddPen(std::shared_ptr<PenObj> p) { return static_cast<HPEN>(AddObject(std::move(p))); }
HBRUSH AddBrush(std::shared_ptr<BrushObj> b) { return static_cast<HBRUSH>(AddObject(std::move(b))); }

// A copy of a bitmap's pixels for a pattern brush.
std::shared_ptr<Pixmap> CopyPixels(BitmapObj& b) {
  if (b.dib) b.LoadFromBits();
  auto px = std::make_shared<Pixmap>(b.Width(), b.Height());
  // Copies row by row through Row(), so the stride of either pixmap does not matter.
  for (int y = 0; y < b.Height(); ++y) std::memcpy(px->Row(y), b.px->Row(y), sizeof(uint32_t) * b.Width());
  return px;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

HPEN CreatePen(int style, int width, COLORREF colour) {
  // An unknown style falls back to a solid pen instead of failing.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  Guard g(Lock());
  auto p = std::make_shared<PenObj>();
  p->style = static_cast<UINT>(style);
  p->width = width < 0 ? 0 : width;
  p->colour = colour;
  return AddPen(p);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only x of the width is used; a POINT carries it, and GetObjectW reports y as 0.
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD count, const DWORD* entries) {
  // A user style needs 1 to 16 dash lengths, and a cosmetic pen must have a width of exactly 1.
  if (!lb || ((style & PS_STYLE_MASK) == PS_USERSTYLE && (count == 0 || count > 16 || !entries)) ||
      ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  auto p = std::make_shared<PenObj>();
  p->style = style;
  p->width = static_cast<int>(width);
  p->colour = lb->lbStyle == BS_NULL ? 0 : lb->lbColor;
  // A null brush turns the pen into a null pen; the other style bits, such as the geometric type,
  // are kept.
  if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  // The lengths are copied, so the caller's array is not needed after the call.
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE) p->user_style.assign(entries, entries + count);
  return AddPen(p);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  Guard g(Lock());
  auto b = std::make_shared<BrushObj>();
  b->style = BS_SOLID;
  b->colour = colour;
  return AddBrush(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Guard g(Lock());
  auto b = std::make_shared<BrushObj>();
  b->style = BS_HATCHED;
  b->colour = colour;
  b->hatch = hatch;
  return AddBrush(b);
}

// The brush takes a snapshot of the pixels, so later drawing into the bitmap, or deleting it,
// leaves the brush as it was.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  Guard g(Lock());
  auto bitmap = Find<BitmapObj>(hbm, OBJ_BITMAP);
  if (!bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  b->pattern = CopyPixels(*bitmap);
  // Remembered because a monochrome pattern is painted in the context's text and background
  // colours, which are known only when painting.
  b->mono_pattern = bitmap->Mono();
  return AddBrush(b);
}

HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  DibFormat f;
  // The order matters: Parse has to fill f before its width and height can be tested.
  if (!packed || !DibFormat::Parse(packed, usage, 0, &f) || !PixelsFit(f.width, f.height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // In a packed DIB the pixels follow directly after the header part, whose length Parse has
  // worked out.
  const auto* bits = static_cast<const uint8_t*>(packed) + f.header_bytes;
  Guard g(Lock());
  auto b = std::make_shared<BrushObj>();
  b->style = BS_DIBPATTERNPT;
  b->pattern = std::make_shared<Pixmap>(f.width, f.height);
  for (int y = 0; y < f.height; ++y) {
    // StorageRow translates the picture row into the row as stored, and the mask keeps just the
    // colour bits.
    for (int x = 0; x < f.width; ++x) b->pattern->At(x, y) = f.Get(bits, x, f.StorageRow(y)) & kColourBits;
  }
  return AddBrush(b);
}

// Forwards to the function for each style, which takes the lock itself. BS_NULL returns the shared
// stock brush, so no new object is made.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
      // For this style the low word of lbColor holds the colour usage, and lbHatch the address of
      // the packed DIB.
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor & 0xFFFF);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
