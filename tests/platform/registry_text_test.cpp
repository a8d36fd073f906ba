// .reg text: the exact export format, a lossless round trip of every type, and the
// reader's forms and errors.
#include <cstring>
#include <vector>

#include "../../platform/src/registry/registry_store.h"
#include "registry_fixture.h"

namespace {

using kv::host::ExportRegistry;
using kv::host::ImportRegistry;
using kv::host::RegTextEncoding;
using RegistryText = RegistryTest;

std::string W(const std::u16string& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); }

struct Val {
  std::u16string name;
  DWORD type;
  std::string bytes;
  bool operator==(const Val&) const = default;
};

void SetAll(HKEY k, const std::vector<Val>& vals) {
  for (const auto& v : vals)
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()),
                                            static_cast<DWORD>(v.bytes.size())));
}

std::vector<Val> ReadAll(HKEY k) {
  std::vector<Val> out;
  for (DWORD i = 0;; ++i) {
    std::u16string name(16384, u'\0');
    std::string data(4096, '\0');
    DWORD cch = 16384, cb = 4096, type = 0;
    if (RegEnumValueW(k, i, name.data(), &cch, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &cb) !=
        ERROR_SUCCESS)
      break;
    name.resize(cch);
    data.resize(cb);
    out.push_back({name, type, data});
  }
  return out;
}

std::string Export(const std::u16string& path, RegTextEncoding enc = RegTextEncoding::kUtf8) {
  std::string out, error;
  EXPECT_TRUE(ExportRegistry(path, out, enc, &error)) << error;
  return out;
}

TEST_F(RegistryText, ExportWritesRegeditFormat) {
  HKEY k = Create(u"SOFTWARE\\Kv");
  SetAll(k, {
                {u"", REG_SZ, W(std::u16string(u"default\0", 8))},
                {u"Path \"q\"", REG_SZ, W(std::u16string(u"C:\\Dir\\\0", 8))},
                {u"n", REG_DWORD, std::string("\x2a\0\0\0", 4)},
                {u"b", REG_BINARY, std::string("\x01\xab", 2)},
                {u"e", REG_EXPAND_SZ, W(std::u16string(u"%A%\0", 4))},
                {u"m", REG_MULTI_SZ, W(std::u16string(u"x\0\0", 3))},
                {u"q", REG_QWORD, std::string("\x01\0\0\0\0\0\0\0", 8)},
                {u"z", REG_NONE, std::string()},
            });
  RegCloseKey(Create(u"SOFTWARE\\Kv\\Sub"));
  RegCloseKey(k);
  EXPECT_EQ(
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\n"
      "@=\"default\"\n"
      "\"Path \\\"q\\\"\"=\"C:\\\\Dir\\\\\"\n"
      "\"n\"=dword:0000002a\n"
      "\"b\"=hex:01,ab\n"
      "\"e\"=hex(2):25,00,41,00,25,00,00,00\n"
      "\"m\"=hex(7):78,00,00,00,00,00\n"
      "\"q\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"z\"=hex(0):\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv\\Sub]\n"
      "\n",
      Export(u"hklm\\software\\KV"));
}

