/*
 * Places a trackbar over a dialog's placeholder and returns its handle through the record, which
 * stays unchanged on failure.
 */
#include "core/slider_control.h"

#include "core/module_entry.h"
#include "platform/commctrl.h"
#include "platform/winuser.h"

BOOL CreateSliderControl(HWND hDlg, SliderControlRecord* pRecord) {
  if (!pRecord || !hDlg || !pRecord->hwndPlaceholder) return FALSE;
  RECT rc{};
  if (!GetWindowRect(pRecord->hwndPlaceholder, &rc)) return FALSE;
  // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
  // coordinates.
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&rc), 2);
  HWND hTrackbar = CreateWindowExW(0, u"msctls_trackbar32", u"Slider", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS,
                                   rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(pRecord->nControlId)), g_hModule,
                                   nullptr);
  if (!hTrackbar) return FALSE;
  // The range goes before the position, because a trackbar clamps a position to its current range;
  // both limits are packed into 16-bit halves.
  SendMessageW(hTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(pRecord->nRangeMin, pRecord->nRangeMax));
  SendMessageW(hTrackbar, TBM_SETPOS, TRUE, pRecord->nPosition);
  SendMessageW(hTrackbar, TBM_SETTICFREQ, static_cast<WPARAM>(pRecord->nTickFrequency), 0);
  SetWindowPos(hTrackbar, pRecord->hwndInsertAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  pRecord->hwndTrackbar = hTrackbar;
  return TRUE;
}
