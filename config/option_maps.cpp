#include "config/option_maps.h"

#include <cstdlib>

#include "core/driver_utility.h"
#include "core/private_devmode.h"
#include "platform/codepage.h"
#include "platform/compstui.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

// ---- Value tables: option name to device-mode value ----------------------------------
constexpr OptionMapEntry kOrientation[] = {
    {u"Portrait", u"NULL", 1}, {u"Landscape", u"NULL", 2}, {u"RotatedPortrait", u"NULL", 1},
    {u"RotatedLandscape", u"NULL", 2}};
constexpr OptionMapEntry kJobRetention[] = {{u"OFF", u"NULL", 0},          {u"ProofNHold", u"NULL", 1},
                                            {u"PrivatePrint", u"NULL", 2}, {u"QuickCopy", u"NULL", 3},
                                            {u"StoreJob", u"NULL", 4}};
constexpr OptionMapEntry kDuplexEdge[] = {
    {u"OFF", u"NULL", 1}, {u"LongEdge", u"NULL", 2}, {u"ShortEdge", u"NULL", 3}};
constexpr OptionMapEntry kEconoMode[] = {{u"FALSE", u"OFF", 2}, {u"TRUE", u"ON", 3}};
constexpr OptionMapEntry kColorMode[] = {{u"Mono", u"NULL", 1}, {u"24bpp", u"NULL", 2}};
constexpr OptionMapEntry kNupPageOrder[] = {{u"RightThenDown", u"NULL", 0}, {u"DownThenRight", u"NULL", 1},
                                            {u"LeftThenDown", u"NULL", 2}, {u"DownThenLeft", u"NULL", 3}};
constexpr OptionMapEntry kNupBorders[] = {{u"NoBorders", u"NULL", 0}, {u"PrintBorders", u"NULL", 1}};
constexpr OptionMapEntry kWatermarkColor[] = {{u"Gray", u"NULL", 0},  {u"Red", u"NULL", 1},  {u"Yellow", u"NULL", 2},
                                              {u"Green", u"NULL", 3}, {u"Cyan", u"NULL", 4}, {u"Blue", u"NULL", 5},
                                              {u"Magenta", u"NULL", 6}};
constexpr OptionMapEntry kWatermarkShade[] = {
    {u"Lightest", u"NULL", 0},   {u"VeryLight", u"NULL", 1}, {u"Light", u"NULL", 2},
    {u"MediumLight", u"NULL", 3}, {u"Medium", u"NULL", 4},   {u"MediumDark", u"NULL", 5},
    {u"Dark", u"NULL", 6},        {u"VeryDark", u"NULL", 7},  {u"Darkest", u"NULL", 8}};
constexpr OptionMapEntry kWatermarkStyle[] = {
    {u"Regular", u"NULL", 0}, {u"Bold", u"NULL", 1}, {u"Italic", u"NULL", 2}, {u"BoldItalic", u"NULL", 3}};
constexpr OptionMapEntry kWatermarkEscapement[] = {
    {u"Diagonal", u"NULL", 0}, {u"Horizontal", u"NULL", 1}, {u"Vertical", u"NULL", 2}, {u"Custom", u"NULL", 2}};
constexpr OptionMapEntry kFirstPageOnly[] = {
    {u"NoPages", u"NULL", 0}, {u"AllPages", u"NULL", 0}, {u"FirstPageOnly", u"NULL", 1}};
constexpr OptionMapEntry kFitToOtherSize[] = {{u"PrintActualSize", u"NULL", 0}, {u"FitToOtherSize", u"NULL", 1}};
constexpr OptionMapEntry kScalePage[] = {{u"FitWithoutScaling", u"NULL", 0}, {u"ScaleToFit", u"NULL", 1}};
constexpr OptionMapEntry kBooklet[] = {{u"Off", u"NULL", 0}, {u"LeftEdge", u"NULL", 1}, {u"RightEdge", u"NULL", 2}};
constexpr OptionMapEntry kBookletOther[] = {{u"OFF", u"NULL", 0}, {u"ON", u"NULL", 1}, {u"Reverse", u"NULL", 2}};
constexpr OptionMapEntry kNupChoice[] = {{u"OneUp", u"NULL", 1},   {u"TwoUp", u"NULL", 2},
                                         {u"FourUp", u"NULL", 3},  {u"SixUp", u"NULL", 4},
                                         {u"NineUp", u"NULL", 5},  {u"SixteenUp", u"NULL", 6}};
constexpr OptionMapEntry kPageOrder[] = {{u"FrontToBack", u"0", 0}, {u"BackToFront", u"1", 1}};

// ---- Name tables: configuration option to driver option -------------------------------
constexpr OptionMapEntry kOnOff[] = {{u"ON", u"TRUE", 0}, {u"OFF", u"FALSE", 0}};
constexpr OptionMapEntry kRasterization[] = {{u"RasterizationAuto", u"Automatic", 0},
                                             {u"RasterizationVector", u"KVGL2MODE", 0},
                                             {u"RasterizationGRaster", u"RASTERMODE", 0},
                                             {u"RasterizationRaster", u"Send Page as Raster", 0}};
