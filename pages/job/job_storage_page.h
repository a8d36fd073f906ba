// The Job Storage tab's page object, with a second utility of its own.
#pragma once
#include "pages/sheet_page.h"

class CJobStoragePage : public CSheetPage {
 public:
  CUIUtility m_Utility;
};

INT_PTR CALLBACK JobStoragePageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
