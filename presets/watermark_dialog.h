// The watermark dialog ("Watermark Details"): the Effects tab opens it modally from its
// watermark Edit button, template kIdDlgWatermark (kIdDlgWatermarkRtl right to left),
// with its page context as parameter (slot 0 the Effects page, whose pool it edits; 1 the
// feature-UI handler, whose working copy OK writes; 2 the sheet's preview; 4 the plug-in
// object). It ends with IDOK or IDCANCEL.
#pragma once
#include "platform/winuser.h"

INT_PTR CALLBACK WatermarkDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
