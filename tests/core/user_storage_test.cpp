// The per-user storage root: the identifier's text, its creation at installation, the
// per-user values with their fall-back to printer data, the key-tree removal and the
// installation date.
#include <gtest/gtest.h>

#include "core/user_storage.h"
#include "platform/heap.h"
#include "platform/host/clock.h"
#include "tests/core/printer_fixture.h"

namespace {

using kvtest::PrinterTest;

// The first field is printed without leading zeros, so 0xABC is "abc", while the next two are
// padded to four digits. The last eight bytes are read as four little-endian words: 01 02 becomes
// "0201", and FF 00 becomes "00ff". Only the first of these words is set off by a dash.
TEST(StorageIdentifier, PrintsTheDataFourPairsWithTheirBytesSwapped) {
  WCHAR text[64];
  GUID g{0x1234ABCD, 0x00EF, 0x0102, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}};
  FormatStorageIdentifier(g, text, 64);
  EXPECT_EQ(std::u16string(text), u"1234abcd-00ef-0102-0201-040306050807");
  GUID small{0xABC, 0x1, 0xA0, {0xFF, 0x00, 0x00, 0xFF, 0, 0, 0x10, 0x01}};
  FormatStorageIdentifier(small, text, 64);
  EXPECT_EQ(std::u16string(text), u"abc-0001-00a0-00ff-ff0000000110");
}

class UserStorage : public PrinterTest {
 protected:
  // kCbStorageId counts bytes, hence the division by two for the buffer. An empty result means
  // that the printer has no identifier yet.
  std::u16string Identifier() {
    WCHAR id[kCbStorageId / 2];
    return ReadStorageIdentifier(Open(), id) ? std::u16string(id) : u"";
  }
  // Builds the path below HKEY_CURRENT_USER from the identifier stored with the printer, so the
  // identifier has to be created before this path means anything.
  std::u16string UserKey(const std::u16string& suffix = u"") {
    return u"Software\\Kelvane\\" + Identifier() + suffix;
  }
  // Takes over the buffer of a read and frees it, so each buffer may be passed in only once. The
  // explicit size keeps zero bytes inside the data.
  static std::string Bytes(LPBYTE p, DWORD cb) {
    std::string s(reinterpret_cast<char*>(p), cb);
    LocalFree(p);
    return s;
  }
  // Opens without creating, so the check itself does not bring the key into being.
  bool KeyExists(HKEY root, const std::u16string& path) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
  // RegCreateKeyExW also makes the missing keys along the path, so one call is enough for a nested
  // path.
  void CreateKey(HKEY root, const std::u16string& path) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
};

// A restricted user gets FALSE and leaves no identifier behind. A second creation also returns
// FALSE and keeps the first identifier, since the paths of the stored values contain it.
TEST_F(UserStorage, IdentifierIsCreatedOnceAndOnlyWithFullAccess) {
  EXPECT_EQ(Identifier(), u"");
  kv::host::SetUserRestricted(true);
  EXPECT_FALSE(CreateRestrictedUserGuid(kPrinter));
  kv::host::SetUserRestricted(false);
  EXPECT_EQ(Identifier(), u"");

  EXPECT_TRUE(CreateRestrictedUserGuid(kPrinter));
  std::u16string first = Identifier();
  ASSERT_GE(first.size(), 31u);
  // Counted from the end because the first group varies in length. In the full form of 36
  // characters this is index 23, the dash before the last twelve digits.
  EXPECT_EQ(first[first.size() - 13], u'-');  // the last group carries no dashes
  EXPECT_FALSE(CreateRestrictedUserGuid(kPrinter));
  EXPECT_EQ(Identifier(), first);
  EXPECT_FALSE(CreateRestrictedUserGuid(u"No Such Printer"));
}

