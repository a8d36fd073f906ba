// DrvGetDriverSetting through the OEMUIPROCS of the core driver's user-interface objects.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/lasterror.h"
#include "printcore_fixture.h"

namespace kv::printcore {
namespace {

// One call and its expected answer. `needed` counts the terminator, so "Auto" gives 5. Rows whose
// call fails leave `value` null, because it is read only after a success.
struct ProbeCase {
  const char* feature;
  bool withBuffer;
  DWORD size;
  BOOL result;
  DWORD needed;
  DWORD error;        // last error when the call fails
  const char* value;  // what a successful call writes
};

class DriverSettingProbe : public ::testing::TestWithParam<ProbeCase> {};

// Runs one row against a freshly opened document tree. The answer is judged by the return value,
// the reported size and the bytes left in the buffer.
TEST_P(DriverSettingProbe, AnswersTheSettingOrItsSize) {
  const ProbeCase& c = GetParam();
  auto driver = testing::SampleDriver();
  auto tree = driver->OpenTree(TreeKind::Document);
  POEMUIOBJ obj = tree->uiObject();
  char buffer[64];
  // The fill makes untouched bytes recognizable. After "Auto" with needed 5, buffer[4] holds the
  // terminator and buffer[5] must still be '#'. After a failure even buffer[0] must be.
  std::memset(buffer, '#', sizeof(buffer));
  // No row expects 12345, so an output the call leaves unwritten shows up. An unknown feature must
  // therefore set the size to 0 itself.
  DWORD needed = 12345, options = 12345;
  // Cleared so that an error code left by an earlier call cannot satisfy the check in the failure
  // branch.
  SetLastError(0);
  BOOL r = obj->pOemUIProcs->DrvGetDriverSetting(obj, c.feature, c.withBuffer ? buffer : nullptr, c.size, &needed,
                                                  &options);
  EXPECT_EQ(r, c.result);
  EXPECT_EQ(needed, c.needed);
  if (r) {
    EXPECT_STREQ(buffer, c.value);
    EXPECT_EQ(options, 1u);
    EXPECT_EQ(buffer[c.needed], '#');  // nothing past the terminator
  } else {
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(buffer[0], '#');
  }
}

// The sizes 4 and 5 lie on either side of the exact fit for "Auto" with its terminator. A null
// buffer counts as too small even when the size says 64, and "inputBIN" shows that the lookup
// ignores case.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverSettingProbe,
    ::testing::Values(ProbeCase{"InputBin", false, 0, FALSE, 5, ERROR_INSUFFICIENT_BUFFER, nullptr},
                      ProbeCase{"InputBin", false, 64, FALSE, 5, ERROR_INSUFFICIENT_BUFFER, nullptr},
                      ProbeCase{"InputBin", true, 4, FALSE, 5, ERROR_INSUFFICIENT_BUFFER, nullptr},
                      ProbeCase{"InputBin", true, 5, TRUE, 5, 0, "Auto"},
                      ProbeCase{"inputBIN", true, 6, TRUE, 5, 0, "Auto"},
                      ProbeCase{"KVXMLFileUsed", true, 64, TRUE, 11, 0, "kv4200.xml"},
                      ProbeCase{"KVPrinterClass", true, 64, TRUE, 13, 0, "KVOfficeline"},  // no item
                      ProbeCase{"DuplexUnit", true, 64, TRUE, 10, 0, "Installed"},        // a printer feature
                      ProbeCase{"Tray3", true, 64, TRUE, 13, 0, "NotInstalled"},
                      ProbeCase{"NoSuchFeature", true, 64, FALSE, 0, ERROR_INVALID_PARAMETER, nullptr},
                      ProbeCase{"", true, 64, FALSE, 0, ERROR_INVALID_PARAMETER, nullptr}));

TEST(DriverSetting, SizeFirstThenAZeroFilledBufferOneByteLarger) {
  auto driver = testing::SampleDriver();
  auto tree = driver->OpenTree(TreeKind::Document);
  POEMUIOBJ obj = tree->uiObject();
  // AutoConfiguration is a printer feature, yet the document tree's object must answer it too.
  for (const char* feature : {"PaperSize", "KVXMLFileUsed", "KVICCProfileName", "AutoConfiguration"}) {
    DWORD needed = 0, options = 0;
    ASSERT_FALSE(obj->pOemUIProcs->DrvGetDriverSetting(obj, feature, nullptr, 0, &needed, &options));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // For "kv4200.xml" the first call reports 11 and the buffer gets 12 bytes. The second call
    // must again report 11, the string with its terminator, and not the size it was offered.
    std::vector<char> buf(needed + 1, '\0');
    ASSERT_TRUE(obj->pOemUIProcs->DrvGetDriverSetting(obj, feature, buf.data(), needed + 1, &needed, &options));
    const Feature& f = *driver->description().Find(feature);
    // Nothing has been set since the driver was created, so the answer must be the keyword of the
    // feature's default option.
    EXPECT_EQ(std::string(buf.data()), f.options[static_cast<size_t>(f.defaultOption)].keyword);
    EXPECT_EQ(strlen(buf.data()) + 1, needed);
  }
}

TEST(DriverSetting, RefusesWhatIsNotAFeatureOrNotALiveObject) {
  auto driver = testing::SampleDriver();
  POEMUIPROCS procs = CoreUIProcs();
  char buf[16];
  DWORD needed = 99, options = 0;
  // Small values are the other core driver's predefined indexes.
  EXPECT_FALSE(procs->DrvGetDriverSetting(driver->uiObject(), reinterpret_cast<PCSTR>(1), buf, 16, &needed, &options));
  EXPECT_FALSE(procs->DrvGetDriverSetting(driver->uiObject(), nullptr, buf, 16, &needed, &options));
  // The size output is required: without it the call is refused, although the buffer is large
  // enough for the value.
  EXPECT_FALSE(procs->DrvGetDriverSetting(driver->uiObject(), "InputBin", buf, 16, nullptr, &options));
  // This object has the right size and the right procedure table but was not handed out by a
  // driver, so those two fields alone must not make it acceptable.
  OEMUIOBJ foreign{sizeof(OEMUIOBJ), procs};
  EXPECT_FALSE(procs->DrvGetDriverSetting(&foreign, "InputBin", buf, 16, &needed, &options));
  EXPECT_FALSE(procs->DrvGetDriverSetting(nullptr, "InputBin", buf, 16, &needed, &options));
  // Declared outside the block so that the pointer outlives the tree it came from. The successful
  // call inside the block shows that the later refusal is due to the tree's end and not to the
  // arguments.
  POEMUIOBJ stale;
  {
    auto tree = driver->OpenTree(TreeKind::Document);
    stale = tree->uiObject();
    EXPECT_TRUE(procs->DrvGetDriverSetting(stale, "InputBin", buf, 16, &needed, &options));
  }
  EXPECT_FALSE(procs->DrvGetDriverSetting(stale, "InputBin", buf, 16, &needed, &options));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(DriverSetting, TheDriversOwnObjectAnswersItsSettingsButChangesNoItem) {
  auto driver = testing::SampleDriver();
  POEMUIOBJ obj = driver->uiObject();
  EXPECT_EQ(obj->pOemUIProcs, CoreUIProcs());
  // Set takes option indexes while the setting is read back as a keyword: index 3 of MediaType
  // must come back as TRANSPARENCY.
  driver->settings().Set(driver->description().FindFeature("MediaType"), 3);
  EXPECT_EQ(testing::Setting(obj, "MediaType"), "TRANSPARENCY");
  // The item belongs to no tree and the object is the driver's own, so the update must be refused
  // and leave no notification behind.
  OPTITEM item{};
  EXPECT_FALSE(obj->pOemUIProcs->DrvUpdateUISetting(obj, &item, 0, OEMCUIP_DOCPROP));
  EXPECT_TRUE(driver->Notifications().empty());
}

}  // namespace
}  // namespace kv::printcore
