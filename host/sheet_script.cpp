/*
 * Reads a script into a tree of actions and plays it on a sheet or dialog. Text becomes words,
 * words become actions with nested blocks, and a Runner carries them out in order until one fails.
 * Answers to boxes, dialogs and further sheets are queued, not carried out at once, so they must
 * come before the action that opens the window. The runners of nested blocks write to the same
 * ScriptRun as the outer one, which therefore has to outlive every queued callback.
 */
#include "sheet_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "cli.h"
#include "platform/host/propsheet.h"
#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/prsht.h"
#include "sheet_json.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// Each verb and the number of words it takes.
const std::map<std::string, size_t>& Verbs() {
  // The counts drive Parse. Block verbs take 0 words because their body is read separately, and
  // "end" is absent because Parse handles it before the lookup. A new verb also needs a branch in
  // Runner::Do, or it parses and then fails as "not understood".
  static const std::map<std::string, size_t> verbs = {
      {"tab", 1},   {"set", 2},      {"click", 1},      {"ok", 0},            {"cancel", 0},      {"apply", 0},
      {"dump", 0},  {"snapshot", 1}, {"answer-box", 1}, {"answer-dialog", 0}, {"answer-sheet", 0}};
  return verbs;
}

bool IsBlock(const std::string& verb) { return verb == "answer-dialog" || verb == "answer-sheet"; }

// Each block is a dialog or sheet opened from the one before; no real sheet nests deeper,
// and the reading, the copies and the run all descend once per level.
constexpr size_t kMaxBlockDepth = 64;

// Recursive descent over one shared position: a nested call moves `at` past its "end", and the
// caller goes on from there. For example, "answer-dialog set 5 on end ok" gives answer-dialog with
// the body "set 5 on", followed by ok at the outer level.
std::vector<Action> Parse(const std::vector<std::string>& words, size_t& at, size_t depth) {
  const bool in_block = depth > 0;
  if (depth > kMaxBlockDepth)
    throw UsageError("answer-dialog and answer-sheet blocks nest more than " + std::to_string(kMaxBlockDepth) +
                     " deep");
  std::vector<Action> actions;
  while (at < words.size()) {
    const std::string& verb = words[at++];
    if (verb == "end") {
      if (!in_block) throw UsageError("'end' without answer-dialog or answer-sheet");
      return actions;
    }
    auto it = Verbs().find(verb);
    if (it == Verbs().end()) throw UsageError("unknown action '" + verb + "'");
    Action a;
    a.verb = verb;
    for (size_t i = 0; i < it->second; ++i) {
      if (at >= words.size()) throw UsageError("'" + verb + "' needs " + std::to_string(it->second) + " word(s)");
      // Arguments are taken as they come, even when they look like verbs: in "set end on" the word
      // "end" is the control's name and closes no block.
      a.args.push_back(words[at++]);
    }
    if (IsBlock(verb)) a.body = Parse(words, at, depth + 1);
    actions.push_back(std::move(a));
  }
  if (in_block) throw UsageError("answer-dialog or answer-sheet without its 'end'");
  return actions;
}

