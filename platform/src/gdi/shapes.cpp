// Lines and shapes: outlines with the pen, insides with the brush.
//
// A rectangle (left, top, right, bottom) covers the pixels left .. right - 1 and top ..
// bottom - 1: its outline runs along those edge pixels, and with a null pen the whole
// shape is one pixel smaller to the right and below. Wider pens centre on that outline
// (PS_INSIDEFRAME keeps them inside). Lines leave out their last point; a polygon's
// outline joins its points, so it reaches one pixel further than its inside.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"
#include "raster_ops.h"

namespace kv::gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Path = std::vector<std::pair<double, double>>;

// What the context draws with, for one call.
struct Drawing {
  // Not owned; good for as long as the caller holds the lock.
  DCObj* dc = nullptr;
  Target t;
  Mapping m;
  Paint pen;
  Paint gap;  // the background of dashes in OPAQUE mode
  Paint brush;
  // In device pixels and at least 1.
  int width = 1;
  // Chooses the way of painting: wide outlines are gathered in a pixel set, thin ones drawn line
  // by line.
  bool wide = false;
  bool inside_frame = false;
  // Alternating dash and gap lengths; empty for a solid pen.
  std::vector<int> dashes;
};

// Gathers target, mapping and paints in one place. Call it with the lock held and give up when it
// returns false; after painting, End has to follow.
bool Begin(HDC hdc, Drawing* d) {
  d->dc = FindDC(hdc);
  if (!d->dc) return false;
  DCObj& dc = *d->dc;
  d->t = TargetOf(dc);
  d->m = MappingOf(dc);
  const PenObj& pen = *dc.st.pen;
  d->pen = PenPaint(dc, d->t);
  d->brush = BrushPaint(dc, d->t, *dc.st.brush, dc.st.rop2);
  d->width = std::max(1, pen.width);
  // A null pen is not wide, whatever its width, so callers can test for None and wide in either
  // order.
  d->wide = d->width > 1 && !d->pen.None();
  d->inside_frame = pen.Style() == PS_INSIDEFRAME;
  d->dashes = DashPattern(pen.Style(), d->width, pen.user_style);
  // Otherwise gap stays kNone, and the pixels between dashes keep what they had.
  if (!d->dashes.empty() && dc.st.bk_mode == OPAQUE) {
    d->gap = SolidPaint(TargetColour(d->t, dc.st.bk), dc.st.rop2);
  }
  return true;
}

// Returns TRUE in every case, so that drawing calls can end with it.
BOOL End(Drawing& d) {
  Finish(d.t);
  return TRUE;
}

// Splits a wide path into its dashes.
void AddWidePath(PixelSet& set, const Path& pts, bool closed, int width, const std::vector<int>& dashes) {
  const size_t n = pts.size();
  // A closed path has one more segment, from the last point back to the first. The test for n
  // keeps n - 1 from wrapping round on an empty path.
  const size_t segments = closed ? n : (n ? n - 1 : 0);
  int total = 0;
  for (int len : dashes) total += len;
  // Carried from segment to segment, so that dashes run on round the corners instead of starting
  // afresh.
  double phase = 0;
  for (size_t i = 0; i < segments; ++i) {
    const auto [x0, y0] = pts[i];
    const auto [x1, y1] = pts[(i + 1) % n];
    if (total == 0) {
      AddWideSegment(set, x0, y0, x1, y1, width);
      continue;
    }
    const double len = std::hypot(x1 - x0, y1 - y0);
    double at = 0;
    while (at < len) {
      // Finds the entry the phase falls in. With {12, 4} and phase 14, the first entry takes 12,
      // leaving 2 in entry 1, a gap with 2 pixels to go. The remainder is below the total, so the
      // search ends within the list.
      double in = std::fmod(phase, total);
      size_t k = 0;
      while (in >= dashes[k]) in -= dashes[k++];
      // Stops at the end of the segment or of the entry, whichever comes first.
      const double step = std::min(len - at, dashes[k] - in);
      // Even entries are dashes. Their ends are found as fractions of the segment's length.
      if (k % 2 == 0 && len > 0) {
        const double a = at / len, b = (at + step) / len;
        AddWideSegment(set, x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b, width);
      }
      at += step;
      phase += step;
    }
  }
}

