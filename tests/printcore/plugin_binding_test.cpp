// Binding of the plug-in named by the driver's ini, and the device-mode calls made to it,
// seen from an in-process plug-in that logs what it is asked.
#include <cstring>
#include <functional>

#include "printcore/driver_devmode.h"
#include "printcore/installed_printer.h"
#include "printcore/printer_driver.h"

namespace kvtest {
namespace {

using kv::printcore::PrinterDriver;

// Works on the printer that Install leaves open in printer_, so a test must install first and open
// the driver afterwards.
class PluginBindingTest : public InstalledPrinterTest {
 protected:
  // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. A
  // failed open therefore comes back as null, and callers assert on the result before using it.
  std::unique_ptr<PrinterDriver> Open() {
    std::string error;
    auto d = PrinterDriver::Open(printer_, Name(), &error);
    EXPECT_TRUE(d) << error;
    return d;
  }
  // Points into the vector's own storage, so the result is good only until the vector is resized
  // or reassigned.
  static FakePart* Part(std::vector<uint8_t>& dm, const PrinterDriver& d) {
    return reinterpret_cast<FakePart*>(dm.data() + d.PluginOffset(0));
  }
};

// The log is compared as a whole, which fixes the order: the plug-in is identified, then given its
// helpers, and only then asked for the size of its device mode part.
TEST_F(PluginBindingTest, GetInfoThenPublishThenDevModeAndReleaseAtTheEnd) {
  Install(PluginKind::Fake);
  {
    auto d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ((std::vector<std::string>{"GetInfo 1", "GetInfo 2", "GetInfo 3", "GetInfo 5",
                                        "Publish IPrintOemDriverUI", "Publish IPrintCoreHelper", "DevMode 1"}),
              FakePlugin::Log());
    ASSERT_EQ(1u, FakePlugin::DevModeCalls().size());
    const OEMDMPARAM& size = FakePlugin::DevModeCalls()[0];
    EXPECT_EQ(sizeof(OEMDMPARAM), size.cbSize);
    EXPECT_EQ(printer_, size.hPrinter);
    EXPECT_EQ(d->plugins()[0]->module(), size.hModule);
    EXPECT_NE(nullptr, size.pdriverobj);
    EXPECT_EQ(64u, d->plugins()[0]->devmodeSize());
    EXPECT_NE(nullptr, d->plugins()[0]->ui2());
    EXPECT_EQ(1, FakePlugin::LiveObjects());
  }
  // The inner scope has destroyed the driver by now, and letting go of the plug-in object must be
  // the last thing logged.
  EXPECT_EQ("Release", FakePlugin::Log().back());
  EXPECT_EQ(0, FakePlugin::LiveObjects());
}

TEST_F(PluginBindingTest, WhatThePluginAnswersDecidesHowItIsBound) {
  struct Case {
    const char* name;
    FakePluginConfig config;
    bool bound;
    bool ui2;
    bool helper;
    DWORD devmodeSize;
  };
  // Each variant changes one answer of the default configuration, so a difference in the binding
  // can be traced to that answer.
  FakePluginConfig ui1, noHelper, otherVersion, noDevmode;
  ui1.answersUI2 = false;
  noHelper.requestedHelpers = OEMPUBLISH_DEFAULT;
  otherVersion.interfaceVersion = 0x00020000;
  noDevmode.devmodeSize = 0;
  const Case cases[] = {
      {"IPrintOemUI only", ui1, true, false, true, 64},
      {"no helper asked for", noHelper, true, true, false, 64},
      {"another interface version", otherVersion, false, false, false, 0},
      {"no private part", noDevmode, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is reset by hand so that each case installs into an empty registry and spooler.
    // TearDown also closes the previous printer handle before Install overwrites it. The driver of
    // the previous round is already destroyed, as it lives inside the loop body.
    TearDown();
    SetUp();
    Install(PluginKind::Fake, c.config);
    std::string error;
    auto d = PrinterDriver::Open(printer_, Name(), &error);
    ASSERT_EQ(c.bound, d != nullptr) << error;
    if (!d) {
      // A refused plug-in makes the whole open fail; the message must name the module, and the
      // object created for the questions must have been released.
      EXPECT_NE(std::string::npos, error.find("FAKEUI.DLL")) << error;
      EXPECT_EQ(0, FakePlugin::LiveObjects());
      continue;
    }
    EXPECT_EQ(c.ui2, d->plugins()[0]->ui2() != nullptr);
    EXPECT_EQ(c.helper, d->plugins()[0]->publishedCoreHelper());
    EXPECT_EQ(c.devmodeSize, d->plugins()[0]->devmodeSize());
    // The device mode is the public structure, the core part and the plug-in's part added up; with
    // no private part the last term is 0.
    EXPECT_EQ(sizeof(DEVMODEW) + kv::printcore::CorePartSize(d->core().description()) + c.devmodeSize,
              d->DevmodeSize());
  }
}

TEST_F(PluginBindingTest, DefaultHandsThePluginItsPartBehindTheCorePart) {
  Install(PluginKind::Fake);
  auto d = Open();
  ASSERT_TRUE(d);
  std::vector<uint8_t> dm;
  ASSERT_TRUE(d->DefaultDevmode(dm));
  ASSERT_EQ(d->DevmodeSize(), dm.size());
  ASSERT_EQ("DevMode 2", FakePlugin::Log().back());
  const OEMDMPARAM& p = FakePlugin::DevModeCalls().back();
  EXPECT_EQ(nullptr, p.pOEMDMIn);
  EXPECT_EQ(64u, p.cbBufSize);
  // The plug-in's part comes last, so its offset is the total size less its own 64 bytes.
  EXPECT_EQ(dm.size() - 64, d->PluginOffset(0));
  EXPECT_NE(p.pPublicDMIn, p.pPublicDMOut);
  FakePart* part = Part(dm, *d);
  EXPECT_EQ(64u, part->header.dwSize);
  EXPECT_EQ(OEMDM_DEFAULT, part->lastMode);
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  EXPECT_EQ(sizeof(DEVMODEW), pub->dmSize);
  // dmDriverExtra counts everything behind the public structure, the core part as well as the
  // plug-in's.
  EXPECT_EQ(dm.size() - sizeof(DEVMODEW), pub->dmDriverExtra);
}

// The marks tell who wrote the result: 0x55 is put into the input by the test, 0x33 appears after
// a conversion, and 0x11 is the mark of the defaults.
TEST_F(PluginBindingTest, AnIncomingPartIsMergedConvertedOrLeftToTheDefaults) {
  Install(PluginKind::Fake);
  auto d = Open();
  ASSERT_TRUE(d);
  std::vector<uint8_t> base;
  ASSERT_TRUE(d->DefaultDevmode(base));

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;  // on a copy of the default device mode
    DWORD mode;
    DWORD mark;  // of the result
    // How many leading bytes of the source must equal the caller's part; 0 means the input's part
    // is not used and the contents are not compared.
    size_t sourceBytesFromInput;
  };
  const size_t at = d->PluginOffset(0);
  auto part = [at](std::vector<uint8_t>& dm) { return reinterpret_cast<FakePart*>(dm.data() + at); };
  const Case cases[] = {
      {"the plug-in's current part", [&](std::vector<uint8_t>& dm) { part(dm)->mark = 0x55; }, OEMDM_MERGE, 0x55, 64},
      {"another version", [&](std::vector<uint8_t>& dm) {
         part(dm)->header.dwVersion = 1;
         part(dm)->mark = 0x55;
       }, OEMDM_CONVERT, 0x33, 64},
      {"a smaller part of an older layout", [&](std::vector<uint8_t>& dm) {
         // Header, buffer and dmDriverExtra shrink together, so the input stays consistent: 32
         // bytes of the part remain and the extra size drops by the 32 removed.
         part(dm)->header.dwSize = 32;
         dm.resize(at + 32);
         reinterpret_cast<DEVMODEW*>(dm.data())->dmDriverExtra -= 32;
       }, OEMDM_CONVERT, 0x33, 32},
      {"another plug-in's part", [&](std::vector<uint8_t>& dm) {
         // A foreign signature leads to a merge without the caller's part, so the 0x55 written
         // here must not reach the result.
         part(dm)->header.dwSignature = 0x12345678;
         part(dm)->mark = 0x55;
       }, OEMDM_MERGE, 0x11, 0},
      {"no private parts", [&](std::vector<uint8_t>& dm) {
         dm.resize(sizeof(DEVMODEW));
         reinterpret_cast<DEVMODEW*>(dm.data())->dmDriverExtra = 0;
       }, OEMDM_MERGE, 0x11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> in = base;
    c.change(in);
    std::vector<uint8_t> before = in;
    std::vector<uint8_t> dm = base;
    // Cleared for each case, so the single source expected below belongs to this merge.
    FakePlugin::Sources().clear();
    ASSERT_TRUE(d->MergeDevmode(dm, reinterpret_cast<DEVMODEW*>(in.data()), in.size()));
    EXPECT_EQ(before, in) << "the caller's device mode is not written";
    EXPECT_EQ("DevMode " + std::to_string(c.mode), FakePlugin::Log().back());
    EXPECT_EQ(c.mark, part(dm)->mark);
    EXPECT_EQ(64u, part(dm)->header.dwSize);
    // The plug-in reads a source of its own full size, never the caller's bytes.
    ASSERT_EQ(1u, FakePlugin::Sources().size());
    const std::vector<uint8_t>& source = FakePlugin::Sources()[0];
    ASSERT_EQ(64u, source.size());
    const OEMDMPARAM& p = FakePlugin::DevModeCalls().back();
    EXPECT_FALSE(p.pOEMDMIn >= static_cast<void*>(in.data()) && p.pOEMDMIn < static_cast<void*>(in.data() + in.size()));
    if (c.sourceBytesFromInput > 0) {
      EXPECT_EQ(0, std::memcmp(source.data(), in.data() + at, c.sourceBytesFromInput));
    }
    // For the 32-byte part, bytes 32 to 63 of the source must be zero. With 64 bytes taken there
    // is no tail, and with 0 the second condition skips the loop.
    for (size_t i = c.sourceBytesFromInput; i < 64 && c.sourceBytesFromInput > 0; ++i) EXPECT_EQ(0, source[i]) << i;
  }
}

// MergeDevmode still succeeds when the plug-in fails, so the caller gets a usable device mode with
// the plug-in's part at its defaults.
TEST_F(PluginBindingTest, AFailedMergeLeavesTheDefaults) {
  FakePluginConfig config;
  config.failMerge = true;
  Install(PluginKind::Fake, config);
  auto d = Open();
  ASSERT_TRUE(d);
  std::vector<uint8_t> dm;
  ASSERT_TRUE(d->DefaultDevmode(dm));
  std::vector<uint8_t> in = dm;
  auto* pub = reinterpret_cast<DEVMODEW*>(in.data());
  pub->dmCopies = 3;
  ASSERT_TRUE(d->MergeDevmode(dm, pub, in.size()));
  EXPECT_EQ("DevMode 4", FakePlugin::Log().back());
  EXPECT_EQ(0x11u, Part(dm, *d)->mark);
  // The public fields merged by the core driver stay; what the plug-in wrote does not.
  EXPECT_EQ(3, reinterpret_cast<DEVMODEW*>(dm.data())->dmCopies);
}

TEST_F(PluginBindingTest, ThePluginAnswersCapabilitiesAfterTheCoreDriver) {
  FakePluginConfig config;
  config.bins = 3;
  Install(PluginKind::Fake, config);
  auto d = Open();
  ASSERT_TRUE(d);
  // With no output buffer the call only returns a count. The core driver's 4 is handed to the
  // plug-in as the old answer, and the plug-in's 3 replaces it.
  EXPECT_EQ(3u, d->DeviceCapabilities(DC_BINS, nullptr, nullptr));
  // Auto, Tray 1, Tray 2 and the manual feed; Tray 3 is not installed.
  EXPECT_EQ("DeviceCapabilities 6 old=4", FakePlugin::Log().back());
  // The configured 3 does not carry over to the bin names, whose count stays at 4.
  EXPECT_EQ(4u, d->DeviceCapabilities(DC_BINNAMES, nullptr, nullptr));
}

}  // namespace
}  // namespace kvtest
