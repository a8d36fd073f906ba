#include "pages/sheet_page.h"

#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/settings_commit.h"
#include "core/sheet_seams.h"
#include "platform/lasterror.h"
#include "platform/prsht.h"

PrivateDevMode* CSheetPage::StoredDevMode() const {
  return m_pSheetParam ? static_cast<PrivateDevMode*>(m_pSheetParam->pOEMDM) : nullptr;
}

namespace {

// The sheet's answer to the page's result, as the page reports it to the sheet.
LONG_PTR ReportPageResult(const CSheetPage* pPage) {
  const auto* record = pPage->m_pSheetParam ? static_cast<SheetRecord*>(pPage->m_pSheetParam->pOEMUserData) : nullptr;
  if (!record || !record->pfnComPropSheet || pPage->m_iPageIndex < 0 ||
      pPage->m_iPageIndex >= static_cast<LONG>(kMaxSheetPages))
    return 0;
  return record->pfnComPropSheet(record->hComPropSheet, CPSFUNC_SET_RESULT,
                                 reinterpret_cast<LPARAM>(record->ahPages[pPage->m_iPageIndex]), CPSUI_OK);
}

}  // namespace

INT_PTR LeastPageDlgProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM lParam, UINT uTitleId) {
  if (uMsg == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    if (page && page->lParam) {
      SetWindowLongPtrW(hDlg, DWLP_USER, page->lParam);
      return TRUE;
    }
  }
  auto* context = reinterpret_cast<PageContext*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (!context) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (uMsg != WM_NOTIFY || !lParam) return FALSE;
  auto* page = static_cast<CSheetPage*>(context->apSlots[0]);
  auto* handler = static_cast<CFeatureUIHandler*>(context->apSlots[1]);
  if (!page || !handler) return FALSE;

  switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    case PSN_SETACTIVE:
      if (page->m_iPageIndex > handler->m_iHighestTabShown) handler->m_iHighestTabShown = page->m_iPageIndex;
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
      return TRUE;
    case PSN_KILLACTIVE:
      // The next sheet opens on the tab that was left last.
      if (uTitleId)
        if (PrivateDevMode* stored = page->StoredDevMode()) stored->dwLastTabTitleId = static_cast<LONG>(uTitleId);
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
      return TRUE;
    case PSN_APPLY: {
      // Only the page shown with the highest position writes the device modes, so that
      // they are written once, after every shown page has applied its rules.
      const bool last = page->m_iPageIndex >= 0 && page->m_iPageIndex == handler->m_iHighestTabShown;
      if (last) CommitSettingsToDevMode(page->m_pPlugin);
      if (page->m_pPlugin) page->m_pPlugin->QuickSets()->m_bSheetChanged = 0;
      const LONG_PTR answer = ReportPageResult(page);
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, answer > 0 ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
      if (last) page->m_pPlugin->Seams().ExportSettingsOnApply(page->m_pPlugin, u"Printing/");
      return TRUE;
    }
    default:
      return FALSE;
  }
}
