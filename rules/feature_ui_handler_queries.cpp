// The small questions the tabs, the preview and the rules ask about the printer's
// features: administrator locks, functions the model offers, the selected staple position
// and output accessory, envelope and banner papers, the custom range; the owner-drawn
// entry that marks constrained options; the mailbox-modes rule of the device tree.
#include "config/printer_data_alloc.h"
#include "platform/wingdi.h"
#include "rules/feature_ui_handler.h"
#include "rules/feature_ui_handler_internal.h"

using handler_detail::DriverSetting;
using handler_detail::OptionCount;
using handler_detail::OptionList;
using handler_detail::ReportItem;

namespace {

// Key in the printer's data that holds the locks, one value for each lock name.
constexpr WCHAR kLockKey[] = u"KCMLockData\\Printing";

// The comparison heeds case. A null text is no match, but the prefix must not be null.
bool StartsWith(LPCWSTR pszText, LPCWSTR pszPrefix) {
  const size_t n = kv_wcslen(pszPrefix);
  return pszText && kv_wcsncmp(pszText, pszPrefix, n) == 0;
}

}  // namespace

// A lock is on when its stored text is "Lock" in any case. The text goes to the caller even when
// the answer is FALSE, so a non-null *ppszValue has to be freed with LocalFree either way.
BOOL CFeatureUIHandler::IsFeatureLocked(HANDLE hPrinter, LPCWSTR pszLockName, LPWSTR* ppszValue) {
  if (ppszValue) *ppszValue = nullptr;
  if (!m_pOemCUIPParam || !pszLockName) return FALSE;
  LPBYTE data = nullptr;
  if (!ReadPrinterDataExAlloc(&m_Utility, hPrinter, kLockKey, pszLockName, &data)) return FALSE;
  const BOOL locked = kv_wcsicmp(reinterpret_cast<LPCWSTR>(data), u"Lock") == 0 ? TRUE : FALSE;
  // Ownership passes to the caller who asked for the text; otherwise it is freed here.
  if (ppszValue)
    *ppszValue = reinterpret_cast<LPWSTR>(data);
  else
    LocalFree(data);
  return locked;
}

// Features named "KVN..." switch a function off when installed.
BOOL CFeatureUIHandler::IsWatermarkSupported() {
  // The sense is reversed: an installed feature answers FALSE. Without the core driver's
  // parameters the answer is TRUE.
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVNWatermark").Installed() ? FALSE : TRUE;
}
BOOL CFeatureUIHandler::IsBookletSupported() {
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVNBooklet").Installed() ? FALSE : TRUE;
}
BOOL CFeatureUIHandler::IsDifferentFirstPageSupported() {
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVNUseDiffFirstPageChoice").Installed() ? FALSE
                                                                                                                 : TRUE;
}
BOOL CFeatureUIHandler::IsRotate180Supported() {
  // Having a setting at all is enough here; unlike its neighbours this test does not ask for
  // Installed().
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVOrientRotate180") ? TRUE : FALSE;
}
BOOL CFeatureUIHandler::IsMediaTypePopupSupported() {
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVMediaTypeTreeviewPopup").Installed() ? TRUE
                                                                                                               : FALSE;
}
BOOL CFeatureUIHandler::IsPaperSizePopupSupported() {
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"KVPaperSizeTreeviewPopup") ? TRUE : FALSE;
}
BOOL CFeatureUIHandler::IsScaleFromLargePaperInstalled() {
  return m_pOemCUIPParam && DriverSetting(m_Utility, m_pOemCUIPParam, u"ScaleFromLargePaper").Installed() ? TRUE
                                                                                                          : FALSE;
}