// False for an empty word and for a sign, so "-1" is treated as text and not as a number.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A word of digits as a number; none for other words and for numbers past an int.
std::optional<int> Number(const std::string& s) {
  int value = 0;
  if (!AllDigits(s)) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Drops the "&" that marks an access key and lowers ASCII letters only, so "ComboBox" becomes
// "combobox" and can be compared with the lower-case names in Set.
std::u16string FoldedU(std::u16string s) {
  s.erase(std::remove(s.begin(), s.end(), u'&'), s.end());
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

// The result tells whether the word was understood, and `on` carries its meaning; for other words
// `on` is left alone. The comma makes the return value true even where `on` is set to false. Case
// matters: "On" is not understood.
bool Truth(const std::string& v, bool& on) {
  if (v == "on" || v == "1" || v == "true" || v == "checked" || v == "yes") return on = true, true;
  if (v == "off" || v == "0" || v == "false" || v == "unchecked" || v == "no") return on = false, true;
  return false;
}

// Empty when the window cannot be described, which matches none of the classes that Set knows.
std::u16string ClassOf(HWND control) {
  std::optional<kv::host::WindowInfo> info = kv::host::DescribeWindow(control);
  return info ? FoldedU(info->class_name) : std::u16string();
}

// A control of the window by its id, or by its text (a static's text names the control
// after it).
HWND FindControl(HWND window, const std::string& spec) {
  if (AllDigits(spec)) {
    // Digits are only ever an id. A number too large for an int finds nothing and is not tried as
    // a text.
    const std::optional<int> id = Number(spec);
    return id ? GetDlgItem(window, *id) : nullptr;
  }
  HWND found = kv::host::FindControlByText(window, ToUtf16(spec));
  // With a static "Copies:" followed by an edit, "Copies:" yields the edit. A static that is the
  // last child has nothing after it and is returned itself.
  if (found && ClassOf(found) == u"static") {
    HWND next = GetWindow(found, GW_HWNDNEXT);
    if (next) return next;
  }
  return found;
}

// Plays one list of actions on one window. Results go to the shared ScriptRun; top_sheet_ is false
// for windows that answer blocks handle, which keeps them out of the tab pictures and the final
// description.
class Runner {
 public:
  Runner(ScriptRun& run, bool top_sheet) : run_(run), top_sheet_(top_sheet) {}

  // False (with the reason kept) at the first action that fails.
  bool Run(HWND window, const std::vector<Action>& actions) {
    for (const Action& a : actions) {
      std::string why = Do(window, a);
      if (!why.empty()) {
        // The first error stays. If a click opens a dialog whose block fails, that reason is
        // recorded first, and a later failure of the click itself does not hide it. The text reads
        // like "set 1010: no control '1010' on the page".
        if (run_.error.empty()) run_.error = a.verb + (a.args.empty() ? "" : " " + a.args[0]) + ": " + why;
        return false;
      }
    }
    return true;
  }

 private:
  bool IsSheet(HWND w) const { return kv::host::IsPropertySheet(w); }
  // Looked up for each action, since a "tab" in between changes the current page. A dialog serves
  // as its own page.
  HWND Page(HWND w) const { return IsSheet(w) ? PropSheet_GetCurrentPageHwnd(w) : w; }

  void KeepFinal(HWND window) {
    if (top_sheet_ && run_.dump_at_close && IsSheet(window)) run_.final_sheet = SheetJson(window);
  }

 public:
  // A picture of the sheet or dialog; the reason when it cannot be written.
  std::string Snapshot(HWND window, const std::string& file) {
    if (!kv::host::SnapshotWindow(window, file)) return "cannot write the picture " + file;
    run_.pictures.push_back(file);
    return {};
  }

  // The top sheet's current tab into the snapshot folder, one file per tab.
  void SnapshotTab(HWND window) {
    if (!top_sheet_ || run_.snapshot_dir.empty() || !IsSheet(window)) return;
    auto info = kv::host::DescribeSheet(window);
    // A sheet that has ended or has no current tab offers no valid index into tabs.
    if (!info || info->ended || info->current < 0) return;
    std::string title = Utf8(info->tabs[static_cast<size_t>(info->current)].title);
    // The title becomes part of a file name, so every byte that is not a letter or digit turns
    // into "-". The third tab, "Paper & Output", is saved as "02-Paper---Output.png". The cast
    // matters because isalnum is undefined for negative values.
    for (char& ch : title) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '-';
    }
    char prefix[8];
    // The position in front keeps tabs with equal titles in separate files.
    std::snprintf(prefix, sizeof prefix, "%02d-", info->current);
    // A tab shown again replaces its picture.
    const std::string file = run_.snapshot_dir + "/" + prefix + title + ".png";
    // Unlike the snapshot action, a tab picture that cannot be written is passed over and does not
    // stop the script.
    if (!kv::host::SnapshotWindow(window, file)) return;
    if (std::find(run_.pictures.begin(), run_.pictures.end(), file) == run_.pictures.end()) run_.pictures.push_back(file);
  }

 private:

  // Carries out one action; an empty string means success, anything else is the reason for the
  // failure.
  std::string Do(HWND window, const Action& a) {
    // Tested before each action because the one before may have closed the window, as "ok"
    // normally does.
    if (!IsWindow(window)) return "the window is gone";
    if (a.verb == "dump") {
      run_.snapshots.push_back(IsSheet(window) ? SheetJson(window) : DialogJson(window));
      return {};
    }
    if (a.verb == "snapshot") return Snapshot(window, a.args[0]);
    if (a.verb == "tab") {
      if (!IsSheet(window)) return "not a sheet";
      const std::optional<int> position = Number(a.args[0]);
      // A word of digits is only a position, so a tab titled "2" is reached by its place and not
      // by that title. A number past an int selects nothing.
      const bool ok = AllDigits(a.args[0]) ? position && kv::host::SelectSheetTab(window, *position)
                                           : kv::host::SelectSheetTab(window, ToUtf16(a.args[0]));
      if (ok) SnapshotTab(window);
      return ok ? std::string() : "no such tab, or the page would not let go";
    }
    if (a.verb == "ok" || a.verb == "cancel" || a.verb == "apply") return Button(window, a.verb);
    if (a.verb == "set") return Set(Page(window), a.args[0], a.args[1]);
    if (a.verb == "click") return Click(Page(window), a.args[0]);
    if (a.verb == "answer-box") return AnswerBox(a.args[0]);
    if (a.verb == "answer-dialog") {
      // Copied into the callback, which runs when the dialog opens, by which time the list holding
      // this action may be gone.
      std::vector<Action> body = a.body;
      // Only a pointer is captured, so the callback relies on the ScriptRun still being there when
      // the dialog opens.
      ScriptRun* run = &run_;
      kv::host::QueueDialogScript([run, body](HWND dialog) { Runner(*run, false).Run(dialog, body); });
      return {};
    }
    if (a.verb == "answer-sheet") {
      std::vector<Action> body = a.body;
      ScriptRun* run = &run_;
      kv::host::QueueSheetScript([run, body](HWND sheet) { Runner(*run, false).Run(sheet, body); });
      return {};
    }
    return "not understood";
  }

  std::string Button(HWND window, const std::string& verb) {
    if (IsSheet(window)) {
      const int button = verb == "ok" ? PSBTN_OK : verb == "cancel" ? PSBTN_CANCEL : PSBTN_APPLYNOW;
      // The description has to be taken before the press, which may destroy the sheet. Apply
      // leaves the sheet open, so it keeps nothing.
      if (verb != "apply") KeepFinal(window);
      return kv::host::PressSheetButton(window, button) ? std::string() : "the button is not there or not enabled";
    }
    if (verb == "apply") return "a dialog has no Apply";
    HWND button = GetDlgItem(window, verb == "ok" ? IDOK : IDCANCEL);
    if (button && !IsWindowEnabled(button)) return "the button is not enabled";
    if (button) {
      // SendMessageW returns only after the dialog has handled the click, so the next action sees
      // its effect.
      SendMessageW(button, BM_CLICK, 0, 0);
    } else {
      // A dialog without such a button still gets the command, as it would from Enter or Escape;
      // the last argument is 0 because no control sent it.
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(verb == "ok" ? IDOK : IDCANCEL, BN_CLICKED), 0);
    }
    return {};
  }

  static std::string SetTreeItem(HWND page, const std::string& name, const std::string& value) {
    const int index = kv::host::FindTreeItem(page, ToUtf16(name));
    if (index < 0) return "no item '" + name + "' on the page";
    // The index that FindTreeItem returns is also the place in the described list.
    const kv::host::TreeItemInfo item = kv::host::DescribeTreePage(page)[static_cast<size_t>(index)];
    const std::u16string v = ToUtf16(value);
    bool on = false;
    bool ok = false;
    // The order decides what on and off mean. For an item with an extra check box, "on" ticks that
    // box, while a value such as "Booklet" falls through and chooses an option.
    if (item.has_check && Truth(value, on)) {
      ok = kv::host::SetTreeItemCheck(page, index, on);
    } else if (item.type == TVOT_EDITBOX || item.type == TVOT_UDARROW || item.type == TVOT_TRACKBAR ||
               item.type == TVOT_SCROLLBAR) {
      // A setter that reports failure is still accepted when the item already held the wanted
      // value.
      ok = kv::host::SetTreeItemText(page, index, v) || item.value == v;
    } else if (item.type == TVOT_CHKBOX && Truth(value, on)) {
      ok = kv::host::SetTreeItemSelection(page, index, on ? 1 : 0) || item.sel == (on ? 1 : 0);
    } else {
      // Takes everything else, including a check box item given a word that Truth does not know,
      // which is then looked up as the text of an option.
      ok = kv::host::SetTreeItemOption(page, index, v);
    }
    return ok ? std::string() : "'" + value + "' cannot be set there";
  }

  static std::string Set(HWND page, const std::string& spec, const std::string& value) {
    if (kv::host::IsTreePage(page)) return SetTreeItem(page, spec, value);
    HWND control = FindControl(page, spec);
    if (!control) return "no control '" + spec + "' on the page";
    if (!IsWindowEnabled(control)) return "the control is not enabled";
    const std::u16string cls = ClassOf(control);
    const std::u16string text = ToUtf16(value);
    bool done = false;
    if (cls == u"edit") {
      done = kv::host::TypeText(control, text, true);
    } else if (cls == u"button") {
      bool on = false;
      if (!Truth(value, on)) return "a button is set on or off";
      // A click toggles, so the button is clicked only when its state differs from the wanted one;
      // setting "on" twice leaves it on.
      const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
      done = checked == on || kv::host::ClickControl(control);
    } else if (cls == u"combobox" || cls == u"comboboxex32" || cls == u"listbox") {
      done = kv::host::ChooseEntryByText(control, text);
      if (!done) return "no entry '" + value + "'";
    } else if (cls == u"msctls_trackbar32") {
      const std::optional<int> position = Number(value);
      // Only unsigned digits pass, so a negative position is refused here.
      if (!position) return "a trackbar is set to a number";
      done = kv::host::MoveTrackbar(control, *position);
    } else {
      return "a control of class " + Utf8(cls) + " cannot be set";
    }
    return done ? std::string() : "the control did not take '" + value + "'";
  }

  static std::string Click(HWND page, const std::string& spec) {
    if (kv::host::IsTreePage(page)) {
      const int index = kv::host::FindTreeItem(page, ToUtf16(spec));
      if (index < 0) return "no item '" + spec + "' on the page";
      return kv::host::PushTreeItem(page, index) ? std::string() : "the item has no button to press";
    }
    HWND control = FindControl(page, spec);
    if (!control) return "no control '" + spec + "' on the page";
    return kv::host::ClickControl(control) ? std::string() : "the control cannot be clicked (hidden or not enabled)";
  }

  // Queues the answer for a box that is yet to open. Names must be in lower case; a number is
  // passed on as it is, without a check that the box has such a button.
  static std::string AnswerBox(const std::string& answer) {
    static const std::map<std::string, int> names = {{"ok", IDOK},         {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                     {"retry", IDRETRY},   {"ignore", IDIGNORE}, {"yes", IDYES},
                                                     {"no", IDNO},         {"close", IDCLOSE},   {"help", IDHELP},
                                                     {"tryagain", IDTRYAGAIN}, {"continue", IDCONTINUE}};
    int value = 0;
    if (AllDigits(answer)) {
      const std::optional<int> number = Number(answer);
      if (!number) return "not an answer of a message box";
      value = *number;
    } else if (auto it = names.find(answer); it != names.end()) {
      value = it->second;
    } else {
      return "not an answer of a message box";
    }
    kv::host::QueueMessageBoxAnswer(value);
    return {};
  }

  // Not owned; the caller keeps it alive.
  ScriptRun& run_;
  bool top_sheet_;
};

}  // namespace

