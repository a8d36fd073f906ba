// What the graphics engine knows of a font (IFIMETRICS), as printer drivers hand it over
// in their font metrics. Offsets (dp...) count from the start of the IFIMETRICS.
#pragma once
#include "platform/base.h"

// A signed 16-bit value, so a distance below the baseline can be negative. It is 2 bytes wide, and
// the 26 of them in IFIMETRICS fill offsets 56 to 107.
typedef SHORT FWORD;
// Stays 32-bit in a 64-bit build. Widening it to the size of a pointer would move each field after
// the first offset and break the layout checks below.
typedef LONG PTRDIFF;

// Ten single bytes with no padding, each one a classification digit and not a measurement.
typedef struct tagPANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
} PANOSE;

// A value for PANOSE.bProportion, to be compared as a whole and not tested as a bit.
#define PAN_PROP_MONOSPACED 9

// IFIMETRICS.flInfo.
#define FM_INFO_TECH_TRUETYPE 0x00000001u
#define FM_INFO_TECH_BITMAP 0x00000002u
#define FM_INFO_TECH_STROKE 0x00000004u
#define FM_INFO_TECH_OUTLINE_NOT_TRUETYPE 0x00000008u
#define FM_INFO_ARB_XFORMS 0x00000010u
#define FM_INFO_1BPP 0x00000020u
#define FM_INFO_4BPP 0x00000040u
#define FM_INFO_8BPP 0x00000080u
#define FM_INFO_16BPP 0x00000100u
#define FM_INFO_24BPP 0x00000200u
#define FM_INFO_32BPP 0x00000400u
#define FM_INFO_INTEGER_WIDTH 0x00000800u
// The FM_INFO values are single bits and combine: an outline font of constant width can carry
// 0x00000008 | 0x00001000 = 0x00001008. Test them with &, not ==.
#define FM_INFO_CONSTANT_WIDTH 0x00001000u
#define FM_INFO_NOT_CONTIGUOUS 0x00002000u
#define FM_INFO_TECH_MM 0x00004000u
#define FM_INFO_RETURNS_OUTLINES 0x00008000u
#define FM_INFO_RETURNS_STROKES 0x00010000u
#define FM_INFO_RETURNS_BITMAPS 0x00020000u
#define FM_INFO_DSIG 0x00040000u
#define FM_INFO_RIGHT_HANDED 0x00080000u
#define FM_INFO_INTEGRAL_SCALING 0x00100000u
#define FM_INFO_90DEGREE_ROTATIONS 0x00200000u
#define FM_INFO_OPTICALLY_FIXED_PITCH 0x00400000u
#define FM_INFO_DO_NOT_ENUMERATE 0x00800000u
#define FM_INFO_ISOTROPIC_SCALING_ONLY 0x01000000u
#define FM_INFO_ANISOTROPIC_SCALING_ONLY 0x02000000u

// IFIMETRICS.fsSelection.
#define FM_SEL_ITALIC 0x0001u
#define FM_SEL_UNDERSCORE 0x0002u
#define FM_SEL_NEGATIVE 0x0004u
#define FM_SEL_OUTLINED 0x0008u
#define FM_SEL_STRIKEOUT 0x0010u
// Combines with the other selection bits, so bold italic is 0x0020 | 0x0001 = 0x0021.
#define FM_SEL_BOLD 0x0020u
#define FM_SEL_REGULAR 0x0040u

// IFIMETRICS.fsType.
#define FM_NO_EMBEDDING 0x0002u

