// The plug-in's private part of every device mode of the printer: a fixed block that
// the core driver keeps behind the public DEVMODEW. It travels inside saved device
// modes, documents and spool files, so its layout is fixed byte by byte.
//
// The block is divided into sections. A section is taken from an incoming block only
// when that block has the current version (and is as large as this layout); otherwise
// the section gets its defaults, partly from the public device mode.
#pragma once
#include "kvdrvui/private_devmode_fields.h"  // its size and signature, and its fields as others read them
#include "platform/base.h"
#include "platform/devmode.h"
#include "platform/oemdata.h"

class CDriverUtility;

inline constexpr DWORD kPrivateDevModeVersion = 0x00110010;

// dwPdlType
inline constexpr DWORD kPdlInvalid = 0;
inline constexpr DWORD kPdlPcl5 = 1;
inline constexpr DWORD kPdlPcl6 = 2;
inline constexpr DWORD kPdlPostScript = 3;
inline constexpr DWORD kPdlPcl3 = 4;
inline constexpr DWORD kPdlKvgl2 = 5;

// dwSpoolPath
inline constexpr DWORD kSpoolDirect = 1;       // no host-side page processing
inline constexpr DWORD kSpoolEmfWinprint = 2;  // EMF through "WINPRINT.DLL"
inline constexpr DWORD kSpoolEmfKvprproc = 3;  // EMF through the maker's print processor

// dwTTOptionRule: replace DMTT_BITMAP by DMTT_DOWNLOAD for PCL 5, PCL 6 and GL/2.
inline constexpr DWORD kTTOptionRuleDownload = 2;

#pragma pack(push, 1)
struct PrivateDevMode {
  OEM_DMEXTRAHEADER dmHeader;

  // General section.
  DWORD dwModel;
  DWORD dwColorMode;
  DWORD dwPdlType;
  DWORD dwPrintProcessorKind;
  DWORD dwReserved28;
  DWORD dwReserved32;
  DWORD dwSpoolPath;
  DWORD dwPsOption40;
  DWORD dwSheetOpened;

  // Basics section.
  WORD wOrientation;
  WORD wDuplex;
  WORD wScale;
  WORD wCopies;
  WORD wCollate;
  WORD wTTOption;
  WORD wColor;
  WORD wPad62;
  DWORD dwICMMethod;
  DWORD dwICMIntent;
  WCHAR szFormName[16];  // the start of dmFormName; terminated only when the name is shorter
  DWORD dwPageOrder;
  WORD wPaperSize;
  WORD wPaperLength;
  WORD wPaperWidth;
  WORD wPad114;

  LONG aiRecentPaperSizes[3];  // general section

  // Colour section.
  DWORD dwColorAutomatic;
  DWORD dwColorOption132;
  DWORD dwColorOption136;
  DWORD dwColorOption140;
  DWORD adwColorOption144[2];
  DWORD dwColorOption152;
  DWORD dwColorOption156;
  DWORD adwColorOption160[2];
  DWORD dwColorOption168;
  DWORD dwColorOption172;
  DWORD adwColorOption176[2];
  DWORD dwPrintInGray;
  DWORD dwColorOption188;
  DWORD dwPrintInSepia;
  DWORD dwIcmColorManagement;
  DWORD dwBlackPoint;
  DWORD dwPantone;
  LONG aiColorAdjust[7];  // brightness, saturation, colour tone, cyan, magenta, yellow, black

  // Watermark section; the strings and the values up to dwWatermarkColor1800 follow
  // the order of a stored watermark record.
  WCHAR szWatermarkName[256];
  WCHAR szWatermarkText[256];
  WCHAR szWatermarkFont[256];
  DWORD dwWatermarkAngle;
  DWORD dwWatermarkFontSize;
  DWORD dwWatermarkAngleMode;  // 0 diagonal, 1 horizontal, 2 custom
  DWORD dwWatermarkShade;
  DWORD dwWatermarkStyle;
  DWORD dwWatermarkColor1792;
  DWORD dwWatermarkColor;
  DWORD dwWatermarkColor1800;
  DWORD dwReserved1804;
  DWORD dwWatermarkListIndex;
  DWORD dwWatermarkOn;
  DWORD dwFitToOtherSize;
  DWORD dwTargetPaperSize;
  DWORD dwScalePage;
  DWORD dwScalePercent;
  DWORD adwReserved1832[2];
  DWORD dwWatermarkFirstPageOnly;
  FLOAT fWatermarkScale;
  DWORD dwDuplexConstrainedByPaper;

