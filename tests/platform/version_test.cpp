/*
 * Checks the Win32 version-information calls against test modules on disk and modules registered
 * in the process. ReadVersion fetches a module's whole version block and QueryText looks up one
 * string in it, so tests can read once and query the same bytes repeatedly. What VerQueryValueW
 * hands back points into that block, so the vector must outlive every pointer taken from it. Tests
 * that register an in-process module do so before the first query and unregister it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/modules.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

namespace {

// The handle starts at 7 so that the zero check proves the size call wrote to it. An empty result
// means the size call returned 0, and callers check for that before they query the block.
std::vector<uint8_t> ReadVersion(const std::u16string& file) {
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  if (size == 0) return {};
  std::vector<uint8_t> block(size);
  EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
  return block;
}

std::u16string QueryText(const std::vector<uint8_t>& block, const std::u16string& key) {
  LPVOID value = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &len)) return u"<none>";
  const auto* text = static_cast<const WCHAR*>(value);
  return std::u16string(text, len > 0 && text[len - 1] == 0 ? len - 1 : len);
}

TEST(VersionTest, ReadsTheFixedInformationOfAModuleWithoutRunningIt) {
  kvtest::DllMainLog::Install();
  const std::vector<uint8_t> block = ReadVersion(kvtest::BuiltModuleW("KVTESTMOD.DLL"));
  ASSERT_FALSE(block.empty());
  EXPECT_TRUE(kvtest::DllMainLog::Take().empty());
  EXPECT_FALSE(kvtest::IsMapped(kvtest::BuiltModule("KVTESTMOD.DLL")));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &len));
  EXPECT_EQ(len, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  // Each DWORD packs two 16-bit parts, high part first, so these two values together are file
  // version 1.2.3.4.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
  EXPECT_EQ(fixed->dwFileOS, VOS_NT_WINDOWS32);
  EXPECT_EQ(fixed->dwFileType, VFT_DLL);
}

TEST(VersionTest, QueriesStringsAndTranslationsWithoutRegardToCase) {
  const std::vector<uint8_t> block = ReadVersion(kvtest::BuiltModuleW("KVTESTMOD.DLL"));
  ASSERT_FALSE(block.empty());
  LPVOID value = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &len));
  // For this binary value the length is in bytes: two pairs of 2-byte WORDs, language then code
  // page. For strings it is in characters.
  ASSERT_EQ(len, 8u);
  WORD pairs[4];
  std::memcpy(pairs, value, sizeof pairs);
  EXPECT_EQ(pairs[0], 0x0409);
  // 1200 is 0x04B0, so the first pair, 0x0409 and 1200, spells the table name 040904b0 used in the
  // keys below.
  EXPECT_EQ(pairs[1], 1200);
  EXPECT_EQ(pairs[2], 0x0407);
  EXPECT_EQ(pairs[3], 1200);

  // The failing rows miss at different levels: value, string table and top block. The 040704b0
  // table exists but has no CompanyName, which shows that a lookup does not fall back to another
  // language.
  struct Case {
    std::u16string key;
    std::u16string text;
  } cases[] = {
      {u"\\StringFileInfo\\040904b0\\FileDescription", u"Loader test module"},
      {u"\\stringfileinfo\\040904B0\\FILEDESCRIPTION", u"Loader test module"},
      {u"\\StringFileInfo\\040704b0\\FileDescription", u"Testmodul"},
      {u"\\StringFileInfo\\040904b0\\CompanyName", u"Kelvane"},
      {u"\\StringFileInfo\\040904b0\\NoSuchValue", u"<none>"},
      {u"\\StringFileInfo\\040904e4\\FileDescription", u"<none>"},
      {u"\\StringFileInfo\\040704b0\\CompanyName", u"<none>"},
      {u"\\NoSuchBlock", u"<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryText(block, c.key), c.text);
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\CompanyName", &value, &len));
  EXPECT_EQ(len, 8u);  // characters, with the terminator
}

TEST(VersionTest, AShortBufferGetsTheStartAndQueriesStayInsideIt) {
  const std::u16string file = kvtest::BuiltModuleW("KVTESTMOD.DLL");
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
  ASSERT_GT(size, 200u);
  // 100 bytes are enough for the fixed information: a 6-byte header and a 32-byte key, padded to
  // 40, plus the 52-byte structure end at 92. Six bytes hold only the header. Losing just the last
  // byte already makes the Translation lookup fail.
  for (DWORD cut : {DWORD{100}, DWORD{size - 1}, DWORD{6}}) {
    std::vector<uint8_t> block(cut);  // exactly cut bytes, so that reading past them is caught
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, cut, block.data()));
    LPVOID value = nullptr;
    UINT len = 0;
    EXPECT_EQ(VerQueryValueW(block.data(), u"\\", &value, &len) != FALSE, cut >= 100) << cut;
    EXPECT_EQ(QueryText(block, u"\\VarFileInfo\\Translation"), u"<none>") << cut;
  }
}

TEST(VersionTest, FilesWithoutVersionInformationSayWhy) {
  kvtest::ScratchState state;
  state.WriteFile("drives/c/notes.txt", "plain text");
  // This module has a resource, but of type 10 and not the version type 16, so it gets a different
  // error from KVPINMOD.DLL below.
  HMODULE rcdata_only = kv::host::RegisterInProcessModule(
      u"C:\\Tools\\NOVER.DLL", {}, kv::host::BuildResFile({{WORD{10}, WORD{1}, 0x0409, {'x'}}}));
  struct Case {
    std::u16string file;
    DWORD error;
  } cases[] = {
      {u"C:\\missing.dll", ERROR_FILE_NOT_FOUND},
      {u"C:\\notes.txt", ERROR_BAD_FORMAT},
      {kvtest::BuiltModuleW("KVPINMOD.DLL"), ERROR_RESOURCE_DATA_NOT_FOUND},
      {u"C:\\Tools\\nover.dll", ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Clearing the last error keeps a code left by the previous row from satisfying the check.
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeW(c.file.c_str(), nullptr), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    BYTE buffer[64];
    EXPECT_FALSE(GetFileVersionInfoW(c.file.c_str(), 0, sizeof buffer, buffer));
  }
  kv::host::UnregisterInProcessModule(rcdata_only);
}

TEST(VersionTest, AnInProcessModuleAnswersFromItsRegisteredBytes) {
  kv::host::VersionInfo info;
  info.fixed = kv::host::MakeFixedFileInfo(16, 0, 4266, 1001);
  info.fixed.dwFileType = VFT_APP;
  info.strings = {{u"FileDescription", u"Microsoft Word"}, {u"ProductName", u"Microsoft Office"}};
  HMODULE word = kv::host::RegisterInProcessModule(
      u"C:\\Program Files\\Office\\WINWORD.EXE", {},
      kv::host::BuildResFile({{WORD{16}, WORD{1}, 0x0409, kv::host::BuildVersionResource(info)}}));
  ASSERT_NE(word, nullptr);

  const std::vector<uint8_t> block = ReadVersion(u"c:\\program files\\office\\winword.exe");
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904b0\\FileDescription"), u"Microsoft Word");
  EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\040904b0\\ProductName"), u"Microsoft Office");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &len));
  // Major version 16 sits in the high half and minor 0 in the low half: 16 << 16 is 0x00100000.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00100000u);
  EXPECT_EQ(fixed->dwFileVersionLS, (4266u << 16) | 1001u);
  // Still one reference after the size, read and query calls, so none of them kept a hold on the
  // module.
  EXPECT_EQ(kv::host::ModuleRefCount(word), 1);
  kv::host::UnregisterInProcessModule(word);
}

}  // namespace
