// HandleOemDevMode: the core driver's four device-mode operations on a printer of the
// spooler, with the fix-ups for the calling application.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/devmode_blocks.h"
#include "core/driver_utility.h"
#include "core/oem_ui_plugin.h"
#include "core/private_devmode.h"
#include "platform/host/modules.h"
#include "platform/host/process.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/registry.h"
#include "platform/winspool.h"
#include "platform/wstr.h"

namespace {

using kvtest::AsDevMode;
using kvtest::MakeBlock;
using kvtest::MakeParam;
using kvtest::MakePublicDevMode;

constexpr char16_t kPrinterName[] = u"KV Test Printer";
constexpr DWORD kOldVersion = 0x00100000;

// A printer of the spooler, a process image and a user, for the life of a test.
class OemDevModeTest : public testing::Test {
 protected:
  void SetUp() override {
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec driver;
    driver.name = u"KV Test Driver";
    driver.driver_file = u"UNIDRV.DLL";
    driver.config_file = u"UNIDRVUI.DLL";
    driver.data_file = u"KVTEST.GPD";
    std::string error;
    ASSERT_TRUE(kv::host::AddDriver(driver, "", &error)) << error;
    kv::host::PrinterSpec printer;
    printer.name = kPrinterName;
    printer.driver = driver.name;
    ASSERT_TRUE(kv::host::AddPrinter(printer, &error)) << error;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(kPrinterName, &printer_, &defaults));
    SetDword(u"CombinedMediaStatus", 0);
    kv::host::SetUserName(u"jane.doe");
    kv::host::SetImagePath(u"C:\\Program Files\\Kelvane\\writer.exe");
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
    if (executable_) kv::host::UnregisterInProcessModule(executable_);
    kv::host::ResetProcessFacts();
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
  }

