// Job names and PJL text, the web server's address, the serial-number job, the toolbox
// paths in the maker's machine keys and the product help program.
#include <gtest/gtest.h>

#include "platform/host/programs.h"

#include <string>

#include "core/driver_utility.h"
#include "core/seams.h"
#include "platform/heap.h"
#include "platform/host/clock.h"
#include "platform/host/process.h"
#include "platform/registry.h"
#include "platform/systime.h"
#include "platform/wstr.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "printcore/option_tree.h"
#include "printer_fixture.h"

namespace {

using kv::printcore::CoreDriver;
using kv::printcore::ParseGpdText;
using kv::printcore::TreeKind;
using kv::printcore::TreeOptions;

// The last field is the return value: TRUE when the text was changed, FALSE when it was left as it
// came.
struct PjlCase {
  const char* name;
  std::u16string text;
  const char16_t* encoding;
  std::u16string expected;
  BOOL replaced;
};

void PrintTo(const PjlCase& c, std::ostream* os) { *os << c.name; }

class PjlText : public ::testing::TestWithParam<PjlCase> {};

TEST_P(PjlText, ReplacesWhatThePrinterCannotTake) {
  const PjlCase& c = GetParam();
  CDriverUtility util;
  // The text is edited in place, so the test works on a copy of the constant parameter.
  std::u16string text = c.text;
  EXPECT_EQ(util.EncodePjlJobText(text.data(), c.encoding), c.replaced);
  // The comparison ends at the first null character. The edit can shorten the text, but the string
  // object keeps its old size.
  EXPECT_EQ(std::u16string(text.c_str()), c.expected);
}

// Each refused character becomes one tilde, so "a/b" turns into "a~b". A text of nothing but
// control characters becomes empty rather than a row of tildes, while one that came as tildes
// stays. Under UTF8, U+0218 and U+02FF are replaced but their neighbours U+0217 and U+0300 are
// kept. The encoding name is compared with case: "utf8" falls back to the seven-bit rule and loses
// its accented letter.
INSTANTIATE_TEST_SUITE_P(
    Encodings, PjlText,
    ::testing::Values(PjlCase{"Utf8Slash", u"a/b", u"UTF8", u"a~b", TRUE},
                      PjlCase{"Utf8QuoteAndControl", u"\"x\t", u"UTF8", u"~x~", TRUE},
                      PjlCase{"OnlyControlsBecomeEmpty", u"\x01\x02\x1F", u"UTF8", u"", TRUE},
                      PjlCase{"AlreadyTildesStay", u"~~", u"UTF8", u"~~", FALSE},
                      PjlCase{"Utf8KeepsLatinAndKana", u"\u00E9\u3041\u4E00", u"UTF8", u"\u00E9\u3041\u4E00", FALSE},
                      PjlCase{"Utf8BlocksAndSingles", u"A\u0350\u3040\u200B\uD7A4\uFFE7Z", u"UTF8", u"A~~~~~Z",
                              TRUE},
                      PjlCase{"Utf8EdgesOfABlock", u"\u0217\u0218\u02FF\u0300", u"UTF8", u"\u0217~~\u0300", TRUE},
                      PjlCase{"EightBitKeepsAccentsNotEuro", u"\u00E9\u20AC", u"8bitEncoding", u"\u00E9~", TRUE},
                      PjlCase{"EncodingNameIsExact", u"\u00E9x", u"utf8", u"~x", TRUE},
                      PjlCase{"SevenBit", u"ab\u007F\u00E9", u"", u"ab~~", TRUE}),
    [](const ::testing::TestParamInfo<PjlCase>& info) { return std::string(info.param.name); });

struct TitleCase {
  const char* name;
  const char16_t* title;  // null: none
  std::u16string expected;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class JobNameFromTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(JobNameFromTitle, Builds) {
  const TitleCase& c = GetParam();
  CDriverUtility util;
  // The eight extra units lie behind the size the function works with. Filled with a marker, they
  // reveal a write past the end.
  WCHAR name[kCchJobName + 8];
  std::fill(std::begin(name), std::end(name), u'#');
  // No printer and job 0 are enough here, because these titles either hold text or are null; the
  // job is asked for when the title is an empty string.
  util.BuildJobNameFromTitle(nullptr, 0, c.title, name, u"UTF8");
  EXPECT_EQ(std::u16string(name), c.expected);
  EXPECT_EQ(name[kCchJobName], u'#');  // nothing past the buffer
}

// A name holds 16 characters, and the steps go only as far as needed. A title that fits is kept
// whole: "Word Pro - a.lwp" is exactly 16 long. A longer one first loses the program's prefix,
// which is enough for "a\b\c.doc" with 9 characters. If the rest is still too long its folders go,
// and at last it is cut, so "Quarterly sales report.docx" ends after the blank as "Quarterly sales
// ".
INSTANTIATE_TEST_SUITE_P(
    Titles, JobNameFromTitle,
    ::testing::Values(
        TitleCase{"WordPrefixAndPath", u"Microsoft Word - C:\\Users\\ann\\Quarterly sales report.docx",
                  u"Quarterly sales "},
        TitleCase{"ShortTitleKeepsItsPrefix", u"Word Pro - a.lwp", u"Word Pro - a.lwp"},
        TitleCase{"ShortRestKeepsItsFolders", u"Microsoft Word - a\\b\\c.doc", u"a\\b\\c.doc"},
        TitleCase{"UrlLosesItsFolders", u"http://example.com/reports/2006/summary.html", u"summary.html"},
        TitleCase{"LongTitleIsCut", u"Annual report of the board", u"Annual report of"},
        TitleCase{"NoTitle", nullptr, u"UNTITLED"},
        TitleCase{"NothingPrintableLeft", u"\x01\x02", u"UNTITLED"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

// The tests change the system version, the locale, the clock and the time zone, and move the
// printer to other ports. The changes to the process are undone in TearDown so that they do not
// leak into the next test.
class JobHelpers : public kvtest::PrinterTest {
 protected:
  void TearDown() override {
    kv::host::ResetProcessFacts();
    kv::host::UseUtcTimeZone();
    PrinterTest::TearDown();
  }

  // Puts the test printer on another port (or another server).
  void Reinstall(const std::u16string& port, const std::u16string& server = u"") {
    // The printer has to go first, because the new one takes the same name.
    ASSERT_TRUE(kv::host::RemovePrinter(kPrinter));
    kv::host::PrinterSpec p;
    p.name = kPrinter;
    p.driver = kDriver;
    p.port = port;
    p.server = server;
    std::string error;
    ASSERT_TRUE(kv::host::AddPrinter(p, &error)) << error;
  }

  std::u16string DataText(LPCWSTR name) {
    std::vector<BYTE> b = Data(u"PrinterDriverData", name);
    std::u16string s;
    // The stored bytes are joined into characters with the low byte first, so 0x41 0x00 gives "A".
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    // Going through c_str drops the stored terminator, which would otherwise count as a character
    // and spoil the comparison.
    return std::u16string(s.c_str());
  }

  // A missing key and a missing value give different texts, so a failed comparison shows which of
  // the two was absent.
  static std::u16string MachineValue(const std::u16string& key, LPCWSTR value) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return u"<no key>";
    WCHAR data[300] = {};
    // The size offered is one character short of the buffer. The last unit therefore stays zero
    // and ends the text even if the value was stored without a terminator.
    DWORD type = 0, cb = sizeof(data) - 2;
    LSTATUS rc = RegQueryValueExW(h, value, nullptr, &type, reinterpret_cast<LPBYTE>(data), &cb);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::u16string(data) : u"<no value>";
  }
  static void SetMachineValue(const std::u16string& key, LPCWSTR value, const std::u16string& text) {
    HKEY h = nullptr;
    // The call creates the key if it is missing and opens it otherwise, so the same helper can set
    // a value for the first time or change it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator, as the registry expects for text: three
    // characters take (3 + 1) * 2 = 8 bytes.
    RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(h);
  }

  // A document tree of a small description for the test printer.
  std::unique_ptr<kv::printcore::OptionTree> Tree(const std::string& gpd) {
    // The core driver is held by the fixture, so it outlives the tree that is returned. The next
    // call replaces it, so a test lets go of one tree before it opens another.
    driver_ = CoreDriver::Create(ParseGpdText(gpd, "test.gpd"));
    TreeOptions o;
    o.printer = Open();
    o.printerName = kPrinter;
    return driver_->OpenTree(TreeKind::Document, o);
  }

  std::shared_ptr<CoreDriver> driver_;
};

TEST_F(JobHelpers, EmptyTitleTakesTheSubmissionTimeInTheUsersZone) {
  // 7 March 2006 13:05 UTC is 14:05 an hour east of Greenwich.
  SYSTEMTIME utc{2006, 3, 2, 7, 13, 5, 0, 0};
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  // The clock takes the file time as one 64-bit number, joined from its two halves. It has to be
  // set before the document starts, since that is when the job gets its submission time.
  kv::host::ScopedManualClock clock((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  // The bias is the number of minutes to add to local time to reach UTC, so a zone east of
  // Greenwich has a negative one.
  kv::host::SetTimeZoneBias(-60);
  HANDLE h = Open();
  DOC_INFO_1W doc{const_cast<LPWSTR>(u""), nullptr, const_cast<LPWSTR>(u"RAW")};
  DWORD job = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  CDriverUtility util;
  WCHAR name[kCchJobName];
  // An empty title, unlike a null one, is replaced by the time the job was submitted. The date, a
  // blank and the time make exactly 16 characters, the full length of a name.
  util.BuildJobNameFromTitle(h, job, u"", name, u"UTF8");
  // The date's slashes are no job-language characters in UTF-8.
  EXPECT_EQ(std::u16string(name), u"03~07~2006 14:05");
  // The same job in the eight-bit encoding keeps its slashes, which shows that the tildes come
  // from the text encoding and not from the date format.
  util.BuildJobNameFromTitle(h, job, u"", name, u"8bitEncoding");
  EXPECT_EQ(std::u16string(name), u"03/07/2006 14:05");
  // No job has this number, so there is no time to read and the fixed name is used.
  util.BuildJobNameFromTitle(h, job + 100, u"", name, u"8bitEncoding");
  EXPECT_EQ(std::u16string(name), u"UNTITLED");
  EndDocPrinter(h);
}

// The three locales are US English, German and Japanese. The order of day, month and year follows
// the locale, but the separator is a slash in all three, for German too. Day and month are padded
// to two digits.
TEST_F(JobHelpers, PaddedDateInTheUsersLocale) {
  struct {
    LCID locale;
    const char16_t* expected;
  } cases[] = {{0x0409, u"03/07/2006"}, {0x0407, u"07/03/2006"}, {0x0411, u"2006/03/07"}};
  CDriverUtility util;
  SYSTEMTIME date{2006, 3, 2, 7, 0, 0, 0, 0};
  for (const auto& c : cases) {
    kv::host::SetUserLocale(c.locale);
    LPWSTR text = nullptr;
    ASSERT_TRUE(util.FormatPaddedDate(&date, &text)) << c.locale;
    EXPECT_EQ(std::u16string(text), c.expected) << c.locale;
    // The text is allocated for the caller and freed here in every pass.
    LocalFree(text);
  }
  // Month 13 and day 40 cannot be formatted. The call then fails and sets the output to null in
  // place of the value it held.
  SYSTEMTIME bad{2006, 13, 0, 40, 0, 0, 0, 0};
  LPWSTR text = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(util.FormatPaddedDate(&bad, &text));
  EXPECT_EQ(text, nullptr);
}

TEST_F(JobHelpers, WebServerAddressFollowsThePort) {
  // The FILE: row would get a valid address if the port were asked, so the missing value proves
  // that it was not. A FireWire port without an address stores an empty text, which is different
  // from having no value at all. An address found is stored with ",0" behind it.
  struct {
    const char16_t* port;
    DWORD kind;
    const char16_t* address;
    const char16_t* expected;  // null: no value
  } cases[] = {
      {u"FILE:", 1, u"10.0.0.5", nullptr},          // a file is never asked
      {u"IP_10.0.0.5", 1, u"10.0.0.5", u"10.0.0.5,0"},
      {u"1394_001", kPortFireWireNoAddress, u"", u""},
      {u"LPT1:", kPortLocal, u"", nullptr},
  };
  // The replacement below captures nothing, so these statics are its way to the current row's
  // answer. They have to be set before the call in each pass.
  static const char16_t* answer = nullptr;
  static DWORD answerKind = 0;
  ModuleSeams seams;
  seams.GetPortKind = [](LPCWSTR, LPWSTR out) {
    StringCchCopyW(out, MAX_PATH, answer);
    return answerKind;
  };
  for (const auto& c : cases) {
    Reinstall(c.port);
    // An old address is planted first. A row that expects no value thus checks that the old one is
    // removed, not merely that none was written.
    SetString(u"PrinterDriverData", u"KVEWSIPAddress", u"stale,0");
    answer = c.address;
    answerKind = c.kind;
    OEMCUIPPARAM param{};
    param.hPrinter = Open();
    param.pPrinterName = const_cast<LPWSTR>(kPrinter);
    CDriverUtility util;
    // The seams are declared outside the loop and so outlive the utility object that refers to
    // them.
    util.UseSeams(&seams);
    util.GetEwsIpAddress(&param);
    if (c.expected) {
      EXPECT_EQ(DataText(u"KVEWSIPAddress"), c.expected) << std::string(c.port, c.port + 4);
    } else {
      EXPECT_FALSE(Has(u"PrinterDriverData", u"KVEWSIPAddress")) << std::string(c.port, c.port + 4);
    }
  }
}

TEST_F(JobHelpers, WebServerAddressUsableByItsFlagAndTheSystem) {
  // The digit behind the comma decides. With 0 the address is usable on 5.0 already, with 1 it
  // needs 5.1, and 2 is refused even on 10.0. An address without a flag, or no value, is not
  // usable.
  struct {
    const char16_t* value;  // null: none
    DWORD major, minor;
    BOOL usable;
  } cases[] = {
      {u"10.0.0.5,0", 5, 0, TRUE}, {u"10.0.0.5,1", 5, 1, TRUE}, {u"10.0.0.5,1", 5, 0, FALSE},
      {u"10.0.0.5,2", 10, 0, FALSE}, {u"10.0.0.5", 10, 0, FALSE}, {nullptr, 10, 0, FALSE},
  };
  CDriverUtility util;
  for (const auto& c : cases) {
    // The previous row's value is removed first; otherwise the last row, which sets none, would
    // test the one before it.
    DeletePrinterDataW(Open(), u"KVEWSIPAddress");
    if (c.value) SetString(u"PrinterDriverData", u"KVEWSIPAddress", c.value);
    kv::host::SetOsVersion(c.major, c.minor, 2600);
    EXPECT_EQ(util.IsEwsAddressUsable(Open()), c.usable) << (c.value ? "value" : "none") << c.major << c.minor;
  }
}

// A small printer description with the KVDriverData feature, whose default is the serial number
// option. The serial number job depends on this feature being in the tree.
constexpr const char* kDriverDataGpd =
    "*Feature: KVDriverData { *Name: \"Driver data\" *DefaultOption: SerialNumber\n"
    "  *Option: SerialNumber { *Name: \"Serial\" } *Option: DriverData { *Name: \"Data\" } }\n";

TEST_F(JobHelpers, SerialNumberJobOnUsbAndTheDriverVersionEverywhere) {
  struct {
    const char16_t* port;
    bool job;
  } cases[] = {{u"USB001", true}, {u"IP_10.0.0.5", false}};
  for (const auto& c : cases) {
    Reinstall(c.port);
    // The tree is opened after the printer is installed on the new port, because it carries a
    // handle of that printer.
    auto tree = Tree(kDriverDataGpd);
    CDriverUtility util;
    util.QueryDeviceSerialNumber(tree->param());
    auto jobs = kv::host::ListSpooledJobs(kPrinter);
    ASSERT_EQ(jobs.size(), c.job ? 1u : 0u);
    if (c.job) {
      EXPECT_EQ(jobs[0].document, u"SerialNumberJob");
      EXPECT_EQ(jobs[0].datatype, u"RAW");
      // After the job is sent, the stored serial number is this placeholder text and not a number.
      EXPECT_EQ(DataText(u"SerialNumber"), u"<unavailable>");
    } else {
      EXPECT_FALSE(Has(u"PrinterDriverData", u"SerialNumber"));
    }
    // The machine key is checked for both ports: the entry is written even when no job is sent.
    // Its path ends in the printer's name, which is also the value expected.
    const std::u16string key = std::u16string(u"SOFTWARE\\Kelvane\\KVIJ Printing System Config\\") + kPrinter;
    EXPECT_EQ(MachineValue(key, u"DriverName"), kPrinter);
  }
}

TEST_F(JobHelpers, SerialNumberJobNeedsTheDriverDataFeature) {
  // The port is USB, so the missing feature is the one reason left for sending no job.
  Reinstall(u"USB001");
  auto tree = Tree("*Feature: Other { *DefaultOption: A *Option: A { } }\n");
  CDriverUtility util;
  util.QueryDeviceSerialNumber(tree->param());
  EXPECT_TRUE(kv::host::ListSpooledJobs(kPrinter).empty());
}

TEST_F(JobHelpers, ToolboxPathsFlowFromTheMachineIntoALocalPrinter) {
  // The two paths lie under different machine keys, both ending in the driver's name: the ini file
  // under the imaging key and the toolbox program under the config key.
  const std::u16string imaging = std::u16string(u"SOFTWARE\\Kelvane\\DigitalImaging\\") + kDriver;
  const std::u16string config = std::u16string(u"SOFTWARE\\Kelvane\\KVIJ Printing System Config\\") + kDriver;
  CDriverUtility util;
  EXPECT_FALSE(util.IsToolboxInstalled(Open()));
  // Without the first value nothing is copied.
  SetMachineValue(config, u"ToolboxPath", u"C:\\Toolbox\\kvtb.exe");
  // The program path is there but the ini file is not, so the copy stops before it writes anything
  // to the printer.
  util.GetToolboxPaths(Open());
  EXPECT_FALSE(Has(u"PrinterDriverData", u"ToolboxPath"));
  // The toolbox counts as installed although the printer has no copy of its path, so the answer
  // comes from the machine key.
  EXPECT_TRUE(util.IsToolboxInstalled(Open()));

  SetMachineValue(imaging, u"DefaultIniFile", u"C:\\Toolbox\\kvdi.ini");
  // Once the ini file is known, one call copies both values into the printer's own data.
  util.GetToolboxPaths(Open());
  EXPECT_EQ(DataText(u"DefaultIniFile"), u"C:\\Toolbox\\kvdi.ini");
  EXPECT_EQ(DataText(u"ToolboxPath"), u"C:\\Toolbox\\kvtb.exe");
}

TEST_F(JobHelpers, ProductHelpKeyAndProgram) {
  // The options' display names serve as data. RegPath gives the middle part of the registry path,
  // with the backslash doubled once for C++ and once for the description. DocUIHelp gives the
  // argument for the program, including the blank that separates it from the path.
  auto tree = Tree(
      "*Feature: KVDisplayPrintingHelp { *Name: \"Help\" *DefaultOption: RegPath\n"
      "  *Option: RegPath { *Name: \"Product\\\\Help\" }\n"
      "  *Option: DocUIHelp { *Name: \" /shortcuts\" } }\n");
  CDriverUtility util;
  WCHAR path[256];
  // The path is put together from the maker's key, the name of the RegPath option and the
  // printer's name.
  ASSERT_TRUE(util.GetProductHelpKeyPath(tree->param(), path));
  const std::u16string key = std::u16string(u"SOFTWARE\\Kelvane\\Product\\Help\\") + kPrinter;
  EXPECT_EQ(std::u16string(path), key);

  EXPECT_FALSE(util.IsProductHelpAvailable(tree->param(), 9));  // no program yet
  SetMachineValue(key, u"ProductHelp", u"C:\\Help\\kvhelp.exe");
  // The registry value is enough for the help to count as available; the test has not mapped a
  // program at that path.
  EXPECT_TRUE(util.IsProductHelpAvailable(tree->param(), 9));
  EXPECT_FALSE(util.IsProductHelpAvailable(tree->param(), 7));  // the option is not offered
  EXPECT_FALSE(util.IsProductHelpAvailable(tree->param(), 5));

  // The program is started as the application, its path quoted on the command line: an
  // unquoted path with blanks would start "C:\Program.exe" first.
  SetMachineValue(key, u"ProductHelp", u"C:\\Program Files\\Help\\kvhelp.exe");
  // Both programs are made startable. If the path were split at its blank, the wrong one would
  // really start and appear in the list below.
  ASSERT_TRUE(kv::host::MapProgram(u"C:\\Program.exe", "/bin/true"));
  ASSERT_TRUE(kv::host::MapProgram(u"C:\\Program Files\\Help\\kvhelp.exe", "/bin/true"));
  // The list is emptied so that the count of one covers this launch alone.
  kv::host::ClearProgramStarts();
  EXPECT_TRUE(util.LaunchProductHelp(tree->param(), 9));
  const auto starts = kv::host::ProgramStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].started);
  EXPECT_EQ(starts[0].program, u"C:\\Program Files\\Help\\kvhelp.exe");
  // The quotes enclose the program path alone. The argument follows with the blank that came from
  // the option's name.
  EXPECT_EQ(starts[0].command_line, u"\"C:\\Program Files\\Help\\kvhelp.exe\" /shortcuts");
  // A program the machine does not know is not started.
  SetMachineValue(key, u"ProductHelp", u"C:\\Elsewhere\\other.exe");
  EXPECT_FALSE(util.LaunchProductHelp(tree->param(), 9));
  // Help number 7 fails for another reason than the unknown program: the description has no option
  // for it.
  EXPECT_FALSE(util.LaunchProductHelp(tree->param(), 7));
}

}  // namespace
