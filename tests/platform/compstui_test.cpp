// The common property-sheet interface: the reasons its callers get and in which order, the
// handle tree that orders the pages, results handed up the tree, the start page, the tree
// page of a COMPROPSHEETUI with its item callback, and a sub-sheet opened from a sheet.
#include <cstring>

#include "tests/platform/propsheet_test_support.h"

namespace pstest {
namespace {

using kv::host::DescribeTreePage;
using kv::host::FindTreeItem;
using kv::host::PressSheetButton;

// A PFNPROPSHEETUI of the tests; lParamInit points at it.
struct Caller {
  explicit Caller(std::string n) : name(std::move(n)) {}
  std::string name;
  // What this returns is the answer to INIT. When it is empty, CallerProc answers 1 although no
  // page was added.
  std::function<LONG(PPROPSHEETUI_INFO)> init;  // adds the caller's pages
  LPWSTR title = nullptr;
  WORD header_flags = PSUIHDRF_EXACT_PTITLE;
  // Set on INIT and cleared on DESTROY, so page handlers and sheet scripts may call
  // pfnComPropSheet through it only between the two.
  PROPSHEETUI_INFO* info = nullptr;  // while the sheet is up
};

// Maps the handles of callers and pages to names, so that the log can be compared as text although
// handle values differ from run to run.
std::map<HANDLE, std::string>& Names() {
  static std::map<HANDLE, std::string> names;
  return names;
}
// Looks before it reads because operator[] would insert an empty name; a handle that was never
// named gives "?".
std::string NameOf(HANDLE h) { return Names().count(h) ? Names()[h] : "?"; }

// Serves every Caller: lParamInit tells which one is meant, while lparam changes its meaning with
// the reason. It is the init value, a header to fill in, a SETRESULT_INFO, or on DESTROY a plain
// number.
LONG CALLBACK CallerProc(PPROPSHEETUI_INFO info, LPARAM lparam) {
  auto* c = reinterpret_cast<Caller*>(info->lParamInit);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      Log().push_back(c->name + " init");
      EXPECT_EQ(info->lParamInit, lparam);
      c->info = info;
      Names()[info->hComPropSheet] = c->name;
      return c->init ? c->init(info) : 1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      Log().push_back(c->name + " header");
      auto* h = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lparam);
      h->pTitle = c->title;
      h->Flags = c->header_flags;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      const auto* r = reinterpret_cast<const SETRESULT_INFO*>(lparam);
      Log().push_back(c->name + " result " + NameOf(r->hSetResult) + " " + std::to_string(r->Result));
      // Storing the result here is what passes it on. A 7 set for page C reaches child first, and
      // root then gets 7 from child's handle.
      info->Result = static_cast<ULONG_PTR>(r->Result);
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      // In these tests the number is 1 after OK and 0 after Cancel or when no sheet came up.
      Log().push_back(c->name + " destroy " + std::to_string(lparam));
      c->info = nullptr;
      return 1;
    default:
      return -1;
  }
}

// Adds a test page below the caller and names its handle.
HANDLE AddPage(PPROPSHEETUI_INFO info, TestPage& page) {
  PROPSHEETPAGEW psp = PageRecord(page);
  // The function returns an integer that is really the new page's handle, with 0 for failure.
  auto h = reinterpret_cast<HANDLE>(
      info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&psp), 0));
  EXPECT_NE(nullptr, h) << page.name;
  Names()[h] = page.name;
  return h;
}

// Runs the child's INIT before it returns, so the child's pages can be counted straight away. The
// result is not checked here because one test expects null from a child that refuses. CallerProc
// names the child's handle itself, which is why no name is entered as in AddPage.
HANDLE AddCaller(PPROPSHEETUI_INFO info, Caller& child) {
  return reinterpret_cast<HANDLE>(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PFNPROPSHEETUIW,
                                                        reinterpret_cast<LPARAM>(CallerProc),
                                                        reinterpret_cast<LPARAM>(&child)));
}

class CommonUITest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The map is static and outlives a test, so names from an earlier test must go before handles
    // are entered again.
    Names().clear();
  }
  // Runs one sheet to its end. The script is queued first because CommonPropertySheetUIW returns
  // only when the sheet is over; by then the script has run, so it may capture the test's locals
  // by reference. Pass nullptr where no sheet is expected to appear.
  LONG Show(Caller& root, kv::host::SheetScript script, DWORD* result = nullptr) {
    if (script) kv::host::QueueSheetScript(std::move(script));
    return CommonPropertySheetUIW(nullptr, CallerProc, reinterpret_cast<LPARAM>(&root), result);
  }
  TestPage a{"A"}, b{"B"}, c{"C"}, d{"D"}, e{"E"};
};