  void SetDword(const char16_t* name, DWORD value) {
    ASSERT_EQ(SetPrinterDataW(printer_, name, REG_DWORD, reinterpret_cast<LPBYTE>(&value), sizeof(value)),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  void SetAppName(const std::string& name) {
    ASSERT_EQ(
        SetPrinterDataW(printer_, u"AppName", REG_BINARY, reinterpret_cast<LPBYTE>(const_cast<char*>(name.c_str())),
                        static_cast<DWORD>(name.size() + 1)),
        static_cast<DWORD>(ERROR_SUCCESS));
  }
  // The printer data value "AppName" with its type; "-" when there is none.
  std::string AppName(DWORD* type = nullptr) {
    char data[64] = {};
    DWORD t = 0, needed = 0;
    if (GetPrinterDataW(printer_, u"AppName", &t, reinterpret_cast<LPBYTE>(data), sizeof(data) - 1, &needed) !=
        ERROR_SUCCESS)
      return "-";
    if (type) *type = t;
    return std::string(data, needed);
  }

  // The process runs this executable, with a file description in its version resource.
  void RunAs(const std::u16string& path, const std::u16string& description = u"") {
    kv::host::SetImagePath(path);
    if (description.empty()) return;
    kv::host::VersionInfo info;
    info.fixed = kv::host::MakeFixedFileInfo(16, 0, 1, 2);
    info.strings = {{u"FileDescription", description}};
    kv::host::ResourceEntry version{WORD{16}, WORD{1}, WORD{0x0409}, kv::host::BuildVersionResource(info)};
    executable_ = kv::host::RegisterInProcessModule(path, {}, kv::host::BuildResFile({version}));
  }

  // A block of the current version whose settings the test then changes.
  std::vector<uint8_t> CurrentBlock() {
    std::vector<uint8_t> block(kPrivateDevModeSize, 0);
    DEVMODEW pub = MakePublicDevMode();
    OEMDMPARAM param = MakeParam(&pub, &pub, nullptr, block.data(), kPrivateDevModeSize, printer_);
    EXPECT_TRUE(HandleOemDevMode(&utility_, OEMDM_DEFAULT, &param));
    return block;
  }

  BOOL Run(DWORD mode, DEVMODEW* pub_in, DEVMODEW* pub_out, std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    OEMDMPARAM param = MakeParam(pub_in, pub_out, in.data(), out.data(), kPrivateDevModeSize, printer_);
    return HandleOemDevMode(&utility_, mode, &param);
  }

  HANDLE printer_ = nullptr;
  HMODULE executable_ = nullptr;
  CDriverUtility utility_;
};

// ---- Validity of a call -------------------------------------------------------------------

struct CallCase {
  const char* name;
  DWORD mode;
  DWORD cb_size;
  bool printer, module, in, out;
  DWORD buf_size;
  BOOL result;
  DWORD buf_size_after;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CallTest : public OemDevModeTest, public testing::WithParamInterface<CallCase> {};

TEST_P(CallTest, Answers) {
  const CallCase& c = GetParam();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> in = CurrentBlock();
  std::vector<uint8_t> out(kPrivateDevModeSize, 0xCD);
  const std::vector<uint8_t> before = out;
  OEMDMPARAM param = MakeParam(&pub, &pub, c.in ? in.data() : nullptr, c.out ? out.data() : nullptr, c.buf_size,
                               c.printer ? printer_ : nullptr);
  param.cbSize = c.cb_size;
  if (!c.module) param.hModule = nullptr;
  EXPECT_EQ(HandleOemDevMode(&utility_, c.mode, &param), c.result);
  EXPECT_EQ(param.cbBufSize, c.buf_size_after);
  if (!c.result) {
    EXPECT_EQ(out, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CallTest,
    testing::Values(CallCase{"SizeFromZero", OEMDM_SIZE, 72, true, true, false, false, 0, TRUE, 6224},
                    CallCase{"SizeFromAnySize", OEMDM_SIZE, 72, true, true, false, true, 100, TRUE, 6224},
                    CallCase{"SizeOfALargerBlock", OEMDM_SIZE, 80, true, true, true, true, 9999, TRUE, 6224},
                    CallCase{"DefaultInFullSize", OEMDM_DEFAULT, 72, true, true, false, true, 6224, TRUE, 6224},
                    CallCase{"DefaultOneByteShort", OEMDM_DEFAULT, 72, true, true, false, true, 6223, FALSE, 6223},
                    CallCase{"ConvertOneByteShort", OEMDM_CONVERT, 72, true, true, true, true, 6223, FALSE, 6223},
                    CallCase{"BlockTooSmall", OEMDM_SIZE, 71, true, true, false, false, 0, FALSE, 0},
                    CallCase{"NoPrinter", OEMDM_DEFAULT, 72, false, true, false, true, 6224, FALSE, 6224},
                    CallCase{"NoModule", OEMDM_SIZE, 72, true, false, false, false, 0, FALSE, 0},
                    CallCase{"SizeWithoutOutput", OEMDM_SIZE, 72, true, true, false, false, 6224, FALSE, 6224},
                    CallCase{"MergeWithoutInput", OEMDM_MERGE, 72, true, true, false, true, 6224, FALSE, 6224},
                    CallCase{"ConvertWithoutInput", OEMDM_CONVERT, 72, true, true, false, true, 6224, FALSE, 6224},
                    CallCase{"UnknownMode", 5, 72, true, true, true, true, 6224, FALSE, 6224}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST_F(OemDevModeTest, NoBlockIsInvalidData) {
  SetLastError(0);
  EXPECT_FALSE(HandleOemDevMode(&utility_, OEMDM_SIZE, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(OemDevModeTest, ThePluginObjectAnswersThroughItsDeviceModeHelper) {
  COemUIPlugin* plugin = new COemUIPlugin();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out(kPrivateDevModeSize, 0);
  OEMDMPARAM param = MakeParam(&pub, &pub, nullptr, nullptr, 0, printer_);
  EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, &param), S_OK);
  EXPECT_EQ(param.cbBufSize, kPrivateDevModeSize);
  param.pOEMDMOut = out.data();
  EXPECT_EQ(plugin->DevMode(OEMDM_DEFAULT, &param), S_OK);
  EXPECT_EQ(AsDevMode(out)->dmHeader.dwSignature, kPrivateDevModeSignature);
  EXPECT_EQ(plugin->DevMode(OEMDM_MERGE, &param), E_FAIL);
  EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, nullptr), E_FAIL);
  plugin->Release();
}

TEST_F(OemDevModeTest, ConvertOfAnOlderBlock) {
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> in = MakeBlock(kPrivateDevModeSize, kOldVersion, kPrivateDevModeSize, 0x33);
  AsDevMode(in)->wOrientation = DMORIENT_PORTRAIT;
  AsDevMode(in)->wPaperSize = DMPAPER_A3;
  AsDevMode(in)->wPaperLength = 4200;
  AsDevMode(in)->wPaperWidth = 2970;
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_CONVERT, &pub, &pub, in, out));
  const PrivateDevMode* p = AsDevMode(out);
  EXPECT_EQ(p->dmHeader.dwSize, 6224u);
  EXPECT_EQ(std::memcmp(&p->dmHeader.dwSignature, "IUVK", 4), 0);
  EXPECT_EQ(p->dmHeader.dwVersion, 0x00110010u);
  EXPECT_EQ(p->wOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(p->wDuplex, DMDUP_HORIZONTAL);
  EXPECT_EQ(std::u16string(p->szWatermarkName), u" [none]");
  for (DWORD i = 0; i < 25; ++i) EXPECT_EQ(p->adwPosterTiles[i], 1u);
  EXPECT_EQ(p->wPaperSize, DMPAPER_A3);
  EXPECT_EQ(p->wPaperLength, 4200);
  EXPECT_EQ(p->wPaperWidth, 2970);
}

// ---- Duplex of direct jobs ----------------------------------------------------------------

struct DuplexCase {
  const char* name;
  DWORD spool_path, booklet, flip, pages_code;
  SHORT orientation, duplex_in, duplex_out;
};

void PrintTo(const DuplexCase& c, std::ostream* os) { *os << c.name; }

class DuplexTest : public OemDevModeTest, public testing::WithParamInterface<DuplexCase> {};

TEST_P(DuplexTest, FollowsTheLayoutOfDirectJobs) {
  const DuplexCase& c = GetParam();
  std::vector<uint8_t> in = CurrentBlock();
  PrivateDevMode* p = AsDevMode(in);
  p->dwSpoolPath = c.spool_path;
  p->dwBooklet = c.booklet;
  p->dwFlipPagesUp = c.flip;
  p->dwPagesPerSheetCode = c.pages_code;
  DEVMODEW pub_in = MakePublicDevMode();
  pub_in.dmOrientation = c.orientation;
  pub_in.dmDuplex = c.duplex_in;
  DEVMODEW pub_out = MakePublicDevMode();
  pub_out.dmDuplex = 0;
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_CONVERT, &pub_in, &pub_out, in, out));
  EXPECT_EQ(pub_in.dmDuplex, c.duplex_out);
  EXPECT_EQ(pub_out.dmDuplex, c.duplex_out == c.duplex_in ? 0 : c.duplex_out);

  // Merge leaves the duplex alone.
  pub_in.dmDuplex = c.duplex_in;
  pub_out.dmDuplex = 0;
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub_in, &pub_out, in, out));
  EXPECT_EQ(pub_in.dmDuplex, c.duplex_in);
  EXPECT_EQ(pub_out.dmDuplex, 0);
}

constexpr SHORT P = DMORIENT_PORTRAIT, L = DMORIENT_LANDSCAPE;
INSTANTIATE_TEST_SUITE_P(Layouts, DuplexTest,
                         testing::Values(DuplexCase{"PortraitTwoUp", 1, 0, 0, 2, P, 2, 3},
                                         DuplexCase{"PortraitOneUp", 1, 0, 0, 1, P, 3, 2},
                                         DuplexCase{"LandscapeOneUp", 1, 0, 0, 1, L, 2, 3},
                                         DuplexCase{"LandscapeFourUp", 1, 0, 0, 4, L, 2, 3},
                                         DuplexCase{"FlippedLandscapeOneUp", 1, 0, 1, 1, L, 3, 2},
                                         DuplexCase{"FlippedPortraitOneUp", 1, 0, 1, 1, P, 2, 3},
                                         DuplexCase{"FlippedLandscapeTwoUp", 1, 0, 1, 2, L, 2, 3},
                                         DuplexCase{"OtherFlip", 1, 0, 2, 1, P, 2, 3},
                                         DuplexCase{"Booklet", 1, 1, 0, 1, P, 2, 3},
                                         DuplexCase{"OneSided", 1, 0, 0, 2, P, 1, 1},
                                         DuplexCase{"ThroughThePrintProcessor", 3, 0, 0, 2, P, 2, 2}),
                         [](const testing::TestParamInfo<DuplexCase>& info) { return std::string(info.param.name); });

// ---- The application's resolution and user name ------------------------------------------

struct ResolutionCase {
  const char* name;
  const char16_t* image;
  DWORD on;
  const char16_t* text;
  SHORT quality_in;
  SHORT quality_out;  // dmPrintQuality of both public modes afterwards
};

void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class AppResolutionTest : public OemDevModeTest, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(AppResolutionTest, IsAppliedToThePublicModes) {
  const ResolutionCase& c = GetParam();
  RunAs(c.image);
  std::vector<uint8_t> in = CurrentBlock();
  AsDevMode(in)->dwAppResolutionOn = c.on;
  std::memcpy(AsDevMode(in)->szAppResolution, c.text, (std::char_traits<char16_t>::length(c.text) + 1) * 2);
  DEVMODEW pub_in = MakePublicDevMode(), pub_out = MakePublicDevMode();
  pub_in.dmPrintQuality = pub_in.dmYResolution = c.quality_in;
  pub_out.dmPrintQuality = pub_out.dmYResolution = 72;
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub_in, &pub_out, in, out));
  const bool changed = c.quality_out != c.quality_in;
  EXPECT_EQ(pub_in.dmPrintQuality, c.quality_out);
  EXPECT_EQ(pub_in.dmYResolution, c.quality_out);
  EXPECT_EQ(pub_out.dmPrintQuality, changed ? c.quality_out : 72);
  EXPECT_EQ(pub_out.dmYResolution, changed ? c.quality_out : 72);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppResolutionTest,
    testing::Values(ResolutionCase{"Applied", u"C:\\Apps\\writer.exe", 1, u"300dpi", 600, 300},
                    ResolutionCase{"AnyCase", u"C:\\Apps\\writer.exe", 1, u"1200DPI", 600, 1200},
                    ResolutionCase{"Lowest", u"C:\\Apps\\writer.exe", 7, u"150dpi", 600, 150},
                    ResolutionCase{"UnknownText", u"C:\\Apps\\writer.exe", 1, u"720dpi", 600, 600},
                    ResolutionCase{"Off", u"C:\\Apps\\writer.exe", 0, u"300dpi", 600, 600},
                    ResolutionCase{"AlreadyThere", u"C:\\Apps\\writer.exe", 1, u"600dpi", 600, 600},
                    ResolutionCase{"QuattroPro", u"C:\\Corel\\Qpw.exe", 1, u"300dpi", 600, 600}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST_F(OemDevModeTest, TheLogonNameGoesIntoBothBlocksUnlessTheUserTypedOne) {
  kv::host::SetUserName(u"jonathan.livingstone");
  std::vector<uint8_t> in = CurrentBlock();
  std::memcpy(AsDevMode(in)->szJobUserName, u"TYPED", 12);
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_EQ(std::u16string(AsDevMode(out)->szJobUserName), u"JONATHAN.LIVINGS");
  EXPECT_EQ(std::u16string(AsDevMode(in)->szJobUserName), u"JONATHAN.LIVINGS");

  std::memcpy(AsDevMode(in)->szJobUserName, u"TYPED", 12);
  AsDevMode(in)->dwCustomUserName = 1;
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_EQ(std::u16string(AsDevMode(out)->szJobUserName), u"TYPED");
  EXPECT_EQ(std::u16string(AsDevMode(in)->szJobUserName), u"TYPED");
}

TEST_F(OemDevModeTest, AShortIncomingBlockDoesNotReceiveTheName) {
  // Exactly as large as it says, so that a write past it is caught under the sanitizer.
  std::vector<uint8_t> in = MakeBlock(1000, kOldVersion, 1000, 0x11);
  const std::vector<uint8_t> before = in;
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_CONVERT, &pub, &pub, in, out));
  EXPECT_EQ(in, before);
  EXPECT_EQ(std::u16string(AsDevMode(out)->szJobUserName), u"JANE.DOE");
}

