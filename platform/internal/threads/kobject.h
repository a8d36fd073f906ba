// Kernel objects behind HANDLE values, for the parts of the platform that hand out
// handles (threads, events, files, ...). Objects are reference counted: every handle
// holds one reference, and so does every operation in progress on the object, so
// closing a handle while another thread uses the object is safe.
//
// Handle values are never reused within a process, so a closed handle stays invalid
// and is reported as ERROR_INVALID_HANDLE rather than reaching an unrelated object.
#pragma once
#ifndef KV_IMPORTS_THREADS
#error "internals of the platform module threads: for the modules that import it"
#endif

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base.h"

namespace kv::host {

namespace detail {
struct Waiter;
}

enum class KernelObjectType { kProcess, kThread, kEvent, kSemaphore, kMutex, kFile, kFileMapping, kOther };

class KernelObject {
 public:
  explicit KernelObject(KernelObjectType type) : type_(type) {}
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject() = default;

  KernelObjectType type() const { return type_; }

 private:
  KernelObjectType type_;
};

// An object that WaitForSingleObject and WaitForMultipleObjects can wait on. All
// waitable state is guarded by one process-wide lock (WaitLock()); the two hooks are
// called with it held. After any change that may make the object signalled, call
// WakeWaiters() with the lock held: it hands the object to the blocked waiters that it
// now satisfies, in the order they started waiting.
class WaitableObject : public KernelObject {
 public:
  using KernelObject::KernelObject;

  // Whether a wait by the given thread would be satisfied now.
  virtual bool IsSignalledFor(DWORD thread_id) const = 0;
  // Completes a satisfied wait (an auto-reset event resets, a semaphore counts down,
  // a mutex gets its owner). Answers true when the wait is to report WAIT_ABANDONED.
  virtual bool Acquire(DWORD thread_id) {
    (void)thread_id;
    return false;
  }

  void WakeWaiters();

 private:
  friend struct detail::Waiter;
  friend class WaitMachinery;
  std::vector<detail::Waiter*> waiters_;  // blocked waits, oldest first; guarded by WaitLock()
};

std::mutex& WaitLock();

// A new handle that holds a reference on the object; null when the object is null.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null for an invalid or closed handle (the caller
// reports ERROR_INVALID_HANDLE). Pseudo handles are not looked up here.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

// As LookupHandle, but also resolves GetCurrentThread() and GetCurrentProcess() to the
// calling thread's and the process's object.
std::shared_ptr<KernelObject> ResolveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

template <class T>
std::shared_ptr<T> ResolveHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(ResolveHandle(handle));
}

// Removes a handle; answers false for an invalid or closed one. The object goes when
// its last reference does.
bool RemoveHandle(HANDLE handle);

}  // namespace kv::host
