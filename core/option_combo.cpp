// The option-item layer's look-ups between a combo box of a tab and an option item.
#include <vector>

#include "core/driver_utility.h"
#include "platform/winuser.h"
#include "platform/wstr.h"

namespace {

// The text of a combo-box entry; false when it has none.
bool EntryText(HWND hCombo, LONG iEntry, std::vector<WCHAR>* pText) {
  LRESULT cch = SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(iEntry), 0);
  // CB_ERR is negative, so a bad index and an empty entry both end here.
  if (cch == CB_ERR || cch <= 0) return false;
  // The length message leaves out the terminator, hence the extra place.
  pText->assign(static_cast<size_t>(cch) + 1, 0);
  LRESULT got = SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(iEntry), reinterpret_cast<LPARAM>(pText->data()));
  if (got == CB_ERR || got <= 0) return false;
  (*pText)[static_cast<size_t>(got < cch ? got : cch)] = 0;
  return true;
}

}  // namespace

// Matches by exact text, because an entry's position in the combo box need not be the option's
// position in the item.
LONG CDriverUtility::FindOptionIndexOfComboItem(LONG iEntry, HWND hCombo, POPTITEM pItem) {
  if (!hCombo || !pItem || !pItem->pOptType || !pItem->pOptType->pOptParam) return -1;
  std::vector<WCHAR> text;
  if (!EntryText(hCombo, iEntry, &text)) return -1;
  for (LONG i = 0; i < static_cast<LONG>(pItem->pOptType->Count); ++i) {
    LPCWSTR name = pItem->pOptType->pOptParam[i].pData;
    // Values below 0x10000 are resource ids, and reading one as text would fault.
    if (reinterpret_cast<ULONG_PTR>(name) >= 0x10000 && kv_wcscmp(name, text.data()) == 0) return i;
  }
  return -1;
}

// Returns the first match, ignoring case. If the count fails it is negative, the loop never runs
// and the answer is -1.
LONG CDriverUtility::FindComboItemByText(HWND hCombo, LPCWSTR pszText) {
  if (!hCombo || !pszText) return -1;
  LRESULT count = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
  std::vector<WCHAR> text;
  for (LONG i = 0; i < count; ++i)
    if (EntryText(hCombo, i, &text) && kv_wcsicmp(text.data(), pszText) == 0) return i;
  return -1;
}
