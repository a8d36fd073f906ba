/*
 * Loads a fixed set of font files once and turns a LOGFONTW into a sized FreeType face with GDI
 * metrics, kept for reuse. Lib() builds the shared state on first use; Realize looks the LOGFONTW
 * up by its bytes and, on a miss, goes through FamilyFor, Choose, Open and Measure. Fonts made
 * from one file share one FT_Face, so AdvanceOf and RenderGlyph set size and transform again
 * before loading a glyph. No lock is taken here, so callers must hold it across a call and while
 * they use a returned glyph.
 */
#include "font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "base/utf_convert.h"

namespace kv::gdi {

namespace {

// The pinned set: Debian's fonts-liberation2.
constexpr const char* kPinnedDirectory = "/usr/share/fonts/truetype/liberation2";

constexpr const char16_t* kSans = u"Liberation Sans";
constexpr const char16_t* kSerif = u"Liberation Serif";
constexpr const char16_t* kMono = u"Liberation Mono";

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return s;
}

struct Alias {
  const char16_t* windows;
  const char16_t* family;
};

// The Windows faces and what stands for them. The first alias of a family is the one it
// is enumerated under.
const Alias kAliases[] = {
    {u"Arial", kSans},
    {u"Times New Roman", kSerif},
    {u"Courier New", kMono},
    {u"Helvetica", kSans},
    {u"MS Shell Dlg", kSans},
    {u"MS Shell Dlg 2", kSans},
    {u"MS Sans Serif", kSans},
    {u"Microsoft Sans Serif", kSans},
    {u"Tahoma", kSans},
    {u"Segoe UI", kSans},
    {u"Verdana", kSans},
    {u"System", kSans},
    {u"MS UI Gothic", kSans},
    {u"Times", kSerif},
    {u"MS Serif", kSerif},
    {u"Georgia", kSerif},
    {u"Courier", kMono},
    {u"Lucida Console", kMono},
    {u"Consolas", kMono},
    {u"Fixedsys", kMono},
    {u"Terminal", kMono},
};

std::u16string FromUtf8(const char* s) { return utf::FromUtf8(s ? s : ""); }

struct Library {
  FT_Library ft = nullptr;
  std::vector<FaceFile> faces;
  // A path whose file failed to open stays here as null, so it is not tried again.
  std::map<std::string, FT_Face> open;
  // The key is the LOGFONTW's bytes. Entries are not removed, and each RealFont has its own
  // allocation, so references from Realize stay valid.
  std::map<std::vector<uint8_t>, std::unique_ptr<RealFont>> realized;
};

void SortFaces(std::vector<FaceFile>& faces) {
  std::sort(faces.begin(), faces.end(), [](const FaceFile& a, const FaceFile& b) {
    // false sorts before true, which gives regular, bold, italic, bold italic; the path settles
    // ties, so the order does not depend on how the directory was read.
    return std::tie(a.family, a.italic, a.bold, a.path) < std::tie(b.family, b.italic, b.bold, b.path);
  });
}

// One face of a font file as fontconfig reads it; false when it cannot be read.
bool ReadFace(const std::string& path, FaceFile* face) {
  int count = 0;
  FcPattern* f = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
  if (!f) return false;
  FcChar8* family = nullptr;
  FcChar8* style = nullptr;
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
  FcPatternGetString(f, FC_FAMILY, 0, &family);
  FcPatternGetString(f, FC_STYLE, 0, &style);
  FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(f, FC_SLANT, 0, &slant);
  FcPatternGetInteger(f, FC_SPACING, 0, &spacing);
  face->path = path;
  face->family = FromUtf8(reinterpret_cast<const char*>(family));
  face->style = FromUtf8(reinterpret_cast<const char*>(style));
  face->bold = weight >= FC_WEIGHT_DEMIBOLD;
  face->italic = slant != FC_SLANT_ROMAN;
  const std::u16string lower = Lower(face->family);
  // Mono is tested first, and the test for sans keeps a name with both words, such as "Sans
  // Serif", out of FF_ROMAN. Liberation Serif becomes FF_ROMAN, Liberation Sans FF_SWISS.
  const BYTE kind = lower.find(u"mono") != std::u16string::npos ? FF_MODERN
                    : lower.find(u"serif") != std::u16string::npos && lower.find(u"sans") == std::u16string::npos
                        ? FF_ROMAN
                        : FF_SWISS;
  face->pitch_family = static_cast<BYTE>(kind | (spacing == FC_MONO ? FIXED_PITCH : VARIABLE_PITCH));
  // family and style point into the pattern, so it is destroyed after they have been converted.
  FcPatternDestroy(f);
  return !face->family.empty();
}

// The faces of the files of a directory, read directly (no font cache is written).
void ListFaces(const std::string& directory, std::vector<FaceFile>& out) {
  std::error_code ec;
  // With the error code a missing directory gives an empty walk instead of an exception, and Lib()
  // can go on to its fallback.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".ttf" && ext != ".otf") continue;
    FaceFile face;
    if (ReadFace(entry.path().string(), &face)) out.push_back(face);
  }
  SortFaces(out);
}