// Needs both poster features and the spool path through the print processor. The stored settings
// are tested first, so nothing is read from the driver without them.
BOOL CFeatureUIHandler::IsPosterPrintingSupported() {
  const PrivateDevMode* pStored = StoredDevMode();
  return pStored && pStored->dwSpoolPath == kSpoolEmfKvprproc &&
                 DriverSetting(m_Utility, m_pOemCUIPParam, u"KVPosterPrinting") &&
                 DriverSetting(m_Utility, m_pOemCUIPParam, u"KVPosterPrintingOption")
             ? TRUE
             : FALSE;
}

// The tile code is 0 whenever the answer is FALSE. On TRUE it can be 0 too, so the return value
// and not the code tells whether posters are on.
BOOL CFeatureUIHandler::IsPosterPrintingOn(LPLONG plTileCode) {
  if (plTileCode) *plTileCode = 0;
  if (!m_pOemCUIPParam || !DriverSetting(m_Utility, m_pOemCUIPParam, u"KVPosterPrinting").Is(u"TRUE")) return FALSE;
  POPTITEM pItem = nullptr;
  if (m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"KVPosterPrintingOption", &pItem) != kOptOk) return FALSE;
  // Options 1 to 3 are passed on as they are; a selection of 0 or 4 gives code 0.
  if (plTileCode) *plTileCode = pItem->Sel >= 1 && pItem->Sel <= 3 ? pItem->Sel : 0;
  return TRUE;
}

BOOL CFeatureUIHandler::IsEnvelopeSelected() {
  if (!m_pOemCUIPParam) return FALSE;
  DriverSetting paper(m_Utility, m_pOemCUIPParam, FeatureKeyword(u"PaperSize"));
  // Looks for capital ENV anywhere in the keyword, not only at its start.
  return paper && kv_wcsstr(paper.c_str(), u"ENV") ? TRUE : FALSE;
}

BOOL CFeatureUIHandler::IsBannerPageSelected() {
  POPTITEM pForm = nullptr;
  if (!m_pOemCUIPParam || m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_FORMNAME, 0, &pForm) != kOptOk)
    return FALSE;
  DriverSetting paper(m_Utility, m_pOemCUIPParam, FeatureKeyword(u"PaperSize"));
  if (!paper || !StartsWith(paper.c_str(), u"KV_BANNER")) return FALSE;
  LPCWSTR display = handler_detail::OptionText(pForm, pForm->Sel);
  // The prefix alone is not enough: a banner keyword that IsUnlistedBannerName recognizes with its
  // display name is turned down. A missing display name is passed as an empty one.
  return IsUnlistedBannerName(paper.c_str(), display ? display : u"") ? FALSE : TRUE;
}

BOOL CFeatureUIHandler::HasMultiplePaperSources() {
  POPTITEM pItem = nullptr;
  // The automatic choice is an option too, so two options mean a single real tray, and the answer
  // is TRUE from three on.
  return m_pOemCUIPParam && m_Utility.FindDrvOptItemByDMPubID(m_pOemCUIPParam, DMPUB_DEFSOURCE, 0, &pItem) == kOptOk &&
                 OptionCount(pItem) > 2
             ? TRUE
             : FALSE;
}

BOOL CFeatureUIHandler::HasHueWiseItem() {
  POPTITEM pItem = nullptr;
  return m_pOemCUIPParam && m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, u"KVHueWise", &pItem) == kOptOk ? TRUE
                                                                                                               : FALSE;
}

// Not a yes or no: 1 means no item, 2 that option 0 is selected, 3 that another option is. No
// result is zero, so callers must compare the value.
DWORD CFeatureUIHandler::HasEconomodeItem() {
  POPTITEM pItem = nullptr;
  if (!StoredDevMode() || m_Utility.FindDrvOptItemByKeyword(m_pOemCUIPParam, FeatureKeyword(u"Economode"), &pItem) != kOptOk)
    return 1;
  return pItem->Sel == 0 ? 2 : 3;
}

