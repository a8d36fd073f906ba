// Property sheets: pages made from dialog templates (PROPSHEETPAGEW), the sheet that holds
// them (PROPSHEETHEADERW, PropertySheetW), the notifications a page gets (PSN_*) and the
// messages a page sends its sheet (PSM_*, with the PropSheet_* helpers). Layouts are those
// of 64-bit Windows.
//
// The sheet is headless like every window here: a dialog with a row of tabs (kept by the
// sheet itself, not a tab control), the pages as child dialogs of one size, and the OK,
// Cancel, Apply (ID_APPLY_NOW) and, with PSH_HASHELP, Help buttons. A page is created
// when it is first shown, with WM_INITDIALOG's lParam pointing at the sheet's copy of its
// PROPSHEETPAGEW. Leaving a page asks it first (PSN_KILLACTIVE, a nonzero DWLP_MSGRESULT
// keeps it); the new page gets PSN_SETACTIVE (-1 passes it over for the next page). OK
// and Apply send PSN_KILLACTIVE to the current page and then PSN_APPLY to every page
// created so far, in page order; PSNRET_INVALID makes that page current and
// PSNRET_INVALID_NOCHANGEPAGE keeps the current one, and the sheet stays open. Cancel
// asks the current page (PSN_QUERYCANCEL, nonzero refuses) and sends PSN_RESET to every
// created page. Apply is enabled while any page has said PSM_CHANGED without a later
// PSM_UNCHANGED or apply.
//
// A modal sheet (PropertySheetW without PSH_MODELESS) runs a headless session that tests
// and kvhost script through platform/host/propsheet.h; without a script the sheet is
// created, its start page shown and then cancelled as Escape cancels it.
#pragma once
#include "platform/base.h"
#include "platform/winuser.h"

typedef struct _PROPSHEETPAGEW PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND hwnd, UINT uMsg, LPPROPSHEETPAGEW ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwndDlg, UINT uMsg, LPARAM lParam);

// PROPSHEETPAGEW.dwFlags.
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000
#define PSP_USEFUSIONCONTEXT 0x00004000

// Messages of a page's callback (PSP_USECALLBACK).
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

struct _PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCWSTR pszTemplate;
    LPCDLGTEMPLATEW pResource;  // PSP_DLGINDIRECT
  };
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszTitle;  // PSP_USETITLE: a text or a string id of hInstance
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKW pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;  // PSP_USEFUSIONCONTEXT: active while the page's dialog is made
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
};
static_assert(sizeof(PROPSHEETPAGEW) == 104 && offsetof(PROPSHEETPAGEW, hInstance) == 8 &&
                  offsetof(PROPSHEETPAGEW, pszTemplate) == 16 && offsetof(PROPSHEETPAGEW, hIcon) == 24 &&
                  offsetof(PROPSHEETPAGEW, pszTitle) == 32 && offsetof(PROPSHEETPAGEW, pfnDlgProc) == 40 &&
                  offsetof(PROPSHEETPAGEW, lParam) == 48 && offsetof(PROPSHEETPAGEW, pfnCallback) == 56 &&
                  offsetof(PROPSHEETPAGEW, pcRefParent) == 64 && offsetof(PROPSHEETPAGEW, pszHeaderTitle) == 72 &&
                  offsetof(PROPSHEETPAGEW, pszHeaderSubTitle) == 80 && offsetof(PROPSHEETPAGEW, hActCtx) == 88 &&
                  offsetof(PROPSHEETPAGEW, hbmHeader) == 96,
              "PROPSHEETPAGEW layout");
// The sizes of the record's earlier versions, which callers may still give in dwSize.
#define PROPSHEETPAGEW_V1_SIZE 72
#define PROPSHEETPAGEW_V2_SIZE 88
#define PROPSHEETPAGEW_V3_SIZE 96
#define PROPSHEETPAGEW_V4_SIZE 104

// PROPSHEETHEADERW.dwFlags.
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
#define PSH_NOCONTEXTHELP 0x02000000

// Messages of the sheet's callback (PSH_USECALLBACK).
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

