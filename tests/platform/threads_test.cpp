// Kernel handles, threads, waits and the synchronisation objects.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/kobject.h"
#include "threads/threading.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 10s;  // real time allowed for a thread to reach its wait

// Non-null, so it exercises the handle lookup rather than a null check. The tests rely on no open
// handle having this value.
const HANDLE kBogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7654320));

DWORD LastError() { return GetLastError(); }

// Returns a value that was a real handle a moment ago. It stays usable as a bad handle because a
// later object is not given a closed handle's value, which ClosingAnythingButAnOpenHandleFails
// checks.
HANDLE ClosedEvent() {
  HANDLE h = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(h);
  return h;
}

// --- Handles -------------------------------------------------------------------------

TEST(HandleTest, ClosingAnythingButAnOpenHandleFails) {
  // Counts are compared with this baseline rather than with zero, since handles may already be
  // open when the test starts.
  const size_t open_before = kv::host::OpenHandleCount();
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(kv::host::OpenHandleCount(), open_before + 1);
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_EQ(kv::host::OpenHandleCount(), open_before);

  // The last error is cleared on each pass, so an ERROR_INVALID_HANDLE left by the previous bad
  // handle cannot satisfy the check.
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), kBogus, event /* closed twice */}) {
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(bad)) << bad;
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  // A new object never takes over a closed handle's value.
  HANDLE next = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_NE(next, event);
  CloseHandle(next);

  // These two are pseudo handles, constants that stand for the caller. Closing them succeeds and
  // has no effect, unlike closing an ordinary handle twice.
  EXPECT_TRUE(CloseHandle(GetCurrentThread()));
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(HandleTest, EveryCallRefusesBadAndClosedHandles) {
  const HANDLE closed = ClosedEvent();
  SetLastError(0);
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), kBogus, closed}) {
    SCOPED_TRACE(bad);
    // The argument is evaluated before the body runs, so the call under test has already set the
    // last error when it is read here. Clearing it at the end prepares for the next call; the
    // SetLastError before the loop does the same for the first.
    auto expect_invalid = [](bool failed) {
      EXPECT_TRUE(failed);
      EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
      SetLastError(0);
    };
    DWORD code = 0;
    // Starts as a non-null value so that the check at the end of the loop proves the failed
    // duplication wrote null to its output.
    HANDLE dup = kBogus;
    expect_invalid(WaitForSingleObject(bad, 0) == WAIT_FAILED);
    expect_invalid(SetEvent(bad) == FALSE);
    expect_invalid(ResetEvent(bad) == FALSE);
    expect_invalid(PulseEvent(bad) == FALSE);
    expect_invalid(ReleaseSemaphore(bad, 1, nullptr) == FALSE);
    expect_invalid(ReleaseMutex(bad) == FALSE);
    expect_invalid(GetExitCodeThread(bad, &code) == FALSE);
    // ResumeThread answers the previous suspend count, where 0 is a valid result, so failure is
    // all bits set instead of FALSE.
    expect_invalid(ResumeThread(bad) == static_cast<DWORD>(-1));
    expect_invalid(DuplicateHandle(GetCurrentProcess(), bad, GetCurrentProcess(), &dup, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS) == FALSE);
    EXPECT_EQ(dup, nullptr);
  }
}

TEST(HandleTest, ObjectsOfTheWrongKindAreInvalidHandles) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  DWORD code = 0;
  // The calls run while the array is being initialised, and just their outcomes are stored. By the
  // time the loop runs the last error belongs to the final call, which is why the error code is
  // checked separately below with a call of its own.
  struct Case {
    const char* call;
    bool failed;
  } cases[] = {
      {"SetEvent(semaphore)", SetEvent(semaphore) == FALSE},
      {"ResetEvent(mutex)", ResetEvent(mutex) == FALSE},
      {"ReleaseSemaphore(event)", ReleaseSemaphore(event, 1, nullptr) == FALSE},
      {"ReleaseMutex(semaphore)", ReleaseMutex(semaphore) == FALSE},
      {"GetExitCodeThread(event)", GetExitCodeThread(event, &code) == FALSE},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.failed) << c.call;
  SetLastError(0);
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  for (HANDLE h : {event, semaphore, mutex}) CloseHandle(h);
}

