// KVCFGLIB: its file format as the entry points read it, the room its buffers tell, and
// where an export goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maker/kvcfglib/include/kvcfglib/control.h"
#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/winspool.h"

namespace {

// These must match the library's exports in arguments and calling convention: GetProcAddress
// returns an untyped address and the cast in Get checks nothing.
typedef INT(WINAPI* PFN_StartConfig)(LPCWSTR, DWORD, LPWSTR, DWORD);
typedef INT(WINAPI* PFN_Path)(LPCWSTR);
typedef INT(WINAPI* PFN_Fill)(LPCWSTR, LPWSTR);
typedef INT(WINAPI* PFN_Token)(LPWSTR, LPWSTR);
typedef INT(WINAPI* PFN_Attribute)(LPCWSTR, LPCWSTR, LPWSTR);
typedef INT(WINAPI* PFN_StartExport)(LPCWSTR, LPCWSTR, DWORD);
typedef INT(WINAPI* PFN_SetExport)(LPCWSTR, LPCWSTR);
typedef INT(WINAPI* PFN_Void)(void);

constexpr char16_t kPrinter[] = u"KV Library Printer";

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class KvCfgLib : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/kvcfglib-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "";
    // The state folder, registry and spooler are shared by the whole process, so each test starts
    // them anew. The driver is added before the printer, which refers to it by name.
    kv::host::SetStateDirectory(dir_);
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec d;
    d.name = u"KV Library Driver";
    d.driver_file = u"UNIDRV.DLL";
    d.config_file = u"UNIDRVUI.DLL";
    d.data_file = u"KVTEST.GPD";
    d.dependent_files = {u"KVCFGLIB.DLL", u"office.cfg"};
    ASSERT_TRUE(kv::host::AddDriver(d, ""));
    kv::host::PrinterSpec p;
    p.name = kPrinter;
    p.driver = d.name;
    ASSERT_TRUE(kv::host::AddPrinter(p));
    module_ = LoadLibraryW(Wide(std::string(KV_BUILD_MODULE_DIR) + "/KVCFGLIB.DLL").c_str());
    ASSERT_NE(module_, nullptr);
    start_ = Get<PFN_StartConfig>("KCMStartConfig");
    set_context_ = Get<PFN_Path>("KCMSetContext");
    relative_ = Get<PFN_Path>("KCMSetContextRelative");
    prv_ = Get<PFN_Path>("KCMSetContextPRV");
    enum_ = Get<PFN_Fill>("KCMEnumFeatures");
    get_ = Get<PFN_Fill>("KCMGet");
    token_ = Get<PFN_Token>("KCMEnumListToken");
    attribute_ = Get<PFN_Attribute>("KCMGetNamedFeatureAttribute");
    start_export_ = Get<PFN_StartExport>("KCMStartExport");
    set_export_ = Get<PFN_SetExport>("KCMSetExport");
    end_export_ = Get<PFN_Void>("KCMEndExport");
    end_config_ = Get<PFN_Void>("KCMEndConfig");
    reset_ = Get<PFN_KvCfgReset>("KvCfgReset");
    // Starts each test with the library's controls cleared; the log test counts its entries from
    // here.
    reset_();
  }
  void TearDown() override {
    // Has to come before FreeLibrary: reset_ points into the module.
    reset_();
    FreeLibrary(module_);
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  template <typename T>
  T Get(const char* name) {
    auto p = reinterpret_cast<T>(GetProcAddress(module_, name));
    EXPECT_NE(p, nullptr) << name;
    return p;
  }

  static std::u16string DriverFile(const std::u16string& name) { return kv::host::DriverDirectory() + u"\\" + name; }
  static void Write(const std::u16string& path, const std::string& text) {
    std::filesystem::path host = kv::host::ToHostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << text;
  }
  static std::string Read(const std::u16string& path) {
    std::ifstream in(kv::host::ToHostPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A buffer as the plug-in hands it: room - 1 pre-fill characters and a zero.
  static std::vector<WCHAR> Buffer(size_t room) {
    // The library learns the room from the pre-fill: Buffer(6) is five 0x0101 characters and a
    // zero, room for five characters and their terminator. The room must be at least 1 for back()
    // to exist.
    std::vector<WCHAR> b(room, 0x0101);
    b.back() = 0;
    return b;
  }
  // Opens a ticket of that text; the status text goes to *status.
  INT OpenTicket(const std::string& text, std::u16string* status = nullptr) {
    const std::u16string path = kv::host::DriverDirectory() + u"\\ticket.txt";
    Write(path, text);
    std::vector<WCHAR> b = Buffer(256);
    const INT opened = start_(path.c_str(), 4, b.data(), 0);
    if (status) *status = b.data();
    return opened;
  }
  // The names of the current level, or of the features under `feature`.
  std::vector<std::u16string> Names(LPCWSTR feature = u"", size_t room = 512) {
    std::vector<WCHAR> list = Buffer(room);
    std::vector<std::u16string> out;
    // Enumeration has two stages: enum_ fills one list, then token_ takes the names from it one at
    // a time until it no longer answers 1. (failed) keeps a refused call apart from an empty
    // level.
    if (enum_(feature, list.data()) != 1) return {u"(failed)"};
    for (;;) {
      std::vector<WCHAR> token = Buffer(256);
      if (token_(token.data(), list.data()) != 1) break;
      out.emplace_back(token.data());
    }
    return out;
  }
  std::u16string Value(LPCWSTR feature, size_t room = 256) {
    std::vector<WCHAR> b = Buffer(room);
    // (none) stands for a refused read, so a feature with an empty value, which gives an empty
    // string, can be told from it.
    return get_(feature, b.data()) == 1 ? std::u16string(b.data()) : u"(none)";
  }

  std::string dir_;
  HMODULE module_ = nullptr;
  PFN_StartConfig start_ = nullptr;
  PFN_Path set_context_ = nullptr, relative_ = nullptr, prv_ = nullptr;
  PFN_Fill enum_ = nullptr, get_ = nullptr;
  PFN_Token token_ = nullptr;
  PFN_Attribute attribute_ = nullptr;
  PFN_StartExport start_export_ = nullptr;
  PFN_SetExport set_export_ = nullptr;
  PFN_Void end_export_ = nullptr, end_config_ = nullptr;
  PFN_KvCfgReset reset_ = nullptr;
};

TEST_F(KvCfgLib, ReadsContextsLevelsValuesAndAttributes) {
  // The text mixes what the reader has to accept: a byte order mark, both comment signs, blanks
  // around names and values, one line ending in CR LF, a quoted value, attributes in braces and a
  // nested feature.
  ASSERT_EQ(OpenTicket("\xEF\xBB\xBF; a comment\n"
                       "[Printing]\n"
                       "  Duplex = TRUE  \n"
                       "Watermark = \" [none] {x}\" {Lock}\r\n"
                       "Empty =\n"
                       "Level\n"
                       "Level/Inner = 1 {Lock=False; Values=1|2}\n"
                       "# another comment\n"
                       "[Physical]\n"
                       "Memory = 128\n"),
            1);
  // Context and feature names are found whatever their case.
  ASSERT_EQ(set_context_(u"printing"), 1);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Duplex", u"Watermark", u"Empty", u"Level"}));
  EXPECT_EQ(Value(u"duplex"), u"TRUE");
  EXPECT_EQ(Value(u"Watermark"), u" [none] {x}");
  // An equals sign with nothing after it is an empty value; a name without the sign has no value
  // to read.
  EXPECT_EQ(Value(u"Empty"), u"");
  EXPECT_EQ(Value(u"Level"), u"(none)");
  EXPECT_EQ(Names(u"Duplex"), (std::vector<std::u16string>{}));  // "]@[": nothing nested
  EXPECT_EQ(Names(u"Level"), (std::vector<std::u16string>{u"Inner"}));
  std::vector<WCHAR> b = Buffer(256);
  // Lock given bare reads as True. A feature that never mentions it, such as Duplex, still answers
  // 1, with False.
  EXPECT_EQ(attribute_(u"Watermark", u"Lock", b.data()), 1);
  EXPECT_EQ(std::u16string(b.data()), u"True");
  b = Buffer(256);
  EXPECT_EQ(attribute_(u"Duplex", u"Lock", b.data()), 1);
  EXPECT_EQ(std::u16string(b.data()), u"False");
  // Reaches the same level in two ways: a step down from the current context, then the full path
  // from the top.
  ASSERT_EQ(relative_(u"Level"), 1);
  EXPECT_EQ(Value(u"Inner"), u"1");
  ASSERT_EQ(set_context_(u"Printing/Level"), 1);
  EXPECT_EQ(Value(u"Inner"), u"1");
  EXPECT_EQ(set_context_(u"Printing/Missing"), 0);
  ASSERT_EQ(set_context_(u"Physical"), 1);
  EXPECT_EQ(Value(u"Memory"), u"128");
  EXPECT_EQ(end_config_(), 1);
  EXPECT_EQ(end_config_(), 0);
}

TEST_F(KvCfgLib, RefusesWhatIsNoConfigurationWithTheLine) {
  struct Case {
    std::string text;
    std::u16string status;
  };
  // Several sit one past a limit: A to Q are 17 levels, and the long value has 256 characters. C3
  // opens a two-byte UTF-8 sequence that 28 cannot continue. The last text passes its length, 17,
  // because the zero byte in it would otherwise end the string.
  const Case cases[] = {
      {"Duplex = TRUE\n", u"line 1: a feature before the first context"},
      {"[Printing]\nDuplex = TRUE\nduplex = FALSE\n", u"line 3: the feature is given twice"},
      {"[Printing]\n[printing]\n", u"line 2: the context is given twice"},
      {"[Printing\n", u"line 1: a context line ends with ]"},
      {"[Printing]\nA/B/C/D/E/F/G/H/I/J/K/L/M/N/O/P/Q = 1\n", u"line 2: features nest more than 16 levels deep"},
      {"[Printing]\nA//B = 1\n", u"line 2: a feature needs a name of its own"},
      {"[Printing]\nA = \"open\n", u"line 2: a quoted value has no closing quote"},
      {"[Printing]\nA = " + std::string(256, 'v') + "\n", u"line 2: a value is longer than 255 characters"},
      {"[Printing]\nA = \xC3\x28\n", u"the file is not UTF-8 text"},
      {std::string("[Printing]\nA = 1\0\n", 17), u"line 2: a control character"},
  };
  for (const Case& c : cases) {
    std::u16string status;
    EXPECT_EQ(OpenTicket(c.text, &status), 0) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(set_context_(u"Printing"), 0);  // nothing stays open
  }
}

TEST_F(KvCfgLib, AnswersThatDoNotFitTheirRoomAreNotWritten) {
  ASSERT_EQ(OpenTicket("[Printing]\nName = 12345\n"), 1);
  ASSERT_EQ(set_context_(u"Printing"), 1);
  // 12345 needs five characters and a terminator: 6 fits exactly, 5 is one short and the call is
  // refused instead of cutting the text.
  EXPECT_EQ(Value(u"Name", 6), u"12345");
  EXPECT_EQ(Value(u"Name", 5), u"(none)");
  // A buffer that was not pre-filled has no room at all.
  std::vector<WCHAR> zero(256, 0);
  EXPECT_EQ(get_(u"Name", zero.data()), 0);
  EXPECT_EQ(zero[0], 0);
}

TEST_F(KvCfgLib, AListLongerThanItsBufferIsStillEnumeratedWhole) {
  std::string text = "[Printing]\n";
  std::vector<std::u16string> expected;
  for (int i = 0; i < 60; ++i) {
    // Counting from 100 makes each name ten characters, so the 60 names need at least 600
    // characters against a room of 512 and one filling cannot hold the list.
    std::string name = "Feature" + std::to_string(100 + i);
    text += name + " = " + std::to_string(i) + "\n";
    expected.push_back(Wide(name));
  }
  ASSERT_EQ(OpenTicket(text), 1);
  ASSERT_EQ(set_context_(u"Printing"), 1);
  EXPECT_EQ(Names(u"", 512), expected);
}

TEST_F(KvCfgLib, AnExportGoesToTheTicketElseToThePrintersOwnCopy) {
  Write(DriverFile(u"office.cfg"),
        "[Printing]\nDuplex = FALSE\n[Physical]\nAccessoryOutputBins = None {Values=None|KV-MB5B}\n");
  // Sets both features in one export and closes it. factory/ is only listed from, current/ takes
  // the settings, and set_export_ refuses an unknown feature and a value outside the feature's
  // Values list. The files are compared after end_export_.
  auto exportDuplex = [&](LPCWSTR duplex, LPCWSTR accessory) {
    ASSERT_EQ(start_export_(kPrinter, u"KCM_DRIVER", 1), 1);
    ASSERT_EQ(prv_(u"factory/Printing/"), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Duplex"}));
    ASSERT_EQ(prv_(u"current/Printing/"), 1);
    EXPECT_EQ(set_export_(u"Duplex", duplex), 1);
    EXPECT_EQ(set_export_(u"Unknown", u"x"), 0);
    ASSERT_EQ(prv_(u"current/physical/"), 1);
    EXPECT_EQ(set_export_(u"AccessoryOutputBins", u"KV-MB5A"), 0);  // not among its values
    EXPECT_EQ(set_export_(u"AccessoryOutputBins", accessory), 1);
    EXPECT_EQ(end_export_(), 1);
  };
  // Without a recorded file the library makes one beside the driver's configuration.
  exportDuplex(u"TRUE", u"kv-mb5b");
  const std::u16string own = DriverFile(u"KVCFG-KV Library Printer.cfg");
  // kv-mb5b matches KV-MB5B without regard to case and is stored as given; the attributes in
  // braces are kept.
  EXPECT_EQ(Read(own), "[Printing]\nDuplex = TRUE\n[Physical]\nAccessoryOutputBins = kv-mb5b {Values=None|KV-MB5B}\n");
  EXPECT_EQ(Read(DriverFile(u"office.cfg")).find("TRUE"), std::string::npos);
  // The next export starts from it, and so does the next reading of the printer's.
  std::vector<WCHAR> status(256, 0x0101);
  status.back() = 0;
  // Opened by printer name, the configuration comes from the printer's copy: office.cfg still says
  // FALSE.
  ASSERT_EQ(start_(kPrinter, 0, status.data(), 0), 1);
  ASSERT_EQ(set_context_(u"Printing"), 1);
  EXPECT_EQ(Value(u"Duplex"), u"TRUE");
  end_config_();
  // A conversion's ticket location takes the export instead.
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(kPrinter, &h, &all));
  const std::string ticket = "C:\\Temp\\ticket.cfg";
  // The location is stored as plain bytes without a terminating zero, so its length is the 18
  // characters of the path.
  ASSERT_EQ(SetPrinterDataW(h, u"ExportTicketLocation", REG_BINARY,
                            reinterpret_cast<LPBYTE>(const_cast<char*>(ticket.data())),
                            static_cast<DWORD>(ticket.size())),
            ERROR_SUCCESS);
  ClosePrinter(h);
  std::filesystem::create_directories(kv::host::ToHostPath(u"C:\\Temp"));
  exportDuplex(u"FALSE", u"None");
  EXPECT_EQ(Read(u"C:\\Temp\\ticket.cfg"),
            "[Printing]\nDuplex = FALSE\n[Physical]\nAccessoryOutputBins = None {Values=None|KV-MB5B}\n");
  // The copy still says TRUE although this export set FALSE, so the ticket took it in place of the
  // copy.
  EXPECT_NE(Read(own).find("TRUE"), std::string::npos);
}

TEST_F(KvCfgLib, FailuresAndTheLogAreTheControls) {
  auto fail_after = Get<PFN_KvCfgFailAfter>("KvCfgFailAfter");
  auto take_log = Get<PFN_KvCfgTakeLog>("KvCfgTakeLog");
  ASSERT_EQ(OpenTicket("[Printing]\nA = 1\n"), 1);
  // Lets one call through; the calls after it return 7.
  fail_after(KVCFG_KCMSetContext, 1, 7);
  EXPECT_EQ(set_context_(u"Printing"), 1);
  EXPECT_EQ(set_context_(u"Printing"), 7);
  EXPECT_EQ(set_context_(u"Printing"), 7);
  // A null buffer asks for the count and leaves the log as it is; the second call copies the
  // entries and empties it, so the last one finds 0. The four are the start and three context
  // calls, forced failures included.
  std::vector<KVCFG_CALL> log(take_log(nullptr, 0));
  ASSERT_EQ(take_log(log.data(), static_cast<DWORD>(log.size())), 4u);
  EXPECT_EQ(log[0].dwEntry, static_cast<DWORD>(KVCFG_KCMStartConfig));
  EXPECT_EQ(log[0].dwNumber, 4u);
  EXPECT_EQ(log[0].cchRoom, 256u);
  EXPECT_TRUE(log[0].bPrefilled);
  EXPECT_EQ(std::u16string(log[0].szOut), u"OK");
  EXPECT_EQ(std::u16string(log[1].szArg[0]), u"Printing");
  EXPECT_EQ(log[3].lResult, 7);
  EXPECT_EQ(take_log(nullptr, 0), 0u);
}

}  // namespace
