// Printer events: the installation on both roads, connections, deletion and the serial
// number, against the spooler stand-in and the sample extension module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/process_key.h"
#include "core/oem_ui_plugin.h"
#include "core/printer_events.h"
#include "core/seams.h"
#include "core/user_storage.h"
#include "platform/host/process.h"
#include "platform/registry.h"
#include "platform/winspool_driver.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "tests/core/printer_fixture.h"
#include "tests/core/sample_extension.h"

namespace {

using kvtest::SampleExtension;

// Each test sends events through Event and then reads the printer's data back with Has, Text,
// Dword and PrintProcessor. The base fixture supplies the driver and printer; this one adds what
// an installation selects and counts.
class PrinterEvents : public kvtest::PrinterTest {
 protected:
  // The base runs first because it resets the spooler; the print processor and the capability
  // lists are added to that fresh state.
  void SetUp() override {
    PrinterTest::SetUp();
    kv::host::PrintProcessorSpec processor;
    processor.name = u"KVPRPROC";
    processor.dll = u"KVPRPROC.DLL";
    processor.datatypes = {u"RAW", u"NT EMF 1.008"};
    ASSERT_TRUE(kv::host::AddPrintProcessor(processor));
    // Bins and bin names must have the same length, as WriteTrayTable refuses lists that disagree.
    // Two entries in each list give the KVTrayCount and KVMediaCount of 2 that the installation
    // test expects.
    caps_.Values<WORD>(DC_BINS, {7, 257});
    caps_.Names(DC_BINNAMES, kCchBinName, {u"Automatically Select", u"Tray 1"});
    caps_.Values<DWORD>(DC_MEDIATYPES, {257, 258});
    caps_.Names(DC_MEDIATYPENAMES, kCchMediaTypeName, {u"Plain", u"Glossy"});
    plugin_ = new COemUIPlugin();
    plugin_->UseSeams(&seams_);
  }
  // The plug-in is released before the base counts the open printer handles, and the process facts
  // are reset so that a system version set by one test does not reach the next.
  void TearDown() override {
    plugin_->Release();
    SampleExtension::Take();
    kv::host::ResetProcessFacts();
    PrinterTest::TearDown();
  }
  // The plug-in bound to a core driver whose description combines media and bins or not.
  void PublishCoreHelper(bool combined) {
    // The text holds a single feature with two options, and the flag changes nothing but its
    // default. With true the default is Installed, which the installation is expected to store as
    // CombinedMediaStatus 1.
    const std::string gpd = std::string("*GPDFileVersion: \"1.0\"\n*Feature: CombineMediaTypesAndInputBins {\n") +
                            "*DefaultOption: " + (combined ? "Installed" : "NotInstalled") +
                            "\n*Option: Installed { *Name: \"Installed\" }\n"
                            "*Option: NotInstalled { *Name: \"Not Installed\" } }\n";
    core_ = kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(gpd, "combined.gpd", "."));
    IUnknown* ui = core_->NewDriverUI();
    IUnknown* helper = core_->NewCoreHelper();
    plugin_->PublishDriverInterface(ui);
    plugin_->PublishDriverInterface(helper);
    // The local references are dropped once the interfaces are handed over. By the COM rules
    // whoever keeps an interface holds a reference of its own, so the plug-in does not depend on
    // these.
    ui->Release();
    helper->Release();
  }
  HRESULT Event(INT event) { return plugin_->PrinterEvent(const_cast<LPWSTR>(kPrinter), event, 0, 0); }
  // Joins little-endian byte pairs and stops at the first zero character, so bytes 4A 00 50 00 00
  // 00 give JP. A missing value and an empty one both come out empty; use Has to tell them apart.
  std::u16string Text(LPCWSTR key, LPCWSTR name) {
    std::vector<BYTE> b = Data(key, name);
    std::u16string s;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
      char16_t c = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
      if (!c) break;
      s += c;
    }
    return s;
  }
  DWORD Dword(LPCWSTR name) {
    std::vector<BYTE> b = Data(u"PrinterDriverData", name);
    // A value that is missing or not four bytes long reads as 0xFFFFFFFF, so an expected 0 also
    // proves that the value was written.
    return b.size() == 4 ? static_cast<DWORD>(b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24)) : 0xFFFFFFFFu;
  }
  std::u16string PrintProcessor() {
    std::vector<BYTE> info(4096);
    DWORD needed = 0;
    EXPECT_TRUE(GetPrinterW(Open(), 2, info.data(), static_cast<DWORD>(info.size()), &needed));
    // The name pointer leads into the info buffer, so the text has to be copied into the returned
    // string before the buffer goes away.
    return reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPrintProcessor;
  }
  void StatusString(const std::string& status) {
    // The length leaves out the terminator, so the stored block ends with the last character of
    // the status. In the case SN:ABC123 the serial number therefore runs to the end of the data.
    SetData(u"PrinterDriverData", u"KVSTSSTR", REG_BINARY, status.data(), static_cast<DWORD>(status.size()));
  }

  // The plug-in's stand-ins, which a test replaces to watch the calls.
  ModuleSeams seams_;
  // Holds the reference obtained from new, which TearDown gives back with Release.
  COemUIPlugin* plugin_ = nullptr;
  // Stays null in tests that do not call PublishCoreHelper.
  std::shared_ptr<kv::printcore::CoreDriver> core_;
};