TEST(HandleTest, DuplicatesShareTheObjectAndOutliveTheOriginal) {
  // Manual reset matters here: the one SetEvent has to satisfy the wait on the copy and later the
  // wait on the moved handle. An auto-reset event would be used up by the first.
  HANDLE original = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_NE(copy, original);
  SetEvent(original);
  EXPECT_TRUE(CloseHandle(original));
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);

  // DUPLICATE_CLOSE_SOURCE closes the source handle within the same call. The object then hangs on
  // the new handle alone and must keep its signalled state.
  HANDLE moved = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), copy, GetCurrentProcess(), &moved, 0, FALSE,
                              DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS));
  EXPECT_FALSE(CloseHandle(copy));  // closed by the duplication
  EXPECT_EQ(WaitForSingleObject(moved, 0), WAIT_OBJECT_0);
  CloseHandle(moved);
}

TEST(HandleTest, OnlyTheCurrentProcessCanBeNamedAsProcess) {
  HANDLE process = nullptr;
  // Duplicating the pseudo handle gives a real handle with a value of its own. The call further
  // down passes it as both source and target process, so a process has to be recognised by its
  // object and not just by the pseudo value.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &process, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  ASSERT_NE(process, GetCurrentProcess());
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE copy = nullptr;
  EXPECT_TRUE(DuplicateHandle(process, event, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  CloseHandle(copy);

  SetLastError(0);
  // An event is a valid handle but no process, so it is refused in the source process position
  // even though the handle to copy is good.
  EXPECT_FALSE(DuplicateHandle(event, event, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);  // a running process is not signalled
  CloseHandle(event);
  CloseHandle(process);
}

// --- Waits ---------------------------------------------------------------------------

TEST(WaitTest, MultipleWaitsCheckTheirArguments) {
  // The event is signalled and stays so. Any argument set that slipped through the checks would
  // therefore succeed at once, and WAIT_FAILED can come from nothing but the argument check.
  HANDLE a = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, a);
  struct Case {
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  } cases[] = {
      {0, many.data(), FALSE, ERROR_INVALID_PARAMETER},
      {MAXIMUM_WAIT_OBJECTS + 1, many.data(), FALSE, ERROR_INVALID_PARAMETER},
      {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
      {2, many.data(), TRUE, ERROR_INVALID_PARAMETER},  // one object twice, all of them wanted
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED) << c.count;
    EXPECT_EQ(LastError(), c.error);
  }
  // The same object twice is fine when any one will do.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many.data(), FALSE, 0), WAIT_OBJECT_0);

  // The first handle is already signalled, yet the wait fails because of the second. Every handle
  // has to be resolved before a signalled one may be answered.
  HANDLE with_closed[] = {a, ClosedEvent()};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, with_closed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(a);
}

TEST(WaitTest, WaitingForAnyAnswersTheFirstSignalledIndex) {
  HANDLE events[3];
  for (auto& e : events) e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  // The events are set in the order 2, 1, but the answers come in index order: first 1, then 2.
  // Each successful wait resets the auto-reset event it reports, so the third wait finds nothing
  // and times out.
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  for (auto e : events) CloseHandle(e);
}

TEST(WaitTest, WaitingForAllTakesNothingUntilItCanTakeEverything) {
  // At the start the auto-reset event is set, the semaphore holds 2 of 2 and the manual-reset
  // event is unset, so a wait for all three is held up by the last object alone.
  HANDLE objects[] = {CreateEventW(nullptr, FALSE, TRUE, nullptr), CreateSemaphoreW(nullptr, 2, 2, nullptr),
                      CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(3, objects, TRUE, 0), WAIT_TIMEOUT);
  // Had that failed wait taken the auto-reset event or a unit of the semaphore, this one
  // could not succeed.
  LONG previous = -1;
  SetEvent(objects[2]);
  EXPECT_EQ(WaitForMultipleObjects(3, objects, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(objects[0], 0), WAIT_TIMEOUT);  // auto reset
  // The successful wait took one of the two units, so 1 is left and reported as the previous
  // count. Adding one gives 2, which still fits the maximum.
  ASSERT_TRUE(ReleaseSemaphore(objects[1], 1, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(WaitForSingleObject(objects[2], 0), WAIT_OBJECT_0);  // manual reset
  for (auto h : objects) CloseHandle(h);
}

TEST(WaitTest, AWaitOutlivesTheHandleItWasGiven) {
  // The waiter's 60000 ms are measured on the manual clock, which this test does not advance. The
  // SetEvent below is what ends the wait, not a timeout.
  kv::host::ScopedManualClock clock;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  DWORD result = 0;
  std::thread waiter([&] { result = WaitForSingleObject(event, 60000); });
  // The thread must be blocked before the handle is closed. Otherwise it might start its wait on a
  // closed handle and fail instead of showing that a running wait keeps its object.
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  CloseHandle(event);
  SetEvent(copy);
  waiter.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  CloseHandle(copy);
}

// --- Events --------------------------------------------------------------------------

TEST(EventTest, ResetModesAndInitialStates) {
  // The columns first and second are the results of two waits in a row. A set manual-reset event
  // satisfies both; a set auto-reset event is consumed by the first, so the second times out.
  struct Case {
    BOOL manual, initial;
    DWORD first, second;
  } cases[] = {
      {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
      {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
      {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
    HANDLE e = CreateEventW(nullptr, c.manual, c.initial, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), c.first);
    EXPECT_EQ(WaitForSingleObject(e, 0), c.second);
    // After a set and a reset both modes end up unset whatever the row began with, which gives
    // PulseEvent the same starting point in all four cases.
    ASSERT_TRUE(SetEvent(e));
    ASSERT_TRUE(ResetEvent(e));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(PulseEvent(e));  // nobody waits: nothing is released, the event stays reset
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
  }
}

// Starts n threads that wait on the object under the manual clock, so that the test
// knows when they are blocked; answers their results once each has returned.
class BlockedWaiters {
 public:
  // The results vector gets its full size before a thread starts, so each thread writes an element
  // of its own and nothing is reallocated under it. 0xDEAD is neither WAIT_OBJECT_0 nor
  // WAIT_TIMEOUT, so an unwritten slot is not counted as either. A ScopedManualClock has to be in
  // force already, or the waits would run in real time.
  BlockedWaiters(HANDLE object, int n) : results_(n, 0xDEAD) {
    for (int i = 0; i < n; ++i)
      threads_.emplace_back([this, object, i] { results_[i] = WaitForSingleObject(object, 60000); });
    started_ = kv::host::WaitForTimedWaiters(n, kLimit);
  }
  bool started() const { return started_; }
  // Moving the clock by the full timeout ends the waits that are still blocked with WAIT_TIMEOUT,
  // so the joins return. Released threads keep the result they had. Results are complete only
  // after the joins, and emptying the thread list tells the destructor that nothing is left to do.
  std::vector<DWORD> Finish() {
    kv::host::AdvanceClock(60000);
    for (auto& t : threads_) t.join();
    threads_.clear();
    return results_;
  }
  // Covers a test that returns early from a failed ASSERT: destroying a std::thread that is still
  // joinable would terminate the process. The tests declare the clock before this object, so it is
  // still in force here.
  ~BlockedWaiters() {
    if (!threads_.empty()) Finish();
  }

 private:
  std::vector<DWORD> results_;
  std::vector<std::thread> threads_;
  // False when the threads were not all blocked within kLimit. Tests assert it before touching the
  // object, since a signal sent earlier could miss a waiter.
  bool started_;
};

int CountOf(const std::vector<DWORD>& results, DWORD value) {
  return static_cast<int>(std::count(results.begin(), results.end(), value));
}

TEST(EventTest, PulseReleasesTheWaitersOfTheMoment) {
  kv::host::ScopedManualClock clock;
  // A pulse of a manual-reset event releases all 3 waiters; for an auto-reset event it releases 1
  // and leaves 2 blocked.
  struct Case {
    BOOL manual;
    int released;
  } cases[] = {{TRUE, 3}, {FALSE, 1}};
  for (const auto& c : cases) {
    HANDLE e = CreateEventW(nullptr, c.manual, FALSE, nullptr);
    BlockedWaiters waiters(e, 3);
    ASSERT_TRUE(waiters.started());
    PulseEvent(e);
    // The count is read straight after the pulse without waiting for the threads to run. The
    // signalling call itself therefore has to take the released waiters off the count.
    EXPECT_EQ(kv::host::TimedWaiterCount(), static_cast<size_t>(3 - c.released));
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    // Finish lets the remaining waiters time out: none in the manual-reset case, two in the
    // auto-reset case.
    auto results = waiters.Finish();
    EXPECT_EQ(CountOf(results, WAIT_OBJECT_0), c.released) << "manual " << c.manual;
    EXPECT_EQ(CountOf(results, WAIT_TIMEOUT), 3 - c.released);
    CloseHandle(e);
  }
}

TEST(EventTest, SettingAnAutoResetEventReleasesOneWaiterAndStaysReset) {
  kv::host::ScopedManualClock clock;
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  BlockedWaiters waiters(e, 2);
  ASSERT_TRUE(waiters.started());
  // The signal is handed to one blocked waiter inside the call. The count drops from 2 to 1 and
  // the event is never left set for this thread's zero-timeout wait to find.
  SetEvent(e);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);  // the waiter took it
  SetEvent(e);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 0u);
  EXPECT_EQ(CountOf(waiters.Finish(), WAIT_OBJECT_0), 2);
  CloseHandle(e);
}

TEST(EventTest, NamedEventsAreSharedByName) {
  // Creation reports through the last error even when it succeeds: ERROR_SUCCESS for a new object,
  // ERROR_ALREADY_EXISTS when the name led to an existing one. The returned handle alone does not
  // tell the two apart.
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"kv.test.event");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateEventA(nullptr, FALSE, TRUE, "kv.test.event");  // the first's settings stand
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"kv.test.event");
  ASSERT_NE(opened, nullptr);

  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  SetEvent(opened);
  // Waiting through two handles in turn shows both that the object is shared and that it is manual
  // reset. Had the second creation's auto-reset request applied, this wait would have consumed the
  // signal and the next would time out.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // manual reset, as created

  // Names are exact and shared between kinds.
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"KV.TEST.EVENT"), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A name held by another kind of object gives ERROR_INVALID_HANDLE, for creating as well as
  // opening. ERROR_FILE_NOT_FOUND is the answer for a name nobody holds.
  EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 1, u"kv.test.event"), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"kv.test.event"), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // The name goes with the last handle.
  for (HANDLE h : {first, second, opened}) CloseHandle(h);
  // All three handles referred to one object, so the name is free only after the third close. The
  // creation that follows reports ERROR_SUCCESS, which shows a new object and not a revived one.
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"kv.test.event"), nullptr);
  HANDLE again = CreateEventW(nullptr, FALSE, FALSE, u"kv.test.event");
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

