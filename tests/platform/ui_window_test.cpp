// Windows: creation and destruction, procedures and subclassing, window data,
// properties, text, relations, geometry, show / enable state and focus.
#include <thread>

#include "tests/platform/ui_test_support.h"

namespace {

using uitest::Child;
using uitest::Journal;
using uitest::Recorder;
using uitest::TopLevel;
using Msgs = std::vector<std::pair<HWND, UINT>>;

// Exercises window creation, messages, data, geometry and focus, and compares return values, last
// errors and the order of messages with what is expected. Most windows come from TopLevel and
// Child, whose procedure writes each message to the shared Journal before the default handling; a
// test then reads it with Take or Of. Both empty the journal, so a test clears it just before the
// step it examines and reads it once afterwards. Where a test needs special answers, it installs a
// procedure of its own, steered or read through globals. The inherited SetUp resets the window
// manager and drops old entries.
class UiWindowTest : public uitest::UiTest {};

TEST_F(UiWindowTest, CreationSendsNcCreateCreateSizeAndMoveAndTakesTheName) {
  HWND w = TopLevel();
  ASSERT_NE(w, nullptr);
  const auto seen = Journal::Take();
  // The checks below index up to 3. More messages may follow, since the window is created visible.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(seen[2].msg, static_cast<UINT>(WM_SIZE));
  // The style has neither caption nor border, so the client size in WM_SIZE equals the window size
  // of 300 by 200.
  EXPECT_EQ(seen[2].lparam, MAKELPARAM(300, 200));
  EXPECT_EQ(seen[3].msg, static_cast<UINT>(WM_MOVE));
  EXPECT_EQ(kv::host::WindowText(w), u"top");
  EXPECT_TRUE(IsWindow(w));
}

// A procedure that refuses one creation message.
UINT g_refuse = 0;
LRESULT CALLBACK RefusingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Journal::Add(uitest::Seen{h, m, w, l, 0});
  // The two messages refuse differently: WM_NCCREATE by FALSE, WM_CREATE by -1. For WM_CREATE, 0
  // would mean go on.
  if (m == g_refuse) return m == WM_NCCREATE ? FALSE : -1;
  return DefWindowProcW(h, m, w, l);
}