// ---- The application's quirks ----------------------------------------------------------------

TEST_F(OemDevModeTest, AnApplicationLeavesItsNameForTheSpooler) {
  RunAs(u"C:\\Program Files\\Microsoft Office\\OUTLOOK.EXE", u"Microsoft Outlook");
  std::vector<uint8_t> in = CurrentBlock();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_CONVERT, &pub, &pub, in, out));
  const PrivateDevMode* p = AsDevMode(out);
  EXPECT_EQ(p->dwAppQuirks, 0x40000000u);
  EXPECT_STREQ(p->szAppName, "OUTLOOK.EXE");
  EXPECT_EQ(std::u16string(p->szAppPath), u"C:\\Program Files\\Microsoft Office\\OUTLOOK.EXE");
  EXPECT_EQ(std::u16string(p->szAppDescription), u"Microsoft Outlook");
  DWORD type = 0;
  EXPECT_EQ(AppName(&type), std::string("OUTLOOK.EXE", 12));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
}

TEST_F(OemDevModeTest, AnApplicationWithoutTheQuirkClearsTheRememberedName) {
  SetAppName("OUTLOOK.EXE");
  RunAs(u"C:\\Program Files\\Adobe\\Photoshop.exe");
  std::vector<uint8_t> in = CurrentBlock();
  std::memcpy(AsDevMode(in)->szAppDescription, u"Old", 8);
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_EQ(AsDevMode(out)->dwAppQuirks, 0x200B0001u);
  EXPECT_STREQ(AsDevMode(out)->szAppName, "Photoshop.exe");
  EXPECT_EQ(std::u16string(AsDevMode(out)->szAppDescription), u"");  // no version resource
  EXPECT_EQ(AppName(), "-");
}