typedef struct _PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCWSTR pszIcon;
  };
  LPCWSTR pszCaption;  // a text or a string id of hInstance
  UINT nPages;
  union {
    UINT nStartPage;
    LPCWSTR pStartPage;  // PSH_USEPSTARTPAGE: the title of the start page
  };
  union {
    LPCPROPSHEETPAGEW ppsp;  // PSH_PROPSHEETPAGE
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
  union {
    HBITMAP hbmWatermark;
    LPCWSTR pszbmWatermark;
  };
  HPALETTE hplWatermark;
  union {
    HBITMAP hbmHeader;
    LPCWSTR pszbmHeader;
  };
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;
static_assert(sizeof(PROPSHEETHEADERW) == 96 && offsetof(PROPSHEETHEADERW, hwndParent) == 8 &&
                  offsetof(PROPSHEETHEADERW, hInstance) == 16 && offsetof(PROPSHEETHEADERW, hIcon) == 24 &&
                  offsetof(PROPSHEETHEADERW, pszCaption) == 32 && offsetof(PROPSHEETHEADERW, nPages) == 40 &&
                  offsetof(PROPSHEETHEADERW, nStartPage) == 48 && offsetof(PROPSHEETHEADERW, ppsp) == 56 &&
                  offsetof(PROPSHEETHEADERW, pfnCallback) == 64 && offsetof(PROPSHEETHEADERW, hbmWatermark) == 72 &&
                  offsetof(PROPSHEETHEADERW, hplWatermark) == 80 && offsetof(PROPSHEETHEADERW, hbmHeader) == 88,
              "PROPSHEETHEADERW layout");
#define PROPSHEETHEADERW_V1_SIZE 72
#define PROPSHEETHEADERW_V2_SIZE 96

// What a modal PropertySheetW answers besides 1 (something was applied) and 0 (nothing
// was): a page asked for a restart (PSM_RESTARTWINDOWS, PSM_REBOOTSYSTEM).
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// Control ids on the sheet.
#define ID_APPLY_NOW 0x3021
#define ID_PSHELP IDHELP

// Notifications to a page: WM_NOTIFY with a PSHNOTIFY, from the sheet, id 0.
#define PSN_FIRST (0U - 200U)
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSN_GETOBJECT (PSN_FIRST - 10)
#define PSN_TRANSLATEACCELERATOR (PSN_FIRST - 12)
#define PSN_QUERYINITIALFOCUS (PSN_FIRST - 13)

// A page's answers to PSN_APPLY (in DWLP_MSGRESULT).
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

// lParam: PSN_APPLY TRUE for OK (FALSE for Apply), PSN_RESET TRUE when the close box
// ended the sheet, PSN_KILLACTIVE TRUE when OK or Apply leaves the page.
typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;
static_assert(sizeof(PSHNOTIFY) == 32 && offsetof(PSHNOTIFY, lParam) == 24, "PSHNOTIFY layout");

// Messages to the sheet.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEW (WM_USER + 120)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTW (WM_USER + 121)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_INSERTPAGE (WM_USER + 119)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)
#define PSM_RECALCPAGESIZES (WM_USER + 136)
#define PSM_SETTITLE PSM_SETTITLEW

// PSM_PRESSBUTTON.
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define PSBTN_MAX 6

#define KV_PSM(h, m, w, l) SendMessageW((h), (m), static_cast<WPARAM>(w), static_cast<LPARAM>(l))
#define PropSheet_SetCurSel(hDlg, hpage, index) KV_PSM(hDlg, PSM_SETCURSEL, index, reinterpret_cast<LPARAM>(hpage))
#define PropSheet_SetCurSelByID(hDlg, id) KV_PSM(hDlg, PSM_SETCURSELID, 0, id)
#define PropSheet_RemovePage(hDlg, index, hpage) KV_PSM(hDlg, PSM_REMOVEPAGE, index, reinterpret_cast<LPARAM>(hpage))
#define PropSheet_AddPage(hDlg, hpage) KV_PSM(hDlg, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hpage))
#define PropSheet_InsertPage(hDlg, index, hpage) KV_PSM(hDlg, PSM_INSERTPAGE, index, reinterpret_cast<LPARAM>(hpage))
#define PropSheet_Changed(hDlg, hwnd) KV_PSM(hDlg, PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd), 0)
#define PropSheet_UnChanged(hDlg, hwnd) KV_PSM(hDlg, PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd), 0)
#define PropSheet_RestartWindows(hDlg) KV_PSM(hDlg, PSM_RESTARTWINDOWS, 0, 0)
#define PropSheet_RebootSystem(hDlg) KV_PSM(hDlg, PSM_REBOOTSYSTEM, 0, 0)
#define PropSheet_CancelToClose(hDlg) PostMessageW((hDlg), PSM_CANCELTOCLOSE, 0, 0)
#define PropSheet_QuerySiblings(hDlg, wp, lp) KV_PSM(hDlg, PSM_QUERYSIBLINGS, wp, lp)
#define PropSheet_Apply(hDlg) KV_PSM(hDlg, PSM_APPLY, 0, 0)
#define PropSheet_SetTitle(hDlg, wStyle, lpszText) KV_PSM(hDlg, PSM_SETTITLEW, wStyle, reinterpret_cast<LPARAM>(lpszText))
#define PropSheet_PressButton(hDlg, iButton) PostMessageW((hDlg), PSM_PRESSBUTTON, static_cast<WPARAM>(iButton), 0)
#define PropSheet_GetTabControl(hDlg) reinterpret_cast<HWND>(KV_PSM(hDlg, PSM_GETTABCONTROL, 0, 0))
#define PropSheet_IsDialogMessage(hDlg, pMsg) static_cast<BOOL>(KV_PSM(hDlg, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)))
#define PropSheet_GetCurrentPageHwnd(hDlg) reinterpret_cast<HWND>(KV_PSM(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0))
#define PropSheet_HwndToIndex(hDlg, hwnd) static_cast<int>(KV_PSM(hDlg, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(hwnd), 0))
#define PropSheet_IndexToHwnd(hDlg, i) reinterpret_cast<HWND>(KV_PSM(hDlg, PSM_INDEXTOHWND, i, 0))
#define PropSheet_PageToIndex(hDlg, hpage) static_cast<int>(KV_PSM(hDlg, PSM_PAGETOINDEX, 0, reinterpret_cast<LPARAM>(hpage)))
#define PropSheet_IndexToPage(hDlg, i) reinterpret_cast<HPROPSHEETPAGE>(KV_PSM(hDlg, PSM_INDEXTOPAGE, i, 0))
#define PropSheet_IdToIndex(hDlg, id) static_cast<int>(KV_PSM(hDlg, PSM_IDTOINDEX, 0, id))
#define PropSheet_IndexToId(hDlg, i) KV_PSM(hDlg, PSM_INDEXTOID, i, 0)
#define PropSheet_GetResult(hDlg) KV_PSM(hDlg, PSM_GETRESULT, 0, 0)
#define PropSheet_RecalcPageSizes(hDlg) KV_PSM(hDlg, PSM_RECALCPAGESIZES, 0, 0)

// A page of its own copy of the record (dwSize bytes, so callers may append data of their
// own); PSPCB_ADDREF goes to its callback. Null with ERROR_INVALID_PARAMETER for a
// record smaller than the first version, without a template or without a dialog
// procedure.
KV_EXTERN_C KV_API HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW constPropSheetPagePointer);
// For a page that no sheet took: PSPCB_RELEASE, and the page is gone. A page in a sheet
// goes with the sheet (or PSM_REMOVEPAGE).
KV_EXTERN_C KV_API BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
// Modal: 1 when something was applied (OK, or Apply at least once), 0 when nothing was,
// ID_PSRESTARTWINDOWS or ID_PSREBOOTSYSTEM when a page asked for it, -1 on failure (no
// pages, a page that cannot be made). PSH_MODELESS answers the sheet's window: once the
// user is done, PSM_GETCURRENTPAGEHWND answers NULL and PSM_GETRESULT the result, and the
// caller destroys the window.
KV_EXTERN_C KV_API INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph);
