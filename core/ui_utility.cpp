/*
 * Gathers the helpers of a printer driver's user interface: localised texts and numbers, fonts
 * chosen by language, paper lookups, duplex and finishing decisions, and small window and
 * directory tasks. Most texts come through LoadResString, with an English literal in reserve. The
 * interface language is a global that the constructor sets and LoadStringAllLanguages changes
 * while it runs. The watermark angle and the "printed on" label share one path: CurrentPaperId
 * picks the paper and FindPaperSize looks up its dimensions.
 */
#include "core/ui_utility.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/printer_info_block.h"
#include "core/private_devmode.h"
#include "core/resource_module.h"
#include "core/resource_strings.h"
#include "platform/com.h"
#include "platform/heap.h"
#include "platform/paths.h"
#include "platform/procinfo.h"
#include "platform/wformat.h"
#include "platform/wstr.h"
#include "preview/preview_state.h"
#include "rules/xml_group_tree.h"
#include "resource.h"

// Where HandCursorSubclassProc passes its messages on; while it is null, DefWindowProcW takes
// them. One variable serves all windows subclassed that way, so they must have had the same
// procedure before.
WNDPROC g_pfnPreviousLabelProc = nullptr;

// The primary language fills the low ten bits and the sublanguage the bits above: (9, 1) gives
// 1033, US English.
#define KV_LANG(primary, sub) static_cast<LANGID>((sub) * 1024 + (primary))
// The position in this table is also the position of a language's text in the block of
// LoadStringAllLanguages, and kBuiltInNoneMarks follows the same order. A change here must be made
// there too.
const LANGID kUILanguages[kUILanguageCount] = {
    KV_LANG(9, 1),  KV_LANG(1, 1),  KV_LANG(5, 1),  KV_LANG(4, 2),  KV_LANG(4, 1),  KV_LANG(6, 1),  KV_LANG(7, 7),
    KV_LANG(10, 3), KV_LANG(12, 1), KV_LANG(13, 1), KV_LANG(16, 1), KV_LANG(17, 1), KV_LANG(18, 1), KV_LANG(14, 1),
    KV_LANG(19, 1), KV_LANG(20, 1), KV_LANG(21, 1), KV_LANG(22, 1), KV_LANG(25, 1), KV_LANG(11, 1), KV_LANG(29, 1),
    KV_LANG(30, 1), KV_LANG(31, 1), KV_LANG(8, 1),  KV_LANG(27, 1),
};
#undef KV_LANG

