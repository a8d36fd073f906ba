// The option-tree set-up: both CommonUIProp calls of the document and the device tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/common_ui_prop.h"
#include "rules/tree_callbacks.h"
#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/host/process.h"
#include "platform/registry.h"
#include "pages/layout/effects_page.h"
#include "platform/wstr.h"
#include "rules/feature_ui_handler.h"
#include "rules/tree_callbacks.h"
#include "sheet_fixture.h"

namespace sheettest {
namespace {

using CommonUIPropTest = SheetTest;

TEST_F(CommonUIPropTest, FirstDocumentCallOnlyCountsTheItems) {
  OpenTree(TreeKind::Document);
  POEMCUIPPARAM p = Param();
  p->pOEMOptItems = nullptr;
  p->cOEMOptItems = 0;
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_DOCPROP, p), S_OK);
  EXPECT_EQ(p->cOEMOptItems, kDocumentTreeItemCount);
  EXPECT_EQ(plugin_->m_pPaperQualityPage, nullptr);  // no page objects yet
  EXPECT_EQ(plugin_->KeptOptionTree(), nullptr);
  EXPECT_EQ(p->OEMCUIPCallback, nullptr);
  EXPECT_FALSE(CoreItem(DMPUB_ORIENTATION)->Flags & OPTIF_HIDE);
}

TEST_F(CommonUIPropTest, RefusedWithoutABlockOrForAnotherMode) {
  OpenTree(TreeKind::Document);
  EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_DOCPROP, nullptr), E_FAIL);
  EXPECT_EQ(plugin_->CommonUIProp(3, Param()), E_FAIL);
  EXPECT_EQ(HandleCommonUIProp(plugin_, 0, Param()), 0);
}

TEST_F(CommonUIPropTest, SecondDocumentCallFillsTheLayoutOptions) {
  public_.dmOrientation = DMORIENT_LANDSCAPE;
  OpenTree(TreeKind::Document);
  ASSERT_EQ(AddPluginItems(), S_OK);
  POEMCUIPPARAM p = Param();
  ASSERT_EQ(p->cOEMOptItems, 3u);
  EXPECT_EQ(plugin_->KeptOptionTree(), p);

  const OPTITEM& group = PluginItem(0);
  EXPECT_EQ(group.cbSize, sizeof(OPTITEM));
  EXPECT_EQ(group.Level, 1);
  EXPECT_EQ(Text(group.pName), u"Layout Options");
  EXPECT_EQ(group.HelpIndex, kHelpLayoutOptions);
  EXPECT_EQ(group.DMPubID, 0);
  EXPECT_EQ(group.pOptType, nullptr);
  EXPECT_EQ(group.Flags & (OPTIF_HAS_POIEXT | OPTIF_COLLAPSE), OPTIF_HAS_POIEXT);
  EXPECT_EQ(group.pOIExt, plugin_->TreeItemHelp());
  EXPECT_EQ(plugin_->TreeItemHelp()->hInstCaller, plugin_->m_hResourceModule);

  POPTITEM coreOrientation = CoreItem(DMPUB_ORIENTATION);
  const OPTITEM& orientation = PluginItem(1);
  EXPECT_EQ(orientation.Level, 2);
  EXPECT_EQ(Text(orientation.pName), u"Orientation");
  EXPECT_EQ(orientation.DMPubID, 103);
  EXPECT_EQ(orientation.HelpIndex, kHelpOrientation);
  EXPECT_EQ(orientation.Sel, 1);  // landscape
  EXPECT_EQ(orientation.pOptType, coreOrientation->pOptType);  // shared
  EXPECT_EQ(Text(orientation.pOptType->pOptParam[0].pData), u"Portrait");
  EXPECT_EQ(Text(orientation.pOptType->pOptParam[1].pData), u"Landscape");
  EXPECT_EQ(orientation.pOptType->pOptParam[0].IconID, 0u);
  EXPECT_EQ(orientation.pOptType->pOptParam[1].IconID, 0u);
  EXPECT_EQ(orientation.Flags, coreOrientation->Flags | OPTIF_HAS_POIEXT);

  POPTITEM corePageOrder = CoreItem(DMPUB_PAGEORDER);
  const OPTITEM& pageOrder = PluginItem(2);
  EXPECT_EQ(pageOrder.DMPubID, 104);
  EXPECT_EQ(pageOrder.HelpIndex, kHelpPageOrder);
  EXPECT_EQ(pageOrder.pName, corePageOrder->pName);
  EXPECT_EQ(pageOrder.Sel, corePageOrder->Sel);
  EXPECT_EQ(pageOrder.pOptType, corePageOrder->pOptType);
  EXPECT_EQ(Text(pageOrder.pOptType->pOptParam[0].pData), u"Front to Back");
  EXPECT_EQ(Text(pageOrder.pOptType->pOptParam[1].pData), u"Back to Front");
  EXPECT_FALSE(pageOrder.Flags & OPTIF_HIDE);

  // The tabs show these, so the core driver's own items are hidden.
  for (BYTE id : {BYTE{DMPUB_ORIENTATION}, BYTE{DMPUB_DUPLEX}, BYTE{DMPUB_PAGEORDER}, BYTE{DMPUB_FORMNAME}})
    EXPECT_TRUE(CoreItem(id)->Flags & OPTIF_HIDE) << int(id);

  // The tree's callback and context.
  EXPECT_EQ(p->OEMCUIPCallback, &DocumentPropertiesCallback);
  auto* context = static_cast<DocumentTreeContext*>(p->pOEMUserData);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->pHandler, plugin_->Handler());
  EXPECT_EQ(context->pPrinterInfo, plugin_->PrinterInfo());
  EXPECT_EQ(context->pRuleEngine, plugin_->RuleEngine());
  EXPECT_EQ(context->pWorking, &plugin_->Handler()->m_Working);
  EXPECT_EQ(context->pPlugin, plugin_);

  // The page objects of all tabs exist now.
  EXPECT_TRUE(plugin_->m_pColorPage && plugin_->m_pAboutPage && plugin_->m_pJobStoragePage &&
              plugin_->m_pPaperQualityPage && plugin_->m_pPagePreview && plugin_->m_pOutputPage &&
              plugin_->m_pFinishingPage && plugin_->m_pEffectsPage && plugin_->m_pShortcutsPage &&
              plugin_->m_pAccountingPage);
  // The stored block took the public paper.
  EXPECT_EQ(pdm_.wPaperSize, DMPAPER_LETTER);
}

