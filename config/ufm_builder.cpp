/*
 * Turns a font read from a soft-font metric file into one block of Unidrv font metrics: header,
 * driver information, IFIMETRICS, extended text metrics, widths and kerning pairs. GetUfmBlockSize
 * gives the room to allocate; BuildUfmFromPfm then works out the offsets, checks the end against
 * the buffer, clears it and fills the parts, leaving the IFIMETRICS part to BuildUfmBody. Parts
 * are found by offsets, not pointers, so the block can be moved as a whole. The font should come
 * from ReadPfmFont, since its pointers and counts are followed here without further checks.
 */
#include "config/ufm_builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/wingdi.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kDefaultCodePage = 1252;
constexpr DWORD kIfiNamesAt = sizeof(IFIMETRICS) + sizeof(IFIEXTRA);  // the face name
constexpr DWORD kKernHeadAndEnd = 16;        // KERNDATA's counts and the pair that ends it
constexpr BYTE kCharSetMask = 0xCA;          // character sets the graphics engine takes as none
constexpr ULONG kInfoAlways = FM_INFO_TECH_BITMAP | FM_INFO_1BPP | FM_INFO_INTEGER_WIDTH | FM_INFO_NOT_CONTIGUOUS |
                              FM_INFO_RIGHT_HANDED;
constexpr char kEscape = 0x1B;
constexpr char kXlMark[] = "~XL~";
constexpr DWORD kXlMarkLength = 4;
constexpr DWORD kUfmSizeMost = 0x01000000;   // no soft font comes near this

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16. The 64-bit overload serves the size
// estimate, whose sums must not wrap before they are compared with the limit.
DWORD Round8(DWORD n) { return (n + 7) & ~7u; }
uint64_t Round8(uint64_t n) { return (n + 7) & ~uint64_t{7}; }

// Converts with the system's ANSI code page, so the result can differ between machines. A code
// that does not convert to exactly one character keeps its own number.
WCHAR AnsiToWide(BYTE code) {
  const CHAR c = static_cast<CHAR>(code);
  WCHAR w = 0;
  return MultiByteToWideChar(CP_ACP, 0, &c, 1, &w, 1) == 1 ? w : static_cast<WCHAR>(code);
}

// Copies instead of assigning through a cast pointer, because the destination is a plain byte
// buffer with no promised alignment.
template <class T>
void Put(BYTE* at, const T& value) {
  std::memcpy(at, &value, sizeof(T));
}

// The escape's bytes that select the font for the language.
struct Selection {
  // Points into the font's own bytes and is not terminated at the selection's end, so it must be
  // used with length and only while those bytes live.
  LPCSTR bytes = nullptr;
  DWORD length = 0;
};

Selection SelectionOf(const PfmFont& font, DWORD dwPdl) {
  Selection s;
  LPCSTR escape = font.pszEscape;
  if (!escape) return s;
  LPCSTR mark = std::strstr(escape, kXlMark);
  if (dwPdl == 1) {
    if (escape[0] == kEscape) {
      s.bytes = escape;
      // An escape for both languages is cut at the mark, so the second language's part is not sent
      // along.
      s.length = static_cast<DWORD>(mark ? mark - escape : std::strlen(escape));
    } else if (mark && mark[kXlMarkLength] == kEscape) {
      s.bytes = mark + kXlMarkLength;
      s.length = static_cast<DWORD>(std::strlen(s.bytes));
    }
  } else if (dwPdl == 2) {
    // The selection lies between the second and third exclamation marks. For "!R!Arial!" the
    // search starts at "R", finds the mark behind it and gives "Arial" with length 5; without a
    // third mark it runs to the end of the string.
    LPCSTR from = escape[0] == '!' ? escape + 1 : mark && mark[kXlMarkLength] == '!' ? mark + kXlMarkLength + 1 : nullptr;
    LPCSTR bang = from ? std::strchr(from, '!') : nullptr;
    if (bang) {
      s.bytes = bang + 1;
      LPCSTR end = std::strchr(s.bytes, '!');
      s.length = static_cast<DWORD>(end ? end - s.bytes : std::strlen(s.bytes));
    }
  }
  return s;
}

