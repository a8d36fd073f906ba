// The quick sets of an open document sheet of the sample printer: the pool rebuilt from
// the model's predefined sets, the group of a tab (a test dialog made from the Effects
// template, which carries the group's four controls), Save with its name dialog and its
// refusals, Delete, applying a set and noticing that the settings left it.
#include <gtest/gtest.h>

#include "core/module_entry.h"
#include "core/private_devmode.h"
#include "pages/layout/effects_page.h"
#include "preset_fixture.h"
#include "presets/quick_sets.h"
#include "platform/heap.h"
#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/wformat.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

using presettest::Bytes;

// Listed in the order of their pool indices, 0 to 4, so StoredNames can be compared with it
// directly. The space that opens the first name belongs to the name and puts it ahead of the
// letters when the names are sorted.
const std::vector<std::u16string> kPredefined = {u" Default Print Settings", u"Two-Sided (Duplex) Printing",
                                                 u"Envelopes", u"Transparencies", u"Economical Grayscale"};

// Serves both the sheet window and the tab. It handles nothing but WM_INITDIALOG, so no control
// notification reaches the quick sets by itself, and the tests call the handlers of CQuickSets
// directly.
INT_PTR CALLBACK TabProc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG; }

// A window standing for the property sheet, the tab's parent.
HWND MakeSheetWindow() {
  // A DLGTEMPLATE laid out by hand as 16-bit words: the 32-bit style goes in low word first, and
  // the first two zeros of the next block are the 32-bit extended style. The item count, x and y
  // are zero too, which leaves 400 by 300 as the size in dialog units.
  std::vector<WORD> t;
  const DWORD style = WS_POPUP;
  t.push_back(LOWORD(style));
  t.push_back(HIWORD(style));
  t.insert(t.end(), {0, 0, 0, 0, 0, 400, 300});  // extended style, no items, x, y, cx, cy
  t.insert(t.end(), {0, 0, 0});                 // no menu, the dialog class, no title
  return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, TabProc, 0);
}

