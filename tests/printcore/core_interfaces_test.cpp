// IPrintOemDriverUI and IPrintCoreHelper as the plug-in receives them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/msxml.h"
#include "platform/printoem.h"
#include "printcore_fixture.h"

namespace kv::printcore {
namespace {

using Keys = std::vector<std::string>;

template <typename T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p != nullptr) p->Release();
  }
  T* operator->() const { return p; }
};

class CoreInterfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = testing::SampleDriver();
    IUnknown* unk = driver_->NewCoreHelper();
    ASSERT_EQ(unk->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper_.p)), S_OK);
    unk->Release();
  }
  std::string Get(const char* feature) {
    PCSTR option = nullptr;
    EXPECT_EQ(helper_->GetOption(nullptr, 0, feature, &option), S_OK) << feature;
    return option == nullptr ? "" : option;
  }
  HRESULT Set(std::vector<PRINT_FEATURE_OPTION> pairs, BOOL resolve, DWORD* result) {
    DWORD written = 99;
    HRESULT hr = helper_->SetOptions(nullptr, 0, resolve, pairs.data(), static_cast<DWORD>(pairs.size()), &written,
                                     result);
    EXPECT_EQ(written, SUCCEEDED(hr) ? pairs.size() : 0u);
    return hr;
  }
  Keys Constrained(const char* feature) {
    PCSTR* list = nullptr;
    DWORD n = 99;
    EXPECT_EQ(helper_->EnumConstrainedOptions(nullptr, 0, feature, &list, &n), S_OK);
    Keys out;
    for (DWORD i = 0; i < n; ++i) out.push_back(list[i]);
    return out;
  }
  Keys Why(const char* feature, const char* option) {
    const PRINT_FEATURE_OPTION* list = nullptr;
    DWORD n = 99;
    EXPECT_EQ(helper_->WhyConstrained(nullptr, 0, feature, option, &list, &n), S_OK);
    Keys out;
    for (DWORD i = 0; i < n; ++i) out.push_back(std::string(list[i].pszFeature) + "." + list[i].pszOption);
    return out;
  }

  std::shared_ptr<CoreDriver> driver_;
  Ref<IPrintCoreHelper> helper_;
};

