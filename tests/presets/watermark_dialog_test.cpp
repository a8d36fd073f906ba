// The watermark dialog on an open sheet of the sample printer, driven as a user drives it:
// the list and the controls it opens with, typing that makes and renames watermarks, New
// and its untitled names, the angle and size fields, Delete and Cancel, and what OK writes
// into the working copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/module_entry.h"
#include "core/private_devmode.h"
#include "pages/layout/effects_page.h"
#include "preset_fixture.h"
#include "presets/watermark_dialog.h"
#include "presets/watermark_pool.h"
#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"
#include "resource.h"

namespace {

// Scripts a user's session in the watermark dialog and checks what it leaves in the watermark pool
// and in the working device mode. SetUp opens a document sheet and borrows the handler, the
// working copy and the effects page's pool from the plug-in; their pointers travel to the dialog
// in one PageContext. A script given to Run acts while the modal call is still open, so
// expectations inside the lambda see the live dialog and those after Run see the outcome. A test
// that needs another starting watermark or a fuller pool must arrange it before Run.
class WatermarkDialogTest : public presettest::PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    UsePluginModule();
    OpenTree(sheettest::TreeKind::Document);
    // The pointers below are read only once the items exist; on failure the ASSERT leaves SetUp,
    // they stay null, and googletest skips the test body.
    ASSERT_EQ(AddPluginItems(), S_OK);
    handler_ = plugin_->Handler();
    working_ = handler_->m_pWorking;
    pool_ = &plugin_->m_pEffectsPage->m_WatermarkPool;
    pool_->InitUntitledWatermarkNames();
    context_ = {{plugin_->m_pEffectsPage, handler_, plugin_->m_pPagePreview, plugin_->PrinterInfo(), plugin_, nullptr}};
    // The working copy carries Draft along the page's diagonal.
    UseWatermark(u"Draft");
  }
  void TearDown() override {
    kv::host::ResetUi();
    PresetTest::TearDown();
  }

  void UseWatermark(const std::u16string& name) {
    const WatermarkRecord* r = pool_->FindWatermarkByName(name.c_str());
    ASSERT_NE(r, nullptr) << std::string(name.begin(), name.end());
    // The copy covers the name and the fields behind it, which works only while PrivateDevMode
    // lays them out in the order and sizes of WatermarkBlock.
    std::memcpy(working_->szWatermarkName, &r->block, sizeof(WatermarkBlock));
  }
  // Runs the dialog with the script as the user.
  INT_PTR Run(kv::host::DialogScript script) {
    // The script has to be registered first, as DialogBoxParamW returns only when the dialog has
    // closed.
    kv::host::SetDialogScript(kIdDlgWatermark, std::move(script));
    return DialogBoxParamW(g_hModule, MAKEINTRESOURCEW(kIdDlgWatermark), nullptr, WatermarkDlgProc,
                           reinterpret_cast<LPARAM>(&context_));
  }
  static std::vector<std::u16string> Entries(HWND d) {
    std::vector<std::u16string> out;
    auto dump = kv::host::DumpWindowTree(GetDlgItem(d, IDC_LST_WM_NAMES));
    for (const auto& e : dump->items) out.push_back(e.text);
    return out;
  }
  static std::u16string Selected(HWND d) {
    auto dump = kv::host::DumpWindowTree(GetDlgItem(d, IDC_LST_WM_NAMES));
    for (const auto& e : dump->items)
      if (e.selected) return e.text;
    // Differs from the pool's own [none] entry, so a list without a selection cannot pass for one
    // with that entry selected.
    return u"<none>";
  }
  static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }
  std::vector<std::u16string> PoolNames() {
    std::vector<std::u16string> out;
    for (WatermarkRecord* r = pool_->m_pHead; r; r = r->pNext) out.emplace_back(r->block.szName);
    return out;
  }
  // Needs Draft in the pool, whose attributes the new record takes over; name and message are then
  // both set to the given name.
  void AddToPool(const std::u16string& name) {
    WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&pool_->m_pHead, &pool_->m_pTail);
    r->block = pool_->FindWatermarkByName(u"Draft")->block;
    StringCchCopyW(r->block.szName, 256, name.c_str());
    StringCchCopyW(r->block.szText, 256, name.c_str());
    r->dwFlags = kWatermarkUserOwned;
  }

  CFeatureUIHandler* handler_ = nullptr;
  PrivateDevMode* working_ = nullptr;
  CWatermarkPool* pool_ = nullptr;
  PageContext context_{};
};

