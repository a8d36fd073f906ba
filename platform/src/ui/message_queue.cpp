// Posting, sending, retrieving and dispatching messages; timers; modal loops.
#include <algorithm>

#include "platform/lasterror.h"
#include "platform/systime.h"
#include "platform/threads.h"
#include "ui/ui_internal.h"

using namespace kv::ui;

namespace {

// Gives each thread a queue of posted messages and timers and hands them out through one routine,
// NextLocked, which the get, peek and wait calls share. Posting adds to the target thread's queue
// under Lock() and wakes it; a waiting thread then looks again from the start. Paint and timer
// messages are not stored but made at retrieval from the state of windows and timers. Sent
// messages are handled before a retrieval looks at the queue. RunModalLoop builds on this to drive
// a dialog by script, and this constant limits how many messages one of its pumps handles.
constexpr size_t kPumpLimit = 10000;

POINT CursorNow() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

MSG MakeMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wparam;
  m.lParam = lparam;
  m.time = GetTickCount();
  m.pt = CursorNow();
  return m;
}

// A range of 0 to 0 takes any message. A null window takes any target, -1 takes only messages
// without a window, and another handle takes that window and its descendants.
struct Filter {
  HWND hwnd = nullptr;
  UINT lo = 0;
  UINT hi = 0;
  bool InRange(UINT m) const { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }
  bool Takes(HWND h) const {  // Lock() held
    if (!hwnd) return true;
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return h == nullptr;
    return h == hwnd || IsDescendantLocked(hwnd, h);
  }
};

// The next message in retrieval order, if any; Lock() held.
bool NextLocked(ThreadQueue& q, const Filter& f, UINT remove, MSG& out) {
  // The order is posted messages, quit, paint, then timers, so a timer is seen only when nothing
  // before it matches.
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (f.InRange(it->message) && f.Takes(it->hwnd)) {
      out = *it;
      if (remove & PM_REMOVE) q.posted.erase(it);
      return true;
    }
  }
  if (q.quit) {
    // Quit is a flag and not an entry in the queue, so it comes after matching posted messages,
    // and the filter does not hold it back.
    out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0);
    if (remove & PM_REMOVE) q.quit = false;
    return true;
  }
  if (f.InRange(WM_PAINT)) {
    for (HWND h : q.paint) {
      Window* w = Find(h);
      // Never inside the window's own paint: a paint that runs a message loop before it
      // validates would otherwise paint again inside itself, without end.
      if (w && w->update_pending && w->painting == 0 && IsVisibleLocked(*w) && f.Takes(h)) {
        // PM_REMOVE has no effect on a paint message: it comes back until the window no longer has
        // an update pending.
        out = MakeMessage(h, WM_PAINT, 0, 0);
        return true;
      }
    }
  }
  if (f.InRange(WM_TIMER)) {
    const uint64_t now = GetTickCount64();
    Timer* due = nullptr;
    for (auto& t : q.timers) {
      // Among due timers the one waiting longest goes first, and the earlier in the list if two
      // are equal.
      if (t.due <= now && f.Takes(t.hwnd) && (!due || t.due < due->due)) due = &t;
    }
    if (due) {
      out = MakeMessage(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
      out.time = static_cast<DWORD>(now);
      // The next time counts from now and not from the missed one, so lateness does not build up a
      // backlog: a 100 ms timer due at 1000 and fetched at 1350 is next due at 1450.
      if (remove & PM_REMOVE) due->due = now + due->elapse;
      return true;
    }
  }
  return false;
}

// Milliseconds until the next timer the filter takes falls due; INFINITE when none.
DWORD NextTimerWaitLocked(const ThreadQueue& q, const Filter& f) {
  if (!f.InRange(WM_TIMER)) return INFINITE;
  const uint64_t now = GetTickCount64();
  uint64_t best = UINT64_MAX;
  for (const auto& t : q.timers) {
    // An overdue timer gives 0, so the caller does not sleep at all.
    if (f.Takes(t.hwnd)) best = std::min(best, t.due > now ? t.due - now : 0);
  }
  if (best == UINT64_MAX) return INFINITE;
  // The cap keeps a long wait from being taken for INFINITE. Waking too early is harmless, as the
  // callers compute the wait again.
  return static_cast<DWORD>(std::min<uint64_t>(best, 0x7FFFFFFF));
}

