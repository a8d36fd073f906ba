// The rules of the document tree's apply, activation and leaving: the public items into
// the working copy and the stored block, grey scale from the colour items, the N-up and
// page-order items, and the core driver's own items that only some languages and ports
// can use.
#include <vector>

#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

// Adds the printer, opens the sample document tree with a known working copy and gives access to
// the tree's items, the log and the printer's paper and media lists.
class TreeRulesTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    AddPrinter();
  }
  // Opens the tree first and sets the language and the working copy afterwards, so a test starts
  // from exactly the fields it passed. A pages-per-sheet code of 0 becomes 1, one page per sheet;
  // other codes are kept.
  void OpenSampleWith(PrivateDevMode working = {}) {
    Open(SampleDriver());
    handler_.m_dwPdl = kPdlPcl6;
    handler_.m_Working = working;
    handler_.m_Working.dwPagesPerSheetCode = handler_.m_Working.dwPagesPerSheetCode ? handler_.m_Working.dwPagesPerSheetCode : 1;
  }
  // Returns the tree's own item, so a change through the reference changes the tree. The id must
  // belong to an item of the open tree.
  OPTITEM& Public(BYTE id) {
    POPTITEM item = tree_->FindItemByPubId(id);
    EXPECT_NE(item, nullptr) << int(id);
    return *item;
  }
  // The n-th core-driver item without a public id.
  OPTITEM& NoId(DWORD n) {
    // The count starts at 0 and depends on which items the opened tree has, so the same n can mean
    // another item under other options.
    POPTITEM item = nullptr;
    EXPECT_EQ(handler_.m_Utility.FindDrvOptItemByDMPubID(tree_->param(), DMPUB_NONE, n, &item), kOptOk);
    return *item;
  }
  // The user's choice on the tree, as the sheet reports it to the core driver.
  void UserSelects(OPTITEM& item, LONG sel) {
    item.Sel = sel;
    ASSERT_TRUE(tree_->TakeSheetChange(&item));
  }
  // Looks the item up by its position in the tree, whatever selection was logged. It searches the
  // whole log, so clear the notifications first when asking about a single call.
  bool Notified(const OPTITEM& item) {
    for (const auto& n : Log())
      if (n.item == tree_->IndexOf(&item)) return true;
    return false;
  }
  // The printer's lists as the sheet gathers them.
  PrinterInfoBlock Info() {
    // The block only points into the vectors below. Add papers or media before calling this, since
    // a growing vector may move its storage and leave the pointers stale.
    PrinterInfoBlock info{};
    info.pPaperIds = paperIds_.data();
    info.pPaperSizes = paperSizes_.data();
    info.cPapers = static_cast<DWORD>(paperIds_.size());
    info.pMediaTypes = media_.data();
    info.cMediaTypes = static_cast<DWORD>(media_.size());
    return info;
  }
  PrivateDevMode& W() { return handler_.m_Working; }

  // Papers and sizes are matched by index, so an entry added to one list needs its partner in the
  // other. A4 is entry 2 in both, 2100 x 2970 in tenths of a millimetre.
  std::vector<WORD> paperIds_{DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4};
  std::vector<DevCapsPoint> paperSizes_{{2159, 2794}, {2159, 3556}, {2100, 2970}};
  // Indexed by the media item's option: option 3 stands for media type 2.
  std::vector<DWORD> media_{257, 258, 259, 2, 260, 261, 262, 263};
};

