// The renderer object: its defaults, the copy of a tab's record and the rectangle a
// tab invalidates to have the picture redrawn.
#include "preview/page_preview.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "platform/winuser.h"
#include "platform/wstr.h"
#include "preview/preview_gdi.h"

using preview::TruncToLong;

namespace {

// A text copy bounded by the destination and always terminated.
void CopyText(WCHAR* dst, size_t cch, const WCHAR* src, size_t cchSource) {
  size_t n = 0;
  while (n + 1 < cch && n < cchSource && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = 0;
}

}  // namespace

CPagePreview::CPagePreview() { ConstructPagePreview(); }

// Clears the whole object as raw bytes, so the class must stay free of virtual functions and of
// members with constructors of their own. Anything set earlier is lost, and handles are not
// released.
CPagePreview* CPagePreview::InitPreviewState() {
  // Everything not named below starts at zero (DCs, handles, rectangles, the grid).
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  m_lCellGap = 10;
  m_wOrientation = 1;
  m_wDuplex = 1;
  m_dwPagesPerSheetCode = 1;
  m_dwEconomode = 2;
  m_lPunchUnit = -1;
  m_dwLetterOrA4 = 1;
  m_lScale = 100;
  StringCchCopyW(m_szWatermarkFont, kCchPreviewFont, u"Arial");
  m_dwWatermarkAngle = 52;
  m_dwWatermarkSize = 100;
  StringCchCopyW(m_szWatermarkText, kCchPreviewText, u"Confidential");
  // The length of the default text above; change both together.
  m_cchWatermarkText = 12;
  m_dwColorPrinting = 1;
  m_dwClassCode = 3;
  for (DWORD& tile : m_adwTileFlags) tile = 1;
  return this;
}

CPagePreview* CPagePreview::ConstructPagePreview() {
  // Has to come first, because its memset would wipe the roll values set below.
  InitPreviewState();
  m_lRollEndHeight = 25;
  m_lRollEndWidth = 15;
  m_lRollEndInset = 2;
  m_lMinPreviewSize = 50;
  m_dMinPaperWidth = 8.5;
  m_lMaxPreviewSize = 0;  // set at each roll printer's paint
  m_dMaxPaperWidth = 42.0;
  m_dSheetReferenceLength = 42.0;
  m_dRollLength = 42.0;
  m_lDrawnLength = 0;
  return this;
}

// Replaces the settings with the caller's record, adjusted to the printer class and paper. The
// record is copied, so later changes to it need another call. Null leaves the renderer as it is.
void CPagePreview::SetPreviewState(const PreviewState* pState) {
  if (!pState) return;
  const PreviewState& s = *pState;

  m_hPortraitButton = s.hPortraitButton;
  m_hLandscapeButton = s.hLandscapeButton;
  // The class code and the large-format flag are set before the rules below, which read the
  // members and not the record.
  m_dwClassCode = s.dwClassCode;
  m_dwLargeFormat = s.dwLargeFormat;
  m_dwBitmapMode = s.dwBitmapMode;
  m_dwPdl = s.dwPdl;
  m_dwRoll = s.dwRoll;
  m_dwSaveRollPaper = s.dwSaveRollPaper;
  m_dwAutoCutter = s.dwAutoCutter;
  m_dwAutorotate = s.dwAutorotate;
  m_dwBorderless = s.dwBorderless;
  m_dwCenterOnPage = s.dwCenterOnPage;
  m_wOrientation = s.wOrientation;
  m_wDuplex = s.wDuplex;
  m_dwFlipPagesUp = s.dwFlipPagesUp;

  // Class 1 shows one page with no borders, booklet or page order; class 2 always
  // frames its pages; only class 3 keeps the page order.
  m_dwPagesPerSheetCode = (s.dwPagesPerSheetCode == 0 || m_dwClassCode == 1) ? 1 : s.dwPagesPerSheetCode;
  m_dwBorders = m_dwClassCode == 1 ? 0 : (m_dwClassCode == 2 ? 1 : s.dwBorders);
  m_dwBooklet = m_dwClassCode == 1 ? 0 : s.dwBooklet;
  m_dwPageOrder = m_dwClassCode == 3 ? s.dwPageOrder : 0;

  m_dwEconomode = s.dwEconomode;
  m_lStapleCode = s.lStapleCode;
  m_lFoldingIndex = s.lFoldingIndex;
  m_lPunchingIndex = s.lPunchingIndex;
  m_dwOutputAccessory = s.dwOutputAccessory;
  m_dwRotate180 = s.dwRotate180;
  m_dwRotate90 = s.dwRotate90;
  m_dwMirror = s.dwMirror;
  m_dwLetterOrA4 = s.dwLetterOrA4;
  m_lPunchUnit = s.lPunchUnit;
  for (int i = 0; i < kPreviewCoverCount; ++i) m_adwCoverFlags[i] = s.adwCoverFlags[i];

  const PreviewWatermark& wm = s.watermark;
  CopyText(m_szWatermarkFont, kCchPreviewFont, wm.szFontName, std::size(wm.szFontName));
  m_dwWatermarkStyle = wm.dwStyle;
  m_dwWatermarkColor = wm.dwColor;
  m_dwWatermarkShade = wm.dwShade;
  m_dwWatermarkAngle = wm.dwAngle;
  m_dwWatermarkSize = wm.dwFontSize;
  CopyText(m_szWatermarkText, kCchPreviewText, wm.szText, std::size(wm.szText));
  m_cchWatermarkText = wm.cchText;

  // The limits are 25 to 400, or 25 to 1000 on a roll printer: 10 becomes 25, and 500 becomes 400
  // on a sheet printer but stays 500 on a roll.
  m_lScale = std::max<LONG>(s.lScale, 25);
  m_lScale = std::min<LONG>(m_lScale, m_dwLargeFormat ? 1000 : 400);
  if (!m_dwLargeFormat && m_dwClassCode == 1) m_lScale = 100;

  m_dwFirstPageOnly = s.dwFirstPageOnly;
  m_dwGrayscale = s.dwGrayscale;
  m_dwColorPrinting = s.dwColorPrinting;
  m_dwNoWatermark = s.dwNoWatermark;
  m_dwContentOrientationReadable = s.dwContentOrientationReadable;
  m_dwBanner = s.dwBanner;
  m_dwPoster = s.dwPoster;
  m_dwPosterOptionIndex = s.dwPosterOptionIndex;
  m_dwEnvelope = s.dwEnvelope;
  m_dwSepia = s.dwSepia;
  m_dwScaleToFit = s.dwScaleToFit;
  m_dwFitToPaper = s.dwFitToPaper;
  m_lPaperWidth = s.lPaperWidth;
  m_lPaperHeight = s.lPaperHeight;
  m_lTargetWidth = s.lTargetWidth;
  m_lTargetHeight = s.lTargetHeight;

  // Fitting to paper replaces the scale set above with the smaller of the two side ratios, so the
  // page fits both ways. Paper 2000 x 3000 on a target of 1000 x 2400 gives 50 and 80, hence 50.
  if (m_dwFitToPaper) {
    if (m_lPaperWidth > 0 && m_lPaperHeight > 0) {
      const float rh = 100.0f * static_cast<float>(m_lTargetHeight) / static_cast<float>(m_lPaperHeight);
      const float rw = 100.0f * static_cast<float>(m_lTargetWidth) / static_cast<float>(m_lPaperWidth);
      m_dwTargetEqualsPaper = (rw == 100.0f && rh == 100.0f) ? 1 : 0;
      m_lScale = std::min(TruncToLong(rw), TruncToLong(rh));
    } else {
      // A document paper without a size has no ratio to the target: printed as it is.
      m_dwTargetEqualsPaper = 0;
      m_lScale = 100;
    }
    // Without scaling to fit, the page keeps its size on the other paper; m_dwTargetEqualsPaper
    // still holds the comparison.
    if (!m_dwScaleToFit) m_lScale = 100;
  }
  if (m_dwLargeFormat && m_dwFitToPaper) m_lScale = 100;

  m_dwTilesPerSide = s.dwTilesPerSide;
  // Multiplied in 64 bits: 65536 per side would come to 0 in 32 bits and look like no tiles.
  const ULONGLONG tiles = static_cast<ULONGLONG>(m_dwTilesPerSide) * m_dwTilesPerSide;
  if (tiles > 0) {
    // At most 25 flags are copied, the size of the array. Flags past n keep their earlier values,
    // 1 in a fresh renderer.
    const size_t n = static_cast<size_t>(std::min<ULONGLONG>(tiles, kPreviewTileCount));
    for (size_t i = 0; i < n; ++i) m_adwTileFlags[i] = s.adwTileFlags[i];
  }
}

// Joins the rectangles of the controls that exist. Controls at (20, 30)-(120, 130) give (10,
// 20)-(130, 140). With neither present the result is an empty rectangle at zero.
void CPagePreview::GetPreviewInvalidateRect(HWND hDlg, int idA, int idB, RECT* pOut) {
  if (!pOut) return;
  RECT result{0, 0, 0, 0};
  bool any = false;
  for (int id : {idB, idA}) {
    HWND control = GetDlgItem(hDlg, id);
    RECT r;
    if (!control || !GetWindowRect(control, &r)) continue;
    // GetWindowRect answers in screen coordinates; the RECT is converted to the dialog's as two
    // points, its opposite corners.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
    if (!any) {
      result = r;
      any = true;
    } else {
      UnionRect(&result, &result, &r);
    }
  }
  // Without either control there is nothing to redraw.
  if (any) InflateRect(&result, 10, 10);
  *pOut = result;
}
