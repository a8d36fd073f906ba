// The watermark dialog's procedure and its events: typing the message (which names the
// watermark after it), the angle and size fields, the attribute lists, choosing in the
// list, New, Delete, the preview buttons, OK and Cancel.
#include "core/oem_ui_plugin.h"
#include "core/printer_access.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "preview/page_preview.h"
#include "presets/watermark_dialog.h"
#include "presets/watermark_pool.h"
#include "platform/heap.h"
#include "platform/lasterror.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// Routes the dialog's messages to the pool found through the page context and carries out each
// event there. Typing changes the selected record's name and text at once, whereas angle, font,
// colour, shade, style and size collect in the edit state until StoreWatermarkAttributes saves
// them. That store therefore has to precede each change of selection, as choosing an entry and New
// both do. m_bTextUpdate marks text set by the program, m_bAutoCreate lets typing on the none
// entry create a record, and m_bNewRecordPending lets Cancel take back a record made by New. OK
// and Cancel both release the edit state before ending the dialog.
constexpr DWORD kMaxAngle = 360;
// This limit and the one above match the upper ends of the spin button ranges set in
// InitWatermarkDialog.
constexpr DWORD kMaxSize = 999;

CFeatureUIHandler* HandlerOf(PageContext* pContext) {
  return pContext ? static_cast<CFeatureUIHandler*>(pContext->apSlots[1]) : nullptr;
}
COemUIPlugin* PluginOf(PageContext* pContext) {
  return pContext ? static_cast<COemUIPlugin*>(pContext->apSlots[4]) : nullptr;
}
// The pool is a member of the Effects page, so the pointer is good only as long as that page
// exists.
CWatermarkPool* PoolOf(PageContext* pContext) {
  auto* page = pContext ? static_cast<CEffectsPage*>(pContext->apSlots[0]) : nullptr;
  return page ? &page->m_WatermarkPool : nullptr;
}

// An empty text passes, so callers that care test for it separately. A sign or a blank fails.
bool AllDigits(LPCWSTR pszText) {
  for (; *pszText; ++pszText)
    if (*pszText < u'0' || *pszText > u'9') return false;
  return true;
}

// The field's number read unsigned; a number the field cannot hold reads as the largest.
DWORD FieldNumber(LPCWSTR pszText) {
  // The 64-bit total is checked after each digit, so it cannot wrap: "4294967296" passes the limit
  // on its last digit and returns 0xFFFFFFFF. Reading stops at the first character that is not a
  // digit, and an empty text gives 0.
  unsigned long long value = 0;
  for (; *pszText >= u'0' && *pszText <= u'9'; ++pszText) {
    value = value * 10 + static_cast<unsigned>(*pszText - u'0');
    if (value > 0xFFFFFFFFull) return 0xFFFFFFFF;
  }
  return static_cast<DWORD>(value);
}

// Text and caption fall back to English independently. The box has no owner window, so
// MB_TASKMODAL is what keeps the dialog from taking input while it is open. Returns the button
// pressed.
int ShowTaskMessage(CWatermarkPool* pPool, UINT uText, LPCWSTR pszText, UINT uCaption, LPCWSTR pszCaption, UINT uType) {
  WCHAR text[kResStringChars], caption[kResStringChars];
  if (!LoadResString(pPool, uText, text)) StringCchCopyW(text, kResStringChars, pszText);
  if (!LoadResString(pPool, uCaption, caption)) StringCchCopyW(caption, kResStringChars, pszCaption);
  return MessageBoxW(nullptr, text, caption, uType | MB_TASKMODAL);
}

}  // namespace

// Queues a repaint of the area worked out from the two preview buttons; the drawing itself follows
// in WM_PAINT. Without bErase the old background stays until it is painted over.
void CWatermarkPool::InvalidateWatermarkPreview(BOOL bErase) {
  RECT rect{};
  CPagePreview::GetPreviewInvalidateRect(m_hDlg, IDC_BTN_PREVIEW_LAND, IDC_BTN_PREVIEW_PORT, &rect);
  InvalidateRect(m_hDlg, &rect, bErase);
}

