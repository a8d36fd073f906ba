// One cell of the sheet: where it lies, and the normal page drawn in it (a grey text
// body, the orientation mark and a bar chart on the first page, the watermark and the
// page number).
#include <algorithm>
#include <iterator>

#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Height;
using preview::Line;
using preview::Outline;
using preview::Selected;
using preview::Width;

// Places one cell of the sheet and draws its page into the memory picture, m_hMemDC.
// DrawPreviewPage stores the cell in m_rcCell and picks envelope, banner, folded or normal
// drawing; the methods after it read that rectangle, so it has to be set first. DrawNormalPage
// works from back to front: outlines, border, clip, text lines, then on the first page the mark
// and the chart over them. Codes 2 to 6 count as several pages, which allows borders and page
// numbers outside a booklet.
bool CPagePreview::MultiplePages() const { return m_dwPagesPerSheetCode >= 2 && m_dwPagesPerSheetCode <= 6; }

// Rows and columns count from 1, and a gap lies before the first cell too. With the paint area at
// 10, cells 50 wide and gaps of 4, column 1 runs from 14 to 64 and column 2 starts at 68.
void CPagePreview::DrawPreviewPage(LONG lRow, LONG lColumn) {
  RECT& c = m_rcCell;
  c.left = m_rcPaintArea.left + (lColumn - 1) * m_lCellWidth + lColumn * m_lHorizontalGap;
  c.top = m_rcPaintArea.top + (lRow - 1) * m_lCellHeight + lRow * m_lVerticalGap;
  c.right = c.left + m_lCellWidth;
  c.bottom = c.top + m_lCellHeight;

  if (!m_dwLargeFormat && m_dwFitToPaper && m_dwScaleToFit && !m_dwBooklet) {
    // The scaled page sits in the middle of the target paper, never beyond it.
    const RECT& p = m_rcPaper;
    c.left = p.left + (Width(p) - m_lCellWidth) / 2;
    c.top = p.top + (Height(p) - m_lCellHeight) / 2;
    c.right = c.left + m_lCellWidth;
    c.bottom = c.top + m_lCellHeight;
    // The axes are clamped separately. A cell 120 wide on a paper from 100 to 200 would start at
    // 90, so it takes the paper's 100 to 200 instead. m_lCellWidth keeps its 120, and later code
    // that uses it still sees the unclamped size.
    if (c.left < p.left || c.right > p.right) {
      c.left = p.left;
      c.right = p.right;
    }
    if (c.top < p.top || c.bottom > p.bottom) {
      c.top = p.top;
      c.bottom = p.bottom;
    }
  }

  // The envelope is tested first and so wins over the banner. The counter goes up before the call,
  // so the first page drawn after PaintPreview's reset to 0 is number 1.
  if (m_dwEnvelope) {
    DrawEnvelopePage(++m_lPageCounter);
  } else if (!m_dwBanner) {
    if (m_lFoldingIndex == 2 || m_lFoldingIndex == 3 || m_lFoldingIndex == 7) {
      DrawFoldedSheet();
    } else {
      DrawNormalPage(++m_lPageCounter);
    }
  } else {
    DrawBannerPage();
  }

  // Comes after the page so that the grid lies on top of it.
  if (m_dwPoster && m_dwPagesPerSheetCode == 1 && m_wDuplex == 1) DrawPosterGrid();
}

// Does nothing when the target paper equals the page's own, since both outlines would coincide. In
// large format just the paper's outline is drawn.
void CPagePreview::DrawFitOutlines() {
  if (!m_dwFitToPaper || m_dwTargetEqualsPaper || m_dwBooklet) return;
  HDC dc = m_hMemDC;
  // Rectangle also fills its inside; the hollow brush keeps what is already painted there.
  Selected brush(dc, GetStockObject(HOLLOW_BRUSH), false);
  if (!m_dwLargeFormat) {
    // The document's page, dotted, inside the paper it is printed on.
    Selected pen(dc, CreatePen(PS_DOT, 1, RGB(128, 128, 128)), true);
    // In the opaque background mode GDI fills the gaps of a dotted pen with the background colour,
    // so light grey is set for this one outline and then put back.
    const COLORREF bk = SetBkColor(dc, RGB(192, 192, 192));
    Rectangle(dc, m_rcCell.left, m_rcCell.top, m_rcCell.right, m_rcCell.bottom);
    SetBkColor(dc, bk);
  }
  Selected pen(dc, GetStockObject(BLACK_PEN), false);
  Rectangle(dc, m_rcPaper.left, m_rcPaper.top, m_rcPaper.right, m_rcPaper.bottom);
}

