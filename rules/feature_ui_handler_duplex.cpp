// Which roads to two-sided printing the printer offers: its duplex unit and manual duplex.
#include "core/printer_access.h"
#include "platform/heap.h"
#include "platform/procinfo.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::IsInstalledSetting;
using handler_detail::ReadPrinterDword;

namespace {

// m_dwDuplexCacheRead once "TarnDisableDuplex" was looked up.
constexpr DWORD kDuplexSwitchRead = 1;
// Not zero, so the lookup is not repeated, yet distinct from kDuplexSwitchRead, so a missing value
// is not taken for an explicit permission.
constexpr DWORD kDuplexSwitchMissing = 2;

// Windows 2000 and earlier.
bool IsWindows2000OrEarlier() {
  // Version 5.0 gives true and 5.1 gives false. An unknown version counts as newer.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
    return info.dwMajorVersion < 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion == 0);
  // Below the NT platform id 2 are only Win32s and Windows 9x, which count as earlier.
  return info.dwPlatformId < 3;
}

}  // namespace

// Combines the DuplexUnit setting with the printer's switch. With bUpdate the result may also be
// written back to the DuplexUnit item, so that call can change what the user sees.
BOOL CFeatureUIHandler::IsDuplexUnitAvailable(BOOL bUpdate) {
  if (!m_pOemCUIPParam) return FALSE;
  LPWSTR pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"DuplexUnit", &pszSetting) != kOptOk) return FALSE;
  const bool installed = IsInstalledSetting(pszSetting);
  LocalFree(pszSetting);

  // The switch is read once for this handler; a later change in the printer data is not noticed.
  if (!m_dwDuplexCacheRead) {
    DWORD disabled = 0;
    if (ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"TarnDisableDuplex", &disabled)) {
      m_dwDuplexCacheRead = kDuplexSwitchRead;
      m_dwDuplexAllowed = disabled == 0 ? 1 : 0;
    } else {
      m_dwDuplexCacheRead = kDuplexSwitchMissing;
      m_dwDuplexAllowed = 1;
    }
  }
  const bool switchRead = m_dwDuplexCacheRead == kDuplexSwitchRead;

  POPTITEM pDuplex = nullptr;
  const bool publicItem = m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_DUPLEX, 0, &pDuplex) == kOptOk;
  BOOL answer = FALSE;
  // With the switch missing, an installed unit gives TRUE and an absent one FALSE. With the switch
  // read as 0, both give TRUE; read as 1, both give FALSE. If the public duplex item is missing,
  // only an update gets past FALSE.
  if (publicItem || bUpdate) {
    // Without the unit installed only an explicit "not switched off" of the device
    // family makes it available; with it installed only a switch-off removes it.
    answer = installed ? !(switchRead && !m_dwDuplexAllowed) : (switchRead && m_dwDuplexAllowed);
  }

  DWORD follow = 0;
  if (bUpdate && ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"TarnUpdateDuplexSetting", &follow) && follow) {
    POPTITEM pUnit = nullptr;
    if (m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"DuplexUnit", &pUnit) == kOptOk) {
      // Kept before Sel is overwritten, because the core driver is told the old selection along
      // with the changed item.
      DWORD previous = static_cast<DWORD>(pUnit->Sel);
      pUnit->Sel = answer ? 1 : 0;
      pUnit->Flags |= OPTIF_CALLBACK | OPTIF_CHANGED;
      m_pOemCUIPParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(m_pOemCUIPParam->poemuiobj, pUnit, previous, OEMCUIP_PRNPROP);
    }
  }
  return answer;
}

