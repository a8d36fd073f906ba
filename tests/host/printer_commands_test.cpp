// kvhost's printer, devmode and caps commands, run as a person runs them.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/kvhost_process.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kSample = std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6";

class PrinterCommandsTest : public ::testing::Test {
 protected:
  KvhostRun Run(const std::vector<std::string>& args) { return kvhost_.Run(args); }
  // A failed exit is noted without stopping, and output that is no JSON comes back as a discarded
  // value instead of an exception, so a test can check is_discarded before it indexes the result.
  json Json(const std::vector<std::string>& args) {
    KvhostRun run = Run(args);
    EXPECT_EQ(0, run.exit_code) << run.err;
    return json::parse(run.out, nullptr, false);
  }
  // The ASSERT leaves just this helper, so a test goes on after a failed add; its own checks then
  // fail on the missing printer.
  void AddSample(const std::string& name = "KV4200") {
    KvhostRun run = Run({"printer", "add", name, "--driver", kSample});
    ASSERT_EQ(0, run.exit_code) << run.err;
  }
  // The host folder behind C:\Windows\System32\spool\drivers\x64\3, the path that printer show
  // gives for the same files.
  fs::path DriverDirectory() const { return kvhost_.state() / "drives/c/Windows/System32/spool/drivers/x64/3"; }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  KvhostProcess kvhost_;
};

TEST_F(PrinterCommandsTest, AnAddedPrinterShowsItsDeviceModeWithThePluginsOwnDefaults) {
  AddSample();
  json j = Json({"devmode", "KV4200"});
  ASSERT_FALSE(j.is_discarded());
  const json& dm = j["devmode"];
  EXPECT_EQ("KV4200", dm["public"]["dmDeviceName"]);
  EXPECT_EQ(220, dm["public"]["dmSize"]);
  EXPECT_EQ(1, dm["public"]["dmPaperSize"]);
  EXPECT_EQ("Letter", dm["public"]["dmFormName"]);
  EXPECT_EQ("UDRV", dm["core"]["signature"]);
  EXPECT_EQ("LETTER", dm["core"]["selections"]["PaperSize"]);
  ASSERT_EQ(1u, dm["plugins"].size());
  const json& plugin = dm["plugins"][0];
  EXPECT_EQ("IUVK", plugin["signature"]);
  EXPECT_EQ(6224, plugin["size"]);
  EXPECT_EQ("0x00110010", plugin["version"]);
  // Written by the plug-in's own default operation.
  EXPECT_EQ(" [none]", plugin["fields"]["szWatermarkName"]);
  EXPECT_EQ(52, plugin["fields"]["dwWatermarkAngle"]);
  EXPECT_EQ(1, plugin["fields"]["wPaperSize"]);
  EXPECT_EQ(-1, plugin["fields"]["dwLastTabTitleId"]);
  EXPECT_EQ(25u, plugin["fields"]["adwPosterTiles"].size());
  // The whole device mode is its public part plus the driver's extra bytes: the 220 of dmSize and
  // then dmDriverExtra.
  EXPECT_EQ(dm["size"], 220 + dm["public"]["dmDriverExtra"].get<int>());
}

TEST_F(PrinterCommandsTest, TheRollPrinterSampleInstallsBesideTheLaser) {
  AddSample();
  // Both drivers now live in one state folder, so the final check reads the first printer again:
  // installing the second must not have changed its driver.
  KvhostRun roll = Run({"printer", "add", "PL800", "--driver", std::string(KV_SOURCE_DIR) + "/samples/drivers/kvgl2"});
  ASSERT_EQ(0, roll.exit_code) << roll.err;
  json dm = Json({"devmode", "PL800"})["devmode"];
  EXPECT_EQ("KVPlotline", dm["core"]["selections"]["KVPrinterClass"]);
  EXPECT_EQ("Roll1", dm["core"]["selections"]["InputBin"]);
  json bins = Json({"caps", "PL800", "DC_BINNAMES"});
  EXPECT_EQ((json{"Roll 1", "Roll 2", "Sheet Feed"}), bins["entries"]);
  EXPECT_EQ("Kelvane KV-4200 PCL 6", Json({"printer", "show", "KV4200"})["printer"]["driver"]);
}

