// The handler's answers about the printer's features: administrator locks, functions a
// model switches off, staple and accessory codes, the output bins' orientation, the custom
// range, the mailbox-modes rule of the device tree and the owner-drawn list entry.
#include "platform/wingdi.h"
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

// Adds a printer before each test, so that the lock tests have a printer_ to write to and to ask
// about. No option tree is opened here: each test opens the description it needs, and the last
// test depends on none being open.
class QueriesTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    AddPrinter();
  }
  // Writes one lock as a string value under the printer's KCMLockData\Printing key. The size is in
  // bytes and counts the terminating null, so "Lock" is passed as (4 + 1) * 2 = 10. A failed
  // assertion ends only this helper, not the test that called it.
  void SetLock(LPCWSTR name, LPCWSTR value) {
    const DWORD cb = static_cast<DWORD>((std::u16string(value).size() + 1) * sizeof(WCHAR));
    ASSERT_EQ(SetPrinterDataExW(printer_, u"KCMLockData\\Printing", name, REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<LPWSTR>(value)), cb),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
};

TEST_F(QueriesTest, AdministratorLocksReadLockWithoutRegardToCase) {
  OpenSample();
  SetLock(u"Watermarks", u"Lock");
  SetLock(u"MediaType", u"LOCK");
  SetLock(u"PaperSize", u"Unlock");
  struct Case {
    LPCWSTR name;
    BOOL locked;
    // The string expected back from the handler. "Unlock" is handed out too although it does not
    // lock, so the returned string says nothing about the answer. Null stands for a value that was
    // not written.
    const char16_t* value;
  } cases[] = {{u"Watermarks", TRUE, u"Lock"}, {u"MediaType", TRUE, u"LOCK"}, {u"PaperSize", FALSE, u"Unlock"},
               {u"Resolution", FALSE, nullptr}};
  for (const Case& c : cases) {
    // Starts as a non-null dummy, so the null check for Resolution passes only if the handler
    // itself clears the pointer when it finds no value.
    LPWSTR value = reinterpret_cast<LPWSTR>(1);
    EXPECT_EQ(handler_.IsFeatureLocked(printer_, c.name, &value), c.locked);
    if (c.value) {
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(std::u16string(value), c.value) << "handed to the caller";
    } else {
      EXPECT_EQ(value, nullptr);
    }
    // The string belongs to the caller and is freed whatever the answer was. LocalFree accepts the
    // null of the Resolution case.
    LocalFree(value);
  }
  // A caller that wants only the answer may pass no place for the string.
  EXPECT_TRUE(handler_.IsFeatureLocked(printer_, u"Watermarks", nullptr));
}

TEST_F(QueriesTest, InstalledSwitchOffFeaturesTakeFunctionsAway) {
  struct Case {
    const char* value;  // of KVNWatermark, KVNBooklet and KVNUseDiffFirstPageChoice; null: missing
    // The answer is the reverse of the switch: TRUE and Installed take the function away, while
    // FALSE, NotInstalled and a missing feature leave it.
    BOOL supported;
  } cases[] = {{"TRUE", FALSE}, {"Installed", FALSE}, {"FALSE", TRUE}, {"NotInstalled", TRUE}, {nullptr, TRUE}};
  for (const Case& c : cases) {
    std::string gpd = GpdFeature("MediaType", {"PLAIN"});
    // For the null case none of the three features is added, so the tree holds MediaType alone.
    if (c.value)
      for (const char* f : {"KVNWatermark", "KVNBooklet", "KVNUseDiffFirstPageChoice"}) gpd += GpdFeature(f, {c.value});
    Open(DriverFromText(gpd));
    SCOPED_TRACE(c.value ? c.value : "missing");
    EXPECT_EQ(handler_.IsWatermarkSupported(), c.supported);
    EXPECT_EQ(handler_.IsBookletSupported(), c.supported);
    EXPECT_EQ(handler_.IsDifferentFirstPageSupported(), c.supported);
  }
}