// --- Semaphores ----------------------------------------------------------------------

TEST(SemaphoreTest, CountsMustLieBetweenZeroAndAPositiveMaximum) {
  // Valid means maximum > 0 and 0 <= initial <= maximum. So 1/1 may start full, 2/1 starts above
  // its maximum, and 0/0 fails on the maximum although the initial count is in range.
  struct Case {
    LONG initial, maximum;
    bool valid;
  } cases[] = {{0, 1, true}, {1, 1, true}, {-1, 1, false}, {2, 1, false}, {0, 0, false}, {0, -1, false}};
  for (const auto& c : cases) {
    SetLastError(0);
    HANDLE s = CreateSemaphoreW(nullptr, c.initial, c.maximum, nullptr);
    EXPECT_EQ(s != nullptr, c.valid) << c.initial << "/" << c.maximum;
    if (s)
      CloseHandle(s);
    else
      EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(SemaphoreTest, ReleasesStopAtTheMaximum) {
  HANDLE s = CreateSemaphoreW(nullptr, 1, 3, nullptr);
  LONG previous = -1;
  // 1 + 2 reaches the maximum of 3 exactly. One more would make 4, so the next release fails and
  // leaves the count alone.
  ASSERT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 1);
  SetLastError(0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  for (LONG bad : {0, -1}) {
    EXPECT_FALSE(ReleaseSemaphore(s, bad, nullptr));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // Exactly three waits succeed, which proves that none of the refused releases changed the count.
  // With the count at 0, a release of the full 3 is accepted again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0) << i;
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseSemaphore(s, 3, &previous));
  EXPECT_EQ(previous, 0);
  CloseHandle(s);
}

TEST(SemaphoreTest, AReleaseGoesToTheWaitersFirst) {
  kv::host::ScopedManualClock clock;
  HANDLE s = CreateSemaphoreW(nullptr, 0, 5, nullptr);
  BlockedWaiters waiters(s, 3);
  ASSERT_TRUE(waiters.started());
  LONG previous = -1;
  // The previous count is 0 because units are not stored while threads wait. The two released
  // units go directly to two of the three waiters, and the third stays blocked until Finish moves
  // the clock.
  ASSERT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(kv::host::TimedWaiterCount(), 1u);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);  // both units were taken
  auto results = waiters.Finish();
  EXPECT_EQ(CountOf(results, WAIT_OBJECT_0), 2);
  CloseHandle(s);
}

// --- Mutexes -------------------------------------------------------------------------

TEST(MutexTest, TheOwnerEntersRecursivelyAndOnlyItReleases) {
  // Created as owned by this thread, so the wait that follows is a second acquisition and two
  // releases are needed before anyone else can take it.
  HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // now held twice
  DWORD other_wait = 0;
  BOOL other_release = TRUE;
  DWORD other_error = 0;
  // Ownership belongs to a thread, so the refusal has to be observed from another one. The last
  // error is per thread too, which is why it is copied out before this thread ends.
  std::thread([&] {
    other_wait = WaitForSingleObject(m, 0);
    other_release = ReleaseMutex(m);
    other_error = GetLastError();
  }).join();
  EXPECT_EQ(other_wait, WAIT_TIMEOUT);
  EXPECT_FALSE(other_release);
  EXPECT_EQ(other_error, static_cast<DWORD>(ERROR_NOT_OWNER));

  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(m));  // one release too many
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  // Success here confirms that the two valid releases freed the mutex and that the surplus one did
  // not disturb it.
  std::thread([&] { other_wait = WaitForSingleObject(m, 0); }).join();
  EXPECT_EQ(other_wait, WAIT_OBJECT_0);  // and that thread abandoned it by ending
  CloseHandle(m);
}