// The metrics may lie at any offset of the file, so they are copied out rather than read in place.
// Without them the result is all zeros.
EXTTEXTMETRIC ExtMetricsOf(const PfmFont& font) {
  EXTTEXTMETRIC etm{};
  if (font.pExtMetrics) std::memcpy(&etm, font.pExtMetrics, sizeof etm);
  return etm;
}

// Every size and copy of the name uses this length, so a name that is too long is cut the same way
// everywhere.
DWORD NameLength(LPCWSTR pszName) { return static_cast<DWORD>(kv_wcsnlen(pszName, kCchFontNameMost)); }

}  // namespace

// An estimate made before the name and language are known: it takes the longest name, stored
// twice, and the whole escape. Returns 0 when the metrics would pass kUfmSizeMost, which the
// caller must treat as failure.
DWORD GetUfmBlockSize(const PfmFont& font) {
  const uint64_t escape = font.pszEscape ? std::strlen(font.pszEscape) : 0;
  const uint64_t ufm = sizeof(UNIFM_HDR) + Round8(uint64_t{sizeof(UNIDRVINFO)} + escape + 1) +
                       Round8(uint64_t{kIfiNamesAt} + 4 * (kCchFontNameMost + 1)) + Round8(uint64_t{sizeof(EXTTEXTMETRIC)}) +
                       Round8(uint64_t{sizeof(WIDTHTABLE)} + 2 * (uint64_t{font.cWidths} + 1)) +
                       Round8(uint64_t{kKernHeadAndEnd} + uint64_t{sizeof(FD_KERNINGPAIR)} * font.cKernPairs);
  if (ufm > kUfmSizeMost) return 0;
  // Alignment before the name, the name, alignment before the data header, the header,
  // the metrics and the zero byte behind them.
  const uint64_t block = 7 + (kCchFontNameMost + 1) * sizeof(WCHAR) + 7 + sizeof(DATA_HEADER) + ufm + 1;
  return static_cast<DWORD>(block);
}

