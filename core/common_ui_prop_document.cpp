// The second CommonUIProp call of the document tree: the sheet's state set up for the
// printing preferences.
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/common_ui_prop.h"
#include "core/common_ui_prop_internal.h"
#include "core/extension_events.h"
#include "core/feature_rule_file.h"
#include "core/printer_access.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/sheet_seams.h"
#include "core/user_storage.h"
#include "core/working_devmode.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "platform/heap.h"
#include "platform/msxml.h"
#include "platform/procinfo.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

using namespace setup_detail;

namespace {

constexpr DWORD kCbModelText = 512;
constexpr DWORD kCchLogonUser = 16;

// Models of the maker's PostScript line whose input slots need no repair, unless their
// description says they run the common printing system.
constexpr const WCHAR* kSelfRepairingModels[] = {u"KV-6040", u"KV-6060"};
// Model names of the maker's laser line, which has no Color tab of its own.
constexpr const WCHAR* kLaserModels[] = {u"KV-2100", u"KV-2200", u"KV-3300", u"KV-3500", u"KV-3800"};
// Names that mark a model with a Color tab.
constexpr const WCHAR* kColorModelMarks[] = {u"COLOR", u"DESKLINE", u"INKJET", u"KV-4200"};

bool ContainsAny(LPCWSTR pszText, const WCHAR* const* ppNeedles, size_t cNeedles) {
  for (size_t i = 0; i < cNeedles; ++i)
    if (kv_wcsstr(pszText, ppNeedles[i])) return true;
  return false;
}

// The printer's "Model" text; empty when it cannot be read.
bool ReadModelText(HANDLE hPrinter, LPWSTR pszModel) {
  pszModel[0] = 0;
  DWORD type = 0, cb = 0;
  if (!hPrinter || GetPrinterDataW(hPrinter, u"Model", &type, reinterpret_cast<LPBYTE>(pszModel),
                                   kCbModelText - sizeof(WCHAR), &cb) != ERROR_SUCCESS)
    return false;
  pszModel[cb / sizeof(WCHAR)] = 0;
  return true;
}

// Whether the input slots are brought in line with the printer data.
bool InputSlotsNeedRepair(SetupCall& call) {
  WCHAR model[kCbModelText / sizeof(WCHAR) + 1];
  if (!ReadModelText(call.param->hPrinter, model)) return false;
  const bool common = kv_wcsstr(model, u"KV Common Printing") != nullptr;
  if (call.handler->m_dwPdl != kPdlPostScript) return common;
  const bool self = ContainsAny(model, kSelfRepairingModels, std::size(kSelfRepairingModels));
  return !self || common;
}

// A printer the device settings asked to update: the core driver's tree page opens, the
// input slot starts on its first option and the collate choice follows the printer.
void ApplyUpdateNow(SetupCall& call, POPTITEM pInputSlot, PrivateDevMode* pStored) {
  CFeatureUIHandler* handler = call.handler;
  POEMCUIPPARAM param = call.param;
  call.plugin->Seams().ApplyDisableColorSwitch(handler);
  if (pInputSlot) {
    const DWORD previous = static_cast<DWORD>(pInputSlot->Sel);
    pInputSlot->Sel = 0;
    pInputSlot->Flags |= OPTIF_CHANGED;
    param->poemuiobj->pOemUIProcs->DrvUpdateUISetting(param->poemuiobj, pInputSlot, previous, OEMCUIP_DOCPROP);
  }
  handler->m_bExtensionTakeover = 1;
  DWORD previousCollate = 0;
  const bool hadPrevious = ReadPrinterDword(param->hPrinter, u"C-O-S-Previous", &previousCollate) != FALSE;
  if (hadPrevious) DeletePrinterDataW(param->hPrinter, u"C-O-S-Previous");
  WORD collate = handler->ApplyCollateSupport(pStored->wCollate);
  if (collate == 0 && hadPrevious && previousCollate == 0xFFFFFFFF) collate = handler->m_dwCollateUnsupported ? 0 : 1;
  if (collate != pStored->wCollate) {
    pStored->wCollate = collate;
    handler->m_Working.wCollate = collate;
    if (param->pPublicDM) param->pPublicDM->dmCollate = static_cast<SHORT>(collate);
  }
}

// The Color tab is offered to colour models of the printer family only.
void ApplyColorTabRule(SetupCall& call, PrivateDevMode* pStored) {
  if (!FindItem(call.utility, call.param, u"EnhancedPCL5Enable")) {
    pStored->dwHasEnhancedPcl5Item = 0;
    pStored->dwColorTabState = 0;
    return;
  }
  pStored->dwHasEnhancedPcl5Item = 1;
  pStored->dwColorTabState = 2;
  if (call.handler->m_dwColourDisabled) return;
  WCHAR model[kCbModelText / sizeof(WCHAR) + 1] = {};
  PrinterInfoBlock* info = call.plugin->PrinterInfo();
  DWORD type = 0, cb = 0;
  bool found = info->szPort[0] && GetPrinterDataW(call.param->hPrinter, info->szPort, &type,
                                                  reinterpret_cast<LPBYTE>(model), kCbModelText - sizeof(WCHAR),
                                                  &cb) == ERROR_SUCCESS;
  if (found) {
    model[cb / sizeof(WCHAR)] = 0;
  } else {
    LPBYTE data = nullptr;
    DWORD cbData = 0;
    if (ReadPresetValue(call.param->hPrinter, u"KVBIDIInfo", u"MODEL_NAME", &data, &cbData)) {
      StringCchCopyNW(model, std::size(model), reinterpret_cast<LPCWSTR>(data), cbData / sizeof(WCHAR));
      LocalFree(data);
      found = true;
    }
  }
  if (!found) return;
  CharUpperW(model);
  if (ContainsAny(model, kLaserModels, std::size(kLaserModels))) return;
  if (ContainsAny(model, kColorModelMarks, std::size(kColorModelMarks))) pStored->dwColorTabState = 1;
}

// Stored media and paper-source choices of a form source follow the combined media.
void ApplyCombinedMediaFixUp(SetupCall& call, PrivateDevMode* pStored) {
  DWORD combined = 0, mediaCount = 0;
  const DEVMODEW* pub = call.param->pPublicDM;
  if (!pub || !ReadPrinterDword(call.param->hPrinter, u"CombinedMediaStatus", &combined) || combined == 0 ||
      !ReadPrinterDword(call.param->hPrinter, u"KVMediaCount", &mediaCount))
    return;
  constexpr DWORD kFormSource = 15;
  const auto source = static_cast<DWORD>(pub->dmDefaultSource);
  const auto media = static_cast<DWORD>(pub->dmMediaType);
  if (call.handler->m_dwPdl != kPdlPostScript || source != kFormSource) {
    pStored->dwRestSource = source;
  } else if (media == pStored->dwMediaType) {
    pStored->dwRestSource = kFormSource;
  } else if (pStored->dwRestMediaType == media && pStored->iMediaStatusSource != 0) {
    pStored->dwRestSource = static_cast<DWORD>(pStored->iMediaStatusSource);
    pStored->iMediaStatusSource = 0;
  }
  pStored->dwRestMediaType = media;
}

// The device's paper, bin and media lists, and the ids the stored block keeps of some.
void FillCapabilityLists(SetupCall& call, PrivateDevMode* pStored) {
  PrinterInfoBlock* info = call.plugin->PrinterInfo();
  CDriverUtility* u = call.utility;
  FreePrinterInfoLists(info);
  LPCWSTR device = call.param->pPrinterName;
  LPCWSTR port = info->szPort;
  DWORD count = 0;
  if (u->GetDevCapsPapers(device, port, nullptr, &count, &info->pPaperIds)) info->cPapers = count;
  if (u->GetDevCapsPaperSizes(device, port, nullptr, &count, &info->pPaperSizes) && count < info->cPapers)
    info->cPapers = count;
  if (u->GetDevCapsBins(device, port, call.param->pPublicDM, &count, &info->pBins)) info->cBins = count;
  if (u->GetDevCapsBinNames(device, port, nullptr, &count, &info->pBinNames) && count < info->cBins) info->cBins = count;
  if (u->GetDevCapsMediaTypes(device, port, nullptr, &count, &info->pMediaTypes)) info->cMediaTypes = count;
  call.handler->SaveRevertibleSelections();
  if (u->GetDevCapsMediaTypeNames(device, port, nullptr, &count, &info->pMediaTypeNames) && count < info->cMediaTypes)
    info->cMediaTypes = count;

  auto media = [&](LPCWSTR keyword) {
    DWORD id = 0;
    call.handler->MapMediaTypeNameToId(keyword, info->pMediaTypes, info->pMediaTypeNames, info->cMediaTypes, &id);
    return id;
  };
  auto bin = [&](LPCWSTR keyword) {
    DWORD id = 0;
    call.handler->MapInputBinNameToId(keyword, info->pBins, info->pBinNames, info->cBins, &id);
    return id;
  };
  pStored->adwPageSource3656[0] = media(u"PREPRINTED");
  pStored->adwPageSource3656[1] = media(u"LETTERHEAD");
  pStored->adwCoverMarks[3] = media(u"PLAIN");
  pStored->adwReserved1892[0] = bin(u"ManualFeed");

  if (HasSetting(call.utility, call.param, u"KVHideManualFeed")) {
    POPTITEM inputBin = FindItem(call.utility, call.param, u"InputBin");
    const LONG at = call.utility->FindDrvOptionIndexByName(call.param, u"ManualFeed", u"InputBin", inputBin);
    if (inputBin && inputBin->pOptType && inputBin->pOptType->pOptParam && at >= 0 && at < inputBin->pOptType->Count)
      inputBin->pOptType->pOptParam[at].Flags |= OPTPF_HIDE;
  }
  pStored->adwReserved1892[1] = bin(u"Tray1");
}

// The option index of a cover feature, 1 when it cannot be found.
DWORD CoverOptionIndex(SetupCall& call, LPCWSTR pszFeature) {
  POPTITEM item = FindItem(call.utility, call.param, pszFeature);
  return item && item->Sel >= 0 ? static_cast<DWORD>(item->Sel) : 1;
}

void ReadFinishingPoster(SetupCall& call) {
  CFinishingPage* finishing = call.plugin->m_pFinishingPage;
  if (!finishing) return;
  finishing->m_bPosterSupported = call.handler->IsPosterPrintingSupported();
  if (!finishing->m_bPosterSupported) return;
  finishing->m_bPosterOn = HasSetting(call.utility, call.param, u"KVPosterPrinting", u"TRUE") ? 1 : 0;
  POPTITEM option = FindItem(call.utility, call.param, u"KVPosterPrintingOption");
  const LONG sel = option ? option->Sel : 0;
  finishing->m_lPosterOption = sel >= 1 && sel <= 3 ? sel : 0;
}

// The model's description has Printing Shortcuts.
bool HasDocumentShortcuts(COemUIPlugin* pPlugin) {
  CXmlRuleEngine* engine = pPlugin->RuleEngine();
  LONG length = 0;
  return engine->m_bLoaded && engine->m_pDocSettings && SUCCEEDED(engine->m_pDocSettings->get_length(&length)) &&
         length > 0;
}

void SetJobUserName(PrivateDevMode* pWorking) {
  if (pWorking->szJobUserName[0]) return;
  WCHAR user[UNLEN + 1] = {};
  DWORD cch = UNLEN + 1;
  if (!GetUserNameW(user, &cch)) return;
  user[kCchLogonUser] = 0;
  CharUpperW(user);
  StringCchCopyW(pWorking->szJobUserName, 257, user);
}

void SetMarginSwitches(SetupCall& call, const PrivateDevMode* pStored) {
  CFeatureUIHandler* h = call.handler;
  if (pStored->dwSpoolPath == kSpoolEmfKvprproc) {
    if (FindItem(call.utility, call.param, u"KVEmulateTonerlineMargins")) h->m_dwEmulateOffered = 1;
    if (FindItem(call.utility, call.param, u"KVSymmetricMargins")) h->m_dwSymmetricOffered = 1;
    if (FindItem(call.utility, call.param, u"KVMinimizeMargins")) h->m_dwMinimizeOffered = 1;
  }
  if (HasSetting(call.utility, call.param, u"KVAlignMarginsForMD")) h->m_dwManualDuplexRuleSwitch = 1;
  call.plugin->Seams().ApplyMarginAndSpoolRules(h);
}

}  // namespace

