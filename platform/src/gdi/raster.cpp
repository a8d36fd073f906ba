/*
 * Turns pens, brushes and shapes into pixels of a target. BrushPaint, PenPaint and SolidPaint
 * resolve the context's settings into a Paint, which answers with a colour for each pixel. Shapes
 * are worked out as half-open spans per row or as a PixelSet, a byte mask over a box that becomes
 * a Region for painting. The painting functions all end in PaintSpan, which applies the clip, the
 * target's origin and the raster operation.
 */
#include "raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "raster_ops.h"

namespace kv::gdi {

namespace {

// The remainder is brought into 0 to m - 1, so patterns repeat evenly on both sides of their
// origin: Mod(-3, 8) is 5, where % gives -3. m must be positive.
int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// Returns false when the pixel is to be left untouched; the caller must then ignore *out.
bool Paint::At(int x, int y, uint32_t* out) const {
  switch (kind) {
    case Kind::kSolid:
      *out = colour;
      return true;
    case Kind::kHatch: {
      const uint8_t row = HatchRows(hatch)[Mod(y - org.y, 8)];
      // The top bit is the leftmost pixel: 10 pixels right of the origin is column 2, tested with
      // 0x20.
      if (row & (0x80 >> Mod(x - org.x, 8))) {
        *out = colour;
        return true;
      }
      *out = background;
      // Between hatch lines the background counts only in opaque mode; otherwise the destination
      // shows through.
      return opaque;
    }
    case Kind::kPattern: {
      // An empty pattern must stop here, as Mod would divide by zero.
      if (!pattern || pattern->width() == 0 || pattern->height() == 0) return false;
      const uint32_t p = pattern->At(Mod(x - org.x, pattern->width()), Mod(y - org.y, pattern->height()));
      *out = mono_pattern ? MonoToColour(p, text, background) : (p & kColourBits);
      return true;
    }
    default:
      return false;
  }
}

Paint SolidPaint(uint32_t colour, int rop2) {
  Paint p;
  p.kind = Paint::Kind::kSolid;
  p.colour = colour;
  p.rop2 = rop2;
  return p;
}

// Resolves colours now, so later changes to the context do not reach a Paint already made. The
// raster operation comes from the caller, while PenPaint takes the context's.
Paint BrushPaint(const DCObj& dc, const Target& t, const BrushObj& brush, int rop2) {
  Paint p;
  p.rop2 = rop2;
  p.org = dc.st.brush_org;
  switch (brush.style) {
    case BS_SOLID:
      p.kind = Paint::Kind::kSolid;
      p.colour = TargetColour(t, BrushColour(dc, brush));
      break;
    case BS_HATCHED:
      p.kind = Paint::Kind::kHatch;
      p.hatch = brush.hatch;
      p.colour = TargetColour(t, brush.colour);
      p.background = TargetColour(t, dc.st.bk);
      p.opaque = dc.st.bk_mode == OPAQUE;
      break;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
      p.kind = Paint::Kind::kPattern;
      // A bare pointer: the brush must keep its pattern alive for as long as the Paint is used.
      p.pattern = brush.pattern.get();
      p.mono_pattern = brush.mono_pattern;
      p.text = TargetColour(t, dc.st.text);
      p.background = TargetColour(t, dc.st.bk);
      break;
    default:
      break;  // BS_NULL
  }
  return p;
}

Paint PenPaint(const DCObj& dc, const Target& t) {
  const PenObj& pen = *dc.st.pen;
  if (pen.Style() == PS_NULL) return Paint{};
  return SolidPaint(TargetColour(t, PenColour(dc, pen)), dc.st.rop2);
}

// Paints x0 up to but not including x1 on one row. No bounds of the pixmap are checked here, so
// the clip region must lie within it once the origin is added.
void PaintSpan(Target& t, const Paint& paint, int y, int x0, int x1) {
  if (paint.None() || x0 >= x1) return;
  const std::vector<int>* row = t.clip.Row(y);
  if (!row) return;
  // The pointer is shifted by the origin, so the loops can index it with target coordinates: with
  // origin.x 5, x 2 lands in column 7.
  uint32_t* line = t.px->Row(y + t.origin.y) + t.origin.x;
  // A clip row is a list of start and end pairs, hence the step of 2.
  for (size_t i = 0; i < row->size(); i += 2) {
    const int a = std::max(x0, (*row)[i]);
    const int b = std::min(x1, (*row)[i + 1]);
    if (a >= b) continue;
    // Plain copying of one colour needs neither At() nor the old pixel, so the run is filled at
    // once.
    if (paint.kind == Paint::Kind::kSolid && paint.rop2 == R2_COPYPEN) {
      std::fill(line + a, line + b, paint.colour & kColourBits);
      continue;
    }
    for (int x = a; x < b; ++x) {
      uint32_t c;
      if (!paint.At(x, y, &c)) continue;
      line[x] = Rop2(paint.rop2, c, line[x]);
    }
  }
}

void PaintRect(Target& t, const Paint& paint, const RECT& r) {
  const RECT box = t.clip.Box();
  // Limiting the rows to the clip's box avoids walking a tall rectangle that is mostly outside it.
  // A reversed rectangle paints nothing.
  const int top = std::max(r.top, box.top);
  const int bottom = std::min(r.bottom, box.bottom);
  for (int y = top; y < bottom; ++y) PaintSpan(t, paint, y, r.left, r.right);
}

void PaintRegion(Target& t, const Paint& paint, const Region& region) {
  // All rows of a band share the same x pairs.
  for (const Region::Band& b : region.Bands()) {
    for (int y = b.y0; y < b.y1; ++y) {
      for (size_t i = 0; i < b.xs.size(); i += 2) PaintSpan(t, paint, y, b.xs[i], b.xs[i + 1]);
    }
  }
}

// ---- Pixel sets -------------------------------------------------------------------------

PixelSet::PixelSet(int left, int top, int right, int bottom)
    : box_{left, top, std::max(left, right), std::max(top, bottom)},
      w_(box_.right - box_.left),
      h_(box_.bottom - box_.top),
      bits_(static_cast<size_t>(w_) * h_, 0) {}

// Points outside the box are dropped silently, which lets shape code such as AddWideSegment scan
// with a margin.
void PixelSet::Add(int x, int y) {
  if (x < box_.left || y < box_.top || x >= box_.right || y >= box_.bottom) return;
  bits_[static_cast<size_t>(y - box_.top) * w_ + (x - box_.left)] = 1;
}

// Outside the box counts as not set; Boundary relies on this at the edges.
bool PixelSet::Has(int x, int y) const {
  if (x < box_.left || y < box_.top || x >= box_.right || y >= box_.bottom) return false;
  return bits_[static_cast<size_t>(y - box_.top) * w_ + (x - box_.left)] != 0;
}

void PixelSet::AddSpan(int y, int x0, int x1) {
  // Clamping before the loop keeps a very long span from costing more than the box width.
  for (int x = std::max(x0, static_cast<int>(box_.left)); x < std::min(x1, static_cast<int>(box_.right)); ++x) {
    Add(x, y);
  }
}

// The box does not grow: pixels of the other set outside it are lost.
void PixelSet::AddSet(const PixelSet& other) {
  for (int y = other.box_.top; y < other.box_.bottom; ++y) {
    for (int x = other.box_.left; x < other.box_.right; ++x) {
      if (other.Has(x, y)) Add(x, y);
    }
  }
}

// Keeps the set pixels that have an unset neighbour left, right, above or below. A full 3 x 3
// block gives its 8 outer pixels.
PixelSet PixelSet::Boundary() const {
  PixelSet out(box_.left, box_.top, box_.right, box_.bottom);
  for (int y = box_.top; y < box_.bottom; ++y) {
    for (int x = box_.left; x < box_.right; ++x) {
      if (Has(x, y) && (!Has(x - 1, y) || !Has(x + 1, y) || !Has(x, y - 1) || !Has(x, y + 1))) out.Add(x, y);
    }
  }
  return out;
}

PixelSet PixelSet::Minus(const PixelSet& other) const {
  PixelSet out(box_.left, box_.top, box_.right, box_.bottom);
  for (int y = box_.top; y < box_.bottom; ++y) {
    for (int x = box_.left; x < box_.right; ++x) {
      if (Has(x, y) && !other.Has(x, y)) out.Add(x, y);
    }
  }
  return out;
}

// Each run of set pixels becomes a half-open pair: with the box at 10, the row 0 1 1 0 1 gives 11,
// 13, 14, 15.
Region PixelSet::ToRegion() const {
  std::vector<std::vector<int>> rows(h_);
  for (int y = 0; y < h_; ++y) {
    const uint8_t* row = &bits_[static_cast<size_t>(y) * w_];
    for (int x = 0; x < w_;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w_ && row[x]) ++x;
      rows[y].push_back(box_.left + start);
      rows[y].push_back(box_.left + x);
    }
  }
  return Region::FromRows(box_.top, rows);
}

void PaintSet(Target& t, const Paint& paint, const PixelSet& set) { PaintRegion(t, paint, set.ToRegion()); }

// ---- Lines --------------------------------------------------------------------------------

std::vector<POINT> LinePoints(int x0, int y0, int x1, int y1) {
  std::vector<POINT> out;
  const int dx = std::abs(x1 - x0);
  const int dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  out.reserve(static_cast<size_t>(std::max(dx, dy)) + 1);
  if (dx >= dy) {
    // Steps along the longer axis and moves on the other when the error drops below zero. From
    // (0,0) to (4,2) the error starts at 2 and the points are (0,0), (1,0), (2,1), (3,1), (4,2).
    // Both ends are included, so there is at least one point.
    int err = dx / 2;
    int y = y0;
    for (int x = x0;; x += sx) {
      out.push_back(POINT{x, y});
      if (x == x1) break;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  } else {
    int err = dy / 2;
    int x = x0;
    for (int y = y0;; y += sy) {
      out.push_back(POINT{x, y});
      if (y == y1) break;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    }
  }
  return out;
}

// The dash phase belongs to the caller and advances with each point, clipped or not, so dashes run
// on across the segments of a polyline.
void CosmeticLine(Target& t, const Paint& pen, const Paint& gap, int x0, int y0, int x1, int y1, Dashes& dashes,
                  bool last_point) {
  std::vector<POINT> pts = LinePoints(x0, y0, x1, y1);
  // Leaving out the end lets the next segment start there without painting the joint twice, which
  // would show with operations such as XOR.
  if (!last_point) pts.pop_back();
  int total = 0;
  for (int len : dashes.pattern) total += len;
  for (const POINT& p : pts) {
    bool on = true;
    if (total > 0) {
      // Even entries are dashes and odd ones gaps: with lengths 3 and 2, phase 3 passes the first
      // entry and falls in the gap.
      int at = dashes.phase % total;
      for (size_t i = 0; i < dashes.pattern.size(); ++i) {
        if (at < dashes.pattern[i]) {
          on = (i % 2) == 0;
          break;
        }
        at -= dashes.pattern[i];
      }
      ++dashes.phase;
    }
    if (on) {
      PaintSpan(t, pen, p.y, p.x, p.x + 1);
    } else if (!gap.None()) {
      PaintSpan(t, gap, p.y, p.x, p.x + 1);
    }
  }
}

// Adds each pixel within half the width of the segment, which gives round ends. With width 2, a
// single point at (5,5) is centred on 4.5 and covers rows and columns 4 and 5.
void AddWideSegment(PixelSet& set, double x0, double y0, double x1, double y1, int width) {
  const double r = width / 2.0;
  if (width % 2 == 0) {
    // An even width is centred between pixel rows and columns.
    x0 -= 0.5;
    y0 -= 0.5;
    x1 -= 0.5;
    y1 -= 0.5;
  }
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - r)) - 1;
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + r)) + 1;
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - r)) - 1;
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r)) + 1;
  const double vx = x1 - x0, vy = y1 - y0;
  const double len2 = vx * vx + vy * vy;
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      // u is the place of the nearest point along the line, clamped to the segment. A segment of
      // no length uses its start and becomes a disc.
      double u = len2 > 0 ? ((px - x0) * vx + (py - y0) * vy) / len2 : 0;
      u = std::clamp(u, 0.0, 1.0);
      const double ex = x0 + u * vx - px, ey = y0 + u * vy - py;
      if (ex * ex + ey * ey <= r * r + 1e-9) set.Add(px, py);
    }
  }
}

