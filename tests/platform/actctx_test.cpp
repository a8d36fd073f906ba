#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/actctx.h"
#include "platform/host/modules.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

const char kManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
    "<assemblyIdentity type=\"win32\" name=\"Test.Module\" version=\"1.0.0.0\"/>"
    "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\""
    " version=\"6.0.0.0\" processorArchitecture=\"amd64\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
    "</dependentAssembly></dependency></assembly>";

const char kPlainManifest[] =
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
    "<assemblyIdentity type=\"win32\" name=\"Plain\" version=\"2.0.0.0\"/></assembly>";

std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

ACTCTXW FromModule(HMODULE module, LPCWSTR resource) {
  ACTCTXW a{};
  a.cbSize = sizeof(a);
  a.dwFlags = ACTCTX_FLAG_HMODULE_VALID | (resource ? ACTCTX_FLAG_RESOURCE_NAME_VALID : 0);
  a.hModule = module;
  a.lpResourceName = resource;
  return a;
}

ACTCTXW FromFile(const std::u16string& path) {
  ACTCTXW a{};
  a.cbSize = sizeof(a);
  a.lpSource = path.c_str();
  return a;
}

std::u16string DependencyName(HANDLE context) {
  std::vector<kv::host::AssemblyIdentity> deps;
  if (!kv::host::DescribeActCtx(context, nullptr, &deps)) return u"<dead>";
  return deps.empty() ? u"" : deps[0].name;
}

// A module of this process with manifests as resources 1 and 2.
class ActCtxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = kv::host::RegisterInProcessModule(
        u"C:\\Windows\\System32\\KVACTCTX.DLL", {},
        kv::host::BuildResFile({{WORD{24}, WORD{1}, 0x0409, Bytes(kPlainManifest)},
                                {WORD{24}, WORD{2}, 0x0409, Bytes(kManifest)}}));
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    kv::host::UnregisterInProcessModule(module_);
    kv::host::ResetProcessDefaultActCtx();
  }
  HANDLE Create(const ACTCTXW& a) {
    HANDLE h = CreateActCtxW(&a);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    return h;
  }
  HMODULE module_ = nullptr;
};

