// The property sheets: which tabs the document sheet gets, in which order, with which
// template, procedure and page context; the page it opens on; the extension modules'
// take-over; the device sheet's About tab; the sheet's other reasons and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/process_key.h"
#include "tests/core/sample_extension.h"
#include "core/common_ui_prop.h"
#include "pages/job/about_page.h"
#include "pages/job/accounting_page.h"
#include "pages/job/color_page.h"
#include "pages/job/job_storage_page.h"
#include "pages/job/output_page.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "pages/layout/paper_quality_page.h"
#include "pages/layout/shortcuts_page.h"
#include "preview/page_preview.h"
#include "resource.h"
#include "sheet_fixture.h"

namespace sheettest {
namespace {

// The feature that offers the Accounting tab; the sample's stapler offers the Output tab.
constexpr const char* kAccounting =
    "*Feature: KVAccountingTabDisplay { *FeatureType: PRINTER_PROPERTY *DefaultOption: TRUE *Option: TRUE { } }\n";

// Stands in for the Services page's dialog procedure. The tests compare its address with
// pfnDlgProc, and returning FALSE marks a message as not handled.
INT_PTR CALLBACK ServicesProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Each test calls SetUpDocument first and Init second. A test that runs several cases also
// replaces sheet_ and resets tree_ before each set-up, so that pages and start pages recorded for
// one case are not counted in the next.
class PropertySheetsTest : public SheetTest {
 protected:
  // A document tree set up by both CommonUIProp calls, then the stored block arranged so
  // that the tabs of the given set are offered.
  struct Offer {
    // The tests fill this by position, so the order of the fields matters. A field left out stays
    // true: {} offers all seven, while {false, true, false, false, true, true, false} offers
    // Effects, Color and Accounting.
    bool shortcuts = true, effects = true, output = true, jobStorage = true, color = true, accounting = true,
         services = true;
  };
  // Output and Accounting depend on the printer's description and its options, so they are
  // arranged before AddPluginItems reads the tree. The remaining choices are written into the
  // stored block afterwards, so they are the values in place when Init runs. It returns void
  // because the ASSERT macros need that.
  void SetUpDocument(const Offer& o) {
    OpenTree(TreeKind::Document, o.accounting ? kAccounting : "");
    // Selecting the stapler in the accessory bins is what makes the Output tab appear; without
    // this step the printer has no finisher to offer it for.
    if (o.output) {
      const auto& desc = driver_->description();
      const int accessory = desc.FindFeature("AccessoryOutputBins");
      ASSERT_TRUE(tree_->settings().Set(accessory, desc.features[static_cast<size_t>(accessory)].FindOption("500Stapler")));
    }
    ASSERT_EQ(AddPluginItems(), S_OK);
    pdm_.dwShortcutsOffered = o.shortcuts ? 1 : 0;
    // Effects is tied to the spool path: the kvprproc path offers the tab, the winprint path
    // leaves it out.
    pdm_.dwSpoolPath = o.effects ? kSpoolEmfKvprproc : kSpoolEmfWinprint;
    pdm_.dwJobStorageAvailable = o.jobStorage ? 1 : 0;
    pdm_.dwRetentionKind = 2;  // stored jobs without a hard disk, no retention asked for
    pdm_.dwRetentionA = 0;
    // With dwColorTabState at 0, a colour mode of 2 gives a Color tab and 1 gives none.
    pdm_.dwColorMode = o.color ? 2 : 1;
    pdm_.dwColorTabState = 0;
    // Kept in a static because the lambda below captures nothing and could not reach a member of
    // the test object.
    services_ = o.services;
    seams_.IsServicesTabShown = [](COemUIPlugin*, POEMUIPSPARAM) { return services_ ? TRUE : FALSE; };
    // Fills in the size, the template and the procedure but no lParam, so the Services page
    // carries no page context. Tests that walk over the contexts have to leave it out.
    seams_.CreateServicesPage = [](COemUIPlugin*, PROPSHEETPAGEW* page, POEMUIPSPARAM) {
      page->dwSize = sizeof(PROPSHEETPAGEW);
      page->pszTemplate = MAKEINTRESOURCEW(7001);
      page->pfnDlgProc = ServicesProc;
      return TRUE;
    };
  }
  // param_ and info_ are members, not locals: after the call info_.UserData and each page's
  // m_pSheetParam still point at param_, and the destroy call is given the same block again.
  HRESULT Init() {
    param_ = SheetParam();
    info_ = Info(PROPSHEETUI_REASON_INIT, &param_);
    return plugin_->DocumentPropertySheets(&info_, 0);
  }
  // pszTemplate holds a resource number made by MAKEINTRESOURCE, not a string, so the pointer's
  // low word is the dialog id and must never be read as text.
  std::vector<WORD> Templates() const {
    std::vector<WORD> out;
    for (const auto& p : sheet_.pages) out.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(p.pszTemplate)));
    return out;
  }

