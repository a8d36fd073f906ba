// Binding tab controls to features: the handler's SyncFeatureControl against the core
// driver stand-in, with the driver's log of DrvUpdateUISetting calls as the witness of
// what reached the option tree.
#include "tests/rules/handler_fixture.h"

namespace handlertest {
namespace {

using kv::printcore::Notification;

// Picks one feature's selections out of the log in the order they were made, so a test can check
// the sequence of trial selections and not only the final one. The feature name must match
// exactly.
std::vector<LONG> SelectionsOf(const std::vector<Notification>& log, const std::string& feature) {
  std::vector<LONG> out;
  for (const Notification& n : log)
    if (n.feature == feature) out.push_back(n.selection);
  return out;
}

// Holds the two output values of the last Sync call, so tests can check what the handler wrote
// besides its return code.
class SyncControlTest : public HandlerTest {
 protected:
  // Runs one action on one control. Pass 0 and a name to address the feature by keyword, or a
  // public id and null to address it by id. Both outputs are first set to values the tests do not
  // expect as results, 0xEE and 0x55, which makes an output the handler left alone recognisable.
  DWORD Sync(BYTE pubId, LPCWSTR feature, HWND control, DWORD action, BOOL checkBox = FALSE, LONG reference = 0) {
    changed_ = 0xEE;
    help_ = 0x55;
    return handler_.SyncFeatureControl(pubId, feature, control, &changed_, action, checkBox, reference, &help_);
  }
  DWORD changed_ = 0;
  LONG help_ = 0;
};

TEST_F(SyncControlTest, FillListsTheOptionTextsAndRestoresTheSelection) {
  OpenSample();
  HWND combo = TestControl::Create();
  // The old entry must be gone after filling; only the paper source list keeps what it held.
  TestControl::Of(combo).entries = {u"left over"};
  OPTITEM& item = Item("KVInputColorSpace");
  item.Sel = 2;
  EXPECT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncFill), kOptOk);
  EXPECT_EQ(TestControl::Entries(combo),
            (std::vector<std::u16string>{u"Default (sRGB)", u"Adobe RGB (1998)", u"Managed by Application", u"ICM Profile"}));
  EXPECT_TRUE(IsWindowVisible(combo));
  // The option keywords were learnt by selecting each option in turn, then the one the
  // item had was selected again.
  EXPECT_EQ(SelectionsOf(Log(), "KVInputColorSpace"), (std::vector<LONG>{0, 1, 2, 3, 2}));
  EXPECT_EQ(item.Sel, 2);
  // The help index is reset to -1 by a fill too, not just by the help action.
  EXPECT_EQ(help_, -1);
}

TEST_F(SyncControlTest, FillByPublicIdKeepsThePaperSourceEntriesAndSkipsTextlessOptions) {
  OpenSample();
  HWND combo = TestControl::Create();
  // Stands for an entry the tab put into the list itself. It has to survive the fill and stay in
  // front of the driver's sources.
  TestControl::Of(combo).entries = {u"Tab's own source"};
  EXPECT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, combo, kSyncFill), kOptOk);
  // "Auto" is named by a resource id and cannot be listed by its text.
  EXPECT_EQ(TestControl::Entries(combo), (std::vector<std::u16string>{u"Tab's own source", u"Tray 1", u"Tray 2",
                                                                      u"Tray 3", u"Manual Feed"}));
  // The item's own keyword named the feature for the trial selections.
  EXPECT_EQ(SelectionsOf(Log(), "InputBin").size(), 6u);

  HWND media = TestControl::Create();
  TestControl::Of(media).entries = {u"stale"};
  EXPECT_EQ(Sync(DMPUB_MEDIATYPE, nullptr, media, kSyncFill), kOptOk);
  // The media list has no such exception, so "stale" is gone and "Plain" comes first.
  EXPECT_EQ(TestControl::Entries(media).front(), u"Plain");
}

