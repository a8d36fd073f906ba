// Job retention: the model's constraints list, the installed options it depends on and
// the printer's switch that turns retention off.
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

// Runs the handler's two job retention steps against a model described in text and checks what
// they write to the stored block. ReadJobRetentionConstraints turns the constraints list into a
// kind, a lower memory bound and two sets of five flags; CheckJobRetentionAvailable combines the
// installed options, the memory and the printer's switch. RetentionModel supplies the features for
// both, with the hard disk class and the memory left to the caller. A tree must be open before
// either step, and the switch must be set before a handler's first check, since the handler keeps
// what it read.
std::string RetentionModel(const std::string& hardDiskClass, const std::string& memory = "32-64MB") {
  return GpdFeature("JRConstraints", {hardDiskClass, "JRCJobRet", "42"}) +
         GpdFeature("JRHDInstalled",
                    {"JRHDOff", "INVALID_JRCJROPT", "JRHDProof", "JRHDStore", "JRHDPrivate", "JRHDQuickCopy"}) +
         GpdFeature("JRHDNotInstalled", {"JRHDOff", "JRHDQuickCopy"}) +
         GpdFeature("PrinterHardDisk", {"INSTALLED", "NOTINSTALLED"}) + GpdFeature("JobRetention", {"true", "FALSE"}) +
         GpdFeature("Memory", {memory});
}

class JobRetentionTest : public HandlerTest {
 protected:
  // The switch lives in the printer's data, so a printer must exist before Open passes its handle
  // to the tree.
  void SetUp() override {
    HandlerTest::SetUp();
    AddPrinter();
  }
};

TEST_F(JobRetentionTest, PartialHardDiskClassRecordsTheOfferedOptionsOfBothLists) {
  Open(DriverFromText(RetentionModel("JRCHDPartial")));
  ASSERT_TRUE(handler_.ReadJobRetentionConstraints());
  EXPECT_EQ(stored_.dwRetentionKind, 1);
  EXPECT_EQ(stored_.dwRetentionA, 1u);
  // The bound comes from the numeric keyword "42" in the constraints list.
  EXPECT_EQ(stored_.iRetentionLow, 42);
  // Every retention option name counts, the one of a position without a mode too; a
  // sixth position is not kept.
  const DWORD installed[5] = {1, 1, 1, 1, 1};
  // Flags go by position in the list, not by name: JRHDQuickCopy is second here and sets flag 1,
  // though it is the dropped sixth option of the installed list.
  const DWORD notInstalled[5] = {1, 1, 0, 0, 0};
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(stored_.adwRetentionSetA[j], installed[j]) << j;
    EXPECT_EQ(stored_.adwRetentionSetB[j], notInstalled[j]) << j;
  }
  EXPECT_EQ(stored_.dwReserved2984, 0u);
}

TEST_F(JobRetentionTest, OtherHardDiskClassesClearBothFlagSets) {
  struct Case {
    const char* hardDiskClass;
    LONG kind;
  } cases[] = {{"JRCHDFull", 0}, {"JRCHDNone", 2}, {"INVALID_JRCHD", -1}, {"jrchdpartial", 5}};
  // The lower-case class in the last row matches no known class, so the kind keeps the 5 set
  // beforehand, yet both flag sets are still cleared.
  for (const Case& c : cases) {
    Open(DriverFromText(RetentionModel(c.hardDiskClass)));
    stored_.dwRetentionKind = 5;
    // All flags start at 1, so the zeros checked below can only come from the call.
    for (int j = 0; j < 5; ++j) stored_.adwRetentionSetA[j] = stored_.adwRetentionSetB[j] = 1;
    ASSERT_TRUE(handler_.ReadJobRetentionConstraints());
    EXPECT_EQ(stored_.dwRetentionKind, c.kind) << c.hardDiskClass;
    for (int j = 0; j < 5; ++j) EXPECT_EQ(stored_.adwRetentionSetA[j] + stored_.adwRetentionSetB[j], 0u);
  }
}