// The move applied to a page below 100 percent. Centred, a cell of 100 by 140 in a paint area of
// 200 by 280 moves by 50 and 70. Otherwise a start one margin band inside the cell ends up one
// cell gap inside it, because the band is taken off and the gap put on.
POINT CPagePreview::ContentShift() const {
  if (m_dwLargeFormat && !(m_dwPdl == 5 && m_dwBitmapMode)) return POINT{0, 0};
  if (m_lScale >= 100) return POINT{0, 0};
  if (m_dwCenterOnPage) {
    return POINT{Width(m_rcPaintArea) / 2 - m_lCellWidth / 2, Height(m_rcPaintArea) / 2 - m_lCellHeight / 2};
  }
  return POINT{m_lCellGap - m_lMarginBand, m_lCellGap - m_lMarginBand};
}

// bWholeArea wins over bPaperOnly; with neither set, the clip is the part of the cell that lies on
// the paper. The clip stays selected until the caller removes it.
void CPagePreview::SelectPageClip(BOOL bWholeArea, BOOL bPaperOnly) {
  RECT clip;
  if (bWholeArea) {
    clip = m_rcPaintArea;
  } else if (bPaperOnly) {
    clip = m_rcPaper;
  } else if (!IntersectRect(&clip, &m_rcCell, &m_rcPaper)) {
    clip = RECT{0, 0, 0, 0};
  }
  // One pixel less on each side keeps the content off the outlines. An empty 0,0,0,0 becomes
  // 1,1,-1,-1 here and is clamped to 1,1,1,1 below, a clip that lets nothing through.
  InflateRect(&clip, -1, -1);
  if (clip.right < clip.left) clip.right = clip.left;
  if (clip.bottom < clip.top) clip.bottom = clip.top;
  HRGN region = CreateRectRgnIndirect(&clip);
  SelectClipRgn(m_hMemDC, region);
  // SelectClipRgn works with a copy of the region, so the handle can go at once.
  DeleteObject(region);
}

void CPagePreview::DrawNormalPage(LONG lPage) {
  HDC dc = m_hMemDC;
  DrawFitOutlines();

  auto border = [&] {
    if (!m_dwBorders || !MultiplePages() || m_dwBooklet) return;
    Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(0, 0, 0)), true);
    Outline(dc, m_rcCell);
  };
  border();
  // A single page without fit to paper may use the whole paint area; otherwise the content is held
  // to the cell and the paper.
  SelectPageClip(m_dwPagesPerSheetCode == 1 && !m_dwFitToPaper, FALSE);
  border();

  // Saving roll paper moves the text body by the margin band towards the cut.
  LONG dx = 0, dy = 0;
  if (m_dwSaveRollPaper) {
    const WORD o = m_wEffectiveOrientation;
    if ((o == 1 && m_dwRotate90) || (o == 2 && !m_dwRotate90)) {
      dx = m_lMarginBand;
    } else {
      dy = m_lMarginBand;
    }
  }

  DrawContentLines(lPage, dx, dy);
  // In a booklet page 1 is the cover, so page 2 carries what the first page carries elsewhere.
  const bool first = (lPage == 1 && !m_dwBooklet) || (lPage == 2 && m_dwBooklet);
  if (first) {
    // The mark and the chart clear a white patch for themselves, so they must follow the text
    // lines.
    DrawOrientationMark(dx, dy);
    DrawSamplePicture(dx, dy);
  }
  if (m_dwClassCode == 3 && (!m_dwFirstPageOnly || first)) DrawWatermarkText();
  if (MultiplePages() && !m_dwBooklet) DrawPageNumber(lPage);
  // Without this the next cell's outlines would be cut to this cell.
  SelectClipRgn(dc, nullptr);
}

