#include "core/slider_control.h"

#include "core/module_entry.h"
#include "platform/winuser.h"

namespace {

// Trackbar messages.
constexpr UINT kTbmSetPos = WM_USER + 5;
constexpr UINT kTbmSetRange = WM_USER + 6;
constexpr UINT kTbmSetTicFreq = WM_USER + 20;

}  // namespace

BOOL CreateSliderControl(HWND hDlg, SliderControlRecord* pRecord) {
  if (!pRecord || !hDlg || !pRecord->hwndPlaceholder) return FALSE;
  RECT rc{};
  if (!GetWindowRect(pRecord->hwndPlaceholder, &rc)) return FALSE;
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&rc), 2);
  HWND hTrackbar = CreateWindowExW(0, u"msctls_trackbar32", u"Slider", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS,
                                   rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(pRecord->nControlId)), g_hModule,
                                   nullptr);
  if (!hTrackbar) return FALSE;
  SendMessageW(hTrackbar, kTbmSetRange, TRUE, MAKELPARAM(pRecord->nRangeMin, pRecord->nRangeMax));
  SendMessageW(hTrackbar, kTbmSetPos, TRUE, pRecord->nPosition);
  SendMessageW(hTrackbar, kTbmSetTicFreq, static_cast<WPARAM>(pRecord->nTickFrequency), 0);
  SetWindowPos(hTrackbar, pRecord->hwndInsertAfter, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  pRecord->hwndTrackbar = hTrackbar;
  return TRUE;
}