  static inline bool services_ = true;
  OEMUIPSPARAM param_{};
  PROPSHEETUI_INFO info_{};
};

// With everything offered the sheet has nine pages. The first eight belong to the plug-in's page
// objects and the ninth comes from the Services seam, which is why the checks on contexts and page
// objects end at index 7.
TEST_F(PropertySheetsTest, EveryTabInItsOrderWithItsPageContext) {
  SetUpDocument({});
  ASSERT_EQ(Init(), S_OK);
  EXPECT_EQ(sheet_.Titles(),
            (std::vector<std::u16string>{u"Printing Shortcuts", u"Paper/Quality", u"Effects", u"Finishing", u"Output",
                                         u"Job Storage", u"Color", u"Accounting", u"Services"}));
  EXPECT_EQ(Templates(), (std::vector<WORD>{IDD_DLG_SHORTCUTS, IDD_DLG_PAPER_MEDIA, IDD_DLG_EFFECTS, IDD_DLG_FINISHING,
                                            IDD_DLG_OUTPUT, IDD_DLG_JOBSTORAGEPAGE, IDD_DLG_COLORPAGE,
                                            IDD_DLG_ACCOUNTINGPAGE, 7001}));
  const DLGPROC procs[] = {ShortcutsPageDlgProc, PaperQualityPageDlgProc, EffectsPageDlgProc, FinishingPageDlgProc,
                           OutputPageDlgProc,    JobStoragePageDlgProc,   ColorPageDlgProc,   AccountingPageProc,
                           ServicesProc};
  COemUIPlugin& p = *plugin_;
  void* handler = p.Handler();
  void* preview = p.m_pPagePreview;
  void* info = p.PrinterInfo();
  // Slot 0 is the page object and slot 1 the handler on each of these pages, but the rest differs.
  // The plug-in sits in slot 5 for Shortcuts, Paper/Quality, Output and Job Storage, and in slot 4
  // for Effects, Finishing, Color and Accounting. Slots are found by position, so moving one means
  // changing the page that reads it too.
  struct Expected {
    CSheetPage* page;
    PageContext* context;
    std::vector<void*> slots;
  } expected[] = {
      {p.m_pShortcutsPage, p.PageContextOf(kPageShortcuts),
       {p.m_pShortcutsPage, handler, nullptr, preview, info, plugin_}},
      {p.m_pPaperQualityPage, p.PageContextOf(kPagePaperQuality),
       {p.m_pPaperQualityPage, handler, preview, info, p.RuleEngine(), plugin_}},
      {p.m_pEffectsPage, p.PageContextOf(kPageEffects), {p.m_pEffectsPage, handler, preview, info, plugin_, nullptr}},
      {p.m_pFinishingPage, p.FinishingContext(), {p.m_pFinishingPage, handler, preview, info, plugin_, nullptr}},
      {p.m_pOutputPage, p.PageContextOf(kPageOutput), {p.m_pOutputPage, handler, nullptr, preview, info, plugin_}},
      {p.m_pJobStoragePage, p.PageContextOf(kPageJobStorage),
       {p.m_pJobStoragePage, handler, p.DriverInterface(), preview, info, plugin_}},
      {p.m_pColorPage, p.PageContextOf(kPageColor), {p.m_pColorPage, handler, preview, info, plugin_, nullptr}},
      {p.m_pAccountingPage, p.PageContextOf(kPageAccounting),
       {p.m_pAccountingPage, handler, preview, info, plugin_, nullptr}},
  };
  ASSERT_EQ(sheet_.pages.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const PROPSHEETPAGEW& page = sheet_.pages[i];
    EXPECT_EQ(page.dwSize, sizeof(PROPSHEETPAGEW));
    EXPECT_TRUE(page.dwFlags & PSP_USETITLE);
    EXPECT_EQ(page.pfnDlgProc, procs[i]);
    EXPECT_EQ(page.lParam, reinterpret_cast<LPARAM>(expected[i].context));
    // This compares addresses, not text: the sheet page must point at the title held in the page
    // object, so that object has to live as long as the sheet uses the title.
    EXPECT_EQ(page.pszTitle, expected[i].page->m_szTitle);
    EXPECT_EQ(expected[i].page->m_iPageIndex, static_cast<LONG>(i));
    EXPECT_EQ(expected[i].page->m_pSheetParam, &param_);
    EXPECT_EQ(expected[i].page->m_hResourceModule, p.m_hResourceModule);
    for (size_t s = 0; s < 6; ++s) EXPECT_EQ(expected[i].context->apSlots[s], expected[i].slots[s]) << "slot " << s;
  }
  EXPECT_EQ(sheet_.pages[8].pfnDlgProc, ServicesProc);
  EXPECT_TRUE(p.m_bOutputTabOffered);
  EXPECT_TRUE(p.m_bAccountingTabOffered);

  // Init leaves its record in pOEMUserData. It holds the sheet's callback and handle, the kind of
  // sheet and the page handles by position, the Services page included.
  auto* record = static_cast<SheetRecord*>(param_.pOEMUserData);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->pfnComPropSheet, &FakeSheet::Call);
  EXPECT_EQ(record->hComPropSheet, FakeSheet::SheetHandle());
  EXPECT_EQ(record->dwKind, kDocumentSheet);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(record->ahPages[i], FakeSheet::PageHandle(i));
  EXPECT_EQ(info_.UserData, reinterpret_cast<ULONG_PTR>(&param_));
  EXPECT_EQ(std::u16string(pdm_.szHelpFile), std::u16string(p.PrinterInfo()->szHelpFile));
}

