// GDI's pixel rules, each case a few operations on a small canvas and the picture they
// must leave: exclusive right and bottom edges, raster operations, monochrome
// conversions, colour keys, alpha, gradients, mirrored stretches, styled pens, brushes,
// clipping, flood fills, world transforms and DIBs.
#include <functional>

#include "golden_picture.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::Canvas;
using gditest::Source;
using Rows = std::vector<std::string>;

// One drawing and the picture it must leave. Each string is a row, from the top down, and each
// letter a pixel: a dot is white, a hash black, and r, g, b, y, c and m are the full colours.
struct PictureCase {
  const char* name;
  int width;
  int height;
  std::function<void(HDC)> draw;
  Rows expected;
};

// Takes over pen and brush. The context's former objects go back in before the two are deleted,
// since a selected object must not be deleted. Stock objects may be passed too, as deleting them
// does nothing.
void WithPenAndBrush(HDC dc, HPEN pen, HBRUSH brush, const std::function<void()>& draw) {
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  draw();
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Each case gets a fresh canvas, so colours, modes, clips and transforms set by one drawing cannot
// reach the next.
void RunCases(const std::vector<PictureCase>& cases) {
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.width, c.height);
    c.draw(canvas.dc());
    EXPECT_EQ(canvas.Rows(), c.expected);
  }
}

TEST(GdiRulesTest, ShapesLeaveTheirRightAndBottomEdgesOut) {
  RunCases({
      {"a rectangle's outline runs along its last pixels", 8, 5,
       [](HDC dc) {
         // Right 5 and bottom 4 are left out: the outline runs through columns 1 to 4 and rows 1
         // to 3.
         WithPenAndBrush(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)),
                         [dc] { Rectangle(dc, 1, 1, 5, 4); });
       },
       {"........", ".####...", ".#rr#...", ".####...", "........"}},
      {"with a null pen a rectangle is one pixel smaller", 8, 5,
       [](HDC dc) {
         // The fill still stops where the outline would have run, so columns 1 to 3 and rows 1 to
         // 2 remain.
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(RGB(255, 0, 0)),
                         [dc] { Rectangle(dc, 1, 1, 5, 4); });
       },
       {"........", ".rrr....", ".rrr....", "........", "........"}},
      {"a pattern fill covers the rectangle without its edges", 8, 5,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(RGB(255, 0, 0)),
                         [dc] { PatBlt(dc, 1, 1, 4, 3, PATCOPY); });
       },
       {"........", ".rrrr...", ".rrrr...", ".rrrr...", "........"}},
      {"a line leaves out its last point", 8, 5,
       [](HDC dc) {
         MoveToEx(dc, 1, 2, nullptr);
         // Paints x = 1 to 5. The corner at 6,2 comes from the second line, which begins there and
         // stops before 6,4.
         LineTo(dc, 6, 2);
         LineTo(dc, 6, 4);
       },
       {"........", "........", ".######.", "......#.", "........"}},
      {"a polygon's outline reaches one pixel beyond its inside", 8, 5,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_SOLID, 1, 0), CreateSolidBrush(RGB(255, 0, 0)), [dc] {
           // The same corners as the rectangle above, yet the outline passes through the points
           // themselves, so it takes in column 5 and row 4.
           const POINT pts[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
           Polygon(dc, pts, 4);
         });
       },
       {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####.."}},
      {"without a pen a polygon fills the pixels whose centres are inside", 8, 5,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreateSolidBrush(RGB(0, 0, 255)), [dc] {
           // The slanted edge is x + y = 6. In row 1 the centres have y = 1.5, so x must be below
           // 4.5: columns 1 to 3 pass, while the centre of column 4 lies on the edge and stays
           // out.
           const POINT pts[] = {{1, 1}, {5, 1}, {1, 5}};
           Polygon(dc, pts, 3);
         });
       },
       {"........", ".bbb....", ".bb.....", ".b......", "........"}},
      {"a wide pen centres on the outline", 10, 8,
       [](HDC dc) {
         // The outline's path runs through columns 2 to 7 and rows 2 to 6, and the pen adds one
         // pixel on either side. That leaves columns 4 and 5 of row 4 for the brush.
         WithPenAndBrush(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)),
                         [dc] { Rectangle(dc, 2, 2, 8, 7); });
       },
       {"..........", ".########.", ".########.", ".########.", ".###rr###.", ".########.", ".########.",
        ".########."}},
      {"a wide pen covers a rectangle narrower than itself", 7, 7,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_SOLID, 4, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)), [dc] {
           // A single pixel of path becomes a 4 by 4 block at columns 1 to 4. The second
           // rectangle's block starts at column 3 and row 4, overlaps the first and runs off the
           // canvas.
           Rectangle(dc, 2, 2, 3, 3);
           Rectangle(dc, 4, 5, 6, 6);
         });
       },
       {".......", ".####..", ".####..", ".####..", ".######", "...####", "...####"}},
      {"PS_INSIDEFRAME keeps a wide pen inside the rectangle", 8, 6,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)),
                         [dc] { Rectangle(dc, 1, 0, 7, 6); });
       },
       {".######.", ".######.", ".##rr##.", ".##rr##.", ".######.", ".######."}},
  });
}