TEST_F(QueriesTest, FunctionsTheSampleOffers) {
  OpenSample();
  EXPECT_TRUE(handler_.IsScaleFromLargePaperInstalled());
  EXPECT_TRUE(handler_.IsPaperSizePopupSupported());
  EXPECT_FALSE(handler_.IsMediaTypePopupSupported());
  EXPECT_FALSE(handler_.IsRotate180Supported());
  EXPECT_TRUE(handler_.HasMultiplePaperSources());
  EXPECT_TRUE(handler_.HasHueWiseItem());
  // Poster printing needs the maker's print processor.
  EXPECT_FALSE(handler_.IsPosterPrintingSupported());
  // The stored block is changed after the tree was opened and after a first query, so the second
  // answer has to come from the block's present content.
  stored_.dwSpoolPath = kSpoolEmfKvprproc;
  EXPECT_TRUE(handler_.IsPosterPrintingSupported());
  // The result is a code and not a plain yes or no: 1 means no such item, 2 an item at option 0
  // and 3 an item at option 1. Testing it for non-zero would take a missing item for a present
  // one.
  EXPECT_EQ(handler_.HasEconomodeItem(), 1u) << "no Economode item";
}

TEST_F(QueriesTest, PosterTilesEnvelopesAndBanners) {
  Open(DriverFromText(GpdFeature("PaperSize", {"LETTER", "ENV_10", "KV_BANNER_A4", "env_dl"}) +
                      GpdFeature("KVPosterPrinting", {"FALSE", "true"}) +
                      GpdFeature("KVPosterPrintingOption", {"P2", "P3", "P4", "P5"}) + GpdFeature("Economode", {"Off", "On"})));
  LONG tiles = 9;
  EXPECT_FALSE(handler_.IsPosterPrintingOn(&tiles));
  Item("KVPosterPrinting").Sel = 1;
  ASSERT_TRUE(tree_->TakeSheetChange(&Item("KVPosterPrinting")));
  for (LONG option : {0, 1, 3}) {
    Item("KVPosterPrintingOption").Sel = option;
    ASSERT_TRUE(tree_->TakeSheetChange(&Item("KVPosterPrintingOption")));
    EXPECT_TRUE(handler_.IsPosterPrintingOn(&tiles));
    // The option's position is handed out unchanged, not a number of tiles: P5 is option 3 and
    // gives 3.
    EXPECT_EQ(tiles, option);
  }
  const struct {
    // Position in the PaperSize list above: 1 is ENV_10, 2 is KV_BANNER_A4 and 3 is the lower-case
    // env_dl, which does not count as an envelope.
    LONG paper;
    BOOL envelope, banner;
  } papers[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {2, FALSE, TRUE}, {3, FALSE, FALSE}};  // "ENV" is case-sensitive
  for (const auto& c : papers) {
    Item("PaperSize").Sel = c.paper;
    ASSERT_TRUE(tree_->TakeSheetChange(&Item("PaperSize")));
    EXPECT_EQ(handler_.IsEnvelopeSelected(), c.envelope) << c.paper;
    EXPECT_EQ(handler_.IsBannerPageSelected(), c.banner) << c.paper;
  }
  EXPECT_EQ(handler_.HasEconomodeItem(), 2u);
  // Only Sel is set here, without a reported change, and the code still moves from 2 to 3, so the
  // answer is read from the item itself.
  Item("Economode").Sel = 1;
  EXPECT_EQ(handler_.HasEconomodeItem(), 3u);
}

TEST_F(QueriesTest, StapleAndAccessoryCodes) {
  Open(DriverFromText(GpdFeature("Stapling", {"None", "1diagonal", "2RIGHT", "2top", "Stitching", "Saddle"}) +
                      GpdFeature("AccessoryOutputBins",
                                 {"None", "mbm5mailbox", "MBM3Mailbox", "500Stapler", "750Stapler", "Other"})));
  // Both tables are indexed by option position, so one loop serves both features: at position 1,
  // 1diagonal gives 8 and mbm5mailbox gives 3. An unknown staple keyword gives 0, the same as
  // None, whereas an unknown accessory gives -1 and None gives 1.
  const DWORD staples[] = {0, 8, 11, 12, 9, 0};
  const LONG accessories[] = {1, 3, 11, 8, 12, -1};
  for (LONG o = 0; o < 6; ++o) {
    Item("Stapling").Sel = o;
    Item("AccessoryOutputBins").Sel = o;
    ASSERT_TRUE(tree_->TakeSheetChange(&Item("Stapling")));
    ASSERT_TRUE(tree_->TakeSheetChange(&Item("AccessoryOutputBins")));
    EXPECT_EQ(handler_.GetStapleLocationCode(), staples[o]) << o;
    EXPECT_EQ(handler_.GetAccessoryOutputBinCode(), accessories[o]) << o;
  }
  // With neither feature in the description the answers equal those for unknown keywords, 0 and
  // -1.
  Open(DriverFromText(GpdFeature("MediaType", {"PLAIN"})));
  EXPECT_EQ(handler_.GetStapleLocationCode(), 0u);
  EXPECT_EQ(handler_.GetAccessoryOutputBinCode(), -1);
}

