// Applying a quick set: its settings block into the sheet's working copy, its pairs into
// the core driver's option items, its watermark, media type and colour adjustments.
#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "pages/layout/effects_page.h"
#include "presets/quick_set_combo.h"
#include "presets/quick_sets.h"
#include "platform/winuser.h"
#include "platform/wstr.h"

namespace {

constexpr DWORD kCchRecentMedia = 50;
// The plug-in's own Orientation and Page Order items.
constexpr BYTE kOemItemOrientation = 103;

bool Is(LPCWSTR a, LPCWSTR b) { return a && b && kv_wcsicmp(a, b) == 0; }

void Notify(POEMCUIPPARAM pParam, POPTITEM pItem, DWORD previous) {
  pParam->poemuiobj->pOemUIProcs->DrvUpdateUISetting(pParam->poemuiobj, pItem, previous, OEMCUIP_DOCPROP);
}

}  // namespace

void CQuickSets::ApplyQuickSet(HWND /*hDlg*/, HWND hCombo, HWND hSave, HWND hDelete, COemUIPlugin* pPlugin) {
  if (!pPlugin || !m_pOemCUIPParam || !m_pOemCUIPParam->pOEMDM) return;
  CFeatureUIHandler* handler = pPlugin->Handler();
  PrivateDevMode* working = handler->m_pWorking;
  if (!working) return;
  if (hCombo) {
    const LRESULT sel = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR &&
        SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < static_cast<LRESULT>(kQuickSetNameField))
      SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(m_szCurrentName));
  } else {
    StringCchCopyW(m_szCurrentName, kQuickSetNameField, m_szDefaultName);
  }
  m_bSetApplied = 1;
  QuickSetRecord* record = FindQuickSetByName(m_szCurrentName);
  if (!record) return;

  CaptureQuickSetSettings(working, &record->head.settings, kApplyFromSet);
  if (pPlugin->m_pEffectsPage) SelectQuickSetWatermark(&pPlugin->m_pEffectsPage->m_WatermarkPool, working);
  ApplyQuickSetDevmodePairs(record);
  if (handler->IsMediaTypePopupSupported()) ApplyQuickSetMediaType(pPlugin, working);
  const auto* stored = static_cast<const PrivateDevMode*>(m_pOemCUIPParam->pOEMDM);
  // Without a mirror feature of its own, the PostScript core driver's mirror item follows
  // the set's mirror word.
  POPTITEM mirror = nullptr;
  if (stored->dwPdlType == kPdlPostScript &&
      m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"KVMirrorPrint", &mirror) != kOptOk)
    m_Utility.SetDrvOptItemSelByDMPubID(m_pOemCUIPParam, DMPUB_NONE,
                                        handler->IsFilePortOrNoEmf(pPlugin->PrinterInfo()),
                                        working->dwMirrorImage == 0 ? 1 : 0);
  ApplyQuickSetHueWise(pPlugin);

  if (hCombo && hSave && hDelete) {
    SelectExactComboEntry(hCombo, m_szCurrentName);
    EnableQuickSetButtons(hSave, hDelete);
  }
}