TEST_F(WatermarkDialogTest, OpensOnTheDeviceModesWatermark) {
  const INT_PTR result = Run([&](HWND d) {
    EXPECT_EQ(kv::host::WindowText(d), u"Watermark Details");
    EXPECT_EQ(kv::host::ControlText(d, IDC_GB_FONT_ATTRIB), u"Font Attributes");
    std::vector<std::u16string> sorted = {u" [none]", u"Confidential", u"Draft", u"SAMPLE"};
    EXPECT_EQ(Entries(d), sorted);
    EXPECT_EQ(Selected(d), u"Draft");
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_WM_MSG), u"Draft");
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_RB_DIAG), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_ANG), u"52");
    // The field shows the diagonal's angle but is closed to input; choosing IDC_RB_ANG opens it,
    // as AngleAndSizeFieldsAreHeldToTheirRanges checks.
    EXPECT_FALSE(Enabled(d, IDC_TXT_ANG));
    EXPECT_TRUE(Enabled(d, IDC_BTN_DEL));
    // Nine, four and seven entries fit the zero-based values up to 8, 3 and 6 that the pool's
    // round-trip test stores for shade, style and colour.
    EXPECT_EQ(kv::host::DumpWindowTree(GetDlgItem(d, IDC_CBO_FONT_SHADE))->items.size(), 9u);
    EXPECT_EQ(kv::host::DumpWindowTree(GetDlgItem(d, IDC_CBO_FONT_STYLE))->items.size(), 4u);
    EXPECT_EQ(kv::host::DumpWindowTree(GetDlgItem(d, IDC_CBOEX_FONT_CLR))->items.size(), 7u);
    EXPECT_FALSE(kv::host::DumpWindowTree(GetDlgItem(d, IDC_CBO_FONT_NAME))->items.empty());
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_FONT_SIZE), std::u16string(u"220").substr(0, 3));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(pool_->m_pEdit, nullptr) << "released at the end";
}

TEST_F(WatermarkDialogTest, TypingOnTheNoneEntryMakesOneWatermarkThatFurtherTypingRenames) {
  UseWatermark(u" [none]");
  const size_t before = PoolNames().size();
  Run([&](HWND d) {
    kv::host::TypeText(d, IDC_TXT_WM_MSG, u"Copy", true);
    // Four characters were typed, yet only one record came: the first adds it and the next three
    // rename it.
    EXPECT_EQ(PoolNames().size(), before + 1);
    EXPECT_EQ(Selected(d), u"Copy");
    const std::vector<std::u16string> names = PoolNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), u"C"), 0) << "renamed as typed";
    kv::host::ClickControl(d, IDOK);
  });
  EXPECT_EQ(PoolNames().size(), before + 1);
  EXPECT_EQ(std::u16string(working_->szWatermarkName), u"Copy");
  EXPECT_EQ(std::u16string(working_->szWatermarkText), u"Copy");
  EXPECT_EQ(pool_->m_bChanged, 1u);
}

