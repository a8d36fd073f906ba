// Whether jobs can be kept in the printer: the model's job-retention constraints and the
// installed options they depend on, read into the stored private device mode.
#include <initializer_list>

#include "platform/codepage.h"
#include "platform/heap.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::IsInstalledSetting;
using handler_detail::OptionList;
using handler_detail::ReadPrinterDword;

namespace {

// The names a position of JRHDInstalled or JRHDNotInstalled can hold: the retention
// options, and "INVALID_JRCJROPT" for a position without one. Each marks its position.
const LPCWSTR kRetentionOptions[] = {u"INVALID_JRCJROPT", u"JRHDOff",     u"JRHDQuickCopy",
                                     u"JRHDProof",        u"JRHDPrivate", u"JRHDStore"};
// The number of positions examined, not of names: any of the six names may stand at any position.
constexpr DWORD kRetentionFlags = 5;

// The flag index is the position in the feature's list, not in the table of names: a list of
// JRHDOff and JRHDProof sets flags 0 and 1. Flags are only set here, so the caller clears them
// first. A list that cannot be read sets none.
void MarkOfferedOptions(CDriverUtility& utility, POEMCUIPPARAM pParam, LPCWSTR pszFeature, DWORD* pFlags) {
  OptionList list(utility, pParam, pszFeature);
  for (DWORD j = 0; j < list.count() && j < kRetentionFlags; ++j) {
    for (LPCWSTR option : kRetentionOptions) {
      if (list[j] && kv_wcscmp(list[j], option) == 0) {
        pFlags[j] = 1;
        break;
      }
    }
  }
}

}  // namespace

// The options of JRConstraints are read by position: hard disk class, job retention, then the
// lower memory figure. Without a list the stored mode is unchanged and the result is FALSE.
BOOL CFeatureUIHandler::ReadJobRetentionConstraints() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return FALSE;
  OptionList constraints(m_Utility, m_pOemCUIPParam, u"JRConstraints");
  if (constraints.count() == 0) return FALSE;

  // Indexing past the end of the list gives null, so a short list leaves the remaining fields as
  // they were.
  if (LPCWSTR hardDisk = constraints[0]) {
    static const struct {
      const WCHAR* name;
      LONG kind;
    } kHardDiskClasses[] = {{u"INVALID_JRCHD", -1}, {u"JRCHDFull", 0}, {u"JRCHDPartial", 1}, {u"JRCHDNone", 2}};
    // A name outside the table keeps the stored kind.
    for (const auto& c : kHardDiskClasses)
      if (kv_wcscmp(hardDisk, c.name) == 0) pStored->dwRetentionKind = c.kind;
  }
  if (LPCWSTR retention = constraints[1]) {
    if (kv_wcscmp(retention, u"JRCJobRet") == 0)
      pStored->dwRetentionA = 1;
    else if (kv_wcscmp(retention, u"INVALID_JRCJR") == 0 || kv_wcscmp(retention, u"JRCJobRetNo") == 0)
      pStored->dwRetentionA = 0;
  }
  if (LPCWSTR low = constraints[2]) pStored->iRetentionLow = kv_wcstol(low, nullptr, 10);

  // Both sets are cleared for every kind, so marks from an earlier read do not survive when the
  // kind is no longer 1.
  for (DWORD j = 0; j < kRetentionFlags; ++j) pStored->adwRetentionSetA[j] = pStored->adwRetentionSetB[j] = 0;
  if (pStored->dwRetentionKind == 1) {
    MarkOfferedOptions(m_Utility, m_pOemCUIPParam, u"JRHDInstalled", pStored->adwRetentionSetA);
    MarkOfferedOptions(m_Utility, m_pOemCUIPParam, u"JRHDNotInstalled", pStored->adwRetentionSetB);
  }
  return TRUE;
}

void CFeatureUIHandler::CheckJobRetentionAvailable() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return;
  // The printer value is read once per cache flag, and later calls reuse the answer. Only a
  // readable, nonzero value disallows retention.
  if (!m_dwJobRetentionCacheRead) {
    DWORD disabled = 0;
    m_dwJobRetentionAllowed = ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"TarnDisableJobRetention", &disabled) && disabled
                                  ? 0
                                  : 1;
    m_dwJobRetentionCacheRead = 1;
  }
  const bool allowed = m_dwJobRetentionAllowed != 0;

  LPWSTR pszSetting = nullptr;
  // When the setting cannot be read, the stored field keeps its value; the two reads below follow
  // the same rule.
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"PrinterHardDisk", &pszSetting) == kOptOk) {
    pStored->dwRetentionSelect = IsInstalledSetting(pszSetting) && allowed ? 1 : 0;
    LocalFree(pszSetting);
  }
  pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"JobRetention", &pszSetting) == kOptOk) {
    if (IsInstalledSetting(pszSetting) && allowed) {
      pStored->dwRetentionB = 1;
    } else {
      // Retention that is not installed or not allowed is cleared in the working mode as well as
      // the stored one, so neither keeps a retention choice.
      for (PrivateDevMode* p : {pStored, &m_Working}) {
        p->dwJobStorageAvailable = 0;
        p->dwRetentionMode = 0;
        p->dwRetentionB = 0;
      }
    }
    LocalFree(pszSetting);
  }
  pszSetting = nullptr;
  LPCWSTR memory = m_dwPdl == kPdlPostScript ? u"InstalledMemory" : u"Memory";
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, memory, &pszSetting) == kOptOk) {
    LPSTR pszNarrow = nullptr;
    // The memory parser takes 8-bit text. If the conversion fails, the earlier figure stays.
    if (m_Utility.WideToMultiByte(pszSetting, &pszNarrow, CP_ACP)) {
      pStored->iRetentionHigh = static_cast<LONG>(m_Utility.ParseMemoryValue(pszNarrow));
      LocalFree(pszNarrow);
    }
    LocalFree(pszSetting);
  }
}
