// Buttons, check boxes, radio groups, group boxes and statics.
#include <algorithm>

#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::H;
using ctltest::Lines;
using ctltest::Take;

// Drives the dialog's buttons and statics by message and through the kv::host input helpers, then
// checks both the state they end in and what the parent was told. The parent's record is read as
// text lines with Take(), which also empties it, so a test takes the noise of its own setup before
// the step it measures. H() reaches the same record for the stored draw items and for a hook that
// runs inside the parent's WM_COMMAND handling. A command line holds the control's id and then the
// notification code, as in "command 1004 0" for BN_CLICKED.
class ControlsButtonTest : public ctltest::ControlsTest {};

TEST_F(ControlsButtonTest, ClicksCheckAutomaticButtonsBeforeTellingTheParent) {
  struct Row {
    int id;
    // One state per click, so the length of the list is also the number of clicks.
    std::vector<UINT> after_each_click;
  } rows[] = {
      {IDC_AUTO_CHECK, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {IDC_PLAIN_CHECK, {BST_UNCHECKED, BST_UNCHECKED}},  // its parent checks it
      {IDC_THREE_STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {IDC_PUSH, {BST_UNCHECKED}},
  };
  std::vector<UINT> seen_by_parent;
  // Asks for the state while the click is still being handled. A button that changed after
  // notifying would show up here one state behind, although the check after the click would still
  // pass.
  H().on_command = [&](HWND d, WPARAM w, LPARAM) { seen_by_parent.push_back(IsDlgButtonChecked(d, LOWORD(w))); };
  for (const Row& row : rows) {
    // The list is compared with one row's states, so those of the row before must go.
    seen_by_parent.clear();
    for (UINT expected : row.after_each_click) {
      ASSERT_TRUE(kv::host::ClickControl(dialog_, row.id)) << row.id;
      EXPECT_EQ(IsDlgButtonChecked(dialog_, row.id), expected) << row.id;
      EXPECT_EQ(Take("command"), (Lines{"command " + std::to_string(row.id) + " 0"})) << row.id;
    }
    EXPECT_EQ(seen_by_parent, row.after_each_click) << row.id;
  }
}

TEST_F(ControlsButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
  CheckDlgButton(dialog_, IDC_RADIO_A, BST_CHECKED);
  // A checked button of another group, which has to survive the click on IDC_RADIO_C.
  CheckDlgButton(dialog_, IDC_OTHER_RADIO, BST_CHECKED);
  EXPECT_TRUE(Take().empty());  // setting a check tells nobody

  ASSERT_TRUE(kv::host::ClickControl(dialog_, IDC_RADIO_C));
  EXPECT_EQ(Take("command"), (Lines{"command 1012 0"}));
  // Naming std::pair in the first entry fixes the element type for the bare braces after it.
  for (auto [id, check] : {std::pair{IDC_RADIO_A, BST_UNCHECKED}, {IDC_RADIO_B, BST_UNCHECKED},
                           {IDC_RADIO_C, BST_CHECKED}, {IDC_OTHER_RADIO, BST_CHECKED}}) {
    EXPECT_EQ(IsDlgButtonChecked(dialog_, id), static_cast<UINT>(check)) << id;
  }

  // A plain radio button leaves the checking to its parent.
  ASSERT_TRUE(kv::host::ClickControl(dialog_, IDC_PLAIN_RADIO));
  EXPECT_EQ(Take("command"), (Lines{"command 1013 0"}));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_PLAIN_RADIO), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_OTHER_RADIO), static_cast<UINT>(BST_CHECKED));
}

// A button reduces a value to one it has: a two-state check box turns BST_INDETERMINATE into
// BST_CHECKED, while push buttons and group boxes stay at BST_UNCHECKED.
TEST_F(ControlsButtonTest, CheckValuesAreThoseTheButtonCanShow) {
  struct Row {
    int id;
    UINT set;
    UINT got;
  } rows[] = {
      {IDC_AUTO_CHECK, BST_INDETERMINATE, BST_CHECKED},
      {IDC_THREE_STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {IDC_RADIO_B, BST_CHECKED, BST_CHECKED},
      {IDC_PUSH, BST_CHECKED, BST_UNCHECKED},
      {IDC_GROUP, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Row& row : rows) {
    Send(row.id, BM_SETCHECK, row.set);
    EXPECT_EQ(Send(row.id, BM_GETCHECK), static_cast<LRESULT>(row.got)) << row.id;
    EXPECT_EQ(kv::host::DescribeWindow(Item(row.id))->check, row.got) << row.id;
  }
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsButtonTest, NobodyClicksWhatCannotBeReached) {
  EnableWindow(Item(IDC_AUTO_CHECK), FALSE);
  ShowWindow(Item(IDC_PUSH), SW_HIDE);
  Take();
  EXPECT_FALSE(kv::host::ClickControl(dialog_, IDC_AUTO_CHECK));
  EXPECT_FALSE(kv::host::ClickControl(dialog_, IDC_PUSH));
  EXPECT_FALSE(kv::host::ClickControl(dialog_, IDC_GROUP));
  EXPECT_FALSE(kv::host::ClickControl(dialog_, 4242));
  Send(IDC_AUTO_CHECK, BM_CLICK);  // not even by message
  // A group box is no target for clicks; its HTTRANSPARENT answer below hands the mouse on to what
  // lies under the frame.
  Send(IDC_GROUP, BM_CLICK);
  EXPECT_TRUE(Take("command").empty());
  EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_AUTO_CHECK), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(Send(IDC_GROUP, WM_NCHITTEST), HTTRANSPARENT);
}

TEST_F(ControlsButtonTest, TheSpaceBarClicksTheFocusedButton) {
  // PressKey names no control, so the focus decides which one gets the space.
  SetFocus(Item(IDC_AUTO_CHECK));
  Take();
  ASSERT_TRUE(kv::host::PressKey(dialog_, VK_SPACE));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_AUTO_CHECK), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Take("command"), (Lines{"command 1006 0"}));
}

