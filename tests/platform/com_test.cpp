// The COM run time: apartments, the class table and its errors, GUIDs, task memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/kvcomtest/kvcomtest_ids.h"
#include "platform/com.h"
#include "platform/host/com.h"
#include "platform/host/modules.h"
#include "platform/host/registry.h"
#include "platform/modules.h"
#include "platform/registry.h"

namespace {

// Exercises the COM run time from thread initialisation through class lookup to GUIDs and task
// memory. TestFactory and TestObject expose their reference counts and the number of live objects,
// so a leak or a missing AddRef shows as a wrong number right after the step that caused it.
// Initialisation belongs to a thread while the class table is shared by the process, so tests that
// need an uninitialised caller run it on a new thread. Both fixtures initialise COM first and
// uninitialise it last, with the checks for leftover references or a still loaded server in
// between.
KV_DEFINE_GUID(CLSID_Test, 0x6B1F0A52, 0x1C3D, 0x4E8F, 0x9A, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD);
KV_DEFINE_GUID(CLSID_Other, 0x6B1F0A53, 0x1C3D, 0x4E8F, 0x9A, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD);
KV_DEFINE_GUID(CLSID_Unknown, 0x6B1F0A54, 0x1C3D, 0x4E8F, 0x9A, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD);
KV_DEFINE_GUID(IID_Unsupported, 0x6B1F0A55, 0x1C3D, 0x4E8F, 0x9A, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD);

// A recognisable non-null value that is never dereferenced. An out pointer that starts with it and
// ends as null was cleared by the call.
void* const kSentinel = reinterpret_cast<void*>(0x1234);

// An object that counts itself among the live objects of its factory.
class TestObject final : public IUnknown {
 public:
  explicit TestObject(std::atomic<int>* live) : live_(live) { ++*live_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // IUnknown is the one interface offered, so a request for another takes the failure path,
    // which must also clear the out pointer.
    if (!IsEqualIID(riid, IID_IUnknown)) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because refs_ is gone after the delete, and each thread
    // gets the value of its own decrement, so just one of them sees zero.
    const ULONG n = --refs_;
    if (n == 0) {
      --*live_;
      delete this;
    }
    return n;
  }
  ULONG refs() const { return refs_; }

 private:
  // Starts with the creator's reference, which TestFactory::CreateInstance gives up once the
  // caller has its own.
  std::atomic<ULONG> refs_{1};
  // Points to the factory's counter, so the factory must outlive the objects it makes.
  std::atomic<int>* live_;
};

// A class factory owned by the test (it starts with the test's reference and is never
// deleted by Release), so that its count can be read after every step.
class TestFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // Both interfaces are answered with the same address, which lets tests compare a returned
    // pointer with the factory itself.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // Lets a test pick the error that creation reports; it is checked before an object exists, so
    // live stays unchanged.
    if (FAILED(create_result)) return create_result;
    auto* object = new TestObject(&live);
    const HRESULT hr = object->QueryInterface(riid, ppv);
    // Drops the creation reference. After a successful QueryInterface the count goes from 2 to 1
    // and the caller owns the object; after a refused one it goes from 1 to 0 and the object
    // deletes itself.
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  // Begins with the test's own reference, so a factory held once by the class table reads 2 and
  // one that is free again reads 1.
  std::atomic<ULONG> refs{1};
  std::atomic<int> live{0};
  HRESULT create_result = S_OK;
};

// Runs `body` on a thread of its own, whose apartment state starts fresh.
template <typename F>
void OnNewThread(F body) {
  std::thread t(body);
  // Joining here keeps anything that the body captured by reference alive for the whole run of the
  // thread.
  t.join();
}

// Whether the calling thread may use COM, told by a lookup of a class nobody registers.
bool ThreadCanUseCom() {
  void* p = nullptr;
  // Two failures are told apart: an initialised thread gets as far as not finding the class, an
  // uninitialised one is turned away first. Nothing is found, so there is nothing to release.
  return CoGetClassObject(CLSID_Unknown, CLSCTX_ALL, nullptr, IID_IClassFactory, &p) != CO_E_NOTINITIALIZED;
}

// ---- apartments ----

enum class Op { Init, InitSta, InitMta, InitReserved, Uninit, ExpectUsable, ExpectUnusable };
// The expected result matters for the Init operations alone; the other steps ignore it.
struct Step {
  Op op;
  HRESULT expected = S_OK;
};

