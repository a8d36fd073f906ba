// The core driver's sheets as applications and the printers folder open them: the printing
// preferences (DocumentPropertiesW with DM_IN_PROMPT) and the printer's properties
// (PrinterProperties), with a plug-in that takes part and with the built plug-in.
#include <cstring>

#include "core/private_devmode.h"
#include "platform/host/propsheet.h"
#include "platform/host/ui.h"
#include "printcore/gpd_parser.h"
#include "printcore/installed_printer.h"
#include "printcore/printer_driver.h"
#include "printcore/sheet_plugin.h"
#include "resource.h"

namespace kvtest {
namespace {

using kv::host::DescribeSheet;
using kv::host::DescribeTreePage;
using kv::host::FindTreeItem;
using kv::host::PressSheetButton;
using kv::host::SelectSheetTab;

// Opens the core driver's property sheets the way a caller does and drives them with a script in
// place of a user. A test installs the sample printer, queues a script and then calls
// DocumentPropertiesW or PrinterProperties; the script gets the sheet's window, makes its choices
// and presses the button that ends the sheet. What remains is checked afterwards in the returned
// device mode, the printer's stored data and the log that the test plug-in writes. The script must
// be queued before the call, because the call does not return until the sheet is closed.
class DriverSheetTest : public InstalledPrinterTest {
 protected:
  // The log and the queued scripts outlive a single test, so they are cleared here as well as the
  // host's windows.
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    kv::host::ResetUi();
    kv::host::ClearSheetScripts();
    pstest::Log().clear();
  }
  // The plug-in and any script left over go first and the base fixture last, the reverse of the
  // setup.
  void TearDown() override {
    SheetPlugin::Uninstall();
    kv::host::ClearSheetScripts();
    kv::host::ResetUi();
    InstalledPrinterTest::TearDown();
  }
  // The sample printer with the sheet plug-in in the place of the fake one.
  void InstallWithSheetPlugin(const SheetPluginConfig& config = {}) {
    Install(PluginKind::Fake);
    // The printer has been installed with the fake plug-in's file name. The fake is removed and
    // the sheet plug-in is put at that same path, so the driver loads it without the installation
    // being changed.
    FakePlugin::Uninstall();
    ASSERT_NE(nullptr, SheetPlugin::Install(kv::host::DriverDirectory() + u"\\FAKEUI.DLL", config));
  }
  // The printing preferences over the printer's settings, the script driving the sheet.
  std::vector<uint8_t> Prompt(kv::host::SheetScript script, LONG* answer, DWORD extra = 0) {
    // With mode 0 and no buffers the call returns the number of bytes that the public and private
    // parts need together.
    const LONG size = DocumentPropertiesW(nullptr, printer_, NameW(), nullptr, nullptr, 0);
    // The filler makes an untouched buffer recognisable, which the test of Cancel depends on.
    std::vector<uint8_t> out(static_cast<size_t>(size), 0xCD);
    kv::host::QueueSheetScript(std::move(script));
    *answer = DocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(out.data()), nullptr,
                                  DM_IN_PROMPT | DM_OUT_BUFFER | extra);
    return out;
  }
  // The public part stands at the start of the block. The reference points into the vector and is
  // good only as long as the vector is neither changed nor destroyed.
  static const DEVMODEW& Public(const std::vector<uint8_t>& dm) { return *reinterpret_cast<const DEVMODEW*>(dm.data()); }
  // The plug-in's part ends the block, behind the public part and the driver's own, so it is found
  // by counting back from the end rather than by a fixed offset.
  static const SheetPluginPart& Part(const std::vector<uint8_t>& dm) {
    return *reinterpret_cast<const SheetPluginPart*>(dm.data() + dm.size() - sizeof(SheetPluginPart));
  }
  static std::vector<std::u16string> Tabs(HWND sheet) { return pstest::Tabs(sheet); }
  // Chooses an option of a tree item, by their texts.
  static void Choose(HWND page, const std::u16string& item, const std::u16string& option) {
    const int index = FindTreeItem(page, item);
    // A failed assertion returns from this helper only; the script that called it goes on and
    // still has to close the sheet.
    ASSERT_GE(index, 0) << "no item " << std::string(item.begin(), item.end());
    EXPECT_TRUE(kv::host::SetTreeItemOption(page, index, option));
  }
};