// Needs the setting installed, a suitable system, the right spool path and a prompt that can reach
// the user. m_dwPdl and the stored dwSpoolPath must be filled in before the call.
BOOL CFeatureUIHandler::IsManualDuplexAvailable() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return FALSE;
  LPWSTR pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"ManualDuplex", &pszSetting) != kOptOk) return FALSE;
  const bool installed = IsInstalledSetting(pszSetting);
  LocalFree(pszSetting);
  if (!installed) return FALSE;
  if (m_dwPdl == kPdlPostScript && IsWindows2000OrEarlier()) return FALSE;
  if (pStored->dwSpoolPath != kSpoolEmfKvprproc) return FALSE;
  pszSetting = nullptr;
  // Without this setting the dialog puts no limit on shared printers.
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"KVManualDuplexDialogModel", &pszSetting) == kOptOk) {
    const bool modal = kv_wcsicmp(pszSetting, u"Modal") == 0;
    LocalFree(pszSetting);
    // A modal prompt cannot reach the user from a printer shared by a server.
    if (modal && !IsLocalPrinter(m_pOemCUIPParam->hPrinter)) return FALSE;
  }
  return TRUE;
}

using handler_detail::DriverSetting;
using handler_detail::IsOptionMarked;
using handler_detail::OptionList;
using handler_detail::SelectAndReport;

namespace {

// Turns the device mode's duplex value into an option position: 2 (long edge) gives 1, 3 (short
// edge) gives 2, and the rest, simplex 1 included, gives 0.
LONG DuplexOptionOf(WORD wDuplex) { return wDuplex == 2 ? 1 : wDuplex == 3 ? 2 : 0; }

// The n-th piece of a text split at "_" (0 first), at most cchOut - 1 characters; FALSE
// when the text has fewer pieces.
bool UnderscorePiece(LPCWSTR pszText, DWORD n, LPWSTR pszOut, size_t cchOut) {
  // In "MDItem_1_FACEUP-ROTATE" piece 1 is "1" and piece 2 is "FACEUP-ROTATE", since a hyphen does
  // not split.
  LPCWSTR start = pszText;
  for (DWORD i = 0; i < n; ++i) {
    start = kv_wcschr(start, u'_');
    if (!start) return false;
    ++start;
  }
  LPCWSTR end = kv_wcschr(start, u'_');
  size_t cch = end ? static_cast<size_t>(end - start) : kv_wcslen(start);
  // Too long a piece is cut, not refused. cchOut must be at least 1, or the subtraction wraps
  // around.
  if (cch >= cchOut) cch = cchOut - 1;
  for (size_t i = 0; i < cch; ++i) pszOut[i] = start[i];
  pszOut[cch] = 0;
  return true;
}

// The ways the stack is turned for the manual-duplex prompt, in the table's order.
const LPCWSTR kFaceOrientations[] = {u"FACEDOWN-NOROTATE", u"FACEDOWN-ROTATE", u"FACEUP-NOROTATE",
                                     u"FACEUP-ROTATE"};
// Bounds the record number before it is used as an index into aManualDuplexTable.
constexpr DWORD kManualDuplexRecords = 3;

}  // namespace

void CFeatureUIHandler::SelectDuplexOption(WORD wDuplex) {
  if (!m_pOemCUIPParam) return;
  m_Utility.SetDuplexOptItemSel(m_pOemCUIPParam, DuplexOptionOf(wDuplex));
}

// An item that is already on is left alone, so no change is reported for it.
void CFeatureUIHandler::SelectManualDuplexOn() {
  POPTITEM pItem = nullptr;
  if (!m_pOemCUIPParam ||
      m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, FeatureKeyword(u"KVPrintOnBothSidesManually"), &pItem) != kOptOk ||
      pItem->Sel == 1)
    return;
  SelectAndReport(m_pOemCUIPParam, pItem, 1, OEMCUIP_DOCPROP);
}

