// The Color tab's page object.
#pragma once
#include "pages/sheet_page.h"

// The colour-adjustment tables of the tab; they grow with the tab's body.
struct ColorAdjustTables {
  LPVOID pTables = nullptr;
};

class CColorPage : public CSheetPage {
 public:
  CUIUtility m_Utility;
  ColorAdjustTables m_Tables;
  DWORD m_bColorDisabled = 0;  // printer data "TarnDisableColor" switches colour off
};

INT_PTR CALLBACK ColorPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
