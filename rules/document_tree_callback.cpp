// The callback of the core driver's document tree: every change, push button, apply,
// revert and page switch on the tree page runs the feature rules; afterwards the items
// the tabs show are hidden again.
#include "rules/tree_callbacks.h"

#include "config/process_key.h"
#include "core/module_entry.h"
#include "core/oem_ui_plugin.h"
#include "core/sheet_objects.h"
#include "platform/prsht.h"
#include "platform/wformat.h"
#include "resource.h"
#include "rules/feature_ui_handler_internal.h"
#include "rules/slider_dialog.h"
#include "rules/xml_rule_engine.h"

using handler_detail::DriverSetting;
using handler_detail::OptionList;

namespace {

// The slider features: the option item, its value feature, the value feature under the
// PostScript core driver.
struct SliderFeature {
  const WCHAR* option;
  const WCHAR* value;
  const WCHAR* postScript;
};
constexpr SliderFeature kSliderFeatures[] = {{u"KVDryTimeOption", u"KVDryTime", u"JCLKVDryTime"},
                                             {u"KVInkVolumeOption", u"KVInkVolume", u"JCLKVInkVolume"},
                                             {u"KVOverSprayOption", u"KVOverSpray", u"KVOverSpray"}};

// The plug-in's Layout Options items that mirror core-driver items.
constexpr BYTE kLayoutOrientationItem = 103;
constexpr BYTE kLayoutPageOrderItem = 104;

const SliderFeature* FindSliderFeature(LPCWSTR pszKeyword) {
  for (const SliderFeature& f : kSliderFeatures)
    if (pszKeyword && kv_wcsicmp(pszKeyword, f.option) == 0) return &f;
  return nullptr;
}

// The handler of one call, with what it needs of the sheet's handler.
void BindCallbackHandler(CFeatureUIHandler& h, POEMCUIPPARAM pParam, const DocumentTreeContext* pContext) {
  h.m_pOemCUIPParam = pParam;
  const auto* pStored = static_cast<const PrivateDevMode*>(pParam->pOEMDM);
  if (pStored) h.m_dwPdl = pStored->dwPdlType;
  if (!pContext) return;
  h.m_pWorking = pContext->pWorking;
  h.m_pRuleEngine = pContext->pRuleEngine;
  if (CFeatureUIHandler* sheet = pContext->pHandler) {
    h.m_Utility.m_hResourceModule = sheet->m_Utility.m_hResourceModule;
    h.m_bRightToLeft = sheet->m_bRightToLeft;
    h.m_dwColourDisabled = sheet->m_dwColourDisabled;
    h.m_dwUpdateNowPending = sheet->m_dwUpdateNowPending;
  }
  if (pContext->pPlugin) h.m_Utility.UseSeams(&pContext->pPlugin->Seams());
}

LONG OnSelectionChanged(CFeatureUIHandler& h, PCPSUICBPARAM pCb, const DocumentTreeContext* pContext) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  PrinterInfoBlock* info = pContext ? pContext->pPrinterInfo : nullptr;
  COemUIPlugin* plugin = pContext ? pContext->pPlugin : nullptr;
  const ModuleSeams& seams = h.m_Utility.Seams();
  LONG result = CPSUICB_ACTION_OPTIF_CHANGED;
  // A choice on the plug-in's own Layout Options items goes to the core driver's item it
  // mirrors first, so that mirroring the core items back keeps it.
  POPTITEM own = pCb->pCurItem;
  if (own && p->cOEMOptItems && own >= p->pOEMOptItems && own < p->pOEMOptItems + p->cOEMOptItems &&
      (own->DMPubID == kLayoutPageOrderItem || own->DMPubID == kLayoutOrientationItem))
    h.m_Utility.SetDrvOptItemSelByDMPubID(p, own->DMPubID == kLayoutPageOrderItem ? DMPUB_PAGEORDER : DMPUB_ORIENTATION,
                                          0, own->Sel);
  if (h.m_dwPdl == kPdlPostScript) h.ApplyPostScriptWatermarkRule();
  if (h.m_dwPdl == kPdlPcl5 && h.HasWideWatermarkText()) h.ApplyGraphicsModeRule();
  h.SyncPageOrderItem();
  h.ApplyPageOrderRule();
  if (h.m_dwPdl == kPdlPcl6) h.ApplyTextAsBlackRule(info);
  POPTITEM item = pCb->pCurItem;
  if (item && item->DMPubID == DMPUB_FORMNAME && h.m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &item) == kOptOk &&
      item == pCb->pCurItem)
    h.ApplyManualDuplexPaperRules();
  POPTITEM order = nullptr;
  if (h.IsBannerPageSelected() &&
      !(h.m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_PAGEORDER, 0, &order) == kOptOk && order->Sel == 1))
    h.ApplyBorderlessPhotoRules(plugin, pContext ? pContext->pRuleEngine : nullptr);
  if (h.IsPosterPrintingSupported() && DriverSetting(h.m_Utility, p, u"KVPosterPrinting").Is(u"TRUE"))
    h.SetPageOrderSelection(0);

  if (LPWSTR keyword = handler_detail::ItemKeyword(h.m_Utility, pCb->pCurItem)) {
    if (FindSliderFeature(keyword)) {
      // The "Change" button is offered while the user's own value is chosen.
      if (pCb->pCurItem->Sel == 1)
        pCb->pCurItem->Flags = (pCb->pCurItem->Flags & ~static_cast<DWORD>(OPTIF_EXT_HIDE)) | OPTIF_CHANGED;
      else
        pCb->pCurItem->Flags |= OPTIF_EXT_HIDE | OPTIF_CHANGED;
      result = CPSUICB_ACTION_OPTIF_CHANGED;
    } else if (kv_wcsicmp(keyword, u"KVSendJobAsBitmap") == 0) {
      seams.ApplySendJobAsBitmapRule(&h);
      result = CPSUICB_ACTION_OPTIF_CHANGED;
    }
    LocalFree(keyword);
    h.RestoreAutomaticSliderValues(plugin);
  }
  if (DriverSetting(h.m_Utility, p, u"KVReducedResolution") && DriverSetting(h.m_Utility, p, u"KVOptimizeFor") &&
      pContext && pContext->pRuleEngine)
    pContext->pRuleEngine->RunMacro(u"macro_KVOptimizeFor", nullptr, p);
  seams.ReadSendJobAsBitmapMode(&h);
  return result;
}