TEST_F(TreeRulesTest, ApplyTakesDuplexMediaAndPaperIntoBothCopies) {
  struct Case {
    LONG duplexOption;
    // The duplex field is the option plus one, as in the DEVMODE values: option 0 is simplex, 1.
    WORD duplex;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}};
  for (const Case& c : cases) {
    OpenSampleWith();
    // A value that none of the options produces, so an unwritten field is noticed.
    W().wDuplex = 9;
    W().dwBooklet = 1;
    W().dwFitToOtherSize = 1;
    W().dwFlipPagesUp = 1;
    UserSelects(Public(DMPUB_DUPLEX), c.duplexOption);
    UserSelects(Public(DMPUB_MEDIATYPE), 3);
    // Only the paper's id is set. Width and length have to be looked up in the printer's lists and
    // are expected in the public block as well as in the working copy.
    public_.dmPaperSize = DMPAPER_A4;
    PrinterInfoBlock info = Info();
    EXPECT_EQ(handler_.ApplyManualDuplexRules(&info), 0);
    EXPECT_EQ(W().wDuplex, c.duplex) << c.duplexOption;
    // Simplex without manual duplex leaves nothing of a two-sided layout.
    EXPECT_EQ(W().dwBooklet, c.duplexOption == 0 ? 0u : 1u);
    EXPECT_EQ(W().dwFlipPagesUp, c.duplexOption == 0 ? 0u : 1u);
    EXPECT_EQ(stored_.wDuplex, c.duplex) << "committed";
    // Option 3 is translated through the media list, media_[3] = 2; the option number itself is
    // not stored.
    EXPECT_EQ(W().dwRestMediaType, 2u);
    EXPECT_EQ(stored_.dwRestMediaType, 2u);
    EXPECT_EQ(public_.dmPaperWidth, 2100);
    EXPECT_EQ(public_.dmPaperLength, 2970);
    EXPECT_EQ(stored_.wPaperSize, DMPAPER_A4);
    EXPECT_EQ(W().wPaperWidth, 2100);
  }
}

TEST_F(TreeRulesTest, ApplyWithoutTheMediaListLeavesPaperAndNupAndCommitsNothing) {
  OpenSampleWith();
  UserSelects(Public(DMPUB_DUPLEX), 1);
  // Code 3 would move the N-up item to option 2, so finding it still at 0 below shows that the
  // N-up rule was not reached.
  W().dwPagesPerSheetCode = 3;
  public_.dmPaperSize = DMPAPER_A4;
  PrinterInfoBlock info = Info();
  info.pMediaTypes = nullptr;
  info.cMediaTypes = 0;
  EXPECT_EQ(handler_.ApplyManualDuplexRules(&info), 0);
  // Duplex is taken over before the missing media list stops the rest. The working copy therefore
  // has the new value, while the stored block, the paper size and the N-up item do not.
  EXPECT_EQ(W().wDuplex, 2);
  EXPECT_EQ(stored_.wDuplex, 0) << "not committed";
  EXPECT_EQ(public_.dmPaperWidth, 0);
  EXPECT_EQ(Public(DMPUB_NUP).Sel, 0) << "the N-up item is left";
}

TEST_F(TreeRulesTest, ApplyFollowsTheApplicationCompatibilitySwitch) {
  struct Case {
    const char* setting;  // nullptr: the feature is missing
    DWORD fit;
  } cases[] = {{"Disabled", 0}, {"Enabled", 1}, {nullptr, 7}};
  for (const Case& c : cases) {
    std::string gpd = GpdFeature("MediaType", {"PLAIN"});
    if (c.setting) gpd += GpdFeature("KV16BitAppCompatibility", {c.setting});
    Open(DriverFromText(gpd));
    // Both copies start at 7: Disabled and Enabled overwrite it with 0 and 1, and a description
    // without the feature leaves it standing.
    stored_.dwFitResolution = W().dwFitResolution = 7;
    PrinterInfoBlock info = Info();
    handler_.ApplyManualDuplexRules(&info);
    EXPECT_EQ(stored_.dwFitResolution, c.fit) << (c.setting ? c.setting : "none");
    EXPECT_EQ(W().dwFitResolution, c.fit);
  }
}

