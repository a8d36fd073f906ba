// DrvUpdateUISetting: the settings follow the items, constrained options are marked both
// ways and every notification is logged; and the plug-in's ways of using it (selection with
// the overlay lifted, trial selection) work against the core driver.
#include <gtest/gtest.h>

#include "platform/lasterror.h"
#include "printcore_fixture.h"

namespace kv::printcore {
namespace {

using testing::Marked;
using testing::SelectLikePlugin;
using testing::Setting;

class UpdateUISetting : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = testing::SampleDriver();
    tree_ = driver_->OpenTree(TreeKind::Document);
    obj_ = tree_->uiObject();
  }
  OPTITEM& Item(const char* keyword) {
    POPTITEM it = tree_->FindItem(keyword);
    EXPECT_NE(it, nullptr) << keyword;
    return *it;
  }
  int Opt(const char* feature, const char* option) {
    return driver_->description().Find(feature)->FindOption(option);
  }
  BOOL Select(OPTITEM& item, LONG sel, DWORD mode = OEMCUIP_DOCPROP) {
    DWORD previous = static_cast<DWORD>(item.Sel);
    item.Sel = sel;
    item.Flags |= OPTIF_CHANGED;
    return obj_->pOemUIProcs->DrvUpdateUISetting(obj_, &item, previous, mode);
  }
  // The marked options of an item, as keywords.
  std::vector<std::string> Marks(const char* feature) {
    std::vector<std::string> out;
    const Feature& f = *driver_->description().Find(feature);
    OPTITEM& it = Item(feature);
    for (size_t o = 0; o < f.options.size(); ++o)
      if (Marked(it, static_cast<int>(o))) out.push_back(f.options[o].keyword);
    return out;
  }
  using Keys = std::vector<std::string>;

  std::shared_ptr<CoreDriver> driver_;
  std::unique_ptr<OptionTree> tree_;
  POEMUIOBJ obj_ = nullptr;
};

TEST_F(UpdateUISetting, TakesTheSelectionAndLogsTheNotification) {
  OPTITEM& media = Item("MediaType");
  ASSERT_TRUE(Select(media, Opt("MediaType", "TRANSPARENCY")));
  EXPECT_EQ(Setting(obj_, "MediaType"), "TRANSPARENCY");
  ASSERT_EQ(driver_->Notifications().size(), 1u);
  const Notification& n = driver_->Notifications()[0];
  EXPECT_EQ(n.tree, TreeKind::Document);
  EXPECT_EQ(n.feature, "MediaType");
  EXPECT_EQ(n.item, tree_->IndexOf(&media));
  EXPECT_EQ(n.previous, 0u);
  EXPECT_EQ(n.selection, 3);
  EXPECT_EQ(n.mode, OEMCUIP_DOCPROP);
  EXPECT_TRUE(n.itemFlags & OPTIF_CHANGED);
  EXPECT_TRUE(n.accepted);
  // The tree is the sheet's working copy until it is applied.
  EXPECT_EQ(Setting(driver_->uiObject(), "MediaType"), "PLAIN");
  tree_->Commit();
  EXPECT_EQ(Setting(driver_->uiObject(), "MediaType"), "TRANSPARENCY");
}

