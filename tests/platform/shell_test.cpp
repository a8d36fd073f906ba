#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

class FolderBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.MakeDir("drives/c/Soft Fonts/Cartridges"); }
  void TearDown() override { kv::host::ResetUi(); }

  // Browses with the user typing each text and pressing OK (then Cancel, should the
  // dialog stay open); what the dialog showed as its title is kept.
  PIDLIST_ABSOLUTE Browse(std::vector<std::u16string> typed, WCHAR* name) {
    kv::host::QueueDialogScript([this, typed](HWND dialog) {
      title_ = kv::host::ControlText(dialog, KV_IDC_BROWSE_TITLE);
      for (const std::u16string& text : typed) {
        kv::host::TypeText(GetDlgItem(dialog, KV_IDC_BROWSE_FOLDER), text, true);
        kv::host::ClickButton(dialog, IDOK);
      }
    });
    BROWSEINFOW info{};
    info.lpszTitle = u"Choose a Folder:";
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    return SHBrowseForFolderW(&info);
  }

  kvtest::ScratchState state_;
  std::u16string title_;
};

TEST_F(FolderBrowserTest, AChosenFolderComesBackAsItsPath) {
  struct Case {
    std::u16string typed;
    const char16_t* path;  // null: nothing chosen
    const char16_t* name;
  } cases[] = {
      {u"c:\\soft fonts\\", u"C:\\Soft Fonts", u"soft fonts"},
      {u"C:\\Soft Fonts\\Cartridges\\..", u"C:\\Soft Fonts", u"Soft Fonts"},
      {u"C:\\", u"C:\\", u"C:\\"},
      {u"C:\\Missing", nullptr, nullptr},
      {u"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    WCHAR name[MAX_PATH] = u"unchanged";
    PIDLIST_ABSOLUTE pidl = Browse({c.typed}, name);
    EXPECT_EQ(title_, u"Choose a Folder:");
    WCHAR path[MAX_PATH] = u"unchanged";
    if (!c.path) {
      EXPECT_EQ(pidl, nullptr);
      EXPECT_FALSE(SHGetPathFromIDListW(pidl, path));
      EXPECT_EQ(path[0], 0);
      continue;
    }
    ASSERT_NE(pidl, nullptr);
    EXPECT_TRUE(SHGetPathFromIDListW(pidl, path));
    // Case as the user typed it: folders compare without regard to case.
    EXPECT_EQ(kv_wcsicmp(path, c.path), 0) << std::u16string(path).size();
    EXPECT_EQ(std::u16string(name), c.name);
    ILFree(pidl);
  }
}

TEST_F(FolderBrowserTest, OkWithoutAFolderKeepsTheDialogOpen) {
  WCHAR name[MAX_PATH] = {};
  PIDLIST_ABSOLUTE pidl = Browse({u"C:\\Missing", u"C:\\Soft Fonts\\Cartridges"}, name);
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(std::u16string(path), u"C:\\Soft Fonts\\Cartridges");
  ILFree(pidl);
}

TEST_F(FolderBrowserTest, CancelChoosesNothing) {
  kv::host::QueueDialogScript([](HWND dialog) {
    kv::host::TypeText(GetDlgItem(dialog, KV_IDC_BROWSE_FOLDER), u"C:\\Soft Fonts", true);
    kv::host::ClickButton(dialog, IDCANCEL);
  });
  BROWSEINFOW info{};
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
  EXPECT_EQ(SHBrowseForFolderW(nullptr), nullptr);
}

TEST_F(FolderBrowserTest, ListsThatNameNoFolderGiveNoPath) {
  struct Case {
    const char* what;
    std::u16string bytes;  // the list as 16-bit units
  } cases[] = {
      {"an empty list", std::u16string(1, u'\0')},
      {"an item too short for a path", std::u16string{u'\x0004', u'\0', u'\0'}},
      {"a path without its terminator", std::u16string{u'\x0006', u'C', u':', u'\0'}},
      {"an odd size", std::u16string{u'\x0007', u'C', u'\0', u'\0', u'\0'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WCHAR path[MAX_PATH] = u"unchanged";
    EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(c.bytes.data()), path));
    EXPECT_EQ(path[0], 0);
  }
}

}  // namespace
