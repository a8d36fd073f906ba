#include "config/font_file_writer.h"

#include <cstring>
#include <vector>

#include "config/font_file.h"
#include "config/mapped_file.h"
#include "config/soft_font_reader.h"
#include "config/ufm_builder.h"
#include "core/resource_strings.h"
#include "platform/codepage.h"
#include "platform/com.h"
#include "platform/fileapi.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/memoryapi.h"
#include "platform/wformat.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"

namespace {

constexpr WCHAR kExternalFontFileValue[] = u"ExternalFontFile";
constexpr WCHAR kFontFolder[] = u"unifont";
constexpr WCHAR kDriversFolder[] = u"drivers";
// Names and cartridge names kept from the old file, in characters without the terminator.
constexpr DWORD kCchKeptNameMost = 79;

DWORD Round8(DWORD n) { return (n + 7) & ~7u; }

void ReportFontFileFailure(FontInstallerContext* pContext) {
  WCHAR text[kResStringChars] = u"The printer font file cannot be written. The fonts were not changed.";
  WCHAR caption[kResStringChars] = u"DIMM Font Installer";
  const CDriverUtility* utility = pContext->pHandler ? &pContext->pHandler->m_Utility : nullptr;
  if (utility) {
    LoadResString(utility, IDS_FONT_FILE_FAILED, text);
    LoadResString(utility, IDS_FONT_INSTALLER, caption);
  }
  MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONSTOP);
}

DWORD Pdl(const FontInstallerContext* pContext) { return pContext->pHandler ? pContext->pHandler->m_dwPdl : 0; }

UFF_FILEHEADER NewHeader(DWORD dwCount) {
  UFF_FILEHEADER header{};
  header.dwSignature = UFF_FILE_MAGIC;
  header.dwVersion = UFF_VERSION_NUMBER;
  header.dwSize = sizeof(UFF_FILEHEADER);
  header.nFonts = dwCount;
  header.offFontDir = dwCount ? sizeof(UFF_FILEHEADER) : 0;
  header.dwFlags = dwCount ? FONT_DIR_SORTED : 0;
  return header;
}

