// The user-interface utility: the utility base with what the tabs and dialogs share
// (texts from string ids, languages and fonts, layout and drawing helpers). Every page
// object derives from it; the feature-UI handler and the rule engine embed it.
//
// Only the parts the feature-UI handler needs are here so far.
#pragma once
#include "core/driver_utility.h"

// Face names of GetUIFontName, in characters with the terminating zero.
inline constexpr DWORD kCchUIFontName = 256;

class CUIUtility : public CDriverUtility {
 public:
  CUIUtility();
  ~CUIUtility();

  // The face name of the interface font into a buffer of kCchUIFontName characters:
  // the system's message font for Chinese, Korean and Thai users, "MS UI Gothic" for
  // Japanese users, otherwise (and when the system cannot tell) string 881 of the
  // resource module, else "Arial".
  void GetUIFontName(LPWSTR pszFaceName);

  // Fields the pages use for their own purposes; cleared by the constructor.
  LPVOID m_pPageData1 = nullptr;
  LPVOID m_pPageData2 = nullptr;
  LPVOID m_pPageData3 = nullptr;
  DWORD m_dwPageValue1 = 0;
  DWORD m_dwPageValue2 = 0;
  LPVOID m_pPageData4 = nullptr;
  WCHAR m_szPageText[256] = {};
};
