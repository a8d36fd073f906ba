#include "pages/layout/effects_page.h"

#include "resource.h"

INT_PTR CALLBACK EffectsPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return LeastPageDlgProc(hDlg, uMsg, wParam, lParam, IDS_TAB_EFFECTS);
}
