// The font metrics written for each installed font, checked field by field against the
// layout the font file carries: header, driver information with the selection, IFI
// metrics with the names, extended metrics, widths and kerning pairs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/soft_font_reader.h"
#include "tests/config/byte_reading.h"
#include "config/ufm_builder.h"
#include "samples/tools/soft_font_builder.h"

namespace {

using bytetest::At;
using bytetest::WideAt;
using kvsoftfont::BuildPfm;
using kvsoftfont::PfmSpec;
using Bytes = std::vector<uint8_t>;

// A metric file and the font read from it, kept together.
struct Font {
  // The font's pointers lead into bytes, so the two must live together, and a copied Font would
  // still point into the original's buffer. EXPECT is used because ASSERT contains a return
  // statement that a constructor cannot take.
  explicit Font(const PfmSpec& spec) : bytes(BuildPfm(spec)) {
    EXPECT_TRUE(ReadPfmFont(bytes.data(), bytes.size(), &font));
  }
  Bytes bytes;
  PfmFont font{};
};

// The 0xEE filling exposes bytes that the builder leaves unwritten. A refused font returns size 0
// and so gives an empty vector, which callers check before they read from it.
Bytes Build(const Font& f, const std::u16string& name, DWORD pdl) {
  Bytes out(8192, 0xEE);
  const DWORD size = BuildUfmFromPfm(name.c_str(), out.data(), static_cast<DWORD>(out.size()), f.font, pdl);
  out.resize(size);
  return out;
}

// Eleven widths serve the ten characters 32 to 41 and the one behind them. The kerning pairs are
// deliberately not in the order expected in the output, so the builder has to sort them.
PfmSpec Proportional() {
  PfmSpec s;
  s.face = "Face";
  s.escape = "\x1B(s1p12.00v1s3b4101T~XL~!KV!Sel!";
  s.pitchAndFamily = 0x21;
  s.pixWidth = 0;
  s.weight = 700;
  s.underline = 1;
  s.avgWidth = 24;
  s.maxWidth = 48;
  s.firstChar = 32;
  s.lastChar = 41;
  s.widths = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  s.etm[11] = -160;  // slant
  s.kernPairs = {{'T', 'o', -4}, {'A', 'V', -6}, {'V', 'A', -5}};
  return s;
}

TEST(UfmBuilder, TheMetricsOfAProportionalFontWithEveryPart) {
  const PfmSpec spec = Proportional();
  const Font f(spec);
  const std::u16string name = u"Face 12pt-It-Bd";
  const Bytes u = Build(f, name, 1);
  // The kerning part starts at 496 and takes 6 x 3 + 16 = 34 bytes. That ends at 530, which is
  // rounded up to the next multiple of 8, 536.
  ASSERT_EQ(u.size(), 536u);
  const std::string selection = "\x1B(s1p12.00v1s3b4101T";

  // Header.
  EXPECT_EQ(At<DWORD>(u, 0), 536u);
  EXPECT_EQ(At<DWORD>(u, 4), 0x00010000u);
  EXPECT_EQ(At<DWORD>(u, 8), 1252u);
  EXPECT_EQ(At<LONG>(u, 12), 0);
  EXPECT_EQ(At<DWORD>(u, 16), 48u);   // driver information
  EXPECT_EQ(At<DWORD>(u, 20), 120u);  // IFI metrics: 48 + 48 + 20 + 1, up to 8
  EXPECT_EQ(At<DWORD>(u, 24), 400u);  // extended metrics: 120 + (220 + 4 x 15)
  EXPECT_EQ(At<DWORD>(u, 28), 456u);  // widths: 400 + 52, up to 8
  EXPECT_EQ(At<DWORD>(u, 32), 496u);  // kerning pairs: 456 + 16 + 12 x 2
  for (size_t reserved = 36; reserved < 48; reserved += 4) EXPECT_EQ(At<DWORD>(u, reserved), 0u);

  // Driver information and the selection behind it.
  EXPECT_EQ(At<DWORD>(u, 48), 48u + 20 + 1);
  EXPECT_EQ(At<DWORD>(u, 52), 6u);  // soft font, and 4 for a pixel width of 0
  EXPECT_EQ(At<WORD>(u, 56), 1u);
  EXPECT_EQ(At<WORD>(u, 58), 0u);
  EXPECT_EQ(At<WORD>(u, 60), 300u);
  EXPECT_EQ(At<WORD>(u, 62), 300u);
  // The selection's length, then its offset counted from the start of this part: 48 + 48 = 96 in
  // the whole block.
  EXPECT_EQ(At<DWORD>(u, 72), 20u);
  EXPECT_EQ(At<DWORD>(u, 76), 48u);
  EXPECT_EQ(At<DWORD>(u, 80), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u.data()) + 96, 20), selection);
  EXPECT_EQ(u[116], 0);

  // IFI metrics, its extra and the two names.
  IFIMETRICS ifi = At<IFIMETRICS>(u, 120);
  EXPECT_EQ(ifi.cjThis, 280u);
  EXPECT_EQ(ifi.cjIfiExtra, 24u);
  // The names follow the 192 bytes of IFIMETRICS and the extra of 24. Each has 15 characters and a
  // terminator, 32 bytes, so the second starts at 216 + 32 = 248 and the part ends at 280.
  EXPECT_EQ(ifi.dpwszFaceName, 216);
  EXPECT_EQ(ifi.dpwszFamilyName, 248);
  EXPECT_EQ(ifi.dpwszStyleName, 0);
  EXPECT_EQ(ifi.dpwszUniqueName, 0);
  EXPECT_EQ(ifi.lItalicAngle, -160);
  EXPECT_EQ(ifi.jWinCharSet, 0);
  EXPECT_EQ(ifi.jWinPitchAndFamily, 1);
  EXPECT_EQ(ifi.usWinWeight, 700);
  EXPECT_EQ(ifi.flInfo, 0x01483822u);
  EXPECT_EQ(ifi.fsSelection, 0x02);
  EXPECT_EQ(ifi.fsType, 2);
  // With extended metrics the em is 1000. Without them it is the pixel height less the internal
  // leading, as the fixed-pitch test shows with 42.
  EXPECT_EQ(ifi.fwdUnitsPerEm, 1000);
  EXPECT_EQ(ifi.fwdLowestPPEm, 6);
  EXPECT_EQ(ifi.fwdWinAscender, 38);
  EXPECT_EQ(ifi.fwdMacAscender, 38);
  EXPECT_EQ(ifi.fwdTypoAscender, 38);
  EXPECT_EQ(ifi.fwdWinDescender, 954);  // |38 - 1000 + 8|
  EXPECT_EQ(ifi.fwdTypoDescender, 954);
  EXPECT_EQ(ifi.fwdMacLineGap, 2);
  EXPECT_EQ(ifi.fwdTypoLineGap, 2);
  EXPECT_EQ(ifi.fwdAveCharWidth, 24);
  EXPECT_EQ(ifi.fwdMaxCharInc, 48);
  EXPECT_EQ(ifi.fwdCapHeight, 560);
  EXPECT_EQ(ifi.fwdXHeight, 430);
  EXPECT_EQ(ifi.fwdSubscriptXSize, 6);
  EXPECT_EQ(ifi.fwdSubscriptXOffset, 18);
  EXPECT_EQ(ifi.fwdSubscriptYSize, 600);
  EXPECT_EQ(ifi.fwdSubscriptYOffset, -120);
  EXPECT_EQ(ifi.fwdSuperscriptXSize, 6);
  EXPECT_EQ(ifi.fwdSuperscriptYSize, 600);
  EXPECT_EQ(ifi.fwdSuperscriptYOffset, 300);
  EXPECT_EQ(ifi.fwdUnderscoreSize, 50);
  EXPECT_EQ(ifi.fwdUnderscorePosition, -100);
  EXPECT_EQ(ifi.fwdStrikeoutSize, 50);
  EXPECT_EQ(ifi.fwdStrikeoutPosition, 250);
  EXPECT_EQ(ifi.chFirstChar, 32);
  EXPECT_EQ(ifi.chLastChar, 41);
  EXPECT_EQ(ifi.chDefaultChar, 127);
  EXPECT_EQ(ifi.chBreakChar, 32);
  EXPECT_EQ(ifi.wcFirstChar, 32);
  EXPECT_EQ(ifi.wcLastChar, 41);
  EXPECT_EQ(ifi.wcDefaultChar, 127);
  EXPECT_EQ(ifi.wcBreakChar, 32);
  EXPECT_EQ(ifi.ptlBaseline.x, 1);
  EXPECT_EQ(ifi.ptlBaseline.y, 0);
  EXPECT_EQ(ifi.ptlAspect.x, 300);
  EXPECT_EQ(ifi.ptlAspect.y, 300);
  // The slant of -160 gives a leaning caret. A font without slant has the upright 0 and 1.
  EXPECT_EQ(ifi.ptlCaret.x, 3153);
  EXPECT_EQ(ifi.ptlCaret.y, 10000);
  EXPECT_EQ(ifi.rclFontBox.left, 0);
  EXPECT_EQ(ifi.rclFontBox.top, 38);
  EXPECT_EQ(ifi.rclFontBox.right, 48);
  // The descender fields hold the distance as a positive number, while the font box keeps it below
  // the baseline with its sign.
  EXPECT_EQ(ifi.rclFontBox.bottom, -954);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ifi.achVendId), 4), "Unkn");
  EXPECT_EQ(ifi.cKerningPairs, 3u);
  EXPECT_EQ(ifi.ulPanoseCulture, 0u);
  // A hundredth of the weight plus one: 700 gives 8, just as 400 gives 5 and 1000 gives 11 in the
  // rules test.
  EXPECT_EQ(ifi.panose.bWeight, 8);
  EXPECT_EQ(ifi.panose.bProportion, 9);
  EXPECT_EQ(ifi.panose.bFamilyType, 0);
  // The extra begins directly behind the 192 bytes of IFIMETRICS, and the count lies 8 bytes into
  // it.
  EXPECT_EQ(At<ULONG>(u, 120 + 192 + 8), 9u);  // the extra's glyph count: 41 - 32
  EXPECT_EQ(WideAt(u, 120 + 216), name);
  EXPECT_EQ(WideAt(u, 120 + 248), name);

  // Extended metrics as in the metric file, the underline offset negated.
  for (int i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    // Two entries are not plain copies: 16 changes its sign, and 24 becomes the number of kerning
    // pairs actually written, 3, whatever the metric file says there.
    const SHORT expected = i == 16 ? static_cast<SHORT>(-spec.etm[i]) : i == 24 ? 3 : spec.etm[i];
    EXPECT_EQ(At<SHORT>(u, 400 + 2 * i), expected);
  }

  // One run of widths from glyph 1: the file's widths, then a 0.
  EXPECT_EQ(At<DWORD>(u, 456), 16u);
  EXPECT_EQ(At<DWORD>(u, 460), 1u);
  EXPECT_EQ(At<WORD>(u, 464), 1u);
  EXPECT_EQ(At<WORD>(u, 466), 11u);
  EXPECT_EQ(At<DWORD>(u, 468), 16u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(At<WORD>(u, 472 + 2 * i), spec.widths[static_cast<size_t>(i)]);
  EXPECT_EQ(At<WORD>(u, 494), 0u);

  // Kerning pairs by second code, then first code.
  EXPECT_EQ(At<DWORD>(u, 496), 6u * 3 + 16);
  EXPECT_EQ(At<DWORD>(u, 500), 3u);
  // 'A' sorts before 'V' and 'V' before 'o', so the second codes alone settle the order here.
  const std::vector<std::vector<int>> pairs = {{'V', 'A', -5}, {'A', 'V', -6}, {'T', 'o', -4}};
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At<WCHAR>(u, 504 + 6 * i), pairs[i][0]);
    EXPECT_EQ(At<WCHAR>(u, 506 + 6 * i), pairs[i][1]);
    EXPECT_EQ(At<SHORT>(u, 508 + 6 * i), pairs[i][2]);
  }
  // The three pairs end at 504 + 18 = 522. The buffer was filled with 0xEE, so zeros up to 536
  // mean that the builder wrote them itself.
  for (size_t at = 522; at < 536; ++at) EXPECT_EQ(u[at], 0) << "the rest is zero";
}

