// OK on the document sheet: the pages' dialog procedures keep their context, raise the
// highest shown index, remember the last tab, and on apply only the page shown with the
// highest position commits the settings, while every page reports its result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/job/about_page.h"
#include "pages/job/accounting_page.h"
#include "pages/job/color_page.h"
#include "pages/job/job_storage_page.h"
#include "pages/job/output_page.h"
#include "pages/layout/effects_page.h"
#include "pages/layout/finishing_page.h"
#include "pages/layout/paper_quality_page.h"
#include "pages/layout/shortcuts_page.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"
#include "resource.h"
#include "sheet_fixture.h"

namespace sheettest {
namespace {

// An empty dialog: the pages' own templates have nothing these tests look at.
std::vector<WORD> EmptyTemplate() {
  std::vector<WORD> t;
  const DWORD style = WS_POPUP;
  t.push_back(LOWORD(style));
  t.push_back(HIWORD(style));
  t.insert(t.end(), {0, 0, 0, 0, 0, 100, 50});  // extended style, no items, x, y, cx, cy
  t.insert(t.end(), {0, 0, 0});                 // no menu, the dialog class, no title
  return t;
}

class SheetOkTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    commits_ = 0;
    exports_.clear();
    seams_.UpdatePaperSizeLimits = [](COemUIPlugin*) { ++commits_; };
    seams_.ExportSettingsOnApply = [](COemUIPlugin*, LPCWSTR prefix) { exports_.emplace_back(prefix); };
  }
  void TearDown() override {
    for (HWND d : dialogs_) DestroyWindow(d);
    SheetTest::TearDown();
  }

  // A document sheet of Printing Shortcuts, Paper/Quality, Effects and Finishing, each
  // page made as the sheet makes it when it is first shown.
  void OpenSheet() {
    OpenTree(TreeKind::Document);
    ASSERT_EQ(AddPluginItems(), S_OK);
    pdm_.dwShortcutsOffered = 1;
    pdm_.dwSpoolPath = kSpoolEmfKvprproc;
    pdm_.dwColorMode = 1;
    param_ = SheetParam();
    PROPSHEETUI_INFO info = Info(PROPSHEETUI_REASON_INIT, &param_);
    ASSERT_EQ(plugin_->DocumentPropertySheets(&info, 0), S_OK);
    ASSERT_EQ(sheet_.pages.size(), 4u);
    commits_ = 0;
    for (PROPSHEETPAGEW& page : sheet_.pages) {
      HWND d = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr,
                                          page.pfnDlgProc, reinterpret_cast<LPARAM>(&page));
      ASSERT_NE(d, nullptr);
      dialogs_.push_back(d);
    }
  }
  LRESULT Notify(size_t page, UINT code) {
    NMHDR nm{};
    nm.code = code;
    SendMessageW(dialogs_[page], WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    return GetWindowLongPtrW(dialogs_[page], DWLP_MSGRESULT);
  }

  static inline int commits_ = 0;
  static inline std::vector<std::u16string> exports_;
  std::vector<WORD> template_ = EmptyTemplate();
  std::vector<HWND> dialogs_;
  OEMUIPSPARAM param_{};
};

TEST_F(SheetOkTest, OnlyTheHighestShownPageCommitsAndEveryPageReports) {
  OpenSheet();
  CFeatureUIHandler* handler = plugin_->Handler();
  EXPECT_EQ(handler->m_iHighestTabShown, -1);  // the stored last tab names no page
  Notify(2, PSN_SETACTIVE);
  Notify(2, PSN_KILLACTIVE);
  Notify(1, PSN_SETACTIVE);  // a lower page leaves the index as it is
  EXPECT_EQ(handler->m_iHighestTabShown, 2);
  EXPECT_EQ(pdm_.dwLastTabTitleId, IDS_TAB_EFFECTS);

  // The commit keeps the name of the quick set in force.
  StringCchCopyW(plugin_->QuickSets()->m_szCurrentName, 82, u"Mine");
  plugin_->QuickSets()->m_bSetApplied = 1;
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Notify(i, PSN_APPLY), PSNRET_NOERROR) << i;
  EXPECT_EQ(commits_, 1);
  EXPECT_EQ(exports_, (std::vector<std::u16string>{u"Printing/"}));
  EXPECT_EQ(std::u16string(pdm_.szQuickSetName), u"Mine");
  ASSERT_EQ(sheet_.results.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet_.results[i].first, FakeSheet::PageHandle(i));
    EXPECT_EQ(sheet_.results[i].second, CPSUI_OK);
  }
}