RECT WideBox(const std::vector<std::pair<double, double>>& pts, int width) {
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& [x, y] : pts) {
    box.left = std::min(box.left, static_cast<LONG>(std::floor(x)));
    box.top = std::min(box.top, static_cast<LONG>(std::floor(y)));
    box.right = std::max(box.right, static_cast<LONG>(std::ceil(x)));
    box.bottom = std::max(box.bottom, static_cast<LONG>(std::ceil(y)));
  }
  // Returning here keeps the INT_MAX and INT_MIN start values out of the padding sums, which would
  // overflow.
  if (pts.empty()) return RECT{0, 0, 0, 0};
  // The padding covers half the width plus a margin, and the extra 1 makes right and bottom
  // exclusive: width 4 around (10,10) gives 6 to 15.
  const int pad = width / 2 + 2;
  return RECT{box.left - pad, box.top - pad, box.right + pad + 1, box.bottom + pad + 1};
}

// ---- Polygons -----------------------------------------------------------------------------

std::vector<std::vector<int>> PolygonRows(const std::vector<std::pair<double, double>>& pts,
                                          const std::vector<int>& counts, int mode, int* top) {
  // Stored with y0 above y1; dir keeps the original direction for the winding count.
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e18, ymax = -1e18;
  size_t start = 0;
  for (int n : counts) {
    for (int i = 0; i < n; ++i) {
      const auto& a = pts[start + i];
      // The modulo joins the last point of each polygon back to its first.
      const auto& b = pts[start + (i + 1) % n];
      ymin = std::min(ymin, a.second);
      ymax = std::max(ymax, a.second);
      // A horizontal edge has no single crossing with a row and would divide by zero below; its
      // neighbours bound the shape.
      if (a.second == b.second) continue;
      if (a.second < b.second) {
        edges.push_back(Edge{a.first, a.second, b.first, b.second, 1});
      } else {
        edges.push_back(Edge{b.first, b.second, a.first, a.second, -1});
      }
    }
    start += n;
  }
  std::vector<std::vector<int>> rows;
  if (edges.empty()) {
    *top = 0;
    return rows;
  }
  const int y_first = static_cast<int>(std::floor(ymin));
  const int y_last = static_cast<int>(std::ceil(ymax));
  *top = y_first;
  rows.resize(static_cast<size_t>(std::max(0, y_last - y_first + 1)));
  std::vector<std::pair<double, int>> xs;
  for (int y = y_first; y <= y_last; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (const Edge& e : edges) {
      // Including the upper end but not the lower makes a vertex between two edges running on
      // downwards count once, not twice.
      if (yc < e.y0 || yc >= e.y1) continue;
      xs.emplace_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir);
    }
    std::sort(xs.begin(), xs.end());
    std::vector<int>& row = rows[y - y_first];
    auto add = [&row](double xa, double xb) {
      // A pixel belongs to the span when its centre does: 1.2 to 3.7 gives 1 to 4, so pixels 1, 2
      // and 3.
      const int a = static_cast<int>(std::ceil(xa - 0.5));
      const int b = static_cast<int>(std::ceil(xb - 0.5));
      if (a >= b) return;
      // Touching or overlapping spans are merged, so the pairs of a row stay sorted and apart.
      if (!row.empty() && row.back() >= a) {
        row.back() = std::max(row.back(), b);
      } else {
        row.push_back(a);
        row.push_back(b);
      }
    };
    // Winding fills wherever the sum of directions is not zero. For two nested squares drawn the
    // same way it runs 1, 2, 1 and fills everything; the alternate rule below pairs the crossings
    // and leaves the inner square empty.
    if (mode == WINDING) {
      int wind = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].second;
        if (wind != 0) add(xs[i].first, xs[i + 1].first);
      }
    } else {
      for (size_t i = 0; i + 1 < xs.size(); i += 2) add(xs[i].first, xs[i + 1].first);
    }
  }
  return rows;
}