TEST(UfmBuilder, AFixedPitchFontWithoutExtendedMetricsOrKerning) {
  PfmSpec spec;
  spec.face = "Mono";
  spec.escape = "!KV!Sel!";
  spec.pitchAndFamily = 0;
  spec.extMetrics = false;
  const Font f(spec);
  const Bytes u = Build(f, u"Mono", 2);
  // 48 + 48 + 3 + 1 up to 8 = 104 for the IFI part, 220 + 16 = 236 of it up to 240.
  ASSERT_EQ(u.size(), 360u);
  EXPECT_EQ(At<DWORD>(u, 20), 104u);
  EXPECT_EQ(At<DWORD>(u, 24), 0u) << "no extended metrics";
  EXPECT_EQ(At<DWORD>(u, 28), 344u);
  EXPECT_EQ(At<DWORD>(u, 32), 0u) << "no kerning pairs";
  EXPECT_EQ(At<DWORD>(u, 52), 2u) << "a pixel width: no 4";
  // For language 2 the selection is the text between the second and third '!', without either
  // mark.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u.data()) + 96, 3), "Sel");
  // No widths: the run has no glyphs.
  EXPECT_EQ(At<WORD>(u, 344 + 10), 0u);
  const IFIMETRICS ifi = At<IFIMETRICS>(u, 104);
  EXPECT_EQ(ifi.jWinPitchAndFamily, 2);
  EXPECT_EQ(ifi.flInfo, 0x01483822u);  // a pixel width, and variable-pitch scaling
  EXPECT_EQ(ifi.lItalicAngle, 0);
  EXPECT_EQ(ifi.ptlCaret.x, 0);
  EXPECT_EQ(ifi.ptlCaret.y, 1);
  // Without extended metrics the em has to come from the header fields, and the descender follows
  // from it.
  EXPECT_EQ(ifi.fwdUnitsPerEm, 42);  // 50 - 8
  EXPECT_EQ(ifi.fwdLowestPPEm, 0);
  EXPECT_EQ(ifi.fwdWinDescender, 4);  // |38 - 42 + 8|
  EXPECT_EQ(ifi.fwdCapHeight, 0);
  EXPECT_EQ(ifi.fwdUnderscorePosition, 0);
  EXPECT_EQ(ifi.cKerningPairs, 0u);
  EXPECT_EQ(ifi.panose.bProportion, 0);
}

