// Common property-sheet user interface: the option-item records of a driver's option tree
// (OPTITEM, OPTTYPE, OPTPARAM and their extensions), their flags, the public item ids and
// the item callback. Layouts are those of 64-bit Windows; the property-sheet functions
// themselves are declared elsewhere.
#pragma once
#include "platform/base.h"

// Option types (OPTTYPE.Type).
#define TVOT_2STATES 0
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9
#define TVOT_NSTATES_EX 10

// OPTITEM.Flags.
#define OPTIF_COLLAPSE 0x00000001u
#define OPTIF_HIDE 0x00000002u
#define OPTIF_CALLBACK 0x00000004u
#define OPTIF_CHANGED 0x00000008u
#define OPTIF_CHANGEONCE 0x00000010u
#define OPTIF_DISABLED 0x00000020u
#define OPTIF_ECB_CHECKED 0x00000040u
#define OPTIF_EXT_HIDE 0x00000080u
#define OPTIF_EXT_DISABLED 0x00000100u
#define OPTIF_SEL_AS_HICON 0x00000200u
#define OPTIF_EXT_IS_EXTPUSH 0x00000400u
#define OPTIF_NO_GROUPBOX_NAME 0x00000800u
#define OPTIF_OVERLAY_WARNING_ICON 0x00001000u
#define OPTIF_OVERLAY_STOP_ICON 0x00002000u
#define OPTIF_OVERLAY_NO_ICON 0x00004000u
#define OPTIF_INITIAL_TVITEM 0x00008000u
#define OPTIF_HAS_POIEXT 0x00010000u
#define OPTIF_MASK 0x0001FFFFu

// OPTPARAM.Flags.
#define OPTPF_HIDE 0x01
#define OPTPF_DISABLED 0x02
#define OPTPF_ICONID_AS_HICON 0x04
#define OPTPF_OVERLAY_WARNING_ICON 0x08
#define OPTPF_OVERLAY_STOP_ICON 0x10
#define OPTPF_OVERLAY_NO_ICON 0x20
#define OPTPF_USE_HDLGTEMPLATE 0x40
#define OPTPF_MASK 0x7F

// OPTTYPE.Flags.
#define OPTTF_TYPE_DISABLED 0x01
#define OPTTF_NOSPACE_BEFORE_POSTFIX 0x02

// Public item ids (OPTITEM.DMPubID): items that stand for public device-mode fields.
#define DMPUB_NONE 0
#define DMPUB_FIRST 1
#define DMPUB_ORIENTATION 1
#define DMPUB_SCALE 2
#define DMPUB_COPIES_COLLATE 3
#define DMPUB_DEFSOURCE 4
#define DMPUB_PRINTQUALITY 5
#define DMPUB_COLOR 6
#define DMPUB_DUPLEX 7
#define DMPUB_TTOPTION 8
#define DMPUB_FORMNAME 9
#define DMPUB_ICMMETHOD 10
#define DMPUB_ICMINTENT 11
#define DMPUB_MEDIATYPE 12
#define DMPUB_DITHERTYPE 13
#define DMPUB_OUTPUTBIN 14
#define DMPUB_QUALITY 15
#define DMPUB_NUP 16
#define DMPUB_PAGEORDER 17
#define DMPUB_NUP_DIRECTION 18
#define DMPUB_MANUAL_DUPLEX 19
#define DMPUB_STAPLE 20
#define DMPUB_BOOKLET_EDGE 21
#define DMPUB_LAST 21
#define DMPUB_OEM_PAPER_ITEM 97
#define DMPUB_OEM_GRAPHIC_ITEM 98
#define DMPUB_OEM_ROOT_ITEM 99
#define DMPUB_USER 100

// Reasons of an item callback (CPSUICBPARAM.Reason).
#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_ECB_CHANGED 2
#define CPSUICB_REASON_DLGPROC 3
#define CPSUICB_REASON_UNDO_CHANGES 4
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_APPLYNOW 6
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_ITEMS_REVERTED 8
#define CPSUICB_REASON_ABOUT 9
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11

// Answers of an item callback.
#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2
#define CPSUICB_ACTION_NO_APPLY_EXIT 3
#define CPSUICB_ACTION_ITEMS_APPLIED 4

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// One choice of an option type. For TVOT_UDARROW the first parameter carries the text
// behind the box and the second the range: IconID the lowest value, lParam the highest.
typedef struct _OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;  // the text, or a resource id below 0x10000
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;

