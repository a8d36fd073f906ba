// The user-interface utility: numbers, texts, languages and the " [none]" marker, duplex
// modes, paper sizes, the "Printed on:" label, finishing, and the small window helpers.
#include "core/ui_utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/printer_info_block.h"
#include "core/private_devmode.h"
#include "core/resource_strings.h"
#include "platform/com.h"
#include "platform/heap.h"
#include "platform/host/com.h"
#include "platform/host/paths.h"
#include "platform/host/process.h"
#include "platform/host/ui.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "preview/preview_state.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "printcore/option_tree.h"

namespace {

// Each narrow character is widened to one UTF-16 unit without any decoding, so the build directory
// and the file name have to be plain ASCII.
std::u16string BuiltModulePath(const char* file) {
  std::u16string out;
  for (const char* p = KV_BUILD_MODULE_DIR; *p; ++p) out += static_cast<char16_t>(*p);
  out += u'/';
  for (const char* p = file; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// Process facts and the interface language put back after each test.
class UIUtilityTest : public ::testing::Test {
 protected:
  // The process facts go back first, so that GetUserDefaultUILanguage then reports the default
  // language and not the one a test has set. The module is freed only if a test loaded one.
  void TearDown() override {
    kv::host::ResetProcessFacts();
    kv::host::ResetGuidGenerator();
    g_wInterfaceLanguage = GetUserDefaultUILanguage();
    if (module_) FreeLibrary(module_);
  }
  // A utility whose resource module is KVDLGLIB, under the given interface language.
  void UseResourceModule(LANGID ui) {
    // The host's language and g_wInterfaceLanguage are separate settings and both have to agree.
    // If the load fails, the helper returns before util_ gets a module.
    kv::host::SetUiLanguage(ui);
    // The flag maps the library without running its entry point or loading its imports, which is
    // enough for reading string resources.
    module_ = LoadLibraryExW(BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module_, nullptr);
    g_wInterfaceLanguage = ui;
    util_.m_hResourceModule = module_;
  }

  // The framework builds a new fixture for each test, so a resource module set in one test does
  // not reach the next.
  CUIUtility util_;
  // Null as long as no test has called UseResourceModule; TearDown relies on that.
  HMODULE module_ = nullptr;
};

// Zeros go only behind the decimal separator, and the separator goes with them: 11.0 gives "11",
// while 100 keeps both of its zeros. Separators follow the language set for the case: 0.25 is
// "0,25" in German, and 1234.5 gets an English thousands comma.
TEST_F(UIUtilityTest, LocalNumbersDropTrailingZeros) {
  struct {
    FLOAT value;
    LANGID ui;
    const char16_t* expected;
  } cases[] = {
      {8.5f, 0x0409, u"8.5"},   {11.0f, 0x0409, u"11"},  {0.25f, 0x0407, u"0,25"},
      {100.0f, 0x0409, u"100"}, {0.0f, 0x0409, u"0"},    {1234.5f, 0x0409, u"1,234.5"},
  };
  for (const auto& c : cases) {
    kv::host::SetUiLanguage(c.ui);
    WCHAR out[kCchLocalNumber];
    util_.FormatLocalNumber(c.value, out);
    EXPECT_EQ(std::u16string(out), c.expected) << c.value;
  }
}

// An empty text passes both checks, so a caller who needs an actual number has to test for
// emptiness as well. A decimal text may hold one point, even in front as in ".5", but not two, and
// a minus sign is refused by both.
TEST_F(UIUtilityTest, DigitAndDecimalTexts) {
  struct {
    const char16_t* text;
    BOOL digits;
    BOOL decimal;
  } cases[] = {{u"12", TRUE, TRUE},     {u"", TRUE, TRUE},      {u"1.2", FALSE, TRUE}, {u"1.2.3", FALSE, FALSE},
               {u".5", FALSE, TRUE},    {u"1a", FALSE, FALSE},  {u"-1", FALSE, FALSE}};
  for (const auto& c : cases) {
    // The failure message gives the length of the text, because a narrow stream cannot print
    // UTF-16.
    EXPECT_EQ(util_.IsAllDigits(c.text), c.digits) << std::u16string(c.text).size();
    EXPECT_EQ(util_.IsDecimalNumber(c.text), c.decimal) << std::u16string(c.text).size();
  }
}

// One page gives vertical in portrait and horizontal in landscape. The rows with 2 and 4 pages
// give the opposite of one page in the same orientation. A flip turns the result over once more: 2
// portrait pages go from horizontal to vertical. The flip value 2 acts like 1, and a booklet of
// one portrait page is horizontal.
TEST_F(UIUtilityTest, DuplexModeOfTheLayout) {
  struct {
    DWORD pages, orientation, flip, booklet, mode;
  } cases[] = {
      {2, DMORIENT_PORTRAIT, 0, 0, DMDUP_HORIZONTAL},  {1, DMORIENT_PORTRAIT, 0, 0, DMDUP_VERTICAL},
      {1, DMORIENT_LANDSCAPE, 0, 0, DMDUP_HORIZONTAL}, {4, DMORIENT_LANDSCAPE, 0, 0, DMDUP_VERTICAL},
      {2, DMORIENT_PORTRAIT, 1, 0, DMDUP_VERTICAL},    {1, DMORIENT_LANDSCAPE, 1, 0, DMDUP_VERTICAL},
      {1, DMORIENT_PORTRAIT, 1, 0, DMDUP_HORIZONTAL},  {1, DMORIENT_PORTRAIT, 2, 0, DMDUP_HORIZONTAL},
      {1, DMORIENT_PORTRAIT, 0, 1, DMDUP_HORIZONTAL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(util_.GetDuplexMode(c.pages, c.orientation, c.flip, c.booklet), c.mode)
        << c.pages << " " << c.orientation << " " << c.flip << " " << c.booklet;
}

// The size depends on the locale and on a column. Two rows expect 80 for different reasons: locale
// 0x0436 already in column 0, and column 3 under 0x0409, a locale that has a size of its own (220)
// in column 1.
TEST_F(UIUtilityTest, WatermarkFontSizeByTheUsersLanguage) {
  struct {
    LCID locale;
    DWORD column;
    DWORD size;
  } cases[] = {{0x0409, 1, 220}, {0x0407, 2, 110}, {0x0411, 0, 72}, {0x0436, 0, 80}, {0x0409, 3, 80}};
  for (const auto& c : cases) {
    kv::host::SetUserLocale(c.locale);
    EXPECT_EQ(util_.GetDefaultWatermarkFontSize(c.column), c.size) << c.locale << " " << c.column;
  }
}

// LoadStringAllLanguages returns one block with kUILanguageCount slots of kCchLanguageString
// characters each. Slot i belongs to kUILanguages[i], and the caller frees the whole block with
// LocalFree.
TEST_F(UIUtilityTest, StringsInEveryLanguageComeBackToTheUsersLanguage) {
  UseResourceModule(0x0407);
  LPWSTR strings = nullptr;
  EXPECT_TRUE(util_.LoadStringAllLanguages(module_, 874, &strings));
  ASSERT_NE(strings, nullptr);
  // Finds a language's slot through its index in kUILanguages. The marker text for an unlisted
  // language keeps that case apart from a slot that is merely empty or wrong.
  auto entry = [&](LANGID lang) {
    for (DWORD i = 0; i < kUILanguageCount; ++i)
      if (kUILanguages[i] == lang) return std::u16string(strings + i * kCchLanguageString);
    return std::u16string(u"<not listed>");
  };
  EXPECT_EQ(entry(0x0409), u" [none]");
  EXPECT_EQ(entry(0x1C07), u" [keine]");  // the module's German stands in for that variant
  EXPECT_EQ(entry(0x040C), u" [aucun]");
  EXPECT_EQ(entry(0x040D), u" [none]");  // no Hebrew: English
  LocalFree(strings);
  // Collecting the texts of other languages must not leave the global on one of them; it has to
  // hold the German set at the start again.
  EXPECT_EQ(g_wInterfaceLanguage, 0x0407);

  // An id without a string makes the call return FALSE, yet it has to store a new block or null in
  // strings: the variable still holds the address freed above and is passed to LocalFree again.
  EXPECT_FALSE(util_.LoadStringAllLanguages(module_, 65000, &strings));
  LocalFree(strings);
}

// The interface is English here, yet German and French markers are recognised, and letter case
// does not count: " [AUCUN]" matches " [aucun]". The texts come from the module that is passed in.
TEST_F(UIUtilityTest, NoneMarkerOfAnyLanguage) {
  UseResourceModule(0x0409);
  EXPECT_TRUE(util_.IsNoneInAnyLanguage(u" [keine]", module_));
  EXPECT_TRUE(util_.IsNoneInAnyLanguage(u" [AUCUN]", module_));
  EXPECT_FALSE(util_.IsNoneInAnyLanguage(u" [kein]", module_));  // only an old built-in text
  EXPECT_FALSE(util_.IsNoneInAnyLanguage(u"Draft", module_));
}

// RelocaliseNoneMarker knows more texts than IsNoneInAnyLanguage: " [kein]", refused there, is
// replaced here. The whole text has to match, including a leading space where the known marker has
// one, so "[kein]" stays as it is, and so does an ordinary watermark name.
TEST_F(UIUtilityTest, NoneMarkerOfAnotherLanguageBecomesTheCurrentOne) {
  UseResourceModule(0x040C);
  struct {
    const char16_t* stored;
    const char16_t* after;
  } cases[] = {{u" [kein]", u" [aucun]"},
               {u" [KEIN]", u" [aucun]"},
               {u"[\u00C8\u00E1\u00C7]", u" [aucun]"},
               {u" [\u201A\u00C8\u201A\u00B5]", u" [aucun]"},
               {u"Confidential", u"Confidential"},
               {u"[kein]", u"[kein]"}};
  for (const auto& c : cases) {
    PrivateDevMode dm{};
    StringCchCopyW(dm.szWatermarkName, 256, c.stored);
    util_.RelocaliseNoneMarker(&dm);
    EXPECT_EQ(std::u16string(dm.szWatermarkName), c.after);
  }
  // Without the module's string the English marker is written.
  CUIUtility bare;
  PrivateDevMode dm{};
  StringCchCopyW(dm.szWatermarkName, 256, u" [geen]");
  // The interface language is still French at this point, so " [none]" results from the missing
  // module and not from the language.
  bare.RelocaliseNoneMarker(&dm);
  EXPECT_EQ(std::u16string(dm.szWatermarkName), u" [none]");
}

// A printer block with Letter (1), A4 (9) and a paper of zero height (70).
struct Papers {
  // ids and sizes belong together by index. The sizes are in tenths of a millimetre: 2159 by 2794
  // is 215.9 by 279.4 mm, which is 8.5 by 11 inches.
  WORD ids[3] = {1, 9, 70};
  DevCapsPoint sizes[3] = {{2159, 2794}, {2100, 2970}, {1000, 0}};
  PrinterInfoBlock info{};
  DEVMODEW pub{};
  PrivateDevMode working{};
  Papers() {
    // The block points into this object's own arrays. A copy of a Papers would still point at the
    // arrays of the original, so the tests build each one in place.
    info.cPapers = 3;
    info.pPaperIds = ids;
    info.pPaperSizes = sizes;
    pub.dmPaperSize = 1;
    working.wOrientation = DMORIENT_PORTRAIT;
    working.dwScalePercent = 100;
  }
  // The table holds pointers to the members, not values. A test can change working or pub
  // afterwards and the same table shows the change, but the Papers object has to outlive it.
  PaperTable Table() { return PaperTable{&info, &pub, &working}; }
};

// The angle is the arc tangent of height over width, cut to whole degrees. Letter portrait: 2794 /
// 2159 gives 52.3, so 52. Landscape: 2159 / 2794 gives 37.7, so 37 and not 38. A4: 2970 / 2100
// gives 54.7, so 54.
TEST_F(UIUtilityTest, PaperSizesAndTheDiagonal) {
  Papers p;
  LONG w = 0, h = 0;
  EXPECT_TRUE(util_.FindPaperSize(9, &w, &h, &p.info));
  EXPECT_EQ(w, 2100);
  EXPECT_EQ(h, 2970);
  EXPECT_FALSE(util_.FindPaperSize(70, &w, &h, &p.info));  // a dimension of 0
  EXPECT_FALSE(util_.FindPaperSize(5, &w, &h, &p.info));
  PrinterInfoBlock empty{};
  // A zeroed block has a paper count of 0 and null lists, so the search has to end before it reads
  // either list.
  EXPECT_FALSE(util_.FindPaperSize(1, &w, &h, &empty));

  PaperTable t = p.Table();
  EXPECT_EQ(util_.GetPageDiagonalAngle(&t), 52);  // Letter, portrait
  p.working.wOrientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(util_.GetPageDiagonalAngle(&t), 37);
  p.working.wOrientation = DMORIENT_PORTRAIT;
  p.working.dwFitToOtherSize = 1;
  p.working.dwTargetPaperSize = 9;
  EXPECT_EQ(util_.GetPageDiagonalAngle(&t), 54);  // A4 is the paper printed on
  // A target paper that is not in the list does not fail the call; the angle falls back to the
  // document's own paper, Letter.
  p.working.dwTargetPaperSize = 5;
  EXPECT_EQ(util_.GetPageDiagonalAngle(&t), 52);  // unknown
}

// With angle mode 0, from the zeroed block, the block's 45 degrees are ignored and the page
// diagonal is used: 37 for landscape Letter. With mode 2 the block's own angle is taken over. The
// text length counts the five letters of "Draft" without the terminator.
TEST_F(UIUtilityTest, WatermarkIntoThePreview) {
  Papers p;
  p.working.wOrientation = DMORIENT_LANDSCAPE;
  PaperTable t = p.Table();
  WatermarkBlock block{};
  StringCchCopyW(block.szText, 256, u"Draft");
  StringCchCopyW(block.szFont, 256, u"Times New Roman");
  block.dwAngle = 45;
  block.dwFontSize = 90;
  block.dwShade = 3;
  block.dwStyle = 2;
  block.dwColor = 7;
  block.dwColorExtra1 = 99;
  PreviewWatermark preview{};
  util_.CopyWatermarkToPreview(&preview, &t, &block);
  EXPECT_EQ(std::u16string(preview.szText), u"Draft");
  EXPECT_EQ(std::u16string(preview.szFontName), u"Times New Roman");
  EXPECT_EQ(preview.cchText, 5u);
  EXPECT_EQ(preview.dwAngle, 37u);  // diagonal: the page's
  EXPECT_EQ(preview.dwColor, 7u);
  EXPECT_EQ(preview.dwShade, 3u);
  EXPECT_EQ(preview.dwStyle, 2u);
  EXPECT_EQ(preview.dwFontSize, 90u);
  block.dwAngleMode = 2;
  util_.CopyWatermarkToPreview(&preview, &t, &block);
  EXPECT_EQ(preview.dwAngle, 45u);
  EXPECT_EQ(preview.dwAngleMode, 2u);
}

// Everything goes to the default procedure, which stores the window text; the label tests set that
// text and read it back.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// The class is registered once for the whole process, on the first call, because a second
// registration under the same name would fail. The window has no parent, so the caller has to
// destroy it.
HWND PlainWindow() {
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"KVUtilityTestWindow";
    return RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, u"KVUtilityTestWindow", u"unchanged", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

// Inches are the tenths of a millimetre divided by 254, then scaled: 2159 / 254 = 8.5, and at 50
// percent 4.25. Metric values lose the fraction: 2105 is 210.5 mm and shows as 210. Rotation swaps
// the sides, and so does landscape under kPdlKvgl2; with both, the two swaps cancel.
TEST_F(UIUtilityTest, PrintedOnLabel) {
  struct {
    const char* name;
    WORD paper;
    DWORD metric, scale, rotate90, orientation, pdl;
    const char16_t* label;
  } cases[] = {
      {"Letter in inches", 1, 0, 100, 0, 1, kPdlPcl6, u"Printed on: 8.5 \u00D7 11 inches"},
      {"Half size", 1, 0, 50, 0, 1, kPdlPcl6, u"Printed on: 4.25 \u00D7 5.5 inches"},
      {"Half a millimetre goes down", 71, 1, 100, 0, 1, kPdlPcl6, u"Printed on: 210 \u00D7 297 mm"},
      {"Rotated", 9, 1, 100, 1, 1, kPdlPcl6, u"Printed on: 297 \u00D7 210 mm"},
      {"Landscape roll", 9, 1, 100, 0, 2, kPdlKvgl2, u"Printed on: 297 \u00D7 210 mm"},
      {"Both swaps cancel", 9, 1, 100, 1, 2, kPdlKvgl2, u"Printed on: 210 \u00D7 297 mm"},
      {"Unknown paper", 5, 0, 100, 0, 1, kPdlPcl6, u"unchanged"},
  };
  WORD ids[] = {1, 9, 71};
  DevCapsPoint sizes[] = {{2159, 2794}, {2100, 2970}, {2105, 2975}};
  HWND label = PlainWindow();
  ASSERT_NE(label, nullptr);
  for (const auto& c : cases) {
    Papers p;
    // Replaces the paper list of the fixture data, so that paper 71 with its half millimetres is
    // known and 70 is not.
    p.info.cPapers = 3;
    p.info.pPaperIds = ids;
    p.info.pPaperSizes = sizes;
    p.pub.dmPaperSize = static_cast<SHORT>(c.paper);
    p.working.dwMetric = c.metric;
    p.working.dwScalePercent = c.scale;
    p.working.dwRotate90 = c.rotate90;
    p.working.wOrientation = static_cast<WORD>(c.orientation);
    p.working.dwPdlType = c.pdl;
    PaperTable t = p.Table();
    // The text is set back before each case. The unknown paper has to leave the label alone, and
    // without this line the text of the case before would remain.
    SetWindowTextW(label, u"unchanged");
    util_.SetPrintedOnLabel(&p.working, &t, label);
    EXPECT_EQ(kv::host::WindowText(label), c.label) << c.name;
  }
  DestroyWindow(label);
}

// Papers leaves the metric flag at 0, so the size is in inches. The decimal comma comes from the
// language's number format, the unit from the module.
TEST_F(UIUtilityTest, PrintedOnLabelInTheModulesLanguage) {
  UseResourceModule(0x0407);
  Papers p;
  PaperTable t = p.Table();
  HWND label = PlainWindow();
  util_.SetPrintedOnLabel(&p.working, &t, label);
  // German has no text of its own for the label, only for the unit.
  EXPECT_EQ(kv::host::WindowText(label), u"Printed on: 8,5 \u00D7 11 Zoll");
  DestroyWindow(label);
}

// SetWindowTextFromId uses the fallback only when the id has no string, as with 65000.
TEST_F(UIUtilityTest, TextsFromIdsAndStringLists) {
  UseResourceModule(0x0409);
  HWND w = PlainWindow();
  util_.SetWindowTextFromId(3004, w, u"fallback");
  EXPECT_EQ(kv::host::WindowText(w), u"Layout Options");
  util_.SetWindowTextFromId(65000, w, u"fallback");
  EXPECT_EQ(kv::host::WindowText(w), u"fallback");
  DestroyWindow(w);

  // Three kinds of entry yield no text: a pointer to id 0, an id without a string, and a null
  // pointer. Each leaves a null in its own slot, and the call still succeeds, so the later indexes
  // keep their meaning.
  const DWORD portrait = 3072, none = 0, missing = 65000, landscape = 3073;
  const DWORD* ids[] = {&portrait, &none, &missing, &landscape, nullptr};
  LPWSTR* strings = nullptr;
  ASSERT_TRUE(util_.LoadStringArray(ids, 5, &strings));
  EXPECT_EQ(std::u16string(strings[0]), u"Portrait");
  EXPECT_EQ(strings[1], nullptr);
  EXPECT_EQ(strings[2], nullptr);
  EXPECT_EQ(std::u16string(strings[3]), u"Landscape");
  EXPECT_EQ(strings[4], nullptr);
  // The comparison ignores letter case and has to step over the null slots 1 and 2 to reach index
  // 3. Nulls inside the list are also why the length is passed along: a null does not mark the
  // end.
  EXPECT_EQ(util_.FindStringIndex(u"LANDSCAPE", strings, 5), 3);
  EXPECT_EQ(util_.FindStringIndex(u"Square", strings, 5), -1);
  util_.FreePointerArray(reinterpret_cast<LPVOID*>(strings), 5);
}

// The driver goes back through the reference so that the caller owns it next to the tree. Declared
// before the tree, as in the test below, it is destroyed after it. A null pdm opens a tree without
// a private part.
std::unique_ptr<kv::printcore::OptionTree> TreeOf(std::shared_ptr<kv::printcore::CoreDriver>& driver,
                                                  const std::string& gpd, PrivateDevMode* pdm) {
  driver = kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(gpd, "test.gpd"));
  kv::printcore::TreeOptions o;
  o.pluginDevmode = pdm;
  return driver->OpenTree(kv::printcore::TreeKind::Document, o);
}

// Two things are needed: a fitting accessory as the selected option, and a feature that makes use
// of it. "none" in any letter case and the stacker do not qualify. Punching and Stapling count
// under kPdlPcl6, while StapleLocation counts only in the PostScript row. Without the private part
// the printer language is unknown, and Stapling is not offered.
TEST_F(UIUtilityTest, FinishingOffersTheOutputTab) {
  // The only option is also the default, so it is the selected one without any further setting.
  auto accessory = [](const char* option) {
    return std::string("*Feature: AccessoryOutputBins { *FeatureType: PRINTER_PROPERTY *DefaultOption: ") + option +
           " *Option: " + option + " { } }\n";
  };
  auto feature = [](const char* keyword) {
    return std::string("*Feature: ") + keyword + " { *Name: \"" + keyword + "\" *DefaultOption: A *Option: A { } }\n";
  };
  struct {
    const char* name;
    std::string gpd;
    DWORD pdl;
    bool withDevmode;
    BOOL offered;
  } cases[] = {
      {"Stapler and punching", accessory("Stapler") + feature("Punching"), kPdlPcl6, true, TRUE},
      {"None in any letter case", accessory("none") + feature("Punching"), kPdlPcl6, true, FALSE},
      {"Stacker", accessory("MBM3Stacker") + feature("Folding"), kPdlPcl6, true, FALSE},
      {"Nothing to offer", accessory("Stapler"), kPdlPcl6, true, FALSE},
      {"No accessory setting", feature("OutputBin"), kPdlPcl6, true, FALSE},
      {"Stapling", accessory("Stapler") + feature("Stapling"), kPdlPcl6, true, TRUE},
      {"StapleLocation is PostScript's", accessory("Stapler") + feature("StapleLocation"), kPdlPcl6, true, FALSE},
      {"StapleLocation under PostScript", accessory("Stapler") + feature("StapleLocation"), kPdlPostScript, true,
       TRUE},
      {"Stapling needs the private part", accessory("Stapler") + feature("Stapling"), kPdlPcl6, false, FALSE},
  };
  for (const auto& c : cases) {
    PrivateDevMode pdm{};
    pdm.dwPdlType = c.pdl;
    std::shared_ptr<kv::printcore::CoreDriver> driver;
    auto tree = TreeOf(driver, c.gpd, c.withDevmode ? &pdm : nullptr);
    EXPECT_EQ(util_.IsFinishingConfigured(tree->param()), c.offered) << c.name;
  }
  EXPECT_FALSE(util_.IsFinishingConfigured(nullptr));
}

// A name is "KV" and six characters out of 0-9 and a-v, which are 32 symbols. It depends on
// nothing but the computer name and ten new GUIDs: the same GUIDs on the same computer give the
// same name, and another computer name changes it.
TEST_F(UIUtilityTest, UniqueConfigNameFromTheComputerAndNewGuids) {
  DWORD counter = 0;
  // The generator refers to the local counter, so it must not run once the test body has ended;
  // TearDown takes it out.
  kv::host::SetGuidGenerator([&counter] {
    GUID g{};
    g.Data1 = ++counter;
    return g;
  });
  kv::host::SetComputerName(u"OFFICE-PC");
  WCHAR first[kCchUniqueConfigName], again[kCchUniqueConfigName], other[kCchUniqueConfigName];
  ASSERT_TRUE(util_.MakeUniqueConfigName(first));
  EXPECT_EQ(counter, 10u);
  const std::u16string name(first);
  ASSERT_EQ(name.size(), 8u);
  EXPECT_EQ(name.substr(0, 2), u"KV");
  for (char16_t c : name.substr(2)) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'v')) << name.size();
  // Starting again at 0 makes the generator repeat the GUIDs 1 to 10, so the next name has the
  // same input as the first.
  counter = 0;
  ASSERT_TRUE(util_.MakeUniqueConfigName(again));
  EXPECT_EQ(std::u16string(again), name);
  counter = 0;
  kv::host::SetComputerName(u"OTHER-PC");
  ASSERT_TRUE(util_.MakeUniqueConfigName(other));
  EXPECT_NE(std::u16string(other), name);
}

// The host maps drive C: to drives/c below the state directory, so the folders are made there
// first. A test that switches the current directory in order to probe a folder has to switch back,
// whether the folder exists or not.
TEST_F(UIUtilityTest, DirectoryTestKeepsTheCurrentDirectory) {
  // mkdtemp writes the final name into this text, so it has to be a writable array.
  char tmpl[] = "/tmp/kvuiutil-XXXXXX";
  const std::string state = mkdtemp(tmpl) ? tmpl : "";
  ASSERT_FALSE(state.empty());
  kv::host::SetStateDirectory(state);
  std::filesystem::create_directories(state + "/drives/c/Toolbox");
  std::filesystem::create_directories(state + "/drives/c/Work");
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Work"));
  EXPECT_TRUE(util_.DirectoryExists(u"C:\\Toolbox"));
  EXPECT_FALSE(util_.DirectoryExists(u"C:\\Missing"));
  WCHAR after[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, after);
  EXPECT_EQ(kv_wcsicmp(after, u"C:\\Work"), 0);
  // With an error code the removal reports a failure instead of throwing, so a leftover folder
  // does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(state, ec);
}

// Stands in for the label's former procedure and counts the mouse moves it gets; WM_USER reads the
// count. The count is never set back, so a test has to compare it with an earlier reading.
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  static int moves = 0;
  if (m == WM_MOUSEMOVE) ++moves;
  if (m == WM_USER) return moves;
  return DefWindowProcW(h, m, w, l);
}

// The procedure is called directly instead of being installed on the window. The arrow is set
// first, so that the hand afterwards can only come from the call. The count going up by one shows
// that the mouse move was also passed on to g_pfnPreviousLabelProc.
TEST_F(UIUtilityTest, HandCursorOverLinksAndThePreviousProcedure) {
  HWND w = PlainWindow();
  g_pfnPreviousLabelProc = CountingProc;
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  const LRESULT before = CountingProc(w, WM_USER, 0, 0);
  HandCursorSubclassProc(w, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(HandCursorSubclassProc(w, WM_USER, 0, 0), before + 1);
  // The pointer is global; cleared here, it does not lead later tests into CountingProc.
  g_pfnPreviousLabelProc = nullptr;
  DestroyWindow(w);
}

// The parent is placed away from the screen's origin, so screen coordinates that were not
// converted would differ from the expected 10 and 20. MoveChildWindow takes its point in the same
// dialog coordinates that GetChildRectInDialog returns.
TEST_F(UIUtilityTest, ChildRectanglesInDialogCoordinates) {
  HWND parent = PlainWindow();
  SetWindowPos(parent, nullptr, 100, 50, 300, 200, SWP_NOZORDER);
  HWND child = CreateWindowExW(0, u"KVUtilityTestWindow", u"", WS_CHILD, 10, 20, 30, 40, parent, nullptr, nullptr,
                               nullptr);
  RECT r{};
  LONG w = 0, h = 0;
  ASSERT_TRUE(util_.GetChildRectInDialog(parent, child, &r, &w, &h));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  ASSERT_TRUE(util_.MoveChildWindow(child, POINT{5, 6}, 70, 80));
  ASSERT_TRUE(util_.GetChildRectInDialog(parent, child, &r, &w, &h));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 80);
  // Destroying the parent destroys the child window with it.
  DestroyWindow(parent);
}

// Runs without the fixture, so it sets the host's user interface and process facts back itself,
// before and after the loop.
TEST(UIUtility, InterfaceFontFollowsTheUsersLanguage) {
  struct Case {
    LCID locale;
    std::u16string face;
  } cases[] = {
      {0x0409, u"Arial"},         // no resource module: the English face
      {0x0407, u"Arial"},
      {0x0411, u"MS UI Gothic"},  // Japanese
      {0x0804, u"Segoe UI"},      // Chinese, Korean, Thai: the system's message font
      {0x0404, u"Segoe UI"},
      {0x0412, u"Segoe UI"},
      {0x041E, u"Segoe UI"},
  };
  kv::host::ResetUi();
  for (const Case& c : cases) {
    kv::host::SetUserLocale(c.locale);
    // A new utility for each case, made after the locale is set, so nothing from the former locale
    // can carry over.
    CUIUtility utility;
    WCHAR face[kCchUIFontName];
    // Filled with a letter instead of zeros, the buffer shows whether GetUIFontName writes its own
    // terminator.
    std::fill(std::begin(face), std::end(face), u'x');
    utility.GetUIFontName(face);
    EXPECT_EQ(std::u16string(face), c.face) << std::hex << c.locale;
  }
  kv::host::ResetProcessFacts();
}

}  // namespace