TEST_F(UserStorage, ValuesNeedTheIdentifier) {
  // Starts as a non-null dummy, so the check below proves that a failed read sets the pointer to
  // null instead of leaving it untouched.
  LPBYTE data = reinterpret_cast<LPBYTE>(1);
  DWORD cb = 7;
  const BYTE one = 1;
  EXPECT_FALSE(WritePresetValue(Open(), TRUE, nullptr, u"V", &one, 1, REG_BINARY));
  EXPECT_FALSE(ReadPresetValue(Open(), nullptr, u"V", &data, &cb));
  EXPECT_EQ(data, nullptr);
  EXPECT_FALSE(ReadShowJobStorageDlgFlag(Open(), &data, &cb));
  // Nothing was created for a user without an identifier.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Kelvane"));
}

// The fall-back looks in PrinterDriverData, although the read names PresetPoolData: that name
// counts only below the user's key. The first per-user write creates the key, and from then on
// printer data is not consulted for it.
TEST_F(UserStorage, PerUserValuesFallBackToPrinterDataWhileTheUserKeyIsMissing) {
  ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
  ASSERT_EQ(SetString(u"PrinterDriverData", u"PresetPool", u"printer"), ERROR_SUCCESS);
  LPBYTE data = nullptr;
  DWORD cb = 0;
  ASSERT_TRUE(ReadPresetValue(Open(), u"PresetPoolData", u"PresetPool", &data, &cb));
  // Seven letters and the terminator, two bytes each, make 16. The length is given because the
  // literal would otherwise end at its first zero byte.
  EXPECT_EQ(Bytes(data, cb), std::string("p\0r\0i\0n\0t\0e\0r\0\0\0", 16));

  const char mine[] = "mine";
  ASSERT_TRUE(WritePresetValue(Open(), TRUE, u"PresetPoolData", u"PresetPool", reinterpret_cast<const BYTE*>(mine),
                               4, REG_BINARY));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, UserKey(u"\\PresetPoolData")));
  ASSERT_TRUE(ReadPresetValue(Open(), u"PresetPoolData", u"PresetPool", &data, &cb));
  EXPECT_EQ(Bytes(data, cb), "mine");
  // Once the user's key exists, a value it lacks is missing: no fall-back.
  EXPECT_FALSE(ReadPresetValue(Open(), u"PresetPoolData", u"Other", &data, &cb));
  EXPECT_EQ(data, nullptr);
}

// With FALSE as the second argument no identifier is needed, and none is created here. The key
// name is then a printer data key, and null stands for PrinterDriverData. The number 5 is read
// back as its four little-endian bytes.
TEST_F(UserStorage, PrinterWideValuesGoToPrinterData) {
  const DWORD v = 5;
  ASSERT_TRUE(WritePresetValue(Open(), FALSE, u"KVPresetRoot\\PresetPoolData", u"Count",
                               reinterpret_cast<const BYTE*>(&v), 4, REG_DWORD));
  EXPECT_EQ(Data(u"KVPresetRoot\\PresetPoolData", u"Count"), (std::vector<BYTE>{5, 0, 0, 0}));
  ASSERT_TRUE(WritePresetValue(Open(), FALSE, nullptr, u"Count", reinterpret_cast<const BYTE*>(&v), 4, REG_DWORD));
  EXPECT_EQ(Data(u"PrinterDriverData", u"Count"), (std::vector<BYTE>{5, 0, 0, 0}));
  // A user who may not administer the printer cannot write its data.
  EXPECT_FALSE(WritePresetValue(Open(PRINTER_ACCESS_USE), FALSE, nullptr, u"Count",
                                reinterpret_cast<const BYTE*>(&v), 4, REG_DWORD));
}

