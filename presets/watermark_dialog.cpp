// The watermark dialog's set-up and the helpers its events share: the controls and their
// texts, the lists of fonts, colours, shades and styles, the selected record shown in the
// controls and stored back, new records and their names, and OK's changes to the device
// mode.
#include "core/module_entry.h"
#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "pages/layout/effects_page.h"
#include "presets/watermark_pool.h"
#include "platform/heap.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// Fills the watermark dialog from the working device mode and carries one watermark's attributes
// between its pool record, the edit state and the controls. InitWatermarkDialog and
// ShowSelectedWatermark load the edit state, StoreWatermarkAttributes copies it into the selected
// record, and ApplyWatermarkToDevMode writes it to the working device mode. These steps share
// m_Controls, m_hDlg and m_pEdit, so the controls must be cached and the edit state allocated
// first. ReleaseWatermarkDialogState frees the edit state and therefore comes last.
constexpr DWORD kShadeCount = 9;
constexpr DWORD kStyleCount = 4;
constexpr DWORD kColorCount = 7;
// ImageList_Add works out how many images a bitmap holds from its width, so the swatch bitmaps
// must be exactly this wide to give one image per colour.
constexpr int kSwatchWidth = 41;
constexpr int kSwatchHeight = 11;

CFeatureUIHandler* HandlerOf(PageContext* pContext) {
  return pContext ? static_cast<CFeatureUIHandler*>(pContext->apSlots[1]) : nullptr;
}
// Null when the context, its handler or the working copy is missing, so a caller needs to test
// just the one pointer.
PrivateDevMode* WorkingOf(PageContext* pContext) {
  CFeatureUIHandler* handler = HandlerOf(pContext);
  return handler ? handler->m_pWorking : nullptr;
}

}  // namespace

void CWatermarkPool::CacheWatermarkDialogControls(HWND hDlg) {
  m_hDlg = hDlg;
  WatermarkDialogControls& c = m_Controls;
  c.hList = GetDlgItem(hDlg, IDC_LST_WM_NAMES);
  c.hNew = GetDlgItem(hDlg, IDC_BTN_NEW);
  c.hDelete = GetDlgItem(hDlg, IDC_BTN_DEL);
  c.hMessage = GetDlgItem(hDlg, IDC_TXT_WM_MSG);
  c.hDiagonal = GetDlgItem(hDlg, IDC_RB_DIAG);
  c.hHorizontal = GetDlgItem(hDlg, IDC_RB_HORZ);
  c.hAngleButton = GetDlgItem(hDlg, IDC_RB_ANG);
  c.hAngle = GetDlgItem(hDlg, IDC_TXT_ANG);
  c.hAngleSpin = GetDlgItem(hDlg, IDC_SPIN_BTN_ANGLE);
  c.hPortrait = GetDlgItem(hDlg, IDC_BTN_PREVIEW_PORT);
  c.hLandscape = GetDlgItem(hDlg, IDC_BTN_PREVIEW_LAND);
  c.hFont = GetDlgItem(hDlg, IDC_CBO_FONT_NAME);
  c.hColor = GetDlgItem(hDlg, IDC_CBOEX_FONT_CLR);
  c.hShade = GetDlgItem(hDlg, IDC_CBO_FONT_SHADE);
  c.hSize = GetDlgItem(hDlg, IDC_TXT_FONT_SIZE);
  c.hSizeSpin = GetDlgItem(hDlg, IDC_SPIN_BTN_SIZE);
  c.hStyle = GetDlgItem(hDlg, IDC_CBO_FONT_STYLE);
  c.hListGroup = GetDlgItem(hDlg, IDC_GB_CURLIST);
  c.hMessageGroup = GetDlgItem(hDlg, IDC_GB_WM_MSG);
  c.hAngleGroup = GetDlgItem(hDlg, IDC_GB_MSG_ANG);
  c.hFontGroup = GetDlgItem(hDlg, IDC_GB_FONT_ATTRIB);
  // The order fixes what each index of ahLabels means: SetWatermarkDialogLabels takes 0 as name, 1
  // as colour, 2 as shading, 3 as size and 4 as style.
  const int labels[] = {IDC_STA_FONT_NAME, IDC_STA_FONT_COLOR, IDC_STA_FONT_SHADE, IDC_STA_FONT_SIZE,
                        IDC_STA_FONT_STYLE};
  for (int i = 0; i < 5; ++i) c.ahLabels[i] = GetDlgItem(hDlg, labels[i]);
}

