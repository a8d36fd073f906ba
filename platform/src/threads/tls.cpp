// Thread-local storage slots. Each slot has a generation that changes when it is
// allocated, so a value stored under an earlier use of the index reads as null.
#include <array>
#include <atomic>
#include <mutex>

#include "threads/kernel_internal.h"
#include "platform/lasterror.h"
#include "platform/threads.h"

namespace {

constexpr DWORD kSlotCount = 1088;

struct SlotTable {
  std::mutex lock;  // serialises allocation
  std::array<std::atomic<bool>, kSlotCount> used{};
  std::array<std::atomic<uint64_t>, kSlotCount> generation{};
};

SlotTable& Slots() {
  static SlotTable* slots = new SlotTable;
  return *slots;
}

struct ThreadValue {
  uint64_t generation = 0;
  LPVOID value = nullptr;
};

using ThreadValues = std::array<ThreadValue, kSlotCount>;

// A plain pointer, so that it can be read safely from other thread-local destructors;
// the holder frees the values when the thread ends.
thread_local ThreadValues* t_values = nullptr;
struct ValuesHolder {
  bool armed = false;
  ~ValuesHolder() {
    delete t_values;
    t_values = nullptr;
  }
};
thread_local ValuesHolder t_values_holder;

bool IsAllocated(DWORD index) {
  return index < kSlotCount && Slots().used[index].load(std::memory_order_acquire);
}

}  // namespace

DWORD TlsAlloc(void) {
  SlotTable& slots = Slots();
  std::lock_guard lock(slots.lock);
  for (DWORD i = 0; i < kSlotCount; ++i) {
    if (slots.used[i].load(std::memory_order_relaxed)) continue;
    slots.generation[i].fetch_add(1, std::memory_order_relaxed);
    slots.used[i].store(true, std::memory_order_release);
    return i;
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD dwTlsIndex) {
  SlotTable& slots = Slots();
  std::lock_guard lock(slots.lock);
  if (!IsAllocated(dwTlsIndex)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  slots.used[dwTlsIndex].store(false, std::memory_order_release);
  return TRUE;
}

LPVOID TlsGetValue(DWORD dwTlsIndex) {
  if (!IsAllocated(dwTlsIndex)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  if (!t_values) return nullptr;
  const ThreadValue& slot = (*t_values)[dwTlsIndex];
  return slot.generation == Slots().generation[dwTlsIndex].load(std::memory_order_relaxed) ? slot.value : nullptr;
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  if (!IsAllocated(dwTlsIndex)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!t_values) {
    t_values_holder.armed = true;  // its destructor frees the values
    t_values = new ThreadValues;
  }
  ThreadValue& slot = (*t_values)[dwTlsIndex];
  slot.generation = Slots().generation[dwTlsIndex].load(std::memory_order_relaxed);
  slot.value = lpTlsValue;
  return TRUE;
}