constexpr OptionMapEntry kPaperSize[] = {{u"DBL_JAPANESE_POSTCARD", u"DBL_JAPANESE_POSTCARD_ROTATED", 0},
                                         {u"B4", u"B4_ISO", 0},
                                         {u"B4_JIS", u"B4", 0},
                                         {u"B5", u"B5_ISO", 0},
                                         {u"B5_JIS", u"B5", 0},
                                         {u"A6_CARD", u"A6", 0},
                                         {u"A4_BANNER", u"KV_BANNER_A4", 0},
                                         {u"LETTER_BANNER", u"KV_BANNER_LETTER", 0},
                                         {u"CUSTOMIZE", u"Custom", 0}};
constexpr OptionMapEntry kPageOrderNames[] = {{u"FrontToBack", u"0", 0}, {u"BackToFront", u"1", 0}};
constexpr OptionMapEntry kOutputBin[] = {
    {u"Auto", u"Auto", 0},         {u"Top", u"Upper", 0},         {u"Left", u"Left", 0},
    {u"Mailbox1", u"OutputBin1", 0}, {u"Mailbox2", u"OutputBin2", 0}, {u"Mailbox3", u"OutputBin3", 0},
    {u"Mailbox4", u"OutputBin4", 0}, {u"Mailbox5", u"OutputBin5", 0}, {u"Mailbox6", u"OutputBin6", 0},
    {u"Mailbox7", u"OutputBin7", 0}, {u"Mailbox8", u"OutputBin8", 0}, {u"Stapler", u"Stapler", 0},
    {u"Stacker", u"Stacker", 0},   {u"Collator", u"Collator", 0}, {u"Separator", u"Seperator", 0},
    {u"Stacker-Stapled", u"StackerStapled", 0}};
constexpr OptionMapEntry kDryTime[] = {{u"-15", u"-15", 0}, {u"-10", u"-10", 0}, {u"-5", u"-5", 0},
                                       {u"0", u"0", 0},     {u"5", u"5", 0},     {u"10", u"10", 0},
                                       {u"15", u"15", 0},   {u"20", u"20", 0},   {u"25", u"25", 0},
                                       {u"30", u"30", 0}};
constexpr OptionMapEntry kInkVolume[] = {{u"Heavier", u"Heavier", 0}, {u"Heavy", u"Heavy", 0},
                                         {u"Normal", u"Normal", 0},   {u"Light", u"Light", 0},
                                         {u"Lighter", u"Lighter", 0}};
constexpr OptionMapEntry kMediaType[] = {{u"KV_PREMIUM_PAPER", u"KV_PREM_INKJET_PAPER", 0}};
constexpr OptionMapEntry kInputBin[] = {{u"Tray3_500", u"Tray3", 0},  {u"Tray3_1500", u"Tray3", 0},
                                        {u"Tray4_500", u"Tray4", 0},  {u"Tray4_1500", u"Tray4", 0},
                                        {u"Tray5_500", u"Tray5", 0},  {u"Tray5_1500", u"Tray5", 0}};

// ---- Installable options: configuration value to driver option ------------------------
constexpr OptionMapEntry kInstalledTrueFalse[] = {{u"NotInstalled", u"FALSE", 0}, {u"Installed", u"TRUE", 0}};
constexpr OptionMapEntry kScaleFromLargePaper[] = {{u"FALSE", u"NotInstalled", 0}, {u"TRUE", u"Installed", 0}};
constexpr OptionMapEntry kJobRetentionUnit[] = {{u"Enabled", u"Installed", 0}, {u"Disabled", u"NotInstalled", 0}};
constexpr OptionMapEntry kManualDuplex[] = {{u"Enabled", u"True", 0}, {u"Disabled", u"False", 0}};
constexpr OptionMapEntry kDisplayDocUITab[] = {{u"Enable", u"True", 0}, {u"Disable", u"False", 0}};
// The finishers and paper sources of the family: not installed, the generic names, then
// the accessories' part numbers; several part numbers are the same accessory.
constexpr OptionMapEntry kAccessories[kAccessoryRows] = {
    {u"NotInstalled", u"None", 0},        {u"Mailbox", u"MBM5Mailbox", 0},    {u"Stapler", u"500Stapler", 0},
    {u"Stacker", u"Stacker", 0},          {u"KV-MB5A", u"MBM5Mailbox", 0},    {u"KV-MB5B", u"MBM5Mailbox", 0},
    {u"KV-MB8A", u"MBM8Mailbox", 0},      {u"KV-ST5A", u"500Stapler", 0},     {u"KV-ST5B", u"500Stapler", 0},
    {u"KV-SS3A", u"StackerStapler", 0},   {u"KV-SK1A", u"Stacker", 0},        {u"KV-HP2A", u"KV2HolePunch", 0},
    {u"KV-HP3A", u"KV3HolePunch", 0},     {u"KV-HP3B", u"KV3HolePunch", 0},   {u"KV-HP4A", u"KV4HolePunch", 0},
    {u"KV-PI1A", u"Installed", 0},        {u"KV-PT5A", u"Tray3_500", 0},      {u"KV-PT5B", u"Tray3_500", 0},
    {u"KV-PT15", u"Tray3_1500", 0},       {u"KV-PT25", u"Tray3Tray4_500", 0}, {u"KV-PTHC", u"HighCapacity", 0},
};