TEST(MutexTest, AThreadThatEndsHoldingAMutexAbandonsIt) {
  HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE other = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The thread takes the mutex and returns without releasing it. Joining ensures it has ended
  // before the waits below.
  std::thread([&] { WaitForSingleObject(m, 0); }).join();

  HANDLE both[] = {other, m};
  // The unset event at index 0 shifts the mutex to index 1, so the result must carry the index as
  // well as the abandoned state. The wait still gives this thread ownership, hence the release
  // that follows.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_ABANDONED_0 + 1);
  // The new owner holds it normally; the next taker is told nothing.
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(m));
  for (HANDLE h : {m, other}) CloseHandle(h);
}

TEST(MutexTest, ANamedMutexIsOpenedAsItIs) {
  // Owned by this thread from the start. The second creation has to happen in another thread,
  // because a wait by the owner would succeed recursively and hide whether ownership had moved.
  HANDLE first = CreateMutexW(nullptr, TRUE, u"kv.test.mutex");
  DWORD result = 0, error = 0;
  std::thread([&] {
    HANDLE second = CreateMutexW(nullptr, TRUE, u"kv.test.mutex");  // does not take ownership
    error = GetLastError();
    result = WaitForSingleObject(second, 0);
    CloseHandle(second);
  }).join();
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(first));
  CloseHandle(first);
}

