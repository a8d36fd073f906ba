// Parents, owners, siblings and enumeration.
#include <algorithm>

#include "platform/lasterror.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Lock() held. The result points to the live list, so it must not be used after the lock is
// released. Null means the parent is gone.
const std::vector<HWND>* SiblingsLocked(const Window& w) {
  if (!w.parent) return &TheCore().top_level;
  Window* p = Find(w.parent);
  return p ? &p->children : nullptr;
}

// Every descendant, each before its children, in z-order.
std::vector<HWND> DescendantsLocked(const Window& w) {
  // For children A and B, where A has a child A1, the result is A, A1, B.
  std::vector<HWND> out;
  for (HWND child : w.children) {
    out.push_back(child);
    if (Window* c = Find(child)) {
      auto more = DescendantsLocked(*c);
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

HWND Missing() {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

}  // namespace

// A child gives its parent and a popup its owner. Another top-level window gives null even if it
// has an owner, and in that case no error is set.
HWND GetParent(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return Missing();
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND parent) {
  Guard g(Lock());
  Core& core = TheCore();
  Window* w = Find(child);
  if (!w || child == core.desktop) return Missing();
  // Top-level windows are stored with a null parent, so the desktop is turned into null before
  // anything is compared or saved.
  if (parent == core.desktop) parent = nullptr;
  Window* p = parent ? Find(parent) : nullptr;
  // A window can't go under itself or its own descendant. Such a cycle would make the climb to the
  // top in WindowRectOnScreen endless.
  if (parent && (!p || parent == child || IsDescendantLocked(child, parent))) {
    SetLastError(p ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A former top-level window reports the desktop, which keeps null free to mean failure.
  HWND old = w->parent ? w->parent : core.desktop;
  if (w->parent) {
    if (Window* op = Find(w->parent)) std::erase(op->children, child);
  } else {
    std::erase(core.top_level, child);
  }
  // The rect keeps its numbers, which from now on count from the new parent's client origin.
  w->parent = parent;
  if (p) {
    // The window arrives on top of its new siblings. Its owner is dropped, since the code gives a
    // window either a parent or an owner to follow.
    p->children.insert(p->children.begin(), child);
    w->owner = nullptr;
  } else {
    core.top_level.insert(core.top_level.begin(), child);
  }
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Guard g(Lock());
  Core& core = TheCore();
  Window* w = Find(hwnd);
  if (!w) return Missing();
  if (hwnd == core.desktop) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent : core.desktop;
    case GA_ROOT:
      return RootLocked(hwnd);
    case GA_ROOTOWNER: {
      HWND root = RootLocked(hwnd);
      // Follows owners as far as they still exist: a dialog owned by a dialog owned by a main
      // window gives the main window. A destroyed owner ends the walk at the last live one.
      for (Window* r = Find(root); r && r->owner && Find(r->owner); r = Find(r->owner)) root = r->owner;
      return root;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT command) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return Missing();
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  // These commands are answered before the sibling list is fetched, as they don't depend on it.
  if (command == GW_OWNER) return w->parent ? nullptr : w->owner;
  if (command == GW_ENABLEDPOPUP) return nullptr;
  const std::vector<HWND>* siblings = SiblingsLocked(*w);
  if (!siblings || siblings->empty()) return nullptr;
  auto it = std::find(siblings->begin(), siblings->end(), hwnd);
  switch (command) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      // The end test comes first, because stepping past end() is not allowed. The last sibling has
      // no next one and gives null.
      return (it == siblings->end() || it + 1 == siblings->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == siblings->end() || it == siblings->begin()) ? nullptr : *(it - 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Guard g(Lock());
  Core& core = TheCore();
  // Null and the desktop both mean the top-level windows, and the front of that list is the
  // topmost.
  if (!hwnd || hwnd == core.desktop) return core.top_level.empty() ? nullptr : core.top_level.front();
  Window* w = Find(hwnd);
  if (!w) return Missing();
  return w->children.empty() ? nullptr : w->children.front();
}

HWND GetDesktopWindow(void) {
  Guard g(Lock());
  return TheCore().desktop;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Guard g(Lock());
  return parent && IsDescendantLocked(parent, hwnd);
}

// Copies the handles under the lock and calls proc without it, so proc may create, move or destroy
// windows while the list is walked.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    Guard g(Lock());
    Core& core = TheCore();
    if (!parent || parent == core.desktop) {
      // For the desktop, the list holds the top-level windows without their descendants.
      list = core.top_level;
    } else {
      Window* w = Find(parent);
      if (!w) {
        Missing();
        return FALSE;
      }
      list = DescendantsLocked(*w);
    }
  }
  for (HWND h : list) {
    // An earlier callback may have destroyed a window in the copy; it is skipped. When proc stops
    // the walk the result is still TRUE, unlike in EnumWindows.
    if (IsWindow(h) && !proc(h, lparam)) break;
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    Guard g(Lock());
    list = TheCore().top_level;
  }
  for (HWND h : list) {
    // FALSE means that proc stopped the walk; an empty list gives TRUE.
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    Guard g(Lock());
    for (HWND h : TheCore().top_level) {
      // The thread is checked while the copy is made, so proc sees just that thread's top-level
      // windows, in z-order.
      if (Window* w = Find(h); w && w->thread_id == thread_id) list.push_back(h);
    }
  }
  for (HWND h : list) {
    if (IsWindow(h) && !proc(h, lparam)) return FALSE;
  }
  return TRUE;
}

// Searches top-level windows from the topmost down and returns the first match. A null class or
// title matches any window.
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
  Guard g(Lock());
  for (HWND h : TheCore().top_level) {
    Window* w = Find(h);
    if (!w) continue;
    // The class may be given as an atom or as a name, so it is compared with both and rejected
    // when neither fits.
    if (class_name && NameParam(class_name) != NameParam(MAKEINTATOM(w->cls->atom)) &&
        NameParam(class_name) != FoldName(w->cls->name)) {
      continue;
    }
    if (window_name && FoldName(window_name) != FoldName(w->text)) continue;
    return h;
  }
  return nullptr;
}