TEST_F(JobRetentionTest, WithoutConstraintsListOrTreeNothingIsRead) {
  EXPECT_FALSE(handler_.ReadJobRetentionConstraints());
  Open(DriverFromText(GpdFeature("JobRetention", {"INSTALLED"}) + GpdFeature("Memory", {"64MB"})));
  // A failed read must leave the bound as it was, hence a value that the description does not
  // contain.
  stored_.iRetentionLow = 9;
  EXPECT_FALSE(handler_.ReadJobRetentionConstraints());
  EXPECT_EQ(stored_.iRetentionLow, 9);
}

// A missing switch counts like 0 and leaves retention on. With 1, job storage is cleared in both
// the stored block and the working copy, and the retention mode falls from 2 to 0.
TEST_F(JobRetentionTest, InstalledOptionsAndThePrintersSwitch) {
  struct Case {
    int disabled;  // "TarnDisableJobRetention": -1 missing
    DWORD select, storage, retentionB;
  } cases[] = {
      {-1, 1, 1, 1},
      {0, 1, 1, 1},
      {1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disabled);
    CFeatureUIHandler handler;  // the switch is read once per handler
    if (c.disabled < 0)
      RemoveData(u"TarnDisableJobRetention");
    else
      SetDword(u"TarnDisableJobRetention", static_cast<DWORD>(c.disabled));
    Open(DriverFromText(RetentionModel("JRCHDFull")));
    // Open binds only the fixture's handler, so the fresh one borrows its parameter block and
    // through it reaches the same stored_.
    handler.m_pOemCUIPParam = handler_.m_pOemCUIPParam;
    stored_.dwJobStorageAvailable = 1;
    stored_.dwRetentionMode = 2;
    handler.m_Working.dwJobStorageAvailable = 1;
    handler.CheckJobRetentionAvailable();
    EXPECT_EQ(stored_.dwRetentionSelect, c.select);
    EXPECT_EQ(stored_.dwJobStorageAvailable, c.storage);
    EXPECT_EQ(handler.m_Working.dwJobStorageAvailable, c.storage);
    EXPECT_EQ(stored_.dwRetentionMode, c.storage ? 2u : 0u);
    EXPECT_EQ(stored_.dwRetentionB, c.retentionB);
    // The upper bound is the second number of "32-64MB", and it is recorded even when the switch
    // turns retention off.
    EXPECT_EQ(stored_.iRetentionHigh, 64);
  }
}

TEST_F(JobRetentionTest, TheSwitchIsReadOncePerHandler) {
  Open(DriverFromText(RetentionModel("JRCHDFull")));
  handler_.CheckJobRetentionAvailable();
  EXPECT_EQ(stored_.dwRetentionSelect, 1u);
  // The first check found no switch and kept that answer, so this 1 comes too late for the
  // handler.
  SetDword(u"TarnDisableJobRetention", 1);
  handler_.CheckJobRetentionAvailable();
  EXPECT_EQ(stored_.dwRetentionSelect, 1u);
  EXPECT_EQ(stored_.dwJobStorageAvailable, 0u);  // never set by this check itself
}

TEST_F(JobRetentionTest, InstalledMemoryNamesTheMemoryUnderPostScript) {
  Open(DriverFromText(RetentionModel("JRCHDFull", "128MB") + GpdFeature("InstalledMemory", {"MX512"})));
  handler_.CheckJobRetentionAvailable();
  EXPECT_EQ(stored_.iRetentionHigh, 128);
  // Unlike the switch, the memory is read at each check: with the same tree, the bound moves from
  // the 128 of Memory to the 512 of InstalledMemory's "MX512".
  handler_.m_dwPdl = kPdlPostScript;
  handler_.CheckJobRetentionAvailable();
  EXPECT_EQ(stored_.iRetentionHigh, 512);
}

}  // namespace
}  // namespace handlertest
