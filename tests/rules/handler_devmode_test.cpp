// The handler and the private device mode: the enumerations seeded from the model's
// features, the selection snapshot and the commit of the working copy into the stored
// block, and the fit-to-paper size checked against the printer's papers.
#include <cstring>

#include "platform/heap.h"
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

using DevmodeTest = HandlerTest;

// Starts from a stored block without presets, so the values checked here are the ones
// InitDevmodeEnums seeds from the model and its installed options.
TEST_F(DevmodeTest, EnumerationsOfTheSampleModel) {
  auto driver = SampleDriver();
  // Job storage depends on installed options, so they are chosen in the driver before it is
  // opened. The next test leaves them out and sees job storage switched off.
  Choose(*driver, "JobRetention", "Installed");
  Choose(*driver, "PrinterHardDisk", "Installed");
  Choose(*driver, "Memory", "256MB");
  Open(driver);
  ASSERT_TRUE(handler_.InitDevmodeEnums());
  EXPECT_EQ(stored_.dwModel, 0u);  // MODEL_NOT_NEEDED
  EXPECT_EQ(stored_.dwColorMode, 2u);
  EXPECT_EQ(stored_.dwPdlType, kPdlPcl6);
  // The handler keeps its own copy of the page language beside the stored block, and both have to
  // agree.
  EXPECT_EQ(handler_.m_dwPdl, kPdlPcl6);
  EXPECT_EQ(stored_.dwMaxResolutionCode, 4u);
  // Without resource module: the English texts.
  EXPECT_EQ(std::u16string(stored_.szWatermarkFont), u"Arial");
  EXPECT_EQ(std::u16string(stored_.szWatermarkName), u" [none]");
  EXPECT_EQ(std::u16string(stored_.szWatermarkText), u" [none]");
  // Job storage: the installed options and the model's constraints list.
  EXPECT_EQ(stored_.dwJobStorageAvailable, 1u);
  EXPECT_EQ(stored_.dwRetentionSelect, 1u);
  EXPECT_EQ(stored_.dwRetentionB, 1u);
  EXPECT_EQ(stored_.iRetentionHigh, 256);
  EXPECT_EQ(stored_.dwRetentionKind, 1);
  EXPECT_EQ(stored_.iRetentionLow, 32);
  EXPECT_EQ(stored_.dwDuplicateJobNameOverride, 1u);
  EXPECT_EQ(stored_.dwDuplicateJobNameSwfw, 1u);
  EXPECT_EQ(stored_.dwHasOutputBin, 1u);
  // The group item's default, "Professional".
  EXPECT_EQ(stored_.iPrintQualityGroup, 1);
}

TEST_F(DevmodeTest, SeededFieldsAreKeptAndThePdlCopyFollowsTheBlock) {
  OpenSample();
  // Presets that differ from what the sample would seed, so a field that was seeded again would
  // show.
  stored_.dwPdlType = kPdlPostScript;
  stored_.dwColorMode = 1;
  stored_.dwMaxResolutionCode = 2;
  // Four characters and the terminator, two bytes each, make 10.
  std::memcpy(stored_.szWatermarkName, u"Mine", 10);
  stored_.dwRetentionMode = 3;
  stored_.dwJobStorageAvailable = 1;
  ASSERT_TRUE(handler_.InitDevmodeEnums());
  EXPECT_EQ(std::u16string(stored_.szWatermarkName), u"Mine");
  // The font stays empty although it was never set: with a name present, the watermark texts are
  // not seeded.
  EXPECT_EQ(stored_.szWatermarkFont[0], 0);
  EXPECT_EQ(stored_.dwColorMode, 1u);
  EXPECT_EQ(stored_.dwMaxResolutionCode, 2u);
  // The handler's copy is taken from the block, not from the model, which would have given PCL 6.
  EXPECT_EQ(handler_.m_dwPdl, kPdlPostScript);
  // Job retention not installed in the sample: job storage is switched off.
  EXPECT_EQ(stored_.dwJobStorageAvailable, 0u);
  EXPECT_EQ(stored_.dwRetentionMode, 0u);
}