TEST(GdiRulesTest, StyledPensFillTheirGapsWithTheBackgroundWhenOpaque) {
  // Builds a drawing for one pen style and background mode. Both are captured by value, because
  // the returned function runs after this call has ended.
  auto line = [](int style, int mode) {
    return [style, mode](HDC dc) {
      HPEN pen = CreatePen(style, 1, RGB(0, 0, 0));
      HGDIOBJ old = SelectObject(dc, pen);
      SetBkColor(dc, RGB(255, 0, 0));
      SetBkMode(dc, mode);
      MoveToEx(dc, 0, 0, nullptr);
      // The end point 24 is left out, which fills the canvas exactly. That is four periods of the
      // dotted pen (3 on, 3 off), one of the dashed pen (18 on, 6 off) and one of the dash-dot pen
      // (9, 6, 3, 6).
      LineTo(dc, 24, 0);
      SelectObject(dc, old);
      DeleteObject(pen);
    };
  };
  RunCases({
      {"dotted, opaque", 24, 1, line(PS_DOT, OPAQUE), {"###rrr###rrr###rrr###rrr"}},
      {"dotted, transparent", 24, 1, line(PS_DOT, TRANSPARENT), {"###...###...###...###..."}},
      {"dashed, opaque", 24, 1, line(PS_DASH, OPAQUE), {"##################rrrrrr"}},
      {"dash-dot, opaque", 24, 1, line(PS_DASHDOT, OPAQUE), {"#########rrrrrr###rrrrrr"}},
      {"a null pen draws nothing", 24, 1, line(PS_NULL, OPAQUE), {"........................"}},
  });
}

TEST(GdiRulesTest, BrushesHatchAndRepeatFromTheBrushOrigin) {
  RunCases({
      {"a cross hatch over the background colour", 8, 8,
       [](HDC dc) {
         SetBkColor(dc, RGB(255, 255, 0));
         // The hatch is a tile of 8 by 8 pixels with its lines in column 4 and row 4. The
         // background mode is opaque by default, so the rest turns yellow.
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)),
                         [dc] { PatBlt(dc, 0, 0, 8, 8, PATCOPY); });
       },
       {"yyyybyyy", "yyyybyyy", "yyyybyyy", "yyyybyyy", "bbbbbbbb", "yyyybyyy", "yyyybyyy", "yyyybyyy"}},
      {"a hatch leaves the background alone when transparent", 4, 4,
       [](HDC dc) {
         SetBkMode(dc, TRANSPARENT);
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 255)),
                         [dc] { PatBlt(dc, 0, 0, 4, 4, PATCOPY); });
       },
       {"b...", ".b..", "..b.", "...b"}},
      {"a monochrome pattern takes the text and background colours", 4, 2,
       [](HDC dc) {
         const BYTE rows[4] = {0x40, 0, 0x80, 0};  // rows of 16 bits: .# and #.
         HBITMAP pattern = CreateBitmap(2, 2, 1, 1, rows);
         // A 0 bit takes the text colour and a 1 bit the background colour. 0x40 starts with the
         // bits 0 and 1, so the first row is red, green and repeats.
         SetTextColor(dc, RGB(255, 0, 0));
         SetBkColor(dc, RGB(0, 255, 0));
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreatePatternBrush(pattern),
                         [dc] { PatBlt(dc, 0, 0, 4, 2, PATCOPY); });
         DeleteObject(pattern);
       },
       {"rgrg", "grgr"}},
      {"the brush origin shifts the pattern", 4, 2,
       [](HDC dc) {
         const BYTE rows[4] = {0x40, 0, 0x80, 0};
         HBITMAP pattern = CreateBitmap(2, 2, 1, 1, rows);
         SetTextColor(dc, RGB(255, 0, 0));
         SetBkColor(dc, RGB(0, 255, 0));
         // Set before the brush is selected, as GDI applies the origin to the next brush selected.
         // Pixel x now shows pattern column x - 1, so red and green change places in each row.
         SetBrushOrgEx(dc, 1, 0, nullptr);
         WithPenAndBrush(dc, CreatePen(PS_NULL, 1, 0), CreatePatternBrush(pattern),
                         [dc] { PatBlt(dc, 0, 0, 4, 2, PATCOPY); });
         DeleteObject(pattern);
       },
       {"grgr", "rgrg"}},
  });
}