// The answers are kept below .DEFAULT in HKEY_USERS, not below the current user, but under the
// same printer identifier. As long as that key is missing, the value comes from PrinterDriverData;
// once it exists, its value wins.
TEST_F(UserStorage, DeviceAnswersLiveUnderTheDefaultUser) {
  ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
  ASSERT_EQ(SetString(u"PrinterDriverData", u"DevSetUpdate", u"x"), ERROR_SUCCESS);
  LPBYTE data = nullptr;
  DWORD cb = 0;
  ASSERT_TRUE(ReadBidiInfoValue(Open(), u"DevSetUpdate", &data, &cb));
  EXPECT_EQ(Bytes(data, cb), std::string("x\0\0\0", 4));

  HKEY h = nullptr;
  std::u16string path = u".DEFAULT\\Software\\Kelvane\\" + Identifier() + u"\\KVBIDIInfo";
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  const BYTE answer[] = {7, 8};
  RegSetValueExW(h, u"DevSetUpdate", 0, REG_BINARY, answer, 2);
  RegCloseKey(h);
  ASSERT_TRUE(ReadBidiInfoValue(Open(), u"DevSetUpdate", &data, &cb));
  EXPECT_EQ(Bytes(data, cb), "\x07\x08");
}

// Without a stored flag, a user whose printer has an identifier reads one byte of 1. The write
// takes the identifier's text and not the printer handle, so it is read first.
TEST_F(UserStorage, JobStoragePromptFlagStartsOnForANewUser) {
  ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
  LPBYTE data = nullptr;
  DWORD cb = 0;
  ASSERT_TRUE(ReadShowJobStorageDlgFlag(Open(), &data, &cb));
  EXPECT_EQ(Bytes(data, cb), "\x01");

  WCHAR id[kCbStorageId / 2];
  ASSERT_TRUE(ReadStorageIdentifier(Open(), id));
  const BYTE off = 0;
  ASSERT_TRUE(WriteShowJobStorageDlgFlag(id, &off, 1));
  ASSERT_TRUE(ReadShowJobStorageDlgFlag(Open(), &data, &cb));
  // Built by count, because a literal holding a single zero byte would compare as an empty string.
  EXPECT_EQ(Bytes(data, cb), std::string(1, '\0'));
}

// The tree has a branch three levels deep and two siblings, as a key that still has subkeys cannot
// simply be deleted and the removal has to work from the bottom up. The key next to the tree has
// to survive, and removing a tree that is already gone returns FALSE.
TEST_F(UserStorage, KeyTreeRemovalLeavesNothingOfThePath) {
  CreateKey(HKEY_CURRENT_USER, u"Software\\Kelvane\\Tree\\A\\B\\C");
  CreateKey(HKEY_CURRENT_USER, u"Software\\Kelvane\\Tree\\A\\D");
  CreateKey(HKEY_CURRENT_USER, u"Software\\Kelvane\\Tree\\E");
  CreateKey(HKEY_CURRENT_USER, u"Software\\Kelvane\\Sibling");
  EXPECT_TRUE(DeleteUserKeyTree(u"Software\\Kelvane\\Tree"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Kelvane\\Tree"));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Kelvane\\Sibling"));
  EXPECT_FALSE(DeleteUserKeyTree(u"Software\\Kelvane\\Tree"));
}

// The clock counts in steps of 100 nanoseconds, 10,000,000 to the second. The 428 days are the 366
// of 2020, 31 and 28 for January and February, and 3 more, which leads from the start of 2020 to 4
// March 2021. The text puts the month before the day.
TEST_F(UserStorage, InstallDateIsTheUtcTimeOfTheCall) {
  // 2021-03-04 05:06:07 UTC.
  kv::host::ScopedManualClock clock(kv::host::kManualClockDefaultStart +
                                    (428ull * 86400 + 5 * 3600 + 6 * 60 + 7) * 10000000ull);
  ASSERT_TRUE(WriteInstallDate(kPrinter));
  std::u16string expected = u"03/04/2021:05:06:07";
  std::vector<BYTE> text = Utf16(expected);
  // The stored text includes its terminator, one UTF-16 zero of two bytes.
  text.push_back(0);
  text.push_back(0);
  EXPECT_EQ(Data(u"PrinterDriverData", u"InstallDate"), text);
}

}  // namespace