TEST_F(SyncControlTest, HelpPseudoOptionIsNeverListedAndAloneWithOneOptionHidesTheControl) {
  struct Case {
    // A trailing HelpIndex is not counted as a choice: {"A", "HelpIndex"} leaves one real option
    // and {"HelpIndex"} none, and with fewer than two there is nothing to choose.
    std::vector<std::string> options;
    DWORD action;
    DWORD result;
    std::vector<std::u16string> entries;
    // Kept apart from the result because the two can differ: kSyncFillUnconstrained returns
    // kSyncControlHidden for {"A", "HelpIndex"} and still leaves the control visible and enabled.
    bool shown;
  } cases[] = {
      {{"A", "B", "HelpIndex"}, kSyncFill, kOptOk, {u"A", u"B"}, true},
      {{"A", "HelpIndex"}, kSyncFill, kSyncControlHidden, {}, false},
      {{"HelpIndex"}, kSyncFill, kSyncControlHidden, {}, false},
      // Filling without constrained options never hides the control.
      {{"A", "HelpIndex"}, kSyncFillUnconstrained, kSyncControlHidden, {}, true},
      {{"A", "B", "HelpIndex"}, kSyncFillUnconstrained, kOptOk, {u"A", u"B"}, true},
      // Only a last option of that name is the pseudo-option.
      {{"HelpIndex", "A"}, kSyncFill, kOptOk, {u"HelpIndex", u"A"}, true},
      {{"A", "B"}, kSyncFill, kOptOk, {u"A", u"B"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.size() * 10 + c.action);
    Open(DriverFromText(GpdFeature("KVTest", c.options)));
    HWND combo = TestControl::Create();
    EXPECT_EQ(Sync(0, u"KVTest", combo, c.action), c.result);
    EXPECT_EQ(TestControl::Entries(combo), c.entries);
    EXPECT_EQ(IsWindowVisible(combo) != FALSE, c.shown);
    EXPECT_EQ(IsWindowEnabled(combo) != FALSE, c.shown);
  }
}

TEST_F(SyncControlTest, FillWithoutConstrainedOptionsSkipsMarkedOnesAndKeepsTheMediaPlaceholder) {
  Open(DriverFromText(
      "*Feature: PaperSize\n{\n  *DefaultOption: LETTER\n  *Option: LETTER { *Name: \"Letter\" }\n"
      "  *Option: A5 { *Name: \"A5\"\n    *Constraints: LIST(MediaType.GLOSSY) }\n}\n"
      "*Feature: MediaType\n{\n  *DefaultOption: PLAIN\n  *Option: PLAIN { *Name: \"Plain\" }\n"
      "  *Option: USER1 { *Name: \" \" }\n  *Option: GLOSSY { *Name: \"Glossy\" }\n"
      "  *Option: TRAY { *Name: \"Hidden\" }\n}\n"));
  OPTITEM& media = *tree_->FindItemByPubId(DMPUB_MEDIATYPE);
  // Marks TRAY, the option at index 3, as hidden. It must then be missing from both kinds of list.
  media.pOptType->pOptParam[3].Flags |= OPTPF_HIDE;
  // Selecting A5, paper option 1, brings its constraint on GLOSSY into force.
  ASSERT_EQ(handler_.m_Utility.SetDrvOptItemSelByDMPubID(handler_.m_pOemCUIPParam, DMPUB_FORMNAME, 0, 1), kOptOk);
  // Confirms the precondition: GLOSSY, at index 2, now carries the warning mark. Without it the
  // two fills below could not differ over that option.
  ASSERT_TRUE(media.pOptType->pOptParam[2].Flags & OPTPF_OVERLAY_WARNING_ICON);

  HWND all = TestControl::Create();
  EXPECT_EQ(Sync(DMPUB_MEDIATYPE, nullptr, all, kSyncFill), kOptOk);
  // The ordinary fill lists a constrained option like any other, but leaves out the hidden one and
  // the one whose text is only a blank.
  EXPECT_EQ(TestControl::Entries(all), (std::vector<std::u16string>{u"Plain", u"Glossy"}));

  HWND unconstrained = TestControl::Create();
  // Hidden beforehand to show that this action leaves visibility alone in both directions: it
  // neither hides a control nor shows one.
  ShowWindow(unconstrained, SW_HIDE);
  EXPECT_EQ(Sync(DMPUB_MEDIATYPE, nullptr, unconstrained, kSyncFillUnconstrained), kOptOk);
  // Here the marked Glossy is dropped, while the blank text of USER1 is kept as the media
  // placeholder.
  EXPECT_EQ(TestControl::Entries(unconstrained), (std::vector<std::u16string>{u"Plain", u" "}));
  EXPECT_FALSE(IsWindowVisible(unconstrained));
}

TEST_F(SyncControlTest, ShowSelectsTheCurrentOptionsText) {
  OpenSample();
  HWND combo = TestControl::Create();
  ASSERT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncFill), kOptOk);
  // Entries match the display text without regard to case.
  TestControl::Of(combo).entries[1] = u"ADOBE RGB (1998)";
  // Only the item's selection is moved; the control has to follow it by text.
  Item("KVInputColorSpace").Sel = 1;
  EXPECT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncShow), kOptOk);
  EXPECT_EQ(TestControl::Of(combo).selection, 1);

  // An option named by a resource id shows the first entry.
  HWND source = TestControl::Create();
  ASSERT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, source, kSyncFill), kOptOk);
  ASSERT_EQ(tree_->FindItemByPubId(DMPUB_DEFSOURCE)->Sel, 0);
  // Set away from 0, so that the first entry is seen to be chosen by the call.
  TestControl::Of(source).selection = 3;
  EXPECT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, source, kSyncShow), kOptOk);
  EXPECT_EQ(TestControl::Of(source).selection, 0);
}

