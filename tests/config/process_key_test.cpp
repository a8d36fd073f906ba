// The process's own registry area: the conversion predicates and the readers of its
// subkeys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/process_key.h"
#include "platform/heap.h"
#include "platform/procinfo.h"
#include "platform/host/registry.h"
#include "platform/registry.h"
#include "platform/wstr.h"

namespace {

// Each test starts and ends with a fresh registry. The process id stays the same for the whole
// run, so all tests work under one key path, and values left by one would be read by the next.
class ProcessArea : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::UseInMemoryRegistry(); }
  void TearDown() override { kv::host::UseInMemoryRegistry(); }

  // Paths are relative to HKEY_CURRENT_USER. An empty subkey gives the process key itself, without
  // a trailing backslash.
  static std::u16string Path(const std::u16string& subkey = u"") {
    WCHAR path[kCchProcessKey];
    GetProcessKeyPath(path, kCchProcessKey);
    return subkey.empty() ? std::u16string(path) : std::u16string(path) + u"\\" + subkey;
  }
  // The size cb is in bytes, not characters. RegCreateKeyExW opens a key that already exists, so
  // repeated calls for one subkey collect values under it. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  static void Put(const std::u16string& subkey, const std::u16string& name, DWORD type, const void* data, DWORD cb) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Path(subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), cb), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Counts the terminator into the stored size: "Tray2" becomes (5 + 1) x 2 = 12 bytes.
  static void PutText(const std::u16string& subkey, const std::u16string& name, const std::u16string& text) {
    Put(subkey, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  // Takes the whole path below HKEY_CURRENT_USER, so callers wrap a subkey in Path() first.
  static bool Exists(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

TEST_F(ProcessArea, KeyIsNamedAfterTheProcess) {
  // std::to_string gives narrow decimal digits. They are plain ASCII, so widening them one by one
  // yields the same text in UTF-16.
  EXPECT_EQ(Path(), u"Software\\Kelvane\\KVProcID" + [] {
    std::u16string digits;
    for (char c : std::to_string(GetCurrentProcessId())) digits += static_cast<char16_t>(c);
    return digits;
  }());
}

// The comparison is exact in case and length. "TRUE" counts both as 10 bytes with its terminator
// and as 8 bytes without one, while one letter more or less, or a blank behind it, makes the value
// false.
TEST_F(ProcessArea, ConversionIsRecognisedOnlyByTrueWithItsTerminator) {
  struct Case {
    const char* name;
    std::vector<WCHAR> data;  // the value's bytes as stored (REG_SZ)
    BOOL expected;
  };
  const Case cases[] = {
      {"TRUE", {u'T', u'R', u'U', u'E', 0}, TRUE},
      {"stored without terminator", {u'T', u'R', u'U', u'E'}, TRUE},
      {"other case", {u't', u'r', u'u', u'e', 0}, FALSE},
      {"trailing blank", {u'T', u'R', u'U', u'E', u' ', 0}, FALSE},
      {"longer", {u'T', u'R', u'U', u'E', u'S', 0}, FALSE},
      {"shorter", {u'T', u'R', u'U', 0}, FALSE},
      {"empty", {0}, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The size comes from the vector, so a case without a terminator is really stored without one.
    // Both values are overwritten in each round, because the registry is not reset between cases.
    Put(u"", kProcessingVireoValue, REG_SZ, c.data.data(), static_cast<DWORD>(c.data.size() * sizeof(WCHAR)));
    Put(u"", kProcessingConvertDevmodeValue, REG_SZ, c.data.data(),
        static_cast<DWORD>(c.data.size() * sizeof(WCHAR)));
    EXPECT_EQ(IsProcessingVireo(nullptr), c.expected);
    EXPECT_EQ(IsProcessingConvertDevmode(nullptr), c.expected);
  }
}

TEST_F(ProcessArea, WithoutTheAreaNothingIsFound) {
  EXPECT_FALSE(IsProcessingVireo(nullptr));
  EXPECT_FALSE(IsProcessingConvertDevmode(nullptr));
  EXPECT_FALSE(IsDPSExtensionDisabled(nullptr));
  // An arbitrary non-zero start value: it tells a count left alone from one set to 0.
  DWORD count = 7;
  EnumProcessKeyValues(nullptr, nullptr, kVireoOptItemsKey, nullptr, 0, nullptr, &count);
  EXPECT_EQ(count, 7u);  // left as the caller set it
  // A non-null marker that is never dereferenced. It proves that a failed read stores null in the
  // caller's pointer, which makes a later LocalFree harmless.
  LPWSTR text = reinterpret_cast<LPWSTR>(1);
  EXPECT_FALSE(ReadProcessKeyValue(nullptr, nullptr, nullptr, kTicketTypeValue, &text));
  EXPECT_EQ(text, nullptr);
}

TEST_F(ProcessArea, ExtensionSwitchIsSetAndRemovedWithTheKey) {
  // Nothing was put beforehand, so this call has to create the process key as well as the switch.
  SetDPSExtensionDisabled(nullptr);
  EXPECT_TRUE(IsDPSExtensionDisabled(nullptr));
  RemoveProcessKey(nullptr);
  EXPECT_FALSE(IsDPSExtensionDisabled(nullptr));
  EXPECT_FALSE(Exists(Path()));
}

TEST_F(ProcessArea, ValuesOfASubkeyAreListedInPairsUntilOneDoesNotFit) {
  PutText(kVireoOptItemsKey, u"InputBin", u"Tray2");
  PutText(kVireoOptItemsKey, u"MediaType", u"");
  PutText(kVireoOptItemsKey, u"Long", std::u16string(128, u'x'));  // 258 bytes: more than the room read
  PutText(kVireoOptItemsKey, u"After", u"never listed");
  DWORD count = 0;
  // Without an array the call only counts. "Long" is included here although the listing below
  // cannot return it, so this count is an upper limit for the array and not the number of pairs to
  // expect.
  EnumProcessKeyValues(nullptr, nullptr, kVireoOptItemsKey, nullptr, 0, nullptr, &count);
  ASSERT_EQ(count, 4u);
  auto* pairs = static_cast<ProcessKeyValue*>(LocalAlloc(LPTR, count * sizeof(ProcessKeyValue)));
  // The count now becomes the number of pairs filled. The listing ends at "Long", the third value,
  // so "After" is not reached even though it would fit. This relies on values being enumerated in
  // the order they were put.
  EnumProcessKeyValues(nullptr, nullptr, kVireoOptItemsKey, pairs, 0, nullptr, &count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(std::u16string(pairs[0].pszName), u"InputBin");
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(pairs[0].pData)), u"Tray2");
  EXPECT_EQ(std::u16string(pairs[1].pszName), u"MediaType");
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(pairs[1].pData)), u"");
  // Freed with the count of filled pairs, 2, not with the 4 entries allocated.
  FreeProcessKeyValues(pairs, count);

  // A value of exactly the room read is listed.
  PutText(kVireoPhysicalKey, u"Exact", std::u16string(127, u'y'));
  // The count still holds 2 from the first listing, so it is set again to match an array of one
  // entry. The value takes (127 + 1) x 2 = 256 bytes.
  count = 1;
  pairs = static_cast<ProcessKeyValue*>(LocalAlloc(LPTR, sizeof(ProcessKeyValue)));
  EnumProcessKeyValues(nullptr, nullptr, kVireoPhysicalKey, pairs, 0, nullptr, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(kv_wcslen(reinterpret_cast<LPCWSTR>(pairs[0].pData)), 127u);
  FreeProcessKeyValues(pairs, count);
}

TEST_F(ProcessArea, OneTextValueIsReadCutTo255Characters) {
  PutText(u"", kTicketTypeValue, u"2");
  PutText(kVireoDevModeItemsKey, u"PrintQuality", u"Best");
  PutText(kVireoDevModeItemsKey, u"Long", std::u16string(300, u'z'));
  const DWORD one = 1;
  Put(u"", u"Number", REG_DWORD, &one, sizeof(one));
  struct Case {
    const char16_t* subkey;
    const char16_t* name;
    // A text that had to be cut still counts as found. A value that is not text, such as the
    // REG_DWORD "Number", is reported like a missing one.
    BOOL found;
    std::u16string text;
  };
  const Case cases[] = {
      {nullptr, kTicketTypeValue, TRUE, u"2"},
      {kVireoDevModeItemsKey, u"PrintQuality", TRUE, u"Best"},
      {kVireoDevModeItemsKey, u"Long", TRUE, std::u16string(255, u'z')},
      {nullptr, u"Number", FALSE, u""},
      {kVireoDevModeItemsKey, u"Missing", FALSE, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)).c_str());
    LPWSTR text = nullptr;
    EXPECT_EQ(ReadProcessKeyValue(nullptr, nullptr, c.subkey, c.name, &text), c.found);
    // A null result is compared as empty text, so the cases that find nothing expect u"".
    EXPECT_EQ(text ? std::u16string(text) : u"", c.text);
    LocalFree(text);
  }
}

TEST_F(ProcessArea, TicketDataIsDeletedValuesFirst) {
  PutText(kVireoOptItemsKey, u"A", u"1");
  PutText(kVireoOptItemsKey, u"B", u"2");
  PutText(kVireoDevModeItemsKey, u"C", u"3");
  DeleteProcessVireoData(nullptr, kVireoOptItemsKey);
  EXPECT_FALSE(Exists(Path(kVireoOptItemsKey)));
  // A key that still has a subkey stays in place, so this call must change nothing.
  DeleteProcessKey(nullptr, kVireoPrintingKey);  // still holds DevModeItems
  EXPECT_TRUE(Exists(Path(kVireoPrintingKey)));
  DeleteProcessVireoData(nullptr, kVireoDevModeItemsKey);
  // Works from the inner key outwards. With DevModeItems gone the printing key can go, and after
  // it the driver data key.
  DeleteProcessKey(nullptr, kVireoPrintingKey);
  DeleteProcessKey(nullptr, kVireoDriverDataKey);
  EXPECT_FALSE(Exists(Path(kVireoDriverDataKey)));
}

}  // namespace