TEST(GdiRulesTest, RasterOperationsCombinePatternSourceAndDestinationBitByBit) {
  // The bytes differ bit by bit: across the three channels, seven of the eight combinations of
  // pattern, source and destination bits occur, all but three zeros. Plainer colours could let a
  // wrong operation pass.
  const COLORREF d = RGB(0xF0, 0xCC, 0xAA), s = RGB(0x0F, 0xAA, 0x3C), p = RGB(0x55, 0x33, 0xFF);
  struct Op {
    DWORD rop;
    COLORREF expected;
  };
  // SRCERASE is source and not destination, in red 0x0F and not 0xF0, which is 0x0F. MERGECOPY is
  // source and pattern, in red 0x0F and 0x55, which is 0x05.
  const Op ops[] = {
      {SRCCOPY, RGB(0x0F, 0xAA, 0x3C)},   {SRCAND, RGB(0x00, 0x88, 0x28)},     {SRCINVERT, RGB(0xFF, 0x66, 0x96)},
      {SRCPAINT, RGB(0xFF, 0xEE, 0xBE)},  {SRCERASE, RGB(0x0F, 0x22, 0x14)},   {NOTSRCCOPY, RGB(0xF0, 0x55, 0xC3)},
      {PATCOPY, RGB(0x55, 0x33, 0xFF)},   {PATINVERT, RGB(0xA5, 0xFF, 0x55)},  {DSTINVERT, RGB(0x0F, 0x33, 0x55)},
      {MERGECOPY, RGB(0x05, 0x22, 0x3C)}, {0x00E20746, RGB(0xF5, 0x66, 0xBE)}, {0x00B8074A, RGB(0x50, 0x99, 0xEB)},
      {BLACKNESS, RGB(0, 0, 0)},          {WHITENESS, RGB(255, 255, 255)},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(testing::Message() << std::hex << op.rop);
    Canvas canvas(1, 1, d);
    Canvas source(1, 1, s);
    HBRUSH brush = CreateSolidBrush(p);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 1, 1, source.dc(), 0, 0, op.rop));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), op.expected);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
  }
}

TEST(GdiRulesTest, MonochromeBitmapsMeetColourThroughTheContextsColours) {
  // Black bits become the destination's text colour, white bits its background colour.
  Canvas canvas(2, 1);
  Source mono({"#."}, true);
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  BitBlt(canvas.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Rows(), Rows{"rb"});

  // Colour on its way to monochrome: the source's background colour is white, all else black.
  Source colour({"rg"});
  Source target({".."}, true);
  // Set on the source, whose background colour decides here. Green equals it and turns white; red
  // does not and turns black.
  SetBkColor(colour.dc(), RGB(0, 255, 0));
  BitBlt(target.dc(), 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(gditest::Art(*kv::host::PictureOfDC(target.dc())), Rows{"#."});

  // Drawing on monochrome takes the nearer of black and white.
  HBRUSH light = CreateSolidBrush(RGB(200, 200, 100));
  HGDIOBJ old = SelectObject(target.dc(), light);
  PatBlt(target.dc(), 0, 0, 2, 1, PATCOPY);
  // This pixel was black after the copy, so white shows that the brush reached it.
  EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(255, 255, 255));
  SelectObject(target.dc(), old);
  DeleteObject(light);
}

