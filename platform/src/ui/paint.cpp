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
    SurfaceProvider surfaces = GetSurfaceProvider();
    HDC dc = surfaces.get_dc ? surfaces.get_dc(hwnd, false) : nullptr;
    bool was = false;
    {
      Guard g(Lock());
      if (Window* w = Find(hwnd)) {
        was = w->erase_pending;
        w->erase_pending = false;
      }
    }
    if (was && dc) Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (dc && surfaces.release_dc) surfaces.release_dc(hwnd, dc);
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
    paint = w->update_pending && IsVisibleLocked(*w);
  }
  if (paint) Send(hwnd, WM_PAINT, 0, 0);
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
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    ps->rcPaint = w->update_pending ? w->update : RECT{0, 0, 0, 0};
    erase = w->erase_pending;
    LogPaint(hwnd, ps->rcPaint);
    ValidateLocked(*w, nullptr);
  }
  SurfaceProvider surfaces = GetSurfaceProvider();
  HDC dc = surfaces.get_dc ? surfaces.get_dc(hwnd, false) : nullptr;
  ps->hdc = dc;
  // fErase: the background is still to be erased (nobody answered WM_ERASEBKGND).
  ps->fErase = erase && !(dc && Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  SurfaceProvider surfaces = GetSurfaceProvider();
  if (ps->hdc && surfaces.release_dc) surfaces.release_dc(hwnd, ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SurfaceProvider surfaces = GetSurfaceProvider();
  return surfaces.get_dc ? surfaces.get_dc(hwnd, false) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SurfaceProvider surfaces = GetSurfaceProvider();
  return surfaces.get_dc ? surfaces.get_dc(hwnd, true) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc) return 0;
  SurfaceProvider surfaces = GetSurfaceProvider();
  if (surfaces.release_dc) surfaces.release_dc(hwnd, dc);
  return 1;
}

std::vector<kv::host::PaintEvent> kv::host::TakePaintLog() {
  Guard g(Lock());
  return std::exchange(PaintLogLocked(), {});
}