TEST_F(CommonUIPropTest, HiddenNativeInterfaceHidesTheGroupAndThePageOrder) {
  SetDriverValue(u"HideNativeUI", 1);
  OpenTree(TreeKind::Document);
  ASSERT_EQ(AddPluginItems(), S_OK);
  EXPECT_TRUE(PluginItem(0).Flags & OPTIF_HIDE);
  EXPECT_TRUE(PluginItem(2).Flags & OPTIF_HIDE);
}

TEST_F(CommonUIPropTest, NativeInterfaceShownForOtherValues) {
  for (DWORD value : {0u, 2u}) {
    SetDriverValue(u"HideNativeUI", value);
    EXPECT_FALSE(IsNativeUIHidden(plugin_, kPrinter, Open())) << value;
  }
  SetDriverValue(u"HideNativeUI", 1);
  EXPECT_TRUE(IsNativeUIHidden(plugin_, kPrinter, Open()));
  kvtest::MarkTicketConversion(true);
  EXPECT_FALSE(IsNativeUIHidden(plugin_, kPrinter, Open()));  // never during a ticket conversion
}

TEST_F(CommonUIPropTest, ColorTabFollowsTheModelWithEnhancedPcl5) {
  const std::string enhanced =
      "*Feature: EnhancedPCL5Enable { *Name: \"Enhanced\" *DefaultOption: ON *Option: ON { *Name: \"On\" } }\n";
  struct Case {
    const char* name;
    bool item;
    const char16_t* model;  // printer data named after the port; null: none
    DWORD hasItem, state;
  } cases[] = {
      {"No item", false, u"KV-2100 Laser", 0, 0},
      {"Unknown model", true, nullptr, 1, 2},
      {"Laser line", true, u"Kelvane KV-3300 color", 1, 2},
      {"Colour model", true, u"Kelvane Deskline 40", 1, 1},
      {"Other model", true, u"Kelvane KV-9000", 1, 2},
  };
  for (const Case& c : cases) {
    if (c.model)
      SetString(u"PrinterDriverData", u"LPT1:", c.model);
    else
      DeletePrinterDataW(Open(), u"LPT1:");
    tree_.reset();
    OpenTree(TreeKind::Document, c.item ? enhanced : "");
    ASSERT_EQ(AddPluginItems(), S_OK) << c.name;
    EXPECT_EQ(pdm_.dwHasEnhancedPcl5Item, c.hasItem) << c.name;
    EXPECT_EQ(pdm_.dwColorTabState, c.state) << c.name;
  }
}

