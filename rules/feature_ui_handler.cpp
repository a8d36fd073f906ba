#include "rules/feature_ui_handler.h"

#include "core/module_entry.h"
#include "platform/heap.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"

CFeatureUIHandler::CFeatureUIHandler() {
  m_Snapshot.autoDuplexScaling = 1;
  // Drawn beside constrained list entries.
  m_hWarningIcon = LoadIconW(g_hModule, MAKEINTRESOURCEW(IDI_CONSTRAINT_WARNING));
}

CFeatureUIHandler::~CFeatureUIHandler() {
  FreeColorAdjustList();
  m_SliderUtility.FreePointerArray(reinterpret_cast<LPVOID*>(m_ppszSliderOptions), m_cSliderOptions);
  m_ppszSliderOptions = nullptr;
  m_cSliderOptions = 0;
  LocalFree(m_pdwSavedSelections1);
  LocalFree(m_pdwSavedSelections2);
  m_pdwSavedSelections1 = m_pdwSavedSelections2 = nullptr;
  if (m_hWarningIcon) DestroyIcon(m_hWarningIcon);
  m_hWarningIcon = nullptr;
  // The utilities go with the members, the slider's first.
}

void CFeatureUIHandler::FreeColorAdjustList() {
  for (ColorAdjustItem* p = m_pHueWiseHead; p;) {
    ColorAdjustItem* next = p->pNext;
    LocalFree(p);
    p = next;
  }
  m_pHueWiseHead = m_pHueWiseTail = nullptr;
  for (ColorAdjustValue* v = m_pHueWiseValues; v;) {
    ColorAdjustValue* next = v->pNext;
    LocalFree(v);
    v = next;
  }
  m_pHueWiseValues = nullptr;
}

void CFeatureUIHandler::AppendListRecord(ColorAdjustItem* pRecord) {
  if (!pRecord) return;
  pRecord->pNext = nullptr;
  pRecord->pPrev = m_pHueWiseTail;
  if (m_pHueWiseTail)
    m_pHueWiseTail->pNext = pRecord;
  else
    m_pHueWiseHead = pRecord;
  m_pHueWiseTail = pRecord;
}

PrivateDevMode* CFeatureUIHandler::StoredDevMode() const {
  return m_pOemCUIPParam ? static_cast<PrivateDevMode*>(m_pOemCUIPParam->pOEMDM) : nullptr;
}

LPCWSTR CFeatureUIHandler::FeatureKeyword(LPCWSTR pszKeyword) const {
  if (m_dwPdl != kPdlPostScript || !pszKeyword) return pszKeyword;
  // The PostScript core driver's printer descriptions name these features differently.
  static const struct {
    const WCHAR* common;
    const WCHAR* postScript;
  } kNames[] = {
      {u"PaperSize", u"PageSize"},
      {u"InputBin", u"InputSlot"},
      {u"Stapling", u"StapleLocation"},
      {u"Economode", u"JCLEconomode"},
      {u"KVDryTime", u"JCLKVDryTime"},
      {u"KVInkVolume", u"JCLKVInkVolume"},
      {u"KVPrintInGrayScale", u"JCLKVPrintInGrayScale"},
      {u"KVPrintOnBothSidesManually", u"JCLKVPrintOnBothSidesManually"},
      {u"KVTurboMode", u"JCLKVTurboMode"},
      {u"SwiftRes", u"JCLSwiftRes"},
  };
  for (const auto& n : kNames)
    if (kv_wcsicmp(pszKeyword, n.common) == 0) return n.postScript;
  return pszKeyword;
}

POPTITEM CFeatureUIHandler::FindFeatureItem(BYTE dmPubId, LPCWSTR pszFeature) {
  POPTITEM pItem = nullptr;
  DWORD result = dmPubId != DMPUB_NONE ? m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, dmPubId, 0, &pItem)
                                       : m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, pszFeature, &pItem);
  if (result != kOptOk || !pItem || !pItem->pOptType) return nullptr;
  return pItem;
}
