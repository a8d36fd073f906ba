// Keys: opening and creating, handles and rights, aliases of the hives, deletion and
// enumeration.
#include <thread>
#include <vector>

#include "registry_fixture.h"

namespace {

using RegistryKeys = RegistryTest;

TEST_F(RegistryKeys, CreateReportsDispositionAndMakesIntermediateKeys) {
  HKEY k = nullptr;
  DWORD disp = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kv\\A\\B", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &k, &disp));
  EXPECT_EQ(REG_CREATED_NEW_KEY, disp);
  RegCloseKey(k);
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"software\\KV\\a\\b", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &k, &disp));
  EXPECT_EQ(REG_OPENED_EXISTING_KEY, disp);
  RegCloseKey(k);
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv\\A", &k));
  EXPECT_EQ(u"B", SubkeyList(k));
  RegCloseKey(k);
  // A trailing backslash names the same key.
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv\\A\\", &k));
  RegCloseKey(k);
}

TEST_F(RegistryKeys, OpenFailuresClearTheResult) {
  HKEY k = reinterpret_cast<HKEY>(0x1234);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(u"SOFTWARE\\Missing", &k));
  EXPECT_EQ(nullptr, k);
}

TEST_F(RegistryKeys, ArgumentAndPathErrors) {
  HKEY k = nullptr;
  std::u16string name255(255, u'n'), name256(256, u'n');
  HKEY stale = Create(u"SOFTWARE\\Stale");
  RegCloseKey(stale);
  struct Case {
    const char* what;
    LONG expected;
    LONG actual;
  } cases[] = {
      {"open without result", ERROR_INVALID_PARAMETER, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, nullptr)},
      {"create without subkey", ERROR_INVALID_PARAMETER,
       RegCreateKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr)},
      {"create without result", ERROR_INVALID_PARAMETER,
       RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr)},
      {"unknown handle", ERROR_INVALID_HANDLE, RegOpenKeyExW(reinterpret_cast<HKEY>(0x1234), u"", 0, KEY_READ, &k)},
      {"closed handle", ERROR_INVALID_HANDLE, RegOpenKeyExW(stale, u"", 0, KEY_READ, &k)},
      {"close unknown handle", ERROR_INVALID_HANDLE, RegCloseKey(reinterpret_cast<HKEY>(0x1234))},
      {"close twice", ERROR_INVALID_HANDLE, RegCloseKey(stale)},
      {"unserved predefined key", ERROR_INVALID_HANDLE, RegOpenKeyExW(HKEY_PERFORMANCE_DATA, u"", 0, KEY_READ, &k)},
      {"leading backslash", ERROR_BAD_PATHNAME, Open(u"\\SOFTWARE", &k)},
      {"empty path part", ERROR_BAD_PATHNAME, Open(u"SOFTWARE\\\\Classes", &k)},
      {"name over 255", ERROR_INVALID_PARAMETER,
       RegCreateKeyExW(HKEY_LOCAL_MACHINE, name256.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual) << c.what;
  HKEY longest = Create(name255.c_str());
  EXPECT_NE(nullptr, longest);
  RegCloseKey(longest);
}

TEST_F(RegistryKeys, CurrentUserAndClassesRootAreAliases) {
  HKEY cu = Create(u"Software\\Kv", HKEY_CURRENT_USER);
  SetString(cu, u"Where", u"user");
  RegCloseKey(cu);
  std::u16string via_users = kv::host::CurrentUserSid() + u"\\Software\\Kv";
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(via_users.c_str(), &k, KEY_READ, HKEY_USERS));
  EXPECT_EQ(u"user", GetString(k, u"Where"));
  RegCloseKey(k);

  HKEY cr = Create(u".kvx", HKEY_CLASSES_ROOT);
  RegCloseKey(cr);
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Classes\\.kvx", &k));
  RegCloseKey(k);

  ASSERT_EQ(ERROR_SUCCESS, Open(u".DEFAULT", &k, KEY_READ, HKEY_USERS));
  RegCloseKey(k);
  // The zero-extended form of a predefined value names the same hive.
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE", &k, KEY_READ, reinterpret_cast<HKEY>(uintptr_t{0x80000002u})));
  RegCloseKey(k);
}

TEST_F(RegistryKeys, HandlesAreDistinctAndNeverPredefined) {
  std::vector<HKEY> handles;
  for (int i = 0; i < 50; ++i) {
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE", &k));
    handles.push_back(k);
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handles[i]));
    EXPECT_FALSE(low >= 0x80000000u && low <= 0x800000FFu);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
  }
  for (HKEY k : handles) EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(k));
  // Closing a predefined key is harmless.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE));
  HKEY k = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE", &k));
  RegCloseKey(k);
}

