// Windows, messages and dialogs: the window manager of the host platform.
//
// The window manager is headless. A window is a record in one process-wide table
// (handles are never reused) with its class, window procedure, parent and children in
// z-order, id, styles, text, rectangle, show and enable state, window data and
// properties; it belongs to the thread that created it. Messages sent to a window of
// another thread are delivered on that thread (inside its GetMessageW, PeekMessageW,
// modal loop or its own cross-thread SendMessageW) while the sender waits.
//
// Geometry: one screen of 1920 x 1080 pixels at 96 dpi, with a work area of
// 1920 x 1040. A window's rectangle is kept in its parent's client coordinates (screen
// coordinates for a top-level window). The non-client area is made of the frame that
// the styles give (WS_BORDER 1 pixel, WS_DLGFRAME or a modal frame 3, WS_THICKFRAME 8
// with the padded border, WS_EX_CLIENTEDGE 2 more, WS_EX_STATICEDGE 1 more), a caption
// of 23 pixels for WS_CAPTION and scroll bars of 17 pixels for WS_VSCROLL and
// WS_HSCROLL. Right-to-left layouts (WS_EX_LAYOUTRTL, which children inherit unless
// the parent has WS_EX_NOINHERITLAYOUT) keep their style bits, but coordinates are not
// mirrored.
//
// Dialog units: every dialog uses one fixed mapping, the base units of an 8-point
// "MS Shell Dlg" at 96 dpi, 6 x 13 pixels, whatever font the template names:
// x pixels = MulDiv(x, 6, 4), y pixels = MulDiv(y, 13, 8) (so a 50 x 14 button is
// 75 x 23 pixels).
//
// Modal dialogs and message boxes run headless sessions that tests and kvhost script
// through platform/host/ui.h: with no script a modal dialog is created, initialised
// and then cancelled as Escape cancels it, and a message box gives the answer of a
// user who dismisses it (see MessageBoxW).
#pragma once
#include "platform/base.h"
#include "platform/resources.h"
#include "platform/styles.h"

// ---------------------------------------------------------------------------------
// Procedures and small records.

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(HIWORD(lp))))
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

typedef struct tagPOINTS {
  SHORT x;
  SHORT y;
} POINTS, *PPOINTS, *LPPOINTS;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
  DWORD lPrivate;
} MSG, *PMSG, *LPMSG;
static_assert(sizeof(MSG) == 48 && offsetof(MSG, wParam) == 16 && offsetof(MSG, time) == 32 &&
                  offsetof(MSG, pt) == 36,
              "MSG layout");

typedef struct tagWNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW, *PWNDCLASSEXW, *LPWNDCLASSEXW;
static_assert(sizeof(WNDCLASSEXW) == 80 && offsetof(WNDCLASSEXW, hInstance) == 24 &&
                  offsetof(WNDCLASSEXW, lpszClassName) == 64,
              "WNDCLASSEXW layout");

typedef struct tagWNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
} WNDCLASSW, *PWNDCLASSW, *LPWNDCLASSW;
static_assert(sizeof(WNDCLASSW) == 72 && offsetof(WNDCLASSW, lpszClassName) == 64, "WNDCLASSW layout");

typedef struct tagCREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;
static_assert(sizeof(CREATESTRUCTW) == 80 && offsetof(CREATESTRUCTW, cy) == 32 &&
                  offsetof(CREATESTRUCTW, style) == 48 && offsetof(CREATESTRUCTW, lpszName) == 56 &&
                  offsetof(CREATESTRUCTW, dwExStyle) == 72,
              "CREATESTRUCTW layout");

typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;
static_assert(sizeof(WINDOWPOS) == 40 && offsetof(WINDOWPOS, flags) == 32, "WINDOWPOS layout");

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;
static_assert(sizeof(NMHDR) == 24 && offsetof(NMHDR, code) == 16, "NMHDR layout");

typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;
static_assert(sizeof(HELPINFO) == 40 && offsetof(HELPINFO, hItemHandle) == 16 &&
                  offsetof(HELPINFO, MousePos) == 32,
              "HELPINFO layout");
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;
static_assert(sizeof(PAINTSTRUCT) == 72 && offsetof(PAINTSTRUCT, rcPaint) == 12, "PAINTSTRUCT layout");

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;
static_assert(sizeof(DRAWITEMSTRUCT) == 64 && offsetof(DRAWITEMSTRUCT, hwndItem) == 24 &&
                  offsetof(DRAWITEMSTRUCT, rcItem) == 40,
              "DRAWITEMSTRUCT layout");

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;
static_assert(sizeof(MEASUREITEMSTRUCT) == 32 && offsetof(MEASUREITEMSTRUCT, itemData) == 24,
              "MEASUREITEMSTRUCT layout");

typedef struct tagDELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
} DELETEITEMSTRUCT, *PDELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;
static_assert(sizeof(DELETEITEMSTRUCT) == 32 && offsetof(DELETEITEMSTRUCT, hwndItem) == 16,
              "DELETEITEMSTRUCT layout");

typedef struct tagCOMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
} COMPAREITEMSTRUCT, *PCOMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;
static_assert(sizeof(COMPAREITEMSTRUCT) == 56 && offsetof(COMPAREITEMSTRUCT, itemData2) == 40,
              "COMPAREITEMSTRUCT layout");

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

// The font record carried by the system metrics (and used by GDI).
#define LF_FACESIZE 32
typedef struct tagLOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
static_assert(sizeof(LOGFONTW) == 92 && offsetof(LOGFONTW, lfFaceName) == 28, "LOGFONTW layout");

typedef struct tagNONCLIENTMETRICSW {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  int iPaddedBorderWidth;
} NONCLIENTMETRICSW, *PNONCLIENTMETRICSW, *LPNONCLIENTMETRICSW;
static_assert(sizeof(NONCLIENTMETRICSW) == 504 && offsetof(NONCLIENTMETRICSW, lfMessageFont) == 408,
              "NONCLIENTMETRICSW layout");

// Dialog templates as resources store them: 16-bit aligned. The extended form
// (DLGTEMPLATEEX, signature 0xFFFF) has no declared record; the dialog manager reads
// both forms.
#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE;
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && offsetof(DLGTEMPLATE, cdit) == 8, "DLGTEMPLATE layout");
static_assert(sizeof(DLGITEMTEMPLATE) == 18 && offsetof(DLGITEMTEMPLATE, id) == 16, "DLGITEMTEMPLATE layout");
typedef DLGTEMPLATE* LPDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATEW;

// ---------------------------------------------------------------------------------
// Messages.

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE 0x0051
#define WM_HELP 0x0053
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_CHANGEUISTATE 0x0127
#define WM_UPDATEUISTATE 0x0128
#define WM_QUERYUISTATE 0x0129
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELAST 0x020E
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
#define WM_THEMECHANGED 0x031A
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SIZE types, WM_ACTIVATE states, WM_NCHITTEST answers, WM_NOTIFYFORMAT.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define NFR_ANSI 1
#define NFR_UNICODE 2
#define NF_QUERY 3
#define NF_REQUERY 4

// Mouse key states of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_SYSCOMMAND commands.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
#define SC_CONTEXTHELP 0xF180

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70

// Owner-drawn controls.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_INACTIVE 0x0080
#define ODS_NOACCEL 0x0100
#define ODS_NOFOCUSRECT 0x0200
#define ODS_COMBOBOXEDIT 0x1000

// ---------------------------------------------------------------------------------
// Classes.

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// The dialog class: the atom 32770 ("#32770").
#define WC_DIALOG (MAKEINTATOM(0x8002))

// Registration scope: a class registered without CS_GLOBALCLASS belongs to its
// instance; CreateWindowExW looks for the instance's class, then a global class, then a
// system class. The answer is the class atom (0 with ERROR_CLASS_ALREADY_EXISTS when the
// instance already has a class of that name).
KV_EXTERN_C KV_API ATOM RegisterClassExW(const WNDCLASSEXW* lpwcx);
KV_EXTERN_C KV_API ATOM RegisterClassW(const WNDCLASSW* lpWndClass);
// Fails with ERROR_CLASS_HAS_WINDOWS while windows of the class exist.
KV_EXTERN_C KV_API BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
KV_EXTERN_C KV_API BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx);
KV_EXTERN_C KV_API int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
KV_EXTERN_C KV_API UINT RegisterWindowMessageW(LPCWSTR lpString);


