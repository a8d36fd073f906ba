// Scroll bars, trackbars and up-down controls: ranges, positions and what a user's
// move tells the parent.
#include "tests/platform/controls_test_support.h"

namespace {

using ctltest::H;
using ctltest::Lines;
using ctltest::Take;

// The tests change a control in one of two ways and then compare its state and the recorded lines.
// Messages and API calls stand for the program, and the kv::host calls stand for the user. The
// class adds nothing to its base, which gives each test its own dialog and an empty record. A
// scroll line reads as message, control id, scroll code and the high word of wParam, so "hscroll
// 1050 5 15" is code 5 with position 15.
class ControlsRangeTest : public ctltest::ControlsTest {};

TEST_F(ControlsRangeTest, AScrollBarKeepsItsPositionWithinTheRangeLessThePage) {
  HWND bar = Item(IDC_HSCROLL);
  // The range is 25 to 409 with a page of 10. The highest position is the one where the page's
  // last unit touches the maximum: 409 - (10 - 1) = 400.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 25, 409, 10, 100, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 100);
  struct Row {
    int set;
    int got;
  } rows[] = {{400, 400}, {409, 400}, {10, 25}, {-5, 25}};
  // 409 lies inside the range but beyond 400, so it falls back to 400. 10 and -5 rise to the
  // minimum, 25.
  for (const Row& row : rows) {
    SetScrollPos(bar, SB_CTL, row.set, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), row.got) << row.set;
  }
  int min = 0;
  int max = 0;
  EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(25, 409));
  SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
  EXPECT_EQ(out.nPage, 10u);
  // The last row left the bar at 25. That also fits the new range of 0 to 50, so the position
  // survives the change.
  EXPECT_EQ(Send(IDC_HSCROLL, SBM_SETRANGE, 0, 50), 25);  // answers the position before
  EXPECT_EQ(Send(IDC_HSCROLL, SBM_GETPOS), 25);
  // The first field is the structure's size. 12 is not a size SCROLLINFO has, so the call must
  // fail before it reads the other fields.
  SCROLLINFO bad{12, SIF_POS, 0, 0, 0, 0, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &bad, TRUE), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Positions set by the program send no WM_HSCROLL. Only a user's move does.
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsRangeTest, AUsersScrollTellsTheParentWhichMovesTheBar) {
  SetScrollRange(Item(IDC_HSCROLL), SB_CTL, 0, 20, TRUE);
  ASSERT_TRUE(kv::host::ScrollByUser(Item(IDC_HSCROLL), SB_LINERIGHT));
  ASSERT_TRUE(kv::host::ScrollByUser(Item(IDC_HSCROLL), SB_THUMBPOSITION, 15));
  ASSERT_TRUE(kv::host::ScrollByUser(Item(IDC_VSCROLL), SB_PAGEDOWN));
  // Each move ends with code 8, SB_ENDSCROLL. A thumb move sends SB_THUMBTRACK (5) and then
  // SB_THUMBPOSITION (4), both carrying 15. The line and page codes carry 0, because a position
  // travels only with the thumb codes.
  EXPECT_EQ(Take(), (Lines{"hscroll 1050 1 0", "hscroll 1050 8 0", "hscroll 1050 5 15", "hscroll 1050 4 15",
                           "hscroll 1050 8 0", "vscroll 1051 3 0", "vscroll 1051 8 0"}));
  EXPECT_EQ(GetScrollPos(Item(IDC_HSCROLL), SB_CTL), 0);  // the parent did not move it
  // 42 is no scroll code, and a trackbar is no scroll bar. Both are turned down with FALSE.
  EXPECT_FALSE(kv::host::ScrollByUser(Item(IDC_HSCROLL), 42));
  EXPECT_FALSE(kv::host::ScrollByUser(Item(IDC_TRACK), SB_LINERIGHT));
}