TEST_F(WatermarkDialogTest, TypingANameThatIsTakenMakesItUniqueAndKeepsTheMessage) {
  UseWatermark(u"Confidential");
  Run([&](HWND d) {
    kv::host::TypeText(d, IDC_TXT_WM_MSG, u"Draft", true);
    // The name passes through D, Dr, Dra and Draf, all free, before Draft collides with the
    // existing record and gets a number.
    EXPECT_EQ(Selected(d), u"Draft #2");
    kv::host::ClickControl(d, IDOK);
  });
  const WatermarkRecord* renamed = pool_->FindWatermarkByName(u"Draft #2");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(std::u16string(renamed->block.szText), u"Draft");
  EXPECT_EQ(pool_->FindWatermarkByName(u"Confidential"), nullptr);
  EXPECT_EQ(std::u16string(working_->szWatermarkName), u"Draft #2");
  EXPECT_EQ(std::u16string(working_->szWatermarkText), u"Draft");
}

TEST_F(WatermarkDialogTest, AnEmptiedMessageLeavesTheListAndOkTakesTheRecordsName) {
  Run([&](HWND d) {
    kv::host::TypeText(d, IDC_TXT_WM_MSG, u"\b", true);  // all selected, then Backspace
    const auto entries = Entries(d);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Draft"), 0);
    EXPECT_FALSE(Enabled(d, IDC_BTN_DEL));
    kv::host::ClickControl(d, IDOK);
  });
  // Although the message field was empty at OK, both strings are filled: the text falls back to
  // the name of the record that had left the list.
  EXPECT_EQ(std::u16string(working_->szWatermarkName), u"Draft");
  EXPECT_EQ(std::u16string(working_->szWatermarkText), u"Draft");
}

TEST_F(WatermarkDialogTest, NewTakesTheFirstFreeUntitledNameAndCancelTakesItBack) {
  AddToPool(u"Untitled");
  AddToPool(u"Untitled #2");
  const std::vector<std::u16string> before = PoolNames();
  Run([&](HWND d) {
    kv::host::ClickControl(d, IDC_BTN_NEW);
    EXPECT_EQ(Selected(d), u"Untitled #3");
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_WM_MSG), u"Untitled");
    // The record joins the end of the pool at once, not at OK, which is why Cancel has to take it
    // out again.
    EXPECT_EQ(std::u16string(pool_->m_pTail->block.szName), u"Untitled #3");
    EXPECT_EQ(std::u16string(pool_->m_pTail->block.szText), u"Untitled");
    EXPECT_EQ(pool_->m_pTail->block.dwFontSize, pool_->FindWatermarkByName(u"Draft")->block.dwFontSize)
        << "the attributes of the record selected before";
    kv::host::ClickControl(d, IDCANCEL);
  });
  EXPECT_EQ(PoolNames(), before);
}

TEST_F(WatermarkDialogTest, NewIsRefusedWhenThePoolIsFull) {
  // The count grows with each turn, so the letters never repeat: at 4 records the name is We, at 5
  // it is Wf.
  while (pool_->CountWatermarks() < kMaxWatermarkRecords)
    AddToPool(u"W" + std::u16string(1, static_cast<char16_t>(u'a' + pool_->CountWatermarks())));
  Run([&](HWND d) {
    kv::host::ClickControl(d, IDC_BTN_NEW);
    kv::host::ClickControl(d, IDOK);
  });
  EXPECT_EQ(pool_->CountWatermarks(), kMaxWatermarkRecords);
  const auto log = kv::host::MessageBoxLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text,
            u"The maximum number of watermarks has been saved on your computer.  You must delete some before more "
            u"can be saved.");
  EXPECT_EQ(log[0].caption, u"Watermark Details");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
  EXPECT_EQ(log[0].owner, nullptr);
}

TEST_F(WatermarkDialogTest, AngleAndSizeFieldsAreHeldToTheirRanges) {
  Run([&](HWND d) {
    kv::host::ClickControl(d, IDC_RB_ANG);
    EXPECT_TRUE(Enabled(d, IDC_TXT_ANG));
    kv::host::TypeText(d, IDC_TXT_ANG, u"400", true);
    // The third digit takes 40 to 400, and the field is cut back to the upper bound while typing,
    // with no change of focus.
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_ANG), u"360");
    kv::host::TypeText(d, IDC_TXT_FONT_SIZE, u"0", true);
    // The size is looked at after focus moves away; the refused 0 gives way to the record's old
    // value instead of the nearest allowed one, unlike the angle.
    SetFocus(GetDlgItem(d, IDC_LST_WM_NAMES));
    EXPECT_EQ(kv::host::ControlText(d, IDC_TXT_FONT_SIZE), u"220") << "the selected record's size";
    kv::host::ClickControl(d, IDOK);
  });
  EXPECT_EQ(working_->dwWatermarkAngleMode, 2u);
  EXPECT_EQ(working_->dwWatermarkAngle, 360u);
  EXPECT_EQ(working_->dwWatermarkFontSize, 220u);
}