// Follows one page from INIT to DESTROY. The page sets its result on the root's handle while it is
// applied, the root copies it into info->Result, and it comes back both as the return value and
// through the DWORD.
TEST_F(CommonUITest, TheCallerIsAskedInItsOrderAndTheResultComesBackUp) {
  HANDLE pageA = nullptr;
  Caller root{"root"};
  root.title = const_cast<LPWSTR>(u"KV4200");
  root.header_flags = PSUIHDRF_PROPTITLE;
  root.init = [&](PPROPSHEETUI_INFO info) {
    EXPECT_EQ(sizeof(PROPSHEETUI_INFO), info->cbSize);
    EXPECT_EQ(PROPSHEETUI_INFO_VERSION, info->Version);
    pageA = AddPage(info, a);
    return 1L;
  };
  a.on_apply = [&](HWND) {
    EXPECT_GT(root.info->pfnComPropSheet(root.info->hComPropSheet, CPSFUNC_SET_RESULT,
                                          reinterpret_cast<LPARAM>(pageA), CPSUI_OK),
              0);
  };
  // Starts at a value other than CPSUI_OK, so that the check below fails if nothing is written.
  DWORD result = 99;
  std::u16string caption;
  EXPECT_EQ(CPSUI_OK, Show(root,
                           [&](HWND sheet) {
                             caption = kv::host::WindowText(sheet);
                             PressSheetButton(sheet, PSBTN_OK);
                           },
                           &result));
  // PSUIHDRF_PROPTITLE has the word "Properties" added to the title, whereas the default of
  // Caller, PSUIHDRF_EXACT_PTITLE, takes the title as it is.
  EXPECT_EQ(u"KV4200 Properties", caption);
  EXPECT_EQ(static_cast<DWORD>(CPSUI_OK), result);
  // The header is asked for after INIT has added the pages but before page A is initialised. The 1
  // in the last two entries is CPSUI_OK.
  EXPECT_EQ((std::vector<std::string>{"root init", "root header", "A init", "A setactive", "A killactive",
                                      "A apply ok", "root result A 1", "root destroy 1"}),
            Log());
}

// Builds root with A, child (B, C), bad (E) and D. The tabs must come out in the order of a
// depth-first walk, A B C D, with E gone along with its caller.
TEST_F(CommonUITest, PagesFollowTheHandleTreeAndACallerThatAddsNothingIsGone) {
  Caller child{"child"}, bad{"bad"};
  HANDLE childHandle = nullptr, pageC = nullptr;
  child.init = [&](PPROPSHEETUI_INFO info) {
    AddPage(info, b);
    pageC = AddPage(info, c);
    return 1L;
  };
  bad.init = [&](PPROPSHEETUI_INFO info) {
    AddPage(info, e);
    // Returning 0 after adding E rejects the caller; the page it had already added must not stay
    // behind.
    return 0L;
  };
  Caller root{"root"};
  root.init = [&](PPROPSHEETUI_INFO info) {
    AddPage(info, a);
    childHandle = AddCaller(info, child);
    EXPECT_NE(nullptr, childHandle);
    EXPECT_EQ(nullptr, AddCaller(info, bad));
    AddPage(info, d);
    // With no handle the count covers the whole sheet: A, B, C and D make 4. With the child's
    // handle it covers what is below it, B and C.
    EXPECT_EQ(4, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_GET_PAGECOUNT, 0, 0));
    EXPECT_EQ(2, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_GET_PAGECOUNT,
                                       reinterpret_cast<LPARAM>(childHandle), 0));
    return 1L;
  };
  // Reports to the child's handle, not the root's, so the value has to climb one level by itself.
  c.on_apply = [&](HWND) {
    child.info->pfnComPropSheet(child.info->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(pageC), 7);
  };
  std::vector<std::u16string> tabs;
  Show(root, [&](HWND sheet) {
    tabs = Tabs(sheet);
    kv::host::SelectSheetTab(sheet, 2);
    // Drops the entries for opening the sheet and switching to C, so the log starts with what the
    // button causes.
    Log().clear();
    PressSheetButton(sheet, PSBTN_OK);
  });
  EXPECT_EQ((std::vector<std::u16string>{u"A", u"B", u"C", u"D"}), tabs);
  // Only A, the page shown first, and C, the page selected, are applied; B and D were never shown
  // and leave no entry.
  EXPECT_EQ((std::vector<std::string>{"C killactive", "A apply ok", "C apply ok", "child result C 7",
                                      "root result child 7", "child destroy 1", "root destroy 1"}),
            Log())
      << "the innermost caller is destroyed first";
}

