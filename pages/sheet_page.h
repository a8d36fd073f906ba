// What every tab's page object carries for the sheet: the sheet call's parameter block,
// the page's position among the sheet's pages and its title. The sheet assembly fills
// them before it makes the page; the resource module is the utility's first field.
#pragma once
#include "core/ui_utility.h"
#include "platform/oemdata.h"

class COemUIPlugin;
typedef struct _OEMUIPSPARAM OEMUIPSPARAM, *POEMUIPSPARAM;

// Page titles, in characters with the terminator.
inline constexpr DWORD kCchPageTitle = 50;

class CSheetPage : public CUIUtility {
 public:
  CSheetPage() = default;
  CSheetPage(const CSheetPage&) = delete;
  CSheetPage& operator=(const CSheetPage&) = delete;

  // The stored private device mode of the sheet; null outside a sheet.
  PrivateDevMode* StoredDevMode() const;

  POEMUIPSPARAM m_pSheetParam = nullptr;
  LONG m_iPageIndex = -1;  // -1 while the page is not among the sheet's pages
  WCHAR m_szTitle[kCchPageTitle] = {};
  COemUIPlugin* m_pPlugin = nullptr;
};

// What a tab does with the sheet's notifications while its own body is missing: the
// page context kept at WM_INITDIALOG; PSN_SETACTIVE raises the sheet's highest shown
// index to the page's position; PSN_KILLACTIVE records uTitleId (when not 0) as the
// stored device mode's last tab; PSN_APPLY commits the settings on the page of the
// highest shown index, reports the page's result to the sheet and, on that page,
// exports the applied settings. Without a page context the message is ignored with
// ERROR_INVALID_DATA.
INT_PTR LeastPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT uTitleId);
