// List boxes and combo boxes: order, searching, errors, item data, what a user's
// choice tells the parent, owner drawing and a combo box's parts.
#include <algorithm>

#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::H;
using ctltest::Lines;
using ctltest::Take;

// The messages of one kind of box, so that one table serves both.
struct BoxKind {
  int id;
  // Both tables fill these by position. As they share one type, two swapped messages would still
  // compile and send the wrong request.
  UINT add, insert, find, find_exact, get_text, get_text_length, set_cursel, get_cursel, count;
};
// This box is unsorted, so its indexes follow the order of adding, which the search table relies
// on.
constexpr BoxKind kCombo{IDC_DROP_EDIT, CB_ADDSTRING, CB_INSERTSTRING, CB_FINDSTRING, CB_FINDSTRINGEXACT,
                         CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_SETCURSEL, CB_GETCURSEL, CB_GETCOUNT};
// A multiple-selection box: it can stand in for adding and searching, but it answers LB_SETCURSEL
// with an error.
constexpr BoxKind kList{IDC_MULTI_LIST, LB_ADDSTRING, LB_INSERTSTRING, LB_FINDSTRING, LB_FINDSTRINGEXACT,
                        LB_GETTEXT, LB_GETTEXTLEN, LB_SETCURSEL, LB_GETCURSEL, LB_GETCOUNT};

class ControlsListTest : public ctltest::ControlsTest {
 protected:
  // Answers the index at which the item ended up, which in a sorted box need not be the last.
  LRESULT Add(int id, UINT msg, const std::u16string& text) const { return SendText(id, msg, 0, text); }
  // Reads the whole box back in order. The messages that copy a text are given no buffer size, so
  // a test's items have to stay below 64 characters. An error count of -1 gives an empty list.
  std::vector<std::u16string> Items(int id, UINT count, UINT get_text) const {
    std::vector<std::u16string> out;
    const LRESULT n = Send(id, count);
    for (LRESULT i = 0; i < n; ++i) {
      WCHAR buffer[64] = {};
      Send(id, get_text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      out.emplace_back(buffer);
    }
    return out;
  }
  // Height of the whole window in pixels, borders included. For a dropping combo box that is the
  // closed box without its list.
  int Height(int id) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    return r.bottom - r.top;
  }
};

TEST_F(ControlsListTest, SortedBoxesInsertInOrderWithoutRegardToCase) {
  // Runs the same steps on a combo box and a list box, as both must sort alike.
  for (auto [id, add, count, get_text, insert] :
       {std::tuple{IDC_SORTED_LIST, CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXT, CB_INSERTSTRING},
        std::tuple{IDC_LIST, LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXT, LB_INSERTSTRING}}) {
    std::vector<LRESULT> at;
    for (const char16_t* text : {u"beta", u"Alpha", u"gamma", u"alpha2", u"BETA"}) at.push_back(Add(id, add, text));
    // Each number is the position at the moment of adding: beta 0, Alpha before it 0, gamma last
    // at 2, alpha2 between Alpha and beta at 1. BETA equals beta without regard to case and goes
    // behind it, at 3.
    EXPECT_EQ(at, (std::vector<LRESULT>{0, 0, 2, 1, 3})) << id;
    EXPECT_EQ(Items(id, count, get_text),
              (std::vector<std::u16string>{u"Alpha", u"alpha2", u"beta", u"BETA", u"gamma"}))
        << id;
    EXPECT_EQ(SendText(id, insert, 0, u"zulu"), 0) << id;  // inserting does not sort
  }
  EXPECT_TRUE(Take().empty());
}