// The outline of device points with the pen.
void Stroke(Drawing& d, const std::vector<POINT>& pts, bool closed, bool last_point) {
  // Does nothing for a null pen, so callers need not test for one.
  if (d.pen.None() || pts.empty()) return;
  if (d.wide) {
    Path path;
    for (const POINT& p : pts) path.emplace_back(p.x, p.y);
    const RECT box = WideBox(path, d.width);
    // All segments go into one set that is painted once; painted one by one, an XOR pen would
    // cancel itself where they overlap at the joints.
    PixelSet set(box.left, box.top, box.right, box.bottom);
    // A single point has no segment, so a segment of no length stands in for it and leaves a dot.
    if (pts.size() == 1) {
      AddWideSegment(set, pts[0].x, pts[0].y, pts[0].x, pts[0].y, d.width);
    } else {
      AddWidePath(set, path, closed, d.width, d.dashes);
    }
    PaintSet(d.t, d.pen, set);
    return;
  }
  // One object serves all segments, so the dash phase carries on from line to line.
  Dashes dashes{d.dashes, 0};
  const size_t n = pts.size();
  if (n == 1) {
    if (last_point) PaintSpan(d.t, d.pen, pts[0].y, pts[0].x, pts[0].x + 1);
    return;
  }
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const POINT a = pts[i], b = pts[(i + 1) % n];
    // Each line leaves out its end, which the next one draws as its start, so a corner is painted
    // once per visit. Just the final line of an open path can ask for its last point.
    const bool last = !closed && last_point && i + 1 == segments;
    CosmeticLine(d.t, d.pen, d.gap, a.x, a.y, b.x, b.y, dashes, last);
  }
}

// Each row is a flat list of start and end columns, hence the step of 2.
void FillRows(Drawing& d, const std::vector<std::vector<int>>& rows, int top) {
  if (d.brush.None()) return;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < rows[r].size(); i += 2) {
      PaintSpan(d.t, d.brush, top + static_cast<int>(r), rows[r][i], rows[r][i + 1]);
    }
  }
}

// A polygon's inside and outline, in device coordinates: the inside from the corner
// points, the outline through the pixel points.
void Shape(Drawing& d, const Path& corners, const std::vector<POINT>& outline) {
  int top = 0;
  // The context's fill mode decides which parts of a self-crossing outline count as inside.
  const int mode = d.dc->st.poly_fill;
  const auto rows = PolygonRows(corners, {static_cast<int>(corners.size())}, mode, &top);
  FillRows(d, rows, top);
  // Comes after the inside, so the pen ends up on top where the two share pixels.
  Stroke(d, outline, true, true);
}

// Keeps fractions, unlike MapPoints: the inside is decided by where pixel centres lie, and
// rounding the corners first would shift slanted edges.
Path MapPath(const Mapping& m, const std::vector<std::pair<double, double>>& logical) {
  Path out;
  for (const auto& [x, y] : logical) {
    double ox, oy;
    m.Map(x, y, &ox, &oy);
    if (m.rtl) ox += 1;  // corners mirror one further than pixels
    out.emplace_back(ox, oy);
  }
  return out;
}

// Gives whole device pixels, which is what Stroke joins.
std::vector<POINT> MapPoints(const Mapping& m, const POINT* pts, size_t n) {
  std::vector<POINT> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(m.MapPoint(pts[i].x, pts[i].y));
  return out;
}

// The inside and band of a shape given as a pixel set of its whole extent.
using SetOf = PixelSet (*)(int l, int t, int r, int b, int ew, int eh);

// Takes the two corner sizes and ignores them, so that ellipses and rounded rectangles fit the
// same function type.
PixelSet EllipseOf(int l, int t, int r, int b, int, int) { return EllipseSet(l, t, r, b); }
PixelSet RoundOf(int l, int t, int r, int b, int ew, int eh) { return RoundRectSet(l, t, r, b, ew, eh); }