TEST_F(WatermarkDialogTest, DeletingAsksAndCancelKeepsTheDeletion) {
  Run([&](HWND d) {
    // The answer must be waiting before the click, since the click itself runs the message box.
    kv::host::QueueMessageBoxAnswer(IDOK);
    kv::host::ClickControl(d, IDC_BTN_DEL);
    EXPECT_EQ(Selected(d), u" [none]");
    // Unlike a record made by New, a deleted one is not brought back by Cancel.
    kv::host::ClickControl(d, IDCANCEL);
  });
  EXPECT_EQ(pool_->FindWatermarkByName(u"Draft"), nullptr);
  ASSERT_EQ(kv::host::MessageBoxLog().size(), 1u);
  EXPECT_EQ(kv::host::MessageBoxLog()[0].text, u"Are you sure want to delete the selected item?");
  EXPECT_EQ(kv::host::MessageBoxLog()[0].caption, u"Warning");
  EXPECT_EQ(pool_->m_bStaleSelection, 1u) << "the device mode's watermark is no longer listed";
  EXPECT_EQ(pool_->m_pDeletedHead, nullptr) << "a user who may write the printer's data keeps no list";
  EXPECT_EQ(std::u16string(working_->szWatermarkName), u"Draft") << "the device mode changes only at OK";
}

TEST_F(WatermarkDialogTest, OkWritesTheWorkingWatermarkAndThePreviewOrientation) {
  Run([&](HWND d) {
    kv::host::ClickControl(d, IDC_RB_HORZ);
    kv::host::ChooseEntry(d, IDC_CBOEX_FONT_CLR, 3);
    kv::host::ChooseEntry(d, IDC_CBO_FONT_SHADE, 6);
    kv::host::ChooseEntry(d, IDC_CBO_FONT_STYLE, 2);
    // Clicking the portrait preview turns the page, hence the landscape orientation expected
    // below.
    kv::host::ClickControl(d, IDC_BTN_PREVIEW_PORT);
    kv::host::ClickControl(d, IDOK);
  });
  // Horizontal is mode 1 and resets the angle to 0, although Draft came in with 52.
  EXPECT_EQ(working_->dwWatermarkAngleMode, 1u);
  EXPECT_EQ(working_->dwWatermarkAngle, 0u);
  EXPECT_EQ(working_->dwWatermarkColor, 3u);
  EXPECT_EQ(working_->dwWatermarkShade, 6u);
  EXPECT_EQ(working_->dwWatermarkStyle, 2u);
  EXPECT_EQ(working_->wOrientation, DMORIENT_LANDSCAPE);
  const WatermarkRecord* draft = pool_->FindWatermarkByName(u"Draft");
  EXPECT_EQ(draft->block.dwColor, 3u) << "the record keeps what was edited";
  EXPECT_EQ(pool_->m_bChanged, 1u);
}

TEST_F(WatermarkDialogTest, WithoutItsContextTheDialogIgnoresMessages) {
  HWND window = CreateWindowExW(0, u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Clears the thread's last error, so that the code read below must come from the dialog
  // procedure. The window never got WM_INITDIALOG, so no context is attached to it.
  SetLastError(0);
  EXPECT_EQ(WatermarkDlgProc(window, WM_COMMAND, MAKEWPARAM(IDC_BTN_NEW, BN_CLICKED), 0), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  DestroyWindow(window);
}

}  // namespace