// A small scanner with two states, inside and outside quotes. `set "Paper size" A4 # note` gives
// the three words set, Paper size and A4.
std::vector<std::string> SplitScript(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a backslash escapes only a quote or another backslash, so "C:\temp" keeps
      // its backslash. Outside quotes it is an ordinary character.
      if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
        word.push_back(text[++i]);
      } else if (c == '"') {
        quoted = false;
      } else {
        word.push_back(c);
      }
      continue;
    }
    // A # starts a comment only where a word could begin; in "a#b" it is part of the word.
    if (c == '#' && !in_word) {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (in_word) words.push_back(std::move(word));
      // A string that was moved from has unspecified contents, so it is cleared before the next
      // word.
      word.clear();
      in_word = false;
      continue;
    }
    // Set before the quote is looked at, so "" counts as an empty word, and a quote in mid-word
    // joins on: ab"c d" is the single word "abc d".
    in_word = true;
    if (c == '"') {
      quoted = true;
    } else {
      word.push_back(c);
    }
  }
  if (quoted) throw UsageError("a quote without its end");
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::vector<Action> ParseActions(const std::vector<std::string>& words) {
  size_t at = 0;
  return Parse(words, at, 0);
}

// "end" counts as well, so a stray one reaches Parse and its error message and is not taken for a
// printer's name.
bool IsActionVerb(const std::string& word) { return Verbs().count(word) != 0 || word == "end"; }

void RunActions(HWND window, const std::vector<Action>& actions, ScriptRun& run, bool top_sheet) {
  Runner runner(run, top_sheet);
  // The tab that is open at the start is not chosen by any "tab" action, so its picture is taken
  // here.
  runner.SnapshotTab(window);
  const bool done = runner.Run(window, actions);
  // The picture of a sheet that the script leaves open, before it is dismissed.
  if (done && top_sheet && run.dump_at_close && run.final_sheet.is_null() && kv::host::IsPropertySheet(window) &&
      !kv::host::DescribeSheet(window)->ended)
    run.final_sheet = SheetJson(window);
}

}  // namespace kvhost
