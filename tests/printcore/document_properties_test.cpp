// DocumentPropertiesW and AdvancedDocumentPropertiesW as applications call them: through
// the spooler, the printer's driver module and the core driver.
#include <cstring>

#include "platform/host/propsheet.h"
#include "printcore/core_driver.h"
#include "printcore/driver_devmode.h"
#include "printcore/installed_printer.h"

namespace kvtest {
namespace {

using kv::printcore::CorePartSize;

// Every test installs the printer first, with or without the fake plug-in, then asks for the size
// and calls again with a buffer of that size. A returned device mode is the public part followed
// by the core driver's part and, with the plug-in, the plug-in's part. Requests are built as bare
// public parts whose dmFields names what to merge, and the results are read back through the
// public fields. Prompting calls need a queued script to press the sheet's button.
class DocumentPropertiesTest : public InstalledPrinterTest {
 protected:
  LONG Size() { return DocumentPropertiesW(nullptr, printer_, NameW(), nullptr, nullptr, 0); }
  std::vector<uint8_t> Out(PDEVMODEW in = nullptr, DWORD mode = DM_OUT_BUFFER | DM_IN_BUFFER, LONG* answer = nullptr) {
    // The fill is not zero, so a field the driver leaves unwritten is not mistaken for one it set
    // to zero.
    std::vector<uint8_t> out(static_cast<size_t>(Size()), 0xCD);
    LONG r = DocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(out.data()), in, mode);
    if (answer != nullptr) *answer = r;
    // 1 is IDOK. A failure is recorded here but the buffer is still returned, so the caller's
    // checks run too.
    EXPECT_EQ(1, r) << GetLastError();
    return out;
  }
  static DEVMODEW* Public(std::vector<uint8_t>& dm) { return reinterpret_cast<DEVMODEW*>(dm.data()); }
  // A bare public part from an application: only the fields it names.
  static DEVMODEW Bare(DWORD fields) {
    // Everything else is zero, including dmDriverExtra, so no private parts are claimed to follow.
    DEVMODEW dm{};
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmFields = fields;
    return dm;
  }
};

TEST_F(DocumentPropertiesTest, TheSizeCountsThePublicPartTheCorePartAndThePluginsPart) {
  Install(PluginKind::Fake);
  // The same description is loaded apart from the spooler, to work out the expected size
  // independently.
  auto sample = kv::printcore::CoreDriver::Load(std::filesystem::path(KV_SOURCE_DIR) /
                                                "samples/drivers/kvpcl6/kv4200.gpd");
  const LONG core = static_cast<LONG>(sizeof(DEVMODEW) + CorePartSize(sample->description()));
  EXPECT_EQ(core + 64, Size());
  // The fixture is taken down and set up by hand so the second installation starts afresh; the
  // framework's own TearDown then matches this second SetUp.
  TearDown();
  SetUp();
  Install(PluginKind::None);
  EXPECT_EQ(core, Size());
}

TEST_F(DocumentPropertiesTest, OutGivesThePrintersSettingsAndInMergesTheCallersFields) {
  Install(PluginKind::Fake);
  std::vector<uint8_t> dm = Out(nullptr, DM_OUT_BUFFER);
  EXPECT_EQ(std::u16string(Name()), std::u16string(Public(dm)->dmDeviceName));
  EXPECT_EQ(DMPAPER_LETTER, Public(dm)->dmPaperSize);
  EXPECT_EQ(static_cast<size_t>(Size()), sizeof(DEVMODEW) + Public(dm)->dmDriverExtra);
  // The plug-in's part comes last, so its 64 bytes are found by counting back from the end.
  auto* part = reinterpret_cast<FakePart*>(dm.data() + dm.size() - 64);
  EXPECT_EQ(0x11u, part->mark);

  DEVMODEW in = Bare(DM_PAPERSIZE | DM_ORIENTATION);
  in.dmPaperSize = DMPAPER_A4;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  DEVMODEW copy = in;
  std::vector<uint8_t> merged = Out(&in);
  EXPECT_EQ(0, std::memcmp(&copy, &in, sizeof(in))) << "the input is not written";
  EXPECT_EQ(DMPAPER_A4, Public(merged)->dmPaperSize);
  // The input gave only the paper's number, yet the form name follows it, so the two fields name
  // the same paper.
  EXPECT_EQ(std::u16string(u"A4"), std::u16string(Public(merged)->dmFormName));
  EXPECT_EQ(DMORIENT_LANDSCAPE, Public(merged)->dmOrientation);
  EXPECT_EQ(600, Public(merged)->dmPrintQuality) << "what the input does not name stays";

  // A full device mode of the driver goes round unchanged.
  std::vector<uint8_t> again = Out(Public(merged));
  // The whole buffers are compared, so the private parts must come back byte for byte as well.
  EXPECT_EQ(merged, again);
}

TEST_F(DocumentPropertiesTest, ThePrintersStoredDefaultsAreTheStartingPoint) {
  Install(PluginKind::None);
  std::vector<uint8_t> dm = Out(nullptr, DM_OUT_BUFFER);
  Public(dm)->dmDuplex = DMDUP_VERTICAL;
  // Level 8 carries a pointer to the printer's default device mode for all users, so dm has to
  // stay alive through the call.
  PRINTER_INFO_8W global{Public(dm)};
  ASSERT_TRUE(SetPrinterW(printer_, 8, reinterpret_cast<LPBYTE>(&global), 0)) << GetLastError();
  std::vector<uint8_t> now = Out(nullptr, DM_OUT_BUFFER);
  EXPECT_EQ(DMDUP_VERTICAL, Public(now)->dmDuplex);

  // DM_OUT_DEFAULT makes the result the user's default.
  DEVMODEW in = Bare(DM_COPIES);
  in.dmCopies = 4;
  // The returned buffer is dropped; the call is made to store the user's default.
  Out(&in, DM_IN_BUFFER | DM_OUT_BUFFER | DM_OUT_DEFAULT);
  std::vector<uint8_t> mine = Out(nullptr, DM_OUT_BUFFER);
  EXPECT_EQ(4, Public(mine)->dmCopies);
  // The duplex choice from the printer's default survives, because the four copies were merged
  // over it before the result was stored.
  EXPECT_EQ(DMDUP_VERTICAL, Public(mine)->dmDuplex);
}

TEST_F(DocumentPropertiesTest, APromptShowsTheSheetAndOkAnswersOk) {
  Install(PluginKind::None);
  DEVMODEW in = Bare(DM_COLOR);
  in.dmColor = DMCOLOR_MONOCHROME;
  auto ok = [](HWND sheet) { kv::host::PressSheetButton(sheet, PSBTN_OK); };
  // The script has to be queued first, since the call shows the sheet and returns only once it is
  // closed.
  kv::host::QueueSheetScript(ok);
  std::vector<uint8_t> dm = Out(&in, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
  EXPECT_EQ(DMCOLOR_MONOCHROME, Public(dm)->dmColor);

  std::vector<uint8_t> advanced(static_cast<size_t>(Size()));
  // Without an output buffer this only answers the size and shows no sheet, so no script is queued
  // for it.
  EXPECT_EQ(Size(), AdvancedDocumentPropertiesW(nullptr, printer_, NameW(), nullptr, nullptr));
  kv::host::QueueSheetScript(ok);
  EXPECT_EQ(1, AdvancedDocumentPropertiesW(nullptr, printer_, NameW(), reinterpret_cast<PDEVMODEW>(advanced.data()),
                                           &in));
  EXPECT_EQ(DMCOLOR_MONOCHROME, Public(advanced)->dmColor);
}

TEST_F(DocumentPropertiesTest, FailuresAnswerBelowZeroWithTheReason) {
  Install(PluginKind::None);
  std::vector<uint8_t> out(static_cast<size_t>(Size()));
  DEVMODEW bad = Bare(DM_COPIES);
  // 40 bytes do not even cover dmDeviceName, which takes 64, so no field can be read from this
  // input.
  bad.dmSize = 40;
  struct Case {
    const char* name;
    HANDLE printer;
    LPWSTR device;
    PDEVMODEW output;
    PDEVMODEW input;
    DWORD mode;
    DWORD error;
  };
  const Case cases[] = {
      {"no output buffer", printer_, NameW(), nullptr, nullptr, DM_OUT_BUFFER, ERROR_INVALID_PARAMETER},
      {"an unreadable input", printer_, NameW(), reinterpret_cast<PDEVMODEW>(out.data()), &bad,
       DM_IN_BUFFER | DM_OUT_BUFFER, ERROR_INVALID_PARAMETER},
      {"an unknown printer", nullptr, const_cast<LPWSTR>(u"Nowhere"), reinterpret_cast<PDEVMODEW>(out.data()), nullptr,
       DM_OUT_BUFFER, ERROR_INVALID_PRINTER_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the error first makes sure the code read below comes from this call and not from an
    // earlier row.
    SetLastError(0);
    EXPECT_LT(DocumentPropertiesW(nullptr, c.printer, c.device, c.output, c.input, c.mode), 0);
    EXPECT_EQ(c.error, GetLastError());
  }
  // Without a handle the printer is opened by its name.
  EXPECT_EQ(Size(), DocumentPropertiesW(nullptr, nullptr, NameW(), nullptr, nullptr, 0));
}

}  // namespace
}  // namespace kvtest
