// kvhost prefs and props on the sample printer, run as a person runs them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/kvhost_process.h"

namespace kvtest {
namespace {

// The public TrueType choices (dmTTOption) of the core driver's font item.
constexpr int kDownloadAsSoftfont = 2;    // DMTT_DOWNLOAD
// The setting of the sample printer before anyone changes it: the tests look for it after a
// cancelled or failed change.
constexpr int kSubstituteDeviceFont = 3;  // DMTT_SUBDEV

using nlohmann::json;

class SheetCommandsTest : public ::testing::Test {
 protected:
  KvhostRun Run(const std::vector<std::string>& args) { return kvhost_.Run(args); }
  json Json(const std::vector<std::string>& args) {
    KvhostRun run = Run(args);
    EXPECT_EQ(0, run.exit_code) << run.err;
    return json::parse(run.out, nullptr, false);
  }
  std::string Script(const std::string& text) {
    const std::string path = kvhost_.state().string() + ".script";
    std::ofstream(path) << text;
    return path;
  }
  // Printer data of a printer (the sample printer by default), as the installation leaves it.
  void SetPrinterData(const std::string& values, const std::string& printer = "KV4200") {
    const std::string path = kvhost_.state().string() + ".reg";
    std::ofstream(path) << "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\"
                        << printer << "\\PrinterDriverData]\n"
                        << values;
    KvhostRun run = Run({"reg", "import", path});
    EXPECT_EQ(0, run.exit_code) << run.err;
  }
  // prefs with answer-dialog blocks nested that deep.
  static std::vector<std::string> Nested(size_t depth) {
    // Depth 2 gives prefs answer-dialog answer-dialog end end: every block is closed, so depth
    // alone can be what is refused.
    std::vector<std::string> args{"prefs"};
    for (size_t i = 0; i < depth; ++i) args.push_back("answer-dialog");
    for (size_t i = 0; i < depth; ++i) args.push_back("end");
    return args;
  }
  static std::string CurrentTab(const json& sheet) {
    const json& tabs = sheet["tabs"];
    const json& current = sheet["current"];
    // The type is tested first, then the sign, then the bound, because an index past the end of a
    // constant array is undefined; with 3 tabs, index 3 gives an empty title, which matches no
    // expected tab.
    if (!current.is_number_integer() || current.get<int>() < 0 || current.get<size_t>() >= tabs.size()) return "";
    return tabs[current.get<size_t>()]["title"];
  }
  static const json* Tab(const json& sheet, const std::string& title) {
    // The result points into sheet, so it holds just as long as the document the caller keeps; it
    // is null when no tab has the title.
    for (const json& t : sheet["tabs"])
      if (t["title"] == title) return &t;
    return nullptr;
  }
  // The first item of a tree tab with that name.
  static json Item(const json* tab, const std::string& name) {
    // Returns a copy, and a null value when the tab or item is missing; asking that for "value"
    // gives null again, so the caller's comparison fails without a crash.
    if (tab)
      for (const json& it : (*tab)["items"])
        if (it["name"] == name) return it;
    return json();
  }

