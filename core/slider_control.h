// A trackbar made at run time over a placeholder control of a dialog template.
#pragma once
#include "platform/base.h"

// Fields in the order the dialogs fill them. hwndTrackbar receives the created window.
struct SliderControlRecord {
  HWND hwndPlaceholder;
  HWND hwndTrackbar;
  int nControlId;
  int nRangeMin;
  int nRangeMax;
  int nPosition;
  int nTickFrequency;
  HWND hwndInsertAfter;  // the trackbar follows this window in the tab order
};

// Creates a "msctls_trackbar32" with auto ticks over the placeholder's rectangle, as a
// child of hDlg with the record's id and this module's instance; sets its range,
// position and tick frequency and shows it after hwndInsertAfter. FALSE when the
// record, the dialog or the placeholder is missing or the window cannot be created.
BOOL CreateSliderControl(HWND hDlg, SliderControlRecord* pRecord);
