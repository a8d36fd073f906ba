// GDI: device contexts, bitmaps, pens, brushes, fonts, regions and the drawing calls,
// with the image-blending calls (AlphaBlend, GradientFill, TransparentBlt). The drawing
// helpers of the window manager (FillRect, DrawEdge, DrawTextW, ...) are in winuser.h.
//
// Pixels follow GDI's rules, not those of the library under them: a rectangle's right and
// bottom edges are exclusive, a line leaves out its last pixel, nothing is anti-aliased
// (text included), raster operations combine the pattern, the source and the destination
// bit by bit, and styled pens fill their gaps with the background colour while the
// background mode is OPAQUE. So a picture is the same pixels on every machine.
//
// The display has 32 bits per pixel at 96 dots per inch. Fonts come from one pinned set
// (the Liberation fonts, which stand in metric for metric for Arial, Times New Roman and
// Courier New; the dialog and interface faces map to Liberation Sans).
#pragma once
#include "platform/base.h"
#include "platform/winuser.h"

// ---------------------------------------------------------------------------------
// Colours.

#define RGB(r, g, b)                                                                       \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000 | static_cast<DWORD>(static_cast<WORD>(i))))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFFu

// number * numerator / denominator through 64 bits, rounded half away from zero; -1 for
// a zero denominator or a result beyond 32 bits. (A kernel call, declared here with the
// drawing that uses it.)
KV_EXTERN_C KV_API int MulDiv(int nNumber, int nNumerator, int nDenominator);

// The failure answer of several calls (and of DeviceCapabilities).
#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// ---------------------------------------------------------------------------------
// Records.

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD layout");

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE;
static_assert(sizeof(RGBTRIPLE) == 3, "RGBTRIPLE layout");

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14 && offsetof(BITMAPFILEHEADER, bfOffBits) == 10,
              "BITMAPFILEHEADER layout");

typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;  // 12
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *PBITMAPCOREHEADER, *LPBITMAPCOREHEADER;
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER layout");

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;  // 40 (or a later header's size)
  LONG biWidth;
  LONG biHeight;  // negative: the rows run top-down
  WORD biPlanes;
  WORD biBitCount;  // 1, 4, 8, 16, 24 or 32
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(BITMAPINFOHEADER, biCompression) == 16 &&
                  offsetof(BITMAPINFOHEADER, biClrUsed) == 32,
              "BITMAPINFOHEADER layout");

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table (or the three masks of BI_BITFIELDS) follows
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define BI_JPEG 4
#define BI_PNG 5

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

// GetObjectW of a bitmap.
typedef struct tagBITMAP {
  LONG bmType;  // 0
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes of a row, a multiple of 2
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // a DIB section's bits, else null
} BITMAP, *PBITMAP, *LPBITMAP;
static_assert(sizeof(BITMAP) == 32 && offsetof(BITMAP, bmBits) == 24, "BITMAP layout");

// GetObjectW of a DIB section with a buffer this large.
typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;
static_assert(sizeof(DIBSECTION) == 104 && offsetof(DIBSECTION, dshSection) == 88, "DIBSECTION layout");

typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;
static_assert(sizeof(LOGPEN) == 16, "LOGPEN layout");

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;  // the hatch style, or the pattern bitmap
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;
static_assert(sizeof(LOGBRUSH) == 16 && offsetof(LOGBRUSH, lbHatch) == 8, "LOGBRUSH layout");

typedef struct tagEXTLOGPEN {
  DWORD elpPenStyle;
  DWORD elpWidth;
  UINT elpBrushStyle;
  COLORREF elpColor;
  ULONG_PTR elpHatch;
  DWORD elpNumEntries;
  DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN, *LPEXTLOGPEN;

typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;  // TMPF_* and the family
  BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
static_assert(sizeof(TEXTMETRICW) == 60 && offsetof(TEXTMETRICW, tmFirstChar) == 44 &&
                  offsetof(TEXTMETRICW, tmItalic) == 52,
              "TEXTMETRICW layout");

typedef struct tagNEWTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;  // NTM_*
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICW, *PNEWTEXTMETRICW, *LPNEWTEXTMETRICW;
static_assert(sizeof(NEWTEXTMETRICW) == 76 && offsetof(NEWTEXTMETRICW, ntmFlags) == 60,
              "NEWTEXTMETRICW layout");

typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE, *PFONTSIGNATURE, *LPFONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXW;
static_assert(sizeof(NEWTEXTMETRICEXW) == 100, "NEWTEXTMETRICEXW layout");

#define LF_FULLFACESIZE 64
typedef struct tagENUMLOGFONTW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
} ENUMLOGFONTW, *LPENUMLOGFONTW;
static_assert(sizeof(ENUMLOGFONTW) == 284, "ENUMLOGFONTW layout");

