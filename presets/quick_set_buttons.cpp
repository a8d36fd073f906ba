// The Save and Delete buttons of the quick-set group, with their prompts and the dialog
// that asks for a new set's name.
#include "core/isolation_aware.h"
#include "core/module_entry.h"
#include "core/resource_strings.h"
#include "presets/quick_set_combo.h"
#include "presets/quick_sets.h"
#include "platform/lasterror.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"


int CQuickSets::ShowQuickSetMessage(HWND hDlg, UINT uStringId, LPCWSTR pszEnglish, UINT uType) {
  WCHAR text[kResStringChars];
  if (!LoadResString(&m_Utility, uStringId, text)) StringCchCopyW(text, kResStringChars, pszEnglish);
  HWND owner = hDlg && GetParent(hDlg) ? GetParent(hDlg) : hDlg;
  return MessageBoxW(owner, text, m_szCaption, uType);
}

void CQuickSets::SaveQuickSet(HWND hDlg, HWND hCombo, HWND hSave, HWND hDelete, PrivateDevMode* pWorking,
                              BOOL bRightToLeft) {
  if (!m_pOemCUIPParam || !m_pOemCUIPParam->pOEMDM || !pWorking) return;
  if (!m_szCurrentName[0] || IsQuickSetPromptText(m_szCurrentName)) {
    const WORD templateId = bRightToLeft ? IDD_DLG_PRESET_NAME_RTL : IDD_DLG_PRESET_NAME;
    if (IsolationAwareDialogBoxParamW(g_hModule, MAKEINTRESOURCEW(templateId), hDlg, &CQuickSets::PresetNameDlgProc,
                                      reinterpret_cast<LPARAM>(this)) != IDOK) {
      m_bSetApplied = 0;
      SetFocus(hCombo);
      SetWindowTextW(hCombo, m_szCurrentName);
      return;
    }
  }
  SetWindowTextW(hCombo, m_szCurrentName);
  QuickSetRecord* record = FindQuickSetByName(m_szCurrentName);
  const bool replacing = record != nullptr;
  if (record && (record->dwFlags & kQuickSetPredefined)) {
    ShowQuickSetMessage(hDlg, IDS_QS_PREDEFINED_EXISTS,
                        u"A Print Task Quick Set with that name already exists and cannot be renamed. Please use "
                        u"another name.",
                        MB_OK | MB_ICONSTOP);
    m_bSetApplied = 0;
    return;
  }
  if (record) {
    if (ShowQuickSetMessage(hDlg, IDS_QS_REPLACE,
                            u"A Print Task Quick Set with that name already exists. Do you want to replace it with "
                            u"the current settings?",
                            MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ShowQuickSetPrompt(hCombo, hSave, hDelete);
      GetWindowTextW(hCombo, m_szCurrentName, kQuickSetNameField);
      return;
    }
  } else {
    if (m_dwSetCount >= kMaxQuickSets) {
      ShowQuickSetMessage(hDlg, IDS_QS_MAXIMUM,
                          u"The maximum number of Print Task Quick Sets has been saved on your computer.  You must "
                          u"delete some before more can be saved.",
                          MB_OK | MB_ICONEXCLAMATION);
      m_bSetApplied = 0;
      return;
    }
    if (IsQuickSetPromptText(m_szCurrentName) || IsReservedQuickSetName(m_szCurrentName)) {
      ShowQuickSetMessage(hDlg, IDS_QS_NAME_RESERVED,
                          u"This name can not be saved because the name is either reserved, in use or zero-length.",
                          MB_OK | MB_ICONEXCLAMATION);
      m_bSetApplied = 0;
      return;
    }
    record = AppendQuickSetRecord();
    if (!record) {
      SetFocus(hCombo);
      EnableQuickSetButtons(hSave, hDelete);
      return;
    }
  }

  CaptureQuickSetSettings(pWorking, &record->head.settings, kCaptureIntoSet);
  StringCchCopyW(record->head.szName, kQuickSetNameField, m_szCurrentName);
  if (replacing) FreeQuickSetPairs(&record->pPairs);
  AddCurrentSettingsPairs(record);
  if (replacing && (record->dwFlags & kQuickSetHidden)) {
    record->dwFlags = 0;
    HideUnusableQuickSet(record);
    if (!(record->dwFlags & kQuickSetHidden))
      SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->head.szName));
  } else if (!replacing) {
    SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record->head.szName));
  }
  SelectExactComboEntry(hCombo, m_szCurrentName);

  m_bSetApplied = 1;
  record->dwFlags |= kQuickSetStoredUser;
  record->head.dwKind = kQuickSetKind;
  record->head.dwNameLength = kQuickSetNameField;
  record->head.dwSettingsSize = kQuickSetSettingsSize;
  WriteQuickSetValue(record, replacing);
  if (!replacing) {
    ++m_dwSetCount;
    ++NextIndex();
    WriteQuickSetMaxIndex();
  }
  SetFocus(hCombo);
  EnableQuickSetButtons(hSave, hDelete);
}