// Reads the cached handles, so CacheWatermarkDialogControls has to run before it. The access
// letters N, D, G, H and A differ from one another, which lets Alt with a letter reach one
// control; a new label needs a letter of its own.
void CWatermarkPool::SetWatermarkDialogLabels() {
  const WatermarkDialogControls& c = m_Controls;
  struct Label {
    UINT id;
    HWND window;
    LPCWSTR english;
  };
  const Label labels[] = {
      {IDS_WM_DETAILS, m_hDlg, u"Watermark Details"},
      {IDS_WM_CURRENT, c.hListGroup, u"Current Watermarks"},
      {IDS_WM_NEW, c.hNew, u"&New"},
      {IDS_DELETE, c.hDelete, u"&Delete"},
      {IDS_WM_MESSAGE, c.hMessageGroup, u"Watermark Message"},
      {IDS_WM_ANGLE_GROUP, c.hAngleGroup, u"Message Angle"},
      {IDS_WM_DIAGONAL, c.hDiagonal, u"Dia&gonal"},
      {IDS_WM_HORIZONTAL, c.hHorizontal, u"&Horizontal"},
      {IDS_WM_ANGLE, c.hAngleButton, u"&Angle"},
      {IDS_PORTRAIT, c.hPortrait, u"Portrait"},
      {IDS_LANDSCAPE, c.hLandscape, u"Landscape"},
      {IDS_WM_FONT_ATTRIBUTES, c.hFontGroup, u"Font Attributes"},
      {IDS_WM_FONT_NAME, c.ahLabels[0], u"Name:"},
      {IDS_WM_FONT_COLOR, c.ahLabels[1], u"Color:"},
      {IDS_WM_FONT_SHADING, c.ahLabels[2], u"Shading:"},
      {IDS_WM_FONT_SIZE, c.ahLabels[3], u"Size:"},
      {IDS_WM_FONT_STYLE, c.ahLabels[4], u"Style:"},
      {IDS_OK, GetDlgItem(m_hDlg, IDOK), u"OK"},
      {IDS_CANCEL, GetDlgItem(m_hDlg, IDCANCEL), u"Cancel"},
  };
  for (const Label& l : labels) SetWindowTextFromId(l.id, l.window, l.english);
}

// lParam carries the font combo box. Fonts that are not TrueType are passed over, and so are names
// already listed; CB_FINDSTRINGEXACT ignores case, so names differing in case alone count as one.
int CALLBACK CWatermarkPool::EnumWatermarkFontsProc(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD dwType,
                                                    LPARAM lParam) {
  if (pFont && (dwType & TRUETYPE_FONTTYPE) &&
      SendMessageW(reinterpret_cast<HWND>(lParam), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(pFont->lfFaceName)) == CB_ERR)
    SendMessageW(reinterpret_cast<HWND>(lParam), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pFont->lfFaceName));
  // A zero here would end the enumeration at this font.
  return 1;
}

// Replaces a font name that the combo box does not list, in place: first by the user interface
// font, then by the first entry. The buffer must hold 256 characters. With no combo box, or an
// empty one, the name stays as it was, so callers still have to allow for a name that is not
// found.
void CWatermarkPool::ListedFont(LPWSTR pszFont) {
  HWND list = m_Controls.hFont;
  if (!list || SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszFont)) !=
                   CB_ERR)
    return;
  WCHAR ui[kCchUIFontName] = {};
  GetUIFontName(ui);
  if (SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(ui)) != CB_ERR) {
    StringCchCopyW(pszFont, 256, ui);
  } else if (SendMessageW(list, CB_GETCOUNT, 0, 0) > 0 && SendMessageW(list, CB_GETLBTEXTLEN, 0, 0) < 256) {
    // The length excludes the terminator, so at most 255 characters plus the terminator go into
    // the 256 that the caller provides.
    SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(pszFont));
  }
}