typedef struct _OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
} OPTTYPE, *POPTTYPE;

typedef struct _EXTCHKBOX {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  LPWSTR pSeparator;
  LPWSTR pCheckedName;
  ULONG_PTR IconID;
  WORD wReserved[4];
  ULONG_PTR dwReserved[2];
} EXTCHKBOX, *PEXTCHKBOX;

typedef struct _EXTPUSH {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  union {
    DLGPROC DlgProc;
    void* pfnCallBack;
  };
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
  ULONG_PTR dwReserved[3];
} EXTPUSH, *PEXTPUSH;

// Help of a tree item: the module that holds its resources and its help file.
typedef struct _OIEXT {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pHelpFile;
  ULONG_PTR dwReserved[4];
} OIEXT, *POIEXT;

typedef struct _OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;  // the text, or a resource id below 0x10000
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  union {
    PEXTCHKBOX pExtChkBox;
    PEXTPUSH pExtPush;
  };
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  POIEXT pOIExt;
  ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;

typedef struct _CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  POPTITEM pCurItem;
  union {
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;

typedef LONG(CALLBACK* _CPSUICALLBACK)(PCPSUICBPARAM pCPSUICBParam);

static_assert(sizeof(OPTPARAM) == 48 && offsetof(OPTPARAM, Flags) == 2 && offsetof(OPTPARAM, pData) == 8 &&
                  offsetof(OPTPARAM, IconID) == 16 && offsetof(OPTPARAM, lParam) == 24,
              "OPTPARAM layout");
static_assert(sizeof(OPTTYPE) == 48 && offsetof(OPTTYPE, Type) == 2 && offsetof(OPTTYPE, Count) == 4 &&
                  offsetof(OPTTYPE, BegCtrlID) == 6 && offsetof(OPTTYPE, pOptParam) == 8 &&
                  offsetof(OPTTYPE, Style) == 16 && offsetof(OPTTYPE, dwReserved) == 24,
              "OPTTYPE layout");
static_assert(sizeof(EXTCHKBOX) == 64 && offsetof(EXTCHKBOX, pTitle) == 8 && offsetof(EXTCHKBOX, IconID) == 32 &&
                  offsetof(EXTCHKBOX, dwReserved) == 48,
              "EXTCHKBOX layout");
static_assert(sizeof(EXTPUSH) == 64 && offsetof(EXTPUSH, DlgProc) == 16 && offsetof(EXTPUSH, IconID) == 24 &&
                  offsetof(EXTPUSH, DlgTemplateID) == 32 && offsetof(EXTPUSH, dwReserved) == 40,
              "EXTPUSH layout");
static_assert(sizeof(OIEXT) == 56 && offsetof(OIEXT, hInstCaller) == 8 && offsetof(OIEXT, pHelpFile) == 16,
              "OIEXT layout");
static_assert(sizeof(OPTITEM) == 88 && offsetof(OPTITEM, Flags) == 4 && offsetof(OPTITEM, UserData) == 8 &&
                  offsetof(OPTITEM, pName) == 16 && offsetof(OPTITEM, Sel) == 24 &&
                  offsetof(OPTITEM, pExtChkBox) == 32 && offsetof(OPTITEM, pOptType) == 40 &&
                  offsetof(OPTITEM, HelpIndex) == 48 && offsetof(OPTITEM, DMPubID) == 52 &&
                  offsetof(OPTITEM, UserItemID) == 53 && offsetof(OPTITEM, pOIExt) == 56 &&
                  offsetof(OPTITEM, dwReserved) == 64,
              "OPTITEM layout");
static_assert(sizeof(CPSUICBPARAM) == 64 && offsetof(CPSUICBPARAM, hDlg) == 8 &&
                  offsetof(CPSUICBPARAM, pOptItem) == 16 && offsetof(CPSUICBPARAM, cOptItem) == 24 &&
                  offsetof(CPSUICBPARAM, Flags) == 26 && offsetof(CPSUICBPARAM, pCurItem) == 32 &&
                  offsetof(CPSUICBPARAM, OldSel) == 40 && offsetof(CPSUICBPARAM, UserData) == 48 &&
                  offsetof(CPSUICBPARAM, Result) == 56,
              "CPSUICBPARAM layout");
