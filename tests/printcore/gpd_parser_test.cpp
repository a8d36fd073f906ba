/*
 * Feeds description text to the parser, from memory or from files, and compares the resulting
 * PrinterDescription or the GpdError with expected values. Features and options are addressed by
 * position: OptionRef{0, 1} is the second option of the first feature, so the expected indexes
 * depend on the order of definition in the text. Two tests carry the result on into Settings and
 * ConstraintIndex, which shows whether the parsed constraints work on a real selection. Faulty
 * texts run from tables that give the reported line and a fragment of the message.
 */
#include "printcore/gpd_parser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/compstui.h"
#include "printcore/constraints.h"
#include "printcore/settings.h"
#include "printcore_fixture.h"
#include "unique_temp.h"

namespace kv::printcore {
namespace {

// Joins the option keywords with commas and no spaces, in parsed order, so one string comparison
// checks names, count and order together.
std::string Keywords(const Feature& f) {
  std::string s;
  for (const Option& o : f.options) s += (s.empty() ? "" : ",") + o.keyword;
  return s;
}

// The text also holds things that must leave no trace in the features: comments, a command with a
// nested block at top level, and another inside an option. A parser that lost count of the braces
// there would misplace the entries that follow.
TEST(GpdParser, ReadsFeaturesOptionsAndDefaultsInFileOrder) {
  const char* text = R"(*% comment line
*GPDFileName: "t.gpd"
*ModelName: "Model One"
*MasterUnits: PAIR(1200, 600)
*MaxCopies: 99
*Command: CmdStartJob { *Cmd: "<1B>E" *Order: JOB_SETUP.1 { *Nested: 1 } }
*Feature: Orientation { *Name: "Orientation"  *% trailing comment
  *DefaultOption: LANDSCAPE_CC90
  *Option: PORTRAIT { *Name: "Portrait" }
  *Option: LANDSCAPE_CC90 { *Name: "Landscape" *Command: CmdSelect { *Cmd: "x" } }
}
*Feature: Extra
{
  *rcNameID: 10000
  *DefaultOption: b
  *FeatureType: JOB_PROPERTY
  *Option: a { }
  *Option: b { *rcNameID: 10002 }
}
*Feature: Unit { *FeatureType: PRINTER_PROPERTY *ConcealFromUI?: TRUE *DefaultOption: x *Option: x { } }
)";
  PrinterDescription d = ParseGpdText(text, "t.gpd");
  EXPECT_EQ(d.gpdFileName, "t.gpd");
  EXPECT_EQ(d.modelName, u"Model One");
  EXPECT_EQ(d.masterUnits, (Pair{1200, 600}));
  EXPECT_EQ(d.maxCopies, 99);
  ASSERT_EQ(d.features.size(), 3u);
  EXPECT_EQ(d.features[0].keyword, "Orientation");
  EXPECT_EQ(Keywords(d.features[0]), "PORTRAIT,LANDSCAPE_CC90");
  // The default is stored as an index, not a keyword: LANDSCAPE_CC90 is the second option, hence
  // 1. It is named before the options are defined, so it can only be resolved once they have been
  // read.
  EXPECT_EQ(d.features[0].defaultOption, 1);
  EXPECT_EQ(d.features[0].options[1].name.text, u"Landscape");
  EXPECT_EQ(d.features[0].dmPubId, DMPUB_ORIENTATION);
  const Feature& extra = d.features[1];
  EXPECT_EQ(extra.name.resourceId, 10000);
  EXPECT_EQ(extra.type, FeatureType::Job);
  // A feature whose keyword has no public device-mode field gets 0.
  EXPECT_EQ(extra.dmPubId, 0);
  EXPECT_EQ(extra.options[0].name.text, u"a");  // an option without a name shows its keyword
  EXPECT_EQ(extra.options[1].name.resourceId, 10002);
  EXPECT_TRUE(d.features[2].concealed);
  // The printer-sticky property follows from the type PRINTER_PROPERTY in the text.
  EXPECT_TRUE(d.features[2].IsPrinterSticky());
  // Both lookups ignore case and return positions.
  EXPECT_EQ(d.FindFeature("orientation"), 0);
  EXPECT_EQ(d.features[0].FindOption("landscape_cc90"), 1);
}

// Three sources of option ids meet here. An explicit *OptionID is taken as it is, a standard
// keyword gets its Windows number (A4 is 9, MANUAL is 4), and other names in these three features
// are numbered from 257. That number does not follow the position: KV_POSTCARD is the third paper
// and Tray1 the second bin, yet both get 257. Glossy2 gets 257 too, although PLAIN has claimed 258
// explicitly.
TEST(GpdParser, PublicIdsAndOptionIdsOfStandardFeatures) {
  const char* text = R"(
*Feature: PaperSize { *DefaultOption: A4
  *Option: LETTER { *PageDimensions: PAIR(10200, 13200) }
  *Option: A4 { }
  *Option: KV_POSTCARD { }
  *Option: CUSTOMSIZE { } }
*Feature: InputBin { *DefaultOption: Auto
  *Option: Auto { *OptionID: 7 }
  *Option: Tray1 { }
  *Option: MANUAL { } }
*Feature: MediaType { *DefaultOption: PLAIN
  *Option: PLAIN { *OptionID: 258 }
  *Option: TRANSPARENCY { }
  *Option: Glossy2 { } }
*Feature: Resolution { *DefaultOption: r *Option: r { *DPI: PAIR(600, 600) } }
*Feature: Duplex { *DefaultOption: NONE *Option: NONE { } }
*Feature: ColorMode { *DefaultOption: c *Option: c { } }
*Feature: OutputBin { *DefaultOption: o *Option: o { } }
)";
  PrinterDescription d = ParseGpdText(text, "t.gpd");
  struct Row {
    const char* feature;
    uint8_t pubId;
    std::vector<int32_t> ids;
  } rows[] = {
      {"PaperSize", DMPUB_FORMNAME, {1, 9, 257, 256}},
      {"InputBin", DMPUB_DEFSOURCE, {7, 257, 4}},
      {"MediaType", DMPUB_MEDIATYPE, {258, 2, 257}},
      {"Resolution", DMPUB_PRINTQUALITY, {0}},
      {"Duplex", DMPUB_DUPLEX, {0}},
      {"ColorMode", DMPUB_COLOR, {0}},
      {"OutputBin", DMPUB_OUTPUTBIN, {0}},
  };
  for (const Row& r : rows) {
    const Feature* f = d.Find(r.feature);
    // Has to be an ASSERT, because the pointer is dereferenced right after it.
    ASSERT_NE(f, nullptr) << r.feature;
    EXPECT_EQ(f->dmPubId, r.pubId) << r.feature;
    // The ids are gathered first so that a mismatch prints the whole list for the feature, not one
    // number.
    std::vector<int32_t> ids;
    for (const Option& o : f->options) ids.push_back(o.optionId);
    EXPECT_EQ(ids, r.ids) << r.feature;
  }
  EXPECT_EQ(d.Find("PaperSize")->options[0].pageDimensions, (Pair{10200, 13200}));
  EXPECT_EQ(d.Find("Resolution")->options[0].dpi, (Pair{600, 600}));
}

