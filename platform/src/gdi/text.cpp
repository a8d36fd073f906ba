// TextOutW and ExtTextOutW: glyphs of the context's font, one bit per pixel, in the text
// colour, at the point the text alignment names, along the font's escapement.
#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "font_faces.h"
#include "gdi_internal.h"
#include "platform/lasterror.h"
#include "raster.h"

namespace kv::gdi {

namespace {

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return Vec{a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return Vec{a.x * k, a.y * k}; }

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A parallelogram from c along u for w and along v for h.
void FillBox(Target& t, const Paint& p, Vec c, Vec u, Vec v, double w, double h) {
  const std::vector<std::pair<double, double>> pts = {
      {c.x, c.y}, {(c + u * w).x, (c + u * w).y}, {(c + u * w + v * h).x, (c + u * w + v * h).y},
      {(c + v * h).x, (c + v * h).y}};
  int top = 0;
  const auto rows = PolygonRows(pts, {4}, ALTERNATE, &top);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i = 0; i < rows[r].size(); i += 2) PaintSpan(t, p, top + static_cast<int>(r), rows[r][i], rows[r][i + 1]);
  }
}

void PaintGlyph(Target& t, const Paint& p, FT_GlyphSlot g, int x, int y) {
  const FT_Bitmap& bm = g->bitmap;
  for (unsigned row = 0; row < bm.rows; ++row) {
    const unsigned char* bits = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    const int py = y - g->bitmap_top + static_cast<int>(row);
    for (unsigned col = 0; col < bm.width;) {
      if (!(bits[col >> 3] & (0x80 >> (col & 7)))) {
        ++col;
        continue;
      }
      const unsigned start = col;
      while (col < bm.width && (bits[col >> 3] & (0x80 >> (col & 7)))) ++col;
      const int px = x + g->bitmap_left;
      PaintSpan(t, p, py, px + static_cast<int>(start), px + static_cast<int>(col));
    }
  }
}

BOOL Draw(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  Guard g(Lock());
  DCObj* dc = FindDC(hdc);
  if (!dc) return FALSE;
  if (count && !text) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Target t = TargetOf(*dc);
  const Mapping m = MappingOf(*dc);
  const RealFont& font = Realize(dc->st.font->lf);
  const std::vector<char32_t> cps = CodePoints(text, count);
  std::vector<int> advances;
  size_t unit = 0;
  for (char32_t c : cps) {
    int a = dx ? dx[unit] : AdvanceOf(font, c);
    if (dx && c >= 0x10000 && unit + 1 < count) a += dx[unit + 1];
    advances.push_back(a);
    unit += c >= 0x10000 ? 2 : 1;
  }
  int width = 0;
  for (int a : advances) width += a;

  const UINT align = dc->st.align;
  if (align & TA_UPDATECP) {
    x = dc->st.pos.x;
    y = dc->st.pos.y;
  }
  // The baseline's direction and the direction down the glyphs, in device space.
  const double th = font.escapement;
  auto linear = [&m](Vec v) { return Vec{v.x * m.m11 + v.y * m.m21, v.x * m.m12 + v.y * m.m22}; };
  const Vec u = linear(Vec{std::cos(th), -std::sin(th)});
  const Vec v = linear(Vec{std::sin(th), std::cos(th)});
  double rx, ry;
  m.Map(x, y, &rx, &ry);
  double hshift = 0;
  if ((align & TA_CENTER) == TA_CENTER) {
    hshift = -width / 2;
  } else if (align & TA_RIGHT) {
    hshift = -width;
  }
  // A mirrored context runs the text from its reference point leftwards.
  if (m.rtl) hshift = -width - hshift;
  double vshift = font.tm.tmAscent;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    vshift = 0;
  } else if (align & TA_BOTTOM) {
    vshift = -font.tm.tmDescent;
  }
  const Vec base = Vec{rx, ry} + u * hshift + v * vshift;
  const Vec cell = base + v * (-font.tm.tmAscent);

  const uint32_t bk = TargetColour(t, dc->st.bk);
  if ((options & ETO_OPAQUE) && rect) PaintRect(t, SolidPaint(bk, R2_COPYPEN), m.MapRect(*rect));
  Target clipped = t;
  if ((options & ETO_CLIPPED) && rect) {
    clipped.clip = Region::Combine(t.clip, Region::FromRect(m.MapRect(*rect)), RGN_AND);
  }
  if (dc->st.bk_mode == OPAQUE) FillBox(clipped, SolidPaint(bk, R2_COPYPEN), cell, u, v, width, font.tm.tmHeight);

  const Paint ink = SolidPaint(TargetColour(t, dc->st.text), R2_COPYPEN);
  const bool upright = std::abs(u.x - 1) < 1e-9 && std::abs(u.y) < 1e-9 && std::abs(v.y - 1) < 1e-9;
  // FreeType's matrix works with y up.
  const long matrix[4] = {Round(u.x * 65536), Round(-v.x * 65536), Round(-u.y * 65536), Round(v.y * 65536)};
  double pen = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    FT_GlyphSlot slot = RenderGlyph(font, cps[i], upright ? nullptr : matrix);
    if (slot) {
      if (upright) {
        PaintGlyph(clipped, ink, slot, Round(base.x) + static_cast<int>(pen), Round(base.y));
      } else {
        const Vec at = base + u * pen;
        PaintGlyph(clipped, ink, slot, Round(at.x), Round(at.y));
      }
    }
    pen += advances[i];
  }
  if (font.underline) {
    FillBox(clipped, ink, base + v * font.underline_offset, u, v, width, font.underline_size);
  }
  if (font.strike_out) {
    FillBox(clipped, ink, base + v * (-font.strike_offset), u, v, width, font.strike_size);
  }
  if (align & TA_UPDATECP) dc->st.pos.x += width;
  Finish(t);
  return TRUE;
}

}  // namespace

}  // namespace kv::gdi

using namespace kv::gdi;

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Draw(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
  return Draw(hdc, x, y, options, rect, text, count, dx);
}
