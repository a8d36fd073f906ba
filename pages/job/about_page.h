// The About tab's page object, the one page of the printer's properties.
#pragma once
#include "pages/sheet_page.h"

class CAboutPage : public CSheetPage {};

INT_PTR CALLBACK AboutPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