// Writes IFIMETRICS, IFIEXTRA and the name twice, as face and as family name, and returns the
// rounded size. The padding behind the names is not written, so the caller clears the buffer
// first.
DWORD BuildUfmBody(BYTE* pIfi, const PfmFont& font, LPCWSTR pszName) {
  const DWORD length = NameLength(pszName);
  const bool hasEtm = font.pExtMetrics != nullptr;
  const EXTTEXTMETRIC etm = ExtMetricsOf(font);

  IFIMETRICS ifi{};
  // Offsets count from pIfi. A name of 5 characters takes 12 bytes with its terminator, so the
  // family name starts 12 bytes behind the face name and both add 24 bytes.
  ifi.cjThis = kIfiNamesAt + 2 * (length + 1) * sizeof(WCHAR);
  ifi.cjIfiExtra = sizeof(IFIEXTRA);
  ifi.dpwszFaceName = kIfiNamesAt;
  ifi.dpwszFamilyName = static_cast<PTRDIFF>(kIfiNamesAt + (length + 1) * sizeof(WCHAR));
  ifi.lItalicAngle = hasEtm ? etm.etmSlant : 0;
  // Any bit shared with the mask turns the set into 0: set 2 becomes 0, while set 1 passes
  // unchanged.
  ifi.jWinCharSet = (font.dfCharSet & kCharSetMask) ? 0 : font.dfCharSet;
  ifi.jWinPitchAndFamily = font.dfPitchAndFamily != 0 ? FIXED_PITCH : VARIABLE_PITCH;
  // A weight outside 1 to 1000 becomes 400, the normal weight; this also bounds the PANOSE weight
  // worked out below.
  ifi.usWinWeight = font.dfWeight == 0 || font.dfWeight > 1000 ? 400 : font.dfWeight;
  ifi.flInfo = kInfoAlways;
  if (font.dfPixWidth != 0 || ifi.jWinPitchAndFamily == FIXED_PITCH)
    ifi.flInfo |= FM_INFO_OPTICALLY_FIXED_PITCH | FM_INFO_CONSTANT_WIDTH;
  if (ifi.jWinPitchAndFamily == VARIABLE_PITCH || (hasEtm && etm.etmMinScale != etm.etmMaxScale))
    ifi.flInfo |= FM_INFO_ISOTROPIC_SCALING_ONLY;
  ifi.fsSelection = static_cast<USHORT>((font.dfStrikeOut > 0 ? FM_SEL_STRIKEOUT : 0) |
                                        (font.dfUnderline > 0 ? FM_SEL_UNDERSCORE : 0));
  ifi.fsType = FM_NO_EMBEDDING;

  if (hasEtm) {
    ifi.fwdUnitsPerEm = etm.etmMasterUnits;
    ifi.fwdLowestPPEm = etm.etmMinScale;
  } else {
    // Without extended metrics the em is the cell height less the internal leading: 50 and 8 give
    // 42. An em of 0 could not be scaled by, so 1 replaces it.
    const int units = font.dfPixHeight - font.dfInternalLeading;
    ifi.fwdUnitsPerEm = static_cast<FWORD>(units == 0 ? 1 : units);
  }
  const FWORD ascender = font.dfAscent;
  const int descent = font.dfAscent - ifi.fwdUnitsPerEm + font.dfInternalLeading;
  const FWORD descender = static_cast<FWORD>(static_cast<SHORT>(descent < 0 ? -descent : descent));
  const FWORD lineGap = font.dfExternalLeading < 0 ? 0 : font.dfExternalLeading;
  ifi.fwdWinAscender = ifi.fwdMacAscender = ifi.fwdTypoAscender = ascender;
  ifi.fwdWinDescender = ifi.fwdMacDescender = ifi.fwdTypoDescender = descender;
  ifi.fwdMacLineGap = ifi.fwdTypoLineGap = lineGap;

  const FWORD average = static_cast<FWORD>(font.dfAvgWidth);
  ifi.fwdAveCharWidth = average;
  ifi.fwdMaxCharInc = std::max(static_cast<FWORD>(font.dfMaxWidth), average);
  // An average width of 40 gives a size of 10 and an offset of 30. The matching vertical values
  // need the extended metrics and stay 0 without them.
  ifi.fwdSubscriptXSize = ifi.fwdSuperscriptXSize = static_cast<FWORD>(average / 4);
  ifi.fwdSubscriptXOffset = ifi.fwdSuperscriptXOffset = static_cast<FWORD>(3 * average / 4);
  if (hasEtm) {
    ifi.fwdSubscriptYSize = etm.etmSubScriptSize;
    ifi.fwdSubscriptYOffset = etm.etmSubScript;
    ifi.fwdSuperscriptYSize = etm.etmSuperScriptSize;
    ifi.fwdSuperscriptYOffset = etm.etmSuperScript;
    ifi.fwdUnderscoreSize = etm.etmUnderlineWidth;
    ifi.fwdUnderscorePosition = static_cast<FWORD>(-etm.etmUnderlineOffset);
    ifi.fwdStrikeoutSize = etm.etmStrikeOutWidth;
    ifi.fwdStrikeoutPosition = etm.etmStrikeOutOffset;
    ifi.fwdCapHeight = etm.etmCapHeight;
    ifi.fwdXHeight = etm.etmXHeight;
  }

  ifi.chFirstChar = font.dfFirstChar;
  ifi.chLastChar = font.dfLastChar;
  // The file stores both characters relative to the first one: first 32 and default 14 give code
  // 46.
  ifi.chDefaultChar = static_cast<BYTE>(font.dfFirstChar + font.dfDefaultChar);
  ifi.chBreakChar = static_cast<BYTE>(font.dfFirstChar + font.dfBreakChar);
  // The starting values are reversed so that the first character replaces both. All codes are
  // looked at because Unicode order differs from ANSI order: in code page 1252, 0x80 becomes
  // U+20AC, far above 0xFF. A fixed-pitch font with a reversed range skips the loop and keeps
  // these values.
  ifi.wcFirstChar = 0xFFFF;
  ifi.wcLastChar = 0;
  // The counter is wider than a byte; a BYTE could never exceed a last character of 255, and the
  // loop would not end.
  for (unsigned code = font.dfFirstChar; code <= font.dfLastChar; ++code) {
    const WCHAR w = AnsiToWide(static_cast<BYTE>(code));
    ifi.wcFirstChar = std::min(ifi.wcFirstChar, w);
    ifi.wcLastChar = std::max(ifi.wcLastChar, w);
  }
  ifi.wcDefaultChar = AnsiToWide(ifi.chDefaultChar);
  ifi.wcBreakChar = AnsiToWide(ifi.chBreakChar);

  ifi.ptlBaseline = {1, 0};
  ifi.ptlAspect = {font.dfHorizRes, font.dfVertRes};
  // Every slanted font gets the same caret slope, whatever its angle.
  ifi.ptlCaret = ifi.lItalicAngle != 0 ? POINTL{3153, 10000} : POINTL{0, 1};
  // The box is left, top, right, bottom with y pointing up, so the descender, kept as a positive
  // amount, is negated.
  ifi.rclFontBox = {0, ascender, ifi.fwdMaxCharInc, -descender};
  std::memcpy(ifi.achVendId, "Unkn", 4);
  ifi.cKerningPairs = font.pKernPairs && hasEtm ? etm.etmKernPairs : 0;
  // 400 gives 5 (book) and 700 gives 8 (bold); the highest weight, 1000, gives 11.
  ifi.panose.bWeight = static_cast<BYTE>(ifi.usWinWeight / 100 + 1);
  if (ifi.jWinPitchAndFamily == FIXED_PITCH) ifi.panose.bProportion = PAN_PROP_MONOSPACED;
  std::memcpy(pIfi, &ifi, sizeof ifi);

  IFIEXTRA extra{};
  extra.cig = font.dfLastChar > font.dfFirstChar ? static_cast<ULONG>(font.dfLastChar - font.dfFirstChar) : 0;
  std::memcpy(pIfi + sizeof ifi, &extra, sizeof extra);

  // A name that was cut has no terminator at this length, so the zero is written separately
  // instead of copied.
  const DWORD nameBytes = length * sizeof(WCHAR);
  std::memcpy(pIfi + kIfiNamesAt, pszName, nameBytes);
  std::memset(pIfi + kIfiNamesAt + nameBytes, 0, sizeof(WCHAR));
  std::memcpy(pIfi + ifi.dpwszFamilyName, pszName, nameBytes);
  std::memset(pIfi + ifi.dpwszFamilyName + nameBytes, 0, sizeof(WCHAR));
  return Round8(ifi.cjThis);
}