// ---------------------------------------------------------------------------------
// Creation and destruction.

#define CW_USEDEFAULT (static_cast<int>(0x80000000))
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0xffff)))

// WM_NCCREATE, WM_CREATE (a CREATESTRUCTW), then WM_SIZE and WM_MOVE. Child windows
// join their siblings at the bottom of the z-order, so that a dialog's controls keep
// their template order; top-level windows go to the top. A window without WS_CHILD
// that names a parent is owned by that window's top-level ancestor.
KV_EXTERN_C KV_API HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                        DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                        HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// The owned windows go first; then WM_DESTROY reaches the window and then its children
// (while all of them still exist) and WM_NCDESTROY the children and then the window.
// Only the owning thread may destroy a window (ERROR_ACCESS_DENIED).
KV_EXTERN_C KV_API BOOL DestroyWindow(HWND hWnd);
KV_EXTERN_C KV_API BOOL IsWindow(HWND hWnd);
KV_EXTERN_C KV_API BOOL IsWindowUnicode(HWND hWnd);
KV_EXTERN_C KV_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// ---------------------------------------------------------------------------------
// Window procedures and window data.

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// Dialog window data (in the dialog's window extra bytes).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT)))
#define DWLP_USER (DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC)))

// Non-negative indexes address the window extra bytes; an index past them fails with
// ERROR_INVALID_INDEX. Changing GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and
// WM_STYLECHANGED. GWLP_WNDPROC answers and takes the procedure itself, which
// CallWindowProcW calls.
KV_EXTERN_C KV_API LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
KV_EXTERN_C KV_API LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
KV_EXTERN_C KV_API LONG GetWindowLongW(HWND hWnd, int nIndex);
KV_EXTERN_C KV_API LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);
KV_EXTERN_C KV_API LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                           LPARAM lParam);
// Default behaviours: the window text (WM_NCCREATE takes the creation name, WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH), WM_CLOSE destroys the window, WM_HELP and
// WM_CONTEXTMENU go on to the parent of a child window (WM_HELP to the owner of a
// top-level one), WM_SETCURSOR asks the parent first and then sets the class cursor,
// WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE, WM_PAINT validates the window.
KV_EXTERN_C KV_API LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Properties: names compare without regard to case; MAKEINTATOM(n) and "#n" are the
// same name.
KV_EXTERN_C KV_API BOOL SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData);
KV_EXTERN_C KV_API HANDLE GetPropW(HWND hWnd, LPCWSTR lpString);
KV_EXTERN_C KV_API HANDLE RemovePropW(HWND hWnd, LPCWSTR lpString);

// Text: GetWindowTextW copies at most nMaxCount - 1 characters, always terminated, and
// answers the number copied.
KV_EXTERN_C KV_API BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);
KV_EXTERN_C KV_API int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
KV_EXTERN_C KV_API int GetWindowTextLengthW(HWND hWnd);

// ---------------------------------------------------------------------------------
// Messages and queues.

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)
#define MWMO_WAITALL 0x0001
#define MWMO_ALERTABLE 0x0002
#define MWMO_INPUTAVAILABLE 0x0004