typedef struct _IFIMETRICS {
  ULONG cjThis;  // with the names that follow it
  ULONG cjIfiExtra;
  // Add the offset to a byte pointer to the record. Added to an IFIMETRICS pointer it would be
  // scaled by 192, the size of the record.
  PTRDIFF dpwszFamilyName;
  PTRDIFF dpwszStyleName;
  PTRDIFF dpwszFaceName;
  PTRDIFF dpwszUniqueName;
  PTRDIFF dpFontSim;
  LONG lEmbedId;
  LONG lItalicAngle;
  LONG lCharBias;
  PTRDIFF dpCharSets;
  BYTE jWinCharSet;
  BYTE jWinPitchAndFamily;
  USHORT usWinWeight;
  ULONG flInfo;
  USHORT fsSelection;
  USHORT fsType;
  FWORD fwdUnitsPerEm;
  FWORD fwdLowestPPEm;
  FWORD fwdWinAscender;
  FWORD fwdWinDescender;
  FWORD fwdMacAscender;
  FWORD fwdMacDescender;
  FWORD fwdMacLineGap;
  FWORD fwdTypoAscender;
  FWORD fwdTypoDescender;
  FWORD fwdTypoLineGap;
  FWORD fwdAveCharWidth;
  FWORD fwdMaxCharInc;
  FWORD fwdCapHeight;
  FWORD fwdXHeight;
  FWORD fwdSubscriptXSize;
  FWORD fwdSubscriptYSize;
  FWORD fwdSubscriptXOffset;
  FWORD fwdSubscriptYOffset;
  FWORD fwdSuperscriptXSize;
  FWORD fwdSuperscriptYSize;
  FWORD fwdSuperscriptXOffset;
  FWORD fwdSuperscriptYOffset;
  FWORD fwdUnderscoreSize;
  FWORD fwdUnderscorePosition;
  FWORD fwdStrikeoutSize;
  FWORD fwdStrikeoutPosition;
  // The four 8-bit characters here have UTF-16 counterparts in the wc fields that follow.
  BYTE chFirstChar;
  BYTE chLastChar;
  BYTE chDefaultChar;
  BYTE chBreakChar;
  WCHAR wcFirstChar;
  WCHAR wcLastChar;
  WCHAR wcDefaultChar;
  WCHAR wcBreakChar;
  POINTL ptlBaseline;
  POINTL ptlAspect;
  POINTL ptlCaret;
  RECTL rclFontBox;
  // Four characters with no room for a terminator, so read them by length and not as a C string.
  BYTE achVendId[4];
  ULONG cKerningPairs;
  ULONG ulPanoseCulture;
  // Ends at 172 + 10 = 182, so two padding bytes come before Align at 184.
  PANOSE panose;
  PVOID Align;  // the 64-bit record ends on a pointer's alignment
} IFIMETRICS, *PIFIMETRICS;

// What follows an IFIMETRICS whose cjIfiExtra says so.
typedef struct _IFIEXTRA {
  ULONG ulIdentifier;
  PTRDIFF dpFontSig;
  ULONG cig;  // the font's number of glyphs
  PTRDIFF dpDesignVector;
  PTRDIFF dpAxesInfoW;
  ULONG aulReserved[1];
} IFIEXTRA, *PIFIEXTRA;

static_assert(sizeof(PANOSE) == 10, "PANOSE layout");
// The offsets are checked as well as the size, since two swapped fields of equal width could leave
// the total at 192.
static_assert(sizeof(IFIMETRICS) == 192 && offsetof(IFIMETRICS, dpCharSets) == 40 &&
                  offsetof(IFIMETRICS, jWinCharSet) == 44 && offsetof(IFIMETRICS, flInfo) == 48 &&
                  offsetof(IFIMETRICS, fwdUnitsPerEm) == 56 && offsetof(IFIMETRICS, chFirstChar) == 108 &&
                  offsetof(IFIMETRICS, wcFirstChar) == 112 && offsetof(IFIMETRICS, ptlBaseline) == 120 &&
                  offsetof(IFIMETRICS, rclFontBox) == 144 && offsetof(IFIMETRICS, achVendId) == 160 &&
                  offsetof(IFIMETRICS, panose) == 172 && offsetof(IFIMETRICS, Align) == 184,
              "IFIMETRICS layout");
// Six 4-byte fields and no pointer, so there is no padding at the end.
static_assert(sizeof(IFIEXTRA) == 24 && offsetof(IFIEXTRA, cig) == 8, "IFIEXTRA layout");
