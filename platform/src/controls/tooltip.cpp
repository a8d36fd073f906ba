// The "tooltips_class32" class: the tools and settings are kept; no tip is shown.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls_internal.h"
#include "platform/resources.h"

namespace kv::controls {

namespace {

// Stores the tools and settings that programs give a tooltip window and hands them back on
// request, without showing a tip. TooltipProc checks the caller's TTTOOLINFOW, finds the tool by
// its window and id, and lets Take and TakeText copy data in and Give copy it out. TextOf works
// out a tool's text at the moment it is asked for, which may mean loading a resource or sending
// WM_NOTIFY to the tool's window. Messages about a visible tip are answered with 0.
constexpr size_t kTextBuffer = 80;  // the text a caller's TOOLINFO buffer is known to hold
constexpr int kDefaultInitial = 500;

// The pair of window and id is the key. The text has one source at a time: the window's callback,
// a string resource, or the copy in text.
struct Tool {
  UINT flags = 0;
  HWND window = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  std::u16string text;
  bool callback = false;
  UINT string_id = 0;  // a resource string of instance
  LPARAM param = 0;
};

// The default delays hang together: 500 ms before showing, 5000 ms of display and 100 ms between
// tools. A max_width of -1 means no limit.
struct TooltipState {
  std::vector<Tool> tools;
  bool active = true;
  int max_width = -1;
  int initial = kDefaultInitial;
  int autopop = 10 * kDefaultInitial;
  int reshow = kDefaultInitial / 5;
  COLORREF background = 0x00E1FFFF;
  COLORREF text_colour = 0;
  RECT margin{};
  std::u16string title;
  UINT title_icon = TTI_NONE;
  bool tracking = false;
  LPARAM track_position = 0;
};

std::shared_ptr<TooltipState> StateOf(HWND hwnd) { return ui::WindowStateAs<TooltipState>(hwnd); }

// The smallest accepted size ends after lpszText, so the fields up to there can be read. lParam
// came with a larger size and is checked on its own wherever it is used.
bool ValidInfo(const TTTOOLINFOW* ti) { return ti && ti->cbSize >= TTTOOLINFOW_V1_SIZE; }

// Gives the first match in the order of adding, or null. The pointer leads into the vector, so it
// must not be kept across adding or deleting a tool.
Tool* FindTool(TooltipState& s, HWND window, UINT_PTR id) {
  for (Tool& t : s.tools) {
    if (t.window == window && t.id == id) return &t;
  }
  return nullptr;
}

void TakeText(Tool& tool, const TTTOOLINFOW& ti) {
  tool.instance = ti.hinst;
  // LPSTR_TEXTCALLBACKW is a marker value and not an address, so it is recognised before the
  // pointer is read as text. The other two sources are cleared so that the old text cannot show
  // through.
  tool.callback = ti.lpszText == LPSTR_TEXTCALLBACKW;
  tool.string_id = 0;
  tool.text.clear();
  if (tool.callback) return;
  // A null pointer passes this test as well and gives string_id 0, which means no resource, so the
  // tool ends up with empty text.
  if (IS_INTRESOURCE(ti.lpszText)) {
    tool.string_id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti.lpszText));
  } else if (ti.lpszText) {
    tool.text = ti.lpszText;
  }
}

void Take(Tool& tool, const TTTOOLINFOW& ti) {
  tool.flags = ti.uFlags;
  tool.window = ti.hwnd;
  tool.id = ti.uId;
  tool.rect = ti.rect;
  TakeText(tool, ti);
  // A caller with the shorter structure has no lParam. On an update the stored value then stays as
  // it was.
  if (ti.cbSize >= TTTOOLINFOW_V2_SIZE) tool.param = ti.lParam;
}

// The tool's text: its own, a resource string, or what its window answers.
std::u16string TextOf(HWND hwnd, const Tool& tool) {
  if (tool.string_id && tool.instance) {
    // Longer resource strings are cut to 1023 characters plus the terminator.
    WCHAR buffer[1024] = {};
    const int n = LoadStringW(tool.instance, tool.string_id, buffer, 1024);
    // A failed load returns 0 and so gives an empty string.
    return std::u16string(buffer, static_cast<size_t>(std::max(n, 0)));
  }
  if (!tool.callback) return tool.text;
  NMTTDISPINFOW nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = tool.id;
  nm.hdr.code = TTN_GETDISPINFOW;
  // The window may answer by filling szText, by pointing lpszText at its own string, or by giving
  // a resource id with hinst. Starting lpszText at szText makes the first way work without further
  // steps.
  nm.lpszText = nm.szText;
  nm.uFlags = tool.flags;
  nm.lParam = tool.param;
  // The send returns only after the window has answered, so the structure on this stack frame
  // stays valid throughout.
  if (tool.window) SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
  if (nm.hinst && IS_INTRESOURCE(nm.lpszText) && nm.lpszText) {
    WCHAR buffer[1024] = {};
    const int n = LoadStringW(nm.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nm.lpszText)), buffer, 1024);
    return std::u16string(buffer, static_cast<size_t>(std::max(n, 0)));
  }
  // A null pointer, or an id without a module, cannot be read as text.
  if (!nm.lpszText || IS_INTRESOURCE(nm.lpszText)) return {};
  return nm.lpszText;
}

