// The callbacks of the core driver's trees as the sheet calls them after the option-tree
// set-up: the document tree's rules at each of its moments, and the device tree's
// "Update Now", automatic switch-off job and closing after an installation's refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/module_entry.h"
#include "core/sheet_objects.h"
#include "presets/quick_sets.h"
#include "platform/host/spooler.h"
#include "platform/host/ui.h"
#include "platform/prsht.h"
#include "platform/resources.h"
#include "platform/winuser.h"
#include "platform/wstr.h"
#include "resource.h"
#include "rules/tree_callbacks.h"
#include "sheet_fixture.h"

namespace sheettest {
namespace {

// A window that records the messages the callbacks send it.
class Recorder {
 public:
  // The class is registered on every call and the result is ignored: a repeated registration
  // merely fails, and CreateWindowExW finds the class by its name. Without a parent the window is
  // a top-level one, with a parent it is a child, which is how SetUp makes the sheet and the page
  // in it.
  static HWND Create(HWND parent, LPCWSTR text = u"") {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"KvCallbackRecorder";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, text, parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 300, 200, parent,
                           nullptr, nullptr, nullptr);
  }
  // One list serves all recorder windows, so the order of messages across windows is kept too. It
  // outlives a test, which is why SetUp empties it.
  static std::vector<std::pair<HWND, UINT>>& Log() {
    static std::vector<std::pair<HWND, UINT>> log;
    return log;
  }
  // WM_NOTIFY codes and other messages of a window, in order.
  static std::vector<UINT> Of(HWND hwnd) {
    std::vector<UINT> out;
    for (const auto& [w, m] : Log())
      if (w == hwnd) out.push_back(m);
    return out;
  }

 private:
  // A WM_NOTIFY is logged under its notification code instead of its message number, so codes and
  // plain messages share one list of UINTs. The lParam must point to an NMHDR.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY) Log().emplace_back(hwnd, reinterpret_cast<const NMHDR*>(lp)->code);
    if (msg == WM_CLOSE || msg == PSM_CHANGED || msg == PSM_UNCHANGED) Log().emplace_back(hwnd, msg);
    // DefWindowProcW would destroy the window on WM_CLOSE. Answering here keeps the sheet alive,
    // so a test can still ask about it after the callback has closed it.
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

// Cast to UINT, the type of NMHDR::code, so that the constants compare with the logged codes and
// fit the expected lists without narrowing.
constexpr UINT kKillActive = static_cast<UINT>(PSN_KILLACTIVE);
constexpr UINT kApply = static_cast<UINT>(PSN_APPLY);

class TreeCallbackTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    Recorder::Log().clear();
    sheetWindow_ = Recorder::Create(nullptr, u"KV Test Printer Printing Preferences");
    page_ = Recorder::Create(sheetWindow_);
  }
  void TearDown() override {
    // Destroying the sheet's window destroys page_ as well, since the page is its child.
    DestroyWindow(sheetWindow_);
    kv::host::ResetUi();
    SheetTest::TearDown();
  }
  // Builds the tree, lets the plug-in add its items and then forgets the notifications of that
  // set-up, so a test sees just those its own steps cause. A failed ASSERT leaves this helper but
  // not the test that called it.
  void SetUpTree(TreeKind kind, const std::string& extra = "") {
    OpenTree(kind, extra);
    ASSERT_EQ(AddPluginItems(), S_OK);
    ASSERT_NE(Param()->OEMCUIPCallback, nullptr);
    driver_->ClearNotifications();
  }
  // The sheet's call of the tree's callback for one of its moments.
  LONG Call(WORD reason, POPTITEM item = nullptr, LONG oldSel = 0) {
    // The item array and its count are read from the parameter block at each call, so the item
    // passed in must belong to the tree that is open now. With page_ as the dialog, what the
    // callback sends to the page or to its parent ends up in the recorder's log.
    CPSUICBPARAM cb{};
    cb.cbSize = sizeof(cb);
    cb.Reason = reason;
    cb.hDlg = page_;
    cb.pOptItem = Param()->pDrvOptItems;
    cb.cOptItem = static_cast<WORD>(Param()->cDrvOptItems);
    cb.pCurItem = item;
    cb.OldSel = oldSel;
    return Param()->OEMCUIPCallback(&cb, Param());
  }
  // A user's choice on the tree: the core driver takes it, then the callback runs.
  LONG UserSelects(POPTITEM item, LONG sel) {
    // The old selection has to be read before it is overwritten, because the callback gets it as
    // OldSel. The core driver takes the new one first, so the callback runs with both sides
    // already agreeing on it.
    const LONG old = item->Sel;
    item->Sel = sel;
    tree_->TakeSheetChange(item);
    return Call(CPSUICB_REASON_SEL_CHANGED, item, old);
  }
  // The whole list is walked so that the latest match wins; the result is null when the feature
  // has no notification.
  const kv::printcore::Notification* LastNotificationOf(const char* feature) {
    const kv::printcore::Notification* last = nullptr;
    for (const auto& n : driver_->Notifications())
      if (n.feature == feature) last = &n;
    return last;
  }