// The search begins after the start index, wraps at the end and looks at the start item last. With
// apple 0, Banana 1, apricot 2 and banana split 3, a prefix search for "AP" from 0 finds 2. An
// exact one for "BANANA" from 1 passes 2, 3 and 0 before it returns to 1. An empty prefix fits the
// first item, and a start past the end, such as 10, counts as the top.
TEST_F(ControlsListTest, SearchesMatchAPrefixOrTheWholeTextFromAfterTheStart) {
  struct Row {
    bool exact;
    int start;
    std::u16string text;
    LRESULT found;
  } rows[] = {
      {false, -1, u"ap", 0}, {false, 0, u"AP", 2}, {false, 2, u"ap", 0},  // wraps to the top
      {true, -1, u"banana", 1}, {true, 1, u"BANANA", 1},                   // back to the start itself
      {false, 1, u"banana", 3}, {true, -1, u"ban", -1}, {false, -1, u"", 0}, {false, 10, u"ap", 0},
      {false, -1, u"cherry", -1},
  };
  for (const BoxKind& box : {kCombo, kList}) {
    for (const char16_t* text : {u"apple", u"Banana", u"apricot", u"banana split"}) Add(box.id, box.add, text);
    for (const Row& row : rows) {
      EXPECT_EQ(SendText(box.id, row.exact ? box.find_exact : box.find, static_cast<WPARAM>(row.start), row.text),
                row.found)
          << box.id << " " << row.exact << " " << row.start;
    }
  }
  // Selecting by prefix sets the selection and tells nobody.
  EXPECT_EQ(SendText(IDC_SORTED_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1), u"x"), CB_ERR);
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"Xylophone");
  EXPECT_EQ(SendText(IDC_SORTED_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1), u"x"), 0);
  EXPECT_EQ(Text(IDC_SORTED_LIST), u"Xylophone");
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsListTest, BadIndexesAnswerTheErrorValue) {
  // The single-selection list box takes the place of kList, because the loop needs a working
  // LB_SETCURSEL.
  for (const BoxKind& box : {kCombo, BoxKind{IDC_LIST, LB_ADDSTRING, LB_INSERTSTRING, LB_FINDSTRING,
                                             LB_FINDSTRINGEXACT, LB_GETTEXT, LB_GETTEXTLEN, LB_SETCURSEL,
                                             LB_GETCURSEL, LB_GETCOUNT}}) {
    Add(box.id, box.add, u"one");
    Add(box.id, box.add, u"two");
    WCHAR buffer[16] = {};
    EXPECT_EQ(Send(box.id, box.get_text_length, 2), -1) << box.id;
    EXPECT_EQ(Send(box.id, box.get_text, 5, reinterpret_cast<LPARAM>(buffer)), -1) << box.id;
    // A good index answers the number of characters copied, without the terminator.
    EXPECT_EQ(Send(box.id, box.get_text, 1, reinterpret_cast<LPARAM>(buffer)), 3) << box.id;
    EXPECT_EQ(Send(box.id, box.get_text_length, 1), 3) << box.id;
    // With two items 2 would still be a valid place, right behind the last; 3 is the first that
    // isn't.
    EXPECT_EQ(SendText(box.id, box.insert, 3, u"far"), -1) << box.id;
    EXPECT_EQ(Send(box.id, box.set_cursel, 1), 1) << box.id;
    EXPECT_EQ(Send(box.id, box.set_cursel, static_cast<WPARAM>(-1)), -1) << box.id;  // cleared, still -1
    EXPECT_EQ(Send(box.id, box.get_cursel), -1) << box.id;
  }
  // An index past the end: a combo box loses its selection, a list box keeps it.
  Send(IDC_DROP_EDIT, CB_SETCURSEL, 0);
  // A failed choice still changes the combo box: the selection made one line above is gone
  // afterwards.
  EXPECT_EQ(Send(IDC_DROP_EDIT, CB_SETCURSEL, 7), CB_ERR);
  EXPECT_EQ(Send(IDC_DROP_EDIT, CB_GETCURSEL), CB_ERR);
  Send(IDC_LIST, LB_SETCURSEL, 0);
  EXPECT_EQ(Send(IDC_LIST, LB_SETCURSEL, 7), LB_ERR);
  EXPECT_EQ(Send(IDC_LIST, LB_GETCURSEL), 0);
  EXPECT_EQ(Send(IDC_DROP_EDIT, CB_DELETESTRING, 9), CB_ERR);
  EXPECT_EQ(Send(IDC_DROP_EDIT, CB_GETITEMDATA, 9), CB_ERR);
  EXPECT_EQ(Send(IDC_DROP_EDIT, CB_SETITEMDATA, 9, 1), CB_ERR);
  EXPECT_TRUE(Take().empty());  // no selection message told anyone
}

