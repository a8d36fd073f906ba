// The dialog manager's keyboard: Enter, Escape, Tab and arrows; tab and group order.
#include <algorithm>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

bool Usable(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

// The controls in tab order: children in z-order, looking into children that hold
// controls of their own (WS_EX_CONTROLPARENT) instead of taking them.
void TabOrderLocked(const Window& parent, std::vector<HWND>& out) {
  for (HWND child : parent.children) {
    Window* c = Find(child);
    if (!c) continue;
    if ((c->ex_style & WS_EX_CONTROLPARENT) && Usable(*c)) {
      TabOrderLocked(*c, out);
    } else {
      out.push_back(child);
    }
  }
}

// The next (or previous) entry after `from` in a cyclic list that satisfies take;
// from itself when it is the only one.
HWND Cycle(const std::vector<HWND>& list, HWND from, bool previous, const std::function<bool(HWND)>& take) {
  if (list.empty()) return nullptr;
  const auto n = static_cast<long>(list.size());
  auto it = std::find(list.begin(), list.end(), from);
  long start;
  if (it == list.end()) {
    start = previous ? 0 : n - 1;  // so that the first step lands on the last or first entry
  } else {
    start = it - list.begin();
  }
  for (long step = 1; step <= n; ++step) {
    const long i = ((start + (previous ? -step : step)) % n + n) % n;
    if (take(list[i])) return list[i];
  }
  return nullptr;
}

void FocusFromKeyboard(HWND control) {
  if (!control) return;
  SetFocus(control);
  if (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) Send(control, EM_SETSEL, 0, -1);
}

bool ClickDialogButton(HWND dialog, int id, HWND control) {
  if (control && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return true;
  }
  Send(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
  return true;
}

// Answers true when the key was the dialog manager's.
bool HandleKey(HWND dialog, const MSG& msg) {
  const UINT code = msg.hwnd ? static_cast<UINT>(Send(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                                      reinterpret_cast<LPARAM>(&msg)))
                             : 0;
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  switch (msg.wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      FocusFromKeyboard(GetNextDlgTabItem(dialog, GetFocus(), FALSE));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      FocusFromKeyboard(GetNextDlgGroupItem(dialog, GetFocus(), msg.wParam == VK_LEFT || msg.wParam == VK_UP));
      return true;
    case VK_RETURN: {
      HWND focus = GetFocus();
      if (focus && IsChild(dialog, focus) &&
          (Send(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        return ClickDialogButton(dialog, GetDlgCtrlID(focus), focus);
      }
      const LRESULT def = Send(dialog, DM_GETDEFID, 0, 0);
      const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
      return ClickDialogButton(dialog, id, GetDlgItem(dialog, id));
    }
    case VK_ESCAPE:
      return ClickDialogButton(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
    default:
      return false;
  }
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> order;
  {
    Guard g(Lock());
    Window* d = Find(dialog);
    if (!d) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    TabOrderLocked(*d, order);
  }
  return Cycle(order, control, previous != FALSE, [](HWND h) {
    Guard g(Lock());
    Window* w = Find(h);
    return w && Usable(*w) && (w->style & WS_TABSTOP);
  });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> group;
  {
    Guard g(Lock());
    if (!Find(dialog)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    Window* c = Find(control);
    Window* parent = c && c->parent ? Find(c->parent) : nullptr;
    if (!parent) return nullptr;
    // The group is the run of siblings from a WS_GROUP control to the next one.
    const auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    auto begin = at;
    while (begin != siblings.begin()) {
      Window* b = Find(*begin);
      if (b && (b->style & WS_GROUP)) break;
      --begin;
    }
    auto end = at + 1;
    while (end != siblings.end()) {
      Window* e = Find(*end);
      if (e && (e->style & WS_GROUP)) break;
      ++end;
    }
    group.assign(begin, end);
  }
  return Cycle(group, control, previous != FALSE, [](HWND h) {
    Guard g(Lock());
    Window* w = Find(h);
    return w && Usable(*w);
  });
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && HandleKey(dialog, *msg)) return TRUE;
  if (msg->message == WM_CHAR && (msg->wParam == u'\t' || msg->wParam == u'\r' || msg->wParam == 0x1B)) {
    const UINT code = msg->hwnd ? static_cast<UINT>(Send(msg->hwnd, WM_GETDLGCODE, msg->wParam,
                                                         reinterpret_cast<LPARAM>(msg)))
                                : 0;
    // The characters of the keys the dialog manager took.
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTCHARS))) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}
