/*
 * Runs the dialog in which one value feature of the document tree is set with a trackbar. On
 * WM_INITDIALOG the windows are gathered, InitTreeViewSlider fills the labels and the slider
 * record, and the trackbar is created from that record. Scrolling copies the trackbar's position
 * into the record, and OK first tells the property sheet whether the value changed, then stores
 * it. The window handles, option list, record and snapshots live in the feature-UI handler, so
 * they outlast the dialog.
 */
#include "rules/slider_dialog.h"

#include "core/slider_control.h"
#include "platform/commctrl.h"
#include "platform/lasterror.h"
#include "platform/prsht.h"
#include "resource.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

namespace {

// Indexes into m_ahSliderWindows. The values after kDialog must keep the order of the ids array in
// OnInitDialog.
enum SliderWindow { kDialog, kPlaceholder, kGroupBox, kLess, kMore, kOk, kCancel };

// The snapshot field of the value feature's family; null for another feature.
LONG* SnapshotField(CFeatureUIHandler* h, LPCWSTR pszFeature) {
  // The plain and the JCL keyword of a family share one field; case is ignored.
  if (kv_wcsicmp(pszFeature, u"KVDryTime") == 0 || kv_wcsicmp(pszFeature, u"JCLKVDryTime") == 0) return &h->m_lDryTime;
  if (kv_wcsicmp(pszFeature, u"KVInkVolume") == 0 || kv_wcsicmp(pszFeature, u"JCLKVInkVolume") == 0)
    return &h->m_lInkVolume;
  if (kv_wcsicmp(pszFeature, u"KVOverSpray") == 0) return &h->m_lOverSpray;
  return nullptr;
}

// Trackbar positions start at 1 and option indexes at 0: position 3 is option 2.
LONG ChosenIndex(const CFeatureUIHandler* h) { return h->m_SliderControl.nPosition - 1; }

// The tree page whose push button opened the dialog.
HWND TreePage(const SliderDialogParam* p) { return p->pCallbackParam ? p->pCallbackParam->hDlg : nullptr; }

void OnInitDialog(HWND hDlg, SliderDialogParam* p) {
  CFeatureUIHandler* h = p->pHandler;
  const int ids[] = {IDC_SLIDER_TREEVIEWSLIDER, IDC_GB_TREEVIEWSLIDER, IDC_STA_LESS, IDC_STA_MORE, IDOK, IDCANCEL};
  h->m_ahSliderWindows[kDialog] = hDlg;
  // Slot 0 holds the dialog itself, so ids[0] lands in slot 1, kPlaceholder.
  for (int i = 0; i < 6; ++i) h->m_ahSliderWindows[i + 1] = GetDlgItem(hDlg, ids[i]);
  // The title is replaced only by a real string: a pName below 0x10000 is a resource id, not a
  // pointer.
  POPTITEM item = nullptr;
  if (h->m_Utility.FindDrvOptItemByKeyword(h->m_pOemCUIPParam, p->pszFeature, &item) == kOptOk && item->pName &&
      reinterpret_cast<ULONG_PTR>(item->pName) >= 0x10000) {
    SetWindowTextW(hDlg, item->pName);
    SetWindowTextW(h->m_ahSliderWindows[kGroupBox], item->pName);
  }
  p->pUtility->SetWindowTextFromId(IDS_OK, h->m_ahSliderWindows[kOk], u"OK");
  p->pUtility->SetWindowTextFromId(IDS_CANCEL, h->m_ahSliderWindows[kCancel], u"Cancel");
  // Needs the window handles gathered above and must come before CreateSliderControl, which works
  // from the record filled here.
  InitTreeViewSlider(h, p);
  CreateSliderControl(hDlg, &h->m_SliderControl);
  // Stored last, so messages that arrive while the dialog is being set up find no parameter and
  // are left unhandled.
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(p));
}

}  // namespace

void InitTreeViewSlider(CFeatureUIHandler* h, const SliderDialogParam* p) {
  POEMCUIPPARAM tree = h->m_pOemCUIPParam;
  // The list of an earlier opening is still held by the handler; it is freed before the pointer
  // and count are reset and refilled.
  h->m_SliderUtility.FreePointerArray(reinterpret_cast<LPVOID*>(h->m_ppszSliderOptions), h->m_cSliderOptions);
  h->m_ppszSliderOptions = nullptr;
  h->m_cSliderOptions = 0;
  if (h->m_Utility.GetOptionNameList(tree, p->pszFeature, &h->m_ppszSliderOptions, &h->m_cSliderOptions,
                                     OEMCUIP_DOCPROP) != kOptOk) {
    h->m_ppszSliderOptions = nullptr;
    h->m_cSliderOptions = 0;
  }
  const DWORD count = h->m_cSliderOptions;
  if (count == 0) return;
  // The PostScript core driver lists a last option the slider does not offer.
  const bool postScript = h->m_dwPdl == kPdlPostScript;
  // With five PostScript options the last one offered is index 3 and the range below is 1 to 4. A
  // single option is kept, so the index never wraps below 0.
  const DWORD last = postScript && count > 1 ? count - 2 : count - 1;
  for (auto [window, option] : {std::pair{kLess, 0u}, std::pair{kMore, last}}) {
    LPWSTR display = nullptr;
    if (h->m_Utility.GetOptionDisplayNameEx(tree, p->pszFeature, h->m_ppszSliderOptions[option], &display) == kOptOk)
      SetWindowTextW(h->m_ahSliderWindows[window], display);
    LocalFree(display);
  }
  // Stays at the first option when the current setting can't be read or matches none of the list.
  LONG position = 0;
  LPWSTR current = nullptr;
  if (h->m_Utility.GetDriverSettingW(tree, p->pszFeature, &current) == kOptOk)
    for (DWORD i = 0; i < count; ++i)
      if (kv_wcscmp(h->m_ppszSliderOptions[i], current) == 0) {
        position = static_cast<LONG>(i);
        break;
      }
  LocalFree(current);
  SliderControlRecord& r = h->m_SliderControl;
  r.hwndPlaceholder = h->m_ahSliderWindows[kPlaceholder];
  r.hwndTrackbar = nullptr;
  r.nControlId = IDC_SLIDER_TREEVIEWSLIDER;
  r.nRangeMin = 1;
  r.nRangeMax = static_cast<int>(postScript && count > 1 ? count - 1 : count);
  r.nPosition = position + 1;
  r.nTickFrequency = 1;
  r.hwndInsertAfter = h->m_ahSliderWindows[kGroupBox];
}

