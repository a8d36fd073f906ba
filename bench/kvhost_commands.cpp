// kvhost's commands as a person runs them, each process's CPU time beside that of
// `kvhost load` (the process starting, loading the plug-in and creating its objects) in
// the same run: the preferences sheet pressed OK, a printer's installation, its default
// device mode and one of its capability lists.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/bench_support.h"

namespace {

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  const std::string& folder = kvbench::SampleState();
  for (auto _ : state) {
    const double seconds = kvbench::RunKvhost(state, folder, args);
    if (seconds < 0) break;
    state.SetIterationTime(seconds);
  }
}

void Load(benchmark::State& state) { Measure(state, {"load"}); }

void BM_PrefsOk(benchmark::State& state) { Measure(state, {"prefs", "ok"}); }
void BM_Devmode(benchmark::State& state) { Measure(state, {"devmode", "KV4200"}); }
void BM_Caps(benchmark::State& state) { Measure(state, {"caps", "KV4200", "DC_PAPERNAMES"}); }

void BM_PrinterAdd(benchmark::State& state) {
  const std::string& folder = kvbench::SampleState();
  const std::string driver = kvbench::SampleDriverFolder();
  for (auto _ : state) {
    const double seconds = kvbench::RunKvhost(state, folder, {"printer", "add", "Bench", "--driver", driver});
    if (seconds < 0) break;
    state.SetIterationTime(seconds);
    state.PauseTiming();
    kvbench::RunKvhost(state, folder, {"printer", "remove", "Bench"});
    state.ResumeTiming();
  }
}

// Each figure has its floor beside it under the name the ratios pair it by.
#define KV_KVHOST_BENCH(fn)                                     \
  BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond); \
  BENCHMARK(Load)->Name(#fn "Floor")->UseManualTime()->Unit(benchmark::kMillisecond)

KV_KVHOST_BENCH(BM_PrefsOk);
KV_KVHOST_BENCH(BM_PrinterAdd);
KV_KVHOST_BENCH(BM_Devmode);
KV_KVHOST_BENCH(BM_Caps);

}  // namespace

BENCHMARK_MAIN();