Library& Lib() {
  // Built once, on the first call, and never freed, so pointers and references into it hold until
  // the process ends.
  static Library* lib = [] {
    auto* l = new Library;
    FT_Init_FreeType(&l->ft);
    ListFaces(kPinnedDirectory, l->faces);
    if (l->faces.empty()) {
      // Without the pinned set the system's own Liberation fonts serve, where fontconfig
      // finds them; pictures may then differ.
      FcConfig* system = FcInitLoadConfigAndFonts();
      FcPattern* pattern = FcPatternCreate();
      FcObjectSet* set = FcObjectSetBuild(FC_FILE, nullptr);
      FcFontSet* fonts = system ? FcFontList(system, pattern, set) : nullptr;
      for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        FaceFile face;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            ReadFace(reinterpret_cast<const char*>(file), &face) && Lower(face.family).find(u"liberation") == 0) {
          l->faces.push_back(face);
        }
      }
      if (fonts) FcFontSetDestroy(fonts);
      FcObjectSetDestroy(set);
      FcPatternDestroy(pattern);
      if (system) FcConfigDestroy(system);
      SortFaces(l->faces);
    }
    return l;
  }();
  return *lib;
}

// The family of the set that stands for a face name, or that the pitch and family ask for.
std::u16string FamilyFor(const LOGFONTW& lf, std::u16string* shown) {
  const std::u16string asked = Lower(std::u16string(lf.lfFaceName, std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0')));
  for (const FaceFile& f : Lib().faces) {
    if (Lower(f.family) == asked) {
      *shown = f.family;
      return f.family;
    }
  }
  for (const Alias& a : kAliases) {
    // shown takes the table's spelling: a request for "arial" is reported as "Arial" and drawn
    // with Liberation Sans.
    if (Lower(a.windows) == asked) {
      *shown = a.windows;
      return a.family;
    }
  }
  const BYTE family = lf.lfPitchAndFamily & 0xF0;
  std::u16string chosen = kSans;
  if (family == FF_ROMAN) chosen = kSerif;
  // Comes last so that fixed pitch wins: FF_ROMAN with FIXED_PITCH gives the mono family.
  if (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) chosen = kMono;
  *shown = chosen == kSans ? u"Arial" : chosen == kSerif ? u"Times New Roman" : u"Courier New";
  return chosen;
}

const FaceFile* Choose(const std::u16string& family, bool bold, bool italic) {
  const FaceFile* best = nullptr;
  int best_score = -1;
  for (const FaceFile& f : Lib().faces) {
    // The family weighs more than both styles together: the right family in regular scores 4
    // against 3 for another family in the wanted bold italic. Bold (2) likewise outweighs italic
    // (1).
    int score = 0;
    if (f.family == family) score += 4;
    if (f.bold == bold) score += 2;
    if (f.italic == italic) score += 1;
    // Strictly greater, so on a tie the earlier face in sorted order stays. Starting from -1 means
    // null comes back for an empty set alone.
    if (score > best_score) {
      best = &f;
      best_score = score;
    }
  }
  return best;
}

FT_Face Open(const std::string& path) {
  Library& l = Lib();
  auto it = l.open.find(path);
  if (it != l.open.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(l.ft, path.c_str(), 0, &face) != 0) face = nullptr;
  l.open.emplace(path, face);
  return face;
}

// The small slack keeps floating-point noise from adding a pixel: 15.00000001 gives 15, not 16.
int Ceil(double v) { return static_cast<int>(std::ceil(v - 1e-7)); }
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

void Measure(RealFont& f, const LOGFONTW& lf, const FaceFile& file) {
  FT_Face face = f.face;
  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const double win_ascent = os2 ? os2->usWinAscent : face->ascender;
  const double win_descent = os2 ? os2->usWinDescent : -face->descender;
  // A negative height is the em, a positive one the cell; 0 is a cell of 16 pixels.
  const LONG h = lf.lfHeight == 0 ? 16 : lf.lfHeight;
  // A height of -16 is an em of 16 directly. A cell of 18 with 2048 units per em and 2304 units of
  // ascent plus descent gives 18 * 2048 / 2304 = 16.
  f.em = h < 0 ? -h : std::max(1, Round(h * upem / (win_ascent + win_descent)));
  TEXTMETRICW& tm = f.tm;
  tm.tmAscent = Ceil(win_ascent * f.em / upem);
  tm.tmDescent = Round(win_descent * f.em / upem);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - f.em;
  // The hhea line height, gap included, less the Windows cell, so what the cell already covers is
  // not counted again; a negative rest becomes 0 below. Descender is negative, so subtracting it
  // adds.
  const double line_gap = hhea ? hhea->Line_Gap + hhea->Ascender - hhea->Descender - (win_ascent + win_descent) : 0;
  tm.tmExternalLeading = std::max(0, Round(line_gap * f.em / upem));
  const double avg = os2 ? os2->xAvgCharWidth : upem / 2;
  const int natural_avg = std::max(1, Round(avg * f.em / upem));
  // Width is scaled by the asked average against the natural one: em 16, natural 8 and lfWidth 4
  // give em_x 8. Zero or negative widths keep the natural shape.
  f.em_x = lf.lfWidth > 0 ? std::max(1, Round(static_cast<double>(f.em) * lf.lfWidth / natural_avg)) : f.em;
  tm.tmAveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : natural_avg;
  tm.tmMaxCharWidth = Round((hhea ? hhea->advance_Width_Max : upem) * f.em_x / upem);
  // Reports the weight asked for, even where the chosen file has another; 0 takes the file's.
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : (file.bold ? FW_BOLD : FW_NORMAL);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic ? 255 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 255 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
  const bool fixed = (file.pitch_family & 3) == FIXED_PITCH;
  // TMPF_FIXED_PITCH is set for variable pitch, as GDI has it.
  tm.tmPitchAndFamily =
      static_cast<BYTE>((file.pitch_family & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  f.underline = lf.lfUnderline != 0;
  f.strike_out = lf.lfStrikeOut != 0;
  f.underline_offset = std::max(1, Round(-face->underline_position * f.em / upem));
  f.underline_size = std::max(1, Round(face->underline_thickness * f.em / upem));
  f.strike_offset = os2 ? Round(os2->yStrikeoutPosition * f.em / upem) : f.em / 3;
  f.strike_size = os2 ? std::max(1, Round(os2->yStrikeoutSize * f.em / upem)) : 1;
  // lfEscapement counts tenths of a degree: 900 becomes pi / 2.
  f.escapement = lf.lfEscapement * 3.14159265358979323846 / 1800.0;
}

}  // namespace

const std::vector<FaceFile>& PinnedFaces() { return Lib().faces; }

std::vector<std::u16string> AliasesOf(const std::u16string& family) {
  std::vector<std::u16string> out;
  for (const Alias& a : kAliases) {
    if (family == a.family) out.push_back(a.windows);
  }
  return out;
}

const RealFont& Realize(const LOGFONTW& lf) {
  Library& l = Lib();
  std::vector<uint8_t> key(reinterpret_cast<const uint8_t*>(&lf), reinterpret_cast<const uint8_t*>(&lf) + sizeof lf);
  // The face name's bytes after its terminator do not count.
  const size_t name_at = offsetof(LOGFONTW, lfFaceName);
  const size_t len = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0') - lf.lfFaceName;
  // "Arial" keeps 10 bytes of the name and the rest is zeroed, so leftovers behind the terminator
  // do not make a second entry for the same font.
  std::fill(key.begin() + name_at + 2 * len, key.end(), 0);
  auto it = l.realized.find(key);
  if (it != l.realized.end()) return *it->second;
  auto f = std::make_unique<RealFont>();
  std::u16string shown;
  const std::u16string family = FamilyFor(lf, &shown);
  const FaceFile* file = Choose(family, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
  f->face_name = shown;
  // Without a file or an opened face the RealFont keeps its defaults, em 12 and zeroed metrics.
  // AdvanceOf then answers 6 and RenderGlyph null.
  if (file) {
    f->face = Open(file->path);
    if (f->face) Measure(*f, lf, *file);
  }
  return *l.realized.emplace(key, std::move(f)).first->second;
}

int AdvanceOf(const RealFont& font, char32_t ch) {
  if (!font.face) return font.em / 2;
  FT_Set_Pixel_Sizes(font.face, static_cast<FT_UInt>(font.em_x), static_cast<FT_UInt>(font.em));
  // A transform stays set on the face, so one left by RenderGlyph would change this advance too.
  FT_Set_Transform(font.face, nullptr, nullptr);
  const FT_UInt index = FT_Get_Char_Index(font.face, ch);
  if (FT_Load_Glyph(font.face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return 0;
  // The advance is in 64ths of a pixel: 480, or 7.5 pixels, gives (480 + 32) >> 6 = 8.
  return static_cast<int>((font.face->glyph->advance.x + 32) >> 6);
}

FT_GlyphSlot RenderGlyph(const RealFont& font, char32_t ch, const long* matrix) {
  if (!font.face) return nullptr;
  FT_Set_Pixel_Sizes(font.face, static_cast<FT_UInt>(font.em_x), static_cast<FT_UInt>(font.em));
  FT_Matrix m;
  if (matrix) {
    m.xx = matrix[0];
    m.xy = matrix[1];
    m.yx = matrix[2];
    m.yy = matrix[3];
  }
  FT_Set_Transform(font.face, matrix ? &m : nullptr, nullptr);
  const FT_UInt index = FT_Get_Char_Index(font.face, ch);
  const FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO | FT_LOAD_RENDER;
  if (FT_Load_Glyph(font.face, index, flags) != 0) return nullptr;
  if (font.face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(font.face->glyph, FT_RENDER_MODE_MONO) != 0) {
    return nullptr;
  }
  // The slot belongs to the face and is overwritten by the next load, so the caller has to use or
  // copy it first.
  return font.face->glyph;
}

std::vector<char32_t> CodePoints(const WCHAR* text, size_t count) {
  std::vector<char32_t> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char32_t c = text[i];
    // A high surrogate joins the low one after it: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. An unpaired half passes through as its own value.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace kv::gdi
