// The window table, thread queues and the delivery of messages to window procedures.
#include "ui/window_core.h"

#include <algorithm>

#include "platform/lasterror.h"
#include "platform/threads.h"
#include "gdi/window_pictures.h"
#include "ui/ui_internal.h"

namespace kv::ui {

namespace {

// The records are never destroyed: windows may still be used while the process ends.
std::mutex* g_lock = new std::mutex;
// Made on the first call of TheCore and guarded by the lock from then on.
Core* g_core = nullptr;

// Removes the thread's queue and windows when the thread ends. Its windows get no
// messages then: the thread that would handle them is gone.
struct QueueOwner {
  // Zero means that this thread never made a queue, and the destructor then does nothing.
  DWORD thread_id = 0;
  ~QueueOwner() {
    if (thread_id) ThreadEnded(thread_id);
  }
};
// CurrentQueueLocked stores the thread's id here, which arms the cleanup for when the thread ends.
thread_local QueueOwner t_queue_owner;

}  // namespace

// One mutex guards windows, classes and queues. It is not recursive, so functions ending in
// Locked, and also TheCore, Find and QueueOf, expect the caller to hold it. Window procedures are
// called without it, because they call back into functions that take it.
std::mutex& Lock() { return *g_lock; }

// The first call builds the record, and nothing but the caller's lock keeps two threads from
// building it twice.
Core& TheCore() {
  if (!g_core) {
    g_core = new Core;
    InstallBuiltInClassesLocked(*g_core);
  }
  return *g_core;
}

// The pointer is good only while the lock is held. After letting go, for instance to send a
// message, look the handle up again.
Window* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  Core& core = TheCore();
  auto it = core.windows.find(hwnd);
  return it == core.windows.end() ? nullptr : it->second.get();
}

// Unlike CurrentQueueLocked this never makes a queue; null means that the thread has none or has
// ended.
ThreadQueue* QueueOf(DWORD thread_id) {
  Core& core = TheCore();
  auto it = core.queues.find(thread_id);
  return it == core.queues.end() ? nullptr : it->second.get();
}

// Makes the calling thread's queue at first use. The last error is put back, so that creating the
// event does not show through to the application.
ThreadQueue& CurrentQueueLocked() {
  const DWORD tid = GetCurrentThreadId();
  auto& q = TheCore().queues[tid];
  if (!q) {
    q = std::make_shared<ThreadQueue>();
    q->thread_id = tid;
    const DWORD saved = GetLastError();
    // An auto-reset event, initially clear: a signal set before the thread waits is kept until the
    // wait, which then clears it.
    q->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetLastError(saved);
    t_queue_owner.thread_id = tid;
  }
  return *q;
}

// Answers shared ownership, so the queue outlives its entry in the table when ThreadEnded removes
// it.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  EnsureInstalled();
  Guard g(Lock());
  CurrentQueueLocked();
  return TheCore().queues[GetCurrentThreadId()];
}

// Call it with the lock held, since ThreadEnded clears the event handle under that lock before
// closing it.
void Wake(ThreadQueue& queue) {
  if (queue.alive && queue.wake) {
    const DWORD saved = GetLastError();
    SetEvent(queue.wake);
    SetLastError(saved);
  }
}

std::u16string FoldName(std::u16string_view name) {
  std::u16string out(name);
  for (auto& c : out) {
    // Folds a to z and the Latin-1 letters 0xE0 to 0xFE, for example 0xE9 to 0xC9. The division
    // sign 0xF7 is left out because it is no letter and would turn into the multiplication sign
    // 0xD7. Other characters stay as they are.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c = static_cast<char16_t>(c - 0x20);
  }
  return out;
}

// Drops the mnemonic marks before folding: "&Save && Exit" becomes "SAVE & EXIT". A single & at
// the end disappears.
std::u16string FoldLabel(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out.push_back(u'&'), ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return FoldName(out);
}

// Brings a name or an atom to one key, so that both spellings meet: the atom 123, "#123" and
// "#00123" all give "#123". Null would count as atom 0 and give "#0", so callers turn null away
// first.
std::u16string NameParam(LPCWSTR name) {
  auto number = [](unsigned value) {
    std::u16string s = u"#";
    std::u16string digits;
    // The loop body runs at least once, so 0 gives "#0" and not a bare "#".
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
      value /= 10;
    } while (value);
    return s + digits;
  };
  if (IS_INTRESOURCE(name)) return number(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
  std::u16string s(name);
  // "#123" names the atom 123.
  if (s.size() > 1 && s[0] == u'#' && std::all_of(s.begin() + 1, s.end(), [](char16_t c) {
        return c >= u'0' && c <= u'9';
      }) && s.size() <= 6) {
    unsigned value = 0;
    for (size_t i = 1; i < s.size(); ++i) value = value * 10 + (s[i] - u'0');
    // Five digits can exceed an atom: "#70000" is treated as ordinary text.
    if (value <= 0xFFFF) return number(value);
  }
  return FoldName(s);
}

