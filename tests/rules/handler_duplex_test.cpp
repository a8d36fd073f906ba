// The two roads to two-sided printing: the duplex unit or manual duplex, chosen for the
// working copy's duplex; the manual-duplex prompt table and the manual feed's orientation.
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

// Drives the handler's two-sided printing rules by opening a driver description, filling the
// stored block or the working copy, calling a handler method and reading back what it left in the
// option tree and in those blocks. The tests of the two roads use the sample printer, while the
// prompt table and the feed orientation use small descriptions made from text. A table's rows
// share one handler, so each row writes again the inputs it depends on. Outputs are often
// preloaded with 7 or 99, values no rule yields here, so that a field left alone shows up.
class DuplexTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    AddPrinter();
  }
  // The defaults leave both roads open, and a row names only what differs: {"NotInstalled"} keeps
  // LETTER, "TRUE" and the EMF path and takes away just the unit.
  struct Sample {
    const char* duplexUnit = "Installed";
    const char* paper = "LETTER";
    const char* useUnit = "TRUE";
    DWORD spoolPath = kSpoolEmfKvprproc;
  };
  // The options must be chosen before Open, which builds the tree from the driver's settings. The
  // spool path can follow, because the tree holds a pointer to stored_, not a snapshot taken by
  // this fixture. PCL 6 keeps the PostScript rule of manual duplex out of these rows.
  void OpenSampleAs(const Sample& s) {
    auto driver = SampleDriver();
    Choose(*driver, "DuplexUnit", s.duplexUnit);
    Choose(*driver, "PaperSize", s.paper);
    Choose(*driver, "KVUseAutoDuplexUnit", s.useUnit);
    Open(driver);
    stored_.dwSpoolPath = s.spoolPath;
    handler_.m_dwPdl = kPdlPcl6;
  }
  // Gives the option's position, not the wDuplex value: wDuplex 1, 2 and 3 stand at positions 0, 1
  // and 2.
  LONG Duplex() { return tree_->FindItemByPubId(DMPUB_DUPLEX)->Sel; }
};

TEST_F(DuplexTest, TheRoadFollowsWhatThePrinterOffersAndWhatConflicts) {
  struct Case {
    const char* name;
    Sample sample;
    WORD duplex;
    DWORD straightPath;
    DWORD manual;      // dwManualDuplex afterwards
    LONG duplexItem;   // option of the duplex item afterwards
  } cases[] = {
      {"no manual duplex: the unit", {"Installed", "LETTER", "TRUE", kSpoolEmfWinprint}, 2, 0, 0, 1},
      {"no unit: manual", {"NotInstalled"}, 2, 0, 1, 0},
      {"no unit, one-sided", {"NotInstalled"}, 1, 0, 0, 0},
      {"both: the unit", {}, 3, 0, 0, 2},
      {"both, straight paper path: manual", {}, 2, 1, 1, 0},
      {"both, the unit not wanted: manual", {"Installed", "LETTER", "FALSE"}, 2, 0, 1, 0},
      {"both, the envelope forbids the unit: manual", {"Installed", "ENV_10"}, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSampleAs(c.sample);
    handler_.m_Working.wDuplex = c.duplex;
    handler_.m_Working.dwStraightPaperPath = c.straightPath;
    // Neither expected result is 7, so the rule has to write the 0 of the unit's road as well as
    // the 1 of the manual road.
    handler_.m_Working.dwManualDuplex = 7;
    handler_.ApplyManualDuplexPaperRules();
    EXPECT_EQ(handler_.m_Working.dwManualDuplex, c.manual);
    // Only one road may be on: with wDuplex 2 and no unit, dwManualDuplex becomes 1 and the duplex
    // item goes back to 0.
    EXPECT_EQ(Duplex(), c.duplexItem);
    EXPECT_EQ(Item("KVPrintOnBothSidesManually").Sel, c.manual ? 1 : 0);
    EXPECT_EQ(Setting(u"KVPrintOnBothSidesManually"), c.manual ? u"TRUE" : u"FALSE") << "the core driver took it";
  }
}

TEST_F(DuplexTest, ManualDuplexOnIsReportedOnce) {
  OpenSampleAs({});
  handler_.SelectManualDuplexOn();
  EXPECT_EQ(Item("KVPrintOnBothSidesManually").Sel, 1);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].previous, 0u);
  // The item is at 1 already, so the second call must add no notification to the one logged since
  // Open.
  handler_.SelectManualDuplexOn();
  EXPECT_EQ(Log().size(), 1u);
  // 2 and 3 select options 1 and 2; one-sided 1 and the unknown 7 both end at option 0.
  for (WORD dm : {WORD{2}, WORD{3}, WORD{1}, WORD{7}}) {
    handler_.SelectDuplexOption(dm);
    EXPECT_EQ(Duplex(), dm == 2 ? 1 : dm == 3 ? 2 : 0) << dm;
  }
}

