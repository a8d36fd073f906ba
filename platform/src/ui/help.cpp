// WinHelp and HTML Help, recorded for the host; the HTML Help control module.
#include <mutex>

#include "platform/host/modules.h"
#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "ui/ui_internal.h"

namespace {

using kv::host::HtmlHelpCall;
using kv::host::WinHelpCall;

// The mutex guards the window handle as well as both logs.
struct HelpLogs {
  std::mutex mu;
  std::vector<WinHelpCall> winhelp;
  std::vector<HtmlHelpCall> htmlhelp;
  HWND window = nullptr;
};

HelpLogs& L() {
  static auto* logs = new HelpLogs;
  return *logs;
}

// Pairs of control id and help id are read up to the terminating pair, within reason.
constexpr size_t kMaxHelpPairs = 4096;

// The (hidden) window of the help viewer.
HWND HelpWindow() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    kv::ui::SystemClassSpec spec;
    spec.name = u"HH Parent";
    spec.proc = DefWindowProcW;
    kv::ui::RegisterSystemClass(spec);
  });
  HelpLogs& l = L();
  {
    std::lock_guard lock(l.mu);
    // The handle is checked each time, so a help window that has been destroyed is replaced by a
    // new one.
    if (l.window && IsWindow(l.window)) return l.window;
  }
  // The lock is not held here, because creating a window runs its window procedure. Without
  // WS_VISIBLE the window stays hidden.
  HWND created = CreateWindowExW(WS_EX_TOOLWINDOW, u"HH Parent", u"HTML Help", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
  std::lock_guard lock(l.mu);
  l.window = created;
  return created;
}

// These are the commands for which HtmlHelpW returns a viewer window; for others it returns null,
// though the call is logged all the same.
bool IsDisplayCommand(UINT command) {
  switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
    case HH_GET_WIN_HANDLE:
    case HH_DISPLAY_TEXT_POPUP:
    case HH_HELP_CONTEXT:
    case HH_TP_HELP_CONTEXTMENU:
    case HH_TP_HELP_WM_HELP:
    case HH_KEYWORD_LOOKUP:
    case HH_ALINK_LOOKUP:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace kv::ui {

void InstallSystemModules() {
  // The module entry points to the same function that direct calls use, so both ways end in one
  // log.
  kv::host::RegisterInProcessModule(u"C:\\Windows\\System32\\hhctrl.ocx",
                                    {{"HtmlHelpW", reinterpret_cast<void*>(&HtmlHelpW)}}, {});
}

}  // namespace kv::ui

BOOL WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data) {
  WinHelpCall call;
  call.window = window;
  call.file = file ? file : u"";
  call.command = command;
  call.data = data;
  if ((command == HELP_WM_HELP || command == HELP_CONTEXTMENU) && data) {
    const auto* ids = reinterpret_cast<const DWORD*>(data);
    // The pairs are copied now because the array belongs to the caller and may be gone when the
    // log is read. The array {101, 5001, 102, 5002, 0, 0} gives (101, 5001) and (102, 5002); a
    // zero control id alone ends the list.
    for (size_t i = 0; i < kMaxHelpPairs && ids[2 * i] != 0; ++i) call.ids.emplace_back(ids[2 * i], ids[2 * i + 1]);
  }
  HelpLogs& l = L();
  std::lock_guard lock(l.mu);
  l.winhelp.push_back(std::move(call));
  return TRUE;
}

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
  HtmlHelpCall call;
  call.caller = caller;
  call.file = file ? file : u"";
  call.command = command;
  call.data = data;
  if (command == HH_DISPLAY_TEXT_POPUP && data) {
    const auto* popup = reinterpret_cast<const HH_POPUP*>(data);
    call.has_popup = true;
    call.popup_size = popup->cbStruct;
    call.popup_instance = popup->hinst;
    call.popup_string_id = popup->idString;
    // A small integer in the text pointer is a resource id, not an address, so it must not be read
    // as a string.
    if (popup->pszText && !IS_INTRESOURCE(popup->pszText)) call.popup_text = popup->pszText;
    call.popup_point = popup->pt;
    call.popup_foreground = popup->clrForeground;
    call.popup_background = popup->clrBackground;
    call.popup_margins = popup->rcMargins;
    if (popup->pszFont) call.popup_font = popup->pszFont;
  }
  {
    HelpLogs& l = L();
    // The inner block releases the mutex before HelpWindow is called. That function locks the same
    // mutex, which is not recursive, so holding it here would deadlock.
    std::lock_guard lock(l.mu);
    l.htmlhelp.push_back(std::move(call));
  }
  return IsDisplayCommand(command) ? HelpWindow() : nullptr;
}

std::vector<WinHelpCall> kv::host::WinHelpLog() {
  HelpLogs& l = L();
  std::lock_guard lock(l.mu);
  // The return value is copied while the lock is held, so the caller gets a snapshot that later
  // calls do not change.
  return l.winhelp;
}

std::vector<HtmlHelpCall> kv::host::HtmlHelpLog() {
  HelpLogs& l = L();
  std::lock_guard lock(l.mu);
  return l.htmlhelp;
}

void kv::host::ClearHelpLogs() {
  HelpLogs& l = L();
  std::lock_guard lock(l.mu);
  // Only the logs are emptied; the help window stays and is used again.
  l.winhelp.clear();
  l.htmlhelp.clear();
}
