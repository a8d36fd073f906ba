// The user-interface utility's bitmaps: the logo through its mask, transparent copies,
// pictures mirrored for right-to-left layouts, and drop-down lists as wide as their
// widest entry.
#include <gtest/gtest.h>

#include "core/ui_utility.h"
#include "platform/host/ui.h"
#include "platform/windows.h"
#include "resource.h"

namespace {

std::u16string PluginPath() {
  std::u16string out;
  // Widens byte by byte, which is right for ASCII characters, so the build directory's path must
  // contain no others.
  for (const char* p = KV_BUILD_MODULE_DIR "/KVDRVUI.DLL"; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// A visible window with one static child of the given id and size, and the plug-in's
// resources.
class UIUtilityBitmapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Maps the module for its resources without running its entry point or loading the libraries
    // it imports.
    module_ = LoadLibraryExW(PluginPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module_, nullptr);
    window_ = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    kv::host::ResetUi();
    FreeLibrary(module_);
  }
  HWND Control(int id, int x, int y, int w, int h) {
    return CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, x, y, w, h, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  // Fills the window's picture with one colour.
  void Fill(COLORREF c) {
    // The rectangle below repeats the size given to the window in SetUp; the two have to be
    // changed together.
    HDC dc = GetDC(window_);
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, 120, 80};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(window_, dc);
  }
  // A pixel of a bitmap of the plug-in.
  COLORREF BitmapPixel(UINT id, int x, int y) {
    // Loads the bitmap anew for each pixel, so nothing is held between calls. It must be selected
    // out of the DC before it can be deleted.
    HBITMAP b = LoadBitmapW(module_, MAKEINTRESOURCEW(id));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    return c;
  }
  // The coordinates count from the corner of w's client area, so for a control they are the
  // control's own.
  COLORREF WindowPixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }

  CUIUtility util_;
  HMODULE module_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(UIUtilityBitmapsTest, TheLogoShowsThroughItsMaskOverItsControl) {
  // The loops below run over this size, 45 by 24, and shift by this position: logo pixel (0, 0) is
  // looked for at (30, 20) of the window.
  Control(IDC_LOGO_HOLDER, 30, 20, 45, 24);
  const COLORREF under = RGB(10, 200, 30);
  Fill(under);
  HDC dc = GetDC(window_);
  ASSERT_TRUE(util_.BlitMaskedBitmaps(window_, dc, IDB_LOGO, IDB_LOGO_MASK, IDC_LOGO_HOLDER, module_));
  ReleaseDC(window_, dc);
  // Counts both kinds of pixel. With a mask of one colour the comparison could pass without
  // showing that the mask has any effect.
  int shown = 0, kept = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 45; ++x) {
      // Where the mask is black the logo is drawn; where it is white what was there stays.
      const bool through = BitmapPixel(IDB_LOGO_MASK, x, y) == RGB(0, 0, 0);
      const COLORREF expected = through ? BitmapPixel(IDB_LOGO, x, y) : under;
      ASSERT_EQ(WindowPixel(window_, 30 + x, 20 + y), expected) << x << "," << y;
      (through ? shown : kept)++;
    }
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(kept, 0);
  // The pixel just left of the control still has the fill colour, so the drawing did not spill
  // over.
  EXPECT_EQ(WindowPixel(window_, 29, 20), under);
  // A missing bitmap draws nothing.
  HDC again = GetDC(window_);
  EXPECT_FALSE(util_.BlitMaskedBitmaps(window_, again, 9999, IDB_LOGO_MASK, IDC_LOGO_HOLDER, module_));
  ReleaseDC(window_, again);
}

