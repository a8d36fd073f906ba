// Message queues: retrieval order and filters, timers on the manual clock, messages
// sent across threads, and paint requests.
#include <thread>

#include "platform/host/clock.h"
#include "tests/platform/ui_test_support.h"

namespace {

using uitest::Child;
using uitest::Journal;
using uitest::TopLevel;
using Msgs = std::vector<std::pair<HWND, UINT>>;

class UiMessagesTest : public uitest::UiTest {};

// Everything PeekMessageW hands out, dispatched, until nothing is left.
std::vector<MSG> Drain() {
  std::vector<MSG> out;
  MSG m;
  while (out.size() < 100 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    out.push_back(m);
    if (m.message != WM_QUIT) DispatchMessageW(&m);
  }
  return out;
}

std::vector<UINT> Kinds(const std::vector<MSG>& msgs) {
  std::vector<UINT> out;
  for (const MSG& m : msgs) out.push_back(m.message);
  return out;
}

TEST_F(UiMessagesTest, RetrievalOrderIsPostedQuitPaintThenTimers) {
  kv::host::ScopedManualClock clock;
  HWND w = TopLevel();
  Drain();
  SetTimer(w, 1, 100, nullptr);
  kv::host::AdvanceClock(100);
  InvalidateRect(w, nullptr, FALSE);
  PostQuitMessage(4);
  PostMessageW(w, WM_APP, 1, 0);
  PostMessageW(w, WM_APP + 1, 2, 0);
  const auto got = Drain();
  EXPECT_EQ(Kinds(got), (std::vector<UINT>{WM_APP, WM_APP + 1, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(got[2].wParam, 4u);
  EXPECT_EQ(got[4].wParam, 1u);  // the timer id
  EXPECT_TRUE(Drain().empty());  // painted, timer not due, quit taken
}

TEST_F(UiMessagesTest, FiltersTakeAWindowWithItsChildrenOrARange) {
  HWND a = TopLevel();
  HWND a1 = Child(a, 1);
  HWND b = TopLevel();
  Drain();
  PostMessageW(b, WM_APP, 0, 0);
  PostMessageW(a1, WM_APP + 1, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, a, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, a1);
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 2));  // thread messages only
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a1);
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.hwnd, b);
  EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x40), 0, 0), -1);
}

TEST_F(UiMessagesTest, PostingFailures) {
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x40), WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DWORD idle = 0;
  std::thread t([&] { idle = GetCurrentThreadId(); });
  t.join();
  EXPECT_FALSE(PostThreadMessageW(idle, WM_APP, 0, 0));  // that thread never had a queue
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

std::vector<std::pair<UINT_PTR, DWORD>> g_timer_calls;
void CALLBACK TimerProc(HWND, UINT msg, UINT_PTR id, DWORD time) {
  if (msg == WM_TIMER) g_timer_calls.emplace_back(id, time);
}

TEST_F(UiMessagesTest, TimersFollowTheManualClock) {
  kv::host::ScopedManualClock clock(kv::host::kManualClockDefaultStart, 1000);
  HWND w = TopLevel();
  Drain();
  ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  kv::host::AdvanceClock(99);
  EXPECT_TRUE(Drain().empty());
  kv::host::AdvanceClock(1);
  EXPECT_EQ(Kinds(Drain()), (std::vector<UINT>{WM_TIMER}));
  kv::host::AdvanceClock(350);  // several periods give one message
  EXPECT_EQ(Kinds(Drain()), (std::vector<UINT>{WM_TIMER}));
  kv::host::AdvanceClock(99);   // the next period counts from the last message
  EXPECT_TRUE(Drain().empty());
  EXPECT_TRUE(KillTimer(w, 7));
  EXPECT_FALSE(KillTimer(w, 7));
  kv::host::AdvanceClock(1000);
  EXPECT_TRUE(Drain().empty());

  // A thread timer gets an id of its own; its procedure runs from DispatchMessageW.
  g_timer_calls.clear();
  const UINT_PTR id = SetTimer(nullptr, 0, 1, TimerProc);  // kept at 10 ms at least
  ASSERT_NE(id, 0u);
  kv::host::AdvanceClock(9);
  EXPECT_TRUE(Drain().empty());
  kv::host::AdvanceClock(1);
  Drain();
  ASSERT_EQ(g_timer_calls.size(), 1u);
  EXPECT_EQ(g_timer_calls[0].first, id);
  EXPECT_EQ(g_timer_calls[0].second, 1000u + 99 + 1 + 350 + 99 + 1000 + 10);
  EXPECT_TRUE(KillTimer(nullptr, id));

  // A window's timers go with it.
  SetTimer(w, 8, 10, nullptr);
  DestroyWindow(w);
  kv::host::AdvanceClock(10);
  for (const MSG& m : Drain()) EXPECT_NE(m.message, static_cast<UINT>(WM_TIMER)) << m.wParam;
}

