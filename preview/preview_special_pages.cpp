// Pages that replace or overlay the normal page: the tiles of a poster, an envelope
// with its two addresses, and three panels of fan-folded banner paper.
#include <algorithm>
#include <iterator>
#include <cmath>

#include "platform/wformat.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Height;
using preview::Line;
using preview::Outline;
using preview::Selected;
using preview::TruncToLong;
using preview::Width;

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Draws the cuts first, then the tiles between them, then a shadow just outside the right and
// bottom edges. Selected gets false for stock objects and true for objects created on the spot.
void CPagePreview::DrawPosterGrid() {
  if (m_dwPosterOptionIndex > 3) return;
  HDC dc = m_hMemDC;
  const RECT& A = m_rcPaintArea;
  // Index 0 to 3 gives 2 to 5 tiles per side, so the largest grid reads 25 flags, as many as
  // PreviewState::adwTileFlags holds.
  const LONG n = static_cast<LONG>(m_dwPosterOptionIndex) + 2;
  const LONG W = Width(A), H = Height(A);
  // Multiplying before dividing puts gx(n) exactly on the right edge: with W = 100 and n = 3 the
  // cuts are at 33 and 66, while 3 * (W / n) would stop at 99.
  auto gx = [&](LONG k) { return A.left + k * W / n; };
  auto gy = [&](LONG k) { return A.top + k * H / n; };

  {
    // The cuts between the tiles, as bars two pixels wide.
    Selected pen(dc, GetStockObject(BLACK_PEN), false);
    Selected brush(dc, CreateSolidBrush(RGB(128, 128, 128)), true);
    for (LONG k = 1; k < n; ++k) {
      Rectangle(dc, gx(k) - 1, A.top, gx(k) + 1, A.bottom);
      Rectangle(dc, A.left, gy(k) - 1, A.right, gy(k) + 1);
    }
  }
  for (LONG row = 0; row < n; ++row) {
    for (LONG col = 0; col < n; ++col) {
      // Inner edges keep clear of the bars. GDI leaves out the right edge, so a cut at 33 covers
      // pixels 32 and 33, the first tile ends at 31 and the second starts at 34.
      const RECT tile{col == 0 ? A.left : gx(col) + 1, row == 0 ? A.top : gy(row) + 1,
                      col == n - 1 ? A.right : gx(col + 1) - 1, row == n - 1 ? A.bottom : gy(row + 1) - 1};
      Selected pen(dc, GetStockObject(BLACK_PEN), false);
      // Flags run row by row with stride n, not 5: in a grid of 3, row 1, column 2 is flag 5. An
      // unflagged tile is filled light grey, hiding what was painted there.
      if (m_adwTileFlags[row * n + col]) {
        Outline(dc, tile);
        Selected frame(dc, CreatePen(PS_SOLID, 4, RGB(255, 255, 255)), true);
        RECT inner = tile;
        InflateRect(&inner, -4, -4);
        Outline(dc, inner);
      } else {
        Selected brush(dc, GetStockObject(LTGRAY_BRUSH), false);
        Rectangle(dc, tile.left, tile.top, tile.right, tile.bottom);
      }
    }
  }
  Selected shadow(dc, CreatePen(PS_SOLID, 4, RGB(113, 113, 113)), true);
  Line(dc, A.left + 1, A.bottom + 2, A.right, A.bottom + 2);
  Line(dc, A.right + 2, A.top + 2, A.right + 2, A.bottom + 2);
}

// Background and border are painted before the clip is set; strokes, watermark and page number are
// drawn under it, and the null region at the end lifts it for whatever is drawn next.
void CPagePreview::DrawEnvelopePage(LONG lPage) {
  HDC dc = m_hMemDC;
  const RECT& c = m_rcCell;
  if (MultiplePages()) {
    FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (m_dwBorders) {
      Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(0, 0, 0)), true);
      Outline(dc, c);
    }
  }
  DrawFitOutlines();
  SelectPageClip(m_dwPagesPerSheetCode == 1 && !m_dwFitToPaper, TRUE);

  const LONG b = m_lMarginBand, step = m_lLineStep;
  const LONG fifth = m_lCellWidth / 5;
  POINT shift = ContentShift();
  {
    Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(128, 128, 128)), true);
    // The sender's address in the corner, the recipient's in the middle.
    for (LONG i = 0; i < 3; ++i) {
      const LONG x = c.left + b + shift.x, y = c.top + b + i * step + shift.y;
      Line(dc, x, y, x + fifth, y);
    }
    for (LONG i = 0; i < 4; ++i) {
      // In a cell 200 wide and 100 high the recipient's lines start 80 + b from the left and 40 +
      // b from the top and run for 80 pixels; the sender's are 40 long.
      const LONG x = c.left + b + 2 * fifth + shift.x;
      const LONG y = c.top + b + (2 * m_lCellHeight) / 5 + i * step + shift.y;
      Line(dc, x, y, x + 2 * fifth, y);
    }
  }
  if (!m_dwFirstPageOnly || lPage == 1) DrawWatermarkText();
  if (MultiplePages() && !m_dwBooklet) DrawPageNumber(lPage);
  SelectClipRgn(dc, nullptr);
}

