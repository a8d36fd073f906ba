// Position, size, z-order, show state and enable state.
#include <algorithm>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Moves hwnd within its siblings: after `after`, or to the top or the bottom.
void Reorder(std::vector<HWND>& siblings, HWND hwnd, HWND after) {
  // The front of the list is the top of the z-order. A window that isn't in the list changes
  // nothing.
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The two topmost values act like HWND_TOP; the list keeps no separate band for topmost windows.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    siblings.insert(siblings.begin(), hwnd);
  } else if (after == HWND_BOTTOM) {
    siblings.push_back(hwnd);
  } else {
    // Searched after the erase, which shifts the positions: moving A behind B in [A, B, C] leaves
    // [B, C] and then gives [B, A, C]. If `after` isn't a sibling, the window goes to the bottom.
    auto at = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(at == siblings.end() ? siblings.end() : at + 1, hwnd);
  }
}

// Lock() held. Looks at the calling thread's queue, so focus held in another thread's queue is not
// seen.
bool FocusWithinLocked(HWND hwnd) {
  ThreadQueue& q = CurrentQueueLocked();
  return q.focus && (q.focus == hwnd || IsDescendantLocked(hwnd, q.focus));
}

}  // namespace

// Works in two locked steps with WM_WINDOWPOSCHANGING between them, and sends WM_WINDOWPOSCHANGED
// at the end. Both messages go out with the lock released, because the window's procedure may call
// back into these functions.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS pos{hwnd, after, x, y, cx, cy, flags};
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || hwnd == TheCore().desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Parts the caller doesn't change are filled in from the window, so that the handler of
    // WM_WINDOWPOSCHANGING sees real coordinates rather than ignored arguments.
    if (flags & SWP_NOMOVE) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = w->rect.right - w->rect.left;
      pos.cy = w->rect.bottom - w->rect.top;
    }
  }
  // The handler gets a pointer to pos and may edit it. From here on the code must read pos, not
  // the arguments, or those edits would be lost.
  if (!(flags & SWP_NOSENDCHANGING)) Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  {
    Guard g(Lock());
    // Looked up again, since the handler may have destroyed the window and the earlier pointer
    // can't be kept across the unlocked stretch.
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const RECT old = w->rect;
    UINT result = pos.flags;
    // A move keeps the size, so right and bottom come from the old extent: 10..110 moved to x = 50
    // becomes 50..150.
    if (!(pos.flags & SWP_NOMOVE)) {
      w->rect.right = pos.x + (old.right - old.left);
      w->rect.bottom = pos.y + (old.bottom - old.top);
      w->rect.left = pos.x;
      w->rect.top = pos.y;
    }
    // Must follow the move, because it measures from the new left and top. A negative size counts
    // as 0.
    if (!(pos.flags & SWP_NOSIZE)) {
      w->rect.right = w->rect.left + std::max(pos.cx, 0);
      w->rect.bottom = w->rect.top + std::max(pos.cy, 0);
    }
    if (!(pos.flags & SWP_NOZORDER)) {
      if (w->parent) {
        if (Window* p = Find(w->parent)) Reorder(p->children, hwnd, pos.hwndInsertAfter);
      } else {
        Reorder(TheCore().top_level, hwnd, pos.hwndInsertAfter);
      }
    }
    bool shown = false;
    bool hidden = false;
    if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
      w->style |= WS_VISIBLE;
      shown = true;
    } else if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
      w->style &= ~WS_VISIBLE;
      hidden = true;
      // Also applies when the focus is on a descendant, which disappears along with this window.
      if (FocusWithinLocked(hwnd)) CurrentQueueLocked().focus = nullptr;
    }
    const bool moved = old.left != w->rect.left || old.top != w->rect.top;
    const bool sized =
        (old.right - old.left) != (w->rect.right - w->rect.left) || (old.bottom - old.top) != (w->rect.bottom - w->rect.top);
    // Reports what really changed: a move to the same place gains SWP_NOMOVE, and PositionChanged
    // then sends no WM_MOVE for it.
    if (!moved) result |= SWP_NOMOVE;
    if (!sized) result |= SWP_NOSIZE;
    if (shown || sized || moved || (pos.flags & SWP_FRAMECHANGED)) w->frame_pending = true;
    if ((shown || sized || (moved && (w->style & WS_VISIBLE))) && !(pos.flags & SWP_NOREDRAW)) {
      InvalidateLocked(*w, nullptr, true);
    }
    // What the window covered before shows its parent again.
    if ((hidden || ((moved || sized) && (w->style & WS_VISIBLE))) && !(pos.flags & SWP_NOREDRAW) && w->parent) {
      // The window's rectangle is in its parent's client coordinates.
      if (Window* p = Find(w->parent)) InvalidateLocked(*p, &old, true);
    }
    // The handler of WM_WINDOWPOSCHANGED gets the final rectangle, after clamping and the earlier
    // handler's edits.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
    pos.flags = result;
  }
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The null `after` equals HWND_TOP, but SWP_NOZORDER keeps it from being used.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before, not whether the call worked, so FALSE is the
// normal answer when a hidden window is shown.
BOOL ShowWindow(HWND hwnd, int command) {
  bool was = false;
  bool top_level = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || hwnd == TheCore().desktop) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    was = (w->style & WS_VISIBLE) != 0;
    top_level = w->parent == nullptr;
  }
  const bool show = command != SW_HIDE;
  // These commands show the window but leave the active window as it is.
  const bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWMINNOACTIVE && command != SW_SHOWMINIMIZED && command != SW_MINIMIZE &&
                        command != SW_FORCEMINIMIZE;
  // Asking for the state the window already has sends no messages, but the activation below still
  // happens.
  if (show != was) {
    Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) |
                     (activate ? 0u : static_cast<UINT>(SWP_NOACTIVATE)));
  }
  // Child windows don't become active. The window is looked up again, as the messages above may
  // have destroyed it.
  if (top_level) {
    Guard g(Lock());
    Core& core = TheCore();
    if (activate && Find(hwnd)) {
      core.active = hwnd;
    } else if (!show && core.active == hwnd) {
      // Hiding the active window passes activation to its owner, or to no window if it has none.
      Window* w = Find(hwnd);
      core.active = w && w->owner ? w->owner : nullptr;
    }
  }
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && IsVisibleLocked(*w);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_disabled = false;
  bool lose_focus = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    was_disabled = (w->style & WS_DISABLED) != 0;
    // Equal means the window is already in the wanted state: enabling an enabled window compares
    // false with false and returns without a message.
    if (was_disabled == !enable) return was_disabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      // FocusWithinLocked reads the caller's queue, so the answer counts just for a window of the
      // calling thread.
      lose_focus = w->thread_id == CurrentQueueLocked().thread_id && FocusWithinLocked(hwnd);
    }
  }
  // Done after the lock is released, and before WM_ENABLE, so the handler of that message finds
  // the focus already gone.
  if (lose_focus) SetFocus(nullptr);
  Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

// Reads the window's own style; a disabled parent makes no difference here.
BOOL IsWindowEnabled(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  // The && reduces the style bit to 1 or 0, so callers may compare with TRUE.
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}
