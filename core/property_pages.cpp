// The pages of a sheet: which tabs it shows, in their fixed order, each a property-sheet
// page with its template (right-to-left under an Arabic or Hebrew interface), its title,
// its dialog procedure and its page context.
#include <initializer_list>

#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/resource_strings.h"
#include "core/sheet_seams.h"
#include "pages/job/about_page.h"
#include "pages/job/accounting_page.h"
#include "pages/job/color_page.h"
#include "pages/job/job_storage_page.h"
#include "pages/job/output_page.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "pages/layout/paper_quality_page.h"
#include "pages/layout/shortcuts_page.h"
#include "platform/heap.h"
#include "platform/procinfo.h"
#include "platform/winspool.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// BuildPropertyPages turns the plug-in's page objects into an array of property-sheet pages. A
// device sheet gets the About page alone; a document sheet fills the page contexts, decides in a
// table which tabs are shown, counts them, allocates the array and fills it in a second pass over
// the same table. A Services page may follow as the last one. The page contexts and titles belong
// to the plug-in's objects, and the pages only point to them, so those objects must outlive the
// sheet.
constexpr WORD kLangArabic = 0x01;
constexpr WORD kLangHebrew = 0x0D;
constexpr DWORD kCbServicesTitle = 512;

// One possible tab of a document sheet. The order of the rows is the order of the tabs, and
// english is the title used when the resource string cannot be loaded.
struct TabRow {
  CSheetPage* page;
  PageContext* context;
  UINT titleId;
  const WCHAR* english;
  WORD templateId;
  WORD templateRtl;
  DLGPROC proc;
  bool shown;
};

// Only the presence of the setting counts. Its text is fetched and freed without being looked at.
bool HasSetting(CFeatureUIHandler* pHandler, LPCWSTR pszFeature) {
  LPWSTR setting = nullptr;
  if (pHandler->m_Utility.GetDriverSettingW(pHandler->m_pOemCUIPParam, pszFeature, &setting) != kOptOk) return false;
  LocalFree(setting);
  return true;
}

// Succeeds only for a value of exactly four bytes: a shorter one fails the size test, and a longer
// one makes GetPrinterDataW return an error. A null printer handle counts as a missing value.
bool ReadPrinterDword(HANDLE hPrinter, LPCWSTR pszName, DWORD* pdwValue) {
  DWORD type = 0, cb = 0;
  return hPrinter &&
         GetPrinterDataW(hPrinter, pszName, &type, reinterpret_cast<LPBYTE>(pdwValue), sizeof(*pdwValue), &cb) ==
             ERROR_SUCCESS &&
         cb >= sizeof(*pdwValue);
}

// What every page object gets before its page is made.
void PreparePage(COemUIPlugin* pPlugin, CSheetPage* pPage, POEMUIPSPARAM pParam, LONG iPosition, UINT uTitleId,
                 LPCWSTR pszEnglish) {
  pPage->m_pSheetParam = pParam;
  pPage->m_hResourceModule = pPlugin->m_hResourceModule;
  pPage->m_iPageIndex = iPosition;
  WCHAR title[kResStringChars];
  if (LoadResString(pPage, uTitleId, title) == 0) StringCchCopyW(title, kResStringChars, pszEnglish);
  // The copy stops one character short of the buffer, so a long title is cut and still terminated.
  // It is kept in the page object because the sheet page stores only a pointer to it.
  StringCchCopyNW(pPage->m_szTitle, kCchPageTitle, title, kCchPageTitle - 1);
}

// Slots beyond the list stay null. The list must not be longer than apSlots, as the loop does not
// check; the longest lists used here have six entries.
void FillContext(PageContext* pContext, std::initializer_list<void*> slots) {
  *pContext = {};
  DWORD i = 0;
  for (void* slot : slots) pContext->apSlots[i++] = slot;
}