TEST_F(ControlsRangeTest, AWindowsOwnScrollBarsAreThereWithItsStyles) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(Item(IDC_EDIT), SB_VERT, &si));  // no WS_VSCROLL
  EXPECT_TRUE(GetScrollInfo(Item(IDC_LIST), SB_VERT, &si));
  // The answer is the position before the call. The next two checks show that the vertical bar
  // moved and the horizontal position stayed at 0.
  EXPECT_EQ(SetScrollPos(Item(IDC_LIST), SB_VERT, 30, TRUE), 0);
  EXPECT_EQ(GetScrollPos(Item(IDC_LIST), SB_VERT), 30);
  EXPECT_EQ(GetScrollPos(Item(IDC_LIST), SB_HORZ), 0);
}

TEST_F(ControlsRangeTest, TrackbarMessagesClampAndTellNobody) {
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETRANGEMAX), 100);
  // With no page size set, the page is a fifth of the range: 100 / 5 = 20. It follows the range,
  // which is why TBM_SETPAGESIZE below answers 10 / 5 = 2 as the old size.
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETPAGESIZE), 20);
  // The low word is the minimum and the high word the maximum. The thumb stood at 0, below the new
  // minimum.
  Send(IDC_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(1, 4));
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETPOS), 1);  // moved into the range
  struct Row {
    int set;
    int got;
  } rows[] = {{3, 3}, {9, 4}, {-2, 1}};
  for (const Row& row : rows) {
    Send(IDC_TRACK, TBM_SETPOS, TRUE, row.set);
    EXPECT_EQ(Send(IDC_TRACK, TBM_GETPOS), row.got) << row.set;
  }
  Send(IDC_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  Send(IDC_TRACK, TBM_SETTICFREQ, 2);
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETNUMTICS), 6);  // 0, 2, 4, 6, 8, 10
  // Tick indexes leave out the two end ticks, so index 0 is the tick at 2 and not the one at 0.
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETTIC, 0), 2);
  // 11 lies outside 0 to 10, so no tick is added.
  EXPECT_FALSE(Send(IDC_TRACK, TBM_SETTIC, 0, 11));
  EXPECT_EQ(Send(IDC_TRACK, TBM_SETPAGESIZE, 0, 3), 2);
  EXPECT_EQ(Send(IDC_TRACK, TBM_SETLINESIZE, 0, 2), 1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ControlsRangeTest, AUsersMoveMovesTheThumbThenTellsTheParent) {
  Send(IDC_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
  ASSERT_TRUE(kv::host::MoveTrackbar(dialog_, IDC_TRACK, 37));
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETPOS), 37);
  EXPECT_EQ(Take("hscroll"), (Lines{"hscroll 1052 5 37", "hscroll 1052 4 37", "hscroll 1052 8 0"}));
  // 99 is beyond the range, so the thumb stops at 50. The loop below starts from there.
  ASSERT_TRUE(kv::host::MoveTrackbar(dialog_, IDC_TRACK, 99));
  EXPECT_EQ(Send(IDC_TRACK, TBM_GETPOS), 50);
  // Drops the lines of the move to 99, so that each row sees only its own.
  Take();
  struct Row {
    int code;
    int pos;
  } rows[] = {{TB_LINEUP, 49}, {TB_PAGEUP, 39}, {TB_TOP, 0}, {TB_LINEUP, 0}, {TB_BOTTOM, 50}};
  // The rows build on each other and must keep their order. From 50 a line up gives 49, and a page
  // up of 50 / 5 = 10 gives 39. The top gives 0, another line up stays at 0, and the bottom gives
  // 50.
  for (const Row& row : rows) {
    ASSERT_TRUE(kv::host::StepTrackbar(Item(IDC_TRACK), row.code));
    EXPECT_EQ(Send(IDC_TRACK, TBM_GETPOS), row.pos) << row.code;
    // The parent is told even when the thumb can't move, as in the second TB_LINEUP. These codes
    // carry 0, so a handler has to ask with TBM_GETPOS for the position.
    EXPECT_EQ(Take("hscroll"), (Lines{"hscroll 1052 " + std::to_string(row.code) + " 0", "hscroll 1052 8 0"}));
  }
  EXPECT_EQ(GetFocus(), Item(IDC_TRACK));
}

