// Window classes: registration, lookup and class names; registered messages.
#include <algorithm>
#include <mutex>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// The value 0x8002 is 32770 in decimal, the same number as in this class's name "#32770", so a
// lookup by atom and one by text find the same record.
constexpr ATOM kDialogAtom = 0x8002;
// GetClassInfoExW compares against this atom to keep the desktop's class from being reported to
// callers.
constexpr ATOM kDesktopAtom = 0x8001;

// Takes the next atom but does not add the record to core.classes; the caller does that, holding
// the lock throughout.
std::shared_ptr<WindowClass> NewClass(Core& core, std::u16string name, WindowClass::Scope scope) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = std::move(name);
  cls->scope = scope;
  cls->atom = core.next_atom++;
  return cls;
}

// Expects a name that has already been through NameParam. Text such as "#32770" may be an atom in
// decimal or a class's literal name, so both are tried. Any other name is compared by folded text
// alone.
bool NameMatches(const WindowClass& cls, const std::u16string& folded) {
  if (folded.size() > 1 && folded[0] == u'#' && folded[1] >= u'0' && folded[1] <= u'9') {
    return NameParam(MAKEINTATOM(cls.atom)) == folded || FoldName(cls.name) == folded;
  }
  return FoldName(cls.name) == folded;
}

}  // namespace

// Runs from TheCore while the shared record is first being made, so both classes and the desktop
// window exist before any lookup can happen. The lock is already held by then, and taking it again
// here would block for good.
void InstallBuiltInClassesLocked(Core& core) {
  auto desktop = std::make_shared<WindowClass>();
  desktop->name = u"#32769";
  desktop->atom = kDesktopAtom;
  desktop->scope = WindowClass::Scope::kSystem;
  desktop->proc = DefWindowProcW;
  core.classes.push_back(desktop);

  auto dialog = std::make_shared<WindowClass>();
  dialog->name = u"#32770";
  dialog->atom = kDialogAtom;
  dialog->scope = WindowClass::Scope::kSystem;
  dialog->proc = DefDlgProcW;
  // CreateWindowExW gives each window of this class 48 zeroed extra bytes, so an 8-byte value fits
  // at offsets 0 to 40.
  dialog->window_extra = 48;
  dialog->style = CS_DBLCLKS | CS_SAVEBITS;
  core.classes.push_back(dialog);

  // The desktop is built by hand because CreateWindowExW would send it messages and queue it to a
  // thread. It is not put in top_level, so a broadcast through Send does not reach it.
  auto w = std::make_unique<Window>();
  w->handle = reinterpret_cast<HWND>(core.next_handle);
  core.next_handle += 4;
  w->cls = desktop;
  w->proc = DefWindowProcW;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, 1920, 1080};
  core.desktop = w->handle;
  core.windows[w->handle] = std::move(w);
}

// The caller holds the lock. The instance matters for local classes only; global and system
// classes match from any module. A null name finds nothing.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  Core& core = TheCore();
  const std::u16string folded = NameParam(name);
  // One full pass is made for each scope, so scope outranks the order of registration: a module's
  // own "Edit" hides a system "Edit" that was registered earlier.
  for (auto scope : {WindowClass::Scope::kLocal, WindowClass::Scope::kGlobal, WindowClass::Scope::kSystem}) {
    for (auto& cls : core.classes) {
      if (cls->scope != scope) continue;
      if (scope == WindowClass::Scope::kLocal && cls->instance != instance) continue;
      if (NameMatches(*cls, folded)) return cls;
    }
  }
  return nullptr;
}

// Adds a new record on each call without looking for one of the same name, so look the name up
// first. The flag makes RegisterClassExW ignore the record and GetClassInfoExW deny it. A later
// RegisterSystemClass with this name replaces it and keeps its atom.
std::shared_ptr<WindowClass> PlaceholderClassLocked(const std::u16string& name) {
  Core& core = TheCore();
  auto cls = NewClass(core, name, WindowClass::Scope::kSystem);
  cls->placeholder = true;
  cls->proc = PlainControlProc;
  cls->style = CS_DBLCLKS | CS_PARENTDC;
  core.classes.push_back(cls);
  return cls;
}

ATOM RegisterSystemClass(const SystemClassSpec& spec) {
  // Loaded before the lock is taken: the lock is a plain std::mutex, so a call made under it must
  // not try to take it again.
  HCURSOR cursor = spec.cursor ? LoadCursorW(nullptr, spec.cursor) : nullptr;
  Guard g(Lock());
  Core& core = TheCore();
  const std::u16string folded = FoldName(spec.name);
  auto cls = std::make_shared<WindowClass>();
  cls->name = spec.name;
  cls->scope = WindowClass::Scope::kSystem;
  cls->proc = spec.proc;
  cls->style = spec.style;
  cls->window_extra = spec.window_extra;
  cls->cursor = cursor;
  cls->background = spec.background;
  // The loop variable is a reference to the list's own pointer, so assigning to it swaps the
  // record in place.
  for (auto& existing : core.classes) {
    if (existing->scope == WindowClass::Scope::kSystem && FoldName(existing->name) == folded) {
      // Windows made before keep the record they were made with.
      cls->atom = existing->atom;
      existing = cls;
      return cls->atom;
    }
  }
  cls->atom = core.next_atom++;
  core.classes.push_back(cls);
  return cls->atom;
}