// Rounds halves away from zero: 5 * 1 / 2 is (5 + 1) / 2 = 3, and -5 * 1 / 2 is (-5 - 1) / 2 = -3.
// The product is formed in 64 bits, so it cannot overflow. A zero denominator answers -1.
int MulDivRound(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(value) * numerator;
  const int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
  int64_t q = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
  return static_cast<int>(q);
}

// Runs the procedure on the calling thread whoever owns the window, so it suits callers that are
// the owner, as in creation and destruction. Send is the way across threads. A missing window
// answers 0.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = nullptr;
  {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) proc = w->proc;
  }
  return proc ? proc(hwnd, msg, wparam, lparam) : 0;
}

// Delivers what other threads sent to this one, oldest first, until none is left. The procedure is
// looked up at delivery, so a window destroyed meanwhile gives 0 and its sender is still released.
void HandleIncomingSends(ThreadQueue& queue) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    WNDPROC proc = nullptr;
    {
      Guard g(Lock());
      if (queue.incoming.empty()) return;
      sent = queue.incoming.front();
      queue.incoming.pop_front();
      if (Window* w = Find(sent->hwnd)) proc = w->proc;
      // A count and not a flag, because a procedure that itself sends to another thread can end up
      // in this function again.
      ++queue.in_send;
    }
    const LRESULT result = proc ? proc(sent->hwnd, sent->msg, sent->wparam, sent->lparam) : 0;
    Guard g(Lock());
    --queue.in_send;
    // Result and done are set under the lock before the wake, so the sender sees both together. A
    // sender that has ended has no queue and is skipped.
    sent->result = result;
    sent->done = true;
    if (ThreadQueue* sender = QueueOf(sent->sender)) Wake(*sender);
  }
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    {
      Guard g(Lock());
      // Works on a copy, since procedures may create or destroy windows during the broadcast.
      tops = TheCore().top_level;
    }
    for (HWND h : tops) Send(h, msg, wparam, lparam);
    return 1;
  }
  std::shared_ptr<SentMessage> sent;
  std::shared_ptr<ThreadQueue> self;
  WNDPROC proc = nullptr;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    const DWORD tid = GetCurrentThreadId();
    if (w->thread_id == 0 || w->thread_id == tid) {
      proc = w->proc;
    } else {
      ThreadQueue* target = QueueOf(w->thread_id);
      // No thread is left to answer, so this returns at once where waiting would never end.
      if (!target || !target->alive) return 0;
      // The sender needs a queue of its own, because the reply arrives through that queue's wake
      // event.
      CurrentQueueLocked();
      self = TheCore().queues[tid];
      sent = std::make_shared<SentMessage>();
      sent->hwnd = hwnd;
      sent->msg = msg;
      sent->wparam = wparam;
      sent->lparam = lparam;
      sent->sender = tid;
      target->incoming.push_back(sent);
      Wake(*target);
    }
  }
  if (!sent) return proc ? proc(hwnd, msg, wparam, lparam) : 0;
  // Wait for the owner's thread, handling what other threads send here meanwhile, so
  // that two threads sending to each other do not block each other.
  for (;;) {
    HandleIncomingSends(*self);
    {
      Guard g(Lock());
      if (sent->done) return sent->result;
    }
    const DWORD saved = GetLastError();
    // No timeout is needed: HandleIncomingSends and ThreadEnded both mark the message done and
    // wake the sender. A wake that comes between the test and this wait is kept by the event.
    WaitForSingleObject(self->wake, INFINITE);
    SetLastError(saved);
  }
}

// A copy, so that callers can send messages while the real list changes. Handles in it may be dead
// by the time they are used.
std::vector<HWND> SnapshotChildren(HWND parent) {
  Guard g(Lock());
  if (Window* w = Find(parent)) return w->children;
  return {};
}

// Follows parents but not owners, so an owned dialog is its own root.
HWND RootLocked(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent) {
    Window* p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent) {
    // The test starts at the parent, so a window does not count as its own descendant.
    if (w->parent == ancestor) return true;
    w = Find(w->parent);
  }
  return false;
}

// A window shows only if its whole chain of parents has WS_VISIBLE: a visible button in a hidden
// dialog answers false.
bool IsVisibleLocked(const Window& w) {
  const Window* cur = &w;
  while (cur) {
    if (!(cur->style & WS_VISIBLE)) return false;
    if (!cur->parent) return true;
    cur = Find(cur->parent);
  }
  return false;
}