DWORD CFeatureUIHandler::GetStapleLocationCode() {
  if (!m_pOemCUIPParam) return 0;
  // Several keywords share a code: 1left and 1diagonal both give 8, 2left and 2parallel both give
  // 2. The way back from code to keyword is therefore not unique.
  static const struct {
    const WCHAR* keyword;
    DWORD code;
  } kCodes[] = {{u"Default", 0},  {u"None", 0},   {u"1parallel", 1}, {u"2parallel", 2},  {u"3parallel", 3},
                {u"6parallel", 6}, {u"Custom", 7}, {u"1diagonal", 8}, {u"Stitching", 9}, {u"1left", 8},
                {u"1right", 10},   {u"2left", 2},  {u"2Right", 11},   {u"2top", 12}};
  DriverSetting staple(m_Utility, m_pOemCUIPParam, FeatureKeyword(u"Stapling"));
  for (const auto& c : kCodes)
    if (staple.Is(c.keyword)) return c.code;
  // An unknown position gives the same 0 as None and Default.
  return 0;
}

// Asks the core driver directly, with narrow strings as DrvGetDriverSetting expects. The result is
// -1 when the setting cannot be read, is empty or is not in the table, while an accessory of None
// gives 1.
LONG CFeatureUIHandler::GetAccessoryOutputBinCode() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  if (!p || !p->poemuiobj || !p->poemuiobj->pOemUIProcs) return -1;
  // Zeroed, and offered to the driver one byte short, so the text stays terminated.
  CHAR value[256] = {};
  DWORD needed = 0, options = 0;
  if (!p->poemuiobj->pOemUIProcs->DrvGetDriverSetting(p->poemuiobj, "AccessoryOutputBins", value, sizeof(value) - 1,
                                                      &needed, &options) ||
      value[0] == 0)
    return -1;
  // Codes 3, 4, 5 and 11 are the mailboxes, which UpdateMailboxModesItem tests by number; a new
  // mailbox has to be added there too.
  static const struct {
    const char* keyword;
    LONG code;
  } kCodes[] = {{"None", 1},         {"MBM5Mailbox", 3},  {"MBM7Mailbox", 5}, {"MBM8Mailbox", 4},
                {"MBM3Mailbox", 11}, {"3000Stacker", 7},  {"3000Stapler", 6}, {"500Stapler", 8},
                {"500Stacker", 9},   {"MultiFunctionFinisher", 10}, {"750Stapler", 12}};
  for (const auto& c : kCodes)
    if (kv_stricmp(value, c.keyword) == 0) return c.code;
  return -1;
}

// Writes the answer to both the stored settings and the working copy, so they agree. A model
// without the orientation list leaves both as they are.
void CFeatureUIHandler::GetOutputBinOrientation() {
  PrivateDevMode* pStored = StoredDevMode();
  if (!pStored) return;
  OptionList orientations(m_Utility, m_pOemCUIPParam, u"KVOutputBinOrientation");
  if (!orientations.ok() || orientations.count() == 0) return;
  // Each keyword is bin "-" orientation.
  auto faceUp = [](LPCWSTR keyword) {
    // The text after the first dash must be FACEUP, in any case; a keyword without a dash counts
    // as face down.
    LPCWSTR dash = kv_wcschr(keyword, u'-');
    return dash && kv_wcsicmp(dash + 1, u"FACEUP") == 0;
  };
  bool up = false;
  if (pStored->dwHasOutputBin) {
    DriverSetting bin(m_Utility, m_pOemCUIPParam, u"OutputBin");
    const size_t cchBin = bin ? kv_wcslen(bin.c_str()) : 0;
    for (DWORD i = 0; bin && i < orientations.count(); ++i) {
      LPCWSTR keyword = orientations[i];
      LPCWSTR dash = kv_wcschr(keyword, u'-');
      // The length test keeps a bin from matching a longer name that starts the same: for bin
      // BIN1, the keyword BIN10-FACEUP has its dash at 5, not 4.
      if (dash && static_cast<size_t>(dash - keyword) == cchBin && kv_wcsnicmp(keyword, bin.c_str(), cchBin) == 0)
        up = faceUp(keyword);  // the last keyword naming the bin decides
    }
  } else {
    // Without an output bin setting the first keyword decides, whatever bin it names.
    up = faceUp(orientations[0]);
  }
  pStored->dwOutputBinFaceUp = m_Working.dwOutputBinFaceUp = up ? 1 : 0;
}

