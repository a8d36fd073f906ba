// Finishing marks on the paper: staples, stitches, punched holes, folds, the binding
// and booklet marks of two-sided printing and the duplex turn icon. Positions are in
// 16-bit arithmetic, as the paper is a few hundred pixels at most.
#include <algorithm>

#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"
#include "resource.h"

using preview::Area;
using preview::Line;
using preview::Selected;

namespace {

const COLORREF kHighlight = RGB(0, 255, 0);
const COLORREF kGrey = RGB(128, 128, 128);

// The edges and size of m_rcPaper narrowed to SHORT; r and b lie just outside the paper, as in a
// RECT.
struct Paper {
  SHORT l, t, r, b, w, h;
};

Paper PaperOf(const RECT& p) {
  return Paper{static_cast<SHORT>(p.left),  static_cast<SHORT>(p.top),
               static_cast<SHORT>(p.right), static_cast<SHORT>(p.bottom),
               static_cast<SHORT>(p.right - p.left), static_cast<SHORT>(p.bottom - p.top)};
}

// Coordinates are summed as int and narrowed here just before drawing; a value beyond the SHORT
// range would wrap.
int S(int v) { return static_cast<SHORT>(v); }

// A staple: a black line two pixels wide.
void Staple(HDC dc, int x1, int y1, int x2, int y2) {
  Selected pen(dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 0)), true);
  Line(dc, S(x1), S(y1), S(x2), S(y2));
}

// Area draws without a pen, and GDI then makes a rectangle one pixel smaller at the right and the
// bottom. A band has to be filled before its staples or holes, as it covers what is there.
void Highlight(HDC dc, int l, int t, int r, int b) { Area(dc, S(l), S(t), S(r), S(b), kHighlight); }

// A punched hole: a dot of about 5 pixels.
void Hole(HDC dc, int x, int y) {
  Selected pen(dc, CreatePen(PS_SOLID, 4, RGB(255, 0, 0)), true);
  Selected brush(dc, CreateSolidBrush(RGB(255, 0, 0)), true);
  // The rectangle is a single pixel; the 4 pixel pen around it gives the dot its size.
  Rectangle(dc, S(x), S(y), S(x + 1), S(y + 1));
}

void DottedLine(HDC dc, COLORREF color, int x1, int y1, int x2, int y2) {
  Selected pen(dc, CreatePen(PS_DOT, 1, color), true);
  // Transparent mode leaves the gaps between the dots as they are instead of filling them with the
  // background colour; the old mode is put back for later drawing.
  const int mode = SetBkMode(dc, TRANSPARENT);
  Line(dc, S(x1), S(y1), S(x2), S(y2));
  SetBkMode(dc, mode);
}

}  // namespace

// Chooses between the left edge (true) and the top edge (false) before any turn. With
// m_dwLetterOrA4 zero, orientation 1 staples at the top and any other at the left.
bool CPagePreview::StaplesOnLeftEdge() const {
  if (m_wEffectiveOrientation == 1) return m_dwLetterOrA4 != 0;
  return !(m_dwLetterOrA4 && !m_dwContentOrientationReadable);
}