// A thread has a message queue from its first use of the window manager (creating a
// window, PeekMessageW, SetTimer, ...). SendMessageW to a window of the calling thread
// calls its procedure; to a window of another thread it waits until that thread has
// handled the message, handling messages sent to the caller meanwhile. Messages sent
// to a thread that has ended answer 0.
KV_EXTERN_C KV_API LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// A null window posts to the calling thread.
KV_EXTERN_C KV_API BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// ERROR_INVALID_THREAD_ID when the thread has no queue.
KV_EXTERN_C KV_API BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
KV_EXTERN_C KV_API void PostQuitMessage(int nExitCode);
// Retrieval order: messages sent from other threads are handled first, then posted
// messages, WM_QUIT, WM_PAINT of visible windows with an update region, and WM_TIMER of
// due timers. A window filter takes that window and its descendants. GetMessageW waits
// (on the platform's clock while timers run) and answers 0 for WM_QUIT, -1 for a bad
// window filter.
KV_EXTERN_C KV_API BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
KV_EXTERN_C KV_API BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                     UINT wRemoveMsg);
KV_EXTERN_C KV_API BOOL WaitMessage(void);
KV_EXTERN_C KV_API DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                                   DWORD dwMilliseconds, DWORD dwWakeMask);
// There is no keyboard layout: key messages are not translated into characters.
KV_EXTERN_C KV_API BOOL TranslateMessage(const MSG* lpMsg);
// WM_TIMER with a timer procedure in lParam calls that procedure instead.
KV_EXTERN_C KV_API LRESULT DispatchMessageW(const MSG* lpMsg);
KV_EXTERN_C KV_API DWORD GetQueueStatus(UINT flags);
KV_EXTERN_C KV_API LONG GetMessageTime(void);
KV_EXTERN_C KV_API DWORD GetMessagePos(void);
KV_EXTERN_C KV_API BOOL InSendMessage(void);

// Timers follow the platform's clock (GetTickCount64, which tests may drive by hand).
// A timer is due once its period has passed since it was set or last fired; several
// periods passed at once give one WM_TIMER. The period is kept between 10 ms and
// 0x7FFFFFFF ms. A null window gets a new timer id.
#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF
KV_EXTERN_C KV_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
KV_EXTERN_C KV_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---------------------------------------------------------------------------------
// Show, enable, focus and activation.

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// Answers whether the window was visible before. A change sends WM_SHOWWINDOW and the
// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED pair; a window shown is invalidated.
KV_EXTERN_C KV_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
// Visible when it and all its ancestors have WS_VISIBLE.
KV_EXTERN_C KV_API BOOL IsWindowVisible(HWND hWnd);
// Answers whether the window was disabled before; a change sends WM_ENABLE, and a
// window disabled loses the focus.
KV_EXTERN_C KV_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
KV_EXTERN_C KV_API BOOL IsWindowEnabled(HWND hWnd);
KV_EXTERN_C KV_API BOOL IsIconic(HWND hWnd);
KV_EXTERN_C KV_API BOOL IsZoomed(HWND hWnd);

// Focus is per thread. SetFocus sends WM_KILLFOCUS to the window losing it (wParam the
// new one) and WM_SETFOCUS to the window taking it (wParam the old one) and answers the
// old one; a window of another thread is refused (ERROR_ACCESS_DENIED).
KV_EXTERN_C KV_API HWND SetFocus(HWND hWnd);
KV_EXTERN_C KV_API HWND GetFocus(void);
// One active (foreground) top-level window in the process: the last one shown with
// activation or made active.
KV_EXTERN_C KV_API HWND GetActiveWindow(void);
KV_EXTERN_C KV_API HWND SetActiveWindow(HWND hWnd);
KV_EXTERN_C KV_API HWND GetForegroundWindow(void);
KV_EXTERN_C KV_API BOOL SetForegroundWindow(HWND hWnd);
KV_EXTERN_C KV_API HWND GetCapture(void);
KV_EXTERN_C KV_API HWND SetCapture(HWND hWnd);
KV_EXTERN_C KV_API BOOL ReleaseCapture(void);
// No key is ever down.
KV_EXTERN_C KV_API SHORT GetKeyState(int nVirtKey);
KV_EXTERN_C KV_API SHORT GetAsyncKeyState(int vKey);
KV_EXTERN_C KV_API BOOL MessageBeep(UINT uType);

// ---------------------------------------------------------------------------------
// Relations.

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// The parent of a child window, the owner of a WS_POPUP window, else NULL.
KV_EXTERN_C KV_API HWND GetParent(HWND hWnd);
KV_EXTERN_C KV_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
KV_EXTERN_C KV_API HWND GetAncestor(HWND hwnd, UINT gaFlags);
KV_EXTERN_C KV_API HWND GetWindow(HWND hWnd, UINT uCmd);
KV_EXTERN_C KV_API HWND GetTopWindow(HWND hWnd);
KV_EXTERN_C KV_API HWND GetDesktopWindow(void);
KV_EXTERN_C KV_API BOOL IsChild(HWND hWndParent, HWND hWnd);
// Every descendant, each before its own children, in z-order; a null parent walks the
// top-level windows (as EnumWindows).
KV_EXTERN_C KV_API BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
KV_EXTERN_C KV_API BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
KV_EXTERN_C KV_API BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
KV_EXTERN_C KV_API HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);

