#include "core/mem_block.h"

#include <cstring>

#include "platform/heap.h"
#include "platform/lasterror.h"

namespace {

constexpr SIZE_T kBackPointer = sizeof(void*);

SIZE_T AlignmentOf(DWORD kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 64;
    default: return 0;
  }
}

// The data of a buffer: aligned upwards after the back pointer.
LPBYTE DataOf(LPBYTE memory, DWORD kind) {
  SIZE_T align = AlignmentOf(kind);
  auto at = reinterpret_cast<ULONG_PTR>(memory) + kBackPointer;
  at = (at + align - 1) & ~static_cast<ULONG_PTR>(align - 1);
  return reinterpret_cast<LPBYTE>(at);
}

void SetBackPointer(MemStore* pStore) {
  LPBYTE data = DataOf(pStore->pMemory, pStore->dwAlignKind);
  std::memcpy(data - kBackPointer, &pStore, sizeof(pStore));
}

bool IsAllocated(const MemStore* p) { return (p->wState & kStoreAllocated) != 0; }
WORD LockCount(const MemStore* p) { return static_cast<WORD>(p->wState & kStoreLockMask); }

}  // namespace

MemStore* StoreCreate(void* pOwner) {
  auto* p = static_cast<MemStore*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(MemStore)));
  if (!p) return nullptr;
  p->wSignature = kMemStoreSignature;
  p->pOwner = pOwner;
  return p;
}

LONG StoreValidate(const MemStore* pStore) {
  if (!pStore || pStore->wSignature != kMemStoreSignature) return kStoreBad;
  WORD dead = kStoreAllocated | kStoreEmptied;
  if ((pStore->wState & dead) == dead) return kStoreBad;
  if (IsAllocated(pStore) != (pStore->pMemory != nullptr)) return kStoreBad;
  if (pStore->pMemory && !HeapValidate(GetProcessHeap(), 0, pStore->pMemory)) return kStoreNotHeapBlock;
  return kStoreOk;
}

LONG StoreAllocate(MemStore* pStore, SIZE_T cb, DWORD dwAlignKind) {
  if (LONG r = StoreValidate(pStore)) return r;
  if (IsAllocated(pStore)) return kStoreAlreadyAllocated;
  SIZE_T align = AlignmentOf(dwAlignKind);
  if (align == 0) return kStoreBadAlignOrEmpty;
  auto* memory = static_cast<LPBYTE>(HeapAlloc(GetProcessHeap(), 0, cb + kBackPointer + align - 1));
  if (!memory) return kStoreOutOfMemory;
  pStore->pMemory = memory;
  pStore->dwAlignKind = dwAlignKind;
  pStore->wState = kStoreAllocated;
  SetBackPointer(pStore);
  return kStoreOk;
}

LONG StoreResize(MemStore* pStore, SIZE_T cb) {
  if (LONG r = StoreValidate(pStore)) return r;
  if (!IsAllocated(pStore)) return kStoreBadAlignOrEmpty;
  if (LockCount(pStore)) return kStoreResizeLocked;
  HANDLE heap = GetProcessHeap();
  SIZE_T offset = static_cast<SIZE_T>(DataOf(pStore->pMemory, pStore->dwAlignKind) - pStore->pMemory);
  SIZE_T oldData = HeapSize(heap, 0, pStore->pMemory) - offset;
  SIZE_T align = AlignmentOf(pStore->dwAlignKind);
  auto* memory = static_cast<LPBYTE>(HeapReAlloc(heap, 0, pStore->pMemory, cb + kBackPointer + align - 1));
  if (!memory) return kStoreOutOfMemory;
  pStore->pMemory = memory;
  // The heap keeps the bytes at the same offset from the buffer's start, which need not
  // be aligned in the new buffer: move them where the data belongs.
  LPBYTE data = DataOf(memory, pStore->dwAlignKind);
  if (data != memory + offset) std::memmove(data, memory + offset, oldData < cb ? oldData : cb);
  SetBackPointer(pStore);
  return kStoreOk;
}

LONG StoreRelease(MemStore* pStore) {
  if (LONG r = StoreValidate(pStore)) return r;
  if (!IsAllocated(pStore)) return kStoreBadAlignOrEmpty;
  if (LockCount(pStore)) return kStoreReleaseLocked;
  HeapFree(GetProcessHeap(), 0, pStore->pMemory);
  pStore->pMemory = nullptr;
  pStore->wState = kStoreEmptied;
  return kStoreOk;
}

LPVOID StoreLock(MemStore* pStore, LONG* pResult) {
  LONG r = StoreValidate(pStore);
  if (r == kStoreOk && !IsAllocated(pStore)) r = kStoreBadAlignOrEmpty;
  if (r == kStoreOk && LockCount(pStore) == kStoreLockMask) r = kStoreBad;
  if (pResult) *pResult = r;
  if (r != kStoreOk) return nullptr;
  ++pStore->wState;
  return DataOf(pStore->pMemory, pStore->dwAlignKind);
}