TEST_F(DuplexTest, PromptTableFromTheDialogItems) {
  Open(DriverFromText(
      "*Feature: KVManualDuplexDialogItems\n{\n    *DefaultOption: A\n"
      "    *Option: A { *Name: \"T_10_P_11\" }\n"         // no record index: record 1
      "    *Option: MD_1_FACEDOWN-NOROTATE { *Name: \"T_12_P_13\" }\n"
      "    *Option: MD_2_faceup-rotate { *Name: \"T_20_P\" }\n"  // three pieces: no second value
      "    *Option: MD_0_FACEUP-NOROTATE { *Name: \"T_30_P_31\" }\n"
      "    *Option: MD_4_FACEUP-NOROTATE { *Name: \"T_40_P_41\" }\n"  // a record the table has not
      "    *Option: MD_-1_FACEUP-NOROTATE { *Name: \"T_42_P_43\" }\n"
      "    *Option: MD_3_SIDEWAYS { *Name: \"T_50_P_51\" }\n"
      "    *Option: MD_3_FACEDOWN-ROTATE { *Name: \"T_52_P_53\" }\n"
      "}\n"));
  for (auto& record : stored_.aManualDuplexTable)
    for (DWORD& v : record) v = 99;
  ASSERT_TRUE(handler_.ReadManualDuplexDialogItems());
  // Records count from 1 in the keywords and from 0 here, and the orientation picks a pair of
  // columns, in either letter case. MD_3_FACEDOWN-ROTATE with T_52_P_53 thus fills row 2, columns
  // 2 and 3. Records 0, 4 and -1 and the unknown SIDEWAYS leave no trace.
  const DWORD want[3][8] = {{12, 13, 99, 99, 99, 99, 99, 99},
                            {99, 99, 99, 99, 99, 99, 20, 99},
                            {99, 99, 52, 53, 99, 99, 99, 99}};
  for (int r = 0; r < 3; ++r)
    for (int v = 0; v < 8; ++v) EXPECT_EQ(stored_.aManualDuplexTable[r][v], want[r][v]) << r << " " << v;

  Open(DriverFromText(GpdFeature("MediaType", {"PLAIN"})));
  EXPECT_FALSE(handler_.ReadManualDuplexDialogItems());
}

TEST_F(DuplexTest, ManualFeedOrientation) {
  struct Case {
    std::vector<std::string> keywords;  // empty: no such feature
    DWORD straightPath;
    DWORD faceUp;
  } cases[] = {
      {{"FACEUP", "SPP_FACEDOWN"}, 0, 1},
      {{"FACEUP", "SPP_FACEDOWN"}, 1, 0},
      {{"SPP_FACEUP", "FACEDOWN"}, 1, 1},  // the straight path's keyword ends the scan
      {{"SPP_FACEUP", "FACEDOWN"}, 0, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    // GpdFeature takes the first option as the default, so an empty list must not reach it; an
    // unrelated feature stands in.
    Open(DriverFromText(c.keywords.empty() ? GpdFeature("MediaType", {"PLAIN"})
                                           : GpdFeature("KVManualFeedOrientation", c.keywords)));
    stored_.dwStraightPaperPath = c.straightPath;
    stored_.dwManualFeedFaceUp = 7;
    // A missing feature still succeeds and writes 0 over the 7; failure is left for a handler
    // without a tree, as the last check shows.
    EXPECT_TRUE(handler_.GetManualFeedOrientation());
    EXPECT_EQ(stored_.dwManualFeedFaceUp, c.faceUp) << c.keywords.size() << " " << c.straightPath;
  }
  EXPECT_FALSE(CFeatureUIHandler().GetManualFeedOrientation());
}

}  // namespace
}  // namespace handlertest
