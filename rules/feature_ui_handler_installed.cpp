// What follows a change of the printer's installable options: the job-retention and
// multiple-copy items move to an option the device allows, the trays lose the forms they
// cannot hold, and printer data records when the trays changed, whether media types and
// input bins are combined, and the custom range.
#include <initializer_list>

#include "platform/systime.h"
#include "platform/wformat.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::DriverSetting;
using handler_detail::IsOptionMarked;
using handler_detail::OptionCount;
using handler_detail::ReadPrinterDword;
using handler_detail::ReportItem;

namespace {

// True just when the printer value InstallationComplete can be read and equals 1; an unreadable
// value, 0 or 2 all count as false.
bool InstallationRunning(HANDLE hPrinter) {
  DWORD state = 0;
  return ReadPrinterDword(hPrinter, u"InstallationComplete", &state) && state == 1;
}

// Values below 0x10000 are resource ids stored in the pointer, so they must not be read as text.
// Null fails the test too.
bool IsTextName(LPCWSTR pszName) { return reinterpret_cast<ULONG_PTR>(pszName) >= 0x10000; }

}  // namespace

// Takes a snapshot of the items' selections. Mode 1 fills the first array and any other mode the
// second, which is the one HasTrayCountChanged compares with. The references let one body serve
// both arrays.
void CFeatureUIHandler::RefreshTrayCount(DWORD dwMode, BOOL bTraysOnly) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->pDrvOptItems) return;
  LPDWORD& array = dwMode == 1 ? m_pdwSavedSelections1 : m_pdwSavedSelections2;
  DWORD& size = dwMode == 1 ? m_cSavedSelections1 : m_cSavedSelections2;
  // One entry per item of the tree the selections are saved from.
  if (array && size != p->cDrvOptItems) {
    // The item count differs from the one the array was made for, so the array is dropped and the
    // block below allocates it at the new size.
    LocalFree(array);
    array = nullptr;
  }
  if (!array) {
    array = static_cast<LPDWORD>(LocalAlloc(LPTR, static_cast<SIZE_T>(p->cDrvOptItems) * sizeof(DWORD)));
    // The size falls to 0 with a failed allocation, so that it never claims entries the array
    // lacks.
    size = array ? p->cDrvOptItems : 0;
    if (!array) return;
  }
  DWORD count = p->cDrvOptItems;
  if (dwMode == 2 && bTraysOnly) {
    DWORD trays = 0;
    // An unreadable count reads as 0 and saves just item 0, the header. A count of 3 in a tree of
    // 10 saves items 0 to 3; a count of 12 saves all 10. A value with the top bit set turns
    // negative and saves nothing.
    const LONG signedTrays = ReadPrinterDword(p->hPrinter, u"KVTrayCount", &trays) ? static_cast<LONG>(trays) : 0;
    if (signedTrays < 0) return;
    // The tray items follow the header; a count beyond the tree saves the whole tree.
    if (static_cast<DWORD>(signedTrays) < count) count = static_cast<DWORD>(signedTrays) + 1;
  }
  // Entries from count onwards keep what they held, which is zero in a newly allocated array.
  for (DWORD i = 0; i < count; ++i) array[i] = static_cast<DWORD>(p->pDrvOptItems[i].Sel);
}

// The return value says whether the check could be made, not whether something changed; the answer
// is in m_bTrayTableChanged. An unreadable KVTrayCount gives TRUE with the flag at 0.
BOOL CFeatureUIHandler::HasTrayCountChanged() {
  m_bTrayTableChanged = 0;
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->hPrinter || !m_pdwSavedSelections2) return FALSE;
  DWORD trays = 0;
  if (!ReadPrinterDword(p->hPrinter, u"KVTrayCount", &trays)) return TRUE;
  bool changed = false;
  // The tree may have grown or shrunk since the snapshot, so the smaller count keeps the loop
  // inside both arrays.
  const DWORD count = m_cSavedSelections2 < p->cDrvOptItems ? m_cSavedSelections2 : p->cDrvOptItems;
  for (DWORD i = 0; i < count; ++i) {
    const auto sel = static_cast<DWORD>(p->pDrvOptItems[i].Sel);
    if (m_pdwSavedSelections2[i] != sel) changed = true;
    // The snapshot is brought up to date during the comparison, so a second call without further
    // edits finds no change.
    m_pdwSavedSelections2[i] = sel;
  }
  m_bTrayTableChanged = changed ? 1 : 0;
  return TRUE;
}

