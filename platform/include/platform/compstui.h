// Common property-sheet user interface: the option-item records of a driver's option tree
// (OPTITEM, OPTTYPE, OPTPARAM and their extensions), their flags, the public item ids and
// the item callback; then the sheets themselves: CommonPropertySheetUIW, the records its
// callbacks get (PROPSHEETUI_INFO and friends) and the functions of pfnComPropSheet.
// Layouts are those of 64-bit Windows.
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
#define CPSUICB_REASON_OPTITEMS_CREATED 7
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

// ---------------------------------------------------------------------------------
// The sheets.
//
// CommonPropertySheetUIW calls the caller's PFNPROPSHEETUI with PROPSHEETUI_REASON_INIT
// (lParam and lParamInit the caller's lParam), in which it adds pages through
// pfnComPropSheet; then with GET_INFO_HEADER for the sheet's caption; then it shows one
// property sheet of every page added below it, in the order of the handle tree. While
// the sheet is up, CPSFUNC_SET_RESULT on a page or group hands its result to each
// PFNPROPSHEETUI above it in turn (PROPSHEETUI_REASON_SET_RESULT, lParam a
// SETRESULT_INFO; the next one up gets the handle and the Result of the one below). When
// the sheet is over every PFNPROPSHEETUI gets PROPSHEETUI_REASON_DESTROY, the innermost
// first (lParam nonzero when the sheet ended with something applied). Pages that a
// COMPROPSHEETUI describes are the common interface's own tree page of its OPTITEMs:
// PSN_APPLY on that page gives CPSUICB_REASON_APPLYNOW to the caller's callback and then
// CPSFUNC_SET_RESULT on the COMPROPSHEETUI's handle with the callback's Result.
//
// The handle given to a PFNPROPSHEETUI as hComPropSheet, and the handles the CPSFUNC_ADD_*
// and CPSFUNC_INSERT_PSUIPAGEW functions answer, name nodes of that tree; they stay valid
// until the sheet is over or the node is deleted.

typedef LONG_PTR(CALLBACK* PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

typedef struct _PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;
static_assert(sizeof(PROPSHEETUI_INFO) == 48 && offsetof(PROPSHEETUI_INFO, Reason) == 6 &&
                  offsetof(PROPSHEETUI_INFO, hComPropSheet) == 8 && offsetof(PROPSHEETUI_INFO, pfnComPropSheet) == 16 &&
                  offsetof(PROPSHEETUI_INFO, lParamInit) == 24 && offsetof(PROPSHEETUI_INFO, UserData) == 32 &&
                  offsetof(PROPSHEETUI_INFO, Result) == 40,
              "PROPSHEETUI_INFO layout");
#define PROPSHEETUI_INFO_VERSION 0x0100
#define PSUIINFO_UNICODE 0x0001

typedef LONG(CALLBACK* PFNPROPSHEETUI)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);

// PROPSHEETUI_INFO.Reason.
#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define PROPSHEETUI_REASON_GET_ICON 4
#define PROPSHEETUI_REASON_BEFORE_INIT 5
#define MAX_PROPSHEETUI_REASON_INDEX 5

// GET_INFO_HEADER: lParam points here, filled with the owner and the caller's instance.
typedef struct _PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
} PROPSHEETUI_INFO_HEADER, *PPROPSHEETUI_INFO_HEADER;
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 40 && offsetof(PROPSHEETUI_INFO_HEADER, pTitle) == 8 &&
                  offsetof(PROPSHEETUI_INFO_HEADER, hWndParent) == 16 &&
                  offsetof(PROPSHEETUI_INFO_HEADER, hInst) == 24 && offsetof(PROPSHEETUI_INFO_HEADER, hIcon) == 32,
              "PROPSHEETUI_INFO_HEADER layout");
// PROPSHEETUI_INFO_HEADER.Flags. The caption is the title with " Properties" after it
// (PSUIHDRF_PROPTITLE), with " Default Properties" after it (PSUIHDRF_DEFTITLE), or the
// title alone (PSUIHDRF_EXACT_PTITLE, and without any of these).
#define PSUIHDRF_OBSOLETE 0x0001
#define PSUIHDRF_NOAPPLYNOW 0x0002
#define PSUIHDRF_PROPTITLE 0x0004
#define PSUIHDRF_USEHICON 0x0008
#define PSUIHDRF_DEFTITLE 0x0010
#define PSUIHDRF_EXACT_PTITLE 0x0020

