// The "ScrollBar" class and the scroll-bar functions (SB_CTL for the control, SB_HORZ
// and SB_VERT for a window's own scroll bars).
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "controls_internal.h"
#include "platform/lasterror.h"

namespace kv::controls {

namespace {

// Keeps the range, page and position of scroll bar controls and of the bars in a window's frame,
// and turns keys and user actions into WM_HSCROLL or WM_VSCROLL. A control's Bar lives in its
// window state and is reached by SBM_ messages; frame bars sit in a process-wide map guarded by
// BarsLock(). The public functions pick one or the other by SB_CTL, and both end in Bar::Set and
// Bar::Get, so the clamping is the same. Input does not move pos: the parent gets a scroll code
// and has to set the new position itself.
constexpr DWORD kErrorNoScrollBars = 1447;

// The limits are inclusive, so the default 0 to 100 has 101 positions. A page of 0 means no
// proportional thumb.
struct Bar {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int track = 0;
  UINT arrows = ESB_ENABLE_BOTH;

  // The last position at which the page still fits. With max 100 and page 10 it is 91, since 91 to
  // 100 is ten positions; pages 0 and 1 both give 100.
  int Highest() const { return max - std::max(static_cast<int>(page) - 1, 0); }
  void Clamp() {
    // The page is cut down first because Highest() depends on it. For 0 to 100 the span is 101,
    // and a page of 101 leaves 0 as the one position. An inverted range gives span 0, hence page 0
    // and pos equal to min.
    const UINT span = max >= min ? static_cast<UINT>(max - min) + 1 : 0;
    page = std::min(page, span);
    // The inner max keeps the upper bound at or above min, which std::clamp requires.
    pos = std::clamp(pos, min, std::max(min, Highest()));
    // Setting a range, page or position ends any pending track value.
    track = pos;
  }
  // SetScrollInfo's fields; answers the position.
  int Set(const SCROLLINFO& si) {
    // Fields left out of fMask keep their old values, but the clamp at the end covers them too.
    // Shrinking 0 to 100 down to 0 to 50 with SIF_RANGE alone moves a pos of 80 to 50.
    if (si.fMask & SIF_RANGE) {
      min = si.nMin;
      max = si.nMax;
    }
    if (si.fMask & SIF_PAGE) page = si.nPage;
    if (si.fMask & SIF_POS) pos = si.nPos;
    // Clamping waits until the new fields are in, so a position sent along with a new range is
    // judged by that range and not the old one.
    Clamp();
    return pos;
  }
  // Writes just the fields the mask asks for and leaves the rest of the caller's structure alone.
  // A mask naming none of them gives FALSE.
  BOOL Get(SCROLLINFO& si) const {
    if (si.fMask & SIF_RANGE) {
      si.nMin = min;
      si.nMax = max;
    }
    if (si.fMask & SIF_PAGE) si.nPage = page;
    if (si.fMask & SIF_POS) si.nPos = pos;
    if (si.fMask & SIF_TRACKPOS) si.nTrackPos = track;
    return (si.fMask & SIF_ALL) ? TRUE : FALSE;
  }
};

std::shared_ptr<Bar> StateOf(HWND hwnd) { return ui::WindowStateAs<Bar>(hwnd); }

// Two sizes are accepted: the full structure of 28 bytes and the older one of 24 that ends before
// nTrackPos.
bool ValidInfo(const SCROLLINFO* si) {
  return si && (si->cbSize == sizeof(SCROLLINFO) || si->cbSize == offsetof(SCROLLINFO, nTrackPos));
}

// The window's own scroll bars; handles are never reused, so a record of a window
// that is gone is only never asked for again.
struct WindowBars {
  Bar horizontal;
  Bar vertical;
};
std::mutex& BarsLock() {
  // Allocated once and not destroyed, so the lock still works for calls made while static objects
  // are being torn down at exit.
  static auto* m = new std::mutex;
  return *m;
}
std::map<HWND, WindowBars>& AllBars() {
  static auto* bars = new std::map<HWND, WindowBars>;
  return *bars;
}

// The window's scroll bar, made when the window has the style or make is set; null
// otherwise. BarsLock() held.
Bar* WindowBar(HWND hwnd, int which, bool make) {
  // The style counts only while the window has no record; after that the record decides. One
  // record holds both bars, and a map node does not move when others are added, so the pointer
  // stays good while the lock is held.
  auto& all = AllBars();
  auto it = all.find(hwnd);
  if (it == all.end()) {
    const DWORD style = StyleOf(hwnd);
    const bool has = which == SB_HORZ ? (style & WS_HSCROLL) != 0 : (style & WS_VSCROLL) != 0;
    if (!make && !has) return nullptr;
    it = all.emplace(hwnd, WindowBars{}).first;
  }
  // Anything but SB_HORZ means the vertical bar here, so callers check which beforehand.
  return which == SB_HORZ ? &it->second.horizontal : &it->second.vertical;
}

// The handle in lparam tells the parent that a control scrolled and not its own frame bar. The
// position travels in 16 bits, so 70000 arrives as 4464; a parent with a larger range has to ask
// for the full value.
void Scrolled(HWND hwnd, int code, int pos) {
  HWND parent = ParentOf(hwnd);
  if (!parent) return;
  const UINT msg = (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  ui::Send(parent, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// A user's scroll: the parent hears of it and moves the bar itself.
bool UserScroll(HWND hwnd, Bar& bar, int code, int thumb) {
  // The accepted codes run from SB_LINEUP to SB_BOTTOM. SB_ENDSCROLL lies above them and is
  // refused, because it is sent below as the close of each scroll.
  if (code < SB_LINEUP || code > SB_BOTTOM) return false;
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
    // Stored before the parent is told, so a SIF_TRACKPOS query made from its handler sees the new
    // thumb position while pos is still the old one.
    bar.track = std::clamp(thumb, bar.min, std::max(bar.min, bar.Highest()));
    Scrolled(hwnd, SB_THUMBTRACK, bar.track);
    // track is read again here. If the parent set a position during the first message, Clamp() has
    // replaced track and this message carries the new value.
    Scrolled(hwnd, SB_THUMBPOSITION, bar.track);
  } else {
    Scrolled(hwnd, code, 0);
  }
  Scrolled(hwnd, SB_ENDSCROLL, 0);
  return true;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<Bar>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  // The shared pointer keeps the Bar alive until this call returns, even if the parent destroys
  // the control while handling a scroll message. Before WM_NCCREATE has stored a Bar, messages go
  // to the default procedure.
  auto bar = StateOf(hwnd);
  if (!bar) return DefWindowProcW(hwnd, msg, wparam, lparam);

  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe: {
        auto* d = reinterpret_cast<host::ControlDump*>(lparam);
        d->kind = "scroll bar";
        // The last value is the line step, which a scroll bar does not keep; the trackbar fills it
        // in.
        d->range = host::ControlRange{bar->min, bar->max, bar->pos, static_cast<int>(bar->page), 0};
        return TRUE;
      }
      case kUserStep: {
        // lparam points at two ints, the scroll code and the thumb position. Both are read
        // whatever the code is, so the sender has to supply both.
        const int* step = reinterpret_cast<const int*>(lparam);
        return UserScroll(hwnd, *bar, step[0], step[1]) ? TRUE : FALSE;
      }
      default:
        return 0;
    }
  }

  const auto redraw = [&](bool yes) {
    if (yes) InvalidateRect(hwnd, nullptr, TRUE);
  };
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      // Nonzero reports the background as erased, which leaves the drawing to WM_PAINT and avoids
      // a flash in between.
      return 1;
    case WM_PAINT:
      PaintWithColours(hwnd, WM_CTLCOLORSCROLLBAR, [&](HDC dc, const PAINTSTRUCT&, HBRUSH) {
        SCROLLINFO si{sizeof si, SIF_ALL, bar->min, bar->max, bar->page, bar->pos, bar->track};
        DrawScrollBar(dc, ClientOf(hwnd), (StyleOf(hwnd) & SBS_VERT) != 0, si, IsWindowEnabled(hwnd) != FALSE);
      });
      return 0;
    case WM_KEYDOWN: {
      int code = -1;
      switch (wparam) {
        // Both arrow axes work whichever way the bar lies: left and up step back, right and down
        // step forward.
        case VK_LEFT:
        case VK_UP:
          code = SB_LINEUP;
          break;
        case VK_RIGHT:
        case VK_DOWN:
          code = SB_LINEDOWN;
          break;
        case VK_PRIOR:
          code = SB_PAGEUP;
          break;
        case VK_NEXT:
          code = SB_PAGEDOWN;
          break;
        case VK_HOME:
          code = SB_TOP;
          break;
        case VK_END:
          code = SB_BOTTOM;
          break;
        default:
          return 0;
      }
      // Only the code is sent. The matching SB_ENDSCROLL follows on key release, so a held key
      // gives many steps and one end.
      Scrolled(hwnd, code, 0);
      return 0;
    }
    case WM_KEYUP:
      if (wparam == VK_LEFT || wparam == VK_UP || wparam == VK_RIGHT || wparam == VK_DOWN || wparam == VK_PRIOR ||
          wparam == VK_NEXT || wparam == VK_HOME || wparam == VK_END) {
        Scrolled(hwnd, SB_ENDSCROLL, 0);
      }
      return 0;
    case SBM_SETPOS: {
      // The answer is the position before the change, not the clamped new one. With 0 to 100 and
      // page 10, asking for 95 stores 91.
      const int old = bar->pos;
      bar->pos = static_cast<int>(wparam);
      bar->Clamp();
      redraw(lparam != 0);
      return old;
    }
    case SBM_GETPOS:
      return bar->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = bar->pos;
      bar->min = static_cast<int>(wparam);
      bar->max = static_cast<int>(lparam);
      bar->Clamp();
      redraw(msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      // Either pointer may be null when the sender wants one limit only.
      if (wparam) *reinterpret_cast<LPINT>(wparam) = bar->min;
      if (lparam) *reinterpret_cast<LPINT>(lparam) = bar->max;
      return 0;
    case SBM_SETSCROLLINFO: {
      const auto* si = reinterpret_cast<const SCROLLINFO*>(lparam);
      if (!ValidInfo(si)) return 0;
      // The answer is the position after clamping, which may differ from the nPos asked for.
      const int pos = bar->Set(*si);
      redraw(wparam != 0);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lparam);
      return ValidInfo(si) ? bar->Get(*si) : FALSE;
    }
    case SBM_ENABLE_ARROWS:
      bar->arrows = static_cast<UINT>(wparam);
      redraw(true);
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterScrollBarClass() {
  ui::RegisterSystemClass(
      {.name = WC_SCROLLBARW, .proc = ScrollBarProc, .style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW});
}

}  // namespace kv::controls

using kv::controls::BarsLock;
using kv::controls::WindowBar;

int SetScrollInfo(HWND hwnd, int which, LPCSCROLLINFO si, BOOL redraw) {
  // The structure is checked before the window, so a call with both wrong reports
  // ERROR_INVALID_PARAMETER.
  if (!kv::controls::ValidInfo(si)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A control holds its own state, so this path leaves before BarsLock() is taken. The mutex is
  // not recursive; sending a message with it held would deadlock if a handler called back into
  // these functions.
  if (which == SB_CTL) return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
  if (which != SB_HORZ && which != SB_VERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(BarsLock());
  // With make set the record is created when missing, so the result is not null.
  return WindowBar(hwnd, which, true)->Set(*si);
}

BOOL GetScrollInfo(HWND hwnd, int which, LPSCROLLINFO si) {
  if (!kv::controls::ValidInfo(si)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (which == SB_CTL) return static_cast<BOOL>(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
  std::lock_guard lock(BarsLock());
  // A query does not create a record for a window without the style. A value of which that names
  // no single bar, such as SB_BOTH, ends in the same error as a missing bar.
  const kv::controls::Bar* bar = which == SB_HORZ || which == SB_VERT ? WindowBar(hwnd, which, false) : nullptr;
  if (!bar) {
    SetLastError(kv::controls::kErrorNoScrollBars);
    return FALSE;
  }
  return bar->Get(*si);
}

int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw) {
  // nPos starts at 0, so the old position reads as 0 when the query below fails.
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, which, &si);
  const int old = si.nPos;
  si.fMask = SIF_POS;
  si.nPos = pos;
  // GetScrollInfo has already set the last error for a bad handle, so nothing more is set here.
  if (!IsWindow(hwnd)) return 0;
  SetScrollInfo(hwnd, which, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int which) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  // 0 is also a legal position, so callers who must tell failure apart should use GetScrollInfo.
  return GetScrollInfo(hwnd, which, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int which, int min, int max, BOOL redraw) {
  // The window is checked here because SetScrollInfo answers a position, and its 0 on failure
  // looks like a real one.
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(hwnd, which, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int which, LPINT min, LPINT max) {
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  const BOOL ok = GetScrollInfo(hwnd, which, &si);
  // On failure both limits are written as 0, so the caller's variables do not keep stale values.
  if (min) *min = ok ? si.nMin : 0;
  if (max) *max = ok ? si.nMax : 0;
  return ok;
}

BOOL ShowScrollBar(HWND hwnd, int which, BOOL show) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (which == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = 0;
  if (which == SB_HORZ || which == SB_BOTH) bits |= WS_HSCROLL;
  if (which == SB_VERT || which == SB_BOTH) bits |= WS_VSCROLL;
  // The bits serve as the mask, and as the value when showing. The stored range and position are
  // not touched, so a bar hidden and shown again keeps them.
  kv::controls::SetStyleBits(hwnd, bits, show ? bits : 0);
  // SWP_FRAMECHANGED has the frame worked out again, since a style change alone does not resize
  // the client area. The zero position and size are ignored because of the NOMOVE and NOSIZE
  // flags.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT which, UINT arrows) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (which == SB_CTL) return static_cast<BOOL>(SendMessageW(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
  // Held across the loop, so with SB_BOTH no other thread sees one bar changed and the other not.
  std::lock_guard lock(BarsLock());
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (which == static_cast<UINT>(bar) || which == SB_BOTH) WindowBar(hwnd, bar, true)->arrows = arrows;
  }
  return TRUE;
}
