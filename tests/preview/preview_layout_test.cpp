// Where the paper lies in the button and how the grid of pages is laid on it.
#include <gtest/gtest.h>

#include <string>

#include "preview/page_preview.h"

namespace {

// Checks the arithmetic that places the paper in a button and divides the paper into page cells.
// Each test writes the fields of a CPagePreview directly, calls one layout method and reads back
// the returned rectangle or the fields the method filled, so no window or device context is made
// here. Rectangles are compared as "left,top,right,bottom" strings, which lets a case table hold
// the expected result as one literal and a failure print all four edges.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The step up lies at a fraction of 0.4, not 0.5: 12.39 stays 12 and 12.4 becomes 13. A negative
// value goes away from zero, so -2.5 gives -3.
TEST(PreviewLayoutTest, CoordinatesRoundUpFromFourTenths) {
  const struct {
    double x;
    LONG want;
  } cases[] = {{12.39, 12}, {12.4, 13}, {12.0, 12}, {67.07, 67}, {78.81, 79}, {-2.5, -3}};
  for (const auto& c : cases) EXPECT_EQ(CPagePreview::RoundPreviewCoord(c.x), c.want) << c.x;
}

// The reference sheet takes 62 % by 87 % of the button, here 86.8 by 121.8 pixels. Letter takes
// its share of that: 2159 / 2794 of 86.8 is 67.07, so 67 wide, and 2794 / 4318 of 121.8 is 78.81,
// so 79 high. Centring leaves 36 pixels at the left and 30 at the top.
TEST(PreviewLayoutTest, ThePaperIsCentredInProportionToAnElevenBySeventeenSheet) {
  const RECT button{0, 0, 140, 140};
  const struct {
    const char* name;
    WORD orientation;
    LONG width, height;
    const char* want;
  } cases[] = {
      {"Letter, portrait", 1, 2159, 2794, "36,30,103,109"},
      {"11 x 17 fills 62 % x 87 %", 1, 2794, 4318, "26,9,113,131"},
      {"a larger sheet is fitted to it", 1, 5588, 8636, "26,9,113,131"},
      {"Letter, landscape", 2, 2159, 2794, "31,39,108,100"},
      {"no orientation: the top-left corner", 3, 2159, 2794, "0,0,0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPagePreview preview;
    // The orientation is read from this field and not passed as an argument; a value other than 1
    // or 2 gives the empty rectangle of the last case.
    preview.m_wEffectiveOrientation = c.orientation;
    EXPECT_EQ(Text(preview.PageRectInButton(button, c.width, c.height)), c.want);
  }
}

// The code is an index, not a page count: codes 1 to 6 stand for 1, 2, 4, 6, 9 and 16 pages.
// Landscape swaps rows and columns where they differ, and an unknown code such as 9 falls back to
// one page.
TEST(PreviewLayoutTest, PagesPerSheetGiveTheirRowsAndColumns) {
  const struct {
    DWORD code;
    WORD orientation;
    LONG rows, columns;
  } cases[] = {
      {1, 1, 1, 1}, {2, 1, 1, 2}, {2, 2, 2, 1}, {3, 1, 2, 2}, {4, 1, 2, 3},
      {4, 2, 3, 2}, {5, 1, 3, 3}, {6, 2, 4, 4}, {9, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", orientation " << c.orientation);
    CPagePreview preview;
    preview.m_dwPagesPerSheetCode = c.code;
    preview.m_wOrientation = c.orientation;
    preview.m_rcPaintArea = RECT{10, 20, 110, 150};
    preview.m_lCellGap = 8;
    preview.LayoutPreviewGrid();
    EXPECT_EQ(preview.m_lRows, c.rows);
    EXPECT_EQ(preview.m_lColumns, c.columns);
    // The cells and their gaps stay inside the paint area.
    EXPECT_LE(c.columns * preview.m_lCellWidth + (c.columns + 1) * preview.m_lHorizontalGap, 100);
    // There is one gap more than there are rows, since the sheet's outer edges get one too. A
    // single page fills the whole area, so its gaps must come out as zero whatever m_lCellGap
    // says.
    EXPECT_LE(c.rows * preview.m_lCellHeight + (c.rows + 1) * preview.m_lVerticalGap, 130);
    EXPECT_GT(preview.m_lCellWidth, 0);
    EXPECT_GT(preview.m_lCellHeight, 0);
  }
}

TEST(PreviewLayoutTest, OnePageFillsThePaintAreaAtItsScale) {
  CPagePreview preview;
  preview.m_rcPaintArea = RECT{10, 20, 110, 150};
  preview.m_lCellGap = 8;
  preview.LayoutPreviewGrid();
  EXPECT_EQ(preview.m_lCellWidth, 100);
  EXPECT_EQ(preview.m_lCellHeight, 130);
  // Both divisions cut to whole pixels before they are added: 4 + 3 = 7.
  EXPECT_EQ(preview.m_lMarginBand, 130 / 28 + 100 / 28);
  EXPECT_EQ(preview.m_lLineStep, 130 / 24);

  // The same renderer is laid out again, so the cell must be worked out from the paint area each
  // time and not from the cell left by the last call.
  preview.m_lScale = 50;
  preview.LayoutPreviewGrid();
  EXPECT_EQ(preview.m_lCellWidth, 50);
  EXPECT_EQ(preview.m_lCellHeight, 65);
  EXPECT_EQ(preview.m_lLineStep, 2);  // never closer than 2 pixels

  // A roll printer's paper is already drawn at its scale.
  preview.m_dwLargeFormat = 1;
  preview.LayoutPreviewGrid();
  EXPECT_EQ(preview.m_lCellWidth, 100);

  preview.m_dwBorderless = 1;
  preview.LayoutPreviewGrid();
  EXPECT_EQ(preview.m_lMarginBand, 0);
}

TEST(PreviewLayoutTest, APaintAreaWithoutSizeIsLaidOutAgainstTheReferenceSheet) {
  for (DWORD code : {1u, 3u, 6u}) {
    SCOPED_TRACE(code);
    CPagePreview preview;
    preview.m_dwPagesPerSheetCode = code;
    preview.m_rcPaintArea = RECT{5, 5, 5, 5};
    preview.m_lCellGap = 0;
    preview.LayoutPreviewGrid();
    // Sixteen pages make four rows of at most 4318 / 4 = 1079, so a fifth of the sheet is a lower
    // bound that holds for each code tried here.
    EXPECT_GT(preview.m_lCellHeight, 4318 / 5);
    EXPECT_LE(preview.m_lCellHeight, 4318);
    EXPECT_LE(preview.m_lCellWidth, 2794);
  }
}

TEST(PreviewLayoutTest, ARollPrintersPaperGrowsLinearlyFromFiftyToNinetyPixels) {
  CPagePreview preview;
  // A fresh renderer has 0 here, so the upper end of the line has to be set before pixels are
  // asked for.
  preview.m_lMaxPreviewSize = 90;
  const struct {
    double inches;
    LONG want;
  } cases[] = {{8.5, 50}, {24, 68}, {42, 90}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(preview.LargeFormatPixels(c.inches), c.want) << c.inches;

  // A 24 x 36 inch page at 50 %, and in bitmap send mode, which ignores the scale.
  const RECT button{0, 0, 140, 140};
  preview.m_wEffectiveOrientation = 1;
  preview.m_lScale = 50;
  // The scale is applied to the inches, not to the pixels: 12 x 18 inches give 50 + 3.5 * 40 /
  // 33.5 = 54 and 50 + 9.5 * 40 / 33.5 = 61, fractions cut. Halving the full-size result of 68 x
  // 82 would give 34 x 41.
  EXPECT_EQ(Text(preview.LargeFormatPageRect(button, 6096, 9144)), "0,0,54,61");
  preview.m_dwBitmapMode = 1;
  EXPECT_EQ(Text(preview.LargeFormatPageRect(button, 6096, 9144)), "0,0,68,82");
  preview.m_wEffectiveOrientation = 2;
  EXPECT_EQ(Text(preview.LargeFormatPageRect(button, 6096, 9144)), "0,0,82,68");
}

}  // namespace
