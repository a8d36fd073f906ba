// Pictures of what the graphics layer draws where a table of pixels would be too long:
// curved shapes, wide and styled outlines, and text of the pinned fonts, upright and
// turned. They are golden pictures under tests/platform/golden/.
#include "golden_picture.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::Canvas;

// Escapement counts tenths of a degree, so 300 leans a line by 30 degrees, and it goes in twice so
// that the letters turn with their baseline. The caller owns the returned handle.
HFONT Font(int height, const char16_t* face, int weight = FW_NORMAL, int escapement = 0, bool italic = false,
           bool underline = false) {
  return CreateFontW(height, 0, escapement, escapement, weight, italic, underline, FALSE, DEFAULT_CHARSET,
                     OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// Takes over the font: it is selected, used, taken out again and deleted, in that order because a
// font still held by a context must not be deleted. Callers can thus build one inline with Font.
void Text(HDC dc, HFONT font, int x, int y, const char16_t* text) {
  HGDIOBJ old = SelectObject(dc, font);
  TextOutW(dc, x, y, text, static_cast<int>(std::char_traits<char16_t>::length(text)));
  SelectObject(dc, old);
  DeleteObject(font);
}

TEST(GdiPicturesTest, CurvedShapesAndWideOutlines) {
  Canvas canvas(160, 90);
  HDC dc = canvas.dc();
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  SelectObject(dc, black);
  SelectObject(dc, yellow);
  Ellipse(dc, 4, 4, 34, 24);
  Ellipse(dc, 40, 4, 50, 14);
  RoundRect(dc, 56, 4, 96, 24, 12, 8);
  // Arcs run counter-clockwise by default. This one goes from the right of its box to the top, a
  // quarter; the pie and chord below go from right to left over the top, the upper half.
  Arc(dc, 100, 4, 130, 34, 130, 19, 115, 4);
  Pie(dc, 132, 4, 156, 28, 156, 16, 132, 16);
  Chord(dc, 4, 30, 34, 60, 34, 45, 4, 45);
  HPEN wide = CreatePen(PS_SOLID, 4, RGB(255, 0, 0));
  SelectObject(dc, wide);
  MoveToEx(dc, 40, 30, nullptr);
  LineTo(dc, 80, 56);
  LineTo(dc, 96, 30);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, 100, 40, 130, 60);
  HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  SelectObject(dc, dashed);
  Rectangle(dc, 4, 64, 154, 86);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SetPolyFillMode(dc, WINDING);
  SelectObject(dc, yellow);
  // The five points are joined so that the lines cross and go round the middle twice. WINDING
  // therefore fills the middle, while ALTERNATE leaves it empty in the second star, the same shape
  // 40 pixels to the right.
  const POINT star[] = {{40, 84}, {52, 66}, {64, 84}, {34, 72}, {70, 72}};
  Polygon(dc, star, 5);
  SetPolyFillMode(dc, ALTERNATE);
  const POINT star2[] = {{80, 84}, {92, 66}, {104, 84}, {74, 72}, {110, 72}};
  Polygon(dc, star2, 5);
  // The yellow brush is still selected here, so stock objects go in before the brushes and pens
  // are deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(black);
  DeleteObject(yellow);
  DeleteObject(wide);
  DeleteObject(dashed);
  EXPECT_TRUE(kv::test::MatchesGolden(canvas.Picture(), "platform/golden/gdi_shapes.png"));
}

TEST(GdiPicturesTest, TextUprightAndTurned) {
  Canvas canvas(220, 150);
  HDC dc = canvas.dc();
  // A negative height asks for the em size in pixels: 8 points at 96 dots per inch are 10.7,
  // rounded to 11.
  Text(dc, Font(-11, u"MS Shell Dlg"), 4, 4, u"Printing Shortcuts — 8 pt");
  Text(dc, Font(-11, u"Arial", FW_BOLD), 4, 18, u"Bold Arial");
  Text(dc, Font(-11, u"Times New Roman", FW_NORMAL, 0, true), 4, 32, u"Italic Times");
  Text(dc, Font(-12, u"Courier New"), 4, 46, u"Courier 0123");
  Text(dc, Font(-11, u"Arial", FW_NORMAL, 0, false, true), 4, 60, u"Underlined");
  SetBkColor(dc, RGB(255, 255, 0));
  SetBkMode(dc, OPAQUE);
  Text(dc, Font(-11, u"Arial"), 4, 74, u"Opaque");
  // Without this the turned strings below would stand on yellow boxes, as the background colour
  // stays yellow.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 255));
  // With these flags x is the middle of the string and y its baseline. They go back to top left
  // before the turned strings.
  SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  Text(dc, Font(-16, u"Arial"), 60, 110, u"Centred");
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, RGB(200, 0, 0));
  Text(dc, Font(-20, u"Arial", FW_BOLD, 300), 96, 84, u"Turned 30°");
  Text(dc, Font(-12, u"Arial", FW_NORMAL, 900), 186, 146, u"Upwards");
  Text(dc, Font(-12, u"Arial", FW_NORMAL, 2700), 216, 4, u"Downwards");
  RECT clip{120, 110, 170, 125};
  SetTextColor(dc, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, Font(-14, u"Arial"));
  // ETO_OPAQUE fills the clip rectangle with the background colour, still yellow, even though the
  // mode is transparent. The string starts 10 pixels left of the rectangle, so its beginning is
  // cut off.
  ExtTextOutW(dc, 110, 108, ETO_CLIPPED | ETO_OPAQUE, &clip, u"Clipped text", 12, nullptr);
  DeleteObject(SelectObject(dc, old));
  EXPECT_TRUE(kv::test::MatchesGolden(canvas.Picture(), "platform/golden/gdi_text.png"));
}

