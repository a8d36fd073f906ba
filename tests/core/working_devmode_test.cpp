// The sheet's working copy: the spooling decision from the print processor, the port and
// the calling application, the load of the working copy from the stored block with the
// duplex rule, the model's XML description loaded from the driver directory, and the
// current user's registry values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/feature_rule_file.h"
#include "core/oem_ui_plugin.h"
#include "core/printer_info_block.h"
#include "core/working_devmode.h"
#include "platform/heap.h"
#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/windows.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "rules/xml_rule_engine.h"

namespace {

using kv::printcore::CoreDriver;
using kv::printcore::TreeKind;

// Points into the source tree, so the tests need the sources at the place they were built from.
std::filesystem::path SampleDir() { return std::filesystem::path(KV_SOURCE_DIR) / "samples" / "drivers" / "kvpcl6"; }

// The sample driver installed from its folder (the model file lands in the driver
// directory), a printer on it, and a plug-in object whose kept tree the test opens.
class WorkingCopyTest : public ::testing::Test {
 protected:
  // The state directory, the registry and the spooler are set up before the driver is added,
  // because the installation copies files and registers the driver in them. The printer needs its
  // driver to exist and is therefore added after it.
  void SetUp() override {
    char tmpl[] = "/tmp/kvworking-XXXXXX";
    state_ = mkdtemp(tmpl) ? tmpl : "";
    kv::host::SetStateDirectory(state_);
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec d;
    d.name = u"KV Test Driver";
    // The driver's files are the sample's description files; only where they lie counts.
    d.driver_file = u"kv4200.gpd";
    d.config_file = u"kv4200.gpd";
    d.data_file = u"kv4200.gpd";
    std::string error;
    ASSERT_TRUE(kv::host::AddDriver(d, SampleDir().string(), &error)) << error;
    kv::host::PrinterSpec p;
    p.name = u"KV Test Printer";
    p.driver = d.name;
    ASSERT_TRUE(kv::host::AddPrinter(p, &error)) << error;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(p.name.c_str(), &printer_, &defaults));

    // Size, signature and version mark the block as a valid private part; everything else in it
    // stays zero until a test sets it.
    stored_.dmHeader = {sizeof(PrivateDevMode), kPrivateDevModeSignature, kPrivateDevModeVersion};
    plugin_ = new COemUIPlugin();
    PrinterInfoBlock& info = *plugin_->PrinterInfo();
    // The sizes are in bytes and include the terminator: "LPT1:" is five characters and a zero, 6
    // * 2 = 12, and "WINPRINT.DLL" is 13 * 2 = 26. Together the three texts describe a local port
    // with the standard print processor.
    std::memcpy(info.szPort, u"LPT1:", 12);
    std::memcpy(info.szPrintProcessorFile, u"WINPRINT.DLL", 26);
    std::memcpy(info.szPrintProcessor, u"WinPrint", 18);
  }
  // The plug-in lets go of the option tree before the tree is destroyed, and the tree goes before
  // the printer handle it was opened with. The plug-in is reference counted, so it is released and
  // not deleted.
  void TearDown() override {
    plugin_->KeepOptionTree(nullptr);
    plugin_->Release();
    tree_.reset();
    ClosePrinter(printer_);
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
    std::error_code ec;
    std::filesystem::remove_all(state_, ec);
  }

  // The tree gets pointers to stored_ and public_, not copies. Tests can therefore change these
  // blocks after opening, and what the functions under test write through the tree shows up in
  // stored_. The plug-in keeps only the tree's parameter; tree_ stays the owner.
  void Open(std::shared_ptr<CoreDriver> driver) {
    driver_ = std::move(driver);
    kv::printcore::TreeOptions options;
    options.printer = printer_;
    options.pluginDevmode = &stored_;
    options.publicDevmode = &public_;
    tree_.reset();
    tree_ = driver_->OpenTree(TreeKind::Document, options);
    plugin_->KeepOptionTree(tree_->param());
  }
  void OpenSample() { Open(CoreDriver::Load(SampleDir() / "kv4200.gpd")); }
  // Changes the driver's settings, so driver_ has to be set before the call, and the tree has to
  // be opened after it to start from the new choice. The feature has to exist in the description;
  // an option keyword that is not found changes nothing.
  void Choose(const char* feature, const char* option) {
    const auto& desc = driver_->description();
    int f = desc.FindFeature(feature);
    const auto& options = desc.features[static_cast<size_t>(f)].options;
    for (size_t o = 0; o < options.size(); ++o)
      if (options[o].keyword == option) driver_->settings().Set(f, static_cast<int>(o));
  }