// TRUE also covers the case where there was nothing to write. FALSE is left for a null handle or a
// failed write.
BOOL CFeatureUIHandler::WriteNotifyDate(HANDLE hPrinter) {
  if (!hPrinter) return FALSE;
  if (!HasTrayCountChanged() || !m_bTrayTableChanged) return TRUE;
  SYSTEMTIME now{};
  // The time is UTC, and the text below puts the month before the day.
  GetSystemTime(&now);
  WCHAR text[64];
  StringCchPrintfW(text, 64, u"%02d/%02d/%04d:%02d:%02d:%02d", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
                   now.wSecond);
  // The size is in bytes and includes the terminator: 19 characters give (19 + 1) * 2 = 40.
  const DWORD cb = static_cast<DWORD>((kv_wcslen(text) + 1) * sizeof(WCHAR));
  return SetPrinterDataW(hPrinter, u"NotifyDate", REG_SZ, reinterpret_cast<LPBYTE>(text), cb) == ERROR_SUCCESS ? TRUE
                                                                                                               : FALSE;
}

void CFeatureUIHandler::CheckInstallDate(HANDLE hPrinter, BOOL bTraysOnly) {
  DWORD type = 0, needed = 0;
  if (!hPrinter) return;
  // Asks only whether the value exists. With no buffer, an existing value normally answers
  // ERROR_MORE_DATA, so that code counts as found.
  const DWORD result = GetPrinterDataW(hPrinter, u"InstallDate", &type, nullptr, 0, &needed);
  if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) RefreshTrayCount(2, bTraysOnly);
}

BOOL CFeatureUIHandler::UpdateInstalledOptionItems(CFeatureUIHandler* pSheetHandler, BOOL bAfterInstallation) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p) return FALSE;
  const bool installing = InstallationRunning(p->hPrinter);
  // The caller names the state it expects, and nothing is touched when the printer is in the other
  // one.
  if (installing != (bAfterInstallation != FALSE)) return FALSE;
  BOOL changed = FALSE;
  for (LPCWSTR feature : {u"JobRetention", u"DeviceIsCopymill"}) {
    POPTITEM pItem = nullptr;
    if (m_Utility.FindDrvOptItemByKeyword(p, feature, &pItem) == kOptOk && SelectLastAllowedOption(pItem, pSheetHandler))
      changed = TRUE;
  }
  return changed;
}

// Option 0 is never chosen here. With four options and the last one marked, options 1 and 2 are
// selected and reported in turn and 2 remains. FALSE means that no option was selected and the
// item is as before.
BOOL CFeatureUIHandler::SelectLastAllowedOption(POPTITEM pItem, CFeatureUIHandler* pSheetHandler) {
  if (!m_pOemCUIPParam || !pItem) return FALSE;
  LONG n = OptionCount(pItem);
  // The last option of a PostScript item is left out. The language is taken from the sheet's
  // handler, not from this one.
  if (pSheetHandler && pSheetHandler->m_dwPdl == kPdlPostScript) --n;
  if (n < 2) return FALSE;
  BOOL selected = FALSE;
  // Each allowed option in turn, so that the last one the device allows remains.
  for (LONG o = 1; o < n; ++o) {
    if (IsOptionMarked(pItem, o)) continue;
    // Read before Sel is overwritten, because the report needs the selection being replaced.
    const DWORD previous = static_cast<DWORD>(pItem->Sel);
    pItem->Sel = o;
    pItem->Flags |= OPTIF_CHANGED;
    ReportItem(m_pOemCUIPParam, pItem, previous, OEMCUIP_PRNPROP);
    selected = TRUE;
  }
  return selected;
}

// Tells whether the current item is the hard disk or the memory option. The memory keyword depends
// on the sheet handler's language; without a sheet handler it is "Memory".
BOOL CFeatureUIHandler::CheckPrinterMemory(PCPSUICBPARAM pParam, CFeatureUIHandler* pSheetHandler) {
  if (!pParam || !pParam->pCurItem) return FALSE;
  LPWSTR keyword = handler_detail::ItemKeyword(m_Utility, pParam->pCurItem);
  if (!keyword) return FALSE;
  const bool postScript = pSheetHandler && pSheetHandler->m_dwPdl == kPdlPostScript;
  const BOOL memory = kv_wcsicmp(keyword, u"PrinterHardDisk") == 0 ||
                              kv_wcsicmp(keyword, postScript ? u"InstalledMemory" : u"Memory") == 0
                          ? TRUE
                          : FALSE;
  LocalFree(keyword);
  return memory;
}

namespace {

// All forms of the printer in one block; the caller frees it.
LPFORM_INFO_1W EnumFormsBlock(HANDLE hPrinter, DWORD dwLevel, LPDWORD pcForms) {
  *pcForms = 0;
  DWORD needed = 0, returned = 0;
  // The first call has no buffer and serves to learn the size; a size of 0 ends the function with
  // null and a count of 0.
  EnumFormsW(hPrinter, dwLevel, nullptr, 0, &needed, &returned);
  if (needed == 0) return nullptr;
  auto* block = static_cast<LPBYTE>(LocalAlloc(LPTR, needed));
  if (!block) return nullptr;
  if (!EnumFormsW(hPrinter, dwLevel, block, needed, &needed, &returned)) {
    LocalFree(block);
    return nullptr;
  }
  *pcForms = returned;
  // The form names lie in the same block as the records, so they are valid only until the caller
  // frees it.
  return reinterpret_cast<LPFORM_INFO_1W>(block);
}

}  // namespace