// The text 215900_355600 gives width 215900 and length 355600. Both results are zeroed first, and
// the length stays 0 when there is no underscore.
void CFeatureUIHandler::ReadActualCustomRange(LPDWORD pdwWidth, LPDWORD pdwLength) {
  if (pdwWidth) *pdwWidth = 0;
  if (pdwLength) *pdwLength = 0;
  if (!m_pOemCUIPParam) return;
  DriverSetting range(m_Utility, m_pOemCUIPParam, u"ActualCustomRange");
  if (!range) return;
  // width "_" length, in thousandths of a millimetre.
  LPCWSTR underscore = kv_wcschr(range.c_str(), u'_');
  // The conversion stops at the underscore, so the text need not be split.
  if (pdwWidth) *pdwWidth = static_cast<DWORD>(kv_wcstoul(range.c_str(), nullptr, 10));
  if (pdwLength && underscore) *pdwLength = static_cast<DWORD>(kv_wcstoul(underscore + 1, nullptr, 10));
}

// Only for models with ScaleFromLargePaper installed. PaperPath::ResetDuplex uses it to decide
// whether the fit to another size stays.
BOOL CFeatureUIHandler::IsFormBeyondCustomRange(const PrinterInfoBlock* pPrinterInfo) {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM pForm = nullptr;
  if (!p || !p->pPublicDM || !pPrinterInfo || !IsScaleFromLargePaperInstalled() ||
      m_Utility.FindDrvOptItemByDMPubID(p, DMPUB_FORMNAME, 0, &pForm) != kOptOk)
    return FALSE;
  // The printer's papers are listed in the order of the form item's options.
  if (!pPrinterInfo->pPaperSizes || pForm->Sel < 0 || static_cast<DWORD>(pForm->Sel) >= pPrinterInfo->cPapers)
    return FALSE;
  DWORD width = 0, length = 0;
  ReadActualCustomRange(&width, &length);
  const DevCapsPoint& size = pPrinterInfo->pPaperSizes[pForm->Sel];
  // Dividing by 100 brings the range to tenths of a millimetre, the unit of the paper sizes:
  // 215900 becomes 2159, so a width of 2970 is beyond it and one of 2159 is not. One side too long
  // is enough.
  return size.x > static_cast<LONG>(width / 100) || size.y > static_cast<LONG>(length / 100) ? TRUE : FALSE;
}

// Enables the mailbox modes only while a mailbox is the output accessory. It returns TRUE only
// when the item changed, so running it again without a new accessory reports nothing.
BOOL CFeatureUIHandler::UpdateMailboxModesItem() {
  POEMCUIPPARAM p = m_pOemCUIPParam;
  POPTITEM pItem = nullptr;
  if (!p || m_Utility.FindDrvOptItemByKeyword(p, u"MailboxModes", &pItem) != kOptOk) return FALSE;
  const LONG code = GetAccessoryOutputBinCode();
  // An accessory that cannot be read gives -1 and counts as no mailbox.
  const bool mailbox = code == 3 || code == 4 || code == 5 || code == 11;
  const bool disabled = (pItem->Flags & OPTIF_DISABLED) != 0;
  // Saved before the selection can be set to 0, for the report.
  const DWORD previous = static_cast<DWORD>(pItem->Sel);
  if (mailbox && disabled) {
    pItem->Flags = (pItem->Flags & ~static_cast<DWORD>(OPTIF_DISABLED)) | OPTIF_CALLBACK | OPTIF_CHANGED;
  } else if (!mailbox && !disabled) {
    pItem->Flags |= OPTIF_DISABLED | OPTIF_CALLBACK | OPTIF_CHANGED;
    // A disabled item goes back to its first option; enabling it leaves the selection alone.
    pItem->Sel = 0;
  } else {
    return FALSE;
  }
  // The item belongs to the device tree, so the report names the printer property sheet and not
  // the document one.
  ReportItem(p, pItem, previous, OEMCUIP_PRNPROP);
  return TRUE;
}

