// IPrintCoreHelper on a device mode the plug-in hands it: the settings are read from and
// written into that device mode's core part and public fields.
#include <cstring>

#include "platform/printoem.h"
#include "printcore/driver_devmode.h"
#include "printcore/printcore_fixture.h"

namespace kv::printcore {
namespace {

class CoreHelperDevmodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = testing::SampleDriver();
    IUnknown* unknown = driver_->NewCoreHelper();
    ASSERT_EQ(S_OK, unknown->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper_)));
    unknown->Release();
    dm_ = Make(Settings(driver_->description()));
  }
  void TearDown() override {
    if (helper_ != nullptr) helper_->Release();
  }
  std::vector<uint8_t> Make(const Settings& s) {
    const PrinterDescription& desc = driver_->description();
    std::vector<uint8_t> bytes(sizeof(DEVMODEW) + CorePartSize(desc));
    auto* pub = reinterpret_cast<DEVMODEW*>(bytes.data());
    WritePublicPart(desc, s, u"KV4200", static_cast<WORD>(CorePartSize(desc)), *pub);
    WriteCorePart(desc, s, bytes.data() + sizeof(DEVMODEW));
    return bytes;
  }
  DEVMODEW* Public() { return reinterpret_cast<DEVMODEW*>(dm_.data()); }
  DWORD Size() const { return static_cast<DWORD>(dm_.size()); }
  std::string Option(const char* feature) {
    PCSTR option = nullptr;
    HRESULT hr = helper_->GetOption(Public(), Size(), feature, &option);
    return SUCCEEDED(hr) && option != nullptr ? option : "?";
  }

  std::shared_ptr<CoreDriver> driver_;
  IPrintCoreHelper* helper_ = nullptr;
  std::vector<uint8_t> dm_;
};

TEST_F(CoreHelperDevmodeTest, SetOptionsWritesTheDeviceModeAndResolvesItsConflicts) {
  PRINT_FEATURE_OPTION tray{"InputBin", "Tray2"};
  DWORD written = 0, result = 99;
  ASSERT_EQ(S_OK, helper_->SetOptions(Public(), Size(), TRUE, &tray, 1, &written, &result));
  EXPECT_EQ(258, Public()->dmDefaultSource);
  EXPECT_EQ("Tray2", Option("InputBin"));

  // An envelope cannot come from Tray 2: the tray yields.
  PRINT_FEATURE_OPTION envelope{"PaperSize", "ENV_10"};
  ASSERT_EQ(S_OK, helper_->SetOptions(Public(), Size(), TRUE, &envelope, 1, &written, &result));
  EXPECT_EQ(1u, written);
  EXPECT_EQ(kSetOptionsConflictResolved, result);
  EXPECT_EQ("ENV_10", Option("PaperSize"));
  EXPECT_EQ("Auto", Option("InputBin"));
  EXPECT_EQ(DMPAPER_ENV_10, Public()->dmPaperSize);
  EXPECT_EQ(std::u16string(u"Envelope #10"), std::u16string(Public()->dmFormName));
  EXPECT_EQ(DMBIN_AUTO, Public()->dmDefaultSource);
  // The driver's own settings are not the device mode's.
  PCSTR own = nullptr;
  ASSERT_EQ(S_OK, helper_->GetOption(nullptr, 0, "PaperSize", &own));
  EXPECT_STREQ("LETTER", own);
}

TEST_F(CoreHelperDevmodeTest, ConstraintsAreThoseOfTheDeviceModesSelections) {
  PRINT_FEATURE_OPTION envelope{"PaperSize", "ENV_10"};
  DWORD written = 0, result = 0;
  ASSERT_EQ(S_OK, helper_->SetOptions(Public(), Size(), FALSE, &envelope, 1, &written, &result));
  EXPECT_EQ(kSetOptionsNoConflict, result);
  PCSTR* list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(S_OK, helper_->EnumConstrainedOptions(Public(), Size(), "InputBin", &list, &count));
  ASSERT_EQ(2u, count);
  EXPECT_STREQ("Tray2", list[0]);
  EXPECT_STREQ("Tray3", list[1]);
  const PRINT_FEATURE_OPTION* why = nullptr;
  ASSERT_EQ(S_OK, helper_->WhyConstrained(Public(), Size(), "InputBin", "Tray2", &why, &count));
  ASSERT_EQ(1u, count);
  EXPECT_STREQ("PaperSize", why[0].pszFeature);
  EXPECT_STREQ("ENV_10", why[0].pszOption);
  // Without the device mode the driver's settings (Letter) constrain nothing there.
  ASSERT_EQ(S_OK, helper_->WhyConstrained(nullptr, 0, "InputBin", "Tray2", &why, &count));
  EXPECT_EQ(0u, count);
}

