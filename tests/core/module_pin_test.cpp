// The module's pin on itself: taken at load, dropped by the watcher after a whole period
// without a plug-in call or as soon as the loading thread has ended.
#include <gtest/gtest.h>

#include <chrono>

#include "core/plugin_module.h"
#include "platform/host/clock.h"
#include "platform/host/modules.h"
#include "platform/printoem.h"
#include "platform/threads.h"

namespace {

using kv::host::AdvanceClock;
using kv::host::ModuleRefCount;
using kvtest::WaitForModuleRefCount;

constexpr auto kLimit = std::chrono::milliseconds(10000);

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
KV_DEFINE_GUID(kClsidOemUi, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);

IPrintOemUI2* CreatePlugin(HMODULE module) {
  kvtest::PluginExports exports = kvtest::GetExports(module);
  IClassFactory* factory = nullptr;
  if (!exports.DllGetClassObject ||
      FAILED(exports.DllGetClassObject(kClsidOemUi, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
    return nullptr;
  IPrintOemUI2* plugin = nullptr;
  factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin));
  factory->Release();
  return plugin;
}

// A marking call.
void Call(IPrintOemUI2* plugin) {
  DWORD value = 0;
  DWORD needed = 0;
  ASSERT_EQ(plugin->GetInfo(OEMGI_GETVERSION, &value, sizeof(value), &needed), S_OK);
}

class ModulePinTest : public testing::Test {
 protected:
  kv::host::ScopedManualClock clock_;
};

TEST_F(ModulePinTest, ModuleNeverCalledDropsItsPinAfterOnePeriod) {
  HMODULE module = kvtest::LoadPlugin();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(ModuleRefCount(module), 2) << "the pin is the module's second reference";

  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  AdvanceClock(999);
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  EXPECT_EQ(ModuleRefCount(module), 2) << "released before the period ended";

  AdvanceClock(1);
  EXPECT_TRUE(WaitForModuleRefCount(module, 1, kLimit));
  FreeLibrary(module);
  EXPECT_EQ(ModuleRefCount(module), 0);
}

TEST_F(ModulePinTest, CallsInEveryPeriodKeepThePinUntilAPeriodWithout) {
  HMODULE module = kvtest::LoadPlugin();
  ASSERT_NE(module, nullptr);
  IPrintOemUI2* plugin = CreatePlugin(module);
  ASSERT_NE(plugin, nullptr);

  // A call in the middle of each period.
  for (int period = 0; period < 4; ++period) {
    ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
    AdvanceClock(500);
    Call(plugin);
    AdvanceClock(500);
    ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit)) << "period " << period;
    EXPECT_EQ(ModuleRefCount(module), 2) << "period " << period;
  }

  // The last call was half a period ago; the first whole period without one ends the pin.
  AdvanceClock(999);
  ASSERT_TRUE(kv::host::WaitForTimedWaiters(1, kLimit));
  EXPECT_EQ(ModuleRefCount(module), 2);
  AdvanceClock(1);
  EXPECT_TRUE(WaitForModuleRefCount(module, 1, kLimit));

  plugin->Release();
  FreeLibrary(module);
  EXPECT_EQ(ModuleRefCount(module), 0);
}

TEST_F(ModulePinTest, PinGoesWhenTheLoadingThreadEndsEvenWhileBusy) {
  struct Loaded {
    HMODULE module = nullptr;
    bool called = false;
  } loaded;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID param) -> DWORD {
        auto* l = static_cast<Loaded*>(param);
        l->module = kvtest::LoadPlugin();
        if (IPrintOemUI2* plugin = l->module ? CreatePlugin(l->module) : nullptr) {
          DWORD value = 0;
          DWORD needed = 0;
          l->called = plugin->GetInfo(OEMGI_GETVERSION, &value, sizeof(value), &needed) == S_OK;
          plugin->Release();
        }
        return 0;
      },
      &loaded, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  ASSERT_NE(loaded.module, nullptr);
  EXPECT_TRUE(loaded.called);

  // No virtual time passes: the end of the thread alone releases the pin.
  EXPECT_TRUE(WaitForModuleRefCount(loaded.module, 1, kLimit));
  FreeLibrary(loaded.module);
  EXPECT_EQ(ModuleRefCount(loaded.module), 0);
}

}  // namespace