void CPagePreview::DrawContentLines(LONG lPage, LONG dx, LONG dy) {
  HDC dc = m_hMemDC;
  const LONG b = m_lMarginBand, g = m_lCellGap, step = m_lLineStep;
  const RECT& c = m_rcCell;
  LONG x0 = c.left - dx + b, x1 = c.right - b + dx;
  LONG xm = x0 / 2 + x1 / 2;
  LONG y = c.top - dy + b;
  // The text stops at the nearer of the cell's lower margin and the visible area's lower edge.
  LONG yEnd = std::min(c.bottom - b, m_rcPaintArea.bottom - g) + dy;
  if (!m_dwLargeFormat || (m_dwPdl == 5 && m_dwBitmapMode)) {
    if (m_lScale < 100) {
      const POINT s = ContentShift();
      x0 += s.x;
      x1 += s.x;
      xm += s.x;
      y += s.y;
      yEnd += s.y;
    } else if (m_lScale > 100) {
      // An enlarged page runs past the visible area, so full lines go to its right edge, and a
      // midpoint outside the lines is pulled to that edge.
      x1 = m_rcPaintArea.right;
      if (xm < x0 || xm > x1) xm = x1;
    }
  }
  // A paragraph takes a quarter of the free height but at least three steps. With a step of 4 and
  // 200 free, the limit is 50: the first line at 0, full lines at 4 to 44, the short one at 48,
  // and the next paragraph at 56.
  const LONG paragraph = std::max((c.bottom - b - y) / 4, 3 * step);

  Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(128, 128, 128)), true);
  int paragraphs = 0;
  // The loop relies on a step above zero, as nothing else moves y on.
  while (y < yEnd) {
    const LONG start = y;
    Line(dc, x0 + b, y, x1, y);  // the indented first line
    y += step;
    while (y < yEnd && y - start + step < paragraph) {
      Line(dc, x0, y, x1, y);
      y += step;
    }
    if (y < yEnd) {
      Line(dc, x0, y, xm, y);  // the short last line
      y += step;
    }
    // The first page of a booklet is its cover: two paragraphs only.
    if (++paragraphs == 2 && lPage == 1 && m_dwBooklet) break;
    y += step;  // the space between paragraphs
  }
}

void CPagePreview::DrawOrientationMark(LONG dx, LONG dy) {
  HDC dc = m_hMemDC;
  const LONG b = m_lMarginBand;
  // The unit is a twentieth of the cell's shorter inner side, never below 1. An inner side of 200
  // gives 10, and a letter 50 high and 41 wide.
  const LONG u = std::max(std::min(m_lCellWidth - 2 * b, m_lCellHeight - 2 * b) / 20, 1);
  LONG x0 = m_rcCell.left + b - dx, y0 = m_rcCell.top + b - dy;
  const POINT s = ContentShift();
  x0 += s.x;
  y0 += s.y;

  RECT white{x0 - 1, y0 - 1, x0 + 5 * u + 1, y0 + 5 * u + 2};
  HBRUSH whiteBrush = CreateSolidBrush(PreviewColor(255, 255, 255));
  FillRect(dc, &white, whiteBrush);
  DeleteObject(whiteBrush);

  COLORREF fill = PreviewColor(64, 64, 64);
  // Sepia tones the dark grey, not the blue, so the mark keeps the weight it has in grey.
  if (m_dwColorPrinting && !m_dwGrayscale) fill = m_dwSepia ? MapToPreviewTone(fill) : PreviewColor(0, 0, 255);
  // A capital E.
  const POINT e[] = {
      {x0, y0},
      {x0, y0 + 5 * u},
      {x0 + 4 * u + 1, y0 + 5 * u},
      {x0 + 4 * u + 1, y0 + 4 * u},
      {x0 + u + 1, y0 + 4 * u},
      {x0 + u + 1, y0 + 3 * u},
      {x0 + 3 * u + 1, y0 + 3 * u},
      {x0 + 3 * u + 1, y0 + 2 * u},
      {x0 + u + 1, y0 + 2 * u},
      {x0 + u + 1, y0 + u},
      {x0 + 4 * u + 1, y0 + u},
      {x0 + 4 * u + 1, y0},
  };
  Selected pen(dc, GetStockObject(NULL_PEN), false);
  Selected brush(dc, CreateSolidBrush(fill), true);
  Polygon(dc, e, static_cast<int>(std::size(e)));
}

