// The HueWise colour adjustments: a family of the model's internal features, one per
// group and setting ("KVHueWise_Text_Halftone"), whose first three options carry the
// parameters and whose other options are the choices. They leave the core driver's tree
// and become the handler's list of group, setting and choice records for the Color tab.
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::OptionCount;

namespace {

constexpr WCHAR kHueWisePrefix[] = u"KVHueWise_";
// The first options of each feature hold the parameters, not choices.
constexpr LONG kParameterOptions = 3;

// The n-th piece of a text split at "_" (0 first), at most cchOut - 1 characters.
bool Piece(LPCWSTR pszText, DWORD n, LPWSTR pszOut, size_t cchOut) {
  LPCWSTR start = pszText;
  for (DWORD i = 0; start && i < n; ++i) {
    start = kv_wcschr(start, u'_');
    if (start) ++start;
  }
  if (!start) return false;
  LPCWSTR end = kv_wcschr(start, u'_');
  StringCchCopyNW(pszOut, cchOut, start, end ? static_cast<size_t>(end - start) : cchOut - 1);
  return true;
}

}  // namespace

void CFeatureUIHandler::FillHueWiseRecord(POPTITEM pItem, LPCWSTR pszName, LPWSTR* ppszOptions, DWORD cOptions,
                                          ColorAdjustItem* pRecord, DWORD dwKind, LONG lOptionIndex) {
  if (!pItem || !pRecord || !ppszOptions || OptionCount(pItem) < 4 || cOptions < 4) return;
  pRecord->dwKind = dwKind;
  StringCchCopyNW(pRecord->szName, 80, pszName, 79);
  WCHAR piece[257];
  if (dwKind == 1) {
    pRecord->lValue = -1;
    pRecord->dwParamB = pItem->HelpIndex;
  } else if (dwKind == 2) {
    pRecord->lValue = pItem->Sel - kParameterOptions;
    if (kv_wcslen(ppszOptions[1]) >= 257) return;
    if (Piece(ppszOptions[1], 1, piece, 257)) pRecord->dwParamB = static_cast<DWORD>(kv_wcstoul(piece, nullptr, 10));
  }
  if (Piece(ppszOptions[0], dwKind, piece, 257)) pRecord->dwParamA = static_cast<DWORD>(kv_wcstoul(piece, nullptr, 10));
  if (dwKind == 3) {
    pRecord->lValue = -1;
    if (LPCWSTR text = handler_detail::OptionText(pItem, lOptionIndex)) StringCchCopyNW(pRecord->szText, 256, text, 255);
  }
  if (dwKind == 2 && Piece(ppszOptions[2], 1, piece, 257)) StringCchCopyNW(pRecord->szParamC, 80, piece, 79);
}

BOOL CFeatureUIHandler::ParseHueWiseOptions() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->pDrvOptItems) return FALSE;
  m_Utility.HideDrvOptItem(p, u"KVHueWise", OEMCUIP_DOCPROP);
  // The value cells go with the records, in the same order.
  ColorAdjustValue** nextValue = &m_pHueWiseValues;
  while (*nextValue) nextValue = &(*nextValue)->pNext;
  auto append = [&](ColorAdjustItem* record) {
    AppendListRecord(record);
    if (auto* cell = static_cast<ColorAdjustValue*>(LocalAlloc(LPTR, sizeof(ColorAdjustValue)))) {
      *nextValue = cell;
      nextValue = &cell->pNext;
    }
  };
  for (DWORD i = 0; i < p->cDrvOptItems; ++i) {
    OPTITEM& item = p->pDrvOptItems[i];
    LPWSTR keyword8 = handler_detail::ItemKeyword(m_Utility, &item);
    const bool hueWise = keyword8 && kv_wcsstr(keyword8, kHueWisePrefix);
    LocalFree(keyword8);
    if (!hueWise || reinterpret_cast<ULONG_PTR>(item.pName) < 0x10000) continue;
    // The item's display name is the feature's keyword.
    WCHAR feature[256];
    StringCchCopyNW(feature, 256, item.pName, 255);
    m_Utility.HideDrvOptItem(p, feature, OEMCUIP_DOCPROP);
    handler_detail::OptionList options(m_Utility, p, feature);
    if (!options.ok()) continue;

    DWORD previous = 0;
    for (DWORD part = 1;; ++part) {
      WCHAR name[80];
      if (!Piece(feature, part, name, 80)) break;
      if (part == 1) {
        bool listed = false;
        for (ColorAdjustItem* r = m_pHueWiseHead; r && !listed; r = r->pNext)
          listed = r->dwKind == 1 && kv_wcscmp(r->szName, name) == 0;
        if (listed) continue;  // each group once
      }
      if (part == previous) continue;
      auto* record = static_cast<ColorAdjustItem*>(LocalAlloc(LPTR, sizeof(ColorAdjustItem)));
      if (!record) continue;
      FillHueWiseRecord(&item, name, options.data(), options.count(), record, part, 0);
      append(record);
      previous = part;
    }
    LONG n = static_cast<LONG>(options.count());
    if (m_dwPdl == kPdlPostScript) --n;
    for (LONG o = kParameterOptions; o < n; ++o) {
      auto* record = static_cast<ColorAdjustItem*>(LocalAlloc(LPTR, sizeof(ColorAdjustItem)));
      if (!record) continue;
      FillHueWiseRecord(&item, options[static_cast<DWORD>(o)], options.data(), options.count(), record, 3, o);
      append(record);
    }
  }
  return TRUE;
}
