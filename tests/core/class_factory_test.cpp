// The module's COM exports and its one class factory, through the built module.
#include <gtest/gtest.h>

#include "core/plugin_module.h"
#include "platform/host/clock.h"
#include "platform/printoem.h"

namespace {

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
KV_DEFINE_GUID(kClsidOemUi, 0xABCE80D7, 0x9F46, 0x11D1, 0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC);
// {91723892-45D2-48E2-9EC9-562379DAF992}
KV_DEFINE_GUID(kClsidOemPtProvider, 0x91723892, 0x45D2, 0x48E2, 0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92);
// Some other class.
KV_DEFINE_GUID(kClsidOther, 0x4D36E979, 0xE325, 0x11CE, 0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18);

// An outer object for aggregation requests; never called.
struct OuterObject : IUnknown {
  // The counts are constants and nothing is ever deleted, so a test can keep this object on its
  // stack.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

enum class Built { kPlugin, kProvider, kNothing };

// Asks for one interface and gives the gained reference back at once, so the object's count is the
// same before and after. Success with a null pointer counts as a refusal.
template <class T>
bool Answers(IUnknown* object, REFIID iid) {
  T* p = nullptr;
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&p))) || !p) return false;
  p->Release();
  return true;
}

// Needs exactly one of the two interfaces. An object that answers both, or neither, comes out as
// kNothing and so fails a comparison with kPlugin or kProvider.
Built KindOf(IUnknown* object) {
  bool plugin = Answers<IPrintOemUI2>(object, IID_IPrintOemUI2);
  bool provider = Answers<IPrintOemPrintTicketProvider>(object, IID_IPrintOemPrintTicketProvider);
  if (plugin && !provider) return Built::kPlugin;
  if (provider && !plugin) return Built::kProvider;
  return Built::kNothing;
}

class PluginModuleTest : public testing::Test {
 protected:
  // Each test loads the module anew. A failed assertion here skips the test body, but TearDown
  // still runs, which is why it checks module_ for null.
  void SetUp() override {
    module_ = kvtest::LoadPlugin();
    ASSERT_NE(module_, nullptr);
    exports_ = kvtest::GetExports(module_);
    ASSERT_NE(exports_.DllGetClassObject, nullptr);
    ASSERT_NE(exports_.DllCanUnloadNow, nullptr);
  }
  void TearDown() override {
    if (module_) {
      EXPECT_TRUE(kvtest::UnloadPlugin(module_));
    }
  }

  // The returned pointer carries a reference that the test must release. A failed request is
  // recorded as a test failure and leaves the pointer null unless the export wrote to it.
  IClassFactory* Factory(REFCLSID clsid) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(exports_.DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }

  kv::host::ScopedManualClock clock_;  // keeps the watcher still until TearDown drives it
  HMODULE module_ = nullptr;
  kvtest::PluginExports exports_;
};

