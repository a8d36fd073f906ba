// The executor's statements on the sample printer's document tree: what each verb does to
// the items and options, and what it reports to the core driver.
#include <gtest/gtest.h>

#include "platform/heap.h"
#include "tests/rules/macro_test_support.h"

namespace kvtest::rules {
namespace {

using kv::printcore::Notification;

class MacroStatements : public RuleEngineTest {
 protected:
  // Runs one macro whose body is the statements.
  void Run(const std::string& body) {
    ASSERT_TRUE(Load(Description("", Macro("macro_Test", body))));
    ClearLog();
    engine_.RunMacro(u"macro_Test", nullptr, param_);
  }
  const Notification& Last() { return Log().back(); }
};

// The option statements, each on an option in a given state beforehand. Finding an
// option by keyword selects the options in turn and restores the selection; the reports
// of the statement itself follow.
TEST_F(MacroStatements, OptionVerbs) {
  constexpr int kNoLookup = -1;  // the statement never looks the option up
  struct Case {
    const char* what;
    const char* statement;
    BYTE before;   // the Duplex VERTICAL option's flags beforehand
    BYTE after;    // and afterwards
    int reports;   // reports of the statement after the lookup
    bool selected; // VERTICAL became the selection
  } cases[] = {
      {"select", "<select_option>Duplex.VERTICAL</select_option>", 0, 0, 1, true},
      {"select a hidden option", "<select_option>Duplex.VERTICAL</select_option>", OPTPF_HIDE | OPTPF_DISABLED, 0,
       2, true},
      {"select, keywords in other case", "<select_option>duplex.vertical</select_option>", 0, 0, 1, true},
      {"enable a hidden option", "<enable_option>Duplex.VERTICAL</enable_option>", OPTPF_HIDE, 0, 1, false},
      {"enable a disabled option", "<enable_option>Duplex.VERTICAL</enable_option>", OPTPF_DISABLED, 0, 1, false},
      {"enable a shown option", "<enable_option>Duplex.VERTICAL</enable_option>", 0, 0, 0, false},
      {"disable", "<disable_option>Duplex.VERTICAL</disable_option>", 0, OPTPF_DISABLED, 1, false},
      {"disable a disabled option", "<disable_option>Duplex.VERTICAL</disable_option>", OPTPF_DISABLED,
       OPTPF_DISABLED, 0, false},
      {"hide", "<hide_option>Duplex.VERTICAL</hide_option>", 0, OPTPF_HIDE, 1, false},
      {"hide a hidden option", "<hide_option>Duplex.VERTICAL</hide_option>", OPTPF_HIDE, OPTPF_HIDE, 0, false},
      {"verb with a capital first letter", "<Select_option>Duplex.VERTICAL</Select_option>", 0, 0, kNoLookup,
       false},
      {"verb in other case after its first letter", "<sELECT_OPTION>Duplex.VERTICAL</sELECT_OPTION>", 0, 0, 1,
       true},
      {"feature the tree lacks", "<select_option>KVQuietPrinting.On</select_option>", 0, 0, kNoLookup, false},
  };
  // What the lookup of VERTICAL alone reports: a statement that finds nothing to do.
  Choose("Duplex", "NONE");
  Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags = OPTPF_DISABLED;
  Run("<disable_option>Duplex.VERTICAL</disable_option>");
  const size_t lookup = Log().size();
  ASSERT_GT(lookup, 0u);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose("Duplex", "NONE");
    BYTE& flags = Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags;
    flags = c.before;
    Run(c.statement);
    EXPECT_EQ(flags, c.after);
    EXPECT_EQ(Current("Duplex"), c.selected ? "VERTICAL" : "NONE");
    EXPECT_EQ(Item("Duplex").Sel, Opt("Duplex", c.selected ? "VERTICAL" : "NONE"));
    if (c.reports == kNoLookup) {
      EXPECT_TRUE(Log().empty());
      continue;
    }
    ASSERT_EQ(Log().size(), lookup + static_cast<size_t>(c.reports));
    if (c.reports > 0) {
      // Reported with the option's index, the item marked as changed.
      EXPECT_EQ(Last().feature, "Duplex");
      EXPECT_EQ(Last().previous, static_cast<DWORD>(Opt("Duplex", "VERTICAL")));
      EXPECT_EQ(Last().mode, OEMCUIP_DOCPROP);
      EXPECT_TRUE(Last().itemFlags & OPTIF_CHANGED);
      EXPECT_TRUE(Last().accepted);
    }
  }
}

TEST_F(MacroStatements, AnOptionTheFeatureLacksChangesNothing) {
  Choose("Duplex", "HORIZONTAL");
  Run("<select_option>Duplex.SIDEWAYS</select_option><hide_option>Duplex.SIDEWAYS</hide_option>");
  EXPECT_EQ(Current("Duplex"), "HORIZONTAL");
  for (DWORD i = 0; i < Item("Duplex").pOptType->Count; ++i)
    EXPECT_EQ(Item("Duplex").pOptType->pOptParam[i].Flags, 0) << i;
  // The last report restores the selection the lookup found.
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Last().selection, Opt("Duplex", "HORIZONTAL"));
}

