// Bitmaps of resources and .bmp files: a packed DIB (header, colour table, bits) made into
// a bitmap of the display's format (a monochrome one for one bit per pixel), or into a
// DIB section for LR_CREATEDIBSECTION, with the colour replacements LoadImageW offers.
#include <cstring>
#include <vector>

#include "platform/lasterror.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

COLORREF Quad(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }
RGBQUAD QuadOf(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

struct Layout {
  LONG width = 0;
  LONG height = 0;  // rows, positive
  WORD bpp = 0;
  size_t header = 0;   // bytes of the header and the colour table
  size_t colours = 0;  // entries of the table
  size_t entry = 4;    // bytes of one entry (3 in a core header)
  size_t image = 0;    // bytes of the bits
};

bool Measure(const uint8_t* data, size_t size, Layout* out) {
  if (size < 12) return false;
  DWORD header;
  std::memcpy(&header, data, 4);
  Layout l;
  DWORD used = 0;
  DWORD compression = BI_RGB;
  if (header == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER h;
    std::memcpy(&h, data, sizeof h);
    l.width = h.bcWidth;
    l.height = h.bcHeight;
    l.bpp = h.bcBitCount;
    l.entry = 3;
  } else if (header >= sizeof(BITMAPINFOHEADER) && header <= size) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    l.width = h.biWidth;
    l.height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    l.bpp = h.biBitCount;
    used = h.biClrUsed;
    compression = h.biCompression;
  } else {
    return false;
  }
  if (l.width <= 0 || l.height <= 0 || l.width > 32768 || l.height > 32768) return false;
  if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32) return false;
  if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
  l.colours = l.bpp <= 8 ? (used && used < (1u << l.bpp) ? used : (1u << l.bpp)) : used;
  // The masks of BI_BITFIELDS follow a header too short (under 52 bytes) to hold them.
  l.header = header + (compression == BI_BITFIELDS && header < 52 ? 12 : 0) + l.colours * l.entry;
  l.image = ((static_cast<size_t>(l.width) * l.bpp + 31) / 32) * 4 * static_cast<size_t>(l.height);
  if (l.header > size || l.image > size - l.header) return false;
  *out = l;
  return true;
}

}  // namespace

HBITMAP BitmapFromPackedDib(const uint8_t* data, size_t size, UINT flags) {
  Layout l;
  if (!data || !Measure(data, size, &l)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // A copy of the header and colour table, which the replacements may change.
  std::vector<uint8_t> info(data, data + l.header);
  const uint8_t* bits = data + l.header;
  if (l.bpp <= 8 && l.entry == 4 && (flags & (LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS))) {
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + l.header - l.colours * l.entry);
    // The first pixel's colour index: the top-left pixel is in the last row of a
    // bottom-up image.
    BITMAPINFOHEADER h;
    std::memcpy(&h, info.data(), sizeof h);
    const size_t stride = ((static_cast<size_t>(l.width) * l.bpp + 31) / 32) * 4;
    const uint8_t* top = h.biHeight < 0 ? bits : bits + stride * (l.height - 1);
    const size_t first = l.bpp == 8 ? top[0] : l.bpp == 4 ? top[0] >> 4 : top[0] >> 7;
    for (size_t i = 0; i < l.colours; ++i) {
      const COLORREF c = Quad(table[i]);
      if ((flags & LR_LOADTRANSPARENT) && i == first) {
        table[i] = QuadOf(GetSysColor(COLOR_WINDOW));
      } else if (flags & LR_LOADMAP3DCOLORS) {
        if (c == RGB(128, 128, 128)) table[i] = QuadOf(GetSysColor(COLOR_3DSHADOW));
        if (c == RGB(192, 192, 192)) table[i] = QuadOf(GetSysColor(COLOR_3DFACE));
        if (c == RGB(223, 223, 223)) table[i] = QuadOf(GetSysColor(COLOR_3DLIGHT));
      }
    }
  }
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(info.data());
  if (flags & LR_CREATEDIBSECTION) {
    void* out = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &out, nullptr, 0);
    if (section && out) {
      std::memcpy(out, bits, l.image);
      GdiFlush();
    }
    return section;
  }
  HBITMAP bitmap = nullptr;
  if (l.bpp == 1 || (flags & LR_MONOCHROME)) {
    bitmap = CreateBitmap(l.width, l.height, 1, 1, nullptr);
  } else {
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, l.width, l.height);
    ReleaseDC(nullptr, screen);
  }
  if (bitmap) SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(l.height), bits, bmi, DIB_RGB_COLORS);
  return bitmap;
}

}  // namespace kv::ui
