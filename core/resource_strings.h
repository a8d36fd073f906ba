// User-interface strings of the maker's resource module (KVDLGLIB), looked up by id in
// the process-wide interface language with its fall-back, and the small
// resource-related services beside them.
#pragma once
#include "core/driver_utility.h"
#include "platform/base.h"

// The interface language: one process-wide value, set whenever a utility object is
// constructed and changed by the language fall-back below.
extern LANGID g_wInterfaceLanguage;

// The buffer every LoadResString caller hands in, in characters.
inline constexpr int kResStringChars = 256;

// The string `uId` of `hModule` in the interface language. When the module has no
// string block in that language, the interface language becomes the module's first
// language of the same primary language, else English (United States), and the lookup
// is tried once more; the choice stays for the rest of the process. Copies at most
// cchBuffer - 1 characters and terminates; answers the number copied, 0 when the
// string is missing or empty (the caller then shows its own English text).
int LoadStringByLanguage(HMODULE hModule, UINT uId, LPWSTR pszBuffer, int cchBuffer);

// LoadStringByLanguage from the utility object's resource module into a buffer of
// kResStringChars characters.
UINT LoadResString(const CDriverUtility* pUtility, UINT uStringId, LPWSTR pszBuffer);

// The two-letter code of a language's data files ("DE", "HT", ...; "EN" for languages
// without one), terminated: pszCode holds three characters.
void GetLanguageCode(LANGID wLanguage, LPWSTR pszCode);

// TRUE when the machine's borderless-forms key has a value named after the form.
BOOL IsBorderlessForm(LPCWSTR pszFormName);