// ---- Ellipses -------------------------------------------------------------------------------

PixelSet EllipseSet(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  PixelSet set(left, top, right, bottom);
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  // A box without width or height gives an empty set and would divide by zero below.
  if (a <= 0 || b <= 0) return set;
  for (int y = top; y < bottom; ++y) {
    const double dy = (y + 0.5 - cy) / b;
    for (int x = left; x < right; ++x) {
      const double dx = (x + 0.5 - cx) / a;
      // Tests the pixel centre, with a small tolerance for rounding. In a 4 x 4 box the corner
      // gives 0.5625 twice, 1.125 in all, and stays out.
      if (dx * dx + dy * dy <= 1.0 + 1e-9) set.Add(x, y);
    }
  }
  return set;
}

PixelSet RoundRectSet(int left, int top, int right, int bottom, int ew, int eh) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  PixelSet set(left, top, right, bottom);
  // ew and eh are the full width and height of the corner ellipse, limited to the sides, so large
  // values give a plain ellipse.
  const double a = std::min(std::abs(ew), right - left) / 2.0;
  const double b = std::min(std::abs(eh), bottom - top) / 2.0;
  for (int y = top; y < bottom; ++y) {
    const double py = y + 0.5;
    for (int x = left; x < right; ++x) {
      const double px = x + 0.5;
      bool in = true;
      // With no corner size the test is skipped and the whole rectangle is set.
      if (a > 0 && b > 0) {
        // Picks the nearest corner centre; between the corners it is px itself, so dx is 0 and the
        // pixel is in.
        const double cx = px < left + a ? left + a : (px > right - a ? right - a : px);
        const double cy = py < top + b ? top + b : (py > bottom - b ? bottom - b : py);
        const double dx = (px - cx) / a, dy = (py - cy) / b;
        in = dx * dx + dy * dy <= 1.0 + 1e-9;
      }
      if (in) set.Add(x, y);
    }
  }
  return set;
}

}  // namespace kv::gdi
