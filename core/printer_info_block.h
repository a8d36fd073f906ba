// Facts about the printer that the plug-in object gathers for its sheets, and the page
// contexts that each tab receives as its page parameter.
#pragma once
#include "core/driver_utility.h"

struct PrinterInfoBlock {
  WCHAR szPort[256];
  WCHAR szPrintProcessorFile[256];  // the print processor's name and ".dll"
  DWORD dwAttributes;
  WCHAR szReserved[256];
  WCHAR szHelpFile[256];
  DWORD cPapers;
  LPWORD pPaperIds;            // DC_PAPERS
  DevCapsPoint* pPaperSizes;   // DC_PAPERSIZE
  DWORD cBins;
  LPWORD pBins;                // DC_BINS
  LPWSTR pBinNames;            // DC_BINNAMES, kCchBinName characters each
  DWORD cMediaTypes;
  LPDWORD pMediaTypes;         // DC_MEDIATYPES
  DWORD dwDialogLibraryVersionMS;
  DWORD dwDialogLibraryVersionLS;
  LPWSTR pMediaTypeNames;      // DC_MEDIATYPENAMES, kCchMediaTypeName characters each
  WCHAR szPrintProcessor[256];
  WCHAR szServerName[256];     // empty for a local printer
};

// Frees the six lists (local heap) and clears their pointers and counts.
void FreePrinterInfoLists(PrinterInfoBlock* pInfo);

// A row of pointers whose first two slots are always the tab's page object and the
// sheet's feature-UI handler; the rest depends on the tab.
struct PageContext {
  void* apSlots[6];
};
