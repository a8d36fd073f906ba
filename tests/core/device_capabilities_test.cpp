// The plug-in's answers to the device capabilities, from the printer data that the
// installation wrote, through the plug-in object as the core driver calls it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/device_capabilities.h"
#include "core/oem_ui_plugin.h"
#include "core/seams.h"
#include "core/printer_tables.h"
#include "core/private_devmode.h"
#include "core/tray_form_table.h"
#include "platform/heap.h"
#include "platform/host/process.h"
#include "tests/core/printer_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// The process's image path for one test.
struct ImagePathScope {
  // The initializer runs before the constructor body, so the old path is read before it is
  // replaced. Set leaves this value alone, and the destructor restores the path from before the
  // scope however often Set was called.
  std::u16string saved = kv::host::ImagePath();
  explicit ImagePathScope(const std::u16string& path) { kv::host::SetImagePath(path); }
  ~ImagePathScope() { kv::host::SetImagePath(saved); }
  void Set(const std::u16string& path) { kv::host::SetImagePath(path); }
};

// The user-defined media names that the device answers hold for the current test.
std::vector<std::u16string> g_userMedia;

// Stands in for the seam that reads user-defined media. The names go out as one double-terminated
// list: {"A", "B"} becomes A, 0, B, 0, 0, with a count of 2. The block comes from LocalAlloc and
// is not freed here, so it passes to the caller.
BOOL ReadTestUserMedia(HANDLE, LPWSTR* ppNames, LPDWORD pcNames) {
  *ppNames = nullptr;
  *pcNames = 0;
  // No names means FALSE, with the outputs already set to null and zero.
  if (g_userMedia.empty()) return FALSE;
  std::u16string multi;
  for (const auto& n : g_userMedia) multi += n + u'\0';
  multi += u'\0';
  *ppNames = static_cast<LPWSTR>(LocalAlloc(LPTR, multi.size() * 2));
  std::memcpy(*ppNames, multi.data(), multi.size() * 2);
  *pcNames = static_cast<DWORD>(g_userMedia.size());
  return TRUE;
}

// Runs the plug-in against a test printer whose tray table is written during set-up. Tests then
// add registry values and tables through the helpers, and query through Ask. The installation does
// not count as finished until a test calls Complete.
class DeviceCaps : public kvtest::PrinterTest {
 protected:
  // The base set-up must come first, since the tray table is written to its printer. The plug-in
  // gets the address of seams_, so that member has to stay alive as long as the plug-in uses it.
  void SetUp() override {
    PrinterTest::SetUp();
    seams_.ReadUserDefinedMedia = ReadTestUserMedia;
    plugin_->UseSeams(&seams_);
    g_userMedia.clear();
    stored_.dwPdlType = 2;
    // Trays of the installation: the automatic source first.
    caps_.Values<WORD>(DC_BINS, {7, 257, 258, 4});
    // Names pair with the ids above by position: Auto Select is 7, Tray 1 is 257, Tray 2 is 258
    // and Manual Feed is 4. The expected bins in the tests follow from these pairs.
    caps_.Names(DC_BINNAMES, kCchBinName, {u"Auto Select", u"Tray 1", u"Tray 2", u"Manual Feed"});
    ASSERT_TRUE(WriteTrayTable(&util_, kPrinter));
  }
  void TearDown() override {
    // The plug-in is reference counted, so it is released rather than deleted, and before the base
    // class takes the printer down.
    if (plugin_) plugin_->Release();
    PrinterTest::TearDown();
  }