TEST_F(ControlsListTest, ItemDataStaysWithItsItemAndDeletingTellsTheOwner) {
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"b");
  // 0xB0B is 2827 in decimal, the form in which the delete line shows it.
  Send(IDC_SORTED_LIST, CB_SETITEMDATA, 0, 0xB0B);
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"a");  // goes before it
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"c");
  // "a" was sorted in before "b", so the value is now found at index 1.
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETITEMDATA, 1), 0xB0B);
  Send(IDC_SORTED_LIST, CB_SETITEMDATA, 2, 0xC);
  // Selects "b", the item that carries the value, to follow it through the deletions.
  Send(IDC_SORTED_LIST, CB_SETCURSEL, 1);
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_DELETESTRING, 0), 2);  // the count left
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), 0);        // follows its item
  EXPECT_TRUE(Take().empty());                             // no data, no WM_DELETEITEM
  Send(IDC_SORTED_LIST, CB_DELETESTRING, 0);
  // A delete line holds the box's id, the item's index and its data. Deleting the selected item
  // also clears the selection and the text shown.
  EXPECT_EQ(Take(), (Lines{"delete 1030 0 2827"}));
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Text(IDC_SORTED_LIST), u"");
  Send(IDC_SORTED_LIST, CB_RESETCONTENT);
  // The item left is "c", whose 0xC reads as 12.
  EXPECT_EQ(Take(), (Lines{"delete 1030 0 12"}));
  // Destroying the box lets go of the rest.
  Add(IDC_LIST, LB_ADDSTRING, u"x");
  Send(IDC_LIST, LB_SETITEMDATA, 0, 7);
  DestroyWindow(Item(IDC_LIST));
  EXPECT_EQ(Take(), (Lines{"delete 1040 0 7"}));
}

TEST_F(ControlsListTest, AUserChoiceTellsTheParentAsItDoesOnWindows) {
  for (const char16_t* text : {u"one", u"two", u"three"}) {
    Add(IDC_SORTED_LIST, CB_ADDSTRING, text);
    Add(IDC_SIMPLE_COMBO, CB_ADDSTRING, text);
    Add(IDC_LIST, LB_ADDSTRING, text);
    Add(IDC_MULTI_LIST, LB_ADDSTRING, text);
  }
  // The box is sorted into one, three, two, so index 2 is "two".
  ASSERT_TRUE(kv::host::ChooseEntry(dialog_, IDC_SORTED_LIST, 2));
  // CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP.
  EXPECT_EQ(Take(), (Lines{"command 1030 3", "command 1030 7", "command 1030 1", "command 1030 9", "command 1030 8"}));
  EXPECT_EQ(Text(IDC_SORTED_LIST), u"two");
  EXPECT_FALSE(Send(IDC_SORTED_LIST, CB_GETDROPPEDSTATE));

  // There is no entry 3. The list still drops and closes again, but with a cancel in place of the
  // choice. CBN_SETFOCUS is absent because the box already has the focus.
  EXPECT_FALSE(kv::host::ChooseEntry(dialog_, IDC_SORTED_LIST, 3));
  EXPECT_EQ(Take(), (Lines{"command 1030 7", "command 1030 10", "command 1030 8"}));  // ... CBN_SELENDCANCEL
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), 2);

  ASSERT_TRUE(kv::host::ChooseEntryByText(dialog_, IDC_SIMPLE_COMBO, u"THREE"));
  // The list of a simple combo box stays open, so there is no dropping or closing to report.
  // CBN_SELENDOK comes before CBN_SELCHANGE here, the reverse of the drop-down list above. The
  // prefix leaves out what other controls said.
  EXPECT_EQ(Take("command 1033"), (Lines{"command 1033 9", "command 1033 1"}));
  EXPECT_EQ(Text(IDC_SIMPLE_COMBO), u"three");

  ASSERT_TRUE(kv::host::ChooseEntry(dialog_, IDC_LIST, 0));
  EXPECT_EQ(Take(), (Lines{"command 1040 1"}));
  EXPECT_EQ(Send(IDC_LIST, LB_GETCURSEL), 0);

  // A multiple-selection list box toggles the entry.
  ASSERT_TRUE(kv::host::ChooseEntry(dialog_, IDC_MULTI_LIST, 1));
  ASSERT_TRUE(kv::host::ChooseEntry(dialog_, IDC_MULTI_LIST, 2));
  // The second choice of entry 1 takes it back, which leaves entry 2 alone selected. All three
  // choices report a change.
  ASSERT_TRUE(kv::host::ChooseEntry(dialog_, IDC_MULTI_LIST, 1));
  EXPECT_EQ(Take(), (Lines{"command 1042 1", "command 1042 1", "command 1042 1"}));
  EXPECT_EQ(Send(IDC_MULTI_LIST, LB_GETSELCOUNT), 1);
  int selected[4] = {};
  EXPECT_EQ(Send(IDC_MULTI_LIST, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 1);
  EXPECT_EQ(selected[0], 2);
  EXPECT_EQ(Send(IDC_MULTI_LIST, LB_SETCURSEL, 0), LB_ERR);
  // An index of -1 addresses all entries at once, so the count below is 3.
  EXPECT_EQ(Send(IDC_MULTI_LIST, LB_SETSEL, TRUE, -1), 0);
  EXPECT_EQ(Send(IDC_MULTI_LIST, LB_GETSELCOUNT), 3);
  EXPECT_EQ(Send(IDC_LIST, LB_GETSELCOUNT), LB_ERR);
  EXPECT_FALSE(kv::host::ChooseEntryByText(dialog_, IDC_LIST, u"four"));
}

