// The application-compatibility lookup for the host process and for remembered names.
#include <gtest/gtest.h>

#include <string>

#include "core/app_compat_info.h"
#include "core/driver_utility.h"
#include "platform/host/modules.h"
#include "platform/host/process.h"

namespace {

// The host process's image for the life of the object.
class ScopedImage {
 public:
  // The old path is read in the initialiser list, before the body replaces it, so the destructor
  // can put it back. Nested objects therefore restore in reverse order of construction.
  explicit ScopedImage(const std::u16string& path) : previous_(kv::host::ImagePath()) {
    kv::host::SetImagePath(path);
  }
  ~ScopedImage() { kv::host::SetImagePath(previous_); }

 private:
  std::u16string previous_;
};

// An executable whose version resource carries a file description.
class ScopedExecutable {
 public:
  // The description is stored under the given language and code page. With translation false the
  // same strings are built but the flag is cleared, which lets a test exercise the fallback
  // language.
  ScopedExecutable(const std::u16string& path, const std::u16string& description, WORD language = 0x0409,
                   WORD codepage = 1200, bool translation = true) {
    kv::host::VersionInfo info;
    info.fixed = kv::host::MakeFixedFileInfo(16, 0, 1, 2);
    info.language = language;
    info.codepage = codepage;
    info.strings = {{u"FileDescription", description}};
    info.translation = translation;
    kv::host::ResourceEntry version{WORD{16}, WORD{1}, language, kv::host::BuildVersionResource(info)};
    module_ = kv::host::RegisterInProcessModule(path, {}, kv::host::BuildResFile({version}));
  }
  ~ScopedExecutable() {
    // Registration may have given no module, and then there is nothing to take back.
    if (module_) kv::host::UnregisterInProcessModule(module_);
  }

