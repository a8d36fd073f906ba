// Movable memory blocks with a lock count (CMemBlock) over a store of the
// general-purpose heap that keeps the data aligned, and the exception that carries a
// Win32 error code (CExceptSetLastErr). Used by the sibling module-pair loader.
#pragma once
#include "platform/base.h"

// Block results.
inline constexpr LONG kMemBlockOk = 0;
inline constexpr LONG kMemBlockFailed = -100;    // no size, already allocated, or no memory
inline constexpr LONG kMemBlockLocked = -102;    // freed or resized while locked
inline constexpr LONG kMemBlockEmpty = -104;     // nothing to free

// Store results.
inline constexpr LONG kStoreOk = 0;
inline constexpr LONG kStoreBad = -2900;             // null, wrong signature, dead or inconsistent
inline constexpr LONG kStoreResizeLocked = -2901;    // also: unlocking a store that is not locked
inline constexpr LONG kStoreReleaseLocked = -2902;
inline constexpr LONG kStoreAlreadyAllocated = -2903;
inline constexpr LONG kStoreBadAlignOrEmpty = -2905;
inline constexpr LONG kStoreOutOfMemory = -2907;
inline constexpr LONG kStoreNotHeapBlock = -2910;

// CMemBlock allocation flags.
inline constexpr DWORD kMemZeroInit = 0x01;
inline constexpr DWORD kMemAlign2 = 0x02;
inline constexpr DWORD kMemAlign4 = 0x04;
inline constexpr DWORD kMemAlign8 = 0x08;
inline constexpr DWORD kMemAlign64 = 0x40;

// One store per block. The state word holds the lock count (bits 0-13), bit 14 while
// memory is allocated and bit 15 once it was emptied; both bits mark a dead store.
struct MemStore {
  WORD wState;
  WORD wSignature;  // kMemStoreSignature
  void* pOwner;
  DWORD dwAlignKind;  // 1 to 5: 1, 2, 4, 8 and 64 bytes
  LPBYTE pMemory;     // the heap buffer: back pointer, padding, data
};
inline constexpr WORD kMemStoreSignature = 0xABCD;
inline constexpr WORD kStoreLockMask = 0x3FFF;
inline constexpr WORD kStoreAllocated = 0x4000;
inline constexpr WORD kStoreEmptied = 0x8000;

MemStore* StoreCreate(void* pOwner);
LONG StoreAllocate(MemStore* pStore, SIZE_T cb, DWORD dwAlignKind);
LONG StoreResize(MemStore* pStore, SIZE_T cb);
LONG StoreRelease(MemStore* pStore);
// The data pointer after incrementing the lock count; null on failure.
LPVOID StoreLock(MemStore* pStore, LONG* pResult = nullptr);
LONG StoreUnlock(MemStore* pStore);
LONG StoreValidate(const MemStore* pStore);
// Releases the memory when unlocked, marks the store dead and frees it.
LONG StoreDestroy(MemStore* pStore);
// The store that owns a data pointer (read from its back pointer).
MemStore* StoreFromData(LPCVOID pData);

class CMemBlock final {
 public:
  CMemBlock() = default;
  ~CMemBlock();
  CMemBlock(const CMemBlock&) = delete;
  CMemBlock& operator=(const CMemBlock&) = delete;

  // Slots in this order.
  virtual LONG Alloc(SIZE_T cb, DWORD dwFlags);
  virtual LONG Free();
  virtual void* GetPool() const;
  virtual SIZE_T GetSize() const;
  virtual LPVOID Lock();
  // Locks the block; the base pointer and the pointer at the offset.
  virtual LONG LockMany(LPVOID* ppBase, SIZE_T offset, LPVOID* ppAtOffset);
  virtual LONG Realloc(SIZE_T cb, DWORD dwFlags);
  virtual void Fill(BYTE value);
  // TRUE when the block holds nothing or is no longer locked.
  virtual BOOL Unlock();
  virtual BOOL IsValid() const;

 private:
  MemStore* m_pStore = nullptr;
  void* m_pPool = nullptr;  // never set
  SIZE_T m_cbSize = 0;
  DWORD m_dwFlags = 0;
};

// Raised by the loader: carries a Win32 error code, also set as the last error.
class CExceptSetLastErr {
 public:
  explicit CExceptSetLastErr(DWORD dwError);
  DWORD Error() const { return m_dwError; }

 private:
  DWORD m_dwError;
};