// Codes 9, 11 and 12 have a fixed place and return early; the others take their edge from
// StaplesOnLeftEdge. A set m_dwRotate180 moves the edge strips to the opposite edge.
// DrawPunchHoles calls this again for a corner staple, so it must be able to run twice on one
// picture.
void CPagePreview::DrawStaples() {
  if (m_dwOutputAccessory == 1 || m_dwOutputAccessory == 2) return;
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool rot = m_dwRotate180 != 0;
  const LONG code = m_lStapleCode;

  if (code == 9) {
    DrawStitchMarks();
    return;
  }
  // The right edge, or the left when turned, whatever StaplesOnLeftEdge says. On a height of 100
  // the staples run from 25 to 29 pixels in from either end.
  if (code == 11) {
    if (!rot) {
      Highlight(dc, p.r - 7, p.t + 1, p.r - 1, p.b - 1);
      Staple(dc, p.r - 3, p.t + p.h / 4, p.r - 3, p.t + p.h / 4 + 4);
      Staple(dc, p.r - 3, p.b - p.h / 4, p.r - 3, p.b - p.h / 4 - 4);
    } else {
      Highlight(dc, p.l + 1, p.t + 1, p.l + 7, p.b - 1);
      Staple(dc, p.l + 3, p.t + p.h / 4, p.l + 3, p.t + p.h / 4 + 4);
      Staple(dc, p.l + 3, p.b - p.h / 4, p.l + 3, p.b - p.h / 4 - 4);
    }
    return;
  }
  // The top edge, or the bottom when turned. On a width of 80 the staples run from 23 to 27 pixels
  // in from either side.
  if (code == 12) {
    const int y = rot ? p.b - 3 : p.t + 3;
    if (!rot) {
      Highlight(dc, p.l + 1, p.t + 1, p.r - 1, p.t + 7);
    } else {
      Highlight(dc, p.l + 1, p.b - 8, p.r - 1, p.b - 1);
    }
    Staple(dc, p.l + p.w / 4 + 3, y, p.l + p.w / 4 + 7, y);
    Staple(dc, p.r - p.w / 4 - 3, y, p.r - p.w / 4 - 7, y);
    return;
  }

  // From here on left means a vertical edge: turned, it is the right edge of the paper that line
  // follows.
  const bool left = StaplesOnLeftEdge();
  // The staple line, 4 pixels inside the stapled edge (the opposite edge when turned).
  const int line = left ? (rot ? p.r - 4 : p.l + 4) : (rot ? p.b - 4 : p.t + 4);
  // A staple from a to b along the edge.
  auto along = [&](int a, int b) {
    if (left) {
      Staple(dc, line, a, line, b);
    } else {
      Staple(dc, a, line, b, line);
    }
  };
  // Start, end and length of the edge.
  const int start = left ? p.t : p.l, end = left ? p.b : p.r, length = left ? p.h : p.w;

  // Codes 1, 8 and 10 mark one corner, codes 2, 3, 6 and 7 a strip along the whole edge; any other
  // code draws nothing.
  switch (code) {
    case 1:
    case 8:
    case 10: {
      if (!left) {
        if (rot) {
          // Turned, every corner staple marks the bottom-right corner.
          Highlight(dc, p.r - 7, p.b - 9, p.r - 1, p.b - 1);
          Staple(dc, p.r - 3, line, p.r - 7, line);
        } else if (code == 10) {
          Highlight(dc, p.r - 7, p.t + 1, p.r - 1, p.t + 9);
          Staple(dc, p.r - 3, line, p.r - 7, line);
        } else {
          Highlight(dc, p.l + 1, p.t + 1, p.l + 7, p.t + 9);
          Staple(dc, p.l + 3, line, p.l + 7, line);
        }
        break;
      }
      // Within this branch an orientation of 1 implies m_dwLetterOrA4, so code 8 is then slanted
      // in every case.
      const bool slanted = code == 8 && m_dwLetterOrA4;
      if (!rot) {
        if (code == 10) {
          Highlight(dc, p.l + 1, p.b - 7, p.l + 9, p.b - 1);
          Staple(dc, line, p.b - 3, line, p.b - 7);
        } else {
          Highlight(dc, p.l + 1, p.t + 1, p.l + 9, p.t + 7);
          if (slanted) {
            Staple(dc, line - 1, p.t + 5, line + 2, p.t + 3);
          } else {
            Staple(dc, line, p.t + 3, line, p.t + 7);
          }
        }
      } else if (code == 10) {
        Highlight(dc, p.l + 1, p.b - 7, p.l + 9, p.b - 1);
        Staple(dc, p.l + 4, p.b - 3, p.l + 4, p.b - 7);
      } else {
        Highlight(dc, p.r - 9, p.b - 7, p.r - 1, p.b - 1);
        if (slanted) {
          Staple(dc, line, p.b - 6, line - 3, p.b - 4);
        } else {
          Staple(dc, line, p.b - 3, line, p.b - 7);
        }
      }
      break;
    }
    case 2:
    case 3:
    case 6:
    case 7: {
      // The strip along the whole edge.
      if (left) {
        if (rot) {
          Highlight(dc, p.r - 7, p.t + 1, p.r - 1, p.b - 1);
        } else {
          Highlight(dc, p.l + 1, p.t + 1, p.l + 7, p.b - 1);
        }
      } else if (rot) {
        Highlight(dc, p.l + 1, p.b - 7, p.r - 1, p.b - 1);
      } else {
        Highlight(dc, p.l + 1, p.t + 1, p.r - 1, p.t + 7);
      }
      // Two staples, each a quarter of the edge in: on a length of 100 they cover 28 to 32 from
      // the start and the same from the end.
      if (code == 2) {
        along(start + length / 4 + 3, start + length / 4 + 7);
        along(end - length / 4 - 3, end - length / 4 - 7);
      } else if (code == 3) {
        along(start + 3, start + 7);
        // The 12 is the length of three staples of 4 pixels. On a length of 100 the middle one
        // runs from 48 to 52, centred on the edge.
        along(start + (length - 12) / 2 + 4, start + (length - 12) / 2 + 8);
        along(end - 3, end - 7);
      } else if (code == 6) {
        // The 28 is six staples of 4 pixels and a margin of 2 at both ends. A length of 100 gives
        // gaps of 14 and staples at 2, 20, 38, 56, 74 and 92.
        const int gap = std::max((length - 28) / 5, 8);
        for (int i = 0; i < 6; ++i) {
          const int a = start + 2 + i * (gap + 4);
          // On a short edge the minimum gap of 8 no longer lets all six fit: a length of 60 stops
          // after five, before one would cross the end.
          if (a + 4 > end - 2) break;
          along(a, a + 4);
        }
      } else {
        // A custom staple place: a dotted band along the edge.
        const int towards = rot ? 1 : -1;
        for (int k = 0; k < 3; ++k) {
          const int at = line + k * towards;
          if (left) {
            DottedLine(dc, kGrey, at, start + 1, at, end - 1);
          } else {
            DottedLine(dc, kGrey, start + 1, at, end - 1, at);
          }
        }
      }
      break;
    }
    default:
      break;
  }
}

