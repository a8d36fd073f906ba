// The executor's control flow on the sample printer's document tree: the macros of a
// feature, the switch rule, the call statement and the call pass, and the depth limit.
#include <gtest/gtest.h>

#include "core/private_devmode.h"
#include "core/sheet_objects.h"
#include "platform/lasterror.h"
#include "printcore/gpd_parser.h"
#include "tests/rules/macro_test_support.h"

namespace kvtest::rules {
namespace {

class MacroExecutor : public RuleEngineTest {
 protected:
  // The test macros leave their marks as hidden options.
  bool Hidden(const char* feature, const char* option) { return OptionFlags(feature, option) & OPTPF_HIDE; }
};

// Macros that mark Duplex options and InputBin options, so that a test sees which ran.
const std::string kMarkers = Macro("macro_Mark_Vertical", "<hide_option>Duplex.VERTICAL</hide_option>") +
                             Macro("macro_Mark_Horizontal", "<hide_option>Duplex.HORIZONTAL</hide_option>") +
                             Macro("macro_Mark_Tray1", "<hide_option>InputBin.Tray1</hide_option>") +
                             Macro("macro_Mark_Tray2", "<hide_option>InputBin.Tray2</hide_option>");

TEST_F(MacroExecutor, FeatureMacrosRunInOrderUpToAnEmptyName) {
  ASSERT_TRUE(Load(Description(
      Feature("MediaType", {"macro_Mark_Vertical", "macro_Unknown", "macro_Mark_Tray1", "", "macro_Mark_Tray2"}) +
          Feature("Duplex", {"macro_Second"}),
      kMarkers + Macro("macro_Second", "<select_option>Duplex.NONE</select_option>"))));
  engine_.RunFeatureMacros(u"mediatype", u"PLAIN", param_);
  EXPECT_TRUE(Hidden("Duplex", "VERTICAL"));
  EXPECT_TRUE(Hidden("InputBin", "Tray1"));
  EXPECT_FALSE(Hidden("InputBin", "Tray2"));
  // A feature without an entry runs nothing.
  ClearLog();
  engine_.RunFeatureMacros(u"Orientation", nullptr, param_);
  EXPECT_TRUE(Log().empty());
}

// The case of the subject's current option, else the default; cases nest.
TEST_F(MacroExecutor, SwitchRunsTheCaseOfTheCurrentOption) {
  const std::string body =
      "<switch><name>MediaType</name>"
      "<case><name>PLAIN</name><name>LABELS</name><hide_option>Duplex.VERTICAL</hide_option></case>"
      "<case><name>TRANSPARENCY</name><switch><name>InputBin</name>"
      "  <case><name>Tray1</name><hide_option>InputBin.Tray1</hide_option></case>"
      "  <case_default><hide_option>InputBin.Tray2</hide_option></case_default></switch></case>"
      "<case_default><hide_option>Duplex.HORIZONTAL</hide_option></case_default>"
      "</switch>";
  struct Case {
    const char* media;
    const char* bin;
    const char* hidden;  // "feature.option" hidden afterwards
  } cases[] = {
      {"PLAIN", "Auto", "Duplex.VERTICAL"},
      {"LABELS", "Auto", "Duplex.VERTICAL"},
      {"TRANSPARENCY", "Tray1", "InputBin.Tray1"},
      {"TRANSPARENCY", "Auto", "InputBin.Tray2"},
      {"RECYCLED", "Auto", "Duplex.HORIZONTAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.media) + " " + c.bin);
    ASSERT_TRUE(Load(Description("", Macro("macro_Test", body))));
    for (const char* f : {"Duplex", "InputBin"})
      for (DWORD i = 0; i < Item(f).pOptType->Count; ++i) Item(f).pOptType->pOptParam[i].Flags = 0;
    Choose("InputBin", c.bin);
    Choose("MediaType", c.media);
    engine_.RunMacro(u"macro_Test", nullptr, param_);
    const std::string hidden = c.hidden;
    const std::string feature = hidden.substr(0, hidden.find('.'));
    const std::string option = hidden.substr(hidden.find('.') + 1);
    int count = 0;
    for (const char* f : {"Duplex", "InputBin"})
      for (DWORD i = 0; i < Item(f).pOptType->Count; ++i) count += (Item(f).pOptType->pOptParam[i].Flags & OPTPF_HIDE) != 0;
    EXPECT_TRUE(Hidden(feature.c_str(), option.c_str()));
    EXPECT_EQ(count, 1);
  }
}

// A switch that cannot choose a branch ends the statement list it stands in.
TEST_F(MacroExecutor, SwitchWithoutBranchEndsItsList) {
  struct Case {
    const char* what;
    const char* switch_xml;
    bool rest_runs;
  } cases[] = {
      {"no case matches and no default", "<switch><name>MediaType</name><case><name>LABELS</name></case></switch>",
       false},
      {"empty subject", "<switch><name/><case_default><hide>ColorMode</hide></case_default></switch>", false},
      {"a case matches", "<switch><name>MediaType</name><case><name>plain</name></case></switch>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Load(Description("", Macro("macro_Test", std::string(c.switch_xml) +
                                                              "<hide_option>Duplex.VERTICAL</hide_option>"))));
    Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags = 0;
    engine_.RunMacro(u"macro_Test", nullptr, param_);
    EXPECT_EQ(Hidden("Duplex", "VERTICAL"), c.rest_runs);
    EXPECT_FALSE(Item("ColorMode").Flags & OPTIF_HIDE);
  }
}

