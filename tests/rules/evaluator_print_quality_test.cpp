// The print-quality evaluator: the state it fills from the macros, without a tree, and the
// event macros of the sample model.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/process.h"
#include "tests/rules/macro_test_support.h"

namespace kvtest::rules {
namespace {

// Makes a string of the field so that EXPECT_EQ compares characters instead of pointers.
std::u16string Text(const WCHAR* s) { return s; }

// Copies the text with its terminator and leaves the rest of the field as it was. There is no
// length check, so the text may have at most 255 characters.
void SetText(WCHAR (&field)[256], const char16_t* text) {
  std::u16string t(text);
  std::memcpy(field, t.c_str(), (t.size() + 1) * sizeof(WCHAR));
}

// Each test loads a small description, evaluates its macro and reads what the engine's
// print-quality state and text fields hold afterwards. That state outlives a new Load within one
// test, so tests either build on the result of an earlier Evaluate or reset fields by hand between
// cases. The engine itself and the description builders come from the base fixture.
class Evaluator : public RuleEngineTest {
 protected:
  // The user locale outlives a single test. Setting it back to US English keeps the Japanese
  // locale of one test from changing the LocaleID switches of others.
  void TearDown() override { kv::host::SetUserLocale(0x0409); }
  // Evaluates one macro whose body is given; answers EvaluateMacro's result.
  BOOL Evaluate(const std::string& body, const std::string& others = "") {
    // EXPECT is used because a fatal ASSERT cannot leave a function that returns a value. The
    // other macros stand before macro_Test, so a lookup that simply took the first macro would
    // show.
    EXPECT_TRUE(Load(Description("", others + Macro("macro_Test", body))));
    return engine_.EvaluateMacro(engine_.m_pMacros, u"macro_Test");
  }
  // A reference to the live state, not a copy: it shows later changes, and a test that needs the
  // old values has to copy them.
  const PrintQualityState& State() const { return engine_.m_PrintQuality; }
};

// Nothing is loaded here, so these are the values a fresh engine starts with.
TEST_F(Evaluator, StartsWithThePhotoPaperDisabledAndTurboOff) {
  EXPECT_EQ(State().dwPhotoPaperItemState, kPqItemDisabled);
  EXPECT_EQ(State().dwTurboOff, 1u);
  EXPECT_EQ(State().dwQualityGroupItemState, kPqItemEnabled);
  EXPECT_EQ(State().lGroupIndex, 0);
}

TEST_F(Evaluator, FindsOnlyTheNamedMacro) {
  EXPECT_TRUE(Evaluate("<map_option>PQGroup_3</map_option>",
                       Macro("macro_Other", "<unmap_option>Best</unmap_option>")));
  EXPECT_EQ(Text(engine_.m_szMappedOption), u"PQGroup_3");
  // macro_Other comes first in the description, yet its text is absent: only the named macro ran.
  EXPECT_EQ(Text(engine_.m_szUnmappedOption), u"");
  EXPECT_FALSE(engine_.EvaluateMacro(engine_.m_pMacros, u"macro_Missing"));
  // Names match without regard to case, and the macros of the last Load can still be evaluated.
  EXPECT_TRUE(engine_.EvaluateMacro(engine_.m_pMacros, u"MACRO_OTHER"));
  EXPECT_EQ(Text(engine_.m_szUnmappedOption), u"Best");
}

// The element's text is looked for inside each item's keyword, not the other way round.
// "PrintQualityGroup.PQGroup_1" is longer than the keyword and so matches none.
TEST_F(Evaluator, ItemStatesFromTheKeywordsTheTextIsPartOf) {
  struct Case {
    const char* body;
    // Expected states after the macro. In the row that enables and then hides "Print", the later
    // hide wins for the quality group, while the photo item stays enabled.
    DWORD group, turbo, photo;
  } cases[] = {
      {"<disable>PrintQualityGroup</disable>", kPqItemDisabled, kPqItemEnabled, kPqItemDisabled},
      {"<hide>PrintQualityGroup</hide>", kPqItemHidden, kPqItemEnabled, kPqItemDisabled},
      {"<disable>KVTurboMode</disable><enable>KVPhotoPaperPrinting</enable>", kPqItemEnabled, kPqItemDisabled,
       kPqItemEnabled},
      // "Mode" lies in KVTurboMode only; "Print" in PrintQualityGroup and KVPhotoPaperPrinting.
      {"<disable>Mode</disable>", kPqItemEnabled, kPqItemDisabled, kPqItemDisabled},
      {"<enable>Print</enable><hide>Print</hide>", kPqItemHidden, kPqItemEnabled, kPqItemEnabled},
      {"<disable>PrintQualityGroup.PQGroup_1</disable>", kPqItemEnabled, kPqItemEnabled, kPqItemDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The states carry over from case to case, so each case starts again from the same three
    // values.
    engine_.m_PrintQuality.dwQualityGroupItemState = kPqItemEnabled;
    engine_.m_PrintQuality.dwTurboItemState = kPqItemEnabled;
    engine_.m_PrintQuality.dwPhotoPaperItemState = kPqItemDisabled;
    ASSERT_TRUE(Evaluate(c.body));
    EXPECT_EQ(State().dwQualityGroupItemState, c.group);
    EXPECT_EQ(State().dwTurboItemState, c.turbo);
    EXPECT_EQ(State().dwPhotoPaperItemState, c.photo);
  }
}

TEST_F(Evaluator, HiddenGroupsByTheirNumber) {
  // Group 3 is hidden and stays so. Group 0 is hidden and then enabled again, which clears its
  // flag, and group 4 is named under MediaType, so it does not count.
  ASSERT_TRUE(Evaluate("<disable>PrintQualityGroup</disable><hide_option>PrintQualityGroup.PQGroup_3</hide_option>"
                       "<hide_option>PrintQualityGroup.PQGroup_0</hide_option>"
                       "<enable_option>PrintQualityGroup.PQGroup_0</enable_option>"
                       "<hide_option>MediaType.PQGroup_4</hide_option>"));
  // Hiding single groups leaves the state of the whole quality-group item as the disable set it.
  EXPECT_EQ(State().dwQualityGroupItemState, kPqItemDisabled);
  const DWORD expected[kQualityGroupFlagCount] = {0, 0, 0, 1, 0, 0};
  EXPECT_EQ(std::memcmp(State().adwHiddenGroups, expected, sizeof(expected)), 0);
}

// The state holds flags for six groups: a group beyond them, or one without a number,
// changes nothing at all.
TEST_F(Evaluator, GroupsBeyondTheFlagsTouchNothing) {
  // 6 is the first number past the flags 0 to 5. 4000000000 does not fit a signed 32-bit number
  // and would turn negative if cut to one, so a check of the upper bound alone would not be
  // enough.
  for (const char* body : {"<hide_option>PrintQualityGroup.PQGroup_6</hide_option>",
                           "<hide_option>PrintQualityGroup.PQGroup_4000000000</hide_option>",
                           "<hide_option>PrintQualityGroup.PQGroup_-1</hide_option>",
                           "<hide_option>PrintQualityGroup.PQGroup_x</hide_option>"}) {
    SCOPED_TRACE(body);
    // A real copy, since State() answers a reference that would change along with the engine.
    const PrintQualityState before = State();
    ASSERT_TRUE(Evaluate(body));
    // Compares the whole structure, so a write that landed in a field beside the flags would show
    // as well. The macro itself still succeeds.
    EXPECT_EQ(std::memcmp(&before, &State(), sizeof(PrintQualityState)), 0);
  }
}

TEST_F(Evaluator, SelectOptionFillsTheFieldsItsTextNames) {
  // The part before the dot picks the field and the part after it is the value. For the quality
  // group the number is taken from the option, so PQGroup_2 gives index 2.
  ASSERT_TRUE(Evaluate("<select_option>PrintQualityGroup.PQGroup_2</select_option>"
                       "<select_option>Resolution.1200dpi</select_option>"
                       "<select_option>JCLSwiftRes.Off</select_option>"
                       "<select_option>KVLpiSelection.LPI_212</select_option>"
                       "<select_option>KVPhotoPaperPrinting.2400x1200dpi</select_option>"));
  EXPECT_EQ(State().lGroupIndex, 2);
  // The option keywords themselves, for the tree's selection by keyword.
  EXPECT_EQ(Text(State().szResolution), u"1200dpi");
  EXPECT_EQ(Text(State().szFastResolution), u"Off");
  EXPECT_EQ(Text(State().szLinesPerInch), u"LPI_212");
  // A quality-group text names the print quality too.
  EXPECT_EQ(Text(State().szPrintQuality), u"PQGroup_2");
  // The photo mode is a flag drawn from the option: 2400x1200dpi sets it, and PhotoLayr below
  // clears it.
  EXPECT_EQ(State().dwPhotoMode, 1u);

  // Runs on the state left by the first macro, which is how the replaced print quality and the
  // kept resolution can be seen.
  ASSERT_TRUE(Evaluate("<select_option>PrintQuality.ProRes1200</select_option>"
                       "<select_option>KVPhotoPaperPrinting.PhotoLayr</select_option>"
                       "<select_option>Resolution.</select_option>"));
  EXPECT_EQ(Text(State().szPrintQuality), u"ProRes1200");
  EXPECT_EQ(State().dwPhotoMode, 0u);
  EXPECT_EQ(Text(State().szResolution), u"1200dpi");  // an empty option leaves it
}

TEST_F(Evaluator, TurboOffOnlyFromItsOffOption) {
  // A fresh engine starts with 1, so the flag is cleared first; otherwise the final 1 would prove
  // nothing.
  engine_.m_PrintQuality.dwTurboOff = 0;
  ASSERT_TRUE(Evaluate("<select_option>KVTurboMode.On</select_option>"));
  EXPECT_EQ(State().dwTurboOff, 0u);
  ASSERT_TRUE(Evaluate("<select_option>KVTurboMode.Off</select_option>"));
  EXPECT_EQ(State().dwTurboOff, 1u);
}

// A case runs its statements after its first name equal to the value; a default runs
// up to its first name.
TEST_F(Evaluator, CasesAndDefaults) {
  struct Case {
    const char* what;
    // The value put into the media type field. "labels" in lower case shows that case names are
    // compared without regard to case.
    const char* media;
    const char* mapped;  // expected mapped option afterwards
  } cases[] = {
      {"statements before the name are not evaluated", "PLAIN", "after PLAIN"},
      {"a second name of the case", "labels", "after LABELS"},
      {"no case: the default up to its name", "RECYCLED", "default"},
  };
  // For PLAIN the first map_option stands before the name and is skipped. RECYCLED fits no case,
  // so the default maps "default" and stops at the name x, before "after x".
  const std::string body =
      "<switch><name>MediaType</name>"
      "<case><map_option>before PLAIN</map_option><name>PLAIN</name><map_option>after PLAIN</map_option></case>"
      "<case><name>TRANSPARENCY</name><name>LABELS</name><map_option>after LABELS</map_option></case>"
      "<case_default><map_option>default</map_option><name>x</name><map_option>after x</map_option></case_default>"
      "</switch>";
  // The mapped option is not cleared between rounds, but each row expects a different text, so a
  // leftover cannot pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetText(engine_.m_szMediaType, Wide(c.media).c_str());
    ASSERT_TRUE(Evaluate(body));
    EXPECT_EQ(Narrow(engine_.m_szMappedOption), c.mapped);
  }
}

TEST_F(Evaluator, SwitchSubjects) {
  // One letter for each source field, so the case that runs tells which field the subject reads.
  SetText(engine_.m_szMediaType, u"M");
  SetText(engine_.m_szMappedOption, u"G");
  SetText(engine_.m_szUnmappedOption, u"U");
  struct Case {
    const char* subject;
    // The group and the export subject both read the mapped option, and the import subject reads
    // the unmapped one. LocaleID gives the country code, 1 for the United States. PaperSize is no
    // subject, so none of its cases runs.
    const char* matching;  // the value whose case runs; empty: no case, no default
  } cases[] = {
      {"MediaType", "M"},          {"PrintQualityGroup", "G"}, {"PrintQualityImport", "U"},
      {"PrintQualityExport", "G"}, {"LocaleID", "1"},          {"PaperSize", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    // Cleared each round, so 5 means the matching case ran, 1 the wrong one and 0 neither.
    engine_.m_PrintQuality.lGroupIndex = 0;
    // The cases select a group instead of mapping an option, since a map_option would overwrite
    // the field that two of the subjects read.
    ASSERT_TRUE(Evaluate(std::string("<switch><name>") + c.subject + "</name><case><name>" + c.matching +
                         "</name><select_option>PrintQualityGroup.PQGroup_5</select_option></case>"
                         "<case><name>other</name><select_option>PrintQualityGroup.PQGroup_1</select_option>"
                         "</case></switch>"));
    EXPECT_EQ(State().lGroupIndex, c.matching[0] ? 5 : 0);
  }
}

TEST_F(Evaluator, LocaleSwitchComparesTheUsersCountryCode) {
  kv::host::SetUserLocale(0x0411);  // Japanese (Japan)
  // Checked first, so that a wrong country code is not mistaken for a fault in the switch, which
  // compares the code as decimal text.
  ASSERT_EQ(CXmlRuleEngine::GetUserCountryCode(), 81);
  ASSERT_TRUE(Evaluate("<switch><name>LocaleID</name><case><name>1</name><map_option>US</map_option></case>"
                       "<case><name>81</name><map_option>JP</map_option></case></switch>"));
  EXPECT_EQ(Text(engine_.m_szMappedOption), u"JP");
}

// Calls evaluate other macros; macros that call one another end after a few levels
// instead of exhausting the stack.
TEST_F(Evaluator, CallsNestAFewLevelsDeep) {
  ASSERT_TRUE(Evaluate("<call>macro_Inner</call><map_option>outer</map_option>",
                       Macro("macro_Inner", "<unmap_option>inner</unmap_option>") +
                           Macro("macro_Ping", "<call>macro_Pong</call>") +
                           Macro("macro_Pong", "<call>macro_Ping</call>") +
                           Macro("macro_Self", "<call>macro_Self</call>")));
  // The called macro wrote its text and the caller then went on with its next statement.
  EXPECT_EQ(Text(engine_.m_szUnmappedOption), u"inner");
  EXPECT_EQ(Text(engine_.m_szMappedOption), u"outer");
  // Reaching the depth limit is not an error: the evaluation still answers TRUE.
  EXPECT_TRUE(engine_.EvaluateMacro(engine_.m_pMacros, u"macro_Ping"));
  EXPECT_TRUE(engine_.EvaluateMacro(engine_.m_pMacros, u"macro_Self"));
  // Every nested call has given its level back. A counter left above zero would leave later
  // evaluations fewer levels.
  EXPECT_EQ(engine_.m_wEvaluateDepth, 0);
}

TEST_F(Evaluator, CaptureKeepsTheWholeSelectedText) {
  // While the flag is set, each selected text is kept whole, feature and dot included, and the
  // later one replaces the earlier. Once it is cleared, the last captured text stays.
  engine_.m_bCapture = 1;
  ASSERT_TRUE(Evaluate("<select_option>LETTER</select_option><select_option>Duplex.NONE</select_option>"));
  EXPECT_EQ(Text(engine_.m_szCaptured), u"Duplex.NONE");
  engine_.m_bCapture = 0;
  ASSERT_TRUE(Evaluate("<select_option>A4</select_option>"));
  EXPECT_EQ(Text(engine_.m_szCaptured), u"Duplex.NONE");
}

// Administrator configuration applied: the sample model maps the imported quality onto a
// group, and the media type decides which groups are offered.
TEST_F(Evaluator, SampleInstallTimeMacros) {
  ASSERT_TRUE(LoadSample());
  // Input of the install-time event: the imported quality name goes in through the unmapped
  // option, and the result comes out in the mapped option and the state.
  SetText(engine_.m_szUnmappedOption, u"Best");
  SetText(engine_.m_szMediaType, u"TRANSPARENCY");
  ASSERT_TRUE(engine_.RunEventMacros(engine_.m_pEvents, u"KCMInstallTime"));
  // Refers to the live state, so it is read here before the second event runs.
  const PrintQualityState& pq = State();
  // Transparencies: groups 2 and 3 hidden, group 1 chosen with its resolutions.
  EXPECT_EQ(pq.dwQualityGroupItemState, kPqItemEnabled);
  const DWORD hidden[kQualityGroupFlagCount] = {0, 0, 1, 1, 0, 0};
  EXPECT_EQ(std::memcmp(pq.adwHiddenGroups, hidden, sizeof(hidden)), 0);
  EXPECT_EQ(pq.lGroupIndex, 1);
  EXPECT_EQ(Text(engine_.m_szMappedOption), u"PQGroup_1");
  EXPECT_EQ(Text(pq.szResolution), u"600dpi");
  EXPECT_EQ(Text(pq.szPrintQuality), u"ProRes1200");
  EXPECT_EQ(Text(pq.szFastResolution), u"Off");
  EXPECT_EQ(Text(pq.szLinesPerInch), u"LPI_141");
  EXPECT_EQ(pq.dwTurboItemState, kPqItemEnabled);
  EXPECT_EQ(pq.dwTurboOff, 1u);
  EXPECT_EQ(pq.dwPhotoPaperItemState, kPqItemEnabled);
  EXPECT_EQ(pq.dwPhotoMode, 0u);

  // Exported, the chosen group goes back to the configuration's name.
  SetText(engine_.m_szMappedOption, u"PQGroup_3");
  ASSERT_TRUE(engine_.RunEventMacros(engine_.m_pEvents, u"KCMUpgradeTime"));
  EXPECT_EQ(Text(engine_.m_szUnmappedOption), u"MaximumDPI");
  // An event the model does not list answers FALSE.
  EXPECT_FALSE(engine_.RunEventMacros(engine_.m_pEvents, u"KCMOtherTime"));
}

}  // namespace
}  // namespace kvtest::rules
