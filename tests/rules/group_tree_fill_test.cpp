// The tree pickers filling a tree-view control: a tree-like window of the test records the
// items, the printer's options come from a small description's option tree and the user
// forms from the spooler.
#include <map>

#include "handler_fixture.h"
#include "platform/commctrl.h"
#include "rules/xml_group_tree.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// Keeps what a tree view is told: each insertion as "<n> <text> p<parent> l<level>" (p0
// for the root), image changes as "I<n>", expansions as "X<n>", first-visible as "V<n>".
class TestTree {
 public:
  // Keeps what the trace lines leave out: the handle given back, the item it was inserted after,
  // the mask and the images. The trace alone would not show a wrong sibling order.
  struct Inserted {
    ULONG_PTR handle;
    HTREEITEM after;
    UINT mask;
    int image;
    int selectedImage;
  };
  // Each test calls this, so the class is registered again every time. A repeated registration
  // fails, its result is ignored, and the window is created from the class already there.
  static HWND Create() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"KvGroupTreeTestTree";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, u"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                           nullptr);
  }
  // The records are static because the window procedure is static and has no object to reach them
  // through. They therefore serve one tree at a time.
  static std::vector<std::string>& Trace() { return trace_; }
  static std::vector<Inserted>& Items() { return items_; }
  // Turns a handle into the 1-based number of its insertion, or "?" for a handle this tree did not
  // give out since the last Forget.
  static std::string Number(ULONG_PTR h) {
    auto it = numbers_.find(h);
    return it == numbers_.end() ? "?" : std::to_string(it->second);
  }
  // All three are cleared together because numbers are derived from the size of items_. Numbering
  // then starts at 1 again, while the handles go on from where they were.
  static void Forget() {
    trace_.clear();
    items_.clear();
    numbers_.clear();
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case TVM_INSERTITEMW: {
        const auto* in = reinterpret_cast<const TVINSERTSTRUCTW*>(lp);
        // Handles stay unique across tests, as the last items are kept for the process.
        static ULONG_PTR next = 0x1000;
        // Never zero, which a caller would take for a failed insertion.
        next += 0x10;
        // Runs before the item is stored, hence the + 1. The trace line below needs the number
        // already entered.
        numbers_[next] = static_cast<int>(items_.size()) + 1;
        items_.push_back({next, in->hInsertAfter, in->item.mask, in->item.iImage, in->item.iSelectedImage});
        // A parent unknown to numbers_ shows as "p?", so an item hung below a stale handle is
        // visible in the trace.
        const std::string parent = in->hParent == TVI_ROOT ? "0" : Number(reinterpret_cast<ULONG_PTR>(in->hParent));
        trace_.push_back(Number(next) + " " + Narrow(in->item.pszText) + " p" + parent + " l" +
                         std::to_string(in->item.lParam));
        return static_cast<LRESULT>(next);
      }
      case TVM_SETITEMW: {
        const auto* item = reinterpret_cast<const TVITEMW*>(lp);
        // Recorded only when the message carries an image and both images are 0. Other item
        // changes succeed without a trace.
        if ((item->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) && item->iImage == 0 && item->iSelectedImage == 0)
          trace_.push_back("I" + Number(reinterpret_cast<ULONG_PTR>(item->hItem)));
        return TRUE;
      }
      case TVM_EXPAND:
        // Collapsing and toggling leave no trace; lp is the item's handle.
        if (wp == TVE_EXPAND) trace_.push_back("X" + Number(static_cast<ULONG_PTR>(lp)));
        return TRUE;
      case TVM_SELECTITEM:
        // An ordinary selection is answered but not recorded.
        if (wp == TVGN_FIRSTVISIBLE) trace_.push_back("V" + Number(static_cast<ULONG_PTR>(lp)));
        return TRUE;
      default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
  }
  static inline std::vector<std::string> trace_;
  static inline std::vector<Inserted> items_;
  static inline std::map<ULONG_PTR, int> numbers_;
};