namespace {

// Primary languages whose users read the interface in the system's message font.
constexpr WORD kLangChinese = 0x04;
constexpr WORD kLangKorean = 0x12;
constexpr WORD kLangThai = 0x1E;
constexpr WORD kLangJapanese = 0x11;

// The " [none]" marker as earlier versions stored it, one per interface language in the
// order of kUILanguages. Some are the code-page bytes of the translation read as
// Latin-1, as they were written then.
constexpr const WCHAR* kBuiltInNoneMarks[kUILanguageCount] = {
    u" [none]",      u"[\u00C8\u00E1\u00C7]",
    u" [\u017E\u00E1dn\u00FD]", u" [\u00CE\u00DE]",
    u" [\u00B5L]",   u" [ingen]",
    u" [kein]",      u" [ninguna]",
    u" [aucun]",     u" [\u00EC\u00EC\u00E0]",
    u" [nessuno]",   u" [\u201A\u00C8\u201A\u00B5]",
    u" [\u00BE\u00F8\u00C0\u00BD]", u" [nincs]",
    u" [geen]",      u" [ingen]",
    u" [brak]",      u" [nenhum]",
    u" [\u00ED\u00E5\u00F2]", u" [ei mit\u00E4\u00E4n]",
    u" [ingen]",     u" [\u00E4\u00C1\u00E8\u00C1\u00D5]",
    u" [yok]",       u" [\u00EA\u00E1\u00EC\u00DF\u00E1]",
    u" [\u017Eiadny]",
};

// Watermark font sizes of the default watermarks "Confidential", "Draft" and "SAMPLE".
struct WatermarkSizes {
  // Compared with PRIMARYLANGID, so the sublanguage plays no part.
  WORD primary;
  DWORD sizes[3];
};
// The first matching row counts. Language 4 stands here twice with equal sizes, so it does not
// matter which row is found.
constexpr WatermarkSizes kWatermarkSizes[] = {
    {9, {90, 220, 140}},  {1, {80, 100, 80}},   {5, {120, 130, 140}},  {4, {72, 72, 72}},   {4, {72, 72, 72}},
    {6, {100, 150, 150}}, {7, {90, 140, 110}},  {10, {90, 120, 110}},  {12, {90, 120, 110}}, {13, {80, 100, 80}},
    {16, {100, 170, 110}}, {17, {72, 72, 72}},  {18, {72, 72, 72}},    {14, {110, 120, 150}}, {19, {80, 230, 80}},
    {20, {80, 180, 100}}, {21, {140, 180, 120}}, {22, {90, 100, 100}}, {25, {50, 50, 100}},   {11, {50, 180, 150}},
    {29, {80, 100, 110}}, {30, {110, 220, 130}}, {31, {210, 150, 140}}, {8, {90, 140, 140}},  {27, {120, 130, 130}},
};
constexpr DWORD kDefaultWatermarkSize = 80;

// The computer name taken when the system cannot tell it.
constexpr const WCHAR* kFallbackComputerName = u"KVPCX";

// Zero-filled memory supplies the terminator. The text must not be null; the caller frees the copy
// with LocalFree, and null means that memory ran out.
LPWSTR CopyText(LPCWSTR psz) {
  size_t cch = kv_wcslen(psz);
  auto* copy = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (copy) std::memcpy(copy, psz, cch * sizeof(WCHAR));
  return copy;
}

void CopyFaceName(LPWSTR pszOut, LPCWSTR pszFace) {
  kv_wcsncpy(pszOut, pszFace, kCchUIFontName - 1);
  // Set explicitly, so that a face name of any length ends inside the buffer, which must hold
  // kCchUIFontName characters.
  pszOut[kCchUIFontName - 1] = 0;
}

// The paper the page is printed on: the target paper when fitting to another size.
bool CurrentPaperId(const PaperTable* pTable, WORD* pwId) {
  if (!pTable) return false;
  // The flag must be exactly 1 for the target paper to count; otherwise the paper of the public
  // device mode is taken. When neither is at hand, the id is left untouched.
  if (pTable->pWorking && pTable->pWorking->dwFitToOtherSize == 1) {
    *pwId = static_cast<WORD>(pTable->pWorking->dwTargetPaperSize);
    return true;
  }
  if (!pTable->pPublic) return false;
  *pwId = static_cast<WORD>(pTable->pPublic->dmPaperSize);
  return true;
}

// One hash of MakeUniqueConfigName, from the last character to the first.
DWORD HashText(LPCWSTR psz, DWORD modulus) {
  // The text is read as a number in base 256 whose lowest digit is the first character: "AB" gives
  // 66 * 256 + 65 = 16961 before the remainder. As h stays below a 32-bit modulus, the product
  // cannot overflow 64 bits. The modulus must not be zero.
  unsigned long long h = 0;
  for (size_t i = kv_wcslen(psz); i-- > 0;) h = (h * 256 + psz[i]) % modulus;
  return static_cast<DWORD>(h);
}

// The last three base-32 digits of the value, with leading zeros for small values.
void LastThreeBase32Digits(DWORD value, LPWSTR pszOut) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  for (int i = 2; i >= 0; --i) {
    // Digits are filled in from the right: 1000 gives 8, then 31 (v), then 0, so the text is
    // "0v8". No terminator is written; that is left to the caller.
    pszOut[i] = static_cast<WCHAR>(kDigits[value % 32]);
    value /= 32;
  }
}

bool AppendNewGuid(LPWSTR pszText) {
  GUID guid{};
  // A GUID in text form has 38 characters with its braces, and the terminator makes 39.
  WCHAR text[40];
  if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) == 0) return false;
  StringCchCatW(pszText, kCchUniqueConfigName, text);
  return true;
}

}  // namespace

CUIUtility::CUIUtility() {
  m_hResourceModule = nullptr;
  // This is a global and not a member, so each new object sets the language back for the whole
  // module.
  g_wInterfaceLanguage = GetUserDefaultUILanguage();
}

CUIUtility::~CUIUtility() = default;

// ---- Texts ----------------------------------------------------------------------------------