// Each case builds the same tabs, A at 0, the tree page at 1 and B at 2, and differs only in how
// the start page is named.
TEST_F(CommonUITest, TheStartPageIsTheOneACallerNames) {
  struct Case {
    const char* name;
    std::function<void(PPROPSHEETUI_INFO, HANDLE pageB, HANDLE tree)> set;
    int start;
  };
  static OPTITEM item{};
  item.cbSize = sizeof(item);
  item.pName = const_cast<LPWSTR>(u"Item");
  COMPROPSHEETUI cps{};
  cps.cbSize = sizeof(cps);
  cps.hInstCaller = reinterpret_cast<HINSTANCE>(1);
  cps.pOptItem = &item;
  cps.cOptItem = 1;
  cps.pDlgPage = CPSUI_PDLGPAGE_DOCPROP;
  const Case cases[] = {
      {"nothing named", [](PPROPSHEETUI_INFO, HANDLE, HANDLE) {}, 0},
      {"a page", [](PPROPSHEETUI_INFO i, HANDLE pageB, HANDLE) {
         i->pfnComPropSheet(i->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, reinterpret_cast<LPARAM>(pageB), 0);
       }, 2},
      {"the tree page of the sheet", [](PPROPSHEETUI_INFO i, HANDLE, HANDLE) {
         // SSP_TVPAGE in place of a handle means the tree page of the sheet. The next case gives
         // the handle of the option tree first and SSP_TVPAGE second.
         i->pfnComPropSheet(i->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, SSP_TVPAGE, 0);
       }, 1},
      {"the tree page of an option tree", [](PPROPSHEETUI_INFO i, HANDLE, HANDLE tree) {
         i->pfnComPropSheet(i->hComPropSheet, CPSFUNC_SET_HSTARTPAGE, reinterpret_cast<LPARAM>(tree), SSP_TVPAGE);
       }, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Caller root{"root"};
    root.init = [&](PPROPSHEETUI_INFO info) {
      AddPage(info, a);
      LONG added = 0;
      auto tree = reinterpret_cast<HANDLE>(info->pfnComPropSheet(
          info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&cps), reinterpret_cast<LPARAM>(&added)));
      EXPECT_EQ(1, added);
      HANDLE pageB = AddPage(info, b);
      // Has to come last, since a case may need the handle of B or of the tree, and both exist
      // only now.
      k.set(info, pageB, tree);
      return 1L;
    };
    // No tab has index -1, so a script that never ran cannot pass for one that found the first
    // tab.
    int start = -1;
    std::vector<std::u16string> tabs;
    Show(root, [&](HWND sheet) {
      start = kv::host::DescribeSheet(sheet)->current;
      tabs = Tabs(sheet);
    });
    EXPECT_EQ(k.start, start);
    EXPECT_EQ((std::vector<std::u16string>{u"A", u"Advanced", u"B"}), tabs);
  }
}

// Two ways to end without a sheet. With no init the root answers 1 but adds nothing, so its header
// is still asked for before the call fails. An answer of -1 stops before the header. DESTROY comes
// with 0 in both.
TEST_F(CommonUITest, ASheetWithoutPagesIsNotShownButItsCallerIsDestroyed) {
  Caller root{"root"};
  EXPECT_EQ(ERR_CPSUI_NO_PROPSHEETPAGE, Show(root, nullptr));
  EXPECT_EQ((std::vector<std::string>{"root init", "root header", "root destroy 0"}), Log());
  Log().clear();
  root.init = [](PPROPSHEETUI_INFO) { return -1L; };
  EXPECT_EQ(ERR_CPSUI_GETLASTERROR, Show(root, nullptr));
  EXPECT_EQ((std::vector<std::string>{"root init", "root destroy 0"}), Log());
  EXPECT_TRUE(kv::host::SheetSessions().empty());
}

