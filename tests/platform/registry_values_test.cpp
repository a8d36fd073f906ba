// Values: types, size probes, the default value, enumeration, the A functions and
// RegGetValueW.
#include <cstring>

#include "platform/host/process.h"
#include "registry_fixture.h"

namespace {

// Holds an open key, SOFTWARE\Values, for the tests below. The base fixture is set up first and
// torn down last, so key_ is created and closed while the base's state is in place.
class RegistryValues : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    key_ = Create(u"SOFTWARE\\Values");
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegistryTest::TearDown();
  }
  // Stores the bytes exactly as given. No terminator is added, so a string value has one only if
  // the caller put it in. The ASSERT returns from this helper alone; the calling test goes on
  // after a failure.
  void Set(const char16_t* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size())));
  }
  // Opened in SetUp and closed in TearDown, so a test must not close it itself.
  HKEY key_ = nullptr;
};

// Copies the UTF-16 units as raw bytes, two per unit. Only size() units count: W(u"raw") gives 6
// bytes with no terminator, while a string built with an explicit length keeps its embedded and
// trailing nulls.
std::string W(const std::u16string& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); }

TEST_F(RegistryValues, EveryTypeReadsBackAsWritten) {
  struct Case {
    const char16_t* name;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {u"sz", REG_SZ, W(std::u16string(u"text\0", 5))},
      {u"sz without terminator", REG_SZ, W(u"raw")},
      {u"expand", REG_EXPAND_SZ, W(std::u16string(u"%TEMP%\\x\0", 9))},
      {u"binary", REG_BINARY, std::string("\x00\x01\xFF", 3)},
      {u"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {u"multi", REG_MULTI_SZ, W(std::u16string(u"a\0bc\0\0", 6))},
      {u"qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {u"none", REG_NONE, std::string()},
      {u"custom type", 0x4000, std::string("xyz")},
  };
  // The values are all written before the first is read, so a write that disturbed an earlier
  // value would show.
  for (const auto& c : cases) Set(c.name, c.type, c.bytes);
  for (const auto& c : cases) {
    BYTE buf[64];
    // 99 is none of the types in the table, so a call that left type alone would fail the check.
    // cb must be reset for each value because the call replaces the capacity with the size of the
    // data.
    DWORD type = 99, cb = sizeof(buf);
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, c.name, nullptr, &type, buf, &cb));
    EXPECT_EQ(c.type, type);
    EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(buf), cb));
  }
}

TEST_F(RegistryValues, SizeProbes) {
  Set(u"s", REG_SZ, W(std::u16string(u"hello\0", 6)));  // 12 bytes
  BYTE buf[32];
  // The fill pattern makes it visible below if a byte past the end of the value is written.
  memset(buf, 0xAB, sizeof(buf));
  DWORD type = 0, cb = 0;
  // With no buffer the call is a pure size query: it succeeds although cb is 0 on entry.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, u"s", nullptr, &type, nullptr, &cb));
  EXPECT_EQ(12u, cb);
  EXPECT_EQ(REG_SZ, type);
  // One byte short. The call must fail and report the full 12 bytes needed, not the 11 offered.
  cb = 11;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key_, u"s", nullptr, nullptr, buf, &cb));
  EXPECT_EQ(12u, cb);
  cb = 12;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, u"s", nullptr, nullptr, buf, &cb));
  EXPECT_EQ(0, memcmp(buf, u"hello", 12));
  // Bytes 0 to 11 hold five characters and the terminator; byte 12 is the first that must stay
  // untouched.
  EXPECT_EQ(0xAB, buf[12]);
  // Only the type, or nothing at all, may be asked for.
  type = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, u"s", nullptr, &type, nullptr, nullptr));
  EXPECT_EQ(REG_SZ, type);
  // A buffer without a size pointer is refused, since its capacity is unknown.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key_, u"s", nullptr, nullptr, buf, nullptr));
  // The reserved argument must itself be null; a pointer to a zero is still an error.
  DWORD reserved = 0;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key_, u"s", &reserved, nullptr, nullptr, &cb));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key_, u"missing", nullptr, nullptr, nullptr, &cb));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExW(reinterpret_cast<HKEY>(8), u"s", nullptr, nullptr, nullptr, &cb));
}