TEST_F(ActCtxTest, BadRequestsAnswerTheInvalidHandle) {
  ACTCTXW short_record = FromModule(module_, MAKEINTRESOURCEW(2));
  short_record.cbSize = offsetof(ACTCTXW, hModule);  // too short for the module handle
  ACTCTXW unknown_flag = FromModule(module_, MAKEINTRESOURCEW(2));
  unknown_flag.dwFlags |= 0x100;
  ACTCTXW no_source{};
  no_source.cbSize = sizeof(no_source);
  ACTCTXW no_name = FromModule(module_, nullptr);
  no_name.dwFlags |= ACTCTX_FLAG_RESOURCE_NAME_VALID;
  struct Case {
    const char* what;
    const ACTCTXW* request;
    DWORD error;
  } cases[] = {
      {"no record", nullptr, ERROR_INVALID_PARAMETER},
      {"a record too short for its flags", &short_record, ERROR_INVALID_PARAMETER},
      {"an unknown flag", &unknown_flag, ERROR_INVALID_PARAMETER},
      {"neither module nor source", &no_source, ERROR_INVALID_PARAMETER},
      {"a resource name flag without a name", &no_name, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(CreateActCtxW(c.request), INVALID_HANDLE_VALUE) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST_F(ActCtxTest, ReadsTheNamedManifestOrResourceOne) {
  ACTCTXW two = FromModule(module_, MAKEINTRESOURCEW(ISOLATIONAWARE_MANIFEST_RESOURCE_ID));
  ACTCTXW one = FromModule(module_, nullptr);
  HANDLE a = Create(two);
  HANDLE b = Create(one);
  EXPECT_EQ(DependencyName(a), u"Microsoft.Windows.Common-Controls");
  kv::host::AssemblyIdentity identity;
  ASSERT_TRUE(kv::host::DescribeActCtx(b, &identity, nullptr));
  EXPECT_EQ(identity.name, u"Plain");
  EXPECT_EQ(DependencyName(b), u"");
  ReleaseActCtx(a);
  ReleaseActCtx(b);

  ACTCTXW missing = FromModule(module_, MAKEINTRESOURCEW(3));
  EXPECT_EQ(CreateActCtxW(&missing), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  HMODULE plain = LoadLibraryExW(kvtest::BuiltModuleW("KVTESTMOD.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(plain, nullptr);
  ACTCTXW none = FromModule(plain, MAKEINTRESOURCEW(2));
  EXPECT_EQ(CreateActCtxW(&none), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  FreeLibrary(plain);
}

TEST_F(ActCtxTest, ManifestFilesAreReadAndChecked) {
  kvtest::ScratchState state;
  struct Case {
    const char* what;
    std::string text;
    DWORD error;  // 0: created
  } cases[] = {
      {"a manifest", kManifest, 0},
      {"UTF-16 with its byte-order mark", [] {
         std::string s = "\xFF\xFE";
         for (const char* p = kPlainManifest; *p; ++p) s += std::string(1, *p) + '\0';
         return s;
       }(), 0},
      {"no XML", "<assembly", ERROR_SXS_MANIFEST_PARSE_ERROR},
      {"XML that is no manifest", "<html/>", ERROR_SXS_MANIFEST_FORMAT_ERROR},
      {"another manifest version",
       "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"2.0\"/>",
       ERROR_SXS_MANIFEST_FORMAT_ERROR},
      {"another namespace", "<assembly xmlns=\"urn:other\" manifestVersion=\"1.0\"/>",
       ERROR_SXS_MANIFEST_FORMAT_ERROR},
      {"a dependency without a name",
       "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"><dependency>"
       "<dependentAssembly><assemblyIdentity version=\"6.0.0.0\"/></dependentAssembly></dependency></assembly>",
       ERROR_SXS_MANIFEST_FORMAT_ERROR},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = kvtest::Wide(state.WriteFile("m" + std::to_string(n++) + ".manifest", c.text));
    ACTCTXW a = FromFile(path);
    HANDLE h = CreateActCtxW(&a);
    if (c.error == 0) {
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
      ReleaseActCtx(h);
    } else {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  // A resource asked of a file that is no module.
  const std::u16string path = kvtest::Wide(state.WriteFile("text.manifest", kManifest));
  ACTCTXW a = FromFile(path);
  a.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  a.lpResourceName = MAKEINTRESOURCEW(2);
  EXPECT_EQ(CreateActCtxW(&a), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  const std::u16string missing = kvtest::Wide(state.dir() + "/none.manifest");
  ACTCTXW b = FromFile(missing);
  EXPECT_EQ(CreateActCtxW(&b), INVALID_HANDLE_VALUE);
}

TEST_F(ActCtxTest, ReferencesKeepTheContextAndTheInvalidHandleIsIgnored) {
  HANDLE h = Create(FromModule(module_, MAKEINTRESOURCEW(2)));
  EXPECT_EQ(kv::host::ActCtxRefCount(h), 1);
  AddRefActCtx(h);
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(h, &cookie));
  EXPECT_EQ(kv::host::ActCtxRefCount(h), 3) << "the activation holds a reference";
  ReleaseActCtx(h);
  ReleaseActCtx(h);
  EXPECT_EQ(DependencyName(h), u"Microsoft.Windows.Common-Controls") << "still active";
  ASSERT_TRUE(DeactivateActCtx(0, cookie));
  EXPECT_EQ(kv::host::ActCtxRefCount(h), 0);
  EXPECT_EQ(DependencyName(h), u"<dead>");
  for (HANDLE ignored : {INVALID_HANDLE_VALUE, HANDLE{nullptr}, h}) {
    ReleaseActCtx(ignored);
    AddRefActCtx(ignored);
  }
  ULONG_PTR unused = 0;
  EXPECT_FALSE(ActivateActCtx(INVALID_HANDLE_VALUE, &unused));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(ActivateActCtx(h, &unused)) << "a released context";
}

TEST_F(ActCtxTest, ActivationsStackPerThread) {
  HANDLE v6 = Create(FromModule(module_, MAKEINTRESOURCEW(2)));
  HANDLE plain = Create(FromModule(module_, MAKEINTRESOURCEW(1)));
  ULONG_PTR outer = 0, inner = 0;
  ASSERT_TRUE(ActivateActCtx(v6, &outer));
  ASSERT_TRUE(ActivateActCtx(plain, &inner));
  HANDLE current = nullptr;
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, plain);
  ReleaseActCtx(current);
  EXPECT_FALSE(kv::host::CommonControlsV6Active());

  std::thread other([&] {
    HANDLE seen = INVALID_HANDLE_VALUE;
    EXPECT_TRUE(GetCurrentActCtx(&seen));
    EXPECT_EQ(seen, nullptr);
    EXPECT_FALSE(DeactivateActCtx(0, inner));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
  });
  other.join();

  EXPECT_FALSE(DeactivateActCtx(0, outer));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_EARLY_DEACTIVATION));
  EXPECT_FALSE(DeactivateActCtx(0, 0xDEAD));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
  ASSERT_TRUE(DeactivateActCtx(0, inner));
  EXPECT_TRUE(kv::host::CommonControlsV6Active());
  ASSERT_TRUE(ActivateActCtx(plain, &inner));
  ASSERT_TRUE(DeactivateActCtx(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, outer)) << "pops both";
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, nullptr);
  EXPECT_FALSE(DeactivateActCtx(0, inner)) << "already popped";
  ReleaseActCtx(v6);
  ReleaseActCtx(plain);
}

TEST_F(ActCtxTest, TheProcessDefaultIsSetOnceAndServesTheEmptyFrame) {
  ACTCTXW a = FromModule(module_, MAKEINTRESOURCEW(2));
  a.dwFlags |= ACTCTX_FLAG_SET_PROCESS_DEFAULT;
  HANDLE h = Create(a);
  ReleaseActCtx(h);
  EXPECT_EQ(kv::host::ActCtxRefCount(h), 1) << "the process default keeps its own reference";
  EXPECT_TRUE(kv::host::CommonControlsV6Active());
  ULONG_PTR cookie = 0;
  HANDLE plain = Create(FromModule(module_, MAKEINTRESOURCEW(1)));
  ASSERT_TRUE(ActivateActCtx(plain, &cookie));
  EXPECT_FALSE(kv::host::CommonControlsV6Active());
  ULONG_PTR empty = 0;
  ASSERT_TRUE(ActivateActCtx(nullptr, &empty));
  EXPECT_TRUE(kv::host::CommonControlsV6Active()) << "a null activation stands for the process default";
  ASSERT_TRUE(DeactivateActCtx(0, empty));
  ASSERT_TRUE(DeactivateActCtx(0, cookie));
  ReleaseActCtx(plain);
  EXPECT_EQ(CreateActCtxW(&a), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_PROCESS_DEFAULT_ALREADY_SET));
}

}  // namespace
