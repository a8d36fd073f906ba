// Resources of KVDRVUI.DLL beside the templates: the manifest and the activation
// context made from it, bitmaps, icons and the device jobs of the automatic switch-off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/actctx.h"
#include "platform/windows.h"
#include "resource.h"
#include "tests/resources/plugin_resources.h"

namespace {

// Loads the built DLL before each test and frees it afterwards, so a test reads resources through
// Bytes and never runs the DLL's own code. The tests check raw resource bytes against fixed
// expectations; only the manifest test goes further and activates what it reads.
class PluginResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = kvtest::LoadPluginResources();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use module_
    // without checking it again.
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  // Answers a copy of the resource's raw bytes, or an empty string when the id is missing for that
  // type. The presence checks below rest on that empty answer.
  std::string Bytes(LPCWSTR type, WORD id) {
    HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(id), type);
    if (!r) return {};
    // The pointer leads into the mapped module, so the bytes are copied out. The length comes from
    // SizeofResource because the data may hold zero bytes.
    const void* p = LockResource(LoadResource(module_, r));
    return std::string(static_cast<const char*>(p), SizeofResource(module_, r));
  }

  HMODULE module_ = nullptr;
};

// Widens the path one char at a time, which holds for ASCII characters.
std::u16string ModulePath() {
  std::u16string path;
  for (const char* p = KV_BUILD_MODULE_DIR "/KVDRVUI.DLL"; *p; ++p) path += static_cast<char16_t>(*p);
  return path;
}

TEST_F(PluginResourcesTest, TheManifestSelectsTheVersion6CommonControls) {
  const std::string manifest = Bytes(RT_MANIFEST, IDR_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  // As the sheet makes it: from the module's file and resource 2 ...
  const std::u16string path = ModulePath();
  ACTCTXW by_path{};
  by_path.cbSize = sizeof(by_path);
  by_path.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  // The structure only borrows this pointer, so path has to live until both contexts have been
  // created.
  by_path.lpSource = path.c_str();
  by_path.lpResourceName = MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID);
  // ... and from the loaded module.
  ACTCTXW by_module{};
  by_module.cbSize = sizeof(by_module);
  // With the module flag set the manifest is found through hModule, and lpSource stays null.
  by_module.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  by_module.hModule = module_;
  by_module.lpResourceName = MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID);
  for (const ACTCTXW* request : {&by_path, &by_module}) {
    HANDLE context = CreateActCtxW(request);
    // CreateActCtxW reports failure as INVALID_HANDLE_VALUE, not as null.
    ASSERT_NE(context, INVALID_HANDLE_VALUE) << GetLastError();
    kv::host::AssemblyIdentity identity;
    std::vector<kv::host::AssemblyIdentity> dependencies;
    ASSERT_TRUE(kv::host::DescribeActCtx(context, &identity, &dependencies));
    EXPECT_EQ(identity.name, u"Kelvane.PrinterDriver.KVDRVUI");
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0].name, u"Microsoft.Windows.Common-Controls");
    EXPECT_EQ(dependencies[0].version, u"6.0.0.0");
    EXPECT_EQ(dependencies[0].processor_architecture, u"amd64");

    ULONG_PTR cookie = 0;
    // Inactive before activation, so the TRUE below can only come from this context. In the second
    // round it also shows that the first context was popped.
    EXPECT_FALSE(kv::host::CommonControlsV6Active());
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    EXPECT_TRUE(kv::host::CommonControlsV6Active());
    // The cookie ties this call to the activation above. The context is released only after it is
    // no longer active.
    EXPECT_TRUE(DeactivateActCtx(0, cookie));
    EXPECT_FALSE(kv::host::CommonControlsV6Active());
    ReleaseActCtx(context);
  }
}

// A bitmap resource has no file header and starts with the 40-byte BITMAPINFOHEADER: width at
// offset 4, height at 8, planes at 12 and bits per pixel at 14.
TEST_F(PluginResourcesTest, BitmapsHaveTheirSizesAndDepths) {
  struct Case {
    WORD id;
    LONG width, height;
    WORD bits;
  } cases[] = {
      {IDB_TURN_LOWER_RIGHT_UP, 24, 24, 4},   {IDB_TURN_LOWER_RIGHT_LEFT, 24, 24, 4},
      {IDB_TURN_LOWER_LEFT_RIGHT, 24, 24, 4}, {IDB_TURN_LOWER_LEFT_UP, 24, 24, 4},
      {IDB_TURN_UPPER_RIGHT_DOWN, 24, 24, 4}, {IDB_TURN_UPPER_RIGHT_LEFT, 24, 24, 4},
      {IDB_TURN_UPPER_LEFT_RIGHT, 24, 24, 4}, {IDB_SCISSORS, 23, 21, 24},
      {IDB_CUT_LINE, 130, 8, 8},              {IDB_ADV_COLOR_SAMPLE, 160, 120, 24},
      {IDB_WM_COLOR_GRAY, 41, 11, 4},         {IDB_WM_COLOR_MAGENTA, 41, 11, 4},
      {IDB_LOGO, 45, 24, 4},                  {IDB_LOGO_MASK, 45, 24, 1},
      {IDB_ABOUT_LOGO, 45, 24, 4},            {IDB_ABOUT_LOGO_MASK, 45, 24, 1},
      {IDB_DOCUI_DEFAULT, 120, 75, 4},        {IDB_DOCUI_PAPER_PORTRAIT, 36, 33, 4},
      {IDB_DOCUI_PAPER_LANDSCAPE, 36, 33, 4}, {IDB_SWATCH_CYAN, 24, 12, 4},
      {IDB_SWATCH_MAGENTA, 24, 12, 4},        {IDB_SWATCH_YELLOW, 24, 12, 4},
      {IDB_SWATCH_BLACK, 24, 12, 4},          {IDB_IE_REDEYE_DEFAULT, 72, 54, 4},
  };
  for (const auto& c : cases) {
    const std::string dib = Bytes(RT_BITMAP, c.id);
    // Guards the fixed-offset reads below.
    ASSERT_GE(dib.size(), 40u) << c.id;
    LONG width = 0, height = 0;
    WORD bits = 0;
    std::memcpy(&width, dib.data() + 4, 4);
    // Heights are compared with their sign, so a bitmap stored top-down, with a negative height,
    // would fail.
    std::memcpy(&height, dib.data() + 8, 4);
    std::memcpy(&bits, dib.data() + 14, 2);
    EXPECT_EQ(width, c.width) << c.id;
    EXPECT_EQ(height, c.height) << c.id;
    EXPECT_EQ(bits, c.bits) << c.id;
  }
}