TEST_F(ControlsRangeTest, ATrackbarThatAsksFirstMayBeHeldBack) {
  // TBS_VERT makes the control report through WM_VSCROLL. TBS_NOTIFYBEFOREMOVE makes it send
  // TRBN_THUMBPOSCHANGING before the thumb moves. For a child window the menu argument is its id,
  // here 1098.
  HWND track = CreateWindowExW(0, TRACKBAR_CLASSW, u"Slider", WS_CHILD | WS_VISIBLE | TBS_NOTIFYBEFOREMOVE | TBS_VERT,
                               0, 0, 30, 100, dialog_, reinterpret_cast<HMENU>(1098), nullptr, nullptr);
  ASSERT_NE(track, nullptr);
  // A nonzero answer holds the thumb where it is. MoveTrackbar still returns TRUE, so only the
  // position shows the refusal.
  H().notify_answer = [](const NMHDR& h) { return h.code == TRBN_THUMBPOSCHANGING ? 1 : 0; };
  ASSERT_TRUE(kv::host::MoveTrackbar(track, 10));
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 0);
  // Both thumb steps are refused and send no scroll message. Only the closing code 8 reaches the
  // parent.
  EXPECT_EQ(Take(), (Lines{"notify 1098 TRBN_THUMBPOSCHANGING", "notify 1098 TRBN_THUMBPOSCHANGING", "vscroll 1098 8 0"}));
  H().notify_answer = nullptr;
  ASSERT_TRUE(kv::host::MoveTrackbar(track, 10));
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 10);
}

TEST_F(ControlsRangeTest, AnUpDownTakesItsBuddyAndSitsAtItsEdge) {
  EXPECT_EQ(reinterpret_cast<HWND>(Send(IDC_SPIN, UDM_GETBUDDY)), Item(IDC_BUDDY));
  // Both rectangles are taken in the dialog's client coordinates, so their edges can be compared
  // directly.
  const RECT spin = ctltest::RectIn(dialog_, Item(IDC_SPIN));
  const RECT buddy = ctltest::RectIn(dialog_, Item(IDC_BUDDY));
  EXPECT_EQ(spin.left, buddy.right);
  EXPECT_EQ(spin.top, buddy.top);
  EXPECT_EQ(spin.bottom, buddy.bottom);
  EXPECT_EQ(buddy.right, 405 - 15);  // narrowed by the control's 10 dialog units
  // The default range runs from 100 down to 0.
  EXPECT_EQ(Send(IDC_SPIN, UDM_GETRANGE), MAKELRESULT(0, 100));
}

