// The common controls: trackbars, up-down controls, tree views, extended combo
// boxes, tooltips and image lists, with InitCommonControlsEx.
//
// As with version 6 of the common controls, every class is registered from the first
// window made; InitCommonControlsEx checks its record and makes sure of the classes
// that its flags name. Behaviour:
// - Trackbars (range 0..100, line 1, page a fifth of the range unless set) move
//   themselves on a user's move and then send WM_HSCROLL (WM_VSCROLL with TBS_VERT)
//   with the TB_ code (the position in the high word for TB_THUMBTRACK and
//   TB_THUMBPOSITION) and TB_ENDTRACK; with TBS_NOTIFYBEFOREMOVE, TRBN_THUMBPOSCHANGING
//   comes first and a nonzero answer keeps the position. TBM_SETPOS and TBM_SETRANGE
//   clamp the position and send nothing.
// - Up-down controls (range 100..0 until set): a click sends UDN_DELTAPOS before the
//   change (a nonzero answer cancels it), then moves the position (wrapping with
//   UDS_WRAP, else stopping at the ends), writes it into the buddy with
//   UDS_SETBUDDYINT (thousands separated unless UDS_NOTHOUSANDS, "0x%04X" in base 16)
//   and sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION, then
//   SB_ENDSCROLL. The up arrow moves toward the upper end of the range. UDS_AUTOBUDDY
//   takes the previous sibling; UDS_ALIGNRIGHT / UDS_ALIGNLEFT put the control at the
//   buddy's edge and narrow the buddy by the control's width. UDM_GETPOS / UDM_GETPOS32
//   read the buddy's text (and report an error when there is no buddy or the text is
//   not a number in the range).
// - Tree views: TVM_SELECTITEM with TVGN_CARET sends TVN_SELCHANGINGW (a nonzero
//   answer keeps the selection) and TVN_SELCHANGEDW (action TVC_UNKNOWN) and expands
//   the item's ancestors. TVM_EXPAND sends TVN_ITEMEXPANDINGW / TVN_ITEMEXPANDEDW
//   only until the item has TVIS_EXPANDEDONCE; expanding an item without children
//   fails. Deleting an item sends TVN_DELETEITEMW for it and each descendant
//   (children first); when the selection goes with it the next sibling, else the
//   previous one, else the parent is selected (with the notifications). A tree view
//   that gets the focus without a selection selects its first visible item. Items
//   are 16 pixels high (or the image list's height), indented by 19.
// - Extended combo boxes ("ComboBoxEx32") hold an owner-drawn "ComboBox" child that
//   takes the CB_ messages; CB_GETITEMDATA / CB_SETITEMDATA are the items' lParam.
//   The child's WM_COMMAND notifications reach the parent with the extended combo
//   box's id and handle.
// - Tooltips record their tools; nothing is shown.
// - Image lists record what is put in them (bitmaps, masks, icons) until the graphics
//   layer draws; a bitmap whose size is known gives width / cx images.
#pragma once
#include "platform/winctrl.h"
#include "platform/winuser.h"

// ---------------------------------------------------------------------------------
// Initialisation.

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "INITCOMMONCONTROLSEX layout");

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_INTERNET_CLASSES 0x00000800
#define ICC_PAGESCROLLER_CLASS 0x00001000
#define ICC_NATIVEFNTCTL_CLASS 0x00002000
#define ICC_STANDARD_CLASSES 0x00004000
#define ICC_LINK_CLASS 0x00008000

// FALSE with ERROR_INVALID_PARAMETER when the record is missing or its dwSize is not 8.
KV_EXTERN_C KV_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
KV_EXTERN_C KV_API void InitCommonControls(void);

// Class names.
#define WC_BUTTONW u"Button"
#define WC_STATICW u"Static"
#define WC_EDITW u"Edit"
#define WC_LISTBOXW u"ListBox"
#define WC_COMBOBOXW u"ComboBox"
#define WC_SCROLLBARW u"ScrollBar"
#define TRACKBAR_CLASSW u"msctls_trackbar32"
#define UPDOWN_CLASSW u"msctls_updown32"
#define WC_TREEVIEWW u"SysTreeView32"
#define WC_COMBOBOXEXW u"ComboBoxEx32"
#define TOOLTIPS_CLASSW u"tooltips_class32"

// ---------------------------------------------------------------------------------
// Shared messages, notifications and values.

