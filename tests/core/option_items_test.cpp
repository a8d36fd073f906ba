// The option-item access layer against the core driver's option tree of the sample
// printer, with the core driver's notification log as the witness.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/driver_utility.h"
#include "platform/heap.h"
#include "printcore/core_driver.h"
#include "printcore/gpd_parser.h"
#include "platform/winuser.h"

namespace {

using kv::printcore::CoreDriver;
using kv::printcore::Notification;
using kv::printcore::OptionTree;
using kv::printcore::TreeKind;

// The option names, counts and default settings the tests spell out, such as PLAIN and Auto, come
// from this description, so an edit to the sample can change expected values throughout.
std::shared_ptr<CoreDriver> SampleDriver() {
  return CoreDriver::Load(std::string(KV_SOURCE_DIR) + "/samples/drivers/kvpcl6/kv4200.gpd");
}

// A printer with a three-way orientation and no duplex.
constexpr const char* kSmallPrinter = R"(
*GPDFileName: "small.gpd"
*ModelName: "Small"
*Feature: Orientation
{
    *Name: "Orientation"
    *DefaultOption: PORTRAIT
    *Option: PORTRAIT
    {
        *Name: "Portrait"
    }
    *Option: LANDSCAPE_CC90
    {
        *Name: "Landscape"
    }
    *Option: LANDSCAPE_CC270
    {
        *Name: "Rotated Landscape"
    }
}
*Feature: MediaType
{
    *Name: "Media Type"
    *DefaultOption: PLAIN
    *Option: PLAIN
    {
        *Name: "Plain"
    }
    *Option: GLOSSY
    {
        *Name: "Glossy"
    }
}
)";

// Takes ownership of a string handed out by the layer: the text is copied first and the original
// released with LocalFree, so the pointer is dead afterwards. A null pointer becomes the visible
// text "<null>", which lets a test expect the absence of an answer by the same comparison.
std::u16string Take(LPWSTR p) {
  std::u16string s = p ? std::u16string(p) : u"<null>";
  if (p) LocalFree(p);
  return s;
}

// Each test starts with the sample printer opened and an empty log. The calls under test go
// through `util_` and `param_`, while `tree_` and `driver_` give an independent view of the same
// state to compare with.
class OptionItems : public ::testing::Test {
 protected:
  void SetUp() override { Open(SampleDriver()); }
  // Replaces the printer under test. The old tree goes before the driver it was opened from, and
  // `param_` has to be fetched again because it belongs to the tree just opened. Item references
  // taken before this call must not be used after it. Clearing the log last leaves only what the
  // test itself causes.
  void Open(std::shared_ptr<CoreDriver> driver) {
    tree_.reset();
    driver_ = std::move(driver);
    tree_ = driver_->OpenTree(TreeKind::Document);
    param_ = tree_->param();
    driver_->ClearNotifications();
  }
  // The result of the search is dereferenced at once, so the keyword must name a feature that has
  // an item in the tree; KVFontInstaller, for example, has none.
  OPTITEM& Item(const char* keyword) { return *tree_->FindItem(keyword); }
  // Takes the index from the parsed description rather than from the layer, so expected positions
  // do not depend on the code being tested. The feature has to exist in the description.
  LONG Opt(const char* feature, const char* option) {
    return driver_->description().Find(feature)->FindOption(option);
  }
  // Folds result code and text into one comparable string. A failure is shown as its code in angle
  // brackets: code 2 gives u'0' + 2, hence "<2>". This works for codes of one digit.
  std::u16string Setting(LPCWSTR keyword) {
    LPWSTR p = nullptr;
    DWORD r = util_.GetDriverSettingW(param_, keyword, &p);
    return r == kOptOk ? Take(p) : u"<" + std::u16string(1, static_cast<char16_t>(u'0' + r)) + u">";
  }
  // Entries pile up until ClearNotifications or Open, so a size expected by a test counts
  // everything since the last clearing.
  const std::vector<Notification>& Log() { return driver_->Notifications(); }
  // `option` indexes the item's parameter array directly and must lie between 0 and Count - 1.
  bool Overlay(const OPTITEM& item, LONG option) {
    return (item.pOptType->pOptParam[option].Flags & OPTPF_OVERLAY_WARNING_ICON) != 0;
  }
  // Copies the names before giving the array back through FreePointerArray. `count` must be the
  // one returned with the array, and neither the array nor its strings may be read afterwards.
  std::vector<std::u16string> TakeList(LPWSTR* names, DWORD count) {
    std::vector<std::u16string> out;
    for (DWORD i = 0; i < count; ++i) out.emplace_back(names[i]);
    util_.FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
    return out;
  }