// A refusal at WM_NCCREATE is followed by WM_NCDESTROY alone, while one at WM_CREATE is followed
// by WM_DESTROY first. The expected lists carry null handles because the creation returns none to
// compare with.
TEST_F(UiWindowTest, RefusedCreationLeavesNoWindow) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RefusingProc;
  wc.lpszClassName = u"KvRefusing";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  struct Case {
    UINT refuse;
    Msgs after;  // what follows the refusal
  } cases[] = {
      {WM_NCCREATE, {{nullptr, WM_NCDESTROY}}},
      {WM_CREATE, {{nullptr, WM_DESTROY}, {nullptr, WM_NCDESTROY}}},
  };
  for (const auto& c : cases) {
    g_refuse = c.refuse;
    Journal::Take();
    EXPECT_EQ(CreateWindowExW(0, u"KvRefusing", u"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    Msgs seen;
    bool after = false;
    for (const auto& s : Journal::Take()) {
      // The flag is tested before it is set, so the refused message itself stays out of the list.
      if (after) seen.emplace_back(nullptr, s.msg);
      if (s.msg == c.refuse) after = true;
    }
    EXPECT_EQ(seen, c.after) << c.refuse;
  }
  // No window of the class is left behind.
  EXPECT_TRUE(UnregisterClassW(u"KvRefusing", nullptr));
}

// An unknown class, a child style without a parent and a parent handle that names no window each
// have an error code of their own.
TEST_F(UiWindowTest, CreationErrors) {
  struct Case {
    LPCWSTR cls;
    DWORD style;
    HWND parent;
    DWORD error;
  } cases[] = {
      {u"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {Recorder(), WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
      {Recorder(), WS_CHILD, reinterpret_cast<HWND>(0x12345670), ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const auto& c : cases) {
    // Clears the last error so that a code left by the case before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, c.cls, u"", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// WM_DESTROY travels down the tree, a parent before its children, and WM_NCDESTROY comes back up,
// children before their parent. The owned pop-up is no child: it gets both messages before the
// tree's first one.
TEST_F(UiWindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND top = TopLevel();
  HWND a = Child(top, 1);
  HWND a1 = Child(a, 11);
  HWND b = Child(top, 2);
  HWND popup = TopLevel(WS_POPUP, top);  // owned: goes first
  // Drops the creation messages, so the journal holds only what DestroyWindow causes.
  Journal::Take();
  ASSERT_TRUE(DestroyWindow(top));
  const Msgs expected = {{popup, WM_DESTROY}, {popup, WM_NCDESTROY}, {top, WM_DESTROY},  {a, WM_DESTROY},
                         {a1, WM_DESTROY},    {b, WM_DESTROY},        {a1, WM_NCDESTROY}, {a, WM_NCDESTROY},
                         {b, WM_NCDESTROY},   {top, WM_NCDESTROY}};
  EXPECT_EQ(Journal::Of({WM_DESTROY, WM_NCDESTROY}), expected);
  for (HWND h : {top, a, a1, b, popup}) EXPECT_FALSE(IsWindow(h));
  // Handles are never handed out again.
  HWND next = TopLevel();
  for (HWND h : {top, a, a1, b, popup}) EXPECT_NE(next, h);
  SetLastError(0);
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(UiWindowTest, OnlyTheOwningThreadDestroysAWindow) {
  HWND w = TopLevel();
  // Starts as TRUE, so the FALSE expected below must come from the call.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread([&] {
    destroyed = DestroyWindow(w);
    // The last error belongs to the thread, so it is read inside the lambda. The join makes both
    // captured values ready before they are checked.
    error = GetLastError();
  }).join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(w));
}

// Subclass procedures that note their turn and pass the message on.
std::u16string g_trail;
// Holds the procedure that FirstSubclass replaced, as g_second_prev does for SecondSubclass. Both
// are filled from the answer of SetWindowLongPtrW, and the chain is only as good as these two
// links.
WNDPROC g_first_prev = nullptr;
WNDPROC g_second_prev = nullptr;
LRESULT CALLBACK FirstSubclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) g_trail += u"1";
  // Must go through the saved procedure; calling DefWindowProcW here would skip the rest of the
  // chain, including the journal.
  return CallWindowProcW(g_first_prev, h, m, w, l);
}
LRESULT CALLBACK SecondSubclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) g_trail += u"2";
  return CallWindowProcW(g_second_prev, h, m, w, l);
}

// The procedure installed last is called first: the trail reads "21", and the class procedure then
// records the message once.
TEST_F(UiWindowTest, SubclassChainRunsNewestFirstDownToTheClassProcedure) {
  HWND w = TopLevel();
  g_trail.clear();
  g_first_prev = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSubclass)));
  EXPECT_EQ(g_first_prev, &uitest::RecordingProc);
  g_second_prev =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondSubclass)));
  EXPECT_EQ(g_second_prev, &FirstSubclass);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(SecondSubclass));
  Journal::Take();
  SendMessageW(w, WM_APP, 0, 0);
  EXPECT_EQ(g_trail, u"21");
  EXPECT_EQ(Journal::Of({WM_APP}), (Msgs{{w, WM_APP}}));  // the class procedure last
  // Taking the subclass off restores the old chain.
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_second_prev));
  g_trail.clear();
  SendMessageW(w, WM_APP, 0, 0);
  EXPECT_EQ(g_trail, u"1");
  // With no procedure to call, the answer is 0.
  EXPECT_EQ(CallWindowProcW(nullptr, w, WM_APP, 0, 0), 0);
}