// Checks presence only; a failure prints the numeric id.
TEST_F(PluginResourcesTest, EveryNamedPictureAndIconIsThere) {
  for (WORD id : {IDB_DOCUI_GENERAL, IDB_DOCUI_ECONOMY, IDB_DOCUI_PHOTO, IDB_DOCUI_PRESENTATION, IDB_DOCUI_BOOKLET,
                  IDB_DOCUI_TWO_SIDED, IDB_FEATURE_PORTRAIT, IDB_FEATURE_LANDSCAPE, IDB_FEATURE_ONE_SIDED,
                  IDB_FEATURE_TWO_SIDED, IDB_FEATURE_PAGES_PER_SHEET, IDB_FEATURE_QUALITY, IDB_FEATURE_MEDIA,
                  IDB_FEATURE_SOURCE, IDB_FEATURE_COLOR, IDB_FEATURE_GRAYSCALE, IDB_WM_COLOR_RED, IDB_WM_COLOR_YELLOW,
                  IDB_WM_COLOR_GREEN, IDB_WM_COLOR_CYAN, IDB_WM_COLOR_BLUE, IDB_IE_REDEYE_OFF, IDB_IE_REDEYE_ON,
                  IDB_IE_CONTRAST_1, IDB_IE_CONTRAST_4, IDB_IE_FLASH_1, IDB_IE_FLASH_4, IDB_IE_SHARPNESS_1,
                  IDB_IE_SHARPNESS_4, IDB_IE_SMOOTHING_1, IDB_IE_SMOOTHING_4, IDB_IE_SHARPSENSE_OFF,
                  IDB_IE_SHARPSENSE_ON})
    EXPECT_FALSE(Bytes(RT_BITMAP, id).empty()) << id;
  // The ids name icon groups. The single images of a group are RT_ICON resources with ids of their
  // own.
  for (WORD id : {IDI_COLOR_SETTINGS, IDI_CONSTRAINT_WARNING, IDI_PAGE_KIND_MARK})
    EXPECT_FALSE(Bytes(RT_GROUP_ICON, id).empty()) << id;
  EXPECT_FALSE(Bytes(RT_VERSION, 1).empty());
}

// Walks each job from front to back: zero bytes, reset and language switch, two counted PML
// requests, then reset and exit.
TEST_F(PluginResourcesTest, SwitchOffJobsAreWholePclJobsWithTwoPmlRequests) {
  struct Case {
    WORD id;
    // The length follows from the parts: 3592 zeros, a 40-byte head, 6 + 14 and 6 + 13 bytes for
    // the requests and an 11-byte tail make 3682. A second request of 15 bytes gives 3684.
    size_t length;
    size_t second_request;
  } cases[] = {{IDR_AUTO_OFF_FALSE, 3682, 13}, {IDR_AUTO_OFF_TRUE, 3684, 15}};
  std::string first_requests[2];
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string job = Bytes(MAKEINTRESOURCEW(RT_KV_DEVICE_JOB), c.id);
    ASSERT_EQ(job.size(), c.length);
    EXPECT_EQ(job.find_first_not_of('\0'), 3592u);
    const std::string uel = "\x1b%-12345X";
    // The literal is split before E because "\x1bE" would be read as one longer hex escape.
    const std::string head = "\x1b" "E" + uel + "@PJL ENTER LANGUAGE=PCL3GUI\r\n";
    ASSERT_EQ(job.compare(3592, head.size(), head), 0);
    size_t at = 3592 + head.size();
    size_t lengths[2] = {0, 0};
    for (size_t& length : lengths) {
      ASSERT_EQ(job.compare(at, 3, "\x1b&b"), 0);
      const size_t w = job.find('W', at);
      // The count is the text between "\x1b&b" and W: for "\x1b&b14W" the two characters "14" give
      // 14.
      length = std::stoul(job.substr(at + 3, w - at - 3));
      EXPECT_EQ(job.compare(w + 1, 4, "PML "), 0);
      if (&length == &lengths[0]) first_requests[n] = job.substr(w + 1, length);
      // The count covers only the bytes after W, so the next request starts right behind them.
      at = w + 1 + length;
    }
    EXPECT_EQ(lengths[0], 14u);
    EXPECT_EQ(lengths[1], c.second_request);
    // Compares everything that remains, so stray bytes after the tail would fail too.
    EXPECT_EQ(job.substr(at), "\x1b" "E" + uel);
    ++n;
  }
  // Both jobs open with the same request; the difference in length lies in the second one.
  EXPECT_EQ(first_requests[0], first_requests[1]);
}

}  // namespace