struct ApartmentCase {
  const char* name;
  std::vector<Step> steps;
};

TEST(ComApartment, ResultsFollowThePerThreadCount) {
  const std::vector<ApartmentCase> cases = {
      {"repeat of the same model is counted",
       {{Op::Init, S_OK}, {Op::InitSta, S_FALSE}, {Op::Uninit}, {Op::ExpectUsable}, {Op::Uninit},
        {Op::ExpectUnusable}}},
      {"multithreaded repeat is counted too",
       {{Op::InitMta, S_OK}, {Op::InitMta, S_FALSE}, {Op::Uninit}, {Op::ExpectUsable}, {Op::Uninit},
        {Op::ExpectUnusable}}},
      {"other model is refused and not counted",
       {{Op::InitMta, S_OK}, {Op::InitSta, RPC_E_CHANGED_MODE}, {Op::Init, RPC_E_CHANGED_MODE}, {Op::Uninit},
        {Op::ExpectUnusable}}},
      {"model is free again once balanced",
       {{Op::InitSta, S_OK}, {Op::Uninit}, {Op::InitMta, S_OK}, {Op::ExpectUsable}, {Op::Uninit}}},
      {"uninitialising too often is harmless",
       {{Op::Uninit}, {Op::ExpectUnusable}, {Op::InitSta, S_OK}, {Op::Uninit}, {Op::Uninit}, {Op::InitMta, S_OK},
        {Op::Uninit}}},
      {"reserved pointer is refused", {{Op::InitReserved, E_INVALIDARG}, {Op::ExpectUnusable}}},
  };
  for (const ApartmentCase& c : cases) {
    // A new thread for each case starts the count at zero. Refused calls are shown not to count by
    // the number of Uninit steps: after one accepted and two refused initialisations, a single
    // Uninit already makes the thread unusable.
    OnNewThread([&] {
      // Its address is simply a non-null value for the reserved parameter.
      int dummy = 0;
      for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(i));
        const Step& s = c.steps[i];
        switch (s.op) {
          case Op::Init: EXPECT_EQ(CoInitialize(nullptr), s.expected); break;
          case Op::InitSta: EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), s.expected); break;
          case Op::InitMta: EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), s.expected); break;
          case Op::InitReserved: EXPECT_EQ(CoInitializeEx(&dummy, COINIT_MULTITHREADED), s.expected); break;
          case Op::Uninit: CoUninitialize(); break;
          case Op::ExpectUsable: EXPECT_TRUE(ThreadCanUseCom()); break;
          case Op::ExpectUnusable: EXPECT_FALSE(ThreadCanUseCom()); break;
        }
      }
    });
  }
}

TEST(ComApartment, ThreadsChooseTheirModelsIndependently) {
  // The additional flag does not change the model, so the plain CoInitialize below counts as a
  // repeat and gives S_FALSE.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
  OnNewThread([] {
    EXPECT_FALSE(ThreadCanUseCom());
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  });
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // Two calls because two initialisations were counted: S_FALSE has to be balanced just like S_OK.
  CoUninitialize();
  CoUninitialize();
}

// ---- the class table ----

class ComClassTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  // The order matters. Registrations are withdrawn before the counts are read, because the table
  // still holds references until then, and CoUninitialize comes last, because an uninitialised
  // thread may not revoke.
  void TearDown() override {
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    kv::host::UnregisterClassFactory(CLSID_Test);
    kv::host::UnregisterClassFactory(CLSID_Other);
    EXPECT_EQ(factory_.refs, 1u) << "the table keeps no reference once revoked";
    EXPECT_EQ(factory_.live, 0) << "every created object was released";
    CoUninitialize();
  }

  // Registers a factory and remembers the cookie, so that TearDown can revoke what a test leaves
  // behind. A factory local to a test must be revoked in the test body instead, since it is gone
  // when TearDown runs.
  DWORD Register(TestFactory* f, DWORD context = CLSCTX_INPROC_SERVER, DWORD flags = REGCLS_MULTIPLEUSE,
                 REFCLSID clsid = CLSID_Test) {
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, f, context, flags, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    cookies_.push_back(cookie);
    return cookie;
  }
  void Revoke(DWORD cookie) {
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Forgotten here, so TearDown does not revoke the cookie a second time.
    std::erase(cookies_, cookie);
  }

  TestFactory factory_;
  std::vector<DWORD> cookies_;
};