TEST_F(MacroStatements, SelectingAHiddenOptionShowsItFirstThenSelectsIt) {
  Item("Duplex").pOptType->pOptParam[Opt("Duplex", "HORIZONTAL")].Flags = OPTPF_HIDE;
  Run("<select_option>Duplex.HORIZONTAL</select_option>");
  ASSERT_GE(Log().size(), 2u);
  const Notification& shown = Log()[Log().size() - 2];
  // Shown while the old option is still selected, then selected.
  EXPECT_EQ(shown.previous, static_cast<DWORD>(Opt("Duplex", "HORIZONTAL")));
  EXPECT_EQ(shown.selection, Opt("Duplex", "NONE"));
  EXPECT_EQ(Last().selection, Opt("Duplex", "HORIZONTAL"));
  EXPECT_EQ(Current("Duplex"), "HORIZONTAL");
}

// A conflict mark is lifted while the rule reports its own choice, then put back.
TEST_F(MacroStatements, WarningMarkIsLiftedOnlyForTheReport) {
  struct Case {
    const char* statement;
    BYTE extra;  // set beforehand beside the core driver's mark
  } cases[] = {
      {"<select_option>Duplex.VERTICAL</select_option>", 0},
      {"<enable_option>Duplex.VERTICAL</enable_option>", OPTPF_DISABLED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // The report names the selected option's flags: VERTICAL is the selection, and
    // transparencies print on one side.
    Choose("Duplex", "VERTICAL");
    Choose("MediaType", "TRANSPARENCY");
    ASSERT_EQ(Current("Duplex"), "VERTICAL");
    BYTE& flags = Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags;
    ASSERT_TRUE(flags & OPTPF_OVERLAY_WARNING_ICON);
    flags |= c.extra;
    Run(c.statement);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Last().previous, static_cast<DWORD>(Opt("Duplex", "VERTICAL")));
    EXPECT_EQ(Last().optionFlags & OPTPF_OVERLAY_WARNING_ICON, 0);
    EXPECT_TRUE(flags & OPTPF_OVERLAY_WARNING_ICON);
    EXPECT_FALSE(flags & OPTPF_DISABLED);
  }
}

TEST_F(MacroStatements, ItemVerbs) {
  struct Case {
    const char* what;
    const char* statement;
    DWORD before;
    DWORD after;  // without OPTIF_CHANGED
    bool reported;
  } cases[] = {
      {"enable a disabled item", "<enable>Duplex</enable>", OPTIF_DISABLED, 0, true},
      {"enable a hidden item", "<enable>Duplex</enable>", OPTIF_HIDE, 0, true},
      {"enable an enabled item", "<enable>Duplex</enable>", 0, 0, false},
      {"disable", "<disable>Duplex</disable>", 0, OPTIF_DISABLED, true},
      {"disable a hidden item", "<disable>Duplex</disable>", OPTIF_HIDE, OPTIF_HIDE, false},
      {"hide", "<hide>Duplex</hide>", 0, OPTIF_HIDE, true},
      {"hide a disabled item", "<hide>Duplex</hide>", OPTIF_DISABLED, OPTIF_DISABLED | OPTIF_HIDE, true},
      {"hide a hidden item", "<hide>Duplex</hide>", OPTIF_HIDE, OPTIF_HIDE, false},
      {"feature in other case", "<disable>DUPLEX</disable>", 0, OPTIF_DISABLED, true},
      {"feature the tree lacks", "<disable>KVQuietPrinting</disable>", 0, 0, false},
  };
  constexpr DWORD kStates = OPTIF_HIDE | OPTIF_DISABLED | OPTIF_CHANGED;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose("Duplex", "HORIZONTAL");
    OPTITEM& item = Item("Duplex");
    item.Flags = (item.Flags & ~kStates) | c.before;
    Run(c.statement);
    EXPECT_EQ(item.Flags & (OPTIF_HIDE | OPTIF_DISABLED), c.after);
    EXPECT_EQ((item.Flags & OPTIF_CHANGED) != 0, c.reported);
    ASSERT_EQ(Log().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(Last().feature, "Duplex");
      EXPECT_EQ(Last().previous, static_cast<DWORD>(Opt("Duplex", "HORIZONTAL")));
      EXPECT_EQ(Last().itemFlags & (OPTIF_HIDE | OPTIF_DISABLED), c.after);
      EXPECT_EQ(Last().mode, OEMCUIP_DOCPROP);
    }
    item.Flags &= ~kStates;
  }
}

TEST_F(MacroStatements, SelectingAnInputBinRemembersItsIndex) {
  engine_.m_lLastInputBinIndex = -7;
  Run("<select_option>Duplex.VERTICAL</select_option>");
  EXPECT_EQ(engine_.m_lLastInputBinIndex, -7);
  Run("<select_option>InputBin.Tray3</select_option>");
  EXPECT_EQ(engine_.m_lLastInputBinIndex, 3);
  EXPECT_EQ(Current("InputBin"), "Tray3");
}