TEST_F(CommonUIPropTest, SetUpStepsReachTheLaterParts) {
  static std::vector<std::string> calls;
  calls.clear();
  seams_.ApplySendJobAsBitmapRule = [](CFeatureUIHandler*) {
    calls.push_back("bitmap rule");
    return TRUE;
  };
  seams_.CachePrintQualitySetting = [](CFeatureUIHandler*, LPWSTR text) {
    StringCchCopyW(text, 256, u"Best");
    return TRUE;
  };
  pdm_.dwRotate90 = 1;
  OpenTree(TreeKind::Document,
           "*Feature: KVReportPQToApplication { *FeatureType: PRINTER_PROPERTY *DefaultOption: TRUE *Option: TRUE { } "
           "}\n");
  ASSERT_EQ(AddPluginItems(), S_OK);
  EXPECT_EQ(calls, (std::vector<std::string>{"bitmap rule"}));
  // The quick sets were prepared with the plug-in's strings.
  EXPECT_EQ(std::u16string(plugin_->QuickSets()->m_szDefaultName), u" Default Print Settings");
  // The Effects tab's watermarks were loaded with the plug-in's strings.
  const CWatermarkPool& pool = plugin_->m_pEffectsPage->m_WatermarkPool;
  EXPECT_EQ(pool.m_hResourceModule, plugin_->m_hResourceModule);
  EXPECT_EQ(std::u16string(pool.m_szNoneName), u" [none]");
  // The tabs' features are hidden from the core driver's tree.
  for (const char* feature : {"PrintQualityGroup", "KVPrintInGrayScale", "JRConstraints", "KVOutputBinOrientation"})
    EXPECT_TRUE(CoreFeature(feature)->Flags & OPTIF_HIDE) << feature;
  EXPECT_TRUE(CoreItem(DMPUB_MEDIATYPE)->Flags & OPTIF_HIDE);
  EXPECT_EQ(plugin_->Handler()->m_bMediaTypeItemHidden, 1u);
  EXPECT_EQ(pdm_.dwRotate90, 0u);
  EXPECT_EQ(pdm_.dwAppResolutionOn, 1u);
  EXPECT_EQ(std::u16string(pdm_.szAppResolution), u"Best");
  EXPECT_EQ(std::u16string(plugin_->Handler()->m_Working.szAppResolution), u"Best");
}

TEST_F(CommonUIPropTest, JobUserFromTheLogOnName) {
  kv::host::SetUserName(u"ann.example.longname");
  pdm_.szJobUserName[0] = 0;
  OpenTree(TreeKind::Document);
  ASSERT_EQ(AddPluginItems(), S_OK);
  EXPECT_EQ(std::u16string(plugin_->Handler()->m_Working.szJobUserName), u"ANN.EXAMPLE.LONG");
  // The quick sets start from the same working copy.
  EXPECT_EQ(std::memcmp(&plugin_->QuickSets()->m_Working, &plugin_->Handler()->m_Working, sizeof(PrivateDevMode)), 0);
}

TEST_F(CommonUIPropTest, UpdateNowOpensOnTheTreePageAndFollowsThePreviousCollate) {
  SetString(u"PrinterDriverData", u"Model", u"Kelvane KV Common Printing 4200");
  SetDword(u"TarnUpdateNow", 1);
  SetDword(u"C-O-S-Previous", 0xFFFFFFFF);
  pdm_.wCollate = 0;
  static POPTITEM repaired;
  repaired = nullptr;
  seams_.UpdateInputSlotItems = [](CFeatureUIHandler*, POPTITEM item) { repaired = item; };
  OpenTree(TreeKind::Document);
  POPTITEM inputBin = CoreFeature("InputBin");
  ASSERT_NE(inputBin, nullptr);
  ASSERT_EQ(AddPluginItems(), S_OK);
  inputBin = CoreFeature("InputBin");  // the items moved when the plug-in's were added
  EXPECT_EQ(repaired, inputBin);
  EXPECT_EQ(inputBin->Sel, 0);
  EXPECT_EQ(plugin_->Handler()->m_bExtensionTakeover, 1u);
  EXPECT_FALSE(Has(u"PrinterDriverData", u"C-O-S-Previous"));
  EXPECT_EQ(pdm_.wCollate, 1);
  EXPECT_EQ(public_.dmCollate, 1);
}

TEST_F(CommonUIPropTest, InputSlotRepairNeedsTheCommonPrintingModel) {
  struct {
    const char16_t* model;
    bool repaired;
  } cases[] = {{u"Kelvane KV-4200", false}, {u"KV Common Printing", true}, {nullptr, false}};
  for (const auto& c : cases) {
    if (c.model)
      SetString(u"PrinterDriverData", u"Model", c.model);
    else
      DeletePrinterDataW(Open(), u"Model");
    static bool repaired;
    repaired = false;
    seams_.UpdateInputSlotItems = [](CFeatureUIHandler*, POPTITEM) { repaired = true; };
    tree_.reset();
    OpenTree(TreeKind::Document);
    ASSERT_EQ(AddPluginItems(), S_OK);
    EXPECT_EQ(repaired, c.repaired) << (c.model ? "model" : "none");
  }
}

