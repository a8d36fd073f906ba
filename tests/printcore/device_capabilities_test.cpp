// DeviceCapabilitiesW answered by the core driver from the sample description, through
// the spooler and the printer's driver module.
#include <cstring>

#include "printcore/core_driver.h"
#include "printcore/driver_devmode.h"
#include "printcore/installed_printer.h"
#include "printcore/printcore_fixture.h"
#include "printcore/printer_driver.h"

namespace kvtest {
namespace {

// Lists are asked for in two calls, one for the count and one for the entries, and single numbers
// in one call. The helpers build on each other: the count sizes a guarded buffer, and name lists
// are then cut into slots of fixed width, where a name ends at its first null or at the slot's
// end. Choices stored in the printer's data change the answers of later queries. The last test
// goes to CoreCapability directly with a small description, to get names that fill or overrun
// their slot.
std::vector<std::u16string> Slots(const std::vector<WCHAR>& out, size_t chars, int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i) {
    const WCHAR* slot = out.data() + static_cast<size_t>(i) * chars;
    size_t n = 0;
    while (n < chars && slot[n] != 0) ++n;
    names.emplace_back(slot, n);
  }
  return names;
}

class DeviceCapabilitiesTest : public InstalledPrinterTest {
 protected:
  void SetUp() override {
    InstalledPrinterTest::SetUp();
    Install(PluginKind::None);
  }
  // With no output buffer a list capability answers its number of entries, and a plain one such as
  // DC_DUPLEX answers its value, so this serves both.
  int Count(WORD cap) { return DeviceCapabilitiesW(kPrinterName, nullptr, cap, nullptr, nullptr); }
  // Asks for the count, then for the entries into a buffer of exactly that many.
  template <typename T>
  std::vector<T> Entries(WORD cap, size_t perEntry = 1) {
    int n = Count(cap);
    EXPECT_GE(n, 0);
    // perEntry is how many T make one entry, and the extra element is the guard. Twelve paper
    // names of 64 characters need 768 WCHARs plus one. A negative count has already failed the
    // expectation and leaves only the guard.
    std::vector<T> out(static_cast<size_t>(n < 0 ? 0 : n) * perEntry + 1, T{});
    T guard{};
    // The pattern is not zero, so a stray terminator written past the entries changes it.
    std::memset(static_cast<void*>(&guard), 0x5A, sizeof(T));
    out.back() = guard;
    EXPECT_EQ(n, DeviceCapabilitiesW(kPrinterName, nullptr, cap, reinterpret_cast<LPWSTR>(out.data()), nullptr));
    // The guard is compared as bytes because T may be a structure such as POINT, which has no
    // equality operator.
    EXPECT_EQ(0, std::memcmp(&out.back(), &guard, sizeof(T))) << "nothing is written past the entries";
    out.pop_back();
    return out;
  }
  std::vector<std::u16string> Names(WORD cap, size_t chars) {
    std::vector<WCHAR> out = Entries<WCHAR>(cap, chars);
    // The guard is already gone here, so the division gives the exact number of slots.
    return Slots(out, chars, static_cast<int>(out.size() / chars));
  }
  void SetPrinterFeatures(const std::vector<std::pair<const char*, const char*>>& choices) {
    auto core = kv::printcore::testing::SampleDriver();
    // The settings start at the description's defaults, so a feature the caller does not name is
    // stored with its default.
    kv::printcore::Settings s(core->description());
    for (auto [feature, option] : choices) {
      int f = core->description().FindFeature(feature);
      ASSERT_GE(f, 0) << feature;
      s.Set(f, core->description().features[static_cast<size_t>(f)].FindOption(option));
    }
    // Only the printer's own features are encoded; the choices of a document travel in the device
    // mode instead.
    std::vector<uint8_t> data = s.Encode(kv::printcore::Scope::Printer);
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
              SetPrinterDataW(printer_, kv::printcore::kPrinterFeaturesValue, REG_BINARY, data.data(),
                              static_cast<DWORD>(data.size())));
  }
};

