// Keyboard focus, activation and mouse capture.
#include "platform/lasterror.h"
#include "platform/threads.h"
#include "ui/ui_internal.h"

namespace kv::ui {

// The search starts with the window itself, so a dialog finds itself. The caller must hold the
// window lock, as this walks the parent chain without taking it.
Window* DialogOfLocked(HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr) {
    if (w->dialog) return w;
  }
  return nullptr;
}

}  // namespace kv::ui

using namespace kv::ui;

HWND SetFocus(HWND hwnd) {
  HWND old = nullptr;
  {
    Guard g(Lock());
    ThreadQueue& q = CurrentQueueLocked();
    old = q.focus;
    if (hwnd) {
      Window* w = Find(hwnd);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (w->thread_id != q.thread_id) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
    }
    // Setting the focus where it already is sends no messages.
    if (old == hwnd) return old;
    q.focus = hwnd;
    if (hwnd) {
      // The dialog gives the focus back to this control when it gets it again.
      if (Window* w = Find(hwnd); w && w->parent) {
        // The search starts at the parent, so a nested dialog that gets the focus is recorded in
        // the dialog around it, not in itself.
        if (Window* d = DialogOfLocked(w->parent)) d->saved_focus = hwnd;
      }
      if (HWND root = RootLocked(hwnd)) TheCore().active = root;
    }
  }
  // Both messages are sent after the guard has been released, since window procedures can call
  // back into these functions. The WM_KILLFOCUS handler may move the focus elsewhere, so it is
  // read again before WM_SETFOCUS goes out.
  if (old && IsWindow(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus(void) {
  Guard g(Lock());
  return CurrentQueueLocked().focus;
}

HWND GetActiveWindow(void) {
  Guard g(Lock());
  // The active window is kept once in the shared core, whereas focus and capture belong to the
  // calling thread's queue.
  return TheCore().active;
}

HWND SetActiveWindow(HWND hwnd) {
  Guard g(Lock());
  Core& core = TheCore();
  if (hwnd && !Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = core.active;
  // A child window activates its top-level window, and null clears the activation.
  core.active = hwnd ? RootLocked(hwnd) : nullptr;
  return old;
}

HWND GetForegroundWindow(void) { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetCapture(void) {
  Guard g(Lock());
  return CurrentQueueLocked().capture;
}

HWND SetCapture(HWND hwnd) {
  HWND old = nullptr;
  {
    Guard g(Lock());
    ThreadQueue& q = CurrentQueueLocked();
    old = q.capture;
    // An invalid handle leaves the capture as it was and returns the current holder.
    if (hwnd && !Find(hwnd)) return old;
    q.capture = hwnd;
  }
  if (old && old != hwnd) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture(void) {
  HWND old = nullptr;
  {
    Guard g(Lock());
    ThreadQueue& q = CurrentQueueLocked();
    old = q.capture;
    // The capture is cleared before the message goes out, so a handler that calls GetCapture
    // already sees none.
    q.capture = nullptr;
  }
  if (old) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

SHORT GetKeyState(int) { return 0; }
SHORT GetAsyncKeyState(int) { return 0; }
BOOL MessageBeep(UINT) { return TRUE; }
