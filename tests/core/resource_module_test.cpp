/*
 * Checks how the resource module is found and loaded for a printer, and how the path of the help
 * file is built. The tests put the module in the driver directory, in a module search directory or
 * in neither, then load it through the utility object, which keeps the handle. Looking up a tab
 * title through that object shows whether usable strings came with it. The interface language and
 * the search directories are process-wide, so they are put back after each test.
 */
#include "core/resource_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/resource_strings.h"
#include "platform/heap.h"
#include "platform/host/modules.h"
#include "platform/host/paths.h"
#include "platform/modules.h"
#include "resource.h"
#include "tests/core/printer_fixture.h"

namespace {

// The test printer's driver, with KVDLGLIB put into the driver directory when a test
// asks for it.
class ResourceModuleTest : public kvtest::PrinterTest {
 protected:
  // Title() overwrites the process-wide language, so its value is kept here for TearDown.
  void SetUp() override {
    PrinterTest::SetUp();
    saved_language_ = g_wInterfaceLanguage;
  }
  void TearDown() override {
    // The utility holds the one reference taken by a load, and it is given back here. Clearing the
    // handle afterwards keeps a freed module from being reached through the utility.
    if (utility_.m_hResourceModule) FreeLibrary(utility_.m_hResourceModule);
    utility_.m_hResourceModule = nullptr;
    kv::host::ClearModuleSearchDirectories();
    g_wInterfaceLanguage = saved_language_;
    PrinterTest::TearDown();
  }
  static std::string DriverDirectory() { return kv::host::ToHostPath(kv::host::DriverDirectory()); }
  static void InstallResourceModule() {
    std::filesystem::create_directories(DriverDirectory());
    std::filesystem::copy_file(std::string(KV_BUILD_MODULE_DIR) + "/KVDLGLIB.DLL", DriverDirectory() + "/KVDLGLIB.DLL",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::u16string Title(UINT id) {
    g_wInterfaceLanguage = 0x0409;
    WCHAR buffer[kResStringChars];
    return LoadResString(&utility_, id, buffer) ? std::u16string(buffer) : u"<none>";
  }

  CDriverUtility utility_;
  LANGID saved_language_ = 0;
};

TEST_F(ResourceModuleTest, LoadsKvdlglibFromTheDriverDirectoryOnce) {
  InstallResourceModule();
  HMODULE module = LoadResourceModule(&utility_, Open());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(utility_.m_hResourceModule, module);
  EXPECT_EQ(Title(IDS_TAB_COLOR), u"Color");
  // The count stays at 1 over both calls: the second returns the stored handle without taking a
  // reference, so the single FreeLibrary in TearDown balances it.
  EXPECT_EQ(kv::host::ModuleRefCount(module), 1);
  EXPECT_EQ(LoadResourceModule(&utility_, Open()), module) << "a module already there is kept";
  EXPECT_EQ(kv::host::ModuleRefCount(module), 1);
}

TEST_F(ResourceModuleTest, ADriverDirectoryWithoutTheModuleGivesNone) {
  // The module can be found by its bare name here, so the null result proves that a known driver
  // directory lacking the file does not lead to a search.
  kv::host::AddModuleSearchDirectory(KV_BUILD_MODULE_DIR);
  EXPECT_EQ(LoadResourceModule(&utility_, Open()), nullptr) << "the bare name is only for a directory not found";
  EXPECT_EQ(Title(IDS_TAB_COLOR), u"<none>");
}

TEST_F(ResourceModuleTest, WithoutADriverDirectoryTheBareNameIsLoaded) {
  kv::host::AddModuleSearchDirectory(KV_BUILD_MODULE_DIR);
  // A null printer handle yields no driver directory, which leaves the bare name and the search
  // directory added above.
  ASSERT_NE(LoadResourceModule(&utility_, nullptr), nullptr);
  EXPECT_EQ(Title(IDS_TAB_EFFECTS), u"Effects");
}

TEST_F(ResourceModuleTest, ByNameOpensThePrinterForTheLookup) {
  InstallResourceModule();
  ASSERT_NE(LoadResourceModuleByName(&utility_, kPrinter), nullptr);
  EXPECT_EQ(Title(IDS_TAB_FINISHING), u"Finishing");
  EXPECT_EQ(kv::host::OpenPrinterHandleCount(), 0u) << "the printer it opened is closed";
  EXPECT_EQ(LoadResourceModuleByName(nullptr, kPrinter), nullptr);
}

TEST_F(ResourceModuleTest, TheHelpFileIsKvhelpInTheDriverDirectory) {
  LPWSTR path = nullptr;
  // On success the caller owns the path and releases it with LocalFree. The block has room for
  // MAX_PATH characters, 260 * 2 = 520 bytes, whatever the length of the path.
  ASSERT_TRUE(GetHelpFileName(&utility_, Open(), &path));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::u16string(path), kv::host::DriverDirectory() + u"\\kvhelp.chm");
  EXPECT_EQ(LocalSize(path), MAX_PATH * sizeof(WCHAR));
  LocalFree(path);

  // A non-null starting value shows that failure sets the output to null, so a caller never sees a
  // stale pointer.
  path = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(GetHelpFileName(&utility_, nullptr, &path)) << "no driver information";
  EXPECT_EQ(path, nullptr);
}

TEST_F(ResourceModuleTest, ADriverWithoutDependentFilesHasNoHelpFile) {
  kv::host::DriverSpec bare;
  bare.name = u"KV Bare Driver";
  bare.driver_file = u"UNIDRV.DLL";
  bare.config_file = u"UNIDRVUI.DLL";
  bare.data_file = u"KVBARE.GPD";
  // The spec names driver, configuration and data files but no dependent files. The printer opens
  // normally, so the failure below comes from the driver's file list and not from a bad handle.
  ASSERT_TRUE(kv::host::AddDriver(bare, ""));
  kv::host::PrinterSpec printer;
  printer.name = u"Bare";
  printer.driver = bare.name;
  ASSERT_TRUE(kv::host::AddPrinter(printer));
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"Bare", &h, nullptr));
  LPWSTR path = nullptr;
  EXPECT_FALSE(GetHelpFileName(&utility_, h, &path));
  EXPECT_EQ(path, nullptr);
  ClosePrinter(h);
}

}  // namespace
