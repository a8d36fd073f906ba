// The walks of the tree pickers over the description's groups, recorded through a sink
// that offers a chosen set of options.
#include <gtest/gtest.h>

#include <set>

#include "platform/modules.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// Records "L<level> <text>" for an insertion and "X<item>" ("X<item>*" with the first
// visible item) for an expansion; offers the keywords it is given, shown as "d:<keyword>".
class RecordingSink : public CGroupTreeSink {
 public:
  explicit RecordingSink(std::set<std::u16string> offered) : offered_(std::move(offered)) {}
  ULONG_PTR InsertItem(int level, LPCWSTR text) override {
    trace.push_back("L" + std::to_string(level) + " " + Narrow(text));
    return ++items_;
  }
  void ExpandItem(ULONG_PTR item, BOOL makeFirstVisible) override {
    trace.push_back("X" + std::to_string(item) + (makeFirstVisible ? "*" : ""));
  }
  BOOL OfferedOptionText(LPCWSTR feature, LPCWSTR option, LPWSTR* text) override {
    queried.insert(Narrow(feature));
    if (!offered_.count(option)) return FALSE;
    *text = NewLocalText((u"d:" + std::u16string(option)).c_str());
    return *text != nullptr;
  }
  std::vector<std::string> trace;
  std::set<std::string> queried;

 private:
  std::set<std::u16string> offered_;
  ULONG_PTR items_ = 0;
};

// The media types and paper sizes of kv4200.gpd.
const std::set<std::u16string> kSampleOptions = {
    u"PLAIN", u"PREPRINTED", u"LETTERHEAD", u"TRANSPARENCY", u"LABELS", u"CARDSTOCK", u"RECYCLED", u"ENVELOPE",
    u"LETTER", u"LEGAL", u"A4", u"A5", u"B5", u"EXECUTIVE", u"ENV_10", u"ENV_DL", u"CUSTOMSIZE"};

TEST(GroupTree, MediaTypesOfTheSampleModel) {
  CXmlRuleEngine engine;
  ASSERT_TRUE(engine.LoadHelperXml(SamplePath().c_str()));
  RecordingSink sink(kSampleOptions);
  EXPECT_TRUE(engine.WalkMediaTypeGroups(sink));
  // Titles are empty without the resource module; the group's root is expanded after
  // each of its children, a subgroup's title at the subgroup's end.
  const std::vector<std::string> want = {
      "L1 ",  "X1*", "L2 d:PLAIN", "X1*", "L2 ", "L3 d:PREPRINTED", "L3 d:LETTERHEAD", "L3 d:RECYCLED", "X3", "X1*",
      "L2 ",  "L3 d:TRANSPARENCY", "L3 d:LABELS", "L3 d:CARDSTOCK", "L3 d:ENVELOPE", "X7", "X1*"};
  EXPECT_EQ(sink.trace, want);
  EXPECT_EQ(sink.queried, (std::set<std::string>{"MediaType"}));
}