// ---------------------------------------------------------------------------------
// Geometry.

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000
#define HWND_TOP (static_cast<HWND>(nullptr))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

// WM_WINDOWPOSCHANGING (whose record the procedure may change), then the change and
// WM_WINDOWPOSCHANGED with SWP_NOMOVE / SWP_NOSIZE added for what did not change.
KV_EXTERN_C KV_API BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                                     UINT uFlags);
KV_EXTERN_C KV_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
KV_EXTERN_C KV_API BOOL BringWindowToTop(HWND hWnd);
// Screen coordinates.
KV_EXTERN_C KV_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
KV_EXTERN_C KV_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
KV_EXTERN_C KV_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
KV_EXTERN_C KV_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A null window is the screen. Answers the horizontal offset in the low word and the
// vertical one in the high word.
KV_EXTERN_C KV_API int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
KV_EXTERN_C KV_API BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
// The topmost visible window (child windows included) at a screen point.
KV_EXTERN_C KV_API HWND WindowFromPoint(POINT Point);
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004
// A point in the parent's client coordinates; the parent itself when no child holds it.
KV_EXTERN_C KV_API HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
KV_EXTERN_C KV_API HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);

// Rectangles: right and bottom are exclusive; an empty rectangle has no area.
KV_EXTERN_C KV_API BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
KV_EXTERN_C KV_API BOOL SetRectEmpty(LPRECT lprc);
KV_EXTERN_C KV_API BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
KV_EXTERN_C KV_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
KV_EXTERN_C KV_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
KV_EXTERN_C KV_API BOOL IsRectEmpty(const RECT* lprc);
KV_EXTERN_C KV_API BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
KV_EXTERN_C KV_API BOOL PtInRect(const RECT* lprc, POINT pt);
// Both answer FALSE with an empty destination when the result has no area; UnionRect
// ignores an empty source.
KV_EXTERN_C KV_API BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
KV_EXTERN_C KV_API BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

// ---------------------------------------------------------------------------------
// Painting. Each top-level window draws into a picture of its own (wingdi.h gives the
// calls); a window's device context draws into its part of that picture, clipped to it.
// The update region is kept as its bounding rectangle.

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// A null rectangle is the whole client area; a null window invalidates every top-level
// window.
KV_EXTERN_C KV_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
KV_EXTERN_C KV_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
KV_EXTERN_C KV_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT at once when the window has an update region.
KV_EXTERN_C KV_API BOOL UpdateWindow(HWND hWnd);
// A region is taken as the whole client area.
KV_EXTERN_C KV_API BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
KV_EXTERN_C KV_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
KV_EXTERN_C KV_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
KV_EXTERN_C KV_API HDC GetDC(HWND hWnd);
KV_EXTERN_C KV_API HDC GetWindowDC(HWND hWnd);
KV_EXTERN_C KV_API int ReleaseDC(HWND hWnd, HDC hDC);

// ---------------------------------------------------------------------------------
// Drawing helpers of the window manager.

typedef struct tagDRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;
static_assert(sizeof(ICONINFO) == 32 && offsetof(ICONINFO, hbmMask) == 16, "ICONINFO layout");

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// DrawFrameControl.
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// DrawTextW.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// DrawIconEx.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

