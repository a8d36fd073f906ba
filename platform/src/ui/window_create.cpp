// CreateWindowExW and DestroyWindow.
#include <unistd.h>

#include <algorithm>

#include "platform/lasterror.h"
#include "platform/threads.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Where a top-level window without a position of its own goes, and its size.
constexpr int kDefaultX = 26;
constexpr int kDefaultY = 26;
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 540;

// Gives the procedure its two chances to refuse the window and answers whether it still exists. It
// runs on the owner's thread, so CallProc is enough.
bool SendCreation(HWND hwnd, CREATESTRUCTW& cs) {
  if (!CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // The window never existed for its creator: only WM_NCDESTROY follows.
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    // Declared outside the locked block, so that the record is destroyed after the lock is
    // released. FreeWindow does the same.
    std::unique_ptr<Window> gone;
    {
      Guard g(Lock());
      gone = RemoveWindowLocked(hwnd);
    }
    return false;
  }
  if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // After WM_NCCREATE succeeded the window counts as real, so a refusal here goes through the
    // full WM_DESTROY and WM_NCDESTROY sequence.
    DestroyWindow(hwnd);
    return false;
  }
  // The procedure may have destroyed the window during WM_CREATE without answering -1.
  return IsWindow(hwnd) != FALSE;
}

// Pre-order: the window, then its children, each while all of them still exist.
void SendDestroy(HWND hwnd) {
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    // Keeps WM_DESTROY to one per window, even when a handler's own calls lead back here.
    if (!w || w->sent_destroy) return;
    w->sent_destroy = true;
    w->destroying = true;
  }
  CallProc(hwnd, WM_DESTROY, 0, 0);
  // The list is taken after WM_DESTROY has been handled, so children the handler destroyed are not
  // visited.
  for (HWND child : SnapshotChildren(hwnd)) SendDestroy(child);
}

// Post-order: the children, then the window.
void FreeWindow(HWND hwnd) {
  // Children go first, so a parent still has its record while they handle WM_NCDESTROY.
  for (HWND child : SnapshotChildren(hwnd)) FreeWindow(child);
  if (!IsWindow(hwnd)) return;
  CallProc(hwnd, WM_NCDESTROY, 0, 0);
  std::unique_ptr<Window> gone;
  {
    Guard g(Lock());
    gone = RemoveWindowLocked(hwnd);
  }
}

}  // namespace

// The record is completed and linked under the lock before the first message, so the procedure can
// already use the handle. Then come WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE without the lock.
// Each may destroy the window, which is why it is looked up again between steps.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  EnsureInstalled();
  HWND hwnd = nullptr;
  {
    Guard g(Lock());
    Core& core = TheCore();
    auto cls = FindClassLocked(class_name, instance);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (parent == HWND_MESSAGE) parent = nullptr;
    Window* p = nullptr;
    if (parent && parent != core.desktop) {
      p = Find(parent);
      if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    const bool child = (style & WS_CHILD) != 0;
    // The desktop leaves p null, so WS_CHILD directly under the desktop is refused as well.
    if (child && !p) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(core.next_handle);
    core.next_handle += 4;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style;
    w->ex_style = ex_style;
    w->instance = instance;
    // For a child window the menu argument carries its control id.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->extra.assign(static_cast<size_t>(cls->window_extra), 0);
    w->thread_id = CurrentQueueLocked().thread_id;
    if (child) {
      w->parent = parent;
      if ((p->ex_style & WS_EX_LAYOUTRTL) && !(p->ex_style & WS_EX_NOINHERITLAYOUT)) w->ex_style |= WS_EX_LAYOUTRTL;
    } else if (p) {
      // The owner is the top of the given window's tree: passing a button makes the dialog that
      // holds it the owner.
      w->owner = RootLocked(parent);
    }
    // Only x and width are tested, and y and height follow them. With both defaulted, a top-level
    // window gets the rectangle 26, 26, 986, 566.
    if (x == CW_USEDEFAULT) {
      x = child ? 0 : kDefaultX;
      y = child ? 0 : kDefaultY;
    }
    if (width == CW_USEDEFAULT) {
      width = child ? 0 : kDefaultWidth;
      height = child ? 0 : kDefaultHeight;
    }
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    hwnd = w->handle;
    if (child) {
      p->children.push_back(hwnd);
    } else {
      // New windows go to the front of the list.
      core.top_level.insert(core.top_level.begin(), hwnd);
    }
    ++cls->windows;
    // This empties w, so the handle was copied out before.
    core.windows[hwnd] = std::move(w);
  }
  CREATESTRUCTW cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = window_name;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  if (!SendCreation(hwnd, cs)) return nullptr;

  RECT client{};
  POINT origin{};
  {
    // Measured now and not from the arguments, because the procedure may have moved or resized the
    // window during creation.
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    client = ClientRect(*w);
    const RECT insets = NonClientInsets(w->style, w->ex_style);
    origin = POINT{w->rect.left + insets.left, w->rect.top + insets.top};
  }
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  // Reports where the client area starts, which is the window's corner plus its border and caption
  // insets.
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_VISIBLE) InvalidateLocked(*w, nullptr, true);
  }
  return hwnd;
}

// Works in three rounds: owned windows first, then WM_DESTROY from parent to children, then
// WM_NCDESTROY and removal from children to parent. Only the thread that owns the window may do
// it.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  {
    Guard g(Lock());
    Core& core = TheCore();
    Window* w = Find(hwnd);
    if (!w || hwnd == core.desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->thread_id != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A handler that calls this again for a window already on its way out gets FALSE, which stops
    // endless recursion.
    if (w->destroying) return FALSE;
    w->destroying = true;
    // Gathered before any is destroyed, since each destruction changes top_level.
    for (HWND top : core.top_level) {
      if (Window* t = Find(top); t && t->owner == hwnd) owned.push_back(top);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Guard g(Lock());
  return Find(hwnd) != nullptr;
}

// All windows here take UTF-16 text, so existing is enough.
BOOL IsWindowUnicode(HWND hwnd) { return IsWindow(hwnd); }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The table holds windows of this process only, so the id is its own. It is left untouched when
  // the handle is bad.
  if (process_id) *process_id = static_cast<DWORD>(::getpid());
  return w->thread_id;
}