// Fixture that opens a document sheet and keeps raw pointers into its plug-in. The pointers are
// valid until the next OpenSheet, which fetches them again. Tests may write registry values before
// the first OpenSheet to choose the state it finds.
class QuickSetSheetTest : public presettest::PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    UsePluginModule();
    UseSampleModelDescription();
  }
  // The tab is a child of the sheet window and goes first: destroying the parent would destroy it
  // too and leave tab_ a dead handle. Both go before the host's UI state is reset.
  void TearDown() override {
    if (tab_) DestroyWindow(tab_);
    if (sheet_window_) DestroyWindow(sheet_window_);
    kv::host::ResetUi();
    PresetTest::TearDown();
  }

  // The sheet's set-up, then a tab with the quick-set group filled. A restricted user
  // opens the printer for use only.
  // The sample's document tree with the test's features after it (for a user who may
  // write printer data).
  void OpenSheet(const std::string& extra = "") {
    // A second call in one test stands for closing the sheet and opening it again. The old tab and
    // tree go first, while the sheet window is kept and reused as the parent.
    if (tab_) DestroyWindow(tab_);
    // Cleared at once because the assertions below can leave this function early, and TearDown
    // would then destroy the old handle a second time.
    tab_ = nullptr;
    tree_.reset();
    // The restricted state is read here, so a test must set it before the call. This branch parses
    // the sample's description itself to open the printer with use access, and it does not look at
    // extra.
    if (kv::host::IsUserRestricted()) {
      const auto dir = SampleDir();
      std::ifstream in(dir / "kv4200.gpd");
      std::stringstream text;
      text << in.rdbuf();
      driver_ = kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(text.str(), "kv4200.gpd", dir));
      kv::printcore::TreeOptions o;
      o.printer = Open(PRINTER_ACCESS_USE);
      o.printerName = kPrinter;
      o.publicDevmode = &public_;
      o.pluginDevmode = &pdm_;
      tree_ = driver_->OpenTree(sheettest::TreeKind::Document, o);
    } else {
      OpenTree(sheettest::TreeKind::Document, extra);
    }
    // A fatal assertion in a helper leaves only the helper. The calling test runs on, with sets_
    // and the window handles as they were before this point.
    ASSERT_EQ(AddPluginItems(), S_OK);
    // Both pointers are borrowed from the plug-in and are not freed here. working_ is the live
    // settings block, so a test that writes to it changes what the next save stores.
    sets_ = plugin_->QuickSets();
    working_ = plugin_->Handler()->m_pWorking;
    if (!sheet_window_) sheet_window_ = MakeSheetWindow();
    ASSERT_NE(sheet_window_, nullptr);
    tab_ = CreateDialogParamW(g_hModule, MAKEINTRESOURCEW(IDD_DLG_EFFECTS), sheet_window_, TabProc, 0);
    ASSERT_NE(tab_, nullptr);
    // This call supplies the four control handles, so it has to come before the combo is filled
    // through them.
    sets_->InitQuickSetControls(tab_, &group_, &combo_, &save_, &delete_);
    sets_->FillQuickSetCombo(combo_, save_, delete_);
  }
  // Takes the names from the stored bytes and not from the list in memory, so it shows what was
  // really written. The name starts 12 bytes into each value and is read up to its terminating
  // null. The order is that of the value names.
  std::vector<std::u16string> StoredNames() {
    std::vector<std::u16string> out;
    for (const std::u16string& value : PrinterValueNames(kPresetPoolKey)) {
      const Bytes data = Data(kPresetPoolKey, value.c_str());
      out.emplace_back(reinterpret_cast<const char16_t*>(data.data() + 12));
    }
    return out;
  }
  // Serializes a record for comparison with a registry value. The builder hands over a LocalAlloc
  // buffer that the caller frees, and dwSize, which gives the number of bytes to copy, is read
  // only after the build.
  Bytes Blob(QuickSetRecord* r) {
    LPBYTE blob = nullptr;
    EXPECT_TRUE(sets_->BuildQuickSetBlob(r, &blob));
    Bytes out(blob, blob + r->head.dwSize);
    LocalFree(blob);
    return out;
  }
  // Keeps the order of the list box, so a test can check the sorting as well as the contents.
  std::vector<std::u16string> ComboEntries() {
    std::vector<std::u16string> out;
    const LRESULT n = SendMessageW(combo_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      WCHAR text[256] = {};
      SendMessageW(combo_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.emplace_back(text);
    }
    return out;
  }
  // CB_SETCURSEL sends no selection notification to the parent, so the set has to be applied by an
  // explicit call. The search from -1 covers the whole list and matches the complete text.
  void Choose(const std::u16string& name) {
    const LRESULT i = SendMessageW(combo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(name.c_str()));
    ASSERT_NE(i, CB_ERR) << "no entry";
    SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    sets_->ApplyQuickSet(tab_, combo_, save_, delete_, plugin_);
  }
  // Save under a typed name, the name dialog answered by the script when it opens.
  void SaveAs(const std::u16string& name) {
    // The script must be in place before Save runs, since the dialog opens inside that call. The
    // name is captured by value because the script may stay registered after this function
    // returns.
    kv::host::SetDialogScript(IDD_DLG_PRESET_NAME, [name](HWND d) {
      kv::host::TypeText(d, IDC_TXT_PRESET_NAME, name);
      kv::host::ClickControl(d, IDOK);
    });
    sets_->ShowQuickSetPrompt(combo_, save_, delete_);
    // Puts the prompt text in place of a set's name, the state in which Save has to ask for one.
    // Without these two steps Save would go by whatever name an earlier call had left there.
    GetWindowTextW(combo_, sets_->m_szCurrentName, kQuickSetNameField);
    sets_->SaveQuickSet(tab_, combo_, save_, delete_, working_, FALSE);
  }
  std::u16string Combo() { return kv::host::WindowText(combo_); }
  bool Enabled(HWND h) { return IsWindowEnabled(h) != FALSE; }
  // A stored set of the printer, as a user saved it earlier.
  void StoreSet(int index, const std::u16string& name, DWORD kind = kQuickSetKind) {
    // A separate list used only to build the bytes. The sheet's own list is not touched, so this
    // can run before any sheet is open, while sets_ is still null.
    CQuickSets maker;
    QuickSetRecord* r = maker.AppendQuickSetRecord();
    r->head.dwKind = kind;
    // The length field holds the fixed size of the name field and not the length of this name.
    r->head.dwNameLength = kQuickSetNameField;
    StringCchCopyW(r->head.szName, kQuickSetNameField, name.c_str());
    r->head.dwSettingsSize = kQuickSetSettingsSize;
    // One is simplex here and portrait below, the plain values of the device mode constants.
    r->head.settings.wDuplex = 1;
    r->head.settings.wOrientation = 1;
    LPBYTE blob = nullptr;
    ASSERT_TRUE(maker.BuildQuickSetBlob(r, &blob));
    WCHAR value[32];
    // Index 7, for example, gives the value name PresetPool:7.
    kv_snwprintf(value, 32, u"PresetPool:%d", index);
    SetBinary(kPresetPoolKey, value, Bytes(blob, blob + r->head.dwSize));
    LocalFree(blob);
  }

  CQuickSets* sets_ = nullptr;
  PrivateDevMode* working_ = nullptr;
  HWND sheet_window_ = nullptr;
  HWND tab_ = nullptr, group_ = nullptr, combo_ = nullptr, save_ = nullptr, delete_ = nullptr;
};