// The line starting with '+' continues the LIST begun on the line before, so C.c2 belongs to the
// same constraint. B refers back to A as "a.A2", which must resolve without regard to case.
TEST(GpdParser, ConstraintsAreSymmetricPairsAndCombinationsKeepTheirMembers) {
  const char* text = R"(
*Feature: A { *DefaultOption: a1
  *Option: a1 { }
  *Option: a2 { *Constraints: LIST(B.b2,
+   C.c2)
    *Constraints: B.b2 } }
*Feature: B { *DefaultOption: b1 *Option: b1 { } *Option: b2 { *Constraints: a.A2 } }
*Feature: C { *DefaultOption: c1 *Option: c1 { } *Option: c2 { } }
*InvalidCombination: LIST(A.a1, B.b1, C.c2)
)";
  PrinterDescription d = ParseGpdText(text, "t.gpd");
  // A.a2-B.b2 written three times in two directions is one pair; A.a2-C.c2 from the
  // continued line is the second.
  ASSERT_EQ(d.constraints.size(), 2u);
  // Feature 0, option 1 is A.a2, and feature 1, option 1 is B.b2. The pair is expected with the
  // lower feature first, also for the constraint that was written under B.
  EXPECT_EQ(d.constraints[0], std::make_pair(OptionRef{0, 1}, OptionRef{1, 1}));
  EXPECT_EQ(d.constraints[1], std::make_pair(OptionRef{0, 1}, OptionRef{2, 1}));
  ASSERT_EQ(d.combinations.size(), 1u);
  // Unlike the pairs, a combination stays one entry with all its members: A.a1, B.b1 and C.c2. It
  // forbids the three together and must not be split into pairs.
  EXPECT_EQ(d.combinations[0].members, (std::vector<OptionRef>{{0, 0}, {1, 0}, {2, 1}}));
  EXPECT_FALSE(d.combinations[0].installable);
}