TEST(GdiRulesTest, TransparentBltLeavesTheColourKeyOut) {
  // Red is the key in every call. When stretched, the first two source pixels, red and blue, widen
  // to two each, and the red pair leaves the canvas white.
  Source src({"rbrg"});
  RunCases({
      {"one to one", 4, 1, [&](HDC dc) { TransparentBlt(dc, 0, 0, 4, 1, src.dc(), 0, 0, 4, 1, RGB(255, 0, 0)); },
       {".b.g"}},
      {"stretched", 4, 1, [&](HDC dc) { TransparentBlt(dc, 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, RGB(255, 0, 0)); },
       {"..bb"}},
  });
  Canvas canvas(4, 1);
  // Unlike StretchBlt, a negative width is refused rather than mirrored.
  EXPECT_FALSE(TransparentBlt(canvas.dc(), 3, 0, -4, 1, src.dc(), 0, 0, 4, 1, RGB(255, 0, 0)));
}

TEST(GdiRulesTest, AlphaBlendMixesByConstantAndPerPixelAlpha) {
  struct Case {
    const char* name;
    BYTE constant;
    bool per_pixel;
    // Premultiplied means that 0x80800000 is pure red at half cover, its red already scaled from
    // 0xFF to 0x80.
    uint32_t source;  // 0xAARRGGBB, premultiplied
    COLORREF under;
    // With both alphas, 128 * 128 / 255 is 64, so white keeps 191 of 255. Green and blue get 0 +
    // 191, red gets 64 + 191 = 255.
    COLORREF expected;
  };
  const Case cases[] = {
      {"half of red over blue", 128, false, 0x00FF0000, RGB(0, 0, 255), RGB(128, 0, 127)},
      {"all of the source", 255, false, 0x00FF0000, RGB(0, 0, 255), RGB(255, 0, 0)},
      {"none of it", 0, false, 0x00FF0000, RGB(0, 0, 255), RGB(0, 0, 255)},
      {"half-covering red over white", 255, true, 0x80800000, RGB(255, 255, 255), RGB(255, 127, 127)},
      {"both alphas", 128, true, 0x80800000, RGB(255, 255, 255), RGB(255, 191, 191)},
      {"a transparent pixel", 255, true, 0x00000000, RGB(0, 255, 0), RGB(0, 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(1, 1, c.under);
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    *static_cast<uint32_t*>(bits) = c.source;
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, section);
    // Without AC_SRC_ALPHA the pixel's own alpha is ignored, which is why the first cases blend
    // although their top byte is 0.
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, c.constant, static_cast<BYTE>(c.per_pixel ? AC_SRC_ALPHA : 0)};
    EXPECT_TRUE(AlphaBlend(canvas.dc(), 0, 0, 1, 1, src, 0, 0, 1, 1, bf));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.expected);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(section);
  }
  Canvas canvas(2, 2);
  Source src({"rr"});
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  EXPECT_FALSE(AlphaBlend(canvas.dc(), 1, 0, -1, 1, src.dc(), 0, 0, 1, 1, bf));
  EXPECT_FALSE(AlphaBlend(canvas.dc(), 0, 0, 2, 1, src.dc(), 1, 0, 2, 1, bf));  // past the source
}

