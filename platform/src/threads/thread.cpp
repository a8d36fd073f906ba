// Threads: CreateThread and its trampoline, ExitThread, thread ids and records, and the
// platform's own service threads that finish ended threads.
//
// A thread made by CreateThread is joined by a service thread before its handle is
// signalled, so whoever waits on it knows that it has really ended, stack and all. Work
// handed to AfterCurrentThreadExits runs after that join, on a second service thread,
// before the handle is signalled. Both service threads run code of this library only,
// which is never unloaded.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "threads/kernel_internal.h"
#include "threads/threading.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace kv::host {
namespace {

// Thrown by ExitThread on threads that CreateThread started and caught by their
// trampoline. Deliberately not a std::exception, so handlers for those let it pass.
struct ThreadExitUnwind {
  DWORD exit_code;
};

struct ThreadRecord {
  DWORD id = 0;
  std::shared_ptr<ThreadObject> object;  // made on first use for other threads
  bool started_by_platform = false;
  DWORD exit_code = 0;
  std::vector<std::function<void()>> after_exit;
};

// What is left to do once a thread has ended.
struct Completion {
  bool join = false;
  pthread_t thread{};
  std::shared_ptr<ThreadObject> object;
  DWORD exit_code = 0;
  std::vector<std::function<void()>> after_exit;
};

class CompletionQueue {
 public:
  void Push(Completion c) {
    {
      std::lock_guard lock(lock_);
      items_.push_back(std::move(c));
    }
    ready_.notify_one();
  }
  Completion Pop() {
    std::unique_lock lock(lock_);
    ready_.wait(lock, [&] { return !items_.empty(); });
    Completion c = std::move(items_.front());
    items_.pop_front();
    return c;
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<Completion> items_;
};

struct Services {
  CompletionQueue joins;  // every ended thread, in the order they ended
  CompletionQueue runs;   // those with work to run after their end
};

void SignalEnded(Completion& c) {
  if (!c.object) return;
  std::lock_guard lock(WaitLock());
  c.object->exit_code = c.exit_code;
  c.object->ended = true;
  c.object->WakeWaiters();
}

void JoinLoop(Services* services) {
  for (;;) {
    Completion c = services->joins.Pop();
    if (c.join) pthread_join(c.thread, nullptr);
    if (c.after_exit.empty())
      SignalEnded(c);
    else
      services->runs.Push(std::move(c));
  }
}

// Kept apart from the joins so that work which itself waits for another thread's end
// cannot hold that end up.
void RunLoop(Services* services) {
  for (;;) {
    Completion c = services->runs.Pop();
    for (auto& fn : c.after_exit) {
      try {
        fn();
      } catch (...) {
        // The service thread must outlive whatever one piece of work does.
      }
    }
    c.after_exit.clear();
    SignalEnded(c);
  }
}

// Never destroyed: threads end while the process exits, too. A child of fork() has
// none of its parent's threads, so it starts service threads of its own when it needs
// them (what the parent's still had queued is the parent's business).
std::atomic<Services*> g_services{nullptr};
std::mutex* g_services_lock = nullptr;
std::once_flag g_services_once;

Services& TheServices() {
  std::call_once(g_services_once, [] {
    g_services_lock = new std::mutex;
    pthread_atfork(nullptr, nullptr, [] {
      g_services.store(nullptr);
      g_services_lock = new std::mutex;
    });
  });
  if (Services* services = g_services.load(std::memory_order_acquire)) return *services;
  std::lock_guard guard(*g_services_lock);
  if (Services* services = g_services.load(std::memory_order_relaxed)) return *services;
  auto* services = new Services;
  std::thread(JoinLoop, services).detach();
  std::thread(RunLoop, services).detach();
  g_services.store(services, std::memory_order_release);
  return *services;
}

std::atomic<DWORD> g_next_thread_id{4};

thread_local DWORD t_thread_id = 0;
thread_local ThreadRecord* t_record = nullptr;
thread_local bool t_torn_down = false;

void FinishCurrentThread(bool join_self);

// Its destructor notices the end of a thread that CreateThread did not start.
struct ThreadEndWatch {
  bool armed = false;
  ~ThreadEndWatch() {
    if (armed && t_record) FinishCurrentThread(false);
  }
};
thread_local ThreadEndWatch t_end_watch;

ThreadRecord* CurrentRecord() {
  if (t_record) return t_record;
  if (t_torn_down) return nullptr;
  t_record = new ThreadRecord;
  t_record->id = CurrentThreadId();
  t_end_watch.armed = true;
  return t_record;
}

void FinishCurrentThread(bool join_self) {
  ThreadRecord* record = t_record;
  t_record = nullptr;
  t_torn_down = true;
  {
    std::lock_guard lock(WaitLock());
    AbandonMutexesOf(record->id);
  }
  Completion c;
  c.join = join_self;
  if (join_self) c.thread = pthread_self();
  c.object = std::move(record->object);
  c.exit_code = record->exit_code;
  c.after_exit = std::move(record->after_exit);
  delete record;
  if (c.join || c.object || !c.after_exit.empty()) TheServices().joins.Push(std::move(c));
}

struct StartBlock {
  std::shared_ptr<ThreadObject> object;
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
};

void* ThreadTrampoline(void* raw) {
  std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(raw));
  std::shared_ptr<ThreadObject> object = std::move(start->object);
  LPTHREAD_START_ROUTINE routine = start->routine;
  LPVOID parameter = start->parameter;
  start.reset();

