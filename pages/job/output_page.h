// The Output tab's page object.
#pragma once
#include "pages/sheet_page.h"

class COutputPage : public CSheetPage {};

INT_PTR CALLBACK OutputPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