// ---- The tree page -------------------------------------------------------------------

std::vector<std::string> g_reasons;
// The answer ItemCallback gives to APPLYNOW. It is a global because the callback is a plain
// function and its parameter is not used to reach the test.
LONG g_answer = CPSUICB_ACTION_NONE;
// Logs each reason as a number; changes of a selection or check box add the item's index, found by
// subtracting pOptItem from pCurItem, and OldSel. "0 2 was 1" is thus a selection change of item
// 2, which stood at 1.
LONG CALLBACK ItemCallback(PCPSUICBPARAM p) {
  std::string entry = std::to_string(p->Reason);
  if (p->Reason == CPSUICB_REASON_SEL_CHANGED || p->Reason == CPSUICB_REASON_ECB_CHANGED)
    entry += " " + std::to_string(p->pCurItem - p->pOptItem) + " was " + std::to_string(p->OldSel);
  EXPECT_NE(nullptr, p->hDlg);
  g_reasons.push_back(entry);
  // Marks the item as changed and reports that below; the test then expects the page to have
  // cleared the mark again.
  if (p->Reason == CPSUICB_REASON_SEL_CHANGED) p->pCurItem->Flags |= OPTIF_CHANGED;
  return p->Reason == CPSUICB_REASON_APPLYNOW ? g_answer : CPSUICB_ACTION_OPTIF_CHANGED;
}

// A small option tree: a header with a list and a number below it, a hidden header with
// an item below it, an edit and an item that the sheet hides by its public id.
struct Tree {
  // The records point at one another inside this object: cps at items, items at the types, the
  // types at their parameters. A copy would still point into the original, so a Tree must stay
  // where it was built and outlive its sheet.
  OPTPARAM sizes[3]{};
  OPTTYPE list{}, number{}, edit{};
  OPTPARAM range[2]{}, editParams[2]{};
  EXTCHKBOX ecb{};
  // The edit item writes straight into this buffer. Its limit of six characters, zero included,
  // has to stay within these eight.
  WCHAR name[8] = u"abc";
  OPTITEM items[7]{};
  COMPROPSHEETUI cps{};

  Tree() {
    const char16_t* texts[] = {u"Letter", u"A4", u"Legal"};
    for (int i = 0; i < 3; ++i) {
      sizes[i].cbSize = sizeof(OPTPARAM);
      sizes[i].pData = const_cast<LPWSTR>(texts[i]);
    }
    // A4 can be seen but not chosen: selecting option 1 of Size must fail.
    sizes[1].Flags = OPTPF_DISABLED;
    // The 3 is the number of entries in sizes and must change with it. Items 1, 4 and 6 share this
    // type, but each has its own Sel.
    list = {sizeof(OPTTYPE), TVOT_LISTBOX, 0, 3, 0, sizes, 0, {}, {}};
    // For an up-down control the second parameter holds the limits, IconID the lowest and lParam
    // the highest value. Here that is 1 to 99, so a request for 500 ends at 99.
    range[1].IconID = 1;
    range[1].lParam = 99;
    number = {sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 0, range, 0, {}, {}};
    editParams[1].IconID = 6;  // five characters and the zero
    edit = {sizeof(OPTTYPE), TVOT_EDITBOX, 0, 2, 0, editParams, 0, {}, {}};
    ecb.cbSize = sizeof(ecb);
    ecb.pTitle = const_cast<LPWSTR>(u"Collated");
    // Fills the fields the items have in common. What it leaves out stays zero, so a list starts
    // at its first option. Level gives the depth: an item of level 2 belongs to the level 1 item
    // before it.
    auto item = [&](int i, BYTE level, const char16_t* n, POPTTYPE t, DWORD flags) {
      items[i].cbSize = sizeof(OPTITEM);
      items[i].Level = level;
      items[i].pName = const_cast<LPWSTR>(n);
      items[i].pOptType = t;
      items[i].Flags = flags;
    };
    item(0, 1, u"Paper", nullptr, 0);
    // Only Size and Copies carry OPTIF_CALLBACK, so changes to other items do not reach
    // ItemCallback.
    item(1, 2, u"Size", &list, OPTIF_CALLBACK);
    item(2, 2, u"&Copies", &number, OPTIF_CALLBACK);
    items[2].pExtChkBox = &ecb;
    items[2].Sel = 1;
    item(3, 1, u"Secret", nullptr, OPTIF_HIDE);
    // Has no hide flag of its own and is hidden only because its parent, Secret, is.
    item(4, 2, u"Below the secret", &list, 0);
    item(5, 1, u"Name", &edit, 0);
    items[5].pSel = name;
    item(6, 1, u"Orientation", &list, 0);
    // The id lets ShowTree hide this item through the sheet's hide bits, without OPTIF_HIDE.
    items[6].DMPubID = DMPUB_ORIENTATION;
    cps.cbSize = sizeof(cps);
    // Without this flag the items are shown disabled and refuse changes.
    cps.Flags = CPSUIF_UPDATE_PERMISSION;
    cps.hInstCaller = reinterpret_cast<HINSTANCE>(1);
    cps.pCallerName = const_cast<LPWSTR>(u"Options");
    cps.pfnCallBack = ItemCallback;
    cps.pOptItem = items;
    cps.cOptItem = 7;
    cps.pDlgPage = CPSUI_PDLGPAGE_TREEVIEWONLY;
  }
};