// Fills with the brush; a brush value of COLOR_* + 1 is that system colour's brush.
KV_EXTERN_C KV_API int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
KV_EXTERN_C KV_API int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
KV_EXTERN_C KV_API BOOL InvertRect(HDC hDC, const RECT* lprc);
// A dotted rectangle drawn with XOR: drawing it twice removes it.
KV_EXTERN_C KV_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
KV_EXTERN_C KV_API BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
KV_EXTERN_C KV_API BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
// Answers the text's height (from the rectangle's top; DT_VCENTER and DT_BOTTOM: the
// offset of the bottom); DT_CALCRECT only measures, into lprc. "&" marks the next
// character's underline unless DT_NOPREFIX.
KV_EXTERN_C KV_API int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
KV_EXTERN_C KV_API int DrawTextExW(HDC hdc, LPWSTR lpchText, int cchText, LPRECT lprc, UINT format,
                                   LPDRAWTEXTPARAMS lpdtp);
// The stock brush of a system colour.
KV_EXTERN_C KV_API HBRUSH GetSysColorBrush(int nIndex);
KV_EXTERN_C KV_API BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
KV_EXTERN_C KV_API BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                                   UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
// Copies of the icon's mask and colour bitmaps, which the caller deletes.
KV_EXTERN_C KV_API BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
KV_EXTERN_C KV_API HICON CreateIconIndirect(PICONINFO piconinfo);

// ---------------------------------------------------------------------------------
// System metrics, parameters and colours (fixed values of one 96-dpi screen).

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_CXFOCUSBORDER 83
#define SM_CYFOCUSBORDER 84
#define SM_CXPADDEDBORDER 92
#define SM_REMOTESESSION 0x1000

// Unknown indexes answer 0.
KV_EXTERN_C KV_API int GetSystemMetrics(int nIndex);

#define SPI_GETBORDER 0x0005
#define SPI_GETICONTITLELOGFONT 0x001F
#define SPI_GETMENUDROPALIGNMENT 0x001B
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_SETNONCLIENTMETRICS 0x002A
#define SPI_GETWORKAREA 0x0030
#define SPI_GETSCREENREADER 0x0046
#define SPI_GETFONTSMOOTHING 0x004A
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPI_GETKEYBOARDCUES 0x100A
#define SPI_GETFLATMENU 0x1022
#define SPI_GETDROPSHADOW 0x1024
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002

// The queries above. SPI_GETNONCLIENTMETRICS takes a record whose cbSize is 504 (or
// 500, without the padded border width): the fonts are "Segoe UI", 9 points. Other
// actions, and setting anything, fail with ERROR_INVALID_PARAMETER.
KV_EXTERN_C KV_API BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

// The default colours of the system's standard scheme; 0 for an unknown index.
KV_EXTERN_C KV_API DWORD GetSysColor(int nIndex);

// ---------------------------------------------------------------------------------
// Cursors, icons and images. Handles are opaque records of what was loaded (the
// module and resource, or the system cursor or icon); they are stable per resource.

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZE MAKEINTRESOURCEW(32640)
#define IDC_ICON MAKEINTRESOURCEW(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_SHIELD MAKEINTRESOURCEW(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// A null instance takes the system cursors and icons (IDC_*, IDI_*); otherwise the
// module's RT_GROUP_CURSOR / RT_GROUP_ICON / RT_BITMAP resource, failing with the
// resource lookup's error.
KV_EXTERN_C KV_API HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
KV_EXTERN_C KV_API HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
KV_EXTERN_C KV_API HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
// LR_LOADFROMFILE takes a Windows path, which must name an existing file.
KV_EXTERN_C KV_API HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
KV_EXTERN_C KV_API BOOL DestroyCursor(HCURSOR hCursor);
KV_EXTERN_C KV_API BOOL DestroyIcon(HICON hIcon);
// One cursor for the process; answers the previous one.
KV_EXTERN_C KV_API HCURSOR SetCursor(HCURSOR hCursor);
KV_EXTERN_C KV_API HCURSOR GetCursor(void);
// The pointer stands where it was last put (the screen's centre at first).
KV_EXTERN_C KV_API BOOL GetCursorPos(LPPOINT lpPoint);
KV_EXTERN_C KV_API BOOL SetCursorPos(int X, int Y);