// ---- Driver keywords of configuration features -----------------------------------------
constexpr FeatureNameMapEntry kFeatureNames[] = {
    {u"KVHueWise_Text_NeutralGrays", u"KVHueWise_Text_NeutralGrays"},
    {u"KVHueWise_Text_Halftone", u"KVHueWise_Text_Halftone"},
    {u"KVHueWise_Graphics_Halftone", u"KVHueWise_Graphics_Halftone"},
    {u"KVHueWise_Graphics_NeutralGrays", u"KVHueWise_Graphics_NeutralGrays"},
    {u"KVHueWise_Photo_Halftone", u"KVHueWise_Photo_Halftone"},
    {u"KVHueWise_Photo_NeutralGrays", u"KVHueWise_Photo_NeutralGrays"},
    {u"KVHueWise_ColorOptions_EdgeControl", u"KVHueWise_ColorOptions_EdgeControl"},
    {u"KVHueWise_Photo_RGBColor", u"KVHueWise_Photo_SRGBColor"},
    {u"KVHueWise_Text_RGBColor", u"KVHueWise_Text_SRGBColor"},
    {u"KVHueWise_Graphics_RGBColor", u"KVHueWise_Graphics_SRGBColor"},
    {u"ColorMode", u"PrintColorAsGray"},
    {u"KVPrintInGrayScale", u"Option"},
    {u"JCLKVPrintInGrayScale", u"Option"},
    {u"RETChoice", u"RetChoice"},
    {u"JCLRETChoice", u"RetChoice"},
    {u"PrintAllTextAsBlack", u"TextAsBlack"},
    {u"TTAsBitmapsSetting", u"TTAsBitmapSetting"},
    {u"MEt", u"MetChoice"},
    {u"GraphicsMode", u"RasterizationChoice"},
    {u"Stapling", u"StaplerChoice"},
    {u"Stapling", u"Stapling"},
    {u"StapleLocation", u"Stapling"},
    {u"Mirrored Output", u"MirrorPrint"},
    {u"Economode", u"EconoMode"},
    {u"KVEmulateTonerlineMargins", u"KVEmulateTLMargins"},
    {u"KVSymmetricMargins", u"KVSymmetricalMargins"},
    {u"KVDryTime", u"DryTime"},
    {u"JCLKVDryTime", u"DryTime"},
    {u"JCLEconomode", u"EconoMode"},
    {u"KVInkVolume", u"InkVolume"},
    {u"JCLKVInkVolume", u"InkVolume"},
};
static_assert(sizeof(kFeatureNames) / sizeof(kFeatureNames[0]) == 31);

// The configuration features kept in the public device mode, with their items.
struct PublicFeature {
  LPCWSTR configName;
  LPCWSTR keyword;
  LPCWSTR postScriptKeyword;
  BYTE dmPubId;
};
constexpr PublicFeature kPublicFeatures[] = {
    {u"Orientation", u"Orientation", u"Orientation", DMPUB_ORIENTATION},
    {u"Copies", u"Copies", u"Copies", DMPUB_COPIES_COLLATE},
    {u"InputBin", u"InputBin", u"InputSlot", DMPUB_DEFSOURCE},
    {u"Duplex", u"Duplex", u"Duplex", DMPUB_DUPLEX},
    {u"PaperSize", u"PaperSize", u"PageSize", DMPUB_FORMNAME},
    {u"MediaType", u"MediaType", u"MediaType", DMPUB_MEDIATYPE},
    {u"NUpChoice", u"PagesPerSheet", u"PagesPerSheet", DMPUB_NUP},
    {u"PageOrder", u"PageOrder", u"PageOrder", DMPUB_PAGEORDER},
};

constexpr LPCWSTR kDevmodeFeatures[] = {
    u"WMColor",        u"WMShadeLevel",      u"WMFontStyle",           u"WMFontEscapement",
    u"WMCustomAngle",  u"WMFont",            u"WMFontSize",            u"NUpBordersChoice",
    u"NUpPageOrderChoice", u"JobRetentionModeChoice", u"FitToOtherSizeChoice", u"ScalePageChoice",
    u"ScaleChoice",    u"UseDiffFirstPageChoice", u"BackCoverChoice", u"BookletPrintingChoice",
    u"KVHueWise",      u"WMFirstPageOnly",   u"Orientation",           u"DuplexEdge",
    u"NUpChoice",      u"PrintColorAsGray"};
static_assert(sizeof(kDevmodeFeatures) / sizeof(kDevmodeFeatures[0]) == 22);

template <size_t N>
constexpr DWORD Rows(const OptionMapEntry (&)[N]) {
  return static_cast<DWORD>(N);
}