TEST_F(UpdateUISetting, ConstraintsAreMarkedBothWaysAndLiftedWhenResolved) {
  // Defaults: only the not installed Tray 3 is marked.
  EXPECT_EQ(Marks("InputBin"), Keys{"Tray3"});
  EXPECT_EQ(Marks("Duplex"), Keys{});
  EXPECT_EQ(Marks("MediaType"), Keys{});

  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "TRANSPARENCY")));
  EXPECT_EQ(Marks("Duplex"), (Keys{"VERTICAL", "HORIZONTAL"}));
  EXPECT_EQ(Marks("InputBin"), (Keys{"Tray2", "Tray3"}));
  EXPECT_FALSE(Item("Duplex").Flags & OPTIF_OVERLAY_WARNING_ICON);
  // Film takes neither the 1200 dpi groups nor turbo.
  EXPECT_EQ(Marks("PrintQualityGroup"), (Keys{"PQGroup_2", "PQGroup_3"}));
  EXPECT_EQ(Marks("KVTurboMode"), Keys{"On"});

  // The other way: a two-sided job marks the media that cannot be printed on both sides,
  // and both items now stand on marked options.
  ASSERT_TRUE(Select(Item("Duplex"), Opt("Duplex", "VERTICAL")));
  EXPECT_EQ(Marks("MediaType"), (Keys{"TRANSPARENCY", "LABELS", "ENVELOPE"}));
  EXPECT_EQ(Marks("PaperSize"), (Keys{"ENV_10", "ENV_DL", "KV_BORDERLESS_LETTER", "KV_BORDERLESS_A4"}));
  EXPECT_TRUE(Item("Duplex").Flags & OPTIF_OVERLAY_WARNING_ICON);
  EXPECT_TRUE(Item("MediaType").Flags & OPTIF_OVERLAY_WARNING_ICON);

  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "PLAIN")));
  EXPECT_EQ(Marks("Duplex"), Keys{});
  EXPECT_EQ(Marks("MediaType"), (Keys{"TRANSPARENCY", "LABELS", "ENVELOPE"}));
  EXPECT_FALSE(Item("Duplex").Flags & OPTIF_OVERLAY_WARNING_ICON);

  ASSERT_TRUE(Select(Item("Duplex"), Opt("Duplex", "NONE")));
  EXPECT_EQ(Marks("MediaType"), Keys{});
  EXPECT_EQ(Marks("PaperSize"), Keys{});
  EXPECT_EQ(Marks("InputBin"), Keys{"Tray3"});
  EXPECT_EQ(Marks("PrintQualityGroup"), Keys{});
  EXPECT_EQ(Marks("KVTurboMode"), Keys{});
}

TEST_F(UpdateUISetting, ACombinationMarksAMemberWhenAllOthersAreSelected) {
  driver_->settings().Set(driver_->description().FindFeature("Memory"), 0);  // 64 MB
  tree_ = driver_->OpenTree(TreeKind::Document);
  obj_ = tree_->uiObject();
  EXPECT_EQ(Marks("Resolution"), Keys{"1200dpi"});
  ASSERT_TRUE(Select(Item("ColorMode"), Opt("ColorMode", "Monochrome")));
  EXPECT_EQ(Marks("Resolution"), Keys{});
  ASSERT_TRUE(Select(Item("Resolution"), Opt("Resolution", "1200dpi")));
  EXPECT_EQ(Marks("ColorMode"), Keys{"Color"});
}

TEST_F(UpdateUISetting, RefusedCallsChangeNothingAndAreLoggedAsRefused) {
  OPTITEM& media = Item("MediaType");
  OPTITEM copy = media;
  struct Case {
    const char* name;
    POPTITEM item;
    LONG sel;
    DWORD mode;
  } cases[] = {
      {"index equal to the option count", &media, static_cast<LONG>(media.pOptType->Count), OEMCUIP_DOCPROP},
      {"negative index", &media, -1, OEMCUIP_DOCPROP},
      {"unknown mode", &media, 1, 3},
      {"an item that is not the tree's", &copy, 1, OEMCUIP_DOCPROP},
  };
  for (const Case& c : cases) {
    driver_->ClearNotifications();
    LONG saved = c.item->Sel;
    c.item->Sel = c.sel;
    SetLastError(0);
    EXPECT_FALSE(obj_->pOemUIProcs->DrvUpdateUISetting(obj_, c.item, static_cast<DWORD>(saved), c.mode)) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
    EXPECT_EQ(driver_->Notifications()[0].selection, c.sel) << c.name;
    if (c.item == &media) {
      EXPECT_EQ(media.Sel, saved) << c.name;
    }
    c.item->Sel = saved;
    EXPECT_EQ(Setting(obj_, "MediaType"), "PLAIN") << c.name;
    ASSERT_EQ(driver_->Notifications().size(), 1u) << c.name;
    EXPECT_FALSE(driver_->Notifications()[0].accepted) << c.name;
  }
  EXPECT_FALSE(obj_->pOemUIProcs->DrvUpdateUISetting(obj_, nullptr, 0, OEMCUIP_DOCPROP));
}

