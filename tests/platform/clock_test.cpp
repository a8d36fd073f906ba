// The manual clock: ticks, time of day, sleeps and timed waits follow virtual time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/host/clock.h"
#include "platform/lasterror.h"
#include "platform/systime.h"
#include "platform/threads.h"

namespace {

using namespace std::chrono_literals;
// Checks the host clock in manual mode, where ticks, time of day and timed waits follow the test's
// own calls, and then briefly in real mode. The blocking tests share one pattern: start a thread,
// let WaitForTimedWaiters confirm that it is blocked, then advance the clock or set the event, and
// join before reading the result. Advancing before the thread is blocked would start its deadline
// from the later time, and the wait would then not end as planned. The limit here is real time,
// since virtual time stands still while a thread gets going.
constexpr auto kLimit = 10s;  // real time allowed for a thread to reach its wait

class ManualClockTest : public ::testing::Test {
 protected:
  // Manual reset and unsignalled: once set, the event stays signalled until ResetEvent, so a test
  // that waits on it again has to reset it.
  void SetUp() override { event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  void TearDown() override {
    CloseHandle(event_);
    kv::host::UseRealClock();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the whole test runs on
  // it. The ticks start at 5000.
  kv::host::ScopedManualClock clock_{kv::host::kManualClockDefaultStart, 5000};
  HANDLE event_ = nullptr;
};

TEST_F(ManualClockTest, TicksAndTimeOfDayMoveOnlyWhenAdvanced) {
  EXPECT_EQ(GetTickCount64(), 5000u);
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2020);
  EXPECT_EQ(st.wSecond, 0);

  kv::host::AdvanceClock(61500);
  // 5000 at the start plus 61500.
  EXPECT_EQ(GetTickCount(), 66500u);
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  // A FILETIME counts units of 100 ns, so one millisecond is 10000 of them.
  EXPECT_EQ((static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime),
            kv::host::kManualClockDefaultStart + 61500ull * 10000);
  GetSystemTime(&st);
  // 61500 ms is 1 minute, 1 second and 500 ms, and the start time has its minute and second at 0.
  EXPECT_EQ(st.wMinute, 1);
  EXPECT_EQ(st.wSecond, 1);
  EXPECT_EQ(st.wMilliseconds, 500);

  // Setting the time of day leaves the ticks alone.
  kv::host::SetClockTime(kv::host::kManualClockDefaultStart);
  EXPECT_EQ(GetTickCount(), 66500u);
  GetSystemTime(&st);
  EXPECT_EQ(st.wMinute, 0);
}

TEST_F(ManualClockTest, TheTickCountWrapsAfter32Bits) {
  kv::host::UseManualClock(kv::host::kManualClockDefaultStart, 0xFFFFFF00u);
  // 0xFFFFFF00 + 0x200 = 0x100000100. The 64-bit count keeps all of it, the 32-bit count just the
  // low part, 0x100.
  kv::host::AdvanceClock(0x200);
  EXPECT_EQ(GetTickCount(), 0x100u);
  EXPECT_EQ(GetTickCount64(), 0x100000100ull);
}

TEST_F(ManualClockTest, ASleepEndsWhenItsWholeTimeHasPassed) {
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(1000);
    woke = true;
  });
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  kv::host::AdvanceClock(999);
  // One millisecond short of the deadline, the sleeper must still be counted as waiting.
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
  EXPECT_FALSE(woke);
  kv::host::AdvanceClock(1);
  // The count is already zero when AdvanceClock returns, but the thread may not have run on yet,
  // so woke is checked after the join.
  EXPECT_EQ(kv::host::TimedWaiterCount(), 0u);
  sleeper.join();
  EXPECT_TRUE(woke);
}

TEST_F(ManualClockTest, ATimedWaitEndsOnItsObjectOrOnItsDeadline) {
  DWORD signalled = 0, timed_out = 0;
  std::thread first([&] { signalled = WaitForSingleObject(event_, 500); });
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  SetEvent(event_);  // no time has passed
  first.join();
  EXPECT_EQ(signalled, WAIT_OBJECT_0);

  // The event is still signalled from the first half; without the reset the second wait would end
  // at once.
  ResetEvent(event_);
  std::thread second([&] { timed_out = WaitForSingleObject(event_, 500); });
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  kv::host::AdvanceClock(500);
  second.join();
  EXPECT_EQ(timed_out, WAIT_TIMEOUT);
}

