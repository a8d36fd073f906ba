// A change of a feature on the open document tree of the sample printer. The media type
// with the macros its model description lists for it, beside the core driver's change
// alone; and on a printer description ten times the sample's size (ten times its
// features, options and constraints), its reading and the core driver's change beside the
// sample's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "rules/xml_rule_engine.h"
#include "support/bench_support.h"

namespace {

namespace fs = std::filesystem;
using kv::printcore::CoreDriver;
using kv::printcore::OptionTree;
using kv::printcore::TreeKind;

const fs::path kSampleFolder = fs::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6";

// The sample's description with nine times its features again: each of three options,
// every other one constraining its neighbour.
const fs::path& TenfoldDescription() {
  static const fs::path path = [] {
    const fs::path folder = kvbench::NewStateFolder("tenfold");
    for (const char* name : {"kv4200.gpd", "kvfamily.gpd"}) fs::copy_file(kSampleFolder / name, folder / name);
    const auto sample = kv::printcore::ParseGpdFile(kSampleFolder / "kv4200.gpd");
    const size_t extra = sample.features.size() * 9;
    std::ofstream out(folder / "kv4200.gpd", std::ios::app);
    for (size_t i = 0; i < extra; ++i) {
      out << "*Feature: KVBench" << i << "\n{\n    *Name: \"Bench " << i << "\"\n    *DefaultOption: A\n";
      for (const char* option : {"A", "B", "C"}) {
        out << "    *Option: " << option << "\n    {\n        *Name: \"" << option << "\"\n";
        if (i % 2 == 0 && option[0] == 'C') out << "        *Constraints: KVBench" << (i + 1) % extra << ".A\n";
        out << "    }\n";
      }
      out << "}\n";
    }
    return folder / "kv4200.gpd";
  }();
  return path;
}

// An open document tree of a printer description.
struct Sheet {
  explicit Sheet(const fs::path& description)
      : driver(CoreDriver::Load(description)), tree(driver->OpenTree(TreeKind::Document)), param(tree->param()) {}

  // Selects the option as the user would, through the core driver's notification.
  void Choose(const char* feature, const char* option) {
    OPTITEM& item = *tree->FindItem(feature);
    const DWORD previous = static_cast<DWORD>(item.Sel);
    item.Sel = driver->description().Find(feature)->FindOption(option);
    param->poemuiobj->pOemUIProcs->DrvUpdateUISetting(param->poemuiobj, &item, previous, OEMCUIP_DOCPROP);
    driver->ClearNotifications();
  }

  std::shared_ptr<CoreDriver> driver;
  std::unique_ptr<OptionTree> tree;
  POEMCUIPPARAM param;
};

// Media types whose macros change other features and make no pop-up.
constexpr const char* kMedia[] = {"CARDSTOCK", "PLAIN"};

void BM_MediaTypeChange(benchmark::State& state) {
  Sheet sheet(kSampleFolder / "kv4200.gpd");
  CXmlRuleEngine engine;
  const std::string model = (kSampleFolder / "kv4200.xml").string();
  if (!engine.LoadHelperXml(std::u16string(model.begin(), model.end()).c_str())) {
    state.SkipWithError("the model description does not load");
    return;
  }
  size_t turn = 0;
  for (auto _ : state) {
    sheet.Choose("MediaType", kMedia[turn++ % 2]);
    engine.RunFeatureMacros(u"MediaType", nullptr, sheet.param);
  }
}

void ChangeMediaType(benchmark::State& state, const fs::path& description) {
  Sheet sheet(description);
  size_t turn = 0;
  for (auto _ : state) sheet.Choose("MediaType", kMedia[turn++ % 2]);
}

void BM_MediaTypeChangeFloor(benchmark::State& state) { ChangeMediaType(state, kSampleFolder / "kv4200.gpd"); }
void BM_FeatureChangeTenfold(benchmark::State& state) { ChangeMediaType(state, TenfoldDescription()); }
void BM_FeatureChangeTenfoldFloor(benchmark::State& state) { ChangeMediaType(state, kSampleFolder / "kv4200.gpd"); }

void Parse(benchmark::State& state, const fs::path& description) {
  for (auto _ : state) benchmark::DoNotOptimize(kv::printcore::ParseGpdFile(description));
}
void BM_DescriptionReadTenfold(benchmark::State& state) { Parse(state, TenfoldDescription()); }
void BM_DescriptionReadTenfoldFloor(benchmark::State& state) { Parse(state, kSampleFolder / "kv4200.gpd"); }

BENCHMARK(BM_MediaTypeChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MediaTypeChangeFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeatureChangeTenfold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeatureChangeTenfoldFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DescriptionReadTenfold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionReadTenfoldFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
