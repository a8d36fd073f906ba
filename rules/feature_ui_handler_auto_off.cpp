// The automatic switch-off of the printer lives in the device: when the device settings
// are applied after it was changed, the device is sent a small raw job that sets it.
#include "core/module_entry.h"
#include "platform/resources.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::DriverSetting;

BOOL CFeatureUIHandler::SendHardwareAutoOffJob(HANDLE hPrinter, BOOL bSend) {
  POPTITEM pItem = nullptr;
  if (!m_pOemCUIPParam || m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"KVHardwareAutoOff", &pItem) != kOptOk)
    return FALSE;
  WORD job = 0;
  {
    DriverSetting value(m_Utility, m_pOemCUIPParam, u"KVHardwareAutoOff");
    if (value && kv_wcscmp(value.c_str(), u"FALSE") == 0)
      job = IDR_AUTO_OFF_FALSE;
    else if (value && kv_wcscmp(value.c_str(), u"TRUE") == 0)
      job = IDR_AUTO_OFF_TRUE;
  }
  if (!bSend || job == 0) return FALSE;
  HRSRC resource = FindResourceW(g_hModule, MAKEINTRESOURCEW(job), MAKEINTRESOURCEW(RT_KV_DEVICE_JOB));
  HGLOBAL loaded = resource ? LoadResource(g_hModule, resource) : nullptr;
  LPVOID bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = resource ? SizeofResource(g_hModule, resource) : 0;
  if (!bytes || size == 0 || !hPrinter) return FALSE;

  WCHAR name[] = u"HardwareOff";
  WCHAR output[] = u"";
  WCHAR datatype[] = u"RAW";
  DOC_INFO_1W doc{name, output, datatype};
  // Each step's own answer decides: an error left behind by an earlier call is no failure
  // of this job, and a call that fails quietly is no success.
  if (StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) return FALSE;
  DWORD written = 0;
  const bool page = StartPagePrinter(hPrinter) != FALSE;
  const bool sent = page && WritePrinter(hPrinter, bytes, size, &written) && written == size;
  const bool pageEnded = page && EndPagePrinter(hPrinter);
  if (!sent || !pageEnded) {
    AbortPrinter(hPrinter);
    return FALSE;
  }
  return EndDocPrinter(hPrinter) ? TRUE : FALSE;
}