  CDriverUtility util_;
  // Members are destroyed in reverse order, so declaring the driver before the tree makes the tree
  // go first, the same order that Open keeps.
  std::shared_ptr<CoreDriver> driver_;
  std::unique_ptr<OptionTree> tree_;
  POEMCUIPPARAM param_ = nullptr;
};

TEST_F(OptionItems, FindsItemsByKeywordWithoutRegardToCase) {
  POPTITEM item = nullptr;
  EXPECT_EQ(util_.FindDrvOptItemByKeyword(param_, u"mEDIAtYPE", &item), kOptOk);
  EXPECT_EQ(item, &Item("MediaType"));
  // Preset to a real item, so that the null expected after the failed search shows that the call
  // cleared the output.
  item = &Item("MediaType");
  EXPECT_EQ(util_.FindDrvOptItemByKeyword(param_, u"NoSuchFeature", &item), kOptMissing);
  EXPECT_EQ(item, nullptr);
  // A concealed feature has no item.
  EXPECT_EQ(util_.FindDrvOptItemByKeyword(param_, u"KVFontInstaller", &item), kOptMissing);
}

TEST_F(OptionItems, ReadsSettingsThroughTheCoreDriver) {
  EXPECT_EQ(Setting(u"MediaType"), u"PLAIN");
  EXPECT_EQ(Setting(u"inputbin"), u"Auto");
  // This feature has no item in the tree and still answers, so a setting can be read without
  // finding an item first.
  EXPECT_EQ(Setting(u"KVFontInstaller"), u"TRUE");
  EXPECT_EQ(Setting(u"NoSuchFeature"), u"<2>");
  EXPECT_TRUE(Log().empty());
}

TEST_F(OptionItems, FindsItemsByPublicId) {
  POPTITEM item = nullptr;
  EXPECT_EQ(util_.FindDrvOptItemByDMPubID(param_, DMPUB_MEDIATYPE, 0, &item), kOptOk);
  EXPECT_EQ(item, &Item("MediaType"));
  // Items without a public id are counted in tree order.
  std::vector<POPTITEM> unnamed;
  // Rebuilds the expected order by hand from the driver items, to check the meaning of the index
  // argument when the id is 0.
  for (DWORD i = 0; i < tree_->driverItemCount(); ++i)
    if (param_->pDrvOptItems[i].DMPubID == 0) unnamed.push_back(&param_->pDrvOptItems[i]);
  ASSERT_GE(unnamed.size(), 2u);
  // The index counts from zero, so 1 asks for the second unnamed item. The size of the list is
  // then the first index that finds nothing.
  EXPECT_EQ(util_.FindDrvOptItemByDMPubID(param_, 0, 1, &item), kOptOk);
  EXPECT_EQ(item, unnamed[1]);
  EXPECT_EQ(util_.FindDrvOptItemByDMPubID(param_, 0, static_cast<DWORD>(unnamed.size()), &item), kOptMissing);
  EXPECT_EQ(util_.FindDrvOptItemByDMPubID(param_, DMPUB_BOOKLET_EDGE, 0, &item), kOptMissing);
  EXPECT_EQ(item, nullptr);
}

TEST_F(OptionItems, SelectionChecksTheIndexAndNotifiesOnlyAChange) {
  OPTITEM& media = Item("MediaType");
  const LONG count = media.pOptType->Count;
  // Valid indexes run from 0 to Count - 1, so Count and -1 are the nearest values outside at
  // either end. Both are refused, and choosing the current selection again succeeds without a
  // notification, which leaves the log empty for the checks below.
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"MediaType", count, OEMCUIP_DOCPROP), kOptBadArgument);
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"MediaType", -1, OEMCUIP_DOCPROP), kOptBadArgument);
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"MediaType", media.Sel, OEMCUIP_DOCPROP), kOptOk);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(media.Sel, 0);

  // A different mode from the calls above, so the logged mode shows that the argument is passed
  // on. The keyword is also written in lower case.
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"mediatype", Opt("MediaType", "LABELS"), OEMCUIP_PRNPROP), kOptOk);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].feature, "MediaType");
  // The selection held before the change, which was 0 as checked above; the new one is read back
  // through Setting.
  EXPECT_EQ(Log()[0].previous, 0u);
  EXPECT_EQ(Log()[0].mode, OEMCUIP_PRNPROP);
  EXPECT_TRUE(Log()[0].itemFlags & OPTIF_CHANGED);
  EXPECT_EQ(Setting(u"MediaType"), u"LABELS");
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"NoSuchFeature", 0, OEMCUIP_DOCPROP), kOptMissing);
}

