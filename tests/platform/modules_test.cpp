#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/host/modules.h"
#include "platform/host/process.h"
#include "platform/windows.h"
#include "tests/fixtures/kvtestmod/kvtestmod_ids.h"
#include "tests/platform/loader_test_support.h"

namespace {

using kvtest::BuiltModule;
using kvtest::BuiltModuleW;
using kvtest::DllMainLog;
using Events = std::vector<DllMainLog::Event>;

template <typename Fn>
Fn Proc(HMODULE h, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(h, name));
}

class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DllMainLog::Install();
    kv::host::ClearModuleSearchDirectories();
  }
  void TearDown() override { kv::host::ClearModuleSearchDirectories(); }

  kvtest::ScratchState state_;
};

TEST_F(ModulesTest, LoadsOnceAndUnloadsAtTheLastReference) {
  const std::u16string path = BuiltModuleW("KVTESTMOD.DLL");
  HMODULE h = LoadLibraryW(path.c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVTESTMOD", DLL_PROCESS_ATTACH}}));
  EXPECT_EQ(Proc<long (*)()>(h, "KvTestAttachCount")(), 1);

  EXPECT_EQ(LoadLibraryW(path.c_str()), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(kv::host::ModuleRefCount(h), 1);
  EXPECT_TRUE(DllMainLog::Take().empty());
  EXPECT_TRUE(kvtest::IsMapped(BuiltModule("KVTESTMOD.DLL")));

  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVTESTMOD", DLL_PROCESS_DETACH}}));
  EXPECT_FALSE(kvtest::IsMapped(BuiltModule("KVTESTMOD.DLL")));
  EXPECT_EQ(GetModuleHandleW(u"KVTESTMOD.DLL"), nullptr);
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModulesTest, AnySpellingOfThePathIsTheSameModule) {
  const std::string host = state_.CopyModule("KVTESTMOD.DLL", "drives/c/Drivers/KvTestMod.dll");
  const std::u16string spellings[] = {u"C:\\DRIVERS\\kvtestmod.DLL", u"c:/drivers/sub/../KVTESTMOD.dll",
                                      kvtest::Wide(host)};
  HMODULE first = nullptr;
  for (const auto& s : spellings) {
    HMODULE h = LoadLibraryW(s.c_str());
    ASSERT_NE(h, nullptr);
    if (!first) first = h;
    EXPECT_EQ(h, first);
  }
  EXPECT_EQ(kv::host::ModuleRefCount(first), 3);
  EXPECT_EQ(DllMainLog::Take().size(), 1u);

  WCHAR name[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(first, name, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(name), u"C:\\Drivers\\KvTestMod.dll");  // as the file is named on disk
  for (int i = 0; i < 3; ++i) FreeLibrary(first);
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVTESTMOD", DLL_PROCESS_DETACH}}));
}

TEST_F(ModulesTest, EightBitNamesGoThroughTheAnsiCodePage) {
  state_.CopyModule("KVTESTMOD.DLL", "drives/c/Caf\xc3\xa9/KV.DLL");  // "Café" on disk
  HMODULE h = LoadLibraryA("C:\\CAF\xc9\\kv.dll");  // "CAFÉ" in code page 1252
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadLibraryW(u"C:\\caf\u00e9\\KV.DLL"), h);
  char name[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(h, name, MAX_PATH), 0u);
  EXPECT_EQ(std::string(name), "C:\\Caf\xe9\\KV.DLL");
  EXPECT_EQ(GetModuleHandleA("kv.dll"), h);
  FreeLibrary(h);
  FreeLibrary(h);
  DllMainLog::Take();
}

TEST_F(ModulesTest, BareNamesAreSearchedForAndGetTheirExtension) {
  EXPECT_EQ(LoadLibraryW(u"kvtestmod"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  kv::host::AddModuleSearchDirectory(KV_BUILD_MODULE_DIR);
  HMODULE h = LoadLibraryW(u"kvtestmod");  // ".DLL" added, case ignored
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadLibraryA("KVTESTMOD.DLL"), h);
  EXPECT_EQ(GetModuleHandleW(u"KvTestMod"), h);
  EXPECT_EQ(GetModuleHandleW(BuiltModuleW("KVTESTMOD.DLL").c_str()), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  FreeLibrary(h);
  FreeLibrary(h);

  kv::host::ClearModuleSearchDirectories();
  state_.CopyModule("KVTESTMOD.DLL", "drives/c/Windows/System32/KVSYS.DLL");
  h = LoadLibraryW(u"kvsys.dll");
  ASSERT_NE(h, nullptr);
  WCHAR name[MAX_PATH];
  GetModuleFileNameW(h, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name), u"C:\\Windows\\System32\\KVSYS.DLL");
  FreeLibrary(h);
  DllMainLog::Take();
}

TEST_F(ModulesTest, ABareNameLoadedFromAModuleLooksInThatModulesFolder) {
  HMODULE h = LoadLibraryW(BuiltModuleW("KVTESTMOD.DLL").c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadLibraryW(u"KVPLAIN.MOD"), nullptr);  // not beside the test program
  HMODULE plain = Proc<HMODULE (*)(LPCWSTR)>(h, "KvTestLoadByName")(u"kvplain.mod");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Proc<int (*)(int, int)>(plain, "KvPlainAddTwice")(2, 3), 8);
  FreeLibrary(plain);
  FreeLibrary(h);
  DllMainLog::Take();
}

TEST_F(ModulesTest, FilesThatAreNotModulesAreRefused) {
  const std::string text = state_.WriteFile("drives/c/readme.dll", "not a module");
  struct Case {
    std::u16string name;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {u"C:\\missing.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"C:\\missing.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_MOD_NOT_FOUND},
      {u"C:\\readme.dll", 0, ERROR_BAD_EXE_FORMAT},
      {u"C:\\readme.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
      {u"C:\\readme.dll", DONT_RESOLVE_DLL_REFERENCES, ERROR_BAD_EXE_FORMAT},
      {u"", 0, ERROR_MOD_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(c.name.c_str(), nullptr, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(ModulesTest, ARefusedAttachFailsTheLoadAndUnloads) {
  EXPECT_EQ(LoadLibraryW(BuiltModuleW("KVFAILMOD.DLL").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVFAILMOD", DLL_PROCESS_ATTACH}, {"KVFAILMOD", DLL_PROCESS_DETACH}}));
  EXPECT_FALSE(kvtest::IsMapped(BuiltModule("KVFAILMOD.DLL")));
}

TEST_F(ModulesTest, ADllMainThatLoadsItselfTakesASecondReference) {
  HMODULE h = LoadLibraryW(BuiltModuleW("KVPINMOD.DLL").c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Proc<HMODULE (*)()>(h, "KvTestPinHandle")(), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVPINMOD", DLL_PROCESS_ATTACH}}));
  FreeLibrary(h);
  EXPECT_TRUE(DllMainLog::Take().empty());
  FreeLibrary(h);
  EXPECT_EQ(DllMainLog::Take(), (Events{{"KVPINMOD", DLL_PROCESS_DETACH}}));
}

TEST_F(ModulesTest, FreeLibraryAndExitThreadUnloadsAfterTheThreadHasEnded) {
  struct Case {
    int extra_references;
    bool unloads;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    const std::u16string path = BuiltModuleW("KVPINMOD.DLL");
    HMODULE h = LoadLibraryW(path.c_str());  // with the module's own pin: two references
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < c.extra_references; ++i) LoadLibraryW(path.c_str());
    FreeLibrary(h);
    DllMainLog::Take();

    // The thread runs the module's code up to its end; its handle is signalled once it
    // has ended and the work left after it is done.
    auto proc = Proc<LPTHREAD_START_ROUTINE>(h, "KvTestUnpinThreadProc");
    HANDLE thread = CreateThread(nullptr, 0, proc, reinterpret_cast<LPVOID>(7), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);

    if (c.unloads) {
      EXPECT_EQ(DllMainLog::Take(), (Events{{"KVPINMOD", DLL_PROCESS_DETACH}}));
      EXPECT_FALSE(kvtest::IsMapped(BuiltModule("KVPINMOD.DLL")));
      EXPECT_EQ(kv::host::ModuleRefCount(h), 0);
    } else {
      EXPECT_EQ(kv::host::ModuleRefCount(h), c.extra_references);
      EXPECT_TRUE(DllMainLog::Take().empty());
      for (int i = 0; i < c.extra_references; ++i) FreeLibrary(h);
      EXPECT_EQ(DllMainLog::Take().size(), 1u);
    }
    CloseHandle(thread);
  }
}

namespace {
// Reads the module's count while the exiting thread is still ending (thread-local
// destructors run after FreeLibraryAndExitThread was called).
struct ExitProbe {
  HMODULE module = nullptr;
  ~ExitProbe() {
    if (module) seen_at_exit.store(kv::host::ModuleRefCount(module));
  }
  static inline std::atomic<int> seen_at_exit{-1};
};
thread_local ExitProbe t_exit_probe;

DWORD WINAPI FreeAndExitProc(LPVOID param) {
  HMODULE h = static_cast<HMODULE>(param);
  t_exit_probe.module = h;
  FreeLibraryAndExitThread(h, 3);
  return 0;
}
}  // namespace

TEST_F(ModulesTest, FreeLibraryAndExitThreadKeepsItsReferenceUntilTheThreadHasEnded) {
  // Another thread dropping the other references meanwhile must not unmap code the
  // exiting thread is still running: the exiting thread's reference lasts to its end.
  const std::u16string path = BuiltModuleW("KVTESTMOD.DLL");
  HMODULE h = LoadLibraryW(path.c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(LoadLibraryW(path.c_str()), h);
  ExitProbe::seen_at_exit.store(-1);
  HANDLE thread = CreateThread(nullptr, 0, FreeAndExitProc, h, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ExitProbe::seen_at_exit.load(), 2);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 1);
  CloseHandle(thread);
  FreeLibrary(h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 0);
}

TEST_F(ModulesTest, LoadsFromManyThreadsAttachOnce) {
  const std::u16string path = BuiltModuleW("KVTESTMOD.DLL");
  constexpr int kThreads = 8;
  HMODULE handles[kThreads] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { handles[i] = LoadLibraryW(path.c_str()); });
  for (auto& t : threads) t.join();
  ASSERT_NE(handles[0], nullptr);
  for (HMODULE h : handles) EXPECT_EQ(h, handles[0]);
  EXPECT_EQ(kv::host::ModuleRefCount(handles[0]), kThreads);
  EXPECT_EQ(DllMainLog::Take().size(), 1u);
  for (HMODULE h : handles) FreeLibrary(h);
  EXPECT_EQ(DllMainLog::Take().size(), 1u);
}

TEST_F(ModulesTest, GetProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE plain = LoadLibraryW(BuiltModuleW("KVPLAIN.MOD").c_str());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Proc<int (*)(int, int)>(plain, "KvPlainAddTwice")(1, 2), 5);
  struct Case {
    HMODULE module;
    LPCSTR name;
    DWORD error;
  } cases[] = {
      {plain, "KvTestAdd", ERROR_PROC_NOT_FOUND},     // an export of the module it links to
      {plain, "GetLastError", ERROR_PROC_NOT_FOUND},  // of the platform
      {plain, "NoSuchExport", ERROR_PROC_NOT_FOUND},
      {plain, MAKEINTRESOURCEA(1), ERROR_PROC_NOT_FOUND},
      {reinterpret_cast<HMODULE>(0x1234), "KvPlainAddTwice", ERROR_MOD_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  FreeLibrary(plain);
}

TEST_F(ModulesTest, ModuleFileNamesAreCutToTheBuffer) {
  const std::u16string path = BuiltModuleW("KVTESTMOD.DLL");
  HMODULE h = LoadLibraryW(path.c_str());
  ASSERT_NE(h, nullptr);
  const DWORD len = static_cast<DWORD>(path.size());
  struct Case {
    DWORD size;
    DWORD answer;
    size_t copied;
    DWORD error;
  } cases[] = {
      {len + 1, len, len, 0},
      {len, len, len - 1, ERROR_INSUFFICIENT_BUFFER},
      {5, 5, 4, ERROR_INSUFFICIENT_BUFFER},
      {1, 1, 0, ERROR_INSUFFICIENT_BUFFER},
      {0, 0, 0, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    std::vector<WCHAR> wide(c.size + 1, u'#');
    std::vector<char> narrow(c.size + 1, '#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(h, wide.data(), c.size), c.answer);
    EXPECT_EQ(GetLastError(), c.error);
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(h, narrow.data(), c.size), c.answer);
    EXPECT_EQ(GetLastError(), c.error);
    if (c.size > 0) {
      EXPECT_EQ(std::u16string(wide.data()), path.substr(0, c.copied));
      EXPECT_EQ(std::string(narrow.data()), BuiltModule("KVTESTMOD.DLL").substr(0, c.copied));
    }
    EXPECT_EQ(wide[c.size], u'#');  // nothing written past the buffer
  }
  FreeLibrary(h);
  DllMainLog::Take();
}

TEST_F(ModulesTest, TheProcessImageAnswersForNull) {
  kv::host::SetImagePath(u"C:\\Program Files\\Office\\WINWORD.EXE");
  HMODULE process = GetModuleHandleW(nullptr);
  ASSERT_NE(process, nullptr);
  WCHAR name[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name, n), u"C:\\Program Files\\Office\\WINWORD.EXE");
  EXPECT_EQ(GetModuleFileNameW(process, name, MAX_PATH), n);
  EXPECT_EQ(GetModuleHandleW(u"winword.exe"), process);
  EXPECT_EQ(GetModuleHandleW(u"c:\\program files\\office\\winword.exe"), process);
  kv::host::ResetProcessFacts();

  // Any address of the test program belongs to the process image.
  HMODULE found = nullptr;
  static int marker;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&marker), &found));
  EXPECT_EQ(found, process);
  EXPECT_TRUE(FreeLibrary(process));  // never unloads
  EXPECT_EQ(GetModuleHandleW(nullptr), process);
}

TEST_F(ModulesTest, ModuleHandleFromAnAddressCountsUnlessAskedNotTo) {
  HMODULE h = LoadLibraryW(BuiltModuleW("KVTESTMOD.DLL").c_str());
  ASSERT_NE(h, nullptr);
  auto address = reinterpret_cast<LPCWSTR>(GetProcAddress(h, "KvTestAdd"));
  HMODULE found = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 address, &found));
  EXPECT_EQ(found, h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 1);
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &found));
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  ASSERT_TRUE(GetModuleHandleExW(0, u"kvtestmod.dll", &found));
  EXPECT_EQ(kv::host::ModuleRefCount(h), 3);

  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  u"kvtestmod.dll", &found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetModuleHandleExW(0, u"nosuch.dll", &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  for (int i = 0; i < 3; ++i) FreeLibrary(h);
  EXPECT_FALSE(kvtest::IsMapped(BuiltModule("KVTESTMOD.DLL")));
  DllMainLog::Take();
}

class DataFileLoadTest : public ModulesTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(DataFileLoadTest, ReadsResourcesWithoutRunningTheModule) {
  HMODULE h = LoadLibraryExW(BuiltModuleW("KVTESTMOD.DLL").c_str(), nullptr, GetParam());
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(DllMainLog::Take().empty());
  EXPECT_FALSE(kvtest::IsMapped(BuiltModule("KVTESTMOD.DLL")));
  HRSRC r = FindResourceW(h, MAKEINTRESOURCEW(IDR_BLOB), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(h, r))), SizeofResource(h, r)), "blob");
  EXPECT_EQ(GetProcAddress(h, "KvTestAdd"), nullptr);
  EXPECT_EQ(LoadLibraryExW(BuiltModuleW("KVTESTMOD.DLL").c_str(), nullptr, GetParam()), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(DllMainLog::Take().empty());
  EXPECT_EQ(FindResourceW(h, MAKEINTRESOURCEW(IDR_BLOB), RT_RCDATA), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, DataFileLoadTest,
                         ::testing::Values(DONT_RESOLVE_DLL_REFERENCES, LOAD_LIBRARY_AS_DATAFILE,
                                           LOAD_LIBRARY_AS_IMAGE_RESOURCE,
                                           LOAD_LIBRARY_AS_DATAFILE | LOAD_WITH_ALTERED_SEARCH_PATH));

TEST_F(ModulesTest, ADataFileLoadOfALoadedModuleSharesIt) {
  HMODULE h = LoadLibraryW(BuiltModuleW("KVTESTMOD.DLL").c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadLibraryExW(BuiltModuleW("KVTESTMOD.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 2);
  FreeLibrary(h);
  FreeLibrary(h);
  EXPECT_EQ(DllMainLog::Take().size(), 2u);
}

TEST_F(ModulesTest, ModulesWithoutResourcesOfTheirOwnHaveNone) {
  // KVPLAIN links KVTESTMOD, whose resource symbols the system loader would also find.
  const std::string lib = std::string(KV_BINARY_DIR) + "/lib/libkvplatform.so";
  for (DWORD flags : {DWORD{0}, DWORD{LOAD_LIBRARY_AS_DATAFILE}}) {
    HMODULE plain = LoadLibraryExW(BuiltModuleW("KVPLAIN.MOD").c_str(), nullptr, flags);
    ASSERT_NE(plain, nullptr);
    SetLastError(0);
    EXPECT_EQ(FindResourceW(plain, MAKEINTRESOURCEW(IDR_BLOB), RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(plain);
  }
  HMODULE platform = LoadLibraryExW(kvtest::Wide(lib).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(FindResourceW(platform, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  FreeLibrary(platform);
  DllMainLog::Take();
}

int g_fake_dllmain_calls[2];
BOOL WINAPI FakeDllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason <= DLL_PROCESS_ATTACH) ++g_fake_dllmain_calls[reason];
  return TRUE;
}
int FakeExport() { return 42; }

TEST_F(ModulesTest, InProcessModulesAnswerLikeLoadedFiles) {
  g_fake_dllmain_calls[0] = g_fake_dllmain_calls[1] = 0;
  HMODULE h = kv::host::RegisterInProcessModule(
      u"C:\\Program Files\\Office\\WINWORD.EXE",
      {{"DllMain", reinterpret_cast<void*>(&FakeDllMain)}, {"Run", reinterpret_cast<void*>(&FakeExport)},
       {"#7", reinterpret_cast<void*>(&FakeExport)}},
      {});
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(g_fake_dllmain_calls[DLL_PROCESS_ATTACH], 1);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 1);

  EXPECT_EQ(LoadLibraryW(u"c:\\program files\\office\\winword.exe"), h);
  EXPECT_EQ(LoadLibraryW(u"WINWORD.EXE"), h);
  EXPECT_EQ(GetModuleHandleW(u"winword.exe"), h);
  EXPECT_EQ(kv::host::ModuleRefCount(h), 3);
  EXPECT_EQ(Proc<int (*)()>(h, "Run")(), 42);
  EXPECT_EQ(Proc<int (*)()>(h, MAKEINTRESOURCEA(7))(), 42);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(8)), nullptr);
  WCHAR name[MAX_PATH];
  GetModuleFileNameW(h, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name), u"C:\\Program Files\\Office\\WINWORD.EXE");

  HMODULE pinned = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, u"WINWORD.EXE", &pinned));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(kv::host::ModuleRefCount(h), 4);  // pinned: FreeLibrary no longer counts
  EXPECT_EQ(g_fake_dllmain_calls[DLL_PROCESS_DETACH], 0);

  kv::host::UnregisterInProcessModule(h);
  EXPECT_EQ(g_fake_dllmain_calls[DLL_PROCESS_DETACH], 1);
  EXPECT_EQ(GetModuleHandleW(u"winword.exe"), nullptr);
}

}  // namespace