// ---------------------------------------------------------------------------------
// Dialogs.

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#define IDTIMEOUT 32000

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Templates in the standard form or the extended form (DLGTEMPLATEEX) as the resource
// compiler writes them. Controls are created by class name or predefined atom
// (0x0080 button, 0x0081 edit, 0x0082 static, 0x0083 list box, 0x0084 scroll bar,
// 0x0085 combo box) with their ids, texts, styles and rectangles in dialog units; a
// class that nobody registered is created as a plain window of that class name, which
// keeps a check state for BM_SETCHECK / BM_GETCHECK. With DS_SETFONT the dialog and
// each control get WM_SETFONT; then WM_INITDIALOG (wParam the first control with
// WS_TABSTOP, lParam the parameter) and, when it answers TRUE, the focus goes to that
// control. A missing template answers NULL (or -1 for the modal forms) with the
// resource lookup's error.
KV_EXTERN_C KV_API HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                           DLGPROC lpDialogFunc, LPARAM dwInitParam);
KV_EXTERN_C KV_API HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate,
                                                   HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
// A modal dialog runs the session that tests or kvhost scripted for its template (see
// platform/host/ui.h) with its owner disabled; without a script the dialog is
// initialised and then gets WM_COMMAND IDCANCEL as Escape gives it. A dialog that is
// still open when its session is over ends with IDCANCEL.
KV_EXTERN_C KV_API INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                           DLGPROC lpDialogFunc, LPARAM dwInitParam);
KV_EXTERN_C KV_API INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                                   HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
KV_EXTERN_C KV_API BOOL EndDialog(HWND hDlg, INT_PTR nResult);
// Calls the dialog procedure; when it answers FALSE, the dialog manager's defaults.
// When it answers TRUE the result is DWLP_MSGRESULT, except for WM_INITDIALOG,
// WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and WM_QUERYDRAGICON,
// whose result is the answer itself.
KV_EXTERN_C KV_API LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
// Enter gives WM_COMMAND for the focused push button or the default id (IDOK when
// there is none), unless that button is disabled; Escape gives IDCANCEL; Tab moves the
// focus. Other messages for the dialog or its descendants are dispatched.
KV_EXTERN_C KV_API BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
KV_EXTERN_C KV_API BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// The system font's base units (8 x 16); dialogs use the mapping of the header's top.
KV_EXTERN_C KV_API LONG GetDialogBaseUnits(void);

KV_EXTERN_C KV_API HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
KV_EXTERN_C KV_API int GetDlgCtrlID(HWND hWnd);
KV_EXTERN_C KV_API LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                               LPARAM lParam);
KV_EXTERN_C KV_API BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
KV_EXTERN_C KV_API UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
// The text is decimal digits after optional spaces and, when signed, a "-"; trailing
// spaces are allowed. Anything else, or a value out of range, answers 0 with
// *lpTranslated FALSE.
KV_EXTERN_C KV_API BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
KV_EXTERN_C KV_API UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
// Through BM_SETCHECK and BM_GETCHECK to the controls. CheckRadioButton checks the
// button nIDCheckButton and clears every other child whose id lies in the range.
KV_EXTERN_C KV_API BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
KV_EXTERN_C KV_API UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
KV_EXTERN_C KV_API BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
// The next (or previous) visible, enabled control with WS_TABSTOP, cyclically,
// looking into children with WS_EX_CONTROLPARENT.
KV_EXTERN_C KV_API HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) visible, enabled control of hCtl's group (WS_GROUP starts a
// group), cyclically.
KV_EXTERN_C KV_API HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---------------------------------------------------------------------------------
// Message boxes.

#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_CANCELTRYCONTINUE 0x00000006
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONASTERISK 0x00000040
#define MB_USERICON 0x00000080
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFBUTTON4 0x00000300
#define MB_APPLMODAL 0x00000000
#define MB_SYSTEMMODAL 0x00001000
#define MB_TASKMODAL 0x00002000
#define MB_HELP 0x00004000
#define MB_NOFOCUS 0x00008000
#define MB_SETFOREGROUND 0x00010000
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000
#define MB_TOPMOST 0x00040000
#define MB_RIGHT 0x00080000
#define MB_RTLREADING 0x00100000
#define MB_SERVICE_NOTIFICATION 0x00200000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define MB_DEFMASK 0x00000F00
#define MB_MODEMASK 0x00003000
#define MB_MISCMASK 0x0000C000

