// The window manager's records and the internal interface that the rest of the user
// interface (dialogs, controls, property sheets) builds on.
//
// Controls are window classes registered on this core with RegisterSystemClass: a
// procedure (which gets WM_NCCREATE ... WM_NCDESTROY like any window procedure), the
// window extra bytes it wants and its cursor. A control keeps its own state either in
// its extra bytes or in the window's state slot (SetWindowState), which the core
// releases after WM_NCDESTROY. Controls talk to their parents with NotifyParentCommand
// (WM_COMMAND) and NotifyParent (WM_NOTIFY).
#pragma once
#ifndef KV_IMPORTS_UI
#error "internals of the platform module ui: for the modules that import it"
#endif

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winuser.h"

namespace kv::ui {

struct WindowClass {
  enum class Scope { kLocal, kGlobal, kSystem };
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menu_name;
  Scope scope = Scope::kLocal;
  bool placeholder = false;  // stands in for a class that nobody registered
  size_t windows = 0;        // live windows of the class
  std::vector<uint8_t> extra;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // child windows only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // z-order, top first
  DWORD style = 0;
  DWORD ex_style = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::u16string text;
  RECT rect{};  // outer rectangle, in the parent's client coordinates (screen for top-level)
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;
  std::map<std::u16string, HANDLE> props;
  DWORD thread_id = 0;
  bool destroying = false;
  bool sent_destroy = false;

  // The update region, as its bounding rectangle in client coordinates.
  bool update_pending = false;
  RECT update{};
  bool erase_pending = false;
  bool frame_pending = true;  // the non-client area is to be drawn (WM_NCPAINT)
  int painting = 0;           // depth of WM_PAINT being handled

  // Dialogs.
  bool dialog = false;
  bool dialog_ended = false;
  INT_PTR dialog_result = 0;
  HFONT dialog_font = nullptr;
  WORD default_id = 0;  // set by DM_SETDEFID; 0 for none
  HWND saved_focus = nullptr;

  // What a plain window keeps for the messages of the standard controls.
  UINT check_state = 0;
  HFONT font = nullptr;

  std::shared_ptr<void> state;  // the class's own state, released after WM_NCDESTROY
};

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT result = 0;
  bool done = false;
  DWORD sender = 0;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
};

// A thread's message queue and input state.
struct ThreadQueue {
  DWORD thread_id = 0;
  HANDLE wake = nullptr;  // auto-reset event: something arrived
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  std::set<HWND> paint;  // windows with an update region (handles grow with age)
  HWND focus = nullptr;
  HWND capture = nullptr;
  MSG last{};
  int in_send = 0;  // depth of messages from other threads being handled
  UINT_PTR next_thread_timer = 0x7FF0;
};

// The process-wide state. Guarded by Lock(), which is never held while a window
// procedure, a script or a wait runs.
struct Core {
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> top_level;  // z-order, top first
  uintptr_t next_handle = 0x10000;
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;
  std::map<std::u16string, UINT> registered_messages;
  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  HWND desktop = nullptr;
  HWND active = nullptr;
};

std::mutex& Lock();
using Guard = std::unique_lock<std::mutex>;
Core& TheCore();  // Lock() held

// Lookups and queues (Lock() held).
Window* Find(HWND hwnd);
ThreadQueue& CurrentQueueLocked();
ThreadQueue* QueueOf(DWORD thread_id);
// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// Wakes the queue's thread; Lock() held.
void Wake(ThreadQueue& queue);

// Names compare as the system compares class and property names.
std::u16string FoldName(std::u16string_view name);
// A label as a user reads it: without its accelerator marks ("&&" is one "&"), folded.
std::u16string FoldLabel(std::u16string_view text);
// A class or property name parameter: an atom gives "#n".
std::u16string NameParam(LPCWSTR name);

// Classes (Lock() held).
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance);
std::shared_ptr<WindowClass> PlaceholderClassLocked(const std::u16string& name);

// Calls the window's current procedure on the calling thread.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// SendMessageW without touching the last error on success.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Handles every message sent to the calling thread from other threads.
void HandleIncomingSends(ThreadQueue& queue);

