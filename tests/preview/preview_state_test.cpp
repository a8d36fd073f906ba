// The renderer's defaults, how SetPreviewState takes a tab's record in for the printer's
// class, and the rectangle the tabs invalidate.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/ui.h"
#include "platform/windows.h"
#include "preview/page_preview.h"
#include "tests/preview/preview_states.h"

namespace {

using previewtest::LetterPage;

// Pins down what a CPagePreview holds before and after it takes in a tab's record. Most tests
// start from LetterPage, change some fields, pass the record to SetPreviewState on a new renderer
// and read the renderer's own fields, so the limits and class rules are seen without any drawing.
// The defaults matter to other tests as well, which set only the fields they need. The last group
// makes real host windows, because the rectangle to redraw is computed from the controls of a
// dialog.
TEST(PreviewStateTest, AFreshRendererDrawsAPortraitPageWithTheConfidentialWatermark) {
  CPagePreview preview;
  EXPECT_EQ(preview.m_lCellGap, 10);
  EXPECT_EQ(preview.m_wOrientation, 1);
  EXPECT_EQ(preview.m_dwPagesPerSheetCode, 1u);
  EXPECT_EQ(preview.m_dwEconomode, 2u);
  EXPECT_EQ(preview.m_lPunchUnit, -1);
  EXPECT_EQ(preview.m_dwLetterOrA4, 1u);
  EXPECT_EQ(preview.m_lScale, 100);
  EXPECT_EQ(std::u16string(preview.m_szWatermarkFont), u"Arial");
  EXPECT_EQ(std::u16string(preview.m_szWatermarkText), u"Confidential");
  // The length of "Confidential" without its terminator; text and count have to change together.
  EXPECT_EQ(preview.m_cchWatermarkText, 12u);
  EXPECT_EQ(preview.m_dwWatermarkAngle, 52u);
  EXPECT_EQ(preview.m_dwWatermarkSize, 100u);
  EXPECT_EQ(preview.m_dwClassCode, 3u);
  EXPECT_EQ(preview.m_dwColorPrinting, 1u);
  // The tile test further down relies on these ones to tell copied flags from untouched ones.
  for (DWORD tile : preview.m_adwTileFlags) EXPECT_EQ(tile, 1u);
  EXPECT_EQ(preview.m_hMemDC, nullptr);
  // The roll page's drawing values.
  EXPECT_EQ(preview.m_lRollEndHeight, 25);
  EXPECT_EQ(preview.m_lRollEndWidth, 15);
  EXPECT_EQ(preview.m_lRollEndInset, 2);
  EXPECT_EQ(preview.m_lMinPreviewSize, 50);
  EXPECT_EQ(preview.m_dMinPaperWidth, 8.5);
  // Zero until a caller sets it; the pixel line for roll paper has no upper end before that.
  EXPECT_EQ(preview.m_lMaxPreviewSize, 0);
  EXPECT_EQ(preview.m_dMaxPaperWidth, 42.0);
  EXPECT_EQ(preview.m_dRollLength, 42.0);
  EXPECT_EQ(preview.m_dSheetReferenceLength, 42.0);
}

// One row of a record's layout settings and what the renderer should keep of them. The rows are
// filled by position, so a new field must be added to each row in the same place.
struct LayoutCase {
  const char* name;
  DWORD classCode;
  DWORD pagesPerSheet, borders, booklet, pageOrder;
  LONG scale;
  DWORD largeFormat;
  // What the renderer keeps.
  DWORD wantPages, wantBorders, wantBooklet, wantOrder;
  LONG wantScale;
};

// The class filters first and the scale is limited besides. With class 1, the settings 3, 1, 1, 2
// and 200 % become 1, 0, 0, 0 and 100 %, but a roll printer of that class keeps the 200. The
// limits are 25 to 400 %, or up to 1000 % for large format: 700 is cut to 400 on one and kept on
// the other.
TEST(PreviewStateTest, TheClassCodeDecidesWhichLayoutSettingsAreShown) {
  const LayoutCase cases[] = {
      {"no pages per sheet is one", 3, 0, 0, 0, 0, 100, 0, 1, 0, 0, 0, 100},
      {"class 1 shows one plain page at 100 %", 1, 3, 1, 1, 2, 200, 0, 1, 0, 0, 0, 100},
      {"class 1 roll printer keeps its scale", 1, 3, 1, 1, 2, 200, 1, 1, 0, 0, 0, 200},
      {"class 2 always frames, no page order", 2, 3, 0, 1, 2, 100, 0, 3, 1, 1, 0, 100},
      {"class 3 keeps every layout setting", 3, 5, 1, 2, 3, 100, 0, 5, 1, 2, 3, 100},
      {"another class has no page order", 7, 4, 0, 1, 1, 100, 0, 4, 0, 1, 0, 100},
      {"scale below 25 is 25", 3, 1, 0, 0, 0, 10, 0, 1, 0, 0, 0, 25},
      {"scale above 400 is 400", 3, 1, 0, 0, 0, 700, 0, 1, 0, 0, 0, 400},
      {"a roll printer goes to 1000 %", 3, 1, 0, 0, 0, 700, 1, 1, 0, 0, 0, 700},
      {"and no further", 3, 1, 0, 0, 0, 1200, 1, 1, 0, 0, 0, 1000},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewState s = LetterPage();
    s.dwClassCode = c.classCode;
    s.dwPagesPerSheetCode = c.pagesPerSheet;
    s.dwBorders = c.borders;
    s.dwBooklet = c.booklet;
    s.dwPageOrder = c.pageOrder;
    s.lScale = c.scale;
    s.dwLargeFormat = c.largeFormat;
    CPagePreview preview;
    preview.SetPreviewState(&s);
    EXPECT_EQ(preview.m_dwPagesPerSheetCode, c.wantPages);
    EXPECT_EQ(preview.m_dwBorders, c.wantBorders);
    EXPECT_EQ(preview.m_dwBooklet, c.wantBooklet);
    EXPECT_EQ(preview.m_dwPageOrder, c.wantOrder);
    EXPECT_EQ(preview.m_lScale, c.wantScale);
  }
}

// A document paper, a target paper and the scale expected from them. The target flag is wanted
// only where both papers have the same size.
struct FitCase {
  const char* name;
  LONG paperWidth, paperHeight, targetWidth, targetHeight;
  DWORD scaleToFit, largeFormat;
  LONG wantScale;
  DWORD wantTargetEqualsPaper;
};

// The percentage is cut, not rounded: Letter on A3 is 137.6 % across and 150.3 % down, which gives
// 137. The computed scale replaces the record's own and escapes the limit of 400, as 1375 shows. A
// paper with a zero side must be caught before the division and leaves the 100 of the record.
TEST(PreviewStateTest, FitToPaperScalesByTheSmallerRatioOfTheTwoPapers) {
  const FitCase cases[] = {
      // A4 on Letter: 102.8 % across, 94.07 % down.
      {"A4 on Letter, scaled", 2100, 2970, 2159, 2794, 1, 0, 94, 0},
      {"A4 on Letter, not scaled", 2100, 2970, 2159, 2794, 0, 0, 100, 0},
      {"the same paper", 2100, 2970, 2100, 2970, 1, 0, 100, 1},
      {"a roll printer prints it as it is", 2100, 2970, 2159, 2794, 1, 1, 100, 0},
      {"Letter on A3, scaled up", 2159, 2794, 2970, 4200, 1, 0, 137, 0},
      {"and not held to 400 % again", 2159, 2794, 29700, 42000, 1, 0, 1375, 0},
      // A document paper without a size has no ratio to a target.
      {"no paper height", 2100, 0, 2159, 2794, 1, 0, 100, 0},
      {"no paper width", 0, 2970, 2159, 2794, 1, 0, 100, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewState s = LetterPage();
    s.dwFitToPaper = 1;
    s.dwScaleToFit = c.scaleToFit;
    s.dwLargeFormat = c.largeFormat;
    s.lPaperWidth = c.paperWidth;
    s.lPaperHeight = c.paperHeight;
    s.lTargetWidth = c.targetWidth;
    s.lTargetHeight = c.targetHeight;
    CPagePreview preview;
    preview.SetPreviewState(&s);
    EXPECT_EQ(preview.m_lScale, c.wantScale);
    EXPECT_EQ(preview.m_dwTargetEqualsPaper, c.wantTargetEqualsPaper);
  }
}

// The number copied is the square of the side, held to the 25 flags there are. The side of 65536
// is there because its square is 2^32, which becomes 0 in 32 bits; a limit applied after such a
// product would copy nothing instead of 25.
TEST(PreviewStateTest, TileFlagsAreTakenForTheTilesOfTheSideAtMostTwentyFive) {
  struct Case {
    DWORD perSide;
    int wantCopied;
  } cases[] = {{0, 0}, {2, 4}, {5, 25}, {6, 25}, {65536, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perSide);
    PreviewState s = LetterPage();
    s.dwTilesPerSide = c.perSide;
    // Zeros in the record against the ones of a fresh renderer show exactly which flags were
    // copied.
    for (DWORD& f : s.adwTileFlags) f = 0;
    CPagePreview preview;
    preview.SetPreviewState(&s);
    // The side itself is kept as given; just the copying is limited.
    EXPECT_EQ(preview.m_dwTilesPerSide, c.perSide);
    for (int i = 0; i < kPreviewTileCount; ++i) EXPECT_EQ(preview.m_adwTileFlags[i], i < c.wantCopied ? 0u : 1u) << i;
  }
}

// Both texts keep one place for the terminator: 31 characters of the font name and 255 of the text
// survive.
TEST(PreviewStateTest, WatermarkTextsAreCutToTheRenderersBuffers) {
  PreviewState s = LetterPage();
  const std::u16string face = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40 characters
  face.copy(s.watermark.szFontName, face.size());
  // A text that fills its field without a terminator.
  for (WCHAR& ch : s.watermark.szText) ch = u'x';
  // The count covers the whole field, one more than the renderer can keep beside a terminator.
  s.watermark.cchText = 256;
  CPagePreview preview;
  preview.SetPreviewState(&s);
  EXPECT_EQ(std::u16string(preview.m_szWatermarkFont), face.substr(0, 31));
  EXPECT_EQ(std::u16string(preview.m_szWatermarkText), std::u16string(255, u'x'));
}

// Gives each test an empty dialog on the host's screen, to which it adds the controls it needs.
class PreviewInvalidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::ResetUi();
    // A popup without caption or border, so its client area starts at its own corner. It stands at
    // 100,50 so that screen coordinates could not be mistaken for client ones in the results.
    dialog_ = CreateWindowExW(0, u"Static", u"dialog", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { kv::host::ResetUi(); }
  // Adds an owner-drawn button in the dialog's client coordinates. For a child window the menu
  // argument carries the control id, by which the control is found later. A failed assertion
  // leaves this helper only, not the test that called it.
  void Control(int id, int x, int y, int cx, int cy) {
    ASSERT_NE(CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, cx, cy, dialog_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
              nullptr);
  }
  static std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  HWND dialog_ = nullptr;
};

// The result is the union of the two controls, widened by 10 on each side, in client coordinates.
// The buttons 250..390 and 240..400 across give 230..410, and 20..160 and 30..150 down give
// 10..170.
TEST_F(PreviewInvalidateTest, TheRectangleCoversBothControlsAndTenPixelsMore) {
  Control(442, 250, 20, 140, 140);
  Control(441, 240, 30, 160, 120);
  Control(889, 251, 160, 140, 26);
  RECT r;
  // A single control is asked for by giving its id twice.
  CPagePreview::GetPreviewInvalidateRect(dialog_, 889, 889, &r);
  EXPECT_EQ(Text(r), "241,150,401,196");
  CPagePreview::GetPreviewInvalidateRect(dialog_, 442, 441, &r);
  EXPECT_EQ(Text(r), "230,10,410,170");
  // A control the dialog lacks adds nothing; with neither there is nothing to redraw.
  CPagePreview::GetPreviewInvalidateRect(dialog_, 442, 999, &r);
  EXPECT_EQ(Text(r), "240,10,400,170");
  // The rectangle still holds the last result, so this also shows that it is emptied and not just
  // left alone.
  CPagePreview::GetPreviewInvalidateRect(dialog_, 998, 999, &r);
  EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