// One corner staple, for codes 1 and 8 only: the upper right corner in orientation 2, else the
// upper left. Code 1 has a green patch and ignores m_dwRotate180; code 8 is a slanted stroke with
// no patch and goes to the diagonally opposite corner when turned.
void CPagePreview::DrawAccessoryStaples() {
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool rot = m_dwRotate180 != 0;
  const LONG code = m_lStapleCode;
  if (code != 1 && code != 8) return;
  if (m_wEffectiveOrientation == 2) {
    if (code == 1) {
      Highlight(dc, p.r - 9, p.t + 1, p.r, p.t + 9);
      Staple(dc, p.r - 3, p.t + 4, p.r - 9, p.t + 4);
    } else if (!rot) {
      const int y = p.t + 4;
      Staple(dc, p.r - 1, y + 6, p.r - 9, y - 2);
    } else {
      const int y = p.b - 4;
      Staple(dc, p.l + 3, y - 5, p.l + 8, y);
    }
  } else {
    if (code == 1) {
      Highlight(dc, p.l + 1, p.t + 1, p.l + 9, p.t + 11);
      Staple(dc, p.l + 4, p.t + 3, p.l + 4, p.t + 9);
    } else if (!rot) {
      const int x = p.l + 4;
      Staple(dc, x - 1, p.t + 7, x + 4, p.t + 3);
    } else {
      const int x = p.r - 4;
      Staple(dc, x, p.b - 8, x - 5, p.b - 4);
    }
  }
}