  // Zero marks the installation as finished; a test passes 1 to stand for one still in progress.
  void Complete(DWORD value = 0) { ASSERT_EQ(SetDword(u"InstallationComplete", value), ERROR_SUCCESS); }
  // The core driver's tray-form table: tray and form per entry.
  void TrayForms(const std::vector<std::u16string>& trays) {
    // Each entry is the tray name, the form name "Letter", each with a 16-bit terminator, and then
    // four zero bytes. "Tray 1" takes 12 + 2 + 12 + 2 + 4 = 32 bytes. No leading unit and no end
    // mark are written, so the size of the value ends the table.
    Bytes b;
    for (const auto& t : trays) {
      for (const auto& s : {t, std::u16string(u"Letter")}) {
        Bytes u = Utf16(s);
        b.insert(b.end(), u.begin(), u.end());
        b.push_back(0);
        b.push_back(0);
      }
      b.insert(b.end(), {0, 0, 0, 0});
    }
    ASSERT_EQ(SetData(u"PrinterDriverData", u"TrayFormTable", REG_BINARY, b.data(), static_cast<DWORD>(b.size())),
              ERROR_SUCCESS);
  }
  // Names and ids pair by position. The status is switched on after the table has been written,
  // and it stays on until a test sets it to 0.
  void CombinedMedia(const std::vector<std::u16string>& names, const std::vector<DWORD>& ids) {
    caps_.Values<DWORD>(DC_MEDIATYPES, ids);
    caps_.Names(DC_MEDIATYPENAMES, kCchMediaTypeName, names);
    ASSERT_TRUE(WriteMediaTable(&util_, kPrinter));
    ASSERT_EQ(SetDword(u"CombinedMediaStatus", 1), ERROR_SUCCESS);
  }
  // The printer's default device mode becomes one of the PostScript core driver's.
  void RunUnderPostScript() {
    // Four private bytes follow the public part, and "PRIV" there is what makes the driver count
    // as PostScript; the last assertion confirms it. The change stays on the printer for the rest
    // of the test.
    Bytes dm(sizeof(DEVMODEW) + 4, 0);
    auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
    pub->dmSize = sizeof(DEVMODEW);
    pub->dmDriverExtra = 4;
    std::memcpy(dm.data() + sizeof(DEVMODEW), "PRIV", 4);
    PRINTER_INFO_8W info{pub};
    ASSERT_TRUE(SetPrinterW(Open(), 8, reinterpret_cast<LPBYTE>(&info), 0));
    ASSERT_TRUE(util_.IsPostScriptDriver(Open()));
  }
  // Makes one call as the core driver would. The old value is the core driver's own answer, which
  // the plug-in may keep or replace. The result starts as 0xDEAD, so an output that was never
  // written shows up in the comparison.
  DWORD Ask(WORD capability, PVOID output, DWORD old) {
    DWORD result = 0xDEAD;
    EXPECT_EQ(plugin_->DeviceCapabilities(nullptr, Open(), const_cast<PWSTR>(kPrinter), capability, output, nullptr,
                                          &stored_, old, &result),
              S_OK);
    return result;
  }
  // Reads from the start of slot i up to the first zero. A name that filled its slot without a
  // terminator would run on into the next one and fail the comparison.
  static std::u16string Slot(const std::vector<WCHAR>& names, size_t i, size_t cch = kCchBinName) {
    return std::u16string(names.data() + i * cch);
  }

  ModuleSeams seams_;
  CDriverUtility util_;
  PrivateDevMode stored_{};
  COemUIPlugin* plugin_ = new COemUIPlugin();
};

TEST_F(DeviceCaps, BeforeTheInstallationEndsTheCoreDriverAnswers) {
  // Three trays are on record, so an answer of 5 to the size query shows that the table was left
  // out of account.
  TrayForms({u"Tray 1", u"Tray 2", u"Manual Feed"});
  WORD bins[8] = {1, 2, 3};
  EXPECT_EQ(Ask(DC_BINS, nullptr, 5), 5u);
  EXPECT_EQ(Ask(DC_BINS, bins, 3), 3u);
  EXPECT_EQ(bins[0], 1);
  Complete(1);  // the installation is still refreshing
  EXPECT_EQ(Ask(DC_BINS, bins, 3), 3u);
  EXPECT_EQ(bins[0], 1);
}

TEST_F(DeviceCaps, BinsComeFromTheTrayTables) {
  Complete();
  TrayForms({u"Tray 1", u"Tray 2", u"Manual Feed"});
  EXPECT_EQ(Ask(DC_BINS, nullptr, 0), 3u);
  WORD bins[8] = {};
  // The filler tells a slot that was never written from one that was set to zero.
  std::fill(std::begin(bins), std::end(bins), 0xEEEE);
  // The automatic record takes the first place, then Tray 1 gives 257 and Tray 2 gives 258. That
  // makes three, so Manual Feed, id 4, no longer fits.
  EXPECT_EQ(Ask(DC_BINS, bins, 0), 3u);
  // The first record, then the records the entries name, as many as there are entries:
  // no id lands beyond the count.
  EXPECT_EQ(std::vector<WORD>(bins, bins + 4), (std::vector<WORD>{7, 257, 258, 0xEEEE}));
  // Without the private device mode the core driver's answer stays.
  DWORD result = 0;
  plugin_->DeviceCapabilities(nullptr, Open(), nullptr, DC_BINS, nullptr, nullptr, nullptr, 2, &result);
  EXPECT_EQ(result, 2u);
}

