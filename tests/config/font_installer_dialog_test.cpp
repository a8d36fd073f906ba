// The font installer dialog as a user drives it: a folder's fonts listed, moved between
// the lists and written by OK; fonts removed and added back; folders without fonts, with
// damaged files or missing; a printer connection, which shows everything and changes
// nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/font_file.h"
#include "config/font_installer.h"
#include "core/module_entry.h"
#include "platform/host/ui.h"
#include "platform/host/ui_user.h"
#include "platform/lasterror.h"
#include "platform/shlobj.h"
#include "resource.h"
#include "tests/config/font_fixture.h"

namespace {

using fonttest::Bytes;
using Names = std::vector<std::u16string>;

// Accepts the default focus at creation and leaves all other messages to the dialog manager.
INT_PTR CALLBACK OwnerProc(HWND, UINT uMsg, WPARAM, LPARAM) { return uMsg == WM_INITDIALOG; }

// Returns the entries in the order shown. LB_GETTEXT is given no buffer length, so the names in
// these tests have to stay below 256 characters.
Names ListOf(HWND dialog, int id) {
  Names names;
  HWND list = GetDlgItem(dialog, id);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.emplace_back(text);
  }
  return names;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

class FontInstallerDialog : public fonttest::FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    // g_hModule is shared by the whole process, so the old value is kept for TearDown to put back.
    savedModule_ = g_hModule;
    g_hModule = LoadLibraryExW(sheettest::BuiltModulePath("KVDRVUI.DLL").c_str(), nullptr,
                               DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(g_hModule, nullptr);
    // A dialog template built by hand: two words of style, two of extended style, no controls,
    // position 0,0, size 300 by 200, then empty menu, class and title. It only has to yield a
    // window that can own the installer dialog.
    std::vector<WORD> t = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 300, 200, 0, 0, 0};
    owner_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, OwnerProc, 0);
  }
  void TearDown() override {
    // The owner window goes before the module, and the global is restored right after the module
    // is freed so that it does not keep a stale handle.
    if (owner_) DestroyWindow(owner_);
    FreeLibrary(g_hModule);
    g_hModule = savedModule_;
    FontTest::TearDown();
  }

  // Runs the dialog with the user's actions; its result.
  INT_PTR Run(std::function<void(HWND)> actions) {
    ResetContext();
    kv::host::SetDialogScript(kIdDlgFontInstall, [actions](HWND dialog) { actions(dialog); });
    return DialogBoxParamW(g_hModule, MAKEINTRESOURCEW(kIdDlgFontInstall), owner_, FontInstallDialogProc,
                           reinterpret_cast<LPARAM>(&context_));
  }
  // Browse, and the folder chosen in the browser.
  static void Browse(HWND dialog, const std::u16string& folder) {
    kv::host::QueueDialogScript([folder](HWND browser) {
      kv::host::TypeText(GetDlgItem(browser, KV_IDC_BROWSE_FOLDER), folder, true);
      kv::host::ClickButton(browser, IDOK);
    });
    EXPECT_TRUE(kv::host::ClickButton(dialog, IDC_BUTTON_BROWSE));
  }
  // Choosing the entry must enable the button before it is clicked. A test that expects the button
  // to stay disabled has to select the entry itself instead.
  static void Move(HWND dialog, int list, const std::u16string& name, int button) {
    EXPECT_TRUE(kv::host::ChooseEntryByText(dialog, list, name)) << std::string(name.begin(), name.end());
    EXPECT_TRUE(Enabled(dialog, button));
    EXPECT_TRUE(kv::host::ClickButton(dialog, button));
  }
  static void Add(HWND dialog, const std::u16string& name) { Move(dialog, IDC_LIST1, name, IDC_BUTTON_ADD); }
  static void Remove(HWND dialog, const std::u16string& name) { Move(dialog, IDC_LIST2, name, IDC_BUTTON_REMOVE); }

  // The names in the printer's font file, in directory order.
  Names FileNames() {
    const Bytes f = FontFile();
    UffFile file;
    Names names;
    if (!ReadUffFile(f.data(), f.size(), &file)) return {u"<no font file>"};
    for (DWORD i = 0; i < file.header.nFonts; ++i) {
      WCHAR name[256];
      names.emplace_back(ReadUffString(file, ReadUffEntry(file, i).offFontName, name, 256) ? name : u"<bad>");
    }
    return names;
  }

  // Runs a complete dialog of its own, so the caller's next run finds both fonts already
  // installed. A failed ASSERT leaves only this helper; the calling test goes on.
  void InstallCourierAndBeta() {
    EXPECT_EQ(Run([](HWND d) {
                Browse(d, u"C:\\Fonts");
                Add(d, u"Courier");
                Add(d, u"Beta");
                kv::host::ClickButton(d, IDOK);
              }),
              IDOK);
    ASSERT_EQ(FileNames(), (Names{u"Courier", u"Beta"}));
  }

  std::vector<kv::host::MessageBoxCall> Boxes() { return kv::host::MessageBoxLog(); }

  HINSTANCE savedModule_ = nullptr;
  HWND owner_ = nullptr;
};