bool Retrieve(ThreadQueue& q, const Filter& f, UINT remove, MSG& out) {
  // Runs before Lock() is taken, because sent messages call window procedures, which may need it
  // themselves.
  HandleIncomingSends(q);
  Guard g(Lock());
  if (!NextLocked(q, f, remove, out)) return false;
  // Only a removed message is remembered; GetMessageTime and GetMessagePos report from it.
  if (remove & PM_REMOVE) q.last = out;
  return true;
}

bool ValidFilter(HWND hwnd) {
  if (!hwnd || hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return true;
  return IsWindow(hwnd) != FALSE;
}

void WaitOn(HANDLE wake, DWORD timeout) {
  // Waiting may change the thread's last error, which the caller of a message function should not
  // notice.
  const DWORD saved = GetLastError();
  WaitForSingleObject(wake, timeout);
  SetLastError(saved);
}

// The caller must hold Lock(), since another thread may be reading the same queue.
BOOL PostTo(ThreadQueue& q, const MSG& m) {
  q.posted.push_back(m);
  Wake(q);
  return TRUE;
}

}  // namespace

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { return Send(hwnd, msg, wparam, lparam); }

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A null window means a message to the calling thread itself.
  if (!hwnd) return PostThreadMessageW(GetCurrentThreadId(), msg, wparam, lparam);
  if (hwnd == HWND_BROADCAST) {
    Guard g(Lock());
    for (HWND top : TheCore().top_level) {
      Window* w = Find(top);
      ThreadQueue* q = w ? QueueOf(w->thread_id) : nullptr;
      if (q && q->alive) PostTo(*q, MakeMessage(top, msg, wparam, lparam));
    }
    return TRUE;
  }
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w || w->thread_id == 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ThreadQueue* q = QueueOf(w->thread_id);
  if (!q || !q->alive) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostTo(*q, MakeMessage(hwnd, msg, wparam, lparam));
}

BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Asks for the caller's own queue first, so that a thread can post to itself before it has
  // retrieved anything.
  if (thread_id == GetCurrentThreadId()) CurrentQueue();
  Guard g(Lock());
  ThreadQueue* q = QueueOf(thread_id);
  if (!q || !q->alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostTo(*q, MakeMessage(nullptr, msg, wparam, lparam));
}