TEST_F(DevmodeTest, ModelWithJobStorageFeaturesQualityGroupsAndOutputBins) {
  // A model made only of the features under test. Its group default is the third option, and the
  // expected 2 below is that option's zero-based position.
  Open(DriverFromText(GpdFeature("JobRetention", {"INSTALLED", "NOTINSTALLED"}) +
                      GpdFeature("KVDuplicateJobNameOverride", {"swfw", "OTHER"}) +
                      GpdFeature("PrintQualityGroup", {"PQGroup_1", "PQGroup_2", "PQGroup_3"}, "PQGroup_3") +
                      GpdFeature("OutputBin", {"UPPER", "LOWER"}) + GpdFeature("KVPDLType", {"PDL_KVGL2"})));
  stored_.dwRetentionMode = 2;
  stored_.dwRequirePin = 1;
  ASSERT_TRUE(handler_.InitDevmodeEnums());
  EXPECT_EQ(stored_.dwPdlType, kPdlKvgl2);
  EXPECT_EQ(stored_.dwJobStorageAvailable, 1u);
  // No readable constraints list: no retention mode and no PIN.
  EXPECT_EQ(stored_.dwRetentionMode, 0u);
  EXPECT_EQ(stored_.dwRequirePin, 0u);
  EXPECT_EQ(stored_.dwDuplicateJobNameOverride, 1u);
  EXPECT_EQ(stored_.dwDuplicateJobNameSwfw, 1u);
  EXPECT_EQ(stored_.dwHasOutputBin, 1u);
  EXPECT_EQ(stored_.iPrintQualityGroup, 2);
  EXPECT_EQ(stored_.dwModel, 0u);  // the model has no printer code

  // 0 is a real group here, not a mark for "unset": the second call neither seeds it again nor
  // takes over the item's selection 1.
  stored_.iPrintQualityGroup = 0;
  Item("PrintQualityGroup").Sel = 1;
  ASSERT_TRUE(handler_.InitDevmodeEnums());
  EXPECT_EQ(stored_.iPrintQualityGroup, 0);
}

TEST_F(DevmodeTest, WithoutTreeOrStoredBlockNothingIsSeeded) {
  // No printer is open yet, so there is no option tree. Below, the tree exists but the stored
  // block is missing, which is refused as well.
  EXPECT_FALSE(handler_.InitDevmodeEnums());
  OpenSample();
  handler_.m_pOemCUIPParam->pOEMDM = nullptr;
  EXPECT_FALSE(handler_.InitDevmodeEnums());
}

TEST_F(DevmodeTest, FindOptionInTableComparesExactly) {
  OpenSample();
  const LPCWSTR table[] = {u"INVALID_PDL", u"PDL_PCL5", u"PDL_PCL6"};
  const LPCWSTR lower[] = {u"pdl_pcl6"};
  DWORD index = 99;
  // The table holds the sample's selected option, PDL_PCL6, at position 2.
  EXPECT_TRUE(handler_.FindOptionInTable(u"KVPDLType", table, 3, &index));
  EXPECT_EQ(index, 2u);
  index = 99;
  EXPECT_FALSE(handler_.FindOptionInTable(u"KVPDLType", lower, 1, &index));
  // Only the first two entries are searched, so the match at position 2 is out of reach.
  EXPECT_FALSE(handler_.FindOptionInTable(u"KVPDLType", table, 2, &index));
  EXPECT_FALSE(handler_.FindOptionInTable(u"NoSuchFeature", table, 3, &index));
  // None of the three failed lookups wrote to index, so a caller keeps its own default.
  EXPECT_EQ(index, 99u);
}

TEST_F(DevmodeTest, SnapshotReadsTheItemsAndKeepsValuesOfFeaturesWithoutOne) {
  // The defaults differ in position, 1 for the plain grey-scale feature and 2 for its JCL
  // counterpart, so the value read tells which feature was used.
  Open(DriverFromText(GpdFeature("KVPrintInGrayScale", {"FALSE", "TRUE"}, "TRUE") +
                      GpdFeature("JCLKVPrintInGrayScale", {"A", "B", "C"}, "C") +
                      GpdFeature("KVDryTime", {"T0", "T1", "T2"}, "T1") +
                      GpdFeature("PaperSize", {"LETTER", "A4"}, "A4")));
  // Neither feature is in this model, so these values have to come through the snapshot untouched.
  handler_.m_Snapshot.economode = 7;
  handler_.m_Snapshot.autoDuplexScaling = 1;
  handler_.SnapshotFeatureSelections();
  EXPECT_EQ(handler_.m_Snapshot.printInGrayScale, 1);
  EXPECT_EQ(handler_.m_lDryTime, 1);
  EXPECT_EQ(handler_.m_lFormSelection, 1);
  EXPECT_EQ(handler_.m_Snapshot.economode, 7);
  EXPECT_EQ(handler_.m_Snapshot.autoDuplexScaling, 1);

  // Under the PostScript core driver the JCL keyword names the feature.
  handler_.m_dwPdl = kPdlPostScript;
  handler_.SnapshotFeatureSelections();
  EXPECT_EQ(handler_.m_Snapshot.printInGrayScale, 2);
  EXPECT_EQ(handler_.m_lDryTime, 1);  // JCLKVDryTime is not in this model
}