TEST_F(TreeRulesTest, GrayScaleItemsFollowThePrintInGrayField) {
  OpenSampleWith();
  W().dwPrintInGray = 1;
  // The field drives the items here, not the other way round: both colour items and the public
  // dmColor are set from dwPrintInGray.
  handler_.SyncGrayScaleItems();
  EXPECT_EQ(Setting(u"ColorMode"), u"Monochrome");
  EXPECT_EQ(Setting(u"KVPrintInGrayScale"), u"HighQuality") << "grey scale switched on from FALSE";
  EXPECT_EQ(public_.dmColor, DMCOLOR_MONOCHROME);
  // A grey mode chosen already is kept.
  ASSERT_EQ(handler_.m_Utility.SetDrvOptItemSel(tree_->param(), u"KVPrintInGrayScale", 2, OEMCUIP_DOCPROP), kOptOk);
  handler_.SyncGrayScaleItems();
  EXPECT_EQ(Setting(u"KVPrintInGrayScale"), u"BlackOnly");

  W().dwPrintInGray = 0;
  // Switching off resets the grey item even from BlackOnly, the mode that the call above had kept.
  handler_.SyncGrayScaleItems();
  EXPECT_EQ(Setting(u"ColorMode"), u"Color");
  EXPECT_EQ(Setting(u"KVPrintInGrayScale"), u"FALSE");
  EXPECT_EQ(public_.dmColor, DMCOLOR_COLOR);
}

TEST_F(TreeRulesTest, LeavingDecidesGreyFromTheColourItemAndTheInputColourSpace) {
  struct Case {
    LONG colour;
    const char16_t* space;
    bool disabled;
    // Expected grey field. Option 0 of the colour item means grey unless the input colour space is
    // ICM or MANAGEDBYAPPLN, but a printer with colour switched off is grey in either case.
    DWORD gray;
  } cases[] = {
      {1, u"SRGB", false, 0},
      {0, u"SRGB", false, 1},
      {0, u"ICM", false, 0},  // the application manages its colours
      {0, u"MANAGEDBYAPPLN", false, 0},
      {1, u"SRGB", true, 1},  // colour switched off for the printer
      {0, u"ICM", true, 1},
  };
  for (const Case& c : cases) {
    OpenSampleWith();
    handler_.m_dwColourDisabled = c.disabled ? 1 : 0;
    // Gives the seven adjustments different values, 10 to 16, so index 0, the brightness, and
    // index 3 can be told apart when only some are cleared.
    for (int i = 0; i < 7; ++i) W().aiColorAdjust[i] = 10 + i;
    UserSelects(Item("ColorMode"), c.colour);
    ASSERT_EQ(handler_.m_Utility.SelectDrvOptionByName(tree_->param(), u"KVInputColorSpace", c.space, OEMCUIP_DOCPROP),
              kOptOk);
    handler_.ApplyColorManagementRules();
    SCOPED_TRACE(::testing::Message() << c.colour << " " << std::string(c.space, c.space + 3) << " " << c.disabled);
    EXPECT_EQ(W().dwPrintInGray, c.gray);
    // The item is rewritten to agree with the decision: option 0 with ICM ends as Color although
    // the grey option had been selected.
    EXPECT_EQ(Setting(u"ColorMode"), c.gray ? u"Monochrome" : u"Color");
    // Grey from the colour item drops the colour adjustments but the brightness.
    const bool cleared = c.colour == 0 && c.gray == 1 && !c.disabled;
    EXPECT_EQ(W().aiColorAdjust[0], 10);
    EXPECT_EQ(W().aiColorAdjust[3], cleared ? 0 : 13);
  }
}