TEST_F(DeviceCaps, TheCoreDriversCountIsTheFloor) {
  Complete();
  TrayForms({u"Tray 1", u"Tray 2", u"Manual Feed"});
  // Three trays against a core count of 5 gives 5, the larger of the two, for ids and names alike.
  EXPECT_EQ(Ask(DC_BINS, nullptr, 5), 5u);
  EXPECT_EQ(Ask(DC_BINNAMES, nullptr, 5), 5u);
  // Other capabilities may go below it.
  caps_.answers.clear();
  EXPECT_EQ(Ask(DC_PAPERS, nullptr, 9), 9u);
}

TEST_F(DeviceCaps, ShownTrayNamesFindTheirRecords) {
  Complete();
  TrayForms({u"TRAY_1", u"Unknown", u"Manual Feed"});
  // The two lists pair by position. TRAY_1 stands first in the map, so it takes the first shown
  // name, "Tray 1", and through that finds record 257.
  std::u16string map = std::u16string(u"TRAY_1") + u'\0' + u'\0';
  std::u16string shown = std::u16string(u"Tray 1") + u'\0' + u'\0';
  SetData(u"PrinterDriverData", u"KVMInputSlotHCIMap", REG_MULTI_SZ, map.data(), static_cast<DWORD>(map.size() * 2));
  SetData(u"PrinterDriverData", u"InputSlotDisplayNames", REG_MULTI_SZ, shown.data(),
          static_cast<DWORD>(shown.size() * 2));
  WORD bins[8] = {};
  EXPECT_EQ(Ask(DC_BINS, bins, 0), 3u);
  // "Unknown" matches no record and takes no place, which leaves room for Manual Feed, id 4,
  // within the count of three.
  EXPECT_EQ(std::vector<WORD>(bins, bins + 3), (std::vector<WORD>{7, 257, 4}));
}

TEST_F(DeviceCaps, CombinedMediaAddBinsBeyondTheTrays) {
  Complete();
  TrayForms({u"Tray 1", u"Tray 2"});
  // A medium's bin id is its media id plus 1000, so 257 becomes 1257 and 258 becomes 1258. The
  // blank name with id 300 is the placeholder.
  CombinedMedia({u"Plain", u" ", u"Glossy"}, {257, 300, 258});
  // The placeholder has no user-defined name to stand for.
  EXPECT_EQ(Ask(DC_BINS, nullptr, 0), 4u);
  WORD bins[8] = {};
  EXPECT_EQ(Ask(DC_BINS, bins, 0), 4u);
  EXPECT_EQ(std::vector<WORD>(bins, bins + 4), (std::vector<WORD>{7, 257, 1257, 1258}));
  std::vector<WCHAR> names(8 * kCchBinName, 0);
  EXPECT_EQ(Ask(DC_BINNAMES, names.data(), 4), 4u);
  EXPECT_EQ(Slot(names, 3), u"Glossy");

  // Now the placeholder has a name. It counts as a fifth bin and keeps its place between the other
  // two media, as 300 + 1000 = 1300.
  g_userMedia = {u"Photo Satin"};
  EXPECT_EQ(Ask(DC_BINS, nullptr, 0), 5u);
  EXPECT_EQ(Ask(DC_BINS, bins, 0), 5u);
  EXPECT_EQ(bins[3], 1300);

  // Plays the core driver's own first name: 20 characters and the terminator. The answer keeps
  // this text instead of "Auto Select" from the tray table.
  std::memcpy(names.data(), u"Automatically Select", 21 * 2);
  EXPECT_EQ(Ask(DC_BINNAMES, names.data(), 5), 5u);
  // Tray names gain a leading space, while the media names after them stay as they are.
  EXPECT_EQ(Slot(names, 0), u" Automatically Select");
  EXPECT_EQ(Slot(names, 1), u" Tray 1");
  EXPECT_EQ(Slot(names, 2), u"Plain");
  EXPECT_EQ(Slot(names, 3), u"Photo Satin");
  EXPECT_EQ(Slot(names, 4), u"Glossy");

  // With the combined media off nothing is added.
  ASSERT_EQ(SetDword(u"CombinedMediaStatus", 0), ERROR_SUCCESS);
  // The media table is still stored, but with the status at 0 the two trays alone are counted.
  EXPECT_EQ(Ask(DC_BINS, nullptr, 0), 2u);
}