LONG OnPushButton(CFeatureUIHandler& h, PCPSUICBPARAM pCb, const DocumentTreeContext* pContext) {
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  LPWSTR keyword = handler_detail::ItemKeyword(h.m_Utility, pCb->pCurItem);
  const SliderFeature* slider = FindSliderFeature(keyword);
  LocalFree(keyword);
  if (!slider || !sheet) return CPSUICB_ACTION_NONE;
  LPCWSTR value = h.m_dwPdl == kPdlPostScript ? slider->postScript : slider->value;
  sheet->m_SliderUtility.m_hResourceModule = sheet->m_Utility.m_hResourceModule;
  SliderDialogParam param{&sheet->m_SliderUtility, sheet, value, pCb, pContext->pPrinterInfo};
  const WORD dialog = sheet->m_bRightToLeft ? IDD_DLG_TREEVIEWSLIDER_RTL : IDD_DLG_TREEVIEWSLIDER;
  DialogBoxParamW(g_hModule, MAKEINTRESOURCEW(dialog), pCb->hDlg, TreeViewSliderDlgProc, reinterpret_cast<LPARAM>(&param));
  return h.ApplySliderOptionRule(pContext->pPlugin, slider->option, value) ? CPSUICB_ACTION_OPTIF_CHANGED
                                                                           : CPSUICB_ACTION_NONE;
}

LONG OnApplyNow(CFeatureUIHandler& h, const DocumentTreeContext* pContext, bool converting, bool convertingDevmode) {
  const ModuleSeams& seams = h.m_Utility.Seams();
  PrinterInfoBlock* info = pContext ? pContext->pPrinterInfo : nullptr;
  LONG result = CPSUICB_ACTION_NONE;
  seams.ReadSendJobAsBitmapMode(&h);
  if (!converting || convertingDevmode) result = h.ApplyManualDuplexRules(info);
  CFeatureUIHandler* sheet = pContext ? pContext->pHandler : nullptr;
  COemUIPlugin* plugin = pContext ? pContext->pPlugin : nullptr;
  // With no tab shown the tree page is the only one applied: it exports what the tabs
  // would have exported.
  if (plugin && sheet && (sheet->m_iHighestTabShown == -1 || convertingDevmode)) {
    seams.ExportSettingsOnApply(plugin, u"Printing/");
    plugin->QuickSets()->SetCurrentQuickSetName(pContext->pWorking);
  }
  if (h.m_dwPdl == kPdlPcl6) h.ApplyTextAsBlackRule(info);
  if (sheet) sheet->RefreshTrayCount(1, FALSE);
  return result;
}