// A feature whose options show names of their own: (keyword, display text).
std::string NamedFeature(const std::string& keyword,
                         const std::vector<std::pair<std::string, std::string>>& options) {
  // Writes the feature in the printer description's own syntax. The first option becomes the
  // default, so the list must not be empty.
  std::string text = "*Feature: " + keyword + "\n{\n    *Name: \"" + keyword + "\"\n";
  text += "    *DefaultOption: " + options.front().first + "\n";
  for (const auto& [k, name] : options) text += "    *Option: " + k + "\n    {\n        *Name: \"" + name + "\"\n    }\n";
  return text + "}\n";
}

// Joins a handler, a recording tree window and a rule engine. A test opens a printer, loads
// groups, lets a fill function run against tree_window_ and compares the whole trace, so the order
// of messages counts as much as the items.
class GroupTreeFillTest : public handlertest::HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    // The records outlive a test, so they are dropped before the new window can add to them.
    TestTree::Forget();
    tree_window_ = TestTree::Create();
    // The code under test finds the handler through this slot of the page context; a context
    // without it is refused, as AddOptionTreeItemResults shows.
    context_.apSlots[1] = &handler_;
  }
  void TearDown() override {
    DestroyWindow(tree_window_);
    TestTree::Forget();
    HandlerTest::TearDown();
  }
  // A printer with the paper sizes, media types and unit families of the tests.
  void OpenPrinter(const char* family = "ENGLISH") {
    AddPrinter();
    // Only these options are offered; other names in a group file are left out of the tree. The
    // 100-letter name of GLOSSY is there to be cut, and "My Form" is also the name under which the
    // tests add a user form.
    auto driver = handlertest::DriverFromText(
        NamedFeature("PaperSize", {{"LETTER", "Letter"}, {"A4", "A4"}, {"MYFORM", "My Form"}, {"BANNER", "Banner"}}) +
        NamedFeature("MediaType", {{"PLAIN", "Plain paper"}, {"GLOSSY", std::string(100, 'g')}}) +
        NamedFeature("KVPaperSizeTreeviewPopup", {{"METRIC", "Metric"}, {"ENGLISH", "English"}}));
    Choose(*driver, "KVPaperSizeTreeviewPopup", family);
    Open(driver);
  }
  void Load(const std::string& groups) {
    // In a helper, ASSERT only leaves the helper, so after a failed load the test goes on and
    // fails at its own checks.
    ASSERT_TRUE(engine_.LoadHelperXml(dir_.Write("g.xml", Model("<groups>" + groups + "</groups>")).c_str()));
  }
  void AddForm(LPCWSTR name) {
    // Sizes are in thousandths of a millimetre, so the form is 100 mm square and printable to its
    // edges.
    FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(name), {100000, 100000}, {0, 0, 100000, 100000}};
    ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  }

  HWND tree_window_ = nullptr;
  PageContext context_{};
  CXmlRuleEngine engine_;
  TempDir dir_;
};

TEST_F(GroupTreeFillTest, InsertTreeItemPlacesEachLevelBelowTheLastItemAbove) {
  // The parent is the latest item one level up: d, at level 2 after c at level 3, goes back below
  // A (p1), and e then goes below d (p4), not below b.
  const std::pair<const char16_t*, int> inserts[] = {{u"A", 1}, {u"b", 2}, {u"c", 3}, {u"d", 2},
                                                     {u"e", 3}, {u"F", 1}, {u"g", 2}};
  for (const auto& [text, level] : inserts) EXPECT_NE(InsertTreeItem(tree_window_, text, level), nullptr);
  const std::vector<std::string> want = {"1 A p0 l1", "2 b p1 l2", "I1", "3 c p2 l3", "I2", "4 d p1 l2", "I1",
                                         "5 e p4 l3", "I4", "6 F p0 l1", "7 g p6 l2", "I6"};
  EXPECT_EQ(TestTree::Trace(), want);
  const auto& items = TestTree::Items();
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    // Checks that all four flags are set and allows further ones.
    EXPECT_EQ(items[i].mask & (TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM),
              TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM);
    EXPECT_EQ(items[i].image, 0);
    EXPECT_EQ(items[i].selectedImage, 0);
    // Each goes after the item inserted just before it, whatever its level.
    if (i > 0) {
      EXPECT_EQ(reinterpret_cast<ULONG_PTR>(items[i].after), items[i - 1].handle);
    }
  }
}

