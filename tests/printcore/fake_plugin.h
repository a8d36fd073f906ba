// A plug-in module that lives in the test process: it answers the core driver as a
// plug-in does and logs every call, so that tests see what the core driver asks and in
// which order. Its private device-mode part is a header and a few marked bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/devmode.h"
#include "platform/printoem.h"
#include "platform/windows.h"

namespace kvtest {

struct FakePluginConfig {
  bool answersUI2 = true;          // else only IPrintOemUI
  DWORD signature = 0x4B414646;    // "FFAK"
  DWORD interfaceVersion = PRINTER_OEMINTF_VERSION;
  DWORD requestedHelpers = OEMPUBLISH_IPRINTCOREHELPER;
  DWORD devmodeSize = 64;          // 0: DevMode fails for OEMDM_SIZE
  DWORD devmodeVersion = 2;
  bool failMerge = false;          // OEMDM_MERGE and OEMDM_CONVERT write a mark, then fail
  // DeviceCapabilities answers this for DC_BINS (with and without output) when not 0.
  DWORD bins = 0;
};

// The private part: the header, the mode of the last operation that wrote it, and the mark
// that default writes (0x11), merge copies from its source and convert sets to 0x33.
struct FakePart {
  OEM_DMEXTRAHEADER header;
  DWORD lastMode;
  DWORD mark;
};

class FakePlugin {
 public:
  // Registers the module under a Windows path (the file named by the driver's ini).
  static HMODULE Install(const std::u16string& windowsPath, const FakePluginConfig& config = {});
  static void Uninstall();
  static FakePluginConfig& Config();
  // The calls in order ("GetInfo 1", "Publish IPrintOemDriverUI", "DevMode 2", ...).
  static std::vector<std::string>& Log();
  // Objects alive (created and not yet released to zero).
  static int LiveObjects();
  // The parameter blocks of the DevMode calls, as they came.
  static std::vector<OEMDMPARAM>& DevModeCalls();
  // Copies of the source blocks of merge and convert calls.
  static std::vector<std::vector<uint8_t>>& Sources();
};

}  // namespace kvtest
