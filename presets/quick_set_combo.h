// Small helpers of the quick-set group's combo box and the name edits.
#pragma once
#include "platform/winuser.h"

// The text holds a character other than a blank.
bool HasNonBlank(LPCWSTR pszText);
// The combo's entry whose text equals the name exactly (names are case-sensitive);
// CB_ERR when none.
LRESULT FindExactComboEntry(HWND hCombo, LPCWSTR pszName);
// Selects that entry, when there is one.
void SelectExactComboEntry(HWND hCombo, LPCWSTR pszName);