// Decides between the duplex unit and manual duplex for the working copy, then brings the core
// driver's items into line. dwManualDuplex is worked out afresh from wDuplex on each call, so an
// earlier value has no influence.
void CFeatureUIHandler::ApplyManualDuplexPaperRules() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !m_pWorking) return;
  PrivateDevMode* w = m_pWorking;
  w->dwManualDuplex = 0;
  POPTITEM pManual = nullptr;
  LPCWSTR manualKeyword = FeatureKeyword(u"KVPrintOnBothSidesManually");
  if (m_Utility.FindDrvOptItemByKeyword(p, manualKeyword, &pManual) != kOptOk) pManual = nullptr;

  if (!IsManualDuplexAvailable()) {
    if (IsDuplexUnitAvailable(FALSE)) SelectDuplexOption(w->wDuplex);
    if (pManual) m_Utility.SetDrvOptItemSel(p, manualKeyword, 0, OEMCUIP_DOCPROP);
    return;
  }
  // The driver's duplex item goes to option 0, so that the unit does not turn the sheets as well.
  // A one-sided document (wDuplex 1) keeps dwManualDuplex at 0.
  auto goManual = [&] {
    w->dwManualDuplex = w->wDuplex != 1 ? 1 : 0;
    m_Utility.SetDuplexOptItemSel(p, 0);
  };
  if (!IsDuplexUnitAvailable(FALSE)) {
    w->dwManualDuplex = w->wDuplex != 1 ? 1 : 0;
  } else {
    const LONG duplexOption = DuplexOptionOf(w->wDuplex);
    // Under PCL 3 the core driver's constraints are to reflect the paper the document is
    // fitted to, for the time of this decision.
    POPTITEM pForm = nullptr;
    // Stays -1 unless the form item really was switched, and so tells whether there is a selection
    // to restore.
    LONG formBefore = -1;
    if (m_dwPdl == kPdlPcl3 && m_Working.dwFitToOtherSize &&
        m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &pForm) == kOptOk) {
      DWORD cPapers = 0, cNames = 0;
      LPWORD pPapers = nullptr;
      LPWSTR pNames = nullptr;
      if (m_Utility.GetDevCapsPapers(p->pPrinterName, u"LPT1:", p->pPublicDM, &cPapers, &pPapers) &&
          m_Utility.GetDevCapsPaperNames(p->pPrinterName, u"LPT1:", p->pPublicDM, &cNames, &pNames)) {
        for (DWORD i = 0; i < cPapers && i < cNames; ++i) {
          if (pPapers[i] != w->dwTargetPaperSize) continue;
          WCHAR name[kCchPaperName] = {};
          StringCchCopyNW(name, kCchPaperName, pNames + static_cast<size_t>(i) * kCchPaperName, kCchPaperName - 1);
          for (LONG o = 0; o < handler_detail::OptionCount(pForm); ++o) {
            LPCWSTR text = handler_detail::OptionText(pForm, o);
            if (text && kv_wcscmp(text, name) == 0) {
              formBefore = pForm->Sel;
              pForm->Sel = o;
              pForm->Flags |= OPTIF_CHANGED;
              handler_detail::ReportItem(p, pForm, static_cast<DWORD>(formBefore), OEMCUIP_DOCPROP);
              break;
            }
          }
          break;
        }
      }
      LocalFree(pPapers);
      LocalFree(pNames);
    }
    // The marks are looked at after the form switch, because they are to reflect the paper just
    // selected.
    POPTITEM pDuplex = nullptr;
    m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_DUPLEX, 0, &pDuplex);
    const bool duplexMarked = pDuplex && IsOptionMarked(pDuplex, duplexOption);
    const bool manualMarked = pManual && IsOptionMarked(pManual, 1);
    // The unit is considered when its option is unmarked, or when manual duplex is marked itself.
    // Even then a straight paper path, or KVUseAutoDuplexUnit set to something other than TRUE,
    // leads to manual duplex; a missing setting leaves the unit in charge.
    if (!duplexMarked || manualMarked) {
      DriverSetting useUnit(m_Utility, p, u"KVUseAutoDuplexUnit");
      if (w->dwStraightPaperPath == 1 || (useUnit && !useUnit.Is(u"TRUE")))
        goManual();
      else
        SelectDuplexOption(w->wDuplex);
    } else {
      goManual();
    }
    // Must follow the decision: restoring the paper earlier would have it made for the wrong form.
    if (formBefore >= 0) SelectAndReport(p, pForm, formBefore, OEMCUIP_DOCPROP);
  }
  if (!pManual) return;
  if (w->dwManualDuplex == 1)
    SelectAndReport(p, pManual, 1, OEMCUIP_DOCPROP);
  else
    m_Utility.SetDrvOptItemSel(p, manualKeyword, 0, OEMCUIP_DOCPROP);
}

