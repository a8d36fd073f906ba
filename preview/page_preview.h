// The one page-preview renderer of an open sheet, shared by every tab through its page
// context. A tab describes the sheet in its own PreviewState, copies it in with
// SetPreviewState and paints with PaintPreview; the renderer knows nothing of features,
// device modes or dialogs. It owns nothing between paints (every drawing object of a
// paint is made and released within it), so it needs no destructor and the plug-in
// frees it as plain memory; a caller may also keep a temporary one on its stack.
#pragma once
#include "platform/wingdi.h"
#include "preview/preview_state.h"

// Cover and insert sheets in the handler's order.
inline constexpr int kPreviewCoverCount = 4;
inline constexpr int kPreviewTileCount = 25;
inline constexpr int kCchPreviewFont = 32;
inline constexpr int kCchPreviewText = 256;

// The corner of an icon that is placed on a point.
enum class PreviewCorner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

class CPagePreview {
 public:
  // ConstructPagePreview.
  CPagePreview();

  // The defaults of a fresh renderer; returns the object.
  CPagePreview* InitPreviewState();
  // InitPreviewState and the drawing values of a roll page.
  CPagePreview* ConstructPagePreview();
  // Copies the record and normalises it for the printer's class.
  void SetPreviewState(const PreviewState* pState);
  // Draws the picture into the preview button of the current orientation.
  void PaintPreview();
  // The rectangle a caller invalidates to have the preview redrawn: controls idB and idA
  // in the dialog's client coordinates, grown by 10 pixels on every side.
  static void GetPreviewInvalidateRect(HWND hDlg, int idA, int idB, RECT* pOut);

  // ---- Layout (derived at every paint) ---------------------------------------------------
  void ComputePreviewPageRect();
  // The paper of that size (tenths of a millimetre) centred in the rectangle, in
  // proportion to an 11 x 17 inch sheet.
  RECT PageRectInButton(const RECT& rect, LONG lWidth, LONG lHeight) const;
  // A roll printer's paper, in proportion to its size in inches, at the rectangle's corner.
  RECT LargeFormatPageRect(const RECT& rect, LONG lWidth, LONG lHeight) const;
  // A side of a roll printer's paper in pixels, from its length in inches.
  LONG LargeFormatPixels(double dInches) const;
  void LayoutPreviewGrid();
  static LONG RoundPreviewCoord(double x);

  // ---- Pages ------------------------------------------------------------------------------
  void DrawPreviewPage(LONG lRow, LONG lColumn);
  void DrawNormalPage(LONG lPage);
  void FillPreviewBackground(HDC hdc);
  // Two to sixteen pages on the sheet.
  bool MultiplePages() const;
  // A page printed on other paper: its outline dotted inside the paper's.
  void DrawFitOutlines();
  // How far the text body moves on a page scaled below 100 %.
  POINT ContentShift() const;
  // The page's clip: the paint area, the paper, or the cell on the paper; 1 pixel inside.
  void SelectPageClip(BOOL bWholeArea, BOOL bPaperOnly);
  void DrawContentLines(LONG lPage, LONG dx, LONG dy);
  void DrawOrientationMark(LONG dx, LONG dy);
  void DrawSamplePicture(LONG dx, LONG dy);
  // The paper with the sheets behind it, copied to the button.
  void CopyPaperToScreen();
  COLORREF PreviewColor(BYTE r, BYTE g, BYTE b) const;
  static COLORREF MapToPreviewTone(COLORREF color);

  // ---- Watermark and page numbers ---------------------------------------------------------
  void DrawWatermarkText();
  void DrawPageNumber(LONG lPage);
  COLORREF WatermarkColor() const;
  LONG WatermarkFontHeight() const;
  static HFONT CreatePreviewFont(LONG lHeight, LONG lEscapement, LONG lWeight, BOOL bItalic, LPCWSTR pszFace);
  // Blue, over white one pixel up-left and down-right.
  void DrawNumberWithHalo(LONG x, LONG y, LPCWSTR pszText);

  // ---- Finishing marks, covers and sheet overlays -----------------------------------------
  void DrawStaples();
  void DrawAccessoryStaples();
  void DrawMailboxStaple();
  void DrawStitchMarks();
  void DrawPunchHoles();
  void DrawFoldedSheet();
  void DrawBindingMarks();
  void DrawBookletFoldLine();
  void DrawDuplexTurnIcon();
  void DrawCoverSheets();
  void DrawFrontCoverSheets();
  void MirrorPreviewImage();
  void RotatePreviewImage(double dAngle, HDC hdc, const XFORM* pTransform);
  bool StaplesOnLeftEdge() const;
  // An icon of the module, its background left out, with the corner on (x, y); FALSE
  // when the bitmap is missing.
  BOOL DrawMaskedBitmap(UINT uBitmapId, LONG x, LONG y, PreviewCorner corner);

