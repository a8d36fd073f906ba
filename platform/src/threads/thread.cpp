// Threads: CreateThread and its trampoline, ExitThread, thread ids and records, and the
// platform's own service threads that finish ended threads.
//
// A thread made by CreateThread is joined by a service thread before its handle is
// signalled, so whoever waits on it knows that it has really ended, stack and all. Work
// handed to AfterCurrentThreadExits runs after that join, on a second service thread,
// before the handle is signalled. Both service threads run code of this library only,
// which is never unloaded.
//
// The process ends in order: before its exit handlers and static destructors run, the
// service threads finish what they have pending (the unloads of modules among it) and
// stop. A thread that ends after that is signalled at once and its work is dropped: no
// module is unloaded under the exiting thread, which may be running that module's
// destructors.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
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
  // The next completion; none once the queue is closed and empty.
  std::optional<Completion> Pop() {
    std::unique_lock lock(lock_);
    ready_.wait(lock, [&] { return !items_.empty() || closed_; });
    if (items_.empty()) return std::nullopt;
    Completion c = std::move(items_.front());
    items_.pop_front();
    return c;
  }
  void Close() {
    {
      std::lock_guard lock(lock_);
      closed_ = true;
    }
    ready_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<Completion> items_;
  bool closed_ = false;
};

// Long enough for any unload; a process whose pending work hangs still ends.
constexpr std::chrono::seconds kExitDrainLimit{5};

struct Services {
  CompletionQueue joins;  // every ended thread, in the order they ended
  CompletionQueue runs;   // those with work to run after their end

  std::mutex lock;  // guards what follows
  std::condition_variable changed;
  size_t pending = 0;  // completions handed in and not yet signalled
  bool stopped = false;
  int loops = 2;  // service loops still running
};

void SignalEnded(Completion& c) {
  if (!c.object) return;
  std::lock_guard lock(WaitLock());
  c.object->exit_code = c.exit_code;
  c.object->ended = true;
  c.object->WakeWaiters();
}

void Finished(Services* services, Completion& c) {
  SignalEnded(c);
  std::lock_guard lock(services->lock);
  --services->pending;
  services->changed.notify_all();
}

void LoopEnded(Services* services) {
  std::lock_guard lock(services->lock);
  --services->loops;
  services->changed.notify_all();
}

void JoinLoop(Services* services) {
  while (std::optional<Completion> c = services->joins.Pop()) {
    if (c->join) pthread_join(c->thread, nullptr);
    if (c->after_exit.empty())
      Finished(services, *c);
    else
      services->runs.Push(std::move(*c));
  }
  LoopEnded(services);
}

// Kept apart from the joins so that work which itself waits for another thread's end
// cannot hold that end up.
void RunLoop(Services* services) {
  while (std::optional<Completion> c = services->runs.Pop()) {
    for (auto& fn : c->after_exit) {
      try {
        fn();
      } catch (...) {
        // The service thread must outlive whatever one piece of work does.
      }
    }
    c->after_exit.clear();
    Finished(services, *c);
  }
  LoopEnded(services);
}

// Finishes the pending completions and stops both service loops (each wait bounded).
void StopServices(Services* services) {
  std::unique_lock lock(services->lock);
  if (services->stopped) return;
  services->changed.wait_for(lock, kExitDrainLimit, [&] { return services->pending == 0; });
  services->stopped = true;
  lock.unlock();
  services->joins.Close();
  services->runs.Close();
  lock.lock();
  services->changed.wait_for(lock, kExitDrainLimit, [&] { return services->loops == 0; });
}

// Never destroyed: threads end while the process exits, too. A child of fork() has
// none of its parent's threads, so it starts service threads of its own when it needs
// them (what the parent's still had queued is the parent's business).
std::atomic<Services*> g_services{nullptr};
// Set once the process has begun to end: no new work is taken from then on.
std::atomic<bool> g_process_ending{false};
std::mutex* g_services_lock = nullptr;
std::once_flag g_services_once;

// For programs that return from main instead of calling ExitProcess: it runs before
// the exit handlers registered after the service threads started (those of modules
// loaded since among them).
void StopServicesAtExit() { StopPlatformServices(); }

Services& TheServices() {
  std::call_once(g_services_once, [] {
    g_services_lock = new std::mutex;
    pthread_atfork(nullptr, nullptr, [] {
      g_services.store(nullptr);
      g_services_lock = new std::mutex;
    });
    std::atexit(StopServicesAtExit);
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

// Hands a completion to the service threads; once they have stopped the thread's end is
// signalled here and its work dropped (the process is ending).
void Submit(Completion c) {
  Services& services = TheServices();
  {
    std::lock_guard lock(services.lock);
    if (!services.stopped && !g_process_ending.load()) {
      ++services.pending;
      services.joins.Push(std::move(c));
      return;
    }
  }
  if (c.join) pthread_detach(c.thread);
  SignalEnded(c);
}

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
  if (c.join || c.object || !c.after_exit.empty()) Submit(std::move(c));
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
  Submit(std::move(c));
}

void StopPlatformServices() {
  g_process_ending.store(true);
  if (Services* services = g_services.load(std::memory_order_acquire)) StopServices(services);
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

void ExitProcess(UINT uExitCode) {
  kv::host::StopPlatformServices();
  std::exit(static_cast<int>(uExitCode));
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