void CUIUtility::SetWindowTextFromId(UINT uStringId, HWND hWnd, LPCWSTR pszEnglish) {
  WCHAR text[kResStringChars];
  if (LoadResString(this, uStringId, text) == 0) {
    // Without an English text the window is given an empty one instead of keeping its old text.
    text[0] = 0;
    if (pszEnglish) StringCchCopyW(text, kResStringChars, pszEnglish);
  }
  SetWindowTextW(hWnd, text);
}

BOOL CUIUtility::LoadStringArray(const DWORD* const* ppIds, DWORD cCount, LPWSTR** pppStrings) {
  if (!pppStrings) return FALSE;
  *pppStrings = nullptr;
  if (!ppIds) return FALSE;
  // The extra element stays null and closes the array. Zero-filled memory also keeps the elements
  // skipped below null.
  auto** strings = static_cast<LPWSTR*>(LocalAlloc(LPTR, (static_cast<SIZE_T>(cCount) + 1) * sizeof(LPWSTR)));
  if (!strings) return FALSE;
  for (DWORD i = 0; i < cCount; ++i) {
    // A missing id or text leaves a null at its index and is no failure; the other strings keep
    // the same positions as their ids.
    if (!ppIds[i] || *ppIds[i] == 0) continue;
    WCHAR text[kResStringChars];
    if (LoadResString(this, *ppIds[i], text) == 0) continue;
    strings[i] = CopyText(text);
    if (!strings[i]) {
      // Only lack of memory ends the call early. The full count can be passed, because elements
      // not yet reached are null.
      FreePointerArray(reinterpret_cast<LPVOID*>(strings), cCount);
      return FALSE;
    }
  }
  *pppStrings = strings;
  return TRUE;
}

LONG CUIUtility::FindStringIndex(LPCWSTR pszText, LPWSTR* ppArray, DWORD cCount) {
  if (!pszText || !ppArray) return -1;
  // Null elements, such as the gaps that LoadStringArray leaves, are stepped over; the first match
  // wins.
  for (DWORD i = 0; i < cCount; ++i)
    if (ppArray[i] && kv_wcsicmp(ppArray[i], pszText) == 0) return static_cast<LONG>(i);
  return -1;
}

BOOL CUIUtility::IsAllDigits(LPCWSTR pszText) {
  if (!pszText) return FALSE;
  for (LPCWSTR p = pszText; *p; ++p)
    if (*p < u'0' || *p > u'9') return FALSE;
  // An empty text has no wrong character and passes too.
  return TRUE;
}

BOOL CUIUtility::IsDecimalNumber(LPCWSTR pszText) {
  if (!pszText) return FALSE;
  int points = 0;
  for (LPCWSTR p = pszText; *p; ++p) {
    if (*p == u'.') {
      // "1.5", ".5", a lone "." and an empty text pass; "1.2.3" fails at its second point. A
      // decimal comma is refused in every language.
      if (++points > 1) return FALSE;
    } else if (*p < u'0' || *p > u'9') {
      return FALSE;
    }
  }
  return TRUE;
}

void CUIUtility::FormatLocalNumber(FLOAT fValue, LPWSTR pszOut) {
  if (!pszOut) return;
  WCHAR plain[kCchLocalNumber];
  // GetNumberFormatW accepts only plain digits with a point as the decimal separator, so the
  // number is written that way first. The output must hold kCchLocalNumber characters.
  StringCchPrintfW(plain, kCchLocalNumber, u"%1.2lf", static_cast<double>(fValue));
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  WCHAR decimal[8] = u".";
  if (GetNumberFormatW(locale, LOCALE_NOUSEROVERRIDE, plain, nullptr, pszOut, kCchLocalNumber) > 0) {
    if (GetLocaleInfoW(locale, LOCALE_SDECIMAL, decimal, 8) <= 0) StringCchCopyW(decimal, 8, u".");
  } else {
    StringCchCopyW(pszOut, kCchLocalNumber, plain);
  }
  // Only decimals lose their trailing zeros: a locale that shows none keeps "100".
  const WCHAR* separator = kv_wcsstr(pszOut, decimal);
  if (!separator || !decimal[0]) return;
  size_t cch = kv_wcslen(pszOut);
  // Trimming stops at the separator, so zeros before it survive: "100.00" becomes "100." and then
  // "100", while "8.50" becomes "8.5".
  const size_t at = static_cast<size_t>(separator - pszOut);
  while (cch > 1 && cch > at + 1 && pszOut[cch - 1] == u'0') pszOut[--cch] = 0;
  if (cch > 1 && (pszOut[cch - 1] == u'.' || pszOut[cch - 1] == u',')) pszOut[--cch] = 0;
}