TEST_F(UpdateUISetting, EitherModeIsAcceptedOnEitherTree) {
  // The plug-in's rules report in document mode on the device sheet too.
  auto device = driver_->OpenTree(TreeKind::Device);
  POEMUIOBJ obj = device->uiObject();
  OPTITEM& disk = *device->FindItem("PrinterHardDisk");
  DWORD previous = static_cast<DWORD>(disk.Sel);
  disk.Sel = kInstalled;
  EXPECT_TRUE(obj->pOemUIProcs->DrvUpdateUISetting(obj, &disk, previous, OEMCUIP_DOCPROP));
  EXPECT_TRUE(Select(Item("Duplex"), 1, OEMCUIP_PRNPROP));
  ASSERT_EQ(driver_->Notifications().size(), 2u);
  EXPECT_EQ(driver_->Notifications()[0].tree, TreeKind::Device);
  EXPECT_EQ(driver_->Notifications()[0].mode, OEMCUIP_DOCPROP);
  EXPECT_EQ(driver_->Notifications()[1].mode, OEMCUIP_PRNPROP);
}

TEST_F(UpdateUISetting, DeviceTreeIsConstrainedOnlyByThePrintersOwnFeatures) {
  driver_->settings().Set(driver_->description().FindFeature("Duplex"), 1);  // the document is two-sided
  auto device = driver_->OpenTree(TreeKind::Device);
  POEMUIOBJ obj = device->uiObject();
  OPTITEM& unit = *device->FindItem("DuplexUnit");
  EXPECT_FALSE(Marked(unit, kNotInstalled));
  OPTITEM& retention = *device->FindItem("JobRetention");
  EXPECT_TRUE(Marked(retention, kInstalled));  // no hard disk
  OPTITEM& disk = *device->FindItem("PrinterHardDisk");
  ASSERT_TRUE(SelectLikePlugin(obj, disk, kInstalled, OEMCUIP_PRNPROP));
  EXPECT_FALSE(Marked(retention, kInstalled));
  ASSERT_TRUE(SelectLikePlugin(obj, retention, kInstalled, OEMCUIP_PRNPROP));
  EXPECT_TRUE(Marked(disk, kNotInstalled));

  // Installing Tray 3 on the device sheet frees it on the next document sheet.
  OPTITEM& tray3 = *device->FindItem("Tray3");
  ASSERT_TRUE(SelectLikePlugin(obj, tray3, kInstalled, OEMCUIP_PRNPROP));
  int changes = 0;
  driver_->SetPrinterSettingsObserver([&] { ++changes; });
  device->Commit();
  EXPECT_EQ(changes, 1);
  auto doc = driver_->OpenTree(TreeKind::Document);
  EXPECT_FALSE(Marked(*doc->FindItem("InputBin"), Opt("InputBin", "Tray3")));
  EXPECT_EQ(Setting(doc->uiObject(), "JobRetention"), "Installed");
}