// Covers both places where *Installable? can stand: on one option (Tray3) and on a whole feature
// (Duplex). Each yields an extra printer feature that says whether the hardware is present, and
// that feature then governs the constraints.
TEST(GpdParser, InstallableOptionsAndFeaturesGetAnInstalledSwitch) {
  const char* text = R"(
*Feature: InputBin { *DefaultOption: Auto
  *Option: Auto { }
  *Option: Tray3 { *Installable?: TRUE *InstallableFeatureName: "Tray 3"
                   *InstalledConstraints: Duplex.VERTICAL } }
*Feature: Duplex { *DefaultOption: NONE
  *Installable?: TRUE *InstallableFeatureName: "Duplex Unit"
  *NotInstalledConstraints: InputBin.Auto
  *Option: NONE { } *Option: VERTICAL { } *Option: HORIZONTAL { } }
*InvalidInstallableCombination: LIST(InputBin.Tray3, Duplex)
)";
  PrinterDescription d = ParseGpdText(text, "t.gpd");
  // The text defines two features; the two switches are added behind them, so InputBin and Duplex
  // keep indexes 0 and 1 and the switches get 2 and 3.
  ASSERT_EQ(d.features.size(), 4u);
  const Feature& tray = d.features[2];
  const Feature& unit = d.features[3];
  EXPECT_EQ(tray.keyword, "Tray3");
  // The keyword comes from the installable name without its blank: "Duplex Unit" becomes
  // DuplexUnit, while the display name keeps the blank, as "Tray 3" shows below.
  EXPECT_EQ(unit.keyword, "DuplexUnit");
  for (const Feature* f : {&tray, &unit}) {
    EXPECT_TRUE(f->synthesized);
    EXPECT_TRUE(f->IsPrinterSticky());
    EXPECT_EQ(Keywords(*f), "NotInstalled,Installed");
    EXPECT_EQ(f->defaultOption, kNotInstalled);
  }
  EXPECT_EQ(tray.name.text, u"Tray 3");
  // installSwitch holds the index of the added feature. For the tray it sits on the option, for
  // the duplex unit on the feature itself.
  EXPECT_EQ(d.features[0].options[1].installSwitch, 2);
  EXPECT_EQ(d.features[1].installSwitch, 3);

  ConstraintIndex ci(d);
  // The settings start from the defaults, so both switches begin as NotInstalled.
  Settings s(d);
  // Not installed: the tray and every duplex option but the default are excluded, and the
  // feature's own NotInstalled constraint applies.
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {0, 1}));
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {1, 1}));
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {1, 2}));
  EXPECT_FALSE(ci.IsConstrained(s.Selected(), {1, 0}));
  // InputBin.Auto is excluded here only by the *NotInstalledConstraints of Duplex; the same check
  // turns false below once switch 3 is set.
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {0, 0}));
  // Indexes 2 and 3 are the added switches, not features written in the text.
  s.Set(2, kInstalled);
  s.Set(3, kInstalled);
  EXPECT_FALSE(ci.IsConstrained(s.Selected(), {0, 1}));
  EXPECT_FALSE(ci.IsConstrained(s.Selected(), {0, 0}));
  // Installed tray 3 excludes long-edge duplex; both installed together are invalid.
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {1, 1}));
  ASSERT_EQ(d.combinations.size(), 1u);
  EXPECT_TRUE(d.combinations[0].installable);
  // The text names InputBin.Tray3 and Duplex, but the members point at the Installed option of
  // their switches, so the combination is about present hardware and not about the chosen tray or
  // duplex mode.
  EXPECT_EQ(d.combinations[0].members, (std::vector<OptionRef>{{2, kInstalled}, {3, kInstalled}}));
  // An option can be constrained while it is itself selected: both switches are on Installed,
  // which completes the forbidden combination.
  EXPECT_TRUE(ci.IsConstrained(s.Selected(), {2, kInstalled}));
}