// Follows one session from opening to OK. The tree and the plug-in write into the same device
// mode, so the result must show changes from both: the paper size from the tree, the copies and
// the private mark from the plug-in.
TEST_F(DriverSheetTest, PreferencesHoldTheTreeAndThePluginsPagesAndOkWritesWhatWasApplied) {
  InstallWithSheetPlugin();
  std::u16string caption;
  LONG answer = 0;
  std::vector<uint8_t> out = Prompt(
      [&](HWND sheet) {
        caption = kv::host::WindowText(sheet);
        EXPECT_EQ((std::vector<std::u16string>{u"Advanced", u"One", u"Two"}), Tabs(sheet));
        // Tabs count from zero, so 2 is the page "Two", behind the tree and page "One".
        EXPECT_EQ(2, DescribeSheet(sheet)->current) << "the plug-in names its start page";
        ASSERT_TRUE(SelectSheetTab(sheet, u"Advanced"));
        HWND tree = PropSheet_GetCurrentPageHwnd(sheet);
        std::vector<kv::host::TreeItemInfo> items = DescribeTreePage(tree);
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(u"Layout Options", items[items.size() - 2].name) << "the plug-in's items follow the driver's";
        EXPECT_EQ(u"Pages Facing", items.back().name);
        const int source = FindTreeItem(tree, u"Paper Source");
        ASSERT_GE(source, 0);
        EXPECT_EQ(u"Automatically Select", items[static_cast<size_t>(source)].options[0]) << "a string of the driver";
        Choose(tree, u"Paper Size", u"A4");
        PressSheetButton(sheet, PSBTN_OK);
      },
      &answer);
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ(u"KV4200 Printing Preferences", caption);
  EXPECT_EQ(DMPAPER_A4, Public(out).dmPaperSize) << "the tree's change";
  EXPECT_EQ(3, Public(out).dmCopies) << "the plug-in's change of the public part";
  EXPECT_EQ(kAppliedMark, Part(out).mark);
  // Page One was never shown, so its procedure had nothing to apply and the count stays at 1.
  EXPECT_EQ(1u, Part(out).applies) << "only page Two was shown and applied";
  // The plug-in is asked for its items twice, first with a count of 0 and then with 2, matching
  // the two items at the end of the tree. The order is part of the check: the sheet's result comes
  // after the callbacks, and the destroy message is the last thing the plug-in hears.
  EXPECT_EQ((std::vector<std::string>{"CommonUIProp 1 0", "CommonUIProp 1 2", "document init", "callback 7",
                                      "callback 10", "callback 0", "callback 11", "callback 6", "document result 1",
                                      "document destroy"}),
            SheetPlugin::Log());
}

// The buffer is written from the last applied state, not from what the controls show at the end. A
// plain Cancel leaves each filler byte in place. After Apply with A4 and a later choice of Legal,
// Cancel drops just the Legal and the call still answers IDOK.
TEST_F(DriverSheetTest, CancelWritesNothingAndApplyKeepsWhatStoodThen) {
  InstallWithSheetPlugin({true, true, 3});  // opens on the tree page
  LONG answer = 0;
  std::vector<uint8_t> out = Prompt(
      [&](HWND sheet) {
        Choose(PropSheet_GetCurrentPageHwnd(sheet), u"Paper Size", u"A4");
        PressSheetButton(sheet, PSBTN_CANCEL);
      },
      &answer);
  EXPECT_EQ(IDCANCEL, answer);
  EXPECT_EQ(std::vector<uint8_t>(out.size(), 0xCD), out);

  out = Prompt(
      [&](HWND sheet) {
        HWND tree = PropSheet_GetCurrentPageHwnd(sheet);
        Choose(tree, u"Paper Size", u"A4");
        // From here on there is something to return, which turns the answer of the Cancel below
        // into IDOK.
        EXPECT_TRUE(PressSheetButton(sheet, PSBTN_APPLYNOW));
        Choose(tree, u"Paper Size", u"Legal");
        PressSheetButton(sheet, PSBTN_CANCEL);
      },
      &answer);
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ(DMPAPER_A4, Public(out).dmPaperSize);
}

