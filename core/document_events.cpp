#include "core/document_events.h"

#include <iterator>

#include "core/extension_events.h"
#include "core/oem_ui_plugin.h"
#include "core/plugin_seams.h"
#include "core/property_sheets.h"
#include "core/system_version.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kCchPrinterName = 256;

// The extension event of each document event the plug-in subscribes to.
DWORD ExtensionEventOf(INT iEsc) {
  switch (iEsc) {
    case DOCUMENTEVENT_CREATEDCPRE: return kExtDocEventCreateDCPre;
    case DOCUMENTEVENT_CREATEDCPOST: return kExtDocEventCreateDCPost;
    case DOCUMENTEVENT_RESETDCPRE: return kExtDocEventResetDCPre;
    case DOCUMENTEVENT_RESETDCPOST: return kExtDocEventResetDCPost;
    case DOCUMENTEVENT_STARTDOC: return kExtDocEventStartDocPre;
    case DOCUMENTEVENT_STARTPAGE: return kExtDocEventStartPage;
    case DOCUMENTEVENT_ENDPAGE: return kExtDocEventEndPage;
    case DOCUMENTEVENT_STARTDOCPOST: return kExtDocEventStartDocPost;
    default: return kExtensionEventCount;
  }
}

// The printer's name: the kept tree's, else the printer's own (level 4).
void PrinterNameOf(COemUIPlugin* pPlugin, HANDLE hPrinter, LPWSTR pszName) {
  pszName[0] = 0;
  if (POEMCUIPPARAM tree = pPlugin->KeptOptionTree(); tree && tree->pPrinterName) {
    StringCchCopyW(pszName, kCchPrinterName, tree->pPrinterName);
    return;
  }
  DWORD needed = 0;
  if (!hPrinter) return;
  GetPrinterW(hPrinter, 4, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_4W)) return;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return;
  if (GetPrinterW(hPrinter, 4, buffer, needed, &needed))
    if (LPCWSTR name = reinterpret_cast<PRINTER_INFO_4W*>(buffer)->pPrinterName)
      StringCchCopyW(pszName, kCchPrinterName, name);
  LocalFree(buffer);
}

// Writes the filter into the caller's block, never past what the block holds: the
// allocated count is what the caller made room for, and the block's own size bounds it.
void AnswerFilter(PVOID pvOut, ULONG cbOut) {
  auto* filter = static_cast<PDOCEVENT_FILTER>(pvOut);
  constexpr UINT kCount = static_cast<UINT>(std::size(kDocumentEventFilter));
  filter->cElementsNeeded = kCount;
  UINT room = filter->cElementsAllocated;
  const ULONG cbHead = offsetof(DOCEVENT_FILTER, aDocEventCall);
  if (cbOut >= cbHead) room = room < (cbOut - cbHead) / sizeof(DWORD) ? room : static_cast<UINT>((cbOut - cbHead) / sizeof(DWORD));
  else room = 0;
  const UINT written = room < kCount ? room : kCount;
  for (UINT i = 0; i < written; ++i) filter->aDocEventCall[i] = kDocumentEventFilter[i];
  filter->cElementsReturned = written;
}

}  // namespace

BOOL IsPSDocumentEventEnabled(COemUIPlugin* pPlugin, HANDLE hPrinter) {
  POEMCUIPPARAM tree = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  return IsDriverKeyFlagSet(pPlugin, tree ? tree->pPrinterName : nullptr, hPrinter, u"EnablePSDocumentEvent");
}

LONG HandleDocumentEvent(COemUIPlugin* pPlugin, HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                         ULONG cbOut, PVOID pvOut, PINT piResult) {
  if (!pPlugin || !pPlugin->DevModeHelper()) return 0;
  WCHAR name[kCchPrinterName];
  PrinterNameOf(pPlugin, hPrinter, name);
  if (pPlugin->Utility()->IsPostScriptDriver(hPrinter)) pPlugin->Handler()->m_dwPdl = kPdlPostScript;

  LONG answer = 1;
  const DWORD index = ExtensionEventOf(iEsc);
  if (index != kExtensionEventCount) {
    if (LoadExtensionDescription(pPlugin, hPrinter, name))
      ForwardDocumentEventToExtensions(pPlugin, hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult, index);
    if (iEsc == DOCUMENTEVENT_STARTDOCPOST) answer = pPlugin->Seams().JobStorageAtPrint(pPlugin, hPrinter, hdc, iEsc, cbIn, pvIn);
  } else if (iEsc == DOCUMENTEVENT_QUERYFILTER && pvOut && cbOut >= offsetof(DOCEVENT_FILTER, aDocEventCall)) {
    AnswerFilter(pvOut, cbOut);
    if (piResult) *piResult = DOCUMENTEVENT_SUCCESS;
  }
  return answer;
}