TEST_F(UiWindowTest, WindowDataAndExtraBytes) {
  HWND w = TopLevel();
  HWND c = Child(w, 7);
  // SetWindowLongPtrW answers the value it replaces: 0 at first, then 0x1234.
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 0x1234), 0);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 0x5678), 0x1234);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 0x5678);
  EXPECT_EQ(GetWindowLongPtrW(c, GWLP_ID), 7);
  EXPECT_EQ(GetWindowLongPtrW(c, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(w));
  // The class has 16 extra bytes: two pointer-sized slots.
  const LONG_PTR big = static_cast<LONG_PTR>(0x1122334455667788ll);
  EXPECT_EQ(SetWindowLongPtrW(w, 8, big), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, 8), big);
  // A 32-bit read at the same index takes the low half of the 64-bit value, which is 0x55667788
  // from 0x1122334455667788.
  EXPECT_EQ(GetWindowLongW(w, 8), static_cast<LONG>(0x55667788));
  struct Case {
    int index;
    // A pointer-sized read needs 8 bytes within the 16: index 8 ends exactly at 16, while 9 would
    // end at 17. -1000 is no known negative index.
    bool ok;
  } cases[] = {{0, true}, {8, true}, {9, false}, {16, false}, {-1000, false}};
  for (const auto& c2 : cases) {
    // 0 is also a valid stored value, so the last error alone tells success from failure, and it
    // must be cleared first.
    SetLastError(0);
    GetWindowLongPtrW(w, c2.index);
    EXPECT_EQ(GetLastError(), c2.ok ? 0u : static_cast<DWORD>(ERROR_INVALID_INDEX)) << c2.index;
  }
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(reinterpret_cast<HWND>(0x40), GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Changes the style that SetWindowLongPtrW asked for while WM_STYLECHANGING runs.
LRESULT CALLBACK StyleAmender(HWND h, UINT m, WPARAM w, LPARAM l) {
  Journal::Add(uitest::Seen{h, m, w, l, 0});
  // wparam tells whether the normal or the extended style is changing; the extended one is left
  // alone.
  if (m == WM_STYLECHANGING && w == static_cast<WPARAM>(GWL_STYLE)) {
    // The structure belongs to the change in progress, so the bit added here becomes part of the
    // style that is stored.
    reinterpret_cast<STYLESTRUCT*>(l)->styleNew |= WS_BORDER;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST_F(UiWindowTest, StyleChangesAreAnnouncedAndMayBeAmended) {
  HWND w = TopLevel(WS_POPUP);
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StyleAmender));
  Journal::Take();
  // The answer is the old style, without the requested or the added bits.
  EXPECT_EQ(SetWindowLongPtrW(w, GWL_STYLE, WS_POPUP | WS_DISABLED), static_cast<LONG>(WS_POPUP));
  EXPECT_EQ(Journal::Of({WM_STYLECHANGING, WM_STYLECHANGED}), (Msgs{{w, WM_STYLECHANGING}, {w, WM_STYLECHANGED}}));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_DISABLED | WS_BORDER));
  // Setting WS_DISABLED through the style is enough to disable the window; EnableWindow is not
  // needed.
  EXPECT_FALSE(IsWindowEnabled(w));
}

TEST_F(UiWindowTest, PropertiesByNameAndAtom) {
  HWND w = TopLevel();
  int a = 0, b = 0;
  // The addresses of a and b serve as distinct values to find again; the integers themselves are
  // not read.
  EXPECT_TRUE(SetPropW(w, u"TarnInUpdateNow", &a));
  EXPECT_EQ(GetPropW(w, u"tarninupdatenow"), &a);  // names ignore case
  EXPECT_TRUE(SetPropW(w, MAKEINTATOM(0x1234), &b));
  // 0x1234 is 4660 in decimal.
  EXPECT_EQ(GetPropW(w, u"#4660"), &b);  // the atom and its "#n" name are one
  EXPECT_EQ(RemovePropW(w, u"TARNINUPDATENOW"), &a);
  EXPECT_EQ(GetPropW(w, u"TarnInUpdateNow"), nullptr);
  EXPECT_EQ(RemovePropW(w, u"TarnInUpdateNow"), nullptr);
  EXPECT_FALSE(SetPropW(w, u"", &a));
}

// The size given counts the terminating zero, the answer does not: room for 3 yields "He" and the
// answer 2, and a size of 1 leaves an empty string.
TEST_F(UiWindowTest, TextWithBufferSizeProbes) {
  HWND w = TopLevel();
  ASSERT_TRUE(SetWindowTextW(w, u"Hello"));
  EXPECT_EQ(GetWindowTextLengthW(w), 5);
  struct Case {
    int size;
    int answer;
    std::u16string text;
  } cases[] = {{1, 0, u""}, {3, 2, u"He"}, {5, 4, u"Hell"}, {6, 5, u"Hello"}, {64, 5, u"Hello"}};
  for (const auto& c : cases) {
    WCHAR buffer[64];
    // Filled with '#', so a missing terminator would show as extra characters in the comparison.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetWindowTextW(w, buffer, c.size), c.answer) << c.size;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
  }
  WCHAR untouched = u'#';
  // With a size of 0 there is no room even for the terminator, so nothing is written.
  EXPECT_EQ(GetWindowTextW(w, &untouched, 0), 0);
  EXPECT_EQ(untouched, u'#');
  // A null text empties the title.
  SetWindowTextW(w, nullptr);
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
}

