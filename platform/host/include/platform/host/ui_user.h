// Host side of the controls: acting on them as a user does, and what they hold.
//
// Each action answers false when the control is missing, hidden or disabled (a user
// cannot reach it) or is not of a kind that takes the action; otherwise it does what
// the user's mouse or keys do on Windows, in the calling thread (messages to a window
// of another thread go there as SendMessageW takes them):
// - ClickControl: a button (BM_CLICK: automatic check boxes and radio buttons check
//   themselves, then BN_CLICKED), or any other control clicked at its centre
//   (WM_LBUTTONDOWN / WM_LBUTTONUP: a static with SS_NOTIFY sends STN_CLICKED).
// - ChooseEntry: a combo box, extended combo box or list box entry, by index or by
//   its whole text without regard to case. A drop-down combo box is dropped first
//   (it takes the focus, then CBN_DROPDOWN, so that a parent that fills the list then
//   is obeyed; the entry is looked up after that), then the selection is set and
//   CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP follow (CBN_SELENDCANCEL and
//   CBN_CLOSEUP when there is no such entry); a simple one sends CBN_SELENDOK and
//   CBN_SELCHANGE; a list box sends LBN_SELCHANGE when it has LBS_NOTIFY (a
//   multiple-selection list box toggles the entry).
// - TypeText: the edit (or a combo box's edit) takes the focus, all its text is
//   selected when replace is set, and each character goes as WM_CHAR (so ES_NUMBER,
//   the limit and read-only edits refuse what they refuse).
// - MoveTrackbar drags the thumb: the position moves, then TB_THUMBTRACK,
//   TB_THUMBPOSITION and TB_ENDTRACK; StepTrackbar is a key (TB_LINEUP ...
//   TB_BOTTOM) and TB_ENDTRACK.
// - ClickUpDown: steps clicks on the up (positive) or down (negative) arrow.
// - ScrollByUser: a scroll-bar code (SB_LINEUP ... SB_BOTTOM, or SB_THUMBPOSITION
//   with the thumb's position, which gives SB_THUMBTRACK first) and SB_ENDSCROLL.
// - SelectTreeItem clicks the first item, in display order, whose text is the text
//   (without regard to case), expanding its collapsed ancestors first as a user
//   does: NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW (TVC_BYMOUSE).
// - PressKey: WM_KEYDOWN (then WM_KEYUP) for the focused control through
//   IsDialogMessageW of the dialog, as a key press in a dialog goes (VK_TAB moves the
//   focus, with EN_KILLFOCUS and the like).
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_CONTROLS)
#error "the host's hands on controls: for host/, tests and the platform modules that import controls"
#endif

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commctrl.h"

namespace kv::host {

bool ClickControl(HWND control);
bool ClickControl(HWND dialog, int id);
bool ChooseEntry(HWND control, int index);
bool ChooseEntry(HWND dialog, int id, int index);
bool ChooseEntryByText(HWND control, std::u16string_view text);
bool ChooseEntryByText(HWND dialog, int id, std::u16string_view text);
bool TypeText(HWND control, std::u16string_view text, bool replace = true);
bool TypeText(HWND dialog, int id, std::u16string_view text, bool replace = true);
bool MoveTrackbar(HWND control, int position);
bool MoveTrackbar(HWND dialog, int id, int position);
bool StepTrackbar(HWND control, int code);
bool ClickUpDown(HWND control, int steps);
bool ClickUpDown(HWND dialog, int id, int steps);
bool ScrollByUser(HWND control, int code, int thumb = 0);
bool SelectTreeItem(HWND control, std::u16string_view text);
bool SelectTreeItem(HWND dialog, int id, std::u16string_view text);
bool PressKey(HWND dialog, UINT virtual_key);

// ---------------------------------------------------------------------------------
// What the controls hold.

struct ControlEntry {
  std::u16string text;  // empty for owner-drawn entries without strings
  ULONG_PTR data = 0;   // item data (tree views and extended combo boxes: lParam)
  bool selected = false;
  int image = -1;  // extended combo boxes and tree views
  int selected_image = -1;
  int indent = 0;
  UINT state = 0;  // tree views: the TVIS_ bits
  std::vector<ControlEntry> children;  // tree views
};

struct ControlTool {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT flags = 0;
  RECT rect{};
  std::u16string text;  // "(callback)" for LPSTR_TEXTCALLBACKW
};

struct ControlRange {
  int min = 0;
  int max = 0;
  int pos = 0;
  int page = 0;  // scroll bars and trackbars
  int line = 0;  // trackbars
};

struct ControlDump {
  HWND handle = nullptr;
  std::u16string class_name;
  // "dialog", "window", "button", "check box", "radio button", "group box",
  // "owner-drawn button", "static", "edit", "list box", "combo box", "scroll bar",
  // "trackbar", "up-down", "tree view", "extended combo box", "tooltip".
  std::string kind;
  int id = 0;
  std::u16string text;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect{};  // in the parent's client coordinates
  bool visible = false;
  bool enabled = false;
  bool focused = false;
  std::optional<UINT> check;          // buttons with a check state
  std::optional<int> selection;       // list and combo boxes: the index, -1 for none
  std::vector<int> selections;        // multiple-selection list boxes
  std::vector<ControlEntry> items;    // list, combo and extended combo boxes, tree views
  std::optional<ControlRange> range;  // scroll bars, trackbars, up-down controls
  int buddy_id = 0;                   // up-down controls
  std::optional<int> limit;           // edits
  bool modified = false;              // edits
  bool dropped = false;               // combo boxes
  bool active = false;                // tooltips
  std::vector<ControlTool> tools;     // tooltips
  std::vector<ControlDump> children;
};

// The window and its descendants in z-order (a combo box's own edit is part of the
// combo box); nullopt for a window that does not exist.
std::optional<ControlDump> DumpWindowTree(HWND root);
// JSON text of a dump: ids, classes, kinds, UTF-8 texts, styles as hexadecimal
// strings, states and items (no handles; a buddy by its id).
std::string DumpToJson(const ControlDump& dump, int indent = 2);

// ---------------------------------------------------------------------------------
// Image lists.

struct ImageListImage {
  enum class Kind { kBitmap, kMaskedBitmap, kIcon, kEmpty };
  Kind kind = Kind::kEmpty;
  HBITMAP bitmap = nullptr;  // the bitmap the image was cut from
  int column = 0;            // which cx-wide column of it
  HBITMAP mask = nullptr;
  COLORREF mask_color = CLR_NONE;
  HICON icon = nullptr;
};
struct ImageListInfo {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<ImageListImage> images;
};
std::optional<ImageListInfo> DescribeImageList(HIMAGELIST list);

struct ImageListDraw {
  HIMAGELIST list = nullptr;
  int index = 0;
  HDC dc = nullptr;
  int x = 0;
  int y = 0;
  UINT style = 0;
};
// ImageList_Draw and ImageList_DrawEx calls since the last call.
std::vector<ImageListDraw> TakeImageListDraws();

}  // namespace kv::host
