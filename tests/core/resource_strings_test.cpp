/*
 * Checks string lookup by interface language, along with the language codes for data files and the
 * registry list of borderless forms. A lookup tries the wanted language, then the module's own
 * variant of it, then English (United States), and stores the choice in the process-wide
 * g_wInterfaceLanguage. Since that choice affects later lookups, tests set the language first and
 * the fixtures restore it. One group reads the built module; another registers hand-made string
 * blocks to reach cut, damaged and unevenly translated data. The last string test walks the whole
 * built module to confirm the layout that the fallback relies on.
 */
#include "core/resource_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/modules.h"
#include "platform/host/registry.h"
#include "platform/windows.h"
#include "resource.h"

namespace {

// Widens the path one byte at a time, which is right for ASCII paths only.
std::u16string BuiltModulePath(const char* file) {
  std::u16string out;
  for (const char* p = KV_BUILD_MODULE_DIR; *p; ++p) out += static_cast<char16_t>(*p);
  out += u'/';
  for (const char* p = file; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

// KVDLGLIB loaded as the plug-in loads it, and the interface language reset around
// each test (it is process-wide and sticks after a fall-back).
class ResourceStringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_language_ = g_wInterfaceLanguage;
    // DONT_RESOLVE_DLL_REFERENCES maps the module without running its entry point or loading its
    // imports, which is enough for reading resources.
    module_ = LoadLibraryExW(BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(module_);
    g_wInterfaceLanguage = saved_language_;
  }

  // Looks up a string in a buffer of exactly cch characters. The '?' fill makes a missing
  // terminator visible, and at least one element is allocated so that data() can be used even when
  // cch is 0.
  std::u16string Load(UINT id, int cch = kResStringChars) {
    std::vector<WCHAR> buffer(cch > 0 ? cch : 1, u'?');
    const int n = LoadStringByLanguage(module_, id, buffer.data(), cch);
    if (cch > 0) {
      EXPECT_EQ(buffer[n], 0) << "terminated after what was copied";
    }
    return std::u16string(buffer.data(), n);
  }

  HMODULE module_ = nullptr;
  LANGID saved_language_ = 0;
};

// A variant is matched by its primary language, the low 10 bits: 0x0807 and 0x0407 both give 0x07,
// so Swiss German finds German. 0x0809 matches 0x0409 in the same way, while Greek (0x08) matches
// nothing and takes English as the last resort.
TEST_F(ResourceStringsTest, FallsBackToTheModulesLanguagesAndKeepsTheChoice) {
  struct Case {
    const char* what;
    LANGID wanted;
    const char16_t* text;
    LANGID chosen;
  } cases[] = {
      {"English (United States)", 0x0409, u"Color", 0x0409},
      {"German", 0x0407, u"Farbe", 0x0407},
      {"German (Switzerland): the German of the module", 0x0807, u"Farbe", 0x0407},
      {"French (Canada): the French of the module", 0x0C0C, u"Couleur", 0x040C},
      {"Arabic", 0x0401, u"\u0627\u0644\u0644\u0648\u0646", 0x0401},
      {"Arabic (U.A.E.): the Arabic of the module", 0x3801, u"\u0627\u0644\u0644\u0648\u0646", 0x0401},
      {"English (United Kingdom): English (United States)", 0x0809, u"Color", 0x0409},
      {"Greek, which the module lacks: English (United States)", 0x0408, u"Color", 0x0409},
      {"Hindi, which the module lacks: English (United States)", 0x0439, u"Color", 0x0409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_wInterfaceLanguage = c.wanted;
    EXPECT_EQ(Load(IDS_TAB_COLOR), c.text);
    EXPECT_EQ(g_wInterfaceLanguage, c.chosen);
    // The next lookup, of another block, goes straight to the chosen language.
    EXPECT_EQ(Load(IDS_OK).empty(), false);
    EXPECT_EQ(g_wInterfaceLanguage, c.chosen);
  }
}

// The first lookup turns 0x0C0C into 0x040C, and the second handle is then read with that stored
// choice.
TEST_F(ResourceStringsTest, TheChosenLanguageServesEveryModuleLookedUpAfterwards) {
  g_wInterfaceLanguage = 0x0C0C;
  ASSERT_EQ(Load(IDS_TAB_COLOR), u"Couleur");
  HMODULE second = LoadLibraryExW(BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(second, nullptr);
  WCHAR buffer[kResStringChars];
  EXPECT_GT(LoadStringByLanguage(second, IDS_CANCEL, buffer, kResStringChars), 0);
  EXPECT_EQ(std::u16string(buffer), u"Annuler");
  FreeLibrary(second);
}

// Strings lie in blocks of 16, and id n is entry n % 16 of block n / 16 + 1. For 0x00100000 the
// block is 0x10001, which cut to 16 bits would be 1, so without a range check the lookup would
// return entry 0 of the first block.
TEST_F(ResourceStringsTest, MissingStringsGiveNothing) {
  struct Case {
    const char* what;
    LANGID language;
    UINT id;
  } cases[] = {
      {"an id in no block", 0x0409, 60000},
      {"an empty entry of a present block", 0x0409, IDS_OPTIMIZE_FOR + 1},
      {"an id the German table leaves out", 0x0407, IDS_PRINTED_ON},
      {"an id beyond the 16-bit block numbers", 0x0409, 0x00100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_wInterfaceLanguage = c.language;
    EXPECT_EQ(Load(c.id), u"");
    EXPECT_EQ(g_wInterfaceLanguage, c.language) << "a missing string changes no language";
  }
}

// The size counts the terminator: 6 leaves room for the five letters of "Paper", and 1 for the
// terminator alone. With size 0 not even a terminator may be written, which the '?' shows.
TEST_F(ResourceStringsTest, BuffersAreFilledWithinTheirSize) {
  g_wInterfaceLanguage = 0x0409;
  EXPECT_EQ(Load(IDS_TAB_PAPER_QUALITY, 6), u"Paper");
  EXPECT_EQ(Load(IDS_TAB_PAPER_QUALITY, 1), u"");
  EXPECT_EQ(LoadStringByLanguage(module_, IDS_TAB_PAPER_QUALITY, nullptr, kResStringChars), 0);
  WCHAR untouched = u'?';
  EXPECT_EQ(LoadStringByLanguage(module_, IDS_TAB_PAPER_QUALITY, &untouched, 0), 0);
  EXPECT_EQ(untouched, u'?');
}

TEST_F(ResourceStringsTest, LoadResStringReadsTheUtilitysModule) {
  g_wInterfaceLanguage = 0x0407;
  CDriverUtility utility;
  // Set again after the utility is constructed, so the lookup runs in German whatever the
  // constructor does to the language.
  g_wInterfaceLanguage = 0x0407;
  WCHAR buffer[kResStringChars];
  EXPECT_EQ(LoadResString(&utility, IDS_TAB_EFFECTS, buffer), 0u) << "no resource module yet";
  // The handle is only lent to the utility; the fixture's TearDown frees it.
  utility.m_hResourceModule = module_;
  ASSERT_EQ(LoadResString(&utility, IDS_TAB_EFFECTS, buffer), 7u);
  EXPECT_EQ(std::u16string(buffer), u"Effekte");
  EXPECT_EQ(LoadResString(nullptr, IDS_TAB_EFFECTS, buffer), 0u);
}

// String blocks built by hand, in a module that lives in this process.
class HandMadeStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_language_ = g_wInterfaceLanguage; }
  void TearDown() override {
    if (module_) kv::host::UnregisterInProcessModule(module_);
    g_wInterfaceLanguage = saved_language_;
  }

  // A block as counted strings, entries given in order from entry 0.
  static std::vector<uint8_t> Block(const std::vector<std::u16string>& entries, size_t padding_entries = 0) {
    std::vector<uint8_t> out;
    // Writes a 16-bit unit low byte first, the order in which string resources are stored.
    auto put = [&](char16_t c) {
      out.push_back(static_cast<uint8_t>(c & 0xFF));
      out.push_back(static_cast<uint8_t>(c >> 8));
    };
    for (const auto& e : entries) {
      put(static_cast<char16_t>(e.size()));
      for (char16_t c : e) put(c);
    }
    // An empty entry is a lone zero count. Callers use the padding to bring a block to its full 16
    // entries, such as 2 given and 14 padded.
    for (size_t i = 0; i < padding_entries; ++i) put(0);
    return out;
  }

  // Call this once per test: module_ holds a single handle, and TearDown unregisters only that
  // one.
  void Register(std::vector<kv::host::ResourceEntry> entries) {
    module_ = kv::host::RegisterInProcessModule(u"C:\\Windows\\System32\\KVSTRINGS.DLL", {},
                                                kv::host::BuildResFile(entries));
    ASSERT_NE(module_, nullptr);
  }

  HMODULE module_ = nullptr;
  LANGID saved_language_ = 0;
};

TEST_F(HandMadeStringsTest, ALongStringIsCutToTheBuffer) {
  const std::u16string long_text(300, u'x');
  // Type 6 is RT_STRING, and block 1 holds ids 0 to 15, so the long text at entry 1 has id 1. Of
  // its 300 characters 255 are copied, followed by the terminator.
  Register({{WORD{6}, WORD{1}, 0x0409, Block({u"", long_text}, 14)}});
  g_wInterfaceLanguage = 0x0409;
  WCHAR buffer[kResStringChars];
  ASSERT_EQ(LoadStringByLanguage(module_, 1, buffer, kResStringChars), 255);
  EXPECT_EQ(std::u16string(buffer), long_text.substr(0, 255));
}

TEST_F(HandMadeStringsTest, ADamagedBlockIsNotReadPastItsEnd) {
  // Entry 0 claims 40 characters that the block does not hold; entry 1 lies beyond.
  std::vector<uint8_t> block = Block({u"abc"});
  // Overwrites the low byte of entry 0's count, 3, with 40. The block is 8 bytes long, one count
  // and three characters, so reading entry 0 or stepping over it to entry 1 or 15 would leave the
  // block.
  block[0] = 40;
  Register({{WORD{6}, WORD{1}, 0x0409, block}});
  g_wInterfaceLanguage = 0x0409;
  WCHAR buffer[kResStringChars];
  EXPECT_EQ(LoadStringByLanguage(module_, 0, buffer, kResStringChars), 0);
  EXPECT_EQ(LoadStringByLanguage(module_, 1, buffer, kResStringChars), 0);
  EXPECT_EQ(LoadStringByLanguage(module_, 15, buffer, kResStringChars), 0);
}

TEST_F(HandMadeStringsTest, OnlyTheFirstBlockTellsTheModulesLanguages) {
  // French only in the second block: a French-Canadian interface does not find it.
  Register({{WORD{6}, WORD{1}, 0x0409, Block({u"", u"One"}, 14)},
            {WORD{6}, WORD{2}, 0x0409, Block({u"Sixteen"}, 15)},
            {WORD{6}, WORD{2}, 0x040C, Block({u"Seize"}, 15)}});
  // Id 16 is entry 0 of block 2. The languages are taken from block 1, which has only 0x0409, so
  // the lookup settles on English even though block 2 holds French.
  g_wInterfaceLanguage = 0x0C0C;
  WCHAR buffer[kResStringChars];
  ASSERT_EQ(LoadStringByLanguage(module_, 16, buffer, kResStringChars), 7);
  EXPECT_EQ(std::u16string(buffer), u"Sixteen");
  EXPECT_EQ(g_wInterfaceLanguage, 0x0409);
}

// Guards the module's data rather than the code. A language missing from the first block would not
// be found by the fallback, and a string without English would come back empty for users of a
// language that lacks it.
TEST(ResourceModuleData, EveryLanguageIsInTheFirstBlockAndEveryStringHasEnglish) {
  HMODULE module = LoadLibraryExW(BuiltModulePath("KVDLGLIB.DLL").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  struct Walk {
    HMODULE module;
    std::vector<WORD> blocks;
  } walk{module, {}};
  EnumResourceNamesW(
      module, RT_STRING,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR p) -> BOOL {
        // Names of string blocks are integer ids carried in the pointer, so the pointer value
        // itself is the block number and must not be dereferenced.
        reinterpret_cast<Walk*>(p)->blocks.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&walk));
  ASSERT_FALSE(walk.blocks.empty());
  auto languages = [&](WORD block) {
    std::vector<WORD> out;
    EnumResourceLanguagesW(
        module, RT_STRING, MAKEINTRESOURCEW(block),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR p) -> BOOL {
          reinterpret_cast<std::vector<WORD>*>(p)->push_back(lang);
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&out));
    return out;
  };
  // The first block enumerated is the reference that the languages of the other blocks are
  // compared with.
  const std::vector<WORD> first = languages(walk.blocks.front());
  EXPECT_EQ(first.size(), 4u);
  for (WORD block : walk.blocks) {
    for (WORD lang : languages(block)) {
      EXPECT_NE(std::find(first.begin(), first.end(), lang), first.end())
          << "block " << block << " has language " << std::hex << lang << " that the first block lacks";
      for (UINT entry = 0; entry < 16; ++entry) {
        // The reverse of the id-to-block rule: block 2, entry 0 gives (2 - 1) * 16 + 0 = 16.
        const UINT id = (block - 1u) * 16u + entry;
        const WCHAR* text = nullptr;
        HRSRC r = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(block), lang);
        ASSERT_NE(r, nullptr);
        const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, r)));
        // Entries have no index or terminator. Each is a count followed by that many characters,
        // so the ones before it must be stepped over; a count of 3 moves p by 4.
        for (UINT i = 0; i < entry; ++i) p += 1 + *p;
        text = p;
        // An empty entry means this language has no such string, so no English text is required
        // for it.
        if (*text == 0) continue;
        // The lookup needs English and may change the global, so the value is saved and put back
        // for each string.
        LANGID saved = g_wInterfaceLanguage;
        g_wInterfaceLanguage = 0x0409;
        WCHAR english[kResStringChars];
        EXPECT_GT(LoadStringByLanguage(module, id, english, kResStringChars), 0)
            << "string " << id << " of language " << std::hex << lang << " has no English text";
        g_wInterfaceLanguage = saved;
      }
    }
  }
  FreeLibrary(module);
}

