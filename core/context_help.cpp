#include "core/context_help.h"

#include <atomic>

#include "platform/modules.h"
#include "platform/winuser.h"
#include "platform/wstr.h"

namespace {

constexpr size_t kTopicPathChars = 520;

// HtmlHelpW of the system's HTML help control, bound at first use; the control stays
// loaded. A failed binding is tried again next time.
PFN_HTMLHELPW BindHtmlHelp() {
  static std::atomic<PFN_HTMLHELPW> bound{nullptr};
  PFN_HTMLHELPW pfn = bound.load();
  if (!pfn) {
    if (HMODULE hModule = LoadLibraryW(u"hhctrl.ocx")) {
      pfn = reinterpret_cast<PFN_HTMLHELPW>(GetProcAddress(hModule, "HtmlHelpW"));
      bound.store(pfn);
    }
  }
  return pfn;
}

}  // namespace

BOOL ShowContextHelpPopup(HWND hWnd, LPCWSTR pszHelpFile, UINT uTopicId) {
  WCHAR szTopic[kTopicPathChars] = {};
  BOOL bBuilt = pszHelpFile && SUCCEEDED(StringCchCopyW(szTopic, kTopicPathChars, pszHelpFile)) &&
                SUCCEEDED(StringCchCatW(szTopic, kTopicPathChars, u"::/")) &&
                SUCCEEDED(StringCchCatW(szTopic, kTopicPathChars, u"common elements.txt"));
  if (!bBuilt) szTopic[0] = 0;

  HH_POPUP popup{};
  popup.cbStruct = sizeof(popup);
  popup.hinst = nullptr;
  popup.idString = uTopicId;
  popup.pszText = u"";
  GetCursorPos(&popup.pt);
  popup.clrForeground = static_cast<COLORREF>(-1);
  popup.clrBackground = 0x00EEFFFF;
  popup.rcMargins = {-1, -1, -1, -1};
  popup.pszFont = u"Arial, 10, ,";
  if (PFN_HTMLHELPW pfnHtmlHelp = BindHtmlHelp())
    pfnHtmlHelp(hWnd, szTopic, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup));
  return bBuilt;
}
