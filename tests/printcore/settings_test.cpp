#include "printcore/settings.h"

#include <gtest/gtest.h>

#include "printcore/gpd_parser.h"

namespace kv::printcore {
namespace {

const char kText[] = R"(
*Feature: A { *DefaultOption: a1 *Option: a0 { } *Option: a1 { } *Option: a2 { } }
*Feature: P { *FeatureType: PRINTER_PROPERTY *DefaultOption: p0 *Option: p0 { } *Option: p1 { } }
*Feature: J { *FeatureType: JOB_PROPERTY *DefaultOption: j0 *Option: j0 { } *Option: j1 { } }
)";

TEST(Settings, SelectionsOfAScopeRoundTripAsIndices) {
  PrinterDescription d = ParseGpdText(kText, "t.gpd");
  Settings s(d);
  EXPECT_EQ(s.Indices(Scope::All), (std::vector<uint16_t>{1, 0, 0}));
  s.Set(0, 2);
  s.Set(1, 1);
  s.Set(2, 1);
  EXPECT_EQ(s.Indices(Scope::Document), (std::vector<uint16_t>{2, 1}));
  EXPECT_EQ(s.Indices(Scope::Printer), (std::vector<uint16_t>{1}));

  std::vector<uint8_t> bytes = s.Encode(Scope::Document);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 2, 0, 1, 0}));
  Settings t(d);
  ASSERT_TRUE(t.Decode(Scope::Document, bytes.data(), bytes.size()));
  EXPECT_EQ(t.Indices(Scope::All), (std::vector<uint16_t>{2, 0, 1}));  // the printer's part untouched
}

TEST(Settings, ForeignOrDamagedSelectionsAreRefusedOrFallBackToDefaults) {
  PrinterDescription d = ParseGpdText(kText, "t.gpd");
  Settings s(d);
  s.Set(0, 0);
  EXPECT_FALSE(s.SetIndices(Scope::Document, {0, 0, 0}));  // another description's count
  EXPECT_EQ(s.Get(0), 0);
  EXPECT_FALSE(s.SetIndices(Scope::Document, {7, 1}));  // out of range: the default
  EXPECT_EQ(s.Get(0), 1);
  EXPECT_EQ(s.Get(2), 1);
  const uint8_t shortBlock[] = {2, 0, 1};
  EXPECT_FALSE(s.Decode(Scope::Document, shortBlock, sizeof(shortBlock)));
  EXPECT_FALSE(s.Decode(Scope::Document, nullptr, 0));
  EXPECT_FALSE(s.Set(0, 3));
  EXPECT_FALSE(s.Set(5, 0));
  EXPECT_EQ(s.Get(0), 1);
}

}  // namespace
}  // namespace kv::printcore