  t_thread_id = object->id();
  ThreadRecord* record = CurrentRecord();
  record->object = object;
  record->started_by_platform = true;
  {
    std::unique_lock lock(WaitLock());
    object->resumed.wait(lock, [&] { return object->suspend_count == 0; });
  }
  object.reset();

  DWORD exit_code;
  try {
    exit_code = routine(parameter);
  } catch (const ThreadExitUnwind& exit) {
    exit_code = exit.exit_code;
  }
  t_record->exit_code = exit_code;
  FinishCurrentThread(true);
  return nullptr;
}

// Stacks smaller than this are raised to it: the host's code needs more than a
// system's thread would.
constexpr size_t kMinimumStack = 2u << 20;

}  // namespace

DWORD CurrentThreadId() {
  if (t_thread_id == 0) t_thread_id = g_next_thread_id.fetch_add(4);
  return t_thread_id;
}

std::shared_ptr<ThreadObject> CurrentThreadObject() {
  ThreadRecord* record = CurrentRecord();
  if (!record) return nullptr;
  if (!record->object) record->object = std::make_shared<ThreadObject>(record->id);
  return record->object;
}

void WatchCurrentThread() { CurrentRecord(); }

void AfterCurrentThreadExits(std::function<void()> fn) {
  if (!fn) return;
  ThreadRecord* record = CurrentRecord();
  if (record) {
    record->after_exit.push_back(std::move(fn));
    return;
  }
  // The thread is already past its end: run it now, still on a service thread.
  Completion c;
  c.after_exit.push_back(std::move(fn));
  TheServices().joins.Push(std::move(c));
}

}  // namespace kv::host

using kv::host::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId) {
  (void)lpThreadAttributes;
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  kv::host::TheServices();
  auto object = std::make_shared<ThreadObject>(kv::host::g_next_thread_id.fetch_add(4));
  if (dwCreationFlags & CREATE_SUSPENDED) object->suspend_count = 1;
  auto* start = new kv::host::StartBlock{object, lpStartAddress, lpParameter};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (dwStackSize != 0) {
    constexpr size_t kGranule = 64u << 10;
    size_t size = std::max<size_t>(dwStackSize, kv::host::kMinimumStack);
    size = (size + kGranule - 1) / kGranule * kGranule;
    pthread_attr_setstacksize(&attr, size);
  }
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, kv::host::ThreadTrampoline, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete start;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (lpThreadId) *lpThreadId = object->id();
  return kv::host::InsertHandle(std::move(object));
}

void ExitThread(DWORD dwExitCode) {
  kv::host::ThreadRecord* record = kv::host::CurrentRecord();
  if (record && record->started_by_platform) throw kv::host::ThreadExitUnwind{dwExitCode};
  // Any other thread: unwind it the host's way; its end is noticed by its record.
  if (record) record->exit_code = dwExitCode;
  pthread_exit(nullptr);
}

DWORD GetCurrentThreadId(void) { return kv::host::CurrentThreadId(); }

DWORD GetThreadId(HANDLE Thread) {
  auto object = kv::host::ResolveHandleAs<ThreadObject>(Thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->id();
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto object = kv::host::ResolveHandleAs<ThreadObject>(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(kv::host::WaitLock());
  *lpExitCode = object->ended ? object->exit_code : STILL_ACTIVE;
  return TRUE;
}

DWORD ResumeThread(HANDLE hThread) {
  auto object = kv::host::ResolveHandleAs<ThreadObject>(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard lock(kv::host::WaitLock());
  DWORD previous = object->suspend_count;
  if (previous > 0 && --object->suspend_count == 0) object->resumed.notify_all();
  return previous;
}
