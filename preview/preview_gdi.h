// Small helpers of the renderer's drawing: objects selected for one step and released
// with it, lines and filled areas in one call, and conversions that never overflow.
#pragma once
#include <cmath>
#include <limits>

#include "platform/wingdi.h"

namespace preview {

// Selects an object into the context for the scope; an object made for it (owned) is
// deleted once the previous one is selected again.
class Selected {
 public:
  Selected(HDC hdc, HGDIOBJ object, bool owned) : hdc_(hdc), object_(object), owned_(owned) {
    previous_ = (hdc_ && object_) ? SelectObject(hdc_, object_) : nullptr;
  }
  ~Selected() {
    if (previous_) SelectObject(hdc_, previous_);
    if (owned_ && object_) DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
  bool owned_;
};

inline void Line(HDC hdc, int x1, int y1, int x2, int y2) {
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
}

// The rectangle with the selected pen and no fill.
inline void Outline(HDC hdc, const RECT& r) {
  Selected brush(hdc, GetStockObject(HOLLOW_BRUSH), false);
  Rectangle(hdc, r.left, r.top, r.right, r.bottom);
}

// A solid area drawn as a rectangle with no pen.
inline void Area(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
  Selected pen(hdc, CreatePen(PS_NULL, 1, RGB(255, 255, 255)), true);
  Selected brush(hdc, CreateSolidBrush(color), true);
  Rectangle(hdc, left, top, right, bottom);
}

// Truncation toward zero, held to LONG's range (a NaN gives 0).
inline LONG TruncToLong(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<LONG>::max())) return std::numeric_limits<LONG>::max();
  if (value <= static_cast<double>(std::numeric_limits<LONG>::min())) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(value);
}

inline LONG Width(const RECT& r) { return r.right - r.left; }
inline LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace preview
