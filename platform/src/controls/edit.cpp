// The "Edit" class: single- and multi-line edits without a screen.
#include <algorithm>
#include <memory>

#include "controls_internal.h"
#include "platform/wstr.h"

namespace kv::controls {

namespace {

// Runs an edit control as a text plus a selection, with fixed cell sizes where a position on the
// screen is asked for. The text lives in the window's record and the rest in an EditState attached
// at WM_NCCREATE; EditProc fetches both anew for each message. Typing, deleting and EM_REPLACESEL
// all pass through ReplaceSelection, which applies case and limit, keeps the undo text, stores the
// result and then notifies the parent. WM_SETTEXT and undo store the text themselves. Line queries
// split the text afresh each time, so no line table has to be kept in step.
constexpr size_t kDefaultLimit = 32767;

// Holds no text, so anchor and caret can lie past its end once StoreText has shortened it from
// elsewhere. Code that cuts the text with them clamps them first.
struct EditState {
  size_t anchor = 0;  // the selection runs from the anchor to the caret
  size_t caret = 0;
  // Counted in UTF-16 units and applied to changes made through ReplaceSelection; text from
  // WM_SETTEXT may be longer.
  size_t limit = kDefaultLimit;
  bool modified = false;
  bool can_undo = false;
  // The whole text before the last undoable change, so there is one level of undo. It means
  // something only while can_undo is set, as an empty string is a valid earlier text.
  std::u16string undo_text;
  // 0 shows the text itself. The mask affects painting alone; the stored text stays readable
  // through TextOf.
  WCHAR password = 0;
  WORD left_margin = 0;
  WORD right_margin = 0;
};

std::shared_ptr<EditState> StateOf(HWND hwnd) { return ui::WindowStateAs<EditState>(hwnd); }

bool IsMultiLine(DWORD style) { return (style & ES_MULTILINE) != 0; }

size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// Works on its own copy, one character for one, so the length does not change and limits and
// offsets computed from it still hold.
std::u16string Converted(std::u16string text, DWORD style) {
  if (style & ES_UPPERCASE) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  if (style & ES_LOWERCASE) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// The text, its selection in the highlight colours while the edit has the focus (or
// always with ES_NOHIDESEL).
void Paint(HWND hwnd, HDC dc, HBRUSH brush, const EditState& s, DWORD style) {
  const RECT client = ClientOf(hwnd);
  FillRect(dc, &client, brush);
  std::u16string text = TextOf(hwnd);
  // The mask has as many characters as the text, so selection offsets fit either one.
  if (s.password) text.assign(text.size(), s.password);
  const bool enabled = !(style & WS_DISABLED);
  RECT r{client.left + 1 + s.left_margin, client.top + 1, client.right - 1 - s.right_margin, client.bottom};
  if (IsMultiLine(style)) {
    // DrawTextW breaks the lines itself here, while the offsets measured below hold only for text
    // on a single line.
    DrawControlText(dc, text, r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS, enabled);
    return;
  }
  const int width = TextWidth(dc, text);
  int x = r.left;
  if (style & ES_CENTER) {
    // In a client area 100 wide without margins the field runs from 1 to 99, so a text 40 wide
    // starts at 1 + (98 - 40) / 2 = 30. A text wider than the field starts left of it.
    x = r.left + (r.right - r.left - width) / 2;
  } else if (style & ES_RIGHT) {
    x = r.right - width;
  }
  RECT line{x, r.top, std::max<LONG>(r.right, x + width), r.bottom};
  DrawControlText(dc, text, line, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, enabled);
  const size_t from = std::min(SelStart(s), text.size()), to = std::min(SelEnd(s), text.size());
  if (from < to && (HasFocus(hwnd) || (style & ES_NOHIDESEL))) {
    // The whole line is already drawn; the selected part is painted over it. Both edges are
    // measured from the start of the text, so they line up with the characters beneath.
    const int a = x + TextWidth(dc, std::u16string_view(text).substr(0, from));
    const int b = x + TextWidth(dc, std::u16string_view(text).substr(0, to));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT sel{a, r.top, b, r.top + tm.tmHeight};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const std::u16string part = text.substr(from, to - from);
    DrawTextW(dc, part.c_str(), static_cast<int>(part.size()), &sel, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SetTextColor(dc, old);
  }
}

void Changed(HWND hwnd) {
  // EN_UPDATE goes out before EN_CHANGE. Both are sent synchronously, so callers store the text
  // and bring the state up to date first, as a parent's handler may read either at once.
  Command(hwnd, EN_UPDATE);
  Command(hwnd, EN_CHANGE);
}

// Replaces the selection as a user's change does: bounded by the limit (EN_MAXTEXT
// when something had to be left out), setting the modification flag. Answers whether
// the text changed.
bool ReplaceSelection(HWND hwnd, EditState& s, std::u16string insert, bool can_undo) {
  const DWORD style = StyleOf(hwnd);
  std::u16string text = TextOf(hwnd);
  // Clamped because the text may have become shorter since the selection was set;
  // std::u16string::replace throws when its start lies past the end.
  s.anchor = std::min(s.anchor, text.size());
  s.caret = std::min(s.caret, text.size());
  const size_t from = SelStart(s);
  const size_t to = SelEnd(s);
  insert = Converted(std::move(insert), style);
  // The selected characters make room for new ones. With "abcd", characters 1 to 3 selected and a
  // limit of 5, 2 are kept and 3 fit: inserting "wxyz" sends EN_MAXTEXT, gives "awxyd" and puts
  // the caret at 4.
  const size_t kept = text.size() - (to - from);
  // EM_LIMITTEXT does not shorten a text already there, so kept can exceed the limit; the test
  // keeps the unsigned subtraction from wrapping.
  const size_t room = s.limit > kept ? s.limit - kept : 0;
  if (insert.size() > room) {
    insert.resize(room);
    Command(hwnd, EN_MAXTEXT);
  }
  // Nothing to insert and nothing to remove: no undo text, no modified flag and no EN_CHANGE.
  // Backspace at the start of the text ends here.
  if (insert.empty() && from == to) return false;
  if (can_undo) {
    s.undo_text = text;
    s.can_undo = true;
  }
  text.replace(from, to - from, insert);
  s.anchor = s.caret = from + insert.size();
  s.modified = true;
  StoreText(hwnd, text);
  InvalidateRect(hwnd, nullptr, TRUE);
  Changed(hwnd);
  return true;
}

// Lines are separated by CR LF.
std::vector<std::pair<size_t, size_t>> Lines(const std::u16string& text, bool multi) {
  std::vector<std::pair<size_t, size_t>> lines;  // start, length
  // A single-line edit is one line whatever it contains, even a CR LF.
  if (!multi) return {{0, text.size()}};
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(u"\r\n", start);
    if (at == std::u16string::npos) {
      // The rest after the last separator is a line even when empty, so the result has at least
      // one entry, on which LineOf relies. "a\r\nbc" gives (0, 1) and (3, 2); an empty text gives
      // (0, 0).
      lines.emplace_back(start, text.size() - start);
      return lines;
    }
    lines.emplace_back(start, at - start);
    start = at + 2;
  }
}

size_t LineOf(const std::vector<std::pair<size_t, size_t>>& lines, size_t index) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (index <= lines[i].first + lines[i].second) return i;
  }
  return lines.size() - 1;
}

// A character typed (WM_CHAR).
void Typed(HWND hwnd, EditState& s, WCHAR c) {
  const DWORD style = StyleOf(hwnd);
  const bool multi = IsMultiLine(style);
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  if (c == 0x08) {  // backspace
    // Without a selection the character before the caret is selected and then removed: a caret at
    // 5 moves the anchor to 4, and ReplaceSelection leaves both at 4.
    if (s.anchor == s.caret && s.caret > 0) s.anchor = s.caret - 1;
    ReplaceSelection(hwnd, s, u"", true);
    return;
  }
  if (c == 0x01) {  // Ctrl+A
    s.anchor = 0;
    s.caret = TextOf(hwnd).size();
    return;
  }
  if (c == u'\r' || c == u'\n') {
    // The single character typed is stored as the pair that Lines looks for.
    if (multi) ReplaceSelection(hwnd, s, u"\r\n", true);
    return;
  }
  if (c == u'\t') {
    if (multi) ReplaceSelection(hwnd, s, u"\t", true);
    return;
  }
  // Other control characters, such as the 0x03 that Ctrl+C produces, must not end up in the text.
  if (c < 0x20 || c == 0x7F) return;
  // Filters typed characters only; WM_SETTEXT and EM_REPLACESEL can still bring in other ones.
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) {
    MessageBeep(0);  // the system shows its "Unacceptable character" tip
    return;
  }
  ReplaceSelection(hwnd, s, std::u16string(1, c), true);
}