TEST_F(UpdateUISetting, ItemsOfNoFeatureKeepTheirValues) {
  OPTITEM& copies = *tree_->FindItemByPubId(DMPUB_COPIES_COLLATE);
  copies.Flags &= ~OPTIF_ECB_CHECKED;
  ASSERT_TRUE(Select(copies, 5));
  EXPECT_EQ(tree_->settings().Values().copies, 5);
  EXPECT_EQ(Setting(obj_, "Collate"), "OFF");
  EXPECT_TRUE(driver_->Notifications().back().feature.empty());

  // Counts and percentages are held to their ranges; a choice out of range is refused and the
  // item shows again what is in effect.
  struct Case {
    BYTE pubId;
    LONG sel;
    bool accepted;
    LONG taken;
    int32_t DocumentValues::*field;
  } cases[] = {
      {DMPUB_COPIES_COLLATE, 1000, true, 999, &DocumentValues::copies},
      {DMPUB_COPIES_COLLATE, 0, true, 1, &DocumentValues::copies},
      {DMPUB_SCALE, 250, true, 250, &DocumentValues::scale},
      {DMPUB_SCALE, 10, true, 25, &DocumentValues::scale},
      {DMPUB_NUP, 2, true, 2, &DocumentValues::pagesPerSheet},
      {DMPUB_NUP, 6, false, 2, &DocumentValues::pagesPerSheet},
      {DMPUB_PAGEORDER, 1, true, 1, &DocumentValues::pageOrder},
      {DMPUB_ICMINTENT, 3, true, 3, &DocumentValues::icmIntent},
      {DMPUB_NONE, 1, true, 1, &DocumentValues::advancedPrinting},  // the first item without a public id
  };
  for (const Case& c : cases) {
    OPTITEM& it = *tree_->FindItemByPubId(c.pubId);
    EXPECT_EQ(Select(it, c.sel), c.accepted ? TRUE : FALSE) << int(c.pubId) << " " << c.sel;
    EXPECT_EQ(tree_->settings().Values().*c.field, c.taken) << int(c.pubId) << " " << c.sel;
    EXPECT_EQ(it.Sel, c.taken) << int(c.pubId) << " " << c.sel;
  }

  auto device = driver_->OpenTree(TreeKind::Device);
  POEMUIOBJ obj = device->uiObject();
  OPTITEM& tray1 = device->items()[1];
  ASSERT_TRUE(SelectLikePlugin(obj, tray1, Opt("PaperSize", "ENV_10"), OEMCUIP_PRNPROP));
  EXPECT_EQ(device->settings().TrayForms()[static_cast<size_t>(Opt("InputBin", "Tray1"))], Opt("PaperSize", "ENV_10"));
  // A paper one past the last is refused.
  const DWORD previous = static_cast<DWORD>(tray1.Sel);
  tray1.Sel = static_cast<LONG>(tray1.pOptType->Count);
  EXPECT_FALSE(obj->pOemUIProcs->DrvUpdateUISetting(obj, &tray1, previous, OEMCUIP_PRNPROP));
  EXPECT_EQ(device->settings().TrayForms()[static_cast<size_t>(Opt("InputBin", "Tray1"))], Opt("PaperSize", "ENV_10"));
}

// --- the plug-in's option-item layer against the core driver ---

// The option keywords of a feature by trial selection: each option selected in turn, its
// overlay lifted during the notification, the setting read, and the old selection restored.
std::vector<std::string> TrialNames(POEMUIOBJ obj, OPTITEM& item, const char* keyword) {
  std::vector<std::string> names;
  LONG old = item.Sel;
  for (LONG i = 0; i < static_cast<LONG>(item.pOptType->Count); ++i) {
    SelectLikePlugin(obj, item, i);
    names.push_back(Setting(obj, keyword));
  }
  SelectLikePlugin(obj, item, old);
  return names;
}

TEST_F(UpdateUISetting, TrialSelectionReadsEveryKeywordAndRestoresSelectionAndMarks) {
  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "TRANSPARENCY")));
  OPTITEM& bin = Item("InputBin");
  std::vector<BYTE> flagsBefore;
  for (WORD o = 0; o < bin.pOptType->Count; ++o) flagsBefore.push_back(bin.pOptType->pOptParam[o].Flags);
  driver_->ClearNotifications();

  // A keyword that differs in case from the item's finds the same feature.
  EXPECT_EQ(TrialNames(obj_, bin, "inputbin"), (Keys{"Auto", "Tray1", "Tray2", "Tray3", "ManualFeed"}));

  EXPECT_EQ(bin.Sel, 0);
  EXPECT_EQ(Setting(obj_, "InputBin"), "Auto");
  for (WORD o = 0; o < bin.pOptType->Count; ++o) EXPECT_EQ(bin.pOptType->pOptParam[o].Flags, flagsBefore[o]) << o;
  // Four options tried after the current one, and the way back; the marked trays were
  // reported with their overlay lifted.
  const auto& log = driver_->Notifications();
  ASSERT_EQ(log.size(), 5u);
  for (const Notification& n : log) {
    EXPECT_EQ(n.feature, "InputBin");
    EXPECT_FALSE(n.optionFlags & OPTPF_OVERLAY_WARNING_ICON);
  }
  EXPECT_EQ(log[1].selection, Opt("InputBin", "Tray2"));
  EXPECT_EQ(log[1].previous, static_cast<DWORD>(Opt("InputBin", "Tray1")));
  EXPECT_EQ(log.back().selection, 0);
}