  // Layout section (with adwPosterTiles further on).
  DWORD dwNupBorders;
  DWORD dwNupPageOrder;
  DWORD dwOrientationRotated;
  DWORD dwRotate90;
  DWORD dwMirrorImage;
  DWORD dwBooklet;
  DWORD dwPagesPerSheetCode;  // 1..6
  DWORD dwStraightPaperPath;
  DWORD dwFlipPagesUp;
  DWORD dwManualDuplex;
  DWORD adwReserved1892[2];
  DWORD dwManualFeedFaceUp;
  DWORD dwOutputBinFaceUp;
  DWORD dwReserved1908;

  // Job-storage section.
  DWORD dwJobStorageAvailable;
  DWORD dwJobStorage1916;
  DWORD dwRequirePin;
  DWORD dwPin;
  WCHAR szJobUserName[257];
  WCHAR szJobName[257];
  DWORD dwRetentionMode;  // 0 off, 1 proof and hold, 2 private, 3 quick copy, 4 stored
  LONG dwRetentionKind;   // -1 invalid, 0 full, 1 partial, 2 no hard disk
  DWORD adwRetentionSetA[5];
  DWORD dwReserved2984;
  DWORD adwRetentionSetB[5];
  DWORD dwReserved3008;
  DWORD dwRetentionA;
  LONG iRetentionLow;
  DWORD dwRetentionSelect;
  DWORD dwRetentionB;
  LONG iRetentionHigh;
  DWORD dwHasOutputBin;
  DWORD dwCustomUserName;
  DWORD dwCustomJobName;
  DWORD dwDisplayJobId;
  DWORD dwDuplicateJobNameOverride;
  DWORD dwDuplicateJobNameSwfw;
  DWORD dwJobNameExists;

  // Page-source section (with aPageKindPapers and adwCoverMarks further on). Sources
  // are dmDefaultSource values and media types dmMediaType values.
  DWORD dwSource;
  DWORD dwMediaType;
  DWORD dwDiffFirstPage;
  DWORD dwFirstPageSource;
  DWORD dwFirstPageMediaType;
  DWORD dwBackCover;
  LONG iPrintQualityGroup;
  DWORD adwPageSource3088[2];
  DWORD dwBackCoverSource;
  DWORD dwBackCoverMediaType;
  DWORD dwRestSource;
  DWORD dwRestMediaType;
  DWORD dwMaxResolutionCode;
  LONG iMediaStatusSource;
  DWORD dwMaxPaperWidth;  // tenths of a millimetre
  DWORD dwMaxPaperLength;
  DWORD dwMinPaperWidth;
  DWORD dwMinPaperLength;
  DWORD dwAutorotate;
  DWORD dwAppResolutionOn;
  WCHAR szAppResolution[256];
  DWORD adwPageSource3656[2];
  WCHAR aszRecentMediaNames[3][50];
  DWORD dwMetric;  // 1 millimetres, 0 inches

  // Shortcut section.
  DWORD dwShortcutsOffered;
  WCHAR szShortcutName[256];
  DWORD dwShortcutCustom;
  DWORD adwShortcutOptions[10];
  DWORD dwShortcutScale;
  DWORD dwShortcutCopies;

  // The three 32-character texts.
  WCHAR szAppDescription[32];
  WCHAR szAccountId[32];
  WCHAR szName4664[32];

  WCHAR szHelpFile[256];  // written only by the sheet assembly
  WCHAR szQuickSetName[82];
  DWORD aManualDuplexTable[3][8];
  DWORD dwTTOptionRule;
  LONG dwLastTabTitleId;
  CHAR szAppName[15];
  BYTE bPad5523;
  DWORD adwPosterTiles[25];
  DWORD aPageKindPapers[4][2];  // (source, media type) of last page, front cover, front cover
                                // from feeder, back cover from feeder
  DWORD adwCoverMarks[4];
  BYTE abPad5672[8];
  DWORD dwAppQuirks;
  DWORD dwRawSpooling;
  WCHAR szAppPath[260];
  DWORD dwSendAsBitmap24;
  DWORD dwFitResolution;  // 0 only with quirk bit 16, 1 always, other values never
  DWORD dwHasEnhancedPcl5Item;
  DWORD dwColorTabState;  // 2 hides the Color tab
};
#pragma pack(pop)