typedef struct tagENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
} ENUMLOGFONTEXW, *LPENUMLOGFONTEXW;
static_assert(sizeof(ENUMLOGFONTEXW) == 348 && offsetof(ENUMLOGFONTEXW, elfScript) == 284,
              "ENUMLOGFONTEXW layout");

// The enumerations hand the procedure an ENUMLOGFONTEXW and a NEWTEXTMETRICEXW (for
// EnumFontsW, whose records begin the same way, a LOGFONTW and a TEXTMETRICW); it
// answers non-zero to go on. The enumeration answers the procedure's last answer.
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW* lpelfe, const TEXTMETRICW* lpntme, DWORD FontType,
                                     LPARAM lParam);
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000

typedef struct _BLENDFUNCTION {
  BYTE BlendOp;              // AC_SRC_OVER
  BYTE BlendFlags;           // 0
  BYTE SourceConstantAlpha;  // 0..255, applied to every source pixel
  BYTE AlphaFormat;          // 0, or AC_SRC_ALPHA: the source's premultiplied alpha per pixel
} BLENDFUNCTION, *PBLENDFUNCTION;
static_assert(sizeof(BLENDFUNCTION) == 4, "BLENDFUNCTION layout");
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

typedef USHORT COLOR16;  // a channel in the high byte
typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;
static_assert(sizeof(TRIVERTEX) == 16, "TRIVERTEX layout");

typedef struct _GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT, *LPGRADIENT_RECT;

typedef struct _GRADIENT_TRIANGLE {
  ULONG Vertex1;
  ULONG Vertex2;
  ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE, *LPGRADIENT_TRIANGLE;

#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002

// World transforms: x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
typedef struct tagXFORM {
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;
static_assert(sizeof(XFORM) == 24, "XFORM layout");

// ---------------------------------------------------------------------------------
// Constants.

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pens.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// Brushes.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Binary raster operations of pens and fills (SetROP2).
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations of the blits: bits 16..23 are the result for each
// combination of pattern (P), source (S) and destination (D).
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
#define NOMIRRORBITMAP 0x80000000u
#define CAPTUREBLT 0x40000000u

// StretchBlt modes.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// Graphics modes and world transforms.
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// Mapping modes (MM_TEXT is the one there is: one logical unit is one pixel).
#define MM_TEXT 1

// Layouts.
#define LAYOUT_RTL 0x00000001
#define LAYOUT_BTT 0x00000002
#define LAYOUT_VBH 0x00000004
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008

// Regions and clipping.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Flood fills.
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)

// ExtTextOutW.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_NUMERICSLOCAL 0x0400
#define ETO_NUMERICSLATIN 0x0800
#define ETO_IGNORELANGUAGE 0x1000
#define ETO_PDY 0x2000

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR FW_NORMAL
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define OUT_PS_ONLY_PRECIS 10
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES 0x10
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define TMPF_FIXED_PITCH 0x01  // set for a font that is NOT of fixed pitch
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

// GetDeviceCaps.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define SHADEBLENDCAPS 120
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020

// ---------------------------------------------------------------------------------
// Device contexts.

// A memory device context holds a 1 x 1 monochrome bitmap until one is selected; a null
// hdc makes it compatible with the display.
KV_EXTERN_C KV_API HDC CreateCompatibleDC(HDC hdc);
// "DISPLAY" (driver or device) gives a context of the whole screen; printers have none.
KV_EXTERN_C KV_API HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const void* pdm);
KV_EXTERN_C KV_API BOOL DeleteDC(HDC hdc);
// Saves the context's state (objects, colours, modes, clip, transform, position); answers
// its level. RestoreDC with a negative level counts back from the latest.
KV_EXTERN_C KV_API int SaveDC(HDC hdc);
KV_EXTERN_C KV_API BOOL RestoreDC(HDC hdc, int nSavedDC);
KV_EXTERN_C KV_API int GetDeviceCaps(HDC hdc, int index);
// The window a window or paint context belongs to.
KV_EXTERN_C KV_API HWND WindowFromDC(HDC hDC);
// Drawing is done when a call returns; answers TRUE.
KV_EXTERN_C KV_API BOOL GdiFlush(void);

