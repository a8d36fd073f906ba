// Binding a tab's control to a feature: filling a list with the feature's options,
// showing the current option, writing the control's choice back into the core driver's
// item, comparing it with a reference and handing out the item's help index.
#include <string>

#include "platform/heap.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "rules/feature_ui_handler.h"

namespace {

bool IsText(LPCWSTR p) { return reinterpret_cast<ULONG_PTR>(p) >= 0x10000; }

std::u16string EntryText(HWND hCombo, LONG entry) {
  LRESULT length = SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0);
  if (length == CB_ERR || length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT copied = SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text.data()));
  if (copied == CB_ERR || copied < 0) return {};
  text.resize(static_cast<size_t>(copied));
  return text;
}

// The entry whose text equals the text without regard to case, -1 when none.
LONG FindEntryByText(HWND hCombo, LPCWSTR pszText) {
  LRESULT count = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
  for (LONG i = 0; i < count; ++i)
    if (kv_wcsicmp(EntryText(hCombo, i).c_str(), pszText) == 0) return i;
  return -1;
}

// The option of the item whose display text is exactly the text of the selected entry;
// -1 without selection or match.
LONG SelectedOptionIndex(HWND hCombo, const OPTITEM& item) {
  LRESULT entry = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
  if (entry == CB_ERR || entry < 0) return -1;
  std::u16string text = EntryText(hCombo, static_cast<LONG>(entry));
  if (text.empty()) return -1;
  for (WORD i = 0; i < item.pOptType->Count; ++i) {
    LPCWSTR option = item.pOptType->pOptParam[i].pData;
    if (IsText(option) && kv_wcscmp(option, text.c_str()) == 0) return i;
  }
  return -1;
}