TEST(UfmBuilder, IfiRulesOfTheMetricFileFields) {
  struct Case {
    const char* what;
    void (*change)(PfmSpec&);
    // Both members are plain function pointers, so the lambdas in the table must not capture
    // anything.
    bool (*holds)(const IFIMETRICS&);
  } cases[] = {
      {"a character set with a bit of 0xCA is none", [](PfmSpec& s) { s.charSet = 0x80; },
       [](const IFIMETRICS& i) { return i.jWinCharSet == 0; }},
      {"another character set is kept", [](PfmSpec& s) { s.charSet = 0x01; },
       [](const IFIMETRICS& i) { return i.jWinCharSet == 1; }},
      {"no weight is 400", [](PfmSpec& s) { s.weight = 0; }, [](const IFIMETRICS& i) { return i.usWinWeight == 400; }},
      {"a weight above 1000 is 400", [](PfmSpec& s) { s.weight = 1001; },
       [](const IFIMETRICS& i) { return i.usWinWeight == 400 && i.panose.bWeight == 5; }},
      {"a weight of 1000 stays", [](PfmSpec& s) { s.weight = 1000; },
       [](const IFIMETRICS& i) { return i.usWinWeight == 1000 && i.panose.bWeight == 11; }},
      {"a negative external leading is no gap", [](PfmSpec& s) { s.externalLeading = -3; },
       [](const IFIMETRICS& i) { return i.fwdMacLineGap == 0 && i.fwdTypoLineGap == 0; }},
      {"a height all leading is one unit", [](PfmSpec& s) { s.internalLeading = static_cast<int16_t>(s.pixHeight); },
       [](const IFIMETRICS& i) { return i.fwdUnitsPerEm == 1; }},
      {"the widest advance is at least the average", [](PfmSpec& s) { s.maxWidth = 10; },
       [](const IFIMETRICS& i) { return i.fwdMaxCharInc == 30 && i.rclFontBox.right == 30; }},
      {"struck out", [](PfmSpec& s) { s.strikeOut = 1; }, [](const IFIMETRICS& i) { return i.fsSelection == 0x10; }},
      {"no characters", [](PfmSpec& s) { s.firstChar = 100, s.lastChar = 99; },
       [](const IFIMETRICS& i) { return i.wcFirstChar == 0xFFFF && i.wcLastChar == 0; }},
      {"codes through the ANSI code page", [](PfmSpec& s) { s.firstChar = 0x80, s.lastChar = 0x80, s.defaultChar = 0; },
       [](const IFIMETRICS& i) { return i.wcFirstChar == 0x20AC && i.wcLastChar == 0x20AC && i.wcDefaultChar == 0x20AC; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PfmSpec spec;
    spec.escape = "!KV!Sel!";
    // Switched off so that the em and the descender come from the header fields that the cases
    // change. A pixel height equal to its leading would give an em of 0, which the builder raises
    // to 1.
    spec.extMetrics = false;
    c.change(spec);
    const Font f(spec);
    const Bytes u = Build(f, u"Name", 2);
    ASSERT_GT(u.size(), 0u);
    // Looks up the start of the IFI metrics in the header, since it moves with the length of the
    // selection.
    EXPECT_TRUE(c.holds(At<IFIMETRICS>(u, At<DWORD>(u, 20))));
  }
}

TEST(UfmBuilder, TheSelectionIsThePartOfTheEscapeForTheLanguage) {
  struct Case {
    // The escape byte and the letter behind it are written as separate literals because a
    // hexadecimal escape takes in every hex digit that follows: "\x1BA" would be read as one
    // character.
    const char* escape;
    DWORD pdl;
    // Language 1 takes the part that starts with the escape character, up to ~XL~ or the end, on
    // whichever side it stands. Language 2 takes what follows the second '!', up to a third one or
    // the end.
    const char* selection;  // null: no selection
  } cases[] = {
      {"\x1B" "A~XL~!b!c!", 1, "\x1B" "A"},
      {"\x1B" "A", 1, "\x1B" "A"},
      {"!a!b!~XL~\x1B" "C", 1, "\x1B" "C"},
      {"!a!b!", 1, nullptr},
      {"!a!sel!more", 2, "sel"},
      {"!a!sel", 2, "sel"},
      {"\x1B" "A~XL~!a!sel!", 2, "sel"},
      {"!nosecond", 2, nullptr},
      {"\x1B" "A", 2, nullptr},
      {"\x1B" "A", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.escape + (c.escape[0] == 0x1B)) << " language " << c.pdl);
    PfmSpec spec;
    spec.escape = c.escape;
    const Font f(spec);
    const Bytes u = Build(f, u"Name", c.pdl);
    ASSERT_GT(u.size(), 0u);
    const std::string expected = c.selection ? c.selection : "";
    // "sel" gives 48 + 3 + 1 = 52. Without a selection the part is still built, with 49 bytes for
    // the zero byte alone, a length of 0 and an offset of 0.
    EXPECT_EQ(At<DWORD>(u, 48), 48u + expected.size() + 1);
    EXPECT_EQ(At<DWORD>(u, 72), expected.size());
    EXPECT_EQ(At<DWORD>(u, 76), c.selection ? 48u : 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(u.data()) + 96, expected.size()), expected);
    EXPECT_EQ(u[96 + expected.size()], 0);
  }
}