// A single stroke without a green patch, only for code 1 with m_dwLetterOrA4 set. It is upright at
// the upper right corner in orientation 2 and level at the upper left otherwise; a turn moves it
// to the opposite corner.
void CPagePreview::DrawMailboxStaple() {
  if (!m_dwLetterOrA4 || m_lStapleCode != 1) return;
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool rot = m_dwRotate180 != 0;
  if (m_wEffectiveOrientation == 2) {
    if (rot) {
      Staple(dc, p.l + 4, p.b - 3, p.l + 4, p.b - 9);
    } else {
      Staple(dc, p.r - 4, p.t + 3, p.r - 4, p.t + 9);
    }
  } else if (rot) {
    Staple(dc, p.r - 3, p.b - 4, p.r - 9, p.b - 4);
  } else {
    Staple(dc, p.l + 3, p.t + 4, p.l + 9, p.t + 4);
  }
}

// Two marks on the sheet's middle line, a third in from either end; on a height of 90 they are
// centred 30 pixels from the top and the bottom. The direction follows m_wOrientation, not the
// effective orientation, and a booklet swaps it. Shared by staple code 9 and folding index 8.
void CPagePreview::DrawStitchMarks() {
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool vertical = (m_wOrientation == 2 && !m_dwBooklet) || (m_wOrientation == 1 && m_dwBooklet);
  if (vertical) {
    const int x = p.l + p.w / 2;
    Staple(dc, x, p.t + p.h / 3 - 3, x, p.t + p.h / 3 + 3);
    Staple(dc, x, p.b - p.h / 3 - 3, x, p.b - p.h / 3 + 3);
  } else {
    const int y = p.t + p.h / 2;
    Staple(dc, p.l + p.w / 3 - 3, y, p.l + p.w / 3 + 3, y);
    Staple(dc, p.r - p.w / 3 - 3, y, p.r - p.w / 3 + 3, y);
  }
}

// Draws the band, then the holes, then any corner staple, each on top of the one before. An
// m_lPunchingIndex of 1, 2 or 3 means left, right or top; m_lPunchUnit sets the number of holes.
void CPagePreview::DrawPunchHoles() {
  if (m_lPunchingIndex < 1 || m_lPunchingIndex > 3) return;
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool rot = m_dwRotate180 != 0;
  enum class Edge { kLeft, kRight, kTop, kBottom };
  const Edge chosen = m_lPunchingIndex == 1 ? Edge::kLeft : m_lPunchingIndex == 2 ? Edge::kRight : Edge::kTop;
  Edge edge = chosen;
  // The turn swaps the edge for its opposite; chosen keeps the edge as it was set.
  if (rot) {
    edge = chosen == Edge::kLeft ? Edge::kRight : chosen == Edge::kRight ? Edge::kLeft : Edge::kBottom;
  }

  const LONG staple = m_lStapleCode;
  // These staple codes have a strip of their own, and another fill could cover staples already
  // drawn. The test takes the edge before the turn because DrawStaples turns its strip by the same
  // flag.
  const bool bandDrawn = (chosen == Edge::kLeft && (staple == 2 || staple == 3 || staple == 6)) ||
                         (chosen == Edge::kRight && staple == 11) || (chosen == Edge::kTop && staple == 12);
  if (!bandDrawn) {
    switch (edge) {
      case Edge::kLeft: Highlight(dc, p.l + 1, p.t + 1, p.l + 7, p.b - 1); break;
      case Edge::kRight: Highlight(dc, p.r - 7, p.t + 1, p.r - 1, p.b - 1); break;
      case Edge::kTop: Highlight(dc, p.l + 1, p.t + 1, p.r - 1, p.t + 7); break;
      case Edge::kBottom: Highlight(dc, p.l + 1, p.b - 7, p.r - 1, p.b - 1); break;
    }
  }

  const bool side = edge == Edge::kLeft || edge == Edge::kRight;
  const int L = side ? p.h : p.w;
  int at[4];
  int count = 0;
  // Offsets along the punched edge. For a length of 100 on a side edge, unit 1 gives 33 and 67,
  // unit 2 gives 17, 50 and 83, and unit 3 gives 20, 40, 60 and 80. At the top or bottom, unit 1
  // moves each hole 2 pixels inwards, to 35 and 65. Another unit leaves the band without holes.
  switch (m_lPunchUnit) {
    case 1:
      at[count++] = L / 4 + 8;
      at[count++] = 3 * L / 4 - 8;
      if (!side) {
        at[0] += 2;
        at[1] -= 2;
      }
      break;
    case 2:
      at[count++] = L / 4 - 8;
      at[count++] = L / 2;
      at[count++] = 3 * L / 4 + 8;
      break;
    case 3:
      for (int k = 1; k <= 4; ++k) at[count++] = k * L / 5;
      break;
    default:
      break;
  }
  for (int i = 0; i < count; ++i) {
    switch (edge) {
      case Edge::kLeft: Hole(dc, p.l + 3, p.t + at[i]); break;
      case Edge::kRight: Hole(dc, p.r - 5, p.t + at[i]); break;
      case Edge::kTop: Hole(dc, p.l + at[i], p.t + 3); break;
      case Edge::kBottom: Hole(dc, p.l + at[i], p.b - 5); break;
    }
  }
  // A corner staple lies on top of the holes' band.
  if (staple == 1 || staple == 10) DrawStaples();
}