constexpr const char* kRolls =
    "*Feature: InstalledRolls { *Name: \"Installed Rolls\" *FeatureType: PRINTER_PROPERTY *DefaultOption: ONE\n"
    "  *Option: ONE { *Name: \"One\" } *Option: TWO { *Name: \"Two\" } }\n";

TEST_F(CommonUIPropTest, FirstDeviceCallCountsRollItemsOnlyWithInstalledRolls) {
  for (bool rolls : {false, true}) {
    tree_.reset();
    OpenTree(TreeKind::Device, rolls ? kRolls : "");
    POEMCUIPPARAM p = Param();
    p->pOEMOptItems = nullptr;
    p->cOEMOptItems = 0;
    EXPECT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, p), S_OK);
    EXPECT_EQ(p->cOEMOptItems, rolls ? kDeviceTreeItemCount : 0u);
    EXPECT_EQ(plugin_->KeptOptionTree(), p);
  }
}

// A user value of the device's answers, as the device query leaves it.
void StoreRollAnswer(HANDLE printer, LPCWSTR name, const std::u16string& value) {
  WCHAR id[kCbStorageId / sizeof(WCHAR)] = {};
  ASSERT_TRUE(ReadStorageIdentifier(printer, id));
  const std::u16string path = u".DEFAULT\\Software\\Kelvane\\" + std::u16string(id) + u"\\KVBIDIInfo";
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
  RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * 2));
  RegCloseKey(h);
}

TEST_F(CommonUIPropTest, RollItemsOfTheDeviceTree) {
  SetDword(u"InstallationComplete", 0);
  ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
  HANDLE printer = Open();
  StoreRollAnswer(printer, u"Roll1Name", u"Photo gloss");
  StoreRollAnswer(printer, u"Roll1Type", u"coated");
  StoreRollAnswer(printer, u"Roll1Width", u"Custom");
  StoreRollAnswer(printer, u"Roll1CustomWidth", u"36.5");
  StoreRollAnswer(printer, u"Roll2Width", u"24 INCHES");
  // The lists' texts are the string ids of the sample model's roll-type and roll-width
  // device settings, loaded from the resource module.
  UseSampleModelDescription();
  OpenTree(TreeKind::Device, kRolls);
  ASSERT_EQ(AddPluginItems(), S_OK);
  POEMCUIPPARAM p = Param();
  ASSERT_EQ(p->cOEMOptItems, 10u);

  struct Row {
    BYTE level;
    BYTE id;
    int type;  // -1 header
    const char16_t* name;
    const char16_t* text;  // edit text or the selected option's text
    bool disabled;
  } rows[] = {
      {2, 0, -1, u"Paper Loaded on Roll 1", nullptr, false},
      {3, 109, TVOT_EDITBOX, u"Name", u"Photo gloss", false},
      {3, 111, TVOT_COMBOBOX, u"Type", u"Coated", false},
      {3, 107, TVOT_COMBOBOX, u"Width", u"Custom", false},
      {3, 105, TVOT_EDITBOX, u"Custom Width", u"36.5", false},
      {2, 0, -1, u"Paper Loaded on Roll 2", nullptr, false},
      {3, 110, TVOT_EDITBOX, u"Name", u"Unknown", false},
      {3, 112, TVOT_COMBOBOX, u"Type", u"Bond", false},
      {3, 108, TVOT_COMBOBOX, u"Width", u"24 inches", false},
      {3, 106, TVOT_EDITBOX, u"Custom Width", u"Unknown", true},
  };
  for (DWORD i = 0; i < 10; ++i) {
    const OPTITEM& it = PluginItem(i);
    const Row& r = rows[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(it.cbSize, sizeof(OPTITEM));
    EXPECT_EQ(it.Level, r.level);
    EXPECT_EQ(it.DMPubID, r.id);
    EXPECT_EQ(it.HelpIndex, 0xFFFFFFFFu);
    EXPECT_EQ(Text(it.pName), r.name);
    EXPECT_EQ((it.Flags & OPTIF_DISABLED) != 0, r.disabled);
    EXPECT_TRUE(it.Flags & OPTIF_HAS_POIEXT);
    if (r.type < 0) {
      EXPECT_EQ(it.pOptType, nullptr);
      continue;
    }
    ASSERT_NE(it.pOptType, nullptr);
    EXPECT_EQ(it.pOptType->Type, r.type);
    EXPECT_TRUE(it.Flags & OPTIF_CALLBACK);
    if (r.type == TVOT_EDITBOX) {
      EXPECT_EQ(Text(it.pSel), r.text);
      EXPECT_EQ(it.pOptType->Count, 2);
      EXPECT_EQ(it.pOptType->pOptParam[1].IconID, 256u);
    } else {
      EXPECT_EQ(Text(it.pOptType->pOptParam[it.Sel].pData), r.text);
    }
  }
  auto options = [&](DWORD i) {
    std::vector<std::u16string> out;
    const OPTTYPE* t = PluginItem(i).pOptType;
    for (WORD k = 0; t && k < t->Count; ++k) out.push_back(Text(t->pOptParam[k].pData));
    return out;
  };
  const std::vector<std::u16string> types = {u"Bond", u"Coated", u"Heavyweight coated", u"Glossy photo",
                                             u"Clear film"};
  const std::vector<std::u16string> widths = {u"24 inches", u"36 inches", u"42 inches", u"Custom"};
  for (DWORD roll : {0u, 5u}) {
    EXPECT_EQ(options(roll + 2), types);
    EXPECT_EQ(options(roll + 3), widths);
  }
  // The custom width of roll 1 has a unit; roll 2's, unknown, has none.
  EXPECT_EQ(Text(PluginItem(4).pOptType->pOptParam[0].pData), u"inches");
  EXPECT_EQ(PluginItem(9).pOptType->pOptParam[0].pData, nullptr);
  EXPECT_EQ(CoreFeature("InstalledRolls")->HelpIndex, 0xFFFFFFFFu);

  EXPECT_EQ(p->OEMCUIPCallback, &DevicePropertiesCallback);
  auto* context = static_cast<DeviceTreeContext*>(p->pOEMUserData);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->hResourceModule, plugin_->m_hResourceModule);
  EXPECT_EQ(context->pHandler, plugin_->Handler());
  EXPECT_EQ(context->pPlugin, plugin_);
  EXPECT_EQ(std::u16string(context->szHelpFile), std::u16string(plugin_->PrinterInfo()->szHelpFile));
}

