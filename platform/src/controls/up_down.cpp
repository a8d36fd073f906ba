// The "msctls_updown32" class.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls_internal.h"

namespace kv::controls {

namespace {

struct UpDownState {
  int lower = 100;  // the range runs from lower (the bottom arrow's end) to upper
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int base = 10;
  std::vector<UDACCEL> accels{{0, 1}, {2, 5}, {5, 20}};
};

std::shared_ptr<UpDownState> StateOf(HWND hwnd) { return ui::WindowStateAs<UpDownState>(hwnd); }

int Low(const UpDownState& s) { return std::min(s.lower, s.upper); }
int High(const UpDownState& s) { return std::max(s.lower, s.upper); }

std::u16string Format(int value, int base, bool thousands) {
  std::u16string out;
  if (base == 16) {
    auto v = static_cast<unsigned>(value);
    for (int i = 0; i < 4 || v; ++i, v >>= 4) out.insert(out.begin(), u"0123456789ABCDEF"[v & 15]);
    return u"0x" + out;
  }
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ull - static_cast<long long>(value) : static_cast<unsigned>(value);
  int digits = 0;
  do {
    if (thousands && digits > 0 && digits % 3 == 0) out.insert(out.begin(), u',');
    out.insert(out.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude);
  return negative ? u"-" + out : out;
}

// The buddy's text as a number (thousands separators allowed).
bool Parse(const std::u16string& text, int base, int& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (base == 10 && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  if (base == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
  long long v = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d < 0) {
      if (base == 10 && c == u',' && digits > 0) continue;
      break;
    }
    v = v * base + d;
    if (v > 0xFFFFFFFFll) return false;
    ++digits;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (digits == 0 || i != text.size()) return false;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

bool HasBuddyInt(HWND hwnd, const UpDownState& s) { return s.buddy && IsWindow(s.buddy) && (StyleOf(hwnd) & UDS_SETBUDDYINT); }

// Takes the buddy's number when it is one in the range; answers false otherwise.
bool ReadBuddy(HWND hwnd, UpDownState& s) {
  if (!s.buddy || !IsWindow(s.buddy)) return false;
  if (!(StyleOf(hwnd) & UDS_SETBUDDYINT)) return true;
  int value = 0;
  if (!Parse(TextOf(s.buddy), s.base, value) || value < Low(s) || value > High(s)) return false;
  s.pos = value;
  return true;
}

void WriteBuddy(HWND hwnd, const UpDownState& s) {
  if (!HasBuddyInt(hwnd, s)) return;
  const std::u16string text = Format(s.pos, s.base, !(StyleOf(hwnd) & UDS_NOTHOUSANDS));
  if (TextOf(s.buddy) != text) SetWindowTextW(s.buddy, text.c_str());
}

// Puts the control at the buddy's edge and narrows the buddy.
void Align(HWND hwnd, const UpDownState& s) {
  const DWORD style = StyleOf(hwnd);
  if (!s.buddy || !(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || ParentOf(s.buddy) != ParentOf(hwnd)) return;
  const RECT own = RectInParent(hwnd);
  const RECT b = RectInParent(s.buddy);
  const int width = own.right - own.left;
  const int height = b.bottom - b.top;
  if (style & UDS_ALIGNRIGHT) {
    const int right = std::max(b.left, b.right - width);
    SetWindowPos(s.buddy, nullptr, 0, 0, right - b.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd, nullptr, right, b.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const int left = std::min(b.right, b.left + width);
    SetWindowPos(s.buddy, nullptr, left, b.top, b.right - left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd, nullptr, b.left, b.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Scrolled(HWND hwnd, int code, int pos) {
  HWND parent = ParentOf(hwnd);
  if (!parent) return;
  ui::Send(parent, (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
           MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// A click on an arrow: UDN_DELTAPOS may refuse or change the step; the parent hears
// the position in any case, then the release.
void Click(HWND hwnd, UpDownState& s, bool up) {
  ReadBuddy(hwnd, s);
  int delta = static_cast<int>(s.accels.empty() ? 1 : s.accels.front().nInc);
  if (!up) delta = -delta;
  if (s.lower > s.upper) delta = -delta;  // the up arrow goes toward the upper end
  NMUPDOWN nm{};
  nm.iPos = s.pos;
  nm.iDelta = delta;
  if (!Notify(hwnd, UDN_DELTAPOS, &nm.hdr)) {
    long long to = static_cast<long long>(s.pos) + nm.iDelta;
    if (to > High(s)) to = (StyleOf(hwnd) & UDS_WRAP) ? Low(s) : High(s);
    if (to < Low(s)) to = (StyleOf(hwnd) & UDS_WRAP) ? High(s) : Low(s);
    if (to != s.pos) {
      s.pos = static_cast<int>(to);
      WriteBuddy(hwnd, s);
    }
  }
  Scrolled(hwnd, SB_THUMBPOSITION, s.pos);
  Scrolled(hwnd, SB_ENDSCROLL, s.pos);
}

void SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
  s.buddy = buddy;
  Align(hwnd, s);
  WriteBuddy(hwnd, s);
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<UpDownState>());
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);

  if (msg == UserActionMessage()) {
    switch (wparam) {
      case kUserDescribe: {
        auto* d = reinterpret_cast<host::ControlDump*>(lparam);
        d->kind = "up-down";
        d->range = host::ControlRange{s->lower, s->upper, s->pos, 0, 0};
        d->buddy_id = s->buddy ? IdOf(s->buddy) : 0;
        return TRUE;
      }
      case kUserUpDown: {
        const int steps = *reinterpret_cast<const int*>(lparam);
        for (int i = 0; i < std::abs(steps) && IsWindow(hwnd); ++i) Click(hwnd, *s, steps > 0);
        return TRUE;
      }
      default:
        return 0;
    }
  }

  switch (msg) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
        if (HWND previous = GetWindow(hwnd, GW_HWNDPREV)) SetBuddy(hwnd, *s, previous);
      }
      return 0;
    case WM_PAINT:
      PaintWithColours(hwnd, WM_CTLCOLORSTATIC, [&](HDC dc, const PAINTSTRUCT&, HBRUSH) {
        // Two arrow buttons: up above down (left beside right for UDS_HORZ).
        const RECT c = ClientOf(hwnd);
        const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
        const UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
        RECT first = horizontal ? RECT{c.left, c.top, c.right / 2, c.bottom} : RECT{c.left, c.top, c.right, c.bottom / 2};
        RECT second = horizontal ? RECT{c.right / 2, c.top, c.right, c.bottom}
                                 : RECT{c.left, c.bottom / 2, c.right, c.bottom};
        DrawFrameControl(dc, &first, DFC_SCROLL, (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | inactive);
        DrawFrameControl(dc, &second, DFC_SCROLL, (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | inactive);
      });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      // The upper half is the up arrow (the left half of a horizontal control).
      const RECT c = ClientOf(hwnd);
      const bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
      const bool up = horizontal ? GET_X_LPARAM(lparam) >= c.right / 2 : GET_Y_LPARAM(lparam) < c.bottom / 2;
      if (IsWindowEnabled(hwnd)) Click(hwnd, *s, up);
      return 0;
    }
    case UDM_SETRANGE:
      s->upper = static_cast<SHORT>(LOWORD(lparam));
      s->lower = static_cast<SHORT>(HIWORD(lparam));
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower));
    case UDM_SETRANGE32:
      s->lower = static_cast<int>(wparam);
      s->upper = static_cast<int>(lparam);
      return 0;
    case UDM_GETRANGE32:
      if (wparam) *reinterpret_cast<LPINT>(wparam) = s->lower;
      if (lparam) *reinterpret_cast<LPINT>(lparam) = s->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = s->pos;
      const int wanted = msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lparam)) : static_cast<int>(lparam);
      s->pos = std::clamp(wanted, Low(*s), High(*s));
      WriteBuddy(hwnd, *s);
      return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<SHORT>(old)) : old;
    }
    case UDM_GETPOS: {
      const bool ok = ReadBuddy(hwnd, *s);
      return MAKELRESULT(static_cast<WORD>(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      const bool ok = ReadBuddy(hwnd, *s);
      if (lparam) *reinterpret_cast<BOOL*>(lparam) = ok ? FALSE : TRUE;
      return s->pos;
    }
    case UDM_SETBUDDY: {
      HWND old = s->buddy;
      SetBuddy(hwnd, *s, reinterpret_cast<HWND>(wparam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETBASE: {
      if (wparam != 10 && wparam != 16) return 0;
      const int old = s->base;
      s->base = static_cast<int>(wparam);
      WriteBuddy(hwnd, *s);
      return old;
    }
    case UDM_GETBASE:
      return s->base;
    case UDM_SETACCEL: {
      if (wparam == 0 || !lparam) return FALSE;
      const auto* accels = reinterpret_cast<const UDACCEL*>(lparam);
      s->accels.assign(accels, accels + wparam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lparam);
      const size_t n = std::min<size_t>(wparam, s->accels.size());
      if (out) std::copy_n(s->accels.begin(), n, out);
      return static_cast<LRESULT>(s->accels.size());
    }
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterUpDownClass() {
  ui::RegisterSystemClass({.name = UPDOWN_CLASSW,
                           .proc = UpDownProc,
                           .style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW,
                           .window_extra = static_cast<int>(sizeof(LONG_PTR))});
}

}  // namespace kv::controls
