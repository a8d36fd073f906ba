// Painting with the window manager: contexts of windows inside their top-level window's
// picture, erasing, invalidation that reaches the children a parent paints over, paints
// that invalidate themselves, the drawing helpers and bitmaps loaded with pixels.
#include <cstring>

#include "golden_picture.h"
#include "tests/platform/gdi_test_support.h"
#include "tests/platform/ui_test_support.h"

namespace {

using gditest::Canvas;
using uitest::Journal;
using Rows = std::vector<std::string>;

// Drives paint messages through small window classes and drawing calls through memory canvases,
// then checks the resulting pixels, clip boxes and update rectangles. A painting test creates its
// windows, lets PumpMessages, SnapshotWindow or BeginPaint start the painting, and reads the
// outcome back from a PNG, a window or a context. Window procedures report to their tests through
// counters at namespace scope, which a test sets to zero before it pumps. TearDown resets the
// window manager, so the tests that create windows use this fixture, while those on canvases,
// resources and packed bitmaps are plain tests.
class UiPaintTest : public ::testing::Test {
 protected:
  void TearDown() override { kv::host::ResetUi(); }
};

// The fill reaches far beyond the window, so red outside the window's own pixels would reveal a
// missing clip. BeginPaint is needed even for a procedure that draws nothing: it empties the
// update region, and a region left behind would bring WM_PAINT again.
LRESULT CALLBACK Painter(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 1000, 1000};
    FillRect(dc, &all, red);  // the context keeps it inside the window
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LPCWSTR PainterClass() {
  // The lambda runs on the first call and the static keeps its atom, so later calls do not
  // register the name a second time, which would fail. The check after it still runs on each call.
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Painter;
    wc.lpszClassName = u"KvRedPainter";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return u"KvRedPainter";
}

LPCWSTR GreyClass() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    // A class background may be a system colour index plus one instead of a brush handle; the one
    // keeps index 0 apart from a null brush. DefWindowProcW erases with this colour, so the class
    // needs no paint code.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = u"KvGreyWindow";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return u"KvGreyWindow";
}

// TempDir already ends in a path separator, so the name is simply appended.
std::string TempPng(const char* name) { return ::testing::TempDir() + name; }