TEST_F(PrinterEvents, InstallationOnTheVistaRoadCompletesThePrinter) {
  kv::host::SetOsVersion(6, 0, 6000);
  PublishCoreHelper(true);
  // Establishes the starting value, so that KVPRPROC further down can only come from the event.
  EXPECT_EQ(PrintProcessor(), u"WinPrint");
  ASSERT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
  EXPECT_EQ(Dword(u"InstallationComplete"), 0u);
  EXPECT_EQ(Dword(u"CombinedMediaStatus"), 1u);
  EXPECT_EQ(Dword(u"KVTrayCount"), 2u);
  EXPECT_EQ(Dword(u"KVMediaCount"), 2u);
  // The identifier is not known beforehand, so its form is checked instead of its text. The same
  // goes for the installation date, where 19 characters of any kind pass.
  EXPECT_TRUE(IsStorageIdentifierForm(Text(kPresetRootKey, kStorageIdValue).c_str()));
  EXPECT_EQ(Text(u"PrinterDriverData", u"InstallDate").size(), 19u);
  EXPECT_EQ(PrintProcessor(), u"KVPRPROC");
  // The installation's switch for the sheets is gone with it.
  EXPECT_FALSE(IsDPSExtensionDisabled(plugin_));
}

// The core driver reports combined media here too, so the missing CombinedMediaStatus is due to
// the system version and not to the description.
TEST_F(PrinterEvents, InstallationBeforeVistaLeavesTheMediaStatusAlone) {
  kv::host::SetOsVersion(5, 1, 2600);
  PublishCoreHelper(true);
  // The configuration library with only an export file: the import finds no configuration,
  // so the export file is copied for the library instead.
  SetDependentFiles({u"KVDRVUI.DLL", u"KVDLGLIB.DLL", u"KVCFGLIB.DLL", u"kvtest.exp"});
  ASSERT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
  // The refresh ends with the installation marked complete.
  EXPECT_EQ(Dword(u"InstallationComplete"), 0u);
  EXPECT_FALSE(Has(u"PrinterDriverData", u"CombinedMediaStatus"));
  EXPECT_EQ(Dword(u"KCMStatus"), 0u);                                 // the import ran and failed
  EXPECT_EQ(Text(u"PrinterDriverData", u"KCMExportOnly"), u"True");  // so the file was copied
  EXPECT_EQ(PrintProcessor(), u"KVPRPROC");
}

TEST_F(PrinterEvents, InstallationOnTheVistaRoadCopiesTheExportFileWithoutImporting) {
  kv::host::SetOsVersion(10, 0, 19045);
  // A configuration file is present beside the export file. The absent KCMStatus therefore shows
  // that the import was not attempted, rather than that it had nothing to import.
  SetDependentFiles({u"KVDRVUI.DLL", u"KVDLGLIB.DLL", u"KVCFGLIB.DLL", u"kvtest.cfg", u"kvtest.exp"});
  ASSERT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KCMStatus"));
  EXPECT_EQ(Text(u"PrinterDriverData", u"KCMExportOnly"), u"True");
}

TEST_F(PrinterEvents, TheSerialNumberComesFromTheStatusString) {
  // The serial number is the text between SN: and the next semicolon or the end of the data. An
  // SN: with nothing behind it stores no value, just like a status without the field.
  struct Case {
    const char* status;
    const char16_t* existing;  // null: no value
    const char16_t* serial;    // null: no value afterwards
  } cases[] = {
      {"STS:IDLE;SN:JPBC12;MDL:KV4200", nullptr, u"JPBC12"},
      {"SN:ABC123", nullptr, u"ABC123"},
      {"SN:;MDL:KV4200", nullptr, nullptr},
      {"STS:IDLE;MDL:KV4200", nullptr, nullptr},
      {"STS:IDLE;SN:JPBC12;", u"", u""},  // an empty one says there is none: kept
      {"STS:IDLE;SN:JPBC12;", u"OLD", u"JPBC12"},
  };
  kv::host::SetOsVersion(10, 0, 19045);
  for (const auto& c : cases) {
    HANDLE h = Open();
    // DeletePrinterDataW works on the PrinterDriverData key, so this removes what the previous
    // case left there. The first case has nothing to delete, hence the unchecked result.
    DeletePrinterDataW(h, u"SerialNumber");
    // The pointer is tested, not the text: an empty string still stores a value, which differs
    // from having none.
    if (c.existing) SetString(u"PrinterDriverData", u"SerialNumber", c.existing);
    StatusString(c.status);
    ASSERT_EQ(Event(PRINTER_EVENT_INITIALIZE), S_OK);
    EXPECT_EQ(Has(u"PrinterDriverData", u"SerialNumber"), c.serial != nullptr) << c.status;
    if (c.serial) {
      EXPECT_EQ(Text(u"PrinterDriverData", u"SerialNumber"), c.serial) << c.status;
    }
  }
}