  HWND sheetWindow_ = nullptr;
  HWND page_ = nullptr;
  // Static, because the lambdas put into the seams capture nothing and can reach no fixture
  // object. It therefore keeps its content from one test to the next, and whoever records into it
  // clears it first.
  static inline std::vector<std::string> calls_;
};

// ---- The document tree --------------------------------------------------------------------

TEST_F(TreeCallbackTest, ApplyCommitsTheTreeAndExportsWhenNoTabWasShown) {
  // A highest tab of -1 means that no tab was shown, and then the apply exports; 2 means that a
  // tab was shown, and then it must not. The commit to the device mode is expected in both cases.
  struct Case {
    LONG highestTab;
    bool exported;
  } cases[] = {{-1, true}, {2, false}};
  seams_.ExportSettingsOnApply = [](COemUIPlugin*, LPCWSTR prefix) {
    calls_.push_back(std::u16string(prefix) == u"Printing/" ? "export Printing/" : "export elsewhere");
  };
  // The printer's media: what the apply maps the media-type item to.
  caps_.Values<DWORD>(DC_MEDIATYPES, {257, 258, 259, 2, 260, 261, 262, 263});
  caps_.Names(DC_MEDIATYPENAMES, 64,
              {u"Plain", u"Preprinted", u"Letterhead", u"Transparency", u"Labels", u"Cardstock", u"Recycled",
               u"Envelope"});
  for (const Case& c : cases) {
    calls_.clear();
    // The previous case's tree has to go before SetUpTree builds another, so both cases start from
    // new items.
    tree_.reset();
    SetUpTree(TreeKind::Document);
    plugin_->Handler()->m_iHighestTabShown = c.highestTab;
    // Selections count from 0 along the media lists above: index 6 is "Recycled" among the names
    // and 262 among the types, the value expected in dwRestMediaType.
    CoreItem(DMPUB_MEDIATYPE)->Sel = 6;
    // This choice goes to the core driver without a callback; the duplex choice below goes through
    // both.
    tree_->TakeSheetChange(CoreItem(DMPUB_MEDIATYPE));
    // The selection is an index, not the device mode's value: selection 2 must be committed as
    // DMDUP_HORIZONTAL, which is 3, because the public values start at 1.
    UserSelects(CoreItem(DMPUB_DUPLEX), 2);
    // The current set is called "Mine" and the working settings still say "Old", so the name found
    // there after the apply tells whether it was copied.
    StringCchCopyW(plugin_->QuickSets()->m_szCurrentName, kQuickSetNameField, u"Mine");
    plugin_->QuickSets()->m_bSetApplied = 1;
    StringCchCopyW(plugin_->Handler()->m_Working.szQuickSetName, 82, u"Old");
    EXPECT_EQ(Call(CPSUICB_REASON_APPLYNOW), CPSUICB_ACTION_NONE);
    EXPECT_EQ(pdm_.wDuplex, DMDUP_HORIZONTAL) << "the short-edge choice, committed";
    EXPECT_EQ(pdm_.dwRestMediaType, 262u) << "recycled paper";
    EXPECT_EQ(calls_, c.exported ? std::vector<std::string>{"export Printing/"} : std::vector<std::string>{})
        << c.highestTab;
    EXPECT_EQ(std::u16string(plugin_->Handler()->m_Working.szQuickSetName), c.exported ? u"Mine" : u"Old")
        << "the quick set's name goes with the export";
  }
}

