// The sample printer's model description loaded by the rule engine (its DOM document read
// and the lists of its entries selected), beside libxml2 reading the same file and
// evaluating the same queries as XPath in one context.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <string>

#include "rules/xml_rule_engine.h"

namespace {

const std::string kSample = std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6/kv4200.xml";

// The engine's queries after the component's, in the order it asks them.
constexpr const char* kLists[] = {
    "//helper/events/event",          "//helper/features/feature",         "//helper/macros/macro",
    "//helper/presets/preset",        "//helper/presets/presetenglish",    "//helper/presets/presetenglish",
    "//helper/JobUIEventInfo/JobUIEvent", "//helper/BorderlessSettings/Borderless", "//helper/macros/macro",
    "//helper/DocUISettings/DocSetting", "//helper/PmlOIDs/pmldata",       "//helper/DeviceSettings/englishsetting",
    "//helper/DeviceSettings/englishsetting", "//helper/LFXRollSheetData", "//helper/LFXDeviceSetting/RollWidth",
    "//helper/LFXDeviceSetting/RollType", "//helper/groups/group"};

void BM_ModelDescriptionLoad(benchmark::State& state) {
  CXmlRuleEngine engine;
  const std::u16string path(kSample.begin(), kSample.end());
  for (auto _ : state) {
    if (!engine.LoadHelperXml(path.c_str())) {
      state.SkipWithError("the sample model description does not load");
      break;
    }
  }
}

void BM_ModelDescriptionLoadFloor(benchmark::State& state) {
  auto eval = [](xmlXPathContextPtr ctx, const char* query) {
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(query), ctx);
    xmlNodePtr first = r && r->nodesetval && r->nodesetval->nodeNr ? r->nodesetval->nodeTab[0] : nullptr;
    xmlXPathFreeObject(r);
    return first;
  };
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadFile(kSample.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    ctx->node = eval(ctx,
                     "device/software/component[translate(name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ',"
                     " 'abcdefghijklmnopqrstuvwxyz') = 'quorl']");
    for (const char* query : kLists) benchmark::DoNotOptimize(eval(ctx, query));
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
  }
}

BENCHMARK(BM_ModelDescriptionLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelDescriptionLoadFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