TEST_F(ComClassTable, CreatedObjectCarriesOneReferenceAndTheFactoryIsReturned) {
  const DWORD cookie = Register(&factory_);
  // The test's own reference and the one held by the table.
  EXPECT_EQ(factory_.refs, 2u);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_NE(object, nullptr);
  // The cast is valid because this factory creates nothing but TestObject.
  EXPECT_EQ(static_cast<TestObject*>(object)->refs(), 1u);
  EXPECT_EQ(factory_.refs, 2u) << "the factory lent for the creation is released";
  EXPECT_EQ(factory_.live, 1);
  object->Release();
  EXPECT_EQ(factory_.live, 0);

  IClassFactory* cf = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&cf)),
            S_OK);
  EXPECT_EQ(cf, &factory_);
  // The test's reference, the table's, and the one that came with cf.
  EXPECT_EQ(factory_.refs, 3u);
  cf->Release();

  Revoke(cookie);
  EXPECT_EQ(factory_.refs, 1u);
  void* p = kSentinel;
  EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_ALL, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
  // The cookie was used up by the first revocation.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
}

TEST_F(ComClassTable, FailuresClearTheOutPointerAndLeakNothing) {
  Register(&factory_);
  TestFactory unavailable;
  unavailable.create_result = CLASS_E_CLASSNOTAVAILABLE;
  Register(&unavailable, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, CLSID_Other);
  IUnknown* const outer = &factory_;  // any object will do as the outer one
  struct Case {
    const char* name;
    REFCLSID clsid;
    IUnknown* outer;
    REFIID iid;
    HRESULT expected;
  } cases[] = {
      {"unknown class", CLSID_Unknown, nullptr, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"object lacks the interface", CLSID_Test, nullptr, IID_Unsupported, E_NOINTERFACE},
      {"factory refuses aggregation", CLSID_Test, outer, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"factory's own failure passes through", CLSID_Other, nullptr, IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE},
  };
  // Each row starts from the sentinel, so a null afterwards shows that this very call cleared the
  // pointer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = kSentinel;
    EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, CLSCTX_INPROC_SERVER, c.iid, &p), c.expected);
    EXPECT_EQ(p, nullptr);
  }
  void* p = kSentinel;
  EXPECT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_Unsupported, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);

  // With no place for the result, the two functions report different errors: E_POINTER here and
  // E_INVALIDARG for the lookup.
  EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, nullptr), E_INVALIDARG);
  // Starts non-zero, so the later 0 shows that the refused registration cleared it.
  DWORD cookie = 77;
  EXPECT_EQ(CoRegisterClassObject(CLSID_Test, nullptr, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            E_INVALIDARG);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(CoRegisterClassObject(CLSID_Test, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(factory_.refs, 2u) << "a refused registration takes no reference";

  // Iterates over a copy, because Revoke erases from cookies_ and would invalidate the iterators
  // of the loop. It has to happen here, since the second factory ends with this test.
  for (DWORD c : std::vector<DWORD>(cookies_)) Revoke(c);
  EXPECT_EQ(unavailable.refs, 1u);
}

TEST_F(ComClassTable, RegistrationIsFoundOnlyInItsContext) {
  Register(&factory_, CLSCTX_LOCAL_SERVER);
  struct Case {
    DWORD context;
    HRESULT expected;
  } cases[] = {
      {CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {CLSCTX_INPROC, REGDB_E_CLASSNOTREG},
      {CLSCTX_LOCAL_SERVER, S_OK},
      {CLSCTX_ALL, S_OK},
  };
  // A lookup succeeds if its context includes the one registered: CLSCTX_ALL contains the local
  // server, CLSCTX_INPROC does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, c.context, IID_IUnknown, reinterpret_cast<void**>(&p)),
              c.expected);
    // The failing rows leave p null; the successful ones must give their object back, or TearDown
    // finds it still alive.
    if (p) p->Release();
  }
}

TEST_F(ComClassTable, SingleUseObjectLeavesViewAfterOneLookup) {
  const DWORD cookie = Register(&factory_, CLSCTX_INPROC_SERVER, REGCLS_SINGLEUSE);
  IClassFactory* cf = nullptr;
  // The first lookup uses up the registration; the same request below then reports an unregistered
  // class. The table entry itself remains until it is revoked.
  ASSERT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&cf)),
            S_OK);
  cf->Release();
  void* p = kSentinel;
  EXPECT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &p),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
  Revoke(cookie);  // still revocable
}

