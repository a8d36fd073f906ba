// Property sheets inside the platform: the pages behind HPROPSHEETPAGE, the sheets, and
// what the common property-sheet interface and the host's helpers reach of them.
#pragma once
#ifndef KV_IMPORTS_PROPSHEET
#error "internals of the platform module propsheet: for the modules that import it"
#endif

#include <string>
#include <vector>

#include "platform/host/propsheet.h"
#include "platform/prsht.h"

namespace kv::psh {

// A page: the sheet's copy of its PROPSHEETPAGEW (the caller's dwSize bytes, and at least
// the whole record, zero-filled beyond what the caller gave).
struct PageRecord {
  std::vector<uint8_t> bytes;
  bool tree = false;  // the common interface's tree page
  PROPSHEETPAGEW* psp() { return reinterpret_cast<PROPSHEETPAGEW*>(bytes.data()); }
};

// The live record of a page handle, or null.
PageRecord* FindPage(HPROPSHEETPAGE page);
// PSPCB_RELEASE and the record goes; for pages of a sheet once the sheet lets go of them.
void ReleasePage(HPROPSHEETPAGE page);
void MarkTreePage(HPROPSHEETPAGE page);
// The page's title: PSP_USETITLE's text or string, else the template's caption.
std::u16string PageTitle(HPROPSHEETPAGE page);

struct SheetPage {
  HPROPSHEETPAGE handle = nullptr;
  HWND hwnd = nullptr;
  bool changed = false;
};

struct Sheet {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  DWORD flags = 0;
  bool modal = false;
  PFNPROPSHEETCALLBACK callback = nullptr;
  std::vector<SheetPage> pages;
  int current = -1;
  bool done = false;     // the user is through: OK, or Cancel, or the close box
  bool applied = false;  // something was applied
  int restart = 0;       // ID_PSRESTARTWINDOWS, ID_PSREBOOTSYSTEM
  std::u16string caption;
  RECT page_area{};  // in dialog units of the sheet's client area
  bool kept = false;  // PropertySheetW deletes it, not the window's end
};

// The sheet of its window, or null; the sheet lives until its window is destroyed.
Sheet* FindSheet(HWND hwnd);

// What a user's click does; false when refused.
bool SwitchTo(Sheet& s, int index);
bool PressButton(Sheet& s, int button);
INT_PTR ResultOf(const Sheet& s);

// The sheet's tabs and the frame around its pages (sheet_paint.cpp).
void PaintSheet(Sheet& s, HDC dc);

// The modal sessions (sheet_sessions.cpp).
kv::host::SheetScript FindSheetScript(HWND sheet, const std::u16string& caption);
void RecordSheetSession(kv::host::SheetSession session);
int& SheetDepth();  // of the calling thread

}  // namespace kv::psh
