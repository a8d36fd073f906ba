// The callback of the core driver's device-settings tree: "Update Now" asks the device,
// the tray, mailbox, memory, cartridge and roll items follow each change, and applying
// sends the automatic switch-off job, records the notification date and exports the
// device settings. A sheet opened only to refresh the device mode closes itself.
#include "config/device_query.h"
#include "config/process_key.h"
#include "core/oem_ui_plugin.h"
#include "core/resource_strings.h"
#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/prsht.h"
#include "platform/wformat.h"
#include "resource.h"
#include "rules/feature_ui_handler_internal.h"
#include "rules/tree_callbacks.h"

using handler_detail::DriverSetting;
using handler_detail::OptionCount;
using handler_detail::ReadPrinterDword;
using handler_detail::ReportItem;

namespace {

// Marks an unattended "Update Now" on the tree page for the time of one activation.
constexpr WCHAR kInUpdateNowProperty[] = u"TarnInUpdateNow";

// The plug-in's roll items of the device tree.
constexpr BYTE kRoll1CustomWidth = 105;
constexpr BYTE kRoll2CustomWidth = 106;
constexpr BYTE kRoll1Width = 107;
constexpr BYTE kRoll2Width = 108;
constexpr BYTE kRoll1Name = 109;
constexpr BYTE kRoll2Name = 110;
constexpr size_t kCbUnitLabel = 512;

// "TarnUpdateNow": up to eight bytes, any of them nonzero.
bool UpdateNowRequested(HANDLE hPrinter) {
  BYTE value[8] = {};
  DWORD type = 0, needed = 0;
  if (!hPrinter) return false;
  const DWORD result = GetPrinterDataW(hPrinter, u"TarnUpdateNow", &type, value, sizeof(value), &needed);
  if (result != ERROR_SUCCESS) return false;
  for (DWORD i = 0; i < needed && i < sizeof(value); ++i)
    if (value[i]) return true;
  return false;
}

bool InstallationRunning(HANDLE hPrinter) {
  DWORD state = 0;
  return ReadPrinterDword(hPrinter, u"InstallationComplete", &state) && state == 1;
}

bool KeywordIs(CFeatureUIHandler& h, const OPTITEM* pItem, LPCWSTR pszKeyword) {
  LPWSTR keyword = handler_detail::ItemKeyword(h.m_Utility, pItem);
  const bool is = keyword && kv_wcsicmp(keyword, pszKeyword) == 0;
  LocalFree(keyword);
  return is;
}

// A string of the resource module, or the English text.
void LoadText(CFeatureUIHandler& h, UINT id, LPCWSTR pszEnglish, LPWSTR pszOut /*[kResStringChars]*/) {
  if (LoadResString(&h.m_Utility, id, pszOut) == 0) StringCchCopyW(pszOut, kResStringChars, pszEnglish);
}

// The edit buffer of an edit-box item and its size in characters; 0 when it has none.
size_t EditBuffer(const OPTITEM* pItem, LPWSTR* ppText) {
  *ppText = nullptr;
  if (!pItem || !pItem->pOptType || pItem->pOptType->Count < 2 || !pItem->pOptType->pOptParam ||
      reinterpret_cast<ULONG_PTR>(pItem->pSel) < 0x10000)
    return 0;
  *ppText = pItem->pSel;
  return static_cast<size_t>(pItem->pOptType->pOptParam[1].IconID);
}

void ClearUnitLabel(OPTITEM* pItem) {
  if (!pItem || !pItem->pOptType || !pItem->pOptType->pOptParam) return;
  LPWSTR unit = pItem->pOptType->pOptParam[0].pData;
  if (reinterpret_cast<ULONG_PTR>(unit) >= 0x10000) unit[0] = 0;
}

// The widths of the rolls: a custom width is offered only with the "Custom" entry, and a
// typed width is checked against the model's roll limits. 0 for the roll items, -1 for
// any other item.
LONG ApplyRollItemRules(CFeatureUIHandler& h, PCPSUICBPARAM pCb, CXmlRuleEngine* pEngine) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  POPTITEM item = pCb->pCurItem;
  if (!item || p->cOEMOptItems == 0 || item < p->pOEMOptItems || item >= p->pOEMOptItems + p->cOEMOptItems) return -1;
  const BYTE id = item->DMPubID;
  if ((id == kRoll1Width || id == kRoll2Width) && reinterpret_cast<ULONG_PTR>(item->pName) >= 0x10000 &&
      kv_wcscmp(item->pName, u"Width") == 0) {
    POPTITEM custom = nullptr;
    if (h.m_Utility.FindOemOptItem(p, id == kRoll1Width ? kRoll1CustomWidth : kRoll2CustomWidth, &custom) != kOptOk)
      return -1;
    if (item->Sel == OptionCount(item) - 1) {
      custom->Flags = (custom->Flags & ~static_cast<DWORD>(OPTIF_DISABLED)) | OPTIF_CHANGED;
    } else {
      custom->Flags |= OPTIF_DISABLED | OPTIF_CHANGED;
      LPWSTR text = nullptr;
      if (const size_t cch = EditBuffer(custom, &text)) {
        WCHAR unknown[kResStringChars];
        LoadText(h, IDS_UNKNOWN, u"Unknown", unknown);
        StringCchCopyNW(text, cch, unknown, cch - 1);
      }
      ClearUnitLabel(custom);
    }
    return -1;
  }
  if (id == kRoll1CustomWidth || id == kRoll2CustomWidth) {
    LPWSTR text = nullptr;
    const size_t cch = EditBuffer(item, &text);
    WCHAR unknown[kResStringChars], unloaded[kResStringChars];
    LoadText(h, IDS_UNKNOWN, u"Unknown", unknown);
    LoadText(h, IDS_UNLOADED, u"Unloaded", unloaded);
    if (cch && kv_wcscmp(text, unknown) == 0) {
      ClearUnitLabel(item);
    } else if (cch && kv_wcscmp(text, unloaded) != 0) {
      WCHAR width[256];
      StringCchCopyNW(width, 256, text, 255);
      h.FormatRollWidth(pEngine, width);
      if (!h.m_Utility.IsDecimalNumber(width)) StringCchPrintfW(width, 256, u"%1.2lf", kv_wcstod(width, nullptr));
      StringCchCopyNW(text, cch, width, cch - 1);
      // The unit behind the box, on the core driver's heap as the item's other texts.
      if (auto* unit = static_cast<LPWSTR>(HeapAlloc(p->hOEMHeap, HEAP_ZERO_MEMORY, kCbUnitLabel))) {
        LoadText(h, IDS_UNIT_INCHES, u"inches", unit);
        item->pOptType->pOptParam[0].pData = unit;
      }
    }
    return 0;
  }
  return id == kRoll1Name || id == kRoll2Name ? 0 : -1;
}

