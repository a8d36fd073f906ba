// The language data files: extracted from the sample driver's cabinet into the user's
// temporary folder, for the interface language or else in English, again when the
// cabinet is newer, and never through a link that stands at the target.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/resource_data_files.h"
#include "core/resource_strings.h"
#include "platform/fileapi.h"
#include "tests/core/sheet_fixture.h"

namespace {

namespace fs = std::filesystem;

// SetUp puts a fresh copy of the built cabinet into the driver directory before each test.
// cabinet_ and temp_ are host paths, so a test can read files and change their times directly,
// while the code under test gets only the bare cabinet name and a printer handle.
class ResourceDataFiles : public sheettest::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    const fs::path dir = kv::host::ToHostPath(kv::host::DriverDirectory());
    fs::create_directories(dir);
    cabinet_ = dir / "KVLANG.CAB";
    fs::copy_file(fs::path(KV_BUILD_MODULE_DIR) / "KVLANG.CAB", cabinet_, fs::copy_options::overwrite_existing);
    WCHAR temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    temp_ = kv::host::ToHostPath(temp);
  }
  // The buffer starts as "x", so a call that wrote no path returns "x" and fails a comparison with
  // the expected path.
  std::u16string Extract() {
    WCHAR out[MAX_PATH] = u"x";
    ExtractResourceDataFile(&utility_, Open(), u"KVLANG.CAB", u"kvres_LL_.txt", out);
    return out;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Sets access and modification time to whole seconds, so that times one second apart compare
  // exactly. With AT_SYMLINK_NOFOLLOW a link would get the time itself, not its target.
  static void SetTime(const fs::path& p, time_t t) {
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  }

  CDriverUtility utility_;
  fs::path cabinet_;
  fs::path temp_;
};

TEST_F(ResourceDataFiles, TheInterfaceLanguagesFileElseTheEnglishOne) {
  struct Case {
    LANGID language;
    const char* file;
    const char* starts;
  } cases[] = {
      {0x0407, "kvresDE.txt", "KV-4200 Sprachdaten"},
      {0x040C, "kvresFR.txt", "KV-4200 donn"},
      {0x0411, "kvresEN.txt", "KV-4200 language data: English"},  // not in the cabinet
      {0x0409, "kvresEN.txt", "KV-4200 language data: English"},
  };
  // rfind(text, 0) can match only at position 0, so a result of 0 means the file begins with that
  // text. Japanese (0x0411) has to end at kvresEN.txt.
  for (const auto& c : cases) {
    g_wInterfaceLanguage = c.language;
    const std::u16string path = Extract();
    EXPECT_EQ(kv::host::ToHostPath(path), (temp_ / c.file).string()) << c.language;
    EXPECT_EQ(Read(temp_ / c.file).rfind(c.starts, 0), 0u) << c.language;
  }
  // No fresh file of the extraction is left behind.
  for (const auto& e : fs::directory_iterator(temp_))
    EXPECT_EQ(e.path().filename().string().rfind("kvres", 0), 0u) << e.path();
}

TEST_F(ResourceDataFiles, ANewerCabinetIsExtractedAgain) {
  g_wInterfaceLanguage = 0x0407;
  Extract();
  const fs::path file = temp_ / "kvresDE.txt";
  // Other content stands in for the extracted text: as long as "changed" is read back, no
  // extraction has taken place.
  std::ofstream(file, std::ios::binary) << "changed";
  SetTime(file, 1000000000);
  SetTime(cabinet_, 999999999);  // the file is newer: kept
  Extract();
  EXPECT_EQ(Read(file), "changed");
  // One second past the file's 1000000000 is enough to make the cabinet newer, and the German text
  // replaces "changed".
  SetTime(cabinet_, 1000000001);
  Extract();
  EXPECT_EQ(Read(file).rfind("KV-4200 Sprachdaten", 0), 0u);
  // The extracted file carries the cabinet's times.
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000001);
}

TEST_F(ResourceDataFiles, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
  g_wInterfaceLanguage = 0x0407;
  const fs::path victim = fs::path(dir_) / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "keep me";
  // The old time makes the cabinet newer even if the target's age is read through the link.
  // Otherwise the extraction could be skipped as up to date and the test would prove nothing.
  SetTime(victim, 1000);
  fs::create_directories(temp_);
  fs::create_symlink(victim, temp_ / "kvresDE.txt");
  Extract();
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(temp_ / "kvresDE.txt"));
  EXPECT_EQ(Read(temp_ / "kvresDE.txt").rfind("KV-4200 Sprachdaten", 0), 0u);
}

TEST_F(ResourceDataFiles, NamesFromThePattern) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
  } cases[] = {
      {u"kvres_LL_.txt", u"kvresDE.txt"},
      {u"a_b_c_d", u"aDEc"},
      {u"plain.txt", u"plain.txt"},
      {u"two_parts", u"twoDE"},
  };
  // The pattern is split at its underscores: the first part, the code and the third part are
  // joined, and the rest is dropped. So a_b_c_d gives a + DE + c, two_parts has no third part and
  // gives twoDE, and a pattern without an underscore stays as it is.
  for (const auto& c : cases) {
    WCHAR out[MAX_PATH];
    BuildResourceDataFileName(c.pattern, u"DE", out, MAX_PATH);
    EXPECT_EQ(std::u16string(out), c.name);
  }
  // Patterns and cabinets that would leave their folders extract nothing.
  WCHAR out[MAX_PATH] = u"x";
  // The buffer holds "x" beforehand, so the empty result shows that a refused name also clears the
  // output.
  ExtractResourceDataFile(&utility_, Open(), u"..\\KVLANG.CAB", u"kvres_LL_.txt", out);
  EXPECT_EQ(out[0], 0);
  ExtractResourceDataFile(&utility_, Open(), u"KVLANG.CAB", u"..\\..\\kvres_LL_.txt", out);
  EXPECT_EQ(out[0], 0);
}

TEST_F(ResourceDataFiles, TheSheetExtractsOnlyForAnInstalledPrinter) {
  g_wInterfaceLanguage = 0x0407;
  OpenTree(kv::printcore::TreeKind::Document);
  SyncResourceDataFiles(&utility_, 1, Param());
  EXPECT_FALSE(fs::exists(temp_ / "kvresDE.txt"));
  // Even with the value 0, this entry lets the same call extract; before it was written, the call
  // left no file.
  SetDword(u"InstallationComplete", 0);
  SyncResourceDataFiles(&utility_, 1, Param());
  EXPECT_TRUE(fs::exists(temp_ / "kvresDE.txt"));
}

}  // namespace
