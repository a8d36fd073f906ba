// The CommonUIProp calls of the device tree: the printer's properties set up, the device
// asked for its installed options, and the roll-paper items added.
#include <iterator>

#include "core/common_ui_prop.h"
#include "core/common_ui_prop_internal.h"
#include "core/extension_events.h"
#include "core/feature_rule_file.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"

using namespace setup_detail;

namespace {

constexpr const WCHAR* kPdlTable[] = {u"INVALID_PDL", u"PDL_PCL5", u"PDL_PCL6", u"PDL_PS", u"PDL_PCL3", u"PDL_KVGL2"};

// Answers of the cartridge query that leave nothing to choose.
bool DisablesCartridgeItem(LONG answer) {
  return answer == -1 || answer == 0 || answer == 6 || answer == 7 || answer == 8;
}

// Without a choice of manual feed the tray items of "Manual Feed" go as well.
void HideManualFeedTrays(SetupCall& call) {
  DWORD trays = 0;
  if (!HasSetting(call.utility, call.param, u"KVHideManualFeed") ||
      !ReadPrinterDword(call.param->hPrinter, u"KVTrayCount", &trays) || trays < 1)
    return;
  WCHAR manualFeed[kResStringChars];
  if (LoadResString(call.utility, IDS_MANUAL_FEED, manualFeed) == 0)
    StringCchCopyW(manualFeed, kResStringChars, u"Manual Feed");
  POEMCUIPPARAM param = call.param;
  for (DWORD i = 1; i <= trays && i < param->cDrvOptItems; ++i) {
    OPTITEM& item = param->pDrvOptItems[i];
    if (IS_INTRESOURCE(item.pName)) break;
    if (!item.pOIExt || kv_wcsicmp(item.pName, manualFeed) != 0) continue;
    item.Flags |= OPTIF_HIDE;
    param->poemuiobj->pOemUIProcs->DrvUpdateUISetting(param->poemuiobj, &item, static_cast<DWORD>(item.Sel),
                                                      OEMCUIP_PRNPROP);
  }
}

}  // namespace

namespace setup_detail {

LONG SetUpDeviceTree(SetupCall& call, bool bFirstCall) {
  COemUIPlugin* plugin = call.plugin;
  POEMCUIPPARAM param = call.param;
  CFeatureUIHandler* handler = call.handler;
  CDriverUtility* u = call.utility;

  call.plugin->Seams().UpdateTrayFormTable(handler);
  if (bFirstCall) {
    plugin->KeepOptionTree(param);
    param->cOEMOptItems = HasSetting(u, param, u"InstalledRolls") ? kDeviceTreeItemCount : 0;
    return 1;
  }

  if (call.described) ForwardCommonUIPropToExtensions(plugin, OEMCUIP_PRNPROP, param);
  plugin->KeepOptionTree(param);
  DWORD pdl = 0;
  if (handler->FindOptionInTable(u"KVPDLType", kPdlTable, static_cast<DWORD>(std::size(kPdlTable)), &pdl))
    handler->m_dwPdl = pdl;

  handler->ApplyItemHelpIndexes(plugin->TreeItemHelp(), OEMCUIP_PRNPROP, plugin->PrinterInfo());
  handler->HideDeviceTreeFeatures();
  LoadFeatureRuleFile(plugin);
  if (!call.converting) call.plugin->Seams().ApplyXmlDeviceSettings(handler);

  const LONG installation = InstallationState(param->hPrinter);
  if (installation == 1 && param->pPrinterName && *param->pPrinterName) call.plugin->Seams().RunFirstDeviceQuery(plugin, TRUE);

  call.plugin->Seams().UpdateAutoConfigurationItem(handler);
  call.plugin->Seams().ApplyDeviceAnswers(plugin);
  if (installation == 1) {
    LPBYTE answer = nullptr;
    DWORD cb = 0;
    if (ReadBidiInfoValue(param->hPrinter, u"DevSetUpdate", &answer, &cb))
      LocalFree(answer);
    else
      call.plugin->Seams().RunDeviceIdAutoConfiguration(plugin);
  }

  handler->UpdateCombinedMediaStatus();
  if (HasSetting(u, param, u"KVReportPQToApplication", u"TRUE")) {
    DWORD one = 1;
    SetPrinterDataW(param->hPrinter, u"ReportPQToApplication", REG_DWORD, reinterpret_cast<LPBYTE>(&one),
                    sizeof(one));
  }
  call.plugin->Seams().ApplyAutoConfiguration(plugin);

  if (handler->m_dwPdl == kPdlPostScript) {
    call.plugin->Seams().ApplyTrayFormLimits(handler);
  } else {
    handler->SyncTrayItems();
    HideManualFeedTrays(call);
  }

  if (FindItem(u, param, u"KVConfigureCartridge") &&
      DisablesCartridgeItem(call.plugin->Seams().ConfigureCartridgeFromDevice(handler, param->pPrinterName)))
    u->DisableDrvOptItem(param, u"KVConfigureCartridge", OEMCUIP_PRNPROP);

  AddRollPaperOptionItems(plugin);

  if (call.converting && !call.convertingDevmode) {
    if (call.plugin->Seams().CallTicketManager(plugin, 0)) call.plugin->Seams().CallTicketManager(plugin, 1);
    call.plugin->Seams().SyncVireoDriverData(plugin, OEMCUIP_PRNPROP);
  } else if (HasPrinterData(param->hPrinter, u"KCMExist")) {
    call.plugin->Seams().ApplyDeviceSettingsUpdate(plugin, OEMCUIP_PRNPROP);
  }
  handler->CheckInstallDate(param->hPrinter, FALSE);
  return 1;
}

}  // namespace setup_detail
