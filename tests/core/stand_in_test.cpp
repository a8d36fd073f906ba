// Stand-ins: each says once that it answered, and the plug-in object reaches them through
// a table that a test may hand in.
#include "core/stand_in.h"

#include <gtest/gtest.h>

#include <string>

#include "core/oem_ui_plugin.h"
#include "core/seams.h"
#include "platform/host/debug_output.h"

namespace {

LONG Doubled(LONG value) { return 2 * value; }

TEST(StandIn, AnswersAsItsAnswerAndReportsItselfOnce) {
  // Empties the output that earlier code may have left, so that the comparison sees this test's
  // lines alone.
  kv::host::TakeDebugOutput();
  LONG (*doubled)(LONG) = StandIn<"TestOnlyDoubled", Doubled>;
  BOOL (*no)(LPCWSTR) = StandIn<"TestOnlyNo", No>;
  void (*nothing)(int, int) = StandIn<"TestOnlyNothing", Nothing>;
  EXPECT_EQ(doubled(21), 42);
  EXPECT_EQ(doubled(2), 4);
  EXPECT_EQ(no(u"x"), FALSE);
  nothing(1, 2);
  nothing(3, 4);
  EXPECT_EQ(kv::host::TakeDebugOutput(),
            "KVDRVUI: stand-in answered: TestOnlyDoubled\n"
            "KVDRVUI: stand-in answered: TestOnlyNo\n"
            "KVDRVUI: stand-in answered: TestOnlyNothing\n");
  // Another table's copy of the same stand-in is the same function.
  LONG (*again)(LONG) = StandIn<"TestOnlyDoubled", Doubled>;
  // Equal template arguments name one instantiation, so its report has already been made and the
  // next call stays silent.
  EXPECT_EQ(again, doubled);
  EXPECT_EQ(again(1), 2);
  EXPECT_EQ(kv::host::TakeDebugOutput(), "");
}

TEST(StandIn, AMethodsStandInReportsItselfOnce) {
  kv::host::TakeDebugOutput();
  for (int i = 0; i < 3; ++i) StandInAnswers<"TestOnlyMethod">();
  EXPECT_EQ(kv::host::TakeDebugOutput(), "KVDRVUI: stand-in answered: TestOnlyMethod\n");
}

TEST(StandIn, ThePluginObjectAndItsUtilityShareTheTableHandedIn) {
  COemUIPlugin* plugin = new COemUIPlugin();
  EXPECT_EQ(&plugin->Seams(), &kStandInSeams);
  EXPECT_EQ(&plugin->Utility()->Seams(), &kStandInSeams);
  ModuleSeams own;
  plugin->UseSeams(&own);
  EXPECT_EQ(&plugin->Seams(), &own);
  EXPECT_EQ(&plugin->Utility()->Seams(), &own);
  // Null brings back the default table. It also ends the plug-in's use of own, a local that goes
  // away with this test.
  plugin->UseSeams(nullptr);
  EXPECT_EQ(&plugin->Seams(), &kStandInSeams);
  EXPECT_EQ(&plugin->Utility()->Seams(), &kStandInSeams);
  // The object is reference counted, so it is given up with Release and not with delete.
  plugin->Release();
}

}  // namespace