TEST(GdiRulesTest, GradientsShadeFromTheFirstCorner) {
  Canvas canvas(4, 4);
  // Colours have 16 bits per channel, so 0xFF00 is 255 in the high byte.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 4, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // Pixel x gets 255 * x / 4 cut down to a whole number, as 63.75 becomes 63; 255 would belong to
  // x = 4, outside the rectangle.
  const int shades[4] = {0, 63, 127, 191};  // the last pixel stops short of the far corner
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(canvas.dc(), x, 2), RGB(shades[x], 0, 0)) << x;
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), RGB(191, 0, 0));

  // Paints over the first gradient; now the shade depends on y alone, so the top right pixel drops
  // from 191 to 0.
  ASSERT_TRUE(GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 2), RGB(127, 0, 0));

  // A triangle takes its corners' colours and covers the pixels whose centres it holds.
  Canvas tri(4, 4);
  // All corners are red, so the picture tests coverage alone: in the top row x must be below 3.5,
  // which lets three centres pass.
  TRIVERTEX t[3] = {{0, 0, 0xFF00, 0, 0, 0}, {4, 0, 0xFF00, 0, 0, 0}, {0, 4, 0xFF00, 0, 0, 0}};
  GRADIENT_TRIANGLE mesh{0, 1, 2};
  ASSERT_TRUE(GradientFill(tri.dc(), t, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(tri.Rows(), (Rows{"rrr.", "rr..", "r...", "...."}));

  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(GdiRulesTest, StretchesMirrorWhenTheSignsDiffer) {
  Source src({"rgby", "c.m#"});
  // The numbers are copied into the returned drawing, since they are gone when it runs; src is
  // kept by reference and outlives RunCases.
  auto stretch = [&src](int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs, int mode) {
    return [=, &src](HDC dc) {
      SetStretchBltMode(dc, mode);
      // A negative extent runs back from its start, which is itself painted: start 3 with width -4
      // covers columns 3 to 0, so the first source pixel lands in column 3.
      StretchBlt(dc, xd, yd, wd, hd, src.dc(), xs, ys, ws, hs, SRCCOPY);
    };
  };
  // Halving joins two pixels into one. COLORONCOLOR keeps the second of each pair here,
  // BLACKONWHITE combines them with AND (cyan and white give cyan) and WHITEONBLACK with OR (cyan
  // or white gives white).
  RunCases({
      {"mirrored left to right", 4, 1, stretch(3, 0, -4, 1, 0, 0, 4, 1, COLORONCOLOR), {"ybgr"}},
      {"mirrored through the source", 4, 1, stretch(0, 0, 4, 1, 3, 0, -4, 1, COLORONCOLOR), {"ybgr"}},
      {"both negative is no mirror", 4, 1, stretch(3, 0, -4, 1, 3, 0, -4, 1, COLORONCOLOR), {"rgby"}},
      {"mirrored top to bottom", 4, 2, stretch(0, 1, 4, -2, 0, 0, 4, 2, COLORONCOLOR), {"c.m#", "rgby"}},
      {"doubled", 8, 1, stretch(0, 0, 8, 1, 0, 0, 4, 1, COLORONCOLOR), {"rrggbbyy"}},
      {"halved, colour on colour", 2, 1, stretch(0, 0, 2, 1, 0, 1, 4, 1, COLORONCOLOR), {".#"}},
      {"halved, black on white keeps what is dark", 2, 1, stretch(0, 0, 2, 1, 0, 1, 4, 1, BLACKONWHITE), {"c#"}},
      {"halved, white on black keeps what is light", 2, 1, stretch(0, 0, 2, 1, 0, 1, 4, 1, WHITEONBLACK), {".m"}},
  });
}

TEST(GdiRulesTest, ClippingBoundsEveryOperation) {
  RunCases({
      {"an intersected rectangle", 6, 4,
       [](HDC dc) {
         IntersectClipRect(dc, 2, 1, 5, 3);
         PatBlt(dc, 0, 0, 6, 4, BLACKNESS);
       },
       {"......", "..###.", "..###.", "......"}},
      {"an excluded rectangle", 6, 3,
       [](HDC dc) {
         ExcludeClipRect(dc, 1, 1, 5, 2);
         PatBlt(dc, 0, 0, 6, 3, BLACKNESS);
       },
       {"######", "#....#", "######"}},
      {"a selected region is a copy, in device coordinates", 6, 3,
       [](HDC dc) {
         HRGN rgn = CreateRectRgn(0, 0, 2, 3);
         HRGN other = CreateRectRgn(4, 1, 6, 2);
         CombineRgn(rgn, rgn, other, RGN_OR);
         SelectClipRgn(dc, rgn);
         DeleteObject(rgn);
         DeleteObject(other);
         // Moving the origin after the clip was selected must not move the clip. PatBlt starts at
         // -1 to make up for the move and still covers device columns 0 to 5, and the region
         // deleted above goes on clipping.
         SetViewportOrgEx(dc, 1, 0, nullptr);
         PatBlt(dc, -1, 0, 6, 3, BLACKNESS);
       },
       {"##....", "##..##", "##...."}},
      {"no region removes the clip", 3, 1,
       [](HDC dc) {
         IntersectClipRect(dc, 0, 0, 1, 1);
         SelectClipRgn(dc, nullptr);
         PatBlt(dc, 0, 0, 3, 1, BLACKNESS);
       },
       {"###"}},
  });
  Canvas canvas(4, 4);
  IntersectClipRect(canvas.dc(), 0, 0, 2, 2);
  // This pixel is on the canvas but clipped away, the next one is off the canvas; both read as
  // CLR_INVALID.
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), 9, 0), CLR_INVALID);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 2);
}