#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_SETCOLORSCHEME (CCM_FIRST + 2)
#define CCM_GETCOLORSCHEME (CCM_FIRST + 3)
#define CCM_GETDROPTARGET (CCM_FIRST + 4)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)
#define CCM_SETVERSION (CCM_FIRST + 7)
#define CCM_GETVERSION (CCM_FIRST + 8)
#define CCM_SETNOTIFYWINDOW (CCM_FIRST + 9)
#define CCM_SETWINDOWTHEME (CCM_FIRST + 0xB)
#define CCM_DPISCALE (CCM_FIRST + 0xC)

#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1U)
#define NM_CLICK (NM_FIRST - 2U)
#define NM_DBLCLK (NM_FIRST - 3U)
#define NM_RETURN (NM_FIRST - 4U)
#define NM_RCLICK (NM_FIRST - 5U)
#define NM_RDBLCLK (NM_FIRST - 6U)
#define NM_SETFOCUS (NM_FIRST - 7U)
#define NM_KILLFOCUS (NM_FIRST - 8U)
#define NM_CUSTOMDRAW (NM_FIRST - 12U)
#define NM_HOVER (NM_FIRST - 13U)
#define NM_NCHITTEST (NM_FIRST - 14U)
#define NM_KEYDOWN (NM_FIRST - 15U)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16U)
#define NM_SETCURSOR (NM_FIRST - 17U)
#define NM_CHAR (NM_FIRST - 18U)
#define NM_TOOLTIPSCREATED (NM_FIRST - 19U)
#define NM_LDOWN (NM_FIRST - 20U)
#define NM_RDOWN (NM_FIRST - 21U)
#define NM_THEMECHANGED (NM_FIRST - 22U)

#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1)))
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#define I_CHILDRENCALLBACK (-1)
#define I_CHILDRENAUTO (-2)

#define CLR_NONE 0xFFFFFFFFU
#define CLR_DEFAULT 0xFF000000U
#define CLR_HILIGHT CLR_DEFAULT

// ---------------------------------------------------------------------------------
// Trackbars.

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETPTICS (WM_USER + 14)
#define TBM_GETTICPOS (WM_USER + 15)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)
#define TBM_SETTOOLTIPS (WM_USER + 29)
#define TBM_GETTOOLTIPS (WM_USER + 30)
#define TBM_SETTIPSIDE (WM_USER + 31)
#define TBM_SETBUDDY (WM_USER + 32)
#define TBM_GETBUDDY (WM_USER + 33)
#define TBM_SETPOSNOTIFY (WM_USER + 34)
#define TBM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define TBM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT

#define TBTS_TOP 0
#define TBTS_LEFT 1
#define TBTS_BOTTOM 2
#define TBTS_RIGHT 3

// The codes of WM_HSCROLL / WM_VSCROLL from a trackbar.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

#define TRBN_FIRST (0U - 1501U)
#define TRBN_THUMBPOSCHANGING (TRBN_FIRST - 1U)

typedef struct tagTRBTHUMBPOSCHANGING {
  NMHDR hdr;
  DWORD dwPos;
  int nReason;
} NMTRBTHUMBPOSCHANGING;
static_assert(sizeof(NMTRBTHUMBPOSCHANGING) == 32 && offsetof(NMTRBTHUMBPOSCHANGING, nReason) == 28,
              "NMTRBTHUMBPOSCHANGING layout");

// ---------------------------------------------------------------------------------
// Up-down controls.

#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define UDM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

typedef struct _UDACCEL {
  UINT nSec;
  UINT nInc;
} UDACCEL, *LPUDACCEL;
static_assert(sizeof(UDACCEL) == 8, "UDACCEL layout");

#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1U)

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;
static_assert(sizeof(NMUPDOWN) == 32 && offsetof(NMUPDOWN, iPos) == 24 && offsetof(NMUPDOWN, iDelta) == 28,
              "NMUPDOWN layout");

// ---------------------------------------------------------------------------------
// Tree views.

#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_EDITLABELA (TV_FIRST + 14)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_GETISEARCHSTRINGA (TV_FIRST + 23)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_MAPACCIDTOHTREEITEM (TV_FIRST + 42)
#define TVM_MAPHTREEITEMTOACCID (TV_FIRST + 43)
#define TVM_SETEXTENDEDSTYLE (TV_FIRST + 44)
#define TVM_GETEXTENDEDSTYLE (TV_FIRST + 45)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_GETISEARCHSTRINGW (TV_FIRST + 64)
#define TVM_EDITLABELW (TV_FIRST + 65)
#define TVM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define TVM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_STATEEX 0x0100
#define TVIF_EXPANDEDIMAGE 0x0200

#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVGN_NEXTSELECTED 0x000B
#define TVSI_NOSINGLEEXPAND 0x8000

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

