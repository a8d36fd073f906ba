// Icons of the plug-in's own module drawn over the picture with their background left
// out: the colour of the icon's first pixel is taken as its background.
#include "core/module_entry.h"
#include "platform/resources.h"
#include "platform/winuser.h"
#include "preview/page_preview.h"
#include "preview/preview_gdi.h"

using preview::Selected;

BOOL CPagePreview::DrawMaskedBitmap(UINT uBitmapId, LONG x, LONG y, PreviewCorner corner) {
  HDC dc = m_hMemDC;
  HBITMAP image = LoadBitmapW(g_hModule, MAKEINTRESOURCEW(uBitmapId));
  if (!image) return FALSE;
  BITMAP bm{};
  if (!GetObjectW(image, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    DeleteObject(image);
    return FALSE;
  }
  const int w = bm.bmWidth, h = bm.bmHeight;
  if (corner == PreviewCorner::kBottomRight || corner == PreviewCorner::kTopRight) x -= w;
  if (corner == PreviewCorner::kBottomRight || corner == PreviewCorner::kBottomLeft) y -= h;

  HDC source = CreateCompatibleDC(dc);
  HDC maskDC = CreateCompatibleDC(dc);
  HDC scratchDC = CreateCompatibleDC(dc);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  HBITMAP scratch = CreateCompatibleBitmap(dc, w, h);
  BOOL done = FALSE;
  if (source && maskDC && scratchDC && mask && scratch) {
    HGDIOBJ oldSource = SelectObject(source, image);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    HGDIOBJ oldScratch = SelectObject(scratchDC, scratch);

    // The background becomes one colour the icons do not use, and the mask is made
    // against it.
    const COLORREF key = RGB(128, 128, 0);
    {
      Selected brush(source, CreateSolidBrush(key), true);
      ExtFloodFill(source, 0, 0, GetPixel(source, 0, 0), FLOODFILLSURFACE);
    }
    const COLORREF bk = SetBkColor(source, key);
    BitBlt(maskDC, 0, 0, w, h, source, 0, 0, SRCCOPY);
    SetBkColor(source, bk);

    // picture ^ icon, cleared where the icon is, ^ icon again: the icon over the picture.
    BitBlt(scratchDC, 0, 0, w, h, dc, x, y, SRCCOPY);
    BitBlt(scratchDC, 0, 0, w, h, source, 0, 0, SRCINVERT);
    BitBlt(scratchDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);
    BitBlt(scratchDC, 0, 0, w, h, source, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, w, h, scratchDC, 0, 0, SRCCOPY);
    done = TRUE;

    SelectObject(source, oldSource);
    SelectObject(maskDC, oldMask);
    SelectObject(scratchDC, oldScratch);
  }
  if (scratch) DeleteObject(scratch);
  if (mask) DeleteObject(mask);
  if (scratchDC) DeleteDC(scratchDC);
  if (maskDC) DeleteDC(maskDC);
  if (source) DeleteDC(source);
  DeleteObject(image);
  return done;
}
