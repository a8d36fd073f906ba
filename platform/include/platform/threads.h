// Kernel handles, threads, waits, events, semaphores, mutexes, critical sections,
// interlocked operations and thread-local storage.
#pragma once
#include "platform/base.h"

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// Object access rights. Access is not checked: every handle can do everything.
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u
#define SEMAPHORE_MODIFY_STATE 0x0002u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define THREAD_TERMINATE 0x0001u
#define THREAD_SUSPEND_RESUME 0x0002u
#define THREAD_QUERY_INFORMATION 0x0040u
#define THREAD_ALL_ACCESS 0x001FFFFFu
#define PROCESS_ALL_ACCESS 0x001FFFFFu

#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u
#define STILL_ACTIVE 259u

#define MAXIMUM_WAIT_OBJECTS 64u
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu

// Handles. CloseHandle and DuplicateHandle serve every kernel object; the two pseudo
// handles need no closing (closing them does nothing and succeeds).
KV_EXTERN_C KV_API BOOL CloseHandle(HANDLE hObject);
KV_EXTERN_C KV_API BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle,
                                        HANDLE hTargetProcessHandle, LPHANDLE lpTargetHandle,
                                        DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);
KV_EXTERN_C KV_API HANDLE GetCurrentProcess(void);
KV_EXTERN_C KV_API HANDLE GetCurrentThread(void);

// Threads. A stack size below what the host's code needs is raised to it;
// CREATE_SUSPENDED holds the thread before its start routine until ResumeThread.
KV_EXTERN_C KV_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                       LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                       DWORD dwCreationFlags, LPDWORD lpThreadId);
// Ends the calling thread: its stack is unwound (destructors run) and its handle is
// signalled once it has really ended.
KV_EXTERN_C KV_API __attribute__((noreturn)) void ExitThread(DWORD dwExitCode);
// Ends the process with the exit code. Before its exit handlers and static destructors
// run, the platform finishes the work it has pending after ended threads (module unloads
// among it) and stops its own service threads; modules are then no longer unloaded.
KV_EXTERN_C KV_API __attribute__((noreturn)) void ExitProcess(UINT uExitCode);
KV_EXTERN_C KV_API DWORD GetCurrentThreadId(void);
KV_EXTERN_C KV_API DWORD GetThreadId(HANDLE Thread);
KV_EXTERN_C KV_API BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
KV_EXTERN_C KV_API DWORD ResumeThread(HANDLE hThread);

// Waits. A thread handle is signalled when its thread has ended; a mutex whose owner
// ended without releasing it gives WAIT_ABANDONED to the next waiter.
KV_EXTERN_C KV_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
KV_EXTERN_C KV_API DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
KV_EXTERN_C KV_API DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                DWORD dwMilliseconds);
KV_EXTERN_C KV_API DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                  DWORD dwMilliseconds, BOOL bAlertable);

// Events, semaphores and mutexes. Named objects are shared by name within the process;
// creating one that exists opens it and sets ERROR_ALREADY_EXISTS (a name held by an
// object of another kind fails with ERROR_INVALID_HANDLE).
KV_EXTERN_C KV_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                       BOOL bInitialState, LPCWSTR lpName);
KV_EXTERN_C KV_API HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                       BOOL bInitialState, LPCSTR lpName);
KV_EXTERN_C KV_API HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
KV_EXTERN_C KV_API HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
KV_EXTERN_C KV_API BOOL SetEvent(HANDLE hEvent);
KV_EXTERN_C KV_API BOOL ResetEvent(HANDLE hEvent);
KV_EXTERN_C KV_API BOOL PulseEvent(HANDLE hEvent);

KV_EXTERN_C KV_API HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                                           LONG lMaximumCount, LPCWSTR lpName);
KV_EXTERN_C KV_API HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                                           LONG lMaximumCount, LPCSTR lpName);
KV_EXTERN_C KV_API HANDLE OpenSemaphoreW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
KV_EXTERN_C KV_API BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

KV_EXTERN_C KV_API HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner,
                                       LPCWSTR lpName);
KV_EXTERN_C KV_API HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner,
                                       LPCSTR lpName);
KV_EXTERN_C KV_API HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
KV_EXTERN_C KV_API BOOL ReleaseMutex(HANDLE hMutex);

// Critical sections: recursive locks held entirely in the record (no allocation), so a
// record that is never deleted leaks nothing. The field names follow the system's; their
// meaning here is the platform's own.
typedef struct _RTL_CRITICAL_SECTION {
  PVOID DebugInfo;
  LONG LockCount;       // 0 free, 1 held, 2 held with threads waiting
  LONG RecursionCount;  // entries by the owner
  HANDLE OwningThread;  // the owner's thread id
  HANDLE LockSemaphore;
  ULONG_PTR SpinCount;
} RTL_CRITICAL_SECTION, *PRTL_CRITICAL_SECTION, CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

static_assert(sizeof(CRITICAL_SECTION) == 40, "CRITICAL_SECTION layout");

KV_EXTERN_C KV_API void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
KV_EXTERN_C KV_API BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection,
                                                              DWORD dwSpinCount);
KV_EXTERN_C KV_API void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
KV_EXTERN_C KV_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
KV_EXTERN_C KV_API void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
KV_EXTERN_C KV_API void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// Thread-local storage. TlsGetValue sets ERROR_SUCCESS when it succeeds, since a null
// value is valid; a freed index reads as null in every thread once it is allocated again.
KV_EXTERN_C KV_API DWORD TlsAlloc(void);
KV_EXTERN_C KV_API BOOL TlsFree(DWORD dwTlsIndex);
KV_EXTERN_C KV_API LPVOID TlsGetValue(DWORD dwTlsIndex);
KV_EXTERN_C KV_API BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);

// Interlocked operations: atomic with a full barrier, as the system's.
inline LONG InterlockedIncrement(LONG volatile* Addend) { return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* Addend) { return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* Target, LONG Value) {
  return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* Addend, LONG Value) {
  return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comperand) {
  __atomic_compare_exchange_n(Destination, &Comperand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return Comperand;
}
inline LONGLONG InterlockedIncrement64(LONGLONG volatile* Addend) {
  return __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedDecrement64(LONGLONG volatile* Addend) {
  return __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedExchange64(LONGLONG volatile* Target, LONGLONG Value) {
  return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* Addend, LONGLONG Value) {
  return __atomic_fetch_add(Addend, Value, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedCompareExchange64(LONGLONG volatile* Destination, LONGLONG Exchange,
                                             LONGLONG Comperand) {
  __atomic_compare_exchange_n(Destination, &Comperand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return Comperand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value) {
  return __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comperand) {
  __atomic_compare_exchange_n(Destination, &Comperand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return Comperand;
}
