// Rectangle helpers.
#include <algorithm>

#include "platform/winuser.h"

namespace {
// Builds, moves, compares and combines rectangles whose right and bottom edges lie outside them,
// so one with left >= right or top >= bottom is empty. The functions share no state, and null
// pointers are answered with a result instead of being read.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
}  // namespace

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* r) { return !r || Empty(*r); }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The right and bottom edges are outside: {0, 0, 10, 10} holds (0, 0) and (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst) return FALSE;
  if (!a || !b || Empty(*a) || Empty(*b)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  // Computed aside, so dst may be a or b. Rectangles that only touch do not intersect: {0, 0, 10,
  // 10} and {10, 0, 20, 10} give left = right = 10.
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  if (Empty(r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst) return FALSE;
  const bool ea = !a || Empty(*a);
  const bool eb = !b || Empty(*b);
  if (ea && eb) {
    SetRectEmpty(dst);
    return FALSE;
  }
  // An empty rectangle is ignored, so its position does not stretch the union.
  if (ea) {
    *dst = *b;
  } else if (eb) {
    *dst = *a;
  } else {
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}