// ---- Languages -------------------------------------------------------------------------------

void CUIUtility::GetUIFontName(LPWSTR pszFaceName) {
  if (!pszFaceName) return;
  // The low ten bits of a language id are the primary language.
  const WORD primary = static_cast<WORD>(GetUserDefaultLangID() & 0x3FF);
  if (primary == kLangChinese || primary == kLangKorean || primary == kLangThai) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the metrics cannot be read, control falls through to the face name from the resources.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      CopyFaceName(pszFaceName, metrics.lfMessageFont.lfFaceName);
      return;
    }
  } else if (primary == kLangJapanese) {
    CopyFaceName(pszFaceName, u"MS UI Gothic");
    return;
  }
  WCHAR face[kResStringChars] = {};
  CopyFaceName(pszFaceName, LoadResString(this, IDS_UI_FONT_FACE, face) ? face : u"Arial");
}

DWORD CUIUtility::GetDefaultWatermarkFontSize(DWORD dwColumn) {
  const LANGID lang = GetUserDefaultLangID();
  if (lang == 0 || dwColumn > 2) return kDefaultWatermarkSize;
  // For a German user (primary language 7), column 1 gives 140.
  for (const WatermarkSizes& row : kWatermarkSizes)
    if (row.primary == PRIMARYLANGID(lang)) return row.sizes[dwColumn];
  return kDefaultWatermarkSize;
}

BOOL CUIUtility::LoadStringAllLanguages(HMODULE hModule, UINT uStringId, LPWSTR* ppStrings) {
  if (!ppStrings) return FALSE;
  *ppStrings = static_cast<LPWSTR>(LocalAlloc(LPTR, kUILanguageCount * kCchLanguageString * sizeof(WCHAR)));
  if (!*ppStrings) return FALSE;
  // A text that cannot be loaded turns the result to FALSE, but the block is still handed out. The
  // caller therefore has to free it in both cases.
  BOOL all = TRUE;
  for (DWORD i = 0; i < kUILanguageCount; ++i) {
    // The language fall-back may choose another language; the next one starts afresh.
    g_wInterfaceLanguage = kUILanguages[i];
    if (LoadStringByLanguage(hModule, uStringId, *ppStrings + i * kCchLanguageString, kCchLanguageString) == 0)
      all = FALSE;
  }
  // The global ends on the user's interface language, whatever it held before the call.
  g_wInterfaceLanguage = GetUserDefaultUILanguage();
  return all;
}

BOOL CUIUtility::IsNoneInAnyLanguage(LPCWSTR pszText, HMODULE hModule) {
  if (!pszText) return FALSE;
  LPWSTR strings = nullptr;
  // The result is ignored on purpose: one language without a marker must not stop the comparison
  // with the others. Only a missing block ends the search.
  LoadStringAllLanguages(hModule, IDS_NONE_MARK, &strings);
  if (!strings) return FALSE;
  BOOL found = FALSE;
  for (DWORD i = 0; i < kUILanguageCount && !found; ++i) {
    LPCWSTR marker = strings + i * kCchLanguageString;
    // Empty markers are skipped, since an empty text would otherwise match a language that has
    // none.
    found = marker[0] && kv_wcsicmp(marker, pszText) == 0;
  }
  LocalFree(strings);
  return found;
}

void CUIUtility::RelocaliseNoneMarker(PrivateDevMode* pDevMode) {
  if (!pDevMode) return;
  bool stored = false;
  for (LPCWSTR marker : kBuiltInNoneMarks)
    if (kv_wcsicmp(pDevMode->szWatermarkName, marker) == 0) stored = true;
  // Only a name equal to one of the stored markers is replaced; other watermark names stay as they
  // are.
  if (!stored) return;
  WCHAR text[kResStringChars];
  if (LoadResString(this, IDS_NONE_MARK, text) == 0) StringCchCopyW(text, kResStringChars, u" [none]");
  StringCchCopyW(pDevMode->szWatermarkName, 256, text);
}