TEST_F(MacroStatements, OptionNameSetsTheCustomSizeLimits) {
  struct Case {
    const char* statement;
    LONG size[4];
    LONG bins[4];
  } cases[] = {
      {"<option_name>min_width.98425</option_name>", {98425, 2, 3, 4}, {5, 6, 7, 8}},
      {"<option_name>MAX_WIDTH.215900</option_name>", {1, 215900, 3, 4}, {5, 6, 7, 8}},
      {"<option_name>min_length. -12x</option_name>", {1, 2, -12, 4}, {5, 6, 7, 8}},
      {"<option_name>max_length.none</option_name>", {1, 2, 3, 0}, {5, 6, 7, 8}},
      {"<option_name>inputbin_min_width.76200</option_name>", {1, 2, 3, 4}, {76200, 6, 7, 8}},
      {"<option_name>inputbin_max_length.355600</option_name>", {1, 2, 3, 4}, {5, 6, 7, 355600}},
      {"<option_name>diagonal.500</option_name>", {0, 0, 0, 0}, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    LONG limits[4] = {1, 2, 3, 4};
    const LONG bins[4] = {5, 6, 7, 8};
    std::copy(bins, bins + 4, engine_.m_alInputBinLimits);
    engine_.m_plCustomSizeLimits = limits;
    Run(c.statement);
    EXPECT_EQ(std::vector<LONG>(limits, limits + 4), std::vector<LONG>(c.size, c.size + 4));
    EXPECT_EQ(std::vector<LONG>(engine_.m_alInputBinLimits, engine_.m_alInputBinLimits + 4),
              std::vector<LONG>(c.bins, c.bins + 4));
  }
  // Without the custom-size record the statement does nothing at all.
  engine_.m_plCustomSizeLimits = nullptr;
  Run("<option_name>inputbin_min_width.1</option_name>");
  EXPECT_EQ(engine_.m_alInputBinLimits[0], 5);
}

// Each statement list fills the three slots from the first; a fourth is ignored, and a
// slot the list does not reach keeps its value.
TEST_F(MacroStatements, ResourceIdsFillTheSlotsOfTheirList) {
  engine_.m_adwResourceIds[0] = engine_.m_adwResourceIds[1] = engine_.m_adwResourceIds[2] = 9;
  engine_.m_alInputBinLimits[0] = 7;  // the member after the slots
  Run("<resource_id>5221</resource_id><resource_id>5225</resource_id><resource_id>5230</resource_id>"
      "<resource_id>5999</resource_id>");
  EXPECT_EQ(engine_.m_adwResourceIds[0], 5221u);
  EXPECT_EQ(engine_.m_adwResourceIds[1], 5225u);
  EXPECT_EQ(engine_.m_adwResourceIds[2], 5230u);
  EXPECT_EQ(engine_.m_alInputBinLimits[0], 7);
  // A case's list counts from slot 0 again.
  Run("<resource_id>1</resource_id><switch><name>Duplex</name><case_default><resource_id>2</resource_id>"
      "</case_default></switch>");
  EXPECT_EQ(engine_.m_adwResourceIds[0], 2u);
  EXPECT_EQ(engine_.m_adwResourceIds[1], 5225u);
}

TEST_F(MacroStatements, AnEmptyElementEndsTheList) {
  struct Case {
    const char* what;
    const char* body;
    bool duplex_disabled;
  } cases[] = {
      {"empty text", "<hide_option>Duplex.VERTICAL</hide_option><resource_id/><disable>Duplex</disable>", false},
      {"unknown and pop-up elements are skipped",
       "<hide_option>Duplex.VERTICAL</hide_option><map_option>x</map_option><title>12</title><frobnicate>1"
       "</frobnicate><disable>Duplex</disable>",
       true},
      {"comments are no elements", "<hide_option>Duplex.VERTICAL</hide_option><!----><disable>Duplex</disable>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPTITEM& item = Item("Duplex");
    item.Flags &= ~(OPTIF_DISABLED | OPTIF_HIDE);
    item.pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags = 0;
    Run(c.body);
    EXPECT_EQ(OptionFlags("Duplex", "VERTICAL"), OPTPF_HIDE);
    EXPECT_EQ((item.Flags & OPTIF_DISABLED) != 0, c.duplex_disabled);
  }
}

TEST_F(MacroStatements, NothingRunsWithoutALoadedDescription) {
  Run("<disable>Duplex</disable>");
  Item("Duplex").Flags &= ~OPTIF_DISABLED;
  engine_.m_bLoaded = 0;
  ClearLog();
  engine_.RunMacro(u"macro_Test", nullptr, param_);
  engine_.RunFeatureMacros(u"Duplex", nullptr, param_);
  EXPECT_FALSE(Item("Duplex").Flags & OPTIF_DISABLED);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace kvtest::rules
