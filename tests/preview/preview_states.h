// The record a tab fills for the plainest sheet, which the tests change case by case.
#pragma once

#include <string>

#include "preview/preview_state.h"

namespace previewtest {

// A record as a tab fills it for one portrait Letter page in colour.
inline PreviewState LetterPage() {
  PreviewState s{};
  s.wOrientation = 1;
  s.wDuplex = 1;
  s.dwPagesPerSheetCode = 1;
  s.dwEconomode = 2;
  s.lScale = 100;
  s.lPunchUnit = -1;
  s.dwClassCode = 3;
  s.dwColorPrinting = 1;
  s.dwLetterOrA4 = 1;
  s.dwContentOrientationReadable = 1;
  s.lPaperWidth = 2159;
  s.lPaperHeight = 2794;
  const std::u16string text = u"Confidential", face = u"Arial";
  text.copy(s.watermark.szText, text.size());
  face.copy(s.watermark.szFontName, face.size());
  s.watermark.cchText = static_cast<DWORD>(text.size());
  s.watermark.dwShade = 4;
  s.watermark.dwFontSize = 80;
  s.watermark.dwAngle = 52;
  return s;
}

}  // namespace previewtest