TEST_F(ComClassTable, LatestRegistrationWinsAndTheEarlierReturnsWhenRevoked) {
  TestFactory later;
  Register(&factory_);
  const DWORD later_cookie = Register(&later);
  // Returns the address after giving back its reference. That is enough for a comparison, and the
  // pointer stays valid because the test owns both factories.
  auto current = [] {
    IClassFactory* cf = nullptr;
    EXPECT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&cf)),
              S_OK);
    if (cf) cf->Release();
    return cf;
  };
  EXPECT_EQ(current(), &later);
  Revoke(later_cookie);
  EXPECT_EQ(current(), &factory_);
  // The table must have let go before this local factory ends with the test.
  EXPECT_EQ(later.refs, 1u);
}

TEST_F(ComClassTable, HostStandInServesEveryContextBehindInProcessRegistrations) {
  EXPECT_FALSE(kv::host::RegisterClassFactory(CLSID_Test, nullptr));
  ASSERT_TRUE(kv::host::RegisterClassFactory(CLSID_Test, &factory_));
  EXPECT_EQ(factory_.refs, 2u);
  for (DWORD context : {DWORD{CLSCTX_INPROC_SERVER}, DWORD{CLSCTX_LOCAL_SERVER}, DWORD{23}}) {
    IUnknown* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&p)), S_OK);
    if (p) p->Release();
  }

  TestFactory in_process;
  const DWORD cookie = Register(&in_process);
  IClassFactory* cf = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&cf)),
            S_OK);
  EXPECT_EQ(cf, &in_process);
  cf->Release();
  Revoke(cookie);

  TestFactory replacement;
  ASSERT_TRUE(kv::host::RegisterClassFactory(CLSID_Test, &replacement));
  EXPECT_EQ(factory_.refs, 1u) << "the replaced stand-in is released";
  EXPECT_EQ(replacement.refs, 2u);
  EXPECT_TRUE(kv::host::UnregisterClassFactory(CLSID_Test));
  EXPECT_EQ(replacement.refs, 1u);
  EXPECT_FALSE(kv::host::UnregisterClassFactory(CLSID_Test));
}

TEST_F(ComClassTable, UninitialisedThreadIsRefusedEvenForKnownClasses) {
  ASSERT_TRUE(kv::host::RegisterClassFactory(CLSID_Test, &factory_));
  const DWORD cookie = Register(&factory_);
  OnNewThread([&] {
    void* p = kSentinel;
    EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_ALL, IID_IUnknown, &p), CO_E_NOTINITIALIZED);
    EXPECT_EQ(p, nullptr);
    p = kSentinel;
    EXPECT_EQ(CoGetClassObject(CLSID_Test, CLSCTX_ALL, nullptr, IID_IClassFactory, &p), CO_E_NOTINITIALIZED);
    EXPECT_EQ(p, nullptr);
    DWORD c = 0;
    EXPECT_EQ(CoRegisterClassObject(CLSID_Other, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &c),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_NOTINITIALIZED);
  });
  EXPECT_EQ(factory_.refs, 3u);
}

TEST_F(ComClassTable, TableIsSharedAndSafeAcrossThreads) {
  Register(&factory_);
  constexpr int kThreads = 8;
  constexpr int kRounds = 200;
  std::vector<std::thread> threads;
  // Created at its final size, because the atomic counters make a factory impossible to move or
  // copy.
  std::vector<TestFactory> own(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // A failed ASSERT leaves just this lambda, and the other threads go on.
      ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
      GUID clsid = CLSID_Other;
      // Gives each thread a class of its own, so the threads share the table but not their
      // entries: thread 0 uses CLSID_Other itself, thread 7 has Data1 0x6B1F0A5A.
      clsid.Data1 += static_cast<DWORD>(t);
      for (int i = 0; i < kRounds; ++i) {
        IUnknown* p = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_Test, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&p)),
                  S_OK);
        if (p) p->Release();
        DWORD cookie = 0;
        EXPECT_EQ(CoRegisterClassObject(clsid, &own[t], CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
        EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
      }
      CoUninitialize();
    });
  }
  for (auto& th : threads) th.join();
  // One reference from the test and one from its registration: 1600 creations on eight threads
  // left none over.
  EXPECT_EQ(factory_.refs, 2u);
  for (const TestFactory& f : own) EXPECT_EQ(f.refs, 1u);
}

