// The plug-in's private device-mode part by field name, in layout order (padding left out).
#include <cstring>
#include <type_traits>

#include "core/private_devmode.h"
#include "devmode_json.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// One field's value, read from the bytes (the layout is packed, so nothing is read in place).
template <typename T>
nlohmann::ordered_json Value(const uint8_t* p) {
  if constexpr (std::is_array_v<T>) {
    using E = std::remove_extent_t<T>;
    constexpr size_t n = std::extent_v<T>;
    if constexpr (std::is_same_v<E, WCHAR>) {
      std::u16string text;
      for (size_t i = 0; i < n; ++i) {
        WCHAR c;
        std::memcpy(&c, p + i * sizeof(WCHAR), sizeof(c));
        if (c == 0) break;
        text.push_back(c);
      }
      return Utf8(text);
    } else if constexpr (std::is_same_v<E, CHAR>) {
      size_t len = 0;
      while (len < n && p[len] != 0) ++len;
      return std::string(reinterpret_cast<const char*>(p), len);
    } else {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (size_t i = 0; i < n; ++i) list.push_back(Value<E>(p + i * sizeof(E)));
      return list;
    }
  } else {
    T v;
    std::memcpy(&v, p, sizeof(v));
    if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(v);
    else
      return v;
  }
}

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

}  // namespace

nlohmann::ordered_json PrivateDevModeFields(const uint8_t* block, size_t size) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  if (size < sizeof(PrivateDevMode)) return fields;
#define KV_FIELD(name) \
  fields[#name] = Value<decltype(PrivateDevMode::name)>(block + offsetof(PrivateDevMode, name));
  KV_PRIVATE_DEVMODE_FIELDS(KV_FIELD)
#undef KV_FIELD
  return fields;
}

bool IsPrivateDevMode(DWORD signature, size_t size) {
  return signature == kPrivateDevModeSignature && size == sizeof(PrivateDevMode);
}

}  // namespace kvhost
