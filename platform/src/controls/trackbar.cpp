// The "msctls_trackbar32" class.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls_internal.h"

namespace kv::controls {

namespace {

// Runs a slider: it keeps a range and position, draws the channel, tics and thumb, and reports
// user moves to the parent. Keys and user actions pass through StepTarget or a given position into
// UserMove, which clamps, may ask the parent first, stores and redraws; Scrolled then sends
// WM_HSCROLL or WM_VSCROLL. Unlike the scroll bar, the control moves itself before the parent
// hears of it. Drawing, tic positions and rectangle queries share Channel and PixelOf, so they
// agree on the geometry.
constexpr int kChannelMargin = 8;
// Measured along the channel, half on each side of the position.
constexpr int kThumbWidth = 10;

// Clamp keeps min <= pos <= max after a change by message. tics holds what the program set, while
// all_tics is rebuilt from it and the frequency when needed.
struct TrackbarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = -1;  // a fifth of the range until set
  int frequency = 1;
  std::vector<DWORD> tics;        // set with TBM_SETTIC
  std::vector<DWORD> all_tics;    // what TBM_GETPTICS hands out
  int sel_start = 0;
  int sel_end = 0;
  UINT thumb_length = 20;
  HWND tooltips = nullptr;
  HWND buddy_left = nullptr;
  HWND buddy_right = nullptr;
  int tip_side = TBTS_TOP;
};

std::shared_ptr<TrackbarState> StateOf(HWND hwnd) { return ui::WindowStateAs<TrackbarState>(hwnd); }

// A negative page means not set. The range 0 to 100 then gives 20, and 0 to 3 gives 1, because 3 /
// 5 is 0 and a page step has to move. A page set to 0 is kept.
int PageOf(const TrackbarState& s) { return s.page >= 0 ? s.page : std::max((s.max - s.min) / 5, 1); }

void Clamp(TrackbarState& s) {
  // Has to come first, since std::clamp needs its lower bound not to exceed the upper. When the
  // limits cross, min wins.
  if (s.max < s.min) s.max = s.min;
  s.pos = std::clamp(s.pos, s.min, s.max);
}

void Redraw(HWND hwnd, bool yes) {
  if (yes) InvalidateRect(hwnd, nullptr, TRUE);
}

// The tics between the ends: those set, and with TBS_AUTOTICKS every frequency.
void CollectTics(HWND hwnd, TrackbarState& s) {
  // Starts over each time, so old automatic tics do not pile up. This may move the vector's
  // storage, which ends the life of a pointer handed out earlier.
  s.all_tics = s.tics;
  if ((StyleOf(hwnd) & TBS_AUTOTICKS) && s.frequency > 0) {
    // Starts one step in and stops before max: 0 to 100 with frequency 25 gives 25, 50 and 75. The
    // 64-bit counter keeps the last addition from overflowing when max is near the int limit.
    for (long long t = static_cast<long long>(s.min) + s.frequency; t < s.max; t += s.frequency) {
      s.all_tics.push_back(static_cast<DWORD>(t));
    }
  }
  // Tics are stored as DWORD but stand for signed positions, so the comparison is signed and -5
  // comes before 3. std::unique removes only neighbours, so sorting has to come first.
  std::sort(s.all_tics.begin(), s.all_tics.end(),
            [](DWORD a, DWORD b) { return static_cast<LONG>(a) < static_cast<LONG>(b); });
  s.all_tics.erase(std::unique(s.all_tics.begin(), s.all_tics.end()), s.all_tics.end());
}

bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }

// A strip four pixels thick through the middle, kept clear of both ends. A client area of 200 by
// 30 gives left 8, top 13, right 192 and bottom 17. The max keeps a tiny control from getting a
// channel with negative length.
RECT Channel(HWND hwnd) {
  const RECT c = ClientOf(hwnd);
  if (Vertical(hwnd)) {
    const int x = (c.right - c.left) / 2;
    return RECT{x - 2, c.top + kChannelMargin, x + 2, std::max(c.top + kChannelMargin, c.bottom - kChannelMargin)};
  }
  const int y = (c.bottom - c.top) / 2;
  return RECT{c.left + kChannelMargin, y - 2, std::max(c.left + kChannelMargin, c.right - kChannelMargin), y + 2};
}