// The first call runs the sheet with DM_OUT_DEFAULT added; its own buffer is ignored. A second
// call without a prompt then reads the settings anew, so the 5 copies can only have come from what
// was stored.
TEST_F(DriverSheetTest, OkCanMakeTheResultTheUsersDefault) {
  InstallWithSheetPlugin({true, false, 5});  // opens on its page Two, which writes the copies
  LONG answer = 0;
  // The plug-in's page must be the one on show, since a page that was never opened would not write
  // the copies.
  Prompt([](HWND sheet) { PressSheetButton(sheet, PSBTN_OK); }, &answer, DM_OUT_DEFAULT);
  EXPECT_EQ(IDOK, answer);
  std::vector<uint8_t> now(static_cast<size_t>(DocumentPropertiesW(nullptr, printer_, NameW(), nullptr, nullptr, 0)));
  ASSERT_EQ(IDOK, DocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(now.data()), nullptr,
                                      DM_OUT_BUFFER));
  EXPECT_EQ(5, Public(now).dmCopies);
}

// A plug-in may take part without pages of its own. It must still get the closing message, or
// whatever it set up for the sheet would never be released.
TEST_F(DriverSheetTest, APluginThatAddsNoPagesLeavesTheTreePageAlone) {
  InstallWithSheetPlugin({false, false, 3});
  LONG answer = 0;
  std::vector<std::u16string> tabs;
  Prompt(
      [&](HWND sheet) {
        tabs = Tabs(sheet);
        PressSheetButton(sheet, PSBTN_OK);
      },
      &answer);
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ((std::vector<std::u16string>{u"Advanced"}), tabs);
  const std::vector<std::string>& log = SheetPlugin::Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "document destroy"), log.end()) << "told the sheet is over";
}

// The same sheet is opened through two handles. The first may administer the printer and its
// change is kept; the second was opened for use only, so the sheet still opens but its items are
// locked.
TEST_F(DriverSheetTest, PropertiesChangeThePrintersSettingsOnlyForWhoMayAdminister) {
  InstallWithSheetPlugin();
  std::vector<std::u16string> tabs;
  kv::host::QueueSheetScript([&](HWND sheet) {
    tabs = Tabs(sheet);
    ASSERT_TRUE(SelectSheetTab(sheet, 0));
    Choose(PropSheet_GetCurrentPageHwnd(sheet), u"Printer Memory", u"512 MB");
    PressSheetButton(sheet, PSBTN_OK);
  });
  EXPECT_TRUE(PrinterProperties(nullptr, printer_));
  EXPECT_EQ((std::vector<std::u16string>{u"Device Settings", u"About"}), tabs);
  {
    // A driver opened after the sheet has closed reads the setting back from the printer,
    // independent of anything the sheet held in memory.
    auto driver = kv::printcore::PrinterDriver::Open(printer_, Name(), nullptr);
    ASSERT_TRUE(driver);
    const int memory = driver->core().description().FindFeature("Memory");
    // The settings store an option's index, which is turned into its keyword through the feature's
    // option list. The keyword "512MB" is not the display text "512 MB" that the script chose by.
    EXPECT_EQ("512MB", driver->core().description().features[static_cast<size_t>(memory)]
                           .options[static_cast<size_t>(driver->core().settings().Get(memory))]
                           .keyword);
  }
  // The first number is 2 here and 1 in the preferences, which is how the log tells the two kinds
  // of sheet apart. The second goes from 0 to 1, the count on the second call.
  EXPECT_EQ("CommonUIProp 2 0", SheetPlugin::Log().at(0));
  EXPECT_EQ("CommonUIProp 2 1", SheetPlugin::Log().at(1));

  HANDLE user = nullptr;
  // Without the right to administer, the handle can open the sheet but not change the printer.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(NameW(), &user, &defaults));
  kv::host::QueueSheetScript([&](HWND sheet) {
    SelectSheetTab(sheet, 0);
    HWND tree = PropSheet_GetCurrentPageHwnd(sheet);
    const int memory = FindTreeItem(tree, u"Printer Memory");
    EXPECT_TRUE(DescribeTreePage(tree)[static_cast<size_t>(memory)].disabled);
    // Being shown as disabled is not enough: an attempt to set the option has to be refused as
    // well.
    EXPECT_FALSE(kv::host::SetTreeItemOption(tree, memory, u"64 MB"));
    PressSheetButton(sheet, PSBTN_CANCEL);
  });
  // The sheet having opened counts as success, even when nothing in it could be changed.
  EXPECT_TRUE(PrinterProperties(nullptr, user));
  ClosePrinter(user);
}