TEST_F(DeviceCaps, WithoutCombinedMediaTheSlotsUpToTheTrayCountAreCleared) {
  // Four tray records; the core driver's own values stand in the buffer before the call.
  constexpr WORD kCore = 0xEEEE;
  struct Case {
    const char* what;
    std::vector<std::u16string> trays;  // of "TrayFormTable"
    DWORD old;                          // the core driver's count
    bool media;                         // one combined medium, id 300
    std::vector<WORD> bins;             // the answer's entries
  };
  const Case cases[] = {
      {"one entry fewer than trays", {u"Tray 1", u"Tray 2", u"Manual Feed"}, 4, false, {7, 257, 258, 0}},
      {"one entry", {u"Tray 1"}, 4, false, {7, 0, 0, 0}},
      {"as many trays as the core driver", {u"Tray 1", u"Tray 2", u"Manual Feed"}, 3, false, {7, 257, 258}},
      {"a medium takes the slot", {u"Tray 1", u"Tray 2", u"Manual Feed"}, 4, true, {7, 257, 258, 1300}},
  };
  // The cases share one printer, so each pass rewrites the tray table and switches the combined
  // media off before a case may turn them on again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Complete();
    TrayForms(c.trays);
    ASSERT_EQ(SetDword(u"CombinedMediaStatus", 0), ERROR_SUCCESS);
    if (c.media) CombinedMedia({u"Plain"}, {300});
    const DWORD size = Ask(DC_BINS, nullptr, c.old);
    // The size is the larger of the core count and the trays plus media. One tray against 4 gives
    // 4, with three cleared slots after the 7.
    ASSERT_EQ(size, c.bins.size());
    // One slot more than the size query asked for: nothing may land there.
    std::vector<WORD> bins(size + 1, kCore);
    // In the third case the core count is 3, so nothing is cleared although there are four tray
    // records. In the last, 300 + 1000 = 1300 fills the slot that would otherwise be zero.
    EXPECT_EQ(Ask(DC_BINS, bins.data(), c.old), size);
    EXPECT_EQ(std::vector<WORD>(bins.begin(), bins.begin() + size), c.bins);
    EXPECT_EQ(bins[size], kCore);

    // The names agree: the slots that have no tray are empty.
    std::vector<WCHAR> names((size + 1) * kCchBinName, u'X');
    EXPECT_EQ(Ask(DC_BINNAMES, names.data(), c.old), size);
    // Ids and names must agree slot by slot: a zero id goes with an empty name, and a real id with
    // a non-empty one.
    for (DWORD i = 0; i < size; ++i) EXPECT_EQ(Slot(names, i).empty(), c.bins[i] == 0) << i;
    EXPECT_EQ(names[size * kCchBinName], u'X');
  }
}

