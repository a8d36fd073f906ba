#include "config/font_file.h"

#include <cstring>

BOOL ReadUffFile(const BYTE* p, SIZE_T cbFile, UffFile* pFile) {
  if (!p || !pFile || cbFile < sizeof(UFF_FILEHEADER) || cbFile > MAXDWORD) return FALSE;
  UffFile f{};
  f.pBase = p;
  f.cbFile = static_cast<DWORD>(cbFile);
  std::memcpy(&f.header, p, sizeof f.header);
  if (f.header.dwSignature != UFF_FILE_MAGIC) return FALSE;
  if (f.header.nFonts != 0) {
    const uint64_t end = uint64_t{f.header.offFontDir} + uint64_t{f.header.nFonts} * sizeof(UFF_FONTDIRECTORY);
    if (f.header.offFontDir < sizeof(UFF_FILEHEADER) || end > f.cbFile) return FALSE;
  }
  *pFile = f;
  return TRUE;
}

UFF_FONTDIRECTORY ReadUffEntry(const UffFile& file, DWORD index) {
  UFF_FONTDIRECTORY entry{};
  if (index < file.header.nFonts)
    std::memcpy(&entry, file.pBase + file.header.offFontDir + index * sizeof(UFF_FONTDIRECTORY), sizeof entry);
  return entry;
}

BOOL ReadUffString(const UffFile& file, DWORD dwOffset, LPWSTR pszOut, DWORD cchOut) {
  if (!pszOut || cchOut == 0) return FALSE;
  pszOut[0] = 0;
  if (dwOffset == 0 || dwOffset >= file.cbFile) return FALSE;
  const DWORD chars = (file.cbFile - dwOffset) / sizeof(WCHAR);
  for (DWORD i = 0; i < chars; ++i) {
    WCHAR c;
    std::memcpy(&c, file.pBase + dwOffset + i * sizeof(WCHAR), sizeof c);
    if (c == 0) {
      const DWORD copied = i < cchOut - 1 ? i : cchOut - 1;
      std::memcpy(pszOut, file.pBase + dwOffset, copied * sizeof(WCHAR));
      pszOut[copied] = 0;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL ReadUffBlock(const UffFile& file, DWORD dwOffset, const BYTE** ppBlock, DWORD* pcbBlock) {
  if (dwOffset == 0 || dwOffset > file.cbFile || file.cbFile - dwOffset < sizeof(DATA_HEADER)) return FALSE;
  DATA_HEADER header;
  std::memcpy(&header, file.pBase + dwOffset, sizeof header);
  if (header.dwDataSize > file.cbFile - dwOffset - sizeof(DATA_HEADER)) return FALSE;
  *ppBlock = file.pBase + dwOffset;
  *pcbBlock = static_cast<DWORD>(sizeof(DATA_HEADER)) + header.dwDataSize;
  return TRUE;
}