TEST_F(QueriesTest, OutputBinOrientationTheLastKeywordOfTheBinDecides) {
  struct Case {
    DWORD hasOutputBin;
    const char* bin;
    // Rear shows the effect of hasOutputBin: with 1 its own keyword Rear-FACEDOWN gives 0, with 0
    // the list's first keyword Tray-FACEUP gives 1. Upper also matches UPPER-FaceUp, so case does
    // not matter.
    DWORD faceUp;
  } cases[] = {
      {1, "Upper", 1},  // FACEDOWN, then FACEUP: the last match wins
      {1, "Rear", 0},
      {1, "Other", 0},  // no keyword names it: face down
      {0, "Rear", 1},   // without an output bin the first keyword alone
  };
  for (const Case& c : cases) {
    Open(DriverFromText(GpdFeature("OutputBin", {"Upper", "Rear", "Other"}, c.bin) +
                        GpdFeature("KVOutputBinOrientation",
                                   {"Tray-FACEUP", "Upper-FACEDOWN", "Rear-FACEDOWN", "UPPER-FaceUp"})));
    stored_.dwHasOutputBin = c.hasOutputBin;
    // Both copies start at 7, which no case expects, so a copy the handler fails to write is
    // noticed.
    stored_.dwOutputBinFaceUp = handler_.m_Working.dwOutputBinFaceUp = 7;
    handler_.GetOutputBinOrientation();
    EXPECT_EQ(stored_.dwOutputBinFaceUp, c.faceUp) << c.bin;
    EXPECT_EQ(handler_.m_Working.dwOutputBinFaceUp, c.faceUp);
  }
}

TEST_F(QueriesTest, CustomRangeAndTheFormsBeyondIt) {
  Open(DriverFromText(GpdFeature("PaperSize", {"LETTER", "A3"}) + GpdFeature("ActualCustomRange", {"215900_355600"}) +
                      GpdFeature("ScaleFromLargePaper", {"Installed"})));
  DWORD width = 0, length = 0;
  // The keyword is split at the underscore into width and length, 215900 and 355600.
  handler_.ReadActualCustomRange(&width, &length);
  EXPECT_EQ(width, 215900u);
  EXPECT_EQ(length, 355600u);
  WORD ids[] = {DMPAPER_LETTER, DMPAPER_A3};
  // Sizes are in tenths of a millimetre and the custom range in thousandths, a factor of 100.
  // Letter becomes 215900 x 279400 and fits, since an equal width is not beyond the range; A3
  // becomes 297000 wide and does not.
  DevCapsPoint sizes[] = {{2159, 2794}, {2970, 4200}};
  PrinterInfoBlock info{};
  info.pPaperIds = ids;
  info.pPaperSizes = sizes;
  info.cPapers = 2;
  EXPECT_FALSE(handler_.IsFormBeyondCustomRange(&info));
  Item("PaperSize").Sel = 1;
  EXPECT_TRUE(handler_.IsFormBeyondCustomRange(&info));
  // The arrays still hold A3 at index 1 and the item still selects it, so the count alone has to
  // stop the lookup.
  info.cPapers = 1;
  EXPECT_FALSE(handler_.IsFormBeyondCustomRange(&info)) << "a form past the printer's list";

  Open(DriverFromText(GpdFeature("ActualCustomRange", {"1000"})));
  // Both variables still hold the first description's numbers. A keyword with no second number
  // must therefore set the length to 0 and not leave 355600 standing.
  handler_.ReadActualCustomRange(&width, &length);
  EXPECT_EQ(width, 1000u);
  EXPECT_EQ(length, 0u);
}