TEST_F(PluginModuleTest, UnknownClassIsNotAvailable) {
  // The second request pairs an unknown class with IID_IUnknown, an interface the factory does
  // answer, so the class alone decides the refusal.
  void* out = reinterpret_cast<void*>(this);
  EXPECT_EQ(exports_.DllGetClassObject(kClsidOther, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(exports_.DllGetClassObject(GUID_NULL, IID_IUnknown, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK);
}

TEST_F(PluginModuleTest, FactoryAnswersOnlyItsOwnInterfaces) {
  for (REFCLSID clsid : {kClsidOemUi, kClsidOemPtProvider}) {
    IUnknown* unknown = nullptr;
    ASSERT_EQ(exports_.DllGetClassObject(clsid, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // Both pointers must be the same address, since the next checks treat them as two references
    // to one object.
    EXPECT_EQ(static_cast<IUnknown*>(factory), unknown);

    // Starts as a non-null value so that null afterwards proves the failing call cleared it; the
    // same is done before the next request.
    void* out = reinterpret_cast<void*>(this);
    EXPECT_EQ(factory->QueryInterface(IID_IPrintOemUI2, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(this);
    EXPECT_EQ(exports_.DllGetClassObject(clsid, IID_IPrintOemUI2, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // A factory is not an object the module counts.
    EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK);
    // Two references are held, one from DllGetClassObject and one from QueryInterface. The count
    // goes 2, 1, 0, so the refused requests above may not leave a reference on this factory.
    EXPECT_EQ(factory->Release(), 1u);
    EXPECT_EQ(unknown->Release(), 0u);
  }
}

TEST_F(PluginModuleTest, AggregationIsRefused) {
  IClassFactory* factory = Factory(kClsidOemUi);
  ASSERT_NE(factory, nullptr);
  OuterObject outer;
  void* out = nullptr;
  // IID_IUnknown is the interface COM permits when aggregating, so the refusal must come from the
  // outer object and not from the interface asked for.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK) << "nothing was built";
  factory->Release();
}

TEST_F(PluginModuleTest, ServerLockHoldsTheModule) {
  IClassFactory* factory = Factory(kClsidOemPtProvider);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  // The factory goes away while its two locks stand, which shows that the locks belong to the
  // module.
  factory->Release();
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_FALSE);
  // A factory of the other class undoes the locks, so both classes share one count: 2 after the
  // locks, 1 after the first unlock (still S_FALSE), 0 after the second.
  factory = Factory(kClsidOemUi);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK);
  factory->Release();
}

// One request and its outcome. The GUIDs are held by pointer, so they must outlive the parameter
// list, as the namespace-scope constants do.
struct CreateCase {
  const char* name;
  const CLSID* clsid;
  const IID* iid;
  HRESULT hr;
  Built built;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateInstanceTest : public PluginModuleTest, public testing::WithParamInterface<CreateCase> {};

// The interface decides what is built, not the class: PtUnknown asks for IUnknown under the
// provider's class and still gets the plug-in, while UiProvider gets the provider under the
// plug-in's class.
TEST_P(CreateInstanceTest, BuildsThePluginFirstAndTheProviderOnlyWhenRefused) {
  const CreateCase& c = GetParam();
  IClassFactory* factory = Factory(*c.clsid);
  ASSERT_NE(factory, nullptr);
  // A non-null start value makes the null check for refused cases meaningful.
  IUnknown* object = reinterpret_cast<IUnknown*>(this);
  EXPECT_EQ(factory->CreateInstance(nullptr, *c.iid, reinterpret_cast<void**>(&object)), c.hr);
  // Released before the object is examined, so the object has to live without its factory, and the
  // unload answers below depend on the object alone.
  factory->Release();
  if (c.built == Built::kNothing) {
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK) << "a refused object was left alive";
    return;
  }
  ASSERT_NE(object, nullptr);
  // KindOf leaves the reference count as it was, so the Release below can still expect zero.
  EXPECT_EQ(KindOf(object), c.built);
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(object->Release(), 0u) << "the caller's reference is the only one";
  EXPECT_EQ(exports_.DllCanUnloadNow(), S_OK);
}

// The lambda turns each name into part of the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EachInterfaceUnderEachClass, CreateInstanceTest,
    testing::Values(CreateCase{"UiUnknown", &kClsidOemUi, &IID_IUnknown, S_OK, Built::kPlugin},
                    CreateCase{"UiOemUI", &kClsidOemUi, &IID_IPrintOemUI, S_OK, Built::kPlugin},
                    CreateCase{"UiOemUI2", &kClsidOemUi, &IID_IPrintOemUI2, S_OK, Built::kPlugin},
                    CreateCase{"UiProvider", &kClsidOemUi, &IID_IPrintOemPrintTicketProvider, S_OK,
                               Built::kProvider},
                    CreateCase{"UiClassFactory", &kClsidOemUi, &IID_IClassFactory, E_NOINTERFACE, Built::kNothing},
                    CreateCase{"PtUnknown", &kClsidOemPtProvider, &IID_IUnknown, S_OK, Built::kPlugin},
                    CreateCase{"PtOemUI2", &kClsidOemPtProvider, &IID_IPrintOemUI2, S_OK, Built::kPlugin},
                    CreateCase{"PtProvider", &kClsidOemPtProvider, &IID_IPrintOemPrintTicketProvider, S_OK,
                               Built::kProvider},
                    CreateCase{"PtDriverUI", &kClsidOemPtProvider, &IID_IPrintOemDriverUI, E_NOINTERFACE,
                               Built::kNothing}),
    [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

}  // namespace