class TreePageTest : public CommonUITest {
 protected:
  void SetUp() override {
    CommonUITest::SetUp();
    // Both globals outlive a test, and one test leaves an answer that keeps sheets open.
    g_reasons.clear();
    g_answer = CPSUICB_ACTION_NONE;
  }
  // A sheet of the tree alone; the script gets its tree page.
  LONG ShowTree(std::function<void(HWND sheet, HWND page)> script) {
    Caller root{"root"};
    root.init = [&](PPROPSHEETUI_INFO info) {
      info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_DMPUB_HIDEBITS, MAKE_DMPUB_HIDEBIT(DMPUB_ORIENTATION), 0);
      // The name makes the result of the option tree appear in the log as "root result tree 1".
      Names()[reinterpret_cast<HANDLE>(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                             reinterpret_cast<LPARAM>(&tree.cps), 0))] = "tree";
      return 1L;
    };
    return Show(root, [&](HWND sheet) {
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      // A failed ASSERT leaves only this lambda, so the test's script does not run on a page that
      // is no tree.
      ASSERT_TRUE(kv::host::IsTreePage(page));
      EXPECT_TRUE(kv::host::DescribeSheet(sheet)->tabs[0].tree);
      script(sheet, page);
    });
  }
  // Built anew for each test, so a test may change it before it calls ShowTree.
  Tree tree;
};

TEST_F(TreePageTest, ItemsAreShownAsTheyStandAndHiddenOnesWithWhatIsBelowThem) {
  ShowTree([&](HWND sheet, HWND page) {
    EXPECT_EQ((std::vector<std::u16string>{u"Options"}), Tabs(sheet));
    std::vector<kv::host::TreeItemInfo> items = DescribeTreePage(page);
    // Hidden items are listed too, so an index here is the same as in tree.items.
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ(u"Letter", items[1].value);
    EXPECT_EQ((std::vector<bool>{false, true, false}), items[1].options_disabled);
    EXPECT_EQ(u"1", items[2].value);
    EXPECT_TRUE(items[2].has_check);
    EXPECT_EQ(u"abc", items[5].value);
    EXPECT_EQ((std::vector<bool>{false, false, false, true, true, false, true}),
              (std::vector<bool>{items[0].hidden, items[1].hidden, items[2].hidden, items[3].hidden, items[4].hidden,
                                 items[5].hidden, items[6].hidden}));
    // The search ignores case and the ampersand of "&Copies", but passes over hidden items, as the
    // -1 below shows.
    EXPECT_EQ(2, FindTreeItem(page, u"copies"));
    EXPECT_EQ(-1, FindTreeItem(page, u"Below the secret"));
  });
}

