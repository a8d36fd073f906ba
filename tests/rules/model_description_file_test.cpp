// The model description's file: its name from the printer description, the check that
// keeps it inside the driver's directory, and the load through the core driver.
#include "rules/model_description_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/paths.h"
#include "printcore/core_driver.h"
#include "rules_test_support.h"

namespace {

using namespace kv::rules::testing;

// Either kind of slash, a colon anywhere and two dots in a row each rule a name out, as do null
// and the empty name. The rule goes by characters and not by where the path would lead: "kv..xml"
// climbs nowhere and is still refused, while one leading dot, capitals, a hyphen and an underscore
// pass.
TEST(ModelFileName, OnlyPlainFileNames) {
  struct Case {
    const char16_t* name;
    bool plain;
  };
  const Case cases[] = {
      {u"kv4200.xml", true},
      {u"KV4200.XML", true},
      {u".kv4200.xml", true},
      {u"kv-4200_a.xml", true},
      {u"", false},
      {nullptr, false},
      {u"..", false},
      {u"..\\kv4200.xml", false},
      {u"../kv4200.xml", false},
      {u"models\\kv4200.xml", false},
      {u"models/kv4200.xml", false},
      {u"C:kv4200.xml", false},
      {u"C:\\Windows\\kv4200.xml", false},
      {u"\\\\server\\share\\kv4200.xml", false},
      {u"kv4200.xml:stream", false},
      {u"kv..xml", false},
  };
  // A null name is swapped for a text first, since a string view must not be built from a null
  // pointer.
  for (const Case& c : cases) EXPECT_EQ(IsPlainModelFileName(c.name) != FALSE, c.plain) << Narrow(c.name ? c.name : u"<null>");
}

TEST(ModelFileName, JoinedToTheDirectoryOnlyWhenItFits) {
  WCHAR path[kModelPathChars];
  ASSERT_TRUE(BuildModelFilePath(u"C:\\Drivers", u"kv4200.xml", path, kModelPathChars));
  EXPECT_EQ(Str(path), u"C:\\Drivers\\kv4200.xml");
  // A directory that already ends in a backslash gets no second one.
  ASSERT_TRUE(BuildModelFilePath(u"C:\\Drivers\\", u"kv4200.xml", path, kModelPathChars));
  EXPECT_EQ(Str(path), u"C:\\Drivers\\kv4200.xml");

  // Exactly full, then one character too long: a cut path would name another file.
  std::u16string dir = u"C:\\" + std::u16string(kModelPathChars - 1 - 3 - 1 - 5, u'd');
  // With N for kModelPathChars, dir has 3 + (N - 10) = N - 7 characters; the separator and the
  // five of "a.xml" bring it to N - 1, which leaves one place for the terminating zero.
  ASSERT_TRUE(BuildModelFilePath(dir.c_str(), u"a.xml", path, kModelPathChars));
  EXPECT_EQ(kv_wcslen(path), kModelPathChars - 1);
  EXPECT_FALSE(BuildModelFilePath(dir.c_str(), u"ab.xml", path, kModelPathChars));
  // The buffer still held the path built before, so a zero here shows that a failed call empties
  // it.
  EXPECT_EQ(path[0], 0);

  // The join refuses such a name itself and does not rely on its caller having tested it.
  EXPECT_FALSE(BuildModelFilePath(u"C:\\Drivers", u"..\\kv4200.xml", path, kModelPathChars));
  EXPECT_EQ(path[0], 0);
  EXPECT_FALSE(BuildModelFilePath(u"", u"kv4200.xml", path, kModelPathChars));
}

// The driver directory of a printer, below a state directory of its own.
class DriverDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setting outlives the test, so the old value is kept for TearDown. C:\Drivers\x64 is then
    // looked up as drives/c/Drivers/x64 below the new directory.
    saved_ = kv::host::StateDirectory();
    kv::host::SetStateDirectory(state_.path().string());
    std::filesystem::create_directories(state_.path() / "drives" / "c" / "Drivers" / "x64");
    std::filesystem::copy_file(SampleDir() / "kv4200.xml", state_.path() / "drives" / "c" / "Drivers" / "x64" / "kv4200.xml");
  }
  // Runs before the members are destroyed, so the setting no longer names the directory of state_
  // when that goes.
  void TearDown() override { kv::host::SetStateDirectory(saved_); }

  TempDir state_;
  std::string saved_;
};