// Expects a rectangle in device coordinates from an axis-aligned mapping; rotated shapes go
// through RotatedRound.
void RoundShape(Drawing& d, RECT r, int ew, int eh, SetOf make) {
  if (d.pen.None()) {
    // Without a pen, (0, 0, 10, 10) covers 9 x 9 pixels.
    PaintSet(d.t, d.brush, make(r.left, r.top, r.right - 1, r.bottom - 1, ew, eh));
    return;
  }
  if (!d.wide) {
    // Splits the shape into its edge pixels and the rest, so that brush and pen do not meet and
    // each pixel is painted once.
    const PixelSet all = make(r.left, r.top, r.right, r.bottom, ew, eh);
    const PixelSet band = all.Boundary();
    if (!d.brush.None()) PaintSet(d.t, d.brush, all.Minus(band));
    PaintSet(d.t, d.pen, band);
    return;
  }
  const int w = d.width;
  // Shares the pen's width between both sides of the edge, the odd pixel of an even width going to
  // the right and below. With w = 4, lo is 1 and hi is 2: columns 10..49 grow to 9..51, the inner
  // shape is 13..47, and both sides are 4 wide.
  const int lo = d.inside_frame ? 0 : (w - 1) / 2;
  const int hi = d.inside_frame ? 0 : w / 2;
  // The corner ellipse grows with the shape here and shrinks by the pen on both sides for the
  // inner one, which keeps the band even round the corners.
  const PixelSet outer = make(r.left - lo, r.top - lo, r.right + hi, r.bottom + hi, ew + lo + hi, eh + lo + hi);
  const PixelSet inner = make(r.left - lo + w, r.top - lo + w, r.right + hi - w, r.bottom + hi - w,
                              std::max(0, ew + lo + hi - 2 * w), std::max(0, eh + lo + hi - 2 * w));
  if (!d.brush.None()) PaintSet(d.t, d.brush, inner);
  PaintSet(d.t, d.pen, outer.Minus(inner));
}

// A shape under a rotation: its outline as a polygon of many points.
void RotatedRound(Drawing& d, const RECT& r, int ew, int eh, bool ellipse) {
  // Points are laid out in logical coordinates and mapped afterwards, so the rotation applies to
  // the finished curve.
  Path pts;
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
  if (ellipse) {
    // 72 points, one every 5 degrees.
    for (int i = 0; i < 72; ++i) {
      const double th = i * 2 * kPi / 72;
      pts.emplace_back(cx + a * std::cos(th), cy + b * std::sin(th));
    }
  } else {
    // Corner radii are held to half the rectangle, so that opposite corners do not overlap.
    const double ra = std::min<double>(std::abs(ew) / 2.0, a), rb = std::min<double>(std::abs(eh) / 2.0, b);
    // Corner centres in the order of the angles: top right, top left, bottom left, bottom right.
    // Each corner adds ten points over its 90 degrees, and the straight sides arise where one
    // corner's last point joins the next one's first.
    const double ccx[4] = {r.right - ra, r.left + ra, r.left + ra, r.right - ra};
    const double ccy[4] = {r.top + rb, r.top + rb, r.bottom - rb, r.bottom - rb};
    for (int q = 0; q < 4; ++q) {
      for (int i = 0; i <= 9; ++i) {
        const double th = (q * 90 + i * 10) * kPi / 180;
        pts.emplace_back(ccx[q] + ra * std::cos(th), ccy[q] - rb * std::sin(th));
      }
    }
  }
  const Path corners = MapPath(d.m, pts);
  std::vector<POINT> outline;
  for (const auto& [x, y] : corners) {
    // Floor picks the pixel that holds the point, for negative coordinates too, where a plain cast
    // would round towards zero.
    outline.push_back(POINT{static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y))});
  }
  Shape(d, corners, outline);
}

// Without the cross terms a rectangle stays upright, and the quicker pixel-exact paths apply.
bool AxisAligned(const Mapping& m) { return m.m12 == 0 && m.m21 == 0; }

// The angle of a point seen from the centre, counter-clockwise as the screen shows it.
double AngleOf(double x, double y, double cx, double cy) { return std::atan2(-(y - cy), x - cx); }

// Angles are in radians. fmod keeps the sign of its input, so negative differences get a full turn
// added: from a start of 350 degrees, an angle of 5 is 15 into the sweep. The small tolerance
// keeps rounding from dropping the end.
bool InSweep(double a, double start, double sweep) {
  double rel = std::fmod(a - start, 2 * kPi);
  if (rel < 0) rel += 2 * kPi;
  return rel <= sweep + 1e-9;
}

enum class ArcKind { kArc, kChord, kPie };