// The child starts at (4, 2) and is 6 by 3, so it covers x 4 to 9 and y 2 to 4. The pixel (9, 4)
// is its last red one; (10, 4) and (9, 5) are the first ones past its right and bottom edges.
TEST_F(UiPaintTest, AWindowPaintsItsPartOfTheTopLevelPictureAndNoMore) {
  HWND top = CreateWindowExW(0, GreyClass(), u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 12, nullptr, nullptr, nullptr,
                             nullptr);
  CreateWindowExW(0, PainterClass(), u"", WS_CHILD | WS_VISIBLE, 4, 2, 6, 3, top, nullptr, nullptr, nullptr);
  const std::string path = TempPng("paint_child.png");
  ASSERT_TRUE(kv::host::SnapshotWindow(top, path));
  auto picture = kv::host::ReadPng(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 20);
  EXPECT_EQ(picture->ColourAt(0, 0), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(picture->ColourAt(4, 2), RGB(255, 0, 0));
  EXPECT_EQ(picture->ColourAt(9, 4), RGB(255, 0, 0));
  EXPECT_EQ(picture->ColourAt(10, 4), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(picture->ColourAt(9, 5), GetSysColor(COLOR_3DFACE));
}

TEST_F(UiPaintTest, AParentThatDoesNotClipItsChildrenInvalidatesThem) {
  for (const bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    HWND top = uitest::TopLevel(WS_POPUP | WS_VISIBLE | (clip ? WS_CLIPCHILDREN : 0));
    HWND child = uitest::Child(top, 1);
    // New visible windows still await their first paint. Pumping empties their update regions, so
    // what GetUpdateRect finds below comes from InvalidateRect alone.
    kv::host::PumpMessages();
    RECT over{0, 0, 30, 30};
    InvalidateRect(top, &over, TRUE);
    RECT update{};
    EXPECT_EQ(GetUpdateRect(child, &update, FALSE) != FALSE, !clip);
    if (!clip) {
      // The child starts at x 10 in its parent and the rectangle ends at 30, so 30 - 10 = 20 in
      // the child's own coordinates.
      EXPECT_EQ(update.right, 20);  // the part of the child under the rectangle
    }
    DestroyWindow(top);
  }
}

TEST_F(UiPaintTest, BeginPaintClipsToWhatWasInvalidated) {
  HWND top = uitest::TopLevel(WS_POPUP | WS_VISIBLE);
  // The first paint is worked off here; otherwise the whole window would still be invalid and the
  // clip box would be larger than the part.
  kv::host::PumpMessages();
  RECT part{2, 2, 5, 5};
  InvalidateRect(top, &part, FALSE);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(top, &ps);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_TRUE(EqualRect(&box, &part));
  EXPECT_TRUE(PtVisible(dc, 2, 2));
  // Right and bottom edges lie outside a rectangle: {2, 2, 5, 5} holds the pixels 2 to 4 on both
  // axes.
  EXPECT_FALSE(PtVisible(dc, 5, 5));
  EndPaint(top, &ps);
  // Hidden windows draw nowhere.
  HWND hidden = uitest::Child(top, 2, 0);
  // The child was created without WS_VISIBLE. It still gets a context, but one whose clip region
  // is empty.
  HDC hdc = GetDC(hidden);
  EXPECT_EQ(GetClipBox(hdc, &box), NULLREGION);
  ReleaseDC(hidden, hdc);
}

int g_self_paints = 0;
// Number of WM_PAINT calls now on the stack; g_deepest keeps the highest value reached, so 2 there
// would mean one paint ran inside another.
int g_depth = 0;
int g_deepest = 0;
// The depth is raised before BeginPaint and lowered after EndPaint, so a WM_PAINT delivered
// anywhere between them is counted as nested.
LRESULT CALLBACK SelfInvalidating(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    ++g_self_paints;
    ++g_depth;
    g_deepest = std::max(g_deepest, g_depth);
    // As an owner-drawn control's parent does: the paint asks for another at once.
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    // BeginPaint has just emptied the update region, so this invalidation is a new one that
    // outlives EndPaint. UpdateWindow and the pump then try the two ways by which it could be
    // painted too early: sent directly, or taken from the message loop.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    kv::host::PumpMessages(20);
    EndPaint(hwnd, &ps);
    --g_depth;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

TEST_F(UiPaintTest, APaintThatInvalidatesItselfIsNotPaintedInsideItself) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = SelfInvalidating;
  wc.lpszClassName = u"KvSelfInvalidating";
  RegisterClassExW(&wc);
  HWND w = CreateWindowExW(0, u"KvSelfInvalidating", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  // Set after creation, so that paints made while the window was being created do not count.
  g_self_paints = g_depth = g_deepest = 0;
  kv::host::PumpMessages(50);
  EXPECT_EQ(g_deepest, 1);
  EXPECT_GT(g_self_paints, 1);  // painted again after each paint, as often as the pump allows
  // A picture is still taken.
  EXPECT_TRUE(kv::host::SnapshotWindow(w, TempPng("self.png")));
  DestroyWindow(w);
}

// The dots are the border pixels whose x + y is even: (5, 1) and (0, 2) are drawn, (0, 1) and (5,
// 2) are not. Drawing inverts the pixels, so the same call repeated restores them.
TEST(UiDrawTest, TheFocusRectangleIsDottedAndItsSecondDrawingTakesItAway) {
  Canvas canvas(6, 4);
  RECT r{0, 0, 6, 4};
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.Rows(), (Rows{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.Rows(), (Rows{"......", "......", "......", "......"}));
}

// An edge is two lines thick. Raised, the outer line runs from light to dark shadow and the inner
// one from highlight to shadow; sunken, the top left is shadow outside and dark shadow inside,
// with highlight at the far corner.
TEST(UiDrawTest, EdgesAndFillsTakeTheSystemColours) {
  Canvas canvas(6, 6);
  RECT r{0, 0, 6, 6};
  DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), GetSysColor(COLOR_3DHIGHLIGHT));
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 4), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 2), GetSysColor(COLOR_3DFACE));
  // BF_ADJUST moved the rectangle in by the two lines, from 0..6 to 2..4. BF_MIDDLE filled that
  // inside, hence the face colour at (2, 2).
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 4);
  // A fresh rectangle is needed because the first call has shrunk r.
  RECT sunken{0, 0, 6, 6};
  DrawEdge(canvas.dc(), &sunken, EDGE_SUNKEN, BF_RECT);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), GetSysColor(COLOR_3DHIGHLIGHT));
  // A brush value of a system colour plus one is that colour's brush, and stays.
  RECT all{0, 0, 6, 6};
  FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), GetSysColor(COLOR_HIGHLIGHT));
  // Deleting a system brush reports success but must not destroy it; the next line asks for its
  // type to prove that it lives on.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_HIGHLIGHT)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(UiDrawTest, DrawTextLaysOutLinesInItsRectangle) {
  Canvas canvas(200, 60);
  HDC dc = canvas.dc();
  // A negative height asks for the character height without internal leading. The expected sizes
  // below come from this font's own metrics, so they hold whatever face is actually chosen.
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE one{};
  GetTextExtentPoint32W(dc, u"Paper", 5, &one);

  RECT calc{10, 10, 10, 10};
  // DT_CALCRECT measures without drawing: left and top stay at 10, while right and bottom move out
  // to fit the text. The answer is the height alone, hence no 10 in it.
  EXPECT_EQ(DrawTextW(dc, u"Paper\nQuality", -1, &calc, DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(calc.bottom, 10 + 2 * tm.tmHeight);
  SIZE two{};
  GetTextExtentPoint32W(dc, u"Quality", 7, &two);
  EXPECT_EQ(calc.right, 10 + std::max(one.cx, two.cx));

  // "&" marks the next character, which it underlines, and is not drawn.
  RECT prefixed{0, 0, 0, 0};
  DrawTextW(dc, u"&Paper", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(prefixed.right, one.cx);
  RECT literal{0, 0, 0, 0};
  DrawTextW(dc, u"&Paper", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(literal.right, one.cx);

  // Words wrap at spaces; a single line is centred on both axes.
  RECT narrow{0, 0, one.cx + 2, 0};
  EXPECT_EQ(DrawTextW(dc, u"Paper Paper Paper", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
  RECT box{0, 0, 200, 60};
  SetBkMode(dc, TRANSPARENT);
  // DT_VCENTER takes effect only together with DT_SINGLELINE.
  DrawTextW(dc, u"Paper", 5, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const kv::host::Picture p = canvas.Picture();
  int left = 200, right = 0, top = 60, bottom = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.ColourAt(x, y) != RGB(255, 255, 255)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // The ink is compared, not the text cell that was centred; side bearings and the space above and
  // below the letters differ, hence the tolerance of 3.
  EXPECT_NEAR((left + right) / 2, 100, 3);
  EXPECT_NEAR((top + bottom) / 2, 30, 3);

  // An ellipsis stands for what does not fit.
  RECT cut{0, 0, one.cx, 20};
  // DT_CALCRECT overwrites its rectangle, so a copy is measured and cut keeps the limit to compare
  // with.
  RECT measured = cut;
  DrawTextW(dc, u"Paper size and source", -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(measured.right, cut.right + 1);
  // SelectObject hands back the font it replaces, so the font is out of the context before it is
  // deleted.
  DeleteObject(SelectObject(dc, old));
}

TEST(UiDrawTest, BitmapsAndIconsOfResourcesComeWithTheirPixels) {
  HMODULE module = uitest::UiModule();
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(IDB_SMALL));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  // GetObjectW answers the number of bytes written, so equality shows that the whole structure was
  // filled.
  ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 32);  // the display's format
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The file's rows run bottom-up.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(200, 100, 0));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(200, 0, 80));
  // The bitmap must leave the context before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);

  // LR_CREATEDIBSECTION keeps the resource's own 24 bits per pixel, where LoadBitmapW above gave
  // 32, and makes the pixels reachable through bmBits.
  HBITMAP section = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(IDB_SMALL), IMAGE_BITMAP, 0, 0,
                                                    LR_CREATEDIBSECTION));
  ASSERT_NE(section, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  DeleteObject(section);

  // A system icon draws its picture through its mask, leaving the corners alone.
  Canvas canvas(32, 32);
  EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, LoadIconW(nullptr, IDI_WARNING)));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(canvas.dc(), 8, 26), RGB(255, 204, 0));
  ICONINFO info{};
  // GetIconInfo creates two bitmaps that belong to the caller. CreateIconIndirect copies them, so
  // both are deleted below while the new icon stays usable.
  ASSERT_TRUE(GetIconInfo(LoadIconW(nullptr, IDI_WARNING), &info));
  HICON copy = CreateIconIndirect(&info);
  ASSERT_NE(copy, nullptr);
  Canvas again(32, 32);
  DrawIconEx(again.dc(), 0, 0, copy, 32, 32, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(again.Picture().pixels, canvas.Picture().pixels);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

}  // namespace

namespace {

// Appends the item after its last sibling, so the order of calls is the order in the tree.
// TVIS_EXPANDED counts because stateMask names it too. The handle returned serves as parent for
// further items.
HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const char16_t* text) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_STATE;
  ins.item.pszText = const_cast<LPWSTR>(text);
  ins.item.state = TVIS_EXPANDED;
  ins.item.stateMask = TVIS_EXPANDED;
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// TRUE for WM_INITDIALOG lets the dialog choose its first focus; FALSE for the rest leaves the
// message to the dialog manager.
INT_PTR CALLBACK GalleryProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Puts the controls into fixed states before the picture is compared with a stored one, so a
// change to a text, selection or position here also changes the expected image.
TEST_F(UiPaintTest, EveryControlDrawsItselfInTheClassicLook) {
  HWND d = CreateDialogParamW(uitest::UiModule(), MAKEINTRESOURCEW(IDD_GALLERY), nullptr, GalleryProc, 0);
  ASSERT_NE(d, nullptr);
  CheckDlgButton(d, IDC_G_CHECK, BST_CHECKED);
  CheckDlgButton(d, IDC_G_THREE, BST_INDETERMINATE);
  CheckDlgButton(d, IDC_G_RADIO2, BST_CHECKED);
  SetDlgItemTextW(d, IDC_G_EDIT, u"Selected text");
  SetDlgItemTextW(d, IDC_G_READONLY, u"Read only");
  HWND combo = GetDlgItem(d, IDC_G_COMBO);
  for (const char16_t* t : {u"Letter", u"A4", u"Legal"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  HWND list = GetDlgItem(d, IDC_G_LIST);
  for (const char16_t* t : {u"Plain", u"Bond", u"Glossy", u"Labels", u"Card", u"Film"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  HWND tree = GetDlgItem(d, IDC_G_TREE);
  HTREEITEM paper = AddTreeItem(tree, TVI_ROOT, u"Paper");
  AddTreeItem(tree, paper, u"Size");
  HTREEITEM source = AddTreeItem(tree, paper, u"Source");
  AddTreeItem(tree, TVI_ROOT, u"Finishing");
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(source));
  SendDlgItemMessageW(d, IDC_G_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendDlgItemMessageW(d, IDC_G_SLIDER, TBM_SETPOS, TRUE, 3);
  SendDlgItemMessageW(d, IDC_G_SPIN, UDM_SETRANGE32, 1, 99);
  SendDlgItemMessageW(d, IDC_G_SPIN, UDM_SETPOS32, 0, 12);
  // In order: range 0 to 100, page 20, position 40, track position 0.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 40, 0};
  SetScrollInfo(GetDlgItem(d, IDC_G_SCROLL), SB_CTL, &si, TRUE);
  ShowWindow(d, SW_SHOW);
  HWND edit = GetDlgItem(d, IDC_G_EDIT);
  SetFocus(edit);
  // Selects characters 0 to 7, the word "Selected", after the edit control has taken the focus.
  SendMessageW(edit, EM_SETSEL, 0, 8);
  const std::string path = TempPng("gallery.png");
  ASSERT_TRUE(kv::host::SnapshotWindow(d, path));
  auto picture = kv::host::ReadPng(path);
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(kv::test::MatchesGolden(*picture, "platform/golden/ui_gallery.png"));
  DestroyWindow(d);
}

}  // namespace

#include "ui/ui_internal.h"

namespace {

// A packed DIB: a header of header_size bytes (the rest zero), then what follows.
std::vector<uint8_t> PackedDib(DWORD header_size, LONG w, LONG h, WORD bpp, DWORD compression,
                               const std::vector<uint8_t>& rest) {
  // header_size must be at least 40, because the copy below writes a full BITMAPINFOHEADER. Bytes
  // past 40 stay zero, while the header's size field still names the longer length.
  std::vector<uint8_t> out(header_size, 0);
  BITMAPINFOHEADER head{header_size, w, h, 1, bpp, compression, 0, 0, 0, 0, 0};
  std::memcpy(out.data(), &head, sizeof head);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST(UiBitmapLoadingTest, PackedDibsAreReadWithinTheirBytes) {
  // Red and blue masks exchanged: the pixel's third byte is its blue.
  const std::vector<uint8_t> masks_and_pixel = {0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
                                                0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00};
  // When made is false, no bitmap is expected and pixel is not looked at.
  struct Case {
    const char* name;
    std::vector<uint8_t> dib;
    bool made;
    COLORREF pixel;
  };
  // The masks give red the lowest byte and blue the third, so the pixel 00 00 FF 00 is pure blue.
  // In the cut case, two rows of two 24-bit pixels need 8 bytes each with padding, 16 in all, but
  // 3 follow. The last case claims a header of 100 bytes in a resource of 8.
  const Case cases[] = {
      {"masks after a header of 40 bytes", PackedDib(40, 1, 1, 32, BI_BITFIELDS, masks_and_pixel), true,
       RGB(0, 0, 255)},
      // A header between 40 and 52 bytes has no room for the masks: they follow it too.
      {"masks after a header of 48 bytes", PackedDib(48, 1, 1, 32, BI_BITFIELDS, masks_and_pixel), true,
       RGB(0, 0, 255)},
      {"no bits per pixel", PackedDib(40, 4000, 4000, 0, BI_RGB, {}), false, 0},
      {"bits cut short", PackedDib(40, 2, 2, 24, BI_RGB, {1, 2, 3}), false, 0},
      {"a header longer than the resource", std::vector<uint8_t>{100, 0, 0, 0, 1, 0, 0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP b = kv::ui::BitmapFromPackedDib(c.dib.data(), c.dib.size(), 0);
    EXPECT_EQ(b != nullptr, c.made);
    if (!b) continue;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.pixel);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
  }
  // A bitmap too large to be a picture of anything is refused, not attempted.
  EXPECT_EQ(CreateBitmap(60000, 60000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

}  // namespace

namespace {

int g_button_paints = 0;
// The button asks its parent to draw it through WM_DRAWITEM. The answer invalidates a rectangle of
// the parent that covers the whole button, at 10..50 by 10..40.
LRESULT CALLBACK InvalidatesOnDrawItem(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DRAWITEM) {
    // As the tabs answer their preview buttons: the area around them is painted again.
    ++g_button_paints;
    RECT around{0, 0, 80, 60};
    InvalidateRect(hwnd, &around, TRUE);
    return TRUE;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The parent has no WS_CLIPCHILDREN, so invalidating it could reach the button, whose drawing
// would invalidate it again without end. One drawing and an empty update region after the pump
// show that the cycle stops.
TEST_F(UiPaintTest, AnOwnerDrawnButtonWhoseParentIsInvalidatedOnItsDrawingIsPaintedOnce) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = InvalidatesOnDrawItem;
  wc.lpszClassName = u"KvDrawItemParent";
  RegisterClassExW(&wc);
  HWND parent = CreateWindowExW(0, u"KvDrawItemParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                                nullptr, nullptr);
  CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 30, parent, nullptr, nullptr,
                  nullptr);
  g_button_paints = 0;
  kv::host::PumpMessages(1000);
  EXPECT_EQ(g_button_paints, 1);
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(parent, &pending, FALSE));
  DestroyWindow(parent);
}

}  // namespace
