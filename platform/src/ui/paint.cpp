// Update regions, WM_PAINT, BeginPaint / EndPaint and window device contexts.
#include <algorithm>
#include <utility>

#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

std::vector<host::PaintEvent>& PaintLogLocked() {
  static auto* log = new std::vector<host::PaintEvent>;
  return *log;
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Nobody may ever read the log: it keeps the latest events only.
void Append(const host::PaintEvent& e) {
  auto& log = PaintLogLocked();
  constexpr size_t kKeep = 50000;
  if (log.size() >= 2 * kKeep) log.erase(log.begin(), log.begin() + kKeep);
  log.push_back(e);
}

RECT Clip(const RECT& r, const RECT& bounds) {
  RECT out{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
           std::min(r.bottom, bounds.bottom)};
  if (Empty(out)) out = RECT{0, 0, 0, 0};
  return out;
}

}  // namespace

void LogInvalidate(HWND hwnd, const RECT& rect, bool erase) {
  Append(host::PaintEvent{host::PaintEvent::Kind::kInvalidate, hwnd, rect, erase});
}

void LogPaint(HWND hwnd, const RECT& rect) {
  Append(host::PaintEvent{host::PaintEvent::Kind::kPaint, hwnd, rect, false});
}

void InvalidateLocked(Window& w, const RECT* rect, bool erase) {
  const RECT client = ClientRect(w);
  LogInvalidate(w.handle, rect ? *rect : client, erase);
  const RECT r = Clip(rect ? *rect : client, client);
  if (Empty(r)) return;
  // What the window paints covers its children unless it clips them, so they are
  // painted again after it.
  if (!(w.style & WS_CLIPCHILDREN)) {
    for (HWND child : w.children) {
      Window* c = Find(child);
      // A child that is painting now (an owner-drawn control whose WM_DRAWITEM invalidates
      // its parent, as the preview's buttons do) is not invalidated again from inside its
      // own paint: it would be painted again and again without end.
      if (!c || !(c->style & WS_VISIBLE) || c->painting > 0) continue;
      const RECT in_parent = c->rect;
      const RECT overlap = Clip(r, in_parent);
      if (Empty(overlap)) continue;
      const RECT insets = NonClientInsets(c->style, c->ex_style);
      RECT mine{overlap.left - in_parent.left - insets.left, overlap.top - in_parent.top - insets.top,
                overlap.right - in_parent.left - insets.left, overlap.bottom - in_parent.top - insets.top};
      if (insets.left || insets.top || insets.right || insets.bottom) c->frame_pending = true;
      InvalidateLocked(*c, &mine, erase);
    }
  }
  if (!w.update_pending) {
    w.update = r;
    w.update_pending = true;
  } else {
    w.update = RECT{std::min(w.update.left, r.left), std::min(w.update.top, r.top), std::max(w.update.right, r.right),
                    std::max(w.update.bottom, r.bottom)};
  }
  if (erase) w.erase_pending = true;
  if (ThreadQueue* q = QueueOf(w.thread_id)) {
    q->paint.insert(w.handle);
    Wake(*q);
  }
}

void ValidateLocked(Window& w, const RECT* rect) {
  if (!w.update_pending) return;
  // The region is kept as a rectangle: only a rectangle that covers it validates it.
  if (rect && !(rect->left <= w.update.left && rect->top <= w.update.top && rect->right >= w.update.right &&
                rect->bottom >= w.update.bottom)) {
    return;
  }
  w.update_pending = false;
  w.erase_pending = false;
  w.update = RECT{0, 0, 0, 0};
  if (ThreadQueue* q = QueueOf(w.thread_id)) q->paint.erase(w.handle);
}

void SendPaint(HWND hwnd) {
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    ++w->painting;
  }
  Send(hwnd, WM_PAINT, 0, 0);
  Guard g(Lock());
  if (Window* w = Find(hwnd)) --w->painting;
}

}  // namespace kv::ui

using namespace kv::ui;

namespace {

// The window and, with children, its descendants.
std::vector<HWND> Affected(HWND hwnd, bool children) {
  std::vector<HWND> out{hwnd};
  if (!children) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    if (Window* w = Find(out[i])) out.insert(out.end(), w->children.begin(), w->children.end());
  }
  return out;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Guard g(Lock());
  if (!hwnd) {
    for (HWND top : TheCore().top_level) {
      if (Window* w = Find(top)) InvalidateLocked(*w, nullptr, erase);
    }
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  InvalidateLocked(*w, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ValidateLocked(*w, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  bool pending = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    pending = w->update_pending;
    if (rect) *rect = pending ? w->update : RECT{0, 0, 0, 0};
  }
  if (pending && erase) {
    // The background is erased now, as BeginPaint would.
    bool was = false;
    RECT update{};
    {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) {
        was = w->erase_pending;
        w->erase_pending = false;
        update = w->update;
      }
    }
    if (was) {
      HDC dc = OpenWindowDC(hwnd, false, &update);
      if (dc) Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      CloseWindowDC(dc);
    }
  }
  return pending;
}

BOOL UpdateWindow(HWND hwnd) {
  bool paint = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // A window that asks for its own update while it paints gets it after this paint,
    // not inside it: a paint that invalidates itself would otherwise never end.
    paint = w->update_pending && IsVisibleLocked(*w) && w->painting == 0;
  }
  if (paint) SendPaint(hwnd);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  std::vector<HWND> targets;
  {
    Guard g(Lock());
    Core& core = TheCore();
    const bool children = (flags & RDW_ALLCHILDREN) && !(flags & RDW_NOCHILDREN);
    if (!hwnd) {
      for (HWND top : core.top_level) {
        auto more = Affected(top, children);
        targets.insert(targets.end(), more.begin(), more.end());
      }
    } else {
      if (!Find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      targets = Affected(hwnd, children);
    }
    for (HWND h : targets) {
      Window* w = Find(h);
      if (!w) continue;
      if (flags & RDW_FRAME) w->frame_pending = true;
      // The rectangle is the first window's; descendants take their whole client area.
      const RECT* part = (h == hwnd && !region) ? rect : nullptr;
      if (flags & RDW_INVALIDATE) InvalidateLocked(*w, part, (flags & RDW_ERASE) != 0);
      if (flags & RDW_VALIDATE) ValidateLocked(*w, part);
    }
  }
  if (flags & RDW_UPDATENOW) {
    for (HWND h : targets) UpdateWindow(h);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!ps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *ps = PAINTSTRUCT{};
  bool erase = false;
  bool frame = false;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ps->rcPaint = w->update_pending ? w->update : RECT{0, 0, 0, 0};
    erase = w->erase_pending;
    const RECT insets = NonClientInsets(w->style, w->ex_style);
    frame = w->frame_pending && (insets.left || insets.top || insets.right || insets.bottom);
    w->frame_pending = false;
    LogPaint(hwnd, ps->rcPaint);
    ValidateLocked(*w, nullptr);
  }
  if (frame) Send(hwnd, WM_NCPAINT, 1, 0);
  // The context draws only into what was to be painted.
  HDC dc = OpenWindowDC(hwnd, false, &ps->rcPaint);
  ps->hdc = dc;
  // fErase: the background is still to be erased (nobody answered WM_ERASEBKGND).
  ps->fErase = erase && !(dc && Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  if (ps->hdc) CloseWindowDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return OpenWindowDC(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return OpenWindowDC(hwnd, true);
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  CloseWindowDC(dc);
  return 1;
}

std::vector<kv::host::PaintEvent> kv::host::TakePaintLog() {
  Guard g(Lock());
  return std::exchange(PaintLogLocked(), {});
}