// Each panel is filled white, then gets its strokes, its numbers and the fold it shares with the
// panel before, so the later steps lie on top. The curls follow after the last panel.
void CPagePreview::DrawBannerPage() {
  HDC dc = m_hMemDC;
  const LONG x0 = m_rcPaintArea.left, y0 = m_rcPaintArea.top;
  const LONG W = m_lCellWidth, H = m_lCellHeight;
  const bool portrait = m_wOrientation == 1;
  const double anglesPortrait[3] = {-35, 35, -20}, anglesLandscape[3] = {-5, 5, -5};
  LONG number = 1;

  for (LONG i = 1; i <= 3; ++i) {
    POINT P[4];
    // Corners go clockwise from the top left, and DrawBannerStrokes relies on that order. For W =
    // 90, H = 120 in portrait, panel 1 is (30,0) (89,0) (60,39) (0,39) and panel 2 starts with
    // (0,39) (60,39), so neighbours share an edge.
    if (portrait) {
      if (i != 2) {
        P[0] = {x0 + W / 3, y0 + (i - 1) * H / 3};
        P[1] = {x0 + W - 1, y0 + (i - 1) * H / 3};
        P[2] = {x0 + 2 * W / 3, y0 + i * H / 3 - 1};
        P[3] = {x0, y0 + i * H / 3 - 1};
      } else {
        P[0] = {x0, y0 + H / 3 - 1};
        P[1] = {x0 + 2 * W / 3, y0 + H / 3 - 1};
        P[2] = {x0 + W - 1, y0 + 2 * H / 3};
        P[3] = {x0 + W / 3, y0 + 2 * H / 3};
      }
    } else if (i != 2) {
      P[0] = {x0 + (i - 1) * W / 3, y0};
      P[1] = {x0 + i * W / 3, y0 + H / 3};
      P[2] = {x0 + i * W / 3, y0 + H - 1};
      P[3] = {x0 + (i - 1) * W / 3, y0 + 2 * H / 3 - 1};
    } else {
      P[0] = {x0 + W / 3, y0 + H / 3};
      P[1] = {x0 + 2 * W / 3, y0};
      P[2] = {x0 + 2 * W / 3, y0 + 2 * H / 3 - 1};
      P[3] = {x0 + W / 3, y0 + H - 1};
    }
    {
      Selected pen(dc, GetStockObject(BLACK_PEN), false);
      Selected brush(dc, GetStockObject(WHITE_BRUSH), false);
      Polygon(dc, P, 4);
    }
    DrawBannerStrokes(P, i);

    // The page numbers, turned with the panel.
    const LONG a = portrait ? P[3].x - P[2].x : P[1].x - P[0].x;
    const LONG bh = P[2].y - P[1].y;
    const LONG smaller = std::min(a, bh);
    // Guards the division below. In portrait a is normally negative, as P[3] lies left of P[2];
    // its sign cancels there, because a / 3 is then the minimum in the numerator too.
    if (smaller != 0 && number < 6) {
      const LONGLONG ppi = GetDeviceCaps(dc, LOGPIXELSY);
      // With 96 ppi, a = 30 and bh = 59 this is 533 * 10 / 30 = 177, then -16 after the division
      // by 11. GDI takes a negative height as character height.
      const LONGLONG height = -(((ppi * 400) / 72 * std::min(a / 3, bh)) / smaller) / 11;
      const double angle = portrait ? anglesPortrait[i - 1] : anglesLandscape[i - 1];
      HFONT font = CreatePreviewFont(static_cast<LONG>(std::clamp<LONGLONG>(height, -32767, 32767)),
                                     TruncToLong(angle * 10), FW_SEMIBOLD, FALSE, u"Arial");
      Selected selected(dc, font, true);
      // Along the middle of the panel, at its first and second third.
      const double mx0 = (P[0].x + P[3].x) / 2.0, my0 = (P[0].y + P[3].y) / 2.0;
      const double mx1 = (P[1].x + P[2].x) / 2.0, my1 = (P[1].y + P[2].y) / 2.0;
      // number runs on across the panels: 1 and 2, then 3 and 4, and the last panel stops after 5.
      for (int k = 1; k <= 2 && number < 6; ++k, ++number) {
        WCHAR text[5];
        StringCchPrintfW(text, std::size(text), u"%d", static_cast<int>(number));
        SIZE extent{0, 0};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        const double cx = mx0 + (mx1 - mx0) * k / 3, cy = my0 + (my1 - my0) * k / 3;
        // The start point that puts the turned text's middle on (cx, cy).
        const double t = angle * kPi / 180, hw = extent.cx / 2.0, hh = extent.cy / 2.0;
        // The extent is measured as if the text were level, so the offset (hw, hh) from its top
        // left corner to its middle is turned by the angle here.
        const LONG x = TruncToLong(cx - (hw * std::cos(t) + hh * std::sin(t)));
        const LONG y = TruncToLong(cy - (hh * std::cos(t) - hw * std::sin(t)));
        DrawNumberWithHalo(x, y, text);
      }
    }

    if (i >= 2) {
      // The fold with the panel before: white, dotted black over it.
      const POINT from = P[0], to = portrait ? P[1] : P[3];
      {
        Selected pen(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), true);
        Line(dc, from.x, from.y, to.x, to.y);
      }
      Selected pen(dc, CreatePen(PS_DOT, 1, RGB(0, 0, 0)), true);
      // Transparent mode keeps the gaps of the dotted pen unfilled, so the white line shows
      // through them.
      const int mode = SetBkMode(dc, TRANSPARENT);
      Line(dc, from.x, from.y, to.x, to.y);
      SetBkMode(dc, mode);
    }
  }
  DrawBannerCurls();
}

