/*
 * Reads strings straight from a module's string blocks so that the language can be chosen, and
 * maps languages to data-file codes. LoadResString passes the utility's module to
 * LoadStringByLanguage, which searches in g_wInterfaceLanguage. If the block lacks that language,
 * nested enumeration callbacks (types, first block, languages) pick another and store it in the
 * global, which affects later lookups and the choice of data file in ExtractResourceDataFile.
 * IsBorderlessForm stands apart and only queries the registry.
 */
#include "core/resource_strings.h"

#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/wstr.h"

LANGID g_wInterfaceLanguage = 0;

namespace {

constexpr LANGID kEnglishUnitedStates = 0x0409;

struct FallbackSearch {
  LANGID wanted;
};

// Stops at the first language with the same primary part; until then each miss sets English.
// Wanting 0x0C07 from a module with 0x0409 and 0x0407, the first call sets English and the second
// replaces it with 0x0407.
BOOL CALLBACK PickLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam) {
  const auto* search = reinterpret_cast<const FallbackSearch*>(lParam);
  if (PRIMARYLANGID(wLanguage) == PRIMARYLANGID(search->wanted)) {
    g_wInterfaceLanguage = wLanguage;
    return FALSE;
  }
  g_wInterfaceLanguage = kEnglishUnitedStates;
  return TRUE;
}

// Only the languages of the first string block count.
BOOL CALLBACK FirstStringBlock(HMODULE hModule, LPCWSTR lpType, LPWSTR lpName, LONG_PTR lParam) {
  EnumResourceLanguagesW(hModule, lpType, lpName, PickLanguage, lParam);
  return FALSE;
}

BOOL CALLBACK StringType(HMODULE hModule, LPWSTR lpType, LONG_PTR lParam) {
  // A type may be a number or a name. The number has to be recognised first, because comparing it
  // as text would read from an invalid address.
  const bool is_string = IS_INTRESOURCE(lpType) ? reinterpret_cast<ULONG_PTR>(lpType) == 6
                                                 : lstrcmpiW(lpType, u"RT_STRING") == 0;
  if (is_string) EnumResourceNamesW(hModule, lpType, FirstStringBlock, lParam);
  return TRUE;
}

// Chooses a new interface language from the languages the module has, with the one
// that was not found as the wanted one (the search overwrites the global as it goes).
void ChooseFallbackLanguage(HMODULE hModule) {
  FallbackSearch search{g_wInterfaceLanguage};
  EnumResourceTypesW(hModule, StringType, reinterpret_cast<LONG_PTR>(&search));
}

}  // namespace

int LoadStringByLanguage(HMODULE hModule, UINT uId, LPWSTR pszBuffer, int cchBuffer) {
  if (!pszBuffer || cchBuffer <= 0) return 0;
  pszBuffer[0] = 0;
  // Block numbers are 16-bit resource ids.
  if (uId / 16 + 1 > 0xFFFF) return 0;
  // Each block holds sixteen strings and blocks count from 1. Id 4255 gives 4255 / 16 + 1 = block
  // 266 and position 4255 % 16 = 15; id 832 gives block 53, position 0.
  LPCWSTR block = MAKEINTRESOURCEW(uId / 16 + 1);
  HRSRC hInfo = FindResourceExW(hModule, RT_STRING, block, g_wInterfaceLanguage);
  if (!hInfo) {
    // Only a missing language starts the fall-back; any other error, such as a block that does not
    // exist, leaves the interface language unchanged.
    if (GetLastError() != ERROR_RESOURCE_LANG_NOT_FOUND) return 0;
    ChooseFallbackLanguage(hModule);
    hInfo = FindResourceExW(hModule, RT_STRING, block, g_wInterfaceLanguage);
    if (!hInfo) return 0;
  }
  HGLOBAL hData = LoadResource(hModule, hInfo);
  const auto* entry = hData ? static_cast<const WCHAR*>(LockResource(hData)) : nullptr;
  if (!entry) return 0;
  // A block is sixteen counted strings; a short or damaged block ends the walk.
  const WCHAR* end = entry + SizeofResource(hModule, hInfo) / sizeof(WCHAR);
  // An entry is a length word followed by that many characters without a terminator, so each step
  // moves on by 1 + length. Testing entry against end first keeps the subtraction from wrapping.
  for (UINT i = 0; i < uId % 16; ++i) {
    if (entry >= end || static_cast<size_t>(end - entry - 1) < *entry) return 0;
    entry += 1 + *entry;
  }
  if (entry >= end) return 0;
  const size_t length = *entry;
  if (length == 0 || static_cast<size_t>(end - entry - 1) < length) return 0;
  // One place is kept for the terminator: a string of 300 characters in a buffer of 256 gives 255
  // characters and the terminator at index 255.
  const int copied = length < static_cast<size_t>(cchBuffer) ? static_cast<int>(length) : cchBuffer - 1;
  for (int k = 0; k < copied; ++k) pszBuffer[k] = entry[1 + k];
  pszBuffer[copied] = 0;
  return copied;
}

UINT LoadResString(const CDriverUtility* pUtility, UINT uStringId, LPWSTR pszBuffer) {
  if (!pUtility) {
    if (pszBuffer) pszBuffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(LoadStringByLanguage(pUtility->m_hResourceModule, uStringId, pszBuffer, kResStringChars));
}

void GetLanguageCode(LANGID wLanguage, LPWSTR pszCode) {
  if (!pszCode) return;
  // Stays in force for primary languages that the switch does not list.
  const char* code = "EN";
  switch (PRIMARYLANGID(wLanguage)) {
    case 1: code = "AR"; break;
    case 3: code = "CA"; break;
    // The one primary language split by its sublanguage: 0x0404 has sublanguage 1 and gives "HT",
    // while 0x0804 has 2 and gives "HC".
    case 4: code = SUBLANGID(wLanguage) == 1 ? "HT" : "HC"; break;
    case 5: code = "CS"; break;
    case 6: code = "DA"; break;
    case 7: code = "DE"; break;
    case 8: code = "EL"; break;
    case 10: code = "ES"; break;
    case 11: code = "FI"; break;
    case 12: code = "FR"; break;
    case 13: code = "HE"; break;
    case 14: code = "HU"; break;
    case 16: code = "IT"; break;
    case 17: code = "JA"; break;
    case 18: code = "KO"; break;
    case 19: code = "NL"; break;
    case 20: code = "NO"; break;
    case 21: code = "PL"; break;
    case 22: code = "PT"; break;
    case 25: code = "RU"; break;
    case 27: code = "SK"; break;
    case 29: code = "SV"; break;
    case 30: code = "TH"; break;
    case 31: code = "TR"; break;
    default: break;
  }
  pszCode[0] = static_cast<WCHAR>(code[0]);
  pszCode[1] = static_cast<WCHAR>(code[1]);
  pszCode[2] = 0;
}

BOOL IsBorderlessForm(LPCWSTR pszFormName) {
  if (!pszFormName) return FALSE;
  HKEY hKey = nullptr;
  // Opens the key, or creates it empty when it is missing. A new key has no values and a failed
  // call returns at once, so both answer FALSE.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvane\\KV Unidrv\\Borderless Forms", 0, nullptr, 0,
                      KEY_QUERY_VALUE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
    return FALSE;
  BYTE data[520];
  DWORD cbData = sizeof(data);
  // Only the existence of the value matters; its type is not asked for and its data is not looked
  // at.
  const LSTATUS status = RegQueryValueExW(hKey, pszFormName, nullptr, nullptr, data, &cbData);
  RegCloseKey(hKey);
  // A value longer than the buffer still names the form.
  return status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
}
