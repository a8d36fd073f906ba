#include "core/ui_utility.h"

#include "core/resource_strings.h"
#include "platform/procinfo.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// Primary languages whose users read the interface in the system's message font.
constexpr WORD kLangChinese = 0x04;
constexpr WORD kLangKorean = 0x12;
constexpr WORD kLangThai = 0x1E;
constexpr WORD kLangJapanese = 0x11;

void CopyFaceName(LPWSTR pszOut, LPCWSTR pszFace) {
  kv_wcsncpy(pszOut, pszFace, kCchUIFontName - 1);
  pszOut[kCchUIFontName - 1] = 0;
}

}  // namespace

CUIUtility::CUIUtility() {
  m_hResourceModule = nullptr;
  g_wInterfaceLanguage = GetUserDefaultUILanguage();
}

CUIUtility::~CUIUtility() = default;

void CUIUtility::GetUIFontName(LPWSTR pszFaceName) {
  if (!pszFaceName) return;
  const WORD primary = static_cast<WORD>(GetUserDefaultLangID() & 0x3FF);
  if (primary == kLangChinese || primary == kLangKorean || primary == kLangThai) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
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
