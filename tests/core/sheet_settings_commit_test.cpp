// The commit of the sheet's working copy into the public and the stored private device
// mode on OK.
#include "core/settings_commit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/user_storage.h"
#include "pages/layout/effects_page.h"
#include "platform/heap.h"
#include "platform/wstr.h"
#include "sheet_fixture.h"

namespace sheettest {
namespace {

// Three blocks take part: public_ is the public device mode, pdm_ the stored private one and
// working_ the copy the sheet edits. Tests put different values into pdm_ and working_, and the
// value found in pdm_ afterwards tells whether that section was committed.
class SettingsCommitTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // Letter and A4 in the device's paper list.
    caps_.Values<WORD>(DC_PAPERS, {DMPAPER_LETTER, DMPAPER_A4});
    // Packs one paper size as the raw bytes of a DC_PAPERSIZE entry. The unit is a tenth of a
    // millimetre, so A4 is 2100 by 2970.
    auto size = [](LONG width, LONG length) {
      std::vector<BYTE> entry(sizeof(DevCapsPoint));
      const DevCapsPoint point{width, length};
      std::memcpy(entry.data(), &point, sizeof(point));
      return entry;
    };
    // Must keep the order of the DC_PAPERS list above, since a paper's size is found by its
    // position there.
    caps_.answers[DC_PAPERSIZE] = {size(2159, 2794), size(2100, 2970)};
  }
  // A document tree set up by both calls; the working copy is the handler's.
  void SetUpSheet(const std::string& extra = "") {
    // Run again for each case, and working_ is fetched anew each time; the assertion makes sure it
    // is the handler's own copy and not some other block.
    OpenTree(TreeKind::Document, extra);
    ASSERT_EQ(AddPluginItems(), S_OK);
    working_ = plugin_->Handler()->m_pWorking;
    ASSERT_EQ(working_, &plugin_->Handler()->m_Working);
  }

  PrivateDevMode* working_ = nullptr;
};

// A5 is not in the device's list, so the 111 by 222 already in the public device mode stays. For
// A4 and Letter the listed size replaces it, and both private copies follow the public one.
TEST_F(SettingsCommitTest, PublicPaperFromTheDevicesList) {
  struct Case {
    SHORT paper;
    SHORT width, length;  // after the commit
  } cases[] = {{DMPAPER_A4, 2100, 2970}, {DMPAPER_LETTER, 2159, 2794}, {DMPAPER_A5, 111, 222}};
  for (const Case& c : cases) {
    tree_.reset();
    SetUpSheet();
    public_.dmPaperSize = c.paper;
    public_.dmPaperWidth = 111;
    public_.dmPaperLength = 222;
    CommitSettingsToDevMode(plugin_);
    EXPECT_EQ(public_.dmPaperWidth, c.width) << c.paper;
    EXPECT_EQ(public_.dmPaperLength, c.length) << c.paper;
    for (const PrivateDevMode* pdm : {static_cast<const PrivateDevMode*>(&pdm_), static_cast<const PrivateDevMode*>(working_)}) {
      EXPECT_EQ(pdm->wPaperSize, static_cast<WORD>(c.paper));
      EXPECT_EQ(pdm->wPaperWidth, static_cast<WORD>(c.width));
      EXPECT_EQ(pdm->wPaperLength, static_cast<WORD>(c.length));
    }
  }
}

// The name has 31 characters. With job storage offered its section cuts the name to the first 16,
// "A.VERY.LONG.USER"; without it the whole name goes over. "OLD" shows that the stored name was
// really replaced.
TEST_F(SettingsCommitTest, JobUserTravelsWhenJobStorageIsNotOffered) {
  const std::u16string longName = u"A.VERY.LONG.USER.NAME.OF.THIRTY";
  struct Case {
    DWORD available;
    std::u16string stored;  // after the commit
  } cases[] = {
      {0, longName},                 // the whole name, with the other sections
      {1, longName.substr(0, 16)},  // only what the job-storage section keeps
  };
  for (const Case& c : cases) {
    tree_.reset();
    SetUpSheet();
    pdm_.dwJobStorageAvailable = c.available;
    pdm_.dwRetentionKind = 2;  // stored jobs without a hard disk, no retention asked for
    pdm_.dwRetentionA = 0;
    working_->dwJobStorageAvailable = c.available;
    working_->dwRetentionKind = 2;
    working_->dwRetentionA = 0;
    StringCchCopyW(working_->szJobUserName, 257, longName.c_str());
    StringCchCopyW(pdm_.szJobUserName, 257, u"OLD");
    CommitSettingsToDevMode(plugin_);
    EXPECT_EQ(std::u16string(pdm_.szJobUserName), c.stored) << c.available;
  }
}

