// The paint: the button of the orientation, the paper in it, the pages, the marks and
// overlays, composed off screen and copied to the button in one block so that the
// picture does not flicker while the tabs repaint on every change.
#include <algorithm>

#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Height;
using preview::Selected;
using preview::Width;

// Runs one whole paint of the preview. PaintPreview chooses the button, opens its paint context,
// composes background, sheets, pages and marks in m_hMemDC, then copies the result through
// CopyPaperToScreen, CopyLargeFormatImage or, for a banner, directly. The drawing methods share
// the member contexts and rectangles, so the order of the calls matters. Some settings change on
// the way and are put back at the end.
void CPagePreview::FillPreviewBackground(HDC hdc) {
  const LONG bw = Width(m_rcButton), bh = Height(m_rcButton);
  COLORREF color = CLR_INVALID;
  // The colour is read off the button itself. GetPixel returns CLR_INVALID for a point outside the
  // clipping region, so a small or partly covered button falls through to the next point, and at
  // last to the system colour.
  if (HDC window = GetDC(m_hButton)) {
    color = GetPixel(window, 200, 100);
    if (color == CLR_INVALID) color = GetPixel(window, 1, 1);
    if (color == CLR_INVALID) color = GetPixel(window, bw - 1, bh - 1);
    ReleaseDC(m_hButton, window);
  }
  if (color == CLR_INVALID) color = GetSysColor(COLOR_BTNFACE);
  // Kept for the large-format code, which clears the button and fades the paper with the same
  // colour.
  m_crBackground = color;
  Selected brush(hdc, CreateSolidBrush(color), true);
  PatBlt(hdc, 0, 0, bw, bw, PATCOPY);
}