// A subject the tree cannot read matches no case: the default runs, and neither the first
// case nor the value of an earlier switch is taken for it.
TEST_F(MacroExecutor, SwitchOnAFeatureWithoutCurrentOptionTakesTheDefault) {
  ASSERT_TRUE(Load(Description(
      "", Macro("macro_Test",
                "<switch><name>MediaType</name><case><name>PLAIN</name></case></switch>"
                "<switch><name>KVQuietPrinting</name>"
                "  <case><name>On</name><hide_option>Duplex.VERTICAL</hide_option></case>"
                "  <case><name>PLAIN</name><hide_option>Duplex.HORIZONTAL</hide_option></case>"
                "  <case_default><hide_option>InputBin.Tray1</hide_option></case_default></switch>"
                "<switch><name>KVQuietPrinting</name><case><name>PLAIN</name><hide>ColorMode</hide></case></switch>"
                "<hide_option>InputBin.Tray2</hide_option>"))));
  Choose("MediaType", "PLAIN");
  engine_.RunMacro(u"macro_Test", nullptr, param_);
  EXPECT_FALSE(Hidden("Duplex", "VERTICAL"));
  EXPECT_FALSE(Hidden("Duplex", "HORIZONTAL"));
  EXPECT_TRUE(Hidden("InputBin", "Tray1"));
  // Without a default such a switch ends the list like any switch without a branch.
  EXPECT_FALSE(Item("ColorMode").Flags & OPTIF_HIDE);
  EXPECT_FALSE(Hidden("InputBin", "Tray2"));
}

TEST_F(MacroExecutor, CallRunsOnlyTheMacrosOfItsTable) {
  // A printer with the features the table asks for (the sample), and one with MediaType
  // and Duplex only.
  const auto sample = driver_;
  const auto small = kv::printcore::CoreDriver::Create(kv::printcore::ParseGpdText(
      "*Feature: MediaType { *DefaultOption: PLAIN *Option: PLAIN { } }\n"
      "*Feature: Duplex { *DefaultOption: NONE *Option: NONE { } *Option: VERTICAL { } }\n",
      "small.gpd"));
  struct Case {
    const char* name;
    bool runsOnSample;
    bool runsOnSmall;
  } cases[] = {
      {"macro_PrintQualityGroup_PQGroup_1", true, true},  // MediaType has a current option
      {"MACRO_printqualitygroup_pqgroupX", true, true},
      {"macro_FaceControl_to_MediaType", true, true},
      {"macro_KVOptimizeFor_Text", true, false},       // KVOptimizeFor must have one
      {"macro_InstalledPenSet_Premium", true, false},  // and KVInstalledPrintCartridges
      {"macro_Mark_Other", false, false},              // not in the table
  };
  for (const auto& driver : {sample, small}) {
    driver_ = driver;
    tree_ = driver_->OpenTree(kv::printcore::TreeKind::Document);
    param_ = tree_->param();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (driver == sample ? " on the sample" : " on the small printer"));
      ASSERT_TRUE(Load(Description("", Macro(c.name, "<hide_option>Duplex.VERTICAL</hide_option>") +
                                           Macro("macro_Test", std::string("<call>") + c.name + "</call>"))));
      Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags = 0;
      engine_.RunMacro(u"macro_Test", nullptr, param_);
      EXPECT_EQ(Hidden("Duplex", "VERTICAL"), driver == sample ? c.runsOnSample : c.runsOnSmall);
    }
  }
}

