// Tree views: insertion, navigation, items, selection and expansion with their
// notifications, deletion, and a user's click.
#include <cstring>

#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::H;
using ctltest::Lines;
using ctltest::Take;

// Wraps the tree view's messages so that the tests read as operations on items. Insert builds the
// tree, Next and Children walk it, TextOf reads an item, and Select and Expand change it as a
// program would, without a mouse. Handles returned by Insert identify the items in the later
// calls. Expected lines carry 1060, the tree's id, and the fuller records are in H().tree.
class ControlsTreeTest : public ctltest::ControlsTest {
 protected:
  // Returns null when the tree refuses the item. New items go last among their siblings unless
  // told otherwise.
  HTREEITEM Insert(HTREEITEM parent, const std::u16string& text, HTREEITEM after = TVI_LAST, LPARAM param = 0) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = after;
    // Only the fields named in the mask are read, so state, image and child count keep their
    // defaults.
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The structure wants a writable pointer, though insertion only reads the text.
    in.item.pszText = const_cast<LPWSTR>(text.c_str());
    in.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(Send(IDC_TREE, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
  }
  // Flags that start from the tree itself, such as TVGN_ROOT or TVGN_CARET, need no item, hence
  // the null default.
  HTREEITEM Next(UINT flag, HTREEITEM h = nullptr) {
    return reinterpret_cast<HTREEITEM>(Send(IDC_TREE, TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(h)));
  }
  std::u16string TextOf(HTREEITEM h) {
    WCHAR buffer[64] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = h;
    item.pszText = buffer;
    item.cchTextMax = 64;
    // A handle the tree does not know gives "?", which makes a failed comparison readable.
    return Send(IDC_TREE, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? std::u16string(buffer) : u"?";
  }
  std::vector<std::u16string> Children(HTREEITEM parent) {
    std::vector<std::u16string> out;
    // Takes the first child and then follows its siblings until there is none. It goes one level
    // deep and works on collapsed items too.
    for (HTREEITEM h = Next(TVGN_CHILD, parent); h; h = Next(TVGN_NEXT, h)) out.push_back(TextOf(h));
    return out;
  }
  // False means the parent refused the change. Selecting the item that is already selected counts
  // as success.
  bool Select(HTREEITEM h) { return Send(IDC_TREE, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h)) != 0; }
  LRESULT Expand(HTREEITEM h, UINT how) { return Send(IDC_TREE, TVM_EXPAND, how, reinterpret_cast<LPARAM>(h)); }
};

TEST_F(ControlsTreeTest, ItemsGoWhereTheInsertionSays) {
  HTREEITEM b = Insert(TVI_ROOT, u"b");
  Insert(TVI_ROOT, u"a", TVI_FIRST);
  Insert(TVI_ROOT, u"d");
  // Sorting ignores case. At this point the items are a, b, d, and "C" goes between b and d. By
  // character code it would have come before "a".
  Insert(TVI_ROOT, u"C", TVI_SORT);
  // A null parent means the root, just as TVI_ROOT does. Given a sibling's handle, the item goes
  // directly after it.
  Insert(nullptr, u"b2", b);
  EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::u16string>{u"a", u"b", u"b2", u"C", u"d"}));
  HTREEITEM child = Insert(b, u"child");
  EXPECT_EQ(Next(TVGN_PARENT, child), b);
  // Items at the top level answer null for their parent, not TVI_ROOT.
  EXPECT_EQ(Next(TVGN_PARENT, b), nullptr);
  // Counts items at every depth: five at the top and one child.
  EXPECT_EQ(Send(IDC_TREE, TVM_GETCOUNT), 6);
  EXPECT_EQ(Insert(reinterpret_cast<HTREEITEM>(0x7777), u"orphan"), nullptr);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsTreeTest, NavigationFollowsWhatIsExpanded) {
  HTREEITEM a = Insert(TVI_ROOT, u"a");
  HTREEITEM a1 = Insert(a, u"a1");
  HTREEITEM a2 = Insert(a, u"a2");
  HTREEITEM b = Insert(TVI_ROOT, u"b");
  struct Row {
    UINT flag;
    HTREEITEM from;
    HTREEITEM expected;
  };
  // TVGN_CHILD and TVGN_NEXT follow the structure and reach hidden items. The VISIBLE flags follow
  // the rows on display, so while a is closed the row after it is b.
  const Row collapsed[] = {
      {TVGN_ROOT, nullptr, a}, {TVGN_NEXT, a, b},           {TVGN_PREVIOUS, b, a},     {TVGN_CHILD, a, a1},
      {TVGN_NEXT, a2, nullptr}, {TVGN_NEXTVISIBLE, a, b},   {TVGN_LASTVISIBLE, nullptr, b},
      {TVGN_FIRSTVISIBLE, nullptr, a}, {TVGN_NEXTVISIBLE, a1, nullptr},  // a1 is not shown
      {TVGN_CARET, nullptr, nullptr},
  };
  for (const Row& row : collapsed) EXPECT_EQ(Next(row.flag, row.from), row.expected) << row.flag;
  EXPECT_TRUE(Expand(a, TVE_EXPAND));
  // With a open the rows are a, a1, a2, b, and the visible steps now pass through the children in
  // both directions.
  const Row expanded[] = {
      {TVGN_NEXTVISIBLE, a, a1}, {TVGN_NEXTVISIBLE, a2, b}, {TVGN_PREVIOUSVISIBLE, b, a2}, {TVGN_PREVIOUSVISIBLE, a1, a},
  };
  for (const Row& row : expanded) EXPECT_EQ(Next(row.flag, row.from), row.expected) << row.flag;
}