// Answered by the script of platform/host/ui.h and recorded. Without a script the
// answer is the one of a user who dismisses the box: IDOK for MB_OK, IDCANCEL when the
// box has a Cancel button, IDNO for MB_YESNO, IDABORT for MB_ABORTRETRYIGNORE. A type
// with no such buttons fails with 0 and ERROR_INVALID_PARAMETER.
KV_EXTERN_C KV_API int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
KV_EXTERN_C KV_API int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId);
// The texts in the ANSI code page.
KV_EXTERN_C KV_API int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// ---------------------------------------------------------------------------------
// Help. Both are recorded for platform/host/ui.h and succeed.

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_CONTEXTMENU 0x000A
#define HELP_FINDER 0x000B
#define HELP_WM_HELP 0x000C
#define HELP_SETPOPUP_POS 0x000D
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203
#define HELP_TCARD 0x8000

// With HELP_WM_HELP and HELP_CONTEXTMENU, dwData points at pairs of control id and
// help id ending with a pair whose control id is 0.
KV_EXTERN_C KV_API BOOL WinHelpW(HWND hWndMain, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

// HTML Help, which programs reach at run time: "hhctrl.ocx" is a module of the
// system that exports HtmlHelpW.
#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_SET_WIN_TYPE 0x0004
#define HH_GET_WIN_TYPE 0x0005
#define HH_GET_WIN_HANDLE 0x0006
#define HH_DISPLAY_TEXT_POPUP 0x000E
#define HH_HELP_CONTEXT 0x000F
#define HH_TP_HELP_CONTEXTMENU 0x0010
#define HH_TP_HELP_WM_HELP 0x0011
#define HH_CLOSE_ALL 0x0012
#define HH_ALINK_LOOKUP 0x0013
#define HH_KEYWORD_LOOKUP 0x000D
#define HH_INITIALIZE 0x001C
#define HH_UNINITIALIZE 0x001D

typedef struct tagHH_POPUP {
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;
  LPCWSTR pszText;
  POINT pt;
  COLORREF clrForeground;
  COLORREF clrBackground;
  RECT rcMargins;
  LPCWSTR pszFont;
} HH_POPUP;
static_assert(sizeof(HH_POPUP) == 72 && offsetof(HH_POPUP, idString) == 16 && offsetof(HH_POPUP, pt) == 32 &&
                  offsetof(HH_POPUP, rcMargins) == 48 && offsetof(HH_POPUP, pszFont) == 64,
              "HH_POPUP layout");

typedef HWND(WINAPI* PFN_HTMLHELPW)(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);
// Display commands answer the (hidden) help window; HH_DISPLAY_TEXT_POPUP reads its
// HH_POPUP record; HH_CLOSE_ALL and unknown commands answer NULL.
KV_EXTERN_C KV_API HWND HtmlHelpW(HWND hwndCaller, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData);

// ---------------------------------------------------------------------------------
// Messages and notifications of the standard controls.

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#define BM_SETDONTCLICK 0x00F8
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SETRECT 0x00B3
#define EM_SETRECTNP 0x00B4
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_SETHANDLE 0x00BC
#define EM_GETHANDLE 0x00BD
#define EM_GETTHUMB 0x00BE
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_FMTLINES 0x00C8
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETTABSTOPS 0x00CB
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETMARGINS 0x00D3
#define EM_GETMARGINS 0x00D4
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6
#define EM_CHARFROMPOS 0x00D7
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_DIR 0x0145
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_SETEXTENDEDUI 0x0155
#define CB_GETEXTENDEDUI 0x0156
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETLOCALE 0x0159
#define CB_GETLOCALE 0x015A
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_GETHORIZONTALEXTENT 0x015D
#define CB_SETHORIZONTALEXTENT 0x015E
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_INITSTORAGE 0x0161
#define CB_GETCOMBOBOXINFO 0x0164
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_DIR 0x018D
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_ADDFILE 0x0196
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_SETLOCALE 0x01A5
#define LB_GETLOCALE 0x01A6
#define LB_SETCOUNT 0x01A7
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