TEST(GdiTextTest, MetricsFollowTheHeightsSign) {
  Canvas canvas(4, 4);
  HDC dc = canvas.dc();
  // A negative height gives the em, a positive one the whole cell, and the cell less its internal
  // leading is the em. So -16 and 18 must pick the same size: 18 - 2 = 16.
  struct Case {
    int height;
    LONG cell;
    LONG ascent;
    LONG internal_leading;
  };
  // Arial's stand-in has Arial's metrics: an em of 11 pixels is a cell of 12.
  const Case cases[] = {{-11, 12, 10, 1}, {-16, 18, 15, 2}, {18, 18, 15, 2}, {-13, 15, 12, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    HGDIOBJ old = SelectObject(dc, Font(c.height, u"Arial"));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, c.cell);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmInternalLeading, c.internal_leading);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Hello", 5, &size));
    EXPECT_EQ(size.cy, c.cell);
    int widths[5] = {};
    ASSERT_TRUE(GetCharWidth32W(dc, u'H', u'L', widths));
    int fit = 0;
    int dx[5] = {};
    // One pixel less than the whole width leaves no room for the last letter, so four of five fit.
    ASSERT_TRUE(GetTextExtentExPointW(dc, u"Hello", 5, size.cx - 1, &fit, dx, nullptr));
    EXPECT_EQ(fit, 4);
    DeleteObject(SelectObject(dc, old));
  }
  HGDIOBJ old = SelectObject(dc, Font(-11, u"MS Shell Dlg"));
  WCHAR face[LF_FACESIZE];
  GetTextFaceW(dc, LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(face), u"MS Shell Dlg");
  DeleteObject(SelectObject(dc, old));
}

// Enumeration hands lparam through untouched, here the vector to fill. Returning 1 asks for the
// next font.
int CALLBACK CollectFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lparam) {
  auto* out = reinterpret_cast<std::vector<std::pair<std::u16string, BYTE>>*>(lparam);
  EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
  out->emplace_back(lf->lfFaceName, lf->lfCharSet);
  return 1;
}

int CALLBACK StopAtFirst(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lparam) {
  ++*reinterpret_cast<int*>(lparam);
  return 0;
}

TEST(GdiTextTest, EnumerationOffersThePinnedFamiliesAndTheFacesTheyStandFor) {
  Canvas canvas(1, 1);
  std::vector<std::pair<std::u16string, BYTE>> seen;
  LOGFONTW lf{};
  lf.lfCharSet = ANSI_CHARSET;
  EnumFontFamiliesExW(canvas.dc(), &lf, CollectFamily, reinterpret_cast<LPARAM>(&seen), 0);
  std::vector<std::u16string> names;
  for (const auto& [name, charset] : seen) {
    EXPECT_EQ(charset, ANSI_CHARSET);
    names.push_back(name);
  }
  // Order counts: each pinned family is followed at once by the face it stands for.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Liberation Mono", u"Courier New", u"Liberation Sans", u"Arial",
                                                u"Liberation Serif", u"Times New Roman"}));

  // Every character set of a family: Arial's stand-in covers Cyrillic and Greek too.
  seen.clear();
  lf.lfCharSet = DEFAULT_CHARSET;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  EnumFontFamiliesExW(canvas.dc(), &lf, CollectFamily, reinterpret_cast<LPARAM>(&seen), 0);
  bool cyrillic = false;
  for (const auto& [name, charset] : seen) {
    EXPECT_EQ(name, u"Arial");
    cyrillic = cyrillic || charset == RUSSIAN_CHARSET;
  }
  // This also fails when nothing was enumerated, which the loop alone would let pass.
  EXPECT_TRUE(cyrillic);

  // EnumFontsW: the faces (styles) of one family; the procedure's 0 stops it.
  seen.clear();
  EnumFontsW(canvas.dc(), u"Times New Roman", CollectFamily, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen.size(), 4u);
  int calls = 0;
  // EnumFontsW returns the procedure's last value, so 0 here, and the single call shows that the 0
  // ended the run.
  EXPECT_EQ(EnumFontsW(canvas.dc(), nullptr, StopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  seen.clear();
  EnumFontsW(canvas.dc(), u"No Such Face", CollectFamily, reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.empty());
}

}  // namespace
