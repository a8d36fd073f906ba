#include "config/soft_font_reader.h"

#include <cstring>

#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

constexpr char kEscape = 0x1B;
constexpr char kXlMark[] = "~XL~";
constexpr DWORD kXlMarkLength = 4;

WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD U32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// A string at an offset of the font that ends within its first `size` bytes.
LPCSTR TerminatedAt(const BYTE* base, DWORD size, DWORD offset) {
  if (offset >= size) return nullptr;
  const void* end = std::memchr(base + offset, 0, size - offset);
  return end ? reinterpret_cast<LPCSTR>(base + offset) : nullptr;
}

// An offset of the extension counts only when it is not 0 and lies below the font's end.
bool Counts(DWORD offset, DWORD size) { return offset != 0 && offset < size; }

bool IsNumberPart(char c, char extra) { return (c >= '0' && c <= '9') || c == extra; }

// The start of the run of digits (and `extra`) that ends just before `at`.
LPCSTR RunBefore(LPCSTR start, LPCSTR at, char extra) {
  while (at > start && IsNumberPart(at[-1], extra)) --at;
  return at;
}

// The first `lower`, else the first `upper`, from `from` on.
LPCSTR FindEither(LPCSTR from, char lower, char upper) {
  LPCSTR found = std::strchr(from, lower);
  return found ? found : std::strchr(from, upper);
}

void AppendBounded(LPSTR name, DWORD limit, LPCSTR text) {
  size_t length = std::strlen(name);
  while (*text && length + 1 < limit) name[length++] = *text++;
  name[length] = 0;
}

// The escape that selects the font for the language: the whole escape when it starts as
// the language's escapes start, else the part behind the mark that joins two of them.
LPCSTR EscapeForLanguage(LPCSTR escape, DWORD dwPdl) {
  char first;
  if (dwPdl == 1) {
    first = kEscape;
  } else if (dwPdl == 2) {
    first = '!';
  } else {
    return nullptr;
  }
  if (escape[0] == first) return escape;
  LPCSTR mark = std::strstr(escape, kXlMark);
  return mark && mark[kXlMarkLength] == first ? mark + kXlMarkLength : nullptr;
}

}  // namespace

BOOL ReadPfmFont(const BYTE* p, SIZE_T cbAvailable, PfmFont* pFont) {
  if (!p || !pFont || cbAvailable < kPfmHeaderSize) return FALSE;
  PfmFont f{};
  f.pBase = p;
  f.dfSize = U32(p + 2);
  if (f.dfSize < kPfmHeaderSize || f.dfSize > cbAvailable) return FALSE;
  const DWORD size = f.dfSize;
  f.dfVertRes = U16(p + 70);
  f.dfHorizRes = U16(p + 72);
  f.dfAscent = static_cast<SHORT>(U16(p + 74));
  f.dfInternalLeading = static_cast<SHORT>(U16(p + 76));
  f.dfExternalLeading = static_cast<SHORT>(U16(p + 78));
  f.dfUnderline = p[81];
  f.dfStrikeOut = p[82];
  f.dfWeight = U16(p + 83);
  f.dfCharSet = p[85];
  f.dfPixWidth = U16(p + 86);
  f.dfPixHeight = U16(p + 88);
  f.dfPitchAndFamily = p[90];
  f.dfAvgWidth = U16(p + 91);
  f.dfMaxWidth = U16(p + 93);
  f.dfFirstChar = p[95];
  f.dfLastChar = p[96];
  f.dfDefaultChar = p[97];
  f.dfBreakChar = p[98];

  DWORD extension = kPfmHeaderSize;
  if (f.dfPitchAndFamily & kPfmVariablePitch) {
    if (f.dfLastChar < f.dfFirstChar) return FALSE;
    f.cWidths = static_cast<DWORD>(f.dfLastChar - f.dfFirstChar) + 2;
    f.pWidths = p + kPfmHeaderSize;
    extension += f.cWidths * sizeof(WORD);
  }
  if (extension > size || size - extension < kPfmExtensionSize) return FALSE;
  const DWORD extMetrics = U32(p + extension + 2);
  const DWORD kernTable = U32(p + extension + 14);
  const DWORD driverInfo = U32(p + extension + 22);

  if (Counts(extMetrics, size)) {
    if (size - extMetrics < sizeof(EXTTEXTMETRIC)) return FALSE;
    f.pExtMetrics = p + extMetrics;
  }
  if (Counts(kernTable, size)) {
    // The records up to the one that ends the table; a table that runs to the font's end
    // without that record keeps the whole records before it.
    f.pKernPairs = p + kernTable;
    for (DWORD at = kernTable; size - at >= kPfmKernPairSize && p[at] != 0 && p[at + 1] != 0;
         at += kPfmKernPairSize)
      ++f.cKernPairs;
  }
  if (Counts(driverInfo, size)) {
    if (size - driverInfo < kPfmDriverInfoSize) return FALSE;
    f.bDriverInfo = TRUE;
    const DWORD escape = U32(p + driverInfo + 8);
    if (escape != 0) {
      f.pszEscape = TerminatedAt(p, size, escape);
      if (!f.pszEscape) return FALSE;
    }
  }
  f.pszFace = TerminatedAt(p, size, U32(p + 105));
  if (!f.pszFace) return FALSE;
  *pFont = f;
  return TRUE;
}