bool Is(LPCWSTR a, LPCWSTR b) { return a && b && kv_wcsicmp(a, b) == 0; }

// The row of a name, or null.
const OptionMapEntry* RowOf(LPCWSTR pszName, const OptionMapEntry* pTable, DWORD cRows) {
  for (DWORD i = 0; pszName && i < cRows; ++i)
    if (Is(pTable[i].szName, pszName)) return &pTable[i];
  return nullptr;
}

// The last row holding a value, or null.
const OptionMapEntry* LastRowWithValue(LONG lValue, const OptionMapEntry* pTable, DWORD cRows) {
  const OptionMapEntry* found = nullptr;
  for (DWORD i = 0; i < cRows; ++i)
    if (pTable[i].lValue == lValue) found = &pTable[i];
  return found;
}

// The feature's value table and the DWORD field it sets, for the plain cases.
struct ValueFeature {
  LPCWSTR feature;
  const OptionMapEntry* table;
  DWORD rows;
  size_t offset;  // of a DWORD field of PrivateDevMode
};
const ValueFeature kValueFeatures[] = {
    {u"NUpBordersChoice", kNupBorders, Rows(kNupBorders), offsetof(PrivateDevMode, dwNupBorders)},
    {u"NUpPageOrderChoice", kNupPageOrder, Rows(kNupPageOrder), offsetof(PrivateDevMode, dwNupPageOrder)},
    {u"PageOrder", kPageOrder, Rows(kPageOrder), offsetof(PrivateDevMode, dwPageOrder)},
    {u"JobRetentionModeChoice", kJobRetention, Rows(kJobRetention), offsetof(PrivateDevMode, dwRetentionMode)},
    {u"EconoMode", kEconoMode, Rows(kEconoMode), offsetof(PrivateDevMode, adwPageSource3088)},
    {u"FitToOtherSizeChoice", kFitToOtherSize, Rows(kFitToOtherSize), offsetof(PrivateDevMode, dwFitToOtherSize)},
    {u"ScalePageChoice", kScalePage, Rows(kScalePage), offsetof(PrivateDevMode, dwScalePage)},
    {u"WMShadeLevel", kWatermarkShade, Rows(kWatermarkShade), offsetof(PrivateDevMode, dwWatermarkShade)},
    {u"WMFontStyle", kWatermarkStyle, Rows(kWatermarkStyle), offsetof(PrivateDevMode, dwWatermarkStyle)},
    {u"WMColor", kWatermarkColor, Rows(kWatermarkColor), offsetof(PrivateDevMode, dwWatermarkColor)},
    {u"WMFontEscapement", kWatermarkEscapement, Rows(kWatermarkEscapement),
     offsetof(PrivateDevMode, dwWatermarkAngleMode)},
    {u"WMFirstPageOnly", kFirstPageOnly, Rows(kFirstPageOnly), offsetof(PrivateDevMode, dwWatermarkFirstPageOnly)},
    {u"NUpChoice", kNupChoice, Rows(kNupChoice), offsetof(PrivateDevMode, dwPagesPerSheetCode)},
    {u"BookletPrintingChoice", kBooklet, Rows(kBooklet), offsetof(PrivateDevMode, dwBooklet)},
};

DWORD& Field(PrivateDevMode* pDevMode, size_t offset) {
  return *reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(pDevMode) + offset);
}

// The text's decimal number, read in the system's code page as an 8-bit string.
LONG AnsiNumber(LPCWSTR pszText) {
  char text[64] = {};
  WideCharToMultiByte(CP_ACP, 0, pszText, -1, text, sizeof(text) - 1, nullptr, nullptr);
  return std::atoi(text);
}

void CopyText(LPWSTR pszTo, LPCWSTR pszFrom) { StringCchCopyNW(pszTo, 256, pszFrom, 255); }

// The name table of a feature, for the configuration side (with "MediaType") or the
// driver side (with "Duplex"); null for a feature without one.
const OptionMapEntry* NameTable(LPCWSTR pszFeature, bool configSide, DWORD* pcRows) {
  struct Entry {
    LPCWSTR feature;
    const OptionMapEntry* table;
    DWORD rows;
  };
  static const Entry kTables[] = {
      {u"RetChoice", kOnOff, Rows(kOnOff)},
      {u"MetChoice", kOnOff, Rows(kOnOff)},
      {u"RasterizationChoice", kRasterization, Rows(kRasterization)},
      {u"PaperSize", kPaperSize, Rows(kPaperSize)},
      {u"TargetSizeChoice", kPaperSize, Rows(kPaperSize)},
      {u"PageOrder", kPageOrderNames, Rows(kPageOrderNames)},
      {u"OutputBin", kOutputBin, Rows(kOutputBin)},
      {u"DryTime", kDryTime, Rows(kDryTime)},
      {u"InkVolume", kInkVolume, Rows(kInkVolume)},
      {u"InputBin", kInputBin, Rows(kInputBin)},
  };
  *pcRows = 0;
  if (configSide && Is(pszFeature, u"MediaType")) return *pcRows = Rows(kMediaType), kMediaType;
  if (!configSide && Is(pszFeature, u"Duplex")) return *pcRows = Rows(kDuplexEdge), kDuplexEdge;
  for (const Entry& e : kTables)
    if (Is(pszFeature, e.feature)) return *pcRows = e.rows, e.table;
  return nullptr;
}