TEST_F(SyncControlTest, ShowOfAnOptionLeftOutOfTheListPicksTheFirstFreeOneByItsText) {
  OpenSample();
  POEMCUIPPARAM param = handler_.m_pOemCUIPParam;
  OPTITEM& bins = *tree_->FindItemByPubId(DMPUB_DEFSOURCE);
  // The source is selected first and the paper second, so that the paper's constraint falls on the
  // source already in use. The current option is then one that the unconstrained list leaves out.
  ASSERT_EQ(handler_.m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_DEFSOURCE, 0, OptionOf(u"Tray 2", bins)), kOptOk);
  OPTITEM& paper = *tree_->FindItemByPubId(DMPUB_FORMNAME);
  ASSERT_EQ(handler_.m_Utility.SetDrvOptItemSelByDMPubID(param, DMPUB_FORMNAME, 0, OptionOf(u"Envelope #10", paper)), kOptOk);
  // If the envelope did not mark Tray 2, the list below would contain it and the fallback would
  // not be reached.
  ASSERT_TRUE(bins.pOptType->pOptParam[OptionOf(u"Tray 2", bins)].Flags & OPTPF_OVERLAY_WARNING_ICON);

  HWND combo = TestControl::Create();
  ASSERT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, combo, kSyncFillUnconstrained), kOptOk);
  ASSERT_EQ(TestControl::Entries(combo), (std::vector<std::u16string>{u"Tray 1", u"Manual Feed"}));
  // The distinct code tells the caller that the control shows something other than the item's
  // current option.
  EXPECT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, combo, kSyncShow), kSyncOtherShown);
  // "Tray 1" is option 1 but entry 0: the text, not the option's position, decides.
  EXPECT_EQ(TestControl::SelectedText(combo), u"Tray 1");

  // With no listed option free of marks the selection is cleared.
  HWND empty = TestControl::Create();
  // Starts with a valid selection, so that CB_ERR must come from the call.
  TestControl::Of(empty).selection = 0;
  TestControl::Of(empty).entries = {u"Something else"};
  EXPECT_EQ(Sync(DMPUB_DEFSOURCE, nullptr, empty, kSyncShow), kSyncOtherShown);
  EXPECT_EQ(TestControl::Of(empty).selection, CB_ERR);
}

TEST_F(SyncControlTest, CheckBoxShowsAndWritesBackOptionOneAsTheMark) {
  OpenSample();
  HWND box = TestControl::Create();
  OPTITEM& gray = Item("KVPrintInGrayScale");
  struct Case {
    LONG selection;
    // Option 2 shows as checked just like option 1. The box cannot carry the difference back: a
    // checked box is written back as option 1.
    WPARAM shown;
  } shows[] = {{0, BST_UNCHECKED}, {1, BST_CHECKED}, {2, BST_CHECKED}, {0, BST_UNCHECKED}};
  for (const Case& c : shows) {
    gray.Sel = c.selection;
    EXPECT_EQ(Sync(0, u"KVPrintInGrayScale", box, kSyncShow, TRUE), kOptOk);
    EXPECT_EQ(TestControl::Of(box).check, c.shown) << c.selection;
  }
  // Filling a check box lists nothing and makes no trial selections, hence the empty log.
  EXPECT_EQ(Sync(0, u"KVPrintInGrayScale", box, kSyncFill, TRUE), kOptOk);
  EXPECT_TRUE(TestControl::Entries(box).empty());
  EXPECT_TRUE(Log().empty());

  // The last row above left the item at option 0, which is why the first logged change has 0 as
  // its previous selection.
  TestControl::Of(box).check = BST_CHECKED;
  EXPECT_EQ(Sync(0, u"KVPrintInGrayScale", box, kSyncWriteBack, TRUE), kOptOk);
  EXPECT_EQ(gray.Sel, 1);
  TestControl::Of(box).check = BST_UNCHECKED;
  EXPECT_EQ(Sync(0, u"KVPrintInGrayScale", box, kSyncWriteBack, TRUE), kOptOk);
  EXPECT_EQ(gray.Sel, 0);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].selection, 1);
  EXPECT_EQ(Log()[0].previous, 0u);
  EXPECT_EQ(Log()[1].selection, 0);
  EXPECT_EQ(Log()[1].mode, OEMCUIP_DOCPROP);
}