TEST_F(PrinterCommandsTest, PrintersAreListedShownAndRemoved) {
  AddSample();
  KvhostRun second = Run({"printer", "add", "Second", "--driver", kSample, "--port", "FILE:"});
  ASSERT_EQ(0, second.exit_code) << second.err;
  json list = Json({"printer", "list"});
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("KV4200", list[0]["name"]);
  EXPECT_EQ("FILE:", list[1]["port"]);

  json show = Json({"printer", "show", "KV4200"});
  EXPECT_EQ("Kelvane KV-4200 PCL 6", show["printer"]["driver"]);
  EXPECT_EQ(true, show["printer"]["defaultDevmode"]);
  EXPECT_EQ("C:\\Windows\\System32\\spool\\drivers\\x64\\3\\UNIDRVUI.DLL", show["driver"]["configFile"]);
  EXPECT_EQ("C:\\Windows\\System32\\spool\\drivers\\x64\\3\\KVDRVUI.DLL", show["driver"]["dependentFiles"][2]);
  EXPECT_EQ("KV4200", show["data"]["DsSpooler"]["printerName"]);
  EXPECT_TRUE(fs::exists(DriverDirectory() / "KVDRVUI.DLL"));

  EXPECT_EQ(0, Run({"printer", "remove", "KV4200"}).exit_code);
  list = Json({"printer", "list"});
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ("Second", list[0]["name"]);
}

// Every write is in registry.db itself once a command ends; a damaged database is said to
// be damaged, by every command, with exit 1, and is not taken for one without printers.
TEST_F(PrinterCommandsTest, TheDatabaseHoldsEveryWriteAndADamagedOneIsSaidToBe) {
  AddSample();
  const fs::path db = kvhost_.state() / "registry.db";
  const fs::path wal = kvhost_.state() / "registry.db-wal";
  // Checked with no command running: a write still waiting in the -wal file would be missing from
  // registry.db, and the damage below would then hit an incomplete database.
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
  std::string bytes = Read(db);
  ASSERT_GT(bytes.size(), 8192u);
  // The first 4096 bytes stay whole and from there each 97th byte is changed (4096, 4193, 4290 and
  // so on); XOR with a value other than zero always alters the byte. The size check above makes
  // sure there are more than 4096 bytes to damage.
  for (size_t i = 4096; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"printer", "list"}, {"printer", "show", "KV4200"}, {"reg", "export", "HKLM\\SYSTEM"}}) {
    SCOPED_TRACE(args[1]);
    KvhostRun run = Run(args);
    EXPECT_EQ(1, run.exit_code) << run.out;
    EXPECT_NE(std::string::npos, run.err.find("registry database")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("is damaged")) << run.err;
  }
}

// A driver folder that would reach outside itself installs nothing: a configuration naming
// a plug-in by a path, a symbolic link among its files.
TEST_F(PrinterCommandsTest, ADriverFolderThatReachesOutsideItselfIsRefused) {
  // Each case spoils a fresh copy of the sample folder in one way and names a piece of the error
  // expected for it.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* message;
  } cases[] = {
      {"plug-in path",
       [](const fs::path& d) { std::ofstream(d / "kv4200.ini") << "[OEMFiles]\r\nOEMConfigFile1=..\\KVDRVUI.DLL\r\n"; },
       "names the plug-in ..\\KVDRVUI.DLL, which is not a file of the driver's folder"},
      {"symbolic link", [](const fs::path& d) { fs::create_symlink("/etc/hostname", d / "extra.txt"); },
       "is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The copy lies beside the state folder, which is all the fixture cleans, so the loop clears
    // it before and after use; a leftover link would also make create_symlink fail.
    const fs::path folder = kvhost_.state().string() + "-driver";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(kSample)) fs::copy_file(e.path(), folder / e.path().filename());
    c.spoil(folder);
    KvhostRun run = Run({"printer", "add", "P", "--driver", folder.string()});
    EXPECT_EQ(1, run.exit_code);
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    // No printer was added before, so an empty list shows that the refused add registered nothing.
    EXPECT_EQ(json::array(), Json({"printer", "list"}));
    fs::remove_all(folder);
  }
}

