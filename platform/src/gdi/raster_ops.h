// GDI's pixel rules in one place: binary and ternary raster operations, monochrome
// conversions, hatch patterns and the dash patterns of styled pens.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base.h"

namespace kv::gdi {

inline constexpr uint32_t kWhite = 0xFFFFFFu;
inline constexpr uint32_t kColourBits = 0xFFFFFFu;

// A pen or fill colour (pen) combined with what is there (dst) by R2_*.
uint32_t Rop2(int rop2, uint32_t pen, uint32_t dst);

// The ternary raster operation (bits 16..23 of rop) of pattern, source and destination,
// bit by bit over the whole 32-bit pixel.
uint32_t Rop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
inline BYTE Rop3Code(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
// Whether the operation's result depends on the source, the pattern or the destination.
bool Rop3UsesSource(DWORD rop);
bool Rop3UsesPattern(DWORD rop);
bool Rop3UsesDest(DWORD rop);

// The nearer of black and white: what a colour becomes on a monochrome bitmap.
uint32_t ToMono(uint32_t colour);
// A source pixel of a colour picture on its way to a monochrome one: white where it is the
// source context's background colour, else black.
inline uint32_t ColourToMono(uint32_t pixel, uint32_t source_background) {
  return (pixel & kColourBits) == (source_background & kColourBits) ? kWhite : 0;
}
// A monochrome pixel on its way to a colour picture: black bits take the destination
// context's text colour, white bits its background colour.
inline uint32_t MonoToColour(uint32_t pixel, uint32_t text, uint32_t background) {
  return (pixel & kColourBits) ? background : text;
}

// Rows of the 8 x 8 hatch patterns (HS_*); bit 7 is the leftmost pixel, a set bit a line.
const uint8_t* HatchRows(int hatch);

// The dash pattern of a styled pen, in pixels, starting with a dash; empty for solid.
// Pens wider than one pixel draw their dashes in multiples of the width.
std::vector<int> DashPattern(UINT style, int width, const std::vector<DWORD>& user_style);

}  // namespace kv::gdi