// macro_FaceControl_to_PaperSize needs the sheet's private device mode and reads the paper
// feature of its page-description language.
TEST_F(MacroExecutor, FaceControlToPaperSizeFollowsThePageDescriptionLanguage) {
  ASSERT_TRUE(Load(Description(
      "", Macro("macro_FaceControl_to_PaperSize", "<hide_option>Duplex.VERTICAL</hide_option>") +
              Macro("macro_Test", "<call>macro_FaceControl_to_PaperSize</call>"))));
  PrivateDevMode devmode = {};
  struct Case {
    const char* what;
    PVOID pdm;
    DWORD pdl;
    bool runs;
  } cases[] = {
      {"PCL 6 reads PaperSize", &devmode, kPdlPcl6, true},
      {"PostScript reads PageSize, which this printer lacks", &devmode, kPdlPostScript, false},
      {"no private device mode", nullptr, kPdlPcl6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    devmode.dwPdlType = c.pdl;
    param_->pOEMDM = c.pdm;
    Item("Duplex").pOptType->pOptParam[Opt("Duplex", "VERTICAL")].Flags = 0;
    engine_.RunMacro(u"macro_Test", nullptr, param_);
    EXPECT_EQ(Hidden("Duplex", "VERTICAL"), c.runs);
  }
  // The statement itself tells why it ran nothing without the private device mode.
  param_->pOEMDM = nullptr;
  CXmlRef<IXMLDOMNode> macro;
  ASSERT_TRUE(engine_.FindXmlNodeByName(engine_.m_pMacros, u"macro_Test", macro.Out()));
  SetLastError(0);
  engine_.ExecuteMacroStatements(macro.get(), param_);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

// After the statements, the macro's own call children run the macros of the feature their
// name's second word names; macro_HideMaxDpi... runs by name. Calls inside cases do not.
TEST_F(MacroExecutor, CallPassRunsTheMacrosOfTheNamedFeature) {
  ASSERT_TRUE(Load(Description(
      Feature("Duplex", {"macro_Mark_Vertical"}) + Feature("InputBin", {"macro_Mark_Tray1"}) +
          Feature("ColorMode", {"macro_Mark_Horizontal"}),
      kMarkers + Macro("macro_HideMaxDpi_Test", "<hide_option>InputBin.Tray2</hide_option>") +
          Macro("macro_Test",
                "<call>macro_Duplex_Rules</call>"
                "<switch><name>MediaType</name><case_default><call>macro_ColorMode_Rules</call></case_default>"
                "</switch>"
                "<call>macro_HideMaxDpi_Test</call>"
                "<call>macro_KVTurboMode_Rules</call>"
                "<call/>"
                "<call>macro_InputBin_Rules</call>"))));
  engine_.RunMacro(u"macro_Test", nullptr, param_);
  EXPECT_TRUE(Hidden("Duplex", "VERTICAL"));     // Duplex's macros
  EXPECT_TRUE(Hidden("InputBin", "Tray2"));      // by name
  EXPECT_FALSE(Hidden("Duplex", "HORIZONTAL"));  // the call inside the case
  EXPECT_FALSE(Hidden("InputBin", "Tray1"));     // after the empty call
}

// Six runs nest; the seventh is refused. Afterwards the depth is back to 0.
TEST_F(MacroExecutor, MacrosNestSixDeep) {
  ASSERT_TRUE(Load(Description(
      "", Macro("macro_Once", "<select_option>Orientation.LANDSCAPE_CC90</select_option>") +
              Macro("macro_HideMaxDpi", "<select_option>Orientation.LANDSCAPE_CC90</select_option>"
                                        "<call>macro_HideMaxDpi</call>"))));
  ClearLog();
  engine_.RunMacro(u"macro_Once", nullptr, param_);
  const size_t once = Log().size();
  ASSERT_GT(once, 0u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ClearLog();
    engine_.RunMacro(u"macro_HideMaxDpi", nullptr, param_);
    EXPECT_EQ(Log().size(), 6 * once);
    EXPECT_EQ(engine_.m_wMacroDepth, 0);
  }
}

// The Paper/Quality context names the handler with the tree (slot 1) and the engine
// (slot 4).
TEST_F(MacroExecutor, MediaTypeMacrosThroughThePaperQualityContext) {
  ASSERT_TRUE(Load(Description(Feature("MediaType", {"macro_Media"}),
                               Macro("macro_Media", "<switch><name>MediaType</name><case><name>LABELS</name>"
                                                    "<hide_option>Duplex.VERTICAL</hide_option></case></switch>"))));
  CFeatureUIHandler handler;
  PageContext context = {};
  context.apSlots[1] = &handler;
  context.apSlots[4] = &engine_;
  Choose("MediaType", "LABELS");
  engine_.RunMediaTypeMacros(&context);  // the handler holds no tree yet
  EXPECT_FALSE(Hidden("Duplex", "VERTICAL"));
  handler.m_pOemCUIPParam = param_;
  engine_.m_bLoaded = 0;
  engine_.RunMediaTypeMacros(&context);
  EXPECT_FALSE(Hidden("Duplex", "VERTICAL"));
  engine_.m_bLoaded = 1;
  engine_.RunMediaTypeMacros(&context);
  EXPECT_TRUE(Hidden("Duplex", "VERTICAL"));
}

TEST_F(MacroExecutor, SampleModelRunsTheRulesOfAMediaType) {
  ASSERT_TRUE(LoadSample());
  Choose("Duplex", "VERTICAL");
  Choose("MediaType", "ENVELOPE");
  engine_.RunFeatureMacros(u"MediaType", u"ENVELOPE", param_);
  // Envelopes come from Tray 1 and print on one side.
  EXPECT_TRUE(OptionFlags("InputBin", "Tray2") & OPTPF_DISABLED);
  EXPECT_TRUE(OptionFlags("InputBin", "Tray3") & OPTPF_DISABLED);
  EXPECT_EQ(Current("InputBin"), "Tray1");
  EXPECT_EQ(engine_.m_lLastInputBinIndex, Opt("InputBin", "Tray1"));
  EXPECT_EQ(Current("Duplex"), "NONE");
  EXPECT_TRUE(Item("Duplex").Flags & OPTIF_DISABLED);
  // And every change went to the core driver in document-tree mode.
  bool duplexDisabledReported = false;
  for (const auto& n : Log()) {
    EXPECT_EQ(n.mode, OEMCUIP_DOCPROP);
    duplexDisabledReported |= n.feature == "Duplex" && (n.itemFlags & OPTIF_DISABLED);
  }
  EXPECT_TRUE(duplexDisabledReported);

  // Back to plain paper: the trays and two-sided printing are offered again.
  Choose("MediaType", "PLAIN");
  engine_.RunFeatureMacros(u"MediaType", u"PLAIN", param_);
  EXPECT_FALSE(OptionFlags("InputBin", "Tray2") & OPTPF_DISABLED);
  EXPECT_FALSE(OptionFlags("InputBin", "Tray3") & OPTPF_DISABLED);
  EXPECT_FALSE(Item("Duplex").Flags & OPTIF_DISABLED);
  EXPECT_EQ(engine_.m_wMacroDepth, 0);
}

// The sample model's quality groups set the engine features of the sample printer: the
// resolution, the enhancement, SwiftRes, the screen, turbo, what to optimise for and the
// photo mode, and the maximum resolution only with premium cartridges.
TEST_F(MacroExecutor, SampleModelQualityGroupSetsTheEngineFeatures) {
  ASSERT_TRUE(LoadSample());
  struct Case {
    const char* group;
    const char* cartridges;
    const char* resolution;
    const char* quality;
    const char* swiftRes;
    const char* lpi;
    const char* turbo;
    const char* optimizeFor;
    const char* photo;  // null: left as it was
    bool turboDisabled;
    bool photoDisabled;
    bool maxDpiHidden;
  } cases[] = {
      {"PQGroup_0", "Standard", "600dpi", "FastRes1200", "On", "LPI_141", "On", "OptimizeText", nullptr, false, true, false},
      {"PQGroup_1", "Standard", "600dpi", "ProRes1200", "Off", "LPI_141", "Off", "OptimizeImage", "PhotoLayr", false, false,
       false},
      {"PQGroup_2", "Standard", "1200dpi", "ProRes1200", "Off", "LPI_212", "Off", "OptimizeImage", "PhotoLayr", true,
       false, false},
      {"PQGroup_3", "Premium", "1200dpi", "Max1200", "Off", "LPI_212", "Off", "OptimizeImage", "2400x1200dpi", true, false,
       false},
      // Standard cartridges cannot print the maximum: it falls back to 600 dpi.
      {"PQGroup_3", "Standard", "600dpi", "Max1200", "Off", "LPI_212", "Off", "OptimizeImage", "2400x1200dpi", true, false,
       true},
  };
  const auto& desc = driver_->description();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group) + " with " + c.cartridges + " cartridges");
    driver_->settings().Set(desc.FindFeature("KVInstalledPrintCartridges"), Opt("KVInstalledPrintCartridges", c.cartridges));
    tree_ = driver_->OpenTree(kv::printcore::TreeKind::Document);
    param_ = tree_->param();
    const std::pair<const char*, const char*> expected[] = {
        {"Resolution", c.resolution}, {"PrintQuality", c.quality}, {"SwiftRes", c.swiftRes},
        {"KVLpiSelection", c.lpi},    {"KVTurboMode", c.turbo},    {"KVOptimizeFor", c.optimizeFor},
        {"KVPhotoPaperPrinting", c.photo}};
    // Each feature starts elsewhere, and each item in the state it is not to end in.
    for (auto [feature, option] : expected)
      if (option) Choose(feature, desc.Find(feature)->options[Opt(feature, option) == 0 ? 1 : 0].keyword.c_str());
    Item("KVTurboMode").Flags = c.turboDisabled ? 0 : OPTIF_DISABLED;
    Item("KVPhotoPaperPrinting").Flags = c.photoDisabled ? 0 : OPTIF_DISABLED;
    const std::string before = Current("KVPhotoPaperPrinting");

    Choose("PrintQualityGroup", c.group);
    engine_.RunFeatureMacros(u"PrintQualityGroup", Wide(c.group).c_str(), param_);
    for (auto [feature, option] : expected) EXPECT_EQ(Current(feature), option ? option : before) << feature;
    EXPECT_EQ(Current("PrintQualityGroup"), c.group);
    EXPECT_EQ((Item("KVTurboMode").Flags & OPTIF_DISABLED) != 0, c.turboDisabled);
    EXPECT_EQ((Item("KVPhotoPaperPrinting").Flags & OPTIF_DISABLED) != 0, c.photoDisabled);
    EXPECT_EQ((OptionFlags("Resolution", "1200dpi") & OPTPF_HIDE) != 0, c.maxDpiHidden);
    EXPECT_EQ(engine_.m_wMacroDepth, 0);
  }
}