TEST_F(RegistryKeys, RightsOfTheHandleAreEnforced) {
  HKEY setup = Create(u"SOFTWARE\\Rights\\Existing");
  SetDword(setup, u"v", 1);
  RegCloseKey(setup);

  enum Op { kQuery, kSet, kDeleteValue, kEnumKeys, kCreateNew, kOpenExisting, kDeleteTree };
  struct Case {
    REGSAM sam;
    Op op;
    LONG expected;
  } cases[] = {
      {KEY_READ, kQuery, ERROR_SUCCESS},
      {KEY_READ, kSet, ERROR_ACCESS_DENIED},
      {KEY_READ, kDeleteValue, ERROR_ACCESS_DENIED},
      {KEY_READ, kEnumKeys, ERROR_SUCCESS},
      // Creating a subkey does not depend on the handle's rights.
      {KEY_READ, kCreateNew, ERROR_SUCCESS},
      {KEY_READ, kOpenExisting, ERROR_SUCCESS},
      {KEY_READ, kDeleteTree, ERROR_ACCESS_DENIED},
      {KEY_WRITE, kQuery, ERROR_ACCESS_DENIED},
      {KEY_WRITE, kSet, ERROR_SUCCESS},
      {KEY_WRITE, kEnumKeys, ERROR_ACCESS_DENIED},
      {KEY_WRITE, kCreateNew, ERROR_SUCCESS},
      {KEY_QUERY_VALUE, kEnumKeys, ERROR_ACCESS_DENIED},
      {KEY_SET_VALUE, kDeleteValue, ERROR_SUCCESS},
      {0, kQuery, ERROR_ACCESS_DENIED},
      {KEY_READ | KEY_WOW64_64KEY, kQuery, ERROR_SUCCESS},
      {GENERIC_READ, kQuery, ERROR_SUCCESS},
      {GENERIC_READ, kSet, ERROR_ACCESS_DENIED},
      {MAXIMUM_ALLOWED, kSet, ERROR_SUCCESS},
      {KEY_ALL_ACCESS, kDeleteTree, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Rights", &k, c.sam));
    DWORD v = 7, cb = 4;
    WCHAR name[64];
    DWORD cch = 64;
    HKEY sub = nullptr;
    LONG rc = 0;
    switch (c.op) {
      case kQuery: rc = RegQueryValueExW(k, nullptr, nullptr, nullptr, nullptr, &cb); break;
      case kSet: rc = RegSetValueExW(k, u"w", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4); break;
      case kDeleteValue: rc = RegDeleteValueW(k, u"missing"); break;
      case kEnumKeys: rc = RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr); break;
      case kCreateNew:
        rc = RegCreateKeyExW(k, u"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
        RegDeleteKeyW(k, u"New");
        break;
      case kOpenExisting:
        rc = RegCreateKeyExW(k, u"Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
        break;
      case kDeleteTree: rc = RegDeleteTreeW(k, u"Gone"); break;
    }
    if (sub) RegCloseKey(sub);
    // The allowed default-value query and value deletion find nothing.
    LONG granted = rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
    EXPECT_EQ(c.expected, granted) << "access " << std::hex << c.sam << " op " << c.op;
    RegCloseKey(k);
  }
}

TEST_F(RegistryKeys, HandleOfADeletedKey) {
  HKEY parent = Create(u"SOFTWARE\\Del");
  HKEY doomed = Create(u"SOFTWARE\\Del\\Doomed");
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(parent, u"Doomed"));
  DWORD v = 1, cb = 4;
  HKEY sub = nullptr;
  WCHAR name[8];
  DWORD cch = 8;
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueExW(doomed, u"v", nullptr, nullptr, nullptr, &cb));
  EXPECT_EQ(ERROR_KEY_DELETED, RegEnumValueW(doomed, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegDeleteValueW(doomed, u"v"));
  EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(doomed, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKeyExW(doomed, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED,
            RegCreateKeyExW(doomed, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryInfoKeyW(doomed, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr));
  // A new key of the same name is another key.
  HKEY again = Create(u"SOFTWARE\\Del\\Doomed");
  EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExW(doomed, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(again, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(doomed));
  RegCloseKey(again);
  RegCloseKey(parent);
}

TEST_F(RegistryKeys, DeleteKeyTakesOnlyLeaves) {
  HKEY k = Create(u"SOFTWARE\\Tree\\Leaf");
  SetDword(k, u"v", 1);
  RegCloseKey(k);
  HKEY tree = Create(u"SOFTWARE\\Tree");
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tree"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(tree, u"Missing"));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegDeleteKeyW(tree, nullptr));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyExW(tree, u"LEAF", KEY_WOW64_64KEY, 0));
  EXPECT_EQ(u"", SubkeyList(tree));
  // Its values went with it.
  k = Create(u"SOFTWARE\\Tree\\Leaf");
  EXPECT_EQ(u"", ValueList(k));
  RegCloseKey(k);
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(tree, u"Leaf"));
  // An empty subkey names the key of the handle itself.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(tree, u""));
  HKEY gone = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(u"SOFTWARE\\Tree", &gone));
  RegCloseKey(tree);
}

TEST_F(RegistryKeys, HiveRootsAndAliasTargetsCannotBeDeleted) {
  struct Case {
    HKEY root;
    const char16_t* sub;
  } cases[] = {
      {HKEY_LOCAL_MACHINE, u""},       {HKEY_LOCAL_MACHINE, u"SYSTEM"}, {HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes"},
      {HKEY_USERS, u".DEFAULT"},       {HKEY_CURRENT_USER, u""},        {HKEY_CLASSES_ROOT, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(c.root, c.sub));
  // A tree that holds one is refused whole.
  HKEY k = Create(u"SOFTWARE\\Kv");
  RegCloseKey(k);
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE"));
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv", &k));
  RegCloseKey(k);
}

TEST_F(RegistryKeys, DeleteTreeWithAndWithoutSubkey) {
  for (const char16_t* p : {u"SOFTWARE\\T\\A\\A1", u"SOFTWARE\\T\\A\\A2\\Deep", u"SOFTWARE\\T\\B"}) {
    HKEY k = Create(p);
    SetDword(k, u"v", 1);
    RegCloseKey(k);
  }
  HKEY t = Create(u"SOFTWARE\\T");
  SetDword(t, u"own", 2);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteTreeW(t, u"Missing"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(t, u"A"));
  EXPECT_EQ(u"B", SubkeyList(t));
  EXPECT_EQ(u"own", ValueList(t));
  // Without a subkey only the contents go; the key's own values need KEY_SET_VALUE.
  HKEY no_set = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\T", &no_set, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeW(no_set, nullptr));
  RegCloseKey(no_set);
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(t, nullptr));
  EXPECT_EQ(u"", SubkeyList(t));
  EXPECT_EQ(u"", ValueList(t));
  SetDword(t, u"still", 3);
  RegCloseKey(t);
}

TEST_F(RegistryKeys, EnumerationFollowsCreationOrderAcrossDeletes) {
  HKEY k = Create(u"SOFTWARE\\Order");
  for (const char16_t* n : {u"Charlie", u"alpha", u"Bravo", u"delta"}) RegCloseKey(Create(n, k));
  EXPECT_EQ(u"Charlie,alpha,Bravo,delta", SubkeyList(k));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(k, u"ALPHA"));
  EXPECT_EQ(u"Charlie,Bravo,delta", SubkeyList(k));
  RegCloseKey(Create(u"Alpha", k));
  EXPECT_EQ(u"Charlie,Bravo,delta,Alpha", SubkeyList(k));

  WCHAR name[16];
  DWORD cch = 7;  // "Charlie" needs 8 with its terminator
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  cch = 8;
  EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(7u, cch);
  EXPECT_EQ(std::u16string(u"Charlie"), std::u16string(name));
  cch = 16;
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(k, 4, name, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegEnumKeyExW(k, 0, nullptr, &cch, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegEnumKeyExW(k, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(k);
}

TEST_F(RegistryKeys, NamesCompareWithoutCaseAndKeepTheirCase) {
  struct Case {
    const char16_t* stored;
    const char16_t* asked;
    bool same;
  } cases[] = {
      {u"MixedCase", u"MIXEDCASE", true},
      {u"Ärger", u"äRGER", true},
      {u"Δέλτα", u"ΔΈΛΤΑ", true},
      {u"Принтер", u"ПРИНТЕР", true},
      {u"Ŧest", u"ŧEST", true},
      // The last letter of each range that folds.
      {u"ZÞĮĶŶŇŽǛǮȞȲɎΊΫΏϮЯЏҀҾӍԮՖẔỾⅯⓏＺ", u"zþįķŷňžǜǯȟȳɏίϋώϯяџҁҿӎԯֆẕỿⅿⓩｚ", true},
      {u"file", u"fıle", false},  // dotless i is not an i
      {u"Strasse", u"Straße", false},
  };
  for (const auto& c : cases) {
    kv::host::ResetRegistry();
    HKEY k = Create(c.stored);
    RegCloseKey(k);
    HKEY found = nullptr;
    EXPECT_EQ(c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND, Open(c.asked, &found))
        << static_cast<int>(c.stored[0]);
    if (found) RegCloseKey(found);
    DWORD disp = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, c.asked, 0, nullptr, 0, KEY_READ, nullptr, &found,
                                             &disp));
    EXPECT_EQ(c.same ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY, disp);
    RegCloseKey(found);
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"", &root));
    std::u16string names = SubkeyList(root);
    EXPECT_NE(std::u16string::npos, names.find(c.stored));
    RegCloseKey(root);
  }
}

TEST_F(RegistryKeys, QueryInfoKeyReportsCountsAndLongestEntries) {
  HKEY k = nullptr;
  WCHAR cls_in[] = u"KvClass";
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Info", 0, cls_in, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  RegCloseKey(Create(u"Short", k));
  RegCloseKey(Create(u"MuchLongerName", k));
  SetDword(k, u"n", 1);
  SetString(k, u"LongestName", u"abc");  // 8 bytes
  BYTE blob[40] = {};
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, u"b", 0, REG_BINARY, blob, sizeof(blob)));

  DWORD subkeys = 0, max_sub = 0, max_cls = 0, values = 0, max_vname = 0, max_vlen = 0;
  FILETIME ft = {};
  WCHAR cls[16];
  DWORD cch_cls = 16;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(k, cls, &cch_cls, nullptr, &subkeys, &max_sub, &max_cls, &values,
                                            &max_vname, &max_vlen, nullptr, &ft));
  EXPECT_EQ(std::u16string(u"KvClass"), std::u16string(cls));
  EXPECT_EQ(7u, cch_cls);
  EXPECT_EQ(2u, subkeys);
  EXPECT_EQ(14u, max_sub);
  EXPECT_EQ(0u, max_cls);
  EXPECT_EQ(3u, values);
  EXPECT_EQ(11u, max_vname);
  EXPECT_EQ(40u, max_vlen);
  EXPECT_NE(0u, ft.dwHighDateTime);

  cch_cls = 7;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryInfoKeyW(k, cls, &cch_cls, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryInfoKeyW(k, cls, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr));
  // The class is listed by enumeration too.
  HKEY parent = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE", &parent));
  WCHAR name[32], ecls[32];
  DWORD cch = 32, ecch = 32;
  for (DWORD i = 0;; ++i, cch = 32, ecch = 32) {
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(parent, i, name, &cch, nullptr, ecls, &ecch, nullptr));
    if (std::u16string(name) == u"Info") break;
  }
  EXPECT_EQ(std::u16string(u"KvClass"), std::u16string(ecls));
  RegCloseKey(parent);
  RegCloseKey(k);
}