// What an add killed half-way leaves (a printer without its default device mode, its
// staging folder) goes with the next add of that printer.
TEST_F(PrinterCommandsTest, AnAddKilledHalfWayIsMadeWholeByTheNextOne) {
  AddSample();
  const std::string reg = kvhost_.state().string() + ".reg";
  // In a .reg file a value set to - is deleted. The printer's key stays, now without its default
  // device mode.
  std::ofstream(reg) << "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\KV4200]\n"
                        "\"Default DevMode\"=-\n";
  ASSERT_EQ(0, Run({"reg", "import", reg}).exit_code);
  const fs::path stale = kvhost_.state() / "tmp" / "driver-999999999";
  fs::create_directories(stale / "files");
  // The same name is accepted here because the default device mode is gone. Once this add has
  // restored it, the add further down is refused with "exists already".
  AddSample();
  EXPECT_EQ(true, Json({"printer", "show", "KV4200"})["printer"]["defaultDevmode"]);
  EXPECT_FALSE(fs::exists(stale));
  KvhostRun again = Run({"printer", "add", "KV4200", "--driver", kSample});
  EXPECT_EQ(1, again.exit_code);
  EXPECT_NE(std::string::npos, again.err.find("exists already")) << again.err;
}

TEST_F(PrinterCommandsTest, CapabilitiesByNameOrNumber) {
  AddSample();
  json names = Json({"caps", "KV4200", "DC_BINNAMES"});
  EXPECT_EQ(12, names["id"]);
  EXPECT_EQ(4, names["result"]);
  EXPECT_EQ((json{"Automatically Select", "Tray 1", "Tray 2", "Manual Feed"}), names["entries"]);
  json bins = Json({"caps", "KV4200", "6"});
  EXPECT_EQ("DC_BINS", bins["capability"]);
  EXPECT_EQ((json{7, 257, 258, 4}), bins["entries"]);
  // Names are matched without regard to case. Extents are in tenths of a millimetre: 17 inches are
  // 17 x 254 = 4318, and the 297 mm width of A3 comes out as 2969.
  json extent = Json({"caps", "KV4200", "dc_maxextent"});
  EXPECT_EQ(2969, extent["extent"]["x"]);  // A3 wide, 11 x 17 inches long
  EXPECT_EQ(4318, extent["extent"]["y"]);
  json resolutions = Json({"caps", "KV4200", "DC_ENUMRESOLUTIONS"});
  EXPECT_EQ(1200, resolutions["entries"][2]["x"]);

  // A name that is no capability is a usage error, exit 2; a real capability that the driver does
  // not support is a failure, exit 1, with -1 in the message.
  KvhostRun unknown = Run({"caps", "KV4200", "DC_NOSUCH"});
  EXPECT_EQ(2, unknown.exit_code);
  KvhostRun unsupported = Run({"caps", "KV4200", "DC_MANUFACTURER"});
  EXPECT_EQ(1, unsupported.exit_code);
  EXPECT_NE(std::string::npos, unsupported.err.find("-1")) << unsupported.err;
}

TEST_F(PrinterCommandsTest, PaperSourcesOfAnInstalledPrinterComeFromItsTrayTables) {
  AddSample();
  // The printer data an installation leaves: four trays in the tray table, and three of
  // them assigned forms in the core driver's tray-form table.
  auto utf16 = [](const std::string& text, std::vector<uint8_t>& out) {
    // Widens plain ASCII to UTF-16 little-endian by putting a zero after each byte and adds no
    // terminator; callers append their own.
    for (char c : text) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
  };
  std::vector<uint8_t> trays;
  const std::pair<std::string, uint16_t> records[] = {
      {"Automatically Select", 7}, {"Tray 1", 257}, {"Tray 2", 258}, {"Manual Feed", 4}};
  for (const auto& [name, id] : records) {
    utf16(name, trays);
    // After the name come its two-byte terminator, one zero byte and the bin number in four bytes,
    // low byte first: 258 is 0x0102 and is written 02 01 00 00. Records follow each other without
    // padding, so their length varies with the name.
    trays.insert(trays.end(), {0, 0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8), 0, 0});
  }
  // The four records take 114 bytes; zeros fill the table up to (4 + 1) x 52 = 260.
  trays.resize((std::size(records) + 1) * 52, 0);
  std::vector<uint8_t> forms;
  for (const char* tray : {"Tray 1", "Tray 2", "Manual Feed"}) {
    utf16(tray, forms);
    forms.insert(forms.end(), {0, 0});
    utf16("Letter", forms);
    forms.insert(forms.end(), {0, 0, 0, 0, 0, 0});
  }
  auto hex = [](const std::vector<uint8_t>& bytes) {
    std::string out = "hex:";
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::snprintf(b, sizeof(b), "%02x", bytes[i]);
      out += (i ? "," : "") + std::string(b);
    }
    return out;
  };
  const fs::path reg = kvhost_.state().string() + ".reg";
  std::ofstream(reg) << "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\KV4200\\"
                        "PrinterDriverData]\n"
                        "\"InstallationComplete\"=dword:00000000\n"
                        "\"CombinedMediaStatus\"=dword:00000000\n"
                        "\"KVTrayCount\"=dword:00000004\n"
                        "\"KVTRAYINFOREGDATA\"="
                     << hex(trays) << "\n\"TrayFormTable\"=" << hex(forms) << "\n";
  ASSERT_EQ(0, Run({"reg", "import", reg.string()}).exit_code);
  fs::remove(reg);

  // Three entries and no combined media: the fourth bin is no tray's, in both answers.
  json bins = Json({"caps", "KV4200", "DC_BINS"});
  // Without these tables the same driver reports 4 as the last bin and names without the leading
  // blank, so these answers show that the imported tables were used. Bins and names must match
  // position by position.
  EXPECT_EQ((json{7, 257, 258, 0}), bins["entries"]);
  json names = Json({"caps", "KV4200", "DC_BINNAMES"});
  EXPECT_EQ((json{" Automatically Select", " Tray 1", " Tray 2", ""}), names["entries"]);
}