TEST_F(QuickSetSheetTest, TheFirstSheetStoresTheModelsPredefinedSetsAndLaterOnesLoadThem) {
  OpenSheet();
  EXPECT_EQ(StoredNames(), kPredefined);
  // With indices 0 to 4 in use, the stored 5 is also the index the next saved set receives.
  EXPECT_EQ(Data(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), presettest::U32(5));
  EXPECT_EQ(Data(u"PrinterDriverData", u"PresetRegUpdated"), presettest::U32(0));
  EXPECT_EQ(UserValue(u"", u"PredefinedQuicksetCount"), presettest::U32(5));
  EXPECT_EQ(sets_->m_dwSetCount, 5u);
  // Read back, the default set stays predefined; the others are the printer's own, which
  // a user who may write its data may replace and delete.
  for (QuickSetRecord* r = sets_->m_pHead; r; r = r->pNext) {
    // The hidden bit is masked out because only the origin of the set is checked here. The head of
    // the list is the default set.
    EXPECT_EQ(r->dwFlags & ~kQuickSetHidden, r == sets_->m_pHead ? kQuickSetPredefined : kQuickSetStoredUser)
        << static_cast<int>(r->dwIndex);
    WCHAR value[32];
    kv_snwprintf(value, 32, u"PresetPool:%d", static_cast<int>(r->dwIndex));
    // Rebuilding the bytes from the loaded record must give exactly the stored value, which shows
    // that loading loses or alters no field that is stored.
    EXPECT_EQ(Data(kPresetPoolKey, value), Blob(r)) << "read back as stored";
    for (DWORD tile : r->head.settings.adwPosterTiles) EXPECT_EQ(tile, 1u);
  }
  // A two-sided set prints on the long edge in portrait and carries its quality group.
  QuickSetRecord* duplex = sets_->FindQuickSetByName(u"Two-Sided (Duplex) Printing");
  ASSERT_NE(duplex, nullptr);
  EXPECT_EQ(duplex->head.settings.wDuplex, DMDUP_VERTICAL);
  WCHAR option[256] = {};
  // The driver features of a set travel as name and option pairs beside the fixed settings, and
  // this looks one up by its feature name.
  ASSERT_TRUE(CQuickSets::FindQuickSetPair(duplex->pPairs, u"PrintQualityGroup", option));
  EXPECT_EQ(std::u16string(option), u"PQGroup_1");
  // The sheet opens on the default set.
  EXPECT_EQ(std::u16string(sets_->m_szCurrentName), u" Default Print Settings");
  EXPECT_EQ(sets_->m_bSetApplied, 1u);

  // Kept to compare after the second opening: equal bytes and an unchanged index count show that
  // the pool was loaded and not extended.
  const Bytes first = Data(kPresetPoolKey, u"PresetPool:1");
  OpenSheet();
  EXPECT_EQ(StoredNames(), kPredefined);
  EXPECT_EQ(Data(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), presettest::U32(5)) << "no second rebuild";
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:1"), first);
}

TEST_F(QuickSetSheetTest, ARebuildTakesOverTheStoredSetsOfTheCurrentKindOnly) {
  struct Case {
    DWORD kind;
    bool kept;
  };
  for (const Case c : {Case{kQuickSetKind, true}, Case{20, false}}) {
    // Removing the marker and the pool brings the printer back to its state before a first
    // opening. Without this the second pass would find the pool that the first one left and would
    // not rebuild.
    DeletePrinterDataW(Open(), u"PresetRegUpdated");
    DeletePrinterKeyW(Open(), kPresetPoolKey);
    // Stored at index 0, where the rebuild puts the default set. The kept set is expected after
    // the five predefined ones, so it has to move to a new index.
    StoreSet(0, u"Mine", c.kind);
    OpenSheet();
    std::vector<std::u16string> expected = kPredefined;
    if (c.kept) expected.push_back(u"Mine");
    EXPECT_EQ(StoredNames(), expected) << c.kind;
    if (c.kept) {
      EXPECT_EQ(sets_->FindQuickSetByName(u"Mine")->dwFlags, kQuickSetStoredUser);
    }
  }
}

