/*
 * Decides how a printer's jobs are spooled and builds the working device mode that the settings
 * sheet edits. The stored block, reached through the plug-in's kept option tree, is both source
 * and target: the spooling decision, a default job name and the duplex fallback are written into
 * it. The load depends on its order, because each section is copied from what the steps before it
 * left in the stored block, and the duplex and poster rules then correct the copied result.
 */
#include "core/working_devmode.h"

#include <cstring>
#include <initializer_list>

#include "core/oem_ui_plugin.h"
#include "core/printer_access.h"
#include "core/printer_info_block.h"
#include "core/resource_strings.h"
#include "platform/heap.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

constexpr WCHAR kAutomaticJobName[] = u"<Automatic>";

// The data types a server's print processor offers; 0 for a local printer.
DWORD CountServerDatatypes(const PrinterInfoBlock& info) {
  // Zero means "no answer" and also covers a failed enumeration. The caller rules out host
  // processing only at exactly 1, so a local printer is not held back by this count.
  if (!info.szServerName[0]) return 0;
  DWORD needed = 0, returned = 0;
  // The first call passes no buffer and serves only to learn the size in bytes.
  EnumPrintProcessorDatatypesW(info.szServerName, info.szPrintProcessor, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return 0;
  auto* buffer = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!buffer) return 0;
  if (!EnumPrintProcessorDatatypesW(info.szServerName, info.szPrintProcessor, 1, buffer, needed, &needed, &returned))
    returned = 0;
  LocalFree(buffer);
  return returned;
}

// Matches in any case and anywhere in the name, so "File:" counts too. Only the first 255
// characters are looked at; the zeroed buffer keeps the copy terminated.
bool PortIsFile(LPCWSTR pszPort) {
  WCHAR upper[256] = {};
  kv_wcsncpy(upper, pszPort, 255);
  kv_wcsupr(upper);
  return kv_wcsstr(upper, u"FILE:") != nullptr;
}

}  // namespace

void FreeColorAdjustValues(CFeatureUIHandler* pHandler) {
  for (ColorAdjustValue* v = pHandler->m_pHueWiseValues; v;) {
    // The link is read before the cell that holds it is freed.
    ColorAdjustValue* next = v->pNext;
    LocalFree(v);
    v = next;
  }
  // With the head cleared, a second call finds an empty list, and the load can build a new one.
  pHandler->m_pHueWiseValues = nullptr;
}

void CheckPrintProcessorDatatypes(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM pParam = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  auto* pStored = pParam ? static_cast<PrivateDevMode*>(pParam->pOEMDM) : nullptr;
  if (!pStored || !pPlugin->DevModeHelper()) return;
  const PrinterInfoBlock& info = *pPlugin->PrinterInfo();
  DWORD kind = kPrintProcessorOther;
  if (kv_wcsicmp(info.szPrintProcessorFile, u"KVPRPROC.DLL") == 0)
    kind = kPrintProcessorKvprproc;
  else if (kv_wcsicmp(info.szPrintProcessorFile, u"WINPRINT.DLL") == 0)
    kind = kPrintProcessorWinprint;
  pStored->dwPrintProcessorKind = kind;

  const DWORD datatypes = CountServerDatatypes(info);
  // Every condition must hold, and the print processor itself is asked last, only when the cheaper
  // tests have passed. A server that offers a single data type forces direct spooling, while
  // counts of 0 or 2 do not.
  const bool hostProcessing = !PortIsFile(info.szPort) && !(pStored->dwAppQuirks & kQuirkNoHostProcessing) &&
                              !(info.dwAttributes & (PRINTER_ATTRIBUTE_DIRECT | PRINTER_ATTRIBUTE_RAW_ONLY)) &&
                              kind != kPrintProcessorOther && datatypes != 1 && GetPrintProcCapsEmf(pParam->hPrinter);
  if (!hostProcessing)
    pStored->dwSpoolPath = kSpoolDirect;
  else
    pStored->dwSpoolPath = kind == kPrintProcessorWinprint ? kSpoolEmfWinprint : kSpoolEmfKvprproc;
}