TEST_F(ControlsRangeTest, AnUpDownWritesItsPositionIntoItsBuddy) {
  Send(IDC_SPIN, UDM_SETRANGE32, 1, 9999);
  struct Row {
    int set;
    int got;
    std::u16string text;
  } rows[] = {{1234, 1234, u"1,234"}, {0, 1, u"1"}, {12000, 9999, u"9,999"}};
  // Values outside 1 to 9999 are clamped before they are written, and the buddy shows them with a
  // thousands separator: 12000 becomes 9999 and reads "9,999".
  for (const Row& row : rows) {
    Send(IDC_SPIN, UDM_SETPOS32, 0, row.set);
    // Starts as TRUE so that the check below proves the control wrote FALSE.
    BOOL error = TRUE;
    EXPECT_EQ(Send(IDC_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), row.got) << row.set;
    EXPECT_FALSE(error);
    EXPECT_EQ(Text(IDC_BUDDY), row.text) << row.set;
  }
  EXPECT_EQ(Take(), (Lines{"command 1053 1024", "command 1053 768", "command 1053 1024", "command 1053 768",
                           "command 1053 1024", "command 1053 768"}));  // the buddy's EN_UPDATE, EN_CHANGE

  // Reading the position reads the buddy.
  SetDlgItemTextW(dialog_, IDC_BUDDY, u"42");
  BOOL error = TRUE;
  EXPECT_EQ(Send(IDC_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 42);
  EXPECT_FALSE(error);
  // Text that is no number leaves the last good position, 42, in place and sets the error flag.
  SetDlgItemTextW(dialog_, IDC_BUDDY, u"x");
  EXPECT_EQ(Send(IDC_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 42);
  EXPECT_TRUE(error);
  // The 16-bit message has no error pointer and reports the same failure in its high word.
  EXPECT_EQ(HIWORD(Send(IDC_SPIN, UDM_GETPOS)), 1);
  Send(IDC_SPIN, UDM_SETBASE, 16);
  Send(IDC_SPIN, UDM_SETPOS32, 0, 255);
  EXPECT_EQ(Text(IDC_BUDDY), u"0x00FF");
}

TEST_F(ControlsRangeTest, AClickAsksTheParentBeforeItMoves) {
  Send(IDC_SPIN, UDM_SETRANGE32, 0, 3);
  Send(IDC_SPIN, UDM_SETPOS32, 0, 2);
  // Drops the buddy's edit notifications from the two calls above.
  Take();
  ASSERT_TRUE(kv::host::ClickUpDown(dialog_, IDC_SPIN, 2));
  EXPECT_EQ(Send(IDC_SPIN, UDM_GETPOS32), 3);  // stops at the end
  ASSERT_EQ(H().deltas.size(), 2u);
  EXPECT_EQ(std::make_pair(H().deltas[0].iPos, H().deltas[0].iDelta), std::make_pair(2, 1));
  // The second click starts at 3, the end of the range. The parent is still asked about a step of
  // 1, and still gets its scroll messages, though the position stays at 3.
  EXPECT_EQ(std::make_pair(H().deltas[1].iPos, H().deltas[1].iDelta), std::make_pair(3, 1));
  EXPECT_EQ(Take("vscroll"), (Lines{"vscroll 1054 4 3", "vscroll 1054 8 3", "vscroll 1054 4 3", "vscroll 1054 8 3"}));

  H().notify_answer = [](const NMHDR& h) { return h.code == UDN_DELTAPOS ? 1 : 0; };
  // A negative count clicks the down arrow.
  ASSERT_TRUE(kv::host::ClickUpDown(dialog_, IDC_SPIN, -1));
  EXPECT_EQ(Send(IDC_SPIN, UDM_GETPOS32), 3);  // refused
  EXPECT_EQ(Text(IDC_BUDDY), u"3");

  // Wrapping, and the down arrow of a range that runs downward.
  H().notify_answer = nullptr;
  HWND wrap = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE | UDS_WRAP, 0, 0, 10, 20, dialog_,
                              reinterpret_cast<HMENU>(1097), nullptr, nullptr);
  // The lower end is 5 and the upper end 1, so the numbers fall as the control goes up.
  SendMessageW(wrap, UDM_SETRANGE32, 5, 1);
  SendMessageW(wrap, UDM_SETPOS32, 0, 1);
  // Take() empties only the lines. The records of the earlier clicks would otherwise still be at
  // the front.
  H().deltas.clear();
  ASSERT_TRUE(kv::host::ClickUpDown(wrap, 1));
  EXPECT_EQ(H().deltas.at(0).iDelta, -1);  // up goes toward the upper end, 1
  // 1 - 1 = 0 is past the upper end, so UDS_WRAP carries the position round to the lower end, 5.
  EXPECT_EQ(SendMessageW(wrap, UDM_GETPOS32, 0, 0), 5);
  BOOL error = FALSE;
  SendMessageW(wrap, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);  // no buddy to read
}

}  // namespace
