// The import of an administrator's configuration through KVCFGLIB into the printer's data:
// where each value goes, the status values, what the library is handed, and a library
// that is missing or fails at each of its entry points.
#include <gtest/gtest.h>

#include <cstring>

#include "config/config_import.h"
#include "config/config_library.h"
#include "config/printer_data_alloc.h"
#include "platform/heap.h"
#include "platform/host/process.h"
#include "platform/registry.h"
#include "tests/config/config_fixture.h"

namespace {

using configtest::ConfigPrinterTest;
using Map = std::map<std::u16string, std::u16string>;

// Together the lines cover both contexts, values with and without a lock, and a feature path that
// goes one level deeper than the import follows. ExpectFullImport holds the result, so a change
// here needs the matching change there.
constexpr char kConfiguration[] =
    "[Printing]\n"
    "WMColor = Red\n"
    "InputBin = Tray2 {Lock}\n"
    "Duplex = TRUE\n"
    "KVHueWise = Manual\n"
    "KVHueWise/KVHueWise_Text_Halftone = Smooth {Lock}\n"
    "KVHueWise/KVHueWise_Text_Halftone/Level3 = Three\n"
    "KVHueWise/KVHueWise_Text_Halftone/Level3/Level4 = Four\n"
    "KVHueWise/KVHueWise_Photo_Halftone = Detail\n"
    "Unlocked = Yes\n"
    "[Physical]\n"
    "Memory = 128 {Lock}\n"
    "JobRetention = Enabled\n";

class Import : public ConfigPrinterTest {
 protected:
  // The last argument stays FALSE for these runs; the test of the refresh before Vista calls the
  // function itself with TRUE.
  BOOL Run(DWORD mode = 0) { return ApplyManagedConfiguration(nullptr, kPrinter, mode, FALSE); }
  // Whole maps are compared, so a value stored under a wrong key or one too many fails as surely
  // as a missing one. A nested feature is stored under the last part of its path:
  // KVHueWise/KVHueWise_Text_Halftone/Level3 arrives as plain Level3.
  void ExpectFullImport() {
    EXPECT_EQ(Values(kKcmDevModeItemsKey), (Map{{u"WMColor", u"Red"}, {u"Duplex", u"TRUE"}, {u"KVHueWise", u"Manual"}}));
    EXPECT_EQ(Values(kKcmOptItemsKey), (Map{{u"InputBin", u"Tray2"},
                                            {u"KVHueWise_Text_Halftone", u"Smooth"},
                                            {u"Level3", u"Three"},
                                            {u"KVHueWise_Photo_Halftone", u"Detail"},
                                            {u"Unlocked", u"Yes"}}));
    EXPECT_EQ(Values(kKcmPhysicalKey), (Map{{u"Memory", u"128"}, {u"JobRetention", u"Enabled"}}));
    EXPECT_EQ(Values(kKcmLockPrintingKey), (Map{{u"InputBin", u"Lock"}}));
    EXPECT_EQ(Values(kKcmLockPhysicalKey), (Map{{u"Memory", u"Lock"}}));
  }
};

TEST_F(Import, EachValueGoesToTheKeyOfItsContextAndKindThreeLevelsDeep) {
  UseConfiguration(kConfiguration);
  EXPECT_TRUE(Run());
  ExpectFullImport();  // a fourth level and the locks of nested features are not read
  EXPECT_EQ(TextValue(u"KCMExist"), u"True");
  EXPECT_EQ(TextValue(u"Stale"), u"True");
  EXPECT_EQ(DwordValue(u"KCMStatus"), -1);  // written only when something is wrong
}

TEST_F(Import, TheLibraryIsHandedThePrinterNamePrefilledBuffersAndClosedOnce) {
  UseConfiguration(kConfiguration);
  // Any mode other than Run's default of 0 would do; the 3 has to come back as the number that
  // KCMStartConfig logged.
  EXPECT_TRUE(Run(3));
  const std::vector<KVCFG_CALL> log = TakeLog();
  ASSERT_FALSE(log.empty());
  // Registration first, unregistering before registering.
  EXPECT_EQ(log[0].dwEntry, static_cast<DWORD>(KVCFG_DllUnregisterServer));
  EXPECT_EQ(log[1].dwEntry, static_cast<DWORD>(KVCFG_DllRegisterServer));
  auto starts = Calls(log, KVCFG_KCMStartConfig);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(std::u16string(starts[0]->szArg[0]), kPrinter);
  EXPECT_EQ(starts[0]->dwNumber, 3u);
  EXPECT_EQ(Calls(log, KVCFG_KCMEndConfig).size(), 1u);
  // Ending the configuration must be the very last call, so nothing may be read from the library
  // after it.
  EXPECT_EQ(log.back().dwEntry, static_cast<DWORD>(KVCFG_KCMEndConfig));
  for (const KVCFG_CALL& c : log) {
    // Calls logged without room for text have no buffer to check.
    if (c.cchRoom == 0) continue;
    SCOPED_TRACE(c.dwEntry);
    EXPECT_TRUE(c.bPrefilled);
    // The feature list is read into a buffer of its own size, kCchConfigList; every other text
    // buffer must offer kCchConfigText characters.
    const bool list = c.dwEntry == KVCFG_KCMEnumFeatures;
    EXPECT_EQ(c.cchRoom, list ? kCchConfigList : kCchConfigText);
  }
  EXPECT_TRUE(Calls(log, KVCFG_KCMGetContext).empty());
  EXPECT_TRUE(Calls(log, KVCFG_KCMSet).empty());
  EXPECT_TRUE(Calls(log, KVCFG_KCMGetLastCOMError).empty());
  EXPECT_TRUE(Calls(log, KVCFG_KCMGetContextPRV).empty());
}

// A configuration that opens but holds no features still counts as an import: the result is TRUE
// and both Stale and KCMExist are written. Only the status tells it from a full one.
TEST_F(Import, BothContextsEmptyStoreNothingAndReportStatusOne) {
  UseConfiguration("[Printing]\n[Physical]\n");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(Values(kKcmDevModeItemsKey).empty());
  EXPECT_EQ(DwordValue(u"KCMStatus"), 1);
  EXPECT_EQ(TextValue(u"Stale"), u"True");
  EXPECT_EQ(TextValue(u"KCMExist"), u"True");
}

// The result and the status have to be read together. Status 1 comes with FALSE here when the
// library cannot be loaded, but with TRUE when both contexts are empty; a library without the
// entry points gives FALSE and no status at all.
TEST_F(Import, StatusTellsWhatIsMissing) {
  struct Case {
    const char* name;
    std::vector<std::u16string> files;  // the driver's dependent files
    const char* library;                // the module installed as KVCFGLIB.DLL; null: none
    BOOL result;
    LONG status;                        // -1: not written
  };
  const Case cases[] = {
      {"no library", {u"KVDRVUI.DLL", u"kvtest.cfg"}, "KVCFGLIB.DLL", FALSE, 0},
      {"no configuration", {u"KVCFGLIB.DLL"}, "KVCFGLIB.DLL", FALSE, 0},
      {"only an export file", {u"KVCFGLIB.DLL", u"kvtest.exp"}, "KVCFGLIB.DLL", FALSE, 0},
      {"the library cannot be loaded", {u"KVCFGLIB.DLL", u"kvtest.cfg"}, nullptr, FALSE, 1},
      {"a library without the entry points", {u"KVCFGLIB.DLL", u"kvtest.cfg"}, "KVEVTLIB.DLL", FALSE, -1},
      {"a configuration the library cannot open", {u"KVCFGLIB.DLL", u"missing.cfg"}, "KVCFGLIB.DLL", TRUE, 2},
  };
  // The loader would answer the test's own copy for the driver's file.
  reset_();
  // The members are cleared because TearDown calls reset_ and frees library_ when they are set,
  // which would reach into a library already given up. The pointers fail_after_ and take_log_ are
  // left as they were, so the rest of this test must not use them.
  FreeLibrary(library_);
  library_ = nullptr;
  reset_ = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the status of the case before would remain, and the -1 for a status not written
    // could not be told apart.
    DeletePrinterDataW(Open(), u"KCMStatus");
    // The file lies in the driver directory in every case, also where the list does not name it.
    // So "no configuration" shows that the dependent files decide and not what the folder holds.
    WriteFile(DriverPath(u"kvtest.cfg"), kConfiguration);
    SetDependentFiles(c.files);
    // The test's own copy stays loaded; the plug-in loads the file of the driver directory.
    std::filesystem::remove(HostPath(DriverPath(u"KVCFGLIB.DLL")));
    // With a null library the file just removed stays away, so the driver lists a library that
    // cannot be loaded.
    if (c.library) InstallModule(c.library, "KVCFGLIB.DLL");
    EXPECT_EQ(Run(), c.result);
    EXPECT_EQ(DwordValue(u"KCMStatus"), c.status);
    EXPECT_TRUE(Values(kKcmDevModeItemsKey).empty());
    // Stale is written only once a configuration was opened, so it is absent even in the last
    // case, whose result is TRUE.
    EXPECT_EQ(TextValue(u"Stale"), u"(none)");
  }
}