void PostQuitMessage(int code) {
  auto q = CurrentQueue();
  Guard g(Lock());
  // A second call before the quit is retrieved replaces the code and does not add another quit.
  q->quit = true;
  q->quit_code = code;
  Wake(*q);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!ValidFilter(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto q = CurrentQueue();
  const Filter f{hwnd, lo, hi};
  for (;;) {
    // Returns FALSE for WM_QUIT, which ends the usual loop, while the errors above return -1,
    // which counts as true in a plain test.
    if (Retrieve(*q, f, PM_REMOVE, *msg)) return msg->message != WM_QUIT;
    DWORD timeout;
    {
      Guard g(Lock());
      // The wait is worked out under the lock but spent outside it, because a posting thread needs
      // the lock to add its message and wake this one.
      timeout = NextTimerWaitLocked(*q, f);
    }
    WaitOn(q->wake, timeout);
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ValidFilter(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  auto q = CurrentQueue();
  return Retrieve(*q, Filter{hwnd, lo, hi}, remove, *msg) ? TRUE : FALSE;
}

BOOL WaitMessage(void) {
  auto q = CurrentQueue();
  const Filter f{};
  for (;;) {
    HandleIncomingSends(*q);
    DWORD timeout;
    {
      Guard g(Lock());
      MSG m;
      // Looks without removing, so the message is still there for the GetMessageW or PeekMessageW
      // that follows.
      if (NextLocked(*q, f, PM_NOREMOVE, m)) return TRUE;
      timeout = NextTimerWaitLocked(*q, f);
    }
    WaitOn(q->wake, timeout);
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms, DWORD mask) {
  // One place in the wait array is kept for the queue's own wake handle, so the caller may pass at
  // most one fewer than the limit.
  if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  auto q = CurrentQueue();
  if (wait_all) return WaitForMultipleObjects(count, handles, TRUE, ms);
  const uint64_t start = GetTickCount64();
  std::vector<HANDLE> all(handles, handles + count);
  all.push_back(q->wake);
  for (;;) {
    DWORD timer_wait = INFINITE;
    {
      Guard g(Lock());
      // Checked before waiting, so input already in the queue ends the call at once. With two
      // handles the result is WAIT_OBJECT_0 + 2, the index just past them. A quit counts whatever
      // the mask says.
      const bool input = ((mask & QS_SENDMESSAGE) && !q->incoming.empty()) ||
                         ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && !q->posted.empty()) || q->quit;
      MSG m;
      if (input || ((mask & (QS_PAINT | QS_TIMER)) && NextLocked(*q, Filter{}, PM_NOREMOVE, m))) {
        return WAIT_OBJECT_0 + count;
      }
      if (mask & QS_TIMER) timer_wait = NextTimerWaitLocked(*q, Filter{});
    }
    DWORD wait = ms;
    if (ms != INFINITE) {
      const uint64_t spent = GetTickCount64() - start;
      // Each round waits only for what is left of the caller's time: 500 ms with 200 spent leaves
      // 300. An arrival the mask ignores therefore does not restart the count.
      wait = spent >= ms ? 0 : static_cast<DWORD>(ms - spent);
    }
    // The wait is cut short for a timer only when the timer falls due before the caller's limit.
    // This also tells a timer's timeout, which loops, from the caller's, which is returned.
    const bool timer_first = timer_wait != INFINITE && (wait == INFINITE || timer_wait < wait);
    const DWORD r = WaitForMultipleObjects(count + 1, all.data(), FALSE, timer_first ? timer_wait : wait);
    if (r == WAIT_TIMEOUT && timer_first) continue;  // a timer fell due
    if (r == WAIT_OBJECT_0 + count) continue;        // check what arrived against the mask
    return r;
  }
}

BOOL TranslateMessage(const MSG* msg) {
  // Only key-down messages yield a character, and only for the keys listed below; an arrow key,
  // for one, returns FALSE.
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  WPARAM ch = 0;
  const WPARAM vk = msg->wParam;
  if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK || vk == VK_SPACE) {
    ch = vk;
  } else if (vk >= '0' && vk <= '9') {
    ch = vk;
  } else if (vk >= 'A' && vk <= 'Z') {
    ch = vk - 'A' + 'a';  // no key is ever shifted
  }
  if (!ch) return FALSE;
  Guard g(Lock());
  ThreadQueue& q = CurrentQueueLocked();
  // Goes to the front so that the character is retrieved before messages posted earlier, directly
  // after its key.
  q.posted.push_front(MakeMessage(msg->hwnd, WM_CHAR, ch, msg->lParam));
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A timer with a callback carries it in lParam. The callback is run here and the window
  // procedure does not see the message.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  WNDPROC proc = nullptr;
  {
    Guard g(Lock());
    Window* w = Find(msg->hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (w->thread_id != GetCurrentThreadId() && w->thread_id != 0) {
      SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return 0;
    }
    // The procedure is read under the lock but called after it is released, since it may send
    // messages, create windows or destroy its own.
    proc = w->proc;
  }
  if (msg->message == WM_PAINT) {
    SendPaint(msg->hwnd);
    return 0;
  }
  return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD GetQueueStatus(UINT flags) {
  auto q = CurrentQueue();
  Guard g(Lock());
  DWORD status = 0;
  if (!q->posted.empty()) status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q->incoming.empty()) status |= QS_SENDMESSAGE;
  MSG m;
  if (NextLocked(*q, Filter{0, WM_PAINT, WM_PAINT}, PM_NOREMOVE, m)) status |= QS_PAINT;
  if (NextLocked(*q, Filter{0, WM_TIMER, WM_TIMER}, PM_NOREMOVE, m)) status |= QS_TIMER;
  status &= flags;
  return MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status));
}

LONG GetMessageTime(void) {
  auto q = CurrentQueue();
  Guard g(Lock());
  return static_cast<LONG>(q->last.time);
}

DWORD GetMessagePos(void) {
  auto q = CurrentQueue();
  Guard g(Lock());
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(q->last.pt.x), static_cast<WORD>(q->last.pt.y)));
}