#define TVN_FIRST (0U - 400U)
#define TVN_LAST (0U - 499U)
#define TVN_SELCHANGINGA (TVN_FIRST - 1U)
#define TVN_SELCHANGEDA (TVN_FIRST - 2U)
#define TVN_GETDISPINFOA (TVN_FIRST - 3U)
#define TVN_SETDISPINFOA (TVN_FIRST - 4U)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5U)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6U)
#define TVN_BEGINDRAGA (TVN_FIRST - 7U)
#define TVN_BEGINRDRAGA (TVN_FIRST - 8U)
#define TVN_DELETEITEMA (TVN_FIRST - 9U)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10U)
#define TVN_ENDLABELEDITA (TVN_FIRST - 11U)
#define TVN_KEYDOWN (TVN_FIRST - 12U)
#define TVN_GETINFOTIPA (TVN_FIRST - 13U)
#define TVN_GETINFOTIPW (TVN_FIRST - 14U)
#define TVN_SINGLEEXPAND (TVN_FIRST - 15U)
#define TVN_ITEMCHANGINGA (TVN_FIRST - 16U)
#define TVN_ITEMCHANGINGW (TVN_FIRST - 17U)
#define TVN_ITEMCHANGEDA (TVN_FIRST - 18U)
#define TVN_ITEMCHANGEDW (TVN_FIRST - 19U)
#define TVN_ASYNCDRAW (TVN_FIRST - 20U)
#define TVN_SELCHANGINGW (TVN_FIRST - 50U)
#define TVN_SELCHANGEDW (TVN_FIRST - 51U)
#define TVN_GETDISPINFOW (TVN_FIRST - 52U)
#define TVN_SETDISPINFOW (TVN_FIRST - 53U)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54U)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55U)
#define TVN_BEGINDRAGW (TVN_FIRST - 56U)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57U)
#define TVN_DELETEITEMW (TVN_FIRST - 58U)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59U)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60U)

typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;
static_assert(sizeof(TVITEMW) == 56 && offsetof(TVITEMW, hItem) == 8 && offsetof(TVITEMW, pszText) == 24 &&
                  offsetof(TVITEMW, cchTextMax) == 32 && offsetof(TVITEMW, cChildren) == 44 &&
                  offsetof(TVITEMW, lParam) == 48,
              "TVITEMW layout");
typedef TVITEMW TVITEM;

typedef struct tagTVITEMEXW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
  int iIntegral;
  UINT uStateEx;
  HWND hwnd;
  int iExpandedImage;
  int iReserved;
} TVITEMEXW, *LPTVITEMEXW;
static_assert(sizeof(TVITEMEXW) == 80 && offsetof(TVITEMEXW, lParam) == 48 && offsetof(TVITEMEXW, iIntegral) == 56 &&
                  offsetof(TVITEMEXW, hwnd) == 64 && offsetof(TVITEMEXW, iExpandedImage) == 72,
              "TVITEMEXW layout");
typedef TVITEMEXW TVITEMEX;

typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  union {
    TVITEMEXW itemex;
    TVITEMW item;
  };
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
static_assert(sizeof(TVINSERTSTRUCTW) == 96 && offsetof(TVINSERTSTRUCTW, hInsertAfter) == 8 &&
                  offsetof(TVINSERTSTRUCTW, item) == 16,
              "TVINSERTSTRUCTW layout");
typedef TVINSERTSTRUCTW TVINSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;
static_assert(sizeof(NMTREEVIEWW) == 152 && offsetof(NMTREEVIEWW, action) == 24 &&
                  offsetof(NMTREEVIEWW, itemOld) == 32 && offsetof(NMTREEVIEWW, itemNew) == 88 &&
                  offsetof(NMTREEVIEWW, ptDrag) == 144,
              "NMTREEVIEWW layout");
typedef NMTREEVIEWW NMTREEVIEW;

typedef struct tagTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW;
static_assert(sizeof(NMTVDISPINFOW) == 80 && offsetof(NMTVDISPINFOW, item) == 24, "NMTVDISPINFOW layout");

typedef struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
static_assert(sizeof(TVHITTESTINFO) == 24 && offsetof(TVHITTESTINFO, hItem) == 16, "TVHITTESTINFO layout");

typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
typedef struct tagTVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;
static_assert(sizeof(TVSORTCB) == 24 && offsetof(TVSORTCB, lParam) == 16, "TVSORTCB layout");

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)
static_assert(sizeof(NMTVKEYDOWN) == 30 && offsetof(NMTVKEYDOWN, flags) == 26, "NMTVKEYDOWN layout");

