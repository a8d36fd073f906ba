// Memory: private heaps, the process heap, and the local and global memory calls on
// top of it. Every block is known to its heap, so a block of another heap or a pointer
// that is no block is refused (ERROR_INVALID_PARAMETER) instead of corrupting memory.
// Movable memory has handles that are distinct from the data pointers.
#pragma once
#include "platform/base.h"

// ---- Heaps -----------------------------------------------------------------------------

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GROWABLE 0x00000002
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010
#define HEAP_CREATE_ENABLE_EXECUTE 0x00040000

// maximum_size 0: the heap grows as needed; otherwise its blocks together never hold
// more than that many bytes.
KV_EXTERN_C KV_API HANDLE WINAPI HeapCreate(DWORD options, SIZE_T initial_size, SIZE_T maximum_size);
// Frees every block of the heap. The process heap cannot be destroyed.
KV_EXTERN_C KV_API BOOL WINAPI HeapDestroy(HANDLE heap);
KV_EXTERN_C KV_API HANDLE WINAPI GetProcessHeap(void);
// A block of 0 bytes is a valid, distinct block.
KV_EXTERN_C KV_API LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// With HEAP_ZERO_MEMORY a grown block's new bytes are zero; with
// HEAP_REALLOC_IN_PLACE_ONLY the block does not move (or the call fails).
KV_EXTERN_C KV_API LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
// Freeing NULL succeeds and does nothing.
KV_EXTERN_C KV_API BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// (SIZE_T)-1 when the block is not one of the heap's.
KV_EXTERN_C KV_API SIZE_T WINAPI HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
// With a block: TRUE when it is a live block of this heap. With NULL: checks every block.
KV_EXTERN_C KV_API BOOL WINAPI HeapValidate(HANDLE heap, DWORD flags, LPCVOID block);

// ---- Local and global memory -----------------------------------------------------------
// One implementation serves both families, as on 32- and 64-bit Windows.

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_DISCARDED 0x4000
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED

// Fixed memory: the handle is the pointer. Movable memory: a handle to lock; a movable
// block of 0 bytes starts discarded.
KV_EXTERN_C KV_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Fixed memory moves only with GMEM_MOVEABLE; movable memory moves unless locked. Size 0
// discards an unlocked movable block. GMEM_MODIFY changes only the discardable flag.
KV_EXTERN_C KV_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// NULL on success; the handle itself when it is not valid.
KV_EXTERN_C KV_API HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
KV_EXTERN_C KV_API LPVOID WINAPI GlobalLock(HGLOBAL mem);
// TRUE while still locked; FALSE with last error NO_ERROR once unlocked, or
// ERROR_NOT_LOCKED when it was not locked.
KV_EXTERN_C KV_API BOOL WINAPI GlobalUnlock(HGLOBAL mem);
KV_EXTERN_C KV_API SIZE_T WINAPI GlobalSize(HGLOBAL mem);
KV_EXTERN_C KV_API UINT WINAPI GlobalFlags(HGLOBAL mem);
// The handle of a pointer that GlobalLock gave (or the fixed block itself).
KV_EXTERN_C KV_API HGLOBAL WINAPI GlobalHandle(LPCVOID mem);

KV_EXTERN_C KV_API HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
KV_EXTERN_C KV_API HLOCAL WINAPI LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags);
KV_EXTERN_C KV_API HLOCAL WINAPI LocalFree(HLOCAL mem);
KV_EXTERN_C KV_API LPVOID WINAPI LocalLock(HLOCAL mem);
// As GlobalUnlock, except that fixed memory answers FALSE with ERROR_NOT_LOCKED.
KV_EXTERN_C KV_API BOOL WINAPI LocalUnlock(HLOCAL mem);
KV_EXTERN_C KV_API SIZE_T WINAPI LocalSize(HLOCAL mem);
KV_EXTERN_C KV_API UINT WINAPI LocalFlags(HLOCAL mem);
KV_EXTERN_C KV_API HLOCAL WINAPI LocalHandle(LPCVOID mem);

// ---- Memory blocks -----------------------------------------------------------------------

#define MoveMemory(dst, src, len) __builtin_memmove((dst), (src), (len))
#define CopyMemory(dst, src, len) __builtin_memcpy((dst), (src), (len))
#define FillMemory(dst, len, fill) __builtin_memset((dst), (fill), (len))
#define ZeroMemory(dst, len) __builtin_memset((dst), 0, (len))
#define RtlMoveMemory MoveMemory
#define RtlCopyMemory CopyMemory
#define RtlFillMemory FillMemory
#define RtlZeroMemory ZeroMemory
// Zeroing that the compiler may not drop as a dead store.
inline PVOID SecureZeroMemory(PVOID ptr, SIZE_T cnt) {
  volatile BYTE* p = static_cast<volatile BYTE*>(ptr);
  while (cnt--) *p++ = 0;
  return ptr;
}