TEST_F(ManualClockTest, EachWaitHasItsOwnDeadline) {
  DWORD short_wait = 0, long_wait = 0;
  std::thread a([&] { short_wait = WaitForSingleObject(event_, 100); });
  std::thread b([&] { long_wait = WaitForSingleObject(event_, 300); });
  // Both threads must be blocked before time moves, so that their deadlines lie at 100 and 300 ms
  // from the same start.
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(2, kLimit));
  kv::host::AdvanceClock(100);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
  a.join();
  EXPECT_EQ(short_wait, WAIT_TIMEOUT);
  // 100 + 199 = 299 ms, one short of the longer deadline.
  kv::host::AdvanceClock(199);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
  kv::host::AdvanceClock(1);
  b.join();
  EXPECT_EQ(long_wait, WAIT_TIMEOUT);
}

// The pattern of a watcher that waits one period at a time: every period is seen, with
// no real sleep and no race between the advance and the next count.
TEST_F(ManualClockTest, APeriodicWaiterIsFollowedPeriodByPeriod) {
  std::atomic<int> periods{0};
  std::thread watcher([&] {
    while (WaitForSingleObject(event_, 1000) == WAIT_TIMEOUT) ++periods;
  });
  for (int i = 0; i < 5; ++i) {
    // A waiter that is counted again has finished its increment, so periods can be compared
    // exactly: 0 in the first round, 1 in the second.
    ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
    EXPECT_EQ(periods, i);
    kv::host::AdvanceClock(1000);
  }
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  EXPECT_EQ(periods, 5);
  // The signalled event ends the loop with a result other than WAIT_TIMEOUT, so the last wait adds
  // no period.
  SetEvent(event_);
  watcher.join();
  EXPECT_EQ(periods, 5);
}

TEST_F(ManualClockTest, PollsAndInfiniteWaitsAreNotTimedWaiters) {
  EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_TIMEOUT);
  Sleep(0);
  DWORD result = 0;
  std::thread forever([&] { result = WaitForSingleObject(event_, INFINITE); });
  // This call is expected to run out, so its real-time limit is kept short.
  EXPECT_FALSE(kv::host::WaitForTimedWaiters(1, 50ms));
  // One less than INFINITE, hence the longest finite timeout. Even this advance must leave the
  // infinite wait blocked until SetEvent.
  kv::host::AdvanceClock(0xFFFFFFFEu);
  SetEvent(event_);
  forever.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST_F(ManualClockTest, AWaitBlockedWhenTheRealClockReturnsKeepsItsRemainingTime) {
  DWORD result = 0;
  std::thread waiter([&] { result = WaitForSingleObject(event_, 400); });
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  kv::host::AdvanceClock(300);
  // Read before the switch, so the measured span cannot come out shorter than the 100 ms that
  // remain.
  const auto switched = std::chrono::steady_clock::now();
  kv::host::UseRealClock();  // 100 ms of real time are left
  waiter.join();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - switched);
  EXPECT_EQ(result, WAIT_TIMEOUT);
  // Neither at once nor the whole timeout again.
  EXPECT_GE(waited.count(), 100);
  EXPECT_LT(waited.count(), 400);
}

TEST(RealClockTest, TicksAndTimeOfDayFollowTheHost) {
  ASSERT_FALSE(kv::host::IsManualClock());
  ULONGLONG before = GetTickCount64();
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_GE(st.wYear, 2024);
  EXPECT_GE(GetTickCount64(), before);
  kv::host::AdvanceClock(100000);  // no effect on the real clock
  EXPECT_LT(GetTickCount64() - before, 100000u);
  // The test's own process stays unsignalled while it runs, so this wait can end only by its
  // timeout, in real time.
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 1), WAIT_TIMEOUT);
}

}  // namespace