TEST_F(UiMessagesTest, GetMessageWaitsOnTheClockForTheNextTimer) {
  kv::host::ScopedManualClock clock;
  UINT_PTR fired = 0;
  std::thread t([&] {
    HWND w = TopLevel();
    SetTimer(w, 3, 1000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) {
      if (m.message == WM_TIMER) {
        fired = m.wParam;
        PostQuitMessage(0);
      }
      DispatchMessageW(&m);
    }
  });
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, std::chrono::seconds(10)));
  kv::host::AdvanceClock(1000);
  t.join();
  EXPECT_EQ(fired, 3u);
}

// A window procedure for messages that cross threads: WM_APP answers the handling
// thread's id; WM_APP + 1 first asks the window in wParam (on another thread) for its
// thread's id and answers that.
LRESULT CALLBACK CrossProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) return static_cast<LRESULT>(GetCurrentThreadId());
  if (m == WM_APP + 1) return SendMessageW(reinterpret_cast<HWND>(w), WM_APP, 0, 0);
  return DefWindowProcW(h, m, w, l);
}

HWND CrossWindow() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CrossProc;
    wc.lpszClassName = u"KvCross";
    return RegisterClassExW(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, u"KvCross", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(UiMessagesTest, SendMessageAcrossThreadsRunsOnTheOwnersThreadAndBack) {
  HWND mine = CrossWindow();
  HWND theirs = nullptr;
  DWORD their_thread = 0;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread t([&] {
    theirs = CrossWindow();
    their_thread = GetCurrentThreadId();
    SetEvent(ready);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(theirs, WM_APP, 0, 0)), their_thread);
  // Their procedure sends back here while this thread waits for it.
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(theirs, WM_APP + 1, reinterpret_cast<WPARAM>(mine), 0)),
            GetCurrentThreadId());
  PostThreadMessageW(their_thread, WM_QUIT, 0, 0);
  t.join();
  // The thread's windows went with it; messages to them answer nothing.
  EXPECT_FALSE(IsWindow(theirs));
  EXPECT_EQ(SendMessageW(theirs, WM_APP, 0, 0), 0);
}

TEST_F(UiMessagesTest, AThreadThatEndsAnswersWhatWasSentToIt) {
  HWND theirs = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread owner([&] {
    theirs = CrossWindow();
    SetEvent(ready);
    // Waits until a message is sent, and ends without handling it.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
  });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  LRESULT answer = 1;
  std::thread sender([&] { answer = SendMessageW(theirs, WM_APP, 0, 0); });
  owner.join();
  sender.join();
  EXPECT_EQ(answer, 0);
}

// A window that counts its paints and what BeginPaint hands out.
std::vector<RECT> g_painted;
LRESULT CALLBACK PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    g_painted.push_back(ps.rcPaint);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST_F(UiMessagesTest, InvalidatedAreasArePaintedOnce) {
  HWND w = TopLevel();
  HWND child = Child(w, 1);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
  SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintProc));
  Drain();
  g_painted.clear();
  kv::host::TakePaintLog();

  const RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update, (RECT{10, 5, 40, 20}));
  Drain();
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0], (RECT{10, 5, 40, 20}));
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));

  const auto log = kv::host::TakePaintLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].rect, a);
  EXPECT_TRUE(log[0].erase);
  EXPECT_FALSE(log[1].erase);
  EXPECT_EQ(log[2].kind, kv::host::PaintEvent::Kind::kPaint);

  // A hidden window is painted once it is shown.
  g_painted.clear();
  ShowWindow(w, SW_HIDE);
  InvalidateRect(child, nullptr, FALSE);
  Drain();
  EXPECT_TRUE(g_painted.empty());
  ShowWindow(w, SW_SHOW);
  Drain();
  EXPECT_EQ(g_painted.size(), 2u);  // the window shown and its child

  // UpdateWindow paints at once; RedrawWindow reaches children when asked to.
  g_painted.clear();
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(g_painted.size(), 1u);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(g_painted.size(), 3u);
  EXPECT_TRUE(Drain().empty());
}

}  // namespace
