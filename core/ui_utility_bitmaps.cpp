// The user-interface utility's drawing of bitmap resources (the tabs' logo, pictures of
// options, transparent copies) and the widening of drop-down lists.
#include <algorithm>
#include <vector>

#include "core/module_entry.h"
#include "core/ui_utility.h"
#include "platform/wingdi.h"

namespace {

// A memory context holding a bitmap, released with it.
class Selected {
 public:
  Selected(HDC like, HBITMAP bitmap) : dc_(bitmap ? CreateCompatibleDC(like) : nullptr) {
    if (dc_) old_ = SelectObject(dc_, bitmap);
  }
  ~Selected() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  HDC dc() const { return dc_; }
  explicit operator bool() const { return dc_ && old_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

BOOL CUIUtility::BlitMaskedBitmaps(HWND hDlg, HDC hdc, UINT uBitmapId, UINT uMaskId, int iControlId, HMODULE hModule) {
  HWND control = GetDlgItem(hDlg, iControlId);
  RECT r{};
  LONG w = 0, h = 0;
  if (!hdc || !control || !GetChildRectInDialog(hDlg, control, &r, &w, &h) || w <= 0 || h <= 0) return FALSE;
  HBITMAP image = LoadBitmapW(hModule, MAKEINTRESOURCEW(uBitmapId));
  HBITMAP mask = LoadBitmapW(hModule, MAKEINTRESOURCEW(uMaskId));
  HBITMAP work = CreateCompatibleBitmap(hdc, w, h);
  BOOL drawn = FALSE;
  {
    Selected a(hdc, image), b(hdc, mask), copy(hdc, work);
    if (a && b && copy) {
      BitBlt(copy.dc(), 0, 0, w, h, hdc, r.left, r.top, SRCCOPY);
      BitBlt(copy.dc(), 0, 0, w, h, a.dc(), 0, 0, SRCINVERT);
      BitBlt(copy.dc(), 0, 0, w, h, b.dc(), 0, 0, SRCAND);
      BitBlt(copy.dc(), 0, 0, w, h, a.dc(), 0, 0, SRCINVERT);
      drawn = BitBlt(hdc, r.left, r.top, w, h, copy.dc(), 0, 0, SRCCOPY);
    }
  }
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  if (work) DeleteObject(work);
  return drawn;
}

BOOL CUIUtility::PaintItemBitmap(HWND hDlg, LPVOID, BOOL bMirror, UINT uBitmapId, int iControlId, HMODULE hModule) {
  HWND control = GetDlgItem(hDlg, iControlId);
  if (!control) return FALSE;
  HBITMAP bitmap = LoadBitmapW(hModule ? hModule : g_hModule, MAKEINTRESOURCEW(uBitmapId));
  if (!bitmap) return FALSE;
  const SIZE size = SizeOf(bitmap);
  RECT client{};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  BOOL drawn = FALSE;
  if (dc) {
    Selected src(dc, bitmap);
    if (src) {
      SetStretchBltMode(dc, COLORONCOLOR);
      // Mirrored: the right edge's pixel column first, running left.
      drawn = bMirror ? StretchBlt(dc, client.right - 1, 0, -client.right, client.bottom, src.dc(), 0, 0, size.cx,
                                   size.cy, SRCCOPY)
                      : StretchBlt(dc, 0, 0, client.right, client.bottom, src.dc(), 0, 0, size.cx, size.cy, SRCCOPY);
    }
    ReleaseDC(control, dc);
  }
  DeleteObject(bitmap);
  return drawn;
}

BOOL CUIUtility::DrawItemBitmapTransparent(HWND hDlg, HMODULE hModule, LPVOID, UINT uBitmapId, int iControlId) {
  HWND control = GetDlgItem(hDlg, iControlId);
  if (!control) return FALSE;
  HBITMAP bitmap = LoadBitmapW(hModule, MAKEINTRESOURCEW(uBitmapId));
  if (!bitmap) return FALSE;
  HDC dc = GetDC(control);
  BOOL drawn = FALSE;
  if (dc) {
    POINT old{};
    SetViewportOrgEx(dc, 2, 2, &old);
    drawn = BlitTransparent(dc, bitmap);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    ReleaseDC(control, dc);
  }
  DeleteObject(bitmap);
  return drawn;
}

BOOL CUIUtility::BlitTransparent(HDC hdc, HBITMAP hBitmap) {
  const SIZE size = SizeOf(hBitmap);
  if (!hdc || size.cx <= 0 || size.cy <= 0) return FALSE;
  HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  HBITMAP work = CreateCompatibleBitmap(hdc, size.cx, size.cy);
  BOOL drawn = FALSE;
  {
    Selected src(hdc, hBitmap), m(hdc, mask), copy(hdc, work);
    if (src && m && copy) {
      // White in the mask where the bitmap has its corner's colour.
      SetBkColor(src.dc(), GetPixel(src.dc(), 0, 0));
      BitBlt(m.dc(), 0, 0, size.cx, size.cy, src.dc(), 0, 0, SRCCOPY);
      SetBkColor(copy.dc(), RGB(255, 255, 255));
      SetTextColor(copy.dc(), RGB(0, 0, 0));
      BitBlt(copy.dc(), 0, 0, size.cx, size.cy, hdc, 0, 0, SRCCOPY);
      BitBlt(copy.dc(), 0, 0, size.cx, size.cy, src.dc(), 0, 0, SRCINVERT);
      BitBlt(copy.dc(), 0, 0, size.cx, size.cy, m.dc(), 0, 0, SRCAND);
      BitBlt(copy.dc(), 0, 0, size.cx, size.cy, src.dc(), 0, 0, SRCINVERT);
      drawn = BitBlt(hdc, 0, 0, size.cx, size.cy, copy.dc(), 0, 0, SRCCOPY);
    }
  }
  if (mask) DeleteObject(mask);
  if (work) DeleteObject(work);
  return drawn;
}

BOOL CUIUtility::FitComboDropWidth(HWND hCombo) {
  const LRESULT count = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
  if (count == CB_ERR) return FALSE;
  HDC dc = GetDC(hCombo);
  if (!dc) return FALSE;
  LONG widest = 0;
  std::vector<WCHAR> text;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT len = SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (len == CB_ERR) continue;
    text.assign(static_cast<size_t>(len) + 1, 0);
    SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    SIZE size{};
    if (GetTextExtentPoint32W(dc, text.data(), static_cast<int>(len), &size)) widest = std::max(widest, size.cx);
  }
  ReleaseDC(hCombo, dc);
  const LONG width = widest + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
  return SendMessageW(hCombo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0) != CB_ERR;
}
