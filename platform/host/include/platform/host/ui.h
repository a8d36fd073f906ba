// Host side of the window manager: scripted modal sessions, message-box answers, the
// logs of help calls and paint requests, and helpers that act as a user would.
//
// Modal dialogs. DialogBoxParamW looks for the session's script in this order: the
// script set for (module, template), the script set for the template in any module,
// the next queued script; the script runs on the dialog's thread once WM_INITDIALOG
// is done and what it queued has been handled, with the dialog as argument, and may
// do anything a user does (including opening further modal dialogs, whose sessions
// run in turn). When the script returns with the dialog still open, the dialog gets
// WM_COMMAND IDCANCEL as Escape gives it, and if even that does not end it the session
// ends with IDCANCEL. Without any script the session is that cancellation alone.
//
// Message boxes. MessageBoxW takes its answer from the handler, when one is set, else
// from the queue of answers, else the default of winuser.h (a dismissing user). A
// handler that answers 0, or anything that is not a button of the box, leaves the
// call to the queue; a queued answer that is not a button of the box is used up and
// the default answers.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_UI)
#error "the host's hands on ui: for host/, tests and the platform modules that import ui"
#endif

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winuser.h"

namespace kv::host {

// ---------------------------------------------------------------------------------
// Modal dialog sessions.

using DialogScript = std::function<void(HWND dialog)>;

// Template ids or names as FindResourceW takes them (MAKEINTRESOURCEW(id) or a name).
void SetDialogScript(HMODULE module, LPCWSTR template_name, DialogScript script);
void SetDialogScript(LPCWSTR template_name, DialogScript script);
inline void SetDialogScript(WORD template_id, DialogScript script) {
  SetDialogScript(MAKEINTRESOURCEW(template_id), std::move(script));
}
// For the next modal dialog that has no script of its own (kvhost's "answer the next
// dialog"); queued scripts are used in order.
void QueueDialogScript(DialogScript script);
void ClearDialogScripts();

struct DialogSession {
  HMODULE module = nullptr;
  WORD template_id = 0;        // 0 for a named or in-memory template
  std::u16string template_name;  // a named template
  HWND owner = nullptr;
  LPARAM param = 0;
  INT_PTR result = 0;  // what DialogBoxParamW answered (-1 when the template was missing)
  bool scripted = false;
  int depth = 0;  // 1 for a session opened outside any other
};
// Every session in the order they ended (a nested one before its parent).
std::vector<DialogSession> DialogSessions();
void ClearDialogSessions();

// ---------------------------------------------------------------------------------
// Message boxes.

struct MessageBoxCall {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int answer = 0;
};
using MessageBoxHandler = std::function<int(const MessageBoxCall& call)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void QueueMessageBoxAnswer(int answer);
void ClearMessageBoxScript();
// The answer a user who dismisses the box gives; 0 for a type without buttons.
int DefaultMessageBoxAnswer(UINT type);
std::vector<MessageBoxCall> MessageBoxLog();
void ClearMessageBoxLog();

// ---------------------------------------------------------------------------------
// Help.

struct WinHelpCall {
  HWND window = nullptr;
  std::u16string file;
  UINT command = 0;
  ULONG_PTR data = 0;
  // HELP_WM_HELP and HELP_CONTEXTMENU: the pairs of control id and help id before the
  // terminating pair.
  std::vector<std::pair<DWORD, DWORD>> ids;
};
struct HtmlHelpCall {
  HWND caller = nullptr;
  std::u16string file;
  UINT command = 0;
  DWORD_PTR data = 0;
  // HH_DISPLAY_TEXT_POPUP: the HH_POPUP record, its strings copied.
  bool has_popup = false;
  int popup_size = 0;
  HINSTANCE popup_instance = nullptr;
  UINT popup_string_id = 0;
  std::u16string popup_text;
  POINT popup_point{};
  COLORREF popup_foreground = 0;
  COLORREF popup_background = 0;
  RECT popup_margins{};
  std::u16string popup_font;
};
std::vector<WinHelpCall> WinHelpLog();
std::vector<HtmlHelpCall> HtmlHelpLog();
void ClearHelpLogs();

// ---------------------------------------------------------------------------------
// Painting.

struct PaintEvent {
  enum class Kind { kInvalidate, kPaint };
  Kind kind = Kind::kInvalidate;
  HWND window = nullptr;
  RECT rect{};  // client coordinates: what was invalidated, or what BeginPaint handed out
  bool erase = false;
};
// The requests and paints since the last call.
std::vector<PaintEvent> TakePaintLog();

// ---------------------------------------------------------------------------------
// Acting as a user. Each answers false when the control or window is missing.

// Handles what the calling thread has queued (messages sent from other threads,
// posted messages, paints and due timers), at most limit messages, with
// IsDialogMessageW for dialog when one is given. Answers the number handled; WM_QUIT
// stays queued.
size_t PumpMessages(size_t limit = 10000, HWND dialog = nullptr);
// BM_CLICK to the control, as a click does.
bool ClickButton(HWND dialog, int id);
// WM_SETTEXT to the control; the control sends what it sends on a new text.
bool SetControlText(HWND dialog, int id, std::u16string_view text);
std::u16string ControlText(HWND dialog, int id);
std::u16string WindowText(HWND window);
// The Enter and Escape keys in the dialog (IsDialogMessageW with WM_KEYDOWN for the
// focused control).
bool PressEnter(HWND dialog);
bool PressEscape(HWND dialog);
// WM_CLOSE, as the close box of the caption.
bool CloseWindowByUser(HWND window);
// The pointer moves to the window's centre: WM_SETCURSOR (HTCLIENT) and WM_MOUSEMOVE
// are sent to it.
bool HoverOver(HWND window);
// A left click at the window's centre: the hover, then WM_LBUTTONDOWN and WM_LBUTTONUP.
bool MouseClick(HWND window);
// Help asked for the window, as the caption's "?" button and F1 ask for it: WM_HELP
// with a HELPINFO for the window (HELPINFO_WINDOW, its id, the pointer at its centre).
bool RequestHelp(HWND window);
// A right click on the window: WM_CONTEXTMENU with the window and the screen point.
bool ContextMenu(HWND window);
// The first descendant whose text is the text, ignoring "&" and case; null when none.
HWND FindControlByText(HWND parent, std::u16string_view text);

// ---------------------------------------------------------------------------------
// Pictures.

// Paints the window's top-level window as a full redraw does (every frame, background
// and client area, parents before their children, until nothing is left to paint or a
// few rounds have passed), then writes the window's part of the picture (its whole
// window rectangle) as a PNG file. False when the window is missing or the file cannot
// be written.
bool SnapshotWindow(HWND window, const std::string& host_path);

// ---------------------------------------------------------------------------------
// What is there.

struct WindowInfo {
  HWND handle = nullptr;
  std::u16string class_name;
  std::u16string text;
  int id = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect{};  // in the parent's client coordinates (screen for top-level windows)
  bool visible = false;
  bool enabled = false;
  UINT check = 0;  // BM_GETCHECK of the plain control, when it keeps one
};
std::optional<WindowInfo> DescribeWindow(HWND window);
// The window's children in z-order.
std::vector<HWND> ChildWindows(HWND window);
// The top-level windows of the calling thread in z-order.
std::vector<HWND> ThreadTopLevelWindows();

// Cursors, icons, bitmaps and fonts handed out by the window manager.
struct UiObjectInfo {
  enum class Kind { kCursor, kIcon, kBitmap, kFont };
  Kind kind = Kind::kCursor;
  HMODULE module = nullptr;  // null for the system's own
  std::u16string name;       // "#n" for ids
  std::u16string file;       // LR_LOADFROMFILE
  LONG width = 0;            // bitmaps whose header could be read
  LONG height = 0;
  WORD bits_per_pixel = 0;
  const void* data = nullptr;  // the resource's bytes (while the module is loaded)
  DWORD size = 0;
  std::u16string face;  // fonts
  WORD points = 0;
  WORD weight = 0;
  bool italic = false;
};
std::optional<UiObjectInfo> DescribeUiObject(const void* handle);

// Forgets scripts, answers and logs, and destroys every window of the calling thread.
void ResetUi();

}  // namespace kv::host
