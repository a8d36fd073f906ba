// Device modes as applications hand them to the core driver and as the printer stores
// them: any bytes, in a buffer as large as the device mode says it is, are merged into a
// valid device mode of the sample printer (or refused), and what comes out reads again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/devmode.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "platform/winuser.h"

namespace {

constexpr char16_t kPrinter[] = u"KV4200";
HANDLE g_printer = nullptr;
LONG g_size = 0;

LPWSTR Name() { return const_cast<LPWSTR>(kPrinter); }

// The size the device mode claims, when its header is there.
size_t Claimed(const std::vector<uint8_t>& dm) {
  if (dm.size() < offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD)) return 0;
  WORD size = 0, extra = 0;
  std::memcpy(&size, dm.data() + offsetof(DEVMODEW, dmSize), sizeof(WORD));
  std::memcpy(&extra, dm.data() + offsetof(DEVMODEW, dmDriverExtra), sizeof(WORD));
  return size_t{size} + extra;
}

// Merges the device mode in; checks and answers what the driver wrote (empty when refused).
std::vector<uint8_t> Merge(const std::vector<uint8_t>* in) {
  std::vector<uint8_t> out(static_cast<size_t>(g_size));
  const LONG rc = DocumentPropertiesW(nullptr, g_printer, Name(), reinterpret_cast<LPDEVMODEW>(out.data()),
                                      in ? reinterpret_cast<LPDEVMODEW>(const_cast<uint8_t*>(in->data())) : nullptr,
                                      DM_OUT_BUFFER | (in ? DM_IN_BUFFER : 0));
  if (rc != IDOK) return {};
  if (Claimed(out) != out.size()) kvfuzz::Fail("the written device mode's sizes are not the size answered");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_printer = kvfuzz::InstallSamplePrinter(kPrinter);
  g_size = DocumentPropertiesW(nullptr, g_printer, Name(), nullptr, nullptr, 0);
  if (g_size < static_cast<LONG>(sizeof(DEVMODEW))) kvfuzz::Fail("no device-mode size");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> in(data, data + size);
  // The caller's buffer holds what the device mode says it holds.
  const size_t floor = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  if (in.size() < floor) in.resize(floor, 0);
  if (Claimed(in) > in.size()) in.resize(Claimed(in), 0);

  const std::vector<uint8_t> merged = Merge(&in);
  if (!merged.empty()) {
    const std::vector<uint8_t> again = Merge(&merged);
    if (again.empty()) kvfuzz::Fail("the driver refuses a device mode it wrote");
  }
  // The same bytes as the user's stored device mode, which every later call starts from.
  PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(in.data())};
  if (SetPrinterW(g_printer, 9, reinterpret_cast<LPBYTE>(&info), 0)) {
    Merge(nullptr);
    DeviceCapabilitiesW(kPrinter, nullptr, DC_PAPERS, nullptr, nullptr);
    DeviceCapabilitiesW(kPrinter, nullptr, DC_BINS, nullptr, nullptr);
    PRINTER_INFO_9W none{nullptr};
    SetPrinterW(g_printer, 9, reinterpret_cast<LPBYTE>(&none), 0);
  }
  return 0;
}