// --- Threads -------------------------------------------------------------------------

struct Gate {
  // Both events are manual reset, so a signal sent before the other side waits is not lost.
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Written before started is set and read after waiting for it, so the event orders the two
  // accesses.
  DWORD seen_id = 0;
  ~Gate() {
    CloseHandle(started);
    CloseHandle(go);
  }
};

// Holds the new thread at a known point until the test opens the gate. The gate has to outlive the
// thread, and the return value 42 becomes the thread's exit code.
DWORD WINAPI WaitAtGate(LPVOID parameter) {
  auto* gate = static_cast<Gate*>(parameter);
  gate->seen_id = GetCurrentThreadId();
  SetEvent(gate->started);
  WaitForSingleObject(gate->go, INFINITE);
  return 42;
}

TEST(ThreadTest, AThreadRunsItsRoutineAndIsSignalledWhenItEnds) {
  Gate gate;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(gate.started, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.seen_id, id);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(thread), id);

  DWORD code = 0;
  // The routine is still blocked at the gate, so the query succeeds with STILL_ACTIVE as the code
  // and the thread handle is unsignalled.
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
  CloseHandle(thread);

  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

std::atomic<uintptr_t> g_value_at_start{0};
DWORD WINAPI ReturnValueAtStart(LPVOID) { return static_cast<DWORD>(g_value_at_start.load()); }

TEST(ThreadTest, ASuspendedThreadStartsOnlyWhenResumed) {
  // The value is 1 when the thread is created and 2 before it is resumed. An exit code of 2 shows
  // that the routine had not run in between; a thread that started at once could return 1.
  g_value_at_start = 1;
  HANDLE thread = CreateThread(nullptr, 4096, ReturnValueAtStart, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  g_value_at_start = 2;
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  // ResumeThread answers the suspend count from before the call: 1 for a thread created suspended.
  // After the thread has ended the same call answers 0 and does not fail.
  EXPECT_EQ(ResumeThread(thread), 1u);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 2u);
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
}