// Paints one entry and, where its option is constrained, the warning icon. FALSE does not mean
// that nothing was painted: paper sources and entries without a matching option return it after
// their text is drawn.
BOOL CFeatureUIHandler::DrawFeatureListItem(LPCWSTR pszFeature, BYTE dmPubId, const DRAWITEMSTRUCT* pDraw,
                                            HWND hCombo) {
  if (!m_pOemCUIPParam || !pDraw) return FALSE;
  POPTITEM pItem = FindFeatureItem(dmPubId, pszFeature);
  // An empty combo box asks for item -1.
  if (!pItem || pDraw->itemID == static_cast<UINT>(-1) || static_cast<LONG>(pDraw->itemID) >= OptionCount(pItem))
    return FALSE;
  HDC hdc = pDraw->hDC;
  RECT rc = pDraw->rcItem;
  if (pDraw->itemState & ODS_FOCUS) DrawFocusRect(hdc, &rc);
  const bool selected = (pDraw->itemState & ODS_SELECTED) != 0;
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  // The old colours are kept and put back after the text, since the device context belongs to the
  // caller.
  const COLORREF oldText = SetTextColor(hdc, text);
  const COLORREF oldBack = SetBkColor(hdc, back);
  if (HBRUSH brush = CreateSolidBrush(back)) {
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
  }

  WCHAR entry[256] = {};
  const LRESULT cch = SendMessageW(hCombo, CB_GETLBTEXTLEN, pDraw->itemID, 0);
  // Entries of up to 255 characters fit with their terminator; a longer one is drawn as an empty
  // text.
  if (cch >= 0 && cch < 256) SendMessageW(hCombo, CB_GETLBTEXT, pDraw->itemID, reinterpret_cast<LPARAM>(entry));
  // The text stands right of the icon's column.
  const int x = LOWORD(GetDialogBaseUnits()) / 4 * 2 + ((GetLayout(hdc) & LAYOUT_RTL) ? 26 : 27);
  TEXTMETRICW metrics{};
  GetTextMetricsW(hdc, &metrics);
  // Centres the line: in a row from 0 to 32 a font 16 high starts at 8.
  const int y = (rc.top + rc.bottom - metrics.tmHeight) / 2;
  ExtTextOutW(hdc, x, y, ETO_CLIPPED | ETO_OPAQUE, &rc, entry, static_cast<UINT>(kv_wcslen(entry)), nullptr);
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBack);

  // Paper sources never get the warning icon.
  if (dmPubId == DMPUB_DEFSOURCE) return FALSE;
  // The entry's place in the combo box need not be the option's place in the item, so the mark is
  // looked up by the option found for it.
  const LONG option = m_Utility.FindOptionIndexOfComboItem(static_cast<LONG>(pDraw->itemID), hCombo, pItem);
  if (option < 0 || option >= OptionCount(pItem)) return FALSE;
  // Drawn after the text because the opaque text output fills the whole rectangle and would cover
  // the icon.
  if (handler_detail::IsOptionMarked(pItem, option) && m_hWarningIcon)
    DrawIconEx(hdc, rc.left, rc.top, m_hWarningIcon, 32, 32, 0, nullptr, DI_NORMAL);
  return TRUE;
}

// A character that is no hex digit gives 0, just as '0' does, so callers cannot tell the two
// apart. 'b' and 'B' both give 11.
DWORD CFeatureUIHandler::HexDigitValue(CHAR c) {
  if (c >= '0' && c <= '9') return static_cast<DWORD>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<DWORD>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<DWORD>(c - 'a' + 10);
  return 0;
}