#define KV_PDM_AT(field, offset) static_assert(offsetof(PrivateDevMode, field) == (offset), #field)
KV_PDM_AT(dmHeader.dwSize, 0);
KV_PDM_AT(dmHeader.dwSignature, 4);
KV_PDM_AT(dmHeader.dwVersion, 8);
KV_PDM_AT(dwModel, 12);
KV_PDM_AT(dwColorMode, 16);
KV_PDM_AT(dwPdlType, 20);
KV_PDM_AT(dwPrintProcessorKind, 24);
KV_PDM_AT(dwReserved28, 28);
KV_PDM_AT(dwReserved32, 32);
KV_PDM_AT(dwSpoolPath, 36);
KV_PDM_AT(dwPsOption40, 40);
KV_PDM_AT(dwSheetOpened, 44);
KV_PDM_AT(wOrientation, 48);
KV_PDM_AT(wDuplex, 50);
KV_PDM_AT(wScale, 52);
KV_PDM_AT(wCopies, 54);
KV_PDM_AT(wCollate, 56);
KV_PDM_AT(wTTOption, 58);
KV_PDM_AT(wColor, 60);
KV_PDM_AT(wPad62, 62);
KV_PDM_AT(dwICMMethod, 64);
KV_PDM_AT(dwICMIntent, 68);
KV_PDM_AT(szFormName, 72);
KV_PDM_AT(dwPageOrder, 104);
KV_PDM_AT(wPaperSize, 108);
KV_PDM_AT(wPaperLength, 110);
KV_PDM_AT(wPaperWidth, 112);
KV_PDM_AT(wPad114, 114);
KV_PDM_AT(aiRecentPaperSizes, 116);
KV_PDM_AT(dwColorAutomatic, 128);
KV_PDM_AT(dwColorOption132, 132);
KV_PDM_AT(dwColorOption136, 136);
KV_PDM_AT(dwColorOption140, 140);
KV_PDM_AT(adwColorOption144, 144);
KV_PDM_AT(dwColorOption152, 152);
KV_PDM_AT(dwColorOption156, 156);
KV_PDM_AT(adwColorOption160, 160);
KV_PDM_AT(dwColorOption168, 168);
KV_PDM_AT(dwColorOption172, 172);
KV_PDM_AT(adwColorOption176, 176);
KV_PDM_AT(dwPrintInGray, 184);
KV_PDM_AT(dwColorOption188, 188);
KV_PDM_AT(dwPrintInSepia, 192);
KV_PDM_AT(dwIcmColorManagement, 196);
KV_PDM_AT(dwBlackPoint, 200);
KV_PDM_AT(dwPantone, 204);
KV_PDM_AT(aiColorAdjust, 208);
KV_PDM_AT(szWatermarkName, 236);
KV_PDM_AT(szWatermarkText, 748);
KV_PDM_AT(szWatermarkFont, 1260);
KV_PDM_AT(dwWatermarkAngle, 1772);
KV_PDM_AT(dwWatermarkFontSize, 1776);
KV_PDM_AT(dwWatermarkAngleMode, 1780);
KV_PDM_AT(dwWatermarkShade, 1784);
KV_PDM_AT(dwWatermarkStyle, 1788);
KV_PDM_AT(dwWatermarkColor1792, 1792);
KV_PDM_AT(dwWatermarkColor, 1796);
KV_PDM_AT(dwWatermarkColor1800, 1800);
KV_PDM_AT(dwReserved1804, 1804);
KV_PDM_AT(dwWatermarkListIndex, 1808);
KV_PDM_AT(dwWatermarkOn, 1812);
KV_PDM_AT(dwFitToOtherSize, 1816);
KV_PDM_AT(dwTargetPaperSize, 1820);
KV_PDM_AT(dwScalePage, 1824);
KV_PDM_AT(dwScalePercent, 1828);
KV_PDM_AT(adwReserved1832, 1832);
KV_PDM_AT(dwWatermarkFirstPageOnly, 1840);
KV_PDM_AT(fWatermarkScale, 1844);
KV_PDM_AT(dwDuplexConstrainedByPaper, 1848);
KV_PDM_AT(dwNupBorders, 1852);
KV_PDM_AT(dwNupPageOrder, 1856);
KV_PDM_AT(dwOrientationRotated, 1860);
KV_PDM_AT(dwRotate90, 1864);
KV_PDM_AT(dwMirrorImage, 1868);
KV_PDM_AT(dwBooklet, 1872);
KV_PDM_AT(dwPagesPerSheetCode, 1876);
KV_PDM_AT(dwStraightPaperPath, 1880);
KV_PDM_AT(dwFlipPagesUp, 1884);
KV_PDM_AT(dwManualDuplex, 1888);
KV_PDM_AT(adwReserved1892, 1892);
KV_PDM_AT(dwManualFeedFaceUp, 1900);
KV_PDM_AT(dwOutputBinFaceUp, 1904);
KV_PDM_AT(dwReserved1908, 1908);
KV_PDM_AT(dwJobStorageAvailable, 1912);
KV_PDM_AT(dwJobStorage1916, 1916);
KV_PDM_AT(dwRequirePin, 1920);
KV_PDM_AT(dwPin, 1924);
KV_PDM_AT(szJobUserName, 1928);
KV_PDM_AT(szJobName, 2442);
KV_PDM_AT(dwRetentionMode, 2956);
KV_PDM_AT(dwRetentionKind, 2960);
KV_PDM_AT(adwRetentionSetA, 2964);
KV_PDM_AT(dwReserved2984, 2984);
KV_PDM_AT(adwRetentionSetB, 2988);
KV_PDM_AT(dwReserved3008, 3008);
KV_PDM_AT(dwRetentionA, 3012);
KV_PDM_AT(iRetentionLow, 3016);
KV_PDM_AT(dwRetentionSelect, 3020);
KV_PDM_AT(dwRetentionB, 3024);
KV_PDM_AT(iRetentionHigh, 3028);
KV_PDM_AT(dwHasOutputBin, 3032);
KV_PDM_AT(dwCustomUserName, 3036);
KV_PDM_AT(dwCustomJobName, 3040);
KV_PDM_AT(dwDisplayJobId, 3044);
KV_PDM_AT(dwDuplicateJobNameOverride, 3048);
KV_PDM_AT(dwDuplicateJobNameSwfw, 3052);
KV_PDM_AT(dwJobNameExists, 3056);
KV_PDM_AT(dwSource, 3060);
KV_PDM_AT(dwMediaType, 3064);
KV_PDM_AT(dwDiffFirstPage, 3068);
KV_PDM_AT(dwFirstPageSource, 3072);
KV_PDM_AT(dwFirstPageMediaType, 3076);
KV_PDM_AT(dwBackCover, 3080);
KV_PDM_AT(iPrintQualityGroup, 3084);
KV_PDM_AT(adwPageSource3088, 3088);
KV_PDM_AT(dwBackCoverSource, 3096);
KV_PDM_AT(dwBackCoverMediaType, 3100);
KV_PDM_AT(dwRestSource, 3104);
KV_PDM_AT(dwRestMediaType, 3108);
KV_PDM_AT(dwMaxResolutionCode, 3112);
KV_PDM_AT(iMediaStatusSource, 3116);
KV_PDM_AT(dwMaxPaperWidth, 3120);
KV_PDM_AT(dwMaxPaperLength, 3124);
KV_PDM_AT(dwMinPaperWidth, 3128);
KV_PDM_AT(dwMinPaperLength, 3132);
KV_PDM_AT(dwAutorotate, 3136);
KV_PDM_AT(dwAppResolutionOn, 3140);
KV_PDM_AT(szAppResolution, 3144);
KV_PDM_AT(adwPageSource3656, 3656);
KV_PDM_AT(aszRecentMediaNames, 3664);
KV_PDM_AT(dwMetric, 3964);
KV_PDM_AT(dwShortcutsOffered, 3968);
KV_PDM_AT(szShortcutName, 3972);
KV_PDM_AT(dwShortcutCustom, 4484);
KV_PDM_AT(adwShortcutOptions, 4488);
KV_PDM_AT(dwShortcutScale, 4528);
KV_PDM_AT(dwShortcutCopies, 4532);
KV_PDM_AT(szAppDescription, 4536);
KV_PDM_AT(szAccountId, 4600);
KV_PDM_AT(szName4664, 4664);
KV_PDM_AT(szHelpFile, 4728);
KV_PDM_AT(szQuickSetName, 5240);
KV_PDM_AT(aManualDuplexTable, 5404);
KV_PDM_AT(dwTTOptionRule, 5500);
KV_PDM_AT(dwLastTabTitleId, 5504);
KV_PDM_AT(szAppName, 5508);
KV_PDM_AT(bPad5523, 5523);
KV_PDM_AT(adwPosterTiles, 5524);
KV_PDM_AT(aPageKindPapers, 5624);
KV_PDM_AT(adwCoverMarks, 5656);
KV_PDM_AT(abPad5672, 5672);
KV_PDM_AT(dwAppQuirks, 5680);
KV_PDM_AT(dwRawSpooling, 5684);
KV_PDM_AT(szAppPath, 5688);
KV_PDM_AT(dwSendAsBitmap24, 6208);
KV_PDM_AT(dwFitResolution, 6212);
KV_PDM_AT(dwHasEnhancedPcl5Item, 6216);
KV_PDM_AT(dwColorTabState, 6220);
#undef KV_PDM_AT
static_assert(sizeof(PrivateDevMode) == kPrivateDevModeSize, "PrivateDevMode layout");
static_assert(sizeof(FLOAT) == 4, "fWatermarkScale is a 32-bit float");