// ---- Paper, duplex and finishing --------------------------------------------------------------

DWORD CUIUtility::GetDuplexMode(DWORD dwPagesPerSheetCode, DWORD dwOrientation, DWORD dwFlipPagesUp, DWORD bBooklet) {
  // A booklet overrides the orientation, the page code and the flip setting.
  if (bBooklet) return DMDUP_HORIZONTAL;
  const bool twoOrFour = dwPagesPerSheetCode == 2 || dwPagesPerSheetCode == 4;
  const bool portrait = dwOrientation == DMORIENT_PORTRAIT;
  const bool landscape = dwOrientation == DMORIENT_LANDSCAPE;
  switch (dwFlipPagesUp) {
    case 0:
      // Codes 2 and 4 swap the roles of portrait and landscape. With flip 0, portrait gives
      // DMDUP_VERTICAL at code 1 but DMDUP_HORIZONTAL at code 2.
      return (landscape && twoOrFour) || (portrait && !twoOrFour) ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
    case 1:
      // The reverse of case 0: portrait at code 2 now gives DMDUP_VERTICAL. An orientation that is
      // neither portrait nor landscape ends as DMDUP_HORIZONTAL in both cases.
      return (portrait && twoOrFour) || (landscape && !twoOrFour) ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
    default:
      return DMDUP_HORIZONTAL;
  }
}

BOOL CUIUtility::IsFinishingConfigured(POEMCUIPPARAM pParam) {
  if (!pParam) return FALSE;
  LPWSTR accessory = nullptr;
  if (GetDriverSettingW(pParam, u"AccessoryOutputBins", &accessory) != kOptOk) return FALSE;
  // Any of these three settings settles the answer as FALSE, before an option item is looked up.
  const bool none = kv_wcsicmp(accessory, u"MBM3Stacker") == 0 ||
                    kv_wcsicmp(accessory, u"MBM3FunctionSeparator") == 0 || kv_wcsicmp(accessory, u"NONE") == 0;
  LocalFree(accessory);
  if (none) return FALSE;
  POPTITEM pItem = nullptr;
  // One item found is enough. These keywords do not depend on the private device mode, so they are
  // tried before it is needed.
  for (LPCWSTR feature : {u"Punching", u"Folding", u"OutputBin"})
    if (FindDrvOptItemByKeyword(pParam, feature, &pItem) == kOptOk) return TRUE;
  const auto* pdm = static_cast<const PrivateDevMode*>(pParam->pOEMDM);
  if (!pdm) return FALSE;
  // The stapling option goes by another keyword under PostScript, which is why the private device
  // mode is needed here.
  LPCWSTR stapling = pdm->dwPdlType == kPdlPostScript ? u"StapleLocation" : u"Stapling";
  return FindDrvOptItemByKeyword(pParam, stapling, &pItem) == kOptOk ? TRUE : FALSE;
}

BOOL CUIUtility::FindPaperSize(WORD wPaperId, LPLONG plWidth, LPLONG plHeight, const PrinterInfoBlock* pInfo) {
  if (!pInfo || !pInfo->pPaperIds || !pInfo->pPaperSizes || pInfo->cPapers == 0) return FALSE;
  for (DWORD i = 0; i < pInfo->cPapers; ++i) {
    if (pInfo->pPaperIds[i] != wPaperId) continue;
    // Ids and sizes are parallel arrays, so the index of the id is also that of its size.
    const DevCapsPoint& size = pInfo->pPaperSizes[i];
    // The first entry with the id decides: without a usable size the answer is FALSE, and the
    // outputs stay untouched.
    if (size.x == 0 || size.y == 0) return FALSE;
    if (plWidth) *plWidth = size.x;
    if (plHeight) *plHeight = size.y;
    return TRUE;
  }
  return FALSE;
}

LONG CUIUtility::GetPageDiagonalAngle(const PaperTable* pTable) {
  constexpr LONG kUnknownPaperAngle = 52;
  WORD id = 0;
  LONG width = 0, height = 0;
  // CurrentPaperId fails on a null table, so the table is read for the second call only when it
  // exists.
  if (!CurrentPaperId(pTable, &id) || !FindPaperSize(id, &width, &height, pTable->pPrinterInfo))
    return kUnknownPaperAngle;
  const bool portrait = !pTable->pWorking || pTable->pWorking->wOrientation == DMORIENT_PORTRAIT;
  // A paper of 2100 by 2970 gives about 54.7 degrees in portrait and 35.3 in landscape; the cast
  // below cuts these to 54 and 35.
  const double radians = portrait ? std::atan2(static_cast<double>(height), static_cast<double>(width))
                                  : std::atan2(static_cast<double>(width), static_cast<double>(height));
  return static_cast<LONG>(radians * 180.0 / 3.14159265358979323846);
}