TEST_F(SyncControlTest, WriteBackSelectsTheOptionOfTheChosenText) {
  OpenSample();
  HWND combo = TestControl::Create();
  ASSERT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncFill), kOptOk);
  // Filling logged its trial selections; they are dropped so that the log holds the write-back
  // alone.
  driver_->ClearNotifications();
  TestControl::Select(combo, u"ICM Profile");
  EXPECT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncWriteBack), kOptOk);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].feature, "KVInputColorSpace");
  EXPECT_EQ(Log()[0].selection, 3);
  EXPECT_EQ(Log()[0].mode, OEMCUIP_DOCPROP);
  EXPECT_TRUE(Log()[0].accepted);
  EXPECT_EQ(Setting(u"KVInputColorSpace"), u"ICM");

  // Writing back the option already selected tells the core driver nothing.
  EXPECT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncWriteBack), kOptOk);
  // The count stays at one because the item already stands at option 3.
  EXPECT_EQ(Log().size(), 1u);

  // By public id, through the public-id road.
  HWND paper = TestControl::Create();
  ASSERT_EQ(Sync(DMPUB_FORMNAME, nullptr, paper, kSyncFill), kOptOk);
  driver_->ClearNotifications();
  TestControl::Select(paper, u"A4");
  EXPECT_EQ(Sync(DMPUB_FORMNAME, nullptr, paper, kSyncWriteBack), kOptOk);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].feature, "PaperSize");
  // The paper was named by its public id, but the change is logged under the driver's keyword
  // PaperSize. A4 is option 2.
  EXPECT_EQ(tree_->FindItemByPubId(DMPUB_FORMNAME)->Sel, 2);

  // A text that names no option, and no selection at all, change nothing.
  TestControl::Of(paper).entries[0] = u"Tabloid";
  // The entry just renamed is the selected one, so there is a selection whose text no option has.
  // The next case has no selection at all, and both end in the same code.
  TestControl::Of(paper).selection = 0;
  EXPECT_EQ(Sync(DMPUB_FORMNAME, nullptr, paper, kSyncWriteBack), kSyncNoMatchingOption);
  TestControl::Of(paper).selection = CB_ERR;
  EXPECT_EQ(Sync(DMPUB_FORMNAME, nullptr, paper, kSyncWriteBack), kSyncNoMatchingOption);
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(tree_->FindItemByPubId(DMPUB_FORMNAME)->Sel, 2);
}