// Objects. SelectObject answers the previous object of the kind (a region: the clip
// result); DeleteObject of a selected object fails, of a stock object does nothing.
KV_EXTERN_C KV_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
KV_EXTERN_C KV_API BOOL DeleteObject(HGDIOBJ ho);
KV_EXTERN_C KV_API HGDIOBJ GetStockObject(int i);
KV_EXTERN_C KV_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
KV_EXTERN_C KV_API DWORD GetObjectType(HGDIOBJ h);
// LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONTW, BITMAP or DIBSECTION; a null buffer answers the
// size needed.
KV_EXTERN_C KV_API int GetObjectW(HGDIOBJ h, int c, LPVOID pv);

// Attributes; each Set answers the previous value.
KV_EXTERN_C KV_API COLORREF SetTextColor(HDC hdc, COLORREF color);
KV_EXTERN_C KV_API COLORREF GetTextColor(HDC hdc);
KV_EXTERN_C KV_API COLORREF SetBkColor(HDC hdc, COLORREF color);
KV_EXTERN_C KV_API COLORREF GetBkColor(HDC hdc);
KV_EXTERN_C KV_API int SetBkMode(HDC hdc, int mode);
KV_EXTERN_C KV_API int GetBkMode(HDC hdc);
KV_EXTERN_C KV_API int SetROP2(HDC hdc, int rop2);
KV_EXTERN_C KV_API int GetROP2(HDC hdc);
KV_EXTERN_C KV_API int SetPolyFillMode(HDC hdc, int mode);
KV_EXTERN_C KV_API int GetPolyFillMode(HDC hdc);
KV_EXTERN_C KV_API int SetStretchBltMode(HDC hdc, int mode);
KV_EXTERN_C KV_API int GetStretchBltMode(HDC hdc);
KV_EXTERN_C KV_API UINT SetTextAlign(HDC hdc, UINT align);
KV_EXTERN_C KV_API UINT GetTextAlign(HDC hdc);
KV_EXTERN_C KV_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
KV_EXTERN_C KV_API COLORREF GetDCBrushColor(HDC hdc);
KV_EXTERN_C KV_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);
KV_EXTERN_C KV_API COLORREF GetDCPenColor(HDC hdc);
KV_EXTERN_C KV_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt);
KV_EXTERN_C KV_API int SetMapMode(HDC hdc, int iMode);
KV_EXTERN_C KV_API int GetMapMode(HDC hdc);
// LAYOUT_RTL mirrors the context: x runs from the right edge leftwards.
KV_EXTERN_C KV_API DWORD SetLayout(HDC hdc, DWORD l);
KV_EXTERN_C KV_API DWORD GetLayout(HDC hdc);

// Coordinates: logical = device - viewport origin + window origin, then the world
// transform in GM_ADVANCED.
KV_EXTERN_C KV_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
KV_EXTERN_C KV_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
KV_EXTERN_C KV_API BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
KV_EXTERN_C KV_API BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);
// World transforms need GM_ADVANCED; leaving it needs the identity transform.
KV_EXTERN_C KV_API int SetGraphicsMode(HDC hdc, int iMode);
KV_EXTERN_C KV_API int GetGraphicsMode(HDC hdc);
KV_EXTERN_C KV_API BOOL SetWorldTransform(HDC hdc, const XFORM* lpxf);
KV_EXTERN_C KV_API BOOL GetWorldTransform(HDC hdc, LPXFORM lpxf);
KV_EXTERN_C KV_API BOOL ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode);
// lpxfResult = lpxf1 then lpxf2.
KV_EXTERN_C KV_API BOOL CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2);

// ---------------------------------------------------------------------------------
// Pens, brushes and fonts.