// A null name and an empty name mean the same value, so each write here is read back through the
// other spelling. ValueList shows that value as "@".
TEST_F(RegistryValues, DefaultValueIsTheEmptyName) {
  DWORD cb = 0;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &cb));
  SetString(key_, nullptr, u"default");
  EXPECT_EQ(u"default", GetString(key_, u""));
  SetString(key_, u"", u"changed");
  EXPECT_EQ(u"changed", GetString(key_, nullptr));
  EXPECT_EQ(u"@", ValueList(key_));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key_, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key_, u"", nullptr, nullptr, nullptr, &cb));
}

TEST_F(RegistryValues, OverwriteKeepsPlaceAndNameCase) {
  SetDword(key_, u"First", 1);
  SetDword(key_, u"Second", 2);
  SetDword(key_, u"Third", 3);
  // The name matches "First" without regard to case. Type and data are replaced, but the value
  // keeps its position and the spelling it was created with.
  SetString(key_, u"FIRST", u"now a string");
  EXPECT_EQ(u"First,Second,Third", ValueList(key_));
  EXPECT_EQ(u"now a string", GetString(key_, u"first"));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key_, u"second"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(key_, u"Second"));
  // A deleted name gets no place held for it: set again, it goes to the end, after "Third".
  SetDword(key_, u"Second", 4);
  EXPECT_EQ(u"First,Third,Second", ValueList(key_));
}

TEST_F(RegistryValues, SetValueArguments) {
  // The limit is 16383 characters without the terminator, and one more is refused.
  std::u16string longest(16383, u'v'), too_long(16384, u'v');
  DWORD v = 5;
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key_, longest.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegSetValueExW(key_, too_long.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  // Null data is an error only when the size is not zero; the next call stores a valid value of no
  // bytes.
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExW(key_, u"null", 0, REG_BINARY, nullptr, 4));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key_, u"empty", 0, REG_BINARY, nullptr, 0));
  // Both start with values that differ from the expected 0 and REG_BINARY, so the query has to set
  // them.
  DWORD cb = 99, type = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, u"empty", nullptr, &type, nullptr, &cb));
  EXPECT_EQ(0u, cb);
  EXPECT_EQ(REG_BINARY, type);
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExW(nullptr, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
}

TEST_F(RegistryValues, EnumValueBuffers) {
  Set(u"Alpha", REG_BINARY, std::string(10, 'x'));
  WCHAR name[16];
  BYTE data[16];
  DWORD type = 0;

  // On entry cch counts the terminator, on return it does not. That is why five characters do not
  // fit in 5.
  DWORD cch = 5, cb = sizeof(data);  // "Alpha" needs 6
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key_, 0, name, &cch, nullptr, &type, data, &cb));

  // The call fails for the data, yet the name is still delivered. cb returns the 10 bytes needed
  // and cch the 5 characters copied.
  cch = 6, cb = 9;  // the name fits, the data does not
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key_, 0, name, &cch, nullptr, &type, data, &cb));
  EXPECT_EQ(10u, cb);
  EXPECT_EQ(5u, cch);
  EXPECT_EQ(std::u16string(u"Alpha"), std::u16string(name));

  // Without a data buffer cb is output only, so 0 is no failure. cch has to be raised again,
  // because the last call left it at 5, too small for "Alpha".
  cch = 16, cb = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegEnumValueW(key_, 0, name, &cch, nullptr, &type, nullptr, &cb));
  EXPECT_EQ(10u, cb);
  EXPECT_EQ(REG_BINARY, type);
  cch = 16, cb = sizeof(data);
  EXPECT_EQ(ERROR_SUCCESS, RegEnumValueW(key_, 0, name, &cch, nullptr, nullptr, data, &cb));
  EXPECT_EQ(10u, cb);
  // Index 1 is just past the only value. The two calls after it use a valid index but leave out
  // the name buffer or the data size.
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(key_, 1, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegEnumValueW(key_, 0, nullptr, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegEnumValueW(key_, 0, name, &cch, nullptr, nullptr, data, nullptr));
}