// m_iPageIndex counts the pages really added, not a fixed number for each tab. In the last case
// Finishing is at 2 and Job Storage at 3, while with every tab offered they are at 3 and 5. The
// highest shown index relies on this numbering.
TEST_F(PropertySheetsTest, ShownTabsTakeConsecutivePositions) {
  struct Case {
    const char* name;
    Offer offer;
    std::vector<std::u16string> titles;
  } cases[] = {
      {"Neither shortcuts nor Effects",
       {false, false, false, false, false, false, false},
       {u"Paper/Quality", u"Finishing"}},
      {"Colour and accounting",
       {false, true, false, false, true, true, false},
       {u"Paper/Quality", u"Effects", u"Finishing", u"Color", u"Accounting"}},
      {"Job storage without Output",
       {true, false, false, true, false, false, true},
       {u"Printing Shortcuts", u"Paper/Quality", u"Finishing", u"Job Storage", u"Services"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet_ = FakeSheet{};
    tree_.reset();
    SetUpDocument(c.offer);
    ASSERT_EQ(Init(), S_OK);
    EXPECT_EQ(sheet_.Titles(), c.titles);
    for (size_t i = 0; i < sheet_.pages.size(); ++i) {
      auto* context = reinterpret_cast<PageContext*>(sheet_.pages[i].lParam);
      if (!context) continue;  // the Services page
      EXPECT_EQ(static_cast<CSheetPage*>(context->apSlots[0])->m_iPageIndex, static_cast<LONG>(i));
    }
  }
}

// The language is set before the tree is set up, so set-up and Init both run under it. Hebrew
// (0x040D) and Arabic (0x0401) must give the mirrored templates, German and English the plain
// ones. Services is left out because its template number comes from the stub and has no mirrored
// counterpart.
TEST_F(PropertySheetsTest, RightToLeftTemplatesUnderArabicOrHebrew) {
  struct Case {
    LANGID ui;
    bool rtl;
  } cases[] = {{0x040D, true}, {0x0401, true}, {0x0407, false}, {0x0409, false}};
  for (const Case& c : cases) {
    kv::host::SetUiLanguage(c.ui);
    sheet_ = FakeSheet{};
    tree_.reset();
    SetUpDocument({true, true, true, true, true, true, false});
    ASSERT_EQ(Init(), S_OK);
    EXPECT_EQ(plugin_->Handler()->m_bRightToLeft, c.rtl ? 1u : 0u) << c.ui;
    const std::vector<WORD> expected =
        c.rtl ? std::vector<WORD>{IDD_DLG_SHORTCUTS_RTL, IDD_DLG_PAPER_MEDIA_RTL, IDD_DLG_EFFECTS_RTL,
                                  IDD_DLG_FINISHING_RTL, IDD_DLG_OUTPUT_RTL, IDD_DLG_JOBSTORAGEPAGE_RTL,
                                  IDD_DLG_COLORPAGE_RTL, IDD_DLG_ACCOUNTINGPAGE_RTL}
              : std::vector<WORD>{IDD_DLG_SHORTCUTS, IDD_DLG_PAPER_MEDIA, IDD_DLG_EFFECTS, IDD_DLG_FINISHING,
                                  IDD_DLG_OUTPUT, IDD_DLG_JOBSTORAGEPAGE, IDD_DLG_COLORPAGE, IDD_DLG_ACCOUNTINGPAGE};
    EXPECT_EQ(Templates(), expected) << c.ui;
  }
}

// A device mode counts as fresh when InstallationComplete is stored as 0, dwSheetOpened is 0 and
// no ticket conversion runs. Then the sheet opens on its first page, replaces the stored last tab
// and marks the device mode as opened. Otherwise the stored last tab is looked up among the pages
// added, and SSP_TVPAGE is the start page if it is not there.
TEST_F(PropertySheetsTest, StartPage) {
  constexpr LONG kColor = IDS_TAB_COLOR, kFinishing = IDS_TAB_FINISHING;
  struct Case {
    const char* name;
    bool shortcuts;
    LONG installation;  // -1: no value
    DWORD opened;
    LONG lastTab;
    bool color;
    bool converting;
    bool takeover;
    LPARAM start;  // page index, or SSP_TVPAGE
    // Not simply a copy of the start page: with a ticket conversion or a take-over the sheet
    // starts on SSP_TVPAGE, yet the index still follows the stored last tab, 3 for Finishing and 6
    // for Color. It is -1 when that tab has no page.
    LONG highest;
    LONG lastTabAfter;
  } cases[] = {
      {"Fresh device mode: shortcuts", true, 0, 0, kFinishing, true, false, false, 0, 0, 4255},
      {"Fresh device mode: Paper/Quality", false, 0, 0, kFinishing, true, false, false, 0, 0, 832},
      {"Marked device mode: its last tab", true, 0, 1, kFinishing, true, false, false, 3, 3, kFinishing},
      {"Installation not complete: its last tab", true, -1, 0, kFinishing, true, false, false, 3, 3, kFinishing},
      {"Last tab not shown", true, 0, 1, kColor, false, false, false, SSP_TVPAGE, -1, kColor},
      {"No last tab", true, 0, 1, -1, true, false, false, SSP_TVPAGE, -1, -1},
      {"Ticket conversion", true, 0, 0, kFinishing, true, true, false, SSP_TVPAGE, 3, kFinishing},
      {"Taken over", true, 0, 1, kColor, true, false, true, SSP_TVPAGE, 6, kColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing value is different from a stored 0: without it the device mode is not treated as
    // fresh, and the sheet opens on its last tab.
    if (c.installation < 0)
      DeletePrinterDataW(Open(), u"InstallationComplete");
    else
      SetDword(u"InstallationComplete", static_cast<DWORD>(c.installation));
    sheet_ = FakeSheet{};
    tree_.reset();
    SetUpDocument({c.shortcuts, true, true, true, c.color, true, false});
    pdm_.dwSheetOpened = c.opened;
    pdm_.dwLastTabTitleId = c.lastTab;
    kvtest::MarkTicketConversion(c.converting);
    // Set by hand between set-up and Init, so this case tests the choice of the start page without
    // any extension module being called.
    plugin_->Handler()->m_bExtensionTakeover = c.takeover ? 1 : 0;
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(sheet_.startPages.size(), 1u);
    // The start page is given to the sheet as a page handle, not as an index, so the table's index
    // is turned into a handle; SSP_TVPAGE is passed as it is.
    const LPARAM expected = c.start == SSP_TVPAGE ? SSP_TVPAGE
                                                  : reinterpret_cast<LPARAM>(FakeSheet::PageHandle(static_cast<size_t>(c.start)));
    EXPECT_EQ(sheet_.startPages[0], expected);
    EXPECT_EQ(plugin_->Handler()->m_iHighestTabShown, c.highest);
    EXPECT_EQ(pdm_.dwLastTabTitleId, c.lastTabAfter);
    // The conditional operator binds last, so the whole "or" decides. With opened 0 and no
    // installation value the mark stays 0; with opened 0 and a stored 0 it becomes 1, unless a
    // conversion is running.
    EXPECT_EQ(pdm_.dwSheetOpened, c.opened || (c.installation == 0 && !c.converting) ? 1u : 0u);
  }
}

// An answer of 2 from the module takes the sheet over: Init returns E_NOTIMPL and adds no page.
// After an answer of 1 the nine usual tabs follow. When extensions are disabled for the process
// the module is not called at all, so its answer of 2 has no effect.
TEST_F(PropertySheetsTest, ExtensionModulesTakeTheSheetOver) {
  kvtest::SampleExtension::Install({{"DocPropSheetInit", {"KVSAMPEXT.DLL"}}, {"DocPropSheetDestroy", {"KVSAMPEXT.DLL"}}});
  kvtest::SampleExtension::NameInDriverKey(Open(), kDriver, u"kvext.xml");
  struct Case {
    DWORD answer;
    bool disabled;
    HRESULT hr;
    size_t pages;
    std::vector<std::string> events;
  } cases[] = {
      {2, false, E_NOTIMPL, 0, {"DocPropSheetInit(0)"}},
      {1, false, S_OK, 9, {"DocPropSheetInit(0)"}},
      {2, true, S_OK, 9, {}},  // kept out of the sheets for this process
  };
  for (const Case& c : cases) {
    kvtest::SampleExtension::Answer(u"DocPropSheetInit", c.answer);
    // Throws away events recorded so far, so that the later Take returns what this case caused.
    kvtest::SampleExtension::Take();
    // The mark belongs to the process, not to the sheet, so the cases that want the module called
    // have to remove it explicitly.
    if (c.disabled)
      SetDPSExtensionDisabled(plugin_);
    else
      RemoveProcessKey(plugin_);
    sheet_ = FakeSheet{};
    tree_.reset();
    SetUpDocument({});
    // The first case leaves this flag at 1, so it is cleared to show that a later case does not
    // set it.
    plugin_->Handler()->m_bExtensionTakeover = 0;
    // Set-up may hide some items itself, so their state is noted before Init; without a take-over
    // Init must leave exactly this state.
    std::vector<bool> hiddenBefore;
    for (DWORD i = 0; i < Param()->cDrvOptItems; ++i)
      hiddenBefore.push_back((Param()->pDrvOptItems[i].Flags & OPTIF_HIDE) != 0);
    EXPECT_EQ(Init(), c.hr) << c.answer;
    EXPECT_EQ(sheet_.pages.size(), c.pages) << c.answer;
    EXPECT_EQ(kvtest::SampleExtension::Take(), c.events);
    const bool takenOver = c.hr == E_NOTIMPL;
    EXPECT_EQ(plugin_->Handler()->m_bExtensionTakeover, takenOver ? 1u : 0u);
    // Taking over hides the core driver's whole tree; otherwise what the tree's set-up
    // left shown stays shown.
    for (DWORD i = 0; i < Param()->cDrvOptItems; ++i)
      EXPECT_EQ((Param()->pDrvOptItems[i].Flags & OPTIF_HIDE) != 0, takenOver || hiddenBefore[i]) << i;
    // The loop above would also pass if set-up had hidden everything. This item has to be visible
    // without a take-over, which rules that out.
    EXPECT_EQ((CoreItem(DMPUB_COPIES_COLLATE)->Flags & OPTIF_HIDE) != 0, takenOver);
  }
  // With the mark gone the destroy call can reach the module again. The count of 2 matches the two
  // cases that called the module; the disabled one adds nothing.
  RemoveProcessKey(plugin_);
  // The module of the sheet's initialisation stays loaded until the sheet's end.
  EXPECT_EQ(plugin_->ExtensionModules()->Count(), 2u);
  PROPSHEETUI_INFO destroy = Info(PROPSHEETUI_REASON_DESTROY, &param_);
  plugin_->DocumentPropertySheets(&destroy, 0);
  EXPECT_EQ(kvtest::SampleExtension::Take(), (std::vector<std::string>{"DocPropSheetDestroy(2)"}));
  EXPECT_EQ(plugin_->ExtensionModules()->Count(), 0u);
}

// Unlike a take-over, which answers E_NOTIMPL, this ends with S_OK although no page is added and
// no start page is chosen.
TEST_F(PropertySheetsTest, HiddenNativeInterfaceAddsNoTabAndHidesTheTree) {
  SetDriverValue(u"HideNativeUI", 1);
  SetUpDocument({});
  EXPECT_EQ(Init(), S_OK);
  EXPECT_TRUE(sheet_.pages.empty());
  EXPECT_TRUE(sheet_.startPages.empty());
  for (DWORD i = 0; i < Param()->cDrvOptItems; ++i) EXPECT_TRUE(Param()->pDrvOptItems[i].Flags & OPTIF_HIDE) << i;
}

// Bit 0 disables colour on the Color page. 0x00010000 alone turns printing in grey off, but
// together with bit 0, as in 0x00010001, the grey setting stays. dwPrintInGray starts at 1 so that
// clearing it can be seen.
TEST_F(PropertySheetsTest, DisabledColourAndGreyPrintingOfThePrinter) {
  struct Case {
    DWORD value;
    DWORD colorDisabled;
    DWORD grayAfter;
  } cases[] = {{0x00000001, 1, 1}, {0x00010000, 0, 0}, {0x00010001, 1, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SetDword(u"TarnDisableColor", c.value);
    sheet_ = FakeSheet{};
    tree_.reset();
    SetUpDocument({});
    pdm_.dwPrintInGray = 1;
    ASSERT_EQ(Init(), S_OK);
    EXPECT_EQ(plugin_->m_pColorPage->m_bColorDisabled, c.colorDisabled) << std::hex << c.value;
    EXPECT_EQ(pdm_.dwPrintInGray, c.grayAfter) << std::hex << c.value;
  }
}

TEST_F(PropertySheetsTest, OtherReasonsAndFailures) {
  SetUpDocument({});
  EXPECT_EQ(plugin_->DocumentPropertySheets(nullptr, 0), E_NOTIMPL);

  param_ = SheetParam();
  PROPSHEETUI_INFO_HEADER header{};
  // A title is put in first so that its removal shows; a header that was already empty would prove
  // nothing.
  header.pTitle = const_cast<LPWSTR>(u"title");
  PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_GET_INFO_HEADER, &param_);
  EXPECT_EQ(plugin_->DocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)), S_OK);
  EXPECT_EQ(header.pTitle, nullptr);
  EXPECT_EQ(info.Result, 1u);

  // The result is passed on in info.Result both times, but the return value is S_OK for a positive
  // result alone: CPSUI_OK is 1, while CPSUI_CANCEL is 0 and gives E_NOTIMPL.
  for (LRESULT result : {LRESULT{CPSUI_OK}, LRESULT{CPSUI_CANCEL}}) {
    SETRESULT_INFO set{sizeof(SETRESULT_INFO), 0, FakeSheet::PageHandle(0), result};
    info = Info(PROPSHEETUI_REASON_SET_RESULT, &param_);
    EXPECT_EQ(plugin_->DocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&set)), result > 0 ? S_OK : E_NOTIMPL);
    EXPECT_EQ(info.Result, static_cast<ULONG_PTR>(result));
  }
  info = Info(PROPSHEETUI_REASON_GET_ICON, &param_);
  EXPECT_EQ(plugin_->DocumentPropertySheets(&info, 0), E_NOTIMPL);

  // Without a private device mode no page is added.
  param_.pOEMDM = nullptr;
  info = Info(PROPSHEETUI_REASON_INIT, &param_);
  EXPECT_EQ(plugin_->DocumentPropertySheets(&info, 0), E_NOTIMPL);
  EXPECT_TRUE(sheet_.pages.empty());
}