// A cosmetic pen of width 0 or 1 is one pixel wide; styled pens (PS_DASH .. PS_DASHDOTDOT)
// are cosmetic whatever their width.
KV_EXTERN_C KV_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
KV_EXTERN_C KV_API HPEN CreatePenIndirect(const LOGPEN* plpen);
KV_EXTERN_C KV_API HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                                     const DWORD* pstyle);
KV_EXTERN_C KV_API HBRUSH CreateSolidBrush(COLORREF color);
// Hatch lines in the colour over the background colour (OPAQUE) or over what is there.
KV_EXTERN_C KV_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
// The bitmap is copied; a monochrome one takes the text and background colours.
KV_EXTERN_C KV_API HBRUSH CreatePatternBrush(HBITMAP hbm);
KV_EXTERN_C KV_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
KV_EXTERN_C KV_API HBRUSH CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage);

// A height below 0 is the character height (em), above 0 the cell height, 0 the default
// (12 pixels); an escapement turns the text counter-clockwise in tenths of a degree.
KV_EXTERN_C KV_API HFONT CreateFontIndirectW(const LOGFONTW* lplf);
KV_EXTERN_C KV_API HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                     DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                     DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                                     DWORD iPitchAndFamily, LPCWSTR pszFaceName);
KV_EXTERN_C KV_API BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);
KV_EXTERN_C KV_API int GetTextFaceW(HDC hdc, int c, LPWSTR lpName);
// The advance of the text (its width) and the font's cell height.
KV_EXTERN_C KV_API BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
KV_EXTERN_C KV_API BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent,
                                              LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize);
KV_EXTERN_C KV_API BOOL GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);

// Every family of the pinned set (one call per family and character set it covers;
// lfFaceName and lfCharSet of the LOGFONTW narrow the search), and EnumFontsW's one call
// per face (every face when lpLogfont is null).
KV_EXTERN_C KV_API int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam,
                                           DWORD dwFlags);
KV_EXTERN_C KV_API int EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
KV_EXTERN_C KV_API int EnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);

// ---------------------------------------------------------------------------------
// Text.

// At (x, y) as the text alignment places it, in the text colour, on the background colour
// when the mode is OPAQUE.
KV_EXTERN_C KV_API BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
// ETO_OPAQUE fills lprect with the background colour first; ETO_CLIPPED clips the text to
// it; lpDx gives each character's advance.
KV_EXTERN_C KV_API BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                                    UINT c, const INT* lpDx);

// ---------------------------------------------------------------------------------
// Bitmaps.

// Planes x bits per pixel of 1 is monochrome; any other depth is the display's. lpBits
// holds rows of 16-bit aligned width, top-down.
KV_EXTERN_C KV_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
KV_EXTERN_C KV_API HBITMAP CreateBitmapIndirect(const BITMAP* pbm);
// A bitmap of the context's format: the selected bitmap's (so monochrome for a fresh
// memory context), the display's for a window context. Its pixels start black.
KV_EXTERN_C KV_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
KV_EXTERN_C KV_API HBITMAP CreateDiscardableBitmap(HDC hdc, int cx, int cy);
// A bitmap whose pixels are the caller's to read and write at *ppvBits in the format of
// pbmi (after GdiFlush, as GDI may batch). hSection must be null.
KV_EXTERN_C KV_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                            HANDLE hSection, DWORD offset);
KV_EXTERN_C KV_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                                          const BITMAPINFO* pbmi, UINT iUsage);
// Rows start..start+cLines of the bitmap in the format of lpbmi (null lpvBits fills in
// the header, and with biBitCount 0 the bitmap's own format); answers the rows copied.
KV_EXTERN_C KV_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                                 UINT usage);
KV_EXTERN_C KV_API int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                                 const BITMAPINFO* lpbmi, UINT ColorUse);
KV_EXTERN_C KV_API LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
KV_EXTERN_C KV_API LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
KV_EXTERN_C KV_API COLORREF GetPixel(HDC hdc, int x, int y);
KV_EXTERN_C KV_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
KV_EXTERN_C KV_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);

// Blits. Between a monochrome and a colour bitmap, 0 bits are the destination's text
// colour and 1 bits its background colour; colour to monochrome gives 1 where the source
// equals the source context's background colour. A negative width or height mirrors.
KV_EXTERN_C KV_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
KV_EXTERN_C KV_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                   int ySrc, int wSrc, int hSrc, DWORD rop);
KV_EXTERN_C KV_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
KV_EXTERN_C KV_API BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
                                int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);
