// Where the paper lies in the button and how the pages of a sheet are laid out on it:
// recomputed at every paint from the settings last copied.
#include <algorithm>
#include <cmath>

#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Height;
using preview::TruncToLong;
using preview::Width;

namespace {

// The reference sheet, 11 x 17 inches in tenths of a millimetre.
constexpr LONG kReferenceWidth = 2794;
constexpr LONG kReferenceHeight = 4318;

// Paper sizes are in tenths of a millimetre: 2100 is about 8.27 inches.
constexpr double kTenthsPerInch = 254.0;

}  // namespace

// Rounds up from a first decimal of 4, not 5: 62.3 gives 62 and 62.45 gives 63.
LONG CPagePreview::RoundPreviewCoord(double x) {
  const LONG t = TruncToLong(x * 10);
  return t % 10 < 4 ? TruncToLong(std::floor(x)) : TruncToLong(std::ceil(x));
}

// Centres the paper in the button, scaled against the reference sheet. A longer side becomes its
// own reference, so the paper never outgrows its share. In orientation 1, a 2100 x 2970 paper in a
// 100 x 100 button becomes 47 x 60, placed at 26, 20.
RECT CPagePreview::PageRectInButton(const RECT& rect, LONG lWidth, LONG lHeight) const {
  // 64 bits, so that the products with the paper size below cannot overflow.
  const LONGLONG bw = Width(rect), bh = Height(rect);
  const double wref = std::max(lWidth, kReferenceWidth);
  const double href = std::max(lHeight, kReferenceHeight);
  RECT out = rect;
  LONG pw, ph;
  if (m_wEffectiveOrientation == 1) {
    pw = RoundPreviewCoord(static_cast<double>(lWidth * bw) * 0.62 / wref);
    ph = RoundPreviewCoord(static_cast<double>(lHeight * bh) * 0.87 / href);
  } else if (m_wEffectiveOrientation == 2) {
    pw = RoundPreviewCoord(static_cast<double>(lHeight * bw) * 0.85 / href);
    ph = RoundPreviewCoord(static_cast<double>(lWidth * bh) * 0.56 / wref);
  } else {
    // An unknown orientation gives an empty rectangle, which LayoutPreviewGrid replaces with the
    // reference size.
    out.right = out.left;
    out.bottom = out.top;
    return out;
  }
  out.left += static_cast<LONG>((bw - pw) / 2);
  out.top += static_cast<LONG>((bh - ph) / 2);
  out.right = out.left + pw;
  out.bottom = out.top + ph;
  return out;
}

LONG CPagePreview::LargeFormatPixels(double dInches) const {
  // Linear between the smallest and the largest paper; a side without length has none
  // (the scale per inch would divide by it).
  if (!(dInches > 0)) return 0;
  // The smallest width gives m_lMinPreviewSize and the largest m_lMaxPreviewSize; the two widths
  // must differ. With widths 10 to 50 and sizes 30 to 90, 30 inches give 60 pixels. Sizes outside
  // the range are not clamped.
  const double perInch =
      ((dInches - m_dMinPaperWidth) * (m_lMaxPreviewSize - m_lMinPreviewSize) / (m_dMaxPaperWidth - m_dMinPaperWidth) +
       m_lMinPreviewSize) /
      dInches;
  return TruncToLong(dInches * perInch);
}

// Keeps the button's top left corner instead of centring; orientation 2 swaps the sides.
RECT CPagePreview::LargeFormatPageRect(const RECT& rect, LONG lWidth, LONG lHeight) const {
  double w = lWidth / kTenthsPerInch, h = lHeight / kTenthsPerInch;
  if (!m_dwBitmapMode) {
    w = w * m_lScale / 100;
    h = h * m_lScale / 100;
  }
  const LONG pw = LargeFormatPixels(w), ph = LargeFormatPixels(h);
  RECT out = rect;
  if (m_wEffectiveOrientation == 2) {
    out.right = out.left + ph;
    out.bottom = out.top + pw;
  } else {
    out.right = out.left + pw;
    out.bottom = out.top + ph;
  }
  return out;
}