TEST_F(UiWindowTest, ParentsOwnersSiblingsAndEnumeration) {
  HWND top = TopLevel();
  HWND a = Child(top, 1);
  HWND a1 = Child(a, 11);
  HWND b = Child(top, 2);
  // A child cannot own a window, so its top-level window becomes the owner; GetParent below
  // therefore names top and not a.
  HWND popup = TopLevel(WS_POPUP, a);  // owned by a's top-level window
  HWND overlapped = TopLevel(WS_OVERLAPPED, top);

  EXPECT_EQ(GetParent(a1), a);
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetParent(overlapped), nullptr);  // only pop-ups name their owner
  EXPECT_EQ(GetWindow(overlapped, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
  EXPECT_TRUE(IsChild(top, a1));
  // IsChild follows parents and not owners.
  EXPECT_FALSE(IsChild(top, popup));

  // Children keep their creation order (the first one on top).
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  // The second argument is the window to stand behind, so b goes directly below a and the first
  // order returns.
  SetWindowPos(b, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);

  std::vector<HWND> seen;
  EnumChildWindows(
      top,
      [](HWND h, LPARAM lp) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));  // each before its own children

  EXPECT_EQ(GetDlgItem(top, 2), b);
  // The id 11 exists, but on a grandchild, which the search does not reach.
  EXPECT_EQ(GetDlgItem(top, 11), nullptr);  // only direct children
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
  EXPECT_EQ(GetDlgCtrlID(a1), 11);
  EXPECT_EQ(GetDlgCtrlID(top), 0);
}

// Expected values follow from the frame. The client area is 300 - 2 * 3 = 294 wide and 200 - 26 -
// 3 = 171 high, and it begins at (103, 76) on the screen. The edged child at (10, 20) therefore
// lands at (113, 96).
TEST_F(UiWindowTest, RectanglesAndMappingWithTheFrames) {
  // A caption and a fixed frame: 3 pixels on each side, 23 more on top.
  HWND top = CreateWindowExW(0, Recorder(), u"t", WS_OVERLAPPED | WS_CAPTION, 100, 50, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
  HWND edged = Child(top, 1, WS_VISIBLE, WS_EX_CLIENTEDGE, RECT{10, 20, 60, 50});
  HWND scrolled = Child(top, 2, WS_VISIBLE | WS_VSCROLL | WS_BORDER, 0, RECT{0, 0, 40, 40});
  RECT r;
  GetClientRect(top, &r);
  EXPECT_EQ(r, (RECT{0, 0, 294, 171}));
  GetWindowRect(edged, &r);
  EXPECT_EQ(r, (RECT{113, 96, 163, 126}));
  GetClientRect(edged, &r);
  // The client edge takes 2 pixels on each side: 50 - 4 = 46 and 30 - 4 = 26.
  EXPECT_EQ(r, (RECT{0, 0, 46, 26}));
  GetClientRect(scrolled, &r);
  // Width 40 - 2 - 17 = 21, height 40 - 2 = 38.
  EXPECT_EQ(r, (RECT{0, 0, 21, 38}));  // 1-pixel border and a 17-pixel scroll bar

  POINT p{0, 0};
  // The answer packs the shift that was applied, x in the low word and y in the high word: 10 + 2
  // and 20 + 2, the child's place plus its edge.
  EXPECT_EQ(MapWindowPoints(edged, top, &p, 1), MAKELONG(12, 22));
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 22);
  p = POINT{5, 5};
  ClientToScreen(edged, &p);
  EXPECT_EQ(p.x, 100 + 3 + 10 + 2 + 5);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 10 + 2 + 5);
  EXPECT_EQ(p.y, 20 + 2 + 5);

  // AdjustWindowRectEx gives the frame that GetClientRect takes off.
  RECT client{0, 0, 294, 171};
  AdjustWindowRectEx(&client, WS_OVERLAPPED | WS_CAPTION, FALSE, 0);
  // The inverse of the first check: the client area of 294 by 171 grows back to 300 by 200, with
  // its origin moved out by the frame.
  EXPECT_EQ(client, (RECT{-3, -26, 297, 174}));
}

