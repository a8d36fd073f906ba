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
constexpr DWORD kDuplexSwitchMissing = 2;

// Windows 2000 and earlier.
bool IsWindows2000OrEarlier() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
    return info.dwMajorVersion < 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion == 0);
  return info.dwPlatformId < 3;
}

}  // namespace

BOOL CFeatureUIHandler::IsDuplexUnitAvailable(BOOL bUpdate) {
  if (!m_pOemCUIPParam) return FALSE;
  LPWSTR pszSetting = nullptr;
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"DuplexUnit", &pszSetting) != kOptOk) return FALSE;
  const bool installed = IsInstalledSetting(pszSetting);
  LocalFree(pszSetting);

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
  if (publicItem || bUpdate) {
    // Without the unit installed only an explicit "not switched off" of the device
    // family makes it available; with it installed only a switch-off removes it.
    answer = installed ? !(switchRead && !m_dwDuplexAllowed) : (switchRead && m_dwDuplexAllowed);
  }

  DWORD follow = 0;
  if (bUpdate && ReadPrinterDword(m_pOemCUIPParam->hPrinter, u"TarnUpdateDuplexSetting", &follow) && follow) {
    POPTITEM pUnit = nullptr;
    if (m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"DuplexUnit", &pUnit) == kOptOk) {
      DWORD previous = static_cast<DWORD>(pUnit->Sel);
      pUnit->Sel = answer ? 1 : 0;
      pUnit->Flags |= OPTIF_CALLBACK | OPTIF_CHANGED;
      m_pOemCUIPParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(m_pOemCUIPParam->poemuiobj, pUnit, previous, OEMCUIP_PRNPROP);
    }
  }
  return answer;
}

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
  if (m_Utility.GetDriverSettingW(m_pOemCUIPParam, u"KVManualDuplexDialogModel", &pszSetting) == kOptOk) {
    const bool modal = kv_wcsicmp(pszSetting, u"Modal") == 0;
    LocalFree(pszSetting);
    // A modal prompt cannot reach the user from a printer shared by a server.
    if (modal && !IsLocalPrinter(m_pOemCUIPParam->hPrinter)) return FALSE;
  }
  return TRUE;
}
