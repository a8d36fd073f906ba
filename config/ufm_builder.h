// The font metrics (UFM) the printer's font file carries for each installed soft font,
// made from the font's PCL metric file.
#pragma once
#include "config/soft_font_reader.h"
#include "platform/winddi.h"

// Display names written into the font file and its metrics, in characters without the
// terminator.
inline constexpr DWORD kCchFontNameMost = 255;

// An upper bound of the bytes the font takes in the font file after the current end: its
// display name, its data header and metrics, the zero byte after them and the alignment
// of each; 0 for a font too large to be installed.
DWORD GetUfmBlockSize(const PfmFont& font);

// Writes the font's metrics for its display name at pDest, which holds cbDest bytes;
// answers their size, 0 (with nothing written) for a font without driver information or
// when the room does not suffice.
DWORD BuildUfmFromPfm(LPCWSTR pszName, BYTE* pDest, DWORD cbDest, const PfmFont& font, DWORD dwPdl);

// Writes the IFI metrics, the extra after it and the face and family names at pIfi;
// answers the size of that part rounded up to a multiple of 8.
DWORD BuildUfmBody(BYTE* pIfi, const PfmFont& font, LPCWSTR pszName);
