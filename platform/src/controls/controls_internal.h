// Pieces shared by the controls: window facts, notifications to the parent, painting
// with the parent's colours, owner drawing and the private message through which the
// host acts as a user and reads what a control holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/window_core.h"
#include "platform/commctrl.h"
#include "platform/host/ui_user.h"
#include "platform/wingdi.h"

namespace kv::controls {

// Window facts (0 or empty for a window that is gone).
DWORD StyleOf(HWND hwnd);
DWORD ExStyleOf(HWND hwnd);
int IdOf(HWND hwnd);
HWND ParentOf(HWND hwnd);
HINSTANCE InstanceOf(HWND hwnd);
RECT ClientOf(HWND hwnd);
// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND hwnd);
std::u16string TextOf(HWND hwnd);
// Keeps the text as the window's own (what DescribeWindow and WM_GETTEXT see).
void StoreText(HWND hwnd, std::u16string_view text);
// Changes style bits directly, as a control changes its own (no WM_STYLECHANGING).
void SetStyleBits(HWND hwnd, DWORD mask, DWORD bits);
// The check state a window keeps for BM_GETCHECK (shared with the window manager).
UINT CheckStateOf(HWND hwnd);
void SetCheckState(HWND hwnd, UINT state);
bool HasFocus(HWND hwnd);

// WM_SETFONT / WM_GETFONT on the window's font slot; true when msg was one of them.
bool HandleFont(HWND hwnd, UINT msg, WPARAM wparam, LRESULT& result);

// Sends WM_COMMAND to the parent, as NotifyParentCommand.
LRESULT Command(HWND control, WORD code);
// WM_NOTIFY with the header filled in.
LRESULT Notify(HWND control, UINT code, NMHDR* header);

// BeginPaint, WM_CTLCOLORxxx to the parent with the paint's device context (its answer
// is the brush of the background; the default colours' when it gives none), the
// control's font selected and a transparent background mode, then draw (when given),
// then EndPaint.
using PaintFunction = std::function<void(HDC dc, const PAINTSTRUCT& ps, HBRUSH background)>;
void PaintWithColours(HWND hwnd, UINT ctl_colour_msg, const PaintFunction& draw = {});
// The control's font (WM_SETFONT's), else the default interface font.
HFONT FontOf(HWND hwnd);
// A control's text, in the context's text colour, or grey for a disabled control.
void DrawControlText(HDC dc, std::u16string_view text, RECT r, UINT format, bool enabled);
// The width of a text in the context's font.
int TextWidth(HDC dc, std::u16string_view text);
// A scroll bar in the classic look: arrows at both ends, the track and the thumb.
void DrawScrollBar(HDC dc, const RECT& r, bool vertical, const SCROLLINFO& si, bool enabled);
// The non-client scroll bars of a window with WS_VSCROLL or WS_HSCROLL (its frame first,
// as DefWindowProcW draws it); the controls with scroll bars answer WM_NCPAINT with it.
void PaintNonClientScrollBars(HWND hwnd);

// Owner drawing through the parent.
void SendDrawItem(HWND control, UINT type, UINT item, UINT action, UINT state, HDC dc, const RECT& rect,
                  ULONG_PTR data);
// Answers the height the parent gave (or the default it left).
UINT SendMeasureItem(HWND control, UINT type, UINT item, UINT width, UINT height, ULONG_PTR data);
// ODS_DISABLED / ODS_FOCUS as the window's state gives them.
UINT OwnerDrawState(HWND control);

// Case-insensitive comparisons, as the list controls compare (the word sort).
int CompareNoCase(std::u16string_view a, std::u16string_view b);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

// Copies text into a caller's buffer of max characters (max >= 1), terminated;
// answers the number copied.
int CopyOut(std::u16string_view text, LPWSTR buffer, size_t max);

// The private message of the host's hands: wParam one of UserAction, lParam its record.
UINT UserActionMessage();
enum UserAction : WPARAM {
  kUserChoose = 1,   // lParam: const ChooseEntryRecord*
  kUserDescribe,     // lParam: host::ControlDump* to fill in with what the control holds
  kUserTrackTo,      // lParam: const int* position (trackbars)
  kUserStep,         // lParam: const int* code (trackbars: TB_*, scroll bars: SB_*)
  kUserUpDown,       // lParam: const int* steps
  kUserSelectItem,   // lParam: HTREEITEM
  kUserFindEntry,    // lParam: FindEntry*
};
// An entry by index, or by its whole text without regard to case (looked up once the
// list is dropped, as the user sees it).
struct ChooseEntryRecord {
  int index = -1;
  bool by_text = false;
  std::u16string_view text;
};
struct FindEntry {
  std::u16string_view text;
  int index = -1;              // out: list and combo boxes
  HTREEITEM item = nullptr;    // out: tree views
};
// Answers the message's result, or 0 when the window is gone.
LRESULT UserAct(HWND control, UserAction action, const void* record);

// The size of a bitmap that image lists cut into images.
bool BitmapSize(HBITMAP bitmap, int* width, int* height);

// Registers every control's class, once (the window manager's installer, and
// InitCommonControlsEx for a caller that comes before).
void EnsureControlClasses();
// Class registration of each control (called once, in order, by EnsureControlClasses).
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterTrackbarClass();
void RegisterUpDownClass();
void RegisterTreeViewClass();
void RegisterComboBoxExClass();
void RegisterTooltipClass();

// Geometry shared by list boxes and combo boxes: the height of an item in the
// dialog font and of a combo box's selection field.
inline constexpr UINT kListItemHeight = 13;
inline constexpr UINT kComboFieldHeight = 15;
inline constexpr int kComboFrame = 3;  // the combo box's edge around its field
inline constexpr int kComboEditId = 1001;

}  // namespace kv::controls