// Unlinks a window from its relations and the table and answers its record, which the
// caller lets go after leaving the lock.
std::unique_ptr<Window> RemoveWindowLocked(HWND hwnd) {
  Core& core = TheCore();
  auto it = core.windows.find(hwnd);
  if (it == core.windows.end()) return nullptr;
  std::unique_ptr<Window> w = std::move(it->second);
  core.windows.erase(it);
  if (w->parent) {
    if (Window* p = Find(w->parent)) std::erase(p->children, hwnd);
  } else {
    std::erase(core.top_level, hwnd);
    kv::gdi::ForgetWindowPicture(hwnd);
  }
  // Clearing the link keeps walks up the tree from meeting a dead handle if a child outlives its
  // parent.
  for (HWND child : w->children) {
    if (Window* c = Find(child)) c->parent = nullptr;
  }
  if (w->cls && w->cls->windows > 0) --w->cls->windows;
  // Pending timers, paints and posted messages go too, so the queue does not deliver anything to
  // the dead handle.
  if (ThreadQueue* q = QueueOf(w->thread_id)) {
    if (q->focus == hwnd) q->focus = nullptr;
    if (q->capture == hwnd) q->capture = nullptr;
    q->paint.erase(hwnd);
    std::erase_if(q->timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
    std::erase_if(q->posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  }
  for (auto& [h, other] : core.windows) {
    if (other->owner == hwnd) other->owner = nullptr;
    if (other->saved_focus == hwnd) other->saved_focus = nullptr;
  }
  // Activation falls to the owner if it still exists, otherwise to no window. No message is sent
  // about it.
  if (core.active == hwnd) core.active = w->owner && Find(w->owner) ? w->owner : nullptr;
  return w;
}

void ThreadEnded(DWORD thread_id) {
  std::vector<std::unique_ptr<Window>> gone;
  HANDLE wake = nullptr;
  {
    Guard g(Lock());
    Core& core = TheCore();
    auto it = core.queues.find(thread_id);
    if (it == core.queues.end()) return;
    std::shared_ptr<ThreadQueue> q = it->second;
    q->alive = false;
    // Senders blocked in Send would wait forever for a thread that is gone; they get 0.
    for (auto& sent : q->incoming) {
      sent->done = true;
      sent->result = 0;
      if (ThreadQueue* sender = QueueOf(sent->sender)) Wake(*sender);
    }
    q->incoming.clear();
    // Handles are gathered first because RemoveWindowLocked erases from the table being walked.
    std::vector<HWND> mine;
    for (auto& [h, w] : core.windows) {
      if (w->thread_id == thread_id) mine.push_back(h);
    }
    for (HWND h : mine) {
      // Children of other threads go with their parent.
      std::vector<HWND> stack{h};
      while (!stack.empty()) {
        HWND cur = stack.back();
        stack.pop_back();
        if (Window* w = Find(cur)) {
          // The children must be read before the removal, which takes the record away. A window
          // reached twice is skipped by the failed Find.
          stack.insert(stack.end(), w->children.begin(), w->children.end());
          if (auto removed = RemoveWindowLocked(cur)) gone.push_back(std::move(removed));
        }
      }
    }
    wake = q->wake;
    q->wake = nullptr;
    core.queues.erase(it);
  }
  // Records are let go outside the lock, because dropping a control's state can run a destructor
  // that needs it.
  gone.clear();
  if (wake) {
    const DWORD saved = GetLastError();
    CloseHandle(wake);
    SetLastError(saved);
  }
}

// ---------------------------------------------------------------------------------
// For controls.

void SetWindowState(HWND hwnd, std::shared_ptr<void> state) {
  // Keeps the former state alive until after the unlock below, so its destructor does not run
  // under the lock.
  std::shared_ptr<void> old;
  Guard g(Lock());
  if (Window* w = Find(hwnd)) {
    old = std::move(w->state);
    w->state = std::move(state);
  }
  g.unlock();
}

std::shared_ptr<void> GetWindowState(HWND hwnd) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  // Shared ownership lets a control finish with its state even if the window is destroyed
  // meanwhile.
  return w ? w->state : nullptr;
}

LRESULT NotifyParentCommand(HWND control, WORD code) {
  HWND parent = nullptr;
  LONG_PTR id = 0;
  {
    Guard g(Lock());
    Window* w = Find(control);
    if (!w || !w->parent) return 0;
    parent = w->parent;
    id = w->id;
  }
  // The id goes in the low word and the code in the high word: id 5 with code 1 gives 0x00010005.
  // Only the low 16 bits of the id survive.
  return Send(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR* header) {
  HWND parent = nullptr;
  LONG_PTR id = 0;
  {
    Guard g(Lock());
    Window* w = Find(control);
    if (!w || !w->parent) return 0;
    parent = w->parent;
    id = w->id;
  }
  // Only the sender fields are filled in here; the caller sets the code. Send returns after the
  // parent has answered, so the header may live on the caller's stack.
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(id);
  return Send(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
}

}  // namespace kv::ui