TEST_F(ControlsButtonTest, AClickTakesTheFocus) {
  SetFocus(Item(IDC_EDIT));
  // Drops the edit's EN_SETFOCUS, leaving the loss of focus and the click, in that order.
  Take();
  kv::host::ClickControl(dialog_, IDC_PUSH);
  EXPECT_EQ(GetFocus(), Item(IDC_PUSH));
  EXPECT_EQ(Take("command"), (Lines{"command 1020 512", "command 1004 0"}));  // EN_KILLFOCUS, BN_CLICKED
}

TEST_F(ControlsButtonTest, TheParentDrawsOwnerDrawnButtonsAndStatics) {
  // Gets the first painting out of the way, so that the draws counted later come from the two
  // changes below.
  Paint();
  H().draws.clear();
  Take();
  // Nothing invalidates the button explicitly: its draw item shows that a changed pushed state
  // repaints it.
  Send(IDC_OWNER_BUTTON, BM_SETSTATE, TRUE);
  EXPECT_TRUE(Send(IDC_OWNER_BUTTON, BM_GETSTATE) & BST_PUSHED);
  InvalidateRect(Item(IDC_OWNER_STATIC), nullptr, TRUE);
  Paint();
  Lines draws = Take("draw");
  // The order in which the two controls paint is left open, so the lines are sorted here and the
  // draw items swapped below if need be.
  std::sort(draws.begin(), draws.end());
  EXPECT_EQ(draws, (Lines{"draw 1003 0", "draw 1005 0"}));
  ASSERT_EQ(H().draws.size(), 2u);
  if (H().draws[0].CtlID != IDC_OWNER_BUTTON) std::swap(H().draws[0], H().draws[1]);
  const DRAWITEMSTRUCT& button = H().draws[0];
  EXPECT_EQ(button.CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(button.hwndItem, Item(IDC_OWNER_BUTTON));
  EXPECT_EQ(button.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(button.itemState & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
  RECT client{};
  GetClientRect(Item(IDC_OWNER_BUTTON), &client);
  EXPECT_EQ(button.rcItem.right, client.right);
  EXPECT_EQ(button.rcItem.bottom, client.bottom);
  EXPECT_EQ(H().draws[1].CtlType, static_cast<UINT>(ODT_STATIC));
  EXPECT_GT(H().colours, 0);  // the parent's colours were asked for
}

TEST_F(ControlsButtonTest, OnlyANotifyingStaticTellsOfClicks) {
  EXPECT_TRUE(kv::host::ClickControl(dialog_, IDC_TEXT));
  EXPECT_TRUE(Take("command").empty());
  EXPECT_EQ(Send(IDC_TEXT, WM_NCHITTEST), HTTRANSPARENT);

  EXPECT_TRUE(kv::host::ClickControl(dialog_, IDC_LINK));
  Send(IDC_LINK, WM_LBUTTONDBLCLK);
  EnableWindow(Item(IDC_LINK), FALSE);
  // STN_CLICKED is 0, STN_DBLCLK 1 and STN_DISABLE 3.
  EXPECT_EQ(Take("command"), (Lines{"command 1002 0", "command 1002 1", "command 1002 3"}));
}

TEST_F(ControlsButtonTest, TheDefaultButtonMovesWithTheDefaultId) {
  SendMessageW(dialog_, DM_SETDEFID, IDC_PUSH, 0);
  // The mask cuts the button type out of the style; the old default has to turn plain as the new
  // one takes over.
  EXPECT_EQ(GetWindowLongW(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(Item(IDC_PUSH), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(Send(IDC_PUSH, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
}

}  // namespace
