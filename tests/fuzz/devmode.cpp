// Device modes as the core driver is handed them (by applications, and as the printer
// stores them): any bytes merge into a valid device mode of the sample printer, its plug-in
// merging or converting its own part, or are refused with the device mode unchanged; what
// comes out merges again, and the capabilities answer for it within the counted entries.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/devmode.h"
#include "platform/wingdi.h"
#include "printcore/printer_driver.h"

namespace {

constexpr char16_t kPrinter[] = u"KV4200";
std::unique_ptr<kv::printcore::PrinterDriver> g_driver;
std::vector<uint8_t> g_default;

size_t Sizes(const std::vector<uint8_t>& dm) {
  const auto* d = reinterpret_cast<const DEVMODEW*>(dm.data());
  return size_t{d->dmSize} + d->dmDriverExtra;
}

void Capabilities(const std::vector<uint8_t>& dm) {
  for (WORD cap : {DC_PAPERS, DC_BINS, DC_BINNAMES, DC_MEDIATYPES, DC_ENUMRESOLUTIONS, DC_COPIES, DC_DUPLEX}) {
    const auto* d = reinterpret_cast<const DEVMODEW*>(dm.data());
    const DWORD count = g_driver->DeviceCapabilities(cap, nullptr, d);
    if (count == GDI_ERROR || count == 0 || count > 4096) continue;
    // Room for the widest entries (names of 64 characters), with a guard after them.
    std::vector<uint8_t> out(count * 128 + 64, 0xA5);
    const DWORD filled = g_driver->DeviceCapabilities(cap, out.data(), d);
    if (filled != GDI_ERROR && filled > count) kvfuzz::Fail("more entries filled than counted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HANDLE printer = kvfuzz::InstallSamplePrinter(kPrinter);
  std::string error;
  g_driver = kv::printcore::PrinterDriver::Open(printer, kPrinter, &error);
  if (!g_driver || !g_driver->DefaultDevmode(g_default, &error)) kvfuzz::Fail(error.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> in(data, data + size);
  std::vector<uint8_t> dm = g_default;
  if (!g_driver->MergeDevmode(dm, reinterpret_cast<const DEVMODEW*>(in.data()), in.size())) {
    if (dm != g_default) kvfuzz::Fail("a refused device mode changed the one it was merged into");
    return 0;
  }
  if (dm.size() != g_default.size() || Sizes(dm) != dm.size()) kvfuzz::Fail("the merged device mode changed its size");
  std::vector<uint8_t> again = g_default;
  if (!g_driver->MergeDevmode(again, reinterpret_cast<const DEVMODEW*>(dm.data()), dm.size()))
    kvfuzz::Fail("a merged device mode does not merge again");
  Capabilities(dm);
  return 0;
}
