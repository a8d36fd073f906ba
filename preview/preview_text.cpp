// The two text overlays of a page: the watermark, in the user's font, size, style,
// colour, shade and angle, centred on the cell; and the page number of a multi-page
// sheet, blue with a white halo.
#include <algorithm>
#include <iterator>
#include <cmath>

#include "platform/wformat.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Height;
using preview::Selected;
using preview::TruncToLong;
using preview::Width;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shade index -> intensity.
constexpr BYTE kShades[10] = {215, 185, 165, 135, 120, 100, 70, 50, 30, 0};

}  // namespace

// The struct starts zeroed, which leaves the width to GDI. A face name is cut at 31 characters.
// The caller owns the font; the callers here hand it to Selected with true.
HFONT CPagePreview::CreatePreviewFont(LONG lHeight, LONG lEscapement, LONG lWeight, BOOL bItalic, LPCWSTR pszFace) {
  LOGFONTW lf{};
  lf.lfHeight = lHeight;
  lf.lfEscapement = lEscapement;
  lf.lfWeight = lWeight;
  lf.lfItalic = bItalic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  StringCchCopyW(lf.lfFaceName, LF_FACESIZE, pszFace);
  return CreateFontIndirectW(&lf);
}

COLORREF CPagePreview::WatermarkColor() const {
  // An index beyond the table draws as the lightest shade.
  const BYTE c = kShades[m_dwWatermarkShade < std::size(kShades) ? m_dwWatermarkShade : 0];
  COLORREF rgb;
  // Grayscale wins over sepia, and sepia ignores the chosen colour and shade. Otherwise the shade
  // sets the channels that are not full: index 3 is 135, so colour 1 gives (255, 135, 135).
  if (m_dwGrayscale) {
    rgb = RGB(c, c, c);
  } else if (m_dwSepia) {
    rgb = MapToPreviewTone(PreviewColor(64, 64, 64));
  } else {
    switch (m_dwWatermarkColor) {
      case 1: rgb = RGB(255, c, c); break;
      case 2: rgb = RGB(255, 255, c); break;
      case 3: rgb = RGB(c, 255, c); break;
      case 4: rgb = RGB(c, 255, 255); break;
      case 5: rgb = RGB(c, c, 255); break;
      case 6: rgb = RGB(255, c, 255); break;
      default: rgb = RGB(c, c, c); break;
    }
  }
  return PreviewColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

LONG CPagePreview::WatermarkFontHeight() const {
  const RECT& ref = MultiplePages() ? m_rcPaper : m_rcPaintArea;
  const LONGLONG reference = std::min(Width(ref), Height(ref));
  // The size counts tenths of a point here: 480 is 48 points, or -64 at 96 dpi, negative for
  // character height. A cell side of 100 against a reference of 400 makes it -16, and
  // pages-per-sheet code 2 makes that -8.
  LONGLONG height = -MulDiv(static_cast<int>(m_dwWatermarkSize / 10), GetDeviceCaps(m_hMemDC, LOGPIXELSY), 72);
  if (reference != 0) height = height * std::min(m_lCellWidth, m_lCellHeight) / reference;
  // height is 64 bits wide, so dividing it by a DWORD keeps the sign.
  height /= std::max<DWORD>(m_dwPagesPerSheetCode, 1);
  // A height of 0 would make GDI pick its default size instead of a tiny one.
  if (height == 0) height = -1;
  return static_cast<LONG>(std::clamp<LONGLONG>(height, -32767, 32767));
}

void CPagePreview::DrawWatermarkText() {
  if (m_dwNoWatermark == 1) return;
  HDC dc = m_hMemDC;
  const COLORREF color = WatermarkColor();

  LONG weight = 0;
  BOOL italic = FALSE;
  switch (m_dwWatermarkStyle) {
    case 0: weight = FW_NORMAL; break;
    case 1: weight = FW_BOLD; break;
    case 2: weight = FW_NORMAL; italic = TRUE; break;
    case 3: weight = FW_BOLD; italic = TRUE; break;
    default: break;
  }
  // GDI counts the escapement in tenths of a degree, counterclockwise.
  const LONG escapement = static_cast<LONG>((m_dwWatermarkAngle % 360) * 10);
  HFONT font = CreatePreviewFont(WatermarkFontHeight(), escapement, weight, italic, m_szWatermarkFont);
  Selected selected(dc, font, true);

  // The length handed in is trusted only as far as the text goes.
  const int length = std::min<int>(static_cast<int>(std::min<DWORD>(m_cchWatermarkText, kCchPreviewText)),
                                   lstrlenW(m_szWatermarkText));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, m_szWatermarkText, length, &extent);

  // The start point that puts the middle of the turned text on the middle of the cell.
  const LONG a = extent.cx / 2, b = (tm.tmExternalLeading + extent.cy) / 2;
  const double r = std::hypot(static_cast<double>(a), static_cast<double>(b));
  // Seen from the middle, the level text starts r away at angle phi, up and to the left. With a =
  // 40 and b = 30, r is 50 and phi about 143 degrees; turned by 90, the start lies 30 left and 40
  // down. Empty text has a = 0, hence the test before dividing.
  const double phi = a == 0 ? 0 : kPi - std::atan(static_cast<double>(b) / a);
  const double theta = std::fmod(m_dwWatermarkAngle * kPi / 180 + phi, 2 * kPi);
  LONG x = m_rcCell.left + Width(m_rcCell) / 2 + TruncToLong(std::cos(theta) * r);
  LONG y = m_rcCell.top + Height(m_rcCell) / 2 - TruncToLong(std::sin(theta) * r);

  RECT clip = m_rcCell;
  if (m_lScale < 100) {
    // When the reduced page is centred, the clip moves along with the text; otherwise only the
    // text shifts and the clip stays on the cell.
    if (m_dwCenterOnPage) {
      const LONG sx = Width(m_rcPaintArea) / 2 - m_lCellWidth / 2, sy = Height(m_rcPaintArea) / 2 - m_lCellHeight / 2;
      x += sx;
      y += sy;
      OffsetRect(&clip, sx, sy);
    } else {
      x += m_lCellGap - m_lMarginBand;
      y += m_lCellGap - m_lMarginBand;
    }
  }

  const int mode = SetBkMode(dc, TRANSPARENT);
  // A mirrored DC counts x leftwards, so this moves the text one pixel to the right on screen.
  if (GetLayout(dc) & LAYOUT_RTL) --x;
  if (GetDeviceCaps(m_hPaintDC ? m_hPaintDC : dc, BITSPIXEL) == 8) {
    // A palette display: the text is drawn between two inversions with its colour.
    Selected brush(dc, CreateSolidBrush(color), true);
    // XOR with the same brush twice restores the pixels the text did not touch, while glyph pixels
    // get only the second XOR. Both calls must cover the same area.
    PatBlt(dc, 0, 0, m_lCellWidth, m_lCellHeight, PATINVERT);
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, m_szWatermarkText, length, nullptr);
    PatBlt(dc, 0, 0, m_lCellWidth, m_lCellHeight, PATINVERT);
  } else {
    const COLORREF previous = SetTextColor(dc, color);
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, m_szWatermarkText, length, nullptr);
    SetTextColor(dc, previous);
  }
  SetBkMode(dc, mode);
}