// Serves arcs, chords and pies. The points (xs, ys) and (xe, ye) give directions from the centre
// and need not lie on the ellipse.
BOOL ArcShape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  const RECT dr = d.m.MapRect(RECT{l, t, r, b});
  const POINT ps = d.m.MapPoint(xs, ys), pe = d.m.MapPoint(xe, ye);
  const double cx = (dr.left + dr.right) / 2.0, cy = (dr.top + dr.bottom) / 2.0;
  const double ra = (dr.right - dr.left) / 2.0, rb = (dr.bottom - dr.top) / 2.0;
  const double start = AngleOf(ps.x, ps.y, cx, cy);
  const double end = AngleOf(pe.x, pe.y, cx, cy);
  // The sweep runs counter-clockwise from start to end. From 90 to 0 degrees is -90, hence 270;
  // equal angles give 0, hence a full turn.
  double sweep = std::fmod(end - start, 2 * kPi);
  if (sweep <= 0) sweep += 2 * kPi;
  const PixelSet all = EllipseSet(dr.left, dr.top, dr.right, dr.bottom);
  const PixelSet band = all.Boundary();
  // The half pixel off the radius keeps the point on the ellipse's outermost pixels: in a box of
  // columns 0..99, angle 0 gives 50 + 49.5, so column 99 and not 100.
  auto on_ellipse = [&](double angle) {
    return POINT{static_cast<LONG>(std::floor(cx + (ra - 0.5) * std::cos(angle))),
                 static_cast<LONG>(std::floor(cy - (rb - 0.5) * std::sin(angle)))};
  };
  const POINT a0 = on_ellipse(start), a1 = on_ellipse(end);
  // The inside of the chord or pie.
  if (kind != ArcKind::kArc && !d.brush.None()) {
    PixelSet inside(dr.left, dr.top, dr.right, dr.bottom);
    for (int y = dr.top; y < dr.bottom; ++y) {
      for (int x = dr.left; x < dr.right; ++x) {
        // Edge pixels are left to the pen.
        if (!all.Has(x, y) || band.Has(x, y)) continue;
        const double px = x + 0.5, py = y + 0.5;
        bool in;
        // A pie takes the pixels whose centre lies in the sweep, a chord those on the arc's side
        // of its line. With a0 (50, 0) and a1 (0, 50), the point (5, 5) gives -2000 and is in,
        // while (50, 50) gives 2500 and is out.
        if (kind == ArcKind::kPie) {
          in = InSweep(AngleOf(px, py, cx, cy), start, sweep);
        } else {
          // The arc's side of the chord (the left of the chord from its end to its start).
          const double cross = (a0.x - a1.x) * (py - a1.y) - (a0.y - a1.y) * (px - a1.x);
          in = cross <= 0;
        }
        if (in) inside.Add(x, y);
      }
    }
    PaintSet(d.t, d.brush, inside);
  }
  if (!d.pen.None()) {
    PixelSet outline(dr.left - 1, dr.top - 1, dr.right + 1, dr.bottom + 1);
    for (int y = dr.top; y < dr.bottom; ++y) {
      for (int x = dr.left; x < dr.right; ++x) {
        // The arc is the part of the ellipse's edge whose pixel centres lie in the sweep.
        if (band.Has(x, y) && InSweep(AngleOf(x + 0.5, y + 0.5, cx, cy), start, sweep)) outline.Add(x, y);
      }
    }
    // Straight lines join the arc in the same set, so pixels they share, such as the centre of a
    // pie, are painted once.
    auto line = [&outline](POINT p, POINT q) {
      for (const POINT& pt : LinePoints(p.x, p.y, q.x, q.y)) outline.Add(pt.x, pt.y);
    };
    const POINT centre{static_cast<LONG>(std::floor(cx)), static_cast<LONG>(std::floor(cy))};
    if (kind == ArcKind::kPie) {
      line(centre, a0);
      line(centre, a1);
    } else if (kind == ArcKind::kChord) {
      line(a0, a1);
    }
    PaintSet(d.t, d.pen, outline);
  }
  return End(d);
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