TEST_F(DriverSheetTest, TheSoftFontsButtonCallsThePluginsFontInstaller) {
  InstallWithSheetPlugin();
  kv::host::QueueSheetScript([&](HWND sheet) {
    ASSERT_TRUE(SelectSheetTab(sheet, 0));
    HWND tree = PropSheet_GetCurrentPageHwnd(sheet);
    const int fonts = FindTreeItem(tree, u"Soft Fonts");
    ASSERT_GE(fonts, 0);
    // Opening the sheet has already filled the log. Clearing it here makes the first entry the one
    // caused by the button.
    SheetPlugin::Log().clear();
    EXPECT_TRUE(kv::host::PushTreeItem(tree, fonts));
    PressSheetButton(sheet, PSBTN_CANCEL);
  });
  EXPECT_TRUE(PrinterProperties(nullptr, printer_));
  ASSERT_FALSE(SheetPlugin::Log().empty());
  EXPECT_EQ(SheetPlugin::Log().front(), "font installer 48 128 printer heap window");
  // rfind with position 0 looks at the start of the line only, so this rejects each entry that
  // begins with "callback".
  for (const std::string& line : SheetPlugin::Log()) EXPECT_NE(line.rfind("callback", 0), 0u) << "not the item callback";
}

// Other programs read the tray assignments from the printer's data, so the test takes the stored
// bytes apart by hand and does not use the driver's own reader.
TEST_F(DriverSheetTest, TheTrayFormsAreWrittenForOthersWithThePrinterSettings) {
  InstallWithSheetPlugin();
  kv::host::QueueSheetScript([&](HWND sheet) {
    ASSERT_TRUE(SelectSheetTab(sheet, 0));
    Choose(PropSheet_GetCurrentPageHwnd(sheet), u"Tray 2", u"A4");
    PressSheetButton(sheet, PSBTN_OK);
  });
  EXPECT_TRUE(PrinterProperties(nullptr, printer_));

  DWORD type = 0, needed = 0, size = 0;
  // Asking without a buffer fails with ERROR_MORE_DATA on purpose and yields the size for the
  // second call.
  ASSERT_EQ(static_cast<DWORD>(ERROR_MORE_DATA),
            GetPrinterDataW(printer_, kv::printcore::kTrayFormTableValue, &type, nullptr, 0, &needed));
  std::vector<uint8_t> table(needed);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetPrinterDataW(printer_, kv::printcore::kTrayFormTableValue, &type,
                                                               table.data(), needed, &needed));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            GetPrinterDataW(printer_, kv::printcore::kTrayFormSizeValue, &type, reinterpret_cast<LPBYTE>(&size),
                            sizeof(size), &needed));
  // The table's length is also stored as a value of its own and has to agree with the bytes really
  // there.
  EXPECT_EQ(table.size(), size);

  // Entries of {tray, form, four zero bytes}, for the trays with names of their own.
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  // Walks the packed entries; nothing is aligned or counted, so each text's end gives the next
  // one's start. "Tray 2" with "A4" takes 14 + 6 + 4 = 24 bytes.
  for (size_t at = 0; at + 2 <= table.size();) {
    auto text = [&] {
      std::u16string t;
      for (; at + 2 <= table.size(); at += 2) {
        // Two bytes make one UTF-16 unit, the low byte first.
        const char16_t c = static_cast<char16_t>(table[at] | (table[at + 1] << 8));
        if (c == 0) break;
        t.push_back(c);
      }
      // Steps over the terminator. For a text cut off by the end of the table this runs past the
      // end, which the length check below then reports.
      at += 2;
      return t;
    };
    std::u16string tray = text();
    std::u16string form = text();
    // Has to come before the four bytes are read, or a short table would be read beyond its end.
    ASSERT_LE(at + 4, table.size());
    EXPECT_EQ(0u, table[at] | table[at + 1] | table[at + 2] | table[at + 3]);
    at += 4;
    entries.emplace_back(tray, form);
  }
  // Only Tray 2 was changed, so the other trays must still be written with the form they had.
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"Tray 1", u"Letter"}, {u"Tray 2", u"A4"}, {u"Tray 3", u"Letter"}, {u"Manual Feed", u"Letter"}};
  EXPECT_EQ(expected, entries);
}

