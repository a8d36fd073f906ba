// Printer data switches of the device family that the handler's rules follow: collation
// support, the duplex unit and manual duplex.
#include "platform/host/process.h"
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

// Checks how values in the printer's data, together with the driver's options, decide collation,
// the duplex unit and manual duplex. A test writes or removes the values, opens a tree, asks the
// handler and then looks at the answer, the items' flags and the logged notifications. The
// collation and duplex unit switches are kept by the handler after the first question, so tables
// over them use a new handler for each row. That handler takes its parameter block from the
// fixture's, which Open has bound to the tree.
class PrinterSwitchTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    AddPrinter();
  }
  // The value is 64 bits wide so that -1 can mean "missing" while 0xFFFFFFFF remains a DWORD to
  // store. Removing it matters too, or a row would inherit the value of the row before.
  void SetOrRemove(LPCWSTR name, int64_t value) {
    if (value < 0)
      RemoveData(name);
    else
      SetDword(name, static_cast<DWORD>(value));
  }
};

TEST_F(PrinterSwitchTest, CollateSupportShowsOrHidesTheCollateBoxOnce) {
  // Support counts only when the family value is 1: there 0xFFFFFFFF or no value means no
  // collation, and 0 or 7 means collation. For other printers the answer is 1 and the box stays as
  // it was, even if hidden.
  struct Case {
    int64_t family;   // "TarnwellPrinter", -1 missing
    int64_t support;  // "COLLATE-ORIGINALS-SUPPORT", -1 missing
    bool startHidden;
    WORD answer;
    bool hiddenAfter;
    bool notified;
  } cases[] = {
      {-1, 0xFFFFFFFF, false, 1, false, false},  // other printers always collate
      {0, 0xFFFFFFFF, true, 1, true, false},
      {1, 0, true, 1, false, true},
      {1, 0, false, 1, false, false},
      {1, 7, true, 1, false, true},
      {1, 0xFFFFFFFF, false, 0, true, true},
      {1, 0xFFFFFFFF, true, 0, true, false},
      {1, -1, false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.support << " " << c.startHidden);
    SetOrRemove(u"TarnwellPrinter", c.family);
    SetOrRemove(u"COLLATE-ORIGINALS-SUPPORT", c.support);
    CFeatureUIHandler handler;
    OpenSample();
    handler.m_pOemCUIPParam = handler_.m_pOemCUIPParam;
    OPTITEM& copies = *tree_->FindItemByPubId(DMPUB_COPIES_COLLATE);
    ASSERT_NE(copies.pExtChkBox, nullptr);
    // The hide and check flags start as opposites, so a row that flips one must flip the other as
    // well.
    copies.Flags = c.startHidden ? (copies.Flags | OPTIF_EXT_HIDE) & ~OPTIF_ECB_CHECKED
                                 : (copies.Flags & ~OPTIF_EXT_HIDE) | OPTIF_ECB_CHECKED;
    EXPECT_EQ(handler.ApplyCollateSupport(1), c.answer);
    EXPECT_EQ((copies.Flags & OPTIF_EXT_HIDE) != 0, c.hiddenAfter);
    EXPECT_EQ((copies.Flags & OPTIF_ECB_CHECKED) != 0, !c.hiddenAfter);
    // A notification belongs to a change of visibility: hiding a box that is already hidden logs
    // nothing.
    ASSERT_EQ(Log().size(), c.notified ? 1u : 0u);
    if (c.notified) {
      EXPECT_EQ(Log()[0].mode, OEMCUIP_DOCPROP);
      EXPECT_EQ(Log()[0].item, tree_->IndexOf(&copies));
    }
    // Read once: a later change of the printer data does not count for this handler.
    SetDword(u"TarnwellPrinter", 0);
    // Were the family read again, its 0 would turn the answers of 0 into 1; the log also stays as
    // it was, since nothing changes the second time.
    EXPECT_EQ(handler.ApplyCollateSupport(1), c.answer);
    EXPECT_EQ(Log().size(), c.notified ? 1u : 0u);
  }
}

TEST_F(PrinterSwitchTest, DuplexUnitFollowsTheInstalledOptionAndThePrintersSwitch) {
  // A switch that is present overrides the installed option: 0 gives TRUE even for "NotInstalled",
  // and 1 gives FALSE even for "Installed". Only without the switch does the option decide.
  struct Case {
    const char* unit;
    int64_t disabled;  // "TarnDisableDuplex", -1 missing
    BOOL answer;
  } cases[] = {
      {"Installed", -1, TRUE},     {"Installed", 0, TRUE},     {"Installed", 1, FALSE},
      {"NotInstalled", -1, FALSE}, {"NotInstalled", 0, TRUE}, {"NotInstalled", 1, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.disabled);
    SetOrRemove(u"TarnDisableDuplex", c.disabled);
    auto driver = SampleDriver();
    Choose(*driver, "DuplexUnit", c.unit);
    Open(driver);
    CFeatureUIHandler handler;
    handler.m_pOemCUIPParam = handler_.m_pOemCUIPParam;
    EXPECT_EQ(handler.IsDuplexUnitAvailable(FALSE), c.answer);
    // The switch is cached: removing it changes nothing for this handler.
    RemoveData(u"TarnDisableDuplex");
    // The rows where switch and option disagree prove the caching: "NotInstalled" with 0 stays
    // TRUE, though a fresh look would now give FALSE.
    EXPECT_EQ(handler.IsDuplexUnitAvailable(FALSE), c.answer);
  }
}