// ---- The core driver's device-mode operations ----------------------------------------------

// The body of COemUIPlugin::DevMode: OEMDM_SIZE, OEMDM_DEFAULT, OEMDM_CONVERT or
// OEMDM_MERGE on the plug-in's device-mode helper. FALSE, with nothing written, for an
// unusable parameter block (the last error is ERROR_INVALID_DATA when it is missing),
// an output buffer below kPrivateDevModeSize or an unknown mode. Convert and merge
// also fail when the printer data value "CombinedMediaStatus" cannot be read; every
// section has been written by then.
BOOL HandleOemDevMode(CDriverUtility* pUtility, DWORD dwMode, POEMDMPARAM pParam);

// The three operations on pOEMDMOut, with pOEMDMIn as the incoming block and
// pPublicDMIn as the public device mode that defaults are taken from. Each fails with
// ERROR_INVALID_DATA when the block or pOEMDMOut is missing; convert and merge also
// need pOEMDMIn. No fix-ups are applied here.
BOOL SetDefaultPrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam);
BOOL ConvertPrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam);
// As convert, but the output header is left as it is.
BOOL MergePrivateDevMode(CDriverUtility* pUtility, POEMDMPARAM pParam);

// ---- Section steps ---------------------------------------------------------------------------
// Each copies its section from pSource when that block has the current version and
// otherwise writes the section's defaults. pSource may be the same block as pDest. The
// commit of the tabs' settings calls them with the working copy as source.
void CopyDevModeBasics(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                       const PrivateDevMode* pSource);
void CopyDevModeColor(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                      const PrivateDevMode* pSource);
void CopyDevModeWatermark(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                          const PrivateDevMode* pSource);
// dwSendAsBitmap24 and dwFitResolution.
void CopyDevModeTailFlags(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                          const PrivateDevMode* pSource);
// The layout section and the poster tiles.
void CopyDevModeOptionGroup(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                            const PrivateDevMode* pSource);
// The page sources, and wDuplex.
void CopyDevModePageSources(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                            const PrivateDevMode* pSource);
void CopyDevModeJobStorage(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                           const PrivateDevMode* pSource);
void CopyDevModeShortcut(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                         const PrivateDevMode* pSource);
// szAppDescription, szAccountId and szName4664; zeros by default.
void CopyDevModeNameStrings(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                            const PrivateDevMode* pSource);
// aManualDuplexTable; zeros by default.
void CopyDevModeRecordBlock(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic,
                            const PrivateDevMode* pSource);