LRESULT DialogCode(DWORD style, LPARAM lparam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!IsMultiLine(style)) return code;
  const auto* m = reinterpret_cast<const MSG*>(lparam);
  if (m && m->message == WM_KEYDOWN) {
    // Without DLGC_WANTALLKEYS the dialog manager keeps the key, so Tab moves the focus, Escape
    // cancels, and Enter reaches the default button unless ES_WANTRETURN is set.
    if (m->wParam == VK_TAB || m->wParam == VK_ESCAPE) return code;
    if (m->wParam == VK_RETURN && !(style & ES_WANTRETURN)) return code;
  }
  return code | DLGC_WANTALLKEYS;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleFont(hwnd, msg, wparam, result)) return result;
  if (msg == WM_NCCREATE) {
    auto s = std::make_shared<EditState>();
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    if (cs && (cs->style & ES_PASSWORD)) s->password = u'*';
    // Attached before the default handling, so messages that arrive during the rest of the
    // creation already find it.
    ui::SetWindowState(hwnd, s);
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  // This shared pointer keeps the state alive until the message is done, even if a parent's
  // handler destroys the window during a notification. Before WM_NCCREATE there is no state, and
  // the default procedure answers.
  auto s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wparam, lparam);
  const DWORD style = StyleOf(hwnd);
  const bool multi = IsMultiLine(style);

  if (msg == UserActionMessage()) {
    if (wparam == kUserDescribe) {
      auto* d = reinterpret_cast<host::ControlDump*>(lparam);
      d->kind = "edit";
      // The dump holds an int: the 0xFFFFFFFF that EM_LIMITTEXT sets for "no limit" on a
      // multi-line edit would turn negative without the cap.
      d->limit = static_cast<int>(std::min<size_t>(s->limit, 0x7FFFFFFF));
      d->modified = s->modified;
      return TRUE;
    }
    return 0;
  }

  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(style, lparam);
    case WM_ERASEBKGND:
      // Reports the background as done, since Paint fills the whole client area with the parent's
      // brush.
      return 1;
    case WM_PAINT:
      // Read-only and disabled edits ask for their colours as static controls do, so the parent
      // can colour them apart from editable ones.
      PaintWithColours(hwnd, (style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                       [&](HDC dc, const PAINTSTRUCT&, HBRUSH brush) { Paint(hwnd, dc, brush, *s, style); });
      return 0;
    case WM_NCPAINT:
      PaintNonClientScrollBars(hwnd);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      // A new text, not a user's change: no limit, and the flag is cleared.
      const std::u16string text = Converted(lparam ? std::u16string(reinterpret_cast<LPCWSTR>(lparam)) : u"", style);
      StoreText(hwnd, text);
      s->anchor = s->caret = 0;
      s->modified = false;
      s->can_undo = false;
      s->undo_text.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      // As in Windows, a multi-line edit does not announce a text set by WM_SETTEXT.
      if (!multi) Changed(hwnd);
      return TRUE;
    }
    case WM_CHAR:
      Typed(hwnd, *s, static_cast<WCHAR>(wparam));
      return 0;
    case WM_KEYDOWN: {
      const size_t length = TextOf(hwnd).size();
      switch (wparam) {
        case VK_DELETE:
          if (style & ES_READONLY) return 0;
          // Selects the character after the caret for removal: a caret at 3 moves the anchor to 4,
          // and the text closes up at 3. At the end of the text nothing is selected and
          // ReplaceSelection does nothing.
          if (s->anchor == s->caret && s->caret < length) s->anchor = s->caret + 1;
          ReplaceSelection(hwnd, *s, u"", true);
          break;
        case VK_LEFT:
          s->caret = s->anchor = s->caret > 0 ? s->caret - 1 : 0;
          break;
        case VK_RIGHT:
          s->caret = s->anchor = std::min(s->caret + 1, length);
          break;
        case VK_HOME:
          s->caret = s->anchor = 0;
          break;
        case VK_END:
          s->caret = s->anchor = length;
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      s->caret = s->anchor = TextOf(hwnd).size();
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      Command(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      Command(hwnd, EN_KILLFOCUS);
      return 0;

    case EM_GETSEL: {
      const DWORD from = static_cast<DWORD>(SelStart(*s));
      const DWORD to = static_cast<DWORD>(SelEnd(*s));
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = from;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = to;
      // Both ends fit in the result only up to 65535; beyond that it is -1, and the two pointers
      // still receive the full values. A selection from 2 to 5 answers 0x00050002.
      return (from > 0xFFFF || to > 0xFFFF) ? -1 : MAKELRESULT(from, to);
    }
    case EM_SETSEL: {
      const size_t length = TextOf(hwnd).size();
      const auto start = static_cast<int>(wparam);
      const auto end = static_cast<int>(lparam);
      if (start == -1) {
        s->anchor = s->caret;  // only deselects
        return 0;
      }
      // Negative values mean the end of the text, so 0 and -1 select everything: for "hello" the
      // anchor is 0 and the caret 5. A start greater than the end is kept as given, with the caret
      // at the lower end; SelStart and SelEnd sort the two.
      s->anchor = start < 0 ? length : std::min(static_cast<size_t>(start), length);
      s->caret = end < 0 ? length : std::min(static_cast<size_t>(end), length);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL:
      if (style & ES_READONLY) return 0;
      ReplaceSelection(hwnd, *s, lparam ? std::u16string(reinterpret_cast<LPCWSTR>(lparam)) : u"", wparam != 0);
      return 0;
    case EM_GETMODIFY:
      return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s->modified = wparam != 0;
      return 0;
    case EM_LIMITTEXT:
      // 0 asks for the largest limit, which depends on the kind of edit.
      s->limit = wparam ? static_cast<size_t>(wparam) : (multi ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->limit);
    case EM_SETREADONLY:
      SetStyleBits(hwnd, ES_READONLY, wparam ? ES_READONLY : 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case EM_CANUNDO:
      return s->can_undo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
      if (!s->can_undo) return FALSE;
      std::u16string before = TextOf(hwnd);
      // The shown text and undo_text change places and can_undo stays set. With "abc" shown and
      // "ab" kept, the first undo shows "ab" and keeps "abc"; the second brings "abc" back.
      StoreText(hwnd, s->undo_text);
      s->undo_text = std::move(before);  // undoing again redoes
      s->anchor = s->caret = TextOf(hwnd).size();
      s->modified = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      Changed(hwnd);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      s->can_undo = false;
      s->undo_text.clear();
      return 0;
    case WM_CLEAR:
    case WM_CUT:
      if (!(style & ES_READONLY)) ReplaceSelection(hwnd, *s, u"", true);
      return 0;
    case WM_COPY:
    case WM_PASTE:
      return 0;  // there is no clipboard
    case EM_SETPASSWORDCHAR:
      s->password = static_cast<WCHAR>(wparam);
      if (!multi) SetStyleBits(hwnd, ES_PASSWORD, wparam ? ES_PASSWORD : 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return s->password;
    case EM_SETMARGINS:
      // Only the sides named in wParam change. EC_USEFONTINFO is answered with a fixed margin of
      // 1, without measuring the font.
      if (wparam & EC_LEFTMARGIN) s->left_margin = LOWORD(lparam) == EC_USEFONTINFO ? 1 : LOWORD(lparam);
      if (wparam & EC_RIGHTMARGIN) s->right_margin = HIWORD(lparam) == EC_USEFONTINFO ? 1 : HIWORD(lparam);
      return 0;
    case EM_GETMARGINS:
      return MAKELRESULT(s->left_margin, s->right_margin);
    case EM_GETRECT:
      if (lparam) {
        RECT r = ClientOf(hwnd);
        r.left += s->left_margin;
        // Wide margins must not turn the rectangle inside out: a client width of 20 with margins
        // 15 and 10 gives 15 for both left and right.
        r.right = std::max(r.left, r.right - static_cast<LONG>(s->right_margin));
        *reinterpret_cast<RECT*>(lparam) = r;
      }
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETHANDLE:
    case EM_GETHANDLE:
    case EM_CHARFROMPOS:
      return 0;
    case EM_SCROLLCARET:
    case EM_SETTABSTOPS:
      return TRUE;
    case EM_LINESCROLL:
      return multi ? TRUE : FALSE;
    case EM_SCROLL:
      return multi ? MAKELRESULT(0, TRUE) : FALSE;
    case EM_GETFIRSTVISIBLELINE:
    case EM_GETTHUMB:
      return 0;
    case EM_FMTLINES:
      return static_cast<LRESULT>(wparam);
    case EM_POSFROMCHAR: {
      const std::u16string text = TextOf(hwnd);
      if (wparam > text.size()) return -1;
      const auto lines = Lines(text, multi);
      const size_t line = LineOf(lines, wparam);
      const int x = s->left_margin + 6 * static_cast<int>(wparam - lines[line].first);
      return MAKELRESULT(x, 13 * line);
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(Lines(TextOf(hwnd), multi).size());
    case EM_LINEINDEX: {
      const auto lines = Lines(TextOf(hwnd), multi);
      const auto line = static_cast<int>(wparam);
      // -1 asks for the line with the caret. A line that does not exist answers -1, which cannot
      // be mistaken for a start index.
      if (line == -1) return static_cast<LRESULT>(lines[LineOf(lines, s->caret)].first);
      return line >= 0 && static_cast<size_t>(line) < lines.size() ? static_cast<LRESULT>(lines[line].first) : -1;
    }
    case EM_LINEFROMCHAR: {
      const auto lines = Lines(TextOf(hwnd), multi);
      const auto index = static_cast<int>(wparam);
      return static_cast<LRESULT>(LineOf(lines, index < 0 ? s->caret : static_cast<size_t>(index)));
    }
    case EM_LINELENGTH: {
      const std::u16string text = TextOf(hwnd);
      if (!multi) return static_cast<LRESULT>(text.size());
      const auto lines = Lines(text, multi);
      // The index is that of a character, not of a line; a negative one means the caret's line.
      // The CR LF is not counted.
      const auto index = static_cast<int>(wparam);
      return static_cast<LRESULT>(lines[LineOf(lines, index < 0 ? s->caret : static_cast<size_t>(index))].second);
    }
    case EM_GETLINE: {
      // The buffer's first word is its size in characters; the line is not terminated.
      auto* buffer = reinterpret_cast<LPWSTR>(lparam);
      if (!buffer) return 0;
      const std::u16string text = TextOf(hwnd);
      const auto lines = Lines(text, multi);
      const size_t line = multi ? static_cast<size_t>(wparam) : 0;
      if (line >= lines.size()) return 0;
      // The size has to be read before the copy, which overwrites the word that holds it.
      const size_t n = std::min<size_t>(lines[line].second, static_cast<WORD>(buffer[0]));
      std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(lines[line].first), n, buffer);
      return static_cast<LRESULT>(n);
    }
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void RegisterEditClass() {
  // EditState is attached through ui::SetWindowState, so the extra window bytes asked for here are
  // not where it lives.
  ui::RegisterSystemClass({.name = WC_EDITW,
                           .proc = EditProc,
                           .style = CS_DBLCLKS | CS_PARENTDC,
                           .window_extra = 2 * static_cast<int>(sizeof(LONG_PTR)),
                           .cursor = IDC_IBEAM});
}

}  // namespace kv::controls