KV_EXTERN_C KV_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                         UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                                         UINT ColorUse);
// Answers the rows drawn, or GDI_ERROR (as an int) on failure.
KV_EXTERN_C KV_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                                     int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                                     const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
// Every source pixel but those of the colour key is copied (stretched).
KV_EXTERN_C KV_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                                       HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                                       UINT crTransparent);
// dst = src * a + dst * (1 - src alpha * a) with a = SourceConstantAlpha / 255 and, for
// AC_SRC_ALPHA, the source's premultiplied alpha per pixel; negative sizes fail.
KV_EXTERN_C KV_API BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                                   int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn);
// pMesh is GRADIENT_RECT (mode GRADIENT_FILL_RECT_H or _V) or GRADIENT_TRIANGLE records.
KV_EXTERN_C KV_API BOOL GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nMesh,
                                     ULONG ulMode);

// ---------------------------------------------------------------------------------
// Lines and shapes. Shapes are outlined with the pen and filled with the brush; their
// rectangle excludes its right and bottom edges.

KV_EXTERN_C KV_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
KV_EXTERN_C KV_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
// From the current position to (x, y), which becomes the current position and is not drawn.
KV_EXTERN_C KV_API BOOL LineTo(HDC hdc, int x, int y);
KV_EXTERN_C KV_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
KV_EXTERN_C KV_API BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
KV_EXTERN_C KV_API BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
KV_EXTERN_C KV_API BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
KV_EXTERN_C KV_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
KV_EXTERN_C KV_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
KV_EXTERN_C KV_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Counter-clockwise from the radial through (xr1, yr1) to the one through (xr2, yr2).
KV_EXTERN_C KV_API BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
KV_EXTERN_C KV_API BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
KV_EXTERN_C KV_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
// Fills the area around (x, y): FLOODFILLBORDER up to the colour, FLOODFILLSURFACE
// as long as the colour lasts.
KV_EXTERN_C KV_API BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
KV_EXTERN_C KV_API BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);

// ---------------------------------------------------------------------------------
// Regions and clipping. Region coordinates are device coordinates.

KV_EXTERN_C KV_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
KV_EXTERN_C KV_API HRGN CreateRectRgnIndirect(const RECT* lprect);
KV_EXTERN_C KV_API HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
KV_EXTERN_C KV_API HRGN CreateEllipticRgnIndirect(const RECT* lprect);
KV_EXTERN_C KV_API HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
KV_EXTERN_C KV_API HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
KV_EXTERN_C KV_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// Answers NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
KV_EXTERN_C KV_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
KV_EXTERN_C KV_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
KV_EXTERN_C KV_API int OffsetRgn(HRGN hrgn, int x, int y);
KV_EXTERN_C KV_API int GetRgnBox(HRGN hrgn, LPRECT lprc);
KV_EXTERN_C KV_API BOOL PtInRegion(HRGN hrgn, int x, int y);
KV_EXTERN_C KV_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
KV_EXTERN_C KV_API BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
KV_EXTERN_C KV_API BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
KV_EXTERN_C KV_API BOOL InvertRgn(HDC hdc, HRGN hrgn);
KV_EXTERN_C KV_API BOOL PaintRgn(HDC hdc, HRGN hrgn);

// The clip region is a copy of the region (null removes it); answers the region's kind.
KV_EXTERN_C KV_API int SelectClipRgn(HDC hdc, HRGN hrgn);
KV_EXTERN_C KV_API int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
// Answers 1 and copies the clip region into hrgn, 0 when there is none, -1 on failure.
KV_EXTERN_C KV_API int GetClipRgn(HDC hdc, HRGN hrgn);
KV_EXTERN_C KV_API int GetClipBox(HDC hdc, LPRECT lprect);
KV_EXTERN_C KV_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
KV_EXTERN_C KV_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
KV_EXTERN_C KV_API int OffsetClipRgn(HDC hdc, int x, int y);
KV_EXTERN_C KV_API BOOL PtVisible(HDC hdc, int x, int y);
KV_EXTERN_C KV_API BOOL RectVisible(HDC hdc, const RECT* lprect);