// Records that the scope holding it was left by running destructors, which shows whether
// ExitThread unwinds the stack.
struct SetOnDestruction {
  std::atomic<bool>* flag;
  ~SetOnDestruction() { *flag = true; }
};

std::atomic<bool> g_unwound{false};
std::atomic<bool> g_ran_past_exit{false};

// The parameter carries the exit code in the pointer itself. The handler for std::exception must
// not intercept the thread's end: if it did, execution would continue after the try block and set
// g_ran_past_exit.
DWORD WINAPI ExitInTheMiddle(LPVOID parameter) {
  SetOnDestruction guard{&g_unwound};
  try {
    ExitThread(static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)));
  } catch (const std::exception&) {
    // Not for the thread's end.
  }
  g_ran_past_exit = true;
  return 0;
}

TEST(ThreadTest, ExitThreadUnwindsTheThreadWithItsCode) {
  // The flag is global, so it is cleared before each run of the test, for example when tests are
  // repeated.
  g_unwound = false;
  HANDLE thread = CreateThread(nullptr, 0, ExitInTheMiddle, reinterpret_cast<LPVOID>(uintptr_t{7}), 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(g_unwound);
  EXPECT_FALSE(g_ran_past_exit);
  CloseHandle(thread);
}

TEST(ThreadTest, AnotherThreadsDuplicatedHandleIsSignalledWhenItEnds) {
  std::promise<HANDLE> handle;
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    HANDLE h = nullptr;
    // GetCurrentThread answers a pseudo handle that means whichever thread uses it. The thread
    // must duplicate it itself to hand over a handle that still names it elsewhere.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &h, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    handle.set_value(h);
    WaitForSingleObject(go, INFINITE);
  });
  HANDLE thread = handle.get_future().get();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, STILL_ACTIVE);

  DWORD result = 0;
  // The watcher may begin its wait before or after the thread ends, and both orders must give
  // WAIT_OBJECT_0 because an ended thread stays signalled.
  std::thread watcher([&] { result = WaitForSingleObject(thread, INFINITE); });
  SetEvent(go);
  watcher.join();
  EXPECT_EQ(result, WAIT_OBJECT_0);
  GetExitCodeThread(thread, &code);
  // A std::thread has no exit code of its own, so one that simply returns reports 0.
  EXPECT_EQ(code, 0u);
  other.join();
  CloseHandle(thread);
  CloseHandle(go);
}

TEST(ThreadTest, ExitThreadEndsAThreadTheHostStarted) {
  std::promise<HANDLE> handle;
  std::atomic<bool> unwound{false}, ran_past_exit{false};
  std::thread other([&] {
    SetOnDestruction guard{&unwound};
    HANDLE h = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &h, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    handle.set_value(h);
    // Ends a thread that CreateThread did not start. The unwinding has to run the guard's
    // destructor and stop at the thread's edge, without reaching std::terminate, so that the join
    // below still works and the code 9 can be read.
    ExitThread(9);
    ran_past_exit = true;
  });
  HANDLE thread = handle.get_future().get();
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  other.join();
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 9u);
  EXPECT_TRUE(unwound);
  EXPECT_FALSE(ran_past_exit);
  CloseHandle(thread);
}

DWORD WINAPI ReturnThree(LPVOID) { return 3; }

// The exit status of a thread run to its end: its exit code, or 100 when its handle
// was not signalled in time.
int RunThreadToItsEnd() {
  HANDLE thread = CreateThread(nullptr, 0, ReturnThree, nullptr, 0, nullptr);
  // 101 for a failed creation differs from 100 for a timeout and 3 for success. In the fork test
  // the number travels as a process exit status, so it has to fit in 0 to 255.
  if (!thread) return 101;
  // The wait is finite so that a child whose threads do not run reports 100 instead of leaving its
  // parent stuck in waitpid.
  DWORD result = WaitForSingleObject(thread, 10000);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return result == WAIT_OBJECT_0 ? static_cast<int>(code) : 100;
}