// ---------------------------------------------------------------------------------
// Extended combo boxes.

#define CBEIF_TEXT 0x00000001
#define CBEIF_IMAGE 0x00000002
#define CBEIF_SELECTEDIMAGE 0x00000004
#define CBEIF_OVERLAY 0x00000008
#define CBEIF_INDENT 0x00000010
#define CBEIF_LPARAM 0x00000020
#define CBEIF_DI_SETITEM 0x10000000

#define CBEM_INSERTITEMA (WM_USER + 1)
#define CBEM_SETIMAGELIST (WM_USER + 2)
#define CBEM_GETIMAGELIST (WM_USER + 3)
#define CBEM_GETITEMA (WM_USER + 4)
#define CBEM_SETITEMA (WM_USER + 5)
#define CBEM_DELETEITEM CB_DELETESTRING
#define CBEM_GETCOMBOCONTROL (WM_USER + 6)
#define CBEM_GETEDITCONTROL (WM_USER + 7)
#define CBEM_SETEXSTYLE (WM_USER + 8)
#define CBEM_GETEXSTYLE (WM_USER + 9)
#define CBEM_GETEXTENDEDSTYLE (WM_USER + 9)
#define CBEM_HASEDITCHANGED (WM_USER + 10)
#define CBEM_INSERTITEMW (WM_USER + 11)
#define CBEM_SETITEMW (WM_USER + 12)
#define CBEM_GETITEMW (WM_USER + 13)
#define CBEM_SETEXTENDEDSTYLE (WM_USER + 14)
#define CBEM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define CBEM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define CBEM_SETWINDOWTHEME CCM_SETWINDOWTHEME

#define CBES_EX_NOEDITIMAGE 0x00000001
#define CBES_EX_NOEDITIMAGEINDENT 0x00000002
#define CBES_EX_PATHWORDBREAKPROC 0x00000004
#define CBES_EX_NOSIZELIMIT 0x00000008
#define CBES_EX_CASESENSITIVE 0x00000010
#define CBES_EX_TEXTENDELLIPSIS 0x00000020

#define CBEN_FIRST (0U - 800U)
#define CBEN_GETDISPINFOA (CBEN_FIRST - 0U)
#define CBEN_INSERTITEM (CBEN_FIRST - 1U)
#define CBEN_DELETEITEM (CBEN_FIRST - 2U)
#define CBEN_BEGINEDIT (CBEN_FIRST - 4U)
#define CBEN_ENDEDITA (CBEN_FIRST - 5U)
#define CBEN_ENDEDITW (CBEN_FIRST - 6U)
#define CBEN_GETDISPINFOW (CBEN_FIRST - 7U)
#define CBEN_DRAGBEGINA (CBEN_FIRST - 8U)
#define CBEN_DRAGBEGINW (CBEN_FIRST - 9U)

#define CBENF_KILLFOCUS 1
#define CBENF_RETURN 2
#define CBENF_ESCAPE 3
#define CBENF_DROPDOWN 4
#define CBEMAXSTRLEN 260

typedef struct tagCOMBOBOXEXITEMW {
  UINT mask;
  INT_PTR iItem;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int iOverlay;
  int iIndent;
  LPARAM lParam;
} COMBOBOXEXITEMW, *PCOMBOBOXEXITEMW;
typedef const COMBOBOXEXITEMW* PCCOMBOEXITEMW;
static_assert(sizeof(COMBOBOXEXITEMW) == 56 && offsetof(COMBOBOXEXITEMW, iItem) == 8 &&
                  offsetof(COMBOBOXEXITEMW, pszText) == 16 && offsetof(COMBOBOXEXITEMW, cchTextMax) == 24 &&
                  offsetof(COMBOBOXEXITEMW, iIndent) == 40 && offsetof(COMBOBOXEXITEMW, lParam) == 48,
              "COMBOBOXEXITEMW layout");
typedef COMBOBOXEXITEMW COMBOBOXEXITEM;

typedef struct {
  NMHDR hdr;
  COMBOBOXEXITEMW ceItem;
} NMCOMBOBOXEXW, *PNMCOMBOBOXEXW;
static_assert(sizeof(NMCOMBOBOXEXW) == 80 && offsetof(NMCOMBOBOXEXW, ceItem) == 24, "NMCOMBOBOXEXW layout");

// ---------------------------------------------------------------------------------
// Tooltips.

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80
#define TTS_USEVISUALSTYLE 0x100

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_GETBUBBLESIZE (WM_USER + 30)
#define TTM_ADJUSTRECT (WM_USER + 31)
#define TTM_SETTITLEW (WM_USER + 33)
#define TTM_POPUP (WM_USER + 34)
#define TTM_GETTITLE (WM_USER + 35)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_HITTESTW (WM_USER + 55)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_ENUMTOOLSW (WM_USER + 58)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTM_SETWINDOWTHEME CCM_SETWINDOWTHEME