TEST_F(UpdateUISetting, AMarkedOptionKeepsItsMarkWhenSelected) {
  OPTITEM& bin = Item("InputBin");
  int tray3 = Opt("InputBin", "Tray3");
  ASSERT_TRUE(Marked(bin, tray3));
  ASSERT_TRUE(SelectLikePlugin(obj_, bin, tray3));
  EXPECT_TRUE(Marked(bin, tray3));
  EXPECT_TRUE(bin.Flags & OPTIF_OVERLAY_WARNING_ICON);
  EXPECT_EQ(Setting(obj_, "InputBin"), "Tray3");
  // Selecting the option already selected reports nothing.
  driver_->ClearNotifications();
  ASSERT_TRUE(SelectLikePlugin(obj_, bin, tray3));
  EXPECT_TRUE(driver_->Notifications().empty());
}

TEST_F(UpdateUISetting, LookingForAnOptionTheFeatureLacksLeavesTheSelection) {
  OPTITEM& paper = Item("PaperSize");
  ASSERT_TRUE(Select(paper, Opt("PaperSize", "A4")));
  LONG old = paper.Sel;
  LONG found = paper.pOptType->Count;
  for (LONG i = 0; i < static_cast<LONG>(paper.pOptType->Count) && found == paper.pOptType->Count; ++i) {
    SelectLikePlugin(obj_, paper, i);
    if (KeywordEquals(Setting(obj_, "PaperSize"), "TABLOID")) found = i;
  }
  SelectLikePlugin(obj_, paper, old);
  EXPECT_EQ(found, paper.pOptType->Count);
  EXPECT_EQ(paper.Sel, old);
  EXPECT_EQ(Setting(obj_, "PaperSize"), "A4");
}

TEST_F(UpdateUISetting, ItemsWhoseMarksChangeAreMarkedChanged) {
  for (DWORD i = 0; i < tree_->driverItemCount(); ++i) tree_->items()[i].Flags &= ~OPTIF_CHANGED;
  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "TRANSPARENCY")));
  EXPECT_TRUE(Item("Duplex").Flags & OPTIF_CHANGED);
  EXPECT_TRUE(Item("InputBin").Flags & OPTIF_CHANGED);
  EXPECT_FALSE(Item("Resolution").Flags & OPTIF_CHANGED);
  EXPECT_FALSE(Item("Orientation").Flags & OPTIF_CHANGED);
}

TEST_F(UpdateUISetting, HidingAndDisablingAreTheItemsOwnFlags) {
  OPTITEM& duplex = Item("Duplex");
  duplex.Flags |= OPTIF_HIDE;
  EXPECT_TRUE(obj_->pOemUIProcs->DrvUpdateUISetting(obj_, &duplex, static_cast<DWORD>(duplex.Sel), OEMCUIP_DOCPROP));
  EXPECT_TRUE(duplex.Flags & OPTIF_HIDE);
  duplex.pOptType->pOptParam[1].Flags |= OPTPF_HIDE;
  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "LABELS")));
  EXPECT_EQ(duplex.pOptType->pOptParam[1].Flags, OPTPF_HIDE | OPTPF_OVERLAY_WARNING_ICON);
  ASSERT_TRUE(Select(Item("MediaType"), Opt("MediaType", "PLAIN")));
  EXPECT_EQ(duplex.pOptType->pOptParam[1].Flags, OPTPF_HIDE);
}

}  // namespace
}  // namespace kv::printcore
