// Modal dialogs: scripted sessions, EndDialog and the record of sessions.
#include <deque>
#include <map>
#include <mutex>

#include "platform/host/ui.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "ui/ui_internal.h"

namespace {

using kv::host::DialogScript;
using kv::host::DialogSession;

// The mutex guards all three containers, which are shared by all threads.
struct Scripts {
  std::mutex mu;
  std::map<std::pair<HMODULE, std::u16string>, DialogScript> keyed;  // module null: any module
  std::deque<DialogScript> queued;
  std::vector<DialogSession> sessions;
};

// Made on first use and never deleted, so it stays usable while other statics are destroyed at
// exit.
Scripts& S() {
  static auto* scripts = new Scripts;
  return *scripts;
}

// How many modal loops are running on this thread, 0 outside any.
thread_local int t_depth = 0;

struct Key {
  HMODULE module = nullptr;
  LPCWSTR name = nullptr;  // null for an in-memory template
};

// The session's script: keyed to the module and template, to the template, or queued.
DialogScript FindScript(const Key& key) {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  if (key.name) {
    const std::u16string name = kv::ui::NameParam(key.name);
    // A script set for this very module comes before one set for any module. Keyed scripts are
    // copied and stay for later sessions, while a queued one is used up.
    for (HMODULE module : {key.module, static_cast<HMODULE>(nullptr)}) {
      auto it = s.keyed.find({module, name});
      if (it != s.keyed.end()) return it->second;
    }
  }
  if (s.queued.empty()) return nullptr;
  DialogScript next = std::move(s.queued.front());
  s.queued.pop_front();
  return next;
}

void Record(const Key& key, HWND owner, LPARAM param, INT_PTR result, bool scripted) {
  DialogSession session;
  session.module = key.module;
  // An integer resource name is a number in pointer form and must not be read as a string.
  if (key.name && IS_INTRESOURCE(key.name)) {
    session.template_id = LOWORD(reinterpret_cast<ULONG_PTR>(key.name));
  } else if (key.name) {
    session.template_name = key.name;
  }
  session.owner = owner;
  session.param = param;
  session.result = result;
  session.scripted = scripted;
  // The count is that of the enclosing loops, so an outermost dialog has depth 1 and one opened
  // from its loop has 2. Sessions are recorded when they finish, which puts the inner one first.
  session.depth = t_depth + 1;
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  s.sessions.push_back(std::move(session));
}

// A destroyed window counts as ended, but then the result is left untouched, so callers must tell
// the two cases apart.
bool Ended(HWND dialog, INT_PTR* result) {
  kv::ui::Guard g(kv::ui::Lock());
  kv::ui::Window* w = kv::ui::Find(dialog);
  if (!w) return true;
  if (result) *result = w->dialog_result;
  return w->dialog_ended;
}

INT_PTR RunDialogBox(HINSTANCE instance, const void* data, size_t size, const Key& key, HWND parent, DLGPROC proc,
                     LPARAM param) {
  kv::ui::DialogTemplate t;
  if (!kv::ui::ParseDialogTemplate(data, size, t)) {
    SetLastError(ERROR_INVALID_DATA);
    Record(key, parent, param, -1, false);
    return -1;
  }
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    Record(key, parent, param, 0, false);
    return 0;
  }
  // The top-level window is the one to disable, even if the caller passed one of its children.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND dialog = kv::ui::CreateDialogFromTemplate(instance, t, parent, proc, param, true);
  if (!dialog) {
    Record(key, parent, param, -1, false);
    return -1;
  }
  // The owner takes no input while the dialog is up.
  const bool disabled_owner = owner && IsWindowEnabled(owner);
  // Only an owner that was enabled is disabled and later enabled again; one already disabled by
  // someone else stays so. This comes after creation, so WM_INITDIALOG still runs with the owner
  // enabled.
  if (disabled_owner) EnableWindow(owner, FALSE);
  // A dialog ended during WM_INITDIALOG is never shown.
  if (!Ended(dialog, nullptr)) ShowWindow(dialog, SW_SHOWNORMAL);

  // Looked up only once the dialog exists, so a failed creation does not use up a queued script.
  const DialogScript script = FindScript(key);
  ++t_depth;
  kv::ui::ModalLoop loop;
  loop.window = dialog;
  loop.ended = [dialog] { return Ended(dialog, nullptr); };
  loop.cancel = [dialog] {
    // Escape, as IsDialogMessageW handles it.
    MSG m{};
    // The key goes to the focused control when it lies inside the dialog, so a control that wants
    // all keys can keep Escape for itself.
    m.hwnd = GetFocus() && IsChild(dialog, GetFocus()) ? GetFocus() : dialog;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    IsDialogMessageW(dialog, &m);
  };
  const bool quit = kv::ui::RunModalLoop(loop, script ? std::function<void(HWND)>(script) : nullptr);
  --t_depth;

  INT_PTR result = 0;
  // Must be tested first: Ended also answers true for a destroyed window.
  if (!IsWindow(dialog)) {
    result = 0;  // destroyed rather than ended
  } else if (!Ended(dialog, &result)) {
    // The loop stopped without EndDialog: 0 if it reports a quit, otherwise the same result as
    // Cancel.
    result = quit ? 0 : IDCANCEL;
  }
  // The owner has to be enabled before it is activated, and both happen before the dialog is
  // destroyed, so that the activation has already moved to it.
  if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  Record(key, parent, param, result, script != nullptr);
  return result;
}

}  // namespace

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  kv::ui::EnsureInstalled();
  const Key key{instance, name};
  HRSRC res = FindResourceW(instance, name, RT_DIALOG);
  if (!res) {
    // Recording the session may change the last error, so the error of the lookup is kept for the
    // caller.
    const DWORD error = GetLastError();
    Record(key, parent, param, -1, false);
    SetLastError(error);
    return -1;
  }
  const void* data = LockResource(LoadResource(instance, res));
  return RunDialogBox(instance, data, SizeofResource(instance, res), key, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND parent, DLGPROC proc, LPARAM param) {
  kv::ui::EnsureInstalled();
  if (!tmpl) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // With a null name no keyed script can match, so only a queued one can drive this dialog.
  return RunDialogBox(instance, tmpl, SIZE_MAX, Key{instance, nullptr}, parent, proc, param);
}

// Only marks the window and keeps the result; RunDialogBox destroys it after its loop has ended. A
// second call replaces the first result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  kv::ui::Guard g(kv::ui::Lock());
  kv::ui::Window* w = kv::ui::Find(dialog);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->dialog_ended = true;
  w->dialog_result = result;
  return TRUE;
}

void kv::host::SetDialogScript(HMODULE module, LPCWSTR template_name, DialogScript script) {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  // A second script for the same module and name replaces the first.
  s.keyed[{module, kv::ui::NameParam(template_name)}] = std::move(script);
}

void kv::host::SetDialogScript(LPCWSTR template_name, DialogScript script) {
  SetDialogScript(nullptr, template_name, std::move(script));
}

void kv::host::QueueDialogScript(DialogScript script) {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  s.queued.push_back(std::move(script));
}

// The recorded sessions stay; ClearDialogSessions drops those.
void kv::host::ClearDialogScripts() {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  s.keyed.clear();
  s.queued.clear();
}

std::vector<DialogSession> kv::host::DialogSessions() {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  // The copy is made under the lock, so the caller can walk it while other dialogs are being
  // recorded.
  return s.sessions;
}

void kv::host::ClearDialogSessions() {
  Scripts& s = S();
  std::lock_guard lock(s.mu);
  s.sessions.clear();
}