// The two-row tables of the installable options the export reads back.
const OptionMapEntry* ExportTable(LPCWSTR pszFeature, DWORD* pcRows) {
  *pcRows = 2;
  if (Is(pszFeature, u"BinderUnit") || Is(pszFeature, u"ScannerChoice") || Is(pszFeature, u"CollationUnit"))
    return kInstalledTrueFalse;
  if (Is(pszFeature, u"JobRetention")) return kJobRetentionUnit;
  if (Is(pszFeature, u"ScaleFromLargePaper")) return kScaleFromLargePaper;
  if (Is(pszFeature, u"ManualDuplex")) return kManualDuplex;
  *pcRows = 0;
  return nullptr;
}

// The option keywords of a feature, and the index of the option that equals the name
// (cut at its first "~" when asked); -1 when none does.
LONG OptionIndex(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszKeyword, LPCWSTR pszOption, bool cut) {
  LPWSTR* names = nullptr;
  DWORD count = 0;
  if (pUtility->GetOptionNameList(pParam, pszKeyword, &names, &count, OEMCUIP_DOCPROP) != kOptOk) return -1;
  LONG found = -1;
  for (DWORD i = 0; found < 0 && i < count; ++i) {
    if (!names[i]) continue;
    WCHAR text[256] = {};
    CopyText(text, names[i]);
    if (cut)
      if (LPWSTR tilde = kv_wcschr(text, u'~')) *tilde = 0;
    if (kv_wcsicmp(text, pszOption) == 0) found = static_cast<LONG>(i);
  }
  pUtility->FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
  return found;
}

}  // namespace

BOOL IsDevmodeFeatureKeyword(LPCWSTR pszFeature) {
  for (LPCWSTR f : kDevmodeFeatures)
    if (Is(f, pszFeature)) return TRUE;
  return FALSE;
}