void CQuickSets::DeleteQuickSet(HWND hDlg, HWND hCombo, HWND hSave, HWND hDelete) {
  const LRESULT sel = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
  if (sel == CB_ERR ||
      SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(kQuickSetNameField))
    return;
  SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(m_szCurrentName));
  QuickSetRecord* record = FindQuickSetByName(m_szCurrentName);
  if (!record) return;
  if (ShowQuickSetMessage(hDlg, IDS_CONFIRM_DELETE, u"Are you sure you want to delete the selected item?",
                          MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
    m_bSetApplied = 1;
    return;
  }
  DeleteQuickSetValue(record);
  RemoveQuickSetRecord(record);
  SendMessageW(hCombo, CB_DELETESTRING, static_cast<WPARAM>(sel), 0);
  ShowQuickSetPrompt(hCombo, hSave, hDelete);
  GetWindowTextW(hCombo, m_szCurrentName, kQuickSetNameField);
  if (m_dwSetCount > 0) --m_dwSetCount;
  SetFocus(hCombo);
}

void CQuickSets::InitPresetNameDialog(HWND hDlg) {
  m_hNameEdit = GetDlgItem(hDlg, IDC_TXT_PRESET_NAME);
  m_hNamePrompt = GetDlgItem(hDlg, IDC_STA_PRESET_NAME);
  m_hNameGroup = GetDlgItem(hDlg, IDC_GB_PRESET_NAME);
  m_hNameOk = GetDlgItem(hDlg, IDOK);
  m_hNameCancel = GetDlgItem(hDlg, IDCANCEL);
  m_Utility.SetWindowTextFromId(IDS_QS_TITLE, hDlg, u"Print Task Quicksets");
  m_Utility.SetWindowTextFromId(IDS_QS_NAME_PROMPT, m_hNamePrompt,
                                u"Please type a name for the new Print Task Quick Set:");
  m_Utility.SetWindowTextFromId(IDS_QS_NAME, m_hNameGroup, u"Name");
  m_Utility.SetWindowTextFromId(IDS_OK, m_hNameOk, u"OK");
  m_Utility.SetWindowTextFromId(IDS_CANCEL, m_hNameCancel, u"Cancel");
  EnableWindow(m_hNameOk, FALSE);
  SendMessageW(m_hNameEdit, EM_LIMITTEXT, kQuickSetNameChars, 0);
}

INT_PTR CALLBACK CQuickSets::PresetNameDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    auto* sets = reinterpret_cast<CQuickSets*>(lParam);
    if (!sets) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    sets->InitPresetNameDialog(hDlg);
    return TRUE;
  }
  auto* sets = reinterpret_cast<CQuickSets*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (!sets) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  switch (uMsg) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_TXT_PRESET_NAME:
          if (HIWORD(wParam) == EN_CHANGE) {
            WCHAR text[kQuickSetNameField] = {};
            GetWindowTextW(sets->m_hNameEdit, text, kQuickSetNameField);
            EnableWindow(sets->m_hNameOk, HasNonBlank(text));
          }
          return TRUE;
        case IDOK:
          GetWindowTextW(sets->m_hNameEdit, sets->m_szCurrentName, kQuickSetNameField);
          EndDialog(hDlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(hDlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndDialog(hDlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