BOOL InSendMessage(void) {
  auto q = CurrentQueue();
  Guard g(Lock());
  return q->in_send > 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  // A timer without a window belongs to the calling thread, so that thread's queue is asked for
  // before the lock is taken.
  if (!hwnd) CurrentQueue();
  Guard g(Lock());
  ThreadQueue* q = nullptr;
  if (hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->thread_id == 0) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    q = QueueOf(w->thread_id);
  } else {
    q = &CurrentQueueLocked();
  }
  if (!q) return 0;
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  auto it = std::find_if(q->timers.begin(), q->timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && (hwnd || id) && t.id == id; });
  if (it == q->timers.end()) {
    Timer t;
    t.hwnd = hwnd;
    t.id = hwnd || id ? id : ++q->next_thread_timer;
    q->timers.push_back(t);
    it = q->timers.end() - 1;
  }
  it->elapse = elapse;
  it->proc = proc;
  it->due = GetTickCount64() + elapse;
  // The thread may be asleep on an older, longer timeout; waking it makes it work out the wait
  // again with this timer.
  Wake(*q);
  // 0 means failure, so a window timer whose id is 0 reports 1. Without a window the id itself is
  // returned, as KillTimer needs it.
  return hwnd ? (it->id ? it->id : 1) : it->id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!hwnd) CurrentQueue();
  Guard g(Lock());
  ThreadQueue* q = nullptr;
  if (hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q = QueueOf(w->thread_id);
  } else {
    q = &CurrentQueueLocked();
  }
  if (q) {
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q->timers.end()) {
      // Timer messages are made at retrieval, so removing the entry also stops a tick that was due
      // but not yet fetched.
      q->timers.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

namespace kv::ui {

size_t PumpPending(HWND dialog, size_t limit, bool* saw_quit, const std::function<bool()>& stop) {
  size_t handled = 0;
  MSG m;
  // The limit and the stop test come before the peek, because a message taken off the queue and
  // then not handled would be lost.
  while (handled < limit && !(stop && stop()) && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Left for the loop that waits for it.
      PostQuitMessage(static_cast<int>(m.wParam));
      // The quit has been requested again at this point, so an outer loop can still retrieve it.
      // Leaving at once keeps this loop from fetching it again, and it is not counted as handled.
      if (saw_quit) *saw_quit = true;
      break;
    }
    // The dialog may be destroyed by a message handled here, so it is tested each time. A message
    // that IsDialogMessageW accepts is already dealt with and must not be dispatched again.
    if (!dialog || !IsWindow(dialog) || !IsDialogMessageW(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    ++handled;
  }
  return handled;
}

bool RunModalLoop(const ModalLoop& loop, const std::function<void(HWND)>& script) {
  bool quit = false;
  // Tested between the stages and before each message, so neither the script nor the cancel step
  // runs once the loop has ended or a quit was seen.
  const std::function<bool()> over = [&] { return quit || loop.ended(); };
  // First lets pending messages settle so that the script finds the window ready, then pumps again
  // for what the script caused. The limit keeps a window that goes on posting to itself from
  // holding the loop for good.
  PumpPending(loop.window, kPumpLimit, &quit, over);
  if (!over() && script) script(loop.window);
  if (!over()) PumpPending(loop.window, kPumpLimit, &quit, over);
  if (!over() && loop.cancel) {
    // Nothing has ended the loop by now, so it is cancelled where a cancel step exists, and one
    // last pump handles the messages that follow from it.
    loop.cancel();
    if (!over()) PumpPending(loop.window, kPumpLimit, &quit, over);
  }
  // True only when a quit was seen; an ordinary end and a cancel both give false.
  return quit;
}

}  // namespace kv::ui