void CPagePreview::DrawBannerStrokes(const POINT* P, LONG lPanel) {
  HDC dc = m_hMemDC;
  const bool portrait = m_wOrientation == 1;
  const LONG b = std::max<LONG>(m_lMarginBand, 2), step = 3;
  Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(128, 128, 128)), true);
  // Strokes 4 to 9 are left out as a gap in the text; the last panel keeps just strokes 0 to 3, as
  // if the text ended there.
  auto skipped = [&](int k) { return lPanel == 3 ? k > 3 : (k >= 4 && k <= 9); };
  if (portrait) {
    // Horizontal strokes between the slanted sides, each further along the slant.
    const LONG top = P[0].y + b, bottom = P[3].y - b;
    for (int k = 0; top + k * step < bottom; ++k) {
      if (skipped(k)) continue;
      const LONG y = top + k * step;
      // f is how far down the panel y lies, and both slanted sides are interpolated there. For
      // panel 1 with W = 90, H = 120 and b = 5, the first stroke has f = 5 / 39 and runs from x =
      // 31 to 80.
      const double f = double(y - P[0].y) / std::max<LONG>(P[3].y - P[0].y, 1);
      const double xl = P[0].x + (P[3].x - P[0].x) * f, xr = P[1].x + (P[2].x - P[1].x) * f;
      Line(dc, TruncToLong(xl) + b, y, TruncToLong(xr) - b, y);
    }
  } else {
    // Strokes that follow the slanted top and bottom of the panel.
    const LONG left = P[0].x + b, right = P[1].x - b;
    // The shorter vertical side less both margins limits the strokes, which keeps the lowest one
    // above the slanted bottom edge.
    const LONG depth = std::min(P[3].y - P[0].y, P[2].y - P[1].y) - 2 * b;
    for (int k = 0; k * step < depth; ++k) {
      if (skipped(k)) continue;
      const double f0 = double(left - P[0].x) / std::max<LONG>(P[1].x - P[0].x, 1);
      const double f1 = double(right - P[0].x) / std::max<LONG>(P[1].x - P[0].x, 1);
      const LONG y0 = TruncToLong(P[0].y + (P[1].y - P[0].y) * f0) + b + k * step;
      const LONG y1 = TruncToLong(P[0].y + (P[1].y - P[0].y) * f1) + b + k * step;
      Line(dc, left, y0, right, y1);
    }
  }
}

void CPagePreview::DrawBannerCurls() {
  HDC dc = m_hMemDC;
  const LONG x0 = m_rcPaintArea.left, y0 = m_rcPaintArea.top;
  const LONG W = m_lCellWidth, H = m_lCellHeight;
  // The unit of the curls' size: a 600 by 800 cell gives 15, and a tiny one still gets 2.
  const LONG u = std::max<LONG>(std::min(W, H) / 40, 2);
  POINT curls[2][4];
  if (m_wOrientation == 1) {
    // Where the first fold ends on the right and the second on the left.
    const POINT f1{x0 + 2 * W / 3, y0 + H / 3 - 1}, f2{x0 + W / 3, y0 + 2 * H / 3};
    curls[0][0] = f1;
    curls[0][1] = {f1.x + 2 * u, f1.y - u};
    curls[0][2] = {f1.x + 3 * u, f1.y + u};
    curls[0][3] = {f1.x + u, f1.y + u};
    curls[1][0] = f2;
    curls[1][1] = {f2.x - 2 * u, f2.y - u};
    curls[1][2] = {f2.x - 3 * u, f2.y + u};
    curls[1][3] = {f2.x - u, f2.y + u};
  } else {
    const POINT f1{x0 + W / 3, y0 + 2 * H / 3 - 1}, f2{x0 + 2 * W / 3, y0 + H / 3};
    curls[0][0] = f1;
    curls[0][1] = {f1.x - u, f1.y + 2 * u};
    curls[0][2] = {f1.x + u, f1.y + 3 * u};
    curls[0][3] = {f1.x + u, f1.y + u};
    curls[1][0] = f2;
    curls[1][1] = {f2.x - u, f2.y - 2 * u};
    curls[1][2] = {f2.x + u, f2.y - 3 * u};
    curls[1][3] = {f2.x + u, f2.y - u};
  }
  Selected pen(dc, GetStockObject(BLACK_PEN), false);
  Selected brush(dc, CreateSolidBrush(PreviewColor(128, 128, 128)), true);
  for (const auto& curl : curls) Polygon(dc, curl, 4);
}