 private:
  HMODULE module_ = nullptr;
};

// One row per image path. A null key demands that the record has none, while a null utf8_name
// leaves the name unchecked.
struct HostCase {
  const char* name;
  const char16_t* image;
  bool init;             // InitAppCompatInfo's answer
  const char16_t* key;   // nullptr: no key
  const char* utf8_name;
  DWORD quirks;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class HostProcessTest : public testing::TestWithParam<HostCase> {};

// The image path and the module at that path must both be in place before InitAppCompatInfo runs,
// since it reads the key from the one and the file description from the other.
TEST_P(HostProcessTest, LooksTheExecutableUp) {
  const HostCase& c = GetParam();
  ScopedImage image(c.image);
  ScopedExecutable executable(c.image, u"Some application");
  CAppCompatInfo info{};
  EXPECT_EQ(info.InitAppCompatInfo(), c.init ? TRUE : FALSE);
  if (c.key) {
    // Fatal, because the next line builds a string from the pointer.
    ASSERT_NE(info.pszKey, nullptr);
    EXPECT_EQ(std::u16string(info.pszKey), c.key);
  } else {
    EXPECT_EQ(info.pszKey, nullptr);
  }
  if (c.utf8_name) {
    ASSERT_NE(info.pszFileNameUtf8, nullptr);
    EXPECT_STREQ(info.pszFileNameUtf8, c.utf8_name);
  }
  // The flags are asked for even when initialisation failed. Without a key the answer is 0.
  EXPECT_EQ(info.GetAppCompatFlags(), c.quirks);
  info.FreeAppCompatInfo();
}

// The key is the upper-cased text between the last backslash and the last dot:
// C:\x\excel.backup.exe gives EXCEL.BACKUP. The UTF-8 name keeps its case and extension.
// NoExtension still has its name although it gets no key, so the name is set before the search for
// the dot can fail.
INSTANTIATE_TEST_SUITE_P(
    Images, HostProcessTest,
    testing::Values(
        HostCase{"Word", u"C:\\Program Files\\Microsoft Office\\winword.exe", true, u"WINWORD", "winword.exe",
                 0x9C000200},
        HostCase{"Photoshop", u"C:\\Adobe\\photoshop.exe", true, u"PHOTOSHOP", "photoshop.exe", 0x200B0001},
        HostCase{"KeyWithBlank", u"C:\\Quark\\QuarkXPress Passport.exe", true, u"QUARKXPRESS PASSPORT",
                 "QuarkXPress Passport.exe", 0x00000020},
        HostCase{"Spooler", u"C:\\Windows\\System32\\spoolsv.exe", true, u"SPOOLSV", "spoolsv.exe", 0x20004000},
        // Rows written in mixed case can never match an upper-case key.
        HostCase{"ImageReady", u"C:\\Adobe\\ImageReady.exe", true, u"IMAGEREADY", "ImageReady.exe", 0},
        HostCase{"LowerCaseRow", u"C:\\Tools\\devcaps2.exe", true, u"DEVCAPS2", "devcaps2.exe", 0},
        // Only rows with version limits name NOTEPAD, and those never match.
        HostCase{"Notepad", u"C:\\Windows\\NOTEPAD.EXE", true, u"NOTEPAD", "NOTEPAD.EXE", 0},
        HostCase{"LastDotCuts", u"C:\\x\\excel.backup.exe", true, u"EXCEL.BACKUP", "excel.backup.exe", 0},
        HostCase{"NonAsciiName", u"C:\\x\\\u00e9diteur.exe", true, u"\u00c9DITEUR", "\xc3\xa9" "diteur.exe", 0},
        HostCase{"NoExtension", u"C:\\Tools\\printhost", false, nullptr, "printhost", 0},
        HostCase{"NoBackslash", u"winword.exe", false, nullptr, nullptr, 0}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

TEST(AppCompatInfo, KeepsPathAndFileDescription) {
  const std::u16string path = u"C:\\Program Files\\Microsoft Office\\WINWORD.EXE";
  ScopedImage image(path);
  // Language 0x0407 differs from the US English fallback, so the description is found only if the
  // resource's own translation is followed.
  ScopedExecutable executable(path, u"Microsoft Word", 0x0407, 1252);
  CAppCompatInfo info{};
  ASSERT_TRUE(info.InitAppCompatInfo());
  EXPECT_EQ(std::u16string(info.pszModulePath), path);
  ASSERT_NE(info.pszFileDescription, nullptr);
  EXPECT_EQ(std::u16string(info.pszFileDescription), u"Microsoft Word");
  EXPECT_EQ(info.pTable, g_AppCompatTable);
  // The row count is a literal here, so adding or removing a table row means changing this number
  // too.
  EXPECT_EQ(info.cRows, 28u);
  info.FreeAppCompatInfo();
  // Freeing also resets the row count and the cache marker, so a freed record cannot answer with
  // bits from its earlier lookup.
  EXPECT_EQ(info.pszModulePath, nullptr);
  EXPECT_EQ(info.cRows, 0u);
  EXPECT_EQ(info.dwCachedQuirks, kAppQuirksNotLookedUp);
}

TEST(AppCompatInfo, WithoutATranslationTheDescriptionIsReadInUsEnglishAndTheWesternCodePage) {
  const std::u16string path = u"C:\\Program Files\\Microsoft Office\\WINWORD.EXE";
  ScopedImage image(path);
  // 1033 is 0x0409 in decimal. Any other language here would hide the string from the fallback,
  // because no translation names it.
  ScopedExecutable executable(path, u"Microsoft Word", 1033, 1252, false);
  CAppCompatInfo info{};
  ASSERT_TRUE(info.InitAppCompatInfo());
  ASSERT_NE(info.pszFileDescription, nullptr);
  EXPECT_EQ(std::u16string(info.pszFileDescription), u"Microsoft Word");
  info.FreeAppCompatInfo();
}

TEST(AppCompatInfo, ExecutableWithoutVersionResourceStillHasItsKey) {
  ScopedImage image(u"C:\\Program Files\\Outlook\\OUTLOOK.EXE");
  CAppCompatInfo info{};
  // No module is registered for this path, so the description step fails and the result is FALSE.
  // The flags below are still found, which shows that the key is set regardless of that failure.
  EXPECT_FALSE(info.InitAppCompatInfo());
  EXPECT_EQ(info.pszFileDescription, nullptr);
  EXPECT_EQ(info.GetAppCompatFlags(), kQuirkRememberAppName);
  info.FreeAppCompatInfo();
}

TEST(AppCompatInfo, SecondLookupAnswersTheCachedBits) {
  ScopedImage image(u"C:\\Office\\EXCEL.EXE");
  CAppCompatInfo info{};
  // The result is ignored: no version resource exists for this path, and the lookup needs only the
  // key.
  info.InitAppCompatInfo();
  ASSERT_EQ(info.GetAppCompatFlags(), 0x80008000u);
  // The key becomes XXCEL in the record's own buffer, so only the cached value can still give the
  // EXCEL bits.
  info.pszKey[0] = u'X';  // a new search would find nothing now
  EXPECT_EQ(info.GetAppCompatFlags(), 0x80008000u);
  info.FreeAppCompatInfo();
}

TEST(AppCompatInfo, RememberedNamesAreLookedUpUncached) {
  struct Case {
    const char* name;
    DWORD quirks;
  };
  CAppCompatInfo info{};
  // The record is filled by hand instead of through InitAppCompatInfo. Lookups by name need the
  // table and its row count, but no host key.
  info.pTable = g_AppCompatTable;
  info.cRows = kAppCompatRowCount;
  info.dwCachedQuirks = kAppQuirksNotLookedUp;
  // An extension is cut off and the rest upper-cased, so outlook.exe finds OUTLOOK. For the same
  // reason devcaps2.exe becomes DEVCAPS2 and misses the lower-case row that plain devcaps2 finds.
  for (const Case& c : {Case{"OUTLOOK.EXE", 0x40000000}, Case{"outlook.exe", 0x40000000},
                        Case{"OUTLOOK", 0x40000000},
                        Case{"outlook", 0},  // without an extension the name is taken as it stands
                        Case{"devcaps2", 0x00010000}, Case{"devcaps2.exe", 0}, Case{"acad.exe", 0x00000100},
                        Case{"ADOBE_IL.EXE", 0}, Case{"ILLUSTRA.EXE", 0x00010021}, Case{"", 0}})
    EXPECT_EQ(info.GetAppCompatFlagsForModule(c.name), c.quirks) << c.name;
  EXPECT_EQ(info.GetAppCompatFlagsForModule(nullptr), 0u);
  EXPECT_EQ(info.dwCachedQuirks, kAppQuirksNotLookedUp) << "lookups by name are not cached";
}

TEST(AppCompatInfo, DriverUtilityCreatesTheRecordOnFirstUse) {
  ScopedImage image(u"C:\\Office\\POWERPNT.EXE");
  CDriverUtility utility;
  EXPECT_EQ(utility.m_pAppCompat, nullptr);
  // InitAppCompatInfo is not called here, yet the flags below are right, so the accessor fills the
  // record as well as creating it. The image path has to be set before this first call.
  CAppCompatInfo* info = utility.AppCompatInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(utility.AppCompatInfo(), info);
  EXPECT_EQ(info->GetAppCompatFlags(), 0x80001000u);
}

}  // namespace
