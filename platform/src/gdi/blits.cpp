// Block transfers: BitBlt, StretchBlt (mirroring when the signs of the widths or heights
// differ), PatBlt, MaskBlt, the DIB transfers, TransparentBlt and AlphaBlend.
//
// A destination extent counts from its origin pixel in the direction of its sign: a width
// of -w at x covers the pixels x - w + 1 .. x. Destination pixel i of n takes source
// pixel (2i + 1) * m / 2n of m (COLORONCOLOR), or, when shrinking with BLACKONWHITE or
// WHITEONBLACK, the AND or OR of every source pixel it covers, and with HALFTONE their mean.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"
#include "raster_ops.h"

namespace kv::gdi {

namespace {

struct Source {
  const Pixmap* px = nullptr;
  POINT origin{0, 0};
  RECT bounds{0, 0, 0, 0};  // device coordinates that may be read
  bool mono = false;
  uint32_t bk = kWhite;  // the source context's background colour, for colour to monochrome
};

// A custom combination of source and destination instead of a raster operation; false
// leaves the destination pixel alone.
using Combine = std::function<bool(uint32_t s, uint32_t d, uint32_t* out)>;

struct Spec {
  int xd = 0, yd = 0, wd = 0, hd = 0;  // destination, logical
  int xs = 0, ys = 0, ws = 0, hs = 0;  // source, device
  DWORD rop = SRCCOPY;
  int mode = COLORONCOLOR;
  Combine combine;
  const Pixmap* mask = nullptr;  // MaskBlt: white bits take rop, black bits back_rop
  POINT mask_org{0, 0};
  DWORD back_rop = SRCCOPY;
};

Spec Rects(int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs) {
  Spec s;
  s.xd = xd;
  s.yd = yd;
  s.wd = wd;
  s.hd = hd;
  s.xs = xs;
  s.ys = ys;
  s.ws = ws;
  s.hs = hs;
  return s;
}

int StretchModeOf(HDC hdc) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  return dc ? dc->st.stretch : 0;
}

int Sign(int v) { return v < 0 ? -1 : 1; }

bool SourceOf(HDC hdc, Source* out, DCObj** dc_out, Target* target_out) {
  DCObj* dc = FindDC(hdc);
  if (!dc) return false;
  *target_out = TargetOf(*dc);
  const Target& t = *target_out;
  out->px = t.px;
  out->origin = t.origin;
  const RECT vis = t.clip.Box();
  out->bounds = vis;
  out->mono = t.mono;
  out->bk = PixelOf(dc->st.bk & 0xFFFFFF);
  *dc_out = dc;
  return true;
}

// The source pixels that destination index i of n covers, as [a, b).
void Covered(int i, int n, int m, int mode, int* a, int* b) {
  if (m <= n || mode == COLORONCOLOR) {
    *a = static_cast<int>((2LL * i + 1) * m / (2LL * n));
    *b = *a + 1;
    return;
  }
  *a = static_cast<int>(static_cast<long long>(i) * m / n);
  *b = std::max(*a + 1, static_cast<int>(static_cast<long long>(i + 1) * m / n));
}

uint32_t Mean(const std::vector<uint32_t>& v) {
  uint64_t r = 0, g = 0, b = 0;
  for (uint32_t p : v) {
    r += (p >> 16) & 0xFF;
    g += (p >> 8) & 0xFF;
    b += p & 0xFF;
  }
  const uint64_t n = v.size();
  return static_cast<uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
}

// The source pixel for destination index (i, k), converted for the destination; false
// when it lies outside what may be read.
bool Fetch(const Source& src, const Spec& s, int i, int k, const DCObj& ddc, const Target& t, uint32_t* out) {
  const int n = std::abs(s.wd), m = std::abs(s.ws), nh = std::abs(s.hd), mh = std::abs(s.hs);
  int a0, a1, b0, b1;
  Covered(i, n, m, s.mode, &a0, &a1);
  Covered(k, nh, mh, s.mode, &b0, &b1);
  std::vector<uint32_t> many;
  uint32_t acc = 0;
  bool first = true;
  for (int b = b0; b < b1; ++b) {
    const int sy = s.ys + b * Sign(s.hs);
    for (int a = a0; a < a1; ++a) {
      const int sx = s.xs + a * Sign(s.ws);
      if (sx < src.bounds.left || sx >= src.bounds.right || sy < src.bounds.top || sy >= src.bounds.bottom) {
        return false;
      }
      const uint32_t p = src.px->At(sx + src.origin.x, sy + src.origin.y);
      if (s.mode == HALFTONE && (a1 - a0 > 1 || b1 - b0 > 1)) {
        many.push_back(p);
      } else if (first) {
        acc = p;
      } else {
        acc = s.mode == WHITEONBLACK ? (acc | p) : (acc & p);
      }
      first = false;
    }
  }
  if (!many.empty()) acc = Mean(many);
  if (src.mono && !t.mono) {
    acc = MonoToColour(acc, TargetColour(t, ddc.st.text), TargetColour(t, ddc.st.bk));
  } else if (!src.mono && t.mono) {
    acc = ColourToMono(acc, src.bk);
  }
  *out = acc;
  return true;
}

void Put(const Source* src, const Spec& s, const Paint* pattern, int i, int k, int dx, int dy, const DCObj& ddc,
         Target& t) {
  uint32_t* d = &t.px->At(dx + t.origin.x, dy + t.origin.y);
  uint32_t sp = 0;
  if (src && !Fetch(*src, s, i, k, ddc, t, &sp)) return;
  if (s.combine) {
    uint32_t out;
    if (s.combine(sp, *d, &out)) *d = out;
    return;
  }
  DWORD rop = s.rop;
  if (s.mask) {
    const int mx = s.mask_org.x + i, my = s.mask_org.y + k;
    const bool fore = s.mask->Inside(mx, my) && (s.mask->At(mx, my) & kColourBits);
    if (!fore) rop = s.back_rop;
  }
  uint32_t pp = 0;
  if (pattern && Rop3UsesPattern(rop) && !pattern->At(dx, dy, &pp)) return;
  uint32_t r = Rop3(rop, pp, sp, *d);
  if (t.mono) r = ToMono(r & kColourBits);
  *d = r;
}

// The transfer itself: every destination pixel inside the clip takes its value.
BOOL Run(DCObj& ddc, Target& t, const Source* src, const Spec& s, const Paint* pattern) {
  if (s.wd == 0 || s.hd == 0 || (src && (s.ws == 0 || s.hs == 0))) return TRUE;
  const Mapping m = MappingOf(ddc);
  const int n = std::abs(s.wd), nh = std::abs(s.hd);
  if (m.translate_only && !m.rtl) {
    const POINT o = m.MapPoint(s.xd, s.yd);
    const int sx = Sign(s.wd), sy = Sign(s.hd);
    for (int k = 0; k < nh; ++k) {
      const int dy = o.y + k * sy;
      const std::vector<int>* row = t.clip.Row(dy);
      if (!row) continue;
      for (size_t r = 0; r < row->size(); r += 2) {
        // The indices whose pixels fall in [row[r], row[r + 1]).
        int lo, hi;
        if (sx > 0) {
          lo = std::max(0, (*row)[r] - static_cast<int>(o.x));
          hi = std::min(n, (*row)[r + 1] - static_cast<int>(o.x));
        } else {
          lo = std::max(0, static_cast<int>(o.x) - ((*row)[r + 1] - 1));
          hi = std::min(n, static_cast<int>(o.x) - (*row)[r] + 1);
        }
        for (int i = lo; i < hi; ++i) Put(src, s, pattern, i, k, o.x + i * sx, dy, ddc, t);
      }
    }
    return TRUE;
  }
  // Any other transform: each device pixel whose centre falls in the destination asks
  // the transform where it came from.
  double xs[4], ys[4];
  const double cx[4] = {double(s.xd), double(s.xd) + s.wd, double(s.xd) + s.wd, double(s.xd)};
  const double cy[4] = {double(s.yd), double(s.yd), double(s.yd) + s.hd, double(s.yd) + s.hd};
  for (int c = 0; c < 4; ++c) m.Map(cx[c], cy[c], &xs[c], &ys[c]);
  const RECT clip = t.clip.Box();
  const int left = std::max<int>(clip.left, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1);
  const int right = std::min<int>(clip.right, static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 2);
  const int top = std::max<int>(clip.top, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1);
  const int bottom = std::min<int>(clip.bottom, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 2);
  for (int dy = top; dy < bottom; ++dy) {
    for (int dx = left; dx < right; ++dx) {
      if (!t.clip.Contains(dx, dy)) continue;
      // The centre of the device pixel, back through the transform (a mirrored layout
      // first: in continuous coordinates x becomes W - x).
      double cxd = dx + 0.5;
      if (m.rtl) cxd = m.rtl_width - cxd;
      Mapping affine = m;
      affine.rtl = false;
      double lx, ly;
      if (!affine.Inverse(cxd, dy + 0.5, &lx, &ly)) return FALSE;
      const int col = static_cast<int>(std::floor(lx));
      const int rw = static_cast<int>(std::floor(ly));
      const int i = (col - s.xd) * Sign(s.wd);
      const int k = (rw - s.yd) * Sign(s.hd);
      if (i < 0 || i >= n || k < 0 || k >= nh) continue;
      Put(src, s, pattern, i, k, dx, dy, ddc, t);
    }
  }
  return TRUE;
}

BOOL Transfer(HDC hdc_dest, HDC hdc_src, Spec s) {
  Guard g(Lock());
  DCObj* ddc = FindDC(hdc_dest);
  if (!ddc) return FALSE;
  Target t = TargetOf(*ddc);
  Source src;
  Target st;
  DCObj* sdc = nullptr;
  const bool needs_source = s.combine || Rop3UsesSource(s.rop) || (s.mask && Rop3UsesSource(s.back_rop));
  if (needs_source) {
    if (!hdc_src || !SourceOf(hdc_src, &src, &sdc, &st)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // The source rectangle is in the source's device coordinates.
    const Mapping sm = MappingOf(*sdc);
    const POINT so = sm.MapPoint(s.xs, s.ys);
    s.xs = so.x;
    s.ys = so.y;
  }
  // A transfer within one picture reads it as it was before the transfer.
  std::unique_ptr<Pixmap> copy;
  if (needs_source && src.px == t.px) {
    copy = std::make_unique<Pixmap>(src.px->width(), src.px->height());
    for (int y = 0; y < src.px->height(); ++y) std::copy_n(src.px->Row(y), src.px->width(), copy->Row(y));
    src.px = copy.get();
  }
  Paint pattern = BrushPaint(*ddc, t, *ddc->st.brush, R2_COPYPEN);
  const BOOL ok = Run(*ddc, t, needs_source ? &src : nullptr, s, &pattern);
  Finish(t);
  return ok;
}

// A source picture of a DIB's image (top row first).
std::unique_ptr<Pixmap> PictureOfDib(const DibFormat& f, const uint8_t* bits, UINT first_scan, UINT scans) {
  auto px = std::make_unique<Pixmap>(f.width, f.height);
  for (UINT scan = first_scan; scan < first_scan + scans && scan < static_cast<UINT>(f.height); ++scan) {
    const int y = f.top_down ? static_cast<int>(scan) : f.height - 1 - static_cast<int>(scan);
    uint32_t* row = px->Row(y);
    for (int x = 0; x < f.width; ++x) row[x] = f.Get(bits, x, static_cast<int>(scan - first_scan));
  }
  return px;
}

BOOL TransferFromPicture(HDC hdc, const Pixmap& px, Spec s) {
  Guard g(Lock());
  DCObj* ddc = FindDC(hdc);
  if (!ddc) return FALSE;
  Target t = TargetOf(*ddc);
  Source src;
  src.px = &px;
  src.bounds = RECT{0, 0, px.width(), px.height()};
  Paint pattern = BrushPaint(*ddc, t, *ddc->st.brush, R2_COPYPEN);
  const BOOL ok = Run(*ddc, t, &src, s, &pattern);
  Finish(t);
  return ok;
}

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdc_src, int x1, int y1, DWORD rop) {
  Spec s = Rects(x, y, cx, cy, x1, y1, cx, cy);
  s.rop = rop & 0x00FFFFFF;
  return Transfer(hdc, hdc_src, s);
}

BOOL StretchBlt(HDC hdc, int xd, int yd, int wd, int hd, HDC hdc_src, int xs, int ys, int ws, int hs, DWORD rop) {
  Spec s = Rects(xd, yd, wd, hd, xs, ys, ws, hs);
  s.rop = rop & 0x00FFFFFF;
  s.mode = StretchModeOf(hdc);
  if (!s.mode) return FALSE;
  return Transfer(hdc, hdc_src, s);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  if (Rop3UsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Spec s = Rects(x, y, w, h, 0, 0, 0, 0);
  s.rop = rop;
  return Transfer(hdc, nullptr, s);
}

BOOL MaskBlt(HDC hdc, int xd, int yd, int w, int h, HDC hdc_src, int xs, int ys, HBITMAP mask, int xm, int ym,
             DWORD rop) {
  const DWORD fore = rop & 0x00FFFFFF;
  const DWORD back = ((rop >> 8) & 0x00FF0000) | (fore & 0xFFFF);
  std::shared_ptr<BitmapObj> m;
  if (mask) {
    Guard g(Lock());
    m = Find<BitmapObj>(mask, OBJ_BITMAP);
    if (!m || !m->Mono()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  Spec s = Rects(xd, yd, w, h, xs, ys, w, h);
  s.rop = fore;
  if (m) {
    s.mask = m->px.get();
    s.mask_org = POINT{xm, ym};
    s.back_rop = back;
  }
  return Transfer(hdc, hdc_src, s);
}

int StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  DibFormat f;
  if (!bits || !DibFormat::Parse(bmi, usage, 0, &f) || !PixelsFit(f.width, f.height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<int>(GDI_ERROR);
  }
  auto px = PictureOfDib(f, static_cast<const uint8_t*>(bits), 0, static_cast<UINT>(f.height));
  // A bottom-up image counts its source rows from its lower edge, and is drawn the
  // right way up (mirrored, with a negative height, from the lowest of its rows).
  const int ys_top = f.top_down ? ys : (hs >= 0 ? f.height - ys - hs : f.height - ys - hs - 2);
  Spec s = Rects(xd, yd, wd, hd, xs, ys_top, ws, hs);
  s.rop = rop & 0x00FFFFFF;
  s.mode = StretchModeOf(hdc);
  if (!s.mode) return static_cast<int>(GDI_ERROR);
  if (!TransferFromPicture(hdc, *px, s)) return static_cast<int>(GDI_ERROR);
  return std::abs(hs);
}

int SetDIBitsToDevice(HDC hdc, int xd, int yd, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage) {
  DibFormat f;
  if (!bits || !DibFormat::Parse(bmi, usage, 0, &f) || !PixelsFit(f.width, f.height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto px = PictureOfDib(f, static_cast<const uint8_t*>(bits), start, lines);
  const int wi = static_cast<int>(w), hi = static_cast<int>(h);
  Spec s = Rects(xd, yd, wi, hi, xs, f.top_down ? ys : f.height - ys - hi, wi, hi);
  if (!TransferFromPicture(hdc, *px, s)) return 0;
  return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(f.height)));
}

BOOL TransparentBlt(HDC hdc, int xd, int yd, int wd, int hd, HDC hdc_src, int xs, int ys, int ws, int hs,
                    UINT transparent) {
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint32_t key = PixelOf(transparent & 0xFFFFFF);
  Spec s = Rects(xd, yd, wd, hd, xs, ys, ws, hs);
  // The colour key is compared with the source's own colours, before any conversion.
  bool source_mono = false;
  uint32_t bk = kWhite;
  {
    Guard g(Lock());
    DCObj* sdc = FindDC(hdc_src);
    DCObj* ddc = FindDC(hdc);
    if (!sdc || !ddc) return FALSE;
    source_mono = sdc->kind == DCObj::Kind::kMemory && sdc->st.bitmap->Mono();
    bk = PixelOf(ddc->st.bk & 0xFFFFFF);
  }
  s.combine = [key, source_mono, bk](uint32_t sp, uint32_t, uint32_t* out) {
    // A monochrome source arrives already in the destination's text and background colours.
    const uint32_t own = source_mono ? ((sp & kColourBits) == bk ? kWhite : 0) : sp;
    if ((own & kColourBits) == key) return false;
    *out = sp & kColourBits;
    return true;
  };
  return Transfer(hdc, hdc_src, s);
}

BOOL AlphaBlend(HDC hdc, int xd, int yd, int wd, int hd, HDC hdc_src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION bf) {
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0 || bf.BlendOp != AC_SRC_OVER || (bf.AlphaFormat & ~AC_SRC_ALPHA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    // The source rectangle must lie inside the source.
    Guard g(Lock());
    DCObj* sdc = FindDC(hdc_src);
    if (!sdc) return FALSE;
    if (sdc->kind == DCObj::Kind::kMemory) {
      const BitmapObj& b = *sdc->st.bitmap;
      if (xs < 0 || ys < 0 || xs + ws > b.Width() || ys + hs > b.Height()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
    }
  }
  const uint32_t sca = bf.SourceConstantAlpha;
  const bool per_pixel = (bf.AlphaFormat & AC_SRC_ALPHA) != 0;
  Spec s = Rects(xd, yd, wd, hd, xs, ys, ws, hs);
  s.combine = [sca, per_pixel](uint32_t sp, uint32_t dp, uint32_t* out) {
    auto div255 = [](uint32_t v) { return (v + 127) / 255; };
    uint32_t r = 0;
    if (per_pixel) {
      // The source is premultiplied; the constant alpha scales all of it.
      const uint32_t sa = div255(Channel(sp, 24) * sca);
      for (int shift : {0, 8, 16}) {
        const uint32_t sc = div255(Channel(sp, shift) * sca);
        r |= std::min<uint32_t>(255, sc + div255(Channel(dp, shift) * (255 - sa))) << shift;
      }
      r |= std::min<uint32_t>(255, sa + div255(Channel(dp, 24) * (255 - sa))) << 24;
    } else {
      for (int shift : {0, 8, 16, 24}) {
        r |= div255(Channel(sp, shift) * sca + Channel(dp, shift) * (255 - sca)) << shift;
      }
    }
    *out = r;
    return true;
  };
  return Transfer(hdc, hdc_src, s);
}