#define TTN_FIRST (0U - 520U)
#define TTN_LAST (0U - 549U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0U)
#define TTN_SHOW (TTN_FIRST - 1U)
#define TTN_POP (TTN_FIRST - 2U)
#define TTN_LINKCLICK (TTN_FIRST - 3U)
#define TTN_GETDISPINFOW (TTN_FIRST - 10U)
#define TTN_NEEDTEXTW TTN_GETDISPINFOW

typedef struct tagTOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
  void* lpReserved;
} TTTOOLINFOW, *PTOOLINFOW, *LPTTTOOLINFOW;
typedef TTTOOLINFOW TOOLINFOW;
typedef TTTOOLINFOW* LPTOOLINFOW;
static_assert(sizeof(TTTOOLINFOW) == 72 && offsetof(TTTOOLINFOW, hwnd) == 8 && offsetof(TTTOOLINFOW, uId) == 16 &&
                  offsetof(TTTOOLINFOW, rect) == 24 && offsetof(TTTOOLINFOW, hinst) == 40 &&
                  offsetof(TTTOOLINFOW, lpszText) == 48 && offsetof(TTTOOLINFOW, lParam) == 56,
              "TTTOOLINFOW layout");
// The sizes of the record's versions; TTM_ADDTOOLW takes any of them.
#define TTTOOLINFOW_V1_SIZE 56
#define TTTOOLINFOW_V2_SIZE 64
#define TTTOOLINFOW_V3_SIZE 72

typedef struct _TT_HITTESTINFOW {
  HWND hwnd;
  POINT pt;
  TTTOOLINFOW ti;
} TTHITTESTINFOW, *LPTTHITTESTINFOW;
static_assert(sizeof(TTHITTESTINFOW) == 88 && offsetof(TTHITTESTINFOW, ti) == 16, "TTHITTESTINFOW layout");

typedef struct tagNMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
} NMTTDISPINFOW, *LPNMTTDISPINFOW;
static_assert(sizeof(NMTTDISPINFOW) == 216 && offsetof(NMTTDISPINFOW, szText) == 32 &&
                  offsetof(NMTTDISPINFOW, hinst) == 192 && offsetof(NMTTDISPINFOW, lParam) == 208,
              "NMTTDISPINFOW layout");

// ---------------------------------------------------------------------------------
// Image lists.

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_PALETTE 0x00000800
#define ILC_MIRROR 0x00002000
#define ILC_PERITEMMIRROR 0x00008000
#define ILC_ORIGINALSIZE 0x00010000
#define ILC_HIGHQUALITYSCALE 0x00020000

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_ROP 0x00000040
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_OVERLAYMASK 0x00000F00
#define ILD_PRESERVEALPHA 0x00001000
#define ILD_SCALE 0x00002000
#define ILD_DPISCALE 0x00004000
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50

// An image list of cx x cy images; cx and cy must be positive (else NULL with
// ERROR_INVALID_PARAMETER). Functions given a handle that is not a live image list
// fail (FALSE, -1 or 0).
KV_EXTERN_C KV_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
KV_EXTERN_C KV_API BOOL ImageList_Destroy(HIMAGELIST himl);
// Answer the index of the first image added, or -1.
KV_EXTERN_C KV_API int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
KV_EXTERN_C KV_API int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// i -1 appends; answers the index of the image, or -1.
KV_EXTERN_C KV_API int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
KV_EXTERN_C KV_API BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// i -1 removes every image.
KV_EXTERN_C KV_API BOOL ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
KV_EXTERN_C KV_API int ImageList_GetImageCount(HIMAGELIST himl);
KV_EXTERN_C KV_API BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
KV_EXTERN_C KV_API BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Removes every image.
KV_EXTERN_C KV_API BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
KV_EXTERN_C KV_API COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
KV_EXTERN_C KV_API COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// Drawing is recorded for the host (platform/host/ui_user.h) until device contexts draw.
KV_EXTERN_C KV_API BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
KV_EXTERN_C KV_API BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                                         COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
KV_EXTERN_C KV_API HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
// IMAGE_BITMAP from a module's resources (LoadImageW), cut into cx-wide images, masked
// by crMask unless it is CLR_NONE.
KV_EXTERN_C KV_API HIMAGELIST ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask,
                                                   UINT uType, UINT uFlags);
