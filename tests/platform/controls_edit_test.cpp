// Edits: what a new text and what typing tell the parent, limits, ES_NUMBER,
// selections and the modification flag.
#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::Lines;
using ctltest::Take;

// Checks how edits take new texts, typing, replacements and selections, and which notifications
// reach the parent on the way. A text set by the program, one typed through kv::host::TypeText and
// one put in with EM_REPLACESEL follow different rules for limits, digits and the modification
// flag, so the tests set them against each other. EN_UPDATE comes before EN_CHANGE for one and the
// same change, and the pair is compared in that order. Take() empties the record, so each
// comparison starts where the last one ended.
constexpr const char* kUpdate = "command 1020 1024";  // EN_UPDATE
constexpr const char* kChange = "command 1020 768";   // EN_CHANGE

class ControlsEditTest : public ctltest::ControlsTest {
 protected:
  // Reads both ends through the pointers, which carry 32 bits each; the message's own return value
  // packs them into 16.
  std::pair<DWORD, DWORD> Selection(int id) const {
    DWORD from = 0;
    DWORD to = 0;
    Send(id, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
  }
};

TEST_F(ControlsEditTest, ANewTextTellsTheParentAtOnceAndIsNotAUsersChange) {
  // Raised first, so that the FALSE below shows the new text clearing it.
  Send(IDC_EDIT, EM_SETMODIFY, TRUE);
  EXPECT_TRUE(SetDlgItemTextW(dialog_, IDC_EDIT, u"hello"));
  EXPECT_EQ(Take(), (Lines{kUpdate, kChange}));
  EXPECT_EQ(Text(IDC_EDIT), u"hello");
  EXPECT_EQ(Send(IDC_EDIT, EM_GETMODIFY), FALSE);
  EXPECT_EQ(Selection(IDC_EDIT), std::make_pair(DWORD{0}, DWORD{0}));
  // Not even the same text goes unannounced; a multi-line edit stays quiet.
  SetDlgItemTextW(dialog_, IDC_EDIT, u"hello");
  EXPECT_EQ(Take(), (Lines{kUpdate, kChange}));
  SetDlgItemTextW(dialog_, IDC_MULTI, u"one\r\ntwo");
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsEditTest, TypingChangesTheTextACharacterAtATime) {
  SetDlgItemTextW(dialog_, IDC_EDIT, u"old");
  Take();
  ASSERT_TRUE(kv::host::TypeText(dialog_, IDC_EDIT, u"ab"));
  EXPECT_EQ(Text(IDC_EDIT), u"ab");  // the old text was selected and replaced
  // Focus, then one pair per character. Replacing the selected "old" with "a" counts as a single
  // change.
  EXPECT_EQ(Take(), (Lines{"command 1020 256", kUpdate, kChange, kUpdate, kChange}));  // EN_SETFOCUS first
  EXPECT_EQ(Send(IDC_EDIT, EM_GETMODIFY), TRUE);
  // The last argument keeps the present text. "ab" grows to "abc", two backspaces leave "a", and d
  // makes "ad"; the undo then takes back the d alone.
  ASSERT_TRUE(kv::host::TypeText(dialog_, IDC_EDIT, u"c\b\bd", false));
  EXPECT_EQ(Text(IDC_EDIT), u"ad");
  EXPECT_EQ(Send(IDC_EDIT, EM_CANUNDO), TRUE);
  Send(IDC_EDIT, EM_UNDO);
  EXPECT_EQ(Text(IDC_EDIT), u"a");
}

TEST_F(ControlsEditTest, ANumberEditRefusesWhatIsNotADigitTyped) {
  ASSERT_TRUE(kv::host::TypeText(dialog_, IDC_NUMBER, u"1a2-3 "));
  EXPECT_EQ(Text(IDC_NUMBER), u"123");
  // The three digits bring three pairs after the focus line; the refused characters bring none.
  EXPECT_EQ(Take(), (Lines{"command 1021 256", "command 1021 1024", "command 1021 768", "command 1021 1024",
                           "command 1021 768", "command 1021 1024", "command 1021 768"}));
  // Replacing the selection is not typing.
  SendText(IDC_NUMBER, EM_REPLACESEL, TRUE, u"x");
  EXPECT_EQ(Text(IDC_NUMBER), u"123x");
}

TEST_F(ControlsEditTest, TheLimitBoundsTypingAndReplacingButNotANewText) {
  Send(IDC_EDIT, EM_LIMITTEXT, 3);
  EXPECT_EQ(Send(IDC_EDIT, EM_GETLIMITTEXT), 3);
  kv::host::TypeText(dialog_, IDC_EDIT, u"abcd");
  EXPECT_EQ(Text(IDC_EDIT), u"abc");
  EXPECT_EQ(Take("command 1020 1281"), (Lines{"command 1020 1281"}));  // EN_MAXTEXT once
  // Nothing is selected and "abc" already fills the limit of 3, so there is no room for "zz".
  SendText(IDC_EDIT, EM_REPLACESEL, FALSE, u"zz");
  EXPECT_EQ(Text(IDC_EDIT), u"abc");
  Send(IDC_EDIT, EM_SETSEL, 1, 2);
  // Replacing the selected "b" frees one place, which X takes; Y and Z are cut off.
  SendText(IDC_EDIT, EM_REPLACESEL, FALSE, u"XYZ");
  EXPECT_EQ(Text(IDC_EDIT), u"aXc");
  SetDlgItemTextW(dialog_, IDC_EDIT, u"longer than three");
  EXPECT_EQ(Text(IDC_EDIT), u"longer than three");

  struct Row {
    int id;
    WPARAM set;
    LRESULT got;
  } rows[] = {{IDC_EDIT, 0, 0x7FFFFFFE}, {IDC_MULTI, 0, static_cast<LRESULT>(0xFFFFFFFFu)}, {IDC_EDIT, 40, 40}};
  for (const Row& row : rows) {
    Send(row.id, EM_LIMITTEXT, row.set);
    EXPECT_EQ(Send(row.id, EM_GETLIMITTEXT), row.got) << row.id;
  }
  EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_NUMBER, EM_GETLIMITTEXT, 0, 0), 32767);
}