// The mirror of Take. with_key is false where the caller found the tool by its key and already has
// it, and true where the key is part of the answer.
void Give(HWND hwnd, const Tool& tool, TTTOOLINFOW& ti, bool with_key) {
  ti.uFlags = tool.flags;
  if (with_key) {
    ti.hwnd = tool.window;
    ti.uId = tool.id;
  }
  ti.rect = tool.rect;
  ti.hinst = tool.instance;
  // The source is returned in the form it was given, a callback marker or a resource id. Only
  // stored text is copied into the caller's buffer, and not if the caller left lpszText null.
  if (tool.callback) {
    ti.lpszText = LPSTR_TEXTCALLBACKW;
  } else if (tool.string_id) {
    ti.lpszText = MAKEINTRESOURCEW(tool.string_id);
  } else if (ti.lpszText && !IS_INTRESOURCE(ti.lpszText)) {
    CopyOut(TextOf(hwnd, tool), ti.lpszText, kTextBuffer);
  }
  if (ti.cbSize >= TTTOOLINFOW_V2_SIZE) ti.lParam = tool.param;
}

void Describe(HWND hwnd, const TooltipState& s, host::ControlDump& d) {
  d.kind = "tooltip";
  d.active = s.active;
  for (const Tool& t : s.tools) {
    host::ControlTool tool;
    tool.window = t.window;
    tool.id = t.id;
    tool.flags = t.flags;
    tool.rect = t.rect;
    // Callback tools are shown by a marker, so describing the control does not send WM_NOTIFY into
    // the program.
    tool.text = t.callback ? u"(callback)" : TextOf(hwnd, t);
    d.tools.push_back(std::move(tool));
  }
}