TEST_F(PrinterSwitchTest, DuplexUnitWithoutPublicDuplexItemOnlyWhenAskedToUpdate) {
  // The first option is the default, so the unit is installed here; what the description lacks is
  // a Duplex feature, and that alone makes the plain question answer FALSE.
  Open(DriverFromText(GpdFeature("DuplexUnit", {"Installed", "NotInstalled"})));
  EXPECT_FALSE(handler_.IsDuplexUnitAvailable(FALSE));
  EXPECT_TRUE(handler_.IsDuplexUnitAvailable(TRUE));
  EXPECT_TRUE(Log().empty());  // nothing to update without "TarnUpdateDuplexSetting"

  Open(DriverFromText(GpdFeature("Duplex", {"NONE", "VERTICAL"})));
  EXPECT_FALSE(handler_.IsDuplexUnitAvailable(TRUE));  // no DuplexUnit setting at all
}

TEST_F(PrinterSwitchTest, DuplexUnitItemFollowsTheAnswerWhenThePrinterAsksForIt) {
  // Both values must be in place before the handler's first question. This one lets the answer be
  // written back to the item, and the next one makes that answer FALSE.
  SetDword(u"TarnUpdateDuplexSetting", 1);
  SetDword(u"TarnDisableDuplex", 1);
  auto driver = SampleDriver();
  Choose(*driver, "DuplexUnit", "Installed");
  // The unit's item is looked up in the device tree, which is why the change is reported with the
  // printer property mode below.
  Open(driver, {}, kv::printcore::TreeKind::Device);
  OPTITEM& unit = Item("DuplexUnit");
  // The item must start at 1, or the move to 0 and the logged previous option would prove nothing.
  ASSERT_EQ(unit.Sel, 1);
  EXPECT_FALSE(handler_.IsDuplexUnitAvailable(TRUE));
  EXPECT_EQ(unit.Sel, 0);
  EXPECT_TRUE(unit.Flags & OPTIF_CHANGED);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].feature, "DuplexUnit");
  EXPECT_EQ(Log()[0].previous, 1u);
  EXPECT_EQ(Log()[0].mode, OEMCUIP_PRNPROP);
}

TEST_F(PrinterSwitchTest, ManualDuplexNeedsTheOptionAndHostSideProcessing) {
  // Both conditions have to hold: "INSTALLED" and "TRUE" count alike as installed, but only
  // together with the kSpoolEmfKvprproc path.
  struct Case {
    const char* installed;
    DWORD spoolPath;
    BOOL answer;
  } cases[] = {
      {"INSTALLED", kSpoolEmfKvprproc, TRUE},
      {"TRUE", kSpoolEmfKvprproc, TRUE},
      {"INSTALLED", kSpoolEmfWinprint, FALSE},
      {"INSTALLED", kSpoolDirect, FALSE},
      {"NOTINSTALLED", kSpoolEmfKvprproc, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << " " << c.spoolPath);
    Open(DriverFromText(GpdFeature("ManualDuplex", {c.installed}) +
                        GpdFeature("KVManualDuplexDialogModel", {"Modal"})));
    stored_.dwSpoolPath = c.spoolPath;
    // The modal prompt is fine on a local printer.
    EXPECT_EQ(handler_.IsManualDuplexAvailable(), c.answer);
  }
  // Without a tree there is nothing to ask, and the answer is FALSE.
  EXPECT_FALSE(CFeatureUIHandler().IsManualDuplexAvailable());
}

TEST_F(PrinterSwitchTest, ManualDuplexUnderPostScriptNeedsALaterSystemThanWindows2000) {
  // The limit lies between 5.0 and 5.1, and the minor number counts: under PostScript 5.0 fails
  // and 5.1 passes. PCL 6 passes on 5.0 as well.
  struct Case {
    DWORD major, minor;
    DWORD pdl;
    BOOL answer;
  } cases[] = {
      {5, 0, kPdlPostScript, FALSE}, {4, 0, kPdlPostScript, FALSE}, {5, 1, kPdlPostScript, TRUE},
      {10, 0, kPdlPostScript, TRUE}, {5, 0, kPdlPcl6, TRUE},
  };
  for (const Case& c : cases) {
    kv::host::SetOsVersion(c.major, c.minor, 1000);
    Open(DriverFromText(GpdFeature("ManualDuplex", {"INSTALLED"})));
    stored_.dwSpoolPath = kSpoolEmfKvprproc;
    handler_.m_dwPdl = c.pdl;
    EXPECT_EQ(handler_.IsManualDuplexAvailable(), c.answer) << c.major << "." << c.minor << " " << c.pdl;
  }
  // The system version belongs to the host process, and the fixture's TearDown does not restore
  // it, so it would carry over into later tests.
  kv::host::ResetProcessFacts();
}

}  // namespace
}  // namespace handlertest