TEST_F(DeviceCaps, TheFillsStayInsideWhatTheSizeQueryCounted) {
  // The table's leading unit is the core driver's format; the stored device mode's
  // language, which may come from another printer, must not make the count and the fill
  // read the table differently.
  struct Case {
    const char* what;
    bool postScriptDriver;
    DWORD storedPdl;
    bool leadingUnit;
  };
  // The PostScript cases have to stay last, because RunUnderPostScript changes the printer and
  // nothing in the loop changes it back.
  const Case cases[] = {
      {"raster driver", false, 2, false},
      {"raster driver, device mode of a PostScript printer", false, 3, true},
      {"PostScript driver", true, 3, true},
      {"PostScript driver, device mode of a raster printer", true, 2, true},
  };
  constexpr WORD kGuard = 0xEEEE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.postScriptDriver) RunUnderPostScript();
    Complete();
    stored_.dwPdlType = c.storedPdl;
    // The leading unit is one zero 16-bit value before the first entry. The entries themselves
    // have the same layout as those from TrayForms, which cannot write that unit.
    Bytes table = c.leadingUnit ? Bytes{0, 0} : Bytes{};
    for (const char16_t* tray : {u"Tray 1", u"Tray 2", u"Manual Feed"}) {
      for (const char16_t* s : {tray, u"Letter"}) {
        Bytes u = Utf16(s);
        table.insert(table.end(), u.begin(), u.end());
        table.insert(table.end(), {0, 0});
      }
      table.insert(table.end(), {0, 0, 0, 0});
    }
    ASSERT_EQ(SetData(u"PrinterDriverData", u"TrayFormTable", REG_BINARY, table.data(),
                      static_cast<DWORD>(table.size())),
              ERROR_SUCCESS);
    CombinedMedia({u"Plain", u"Glossy", u"Heavy"}, {257, 258, 259});

    const DWORD bins = Ask(DC_BINS, nullptr, 4);
    // Four spare slots follow the counted ones. If the fill read more entries than the size query
    // did, the extra ids would overwrite the guard values.
    std::vector<WORD> ids(bins + 4, kGuard);
    EXPECT_EQ(Ask(DC_BINS, ids.data(), 4), bins) << "the count and the fill agree";
    EXPECT_EQ(std::vector<WORD>(ids.begin() + bins, ids.end()), std::vector<WORD>(4, kGuard));

    const DWORD names = Ask(DC_BINNAMES, nullptr, 4);
    // Both capabilities must report the same number, since a caller matches ids with names by
    // position.
    EXPECT_EQ(names, bins);
    std::vector<WCHAR> slots((names + 4) * kCchBinName, u'X');
    EXPECT_EQ(Ask(DC_BINNAMES, slots.data(), 4), names);
    EXPECT_EQ(std::vector<WCHAR>(slots.begin() + names * kCchBinName, slots.end()),
              std::vector<WCHAR>(4 * kCchBinName, u'X'));
  }
}

TEST_F(DeviceCaps, BinNamesKeepTheCoreDriversWhenTheTableIsLonger) {
  Complete();
  TrayForms({u"Tray 1", u"Tray 2", u"Tray 3", u"Manual Feed"});
  std::vector<WCHAR> names(3 * kCchBinName, 0);
  // Puts one letter in each slot, A, B and C; the zeros around it end each name.
  for (int i = 0; i < 3; ++i) names[static_cast<size_t>(i) * kCchBinName] = static_cast<WCHAR>(u'A' + i);
  EXPECT_EQ(Ask(DC_BINNAMES, nullptr, 3), 4u);
  // The size query reports the four table entries, but a buffer of three slots cannot hold them.
  // The fill then returns 3 and leaves the core driver's names untouched, without even the leading
  // space.
  EXPECT_EQ(Ask(DC_BINNAMES, names.data(), 3), 3u);
  EXPECT_EQ(Slot(names, 0), u"A");
  EXPECT_EQ(Slot(names, 2), u"C");
}

TEST_F(DeviceCaps, BinNamesAreCutToTheirSlots) {
  Complete();
  std::u16string longName(40, u'L');
  TrayForms({longName, u"Tray 2"});
  std::vector<WCHAR> names(4 * kCchBinName, 0);
  // The longest name that still leaves room for the terminator in its slot.
  std::u16string coreFirst(kCchBinName - 1, u'F');
  std::memcpy(names.data(), coreFirst.data(), coreFirst.size() * 2);
  EXPECT_EQ(Ask(DC_BINNAMES, names.data(), 4), 4u);
  // With the added space, a name has room for 22 more characters before the terminator. The 23 F's
  // lose one and the 40 L's lose 18.
  EXPECT_EQ(Slot(names, 0), u" " + std::u16string(22, u'F'));
  EXPECT_EQ(Slot(names, 1), u" " + std::u16string(22, u'L'));
  // No combined media: the slots after the table up to the core driver's count are cleared.
  EXPECT_EQ(Slot(names, 2), u"");
  EXPECT_EQ(Slot(names, 3), u"");
}