namespace {

// Holds installers until EnsureInstalled runs. Both waiting and done are read and written under
// mu, and done goes from false to true only once.
struct Installers {
  std::mutex mu;
  std::vector<ClassInstaller> waiting;
  bool done = false;
};

Installers& TheInstallers() {
  // Made at first use, so static initialisers in other files can call it in any order, and never
  // freed, so it also outlasts them at exit.
  static auto* installers = new Installers;
  return *installers;
}

}  // namespace

// Queues the installer before the first EnsureInstalled and runs it at once afterwards. The answer
// is true either way and does not tell which happened.
bool AddClassInstaller(ClassInstaller installer) {
  Installers& i = TheInstallers();
  {
    std::lock_guard lock(i.mu);
    if (!i.done) {
      i.waiting.push_back(installer);
      return true;
    }
  }
  // Called outside mu, so an installer may add another one without blocking itself.
  installer();
  return true;
}

// Other threads wait in call_once until the installers have finished. Call this without the lock,
// since an installer that reaches RegisterSystemClass takes it. An installer must not come back
// here, directly or through CreateWindowExW or CurrentQueue, as call_once cannot be re-entered.
void EnsureInstalled() {
  static std::once_flag once;
  std::call_once(once, [] {
    InstallSystemModules();
    Installers& i = TheInstallers();
    std::vector<ClassInstaller> run;
    {
      std::lock_guard lock(i.mu);
      // Emptying the list and setting done under one lock means that an installer added at the
      // same moment is either in this batch or run by AddClassInstaller, never both or neither.
      run.swap(i.waiting);
      i.done = true;
    }
    for (ClassInstaller installer : run) installer();
  });
}

}  // namespace kv::ui

using namespace kv::ui;

// Answers the new atom, or 0 with the last error set. New classes must be named by text; a name
// given as an atom is refused.
ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  // The IS_INTRESOURCE test comes before the first character is read, because an atom in pointer
  // form does not point at memory.
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 ||
      wc->cbClsExtra < 0 || (!IS_INTRESOURCE(wc->lpszClassName) && !wc->lpszClassName[0])) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  Core& core = TheCore();
  const bool global = (wc->style & CS_GLOBALCLASS) != 0;
  const std::u16string folded = FoldName(wc->lpszClassName);
  for (auto& cls : core.classes) {
    if (cls->placeholder || FoldName(cls->name) != folded) continue;
    // A local class clashes only with a local one of the same module, and a global class only with
    // a global one. System classes never clash, so an application may register its own "Button",
    // which FindClassLocked then prefers.
    if ((cls->scope == WindowClass::Scope::kLocal && !global && cls->instance == wc->hInstance) ||
        (cls->scope == WindowClass::Scope::kGlobal && global)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->scope = global ? WindowClass::Scope::kGlobal : WindowClass::Scope::kLocal;
  cls->atom = core.next_atom++;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->class_extra = wc->cbClsExtra;
  cls->window_extra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->icon_small = wc->hIconSm;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menu_name = wc->lpszMenuName;
  cls->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  core.classes.push_back(cls);
  return cls->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Zero-filled, so the small icon, which the older structure lacks, stays null. The checks on the
  // other fields are left to RegisterClassExW.
  WNDCLASSEXW ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExW(&ex);
}

// A null name ends in ERROR_CLASS_DOES_NOT_EXIST, because FindClassLocked answers null for it.
// System classes, placeholders among them, get the same error.
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE instance) {
  Guard g(Lock());
  Core& core = TheCore();
  auto cls = FindClassLocked(name, instance);
  if (!cls || cls->scope == WindowClass::Scope::kSystem) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // CreateWindowExW raises this count and RemoveWindowLocked lowers it, so a class can go once its
  // last window's record has left the table.
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  std::erase(core.classes, cls);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR name, LPWNDCLASSEXW wc) {
  EnsureInstalled();  // the system's classes are there before any window is
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard g(Lock());
  auto cls = FindClassLocked(name, instance);
  if (!cls || cls->placeholder || cls->atom == kDesktopAtom) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->class_extra;
  wc->cbWndExtra = cls->window_extra;
  wc->hInstance = cls->scope == WindowClass::Scope::kSystem ? nullptr : cls->instance;
  wc->hIcon = cls->icon;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  // This points into the class record and is good only while the class stays registered. The class
  // name below is simply the caller's own pointer handed back.
  wc->lpszMenuName = cls->menu_name.empty() ? nullptr : cls->menu_name.c_str();
  wc->lpszClassName = name;
  wc->hIconSm = cls->icon_small;
  // The atom doubles as the TRUE answer.
  return cls->atom;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int max) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!buffer || max <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string& name = w->cls->name;
  // One place is kept for the terminator: "Button" with max 4 gives "But" and answers 3.
  const size_t n = std::min(name.size(), static_cast<size_t>(max - 1));
  std::copy_n(name.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || IS_INTRESOURCE(name) || !name[0]) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard g(Lock());
  Core& core = TheCore();
  auto [it, added] = core.registered_messages.emplace(FoldName(name), 0);
  if (added) it->second = core.next_atom++;
  return it->second;
}