TEST_F(RegistryText, ExportWrapsLongHexLinesAndWritesUtf16ForRegedit) {
  HKEY k = Create(u"SOFTWARE\\Kv");
  SetAll(k, {{u"blob", REG_BINARY, std::string(40, '\x11')}});
  RegCloseKey(k);
  std::string text = Export(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv");
  std::string line1 = "\"blob\"=hex:" + std::string(22 * 3, ' ') + "\\";
  for (size_t i = 0; i < 22; ++i) line1.replace(11 + i * 3, 3, "11,");
  size_t start = text.find("\"blob\"");
  ASSERT_NE(std::string::npos, start);
  EXPECT_EQ(line1 + "\n  11,", text.substr(start, line1.size() + 6));
  for (size_t pos = 0, nl; (nl = text.find('\n', pos)) != std::string::npos; pos = nl + 1) EXPECT_LE(nl - pos, 80u);

  std::string utf16 = Export(u"HKLM\\SOFTWARE\\Kv", RegTextEncoding::kUtf16);
  ASSERT_GE(utf16.size(), 4u);
  EXPECT_EQ("\xFF\xFE", utf16.substr(0, 2));
  std::u16string units((utf16.size() - 2) / 2, u'\0');
  memcpy(units.data(), utf16.data() + 2, units.size() * 2);
  EXPECT_EQ(0u, units.find(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\r\n"));
}

TEST_F(RegistryText, RoundTripKeepsEveryValueExactly) {
  const std::vector<Val> vals = {
      {u"", REG_SZ, W(std::u16string(u"default\0", 8))},
      {u"back\\slash \"and\" quote", REG_SZ, W(std::u16string(u"\\\\server\\\"x\"\0", 13))},
      {u"empty string", REG_SZ, W(std::u16string(u"\0", 1))},
      {u"no bytes at all", REG_SZ, std::string()},
      {u"no terminator", REG_SZ, W(u"raw")},
      {u"inner nul", REG_SZ, W(std::u16string(u"a\0b\0", 4))},
      {u"line break", REG_SZ, W(std::u16string(u"one\r\ntwo\0", 9))},
      {u"odd size", REG_SZ, std::string("abc")},
      {u"unicode Ω €", REG_SZ, W(std::u16string(u"日本語 \U0001F5A8\0", 7))},
      {u"expand", REG_EXPAND_SZ, W(std::u16string(u"%SystemRoot%\\x\0", 15))},
      {u"multi", REG_MULTI_SZ, W(std::u16string(u"one\0two\0\0", 9))},
      {u"empty multi", REG_MULTI_SZ, W(std::u16string(u"\0", 1))},
      {u"dword", REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
      {u"short dword", REG_DWORD, std::string("\x01\x02", 2)},
      {u"qword", REG_QWORD, std::string("\x10\x32\x54\x76\x98\xba\xdc\xfe", 8)},
      {u"binary", REG_BINARY, std::string(300, '\xa5')},
      {u"empty binary", REG_BINARY, std::string()},
      {u"none", REG_NONE, std::string("\x00", 1)},
      {u"big endian", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x01", 4)},
      {u"custom", 0x12345, std::string("zz")},
      {u"=;[odd name]", REG_DWORD, std::string(4, '\0')},
  };
  for (RegTextEncoding enc : {RegTextEncoding::kUtf8, RegTextEncoding::kUtf16}) {
    kv::host::ResetRegistry();
    HKEY k = Create(u"Software\\Kv\\Round Trip", HKEY_CURRENT_USER);
    SetAll(k, vals);
    RegCloseKey(k);
    RegCloseKey(Create(u"Software\\Kv\\Round Trip\\Child [1]", HKEY_CURRENT_USER));
    RegCloseKey(Create(u"Software\\Kv\\Round Trip\\Ärger", HKEY_CURRENT_USER));
    std::string text = Export(u"HKEY_CURRENT_USER\\Software\\Kv", enc);

    kv::host::ResetRegistry();
    std::string error;
    ASSERT_TRUE(ImportRegistry(text, &error)) << error;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"Software\\Kv\\Round Trip", &k, KEY_READ, HKEY_CURRENT_USER));
    EXPECT_EQ(vals, ReadAll(k));
    EXPECT_EQ(u"Child [1],Ärger", SubkeyList(k));
    RegCloseKey(k);
    EXPECT_EQ(text, Export(u"HKEY_CURRENT_USER\\Software\\Kv", enc));
  }
}

TEST_F(RegistryText, ImportAcceptsRegeditForms) {
  std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv\\Old]\r\n"
      "\"x\"=dword:1\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\r\n"
      "@=\"def\"\r\n"
      "\"Dword\" = dword:DEADBEEF\r\n"
      "\"Multi\"=hex(7):61,00,00,00,\\\r\n"
      "    62,00,00,00,00,00\r\n"
      "\"Gone\"=\"soon\"\r\n"
      "\"Gone\"=-\r\n"
      "\"Spaced\"=hex:01, 02 ,ff\r\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv\\Old]\r\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv\\NeverThere]\r\n";
  std::string error;
  ASSERT_TRUE(ImportRegistry(text, &error)) << error;
  HKEY k = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Kv", &k));
  EXPECT_EQ((std::vector<Val>{{u"", REG_SZ, W(std::u16string(u"def\0", 4))},
                              {u"Dword", REG_DWORD, std::string("\xef\xbe\xad\xde", 4)},
                              {u"Multi", REG_MULTI_SZ, W(std::u16string(u"a\0b\0\0", 5))},
                              {u"Spaced", REG_BINARY, std::string("\x01\x02\xff", 3)}}),
            ReadAll(k));
  EXPECT_EQ(u"", SubkeyList(k));
  RegCloseKey(k);

  // The same text in UTF-16 with its BOM.
  kv::host::ResetRegistry();
  std::u16string wide = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\.kv]\r\n@=\"Kv.File\"\r\n";
  ASSERT_TRUE(ImportRegistry("\xFF\xFE" + W(wide), &error)) << error;
  ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Classes\\.kv", &k));
  EXPECT_EQ(u"Kv.File", GetString(k, nullptr));
  RegCloseKey(k);
}

TEST_F(RegistryText, MalformedImportNamesTheLineAndChangesNothing) {
  const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\n\"ok\"=dword:1\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"REGEDIT4\n", "line 1: expected \"Windows Registry Editor Version 5.00\""},
      {"", "line 1: expected \"Windows Registry Editor Version 5.00\""},
      {head + "[HKEY_NOWHERE\\X]\n", "line 5: unknown root key"},
      {head + "[HKEY_LOCAL_MACHINE\\X\n", "line 5: key line without a closing ']'"},
      {head + "[HKEY_LOCAL_MACHINE\\\\X]\n", "line 5: empty key name in the path"},
      {head + "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n", "line 5: key name longer than 255"},
      {head + "\"a\"=\"bad \\n escape\"\n", "line 5: unknown escape"},
      {head + "\"a\"=\"open\n", "line 5: quoted text without its closing quote"},
      {head + "\"a\"=\"x\" extra\n", "line 5: text after the closing quote"},
      {head + "\"a\"=dword:123456789\n", "line 5: dword needs 1 to 8 hex digits"},
      {head + "\"a\"=dword:xyz\n", "line 5: dword needs"},
      {head + "\"a\"=hex:01,0g\n", "line 5: bad byte in hex data"},
      {head + "\"a\"=hex:01,,02\n", "line 5: bad byte"},
      {head + "\"a\"=hex:100\n", "line 5: bad byte"},
      // What text cut short inside a value looks like.
      {head + "\"a\"=hex:1\n", "line 5: bad byte"},
      {head + "\"a\"=hex:01,02,\n", "line 5: hex data ends with a comma"},
      {head + "\"a\"=hex:01,\\\n", "line 5: the line goes on into an empty line"},
      {head + "\"a\"=hex:01,\\", "line 5: the line goes on past the end"},
      {head + "\"a\"=dword:0000", "line 5: the last value has no line end"},
      {head + "\"a\"=hex(z):00\n", "line 5: the type in hex(type) must be hexadecimal"},
      {head + "\"a\"=hex(2)00\n", "line 5: expected hex(type):"},
      {head + "\"a\" dword:1\n", "line 5: expected '=' after the value name"},
      {head + "\"a\"=something\n", "line 5: unknown value data"},
      {head + "plain text\n", "line 5: expected a [key] or a value"},
      {head + "\"a\"=hex:01,\\\n  02,\\\n  zz\n", "line 5: bad byte"},
      {head + "\n\"b\"=hex:00\n\xC3\x28\n", "line 7: not UTF-8 text"},
      {"Windows Registry Editor Version 5.00\n\"a\"=dword:1\n", "line 2: value outside a key"},
      {head + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\n\"a\"=dword:1\n", "line 6: value outside a key"},
      {head + "[-HKEY_LOCAL_MACHINE\\SOFTWARE]\n", "line 5: a root key cannot be deleted"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ImportRegistry(c.text, &error)) << c.message;
    EXPECT_EQ(0u, error.find(c.message)) << "got: " << error;
    HKEY k = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(u"SOFTWARE\\Kv", &k)) << c.message;
    if (k) RegCloseKey(k);
  }
}