void CFeatureUIHandler::SyncTrayItems() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->pDrvOptItems || !IsScaleFromLargePaperInstalled()) return;
  DWORD maxWidth = 0, maxLength = 0;
  ReadActualCustomRange(&maxWidth, &maxLength);
  DWORD cSizes = 0, cBins = 0, cForms = 0;
  DevCapsPoint* pSizes = nullptr;
  LPWSTR pBins = nullptr;
  // Of the sizes and bins only the counts matter below: if either is 0, the trays are left alone.
  m_Utility.GetDevCapsPaperSizes(p->pPrinterName, u"LPT1:", p->pPublicDM, &cSizes, &pSizes);
  m_Utility.GetDevCapsBinNames(p->pPrinterName, u"LPT1:", p->pPublicDM, &cBins, &pBins);
  LPFORM_INFO_1W pForms = EnumFormsBlock(p->hPrinter, 1, &cForms);
  DWORD trays = 0;
  if (cSizes && cBins && ReadPrinterDword(p->hPrinter, u"KVTrayCount", &trays) && trays) {
    // Item 0 is the header, so a tray count of 3 visits items 1 to 3.
    for (DWORD i = 1; i <= trays && i < p->cDrvOptItems; ++i) {
      OPTITEM& item = p->pDrvOptItems[i];
      // A name that is a resource id ends the walk, and it also must not reach the text search
      // below.
      if (!IsTextName(item.pName)) break;
      if (kv_wcsstr(item.pName, kHelpIndexOption)) {
        item.Flags |= OPTIF_HIDE;
        ReportItem(p, &item, static_cast<DWORD>(item.Sel), OEMCUIP_PRNPROP);
        continue;
      }
      for (LONG o = 0; o < OptionCount(&item); ++o) {
        OPTPARAM& option = item.pOptType->pOptParam[o];
        LPCWSTR name = handler_detail::OptionText(&item, o);
        // An option without text cannot match a form name, and one already marked or hidden needs
        // no second report.
        if (!name || (option.Flags & (OPTPF_OVERLAY_WARNING_ICON | OPTPF_HIDE))) continue;
        for (DWORD f = 0; f < cForms; ++f) {
          const FORM_INFO_1W& form = pForms[f];
          if (!form.pName || kv_wcscmp(form.pName, name) != 0) continue;
          // Exceeding one dimension is enough to hide the option; a form exactly as large as the
          // range stays.
          if (static_cast<DWORD>(form.Size.cx) > maxWidth || static_cast<DWORD>(form.Size.cy) > maxLength) {
            option.Flags = static_cast<BYTE>(option.Flags | OPTPF_HIDE);
            // The tray's own item is reported, so that the core driver sees the change.
            ReportItem(p, &item, static_cast<DWORD>(item.Sel), OEMCUIP_PRNPROP);
          }
          // The first form with the option's name decides.
          break;
        }
      }
    }
  }
  LocalFree(pSizes);
  LocalFree(pBins);
  LocalFree(pForms);
}

void CFeatureUIHandler::UpdateCombinedMediaStatus() {
  if (!m_pOemCUIPParam || !m_pOemCUIPParam->hPrinter) return;
  // A missing setting counts as not installed, so 0 is written rather than the old value kept.
  DWORD combined = DriverSetting(m_Utility, m_pOemCUIPParam, u"CombineMediaTypesAndInputBins").Installed() ? 1 : 0;
  SetPrinterDataW(m_pOemCUIPParam->hPrinter, u"CombinedMediaStatus", REG_DWORD, reinterpret_cast<LPBYTE>(&combined),
                  sizeof(combined));
}

// Copies the setting to printer data only while InstallationComplete reads 1. Without the setting,
// the stored CustomRange stays as it was.
void CFeatureUIHandler::UpdateCustomRangeItem() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !InstallationRunning(p->hPrinter)) return;
  DriverSetting range(m_Utility, p, u"ActualCustomRange");
  if (!range) return;
  const DWORD cb = static_cast<DWORD>((kv_wcslen(range.c_str()) + 1) * sizeof(WCHAR));
  SetPrinterDataW(p->hPrinter, u"CustomRange", REG_SZ, reinterpret_cast<LPBYTE>(const_cast<LPWSTR>(range.c_str())), cb);
}