// Has to run before LayoutPreviewGrid, which reads m_rcPaintArea and m_lCellGap. The paper is the
// outline, the paint area the space for the pages.
void CPagePreview::ComputePreviewPageRect() {
  RECT r{0, 0, 0, 0};
  // Turns screen coordinates into the button's own; if the call fails, the rectangles start out
  // empty.
  if (GetWindowRect(m_hButton, &r)) MapWindowPoints(nullptr, m_hButton, reinterpret_cast<POINT*>(&r), 2);
  m_rcButton = r;
  m_rcPaintArea = r;
  m_rcPaper = r;
  // Set before place is called, as LargeFormatPixels reads it.
  if (m_dwLargeFormat) m_lMaxPreviewSize = 90;

  auto place = [&](LONG w, LONG h) {
    return m_dwLargeFormat ? LargeFormatPageRect(m_rcButton, w, h) : PageRectInButton(m_rcButton, w, h);
  };
  if (!m_dwBanner) {
    m_rcPaper = place(m_lPaperWidth, m_lPaperHeight);
    m_rcPaintArea = m_rcPaper;
  }
  if (m_dwFitToPaper) {
    // The grid keeps the document's paper while the outline shows the target paper.
    m_rcPaper = place(m_lTargetWidth, m_lTargetHeight);
    if (m_dwLargeFormat) m_rcPaintArea = m_rcPaper;
  }
  if (m_dwBooklet) m_rcPaintArea = m_rcPaper;

  // Comes after the last change to the paint area: 47 x 60 gives a gap of 3.
  m_lCellGap = (Width(m_rcPaintArea) + Height(m_rcPaintArea)) / 28;

  // Shortens only the outline, by two gaps; the paint area keeps its size.
  if (m_dwSaveRollPaper) {
    const WORD o = m_wEffectiveOrientation;
    const bool right = (o == 1 && m_dwRotate90) || (o == 2 && m_dwRotate90 && m_dwPdl == 5) ||
                       (o == 2 && !m_dwRotate90 && m_dwPdl != 5);
    if (right) {
      m_rcPaper.right -= 2 * m_lCellGap;
    } else {
      m_rcPaper.bottom -= 2 * m_lCellGap;
    }
  }
}

// Codes 1 to 6 stand for 1, 2, 4, 6, 9 and 16 pages, and any other code for one.
void CPagePreview::LayoutPreviewGrid() {
  LONG W = Width(m_rcPaintArea), H = Height(m_rcPaintArea);
  if (W == 0 || H == 0) {
    W = kReferenceWidth;
    H = kReferenceHeight;
  }
  const LONG g = m_lCellGap;
  const DWORD code = m_dwPagesPerSheetCode;
  const bool portrait = m_wOrientation == 1;
  switch (code) {
    case 2:
      m_lRows = portrait ? 1 : 2;
      m_lColumns = portrait ? 2 : 1;
      break;
    case 3:
      m_lRows = m_lColumns = 2;
      break;
    case 4:
      m_lRows = portrait ? 2 : 3;
      m_lColumns = portrait ? 3 : 2;
      break;
    case 5:
      m_lRows = m_lColumns = 3;
      break;
    case 6:
      m_lRows = m_lColumns = 4;
      break;
    default:
      m_lRows = m_lColumns = 1;
      break;
  }
  // Four, nine and sixteen pages keep the sheet's proportions; one, two and six pages
  // are laid on a sheet turned the other way.
  const LONGLONG a = (code == 3 || code == 5 || code == 6) ? LONGLONG{H} * 100 / W : LONGLONG{W} * 100 / H;
  // Held to at least 1 because the cell width is divided by it.
  const LONGLONG aspect = std::max<LONGLONG>(a, 1);

  // Spreads the space left over evenly, so it must run again after each change of the cell size.
  auto gaps = [&] {
    m_lVerticalGap = (H - m_lCellHeight * m_lRows) / (m_lRows + 1);
    m_lHorizontalGap = (W - m_lCellWidth * m_lColumns) / (m_lColumns + 1);
  };
  // Fits by height first, then by width if the columns get too tight. On 60 x 80 with a gap of 5,
  // code 3 gives cells of 24 x 32; code 2 in portrait would be 93 wide, so it falls back to 22 x
  // 16.
  m_lCellHeight = (H - g * (m_lRows + 1)) / m_lRows;
  m_lCellWidth = static_cast<LONG>(LONGLONG{m_lCellHeight} * 100 / aspect);
  gaps();
  if (m_lHorizontalGap < g / 2) {
    m_lCellWidth = (W - (m_lColumns + 1) * g) / m_lColumns;
    m_lCellHeight = static_cast<LONG>(LONGLONG{m_lCellWidth} * aspect / 100);
    gaps();
  }
  if (code == 1) {
    m_lCellWidth = W;
    m_lCellHeight = H;
    m_lVerticalGap = m_lHorizontalGap = 0;
  }
  // Large format is left out of the first case because LargeFormatPageRect applies m_lScale itself
  // outside bitmap mode. The gaps are not recomputed.
  if ((code == 1 && m_lScale != 100 && !m_dwLargeFormat) || (m_dwPdl == 5 && m_dwBitmapMode)) {
    m_lCellWidth = static_cast<LONG>(LONGLONG{m_lCellWidth} * m_lScale / 100);
    m_lCellHeight = static_cast<LONG>(LONGLONG{m_lCellHeight} * m_lScale / 100);
  }
  m_lMarginBand = m_dwBorderless ? 0 : m_lCellHeight / 28 + m_lCellWidth / 28;
  // Never below 2, however small the cell; a longer side of 80 gives 3.
  m_lLineStep = std::max<LONG>(std::max(m_lCellWidth, m_lCellHeight) / 24, 2);
}