TEST_F(OemDevModeTest, TheApplicationNameIsCutToFourteenBytes) {
  RunAs(u"C:\\Program Files\\VectorWorks\\VectorWorks Viewer.exe");
  std::vector<uint8_t> in = CurrentBlock();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_STREQ(AsDevMode(out)->szAppName, "VectorWorks Vi");
}

TEST_F(OemDevModeTest, ARestrictedUserCannotLeaveTheName) {
  SetAppName("WINWORD.EXE");
  kv::host::SetUserRestricted(true);
  RunAs(u"C:\\Program Files\\Microsoft Office\\OUTLOOK.EXE");
  std::vector<uint8_t> in = CurrentBlock();
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_STREQ(AsDevMode(out)->szAppName, "OUTLOOK.EXE");
  kv::host::SetUserRestricted(false);
  EXPECT_EQ(AppName(), std::string("WINWORD.EXE", 12));
}

struct SpoolerCase {
  const char* name;
  const char* remembered;  // nullptr: no value
  const char* incoming;    // szAppName of the incoming block
  const char* app_name;    // szAppName afterwards
};

void PrintTo(const SpoolerCase& c, std::ostream* os) { *os << c.name; }

class SpoolerProcessTest : public OemDevModeTest, public testing::WithParamInterface<SpoolerCase> {};