void CWatermarkPool::FillWatermarkColorList(PageContext* pContext) {
  HWND list = m_Controls.hColor;
  const PrivateDevMode* working = WorkingOf(pContext);
  const CFeatureUIHandler* handler = HandlerOf(pContext);
  // In colour mode 1 the list offers the first swatch alone; otherwise all seven. The item's
  // position is the stored colour value, so the order of the bitmaps and strings must not change.
  const DWORD count = working && working->dwColorMode == 1 ? 1 : kColorCount;
  // The combo box does not own its image list, so one left from an earlier fill is destroyed here
  // before its handle is overwritten.
  if (m_hColorImages) ImageList_Destroy(m_hColorImages);
  m_hColorImages = ImageList_Create(kSwatchWidth, kSwatchHeight, ILC_COLOR16, static_cast<int>(count), 0);
  SendMessageW(list, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hColorImages));
  HANDLE heap = handler && handler->m_pOemCUIPParam ? handler->m_pOemCUIPParam->hOEMHeap : nullptr;
  for (DWORD i = 0; i < count; ++i) {
    if (HBITMAP swatch = LoadBitmapW(g_hModule, MAKEINTRESOURCEW(IDB_WM_COLOR_GRAY + i))) {
      ImageList_Add(m_hColorImages, swatch, nullptr);
      // ImageList_Add copies the pixels, so the bitmap can go at once.
      DeleteObject(swatch);
    }
    WCHAR text[kResStringChars];
    if (!LoadResString(this, IDS_COLOR_GRAY + i, text)) text[0] = 0;
    // The sheet's heap keeps the texts as long as the sheet.
    const SIZE_T cb = (kv_wcslen(text) + 1) * sizeof(WCHAR);
    // The size includes the terminator: a text of three characters takes (3 + 1) * 2 = 8 bytes.
    // Without a heap, or when the allocation fails, kept is null and the item is inserted from the
    // local buffer instead.
    auto* kept = static_cast<LPWSTR>(heap ? HeapAlloc(heap, HEAP_ZERO_MEMORY, cb) : nullptr);
    if (kept) StringCchCopyW(kept, cb / sizeof(WCHAR), text);
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = static_cast<INT_PTR>(i);
    item.pszText = kept ? kept : text;
    item.iImage = item.iSelectedImage = static_cast<int>(i);
    SendMessageW(list, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// Needs the cached controls and an allocated edit state, and does nothing without the latter or a
// working copy. Each attribute goes to its control and to the edit state together, because OK
// later writes the edit state and not what the controls show.
void CWatermarkPool::InitWatermarkDialog(PageContext* pContext) {
  PrivateDevMode* w = WorkingOf(pContext);
  if (!w || !m_pEdit) return;
  const WatermarkDialogControls& c = m_Controls;
  WatermarkEditState& e = *m_pEdit;

  // Comes before the loop so that a record added here is listed too and can be found by name for
  // the selection.
  AddCurrentWatermarkToPool();
  for (WatermarkRecord* r = m_pHead; r;) {
    // The next pointer is read first, since the record must not be touched once it has been
    // removed.
    WatermarkRecord* next = r->pNext;
    // Records without a name are dropped from the pool, while hidden ones stay in it and are
    // merely left out of the list box.
    if (!r->block.szName[0])
      RemoveWatermarkRecord(r);
    else if (!(r->dwFlags & kWatermarkHidden))
      SendMessageW(c.hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->block.szName));
    r = next;
  }
  // A name that is not listed gives -1, which LB_SETCURSEL takes as the request to clear the
  // selection.
  SendMessageW(c.hList, LB_SETCURSEL, static_cast<WPARAM>(FindWatermarkListIndex(w->szWatermarkName)), 0);
  StringCchCopyNW(e.szName, 256, w->szWatermarkName, 255);
  // m_szTextBuffer holds the name of the current selection; OnWatermarkListSelection later keeps
  // it as the previous name, and an emptied message falls back to it.
  StringCchCopyNW(m_szTextBuffer, 256, w->szWatermarkName, 255);
  m_pSelected = FindWatermarkByName(w->szWatermarkName);
  if (!m_pSelected) m_pSelected = FindWatermarkByName(m_szNoneName);
  UpdateWatermarkDeleteButton();
  // Typing on the none entry would create another record, so the message field is shut while the
  // list is full and that entry is the selected one.
  if (SendMessageW(c.hList, LB_GETCOUNT, 0, 0) > static_cast<LRESULT>(kMaxUserWatermarks) &&
      kv_wcscmp(w->szWatermarkName, m_szNoneName) == 0)
    EnableWindow(c.hMessage, FALSE);

  SetWindowTextW(c.hMessage, w->szWatermarkText);
  SendMessageW(c.hMessage, EM_SETSEL, 0, -1);
  SetFocus(c.hMessage);
  StringCchCopyNW(e.szText, 256, w->szWatermarkText, 255);
  e.cchText = static_cast<DWORD>(kv_wcslen(e.szText));
  // EM_LIMITTEXT restrains typing and not text set by the program. Three characters are enough for
  // the largest size, 999.
  SendMessageW(c.hMessage, EM_LIMITTEXT, kCchWatermarkMessage, 0);
  SendMessageW(c.hSize, EM_LIMITTEXT, 3, 0);

  // Mode 0 is diagonal, 1 horizontal and 2 a custom angle; the angle field and its spin button are
  // usable in mode 2 alone.
  const DWORD mode = w->dwWatermarkAngleMode;
  CheckDlgButton(m_hDlg, IDC_RB_DIAG, mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_HORZ, mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_ANG, mode == 2 ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(c.hAngle, mode == 2);
  EnableWindow(c.hAngleSpin, mode == 2);
  // The fixed modes override the stored angle: with mode 1 and a stored 30, the edit state gets 0.
  // A mode above 2 leaves the edit state's mode unchanged.
  e.dwAngle = mode == 0 ? kWatermarkDefaultAngle : mode == 1 ? 0 : w->dwWatermarkAngle;
  e.dwAngleMode = mode <= 2 ? mode : e.dwAngleMode;
  // Must follow the enabling of the angle field above, which it takes back for a watermark owned
  // by the printer.
  if (m_pSelected && (m_pSelected->dwFlags & kWatermarkPrinterOwned)) EnableWatermarkAttributeControls(pContext, FALSE);
  SetDlgItemInt(m_hDlg, IDC_TXT_ANG, mode == 0 ? kWatermarkDefaultAngle : w->dwWatermarkAngle, FALSE);
  SendMessageW(c.hAngleSpin, UDM_SETRANGE32, 0, 360);

  SendMessageW(c.hFont, CB_RESETCONTENT, 0, 0);
  HDC screen = GetDC(nullptr);
  EnumFontsW(screen, nullptr, &CWatermarkPool::EnumWatermarkFontsProc, reinterpret_cast<LPARAM>(c.hFont));
  ReleaseDC(nullptr, screen);
  // Corrects the name in the working copy itself, so the search below succeeds unless the font
  // list is empty.
  ListedFont(w->szWatermarkFont);
  const LRESULT font =
      SendMessageW(c.hFont, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(w->szWatermarkFont));
  SendMessageW(c.hFont, CB_SETCURSEL, static_cast<WPARAM>(font), 0);
  // Index 0 stands in when the font is not listed; szFont still keeps the real name.
  e.dwFontIndex = font == CB_ERR ? 0 : static_cast<DWORD>(font);
  StringCchCopyW(e.szFont, 512, w->szWatermarkFont);

  FillWatermarkColorList(pContext);
  SendMessageW(c.hColor, CB_SETCURSEL, w->dwWatermarkColor, 0);
  e.dwColor = w->dwWatermarkColor;

  WCHAR text[kResStringChars];
  static constexpr LPCWSTR kShades[kShadeCount] = {u"Lightest", u"Very Light", u"Lighter", u"Light", u"Medium",
                                                   u"Dark",     u"Darker",     u"Very Dark", u"Darkest"};
  static constexpr LPCWSTR kStyles[kStyleCount] = {u"Regular", u"Bold", u"Italic", u"Bold Italic"};
  // An entry's position is the stored shade value, so the ids, the English texts and the combo box
  // must share one order. The same goes for the styles below.
  for (DWORD i = 0; i < kShadeCount; ++i)
    SendMessageW(c.hShade, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(LoadResString(this, IDS_SHADE_LIGHTEST + i, text) ? text : kShades[i]));
  // A shade outside 0 to 8 leaves the combo box without a selection, yet the edit state keeps the
  // value as it was stored.
  if (w->dwWatermarkShade < kShadeCount) SendMessageW(c.hShade, CB_SETCURSEL, w->dwWatermarkShade, 0);
  e.dwShade = w->dwWatermarkShade;
  SetDlgItemInt(m_hDlg, IDC_TXT_FONT_SIZE, w->dwWatermarkFontSize, FALSE);
  SendMessageW(c.hSizeSpin, UDM_SETRANGE32, 1, 999);
  e.dwSize = w->dwWatermarkFontSize;
  for (DWORD i = 0; i < kStyleCount; ++i)
    SendMessageW(c.hStyle, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(LoadResString(this, IDS_STYLE_REGULAR + i, text) ? text : kStyles[i]));
  if (w->dwWatermarkStyle < kStyleCount) SendMessageW(c.hStyle, CB_SETCURSEL, w->dwWatermarkStyle, 0);
  e.dwStyle = w->dwWatermarkStyle;
}

// Compares exactly, case included, unlike the list box's own search: "Draft" does not find
// "DRAFT". Returns -1 for a null name, a missing list box or no match. Entries of 256 characters
// or more are skipped because they would overrun the buffer.
LONG CWatermarkPool::FindWatermarkListIndex(LPCWSTR pszName) {
  HWND list = m_Controls.hList;
  const LRESULT count = list && pszName ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= 256) continue;
    WCHAR text[256] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (kv_wcscmp(text, pszName) == 0) return static_cast<LONG>(i);
  }
  return -1;
}

