// GradientFill: rectangles shaded across (left to right) or down, and triangles shaded
// between their corners. A pixel's colour is its position's share of the corners'
// 16-bit channels, taken down to 8 bits.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"
#include "raster_ops.h"

namespace kv::gdi {

namespace {

struct Colour16 {
  double r, g, b, a;
};

Colour16 Of(const TRIVERTEX& v) { return Colour16{double(v.Red), double(v.Green), double(v.Blue), double(v.Alpha)}; }

uint32_t Pixel(const Colour16& c) {
  // Channels run from 0 to 65535 and the top byte is kept: 0xFF00 gives 0xFF. The clamp catches
  // values pushed out of range when a triangle's weights stray slightly outside 0 to 1.
  auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0)) >> 8; };
  return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

Colour16 Mix(const Colour16& a, const Colour16& b, double t) {
  return Colour16{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Plot(Target& t, int x, int y, uint32_t p) {
  // The clip is in device coordinates, so it is tested before the origin moves the point into the
  // picture.
  if (!t.clip.Contains(x, y)) return;
  t.px->At(x + t.origin.x, y + t.origin.y) = t.mono ? ToMono(p & kColourBits) : p;
}

void FillRectMesh(Target& t, const Mapping& m, const TRIVERTEX& v1, const TRIVERTEX& v2, bool vertical) {
  // The corner the mesh names first is where the shade starts.
  const POINT a = m.MapPoint(v1.x, v1.y);
  const POINT b = m.MapPoint(v2.x, v2.y);
  const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  const Colour16 c1 = Of(v1), c2 = Of(v2);
  // The shade runs from the left or top edge, so when the mapping puts the first corner on the far
  // side, as a mirrored layout does, the two colours are swapped.
  const bool from_first = vertical ? a.y <= b.y : a.x <= b.x;
  const Colour16& start = from_first ? c1 : c2;
  const Colour16& end = from_first ? c2 : c1;
  const RECT clip = t.clip.Box();
  // Bounds are cut to the clip's box to save work; Plot still tests the region itself. The right
  // and bottom edges are not drawn.
  for (int y = std::max(top, static_cast<int>(clip.top)); y < std::min(bottom, static_cast<int>(clip.bottom)); ++y) {
    for (int x = std::max(left, static_cast<int>(clip.left)); x < std::min(right, static_cast<int>(clip.right));
         ++x) {
      const double span = vertical ? bottom - top : right - left;
      // Over a width of 4 the shares are 0, 0.25, 0.5 and 0.75, so the end colour is approached
      // but not reached.
      const double at = vertical ? y - top : x - left;
      Plot(t, x, y, Pixel(Mix(start, end, span > 0 ? at / span : 0)));
    }
  }
}

void FillTriangle(Target& t, const Mapping& m, const TRIVERTEX& v1, const TRIVERTEX& v2, const TRIVERTEX& v3) {
  double x[3], y[3];
  m.Map(v1.x, v1.y, &x[0], &y[0]);
  m.Map(v2.x, v2.y, &x[1], &y[1]);
  m.Map(v3.x, v3.y, &x[2], &y[2]);
  const double det = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2]);
  // det is twice the signed area: corners on one line give 0, which would divide by zero below, so
  // nothing is drawn.
  if (det == 0) return;
  const Colour16 c[3] = {Of(v1), Of(v2), Of(v3)};
  int top = 0;
  const auto rows = PolygonRows({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}}, {3}, ALTERNATE, &top);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int py = top + static_cast<int>(r);
    // A row holds pairs of x positions, start included and end excluded.
    for (size_t i = 0; i < rows[r].size(); i += 2) {
      for (int px = rows[r][i]; px < rows[r][i + 1]; ++px) {
        const double cx = px + 0.5, cy = py + 0.5;
        // Weights of the corners at the pixel's centre: at the first corner w1 is 1 and the others
        // 0, halfway to the second w1 and w2 are 0.5 each. They add up to 1.
        const double w1 = ((y[1] - y[2]) * (cx - x[2]) + (x[2] - x[1]) * (cy - y[2])) / det;
        const double w2 = ((y[2] - y[0]) * (cx - x[2]) + (x[0] - x[2]) * (cy - y[2])) / det;
        const double w3 = 1 - w1 - w2;
        const Colour16 mix{c[0].r * w1 + c[1].r * w2 + c[2].r * w3, c[0].g * w1 + c[1].g * w2 + c[2].g * w3,
                           c[0].b * w1 + c[1].b * w2 + c[2].b * w3, c[0].a * w1 + c[1].a * w2 + c[2].a * w3};
        Plot(t, px, py, Pixel(mix));
      }
    }
  }
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG count, PVOID mesh, ULONG mesh_count, ULONG mode) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Target t = TargetOf(*dc);
  const Mapping m = MappingOf(*dc);
  BOOL ok = TRUE;
  // Indexes are checked element by element, so shapes before a bad one stay drawn; Finish runs in
  // that case too, and the call then returns FALSE.
  for (ULONG i = 0; i < mesh_count && ok; ++i) {
    if (mode == GRADIENT_FILL_TRIANGLE) {
      const auto& tri = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
      if (tri.Vertex1 >= count || tri.Vertex2 >= count || tri.Vertex3 >= count) {
        ok = FALSE;
        break;
      }
      FillTriangle(t, m, vertices[tri.Vertex1], vertices[tri.Vertex2], vertices[tri.Vertex3]);
    } else {
      const auto& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
      if (r.UpperLeft >= count || r.LowerRight >= count) {
        ok = FALSE;
        break;
      }
      FillRectMesh(t, m, vertices[r.UpperLeft], vertices[r.LowerRight], mode == GRADIENT_FILL_RECT_V);
    }
  }
  Finish(t);
  if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
  return ok;
}