// The rows build on one another, because the same window keeps its place and size from row to row.
// The second repeats the position of the first, so a size change alone is announced, while the
// third shows that the flags make the numbers 99 count for nothing.
TEST_F(UiWindowTest, SetWindowPosAnnouncesMovesAndSizes) {
  HWND w = TopLevel();
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> expected;
  } cases[] = {
      {10, 10, 300, 200, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {10, 10, 50, 60, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {99, 99, 99, 99, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
      {1, 2, 3, 4, SWP_NOSENDCHANGING | SWP_NOZORDER, {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
  };
  for (const auto& c : cases) {
    Journal::Take();
    EXPECT_TRUE(SetWindowPos(w, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
    std::vector<UINT> seen;
    for (auto [h, m] : Journal::Of({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})) seen.push_back(m);
    EXPECT_EQ(seen, c.expected) << c.x << "," << c.cx;
  }
  RECT r;
  GetWindowRect(w, &r);
  // Left by the last row: position (1, 2) plus size 3 by 4. The third row changed nothing.
  EXPECT_EQ(r, (RECT{1, 2, 4, 6}));
  MoveWindow(w, 5, 6, 70, 80, FALSE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{5, 6, 75, 86}));
}

TEST_F(UiWindowTest, ShowAndEnableAnswerThePreviousStateAndAnnounceChangesOnly) {
  HWND top = TopLevel(WS_OVERLAPPED);
  HWND child = Child(top, 1);
  // The child has WS_VISIBLE itself; IsWindowVisible also asks its ancestors.
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  Journal::Take();
  // The answer is whether the window was visible before, so the first call says FALSE and the
  // second TRUE. The second changes nothing, hence the single WM_SHOWWINDOW.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_EQ(Journal::Of({WM_SHOWWINDOW}), (Msgs{{top, WM_SHOWWINDOW}}));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), top);

  SetFocus(child);
  Journal::Take();
  // Answers whether the window was disabled before, not whether the call succeeded.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  // The focus leaves before WM_ENABLE arrives, and the repeated call adds neither message.
  EXPECT_EQ(Journal::Of({WM_ENABLE, WM_KILLFOCUS}), (Msgs{{child, WM_KILLFOCUS}, {child, WM_ENABLE}}));
  EXPECT_EQ(GetFocus(), nullptr);  // a disabled window loses the focus
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));

  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(UiWindowTest, FocusMovesWithKillThenSetFocus) {
  HWND top = TopLevel();
  HWND a = Child(top, 1);
  HWND b = Child(top, 2);
  EXPECT_EQ(SetFocus(a), nullptr);
  Journal::Take();
  EXPECT_EQ(SetFocus(b), a);
  const auto seen = Journal::Take();
  std::vector<uitest::Seen> focus;
  for (const auto& s : seen) {
    if (s.msg == WM_KILLFOCUS || s.msg == WM_SETFOCUS) focus.push_back(s);
  }
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].hwnd, a);
  EXPECT_EQ(focus[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  // Each message names the other window: WM_KILLFOCUS the one that gains the focus, WM_SETFOCUS
  // the one that loses it.
  EXPECT_EQ(focus[0].wparam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(focus[1].hwnd, b);
  EXPECT_EQ(focus[1].wparam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);
  DestroyWindow(b);
  // Destroying the focused window leaves the thread without focus; it does not pass to the
  // sibling.
  EXPECT_EQ(GetFocus(), nullptr);

  // Focus belongs to the thread: another thread cannot take this thread's window.
  HWND got = a;
  std::thread([&] { got = SetFocus(a); }).join();
  EXPECT_EQ(got, nullptr);
}

// A parent that takes WM_SETCURSOR for its children when asked to.
bool g_parent_sets_cursor = false;
LRESULT CALLBACK CursorParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  // TRUE ends the handling, so the child's default procedure does not go on to set its class
  // cursor.
  if (m == WM_SETCURSOR && g_parent_sets_cursor) return TRUE;
  return DefWindowProcW(h, m, w, l);
}

// Relies on DefWindowProcW handing unanswered WM_HELP and WM_CONTEXTMENU messages to the parent,
// which is why each is recorded twice, child first.
TEST_F(UiWindowTest, DefaultProcedureBehaviours) {
  HWND top = TopLevel();
  HWND child = Child(top, 5);
  HELPINFO info{};
  info.cbSize = sizeof info;
  Journal::Take();
  SendMessageW(child, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(child, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child), MAKELPARAM(1, 2));
  EXPECT_EQ(Journal::Of({WM_HELP, WM_CONTEXTMENU}),
            (Msgs{{child, WM_HELP}, {top, WM_HELP}, {child, WM_CONTEXTMENU}, {top, WM_CONTEXTMENU}}));

  // WM_SETCURSOR asks the parent, then sets the class cursor.
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CursorParent));
  SetCursor(nullptr);
  g_parent_sets_cursor = true;
  EXPECT_EQ(SendMessageW(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  // Still null: the parent answered TRUE, so no cursor was set. With the flag off, the same
  // message sets the hand of the child's class.
  EXPECT_EQ(GetCursor(), nullptr);
  g_parent_sets_cursor = false;
  EXPECT_EQ(SendMessageW(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

  // By default WM_CLOSE destroys the window, and its child goes with it.
  SendMessageW(top, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

// Keeps the last WM_HELP record and WM_CONTEXTMENU arguments that reached it.
HELPINFO g_help{};
std::pair<WPARAM, LPARAM> g_context{};
LRESULT CALLBACK HelpParent(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Copies the record, because the pointer in lparam need not stay valid once the message has been
  // handled.
  if (m == WM_HELP) g_help = *reinterpret_cast<const HELPINFO*>(l);
  if (m == WM_CONTEXTMENU) g_context = {w, l};
  // Passes on to the recording procedure, so the messages of top stay in the journal.
  return uitest::RecordingProc(h, m, w, l);
}

// The child spans 40 by 20 from (10, 20), so its centre is (30, 30) in the client area. The top
// window stands at (100, 50) without a frame, which puts the pointer at (130, 80) on the screen.
TEST_F(UiWindowTest, TheUsersPointerHelpAndContextMenu) {
  HWND top = TopLevel();
  HWND child = Child(top, 9, WS_VISIBLE, 0, RECT{10, 20, 50, 40});  // centre 30, 30 of the top's client area
  SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HelpParent));
  SetCursor(nullptr);
  Journal::Take();
  ASSERT_TRUE(kv::host::MouseClick(child));
  EXPECT_EQ(Journal::Of({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (Msgs{{child, WM_MOUSEMOVE}, {child, WM_LBUTTONDOWN}, {child, WM_LBUTTONUP}}));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));  // the class cursor
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 100 + 30);
  EXPECT_EQ(at.y, 50 + 30);

  ASSERT_TRUE(kv::host::RequestHelp(child));
  // The help record names the child with its id and handle, although it was read in the parent's
  // procedure.
  EXPECT_EQ(g_help.iCtrlId, 9);
  EXPECT_EQ(g_help.hItemHandle, child);
  EXPECT_EQ(g_help.iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(g_help.MousePos.x, 130);
  ASSERT_TRUE(kv::host::ContextMenu(child));
  EXPECT_EQ(g_context.first, reinterpret_cast<WPARAM>(child));
  EXPECT_EQ(g_context.second, MAKELPARAM(130, 80));
  EXPECT_FALSE(kv::host::RequestHelp(reinterpret_cast<HWND>(0x40)));
}

// Follows a class through its life: a second registration fails, a window can be made only with
// the matching instance, and the class cannot be removed until that window is destroyed.
TEST_F(UiWindowTest, ClassesByScopeAndTheirWindows) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"KvScoped";
  wc.hInstance = reinterpret_cast<HINSTANCE>(0x1000);
  const ATOM atom = RegisterClassExW(&wc);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // Local to its instance: another instance does not find it.
  EXPECT_EQ(CreateWindowExW(0, u"KvScoped", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The atom stands in for the name; what makes this call succeed is the instance it passes.
  HWND w = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  WCHAR name[32];
  EXPECT_EQ(GetClassNameW(w, name, 32), 8);
  EXPECT_EQ(std::u16string(name), u"KvScoped");
  // Room for 3 holds two characters and the terminator; the answer counts the two.
  EXPECT_EQ(GetClassNameW(w, name, 3), 2);
  EXPECT_EQ(std::u16string(name), u"Kv");
  EXPECT_FALSE(UnregisterClassW(u"KvScoped", wc.hInstance));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassW(u"KvScoped", wc.hInstance));

  WNDCLASSEXW dialog{};
  dialog.cbSize = sizeof dialog;
  EXPECT_TRUE(GetClassInfoExW(nullptr, WC_DIALOG, &dialog));
  EXPECT_EQ(dialog.lpfnWndProc, &DefDlgProcW);
  // A dialog keeps its own data in the window's extra bytes, so they must reach at least to the
  // end of the DWLP_USER slot.
  EXPECT_GE(dialog.cbWndExtra, DWLP_USER + static_cast<int>(sizeof(LONG_PTR)));
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"#32770", &dialog));
  // Names that differ in case alone share one message number, and registered numbers start at
  // 0xC000.
  EXPECT_EQ(RegisterWindowMessageW(u"KvMessage"), RegisterWindowMessageW(u"kvmessage"));
  EXPECT_GE(RegisterWindowMessageW(u"KvMessage"), 0xC000u);
}

// Where two rectangles do not meet, the intersection is set to all zeros. The union takes the
// outermost edges, so it also covers ground that belongs to neither.
TEST(UiRectTest, RectangleHelpers) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT intersection;
    RECT union_;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},  // edges only touch
      {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}},     // an empty one is ignored
  };
  for (const auto& c : cases) {
    RECT r;
    EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.intersects);
    EXPECT_EQ(r, c.intersection);
    EXPECT_TRUE(UnionRect(&r, &c.a, &c.b));
    EXPECT_EQ(r, c.union_);
  }
  const RECT r{0, 0, 10, 10};
  EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));  // right and bottom are outside
  EXPECT_TRUE(IsRectEmpty(&cases[2].b));
  RECT g = r;
  InflateRect(&g, 2, 1);
  OffsetRect(&g, 1, 1);
  // Inflating by (2, 1) gives {-2, -1, 12, 11}; the shift by (1, 1) then gives {-1, 0, 13, 12}.
  EXPECT_EQ(g, (RECT{-1, 0, 13, 12}));
}

