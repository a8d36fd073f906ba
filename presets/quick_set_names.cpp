// The fixed names of the quick sets: the default set's name, the prompt for a new name
// and the caption of the messages, and the tests of names reserved in any language.
#include "core/resource_strings.h"
#include "presets/quick_sets.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "resource.h"

void CQuickSets::LoadQuickSetTexts() {
  WCHAR text[kResStringChars];
  struct Text {
    UINT id;
    LPCWSTR english;
    LPWSTR out;
    DWORD cch;
  };
  const Text texts[] = {
      {IDS_QS_DEFAULT_NAME, u" Default Print Settings", m_szDefaultName, kQuickSetNameField},
      {IDS_QS_TYPE_NAME, u"Type new Quick Set name here", m_szPrompt, kQuickSetNameField},
      {IDS_QS_TITLE, u"Print Task Quicksets", m_szCaption, 256},
  };
  for (const Text& t : texts) {
    LPCWSTR from = LoadResString(&m_Utility, t.id, text) ? text : t.english;
    StringCchCopyNW(t.out, t.cch, from, t.cch - 1);
  }
}

bool CQuickSets::IsDefaultName(LPCWSTR pszName) const {
  return pszName && m_szDefaultName[0] && kv_wcscmp(pszName, m_szDefaultName) == 0;
}

BOOL CQuickSets::IsNameInAnyLanguage(LPCWSTR pszName, UINT uStringId) {
  if (!pszName) return FALSE;
  // The current language's text, which has its English fall-back, counts too.
  LPCWSTR current = uStringId == IDS_QS_DEFAULT_NAME ? m_szDefaultName : m_szPrompt;
  if (current[0] && kv_wcsicmp(current, pszName) == 0) return TRUE;
  LPWSTR strings = nullptr;
  m_Utility.LoadStringAllLanguages(m_Utility.m_hResourceModule, uStringId, &strings);
  if (!strings) return FALSE;
  BOOL found = FALSE;
  for (DWORD i = 0; i < kUILanguageCount && !found; ++i) {
    WCHAR name[kQuickSetNameField];
    StringCchCopyNW(name, kQuickSetNameField, strings + i * kCchLanguageString, kQuickSetNameChars);
    found = name[0] && kv_wcsicmp(name, pszName) == 0;
  }
  LocalFree(strings);
  return found;
}

BOOL CQuickSets::IsReservedQuickSetName(LPCWSTR pszName) { return IsNameInAnyLanguage(pszName, IDS_QS_DEFAULT_NAME); }

BOOL CQuickSets::IsQuickSetPromptText(LPCWSTR pszName) { return IsNameInAnyLanguage(pszName, IDS_QS_TYPE_NAME); }