// SET_RESULT: lParam points here.
typedef struct _SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
} SETRESULT_INFO, *PSETRESULT_INFO;
static_assert(sizeof(SETRESULT_INFO) == 24 && offsetof(SETRESULT_INFO, hSetResult) == 8 &&
                  offsetof(SETRESULT_INFO, Result) == 16,
              "SETRESULT_INFO layout");

// GET_ICON: lParam points here.
typedef struct _PROPSHEETUI_GETICON_INFO {
  WORD cbSize;
  WORD Flags;
  WORD cxIcon;
  WORD cyIcon;
  HICON hIcon;
} PROPSHEETUI_GETICON_INFO, *PPROPSHEETUI_GETICON_INFO;
static_assert(sizeof(PROPSHEETUI_GETICON_INFO) == 16 && offsetof(PROPSHEETUI_GETICON_INFO, hIcon) == 8,
              "PROPSHEETUI_GETICON_INFO layout");

// Results: what CommonPropertySheetUIW answers and what SET_RESULT carries.
#define CPSUI_CANCEL 0
#define CPSUI_OK 1
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3

#define ERR_CPSUI_GETLASTERROR (-1)
#define ERR_CPSUI_ALLOCMEM_FAILED (-2)
#define ERR_CPSUI_INVALID_PDATA (-3)
#define ERR_CPSUI_INVALID_LPARAM (-4)
#define ERR_CPSUI_NULL_HINST (-5)
#define ERR_CPSUI_NULL_CALLERNAME (-6)
#define ERR_CPSUI_NULL_OPTITEMNAME (-7)
#define ERR_CPSUI_NO_PROPSHEETPAGE (-8)
#define ERR_CPSUI_TOO_MANY_PROPSHEETPAGES (-9)
#define ERR_CPSUI_CREATEPROPPAGE_FAILED (-10)
#define ERR_CPSUI_MORE_THAN_ONE_TVPAGE (-11)
#define ERR_CPSUI_MORE_THAN_ONE_STDPAGE (-12)
#define ERR_CPSUI_INVALID_PDLGPAGE (-13)
#define ERR_CPSUI_INVALID_DLGPAGE_CBSIZE (-14)
#define ERR_CPSUI_TOO_MANY_DLGPAGES (-15)
#define ERR_CPSUI_INVALID_DLGPAGEIDX (-16)
#define ERR_CPSUI_NULL_POPTITEM (-18)
#define ERR_CPSUI_INVALID_OPTITEM_CBSIZE (-19)
#define ERR_CPSUI_ZERO_OPTITEM (-44)
#define ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED (-9999)
#define ERR_CPSUI_INTERNAL_ERROR (-10000)

// The functions of pfnComPropSheet.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIA 2
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_ADD_PFNPROPSHEETUIA 4
#define CPSFUNC_ADD_PFNPROPSHEETUIW 5
#define CPSFUNC_DELETE_HCOMPROPSHEET 6
#define CPSFUNC_SET_HSTARTPAGE 7
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_SET_RESULT 9
#define CPSFUNC_GET_HPSUIPAGES 10
#define CPSFUNC_LOAD_CPSUI_STRINGA 11
#define CPSFUNC_LOAD_CPSUI_STRINGW 12
#define CPSFUNC_LOAD_CPSUI_ICON 13
#define CPSFUNC_GET_PFNPROPSHEETUI_ICON 14
#define CPSFUNC_ADD_PROPSHEETPAGEA 15
#define CPSFUNC_INSERT_PSUIPAGEA 16
#define CPSFUNC_INSERT_PSUIPAGEW 17
#define CPSFUNC_SET_PSUIPAGE_TITLEA 18
#define CPSFUNC_SET_PSUIPAGE_TITLEW 19
#define CPSFUNC_SET_PSUIPAGE_ICON 20
#define CPSFUNC_SET_DATABLOCK 21
#define CPSFUNC_QUERY_DATABLOCK 22
#define CPSFUNC_SET_DMPUB_HIDEBITS 23
#define CPSFUNC_IGNORE_CPSUI_PSN_APPLY 24
#define CPSFUNC_DO_APPLY_CPSUI 25
#define CPSFUNC_SET_FUSION_CONTEXT 26
#define MAX_CPSFUNC_INDEX 26
// Another spelling of the Unicode insert function.
#define CPSFUNC_INSERT_PSUIPAGE_W CPSFUNC_INSERT_PSUIPAGEW

// CPSFUNC_SET_HSTARTPAGE: the tree page of a COMPROPSHEETUI (in lParam2 with its handle
// in lParam1, or alone in lParam1 for the first tree page of the sheet).
#define SSP_TVPAGE 10000
#define SSP_STDPAGE1 10001
#define SSP_STDPAGE2 10002