TEST_F(OptionItems, AMarkedOptionKeepsItsOverlayAfterBeingSelected) {
  // Tray 3 is not installed, so the core driver marks it.
  OPTITEM& bin = Item("InputBin");
  const LONG tray3 = Opt("InputBin", "Tray3");
  ASSERT_TRUE(Overlay(bin, tray3));
  EXPECT_EQ(util_.SetDrvOptItemSel(param_, u"InputBin", tray3, OEMCUIP_DOCPROP), kOptOk);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_FALSE(Log()[0].optionFlags & OPTPF_OVERLAY_WARNING_ICON);  // lifted for the report
  EXPECT_EQ(bin.Sel, tray3);
  // The log entry lacks the flag but the option has it again here, so it is put back once the
  // report has been made. Code that leaves it off would lose the mark on an option that is still
  // not installed.
  EXPECT_TRUE(Overlay(bin, tray3));
}

TEST_F(OptionItems, PublicIdSelectionStoresCopiesAndSkipsNoChange) {
  OPTITEM& copies = *tree_->FindItemByPubId(DMPUB_COPIES_COLLATE);
  // For copies the value is the number itself and not an option index, so 12 is stored as it
  // stands. This call takes no mode, and the log shows document properties.
  EXPECT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_COPIES_COLLATE, 0, 12), kOptOk);
  EXPECT_EQ(copies.Sel, 12);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].mode, OEMCUIP_DOCPROP);

  OPTITEM& media = Item("MediaType");
  // An index past the options answers kOptOk here and changes nothing, unlike the selection by
  // keyword, which answers kOptBadArgument. A caller of this variant cannot tell from the result
  // whether the selection moved; the log stays at the one entry for the copies.
  EXPECT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_MEDIATYPE, 0, media.pOptType->Count), kOptOk);
  EXPECT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_MEDIATYPE, 0, media.Sel), kOptOk);
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_MEDIATYPE, 0, Opt("MediaType", "RECYCLED")), kOptOk);
  EXPECT_EQ(Setting(u"MediaType"), u"RECYCLED");
  EXPECT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_BOOKLET_EDGE, 0, 0), kOptMissing);

  OPTITEM& duplex = *tree_->FindItemByPubId(DMPUB_DUPLEX);
  // The duplex call does check its range: Count is refused, as with selection by keyword.
  EXPECT_EQ(util_.SetDuplexOptItemSel(param_, duplex.pOptType->Count), kOptBadArgument);
  EXPECT_EQ(util_.SetDuplexOptItemSel(param_, Opt("Duplex", "VERTICAL")), kOptOk);
  EXPECT_EQ(Setting(u"Duplex"), u"VERTICAL");
}