TEST_F(SettingsCommitTest, WatermarkOnlyWithTheMakersPrintProcessor) {
  // The pool is stored when it reaches printer data as its one watermark.
  auto stored = [this] { return Has(kWatermarkPoolKey, u"WatermarkPool:0"); };
  // Leaves one user-owned record in the pool and deletes the stored key, so that what an earlier
  // run saved is not mistaken for a new save.
  auto markPool = [this] {
    CWatermarkPool& pool = plugin_->m_pEffectsPage->m_WatermarkPool;
    CWatermarkPool::FreeWatermarkList(&pool.m_pHead, &pool.m_pTail);
    WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&pool.m_pHead, &pool.m_pTail);
    StringCchCopyW(r->block.szName, 256, u"Mine");
    r->dwFlags = kWatermarkUserOwned;
    DeletePrinterKeyW(Open(), kWatermarkPoolKey);
  };
  // Of the three spool paths the kvprproc one alone lets the watermark through; on the others both
  // the stored name and the pool in printer data stay untouched, even though the pool is marked as
  // changed.
  for (DWORD path : {kSpoolDirect, kSpoolEmfWinprint, kSpoolEmfKvprproc}) {
    tree_.reset();
    SetUpSheet();
    markPool();
    pdm_.dwSpoolPath = path;
    StringCchCopyW(pdm_.szWatermarkName, 256, u"Stored");
    StringCchCopyW(working_->szWatermarkName, 256, u"Draft");
    plugin_->m_pEffectsPage->m_WatermarkPool.m_bChanged = 1;
    CommitSettingsToDevMode(plugin_);
    const bool committed = path == kSpoolEmfKvprproc;
    EXPECT_EQ(std::u16string(pdm_.szWatermarkName), committed ? u"Draft" : u"Stored") << path;
    EXPECT_EQ(stored(), committed) << path;
  }
  // An unchanged pool is not stored again.
  markPool();
  // The loop ended on the kvprproc path, which does store a changed pool, so the cleared flag is
  // what prevents the save here.
  plugin_->m_pEffectsPage->m_WatermarkPool.m_bChanged = 0;
  CommitSettingsToDevMode(plugin_);
  EXPECT_FALSE(stored());
}

// Mode 2 takes the working value 40 into the stored block; mode 1 skips the section and the stored
// 5 stays.
TEST_F(SettingsCommitTest, ColourSectionOnlyOnAColourPrinter) {
  for (DWORD mode : {1u, 2u}) {
    tree_.reset();
    SetUpSheet();
    pdm_.dwColorMode = mode;
    pdm_.aiColorAdjust[0] = 5;
    working_->aiColorAdjust[0] = 40;
    CommitSettingsToDevMode(plugin_);
    EXPECT_EQ(pdm_.aiColorAdjust[0], mode == 2 ? 40 : 5) << mode;
  }
}

TEST_F(SettingsCommitTest, CustomShortcutGetsItsName) {
  struct Case {
    LANGID ui;
    DWORD custom;
    std::u16string name;
  } cases[] = {
      {0x0409, 1, u"Custom Print Settings"},
      {0x0407, 1, u"Benutzerdefinierte Druckeinstellungen"},
      {0x0409, 0, u"Office"},
  };
  for (const Case& c : cases) {
    tree_.reset();
    SetUpSheet();
    // Set after the sheet is set up, because the commit picks the custom name by the language in
    // force when it runs. Without the custom mark the name "Office" is kept in any case.
    g_wInterfaceLanguage = c.ui;
    pdm_.dwShortcutsOffered = 1;
    working_->dwShortcutsOffered = 1;
    working_->dwShortcutCustom = c.custom;
    StringCchCopyW(working_->szShortcutName, 256, u"Office");
    CommitSettingsToDevMode(plugin_);
    EXPECT_EQ(std::u16string(pdm_.szShortcutName), c.name) << c.ui;
    EXPECT_EQ(pdm_.dwShortcutCustom, c.custom);
  }
}

TEST_F(SettingsCommitTest, JobStorageKeepsTheUsersDisplayChoice) {
  ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
  SetUpSheet();
  pdm_.dwJobStorageAvailable = 1;
  pdm_.dwRetentionKind = 2;  // stored jobs without a hard disk, no retention asked for
  pdm_.dwRetentionA = 0;
  working_->dwJobStorageAvailable = 1;
  working_->dwRetentionKind = 2;
  working_->dwRetentionA = 0;
  // The choice is saved as a single byte of 0 or 1, so a display value of 7 is stored as 1.
  for (DWORD display : {0u, 7u}) {
    working_->dwDisplayJobId = display;
    CommitSettingsToDevMode(plugin_);
    LPBYTE data = nullptr;
    DWORD cb = 0;
    ASSERT_TRUE(ReadShowJobStorageDlgFlag(Open(), &data, &cb));
    ASSERT_EQ(cb, 1u);
    EXPECT_EQ(data[0], display ? 1 : 0);
    // The read hands over a buffer that the caller has to release with LocalFree.
    LocalFree(data);
  }
}

TEST_F(SettingsCommitTest, QuickSetNameOfTheSheet) {
  SetUpSheet();
  CQuickSets* sets = plugin_->QuickSets();
  StringCchCopyW(sets->m_szCurrentName, 82, u"Photos on glossy paper");
  // The name is taken over with the mark that a set is applied, and it must reach the working copy
  // as well as the stored block.
  sets->m_bSetApplied = 1;
  CommitSettingsToDevMode(plugin_);
  EXPECT_EQ(std::u16string(working_->szQuickSetName), u"Photos on glossy paper");
  EXPECT_EQ(std::u16string(pdm_.szQuickSetName), u"Photos on glossy paper");
}

// Neither a null plug-in nor one without an open sheet may crash the commit or write a name.
TEST_F(SettingsCommitTest, NothingWithoutAKeptTree) {
  CommitSettingsToDevMode(nullptr);
  CommitSettingsToDevMode(plugin_);  // no sheet: nothing to write
  EXPECT_EQ(pdm_.szQuickSetName[0], 0);
}

}  // namespace
}  // namespace sheettest