BOOL LineTo(HDC hdc, int x, int y) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  // The current position is kept in logical coordinates and mapped at each use, so it follows a
  // mapping changed in between.
  const POINT from = d.dc->st.pos;
  // The end point is left out, so a chain of calls paints each joint once, as the start of the
  // next line.
  Stroke(d, {d.m.MapPoint(from.x, from.y), d.m.MapPoint(x, y)}, false, false);
  // Moves on even when a null pen drew nothing.
  d.dc->st.pos = POINT{x, y};
  return End(d);
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  if (!pts || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  // Neither starts from the current position nor changes it.
  Stroke(d, MapPoints(d.m, pts, static_cast<size_t>(count)), false, false);
  return End(d);
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  // No points is a success that draws nothing; a null array with a count fails.
  if (!pts || count == 0) return count == 0;
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  // The current position becomes the first point, so the line joins on to earlier drawing.
  std::vector<POINT> all{d.dc->st.pos};
  all.insert(all.end(), pts, pts + count);
  Stroke(d, MapPoints(d.m, all.data(), all.size()), false, false);
  d.dc->st.pos = pts[count - 1];
  return End(d);
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons) {
  if (!pts || !counts || polygons <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  Path corners;
  std::vector<int> sizes;
  size_t at = 0;
  for (int p = 0; p < polygons; ++p) {
    // Counts are tested while the corners are gathered, so a bad one returns before anything is
    // painted.
    if (counts[p] < 2) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    for (int i = 0; i < counts[p]; ++i) {
      // All polygons go into one list; sizes tells PolygonRows where each ends.
      corners.push_back(MapPath(d.m, {{double(pts[at + i].x), double(pts[at + i].y)}}).front());
    }
    sizes.push_back(counts[p]);
    at += counts[p];
  }
  int top = 0;
  // Working out all polygons together lets the fill mode act across them: under ALTERNATE, a
  // polygon inside another leaves a hole.
  const auto rows = PolygonRows(corners, sizes, d.dc->st.poly_fill, &top);
  FillRows(d, rows, top);
  at = 0;
  for (int p = 0; p < polygons; ++p) {
    // Each outline is closed by itself, so no line runs from one polygon to the next, and dashes
    // start anew.
    Stroke(d, MapPoints(d.m, pts + at, static_cast<size_t>(counts[p])), true, true);
    at += counts[p];
  }
  return End(d);
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  const INT counts[1] = {count};
  // The point and count checks are left to PolyPolygon.
  return PolyPolygon(hdc, pts, counts, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  // Sorted in logical units, so that right - 1 and bottom - 1 below step inwards.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (!d.m.translate_only && !AxisAligned(d.m)) {
    const Path corners = MapPath(d.m, {{double(left), double(top)},
                                       {double(right), double(top)},
                                       {double(right), double(bottom)},
                                       {double(left), double(bottom)}});
    // The inside uses the outer corners, the outline the last covered pixels: for (0, 0, 10, 10)
    // the corners reach 10 and the outline 9.
    const POINT c[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    Shape(d, corners, MapPoints(d.m, c, 4));
    return End(d);
  }
  const RECT r = d.m.MapRect(RECT{left, top, right, bottom});
  if (d.pen.None()) {
    PaintRect(d.t, d.brush, RECT{r.left, r.top, r.right - 1, r.bottom - 1});
  } else if (!d.wide) {
    // One pixel in on each side, so the brush stays clear of the outline, which matters for
    // operations such as XOR.
    if (!d.brush.None()) PaintRect(d.t, d.brush, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    // On a shape one pixel thick a closed outline would run back over itself and paint pixels
    // twice.
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
      PaintRect(d.t, d.pen, r);
    } else {
      const std::vector<POINT> c = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                                    {r.left, r.bottom - 1}};
      Stroke(d, c, true, true);
    }
  } else {
    const int w = d.width;
    // The same split as in RoundShape. With w = 3 and columns 10..49, the outer edge covers 9..50
    // and the inner part 12..47.
    const int lo = d.inside_frame ? 0 : (w - 1) / 2;
    const int hi = d.inside_frame ? 0 : w / 2;
    const RECT outer{r.left - lo, r.top - lo, r.right + hi, r.bottom + hi};
    const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    if (inner.left >= inner.right || inner.top >= inner.bottom) {
      // A rectangle narrower than the pen is all outline (a dot, for a 1 x 1 one).
      PaintRect(d.t, d.pen, outer);
    } else {
      if (!d.brush.None()) PaintRect(d.t, d.brush, inner);
      // Painting the difference as a region gives square corners and touches no pixel twice.
      PaintRegion(d.t, d.pen, Region::Combine(Region::FromRect(outer), Region::FromRect(inner), RGN_DIFF));
    }
  }
  return End(d);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  // Under a rotation the ellipse becomes a polygon; otherwise it is built from pixels. The corner
  // sizes of 0 are placeholders that the ellipse paths do not read.
  if (!d.m.translate_only && !AxisAligned(d.m)) {
    RotatedRound(d, RECT{left, top, right, bottom}, 0, 0, true);
  } else {
    RoundShape(d, d.m.MapRect(RECT{left, top, right, bottom}), 0, 0, EllipseOf);
  }
  return End(d);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  if (!d.m.translate_only && !AxisAligned(d.m)) {
    RotatedRound(d, RECT{left, top, right, bottom}, width, height, false);
  } else {
    // The rectangle is mapped, while width and height are passed on as given.
    RoundShape(d, d.m.MapRect(RECT{left, top, right, bottom}), width, height, RoundOf);
  }
  return End(d);
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // The first four numbers are the box, the next two set the start direction and the last two the
  // end. No inside is painted.
  return ArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::kArc);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ArcShape(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::kChord);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  // Adds lines from the centre to both ends of the arc, and the brush fills the slice.
  return ArcShape(hdc, l, t, r, b, x1, y1, x2, y2, ArcKind::kPie);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF colour, UINT type) {
  Guard g(Lock());
  Drawing d;
  if (!Begin(hdc, &d)) return FALSE;
  const POINT start = d.m.MapPoint(x, y);
  Target& t = d.t;
  // A start outside the clip fails without painting; End still closes the target that Begin
  // opened.
  if (!t.clip.Contains(start.x, start.y)) {
    End(d);
    return FALSE;
  }
  const uint32_t key = TargetColour(t, colour);
  // Adds the target's origin to get from device to bitmap coordinates, and masks the top byte so
  // that it cannot spoil the comparison with key.
  auto pixel = [&t](int px, int py) { return t.px->At(px + t.origin.x, py + t.origin.y) & kColourBits; };
  auto fillable = [&](int px, int py) {
    // Tested before the pixel is read, so the search does not look at the bitmap outside the clip.
    if (!t.clip.Contains(px, py)) return false;
    const uint32_t p = pixel(px, py);
    // FLOODFILLSURFACE spreads over pixels of the given colour; any other type spreads until it
    // meets that colour.
    return type == FLOODFILLSURFACE ? p == key : p != key;
  };
  if (!fillable(start.x, start.y)) {
    End(d);
    return FALSE;
  }
  // The area first, then one paint, so that the fill does not meet itself.
  const RECT box = t.clip.Box();
  PixelSet area(box.left, box.top, box.right, box.bottom);
  // An explicit stack instead of recursion, so a large area does not use up the call stack.
  std::vector<POINT> stack{start};
  while (!stack.empty()) {
    const POINT p = stack.back();
    stack.pop_back();
    // The same pixel can be pushed by several neighbours before it is reached, so it is tested
    // again here.
    if (area.Has(p.x, p.y) || !fillable(p.x, p.y)) continue;
    int l = p.x, r = p.x;
    while (fillable(l - 1, p.y) && !area.Has(l - 1, p.y)) --l;
    while (fillable(r + 1, p.y) && !area.Has(r + 1, p.y)) ++r;
    // l and r are both inside the run, and AddSpan leaves out its end, hence r + 1.
    area.AddSpan(p.y, l, r + 1);
    for (int dy : {-1, 1}) {
      for (int px = l; px <= r; ++px) {
        // Looks straight above and below the run, so the fill does not slip diagonally between two
        // pixels that touch at a corner. Pixels already in the area are not pushed, which lets the
        // loop end.
        if (fillable(px, p.y + dy) && !area.Has(px, p.y + dy)) stack.push_back(POINT{px, p.y + dy});
      }
    }
  }
  PaintSet(t, d.brush, area);
  return End(d);
}

// Here colour is the border at which the fill stops, not the colour to replace.
BOOL FloodFill(HDC hdc, int x, int y, COLORREF colour) { return ExtFloodFill(hdc, x, y, colour, FLOODFILLBORDER); }