TEST_F(CoreInterfaces, EachObjectAnswersOnlyItsOwnInterface) {
  // The plug-in tells the two apart by asking each object for both interfaces.
  IUnknown* ui = driver_->NewDriverUI();
  IUnknown* helper = driver_->NewCoreHelper();
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(ui->QueryInterface(IID_IPrintCoreHelper, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(helper->QueryInterface(IID_IPrintOemDriverUI, &p), E_NOINTERFACE);
  ASSERT_EQ(ui->QueryInterface(IID_IUnknown, &p), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(p)->Release(), 1u);
  EXPECT_EQ(ui->Release(), 0u);
  EXPECT_EQ(helper->Release(), 0u);
}

TEST_F(CoreInterfaces, EnumeratesFeaturesAndOptionsInDescriptionOrder) {
  PCSTR* list = nullptr;
  DWORD n = 0;
  ASSERT_EQ(helper_->EnumFeatures(&list, &n), S_OK);
  ASSERT_EQ(n, driver_->description().features.size());
  for (DWORD i = 0; i < n; ++i) EXPECT_EQ(std::string(list[i]), driver_->description().features[i].keyword);
  EXPECT_EQ(std::string(list[n - 1]), "Tray3");  // the installable tray's switch comes last

  ASSERT_EQ(helper_->EnumOptions("duplex", &list, &n), S_OK);
  EXPECT_EQ(Keys(list, list + n), (Keys{"NONE", "VERTICAL", "HORIZONTAL"}));
  EXPECT_EQ(helper_->EnumOptions("Nope", &list, &n), E_INVALIDARG);
  EXPECT_EQ(helper_->EnumOptions(nullptr, &list, &n), E_INVALIDARG);
  PCSTR option = nullptr;
  EXPECT_EQ(helper_->GetOption(nullptr, 0, "Nope", &option), E_INVALIDARG);
}

TEST_F(CoreInterfaces, SetOptionsOutsideAnyTreeChangesThePrintersSettings) {
  int changes = 0;
  driver_->SetPrinterSettingsObserver([&] { ++changes; });
  DWORD result = 99;
  ASSERT_EQ(Set({{"DuplexUnit", "NotInstalled"}, {"Memory", "256MB"}}, TRUE, &result), S_OK);
  EXPECT_EQ(result, kSetOptionsNoConflict);
  EXPECT_EQ(Get("DuplexUnit"), "NotInstalled");
  EXPECT_EQ(Get("Memory"), "256MB");
  EXPECT_EQ(testing::Setting(driver_->uiObject(), "Memory"), "256MB");
  EXPECT_EQ(changes, 1);
  // The option keyword with a blank that no description can hold is refused, and the
  // whole request with it.
  EXPECT_EQ(Set({{"Memory", "512MB"}, {"DuplexUnit", "Not Installed"}}, TRUE, &result), E_INVALIDARG);
  EXPECT_EQ(Get("Memory"), "256MB");
  EXPECT_EQ(Set({{"Nope", "x"}}, TRUE, &result), E_INVALIDARG);
  EXPECT_EQ(helper_->SetOptions(nullptr, 0, TRUE, nullptr, 1, nullptr, &result), E_INVALIDARG);
  EXPECT_EQ(changes, 1);
}

TEST_F(CoreInterfaces, ConflictsAreResolvedOnTheFeaturesNotAsked) {
  DWORD result = 99;
  ASSERT_EQ(Set({{"Duplex", "VERTICAL"}}, TRUE, &result), S_OK);
  ASSERT_EQ(result, kSetOptionsNoConflict);

  struct Case {
    std::vector<PRINT_FEATURE_OPTION> pairs;
    BOOL resolve;
    DWORD result;
    const char* duplexAfter;
  } cases[] = {
      {{{"MediaType", "TRANSPARENCY"}}, FALSE, kSetOptionsConflictRemained, "VERTICAL"},
      {{{"MediaType", "TRANSPARENCY"}}, TRUE, kSetOptionsConflictResolved, "NONE"},
      {{{"MediaType", "LABELS"}, {"Duplex", "HORIZONTAL"}}, TRUE, kSetOptionsConflictRemained,
       "HORIZONTAL"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Set({{"MediaType", "PLAIN"}, {"Duplex", "VERTICAL"}}, FALSE, &result), S_OK);
    ASSERT_EQ(Set(c.pairs, c.resolve, &result), S_OK);
    EXPECT_EQ(result, c.result) << c.pairs[0].pszOption;
    EXPECT_EQ(Get("Duplex"), c.duplexAfter);
    EXPECT_EQ(Get("MediaType"), c.pairs[0].pszOption);
  }
}

TEST_F(CoreInterfaces, ConstrainedOptionsAndTheirReasons) {
  EXPECT_EQ(Constrained("InputBin"), Keys{"Tray3"});
  EXPECT_EQ(Why("InputBin", "Tray3"), Keys{"Tray3.NotInstalled"});
  EXPECT_EQ(Why("InputBin", "Tray2"), Keys{});
  EXPECT_EQ(Constrained("Duplex"), Keys{});

  DWORD result = 0;
  ASSERT_EQ(Set({{"Memory", "64MB"}, {"PaperSize", "ENV_10"}, {"MediaType", "TRANSPARENCY"}}, FALSE, &result), S_OK);
  EXPECT_EQ(Constrained("Resolution"), Keys{"1200dpi"});
  EXPECT_EQ(Why("Resolution", "1200dpi"), (Keys{"ColorMode.Color", "Memory.64MB"}));
  EXPECT_EQ(Constrained("InputBin"), (Keys{"Tray2", "Tray3"}));
  EXPECT_EQ(Why("InputBin", "Tray3"), (Keys{"PaperSize.ENV_10", "MediaType.TRANSPARENCY", "Tray3.NotInstalled"}));

  ASSERT_EQ(Set({{"Tray3", "Installed"}}, FALSE, &result), S_OK);
  EXPECT_EQ(Why("InputBin", "Tray3"), (Keys{"PaperSize.ENV_10", "MediaType.TRANSPARENCY"}));

  const PRINT_FEATURE_OPTION* reasons = nullptr;
  DWORD n = 0;
  EXPECT_EQ(helper_->WhyConstrained(nullptr, 0, "InputBin", "Tray9", &reasons, &n), E_INVALIDARG);
  PCSTR* list = nullptr;
  EXPECT_EQ(helper_->EnumConstrainedOptions(nullptr, 0, "Nope", &list, &n), E_INVALIDARG);
}

TEST_F(CoreInterfaces, WithATreeOpenTheHelperWorksOnTheTreeAndItsItems) {
  auto tree = driver_->OpenTree(TreeKind::Document);
  POPTITEM duplex = tree->FindItem("Duplex");
  duplex->Flags &= ~OPTIF_CHANGED;
  DWORD result = 0;
  ASSERT_EQ(Set({{"Duplex", "VERTICAL"}, {"MediaType", "LABELS"}}, FALSE, &result), S_OK);
  EXPECT_EQ(result, kSetOptionsConflictRemained);
  EXPECT_EQ(duplex->Sel, 1);
  EXPECT_TRUE(duplex->Flags & OPTIF_CHANGED);
  EXPECT_TRUE(duplex->Flags & OPTIF_OVERLAY_WARNING_ICON);
  EXPECT_TRUE(testing::Marked(*tree->FindItem("MediaType"), driver_->description().Find("MediaType")->FindOption("LABELS")));
  EXPECT_EQ(testing::Setting(driver_->uiObject(), "Duplex"), "NONE");  // not applied yet
  // The document sheet does not change the printer's installed options.
  EXPECT_EQ(Set({{"DuplexUnit", "NotInstalled"}}, TRUE, &result), E_INVALIDARG);
  EXPECT_EQ(Get("DuplexUnit"), "Installed");

  tree.reset();
  EXPECT_EQ(Get("Duplex"), "NONE");
}

TEST_F(CoreInterfaces, FontSubstitutionAndXmlObjects) {
  PCWSTR font = nullptr;
  EXPECT_EQ(helper_->GetFontSubstitution(u"Arial", &font), E_FAIL);
  ASSERT_EQ(helper_->SetFontSubstitution(u"Arial", u"Univers"), S_OK);
  ASSERT_EQ(helper_->GetFontSubstitution(u"Arial", &font), S_OK);
  EXPECT_EQ(std::u16string(font), u"Univers");
  ASSERT_EQ(helper_->SetFontSubstitution(u"Arial", nullptr), S_OK);
  EXPECT_EQ(helper_->GetFontSubstitution(u"Arial", &font), E_FAIL);
  void* obj = nullptr;
  ASSERT_EQ(helper_->CreateInstanceOfMSXMLObject(CLSID_MXNamespaceManager60, nullptr, 0, IID_IUnknown, &obj), S_OK);
  ASSERT_NE(obj, nullptr);
  static_cast<IUnknown*>(obj)->Release();
  obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(helper_->CreateInstanceOfMSXMLObject(IID_IPrintCoreHelper, nullptr, 0, IID_IUnknown, &obj),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(CoreInterfaces, DriverUIReachesTheTreesAndUpgradesPrinterSettings) {
  Ref<IPrintOemDriverUI> ui;
  IUnknown* unk = driver_->NewDriverUI();
  ASSERT_EQ(unk->QueryInterface(IID_IPrintOemDriverUI, reinterpret_cast<void**>(&ui.p)), S_OK);
  unk->Release();
  auto tree = driver_->OpenTree(TreeKind::Document);
  char buf[16];
  DWORD needed = 0, options = 0;
  EXPECT_EQ(ui->DrvGetDriverSetting(tree->uiObject(), "Duplex", nullptr, 0, &needed, &options), E_FAIL);
  EXPECT_EQ(needed, 5u);
  ASSERT_EQ(ui->DrvGetDriverSetting(tree->uiObject(), "Duplex", buf, sizeof(buf), &needed, &options), S_OK);
  EXPECT_STREQ(buf, "NONE");
  POPTITEM duplex = tree->FindItem("Duplex");
  duplex->Sel = 2;
  EXPECT_EQ(ui->DrvUpdateUISetting(tree->uiObject(), duplex, 0, OEMCUIP_DOCPROP), S_OK);
  EXPECT_EQ(testing::Setting(tree->uiObject(), "Duplex"), "HORIZONTAL");
  duplex->Sel = 7;
  EXPECT_EQ(ui->DrvUpdateUISetting(tree->uiObject(), duplex, 2, OEMCUIP_DOCPROP), E_FAIL);
  EXPECT_EQ(ui->DrvGetDriverSetting(nullptr, "Duplex", buf, sizeof(buf), &needed, &options), E_INVALIDARG);

  int changes = 0;
  driver_->SetPrinterSettingsObserver([&] { ++changes; });
  HANDLE printer = reinterpret_cast<HANDLE>(0x10);
  EXPECT_EQ(ui->DrvUpgradeRegistrySetting(printer, "PrinterHardDisk", "Installed"), S_OK);
  EXPECT_EQ(testing::Setting(driver_->uiObject(), "PrinterHardDisk"), "Installed");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ui->DrvUpgradeRegistrySetting(printer, "Duplex", "VERTICAL"), E_INVALIDARG);  // not a printer feature
  EXPECT_EQ(ui->DrvUpgradeRegistrySetting(printer, "Memory", "3MB"), E_INVALIDARG);
  EXPECT_EQ(ui->DrvUpgradeRegistrySetting(nullptr, "Memory", "64MB"), E_INVALIDARG);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kv::printcore