// k comes from the A functions and w from the W functions, both on the same key. What is written
// through one is read through the other, which shows the conversion in each direction.
TEST_F(RegistryValues, AnsiFunctionsConvertNamesAndStrings) {
  HKEY k = nullptr;
  DWORD disp = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Caf\xE9", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &k, &disp));
  EXPECT_EQ(REG_CREATED_NEW_KEY, disp);
  HKEY w = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Café", &w, KEY_ALL_ACCESS));

  const char ansi[] = "\x80uro \xE9t\xE9";  // euro sign and e acute, with the terminator
  // sizeof(ansi) is 9: eight characters and the terminator. The name is converted as well as the
  // data.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k, "Na\xEFve", 0, REG_SZ, reinterpret_cast<const BYTE*>(ansi), sizeof(ansi)));
  EXPECT_EQ(u"€uro été", GetString(w, u"Naïve"));

  // The code page has no omega, so it reads back as a question mark, while the euro sign becomes
  // the single byte 0x80.
  SetString(w, u"wide", u"Ω and €");
  char buf[32];
  DWORD type = 0, cb = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "WIDE", nullptr, &type, nullptr, &cb));
  EXPECT_EQ(8u, cb);  // one byte a character and the terminator
  cb = 7;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExA(k, "wide", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &cb));
  EXPECT_EQ(8u, cb);
  // cb is not reset here: the failed call set it to 8, which is exactly the capacity needed.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "wide", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &cb));
  EXPECT_EQ(std::string("? and \x80", 8), std::string(buf, cb));

  // Other types pass through untouched.
  DWORD v = 0x11223344, out = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k, "num", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  cb = 4;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(w, u"num", nullptr, nullptr, reinterpret_cast<BYTE*>(&out), &cb));
  EXPECT_EQ(v, out);

  char name[16];
  DWORD cch = sizeof(name);
  cb = sizeof(buf);
  // Index 0 is "Naïve", the first value set on this key. Name and data both come back in the code
  // page, and cch leaves out the terminator.
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueA(k, 0, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb));
  EXPECT_EQ(std::string("Na\xEFve"), std::string(name, cch));
  EXPECT_EQ(std::string(ansi, sizeof(ansi)), std::string(buf, cb));
  // "Naïve" takes five bytes in the code page and one for the terminator, so 5 is one too few.
  cch = 5;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueA(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));

  HKEY parent = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software", 0, KEY_READ, &parent));
  bool seen = false;
  for (DWORD i = 0;; ++i) {
    // Each call overwrites cch with the length of the name found, so the full capacity has to be
    // restored before the next.
    cch = sizeof(name);
    LONG rc = RegEnumKeyExA(parent, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;
    seen |= std::string(name, cch) == "Caf\xE9";
  }
  EXPECT_TRUE(seen);
  // Both keys made here, "Café" and "Values", need more than 4 once the terminator is counted.
  cch = 4;
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExA(parent, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(parent);

  // Case is ignored for accented letters too: 0xCF and 0xEF are the two cases of one letter, as
  // are 0xC9 and 0xE9 in the key name below.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(k, "NA\xCFVE"));  // upper-case I with diaeresis
  RegCloseKey(k);
  RegCloseKey(w);
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CAF\xC9"));
}

TEST_F(RegistryValues, AnsiFunctionsFollowTheProcessCodePage) {
  // The code page belongs to the process, so it is put back before anything is asserted; a failing
  // ASSERT would otherwise leave 1251 to later tests. Under 1251 the byte 0xCF is a Cyrillic
  // letter, under 1252 it is "Ï".
  kv::host::SetAnsiCodePage(1251);
  const char cyrillic[] = "\xCF\xF0\xE8\xED\xF2\xE5\xF0";  // "Printer" in Russian
  LONG rc = RegSetValueExA(key_, cyrillic, 0, REG_SZ, reinterpret_cast<const BYTE*>(cyrillic), sizeof(cyrillic));
  kv::host::SetAnsiCodePage(1252);
  ASSERT_EQ(ERROR_SUCCESS, rc);
  EXPECT_EQ(u"Принтер", GetString(key_, u"ПРИНТЕР"));
}

TEST_F(RegistryValues, GetValueRestrictsTypes) {
  Set(u"sz", REG_SZ, W(std::u16string(u"s\0", 2)));
  Set(u"dword", REG_DWORD, std::string(4, '\1'));
  Set(u"bin4", REG_BINARY, std::string(4, '\2'));
  Set(u"bin3", REG_BINARY, std::string(3, '\2'));
  Set(u"bin5", REG_BINARY, std::string(5, '\2'));
  Set(u"bin8", REG_BINARY, std::string(8, '\2'));
  Set(u"qword", REG_QWORD, std::string(8, '\3'));
  // RRF_RT_DWORD and RRF_RT_QWORD also admit binary data, but only of exactly 4 or 8 bytes, so
  // bin4 passes while bin3 and bin5 do not. RRF_RT_REG_BINARY sets no size. The last two rows are
  // bad flags, not mismatches: no type at all, and REG_EXPAND_SZ without RRF_NOEXPAND.
  struct Case {
    const char16_t* name;
    DWORD flags;
    LONG expected;
  } cases[] = {
      {u"sz", RRF_RT_REG_SZ, ERROR_SUCCESS},
      {u"sz", RRF_RT_REG_DWORD, ERROR_UNSUPPORTED_TYPE},
      {u"sz", RRF_RT_ANY, ERROR_SUCCESS},
      {u"dword", RRF_RT_DWORD, ERROR_SUCCESS},
      {u"dword", RRF_RT_QWORD, ERROR_UNSUPPORTED_TYPE},
      {u"bin4", RRF_RT_DWORD, ERROR_SUCCESS},
      {u"bin3", RRF_RT_DWORD, ERROR_UNSUPPORTED_TYPE},
      {u"bin5", RRF_RT_DWORD, ERROR_UNSUPPORTED_TYPE},
      {u"bin8", RRF_RT_QWORD, ERROR_SUCCESS},
      {u"bin3", RRF_RT_REG_BINARY, ERROR_SUCCESS},
      {u"qword", RRF_RT_QWORD, ERROR_SUCCESS},
      {u"missing", RRF_RT_ANY, ERROR_FILE_NOT_FOUND},
      {u"sz", 0, ERROR_INVALID_PARAMETER},
      {u"sz", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    BYTE buf[16];
    // 16 bytes hold the largest value here, so a failure cannot come from the size.
    DWORD cb = sizeof(buf);
    EXPECT_EQ(c.expected, RegGetValueW(key_, nullptr, c.name, c.flags, nullptr, buf, &cb))
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << " " << std::hex << c.flags;
  }
}

// RegGetValueW supplies the terminators that the stored data lacks: one for a string, so "abc"
// grows from 6 to 8 bytes, and two for a multi-string, so a, null, b grows from three units to
// five.
TEST_F(RegistryValues, GetValueTerminatesStrings) {
  Set(u"bare", REG_SZ, W(u"abc"));
  Set(u"multi", REG_MULTI_SZ, W(std::u16string(u"a\0b", 3)));
  Set(u"empty multi", REG_MULTI_SZ, std::string());
  struct Case {
    const char16_t* name;
    std::u16string expected;
  } cases[] = {
      {u"bare", std::u16string(u"abc\0", 4)},
      {u"multi", std::u16string(u"a\0b\0\0", 5)},
      {u"empty multi", std::u16string(u"\0\0", 2)},
  };
  for (const auto& c : cases) {
    DWORD cb = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(key_, nullptr, c.name, RRF_RT_ANY, nullptr, nullptr, &cb));
    // The size query must already include the added terminators, or a buffer of that size would be
    // too small for the read.
    EXPECT_EQ(c.expected.size() * 2, cb);
    WCHAR buf[16];
    cb = sizeof(buf);
    ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(key_, nullptr, c.name, RRF_RT_ANY, nullptr, buf, &cb));
    EXPECT_EQ(c.expected, std::u16string(buf, cb / 2));
  }
  // The stored value itself is unchanged.
  DWORD cb = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key_, u"bare", nullptr, nullptr, nullptr, &cb));
  // Three characters of two bytes: the terminator was added to the caller's copy only.
  EXPECT_EQ(6u, cb);
}