void CPagePreview::DrawSamplePicture(LONG dx, LONG dy) {
  HDC dc = m_hMemDC;
  const LONG b = m_lMarginBand, g = m_lCellGap;
  const RECT& c = m_rcCell;
  const LONG s = std::min(m_lCellWidth - 2 * b, m_lCellHeight - 2 * b) / 2;
  // The square hangs from the cell's lower left margin, its side half the shorter inner side; dx
  // stretches it to the left and dy downwards.
  RECT sq{c.left + b - dx, c.bottom - b - s, c.left + b + s, c.bottom - b + dy};
  if (m_lScale < 100 && (!m_dwLargeFormat || (m_dwPdl == 5 && m_dwBitmapMode))) {
    if (m_dwCenterOnPage) {
      OffsetRect(&sq, Width(m_rcPaintArea) / 2 - m_lCellWidth / 2,
                 Height(m_rcPaintArea) / 2 - m_lCellHeight / 2 - b);
    } else {
      OffsetRect(&sq, g - b, 0);
    }
  }
  if (sq.top > m_rcPaintArea.bottom - g) return;

  // Integer division makes this 0 below 100 percent, 1 from 100 to 199 and 2 at 200, so a reduced
  // page gets neither the nudge nor the white rim. The rim is 2 * k wide: the square grows by 3 *
  // k, is filled, and shrinks by 2 * k.
  const LONG k = m_lScale / 100;
  OffsetRect(&sq, 2 * k, -2 * k);
  InflateRect(&sq, 3 * k, 3 * k);
  HBRUSH white = CreateSolidBrush(PreviewColor(255, 255, 255));
  FillRect(dc, &sq, white);
  DeleteObject(white);
  InflateRect(&sq, -2 * k, -2 * k);

  COLORREF bars[4];
  if (m_dwColorPrinting && !m_dwGrayscale) {
    bars[0] = PreviewColor(255, 0, 0);
    bars[1] = PreviewColor(255, 255, 0);
    bars[2] = PreviewColor(0, 255, 0);
    bars[3] = PreviewColor(0, 0, 255);
    if (m_dwSepia) {
      bars[0] = MapToPreviewTone(bars[0]);
      bars[1] = MapToPreviewTone(bars[1]);
      bars[2] = MapToPreviewTone(bars[2]);
      bars[3] = MapToPreviewTone(PreviewColor(64, 64, 64));
    }
  } else {
    bars[0] = PreviewColor(117, 117, 117);
    bars[1] = PreviewColor(243, 243, 243);
    bars[2] = PreviewColor(204, 204, 204);
    bars[3] = PreviewColor(64, 64, 64);
  }
  const LONG u = std::max<LONG>(s / 10, 1);
  const LONG L = sq.left, T = sq.top, B = sq.bottom;
  // Bars are two units wide and touch, with one unit free at the left. For a side of 100 they span
  // 10 to 30, 30 to 50, 50 to 70 and 70 to 90, with tops 70, 40, 50 and 20 below the square's top.
  const LONG tops[4] = {T + 7 * u, T + 4 * u, T + 5 * u, T + 2 * u};
  for (int i = 0; i < 4; ++i) {
    RECT bar{L + (2 * i + 1) * u, tops[i], L + (2 * i + 3) * u, B};
    HBRUSH brush = CreateSolidBrush(bars[i]);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
  }
  Selected pen(dc, CreatePen(PS_SOLID, 1, PreviewColor(0, 0, 0)), true);
  Outline(dc, sq);
}
