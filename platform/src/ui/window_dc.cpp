// Device contexts of windows: each draws into its top-level window's picture, at the
// window's place in it, clipped to what of the window can be seen (inside every
// ancestor's client area, and without the children of a WS_CLIPCHILDREN window and the
// siblings above a WS_CLIPSIBLINGS one).
#include "gdi/window_pictures.h"
#include "platform/wingdi.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

RECT ClientOnScreen(const Window& w) {
  const POINT o = ClientOriginOnScreen(w);
  const RECT c = ClientRect(w);
  return RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
}

void Subtract(HRGN from, const RECT& r) {
  HRGN cut = CreateRectRgnIndirect(&r);
  CombineRgn(from, from, cut, RGN_DIFF);
  DeleteObject(cut);
}

void Intersect(HRGN with, const RECT& r) {
  HRGN keep = CreateRectRgnIndirect(&r);
  CombineRgn(with, with, keep, RGN_AND);
  DeleteObject(keep);
}

RECT Offset(RECT r, POINT by) {
  r.left -= by.x;
  r.right -= by.x;
  r.top -= by.y;
  r.bottom -= by.y;
  return r;
}

}  // namespace

// Lock() held. The caller deletes spec.visible.
gdi::WindowDCSpec WindowDCSpecLocked(const Window& w, bool whole, const RECT* update) {
  gdi::WindowDCSpec spec;
  spec.hwnd = w.handle;
  const Window* root = Find(RootLocked(w.handle));
  if (!root) root = &w;
  const RECT top = WindowRectOnScreen(*root);
  spec.top = root->handle;
  spec.top_size = SIZE{top.right - top.left, top.bottom - top.top};
  const RECT area = whole ? WindowRectOnScreen(w) : ClientOnScreen(w);
  const POINT at{area.left, area.top};
  spec.origin = POINT{area.left - top.left, area.top - top.top};
  spec.size = SIZE{area.right - area.left, area.bottom - area.top};
  spec.visible = CreateRectRgn(0, 0, spec.size.cx, spec.size.cy);
  if (!IsVisibleLocked(w)) {
    SetRectRgn(spec.visible, 0, 0, 0, 0);
    return spec;
  }
  if (update) Intersect(spec.visible, *update);
  // Every ancestor's client area bounds what its descendants show.
  for (HWND up = w.parent; up;) {
    const Window* p = Find(up);
    if (!p) break;
    Intersect(spec.visible, Offset(ClientOnScreen(*p), at));
    up = p->parent;
  }
  if (!whole && (w.style & WS_CLIPCHILDREN)) {
    for (HWND child : w.children) {
      const Window* c = Find(child);
      if (c && (c->style & WS_VISIBLE)) Subtract(spec.visible, Offset(WindowRectOnScreen(*c), at));
    }
  }
  if (w.parent && (w.style & WS_CLIPSIBLINGS)) {
    if (const Window* p = Find(w.parent)) {
      // Siblings above come first in the parent's list.
      for (HWND sibling : p->children) {
        if (sibling == w.handle) break;
        const Window* s = Find(sibling);
        if (s && (s->style & WS_VISIBLE)) Subtract(spec.visible, Offset(WindowRectOnScreen(*s), at));
      }
    }
  }
  return spec;
}

HDC OpenWindowDC(HWND hwnd, bool whole, const RECT* update) {
  if (!hwnd) {
    // The screen.
    gdi::WindowDCSpec spec;
    spec.size = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    spec.visible = CreateRectRgn(0, 0, spec.size.cx, spec.size.cy);
    HDC dc = gdi::OpenWindowDC(spec);
    DeleteObject(spec.visible);
    return dc;
  }
  gdi::WindowDCSpec spec;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    spec = WindowDCSpecLocked(*w, whole, update);
  }
  HDC dc = gdi::OpenWindowDC(spec);
  DeleteObject(spec.visible);
  return dc;
}

void CloseWindowDC(HDC dc) { gdi::CloseWindowDC(dc); }

}  // namespace kv::ui
