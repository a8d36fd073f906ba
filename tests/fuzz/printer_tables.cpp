// The printer data the device capabilities answer from (the core driver's tray-form
// table, the tray and media tables installation writes, the combined-media switch and the
// input-slot names): whatever they hold, a caller that asks for the count and then hands
// a buffer of exactly that many entries gets at most that many back, within its buffer,
// for the printer's device mode and for one that says it is for the PostScript driver.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/private_devmode.h"
#include "fuzz/fuzz_support.h"
#include "platform/devmode.h"
#include "platform/wingdi.h"
#include "platform/winspool.h"
#include "printcore/printer_driver.h"

namespace {

constexpr char16_t kPrinter[] = u"KV4200";
HANDLE g_printer = nullptr;
std::unique_ptr<kv::printcore::PrinterDriver> g_driver;

struct Value {
  const char16_t* name;
  DWORD type;
};
// Each record of the input: one byte choosing the value (its low bits) and whether it is
// written or deleted (its high bit), two bytes of length, the data.
constexpr Value kValues[] = {
    {u"TrayFormTable", REG_BINARY},           {u"KVTrayCount", REG_DWORD},         {u"KVTRAYINFOREGDATA", REG_BINARY},
    {u"KVMediaCount", REG_DWORD},             {u"KVMEDIAINFOREGDATA", REG_BINARY}, {u"CombinedMediaStatus", REG_DWORD},
    {u"InputSlotDisplayNames", REG_MULTI_SZ}, {u"KVMInputSlotHCIMap", REG_MULTI_SZ},
};
constexpr size_t kValueCount = sizeof(kValues) / sizeof(kValues[0]);

struct Capability {
  WORD id;
  size_t entry;  // bytes per entry
};
constexpr Capability kCapabilities[] = {
    {DC_BINS, sizeof(WORD)},      {DC_BINNAMES, 24 * sizeof(WCHAR)},       {DC_MEDIATYPES, sizeof(DWORD)},
    {DC_MEDIATYPENAMES, 64 * sizeof(WCHAR)}, {DC_PAPERS, sizeof(WORD)}, {DC_PAPERNAMES, 64 * sizeof(WCHAR)},
};

// Asks as an application does, with a guard after the buffer that must stay untouched.
void Ask(const Capability& cap, const DEVMODEW* dm) {
  const DWORD count = g_driver->DeviceCapabilities(cap.id, nullptr, dm);
  if (count == GDI_ERROR || count == 0) return;
  if (count > 100000) kvfuzz::Fail("an implausible count");
  constexpr size_t kGuard = 64;
  std::vector<uint8_t> buffer(count * cap.entry + kGuard, 0xA5);
  const DWORD filled = g_driver->DeviceCapabilities(cap.id, buffer.data(), dm);
  if (filled != GDI_ERROR && filled > count) kvfuzz::Fail("more entries filled than counted");
  for (size_t i = buffer.size() - kGuard; i < buffer.size(); ++i)
    if (buffer[i] != 0xA5) kvfuzz::Fail("written past the counted entries");
}

// The values as the installation left them, put back after each input.
struct Saved {
  bool present = false;
  DWORD type = 0;
  std::vector<uint8_t> data;
};
std::vector<Saved> g_saved;
std::vector<uint8_t> g_devmode, g_postscript;

Saved Read(const char16_t* name) {
  Saved s;
  DWORD needed = 0;
  GetPrinterDataW(g_printer, const_cast<LPWSTR>(name), &s.type, nullptr, 0, &needed);
  s.data.resize(needed);
  s.present = GetPrinterDataW(g_printer, const_cast<LPWSTR>(name), &s.type, s.data.data(), needed, &needed) ==
              ERROR_SUCCESS;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_printer = kvfuzz::InstallSamplePrinter(kPrinter);
  std::string error;
  g_driver = kv::printcore::PrinterDriver::Open(g_printer, kPrinter, &error);
  if (!g_driver || !g_driver->DefaultDevmode(g_devmode, &error)) kvfuzz::Fail(error.c_str());
  for (const Value& v : kValues) g_saved.push_back(Read(v.name));
  // The plug-in's part records the page-description language of the driver it was made
  // for; a device mode carried over from the PostScript driver says 3.
  g_postscript = g_devmode;
  const auto* dm = reinterpret_cast<const DEVMODEW*>(g_devmode.data());
  const size_t at = g_driver->PluginOffset(0) + offsetof(PrivateDevMode, dwPdlType);
  const DWORD postscript = 3;
  if (at + sizeof(DWORD) > size_t{dm->dmSize} + dm->dmDriverExtra) kvfuzz::Fail("no plug-in part");
  std::memcpy(g_postscript.data() + at, &postscript, sizeof(DWORD));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  while (pos + 3 <= size) {
    const uint8_t choice = data[pos];
    const size_t length = std::min<size_t>(data[pos + 1] | (data[pos + 2] << 8), size - pos - 3);
    pos += 3;
    const Value& v = kValues[choice % kValueCount];
    if (choice & 0x80) {
      DeletePrinterDataW(g_printer, const_cast<LPWSTR>(v.name));
    } else {
      SetPrinterDataW(g_printer, const_cast<LPWSTR>(v.name), v.type, const_cast<uint8_t*>(data + pos),
                      static_cast<DWORD>(length));
    }
    pos += length;
  }
  for (const Capability& cap : kCapabilities) {
    Ask(cap, nullptr);
    Ask(cap, reinterpret_cast<const DEVMODEW*>(g_postscript.data()));
  }
  for (size_t i = 0; i < kValueCount; ++i) {
    LPWSTR name = const_cast<LPWSTR>(kValues[i].name);
    if (g_saved[i].present) {
      SetPrinterDataW(g_printer, name, g_saved[i].type, g_saved[i].data.data(),
                      static_cast<DWORD>(g_saved[i].data.size()));
    } else {
      DeletePrinterDataW(g_printer, name);
    }
  }
  return 0;
}