LONG SetDevmodeFromOptionName(CDriverUtility*, PrivateDevMode* dm, LPCWSTR pszFeature, LPCWSTR pszName) {
  if (!dm || !pszFeature || !pszName) return -1;
  auto row = [&](const OptionMapEntry* table, DWORD rows) { return RowOf(pszName, table, rows); };
  if (Is(pszFeature, u"Collate")) {
    dm->wCollate = Is(pszName, u"True") ? 1 : 0;
  } else if (Is(pszFeature, u"Orientation")) {
    if (const OptionMapEntry* r = row(kOrientation, Rows(kOrientation))) {
      dm->wOrientation = static_cast<WORD>(r->lValue);
      dm->dwOrientationRotated = Is(r->szName, u"RotatedPortrait") || Is(r->szName, u"RotatedLandscape") ? 1 : 0;
    }
  } else if (Is(pszFeature, u"WMFirstPageOnly")) {
    if (const OptionMapEntry* r = row(kFirstPageOnly, Rows(kFirstPageOnly))) {
      dm->dwWatermarkOn = Is(r->szName, u"NoPages") ? 0 : 1;
      dm->dwWatermarkFirstPageOnly = static_cast<DWORD>(r->lValue);
    }
  } else if (Is(pszFeature, u"Watermarks")) {
    if (!dm->dwWatermarkOn) return -1;
    LPCWSTR text = Is(pszName, u"None") ? u" [none]"
                   : Is(pszName, u"SAMPLE") || Is(pszName, u"Confidential") || Is(pszName, u"Draft") ? pszName
                                                                                                      : nullptr;
    if (text) {
      CopyText(dm->szWatermarkName, text);
      CopyText(dm->szWatermarkText, text);
    }
  } else if (Is(pszFeature, u"WMColor")) {
    // A monochrome device mode prints every watermark in grey.
    if (dm->wColor == 1)
      dm->dwWatermarkColor = 0;
    else if (const OptionMapEntry* r = row(kWatermarkColor, Rows(kWatermarkColor)))
      dm->dwWatermarkColor = static_cast<DWORD>(r->lValue);
  } else if (Is(pszFeature, u"WMFontEscapement")) {
    if (const OptionMapEntry* r = row(kWatermarkEscapement, Rows(kWatermarkEscapement))) {
      dm->dwWatermarkAngleMode = static_cast<DWORD>(r->lValue);
      if (Is(r->szName, u"Horizontal")) dm->dwWatermarkAngle = 0;
      if (Is(r->szName, u"Vertical")) dm->dwWatermarkAngle = 90;
    }
  } else if (Is(pszFeature, u"WMCustomAngle")) {
    dm->dwWatermarkAngle = static_cast<DWORD>(AnsiNumber(pszName));
  } else if (Is(pszFeature, u"WMFontSize")) {
    dm->dwWatermarkFontSize = static_cast<DWORD>(kv_wtoi(pszName));
  } else if (Is(pszFeature, u"WMFont")) {
    CopyText(dm->szWatermarkFont, pszName);
  } else if (Is(pszFeature, u"DuplexEdge")) {
    if (const OptionMapEntry* r = row(kDuplexEdge, Rows(kDuplexEdge))) dm->wDuplex = static_cast<WORD>(r->lValue);
  } else if (Is(pszFeature, u"NUpChoice")) {
    if (const OptionMapEntry* r = row(kNupChoice, Rows(kNupChoice))) {
      dm->dwPagesPerSheetCode = static_cast<DWORD>(r->lValue);
      if (r->lValue != 1) dm->dwScalePage = 0;
    }
  } else if (Is(pszFeature, u"ColorMode")) {
    if (const OptionMapEntry* r = row(kColorMode, Rows(kColorMode))) dm->wColor = static_cast<WORD>(r->lValue);
  } else if (Is(pszFeature, u"PrintColorAsGray")) {
    const bool grey = Is(pszName, u"True");
    dm->dwPrintInGray = grey ? 1 : 0;
    dm->wColor = grey ? 1 : 2;
  } else if (Is(pszFeature, u"UseDiffFirstPageChoice")) {
    dm->dwDiffFirstPage = Is(pszName, u"DifferentFirstPage") ? 1 : 0;
  } else if (Is(pszFeature, u"BackCoverChoice")) {
    dm->dwBackCover = Is(pszName, u"NoBackPage") ? 0 : 1;
  } else if (Is(pszFeature, u"KVHueWise")) {
    dm->dwColorAutomatic = Is(pszName, u"Automatic") ? 1 : 0;
  } else if (Is(pszFeature, u"ScaleChoice")) {
    if (dm->dwPagesPerSheetCode == 1) {
      dm->dwScalePercent = static_cast<DWORD>(kv_wtoi(pszName));
    } else {
      dm->dwScalePercent = 100;
      if (!dm->dwBooklet) dm->dwFitToOtherSize = 0;
    }
    if (dm->dwScalePercent != 100) dm->fWatermarkScale = static_cast<FLOAT>(dm->dwScalePercent) / 100.0f;
    if (dm->dwFitToOtherSize && !dm->dwScalePage) dm->fWatermarkScale = 1.0f;
  } else if (Is(pszFeature, u"BookletPrintingChoice")) {
    const OptionMapEntry* r = row(kBooklet, Rows(kBooklet));
    if (!r) r = row(kBookletOther, Rows(kBookletOther));
    if (r) {
      dm->dwBooklet = static_cast<DWORD>(r->lValue);
      if (dm->dwBooklet) {
        dm->dwScalePercent = 100;
        dm->dwScalePage = 1;
        dm->dwFitToOtherSize = 1;
        dm->dwBackCover = 0;
        dm->dwPagesPerSheetCode = 2;
        dm->wDuplex = 3;
      }
    }
  } else if (Is(pszFeature, u"Duplex")) {
    // Carried by the duplex item, not by a field of the plug-in's own.
  } else {
    for (const ValueFeature& v : kValueFeatures) {
      if (!Is(pszFeature, v.feature)) continue;
      if (const OptionMapEntry* r = row(v.table, v.rows)) Field(dm, v.offset) = static_cast<DWORD>(r->lValue);
      return 0;
    }
    return -1;
  }
  return 0;
}

LONG GetOptionNameFromDevmode(CDriverUtility*, POEMCUIPPARAM pParam, LPCWSTR pszFeature, LPWSTR pszName) {
  if (!pParam || !pParam->pOEMDM || !pszFeature || !pszName) return 1;
  const auto* dm = static_cast<const PrivateDevMode*>(pParam->pOEMDM);
  const DEVMODEW* pub = pParam->pPublicDM;
  auto put = [&](LPCWSTR text) { CopyText(pszName, text); };
  auto number = [&](LONG value) { StringCchPrintfW(pszName, 256, u"%d", value); };
  if (Is(pszFeature, u"Orientation")) {
    if (!pub) return 1;
    const DWORD first = dm->dwOrientationRotated ? 2 : 0;
    for (DWORD i = first; i < first + 2; ++i)
      if (kOrientation[i].lValue == pub->dmOrientation) put(kOrientation[i].szName);
  } else if (Is(pszFeature, u"Collate")) {
    put(pub && pub->dmCollate == 1 ? u"True" : u"False");
  } else if (Is(pszFeature, u"PrintColorAsGray")) {
    put(dm->dwPrintInGray == 1 ? u"True" : u"False");
  } else if (Is(pszFeature, u"ScaleChoice")) {
    if (dm->dwPagesPerSheetCode == 1) number(static_cast<LONG>(dm->dwScalePercent));
  } else if (Is(pszFeature, u"UseDiffFirstPageChoice")) {
    put(dm->dwDiffFirstPage ? u"DifferentFirstPage" : u"SameFirstPage");
  } else if (Is(pszFeature, u"BackCoverChoice")) {
    put(dm->dwBackCover ? u"UseAlternateSource" : u"NoBackPage");
  } else if (Is(pszFeature, u"KVHueWise")) {
    put(dm->dwColorAutomatic ? u"Automatic" : u"Manual");
  } else if (Is(pszFeature, u"Watermarks")) {
    put(dm->szWatermarkName);
  } else if (Is(pszFeature, u"WMFont")) {
    put(dm->szWatermarkFont);
  } else if (Is(pszFeature, u"WMCustomAngle")) {
    number(static_cast<LONG>(dm->dwWatermarkAngle));
  } else if (Is(pszFeature, u"WMFontSize")) {
    number(static_cast<LONG>(dm->dwWatermarkFontSize));
  } else if (Is(pszFeature, u"DuplexEdge")) {
    if (const OptionMapEntry* r = LastRowWithValue(dm->wDuplex, kDuplexEdge, Rows(kDuplexEdge))) put(r->szName);
  } else if (Is(pszFeature, u"ColorMode")) {
    if (const OptionMapEntry* r = LastRowWithValue(dm->wColor, kColorMode, Rows(kColorMode))) put(r->szName);
  } else {
    for (const ValueFeature& v : kValueFeatures) {
      if (!Is(pszFeature, v.feature)) continue;
      const DWORD value = Field(const_cast<PrivateDevMode*>(dm), v.offset);
      if (const OptionMapEntry* r = LastRowWithValue(static_cast<LONG>(value), v.table, v.rows)) put(r->szName);
      break;
    }
  }
  return 1;
}

