// The quick-set group of the tabs (group box, combo box, Save and Delete) and what the
// tabs ask of the quick sets after a change: whether the settings left the chosen set,
// and the name the device mode keeps.
#include "core/private_devmode.h"
#include "presets/quick_set_combo.h"
#include "presets/quick_sets.h"
#include "presets/watermark_pool.h"
#include "platform/prsht.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"

bool HasNonBlank(LPCWSTR pszText) {
  for (; pszText && *pszText; ++pszText)
    if (*pszText != u' ') return true;
  return false;
}

LRESULT FindExactComboEntry(HWND hCombo, LPCWSTR pszName) {
  const LRESULT count = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(kQuickSetNameField))
      continue;
    WCHAR text[kQuickSetNameField] = {};
    SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (kv_wcscmp(text, pszName) == 0) return i;
  }
  return CB_ERR;
}

void SelectExactComboEntry(HWND hCombo, LPCWSTR pszName) {
  const LRESULT i = FindExactComboEntry(hCombo, pszName);
  if (i != CB_ERR) SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void CQuickSets::InitQuickSetControls(HWND hDlg, HWND* phGroup, HWND* phCombo, HWND* phSave, HWND* phDelete) {
  HWND group = GetDlgItem(hDlg, IDC_GB_PRE_SETS);
  HWND combo = GetDlgItem(hDlg, IDC_CBO_PRESET);
  HWND save = GetDlgItem(hDlg, IDC_BTN_SAVE_PRESET);
  HWND remove = GetDlgItem(hDlg, IDC_BTN_DELETE_PRESET);
  if (phGroup) *phGroup = group;
  if (phCombo) *phCombo = combo;
  if (phSave) *phSave = save;
  if (phDelete) *phDelete = remove;
  m_Utility.SetWindowTextFromId(IDS_QUICK_SETS, group, u"&Print Task Quick Sets");
  m_Utility.SetWindowTextFromId(IDS_SAVE, save, u"&Save");
  m_Utility.SetWindowTextFromId(IDS_DELETE, remove, u"&Delete");
  if (combo) SendMessageW(combo, CB_LIMITTEXT, kQuickSetNameChars, 0);
}

void CQuickSets::FillQuickSetCombo(HWND hCombo, HWND hSave, HWND hDelete) {
  if (!hCombo) return;
  SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
  for (QuickSetRecord* r = m_pHead; r; r = r->pNext)
    if (!(r->dwFlags & kQuickSetHidden))
      SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->head.szName));
  if (m_bSetApplied) {
    if (SendMessageW(hCombo, CB_GETCOUNT, 0, 0) == CB_ERR)
      SetWindowTextW(hCombo, m_szCurrentName);
    else
      SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(FindExactComboEntry(hCombo, m_szCurrentName)), 0);
  } else {
    SetWindowTextW(hCombo, m_szCurrentName);
    if (FindQuickSetByName(m_szCurrentName)) m_bSetApplied = 1;
  }
  EnableQuickSetButtons(hSave, hDelete);
}

void CQuickSets::EnableQuickSetButtons(HWND hSave, HWND hDelete) {
  const QuickSetRecord* r = FindQuickSetByName(m_szCurrentName);
  if (!r || !m_bSetApplied) {
    EnableWindow(hSave, m_szCurrentName[0] != 0);
    EnableWindow(hDelete, FALSE);
  } else if (r->dwFlags & kQuickSetStoredUser) {
    EnableWindow(hSave, FALSE);
    EnableWindow(hDelete, TRUE);
    SetFocus(hDelete);
  } else if (r->dwFlags & kQuickSetPredefined) {
    EnableWindow(hSave, FALSE);
    EnableWindow(hDelete, FALSE);
  }
}

void CQuickSets::OnQuickSetEdit(HWND hCombo, HWND hSave, HWND hDelete) {
  WCHAR text[kQuickSetNameField] = {};
  GetWindowTextW(hCombo, text, kQuickSetNameField);
  if (HasNonBlank(text)) {
    EnableWindow(hSave, TRUE);
    EnableWindow(hDelete, FALSE);
    StringCchCopyW(m_szCurrentName, kQuickSetNameField, text);
  } else {
    EnableWindow(hSave, FALSE);
    EnableWindow(hDelete, FALSE);
    m_szCurrentName[0] = 0;
  }
  m_bSetApplied = 0;
}

