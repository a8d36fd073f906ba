/*
 * Checks how resources are found, loaded, enumerated and read as strings, on a real test module
 * and on small resource images built in memory. The parameterised cases share a fixture that loads
 * the module once per test with the flags under test, and most lookups go through its helpers,
 * which turn a result into a plain value to compare. The interface language is process state, so
 * the test that changes it sets it back to English. The last test needs no fixture: it registers
 * damaged images as modules and checks that the entries before the damage still work.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/host/modules.h"
#include "platform/host/process.h"
#include "platform/windows.h"
#include "tests/fixtures/kvtestmod/kvtestmod_ids.h"
#include "tests/platform/loader_test_support.h"

namespace {

// Every case runs on the module loaded with its code and loaded as a data file.
class ResourcesTest : public ::testing::TestWithParam<DWORD> {
 protected:
  // GetParam() is the load flag: 0 for a normal load, or LOAD_LIBRARY_AS_DATAFILE.
  void SetUp() override {
    module_ = LoadLibraryExW(kvtest::BuiltModuleW("KVTESTMOD.DLL").c_str(), nullptr, GetParam());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  // Returns the resource's bytes, or the last error in angle brackets, so one string comparison
  // covers both outcomes. The two find functions take type and name in opposite order. A lang of 0
  // means the plain lookup without a language.
  std::string Data(LPCWSTR type, LPCWSTR name, WORD lang = 0) {
    HRSRC r = lang ? FindResourceExW(module_, type, name, lang) : FindResourceW(module_, name, type);
    if (!r) return "<" + std::to_string(GetLastError()) + ">";
    const void* p = LockResource(LoadResource(module_, r));
    return std::string(static_cast<const char*>(p), SizeofResource(module_, r));
  }
  // The language of the string block holding id 1 that a lookup chooses.
  WORD BlockLanguage(WORD lang) {
    HRSRC r = FindResourceExW(module_, RT_STRING, MAKEINTRESOURCEW(1), lang);
    // The last error is left as the lookup set it, and the caller reads it.
    if (!r) return 0;
    const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module_, r)));
    // A string block is a run of counted strings without terminators. p[0] is the zero length of
    // entry 0, p[1] the length of entry 1, and its text starts at p + 2.
    const std::u16string first(p + 2, p[1]);  // entry 0 is empty; entry 1 is IDS_ONE
    if (first == u"One") return 0x0409;
    if (first == u"Eins") return 0x0407;
    if (first == u"Un") return 0x040C;
    // Matches no expected language, so an unknown text fails the comparison.
    return 0xFFFF;
  }

  HMODULE module_ = nullptr;
};

TEST_P(ResourcesTest, FindsResourcesByIdNameAndNumberString) {
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(IDR_BLOB)), "blob");
  EXPECT_EQ(Data(MAKEINTRESOURCEW(RT_KVJOB), MAKEINTRESOURCEW(IDR_JOB)), "job");
  // "#" and a decimal number stand for the numeric id, so this finds the same resource as the line
  // above.
  EXPECT_EQ(Data(u"#275", u"#200"), "job");
  EXPECT_EQ(Data(u"KVDATA", u"KVBLOB"), "named");
  EXPECT_EQ(Data(u"kvData", u"KvBlob"), "named");  // names compare without regard to case
}

TEST_P(ResourcesTest, MissingTypeNameOrLanguageSaySo) {
  // The lookup narrows by type, then name, then language, and the error tells which step failed.
  // In the first row the id does exist, but under another type.
  struct Case {
    LPCWSTR type;
    LPCWSTR name;
    WORD lang;
    DWORD error;
  } cases[] = {
      {RT_BITMAP, MAKEINTRESOURCEW(IDR_BLOB), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {u"NOSUCHTYPE", MAKEINTRESOURCEW(IDR_BLOB), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {RT_RCDATA, MAKEINTRESOURCEW(999), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {RT_RCDATA, u"#1000", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {RT_RCDATA, MAKEINTRESOURCEW(IDR_BLOB), 0x0407, ERROR_RESOURCE_LANG_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Cleared so that an error left by the previous row cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(c.lang ? FindResourceExW(module_, c.type, c.name, c.lang) : FindResourceW(module_, c.name, c.type),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_P(ResourcesTest, LanguagesFallBackAsDocumented) {
  // Block 1 exists in English (US), German and French (France).
  struct Case {
    // An explicit language is matched exactly; only the neutral 0x0000 goes on to the fallback
    // order.
    WORD asked;
    WORD chosen;  // 0: none (ERROR_RESOURCE_LANG_NOT_FOUND)
  } cases[] = {
      {0x0409, 0x0409}, {0x0407, 0x0407}, {0x040C, 0x040C},
      {0x0C0C, 0},       // French (Canada) does not take French (France)
      {0x0807, 0},       // nor Swiss German German
      {0x0000, 0x0409},  // neutral: the interface language, here English
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(BlockLanguage(c.asked), c.chosen) << std::hex << c.asked;
    if (!c.chosen) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
    }
  }
  // A neutral lookup follows the user's interface language: that language, its default
  // and neutral sub-languages, then English (United States).
  struct UiCase {
    // The low ten bits are the primary language: 0x0807 and 0x0407 share 7, so Swiss German
    // arrives at German. 0x0408 has no block of its own language and ends at English.
    LANGID ui;
    WORD chosen;
    std::u16string one;
  } ui_cases[] = {
      {0x0407, 0x0407, u"Eins"}, {0x0807, 0x0407, u"Eins"}, {0x0C0C, 0x040C, u"Un"}, {0x0408, 0x0409, u"One"},
  };
  for (const auto& c : ui_cases) {
    kv::host::SetUiLanguage(c.ui);
    EXPECT_EQ(BlockLanguage(0), c.chosen) << std::hex << c.ui;
    WCHAR buffer[16];
    // LoadStringW takes no language, so it must choose the same block as the neutral lookup above.
    // Its result leaves out the terminator.
    EXPECT_EQ(LoadStringW(module_, IDS_ONE, buffer, 16), static_cast<int>(c.one.size()));
    EXPECT_EQ(std::u16string(buffer), c.one);
  }
  // The setting outlives the test, and the neutral lookups below also run under it.
  kv::host::SetUiLanguage(0x0409);

  // A neutral resource serves every language; one in a single language serves a
  // neutral lookup.
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(IDR_NEUTRAL), 0x0407), "neutral");
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(IDR_NEUTRAL)), "neutral");
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(IDR_GERMAN_ONLY)), "deutsch");
  // 1815 is ERROR_RESOURCE_LANG_NOT_FOUND, in the form Data gives to an error. Naming a language
  // rules out the German-only resource that the neutral lookup accepted.
  EXPECT_EQ(Data(RT_RCDATA, MAKEINTRESOURCEW(IDR_GERMAN_ONLY), 0x0409), "<1815>");
}

TEST_P(ResourcesTest, LoadStringCopiesCutsAndHandsOutPointers) {
  struct Case {
    // size counts the terminator and answer does not: with 4, "Seventeen" is cut to "Sev" and 3 is
    // returned; with 1 only the terminator fits. A missing string gives 0 and an empty buffer.
    UINT id;
    int size;
    int answer;
    std::u16string text;
  } cases[] = {
      {IDS_ONE, 64, 3, u"One"},
      {IDS_SEVENTEEN, 64, 9, u"Seventeen"},  // block 2
      {IDS_SEVENTEEN, 4, 3, u"Sev"},
      {IDS_SEVENTEEN, 1, 0, u""},
      {IDS_EMPTY_SLOT, 64, 0, u""},
      {500, 64, 0, u""},
  };
  for (const auto& c : cases) {
    WCHAR buffer[64];
    // Filled with a visible character, so the terminator has to come from the call.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadStringW(module_, c.id, buffer, c.size), c.answer) << c.id;
    EXPECT_EQ(std::u16string(buffer), c.text);
    char narrow[64];
    EXPECT_EQ(LoadStringA(module_, c.id, narrow, c.size), c.answer);
    // Copying unit by unit to char works because the expected texts are plain ASCII.
    EXPECT_EQ(std::string(narrow), std::string(c.text.begin(), c.text.end()));
  }
  // A size of 0 changes the meaning of the buffer argument: it receives a pointer to the text
  // inside the resource. That text has no terminator, so the returned length must be used to read
  // it.
  const WCHAR* text = nullptr;
  ASSERT_EQ(LoadStringW(module_, IDS_SEVENTEEN, reinterpret_cast<LPWSTR>(&text), 0), 9);
  EXPECT_EQ(std::u16string(text, 9), u"Seventeen");
}

TEST_P(ResourcesTest, EnumerationWalksTypesNamesAndLanguages) {
  std::vector<std::u16string> types;
  // The callbacks capture nothing, as they are passed as plain function pointers; their results
  // travel through param.
  auto on_type = [](HMODULE, LPWSTR type, LONG_PTR param) -> BOOL {
    auto* out = reinterpret_cast<std::vector<std::u16string>*>(param);
    // A numeric type arrives as a small integer in the pointer and must not be read as a string,
    // so it is tested first.
    out->push_back(IS_INTRESOURCE(type) ? u"#" + kvtest::Wide(std::to_string(reinterpret_cast<ULONG_PTR>(type)))
                                        : std::u16string(type));
    return TRUE;
  };
  ASSERT_TRUE(EnumResourceTypesW(module_, on_type, reinterpret_cast<LONG_PTR>(&types)));
  // Named types come before numeric ones, and the numbers ascend.
  EXPECT_EQ(types, (std::vector<std::u16string>{u"KVDATA", u"#6", u"#10", u"#16", u"#275"}));

  std::vector<ULONG_PTR> names;
  auto on_name = [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
    // Storing the pointer as a number is enough here because the expected RT_RCDATA names are all
    // numeric ids.
    reinterpret_cast<std::vector<ULONG_PTR>*>(param)->push_back(reinterpret_cast<ULONG_PTR>(name));
    return TRUE;
  };
  ASSERT_TRUE(EnumResourceNamesW(module_, RT_RCDATA, on_name, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, (std::vector<ULONG_PTR>{IDR_BLOB, IDR_NEUTRAL, IDR_GERMAN_ONLY}));

  // A set, so the order in which languages are reported does not matter.
  std::set<WORD> languages;
  auto on_language = [](HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR param) -> BOOL {
    reinterpret_cast<std::set<WORD>*>(param)->insert(lang);
    return TRUE;
  };
  ASSERT_TRUE(EnumResourceLanguagesW(module_, RT_STRING, MAKEINTRESOURCEW(1), on_language,
                                     reinterpret_cast<LONG_PTR>(&languages)));
  EXPECT_EQ(languages, (std::set<WORD>{0x0407, 0x0409, 0x040C}));

  int calls = 0;
  auto stop = [](HMODULE, LPWSTR, LONG_PTR param) -> BOOL {
    ++*reinterpret_cast<int*>(param);
    return FALSE;
  };
  // A callback that returns FALSE ends the walk after one call, and the function then reports
  // failure with its own error code.
  EXPECT_FALSE(EnumResourceTypesW(module_, stop, reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_ENUM_USER_STOP));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumResourceNamesW(module_, RT_BITMAP, on_name, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_FALSE(EnumResourceLanguagesW(module_, RT_STRING, MAKEINTRESOURCEW(99), on_language,
                                      reinterpret_cast<LONG_PTR>(&languages)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_P(ResourcesTest, AResourceHandleOnlyLoadsFromItsOwnModule) {
  HRSRC r = FindResourceW(module_, MAKEINTRESOURCEW(IDR_BLOB), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  // A second module with a single resource, type 10 (RT_RCDATA) and id 1. The handle r belongs to
  // module_, so asking this one for its data or size must fail.
  HMODULE other = kv::host::RegisterInProcessModule(
      u"C:\\other.dll", {}, kv::host::BuildResFile({{WORD{10}, WORD{1}, 0x0409, {'x'}}}));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(LoadResource(other, r), nullptr);
  EXPECT_EQ(SizeofResource(other, r), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  EXPECT_NE(LoadResource(nullptr, r), nullptr);  // NULL: whichever module holds it
  EXPECT_EQ(LoadResource(module_, nullptr), nullptr);
  kv::host::UnregisterInProcessModule(other);
}

// Runs each TEST_P above twice, once per load flag.
INSTANTIATE_TEST_SUITE_P(Loads, ResourcesTest, ::testing::Values(DWORD{0}, DWORD{LOAD_LIBRARY_AS_DATAFILE}));

TEST(ResourceFileTest, DamagedResourceDataKeepsWhatCameBefore) {
  const std::vector<uint8_t> good = kv::host::BuildResFile({
      {WORD{10}, WORD{1}, 0x0409, {'a', 'b', 'c'}},
      {WORD{10}, WORD{2}, 0x0409, {'d', 'e', 'f', 'g', 'h'}},
  });
  // Offsets in the file: the empty entry (32 bytes), entry 1 (32 + 4), entry 2.
  constexpr size_t kSecond = 32 + 36;
  // Returns a copy of the intact image with four bytes replaced at the given offset. An entry
  // starts with its data size, followed by its header size, hence kSecond and kSecond + 4 below.
  auto with = [&good](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Whether entry 2 should still be found; entry 1 must be found in every case.
    bool second;
  } cases[] = {
      {"intact", good, true},
      {"cut inside the second entry's data", std::vector<uint8_t>(good.begin(), good.end() - 6), false},
      {"cut inside the second entry's header", std::vector<uint8_t>(good.begin(), good.begin() + kSecond + 10), false},
      {"second data size past the end", with(kSecond, 0x7FFFFFFF), false},
      {"second header size past the end", with(kSecond + 4, 0xFFFFFFF0), false},
      {"second header size too small", with(kSecond + 4, 8), false},
  };
  for (const auto& c : cases) {
    // Registration succeeds even for a damaged image; the damage shows only in which resources can
    // be found.
    HMODULE h = kv::host::RegisterInProcessModule(u"C:\\damaged.dll", {}, c.bytes);
    ASSERT_NE(h, nullptr) << c.what;
    HRSRC first = FindResourceW(h, MAKEINTRESOURCEW(1), RT_RCDATA);
    ASSERT_NE(first, nullptr) << c.what;
    // The real size, without the byte that pads the three to a multiple of four.
    EXPECT_EQ(SizeofResource(h, first), 3u) << c.what;
    EXPECT_EQ(FindResourceW(h, MAKEINTRESOURCEW(2), RT_RCDATA) != nullptr, c.second) << c.what;
    // The next round registers the same path again, so this module is removed first.
    kv::host::UnregisterInProcessModule(h);
  }
  // Nothing usable at all.
  HMODULE h = kv::host::RegisterInProcessModule(u"C:\\garbage.dll", {}, {1, 2, 3});
  // Three bytes are too few for even one entry header, so the module has no resources and the
  // lookup fails.
  EXPECT_EQ(FindResourceW(h, MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
  kv::host::UnregisterInProcessModule(h);
}

}  // namespace