TEST_P(SpoolerProcessTest, TakesTheRememberedName) {
  const SpoolerCase& c = GetParam();
  if (c.remembered) SetAppName(c.remembered);
  RunAs(u"C:\\Windows\\System32\\spoolsv.exe");
  std::vector<uint8_t> in = CurrentBlock();
  lstrcpynA(AsDevMode(in)->szAppName, c.incoming, 15);
  DEVMODEW pub = MakePublicDevMode();
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub, &pub, in, out));
  EXPECT_STREQ(AsDevMode(out)->szAppName, c.app_name);
  EXPECT_EQ(AsDevMode(out)->dwAppQuirks, 0x20004000u);  // the spooler's own
  EXPECT_EQ(AppName(), c.remembered ? std::string(c.remembered, std::strlen(c.remembered) + 1) : "-");
}

INSTANTIATE_TEST_SUITE_P(Cases, SpoolerProcessTest,
                         testing::Values(SpoolerCase{"Remembered", "OUTLOOK.EXE", "", "OUTLOOK.EXE"},
                                         SpoolerCase{"WithoutTheQuirk", "WINWORD.EXE", "", ""},
                                         SpoolerCase{"Nothing", nullptr, "", ""},
                                         SpoolerCase{"TheBlockKnowsIt", "OUTLOOK.EXE", "EXCEL.EXE", "EXCEL.EXE"}),
                         [](const testing::TestParamInfo<SpoolerCase>& info) { return std::string(info.param.name); });