  // ---- Poster, envelope and banner ------------------------------------------------------
  void DrawPosterGrid();
  void DrawEnvelopePage(LONG lPage);
  void DrawBannerPage();
  void DrawBannerStrokes(const POINT* pPanel, LONG lPanel);
  void DrawBannerCurls();

  // ---- Roll printers ----------------------------------------------------------------------
  void DrawRollPaper();
  void DrawLargeFormatSheet();
  // The roll's shading over the page where it landed on the button.
  void FillRollGradient(const RECT& rcLanded);
  void ResetScratchTransform();
  void CopyLargeFormatImage();
  void DrawCutterIcon();

  // ---- Fields ------------------------------------------------------------------------------
  HDC m_hMemDC;    // the off-screen picture
  HDC m_hPaintDC;  // the button's context during a paint
  LONG m_lCellGap;
  LONG m_lMarginBand;  // the unprinted band inside each cell
  RECT m_rcPaintArea;  // where the grid is laid
  RECT m_rcCell;
  RECT m_rcButton;     // the button's client area
  HWND m_hPortraitButton;
  HWND m_hLandscapeButton;
  HWND m_hButton;      // the one in use
  RECT m_rcPaper;      // the paper inside the button
  DWORD m_dwPoster;
  DWORD m_dwPosterOptionIndex;
  DWORD m_dwEnvelope;
  LONG m_lPaperWidth;  // tenths of a millimetre
  LONG m_lPaperHeight;
  LONG m_lTargetWidth;
  LONG m_lTargetHeight;
  DWORD m_dwFitToPaper;
  DWORD m_dwScaleToFit;
  DWORD m_dwTargetEqualsPaper;
  DWORD m_adwTileFlags[kPreviewTileCount];
  DWORD m_dwTilesPerSide;
  DWORD m_dwSepia;
  DWORD m_dwCenterOnPage;
  WORD m_wOrientation;
  WORD m_wEffectiveOrientation;  // turned for two and six pages per sheet
  WORD m_wDuplex;
  DWORD m_dwFlipPagesUp;
  DWORD m_dwPagesPerSheetCode;
  DWORD m_dwBorders;
  DWORD m_dwBooklet;
  DWORD m_dwPageOrder;
  DWORD m_dwEconomode;
  LONG m_lStapleCode;
  LONG m_lPunchingIndex;
  LONG m_lPunchUnit;
  LONG m_lFoldingIndex;
  DWORD m_dwOutputAccessory;
  DWORD m_dwRotate180;
  DWORD m_dwRotate90;
  DWORD m_dwMirror;
  DWORD m_dwLetterOrA4;
  LONG m_lScale;
  DWORD m_dwFirstPageOnly;
  DWORD m_adwCoverFlags[kPreviewCoverCount];
  // The sheets drawn behind the page.
  LONG m_lSheetOffsetH1;
  LONG m_lSheetOffsetH2;
  LONG m_lSheetOffsetY1;
  LONG m_lSheetOffsetY2;
  WCHAR m_szWatermarkFont[kCchPreviewFont];
  DWORD m_dwWatermarkStyle;
  DWORD m_dwWatermarkColor;
  DWORD m_dwWatermarkShade;
  DWORD m_dwWatermarkAngle;
  DWORD m_dwWatermarkSize;
  WCHAR m_szWatermarkText[kCchPreviewText];
  DWORD m_cchWatermarkText;
  DWORD m_dwNoWatermark;
  DWORD m_dwGrayscale;
  DWORD m_dwClassCode;
  DWORD m_dwColorPrinting;
  // The grid of pages on the sheet.
  LONG m_lRows;
  LONG m_lColumns;
  LONG m_lCellHeight;
  LONG m_lCellWidth;
  LONG m_lVerticalGap;
  LONG m_lHorizontalGap;
  LONG m_lLineStep;
  DWORD m_dwBanner;
  DWORD m_dwBorderless;
  DWORD m_dwContentOrientationReadable;
  DWORD m_dwLargeFormat;
  DWORD m_dwPdl;
  DWORD m_dwRoll;
  DWORD m_dwSaveRollPaper;
  DWORD m_dwAutoCutter;
  DWORD m_dwAutorotate;
  DWORD m_dwBitmapMode;
  // Roll printers, in pixels and inches.
  LONG m_lRollEndHeight;
  LONG m_lRollEndWidth;
  LONG m_lRollEndInset;
  LONG m_lMinPreviewSize;
  double m_dMinPaperWidth;
  LONG m_lMaxPreviewSize;
  double m_dMaxPaperWidth;
  double m_dSheetReferenceLength;
  double m_dRollLength;
  LONG m_lDrawnLength;
  RECT m_rcRoll;
  // The pages drawn so far in this paint.
  LONG m_lPageCounter;
  // The button's colour under the picture of this paint.
  COLORREF m_crBackground;
  // Set while a paint runs: a paint that a paint itself caused draws nothing.
  BOOL m_bPainting;
};