// Indexes 1 and 2 fold at the thirds, 6 and 7 in the middle; 3 draws a Z and 8 only stitches. Any
// other index draws nothing.
void CPagePreview::DrawFoldedSheet() {
  HDC dc = m_hMemDC;
  const Paper p = PaperOf(m_rcPaper);
  const bool across = m_wEffectiveOrientation == 1;  // fold lines run across the sheet
  const int L = across ? p.h : p.w;
  // The green band goes first, as it would hide the dotted line if it were filled afterwards.
  auto fold = [&](int at) {
    if (across) {
      const int y = p.t + at;
      Highlight(dc, p.l + 1, y - 2, p.r - 1, y + 3);
      DottedLine(dc, RGB(0, 0, 0), p.l, y, p.r, y);
    } else {
      const int x = p.l + at;
      Highlight(dc, x - 2, p.t + 1, x + 3, p.b - 1);
      DottedLine(dc, RGB(0, 0, 0), x, p.t, x, p.b);
    }
  };
  // The icon of a sheet whose upper right corner turns, on the paper's upper right
  // corner: above the paper it would lie outside what reaches the screen.
  auto foldIcon = [&] {
    DrawMaskedBitmap(across ? IDB_TURN_UPPER_RIGHT_DOWN : IDB_TURN_UPPER_RIGHT_LEFT, p.r, p.t,
                     PreviewCorner::kTopRight);
  };
  switch (m_lFoldingIndex) {
    case 1:
    case 2:
      fold(L / 3);
      fold(2 * L / 3);
      // The folding index is not 0 here, so this adds an icon only when m_wDuplex is 1.
      DrawDuplexTurnIcon();
      foldIcon();
      break;
    case 3: {
      // A Z: the top edge, the diagonal, the bottom edge.
      Selected pen(dc, GetStockObject(BLACK_PEN), false);
      Line(dc, p.l, p.t, p.r, p.t);
      Line(dc, p.l, p.t, p.r, p.b);
      // p.b is the first row below the paper, so the bottom edge is drawn one row higher.
      Line(dc, p.l, p.b - 1, p.r, p.b - 1);
      break;
    }
    case 6:
    case 7:
      fold(L / 2);
      foldIcon();
      break;
    case 8:
      DrawStitchMarks();
      break;
    default:
      break;
  }
}

