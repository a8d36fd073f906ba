// The Finishing tab's page object: it owns the poster state that several tabs read.
#pragma once
#include "pages/sheet_page.h"

class CFinishingPage : public CSheetPage {
 public:
  CFinishingPage() = default;
  // Frees the tab's buffer and its tile selection.
  ~CFinishingPage();

  DWORD m_bPosterSupported = 0;
  DWORD m_bPosterOn = 0;
  LONG m_lPosterOption = 0;         // 0..3 for 2 x 2 to 5 x 5 tiles
  LPVOID m_pBuffer = nullptr;       // local heap
  LPVOID m_pTileSelection = nullptr;  // local heap
};

INT_PTR CALLBACK FinishingPageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
