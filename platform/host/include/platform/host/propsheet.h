// Host side of property sheets and of the common property-sheet interface: the scripted
// sessions of modal sheets, what a sheet and its pages hold, and helpers that act on them
// as a user would.
//
// Modal sheets (PropertySheetW, and so CommonPropertySheetUIW) take the next queued sheet
// script, or the script that the handler answers, for their session. The script runs once
// the sheet shows its start page and what that queued has been handled, with the sheet's
// window; when it returns with the sheet still up, the sheet is cancelled as Escape
// cancels it. A sheet opened while another is up (a page's button opening a sub-sheet)
// takes the next script in turn, so queue them in the order the sheets open.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_PROPSHEET)
#error "the host's hands on propsheet: for host/, tests and the platform modules that import propsheet"
#endif

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compstui.h"
#include "platform/prsht.h"

namespace kv::host {

// ---------------------------------------------------------------------------------
// Sessions.

using SheetScript = std::function<void(HWND sheet)>;
void QueueSheetScript(SheetScript script);
// Asked first for every modal sheet, with its caption; an empty function leaves the sheet
// to the queue.
using SheetScriptHandler = std::function<SheetScript(HWND sheet, const std::u16string& caption)>;
void SetSheetScriptHandler(SheetScriptHandler handler);
void ClearSheetScripts();

struct SheetSession {
  HWND owner = nullptr;
  std::u16string caption;
  std::vector<std::u16string> tabs;  // as the sheet ended
  INT_PTR result = 0;                // what PropertySheetW answered
  bool scripted = false;
  int depth = 0;  // 1 for a sheet opened outside any other sheet
};
// Every modal session in the order they ended (a nested one before its parent).
std::vector<SheetSession> SheetSessions();
void ClearSheetSessions();

// ---------------------------------------------------------------------------------
// What is there.

struct SheetTab {
  std::u16string title;
  HWND page = nullptr;  // null until the page was first shown
  bool changed = false;  // said PSM_CHANGED, not yet applied or PSM_UNCHANGED
  bool tree = false;     // the common interface's tree page of a COMPROPSHEETUI
};
struct SheetInfo {
  HWND window = nullptr;
  std::u16string caption;
  std::vector<SheetTab> tabs;
  int current = -1;
  bool apply_enabled = false;
  bool has_apply = false;
  bool ended = false;
  INT_PTR result = 0;
};
bool IsPropertySheet(HWND window);
std::optional<SheetInfo> DescribeSheet(HWND sheet);
// The sheet of a page (or the sheet itself), null for other windows.
HWND SheetOf(HWND window);

// The items of a tree page, in OPTITEM order (hidden ones too).
struct TreeItemInfo {
  int index = 0;
  int level = 0;
  std::u16string name;
  int type = -1;  // TVOT_*, -1 for an item without options (a header)
  LONG sel = 0;
  std::u16string value;                // the chosen option's text, the number or the edit's text
  std::vector<std::u16string> options;  // the texts of the options (not of numbers and edits)
  bool has_range = false;              // a number's limits and the text after it
  LONG min = 0;
  LONG max = 0;
  std::u16string unit;
  std::vector<bool> options_disabled;  // OPTPF_DISABLED, or hidden (OPTPF_HIDE)
  bool hidden = false;                 // the item or a parent is hidden
  bool disabled = false;               // OPTIF_DISABLED, the type disabled, or no permission to change
  bool has_check = false;              // an extended check box
  bool checked = false;
  bool has_push = false;               // an extended push button (OPTIF_EXT_IS_EXTPUSH)
  std::u16string push_title;
  BYTE dm_pub_id = 0;
  DWORD flags = 0;
};
bool IsTreePage(HWND page);
std::vector<TreeItemInfo> DescribeTreePage(HWND page);
// The first item whose name is the text (without "&", case ignored) that is not hidden;
// -1 when none.
int FindTreeItem(HWND page, std::u16string_view name);

// ---------------------------------------------------------------------------------
// Acting as a user. Each answers false when the window, tab, item or button is missing or
// refuses (a disabled item or button, a page that does not let go).

// A click on a tab.
bool SelectSheetTab(HWND sheet, int index);
bool SelectSheetTab(HWND sheet, std::u16string_view title);
// A click on OK, Cancel, Apply or Help (PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP).
bool PressSheetButton(HWND sheet, int button);

// On a tree page: chooses an option by position or by its text (without "&", case
// ignored), or sets a number, or an edit's text; the item callback runs as the page runs
// it when the user changes an item.
bool SetTreeItemSelection(HWND page, int index, LONG sel);
bool SetTreeItemOption(HWND page, int index, std::u16string_view option_text);
bool SetTreeItemText(HWND page, int index, std::u16string_view text);
// The extended check box of an item.
bool SetTreeItemCheck(HWND page, int index, bool checked);
// The item's push button (TVOT_PUSHBUTTON), else its extended push button.
bool PushTreeItem(HWND page, int index);

}  // namespace kv::host