TEST_F(TreeRulesTest, LeavingTakesOrientationPageOrderAndThePaperIntoTheWorkingCopy) {
  OpenSampleWith();
  UserSelects(Public(DMPUB_ORIENTATION), 1);
  UserSelects(Public(DMPUB_PAGEORDER), 1);
  public_.dmPaperSize = DMPAPER_LEGAL;
  handler_.ApplyColorManagementRules();
  EXPECT_EQ(W().wOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(W().dwPageOrder, 1u);
  // While the document is not fitted to another paper, the target simply follows the public paper
  // size.
  EXPECT_EQ(W().dwTargetPaperSize, static_cast<DWORD>(DMPAPER_LEGAL));
  // A document fitted to another paper keeps its target.
  W().dwFitToOtherSize = 1;
  // The public size is still Legal, so a target overwritten by mistake would show up as Legal
  // instead of A4.
  W().dwTargetPaperSize = DMPAPER_A4;
  UserSelects(Public(DMPUB_ORIENTATION), 0);
  handler_.ApplyColorManagementRules();
  EXPECT_EQ(W().wOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(W().dwTargetPaperSize, static_cast<DWORD>(DMPAPER_A4));
}

TEST_F(TreeRulesTest, LeavingWithABannerPaperPrintsItPlain) {
  // The last argument picks the option selected at opening, so the tree starts with the banner
  // paper chosen and poster printing on.
  Open(DriverFromText(GpdFeature("PaperSize", {"LETTER", "KV_BANNER_LETTER"}, "KV_BANNER_LETTER") +
                      GpdFeature("KVPosterPrinting", {"FALSE", "TRUE"}, "TRUE")));
  // Every field starts away from its plain value, so each reset is visible: duplex 2 to 1, pages 4
  // to 1, scale 50 to 100 and target paper 9 to 0.
  W().wDuplex = 2;
  W().dwPagesPerSheetCode = 4;
  W().dwScalePercent = 50;
  W().dwTargetPaperSize = 9;
  handler_.ApplyColorManagementRules();
  EXPECT_EQ(W().wDuplex, 1);
  EXPECT_EQ(W().dwPagesPerSheetCode, 1u);
  EXPECT_EQ(W().dwScalePercent, 100u);
  EXPECT_EQ(W().dwTargetPaperSize, 0u);
  EXPECT_EQ(Setting(u"KVPosterPrinting"), u"FALSE");
}

TEST_F(TreeRulesTest, NupItemFollowsPagesPerSheetAndIsHidden) {
  struct Case {
    DWORD code;
    DWORD booklet, manualDuplex, pdl;
    // The option is the code minus one, so code 3 gives 2, while the unknown code 9 falls back to
    // 0.
    LONG sel;
  } cases[] = {
      {3, 0, 0, kPdlPcl6, 2},
      {9, 0, 0, kPdlPcl6, 0},  // no such code: one page per sheet
      // Under PostScript with manual duplex a booklet is laid out by the plug-in alone.
      {3, 1, 1, kPdlPostScript, 0},
  };
  for (const Case& c : cases) {
    OpenSampleWith();
    // Starts at option 5, so that an expected 0 is also a change made by the rule.
    UserSelects(Public(DMPUB_NUP), 5);
    handler_.m_dwPdl = c.pdl;
    W().dwPagesPerSheetCode = c.code;
    W().dwBooklet = c.booklet;
    W().dwManualDuplex = c.manualDuplex;
    PrinterInfoBlock info = Info();
    handler_.ApplyNupRule(&info);
    EXPECT_EQ(Public(DMPUB_NUP).Sel, c.sel) << c.code;
    // The whole flag word is compared, so the item must be hidden and carry no other flag, not
    // even one for a change.
    EXPECT_EQ(Public(DMPUB_NUP).Flags, static_cast<DWORD>(OPTIF_HIDE));
  }
}

TEST_F(TreeRulesTest, NupOfAPaperBeyondTheCustomRangeIsOnePagePerSheet) {
  OpenSampleWith();
  // Extends both lists, and does so before Info() takes their addresses.
  paperIds_.push_back(DMPAPER_A3);
  paperSizes_.push_back({2970, 4200});
  UserSelects(Public(DMPUB_FORMNAME), 3);  // the fourth paper of the test's list, A3
  W().dwPagesPerSheetCode = 3;
  PrinterInfoBlock info = Info();
  handler_.ApplyNupRule(&info);
  // The working copy's code is reset along with the item. Code 3 would otherwise have given option
  // 2.
  EXPECT_EQ(W().dwPagesPerSheetCode, 1u);
  EXPECT_EQ(Public(DMPUB_NUP).Sel, 0);
}

TEST_F(TreeRulesTest, PageOrderRuleHoldsTheCoreDriversPageHandlingOn) {
  OpenSampleWith();
  OPTITEM& advanced = NoId(0);
  // Moves the item off option 0, so that the rule has something to put back.
  UserSelects(advanced, 1);
  driver_->ClearNotifications();
  UserSelects(Public(DMPUB_PAGEORDER), 1);
  // Removes the test's own changes from the log, so that Notified() answers for the rule alone.
  driver_->ClearNotifications();
  handler_.ApplyPageOrderRule();
  EXPECT_EQ(advanced.Sel, 0);
  EXPECT_TRUE(advanced.Flags & OPTIF_DISABLED);
  EXPECT_TRUE(Notified(advanced));
  driver_->ClearNotifications();
  handler_.ApplyPageOrderRule();
  EXPECT_FALSE(Notified(advanced)) << "nothing changed";

  UserSelects(Public(DMPUB_PAGEORDER), 0);
  // Set while the page order is already back at 0, so the booklet is the only remaining reason to
  // hold the item.
  W().dwBooklet = 1;
  handler_.ApplyPageOrderRule();
  EXPECT_TRUE(advanced.Flags & OPTIF_DISABLED) << "a booklet keeps it";
  W().dwBooklet = 0;
  driver_->ClearNotifications();
  handler_.ApplyPageOrderRule();
  // The item is released only when neither the page order nor a booklet holds it, and the release
  // is reported to the core driver like the hold was.
  EXPECT_FALSE(advanced.Flags & OPTIF_DISABLED);
  EXPECT_TRUE(advanced.Flags & OPTIF_CALLBACK);
  EXPECT_TRUE(Notified(advanced));
}

TEST_F(TreeRulesTest, LayoutOptionsItemsTakeOrientationAndPageOrder) {
  OpenSampleWith();
  OPTITEM own[2] = {};
  for (int i = 0; i < 2; ++i) {
    own[i].cbSize = sizeof(OPTITEM);
    own[i].DMPubID = static_cast<BYTE>(103 + i);
  }
  // Hangs the two items into the tree's parameter block, where the handler finds a plug-in's own
  // items.
  tree_->param()->pOEMOptItems = own;
  tree_->param()->cOEMOptItems = 2;
  UserSelects(Public(DMPUB_ORIENTATION), 1);
  UserSelects(Public(DMPUB_PAGEORDER), 1);
  handler_.SyncPageOrderItem();
  EXPECT_EQ(own[0].Sel, 1);
  EXPECT_EQ(own[1].Sel, 1);
  EXPECT_TRUE(own[0].Flags & OPTIF_CHANGED);
  // The flags are cleared and the selections left, so a second run that marked the items again
  // without a change would be seen.
  own[0].Flags = 0;
  handler_.SyncPageOrderItem();
  EXPECT_EQ(own[0].Flags, 0u) << "unchanged items are left";
  // The items live on this test's stack, so the parameter block must let go of them before the
  // test returns.
  tree_->param()->pOEMOptItems = nullptr;
  tree_->param()->cOEMOptItems = 0;
}

TEST_F(TreeRulesTest, TextAsBlackDisablesTheAddressedCoreItem) {
  OpenSampleWith();
  OPTITEM& optimizations = NoId(2);  // with host-side processing and colour
  // Starts at option 1, so that both the reset to 0 and the disabling can be seen. Switching
  // TextAsBlack off afterwards has to lift the disabling again.
  UserSelects(optimizations, 1);
  UserSelects(Item("TextAsBlack"), 1);
  PrinterInfoBlock info = Info();
  handler_.ApplyTextAsBlackRule(&info);
  EXPECT_EQ(optimizations.Sel, 0);
  EXPECT_TRUE(optimizations.Flags & OPTIF_DISABLED);
  UserSelects(Item("TextAsBlack"), 0);
  handler_.ApplyTextAsBlackRule(&info);
  EXPECT_FALSE(optimizations.Flags & OPTIF_DISABLED);
}

TEST_F(TreeRulesTest, FilePortColourRuleAddressesTheItemThePortAndColourLeave) {
  struct Case {
    const char16_t* port;
    bool colour;
    // Position among the items without a public id. It is 2 for a normal port with colour, and a
    // file port and missing colour each take one off, so both together give 0. The port name is
    // compared without regard to case.
    DWORD n;
  } cases[] = {{u"LPT1:", true, 2}, {u"file:", true, 1}, {u"LPT1:", false, 1}, {u"FILE:", false, 0}};
  for (const Case& c : cases) {
    Open(c.colour ? SampleDriver() : DriverFromText(GpdFeature("MediaType", {"PLAIN"})));
    PrinterInfoBlock info = Info();
    StringCchCopyW(info.szPort, 256, c.port);
    const std::u16string port = info.szPort;
    // The position is noted before the rule runs, so the checks afterwards look at the same item
    // whatever the rule does to it.
    const int index = tree_->IndexOf(&NoId(c.n));
    tree_->items()[index].Sel = 0;
    handler_.ApplyFilePortColorRule(&info);
    const OPTITEM& item = tree_->items()[index];
    SCOPED_TRACE(::testing::Message() << c.n);
    EXPECT_EQ(item.Sel, 1);
    EXPECT_TRUE(item.Flags & OPTIF_HIDE);
    EXPECT_EQ(std::u16string(info.szPort), port) << "the printer's port name is left as it is";
    // The first run's entries are dropped, so the empty log shows that an item already set and
    // hidden is not reported again.
    driver_->ClearNotifications();
    handler_.ApplyFilePortColorRule(&info);
    EXPECT_TRUE(Log().empty()) << "a second run changes nothing";
  }
}

TEST_F(TreeRulesTest, WideWatermarkTextUnderPcl5SwitchesToTheVectorMode) {
  struct Case {
    // The letter decides: 0x0416 does not fit into one byte and needs the vector mode, 0x00E9 does
    // fit and stays with the raster mode. With the watermark off, even the wide letter changes
    // nothing.
    char16_t letter;
    DWORD on;
    const char16_t* mode;
  } cases[] = {{u'\u0416', 1, u"KVGL2MODE"}, {u'\u00E9', 1, u"RASTERMODE"}, {u'\u0416', 0, u"RASTERMODE"}};
  for (const Case& c : cases) {
    Open(DriverFromText(GpdFeature("GraphicsMode", {"RASTERMODE", "KVGL2MODE"})));
    handler_.m_dwPdl = kPdlPcl5;
    W().dwWatermarkOn = c.on;
    // A plain letter comes first, so the rule must look past the start of the text to find the
    // wide one.
    W().szWatermarkText[0] = u'A';
    W().szWatermarkText[1] = c.letter;
    EXPECT_EQ(handler_.ApplyGrayScaleRules(), 0);
    EXPECT_EQ(Setting(u"GraphicsMode"), c.mode);
  }
}

TEST_F(TreeRulesTest, WatermarkAt300DpiUnderPostScriptResetsTheFourthCoreItem) {
  // Without host-side processing the fourth item without a public id is the first of
  // the description's own features.
  kv::printcore::TreeOptions options;
  options.hostProcessing = false;
  Open(DriverFromText(GpdFeature("Resolution", {"300dpi", "600dpi"}) + GpdFeature("ColorMode", {"Gray", "Color"}) +
                      GpdFeature("PSOption", {"A", "B", "C"})),
       options);
  handler_.m_dwPdl = kPdlPostScript;
  W().dwWatermarkOn = 1;
  // Holds without a selection by the test, because 300dpi is the first resolution and the one in
  // force at opening.
  EXPECT_TRUE(handler_.IsWatermarkAt300Dpi());
  OPTITEM& fourth = NoId(3);
  ASSERT_NE(fourth.pOptType, nullptr) << "an item with options";
  // Set directly and away from 0, so that the rule's reset is visible.
  fourth.Sel = 2;
  handler_.ApplyPostScriptWatermarkRule();
  EXPECT_EQ(fourth.Sel, 0);
  // Option 1 is 600dpi. The watermark is still on, so the resolution alone turns the answer to
  // FALSE.
  UserSelects(Public(DMPUB_PRINTQUALITY), 1);
  EXPECT_FALSE(handler_.IsWatermarkAt300Dpi());
}

}  // namespace
}  // namespace handlertest