TEST_F(Import, ALibraryFailingAtEachEntryPointEndsTheImportQuietly) {
  // The outcomes name what a failure leaves out of the printer data. The first two never get as
  // far as an open configuration; the others do, and keep whatever does not depend on the failing
  // call.
  enum Outcome { kNothing, kStatus2, kAll, kNoItems, kNoValues, kNoLocks, kNoNested };
  struct Case {
    DWORD entry;
    LONG result;
    Outcome outcome;
  };
  const Case cases[] = {
      {KVCFG_DllUnregisterServer, E_FAIL, kAll},  // its result is not looked at
      {KVCFG_DllRegisterServer, E_FAIL, kNothing},
      {KVCFG_KCMStartConfig, 0, kStatus2},
      {KVCFG_KCMSetContext, 0, kNoItems},
      {KVCFG_KCMEnumFeatures, 0, kNoItems},
      {KVCFG_KCMEnumListToken, 0, kNoItems},
      {KVCFG_KCMGet, 0, kNoValues},
      {KVCFG_KCMGetNamedFeatureAttribute, 0, kNoLocks},
      {KVCFG_KCMSetContextRelative, 0, kNoNested},
      {KVCFG_KCMEndConfig, 0, kAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Every run starts from printer data without an import.
    for (LPCWSTR key : {kKcmDevModeItemsKey, kKcmOptItemsKey, kKcmPhysicalKey, kKcmLockPrintingKey,
                        kKcmLockPhysicalKey})
      DeletePrinterKeyW(Open(), key);
    for (LPCWSTR value : {u"KCMStatus", u"KCMExist", u"Stale"}) DeletePrinterDataW(Open(), value);
    // The rounds rely on this to end the failure set in the round before. The last case shows it:
    // it expects a full import although earlier rounds made the other entry points fail.
    reset_();
    UseConfiguration(kConfiguration);
    fail_after_(c.entry, 0, c.result);
    // The import returns TRUE whichever entry point fails, so a caller learns of the failure only
    // from the printer data.
    EXPECT_TRUE(Run());
    const std::vector<KVCFG_CALL> log = TakeLog();
    // An opened configuration has to be closed exactly once and one that did not open not at all.
    // That holds for KCMEndConfig itself too: when it reports failure, it is not called again.
    const bool opened = c.outcome != kNothing && c.outcome != kStatus2;
    EXPECT_EQ(TextValue(u"Stale"), opened ? u"True" : u"(none)");
    EXPECT_EQ(DwordValue(u"KCMStatus"), c.outcome == kStatus2 ? 2 : -1);
    EXPECT_EQ(Calls(log, KVCFG_KCMEndConfig).size(), opened ? 1u : 0u);
    // Three outcomes share their checks below, since none of them stores items or locks; the
    // checks above on Stale, the status and the closing call tell them apart.
    switch (c.outcome) {
      case kAll:
        ExpectFullImport();
        break;
      case kNothing:
      case kStatus2:
      case kNoItems:
        EXPECT_TRUE(Values(kKcmDevModeItemsKey).empty());
        EXPECT_TRUE(Values(kKcmLockPrintingKey).empty());
        break;
      case kNoValues:
        EXPECT_TRUE(Values(kKcmOptItemsKey).empty());
        // Locks are read by a call of their own, so a feature whose value cannot be read still has
        // its lock stored.
        EXPECT_EQ(Values(kKcmLockPrintingKey), (Map{{u"InputBin", u"Lock"}}));
        break;
      case kNoLocks:
        // A pre-filled buffer that the library left alone reads as no lock.
        EXPECT_EQ(Values(kKcmPhysicalKey).size(), 2u);
        EXPECT_TRUE(Values(kKcmLockPrintingKey).empty());
        EXPECT_TRUE(Values(kKcmLockPhysicalKey).empty());
        break;
      case kNoNested:
        // Going down into a feature needs KCMSetContextRelative. Without it only the features of
        // the first level remain, and both halftone settings and Level3 are missing.
        EXPECT_EQ(Values(kKcmOptItemsKey), (Map{{u"InputBin", u"Tray2"}, {u"Unlocked", u"Yes"}}));
        break;
    }
  }
}

// The same import runs as version 10.0 and then as 5.1. Only the second may write
// InstallationComplete, with the value 0; the -1 for the first means that the value is missing.
TEST_F(Import, BeforeVistaAnUpgradeImportEndsWithTheRefresh) {
  UseConfiguration(kConfiguration);
  for (bool xp : {false, true}) {
    SCOPED_TRACE(xp);
    kv::host::SetOsVersion(xp ? 5 : 10, xp ? 1 : 0, xp ? 2600 : 19045);
    DeletePrinterDataW(Open(), u"InstallationComplete");
    EXPECT_TRUE(ApplyManagedConfiguration(nullptr, kPrinter, 3, TRUE));
    EXPECT_EQ(DwordValue(u"InstallationComplete"), xp ? 0 : -1);
  }
  // The version set above holds for the process, so it would reach later tests if it were not
  // reset.
  kv::host::ResetProcessFacts();
}

TEST_F(Import, TheExportFileIsCopiedForTheLibraryBesideItself) {
  WriteFile(DriverPath(u"kvtest.exp"), "[Printing]\nDuplex = TRUE\n");
  struct Case {
    std::vector<std::u16string> files;
    BOOL found;
  };
  // Either file alone is not enough; the copy is made only when the driver lists both the library
  // and an export file. The case that succeeds comes last, and the registry checks after the loop
  // look at its copy.
  for (const Case& c : {Case{{u"KVCFGLIB.DLL"}, FALSE}, Case{{u"kvtest.exp"}, FALSE},
                        Case{{u"KVCFGLIB.DLL", u"kvtest.exp"}, TRUE}}) {
    DeletePrinterDataW(Open(), u"KCMExportOnly");
    SetDependentFiles(c.files);
    EXPECT_EQ(CopyConfigurationFile(nullptr, kPrinter), c.found);
    EXPECT_EQ(TextValue(u"KCMExportOnly"), c.found ? u"True" : u"(none)");
  }
  // The copy's path, in the system's code page without a terminator, under the key
  // named after the driver.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\KV Test Driver", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  char path[600] = {};
  // One byte less than the buffer is offered. The array starts zeroed, so the text stays
  // terminated even if the value fills all the room.
  DWORD type = 0, cb = sizeof(path) - 1;
  ASSERT_EQ(RegQueryValueExW(key, u"ConfigFile", nullptr, &type, reinterpret_cast<LPBYTE>(path), &cb), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  ASSERT_GT(cb, 0u);
  // A last byte other than zero shows that the stored size does not count a terminator. The string
  // below is therefore built from its length.
  EXPECT_NE(path[cb - 1], 0);
  const std::string copy(path, cb);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(copy.rfind(configtest::Narrow(kv::host::DriverDirectory()) + "\\KV", 0), 0u) << copy;
  // The source ends in .exp, but its copy has to carry the extension of a configuration.
  EXPECT_EQ(copy.substr(copy.size() - 4), ".cfg");
  EXPECT_EQ(ReadFile(configtest::Wide(copy)), "[Printing]\nDuplex = TRUE\n");
}

TEST(ConfigLibrary, BindingIsCompleteOrEmpty) {
  ConfigLibraryApiTable table;
  // The filler makes every slot non-null beforehand, so the nulls found later prove that a failed
  // binding clears the table and does not merely leave it alone.
  std::memset(&table, 0xAB, sizeof(table));
  const std::string evt = std::string(KV_BUILD_MODULE_DIR) + "/KVEVTLIB.DLL";
  HMODULE other = LoadLibraryW(configtest::Wide(evt).c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(BindConfigLibraryApi(other, &table));
  const auto* slots = reinterpret_cast<void* const*>(&table);
  // The table is read as an array of 18 pointers. An entry point added to it is checked only if
  // the count here and in the loop below grows too.
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(slots[i], nullptr) << i;
  FreeLibrary(other);
  const std::string cfg = std::string(KV_BUILD_MODULE_DIR) + "/KVCFGLIB.DLL";
  HMODULE library = LoadLibraryW(configtest::Wide(cfg).c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(BindConfigLibraryApi(library, &table));
  for (size_t i = 0; i < 18; ++i) EXPECT_NE(slots[i], nullptr) << i;
  EXPECT_EQ(reinterpret_cast<void*>(table.KCMEndConfig), reinterpret_cast<void*>(GetProcAddress(library, "KCMEndConfig")));
  FreeLibrary(library);
}

// What lies between the server and the next backslash is kept, so \\server\KV4200\more gives
// KV4200. A server without a printer behind it comes back whole, and an empty name gives an empty
// string, not a null pointer.
TEST(ConfigLibrary, PrinterNamesLoseTheirServer) {
  struct Case {
    const char16_t* name;
    const char16_t* stripped;
  };
  for (const Case& c : {Case{u"\\\\server\\KV4200", u"KV4200"}, Case{u"KV4200", u"KV4200"},
                        Case{u"\\\\server\\KV4200\\more", u"KV4200"}, Case{u"\\\\server", u"\\\\server"},
                        Case{u"", u""}}) {
    LPWSTR out = nullptr;
    ASSERT_TRUE(StripPrinterServerName(c.name, &out));
    EXPECT_EQ(std::u16string(out), c.stripped);
    // The caller owns the copy, also when nothing was stripped from the name.
    LocalFree(out);
  }
}

// Case does not matter in the library's name, but the whole base name must match: XKVCFGLIB.DLL is
// not taken for it. An export file sets the flag only when no .cfg is listed, and the library's
// path is filled in even though the result is then FALSE.
TEST_F(Import, TheLibraryIsFoundByBaseNameAmongTheDependentFiles) {
  struct Case {
    std::vector<std::u16string> files;
    BOOL found;
    DWORD expOnly;
    const char16_t* path;  // the dependent entry of the library (as the spooler lists it)
  };
  const std::u16string dir = kv::host::DriverDirectory() + u"\\";
  const Case cases[] = {
      {{u"kvcfglib.dll", u"a.CFG"}, TRUE, 0, u"kvcfglib.dll"},
      {{u"KVCFGLIB.DLL", u"a.exp", u"b.cfg"}, TRUE, 0, u"KVCFGLIB.DLL"},
      {{u"KVCFGLIB.DLL", u"a.exp"}, FALSE, 1, u"KVCFGLIB.DLL"},
      {{u"XKVCFGLIB.DLL", u"a.cfg"}, FALSE, 0, u""},
      {{u"a.cfg"}, FALSE, 0, u""},
      {{}, FALSE, 0, u""},
  };
  for (const Case& c : cases) {
    SetDependentFiles(c.files);
    WCHAR path[kCchConfigText];
    // The 7 is neither answer, so it shows that the function writes the flag in every case,
    // including the 0.
    DWORD expOnly = 7;
    EXPECT_EQ(FindConfigLibraryPath(Open(), path, kConfigLibraryName, &expOnly), c.found);
    EXPECT_EQ(expOnly, c.expOnly);
    // An empty path marks the cases without the library, where the buffer's content is not
    // checked.
    if (*c.path) {
      EXPECT_EQ(std::u16string(path), dir + c.path);
    }
  }
}

TEST_F(Import, TwoStepReadsHandATerminatedCopy) {
  ASSERT_EQ(SetString(u"PrinterDriverData", u"KCMExist", u"True"), ERROR_SUCCESS);
  LPWSTR text = nullptr;
  EXPECT_TRUE(ReadKcmExistValue(Open(), &text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"True");
  // "True" with its terminator takes 10 bytes. The block must hold at least twice that and one
  // more wide terminator, 22 bytes.
  EXPECT_GE(LocalSize(text), 2 * 10u + 2);
  LocalFree(text);
  DeletePrinterDataW(Open(), u"KCMExist");
  // The pointer starts out non-null to show that a failed read sets it to null, so a caller may
  // not count on its old value.
  text = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(ReadKcmExistValue(Open(), &text));
  EXPECT_EQ(text, nullptr);
  // The longest value name accepted has 254 characters; one more is refused.
  EXPECT_FALSE(SetPrinterDataDword(std::u16string(255, u'x').c_str(), 1, Open()));
  EXPECT_TRUE(SetPrinterDataDword(std::u16string(254, u'x').c_str(), 1, Open()));
}

}  // namespace