TEST_F(DevmodeTest, SnapshotCopiesTheColourAdjustmentValues) {
  OpenSample();
  // LPTR clears the memory, so the links start as null. The records and cells pass to the handler
  // and must come from LocalAlloc.
  auto* first = static_cast<ColorAdjustItem*>(LocalAlloc(LPTR, sizeof(ColorAdjustItem)));
  auto* second = static_cast<ColorAdjustItem*>(LocalAlloc(LPTR, sizeof(ColorAdjustItem)));
  first->lValue = -1;
  second->lValue = 4;
  handler_.AppendListRecord(first);
  handler_.AppendListRecord(second);
  // Appending keeps both ends and links the neighbours in both directions.
  EXPECT_EQ(handler_.m_pHueWiseHead, first);
  EXPECT_EQ(handler_.m_pHueWiseTail, second);
  EXPECT_EQ(second->pPrev, first);
  EXPECT_EQ(first->pNext, second);
  auto* cell = static_cast<ColorAdjustValue*>(LocalAlloc(LPTR, sizeof(ColorAdjustValue)));
  // The value list is separate and gets as many cells as there are records. The snapshot fills it
  // by position, first record into first cell, and keeps the sign of -1.
  cell->pNext = static_cast<ColorAdjustValue*>(LocalAlloc(LPTR, sizeof(ColorAdjustValue)));
  handler_.m_pHueWiseValues = cell;
  handler_.SnapshotFeatureSelections();
  EXPECT_EQ(cell->lValue, -1);
  EXPECT_EQ(cell->pNext->lValue, 4);
  // The handler frees records and cells.
}

TEST_F(DevmodeTest, CommitCopiesTheLayoutFieldsOfTheWorkingCopy) {
  OpenSample();
  // A reference, so later assignments to w change the handler's working copy directly and the
  // commit sees them.
  PrivateDevMode& w = handler_.m_Working;
  w.wOrientation = 2;
  w.wDuplex = 3;
  w.dwPageOrder = 1;
  w.dwBooklet = 1;
  w.dwPagesPerSheetCode = 2;
  w.dwManualDuplex = 1;
  w.dwTargetPaperSize = 9;
  w.dwFitToOtherSize = 1;
  w.dwScalePage = 1;
  // Committed as 0 while colour is available; the second commit below shows it forced to 1.
  w.dwPrintInGray = 0;
  w.wPaperSize = 9;
  w.wPaperLength = 2970;
  w.wPaperWidth = 2100;
  w.wCollate = 1;
  w.dwPsOption40 = 3;
  w.dwWatermarkOn = 1;  // not a field the commit carries
  handler_.CommitWorkingDevmode();
  EXPECT_EQ(stored_.wOrientation, 2);
  EXPECT_EQ(stored_.wDuplex, 3);
  EXPECT_EQ(stored_.dwPageOrder, 1u);
  EXPECT_EQ(stored_.dwBooklet, 1u);
  EXPECT_EQ(stored_.dwPagesPerSheetCode, 2u);
  EXPECT_EQ(stored_.dwManualDuplex, 1u);
  EXPECT_EQ(stored_.dwTargetPaperSize, 9u);
  EXPECT_EQ(stored_.dwFitToOtherSize, 1u);
  EXPECT_EQ(stored_.dwScalePage, 1u);
  EXPECT_EQ(stored_.wPaperSize, 9);
  EXPECT_EQ(stored_.wPaperLength, 2970);
  EXPECT_EQ(stored_.wPaperWidth, 2100);
  EXPECT_EQ(stored_.dwPrintInGray, 0u);
  // The commit copies chosen fields, not the whole block, so this one keeps its stored value.
  EXPECT_EQ(stored_.dwWatermarkOn, 0u);
  EXPECT_EQ(stored_.dwPsOption40, 0u);  // only under PostScript
  EXPECT_EQ(w.wCollate, 1);             // a printer without the collate switch collates

  handler_.m_dwPdl = kPdlPostScript;
  // With colour disabled the commit turns grey printing on in the working copy as well as in the
  // stored block, so the two do not drift apart.
  handler_.m_dwColourDisabled = 1;
  handler_.CommitWorkingDevmode();
  EXPECT_EQ(stored_.dwPsOption40, 3u);
  EXPECT_EQ(w.dwPrintInGray, 1u);
  EXPECT_EQ(stored_.dwPrintInGray, 1u);

  // The snapshot ends with the commit.
  w.wOrientation = 1;
  handler_.SnapshotFeatureSelections();
  EXPECT_EQ(stored_.wOrientation, 1);
}

