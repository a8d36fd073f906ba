// Reading a printer description grows with its options and features, not with their
// square: descriptions of many options and of many constrained features, beside a floor
// that only walks the same text line by line.
#include <benchmark/benchmark.h>

#include <string>

#include "printcore/gpd_parser.h"

namespace {

// One feature holds n options; with n = 3 they are O0, O1 and O2. The default names O0, so n must
// be at least 1 for it to exist.
std::string ManyOptions(int n) {
  std::string text = "*GPDFileName: \"bench.gpd\"\n*Feature: Big { *Name: \"Big\" *DefaultOption: O0\n";
  for (int i = 0; i < n; ++i) text += "  *Option: O" + std::to_string(i) + " { *Name: \"Option\" }\n";
  return text + "}\n";
}

// Option b of each feature constrains option a of the next, and the modulo closes the ring: with n
// = 3, F2 points back to F0, so no constraint names an undefined feature.
std::string ManyFeatures(int n) {
  std::string text = "*GPDFileName: \"bench.gpd\"\n";
  for (int i = 0; i < n; ++i)
    text += "*Feature: F" + std::to_string(i) + " { *DefaultOption: a *Option: a { } *Option: b { *Constraints: F" +
            std::to_string((i + 1) % n) + ".a } }\n";
  return text;
}

void Floor(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // The count has to be consumed, or the compiler could drop the walk and leave an empty loop to
    // time.
    benchmark::DoNotOptimize(lines);
  }
}

void BM_ManyOptions(benchmark::State& state) {
  const std::string text = ManyOptions(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kv::printcore::ParseGpdText(text, "bench.gpd"));
}
void BM_ManyOptionsFloor(benchmark::State& state) { Floor(state, ManyOptions(static_cast<int>(state.range(0)))); }
void BM_ManyFeatures(benchmark::State& state) {
  const std::string text = ManyFeatures(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kv::printcore::ParseGpdText(text, "bench.gpd"));
}
void BM_ManyFeaturesFloor(benchmark::State& state) { Floor(state, ManyFeatures(static_cast<int>(state.range(0)))); }

// The two sizes lie a factor of ten apart: linear reading takes about ten times as long for the
// larger one, quadratic reading about a hundred times.
BENCHMARK(BM_ManyOptions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyOptionsFloor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyFeatures)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyFeaturesFloor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
