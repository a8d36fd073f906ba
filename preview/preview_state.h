// What a tab tells the page preview about the sheet it shows: the caller-owned record
// that each tab page object (and the watermark dialog) fills before every paint.
#pragma once
#include "platform/base.h"

// The watermark part, shaped like the watermark part of the watermark dialog's state.
struct PreviewWatermark {
  WCHAR szText[256];
  WCHAR szName[256];      // not drawn
  WCHAR szFontName[512];  // face name; the renderer takes at most 31 characters
  DWORD dwShade;
  DWORD dwFontIndex;      // not drawn
  DWORD dwColor;
  DWORD dwStyle;
  DWORD dwFontSize;       // points
  DWORD dwAngle;          // degrees
  DWORD cchText;
  DWORD dwAngleMode;      // 0 diagonal, 1 horizontal, 2 custom (the angle already holds the result)
};

struct PreviewState {
  WORD wOrientation;          // 1 portrait, 2 landscape
  WORD wDuplex;               // 1 one-sided
  DWORD dwPagesPerSheetCode;  // 1..6; 0 counts as 1
  DWORD dwBorders;
  DWORD dwPageOrder;
  DWORD dwEconomode;          // 1 none, 2 off, 3 on
  DWORD dwBooklet;            // 0 none, 1 booklet, 2 right to left
  PreviewWatermark watermark;
  LONG lScale;
  LONG lStapleCode;
  LONG lPunchingIndex;
  LONG lFoldingIndex;
  LONG lPunchUnit;            // -1 none
  DWORD adwCoverFlags[4];
  DWORD dwOutputAccessory;    // 0, 1 or 2
  DWORD dwRotate180;
  DWORD dwRotate90;
  DWORD dwMirror;
  DWORD dwLetterOrA4;
  DWORD dwFirstPageOnly;
  DWORD dwGrayscale;
  DWORD dwClassCode;
  DWORD dwColorPrinting;
  HWND hPortraitButton;       // control 442
  HWND hLandscapeButton;      // control 441
  DWORD dwNoWatermark;
  DWORD dwFlipPagesUp;
  DWORD dwFitToPaper;
  DWORD dwScaleToFit;
  LONG lPaperWidth;           // tenths of a millimetre
  LONG lPaperHeight;
  LONG lTargetWidth;
  LONG lTargetHeight;
  DWORD dwPoster;
  DWORD dwEnvelope;
  DWORD dwPosterOptionIndex;  // 0..3
  DWORD dwBanner;
  DWORD dwBorderless;
  DWORD adwTileFlags[25];
  DWORD dwTilesPerSide;       // 2..5, 0 without tiles
  DWORD dwSepia;
  DWORD dwCenterOnPage;
  DWORD dwContentOrientationReadable;
  DWORD dwLargeFormat;
  DWORD dwPdl;
  DWORD dwRoll;
  DWORD dwSaveRollPaper;
  DWORD dwAutoCutter;
  DWORD dwAutorotate;
  DWORD dwBitmapMode;
};

// Preview buttons of the tabs.
inline constexpr int kIdPreviewLandscape = 441;
inline constexpr int kIdPreviewPortrait = 442;
