// The rasteriser: spans of pixels painted through the clip with a colour or a brush and a
// binary raster operation, cosmetic lines with their dashes, wide lines, polygons and
// ellipses, all in device coordinates and without anti-aliasing.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi_internal.h"

namespace kv::gdi {

// How the pixels of a span get their colour.
struct Paint {
  enum class Kind { kNone, kSolid, kHatch, kPattern };
  Kind kind = Kind::kNone;
  uint32_t colour = 0;      // solid colour, hatch lines
  uint32_t background = 0;  // hatch background (opaque only), pattern's white bits
  uint32_t text = 0;        // a monochrome pattern's black bits
  bool opaque = true;       // hatch background painted
  int hatch = 0;
  const Pixmap* pattern = nullptr;
  bool mono_pattern = false;
  POINT org{0, 0};  // brush origin, device coordinates
  int rop2 = R2_COPYPEN;
  bool None() const { return kind == Kind::kNone; }
  // The pattern's colour at a device pixel; false where a hatch leaves the pixel alone.
  bool At(int x, int y, uint32_t* out) const;
};

Paint SolidPaint(uint32_t colour, int rop2);
// The context's brush (or another) on the target.
Paint BrushPaint(const DCObj& dc, const Target& t, const BrushObj& brush, int rop2);
// The context's pen colour as a paint; kNone for PS_NULL.
Paint PenPaint(const DCObj& dc, const Target& t);

// Paints [x0, x1) of row y through the target's clip.
void PaintSpan(Target& t, const Paint& paint, int y, int x0, int x1);
void PaintRect(Target& t, const Paint& paint, const RECT& r);
void PaintRegion(Target& t, const Paint& paint, const Region& region);

// A set of pixels in a box: shapes are built as sets and painted once, so that raster
// operations that are not idempotent (XOR) touch each pixel once.
class PixelSet {
 public:
  PixelSet(int left, int top, int right, int bottom);
  void Add(int x, int y);
  bool Has(int x, int y) const;
  void AddSpan(int y, int x0, int x1);
  void AddSet(const PixelSet& other);
  // The pixels of the set with a 4-neighbour outside it.
  PixelSet Boundary() const;
  PixelSet Minus(const PixelSet& other) const;
  Region ToRegion() const;
  const RECT& Box() const { return box_; }

 private:
  RECT box_;
  int w_, h_;
  std::vector<uint8_t> bits_;
};

void PaintSet(Target& t, const Paint& paint, const PixelSet& set);

// A one-pixel line from (x0, y0) to (x1, y1), the last point left out unless asked for.
// Dashes (empty: solid) run on from *phase; gaps take the gap paint when it is not kNone.
struct Dashes {
  std::vector<int> pattern;
  int phase = 0;
};
void CosmeticLine(Target& t, const Paint& pen, const Paint& gap, int x0, int y0, int x1, int y1, Dashes& dashes,
                  bool last_point);
// The points of a one-pixel line (the last one included), in drawing order.
std::vector<POINT> LinePoints(int x0, int y0, int x1, int y1);

// A line of the given width with round ends, added to a set (device coordinates of the
// path's points, in pixel units).
void AddWideSegment(PixelSet& set, double x0, double y0, double x1, double y1, int width);
// The box of a wide path.
RECT WideBox(const std::vector<std::pair<double, double>>& pts, int width);

// The spans of a polygon's inside (vertices at pixel corners: a pixel is inside when its
// centre is, left and top edges included), one list per row from *top.
std::vector<std::vector<int>> PolygonRows(const std::vector<std::pair<double, double>>& pts,
                                          const std::vector<int>& counts, int mode, int* top);

// The pixels of the ellipse that fills [left, right) x [top, bottom).
PixelSet EllipseSet(int left, int top, int right, int bottom);
// The same with rounded corners of the given ellipse size.
PixelSet RoundRectSet(int left, int top, int right, int bottom, int ew, int eh);

}  // namespace kv::gdi