// ---- Combined media sources --------------------------------------------------------------------

TEST_F(OemDevModeTest, WithoutTheCombinedMediaStateTheOperationFails) {
  ASSERT_EQ(DeletePrinterDataW(printer_, u"CombinedMediaStatus"), static_cast<DWORD>(ERROR_SUCCESS));
  for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
    std::vector<uint8_t> in = CurrentBlock();
    AsDevMode(in)->dwFitResolution = 1;
    DEVMODEW pub = MakePublicDevMode();
    pub.dmPaperSize = 0;
    pub.dmPaperWidth = pub.dmPaperLength = 30000;
    pub.dmPrintQuality = 1200;
    std::vector<uint8_t> out(kPrivateDevModeSize, 0);
    EXPECT_FALSE(Run(mode, &pub, &pub, in, out)) << mode;
    // Every section was written, and the application's fix-ups too; the resolution was
    // not fitted.
    EXPECT_EQ(std::u16string(AsDevMode(out)->szWatermarkName), u" [none]") << mode;
    EXPECT_EQ(std::u16string(AsDevMode(out)->szJobUserName), u"JANE.DOE") << mode;
    EXPECT_STREQ(AsDevMode(out)->szAppName, "writer.exe") << mode;
    EXPECT_EQ(pub.dmPrintQuality, 1200) << mode;
  }
}

struct MediaCase {
  const char* name;
  const char16_t* image;
  bool media_count;
  SHORT source_in;
  DWORD media_in;
  DWORD rest_source;
  SHORT source_out;
  DWORD media_out;
  LONG status_source;
};

void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

class CombinedMediaTest : public OemDevModeTest, public testing::WithParamInterface<MediaCase> {};

TEST_P(CombinedMediaTest, SelectsMediaThroughTheSource) {
  const MediaCase& c = GetParam();
  SetDword(u"CombinedMediaStatus", 1);
  if (c.media_count) SetDword(u"KVMediaCount", 4);
  RunAs(c.image);
  std::vector<uint8_t> in = CurrentBlock();
  PrivateDevMode* p = AsDevMode(in);
  p->dwMediaType = 258;
  p->dwRestMediaType = 260;
  p->dwRestSource = c.rest_source;
  DEVMODEW pub_in = MakePublicDevMode(), pub_out = MakePublicDevMode();
  pub_in.dmDefaultSource = c.source_in;
  pub_in.dmMediaType = c.media_in;
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(OEMDM_MERGE, &pub_in, &pub_out, in, out));
  EXPECT_EQ(pub_in.dmDefaultSource, c.source_out);
  EXPECT_EQ(pub_in.dmMediaType, c.media_out);
  EXPECT_EQ(pub_out.dmDefaultSource, c.source_out == c.source_in ? DMBIN_AUTO : c.source_out);
  EXPECT_EQ(pub_out.dmMediaType, c.media_out == c.media_in ? 258u : c.media_out);
  EXPECT_EQ(AsDevMode(out)->iMediaStatusSource, c.status_source);
}

constexpr char16_t kWriter[] = u"C:\\Apps\\writer.exe";
INSTANTIATE_TEST_SUITE_P(Cases, CombinedMediaTest,
                         testing::Values(MediaCase{"MediaSource", kWriter, false, 1005, 258, 7, 1005, 5, 0},
                                         MediaCase{"RestFromItsTray", kWriter, true, 7, 260, 7, 1260, 260, 0},
                                         MediaCase{"RestWithoutMediaCount", kWriter, false, 7, 260, 7, 7, 260, 0},
                                         MediaCase{"RestInTheSpooler", u"C:\\Windows\\System32\\SPOOLSV.EXE", true, 7,
                                                   260, 7, 7, 260, 0},
                                         MediaCase{"RestFromAnotherTray", kWriter, true, 7, 260, 3, 7, 260, 7},
                                         MediaCase{"SameMediaAsTheDocument", kWriter, true, 7, 258, 7, 7, 258, 0},
                                         MediaCase{"RestMediaDiffers", kWriter, true, 7, 259, 7, 7, 259, 0}),
                         [](const testing::TestParamInfo<MediaCase>& info) { return std::string(info.param.name); });

// ---- The resolution fitted to the paper ----------------------------------------------------------

