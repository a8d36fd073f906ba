/*
 * Supplies the seam table's answers that take more than doing nothing. Some are fixed results,
 * with the caller's output text emptied where there is one; others are worked out from a driver
 * setting or the installed driver's information, and one stores the owner's pointers in a device
 * query.
 */
#include "core/sheet_seams.h"

#include "config/device_query.h"
#include "core/driver_utility.h"
#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

// Without pszExactly the setting's presence is enough; with it the text must be equal. The text is
// freed here either way. pHandler must not be null, which PlotlineClassRule tests first.
bool HasSetting(CFeatureUIHandler* pHandler, LPCWSTR pszFeature, LPCWSTR pszExactly = nullptr) {
  LPWSTR setting = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, pszFeature, &setting) != kOptOk) return false;
  const bool ok = !pszExactly || kv_wcscmp(setting, pszExactly) == 0;
  LocalFree(setting);
  return ok;
}

}  // namespace

BOOL NoText(CFeatureUIHandler*, LPWSTR pszText) {
  if (pszText) pszText[0] = 0;
  return FALSE;
}

LONG NotADevmodeFeature(CDriverUtility*, PrivateDevMode*, LPCWSTR, LPCWSTR) { return -1; }

DWORD LocalPortKind(LPCWSTR, LPWSTR pszAddress) {
  if (pszAddress) pszAddress[0] = 0;
  return kPortLocal;
}

BOOL PlotlineClassRule(CFeatureUIHandler* pHandler) {
  return pHandler && HasSetting(pHandler, u"KVPrinterClass", u"KVPlotline") ? TRUE : FALSE;
}

BOOL DriverKeyPathRule(CDriverUtility* pUtility, HANDLE hPrinter, LPCWSTR pszDriverName, LPWSTR pszPath) {
  if (!pUtility || !pszDriverName || !*pszDriverName || !pszPath) return FALSE;
  // The environment is the utility's name if set, else the installed driver's, else Windows x64.
  // With no name and no printer handle, a driver called Foo ends up under Windows
  // x64\Drivers\Version-3\Foo.
  DWORD version = 3;
  WCHAR environment[MAX_PATH] = u"Windows x64";
  if (pUtility->m_pszEnvironmentName && *pUtility->m_pszEnvironmentName)
    StringCchCopyW(environment, MAX_PATH, pUtility->m_pszEnvironmentName);
  LPBYTE buffer = nullptr;
  if (hPrinter && pUtility->QueryDriverInfo3(hPrinter, &buffer)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer);
    version = info->cVersion;
    if (!(pUtility->m_pszEnvironmentName && *pUtility->m_pszEnvironmentName) && info->pEnvironment &&
        *info->pEnvironment)
      StringCchCopyW(environment, MAX_PATH, info->pEnvironment);
    LocalFree(buffer);
  }
  // pszPath must hold MAX_PATH characters; a path that does not fit with its terminator gives
  // FALSE.
  return SUCCEEDED(StringCchPrintfW(pszPath, MAX_PATH,
                                    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\%s\\Drivers\\"
                                    u"Version-%u\\%s",
                                    environment, version, pszDriverName))
             ? TRUE
             : FALSE;
}


BOOL KeepQueryOwnerRule(CDeviceQuery* pQuery, CXmlRuleEngine* pEngine, HMODULE hResourceModule) {
  if (!pQuery) return FALSE;
  pQuery->m_pRuleEngine = pEngine;
  pQuery->m_Utility.m_hResourceModule = hResourceModule;
  return TRUE;
}