TEST_F(SyncControlTest, CompareReportsWhetherTheControlDiffersFromTheReference) {
  OpenSample();
  HWND combo = TestControl::Create();
  ASSERT_EQ(Sync(0, u"KVInputColorSpace", combo, kSyncFill), kOptOk);
  HWND box = TestControl::Create();
  // One row per comparison. A list counts as the position of the option with the selected text, a
  // check box as 1 when checked and 0 when not; that number is compared with the reference. Adobe
  // RGB (1998) is option 1, so it equals reference 1 and differs from 0, and a checked box differs
  // from reference 2.
  struct Case {
    BOOL checkBox;
    std::u16string text;  // list: the selected entry's text
    WPARAM check;         // check box: its state
    LONG reference;
    DWORD result;
    // Expected output flag. For a text without an option it is 0 and not the preset 0xEE, so the
    // handler writes it in that case too; the return code alone tells "equal" from "could not
    // compare".
    DWORD changed;
  } cases[] = {
      {FALSE, u"Adobe RGB (1998)", 0, 1, kOptOk, 0},
      {FALSE, u"Adobe RGB (1998)", 0, 0, kOptOk, 1},
      {FALSE, u"", 0, 0, kSyncNoMatchingOption, 0},
      {TRUE, u"", BST_UNCHECKED, 1, kOptOk, 1},
      {TRUE, u"", BST_CHECKED, 1, kOptOk, 0},
      {TRUE, u"", BST_UNCHECKED, 0, kOptOk, 0},
      {TRUE, u"", BST_CHECKED, 2, kOptOk, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference + 10 * c.checkBox + 100 * static_cast<int>(c.check));
    HWND control = c.checkBox ? box : combo;
    TestControl::Of(box).check = c.check;
    TestControl::Select(combo, c.text);
    EXPECT_EQ(Sync(0, u"KVInputColorSpace", control, kSyncCompare, c.checkBox, c.reference), c.result);
    EXPECT_EQ(changed_, c.changed);
  }
  // Comparing only reads: the item stays at option 0 whatever the control showed.
  EXPECT_EQ(Item("KVInputColorSpace").Sel, 0);
}

TEST_F(SyncControlTest, HideHidesTheItemOnceAndHelpHandsOutItsHelpIndex) {
  Open(DriverFromText("*Feature: KVTest\n{\n  *HelpIndex: 4321\n  *DefaultOption: A\n  *Option: A { *Name: \"A\" }\n"
                      "  *Option: B { *Name: \"B\" }\n}\n" +
                      GpdFeature("MediaType", {"PLAIN", "GLOSSY"})));
  HWND combo = TestControl::Create();
  EXPECT_EQ(Sync(0, u"KVTest", combo, kSyncHelp), kOptOk);
  EXPECT_EQ(help_, 4321);

  // The feature name is found although its case differs from the description.
  EXPECT_EQ(Sync(0, u"kvtest", combo, kSyncHide), kOptOk);
  EXPECT_TRUE(Item("KVTest").Flags & OPTIF_HIDE);
  // The second hide is answered with its own code and not reported to the core driver, so the log
  // ends up with two entries and not three.
  EXPECT_EQ(Sync(0, u"KVTest", combo, kSyncHide), kOptAlreadyHidden);
  EXPECT_EQ(Sync(DMPUB_MEDIATYPE, nullptr, combo, kSyncHide), kOptOk);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].feature, "KVTest");
  // The hide flag is already set on the item when the core driver is told of the change.
  EXPECT_TRUE(Log()[0].itemFlags & OPTIF_HIDE);
  EXPECT_EQ(Log()[1].feature, "MediaType");
  EXPECT_EQ(Log()[1].mode, OEMCUIP_DOCPROP);
}

TEST_F(SyncControlTest, WithoutTreeItemOrKnownActionNothingIsTouched) {
  HWND combo = TestControl::Create();
  TestControl::Of(combo).entries = {u"kept"};
  // Tried before a tree is opened: both actions fail as a bad argument, not as a missing feature,
  // and the help index is still reset.
  for (DWORD action : {kSyncFill, kSyncHelp}) {
    EXPECT_EQ(Sync(0, u"KVInputColorSpace", combo, action), kOptBadArgument);
    EXPECT_EQ(help_, -1);
  }
  OpenSample();
  struct Case {
    BYTE pubId;
    LPCWSTR feature;
    DWORD action;
    // A feature with no item gives kOptMissing, and an unknown action on an existing item gives
    // kOptBadArgument.
    DWORD result;
  } cases[] = {
      {0, u"NoSuchFeature", kSyncFill, kOptMissing},
      {0, u"KVPrinterCode", kSyncShow, kOptMissing},  // a feature the core driver shows no item for
      {DMPUB_STAPLE, nullptr, kSyncHelp, kOptMissing},
      {0, u"KVInputColorSpace", 7, kOptBadArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sync(c.pubId, c.feature, combo, c.action), c.result);
    EXPECT_EQ(help_, -1);
    // The failing calls reset the help index but do not touch the changed flag, which keeps its
    // preset. A caller must look at the return code before using that flag.
    EXPECT_EQ(changed_, 0xEEu);
  }
  // The control's list is left as it was even when a fill fails, so the item has to be found
  // before the list is emptied.
  EXPECT_EQ(TestControl::Entries(combo), std::vector<std::u16string>{u"kept"});
  EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace handlertest