// Text cut anywhere imports at most its whole lines: a cut inside a value is refused and
// changes nothing, a cut after a line imports the lines before it.
TEST_F(RegistryText, TextCutShortNeverImportsPartOfAValue) {
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kv]\n\"s\"=\"text\"\n"
      "\"d\"=dword:0000002a\n\"b\"=hex:01,02,\\\n  03,04\n\"m\"=hex(7):61,00,00,00,00,00\n@=-\n";
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(text.substr(0, cut));
    const std::string part = text.substr(0, cut);
    kv::host::ResetRegistry();
    const std::string before = Export(u"");
    if (!ImportRegistry(part)) {
      EXPECT_EQ(before, Export(u""));
      continue;
    }
    const std::string imported = Export(u"");
    kv::host::ResetRegistry();
    // The header and a key line are whole once their last character is there.
    const size_t line_end = part.rfind('\n');
    const bool whole = part.back() == ']' || line_end == std::string::npos;
    ASSERT_TRUE(ImportRegistry(whole ? part : part.substr(0, line_end + 1)));
    EXPECT_EQ(imported, Export(u""));
  }
}

// "a\a\..." with that many levels.
std::u16string DeepPath(size_t levels) {
  std::u16string path;
  for (size_t i = 0; i < levels; ++i) path += i ? u"\\a" : u"a";
  return path;
}

