// The colours of the picture: Economode lightens every colour, sepia maps a colour to
// one of 32 brown tones by its luminance.
#include "preview/page_preview.h"

namespace {

// Runs from black to white, one tone for each 8 luminance levels, so the order and the count of 32
// must fit the index in MapToPreviewTone.
const COLORREF kSepiaTones[32] = {
    RGB(0, 0, 0),       RGB(6, 2, 0),       RGB(20, 7, 0),      RGB(36, 15, 0),     RGB(55, 26, 3),
    RGB(74, 39, 10),    RGB(90, 53, 19),    RGB(104, 67, 29),   RGB(115, 79, 40),   RGB(127, 91, 52),
    RGB(139, 103, 64),  RGB(149, 111, 72),  RGB(158, 116, 78),  RGB(167, 125, 87),  RGB(174, 129, 92),
    RGB(182, 135, 101), RGB(191, 144, 111), RGB(198, 153, 122), RGB(201, 158, 130), RGB(206, 167, 141),
    RGB(209, 174, 149), RGB(214, 183, 160), RGB(217, 188, 166), RGB(221, 194, 174), RGB(224, 200, 180),
    RGB(228, 205, 187), RGB(230, 210, 193), RGB(233, 214, 199), RGB(237, 220, 207), RGB(242, 231, 221),
    RGB(249, 244, 240), RGB(255, 255, 255),
};

}  // namespace

// Only an m_dwEconomode of 3 lightens: each channel's distance to white is halved, so 0 becomes
// 128 and 255 stays.
COLORREF CPagePreview::PreviewColor(BYTE r, BYTE g, BYTE b) const {
  if (m_dwEconomode != 3) return RGB(r, g, b);
  auto lighten = [](BYTE c) { return static_cast<BYTE>(255 - (255 - c) / 2); };
  return RGB(lighten(r), lighten(g), lighten(b));
}

// The weights sum to 100 and the 50 rounds to nearest; pure red gives 77 and so tone 9.
COLORREF CPagePreview::MapToPreviewTone(COLORREF color) {
  const DWORD l = (30 * GetRValue(color) + 59 * GetGValue(color) + 11 * GetBValue(color) + 50) / 100;
  return kSepiaTones[(l % 256) / 8];
}