// The defaulting halves.
void DefaultDevModeColor(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic);
// szWatermarkFont is left as it is.
void DefaultDevModeWatermark(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic);
void DefaultDevModePageSources(CDriverUtility* pUtility, PrivateDevMode* pDest, const DEVMODEW* pPublic);
void DefaultDevModeJobStorage(CDriverUtility* pUtility, PrivateDevMode* pDest);

// ---- Small rules -----------------------------------------------------------------------------

// Whether the job-storage fields are consistent; the Job Storage tab is offered only
// when dwJobStorageAvailable is set and this holds.
BOOL CheckJobStorageFields(const PrivateDevMode* pDevMode);
// The pages-per-sheet option index: 6 for a booklet, else dwPagesPerSheetCode 1..6 as
// 0..5, and 0 for any other code.
INT GetNupOptionIndex(CDriverUtility* pUtility, const PrivateDevMode* pDevMode);
// 1..6 to 0..5, anything else to 0; and back, anything else to 1.
INT OneBasedToIndex(DWORD dwCode);
INT IndexToOneBased(DWORD dwIndex);

// dwMetric for a country code: 0 (inches) for 0 to 2, 50 to 59 and 500 to 599,
// 1 (millimetres) for every other code.
DWORD MetricForCountryCode(LONG lCountryCode);