LRESULT CALLBACK TooltipProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    ui::SetWindowState(hwnd, std::make_shared<TooltipState>());
    {
      // A tip is a pop-up tool window whatever it was made with.
      ui::Guard g(ui::Lock());
      if (ui::Window* w = ui::Find(hwnd)) {
        // A window made as a child stays one, as WS_CHILD and WS_POPUP exclude each other.
        if (!(w->style & WS_CHILD)) w->style |= WS_POPUP;
        w->ex_style |= WS_EX_TOOLWINDOW;
      }
    }
    // The inner block has ended by now, so the window lock is released before the default
    // procedure runs.
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);

  if (msg == UserActionMessage()) {
    if (wparam == kUserDescribe) {
      Describe(hwnd, *s, *reinterpret_cast<host::ControlDump*>(lparam));
      return TRUE;
    }
    return 0;
  }

  switch (msg) {
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE
    case WM_NCHITTEST:
      // Mouse input falls through to the window below, so the tip is not a target itself.
      return HTTRANSPARENT;

    case TTM_ADDTOOLW: {
      const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return FALSE;
      Tool tool;
      Take(tool, *ti);
      // The key is not checked for duplicates. Lookups and TTM_DELTOOLW use the first match, so
      // deleting it lets a later tool with the same key be found.
      s->tools.push_back(std::move(tool));
      return TRUE;
    }
    case TTM_DELTOOLW: {
      const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return 0;
      auto it = std::find_if(s->tools.begin(), s->tools.end(),
                             [&](const Tool& t) { return t.window == ti->hwnd && t.id == ti->uId; });
      if (it != s->tools.end()) s->tools.erase(it);
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return 0;
      if (Tool* t = FindTool(*s, ti->hwnd, ti->uId)) t->rect = ti->rect;
      return 0;
    }
    case TTM_GETTOOLINFOW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return FALSE;
      Tool* t = FindTool(*s, ti->hwnd, ti->uId);
      if (!t) return FALSE;
      Give(hwnd, *t, *ti, false);
      return TRUE;
    }
    case TTM_SETTOOLINFOW: {
      const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return 0;
      if (Tool* t = FindTool(*s, ti->hwnd, ti->uId)) Take(*t, *ti);
      return 0;
    }
    case TTM_ENUMTOOLSW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lparam);
      // wparam is an index from 0 in the order of adding. Deleting a tool moves the later ones
      // down by one.
      if (!ValidInfo(ti) || wparam >= s->tools.size()) return FALSE;
      Give(hwnd, s->tools[wparam], *ti, true);
      return TRUE;
    }
    case TTM_GETTEXTW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lparam);
      // The text is written to the caller's own memory, so a null pointer or a resource id is
      // refused.
      if (!ValidInfo(ti) || !ti->lpszText || IS_INTRESOURCE(ti->lpszText)) return 0;
      // wparam gives the buffer size in characters; 0 means the sender named none and the fixed
      // size applies.
      const size_t room = wparam ? static_cast<size_t>(wparam) : kTextBuffer;
      Tool* t = FindTool(*s, ti->hwnd, ti->uId);
      // An unknown tool gives an empty string, so the buffer is not left as it was.
      CopyOut(t ? TextOf(hwnd, *t) : u"", ti->lpszText, room);
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lparam);
      if (!ValidInfo(ti)) return 0;
      if (Tool* t = FindTool(*s, ti->hwnd, ti->uId)) TakeText(*t, *ti);
      return 0;
    }
    case TTM_HITTESTW: {
      auto* hit = reinterpret_cast<TTHITTESTINFOW*>(lparam);
      if (!hit) return FALSE;
      for (const Tool& t : s->tools) {
        // With TTF_IDISHWND the id is itself a window handle, so such a tool matches by its owner
        // or by that window. The first tool that contains the point wins.
        if (t.window != hit->hwnd && !((t.flags & TTF_IDISHWND) && reinterpret_cast<HWND>(t.id) == hit->hwnd)) continue;
        RECT r = t.rect;
        // A tool that is a whole window uses its present client area in place of the stored
        // rectangle, so resizing needs no update.
        if (t.flags & TTF_IDISHWND) GetClientRect(reinterpret_cast<HWND>(t.id), &r);
        if (!PtInRect(&r, hit->pt)) continue;
        // The answer can be TRUE without details: they are filled in only when the caller set a
        // usable cbSize.
        if (hit->ti.cbSize >= TTTOOLINFOW_V1_SIZE) Give(hwnd, t, hit->ti, true);
        return TRUE;
      }
      return FALSE;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_ACTIVATE:
      s->active = wparam != 0;
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      const int old = s->max_width;
      s->max_width = static_cast<int>(lparam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->max_width;
    case TTM_SETDELAYTIME: {
      // The time is a signed 16-bit value, so a low word of 0xFFFF reads as -1, and negative times
      // restore the defaults.
      int ms = static_cast<SHORT>(LOWORD(lparam));
      switch (wparam) {
        case TTDT_AUTOMATIC:
          // One time sets the three delays in the ratio of the defaults: 200 gives 200 initial,
          // 2000 autopop and 40 reshow.
          if (ms < 0) ms = kDefaultInitial;
          s->initial = ms;
          s->autopop = 10 * ms;
          s->reshow = ms / 5;
          break;
        case TTDT_INITIAL:
          s->initial = ms < 0 ? kDefaultInitial : ms;
          break;
        case TTDT_AUTOPOP:
          s->autopop = ms < 0 ? 10 * kDefaultInitial : ms;
          break;
        case TTDT_RESHOW:
          s->reshow = ms < 0 ? kDefaultInitial / 5 : ms;
          break;
        default:
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (wparam) {
        case TTDT_INITIAL:
        // TTDT_AUTOMATIC has no value of its own; the initial delay, from which it sets the
        // others, stands for it.
        case TTDT_AUTOMATIC:
          return s->initial;
        case TTDT_AUTOPOP:
          return s->autopop;
        case TTDT_RESHOW:
          return s->reshow;
        default:
          return 0;
      }
    case TTM_SETTIPBKCOLOR:
      s->background = static_cast<COLORREF>(wparam);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return s->background;
    case TTM_SETTIPTEXTCOLOR:
      s->text_colour = static_cast<COLORREF>(wparam);
      return 0;
    case TTM_GETTIPTEXTCOLOR:
      return s->text_colour;
    case TTM_SETMARGIN:
      if (lparam) s->margin = *reinterpret_cast<const RECT*>(lparam);
      return 0;
    case TTM_GETMARGIN:
      if (lparam) *reinterpret_cast<RECT*>(lparam) = s->margin;
      return 0;
    case TTM_SETTITLEW:
      s->title_icon = static_cast<UINT>(wparam);
      // The title is copied, so the sender may free its string afterwards. Null clears it.
      s->title = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
      return TRUE;
    case TTM_TRACKACTIVATE:
      s->tracking = wparam != 0;
      return 0;
    case TTM_TRACKPOSITION:
      s->track_position = lparam;
      return 0;
    // These concern a tip on screen or its layout, so with none shown they are accepted without
    // effect.
    case TTM_POP:
    case TTM_POPUP:
    case TTM_UPDATE:
    case TTM_RELAYEVENT:
    case TTM_WINDOWFROMPOINT:
    case TTM_GETCURRENTTOOLW:
    case TTM_GETBUBBLESIZE:
    case TTM_ADJUSTRECT:
    case TTM_GETTITLE:
      return 0;
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
      // Text is kept in UTF-16, so both the query and the request answer TRUE whatever was asked
      // for.
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterTooltipClass() {
  ui::RegisterSystemClass(
      {.name = TOOLTIPS_CLASSW, .proc = TooltipProc, .style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS});
}

}  // namespace kv::controls