TEST_F(CoreHelperDevmodeTest, DeviceModesThatCannotTakeTheCallAreRefused) {
  PRINT_FEATURE_OPTION printerFeature{"Memory", "512MB"};
  PRINT_FEATURE_OPTION paper{"PaperSize", "A4"};
  DWORD written = 0, result = 0;
  PCSTR option = nullptr;
  EXPECT_EQ(E_INVALIDARG, helper_->SetOptions(Public(), Size(), TRUE, &printerFeature, 1, &written, &result));
  EXPECT_EQ(E_INVALIDARG, helper_->GetOption(Public(), Size() - 1, "PaperSize", &option));
  EXPECT_EQ(E_INVALIDARG, helper_->SetOptions(Public(), sizeof(DEVMODEW) - 1, TRUE, &paper, 1, &written, &result));

  // A device mode of another driver: its public fields are read, nothing can be stored.
  std::vector<uint8_t> foreign(dm_.begin(), dm_.begin() + sizeof(DEVMODEW));
  auto* pub = reinterpret_cast<DEVMODEW*>(foreign.data());
  pub->dmDriverExtra = 0;
  pub->dmPaperSize = DMPAPER_A5;
  ASSERT_EQ(S_OK, helper_->GetOption(pub, static_cast<DWORD>(foreign.size()), "PaperSize", &option));
  EXPECT_STREQ("A5", option);
  EXPECT_EQ(E_INVALIDARG, helper_->SetOptions(pub, static_cast<DWORD>(foreign.size()), TRUE, &paper, 1, &written,
                                              &result));
}

// The sample printer's quality features yield to the media, the paper and the resolution
// set beside them: turbo only at 600 dpi on paper, FastRes and SwiftRes only at 600 dpi, no
// 1200 dpi group on film and no maximum on labels, and borderless papers neither from the
// cassettes nor on two sides.
TEST_F(CoreHelperDevmodeTest, SampleQualityFeaturesYieldToMediaPaperAndResolution) {
  using Pairs = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* what;
    Pairs before;  // selected in the device mode beforehand
    PRINT_FEATURE_OPTION set;
    DWORD result;
    Pairs after;
  } cases[] = {
      {"turbo at 1200 dpi", {{"KVTurboMode", "On"}}, {"Resolution", "1200dpi"}, kSetOptionsConflictResolved,
       {{"Resolution", "1200dpi"}, {"KVTurboMode", "Off"}}},
      {"turbo on labels", {{"KVTurboMode", "On"}}, {"MediaType", "LABELS"}, kSetOptionsConflictResolved,
       {{"MediaType", "LABELS"}, {"KVTurboMode", "Off"}}},
      {"turbo on envelopes", {{"KVTurboMode", "On"}}, {"MediaType", "ENVELOPE"}, kSetOptionsNoConflict,
       {{"KVTurboMode", "On"}}},
      {"FastRes and SwiftRes at 1200 dpi", {{"PrintQuality", "FastRes1200"}, {"SwiftRes", "On"}},
       {"Resolution", "1200dpi"}, kSetOptionsConflictResolved, {{"PrintQuality", "ProRes1200"}, {"SwiftRes", "Off"}}},
      {"presentation on film", {{"PrintQualityGroup", "PQGroup_2"}}, {"MediaType", "TRANSPARENCY"},
       kSetOptionsConflictResolved, {{"PrintQualityGroup", "PQGroup_1"}}},
      {"presentation on card", {{"PrintQualityGroup", "PQGroup_2"}}, {"MediaType", "CARDSTOCK"},
       kSetOptionsNoConflict, {{"PrintQualityGroup", "PQGroup_2"}}},
      {"maximum on card", {{"PrintQualityGroup", "PQGroup_3"}}, {"MediaType", "CARDSTOCK"},
       kSetOptionsConflictResolved, {{"PrintQualityGroup", "PQGroup_1"}}},
      {"borderless from a cassette, two-sided", {{"InputBin", "Tray2"}, {"Duplex", "VERTICAL"}},
       {"PaperSize", "KV_BORDERLESS_A4"}, kSetOptionsConflictResolved,
       {{"PaperSize", "KV_BORDERLESS_A4"}, {"InputBin", "Auto"}, {"Duplex", "NONE"}}},
  };
  const PrinterDescription& desc = driver_->description();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s(desc);
    for (auto [feature, option] : c.before) {
      const int f = desc.FindFeature(feature);
      ASSERT_GE(f, 0) << feature;
      s.Set(f, desc.features[static_cast<size_t>(f)].FindOption(option));
    }
    dm_ = Make(s);
    DWORD written = 0, result = 99;
    ASSERT_EQ(S_OK, helper_->SetOptions(Public(), Size(), TRUE, &c.set, 1, &written, &result));
    EXPECT_EQ(1u, written);
    EXPECT_EQ(c.result, result);
    for (auto [feature, option] : c.after) EXPECT_EQ(option, Option(feature)) << feature;
  }
}

}  // namespace
}  // namespace kv::printcore