BOOL TranslateOptionName(LPCWSTR pszName, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows) {
  const OptionMapEntry* r = pTable ? RowOf(pszName, pTable, cRows) : nullptr;
  if (!r || !pszOut) return FALSE;
  CopyText(pszOut, r->szMapped);
  return TRUE;
}

BOOL ReverseTranslateOptionName(LPCWSTR pszMapped, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows) {
  for (DWORD i = 0; pTable && pszMapped && pszOut && i < cRows; ++i)
    if (Is(pTable[i].szMapped, pszMapped)) {
      CopyText(pszOut, pTable[i].szName);
      return TRUE;
    }
  return FALSE;
}

BOOL TranslateConfigOptionName(CDriverUtility*, LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut) {
  DWORD rows = 0;
  const OptionMapEntry* table = NameTable(pszFeature, true, &rows);
  return table ? TranslateOptionName(pszValue, pszOut, table, rows) : FALSE;
}

BOOL TranslateDriverOptionName(CDriverUtility*, LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut) {
  DWORD rows = 0;
  const OptionMapEntry* table = NameTable(pszFeature, false, &rows);
  return table ? ReverseTranslateOptionName(pszValue, pszOut, table, rows) : FALSE;
}

BOOL TranslateInstallableValue(LPCWSTR pszValue, LPWSTR pszOut, const OptionMapEntry* pTable, DWORD cRows) {
  if (const OptionMapEntry* r = pTable && pszOut ? RowOf(pszValue, pTable, cRows) : nullptr)
    StringCchCopyNW(pszOut, 80, r->szMapped, 79);
  return TRUE;
}

BOOL ReverseTranslateInstallableValue(LPCWSTR pszOption, const OptionMapEntry* pTable, DWORD cRows, LPWSTR pszOut) {
  for (DWORD i = 0; pTable && pszOption && pszOut && i < cRows; ++i)
    if (Is(pTable[i].szMapped, pszOption)) {
      StringCchCopyNW(pszOut, 80, pTable[i].szName, 79);
      break;
    }
  return TRUE;
}

BOOL TranslateInstallableForExport(CDriverUtility*, LPCWSTR pszFeature, LPCWSTR pszOption, LPWSTR pszOut) {
  DWORD rows = 0;
  const OptionMapEntry* table = ExportTable(pszFeature, &rows);
  return table ? ReverseTranslateInstallableValue(pszOption, table, rows, pszOut) : FALSE;
}

void TranslateInstallableOption(LPCWSTR pszFeature, LPCWSTR pszValue, LPWSTR pszOut) {
  if (!pszOut) return;
  StringCchCopyNW(pszOut, 80, pszValue ? pszValue : u"", 79);
  const OptionMapEntry* table = nullptr;
  DWORD rows = 2;
  if (Is(pszFeature, u"BinderUnit") || Is(pszFeature, u"ScannerChoice") || Is(pszFeature, u"CollationUnit"))
    table = kInstalledTrueFalse;
  else if (Is(pszFeature, u"AccessoryOutputBins") || Is(pszFeature, u"KVPunchUnitType") ||
           Is(pszFeature, u"KVPostInsertionKit") || Is(pszFeature, u"OptionalPaperSources"))
    table = kAccessories, rows = kAccessoryRows;
  else if (Is(pszFeature, u"JobRetention"))
    table = kJobRetentionUnit;
  else if (Is(pszFeature, u"ManualDuplex"))
    table = kManualDuplex;
  else if (Is(pszFeature, u"ScaleFromLargePaper"))
    table = kScaleFromLargePaper;
  else if (Is(pszFeature, u"KVDisplayDocUITab"))
    table = kDisplayDocUITab;
  if (table) TranslateInstallableValue(pszValue, pszOut, table, rows);
}

