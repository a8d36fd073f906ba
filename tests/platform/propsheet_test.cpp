// Property sheets: pages made when first shown, the order of their notifications, a page
// that will not let go, OK and Apply over every created page, the Apply button's state,
// Cancel, the sheet's messages and the pages' callbacks.
#include "tests/platform/propsheet_test_support.h"

namespace pstest {
namespace {

using kv::host::DescribeSheet;
using kv::host::PressSheetButton;
using kv::host::SelectSheetTab;

// The pages are members so that a running script can change their answers and read their window
// handles. The page records hold plain pointers to them, so they have to outlive the sheet. Each
// test gets a new fixture, hence fresh answers and null handles.
class PropertySheetTest : public SheetTest {
 protected:
  // A modal sheet of the pages, with the script queued for its session.
  INT_PTR Run(std::vector<TestPage*> pages, UINT start, kv::host::SheetScript script, DWORD flags = 0) {
    // The header borrows this vector's storage, so its address is taken after the last push_back,
    // which may move the elements. The vector then stays in place until the modal call returns.
    std::vector<PROPSHEETPAGEW> records;
    for (TestPage* p : pages) records.push_back(PageRecord(*p));
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof(h);
    h.dwFlags = PSH_PROPSHEETPAGE | flags;
    h.pszCaption = u"Test";
    h.nPages = static_cast<UINT>(records.size());
    h.nStartPage = start;
    h.ppsp = records.data();
    // A null script queues nothing, which lets a test see what the sheet does by itself.
    if (script) kv::host::QueueSheetScript(std::move(script));
    return PropertySheetW(&h);
  }
  // The handle must be one that DescribeSheet knows, since the result is dereferenced without a
  // test.
  static int Current(HWND sheet) { return DescribeSheet(sheet)->current; }
  // What the log holds from `from` on.
  static std::vector<std::string> Since(size_t from) {
    // The clamp gives an empty list, not an iterator past the end, when the log has become shorter
    // than `from`.
    return std::vector<std::string>(Log().begin() + static_cast<long>(std::min(from, Log().size())), Log().end());
  }

  TestPage a{"A"}, b{"B"}, c{"C"};
};

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndOkAppliesEveryCreatedPageInOrder) {
  // Starting at 1 shows B first, and the script then visits C and A, so the order of creation (B,
  // C, A) differs from the order of the tabs.
  const INT_PTR r = Run({&a, &b, &c}, 1, [&](HWND sheet) {
    EXPECT_EQ(1, Current(sheet));
    EXPECT_EQ(nullptr, DescribeSheet(sheet)->tabs[0].page) << "A is not made before it is shown";
    EXPECT_TRUE(SelectSheetTab(sheet, 2));
    // The lower-case text has to find the tab titled A, so the match on titles ignores case.
    EXPECT_TRUE(SelectSheetTab(sheet, u"a"));
    EXPECT_TRUE(PressSheetButton(sheet, PSBTN_OK));
  });
  EXPECT_EQ(1, r);
  // A page being left gets killactive before the next one is made. On OK the current page, A, gets
  // killactive first, and then apply runs in tab order A, B, C, not in creation order.
  const std::vector<std::string> expected = {
      "B init",     "B setactive", "B killactive", "C init",     "C setactive", "C killactive", "A init",
      "A setactive", "A killactive", "A apply ok", "B apply ok", "C apply ok"};
  EXPECT_EQ(expected, Log());
  ASSERT_EQ(1u, kv::host::SheetSessions().size());
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"B", u"C"}), kv::host::SheetSessions()[0].tabs);
  EXPECT_TRUE(kv::host::SheetSessions()[0].scripted);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftKeepsTheSheetOnIt) {
  // A nonzero answer to PSN_KILLACTIVE refuses to let the page go.
  b.killactive = TRUE;
  Run({&a, &b, &c}, 1, [&](HWND sheet) {
    EXPECT_FALSE(SelectSheetTab(sheet, 2));
    EXPECT_EQ(1, Current(sheet));
    // The refusal comes before the target page is made, so C still has no window.
    EXPECT_EQ(nullptr, DescribeSheet(sheet)->tabs[2].page);
    // The result says that the button took the click, not that the sheet closed; `ended` tells
    // that.
    EXPECT_TRUE(PressSheetButton(sheet, PSBTN_OK));
    EXPECT_FALSE(DescribeSheet(sheet)->ended) << "OK asks the current page first";
    b.killactive = FALSE;
    EXPECT_TRUE(PressSheetButton(sheet, PSBTN_OK));
    EXPECT_TRUE(DescribeSheet(sheet)->ended);
  });
  // Exactly one apply shows that the refused OK stopped at killactive and did not reach the apply
  // step.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "B apply ok"), 1);
}

