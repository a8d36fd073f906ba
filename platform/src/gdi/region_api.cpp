// Region objects, painting them, and the clip region of a context (kept in device
// coordinates; the visible part of the context always bounds it).
#include <algorithm>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"

namespace kv::gdi {

namespace {

// Moves the region into a new object and returns its handle. Called with the lock held.
HRGN NewRegion(Region r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(AddObject(o));
}

// Sets the last error for a bad handle. The result is a bare pointer that does not keep the object
// alive, so callers hold the lock for as long as they use it.
RegionObj* FindRegion(HRGN h) {
  auto o = Find<RegionObj>(h, OBJ_REGION);
  if (!o) SetLastError(ERROR_INVALID_HANDLE);
  return o.get();
}

// The context's whole device area: what "no clip region" stands for.
Region Whole(DCObj& dc) {
  // A memory context is as large as the bitmap selected into it, so the area changes with the
  // bitmap.
  if (dc.kind == DCObj::Kind::kMemory) return Region::FromRect(0, 0, dc.st.bitmap->Width(), dc.st.bitmap->Height());
  return Region::FromRect(0, 0, dc.width, dc.height);
}

// Reports the clip as the target sees it, which can differ from the region stored in the context.
int KindAfter(DCObj& dc) { return TargetOf(dc).clip.Kind(); }

// Without a clip region the combination starts from the whole area. Excluding (0, 0, 20, 50) from
// an unclipped 100 x 50 context stores columns 20..99.
int Combined(DCObj& dc, const Region& with, int mode) {
  const Region base = dc.st.clip ? *dc.st.clip : Whole(dc);
  dc.st.clip = Region::Combine(base, with, mode);
  return KindAfter(dc);
}

// A logical rectangle in device coordinates (a rotated one as its polygon).
Region DeviceRect(const DCObj& dc, int l, int t, int r, int b) {
  const Mapping m = MappingOf(dc);
  // An axis-aligned mapping turns a rectangle into a rectangle; the polygon below is needed when
  // its sides are no longer upright.
  if (m.translate_only || (m.m12 == 0 && m.m21 == 0)) return Region::FromRect(m.MapRect(RECT{l, t, r, b}));
  std::vector<std::pair<double, double>> pts;
  for (auto [x, y] : {std::pair<int, int>{l, t}, {r, t}, {r, b}, {l, b}}) {
    double ox, oy;
    m.Map(x, y, &ox, &oy);
    pts.emplace_back(ox, oy);
  }
  int top = 0;
  // Rows count from top, which PolygonRows sets, so it has to run before FromRows reads it.
  const auto rows = PolygonRows(pts, {4}, ALTERNATE, &top);
  return Region::FromRows(top, rows);
}

// A region given in logical coordinates, in device coordinates (the translation of the
// context's mapping).
Region ToDevice(const DCObj& dc, Region r) {
  // The region is taken by value, so the shift leaves the caller's object as it was. Mapping the
  // point (0, 0) yields the distance to move.
  const Mapping m = MappingOf(dc);
  const POINT o = m.MapPoint(0, 0);
  r.Offset(o.x, o.y);
  return r;
}

BOOL PaintRegionWith(HDC hdc, HRGN hrgn, const BrushObj* brush, int rop2) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  RegionObj* r = FindRegion(hrgn);
  if (!dc || !r) return FALSE;
  Target t = TargetOf(*dc);
  // Without a brush the paint inverts: R2_NOT does not look at the pen colour, so the 0 has no
  // effect, and the rop2 argument is not used.
  const Paint p = brush ? BrushPaint(*dc, t, *brush, rop2) : SolidPaint(0, R2_NOT);
  PaintRegion(t, p, ToDevice(*dc, r->rgn));
  // Follows the painting on the same target; the early return above comes before a target exists.
  Finish(t);
  return TRUE;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

// The corners may be given in any order, as FromRect sorts them.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  Guard g(Lock());
  return NewRegion(Region::FromRect(x1, y1, x2, y2));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The lock is left to the called function; this one reads just the caller's rectangle.
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  Guard g(Lock());
  // The shape is drawn as a set of pixels first, so the region matches what EllipseSet gives the
  // drawing calls pixel for pixel.
  return NewRegion(EllipseSet(x1, y1, x2, y2).ToRegion());
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  Guard g(Lock());
  return NewRegion(RoundRectSet(x1, y1, x2, y2, w, h).ToRegion());
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  if (!pts || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::pair<double, double>> corners;
  for (int i = 0; i < count; ++i) corners.emplace_back(pts[i].x, pts[i].y);
  int top = 0;
  // Any mode other than WINDING counts as ALTERNATE. The rows come from the caller's points alone,
  // so the lock is taken after this work.
  const auto rows = PolygonRows(corners, {count}, mode == WINDING ? WINDING : ALTERNATE, &top);
  Guard g(Lock());
  return NewRegion(Region::FromRows(top, rows));
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  Guard g(Lock());
  RegionObj* o = FindRegion(h);
  if (!o) return FALSE;
  // Replaces the contents under the same handle; the old region is dropped.
  o->rgn = Region::FromRect(l, t, r, b);
  return TRUE;
}

// dst must already be a region, whose contents are replaced. It may be the same handle as a or b,
// because Combine builds its result apart before the assignment.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Guard g(Lock());
  RegionObj* d = FindRegion(dst);
  RegionObj* ra = FindRegion(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObj* rb = nullptr;
  // RGN_COPY does not look at b, so b may then be null.
  if (mode != RGN_COPY) {
    rb = FindRegion(b);
    if (!rb) return ERROR;
  }
  d->rgn = Region::Combine(ra->rgn, rb ? rb->rgn : Region(), mode);
  return d->rgn.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Guard g(Lock());
  RegionObj* ra = FindRegion(a);
  RegionObj* rb = FindRegion(b);
  // ERROR is 0, so a bad handle reads as "not equal".
  if (!ra || !rb) return ERROR;
  return ra->rgn == rb->rgn;
}

int OffsetRgn(HRGN h, int x, int y) {
  Guard g(Lock());
  RegionObj* o = FindRegion(h);
  if (!o) return ERROR;
  o->rgn.Offset(x, y);
  return o->rgn.Kind();
}

int GetRgnBox(HRGN h, LPRECT out) {
  Guard g(Lock());
  RegionObj* o = FindRegion(h);
  // Null for out returns ERROR without setting a last error here.
  if (!o || !out) return ERROR;
  *out = o->rgn.Box();
  return o->rgn.Kind();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  Guard g(Lock());
  RegionObj* o = FindRegion(h);
  return o && o->rgn.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT* r) {
  Guard g(Lock());
  RegionObj* o = FindRegion(h);
  return o && r && o->rgn.IntersectsRect(*r);
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  // Shared ownership keeps the brush alive between the end of the inner lock scope and the
  // painting, which takes the lock anew.
  std::shared_ptr<BrushObj> brush;
  {
    Guard g(Lock());
    brush = Find<BrushObj>(hbr, OBJ_BRUSH);
    if (!brush) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  return PaintRegionWith(hdc, hrgn, brush.get(), R2_COPYPEN);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  // PaintRegionWith takes the same lock again, so the lock has to be re-entrant. Holding it here
  // keeps the context and its brush in place during the call.
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  return PaintRegionWith(hdc, hrgn, dc->st.brush.get(), dc->st.rop2);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) { return PaintRegionWith(hdc, hrgn, nullptr, R2_NOT); }

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  Guard g(Lock());
  RegionObj* r = FindRegion(hrgn);
  if (!r || w < 0 || h < 0) return FALSE;
  // The region less itself shrunk by the frame's width and height.
  Region inner = r->rgn;
  // Keeps the pixels that stay inside after a shift in each direction. For columns 0..9 and w = 2
  // the shifts cover 2..11 and -2..7, leaving 2..7; the frame is then 0, 1, 8 and 9. A width of 0
  // frames no left or right sides.
  for (auto [dx, dy] : {std::pair<int, int>{w, 0}, {-w, 0}, {0, h}, {0, -h}}) {
    Region moved = r->rgn;
    moved.Offset(dx, dy);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  // FillRgn wants a handle, so the frame becomes an object for the length of the call and is
  // removed whether or not the fill succeeds.
  const HRGN frame = NewRegion(Region::Combine(r->rgn, inner, RGN_DIFF));
  const BOOL ok = FillRgn(hdc, frame, hbr);
  RemoveObject(frame);
  return ok;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // A null region with RGN_COPY removes the clip, so the whole area shows again. Other modes have
  // nothing to combine and fail.
  if (!hrgn) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    dc->st.clip.reset();
    return KindAfter(*dc);
  }
  RegionObj* r = FindRegion(hrgn);
  if (!r || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    // Stores a copy, so later changes to the caller's region do not move the clip. The region is
    // taken as device coordinates, without ToDevice.
    dc->st.clip = r->rgn;
    return KindAfter(*dc);
  }
  return Combined(*dc, r->rgn, mode);
}

// Returns 1 with a copy of the clip, 0 when none is set (hrgn then keeps its contents), and -1 for
// a bad handle.
int GetClipRgn(HDC hdc, HRGN hrgn) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  RegionObj* r = FindRegion(hrgn);
  if (!dc || !r) return -1;
  if (!dc->st.clip) return 0;
  r->rgn = *dc->st.clip;
  return 1;
}

int GetClipBox(HDC hdc, LPRECT out) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || !out) return ERROR;
  const Region clip = TargetOf(*dc).clip;
  RECT box = clip.Box();
  // Takes the mapping's translation off again: with the origin at (10, 20), device columns 10..59
  // are reported as 0..49. Scale and rotation are not undone.
  const POINT o = MappingOf(*dc).MapPoint(0, 0);
  box.left -= o.x;
  box.right -= o.x;
  box.top -= o.y;
  box.bottom -= o.y;
  *out = box;
  return clip.Kind();
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return ERROR;
  return Combined(*dc, DeviceRect(*dc, l, t, r, b), RGN_AND);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // The rectangle goes through the mapping, while the clip it is taken from is already in device
  // coordinates.
  return Combined(*dc, DeviceRect(*dc, l, t, r, b), RGN_DIFF);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return ERROR;
  // Moves the clip by device pixels. Without a clip nothing moves, and the kind is still returned.
  if (dc->st.clip) dc->st.clip->Offset(x, y);
  return KindAfter(*dc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  const POINT p = MappingOf(*dc).MapPoint(x, y);
  return TargetOf(*dc).clip.Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* r) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc || !r) return FALSE;
  // True when at least one pixel of the mapped rectangle lies in the clip.
  return TargetOf(*dc).clip.IntersectsRect(MappingOf(*dc).MapRect(*r));
}