TEST_F(RegistryValues, GetValueExpandsUnlessAskedNotTo) {
  kv::host::SetEnvironmentValue(u"KV_REGISTRY_TEST_DIR", u"/tmp/kv");
  SetString(key_, u"path", u"%KV_REGISTRY_TEST_DIR%\\x;%KV_NOT_SET_ANYWHERE%", REG_EXPAND_SZ);
  WCHAR buf[64];
  DWORD cb = sizeof(buf), type = 0;
  // Once expanded, the value counts as REG_SZ, both for the type filter and in the type returned.
  // A variable that is not set stays in the text as written.
  ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Values", u"path", RRF_RT_REG_SZ, &type, buf, &cb));
  EXPECT_EQ(REG_SZ, type);
  EXPECT_EQ(std::u16string(u"/tmp/kv\\x;%KV_NOT_SET_ANYWHERE%"), std::u16string(buf));
  cb = sizeof(buf);
  ASSERT_EQ(ERROR_SUCCESS, RegGetValueW(key_, nullptr, u"path", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, buf, &cb));
  EXPECT_EQ(REG_EXPAND_SZ, type);
  EXPECT_EQ(std::u16string(u"%KV_REGISTRY_TEST_DIR%\\x;%KV_NOT_SET_ANYWHERE%"), std::u16string(buf));
  cb = sizeof(buf);
  // Left unexpanded, the value is still REG_EXPAND_SZ, which RRF_RT_REG_SZ alone does not admit.
  EXPECT_EQ(ERROR_UNSUPPORTED_TYPE, RegGetValueW(key_, nullptr, u"path", RRF_RT_REG_SZ | RRF_NOEXPAND, &type, buf, &cb));
  kv::host::SetEnvironmentValue(u"KV_REGISTRY_TEST_DIR", u"");
}

TEST_F(RegistryValues, GetValueFailures) {
  SetString(key_, u"s", u"a long enough string");
  BYTE buf[8];
  // A non-zero fill, so that the zeros found below must come from RRF_ZEROONFAILURE.
  memset(buf, 0xCC, sizeof(buf));
  DWORD cb = sizeof(buf);
  EXPECT_EQ(ERROR_MORE_DATA, RegGetValueW(key_, nullptr, u"s", RRF_RT_REG_SZ | RRF_ZEROONFAILURE, nullptr, buf, &cb));
  // 20 characters and the terminator, two bytes each. The size needed is reported even though the
  // buffer is wiped.
  EXPECT_EQ(42u, cb);
  for (BYTE b : buf) EXPECT_EQ(0, b);
  cb = sizeof(buf);
  // A missing subkey gives the same error as a missing value.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegGetValueW(key_, u"NoSuchKey", u"s", RRF_RT_ANY, nullptr, buf, &cb));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegGetValueW(key_, nullptr, u"s", RRF_RT_ANY, nullptr, buf, nullptr));
}

}  // namespace
