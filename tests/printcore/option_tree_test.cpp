/*
 * Opens the document and device trees of a sample driver and checks the item array, the records
 * hanging off each item and the parameter block given to a plug-in. Most tests open a tree from a
 * driver and read it through items(), the find methods or param(). Settings and tree options are
 * put in place before OpenTree, since the tree takes them up when it opens. A scripted plug-in
 * functor plays the other side of AddPluginItems: it reports a count, fills the items on the next
 * call and leaves a callback, which the tree later calls with the changed item.
 */
#include "printcore/option_tree.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/heap.h"

#include "printcore_fixture.h"

namespace kv::printcore {
namespace {

using testing::ItemKeyword;
using testing::ItemName;
using testing::Marked;

// One expected item. The type field does double duty: 0xFF is not compared as an option type but
// asks for an item whose pOptType is null.
struct ItemRow {
  const char* label;  // the feature keyword, or the item's name for items of no feature
  BYTE level;
  BYTE pubId;
  BYTE type;  // 0xFF for a header
};

// Gives the keyword when the item has one and the shown name otherwise, so "PaperSize" is a
// keyword while "Copy Count" is a name. The name is narrowed unit by unit, which keeps the text
// intact for ASCII names only.
std::string Label(const OPTITEM& it) {
  if (const char* k = ItemKeyword(it)) return k;
  std::u16string n = ItemName(it);
  return std::string(n.begin(), n.end());
}

// Compares position by position, so a row in the wrong place fails even if the item exists
// elsewhere. The count is asserted first because the loop indexes the tree's array by the rows. A
// fatal failure here leaves only this helper; the calling test goes on.
void ExpectItems(OptionTree& tree, const std::vector<ItemRow>& rows) {
  ASSERT_EQ(tree.driverItemCount(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const OPTITEM& it = tree.items()[i];
    EXPECT_EQ(Label(it), rows[i].label) << i;
    EXPECT_EQ(it.Level, rows[i].level) << rows[i].label;
    EXPECT_EQ(it.DMPubID, rows[i].pubId) << rows[i].label;
    // A header has no option type at all, so the pointer itself is checked; for other rows the
    // pointer must be proved non-null before Type is read.
    if (rows[i].type == 0xFF) {
      EXPECT_EQ(it.pOptType, nullptr) << rows[i].label;
    } else {
      ASSERT_NE(it.pOptType, nullptr) << rows[i].label;
      EXPECT_EQ(it.pOptType->Type, rows[i].type) << rows[i].label;
    }
  }
}

// Same value as the literal tested in ExpectItems; change both together, or headers are compared
// as ordinary option types.
constexpr BYTE H = 0xFF;

// Pins the full order of the tree: the items with a public id, then three level 1 items without
// one, then the "Printer Features" header with its features one level below. Adding or moving a
// feature in the sample means editing this table at the same position.
TEST(OptionTree, DocumentTreeOfTheSample) {
  auto driver = testing::SampleDriver();
  auto tree = driver->OpenTree(TreeKind::Document);
  ExpectItems(*tree, {
                         {"PaperSize", 1, DMPUB_FORMNAME, TVOT_LISTBOX},
                         {"Copy Count", 1, DMPUB_COPIES_COLLATE, TVOT_UDARROW},
                         {"InputBin", 1, DMPUB_DEFSOURCE, TVOT_LISTBOX},
                         {"MediaType", 1, DMPUB_MEDIATYPE, TVOT_LISTBOX},
                         {"OutputBin", 1, DMPUB_OUTPUTBIN, TVOT_LISTBOX},
                         {"Resolution", 1, DMPUB_PRINTQUALITY, TVOT_LISTBOX},
                         {"ColorMode", 1, DMPUB_COLOR, TVOT_LISTBOX},
                         {"Scaling", 1, DMPUB_SCALE, TVOT_UDARROW},
                         {"TrueType Font", 1, DMPUB_TTOPTION, TVOT_LISTBOX},
                         {"Image Color Management", 1, DMPUB_ICMMETHOD, TVOT_LISTBOX},
                         {"ICM Intent", 1, DMPUB_ICMINTENT, TVOT_LISTBOX},
                         {"Orientation", 1, DMPUB_ORIENTATION, TVOT_LISTBOX},
                         {"Duplex", 1, DMPUB_DUPLEX, TVOT_LISTBOX},
                         {"Pages per Sheet", 1, DMPUB_NUP, TVOT_LISTBOX},
                         {"Page Order", 1, DMPUB_PAGEORDER, TVOT_LISTBOX},
                         {"Advanced Printing Features", 1, 0, TVOT_LISTBOX},
                         {"Halftoning", 1, 0, TVOT_LISTBOX},
                         {"Print Optimizations", 1, 0, TVOT_LISTBOX},
                         {"Printer Features", 1, 0, H},
                         {"Stapling", 2, 0, TVOT_LISTBOX},
                         {"PrintQualityGroup", 2, 0, TVOT_LISTBOX},
                         {"PrintQuality", 2, 0, TVOT_LISTBOX},
                         {"SwiftRes", 2, 0, TVOT_LISTBOX},
                         {"KVLpiSelection", 2, 0, TVOT_LISTBOX},
                         {"KVTurboMode", 2, 0, TVOT_LISTBOX},
                         {"KVPhotoPaperPrinting", 2, 0, TVOT_LISTBOX},
                         {"KVOptimizeFor", 2, 0, TVOT_LISTBOX},
                         {"FaceControl", 2, 0, TVOT_LISTBOX},
                         {"TextAsBlack", 2, 0, TVOT_LISTBOX},
                         {"KVStraightPaperPath", 2, 0, TVOT_LISTBOX},
                         {"KVPrintOnBothSidesManually", 2, 0, TVOT_LISTBOX},
                         {"KVUseAutoDuplexUnit", 2, 0, TVOT_LISTBOX},
                         {"AlternateLetterHead", 2, 0, TVOT_LISTBOX},
                         {"KVPosterPrinting", 2, 0, TVOT_LISTBOX},
                         {"KVPosterPrintingOption", 2, 0, TVOT_LISTBOX},
                         {"KVMinimizeMargins", 2, 0, TVOT_LISTBOX},
                         {"KVXMLFileUsed", 2, 0, TVOT_LISTBOX},
                         {"KVInputColorSpace", 2, 0, TVOT_LISTBOX},
                         {"KVICCProfileName", 2, 0, TVOT_LISTBOX},
                         {"KVPrintInGrayScale", 2, 0, TVOT_LISTBOX},
                         {"KVPaperSizeTreeviewPopup", 2, 0, TVOT_LISTBOX},
                         {"KVVersionString", 2, 0, TVOT_LISTBOX},
                         {"JRConstraints", 2, 0, TVOT_LISTBOX},
                         {"JRHDInstalled", 2, 0, TVOT_LISTBOX},
                         {"JRHDNotInstalled", 2, 0, TVOT_LISTBOX},
                         {"KVManualDuplexDialogItems", 2, 0, TVOT_LISTBOX},
                         {"KVManualFeedOrientation", 2, 0, TVOT_LISTBOX},
                         {"KVOutputBinOrientation", 2, 0, TVOT_LISTBOX},
                         {"KVPaperSizeDuplexConstraints", 2, 0, TVOT_LISTBOX},
                         {"KVMediaTypeDuplexConstraints", 2, 0, TVOT_LISTBOX},
                         {"KVPaperSizeALMConstraints", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Text_Halftone", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Text_NeutralGrays", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Graphics_Halftone", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Graphics_NeutralGrays", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Photo_Halftone", 2, 0, TVOT_LISTBOX},
                         {"KVHueWise_Photo_NeutralGrays", 2, 0, TVOT_LISTBOX},
                         {"KVDocPropResourceData", 2, 0, TVOT_LISTBOX},
                     });
  // Before any plug-in items are added the block describes the driver's items alone. The null
  // pOEMOptItems matters, because the functor below tells its first call from its second by it.
  POEMCUIPPARAM p = tree->param();
  EXPECT_EQ(p->cbSize, sizeof(OEMCUIPPARAM));
  EXPECT_EQ(p->pDrvOptItems, tree->items());
  EXPECT_EQ(p->cDrvOptItems, tree->driverItemCount());
  EXPECT_EQ(p->pOEMOptItems, nullptr);
  EXPECT_EQ(p->poemuiobj, tree->uiObject());
  EXPECT_EQ(p->poemuiobj->cbSize, sizeof(OEMUIOBJ));
}

// Leaving out one item shifts those behind it: with host processing "Halftoning" is the second
// item without an id, without host processing it is the first, and in the last case, whose
// description has only a Duplex feature, "Print Optimizations" moves to the front.
TEST(OptionTree, CoreItemsWithoutPublicIdDependOnHostProcessingAndColour) {
  // The plug-in addresses these as the n-th driver item whose public id is 0.
  struct Case {
    bool hostProcessing;
    const char* text;
    std::vector<std::string> first;
  } cases[] = {
      {true, "", {"Advanced Printing Features", "Halftoning", "Print Optimizations", "Printer Features"}},
      {false, "", {"Halftoning", "Print Optimizations", "Printer Features"}},
      {false, "*Feature: Duplex { *DefaultOption: NONE *Option: NONE { } }\n", {"Print Optimizations", "Printer Features"}},
  };
  for (const Case& c : cases) {
    auto driver = *c.text ? testing::DriverFromText(c.text) : testing::SampleDriver();
    TreeOptions o;
    o.hostProcessing = c.hostProcessing;
    auto tree = driver->OpenTree(TreeKind::Document, o);
    std::vector<std::string> noId;
    // Stops as soon as as many labels are collected as the case lists, so later items with id 0,
    // such as the features under the header, do not enter the comparison.
    for (DWORD i = 0; i < tree->driverItemCount() && noId.size() < c.first.size(); ++i)
      if (tree->items()[i].DMPubID == 0) noId.push_back(Label(tree->items()[i]));
    EXPECT_EQ(noId, c.first);
  }
}

// The rows also fix the indexes used further down: item 0 is the header, 1 to 3 are the trays and
// 4 is the manual feed.
TEST(OptionTree, DeviceTreeListsTraysThenInstallableOptions) {
  auto driver = testing::SampleDriver();
  auto tree = driver->OpenTree(TreeKind::Device);
  ExpectItems(*tree, {
                         {"Form To Tray Assignment", 1, 0, H},
                         {"Tray 1", 2, 0, TVOT_COMBOBOX},
                         {"Tray 2", 2, 0, TVOT_COMBOBOX},
                         {"Tray 3", 2, 0, TVOT_COMBOBOX},
                         {"Manual Feed", 2, 0, TVOT_COMBOBOX},
                         {"Installable Options", 1, 0, H},
                         {"KVDisplayDocUITab", 2, 0, TVOT_LISTBOX},
                         {"DuplexUnit", 2, 0, TVOT_LISTBOX},
                         {"ManualDuplex", 2, 0, TVOT_LISTBOX},
                         {"AccessoryOutputBins", 2, 0, TVOT_LISTBOX},
                         {"MailboxModes", 2, 0, TVOT_LISTBOX},
                         {"DeviceIsCopymill", 2, 0, TVOT_LISTBOX},
                         {"ScaleFromLargePaper", 2, 0, TVOT_LISTBOX},
                         {"KVHardwareAutoOff", 2, 0, TVOT_LISTBOX},
                         {"Memory", 2, 0, TVOT_LISTBOX},
                         {"PrinterHardDisk", 2, 0, TVOT_LISTBOX},
                         {"JobRetention", 2, 0, TVOT_LISTBOX},
                         {"AutoConfiguration", 2, 0, TVOT_LISTBOX},
                         {"KVInstalledPrintCartridges", 2, 0, TVOT_LISTBOX},
                         {"KVPrnPropResourceData", 2, 0, TVOT_LISTBOX},
                         {"Tray3", 2, 0, TVOT_LISTBOX},
                         {"Soft Fonts", 1, 0, TVOT_PUSHBUTTON},
                     });
  // Envelopes, borderless and custom sizes are not for the cassettes: their forms carry the
  // mark in the Tray 2 and Tray 3 items only.
  const OPTITEM* items = tree->items();
  const Feature& paper = *driver->description().Find("PaperSize");
  for (const char* k : {"ENV_10", "ENV_DL", "KV_BORDERLESS_LETTER", "KV_BORDERLESS_A4", "CUSTOMSIZE"}) {
    int o = paper.FindOption(k);
    // A missing keyword gives a negative index, which must not reach Marked as an option number.
    ASSERT_GE(o, 0) << k;
    EXPECT_FALSE(Marked(items[1], o));
    EXPECT_TRUE(Marked(items[2], o));
    EXPECT_TRUE(Marked(items[3], o));
    EXPECT_FALSE(Marked(items[4], o));
  }
  // The mark is set per form: an ordinary size in the same tray stays free of it.
  EXPECT_FALSE(Marked(items[2], paper.FindOption("A4")));
  // The form list of a tray is indexed like the options of PaperSize, which is why an option
  // number of that feature serves both as Sel and as the argument of Marked.
  EXPECT_EQ(items[1].Sel, paper.defaultOption);
}

// Walks both trees and checks what holds for each item first, then what holds only for items made
// from a feature of the description.
TEST(OptionTree, ItemRecordsCarryKeywordTextsAndHelp) {
  auto driver = testing::SampleDriver();
  const PrinterDescription& desc = driver->description();
  for (TreeKind kind : {TreeKind::Document, TreeKind::Device}) {
    auto tree = driver->OpenTree(kind);
    for (DWORD i = 0; i < tree->driverItemCount(); ++i) {
      const OPTITEM& it = tree->items()[i];
      SCOPED_TRACE(Label(it));
      EXPECT_EQ(it.cbSize, sizeof(OPTITEM));
      // UserData is an integer field that carries a pointer to the item's USERDATA, through which
      // the keyword is reached.
      auto* ud = reinterpret_cast<const USERDATA*>(it.UserData);
      ASSERT_NE(ud, nullptr);
      EXPECT_EQ(ud->dwSize, sizeof(USERDATA));
      ASSERT_NE(it.pOIExt, nullptr);
      EXPECT_TRUE(it.Flags & OPTIF_HAS_POIEXT);
      EXPECT_EQ(it.pOIExt->cbSize, sizeof(OIEXT));
      EXPECT_EQ(std::u16string(it.pOIExt->pHelpFile), u"kv4200.hlp");
      // Headers and the core driver's own items have no keyword and no entry in the description,
      // so the comparison with a feature must not be reached for them.
      if (tree->info(i).kind != OptionTree::ItemKind::Feature) {
        EXPECT_EQ(ud->pKeyWordName, nullptr);
        continue;
      }
      const Feature& f = desc.features[static_cast<size_t>(tree->info(i).feature)];
      EXPECT_EQ(std::string(ud->pKeyWordName), f.keyword);
      EXPECT_EQ(ItemName(it), f.name.text);
      EXPECT_EQ(it.Sel, f.defaultOption);
      EXPECT_TRUE(it.Flags & OPTIF_CALLBACK);
      // Asserted, not just expected, because the loop below reads pOptParam up to the feature's
      // number of options.
      ASSERT_EQ(it.pOptType->Count, f.options.size());
      EXPECT_EQ(it.pOptType->cbSize, sizeof(OPTTYPE));
      for (size_t o = 0; o < f.options.size(); ++o) {
        const OPTPARAM& op = it.pOptType->pOptParam[o];
        EXPECT_EQ(op.cbSize, sizeof(OPTPARAM));
        // pData holds either a resource number or a pointer to text. The two must be told apart
        // before use, since building a string from a resource number would read from an address
        // that is only a small integer.
        if (f.options[o].name.IsResource()) {
          EXPECT_EQ(reinterpret_cast<ULONG_PTR>(op.pData), f.options[o].name.resourceId);
        } else {
          EXPECT_EQ(std::u16string(op.pData), f.options[o].name.text);
        }
      }
    }
  }
}

// Concealed features are looked up by keyword and must give null. Collate has no item of its own,
// but its state shows as the check box attached to the copies item.
TEST(OptionTree, ConcealedFeaturesHaveNoItemAndCollateIsTheCopiesCheckBox) {
  auto driver = testing::SampleDriver();
  auto tree = driver->OpenTree(TreeKind::Document);
  for (const char* k : {"KVPrinterClass", "KVPDLType", "KVFontInstaller", "Collate", "DuplexUnit"})
    EXPECT_EQ(tree->FindItem(k), nullptr) << k;
  POPTITEM copies = tree->FindItemByPubId(DMPUB_COPIES_COLLATE);
  ASSERT_NE(copies, nullptr);
  // For an up-down item Sel is the number itself, not an option index. The second parameter holds
  // the limits, the lower in IconID and the upper in lParam, so copies run from 1 to 999.
  EXPECT_EQ(copies->Sel, 1);
  EXPECT_EQ(copies->pOptType->pOptParam[1].IconID, 1u);
  EXPECT_EQ(copies->pOptType->pOptParam[1].lParam, 999);
  ASSERT_NE(copies->pExtChkBox, nullptr);
  EXPECT_EQ(copies->pExtChkBox->cbSize, sizeof(EXTCHKBOX));
  EXPECT_TRUE(copies->Flags & OPTIF_ECB_CHECKED);  // Collate defaults to ON
  // The automatic source is named by a resource id of the core driver.
  POPTITEM bin = tree->FindItem("inputbin");
  // The lower-case spelling finds the feature written "InputBin" elsewhere, so the lookup ignores
  // case.
  ASSERT_NE(bin, nullptr);
  // A value below 0x10000 fits in the low word, the Windows convention for a resource number in a
  // string pointer.
  EXPECT_LT(reinterpret_cast<ULONG_PTR>(bin->pOptType->pOptParam[0].pData), 0x10000u);
}

// Compares two trees of one driver, before and after the Tray3 option is set to installed.
TEST(OptionTree, NotInstalledOptionsAreMarkedWhenTheTreeOpens) {
  auto driver = testing::SampleDriver();
  const Feature& bins = *driver->description().Find("InputBin");
  {
    auto tree = driver->OpenTree(TreeKind::Document);
    POPTITEM bin = tree->FindItem("InputBin");
    // Checks each option, not just Tray3, so a mark on the wrong source fails as well.
    for (size_t o = 0; o < bins.options.size(); ++o)
      EXPECT_EQ(Marked(*bin, static_cast<int>(o)), bins.options[o].keyword == "Tray3") << o;
    // A marked option in the list does not by itself put the warning icon on the item.
    EXPECT_FALSE(bin->Flags & OPTIF_OVERLAY_WARNING_ICON);
  }
  // The setting is changed before the second tree is opened, because the marks are worked out on
  // opening. The first tree is already gone with its scope.
  driver->settings().Set(driver->description().FindFeature("Tray3"), kInstalled);
  auto tree = driver->OpenTree(TreeKind::Document);
  EXPECT_FALSE(Marked(*tree->FindItem("InputBin"), bins.FindOption("Tray3")));
}

// A stand-in for the plug-in's CommonUIProp: answers a count on the first call and fills
// its items on the second.
struct FakePlugin {
  // What the functor reports as its item count, and what it returns from each call. A test sets
  // these before handing the functor over; the fields after them record what was seen.
  DWORD count = 3;
  HRESULT firstResult = S_OK;
  HRESULT secondResult = S_OK;
  int calls = 0;
  std::vector<DWORD> modes;
  std::string settingOnFirstCall;
  bool zeroFilled = true;
  bool itemsFollowDriverItems = false;
  // Static because the parameter block stores a plain function pointer; the object is found again
  // through pOEMUserData, which the second call fills in.
  static LONG APIENTRY Callback(PCPSUICBPARAM cb, POEMCUIPPARAM p) {
    auto* self = static_cast<FakePlugin*>(p->pOEMUserData);
    self->callbackItem = cb->pCurItem;
    self->callbackOldSel = cb->OldSel;
    self->callbackCount = cb->cOptItem;
    // Differs from CPSUICB_ACTION_NONE, so a test can tell that this answer was passed back and
    // not replaced by the one given without a plug-in.
    return CPSUICB_ACTION_OPTIF_CHANGED;
  }
  POPTITEM callbackItem = nullptr;
  LONG callbackOldSel = -1;
  WORD callbackCount = 0;

  // A null item pointer means the count is being asked for. Otherwise the array is there: it is
  // examined first and filled afterwards, since filling would destroy the evidence that it arrived
  // zeroed.
  HRESULT operator()(DWORD mode, POEMCUIPPARAM p) {
    ++calls;
    modes.push_back(mode);
    if (p->pOEMOptItems == nullptr) {
      // Read during the count call to show that settings can already be queried through the UI
      // object before any plug-in item exists.
      settingOnFirstCall = testing::Setting(p->poemuiobj, "KVXMLFileUsed");
      p->cOEMOptItems = count;
      return firstResult;
    }
    // Driver and plug-in items must form one continuous array, so the plug-in's first item lies
    // exactly one past the driver's last.
    itemsFollowDriverItems = p->pOEMOptItems == p->pDrvOptItems + p->cDrvOptItems;
    const auto* bytes = reinterpret_cast<const unsigned char*>(p->pOEMOptItems);
    for (size_t i = 0; i < p->cOEMOptItems * sizeof(OPTITEM); ++i)
      if (bytes[i] != 0) zeroFilled = false;
    for (DWORD i = 0; i < p->cOEMOptItems; ++i) {
      p->pOEMOptItems[i].cbSize = sizeof(OPTITEM);
      // Texts of the plug-in's items come from the core driver's heap.
      auto* name = static_cast<WCHAR*>(HeapAlloc(p->hOEMHeap, HEAP_ZERO_MEMORY, 512));
      // The block is zeroed, so writing one character leaves a terminated string.
      if (name != nullptr) name[0] = u'L';
      p->pOEMOptItems[i].pName = name;
      // DMPUB_USER is 100, so three items get the ids 103, 104 and 105.
      p->pOEMOptItems[i].DMPubID = static_cast<BYTE>(DMPUB_USER + 3 + i);
    }
    p->pOEMUserData = this;
    p->OEMCUIPCallback = Callback;
    return secondResult;
  }
};

// The functor is passed by std::ref because it records into its own fields and later serves as the
// callback's object; a copy would leave the local one untouched.
TEST(OptionTree, PluginIsAskedTwiceAndItsItemsFollowTheDriversItems) {
  auto driver = testing::SampleDriver();
  for (TreeKind kind : {TreeKind::Document, TreeKind::Device}) {
    auto tree = driver->OpenTree(kind);
    // Taken before the plug-in items are added; from then on it is also the index of the first of
    // them.
    DWORD drvCount = tree->driverItemCount();
    FakePlugin plugin;
    EXPECT_EQ(tree->AddPluginItems(std::ref(plugin)), S_OK);
    EXPECT_EQ(plugin.calls, 2);
    // The kind of tree is handed over as its numeric value, the same in both calls.
    EXPECT_EQ(plugin.modes, (std::vector<DWORD>(2, static_cast<DWORD>(kind))));
    EXPECT_EQ(plugin.settingOnFirstCall, "kv4200.xml");
    EXPECT_TRUE(plugin.zeroFilled);
    EXPECT_TRUE(plugin.itemsFollowDriverItems);
    EXPECT_EQ(tree->pluginItemCount(), 3u);
    EXPECT_EQ(tree->items()[drvCount].DMPubID, 103);
    ASSERT_NE(tree->items()[drvCount].pName, nullptr);
    EXPECT_TRUE(HeapValidate(tree->param()->hOEMHeap, 0, tree->items()[drvCount].pName));
    // Both the name and the array must be blocks of the heap given to the plug-in. HeapValidate
    // accepts only the start of a block, so items() has to be the address of the allocation
    // itself.
    EXPECT_TRUE(HeapValidate(tree->param()->hOEMHeap, 0, tree->items()));
    EXPECT_EQ(tree->param()->pDrvOptItems, tree->items());
    // The driver's items moved with the array and still work.
    EXPECT_EQ(tree->IndexOf(&tree->items()[drvCount - 1]), static_cast<int>(drvCount - 1));
    // A plug-in item is not the core driver's to take.
    POEMUIOBJ obj = tree->uiObject();
    EXPECT_FALSE(obj->pOemUIProcs->DrvUpdateUISetting(obj, &tree->items()[drvCount], 0, OEMCUIP_DOCPROP));

    POPTITEM cur = &tree->items()[1];
    EXPECT_EQ(tree->CallPluginCallback(CPSUICB_REASON_SEL_CHANGED, cur, 4), CPSUICB_ACTION_OPTIF_CHANGED);
    EXPECT_EQ(plugin.callbackItem, cur);
    EXPECT_EQ(plugin.callbackOldSel, 4);
    // The count passed to the callback covers the whole array, driver and plug-in items together.
    EXPECT_EQ(plugin.callbackCount, drvCount + 3);
  }
}

// A failure on the first call ends the exchange after one call. A failure on the second discards
// the three items already filled, so the count goes back to 0.
TEST(OptionTree, PluginThatRefusesOrAddsNothingLeavesTheTreeWithoutItsItems) {
  auto driver = testing::SampleDriver();
  struct Case {
    DWORD count;
    HRESULT first, second;
    int calls;
    bool refused;
  } cases[] = {{0, S_OK, S_OK, 2, false}, {3, E_FAIL, S_OK, 1, true}, {3, S_OK, E_FAIL, 2, true}};
  for (const Case& c : cases) {
    auto tree = driver->OpenTree(TreeKind::Document);
    FakePlugin plugin;
    plugin.count = c.count;
    plugin.firstResult = c.first;
    plugin.secondResult = c.second;
    tree->AddPluginItems(std::ref(plugin));
    // A plug-in with no items of its own still gets the second call, to set the tree up.
    EXPECT_EQ(plugin.calls, c.calls);
    EXPECT_EQ(tree->pluginItemCount(), 0u);
    // The null pointer is required only after a refusal; for a plug-in that succeeds with no items
    // just the count is checked.
    if (c.refused) {
      EXPECT_EQ(tree->param()->pOEMOptItems, nullptr);
    }
  }
  auto tree = driver->OpenTree(TreeKind::Document);
  // Nothing was added to this tree, so no callback is registered and the call must answer with no
  // action.
  EXPECT_EQ(tree->CallPluginCallback(CPSUICB_REASON_APPLYNOW, nullptr, 0), CPSUICB_ACTION_NONE);
}

// Each value is distinct, so a field filled from the wrong option shows up. The handles are
// made-up numbers and dm only lends its address; the test compares them and does not use them.
TEST(OptionTree, ParameterBlockCarriesWhatTheSheetHandsOver) {
  auto driver = testing::SampleDriver();
  int dm = 0;
  TreeOptions o;
  o.printer = reinterpret_cast<HANDLE>(0x1234);
  o.printerName = u"KV-4200";
  o.pluginModule = reinterpret_cast<HANDLE>(0x5678);
  o.pluginDevmode = &dm;
  o.flags = 7;
  auto tree = driver->OpenTree(TreeKind::Document, o);
  POEMCUIPPARAM p = tree->param();
  EXPECT_EQ(p->hPrinter, o.printer);
  EXPECT_EQ(std::u16string(p->pPrinterName), u"KV-4200");
  EXPECT_EQ(p->hModule, o.pluginModule);
  EXPECT_EQ(p->pOEMDM, &dm);
  EXPECT_EQ(p->dwFlags, 7u);
}

}  // namespace
}  // namespace kv::printcore