// The Paper/Quality tab's "Optimize for" pair runs this after each click.
TEST_F(MacroExecutor, SampleModelOptimizeForSwitchesPhotoPrinting) {
  ASSERT_TRUE(LoadSample());
  const std::pair<const char*, bool> cases[] = {{"OptimizeText", true}, {"OptimizeImage", false}};
  for (auto [option, disabled] : cases) {
    SCOPED_TRACE(option);
    Item("KVPhotoPaperPrinting").Flags = disabled ? 0 : OPTIF_DISABLED;
    Choose("KVOptimizeFor", option);
    engine_.RunMacro(u"macro_KVOptimizeFor", nullptr, param_);
    EXPECT_EQ((Item("KVPhotoPaperPrinting").Flags & OPTIF_DISABLED) != 0, disabled);
  }
}

// The media type decides which quality groups the sample printer offers and which it takes.
TEST_F(MacroExecutor, SampleModelMediaTypeLimitsTheQualityGroups) {
  ASSERT_TRUE(LoadSample());
  struct Case {
    const char* media;
    const char* hiddenBefore;  // one character per group, 'h' hidden
    const char* hiddenAfter;
    const char* group;  // the group taken; PQGroup_3 was chosen
    DWORD groupItem;    // OPTIF_HIDE / OPTIF_DISABLED of the group item afterwards
  } cases[] = {
      {"TRANSPARENCY", "hhhh", "..hh", "PQGroup_1", 0},
      {"LABELS", "....", "...h", "PQGroup_1", OPTIF_DISABLED},
      {"ENVELOPE", "....", "....", "PQGroup_0", OPTIF_HIDE},
      {"PLAIN", "hhhh", "....", "PQGroup_3", 0},  // every group offered, the choice kept
  };
  const char* const groups[] = {"PQGroup_0", "PQGroup_1", "PQGroup_2", "PQGroup_3"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media);
    tree_ = driver_->OpenTree(kv::printcore::TreeKind::Document);
    param_ = tree_->param();
    Choose("PrintQualityGroup", "PQGroup_3");
    for (int g = 0; g < 4; ++g)
      Item("PrintQualityGroup").pOptType->pOptParam[Opt("PrintQualityGroup", groups[g])].Flags =
          c.hiddenBefore[g] == 'h' ? OPTPF_HIDE : 0;
    Choose("MediaType", c.media);
    engine_.RunMacro(u"macro_MediaType_to_PrintQuality", nullptr, param_);
    EXPECT_EQ(Current("PrintQualityGroup"), c.group);
    std::string hidden;
    for (const char* g : groups) hidden += OptionFlags("PrintQualityGroup", g) & OPTPF_HIDE ? 'h' : '.';
    EXPECT_EQ(hidden, c.hiddenAfter);
    EXPECT_EQ(Item("PrintQualityGroup").Flags & (OPTIF_HIDE | OPTIF_DISABLED), c.groupItem);
  }
}

