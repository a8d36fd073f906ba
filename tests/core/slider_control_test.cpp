/*
 * Checks that CreateSliderControl puts a trackbar where a dialog has its placeholder and sets its
 * range, position and ticks, and that it makes nothing without a placeholder. The fixture
 * registers a fake trackbar class under a module instance of its own and points g_hModule at it,
 * so the created window's messages land in a global list. A test fills a record, makes the call
 * and then reads the new window from the record and the messages from the list. The list and
 * g_hModule are shared state, which SetUp prepares and TearDown partly restores.
 */
#include "core/slider_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/module_entry.h"
#include "platform/host/modules.h"
#include "platform/host/ui.h"
#include "platform/windows.h"
#include "platform/winuser.h"

namespace {

struct TrackbarMessage {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};
// Global because a window procedure has no access to the fixture.
std::vector<TrackbarMessage> g_trackbar_messages;

LRESULT CALLBACK FakeTrackbarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The trackbar's own messages start at WM_USER; the filter leaves out the system messages that
  // come with creating and placing a window.
  if (msg >= WM_USER) g_trackbar_messages.push_back({msg, wparam, lparam});
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The trackbar is made in this module's instance: a class of that instance stands in
// for the common control and records the trackbar messages.
class SliderControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    g_trackbar_messages.clear();
    saved_instance_ = g_hModule;
    // The instance has to exist before the classes, which are registered for it.
    instance_ = kv::host::RegisterInProcessModule(u"C:\\Drivers\\KVSLIDER.DLL", {}, {});
    ASSERT_NE(instance_, nullptr);
    g_hModule = instance_;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Ties both classes to this instance. A trackbar created for another instance would not get
    // the fake procedure, and the list would stay empty.
    wc.hInstance = instance_;
    wc.lpfnWndProc = FakeTrackbarProc;
    wc.lpszClassName = u"msctls_trackbar32";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"KvSliderTestWindow";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    dialog_ = CreateWindowExW(0, u"KvSliderTestWindow", u"dialog", WS_POPUP | WS_VISIBLE, 40, 30, 300, 200, nullptr, nullptr,
                              instance_, nullptr);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    kv::host::ResetUi();
    // UnregisterClassW fails while a window of the class exists, so the order is user interface,
    // classes, module.
    UnregisterClassW(u"msctls_trackbar32", instance_);
    UnregisterClassW(u"KvSliderTestWindow", instance_);
    kv::host::UnregisterInProcessModule(instance_);
    g_hModule = saved_instance_;
  }
  HWND Child(int id, int x, int y, int cx, int cy) {
    // For a child window the menu argument carries the control id, widened through INT_PTR to the
    // size of a handle.
    return CreateWindowExW(0, u"KvSliderTestWindow", u"", WS_CHILD | WS_VISIBLE, x, y, cx, cy, dialog_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  }
  HINSTANCE saved_instance_ = nullptr;
  HMODULE instance_ = nullptr;
  HWND dialog_ = nullptr;
};

TEST_F(SliderControlTest, ReplacesThePlaceholderAndFollowsTheGivenWindow) {
  HWND group = Child(734, 3, 5, 260, 70);
  HWND placeholder = Child(731, 15, 21, 240, 30);
  HWND ok = Child(1, 100, 120, 70, 20);
  ASSERT_TRUE(group && placeholder && ok);

  // Asks for id 731, a range of 1 to 5, position 3 and a tick at each step, placed after the group
  // box. The null second field is where the call stores the new window.
  SliderControlRecord record{placeholder, nullptr, 731, 1, 5, 3, 1, group};
  ASSERT_TRUE(CreateSliderControl(dialog_, &record));
  ASSERT_NE(record.hwndTrackbar, nullptr);
  const auto info = kv::host::DescribeWindow(record.hwndTrackbar);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->id, 731);
  EXPECT_EQ(info->text, u"Slider");
  // WS_CHILD, WS_VISIBLE and WS_TABSTOP make up 0x50010000, and the final 1 is TBS_AUTOTICKS,
  // without which the tick frequency would have no effect.
  EXPECT_EQ(info->style, 0x50010001u);
  EXPECT_EQ(GetParent(record.hwndTrackbar), dialog_);
  // The right and bottom edges are position plus size: 15 + 240 = 255 and 21 + 30 = 51.
  EXPECT_EQ((std::vector<LONG>{info->rect.left, info->rect.top, info->rect.right, info->rect.bottom}),
            (std::vector<LONG>{15, 21, 255, 51}))
      << "the placeholder's rectangle in the dialog";
  EXPECT_TRUE(info->visible);
  EXPECT_EQ(GetWindow(group, GW_HWNDNEXT), record.hwndTrackbar) << "right after the group box in tab order";

  const std::vector<std::vector<LONG_PTR>> sent = [] {
    std::vector<std::vector<LONG_PTR>> out;
    for (const auto& m : g_trackbar_messages)
      out.push_back({static_cast<LONG_PTR>(m.msg), static_cast<LONG_PTR>(m.wparam), m.lparam});
    return out;
  }();
  // The range has to precede the position, because a trackbar limits a position to the range it
  // has at that moment. Comparing whole lists also rules out further messages.
  const std::vector<std::vector<LONG_PTR>> want = {
      {WM_USER + 6, TRUE, MAKELPARAM(1, 5)},  // range, redrawn
      {WM_USER + 5, TRUE, 3},                 // position, redrawn
      {WM_USER + 20, 1, 0},                   // tick frequency
  };
  EXPECT_EQ(sent, want);
}

TEST_F(SliderControlTest, NothingIsMadeWithoutAPlaceholder) {
  SliderControlRecord record{nullptr, nullptr, 731, 1, 5, 3, 1, nullptr};
  EXPECT_FALSE(CreateSliderControl(dialog_, &record));
  EXPECT_EQ(record.hwndTrackbar, nullptr);
  EXPECT_FALSE(CreateSliderControl(dialog_, nullptr));
  // No messages means that no trackbar was set up and then thrown away.
  EXPECT_TRUE(g_trackbar_messages.empty());
}

}  // namespace