TEST_F(CommonUIPropTest, RollItemsWaitForTheInstallation) {
  for (LONG state : {-1, 1}) {
    if (state < 0)
      DeletePrinterDataW(Open(), u"InstallationComplete");
    else
      SetDword(u"InstallationComplete", static_cast<DWORD>(state));
    tree_.reset();
    OpenTree(TreeKind::Device, kRolls);
    ASSERT_EQ(AddPluginItems(), S_OK);
    ASSERT_EQ(Param()->cOEMOptItems, 10u);
    for (DWORD i = 0; i < 10; ++i) EXPECT_EQ(PluginItem(i).cbSize, 0) << state << " " << i;
    // The callback and its context are there all the same.
    EXPECT_EQ(Param()->OEMCUIPCallback, &DevicePropertiesCallback);
    EXPECT_NE(Param()->pOEMUserData, nullptr);
  }
}

TEST_F(CommonUIPropTest, DeviceCallTakesThePdlAndAsksTheDevice) {
  static std::vector<std::string> calls;
  calls.clear();
  SetDword(u"InstallationComplete", 1);
  seams_.RunFirstDeviceQuery = [](COemUIPlugin*, BOOL rolls) { calls.push_back(rolls ? "query+rolls" : "query"); };
  seams_.RunDeviceIdAutoConfiguration = [](COemUIPlugin*) { calls.push_back("device id"); };
  seams_.ConfigureCartridgeFromDevice = [](CFeatureUIHandler*, LPCWSTR printer) {
    calls.push_back(printer && std::u16string(printer) == kPrinter ? "cartridge" : "cartridge of no printer");
    return LONG{7};
  };
  OpenTree(TreeKind::Device,
           std::string(kRolls) +
               "*Feature: KVConfigureCartridge { *Name: \"Cartridges\" *FeatureType: PRINTER_PROPERTY *DefaultOption: A "
               "*Option: A { *Name: \"A\" } *Option: B { *Name: \"B\" } }\n");
  ASSERT_EQ(AddPluginItems(), S_OK);
  EXPECT_EQ(calls, (std::vector<std::string>{"query+rolls", "device id", "cartridge"}));
  EXPECT_EQ(plugin_->Handler()->m_dwPdl, kPdlPcl6);  // the sample's KVPDLType
  EXPECT_TRUE(CoreFeature("KVConfigureCartridge")->Flags & OPTIF_DISABLED);
}

}  // namespace
}  // namespace sheettest