  std::string state_;
  HANDLE printer_ = nullptr;
  COemUIPlugin* plugin_ = nullptr;
  // Declared before tree_, so it is destroyed after the tree that was opened from it.
  std::shared_ptr<CoreDriver> driver_;
  std::unique_ptr<kv::printcore::OptionTree> tree_;
  // The private block as the driver stores it, in contrast to the handler's m_Working, which
  // InitWorkingDevMode fills from it.
  PrivateDevMode stored_{};
  DEVMODEW public_{};
};

// The module name decides the kind, without regard to letter case. EMF spooling then needs one of
// the two known processors. In the KVPRPROC rows, a file port, the direct or raw-only attribute,
// or the quirk bit kQuirkNoHostProcessing forces direct spooling; another quirk bit, 0x10, does
// not. The kind is reported the same in either case.
TEST_F(WorkingCopyTest, SpoolingFollowsThePrintProcessorPortAttributesAndApplication) {
  struct Case {
    const char16_t* file;
    const char16_t* port;
    DWORD attributes;
    DWORD quirks;
    DWORD kind;
    DWORD spoolPath;
  } cases[] = {
      {u"WINPRINT.DLL", u"LPT1:", 0, 0, kPrintProcessorWinprint, kSpoolEmfWinprint},
      {u"winprint.dll", u"USB001", 0, 0, kPrintProcessorWinprint, kSpoolEmfWinprint},
      {u"KVPRPROC.DLL", u"LPT1:", 0, 0, kPrintProcessorKvprproc, kSpoolEmfKvprproc},
      {u"OTHER.DLL", u"LPT1:", 0, 0, kPrintProcessorOther, kSpoolDirect},
      {u"KVPRPROC.DLL", u"FILE:", 0, 0, kPrintProcessorKvprproc, kSpoolDirect},
      {u"KVPRPROC.DLL", u"nul:file:", 0, 0, kPrintProcessorKvprproc, kSpoolDirect},
      {u"KVPRPROC.DLL", u"LPT1:", PRINTER_ATTRIBUTE_DIRECT, 0, kPrintProcessorKvprproc, kSpoolDirect},
      {u"KVPRPROC.DLL", u"LPT1:", PRINTER_ATTRIBUTE_RAW_ONLY, 0, kPrintProcessorKvprproc, kSpoolDirect},
      {u"KVPRPROC.DLL", u"LPT1:", 0, kQuirkNoHostProcessing, kPrintProcessorKvprproc, kSpoolDirect},
      {u"KVPRPROC.DLL", u"LPT1:", 0, 0x10, kPrintProcessorKvprproc, kSpoolEmfKvprproc},
  };
  OpenSample();
  PrinterInfoBlock& info = *plugin_->PrinterInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.port, c.port + std::char_traits<char16_t>::length(c.port)));
    // The copies below leave out the terminator, so the fields are cleared first. Otherwise
    // "OTHER.DLL" written over "KVPRPROC.DLL" would read "OTHER.DLLDLL".
    std::memset(info.szPrintProcessorFile, 0, sizeof(info.szPrintProcessorFile));
    std::memset(info.szPort, 0, sizeof(info.szPort));
    std::memcpy(info.szPrintProcessorFile, c.file, std::char_traits<char16_t>::length(c.file) * 2);
    std::memcpy(info.szPort, c.port, std::char_traits<char16_t>::length(c.port) * 2);
    info.dwAttributes = c.attributes;
    stored_.dwAppQuirks = c.quirks;
    // A value that none of the cases expects, so a decision that was not written would be noticed.
    stored_.dwSpoolPath = 99;
    CheckPrintProcessorDatatypes(plugin_);
    EXPECT_EQ(stored_.dwPrintProcessorKind, c.kind);
    EXPECT_EQ(stored_.dwSpoolPath, c.spoolPath);
  }
}

// KVPRPROC.DLL on a plain port normally gives kSpoolEmfKvprproc. Here the processor's page order
// flags lack reverse printing, which is enough for direct spooling, while the kind stays the same.
TEST_F(WorkingCopyTest, PrintProcessorWithoutReversePrintingSpoolsDirect) {
  kv::host::PrintProcessorSpec forward;
  forward.name = u"KVPRPROC";
  forward.dll = u"KVPRPROC.DLL";
  forward.datatypes = {u"RAW", u"NT EMF 1.008"};
  forward.page_order_flags = 0x2;
  ASSERT_TRUE(kv::host::AddPrintProcessor(forward));
  kv::host::PrinterSpec p;
  p.name = u"Forward";
  p.driver = u"KV Test Driver";
  p.print_processor = u"KVPRPROC";
  ASSERT_TRUE(kv::host::AddPrinter(p));
  // The new handle takes the place of the fixture's printer, so the old one is closed here and
  // TearDown closes the new one. This has to come before OpenSample, which passes printer_ on to
  // the tree.
  ClosePrinter(printer_);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"Forward", &printer_, &defaults));
  OpenSample();
  std::memcpy(plugin_->PrinterInfo()->szPrintProcessorFile, u"KVPRPROC.DLL", 26);
  CheckPrintProcessorDatatypes(plugin_);
  EXPECT_EQ(stored_.dwPrintProcessorKind, kPrintProcessorKvprproc);
  EXPECT_EQ(stored_.dwSpoolPath, kSpoolDirect);
}