void CUIUtility::CopyWatermarkToPreview(PreviewWatermark* pPreview, const PaperTable* pTable,
                                        const WatermarkBlock* pBlock) {
  if (!pPreview || !pBlock) return;
  StringCchCopyNW(pPreview->szText, 256, pBlock->szText, 255);
  StringCchCopyNW(pPreview->szFontName, 256, pBlock->szFont, 255);
  pPreview->dwShade = pBlock->dwShade;
  pPreview->dwColor = pBlock->dwColor;
  pPreview->dwStyle = pBlock->dwStyle;
  pPreview->dwFontSize = pBlock->dwFontSize;
  pPreview->dwAngle = pBlock->dwAngle;
  // Counted on the copy, so the length fits the preview's text even when the source was cut to 255
  // characters.
  pPreview->cchText = static_cast<DWORD>(kv_wcslen(pPreview->szText));
  pPreview->dwAngleMode = pBlock->dwAngleMode;
  // Mode 0 replaces the angle copied above by the page's diagonal.
  if (pBlock->dwAngleMode == 0) pPreview->dwAngle = static_cast<DWORD>(GetPageDiagonalAngle(pTable));
}

void CUIUtility::SetPrintedOnLabel(const PrivateDevMode* pWorking, const PaperTable* pTable, HWND hLabel) {
  WORD id = 0;
  LONG width = 0, height = 0;
  // With no known paper size the label keeps its present text.
  if (!pWorking || !CurrentPaperId(pTable, &id) || !FindPaperSize(id, &width, &height, pTable->pPrinterInfo))
    return;
  const unsigned long long scale = pWorking->dwScalePercent;
  WCHAR first[kCchLocalNumber], second[kCchLocalNumber], unit[kResStringChars], dimensions[2 * kCchLocalNumber + 8];
  const bool swap =
      (pWorking->dwRotate90 != 0) != (pWorking->wOrientation == DMORIENT_LANDSCAPE && pWorking->dwPdlType == kPdlKvgl2);
  const LONG across = swap ? height : width;
  const LONG down = swap ? width : height;
  if (pWorking->dwMetric == 0) {
    // Sizes are in tenths of a millimetre, 254 to the inch, and the scale is a percentage: 2100 at
    // 100 percent gives 8.27.
    FormatLocalNumber(static_cast<FLOAT>(across * static_cast<double>(scale) / 100.0 / 254.0), first);
    FormatLocalNumber(static_cast<FLOAT>(down * static_cast<double>(scale) / 100.0 / 254.0), second);
    StringCchPrintfW(dimensions, 2 * kCchLocalNumber + 8, u"%s \u00D7 %s", first, second);
    if (LoadResString(this, IDS_UNIT_INCHES, unit) == 0) StringCchCopyW(unit, kResStringChars, u"inches");
  } else {
    // Whole millimetres; exactly half a millimetre goes down.
    auto millimetres = [scale](LONG tenths) {
      // A negative size counts as 0, because it would become a huge number when made unsigned.
      const unsigned long long n = static_cast<unsigned long long>(tenths < 0 ? 0 : tenths) * scale;
      // Tenths times percent, divided by 1000, are millimetres. At 100 percent, 2095 gives 209999
      // / 1000 = 209 and 2096 gives 210099 / 1000 = 210.
      return static_cast<unsigned>((n + 499) / 1000);
    };
    StringCchPrintfW(dimensions, 2 * kCchLocalNumber + 8, u"%d \u00D7 %d", millimetres(across), millimetres(down));
    if (LoadResString(this, IDS_UNIT_MM, unit) == 0) StringCchCopyW(unit, kResStringChars, u"mm");
  }
  WCHAR printedOn[kResStringChars], label[3 * kResStringChars];
  if (LoadResString(this, IDS_PRINTED_ON, printedOn) == 0) StringCchCopyW(printedOn, kResStringChars, u"Printed on:");
  StringCchPrintfW(label, 3 * kResStringChars, u"%s %s %s", printedOn, dimensions, unit);
  SetWindowTextW(hLabel, label);
}

