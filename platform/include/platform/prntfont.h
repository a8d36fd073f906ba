// The universal printer driver's font formats: the font file that holds a printer's
// installed soft fonts (a header, a directory of fonts and their data blocks) and the
// font metrics each font carries (a header and the driver's, the graphics engine's and
// the old extended metrics, widths and kerning pairs). All fields are little-endian and
// every offset counts from the start of its own structure unless said otherwise.
#pragma once
#include "platform/base.h"


// Four bytes in file order as one 32-bit value.
#define KV_FOURCC(a, b, c, d) \
  (static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) | \
   (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24))

// ---- The font file ---------------------------------------------------------------------
#define UFF_FILE_MAGIC KV_FOURCC('U', 'F', 'F', '1')
#define UFF_VERSION_NUMBER 0x00010001u
#define FONT_DIR_SORTED 0x00000001u  // UFF_FILEHEADER.dwFlags
#define FONT_REC_SIG KV_FOURCC('F', 'R', 'E', 'C')
#define FONT_FL_UFM 0x0001u  // UFF_FONTDIRECTORY.wFlags: the font's data is a UFM
#define DATA_UFM_SIG KV_FOURCC('D', 'U', 'F', 'M')

#pragma pack(push, 1)
typedef struct _UFF_FILEHEADER {
  DWORD dwSignature;  // UFF_FILE_MAGIC
  DWORD dwVersion;
  DWORD dwSize;       // of this header
  DWORD nFonts;
  DWORD nGlyphSets;
  DWORD nVarData;
  DWORD offFontDir;   // from the start of the file; 0 without fonts
  DWORD dwFlags;
  DWORD dwReserved[4];
} UFF_FILEHEADER, *PUFF_FILEHEADER;

// One font of the file; offsets from the start of the file, 0 for none.
typedef struct _UFF_FONTDIRECTORY {
  DWORD dwSignature;  // FONT_REC_SIG
  WORD wSize;         // of this entry
  WORD wFontID;
  SHORT sGlyphID;
  WORD wFlags;
  DWORD dwInstallerSig;  // the four bytes of the program that installed the font
  DWORD offFontName;     // a wide string
  DWORD offCartridgeName;
  DWORD offFontData;     // a DATA_HEADER and its data
  DWORD offGlyphData;
  DWORD offVarData;
} UFF_FONTDIRECTORY, *PUFF_FONTDIRECTORY;

// What stands before every block of data in the file.
typedef struct _DATA_HEADER {
  DWORD dwSignature;  // DATA_UFM_SIG for a font's metrics
  WORD wSize;         // of this header
  WORD wDataID;
  DWORD dwDataSize;   // of the data after the header
  DWORD dwReserved;
} DATA_HEADER, *PDATA_HEADER;
#pragma pack(pop)

static_assert(sizeof(UFF_FILEHEADER) == 48 && offsetof(UFF_FILEHEADER, nFonts) == 12 &&
                  offsetof(UFF_FILEHEADER, offFontDir) == 24 && offsetof(UFF_FILEHEADER, dwFlags) == 28,
              "UFF_FILEHEADER layout");
static_assert(sizeof(UFF_FONTDIRECTORY) == 36 && offsetof(UFF_FONTDIRECTORY, dwInstallerSig) == 12 &&
                  offsetof(UFF_FONTDIRECTORY, offFontName) == 16 && offsetof(UFF_FONTDIRECTORY, offFontData) == 24 &&
                  offsetof(UFF_FONTDIRECTORY, offVarData) == 32,
              "UFF_FONTDIRECTORY layout");
static_assert(sizeof(DATA_HEADER) == 16 && offsetof(DATA_HEADER, dwDataSize) == 8, "DATA_HEADER layout");

// ---- A font's metrics (UFM) ------------------------------------------------------------
#define UNIFM_VERSION_1_0 0x00010000u

// Offsets from the start of the metrics; 0 for a part that is not there.
typedef struct _UNIFM_HDR {
  DWORD dwSize;  // of the whole metrics
  DWORD dwVersion;
  ULONG ulDefaultCodepage;
  LONG lGlyphSetDataRCID;
  DWORD loUnidrvInfo;
  DWORD loIFIMetrics;
  DWORD loExtTextMetric;
  DWORD loWidthTable;
  DWORD loKernPair;
  DWORD dwReserved[3];
} UNIFM_HDR, *PUNIFM_HDR;