// Pairs the keywords with the display names by position, up to the shorter list. Entries that do
// not fit are skipped and leave the stored numbers as they were; the answer is TRUE even if none
// fitted.
BOOL CFeatureUIHandler::ReadManualDuplexDialogItems() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return FALSE;
  OptionList keywords(m_Utility, m_pOemCUIPParam, u"KVManualDuplexDialogItems");
  OptionList names(m_Utility, m_pOemCUIPParam, u"KVManualDuplexDialogItems", OptionList::DisplayNames);
  if (!keywords.ok() || !names.ok()) return FALSE;
  for (DWORD i = 0; i < keywords.count() && i < names.count(); ++i) {
    // The keyword names the prompt record and the way the stack is turned, the display
    // name the two numbers of that way: "MDItem_1_FACEUP-ROTATE", "Text_3450_Picture_320".
    WCHAR piece[256];
    LONG record = UnderscorePiece(keywords[i], 1, piece, 256) ? kv_wcstol(piece, nullptr, 10) : 1;
    // Only the records the table has; another index names nothing of this printer.
    if (record < 1 || record > static_cast<LONG>(kManualDuplexRecords)) continue;
    WCHAR mode[256] = {};
    if (!UnderscorePiece(keywords[i], 2, mode, 256)) continue;
    DWORD m = 0;
    while (m < 4 && kv_wcsicmp(mode, kFaceOrientations[m]) != 0) ++m;
    if (m == 4) continue;
    // With the entry above, record 1 is row 0 and FACEUP-ROTATE is m = 3, so values[6] becomes
    // 3450 and values[7] becomes 320.
    DWORD* values = pStored->aManualDuplexTable[record - 1];
    // Pieces 0 and 2 of the display name are labels and are passed over; a missing number keeps
    // the stored one.
    if (UnderscorePiece(names[i], 1, piece, 256)) values[m * 2] = static_cast<DWORD>(kv_wcstol(piece, nullptr, 10));
    if (UnderscorePiece(names[i], 3, piece, 256)) values[m * 2 + 1] = static_cast<DWORD>(kv_wcstol(piece, nullptr, 10));
  }
  return TRUE;
}

// Of several plain keywords the last one wins, and with none of them face down is stored. For the
// list FACEDOWN, SPP_FACEUP the result is 1 with the straight paper path and 0 without it.
BOOL CFeatureUIHandler::GetManualFeedOrientation() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return FALSE;
  OptionList keywords(m_Utility, m_pOemCUIPParam, u"KVManualFeedOrientation");
  DWORD faceUp = 0;
  for (DWORD i = 0; i < keywords.count(); ++i) {
    LPCWSTR k = keywords[i];
    if (kv_wcsicmp(k, u"FACEUP") == 0) {
      faceUp = 1;
    } else if (kv_wcsicmp(k, u"FACEDOWN") == 0) {
      faceUp = 0;
    } else if (pStored->dwStraightPaperPath && (kv_wcsicmp(k, u"SPP_FACEUP") == 0 || kv_wcsicmp(k, u"SPP_FACEDOWN") == 0)) {
      // The straight paper path decides on its own.
      faceUp = kv_wcsicmp(k, u"SPP_FACEUP") == 0 ? 1 : 0;
      break;
    }
  }
  pStored->dwManualFeedFaceUp = faceUp;
  return TRUE;
}