TEST_F(DeviceCaps, PrintQualitiesStandForResolutionsWhenTheModelAsks) {
  ImagePathScope image(u"C:\\Program Files\\App\\winword.exe");
  // Room for four pairs, so the later query with a count of 4 stays inside the array.
  LONG pairs[8] = {300, 300, 600, 600, 1200, 1200, 0, 0};
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, pairs, 3), 3u);
  EXPECT_EQ(pairs[0], 300);  // not asked for
  ASSERT_EQ(SetDword(u"ReportPQToApplication", 1), ERROR_SUCCESS);
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, nullptr, 3), 3u);
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, pairs, 3), 3u);
  // The qualities go in by position, from -4 (high) through -3 (medium) to -2 (low), whatever
  // resolution stood there: the 300 dpi pair becomes -4.
  EXPECT_EQ(std::vector<LONG>(pairs, pairs + 6), (std::vector<LONG>{-4, -4, -3, -3, -2, -2}));
  // There are three qualities to give, and a count of 4 fails with -1 seen as a DWORD. A smaller
  // count, as in the next line, is accepted.
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, pairs, 4), 0xFFFFFFFFu);
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, pairs, 1), 1u);

  // The same query that worked for the application fails when the process is the spooler.
  image.Set(u"C:\\Windows\\System32\\spoolsv.exe");
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, pairs, 3), 0xFFFFFFFFu);
}

TEST_F(DeviceCaps, PrintRateFromTheDeviceAnswers) {
  ASSERT_EQ(SetDword(u"printRate", 42), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(u"printPagesPerMinute", 38), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(u"updatePPM", 0), ERROR_SUCCESS);
  // While updatePPM is 0 the stored rates are ignored and the core driver's 35 stands. Once it is
  // 1, each capability reads its own value: printRate gives 42 and printPagesPerMinute gives 38.
  EXPECT_EQ(Ask(DC_PRINTRATE, nullptr, 35), 35u);
  ASSERT_EQ(SetDword(u"updatePPM", 1), ERROR_SUCCESS);
  EXPECT_EQ(Ask(DC_PRINTRATE, nullptr, 35), 42u);
  EXPECT_EQ(Ask(DC_PRINTRATEPPM, nullptr, 35), 38u);
  DWORD out = 0;
  // With an output buffer the core driver's answer stays, even though updatePPM is still 1.
  EXPECT_EQ(Ask(DC_PRINTRATE, &out, 35), 35u);
}

TEST_F(DeviceCaps, UserDefinedMediaNameThePlaceholders) {
  g_userMedia = {u"Photo Satin", u"Canvas"};
  std::vector<WCHAR> names(4 * kCchMediaTypeName, 0);
  const char16_t* initial[] = {u"Plain", u" ", u"Glossy", u" "};
  // Copies the characters without a terminator; the zeroed buffer supplies it.
  for (size_t i = 0; i < 4; ++i)
    std::memcpy(names.data() + i * kCchMediaTypeName, initial[i], (std::char_traits<char16_t>::length(initial[i])) * 2);
  EXPECT_EQ(Ask(DC_MEDIATYPENAMES, names.data(), 4), 4u);
  EXPECT_EQ(Slot(names, 1, kCchMediaTypeName), u" ");  // not before the installation ends
  Complete();
  EXPECT_EQ(Ask(DC_MEDIATYPENAMES, names.data(), 4), 4u);
  EXPECT_EQ(Slot(names, 0, kCchMediaTypeName), u"Plain");
  // The user-defined names replace the blank entries in order, the first at slot 1 and the second
  // at slot 3, while the ordinary names keep their places.
  EXPECT_EQ(Slot(names, 1, kCchMediaTypeName), u"Photo Satin");
  EXPECT_EQ(Slot(names, 3, kCchMediaTypeName), u"Canvas");
}

TEST(HostProcessFileName, SplitsAtBackslashesAndCommas) {
  WCHAR name[MAX_PATH];
  ImagePathScope image(u"C:\\Windows\\rundll32.exe,PrintUIEntry");
  GetHostProcessFileName(name, MAX_PATH);
  // The text after the last separator of either kind is the name, so the comma wins here over the
  // backslash before rundll32.exe.
  EXPECT_EQ(std::u16string(name), u"PrintUIEntry");
  image.Set(u"C:\\Windows\\System32\\spoolsv.exe");
  GetHostProcessFileName(name, MAX_PATH);
  EXPECT_EQ(std::u16string(name), u"spoolsv.exe");
}

}  // namespace