TEST_F(ControlsEditTest, SelectionsAreKeptWithinTheText) {
  SetDlgItemTextW(dialog_, IDC_EDIT, u"abcdef");
  struct Row {
    int start;
    int end;
    DWORD from;
    DWORD to;
  } rows[] = {
      {0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 100, 3, 6},
      {-1, 0, 6, 6},  // -1 only deselects, the caret staying
  };
  // The rows run in order on one edit: the last one expects 6 because the row before it left the
  // caret there.
  for (const Row& row : rows) {
    Send(IDC_EDIT, EM_SETSEL, static_cast<WPARAM>(row.start), row.end);
    EXPECT_EQ(Selection(IDC_EDIT), std::make_pair(row.from, row.to)) << row.start << "," << row.end;
  }
  Send(IDC_EDIT, EM_SETSEL, 1, 3);
  SendText(IDC_EDIT, EM_REPLACESEL, FALSE, u"-");
  EXPECT_EQ(Text(IDC_EDIT), u"a-def");
  // "bc" gave way to one character, so the caret stands behind it at 2.
  EXPECT_EQ(Send(IDC_EDIT, EM_GETSEL), MAKELRESULT(2, 2));
}

TEST_F(ControlsEditTest, ReadOnlyEditsRefuseTheUser) {
  SetDlgItemTextW(dialog_, IDC_READ_ONLY, u"fixed");
  EXPECT_FALSE(kv::host::TypeText(dialog_, IDC_READ_ONLY, u"x"));
  // Sent straight to the edit, since TypeText has already declined and would not show what the
  // edit itself does.
  SendMessageW(Item(IDC_READ_ONLY), WM_CHAR, u'x', 1);
  EXPECT_EQ(Text(IDC_READ_ONLY), u"fixed");
  Send(IDC_READ_ONLY, EM_SETREADONLY, FALSE);
  EXPECT_TRUE(kv::host::TypeText(dialog_, IDC_READ_ONLY, u"x"));
  EXPECT_EQ(Text(IDC_READ_ONLY), u"x");
}

TEST_F(ControlsEditTest, FocusComesAndGoesWithNotifications) {
  SetFocus(Item(IDC_EDIT));
  SetFocus(Item(IDC_NUMBER));
  EXPECT_EQ(Take(), (Lines{"command 1020 256", "command 1020 512", "command 1021 256"}));
  // Tab leaves the edit as the dialog manager moves the focus.
  ASSERT_TRUE(kv::host::PressKey(dialog_, VK_TAB));
  EXPECT_NE(GetFocus(), Item(IDC_NUMBER));
  EXPECT_EQ(Take("command 1021"), (Lines{"command 1021 512"}));
}

TEST_F(ControlsEditTest, MultiLineEditsCountTheirLines) {
  SetDlgItemTextW(dialog_, IDC_MULTI, u"one\r\nthree\r\n");
  EXPECT_EQ(Send(IDC_MULTI, EM_GETLINECOUNT), 3);
  EXPECT_EQ(Send(IDC_MULTI, EM_LINEINDEX, 1), 5);
  EXPECT_EQ(Send(IDC_MULTI, EM_LINEINDEX, 3), -1);
  // Takes a character position, not a line: 6 lies within "three".
  EXPECT_EQ(Send(IDC_MULTI, EM_LINELENGTH, 6), 5);
  EXPECT_EQ(Send(IDC_MULTI, EM_LINEFROMCHAR, 7), 1);
  // EM_GETLINE reads the buffer's size from its first word and writes no terminator, hence the
  // explicit length of 5 below.
  WCHAR line[8] = {8};
  EXPECT_EQ(Send(IDC_MULTI, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 5);
  EXPECT_EQ(std::u16string(line, 5), u"three");
  // Enter is the edit's own with ES_WANTRETURN.
  MSG enter{Item(IDC_MULTI), WM_KEYDOWN, VK_RETURN, 0, 0, {}, 0};
  EXPECT_TRUE(Send(IDC_MULTI, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  EXPECT_FALSE(Send(IDC_EDIT, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  kv::host::TypeText(dialog_, IDC_MULTI, u"a\rb");
  EXPECT_EQ(Text(IDC_MULTI), u"a\r\nb");
}

}  // namespace
