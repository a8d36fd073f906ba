// Shared by the tests of the macro executor, the print-quality evaluator and the rule
// pop-ups: a rule engine loaded from a small description or the sample model's, and the
// core driver's document tree of the sample printer with its notification log.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printcore/core_driver.h"
#include "rules/xml_rule_engine.h"
#include "unique_temp.h"

namespace kvtest::rules {

inline std::string SampleFile(const char* name) {
  return std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6/" + name;
}

inline std::u16string Wide(std::string_view s) { return std::u16string(s.begin(), s.end()); }

inline std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A whole description around the entries of its features, macros and events lists.
inline std::string Description(std::string_view features, std::string_view macros, std::string_view events = "") {
  std::string xml = "<?xml version=\"1.0\"?><device><software><component><name>Quorl</name></component>"
                    "</software><helper><features>";
  xml += features;
  xml += "</features><macros>";
  xml += macros;
  xml += "</macros><events>";
  xml += events;
  xml += "</events></helper></device>";
  return xml;
}

// <macro><name>name</name>body</macro>
inline std::string Macro(std::string_view name, std::string_view body) {
  return "<macro><name>" + std::string(name) + "</name>" + std::string(body) + "</macro>";
}

// <feature><name>name</name><macro_name>...</macro_name>...</feature>
inline std::string Feature(std::string_view name, const std::vector<std::string>& macros) {
  std::string xml = "<feature><name>" + std::string(name) + "</name>";
  for (const auto& m : macros) xml += "<macro_name>" + m + "</macro_name>";
  return xml + "</feature>";
}

// The rule engine and the sample printer's document tree.
class RuleEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = kv::printcore::CoreDriver::Load(SampleFile("kv4200.gpd"));
    tree_ = driver_->OpenTree(kv::printcore::TreeKind::Document);
    param_ = tree_->param();
  }

  // Loads a description written to a file of the test's own; true when it is usable.
  bool Load(const std::string& xml) {
    const auto path = kvtest::UniqueTempPath("rules");
    std::ofstream(path, std::ios::binary) << xml;
    const bool loaded = engine_.LoadHelperXml(Wide(path.string()).c_str()) != FALSE;
    std::filesystem::remove(path);  // the engine holds the document it read
    return loaded;
  }
  bool LoadSample() { return engine_.LoadHelperXml(Wide(SampleFile("kv4200.xml")).c_str()) != FALSE; }

  OPTITEM& Item(const char* keyword) { return *tree_->FindItem(keyword); }
  LONG Opt(const char* feature, const char* option) {
    return driver_->description().Find(feature)->FindOption(option);
  }
  BYTE OptionFlags(const char* feature, const char* option) {
    return Item(feature).pOptType->pOptParam[Opt(feature, option)].Flags;
  }
  // The tree's current option of the feature, as the core driver holds it.
  std::string Current(const char* feature) {
    const auto& desc = driver_->description();
    const auto* f = desc.Find(feature);
    const int index = tree_->settings().Get(static_cast<int>(f - desc.features.data()));
    return f->options[static_cast<size_t>(index)].keyword;
  }
  // Selects an option as the user would, through the core driver, and clears the log.
  void Choose(const char* feature, const char* option) {
    OPTITEM& item = Item(feature);
    const DWORD previous = static_cast<DWORD>(item.Sel);
    item.Sel = Opt(feature, option);
    param_->poemuiobj->pOemUIProcs->DrvUpdateUISetting(param_->poemuiobj, &item, previous, OEMCUIP_DOCPROP);
    driver_->ClearNotifications();
  }
  const std::vector<kv::printcore::Notification>& Log() const { return driver_->Notifications(); }
  void ClearLog() { driver_->ClearNotifications(); }

  std::shared_ptr<kv::printcore::CoreDriver> driver_;
  std::unique_ptr<kv::printcore::OptionTree> tree_;
  POEMCUIPPARAM param_ = nullptr;
  CXmlRuleEngine engine_;
};

}  // namespace kvtest::rules
