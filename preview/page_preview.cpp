#include "preview/page_preview.h"

#include <cstring>

#include "platform/wstr.h"

CPagePreview::CPagePreview() {
  std::memset(&m_State, 0, sizeof(m_State));
  PreviewState& s = m_State;
  s.wOrientation = 1;
  s.wDuplex = 1;
  s.dwPagesPerSheetCode = 1;
  s.dwEconomode = 2;
  s.lPunchUnit = -1;
  s.dwLetterOrA4 = 1;
  s.lScale = 100;
  StringCchCopyW(s.watermark.szFontName, 512, u"Arial");
  StringCchCopyW(s.watermark.szText, 256, u"Confidential");
  s.watermark.cchText = 12;
  s.watermark.dwAngle = 52;
  s.watermark.dwFontSize = 100;
  s.dwColorPrinting = 1;
  s.dwClassCode = 3;
  for (DWORD& tile : s.adwTileFlags) tile = 1;
}
