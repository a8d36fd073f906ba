// Window facts, notifications, painting and comparisons shared by the controls.
#include <algorithm>

#include "platform/wingdi.h"

#include "controls_internal.h"
#include "platform/wstr.h"

namespace kv::controls {

using ui::Find;
using ui::Guard;
using ui::Lock;
using ui::Window;

namespace {
// Gives the controls their common footing: short reads and writes of the window manager's record
// of a window, messages to the parent, drawing and text comparison. Helpers that look up the
// record hold the lock just for that access and hand back copies, so messages to a parent go out
// with no lock held here. Painting goes from BeginPaint through the control's font and the
// parent's brush to the control's own drawing, then puts the context back. A window that is gone
// reads as 0 or empty, and writes to its record do nothing.
constexpr LCID kUserDefaultLocale = 0x0400;
}  // namespace

DWORD StyleOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->style : 0;
}

DWORD ExStyleOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->ex_style : 0;
}

// The id counts only for a window with a parent; without one the answer is 0, the same as for a
// window that is gone.
int IdOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND ParentOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->parent : nullptr;
}

HINSTANCE InstanceOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->instance : nullptr;
}

RECT ClientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

RECT RectInParent(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->rect : RECT{};
}

// Answers a copy, because the window's own string may change or disappear once the guard is
// released.
std::u16string TextOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->text : std::u16string();
}

// Sends no message and repaints nothing: the caller invalidates and notifies, as the edit's
// ReplaceSelection does.
void StoreText(HWND hwnd, std::u16string_view text) {
  Guard g(Lock());
  if (Window* w = Find(hwnd)) w->text.assign(text);
}

// Bits outside the mask are ignored. With style 1010, mask 0110 and bits 0100 (binary), the masked
// bits are cleared to 1000 and the result is 1100.
void SetStyleBits(HWND hwnd, DWORD mask, DWORD bits) {
  Guard g(Lock());
  if (Window* w = Find(hwnd)) w->style = (w->style & ~mask) | (bits & mask);
}

UINT CheckStateOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->check_state : 0;
}

void SetCheckState(HWND hwnd, UINT state) {
  Guard g(Lock());
  if (Window* w = Find(hwnd)) w->check_state = state;
}

bool HasFocus(HWND hwnd) { return hwnd && GetFocus() == hwnd; }

// Needs no state of the control, so a window procedure can call it first and return result at once
// when it answers true. That holds for a window that is gone too, with result 0.
bool HandleFont(HWND hwnd, UINT msg, WPARAM wparam, LRESULT& result) {
  if (msg == WM_SETFONT) {
    {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) w->font = reinterpret_cast<HFONT>(wparam);
    }
    result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    Guard g(Lock());
    Window* w = Find(hwnd);
    // The slot as it stands: 0 means no font was set, and the default that FontOf falls back on is
    // not reported here.
    result = w ? reinterpret_cast<LRESULT>(w->font) : 0;
    return true;
  }
  return false;
}

LRESULT Command(HWND control, WORD code) { return ui::NotifyParentCommand(control, code); }

// The header may be the head of a larger notification record; it stays the caller's and has to
// live until this returns.
LRESULT Notify(HWND control, UINT code, NMHDR* header) {
  header->code = code;
  return ui::NotifyParent(control, header);
}

void PaintWithColours(HWND hwnd, UINT ctl_colour_msg, const PaintFunction& draw) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    EndPaint(hwnd, &ps);
    return;
  }
  // The font goes in before the parent is asked, so the parent's handler already sees the context
  // as the control will draw with it.
  HGDIOBJ old_font = SelectObject(dc, FontOf(hwnd));
  HBRUSH brush = nullptr;
  if (HWND parent = ParentOf(hwnd)) {
    // The parent may also set the text colour in this context, which the drawing then inherits.
    // The brush is only borrowed, so the control does not delete it.
    brush = reinterpret_cast<HBRUSH>(
        ui::Send(parent, ctl_colour_msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
  }
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcW(hwnd, ctl_colour_msg, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(hwnd)));
  // Set after the parent's handler has run, so a background mode the handler chose does not carry
  // over into the drawing.
  SetBkMode(dc, TRANSPARENT);
  if (draw) draw(dc, ps, brush);
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

HFONT FontOf(HWND hwnd) {
  HFONT font = nullptr;
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) font = w->font;
  }
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int TextWidth(HDC dc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void DrawControlText(HDC dc, std::u16string_view text, RECT r, UINT format, bool enabled) {
  // For an enabled control the colour is left as the parent's WM_CTLCOLORxxx handler set it; the 0
  // is a filler that is not put back.
  const COLORREF old = enabled ? 0 : SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format);
  if (!enabled) SetTextColor(dc, old);
}