TEST_F(OptionItems, HideAndDisableReportOnceAndThenAnswerAlreadyDone) {
  OPTITEM& media = Item("MediaType");
  EXPECT_EQ(util_.HideDrvOptItem(param_, u"MediaType", OEMCUIP_DOCPROP), kOptOk);
  EXPECT_TRUE(media.Flags & OPTIF_HIDE);
  EXPECT_EQ(util_.HideDrvOptItem(param_, u"MediaType", OEMCUIP_DOCPROP), kOptAlreadyHidden);
  ASSERT_EQ(Log().size(), 1u);
  // Hiding leaves the selection alone, so the previous value in the report equals the current one.
  EXPECT_EQ(Log()[0].previous, static_cast<DWORD>(media.Sel));

  EXPECT_EQ(util_.DisableDrvOptItem(param_, u"Duplex", OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(util_.DisableDrvOptItem(param_, u"Duplex", OEMCUIP_DOCPROP), kOptAlreadyDisabled);
  EXPECT_TRUE(Item("Duplex").Flags & OPTIF_DISABLED);
  // Hidden and disabled are separate states: the item disabled above can still be hidden, and only
  // the second attempt answers that it is done already.
  EXPECT_EQ(util_.HideDrvOptItemByDMPubID(param_, DMPUB_DUPLEX, 0), kOptOk);
  EXPECT_EQ(util_.HideDrvOptItemByDMPubID(param_, DMPUB_DUPLEX, 0), kOptAlreadyHidden);
  // One entry each for hiding MediaType, disabling Duplex and hiding Duplex. The three repeated
  // calls add none.
  EXPECT_EQ(Log().size(), 3u);
}

TEST_F(OptionItems, RotatedOrientationNeedsAThirdOption) {
  EXPECT_EQ(util_.HideRotatedOrientationOption(param_), kOptBadArgument);  // two orientations
  Open(CoreDriver::Create(kv::printcore::ParseGpdText(kSmallPrinter, "small.gpd")));
  // Looked up after Open, since the tree was replaced. This printer lists PORTRAIT, LANDSCAPE_CC90
  // and LANDSCAPE_CC270 at 0, 1 and 2, and the option hidden is the one at index 2.
  OPTITEM& orientation = *tree_->FindItemByPubId(DMPUB_ORIENTATION);
  EXPECT_EQ(util_.HideRotatedOrientationOption(param_), kOptOk);
  EXPECT_TRUE(orientation.pOptType->pOptParam[2].Flags & OPTPF_HIDE);
  EXPECT_EQ(util_.HideRotatedOrientationOption(param_), kOptAlreadyHidden);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(OptionItems, NameListsComeFromTrialSelectionAndRestoreTheSelection) {
  OPTITEM& media = Item("MediaType");
  // Starts from LETTERHEAD, at index 2, because restoring to the default 0 could not be told from
  // a plain reset. The log is then cleared so that it counts the trial selections alone.
  ASSERT_EQ(util_.SetDrvOptItemSel(param_, u"MediaType", Opt("MediaType", "LETTERHEAD"), OEMCUIP_DOCPROP), kOptOk);
  driver_->ClearNotifications();

  LPWSTR* names = nullptr;
  DWORD count = 0;
  ASSERT_EQ(util_.GetOptionNameList(param_, u"MediaType", &names, &count, OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(TakeList(names, count),
            (std::vector<std::u16string>{u"PLAIN", u"PREPRINTED", u"LETTERHEAD", u"TRANSPARENCY", u"LABELS",
                                         u"CARDSTOCK", u"RECYCLED", u"ENVELOPE"}));
  // With the eight media types above this makes nine entries. Listing names therefore reaches the
  // core driver even though the selection ends where it began.
  EXPECT_EQ(Log().size(), count + 1);  // each option, then the old one again
  EXPECT_EQ(media.Sel, Opt("MediaType", "LETTERHEAD"));
  EXPECT_EQ(Setting(u"MediaType"), u"LETTERHEAD");

  // A feature the core driver shows no item for answers its one setting.
  ASSERT_EQ(util_.GetOptionNameList(param_, u"KVFontInstaller", &names, &count, OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(TakeList(names, count), std::vector<std::u16string>{u"TRUE"});
  // Both outputs still hold values from the call before, so the null and the zero below show that
  // a failure resets them. The old array has been freed by then and must not be left in `names`.
  EXPECT_EQ(util_.GetOptionNameList(param_, u"NoSuchFeature", &names, &count, OEMCUIP_DOCPROP), kOptMissing);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(OptionItems, DisplayNameListsLeaveOutResourceNames) {
  LPWSTR* names = nullptr;
  DWORD count = 0;
  // The automatic source has a resource id in place of a text and is left out, so a position in
  // this list is not an option index: "Tray 1" is at 0 here while its option is at 1.
  ASSERT_EQ(util_.GetOptionDisplayNameList(param_, u"InputBin", &names, &count), kOptOk);
  EXPECT_EQ(TakeList(names, count),
            (std::vector<std::u16string>{u"Tray 1", u"Tray 2", u"Tray 3", u"Manual Feed"}));
  ASSERT_EQ(util_.GetFormNameList(param_, &names, &count), kOptOk);
  std::vector<std::u16string> forms = TakeList(names, count);
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(forms[0], u"Letter");
  // Display texts are gathered without trial selections, in contrast to the keyword lists of
  // GetOptionNameList.
  EXPECT_TRUE(Log().empty());
}

// One row of the lookup table. `key` is an option keyword when `forward` is set and a display text
// otherwise; `answer` is the opposite one, or "<null>" where the call gives no string.
struct LookupCase {
  const char* name;
  const char16_t* feature;
  const char16_t* key;
  bool forward;  // option keyword to display text, else the reverse
  DWORD result;
  const char16_t* answer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class OptionLookup : public OptionItems, public ::testing::WithParamInterface<LookupCase> {};

// Runs one row in its direction. `out` starts as null so that an untouched output reads as
// "<null>", and the source selection is compared before and after because a lookup must leave it
// as it was.
TEST_P(OptionLookup, Answers) {
  const LookupCase& c = GetParam();
  const LONG before = Item("InputBin").Sel;
  LPWSTR out = nullptr;
  DWORD r = c.forward ? util_.GetOptionDisplayNameEx(param_, c.feature, c.key, &out)
                      : util_.GetOptionDisplayName(param_, c.feature, c.key, &out);
  EXPECT_EQ(r, c.result);
  EXPECT_EQ(Take(out), c.answer);
  EXPECT_EQ(Item("InputBin").Sel, before);
}

// For InputBin the keywords are Auto, Tray1, Tray2, Tray3 and ManualFeed against four display
// texts. Going forward, Tray1 at 1 pairs with text 0 and ManualFeed at 4 with text 3, while Auto
// at 0 has no partner. The row names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionLookup,
    ::testing::Values(
        LookupCase{"DisplayOfKeyword", u"MediaType", u"transparency", true, kOptOk, u"Transparency"},
        LookupCase{"DisplayOfMissingKeyword", u"MediaType", u"GLOSSY", true, kOptNoSuchName, u"<null>"},
        // The automatic source has no display text: the keywords run one ahead.
        LookupCase{"SourceAfterAutomatic", u"InputBin", u"Tray1", true, kOptOk, u"Tray 1"},
        LookupCase{"SourceLast", u"InputBin", u"ManualFeed", true, kOptOk, u"Manual Feed"},
        LookupCase{"AutomaticSourceHasNoText", u"InputBin", u"Auto", true, kOptNoSuchName, u"<null>"},
        LookupCase{"KeywordOfDisplay", u"MediaType", u"CARDSTOCK", false, kOptOk, u"CARDSTOCK"},
        LookupCase{"KeywordOfDisplayAnyCase", u"MediaType", u"recycled", false, kOptOk, u"RECYCLED"},
        LookupCase{"KeywordOfMissingDisplay", u"MediaType", u"Glossy", false, kOptNoSuchName, u"<null>"},
        // Without the one-ahead allowance the lists of a source differ in length.
        LookupCase{"SourceListsDiffer", u"InputBin", u"Tray 1", false, kOptBadArgument, u"<null>"},
        LookupCase{"NoItem", u"NoSuchFeature", u"X", true, kOptBadArgument, u"<null>"}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(OptionItems, FindingAnOptionByNameRestoresTheSelection) {
  OPTITEM& media = Item("MediaType");
  const LONG count = media.pOptType->Count;
  EXPECT_EQ(util_.FindDrvOptionIndexByName(param_, u"envelope", u"MediaType"), Opt("MediaType", "ENVELOPE"));
  // A name that no option has answers Count, here 8, whereas -1 stands for a null name or a
  // feature without an item. A caller has to test for both before using the result as an index.
  EXPECT_EQ(util_.FindDrvOptionIndexByName(param_, u"GLOSSY", u"MediaType", &media), count);
  EXPECT_EQ(media.Sel, 0);
  EXPECT_EQ(Setting(u"MediaType"), u"PLAIN");
  EXPECT_EQ(util_.FindDrvOptionIndexByName(param_, nullptr, u"MediaType"), -1);
  EXPECT_EQ(util_.FindDrvOptionIndexByName(param_, u"PLAIN", u"NoSuchFeature"), -1);
}

TEST_F(OptionItems, SelectingByNameKeepsAMatchAndRestoresOnAMiss) {
  OPTITEM& media = Item("MediaType");
  // A miss from the first option goes back to it as well.
  EXPECT_EQ(util_.SelectDrvOptionByName(param_, u"MediaType", u"GLOSSY", OEMCUIP_DOCPROP), kOptNoSuchName);
  EXPECT_EQ(media.Sel, 0);
  EXPECT_EQ(Setting(u"MediaType"), u"PLAIN");
  // Keywords match without regard to case. Starting the next miss from CARDSTOCK shows that the
  // earlier selection comes back, not merely the first option.
  EXPECT_EQ(util_.SelectDrvOptionByName(param_, u"MediaType", u"cardstock", OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(media.Sel, Opt("MediaType", "CARDSTOCK"));
  EXPECT_EQ(Setting(u"MediaType"), u"CARDSTOCK");
  EXPECT_EQ(util_.SelectDrvOptionByName(param_, u"MediaType", u"GLOSSY", OEMCUIP_DOCPROP), kOptNoSuchName);
  EXPECT_EQ(media.Sel, Opt("MediaType", "CARDSTOCK"));
  EXPECT_EQ(Setting(u"MediaType"), u"CARDSTOCK");

  EXPECT_EQ(util_.SelectOptItemByDisplayName(param_, &media, u"Labels", OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(Setting(u"MediaType"), u"LABELS");
  // Display texts compare exactly, so "labels" does not find "Labels", although the same
  // difference in case is accepted for keywords.
  EXPECT_EQ(util_.SelectOptItemByDisplayName(param_, &media, u"labels", OEMCUIP_DOCPROP), kOptNoSuchName);
  EXPECT_EQ(util_.SelectOptItemByDisplayName(param_, nullptr, u"Labels", OEMCUIP_DOCPROP), kOptBadArgument);
}

// An item whose selection is one past its options: its text is not read, and no trial run
// hands that selection back to the core driver.
TEST_F(OptionItems, ASelectionPastTheOptionsIsNeitherReadNorRestored) {
  OPTITEM& media = Item("MediaType");
  const LONG count = media.pOptType->Count;
  // Written straight into the item, because the selection call refuses this index.
  media.Sel = count;
  LPWSTR out = nullptr;
  EXPECT_EQ(util_.GetSelectedOptionNameByDMPubID(param_, DMPUB_MEDIATYPE, &out), kOptNoSuchName);
  EXPECT_EQ(out, nullptr);

  // Three calls that work by trial selection, each of which could try to restore the invalid
  // starting index.
  const std::function<void()> walks[] = {
      [&] {
        LPWSTR* names = nullptr;
        DWORD n = 0;
        // A fatal assertion returns from the enclosing function, so it needs a lambda without a
        // result, and it ends this walk rather than the whole test.
        ASSERT_EQ(util_.GetOptionNameList(param_, u"MediaType", &names, &n, OEMCUIP_DOCPROP), kOptOk);
        TakeList(names, n);
      },
      [&] { util_.SelectDrvOptionByName(param_, u"MediaType", u"GLOSSY", OEMCUIP_DOCPROP); },
      [&] { util_.FindDrvOptionIndexByName(param_, u"GLOSSY", u"MediaType"); },
  };
  for (const auto& walk : walks) {
    // Set again for every walk, since the one before may have left a valid selection behind. With
    // eight options the stale index is 8, and each logged selection must lie below it.
    media.Sel = count;
    driver_->ClearNotifications();
    walk();
    for (const Notification& n : Log()) EXPECT_LT(n.selection, count);
  }
}

TEST_F(OptionItems, SelectedOptionByDisplayText) {
  // 77 is a marker. An unknown feature answers kOptOk and leaves the output as it was, so a caller
  // must give the index a value beforehand to notice that nothing was found.
  LONG index = 77;
  ASSERT_EQ(util_.SetDrvOptItemSel(param_, u"MediaType", Opt("MediaType", "LABELS"), OEMCUIP_DOCPROP), kOptOk);
  EXPECT_EQ(util_.GetSelectedOptionIndex(param_, u"MediaType", &index), kOptOk);
  EXPECT_EQ(index, Opt("MediaType", "LABELS"));
  index = 77;
  EXPECT_EQ(util_.GetSelectedOptionIndex(param_, u"NoSuchFeature", &index), kOptOk);
  EXPECT_EQ(index, 77);

  LPWSTR out = nullptr;
  EXPECT_EQ(util_.GetSelectedOptionNameByDMPubID(param_, DMPUB_MEDIATYPE, &out), kOptOk);
  EXPECT_EQ(Take(out), u"Labels");
  // The automatic source is named by a resource id.
  EXPECT_EQ(util_.GetSelectedOptionNameByDMPubID(param_, DMPUB_DEFSOURCE, &out), kOptNoSuchName);
  EXPECT_EQ(out, nullptr);
}

TEST_F(OptionItems, AllSettingsPairEveryFeatureItemWithItsOption) {
  LPWSTR* keywords = nullptr;
  LPWSTR* settings = nullptr;
  DWORD count = 0;
  ASSERT_EQ(util_.GetAllDriverSettings(param_, &keywords, &settings, &count), kOptOk);
  // The two arrays run in parallel, keyword i belonging to setting i. Both are copied before being
  // freed, each with the shared count.
  std::vector<std::u16string> k(keywords, keywords + count), s(settings, settings + count);
  util_.FreePointerArray(reinterpret_cast<LPVOID*>(keywords), count);
  util_.FreePointerArray(reinterpret_cast<LPVOID*>(settings), count);
  DWORD expected = 0;
  for (DWORD i = 0; i < tree_->driverItemCount(); ++i) {
    // Counts the items that carry a feature keyword in their user data. Items without user data or
    // without a keyword are not expected in the result.
    auto* ud = reinterpret_cast<const USERDATA*>(param_->pDrvOptItems[i].UserData);
    if (ud && ud->pKeyWordName) ++expected;
  }
  EXPECT_EQ(count, expected);
  for (DWORD i = 0; i < count; ++i)
    if (k[i] == u"MediaType") {
      EXPECT_EQ(s[i], u"PLAIN");
    }
}

TEST_F(OptionItems, PublicSettingsWithoutKeyword) {
  // Reads `param_` at the time of each call, so the same lambda serves the sample printer and,
  // after Open, the small one.
  auto read = [&]() {
    LPWSTR* names = nullptr;
    LPWSTR* values = nullptr;
    DWORD count = 0;
    EXPECT_EQ(util_.GetPublicFeatureSettings(param_, &names, &values, &count), kOptOk);
    std::vector<std::u16string> out;
    for (DWORD i = 0; i < count; ++i) out.push_back(std::u16string(names[i]) + u"=" + values[i]);
    util_.FreePointerArray(reinterpret_cast<LPVOID*>(names), count);
    util_.FreePointerArray(reinterpret_cast<LPVOID*>(values), count);
    return out;
  };
  ASSERT_EQ(util_.SetDrvOptItemSelByDMPubID(param_, DMPUB_COPIES_COLLATE, 0, 3), kOptOk);
  // No plug-in items yet and a duplex item: only the copies.
  EXPECT_EQ(read(), std::vector<std::u16string>{u"Copies=3"});

  OPTITEM pageOrder{};
  pageOrder.DMPubID = kOemItemPageOrder;
  pageOrder.Sel = 1;
  // Lends the block an item on the stack. It is detached again below, before the tree is replaced
  // and the item goes out of scope.
  param_->pOEMOptItems = &pageOrder;
  param_->cOEMOptItems = 1;
  EXPECT_EQ(read(), (std::vector<std::u16string>{u"Copies=3", u"PageOrder=1"}));
  param_->pOEMOptItems = nullptr;
  param_->cOEMOptItems = 0;

  Open(CoreDriver::Create(kv::printcore::ParseGpdText(kSmallPrinter, "small.gpd")));
  // The small printer describes no duplex feature, so the list supplies Duplex=NONE for it. The
  // copies are back at 1 because the tree is new.
  EXPECT_EQ(read(), (std::vector<std::u16string>{u"Copies=1", u"Duplex=NONE"}));
}

TEST_F(OptionItems, FindsThePluginsOwnItems) {
  OPTITEM own[2]{};
  own[0].DMPubID = 0x67;
  own[1].DMPubID = kOemItemPageOrder;
  param_->pOEMOptItems = own;
  param_->cOEMOptItems = 2;
  POPTITEM item = nullptr;
  EXPECT_EQ(util_.FindOemOptItem(param_, kOemItemPageOrder, &item), kOptOk);
  EXPECT_EQ(item, &own[1]);
  EXPECT_EQ(util_.FindOemOptItem(param_, 0x69, &item), kOptMissing);
  EXPECT_EQ(item, nullptr);
  // The array lives on this test's stack, so the block must let go of it before the test returns
  // and the fixture closes the tree.
  param_->pOEMOptItems = nullptr;
  param_->cOEMOptItems = 0;
}

// Without a parameter block, its user-interface object or its item list nothing is
// touched and the answer is the bad-argument code.
TEST_F(OptionItems, MissingBlockObjectOrItemsIsABadArgument) {
  // Shallow copies, each with one pointer cleared. The fixture's own block stays whole, so the
  // checks at the end can still look at the real item and the log.
  OEMCUIPPARAM noObject = *param_;
  noObject.poemuiobj = nullptr;
  OEMCUIPPARAM noItems = *param_;
  noItems.pDrvOptItems = nullptr;
  // The cast gives the list a single element type; a bare nullptr beside the two addresses would
  // not compile here.
  for (POEMCUIPPARAM p : {static_cast<POEMCUIPPARAM>(nullptr), &noObject, &noItems}) {
    POPTITEM item = nullptr;
    LPWSTR* names = nullptr;
    LPWSTR* values = nullptr;
    DWORD count = 0;
    EXPECT_EQ(util_.FindDrvOptItemByKeyword(p, u"MediaType", &item), kOptBadArgument);
    EXPECT_EQ(util_.FindDrvOptItemByDMPubID(p, DMPUB_MEDIATYPE, 0, &item), kOptBadArgument);
    EXPECT_EQ(util_.SetDrvOptItemSel(p, u"MediaType", 1, OEMCUIP_DOCPROP), kOptBadArgument);
    EXPECT_EQ(util_.HideDrvOptItem(p, u"MediaType", OEMCUIP_DOCPROP), kOptBadArgument);
    EXPECT_EQ(util_.GetOptionNameList(p, u"MediaType", &names, &count, OEMCUIP_DOCPROP), kOptBadArgument);
    EXPECT_EQ(util_.GetAllDriverSettings(p, &names, &values, &count), kOptBadArgument);
    EXPECT_EQ(util_.FindDrvOptionIndexByName(p, u"PLAIN", u"MediaType"), -1);
    EXPECT_EQ(names, nullptr);
  }
  LPWSTR out = nullptr;
  EXPECT_EQ(util_.GetDriverSettingW(&noObject, u"MediaType", &out), kOptBadArgument);
  EXPECT_EQ(Item("MediaType").Sel, 0);
  EXPECT_FALSE(Item("MediaType").Flags & OPTIF_HIDE);
  EXPECT_TRUE(Log().empty());
}

// A combo box that answers the entry messages from a list of texts.
std::vector<std::u16string> g_comboEntries;

// A window procedure is a plain function and can capture nothing, which is why the entries are
// kept in a global that the test fills before sending messages.
LRESULT CALLBACK ComboProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_GETCOUNT:
      return static_cast<LRESULT>(g_comboEntries.size());
    case CB_GETLBTEXTLEN:
      return wParam < g_comboEntries.size() ? static_cast<LRESULT>(g_comboEntries[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT:
      if (wParam >= g_comboEntries.size()) return CB_ERR;
      // The length reported above leaves out the terminator, which is added after the copy, so the
      // receiving buffer needs room for one character more than that length.
      std::copy(g_comboEntries[wParam].begin(), g_comboEntries[wParam].end(), reinterpret_cast<WCHAR*>(lParam));
      reinterpret_cast<WCHAR*>(lParam)[g_comboEntries[wParam].size()] = 0;
      return static_cast<LRESULT>(g_comboEntries[wParam].size());
    default:
      return DefWindowProcW(hWnd, msg, wParam, lParam);
  }
}

TEST_F(OptionItems, ComboEntriesAndOptionsMeetByTheirTexts) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ComboProc;
  wc.lpszClassName = u"KVTestCombo";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND combo = CreateWindowExW(0, u"KVTestCombo", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  // Entry and option positions differ on purpose: "Envelope" is entry 3 but the last of the eight
  // options, index 7, so only a match by text gives the right answer.
  g_comboEntries = {u"Plain", u"labels", u"", u"Envelope"};
  OPTITEM& media = Item("MediaType");
  EXPECT_EQ(util_.FindOptionIndexOfComboItem(0, combo, &media), Opt("MediaType", "PLAIN"));
  EXPECT_EQ(util_.FindOptionIndexOfComboItem(1, combo, &media), -1);  // texts compare exactly
  EXPECT_EQ(util_.FindOptionIndexOfComboItem(2, combo, &media), -1);  // an entry without text
  EXPECT_EQ(util_.FindOptionIndexOfComboItem(3, combo, &media), Opt("MediaType", "ENVELOPE"));
  // Past the four entries the procedure answers CB_ERR, which has to come out as -1.
  EXPECT_EQ(util_.FindOptionIndexOfComboItem(9, combo, &media), -1);
  // The search in this direction ignores case: "LABELS" finds the entry "labels", which the exact
  // comparison above did not match to its option.
  EXPECT_EQ(util_.FindComboItemByText(combo, u"LABELS"), 1);
  EXPECT_EQ(util_.FindComboItemByText(combo, u"Glossy"), -1);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(combo);
  UnregisterClassW(u"KVTestCombo", nullptr);
}

}  // namespace
