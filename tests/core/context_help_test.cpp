/*
 * Checks the request that ShowContextHelpPopup hands to HTML Help, using a host that logs the
 * calls instead of showing a window. The fixture clears the UI state and the logs before each test
 * and creates a plain window as the caller. One test compares the logged popup field by field; the
 * other covers paths that cannot be turned into a topic path.
 */
#include "core/context_help.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/ui.h"
#include "platform/windows.h"
#include "platform/winuser.h"

namespace {

class ContextHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    kv::host::ClearHelpLogs();
    // The static runs the registration once per process; registering the same class name again
    // would fail and give atom 0.
    static const ATOM atom = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"KvHelpTestTab";
      return RegisterClassExW(&wc);
    }();
    ASSERT_NE(atom, 0);
    window_ = CreateWindowExW(0, u"KvHelpTestTab", u"tab", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { kv::host::ResetUi(); }
  HWND window_ = nullptr;
};

TEST_F(ContextHelpTest, ShowsTheTopicOfCommonElementsAtThePointer) {
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_TRUE(ShowContextHelpPopup(window_, u"C:\\Drivers\\kvhelp.chm", 11002));
  const auto log = kv::host::HtmlHelpLog();
  ASSERT_EQ(log.size(), 1u);
  const auto& call = log[0];
  EXPECT_EQ(call.caller, window_);
  EXPECT_EQ(call.file, u"C:\\Drivers\\kvhelp.chm::/common elements.txt");
  EXPECT_EQ(call.command, static_cast<UINT>(HH_DISPLAY_TEXT_POPUP));
  ASSERT_TRUE(call.has_popup);
  // The popup structure's size with 8-byte pointers, padding included.
  EXPECT_EQ(call.popup_size, 72);
  EXPECT_EQ(call.popup_instance, nullptr);
  EXPECT_EQ(call.popup_string_id, 11002u);
  EXPECT_EQ(call.popup_text, u"");
  EXPECT_EQ(call.popup_point.x, cursor.x);
  EXPECT_EQ(call.popup_point.y, cursor.y);
  // In HTML Help, -1 asks for the default colour, and likewise for the default margins below.
  EXPECT_EQ(call.popup_foreground, static_cast<COLORREF>(-1));
  EXPECT_EQ(call.popup_background, 0x00EEFFFFu);
  EXPECT_EQ((std::vector<LONG>{call.popup_margins.left, call.popup_margins.top, call.popup_margins.right,
                               call.popup_margins.bottom}),
            (std::vector<LONG>{-1, -1, -1, -1}));
  EXPECT_EQ(call.popup_font, u"Arial, 10, ,");
}

TEST_F(ContextHelpTest, APathThatCannotBeBuiltStillAsksForThePopup) {
  // The topic suffix adds 22 characters to these 510. The result is FALSE, yet the call is still
  // logged, with an empty file.
  const std::u16string too_long(510, u'x');
  EXPECT_FALSE(ShowContextHelpPopup(window_, too_long.c_str(), 7));
  EXPECT_FALSE(ShowContextHelpPopup(window_, nullptr, 8));
  const auto log = kv::host::HtmlHelpLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].file, u"");
  EXPECT_EQ(log[0].popup_string_id, 7u);
  EXPECT_EQ(log[1].popup_string_id, 8u);
}

}  // namespace