void DrawScrollBar(HDC dc, const RECT& r, bool vertical, const SCROLLINFO& si, bool enabled) {
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  const int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  // On a bar shorter than two squares the arrows share the length: 17 wide and 20 long gives
  // arrows of 10 and a track of 0, and the span test below then returns before a thumb is
  // computed.
  const int arrow = std::min(thickness, length / 2);
  const UINT inactive = enabled ? 0 : DFCS_INACTIVE;
  RECT first = vertical ? RECT{r.left, r.top, r.right, r.top + arrow} : RECT{r.left, r.top, r.left + arrow, r.bottom};
  RECT last = vertical ? RECT{r.left, r.bottom - arrow, r.right, r.bottom}
                       : RECT{r.right - arrow, r.top, r.right, r.bottom};
  DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
  DrawFrameControl(dc, &last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
  RECT track = vertical ? RECT{r.left, first.bottom, r.right, last.top} : RECT{first.right, r.top, last.left, r.bottom};
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  const int span = (vertical ? track.bottom - track.top : track.right - track.left);
  // Both ends count, so 0 to 99 is a range of 100. A page that covers the whole range leaves
  // nothing to scroll, and no thumb is drawn.
  const int range = si.nMax - si.nMin + 1;
  if (!enabled || span <= 0 || range <= 0 || (si.nPage && static_cast<int>(si.nPage) >= range)) return;
  // The thumb: as long as the page's share of the range (at least a square), at the
  // position's share of what is left.
  int thumb = si.nPage ? static_cast<int>(static_cast<long long>(span) * si.nPage / range) : thickness;
  // The lower bound is itself capped by span, because std::clamp needs its low end not to exceed
  // its high end.
  thumb = std::clamp(thumb, std::min(thickness, span), span);
  // The number of steps from the first to the last position, at least 1 because it is the divisor
  // below. For a track of 166, range 100, page 25 and position 30, the thumb is 166 * 25 / 100 =
  // 41, there are 75 steps, and the offset is 125 * 30 / 75 = 50.
  const int positions = std::max(1, range - std::max(1, static_cast<int>(si.nPage)));
  const int offset = static_cast<int>(static_cast<long long>(span - thumb) * (si.nPos - si.nMin) / positions);
  RECT t = vertical ? RECT{r.left, track.top + offset, r.right, track.top + offset + thumb}
                    : RECT{track.left + offset, r.top, track.left + offset + thumb, r.bottom};
  DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void PaintNonClientScrollBars(HWND hwnd) {
  // A wParam of 1 stands for the whole frame. The frame comes first because the bars are drawn
  // over it.
  DefWindowProcW(hwnd, WM_NCPAINT, 1, 0);
  const DWORD style = StyleOf(hwnd);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const RECT client = ClientOf(hwnd);
  // The client area and its scroll bars in window coordinates.
  const int left = origin.x - window.left, top = origin.y - window.top;
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  HDC dc = GetWindowDC(hwnd);
  const bool enabled = !(style & WS_DISABLED);
  for (int which : {SB_VERT, SB_HORZ}) {
    if (!(style & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, which, &si);
    // The client area excludes its scroll bars, so each bar starts exactly where the client area
    // ends. If the client origin is 3 from the window's left edge and the client is 200 wide, the
    // vertical bar starts at 203.
    const RECT bar = which == SB_VERT ? RECT{left + client.right, top, left + client.right + sx, top + client.bottom}
                                      : RECT{left, top + client.bottom, left + client.right, top + client.bottom + sy};
    DrawScrollBar(dc, bar, which == SB_VERT, si, enabled);
  }
  ReleaseDC(hwnd, dc);
}

void SendDrawItem(HWND control, UINT type, UINT item, UINT action, UINT state, HDC dc, const RECT& rect,
                  ULONG_PTR data) {
  HWND parent = ParentOf(control);
  if (!parent) return;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = type;
  dis.CtlID = static_cast<UINT>(IdOf(control));
  dis.itemID = item;
  dis.itemAction = action;
  dis.itemState = state;
  dis.hwndItem = control;
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = data;
  // The send is synchronous, so the record can live on the stack; the parent must not keep its
  // address.
  ui::Send(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

UINT SendMeasureItem(HWND control, UINT type, UINT item, UINT width, UINT height, ULONG_PTR data) {
  HWND parent = ParentOf(control);
  if (!parent) return height;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = type;
  mis.CtlID = static_cast<UINT>(IdOf(control));
  mis.itemID = item;
  mis.itemWidth = width;
  // Filled in beforehand, so a parent that ignores the message leaves the caller's default as the
  // answer.
  mis.itemHeight = height;
  mis.itemData = data;
  ui::Send(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return mis.itemHeight;
}

UINT OwnerDrawState(HWND control) {
  UINT state = 0;
  if (StyleOf(control) & WS_DISABLED) state |= ODS_DISABLED;
  if (HasFocus(control)) state |= ODS_FOCUS;
  return state;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const int r = CompareStringW(kUserDefaultLocale, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                               static_cast<int>(b.size()));
  // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking away CSTR_EQUAL (2) gives
  // the usual -1, 0 and 1.
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

// The sizes are tested first because a linguistic comparison can rate strings of different lengths
// as equal.
bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

int CopyOut(std::u16string_view text, LPWSTR buffer, size_t max) {
  // A max of 0 has to stop here, since max - 1 below would wrap around. "hello" with a max of 4 is
  // stored as "hel" and its terminator, and the answer is 3.
  if (!buffer || max == 0) return 0;
  const size_t n = std::min(text.size(), max - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

UINT UserActionMessage() {
  // The system picks the number at run time and gives the same one for the same name, so it is
  // asked for once. Procedures must compare it with an if, as it cannot be a case label.
  static const UINT message = RegisterWindowMessageW(u"KvControlUserAction");
  return message;
}

// The record is passed by address and used during the send, so it may be a local of the caller.
// The action decides its type, and for kUserDescribe and kUserFindEntry the control writes into it
// despite the const.
LRESULT UserAct(HWND control, UserAction action, const void* record) {
  if (!IsWindow(control)) return 0;
  return SendMessageW(control, UserActionMessage(), action, reinterpret_cast<LPARAM>(record));
}

}  // namespace kv::controls