// The pixel along the channel for a position.
int PixelOf(HWND hwnd, const TrackbarState& s, int pos) {
  const RECT ch = Channel(hwnd);
  const int from = Vertical(hwnd) ? ch.top : ch.left;
  const int length = Vertical(hwnd) ? ch.bottom - ch.top : ch.right - ch.left;
  // Without this a range of a single value would divide by zero below.
  if (s.max == s.min) return from;
  // With a channel from 8 to 192 and a range of 0 to 100, position 25 gives 8 + 25 * 184 / 100 =
  // 54. The product is formed in 64 bits because a large range times the length can exceed an int.
  return from + static_cast<int>(static_cast<long long>(pos - s.min) * length / (s.max - s.min));
}

// Centred on the position's pixel and as wide as the client area across the channel: a pixel of 54
// gives 49 to 59. Paint trims its own copy, so TBM_GETTHUMBRECT reports the untrimmed box.
RECT Thumb(HWND hwnd, const TrackbarState& s) {
  const RECT c = ClientOf(hwnd);
  const int at = PixelOf(hwnd, s, s.pos);
  if (Vertical(hwnd)) return RECT{c.left, at - kThumbWidth / 2, c.right, at + kThumbWidth / 2};
  return RECT{at - kThumbWidth / 2, c.top, at + kThumbWidth / 2, c.bottom};
}

// The channel, the tics beside it and the thumb, in the classic look.
void Paint(HWND hwnd, HDC dc, HBRUSH brush, TrackbarState s) {
  const RECT client = ClientOf(hwnd);
  FillRect(dc, &client, brush);
  const DWORD style = StyleOf(hwnd);
  const bool vertical = Vertical(hwnd);
  RECT channel = Channel(hwnd);
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill after it does not cover
  // the edge.
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
  if (!(style & TBS_NOTICKS)) {
    // Works on the copy of the state passed by value, so painting does not disturb the array that
    // TBM_GETPTICS has handed out.
    CollectTics(hwnd, s);
    // The two ends are always marked; CollectTics does not add them by itself.
    std::vector<int> at{PixelOf(hwnd, s, s.min), PixelOf(hwnd, s, s.max)};
    for (DWORD t : s.all_tics) at.push_back(PixelOf(hwnd, s, static_cast<LONG>(t)));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int p : at) {
      if (vertical) {
        MoveToEx(dc, client.right - 4, p, nullptr);
        LineTo(dc, client.right - 1, p);
      } else {
        MoveToEx(dc, p, client.bottom - 4, nullptr);
        LineTo(dc, p, client.bottom - 1);
      }
    }
    // The pen must be out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if (!(style & TBS_NOTHUMB)) {
    RECT thumb = Thumb(hwnd, s);
    if (vertical) {
      thumb.left += 2;
      // The larger trim on this side leaves the strip where the tics are drawn uncovered.
      thumb.right -= 6;
    } else {
      thumb.top += 2;
      thumb.bottom -= 6;
    }
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  if (HasFocus(hwnd)) DrawFocusRect(dc, &client);
}

void Scrolled(HWND hwnd, int code, int pos) {
  HWND parent = ParentOf(hwnd);
  if (!parent) return;
  // Only the two thumb codes carry a position, cut to 16 bits. For the others the parent reads it
  // with TBM_GETPOS, which already gives the new value.
  const bool with_pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  ui::Send(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
           MAKEWPARAM(static_cast<WORD>(code), with_pos ? static_cast<WORD>(pos) : 0), reinterpret_cast<LPARAM>(hwnd));
}

// Moves as a user moves the thumb; answers false when the parent kept it.
bool UserMove(HWND hwnd, TrackbarState& s, int to, int reason) {
  to = std::clamp(to, s.min, s.max);
  if (StyleOf(hwnd) & TBS_NOTIFYBEFOREMOVE) {
    NMTRBTHUMBPOSCHANGING nm{};
    nm.dwPos = static_cast<DWORD>(to);
    nm.nReason = reason;
    // A nonzero answer refuses the move. Position and picture stay as they were, and callers then
    // skip the scroll message.
    if (Notify(hwnd, TRBN_THUMBPOSCHANGING, &nm.hdr)) return false;
  }
  s.pos = to;
  Redraw(hwnd, true);
  // True even when the position did not change, so a step at the end of the range is still
  // reported to the parent.
  return true;
}

// The result may lie outside the range; UserMove clamps it. From 95 with a page of 20 the target
// is 115, which becomes 100.
int StepTarget(const TrackbarState& s, int code) {
  switch (code) {
    case TB_LINEUP:
      return s.pos - s.line;
    case TB_LINEDOWN:
      return s.pos + s.line;
    case TB_PAGEUP:
      return s.pos - PageOf(s);
    case TB_PAGEDOWN:
      return s.pos + PageOf(s);
    case TB_TOP:
      return s.min;
    case TB_BOTTOM:
      return s.max;
    default:
      return s.pos;
  }
}