// One mark every 5 pixels: three pixels outside the paper and three black ones inside, shifted by
// one along the edge. m_dwFlipPagesUp takes the top edge whatever the page order; otherwise orders
// 2 and 3 take the right edge and the rest the left.
void CPagePreview::DrawBindingMarks() {
  HDC dc = m_hMemDC;
  const RECT& p = m_rcPaper;
  // Keeps the marks off the corners; m_lCellGap must already be set by ComputePreviewPageRect.
  // With a gap of 10, an edge of 100 has marks from 5 to 90.
  const LONG half = m_lCellGap / 2;
  const COLORREF grey = kGrey, white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  if (m_dwFlipPagesUp) {
    // Along the top edge, above it.
    for (LONG x = p.left + half; x < p.right - half; x += 5) {
      SetPixel(dc, x, p.top - 3, grey);
      SetPixel(dc, x, p.top - 2, white);
      SetPixel(dc, x, p.top - 1, grey);
      for (LONG k = 0; k < 3; ++k) SetPixel(dc, x + 1, p.top + k, black);
    }
  } else if (m_dwPageOrder == 2 || m_dwPageOrder == 3) {
    for (LONG y = p.top + half; y < p.bottom - half; y += 5) {
      // p.right is already outside the paper, so the outer pixels start at it and the inner ones
      // at p.right - 1.
      SetPixel(dc, p.right + 2, y, grey);
      SetPixel(dc, p.right + 1, y, white);
      SetPixel(dc, p.right, y, grey);
      for (LONG k = 1; k <= 3; ++k) SetPixel(dc, p.right - k, y + 1, black);
    }
  } else {
    for (LONG y = p.top + half; y < p.bottom - half; y += 5) {
      SetPixel(dc, p.left - 3, y, grey);
      SetPixel(dc, p.left - 2, y, white);
      SetPixel(dc, p.left - 1, y, grey);
      for (LONG k = 0; k < 3; ++k) SetPixel(dc, p.left + k, y + 1, black);
    }
  }
}

// Halves the paper from edge to edge, with an upright line in orientation 1 and a level one
// otherwise.
void CPagePreview::DrawBookletFoldLine() {
  const Paper p = PaperOf(m_rcPaper);
  if (m_wOrientation == 1) {
    const int x = p.l + p.w / 2 - 1;
    DottedLine(m_hMemDC, kGrey, x, p.t, x, p.b);
  } else {
    const int y = p.t + p.h / 2;
    DottedLine(m_hMemDC, kGrey, p.l, y, p.r, y);
  }
}

// Draws only when exactly one of two-sided printing and folding is set; with both or neither the
// picture has no icon from here.
void CPagePreview::DrawDuplexTurnIcon() {
  const bool twoSided = m_wDuplex != 1;
  const bool folded = m_lFoldingIndex != 0;
  const bool reversed = m_dwPageOrder == 2 || m_dwPageOrder == 3;
  const bool rtl = (GetLayout(m_hMemDC) & LAYOUT_RTL) != 0;
  const RECT& p = m_rcPaper;
  if (twoSided && !folded) {
    // A right-to-left context and a reversed page order each call for the mirrored icon, and
    // together they cancel out. The corner below depends on the page order alone.
    const bool mirrored = rtl != reversed;
    UINT id;
    if (m_dwFlipPagesUp) {
      id = mirrored ? IDB_TURN_LOWER_LEFT_UP : IDB_TURN_LOWER_RIGHT_UP;
    } else {
      id = mirrored ? IDB_TURN_LOWER_LEFT_RIGHT : IDB_TURN_LOWER_RIGHT_LEFT;
    }
    if (reversed) {
      DrawMaskedBitmap(id, p.left, p.bottom, PreviewCorner::kBottomLeft);
    } else {
      DrawMaskedBitmap(id, p.right, p.bottom, PreviewCorner::kBottomRight);
    }
  } else if (!twoSided && folded) {
    if (m_wEffectiveOrientation == 1) {
      DrawMaskedBitmap(IDB_TURN_LOWER_RIGHT_UP, p.right, p.bottom, PreviewCorner::kBottomRight);
    } else {
      DrawMaskedBitmap(IDB_TURN_UPPER_LEFT_RIGHT, p.left, p.top, PreviewCorner::kTopLeft);
    }
  }
}