// A borderless paper of the sample printer takes Tray 1 and one side. The paper size's
// macros end with the media type's, which offer the cassettes and two-sided printing
// again for plain paper; the core driver still marks them against the paper.
TEST_F(MacroExecutor, SampleModelBorderlessPaperTakesTrayOneAndOneSide) {
  ASSERT_TRUE(LoadSample());
  for (const char* paper : {"KV_BORDERLESS_LETTER", "KV_BORDERLESS_A4"}) {
    SCOPED_TRACE(paper);
    tree_ = driver_->OpenTree(kv::printcore::TreeKind::Document);
    param_ = tree_->param();
    Choose("InputBin", "Tray2");
    Choose("Duplex", "VERTICAL");
    Choose("PaperSize", paper);
    engine_.RunFeatureMacros(u"PaperSize", Wide(paper).c_str(), param_);
    EXPECT_EQ(Current("InputBin"), "Tray1");
    EXPECT_EQ(Current("Duplex"), "NONE");
    EXPECT_EQ(Current("MediaType"), "PLAIN");
    for (auto [feature, option] : {std::pair{"InputBin", "Tray2"}, std::pair{"InputBin", "Tray3"},
                                   std::pair{"Duplex", "VERTICAL"}, std::pair{"Duplex", "HORIZONTAL"}})
      EXPECT_TRUE(OptionFlags(feature, option) & OPTPF_OVERLAY_WARNING_ICON) << feature << "." << option;
    EXPECT_FALSE(Item("InputBin").Flags & OPTIF_OVERLAY_WARNING_ICON);
    EXPECT_FALSE(Item("Duplex").Flags & OPTIF_OVERLAY_WARNING_ICON);
    EXPECT_EQ(engine_.m_wMacroDepth, 0);
  }
}

}  // namespace
}  // namespace kvtest::rules