TEST_F(TreeCallbackTest, LeavingTheTreePageRecordsItAsTheLastTab) {
  SetUpTree(TreeKind::Document);
  // Any value other than -1 would do: it shows that leaving the page overwrites what an earlier
  // visit to a tab had stored.
  pdm_.dwLastTabTitleId = 813;
  UserSelects(CoreItem(DMPUB_ORIENTATION), 1);
  Call(CPSUICB_REASON_KILLACTIVE);
  EXPECT_EQ(pdm_.dwLastTabTitleId, -1);
  EXPECT_EQ(plugin_->Handler()->m_Working.wOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(TreeCallbackTest, LeavingDropsACurrentQuickSetTheTreeChanged) {
  SetUpTree(TreeKind::Document);
  CQuickSets* sets = plugin_->QuickSets();
  // A set of A4 paper, while the sheet's is Letter.
  QuickSetRecord* record = sets->AppendQuickSetRecord();
  ASSERT_NE(record, nullptr);
  StringCchCopyW(record->head.szName, kQuickSetNameField, u"A4 Paper");
  record->head.settings.wOrientation = DMORIENT_PORTRAIT;
  ASSERT_TRUE(CQuickSets::AddQuickSetPair(&record->pPairs, u"PaperSize", u"A4"));
  // Copied before the callback runs, to compare with the name the sheet falls back to.
  const std::u16string defaultName = sets->m_szDefaultName;
  // A name that no record carries stays current and stays applied. "A4 Paper" has a record whose
  // paper differs from the sheet's Letter, so the default name takes its place and the applied
  // flag is cleared. Both fields are set anew for each case.
  const struct {
    const char16_t* name;
    bool dropped;
  } cases[] = {{u"No Such Set", false}, {u"A4 Paper", true}};
  for (const auto& c : cases) {
    StringCchCopyW(sets->m_szCurrentName, kQuickSetNameField, c.name);
    sets->m_bSetApplied = 1;
    Call(CPSUICB_REASON_KILLACTIVE);
    EXPECT_EQ(std::u16string(sets->m_szCurrentName), c.dropped ? defaultName : c.name);
    EXPECT_EQ(sets->m_bSetApplied, c.dropped ? 0u : 1u);
  }
}

TEST_F(TreeCallbackTest, TheSheetTakenOverByExtensionModulesClosesTheTreePage) {
  SetUpTree(TreeKind::Document);
  plugin_->Handler()->m_bExtensionTakeover = 1;
  EXPECT_EQ(Call(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_NO_APPLY_EXIT);
  // The request is used up by the call, so a later activation would not close the page again.
  EXPECT_EQ(plugin_->Handler()->m_bExtensionTakeover, 0u);
  // The page is told that it loses activation but gets no PSN_APPLY, which fits the answer
  // NO_APPLY_EXIT. The sheet itself gets the WM_CLOSE.
  EXPECT_EQ(Recorder::Of(page_), (std::vector<UINT>{kKillActive}));
  EXPECT_EQ(Recorder::Of(sheetWindow_), (std::vector<UINT>{WM_CLOSE}));
  EXPECT_FALSE(IsWindowVisible(sheetWindow_));
}

TEST_F(TreeCallbackTest, ItemsCreatedPutTheModelsVersionInTheCaptionOnce) {
  SetUpTree(TreeKind::Document);
  Call(CPSUICB_REASON_OPTITEMS_CREATED);
  // The second call is the point of the test: without the m_dwVersionCaptionAdded mark the version
  // would be appended twice.
  Call(CPSUICB_REASON_OPTITEMS_CREATED);
  WCHAR caption[256] = {};
  GetWindowTextW(sheetWindow_, caption, 256);
  EXPECT_EQ(std::u16string(caption), u"KV Test Printer Printing Preferences 61.170.16.0");
  EXPECT_EQ(plugin_->Handler()->m_dwVersionCaptionAdded, 1u);
}

TEST_F(TreeCallbackTest, RevertRestoresTheSelectionsSavedWhenTheTreeWasBuilt) {
  // Both items stand at selection 0 when the tree is built, and those are the selections the
  // revert goes back to.
  SetUpTree(TreeKind::Document);
  UserSelects(CoreItem(DMPUB_OUTPUTBIN), 5);  // the stapler bin
  UserSelects(CoreFeature("Stapling"), 1);
  // Two items are restored here, and the bin is the one that makes the answer OPTIF_CHANGED, as
  // the second revert shows.
  EXPECT_EQ(Call(CPSUICB_REASON_ITEMS_REVERTED), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(CoreItem(DMPUB_OUTPUTBIN)->Sel, 0);
  EXPECT_EQ(CoreFeature("Stapling")->Sel, 0);
  // Only the stapling was left to restore: that alone changes nothing that counts.
  UserSelects(CoreFeature("Stapling"), 2);
  EXPECT_EQ(Call(CPSUICB_REASON_ITEMS_REVERTED), CPSUICB_ACTION_NONE);
  EXPECT_EQ(CoreFeature("Stapling")->Sel, 0);
}

TEST_F(TreeCallbackTest, SliderOptionsShowTheirChangeButtonOnTheUsersChoice) {
  SetUpTree(TreeKind::Document,
            "*Feature: KVDryTimeOption { *Name: \"Drying Time\" *DefaultOption: Automatic *Option: Automatic { *Name: "
            "\"Automatic\" } *Option: Manual { *Name: \"Manual\" } *Option: Other { *Name: \"Other\" } }\n");
  // The selections follow the order of the options in the text above: 0 is Automatic, 1 is Manual
  // and 2 is Other.
  POPTITEM item = CoreFeature("KVDryTimeOption");
  const struct {
    LONG sel;
    bool shown;
  } cases[] = {{1, true}, {0, false}, {2, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(UserSelects(item, c.sel), CPSUICB_ACTION_OPTIF_CHANGED);
    // OPTIF_EXT_HIDE hides the item's extra button, so a cleared flag means that the button shows.
    // Manual comes first among the cases, so the next one has a visible button to hide.
    EXPECT_EQ((item->Flags & OPTIF_EXT_HIDE) == 0, c.shown) << c.sel;
  }
}

TEST_F(TreeCallbackTest, LayoutOptionsPageOrderReachesTheCoreDriversItem) {
  SetUpTree(TreeKind::Document);
  POPTITEM own = nullptr;
  ASSERT_EQ(plugin_->Utility()->FindOemOptItem(Param(), 104, &own), kOptOk);
  own->Sel = 1;
  // The item belongs to the plug-in, not to the core driver, so it is handed straight to the
  // callback without TakeSheetChange. Carrying the choice over to the core driver's own page-order
  // item is the callback's work.
  Call(CPSUICB_REASON_SEL_CHANGED, own, 0);
  EXPECT_EQ(own->Sel, 1) << "kept";
  EXPECT_EQ(CoreItem(DMPUB_PAGEORDER)->Sel, 1);
  // Back to front keeps the core driver's page handling on.
  POPTITEM advanced = nullptr;
  ASSERT_EQ(plugin_->Utility()->FindDrvOptItemByDMPubID(Param(), DMPUB_NONE, 0, &advanced), kOptOk);
  EXPECT_TRUE(advanced->Flags & OPTIF_DISABLED);
}

TEST_F(TreeCallbackTest, EveryCallHidesTheTabsFeaturesAgain) {
  SetUpTree(TreeKind::Document);
  POPTITEM quality = CoreItem(DMPUB_PRINTQUALITY);
  // Puts the item in view as if something had shown it again. The activation that follows has
  // nothing to do with this item, yet it must set the flag once more.
  quality->Flags &= ~static_cast<DWORD>(OPTIF_HIDE);
  Call(CPSUICB_REASON_SETACTIVE);
  EXPECT_TRUE(quality->Flags & OPTIF_HIDE);
}

// ---- The device tree ------------------------------------------------------------------------

class DeviceCallbackTest : public TreeCallbackTest {
 protected:
  void SetUp() override {
    TreeCallbackTest::SetUp();
    // The device jobs are resources of the plug-in module.
    module_ = LoadLibraryExW(BuiltModulePath("KVDRVUI.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
    savedModule_ = g_hModule;
    g_hModule = module_;
    calls_.clear();
    // Every seam below logs one word, so calls_ shows which steps ran and in what order. This one
    // also decides how the update goes on, through answers_.
    seams_.UpdateFromDevice = [](CDeviceQuery*, DWORD) {
      calls_.push_back("update");
      return answers_ ? TRUE : FALSE;
    };
    seams_.ShowBidiError = [](CDeviceQuery*) { calls_.push_back("error"); };
    seams_.ApplyDeviceSettings = [](CDeviceQuery*) { calls_.push_back("settings"); };
    seams_.ApplyRollConfiguration = [](CDeviceQuery*) { calls_.push_back("rolls"); };
    seams_.SelectEachAllowedOption = [](CDeviceQuery*, POPTITEM) { calls_.push_back("allowed"); };
    seams_.StampNotifyDate = [](CDeviceQuery*, LPCWSTR, LPCWSTR, DWORD) { calls_.push_back("date"); };
  }
  void TearDown() override {
    // Put back before the library is freed, so that the global does not keep a handle to an
    // unloaded module.
    g_hModule = savedModule_;
    if (module_) FreeLibrary(module_);
    TreeCallbackTest::TearDown();
  }
  // Looked up at each use, since a rebuilt tree has new items and an older pointer would be stale.
  POPTITEM AutoConfiguration() { return CoreFeature("AutoConfiguration"); }
  // The length comes from SizeofResource, because the bytes may contain zeros and have no
  // terminator. A missing resource gives an empty string.
  std::string DeviceJob(WORD id) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(RT_KV_DEVICE_JOB));
    if (!found) return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(bytes, SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
  HINSTANCE savedModule_ = nullptr;
  std::vector<kv::host::SpooledJob> Jobs() { return kv::host::ListSpooledJobs(kPrinter); }

  static inline bool answers_ = false;
};

TEST_F(DeviceCallbackTest, UpdateNowAsksTheDeviceAndGoesBackToThePreviousChoice) {
  // Without an answer the update stops at the error message and applies nothing. With one, the
  // settings and the rolls come first, then two items get their allowed options, and the two dates
  // are stamped last.
  struct Case {
    bool answers;
    std::vector<std::string> calls;
  } cases[] = {
      {false, {"update", "error"}},
      {true, {"update", "settings", "rolls", "allowed", "allowed", "date", "date"}},
  };
  for (const Case& c : cases) {
    calls_.clear();
    answers_ = c.answers;
    tree_.reset();
    SetUpTree(TreeKind::Device);
    // Gives "Update Now" a previous choice to return to. The notifications are then cleared so
    // that this choice's own cannot be taken for the later one.
    UserSelects(AutoConfiguration(), 2);  // On
    driver_->ClearNotifications();
    EXPECT_EQ(UserSelects(AutoConfiguration(), 1), CPSUICB_ACTION_OPTIF_CHANGED);  // Update Now
    EXPECT_EQ(calls_, c.calls) << c.answers;
    EXPECT_EQ(AutoConfiguration()->Sel, 2) << "a one-shot command";
    // UserSelects has already given the core driver selection 1. Putting back the item alone would
    // leave the driver with that, so it must be notified of the 2 as well.
    const auto* last = LastNotificationOf("AutoConfiguration");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->selection, 2);
    EXPECT_EQ(last->mode, static_cast<DWORD>(OEMCUIP_PRNPROP));
  }
  // Other choices ask nothing.
  calls_.clear();
  UserSelects(AutoConfiguration(), 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(DeviceCallbackTest, TheSwitchOffJobGoesToTheDeviceWhenTheSettingChanged) {
  SetUpTree(TreeKind::Device);
  // An apply before any change, to show that the later jobs come from the change and not from the
  // apply itself.
  Call(CPSUICB_REASON_APPLYNOW);
  EXPECT_TRUE(Jobs().empty()) << "nothing changed, no installation";

  UserSelects(CoreFeature("KVHardwareAutoOff"), 1);  // FALSE
  Call(CPSUICB_REASON_APPLYNOW);
  auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, u"HardwareOff");
  EXPECT_EQ(jobs[0].datatype, u"RAW");
  std::string data;
  ASSERT_TRUE(kv::host::ReadSpooledJob(jobs[0].id, data));
  // The fixed size also guards the comparison below: with a missing resource DeviceJob would
  // return an empty string, and two empty strings would compare equal.
  EXPECT_EQ(data.size(), 3682u) << "the job of the setting \"FALSE\"";
  EXPECT_EQ(data, DeviceJob(IDR_AUTO_OFF_FALSE)) << "the resource's bytes, unchanged";

  // Sending the job uses up the change, so a second apply of the same setting adds nothing.
  Call(CPSUICB_REASON_APPLYNOW);
  EXPECT_EQ(Jobs().size(), 1u) << "sent once";

  // During the installation the device is told whatever it is.
  SetDword(u"InstallationComplete", 1);
  Call(CPSUICB_REASON_APPLYNOW);
  jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_TRUE(kv::host::ReadSpooledJob(jobs[1].id, data));
  EXPECT_EQ(data, DeviceJob(IDR_AUTO_OFF_FALSE));
  UserSelects(CoreFeature("KVHardwareAutoOff"), 0);  // TRUE
  // With the installation over, the third job can come just from the change to TRUE.
  SetDword(u"InstallationComplete", 0);
  Call(CPSUICB_REASON_APPLYNOW);
  jobs = Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  ASSERT_TRUE(kv::host::ReadSpooledJob(jobs[2].id, data));
  EXPECT_EQ(data, DeviceJob(IDR_AUTO_OFF_TRUE));
  EXPECT_EQ(data.size(), 3684u);
}

TEST_F(DeviceCallbackTest, AnUnattendedUpdateRunsAtActivationAndClosesTheSheet) {
  SetDword(u"TarnUpdateNow", 1);
  // In the attended case this answer stops the update at its error message. Here the later steps
  // run all the same and "error" is not among the calls.
  answers_ = false;
  SetUpTree(TreeKind::Device);
  EXPECT_EQ(Call(CPSUICB_REASON_SETACTIVE), CPSUICB_ACTION_OPTIF_CHANGED);
  EXPECT_EQ(calls_, (std::vector<std::string>{"update", "settings", "rolls", "allowed", "allowed", "date", "date"}))
      << "no message: nobody is there to read it";
  EXPECT_FALSE(IsWindowVisible(sheetWindow_));
  // The mark on the page must be gone once the update is done.
  EXPECT_EQ(GetPropW(page_, u"TarnInUpdateNow"), nullptr);
  MSG msg{};
  // The key press is posted, not sent, so it waits in the queue until the sheet's own loop would
  // fetch it.
  ASSERT_TRUE(PeekMessageW(&msg, page_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_RETURN));
  // For a WM_KEYDOWN the low word is the repeat count, here 1, and bits 16 to 23 are the scan
  // code, here 0x1C for Enter.
  EXPECT_EQ(msg.lParam, 0x1C0001);
}

TEST_F(DeviceCallbackTest, TheInstallationsRefreshHidesTheSheetAndEndsItsLoop) {
  SetDword(u"InstallationComplete", 1);
  SetUpTree(TreeKind::Device);
  // Creating the items leaves the sheet hidden but sends the page nothing yet; the closing
  // messages wait for the activation.
  Call(CPSUICB_REASON_OPTITEMS_CREATED);
  EXPECT_FALSE(IsWindowVisible(sheetWindow_));
  EXPECT_TRUE(Recorder::Of(page_).empty());
  Call(CPSUICB_REASON_SETACTIVE);
  // The order counts: as in a property sheet, the page is asked to give up activation before it is
  // told to apply.
  EXPECT_EQ(Recorder::Of(page_), (std::vector<UINT>{kKillActive, kApply}));
  MSG msg{};
  // WM_QUIT belongs to the thread and not to a window, hence the null handle. Removing it keeps it
  // from ending a later loop.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the sheet's loop ends";

  // Outside an installation and without an update the sheet is the user's.
  SetDword(u"InstallationComplete", 0);
  // Shown and with an empty log, so that the checks below prove that this activation neither hides
  // the sheet nor sends the page anything.
  ShowWindow(sheetWindow_, SW_SHOW);
  Recorder::Log().clear();
  Call(CPSUICB_REASON_SETACTIVE);
  EXPECT_TRUE(IsWindowVisible(sheetWindow_));
  EXPECT_TRUE(Recorder::Of(page_).empty());
}

}  // namespace
}  // namespace sheettest