TEST_F(ControlsListTest, TheOwnerMayFillTheListWhenItDrops) {
  // Adds the entry while CBN_DROPDOWN is being handled. The choice can only succeed if the search
  // for "LATE" takes place after the owner has answered; a search beforehand would see "zero"
  // alone.
  H().on_command = [](HWND d, WPARAM w, LPARAM) {
    if (HIWORD(w) == CBN_DROPDOWN) SendDlgItemMessageW(d, LOWORD(w), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"late"));
  };
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"zero");
  ASSERT_TRUE(kv::host::ChooseEntryByText(dialog_, IDC_SORTED_LIST, u"LATE"));
  // "late" sorts before "zero".
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), 0);
  EXPECT_EQ(Text(IDC_SORTED_LIST), u"late");
}

TEST_F(ControlsListTest, ADropDownListShowsOnlyItsItems) {
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"Letter");
  Add(IDC_SORTED_LIST, CB_ADDSTRING, u"A4");
  // The text selects the item it matches without regard to case, and the box then shows the item's
  // own spelling. "A4" sorts first, so "Letter" is at 1.
  EXPECT_TRUE(SetDlgItemTextW(dialog_, IDC_SORTED_LIST, u"letter"));
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), 1);
  EXPECT_EQ(Text(IDC_SORTED_LIST), u"Letter");
  // Sent as a message to get at the answer. A text that no item has is refused and leaves the
  // selection as it was.
  EXPECT_EQ(SendText(IDC_SORTED_LIST, WM_SETTEXT, 0, u"Legal"), CB_ERR);
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETCURSEL), 1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsListTest, ADropDownComboBoxHasAnEditOfItsOwn) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(Item(IDC_DROP_EDIT), &info));
  HWND edit = info.hwndItem;
  ASSERT_NE(edit, Item(IDC_DROP_EDIT));
  EXPECT_EQ(GetParent(edit), Item(IDC_DROP_EDIT));
  EXPECT_EQ(GetDlgCtrlID(edit), 1001);
  EXPECT_EQ(info.hwndCombo, Item(IDC_DROP_EDIT));
  // The box reports no separate window for its list.
  EXPECT_EQ(info.hwndList, nullptr);

  ASSERT_TRUE(kv::host::TypeText(dialog_, IDC_DROP_EDIT, u"ab"));
  // CBN_SETFOCUS, then CBN_EDITUPDATE and CBN_EDITCHANGE for each character.
  EXPECT_EQ(Take(), (Lines{"command 1031 3", "command 1031 6", "command 1031 5", "command 1031 6", "command 1031 5"}));
  EXPECT_EQ(Text(IDC_DROP_EDIT), u"ab");
  // An item is needed to show that selecting one writes its text into the inner edit, and does so
  // without the edit notifications that typing caused.
  Add(IDC_DROP_EDIT, CB_ADDSTRING, u"chosen");
  Send(IDC_DROP_EDIT, CB_SETCURSEL, 0);
  EXPECT_EQ(Text(IDC_DROP_EDIT), u"chosen");
  EXPECT_EQ(kv::host::WindowText(edit), u"chosen");
  EXPECT_TRUE(Take().empty());
  // Moving to another control takes the focus from the inner edit, but the notification carries
  // the combo box's id.
  SetFocus(Item(IDC_EDIT));
  EXPECT_EQ(Take("command 1031"), (Lines{"command 1031 4"}));  // CBN_KILLFOCUS

  // A drop-down list shows its selection itself.
  ASSERT_TRUE(GetComboBoxInfo(Item(IDC_SORTED_LIST), &info));
  EXPECT_EQ(info.hwndItem, Item(IDC_SORTED_LIST));
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETEDITSEL), CB_ERR);
  // A record of the wrong size is refused, even though the same call has just worked.
  info.cbSize = 10;
  EXPECT_FALSE(GetComboBoxInfo(Item(IDC_SORTED_LIST), &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ControlsListTest, ADroppingComboBoxIsAsTallAsItsField) {
  EXPECT_EQ(Height(IDC_SORTED_LIST), 21);
  // Index -1 asks for the field and index 0 for an item of the list. The closed box is 6 pixels
  // taller than its field: 15 and 6 make 21.
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 15);
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_GETITEMHEIGHT, 0), 13);
  RECT dropped{};
  Send(IDC_SORTED_LIST, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // 60 * 13 / 8 is 97.5, which rounds to 98.
  EXPECT_EQ(dropped.bottom - dropped.top, 98);  // the template's 60 dialog units
  // The height given to a dropping combo box goes to the dropped rectangle, so 200 appears there
  // while the closed box stays at 21.
  MoveWindow(Item(IDC_SORTED_LIST), 0, 0, 150, 200, TRUE);
  EXPECT_EQ(Height(IDC_SORTED_LIST), 21);
  Send(IDC_SORTED_LIST, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 200);
  // Answers the width in force. The request for 20 gives way to the 150 just set by MoveWindow.
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_SETDROPPEDWIDTH, 20), 150);  // never narrower than the box
  EXPECT_EQ(Send(IDC_SORTED_LIST, CB_SETDROPPEDWIDTH, 300), 300);
  EXPECT_EQ(Height(IDC_SIMPLE_COMBO), 65);  // a simple combo box keeps its list in view
}

