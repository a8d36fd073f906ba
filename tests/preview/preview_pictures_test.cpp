// The preview's pictures: one state per printed sheet the tabs can describe, each
// compared with its golden picture (tests/preview/golden/; KV_UPDATE_GOLDEN=1 rewrites
// them, and a difference picture is written when one differs).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/golden_picture.h"
#include "tests/preview/preview_dialog.h"

namespace {

using previewtest::LetterPage;
using previewtest::PreviewDialog;

// Draws a table of print settings through one preview dialog and compares each result with a
// stored picture. An entry pairs a name with a function that changes a plain Letter record; the
// test builds that record afresh, applies the function, shows it and takes the picture. The name
// is both the trace text and the file name of the golden picture, so renaming an entry means
// renaming its picture too. All entries share the dialog, so a setting that stuck in the renderer
// from one sheet would show up in a later one.
struct Sheet {
  const char* name;
  std::function<void(PreviewState&)> describe;
};

// Paper sizes are in tenths of a millimetre, so this is 8.5 x 14 inches. LetterPage sets
// dwLetterOrA4, which has to be cleared along with the change of size.
void Legal(PreviewState& s) {
  s.lPaperWidth = 2159;
  s.lPaperHeight = 3556;
  s.dwLetterOrA4 = 0;
}

// A roll printer: class 1, a 24-inch roll.
void Roll(PreviewState& s) {
  s.dwClassCode = 1;
  s.dwLargeFormat = 1;
  s.dwRoll = 1;
  s.dwPdl = 2;
  // 24 inches across the roll and 36 along it. Entries that want another size set it after calling
  // Roll, which would otherwise overwrite it.
  s.lPaperWidth = 6096;
  s.lPaperHeight = 9144;
  s.dwNoWatermark = 1;
}

// The first entry changes nothing and so pictures the LetterPage record itself; the other entries
// name just what differs from it.
const Sheet kSheets[] = {
    {"one_page", [](PreviewState&) {}},
    {"landscape", [](PreviewState& s) { s.wOrientation = 2; }},
    {"two_pages_with_borders",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 2;
       s.dwBorders = 1;
     }},
    {"four_pages_right_to_left",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 3;
       s.dwBorders = 1;
       s.dwPageOrder = 2;
     }},
    {"six_pages_landscape_down_then_right",
     [](PreviewState& s) {
       s.wOrientation = 2;
       s.dwPagesPerSheetCode = 4;
       s.dwBorders = 1;
       s.dwPageOrder = 1;
     }},
    {"nine_pages_down_from_the_right",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 5;
       s.dwPageOrder = 3;
     }},
    {"sixteen_pages",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 6;
       s.dwBorders = 1;
     }},
    // A booklet sheet carries two pages side by side, folded in the middle.
    {"booklet",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 2;
       s.dwBooklet = 1;
       s.wDuplex = 2;
     }},
    {"booklet_right_to_left",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 2;
       s.dwBooklet = 2;
       s.wDuplex = 2;
       s.dwPageOrder = 0;  // a booklet orders its pages itself
     }},
    {"scale_50", [](PreviewState& s) { s.lScale = 50; }},
    {"scale_50_centred",
     [](PreviewState& s) {
       s.lScale = 50;
       s.dwCenterOnPage = 1;
     }},
    {"scale_200", [](PreviewState& s) { s.lScale = 200; }},
    {"fit_a4_to_letter",
     [](PreviewState& s) {
       s.lPaperWidth = 2100;
       s.lPaperHeight = 2970;
       s.dwFitToPaper = 1;
       s.dwScaleToFit = 1;
       // The smaller ratio counts: 2159 / 2100 is 102.8 % and 2794 / 2970 is 94 %, so the page is
       // drawn at 94 % although lScale still says 100.
       s.lTargetWidth = 2159;
       s.lTargetHeight = 2794;
     }},
    {"economode", [](PreviewState& s) { s.dwEconomode = 3; }},
    {"sepia", [](PreviewState& s) { s.dwSepia = 1; }},
    {"grayscale", [](PreviewState& s) { s.dwGrayscale = 1; }},
    {"watermark_bold_italic_red_across",
     [](PreviewState& s) {
       s.watermark.dwStyle = 3;
       s.watermark.dwColor = 1;
       // Shade 9 is the darkest, which leaves the red at full strength.
       s.watermark.dwShade = 9;
       s.watermark.dwAngle = 0;
       const std::u16string face = u"Times New Roman";
       // copy writes no terminator. That works here because the new name is longer than the
       // "Arial" it covers and the rest of the zeroed record ends it; a shorter name would keep
       // the tail of the old one.
       face.copy(s.watermark.szFontName, face.size());
     }},
    {"watermark_on_the_first_page_only",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 3;
       s.dwFirstPageOnly = 1;
       // Four pages on a sheet cut the watermark's height to a third, so 360 draws much smaller
       // here than it would on a single page.
       s.watermark.dwFontSize = 360;
     }},
    {"no_watermark", [](PreviewState& s) { s.dwNoWatermark = 1; }},
    {"staple_corner", [](PreviewState& s) { s.lStapleCode = 1; }},
    {"staples_three_with_punched_holes",
     [](PreviewState& s) {
       s.lStapleCode = 3;
       s.lPunchingIndex = 1;
       // LetterPage leaves the unit at -1, so an entry with holes gives the unit as well as the
       // index.
       s.lPunchUnit = 2;
     }},
    {"staples_six_on_legal_turned",
     [](PreviewState& s) {
       Legal(s);
       s.lStapleCode = 6;
       s.dwRotate180 = 1;
     }},
    {"staples_custom_top_and_holes_top",
     [](PreviewState& s) {
       s.lStapleCode = 12;
       s.lPunchingIndex = 3;
       s.lPunchUnit = 3;
     }},
    {"stitching_landscape",
     [](PreviewState& s) {
       s.wOrientation = 2;
       s.lStapleCode = 9;
     }},
    {"accessory_staple_slanted",
     [](PreviewState& s) {
       s.lStapleCode = 8;
       s.dwOutputAccessory = 1;
     }},
    {"letter_fold", [](PreviewState& s) { s.lFoldingIndex = 1; }},
    {"z_fold_on_four_pages",
     [](PreviewState& s) {
       s.dwPagesPerSheetCode = 3;
       s.lFoldingIndex = 3;
     }},
    {"half_fold_landscape",
     [](PreviewState& s) {
       s.wOrientation = 2;
       s.lFoldingIndex = 6;
     }},
    {"covers_and_inserts",
     [](PreviewState& s) {
       for (DWORD& f : s.adwCoverFlags) f = 1;
     }},
    {"back_covers_two_sided",
     [](PreviewState& s) {
       s.adwCoverFlags[2] = 1;
       s.adwCoverFlags[3] = 1;
       s.wDuplex = 2;
     }},
    {"two_sided_flip_up",
     [](PreviewState& s) {
       s.wDuplex = 2;
       s.dwFlipPagesUp = 1;
     }},
    {"two_sided_flip_up_right_to_left",
     [](PreviewState& s) {
       s.wDuplex = 2;
       s.dwFlipPagesUp = 1;
       s.dwPagesPerSheetCode = 3;
       s.dwPageOrder = 2;
     }},
    {"two_sided_bound_left", [](PreviewState& s) { s.wDuplex = 2; }},
    {"mirror", [](PreviewState& s) { s.dwMirror = 1; }},
    {"quarter_turn", [](PreviewState& s) { s.dwRotate90 = 1; }},
    {"poster_five_by_five_one_skipped",
     [](PreviewState& s) {
       s.dwPoster = 1;
       s.dwPosterOptionIndex = 3;
       s.dwTilesPerSide = 5;
       for (DWORD& f : s.adwTileFlags) f = 1;
       // Five tiles a side make 25 flags. Index 6 is 5 + 1, the second tile of the second row,
       // whether the tiles are counted by rows or by columns.
       s.adwTileFlags[6] = 0;
     }},
    {"envelope",
     [](PreviewState& s) {
       s.wOrientation = 2;
       s.dwEnvelope = 1;
       s.dwClassCode = 1;
       // The short side is given as the width, 1048 by 2413 or about 4.1 x 9.5 inches; orientation
       // 2 turns the envelope.
       s.lPaperWidth = 1048;
       s.lPaperHeight = 2413;
     }},
    {"envelopes_four_first_page_watermark",
     [](PreviewState& s) {
       s.dwEnvelope = 1;
       // The class code stays at LetterPage's 3 here. Class 1, as in the entry above, is reduced
       // to one page without borders, and the four envelopes would be lost.
       s.dwPagesPerSheetCode = 3;
       s.dwBorders = 1;
       s.dwFirstPageOnly = 1;
       s.lPaperWidth = 1048;
       s.lPaperHeight = 2413;
     }},
    {"banner",
     [](PreviewState& s) {
       s.dwBanner = 1;
       s.lPaperWidth = 2159;
       s.lPaperHeight = 8636;
     }},
    {"banner_landscape",
     [](PreviewState& s) {
       s.wOrientation = 2;
       s.dwBanner = 1;
       s.lPaperWidth = 2159;
       s.lPaperHeight = 8636;
     }},
    {"roll_with_cutter",
     [](PreviewState& s) {
       Roll(s);
       s.dwAutoCutter = 1;
     }},
    {"roll_landscape", [](PreviewState& s) {
       Roll(s);
       s.wOrientation = 2;
     }},
    {"roll_long_page_with_cutter",
     [](PreviewState& s) {
       Roll(s);
       s.dwAutoCutter = 1;
       // 120 inches of paper, five times the width of the roll.
       s.lPaperHeight = 30480;
     }},
    {"roll_language_5_turned_along_the_roll",
     [](PreviewState& s) {
       Roll(s);
       // Set after Roll, which writes 2 into this field.
       s.dwPdl = 5;
       s.dwAutorotate = 1;
       s.dwAutoCutter = 1;
       // 12 inches long on a 24-inch roll, so this page is shorter along the roll than across it.
       s.lPaperHeight = 3048;
     }},
    {"large_format_cut_sheet",
     [](PreviewState& s) {
       Roll(s);
       // Clearing dwRoll alone leaves dwLargeFormat at 1, so the sheet is still drawn by the
       // large-format rules, here for 17 x 22 inches.
       s.dwRoll = 0;
       s.dwAutoCutter = 1;  // a cut sheet has no cutter to show
       s.lPaperWidth = 4318;
       s.lPaperHeight = 5588;
     }},
};

TEST(PreviewPicturesTest, EachSheetLooksAsItIsPrinted) {
  kv::host::ResetUi();
  PreviewDialog dialog;
  for (const Sheet& sheet : kSheets) {
    SCOPED_TRACE(sheet.name);
    // A fresh record for each sheet keeps one entry's changes out of the next.
    PreviewState s = LetterPage();
    sheet.describe(s);
    dialog.Show(s);
    auto picture = dialog.Picture();
    // A sheet without a picture ends the whole test, since the next line dereferences it; a
    // picture that merely differs is reported and the loop goes on.
    ASSERT_TRUE(picture);
    EXPECT_TRUE(kv::test::MatchesGolden(*picture, std::string("preview/golden/") + sheet.name + ".png"));
  }
}

}  // namespace
