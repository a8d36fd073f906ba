// The private device mode's default, convert and merge operations, byte by byte.
#include "core/private_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/devmode_blocks.h"
#include "core/driver_utility.h"
#include "platform/host/process.h"
#include "platform/lasterror.h"

namespace {

using kvtest::AsDevMode;
using kvtest::Field;
using kvtest::I32;
using kvtest::MakeBlock;
using kvtest::MakeParam;
using kvtest::MakePublicDevMode;
using kvtest::Raw;
using kvtest::Text;
using kvtest::U16;
using kvtest::U32;
using kvtest::U32s;

// Lower than the current version 0x00110010, so blocks marked with it take the path for older
// layouts.
constexpr DWORD kOldVersion = 0x00100000;

class PrivateDevModeTest : public testing::Test {
 protected:
  // Fixes the facts of the process that reach the defaults: the user name is stored in capitals as
  // JANE.DOE, and the locale decides between inches and metric units.
  void SetUp() override {
    kv::host::SetUserName(u"jane.doe");
    kv::host::SetUserLocale(0x0409);
  }
  void TearDown() override { kv::host::ResetProcessFacts(); }

  // The default operation on a buffer that held other bytes.
  std::vector<uint8_t> Defaulted(DEVMODEW pub) {
    // The buffer is filled with 0xCD beforehand, so a byte that the default operation fails to
    // write shows up as a difference. The public mode comes by value, which keeps the caller's
    // copy unchanged.
    std::vector<uint8_t> out(kPrivateDevModeSize, 0xCD);
    OEMDMPARAM param = MakeParam(&pub, &pub, nullptr, out.data());
    EXPECT_TRUE(SetDefaultPrivateDevMode(&utility_, &param));
    return out;
  }

