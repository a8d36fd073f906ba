// Calls of the graphics layer that are still to come: each fails with
// ERROR_CALL_NOT_IMPLEMENTED. They leave this file as they are written.
#include "platform/lasterror.h"
#include "platform/wingdi.h"

// The parameters have no names because nothing reads them. The empty braces value-initialise the
// return type, so an int result is 0 here and in the text calls below.
int FillRect(HDC, const RECT*, HBRUSH) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

int FrameRect(HDC, const RECT*, HBRUSH) {
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return {};
}

// For BOOL the empty braces give FALSE, so a caller sees the failure in the result and finds its
// reason in the last error.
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

// Handle results become null, so there is no object for the caller to delete or select.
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