// "Update Now": the device is asked and its answers applied to the installable options.
void UpdateNow(CFeatureUIHandler& h, PCPSUICBPARAM pCb, const DeviceTreeContext* pContext, bool unattended) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  const ModuleSeams& seams = h.m_Utility.Seams();
  COemUIPlugin* plugin = pContext ? pContext->pPlugin : nullptr;
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  CDeviceQuery query;
  query.m_Utility.UseSeams(&seams);
  seams.InitDeviceQueryWithOwner(&query, plugin ? plugin->RuleEngine() : nullptr,
                                 pContext ? pContext->hResourceModule : nullptr);
  query.m_hPrinter = p->hPrinter;
  if (p->pPrinterName) StringCchCopyNW(query.m_szPrinterName, 256, p->pPrinterName, 255);
  query.m_pOemCUIPParam = p;
  static const LPCWSTR kPdls[] = {u"INVALID_PDL", u"PDL_PCL5", u"PDL_PCL6", u"PDL_PS", u"PDL_PCL3", u"PDL_KVGL2"};
  DWORD pdl = 0;
  if (query.FindOptionInTable(u"KVPDLType", kPdls, 6, &pdl)) query.m_dwPdl = pdl;

  LPWSTR mediaBefore = nullptr, binsBefore = nullptr;
  DWORD cMediaBefore = 0, cBinsBefore = 0;
  seams.ReadUserDefinedMedia(p->hPrinter, &mediaBefore, &cMediaBefore);
  h.ReadOutputBinNames(p->hPrinter, &binsBefore, &cBinsBefore);

  seams.OpenBidiPrinter(&query);
  const bool answered = seams.UpdateFromDevice(&query, 0) != FALSE;
  if (!answered && !unattended) {
    if (DriverSetting(h.m_Utility, p, u"KVEnableDeviceIDEAC")) {
      if (h.DeviceIdAutoConfigure())
        seams.SetEACStatus(&query, kDeviceQueryDone, p->hPrinter);
      else
        seams.ShowBidiError(&query);
    } else if (!GetPropW(pCb->hDlg, kInUpdateNowProperty)) {
      seams.ShowBidiError(&query);
    }
  }
  if (answered || unattended) {
    seams.ApplyDeviceSettings(&query);
    seams.ApplyRollConfiguration(&query);
    for (LPCWSTR feature : {u"JobRetention", u"DeviceIsCopymill"}) {
      POPTITEM item = nullptr;
      if (h.m_Utility.FindDrvOptItemByKeyword(p, feature, &item) == kOptOk) seams.SelectEachAllowedOption(&query, item);
    }
    h.UpdateInstalledOptionItems(sheet, FALSE);
    LPWSTR mediaAfter = nullptr, binsAfter = nullptr;
    DWORD cMediaAfter = 0, cBinsAfter = 0;
    seams.ReadUserDefinedMedia(p->hPrinter, &mediaAfter, &cMediaAfter);
    h.ReadOutputBinNames(p->hPrinter, &binsAfter, &cBinsAfter);
    seams.StampNotifyDate(&query, mediaBefore, mediaAfter, cMediaBefore);
    seams.StampNotifyDate(&query, binsBefore, binsAfter, cBinsBefore);
    LocalFree(mediaAfter);
    LocalFree(binsAfter);
    seams.UpdateTrayFormTable(&h);
    seams.ApplyInputSlotDisplayNames(&h);
  }
  LocalFree(mediaBefore);
  LocalFree(binsBefore);

  // "Update Now" is a command: the item shows again what was chosen before it.
  POPTITEM autoConfiguration = nullptr;
  if (h.m_Utility.FindDrvOptItemByKeyword(p, u"AutoConfiguration", &autoConfiguration) == kOptOk &&
      pCb->OldSel >= 0 && pCb->OldSel < OptionCount(autoConfiguration) && autoConfiguration->Sel != pCb->OldSel)
    handler_detail::SelectAndReport(p, autoConfiguration, pCb->OldSel, OEMCUIP_PRNPROP);
}

