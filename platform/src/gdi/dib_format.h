// Rows of a device-independent bitmap in any of its formats (1, 4, 8, 16, 24 and 32 bits
// per pixel, BI_RGB or BI_BITFIELDS, bottom-up or top-down) to pixels and back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wingdi.h"

namespace kv::gdi {

struct DibFormat {
  int width = 0;
  int height = 0;  // rows, positive
  bool top_down = false;
  int bpp = 0;
  DWORD compression = BI_RGB;
  std::vector<RGBQUAD> colours;
  DWORD masks[3] = {};  // red, green, blue (16 and 32 bits)
  size_t stride = 0;    // bytes of a row, 32-bit aligned
  size_t header_bytes = 0;  // header and colour table

  // The format of a header and colour table (BITMAPINFOHEADER or BITMAPCOREHEADER);
  // false for what cannot be read (compressed, zero-sized, an odd depth). With
  // DIB_PAL_COLORS the table's indices take the default palette's colours. available
  // bounds what may be read (0: unknown, trusted).
  static bool Parse(const void* info, UINT usage, size_t available, DibFormat* out);
  size_t ImageBytes() const { return stride * static_cast<size_t>(height); }
  // Storage row of picture row y (0 at the top).
  int StorageRow(int y) const { return top_down ? y : height - 1 - y; }
  // Pixel x of storage row `row`, as 0x00RRGGBB (32-bit BI_RGB keeps its reserved byte).
  uint32_t Get(const uint8_t* bits, int x, int row) const;
  void Put(uint8_t* bits, int x, int row, uint32_t pixel) const;
  // The colour table entry nearest to a pixel.
  int Nearest(uint32_t pixel) const;
};

// The default colour tables GetDIBits writes for 1, 4 and 8 bits per pixel.
std::vector<RGBQUAD> DefaultColourTable(int bpp);

}  // namespace kv::gdi
