// kvhost's scripts for sheets and dialogs: the actions a user takes, read from the command
// line or a script file, and carried out on a property sheet (its current page) or a
// modal dialog.
//
//   tab T                 choose a tab by its position (from 0) or its title
//   set C V               set control C (an id, or a label: the control's text or the
//                         static text before it) or tree item C (its name) to V: the text
//                         of an edit or number, the text of a list's entry or option,
//                         on / off for a check box
//   click C               click a control (or press a tree item's button)
//   ok, cancel, apply     the sheet's (or dialog's) buttons
//   dump                  keep a description of the sheet or dialog as it is now
//   snapshot FILE         save a picture of the sheet or dialog as it is now, as PNG
//   answer-box B          the answer of the next message box (ok, cancel, yes, no, abort,
//                         retry, ignore, or a number)
//   answer-dialog ... end the actions for the next modal dialog
//   answer-sheet ... end  the actions for the next sheet opened from this one
//
// In a file, actions are separated by blanks or line ends; "..." quotes a word, and a #
// starts a comment that runs to the end of the line.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/winuser.h"

namespace kvhost {

struct Action {
  std::string verb;
  std::vector<std::string> args;
  std::vector<Action> body;  // answer-dialog and answer-sheet
};

// The words of a script file; UsageError for an unterminated quote.
std::vector<std::string> SplitScript(const std::string& text);
// UsageError for an unknown verb, a missing argument or a block without its end.
std::vector<Action> ParseActions(const std::vector<std::string>& words);
// Whether a word starts an action (so that it is not a printer's name).
bool IsActionVerb(const std::string& word);

// What a run of actions leaves behind.
struct ScriptRun {
  std::string error;                     // the first action that failed, and why
  nlohmann::ordered_json snapshots = nlohmann::ordered_json::array();  // of "dump"
  bool dump_at_close = false;            // keep the sheet's description when it is closed
  nlohmann::ordered_json final_sheet;    // that description
  std::string snapshot_dir;              // a picture of each tab the top sheet shows goes here
  nlohmann::ordered_json pictures = nlohmann::ordered_json::array();  // the files written
};

// Carries out the actions on a property sheet or a modal dialog. Stops at the first
// failing action, with the reason in run.error; nothing is thrown.
void RunActions(HWND window, const std::vector<Action>& actions, ScriptRun& run, bool top_sheet);

}  // namespace kvhost