// The paper list is given two entries, and the pointers are asserted to be set before the sheet
// opens, so that finding them null at the end really means the destroy call released them.
TEST_F(PropertySheetsTest, SheetEndFreesWhatItKept) {
  caps_.Values<WORD>(DC_PAPERS, {1, 9});
  SetUpDocument({});
  ASSERT_NE(plugin_->PrinterInfo()->pPaperIds, nullptr);
  ASSERT_NE(plugin_->TreeItemHelp()->pHelpFile, nullptr);
  ASSERT_EQ(Init(), S_OK);
  PROPSHEETUI_INFO destroy = Info(PROPSHEETUI_REASON_DESTROY, &param_);
  EXPECT_EQ(plugin_->DocumentPropertySheets(&destroy, 0), S_OK);
  EXPECT_EQ(plugin_->PrinterInfo()->pPaperIds, nullptr);
  EXPECT_EQ(plugin_->PrinterInfo()->cPapers, 0u);
  EXPECT_EQ(plugin_->TreeItemHelp()->pHelpFile, nullptr);
  EXPECT_EQ(plugin_->KeptOptionTree(), nullptr);
  // The page objects stay for the next sheet.
  EXPECT_NE(plugin_->m_pPaperQualityPage, nullptr);
}

// The device sheet has a single page in both languages, and its context uses four slots, with the
// last two null.
TEST_F(PropertySheetsTest, DeviceSheetShowsTheAboutTab) {
  for (LANGID ui : {LANGID{0x0409}, LANGID{0x040D}}) {
    kv::host::SetUiLanguage(ui);
    sheet_ = FakeSheet{};
    tree_.reset();
    OpenTree(TreeKind::Device);
    ASSERT_EQ(AddPluginItems(), S_OK);
    param_ = SheetParam();
    info_ = Info(PROPSHEETUI_REASON_INIT, &param_);
    ASSERT_EQ(plugin_->DevicePropertySheets(&info_, 0), S_OK);
    ASSERT_EQ(sheet_.pages.size(), 1u);
    const PROPSHEETPAGEW& page = sheet_.pages[0];
    EXPECT_EQ(std::u16string(page.pszTitle), u"About");
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(page.pszTemplate),
              ui == 0x040D ? ULONG_PTR{IDD_DLG_ABOUTPAGE_RTL} : ULONG_PTR{IDD_DLG_ABOUTPAGE});
    EXPECT_EQ(page.pfnDlgProc, AboutPageDlgProc);
    auto* context = reinterpret_cast<PageContext*>(page.lParam);
    ASSERT_EQ(context, plugin_->PageContextOf(kPageAbout));
    const void* slots[] = {plugin_->m_pAboutPage, plugin_->Handler(), plugin_->m_pPagePreview, plugin_->PrinterInfo(),
                           nullptr, nullptr};
    for (size_t s = 0; s < 6; ++s) EXPECT_EQ(context->apSlots[s], slots[s]) << s;
    EXPECT_TRUE(sheet_.startPages.empty());  // the device sheet keeps its first page
    EXPECT_EQ(static_cast<SheetRecord*>(param_.pOEMUserData)->dwKind, kDeviceSheet);
  }
  // Run once, after the loop, on the parameter block of the last sheet. A null info gives E_FAIL
  // here, whereas the document sheet answers E_NOTIMPL.
  PROPSHEETUI_INFO destroy = Info(PROPSHEETUI_REASON_DESTROY, &param_);
  EXPECT_EQ(plugin_->DevicePropertySheets(&destroy, 0), S_OK);
  EXPECT_EQ(plugin_->DevicePropertySheets(nullptr, 0), E_FAIL);
}

}  // namespace
}  // namespace sheettest