int KeyCode(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
      return TB_LINEDOWN;
    case VK_PRIOR:
      return TB_PAGEUP;
    case VK_NEXT:
      return TB_PAGEDOWN;
    case VK_HOME:
      return TB_TOP;
    case VK_END:
      return TB_BOTTOM;
    default:
      // Not 0, because TB_LINEUP is 0; callers test for code >= 0.
      return -1;
  }
}

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<TrackbarState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);

  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe: {
        auto* d = reinterpret_cast<host::ControlDump*>(lparam);
        d->kind = "trackbar";
        d->range = host::ControlRange{s->min, s->max, s->pos, PageOf(*s), s->line};
        return TRUE;
      }
      case kUserTrackTo: {
        // A drag of the thumb: it follows the mouse, then is let go.
        SetFocus(hwnd);
        const int to = *reinterpret_cast<const int*>(lparam);
        if (UserMove(hwnd, *s, to, TB_THUMBTRACK)) Scrolled(hwnd, TB_THUMBTRACK, s->pos);
        // Repeats the present position with the final code, so the parent can refuse this phase
        // separately. If the drag was refused, s->pos is still the old value and that is what is
        // sent.
        if (UserMove(hwnd, *s, s->pos, TB_THUMBPOSITION)) Scrolled(hwnd, TB_THUMBPOSITION, s->pos);
        // Sent whether or not the moves were accepted, so the parent always sees the drag end.
        Scrolled(hwnd, TB_ENDTRACK, 0);
        return TRUE;
      }
      case kUserStep: {
        const int code = *reinterpret_cast<const int*>(lparam);
        // Thumb codes need a position, which a step does not carry, so they are refused here and
        // belong to kUserTrackTo.
        if (code < TB_LINEUP || code > TB_BOTTOM || code == TB_THUMBPOSITION || code == TB_THUMBTRACK) return FALSE;
        SetFocus(hwnd);
        if (UserMove(hwnd, *s, StepTarget(*s, code), code)) Scrolled(hwnd, code, s->pos);
        Scrolled(hwnd, TB_ENDTRACK, 0);
        return TRUE;
      }
      default:
        return 0;
    }
  }

  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintWithColours(hwnd, WM_CTLCOLORSTATIC, [&](HDC dc, const PAINTSTRUCT&, HBRUSH brush) { Paint(hwnd, dc, brush, *s); });
      return 0;
    case WM_ENABLE:
      Redraw(hwnd, true);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_KEYDOWN: {
      const int code = KeyCode(wparam);
      if (code >= 0 && UserMove(hwnd, *s, StepTarget(*s, code), code)) Scrolled(hwnd, code, s->pos);
      return 0;
    }
    case WM_KEYUP:
      // Only keys that can move the thumb close a move; other keys send nothing.
      if (KeyCode(wparam) >= 0) Scrolled(hwnd, TB_ENDTRACK, 0);
      return 0;

    case TBM_GETPOS:
      return s->pos;
    case TBM_GETRANGEMIN:
      return s->min;
    case TBM_GETRANGEMAX:
      return s->max;
    case TBM_SETPOS:
      // A move by message is clamped but not reported to the parent. TBM_SETPOSNOTIFY is the
      // variant that reports it.
      s->pos = static_cast<int>(lparam);
      Clamp(*s);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETPOSNOTIFY:
      s->pos = static_cast<int>(lparam);
      Clamp(*s);
      Redraw(hwnd, true);
      Scrolled(hwnd, TB_THUMBPOSITION, s->pos);
      return 0;
    case TBM_SETRANGE:
      // Both limits are packed into one value as signed 16-bit numbers, so -10 to 10 works but 0
      // to 40000 does not fit. The messages for a single limit take a full int.
      s->min = static_cast<SHORT>(LOWORD(lparam));
      s->max = static_cast<SHORT>(HIWORD(lparam));
      Clamp(*s);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      s->min = static_cast<int>(lparam);
      // A new min above max pulls max up to it.
      Clamp(*s);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      s->max = static_cast<int>(lparam);
      // Here the new max has to win, so min is lowered before Clamp would raise max again. Setting
      // max to 20 on 50 to 100 gives 20 to 20.
      if (s->min > s->max) s->min = s->max;
      Clamp(*s);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_CLEARTICS:
      // Only the tics set by the program go; those of TBS_AUTOTICKS are worked out again from the
      // frequency.
      s->tics.clear();
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETTIC: {
      const int tic = static_cast<int>(lparam);
      if (tic < s->min || tic > s->max) return FALSE;
      s->tics.push_back(static_cast<DWORD>(tic));
      Redraw(hwnd, true);
      return TRUE;
    }
    case TBM_GETTIC: {
      CollectTics(hwnd, *s);
      // The index counts the sorted tics without the automatic end marks, so with automatic tics
      // every 25 on 0 to 100 index 0 is 25.
      const auto index = static_cast<size_t>(wparam);
      return index < s->all_tics.size() ? static_cast<LRESULT>(static_cast<LONG>(s->all_tics[index])) : -1;
    }
    case TBM_GETPTICS:
      CollectTics(hwnd, *s);
      // The pointer leads into the control's own vector. It holds until the next tic query
      // rebuilds the list, and the receiver must not free it.
      return s->all_tics.empty() ? 0 : reinterpret_cast<LRESULT>(s->all_tics.data());
    case TBM_GETNUMTICS:
      if (StyleOf(hwnd) & TBS_NOTICKS) return 0;
      CollectTics(hwnd, *s);
      // The two end marks are counted although they are not in the list: automatic tics every 25
      // on 0 to 100 give 3 + 2 = 5.
      return static_cast<LRESULT>(s->all_tics.size() + 2);
    case TBM_GETTICPOS: {
      CollectTics(hwnd, *s);
      const auto index = static_cast<size_t>(wparam);
      if (index >= s->all_tics.size()) return -1;
      return PixelOf(hwnd, *s, static_cast<LONG>(s->all_tics[index]));
    }
    case TBM_SETTICFREQ:
      s->frequency = static_cast<int>(wparam);
      Redraw(hwnd, true);
      return 0;
    case TBM_SETPAGESIZE: {
      // The answer is the page in effect, so the first call on a range of 0 to 100 returns 20 and
      // not the unset marker. Passing a negative size goes back to the computed page.
      const int old = PageOf(*s);
      s->page = static_cast<int>(lparam);
      return old;
    }
    case TBM_GETPAGESIZE:
      return PageOf(*s);
    case TBM_SETLINESIZE: {
      const int old = s->line;
      s->line = static_cast<int>(lparam);
      return old;
    }
    case TBM_GETLINESIZE:
      return s->line;
    case TBM_SETSEL:
      // Packed as signed 16-bit halves like TBM_SETRANGE; the messages for one end take a full
      // int.
      s->sel_start = static_cast<SHORT>(LOWORD(lparam));
      s->sel_end = static_cast<SHORT>(HIWORD(lparam));
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETSELSTART:
      s->sel_start = static_cast<int>(lparam);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_SETSELEND:
      s->sel_end = static_cast<int>(lparam);
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_GETSELSTART:
      return s->sel_start;
    case TBM_GETSELEND:
      return s->sel_end;
    case TBM_CLEARSEL:
      s->sel_start = s->sel_end = 0;
      Redraw(hwnd, wparam != 0);
      return 0;
    case TBM_GETTHUMBRECT:
      if (lparam) *reinterpret_cast<RECT*>(lparam) = Thumb(hwnd, *s);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lparam) *reinterpret_cast<RECT*>(lparam) = Channel(hwnd);
      return 0;
    case TBM_SETTHUMBLENGTH:
      s->thumb_length = static_cast<UINT>(wparam);
      Redraw(hwnd, true);
      return 0;
    case TBM_GETTHUMBLENGTH:
      return s->thumb_length;
    case TBM_SETTOOLTIPS:
      s->tooltips = reinterpret_cast<HWND>(wparam);
      return 0;
    case TBM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(s->tooltips);
    case TBM_SETTIPSIDE: {
      const int old = s->tip_side;
      s->tip_side = static_cast<int>(wparam);
      return old;
    }
    case TBM_SETBUDDY: {
      // Nonzero wparam names the left buddy and 0 the right. The reference lets the old handle be
      // read and replaced in the same slot.
      HWND& slot = wparam ? s->buddy_left : s->buddy_right;
      HWND old = slot;
      slot = reinterpret_cast<HWND>(lparam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TBM_GETBUDDY:
      return reinterpret_cast<LRESULT>(wparam ? s->buddy_left : s->buddy_right);
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

// The class has room for one pointer-sized value in its extra window bytes.
void RegisterTrackbarClass() {
  ui::RegisterSystemClass({.name = TRACKBAR_CLASSW,
                           .proc = TrackbarProc,
                           .style = CS_GLOBALCLASS,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
