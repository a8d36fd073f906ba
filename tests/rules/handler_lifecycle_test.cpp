// The handler's construction and destruction: the fields that do not start at zero, the
// warning icon taken from this module's resources, and what the handler frees.
#include <gtest/gtest.h>

#include <vector>

#include "core/module_entry.h"
#include "platform/windows.h"
#include "rules/feature_ui_handler.h"
#include "tests/platform/loader_test_support.h"

namespace {

TEST(HandlerLifecycle, StartsWithItsDefaultsAndTheModulesWarningIcon) {
  HMODULE module = LoadLibraryExW(kvtest::BuiltModuleW("KVDRVUI.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HINSTANCE saved = g_hModule;
  g_hModule = module;
  {
    CFeatureUIHandler handler;
    EXPECT_NE(handler.m_hWarningIcon, nullptr);
    EXPECT_EQ(handler.m_iHighestTabShown, -1);
    EXPECT_EQ(handler.m_Snapshot.autoDuplexScaling, 1);
    EXPECT_EQ(handler.m_lOptimizeFor, 1);
    EXPECT_EQ(handler.m_lOptimizeForSaved, 1);
    EXPECT_EQ(handler.m_dwDuplexAllowed, 1u);
    EXPECT_EQ(handler.m_pOemCUIPParam, nullptr);
    EXPECT_EQ(handler.m_pWorking, nullptr);
    EXPECT_EQ(handler.m_Working.dmHeader.dwSize, 0u);
  }
  g_hModule = saved;
  FreeLibrary(module);
}

TEST(HandlerLifecycle, ReleasesItsListsAndTheSliderOptions) {
  std::vector<HLOCAL> blocks;
  auto block = [&](SIZE_T bytes) {
    blocks.push_back(LocalAlloc(LPTR, bytes));
    return blocks.back();
  };
  {
    CFeatureUIHandler handler;
    EXPECT_EQ(handler.m_hWarningIcon, nullptr);  // no module: no icon, and nothing to destroy
    for (int i = 0; i < 3; ++i) handler.AppendListRecord(static_cast<ColorAdjustItem*>(block(sizeof(ColorAdjustItem))));
    handler.AppendListRecord(nullptr);
    handler.m_pHueWiseValues = static_cast<ColorAdjustValue*>(block(sizeof(ColorAdjustValue)));
    handler.m_pHueWiseValues->pNext = static_cast<ColorAdjustValue*>(block(sizeof(ColorAdjustValue)));
    handler.m_ppszSliderOptions = static_cast<LPWSTR*>(block(2 * sizeof(LPWSTR)));
    handler.m_ppszSliderOptions[1] = static_cast<LPWSTR>(block(8));
    handler.m_cSliderOptions = 2;
    for (HLOCAL b : blocks) ASSERT_NE(LocalFlags(b), static_cast<UINT>(LMEM_INVALID_HANDLE));
  }
  // Freed blocks are no longer the local heap's.
  for (HLOCAL b : blocks) EXPECT_EQ(LocalFlags(b), static_cast<UINT>(LMEM_INVALID_HANDLE));
}

}  // namespace