TEST_F(TreePageTest, ChangesRunTheCallbackAndOkAppliesAndReportsTheResult) {
  const LONG r = ShowTree([&](HWND sheet, HWND page) {
    // Matches "Legal" without regard to case and moves Sel from 0 to 2, which is logged as "0 1
    // was 0".
    EXPECT_TRUE(kv::host::SetTreeItemOption(page, 1, u"legal"));
    EXPECT_TRUE(kv::host::DescribeSheet(sheet)->apply_enabled);
    EXPECT_EQ(0u, tree.items[1].Flags & OPTIF_CHANGED) << "the page took the callback's change marks";
    EXPECT_FALSE(kv::host::SetTreeItemSelection(page, 1, 1)) << "a disabled option";
    EXPECT_FALSE(kv::host::SetTreeItemSelection(page, 1, 3)) << "no such option";
    EXPECT_FALSE(kv::host::SetTreeItemSelection(page, 4, 0)) << "a hidden item";
    // A number out of range is accepted and cut to the limit, unlike an option out of range, which
    // is refused.
    EXPECT_TRUE(kv::host::SetTreeItemSelection(page, 2, 500));
    EXPECT_EQ(99, tree.items[2].Sel) << "held to the item's range";
    EXPECT_TRUE(kv::host::SetTreeItemCheck(page, 2, true));
    EXPECT_TRUE(kv::host::SetTreeItemText(page, 5, u"abcdefgh"));
    EXPECT_EQ(std::u16string(u"abcde"), std::u16string(tree.name)) << "held to the buffer";
    Log().clear();
    PressSheetButton(sheet, PSBTN_OK);
  });
  EXPECT_EQ(CPSUI_OK, r);
  // The three refused selections left no entry. The check box entry says 99 because Copies had
  // been moved there just before.
  EXPECT_EQ((std::vector<std::string>{"7", "10", "0 1 was 0", "0 2 was 1", "2 2 was 99", "11", "6"}), g_reasons)
      << "the edit item has no callback";
  // The test sets no result itself; the tree page reports CPSUI_OK on its own when OK is pressed.
  EXPECT_EQ((std::vector<std::string>{"root result tree 1", "root destroy 1"}), Log());
}

TEST_F(TreePageTest, TheCallbackMayKeepTheSheetFromClosingAndItemsNeedPermission) {
  g_answer = CPSUICB_ACTION_NO_APPLY_EXIT;
  tree.cps.Flags = 0;
  const LONG r = ShowTree([&](HWND sheet, HWND page) {
    // Option 2 is an enabled one, so the refusal can only come from the missing update permission.
    EXPECT_FALSE(kv::host::SetTreeItemSelection(page, 1, 2));
    EXPECT_TRUE(DescribeTreePage(page)[1].disabled);
    PressSheetButton(sheet, PSBTN_OK);
    EXPECT_FALSE(kv::host::DescribeSheet(sheet)->ended);
    // OK was turned down by the callback and the sheet is still up; Cancel ends it so that
    // ShowTree can return.
    PressSheetButton(sheet, PSBTN_CANCEL);
  });
  EXPECT_EQ(CPSUI_CANCEL, r);
  EXPECT_EQ((std::vector<std::string>{"root destroy 0"}), std::vector<std::string>(Log().end() - 1, Log().end()));
}

// ---- A sub-sheet ---------------------------------------------------------------------

HANDLE g_inserted = nullptr;
// A caller whose only page is the Tree that lParamInit points at. It inserts the page by
// CPSFUNC_INSERT_PSUIPAGE_W instead of adding it, and answers 1 to reasons it does not handle.
LONG CALLBACK SubSheet(PPROPSHEETUI_INFO info, LPARAM lparam) {
  auto* t = reinterpret_cast<Tree*>(info->lParamInit);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      INSERTPSUIPAGE_INFO insert{};
      insert.cbSize = sizeof(insert);
      insert.Type = PSUIPAGEINSERT_PCOMPROPSHEETUI;
      insert.Mode = INSPSUIPAGE_MODE_INDEX;
      insert.dwData1 = reinterpret_cast<ULONG_PTR>(&t->cps);
      g_inserted = reinterpret_cast<HANDLE>(
          info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGE_W, 0, reinterpret_cast<LPARAM>(&insert)));
      return g_inserted ? 1 : -1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      const auto* r = reinterpret_cast<const SETRESULT_INFO*>(lparam);
      // Takes a result only from the page it inserted, then stores it so that it becomes the
      // result of the inner call.
      if (r->hSetResult != g_inserted) return -1;
      info->Result = static_cast<ULONG_PTR>(r->Result);
      Log().push_back("sub result " + std::to_string(r->Result));
      return 1;
    }
    default:
      return 1;
  }
}