TEST(UfmBuilder, RefusesAFontWithoutDriverInformationAndTooLittleRoom) {
  PfmSpec spec;
  spec.driverInfo = false;
  const Font none(spec);
  Bytes out(4096, 0xEE);
  EXPECT_EQ(BuildUfmFromPfm(u"Name", out.data(), 4096, none.font, 1), 0u);

  const Font f(Proportional());
  // Finds the exact size needed, so that the call below can offer one byte less.
  const DWORD size = BuildUfmFromPfm(u"Name", out.data(), 4096, f.font, 1);
  ASSERT_GT(size, 0u);
  // Wipes the output of the successful build. Otherwise the last check would see its bytes and not
  // what the refused call did.
  std::fill(out.begin(), out.end(), 0xEE);
  EXPECT_EQ(BuildUfmFromPfm(u"Name", out.data(), size - 1, f.font, 1), 0u);
  EXPECT_EQ(out[0], 0xEE) << "nothing written";
}

TEST(UfmBuilder, TheBlockSizeCoversTheLongestNameAndEveryPart) {
  PfmSpec spec = Proportional();
  // Enlarges each part whose size varies: the character range, the selection and the kerning
  // pairs. The eleven widths belong to the range 32 to 41 and are dropped with it.
  spec.firstChar = 0;
  spec.lastChar = 255;
  spec.widths.clear();
  // There is no ~XL~ in this escape, so all 301 characters become the selection for language 1.
  spec.escape = std::string(1, '\x1B') + std::string(300, 'e');
  for (int i = 0; i < 200; ++i)
    spec.kernPairs.push_back({static_cast<uint8_t>(1 + i % 250), static_cast<uint8_t>(2 + i % 200), -1});
  const Font f(spec);
  const std::u16string name(kCchFontNameMost, u'N');
  Bytes out(65536, 0);
  const DWORD ufm = BuildUfmFromPfm(name.c_str(), out.data(), static_cast<DWORD>(out.size()), f.font, 1);
  ASSERT_GT(ufm, 0u);
  // The name from an odd end, its terminator, the data header from the next multiple of 8,
  // the metrics and the zero byte behind them.
  const DWORD needed = 7 + (kCchFontNameMost + 1) * 2 + 7 + sizeof(DATA_HEADER) + ufm + 1;
  EXPECT_GE(GetUfmBlockSize(f.font), needed);
}

}  // namespace