// Invalidates (or validates) the window's client rectangle, or part of it; Lock() held.
void InvalidateLocked(Window& w, const RECT* rect, bool erase);
void ValidateLocked(Window& w, const RECT* rect);

// Geometry (Lock() held).
RECT NonClientInsets(DWORD style, DWORD ex_style);  // left, top, right, bottom widths
POINT ClientOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
RECT ClientRect(const Window& w);
bool IsVisibleLocked(const Window& w);
bool IsDescendantLocked(HWND ancestor, HWND hwnd);
HWND RootLocked(HWND hwnd);

// Dialog units of the one dialog font.
inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;
int MulDivRound(int value, int numerator, int denominator);
inline int DluToPixelsX(int x) { return MulDivRound(x, kDialogBaseX, 4); }
inline int DluToPixelsY(int y) { return MulDivRound(y, kDialogBaseY, 8); }

// Runs fn on the calling thread for each window of the list that still exists.
std::vector<HWND> SnapshotChildren(HWND parent);

// ---------------------------------------------------------------------------------
// For controls and the other parts of the user interface.

struct SystemClassSpec {
  std::u16string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  int window_extra = 0;
  LPCWSTR cursor = IDC_ARROW;  // a system cursor id, or null
  HBRUSH background = nullptr;
};
// Registers (or replaces) a class that every module sees, as the system's controls
// are. Windows created before a replacement keep their procedure. Answers the atom.
ATOM RegisterSystemClass(const SystemClassSpec& spec);

// Installers of the system's classes (the controls) run at the window manager's first
// use, before any window is made: a file that defines controls adds its installer from
// a static initialiser,
//   static const bool kInstalled = kv::ui::AddClassInstaller(InstallButtons);
// An installer added later runs at once. Installers only register classes.
using ClassInstaller = void (*)();
bool AddClassInstaller(ClassInstaller installer);

// The class's own state for a window; released after WM_NCDESTROY.
void SetWindowState(HWND hwnd, std::shared_ptr<void> state);
std::shared_ptr<void> GetWindowState(HWND hwnd);
template <class T>
std::shared_ptr<T> WindowStateAs(HWND hwnd) {
  return std::static_pointer_cast<T>(GetWindowState(hwnd));
}

// WM_COMMAND (MAKEWPARAM(id, code), control) to the control's parent.
LRESULT NotifyParentCommand(HWND control, WORD code);
// WM_NOTIFY to the control's parent with hwndFrom and idFrom filled in.
LRESULT NotifyParent(HWND control, NMHDR* header);

// Device contexts of windows, drawing into the top-level window's picture: the client
// area (with update, only that part of it), or with whole the whole window.
HDC OpenWindowDC(HWND hwnd, bool whole, const RECT* update = nullptr);
void CloseWindowDC(HDC dc);

// The dialog font of a template (DS_SETFONT): one font object per face, size, weight,
// slant and character set, kept for the process.
struct DialogFontSpec {
  std::u16string face;
  WORD points = 0;
  WORD weight = 0;
  bool italic = false;
  BYTE charset = 0;
};
HFONT MakeDialogFont(const DialogFontSpec& spec);

// A modal loop on the calling thread: handles what is queued, runs the session's
// script for the window (see platform/host/ui.h) and handles what is queued again,
// with IsDialogMessageW for the window, until ended(); cancel() is how the user gives
// up when the script has not ended it. Answers true when WM_QUIT ended the loop (it is
// posted again for the next loop out).
struct ModalLoop {
  HWND window = nullptr;
  std::function<bool()> ended;
  std::function<void()> cancel;
};
bool RunModalLoop(const ModalLoop& loop, const std::function<void(HWND)>& script);

// Handles at most limit queued messages of the calling thread, with IsDialogMessageW
// for dialog (when given). Answers the number handled; stops at WM_QUIT (leaving it
// to be retrieved), when nothing is left or as soon as stop() holds.
size_t PumpPending(HWND dialog, size_t limit, bool* saw_quit = nullptr, const std::function<bool()>& stop = {});

}  // namespace kv::ui