TEST(GroupTree, PaperSizesOfTheSampleModelByUnitFamily) {
  CXmlRuleEngine engine;
  ASSERT_TRUE(engine.LoadHelperXml(SamplePath().c_str()));
  struct Case {
    const char16_t* family;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {u"English",
       {"L1 ", "L2 d:LETTER", "L2 d:LEGAL", "L2 d:EXECUTIVE", "X1", "L1 ", "L2 d:ENV_10", "X5", "L1 ",
        "L2 d:CUSTOMSIZE", "X7"}},
      {u"metric",
       {"L1 ", "L2 d:A4", "L2 d:A5", "L2 d:B5", "X1", "L1 ", "L2 d:ENV_DL", "X5", "L1 ", "L2 d:CUSTOMSIZE", "X7"}},
      // No unit family to choose: every size the printer offers.
      {u"",
       {"L1 ", "L2 d:LETTER", "L2 d:LEGAL", "L2 d:EXECUTIVE", "X1", "L1 ", "L2 d:A4", "L2 d:A5", "L2 d:B5", "X5",
        "L1 ", "L2 d:ENV_10", "L2 d:ENV_DL", "X9", "L1 ", "L2 d:CUSTOMSIZE", "X12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.family));
    RecordingSink sink(kSampleOptions);
    BOOL hasGroup = FALSE;
    EXPECT_TRUE(engine.WalkPaperSizeGroups(sink, c.family, &hasGroup));
    EXPECT_TRUE(hasGroup);
    // The borderless sizes are not offered by the sample printer: their subgroup shows no title.
    EXPECT_EQ(sink.trace, c.trace);
  }
}

TEST(GroupTree, TitlesOffersAndOtherGroups) {
  TempDir dir;
  CXmlRuleEngine engine;
  HMODULE strings = LoadLibraryW(Wide(KV_BUILD_MODULE_DIR "/KVTESTMOD.DLL").c_str());
  ASSERT_NE(strings, nullptr);
  engine.m_Utility.m_hResourceModule = strings;
  ASSERT_TRUE(engine.LoadHelperXml(
      dir.Write("g.xml",
                Model("<groups>"
                      "<group><groupname>Other</groupname><resource_id>1</resource_id><name>PLAIN</name></group>"
                      "<group><groupname>PaperType</groupname><resource_id>1</resource_id>"
                      "<name>GLOSSY</name><subgroup><resource_id>2</resource_id><name>GLOSSY</name></subgroup>"
                      "<name>PLAIN</name></group>"
                      "<group><groupname>PaperSize</groupname>"
                      "<subgroup><resource_id>17</resource_id><name type=\"Metric\">A4</name>"
                      "<name>LETTER</name><name type=\"All\">CUSTOMSIZE</name></subgroup>"
                      "<subgroup><resource_id>2</resource_id><name type=\"Metric\">A4</name></subgroup>"
                      "</group></groups>"))
          .c_str()));
  RecordingSink media({u"PLAIN", u"A4", u"LETTER", u"CUSTOMSIZE"});
  engine.WalkMediaTypeGroups(media);
  // A media type the printer does not offer adds no item; an empty subgroup keeps its title.
  EXPECT_EQ(media.trace, (std::vector<std::string>{"L1 One", "X1*", "X1*", "L2 Two", "X2", "X1*", "L2 d:PLAIN", "X1*"}));

  RecordingSink sizes({u"PLAIN", u"A4", u"LETTER", u"CUSTOMSIZE"});
  BOOL hasGroup = FALSE;
  engine.WalkPaperSizeGroups(sizes, u"English", &hasGroup);
  // A size without a type is listed only when there is no unit family; a subgroup whose
  // sizes are all of another family shows neither title nor sizes.
  EXPECT_EQ(sizes.trace, (std::vector<std::string>{"L1 Seventeen", "L2 d:CUSTOMSIZE", "X1"}));
  EXPECT_TRUE(hasGroup);
  engine.m_Utility.m_hResourceModule = nullptr;
  FreeLibrary(strings);
}

TEST(GroupTree, WithoutGroups) {
  TempDir dir;
  CXmlRuleEngine engine;
  RecordingSink sink(kSampleOptions);
  BOOL hasGroup = TRUE;
  EXPECT_TRUE(engine.WalkPaperSizeGroups(sink, u"English", &hasGroup));  // not loaded at all
  EXPECT_FALSE(hasGroup);
  ASSERT_TRUE(engine.LoadHelperXml(
      dir.Write("n.xml", Model("<groups><group><groupname>PaperType</groupname></group></groups>")).c_str()));
  EXPECT_TRUE(engine.WalkPaperSizeGroups(sink, u"English", &hasGroup));
  EXPECT_FALSE(hasGroup);
  EXPECT_TRUE(engine.WalkMediaTypeGroups(sink));
  EXPECT_TRUE(sink.trace.empty());
}

}  // namespace
