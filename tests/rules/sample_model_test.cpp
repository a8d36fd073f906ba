// Each sample model description against its printer description: every feature and option
// its rules name exists (a misspelt keyword would make a rule silently do nothing), and
// every macro it names is there.
#include <gtest/gtest.h>

#include <set>

#include "printcore/core_driver.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// Subjects of the evaluator and the custom-size dialog's feature, which are no printer features.
const std::set<std::string> kPseudoFeatures = {"LocaleID", "PrintQualityImport", "PrintQualityExport", "CustomSize"};

// A sample driver's folder and the name its two descriptions share.
struct Sample {
  const char* folder;
  const char* model;
};

class SampleModel : public ::testing::TestWithParam<Sample> {
 protected:
  void SetUp() override {
    const auto dir = SampleDir().parent_path() / GetParam().folder;
    const std::string model = GetParam().model;
    ASSERT_TRUE(engine_.LoadHelperXml(Wide((dir / (model + ".xml")).string()).c_str()));
    driver_ = kv::printcore::CoreDriver::Load(dir / (model + ".gpd"));
  }
  const kv::printcore::Feature* FindFeature(const std::string& keyword) {
    for (const auto& f : driver_->description().features)
      if (kv_stricmp(f.keyword.c_str(), keyword.c_str()) == 0) return &f;
    return nullptr;
  }
  // Records a feature (and option) the description names that the printer description
  // does not know.
  void Check(const std::string& feature, const std::string* option, const std::string& where) {
    if (kPseudoFeatures.count(feature)) return;
    const kv::printcore::Feature* f = FindFeature(feature);
    if (!f) {
      unknown_.insert(where + ": " + feature);
      return;
    }
    if (option && f->FindOption(*option) < 0) unknown_.insert(where + ": " + feature + "." + *option);
  }
  std::vector<std::string> Texts(const char16_t* pattern, IXMLDOMNode* from = nullptr) {
    std::vector<std::string> out;
    IXMLDOMNodeList* raw = nullptr;
    if (!SelectXmlList(from ? from : engine_.m_pDocument, pattern, &raw)) return out;
    CXmlRef<IXMLDOMNodeList> list(raw);
    for (LONG i = 0; i < Length(list.get()); ++i) {
      CXmlRef<IXMLDOMNode> node(Item(list.get(), i));
      CXmlText text;
      GetXmlText(node.get(), &text);
      out.push_back(Narrow(text.c_str()));
    }
    return out;
  }
  static std::pair<std::string, std::string> Split(const std::string& text) {
    size_t dot = text.find('.');
    return dot == std::string::npos ? std::make_pair(text, std::string()) : std::make_pair(text.substr(0, dot), text.substr(dot + 1));
  }

  CXmlRuleEngine engine_;
  std::shared_ptr<kv::printcore::CoreDriver> driver_;
  std::set<std::string> unknown_;
};

TEST_P(SampleModel, NamesOnlyFeaturesAndOptionsOfThePrinter) {
  for (const char16_t* verb : {u"//macros//select_option", u"//macros//enable_option", u"//macros//disable_option",
                               u"//macros//hide_option", u"//presets/*/setting", u"//DeviceSettings/*/setting"}) {
    for (const std::string& text : Texts(verb)) {
      auto [feature, option] = Split(text);
      if (feature == "Duplex" && option == "TRUE") continue;  // a quick set that wants two-sided printing
      Check(feature, &option, Narrow(verb));
    }
  }
  for (const char16_t* verb : {u"//macros//enable", u"//macros//disable", u"//macros//hide", u"//features/feature/name"})
    for (const std::string& feature : Texts(verb)) Check(feature, nullptr, Narrow(verb));

  IXMLDOMNodeList* raw = nullptr;
  ASSERT_TRUE(SelectXmlList(engine_.m_pDocument, u"//macros//switch", &raw));
  CXmlRef<IXMLDOMNodeList> switches(raw);
  ASSERT_GT(Length(switches.get()), 10);
  for (LONG i = 0; i < Length(switches.get()); ++i) {
    CXmlRef<IXMLDOMNode> choice(Item(switches.get(), i));
    std::string subject = Narrow(Text(choice.get()));
    Check(subject, nullptr, "switch");
    if (kPseudoFeatures.count(subject)) continue;
    for (const std::string& option : Texts(u"case/name", choice.get())) Check(subject, &option, "case");
  }
  for (const std::string& paper : Texts(u"//BorderlessSettings/Borderless/*[0]")) Check("PaperSize", &paper, "borderless");
  for (const std::string& paper : Texts(u"//BorderlessSettings/Borderless/Paper")) Check("PaperSize", &paper, "borderless");
  for (const std::string& media : Texts(u"//groups/group[groupname = \"PaperType\"]//name"))
    Check("MediaType", &media, "media group");
  for (const std::string& paper : Texts(u"//groups/group[groupname = \"PaperSize\"]//name"))
    Check("PaperSize", &paper, "paper-size group");
  // The unit family of a listed paper is an option of the picker's feature, or All.
  const std::vector<std::string> types = Texts(u"//groups/group[groupname = \"PaperSize\"]//name/@type");
  EXPECT_FALSE(types.empty());
  for (const std::string& type : types)
    if (type != "All") Check("KVPaperSizeTreeviewPopup", &type, "paper-size type");
  EXPECT_TRUE(unknown_.empty()) << ::testing::PrintToString(unknown_);
}

TEST_P(SampleModel, EveryMacroItNamesExists) {
  std::set<std::string> missing;
  auto exists = [&](const std::string& name) {
    CXmlRef<IXMLDOMNode> node;
    return engine_.FindXmlNodeByName(engine_.m_pMacros, Wide(name).c_str(), node.Out()) != FALSE;
  };
  for (const std::string& name : Texts(u"//features/feature/macro_name"))
    if (!exists(name)) missing.insert("feature: " + name);
  for (const std::string& name : Texts(u"//events/event/macro_name"))
    if (!exists(name)) missing.insert("event: " + name);
  for (const std::string& name : Texts(u"//macros//call")) {
    if (exists(name)) continue;
    // A call that names no macro runs the macros of the feature its second piece names.
    size_t first = name.find('_'), second = name.find('_', first + 1);
    std::string feature = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!FindFeature(feature)) missing.insert("call: " + name);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleModel,
                         ::testing::Values(Sample{"kvpcl6", "kv4200"}, Sample{"kvgl2", "kvpl800"}),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.model); });

}  // namespace