LONG OnSetActive(CFeatureUIHandler& h, PCPSUICBPARAM pCb, const DocumentTreeContext* pContext) {
  POEMCUIPPARAM p = h.m_pOemCUIPParam;
  h.ApplyGrayScaleRules();
  CXmlRuleEngine* engine = pContext ? pContext->pRuleEngine : nullptr;
  if (engine && engine->m_bLoaded) h.StoreEngineSelections(engine);
  if (pCb->hDlg) h.CloseSheetAfterInstall(pCb->hDlg, p->hPrinter, TRUE);
  if (h.m_dwPdl == kPdlPcl6) h.ApplyTextAsBlackRule(pContext ? pContext->pPrinterInfo : nullptr);
  h.UpdateSliderPushButtons();
  LONG result = CPSUICB_ACTION_OPTIF_CHANGED;
  if (h.m_dwPdl == kPdlPostScript)
    if (LONG face = h.ApplyFaceControlRule()) result = face;
  if (h.IsPosterPrintingSupported() && DriverSetting(h.m_Utility, p, u"KVPosterPrinting").Is(u"TRUE"))
    h.SetPageOrderSelection(0);
  return result;
}

void OnKillActive(CFeatureUIHandler& h, const DocumentTreeContext* pContext, bool converting) {
  h.ApplyColorManagementRules();
  if (!converting) h.ApplyNupRule(pContext ? pContext->pPrinterInfo : nullptr);
  // The tree page was the last page active.
  static_cast<PrivateDevMode*>(h.m_pOemCUIPParam->pOEMDM)->dwLastTabTitleId = -1;
  COemUIPlugin* plugin = pContext ? pContext->pPlugin : nullptr;
  if (!plugin) return;
  CQuickSets* sets = plugin->QuickSets();
  if (!sets->m_szCurrentName[0]) return;
  // The tree changed settings the current quick set keeps: it is current no longer.
  QuickSetRecord* record = sets->FindQuickSetByName(sets->m_szCurrentName);
  if (record && sets->QuickSetDiffersCommon(record)) {
    sets->m_bSetApplied = 0;
    StringCchCopyNW(sets->m_szCurrentName, kQuickSetNameField, sets->m_szDefaultName, kQuickSetNameField - 1);
  }
}

}  // namespace

void HideSheetHelperWindows(PCPSUICBPARAM pCb) {
  if (!pCb || !pCb->hDlg) return;
  for (int id : {1504, 1503}) {
    if (HWND control = GetDlgItem(pCb->hDlg, id)) {
      ShowWindow(control, SW_HIDE);
      DestroyWindow(control);
    }
  }
  for (int id : {IDOK, IDCANCEL}) {
    if (HWND control = GetDlgItem(pCb->hDlg, id)) {
      EnableWindow(control, FALSE);
      ShowWindow(control, SW_HIDE);
    }
  }
}