// ---- in-process servers named in the registry ----

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Widen copies one unit for each char, so the module directory must be plain ASCII. It is joined
// to the file name at compile time and therefore has to be a string literal.
const std::u16string kServerPath = Widen(KV_BUILD_MODULE_DIR "/KVCOMTEST.DLL");

class ComInprocServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before RegisterServer, so that the keys are written to the in-memory registry.
    kv::host::UseInMemoryRegistry();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    RegisterServer(CLSID_KvComTest, kServerPath);
  }
  // Unloading is requested before the check and before COM is uninitialised. It works only if the
  // test has released all objects and factories of the server, so a forgotten Release shows up
  // here.
  void TearDown() override {
    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleW(kServerPath.c_str()), nullptr) << "the server is unloaded once unused";
    CoUninitialize();
    kv::host::UseInMemoryRegistry();
  }

  // Writes the class's InprocServer32 key; a null path leaves its default value unset.
  static void RegisterServer(REFCLSID clsid, const std::optional<std::u16string>& path) {
    // 38 characters for the GUID in braces and one for the terminator.
    WCHAR guid[39];
    StringFromGUID2(clsid, guid, 39);
    const std::u16string key = std::u16string(u"SOFTWARE\\Classes\\CLSID\\") + guid + u"\\InprocServer32";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    if (path) {
      // A null value name sets the key's default value. The size is in bytes and includes the
      // terminator, so an empty path is still stored, with 2 bytes.
      ASSERT_EQ(RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()),
                               static_cast<DWORD>((path->size() + 1) * sizeof(WCHAR))),
                ERROR_SUCCESS);
    }
    // Four letters and the terminator at two bytes each make 10.
    RegSetValueExW(k, u"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"Both"), 10);
    RegCloseKey(k);
  }

  // Asks the server for its count of objects. -1 means that it is not loaded or lacks the export,
  // while 0 means loaded with no objects. GetModuleHandleW adds no reference, so asking does not
  // disturb the module counts under test.
  static long LiveObjects() {
    HMODULE m = GetModuleHandleW(kServerPath.c_str());
    if (m == nullptr) return -1;
    auto count = reinterpret_cast<long (*)()>(GetProcAddress(m, "KvComTestObjects"));
    return count ? count() : -1;
  }
};

TEST_F(ComInprocServer, ServerIsLoadedOnDemandAndFreedWhenItCanUnload) {
  // SetUp wrote the registry key and nothing more; the module must not be loaded until a class is
  // asked for.
  EXPECT_EQ(GetModuleHandleW(kServerPath.c_str()), nullptr);
  IUnknown* first = nullptr;
  IUnknown* second = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_KvComTest, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&first)),
            S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_KvComTest, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&second)),
            S_OK);
  HMODULE server = GetModuleHandleW(kServerPath.c_str());
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(kv::host::ModuleRefCount(server), 1) << "one reference, the class table's, however many objects";
  EXPECT_EQ(LiveObjects(), 2);

  // Two objects are alive at this point, so the request to free must leave the server in place.
  CoFreeUnusedLibraries();
  EXPECT_EQ(LiveObjects(), 2) << "objects keep their server";
  first->Release();
  second->Release();

  IClassFactory* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_KvComTest, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  // No object exists now, so the factory reference alone has to hold the module.
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(kServerPath.c_str()), server) << "a held class factory keeps its server";
  factory->Release();
  // With the last reference gone, this call does the unloading; the Release before it does not
  // have to.
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(kServerPath.c_str()), nullptr);

  // Asked again, the server comes back.
  IUnknown* again = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_KvComTest, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&again)),
            S_OK);
  EXPECT_EQ(LiveObjects(), 1);
  // Released but not yet unloaded: TearDown asks for that and checks it.
  again->Release();
}