TEST_F(FontInstallerDialog, FontsOfAFolderAreListedAndWhatIsAddedReachesTheFontFile) {
  EXPECT_EQ(Run([](HWND d) {
              EXPECT_EQ(kv::host::WindowText(d), u"DIMM Font Installer");
              EXPECT_EQ(kv::host::ControlText(d, IDC_STA_INSTALLED_FONTS), u"Installed Font(s):");
              // Nothing is selected yet, and each button needs a selection in its own list.
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_ADD));
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_REMOVE));
              Browse(d, u"C:\\Fonts");
              EXPECT_EQ(kv::host::ControlText(d, IDC_EDIT1), u"C:\\Fonts");
              // The language's fonts only: Line selects for PCL 5.
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Alpha", u"Beta", u"Courier", u"Times"}));
              EXPECT_TRUE(ListOf(d, IDC_LIST2).empty());
              // Filling the list selects nothing, so Add stays disabled until an entry is chosen.
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_ADD));
              Add(d, u"Courier");
              Add(d, u"Beta");
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Alpha", u"Times"}));
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Beta", u"Courier"}));
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_ADD)) << "the lists are filled anew";
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FileNames(), (Names{u"Courier", u"Beta"}));
  EXPECT_TRUE(Boxes().empty());

  // The next time the installed fonts are listed; one removed leaves the file.
  EXPECT_EQ(Run([](HWND d) {
              // The context was reset, so these names can only have come from the file written by
              // the first run.
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Beta", u"Courier"}));
              // No folder has been chosen in this run, so there is nothing to offer for adding.
              EXPECT_TRUE(ListOf(d, IDC_LIST1).empty());
              Remove(d, u"Courier");
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Courier"})) << "to be removed, and back among those to add";
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FileNames(), (Names{u"Beta"}));
}

// Leaves a removal, a change of folder and an addition pending, and compares the whole file byte
// by byte, so a rewrite with the same names but other contents would show as well.
TEST_F(FontInstallerDialog, CancelChangesNothing) {
  InstallCourierAndBeta();
  const Bytes before = FontFile();
  EXPECT_EQ(Run([](HWND d) {
              Remove(d, u"Beta");
              Browse(d, u"C:\\Fonts");
              Add(d, u"Times");
              kv::host::ClickButton(d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(FontFile(), before);
}

// The two moves cancel out: Courier ends as an installed font with nothing pending, and OK has no
// work to do.
TEST_F(FontInstallerDialog, AFontRemovedAndAddedBackIsNeitherRemovedNorAdded) {
  InstallCourierAndBeta();
  const Bytes before = FontFile();
  EXPECT_EQ(Run([](HWND d) {
              Remove(d, u"Courier");
              Add(d, u"Courier");
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Beta", u"Courier"}));
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FontFile(), before) << "the file was not written";
}

// Courier comes from the first folder and is not yet in the printer's file. The change to the
// second folder drops Alpha, Beta and Times, which were not moved, but keeps Courier.
TEST_F(FontInstallerDialog, ChangingTheFolderKeepsTheFontsMovedToTheInstalledList) {
  WriteFile("More", "DELTA.PFM", kvsoftfont::BuildPfm(fonttest::Spec("Delta", "!KV!D!")));
  EXPECT_EQ(Run([](HWND d) {
              Browse(d, u"C:\\Fonts");
              Add(d, u"Courier");
              Browse(d, u"C:\\More");
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Delta"}));
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Courier"}));
              Add(d, u"Delta");
              // A font of another folder goes from the list altogether.
              Remove(d, u"Courier");
              EXPECT_TRUE(ListOf(d, IDC_LIST1).empty());
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FileNames(), (Names{u"Delta"}));
}

// The counterpart of the test before: Courier is in the printer's file here, so its row has to
// survive the change of folder. If it were dropped with the old folder's rows, OK would no longer
// know that it is to be removed.
TEST_F(FontInstallerDialog, ChangingTheFolderKeepsAFontOfTheFileThatIsToGo) {
  InstallCourierAndBeta();
  WriteFile("More", "DELTA.PFM", kvsoftfont::BuildPfm(fonttest::Spec("Delta", "!KV!D!")));
  EXPECT_EQ(Run([](HWND d) {
              Remove(d, u"Courier");
              Browse(d, u"C:\\More");
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Courier", u"Delta"}));
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FileNames(), (Names{u"Beta"}));
}

// Line is a sound metric file for the wrong printer language and README.TXT is no font at all;
// both count as nothing found.
TEST_F(FontInstallerDialog, AFolderWithoutUsableFontsSaysSo) {
  WriteFile("Pcl5", "LINE.PFM", kvsoftfont::BuildPfm(fonttest::Spec("Line", "\x1B(s0p8.5v0s0b0T")));
  WriteFile("Pcl5", "README.TXT", {'h', 'i'});
  EXPECT_EQ(Run([](HWND d) {
              Browse(d, u"C:\\Pcl5");
              EXPECT_TRUE(ListOf(d, IDC_LIST1).empty());
              kv::host::ClickButton(d, IDCANCEL);
            }),
            IDCANCEL);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"No printer fonts were found in this folder.");
  EXPECT_EQ(boxes[0].caption, u"DIMM Font Installer");
  EXPECT_EQ(boxes[0].owner, nullptr);
  // The type also carries the button bits, so the icon is masked out before comparing.
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

// Each case spoils one thing in an otherwise valid file, so a refusal can be traced to that one
// check. All of them must end in the same message as a folder without fonts, with nothing listed.
TEST_F(FontInstallerDialog, DamagedFontFilesAreRefusedWithTheMessage) {
  using kvsoftfont::PfmLayout;
  // Stores a value lowest byte first, as the font files do: 0x01020304 becomes 04 03 02 01. The
  // position is not checked and must leave room for four bytes.
  auto put32 = [](Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  PfmLayout layout;
  // The builder reports where it placed the extension and the escape, so the damage below follows
  // the file if its layout changes.
  const Bytes pfm = kvsoftfont::BuildPfm(fonttest::Spec("Broken", "!KV!B!"), &layout);
  struct Case {
    const char* what;
    const char* file;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // 100 bytes end inside the fixed metric header, which is 117 bytes long.
  cases.push_back({"a metric file cut short", "A.PFM", Bytes(pfm.begin(), pfm.begin() + 100)});
  Bytes b = pfm;
  // The file's own size stands at offset 2, after the two-byte version. It now claims 50 bytes
  // more than there are.
  put32(b, 2, static_cast<uint32_t>(pfm.size() + 50));
  cases.push_back({"a size past the file", "A.PFM", b});
  b = pfm;
  // Offset 22 of the extension holds the position of the driver information. It now points four
  // bytes before the end, so the start is inside the file but the data is not.
  put32(b, layout.extension + 22, static_cast<uint32_t>(pfm.size() - 4));
  cases.push_back({"driver information running past the end", "A.PFM", b});
  // Keeps three characters of the escape, "!KV", and cuts off the rest with the terminator. The
  // size field is then set to the new length; otherwise the size check would refuse the file first
  // and the missing terminator would go untested.
  b = Bytes(pfm.begin(), pfm.begin() + static_cast<long>(layout.escape) + 3);
  put32(b, 2, static_cast<uint32_t>(b.size()));
  cases.push_back({"an escape without its terminator", "A.PFM", b});
  Bytes pcm = kvsoftfont::BuildPcm("Cart", {pfm});
  // The first font begins at 16 + 6 = 22, and 2 bytes into it is the same size field as in a
  // single metric file. A size of 0 would never move a reader on to the next font.
  put32(pcm, 16 + 6 + 2, 0);  // the first font's size
  cases.push_back({"a cartridge font of size 0", "A.PCM", pcm});
  pcm = kvsoftfont::BuildPcm("Cart", {pfm});
  // One byte more than the file has, the smallest possible overrun.
  put32(pcm, 4, static_cast<uint32_t>(pcm.size() + 1));
  cases.push_back({"a cartridge whose fonts end past it", "A.PCM", pcm});
  pcm = kvsoftfont::BuildPcm("Cart", {pfm});
  put32(pcm, 0, 1234);
  cases.push_back({"a cartridge of another kind", "A.PCM", pcm});
  cases.push_back({"an empty file", "A.PFM", {}});

  // Each case gets a folder of its own, Damaged0, Damaged1 and so on, so no file of an earlier
  // case is found with it. The log is cleared each time, so the single box belongs to this case.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const std::string folder = "Damaged" + std::to_string(i);
    WriteFile(folder, cases[i].file, cases[i].bytes);
    kv::host::ClearMessageBoxLog();
    // Widened character by character, which is enough because the folder names are plain ASCII.
    const std::u16string path = u"C:\\" + std::u16string(folder.begin(), folder.end());
    Run([path](HWND d) {
      Browse(d, path);
      EXPECT_TRUE(ListOf(d, IDC_LIST1).empty());
      kv::host::ClickButton(d, IDCANCEL);
    });
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"No printer fonts were found in this folder.");
  }
}

// Enter in the edit field lists the typed folder and must not act as OK: the dialog stays open for
// the second path and the closing Cancel.
TEST_F(FontInstallerDialog, ATypedFolderIsTakenWithEnterAndAMissingOneIsSaidToBe) {
  EXPECT_EQ(Run([](HWND d) {
              kv::host::TypeText(GetDlgItem(d, IDC_EDIT1), u"C:\\Fonts", true);
              kv::host::PressEnter(d);
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Alpha", u"Beta", u"Courier", u"Times"}));
              kv::host::TypeText(GetDlgItem(d, IDC_EDIT1), u"C:\\Nowhere", true);
              kv::host::PressEnter(d);
              EXPECT_EQ(kv::host::ControlText(d, IDC_EDIT1), u"C:\\Fonts") << "the folder listed is put back";
              // The failed change of folder leaves the four fonts listed before in place.
              EXPECT_EQ(ListOf(d, IDC_LIST1).size(), 4u);
              kv::host::ClickButton(d, IDCANCEL);
            }),
            IDCANCEL);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The folder C:\\Nowhere cannot be found.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

// Fonts are installed through the local printer first, because the dialog refuses to change
// anything for the connection.
TEST_F(FontInstallerDialog, APrinterConnectionShowsTheFontsAndChangesNothing) {
  InstallCourierAndBeta();
  // Read while param_ still holds the local printer; FontFilePath asks whichever printer is set
  // there.
  const std::u16string fontFile = FontFilePath();
  const Bytes before = FontFile();
  ASSERT_TRUE(kv::host::PublishRemotePrinter(u"PRINTSRV", u"Shared", kDriver));
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\PRINTSRV\\Shared")));
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE connection = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\PRINTSRV\\Shared"), &connection, &defaults));
  opened_.push_back(connection);
  // Points the connection at the local printer's font file, so the dialog has installed fonts to
  // show. The size counts the terminator and is in bytes.
  ASSERT_EQ(SetPrinterDataW(connection, const_cast<LPWSTR>(u"ExternalFontFile"), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(fontFile.c_str())),
                            static_cast<DWORD>((fontFile.size() + 1) * 2)),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The context refers to param_, so the dialog now opens on the connection. FontFile at the end
  // also goes through it and reaches the same file.
  param_.hPrinter = connection;
  EXPECT_EQ(Run([](HWND d) {
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Beta", u"Courier"}));
              Browse(d, u"C:\\Fonts");
              // Beta and Courier are already installed and so are not offered again.
              EXPECT_EQ(ListOf(d, IDC_LIST1), (Names{u"Alpha", u"Times"}));
              EXPECT_TRUE(kv::host::ChooseEntryByText(d, IDC_LIST1, u"Alpha"));
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_ADD));
              EXPECT_TRUE(kv::host::ChooseEntryByText(d, IDC_LIST2, u"Beta"));
              EXPECT_FALSE(Enabled(d, IDC_BUTTON_REMOVE));
              // Even a command the buttons would send moves nothing.
              SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_BUTTON_ADD, BN_CLICKED), 0);
              SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_BUTTON_REMOVE, BN_CLICKED), 0);
              EXPECT_EQ(ListOf(d, IDC_LIST2), (Names{u"Beta", u"Courier"}));
              kv::host::ClickButton(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(FontFile(), before);
}

// The procedure is called directly on a window that was never given a context, first with a null
// one at initialization and then with a command. The last error is cleared before each call, so
// the code checked comes from that call.
TEST_F(FontInstallerDialog, WithoutItsContextTheDialogDoesNothing) {
  SetLastError(0);
  EXPECT_FALSE(FontInstallDialogProc(owner_, WM_INITDIALOG, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  SetLastError(0);
  EXPECT_FALSE(FontInstallDialogProc(owner_, WM_COMMAND, IDOK, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