LONG OnSelectionChanged(CFeatureUIHandler& h, PCPSUICBPARAM pCb, const DeviceTreeContext* pContext) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  POPTITEM autoConfiguration = nullptr;
  h.m_Utility.FindDrvOptItemByKeyword(p, u"AutoConfiguration", &autoConfiguration);
  bool wanted = false, unattended = false;
  if (UpdateNowRequested(p->hPrinter)) {
    h.m_Utility.SetDrvOptItemSel(p, u"AutoConfiguration", 1, OEMCUIP_PRNPROP);
    if (autoConfiguration) pCb->pCurItem = autoConfiguration;
    wanted = unattended = true;
  } else {
    wanted = pCb->pCurItem && KeywordIs(h, pCb->pCurItem, u"AutoConfiguration") && pCb->pCurItem->Sel == 1;
  }
  if (sheet && pCb->pCurItem && KeywordIs(h, pCb->pCurItem, u"KVHardwareAutoOff")) sheet->m_dwAutoOffChanged = 1;

  if (wanted && autoConfiguration) {
    WCHAR updateNow[kResStringChars];
    LoadText(h, IDS_UPDATE_NOW, u"Update Now", updateNow);
    LPCWSTR current = handler_detail::OptionText(autoConfiguration, autoConfiguration->Sel);
    if (current && kv_wcsicmp(current, updateNow) == 0) UpdateNow(h, pCb, pContext, unattended);
  }

  POPTITEM cartridge = nullptr;
  if (h.m_Utility.FindDrvOptItemByKeyword(p, u"KVConfigureCartridge", &cartridge) == kOptOk &&
      DriverSetting(h.m_Utility, p, u"KVConfigureCartridge")) {
    const LONG answer = h.m_Utility.Seams().ConfigureCartridgeFromDevice(&h, p->pPrinterName);
    if (answer == -1 || answer == 0 || answer == 6 || answer == 7 || answer == 8)
      h.m_Utility.DisableDrvOptItem(p, u"KVConfigureCartridge", OEMCUIP_PRNPROP);
  }

  h.UpdateMailboxModesItem();
  if (h.CheckPrinterMemory(pCb, sheet)) h.UpdateInstalledOptionItems(sheet, FALSE);
  h.SyncTrayItems();
  const LONG roll = ApplyRollItemRules(h, pCb, pContext ? (pContext->pPlugin ? pContext->pPlugin->RuleEngine() : nullptr)
                                                        : nullptr);
  return roll == 0 ? CPSUICB_ACTION_NONE : CPSUICB_ACTION_OPTIF_CHANGED;
}