// One class for each way a registry entry can fail, so the entries can exist side by side in a
// single test.
KV_DEFINE_GUID(CLSID_NoPath, 0x3E0C7F20, 0x5A2B, 0x4C6D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
KV_DEFINE_GUID(CLSID_EmptyPath, 0x3E0C7F21, 0x5A2B, 0x4C6D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
KV_DEFINE_GUID(CLSID_MissingFile, 0x3E0C7F22, 0x5A2B, 0x4C6D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
KV_DEFINE_GUID(CLSID_NotAServer, 0x3E0C7F23, 0x5A2B, 0x4C6D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);

TEST_F(ComInprocServer, LookupFailuresAreReported) {
  const std::u16string not_a_server = Widen(KV_BUILD_MODULE_DIR "/KVTESTMOD.DLL");  // exports no DllGetClassObject
  // Writes the key without a default value, unlike the next line, which stores an empty one. Both
  // must read as an unregistered class.
  RegisterServer(CLSID_NoPath, std::nullopt);
  RegisterServer(CLSID_EmptyPath, u"");
  RegisterServer(CLSID_MissingFile, u"C:\\Windows\\System32\\kvnothere.dll");
  RegisterServer(CLSID_NotAServer, not_a_server);
  RegisterServer(CLSID_KvComTestNotServed, kServerPath);
  struct Case {
    const char* name;
    const CLSID& clsid;
    DWORD context;
    const IID& iid;
    HRESULT expected;
  } cases[] = {
      {"no key", CLSID_Unknown, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"no default value", CLSID_NoPath, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"empty path", CLSID_EmptyPath, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"module missing", CLSID_MissingFile, CLSCTX_INPROC_SERVER, IID_IUnknown, CO_E_DLLNOTFOUND},
      {"module is no server", CLSID_NotAServer, CLSCTX_INPROC_SERVER, IID_IUnknown, CO_E_ERRORINDLL},
      {"server refuses the class", CLSID_KvComTestNotServed, CLSCTX_INPROC_SERVER, IID_IUnknown,
       CLASS_E_CLASSNOTAVAILABLE},
      {"object lacks the interface", CLSID_KvComTest, CLSCTX_INPROC_SERVER, IID_Unsupported, E_NOINTERFACE},
      {"not asked in process", CLSID_KvComTest, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  // The rows run from the missing key towards the finished object, each failing at a later stage.
  // The last one has a working server but asks for a local one, so the in-process entry must not
  // be used.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = kSentinel;
    EXPECT_EQ(CoCreateInstance(c.clsid, nullptr, c.context, c.iid, &p), c.expected);
    EXPECT_EQ(p, nullptr);
  }
  EXPECT_EQ(GetModuleHandleW(not_a_server.c_str()), nullptr) << "a module that is no server is not kept";
  // 0 and not -1: the server was loaded by the rows that reached it and stays loaded, while the
  // object whose interface was refused has been destroyed.
  EXPECT_EQ(LiveObjects(), 0);
}

// The module is not loaded at the start, so the eight threads may all try to load it together.
// However many loads take place, a single reference may remain, or one CoFreeUnusedLibraries in
// TearDown would not unload it.
TEST_F(ComInprocServer, ConcurrentFirstLoadsLeaveOneReference) {
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
      for (int i = 0; i < 50; ++i) {
        IUnknown* p = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_KvComTest, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&p)),
                  S_OK);
        if (p) p->Release();
      }
      CoUninitialize();
    });
  }
  for (auto& th : threads) th.join();
  HMODULE server = GetModuleHandleW(kServerPath.c_str());
  ASSERT_NE(server, nullptr);
  // All objects are released by now, but nobody has asked for unloading, so the table's reference
  // is still there.
  EXPECT_EQ(kv::host::ModuleRefCount(server), 1);
}

// ---- GUIDs ----

KV_DEFINE_GUID(kSample, 0x0123ABCD, 0x4567, 0x89EF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10);

TEST(ComGuid, RegistryFormRoundTrips) {
  // Longer than the 39 units needed, so that the unit after the terminator can be checked.
  WCHAR text[64];
  for (WCHAR& c : text) c = u'#';
  // The result counts the terminator: 38 characters and one more. In the text the first two bytes
  // of Data4, FE and DC, form the fourth group.
  ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(text[39], u'#') << "nothing written past the terminator";

  GUID back = GUID_NULL;
  EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_EQ(back, kSample);
  back = GUID_NULL;
  EXPECT_EQ(IIDFromString(u"{0123abcd-4567-89ef-fedc-ba9876543210}", &back), S_OK) << "either case is read";
  EXPECT_EQ(back, kSample);

  ASSERT_EQ(StringFromGUID2(IID_IUnknown, text, 64), 39);
  EXPECT_EQ(std::u16string(text), u"{00000000-0000-0000-C000-000000000046}");
}