TEST(ThreadTest, AChildOfForkStartsAndEndsThreadsOfItsOwn) {
#if defined(__SANITIZE_ADDRESS__)
  // This AddressSanitizer's allocator takes no lock around fork(): a child forked while
  // another thread frees memory inherits the allocator's lock held and stops at its
  // first allocation. The normal build runs the test.
  GTEST_SKIP() << "fork() of a process with threads is not safe under AddressSanitizer";
#endif
  ASSERT_EQ(RunThreadToItsEnd(), 3);  // the parent's service threads are running
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child leaves through _exit, so it neither returns into the test runner nor runs the exit
  // handlers inherited from the parent.
  if (child == 0) _exit(RunThreadToItsEnd());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Separates a normal exit from death by a signal; WEXITSTATUS has a meaning only for the former.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST(ThreadTest, TheCurrentThreadsOwnHandle) {
  HANDLE self = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  // The duplicate is an ordinary handle with its own value, yet both it and the pseudo handle lead
  // to the same thread id.
  EXPECT_NE(self, GetCurrentThread());
  EXPECT_EQ(GetThreadId(self), GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(self, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  CloseHandle(self);
}

// --- Work after a thread's end -------------------------------------------------------

std::atomic<bool> g_thread_local_destroyed{false};
// Every thread that uses t_note gets an instance of its own. Only one that was armed sets the
// global flag, so the end of unrelated threads is not mistaken for the one being watched.
struct NoteDestruction {
  bool armed = false;
  ~NoteDestruction() {
    if (armed) g_thread_local_destroyed = true;
  }
};
thread_local NoteDestruction t_note;

struct AfterExitProbe {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD exiting_id = 0;
  DWORD running_id = 0;
  bool thread_was_gone = false;
  ~AfterExitProbe() { CloseHandle(done); }
  // The returned function captures this, so the probe must live until the work has run. Both
  // fields are written before done is set, and a test that waits for done first can read them
  // without further locking.
  std::function<void()> Work() {
    return [this] {
      running_id = GetCurrentThreadId();
      thread_was_gone = g_thread_local_destroyed;
      SetEvent(done);
    };
  }
};

DWORD WINAPI ExitAfterHandingOverWork(LPVOID parameter) {
  auto* probe = static_cast<AfterExitProbe*>(parameter);
  // Touching t_note constructs it in this thread, and arming it makes its destruction visible.
  // Since thread-local objects are destroyed as the thread ends, the work can tell whether it runs
  // after that point.
  t_note.armed = true;
  probe->exiting_id = GetCurrentThreadId();
  kv::host::AfterCurrentThreadExits(probe->Work());
  ExitThread(5);
}

TEST(AfterThreadExitTest, WorkRunsOnceTheThreadHasEndedAndBeforeItsHandleIsSignalled) {
  g_thread_local_destroyed = false;
  AfterExitProbe probe;
  HANDLE thread = CreateThread(nullptr, 0, ExitAfterHandingOverWork, &probe, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  // The timeout of zero is the point of the check: the thread's handle is already signalled, so
  // the work must have finished before that happened.
  EXPECT_EQ(WaitForSingleObject(probe.done, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(probe.thread_was_gone);
  EXPECT_NE(probe.running_id, probe.exiting_id);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 5u);
  CloseHandle(thread);
}

TEST(AfterThreadExitTest, WorkHandedOverByAThreadTheHostStartedRunsAtItsEnd) {
  AfterExitProbe probe;
  std::thread other([&] {
    probe.exiting_id = GetCurrentThreadId();
    kv::host::AfterCurrentThreadExits(probe.Work());
  });
  other.join();
  // Unlike the previous test this one waits without a limit, as the join alone is not taken as
  // proof that the work has run.
  ASSERT_EQ(WaitForSingleObject(probe.done, INFINITE), WAIT_OBJECT_0);
  EXPECT_NE(probe.running_id, probe.exiting_id);
}

// --- The end of the process --------------------------------------------------------

struct SlowWork {
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// The event is set before the sleep, so the process begins to exit while this work is still under
// way. The text is written last and appears only if the work was allowed to finish.
DWORD WINAPI HandOverSlowWork(LPVOID parameter) {
  auto* work = static_cast<SlowWork*>(parameter);
  kv::host::AfterCurrentThreadExits([work] {
    SetEvent(work->started);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::fputs("pending work finished\n", stderr);
  });
  return 0;
}

DWORD WINAPI HandOverWorkThatSpeaks(LPVOID) {
  kv::host::AfterCurrentThreadExits([] { std::fputs("work ran\n", stderr); });
  return 0;
}

// The process runs in a child of its own: its services stop for good.
TEST(ProcessExitTest, WorkPendingAfterAThreadsEndFinishesBeforeTheProcessExits) {
  // The threadsafe style runs the test program anew for the child instead of continuing from a
  // bare fork, which matters in a process that already has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SlowWork work;
        CloseHandle(CreateThread(nullptr, 0, HandOverSlowWork, &work, 0, nullptr));
        WaitForSingleObject(work.started, INFINITE);
        ExitProcess(7);
      },
      testing::ExitedWithCode(7), "pending work finished");
}

// The pattern is anchored at the start of the output. Text from the handed-over work would come
// before "ended", because work runs before the thread's handle is signalled, and would break the
// match.
TEST(ProcessExitTest, OnceTheServicesStoppedAThreadStillEndsButItsWorkIsDropped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        kv::host::StopPlatformServices();
        HANDLE thread = CreateThread(nullptr, 0, HandOverWorkThatSpeaks, nullptr, 0, nullptr);
        const bool ended = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
        std::fputs(ended ? "ended\n" : "still running\n", stderr);
        ExitProcess(8);
      },
      testing::ExitedWithCode(8), "^ended");
}

// --- Critical sections, interlocked operations, thread-local storage -------------------

TEST(CriticalSectionTest, ItIsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The second entry by the owner makes the depth 2. Two leaves are needed, and the other thread
  // is refused after the first of them.
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  BOOL other = TRUE;
  std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(other);
  LeaveCriticalSection(&cs);
  std::thread([&] { other = TryEnterCriticalSection(&cs); }).join();
  EXPECT_FALSE(other);  // still held once
  LeaveCriticalSection(&cs);
  // This time the entry succeeds, so the thread must leave again itself. Ending while it held the
  // section would block the contended part below.
  std::thread([&] {
    other = TryEnterCriticalSection(&cs);
    if (other) LeaveCriticalSection(&cs);
  }).join();
  EXPECT_TRUE(other);

  // Contended: increments of a plain counter are not lost.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&cs);
        counter = counter + 1;
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);
}

TEST(InterlockedTest, ResultsAreTheDocumentedOnes) {
  // The value runs 5, 6, 5, 9, 12, stays 12 on the failed comparison and ends at 1. Increment and
  // decrement answer the new value, while the exchange family answers the old one.
  LONG volatile v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);  // the new value
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);  // the old value
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 0), 12);  // no match: unchanged, the value
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);

  // The starting value does not fit in 32 bits, so an operation that handled just the lower half
  // would give a different result.
  LONGLONG volatile w = 0x100000000LL;
  EXPECT_EQ(InterlockedIncrement64(&w), 0x100000001LL);
  EXPECT_EQ(InterlockedCompareExchange64(&w, 2, 0x100000001LL), 0x100000001LL);
  EXPECT_EQ(w, 2);

  int a = 0, b = 0;
  PVOID volatile p = &a;
  // The comparand is null while p holds &a, so nothing is stored and the current pointer comes
  // back.
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &b, nullptr), &a);
  EXPECT_EQ(p, &a);
  EXPECT_EQ(InterlockedExchangePointer(&p, &b), &a);
  EXPECT_EQ(p, &b);

  // Four threads make 10000 increments each without a lock, so a single lost update would leave
  // the total below 40000.
  LONG volatile shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, 40000);
}