TEST_F(DeviceCapabilitiesTest, ListsComeFromTheDescription) {
  // The paper lists run in parallel, so an index means the same paper in numbers, names and sizes.
  // 257 and 258 lie above DMPAPER_USER (256), where a driver numbers its own papers; here they are
  // the two borderless ones at indexes 10 and 11.
  EXPECT_EQ((std::vector<WORD>{DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4, DMPAPER_A5, DMPAPER_B5, DMPAPER_EXECUTIVE,
                               DMPAPER_A3, DMPAPER_11X17, DMPAPER_ENV_10, DMPAPER_ENV_DL, 257, 258}),
            Entries<WORD>(DC_PAPERS));
  EXPECT_EQ((std::vector<std::u16string>{u"Letter", u"Legal", u"A4", u"A5", u"B5 (JIS)", u"Executive", u"A3",
                                         u"11x17", u"Envelope #10", u"Envelope DL", u"Letter (Borderless)",
                                         u"A4 (Borderless)"}),
            Names(DC_PAPERNAMES, 64));
  std::vector<POINT> sizes = Entries<POINT>(DC_PAPERSIZE);
  ASSERT_EQ(12u, sizes.size());
  // Sizes are in tenths of a millimetre, 254 to the inch: 8.5 x 254 = 2159 and 11 x 254 = 2794.
  EXPECT_EQ(2159, sizes[0].x);
  EXPECT_EQ(2794, sizes[0].y);
  EXPECT_EQ(2099, sizes[2].x);  // A4, from the description's master units
  // A borderless paper has the size of its bordered partner.
  EXPECT_EQ(sizes[0].x, sizes[10].x);
  EXPECT_EQ(sizes[0].y, sizes[10].y);
  EXPECT_EQ(sizes[2].x, sizes[11].x);
  EXPECT_EQ(sizes[2].y, sizes[11].y);
  EXPECT_EQ((std::vector<WORD>{DMBIN_AUTO, 257, 258, DMBIN_MANUAL}), Entries<WORD>(DC_BINS));
  EXPECT_EQ((std::vector<std::u16string>{u"Automatically Select", u"Tray 1", u"Tray 2", u"Manual Feed"}),
            Names(DC_BINNAMES, 24));
  EXPECT_EQ((std::vector<DWORD>{257, 258, 259, 2, 260, 261, 262, 263}), Entries<DWORD>(DC_MEDIATYPES));
  // Index 3 is the entry numbered 2 in the list above, the standard number for transparencies,
  // which keeps its place among the driver's own numbers.
  EXPECT_EQ(u"Transparency", Names(DC_MEDIATYPENAMES, 64)[3]);
  // Each resolution is a pair of horizontal and vertical dots per inch, so three entries fill six
  // values.
  EXPECT_EQ((std::vector<LONG>{300, 300, 600, 600, 1200, 1200}), Entries<LONG>(DC_ENUMRESOLUTIONS, 2));
  EXPECT_EQ((std::vector<DWORD>{1, 2, 4, 6, 9, 16}), Entries<DWORD>(DC_NUP));
  EXPECT_EQ((std::vector<std::u16string>{u"Letter"}), Names(DC_MEDIAREADY, 64));
}