// Returns the bytes used, or 0 with nothing written. All offsets are fixed before the first write,
// so a buffer that is too small is left untouched.
DWORD BuildUfmFromPfm(LPCWSTR pszName, BYTE* pDest, DWORD cbDest, const PfmFont& font, DWORD dwPdl) {
  if (!pszName || !pDest || !font.bDriverInfo) return 0;
  const Selection selection = SelectionOf(font, dwPdl);
  const DWORD length = NameLength(pszName);

  // Where each part goes: every one from a multiple of 8.
  const DWORD driverAt = sizeof(UNIFM_HDR);
  // The extra byte leaves a zero behind the selection.
  const DWORD driverSize = sizeof(UNIDRVINFO) + selection.length + 1;
  const DWORD ifiAt = Round8(driverAt + driverSize);
  // Must match the size BuildUfmBody returns, because the following parts are placed by this sum
  // and that result is not used.
  DWORD end = ifiAt + Round8(kIfiNamesAt + 2 * (length + 1) * static_cast<DWORD>(sizeof(WCHAR)));
  // Offset 0 in the header means the part is absent; kerning pairs follow the same rule, while a
  // width table is written even without widths.
  const DWORD etmAt = font.pExtMetrics ? end : 0;
  if (font.pExtMetrics) end = Round8(end + static_cast<DWORD>(sizeof(EXTTEXTMETRIC)));
  const DWORD widthAt = end;
  const DWORD widths = font.pWidths ? font.cWidths : 0;
  // Characters 32 to 126 give 96 widths, so room is kept for 97 values and the last stays zero.
  end = Round8(widthAt + static_cast<DWORD>(sizeof(WIDTHTABLE)) + (widths ? (widths + 1) * 2 : 0));
  const DWORD kernAt = font.pKernPairs ? end : 0;
  const DWORD pairs = font.pKernPairs ? font.cKernPairs : 0;
  if (font.pKernPairs) end = Round8(kernAt + kKernHeadAndEnd + pairs * static_cast<DWORD>(sizeof(FD_KERNINGPAIR)));
  if (end > cbDest || end > kUfmSizeMost) return 0;
  // Later steps rely on these zeros for padding, terminators and the pair that ends the kerning
  // list.
  std::memset(pDest, 0, end);

  UNIFM_HDR header{};
  header.dwSize = end;
  header.dwVersion = UNIFM_VERSION_1_0;
  header.ulDefaultCodepage = kDefaultCodePage;
  header.loUnidrvInfo = driverAt;
  header.loIFIMetrics = ifiAt;
  header.loExtTextMetric = etmAt;
  header.loWidthTable = widthAt;
  header.loKernPair = kernAt;
  Put(pDest, header);

  UNIDRVINFO driver{};
  driver.dwSize = driverSize;
  driver.flGenFlags = UFM_SOFT | (font.dfPixWidth == 0 ? UFM_CART : 0);
  driver.wType = DF_TYPE_TRUETYPE;
  driver.wXRes = font.dfHorizRes;
  driver.wYRes = font.dfVertRes;
  // A font with no selection for this language is still built, with count and offset left 0. The
  // offset counts from the start of UNIDRVINFO, not of the block.
  if (selection.bytes) {
    driver.SelectFont.dwCount = selection.length;
    driver.SelectFont.loOffset = sizeof(UNIDRVINFO);
    std::memcpy(pDest + driverAt + sizeof(UNIDRVINFO), selection.bytes, selection.length);
  }
  Put(pDest + driverAt, driver);

  BuildUfmBody(pDest + ifiAt, font, pszName);

  if (font.pExtMetrics) {
    EXTTEXTMETRIC etm = ExtMetricsOf(font);
    // The sign is turned in a copy: BuildUfmBody negates the font's own value for IFIMETRICS, so
    // each place gets it turned once.
    etm.etmUnderlineOffset = static_cast<SHORT>(-etm.etmUnderlineOffset);
    Put(pDest + etmAt, etm);
  }

  WIDTHTABLE table{};
  table.dwSize = sizeof(WIDTHTABLE);
  table.dwRunNum = 1;
  table.WidthRun[0].wStartGlyph = 1;
  table.WidthRun[0].wGlyphCount = static_cast<WORD>(widths);
  // The offset counts from the start of the width table, and the widths are copied directly behind
  // it.
  table.WidthRun[0].loCharWidthOffset = sizeof(WIDTHTABLE);
  Put(pDest + widthAt, table);
  if (widths) std::memcpy(pDest + widthAt + sizeof(WIDTHTABLE), font.pWidths, widths * sizeof(WORD));

  if (font.pKernPairs) {
    std::vector<FD_KERNINGPAIR> kern(pairs);
    for (DWORD i = 0; i < pairs; ++i) {
      const BYTE* record = font.pKernPairs + i * kPfmKernPairSize;
      kern[i].wcFirst = AnsiToWide(record[0]);
      kern[i].wcSecond = AnsiToWide(record[1]);
      // The amount is signed and little-endian: bytes FE FF give -2.
      kern[i].fwdKern = static_cast<SHORT>(record[2] | (record[3] << 8));
    }
    // Sorted by second character, then by first, after conversion so that the order is that of
    // Unicode. The pairs "AV" and "TA" end up as "TA", "AV".
    std::stable_sort(kern.begin(), kern.end(), [](const FD_KERNINGPAIR& a, const FD_KERNINGPAIR& b) {
      return a.wcSecond != b.wcSecond ? a.wcSecond < b.wcSecond : a.wcFirst < b.wcFirst;
    });
    KERNDATA data{};
    data.dwSize = kKernHeadAndEnd + pairs * static_cast<DWORD>(sizeof(FD_KERNINGPAIR));
    data.dwKernPairNum = pairs;
    // KERNDATA already contains its first pair, so only the part before it is copied and the
    // sorted pairs start in its place.
    std::memcpy(pDest + kernAt, &data, offsetof(KERNDATA, KernPair));
    if (pairs) std::memcpy(pDest + kernAt + offsetof(KERNDATA, KernPair), kern.data(), pairs * sizeof(FD_KERNINGPAIR));
  }
  return end;
}