// The printer's paper list as DeviceCapabilitiesW gives it.
INT WINAPI TwoPapers(LPCWSTR, LPCWSTR port, WORD capability, LPWSTR output, const DEVMODEW*) {
  // The check runs inside the callback, so it covers each query the handler makes.
  EXPECT_EQ(std::u16string(port), u"LPT1:");
  static const WORD ids[] = {DMPAPER_LETTER, DMPAPER_ENV_10};
  static const char16_t* const names[] = {u"Letter", u"Envelope #10"};
  if (capability == DC_PAPERS) {
    // A null output asks only for the count; the answer is 2 either way.
    if (output) std::memcpy(output, ids, sizeof(ids));
    return 2;
  }
  if (capability == DC_PAPERNAMES) {
    // Each name has a slot of 64 characters, so the second starts at output + 64. Names and ids
    // are in the same order, which lets a caller match them by index.
    if (output)
      for (int i = 0; i < 2; ++i) std::memcpy(output + 64 * i, names[i], (kv_wcslen(names[i]) + 1) * 2);
    return 2;
  }
  // Any other capability is reported as failed.
  return -1;
}

TEST_F(DevmodeTest, FitToPaperSizeThatConflictsFallsBackToTheDocumentsPaper) {
  PFN_DeviceCapabilitiesW saved = g_pfnDeviceCapabilitiesW;
  // The handler asks for papers through this global pointer. It is put back at the end so that
  // later tests reach the real function.
  g_pfnDeviceCapabilitiesW = TwoPapers;
  auto driver = SampleDriver();
  Choose(*driver, "InputBin", "Tray2");  // envelopes do not feed from tray 2
  Open(driver);
  // The document's own paper, to which a conflicting target falls back.
  public_.dmPaperSize = DMPAPER_LETTER;
  OPTITEM& paper = *tree_->FindItemByPubId(DMPUB_FORMNAME);
  // Makes sure the tree marks the envelope as conflicting with tray 2; without the mark the first
  // case would not test the fallback.
  ASSERT_TRUE(paper.pOptType->pOptParam[OptionOf(u"Envelope #10", paper)].Flags & OPTPF_OVERLAY_WARNING_ICON);
  struct Case {
    DWORD target;
    DWORD expected;
    // Expected duplex flag: the fallback clears it. Letter has no conflict, and A3 is not in the
    // list and so cannot be checked; both keep target and flag.
    DWORD constrained;
  } cases[] = {
      {DMPAPER_ENV_10, DMPAPER_LETTER, 0},
      {DMPAPER_LETTER, DMPAPER_LETTER, 1},
      {DMPAPER_A3, DMPAPER_A3, 1},  // not among the printer's papers
  };
  for (const Case& c : cases) {
    handler_.m_Working.dwTargetPaperSize = c.target;
    // Set to 1 in each round, so a 0 afterwards comes from ValidateFormSelection.
    handler_.m_Working.dwDuplexConstrainedByPaper = 1;
    handler_.ValidateFormSelection();
    EXPECT_EQ(handler_.m_Working.dwTargetPaperSize, c.expected) << c.target;
    EXPECT_EQ(handler_.m_Working.dwDuplexConstrainedByPaper, c.constrained) << c.target;
  }
  g_pfnDeviceCapabilitiesW = saved;
}

}  // namespace
}  // namespace handlertest