// Carries the selection over by name, since indexes can shift when entries come and go. If that
// name is no longer listed, the selection is cleared. m_pSelected is left alone, and the messages
// used here send no LBN_SELCHANGE, so OnWatermarkListSelection can call this without being entered
// again.
void CWatermarkPool::RebuildWatermarkList() {
  HWND list = m_Controls.hList;
  WCHAR selected[256] = {};
  const LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (sel != LB_ERR && SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) < 256)
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(selected));
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (WatermarkRecord* r = m_pHead; r; r = r->pNext)
    if (r->block.szName[0] && !(r->dwFlags & kWatermarkHidden))
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->block.szName));
  if (sel != LB_ERR) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(FindWatermarkListIndex(selected)), 0);
}

// Looks at the list selection and at m_pSelected, because callers change them in separate steps.
// The none entry and watermarks owned by the printer cannot be deleted.
void CWatermarkPool::UpdateWatermarkDeleteButton() {
  const LRESULT sel = SendMessageW(m_Controls.hList, LB_GETCURSEL, 0, 0);
  const bool enable = sel != LB_ERR && sel != FindWatermarkListIndex(m_szNoneName) && m_pSelected &&
                      kv_wcscmp(m_pSelected->block.szName, m_szNoneName) != 0 &&
                      !(m_pSelected->dwFlags & kWatermarkPrinterOwned);
  EnableWindow(m_Controls.hDelete, enable);
}

