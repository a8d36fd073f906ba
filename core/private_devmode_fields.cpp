// The published field table of the private device mode, checked against the layout: the
// same fields in the same order, each at its offset with its type, size and extents.
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "core/private_devmode.h"

namespace {

// The checks here run wholly while compiling. Shape takes a field's type apart into its element
// type and up to two array extents, and Describe combines these with the field's name and offset
// into one table entry. The macro list feeds every named field through Describe to build
// kLayoutFields, the table derived from the real struct. TableMatchesLayout then compares that
// table with the published kPrivateDevModeFields, and a difference stops the build.
template <typename T>
struct Shape {
  using Element = T;
  static constexpr uint16_t kOuter = 0, kInner = 0;
};
// An extent of 0 marks a missing dimension, so WCHAR[32] gives kOuter 32 and kInner 0, and a plain
// DWORD gives 0 and 0.
template <typename T, size_t N>
struct Shape<T[N]> {
  using Element = T;
  static constexpr uint16_t kOuter = N, kInner = 0;
};
// A two-dimensional array also fits the T[N] form, but this one is more specialised and wins.
// WCHAR[3][50] thus gives element WCHAR with extents 3 and 50; without this form the element would
// be WCHAR[50], with a size of 100 bytes and the type kUnsigned.
template <typename T, size_t N, size_t M>
struct Shape<T[N][M]> {
  using Element = T;
  static constexpr uint16_t kOuter = N, kInner = M;
};

template <typename T>
consteval PrivateDevModeField Describe(const char* name, size_t offset) {
  using E = typename Shape<T>::Element;
  // The order of the tests matters. The character types come first because they would otherwise be
  // classed by their signedness, and the floating-point test precedes the signed one because
  // std::is_signed_v is also true for float.
  const PrivateDevModeFieldType type = std::is_same_v<E, WCHAR>      ? PrivateDevModeFieldType::kWideText
                                       : std::is_same_v<E, CHAR>     ? PrivateDevModeFieldType::kText
                                       : std::is_floating_point_v<E> ? PrivateDevModeFieldType::kFloat
                                       : std::is_signed_v<E>         ? PrivateDevModeFieldType::kSigned
                                                                     : PrivateDevModeFieldType::kUnsigned;
  // The casts lose nothing for this layout: the last field starts at 6220 and no element is larger
  // than four bytes. szJobName, for instance, becomes offset 2442, kWideText, element size 2 and
  // extents 257 and 0.
  return {name, static_cast<uint16_t>(offset), type, static_cast<uint8_t>(sizeof(E)),
          {Shape<T>::kOuter, Shape<T>::kInner}};
}

consteval bool SameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a, so the texts are equal only if both
  // stand at their terminator. "dwPin" against "dwPins" ends with 0 against 's' and gives false.
  return *a == *b;
}

