// A roll printer's preview: the page at a size in proportion to the paper in inches,
// coming off a roll (with its shadow, and with the automatic cutter the scissors and
// the cut line) or lying on a cut sheet.
#include <algorithm>
#include <iterator>
#include <cmath>

#include "core/module_entry.h"
#include "platform/resources.h"
#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"
#include "resource.h"

using preview::Height;
using preview::Line;
using preview::Selected;
using preview::TruncToLong;
using preview::Width;

namespace {

// Paints the large-format preview directly on the button, with the picture in m_hMemDC as the
// source of the page. DrawRollPaper or DrawLargeFormatSheet comes first: it prepares the ground
// and sets m_rcRoll. CopyLargeFormatImage then turns the page with a world transform, clips it and
// aligns it to that rectangle. For a roll it goes on to the shadow, the fade beside the roll and
// the cutter, which work in plain button coordinates and so need the transform reset before them.
const COLORREF kRollGrey = RGB(128, 128, 128);

// Maps a point as GDI does with a world transform, rounded to whole pixels. A quarter turn (0, 1,
// -1, 0) with a shift of 100, 0 takes 10, 20 to 80, 10.
POINT Apply(const XFORM& x, LONG px, LONG py) {
  return POINT{TruncToLong(std::lround(px * x.eM11 + py * x.eM21 + x.eDx)),
               TruncToLong(std::lround(px * x.eM12 + py * x.eM22 + x.eDy))};
}

// A picture of one colour in a context of its own, for blending.
class Plain {
 public:
  Plain(HDC like, LONG w, LONG h, COLORREF color) {
    dc_ = CreateCompatibleDC(like);
    // Modelled on the given context, because a fresh memory context would yield a monochrome
    // bitmap.
    bitmap_ = CreateCompatibleBitmap(like, std::max<LONG>(w, 1), std::max<LONG>(h, 1));
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{0, 0, w, h};
    FillRect(dc_, &r, brush);
    DeleteObject(brush);
  }
  ~Plain() {
    // The bitmap has to leave the context before it can be deleted.
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  // The handle stays owned by the object and is valid just as long as it lives.
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

// Acts on the paint context, so that what follows is again measured in button pixels.
void CPagePreview::ResetScratchTransform() { ModifyWorldTransform(m_hPaintDC, nullptr, MWT_IDENTITY); }

void CPagePreview::DrawRollPaper() {
  const RECT& btn = m_rcButton;
  const LONG side = Width(btn);
  if (side <= 0) return;
  HDC scratchDC = CreateCompatibleDC(m_hPaintDC);
  HBITMAP scratch = CreateCompatibleBitmap(m_hPaintDC, side, side);
  if (!scratchDC || !scratch) {
    if (scratch) DeleteObject(scratch);
    if (scratchDC) DeleteDC(scratchDC);
    return;
  }
  HGDIOBJ old = SelectObject(scratchDC, scratch);
  FillPreviewBackground(scratchDC);

  // Interpolates between the two preview sizes. With sizes 60 to 120 for widths 20 to 60, a length
  // of 40 gives 60 / 40 * 20 + 60 = 90 pixels. The two widths must differ, as their difference is
  // the divisor.
  m_lDrawnLength = TruncToLong((m_lMaxPreviewSize - m_lMinPreviewSize) / (m_dMaxPaperWidth - m_dMinPaperWidth) *
                                   (m_dRollLength - m_dMinPaperWidth) +
                               m_lMinPreviewSize);
  const LONG inset = m_lRollEndInset + 3;
  // The roll is fixed at the right and grows to the left. With the button's right edge at 200, an
  // inset of 10 and a length of 90, it runs from 100 to 190.
  m_rcRoll = RECT{btn.right - inset - m_lDrawnLength, btn.top + m_lRollEndHeight / 2, btn.right - inset, btn.bottom};
  const RECT& R = m_rcRoll;
  const LONG half = m_lRollEndHeight / 2, endHalf = m_lRollEndWidth / 2;

  {
    // The roll end, seen from its side: the paper wound round a grey core.
    Selected pen(scratchDC, CreatePen(PS_SOLID, 1, kRollGrey), true);
    Selected brush(scratchDC, GetStockObject(WHITE_BRUSH), false);
    Ellipse(scratchDC, R.left - endHalf, R.top - half, R.left - endHalf + m_lRollEndWidth,
            R.top - half + m_lRollEndHeight);
    // The top edge of the paper to the roll's right end, and the edges of the face.
    Line(scratchDC, R.left, R.top - half, R.right, R.top - half);
    Line(scratchDC, R.right - 1, R.top - half, R.right - 1, R.bottom);
    // Starts at the lowest point of the roll end, so the edge of the hanging paper joins the
    // ellipse.
    Line(scratchDC, R.left, R.top - half + m_lRollEndHeight - 1, R.left, R.bottom);
  }
  {
    // The paper winding off: arcs of a wider pen inside the roll end.
    Selected pen(scratchDC, CreatePen(PS_SOLID, 2, kRollGrey), true);
    // Arc runs counterclockwise by default, here from the bottom point to the top one, which gives
    // the right half of the ellipse.
    Arc(scratchDC, R.left - endHalf + 2, R.top - half + 3, R.left + endHalf - 1, R.top + half - 2, R.left,
        R.top + half, R.left, R.top - half);
    Line(scratchDC, R.left, R.top + half - 1, R.left + 4, R.top + half - 1);
  }
  {
    // The core and its hole.
    Selected pen(scratchDC, CreatePen(PS_SOLID, 1, kRollGrey), true);
    Selected core(scratchDC, CreateSolidBrush(RGB(192, 192, 192)), true);
    // Painted after the arcs so that the core covers them, and the smaller hole after the core.
    Ellipse(scratchDC, R.left - 5, R.top - 6, R.left + 5, R.top + 7);
    Selected hole(scratchDC, CreateSolidBrush(RGB(90, 90, 90)), true);
    Ellipse(scratchDC, R.left - 2, R.top - 3, R.left + 2, R.top + 4);
  }
  {
    Selected brush(scratchDC, GetStockObject(WHITE_BRUSH), false);
    // The fill spreads until it meets kRollGrey. The edges must therefore be drawn before it and
    // in exactly that colour, or the white would run out over the background.
    ExtFloodFill(scratchDC, R.left + 50, R.top + 50, kRollGrey, FLOODFILLBORDER);
  }

  ResetScratchTransform();
  BitBlt(m_hPaintDC, btn.left, btn.top, side, Height(btn), scratchDC, 0, 0, SRCCOPY);
  SelectObject(scratchDC, old);
  DeleteObject(scratch);
  DeleteDC(scratchDC);
}

void CPagePreview::DrawLargeFormatSheet() {
  const RECT& btn = m_rcButton;
  // The reference length is drawn 90 pixels long and others in proportion: 24 against a reference
  // of 36 gives 60, which starts at 70 on a button 200 wide.
  m_lDrawnLength = TruncToLong(90 * (m_dRollLength / m_dSheetReferenceLength));
  const LONG half = m_lRollEndHeight / 2;
  const LONG left = btn.left + (Width(btn) - m_lDrawnLength) / 2;
  const RECT sheet{left, btn.top + half, left + m_lDrawnLength, btn.bottom - m_lRollEndHeight + half};
  // The page's right and bottom edges are aligned to this rectangle. The added half brings its
  // lower edge down to the button's: with a roll end 20 high, the bottom less 20, plus 10, plus
  // 10.
  m_rcRoll = RECT{sheet.left + m_lRollEndWidth, sheet.top, sheet.left + m_lDrawnLength, sheet.bottom + half};
  // The page is laid on an empty button.
  HBRUSH brush = CreateSolidBrush(m_crBackground);
  ResetScratchTransform();
  // The colour was stored by FillPreviewBackground, which must have run earlier in the same paint.
  FillRect(m_hPaintDC, &btn, brush);
  DeleteObject(brush);
}

void CPagePreview::CopyLargeFormatImage() {
  BITMAP bm{};
  GetObjectW(GetCurrentObject(m_hMemDC, OBJ_BITMAP), sizeof bm, &bm);
  const LONG bw = bm.bmWidth, bh = bm.bmHeight;
  const RECT& btn = m_rcButton;
  const RECT& R = m_rcRoll;
  const WORD o = m_wEffectiveOrientation;

  // A long page of language 5 is turned to run along the roll.
  if (m_dwPdl == 5 && ((m_dwAutorotate && o == 1) || o == 2) && m_lDrawnLength > Height(m_rcPaper)) m_dwRotate90 = 1;

  // The flag may just have been set for this copy; PaintPreview puts the old value back
  // afterwards.
  double angle;
  // Holds where the turning point goes after the turn. RotatePreviewImage turns about the centre
  // of a picture whose corner sits in the button's lower right corner.
  XFORM move{1, 0, 0, 1, 0, 0};
  if (!m_dwRotate90) {
    if (o == 1 || m_dwPdl == 5) {
      angle = 180;
      move.eDx = static_cast<FLOAT>(R.right - 4 - bw / 2 - 1);
      move.eDy = static_cast<FLOAT>(R.bottom - bh / 2 - 1);
    } else {
      angle = 90;
      // A quarter turn swaps the sides, so half the height counts across and half the width counts
      // down.
      move.eDx = static_cast<FLOAT>(R.right - btn.left - bh / 2);
      move.eDy = static_cast<FLOAT>(btn.bottom + 4 - bw / 2);
    }
  } else if (o == 2 && m_dwPdl != 5) {
    angle = 0;
    move.eDx = static_cast<FLOAT>(Width(btn) - bw / 2);
    move.eDy = static_cast<FLOAT>(Height(btn) - bh / 2);
  } else {
    angle = 90;
    move.eDx = static_cast<FLOAT>((m_dwPdl == 5 && o == 2) ? Width(btn) - 5 - bh / 2 : R.right - btn.left - bh / 2);
    move.eDy = static_cast<FLOAT>(btn.bottom + 4 - bw / 2);
  }

  HRGN clip;
  if (m_dwRoll) {
    // The clip follows the roll: the page may reach 20 pixels past its left side, but only from 26
    // pixels below the top, where the roll end no longer lies, and the upper right corner is cut
    // off.
    const POINT outline[] = {{R.right, R.bottom},   {R.left - 20, R.bottom}, {R.left - 20, R.top + 26},
                             {R.left, R.top + 26},  {R.left, R.top},         {R.right - 5, R.top},
                             {R.right, R.top + 6}};
    clip = CreatePolygonRgn(outline, static_cast<int>(std::size(outline)), ALTERNATE);
  } else {
    clip = CreateRectRgn(btn.left + 2, btn.top + 2, R.right, R.bottom);
  }
  // A clip region is in device units, so the transform set next turns the page but not its clip.
  SelectClipRgn(m_hPaintDC, clip);

  RotatePreviewImage(angle, m_hMemDC, &move);
  const LONG pw = Width(m_rcPaper), ph = Height(m_rcPaper);
  const LONG x = R.right - pw, y = R.bottom - ph;
  // Where the page lands on the button.
  XFORM world{};
  GetWorldTransform(m_hPaintDC, &world);
  // Two opposite corners are enough because the turns used are 0, 90 and 180 degrees. A turn can
  // swap them, hence the minimum and maximum.
  auto landing = [&] {
    const POINT c1 = Apply(world, x, y), c2 = Apply(world, x + pw, y + ph);
    return RECT{std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x), std::max(c1.y, c2.y)};
  };
  RECT landed = landing();
  if (!m_dwRoll) {
    // The turns are measured from a roll's place at the button's right edge; a cut sheet
    // lies further in, and its page is moved into the sheet's corner so that its clip
    // does not cut it.
    world.eDx += static_cast<FLOAT>(R.right - landed.right);
    world.eDy += static_cast<FLOAT>(R.bottom - landed.bottom);
    // The transform must be in force before the copy. If the page landed with its right edge at
    // 190 and the sheet ends at 145, the shift has become 45 smaller.
    SetWorldTransform(m_hPaintDC, &world);
    landed = landing();
  }
  BitBlt(m_hPaintDC, x, y, pw, ph, m_hMemDC, 0, 0, SRCCOPY);
  // The landed rectangle is already in device units; drawing from it under the turn would turn it
  // twice.
  ResetScratchTransform();

  if (m_dwRoll) {
    FillRollGradient(landed);
    // FillRollGradient returns early for a short page, before it drops the clip, so the clip is
    // dropped here as well.
    SelectClipRgn(m_hPaintDC, nullptr);
    // Paper beyond the roll's side fades into the button.
    const RECT beside{btn.left, R.top + 25, R.left, btn.bottom};
    // A constant alpha of 200 puts about 78 percent of the button's colour over the paper: a
    // channel of 0 over a background of 255 becomes 200.
    if (Width(beside) > 0 && Height(beside) > 0) {
      Plain background(m_hPaintDC, Width(beside), Height(beside), m_crBackground);
      AlphaBlend(m_hPaintDC, beside.left, beside.top, Width(beside), Height(beside), background.dc(), 0, 0,
                 Width(beside), Height(beside), BLENDFUNCTION{AC_SRC_OVER, 0, 200, 0});
    }
    {
      Selected pen(m_hPaintDC, CreatePen(PS_SOLID, 1, kRollGrey), true);
      // The page may have been copied over the roll's left edge, so that line is drawn again.
      Line(m_hPaintDC, R.left, R.bottom, R.left, R.top + 12);
    }
    if (m_dwAutoCutter) DrawCutterIcon();
  } else {
    SelectClipRgn(m_hPaintDC, nullptr);
  }
  DeleteObject(clip);
}

void CPagePreview::FillRollGradient(const RECT& rcLanded) {
  HDC dc = m_hPaintDC;
  const RECT& R = m_rcRoll;
  const LONG along = Height(rcLanded), across = Width(rcLanded);
  // A page no longer than the roll's face gets no shadow and no edges.
  if (along <= Height(R)) return;

  // The roll's shadow on the paper just below it, darkest at the roll.
  const LONG depth = 25;
  // The shadow covers just the width that page and roll share, one pixel in from either side.
  const LONG left = std::max(rcLanded.left, R.left) + 1, right = std::min(rcLanded.right, R.right) - 1;
  if (right > left) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = right - left;
    // A negative height makes the rows run from the top down, so row 0 is the one at the roll.
    bi.bmiHeader.biHeight = -depth;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP shade = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC shadeDC = CreateCompatibleDC(dc);
    if (shade && shadeDC && bits) {
      auto* px = static_cast<uint32_t*>(bits);
      // Alpha falls from 244 in row 0 through 122 in row 12 to 0 in row 24. The constant 191 in
      // the blend scales it further, so the darkest row ends at about 183 of 255.
      for (LONG row = 0; row < depth; ++row) {
        // Black, premultiplied: only the alpha varies.
        const uint32_t alpha = 255u * static_cast<uint32_t>(depth - 1 - row) / depth;
        // Rows of 32-bit pixels need no padding, so a row is exactly the width in entries.
        for (LONG col = 0; col < right - left; ++col) px[row * (right - left) + col] = alpha << 24;
      }
      GdiFlush();
      HGDIOBJ old = SelectObject(shadeDC, shade);
      AlphaBlend(dc, left, R.top, right - left, depth, shadeDC, 0, 0, right - left, depth,
                 BLENDFUNCTION{AC_SRC_OVER, 0, 191, AC_SRC_ALPHA});
      SelectObject(shadeDC, old);
    }
    if (shadeDC) DeleteDC(shadeDC);
    if (shade) DeleteObject(shade);
  }