TEST_F(UIUtilityBitmapsTest, ATransparentCopyLeavesOutTheCornersColour) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Both bitmaps are made with 32 bits per pixel, since a new memory DC starts out with a
  // monochrome one that could not hold these colours.
  HBITMAP target = CreateBitmap(3, 1, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 3, 1, BLACKNESS);
  HBITMAP picture = CreateBitmap(3, 1, 1, 32, nullptr);
  {
    HDC p = CreateCompatibleDC(nullptr);
    HGDIOBJ was = SelectObject(p, picture);
    SetPixelV(p, 0, 0, RGB(255, 0, 255));  // the key
    SetPixelV(p, 1, 0, RGB(0, 0, 255));
    SetPixelV(p, 2, 0, RGB(255, 0, 255));
    // A bitmap can be selected into one DC at a time, so it is released here for BlitTransparent
    // to use.
    SelectObject(p, was);
    DeleteDC(p);
  }
  ASSERT_TRUE(util_.BlitTransparent(dc, picture));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
  // This pixel is not the corner but has its colour, so it is left out as well and the black
  // beneath remains.
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteObject(picture);
  DeleteDC(dc);
}

TEST_F(UIUtilityBitmapsTest, APictureOfAnOptionIsDrawnTwoPixelsIn) {
  HWND control = Control(200, 10, 10, 40, 40);
  Fill(RGB(1, 2, 3));
  ASSERT_TRUE(util_.DrawItemBitmapTransparent(window_, module_, nullptr, IDB_SCISSORS, 200));
  // The colour of the picture's first pixel is the one to be left out.
  const COLORREF key = BitmapPixel(IDB_SCISSORS, 0, 0);
  bool some = false;
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 23; ++x) {
      const COLORREF c = BitmapPixel(IDB_SCISSORS, x, y);
      // Picture pixel (0, 0) lands on (2, 2) of the control and the last one, (22, 20), on (24,
      // 22). Where the picture has the key colour, the fill must still show.
      ASSERT_EQ(WindowPixel(control, 2 + x, 2 + y), c == key ? RGB(1, 2, 3) : c) << x << "," << y;
      some = some || c != key;
    }
  }
  // At least one pixel was really drawn; a picture made up of the key colour would pass the loop
  // without proving anything.
  EXPECT_TRUE(some);
  EXPECT_EQ(WindowPixel(control, 1, 1), RGB(1, 2, 3));
}

TEST_F(UIUtilityBitmapsTest, AMirroredPictureExchangesItsLeftAndRight) {
  HWND control = Control(201, 0, 0, 24, 24);
  for (const BOOL mirror : {FALSE, TRUE}) {
    SCOPED_TRACE(mirror);
    ASSERT_TRUE(util_.PaintItemBitmap(window_, nullptr, mirror, IDB_TURN_LOWER_RIGHT_UP, 201, module_));
    // Every fifth row is enough, as mirroring works along the rows, but each is compared over its
    // full width.
    for (int y = 0; y < 24; y += 5) {
      for (int x = 0; x < 24; ++x) {
        // The picture is 24 pixels wide, so mirrored column 0 shows column 23 and column 23 shows
        // column 0.
        ASSERT_EQ(WindowPixel(control, x, y), BitmapPixel(IDB_TURN_LOWER_RIGHT_UP, mirror ? 23 - x : x, y))
            << x << "," << y;
      }
    }
  }
}

TEST_F(UIUtilityBitmapsTest, ADropDownListIsAsWideAsItsWidestEntry) {
  // At 40 pixels the control is meant to be narrower than its longest entry, so that the list has
  // to grow beyond it.
  HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 40, 100, window_,
                               nullptr, nullptr, nullptr);
  const char16_t* entries[] = {u"A4", u"Executive (7.25 x 10.5 in)", u"Letter"};
  for (const char16_t* e : entries) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e));
  ASSERT_TRUE(util_.FitComboDropWidth(combo));
  HDC dc = GetDC(combo);
  SIZE widest{};
  GetTextExtentPoint32W(dc, entries[1], static_cast<int>(std::char_traits<char16_t>::length(entries[1])), &widest);
  ReleaseDC(combo, dc);
  // The text alone is not enough: the list also needs room for its scroll bar and for an edge on
  // each side.
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0),
            widest.cx + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE));
}

}  // namespace