TEST_F(RegistryKeys, FlushChecksTheHandle) {
  HKEY k = Create(u"SOFTWARE\\Flush");
  EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(k));
  EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
  RegCloseKey(k);
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegFlushKey(k));
}

TEST_F(RegistryKeys, ThreadsOfOneProcessLoseNothing) {
  constexpr int kThreads = 8, kKeys = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kKeys; ++i) {
        std::u16string path = u"SOFTWARE\\Threads\\T";
        path += static_cast<char16_t>(u'A' + t);
        path += u"\\K";
        path += static_cast<char16_t>(u'0' + i % 10);
        path += static_cast<char16_t>(u'0' + i / 10);
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
            ERROR_SUCCESS)
          return;
        DWORD v = static_cast<DWORD>(i);
        RegSetValueExW(k, u"i", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
        RegCloseKey(k);
      }
    });
  }
  for (auto& th : threads) th.join();
  HKEY root = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Threads", &root));
  DWORD subkeys = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(kThreads), subkeys);
  for (int t = 0; t < kThreads; ++t) {
    std::u16string name = u"T";
    name += static_cast<char16_t>(u'A' + t);
    HKEY k = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root, name.c_str(), 0, KEY_READ, &k));
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(kKeys), subkeys);
    RegCloseKey(k);
  }
  RegCloseKey(root);
}

}  // namespace
