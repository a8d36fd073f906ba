// The plug-in's private device mode converted and then merged for the sample printer, as
// the core driver asks whenever a device mode crosses it, beside a memcpy of the block.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/driver_utility.h"
#include "core/private_devmode.h"
#include "fuzz/fuzz_support.h"
#include "platform/devmode.h"
#include "platform/winspool.h"

namespace {

struct Blocks {
  HANDLE printer = nullptr;
  DEVMODEW pub{};
  std::vector<uint8_t> in, out;
};

OEMDMPARAM Param(Blocks& b) {
  OEMDMPARAM p{};
  p.cbSize = sizeof p;
  p.hPrinter = b.printer;
  p.hModule = reinterpret_cast<HANDLE>(0x20);
  p.pPublicDMIn = &b.pub;
  p.pPublicDMOut = &b.pub;
  p.pOEMDMIn = b.in.data();
  p.pOEMDMOut = b.out.data();
  p.cbBufSize = kPrivateDevModeSize;
  return p;
}

Blocks& Sample() {
  static Blocks b = [] {
    Blocks s;
    s.printer = kvfuzz::InstallSamplePrinter(u"KV4200", true);
    // What the device last reported of its media; the fix-ups read it on every call.
    DWORD none = 0;
    SetPrinterDataW(s.printer, u"CombinedMediaStatus", REG_DWORD, reinterpret_cast<LPBYTE>(&none), sizeof none);
    s.pub.dmSize = sizeof(DEVMODEW);
    s.pub.dmSpecVersion = DM_SPECVERSION;
    s.pub.dmPaperSize = DMPAPER_A4;
    s.pub.dmOrientation = DMORIENT_PORTRAIT;
    s.in.assign(kPrivateDevModeSize, 0);
    s.out.assign(kPrivateDevModeSize, 0);
    CDriverUtility utility;
    OEMDMPARAM p = Param(s);
    p.pOEMDMOut = s.in.data();
    if (!HandleOemDevMode(&utility, OEMDM_DEFAULT, &p)) std::abort();
    return s;
  }();
  return b;
}

void BM_PrivateDevModeConvertMerge(benchmark::State& state) {
  Blocks& b = Sample();
  CDriverUtility utility;
  for (auto _ : state) {
    OEMDMPARAM p = Param(b);
    if (!HandleOemDevMode(&utility, OEMDM_CONVERT, &p) || !HandleOemDevMode(&utility, OEMDM_MERGE, &p)) {
      state.SkipWithError("the device mode does not convert and merge");
      break;
    }
    benchmark::DoNotOptimize(b.out.data());
  }
}

void BM_PrivateDevModeConvertMergeFloor(benchmark::State& state) {
  Blocks& b = Sample();
  for (auto _ : state) {
    std::memcpy(b.out.data(), b.in.data(), kPrivateDevModeSize);
    benchmark::DoNotOptimize(b.out.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PrivateDevModeConvertMerge);
BENCHMARK(BM_PrivateDevModeConvertMergeFloor);

}  // namespace

BENCHMARK_MAIN();