TEST_F(PrinterEvents, OtherEventsChangeNothing) {
  // The values 0 and 6 lie directly beside the events 1 to 5 that the other tests send; 99 and -1
  // lie far outside. Unhandled events still report success.
  for (INT event : {0, 6, 99, -1}) {
    EXPECT_EQ(Event(event), S_OK);
    EXPECT_FALSE(Has(u"PrinterDriverData", u"InstallationComplete"));
    EXPECT_EQ(PrintProcessor(), u"WinPrint");
  }
}

TEST_F(PrinterEvents, DeletingAConnectionDeletesOnlyAWellFormedStorageKey) {
  HKEY h = nullptr;
  // The first key gets a subkey, so the deletion has to take a whole tree; a plain key deletion
  // fails while subkeys exist.
  for (const char16_t* key : {u"Software\\Kelvane\\1a2b3c4d-0001-0002-0003-000400050006\\KVBIDIInfo",
                              u"Software\\Kelvane\\Other"}) {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegCloseKey(h);
  }
  auto exists = [](LPCWSTR key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
  };
  // Names that would reach the maker's whole tree or another key are not taken.
  for (const char16_t* id : {u"", u"..\\Other", u"Other", u"1a2b3c4d-0001-0002-0003-000400050006\\..\\..",
                             u"1a2b3c4d-0001-0002-0003-00040005000"}) {
    SetString(kPresetRootKey, kStorageIdValue, id);
    EXPECT_EQ(Event(PRINTER_EVENT_DELETE_CONNECTION), S_OK);
    EXPECT_TRUE(exists(u"Software\\Kelvane\\Other"));
    EXPECT_TRUE(exists(u"Software\\Kelvane\\1a2b3c4d-0001-0002-0003-000400050006"));
  }
  // The well-formed identifier comes last because it removes the key that the loop above checks on
  // each pass.
  SetString(kPresetRootKey, kStorageIdValue, u"1a2b3c4d-0001-0002-0003-000400050006");
  EXPECT_EQ(Event(PRINTER_EVENT_DELETE_CONNECTION), S_OK);
  EXPECT_FALSE(exists(u"Software\\Kelvane\\1a2b3c4d-0001-0002-0003-000400050006"));
  EXPECT_TRUE(exists(u"Software\\Kelvane\\Other"));
}

TEST_F(PrinterEvents, TheExtensionModulesHearEachEventOfTheirList) {
  SampleExtension::Install({{"PrinterEventInitPre", {"KVSAMPEXT.DLL"}},
                            {"PrinterEventInitPost", {"KVSAMPEXT.DLL"}},
                            {"PrinterEventDelete", {"KVSAMPEXT.DLL"}},
                            {"PrinterEventConnect", {"KVSAMPEXT.DLL"}},
                            {"PrinterEventRefresh", {"KVSAMPEXT.DLL"}}});
  SampleExtension::NameInDriverKey(Open(), kDriver, u"kvext.xml");
  const std::string name = "KV Test Printer";
  // Five events give five calls, but not one for one: initialization is heard twice, before and
  // after the work, while deleting a connection has no entry in the list and is not heard.
  for (INT event : {PRINTER_EVENT_INITIALIZE, PRINTER_EVENT_ADD_CONNECTION, PRINTER_EVENT_CACHE_REFRESH,
                    PRINTER_EVENT_DELETE_CONNECTION, PRINTER_EVENT_DELETE})
    EXPECT_EQ(Event(event), S_OK);
  // The vector comparison checks order as well as content. The numbers in each call are the event
  // code, for example 3 for initialization, and the zero that Event passes.
  EXPECT_EQ(SampleExtension::Take(),
            (std::vector<std::string>{"PrinterEventInitPre(" + name + ", 3, 0)", "PrinterEventInitPost(" + name + ", 3, 0)",
                                      "PrinterEventConnect(" + name + ", 1, 0)", "PrinterEventRefresh(" + name + ", 5, 0)",
                                      "PrinterEventDelete(" + name + ", 4, 0)"}));
  // Installation and connection keep the user's copy of the description's name.
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kelvane\\DEMFileData\\KV Test Driver", 0, KEY_READ, &h),
            ERROR_SUCCESS);
  RegCloseKey(h);
}

TEST(StorageIdentifierForm, OnlyTheInstallationsFormIsTaken) {
  // The form is five groups of hexadecimal digits in either case, joined by hyphens. The first
  // group may be short, as f passes, but nine digits are too many; a second group of three digits
  // is refused.
  struct Case {
    const char16_t* id;
    bool ok;
  } cases[] = {
      {u"1a2b3c4d-0001-0002-0003-000400050006", true},
      {u"f-abcd-ABCD-0000-123456789abc", true},
      {u"123456789-0001-0002-0003-000400050006", false},
      {u"1a2b3c4d-001-0002-0003-000400050006", false},
      {u"1a2b3c4d-0001-0002-0003-000400050006-", false},
      {u"1a2b3c4d-0001-0002-0003-00040005000g", false},
      {u"", false},
      {u"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStorageIdentifierForm(c.id) != FALSE, c.ok);
}

}  // namespace
