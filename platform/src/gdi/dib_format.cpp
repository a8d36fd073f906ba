/*
 * Turns the header and colour table of a DIB into a DibFormat, then reads and writes single pixels
 * by that description. Parse has to succeed first, as it fills the stride, masks and colour table
 * that the pixel methods rely on. Get looks indexed pixels up in the table and widens masked
 * fields to 8 bits, while Put goes the other way through Nearest and Insert. Both take a storage
 * row, so callers convert picture rows with StorageRow and keep x and row within the image.
 */
#include "dib_format.h"

#include <cstring>
#include <limits>

namespace kv::gdi {

namespace {

constexpr DWORD kHeaderWithMasks = 52;

uint32_t FromQuad(const RGBQUAD& q) {
  return (static_cast<uint32_t>(q.rgbRed) << 16) | (static_cast<uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// Position of the lowest set bit: 0x7C00 gives 10. The test for zero ends the loop for an empty
// mask, which gives 0.
int Shift(DWORD mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Width of the run of ones from the lowest set bit: 0x03E0 shifts down to 0x1F and gives 5.
int Bits(DWORD mask) {
  mask >>= Shift(mask);
  int n = 0;
  while (mask & 1) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// Reads one masked field as 8 bits. In a 5-bit field, 16 gives (16 * 255 + 15) / 31 = 132 and 31
// gives 255; a 10-bit field just loses its 2 low bits. An empty mask reads as 0.
uint32_t Extract(uint32_t v, DWORD mask) {
  const int bits = Bits(mask);
  if (bits == 0) return 0;
  const uint32_t c = (v & mask) >> Shift(mask);
  if (bits >= 8) return c >> (bits - 8);
  // Scaled so that full scale stays full scale.
  const uint32_t max = (1u << bits) - 1;
  return (c * 255 + max / 2) / max;
}

// Puts an 8-bit value into a masked field, dropping low bits that do not fit: 130 under 0x7C00
// becomes 130 >> 3 = 16, stored as 0x4000. Extract reads that back as 132, so a round trip can
// change a colour slightly.
uint32_t Insert(uint32_t c8, DWORD mask) {
  const int bits = Bits(mask);
  if (bits == 0) return 0;
  const uint32_t c = bits >= 8 ? c8 << (bits - 8) : c8 >> (8 - bits);
  return (c << Shift(mask)) & mask;
}

}  // namespace

std::vector<RGBQUAD> DefaultColourTable(int bpp) {
  std::vector<RGBQUAD> t;
  if (bpp == 1) {
    t = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  } else if (bpp == 4) {
    static const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The constants are written 0xRRGGBB, while RGBQUAD starts with blue.
    for (uint32_t c : kVga) t.push_back(RGBQUAD{BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE(c >> 16), 0});
  } else if (bpp == 8) {
    // A colour cube of 6 levels and 40 greys.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) t.push_back(RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    // 6 * 6 * 6 = 216 cube entries and these 40 fill the table to 256.
    for (int i = 0; i < 40; ++i) {
      const BYTE v = static_cast<BYTE>(i * 255 / 39);
      t.push_back(RGBQUAD{v, v, v, 0});
    }
  }
  return t;
}

bool DibFormat::Parse(const void* info, UINT usage, size_t available, DibFormat* out) {
  if (!info) return false;
  const auto* p = static_cast<const uint8_t*>(info);
  DWORD size;
  std::memcpy(&size, p, sizeof size);
  if (available && available < sizeof(DWORD)) return false;
  DibFormat f;
  DWORD used = 0;
  size_t entry = 4;
  // This older header has no compression or colour count, so those keep BI_RGB and 0, the latter
  // meaning a full table. Its table entries take 3 bytes instead of 4.
  if (size == sizeof(BITMAPCOREHEADER)) {
    if (available && available < size) return false;
    BITMAPCOREHEADER h;
    std::memcpy(&h, p, sizeof h);
    f.width = h.bcWidth;
    f.height = h.bcHeight;
    f.bpp = h.bcBitCount;
    entry = 3;
  } else if (size >= sizeof(BITMAPINFOHEADER) && size <= 1024) {
    if (available && available < size) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    // The lowest LONG is refused because negating it for a top-down image would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min()) return false;
    f.width = h.biWidth;
    f.top_down = h.biHeight < 0;
    f.height = f.top_down ? -h.biHeight : h.biHeight;
    f.bpp = h.biBitCount;
    f.compression = h.biCompression;
    used = h.biClrUsed;
  } else {
    return false;
  }
  if (f.width <= 0 || f.height <= 0 || f.width > 65536 || f.height > 65536) return false;
  if (f.bpp != 1 && f.bpp != 4 && f.bpp != 8 && f.bpp != 16 && f.bpp != 24 && f.bpp != 32) return false;
  if (f.compression != BI_RGB && !(f.compression == BI_BITFIELDS && (f.bpp == 16 || f.bpp == 32))) return false;
  // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so (72 + 31)
  // / 32 = 3 units, or 12 bytes.
  f.stride = ((static_cast<size_t>(f.width) * f.bpp + 31) / 32) * 4;
  size_t at = size;
  if (f.compression == BI_BITFIELDS) {
    // The three masks follow a header too short to hold them; the later headers (52
    // bytes and more) carry them inside.
    if (size < kHeaderWithMasks) {
      if (available && available < at + 12) return false;
      std::memcpy(f.masks, p + at, 12);
      at += 12;
    } else {
      std::memcpy(f.masks, p + sizeof(BITMAPINFOHEADER), 12);
    }
  } else if (f.bpp == 16) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  } else if (f.bpp == 32) {
    // Get and Put bypass these for BI_RGB and copy the pixel whole.
    f.masks[0] = 0xFF0000;
    f.masks[1] = 0x00FF00;
    f.masks[2] = 0x0000FF;
  }
  if (f.bpp <= 8) {
    const DWORD max = 1u << f.bpp;
    // A count of 0 or one too large means a full table. With 4 bits and a count of 10, ten entries
    // are read and the table is then padded to 16, so an index taken from the bits always finds an
    // entry.
    const DWORD n = (used == 0 || used > max) ? max : used;
    if (available && available < at + n * (usage == DIB_PAL_COLORS ? 2 : entry)) return false;
    const std::vector<RGBQUAD> defaults = DefaultColourTable(f.bpp);
    for (DWORD i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, p + at + i * 2, 2);
        f.colours.push_back(index < defaults.size() ? defaults[index] : RGBQUAD{0, 0, 0, 0});
      } else {
        RGBQUAD q{};
        std::memcpy(&q, p + at + i * entry, entry);
        if (entry == 3) q.rgbReserved = 0;
        f.colours.push_back(q);
      }
    }
    at += n * (usage == DIB_PAL_COLORS ? 2 : entry);
    // Indices beyond a short table read black.
    f.colours.resize(max, RGBQUAD{0, 0, 0, 0});
  }
  f.header_bytes = at;
  *out = std::move(f);
  return true;
}

uint32_t DibFormat::Get(const uint8_t* bits, int x, int row) const {
  const uint8_t* r = bits + static_cast<size_t>(row) * stride;
  switch (bpp) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
      return FromQuad(colours[(r[x >> 3] >> (7 - (x & 7))) & 1]);
    case 4:
      // Even columns sit in the high half of the byte.
      return FromQuad(colours[(r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]);
    case 8:
      return FromQuad(colours[r[x]]);
    case 16: {
      const uint32_t v = r[2 * x] | (r[2 * x + 1] << 8);
      return (Extract(v, masks[0]) << 16) | (Extract(v, masks[1]) << 8) | Extract(v, masks[2]);
    }
    case 24:
      return (static_cast<uint32_t>(r[3 * x + 2]) << 16) | (static_cast<uint32_t>(r[3 * x + 1]) << 8) | r[3 * x];
    default: {
      uint32_t v;
      std::memcpy(&v, r + 4 * x, 4);
      if (compression == BI_RGB) return v;
      return (Extract(v, masks[0]) << 16) | (Extract(v, masks[1]) << 8) | Extract(v, masks[2]);
    }
  }
}

// Compares squared distances in red, green and blue. On a tie the lowest index wins, and an exact
// match ends the search early.
int DibFormat::Nearest(uint32_t pixel) const {
  int best = 0;
  long best_d = std::numeric_limits<long>::max();
  const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
  for (size_t i = 0; i < colours.size(); ++i) {
    const long dr = colours[i].rgbRed - pr, dg = colours[i].rgbGreen - pg, db = colours[i].rgbBlue - pb;
    const long d = dr * dr + dg * dg + db * db;
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

// Below 8 bits per pixel, a byte holds several pixels, so the neighbours' bits are kept when one
// is written.
void DibFormat::Put(uint8_t* bits, int x, int row, uint32_t pixel) const {
  uint8_t* r = bits + static_cast<size_t>(row) * stride;
  switch (bpp) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (Nearest(pixel) & 1) {
        r[x >> 3] |= bit;
      } else {
        r[x >> 3] &= static_cast<uint8_t>(~bit);
      }
      break;
    }
    case 4: {
      const int v = Nearest(pixel) & 0xF;
      uint8_t& b = r[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | v) : static_cast<uint8_t>((b & 0x0F) | (v << 4));
      break;
    }
    case 8:
      r[x] = static_cast<uint8_t>(Nearest(pixel));
      break;
    case 16: {
      const uint32_t v =
          Insert((pixel >> 16) & 0xFF, masks[0]) | Insert((pixel >> 8) & 0xFF, masks[1]) | Insert(pixel & 0xFF, masks[2]);
      r[2 * x] = static_cast<uint8_t>(v);
      r[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    case 24:
      r[3 * x] = static_cast<uint8_t>(pixel);
      r[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
      r[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
      break;
    default: {
      uint32_t v = pixel;
      if (compression != BI_RGB) {
        v = Insert((pixel >> 16) & 0xFF, masks[0]) | Insert((pixel >> 8) & 0xFF, masks[1]) |
            Insert(pixel & 0xFF, masks[2]);
      }
      std::memcpy(r + 4 * x, &v, 4);
      break;
    }
  }
}

}  // namespace kv::gdi