TEST_F(PrinterCommandsTest, AFailedAddLeavesTheStateAsItWas) {
  AddSample();
  // Taken before the failed adds: the broken driver has a kv4200.ini too, so a file copied over
  // the installed one would show as a difference.
  const std::string ini = Read(DriverDirectory() / "kv4200.ini");
  // A driver of another name whose plug-in cannot be loaded, with files of the same names.
  const fs::path broken = kvhost_.state().string() + "-broken";
  fs::remove_all(broken);
  fs::copy(kSample, broken);
  std::ofstream(broken / "kv4200.ini") << "[OEMFiles]\nOEMConfigFile1=MISSING.DLL\n";
  std::string manifest = Read(broken / "driver.ini");
  // 26 is the length of the text replaced. The sample's driver.ini must contain exactly this name:
  // if find misses it, replace throws.
  manifest.replace(manifest.find("Name=Kelvane KV-4200 PCL 6"), 26, "Name=Broken");
  std::ofstream(broken / "driver.ini") << manifest;

  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  };
  // The cases run on one state, so each must leave the single printer for the next. The second
  // also uses the broken folder but expects the message about the name, so the name in use is
  // reported ahead of the plug-in.
  const Case cases[] = {
      {"a plug-in that cannot be loaded", {"printer", "add", "B", "--driver", broken.string()}, "MISSING.DLL"},
      {"a name in use", {"printer", "add", "KV4200", "--driver", broken.string()}, "exists already"},
      {"no driver folder", {"printer", "add", "C", "--driver", broken.string() + "-none"}, "no driver folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KvhostRun run = Run(c.args);
    EXPECT_EQ(1, run.exit_code);
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    json list = Json({"printer", "list"});
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("KV4200", list[0]["name"]);
    EXPECT_EQ(ini, Read(DriverDirectory() / "kv4200.ini"));
    EXPECT_FALSE(fs::exists(kvhost_.state() / "tmp"));
  }
  fs::remove_all(broken);
  // The printer that was there still works.
  EXPECT_EQ("IUVK", Json({"devmode", "KV4200"})["devmode"]["plugins"][0]["signature"]);
}

TEST_F(PrinterCommandsTest, CommandsOnAPrinterThatIsNotThereFail) {
  // A name that finds no printer gives exit 1; the add without --driver at the end is a wrong
  // command line and gives 2.
  for (const auto& args : std::vector<std::vector<std::string>>{{"printer", "show", "Nowhere"},
                                                                {"printer", "remove", "Nowhere"},
                                                                {"devmode", "Nowhere"},
                                                                {"caps", "Nowhere", "DC_BINS"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    KvhostRun run = Run(args);
    EXPECT_EQ(1, run.exit_code);
    EXPECT_NE(std::string::npos, run.err.find("no printer 'Nowhere'")) << run.err;
  }
  EXPECT_EQ(2, Run({"printer", "add", "X"}).exit_code) << "--driver is needed";
}

}  // namespace
}  // namespace kvtest