struct FitCase {
  const char* name;
  DWORD mode;
  DWORD fit;
  DWORD quirks;
  SHORT paper;
  SHORT width, length;  // tenths of a millimetre
  SHORT quality_in, quality_out;
  bool writes;  // whether the resolution is written into both public modes
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTest : public OemDevModeTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, HalvesTheResolutionUntilThePageFits) {
  const FitCase& c = GetParam();
  std::vector<uint8_t> in = CurrentBlock();
  AsDevMode(in)->dwFitResolution = c.fit;
  AsDevMode(in)->dwAppQuirks = c.quirks;
  DEVMODEW pub_in = MakePublicDevMode(), pub_out = MakePublicDevMode();
  pub_in.dmPaperSize = c.paper;
  pub_in.dmPaperWidth = c.width;
  pub_in.dmPaperLength = c.length;
  pub_in.dmPrintQuality = c.quality_in;
  pub_in.dmYResolution = 1;
  pub_out.dmPrintQuality = pub_out.dmYResolution = 1;
  std::vector<uint8_t> out = CurrentBlock();
  ASSERT_TRUE(Run(c.mode, &pub_in, &pub_out, in, out));
  EXPECT_EQ(pub_in.dmPrintQuality, c.quality_out);
  EXPECT_EQ(pub_in.dmYResolution, c.writes ? c.quality_out : 1);
  EXPECT_EQ(pub_out.dmPrintQuality, c.writes ? c.quality_out : 1);
  EXPECT_EQ(pub_out.dmYResolution, c.writes ? c.quality_out : 1);
}

constexpr SHORT kBig = 30000;  // three metres
INSTANTIATE_TEST_SUITE_P(Cases, FitTest,
                         testing::Values(
                             // A0 is 46.8 inches long: 56,173 dots at 1200 dpi, 28,086 at 600.
                             FitCase{"A0At1200", OEMDM_CONVERT, 1, 0, 0, 8410, 11890, 1200, 600, true},
                             FitCase{"A0At300", OEMDM_CONVERT, 1, 0, 0, 8410, 11890, 300, 300, true},
                             FitCase{"NeverBelow150", OEMDM_MERGE, 1, 0, 0, kBig, kBig, 2400, 150, true},
                             FitCase{"HalvedOnceBelow150", OEMDM_MERGE, 1, 0, 0, kBig, kBig, 280, 140, true},
                             FitCase{"WidthCounts", OEMDM_MERGE, 1, 0, 0, 11890, 100, 1200, 600, true},
                             FitCase{"NoWidth", OEMDM_MERGE, 1, 0, 0, 0, 11890, 1200, 1200, false},
                             // Form 26 is the E sheet, 34 x 44 inches, whatever the public mode's own sizes.
                             FitCase{"FromTheForm", OEMDM_CONVERT, 1, 0, DMPAPER_ESHEET, 100, 100, 1200, 600, true},
                             FitCase{"BeyondTheForms", OEMDM_CONVERT, 1, 0, 5000, 8410, 11890, 1200, 600, true},
                             FitCase{"Never", OEMDM_CONVERT, 2, 0x00010000, 0, 8410, 11890, 1200, 1200, false},
                             FitCase{"ByQuirk", OEMDM_MERGE, 0, 0x00010000, 0, 8410, 11890, 1200, 600, true},
                             FitCase{"NoQuirk", OEMDM_MERGE, 0, 0x40000000, 0, 8410, 11890, 1200, 1200, false},
                             FitCase{"AfterDefault", OEMDM_DEFAULT, 1, 0, 0, 8410, 11890, 1200, 600, true}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(OemDevModeTest, DefaultWithoutAnIncomingBlockFitsNothing) {
  DEVMODEW pub = MakePublicDevMode();
  pub.dmPaperSize = 0;
  pub.dmPaperWidth = pub.dmPaperLength = kBig;
  pub.dmPrintQuality = 1200;
  std::vector<uint8_t> out(kPrivateDevModeSize, 0);
  OEMDMPARAM param = MakeParam(&pub, &pub, nullptr, out.data(), kPrivateDevModeSize, printer_);
  ASSERT_TRUE(HandleOemDevMode(&utility_, OEMDM_DEFAULT, &param));
  EXPECT_EQ(pub.dmPrintQuality, 1200);
}

}  // namespace