LONG APIENTRY DocumentPropertiesCallback(PCPSUICBPARAM pCb, POEMCUIPPARAM pParam) {
  if (!pCb || !pParam) return CPSUICB_ACTION_NONE;
  auto* context = static_cast<DocumentTreeContext*>(pParam->pOEMUserData);
  CFeatureUIHandler handler;
  BindCallbackHandler(handler, pParam, context);
  if (!pParam->pOEMDM || !pParam->pPublicDM) return CPSUICB_ACTION_NONE;

  CFeatureUIHandler* sheet = context ? context->pHandler : nullptr;
  if (sheet && sheet->m_bExtensionTakeover) {
    // The extension modules show the sheet of their own: the tree page goes at once.
    sheet->m_bExtensionTakeover = 0;
    NMHDR header{};
    header.code = static_cast<UINT>(PSN_KILLACTIVE);
    SendMessageW(pCb->hDlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    HWND sheetWindow = GetParent(pCb->hDlg);
    SetWindowPos(sheetWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SendMessageW(sheetWindow, WM_CLOSE, 0, 0);
    return CPSUICB_ACTION_NO_APPLY_EXIT;
  }
  const ModuleSeams& seams = handler.m_Utility.Seams();
  const bool converting = IsProcessingVireo(&handler.m_Utility) != FALSE;
  const bool convertingDevmode = IsProcessingConvertDevmode(&handler.m_Utility) != FALSE;

  LONG result = CPSUICB_ACTION_NONE;
  switch (pCb->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      result = OnSelectionChanged(handler, pCb, context);
      break;
    case CPSUICB_REASON_EXTPUSH:
      result = OnPushButton(handler, pCb, context);
      break;
    case CPSUICB_REASON_APPLYNOW:
      result = OnApplyNow(handler, context, converting, convertingDevmode);
      break;
    case CPSUICB_REASON_OPTITEMS_CREATED:
      if (sheet && !sheet->m_dwVersionCaptionAdded && handler.SetSheetVersionCaption(pCb->hDlg))
        sheet->m_dwVersionCaptionAdded = 1;
      if (pCb->hDlg) handler.CloseSheetAfterInstall(pCb->hDlg, pParam->hPrinter, FALSE);
      break;
    case CPSUICB_REASON_ITEMS_REVERTED:
      result = handler.RestoreRevertibleSelections(sheet);
      handler.UpdateSliderPushButtons();
      handler.RestoreAutomaticSliderValues(context ? context->pPlugin : nullptr);
      break;
    case CPSUICB_REASON_SETACTIVE:
      result = OnSetActive(handler, pCb, context);
      break;
    case CPSUICB_REASON_KILLACTIVE:
      OnKillActive(handler, context, converting);
      break;
    default:
      break;
  }

  HideSheetHelperWindows(pCb);
  handler.HideDocumentTreeFeatures(context ? context->pPrinterInfo : nullptr);
  if (handler.m_dwPdl == kPdlPcl3) {
    handler.ApplyFilePortColorRule(context ? context->pPrinterInfo : nullptr);
    seams.SetBitsPerPixelForQualityGroup(&handler);
  }
  return result;
}

// ---- The sheet handler's part of the callback ----------------------------------------------

void CFeatureUIHandler::SaveRevertibleSelections() {
  if (!m_pOemCUIPParam) return;
  POEMCUIPPARAM p = m_pOemCUIPParam;
  const bool postScript = m_dwPdl == kPdlPostScript;
  auto save = [&](LPCWSTR keyword, LONG& field) {
    POPTITEM item = nullptr;
    if (m_Utility.FindDrvOptItemByKeyword(p, keyword, &item) == kOptOk) field = item->Sel;
  };
  save(postScript ? u"JCLEconomode" : u"Economode", m_Revertible.economode);
  save(u"PrintFinish", m_Revertible.printFinish);
  save(u"KVEmulateTonerlineMargins", m_Revertible.emulateTonerlineMargins);
  save(u"KVSymmetricMargins", m_Revertible.symmetricMargins);
  save(u"KVBorderLessAutoFit", m_lBorderlessAutoFitSaved);
  save(u"KVBorderLessPhoto", m_lBorderlessPhotoSaved);
  save(u"CMYKInks", m_Revertible.cmykInks);
  POPTITEM colour = nullptr;
  if (postScript ? m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_COLOR, 0, &colour) == kOptOk
                 : m_Utility.FindDrvOptItemByKeyword(p, u"ColorMode", &colour) == kOptOk)
    m_Revertible.color = colour->Sel;
  save(u"OutputBin", m_Revertible.outputBin);
  save(postScript ? u"StapleLocation" : u"Stapling", m_Revertible.stapling);
  save(u"KVRedEyeReduction", m_lRedEyeSaved);
  save(u"KVSharpSense", m_lSharpSenseSaved);
  save(u"KVMaximumDetail", m_Revertible.maximumDetail);
  save(u"KVOptimizeFor", m_lOptimizeForSaved);
  save(u"KVMinimizeMargins", m_lMinimize);
  if (m_lMinimize) m_dwMinimizeChosen = 1;
}

DWORD CFeatureUIHandler::SelectOptionIndex(LPCWSTR pszFeature, LONG lIndex) {
  POPTITEM item = nullptr;
  const DWORD found = m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, pszFeature, &item);
  if (found != kOptOk) return found;
  if (lIndex < 0 || lIndex >= handler_detail::OptionCount(item) || lIndex == item->Sel) return 3;
  return m_Utility.SetDrvOptItemSel(m_pOemCUIPParam, pszFeature, lIndex, OEMCUIP_DOCPROP);
}

