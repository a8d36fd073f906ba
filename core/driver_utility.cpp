#include "core/driver_utility.h"

#include <new>

#include "core/resource_strings.h"
#include "platform/codepage.h"
#include "platform/heap.h"
#include "platform/procinfo.h"
#include "platform/wstr.h"

CDriverUtility::CDriverUtility() { g_wInterfaceLanguage = GetUserDefaultUILanguage(); }

CDriverUtility::~CDriverUtility() {
  if (m_pScratch) {
    LocalFree(m_pScratch);
    m_pScratch = nullptr;
  }
  if (m_pszEnvironmentName) {
    LocalFree(m_pszEnvironmentName);
    m_pszEnvironmentName = nullptr;
  }
  for (auto& row : m_adwRows)
    for (DWORD& value : row) value = 0;
  if (m_pAppCompat) {
    m_pAppCompat->FreeAppCompatInfo();
    delete m_pAppCompat;
    m_pAppCompat = nullptr;
  }
}

CAppCompatInfo* CDriverUtility::AppCompatInfo() {
  if (!m_pAppCompat) {
    m_pAppCompat = new (std::nothrow) CAppCompatInfo{};
    if (!m_pAppCompat) return nullptr;
    m_pAppCompat->InitAppCompatInfo();
  }
  return m_pAppCompat;
}

BOOL CDriverUtility::WideToMultiByte(LPCWSTR pszWide, LPSTR* ppszOut, UINT codePage) {
  if (!ppszOut) return FALSE;
  *ppszOut = nullptr;
  if (!pszWide) return FALSE;
  int cb = WideCharToMultiByte(codePage, 0, pszWide, -1, nullptr, 0, nullptr, nullptr);
  if (cb <= 0) return FALSE;
  // Twice the size asked for, so that a code page with longer sequences still fits.
  SIZE_T cbBuffer = static_cast<SIZE_T>(cb) * 2 + 2;
  auto* psz = static_cast<LPSTR>(LocalAlloc(LPTR, cbBuffer));
  if (!psz) return FALSE;
  if (WideCharToMultiByte(codePage, 0, pszWide, -1, psz, static_cast<int>(cbBuffer), nullptr, nullptr) <= 0) {
    LocalFree(psz);
    return FALSE;
  }
  *ppszOut = psz;
  return TRUE;
}

BOOL CDriverUtility::MultiByteToWideString(LPWSTR* ppszOut, LPCSTR pszText) {
  if (!ppszOut) return FALSE;
  *ppszOut = nullptr;
  if (!pszText) return FALSE;
  int cch = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, pszText, -1, nullptr, 0);
  if (cch <= 0) return FALSE;
  auto* psz = static_cast<LPWSTR>(LocalAlloc(LPTR, (static_cast<SIZE_T>(cch) + 1) * sizeof(WCHAR)));
  if (!psz) return FALSE;
  if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, pszText, -1, psz, cch + 1) <= 0) {
    LocalFree(psz);
    return FALSE;
  }
  *ppszOut = psz;
  return TRUE;
}

void CDriverUtility::FreePointerArray(LPVOID* ppArray, DWORD cCount) {
  if (!ppArray) return;
  for (DWORD i = 0; i < cCount; ++i) {
    if (ppArray[i]) {
      LocalFree(ppArray[i]);
      ppArray[i] = nullptr;
    }
  }
  LocalFree(ppArray);
}

BOOL CDriverUtility::SetDriverEnvironmentName(LPCWSTR pszEnvironment) {
  if (m_pszEnvironmentName) {
    LocalFree(m_pszEnvironmentName);
    m_pszEnvironmentName = nullptr;
  }
  if (!pszEnvironment || !pszEnvironment[0]) return TRUE;
  size_t cch = kv_wcslen(pszEnvironment);
  m_pszEnvironmentName = static_cast<LPWSTR>(LocalAlloc(LPTR, (cch + 1) * sizeof(WCHAR)));
  if (!m_pszEnvironmentName) return FALSE;
  for (size_t i = 0; i < cch; ++i) m_pszEnvironmentName[i] = pszEnvironment[i];
  return TRUE;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The decimal fraction at the start of the text, truncated; 0 when there is none.
DWORD LeadingNumber(LPCSTR psz) {
  double value = kv_atof(psz);
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<DWORD>(value);
}

// The decimal digits from psz up to "M" (or the end); other characters are skipped.
DWORD DigitsUpToM(LPCSTR psz) {
  DWORD value = 0;
  for (; *psz && *psz != 'M'; ++psz)
    if (*psz >= '0' && *psz <= '9') value = value * 10 + static_cast<DWORD>(*psz - '0');
  return value;
}

LPCSTR FindChar(LPCSTR psz, char c) {
  for (; *psz; ++psz)
    if (*psz == c) return psz;
  return nullptr;
}

// A text that starts with a letter ("M=256") carries its number from the third character.
LPCSTR AfterLetterPrefix(LPCSTR psz) {
  size_t n = 0;
  while (n < 2 && psz[n]) ++n;
  return psz + n;
}

}  // namespace

BOOL CDriverUtility::ParseMemoryToken(DWORD dwKind, LPCSTR pszText, LPDWORD pdwLow, LPDWORD pdwHigh) {
  if (!pszText || !pdwLow || !pdwHigh) return FALSE;
  if (dwKind == 3) {
    *pdwLow = LeadingNumber(pszText);
    LPCSTR dash = FindChar(pszText, '-');
    *pdwHigh = dash ? LeadingNumber(dash + 1) : *pdwLow;
    return TRUE;
  }
  DWORD value = IsAsciiLetter(pszText[0]) ? LeadingNumber(AfterLetterPrefix(pszText)) : LeadingNumber(pszText);
  *pdwLow = value;
  *pdwHigh = value;
  return TRUE;
}

DWORD CDriverUtility::ParseMemoryValue(LPCSTR pszText) {
  if (!pszText) return 0;
  if (IsAsciiLetter(pszText[0])) return LeadingNumber(AfterLetterPrefix(pszText));
  if (LPCSTR dash = FindChar(pszText, '-')) return DigitsUpToM(dash + 1);
  return DigitsUpToM(pszText);
}

bool HasDriverServices(POEMCUIPPARAM pParam) {
  return pParam && pParam->poemuiobj && pParam->poemuiobj->pOemUIProcs &&
         pParam->poemuiobj->pOemUIProcs->DrvGetDriverSetting && pParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting;
}