// Uses whatever font the caller has selected. The halo is two white copies, each one pixel off
// along the diagonal, so the blue copy must come last.
void CPagePreview::DrawNumberWithHalo(LONG x, LONG y, LPCWSTR pszText) {
  HDC dc = m_hMemDC;
  const int length = lstrlenW(pszText);
  const int mode = SetBkMode(dc, TRANSPARENT);
  const LONG rtl = (GetLayout(dc) & LAYOUT_RTL) ? 1 : 0;
  const COLORREF previous = SetTextColor(dc, RGB(255, 255, 255));
  ExtTextOutW(dc, x - 1 - rtl, y - 1, ETO_CLIPPED, nullptr, pszText, length, nullptr);
  ExtTextOutW(dc, x + 1 - rtl, y + 1, ETO_CLIPPED, nullptr, pszText, length, nullptr);
  SetTextColor(dc, RGB(0, 0, 255));
  ExtTextOutW(dc, x - rtl, y, ETO_CLIPPED, nullptr, pszText, length, nullptr);
  SetTextColor(dc, previous);
  SetBkMode(dc, mode);
}

void CPagePreview::DrawPageNumber(LONG lPage) {
  HDC dc = m_hMemDC;
  const LONGLONG area = std::min(Width(m_rcPaintArea), Height(m_rcPaintArea));
  // A paint area without extent shows nothing, and gives the number no height.
  if (area <= 0) return;
  WCHAR text[5];
  // The buffer holds four digits and the terminator; a longer number is cut.
  StringCchPrintfW(text, std::size(text), u"%d", static_cast<int>(lPage));

  const LONGLONG ppi = GetDeviceCaps(dc, LOGPIXELSY);
  // At 96 ppi, a cell side of 100 in an area of 400 gives 533 * 100 / 400 = 133, then -12; a cell
  // as large as the area gives -48.
  const LONGLONG height = -(((ppi * 400) / 72 * std::min(m_lCellWidth, m_lCellHeight)) / area) / 11;
  HFONT font = CreatePreviewFont(static_cast<LONG>(std::clamp<LONGLONG>(height, -32767, 32767)), 0,
                                 m_dwPagesPerSheetCode == 6 ? FW_MEDIUM : FW_BOLD, FALSE, u"Arial");
  Selected selected(dc, font, true);

  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  SHORT x = static_cast<SHORT>(m_rcCell.left + Width(m_rcCell) / 2 - extent.cx / 2);
  SHORT y = static_cast<SHORT>(m_rcCell.top + Height(m_rcCell) / 2 - extent.cy / 2);
  // On a reduced page the number moves by the same offset as a watermark that is not centred.
  if (m_lScale < 100) {
    x = static_cast<SHORT>(x + m_lCellGap - m_lMarginBand);
    y = static_cast<SHORT>(y + m_lCellGap - m_lMarginBand);
  }
  DrawNumberWithHalo(x, y, text);
}