TEST_F(ControlsTreeTest, ItemsAnswerWhatTheMaskAsks) {
  HTREEITEM h = Insert(TVI_ROOT, u"a long item text", TVI_LAST, 0x55);
  Insert(h, u"child");
  TVITEMEXW item{};
  WCHAR small[5] = {};
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_STATE;
  item.hItem = h;
  item.pszText = small;
  // The size includes the terminating null, so five characters hold "a lo" and the end.
  item.cchTextMax = 5;
  // Limits which state bits come back. The item is neither expanded nor bold, hence 0.
  item.stateMask = TVIS_EXPANDED | TVIS_BOLD;
  ASSERT_TRUE(Send(IDC_TREE, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(small), u"a lo");
  EXPECT_EQ(item.lParam, 0x55);
  EXPECT_EQ(item.cChildren, 1);
  EXPECT_EQ(item.iImage, 0);
  EXPECT_EQ(item.state, 0u);

  TVITEMW set{};
  set.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE;
  set.hItem = h;
  set.pszText = const_cast<LPWSTR>(u"renamed");
  set.state = TVIS_BOLD;
  set.stateMask = TVIS_BOLD;
  set.iImage = 3;
  ASSERT_TRUE(Send(IDC_TREE, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
  EXPECT_EQ(TextOf(h), u"renamed");
  // The last argument is the mask of bits asked for. Only the bold bit returns, as the item is not
  // selected.
  EXPECT_EQ(Send(IDC_TREE, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), TVIS_BOLD | TVIS_SELECTED), TVIS_BOLD);
  // A handle that names no item makes the call fail.
  item.hItem = reinterpret_cast<HTREEITEM>(0x1234);
  EXPECT_FALSE(Send(IDC_TREE, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsTreeTest, SelectingTellsTheParentBeforeAndAfter) {
  HTREEITEM a = Insert(TVI_ROOT, u"a", TVI_LAST, 1);
  HTREEITEM a1 = Insert(a, u"a1", TVI_LAST, 2);
  ASSERT_TRUE(Select(a));
  ASSERT_TRUE(Select(a1));  // its parent opens on the way
  // The first pair belongs to a. For a1 the parent item opens after TVN_SELCHANGING and before
  // TVN_SELCHANGED, so a handler of the second finds the new item already in view.
  EXPECT_EQ(Take(), (Lines{"notify 1060 TVN_SELCHANGING", "notify 1060 TVN_SELCHANGED", "notify 1060 TVN_SELCHANGING",
                           "notify 1060 TVN_ITEMEXPANDING", "notify 1060 TVN_ITEMEXPANDED",
                           "notify 1060 TVN_SELCHANGED"}));
  // Refers into the vector, so it must be read before another notification adds a record and
  // possibly moves the storage.
  const NMTREEVIEWW& changed = H().tree.back();
  EXPECT_EQ(changed.action, static_cast<UINT>(TVC_UNKNOWN));
  EXPECT_EQ(changed.itemOld.hItem, a);
  EXPECT_EQ(changed.itemOld.lParam, 1);
  EXPECT_EQ(changed.itemNew.hItem, a1);
  EXPECT_EQ(changed.itemNew.lParam, 2);
  EXPECT_TRUE(changed.itemNew.state & TVIS_SELECTED);
  EXPECT_EQ(Next(TVGN_CARET), a1);
  EXPECT_TRUE(Select(a1));  // already selected: nothing to tell
  EXPECT_TRUE(Take().empty());

  // Refusing TVN_SELCHANGING stops the change: the caret stays on a1 and no TVN_SELCHANGED
  // follows.
  H().notify_answer = [](const NMHDR& h) { return h.code == TVN_SELCHANGINGW ? 1 : 0; };
  EXPECT_FALSE(Select(a));
  EXPECT_EQ(Next(TVGN_CARET), a1);
  EXPECT_EQ(Take(), (Lines{"notify 1060 TVN_SELCHANGING"}));
}

TEST_F(ControlsTreeTest, ExpandingByMessageTellsOnlyTheFirstTime) {
  HTREEITEM a = Insert(TVI_ROOT, u"a");
  HTREEITEM leaf = Insert(TVI_ROOT, u"leaf");
  Insert(a, u"a1");
  struct Row {
    UINT how;
    LRESULT answer;
    Lines told;
  } rows[] = {
      {TVE_EXPAND, TRUE, {"notify 1060 TVN_ITEMEXPANDING", "notify 1060 TVN_ITEMEXPANDED"}},
      {TVE_EXPAND, TRUE, {}},   // already expanded
      {TVE_COLLAPSE, TRUE, {}},  // expanded once: no more notifications
      {TVE_COLLAPSE, FALSE, {}},
      {TVE_TOGGLE, TRUE, {}},
  };
  // Each row starts from the state the one before it left, so their order matters. Expanding an
  // open item still answers TRUE, while collapsing a closed one answers FALSE. The last row
  // toggles the item open again, which the state check below relies on.
  for (const Row& row : rows) {
    EXPECT_EQ(Expand(a, row.how), row.answer) << row.how;
    EXPECT_EQ(Take(), row.told) << row.how;
  }
  EXPECT_EQ(Send(IDC_TREE, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_EXPANDED | TVIS_EXPANDEDONCE),
            TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  EXPECT_FALSE(Expand(leaf, TVE_EXPAND));  // nothing to show
  // Take() leaves the tree records alone, so the first one is still that of the first expansion.
  EXPECT_EQ(H().tree.front().action, static_cast<UINT>(TVE_EXPAND));
}

TEST_F(ControlsTreeTest, DeletingTellsOfEveryItemAndMovesTheSelection) {
  HTREEITEM a = Insert(TVI_ROOT, u"a", TVI_LAST, 10);
  Insert(a, u"a1", TVI_LAST, 11);
  HTREEITEM b = Insert(TVI_ROOT, u"b", TVI_LAST, 20);
  Select(a);
  Take();
  // Clears the records of selecting a, so that the indexes below count from the deletion.
  H().tree.clear();
  ASSERT_TRUE(Send(IDC_TREE, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));
  // The selection moves to b first, while a still exists. The deletions follow, which puts them at
  // indexes 2 and 3 of the records.
  EXPECT_EQ(Take(), (Lines{"notify 1060 TVN_SELCHANGING", "notify 1060 TVN_SELCHANGED", "notify 1060 TVN_DELETEITEM",
                           "notify 1060 TVN_DELETEITEM"}));
  EXPECT_EQ(H().tree[2].itemOld.lParam, 11);  // the child first
  EXPECT_EQ(H().tree[3].itemOld.lParam, 10);
  EXPECT_EQ(Next(TVGN_CARET), b);
  EXPECT_EQ(Send(IDC_TREE, TVM_GETCOUNT), 1);
  // The handle is no longer valid once its item is gone.
  EXPECT_FALSE(Send(IDC_TREE, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));

  Insert(TVI_ROOT, u"c");
  // TVI_ROOT stands for every item. The two left, b and c, each get a TVN_DELETEITEM.
  ASSERT_TRUE(Send(IDC_TREE, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(Send(IDC_TREE, TVM_GETCOUNT), 0);
  EXPECT_EQ(Next(TVGN_CARET), nullptr);
  EXPECT_EQ(Next(TVGN_ROOT), nullptr);
  EXPECT_EQ(Take("notify 1060 TVN_DELETEITEM").size(), 2u);

  // Destroying the tree lets go of every item.
  Insert(TVI_ROOT, u"x");
  Take();
  DestroyWindow(Item(IDC_TREE));
  EXPECT_EQ(Take(), (Lines{"notify 1060 TVN_DELETEITEM"}));
}

TEST_F(ControlsTreeTest, TheFocusSelectsTheFirstItemShown) {
  HTREEITEM a = Insert(TVI_ROOT, u"a");
  Insert(TVI_ROOT, u"b");
  SetFocus(Item(IDC_TREE));
  EXPECT_EQ(Next(TVGN_CARET), a);
  // The selection is made before NM_SETFOCUS is sent, so a handler of that notification already
  // finds a caret item.
  EXPECT_EQ(Take("notify"), (Lines{"notify 1060 TVN_SELCHANGING", "notify 1060 TVN_SELCHANGED", "notify 1060 NM_SETFOCUS"}));
}

TEST_F(ControlsTreeTest, AUserClicksAnItemFoundByItsText) {
  HTREEITEM group = Insert(TVI_ROOT, u"Plain papers");
  Insert(group, u"Letter");
  HTREEITEM deep = Insert(Insert(group, u"Photo"), u"Glossy");
  // The search ignores case and goes into collapsed branches.
  ASSERT_TRUE(kv::host::SelectTreeItem(dialog_, IDC_TREE, u"GLOSSY"));
  EXPECT_EQ(Next(TVGN_CARET), deep);
  // The two expansion pairs are for "Plain papers" and "Photo", which have to open before the item
  // can be clicked. NM_CLICK comes before the selection changes, and the focus comes last.
  EXPECT_EQ(Take("notify"),
            (Lines{"notify 1060 TVN_ITEMEXPANDING", "notify 1060 TVN_ITEMEXPANDED", "notify 1060 TVN_ITEMEXPANDING",
                   "notify 1060 TVN_ITEMEXPANDED", "notify 1060 NM_CLICK", "notify 1060 TVN_SELCHANGING",
                   "notify 1060 TVN_SELCHANGED", "notify 1060 NM_SETFOCUS"}));
  EXPECT_EQ(H().tree.back().action, static_cast<UINT>(TVC_BYMOUSE));
  // Text that no item has gives FALSE.
  EXPECT_FALSE(kv::host::SelectTreeItem(dialog_, IDC_TREE, u"Envelope"));
}

TEST_F(ControlsTreeTest, ScrollingKeepsTheFirstVisibleItemWithinReach) {
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 20; ++i) items.push_back(Insert(TVI_ROOT, u"item " + std::u16string(1, u'a' + i)));
  const LRESULT shown = Send(IDC_TREE, TVM_GETVISIBLECOUNT);
  ASSERT_GT(shown, 0);
  // With all 20 items in view there would be nothing to scroll, and the checks below would prove
  // nothing.
  ASSERT_LT(shown, 20);
  Send(IDC_TREE, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[3]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[3]);
  // The last item can't become the top row. If 8 rows were shown, the first visible item would be
  // number 20 - 8 = 12.
  Send(IDC_TREE, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[19]));
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[20 - shown]);  // the last page stays full
  Send(IDC_TREE, WM_VSCROLL, SB_TOP);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), items[0]);
  RECT r{};
  // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it will fill. Copying
  // the bytes avoids writing a handle through a pointer of the wrong type.
  std::memcpy(&r, &items[2], sizeof(HTREEITEM));  // the item travels in the rectangle
  ASSERT_TRUE(Send(IDC_TREE, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)));
  // Two rows of 16 pixels lie above the third item. This holds only because SB_TOP scrolled back
  // to the start.
  EXPECT_EQ(r.top, 2 * 16);
}

TEST_F(ControlsTreeTest, AnImageListSetsTheItemHeight) {
  HIMAGELIST list = ImageList_Create(16, 24, ILC_COLOR24, 1, 1);
  // Answers the list used before, here none. The images are 24 pixels high, and the rows grow to
  // fit them.
  EXPECT_EQ(Send(IDC_TREE, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list)), 0);
  EXPECT_EQ(Send(IDC_TREE, TVM_GETITEMHEIGHT), 24);
  // Taking the list away returns it to the caller. The tree does not own it, so the test destroys
  // it at the end.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(IDC_TREE, TVM_SETIMAGELIST, TVSIL_NORMAL, 0)), list);
  // Answers the old height, which is still 24 although the image list is gone.
  EXPECT_EQ(Send(IDC_TREE, TVM_SETITEMHEIGHT, 19), 24);
  EXPECT_EQ(Send(IDC_TREE, TVM_GETITEMHEIGHT), 18);  // even unless TVS_NONEVENHEIGHT
  ImageList_Destroy(list);
}

}  // namespace