TEST(LanguageCode, NamesTheLanguageDataFiles) {
  struct Case {
    LANGID language;
    const char16_t* code;
  } cases[] = {
      {0x0404, u"HT"},  // Traditional Chinese
      {0x0804, u"HC"},  // Simplified Chinese
      {0x0C04, u"HC"},  // Chinese (Hong Kong): not sub-language 1
      {0x0439, u"EN"},  // Hindi has no data files of its own
      {0x0807, u"DE"},  // by the primary language only
      {0x040D, u"HE"},
      {0x0000, u"EN"},
  };
  // The primary language decides, except for Chinese, where the sub-language (the bits above the
  // low 10) counts too: 0x0404 has 1 and gives HT, while 0x0804 has 2 and 0x0C04 has 3, and both
  // give HC. A language without a code gives EN.
  for (const auto& c : cases) {
    // Two letters and the terminator fill the array exactly.
    WCHAR code[3] = {u'?', u'?', u'?'};
    GetLanguageCode(c.language, code);
    EXPECT_EQ(std::u16string(code), c.code) << std::hex << c.language;
  }
}

TEST(BorderlessForms, AFormIsBorderlessWhenTheMachineKeyNamesIt) {
  // Starts from a fresh registry, so the first lookup finds no form and the key checked next can
  // come only from that lookup.
  kv::host::UseInMemoryRegistry();
  EXPECT_FALSE(IsBorderlessForm(u"Photo 4x6"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvane\\KV Unidrv\\Borderless Forms", 0, KEY_READ, &key),
            ERROR_SUCCESS)
      << "the lookup creates the key";
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvane\\KV Unidrv\\Borderless Forms", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string data = u"Borderless";
  // With its terminator this value takes 401 * 2 = 802 bytes. The answer depends on the value's
  // name existing, not on its data fitting a buffer.
  const std::u16string long_data(400, u'b');
  for (auto [name, value] : {std::pair{u"Photo 4x6", &data}, std::pair{u"Banner", &long_data}})
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                             static_cast<DWORD>((value->size() + 1) * 2)),
              ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(IsBorderlessForm(u"Photo 4x6"));
  EXPECT_TRUE(IsBorderlessForm(u"photo 4X6")) << "value names compare without regard to case";
  EXPECT_TRUE(IsBorderlessForm(u"Banner")) << "a value longer than the buffer still names the form";
  EXPECT_FALSE(IsBorderlessForm(u"Letter"));
  EXPECT_FALSE(IsBorderlessForm(nullptr));
  // Drops the forms written above so that later tests in this process do not see them.
  kv::host::UseInMemoryRegistry();
}

}  // namespace