void InitWorkingDevMode(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM pParam = pPlugin ? pPlugin->KeptOptionTree() : nullptr;
  auto* pStored = pParam ? static_cast<PrivateDevMode*>(pParam->pOEMDM) : nullptr;
  if (!pStored) return;
  CFeatureUIHandler* pHandler = pPlugin->Handler();
  PrivateDevMode* pWorking = &pHandler->m_Working;
  // The sheet's handler works on its own copy.
  if (!pHandler->m_pWorking) pHandler->m_pWorking = pWorking;
  CDriverUtility* pUtility = &pHandler->m_Utility;
  const DEVMODEW* pPublic = pParam->pPublicDM;

  // Must run before the memcpy below, which carries the kind and spool path just decided into the
  // working copy.
  CheckPrintProcessorDatatypes(pPlugin);
  // Header, enumerations, print-processor kind, spool path, the PostScript value and the
  // opened mark. The commit writes the PostScript value back from the working copy, so
  // it must start as the stored one.
  std::memcpy(pWorking, pStored, offsetof(PrivateDevMode, wOrientation));
  CopyDevModeBasics(pUtility, pWorking, pPublic, pStored);
  CopyDevModeColor(pUtility, pWorking, pPublic, pStored);

  // One value cell per colour-adjustment record, for the snapshot to fill.
  FreeColorAdjustValues(pHandler);
  // ppTail points at the link to fill next, so the cells stand in the order of their records. LPTR
  // zeroes each cell, so the list stays terminated even when a failed allocation ends it early.
  ColorAdjustValue** ppTail = &pHandler->m_pHueWiseValues;
  for (ColorAdjustItem* p = pHandler->m_pHueWiseHead; p; p = p->pNext) {
    auto* cell = static_cast<ColorAdjustValue*>(LocalAlloc(LPTR, sizeof(ColorAdjustValue)));
    if (!cell) break;
    *ppTail = cell;
    ppTail = &cell->pNext;
  }

  CopyDevModeWatermark(pUtility, pWorking, pPublic, pStored);
  CopyDevModeTailFlags(pUtility, pWorking, pPublic, pStored);
  CopyDevModeNameStrings(pUtility, pWorking, pPublic, pStored);
  CopyDevModeOptionGroup(pUtility, pWorking, pPublic, pStored);
  // An empty name is filled in the stored block before the job storage section is copied from it.
  // The built-in text serves when the string resource cannot be loaded. The terminator goes to
  // index 256, behind at most 256 copied characters.
  if (!pStored->szJobName[0]) {
    WCHAR name[kResStringChars] = {};
    if (LoadResString(pUtility, IDS_JS_AUTOMATIC_NAME, name) == 0) kv_wcscpy(name, kAutomaticJobName);
    kv_wcsncpy(pStored->szJobName, name, 256);
    pStored->szJobName[256] = 0;
  }
  CopyDevModeJobStorage(pUtility, pWorking, pPublic, pStored);
  CopyDevModePageSources(pUtility, pWorking, pPublic, pStored);
  pHandler->SnapshotFeatureSelections();

  // Without a duplex unit or manual duplex, both blocks fall back to one-sided printing, so that
  // they agree. A booklet needs both sides, so its fitting is dropped too.
  if (!pHandler->IsDuplexUnitAvailable(FALSE) && !pHandler->IsManualDuplexAvailable()) {
    const bool booklet = pWorking->dwBooklet != 0;
    for (PrivateDevMode* p : {pStored, pWorking}) {
      p->wDuplex = DMDUP_SIMPLEX;
      p->dwFlipPagesUp = 0;
      p->dwStraightPaperPath = 0;
      if (booklet) {
        p->dwBooklet = 0;
        p->dwFitToOtherSize = 0;
        // The cast to WORD keeps the signed dmPaperSize from being sign-extended: -32767 becomes
        // 32769, not 0xFFFF8001.
        if (pPublic) p->dwTargetPaperSize = static_cast<WORD>(pPublic->dmPaperSize);
      }
    }
  }

  // The poster rules work on a copy, so that they cannot change the sheet's facts.
  PrinterInfoBlock info = *pPlugin->PrinterInfo();
  pHandler->ApplyPosterPrintingRules(pWorking, &info);
  CopyDevModeShortcut(pUtility, pWorking, pPublic, pStored);
  std::memcpy(pWorking->aiRecentPaperSizes, pStored->aiRecentPaperSizes, sizeof(pWorking->aiRecentPaperSizes));
}

BOOL ReadCurrentUserValue(COemUIPlugin* /*pPlugin*/, LPCWSTR pszSubkey, LPCWSTR pszValue, LPBYTE* ppData,
                          LPDWORD pcbData) {
  // Both outputs are cleared first, so every failure leaves a null pointer and a size of 0.
  if (ppData) *ppData = nullptr;
  if (pcbData) *pcbData = 0;
  if (!ppData) return FALSE;
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, pszSubkey, 0, nullptr, 0, KEY_READ, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return FALSE;
  DWORD type = 0, size = 0;
  BOOL ok = FALSE;
  if (RegQueryValueExW(hKey, pszValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    // Two zero bytes more, so that a text stored without its terminator still ends.
    auto* data = static_cast<LPBYTE>(LocalAlloc(LPTR, static_cast<SIZE_T>(size) + 2));
    if (data && RegQueryValueExW(hKey, pszValue, nullptr, &type, data, &size) == ERROR_SUCCESS) {
      *ppData = data;
      // The size reported is that of the data alone, without the two extra bytes.
      if (pcbData) *pcbData = size;
      ok = TRUE;
    } else {
      // Reached when the allocation failed, where LocalFree accepts null, or when the second query
      // failed, for example because the value had grown since its size was read.
      LocalFree(data);
    }
  }
  RegCloseKey(hKey);
  return ok;
}
