// Window and client rectangles, coordinate mapping and hit testing.
#include "platform/lasterror.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {
constexpr int kBorder = 1;        // SM_CXBORDER
constexpr int kFixedFrame = 3;    // SM_CXDLGFRAME
constexpr int kSizingFrame = 8;   // SM_CXFRAME with the padded border
constexpr int kEdge = 2;          // SM_CXEDGE
constexpr int kCaption = 23;      // SM_CYCAPTION
constexpr int kSmallCaption = 15; // SM_CYSMCAPTION
constexpr int kScrollBar = 17;    // SM_CXVSCROLL, SM_CYHSCROLL

// The frame kinds exclude one another, the widest winning, while the edge styles add to whichever
// was chosen. A window with WS_CAPTION and WS_EX_CLIENTEDGE gets 3 + 2 = 5 on each side, and 5 +
// 23 = 28 at the top.
RECT FrameInsets(DWORD style, DWORD ex_style) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = kSizingFrame;
  } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
    frame = kFixedFrame;
  } else if (style & WS_BORDER) {
    frame = kBorder;
  }
  if (ex_style & WS_EX_CLIENTEDGE) frame += kEdge;
  if (ex_style & WS_EX_STATICEDGE) frame += kBorder;
  RECT r{frame, frame, frame, frame};
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set. A plain non-zero test
  // would give a caption to a window that has just a border.
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += (ex_style & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
  return r;
}
}  // namespace

// Adds the scroll bars, on the right and at the bottom, to the frame. Callers that want the frame
// alone mask the two scroll styles out first, as AdjustWindowRectEx does.
RECT NonClientInsets(DWORD style, DWORD ex_style) {
  RECT r = FrameInsets(style, ex_style);
  if (style & WS_VSCROLL) r.right += kScrollBar;
  if (style & WS_HSCROLL) r.bottom += kScrollBar;
  return r;
}

// Calls WindowRectOnScreen, which calls back here for the parent, so the pair climbs the parent
// chain and ends at a window without a parent. A cycle of parents would never end; SetParent
// refuses to make one.
POINT ClientOriginOnScreen(const Window& w) {
  const RECT outer = WindowRectOnScreen(w);
  const RECT insets = NonClientInsets(w.style, w.ex_style);
  return POINT{outer.left + insets.left, outer.top + insets.top};
}

// A child's rect is in its parent's client coordinates, a top-level window's in screen
// coordinates. A child at (10, 10) in a WS_CAPTION window at (100, 100) lies at (113, 136), as
// that frame takes 3 on the left and 3 + 23 at the top.
RECT WindowRectOnScreen(const Window& w) {
  RECT r = w.rect;
  if (w.parent) {
    if (Window* p = Find(w.parent)) {
      const POINT o = ClientOriginOnScreen(*p);
      r.left += o.x;
      r.right += o.x;
      r.top += o.y;
      r.bottom += o.y;
    }
  }
  return r;
}

// The result starts at (0, 0), so right and bottom are the width and height. A window smaller than
// its frame gets an empty area instead of a negative one: 4 wide with WS_THICKFRAME is 4 - 16 =
// -12, returned as 0.
RECT ClientRect(const Window& w) {
  const RECT insets = NonClientInsets(w.style, w.ex_style);
  const LONG width = (w.rect.right - w.rect.left) - insets.left - insets.right;
  const LONG height = (w.rect.bottom - w.rect.top) - insets.top - insets.bottom;
  return RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

}  // namespace kv::ui

using namespace kv::ui;

namespace {

// The screen offset of a window's client area (the screen itself for null).
bool ClientOffset(HWND hwnd, POINT& offset) {
  // The callers hold Lock(). On failure the offset is left unset and must not be read.
  if (!hwnd) {
    offset = POINT{0, 0};
    return true;
  }
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  offset = ClientOriginOnScreen(*w);
  return true;
}

// The right and bottom edges are outside, so two windows that touch don't both claim the shared
// column, and an empty rectangle contains no point.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The deepest visible window at a screen point below (and including) w.
HWND DeepestAt(const Window& w, POINT screen) {
  // A hidden window or one that misses the point ends the search for its whole subtree, so a child
  // sticking out of its parent can't be hit there.
  if (!(w.style & WS_VISIBLE) || !Contains(WindowRectOnScreen(w), screen)) return nullptr;
  // The list runs from the top of the z-order down, so the first child that answers is the one in
  // front.
  for (HWND child : w.children) {
    Window* c = Find(child);
    if (!c) continue;
    if (HWND hit = DeepestAt(*c, screen)) return hit;
  }
  return w.handle;
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || !rect) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = ClientRect(*w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Guard g(Lock());
  POINT o;
  // Null is turned down here, since ClientOffset would take it for the screen.
  if (!hwnd || !point || !ClientOffset(hwnd, o)) return FALSE;
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Guard g(Lock());
  POINT o;
  if (!hwnd || !point || !ClientOffset(hwnd, o)) return FALSE;
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  Guard g(Lock());
  POINT a, b;
  if (!ClientOffset(from, a) || !ClientOffset(to, b)) return 0;
  // Going through the screen adds the source's origin and takes off the target's. With a = (113,
  // 136) and b = (100, 100), the point (0, 0) becomes (13, 36).
  const LONG dx = a.x - b.x;
  const LONG dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Two windows with the same origin also give 0, so the cleared error is what tells that result
  // from a failure.
  SetLastError(ERROR_SUCCESS);
  // The low word is the horizontal shift and the high word the vertical one, each cut to 16 bits:
  // -5 is returned as 0xFFFB.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Scroll bars are not part of the frame.
  const RECT insets = NonClientInsets(style & ~(WS_VSCROLL | WS_HSCROLL), ex_style);
  // The reverse of ClientRect: a wanted client area grows to the window around it. With WS_CAPTION
  // and no menu, {0, 0, 200, 100} becomes {-3, -26, 203, 103}.
  rect->left -= insets.left;
  rect->top -= insets.top + (menu ? 20 : 0);
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  Guard g(Lock());
  for (HWND top : TheCore().top_level) {
    Window* w = Find(top);
    if (!w) continue;
    if (HWND hit = DeepestAt(*w, point)) return hit;
  }
  return nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Guard g(Lock());
  Window* p = Find(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The point is in the parent's client coordinates, and one outside the client area gives null,
  // not the parent.
  if (!Contains(ClientRect(*p), point)) return nullptr;
  const POINT o = ClientOriginOnScreen(*p);
  const POINT screen{point.x + o.x, point.y + o.y};
  // Looks at direct children, not deeper ones as DeepestAt does. The skip flags let a window
  // behind a skipped one be found.
  for (HWND child : p->children) {
    Window* c = Find(child);
    if (!c) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ex_style & WS_EX_TRANSPARENT)) continue;
    if (Contains(WindowRectOnScreen(*c), screen)) return child;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
