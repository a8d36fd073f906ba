// The doubly linked lists of records that the quick sets and the watermark pool keep:
// records allocated zero-filled from the local heap, each with pNext and pPrev.
#pragma once
#include "platform/heap.h"

// A new zero-filled record linked at the tail; null when memory runs out.
template <typename Record>
Record* AppendLinkedRecord(Record** ppHead, Record** ppTail) {
  auto* record = static_cast<Record*>(LocalAlloc(LPTR, sizeof(Record)));
  if (!record) return nullptr;
  record->pPrev = *ppTail;
  if (*ppTail)
    (*ppTail)->pNext = record;
  else
    *ppHead = record;
  *ppTail = record;
  return record;
}

// Unlinks the record from wherever it stands; the caller frees it.
template <typename Record>
void UnlinkLinkedRecord(Record** ppHead, Record** ppTail, Record* pRecord) {
  if (pRecord->pPrev)
    pRecord->pPrev->pNext = pRecord->pNext;
  else
    *ppHead = pRecord->pNext;
  if (pRecord->pNext)
    pRecord->pNext->pPrev = pRecord->pPrev;
  else
    *ppTail = pRecord->pPrev;
  pRecord->pNext = pRecord->pPrev = nullptr;
}