BOOL ReadPcmCartridge(const BYTE* p, SIZE_T cbFile, PcmCartridge* pCartridge) {
  if (!p || !pCartridge || cbFile < kPcmHeadSize || cbFile > MAXDWORD || U32(p) != kPcmSignature) return FALSE;
  PcmCartridge c{};
  c.pBase = p;
  c.cbFile = static_cast<DWORD>(cbFile);
  c.dwEnd = U32(p + 4);
  if (c.dwEnd > c.cbFile) return FALSE;
  c.pszName = TerminatedAt(p, c.cbFile, U32(p + 8));
  if (!c.pszName) return FALSE;
  c.dwFirstFont = U32(p + 12);
  *pCartridge = c;
  return TRUE;
}

BOOL NextPcmFont(const PcmCartridge& cartridge, DWORD* pdwOffset, PfmFont* pFont) {
  const DWORD at = *pdwOffset;
  if (at >= cartridge.dwEnd) return FALSE;
  // A font is read within the font area only; its size moves the walk on, and a font that
  // cannot be read (a size of 0 among them) ends it.
  if (!ReadPfmFont(cartridge.pBase + at, cartridge.dwEnd - at, pFont)) return FALSE;
  *pdwOffset = at + pFont->dfSize;
  return TRUE;
}

void AppendPointSizeToName(LPSTR pszName, DWORD cchName, LPCSTR pszEscape) {
  if (!pszName || !pszEscape || cchName == 0) return;
  const DWORD limit = cchName < kCchPfmFaceMost + 1 ? cchName : kCchPfmFaceMost + 1;
  pszName[limit - 1] = 0;

  if (LPCSTR v = FindEither(pszEscape, 'v', 'V')) {
    // Whole and tenths as the printer reads them: "12.00" is 12, "10.5" rounds up to 11.
    LPCSTR at = RunBefore(pszEscape, v, '.');
    double height = 0;
    double scale = 0;
    for (; at < v; ++at) {
      if (*at == '.') {
        if (scale != 0) break;
        scale = 0.1;
      } else if (scale == 0) {
        height = height * 10 + (*at - '0');
      } else {
        height += (*at - '0') * scale;
        scale /= 10;
      }
    }
    if (height != 0) {
      char size[24];
      kv_snprintf(size, sizeof size, " %dpt", static_cast<int>(height + 0.5));
      AppendBounded(pszName, limit, size);
    }
  }

  if (LPCSTR style = FindEither(pszEscape, 's', 'S')) {
    LPCSTR next = FindEither(style + 1, 's', 'S');
    if (next && next[-1] == '1') AppendBounded(pszName, limit, "-It");
  }

  if (LPCSTR b = FindEither(pszEscape, 'b', 'B')) {
    LPCSTR at = RunBefore(pszEscape, b, '-');
    const bool negative = at < b && *at == '-';
    if (negative) ++at;
    int weight = 0;
    for (; at < b && *at >= '0' && *at <= '9' && weight < 1000; ++at) weight = weight * 10 + (*at - '0');
    if (negative) weight = -weight;
    if (weight == -3) AppendBounded(pszName, limit, "-Lt");
    if (weight == 3) AppendBounded(pszName, limit, "-Bd");
  }
}

BOOL MakePfmFontNameA(const PfmFont& font, DWORD dwPdl, LPSTR pszName, DWORD cchName) {
  if (!pszName || cchName == 0) return FALSE;
  pszName[0] = 0;
  if (!font.bDriverInfo || !font.pszEscape) return FALSE;
  LPCSTR escape = EscapeForLanguage(font.pszEscape, dwPdl);
  if (!escape) return FALSE;
  const DWORD limit = cchName < kCchPfmFaceMost + 1 ? cchName : kCchPfmFaceMost + 1;
  // A font without a face name has no name to list it by.
  if (!font.pszFace[0]) return FALSE;
  StringCchCopyNA(pszName, limit, font.pszFace, kCchPfmFaceMost);
  if (dwPdl == 1 && !std::strstr(escape, "#HEIGHT")) AppendPointSizeToName(pszName, limit, escape);
  return pszName[0] != 0;
}

LPWSTR GetPfmFontName(const PfmFont& font, DWORD dwPdl) {
  CHAR name[kCchPfmFaceMost + 1];
  if (!MakePfmFontNameA(font, dwPdl, name, kCchPfmFaceMost + 1)) return nullptr;
  const int cch = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (cch <= 1) return nullptr;
  auto* wide = static_cast<LPWSTR>(LocalAlloc(LPTR, static_cast<SIZE_T>(cch) * sizeof(WCHAR)));
  if (wide && MultiByteToWideChar(CP_ACP, 0, name, -1, wide, cch) != cch) {
    LocalFree(wide);
    return nullptr;
  }
  return wide;
}