TEST(GdiRulesTest, FloodFillsStopAtTheBorderOrWhereTheSurfaceEnds) {
  RunCases({
      {"up to a border colour", 7, 5,
       [](HDC dc) {
         WithPenAndBrush(dc, CreatePen(PS_SOLID, 1, 0), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)),
                         [dc] { Rectangle(dc, 1, 0, 6, 5); });
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         HGDIOBJ old = SelectObject(dc, red);
         // Spreads from the middle over any colour until it meets black, so the white columns
         // outside the frame are not reached.
         EXPECT_TRUE(FloodFill(dc, 3, 2, RGB(0, 0, 0)));
         SelectObject(dc, old);
         DeleteObject(red);
       },
       {".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####."}},
      {"as long as the surface colour lasts", 5, 3,
       [](HDC dc) {
         // The blue wall leaves row 2 open, and the fill goes round through the gap to the right
         // side.
         SetPixel(dc, 2, 0, RGB(0, 0, 255));
         SetPixel(dc, 2, 1, RGB(0, 0, 255));
         HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
         HGDIOBJ old = SelectObject(dc, green);
         EXPECT_TRUE(ExtFloodFill(dc, 0, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
         // The start pixel is blue, not the white asked for, so nothing is filled and the call
         // fails.
         EXPECT_FALSE(ExtFloodFill(dc, 2, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
         SelectObject(dc, old);
         DeleteObject(green);
       },
       {"ggbgg", "ggbgg", "ggggg"}},
  });
}

TEST(GdiRulesTest, WorldTransformsTurnWhatIsDrawn) {
  Source src({"rg", "by"});
  RunCases({
      {"a quarter turn clockwise", 2, 2,
       [&](HDC dc) {
         ASSERT_TRUE(SetGraphicsMode(dc, GM_ADVANCED));
         // x becomes 2 - y and y becomes x. The red pixel's centre goes from 0.5, 0.5 to 1.5, 0.5,
         // the top right; without the shift by 2 the picture would land left of the canvas.
         const XFORM turn{0, 1, -1, 0, 2, 0};
         ASSERT_TRUE(SetWorldTransform(dc, &turn));
         BitBlt(dc, 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
       },
       {"br", "yg"}},
      {"a half turn", 2, 2,
       [&](HDC dc) {
         SetGraphicsMode(dc, GM_ADVANCED);
         const XFORM turn{-1, 0, 0, -1, 2, 2};
         SetWorldTransform(dc, &turn);
         BitBlt(dc, 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
       },
       {"yb", "gr"}},
      {"a translation moves a rectangle", 4, 2,
       [](HDC dc) {
         SetGraphicsMode(dc, GM_ADVANCED);
         const XFORM move{1, 0, 0, 1, 2, 0};
         SetWorldTransform(dc, &move);
         PatBlt(dc, 0, 0, 1, 2, BLACKNESS);
       },
       {"..#.", "..#."}},
  });
  // Back to the compatible mode only from the identity.
  Canvas canvas(1, 1);
  SetGraphicsMode(canvas.dc(), GM_ADVANCED);
  const XFORM scale{2, 0, 0, 2, 0, 0};
  SetWorldTransform(canvas.dc(), &scale);
  EXPECT_EQ(SetGraphicsMode(canvas.dc(), GM_COMPATIBLE), 0);
  ModifyWorldTransform(canvas.dc(), nullptr, MWT_IDENTITY);
  // Success returns the mode that was left, where the refused call above returned 0.
  EXPECT_EQ(SetGraphicsMode(canvas.dc(), GM_COMPATIBLE), GM_ADVANCED);
  EXPECT_FALSE(SetWorldTransform(canvas.dc(), &scale));
}

TEST(GdiRulesTest, PalettedDibsStretchOntoTheContextRightWayUp) {
  // 4 bits per pixel, bottom-up: the first row of the bits is the lower one.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[4];
  } info{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 4, BI_RGB, 0, 0, 0, 4, 0},
         {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}}};
  // Each half byte is an index, the left pixel in the upper half: 0x23 is colour 2, then 3.
  // RGBQUAD begins with blue, so {0, 0, 255, 0} is red. Rows are padded to four bytes.
  const BYTE bits[8] = {0x23, 0, 0, 0, 0x01, 0, 0, 0};  // bottom: blue white; top: red green
  const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  RunCases({
      {"as it is", 2, 2,
       [&](HDC dc) { EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 2); },
       {"rg", "b."}},
      {"doubled and mirrored", 4, 2,
       [&](HDC dc) { StretchDIBits(dc, 3, 0, -4, 2, 0, 0, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY); },
       {"ggrr", "..bb"}},
      {"the source's y counts from its lower edge", 2, 1,
       [&](HDC dc) { StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, bmi, DIB_RGB_COLORS, SRCCOPY); },
       {"b."}},
  });
  // Not a valid depth; bmi points to this same header, so the call below sees the change.
  info.h.biBitCount = 3;
  Canvas canvas(2, 2);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, bmi, DIB_RGB_COLORS, SRCCOPY),
            static_cast<int>(GDI_ERROR));
}