void CPagePreview::PaintPreview() {
  // A paint that this paint causes (a button shown, a WM_DRAWITEM answered with an
  // invalidation) is left to the repaint that follows it.
  if (m_bPainting) return;
  m_bPainting = TRUE;

  // Codes 2 and 4 turn the sheet against the chosen orientation: orientation 1 with code 2 shows
  // the landscape button and makes the effective orientation 2.
  const bool turned = m_dwPagesPerSheetCode == 2 || m_dwPagesPerSheetCode == 4;
  HWND other;
  if (m_wOrientation == 1) {
    m_hButton = turned ? m_hLandscapeButton : m_hPortraitButton;
    other = turned ? m_hPortraitButton : m_hLandscapeButton;
    m_wEffectiveOrientation = turned ? 2 : 1;
  } else {
    m_hButton = turned ? m_hPortraitButton : m_hLandscapeButton;
    other = turned ? m_hLandscapeButton : m_hPortraitButton;
    m_wEffectiveOrientation = turned ? 1 : m_wOrientation;
  }
  // Equal handles are not hidden, or the button to paint would vanish.
  if (other && other != m_hButton) ShowWindow(other, SW_HIDE);
  if (m_hButton) ShowWindow(m_hButton, SW_SHOW);

  ComputePreviewPageRect();

  // The whole picture is drawn every time: showing or hiding a button above makes the
  // dialog repaint over this one after its own update was used up, and a paint context
  // clipped to an empty update would draw nothing.
  if (m_hButton) InvalidateRect(m_hButton, nullptr, FALSE);
  PAINTSTRUCT ps{};
  m_hPaintDC = m_hButton ? BeginPaint(m_hButton, &ps) : nullptr;
  if (!m_hPaintDC) {
    if (m_hButton) EndPaint(m_hButton, &ps);
    // Left set, the flag would turn away later paints at the guard above.
    m_bPainting = FALSE;
    return;
  }
  GetClientRect(m_hButton, &m_rcButton);

  // These five can change during the paint: a booklet replaces the page order, codes out of range
  // become 0, and CopyLargeFormatImage may switch the rotation on.
  const DWORD savedRotate90 = m_dwRotate90;
  const DWORD savedPageOrder = m_dwPageOrder;
  const LONG savedStaple = m_lStapleCode, savedPunching = m_lPunchingIndex, savedFolding = m_lFoldingIndex;

  m_hMemDC = CreateCompatibleDC(m_hPaintDC);
  const LONG mw = m_dwLargeFormat ? Width(m_rcPaper) : Width(m_rcButton);
  const LONG mh = m_dwLargeFormat ? Height(m_rcPaper) : Height(m_rcButton);
  // The bitmap is modelled on the paint context, because a new memory context holds a monochrome
  // one. In large format it has the paper's size, otherwise the button's, and never less than 1 by
  // 1.
  HBITMAP bitmap = CreateCompatibleBitmap(m_hPaintDC, std::max<LONG>(mw, 1), std::max<LONG>(mh, 1));
  HGDIOBJ oldBitmap = (m_hMemDC && bitmap) ? SelectObject(m_hMemDC, bitmap) : nullptr;
  // A null here means that something could not be created; the drawing is skipped but the clean-up
  // below still runs.
  if (oldBitmap) {
    FillPreviewBackground(m_hMemDC);
    LayoutPreviewGrid();

    // The sheets behind the page lie further off when the paper leaves room around it.
    const bool room = (Width(m_rcButton) - Width(m_rcPaper)) / 2 != 0 &&
                      (Height(m_rcButton) - Height(m_rcPaper)) / 2 != 0;
    m_lSheetOffsetH1 = m_lSheetOffsetH2 = room ? 8 : 4;
    m_lSheetOffsetY1 = m_lSheetOffsetY2 = room ? 6 : 3;
    // For orders that start at the right the sheets stick out on the other side, so the horizontal
    // offsets change sign. This looks at the order as set, before a booklet replaces it.
    if (m_dwPageOrder == 2 || m_dwPageOrder == 3) {
      m_lSheetOffsetH1 = -m_lSheetOffsetH1;
      m_lSheetOffsetH2 = -m_lSheetOffsetH2;
    }

    // The sheets behind go first so that the white paper covers all but their edges.
    DrawCoverSheets();
    if (!m_dwBanner && m_lFoldingIndex != 3) {
      Selected brush(m_hMemDC, GetStockObject(WHITE_BRUSH), false);
      Selected pen(m_hMemDC, GetStockObject(BLACK_PEN), false);
      Rectangle(m_hMemDC, m_rcPaper.left, m_rcPaper.top, m_rcPaper.right, m_rcPaper.bottom);
    }
    if (m_dwFitToPaper && m_dwTargetEqualsPaper && !m_dwBooklet) {
      m_lCellWidth = Width(m_rcPaper);
      m_lCellHeight = Height(m_rcPaper);
    }
    if (m_dwBooklet) m_dwPageOrder = m_dwBooklet == 2 ? 2 : 0;

    m_lPageCounter = 0;
    // The loops decide which cell gets which number, as the counter rises with the pages drawn. On
    // two rows by two columns, page 2 lies below page 1 in orders 1 and 3, and beside it in order
    // 2 and the default.
    switch (m_dwPageOrder) {
      case 1:  // down then right
        for (LONG col = 1; col <= m_lColumns; ++col)
          for (LONG row = 1; row <= m_lRows; ++row) DrawPreviewPage(row, col);
        break;
      case 2:  // right to left, then down
        for (LONG row = 1; row <= m_lRows; ++row)
          for (LONG col = m_lColumns; col >= 1; --col) DrawPreviewPage(row, col);
        break;
      case 3:  // down, from the right
        for (LONG col = m_lColumns; col >= 1; --col)
          for (LONG row = 1; row <= m_lRows; ++row) DrawPreviewPage(row, col);
        break;
      default:  // left to right, then down
        for (LONG row = 1; row <= m_lRows; ++row)
          for (LONG col = 1; col <= m_lColumns; ++col) DrawPreviewPage(row, col);
        break;
    }

    // Both calls paint straight on the button and set m_rcRoll, which CopyLargeFormatImage needs
    // to place the page.
    if (m_dwLargeFormat) {
      if (m_dwRoll) {
        DrawRollPaper();
      } else {
        DrawLargeFormatSheet();
      }
    }
    // Mirrors what has been drawn so far; the marks that follow are added unmirrored.
    if (m_dwMirror) MirrorPreviewImage();

    if (m_wDuplex != 1) {
      if (m_dwBooklet) {
        DrawBookletFoldLine();
      } else if (!(m_lStapleCode && m_lPunchingIndex && m_lFoldingIndex)) {
        DrawBindingMarks();
      }
      DrawDuplexTurnIcon();
    } else if (m_dwBooklet) {
      DrawBookletFoldLine();
      DrawDuplexTurnIcon();
    }

    // Values outside the known range count as none from here on.
    if (m_lStapleCode < 0 || m_lStapleCode > 12) m_lStapleCode = 0;
    if (m_lPunchingIndex < 0 || m_lPunchingIndex > 3) m_lPunchingIndex = 0;
    if (m_lFoldingIndex < 0 || m_lFoldingIndex > 9) m_lFoldingIndex = 0;
    switch (m_dwOutputAccessory) {
      case 1:
        DrawAccessoryStaples();
        break;
      case 2:
        DrawMailboxStaple();
        break;
      default:
        DrawStaples();
        break;
    }
    DrawPunchHoles();
    DrawFoldedSheet();
    // Last of the drawing, since these sheets tint the finished page with its marks.
    DrawFrontCoverSheets();

    GdiFlush();
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    ModifyWorldTransform(m_hPaintDC, nullptr, MWT_IDENTITY);
    if (!m_dwLargeFormat) {
      if (m_dwRotate90) {
        // RotatePreviewImage brings the picture's centre to the origin, turns it and then applies
        // this move. For a button of 200 by 240 the centre goes to 80, 140, so the turned picture
        // of 240 by 200 ends at the button's right and bottom edges. The turn stays on the paint
        // context and acts on the copy below.
        const XFORM move{1, 0, 0, 1, static_cast<FLOAT>(Width(m_rcButton) - bm.bmHeight / 2),
                         static_cast<FLOAT>(Height(m_rcButton) - bm.bmWidth / 2)};
        RotatePreviewImage(90, m_hMemDC, &move);
      }
      if (m_dwBanner) {
        BitBlt(m_hPaintDC, m_rcPaintArea.left, m_rcPaintArea.top, Width(m_rcPaintArea), Height(m_rcPaintArea),
               m_hMemDC, m_rcPaintArea.left, m_rcPaintArea.top, SRCCOPY);
      } else {
        CopyPaperToScreen();
      }
    } else {
      CopyLargeFormatImage();
    }

    HWND focus = GetFocus();
    if (focus && (focus == m_hPortraitButton || focus == m_hLandscapeButton)) {
      RECT r;
      if (m_dwLargeFormat) {
        ResetScratchTransform();
        r = m_rcButton;
        r.right += 7;
        r.bottom += 27;
      } else {
        r = m_rcPaintArea;
        InflateRect(&r, 9, 9);
      }
      DrawFocusRect(m_hPaintDC, &r);
    }
    SelectClipRgn(m_hMemDC, nullptr);
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    SelectObject(m_hMemDC, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  if (m_hMemDC) DeleteDC(m_hMemDC);
  m_hMemDC = nullptr;
  EndPaint(m_hButton, &ps);
  m_hPaintDC = nullptr;

  // What this paint derived for itself does not outlive it.
  m_dwRotate90 = savedRotate90;
  m_dwPageOrder = savedPageOrder;
  m_lStapleCode = savedStaple;
  m_lPunchingIndex = savedPunching;
  m_lFoldingIndex = savedFolding;
  m_bPainting = FALSE;
}

// Copies the paper with just as much around it as the visible sheets and marks need; source and
// target positions are the same.
void CPagePreview::CopyPaperToScreen() {
  LONG h1 = m_lSheetOffsetH1, h2 = m_lSheetOffsetH2;
  const LONG y1 = m_lSheetOffsetY1, y2 = m_lSheetOffsetY2;
  const bool reversed = m_dwPageOrder == 2 || m_dwPageOrder == 3;
  // PaintPreview made the offsets negative for these orders; sizes need them positive again.
  if (reversed && !m_dwBooklet) {
    h1 = -h1;
    h2 = -h2;
  }
  const bool cover1or2 = m_adwCoverFlags[0] || m_adwCoverFlags[1];
  const bool cover3 = m_adwCoverFlags[2] != 0;
  const bool twoSided = m_wDuplex != 1;
  LONG dx, dy;
  // dx and dy are the strip to the left and above. Duplex printing always takes both offsets, a
  // lone sheet behind just the first.
  if (m_adwCoverFlags[3] || twoSided || (reversed && cover1or2)) {
    const bool both = cover3 || twoSided;
    dx = both ? h1 + h2 : h1;
    dy = both ? y1 + y2 : y1;
  } else if (!cover3 && !reversed) {
    dx = dy = 0;
  } else {
    dx = h1;
    dy = y1;
  }
  LONG w = Width(m_rcPaper) + dx, h = Height(m_rcPaper) + dy;
  // Front sheets add both offsets to the right and below. A paper of 100 by 140 with flags 0 and 2
  // set and offsets of 8 and 6 gives dx 8 and dy 6, and a block of 124 by 158.
  if (cover1or2 || reversed) {
    w += h1 + h2;
    h += y1 + y2;
  }
  const LONG x = m_rcPaper.left - dx, y = m_rcPaper.top - dy;
  BitBlt(m_hPaintDC, x, y, w, h, m_hMemDC, x, y, SRCCOPY);
}