void OnApplyNow(CFeatureUIHandler& h, const DeviceTreeContext* pContext) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  COemUIPlugin* plugin = pContext ? pContext->pPlugin : nullptr;
  h.m_Utility.GetEwsIpAddress(p);
  if (sheet) {
    // During the installation the device is told its setting whether it changed or not.
    if (InstallationRunning(p->hPrinter)) sheet->m_dwAutoOffChanged = 1;
    h.SendHardwareAutoOffJob(p->hPrinter, sheet->m_dwAutoOffChanged);
    // Sent once: a later apply without a change sends nothing.
    sheet->m_dwAutoOffChanged = 0;
  }
  h.UpdateCombinedMediaStatus();
  if (sheet) sheet->WriteNotifyDate(p->hPrinter);
  h.ValidateRollCustomWidths(plugin ? plugin->RuleEngine() : nullptr);
  h.BuildRollItems();
  if (plugin) h.m_Utility.Seams().ExportSettingsOnApply(plugin, u"Physical/");
}

LONG OnSetActive(CFeatureUIHandler& h, PCPSUICBPARAM pCb, POEMCUIPPARAM pParam, const DeviceTreeContext* pContext) {
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  h.IsDuplexUnitAvailable(TRUE);
  bool ranUpdate = false;
  if (UpdateNowRequested(pParam->hPrinter)) {
    h.RestoreTrayFormTable(pParam->hPrinter);
    h.m_Utility.SetDrvOptItemSel(pParam, u"AutoConfiguration", 1, OEMCUIP_PRNPROP);
    if (pCb->hDlg && !GetPropW(pCb->hDlg, kInUpdateNowProperty)) {
      // Unattended: the device is asked at once and the sheet is kept out of sight.
      SetPropW(pCb->hDlg, kInUpdateNowProperty, pParam->hPrinter);
      pCb->Reason = CPSUICB_REASON_SEL_CHANGED;
      DevicePropertiesCallback(pCb, pParam);
      pCb->Reason = CPSUICB_REASON_SETACTIVE;
      SetWindowPos(GetParent(pCb->hDlg), HWND_BOTTOM, -500, -500, 500, 500, SWP_NOACTIVATE | SWP_HIDEWINDOW);
      ranUpdate = true;
    }
  }
  LONG result = h.UpdateMailboxModesItem();
  h.UpdateCustomRangeItem();
  LPBYTE fresh = nullptr;
  DWORD cbFresh = 0;
  if (ReadBidiInfoValue(pParam->hPrinter, u"DevSetUpdate", &fresh, &cbFresh)) {
    DWORD value = 0;
    for (DWORD i = 0; i < cbFresh && i < sizeof(value); ++i) value |= static_cast<DWORD>(fresh[i]) << (8 * i);
    LocalFree(fresh);
    if (value) result = h.UpdateInstalledOptionItems(sheet, TRUE);
  }
  if (pCb->hDlg) {
    h.CloseSheetAfterInstall(pCb->hDlg, pParam->hPrinter, TRUE);
    if (sheet) sheet->CheckInstallDate(pParam->hPrinter, TRUE);
  }
  if (ranUpdate) {
    SetPropW(pCb->hDlg, kInUpdateNowProperty, nullptr);
    RemovePropW(pCb->hDlg, kInUpdateNowProperty);
    result = CPSUICB_ACTION_OPTIF_CHANGED;
    SetActiveWindow(pCb->hDlg);
    SetForegroundWindow(pCb->hDlg);
    // Enter applies and closes the sheet.
    PostMessageW(pCb->hDlg, WM_KEYDOWN, VK_RETURN, 0x1C0001);
  }
  return result;
}

}  // namespace