TEST(GdiRulesTest, DibSectionsShareTheirBitsWithDrawing) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  auto* px = static_cast<uint32_t*>(bits);
  px[0] = 0x00FF0000;
  px[1] = 0x000000FF;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  Canvas canvas(2, 1);
  BitBlt(canvas.dc(), 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Rows(), Rows{"rb"});
  PatBlt(dc, 1, 0, 1, 1, WHITENESS);
  // GDI may hold drawing back in a batch; without the flush the read below could see the old
  // pixel.
  GdiFlush();
  EXPECT_EQ(px[1], 0xFFFFFFFFu);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(section, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBits, bits);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // A bitmap is in one context at a time and is not deleted while it is there.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, section), nullptr);
  EXPECT_FALSE(DeleteObject(section));
  SelectObject(dc, old);
  // The deletion refused above succeeds once the context has its old bitmap back.
  EXPECT_TRUE(DeleteObject(section));
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(GdiRulesTest, DibRowsComeAndGoInTheirOwnFormat) {
  Source src({"rg", "b."});
  // 8 bits per pixel, top-down, with the default colour table.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[256];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Two pixels of 3 bytes take 6, padded to 8, so two rows are 16 bytes and the second starts at
  // 8. The negative height above puts the upper row first.
  BYTE rows[16] = {};
  ASSERT_EQ(GetDIBits(src.dc(), src.bitmap(), 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  // Blue, green, red per pixel; rows padded to four bytes.
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[2], 255);
  EXPECT_EQ(rows[4], 255);
  EXPECT_EQ(rows[8], 255);
  EXPECT_EQ(rows[11], 255);

  // Without bits and depth: the bitmap's own header.
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(src.dc(), src.bitmap(), 0, 0, nullptr, &header, DIB_RGB_COLORS), 1);
  EXPECT_EQ(header.bmiHeader.biWidth, 2);
  EXPECT_EQ(header.bmiHeader.biBitCount, 32);

  // And back, as SetDIBits writes them (bottom-up this time).
  Canvas canvas(2, 2);
  // The same bytes are now read from the bottom up, so the picture comes back upside down.
  info.h.biHeight = 2;
  ASSERT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            2);
  EXPECT_EQ(canvas.Rows(), (Rows{"b.", "rg"}));
}

TEST(GdiRulesTest, ContextsKeepTheirObjectsAndStates) {
  Canvas canvas(2, 2);
  HDC dc = canvas.dc();
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  // SaveDC returns the level that RestoreDC goes back to; the pen and text colour set in between
  // are both undone.
  const int level = SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SetTextColor(dc, RGB(9, 9, 9));
  ASSERT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  LOGPEN lp{};
  EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  // The pen must leave the context before it can be deleted; afterwards its handle no longer names
  // an object.
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // A fresh memory context holds a 1 x 1 monochrome bitmap, so what is compatible with it is too.
  HDC fresh = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(fresh, 4, 4);
  BITMAP bm{};
  GetObjectW(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(mono);
  DeleteDC(fresh);
}

}  // namespace
