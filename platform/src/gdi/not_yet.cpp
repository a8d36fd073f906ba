// Calls of the graphics layer that are still to come: each fails with
// ERROR_CALL_NOT_IMPLEMENTED. They leave this file as they are written.
#include "platform/lasterror.h"
#include "platform/wingdi.h"

HDC CreateCompatibleDC(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HDC CreateDCW(LPCWSTR, LPCWSTR, LPCWSTR, const void*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DeleteDC(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SaveDC(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL RestoreDC(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetDeviceCaps(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HWND WindowFromDC(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GdiFlush(void) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HGDIOBJ SelectObject(HDC, HGDIOBJ) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DeleteObject(HGDIOBJ) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HGDIOBJ GetStockObject(int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HGDIOBJ GetCurrentObject(HDC, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

DWORD GetObjectType(HGDIOBJ) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetObjectW(HGDIOBJ, int, LPVOID) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF SetTextColor(HDC, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF GetTextColor(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF SetBkColor(HDC, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF GetBkColor(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetBkMode(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetBkMode(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetROP2(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetROP2(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetPolyFillMode(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetPolyFillMode(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetStretchBltMode(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetStretchBltMode(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

UINT SetTextAlign(HDC, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

UINT GetTextAlign(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF SetDCBrushColor(HDC, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF GetDCBrushColor(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF SetDCPenColor(HDC, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF GetDCPenColor(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetBrushOrgEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetBrushOrgEx(HDC, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetMapMode(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetMapMode(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

DWORD SetLayout(HDC, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

DWORD GetLayout(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetViewportOrgEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetViewportOrgEx(HDC, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL OffsetViewportOrgEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetWindowOrgEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetWindowOrgEx(HDC, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL OffsetWindowOrgEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL LPtoDP(HDC, LPPOINT, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DPtoLP(HDC, LPPOINT, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetGraphicsMode(HDC, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetGraphicsMode(HDC) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetWorldTransform(HDC, const XFORM*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetWorldTransform(HDC, LPXFORM) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL ModifyWorldTransform(HDC, const XFORM*, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL CombineTransform(LPXFORM, const XFORM*, const XFORM*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HPEN CreatePen(int, int, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HPEN CreatePenIndirect(const LOGPEN*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HPEN ExtCreatePen(DWORD, DWORD, const LOGBRUSH*, DWORD, const DWORD*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH CreateSolidBrush(COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH CreateHatchBrush(int, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH CreatePatternBrush(HBITMAP) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH CreateBrushIndirect(const LOGBRUSH*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH CreateDIBPatternBrushPt(const void*, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HFONT CreateFontIndirectW(const LOGFONTW*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HFONT CreateFontW(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCWSTR) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetTextMetricsW(HDC, LPTEXTMETRICW) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetTextFaceW(HDC, int, LPWSTR) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetTextExtentPoint32W(HDC, LPCWSTR, int, LPSIZE) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetTextExtentExPointW(HDC, LPCWSTR, int, int, LPINT, LPINT, LPSIZE) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetCharWidth32W(HDC, UINT, UINT, LPINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int EnumFontFamiliesExW(HDC, LPLOGFONTW, FONTENUMPROCW, LPARAM, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int EnumFontFamiliesW(HDC, LPCWSTR, FONTENUMPROCW, LPARAM) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int EnumFontsW(HDC, LPCWSTR, FONTENUMPROCW, LPARAM) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL TextOutW(HDC, int, int, LPCWSTR, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL ExtTextOutW(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateBitmap(int, int, UINT, UINT, const void*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateBitmapIndirect(const BITMAP*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateCompatibleBitmap(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateDiscardableBitmap(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER*, DWORD, const void*, const BITMAPINFO*, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetDIBits(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetDIBits(HDC, HBITMAP, UINT, UINT, const void*, const BITMAPINFO*, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

LONG GetBitmapBits(HBITMAP, LONG, LPVOID) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

LONG SetBitmapBits(HBITMAP, DWORD, const void*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF GetPixel(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

COLORREF SetPixel(HDC, int, int, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetPixelV(HDC, int, int, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL StretchBlt(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PatBlt(HDC, int, int, int, int, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL MaskBlt(HDC, int, int, int, int, HDC, int, int, HBITMAP, int, int, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SetDIBitsToDevice(HDC, int, int, DWORD, DWORD, int, int, UINT, UINT, const void*, const BITMAPINFO*, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL TransparentBlt(HDC, int, int, int, int, HDC, int, int, int, int, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL AlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GradientFill(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL MoveToEx(HDC, int, int, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetCurrentPositionEx(HDC, LPPOINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL LineTo(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Polyline(HDC, const POINT*, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PolylineTo(HDC, const POINT*, DWORD) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Polygon(HDC, const POINT*, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PolyPolygon(HDC, const POINT*, const INT*, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Rectangle(HDC, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL RoundRect(HDC, int, int, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Ellipse(HDC, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Arc(HDC, int, int, int, int, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Chord(HDC, int, int, int, int, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL Pie(HDC, int, int, int, int, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL ExtFloodFill(HDC, int, int, COLORREF, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL FloodFill(HDC, int, int, COLORREF) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreateRectRgn(int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreateRectRgnIndirect(const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreateEllipticRgn(int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreateEllipticRgnIndirect(const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreateRoundRectRgn(int, int, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HRGN CreatePolygonRgn(const POINT*, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL SetRectRgn(HRGN, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int CombineRgn(HRGN, HRGN, HRGN, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL EqualRgn(HRGN, HRGN) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int OffsetRgn(HRGN, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetRgnBox(HRGN, LPRECT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PtInRegion(HRGN, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL RectInRegion(HRGN, const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL FillRgn(HDC, HRGN, HBRUSH) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL FrameRgn(HDC, HRGN, HBRUSH, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL InvertRgn(HDC, HRGN) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PaintRgn(HDC, HRGN) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int SelectClipRgn(HDC, HRGN) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int ExtSelectClipRgn(HDC, HRGN, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetClipRgn(HDC, HRGN) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int GetClipBox(HDC, LPRECT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int IntersectClipRect(HDC, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int ExcludeClipRect(HDC, int, int, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int OffsetClipRgn(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL PtVisible(HDC, int, int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL RectVisible(HDC, const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int FillRect(HDC, const RECT*, HBRUSH) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int FrameRect(HDC, const RECT*, HBRUSH) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL InvertRect(HDC, const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DrawFocusRect(HDC, const RECT*) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DrawEdge(HDC, LPRECT, UINT, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DrawFrameControl(HDC, LPRECT, UINT, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int DrawTextW(HDC, LPCWSTR, int, LPRECT, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int DrawTextExW(HDC, LPWSTR, int, LPRECT, UINT, LPDRAWTEXTPARAMS) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HBRUSH GetSysColorBrush(int) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DrawIcon(HDC, int, int, HICON) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

BOOL GetIconInfo(HICON, PICONINFO) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

HICON CreateIconIndirect(PICONINFO) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}