// ---- Layout and files ---------------------------------------------------------------------------

BOOL CUIUtility::GetChildRectInDialog(HWND hDlg, HWND hChild, LPRECT pRect, LPLONG plWidth, LPLONG plHeight) {
  if (!pRect || !GetWindowRect(hChild, pRect)) return FALSE;
  // Both corners go from screen to dialog coordinates, the form in which MoveChildWindow takes a
  // position for a child of that dialog.
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(pRect), 2);
  if (plWidth) *plWidth = pRect->right - pRect->left;
  if (plHeight) *plHeight = pRect->bottom - pRect->top;
  return TRUE;
}

BOOL CUIUtility::MoveChildWindow(HWND hWnd, POINT position, LONG lWidth, LONG lHeight) {
  // The window keeps its place in the z-order, and with it in the tab order; its old picture is
  // not copied along but drawn anew.
  return SetWindowPos(hWnd, nullptr, position.x, position.y, lWidth, lHeight, SWP_NOZORDER | SWP_NOCOPYBITS);
}

BOOL CUIUtility::DirectoryExists(LPCWSTR pszPath) {
  if (!pszPath) return FALSE;
  WCHAR previous[MAX_PATH] = {};
  const DWORD cch = GetCurrentDirectoryW(MAX_PATH, previous);
  // The test enters the directory, so the path of a file gives FALSE. The current directory
  // belongs to the whole process and is therefore set back below.
  const BOOL exists = SetCurrentDirectoryW(pszPath);
  // A length of MAX_PATH or more means that the old path did not fit and was not stored, so there
  // is nothing to return to.
  if (exists && cch > 0 && cch < MAX_PATH) SetCurrentDirectoryW(previous);
  return exists;
}

BOOL CUIUtility::MakeUniqueConfigName(LPWSTR pszName) {
  if (!pszName) return FALSE;
  // Emptied first and filled only at the end, so a failure leaves an empty name.
  pszName[0] = 0;
  WCHAR a[kCchUniqueConfigName] = {};
  WCHAR b[kCchUniqueConfigName] = {};
  DWORD cch = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(a, &cch)) StringCchCopyW(a, kCchUniqueConfigName, kFallbackComputerName);
  a[MAX_COMPUTERNAME_LENGTH] = 0;
  StringCchCopyW(b, kCchUniqueConfigName, a);
  // Both texts begin with the computer name but receive GUIDs of their own, so the two hashes work
  // on different input.
  for (int i = 0; i < 5; ++i)
    if (!AppendNewGuid(a) || !AppendNewGuid(b)) return FALSE;
  // Two letters, three digits from each hash and the terminator fill the nine characters: hashes
  // of 1000 and 33 would give "KV0v8011".
  WCHAR name[9] = u"KV";
  LastThreeBase32Digits(HashText(a, 0x03E8002B), name + 2);
  LastThreeBase32Digits(HashText(b, 0x03F7DEB1), name + 5);
  name[8] = 0;
  StringCchCopyW(pszName, kCchUniqueConfigName, name);
  return TRUE;
}

HTREEITEM CUIUtility::InsertTreeItem(HWND hTree, LPCWSTR pszText, int iLevel) {
  // The leading :: is needed; without it the name would find this method, which would then call
  // itself.
  return ::InsertTreeItem(hTree, pszText, iLevel);
}

HMODULE CUIUtility::LoadResourceModuleByName(LPCWSTR pszPrinterName) {
  // Here too :: reaches the free function, which also receives this object.
  return ::LoadResourceModuleByName(this, pszPrinterName);
}

LRESULT CALLBACK HandCursorSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_MOUSEMOVE || uMsg == WM_LBUTTONDOWN) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    // The label is marked for repainting without erasing its background, and the message still
    // goes on to the previous procedure.
    InvalidateRect(hWnd, nullptr, FALSE);
  }
  if (!g_pfnPreviousLabelProc) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  // CallWindowProcW is used because a replaced procedure may be a handle that cannot be called
  // directly.
  return CallWindowProcW(g_pfnPreviousLabelProc, hWnd, uMsg, wParam, lParam);
}