TEST_F(DeviceCapabilitiesTest, SingleAnswers) {
  // The private size depends on the description, so it is only required to be above zero.
  const int extra = DeviceCapabilitiesW(kPrinterName, nullptr, DC_EXTRA, nullptr, nullptr);
  EXPECT_GT(extra, 0);
  struct Case {
    WORD cap;
    int answer;
  };
  // Memory is in kilobytes, so 128 * 1024 means 128 MB. The extents pack the width in the low word
  // and the length in the high word: 3.875 x 254 = 984.25 gives 984, and 17 x 254 gives 4318. The
  // greatest width and length come from two different papers. A capability the driver does not
  // answer gives -1.
  const Case cases[] = {
      {DC_DUPLEX, 1},
      {DC_COLORDEVICE, 1},
      {DC_COPIES, 999},
      {DC_COLLATE, 1},
      {DC_ORIENTATION, 90},
      {DC_SIZE, static_cast<int>(sizeof(DEVMODEW))},
      {DC_DRIVER, kv::printcore::kCoreDriverVersion},
      {DC_VERSION, DM_SPECVERSION},
      {DC_FIELDS, static_cast<int>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                   DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                   DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE | DM_FORMNAME | DM_NUP | DM_ICMMETHOD |
                                   DM_ICMINTENT | DM_MEDIATYPE)},
      {DC_TRUETYPE, DCTT_DOWNLOAD | DCTT_SUBDEV},
      {DC_PRINTRATE, 35},
      {DC_PRINTRATEUNIT, PRINTRATEUNIT_PPM},
      {DC_PRINTRATEPPM, 35},
      {DC_PRINTERMEM, 128 * 1024},
      {DC_STAPLE, 1},
      // From the smallest custom size, 3.875 x 5 inches, to the widest and longest papers,
      // A3 and 11 x 17 inches, in tenths of a millimetre.
      {DC_MINEXTENT, static_cast<int>(MAKELONG(984, 1270))},
      {DC_MAXEXTENT, static_cast<int>(MAKELONG(2969, 4318))},
      {DC_MANUFACTURER, -1},
      {99, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    EXPECT_EQ(c.answer, DeviceCapabilitiesW(kPrinterName, nullptr, c.cap, nullptr, nullptr));
  }
  EXPECT_EQ(-1, DeviceCapabilitiesW(u"Nowhere", nullptr, DC_BINS, nullptr, nullptr));
}

TEST_F(DeviceCapabilitiesTest, ThePrinterSettingsDecideWhatIsInstalled) {
  SetPrinterFeatures({{"DuplexUnit", "NotInstalled"}, {"Tray3", "Installed"}, {"Memory", "512MB"}});
  EXPECT_EQ(0, Count(DC_DUPLEX));
  // The third tray takes 259 and appears before manual feed; the numbers of the other trays do not
  // move.
  EXPECT_EQ((std::vector<WORD>{DMBIN_AUTO, 257, 258, 259, DMBIN_MANUAL}), Entries<WORD>(DC_BINS));
  EXPECT_EQ(512 * 1024, Count(DC_PRINTERMEM));
}

TEST_F(DeviceCapabilitiesTest, NamesLongerThanTheirSlotAreCutAndTerminated) {
  auto core = kv::printcore::testing::DriverFromText(
      "*Feature: InputBin\n{\n*DefaultOption: Big\n*Option: Big\n{\n"
      "*Name: \"A Very Long Tray Name Of Thirty\"\n}\n*Option: Exact\n{\n*Name: \"Twenty-Four Characters!!\"\n}\n}\n");
  kv::printcore::Settings s(core->description());
  DEVMODEW dm;
  kv::printcore::WritePublicPart(core->description(), s, u"X", 0, dm);
  // Two slots of 24 characters and one more to catch an overrun. Filling with a visible character
  // shows up a terminator that was not written.
  std::vector<WCHAR> out(2 * 24 + 1, u'#');
  ASSERT_EQ(2u, kv::printcore::CoreCapability(*core, s, dm, DC_BINNAMES, out.data()));
  // A slot holds 23 characters and the null. The second name has exactly 24, so it loses its last
  // character too; this is the boundary where a copy could fill the slot and leave it
  // unterminated.
  EXPECT_EQ((std::vector<std::u16string>{u"A Very Long Tray Name O", u"Twenty-Four Characters!"}), Slots(out, 24, 2));
  EXPECT_EQ(0, out[23]);
  EXPECT_EQ(0, out[47]);
  EXPECT_EQ(u'#', out[48]);
}

}  // namespace
}  // namespace kvtest