void CQuickSets::ApplyQuickSetDevmodePairs(QuickSetRecord* pRecord) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  for (const QuickSetPair* p = pRecord->pPairs; p; p = p->pNext) {
    LPCWSTR feature = p->pszFeature;
    LPCWSTR option = p->pszOption;
    POPTITEM item = nullptr;
    if (Is(feature, u"Orientation")) {
      if (m_Utility.FindOemOptItem(param, kOemItemOrientation, &item) == kOptOk) {
        item->Sel = Is(option, u"PORTRAIT") ? 0 : 1;
        item->Flags |= OPTIF_CHANGED;
      }
    } else if (Is(feature, u"PageOrder")) {
      if (m_Utility.FindOemOptItem(param, kOemItemPageOrder, &item) == kOptOk) {
        const LONG order = kv_wtoi(option);
        m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_PAGEORDER, 0, order);
        item->Sel = order;
        item->Flags |= OPTIF_CHANGED;
      }
    } else if (Is(feature, u"Copies")) {
      m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_COPIES_COLLATE, 0, kv_wtoi(option));
    } else if (Is(feature, u"Collate")) {
      if (m_Utility.FindDrvOptItemByDMPubID(param, DMPUB_COPIES_COLLATE, 0, &item) == kOptOk) {
        if (Is(option, u"ON")) item->Flags |= OPTIF_ECB_CHECKED;
        if (Is(option, u"OFF")) item->Flags &= ~OPTIF_ECB_CHECKED;
        item->Flags |= OPTIF_CHANGED;
        Notify(param, item, static_cast<DWORD>(item->Sel));
      }
    } else if (!Is(feature, u"Duplex")) {
      // The duplex comes from the settings block.
      m_Utility.SelectDrvOptionByName(param, feature, option, OEMCUIP_DOCPROP);
    }
  }
}

void CQuickSets::ApplyQuickSetMediaType(COemUIPlugin* pPlugin, PrivateDevMode* pWorking) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  POPTITEM item = nullptr;
  if (m_Utility.FindDrvOptItemByDMPubID(param, DMPUB_MEDIATYPE, 0, &item) != kOptOk || !item->pOptType) return;
  // The device's media-type numbers go with the item's options, one for one.
  const PrinterInfoBlock* info = pPlugin->PrinterInfo();
  const DWORD wanted = pWorking->dwRestMediaType;
  LONG index = -1;
  for (DWORD i = 0; info->pMediaTypes && i < info->cMediaTypes && index < 0; ++i)
    if (info->pMediaTypes[i] == wanted) index = static_cast<LONG>(i);
  if (index < 0 || index >= item->pOptType->Count || wanted == pWorking->dwMediaType) return;
  LPCWSTR name = item->pOptType->pOptParam[index].pData;
  if (!name || IS_INTRESOURCE(name)) return;

  // Three recently used media types: a new one goes into the first empty slot, or the
  // oldest makes room for it.
  auto& recent = pWorking->aszRecentMediaNames;
  bool known = false;
  for (const auto& slot : recent) known = known || kv_wcsncmp(slot, name, kCchRecentMedia - 1) == 0;
  if (!known) {
    int empty = -1;
    for (int i = 0; i < 3 && empty < 0; ++i)
      if (!recent[i][0]) empty = i;
    if (empty < 0) {
      StringCchCopyW(recent[0], kCchRecentMedia, recent[1]);
      StringCchCopyW(recent[1], kCchRecentMedia, recent[2]);
      empty = 2;
    }
    StringCchCopyNW(recent[empty], kCchRecentMedia, name, kCchRecentMedia - 1);
  }
  const DWORD previous = static_cast<DWORD>(item->Sel);
  item->Sel = index;
  item->Flags |= OPTIF_CHANGED;
  Notify(param, item, previous);
}

void CQuickSets::ApplyQuickSetHueWise(COemUIPlugin* pPlugin) {
  POEMCUIPPARAM param = m_pOemCUIPParam;
  const ColorAdjustItem* group = nullptr;
  for (ColorAdjustItem* r = pPlugin->Handler()->m_pHueWiseHead; r; r = r->pNext) {
    if (r->dwKind == 1) group = r;
    if (r->dwKind != 2 || !group) continue;
    WCHAR keyword[2 * 80 + 16];
    StringCchCopyW(keyword, 176, u"KVHueWise_");
    StringCchCatW(keyword, 176, group->szName);
    StringCchCatW(keyword, 176, u"_");
    StringCchCatW(keyword, 176, r->szName);
    POPTITEM item = nullptr;
    if (m_Utility.FindDrvOptItemByKeyword(param, keyword, &item) == kOptOk) r->lValue = item->Sel - 3;
  }
}