// Replaces the file by these bytes.
BOOL WriteWholeFile(LPCWSTR pszPath, const std::vector<BYTE>& bytes) {
  HANDLE file = CreateFileW(pszPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

template <class T>
void PutAt(std::vector<BYTE>& bytes, DWORD at, const T& value) {
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

void PutString(std::vector<BYTE>& bytes, DWORD at, LPCWSTR text) {
  std::memcpy(bytes.data() + at, text, (kv_wcslen(text) + 1) * sizeof(WCHAR));
}

bool IsShownInstalled(const FontInstallRow* row) { return (row->dwFlags & kFontInRightList) != 0; }

// What the old file's entry keeps: itself, its names and its blocks.
struct KeptFont {
  UFF_FONTDIRECTORY entry;
  WCHAR name[kCchKeptNameMost + 1];
  WCHAR cartridge[kCchKeptNameMost + 1];
  bool hasCartridge;
  const BYTE* blocks[3];  // font, glyph and variable data; null where the entry has none
  DWORD sizes[3];
};

// The metric file a row to be added comes from, and the font within it.
struct SourceFont {
  CMappedFile file;
  PfmFont font;
  DWORD cbCartridgeName;
};

BOOL FindSourceFont(const FontInstallerContext* pContext, const FontInstallRow* row, SourceFont* pSource) {
  if (!row->pszFolder || !row->pszFile) return FALSE;
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\%s", row->pszFolder, row->pszFile))) return FALSE;
  if (!pSource->file.Open(path)) return FALSE;
  pSource->cbCartridgeName = 0;
  if (row->dwFlags & kFontFromPfm) return ReadPfmFont(pSource->file.Data(), pSource->file.Size(), &pSource->font);

  // The cartridge's font whose display name is the row's.
  PcmCartridge cartridge;
  if (!ReadPcmCartridge(pSource->file.Data(), pSource->file.Size(), &cartridge)) return FALSE;
  CHAR wanted[kCchPfmFaceMost + 1] = {};
  if (WideCharToMultiByte(CP_ACP, 0, row->pszName, -1, wanted, sizeof wanted, nullptr, nullptr) == 0) return FALSE;
  DWORD at = cartridge.dwFirstFont;
  PfmFont font;
  while (NextPcmFont(cartridge, &at, &font)) {
    CHAR name[kCchPfmFaceMost + 1];
    if (MakePfmFontNameA(font, Pdl(pContext), name, sizeof name) && std::strcmp(name, wanted) == 0) {
      pSource->font = font;
      pSource->cbCartridgeName = static_cast<DWORD>(std::strlen(cartridge.pszName)) + 1;
      return TRUE;
    }
  }
  return FALSE;
}

// Writes one added font as directory entry `index` behind *pdwEnd; FALSE, with the file as
// it was, when it cannot be.
BOOL WriteAddedFont(FontInstallerContext* pContext, HANDLE hFile, const FontInstallRow* row, DWORD index,
                    DWORD* pdwEnd) {
  SourceFont source;
  if (!FindSourceFont(pContext, row, &source)) return FALSE;
  const DWORD block = GetUfmBlockSize(source.font);
  const DWORD end = *pdwEnd;
  if (block == 0 || end > MAXDWORD - block - source.cbCartridgeName) return FALSE;
  const DWORD grown = end + block + source.cbCartridgeName;
  HANDLE mapping = CreateFileMappingW(hFile, nullptr, PAGE_READWRITE, 0, grown, nullptr);
  if (!mapping) return FALSE;
  auto* view = static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  CloseHandle(mapping);
  if (!view) return FALSE;

  const DWORD length = static_cast<DWORD>(kv_wcsnlen(row->pszName, kCchFontNameMost));
  const DWORD nameAt = Round8(end);
  std::memset(view + end, 0, grown - end);
  std::memcpy(view + nameAt, row->pszName, length * sizeof(WCHAR));
  const DWORD dataAt = Round8(nameAt + (length + 1) * static_cast<DWORD>(sizeof(WCHAR)));
  const DWORD ufmAt = dataAt + sizeof(DATA_HEADER);
  WCHAR name[kCchFontNameMost + 1];
  StringCchCopyNW(name, kCchFontNameMost + 1, row->pszName, length);
  const DWORD ufm = BuildUfmFromPfm(name, view + ufmAt, grown - ufmAt, source.font, Pdl(pContext));
  if (ufm != 0 && grown - ufmAt - ufm >= 1) {
    DATA_HEADER data{};
    data.dwSignature = DATA_UFM_SIG;
    data.wSize = sizeof(DATA_HEADER);
    data.wDataID = static_cast<WORD>(index);
    data.dwDataSize = ufm;
    std::memcpy(view + dataAt, &data, sizeof data);
    UFF_FONTDIRECTORY entry{};
    entry.dwSignature = FONT_REC_SIG;
    entry.wSize = sizeof(UFF_FONTDIRECTORY);
    entry.wFontID = static_cast<WORD>(index);
    entry.wFlags = FONT_FL_UFM;
    entry.dwInstallerSig = kFontInstallerSignature;
    entry.offFontName = nameAt;
    entry.offFontData = dataAt;
    std::memcpy(view + sizeof(UFF_FILEHEADER) + index * sizeof(UFF_FONTDIRECTORY), &entry, sizeof entry);
    *pdwEnd = ufmAt + ufm + 1;  // the zero byte behind the metrics
  }
  UnmapViewOfFile(view);
  // The file ends behind what was written; a font that could not be built leaves it as it was.
  LARGE_INTEGER at;
  at.QuadPart = *pdwEnd;
  SetFilePointerEx(hFile, at, nullptr, FILE_BEGIN);
  SetEndOfFile(hFile);
  return ufm != 0 && *pdwEnd != end;
}

// The header's counts once the fonts are written.
BOOL FinishHeader(HANDLE hFile, DWORD dwCount) {
  UFF_FILEHEADER header;
  DWORD done = 0;
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(hFile, zero, nullptr, FILE_BEGIN) || !ReadFile(hFile, &header, sizeof header, &done, nullptr) ||
      done != sizeof header)
    return FALSE;
  header.nFonts = dwCount;
  header.nGlyphSets = 0;
  header.nVarData = 0;
  header.offFontDir = dwCount ? sizeof(UFF_FILEHEADER) : 0;
  header.dwFlags = dwCount ? FONT_DIR_SORTED : 0;
  return SetFilePointerEx(hFile, zero, nullptr, FILE_BEGIN) && WriteFile(hFile, &header, sizeof header, &done, nullptr) &&
         done == sizeof header;
}

}  // namespace

BOOL CreateUffFileName(FontInstallerContext* pContext) {
  LPWSTR driverDir = nullptr;
  if (!pContext->pHandler ||
      !pContext->pHandler->m_Utility.GetDriverDirFilePath(pContext->pFontInstParam->hPrinter, &driverDir, nullptr))
    return FALSE;
  WCHAR folder[MAX_PATH];
  StringCchCopyW(folder, MAX_PATH, driverDir);
  LocalFree(driverDir);
  CharLowerW(folder);
  // The folder of the drivers of every environment: behind the first separator after "drivers".
  LPWSTR drivers = kv_wcsstr(folder, kDriversFolder);
  LPWSTR cut = drivers ? kv_wcschr(drivers + kv_wcslen(kDriversFolder), u'\\') : nullptr;
  if (!cut) return FALSE;
  cut[1] = 0;
  if (FAILED(StringCchCatW(folder, MAX_PATH, kFontFolder))) return FALSE;
  if (!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    const DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  }

  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return FALSE;
  auto pair = [&guid](int i) { return static_cast<unsigned>(guid.Data4[i] | (guid.Data4[i + 1] << 8)); };
  WCHAR name[64];
  StringCchPrintfW(name, 64, u"%lx-%04x-%04x-%04x-", static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3,
                   pair(0));
  WCHAR step[64];
  StringCchPrintfW(step, 64, u"%s%04x", name, pair(2));
  StringCchPrintfW(name, 64, u"%s%04x", step, pair(4));
  StringCchPrintfW(step, 64, u"%s%04x.UFF", name, pair(6));

  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\%s", folder, step))) return FALSE;
  const DWORD bytes = static_cast<DWORD>((kv_wcslen(path) + 1) * sizeof(WCHAR));
  if (SetPrinterDataW(pContext->pFontInstParam->hPrinter, const_cast<LPWSTR>(kExternalFontFileValue), REG_SZ,
                      reinterpret_cast<LPBYTE>(path), bytes) != ERROR_SUCCESS)
    return FALSE;
  StringCchCopyW(pContext->szFontFile, MAX_PATH, path);
  return TRUE;
}

DWORD CreateEmptyUffFile(FontInstallerContext* pContext, DWORD dwCount) {
  const DWORD end = sizeof(UFF_FILEHEADER) + dwCount * sizeof(UFF_FONTDIRECTORY);
  std::vector<BYTE> bytes(Round8(end), 0);
  PutAt(bytes, 0, NewHeader(dwCount));
  return WriteWholeFile(pContext->szFontFile, bytes) ? end : 0;
}

DWORD RewriteUffFile(FontInstallerContext* pContext, DWORD dwAdded, LPDWORD pdwKept) {
  *pdwKept = 0;
  std::vector<KeptFont> kept;
  UFF_FILEHEADER header;
  std::vector<BYTE> bytes;
  {
    CMappedFile old;
    UffFile file;
    if (!old.Open(pContext->szFontFile) || !ReadUffFile(old.Data(), old.Size(), &file)) return 0;
    header = file.header;
    for (DWORD i = 0; i < file.header.nFonts; ++i) {
      KeptFont k{};
      k.entry = ReadUffEntry(file, i);
      WCHAR name[kCchFontNameMost + 1];
      if (!ReadUffString(file, k.entry.offFontName, name, kCchFontNameMost + 1)) continue;
      // The row shown as installed under that name leaves the list: its font is kept.
      FontInstallRow** link = &pContext->pRows;
      while (*link && !(IsShownInstalled(*link) && kv_wcscmp((*link)->pszName, name) == 0)) link = &(*link)->pNext;
      if (!*link) continue;
      StringCchCopyNW(k.name, kCchKeptNameMost + 1, name, kCchKeptNameMost);
      k.hasCartridge = ReadUffString(file, k.entry.offCartridgeName, name, kCchFontNameMost + 1);
      if (k.hasCartridge) StringCchCopyNW(k.cartridge, kCchKeptNameMost + 1, name, kCchKeptNameMost);
      const DWORD offsets[3] = {k.entry.offFontData, k.entry.offGlyphData, k.entry.offVarData};
      for (int b = 0; b < 3; ++b)
        if (offsets[b] != 0 && !ReadUffBlock(file, offsets[b], &k.blocks[b], &k.sizes[b])) return 0;
      FontInstallRow* row = *link;
      *link = row->pNext;
      FreeFontRow(row);
      kept.push_back(k);
    }

    // The new file: the old header with the new count, the kept entries renumbered, room
    // for the added ones, then each kept font's names and blocks. The old file's blocks
    // are copied before it is replaced.
    const DWORD count = static_cast<DWORD>(kept.size());
    DWORD end = sizeof(UFF_FILEHEADER) + (count + dwAdded) * static_cast<DWORD>(sizeof(UFF_FONTDIRECTORY));
    bytes.assign(end, 0);
    for (DWORD i = 0; i < count; ++i) {
      KeptFont& k = kept[i];
      auto place = [&bytes, &end](DWORD size) {
        const DWORD at = Round8(end);
        end = at + size;
        bytes.resize(end, 0);
        return at;
      };
      k.entry.wFontID = static_cast<WORD>(i);
      k.entry.offFontName = place((static_cast<DWORD>(kv_wcslen(k.name)) + 1) * sizeof(WCHAR));
      PutString(bytes, k.entry.offFontName, k.name);
      k.entry.offCartridgeName = 0;
      if (k.hasCartridge) {
        k.entry.offCartridgeName = place((static_cast<DWORD>(kv_wcslen(k.cartridge)) + 1) * sizeof(WCHAR));
        PutString(bytes, k.entry.offCartridgeName, k.cartridge);
      }
      DWORD* offsets[3] = {&k.entry.offFontData, &k.entry.offGlyphData, &k.entry.offVarData};
      for (int b = 0; b < 3; ++b) {
        if (!k.blocks[b]) continue;
        *offsets[b] = place(k.sizes[b]);
        std::memcpy(bytes.data() + *offsets[b], k.blocks[b], k.sizes[b]);
      }
      end += 1;  // the zero byte behind the font
      bytes.resize(end, 0);
      PutAt(bytes, sizeof(UFF_FILEHEADER) + i * static_cast<DWORD>(sizeof(UFF_FONTDIRECTORY)), k.entry);
    }
    const UFF_FILEHEADER fresh = NewHeader(count + dwAdded);
    header.dwSize = fresh.dwSize;
    header.nFonts = fresh.nFonts;
    header.offFontDir = fresh.offFontDir;
    header.dwFlags = fresh.dwFlags;
    PutAt(bytes, 0, header);
    *pdwKept = count;
  }
  return WriteWholeFile(pContext->szFontFile, bytes) ? static_cast<DWORD>(bytes.size()) : 0;
}

BOOL InstallFonts(FontInstallerContext* pContext) {
  if (!pContext || !pContext->pFontInstParam) return FALSE;
  // Rows to be added stay, and so do those still shown as installed; every other row goes.
  DWORD added = 0;
  DWORD kept = 0;
  bool removed = false;
  for (FontInstallRow** link = &pContext->pRows; *link;) {
    FontInstallRow* row = *link;
    if (row->dwFlags & kFontToAdd) {
      ++added;
    } else if (row->dwFlags & kFontInRightList) {
      ++kept;
    } else {
      removed = removed || (row->dwFlags & kFontToRemove) != 0;
      *link = row->pNext;
      FreeFontRow(row);
      continue;
    }
    link = &row->pNext;
  }
  if (added == 0 && !removed) return TRUE;
  if (!pContext->szFontFile[0] && !CreateUffFileName(pContext)) return FALSE;

  DWORD found = 0;
  DWORD end = kept ? RewriteUffFile(pContext, added, &found) : CreateEmptyUffFile(pContext, added);
  if (end == 0) {
    ReportFontFileFailure(pContext);
    return FALSE;
  }
  if (added == 0) return TRUE;
  HANDLE file = CreateFileW(pContext->szFontFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportFontFileFailure(pContext);
    return FALSE;
  }
  // Each added font takes the next entry; one that cannot be written takes none, so the
  // count in the header is the number of entries written.
  DWORD count = found;
  for (FontInstallRow* row = pContext->pRows; row; row = row->pNext)
    if ((row->dwFlags & kFontToAdd) && WriteAddedFont(pContext, file, row, count, &end)) ++count;
  FinishHeader(file, count);
  CloseHandle(file);
  return TRUE;
}