// A faulty text with the place and reason to be reported. `line` counts from 1, and `message` is
// only a fragment that the full message must contain. `name` also becomes part of the test's name.
struct BadCase {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

class GpdParserErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(GpdParserErrors, NameTheFileLineAndFault) {
  const BadCase& c = GetParam();
  try {
    ParseGpdText(c.text, "bad.gpd");
    // Reached only if the parser throws nothing. A different exception type is not caught here and
    // fails the test as well.
    FAIL() << "accepted: " << c.name;
  } catch (const GpdError& e) {
    EXPECT_EQ(e.file(), "bad.gpd");
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    // The combined text must carry the position in the form "bad.gpd(2): ", in addition to the
    // separate file and line accessors.
    EXPECT_NE(std::string(e.what()).find("bad.gpd(" + std::to_string(c.line) + "): "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GpdParserErrors,
    ::testing::Values(
        BadCase{"unknown default", "*Feature: A {\n *DefaultOption: z\n *Option: x { }\n}\n", 2, "has no option 'z'"},
        BadCase{"no default", "\n*Feature: A {\n *Option: x { }\n}\n", 2, "has no *DefaultOption"},
        BadCase{"no options", "*Feature: A {\n *DefaultOption: x\n}\n", 1, "has no options"},
        BadCase{"unterminated string", "*ModelName: \"Kelvane\n", 1, "unterminated string"},
        BadCase{"open block", "\n*Feature: A {\n *DefaultOption: x\n *Option: x { }\n", 2, "not closed"},
        BadCase{"stray brace", "*ModelName: \"m\"\n}\n", 2, "without a matching"},
        BadCase{"feature twice", "*Feature: A { *DefaultOption: x *Option: x { } }\n*Feature: a { *DefaultOption: "
                                 "x *Option: x { } }\n",
                2, "defined twice"},
        BadCase{"option twice", "*Feature: A { *DefaultOption: x\n *Option: x { }\n *Option: X { } }\n", 3,
                "defined twice"},
        BadCase{"unknown feature in constraint",
                "*Feature: A { *DefaultOption: x\n *Option: x {\n  *Constraints: Nope.y } }\n", 3,
                "unknown feature 'Nope'"},
        BadCase{"unknown option in constraint",
                "*Feature: B { *DefaultOption: x *Option: x { } }\n*Feature: A { *DefaultOption: x\n *Option: x { "
                "*Constraints: LIST(B.x, B.q) } }\n",
                3, "has no option 'q'"},
        BadCase{"constraint on its own feature", "*Feature: A { *DefaultOption: x *Option: x { }\n *Option: y { "
                                                 "*Constraints: A.x } }\n",
                2, "own feature"},
        BadCase{"reference without option", "*Feature: A { *DefaultOption: x *Option: x { *Constraints: B } }\n", 1,
                "expected Feature.Option"},
        BadCase{"combination of one",
                "*Feature: A { *DefaultOption: x *Option: x { } }\n*InvalidCombination: LIST(A.x)\n", 2,
                "at least two"},
        BadCase{"combination naming a feature twice",
                "*Feature: A { *DefaultOption: x *Option: x { } *Option: y { } }\n*InvalidCombination: LIST(A.x, "
                "A.y)\n",
                2, "twice"},
        BadCase{"pick many", "*Feature: A {\n *UIType: PickMany\n *DefaultOption: x *Option: x { } }\n", 2, "PickMany"},
        BadCase{"copies", "\n\n*MaxCopies: 0\n", 3, "at least 1"},
        BadCase{"not an integer", "*MaxCopies: 12a\n", 1, "not an integer"},
        BadCase{"bad pair", "*MasterUnits: PAIR(1200)\n", 1, "PAIR(x, y)"},
        BadCase{"boolean", "*Feature: A {\n *ConcealFromUI?: Yes\n *DefaultOption: x *Option: x { } }\n", 2,
                "TRUE or FALSE"},
        BadCase{"value macro", "*Feature: A { *DefaultOption: x\n *Option: x { *rcNameID: =AUTO_DISPLAY } }\n", 2,
                "macros"},
        BadCase{"installable without name",
                "*Feature: A { *DefaultOption: x *Option: x { }\n *Option: y { *Installable?: TRUE } }\n", 2,
                "*InstallableFeatureName"},
        BadCase{"installable combination of a plain option",
                "*Feature: A { *DefaultOption: x *Option: x { } }\n*Feature: B { *DefaultOption: x *Option: x { } "
                "}\n*InvalidInstallableCombination: LIST(A.x, B.x)\n",
                3, "neither installable nor a printer feature"},
        BadCase{"missing colon", "*ModelName \"m\"\n", 1, "expected ':'"},
        BadCase{"option outside a feature", "*Option: x { }\n", 1, "only inside a *Feature"},
        BadCase{"text outside an entry", "ModelName: x\n", 1, "expected an entry"},
        BadCase{"include with a path", "*Include: \"../other.gpd\"\n", 1, "same directory"},
        BadCase{"include from memory", "*Include: \"other.gpd\"\n", 1, "cannot be resolved"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "no default"
      // becomes no_default. The results must also differ from each other, so two rows may not have
      // names that differ only in punctuation.
      std::string n = info.param.name;
      // Works by reference on the copy n. The cast is needed because isalnum is undefined for
      // negative char values.
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Directory of small description files for the include tests.
class GpdIncludes : public ::testing::Test {
 protected:
  // Leftovers of an earlier run are removed first, so that a test meant to miss a file cannot find
  // an old one. Creating "sub" creates dir_ as well.
  void SetUp() override {
    dir_ = kvtest::UniqueTempPath("gpd");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // parser opens the file. An existing file is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  std::filesystem::path dir_;
};

// The include says "Part.GPD" while the file is part.gpd, so the name must be matched without
// regard to case even where the file system is strict. C constrains B.x, which works only if
// included features join the same list.
TEST_F(GpdIncludes, IncludedFeaturesTakeTheirPlaceInFileOrder) {
  Write("main.gpd", "*Feature: A { *DefaultOption: x *Option: x { } }\n*Include: \"Part.GPD\"\n"
                    "*Feature: C { *DefaultOption: x *Option: x { *Constraints: B.x } }\n");
  Write("part.gpd", "*Feature: B { *DefaultOption: x *Option: x { } }\n");
  PrinterDescription d = ParseGpdFile(dir_ / "main.gpd");
  ASSERT_EQ(d.features.size(), 3u);
  EXPECT_EQ(d.features[1].keyword, "B");
  EXPECT_EQ(d.constraints.size(), 1u);
}

TEST_F(GpdIncludes, FaultsNameTheIncludedFileOrTheIncludingLine) {
  // This file really exists, so the refusal of "sub/inner.gpd" is due to its path and not to a
  // missing file.
  Write("sub/inner.gpd", "*Feature: B { *DefaultOption: x *Option: x { } }\n");
  Write("secret.gpd", "*Feature: S { *DefaultOption: x *Option: x { } }\n");
  struct Case {
    std::string main;
    std::string other;
    std::string file;
    int line;
    const char* message;
  } cases[] = {
      {"\n*Include: \"part.gpd\"\n", "*Feature: B {\n *DefaultOption: q\n *Option: x { } }\n", "part.gpd", 2,
       "has no option 'q'"},
      {"*Include: \"part.gpd\"\n", "\n*Include: \"main.gpd\"\n", "part.gpd", 2, "includes itself"},
      {"*Include: \"main.gpd\"\n", "", "main.gpd", 1, "includes itself"},
      {"*Include: \"missing.gpd\"\n", "", "main.gpd", 1, "not found"},
      {"*Include: \"sub/inner.gpd\"\n", "", "main.gpd", 1, "same directory"},
      {"*Include: \"sub\\\\inner.gpd\"\n", "", "main.gpd", 1, "same directory"},
      {"*Include: \"..\"\n", "", "main.gpd", 1, "same directory"},
      {"*Include: \"sub\"\n", "", "main.gpd", 1, "not found"},
      {"*Feature: A { *DefaultOption: x\n *Include: \"part.gpd\"\n *Option: x { } }\n", "", "main.gpd", 2,
       "top level"},
  };
  for (const Case& c : cases) {
    Write("main.gpd", c.main);
    // Written in every round, even when empty, so that no case sees the part.gpd of the one
    // before.
    Write("part.gpd", c.other);
    try {
      ParseGpdFile(dir_ / "main.gpd");
      // Unlike FAIL, this does not return, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.main;
    } catch (const GpdError& e) {
      EXPECT_EQ(e.file(), c.file) << c.main;
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
  }
}

// Here the top file itself is absent, so no including line exists to blame; only the exception
// type is checked.
TEST_F(GpdIncludes, AMissingFileIsAnError) {
  EXPECT_THROW(ParseGpdFile(dir_ / "none.gpd"), GpdError);
}

// The same byte is read under two code pages. Without *CodePage, 0xA5 is the yen sign and 0x80 the
// euro sign, as in Windows-1252; under 1250, 0xA5 becomes U+0104. Option names must follow the
// declaration just as the model name does, and an unknown code page is an error.
TEST(GpdParser, EightBitTextIsInTheDescriptionsCodePage) {
  const char* feature = "*Feature: A { *DefaultOption: x *Option: x { *Name: \"\xA5\" } }\n";
  struct Case {
    std::string head;
    std::u16string model, option;
  } cases[] = {
      {"*ModelName: \"Caf\xE9 \x80\"\n", u"Caf\u00E9 \u20AC", u"\u00A5"},
      {"*CodePage: 1250\n*ModelName: \"\xA5\"\n", u"\u0104", u"\u0104"},
  };
  for (const Case& c : cases) {
    PrinterDescription d = ParseGpdText(c.head + feature, "t");
    EXPECT_EQ(d.modelName, c.model);
    EXPECT_EQ(d.features[0].options[0].name.text, c.option);
  }
  EXPECT_THROW(ParseGpdText("*CodePage: 4242\n", "t"), GpdError);
}

// Checks the sample description that other tests build their driver from. Changing a default or an
// option count there means changing the row here, and possibly expectations elsewhere, such as
// "Installed" for DuplexUnit in the driver setting table.
TEST(SampleDescription, IsConsistentAndCarriesTheFamilyFeatures) {
  PrinterDescription d = ParseGpdFile(testing::SampleDescription());
  EXPECT_EQ(d.gpdFileName, "kv4200.gpd");
  EXPECT_EQ(d.modelName, u"Kelvane KV-4200 PCL 6");
  // `options` is the total number of options, and `printerSticky` separates the printer's features
  // from those of a document.
  struct Row {
    const char* feature;
    const char* defaultOption;
    size_t options;
    bool printerSticky;
  } rows[] = {
      {"PaperSize", "LETTER", 13, false},
      {"InputBin", "Auto", 5, false},
      {"MediaType", "PLAIN", 8, false},
      {"OutputBin", "UPPER", 6, false},
      {"Stapling", "None", 3, false},
      {"KVPrintOnBothSidesManually", "FALSE", 2, false},
      {"JRHDInstalled", "JRHDOff", 5, false},
      {"KVHueWise_Photo_Halftone", "Smooth", 5, false},
      {"Duplex", "NONE", 3, false},
      {"Resolution", "600dpi", 3, false},
      {"ColorMode", "Color", 2, false},
      {"PrintQualityGroup", "PQGroup_1", 4, false},
      {"PrintQuality", "ProRes1200", 3, false},
      {"SwiftRes", "Off", 2, false},
      {"KVLpiSelection", "LPI_141", 2, false},
      {"KVTurboMode", "Off", 2, false},
      {"KVPhotoPaperPrinting", "PhotoLayr", 2, false},
      {"KVOptimizeFor", "OptimizeImage", 2, false},
      {"FaceControl", "FaceDown", 2, false},
      {"KVXMLFileUsed", "kv4200.xml", 1, false},
      {"KVPrinterClass", "KVOfficeline", 1, false},
      {"KVPDLType", "PDL_PCL6", 1, false},
      {"KVColorMode", "COLOR_MODE", 1, false},
      {"KVMaxResolution", "PDM_1200DPI", 1, false},
      {"KVPrintInGrayScale", "FALSE", 3, false},
      {"KVPaperSizeTreeviewPopup", "English", 2, false},
      {"DuplexUnit", "Installed", 2, true},
      {"Memory", "128MB", 4, true},
      {"PrinterHardDisk", "NotInstalled", 2, true},
      {"Tray3", "NotInstalled", 2, true},
      {"AutoConfiguration", "Off", 3, true},
      {"KVInstalledPrintCartridges", "Standard", 2, true},
      {"ManualDuplex", "Installed", 2, true},
      {"AccessoryOutputBins", "None", 3, true},
      {"KVHardwareAutoOff", "TRUE", 2, true},
  };
  // The lookup is by name, so the rows need not follow the order of the file, and a feature
  // without a row goes unnoticed.
  for (const Row& r : rows) {
    const Feature* f = d.Find(r.feature);
    ASSERT_NE(f, nullptr) << r.feature;
    EXPECT_EQ(f->options[static_cast<size_t>(f->defaultOption)].keyword, r.defaultOption) << r.feature;
    EXPECT_EQ(f->options.size(), r.options) << r.feature;
    EXPECT_EQ(f->IsPrinterSticky(), r.printerSticky) << r.feature;
  }
  // The photo-mode index of the rule engine counts on this order.
  EXPECT_EQ(d.Find("KVPhotoPaperPrinting")->FindOption("PhotoLayr"), 0);
  EXPECT_EQ(d.Find("KVPhotoPaperPrinting")->FindOption("2400x1200dpi"), 1);
  EXPECT_TRUE(d.Find("InputBin")->options[0].name.IsResource());
  // A name given by resource id parses even if no such string exists, so the id is looked up here
  // as well.
  EXPECT_NE(CoreString(d.Find("InputBin")->options[0].name.resourceId), nullptr);
  // The defaults are a valid combination.
  Settings s(d);
  // Settings start from the defaults, so a constraint between two default options would be
  // reported here.
  EXPECT_FALSE(ConstraintIndex(d).AnyConflict(s.Selected()));
}

}  // namespace
}  // namespace kv::printcore