  // The corners below lie partly outside the page's clip, which would cut them off.
  SelectClipRgn(dc, nullptr);
  // With the roll's right edge at 190 and a paper 60 wide, the paper's edge is at 130 and the
  // wedge spans 127 to 131. A paper 1 to 4 pixels wider than the roll gets this wedge and the bend
  // below.
  if (across < Width(R) + 5) {
    // A narrow paper's edge where it leaves the roll.
    const LONG x = R.right - across;
    const POINT wedge[] = {{x - 3, R.top}, {x + 1, R.top}, {x + 1, R.top + 3}};
    Selected pen(dc, GetStockObject(NULL_PEN), false);
    Selected brush(dc, CreateSolidBrush(RGB(75, 75, 75)), true);
    Polygon(dc, wedge, 3);
  }
  if (across > Width(R)) {
    // A paper wider than the roll bends round its end.
    auto vertex = [](LONG x, LONG y, BYTE grey) {
      // Vertex colours have 16 bits a channel, so a grey of 75 becomes 19200.
      const COLOR16 c = static_cast<COLOR16>(grey << 8);
      return TRIVERTEX{x, y, c, c, c, 0};
    };
    TRIVERTEX v[3] = {vertex(R.left - 5, R.top, 75), vertex(R.left + 2, R.top, 75),
                      vertex(R.left + 2, R.top + 14, 192)};
    GRADIENT_TRIANGLE t{0, 1, 2};
    GradientFill(dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE);
  }
}

// Marks where the paper is cut, measured up from the roll's lower edge by the page's length along
// the roll.
void CPagePreview::DrawCutterIcon() {
  HDC dc = m_hPaintDC;
  const RECT& R = m_rcRoll;
  const WORD o = m_wEffectiveOrientation;
  const bool lang5 = m_dwPdl == 5, turned = m_dwRotate90 != 0;
  // Tells which side of the paper runs along the roll. In orientation 1 it is the height unless
  // the page is turned; otherwise it is the height when exactly one of language 5 and the turn
  // applies.
  bool byHeight;
  if (o == 1) {
    byHeight = !turned;
  } else if (!turned) {
    byHeight = lang5;
  } else {
    byHeight = !lang5;
  }
  const LONG e = byHeight ? Height(m_rcPaper) : Width(m_rcPaper);
  const LONG c = R.bottom - e;
  // With a roll from 20 to 180 and an end height of 20, a length of 100 is cut at 80. A length of
  // 200 would be cut at -20, above the roll, so the scissors rest at 60 instead.
  const LONG y = c < R.top ? R.top + 2 * m_lRollEndHeight : c;

  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  LONG scissorsWidth = 0;
  if (HBITMAP scissors = LoadBitmapW(g_hModule, MAKEINTRESOURCEW(IDB_SCISSORS))) {
    BITMAP bm{};
    GetObjectW(scissors, sizeof bm, &bm);
    scissorsWidth = bm.bmWidth;
    HGDIOBJ old = SelectObject(source, scissors);
    // White counts as transparent. The scissors stand to the left of the roll, centred two pixels
    // above the cut.
    TransparentBlt(dc, R.left - bm.bmWidth, y - 2 - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, source, 0, 0,
                   bm.bmWidth, bm.bmHeight, RGB(255, 255, 255));
    SelectObject(source, old);
    DeleteObject(scissors);
  }
  // The line is drawn just when the cut falls on visible paper; the scissors appear either way.
  if (c > R.top) {
    if (HBITMAP cut = LoadBitmapW(g_hModule, MAKEINTRESOURCEW(IDB_CUT_LINE))) {
      BITMAP bm{};
      GetObjectW(cut, sizeof bm, &bm);
      HGDIOBJ old = SelectObject(source, cut);
      // The line is stretched well past the button's right edge: with 200, a roll at 100 and
      // scissors 16 wide it is 284 long, and the paint context cuts off the rest. If the scissors
      // could not be loaded their width stays 0.
      const LONG width = 2 * m_rcButton.right - R.left - scissorsWidth;
      TransparentBlt(dc, R.left - 5, y - 1 - bm.bmHeight, width, bm.bmHeight, source, 0, 0, bm.bmWidth, bm.bmHeight,
                     RGB(255, 255, 255));
      SelectObject(source, old);
      DeleteObject(cut);
    }
  }
  DeleteDC(source);
}