  KvhostProcess kvhost_;
};

TEST_F(SheetCommandsTest, PrefsOnTheSamplePrinterAppliesAndPrintsTheDeviceModeOkWrote) {
  // The plug-in's tabs show paper and quality; the core driver's tree keeps the fonts.
  KvhostRun first = Run({"prefs", "tab", "Advanced", "set", "TrueType Font", "Download as Softfont", "tab",
                         "Paper/Quality", "ok", "--dump"});
  // Nothing has added a printer in this state: prefs without a printer name installs the sample by
  // itself and says so on its error output.
  ASSERT_EQ(0, first.exit_code) << first.err;
  EXPECT_NE(std::string::npos, first.err.find("added printer KV4200")) << "the sample printer, on first use";
  json j = json::parse(first.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << first.out;
  EXPECT_EQ("KV4200", j["printer"]);
  EXPECT_EQ("ok", j["result"]);
  EXPECT_EQ(kDownloadAsSoftfont, j["devmode"]["public"]["dmTTOption"]);
  EXPECT_EQ("KV4200 Printing Preferences 61.170.16.0", j["sheet"]["caption"]) << "with the model's version";
  const json* tree = Tab(j["sheet"], "Advanced");
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ(true, (*tree)["tree"]);
  EXPECT_EQ("Download as Softfont", Item(tree, "TrueType Font")["value"]) << "the sheet as OK found it";
  EXPECT_EQ(true, (*tree)["items"][0]["hidden"]) << "the paper size is the tabs' own";
  EXPECT_EQ(true, Item(tree, "Print Quality")["hidden"]) << "so is the quality";
  const json* paper = Tab(j["sheet"], "Paper/Quality");
  ASSERT_NE(nullptr, paper);
  EXPECT_EQ(true, (*paper)["created"]) << "the tab was shown";

  // What OK wrote is the user's setting now.
  json dm = Json({"devmode", "KV4200"});
  // A separate process reads this, so the value was stored and did not just live in the sheet's
  // process.
  EXPECT_EQ("user", dm["kind"]);
  EXPECT_EQ(kDownloadAsSoftfont, dm["devmode"]["public"]["dmTTOption"]);
}

TEST_F(SheetCommandsTest, TheSheetOpensOnItsFirstTabOnceInstalledThenWhereTheLastOneWasLeft) {
  struct Step {
    const char* what;
    std::vector<std::string> actions;  // after a first dump, which shows the tab the sheet opened on
    std::string opened;
  };
  auto check = [&](const Step& step) {
    SCOPED_TRACE(step.what);
    // The dump comes ahead of the step's own actions, so snapshots[0] holds the tab the sheet
    // opened on: the first step runs prefs dump tab Finishing ok.
    std::vector<std::string> args = {"prefs", "dump"};
    args.insert(args.end(), step.actions.begin(), step.actions.end());
    json j = Json(args);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_FALSE(j["snapshots"].empty());
    EXPECT_EQ(step.opened, CurrentTab(j["snapshots"][0]));
  };
  // The sample printer's installation has completed when it is first used.
  const Step installed[] = {
      {"first sheet once installed", {"tab", "Finishing", "ok"}, "Printing Shortcuts"},
      {"left on Finishing", {"tab", "Paper/Quality", "ok"}, "Finishing"},
      {"left on Paper/Quality", {"tab", "Finishing", "cancel"}, "Paper/Quality"},
      {"a cancelled sheet keeps the last tab", {"cancel"}, "Paper/Quality"},
  };
  // Order matters, as each step finds what the one before it left. Step 1 ends on Finishing, so
  // step 2 opens there and leaves on Paper/Quality; step 3 opens on that, moves to Finishing and
  // cancels, and step 4 still opens on Paper/Quality.
  for (const Step& step : installed) check(step);
}

TEST_F(SheetCommandsTest, TheRollListsOfTheDeviceTreeShowTheModelsTexts) {
  // The sample driver with the roll feature of the family's large-format models.
  const std::filesystem::path driver = kvhost_.state().string() + ".driver";
  std::filesystem::remove_all(driver);
  std::filesystem::copy(std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6", driver);
  // Appending keeps the rest of the sample's description; the newline in front starts the feature
  // on its own line whatever the file ends with.
  std::ofstream(driver / "kv4200.gpd", std::ios::app)
      << "\n*Feature: InstalledRolls\n{\n    *Name: \"Installed Rolls\"\n    *FeatureType: PRINTER_PROPERTY\n"
         "    *DefaultOption: One\n    *Option: One { *Name: \"One roll\" }\n}\n";
  KvhostRun add = Run({"printer", "add", "Roll", "--driver", driver.string()});
  std::filesystem::remove_all(driver);
  ASSERT_EQ(0, add.exit_code) << add.err;
  SetPrinterData("\"InstallationComplete\"=dword:00000000\n", "Roll");

  json j = Json({"props", "Roll", "--dump"});
  ASSERT_FALSE(j.is_discarded());
  const json* tree = Tab(j["sheet"], "Device Settings");
  ASSERT_NE(nullptr, tree);
  // Two rolls have items named Type and Width, so the option lists are gathered under the name in
  // tree order; Item would find just the first of them. Two equal lists are expected for each
  // name.
  std::map<std::string, std::vector<json>> lists;  // the options of each roll list
  for (const json& item : (*tree)["items"])
    if ((item["name"] == "Type" || item["name"] == "Width") && item.contains("options"))
      lists[item["name"]].push_back(item["options"]);
  const json types = {"Bond", "Coated", "Heavyweight coated", "Glossy photo", "Clear film"};
  const json widths = {"24 inches", "36 inches", "42 inches", "Custom"};
  EXPECT_EQ(lists["Type"], (std::vector<json>{types, types}));
  EXPECT_EQ(lists["Width"], (std::vector<json>{widths, widths}));
}

TEST_F(SheetCommandsTest, DebugOutputNamesEachStandInThatAnsweredOnce) {
  KvhostRun run = Run({"--debug-output", "prefs", "ok"});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // Several stand-ins answer more than once in a sheet's life; each says so once.
  const std::string prefix = "debug: KVDRVUI: stand-in answered: ";
  std::set<std::string> named;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    EXPECT_TRUE(named.insert(line.substr(prefix.size())).second) << line;
  }
  // Without this check a run that prints no such lines at all would pass.
  EXPECT_FALSE(named.empty()) << run.err;

  KvhostRun quiet = Run({"prefs", "ok"});
  ASSERT_EQ(0, quiet.exit_code) << quiet.err;
  EXPECT_EQ(std::string::npos, quiet.err.find("debug: ")) << quiet.err;
}

TEST_F(SheetCommandsTest, AScriptFileDrivesTheSheetAndCancelKeepsTheSettings) {
  const std::string script = Script(
      "# quoted words, comments and line ends\n"
      "tab Advanced\n"
      "set \"TrueType Font\" \"Download as Softfont\"   # a change that is not kept\n"
      "dump\n"
      "cancel\n");
  json j = Json({"prefs", "--script", script});
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ("cancel", j["result"]);
  // The dump was taken before cancel and shows the change in the open sheet; the stored device
  // mode read below still has the old value.
  ASSERT_EQ(1u, j["snapshots"].size());
  EXPECT_EQ("Download as Softfont", Item(Tab(j["snapshots"][0], "Advanced"), "TrueType Font")["value"]);
  EXPECT_FALSE(j.contains("devmode"));
  json dm = Json({"devmode", "KV4200"});
  EXPECT_EQ(kSubstituteDeviceFont, dm["devmode"]["public"]["dmTTOption"]);
}

TEST_F(SheetCommandsTest, SnapshotsArePicturesOfTheSheetAndOfEachTabShown) {
  const std::filesystem::path dir = kvhost_.state().string() + ".pictures";
  const std::string sheet = (dir / "sheet.png").string();
  // Advanced is shown twice and tab 1 by its index, yet each gives one file named by index and
  // title, with the blank of Printing Shortcuts as a hyphen. The picture asked for by name goes to
  // the same folder.
  json j = Json({"prefs", "tab", "Advanced", "snapshot", sheet, "tab", "Advanced", "tab", "1", "cancel",
                 "--snapshots", dir.string()});
  ASSERT_FALSE(j.is_discarded());
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.insert(entry.path().filename().string());
  // Each tab once, whatever tab the sheet opened on, and the picture asked for.
  EXPECT_TRUE(files.count("sheet.png"));
  EXPECT_TRUE(files.count("00-Advanced.png"));
  EXPECT_TRUE(files.count("01-Printing-Shortcuts.png"));
  // A picture reported twice, or a file left unreported, would make the counts differ.
  EXPECT_EQ(j["pictures"].size(), files.size());
  // A PNG of the whole sheet, frame and caption included.
  std::ifstream png(sheet, std::ios::binary);
  // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, then the
  // width at offset 16 and the height at 20, so 24 bytes are enough.
  char head[24] = {};
  png.read(head, sizeof head);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  // PNG numbers are big-endian: 00 00 02 58 is 600. The casts keep bytes from 0x80 up from turning
  // negative where char is signed.
  const auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_GT(be32(16), 400);  // width
  EXPECT_GT(be32(20), 300);  // height

  KvhostRun bad = Run({"prefs", "snapshot", "/nowhere/at/all/x.png"});
  EXPECT_EQ(1, bad.exit_code);
  EXPECT_NE(std::string::npos, bad.err.find("cannot write the picture")) << bad.err;
}

TEST_F(SheetCommandsTest, WrongActionsAreUsageErrorsAndAFailingOneEndsTheCommand) {
  // exit is 2 when the words are refused as a command line and 1 when an action fails as it is
  // carried out.
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string message;
  };
  // Nested(65) is one level past the limit of 64; the parent of the state folder serves as a path
  // that exists but is no script file.
  const Case cases[] = {
      {{"prefs", "tab"}, 2, "'tab' needs 1 word"},
      {{"prefs", "snapshot"}, 2, "'snapshot' needs 1 word"},
      {{"prefs", "answer-dialog", "ok"}, 2, "without its 'end'"},
      {{"prefs", "tab", "Advanced", "set", "TrueType Font", "Outline", "ok"}, 1,
       "set TrueType Font: 'Outline' cannot be set there"},
      {{"prefs", "tab", "Nowhere"}, 1, "tab Nowhere: no such tab"},
      {{"prefs", "answer-box", "maybe"}, 1, "not an answer of a message box"},
      // Numbers past an int name nothing; they are no internal error.
      {{"prefs", "tab", "99999999999"}, 1, "tab 99999999999: no such tab"},
      {{"prefs", "answer-box", "99999999999"}, 1, "not an answer of a message box"},
      {{"prefs", "click", "99999999999"}, 1, "'99999999999' on the page"},
      {{"prefs", "--script", kvhost_.state().parent_path().string()}, 2, "is a folder"},
      {Nested(65), 2, "nest more than 64 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    KvhostRun run = Run(c.args);
    EXPECT_EQ(c.exit, run.exit_code) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
  }
  // The failed set was not applied: the sheet was dismissed.
  json dm = Json({"devmode", "KV4200"});
  EXPECT_EQ(kSubstituteDeviceFont, dm["devmode"]["public"]["dmTTOption"]);
}

TEST_F(SheetCommandsTest, PropsChangeThePrintersFeatures) {
  // The option's text in the sheet is "512 MB", while the feature value reported is spelled 512MB;
  // no printer is named, so the sample is used.
  json j = Json({"props", "set", "Printer Memory", "512 MB", "ok", "--dump"});
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ("ok", j["result"]);
  EXPECT_EQ("KV4200 Properties", j["sheet"]["caption"]);
  EXPECT_NE(nullptr, Tab(j["sheet"], "Device Settings"));
  EXPECT_EQ("512MB", j["printerFeatures"]["Memory"]);
  // A second process without any action ends in cancel and still reports the memory, so the value
  // came from storage.
  json again = Json({"props", "--dump"});
  EXPECT_EQ("cancel", again["result"]);
  EXPECT_EQ("512MB", again["printerFeatures"]["Memory"]) << "kept in the printer's data";
}

TEST_F(SheetCommandsTest, ManySheetsAtOnceAllEndCleanly) {
  // Each process ends while the plug-in's own thread may still be about to let it go: the
  // exit must not race the unload. Runs are few enough to stay quick, and any failure of
  // one, a sanitizer report included, fails the test.
  ASSERT_EQ(0, Run({"props", "cancel"}).exit_code) << "the sample printer, once";
  const std::string state = kvhost_.state().string();
  const std::string kvhost = ShellQuote(KV_HOST_EXE) + " --state " + ShellQuote(state);
  const std::string props = "props set \"Printer Memory\" \"512 MB\" ok --dump";
  const std::string prefs = "prefs tab Finishing ok --dump";
  const std::vector<std::string> rounds[] = {
      std::vector<std::string>(6, props),
      {props, props, props, prefs, prefs, "props set \"Printer Memory\" \"256 MB\" ok"},
  };
  for (const std::vector<std::string>& round : rounds) {
    std::string script;
    for (size_t i = 0; i < round.size(); ++i) {
      const std::string err = ShellQuote(state + ".err" + std::to_string(i));
      // Each run is a background subshell with an error file of its own, so outputs do not mix. It
      // prints a line just when kvhost exits with an error or its errors hold a sanitizer report;
      // otherwise nothing reaches the pipe.
      script += "(" + kvhost + " " + round[i] + " >/dev/null 2>" + err + " || echo \"" + round[i] +
                ": exit $?\"; grep -m3 -e Sanitizer -e 'runtime error' " + err + "; rm -f " + err + ") &\n";
    }
    // wait without arguments returns 0 whatever the runs returned, so the status of pclose speaks
    // for the script alone and failures show as text in out.
    script += "wait\n";
    FILE* pipe = popen(script.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) out.append(chunk, n);
    EXPECT_EQ(0, pclose(pipe));
    EXPECT_EQ("", out);
  }
  // Whichever wrote last, the printer holds one of the settings.
  json dm = Json({"props", "--dump"});
  const json memory = dm["printerFeatures"]["Memory"];
  EXPECT_TRUE(memory == "512MB" || memory == "256MB") << memory;
}

}  // namespace
}  // namespace kvtest