// A printer command: its bytes at an offset from the start of the structure that holds it.
typedef struct _INVOC {
  DWORD dwCount;
  DWORD loOffset;
} INVOC, *PINVOC;

// UNIDRVINFO.flGenFlags.
#define UFM_SOFT 0x00000002u
#define UFM_CART 0x00000004u
#define UFM_SCALABLE 0x00000001u

// UNIDRVINFO.wType.
#define DF_TYPE_HPINTELLIFONT 0
#define DF_TYPE_TRUETYPE 1

typedef struct _UNIDRVINFO {
  DWORD dwSize;  // with the commands that follow it
  DWORD flGenFlags;
  WORD wType;
  WORD fCaps;
  WORD wXRes;
  WORD wYRes;
  SHORT sYAdjust;
  SHORT sYMoved;
  WORD wPrivateData;
  SHORT sShift;
  INVOC SelectFont;
  INVOC UnSelectFont;
  WORD wReserved[4];
} UNIDRVINFO, *PUNIDRVINFO;

typedef struct _WIDTHRUN {
  WORD wStartGlyph;
  WORD wGlyphCount;
  DWORD loCharWidthOffset;  // from the start of the width table: one 16-bit width per glyph
} WIDTHRUN, *PWIDTHRUN;

typedef struct _WIDTHTABLE {
  DWORD dwSize;
  DWORD dwRunNum;
  WIDTHRUN WidthRun[1];
} WIDTHTABLE, *PWIDTHTABLE;

// One kerning pair as the graphics engine keeps it: two characters and the adjustment.
#pragma pack(push, 2)
typedef struct _FD_KERNINGPAIR {
  WCHAR wcFirst;
  WCHAR wcSecond;
  SHORT fwdKern;
} FD_KERNINGPAIR;
#pragma pack(pop)

typedef struct _KERNDATA {
  DWORD dwSize;
  DWORD dwKernPairNum;
  FD_KERNINGPAIR KernPair[1];
} KERNDATA, *PKERNDATA;

// The extended text metrics of the old printer font metrics, all in 16 bits.
typedef struct _EXTTEXTMETRIC {
  SHORT etmSize;
  SHORT etmPointSize;
  SHORT etmOrientation;
  SHORT etmMasterHeight;
  SHORT etmMinScale;
  SHORT etmMaxScale;
  SHORT etmMasterUnits;
  SHORT etmCapHeight;
  SHORT etmXHeight;
  SHORT etmLowerCaseAscent;
  SHORT etmLowerCaseDescent;
  SHORT etmSlant;
  SHORT etmSuperScript;
  SHORT etmSubScript;
  SHORT etmSuperScriptSize;
  SHORT etmSubScriptSize;
  SHORT etmUnderlineOffset;
  SHORT etmUnderlineWidth;
  SHORT etmDoubleUpperUnderlineOffset;
  SHORT etmDoubleLowerUnderlineOffset;
  SHORT etmDoubleUpperUnderlineWidth;
  SHORT etmDoubleLowerUnderlineWidth;
  SHORT etmStrikeOutOffset;
  SHORT etmStrikeOutWidth;
  WORD etmKernPairs;
  WORD etmKernTracks;
} EXTTEXTMETRIC, *PEXTTEXTMETRIC;

static_assert(sizeof(UNIFM_HDR) == 48 && offsetof(UNIFM_HDR, loUnidrvInfo) == 16 &&
                  offsetof(UNIFM_HDR, loKernPair) == 32,
              "UNIFM_HDR layout");
static_assert(sizeof(UNIDRVINFO) == 48 && offsetof(UNIDRVINFO, wXRes) == 12 &&
                  offsetof(UNIDRVINFO, SelectFont) == 24 && offsetof(UNIDRVINFO, UnSelectFont) == 32,
              "UNIDRVINFO layout");
static_assert(sizeof(WIDTHTABLE) == 16 && offsetof(WIDTHTABLE, WidthRun) == 8, "WIDTHTABLE layout");
static_assert(sizeof(FD_KERNINGPAIR) == 6, "FD_KERNINGPAIR layout");
static_assert(offsetof(KERNDATA, KernPair) == 8, "KERNDATA layout");
static_assert(sizeof(EXTTEXTMETRIC) == 52 && offsetof(EXTTEXTMETRIC, etmSlant) == 22 &&
                  offsetof(EXTTEXTMETRIC, etmUnderlineOffset) == 32 && offsetof(EXTTEXTMETRIC, etmKernPairs) == 48,
              "EXTTEXTMETRIC layout");
