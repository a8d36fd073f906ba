// Reading the printer's font file: its header, its directory of fonts and the names and
// data blocks the entries point to, each checked to lie within the file.
#pragma once
#include "platform/base.h"
#include "platform/prntfont.h"

struct UffFile {
  const BYTE* pBase;
  DWORD cbFile;
  UFF_FILEHEADER header;
};

// FALSE for a file that is shorter than its header, has another signature, or whose
// directory of nFonts entries does not lie within it.
BOOL ReadUffFile(const BYTE* p, SIZE_T cbFile, UffFile* pFile);
// Directory entry `index` (below header.nFonts).
UFF_FONTDIRECTORY ReadUffEntry(const UffFile& file, DWORD index);
// The wide string at the offset into pszOut (cut to cchOut - 1 characters); FALSE for an
// offset of 0 or one whose string does not end within the file.
BOOL ReadUffString(const UffFile& file, DWORD dwOffset, LPWSTR pszOut, DWORD cchOut);
// The data block at the offset, its header and the size it states; FALSE when it does not
// lie within the file.
BOOL ReadUffBlock(const UffFile& file, DWORD dwOffset, const BYTE** ppBlock, DWORD* pcbBlock);
