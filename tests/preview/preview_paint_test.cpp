// The paint as the tabs drive it: the repaints it asks for end, a paint inside a paint
// draws nothing, a missing icon is left out, and the focus is shown around the paper.
#include <gtest/gtest.h>

#include "tests/golden_picture.h"
#include "tests/preview/preview_dialog.h"

namespace {

using previewtest::LetterPage;
using previewtest::PreviewDialog;

int CountOf(const kv::host::Picture& p, uint32_t rgb) {
  int n = 0;
  for (uint32_t px : p.pixels) n += px == rgb;
  return n;
}

class PreviewPaintTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::ResetUi(); }
  void TearDown() override { kv::host::ResetUi(); }
};

TEST_F(PreviewPaintTest, TheRepaintsThatAChangeCausesComeToAnEnd) {
  PreviewDialog dialog;
  PreviewState s = LetterPage();
  dialog.Show(s);
  // Each change: the dialog's paint, the buttons' own paints and their WM_DRAWITEM,
  // which invalidates the preview once more; then nothing is left to do.
  for (WORD orientation : {2, 1, 2}) {
    s.wOrientation = orientation;
    const int before = dialog.paints();
    dialog.Show(s);
    EXPECT_EQ(dialog.Pump(), 0);
    EXPECT_LE(dialog.paints() - before, 4);
  }
  // A button that repaints itself asks for the preview through WM_DRAWITEM.
  InvalidateRect(dialog.Button(441), nullptr, TRUE);
  const int before = dialog.paints();
  EXPECT_LT(dialog.Pump(), 50);
  EXPECT_GE(dialog.paints() - before, 1);
}

TEST_F(PreviewPaintTest, APaintInsideAPaintDrawsNothing) {
  PreviewDialog dialog;
  dialog.Show(LetterPage());
  const auto drawn = dialog.Picture();
  ASSERT_TRUE(drawn);
  // A paint of the landscape page while the portrait one is still being drawn.
  PreviewState s = LetterPage();
  s.wOrientation = 2;
  s.hPortraitButton = dialog.Button(442);
  s.hLandscapeButton = dialog.Button(441);
  dialog.renderer().SetPreviewState(&s);
  dialog.renderer().m_bPainting = TRUE;
  dialog.renderer().PaintPreview();
  dialog.renderer().m_bPainting = FALSE;
  EXPECT_TRUE(IsWindowVisible(dialog.Button(442)));
  EXPECT_EQ(dialog.Picture()->pixels, drawn->pixels);
}

TEST_F(PreviewPaintTest, AMissingIconIsLeftOut) {
  PreviewDialog dialog;
  PreviewState s = LetterPage();
  s.wDuplex = 2;
  s.dwFlipPagesUp = 1;
  s.dwGrayscale = 1;  // the turn icon's red arrow is the only red
  dialog.Show(s);
  EXPECT_GT(CountOf(*dialog.Picture(), 0xFF0000), 0);

  const HINSTANCE module = g_hModule;
  g_hModule = nullptr;
  dialog.Show(s);
  g_hModule = module;
  const auto picture = dialog.Picture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(CountOf(*picture, 0xFF0000), 0);
  // The rest of the sheet is there.
  EXPECT_GT(CountOf(*picture, 0xFFFFFF), 1000);
}

TEST_F(PreviewPaintTest, TheFocusIsShownAroundThePaper) {
  PreviewDialog dialog;
  SetFocus(dialog.Button(442));
  dialog.Show(LetterPage());
  const auto picture = dialog.Picture();
  ASSERT_TRUE(picture);
  EXPECT_TRUE(kv::test::MatchesGolden(*picture, "preview/golden/focus.png"));
}

}  // namespace