bool IsChecked(HWND hControl) { return SendMessageW(hControl, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

DWORD CFeatureUIHandler::SyncFeatureControl(BYTE dmPubId, LPCWSTR pszFeature, HWND hControl, LPDWORD pbChanged,
                                            DWORD dwAction, BOOL bCheckBox, LONG lReference, LPLONG pHelpIndex) {
  if (pHelpIndex) *pHelpIndex = -1;
  if (!m_pOemCUIPParam) return kOptBadArgument;
  POPTITEM pItem = FindFeatureItem(dmPubId, pszFeature);
  if (!pItem) return kOptMissing;

  switch (dwAction) {
    case kSyncHide:
      return dmPubId != DMPUB_NONE ? m_Utility.HideDrvOptItemByDMPubID(m_pOemCUIPParam, dmPubId, 0)
                                   : m_Utility.HideDrvOptItem(m_pOemCUIPParam, pszFeature, OEMCUIP_DOCPROP);

    case kSyncFill:
    case kSyncFillUnconstrained:
      if (bCheckBox) return kOptOk;
      return FillFeatureList(dmPubId, pszFeature, pItem, hControl, dwAction == kSyncFillUnconstrained);

    case kSyncShow:
      if (bCheckBox) {
        SendMessageW(hControl, BM_SETCHECK, pItem->Sel != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        return kOptOk;
      }
      return ShowFeatureInList(pItem, hControl);

    case kSyncWriteBack: {
      LONG index = 0;
      if (bCheckBox) {
        index = IsChecked(hControl) ? 1 : 0;
      } else {
        index = SelectedOptionIndex(hControl, *pItem);
        if (index < 0) return kSyncNoMatchingOption;
      }
      return dmPubId != DMPUB_NONE ? m_Utility.SetDrvOptItemSelByDMPubID(m_pOemCUIPParam, dmPubId, 0, index)
                                   : m_Utility.SetDrvOptItemSel(m_pOemCUIPParam, pszFeature, index, OEMCUIP_DOCPROP);
    }

    case kSyncCompare: {
      LONG index = 0;
      if (bCheckBox) {
        index = IsChecked(hControl) ? 1 : 0;
      } else {
        index = SelectedOptionIndex(hControl, *pItem);
        if (index < 0) {
          if (pbChanged) *pbChanged = 0;
          return kSyncNoMatchingOption;
        }
      }
      if (pbChanged) *pbChanged = index != lReference ? 1 : 0;
      return kOptOk;
    }

    case kSyncHelp:
      if (pHelpIndex) *pHelpIndex = static_cast<LONG>(pItem->HelpIndex);
      return kOptOk;

    default:
      return kOptBadArgument;
  }
}

DWORD CFeatureUIHandler::FillFeatureList(BYTE dmPubId, LPCWSTR pszFeature, POPTITEM pItem, HWND hControl,
                                         bool bSkipMarked) {
  // The paper-source list keeps the entries the tab put there itself.
  if (pItem->DMPubID != DMPUB_DEFSOURCE) SendMessageW(hControl, CB_RESETCONTENT, 0, 0);

  LPWSTR pszConverted = nullptr;
  if (dmPubId != DMPUB_NONE) {
    auto* ud = reinterpret_cast<const USERDATA*>(pItem->UserData);
    if (!ud || !ud->pKeyWordName || !m_Utility.MultiByteToWideString(&pszConverted, ud->pKeyWordName))
      return kOptBadArgument;
    pszFeature = pszConverted;
  }
  LPWSTR* ppNames = nullptr;
  DWORD cNames = 0;
  DWORD result = m_Utility.GetOptionNameList(m_pOemCUIPParam, pszFeature, &ppNames, &cNames, OEMCUIP_DOCPROP);
  LocalFree(pszConverted);
  if (result != kOptOk) return result;

  const WORD cOptions = pItem->pOptType->Count;
  const bool helpPseudo = cNames > 0 && kv_wcsicmp(ppNames[cNames - 1], kHelpIndexOption) == 0;
  m_Utility.FreePointerArray(reinterpret_cast<LPVOID*>(ppNames), cNames);
  if (helpPseudo && cOptions < 3) {
    // Nothing to choose from: the control goes away.
    if (!bSkipMarked) {
      EnableWindow(hControl, FALSE);
      ShowWindow(hControl, SW_HIDE);
    }
    return kSyncControlHidden;
  }
  if (!bSkipMarked) ShowWindow(hControl, SW_SHOW);

  const bool mediaType = pItem->DMPubID == DMPUB_MEDIATYPE;
  for (WORD i = 0; i < cOptions; ++i) {
    const OPTPARAM& option = pItem->pOptType->pOptParam[i];
    if (!IsText(option.pData) || (option.Flags & OPTPF_HIDE)) continue;
    if (helpPseudo && i == cOptions - 1) continue;
    if (bSkipMarked) {
      if (option.Flags & OPTPF_OVERLAY_WARNING_ICON) continue;
    } else if (mediaType && kv_wcscmp(option.pData, u" ") == 0) {
      // A placeholder of a user-defined medium the device has not named.
      continue;
    }
    SendMessageW(hControl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.pData));
  }
  return kOptOk;
}

DWORD CFeatureUIHandler::ShowFeatureInList(POPTITEM pItem, HWND hControl) {
  const OPTTYPE& type = *pItem->pOptType;
  const bool validSel = pItem->Sel >= 0 && pItem->Sel < type.Count;
  if (validSel) {
    LPCWSTR current = type.pOptParam[pItem->Sel].pData;
    if (!IsText(current)) {
      SendMessageW(hControl, CB_SETCURSEL, 0, 0);
      return kOptOk;
    }
    LONG entry = FindEntryByText(hControl, current);
    if (entry >= 0) {
      SendMessageW(hControl, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
      return kOptOk;
    }
  }
  // The current option was left out of the list: show the first option that is offered
  // and free of conflicts, found by its text since the list skips options.
  LONG entry = -1;
  for (WORD i = 0; i < type.Count && entry < 0; ++i) {
    const OPTPARAM& option = type.pOptParam[i];
    if (!IsText(option.pData) || (option.Flags & (OPTPF_HIDE | OPTPF_OVERLAY_WARNING_ICON))) continue;
    entry = FindEntryByText(hControl, option.pData);
  }
  SendMessageW(hControl, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  return kSyncOtherShown;
}
