// The process's cache of descriptions: a data file is parsed once, and again only when it
// or a file it includes changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "printcore/description_cache.h"
#include "printcore/gpd_parser.h"
#include "tests/unique_temp.h"

namespace {

using kv::printcore::DescriptionsParsed;
using kv::printcore::GpdError;
using kv::printcore::LoadDescription;

// Each test gets its own temporary directory where main.gpd includes part.gpd, loads the
// description through LoadDescription, then rewrites or removes files and loads again. Whether a
// load parsed is read two ways: from the change in the DescriptionsParsed count around it, and
// from whether the returned pointer equals the earlier one. The count is used only as a
// difference, since it runs on across the tests of the process.
class DescriptionCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::UniqueTempPath("cache");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // A comes from this file and B from the included one, so a full load shows two features.
    Write("main.gpd", "*Feature: A { *DefaultOption: x *Option: x { } }\n*Include: \"part.gpd\"\n");
    Write("part.gpd", "*Feature: B { *DefaultOption: x *Option: x { } }\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::u16string Main() const { return (dir_ / "main.gpd").u16string(); }

  std::filesystem::path dir_;
};

TEST_F(DescriptionCache, AFileIsParsedAgainOnlyWhenItOrAnIncludeChanged) {
  // The rows run in order on the files the rows before them left. The second row drops the
  // include, so the fourth can rewrite part.gpd without causing a parse.
  struct Case {
    const char* what;
    const char* file;  // the file rewritten, or none
    const char* text;
    size_t parses;
    size_t features;
  } cases[] = {
      {"nothing changed", nullptr, nullptr, 0, 2},
      {"the data file", "main.gpd", "*Feature: A { *DefaultOption: x *Option: x { } }\n", 1, 1},
      {"nothing changed since", nullptr, nullptr, 0, 1},
      {"a file it no longer includes", "part.gpd", "*Feature: C { *DefaultOption: x *Option: x { } }\n", 0, 1},
  };
  // This load happens before any count is taken, so the first row measures a repeated load.
  auto first = LoadDescription(Main());
  ASSERT_EQ(2u, first->features.size());
  auto previous = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file != nullptr) Write(c.file, c.text);
    const size_t before = DescriptionsParsed();
    auto now = LoadDescription(Main());
    EXPECT_EQ(c.parses, DescriptionsParsed() - before);
    EXPECT_EQ(c.features, now->features.size());
    EXPECT_EQ(c.parses == 0, now == previous) << "an unchanged file answers the same description";
    previous = now;
  }
}

TEST_F(DescriptionCache, AChangedIncludeIsReadAgain) {
  auto first = LoadDescription(Main());
  Write("part.gpd", "*Feature: B { *DefaultOption: x *Option: x { } }\n*Feature: C { *DefaultOption: x *Option: x { } }\n");
  const size_t before = DescriptionsParsed();
  auto now = LoadDescription(Main());
  EXPECT_EQ(1u, DescriptionsParsed() - before);
  EXPECT_EQ(3u, now->features.size());
  // The new description is a separate object, so the pointer taken before the change still shows A
  // and B.
  EXPECT_EQ(2u, first->features.size()) << "who holds the earlier description keeps it";
}

TEST_F(DescriptionCache, AFileThatWentOrBrokeIsNotAnsweredFromTheCache) {
  LoadDescription(Main());
  // The block is left open, so the parse fails; the good description loaded just before must not
  // hide that.
  Write("main.gpd", "*Feature: A {\n");
  EXPECT_THROW(LoadDescription(Main()), GpdError);
  std::filesystem::remove(dir_ / "main.gpd");
  EXPECT_THROW(LoadDescription(Main()), GpdError);
  // A failed load leaves nothing behind that would block the next good one.
  Write("main.gpd", "*Feature: A { *DefaultOption: x *Option: x { } }\n");
  EXPECT_EQ(1u, LoadDescription(Main())->features.size());
}

}  // namespace