void CQuickSets::ShowQuickSetPrompt(HWND hCombo, HWND hSave, HWND hDelete) {
  SetWindowTextW(hCombo, m_szPrompt);
  EnableWindow(hSave, TRUE);
  EnableWindow(hDelete, FALSE);
  m_bSetApplied = 0;
}

void CQuickSets::MarkSheetChanged(HWND hDlg) {
  SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  m_bSheetChanged = 1;
}

void CQuickSets::ResetQuickSetIfChanged() {
  if (!m_bSetApplied || !m_pOemCUIPParam || !m_pOemCUIPParam->pDrvOptItems) return;
  for (DWORD i = 0; i < m_pOemCUIPParam->cDrvOptItems; ++i) {
    const OPTITEM& item = m_pOemCUIPParam->pDrvOptItems[i];
    const bool named = item.pName && !IS_INTRESOURCE(item.pName);
    if ((!named && item.DMPubID != DMPUB_FORMNAME) || !item.pOptType || !item.pOptType->pOptParam || item.Sel < 0 ||
        item.Sel >= item.pOptType->Count)
      continue;
    if (item.pOptType->pOptParam[item.Sel].Flags & OPTPF_OVERLAY_WARNING_ICON) {
      m_bSetApplied = 0;
      StringCchCopyW(m_szCurrentName, kQuickSetNameField, m_szPrompt);
      return;
    }
  }
}

void CQuickSets::RevalidateQuickSet(PrivateDevMode* pWorking, HWND hCombo, HWND hSave, HWND hDelete, DWORD dwTabId) {
  if (!pWorking) return;
  m_dwDiffFirstPage = pWorking->dwDiffFirstPage;
  QuickSetRecord* r = FindQuickSetByName(m_szCurrentName);
  if (!m_bSetApplied || !r) return;
  if (DiffersArea(pWorking, r, dwTabId) || DiffersBase(pWorking, r) || QuickSetDiffersCommon(r)) {
    ShowQuickSetPrompt(hCombo, hSave, hDelete);
    GetWindowTextW(hCombo, m_szCurrentName, kQuickSetNameField);
  }
}

void CQuickSets::SetCurrentQuickSetName(PrivateDevMode* pDevMode) {
  if (!pDevMode) return;
  StringCchCopyW(pDevMode->szQuickSetName, kQuickSetNameField, m_szPrompt);
  if (m_bSetApplied) {
    StringCchCopyW(pDevMode->szQuickSetName, kQuickSetNameField, m_szCurrentName);
    return;
  }
  if (QuickSetRecord* d = FindQuickSetByName(m_szDefaultName); d && SettingsMatchQuickSet(pDevMode, d))
    StringCchCopyW(pDevMode->szQuickSetName, kQuickSetNameField, m_szDefaultName);
}

void CQuickSets::SelectQuickSetWatermark(CWatermarkPool* pPool, PrivateDevMode* pDevMode) {
  if (!pPool || !pDevMode) return;
  WatermarkRecord* r = pPool->FindWatermarkByName(pDevMode->szWatermarkName);
  if (!r) r = pPool->FindWatermarkByName(pPool->m_szNoneName);
  if (!r) {
    StringCchCopyW(pDevMode->szWatermarkName, 256, pPool->m_szNoneName);
    pDevMode->dwWatermarkOn = 0;
    return;
  }
  const WatermarkBlock& b = r->block;
  StringCchCopyNW(pDevMode->szWatermarkName, 256, b.szName, 255);
  StringCchCopyNW(pDevMode->szWatermarkText, 256, b.szText, 255);
  StringCchCopyNW(pDevMode->szWatermarkFont, 256, b.szFont, 255);
  pDevMode->dwWatermarkAngle = b.dwAngle;
  pDevMode->dwWatermarkFontSize = b.dwFontSize;
  pDevMode->dwWatermarkAngleMode = b.dwAngleMode;
  pDevMode->dwWatermarkShade = b.dwShade;
  pDevMode->dwWatermarkStyle = b.dwStyle;
  pDevMode->dwWatermarkColor = b.dwColor;
  if (kv_wcscmp(b.szName, pPool->m_szNoneName) == 0) {
    pDevMode->dwWatermarkOn = 0;
    pDevMode->dwWatermarkFirstPageOnly = 0;
  } else {
    pDevMode->dwWatermarkOn = 1;
  }
}