BOOL CFeatureUIHandler::RestoreRevertibleSelections(CFeatureUIHandler* pSheetHandler) {
  if (!StoredDevMode() || !pSheetHandler) return FALSE;
  const CFeatureUIHandler& s = *pSheetHandler;
  const bool postScript = m_dwPdl == kPdlPostScript;
  bool changed = false;
  auto restore = [&](LPCWSTR keyword, LONG index, bool counts = true) {
    if (SelectOptionIndex(keyword, index) == kOptOk && counts) changed = true;
  };
  restore(postScript ? u"JCLEconomode" : u"Economode", s.m_Revertible.economode);
  restore(u"PrintFinish", s.m_Revertible.printFinish);
  restore(u"KVEmulateTonerlineMargins", s.m_Revertible.emulateTonerlineMargins);
  restore(u"KVBorderLessPhoto", s.m_lBorderlessPhotoSaved);
  restore(u"KVBorderLessAutoFit", s.m_lBorderlessAutoFitSaved);
  restore(u"KVSymmetricMargins", s.m_Revertible.symmetricMargins);
  restore(u"CMYKInks", s.m_Revertible.cmykInks);
  m_Utility.SetDrvOptItemSelByDMPubID(m_pOemCUIPParam, DMPUB_COLOR, 0, s.m_Revertible.color);
  restore(u"ColorMode", s.m_Revertible.color);
  restore(u"OutputBin", s.m_Revertible.outputBin);
  GetOutputBinOrientation();
  restore(postScript ? u"StapleLocation" : u"Stapling", s.m_Revertible.stapling, false);
  restore(u"Punching", s.m_Revertible.stapling);
  restore(u"Folding", s.m_Revertible.stapling);
  restore(u"KVRedEyeReduction", s.m_lRedEyeSaved);
  restore(u"KVSharpSense", s.m_lSharpSenseSaved);
  restore(u"KVMaximumDetail", s.m_Revertible.maximumDetail);
  restore(u"KVOptimizeFor", s.m_lOptimizeForSaved);
  return changed ? TRUE : FALSE;
}

void CFeatureUIHandler::StoreEngineSelections(CXmlRuleEngine* pEngine) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !pEngine) return;
  POPTITEM media = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0, &media) == kOptOk) {
    LPCWSTR display = handler_detail::OptionText(media, media->Sel);
    LPWSTR keyword = nullptr;
    if (display && m_Utility.GetOptionDisplayName(p, u"MediaType", display, &keyword) == kOptOk)
      StringCchCopyNW(pEngine->m_szMediaType, 256, keyword, 255);
    LocalFree(keyword);
  }
  if (DriverSetting group{m_Utility, p, u"PrintQualityGroup"})
    StringCchCopyNW(pEngine->m_szMappedOption, 256, group.c_str(), 255);
}

BOOL CFeatureUIHandler::SetSheetVersionCaption(HWND hPage) {
  if (!m_pOemCUIPParam || !hPage) return FALSE;
  OptionList names(m_Utility, m_pOemCUIPParam, u"KVVersionString", OptionList::DisplayNames);
  if (names.count() == 0) return FALSE;
  // The version stands in brackets: "KV-4200 PCL 6 (61.170.16.0)".
  LPCWSTR open = kv_wcschr(names[0], u'(');
  LPCWSTR close = open ? kv_wcschr(open + 1, u')') : nullptr;
  if (!close) return FALSE;
  WCHAR version[256];
  StringCchCopyNW(version, 256, open + 1, static_cast<size_t>(close - open - 1));
  HWND sheet = GetParent(hPage);
  if (!sheet) return FALSE;
  WCHAR caption[256] = {};
  GetWindowTextW(sheet, caption, 256);
  if (kv_wcsstr(caption, version)) return FALSE;
  WCHAR text[520];
  StringCchPrintfW(text, 520, u"%s %s", caption, version);
  return SetWindowTextW(sheet, text);
}