TEST_F(CommonUITest, APageOpensASubSheetOfItsOwn) {
  Tree sub;
  sub.cps.pCallerName = const_cast<LPWSTR>(u"Color Settings");
  Caller root{"root"};
  root.init = [&](PPROPSHEETUI_INFO info) {
    AddPage(info, a);
    return 1L;
  };
  // The scripts nest like the sheets: the outer one queues the inner one and then opens the
  // sub-sheet, which blocks until the inner script has pressed OK. The outer sheet is cancelled
  // afterwards, yet the change made in the sub-sheet stays.
  kv::host::QueueSheetScript([&](HWND outer) {
    DWORD inner = 0;
    // As a button of page A does: the sub-sheet is modal to the page.
    kv::host::QueueSheetScript([&](HWND sheet) {
      EXPECT_EQ((std::vector<std::u16string>{u"Color Settings"}), Tabs(sheet));
      HWND page = PropSheet_GetCurrentPageHwnd(sheet);
      EXPECT_FALSE(IsWindowEnabled(outer)) << "the outer sheet waits";
      EXPECT_TRUE(kv::host::SetTreeItemOption(page, 1, u"Legal"));
      PressSheetButton(sheet, PSBTN_OK);
    });
    EXPECT_EQ(CPSUI_OK, CommonPropertySheetUIW(a.hwnd, SubSheet, reinterpret_cast<LPARAM>(&sub), &inner));
    EXPECT_EQ(static_cast<DWORD>(CPSUI_OK), inner);
    EXPECT_TRUE(IsWindowEnabled(outer));
    PressSheetButton(outer, PSBTN_CANCEL);
  });
  EXPECT_EQ(CPSUI_CANCEL, CommonPropertySheetUIW(nullptr, CallerProc, reinterpret_cast<LPARAM>(&root), nullptr));
  EXPECT_EQ(2, sub.items[1].Sel);
  EXPECT_NE(std::find(Log().begin(), Log().end(), "sub result 1"), Log().end());
  std::vector<kv::host::SheetSession> sessions = kv::host::SheetSessions();
  ASSERT_EQ(2u, sessions.size());
  // The inner sheet, depth 2, is listed before the outer one, depth 1.
  EXPECT_EQ(2, sessions[0].depth);
  EXPECT_EQ(1, sessions[1].depth);
}

TEST_F(CommonUITest, PagesComeAndGoWhileTheSheetIsUpAndDataBlocksAreKept) {
  Caller root{"root"};
  root.init = [&](PPROPSHEETUI_INFO info) {
    AddPage(info, a);
    AddPage(info, b);
    // This array is gone once init returns. The query made later from the script still finds the
    // 3, so the sheet must have kept its own copy under id 42.
    BYTE bytes[3] = {1, 2, 3};
    CPSUIDATABLOCK block{sizeof(bytes), bytes};
    EXPECT_EQ(3, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_DATABLOCK, reinterpret_cast<LPARAM>(&block), 42));
    return 1L;
  };
  Show(root, [&](HWND sheet) {
    PPROPSHEETUI_INFO info = root.info;
    HANDLE pageC = AddPage(info, c);
    EXPECT_EQ((std::vector<std::u16string>{u"A", u"B", u"C"}), Tabs(sheet));
    HANDLE pages[3]{};
    // Fills the array in tab order and returns the count, so pages[0] is A, the page deleted
    // below.
    EXPECT_EQ(3, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pages), 3));
    EXPECT_EQ(pageC, pages[2]);
    EXPECT_EQ(1, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_PSUIPAGE_TITLEW, reinterpret_cast<LPARAM>(pageC),
                                       reinterpret_cast<LPARAM>(u"Sea")));
    EXPECT_EQ((std::vector<std::u16string>{u"A", u"B", u"Sea"}), Tabs(sheet));
    EXPECT_EQ(1, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_DELETE_HCOMPROPSHEET, reinterpret_cast<LPARAM>(pages[0]), 0));
    EXPECT_EQ((std::vector<std::u16string>{u"B", u"Sea"}), Tabs(sheet));

    BYTE out[8]{};
    CPSUIDATABLOCK block{sizeof(out), out};
    // The buffer has room for 8 bytes, but the return value is the 3 that were stored. An id that
    // was never set gives 0.
    EXPECT_EQ(3, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_QUERY_DATABLOCK, reinterpret_cast<LPARAM>(&block), 42));
    EXPECT_EQ(3, out[2]);
    EXPECT_EQ(0, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_QUERY_DATABLOCK, reinterpret_cast<LPARAM>(&block), 7));
    EXPECT_EQ(ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED, info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_DO_APPLY_CPSUI, 0, 0));
  });
}

}  // namespace
}  // namespace pstest
