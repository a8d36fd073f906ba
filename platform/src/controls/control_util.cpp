// Window facts, notifications, painting and comparisons shared by the controls.
#include <algorithm>

#include "controls_internal.h"
#include "platform/wstr.h"

namespace kv::controls {

using ui::Find;
using ui::Guard;
using ui::Lock;
using ui::Window;

namespace {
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

std::u16string TextOf(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w ? w->text : std::u16string();
}

void StoreText(HWND hwnd, std::u16string_view text) {
  Guard g(Lock());
  if (Window* w = Find(hwnd)) w->text.assign(text);
}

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
    result = w ? reinterpret_cast<LRESULT>(w->font) : 0;
    return true;
  }
  return false;
}

LRESULT Command(HWND control, WORD code) { return ui::NotifyParentCommand(control, code); }

LRESULT Notify(HWND control, UINT code, NMHDR* header) {
  header->code = code;
  return ui::NotifyParent(control, header);
}

void PaintWithColours(HWND hwnd, UINT ctl_colour_msg, const std::function<void(HDC, const PAINTSTRUCT&)>& draw) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (HWND parent = ParentOf(hwnd)) {
    ui::Send(parent, ctl_colour_msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
  }
  if (draw) draw(dc, ps);
  EndPaint(hwnd, &ps);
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
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

int CopyOut(std::u16string_view text, LPWSTR buffer, size_t max) {
  if (!buffer || max == 0) return 0;
  const size_t n = std::min(text.size(), max - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

UINT UserActionMessage() {
  static const UINT message = RegisterWindowMessageW(u"KvControlUserAction");
  return message;
}

LRESULT UserAct(HWND control, UserAction action, const void* record) {
  if (!IsWindow(control)) return 0;
  return SendMessageW(control, UserActionMessage(), action, reinterpret_cast<LPARAM>(record));
}

}  // namespace kv::controls
