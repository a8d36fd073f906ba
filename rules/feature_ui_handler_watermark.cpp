// The watermark an administrator configuration prescribes: its name into the stored
// private device mode and its record into the printer's watermark pool, so that the
// Effects tab and the watermark dialog show it.
#include "config/printer_data_alloc.h"
#include "core/resource_strings.h"
#include "platform/wingdi.h"
#include "presets/watermark_pool.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

namespace {

constexpr WCHAR kDevModeItemsKey[] = u"KCMDriverData\\Printing\\DevModeItems";
constexpr WCHAR kNoneText[] = u" [none]";
// The colour of the two further colour slots of the record.
constexpr DWORD kPoolSilver = 0xC0C0C0;

// The predefined watermarks of the configuration, with their strings and pool numbers.
struct PredefinedWatermark {
  const WCHAR* value;
  UINT stringId;
  DWORD pool;
};
constexpr PredefinedWatermark kPredefined[] = {{u"None", IDS_NONE_MARK, 0},
                                               {u"Confidential", IDS_WM_CONFIDENTIAL, 1},
                                               {u"Draft", IDS_WM_DRAFT, 2},
                                               {u"SAMPLE", IDS_WM_SAMPLE, 3}};
constexpr DWORD kOtherWatermarkPool = 4;

}  // namespace

// The font of the configuration becomes the watermark's font when the screen has it as a
// TrueType font of exactly that name.
int CALLBACK EnumTreeWatermarkFontsProc(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD dwType, LPARAM lParam) {
  auto* param = reinterpret_cast<POEMCUIPPARAM>(lParam);
  auto* stored = param ? static_cast<PrivateDevMode*>(param->pOEMDM) : nullptr;
  if (!stored || !pFont || dwType != TRUETYPE_FONTTYPE) return 1;
  LPBYTE wanted = nullptr;
  if (ReadPrinterDataExAlloc(nullptr, param->hPrinter, kDevModeItemsKey, u"WMFont", &wanted)) {
    if (kv_wcscmp(pFont->lfFaceName, reinterpret_cast<LPCWSTR>(wanted)) == 0)
      StringCchCopyNW(stored->szWatermarkFont, 256, pFont->lfFaceName, 255);
    LocalFree(wanted);
  }
  return 1;
}

BOOL CFeatureUIHandler::FillWatermarkItem() {
  PrivateDevMode* stored = StoredDevMode();
  if (!stored) return FALSE;
  BOOL fromConfiguration = FALSE;
  DWORD pool = 0;
  LPBYTE value = nullptr;
  if (ReadPrinterDataExAlloc(&m_Utility, m_pOemCUIPParam->hPrinter, kDevModeItemsKey, u"Watermarks", &value)) {
    LPCWSTR name = reinterpret_cast<LPCWSTR>(value);
    const PredefinedWatermark* predefined = nullptr;
    for (const PredefinedWatermark& w : kPredefined)
      if (kv_wcsicmp(name, w.value) == 0) predefined = &w;
    if (predefined) {
      WCHAR text[kResStringChars];
      if (LoadResString(&m_Utility, predefined->stringId, text) > 0) {
        StringCchCopyNW(stored->szWatermarkName, 256, text, 255);
        pool = predefined->pool;
        fromConfiguration = TRUE;
      } else {
        StringCchCopyW(stored->szWatermarkName, 256, kNoneText);
      }
    } else {
      StringCchCopyNW(stored->szWatermarkName, 256, name, 255);
      pool = kOtherWatermarkPool;
      fromConfiguration = TRUE;
    }
    StringCchCopyW(stored->szWatermarkText, 256, stored->szWatermarkName);
    LocalFree(value);
  }
  if (HDC screen = GetDC(nullptr)) {
    EnumFontsW(screen, nullptr, EnumTreeWatermarkFontsProc, reinterpret_cast<LPARAM>(m_pOemCUIPParam));
    ReleaseDC(nullptr, screen);
  }
  WriteWatermarkPoolItem(pool);
  return fromConfiguration;
}

DWORD CFeatureUIHandler::WriteWatermarkPoolItem(DWORD dwPoolNumber) {
  const PrivateDevMode* stored = StoredDevMode();
  if (!stored) return 0;
  WatermarkRecord record{};
  WatermarkBlock& b = record.block;
  StringCchCopyNW(b.szName, 256, stored->szWatermarkName, 255);
  StringCchCopyNW(b.szText, 256, stored->szWatermarkName, 255);
  StringCchCopyNW(b.szFont, 256, stored->szWatermarkFont, 255);
  b.dwAngle = stored->dwWatermarkAngle;
  b.dwFontSize = stored->dwWatermarkFontSize;
  b.dwAngleMode = stored->dwWatermarkAngleMode;
  b.dwShade = stored->dwWatermarkShade;
  b.dwStyle = stored->dwWatermarkStyle;
  b.dwColor = stored->dwWatermarkColor;
  b.dwColorExtra1 = b.dwColorExtra2 = kPoolSilver;
  CWatermarkPool pool;
  pool.WriteWatermarkPoolValue(&record, FALSE, m_pOemCUIPParam->hPrinter, dwPoolNumber);
  return 0;
}