TEST(TlsTest, ValuesArePerThreadAndAFreedIndexStartsAgainEmpty) {
  DWORD index = TlsAlloc();
  ASSERT_NE(index, TLS_OUT_OF_INDEXES);
  int mine = 0;
  // A null result may be a stored value or a failure. A successful TlsGetValue therefore clears
  // the last error, and the 123 set here shows that it does.
  SetLastError(123);
  EXPECT_EQ(TlsGetValue(index), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(TlsSetValue(index, &mine));
  EXPECT_EQ(TlsGetValue(index), &mine);
  // Starts non-null so that a null afterwards must come from the other thread's own empty slot.
  LPVOID seen_elsewhere = &mine;
  std::thread([&] { seen_elsewhere = TlsGetValue(index); }).join();
  EXPECT_EQ(seen_elsewhere, nullptr);

  ASSERT_TRUE(TlsFree(index));
  SetLastError(0);
  EXPECT_EQ(TlsGetValue(index), nullptr);
  EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(TlsSetValue(index, &mine));
  EXPECT_FALSE(TlsFree(index));

  // The same index comes back although this thread had stored &mine under it. Its value must be
  // empty again, or the new user of the index would see the old one's pointer.
  DWORD again = TlsAlloc();
  ASSERT_EQ(again, index);  // the lowest free index
  EXPECT_EQ(TlsGetValue(again), nullptr);
  TlsFree(again);
  EXPECT_FALSE(TlsSetValue(TLS_OUT_OF_INDEXES, &mine));
}

}  // namespace