namespace setup_detail {

LONG SetUpDocumentTree(SetupCall& call) {
  COemUIPlugin* plugin = call.plugin;
  POEMCUIPPARAM param = call.param;
  CFeatureUIHandler* handler = call.handler;
  CDriverUtility* u = call.utility;

  if (!CreatePageObjects(plugin)) return 0;
  if (call.described) ForwardCommonUIPropToExtensions(plugin, OEMCUIP_DOCPROP, param);
  plugin->KeepOptionTree(param);
  auto* stored = static_cast<PrivateDevMode*>(param->pOEMDM);
  if (stored) handler->m_Utility.RelocaliseNoneMarker(stored);
  handler->m_pWorking = &handler->m_Working;
  CQuickSets* quickSets = plugin->QuickSets();
  quickSets->m_pOemCUIPParam = param;
  quickSets->m_Utility.m_hResourceModule = plugin->m_hResourceModule;
  handler->RefreshTrayCount(1, FALSE);
  if (!stored) return AddLayoutOptionItems(plugin);

  HANDLE writable = nullptr;
  DWORD opened = 0;
  const bool canWrite =
      GetWritablePrinterHandle(param->hPrinter, param->pPrinterName, param->pPublicDM, &writable, &opened) == 0;

  if (InputSlotsNeedRepair(call)) {
    POPTITEM inputSlot = FindItem(u, param, handler->m_dwPdl == kPdlPostScript ? u"InputSlot" : u"InputBin");
    call.plugin->Seams().UpdateInputSlotItems(handler, inputSlot);
    DWORD updateNow = 0;
    if (ReadPrinterDword(param->hPrinter, u"TarnUpdateNow", &updateNow) && updateNow != 0)
      ApplyUpdateNow(call, inputSlot, stored);
  }

  // The tabs show these; the core driver's tree does not offer them twice.
  for (BYTE id : {BYTE{DMPUB_ORIENTATION}, BYTE{DMPUB_DUPLEX}, BYTE{DMPUB_PAGEORDER}, BYTE{DMPUB_FORMNAME}})
    u->HideDrvOptItemByDMPubID(param, id, 0);

  handler->InitDevmodeEnums();
  if (const DEVMODEW* pub = param->pPublicDM) {
    stored->wPaperSize = static_cast<WORD>(pub->dmPaperSize);
    stored->wPaperLength = static_cast<WORD>(pub->dmPaperLength);
    stored->wPaperWidth = static_cast<WORD>(pub->dmPaperWidth);
  }
  call.plugin->Seams().FillUserDefinedMediaOptions(plugin);

  call.plugin->Seams().ReadOutputBinMapData(handler);
  if (POPTITEM outputBin = FindItem(u, param, u"OutputBin")) call.plugin->Seams().ScanInputSlotOptions(handler, outputBin);
  LPWSTR accessory = nullptr;
  if (u->GetDriverSettingW(param, u"AccessoryOutputBins", &accessory) == kOptOk) {
    if (call.plugin->Seams().IsMailboxAccessory(handler, accessory)) call.plugin->Seams().BuildOutputBinList(handler);
    LocalFree(accessory);
  }
  for (LPCWSTR slider : {u"KVDryTimeOption", u"KVInkVolumeOption", u"KVOverSprayOption"})
    call.plugin->Seams().AttachChangePushButton(handler, slider);

  call.plugin->Seams().ReadInstalledCartridges(quickSets);
  LoadFeatureRuleFile(plugin);
  plugin->RuleEngine()->m_Utility.m_hResourceModule = plugin->m_hResourceModule;
  CheckPrintProcessorDatatypes(plugin);

  ApplyColorTabRule(call, stored);

  handler->HideDocumentTreeFeatures(plugin->PrinterInfo());
  if (call.plugin->Seams().ApplySendJobAsBitmapRule(handler)) stored->dwRotate90 = 0;
  if (stored->dwPdlType == kPdlPcl3) {
    handler->ApplyFilePortColorRule(plugin->PrinterInfo());
    call.plugin->Seams().SetBitsPerPixelForQualityGroup(handler);
  }
  handler->ApplyItemHelpIndexes(plugin->TreeItemHelp(), OEMCUIP_DOCPROP, plugin->PrinterInfo());
  if (stored->dwColorMode == 2 && FindItem(u, param, u"KVHueWise")) handler->ParseHueWiseOptions();

  ApplyCombinedMediaFixUp(call, stored);
  FillCapabilityLists(call, stored);

  if (InstallationState(param->hPrinter) == 1) {
    handler->WriteDuplexFormConstraints();
    handler->WriteDuplexMediaConstraints();
    handler->WriteAlmFormConstraints();
    u->GetEwsIpAddress(param);
    u->QueryDeviceSerialNumber(param);
    u->GetToolboxPaths(param->hPrinter);
    stored->aPageKindPapers[2][0] = CoverOptionIndex(call, u"Front_Cover_from_Feeder_InputBin");
    stored->aPageKindPapers[3][0] = CoverOptionIndex(call, u"Back_Cover_from_Feeder_InputBin");
    if (FindItem(u, param, u"KVCustomDUplexableRange") || HasSetting(u, param, u"KVCustomDUplexableRange"))
      call.plugin->Seams().LoadCustomPaperSizes(handler);
  }

  const BOOL manualDuplex = handler->IsManualDuplexAvailable();
  stored->dwReserved1908 = manualDuplex ? 1 : 0;
  handler->ReadManualDuplexDialogItems();
  handler->GetManualFeedOrientation();

  const bool largeFormat = call.plugin->Seams().IsLargeFormatPrinter(handler) != FALSE;
  if (!largeFormat && plugin->m_pEffectsPage) {
    plugin->m_pEffectsPage->m_hResourceModule = plugin->m_hResourceModule;
    InitEffectsWatermarks(plugin->m_pEffectsPage, stored, param, !canWrite);
  }

  AddLayoutOptionItems(plugin);

  if (call.converting && !call.convertingDevmode) {
    call.plugin->Seams().SyncVireoDriverData(plugin, OEMCUIP_DOCPROP);
    if (call.plugin->Seams().CallTicketManager(plugin, 0)) call.plugin->Seams().CallTicketManager(plugin, 2);
  } else if (HasPrinterData(param->hPrinter, u"KCMExist")) {
    call.plugin->Seams().ApplyDeviceSettingsUpdate(plugin, OEMCUIP_DOCPROP);
    call.plugin->Seams().ApplyKcmLocks(u, param);
  }

  ReadFinishingPoster(call);
  stored->dwMirrorImage = call.plugin->Seams().IsMirrorPrintOff(handler, plugin->PrinterInfo()) ? 1 : 0;
  call.plugin->Seams().ReadSendJobAsBitmapMode(handler);

  stored->dwAppResolutionOn = HasSetting(u, param, u"KVReportPQToApplication", u"TRUE") ? 1 : 0;
  call.plugin->Seams().ApplyAutoConfiguration(plugin);
  stored->dwShortcutsOffered =
      HasSetting(u, param, u"KVDisplayDocUITab", u"TRUE") && HasDocumentShortcuts(plugin) ? 1 : 0;
  InitWorkingDevMode(plugin);
  PrivateDevMode* working = handler->m_pWorking;
  call.plugin->Seams().ApplyDisableColorSwitch(handler);
  if (handler->m_dwCollateUnsupported) {
    stored->wCollate = working->wCollate = 0;
    if (param->pPublicDM) param->pPublicDM->dmCollate = 0;
  }

  if (!manualDuplex) {
    handler->ApplyManualDuplexPaperRules();
    stored->dwManualDuplex = working->dwManualDuplex = 0;
  }
  handler->GetOutputBinOrientation();
  if (stored->dwAppResolutionOn) {
    WCHAR quality[256] = {};
    call.plugin->Seams().CachePrintQualitySetting(handler, quality);
    StringCchCopyNW(stored->szAppResolution, 256, quality, 255);
    StringCchCopyNW(working->szAppResolution, 256, quality, 255);
  }

  const LONG installation = InstallationState(param->hPrinter);
  if (installation == 1) {
    if (working->wDuplex != 2 && working->wDuplex != 3) working->wDuplex = 1;
    if (!largeFormat && plugin->m_pEffectsPage) {
      CWatermarkPool& pool = plugin->m_pEffectsPage->m_WatermarkPool;
      pool.m_hResourceModule = plugin->m_hResourceModule;
      pool.CreateDefaultWatermarkPool(param, !canWrite);
      pool.MigrateLegacyWatermarks(param);
    }
  }

  LPBYTE show = nullptr;
  DWORD cbShow = 0;
  if (ReadShowJobStorageDlgFlag(param->hPrinter, &show, &cbShow) && show) {
    if (cbShow > 0) stored->dwDisplayJobId = working->dwDisplayJobId = show[0];
    LocalFree(show);
  }
  SetJobUserName(working);

  std::memcpy(&quickSets->m_Working, working, sizeof(PrivateDevMode));
  if (!call.converting) quickSets->InitQuickSets(plugin->RuleEngine(), &quickSets->m_Working);
  if (!largeFormat && canWrite && plugin->m_pEffectsPage)
    quickSets->SelectQuickSetWatermark(&plugin->m_pEffectsPage->m_WatermarkPool, working);

  if (installation == 0 && stored->dwShortcutsOffered) {
    POPTITEM form = nullptr;
    if (param->pPublicDM && u->FindDrvOptItemByDMPubID(param, DMPUB_FORMNAME, 0, &form) == kOptOk)
      u->SelectOptItemByDisplayName(param, form, param->pPublicDM->dmFormName, OEMCUIP_DOCPROP);
    if (param->pPublicDM)
      stored->dwRestSource = working->dwRestSource = static_cast<DWORD>(param->pPublicDM->dmDefaultSource);
    if (quickSets->QuickSetDiffers(working)) stored->dwShortcutCustom = working->dwShortcutCustom = 1;
  }
  SetMarginSwitches(call, stored);

  if (opened && writable) ClosePrinter(writable);
  return 1;
}

}  // namespace setup_detail