TEST_F(PropertySheetTest, APageThatFindsItsSettingsInvalidStopsOk) {
  struct Case {
    LRESULT answer;
    int current_after;  // A (0) is shown with PSNRET_INVALID; C (2) stays with NOCHANGEPAGE
    std::vector<std::string> log;
  };
  // C is current when OK is pressed, so it gets killactive. A is first in tab order and its answer
  // ends the round before B and C. With PSNRET_INVALID the sheet also goes back to A, hence the
  // extra setactive.
  const Case cases[] = {
      {PSNRET_INVALID, 0, {"C killactive", "A apply ok", "A setactive"}},
      {PSNRET_INVALID_NOCHANGEPAGE, 2, {"C killactive", "A apply ok"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.answer);
    Log().clear();
    // The script of the previous case left this at PSNRET_NOERROR, so it is set again for each
    // run.
    a.apply = k.answer;
    Run({&a, &b, &c}, 0, [&](HWND sheet) {
      // Both other pages are visited so that they exist. Pages not yet created would get no apply
      // anyway, and their absence from the log would prove nothing.
      SelectSheetTab(sheet, 1);
      SelectSheetTab(sheet, 2);
      const size_t from = Log().size();
      PressSheetButton(sheet, PSBTN_OK);
      EXPECT_EQ(k.log, Since(from)) << "B and C are not applied";
      EXPECT_FALSE(DescribeSheet(sheet)->ended);
      EXPECT_EQ(k.current_after, Current(sheet));
      a.apply = PSNRET_NOERROR;
      PressSheetButton(sheet, PSBTN_OK);
      EXPECT_TRUE(DescribeSheet(sheet)->ended);
    });
  }
}

TEST_F(PropertySheetTest, ApplyIsEnabledWhilePagesSayTheyChanged) {
  const INT_PTR r = Run({&a, &b}, 0, [&](HWND sheet) {
    // B must have been shown before its handle can be used below, as a page's hwnd is filled in by
    // WM_INITDIALOG.
    SelectSheetTab(sheet, 1);
    auto enabled = [&] { return DescribeSheet(sheet)->apply_enabled; };
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(PressSheetButton(sheet, PSBTN_APPLYNOW)) << "a disabled button takes no click";
    PropSheet_Changed(sheet, a.hwnd);
    EXPECT_TRUE(enabled());
    // The sheet keeps the changed mark for each page. With A and B marked, clearing A leaves the
    // button enabled, and clearing B as well disables it.
    PropSheet_Changed(sheet, b.hwnd);
    PropSheet_UnChanged(sheet, a.hwnd);
    EXPECT_TRUE(enabled()) << "B still changed";
    EXPECT_TRUE(DescribeSheet(sheet)->tabs[1].changed);
    PropSheet_UnChanged(sheet, b.hwnd);
    EXPECT_FALSE(enabled());
    PropSheet_Changed(sheet, a.hwnd);
    const size_t from = Log().size();
    EXPECT_TRUE(PressSheetButton(sheet, PSBTN_APPLYNOW));
    // Only A is marked as changed, yet B is applied too: Apply goes to the created pages, not just
    // the changed ones. The exact list also shows that B gets no new setactive afterwards.
    EXPECT_EQ((std::vector<std::string>{"B killactive", "A apply now", "B apply now"}), Since(from));
    EXPECT_FALSE(enabled()) << "applied pages are unchanged";
    EXPECT_FALSE(DescribeSheet(sheet)->ended);
    PressSheetButton(sheet, PSBTN_CANCEL);
  });
  EXPECT_EQ(1, r) << "Apply saved something, even though the sheet was cancelled";
}

TEST_F(PropertySheetTest, CancelAsksTheCurrentPageAndResetsTheCreatedPages) {
  // A nonzero answer to PSN_QUERYCANCEL keeps the sheet open.
  b.querycancel = TRUE;
  const INT_PTR r = Run({&a, &b, &c}, 0, [&](HWND sheet) {
    SelectSheetTab(sheet, 1);
    EXPECT_TRUE(PressSheetButton(sheet, PSBTN_CANCEL));
    EXPECT_FALSE(DescribeSheet(sheet)->ended);
    b.querycancel = FALSE;
    // Taken after the refused attempt, so the list below holds the notifications of the second
    // attempt alone.
    const size_t from = Log().size();
    EXPECT_TRUE(kv::host::PressEscape(sheet));
    // Only the current page, B, is asked, but A and B are both reset. C was not shown, so it has
    // nothing to reset and does not appear.
    EXPECT_EQ((std::vector<std::string>{"B querycancel", "A reset", "B reset"}), Since(from));
  });
  EXPECT_EQ(0, r);
}

TEST_F(PropertySheetTest, WithoutAScriptTheSheetIsCancelled) {
  EXPECT_EQ(0, Run({&a, &b}, 0, nullptr));
  // The start page is still made and activated before the sheet cancels itself, and it is asked
  // like a page under a real Cancel.
  EXPECT_EQ((std::vector<std::string>{"A init", "A setactive", "A querycancel", "A reset"}), Log());
  ASSERT_EQ(1u, kv::host::SheetSessions().size());
  EXPECT_FALSE(kv::host::SheetSessions()[0].scripted);
}

TEST_F(PropertySheetTest, EnterIsOkAndAStartPageThatDeclinesPassesToTheNext) {
  // With -1 the page declines activation and the sheet tries the next one: start page 1 becomes
  // page 2.
  b.setactive = -1;
  const INT_PTR r = Run({&a, &b, &c}, 1, [&](HWND sheet) {
    EXPECT_EQ(2, Current(sheet));
    EXPECT_TRUE(kv::host::PressEnter(sheet));
  });
  EXPECT_EQ(1, r);
  // B declined but had already been created, so OK applies it along with C. It was not active, so
  // it gets no killactive. A was not reached and is absent.
  EXPECT_EQ((std::vector<std::string>{"B init", "B setactive", "C init", "C setactive", "C killactive", "B apply ok",
                                      "C apply ok"}),
            Log());
}

TEST_F(PropertySheetTest, TheSheetAnswersItsMessages) {
  // The page record keeps a pointer to this object, so it is declared outside the script and lives
  // until Run returns.
  TestPage d{"D"};
  const INT_PTR r = Run({&a, &b}, 0, [&](HWND sheet) {
    EXPECT_EQ(a.hwnd, PropSheet_GetCurrentPageHwnd(sheet));
    EXPECT_EQ(0, PropSheet_HwndToIndex(sheet, a.hwnd));
    EXPECT_EQ(nullptr, PropSheet_IndexToHwnd(sheet, 1)) << "not made yet";
    // The page handle exists before the page has a window, so it can be used to select a page not
    // made yet.
    HPROPSHEETPAGE second = PropSheet_IndexToPage(sheet, 1);
    EXPECT_EQ(1, PropSheet_PageToIndex(sheet, second));
    EXPECT_TRUE(PropSheet_SetCurSel(sheet, second, 0));
    EXPECT_EQ(b.hwnd, PropSheet_GetCurrentPageHwnd(sheet));
    // Without a page handle the index decides, here 0 for A.
    EXPECT_TRUE(PropSheet_SetCurSel(sheet, nullptr, 0));
    EXPECT_EQ(a.hwnd, PropSheet_GetCurrentPageHwnd(sheet));

    PROPSHEETPAGEW psp = PageRecord(d, u"Dee");
    // Index 1 puts the page between A and B. Its record carries a title, so the tab reads Dee and
    // not the template's caption D.
    EXPECT_TRUE(PropSheet_InsertPage(sheet, 1, CreatePropertySheetPageW(&psp)));
    EXPECT_EQ((std::vector<std::u16string>{u"A", u"Dee", u"B"}), Tabs(sheet));
    PropSheet_RemovePage(sheet, 0, nullptr);
    EXPECT_EQ((std::vector<std::u16string>{u"Dee", u"B"}), Tabs(sheet));
    EXPECT_EQ(d.hwnd, PropSheet_GetCurrentPageHwnd(sheet)) << "the next page takes the removed current one's place";

    // This request outlasts the Cancel that follows: the sheet returns ID_PSRESTARTWINDOWS where a
    // plain cancel returns 0.
    PropSheet_RestartWindows(sheet);
    PressSheetButton(sheet, PSBTN_CANCEL);
    EXPECT_EQ(nullptr, PropSheet_GetCurrentPageHwnd(sheet)) << "the user is through";
  });
  EXPECT_EQ(ID_PSRESTARTWINDOWS, r);
}

// Kept outside the fixture because a plain function fills it. SheetTest::SetUp does not clear it,
// so the test does.
std::vector<std::string> g_callbacks;
UINT CALLBACK PageCallback(HWND, UINT msg, LPPROPSHEETPAGEW psp) {
  auto* page = reinterpret_cast<TestPage*>(psp->lParam);
  g_callbacks.push_back(page->name + (msg == PSPCB_ADDREF ? " addref" : msg == PSPCB_CREATE ? " create" : " release"));
  // The answer counts for PSPCB_CREATE, where zero prevents the page from being made.
  return page->name != "X";  // X refuses to be made
}

TEST_F(PropertySheetTest, PagesAreCheckedAndTheirCallbacksToldOfTheirLife) {
  TestPage x{"X"};
  PROPSHEETPAGEW bad = PageRecord(a);
  // One byte less than the smallest structure size the API accepts.
  bad.dwSize = PROPSHEETPAGEW_V1_SIZE - 1;
  EXPECT_EQ(nullptr, CreatePropertySheetPageW(&bad));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  bad = PageRecord(a);
  bad.pfnDlgProc = nullptr;
  EXPECT_EQ(nullptr, CreatePropertySheetPageW(&bad));

  g_callbacks.clear();
  std::vector<HPROPSHEETPAGE> pages;
  for (TestPage* p : {&x, &b}) {
    PROPSHEETPAGEW psp = PageRecord(*p);
    psp.dwFlags |= PSP_USECALLBACK;
    psp.pfnCallback = PageCallback;
    pages.push_back(CreatePropertySheetPageW(&psp));
  }
  EXPECT_EQ((std::vector<std::string>{"X addref", "B addref"}), g_callbacks);
  // PSH_PROPSHEETPAGE is left out, so the sheet reads an array of page handles from phpage instead
  // of an array of records.
  PROPSHEETHEADERW h{};
  h.dwSize = sizeof(h);
  h.nPages = 2;
  h.phpage = pages.data();
  kv::host::QueueSheetScript([&](HWND sheet) {
    EXPECT_EQ(1, Current(sheet)) << "X could not be made";
    PressSheetButton(sheet, PSBTN_OK);
  });
  EXPECT_EQ(1, PropertySheetW(&h));
  // X is released although it was not made: each addref is paired with one release, whether or not
  // the create succeeded.
  EXPECT_EQ((std::vector<std::string>{"X addref", "B addref", "X create", "B create", "X release", "B release"}),
            g_callbacks);
  EXPECT_FALSE(DestroyPropertySheetPage(pages[0])) << "the sheet's pages went with it";
}

}  // namespace
}  // namespace pstest
