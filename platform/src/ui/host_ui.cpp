// The host's hands on the window manager: acting as a user and looking at windows.
#include "platform/host/ui.h"
#include "platform/systime.h"
#include "platform/threads.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Acts on windows as a user would, by sending them the messages that a key press, click, hover,
// help request or close command would bring, and reads window state back for the host. Controls
// are looked up by dialog and id, and a missing window or control gives false or an empty result.
// The mouse actions share one step that puts the pointer at the window's centre and yields that
// point in screen and client coordinates. Direct reads of the window records hold Lock(), while
// sends run without it. ResetUi clears scripts, logs, windows and the thread's queue between uses.
bool PressKey(HWND dialog, WPARAM key) {
  if (!IsWindow(dialog)) return false;
  HWND focus = GetFocus();
  MSG m{};
  m.hwnd = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
  m.message = WM_KEYDOWN;
  m.wParam = key;
  m.time = GetTickCount();
  IsDialogMessageW(dialog, &m);
  return true;
}


}  // namespace

size_t kv::host::PumpMessages(size_t limit, HWND dialog) { return PumpPending(dialog, limit); }

// True means the control exists, not that the click did anything. BM_CLICK is sent, not posted, so
// its effects have run by the time this returns.
bool kv::host::ClickButton(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return false;
  SendMessageW(control, BM_CLICK, 0, 0);
  return true;
}

bool kv::host::SetControlText(HWND dialog, int id, std::u16string_view text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return false;
  // A string_view need not end in a null, which WM_SETTEXT relies on, so the text is copied into a
  // string that does.
  const std::u16string copy(text);
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
  return true;
}

std::u16string kv::host::WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // The buffer has one extra place for the terminator, and the returned count leaves it out: "OK"
  // has length 2, uses a buffer of 3 and is cut back to 2.
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

std::u16string kv::host::ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? WindowText(control) : std::u16string();
}

bool kv::host::PressEnter(HWND dialog) { return PressKey(dialog, VK_RETURN); }
bool kv::host::PressEscape(HWND dialog) { return PressKey(dialog, VK_ESCAPE); }

bool kv::host::CloseWindowByUser(HWND window) {
  if (!IsWindow(window)) return false;
  // Sent as the system menu's close command rather than by destroying the window, so its own
  // procedure decides what closing means.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

namespace {

// The window's centre on the screen, where the pointer is put.
bool PointAtCentre(HWND window, POINT& screen, POINT& client) {
  RECT r{};
  if (!GetClientRect(window, &r)) return false;
  // A client rectangle starts at 0,0, so right and bottom are its width and height: 75 by 23 gives
  // the point 37,11.
  client = POINT{r.right / 2, r.bottom / 2};
  screen = client;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  return true;
}

}  // namespace

bool kv::host::HoverOver(HWND window) {
  POINT screen, client;
  if (!PointAtCentre(window, screen, client)) return false;
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  return true;
}

bool kv::host::MouseClick(HWND window) {
  POINT screen, client;
  // Hovering sends messages that may move or destroy the window, so the centre is worked out again
  // before the button goes down.
  if (!HoverOver(window) || !PointAtCentre(window, screen, client)) return false;
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  return true;
}

bool kv::host::RequestHelp(HWND window) {
  POINT screen, client;
  if (!PointAtCentre(window, screen, client)) return false;
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = GetDlgCtrlID(window);
  info.hItemHandle = window;
  info.MousePos = screen;
  SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  return true;
}

bool kv::host::ContextMenu(HWND window) {
  POINT screen, client;
  if (!PointAtCentre(window, screen, client)) return false;
  // WM_CONTEXTMENU carries screen coordinates, unlike the button messages above, which carry
  // client ones.
  SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(screen.x, screen.y));
  return true;
}

HWND kv::host::FindControlByText(HWND parent, std::u16string_view text) {
  // Both sides go through FoldLabel, so labels are compared in folded form. The first match in
  // enumeration order wins when several controls share a label.
  const std::u16string wanted = FoldLabel(text);
  std::vector<HWND> all;
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  for (HWND h : all) {
    if (FoldLabel(WindowText(h)) == wanted) return h;
  }
  return nullptr;
}

std::optional<kv::host::WindowInfo> kv::host::DescribeWindow(HWND window) {
  Guard g(Lock());
  Window* w = Find(window);
  if (!w) return std::nullopt;
  WindowInfo info;
  info.handle = window;
  info.class_name = w->cls->name;
  info.text = w->text;
  // The id is reported for child windows only; a window without a parent gets 0.
  info.id = w->parent ? static_cast<int>(w->id) : 0;
  info.style = w->style;
  info.ex_style = w->ex_style;
  info.rect = w->rect;
  info.visible = IsVisibleLocked(*w);
  info.enabled = !(w->style & WS_DISABLED);
  info.check = w->check_state;
  return info;
}

std::vector<HWND> kv::host::ChildWindows(HWND window) { return SnapshotChildren(window); }

std::vector<HWND> kv::host::ThreadTopLevelWindows() {
  std::vector<HWND> out;
  const DWORD tid = GetCurrentThreadId();
  Guard g(Lock());
  for (HWND h : TheCore().top_level) {
    if (Window* w = Find(h); w && w->thread_id == tid) out.push_back(h);
  }
  return out;
}

// Scripts go before the windows, so a message box opened while a window is being destroyed gets
// its default answer and not one left over from earlier.
void kv::host::ResetUi() {
  ClearDialogScripts();
  ClearDialogSessions();
  ClearMessageBoxScript();
  ClearMessageBoxLog();
  ClearHelpLogs();
  // The loop walks a snapshot, as DestroyWindow changes the list of windows. Destroying one may
  // take others with it, so each handle is tested again.
  for (HWND h : ThreadTopLevelWindows()) {
    if (IsWindow(h)) DestroyWindow(h);
  }
  {
    // The queue is emptied after the windows are gone, which also drops messages and a quit
    // request that their destruction produced.
    Guard g(Lock());
    ThreadQueue& q = CurrentQueueLocked();
    q.posted.clear();
    q.timers.clear();
    q.quit = false;
  }
  TakePaintLog();
}