// With no tree kept there is no stored block to reach, so the calls have to return without
// writing: dwSpoolPath keeps its 7, and a header size of 0 shows that the working copy was never
// filled. A null plug-in is accepted in the same way.
TEST_F(WorkingCopyTest, WithoutKeptTreeNothingIsDecidedOrLoaded) {
  stored_.dwSpoolPath = 7;
  CheckPrintProcessorDatatypes(plugin_);
  InitWorkingDevMode(plugin_);
  EXPECT_FALSE(LoadFeatureRuleFile(plugin_));
  EXPECT_EQ(stored_.dwSpoolPath, 7u);
  EXPECT_EQ(plugin_->Handler()->m_Working.dmHeader.dwSize, 0u);
  CheckPrintProcessorDatatypes(nullptr);
  InitWorkingDevMode(nullptr);
  EXPECT_FALSE(LoadFeatureRuleFile(nullptr));
}

TEST_F(WorkingCopyTest, WorkingCopyComesFromTheStoredBlock) {
  OpenSample();
  stored_.dwPdlType = kPdlPcl6;
  stored_.dwPsOption40 = 3;
  stored_.dwSheetOpened = 1;
  stored_.wOrientation = 2;
  stored_.wDuplex = 3;
  stored_.dwWatermarkOn = 1;
  stored_.aiRecentPaperSizes[0] = 4;
  stored_.aiRecentPaperSizes[1] = 1;
  stored_.aiRecentPaperSizes[2] = -1;
  // These selections are made in the tree and not in the stored block. The colour space reaches
  // the handler's snapshot, checked further down.
  tree_->FindItemByPubId(DMPUB_ORIENTATION)->Sel = 1;
  tree_->FindItem("KVInputColorSpace")->Sel = 2;
  CFeatureUIHandler& handler = *plugin_->Handler();
  // The record is allocated zeroed, so its link is null. The handler's list holds it afterwards,
  // and the test does not free it.
  auto* record = static_cast<ColorAdjustItem*>(LocalAlloc(LPTR, sizeof(ColorAdjustItem)));
  record->lValue = 5;
  handler.AppendListRecord(record);

  InitWorkingDevMode(plugin_);
  const PrivateDevMode& w = handler.m_Working;
  EXPECT_EQ(handler.m_pWorking, &handler.m_Working);
  // Everything in front of wOrientation has to match byte for byte; the later fields are checked
  // one by one.
  EXPECT_EQ(std::memcmp(&w, &stored_, offsetof(PrivateDevMode, wOrientation)), 0);
  EXPECT_EQ(w.dwPsOption40, 3u);
  EXPECT_EQ(w.dwSheetOpened, 1u);
  EXPECT_EQ(w.wOrientation, 2);
  EXPECT_EQ(w.wDuplex, 3);  // the sample's duplex unit is installed
  EXPECT_EQ(w.dwWatermarkOn, 1u);
  EXPECT_EQ(w.aiRecentPaperSizes[0], 4);
  EXPECT_EQ(w.aiRecentPaperSizes[2], -1);
  // The test never calls CheckPrintProcessorDatatypes itself. The value shows that
  // InitWorkingDevMode also takes the spooling decision, here for WINPRINT.DLL on LPT1:.
  EXPECT_EQ(stored_.dwSpoolPath, kSpoolEmfWinprint);
  // Without resource module the English name of the automatic job name.
  EXPECT_EQ(std::u16string(stored_.szJobName), u"<Automatic>");
  // The first snapshot, and a value cell for the colour record filled by it.
  EXPECT_EQ(handler.m_Snapshot.inputColorSpace, 2);
  // One record in the list gives exactly one cell, which carries the record's value 5.
  ASSERT_NE(handler.m_pHueWiseValues, nullptr);
  EXPECT_EQ(handler.m_pHueWiseValues->lValue, 5);
  EXPECT_EQ(handler.m_pHueWiseValues->pNext, nullptr);

  // A job name already there stays.
  std::memcpy(stored_.szJobName, u"Report", 14);
  InitWorkingDevMode(plugin_);
  EXPECT_EQ(std::u16string(stored_.szJobName), u"Report");
}

