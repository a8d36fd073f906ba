// Fonts of the pinned set: the Liberation families found through fontconfig in their
// one directory, the Windows faces they stand in for, FreeType faces sized as a LOGFONTW
// asks, their metrics in GDI's terms and their glyphs rendered one bit per pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wingdi.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;

namespace kv::gdi {

// One face of the set.
struct FaceFile {
  std::string path;
  std::u16string family;  // "Liberation Sans"
  std::u16string style;   // "Bold Italic"
  bool bold = false;
  bool italic = false;
  BYTE pitch_family = 0;  // FF_* | *_PITCH
};
// Every face of the set, in a fixed order (family, then regular, bold, italic, bold italic).
const std::vector<FaceFile>& PinnedFaces();
// The Windows faces that stand for a family of the set (Arial for Liberation Sans, ...).
std::vector<std::u16string> AliasesOf(const std::u16string& family);

// A LOGFONTW made real: the face file, its pixel size and GDI's metrics.
struct RealFont {
  FT_Face face = nullptr;
  int em = 12;        // pixels per em, vertically
  int em_x = 12;      // horizontally (lfWidth narrows or widens)
  TEXTMETRICW tm{};
  std::u16string face_name;  // what GetTextFaceW answers
  double escapement = 0;     // radians, counter-clockwise
  bool underline = false;
  bool strike_out = false;
  int underline_offset = 0;  // pixels below the baseline
  int underline_size = 1;
  int strike_offset = 0;     // pixels above the baseline
  int strike_size = 1;
};

// Lock() held: the faces are shared.
const RealFont& Realize(const LOGFONTW& lf);
// The advance of a character in whole pixels, as hinting gives it.
int AdvanceOf(const RealFont& font, char32_t ch);
// The glyph rendered one bit per pixel, turned by the matrix (16.16, y up) when given;
// null when it cannot be rendered.
FT_GlyphSlot RenderGlyph(const RealFont& font, char32_t ch, const long* matrix);

// The characters of a UTF-16 text.
std::vector<char32_t> CodePoints(const WCHAR* text, size_t count);

}  // namespace kv::gdi