// The watermark list, New and the preview buttons are not touched, so another watermark can still
// be chosen. Enabling turns Delete on as well, which is why OnWatermarkListSelection calls
// UpdateWatermarkDeleteButton afterwards.
void CWatermarkPool::EnableWatermarkAttributeControls(PageContext*, BOOL bEnable) {
  const WatermarkDialogControls& c = m_Controls;
  for (HWND h : {c.hDelete, c.hMessage, c.hDiagonal, c.hHorizontal, c.hAngleButton, c.hFont, c.hColor, c.hShade,
                 c.hSize, c.hSizeSpin, c.hStyle, c.hMessageGroup, c.hAngleGroup, c.hFontGroup})
    EnableWindow(h, bEnable);
  for (HWND h : c.ahLabels) EnableWindow(h, bEnable);
  // Enabling in mode 0 or 1 still leaves the angle field off, so the edit state's mode has to be
  // current before the call.
  const bool custom = bEnable && m_pEdit && m_pEdit->dwAngleMode == 2;
  EnableWindow(c.hAngle, custom);
  EnableWindow(c.hAngleSpin, custom);
}

// Copies the record to the edit state first and then to the controls. Callers set m_bTextUpdate
// around it; otherwise setting the message text would run OnWatermarkMessageChange as if the user
// had typed and rename the record.
void CWatermarkPool::ShowSelectedWatermark() {
  if (!m_pSelected || !m_pEdit) return;
  WatermarkBlock& b = m_pSelected->block;
  WatermarkEditState& e = *m_pEdit;
  const WatermarkDialogControls& c = m_Controls;
  ListedFont(b.szFont);
  StringCchCopyW(e.szName, 256, b.szName);
  StringCchCopyW(e.szText, 256, b.szText);
  e.cchText = static_cast<DWORD>(kv_wcslen(e.szText));
  StringCchCopyW(e.szFont, 512, b.szFont);
  e.dwAngle = b.dwAngle;
  e.dwAngleMode = b.dwAngleMode;
  e.dwSize = b.dwFontSize;
  e.dwShade = b.dwShade;
  e.dwStyle = b.dwStyle;
  e.dwColor = b.dwColor;

  SetWindowTextW(c.hMessage, b.szText);
  // Equal names mean that the entry chosen is the one that was already current. The message is
  // then selected for overtyping, except on the none entry.
  if (kv_wcscmp(m_szTextBuffer, m_szPreviousName) == 0 && kv_wcscmp(b.szName, m_szNoneName) != 0) {
    SendMessageW(c.hMessage, EM_SETSEL, 0, -1);
    SetFocus(c.hMessage);
  }
  CheckDlgButton(m_hDlg, IDC_RB_DIAG, b.dwAngleMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_HORZ, b.dwAngleMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hDlg, IDC_RB_ANG, b.dwAngleMode == 2 ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(c.hAngle, b.dwAngleMode == 2);
  EnableWindow(c.hAngleSpin, b.dwAngleMode == 2);
  SetDlgItemInt(m_hDlg, IDC_TXT_ANG, b.dwAngle, FALSE);
  const LRESULT font =
      SendMessageW(c.hFont, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(b.szFont));
  SendMessageW(c.hFont, CB_SETCURSEL, static_cast<WPARAM>(font), 0);
  e.dwFontIndex = font == CB_ERR ? 0 : static_cast<DWORD>(font);
  SendMessageW(c.hColor, CB_SETCURSEL, b.dwColor, 0);
  SendMessageW(c.hShade, CB_SETCURSEL, b.dwShade, 0);
  SendMessageW(c.hStyle, CB_SETCURSEL, b.dwStyle, 0);
  SetDlgItemInt(m_hDlg, IDC_TXT_FONT_SIZE, b.dwFontSize, FALSE);
}

// Saves attributes alone; name and text reach the record while the user types. It has to run
// before m_pSelected moves, or the old watermark's attributes would land in the new one.
void CWatermarkPool::StoreWatermarkAttributes() {
  if (!m_pSelected || !m_pEdit) return;
  WatermarkBlock& b = m_pSelected->block;
  const WatermarkEditState& e = *m_pEdit;
  b.dwAngleMode = e.dwAngleMode;
  WCHAR font[256];
  StringCchCopyNW(font, 256, e.szFont, 255);
  ListedFont(font);
  StringCchCopyW(b.szFont, 256, font);
  b.dwColor = e.dwColor;
  b.dwShade = e.dwShade;
  b.dwStyle = e.dwStyle;
  b.dwAngle = e.dwAngle;
  b.dwFontSize = e.dwSize;
}

// Takes its attributes from m_pSelected, so callers point that at the new record only afterwards.
// The ownership flags are not copied and are left to the caller.
void CWatermarkPool::InitNewWatermarkRecord(WatermarkRecord* pRecord, LPCWSTR pszName, LPCWSTR pszText) {
  if (!pRecord) return;
  WatermarkBlock& b = pRecord->block;
  StringCchCopyNW(b.szName, 256, pszName, 255);
  StringCchCopyNW(b.szText, 256, pszText, 255);
  b.dwColorExtra1 = b.dwColorExtra2 = kWatermarkReservedColor;
  if (const WatermarkRecord* from = m_pSelected) {
    StringCchCopyW(b.szFont, 256, from->block.szFont);
    b.dwAngle = from->block.dwAngle;
    b.dwFontSize = from->block.dwFontSize;
    b.dwAngleMode = from->block.dwAngleMode;
    b.dwShade = from->block.dwShade;
    b.dwStyle = from->block.dwStyle;
    b.dwColor = from->block.dwColor;
    return;
  }
  // With nothing selected, the mode, style and colour keep the zeros of the new record: diagonal,
  // regular and the first colour.
  GetUIFontName(b.szFont);
  b.dwAngle = m_dwDefaultAngle;
  b.dwFontSize = 80;
  b.dwShade = 1;
}

// Judges by the list box and not by the pool, so it must run after the list is filled. A slot with
// an empty name counts as unused.
void CWatermarkPool::MarkUsedUntitledNames() {
  for (UntitledWatermarkSlot& slot : m_aUntitled) slot.bUsed = slot.szName[0] && FindWatermarkListIndex(slot.szName) >= 0;
}

void CWatermarkPool::TakeUntitledWatermarkName(LPWSTR pszName) {
  MarkUsedUntitledNames();
  // With the first two slots listed and the third not, the third name is taken and marked. The
  // buffer must hold kCchUntitledName characters.
  for (UntitledWatermarkSlot& slot : m_aUntitled) {
    if (slot.bUsed) continue;
    slot.bUsed = 1;
    StringCchCopyW(pszName, kCchUntitledName, slot.szName);
    return;
  }
  // Every slot is listed: the first name, made unique like a typed one.
  StringCchCopyW(pszName, kCchUntitledName, m_aUntitled[0].szName);
}

void CWatermarkPool::FreeUntitledWatermarkName(LPCWSTR pszName) {
  for (UntitledWatermarkSlot& slot : m_aUntitled)
    if (pszName && kv_wcscmp(slot.szName, pszName) == 0) slot.bUsed = 0;
}

// Cuts at the last occurrence: with " #", "Lot #7 #2" becomes "Lot #7", and a text without the
// suffix stays whole. What follows the suffix is not examined, so callers decide when a cut is
// due.
void CWatermarkPool::CutUniqueSuffix(LPWSTR pszText, LPCWSTR pszSuffix) {
  if (!pszText || !pszSuffix || !pszSuffix[0]) return;
  LPWSTR last = nullptr;
  for (LPWSTR at = kv_wcsstr(pszText, pszSuffix); at; at = kv_wcsstr(at + 1, pszSuffix)) last = at;
  if (last) *last = 0;
}

// Measures against the stored device mode, not the working copy, and can set m_bChanged but never
// clears it. It reads the buttons and the edit state, so it must run while both still exist.
void CWatermarkPool::CompareWatermarkWithDevMode(PageContext* pContext) {
  CFeatureUIHandler* handler = HandlerOf(pContext);
  const auto* s = handler && handler->m_pOemCUIPParam
                      ? static_cast<const PrivateDevMode*>(handler->m_pOemCUIPParam->pOEMDM)
                      : nullptr;
  if (!s || !m_pEdit) return;
  const WatermarkEditState& e = *m_pEdit;
  const DWORD mode = IsDlgButtonChecked(m_hDlg, IDC_RB_DIAG) ? 0 : IsDlgButtonChecked(m_hDlg, IDC_RB_HORZ) ? 1 : 2;
  if (kv_wcsncmp(e.szName, s->szWatermarkName, 256) != 0 || kv_wcsncmp(e.szFont, s->szWatermarkFont, 256) != 0 ||
      e.dwColor != s->dwWatermarkColor || e.dwShade != s->dwWatermarkShade || e.dwSize != s->dwWatermarkFontSize ||
      e.dwStyle != s->dwWatermarkStyle || e.dwAngle != s->dwWatermarkAngle || mode != s->dwWatermarkAngleMode)
    m_bChanged = 1;
}

void CWatermarkPool::ApplyWatermarkToDevMode(PageContext* pContext) {
  PrivateDevMode* w = WorkingOf(pContext);
  if (!w || !m_pEdit) return;
  const WatermarkEditState& e = *m_pEdit;
  // An emptied message does not yield an empty watermark: after clearing the text of a selected
  // "Draft", the record keeps that name and OK writes "Draft" as both name and text.
  if (!e.szText[0]) {
    LPCWSTR name = m_pSelected ? m_pSelected->block.szName : m_szNoneName;
    StringCchCopyW(w->szWatermarkName, 256, name);
    StringCchCopyW(w->szWatermarkText, 256, name);
  } else {
    StringCchCopyNW(w->szWatermarkName, 256, e.szName, 255);
    StringCchCopyNW(w->szWatermarkText, 256, e.szText, 255);
  }
  StringCchCopyNW(w->szWatermarkFont, 256, e.szFont, 255);
  w->dwWatermarkAngle = e.dwAngle;
  w->dwWatermarkFontSize = e.dwSize;
  w->dwWatermarkAngleMode = e.dwAngleMode;
  w->dwWatermarkShade = e.dwShade;
  w->dwWatermarkStyle = e.dwStyle;
  w->dwWatermarkColor = e.dwColor;
}

// Clearing both handles makes a second call harmless and lets the next opening allocate afresh.
// Handlers that test m_pEdit return early from here on.
void CWatermarkPool::ReleaseWatermarkDialogState() {
  if (m_pEdit) LocalFree(m_pEdit);
  m_pEdit = nullptr;
  if (m_hColorImages) ImageList_Destroy(m_hColorImages);
  m_hColorImages = nullptr;
}