TEST_F(QueriesTest, MailboxModesAreOfferedWithAMailboxOnly) {
  // The tree is opened as the device tree, and the change is accordingly logged below with
  // OEMCUIP_PRNPROP.
  Open(SampleDriver(), {}, kv::printcore::TreeKind::Device);
  OPTITEM& modes = Item("MailboxModes");
  modes.Sel = 2;
  Item("AccessoryOutputBins").Sel = 2;  // the stapler
  ASSERT_TRUE(tree_->TakeSheetChange(&Item("AccessoryOutputBins")));
  ASSERT_TRUE(tree_->TakeSheetChange(&modes));
  // Drops the entries of the test's own two changes, so the single entry expected below is the
  // handler's.
  driver_->ClearNotifications();
  EXPECT_TRUE(handler_.UpdateMailboxModesItem());
  EXPECT_TRUE(modes.Flags & OPTIF_DISABLED);
  EXPECT_EQ(modes.Sel, 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].mode, static_cast<DWORD>(OEMCUIP_PRNPROP));
  EXPECT_EQ(Setting(u"MailboxModes"), u"Mailbox");
  // The return value tells whether anything was changed. The item is already disabled and at
  // option 0, so a second run reports FALSE.
  EXPECT_FALSE(handler_.UpdateMailboxModesItem()) << "no change";

  Item("AccessoryOutputBins").Sel = 1;  // the mailbox
  ASSERT_TRUE(tree_->TakeSheetChange(&Item("AccessoryOutputBins")));
  // With the mailbox back, releasing the item counts as a change as well.
  EXPECT_TRUE(handler_.UpdateMailboxModesItem());
  EXPECT_FALSE(modes.Flags & OPTIF_DISABLED);
  EXPECT_TRUE(modes.Flags & OPTIF_CALLBACK);
}

TEST_F(QueriesTest, OwnerDrawnEntryFindsItsOption) {
  OpenSample();
  HWND combo = TestControl::Create();
  LONG help = 0;
  DWORD changed = 0;
  // The list is filled first, so that entries 0 and 3 below stand for listed media types.
  ASSERT_EQ(handler_.SyncFeatureControl(DMPUB_MEDIATYPE, nullptr, combo, &changed, kSyncFill, FALSE, 0, &help), 0u);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 40);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_COMBOBOX;
  draw.hwndItem = combo;
  draw.hDC = dc;
  draw.rcItem = {0, 0, 200, 40};
  draw.itemState = ODS_SELECTED | ODS_FOCUS;
  for (UINT entry : {0u, 3u}) {
    draw.itemID = entry;
    EXPECT_TRUE(handler_.DrawFeatureListItem(nullptr, DMPUB_MEDIATYPE, &draw, combo)) << entry;
  }
  // Windows passes -1 as the entry when a list is empty and only its focus is drawn, so there is
  // no option to look up.
  draw.itemID = static_cast<UINT>(-1);
  EXPECT_FALSE(handler_.DrawFeatureListItem(nullptr, DMPUB_MEDIATYPE, &draw, combo));
  draw.itemID = 99;
  EXPECT_FALSE(handler_.DrawFeatureListItem(nullptr, DMPUB_MEDIATYPE, &draw, combo)) << "beyond the options";
  draw.itemID = 0;
  // Entry 0 is valid again, so the refusal comes from the feature name, which no item carries.
  EXPECT_FALSE(handler_.DrawFeatureListItem(u"NoSuchFeature", 0, &draw, combo));
  // The bitmap must leave the device context before it is deleted, because GDI does not delete a
  // bitmap that is still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(combo);
}

TEST(HandlerQueries, HexDigits) {
  const struct {
    CHAR c;
    // A character that is no hex digit gives 0, just like '0', so the caller cannot tell the two
    // apart from the result.
    DWORD value;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'g', 0}, {' ', 0}};
  for (const auto& c : cases) EXPECT_EQ(CFeatureUIHandler::HexDigitValue(c.c), c.value) << c.c;
}

TEST_F(QueriesTest, WithoutTreeTheDefaults) {
  // Without a tree the watermark stays available, as it does when its switch is missing from a
  // description. The other queries here give their "not there" answers, which for the Economode
  // item is 1.
  EXPECT_TRUE(handler_.IsWatermarkSupported());
  EXPECT_FALSE(handler_.IsPosterPrintingSupported());
  EXPECT_FALSE(handler_.IsBannerPageSelected());
  EXPECT_EQ(handler_.GetAccessoryOutputBinCode(), -1);
  EXPECT_EQ(handler_.HasEconomodeItem(), 1u);
  EXPECT_FALSE(handler_.UpdateMailboxModesItem());
  LPWSTR value = nullptr;
  EXPECT_FALSE(handler_.IsFeatureLocked(printer_, u"Watermarks", &value));
}

}  // namespace
}  // namespace handlertest