TEST_F(SheetOkTest, ApplyOnTheFirstPageWhenNoOtherWasShown) {
  SetDword(u"InstallationComplete", 0);
  OpenSheet();  // a fresh device mode opens on Printing Shortcuts
  EXPECT_EQ(plugin_->Handler()->m_iHighestTabShown, 0);
  Notify(0, PSN_SETACTIVE);
  EXPECT_EQ(Notify(3, PSN_APPLY), PSNRET_NOERROR);  // not the highest: no commit
  EXPECT_EQ(commits_, 0);
  EXPECT_EQ(Notify(0, PSN_APPLY), PSNRET_NOERROR);
  EXPECT_EQ(commits_, 1);
}

TEST_F(SheetOkTest, AReportTheSheetRefusesKeepsThePage) {
  OpenSheet();
  sheet_.resultAnswer = 0;
  EXPECT_EQ(Notify(1, PSN_APPLY), PSNRET_INVALID_NOCHANGEPAGE);
}

TEST_F(SheetOkTest, LeavingATabRecordsItsTitle) {
  struct Case {
    DLGPROC proc;
    LONG after;  // the stored last tab once the page was left
  } cases[] = {
      {ShortcutsPageDlgProc, IDS_TAB_PRINTING_SHORTCUTS}, {PaperQualityPageDlgProc, IDS_TAB_PAPER_QUALITY},
      {EffectsPageDlgProc, IDS_TAB_EFFECTS},              {FinishingPageDlgProc, IDS_TAB_FINISHING},
      {OutputPageDlgProc, IDS_TAB_OUTPUT},                {JobStoragePageDlgProc, IDS_TAB_JOB_STORAGE},
      {ColorPageDlgProc, IDS_TAB_COLOR},                  {AccountingPageProc, 1234},  // kept
  };
  OpenSheet();
  PROPSHEETPAGEW page = sheet_.pages[1];  // any context with a page object of this sheet
  for (const Case& c : cases) {
    pdm_.dwLastTabTitleId = 1234;
    page.pfnDlgProc = c.proc;
    HWND d = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr, c.proc,
                                        reinterpret_cast<LPARAM>(&page));
    ASSERT_NE(d, nullptr);
    dialogs_.push_back(d);
    NMHDR nm{};
    nm.code = PSN_KILLACTIVE;
    SendMessageW(d, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(pdm_.dwLastTabTitleId, c.after);
  }
}

TEST_F(SheetOkTest, PagesWithoutAContextIgnoreTheSheet) {
  const DLGPROC procs[] = {ShortcutsPageDlgProc, PaperQualityPageDlgProc, EffectsPageDlgProc,
                           FinishingPageDlgProc, OutputPageDlgProc,       JobStoragePageDlgProc,
                           ColorPageDlgProc,     AccountingPageProc,      AboutPageDlgProc};
  for (DLGPROC proc : procs) {
    HWND d = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), nullptr, proc, 0);
    ASSERT_NE(d, nullptr);
    dialogs_.push_back(d);
    NMHDR nm{};
    nm.code = PSN_APPLY;
    SetLastError(0);
    EXPECT_FALSE(proc(d, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
  EXPECT_EQ(commits_, 0);
}

}  // namespace
}  // namespace sheettest