// CPSFUNC_INSERT_PSUIPAGEW: lParam1 is the page or group the insertion is relative to
// (the position among hComPropSheet's children for INSPSUIPAGE_MODE_INDEX), lParam2
// points here.
typedef struct _INSERTPSUIPAGE_INFO {
  WORD cbSize;
  BYTE Type;
  BYTE Mode;
  ULONG_PTR dwData1;
  ULONG_PTR dwData2;
  ULONG_PTR dwData3;
} INSERTPSUIPAGE_INFO, *PINSERTPSUIPAGE_INFO;
static_assert(sizeof(INSERTPSUIPAGE_INFO) == 32 && offsetof(INSERTPSUIPAGE_INFO, Type) == 2 &&
                  offsetof(INSERTPSUIPAGE_INFO, Mode) == 3 && offsetof(INSERTPSUIPAGE_INFO, dwData1) == 8 &&
                  offsetof(INSERTPSUIPAGE_INFO, dwData3) == 24,
              "INSERTPSUIPAGE_INFO layout");
// INSERTPSUIPAGE_INFO.Type, with what dwData1 (and dwData2) hold.
#define PSUIPAGEINSERT_GROUP_PARENT 0     // nothing: an empty group to add to
#define PSUIPAGEINSERT_PCOMPROPSHEETUI 1  // the COMPROPSHEETUI
#define PSUIPAGEINSERT_PFNPROPSHEETUI 2   // the PFNPROPSHEETUI, and its lParam
#define PSUIPAGEINSERT_PROPSHEETPAGE 3    // the PROPSHEETPAGEW
#define PSUIPAGEINSERT_HPROPSHEETPAGE 4   // the HPROPSHEETPAGE
#define PSUIPAGEINSERT_DLL 5              // the module's name, the export's name and its lParam
#define MAX_PSUIPAGEINSERT_INDEX 5
// INSERTPSUIPAGE_INFO.Mode.
#define INSPSUIPAGE_MODE_BEFORE 0
#define INSPSUIPAGE_MODE_AFTER 1
#define INSPSUIPAGE_MODE_FIRST_CHILD 2
#define INSPSUIPAGE_MODE_LAST_CHILD 3
#define INSPSUIPAGE_MODE_INDEX 4

// CPSFUNC_SET_DATABLOCK and CPSFUNC_QUERY_DATABLOCK: lParam1 points here, lParam2 is the
// block's id.
typedef struct _CPSUIDATABLOCK {
  DWORD cbData;
  LPBYTE pbData;
} CPSUIDATABLOCK, *PCPSUIDATABLOCK;
static_assert(sizeof(CPSUIDATABLOCK) == 16 && offsetof(CPSUIDATABLOCK, pbData) == 8, "CPSUIDATABLOCK layout");

// CPSFUNC_SET_DMPUB_HIDEBITS: one bit per public item id.
#define MAKE_DMPUB_HIDEBIT(DMPub) (static_cast<DWORD>(1) << ((DMPub) - 1))

// A page of a COMPROPSHEETUI of the caller's own (pDlgPage and cDlgPage).
typedef struct _DLGPAGE {
  WORD cbSize;
  WORD Flags;
  DLGPROC DlgProc;
  LPWSTR pTabName;
  ULONG_PTR IconID;
  union {
    WORD DlgTemplateID;
    HANDLE hDlgTemplate;
  };
} DLGPAGE, *PDLGPAGE;
static_assert(sizeof(DLGPAGE) == 40 && offsetof(DLGPAGE, DlgProc) == 8 && offsetof(DLGPAGE, pTabName) == 16 &&
                  offsetof(DLGPAGE, IconID) == 24 && offsetof(DLGPAGE, DlgTemplateID) == 32,
              "DLGPAGE layout");
#define DPF_ICONID_AS_HICON 0x0001
#define DPF_USE_HDLGTEMPLATE 0x0002
// DLGPAGE.DlgTemplateID of the common interface's own pages.
#define DP_STD_TREEVIEWPAGE 0xFFFF
#define DP_STD_DOCPROPPAGE2 0xFFFE
#define DP_STD_DOCPROPPAGE1 0xFFFD
// The page sets of the common interface (COMPROPSHEETUI.pDlgPage). Each gives one tree
// page of all the items: "Advanced" for the document sets, "Device Settings" for the
// printer's, and for CPSUI_PDLGPAGE_TREEVIEWONLY the caller's name (else "Advanced").
#define CPSUI_PDLGPAGE_DOCPROP (reinterpret_cast<PDLGPAGE>(static_cast<ULONG_PTR>(1)))
#define CPSUI_PDLGPAGE_ADVDOCPROP (reinterpret_cast<PDLGPAGE>(static_cast<ULONG_PTR>(2)))
#define CPSUI_PDLGPAGE_PRINTERPROP (reinterpret_cast<PDLGPAGE>(static_cast<ULONG_PTR>(3)))
#define CPSUI_PDLGPAGE_TREEVIEWONLY (reinterpret_cast<PDLGPAGE>(static_cast<ULONG_PTR>(4)))

