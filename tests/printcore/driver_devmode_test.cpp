// The core driver's device modes over the sample description: the public fields it
// writes, the fields it takes from an incoming device mode, the parts it finds in one, and
// its own private part.
#include <cstring>
#include <functional>

#include "printcore/driver_devmode.h"
#include "printcore/printcore_fixture.h"

namespace kv::printcore {
namespace {

using testing::SampleDriver;

// Settings, an option index for each feature plus a set of document values, are turned into device
// mode bytes and back, and the results checked against the sample description. Public fields go
// out through WritePublicPart and come in through ReadPublicPart; SplitDevmode finds the private
// parts, and WriteCorePart and ReadCorePart carry the full selections. TakePublicChanges compares
// two public parts and takes only the differences. Indexes mean something only with the
// description they were made from, so checks go through option keywords, and the features named
// must exist in that description.
std::string Selected(const PrinterDescription& desc, const Settings& s, const char* feature) {
  int f = desc.FindFeature(feature);
  return desc.features[static_cast<size_t>(f)].options[static_cast<size_t>(s.Get(f))].keyword;
}

class DriverDevmodeTest : public ::testing::Test {
 protected:
  void SetUp() override { driver_ = SampleDriver(); }
  const PrinterDescription& desc() { return driver_->description(); }
  // Each call makes new settings, so a test can change its own without touching another row's.
  Settings Defaults() { return Settings(desc()); }
  DEVMODEW DefaultPublic() {
    DEVMODEW dm;
    WritePublicPart(desc(), Defaults(), u"KV4200", 0, dm);
    return dm;
  }
  std::shared_ptr<CoreDriver> driver_;
};

TEST_F(DriverDevmodeTest, TheDefaultsAreTheDescriptionsInThePublicFields) {
  DEVMODEW dm = DefaultPublic();
  EXPECT_EQ(std::u16string(u"KV4200"), std::u16string(dm.dmDeviceName));
  EXPECT_EQ(DM_SPECVERSION, dm.dmSpecVersion);
  EXPECT_EQ(kCoreDriverVersion, dm.dmDriverVersion);
  EXPECT_EQ(sizeof(DEVMODEW), dm.dmSize);
  // The mask is compared whole, so a bit too many fails just as a missing one does.
  EXPECT_EQ(static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                               DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION |
                               DM_TTOPTION | DM_COLLATE | DM_FORMNAME | DM_NUP | DM_ICMMETHOD | DM_ICMINTENT |
                               DM_MEDIATYPE),
            dm.dmFields);
  EXPECT_EQ(DMORIENT_PORTRAIT, dm.dmOrientation);
  EXPECT_EQ(DMPAPER_LETTER, dm.dmPaperSize);
  EXPECT_EQ(std::u16string(u"Letter"), std::u16string(dm.dmFormName));
  EXPECT_EQ(2159, dm.dmPaperWidth);  // 8.5 inches
  EXPECT_EQ(2794, dm.dmPaperLength);
  EXPECT_EQ(DMBIN_AUTO, dm.dmDefaultSource);
  EXPECT_EQ(600, dm.dmPrintQuality);
  EXPECT_EQ(600, dm.dmYResolution);
  EXPECT_EQ(DMCOLOR_COLOR, dm.dmColor);
  EXPECT_EQ(DMDUP_SIMPLEX, dm.dmDuplex);
  EXPECT_EQ(DMCOLLATE_TRUE, dm.dmCollate);
  // 257 is the first number above DMMEDIA_USER (256), so the default medium is one the driver
  // numbers itself.
  EXPECT_EQ(257u, dm.dmMediaType);
  EXPECT_EQ(1, dm.dmCopies);
  EXPECT_EQ(100, dm.dmScale);
  EXPECT_EQ(DMTT_SUBDEV, dm.dmTTOption);
  EXPECT_EQ(static_cast<DWORD>(DMICMMETHOD_NONE), dm.dmICMMethod);
  EXPECT_EQ(static_cast<DWORD>(DMICM_SATURATE), dm.dmICMIntent);
}

TEST_F(DriverDevmodeTest, IncomingPublicFieldsSelectWhatTheDescriptionKnows) {
  // Each row starts from a complete default public part with dmFields cleared, so only the bits a
  // row sets bring its fields into play. A row checks an option by keyword, a document value, or
  // both.
  struct Case {
    const char* name;
    std::function<void(DEVMODEW&)> set;  // on a device mode whose dmFields is empty
    const char* feature;                 // null: check a value instead
    const char* option;
    std::function<bool(const DocumentValues&)> values = nullptr;
  };
  // Requests the description cannot meet leave the default: tray 259 is not installed, so InputBin
  // stays Auto, and 720 dpi does not exist, so Resolution stays 600dpi. The quality names are
  // relative: high gives 1200dpi and draft 300dpi, the ends of the list. Numbers out of range are
  // held to the nearest limit, as 2000 copies become 999 and 0 becomes 1.
  const Case cases[] = {
      {"landscape", [](DEVMODEW& d) { d.dmFields = DM_ORIENTATION; d.dmOrientation = DMORIENT_LANDSCAPE; },
       "Orientation", "LANDSCAPE_CC90"},
      {"paper by number", [](DEVMODEW& d) { d.dmFields = DM_PAPERSIZE; d.dmPaperSize = DMPAPER_A4; }, "PaperSize", "A4"},
      {"paper by form name, any case", [](DEVMODEW& d) {
         d.dmFields = DM_PAPERSIZE | DM_FORMNAME;
         // Zero names no paper, so the form name has to decide although the bit for the number is
         // set.
         d.dmPaperSize = 0;
         // 12 bytes are the five letters and the null, at two bytes each.
         std::memcpy(d.dmFormName, u"legal", 12);
       }, "PaperSize", "LEGAL"},
      {"a form name without terminator", [](DEVMODEW& d) {
         d.dmFields = DM_FORMNAME;
         // All 32 characters are filled, leaving no null inside the array.
         for (WCHAR& c : d.dmFormName) c = u'A';
         // dmLogPixels follows dmFormName directly in the structure, and 0x41 is the letter A. A
         // read that ran past the name would find one more letter there instead of an end. The
         // name matches no paper, so Letter stays.
         d.dmLogPixels = 0x41;
       }, "PaperSize", "LETTER"},
      {"paper by its size", [](DEVMODEW& d) {
         d.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
         // These are the nominal A4 measures, while the description's own units give a width of
         // 2099, so the match has to allow a small difference.
         d.dmPaperWidth = 2100;
         d.dmPaperLength = 2970;
       }, "PaperSize", "A4"},
      {"custom size", [](DEVMODEW& d) {
         d.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
         // With this number the width and length are taken as a custom size and kept in the
         // document values, next to the CUSTOMSIZE option.
         d.dmPaperSize = DMPAPER_USER;
         d.dmPaperWidth = 1500;
         d.dmPaperLength = 2000;
       }, "PaperSize", "CUSTOMSIZE", [](const DocumentValues& v) { return v.customWidth == 1500 && v.customLength == 2000; }},
      {"custom size held to its limits", [](DEVMODEW& d) {
         d.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
         d.dmPaperSize = DMPAPER_USER;
         // The width is cut to 2159, 8.5 inches, and the length raised to 1270, 5 inches; each
         // side is limited on its own.
         d.dmPaperWidth = 5000;
         d.dmPaperLength = 100;
       }, "PaperSize", "CUSTOMSIZE", [](const DocumentValues& v) { return v.customWidth == 2159 && v.customLength == 1270; }},
      {"a tray", [](DEVMODEW& d) { d.dmFields = DM_DEFAULTSOURCE; d.dmDefaultSource = 258; }, "InputBin", "Tray2"},
      {"a tray not installed", [](DEVMODEW& d) { d.dmFields = DM_DEFAULTSOURCE; d.dmDefaultSource = 259; },
       "InputBin", "Auto"},
      {"a resolution", [](DEVMODEW& d) { d.dmFields = DM_PRINTQUALITY; d.dmPrintQuality = 1200; }, "Resolution", "1200dpi"},
      {"high quality", [](DEVMODEW& d) { d.dmFields = DM_PRINTQUALITY; d.dmPrintQuality = DMRES_HIGH; },
       "Resolution", "1200dpi"},
      {"draft quality", [](DEVMODEW& d) { d.dmFields = DM_PRINTQUALITY; d.dmPrintQuality = DMRES_DRAFT; },
       "Resolution", "300dpi"},
      {"a resolution it lacks", [](DEVMODEW& d) { d.dmFields = DM_PRINTQUALITY; d.dmPrintQuality = 720; },
       "Resolution", "600dpi"},
      {"monochrome", [](DEVMODEW& d) { d.dmFields = DM_COLOR; d.dmColor = DMCOLOR_MONOCHROME; }, "ColorMode", "Monochrome"},
      {"short edge", [](DEVMODEW& d) { d.dmFields = DM_DUPLEX; d.dmDuplex = DMDUP_HORIZONTAL; }, "Duplex", "HORIZONTAL"},
      {"uncollated", [](DEVMODEW& d) { d.dmFields = DM_COLLATE; d.dmCollate = DMCOLLATE_FALSE; }, "Collate", "OFF"},
      {"a media type", [](DEVMODEW& d) { d.dmFields = DM_MEDIATYPE; d.dmMediaType = 2; }, "MediaType", "TRANSPARENCY"},
      {"a field whose bit is clear", [](DEVMODEW& d) { d.dmOrientation = DMORIENT_LANDSCAPE; }, "Orientation", "PORTRAIT"},
      {"a field beyond dmSize", [](DEVMODEW& d) {
         // dmMediaType lies past this size, so its bit does not count even though memory behind it
         // holds a value.
         d.dmSize = kMinPublicSize;
         d.dmFields = DM_MEDIATYPE | DM_COLOR;
         d.dmMediaType = 2;
         d.dmColor = DMCOLOR_MONOCHROME;
       }, "MediaType", "PLAIN"},
      {"too many copies", [](DEVMODEW& d) { d.dmFields = DM_COPIES; d.dmCopies = 2000; }, nullptr, nullptr,
       [](const DocumentValues& v) { return v.copies == 999; }},
      {"no copies", [](DEVMODEW& d) { d.dmFields = DM_COPIES; d.dmCopies = 0; }, nullptr, nullptr,
       [](const DocumentValues& v) { return v.copies == 1; }},
      {"a scale below the least", [](DEVMODEW& d) { d.dmFields = DM_SCALE; d.dmScale = 10; }, nullptr, nullptr,
       [](const DocumentValues& v) { return v.scale == kScaleMin; }},
      {"download fonts", [](DEVMODEW& d) { d.dmFields = DM_TTOPTION; d.dmTTOption = DMTT_DOWNLOAD; }, nullptr, nullptr,
       [](const DocumentValues& v) { return v.trueType == 1; }},
      {"ICM by the host", [](DEVMODEW& d) { d.dmFields = DM_ICMMETHOD; d.dmICMMethod = DMICMMETHOD_SYSTEM; }, nullptr,
       nullptr, [](const DocumentValues& v) { return v.icmMethod == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DEVMODEW dm = DefaultPublic();
    // The fields keep their default values but none is announced, so a reader that ignored the
    // bits would show in the last rows' results.
    dm.dmFields = 0;
    c.set(dm);
    Settings s = Defaults();
    ReadPublicPart(desc(), dm, s);
    if (c.feature != nullptr) {
      EXPECT_EQ(c.option, Selected(desc(), s, c.feature));
    }
    // A row without a value check leaves the function empty, and an empty std::function tests
    // false.
    if (c.values) {
      EXPECT_TRUE(c.values(s.Values()));
    }
  }
}

TEST_F(DriverDevmodeTest, ThePartsOfAnIncomingDeviceModeAreFoundOnlyWhereTheyFit) {
  const size_t core = CorePartSize(desc());
  // A public part, the core part, and a plug-in part of 16 bytes.
  auto make = [&](WORD publicSize) {
    // The private bytes start at the given public size, not at sizeof(DEVMODEW), so the same
    // helper can build a shorter, older form.
    std::vector<uint8_t> bytes(publicSize + core + 16, 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    DEVMODEW pub = DefaultPublic();
    // For a shorter public part only the bytes that fit are copied, so the core part's place is
    // not overrun.
    std::memcpy(bytes.data(), &pub, std::min<size_t>(publicSize, sizeof(pub)));
    // Both sizes are set after the copy, which has just written the full-length values over them.
    dm->dmSize = publicSize;
    dm->dmDriverExtra = static_cast<WORD>(core + 16);
    WriteCorePart(desc(), Defaults(), bytes.data() + publicSize);
    // The first number is the size of the whole plug-in part: 12 bytes of header and 4 of data.
    OEM_DMEXTRAHEADER h{16, 0x4B565549, 7};
    std::memcpy(bytes.data() + publicSize + core, &h, sizeof(h));
    return bytes;
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    size_t available;  // 0: the bytes there are
    // These are the expected answers: whether the split succeeds at all, whether the core part is
    // recognised, and how many plug-in parts are found.
    bool readable;
    bool core;
    size_t blocks;
  };
  auto pub = [](std::vector<uint8_t>& b) { return reinterpret_cast<DEVMODEW*>(b.data()); };
  // The damage reaches different depths. A public part that is too small, or private bytes claimed
  // one past the end, makes the whole device mode unreadable. An unrecognised or oversized core
  // part leaves the public part usable, but the plug-in parts behind it are not looked for. A
  // plug-in header of size 4, less than its own 12 bytes, costs only that part.
  const Case cases[] = {
      {"as made", [](std::vector<uint8_t>&) {}, 0, true, true, 1},
      {"a public part too small", [&](std::vector<uint8_t>& b) { pub(b)->dmSize = 60; }, 0, false, false, 0},
      {"private parts running past the end", [&](std::vector<uint8_t>& b) { pub(b)->dmDriverExtra += 1; }, 0, false,
       false, 0},
      {"another driver's private data", [&](std::vector<uint8_t>& b) { b[sizeof(DEVMODEW)] ^= 0xFF; }, 0, true, false, 0},
      {"a plug-in header of a size below its own",
       [&](std::vector<uint8_t>& b) { b[sizeof(DEVMODEW) + core] = 4; }, 0, true, true, 0},
      {"a core part claiming more than there is",
       [&](std::vector<uint8_t>& b) { reinterpret_cast<CoreDevmodeHeader*>(b.data() + sizeof(DEVMODEW))->wSize = 4000; },
       0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = make(sizeof(DEVMODEW));
    c.change(bytes);
    DevmodeParts parts;
    // The split must be told the real length of the buffer, because the sizes inside the device
    // mode are the very thing being checked.
    ASSERT_EQ(c.readable, SplitDevmode(pub(bytes), c.available ? c.available : bytes.size(), parts));
    EXPECT_EQ(c.core, parts.core != nullptr);
    EXPECT_EQ(c.blocks, parts.blocks.size());
  }
  // An older, shorter public part: the private parts follow at its dmSize.
  std::vector<uint8_t> old = make(188);
  DevmodeParts parts;
  ASSERT_TRUE(SplitDevmode(pub(old), old.size(), parts));
  ASSERT_NE(nullptr, parts.core);
  // A fixed offset of sizeof(DEVMODEW) would miss the core part here; dmSize is what locates it.
  EXPECT_EQ(old.data() + 188, reinterpret_cast<const uint8_t*>(parts.core));
  ASSERT_EQ(1u, parts.blocks.size());
  // The offset counts from the start of the device mode, not from the start of the private parts.
  EXPECT_EQ(188 + core, parts.blocks[0].offset);
}

TEST_F(DriverDevmodeTest, TheCorePartCarriesTheDocumentsSelections) {
  Settings s = Defaults();
  s.Set(desc().FindFeature("PaperSize"), desc().features[static_cast<size_t>(desc().FindFeature("PaperSize"))].FindOption("A5"));
  // The option is chosen by index here; the check on the damaged part below shows its keyword,
  // ICM.
  s.Set(desc().FindFeature("KVInputColorSpace"), 3);
  s.Values().pagesPerSheet = 2;
  s.Values().halftoning = 3;
  std::vector<uint8_t> part(CorePartSize(desc()));
  // A size that is a multiple of four keeps a plug-in part placed behind it aligned for its DWORD
  // header.
  ASSERT_EQ(0u, part.size() % 4);
  WriteCorePart(desc(), s, part.data());
  // This refers into the buffer and copies nothing, so the changes made to the bytes below are
  // seen by the later reads through it.
  const auto& header = *reinterpret_cast<const CoreDevmodeHeader*>(part.data());
  EXPECT_EQ(0, std::memcmp(&header.dwSignature, "UDRV", 4));

  Settings back = Defaults();
  ASSERT_TRUE(ReadCorePart(desc(), header, part.size(), back));
  EXPECT_EQ(s.Selected(), back.Selected());
  EXPECT_EQ(2, back.Values().pagesPerSheet);
  EXPECT_EQ(3, back.Values().halftoning);

  // One index out of range gives that feature its default and keeps the others.
  const size_t paperSlot = sizeof(CoreDevmodeHeader) + 2 + 2 * 1;  // PaperSize is the second document feature
  // The two bytes are one little-endian index, 0x7FFF or 32767, far beyond the paper options.
  part[paperSlot] = 0xFF;
  part[paperSlot + 1] = 0x7F;
  Settings damaged = Defaults();
  // The read still succeeds: a bad index is mended for its feature and does not reject the part.
  ASSERT_TRUE(ReadCorePart(desc(), header, part.size(), damaged));
  EXPECT_EQ("LETTER", Selected(desc(), damaged, "PaperSize"));
  EXPECT_EQ("ICM", Selected(desc(), damaged, "KVInputColorSpace"));

  // The part of another description, or of another version, is not taken.
  auto other = testing::DriverFromText(
      "*Feature: PaperSize\n{\n*DefaultOption: A4\n*Option: A4\n{\n*Name: \"A4\"\n}\n}\n");
  Settings foreign(other->description());
  // The bytes are the same as before; only the description differs, and indexes made for one would
  // pick unrelated options in the other.
  EXPECT_FALSE(ReadCorePart(other->description(), header, part.size(), foreign));
  auto* versioned = reinterpret_cast<CoreDevmodeHeader*>(part.data());
  versioned->wVersion = 0x0200;
  EXPECT_FALSE(ReadCorePart(desc(), *versioned, part.size(), damaged));
}

TEST_F(DriverDevmodeTest, OnlyPublicFieldsWrittenSinceAreTakenBack) {
  // The selections moved on since they were written (A4); a field someone else wrote
  // since is taken, the fields nobody touched leave the selections as they are.
  const int paper = desc().FindFeature("PaperSize");
  // This is the baseline and says Letter, while each row's settings say A4. Changes are judged
  // against the baseline, not the settings: in the copies row the paper still reads Letter in both
  // device modes, so A4 stays and only the copies become 3.
  const DEVMODEW written = DefaultPublic();
  // A difference alone does not count as a change. Paper 9999 differs from the baseline but
  // matches no option, and 5 copies without their bit are not announced, so both rows expect false
  // and untouched settings.
  struct Case {
    const char* what;
    std::function<void(DEVMODEW&)> write;
    bool changed;
    const char* paper;
    int copies;
  } cases[] = {
      {"nothing written", [](DEVMODEW&) {}, false, "A4", 1},
      {"the copies", [](DEVMODEW& d) { d.dmCopies = 3; }, true, "A4", 3},
      {"the paper", [](DEVMODEW& d) { d.dmPaperSize = DMPAPER_LEGAL; }, true, "LEGAL", 1},
      {"a value the description lacks", [](DEVMODEW& d) { d.dmPaperSize = 9999; }, false, "A4", 1},
      {"a field without its bit", [](DEVMODEW& d) { d.dmFields &= ~DWORD{DM_COPIES}; d.dmCopies = 5; }, false, "A4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s = Defaults();
    ASSERT_TRUE(s.Set(paper, desc().features[static_cast<size_t>(paper)].FindOption("A4")));
    // Each row edits a fresh copy, so the baseline stays the same for all of them.
    DEVMODEW now = written;
    c.write(now);
    // The answer tells whether anything was really taken over into the settings.
    EXPECT_EQ(c.changed, TakePublicChanges(desc(), written, now, s));
    EXPECT_EQ(c.paper, Selected(desc(), s, "PaperSize"));
    EXPECT_EQ(c.copies, s.Values().copies);
  }
}

}  // namespace
}  // namespace kv::printcore