TEST_F(DriverDirectory, TheSampleDriverNamesItsModelDescription) {
  auto driver = kv::printcore::CoreDriver::Load(SampleDir() / "kv4200.gpd");
  OEMCUIPPARAM param = {};
  param.cbSize = sizeof(param);
  param.poemuiobj = driver->uiObject();

  LPWSTR name = nullptr;
  ASSERT_TRUE(ReadModelFileName(&param, &name));
  EXPECT_EQ(Str(name), u"kv4200.xml");
  // The name comes in memory that the caller has to release with LocalFree.
  LocalFree(name);

  CXmlRuleEngine engine;
  ASSERT_TRUE(LoadModelDescription(engine, &param, u"C:\\Drivers\\x64"));
  EXPECT_EQ(engine.m_bLoaded, 1u);
  EXPECT_EQ(Str(engine.m_pszPath), u"C:\\Drivers\\x64\\kv4200.xml");
  EXPECT_EQ(Length(engine.m_pFeatures), 18);

  // A missing file leaves the engine unloaded, also when it was loaded before.
  EXPECT_FALSE(LoadModelDescription(engine, &param, u"C:\\Elsewhere"));
  EXPECT_EQ(engine.m_bLoaded, 0u);
}

// A core driver whose only answer is one setting of "KVXMLFileUsed".
std::string g_setting;
BOOL APIENTRY AnswerSetting(PVOID, PCSTR feature, PVOID output, DWORD size, PDWORD needed, PDWORD options) {
  if (std::strcmp(feature, kModelFileFeature) != 0) {
    *needed = 0;
    return FALSE;
  }
  *needed = static_cast<DWORD>(g_setting.size() + 1);
  *options = 1;
  // The size is already stored here, so a caller can ask once without a buffer and again with one:
  // "kv4200.xml" needs 11 bytes with its zero.
  if (!output || size < *needed) return FALSE;
  std::memcpy(output, g_setting.c_str(), g_setting.size() + 1);
  return TRUE;
}

TEST_F(DriverDirectory, ANameThatLeavesTheDriverDirectoryIsNotLoaded) {
  // A valid description one folder up, and one on another drive.
  std::filesystem::copy_file(SampleDir() / "kv4200.xml", state_.path() / "drives" / "c" / "Drivers" / "secret.xml");
  std::filesystem::create_directories(state_.path() / "drives" / "d");
  // Both files exist and hold a usable description, so a refusal below comes from the name and not
  // from a missing file. "x64\..\..\secret.xml" joined to C:\Drivers\x64 would lead to
  // C:\Drivers\secret.xml.
  std::filesystem::copy_file(SampleDir() / "kv4200.xml", state_.path() / "drives" / "d" / "secret.xml");
  // The second callback is null: the load may ask for settings but must not update one.
  OEMUIPROCS procs = {AnswerSetting, nullptr};
  OEMUIOBJ object = {sizeof(OEMUIOBJ), &procs};
  OEMCUIPPARAM param = {};
  param.poemuiobj = &object;
  struct Case {
    const char* setting;
    bool loads;
  };
  const Case cases[] = {
      {"kv4200.xml", true},
      {"..\\secret.xml", false},
      {"../secret.xml", false},
      {"D:\\secret.xml", false},
      {"D:secret.xml", false},
      {"x64\\..\\..\\secret.xml", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    g_setting = c.setting;
    // A new engine for each case, so that no path or loaded flag is left from the case before.
    CXmlRuleEngine engine;
    EXPECT_EQ(LoadModelDescription(engine, &param, u"C:\\Drivers\\x64") != FALSE, c.loads);
    EXPECT_EQ(engine.m_bLoaded, c.loads ? 1u : 0u);
    if (!c.loads) {
      EXPECT_EQ(engine.m_pszPath, nullptr);  // nothing was even opened
    }
  }
}

TEST(ModelFileName, NoTreeNoName) {
  // Starts as a non-null value, so the check for null proves that the failed call cleared it.
  LPWSTR name = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(ReadModelFileName(nullptr, &name));
  EXPECT_EQ(name, nullptr);
  OEMCUIPPARAM param = {};
  EXPECT_FALSE(ReadModelFileName(&param, &name));
  CXmlRuleEngine engine;
  EXPECT_FALSE(LoadModelDescription(engine, &param, u"C:\\Drivers"));
}

}  // namespace