PROPSHEETPAGEW MakePage(POEMUIPSPARAM pParam, HANDLE hActCtx, WORD wTemplate, DLGPROC proc, PageContext* pContext,
                        LPCWSTR pszTitle) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(PROPSHEETPAGEW);
  page.dwFlags = PSP_USETITLE;
  // The flag is set only together with a handle, since it tells the property sheet to use hActCtx.
  if (hActCtx) {
    page.dwFlags |= PSP_USEFUSIONCONTEXT;
    page.hActCtx = hActCtx;
  }
  page.hInstance = static_cast<HINSTANCE>(pParam->hModule);
  page.pszTemplate = MAKEINTRESOURCEW(wTemplate);
  page.pfnDlgProc = proc;
  // The dialog procedure receives this context through the page structure that WM_INITDIALOG
  // passes to it.
  page.lParam = reinterpret_cast<LPARAM>(pContext);
  page.pszTitle = pszTitle;
  return page;
}

}  // namespace

// Returns the number of pages, or -1 with *ppPages null if ppPages itself is given. The array is
// allocated on pParam->hOEMHeap and handed to the caller; nothing here frees it.
LONG BuildPropertyPages(COemUIPlugin* pPlugin, PROPSHEETPAGEW** ppPages, POEMUIPSPARAM pParam, DWORD dwKind) {
  if (!ppPages) return -1;
  *ppPages = nullptr;
  if (!pPlugin || !pParam || (dwKind != kDocumentSheet && dwKind != kDeviceSheet)) return -1;
  COemUIPlugin& p = *pPlugin;
  CFeatureUIHandler* handler = p.Handler();
  // Only a device sheet creates the page objects here. A document sheet must find them already
  // made, or the test below fails.
  if (dwKind == kDeviceSheet && !CreatePageObjects(pPlugin)) return -1;
  if (!p.m_pColorPage || !p.m_pAboutPage || !p.m_pJobStoragePage || !p.m_pPaperQualityPage || !p.m_pPagePreview ||
      !p.m_pOutputPage || !p.m_pFinishingPage || !p.m_pEffectsPage || !p.m_pShortcutsPage || !p.m_pAccountingPage)
    return -1;

  // The sublanguage is dropped first, so every regional form matches: 0x0401 becomes 0x01 and
  // counts as Arabic.
  const WORD primary = PRIMARYLANGID(GetUserDefaultUILanguage());
  handler->m_bRightToLeft = primary == kLangArabic || primary == kLangHebrew ? 1 : 0;
  const bool rtl = handler->m_bRightToLeft != 0;
  HANDLE actCtx = GetSheetActivationContext(dwKind);
  // INVALID_HANDLE_VALUE is not null, so MakePage would otherwise take it for a usable context.
  if (actCtx == INVALID_HANDLE_VALUE) actCtx = nullptr;
  PrinterInfoBlock* info = p.PrinterInfo();
  CPagePreview* preview = p.m_pPagePreview;

  // This branch returns before the private device mode is read, so a device sheet works without
  // pOEMDM.
  if (dwKind == kDeviceSheet) {
    PageContext* context = p.PageContextOf(kPageAbout);
    FillContext(context, {p.m_pAboutPage, handler, preview, info});
    PreparePage(pPlugin, p.m_pAboutPage, pParam, 0, IDS_TAB_ABOUT, u"About");
    auto* pages = static_cast<PROPSHEETPAGEW*>(HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(PROPSHEETPAGEW)));
    if (!pages) return -1;
    pages[0] = MakePage(pParam, actCtx, rtl ? IDD_DLG_ABOUTPAGE_RTL : IDD_DLG_ABOUTPAGE, AboutPageDlgProc, context,
                        p.m_pAboutPage->m_szTitle);
    *ppPages = pages;
    return 1;
  }

  auto* stored = static_cast<PrivateDevMode*>(pParam->pOEMDM);
  if (!stored) return -1;
  POEMCUIPPARAM tree = p.KeptOptionTree();
  const bool largeFormat = pPlugin->Seams().IsLargeFormatPrinter(handler) != FALSE;
  p.m_bOutputTabOffered = handler->m_Utility.IsFinishingConfigured(tree);
  p.m_bAccountingTabOffered = HasSetting(handler, u"KVAccountingTabDisplay") ? TRUE : FALSE;

  // Slot positions differ between pages. The null here holds slot 2, which puts the preview in
  // slot 3, while the Effects page has it in slot 2.
  FillContext(p.PageContextOf(kPageShortcuts), {p.m_pShortcutsPage, handler, nullptr, preview, info, pPlugin});
  FillContext(p.PageContextOf(kPagePaperQuality),
              {p.m_pPaperQualityPage, handler, preview, info, p.RuleEngine(), pPlugin});
  FillContext(p.PageContextOf(kPageEffects), {p.m_pEffectsPage, handler, preview, info, pPlugin});
  FillContext(p.FinishingContext(), {p.m_pFinishingPage, handler, preview, info, pPlugin});
  FillContext(p.PageContextOf(kPageOutput), {p.m_pOutputPage, handler, nullptr, preview, info, pPlugin});
  FillContext(p.PageContextOf(kPageJobStorage),
              {p.m_pJobStoragePage, handler, p.DriverInterface(), preview, info, pPlugin});
  FillContext(p.PageContextOf(kPageColor), {p.m_pColorPage, handler, preview, info, pPlugin});
  FillContext(p.PageContextOf(kPageAccounting), {p.m_pAccountingPage, handler, preview, info, pPlugin});

  const bool colorLfx = largeFormat && stored->dwPdlType == kPdlPostScript;
  // The shown conditions are evaluated while the table is built, so the Output and Accounting
  // flags must be set before this point. Paper/Quality and Finishing are always shown.
  TabRow rows[] = {
      {p.m_pShortcutsPage, p.PageContextOf(kPageShortcuts), IDS_TAB_PRINTING_SHORTCUTS, u"Printing Shortcuts",
       IDD_DLG_SHORTCUTS, IDD_DLG_SHORTCUTS_RTL, ShortcutsPageDlgProc, stored->dwShortcutsOffered != 0},
      {p.m_pPaperQualityPage, p.PageContextOf(kPagePaperQuality), IDS_TAB_PAPER_QUALITY, u"Paper/Quality",
       IDD_DLG_PAPER_MEDIA, IDD_DLG_PAPER_MEDIA_RTL, PaperQualityPageDlgProc, true},
      {p.m_pEffectsPage, p.PageContextOf(kPageEffects), IDS_TAB_EFFECTS, u"Effects", IDD_DLG_EFFECTS,
       IDD_DLG_EFFECTS_RTL, EffectsPageDlgProc, stored->dwSpoolPath == kSpoolEmfKvprproc || largeFormat},
      {p.m_pFinishingPage, p.FinishingContext(), IDS_TAB_FINISHING, u"Finishing", IDD_DLG_FINISHING,
       IDD_DLG_FINISHING_RTL, FinishingPageDlgProc, true},
      {p.m_pOutputPage, p.PageContextOf(kPageOutput), IDS_TAB_OUTPUT, u"Output", IDD_DLG_OUTPUT, IDD_DLG_OUTPUT_RTL,
       OutputPageDlgProc, p.m_bOutputTabOffered != FALSE},
      {p.m_pJobStoragePage, p.PageContextOf(kPageJobStorage), IDS_TAB_JOB_STORAGE, u"Job Storage",
       IDD_DLG_JOBSTORAGEPAGE, IDD_DLG_JOBSTORAGEPAGE_RTL, JobStoragePageDlgProc,
       stored->dwJobStorageAvailable != 0 && CheckJobStorageFields(stored)},
      {p.m_pColorPage, p.PageContextOf(kPageColor), IDS_TAB_COLOR, u"Color",
       colorLfx ? WORD{IDD_DLG_COLORPAGE_LFX} : WORD{IDD_DLG_COLORPAGE},
       colorLfx ? WORD{IDD_DLG_COLORPAGE_LFX_RTL} : WORD{IDD_DLG_COLORPAGE_RTL}, ColorPageDlgProc,
       stored->dwColorMode == 2 && stored->dwColorTabState != 2},
      {p.m_pAccountingPage, p.PageContextOf(kPageAccounting), IDS_TAB_ACCOUNTING, u"Accounting",
       IDD_DLG_ACCOUNTINGPAGE, IDD_DLG_ACCOUNTINGPAGE_RTL, AccountingPageProc, p.m_bAccountingTabOffered != FALSE},
  };
  // The answer is kept so that the allocation and the later creation of the page agree. With four
  // shown rows and the Services tab, five entries are allocated.
  const bool services = pPlugin->Seams().IsServicesTabShown(pPlugin, pParam) != FALSE;
  LONG count = 0;
  for (const TabRow& row : rows) count += row.shown ? 1 : 0;
  auto* pages = static_cast<PROPSHEETPAGEW*>(
      HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, (static_cast<SIZE_T>(count) + (services ? 1 : 0)) * sizeof(PROPSHEETPAGEW)));
  if (!pages) return -1;

  // A printer with colour switched off keeps its colour tab without colour, and one
  // that forbids grey printing starts in colour.
  DWORD disableColor = 0;
  if (ReadPrinterDword(pParam->hPrinter, u"TarnDisableColor", &disableColor)) {
    // The low word takes precedence: 0x00010001 disables colour and leaves dwPrintInGray alone,
    // while 0x00010000 only clears dwPrintInGray.
    if (disableColor & 0xFFFF)
      p.m_pColorPage->m_bColorDisabled = 1;
    else if (disableColor >> 16)
      stored->dwPrintInGray = 0;
  }

  LONG at = 0;
  for (const TabRow& row : rows) {
    // Hidden pages are prepared as well, with position -1, but take no entry. If Shortcuts is
    // hidden, Paper/Quality gets position 0.
    PreparePage(pPlugin, row.page, pParam, row.shown ? at : -1, row.titleId, row.english);
    if (!row.shown) continue;
    pages[at] = MakePage(pParam, actCtx, rtl ? row.templateRtl : row.templateId, row.proc, row.context,
                         row.page->m_szTitle);
    ++at;
    if (row.page == p.m_pEffectsPage) pPlugin->Seams().ValidateWatermarkSelection(pPlugin);
    if (row.page == p.m_pShortcutsPage) {
      DWORD installing = 0;
      // A missing value, or any value other than 1, skips the initial shortcut selection.
      if (ReadPrinterDword(pParam->hPrinter, u"InstallationComplete", &installing) && installing == 1)
        pPlugin->Seams().InitShortcutSelection(pPlugin);
    }
  }
  // If the page cannot be created, at does not advance, and the spare zeroed entry stays outside
  // the returned count.
  if (services && pPlugin->Seams().CreateServicesPage(pPlugin, &pages[at], pParam)) {
    // No page object here holds this title, so it gets its own buffer: 512 bytes, room for 255
    // characters and the terminator. If the allocation fails, the page is still counted and keeps
    // whatever title it was created with.
    auto* title = static_cast<LPWSTR>(HeapAlloc(pParam->hOEMHeap, HEAP_ZERO_MEMORY, kCbServicesTitle));
    if (title) {
      WCHAR text[kResStringChars];
      if (LoadResString(p.Utility(), IDS_TAB_SERVICES, text) == 0) StringCchCopyW(text, kResStringChars, u"Services");
      StringCchCopyNW(title, kCbServicesTitle / sizeof(WCHAR), text, kCbServicesTitle / sizeof(WCHAR) - 1);
      pages[at].pszTitle = title;
      pages[at].dwFlags |= PSP_USETITLE;
    }
    ++at;
  }
  pPlugin->Seams().UpdatePaperSizeLimits(pPlugin);
  *ppPages = pages;
  return at;
}
