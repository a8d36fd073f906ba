// PCL soft-font metric files (.PFM, the Windows printer font metrics) alone or packed in
// cartridge files (.PCM): each font's fields and parts found within the bytes the file
// gives, and the display name the font installer lists a font by.
//
// Every offset the file holds is checked before it is followed: a font whose size,
// counts, parts or strings do not lie within its own bytes is refused as a whole, so
// nothing here reads outside the file.
#pragma once
#include "platform/base.h"
#include "platform/prntfont.h"

// Offsets and sizes of the metric file's header and extension.
inline constexpr DWORD kPfmHeaderSize = 117;     // up to the width table or the extension
inline constexpr DWORD kPfmExtensionSize = 30;
inline constexpr DWORD kPfmDriverInfoSize = 12;  // up to the offset of the selection escape
inline constexpr DWORD kPfmKernPairSize = 4;     // first code, second code, signed amount
inline constexpr BYTE kPfmVariablePitch = 0x01;  // bit 0 of dfPitchAndFamily

// The cartridge file: its first value, and the size of its head (four 32-bit values).
inline constexpr DWORD kPcmSignature = 3244;
inline constexpr DWORD kPcmHeadSize = 16;

// Face names and the display names made of them, in ANSI characters without the terminator.
inline constexpr DWORD kCchPfmFaceMost = 79;

// One font of a metric file: its header fields and where its parts lie within pBase.
struct PfmFont {
  const BYTE* pBase;  // the font's first byte
  DWORD dfSize;       // its bytes, all of them within what the file gave
  WORD dfVertRes;
  WORD dfHorizRes;
  SHORT dfAscent;
  SHORT dfInternalLeading;
  SHORT dfExternalLeading;
  BYTE dfUnderline;
  BYTE dfStrikeOut;
  WORD dfWeight;
  BYTE dfCharSet;
  WORD dfPixWidth;
  WORD dfPixHeight;
  BYTE dfPitchAndFamily;
  WORD dfAvgWidth;
  WORD dfMaxWidth;
  BYTE dfFirstChar;
  BYTE dfLastChar;
  BYTE dfDefaultChar;
  BYTE dfBreakChar;
  LPCSTR pszFace;          // terminated within the font
  const BYTE* pWidths;     // cWidths 16-bit widths of a variable-pitch font; null otherwise
  DWORD cWidths;
  const BYTE* pExtMetrics; // the 52 bytes of the extended text metrics; null without them
  const BYTE* pKernPairs;  // cKernPairs records before the one that ends the table; null without
  DWORD cKernPairs;
  BOOL bDriverInfo;        // the font has driver information
  LPCSTR pszEscape;        // its font-selection escape, terminated within the font; null without
};

// Reads the font that starts at p, of which cbAvailable bytes belong to the file. FALSE
// when the font's size is below its header or beyond those bytes, a variable-pitch
// font's character range is reversed or its widths run past its end, its extension,
// extended metrics or driver information (where the offsets count) run past its end, or
// its face name or escape is not terminated within it.
BOOL ReadPfmFont(const BYTE* p, SIZE_T cbAvailable, PfmFont* pFont);

// The head of a cartridge file: where its fonts end, its name and its first font.
struct PcmCartridge {
  const BYTE* pBase;
  DWORD cbFile;
  DWORD dwEnd;          // the fonts lie below this offset, within the file
  LPCSTR pszName;       // terminated within the file
  DWORD dwFirstFont;
};
// FALSE for a file that is too short, has another first value, an end beyond the file or
// a name that is not terminated within it.
BOOL ReadPcmCartridge(const BYTE* p, SIZE_T cbFile, PcmCartridge* pCartridge);
// The font at *pdwOffset, then *pdwOffset moves past it. FALSE at the end of the fonts and
// for a font that cannot be read (its size of 0 among them), which ends the walk.
BOOL NextPcmFont(const PcmCartridge& cartridge, DWORD* pdwOffset, PfmFont* pFont);

// The font's display name for the printer's page-description language (1 PCL 5, 2 PCL 6)
// as a new local-heap string, or null: a font without an escape, or whose escape does not
// select for that language, has none.
LPWSTR GetPfmFontName(const PfmFont& font, DWORD dwPdl);
// The same in ANSI characters (at most kCchPfmFaceMost) into pszName; FALSE without one.
BOOL MakePfmFontNameA(const PfmFont& font, DWORD dwPdl, LPSTR pszName, DWORD cchName);

// Completes a face name (in a buffer of cchName characters, kept at most kCchPfmFaceMost
// long) from a PCL 5 escape: its height as " 12pt", an italic style as "-It" and a light
// or bold stroke weight as "-Lt" or "-Bd".
void AppendPointSizeToName(LPSTR pszName, DWORD cchName, LPCSTR pszEscape);