LONG APIENTRY DevicePropertiesCallback(PCPSUICBPARAM pCb, POEMCUIPPARAM pParam) {
  if (!pCb || !pParam) return CPSUICB_ACTION_NONE;
  auto* context = static_cast<DeviceTreeContext*>(pParam->pOEMUserData);
  CFeatureUIHandler handler;
  handler.m_pOemCUIPParam = pParam;
  if (context) {
    handler.m_Utility.m_hResourceModule = context->hResourceModule;
    StringCchCopyNW(handler.m_szHelpFile, 256, context->szHelpFile, 255);
    if (context->pHandler) {
      handler.m_dwPdl = context->pHandler->m_dwPdl;
      handler.m_dwUpdateNowPending = context->pHandler->m_dwUpdateNowPending;
    }
    if (context->pPlugin) handler.m_Utility.UseSeams(&context->pPlugin->Seams());
  }
  switch (pCb->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      return OnSelectionChanged(handler, pCb, context);
    case CPSUICB_REASON_APPLYNOW:
      OnApplyNow(handler, context);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_OPTITEMS_CREATED:
      if (pCb->hDlg) handler.CloseSheetAfterInstall(pCb->hDlg, pParam->hPrinter, FALSE);
      return CPSUICB_ACTION_NONE;
    case CPSUICB_REASON_SETACTIVE:
      return OnSetActive(handler, pCb, pParam, context);
    default:
      return CPSUICB_ACTION_NONE;
  }
}

BOOL CFeatureUIHandler::CloseSheetAfterInstall(HWND hPage, HANDLE hPrinter, BOOL bClose) {
  HWND sheet = hPage ? GetParent(hPage) : nullptr;
  if (!hPrinter || !sheet) return FALSE;
  const bool installing = InstallationRunning(hPrinter);
  const bool refreshing =
      !installing && (IsProcessingVireo(&m_Utility) || m_dwUpdateNowPending);
  if (!installing && !refreshing) return FALSE;
  if (bClose) {
    // The sheet applies itself as OK would.
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = sheet;
    notify.hdr.code = static_cast<UINT>(PSN_KILLACTIVE);
    SendMessageW(hPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    notify.hdr.code = static_cast<UINT>(PSN_APPLY);
    notify.lParam = TRUE;
    SendMessageW(hPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  SetWindowPos(sheet, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (bClose) {
    if (installing)
      PostQuitMessage(0);
    else
      SendMessageW(sheet, WM_CLOSE, 0, 0);
  }
  return TRUE;
}
