// The sheets around the page and the turns of the whole picture: cover and insert
// sheets behind and before the page, the mirror image and the quarter turn.
#include <cmath>

#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Area;
using preview::Height;
using preview::Selected;
using preview::Width;

namespace {

const COLORREF kCoverColor = RGB(165, 218, 218);
const COLORREF kInsertColor = RGB(199, 184, 199);

// The part of the sheet at (dx, dy) from the paper that the paper leaves visible.
void ExposedEdge(HDC dc, const RECT& p, LONG dx, LONG dy, COLORREF color) {
  // A polygon's outline runs on its points: the last pixels of the sheet, as a
  // rectangle's would.
  const RECT s{p.left + dx, p.top + dy, p.right + dx - 1, p.bottom + dy - 1};
  POINT pts[6];
  if (dx >= 0) {
    pts[0] = {p.right - 1, s.top};
    pts[1] = {s.right, s.top};
    pts[2] = {s.right, s.bottom};
    pts[3] = {s.left, s.bottom};
    pts[4] = {s.left, p.bottom - 1};
    pts[5] = {p.right - 1, p.bottom - 1};
  } else {
    pts[0] = {p.left, s.top};
    pts[1] = {s.left, s.top};
    pts[2] = {s.left, s.bottom};
    pts[3] = {s.right, s.bottom};
    pts[4] = {s.right, p.bottom - 1};
    pts[5] = {p.left, p.bottom - 1};
  }
  Selected pen(dc, GetStockObject(BLACK_PEN), false);
  Selected brush(dc, CreateSolidBrush(color), true);
  Polygon(dc, pts, 6);
}

}  // namespace

void CPagePreview::DrawCoverSheets() {
  HDC dc = m_hMemDC;
  const RECT& p = m_rcPaper;
  Selected pen(dc, GetStockObject(BLACK_PEN), false);
  if (m_adwCoverFlags[3]) {
    const bool both = m_adwCoverFlags[2] != 0;
    const LONG dx = both ? m_lSheetOffsetH1 + m_lSheetOffsetH2 : m_lSheetOffsetH1;
    const LONG dy = (both ? m_lSheetOffsetY1 + m_lSheetOffsetY2 : m_lSheetOffsetY1) - 1;
    Selected brush(dc, CreateSolidBrush(kCoverColor), true);
    Rectangle(dc, p.left - dx, p.top - dy, p.right - dx, p.bottom - dy);
  }
  if (m_adwCoverFlags[2]) {
    Selected brush(dc, CreateSolidBrush(kInsertColor), true);
    Rectangle(dc, p.left - m_lSheetOffsetH1, p.top - m_lSheetOffsetY1, p.right - m_lSheetOffsetH1,
              p.bottom - m_lSheetOffsetY1);
  }
}

void CPagePreview::DrawFrontCoverSheets() {
  const bool cover1 = m_adwCoverFlags[0] != 0, cover2 = m_adwCoverFlags[1] != 0;
  if (!cover1 && !cover2) return;
  HDC dc = m_hMemDC;
  const RECT& p = m_rcPaper;
  const LONG w = Width(p), h = Height(p);
  if (w <= 0 || h <= 0) return;
  const bool leftwards = m_dwBooklet == 2;
  const LONG a = cover2 ? m_lSheetOffsetH2 : 0, b = cover2 ? m_lSheetOffsetY2 : 0;

  // The sheets' colours, laid over the page in a picture of the paper's size.
  HDC scratchDC = CreateCompatibleDC(dc);
  HBITMAP scratch = CreateCompatibleBitmap(dc, w, h);
  if (scratchDC && scratch) {
    HGDIOBJ old = SelectObject(scratchDC, scratch);
    PatBlt(scratchDC, 0, 0, w, h, WHITENESS);
    if (cover2) Area(scratchDC, 0, 0, w, h, kInsertColor);
    if (cover1) Area(scratchDC, a, b, leftwards ? w - a : w + a, h + b, kCoverColor);
    BitBlt(dc, p.left + (leftwards ? -m_lSheetOffsetH1 : m_lSheetOffsetH1), p.top + m_lSheetOffsetY1, w, h,
           scratchDC, 0, 0, SRCAND);
    SelectObject(scratchDC, old);
  }
  if (scratch) DeleteObject(scratch);
  if (scratchDC) DeleteDC(scratchDC);

  // Their edges below and beside the page, the farther sheet first.
  const LONG side = leftwards ? -1 : 1;
  if (cover1) ExposedEdge(dc, p, side * (m_lSheetOffsetH1 + a), m_lSheetOffsetY1 + b, kCoverColor);
  if (cover2) ExposedEdge(dc, p, side * m_lSheetOffsetH1, m_lSheetOffsetY1, kInsertColor);
}

void CPagePreview::MirrorPreviewImage() {
  HDC dc = m_hMemDC;
  const RECT& r = m_dwBanner ? m_rcPaintArea : m_rcPaper;
  const LONG w = Width(r), h = Height(r);
  StretchBlt(dc, r.right - (m_dwLargeFormat ? 0 : 1), r.top, -w, h, dc, r.left, r.top, w, h, SRCCOPY);
}

void CPagePreview::RotatePreviewImage(double dAngle, HDC hdc, const XFORM* pTransform) {
  BITMAP bm{};
  GetObjectW(GetCurrentObject(hdc, OBJ_BITMAP), sizeof bm, &bm);
  const FLOAT W = static_cast<FLOAT>(Width(m_rcButton)), H = static_cast<FLOAT>(Height(m_rcButton));
  SetGraphicsMode(m_hPaintDC, GM_ADVANCED);
  const XFORM move{1, 0, 0, 1, -(W - bm.bmWidth / 2), -(H - bm.bmHeight / 2)};
  const FLOAT radians = static_cast<FLOAT>(dAngle) * 3.1415925f / 180;
  const FLOAT c = std::cos(radians), s = std::sin(radians);
  const XFORM turn{c, s, -s, c, 0, 0};
  XFORM result;
  CombineTransform(&result, &move, &turn);
  if (pTransform) CombineTransform(&result, &result, pTransform);
  SetWorldTransform(m_hPaintDC, &result);
}