LONG StoreUnlock(MemStore* pStore) {
  if (LONG r = StoreValidate(pStore)) return r;
  if (LockCount(pStore) == 0) return kStoreResizeLocked;
  --pStore->wState;
  return kStoreOk;
}

LONG StoreDestroy(MemStore* pStore) {
  if (LONG r = StoreValidate(pStore)) return r;
  if (LockCount(pStore)) return kStoreReleaseLocked;
  if (IsAllocated(pStore)) StoreRelease(pStore);
  pStore->wState = kStoreAllocated | kStoreEmptied;
  pStore->wSignature = 0;
  HeapFree(GetProcessHeap(), 0, pStore);
  return kStoreOk;
}

MemStore* StoreFromData(LPCVOID pData) {
  if (!pData) return nullptr;
  MemStore* p = nullptr;
  std::memcpy(&p, static_cast<const BYTE*>(pData) - kBackPointer, sizeof(p));
  return p;
}

CMemBlock::~CMemBlock() {
  if (!m_pStore) return;
  // Whatever is still locked goes with the block.
  if (StoreValidate(m_pStore) == kStoreOk) m_pStore->wState = static_cast<WORD>(m_pStore->wState & ~kStoreLockMask);
  StoreDestroy(m_pStore);
  m_pStore = nullptr;
}

LONG CMemBlock::Alloc(SIZE_T cb, DWORD dwFlags) {
  if (cb == 0 || (m_pStore && IsAllocated(m_pStore))) return kMemBlockFailed;
  m_dwFlags = dwFlags;
  DWORD kind = 1;
  switch (dwFlags & (kMemAlign2 | kMemAlign4 | kMemAlign8 | kMemAlign64)) {
    case kMemAlign2: kind = 2; break;
    case kMemAlign4: kind = 3; break;
    case kMemAlign8: kind = 4; break;
    case kMemAlign64: kind = 5; break;
    default: kind = 1; break;
  }
  if (!m_pStore) m_pStore = StoreCreate(this);
  if (!m_pStore || StoreAllocate(m_pStore, cb, kind) != kStoreOk) return kMemBlockFailed;
  m_cbSize = cb;
  if (dwFlags & kMemZeroInit) {
    if (LPVOID p = StoreLock(m_pStore)) {
      std::memset(p, 0, cb);
      StoreUnlock(m_pStore);
    }
  }
  return kMemBlockOk;
}

LONG CMemBlock::Free() {
  if (!m_pStore || !IsAllocated(m_pStore)) return kMemBlockEmpty;
  if (LockCount(m_pStore)) return kMemBlockLocked;
  StoreRelease(m_pStore);
  m_cbSize = 0;
  return kMemBlockOk;
}

void* CMemBlock::GetPool() const { return m_pPool; }

SIZE_T CMemBlock::GetSize() const { return m_cbSize; }

LPVOID CMemBlock::Lock() {
  if (!m_pStore || !IsAllocated(m_pStore)) return nullptr;
  return StoreLock(m_pStore);
}

LONG CMemBlock::LockMany(LPVOID* ppBase, SIZE_T offset, LPVOID* ppAtOffset) {
  auto* p = static_cast<LPBYTE>(Lock());
  if (!p) return kMemBlockFailed;
  if (ppBase) *ppBase = p;
  if (ppAtOffset) *ppAtOffset = offset < m_cbSize ? p + offset : nullptr;
  return kMemBlockOk;
}

LONG CMemBlock::Realloc(SIZE_T cb, DWORD dwFlags) {
  if (!m_pStore || !IsAllocated(m_pStore)) return Alloc(cb, dwFlags);
  if (cb == 0) return kMemBlockFailed;
  if (LockCount(m_pStore)) return kMemBlockLocked;
  SIZE_T old = m_cbSize;
  if (StoreResize(m_pStore, cb) != kStoreOk) return kMemBlockFailed;
  m_cbSize = cb;
  if ((dwFlags & kMemZeroInit) && cb > old) {
    if (auto* p = static_cast<LPBYTE>(StoreLock(m_pStore))) {
      std::memset(p + old, 0, cb - old);
      StoreUnlock(m_pStore);
    }
  }
  return kMemBlockOk;
}

void CMemBlock::Fill(BYTE value) {
  if (LPVOID p = Lock()) {
    std::memset(p, value, m_cbSize);
    Unlock();
  }
}

BOOL CMemBlock::Unlock() {
  if (!m_pStore || !IsAllocated(m_pStore)) return TRUE;
  StoreUnlock(m_pStore);
  return LockCount(m_pStore) == 0;
}

BOOL CMemBlock::IsValid() const {
  return m_pStore && IsAllocated(m_pStore) && StoreValidate(m_pStore) == kStoreOk;
}

CExceptSetLastErr::CExceptSetLastErr(DWORD dwError) : m_dwError(dwError) { SetLastError(dwError); }
