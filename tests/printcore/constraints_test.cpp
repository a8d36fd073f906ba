#include "printcore/constraints.h"

#include <gtest/gtest.h>

#include <string>

#include "printcore/gpd_parser.h"

namespace kv::printcore {
namespace {

// F.f1 excludes the current options of A and B, so both must yield; whichever yields first
// takes its first free option and pushes the other one further (A.a1 excludes B.b1).
std::string Description(int priorityA, int priorityB) {
  return "*Feature: F { *DefaultOption: f0 *Option: f0 { } *Option: f1 { *Constraints: LIST(A.a0, B.b0) } }\n"
         "*Feature: A { *ConflictPriority: " + std::to_string(priorityA) +
         " *DefaultOption: a0 *Option: a0 { } *Option: a1 { *Constraints: B.b1 } *Option: a2 { } }\n"
         "*Feature: B { *ConflictPriority: " + std::to_string(priorityB) +
         " *DefaultOption: b0 *Option: b0 { } *Option: b1 { } *Option: b2 { } }\n";
}

TEST(ConstraintResolution, TheFeatureOfLowestPriorityYieldsFirstAndAmongEqualsTheOneDefinedLast) {
  struct Case {
    const char* what;
    int priorityA, priorityB;
    int a, b;  // the options left selected
  } cases[] = {
      {"A has the higher number though B comes later", 2, 1, 1, 2},
      {"equal numbers: B, defined last", 1, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PrinterDescription d = ParseGpdText(Description(c.priorityA, c.priorityB), "t.gpd");
    const ConstraintIndex index(d);
    Settings s(d);
    s.Set(0, 1);
    EXPECT_EQ(index.Resolve(s, {0}, Scope::All), ConstraintIndex::Outcome::Resolved);
    EXPECT_EQ(s.Get(0), 1);
    EXPECT_EQ(s.Get(1), c.a);
    EXPECT_EQ(s.Get(2), c.b);
  }
}

// A feature or option one past the last is refused, not looked up.
TEST(ConstraintIndex, AnIndexOnePastTheLastIsNoneOfTheTables) {
  const PrinterDescription d = ParseGpdText(Description(0, 0), "t.gpd");
  const ConstraintIndex index(d);
  const std::vector<int> selected = Settings(d).Selected();
  for (const OptionRef past : {OptionRef{3, 0}, OptionRef{0, 2}}) {
    SCOPED_TRACE(testing::Message() << past.feature << "." << past.option);
    EXPECT_TRUE(index.WhyConstrained(selected, past).empty());
    EXPECT_FALSE(index.Excludes(past, {1, 0}));
  }
}

}  // namespace
}  // namespace kv::printcore