TEST_F(ControlsListTest, OwnerDrawnBoxesAreMeasuredWhenMadeAndDrawnWhenPainted) {
  // While the dialog was made.
  std::vector<std::pair<UINT, int>> measured;
  // itemID is unsigned, so the cast brings back the -1 that stands for the combo box's field. The
  // combo box asks about its field and then its items; the list box has no field and asks once.
  for (const MEASUREITEMSTRUCT& m : H().measures) measured.emplace_back(m.CtlID, static_cast<int>(m.itemID));
  EXPECT_EQ(measured, (std::vector<std::pair<UINT, int>>{{IDC_OWNER_COMBO, -1}, {IDC_OWNER_COMBO, 0},
                                                         {IDC_OWNER_LIST, 0}}));
  EXPECT_EQ(H().measures[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(H().measures[2].CtlType, static_cast<UINT>(ODT_LISTBOX));

  Add(IDC_OWNER_COMBO, CB_ADDSTRING, u"first");
  Add(IDC_OWNER_COMBO, CB_ADDSTRING, u"second");
  Add(IDC_OWNER_LIST, LB_ADDSTRING, u"a");
  Add(IDC_OWNER_LIST, LB_ADDSTRING, u"b");
  Send(IDC_OWNER_LIST, LB_SETCURSEL, 1);
  // Settles the drawing still pending from the creation and the new items, so that the counts
  // below belong to a single change.
  Paint();
  H().draws.clear();
  InvalidateRect(Item(IDC_OWNER_COMBO), nullptr, TRUE);
  Paint();
  ASSERT_EQ(H().draws.size(), 1u);
  EXPECT_EQ(static_cast<int>(H().draws[0].itemID), -1);  // nothing selected
  EXPECT_TRUE(H().draws[0].itemState & ODS_COMBOBOXEDIT);
  H().draws.clear();
  // No InvalidateRect this time: the new selection has to cause the repaint by itself.
  Send(IDC_OWNER_COMBO, CB_SETCURSEL, 1);
  Paint();
  ASSERT_EQ(H().draws.size(), 1u);
  EXPECT_EQ(H().draws[0].itemID, 1u);
  EXPECT_EQ(H().draws[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));

  H().draws.clear();
  InvalidateRect(Item(IDC_OWNER_LIST), nullptr, TRUE);
  Paint();
  // A list box sends one draw item per entry, whereas the closed combo box sent one for its field.
  ASSERT_EQ(H().draws.size(), 2u);
  EXPECT_EQ(H().draws[0].itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(H().draws[1].itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  // The second entry starts one item height, 13 pixels, below the first.
  EXPECT_EQ(H().draws[1].rcItem.top, 13);
}

TEST_F(ControlsListTest, TheMeasuredHeightIsTheItemHeight) {
  // The fixture's dialog was measured when it was made, so the UI and the record are started
  // afresh. The height has to be set before CreateDialogParamW, as the questions are asked during
  // creation. From here on the test uses d and not dialog_.
  kv::host::ResetUi();
  H() = ctltest::Heard{};
  H().measure_height = 20;
  HWND d = CreateDialogParamW(ctltest::ControlsModule(), MAKEINTRESOURCEW(IDD_CONTROLS), nullptr,
                              ctltest::RecordingDlgProc, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SendDlgItemMessageW(d, IDC_OWNER_COMBO, CB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_EQ(SendDlgItemMessageW(d, IDC_OWNER_COMBO, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
  EXPECT_EQ(SendDlgItemMessageW(d, IDC_OWNER_LIST, LB_GETITEMHEIGHT, 0, 0), 20);
  RECT r{};
  GetWindowRect(GetDlgItem(d, IDC_OWNER_COMBO), &r);
  // The measured field of 20 and the same 6 pixels around it as in an ordinary box.
  EXPECT_EQ(r.bottom - r.top, 26);
}

TEST_F(ControlsListTest, OwnerDrawnBoxesWithoutStringsSortThroughTheOwner) {
  // Without CBS_HASSTRINGS the box keeps no texts: the lParam of CB_ADDSTRING is the item's data,
  // and CBS_SORT has to ask the parent to compare. Being a child of dialog_ brings those questions
  // to the recorder.
  HWND combo = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, 0, 0,
                               100, 100, dialog_, reinterpret_cast<HMENU>(1099), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  // Drops what making the box recorded.
  Take();
  for (LPARAM data : {30, 10, 20}) SendMessageW(combo, CB_ADDSTRING, 0, data);
  EXPECT_FALSE(Take("compare 1099").empty());
  std::vector<LRESULT> order;
  for (int i = 0; i < 3; ++i) order.push_back(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30}));
  // The search takes data as well, so 20 is found at its sorted place, 1.
  EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 20), 1);
  DestroyWindow(combo);
  Lines deleted = Take("delete");
  // The order in which a destroyed box lets go of its items is left open, so the lines are
  // compared sorted. Their indexes still show which item had which value.
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (Lines{"delete 1099 0 10", "delete 1099 1 20", "delete 1099 2 30"}));
}

}  // namespace
