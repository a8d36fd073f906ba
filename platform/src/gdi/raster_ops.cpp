/*
 * Works out what a pixel becomes and how hatches and dashes are laid out, from values alone,
 * without reading a bitmap or a context. Callers pass pixels, mode codes or pen data and get the
 * result back. The functions share no changing state and need no order of calls.
 */
#include "raster_ops.h"

#include "platform/wingdi.h"

namespace kv::gdi {

// Unknown modes act as R2_COPYPEN. R2_NOP returns early, so dst keeps its top byte, while the
// other modes go through the mask that clears the ones set by ~.
uint32_t Rop2(int rop2, uint32_t pen, uint32_t dst) {
  uint32_t r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(pen | dst); break;
    case R2_MASKNOTPEN: r = ~pen & dst; break;
    case R2_NOTCOPYPEN: r = ~pen; break;
    case R2_MASKPENNOT: r = pen & ~dst; break;
    case R2_NOT: r = ~dst; break;
    case R2_XORPEN: r = pen ^ dst; break;
    case R2_NOTMASKPEN: r = ~(pen & dst); break;
    case R2_MASKPEN: r = pen & dst; break;
    case R2_NOTXORPEN: r = ~(pen ^ dst); break;
    case R2_NOP: return dst;
    case R2_MERGENOTPEN: r = ~pen | dst; break;
    case R2_MERGEPEN: r = pen | dst; break;
    case R2_WHITE: r = kWhite; break;
    default: r = pen; break;  // R2_COPYPEN
  }
  // Drawing leaves the reserved byte of the pixel clear.
  return r & kColourBits;
}

uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return s ^ d;
    case SRCERASE: return s & ~d;
    case NOTSRCCOPY: return ~s;
    case NOTSRCERASE: return ~(s | d);
    case MERGECOPY: return p & s;
    case MERGEPAINT: return ~s | d;
    case PATCOPY: return p;
    case PATPAINT: return p | ~s | d;
    case PATINVERT: return p ^ d;
    case DSTINVERT: return ~d;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFFFFu;
    default: break;
  }
  // Bit i of the code is the result for pattern, source and destination bits with
  // i = P * 4 + S * 2 + D.
  const BYTE code = Rop3Code(rop);
  // Each set bit of the code adds one product of the three inputs or their complements. Code 0x88
  // has bits 3 and 7 set: ~P & S & D together with P & S & D, which is S & D.
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1 << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// Compares the results for S = 1 with those for S = 0, all else equal; the shift by 2 lines them
// up. Code 0xF0 gives 0x30 on both sides, so the source is not needed.
bool Rop3UsesSource(DWORD rop) {
  const BYTE c = Rop3Code(rop);
  return ((c >> 2) & 0x33) != (c & 0x33);
}

// Bits 4..7 are the results with the pattern bit set, bits 0..3 those without. Code 0xCC has C in
// both halves: no pattern.
bool Rop3UsesPattern(DWORD rop) {
  const BYTE c = Rop3Code(rop);
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

// Pairs each odd bit (D = 1) with the even bit below it (D = 0).
bool Rop3UsesDest(DWORD rop) {
  const BYTE c = Rop3Code(rop);
  return ((c >> 1) & 0x55) != (c & 0x55);
}

uint32_t ToMono(uint32_t colour) {
  // The three channels add up to at most 765. Grey 127 gives 381 and turns black, grey 128 gives
  // 384 and turns white.
  const uint32_t sum = ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF);
  return sum > 382 ? kWhite : 0;
}

const uint8_t* HatchRows(int hatch) {
  static const uint8_t kRows[6][8] = {
      {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
      {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL, down to the right
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL, up to the right
      {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
  };
  // A hatch out of range takes the horizontal pattern, so the pointer leads to eight rows whatever
  // the input.
  return kRows[(hatch >= 0 && hatch <= 5) ? hatch : 0];
}

std::vector<int> DashPattern(UINT style, int width, const std::vector<DWORD>& user_style) {
  // Widths of 0 and below count as 1. PS_DASH gives {18, 6} at width 1 and {12, 4} at width 4.
  const int w = width > 1 ? width : 1;
  switch (style & PS_STYLE_MASK) {
    case PS_DASH:
      return w > 1 ? std::vector<int>{3 * w, w} : std::vector<int>{18, 6};
    case PS_DOT:
      return w > 1 ? std::vector<int>{w, w} : std::vector<int>{3, 3};
    case PS_DASHDOT:
      return w > 1 ? std::vector<int>{3 * w, w, w, w} : std::vector<int>{9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return w > 1 ? std::vector<int>{3 * w, w, w, w, w, w} : std::vector<int>{9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
      return {1, 1};
    case PS_USERSTYLE: {
      std::vector<int> out;
      // A length of 0 becomes 1, so that walking the pattern moves forward at each entry.
      for (DWORD d : user_style) out.push_back(static_cast<int>(d > 0 ? d : 1) * (w > 1 ? w : 1));
      // An even count keeps dashes at even and gaps at odd indices when the pattern repeats: {5,
      // 2, 3} becomes {5, 2, 3, 3}. An empty user style stays empty, which means solid.
      if (out.size() % 2) out.push_back(out.back());
      return out;
    }
    default:
      return {};
  }
}

}  // namespace kv::gdi
