// A printer of the sample driver installed in a scratch state: the sample driver folder
// with the built core driver module and the maker's resource module, and either the built
// plug-in or the in-process fake plug-in named by the driver's ini.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/windows.h"
#include "platform/winspool.h"
#include "printcore/fake_plugin.h"
#include "tests/platform/loader_test_support.h"

namespace kvtest {

inline constexpr char16_t kPrinterName[] = u"KV4200";

class InstalledPrinterTest : public ::testing::Test {
 protected:
  enum class PluginKind { Real, Fake, None };

  void SetUp() override {
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
  }
  void TearDown() override {
    if (printer_ != nullptr) ClosePrinter(printer_);
    FakePlugin::Uninstall();
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
  }

  // Installs the sample driver with the plug-in of that kind and adds the printer.
  void Install(PluginKind kind, const FakePluginConfig& fake = {}) {
    namespace fs = std::filesystem;
    const std::string stage = state_.MakeDir("staging");
    for (const auto& e : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6"))
      fs::copy_file(e.path(), fs::path(stage) / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::copy_file(BuiltModule("UNIDRVUI.DLL"), fs::path(stage) / "UNIDRVUI.DLL");
    fs::copy_file(BuiltModule("KVDRVUI.DLL"), fs::path(stage) / "KVDRVUI.DLL");
    fs::copy_file(BuiltModule("KVDLGLIB.DLL"), fs::path(stage) / "KVDLGLIB.DLL");
    fs::copy_file(BuiltModule("KVSAMPEXT.DLL"), fs::path(stage) / "KVSAMPEXT.DLL");
    fs::copy_file(BuiltModule("KVLANG.CAB"), fs::path(stage) / "KVLANG.CAB");
    fs::copy_file(BuiltModule("KVCFGLIB.DLL"), fs::path(stage) / "KVCFGLIB.DLL");
    if (kind == PluginKind::Fake) state_.WriteFile("staging/kv4200.ini", "[OEMFiles]\r\nOEMConfigFile1=FAKEUI.DLL\r\n");
    if (kind == PluginKind::None) state_.WriteFile("staging/kv4200.ini", "; no plug-in\r\n");
    std::u16string driver;
    std::string error;
    ASSERT_TRUE(kv::host::AddDriverFromFolder(stage, &driver, &error)) << error;
    fs::remove_all(stage);
    const std::u16string dir = kv::host::DriverDirectory();
    if (kind == PluginKind::Fake) {
      ASSERT_NE(nullptr, FakePlugin::Install(dir + u"\\FAKEUI.DLL", fake));
    }
    if (kind == PluginKind::Real) {
      // Held for the whole process: the plug-in's own pin lets go of the module on a
      // thread of its own, which must never see the last reference go under it.
      ASSERT_NE(nullptr, LoadLibraryW((dir + u"\\KVDRVUI.DLL").c_str()));
    }
    kv::host::PrinterSpec spec;
    spec.name = kPrinterName;
    spec.driver = driver;
    ASSERT_TRUE(kv::host::AddPrinter(spec, &error)) << error;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(kPrinterName, &printer_, &defaults));
  }

  static std::u16string Name() { return kPrinterName; }
  static LPWSTR NameW() { return const_cast<LPWSTR>(kPrinterName); }

  ScratchState state_;
  HANDLE printer_ = nullptr;
};

}  // namespace kvtest