BOOL FindFinisherOption(CDriverUtility*, LPWSTR pszValue, DWORD dwStartRow, LPDWORD pdwRow) {
  if (!pszValue || dwStartRow >= kAccessoryRows) return FALSE;
  for (DWORD i = dwStartRow; i < kAccessoryRows; ++i)
    if (Is(kAccessories[i].szMapped, pszValue)) {
      StringCchCopyNW(pszValue, 80, kAccessories[i].szName, 79);
      if (pdwRow) *pdwRow = i;
      return TRUE;
    }
  return FALSE;
}

BOOL FindBinIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId) {
  if (!pUtility || !pParam || !pszOption || !pdwId) return FALSE;
  POPTITEM item = nullptr;
  if (pUtility->FindDrvOptItemByDMPubID(pParam, DMPUB_DEFSOURCE, 0, &item) != kOptOk || !item || !item->pName)
    return FALSE;
  // The input-bin item's own feature keyword, and the display text of the option named.
  WCHAR keyword[80] = u"InputBin";
  if (const auto* data = reinterpret_cast<const USERDATA*>(item->UserData); data && data->pKeyWordName)
    MultiByteToWideChar(CP_ACP, 0, data->pKeyWordName, -1, keyword, 79);
  LPWSTR display = nullptr;
  if (pUtility->GetOptionDisplayNameEx(pParam, keyword, pszOption, &display) != kOptOk || !display) return FALSE;
  DWORD cBins = 0, cNames = 0;
  LPWORD bins = nullptr;
  LPWSTR names = nullptr;
  BOOL found = FALSE;
  if (pUtility->GetDevCapsBins(pParam->pPrinterName, u"LPT1:", pParam->pPublicDM, &cBins, &bins) &&
      pUtility->GetDevCapsBinNames(pParam->pPrinterName, u"LPT1:", pParam->pPublicDM, &cNames, &names)) {
    for (DWORD i = 0; !found && i < cBins && i < cNames; ++i) {
      WCHAR name[kCchBinName + 1] = {};
      StringCchCopyNW(name, kCchBinName + 1, names + i * kCchBinName, kCchBinName);
      if (kv_wcscmp(name, display) == 0) {
        *pdwId = bins[i];
        found = TRUE;
      }
    }
  }
  LocalFree(bins);
  LocalFree(names);
  LocalFree(display);
  return found;
}

BOOL FindMediaTypeIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption, LPDWORD pdwId) {
  if (!pUtility || !pParam || !pszOption || !pdwId) return FALSE;
  const LONG index = OptionIndex(pUtility, pParam, u"MediaType", pszOption, false);
  if (index < 0) return FALSE;
  DWORD count = 0;
  LPDWORD types = nullptr;
  BOOL found = FALSE;
  if (pUtility->GetDevCapsMediaTypes(pParam->pPrinterName, u"LPT1:", pParam->pPublicDM, &count, &types) &&
      static_cast<DWORD>(index) < count) {
    *pdwId = types[index];
    found = TRUE;
  }
  LocalFree(types);
  return found;
}

DWORD FindPaperIdByOptionName(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszOption) {
  if (!pUtility || !pParam || !pszOption) return 0;
  LONG index = OptionIndex(pUtility, pParam, u"PaperSize", pszOption, true);
  if (index < 0) index = OptionIndex(pUtility, pParam, u"PageSize", pszOption, true);
  if (index < 0) return 0;
  DWORD count = 0, paper = 0;
  LPWORD papers = nullptr;
  if (pUtility->GetDevCapsPapers(pParam->pPrinterName, u"LPT1:", pParam->pPublicDM, &count, &papers) &&
      static_cast<DWORD>(index) < count)
    paper = papers[index];
  LocalFree(papers);
  return paper;
}

DWORD ResolveConfigFeatureKeyword(CDriverUtility* pUtility, POEMCUIPPARAM pParam, LPCWSTR pszConfigName,
                                  LPWSTR pszKeyword, LPBYTE pDmPubId) {
  if (!pParam || !pParam->poemuiobj) return kOptBadArgument;
  if (!pszConfigName || !pszKeyword) return 0;
  const bool postScript = pUtility && pUtility->m_dwPdlKind == kPdlPostScript;
  for (const PublicFeature& f : kPublicFeatures)
    if (Is(f.configName, pszConfigName)) {
      CopyText(pszKeyword, postScript ? f.postScriptKeyword : f.keyword);
      if (pDmPubId) *pDmPubId = f.dmPubId;
      return 1;
    }
  CopyText(pszKeyword, pszConfigName);
  for (const FeatureNameMapEntry& f : kFeatureNames)
    if (Is(f.szConfigName, pszConfigName)) {
      CopyText(pszKeyword, f.szDriverKeyword);
      break;
    }
  if (pDmPubId) *pDmPubId = DMPUB_NONE;
  return 0;
}
