// kvhost's commands that raise the driver's events: installation on both roads, printing,
// connections, upgrade and removal, run as a person runs them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "host/kvhost_process.h"

namespace kvtest {
namespace {

using nlohmann::json;

// Drives kvhost through whole printer and connection lifetimes and checks the driver's side of
// them in two places: what the commands print, and the call log that the sample extension module
// leaves in the registry. The fixture reads that log back through a registry export and turns it
// into plain text. The tests then search for the expected calls from left to right, which checks
// their order while allowing other entries between them.
const std::string kSample = std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6";

class EventCommandsTest : public ::testing::Test {
 protected:
  KvhostRun Run(const std::vector<std::string>& args) { return kvhost_.Run(args); }
  // Parses without exceptions: output that is not JSON gives a discarded value, and a failed
  // command is already recorded by the expectation above the parse.
  json Data(const std::string& printer) {
    KvhostRun run = Run({"printer", "show", printer});
    EXPECT_EQ(0, run.exit_code) << run.err;
    return json::parse(run.out, nullptr, false);
  }
  // What the sample extension module recorded, as one text.
  std::string ExtensionLog() {
    KvhostRun run = Run({"reg", "export", "HKEY_CURRENT_USER\\Software\\Kelvane\\KVSampleExtension"});
    std::string text;
    // REG_MULTI_SZ as hex(7): the UTF-16 bytes of the lines, low byte first.
    const size_t start = run.out.find("hex(7):");
    // No such value in the export gives an empty log, so a later search for a call fails with a
    // clear message.
    if (start == std::string::npos) return text;
    std::vector<int> bytes;
    // Collects pairs of hex digits and steps over commas, line breaks and continuation marks. The
    // inner increment skips the second digit of a pair, so "44,00" gives 0x44 and 0x00.
    for (size_t i = start + 7; i + 1 < run.out.size(); ++i) {
      if (std::isxdigit(static_cast<unsigned char>(run.out[i])) && std::isxdigit(static_cast<unsigned char>(run.out[i + 1]))) {
        bytes.push_back(std::stoi(run.out.substr(i, 2), nullptr, 16));
        ++i;
      }
    }
    // Keeps the low byte of each UTF-16 unit, which is enough for ASCII text, and shows a zero low
    // byte as '|'. The bytes 44 00 31 00 00 00 become "D1|", so the bar marks the end of a line.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += bytes[i] ? static_cast<char>(bytes[i]) : '|';
    return text;
  }
  // GoogleTest builds a new fixture for each test, so each has its own KvhostProcess, while the
  // commands within one test share it.
  KvhostProcess kvhost_;
};

TEST_F(EventCommandsTest, ThePrinterIsInstalledOnEitherRoad) {
  // Each version adds a printer under its own name, so the three installations stand side by side
  // in one state.
  for (const char* version : {"6.0", "5.1", "10.0"}) {
    const std::string name = std::string("KV-") + version;
    KvhostRun run = Run({"--os-version", version, "printer", "add", name, "--driver", kSample});
    ASSERT_EQ(0, run.exit_code) << run.err;
    json j = Data(name);
    const json& data = j["data"]["PrinterDriverData"];
    EXPECT_EQ(0, data["InstallationComplete"]) << version;
    // Both roads refresh the device settings, whose tree records the combined media.
    EXPECT_TRUE(data.contains("CombinedMediaStatus")) << version;
    EXPECT_TRUE(data.contains("KVTRAYINFOREGDATA"));
    EXPECT_TRUE(data.contains("KVMEDIAINFOREGDATA"));
    EXPECT_TRUE(data.contains("InstallDate"));
    EXPECT_EQ("KVPRPROC", j["printer"]["printProcessor"]);
    EXPECT_TRUE(j["data"]["KVPresetRoot"].contains("KVRestrictedUserGuid"));
    EXPECT_TRUE(j["printer"]["defaultDevmode"]);
  }
  // An unknown version name is expected to end with 2, even though the command after it is valid.
  EXPECT_EQ(2, Run({"--os-version", "vista", "printer", "list"}).exit_code);
}

TEST_F(EventCommandsTest, PrintingShowsEachDocumentEventAndSpoolsTheJob) {
  ASSERT_EQ(0, Run({"printer", "add", "KV4200", "--driver", kSample}).exit_code);
  const std::string file = (kvhost_.state() / "doc.txt").string();
  // Two form feeds end two pages, which is why the page events come twice below and the job counts
  // 2 pages.
  std::ofstream(file, std::ios::binary) << "first page\fsecond page\f";
  KvhostRun run = Run({"print", "KV4200", file, "--reset", "--escape", "4097"});
  ASSERT_EQ(0, run.exit_code) << run.err;
  // The first line lists the events the driver asked for. Events 8, 10, 11 and 12 are not in that
  // list, so they are expected as filtered, while the others succeed. The reset option accounts
  // for events 3 and 4, and the escape option for event 11.
  const char* expected[] = {"event 14 QUERYFILTER: success (13 5 1 2 3 4 6 7)",
                            "event 1 CREATEDCPRE: success",
                            "event 2 CREATEDCPOST: success",
                            "event 3 RESETDCPRE: success",
                            "event 4 RESETDCPOST: success",
                            "event 11 ESCAPE: not in the driver's filter",
                            "event 5 STARTDOC: success",
                            "event 13 STARTDOCPOST: success",
                            "event 6 STARTPAGE: success",
                            "event 7 ENDPAGE: success",
                            "event 6 STARTPAGE: success",
                            "event 7 ENDPAGE: success",
                            "event 8 ENDDOC: not in the driver's filter",
                            "event 12 ENDDOCPOST: not in the driver's filter",
                            "job 1 spooled: 2 pages",
                            "event 10 DELETEDC: not in the driver's filter"};
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = run.out.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "\n" << run.out;
    // The search resumes at the match itself; since neighbouring entries differ, the second
    // STARTPAGE can only be found after the first ENDPAGE.
    at = found;
  }
  const std::string log = ExtensionLog();
  const char* calls[] = {"DocEventCreateDCPre(1", "DocEventCreateDCPost(2", "DocEventResetDCPre(3",
                         "DocEventResetDCPost(4", "DocEventStartDocPre(5",  "DocEventStartDocPost(13",
                         "DocEventStartPage(6",   "DocEventEndPage(7",      "DocEventStartPage(6",
                         "DocEventEndPage(7"};
  at = 0;
  for (const char* call : calls) {
    const size_t found = log.find(call, at);
    ASSERT_NE(std::string::npos, found) << call << "\n" << log;
    at = found + 1;
  }
  // An aborted document leaves no job.
  run = Run({"print", "KV4200", file, "--abort"});
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_NE(std::string::npos, run.out.find("event 9 ABORTDOC: not in the driver's filter")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("aborted")) << run.out;
}

TEST_F(EventCommandsTest, ConnectionsUpgradeAndRemovalReachTheExtensionModule) {
  ASSERT_EQ(0, Run({"printer", "add", "KV4200", "--driver", kSample}).exit_code);
  KvhostRun run = Run({"connection", "add", "\\\\OFFICE\\KV9000", "--driver", "Kelvane KV-4200 PCL 6"});
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(0, Run({"connection", "refresh", "\\\\OFFICE\\KV9000"}).exit_code);
  EXPECT_EQ(0, Run({"connection", "remove", "\\\\OFFICE\\KV9000"}).exit_code);
  // The connection is already gone, so the repeated removal is expected to fail with 1. The next
  // command, whose name has no server part, is expected to end with 2.
  EXPECT_EQ(1, Run({"connection", "remove", "\\\\OFFICE\\KV9000"}).exit_code);
  EXPECT_EQ(2, Run({"connection", "add", "KV9000", "--driver", "x"}).exit_code);
  run = Run({"printer", "upgrade", "KV4200", "--driver", kSample});
  ASSERT_EQ(0, run.exit_code) << run.err;
  EXPECT_EQ(0, Run({"printer", "remove", "KV4200"}).exit_code);
  const std::string log = ExtensionLog();
  size_t at = 0;
  // The log is read once, after all the commands, so these calls must appear in the order the
  // commands ran. The upgrade and the connection's removal are checked by their exit codes alone.
  for (const char* call : {"DriverEventInit(1, 3)", "PrinterEventInitPre(KV4200, 3", "PrinterEventInitPost(KV4200, 3",
                           "PrinterEventConnect(\\\\OFFICE\\KV9000, 1", "PrinterEventRefresh(\\\\OFFICE\\KV9000, 5",
                           "PrinterEventDelete(KV4200, 4"}) {
    const size_t found = log.find(call, at);
    ASSERT_NE(std::string::npos, found) << call << "\n" << log;
    at = found + 1;
  }
}

}  // namespace
}  // namespace kvtest