// Does nothing unless the finishing page has poster printing on. With bSelectFirstOption it sets
// the driver option and resets pages per sheet to code 1; without it, it just disables the poster
// controls. Either way m_bPosterOn is cleared, so a repeated call returns early.
void CWatermarkPool::SwitchPosterPrintingOff(PageContext* pContext, BOOL bSelectFirstOption) {
  COemUIPlugin* plugin = PluginOf(pContext);
  CFeatureUIHandler* handler = HandlerOf(pContext);
  CFinishingPage* finishing = plugin ? plugin->m_pFinishingPage : nullptr;
  if (!finishing || !finishing->m_bPosterOn || !handler) return;
  if (bSelectFirstOption) {
    handler->m_Utility.SetDrvOptItemSel(handler->m_pOemCUIPParam, u"KVPosterPrinting", 0, OEMCUIP_DOCPROP);
    if (handler->m_pWorking) handler->m_pWorking->dwPagesPerSheetCode = 1;
  } else {
    handler->m_Utility.Seams().EnablePosterControls(handler, FALSE);
  }
  finishing->m_bPosterOn = 0;
}

// Runs on each change of the message and keeps the list entry, the record and the edit state in
// step. It leaves at once while m_bTextUpdate is set, since the text then comes from the program.
void CWatermarkPool::OnWatermarkMessageChange(PageContext* pContext) {
  if (m_bTextUpdate || !m_pEdit) return;
  const WatermarkDialogControls& c = m_Controls;
  WCHAR typed[256] = {};
  GetWindowTextW(c.hMessage, typed, 256);
  // A reserved name is passed over while typing, as it may be on the way to a longer text; the
  // warning waits until the field loses the focus.
  if (IsNoneInAnyLanguage(typed, m_hResourceModule)) return;
  const LRESULT sel = SendMessageW(c.hList, LB_GETCURSEL, 0, 0);
  const LONG none = FindWatermarkListIndex(m_szNoneName);

  // Typing on the none entry makes a watermark of the first character.
  if (m_bAutoCreate) {
    m_bOnNone = sel == none;
    if (m_bOnNone && typed[0]) {
      if (WatermarkRecord* r = AppendWatermarkRecord(&m_pHead, &m_pTail)) {
        // Must come before m_pSelected moves, because the new record copies its attributes from
        // the one still selected.
        InitNewWatermarkRecord(r, typed, typed);
        r->dwFlags = kWatermarkUserOwned;
        m_pSelected = r;
      }
      m_bAutoCreate = 0;
    }
  }
  WCHAR listed[256];
  StringCchCopyW(listed, 256, typed);
  const bool taken = FindWatermarkListIndex(typed) >= 0;
  if (taken) MakeUniqueWatermarkName(listed);
  // A list box entry cannot be renamed, so it is deleted and added again. The none entry is
  // spared, since it has to remain beside the new watermark.
  if (sel != LB_ERR && sel != none) SendMessageW(c.hList, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
  if (typed[0]) {
    // The index returned is the one to select, as the entry need not land where the old one stood.
    const LRESULT at = SendMessageW(c.hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(listed));
    if (m_pSelected) {
      StringCchCopyW(m_pSelected->block.szName, 256, listed);
      StringCchCopyW(m_pSelected->block.szText, 256, listed);
      // Cuts the suffix from the message only when the name had to be made unique. A typed "Lot
      // #7" that was not yet listed keeps its whole text.
      if (taken) CutUniqueSuffix(m_pSelected->block.szText, u" #");
    }
    SendMessageW(c.hList, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    EnableWindow(c.hDelete, TRUE);
  } else {
    // With the message emptied, the record goes back to the name in m_szTextBuffer, so it is never
    // left nameless. Its list entry is gone until RebuildWatermarkList puts it back, and Delete is
    // off because nothing is selected.
    if (m_pSelected) {
      StringCchCopyW(m_pSelected->block.szName, 256, m_szTextBuffer);
      StringCchCopyW(m_pSelected->block.szText, 256, m_szTextBuffer);
    }
    EnableWindow(c.hDelete, FALSE);
  }
  // The working watermark: the typed message under the name the list shows.
  StringCchCopyW(m_pEdit->szText, 256, typed[0] && m_pSelected ? m_pSelected->block.szText : typed);
  m_pEdit->cchText = static_cast<DWORD>(kv_wcslen(m_pEdit->szText));
  // Without a selected record the edit state takes the listed name, which may differ from what was
  // typed.
  StringCchCopyW(m_pEdit->szName, 256, m_pSelected ? m_pSelected->block.szName : listed);
  SwitchPosterPrintingOff(pContext, FALSE);
  InvalidateWatermarkPreview(FALSE);
}

// Only warns; the text and the record stay as they are. With the none entry selected its own name
// is the expected message, so no warning appears.
void CWatermarkPool::OnWatermarkMessageKillFocus() {
  if (m_bTextUpdate) return;
  WCHAR typed[256] = {};
  GetWindowTextW(m_Controls.hMessage, typed, 256);
  const LONG none = FindWatermarkListIndex(m_szNoneName);
  if (IsNoneInAnyLanguage(typed, m_hResourceModule) && SendMessageW(m_Controls.hList, LB_GETCURSEL, 0, 0) != none &&
      none != 0)
    ShowTaskMessage(this, IDS_QS_NAME_RESERVED,
                    u"This name can not be saved because the name is either reserved, in use or zero-length.",
                    IDS_WARNING, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

// Keeps the angle or the size in the edit state in step with its field. Setting the field from
// here sends EN_CHANGE again, so the function is entered a second time with the corrected number.
void CWatermarkPool::OnWatermarkNumberChange(PageContext* pContext, int iControl) {
  if (!m_pEdit) return;
  const bool angle = iControl == IDC_TXT_ANG;
  const DWORD most = angle ? kMaxAngle : kMaxSize;
  DWORD& working = angle ? m_pEdit->dwAngle : m_pEdit->dwSize;
  WCHAR text[32] = {};
  GetDlgItemTextW(m_hDlg, iControl, text, 32);
  // Anything but digits puts the last good number back: a field holding 45 that becomes "4x" shows
  // 45 again. The caret goes to position 3, the end of the longest number allowed.
  if (text[0] && !AllDigits(text)) {
    SetDlgItemInt(m_hDlg, iControl, working, FALSE);
    SendDlgItemMessageW(m_hDlg, iControl, EM_SETSEL, 3, 3);
    return;
  }
  DWORD value = FieldNumber(text);
  // Returns without storing, because the nested change does that: "400" in the angle field is
  // replaced by 360, and the nested call stores 360.
  if (value > most) {
    SetDlgItemInt(m_hDlg, iControl, most, FALSE);
    return;
  }
  // An empty or zero size uses the working copy's size for now and leaves the field alone, so the
  // user can clear it and type anew. An angle of 0 is valid and is kept.
  if (!angle && value == 0) {
    const PrivateDevMode* w = HandlerOf(pContext) ? HandlerOf(pContext)->m_pWorking : nullptr;
    value = w ? w->dwWatermarkFontSize : working;
  }
  // With no entry selected there is no watermark for the number to belong to, so the edit state
  // stays unchanged.
  if (SendMessageW(m_Controls.hList, LB_GETCURSEL, 0, 0) != LB_ERR) working = value;
  if (text[0]) InvalidateWatermarkPreview(FALSE);
}

// Rewrites the chosen fields within their limits; writing a field sends EN_CHANGE, which carries
// the number into the edit state. With bFillEmpty off, an empty field is left for the user to
// finish.
void CWatermarkPool::ClampWatermarkFields(BOOL bAngle, BOOL bSize, BOOL bFillEmpty) {
  for (int i = 0; i < 2; ++i) {
    const bool angle = i == 0;
    if ((angle && !bAngle) || (!angle && !bSize)) continue;
    const int control = angle ? IDC_TXT_ANG : IDC_TXT_FONT_SIZE;
    WCHAR text[32] = {};
    GetDlgItemTextW(m_hDlg, control, text, 32);
    DWORD value = FieldNumber(text);
    const bool empty = !text[0] || (!angle && value == 0);
    if (empty && !bFillEmpty) continue;
    // The replacement comes from the selected record, so it is the value last stored there and not
    // the one last typed. Without a record the angle becomes 0 and the size 80.
    if (empty)
      value = angle ? (m_pSelected ? m_pSelected->block.dwAngle : 0) : (m_pSelected ? m_pSelected->block.dwFontSize : 80);
    const DWORD most = angle ? kMaxAngle : kMaxSize;
    if (value > most) value = most;
    SetDlgItemInt(m_hDlg, control, value, FALSE);
  }
}

void CWatermarkPool::OnWatermarkNumberKillFocus(int iControl) {
  ClampWatermarkFields(iControl == IDC_TXT_ANG, iControl == IDC_TXT_FONT_SIZE, TRUE);
}

// Sets all three buttons itself, so exactly one stays checked whichever was clicked.
void CWatermarkPool::OnWatermarkAngleButton(int iButton) {
  if (!m_pEdit) return;
  const bool listed = SendMessageW(m_Controls.hList, LB_GETCURSEL, 0, 0) != LB_ERR;
  CheckDlgButton(m_hDlg, IDC_RB_DIAG, iButton == IDC_RB_DIAG ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_HORZ, iButton == IDC_RB_HORZ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_ANG, iButton == IDC_RB_ANG ? BST_CHECKED : BST_UNCHECKED);
  // The custom mode starts from the angle already shown, so neither the number nor the preview
  // needs to change.
  if (iButton == IDC_RB_ANG) {
    EnableWindow(m_Controls.hAngle, TRUE);
    EnableWindow(m_Controls.hAngleSpin, TRUE);
    if (listed) m_pEdit->dwAngleMode = 2;
    return;
  }
  const DWORD angle = iButton == IDC_RB_DIAG ? kWatermarkDefaultAngle : 0;
  // Diagonal and horizontal force their angle into the field, which is then disabled so that it
  // cannot contradict the mode.
  SetDlgItemInt(m_hDlg, IDC_TXT_ANG, angle, FALSE);
  EnableWindow(m_Controls.hAngle, FALSE);
  EnableWindow(m_Controls.hAngleSpin, FALSE);
  if (listed) {
    m_pEdit->dwAngle = angle;
    m_pEdit->dwAngleMode = iButton == IDC_RB_DIAG ? 0 : 1;
  }
  InvalidateWatermarkPreview(FALSE);
}

// Changes the edit state alone; the record gets the value when StoreWatermarkAttributes next runs.
// Shade and style are taken only while a watermark is selected, font and colour in either case.
void CWatermarkPool::OnWatermarkAttributeList(int iList) {
  if (!m_pEdit) return;
  const WatermarkDialogControls& c = m_Controls;
  const bool listed = SendMessageW(c.hList, LB_GETCURSEL, 0, 0) != LB_ERR;
  const HWND list = iList == IDC_CBO_FONT_NAME ? c.hFont : iList == IDC_CBOEX_FONT_CLR ? c.hColor
                    : iList == IDC_CBO_FONT_SHADE ? c.hShade : c.hStyle;
  const LRESULT sel = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (sel == CB_ERR) return;
  if (iList == IDC_CBO_FONT_NAME) {
    if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < 256) {
      SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(m_pEdit->szFont));
      m_pEdit->dwFontIndex = static_cast<DWORD>(sel);
    }
  } else if (iList == IDC_CBOEX_FONT_CLR) {
    // The position serves as the colour value, because FillWatermarkColorList inserts the colours
    // in that order.
    m_pEdit->dwColor = static_cast<DWORD>(sel);
  } else if (listed) {
    (iList == IDC_CBO_FONT_SHADE ? m_pEdit->dwShade : m_pEdit->dwStyle) = static_cast<DWORD>(sel);
  }
  InvalidateWatermarkPreview(FALSE);
}

// Saves the watermark being left, then loads the one chosen. The order matters: attributes are
// stored while m_pSelected still names the old record, and the record is looked up only after the
// list has been rebuilt.
void CWatermarkPool::OnWatermarkListSelection(PageContext* pContext) {
  const WatermarkDialogControls& c = m_Controls;
  DWORD count = static_cast<DWORD>(SendMessageW(c.hList, LB_GETCOUNT, 0, 0));
  // Hidden records take up room in the pool without being listed, so they are added for the limit
  // tested below.
  for (const WatermarkRecord* r = m_pHead; r; r = r->pNext)
    if (r->dwFlags & kWatermarkHidden) ++count;
  m_bOnNone = 0;
  RebuildWatermarkList();
  m_bNewRecordPending = 0;
  // Holds back OnWatermarkMessageChange while ShowSelectedWatermark sets the message text.
  m_bTextUpdate = 1;
  StoreWatermarkAttributes();

  // Must come before the buffer is overwritten; ShowSelectedWatermark compares the two names to
  // tell whether the same entry was chosen again.
  StringCchCopyW(m_szPreviousName, 256, m_szTextBuffer);
  LRESULT sel = SendMessageW(c.hList, LB_GETCURSEL, 0, 0);
  const LONG none = FindWatermarkListIndex(m_szNoneName);
  // If the rebuilt list has lost the selection, the entry after the none entry is taken; with the
  // none entry at 0 that is entry 1.
  if (sel == LB_ERR) {
    sel = none + 1;
    SendMessageW(c.hList, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
  }
  m_szTextBuffer[0] = 0;
  if (SendMessageW(c.hList, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) < 256)
    SendMessageW(c.hList, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(m_szTextBuffer));
  m_pSelected = FindWatermarkByName(m_szTextBuffer);
  if (!m_pSelected) m_pSelected = FindWatermarkByName(m_szNoneName);
  ShowSelectedWatermark();
  m_bTextUpdate = 0;

  if (m_pSelected && (m_pSelected->dwFlags & kWatermarkPrinterOwned)) EnableWatermarkAttributeControls(pContext, FALSE);
  if (m_pSelected && (m_pSelected->dwFlags & kWatermarkUserOwned)) EnableWatermarkAttributeControls(pContext, TRUE);
  // Follows the enabling above, which also turns Delete on, and corrects the button for the entry
  // now selected.
  UpdateWatermarkDeleteButton();
  // On the none entry the next character typed is to create a watermark, unless the pool is full,
  // in which case the message field is shut.
  if (sel == none) {
    m_bOnNone = 1;
    m_bAutoCreate = 1;
    if (count >= kMaxWatermarkRecords) EnableWindow(c.hMessage, FALSE);
  } else {
    if (m_pSelected && (m_pSelected->dwFlags & kWatermarkUserOwned)) EnableWindow(c.hMessage, TRUE);
    m_bAutoCreate = 0;
    // A watermark and poster printing do not go together on the maker's print processor.
    CFeatureUIHandler* handler = HandlerOf(pContext);
    const auto* stored = handler && handler->m_pOemCUIPParam
                             ? static_cast<const PrivateDevMode*>(handler->m_pOemCUIPParam->pOEMDM)
                             : nullptr;
    // Starts as null because the tests below may stop before the setting is read; LocalFree
    // accepts null, so the one call below covers every path.
    LPWSTR poster = nullptr;
    if (handler && stored && stored->dwSpoolPath == kSpoolEmfKvprproc &&
        handler->m_Utility.GetDriverSettingW(handler->m_pOemCUIPParam, u"KVPosterPrinting", &poster) == kOptOk &&
        kv_wcsicmp(poster, u"TRUE") == 0)
      SwitchPosterPrintingOff(pContext, TRUE);
    LocalFree(poster);
  }
  InvalidateWatermarkPreview(FALSE);
}

// Refuses before anything has changed when the limit is passed. Otherwise it adds a record with an
// untitled name, selects it and leaves the message marked, so that the first key typed replaces
// it.
void CWatermarkPool::OnWatermarkNew(PageContext* pContext) {
  if (CountWatermarks() > kMaxUserWatermarks) {
    ShowTaskMessage(this, IDS_WM_MAXIMUM,
                    u"The maximum number of watermarks has been saved on your computer.  You must delete some before "
                    u"more can be saved.",
                    IDS_WM_DETAILS, u"Watermark Details", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const WatermarkDialogControls& c = m_Controls;
  // The attributes still in the edit state belong to the old selection, and the new record then
  // copies them from there.
  StoreWatermarkAttributes();
  WCHAR name[kCchUntitledName] = {};
  TakeUntitledWatermarkName(name);
  WCHAR text[kCchUntitledName];
  StringCchCopyW(text, kCchUntitledName, name);
  // A name ending in " #2" keeps that ending in the list, while the message printed goes without
  // it.
  CutUniqueSuffix(text, u" #");
  m_bAutoCreate = 0;
  // Set before the message text changes, or that change would be handled as typing and rename the
  // old record.
  m_bTextUpdate = 1;
  SetWindowTextW(c.hMessage, text);
  const LRESULT at = SendMessageW(c.hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(c.hList, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  if (WatermarkRecord* r = AppendWatermarkRecord(&m_pHead, &m_pTail)) {
    // Runs while m_pSelected is still the old record, whose attributes it copies.
    InitNewWatermarkRecord(r, name, text);
    m_pSelected = r;
    r->dwFlags = kWatermarkUserOwned;
  }
  UpdateWatermarkDeleteButton();
  ShowSelectedWatermark();
  // Cancel relies on this together with the new record being at the tail. Choosing another entry,
  // deleting or pressing OK clears it, and the record then stays.
  m_bNewRecordPending = 1;
  m_bTextUpdate = 0;
  // Comes after ShowSelectedWatermark, because the angle field is enabled by the mode which that
  // call has put in the edit state.
  EnableWatermarkAttributeControls(pContext, TRUE);
  SendMessageW(c.hMessage, EM_SETSEL, 0, -1);
  SetFocus(c.hMessage);
  if (COemUIPlugin* plugin = PluginOf(pContext); plugin && plugin->m_pFinishingPage) SwitchPosterPrintingOff(pContext, TRUE);
  InvalidateWatermarkPreview(FALSE);
}

// Asks first, then removes the list entry and the record and falls back to the none entry.
// m_bTextUpdate is set throughout, so the message change is not taken for typing, and it is
// cleared on a refusal too.
void CWatermarkPool::OnWatermarkDelete(PageContext* pContext) {
  const WatermarkDialogControls& c = m_Controls;
  m_bTextUpdate = 1;
  if (ShowTaskMessage(this, IDS_WM_CONFIRM_DELETE, u"Are you sure want to delete the selected item?", IDS_WARNING,
                      u"Warning", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) {
    const LRESULT sel = SendMessageW(c.hList, LB_GETCURSEL, 0, 0);
    WCHAR name[256] = {};
    if (sel != LB_ERR && SendMessageW(c.hList, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) < 256)
      SendMessageW(c.hList, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
    FreeUntitledWatermarkName(name);
    if (sel != LB_ERR) SendMessageW(c.hList, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
    if (WatermarkRecord* r = FindWatermarkByName(name)) {
      // A restricted user's save must not bring the deleted watermark back from its key.
      CFeatureUIHandler* handler = HandlerOf(pContext);
      POEMCUIPPARAM param = handler ? handler->m_pOemCUIPParam : nullptr;
      HANDLE writable = nullptr;
      DWORD opened = 0;
      if (param && GetWritablePrinterHandle(param->hPrinter, param->pPrinterName, param->pPublicDM, &writable,
                                            &opened) != 0)
        AddDeletedWatermarkName(name);
      // Closes the handle only when the call reports that it opened one; any other handle is not
      // this function's to close.
      if (opened && writable) ClosePrinter(writable);
      RemoveWatermarkRecord(r);
    }
    // Replaces the pointer to the removed record before UpdateWatermarkDeleteButton and
    // ShowSelectedWatermark read through it.
    m_pSelected = FindWatermarkByName(m_szNoneName);
    UpdateWatermarkDeleteButton();
    ShowSelectedWatermark();
    m_bNewRecordPending = 0;
    // The none entry is current again, so the next character typed creates a watermark just as
    // after opening the dialog.
    m_bAutoCreate = 1;
    m_bOnNone = 1;
    StringCchCopyW(m_szTextBuffer, 256, m_szNoneName);
    SendMessageW(c.hMessage, EM_SETSEL, 0, -1);
    SetFocus(c.hMessage);
    SendMessageW(c.hList, LB_SETCURSEL, static_cast<WPARAM>(FindWatermarkListIndex(m_szNoneName)), 0);
    InvalidateWatermarkPreview(FALSE);
  }
  m_bTextUpdate = 0;
}

// Either button turns the orientation over, from 1 to 2 or from anything else to 1. The device
// mode is not changed until OK.
void CWatermarkPool::OnWatermarkPreviewButton(PageContext* pContext) {
  m_wPreviewOrientation = m_wPreviewOrientation == 1 ? 2 : 1;
  InvalidateWatermarkPreview(TRUE);
  const PrivateDevMode* w = HandlerOf(pContext) ? HandlerOf(pContext)->m_pWorking : nullptr;
  // Two and four pages per sheet turn the page, and with it the button shown.
  const bool turned = w && (w->dwPagesPerSheetCode == 2 || w->dwPagesPerSheetCode == 4);
  // Works as an exclusive or: orientation 1 with two pages per sheet gives landscape, and
  // orientation 2 with two pages gives portrait. The focus then goes to the button that matches.
  const bool portrait = (m_wPreviewOrientation == 1) != turned;
  SetFocus(portrait ? m_Controls.hPortrait : m_Controls.hLandscape);
}

// Writes the orientation to the working copy and the driver's options, then the watermark. The
// edit state is used by all steps up to ApplyWatermarkToDevMode, so it is released only after
// them.
void CWatermarkPool::OnWatermarkOk(PageContext* pContext) {
  CFeatureUIHandler* handler = HandlerOf(pContext);
  if (handler && handler->m_pWorking) {
    handler->m_pWorking->wOrientation = m_wPreviewOrientation;
    POEMCUIPPARAM param = handler->m_pOemCUIPParam;
    // The orientation counts from 1 and the option's selection from 0: portrait 1 becomes 0 and
    // landscape 2 becomes 1.
    const LONG selection = static_cast<LONG>(m_wPreviewOrientation) - 1;
    POPTITEM item = nullptr;
    if (handler->m_Utility.FindOemOptItem(param, 103, &item) == kOptOk) {
      item->Sel = selection;
      item->Flags |= OPTIF_CHANGED;
    }
    handler->m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_ORIENTATION, 0, selection);
  }
  // Goes first because an angle put right here reaches the edit state through the field's change
  // event, in time to be stored and compared.
  ClampWatermarkFields(TRUE, FALSE, TRUE);
  m_bNewRecordPending = 0;
  StoreWatermarkAttributes();
  CompareWatermarkWithDevMode(pContext);
  ApplyWatermarkToDevMode(pContext);
  ReleaseWatermarkDialogState();
  EndDialog(m_hDlg, IDOK);
}

// Takes back a record made by New that is still pending; changes already stored in other records
// remain in the pool.
void CWatermarkPool::OnWatermarkCancel(BOOL bCancelButton, PageContext* pContext) {
  if (m_bNewRecordPending && m_pTail) {
    // The slot is freed first, because the name is read from the record about to be removed.
    FreeUntitledWatermarkName(m_pTail->block.szName);
    RemoveWatermarkRecord(m_pTail);
  }
  m_bNewRecordPending = 0;
  if (bCancelButton) {
    const PrivateDevMode* w = HandlerOf(pContext) ? HandlerOf(pContext)->m_pWorking : nullptr;
    // The selection is stale when the working copy has no usable watermark, for instance when its
    // watermark was deleted in the dialog before Cancel. Closing by WM_CLOSE leaves the flag as it
    // was.
    m_bStaleSelection = !w || kv_wcscmp(w->szWatermarkName, m_szNoneName) == 0 ||
                        FindWatermarkListIndex(w->szWatermarkName) < 0;
  }
  ReleaseWatermarkDialogState();
  EndDialog(m_hDlg, IDCANCEL);
}

// WM_INITDIALOG finds the context in lParam, later messages in DWLP_USER. Messages that arrive
// before it is stored find no pool and go to the default handling.
INT_PTR CALLBACK WatermarkDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    auto* context = reinterpret_cast<PageContext*>(lParam);
    CWatermarkPool* pool = PoolOf(context);
    CFeatureUIHandler* handler = HandlerOf(context);
    if (!pool || !handler) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    pool->m_pPublicDM = handler->m_pOemCUIPParam ? handler->m_pOemCUIPParam->pPublicDM : nullptr;
    // Zero-filled, so the angle mode starts as 0. If memory runs out the pointer stays null, and
    // the handlers that need the edit state return early.
    if (!pool->m_pEdit) pool->m_pEdit = static_cast<WatermarkEditState*>(LocalAlloc(LPTR, sizeof(WatermarkEditState)));
    pool->CacheWatermarkDialogControls(hDlg);
    pool->SetWatermarkDialogLabels();
    // Anything but 2 counts as portrait, so the preview starts with one of the two values that the
    // toggle uses.
    pool->m_wPreviewOrientation = handler->m_pWorking && handler->m_pWorking->wOrientation == 2 ? 2 : 1;
    pool->m_bAutoCreate = 1;
    pool->m_bOnNone = 1;
    pool->InitWatermarkDialog(context);
    // Needs the list that InitWatermarkDialog has just filled, since a slot is in use when its
    // name is listed.
    pool->MarkUsedUntitledNames();
    pool->RebuildWatermarkList();
    COemUIPlugin* plugin = PluginOf(context);
    PageContext* paper = plugin ? plugin->PageContextOf(kPagePaperQuality) : nullptr;
    handler->m_Utility.Seams().ApplyRollInputSlot(handler, static_cast<CPagePreview*>(context->apSlots[2]),
                                                  paper ? static_cast<CXmlRuleEngine*>(paper->apSlots[4]) : nullptr);
    // Only now, so that what the set-up sent the controls finds no context.
    SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    // The set-up has already put the focus on the message; TRUE would make the system move it to
    // the default control.
    return FALSE;
  }
  auto* context = reinterpret_cast<PageContext*>(GetWindowLongPtrW(hDlg, DWLP_USER));
  CWatermarkPool* pool = PoolOf(context);
  if (!pool) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  switch (uMsg) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      switch (id) {
        case IDC_TXT_WM_MSG:
          if (code == EN_CHANGE) pool->OnWatermarkMessageChange(context);
          if (code == EN_KILLFOCUS) pool->OnWatermarkMessageKillFocus();
          return TRUE;
        case IDC_TXT_ANG:
        case IDC_TXT_FONT_SIZE:
          if (code == EN_CHANGE) pool->OnWatermarkNumberChange(context, id);
          if (code == EN_KILLFOCUS) pool->OnWatermarkNumberKillFocus(id);
          return TRUE;
        case IDC_RB_DIAG:
        case IDC_RB_HORZ:
        case IDC_RB_ANG:
          if (code == BN_CLICKED) pool->OnWatermarkAngleButton(id);
          return TRUE;
        case IDC_CBO_FONT_NAME:
        case IDC_CBOEX_FONT_CLR:
        case IDC_CBO_FONT_SHADE:
        case IDC_CBO_FONT_STYLE:
          if (code == CBN_SELCHANGE) pool->OnWatermarkAttributeList(id);
          return TRUE;
        case IDC_LST_WM_NAMES:
          if (code == LBN_SELCHANGE) pool->OnWatermarkListSelection(context);
          return TRUE;
        case IDC_BTN_NEW:
          if (code == BN_CLICKED) pool->OnWatermarkNew(context);
          return TRUE;
        case IDC_BTN_DEL:
          if (code == BN_CLICKED) pool->OnWatermarkDelete(context);
          return TRUE;
        case IDC_BTN_PREVIEW_PORT:
        case IDC_BTN_PREVIEW_LAND:
          if (code == BN_CLICKED) pool->OnWatermarkPreviewButton(context);
          return TRUE;
        case IDOK:
          pool->OnWatermarkOk(context);
          return TRUE;
        case IDCANCEL:
          pool->OnWatermarkCancel(TRUE, context);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case WM_CLOSE:
      pool->OnWatermarkCancel(FALSE, context);
      return TRUE;
    case WM_LBUTTONDOWN:
      // A click on the dialog's background brings both numbers within their limits but leaves an
      // empty field empty.
      pool->ClampWatermarkFields(TRUE, TRUE, FALSE);
      return FALSE;
    case WM_PAINT:
      pool->PaintWatermarkPreview(context);
      // Handing the message on lets the default handling finish the painting.
      return FALSE;
    case WM_DRAWITEM:
      pool->InvalidateWatermarkPreview(TRUE);
      return TRUE;
    case WM_CTLCOLORDLG:
      pool->InvalidateWatermarkPreview(FALSE);
      return FALSE;
    case WM_SETCURSOR: {
      const auto over = reinterpret_cast<HWND>(wParam);
      const bool button = over == pool->m_Controls.hPortrait || over == pool->m_Controls.hLandscape;
      SetCursor(LoadCursorW(nullptr, button ? IDC_HAND : IDC_ARROW));
      // For this message the dialog manager takes the result from DWLP_MSGRESULT, and the return
      // value merely says that it was handled. TRUE stops further cursor processing, which could
      // otherwise replace the cursor just set.
      SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      return TRUE;
    default:
      return FALSE;
  }
}
