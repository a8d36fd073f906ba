// The standard controls beyond their messages (which winuser.h holds): scroll-bar
// information and the scroll-bar functions, combo-box information.
//
// The standard classes ("Button", "Edit", "Static", "ListBox", "ComboBox",
// "ScrollBar") are there from the first window made, as the system's are. Their
// behaviour is Win32's:
// - Messages that set a selection, a check or a position send no notification; what
//   a user does sends what it sends on Windows (see platform/host/ui_user.h).
// - Buttons: BS_AUTOCHECKBOX, BS_AUTO3STATE and BS_AUTORADIOBUTTON check themselves
//   on a click (BM_CLICK, a mouse click, the space bar) before BN_CLICKED goes to the
//   parent; an automatic radio button clears the other radio buttons of its group
//   (the siblings from the WS_GROUP control before it to the next one). Group boxes
//   take no clicks. BS_OWNERDRAW buttons are drawn by the parent (WM_DRAWITEM).
// - Statics with SS_NOTIFY send STN_CLICKED, STN_DBLCLK and STN_ENABLE/STN_DISABLE.
//   SS_ICON and SS_BITMAP load their image from the creating module by the template's
//   ordinal or name; an icon sizes the control to itself.
// - Edits: WM_SETTEXT sends EN_UPDATE and EN_CHANGE at once (a multi-line edit sends
//   neither) and clears the modification flag, which typing and EM_REPLACESEL set.
//   EM_LIMITTEXT bounds what is typed or replaced (EN_MAXTEXT when it refuses), not
//   WM_SETTEXT; the default limit is 32767 characters and 0 means 0x7FFFFFFE
//   (0xFFFFFFFF multi-line). ES_NUMBER refuses non-digits typed (WM_CHAR), as
//   Windows does; EM_REPLACESEL is not filtered. EN_SETFOCUS and EN_KILLFOCUS follow
//   the focus.
// - List and combo boxes: LB_ERR / CB_ERR (-1) and LB_ERRSPACE / CB_ERRSPACE (-2).
//   Sorted boxes insert in order without regard to case (the word sort of
//   CompareStringW; owner-drawn boxes without strings ask the parent with
//   WM_COMPAREITEM). LB_FINDSTRING / CB_FINDSTRING match a prefix, the EXACT forms
//   the whole text, both without regard to case, from the item after wParam to the
//   end and on from the top back to wParam (-1: the whole list). Deleting an item
//   with nonzero item data sends WM_DELETEITEM. Owner-drawn boxes send
//   WM_MEASUREITEM while they are made (a fixed combo box twice: item -1 for the
//   selection field, then item 0) and WM_DRAWITEM for each item when painted (a
//   drop-down list's selection field with ODS_COMBOBOXEDIT, item -1 when nothing is
//   selected); the device context is what BeginPaint hands out. A drop-down combo box
//   (not CBS_SIMPLE) is as tall as its selection field (items 13 pixels, the field 15,
//   the box 21) and keeps the template's height as its dropped height. CBS_DROPDOWN
//   and CBS_SIMPLE have an "Edit" child (id 1001) whose changes come to the parent as
//   CBN_EDITUPDATE and CBN_EDITCHANGE.
// - Scroll bars do not move themselves: a user's scroll sends WM_HSCROLL (WM_VSCROLL
//   with SBS_VERT) and SB_ENDSCROLL, and the parent sets the position. The position
//   is kept within min .. max - max(page - 1, 0).
#pragma once
#include "platform/winuser.h"

// The scroll-bar styles (SBS_*) are in styles.h.

// ---------------------------------------------------------------------------------
// Scroll bars.

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT

typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
static_assert(sizeof(SCROLLINFO) == 28 && offsetof(SCROLLINFO, nPage) == 16 && offsetof(SCROLLINFO, nTrackPos) == 24,
              "SCROLLINFO layout");

// SB_CTL goes to a scroll-bar control (SBM_SETSCROLLINFO ...); SB_HORZ and SB_VERT
// are the window's own scroll bars, kept for windows with WS_HSCROLL / WS_VSCROLL or
// once set. SetScrollInfo answers the new position; a record whose cbSize is not 28
// fails (0, ERROR_INVALID_PARAMETER).
KV_EXTERN_C KV_API int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
KV_EXTERN_C KV_API BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
// Answers the previous position.
KV_EXTERN_C KV_API int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
KV_EXTERN_C KV_API int GetScrollPos(HWND hWnd, int nBar);
KV_EXTERN_C KV_API BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
KV_EXTERN_C KV_API BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
KV_EXTERN_C KV_API BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
KV_EXTERN_C KV_API BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---------------------------------------------------------------------------------
// Combo boxes.

#define STATE_SYSTEM_UNAVAILABLE 0x00000001
#define STATE_SYSTEM_PRESSED 0x00000008
#define STATE_SYSTEM_INVISIBLE 0x00008000

typedef struct tagCOMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;
  HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;
static_assert(sizeof(COMBOBOXINFO) == 64 && offsetof(COMBOBOXINFO, stateButton) == 36 &&
                  offsetof(COMBOBOXINFO, hwndCombo) == 40 && offsetof(COMBOBOXINFO, hwndList) == 56,
              "COMBOBOXINFO layout");

// Through CB_GETCOMBOBOXINFO. hwndItem is the edit child of CBS_DROPDOWN and
// CBS_SIMPLE, and the combo box itself for a drop-down list, which shows its
// selection in its own window. The list is part of the combo box here: hwndList is
// NULL. A cbSize other than 64 fails with ERROR_INVALID_PARAMETER.
KV_EXTERN_C KV_API BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi);

// The edit margins of EM_SETMARGINS.
#define EC_LEFTMARGIN 0x0001
#define EC_RIGHTMARGIN 0x0002
#define EC_USEFONTINFO 0xFFFF