  CDriverUtility utility_;
};

TEST_F(PrivateDevModeTest, DefaultWritesEverySectionAndClearsTheRest) {
  std::vector<uint8_t> out = Defaulted(MakePublicDevMode());
  // Each field is a byte offset with its expected content, and bytes outside the list must be
  // zero. The last entry is a table of four pairs: 7 0 0 0 is DMBIN_AUTO and 2 1 0 0 is 0x102, or
  // 258.
  const std::vector<Field> fields = {
      U32(0, 6224),
      {4, {'I', 'U', 'V', 'K'}},
      U32(8, 0x00110010),
      U32(24, 1),  // KVPRPROC
      U16(48, DMORIENT_LANDSCAPE),
      U16(50, DMDUP_HORIZONTAL),
      U16(52, 100),
      U16(108, DMPAPER_A4),
      U16(110, 2970),
      U16(112, 2100),
      I32(116, -1),
      I32(120, -1),
      I32(124, -1),  // no recent paper sizes
      U32(128, 1),
      U32(132, 6),
      U32(196, 1),
      U32(204, 1),  // colour
      Text(236, u" [none]"),
      Text(748, u" [none]"),
      U32(1772, 52),
      U32(1776, 80),
      U32(1784, 1),
      U32(1792, 0x00C0C0C0),
      U32(1800, 0x00C0C0C0),
      U32(1820, DMPAPER_A4),
      U32(1824, 1),
      U32(1828, 100),
      kvtest::F32(1844, 1.0f),
      U32(1876, 1),
      U32(1900, 1),  // one page per sheet, manual feed face up
      Text(1928, u"JANE.DOE"),
      U32(3044, 1),
      U32(3056, 1),
      U32(3060, DMBIN_AUTO),
      U32(3064, 258),
      U32(3072, DMBIN_AUTO),
      U32(3076, 258),
      I32(3084, -1),
      U32(3096, DMBIN_AUTO),
      U32(3100, 258),
      U32(3104, DMBIN_AUTO),
      U32(3108, 258),
      U32(3128, 2100),
      U32(3132, 2100),
      U32(4528, 100),
      U32(4532, 1),  // shortcut scale and copies
      U32(5500, 2),
      I32(5504, -1),
      U32s(5524, 25, 1),  // every poster tile
      {5624, {7, 0, 0, 0, 2, 1, 0, 0, 7, 0, 0, 0, 2, 1, 0, 0, 7, 0, 0, 0, 2, 1, 0, 0, 7, 0, 0, 0, 2, 1, 0, 0}},
  };
  kvtest::ExpectFields(out, fields, std::vector<uint8_t>(kPrivateDevModeSize, 0));
}

TEST_F(PrivateDevModeTest, DefaultPrintsInGreyUnlessThePublicModeIsColour) {
  DEVMODEW pub = MakePublicDevMode();
  // Besides the two defined colour values this tries 0 and 3, which are neither. They have to fall
  // on the grey side.
  for (SHORT color : {0, DMCOLOR_MONOCHROME, DMCOLOR_COLOR, 3}) {
    pub.dmColor = color;
    std::vector<uint8_t> out = Defaulted(pub);
    EXPECT_EQ(AsDevMode(out)->dwPrintInGray, color == DMCOLOR_COLOR ? 0u : 1u) << "dmColor " << color;
  }
}

TEST_F(PrivateDevModeTest, DefaultMeasuresByTheUsersCountry) {
  struct {
    // The default derives the unit from the locale's country: 0x0409 is the United States with
    // inches, stored as 0, while Germany and Japan get 1.
    LCID locale;
    DWORD metric;
  } cases[] = {{0x0409, 0}, {0x0407, 1}, {0x0411, 1}};
  for (const auto& c : cases) {
    kv::host::SetUserLocale(c.locale);
    std::vector<uint8_t> out = Defaulted(MakePublicDevMode());
    EXPECT_EQ(AsDevMode(out)->dwMetric, c.metric) << "locale " << std::hex << c.locale;
  }
}

TEST(MetricForCountryCode, InchesForTheAmericas) {
  // The codes sit on the edges of the ranges: 0 to 2, 50 to 59 and 500 to 599 give inches, while
  // their neighbours 3, 49, 60, 499 and 600 do not. A negative code counts as metric.
  struct {
    LONG code;
    DWORD metric;
  } cases[] = {{0, 0},  {1, 0},  {2, 0},   {3, 1},   {44, 1},  {49, 1},  {50, 0}, {52, 0},
               {59, 0}, {60, 1}, {499, 1}, {500, 0}, {599, 0}, {600, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(MetricForCountryCode(c.code), c.metric) << "code " << c.code;
}

// What convert and merge do with each byte of an incoming block of the current version.
enum class Carry { kCopied, kKept, kText, kTextA, kPublic };
// The range is half-open: end is the first byte of the next span. A text span may be longer than
// its text, and the bytes behind the terminator are then left alone.
struct Span {
  size_t begin;
  size_t end;
  Carry carry;
  size_t cch = 0;  // kText / kTextA: characters copied including the terminator
};

// The copy rules from offset 12 on, in order; they tile the block.
const std::vector<Span>& CarrySpans() {
  // For example, the span from 1928 to 2442 has 17 characters: 16 are copied up to byte 1960, the
  // terminator takes two bytes, and the output keeps what it held from 1962 on. A changed layout
  // needs its rule changed here.
  static const std::vector<Span> spans = {
      {12, 54, Carry::kCopied},  // general fields, orientation, duplex, scale
      {54, 62, Carry::kPublic},        {62, 64, Carry::kKept},
      {64, 104, Carry::kPublic},       {104, 114, Carry::kCopied},  // page order and the paper
      {114, 116, Carry::kKept},        {116, 236, Carry::kCopied},  // recent papers, colour
      {236, 748, Carry::kText, 256},   {748, 1260, Carry::kText, 256},
      {1260, 1772, Carry::kText, 256}, {1772, 1804, Carry::kCopied},
      {1804, 1808, Carry::kKept},      {1808, 1832, Carry::kCopied},
      {1832, 1840, Carry::kKept},      {1840, 1928, Carry::kCopied},  // watermark tail, layout, job storage head
      {1928, 2442, Carry::kText, 17},  {2442, 2956, Carry::kText, 17},
      {2956, 2984, Carry::kCopied},    {2984, 2988, Carry::kKept},
      {2988, 3008, Carry::kCopied},    {3008, 3012, Carry::kKept},
      {3012, 3144, Carry::kCopied},  // job storage tail, page sources
      {3144, 3656, Carry::kText, 256}, {3656, 3664, Carry::kCopied},
      {3664, 3764, Carry::kText, 50},  {3764, 3864, Carry::kText, 50},
      {3864, 3964, Carry::kText, 50},  {3964, 3972, Carry::kCopied},
      {3972, 4484, Carry::kText, 256}, {4484, 4536, Carry::kCopied},
      {4536, 4600, Carry::kText, 32},  {4600, 4664, Carry::kText, 32},
      {4664, 4728, Carry::kText, 32},  {4728, 5240, Carry::kKept},  // the help file belongs to the sheet
      {5240, 5404, Carry::kText, 82},  {5404, 5508, Carry::kCopied},
      {5508, 5523, Carry::kTextA, 15}, {5523, 5524, Carry::kKept},
      {5524, 5672, Carry::kCopied},    {5672, 5680, Carry::kKept},
      {5680, 5688, Carry::kCopied},    {5688, 6208, Carry::kText, 256},
      {6208, 6224, Carry::kCopied},
  };
  return spans;
}

TEST(PrivateDevModeCarry, RulesCoverEveryByteOnce) {
  // The first 12 bytes are the header, three DWORDs that convert and merge treat differently, so
  // the rules begin behind it.
  size_t next = 12;
  for (const Span& s : CarrySpans()) {
    // Each span must begin exactly where the last one ended; a gap or an overlap fails here,
    // before it could confuse the byte comparison in CarryTest.
    EXPECT_EQ(s.begin, next);
    next = s.end;
  }
  EXPECT_EQ(next, kPrivateDevModeSize);
}

// The parameter is the operation, so the same expectations run for convert and for merge.
class CarryTest : public PrivateDevModeTest, public testing::WithParamInterface<DWORD> {};

TEST_P(CarryTest, CopiesACurrentBlockFieldByField) {
  const bool convert = GetParam() == OEMDM_CONVERT;
  // A source without a single zero character, so that every text runs to its field's end.
  std::vector<uint8_t> in = MakeBlock(kPrivateDevModeSize, kPrivateDevModeVersion, kPrivateDevModeSize);
  // The pattern runs from 0x21 to 0x7B and repeats after 91 bytes. It contains no zero, and a
  // field copied from a slightly wrong offset gets visibly different bytes.
  for (size_t i = 12; i < in.size(); ++i) in[i] = static_cast<uint8_t>(0x21 + i % 0x5B);
  // The pattern would leave an arbitrary value as the printer language. PostScript is one for
  // which a bitmap font option is not changed to download.
  AsDevMode(in)->dwPdlType = kPdlPostScript;
  // An output whose header is not the standard one, to see merge keep it.
  std::vector<uint8_t> out(kPrivateDevModeSize, 0xEE);
  const std::vector<uint8_t> before = out;

  DEVMODEW pub = MakePublicDevMode();
  const std::u16string long_form = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // fills dmFormName
  // Fills all 32 characters and leaves no terminator, so the name is bounded by the size of its
  // field alone.
  std::memcpy(pub.dmFormName, long_form.data(), sizeof(pub.dmFormName));
  OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
  ASSERT_TRUE(convert ? ConvertPrivateDevMode(&utility_, &param) : MergePrivateDevMode(&utility_, &param));

  std::vector<uint8_t> expected = before;
  // Convert writes a standard header, whereas merge must leave the twelve 0xEE bytes in place.
  if (convert) {
    OEM_DMEXTRAHEADER header{kPrivateDevModeSize, kPrivateDevModeSignature, kPrivateDevModeVersion};
    std::memcpy(expected.data(), &header, sizeof(header));
  }
  for (const Span& s : CarrySpans()) {
    switch (s.carry) {
      case Carry::kCopied:
        std::copy(in.begin() + s.begin, in.begin() + s.end, expected.begin() + s.begin);
        break;
      case Carry::kText:
      case Carry::kTextA: {
        const size_t unit = s.carry == Carry::kText ? 2 : 1;
        // A text without a terminator is cut to make room for one: with 256 characters, 510 bytes
        // are copied and two are zeroed. A single-byte text of 15 copies 14 and zeroes one.
        const size_t copied = (s.cch - 1) * unit;
        std::copy(in.begin() + s.begin, in.begin() + s.begin + copied, expected.begin() + s.begin);
        std::fill(expected.begin() + s.begin + copied, expected.begin() + s.begin + copied + unit, 0);
        break;
      }
      case Carry::kKept:
      // Kept bytes stay at 0xEE. Those from the public mode are filled in after the loop.
      case Carry::kPublic:
        break;
    }
  }
  std::vector<Field> from_public = {
      U16(54, 3),
      U16(56, DMCOLLATE_TRUE),
      U16(58, DMTT_DOWNLOAD),
      U16(60, DMCOLOR_COLOR),
      U32(64, DMICMMETHOD_SYSTEM),
      U32(68, DMICM_COLORIMETRIC),
      Raw(72, long_form.substr(0, 16)),  // the form name's first 32 bytes
  };
  // These offsets lie inside the kPublic spans, which the loop skipped, so the two steps do not
  // overwrite each other.
  for (const Field& f : from_public) std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + f.offset);
  // The field list is empty because the expected block already describes all 6224 bytes.
  kvtest::ExpectFields(out, {}, expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, CarryTest, testing::Values(OEMDM_CONVERT, OEMDM_MERGE),
                         [](const testing::TestParamInfo<DWORD>& info) {
                           return std::string(info.param == OEMDM_CONVERT ? "Convert" : "Merge");
                         });

TEST_F(PrivateDevModeTest, TheFormNameKeepsTheFirst32BytesOfThePublicOne) {
  // The stored name is a plain copy of 16 characters, not a string copy. A4 therefore brings its
  // terminator and 13 of the x characters behind it, and a name of 16 or more is stored without a
  // terminator.
  struct Case {
    std::u16string form;    // in dmFormName, the rest of which is filled with 'x'
    std::u16string stored;  // the 16 characters of szFormName
  };
  const Case cases[] = {
      {u"A4", std::u16string(u"A4") + u'\0' + std::u16string(13, u'x')},
      {u"Letter Extra 15", u"Letter Extra 15" + std::u16string(1, u'\0')},
      {u"Letter Extra 16c", u"Letter Extra 16c"},
      {u"A much longer form name of 31 c", u"A much longer fo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form.begin(), c.form.end()));
    DEVMODEW pub = MakePublicDevMode();
    // The added filler makes the source longer than the 64 bytes of dmFormName for any of the
    // forms, so the copy below does not read past it.
    std::u16string name = c.form + u'\0' + std::u16string(CCHFORMNAME, u'x');
    std::memcpy(pub.dmFormName, name.data(), sizeof(pub.dmFormName));
    for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
      std::vector<uint8_t> in = MakeBlock(kPrivateDevModeSize, kPrivateDevModeVersion, kPrivateDevModeSize);
      // Each operation gets a fresh output, so the name found there cannot stem from the one
      // before.
      std::vector<uint8_t> out = Defaulted(pub);
      OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
      ASSERT_TRUE(mode == OEMDM_CONVERT ? ConvertPrivateDevMode(&utility_, &param)
                                        : MergePrivateDevMode(&utility_, &param));
      // The length is given explicitly because the field may contain a zero in the middle or have
      // none at its end.
      EXPECT_EQ(std::u16string(AsDevMode(out)->szFormName, 16), c.stored) << mode;
    }
  }
}

TEST_F(PrivateDevModeTest, ConvertOfAnOlderBlockDefaultsEverySectionButKeepsItsPaper) {
  DEVMODEW pub = MakePublicDevMode();
  const std::vector<uint8_t> defaulted = Defaulted(pub);

  // An output holding settings of its own: the general ones stay, the sections go back
  // to their defaults.
  std::vector<uint8_t> out = defaulted;
  PrivateDevMode* p = AsDevMode(out);
  p->dwModel = 4;
  p->dwSheetOpened = 1;
  p->dwLastTabTitleId = 798;
  // The snapshot divides the changes: the three fields set above must survive the conversion,
  // while those set below must return to their defaults.
  std::vector<uint8_t> expected = out;
  p->wScale = 50;
  p->dwWatermarkOn = 1;
  p->szWatermarkName[0] = u'D';
  p->adwPosterTiles[7] = 0;
  p->dwRetentionMode = 2;
  p->dwSource = 3;
  p->dwShortcutScale = 50;
  p->szAccountId[0] = u'7';
  p->aManualDuplexTable[1][2] = 5;
  p->dwSendAsBitmap24 = 1;

  // The old block is filled with 0x5A, so anything taken from it besides the paper fields would
  // stand out in the comparison.
  std::vector<uint8_t> in = MakeBlock(kPrivateDevModeSize, kOldVersion, kPrivateDevModeSize, 0x5A);
  PrivateDevMode* old = AsDevMode(in);
  old->wPaperSize = DMPAPER_A3;
  old->wPaperLength = 4200;
  old->wPaperWidth = 2970;
  OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
  ASSERT_TRUE(ConvertPrivateDevMode(&utility_, &param));

  // The first seven fields come from the public mode and the last three from the old block. The
  // public mode says A4, so A3 shows that the block's own paper wins.
  const std::vector<Field> fields = {
      U16(54, 3),
      U16(56, DMCOLLATE_TRUE),
      U16(58, DMTT_DOWNLOAD),
      U16(60, DMCOLOR_COLOR),
      U32(64, DMICMMETHOD_SYSTEM),
      U32(68, DMICM_COLORIMETRIC),
      Text(72, u"A4"),
      U16(108, DMPAPER_A3),
      U16(110, 4200),
      U16(112, 2970),
  };
  kvtest::ExpectFields(out, fields, expected);
}

TEST_F(PrivateDevModeTest, MergeLeavesTheHeaderAsItIs) {
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = Defaulted(pub);
  // None of the three values is the standard one, so a merge that repaired even a single field
  // would be noticed.
  const OEM_DMEXTRAHEADER odd{1234, 0x11223344, 0x00090000};
  std::memcpy(out.data(), &odd, sizeof(odd));
  std::vector<uint8_t> in = MakeBlock(kPrivateDevModeSize, kOldVersion, kPrivateDevModeSize);
  OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
  ASSERT_TRUE(MergePrivateDevMode(&utility_, &param));
  EXPECT_EQ(std::memcmp(out.data(), &odd, sizeof(odd)), 0);

  // Runs on the same buffers, to show that convert does replace all three header fields where
  // merge kept them.
  ASSERT_TRUE(ConvertPrivateDevMode(&utility_, &param));
  EXPECT_EQ(AsDevMode(out)->dmHeader.dwSize, kPrivateDevModeSize);
  EXPECT_EQ(AsDevMode(out)->dmHeader.dwSignature, kPrivateDevModeSignature);
  EXPECT_EQ(AsDevMode(out)->dmHeader.dwVersion, kPrivateDevModeVersion);
}

// Incoming blocks shorter than the layout are read only as far as they go (the
// allocations are exact, so a read beyond them is caught under the address sanitizer).
struct ShortBlockCase {
  // The size is both what is allocated and what the header states. The paper fields end at byte
  // 114, so that is the smallest block whose paper can be taken.
  const char* name;
  size_t size;
  DWORD version;
  bool paper_from_block;
};

// Lets the test framework print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const ShortBlockCase& c, std::ostream* os) { *os << c.name; }

class ShortBlockTest : public PrivateDevModeTest, public testing::WithParamInterface<ShortBlockCase> {};

TEST_P(ShortBlockTest, IsReadNoFurtherThanItsSize) {
  const ShortBlockCase& c = GetParam();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> in = MakeBlock(c.size, c.version, static_cast<DWORD>(c.size), 0x41);
  // The guard keeps the test itself from writing behind a block that ends before the paper.
  if (c.size >= 114) {
    AsDevMode(in)->wPaperSize = DMPAPER_LEGAL;
    AsDevMode(in)->wPaperLength = 3556;
    AsDevMode(in)->wPaperWidth = 2159;
  }
  // The output begins with the A4 defaults of 2970 by 2100, which have to remain when the block is
  // too short to supply a paper.
  std::vector<uint8_t> out = Defaulted(pub);
  AsDevMode(out)->dwTTOptionRule = kTTOptionRuleDownload;
  pub.dmTTOption = DMTT_BITMAP;  // 0x41414141 is no language that downloads bitmap fonts
  OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
  ASSERT_TRUE(ConvertPrivateDevMode(&utility_, &param));

  const PrivateDevMode* p = AsDevMode(out);
  EXPECT_EQ(p->wPaperSize, c.paper_from_block ? DMPAPER_LEGAL : DMPAPER_A4);
  EXPECT_EQ(p->wPaperLength, c.paper_from_block ? 3556 : 2970);
  EXPECT_EQ(p->wPaperWidth, c.paper_from_block ? 2159 : 2100);
  // If the 0x41 filler were taken for settings, the watermark name would consist of such bytes.
  // The default name shows that the section was reset instead.
  EXPECT_EQ(std::u16string(p->szWatermarkName), u" [none]");
  EXPECT_EQ(p->dwWatermarkOn, 0u);
  // The rule was set in the output and has to outlive the conversion, and the bitmap choice in the
  // public mode is not to be touched.
  EXPECT_EQ(p->dwTTOptionRule, kTTOptionRuleDownload);
  EXPECT_EQ(pub.dmTTOption, DMTT_BITMAP);
}

// The sizes surround the paper fields: 12 and 100 end before them, 114 ends exactly with them, 120
// goes a little further.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortBlockTest,
                         testing::Values(ShortBlockCase{"HeaderOnly", 12, kOldVersion, false},
                                         ShortBlockCase{"BeforeThePaper", 100, kOldVersion, false},
                                         ShortBlockCase{"EndingWithThePaper", 114, kOldVersion, true},
                                         ShortBlockCase{"WithThePaper", 120, kOldVersion, true},
                                         // A block that claims the current version but is short is not taken as one.
                                         ShortBlockCase{"CurrentVersionButShort", 2000, kPrivateDevModeVersion, true}),
                         [](const testing::TestParamInfo<ShortBlockCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PrivateDevModeTest, ConvertInPlaceReadsTheBlockAsItCameIn) {
  // Writing the header first must not make an older block look current.
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> block = MakeBlock(kPrivateDevModeSize, kOldVersion, kPrivateDevModeSize, 0x41);
  // Source and destination are the same buffer, so whatever is needed from the incoming header has
  // to be read before the new one is written over it.
  OEMDMPARAM param = MakeParam(&pub, &pub, block.data(), block.data());
  ASSERT_TRUE(ConvertPrivateDevMode(&utility_, &param));
  const PrivateDevMode* p = AsDevMode(block);
  EXPECT_EQ(p->dmHeader.dwVersion, kPrivateDevModeVersion);
  EXPECT_EQ(std::u16string(p->szWatermarkName), u" [none]");
  // The last poster tile lies near the end of the block; its default shows that the reset went
  // past the first sections.
  EXPECT_EQ(p->adwPosterTiles[24], 1u);
  EXPECT_EQ(p->wScale, 100);
}

// A row holds the font rule, the printer language, and the public mode's TrueType option before
// and after the conversion.
struct BitmapFontCase {
  DWORD rule;
  DWORD pdl;
  SHORT tt_in;
  SHORT tt_out;
};

TEST_F(PrivateDevModeTest, BitmapFontsAreDownloadedForPclAndGl2) {
  // The option changes only when three things meet: rule 2, one of the languages PCL 5, PCL 6 or
  // KVGL2, and a bitmap option on entry. The other rows break one condition each.
  const BitmapFontCase cases[] = {
      {2, kPdlPcl5, DMTT_BITMAP, DMTT_DOWNLOAD},  {2, kPdlPcl6, DMTT_BITMAP, DMTT_DOWNLOAD},
      {2, kPdlKvgl2, DMTT_BITMAP, DMTT_DOWNLOAD}, {2, kPdlPostScript, DMTT_BITMAP, DMTT_BITMAP},
      {2, kPdlPcl3, DMTT_BITMAP, DMTT_BITMAP},    {2, kPdlPcl6, DMTT_SUBDEV, DMTT_SUBDEV},
      {0, kPdlPcl6, DMTT_BITMAP, DMTT_BITMAP},
  };
  for (const BitmapFontCase& c : cases) {
    // Both versions are tried because the language counts even when the block is older and most of
    // its settings are dropped.
    for (DWORD version : {kPrivateDevModeVersion, kOldVersion}) {
      DEVMODEW pub = MakePublicDevMode();
      std::vector<uint8_t> out = Defaulted(pub);
      // The rule is placed in the output and the language in the incoming block, which is where
      // the conversion has to find them.
      AsDevMode(out)->dwTTOptionRule = c.rule;
      std::vector<uint8_t> in = Defaulted(pub);
      AsDevMode(in)->dmHeader.dwVersion = version;
      AsDevMode(in)->dwPdlType = c.pdl;
      pub.dmTTOption = c.tt_in;
      OEMDMPARAM param = MakeParam(&pub, &pub, in.data(), out.data());
      ASSERT_TRUE(ConvertPrivateDevMode(&utility_, &param));
      // The result is read from the public mode, because the conversion changes that structure as
      // well as the private block.
      EXPECT_EQ(pub.dmTTOption, c.tt_out) << "rule " << c.rule << ", language " << c.pdl << ", version " << version;
    }
  }
}

TEST_F(PrivateDevModeTest, OperationsNeedTheirBlocks) {
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> in = Defaulted(pub);
  std::vector<uint8_t> out(kPrivateDevModeSize, 0xCD);
  const std::vector<uint8_t> untouched = out;
  struct {
    const char* name;
    OEMDMPARAM param;
    // The default operation builds its block from the public mode alone, so a missing input does
    // not stop it. A missing output or missing public modes do.
    bool default_ok;  // convert and merge fail in every case
  } cases[] = {
      {"NoOutput", MakeParam(&pub, &pub, in.data(), nullptr), false},
      {"NoInput", MakeParam(&pub, &pub, nullptr, out.data()), true},
      {"NoPublicModes", MakeParam(nullptr, nullptr, in.data(), out.data()), false},
  };
  for (auto& c : cases) {
    // Clearing the error first makes sure that the code checked afterwards was set by this call.
    SetLastError(0);
    EXPECT_EQ(SetDefaultPrivateDevMode(&utility_, &c.param), c.default_ok ? TRUE : FALSE) << c.name;
    if (!c.default_ok) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.name;
    }
    // A successful default has filled the buffer, so it is restored for the comparisons below. The
    // sizes are equal and the storage is reused, which matters because the parameters hold
    // pointers into it.
    out = untouched;
    for (auto op : {ConvertPrivateDevMode, MergePrivateDevMode}) {
      SetLastError(0);
      EXPECT_FALSE(op(&utility_, &c.param)) << c.name;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.name;
      // A refused operation must not have written anything, not even the header.
      EXPECT_EQ(out, untouched) << c.name;
    }
  }
  // A null parameter block is refused by all three operations with the same error.
  for (auto op : {SetDefaultPrivateDevMode, ConvertPrivateDevMode, MergePrivateDevMode}) {
    SetLastError(0);
    EXPECT_FALSE(op(&utility_, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
}

// ---- Job storage and pages per sheet ------------------------------------------------------------

struct JobStorageCase {
  const char* name;
  // Judging by the cases, 2 stands for a model without a hard disk, 1 for a partial one and 0 for
  // a full one; -1 is invalid and fails.
  LONG kind;
  // A set first value needs the second one set too: 1 and 0 fail, while 1 and 1 pass.
  DWORD retention_a, retention_b;
  // The low value may not exceed the high one: 16 with 32 passes, while 64 with 32 and 1 with 0
  // fail.
  LONG low, high;
  // With a full disk this has to be 1. With a partial disk it picks the set to examine: 1 takes
  // set A and 0 takes set B.
  DWORD select;
  // The set passes when one of its second to fourth entries is on. The first entry is the off mode
  // and does not help, and neither does the fifth.
  DWORD set_a[5];
  DWORD set_b[5];
  bool ok;
};

void PrintTo(const JobStorageCase& c, std::ostream* os) { *os << c.name; }

class JobStorageTest : public testing::TestWithParam<JobStorageCase> {};

TEST_P(JobStorageTest, Checks) {
  const JobStorageCase& c = GetParam();
  // Starts from zeros, so the result depends on nothing but the fields assigned below.
  PrivateDevMode dm{};
  dm.dwRetentionKind = c.kind;
  dm.dwRetentionA = c.retention_a;
  dm.dwRetentionB = c.retention_b;
  dm.iRetentionLow = c.low;
  dm.iRetentionHigh = c.high;
  dm.dwRetentionSelect = c.select;
  std::memcpy(dm.adwRetentionSetA, c.set_a, sizeof(c.set_a));
  std::memcpy(dm.adwRetentionSetB, c.set_b, sizeof(c.set_b));
  EXPECT_EQ(CheckJobStorageFields(&dm), c.ok ? TRUE : FALSE);
}

// Several partial cases fill the other set with modes that would give the opposite result, so a
// check that looked at the wrong set would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobStorageTest,
    testing::Values(
        // No hard disk in the model.
        JobStorageCase{"NoneFits", 2, 0, 0, 0, 0, 0, {}, {}, true},
        JobStorageCase{"NoneShortOfMemory", 2, 0, 0, 1, 0, 0, {}, {}, false},
        JobStorageCase{"NoneRetentionMissing", 2, 1, 0, 0, 0, 0, {}, {}, false},
        JobStorageCase{"NoneRetentionInstalled", 2, 1, 1, 0, 0, 0, {}, {}, true},
        // A full hard disk needs it installed.
        JobStorageCase{"FullWithDisk", 0, 1, 1, 16, 32, 1, {}, {}, true},
        JobStorageCase{"FullWithoutDisk", 0, 0, 0, 0, 0, 0, {}, {}, false},
        JobStorageCase{"FullRetentionMissing", 0, 1, 0, 0, 0, 1, {}, {}, false},
        JobStorageCase{"InvalidKind", -1, 0, 0, 0, 0, 1, {}, {}, false},
        // A partial disk counts the modes of the set that applies.
        JobStorageCase{"PartialNoDiskTwoModes", 1, 0, 0, 0, 0, 0, {}, {1, 1, 0, 0, 0}, true},
        JobStorageCase{"PartialNoDiskOnlyOff", 1, 0, 0, 0, 0, 0, {1, 1, 1, 1, 0}, {1, 0, 0, 0, 1}, false},
        JobStorageCase{"PartialNoDiskNoOff", 1, 0, 0, 0, 0, 0, {}, {0, 1, 0, 0, 0}, true},
        JobStorageCase{"PartialDiskTwoModes", 1, 0, 0, 0, 0, 1, {0, 0, 1, 1, 0}, {1, 0, 0, 0, 0}, true},
        JobStorageCase{"PartialDiskOnlyOff", 1, 0, 0, 0, 0, 1, {1, 0, 0, 0, 1}, {1, 1, 1, 1, 1}, false},
        JobStorageCase{"PartialFifthModeNotCounted", 1, 0, 0, 0, 0, 1, {1, 0, 0, 0, 1}, {}, false},
        JobStorageCase{"PartialShortOfMemory", 1, 0, 0, 64, 32, 1, {1, 1, 1, 1, 1}, {}, false},
        JobStorageCase{"PartialRetentionMissing", 1, 1, 0, 0, 0, 1, {1, 1, 1, 1, 1}, {}, false}),
    [](const testing::TestParamInfo<JobStorageCase>& info) { return std::string(info.param.name); });

TEST(PagesPerSheet, IndexesAndCodes) {
  // Codes 1 to 6 map to indexes 0 to 5, and codes outside that range fall back to 0. A booklet
  // gives index 6 whatever its code, as the row with code 3 shows.
  struct {
    DWORD booklet, code;
    INT index;
  } nup[] = {{0, 1, 0}, {0, 6, 5}, {0, 0, 0}, {0, 7, 0}, {1, 3, 6}};
  for (const auto& c : nup) {
    PrivateDevMode dm{};
    dm.dwBooklet = c.booklet;
    dm.dwPagesPerSheetCode = c.code;
    EXPECT_EQ(GetNupOptionIndex(nullptr, &dm), c.index) << c.booklet << "/" << c.code;
  }
  // The same inputs serve both directions. Taken as a code, 6 gives index 5; taken as an index it
  // is one too high and falls back to code 1, while index 5 gives code 6.
  const DWORD values[] = {0, 1, 5, 6, 7, 0xFFFFFFFF};
  const INT to_index[] = {0, 0, 4, 5, 0, 0};
  const INT to_code[] = {1, 2, 6, 1, 1, 1};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(OneBasedToIndex(values[i]), to_index[i]) << values[i];
    EXPECT_EQ(IndexToOneBased(values[i]), to_code[i]) << values[i];
  }
}

}  // namespace