void GetSliderHelpIds(CFeatureUIHandler* h, const SliderDialogParam* p, DWORD (*pIds)[12]) {
  // Keeps -1 in the control pairs if the sync call supplies no help id.
  LONG help = -1;
  DWORD changed = 0;
  h->SyncFeatureControl(0, p->pszFeature, nullptr, &changed, kSyncHelp, FALSE, 0, &help);
  const auto id = static_cast<DWORD>(help);
  const DWORD pairs[12] = {IDD_DLG_TREEVIEWSLIDER, static_cast<DWORD>(-1), IDC_GB_TREEVIEWSLIDER, id, IDC_STA_LESS, id,
                           IDC_STA_MORE,           id,                      IDC_SLIDER_TREEVIEWSLIDER, id, 0, 0};
  for (int i = 0; i < 12; ++i) (*pIds)[i] = pairs[i];
}

BOOL NotifySliderChange(CFeatureUIHandler* h, const SliderDialogParam* p, PCPSUICBPARAM pCallbackParam) {
  // The message goes to the property sheet, the page's parent, and names the page in wParam.
  HWND page = pCallbackParam ? pCallbackParam->hDlg : TreePage(p);
  const LONG* snapshot = SnapshotField(h, p->pszFeature);
  // A feature without a snapshot field counts as unchanged.
  const bool changed = snapshot && ChosenIndex(h) != *snapshot;
  SendMessageW(GetParent(page), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
  return changed ? TRUE : FALSE;
}

void StoreSliderSelection(CFeatureUIHandler* h, const SliderDialogParam* p) {
  const LONG index = ChosenIndex(h);
  if (LONG* snapshot = SnapshotField(h, p->pszFeature)) *snapshot = index;
  // The index is checked before it is used on the list; a position of 0 would give -1.
  if (index >= 0 && static_cast<DWORD>(index) < h->m_cSliderOptions)
    h->m_Utility.SelectDrvOptionByName(h->m_pOemCUIPParam, p->pszFeature, h->m_ppszSliderOptions[index],
                                       OEMCUIP_DOCPROP);
}

INT_PTR CALLBACK TreeViewSliderDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    auto* p = reinterpret_cast<SliderDialogParam*>(lParam);
    if (!p || !p->pUtility || !p->pHandler || !p->pCallbackParam) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    OnInitDialog(hDlg, p);
    return TRUE;
  }
  // Null for messages sent before WM_INITDIALOG has finished, such as WM_SETFONT.
  auto* p = reinterpret_cast<SliderDialogParam*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (!p) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  CFeatureUIHandler* h = p->pHandler;
  switch (uMsg) {
    // The position is asked of the trackbar because the message carries it only for thumb
    // dragging, not for keys or page clicks.
    case WM_HSCROLL:
      if (h->m_SliderControl.hwndTrackbar)
        h->m_SliderControl.nPosition = static_cast<int>(SendMessageW(h->m_SliderControl.hwndTrackbar, TBM_GETPOS, 0, 0));
      return TRUE;
    case WM_COMMAND:
      // A high word of 0 is BN_CLICKED.
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == 0) {
        // Must run before StoreSliderSelection, which overwrites the snapshot the comparison uses;
        // in the other order the choice would never appear changed.
        NotifySliderChange(h, p, p->pCallbackParam);
        StoreSliderSelection(h, p);
        EndDialog(hDlg, IDOK);
        return TRUE;
      }
      // Leaves the snapshot and the tree alone; a moved position in the record is replaced at the
      // next opening that finds options.
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(hDlg, IDCANCEL);
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: {
      DWORD ids[12];
      GetSliderHelpIds(h, p, &ids);
      const auto* stored = h->StoredDevMode();
      LPCWSTR helpFile = stored ? stored->szHelpFile : u"";
      if (uMsg == WM_HELP) {
        // WM_HELP brings the control's handle inside a HELPINFO, while WM_CONTEXTMENU brings the
        // window in wParam.
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        if (info) WinHelpW(static_cast<HWND>(info->hItemHandle), helpFile, HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(ids));
      } else {
        WinHelpW(reinterpret_cast<HWND>(wParam), helpFile, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(ids));
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}