// With the duplex unit not installed, the duplex mode, the flip, the straight paper path, the
// booklet and the fitting to another size are all cleared, in the stored block as well as in the
// working copy. The target paper falls back to the paper of the public part, so Letter becomes A4.
TEST_F(WorkingCopyTest, WithoutAnyRoadToTwoSidedPrintingBothBlocksPrintOneSided) {
  // Assigned directly, because Choose works on driver_ and has to run before the tree is opened.
  driver_ = CoreDriver::Load(SampleDir() / "kv4200.gpd");
  Choose("DuplexUnit", "NotInstalled");
  Open(driver_);
  public_.dmPaperSize = DMPAPER_A4;
  stored_.wDuplex = 2;
  stored_.dwFlipPagesUp = 1;
  stored_.dwStraightPaperPath = 1;
  stored_.dwBooklet = 1;
  stored_.dwFitToOtherSize = 1;
  stored_.dwTargetPaperSize = DMPAPER_LETTER;
  InitWorkingDevMode(plugin_);
  const PrivateDevMode& w = plugin_->Handler()->m_Working;
  for (const PrivateDevMode* p : {static_cast<const PrivateDevMode*>(&stored_), &w}) {
    EXPECT_EQ(p->wDuplex, DMDUP_SIMPLEX);
    EXPECT_EQ(p->dwFlipPagesUp, 0u);
    EXPECT_EQ(p->dwStraightPaperPath, 0u);
    EXPECT_EQ(p->dwBooklet, 0u);
    EXPECT_EQ(p->dwFitToOtherSize, 0u);
    EXPECT_EQ(p->dwTargetPaperSize, static_cast<DWORD>(DMPAPER_A4));
  }
}

// LoadFeatureRuleFile looks for the file in the driver directory, where the installation in SetUp
// has put the sample's model file. Its result and the engine's m_bLoaded have to agree. The cases
// alternate between failure and success, so both a reload and an unload are covered.
TEST_F(WorkingCopyTest, ModelDescriptionFromTheDriverDirectory) {
  OpenSample();
  EXPECT_TRUE(LoadFeatureRuleFile(plugin_));
  EXPECT_EQ(plugin_->RuleEngine()->m_bLoaded, 1u);

  // The option keyword names the file; one that is not in the driver directory leaves
  // the engine unloaded, also after an earlier load.
  struct Case {
    const char* keyword;
    BOOL loaded;
  } cases[] = {{"missing.xml", FALSE}, {"kv4200.xml", TRUE}, {"..kv4200.xml", FALSE}};
  for (const Case& c : cases) {
    // The description has a single feature whose only option is the default, so the keyword of the
    // case is the selected file name.
    Open(CoreDriver::Create(kv::printcore::ParseGpdText(std::string("*Feature: KVXMLFileUsed\n{\n  *DefaultOption: ") +
                                                            c.keyword + "\n  *Option: " + c.keyword +
                                                            " { *Name: \"Model\" }\n}\n",
                                                        "test.gpd")));
    EXPECT_EQ(LoadFeatureRuleFile(plugin_), c.loaded) << c.keyword;
    EXPECT_EQ(plugin_->RuleEngine()->m_bLoaded, static_cast<DWORD>(c.loaded)) << c.keyword;
  }
}

// ReadCurrentUserValue returns a buffer that the caller frees with LocalFree, and null when the
// value is missing.
TEST_F(WorkingCopyTest, CurrentUserValues) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kelvane\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const BYTE text[] = {'A', 0, 'B', 0};  // stored without its terminator
  ASSERT_EQ(RegSetValueExW(key, u"Name", 0, REG_SZ, text, sizeof(text)), ERROR_SUCCESS);
  RegCloseKey(key);

  LPBYTE data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(ReadCurrentUserValue(plugin_, u"Software\\Kelvane\\Test", u"Name", &data, &size));
  // The size is that of the stored data, two characters of two bytes. The buffer nevertheless has
  // to hold a terminator behind them, or reading it as a string below would run past its end.
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(data)), u"AB");
  LocalFree(data);

  EXPECT_FALSE(ReadCurrentUserValue(plugin_, u"Software\\Kelvane\\Test", u"Missing", &data, &size));
  EXPECT_EQ(data, nullptr);
  // A missing key is created.
  EXPECT_FALSE(ReadCurrentUserValue(plugin_, u"Software\\Kelvane\\New", u"Name", &data, &size));
  // Opened without creating, so success proves that the failed read above made the key.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kelvane\\New", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