// Uses the real plug-in in place of the test one, so this covers the whole way from the driver's
// sheet through the plug-in's tabs to the private part of the device mode.
TEST_F(DriverSheetTest, ThePreferencesOfTheBuiltPluginOpenAndApply) {
  Install(PluginKind::Real);
  LONG answer = 0;
  std::vector<std::u16string> tabs;
  bool switched = false;
  std::vector<uint8_t> out = Prompt(
      [&](HWND sheet) {
        tabs = Tabs(sheet);
        switched = SelectSheetTab(sheet, u"Paper/Quality");
        PressSheetButton(sheet, PSBTN_OK);
      },
      &answer);
  EXPECT_EQ(IDOK, answer);
  // The core driver's tree, then the plug-in's tabs that the sample printer offers.
  const std::vector<std::u16string> expected = {u"Advanced", u"Printing Shortcuts", u"Paper/Quality", u"Finishing",
                                                u"Color"};
  EXPECT_EQ(expected, tabs);
  EXPECT_TRUE(switched);
  // The driver's extra size must account for the plug-in's part too, or a caller that copies the
  // block by its header would cut it short.
  EXPECT_EQ(out.size(), sizeof(DEVMODEW) + Public(out).dmDriverExtra);
  EXPECT_EQ(std::u16string(Name()), std::u16string(Public(out).dmDeviceName));

  // The plug-in's part ends the block; the tab that OK left is the next sheet's start.
  ASSERT_GE(out.size(), sizeof(DEVMODEW) + sizeof(PrivateDevMode));
  PrivateDevMode part;
  // The part lies at whatever offset the sizes before it add up to, so it is copied out instead of
  // being read in place through a pointer that might be misaligned.
  std::memcpy(&part, out.data() + out.size() - sizeof(PrivateDevMode), sizeof(part));
  EXPECT_EQ(sizeof(PrivateDevMode), part.dmHeader.dwSize);
  EXPECT_EQ(kPrivateDevModeSignature, part.dmHeader.dwSignature);
  EXPECT_EQ(static_cast<LONG>(IDS_TAB_PAPER_QUALITY), part.dwLastTabTitleId);
}

TEST_F(DriverSheetTest, OnePreferencesSessionReadsTheDescriptionOnce) {
  // Installing makes the default device mode, the sheet binds the plug-in, sizes, merges
  // and applies: every entry of the core driver answers the one description read.
  const size_t before = kv::printcore::DescriptionsParsed();
  Install(PluginKind::Real);
  LONG answer = 0;
  std::vector<uint8_t> out = Prompt(
      [&](HWND sheet) {
        ASSERT_TRUE(SelectSheetTab(sheet, u"Advanced"));
        // The plug-in's tabs own the quality; the tree keeps the fonts.
        Choose(PropSheet_GetCurrentPageHwnd(sheet), u"TrueType Font", u"Download as Softfont");
        PressSheetButton(sheet, PSBTN_OK);
      },
      &answer);
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ(DMTT_DOWNLOAD, Public(out).dmTTOption);
  // Exactly one: zero would mean that the description came from an earlier test, and two that some
  // entry point parsed it again.
  EXPECT_EQ(1u, kv::printcore::DescriptionsParsed() - before);
}

}  // namespace
}  // namespace kvtest