// The fields the table names, in layout order; padding is left out.
#define KV_PRIVATE_DEVMODE_FIELDS(X) \
    X(dwModel) X(dwColorMode) X(dwPdlType) X(dwPrintProcessorKind) X(dwReserved28) X(dwReserved32) \
    X(dwSpoolPath) X(dwPsOption40) X(dwSheetOpened) X(wOrientation) X(wDuplex) X(wScale) X(wCopies) X(wCollate) \
    X(wTTOption) X(wColor) X(dwICMMethod) X(dwICMIntent) X(szFormName) X(dwPageOrder) X(wPaperSize) \
    X(wPaperLength) X(wPaperWidth) X(aiRecentPaperSizes) X(dwColorAutomatic) X(dwColorOption132) \
    X(dwColorOption136) X(dwColorOption140) X(adwColorOption144) X(dwColorOption152) X(dwColorOption156) \
    X(adwColorOption160) X(dwColorOption168) X(dwColorOption172) X(adwColorOption176) X(dwPrintInGray) \
    X(dwColorOption188) X(dwPrintInSepia) X(dwIcmColorManagement) X(dwBlackPoint) X(dwPantone) X(aiColorAdjust) \
    X(szWatermarkName) X(szWatermarkText) X(szWatermarkFont) X(dwWatermarkAngle) X(dwWatermarkFontSize) \
    X(dwWatermarkAngleMode) X(dwWatermarkShade) X(dwWatermarkStyle) X(dwWatermarkColor1792) X(dwWatermarkColor) \
    X(dwWatermarkColor1800) X(dwReserved1804) X(dwWatermarkListIndex) X(dwWatermarkOn) X(dwFitToOtherSize) \
    X(dwTargetPaperSize) X(dwScalePage) X(dwScalePercent) X(adwReserved1832) X(dwWatermarkFirstPageOnly) \
    X(fWatermarkScale) X(dwDuplexConstrainedByPaper) X(dwNupBorders) X(dwNupPageOrder) X(dwOrientationRotated) \
    X(dwRotate90) X(dwMirrorImage) X(dwBooklet) X(dwPagesPerSheetCode) X(dwStraightPaperPath) X(dwFlipPagesUp) \
    X(dwManualDuplex) X(adwReserved1892) X(dwManualFeedFaceUp) X(dwOutputBinFaceUp) X(dwReserved1908) \
    X(dwJobStorageAvailable) X(dwJobStorage1916) X(dwRequirePin) X(dwPin) X(szJobUserName) X(szJobName) \
    X(dwRetentionMode) X(dwRetentionKind) X(adwRetentionSetA) X(dwReserved2984) X(adwRetentionSetB) \
    X(dwReserved3008) X(dwRetentionA) X(iRetentionLow) X(dwRetentionSelect) X(dwRetentionB) X(iRetentionHigh) \
    X(dwHasOutputBin) X(dwCustomUserName) X(dwCustomJobName) X(dwDisplayJobId) X(dwDuplicateJobNameOverride) \
    X(dwDuplicateJobNameSwfw) X(dwJobNameExists) X(dwSource) X(dwMediaType) X(dwDiffFirstPage) \
    X(dwFirstPageSource) X(dwFirstPageMediaType) X(dwBackCover) X(iPrintQualityGroup) X(adwPageSource3088) \
    X(dwBackCoverSource) X(dwBackCoverMediaType) X(dwRestSource) X(dwRestMediaType) X(dwMaxResolutionCode) \
    X(iMediaStatusSource) X(dwMaxPaperWidth) X(dwMaxPaperLength) X(dwMinPaperWidth) X(dwMinPaperLength) \
    X(dwAutorotate) X(dwAppResolutionOn) X(szAppResolution) X(adwPageSource3656) X(aszRecentMediaNames) \
    X(dwMetric) X(dwShortcutsOffered) X(szShortcutName) X(dwShortcutCustom) X(adwShortcutOptions) \
    X(dwShortcutScale) X(dwShortcutCopies) X(szAppDescription) X(szAccountId) X(szName4664) X(szHelpFile) \
    X(szQuickSetName) X(aManualDuplexTable) X(dwTTOptionRule) X(dwLastTabTitleId) X(szAppName) X(adwPosterTiles) \
    X(aPageKindPapers) X(adwCoverMarks) X(dwAppQuirks) X(dwRawSpooling) X(szAppPath) X(dwSendAsBitmap24) \
    X(dwFitResolution) X(dwHasEnhancedPcl5Item) X(dwColorTabState)

// Name, type and offset all come from the one token in the list, so a listed field cannot be
// described with another field's data.
#define KV_DESCRIBE(name) Describe<decltype(PrivateDevMode::name)>(#name, offsetof(PrivateDevMode, name)),
constexpr PrivateDevModeField kLayoutFields[] = {KV_PRIVATE_DEVMODE_FIELDS(KV_DESCRIBE)};
#undef KV_DESCRIBE

consteval bool TableMatchesLayout() {
  // Equal lengths are needed before the loop, which uses one index for both tables.
  if (std::size(kLayoutFields) != std::size(kPrivateDevModeFields)) return false;
  // Entries are compared by position, so two fields listed in a different order fail even when
  // each entry is right in itself.
  for (size_t i = 0; i < std::size(kLayoutFields); ++i) {
    const PrivateDevModeField& a = kLayoutFields[i];
    const PrivateDevModeField& b = kPrivateDevModeFields[i];
    if (!SameText(a.name, b.name) || a.offset != b.offset || a.type != b.type || a.elementSize != b.elementSize ||
        a.extents[0] != b.extents[0] || a.extents[1] != b.extents[1])
      return false;
  }
  return true;
}
// A change to a listed field needs the same change in the published table, and a new field must be
// entered in the macro list too, since only listed fields are compared.
static_assert(TableMatchesLayout(), "kvdrvui/private_devmode_fields.h no longer describes PrivateDevMode");
static_assert(sizeof(PrivateDevMode) == kPrivateDevModeSize);

}  // namespace