// An option tree shown by the common interface (CPSFUNC_ADD_PCOMPROPSHEETUIW, lParam2 a
// LONG that receives the number of pages added, or an ERR_CPSUI_* code).
typedef struct _COMPROPSHEETUI {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;  // string ids of the items' texts are its strings
  LPWSTR pCallerName;
  ULONG_PTR UserData;
  LPWSTR pHelpFile;
  _CPSUICALLBACK pfnCallBack;
  POPTITEM pOptItem;
  PDLGPAGE pDlgPage;
  WORD cOptItem;
  WORD cDlgPage;
  ULONG_PTR IconID;
  LPWSTR pOptItemName;
  WORD CallerVersion;
  WORD OptItemVersion;
  ULONG_PTR dwReserved[4];
} COMPROPSHEETUI, *PCOMPROPSHEETUI;
static_assert(sizeof(COMPROPSHEETUI) == 128 && offsetof(COMPROPSHEETUI, hInstCaller) == 8 &&
                  offsetof(COMPROPSHEETUI, pCallerName) == 16 && offsetof(COMPROPSHEETUI, UserData) == 24 &&
                  offsetof(COMPROPSHEETUI, pHelpFile) == 32 && offsetof(COMPROPSHEETUI, pfnCallBack) == 40 &&
                  offsetof(COMPROPSHEETUI, pOptItem) == 48 && offsetof(COMPROPSHEETUI, pDlgPage) == 56 &&
                  offsetof(COMPROPSHEETUI, cOptItem) == 64 && offsetof(COMPROPSHEETUI, cDlgPage) == 66 &&
                  offsetof(COMPROPSHEETUI, IconID) == 72 && offsetof(COMPROPSHEETUI, pOptItemName) == 80 &&
                  offsetof(COMPROPSHEETUI, CallerVersion) == 88 && offsetof(COMPROPSHEETUI, dwReserved) == 96,
              "COMPROPSHEETUI layout");
// COMPROPSHEETUI.Flags. Without CPSUIF_UPDATE_PERMISSION the items are shown, not changed.
#define CPSUIF_UPDATE_PERMISSION 0x0001
#define CPSUIF_ICONID_AS_HICON 0x0002
#define CPSUIF_ABOUT_CALLBACK 0x0004

// EXTPUSH.Flags: EPF_PUSH_TYPE_DLGPROC opens the dialog DlgTemplateID of hInstCaller with
// DlgProc; otherwise the button gives CPSUICB_REASON_EXTPUSH.
#define EPF_PUSH_TYPE_DLGPROC 0x0001
#define EPF_INCL_SETUP_TITLE 0x0002
#define EPF_NO_DOT_DOT_DOT 0x0004
#define EPF_ICONID_AS_HICON 0x0008
#define EPF_OVERLAY_WARNING_ICON 0x0010
#define EPF_OVERLAY_STOP_ICON 0x0020
#define EPF_OVERLAY_NO_ICON 0x0040
#define EPF_USE_HDLGTEMPLATE 0x0080

// OPTPARAM.Style of a TVOT_PUSHBUTTON item: PUSHBUTTON_TYPE_CALLBACK gives
// CPSUICB_REASON_PUSHBUTTON.
#define PUSHBUTTON_TYPE_DLGPROC 0
#define PUSHBUTTON_TYPE_CALLBACK 1
#define PUSHBUTTON_TYPE_HTCLRADJ 2
#define PUSHBUTTON_TYPE_HTSETUP 3

// Shows the sheet of pfnPropSheetUI (see above) with hWndOwner as its owner, modally.
// Answers CPSUI_OK when something was applied, CPSUI_CANCEL when nothing was,
// CPSUI_RESTARTWINDOWS or CPSUI_REBOOTSYSTEM when a page asked for it; ERR_CPSUI_* when
// the sheet could not be shown (ERR_CPSUI_NO_PROPSHEETPAGE when no page was added). pResult,
// when given, receives the Result the top PFNPROPSHEETUI kept in its PROPSHEETUI_INFO.
KV_EXTERN_C KV_API LONG WINAPI CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam,
                                                      LPDWORD pResult);
