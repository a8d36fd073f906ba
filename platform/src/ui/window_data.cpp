// Window data, subclassing, properties and window text.
#include <cstring>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// The whole value must lie inside the window's extra bytes. With 48 bytes, an 8-byte value fits at
// 40 but not at 44, where it would end at 52. Copying with memcpy allows offsets that are not
// aligned.
template <class T>
bool ReadExtra(const Window& w, int index, T& value) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.extra.size()) return false;
  std::memcpy(&value, w.extra.data() + index, sizeof(T));
  return true;
}

template <class T>
bool WriteExtra(Window& w, int index, T value, T& old) {
  // The read does the range check for the write too, so nothing is changed when it fails.
  if (!ReadExtra(w, index, old)) return false;
  std::memcpy(w.extra.data() + index, &value, sizeof(T));
  return true;
}

// Sends WM_STYLECHANGING and WM_STYLECHANGED around a change of style or extended
// style; answers the old value.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD wanted) {
  STYLESTRUCT ss{};
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return 0;
    ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
  }
  ss.styleNew = wanted;
  // The handler gets a pointer to ss and may alter styleNew; whatever it leaves there is what gets
  // stored. The lock is free meanwhile, so the window is looked up again.
  Send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return static_cast<LONG>(ss.styleOld);
    (index == GWL_STYLE ? w->style : w->ex_style) = ss.styleNew;
  }
  Send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  // As GetWindowLongPtrW answers styles: the 32-bit value, sign-extended.
  return static_cast<LONG>(ss.styleOld);
}

}  // namespace

// Named negative indexes read fields of the record, and other indexes are byte offsets into the
// extra bytes. An answer of 0 may be a real value, and success does not clear the last error, so a
// caller who must tell them apart clears it first.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // A child answers its parent, a top-level window its owner or null.
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      // Passing through LONG extends the sign: a style of 0x80000000 comes back as
      // 0xFFFFFFFF80000000 in 64 bits.
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->ex_style);
    case GWLP_USERDATA:
      return w->user_data;
    default: {
      LONG_PTR value = 0;
      if (ReadExtra(*w, index, value)) return value;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
  }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  // Styles are handled before the lock is taken, because ChangeStyle sends messages and takes the
  // lock itself.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    if (!IsWindow(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
  }
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // This is how a window is subclassed: the old procedure is answered so that the new one can
      // pass messages on through CallWindowProcW. Send and CallProc read the field for each
      // message, so the change counts from the next one.
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      // A child keeps its parent here and the value is ignored; only the owner of a window without
      // a parent can be set.
      if (w->parent) return reinterpret_cast<LONG_PTR>(w->parent);
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_USERDATA:
      old = w->user_data;
      w->user_data = value;
      return old;
    default:
      if (WriteExtra(*w, index, value, old)) return old;
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// Styles and the id share the wider function's path. Other indexes read a LONG from the extra
// bytes, so the remaining negative ones, whose values may be pointers, fail with
// ERROR_INVALID_INDEX.
LONG GetWindowLongW(HWND hwnd, int index) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE || index == GWL_ID) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
  }
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG value = 0;
  if (ReadExtra(*w, index, value)) return value;
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    // The cast through DWORD keeps a style with its top bit set from being sign-extended on the
    // way in.
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  }
  // The id is widened with its sign, so -1 stays -1 in the record.
  if (index == GWL_ID) return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG old = 0;
  if (WriteExtra(*w, index, value, old)) return old;
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Calls the given procedure directly on the current thread, without the lock and without checking
// the window. A subclass uses it to reach the procedure it replaced.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return proc(hwnd, msg, wparam, lparam);
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  if (!name || (!IS_INTRESOURCE(name) && !name[0])) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // NameParam makes the key, so names ignore case and the atom 123 and "#123" are one property.
  // Setting a name again replaces its value. A null value is stored too, but GetPropW cannot tell
  // it from a missing one.
  w->props[NameParam(name)] = data;
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto it = w->props.find(NameParam(name));
  // A missing property answers null without setting the last error, unlike a bad window handle.
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto it = w->props.find(NameParam(name));
  if (it == w->props.end()) return nullptr;
  // The handle is given back, not closed; what it refers to remains the caller's concern.
  HANDLE data = it->second;
  w->props.erase(it);
  return data;
}

// The text travels as a message, so a control's own procedure decides what to do with it. Send
// waits for the answer, so the pointer need only last for this call, even across threads.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  // Emptied first, so the caller has a terminated string even if the window is missing or its
  // procedure writes nothing.
  buffer[0] = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // As usual for WM_GETTEXT, max counts the terminator and the answer does not.
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buffer)));
}

// Asks the window's procedure, as GetWindowTextW does, so a control that keeps its own text can
// answer for it.
int GetWindowTextLengthW(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
