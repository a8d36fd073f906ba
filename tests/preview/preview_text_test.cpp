// The colours of the picture and the sizes of its texts, measured in a memory context
// of the display (96 pixels per inch).
#include <gtest/gtest.h>

#include "platform/host/gdi.h"
#include "platform/windows.h"
#include "preview/page_preview.h"

namespace {

// Checks the colours the preview draws with and the height and presence of its texts. The colour
// tests set the economy, grayscale and watermark fields and compare the COLORREF that comes back;
// they need no device context. The text tests use a fixture that lends the renderer a white bitmap
// in a memory context, and then either read a font height or look for pixels that are no longer
// white. The layout is not run in them, so each test sets the paint area, paper and cell itself.
TEST(PreviewColorsTest, EconomodeHalvesTheDistanceToWhite) {
  CPagePreview preview;
  EXPECT_EQ(preview.PreviewColor(0, 0, 0), RGB(0, 0, 0));
  preview.m_dwEconomode = 3;
  // Half the way from 0 to 255 is 127.5, which is expected as 128; a channel already at 255 stays
  // there.
  EXPECT_EQ(preview.PreviewColor(0, 0, 0), RGB(128, 128, 128));
  EXPECT_EQ(preview.PreviewColor(255, 0, 0), RGB(255, 128, 128));
  EXPECT_EQ(preview.PreviewColor(255, 255, 255), RGB(255, 255, 255));
}

// Eight steps of luminance share one tone: 64 / 8 is 8, and 77 / 8 is cut to 9. Black and white
// map to themselves, so paper and solid text keep their contrast.
TEST(PreviewColorsTest, SepiaTakesTheToneOfTheLuminance) {
  const struct {
    COLORREF in, want;
  } cases[] = {
      {RGB(0, 0, 0), RGB(0, 0, 0)},
      {RGB(255, 255, 255), RGB(255, 255, 255)},
      {RGB(64, 64, 64), RGB(115, 79, 40)},  // luminance 64: tone 8
      {RGB(255, 0, 0), RGB(127, 91, 52)},   // 77: tone 9
      {RGB(0, 0, 255), RGB(36, 15, 0)},     // 28: tone 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CPagePreview::MapToPreviewTone(c.in), c.want);
  }
}

// The shade fills the channels that the colour leaves open: shade 9 gives 0, shade 5 gives 100 and
// shade 0 gives 215, so cyan at shade 5 is 100, 255, 255. Grayscale or an unknown colour puts that
// level into all three channels. Economode then lightens the result.
TEST(PreviewColorsTest, WatermarkColoursFollowTheirShade) {
  const struct {
    const char* name;
    DWORD color, shade, grayscale, economode;
    COLORREF want;
  } cases[] = {
      {"red at the darkest shade", 1, 9, 0, 2, RGB(255, 0, 0)},
      {"red at the lightest shade", 1, 0, 0, 2, RGB(255, 215, 215)},
      {"grayscale takes the shade's grey", 1, 9, 1, 2, RGB(0, 0, 0)},
      {"and for a light shade", 1, 0, 1, 2, RGB(215, 215, 215)},
      {"cyan", 4, 5, 0, 2, RGB(100, 255, 255)},
      {"an unknown colour is grey", 9, 3, 0, 2, RGB(135, 135, 135)},
      {"Economode lightens black", 0, 9, 0, 3, RGB(128, 128, 128)},
      {"an unknown shade is the lightest", 0, 12, 0, 2, RGB(215, 215, 215)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPagePreview preview;
    preview.m_dwWatermarkColor = c.color;
    preview.m_dwWatermarkShade = c.shade;
    preview.m_dwGrayscale = c.grayscale;
    preview.m_dwEconomode = c.economode;
    EXPECT_EQ(preview.WatermarkColor(), c.want);
  }
}

// Holds a 200 x 200 white bitmap in a memory context that the renderer draws into. The fixture
// creates and deletes both; the renderer is just given the handle.
class PreviewTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(200, 200, 1, 32, nullptr);
    // The bitmap that was selected before is kept, because ours has to be deselected before it can
    // be deleted.
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
    preview_.m_hMemDC = dc_;
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // True when no pixel of the bitmap has been touched by a colour other than white.
  bool AllWhite() const {
    const auto p = *kv::host::PictureOfDC(dc_);
    for (uint32_t px : p.pixels) {
      if (px != 0xFFFFFF) return false;
    }
    return true;
  }
  CPagePreview preview_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Sizes are tenths of a point and a negative height means character height, so 100 at 96 pixels
// per inch is 100 * 96 / 720 = 13.3, or -13. A cell half the paint area gives -6. The size 5 would
// come to 0, which GDI reads as its default height, so it is held at -1.
TEST_F(PreviewTextTest, TheWatermarkShrinksWithTheCellAndThePagesOnTheSheet) {
  const struct {
    const char* name;
    DWORD size, pagesPerSheet;
    RECT paintArea, paper;
    LONG cellWidth, cellHeight;
    LONG want;
  } cases[] = {
      {"10 points on one page", 100, 1, {0, 0, 100, 130}, {0, 0, 100, 130}, 100, 130, -13},
      {"a cell half the paint area", 100, 1, {0, 0, 100, 130}, {0, 0, 100, 130}, 50, 65, -6},
      // Four pages: a third, against the paper's smaller side.
      {"four pages", 100, 3, {0, 0, 50, 50}, {0, 0, 100, 130}, 100, 130, -4},
      {"no paint area keeps the point size", 100, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, 100, 130, -13},
      {"never no height", 5, 1, {0, 0, 100, 130}, {0, 0, 100, 130}, 100, 130, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    preview_.m_dwWatermarkSize = c.size;
    preview_.m_dwPagesPerSheetCode = c.pagesPerSheet;
    preview_.m_rcPaintArea = c.paintArea;
    preview_.m_rcPaper = c.paper;
    preview_.m_lCellWidth = c.cellWidth;
    preview_.m_lCellHeight = c.cellHeight;
    EXPECT_EQ(preview_.WatermarkFontHeight(), c.want);
  }
}

TEST_F(PreviewTextTest, NoWatermarkDrawsNothingWhateverTheText) {
  preview_.m_rcPaintArea = preview_.m_rcPaper = preview_.m_rcCell = RECT{0, 0, 200, 200};
  preview_.m_lCellWidth = preview_.m_lCellHeight = 200;
  preview_.m_dwWatermarkSize = 400;
  preview_.m_dwWatermarkShade = 9;
  preview_.m_dwNoWatermark = 1;
  preview_.DrawWatermarkText();
  EXPECT_TRUE(AllWhite());
  // The same settings with the flag cleared do draw, so the white bitmap above was the flag's
  // doing and not that of an empty cell or a pale colour.
  preview_.m_dwNoWatermark = 0;
  preview_.DrawWatermarkText();
  EXPECT_FALSE(AllWhite());
}

TEST_F(PreviewTextTest, ALengthBeyondTheTextDrawsTheTextOnly) {
  preview_.m_rcPaintArea = preview_.m_rcPaper = preview_.m_rcCell = RECT{0, 0, 200, 200};
  preview_.m_lCellWidth = preview_.m_lCellHeight = 200;
  preview_.m_dwWatermarkSize = 200;
  preview_.m_dwWatermarkShade = 9;
  preview_.m_dwWatermarkAngle = 0;
  const std::u16string text = u"Draft";
  text.copy(preview_.m_szWatermarkText, text.size());
  // copy leaves the old text's tail behind, and without this zero the buffer would read
  // "Draftdential".
  preview_.m_szWatermarkText[text.size()] = 0;
  preview_.m_cchWatermarkText = 5;
  preview_.DrawWatermarkText();
  const auto expected = *kv::host::PictureOfDC(dc_);
  // Without wiping the first drawing, the comparison would pass even if the second call drew
  // nothing.
  PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
  // Far more than the buffer holds; the drawing has to stop at the terminator and not trust the
  // count.
  preview_.m_cchWatermarkText = 4000;
  preview_.DrawWatermarkText();
  EXPECT_EQ(kv::host::PictureOfDC(dc_)->pixels, expected.pixels);
}

TEST_F(PreviewTextTest, APageNumberNeedsAPaintAreaToBeSizedAgainst) {
  // A paint area without extent: the number's height would divide by it.
  preview_.m_rcPaintArea = RECT{20, 20, 20, 20};
  // The cell has a size while the paint area has none, so only the check of the paint area can
  // keep the number from being drawn.
  preview_.m_rcCell = RECT{0, 0, 2794, 4318};
  preview_.m_lCellWidth = 2794;
  preview_.m_lCellHeight = 4318;
  preview_.m_dwPagesPerSheetCode = 3;
  preview_.DrawPageNumber(1);
  EXPECT_TRUE(AllWhite());

  preview_.m_rcPaintArea = RECT{0, 0, 200, 200};
  preview_.m_rcCell = RECT{0, 0, 100, 100};
  preview_.m_lCellWidth = preview_.m_lCellHeight = 100;
  preview_.DrawPageNumber(7);
  EXPECT_FALSE(AllWhite());
}

}  // namespace
