// Shared by the sheet tests: the test printer with an option tree of the sample
// description (and features a test adds), its public and private device modes, the
// plug-in object with KVDLGLIB as its resource module, and a common property sheet of
// the test's own that records what the plug-in asks of it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "core/property_sheets.h"
#include "core/resource_strings.h"
#include "core/seams.h"
#include "platform/host/paths.h"
#include "platform/host/process.h"
#include "platform/modules.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "printcore/option_tree.h"
#include "printer_fixture.h"

namespace sheettest {

using kv::printcore::TreeKind;

// The common property sheet's function, answering as the test chooses.
struct FakeSheet {
  std::vector<PROPSHEETPAGEW> pages;
  std::vector<LPARAM> startPages;                  // lParam1 of each CPSFUNC_SET_HSTARTPAGE
  std::vector<std::pair<HANDLE, LPARAM>> results;  // CPSFUNC_SET_RESULT
  LONG_PTR resultAnswer = 1;

  static FakeSheet*& Current() {
    static FakeSheet* current = nullptr;
    return current;
  }
  static HANDLE PageHandle(size_t i) { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x5000 + i)); }
  static HANDLE SheetHandle() { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x4000)); }
  static LONG_PTR CALLBACK Call(HANDLE sheet, UINT function, LPARAM l1, LPARAM l2) {
    FakeSheet* self = Current();
    EXPECT_EQ(sheet, SheetHandle());
    switch (function) {
      case CPSFUNC_ADD_PROPSHEETPAGEW:
        self->pages.push_back(*reinterpret_cast<const PROPSHEETPAGEW*>(l1));
        return reinterpret_cast<LONG_PTR>(PageHandle(self->pages.size() - 1));
      case CPSFUNC_SET_HSTARTPAGE:
        self->startPages.push_back(l1);
        return 1;
      case CPSFUNC_SET_RESULT:
        self->results.emplace_back(reinterpret_cast<HANDLE>(l1), l2);
        return self->resultAnswer;
      default:
        ADD_FAILURE() << "function " << function;
        return 0;
    }
  }
  std::vector<std::u16string> Titles() const {
    std::vector<std::u16string> out;
    for (const auto& p : pages) out.emplace_back(p.pszTitle);
    return out;
  }
};

inline std::u16string BuiltModulePath(const char* file) {
  std::u16string out;
  for (const char* p = KV_BUILD_MODULE_DIR; *p; ++p) out += static_cast<char16_t>(*p);
  out += u'/';
  for (const char* p = file; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

class SheetTest : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    saved_language_ = g_wInterfaceLanguage;
    FakeSheet::Current() = &sheet_;
    plugin_ = new COemUIPlugin();
    plugin_->UseSeams(&seams_);
    plugin_->m_hResourceModule =
        LoadLibraryExW(BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(plugin_->m_hResourceModule, nullptr);
    g_wInterfaceLanguage = 0x0409;
    public_ = DEVMODEW{};
    public_.dmSpecVersion = DM_SPECVERSION;
    public_.dmSize = sizeof(DEVMODEW);
    public_.dmOrientation = DMORIENT_PORTRAIT;
    public_.dmPaperSize = DMPAPER_LETTER;
    public_.dmCollate = DMCOLLATE_TRUE;
    OEMDMPARAM dm{};
    dm.cbSize = sizeof(dm);
    dm.pPublicDMIn = &public_;
    dm.pOEMDMOut = &pdm_;
    dm.cbBufSize = sizeof(pdm_);
    CDriverUtility utility;
    ASSERT_TRUE(SetDefaultPrivateDevMode(&utility, &dm));
  }
  void TearDown() override {
    tree_.reset();  // the tree's heap before the plug-in that filled it
    if (plugin_) plugin_->Release();
    plugin_ = nullptr;
    driver_.reset();
    g_wInterfaceLanguage = saved_language_;
    FakeSheet::Current() = nullptr;
    kv::host::ResetProcessFacts();
    PrinterTest::TearDown();
  }

  static std::filesystem::path SampleDir() {
    return std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6";
  }
  // The sample's model description in the printer's driver directory, where the sheet
  // loads it from.
  static void UseSampleModelDescription() {
    const std::string dir = kv::host::ToHostPath(kv::host::DriverDirectory());
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(SampleDir() / "kv4200.xml", std::filesystem::path(dir) / "kv4200.xml",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The tree of the sample description with the test's features after it.
  void OpenTree(TreeKind kind, const std::string& extra = "") {
    const auto dir = SampleDir();
    std::ifstream in(dir / "kv4200.gpd");
    std::stringstream text;
    text << in.rdbuf() << "\n" << extra;
    driver_ = kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(text.str(), "kv4200.gpd", dir));
    kv::printcore::TreeOptions o;
    o.printer = Open();
    o.printerName = kPrinter;
    o.publicDevmode = &public_;
    o.pluginDevmode = &pdm_;
    tree_ = driver_->OpenTree(kind, o);
  }
  // Both CommonUIProp calls, as the core driver makes them.
  HRESULT AddPluginItems() {
    return tree_->AddPluginItems([this](DWORD mode, POEMCUIPPARAM p) { return plugin_->CommonUIProp(mode, p); });
  }
  POEMCUIPPARAM Param() { return tree_->param(); }
  OPTITEM& PluginItem(DWORD i) { return Param()->pOEMOptItems[i]; }
  POPTITEM CoreItem(BYTE pubId) { return tree_->FindItemByPubId(pubId); }
  POPTITEM CoreFeature(const char* keyword) { return tree_->FindItem(keyword); }

  // What the core driver hands a sheet call of the plug-in.
  OEMUIPSPARAM SheetParam() {
    OEMUIPSPARAM p{};
    p.cbSize = sizeof(p);
    p.poemuiobj = Param()->poemuiobj;
    p.hPrinter = Param()->hPrinter;
    p.pPrinterName = const_cast<LPWSTR>(kPrinter);
    p.hModule = nullptr;
    p.hOEMHeap = tree_->heap().handle();
    p.pPublicDM = &public_;
    p.pOEMDM = &pdm_;
    return p;
  }
  PROPSHEETUI_INFO Info(WORD reason, OEMUIPSPARAM* param) {
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Reason = reason;
    info.hComPropSheet = FakeSheet::SheetHandle();
    info.pfnComPropSheet = &FakeSheet::Call;
    info.lParamInit = reinterpret_cast<LPARAM>(param);
    return info;
  }

  void SetDriverValue(LPCWSTR name, DWORD value) {
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(DriverKeyPathRule(plugin_->Utility(), Open(), kDriver, path));
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(h);
  }

  static std::u16string Text(LPCWSTR p) { return IS_INTRESOURCE(p) ? u"<id>" : std::u16string(p ? p : u"<null>"); }

  COemUIPlugin* plugin_ = nullptr;
  std::shared_ptr<kv::printcore::CoreDriver> driver_;
  std::unique_ptr<kv::printcore::OptionTree> tree_;
  DEVMODEW public_{};
  PrivateDevMode pdm_{};
  FakeSheet sheet_;
  // The plug-in's stand-ins, which a test replaces to watch the calls.
  ModuleSeams seams_;
  LANGID saved_language_ = 0;
};

}  // namespace sheettest
