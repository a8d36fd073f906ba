#include "core/printer_info_block.h"

#include "platform/heap.h"

namespace {

template <typename T>
void FreeList(T*& p) {
  if (p) LocalFree(p);
  p = nullptr;
}

}  // namespace

void FreePrinterInfoLists(PrinterInfoBlock* pInfo) {
  if (!pInfo) return;
  FreeList(pInfo->pPaperIds);
  FreeList(pInfo->pPaperSizes);
  FreeList(pInfo->pBins);
  FreeList(pInfo->pBinNames);
  FreeList(pInfo->pMediaTypes);
  FreeList(pInfo->pMediaTypeNames);
  pInfo->cPapers = pInfo->cBins = pInfo->cMediaTypes = 0;
}