TEST(UiSystemTest, MetricsAndParametersOfTheScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The work area is 40 pixels shorter than the screen height of 1080.
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
  // 504 is the structure with iPaddedBorderWidth, 500 the one without that last field, and 440
  // fits neither. At 500 the field keeps its initial 0, so nothing was written past the size the
  // caller gave.
  for (UINT size : {504u, 500u, 440u}) {
    NONCLIENTMETRICSW m{};
    m.cbSize = size;
    const BOOL ok = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, size, &m, 0);
    EXPECT_EQ(ok, size != 440u) << size;
    if (ok) {
      EXPECT_EQ(std::u16string(m.lfMessageFont.lfFaceName), u"Segoe UI");
      EXPECT_EQ(m.iPaddedBorderWidth, size == 504u ? 4 : 0);
    }
  }
  EXPECT_FALSE(SystemParametersInfoW(0xFFFF, 0, &work, 0));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x00FFFFFFu);
}

TEST(UiObjectsTest, CursorsIconsAndBitmapsRecordWhatWasLoaded) {
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand);  // system cursors are shared
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), hand);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
  EXPECT_NE(LoadIconW(nullptr, IDI_WARNING), nullptr);
  HCURSOR before = SetCursor(hand);
  // SetCursor answers the cursor it replaces, so this call both proves that the hand was set and
  // puts the earlier one back.
  EXPECT_EQ(SetCursor(before), hand);

  HMODULE module = uitest::UiModule();
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_SMALL));
  ASSERT_NE(bitmap, nullptr);
  auto info = kv::host::DescribeUiObject(bitmap);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->module, module);
  EXPECT_EQ(info->name, u"#300");
  EXPECT_EQ(info->width, 3);
  EXPECT_EQ(info->height, 2);
  // The record keeps the depth stored in the resource, which need not be the depth of the bitmap
  // made from it.
  EXPECT_EQ(info->bits_per_pixel, 24);
  EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadImageW(nullptr, u"C:\\nowhere\\missing.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