TEST(ComGuid, ShortBufferGetsNothing) {
  WCHAR text[39];
  for (WCHAR& c : text) c = u'#';
  // One unit short: the characters would fit but the terminator would not, and then nothing at all
  // is written.
  EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0);
  for (WCHAR c : text) EXPECT_EQ(c, u'#');
  EXPECT_EQ(StringFromGUID2(kSample, nullptr, 39), 0);
}

TEST(ComGuid, MalformedTextIsRefused) {
  // Each text breaks one rule of the form. The plus sign in the last one matters because a general
  // number parser would accept it as a sign.
  const char16_t* cases[] = {
      u"",
      u"0123ABCD-4567-89EF-FEDC-BA9876543210",     // no braces
      u"{0123ABCD-4567-89EF-FEDC-BA9876543210",    // no closing brace
      u"{0123ABCD-4567-89EF-FEDC-BA9876543210}x",  // trailing text
      u"{0123ABCD-4567-89EF-FEDC-BA987654321G}",   // not hexadecimal
      u"{0123ABC-D4567-89EF-FEDC-BA9876543210}",   // dash out of place
      u"{0123ABCD-4567-89EF-FEDCBA9876543210}",    // dash missing
      u" {0123ABCD-4567-89EF-FEDC-BA9876543210}",  // leading blank
      u"{0123",
      u"{+123ABCD-4567-89EF-FEDC-BA9876543210}",
  };
  for (const char16_t* text : cases) {
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
    // Starts with a valid GUID, so the comparison with GUID_NULL shows that the failed call
    // cleared it.
    GUID g = kSample;
    EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING);
    EXPECT_EQ(g, GUID_NULL);
    g = kSample;
    // The same refusal as above, but this function reports it as an invalid argument.
    EXPECT_EQ(IIDFromString(text, &g), E_INVALIDARG);
    EXPECT_EQ(g, GUID_NULL);
  }
  GUID g = kSample;
  EXPECT_EQ(CLSIDFromString(nullptr, &g), S_OK) << "no text means the null GUID";
  EXPECT_EQ(g, GUID_NULL);
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD-4567-89EF-FEDC-BA9876543210}", nullptr), E_INVALIDARG);
}

TEST(ComGuid, NewGuidsAreRandomVersionFourUnlessAGeneratorIsSet) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 64; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
    // variant, which must be binary 10.
    EXPECT_EQ(g.Data3 >> 12, 4);
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    WCHAR text[39];
    StringFromGUID2(g, text, 39);
    seen.insert(text);
  }
  // The set drops duplicates, so 64 entries mean that no GUID came twice.
  EXPECT_EQ(seen.size(), 64u);

  // The top digit of Data3 in kSample is 8, so it is no version 4 GUID and can come only from this
  // generator.
  kv::host::SetGuidGenerator([] { return kSample; });
  GUID g = GUID_NULL;
  EXPECT_EQ(CoCreateGuid(&g), S_OK);
  EXPECT_EQ(g, kSample);
  // The generator would otherwise go on supplying kSample to later calls.
  kv::host::ResetGuidGenerator();
  EXPECT_EQ(CoCreateGuid(&g), S_OK);
  EXPECT_FALSE(g == kSample);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

// ---- task memory ----

TEST(ComTaskMemory, AllocateGrowShrinkAndFree) {
  // A zero size still gives a real block, which has to be freed like any other.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);

  // Reallocating from null acts as a first allocation; the 4 bytes hold three letters and the
  // terminator.
  auto* p = static_cast<char*>(CoTaskMemRealloc(nullptr, 4));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "abc", 4);
  // The block may move when it grows, so p is replaced by the result; the old contents must come
  // along.
  p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "abc");
  // The block is gone after this call, so p must be neither read nor freed again.
  EXPECT_EQ(CoTaskMemRealloc(p, 0), nullptr) << "a zero size frees the block";
  CoTaskMemFree(nullptr);
}

}  // namespace
