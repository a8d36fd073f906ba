// The Accounting tab's page object.
#pragma once
#include "pages/sheet_page.h"

class CAccountingPage : public CSheetPage {};

INT_PTR CALLBACK AccountingPageProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