TEST_F(GroupTreeFillTest, AddOptionTreeItemResults) {
  OpenPrinter();
  struct Case {
    const char16_t* feature;
    const char16_t* option;
    DWORD result;
    std::u16string display;
  };
  const Case cases[] = {
      {u"MediaType", u"PLAIN", kOptOk, u"Plain paper"},
      {u"MediaType", u"glossy", kOptOk, std::u16string(81, u'g')},  // keyword without regard to case; 81 kept
      {u"MediaType", u"TRANSPARENCY", kOptNoSuchName, u""},
      {u"PaperSize", u"MYFORM", kOptOk, u"My Form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.option));
    // Starts as null in each round, so a failed lookup shows as "<null>". A text that is given
    // belongs to the caller, who frees it with LocalFree.
    LPWSTR display = nullptr;
    EXPECT_EQ(AddOptionTreeItem(&context_, c.feature, c.option, &display), c.result);
    EXPECT_EQ(Str(display), c.result == kOptOk ? c.display : u"<null>");
    if (display) LocalFree(display);
  }
  // Without the option tree, or without a handler, nothing is found.
  LPWSTR display = nullptr;
  // First a context without a handler, then a handler without its parameter block. Both are bad
  // arguments, unlike the unknown option above, and neither sets the text.
  PageContext empty{};
  EXPECT_EQ(AddOptionTreeItem(&empty, u"MediaType", u"PLAIN", &display), kOptBadArgument);
  handler_.m_pOemCUIPParam = nullptr;
  EXPECT_EQ(AddOptionTreeItem(&context_, u"MediaType", u"PLAIN", &display), kOptBadArgument);
  EXPECT_EQ(display, nullptr);
}

TEST_F(GroupTreeFillTest, IsFormDefinedTellsUserFormsApart) {
  OpenPrinter();
  AddForm(u"My Form");
  struct Case {
    const char16_t* name;
    BOOL defined;
    // "my form" is found in spite of its case. Letter is defined but built in, so it is no user
    // form.
    BOOL user;
  } const cases[] = {{u"my form", TRUE, TRUE}, {u"Letter", TRUE, FALSE}, {u"Nowhere", FALSE, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    // 7 is neither TRUE nor FALSE, so the check also proves that the flag is written when the form
    // does not exist.
    BOOL user = 7;
    EXPECT_EQ(IsFormDefined(printer_, c.name, &user), c.defined);
    EXPECT_EQ(user, c.user);
  }
  BOOL user = 7;
  EXPECT_FALSE(IsFormDefined(nullptr, u"Letter", &user));
}

TEST_F(GroupTreeFillTest, MediaTypeTreeShowsOnlyOfferedTypes) {
  OpenPrinter();
  // TRANSPARENCY and CARDSTOCK are not among the printer's media types and get no item, so the
  // numbers run only to 4. Resource id 0 gives titles without text, which is why two blanks follow
  // 1 and 3.
  Load("<group><groupname>PaperType</groupname><resource_id>0</resource_id><name>PLAIN</name>"
       "<name>TRANSPARENCY</name><subgroup><resource_id>0</resource_id><name>GLOSSY</name><name>CARDSTOCK</name>"
       "</subgroup></group>");
  EXPECT_TRUE(FillMediaTypeGroupTree(engine_, tree_window_, &context_));
  const std::vector<std::string> want = {"1  p0 l1", "X1", "V1", "2 Plain paper p1 l2", "I1", "X1", "V1", "X1",
                                         "V1", "3  p1 l2", "I1", "4 " + std::string(81, 'g') + " p3 l3", "I3",
                                         "X3", "X1", "V1"};
  EXPECT_EQ(TestTree::Trace(), want);
}

TEST_F(GroupTreeFillTest, PaperSizeTreeByUnitFamilyThenUserForms) {
  // A name counts when its type is the chosen family or All and the printer offers it. Under
  // ENGLISH, A4 has the wrong family and LEDGER is not offered, which leaves Letter and Banner.
  const std::string groups =
      "<group><groupname>PaperSize</groupname>"
      "<subgroup><resource_id>0</resource_id><name type=\"METRIC\">A4</name><name type=\"ENGLISH\">LETTER</name>"
      "<name type=\"All\">BANNER</name><name type=\"ENGLISH\">LEDGER</name></subgroup>"
      "<subgroup><resource_id>0</resource_id><name type=\"METRIC\">A4</name></subgroup></group>";
  struct Case {
    const char* family;
    std::vector<std::string> trace;
  } const cases[] = {
      // The metric-only subgroup shows no title; the user form follows in a branch of its own.
      {"ENGLISH",
       {"1  p0 l1", "2 Letter p1 l2", "I1", "3 Banner p1 l2", "I1", "X1", "4  p0 l1", "5 My Form p4 l2", "I4",
        "X4"}},
      {"METRIC",
       {"1  p0 l1", "2 A4 p1 l2", "I1", "3 Banner p1 l2", "I1", "X1", "4  p0 l1", "5 A4 p4 l2", "I4", "X4",
        "6  p0 l1", "7 My Form p6 l2", "I6", "X6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    OpenPrinter(c.family);
    AddForm(u"My Form");
    Load(groups);
    // Starts the numbering at 1 for each case, as the expected traces need it.
    TestTree::Forget();
    EXPECT_TRUE(FillPaperSizeGroupTree(engine_, tree_window_, &context_));
    EXPECT_EQ(TestTree::Trace(), c.trace);
    // The next case starts from a fresh spooler.
    tree_.reset();
    ClosePrinter(printer_);
    printer_ = nullptr;
    // Without this the second case would meet the printer and the form added by the first.
    kv::host::ResetSpooler();
    std::error_code ec;
    // The overload with an error code does not throw; a directory that cannot be removed is passed
    // over.
    std::filesystem::remove_all(state_, ec);
  }
}

TEST_F(GroupTreeFillTest, PaperSizeTreeWithoutGroupsOrOptionTree) {
  OpenPrinter();
  AddForm(u"My Form");
  // No paper-size group: no branch of user forms either.
  Load("<group><groupname>PaperType</groupname><resource_id>0</resource_id><name>PLAIN</name></group>");
  // An empty result is still a success, and the existing user form alone does not open a branch.
  EXPECT_TRUE(FillPaperSizeGroupTree(engine_, tree_window_, &context_));
  EXPECT_TRUE(TestTree::Trace().empty());
  // Without the option tree nothing is offered, so nothing is added.
  Load("<group><groupname>PaperSize</groupname><subgroup><resource_id>0</resource_id>"
       "<name type=\"All\">LETTER</name></subgroup></group>");
  // Cutting the parameter block takes the option tree away from the handler, while the groups stay
  // loaded. Both fills answer TRUE and send the tree nothing.
  handler_.m_pOemCUIPParam = nullptr;
  EXPECT_TRUE(FillPaperSizeGroupTree(engine_, tree_window_, &context_));
  EXPECT_TRUE(FillMediaTypeGroupTree(engine_, tree_window_, &context_));
  EXPECT_TRUE(TestTree::Trace().empty());
}

}  // namespace