// Keys go 512 levels below a hive's root and no deeper, through the API and through an
// import; a tree that deep exports and imports again.
TEST_F(RegistryText, KeysDeeperThanWindowsAllowsAreRefused) {
  // SOFTWARE is the first level below HKEY_LOCAL_MACHINE.
  HKEY k = nullptr;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExW(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\" + DeepPath(512)).c_str(), 0,
                                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(u"SOFTWARE\\a", &k));
  HKEY deep = Create((u"SOFTWARE\\" + DeepPath(511)).c_str());
  ASSERT_NE(nullptr, deep);
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExW(deep, u"b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  SetDword(deep, u"v", 1);
  RegCloseKey(deep);

  const std::string text = Export(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\a");
  kv::host::ResetRegistry();
  std::string error;
  ASSERT_TRUE(ImportRegistry(text, &error)) << error;
  EXPECT_TRUE(text == Export(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\a"));

  const std::string before = Export(u"");
  // HKEY_CURRENT_USER is a key one level below HKEY_USERS.
  const std::u16string levels = DeepPath(512);
  const std::string too_deep = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" +
                               std::string(levels.begin(), levels.end()) + "]\n";
  EXPECT_FALSE(ImportRegistry(too_deep, &error));
  EXPECT_EQ(0u, error.find("line 3: key deeper than 512 levels")) << error;
  EXPECT_TRUE(before == Export(u"")) << "the refused import changed the registry";
}

// A store may hold a tree deeper than the registry allows now (written before the limit):
// its export is refused instead of running out of stack or memory.
TEST_F(RegistryText, ExportRefusesAStoredTreeDeeperThanAllowed) {
  kv::reg::Store& store = kv::reg::Store::Instance();
  {
    std::lock_guard<std::recursive_mutex> lock(store.mutex());
    kv::reg::Txn txn(store, true);
    kv::reg::KeyId id = store.HiveKey(kv::reg::Hive::kLocalMachine);
    for (int i = 0; i < 600; ++i) id = store.AddChild(id, u"a", u"");
    txn.Commit();
  }
  std::string out, error;
  EXPECT_FALSE(ExportRegistry(u"HKEY_LOCAL_MACHINE\\a\\a", out, RegTextEncoding::kUtf8, &error));
  EXPECT_EQ("the registry holds keys deeper than 512 levels there", error);
  EXPECT_FALSE(ExportRegistry(u"", out, RegTextEncoding::kUtf8, &error));
}

TEST_F(RegistryText, ExportOfAMissingKeyFails) {
  std::string out, error;
  EXPECT_FALSE(ExportRegistry(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Missing", out, RegTextEncoding::kUtf8, &error));
  EXPECT_NE(std::string::npos, error.find("no key"));
  EXPECT_FALSE(ExportRegistry(u"HKEY_NOWHERE\\X", out, RegTextEncoding::kUtf8, &error));
  EXPECT_NE(std::string::npos, error.find("unknown root key"));
}

TEST_F(RegistryText, WholeRegistryExportHoldsBothHives) {
  HKEY k = Create(u"Software\\Kv", HKEY_CURRENT_USER);
  SetDword(k, u"u", 1);
  RegCloseKey(k);
  std::string text = Export(u"");
  EXPECT_NE(std::string::npos, text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\n"));
  std::u16string sid = kv::host::CurrentUserSid();
  std::string user_key = "[HKEY_USERS\\" + std::string(sid.begin(), sid.end()) + "\\Software\\Kv]\n\"u\"=dword:00000001\n";
  EXPECT_NE(std::string::npos, text.find(user_key));
  kv::host::ResetRegistry();
  std::string error;
  ASSERT_TRUE(ImportRegistry(text, &error)) << error;
  EXPECT_EQ(text, Export(u""));
}

}  // namespace