TEST_F(QuickSetSheetTest, SavingAsksForTheNameAndStoresTheSet) {
  OpenSheet();
  working_->wDuplex = DMDUP_HORIZONTAL;
  std::vector<bool> okStates;
  int limit = 0;
  // The three states recorded are the empty field on opening, a name of blanks only, and a real
  // name; OK may be enabled for the last one only. The script writes to locals by reference and
  // runs while SaveQuickSet is still on the stack.
  kv::host::SetDialogScript(IDD_DLG_PRESET_NAME, [&](HWND d) {
    okStates.push_back(IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE);
    kv::host::TypeText(d, IDC_TXT_PRESET_NAME, u"   ");
    okStates.push_back(IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE);
    // Ninety characters are typed and 81 remain, so the edit field itself cuts the name off.
    kv::host::TypeText(d, IDC_TXT_PRESET_NAME, std::u16string(90, u'n'));
    limit = static_cast<int>(kv::host::ControlText(d, IDC_TXT_PRESET_NAME).size());
    kv::host::TypeText(d, IDC_TXT_PRESET_NAME, u"My set");
    okStates.push_back(IsWindowEnabled(GetDlgItem(d, IDOK)) != FALSE);
    EXPECT_EQ(kv::host::WindowText(d), u"Print Task Quicksets");
    EXPECT_EQ(kv::host::ControlText(d, IDC_STA_PRESET_NAME), u"Please type a name for the new Print Task Quick Set:");
    EXPECT_EQ(kv::host::ControlText(d, IDC_GB_PRESET_NAME), u"Name");
    kv::host::ClickControl(d, IDOK);
  });
  sets_->ShowQuickSetPrompt(combo_, save_, delete_);
  GetWindowTextW(combo_, sets_->m_szCurrentName, kQuickSetNameField);
  // Save stays available while the prompt is shown, as this is the way to the name dialog.
  EXPECT_TRUE(Enabled(save_));
  sets_->SaveQuickSet(tab_, combo_, save_, delete_, working_, FALSE);

  EXPECT_EQ(okStates, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(limit, 81);
  QuickSetRecord* mine = sets_->FindQuickSetByName(u"My set");
  ASSERT_NE(mine, nullptr);
  // The five predefined sets hold 0 to 4, so the new one gets 5 and the stored count rises to 6.
  EXPECT_EQ(mine->dwIndex, 5u);
  EXPECT_EQ(mine->dwFlags, kQuickSetStoredUser);
  EXPECT_EQ(mine->head.settings.wDuplex, DMDUP_HORIZONTAL);
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:5"), Blob(mine));
  EXPECT_EQ(Data(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), presettest::U32(6));
  EXPECT_EQ(Combo(), u"My set");
  EXPECT_EQ(sets_->m_bSetApplied, 1u);
  EXPECT_FALSE(Enabled(save_));
  EXPECT_TRUE(Enabled(delete_));

  // Cancelling the name dialog saves nothing.
  kv::host::SetDialogScript(IDD_DLG_PRESET_NAME, [](HWND d) { kv::host::ClickControl(d, IDCANCEL); });
  sets_->ShowQuickSetPrompt(combo_, save_, delete_);
  GetWindowTextW(combo_, sets_->m_szCurrentName, kQuickSetNameField);
  sets_->SaveQuickSet(tab_, combo_, save_, delete_, working_, FALSE);
  EXPECT_EQ(sets_->m_bSetApplied, 0u);
  // Five predefined sets and the one saved above; the cancelled save added no value.
  EXPECT_EQ(PrinterValueNames(kPresetPoolKey).size(), 6u);
}

TEST_F(QuickSetSheetTest, NamesThatCannotBeSavedAreRefusedWithTheirMessage) {
  // Makes "Kept a" to "Kept s" at indices 20 to 38. With the five predefined sets that is 24, one
  // below the limit of 25.
  for (int i = 0; i < 19; ++i) StoreSet(20 + i, u"Kept " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  // The count has to lie above the highest index in use, here 38, so that new sets do not land on
  // stored ones.
  SetBinary(u"KVPresetRoot", u"PresetPoolMaxIndexCount", presettest::U32(40));
  // A first opening takes the 19 over beside the 5 predefined ones.
  OpenSheet();
  ASSERT_EQ(sets_->m_dwSetCount, 24u);
  struct Case {
    std::u16string name;
    std::u16string message;
    UINT type;
  };
  const std::u16string reserved =
      u"This name can not be saved because the name is either reserved, in use or zero-length.";
  // The exact name of the predefined set gets the message about an existing set, with the stop
  // icon. The same name in other case, or the default name in German, is refused as reserved.
  const Case cases[] = {
      {u" default print settings", reserved, MB_OK | MB_ICONEXCLAMATION},
      {u" Standard-Druckeinstellungen", reserved, MB_OK | MB_ICONEXCLAMATION},
      {u" Default Print Settings",
       u"A Print Task Quick Set with that name already exists and cannot be renamed. Please use another name.",
       MB_OK | MB_ICONSTOP},
  };
  for (const Case& c : cases) {
    // The log collects across calls, so it is emptied for the check that each save shows exactly
    // one message.
    kv::host::ClearMessageBoxLog();
    SaveAs(c.name);
    const auto log = kv::host::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(log[0].text, c.message);
    EXPECT_EQ(log[0].caption, u"Print Task Quicksets");
    EXPECT_EQ(log[0].type, c.type);
    EXPECT_EQ(sets_->m_bSetApplied, 0u);
  }
  EXPECT_EQ(sets_->m_dwSetCount, 24u);

  // The 25th set is taken, a 26th refused; replacing one is still possible.
  SaveAs(u"Twenty-fifth");
  EXPECT_EQ(sets_->m_dwSetCount, 25u);
  kv::host::ClearMessageBoxLog();
  SaveAs(u"Twenty-sixth");
  ASSERT_EQ(kv::host::MessageBoxLog().size(), 1u);
  EXPECT_EQ(kv::host::MessageBoxLog()[0].text,
            u"The maximum number of Print Task Quick Sets has been saved on your computer.  You must delete some "
            u"before more can be saved.");
  EXPECT_EQ(kv::host::MessageBoxLog()[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(sets_->FindQuickSetByName(u"Twenty-sixth"), nullptr);
  // Answers the question whether to replace the set, which must be queued before the save that
  // asks it. Replacing adds no record, so the count stays at the limit of 25.
  kv::host::QueueMessageBoxAnswer(IDYES);
  SaveAs(u"Kept a");
  EXPECT_EQ(sets_->m_bSetApplied, 1u);
  EXPECT_EQ(sets_->m_dwSetCount, 25u);
}

TEST_F(QuickSetSheetTest, ReplacingAStoredSetAsksFirstAndKeepsItsIndex) {
  OpenSheet();
  SaveAs(u"Mine");
  const Bytes before = Data(kPresetPoolKey, u"PresetPool:5");
  // Makes the settings differ from the stored set, so that a refused and an accepted replacement
  // leave different bytes.
  working_->wDuplex = DMDUP_HORIZONTAL;
  kv::host::QueueMessageBoxAnswer(IDNO);
  SaveAs(u"Mine");
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:5"), before);
  EXPECT_EQ(Combo(), std::u16string(sets_->m_szPrompt));
  EXPECT_EQ(kv::host::MessageBoxLog().back().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

  kv::host::QueueMessageBoxAnswer(IDYES);
  SaveAs(u"Mine");
  EXPECT_EQ(PrinterValueNames(kPresetPoolKey).size(), 6u);
  EXPECT_EQ(sets_->FindQuickSetByName(u"Mine")->dwIndex, 5u);
  // Byte 180 of the stored value is the low byte of the duplex setting, so the new settings were
  // written under the old index.
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:5")[180], DMDUP_HORIZONTAL);
}

TEST_F(QuickSetSheetTest, DeletingAsksAndRemovesTheValueAndTheEntry) {
  OpenSheet();
  SaveAs(u"Mine");
  // The cancelled question comes first, so the same set is still there to be deleted by the second
  // call.
  kv::host::QueueMessageBoxAnswer(IDCANCEL);
  sets_->DeleteQuickSet(tab_, combo_, save_, delete_);
  EXPECT_TRUE(Has(kPresetPoolKey, u"PresetPool:5"));
  EXPECT_EQ(sets_->m_bSetApplied, 1u);
  EXPECT_EQ(kv::host::MessageBoxLog().back().text, u"Are you sure you want to delete the selected item?");
  EXPECT_EQ(kv::host::MessageBoxLog().back().type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));

  kv::host::QueueMessageBoxAnswer(IDOK);
  sets_->DeleteQuickSet(tab_, combo_, save_, delete_);
  EXPECT_FALSE(Has(kPresetPoolKey, u"PresetPool:5"));
  EXPECT_EQ(sets_->FindQuickSetByName(u"Mine"), nullptr);
  EXPECT_EQ(ComboEntries().size(), 5u);
  EXPECT_EQ(Combo(), std::u16string(sets_->m_szPrompt));
  EXPECT_EQ(std::u16string(sets_->m_szCurrentName), std::u16string(sets_->m_szPrompt));
  EXPECT_EQ(sets_->m_dwSetCount, 5u);
  // The index is not given out again.
  SaveAs(u"Next");
  // Saving "Mine" had raised the count to 6 and deleting it did not lower the count, so index 5
  // stays free and the next set gets 6.
  EXPECT_EQ(sets_->FindQuickSetByName(u"Next")->dwIndex, 6u);
}

TEST_F(QuickSetSheetTest, ARestrictedUserCannotReplaceThePrintersSetsAndHidesItsOwnOfTheirNames) {
  OpenSheet();  // the printer's pool is built
  SetUserValue(u"", u"PresetRegUpdated", REG_DWORD, presettest::U32(1));
  // Index 2 of the printer's pool is Envelopes, so the user's data now holds a set with the same
  // name as one of the printer's.
  SetUserValue(kPresetPoolKey, u"PresetPool:0", REG_BINARY, Data(kPresetPoolKey, u"PresetPool:2"));
  // One stored set means that the user's next index is 1, the value checked after the save below.
  SetUserValue(u"KVPresetRoot", u"PresetPoolMaxIndexCount", REG_BINARY, presettest::U32(1));
  // Has to come before OpenSheet, which picks its way of opening the printer from this state.
  kv::host::SetUserRestricted(true);
  OpenSheet();
  EXPECT_EQ(sets_->m_bRestricted, 1u);
  QuickSetRecord* printers = sets_->FindQuickSetByName(u"Envelopes");
  // For a user who may write the printer's data this same set is the printer's own and
  // replaceable; here it counts as predefined, which is why saving over it is refused below.
  EXPECT_EQ(printers->dwFlags, kQuickSetPredefined);
  // The user's sets follow the printer's in the list, so the duplicate is the tail. It stays in
  // the list but gets no entry in the combo.
  EXPECT_EQ(sets_->m_pTail->dwFlags & kQuickSetHidden, kQuickSetHidden);
  std::vector<std::u16string> entries = ComboEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Envelopes"), 1);

  SaveAs(u"Envelopes");
  ASSERT_FALSE(kv::host::MessageBoxLog().empty());
  EXPECT_EQ(kv::host::MessageBoxLog().back().type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  SaveAs(u"Only mine");
  EXPECT_FALSE(UserValue(kPresetPoolKey, u"PresetPool:1").empty());
  // The copy made above and "Only mine"; the refused Envelopes left nothing behind.
  EXPECT_EQ(UserValueNames(kPresetPoolKey).size(), 2u);
  EXPECT_EQ(UserValue(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), presettest::U32(2));
  kv::host::SetUserRestricted(false);
  EXPECT_EQ(StoredNames(), kPredefined) << "the printer's data unchanged";
}

TEST_F(QuickSetSheetTest, TheGroupShowsTheSetsAndItsButtonsFollowTheName) {
  OpenSheet();
  EXPECT_EQ(kv::host::WindowText(group_), u"&Print Task Quick Sets");
  EXPECT_EQ(kv::host::WindowText(save_), u"&Save");
  EXPECT_EQ(kv::host::WindowText(delete_), u"&Delete");
  std::vector<std::u16string> sorted = kPredefined;
  // Sorting by code unit gives the default set first because of its space, then Economical,
  // Envelopes, Transparencies and Two-Sided, the order expected of the combo.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(ComboEntries(), sorted);
  EXPECT_EQ(Combo(), u" Default Print Settings");
  EXPECT_FALSE(Enabled(save_)) << "a predefined set";
  EXPECT_FALSE(Enabled(delete_));

  struct Typed {
    std::u16string text;
    bool save;
    std::u16string current;
  };
  // A name of blanks counts as no name: the current name becomes empty and Save is disabled, just
  // as for an empty field.
  for (const Typed& t : {Typed{u"Draft copies", true, u"Draft copies"}, Typed{u"   ", false, u""}, Typed{u"", false, u""}}) {
    SetWindowTextW(combo_, t.text.c_str());
    // Called by hand in place of the combo's edit notification, which TabProc does not pass on.
    sets_->OnQuickSetEdit(combo_, save_, delete_);
    EXPECT_EQ(Enabled(save_), t.save) << std::string(t.text.begin(), t.text.end());
    EXPECT_FALSE(Enabled(delete_));
    EXPECT_EQ(std::u16string(sets_->m_szCurrentName), t.current);
    EXPECT_EQ(sets_->m_bSetApplied, 0u);
  }
}

TEST_F(QuickSetSheetTest, ApplyingASetChangesTheSettingsAndALaterChangeShowsThePrompt) {
  OpenSheet();
  Choose(u"Two-Sided (Duplex) Printing");
  EXPECT_EQ(sets_->m_bSetApplied, 1u);
  EXPECT_EQ(working_->wDuplex, DMDUP_VERTICAL);
  POPTITEM duplex = nullptr;
  ASSERT_EQ(plugin_->Utility()->FindDrvOptItemByDMPubID(Param(), DMPUB_DUPLEX, 0, &duplex), kOptOk);
  // Applying a set has to reach the driver's option items as well as the private settings, so both
  // sides are checked.
  EXPECT_EQ(duplex->Sel, 1);
  LPWSTR group = nullptr;
  ASSERT_EQ(plugin_->Utility()->GetDriverSettingW(Param(), u"PrintQualityGroup", &group), kOptOk);
  EXPECT_EQ(std::u16string(group), u"PQGroup_1");
  // The setting is returned in a buffer that the caller frees.
  LocalFree(group);
  EXPECT_TRUE(sets_->SettingsMatchQuickSet(working_, sets_->FindQuickSetByName(u"Two-Sided (Duplex) Printing")));

  // A change outside the tab's area and the shared compares leaves the set applied; one
  // inside shows the prompt.
  struct Change {
    const char* what;
    DWORD tab;
    void (*change)(PrivateDevMode*);
    bool prompt;
  };
  // The grey change appears twice to show that the tab decides: it counts on Color and not on tab
  // 4. Orientation belongs to the shared compare and counts on tab 4 too.
  const Change changes[] = {
      {"account on Paper/Quality", kQuickSetTabPaperQuality, [](PrivateDevMode* p) { p->szAccountId[0] = u'7'; }, false},
      {"account on Accounting", kQuickSetTabAccounting, [](PrivateDevMode* p) { p->szAccountId[0] = u'7'; }, true},
      {"pages per sheet on Finishing", kQuickSetTabFinishing, [](PrivateDevMode* p) { p->dwPagesPerSheetCode = 3; }, true},
      {"grey on Color", kQuickSetTabColor, [](PrivateDevMode* p) { p->dwPrintInGray ^= 1; }, true},
      {"grey on Output", 4, [](PrivateDevMode* p) { p->dwPrintInGray ^= 1; }, false},
      {"orientation anywhere", 4, [](PrivateDevMode* p) { p->wOrientation = 3 - p->wOrientation; }, true},
  };
  for (const Change& c : changes) {
    // Applied anew for each case, since the case before may have left the prompt showing and no
    // set applied.
    Choose(u"Two-Sided (Duplex) Printing");
    // The change is made to a copy, so working_ still equals the set when the next case starts.
    PrivateDevMode copy = *working_;
    c.change(&copy);
    sets_->RevalidateQuickSet(&copy, combo_, save_, delete_, c.tab);
    EXPECT_EQ(sets_->m_bSetApplied, c.prompt ? 0u : 1u) << c.what;
    EXPECT_EQ(Combo() == std::u16string(sets_->m_szPrompt), c.prompt) << c.what;
    EXPECT_EQ(std::u16string(sets_->m_szCurrentName), Combo()) << c.what;
  }
}

TEST_F(QuickSetSheetTest, TheNameKeptInTheDeviceMode) {
  OpenSheet();
  PrivateDevMode dm = *working_;
  Choose(u"Envelopes");
  sets_->SetCurrentQuickSetName(&dm);
  EXPECT_EQ(std::u16string(dm.szQuickSetName), u"Envelopes");
  // No set applied: the default set's name while the settings still equal it, else the
  // prompt.
  Choose(u" Default Print Settings");
  // Drops the applied state without touching the settings, which still equal the default set.
  sets_->ShowQuickSetPrompt(combo_, save_, delete_);
  dm = *working_;
  sets_->SetCurrentQuickSetName(&dm);
  EXPECT_EQ(std::u16string(dm.szQuickSetName), u" Default Print Settings");
  dm.wOrientation = 3 - dm.wOrientation;
  sets_->SetCurrentQuickSetName(&dm);
  EXPECT_EQ(std::u16string(dm.szQuickSetName), std::u16string(sets_->m_szPrompt));
}

TEST_F(QuickSetSheetTest, ASetWhoseWatermarkWasDeletedGetsNoWatermark) {
  OpenSheet();
  CWatermarkPool& pool = plugin_->m_pEffectsPage->m_WatermarkPool;
  SaveAs(u"With watermark");
  QuickSetRecord* mine = sets_->FindQuickSetByName(u"With watermark");
  // Edits only the record in memory. Applying works from that record, so the stored value need not
  // change.
  StringCchCopyW(mine->head.settings.szWatermarkName, 256, u"Gone");
  // Turned on first, so that the zero expected below can only come from applying the set.
  working_->dwWatermarkOn = 1;
  Choose(u"With watermark");
  EXPECT_EQ(std::u16string(working_->szWatermarkName), std::u16string(pool.m_szNoneName));
  EXPECT_EQ(working_->dwWatermarkOn, 0u);

  StringCchCopyW(mine->head.settings.szWatermarkName, 256, u"Draft");
  Choose(u"With watermark");
  EXPECT_EQ(std::u16string(working_->szWatermarkName), u"Draft");
  EXPECT_EQ(working_->dwWatermarkOn, 1u);
  // The set gives the watermark's name, and its details, such as the font size, come from the
  // pool's current entry of that name.
  EXPECT_EQ(working_->dwWatermarkFontSize, pool.FindWatermarkByName(u"Draft")->block.dwFontSize);
}

TEST_F(QuickSetSheetTest, AnAppliedMediaTypeJoinsTheRecentOnesAndPushesOutTheOldest) {
  // A model that offers the media-type picker.
  OpenSheet(
      "*Feature: KVMediaTypeTreeviewPopup { *FeatureType: PRINTER_PROPERTY *DefaultOption: Installed "
      "*Option: Installed { } }\n");
  POPTITEM media = nullptr;
  ASSERT_EQ(plugin_->Utility()->FindDrvOptItemByDMPubID(Param(), DMPUB_MEDIATYPE, 0, &media), kOptOk);
  // The test selects option 1, so the item needs at least two options.
  ASSERT_GE(media->pOptType->Count, 2);
  // The device's media numbers go with the item's options.
  PrinterInfoBlock* info = plugin_->PrinterInfo();
  // Static because the printer information holds a pointer to the array until the old table is put
  // back.
  static DWORD numbers[32];
  // The number at position i belongs to option i, so 301 means option 1, the second media type.
  for (DWORD i = 0; i < 32; ++i) numbers[i] = 300 + i;
  LPDWORD savedTypes = info->pMediaTypes;
  const DWORD savedCount = info->cMediaTypes;
  info->pMediaTypes = numbers;
  info->cMediaTypes = static_cast<DWORD>(media->pOptType->Count);

  SaveAs(u"Second media");
  // Slot 3 of this array holds the media type number of the set. It differs from the 300 set as
  // the current type below, so applying the set is a real change.
  sets_->FindQuickSetByName(u"Second media")->head.settings.adwRestSources[3] = 301;
  for (const char16_t* name : {u"First", u"Second", u"Third"})
    StringCchCopyW(working_->aszRecentMediaNames[name[0] == u'F' ? 0 : name[0] == u'S' ? 1 : 2], 50, name);
  working_->dwMediaType = 300;
  Choose(u"Second media");
  const std::u16string second(media->pOptType->pOptParam[1].pData);
  // First, Second, Third becomes Second, Third and the new name: the oldest is in slot 0 and drops
  // out, and the newest goes in last.
  EXPECT_EQ(std::u16string(working_->aszRecentMediaNames[0]), u"Second");
  EXPECT_EQ(std::u16string(working_->aszRecentMediaNames[1]), u"Third");
  EXPECT_EQ(std::u16string(working_->aszRecentMediaNames[2]), second);
  EXPECT_EQ(media->Sel, 1);
  // Puts back the table that the plug-in set up, so it does not go on to tear down with the test's
  // array in its place.
  info->pMediaTypes = savedTypes;
  info->cMediaTypes = savedCount;
}

TEST_F(QuickSetSheetTest, TheDefaultRecordComparesEachTabsArea) {
  SetDword(u"InstallationComplete", 0);
  OpenSheet();
  // Builds the record that the compares below use. The default set is then applied, so that the
  // copy taken next starts out equal to it.
  sets_->BuildDefaultQuickSet();
  Choose(u" Default Print Settings");
  PrivateDevMode same = *working_;
  EXPECT_FALSE(sets_->PageDiffersFromDefaultQuickSet(&same, kQuickSetTabPaperQuality));
  struct Case {
    const char* what;
    DWORD tab;
    void (*change)(PrivateDevMode*);
    bool differs;
  };
  // Paired cases make the same change on two tabs, or a change that matters only under a
  // condition. The German word for no watermark equals none, and the job's user name counts only
  // with a custom user.
  const Case cases[] = {
      {"rest source on Paper/Quality", kQuickSetTabPaperQuality, [](PrivateDevMode* p) { p->dwRestSource += 1; }, true},
      {"rest source on Effects", kQuickSetTabEffects, [](PrivateDevMode* p) { p->dwRestSource += 1; }, false},
      {"scale percent on Effects", kQuickSetTabEffects, [](PrivateDevMode* p) { p->dwScalePercent += 5; }, true},
      {"watermark none in German on Effects", kQuickSetTabEffects,
       [](PrivateDevMode* p) { StringCchCopyW(p->szWatermarkName, 256, u" [keine]"); }, false},
      {"watermark Draft on Effects", kQuickSetTabEffects,
       [](PrivateDevMode* p) { StringCchCopyW(p->szWatermarkName, 256, u"Draft"); }, true},
      {"retention mode on Job Storage", kQuickSetTabJobStorage, [](PrivateDevMode* p) { p->dwRetentionMode = 2; }, true},
      {"user name without custom user on Job Storage", kQuickSetTabJobStorage,
       [](PrivateDevMode* p) { p->szJobUserName[0] ^= 1; }, false},
      {"hue automatic on Color", kQuickSetTabColor, [](PrivateDevMode* p) { p->dwColorAutomatic ^= 1; }, true},
      {"duplex on Output", 4, [](PrivateDevMode* p) { p->wDuplex = DMDUP_HORIZONTAL; }, true},
  };
  for (const Case& c : cases) {
    PrivateDevMode dm = same;
    c.change(&dm);
    // The comparison with FALSE turns the BOOL into a bool, so any nonzero result counts as a
    // difference.
    EXPECT_EQ(sets_->PageDiffersFromDefaultQuickSet(&dm, c.tab) != FALSE, c.differs) << c.what;
  }
  // A feature changed on the tree: the common compare sees it on every tab.
  ASSERT_EQ(plugin_->Utility()->SelectDrvOptionByName(Param(), u"PrintQualityGroup", u"PQGroup_3", OEMCUIP_DOCPROP),
            kOptOk);
  // The copy in same has not changed since the first check, so the difference can come only from
  // the option selected on the driver's tree.
  EXPECT_TRUE(sets_->PageDiffersFromDefaultQuickSet(&same, 4));
  EXPECT_TRUE(sets_->QuickSetDiffers(&same));
}

}  // namespace
