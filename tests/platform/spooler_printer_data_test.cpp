/*
 * Runs the printer data calls against printer P1 and checks the exact sizes, error codes and order
 * they answer. One handle is opened per test, and tests that need data write it through that
 * handle before they read, enumerate or delete. Reads of unknown size take two steps: a call
 * without a buffer answers the bytes needed, and a second call fills a buffer of that size. Errors
 * are the return value itself, and sizes count bytes, terminators included.
 */
#include <algorithm>
#include <cstring>

#include "tests/platform/spooler_fixture.h"

namespace {

class PrinterDataTest : public SpoolerTest {
 protected:
  void SetUp() override {
    // No test here installs P1, so it has to come from the base fixture, whose set-up therefore
    // runs before the open.
    SpoolerTest::SetUp();
    h_ = Open(u"P1");
  }

  // Names of the values EnumPrinterDataExW hands out, in order, after checking the
  // packed records point into the buffer.
  std::vector<std::u16string> ValueNames(const char16_t* key) {
    DWORD needed = 0, count = 0;
    // The key must hold at least one value: a key without values answers ERROR_SUCCESS and size 0
    // here. The checks are EXPECT because ASSERT returns without a value, which a function
    // returning a vector cannot do.
    EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), EnumPrinterDataExW(h_, key, nullptr, 0, &needed, &count));
    std::vector<BYTE> buf(needed);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), EnumPrinterDataExW(h_, key, buf.data(), needed, &needed, &count));
    std::vector<std::u16string> names;
    auto* v = reinterpret_cast<PRINTER_ENUM_VALUESW*>(buf.data());
    for (DWORD i = 0; i < count; ++i) {
      // The fixed records form one array of count entries, and the names must start behind it;
      // with two values that is at least 2 * sizeof(PRINTER_ENUM_VALUESW) bytes in.
      EXPECT_GE(reinterpret_cast<BYTE*>(v[i].pValueName), buf.data() + count * sizeof(PRINTER_ENUM_VALUESW));
      EXPECT_LE(reinterpret_cast<BYTE*>(v[i].pData) + v[i].cbData, buf.data() + needed);
      EXPECT_EQ((std::u16string(v[i].pValueName).size() + 1) * 2, v[i].cbValueName);
      // Copies the text, as the records point into buf, which is gone once this returns.
      names.emplace_back(v[i].pValueName);
    }
    return names;
  }

  HANDLE h_ = nullptr;
};

TEST_F(PrinterDataTest, SizeProbeThenRead) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetString(h_, u"PrinterDriverData", u"KVSTSSTR", u"S:12345;"));
  DWORD type = 0, needed = 0;
  EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), GetPrinterDataW(h_, u"KVSTSSTR", &type, nullptr, 0, &needed));
  // Eight characters and the terminator, 9 * 2 = 18 bytes. The type is answered too, although
  // there was no buffer for the data.
  EXPECT_EQ(18u, needed);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  std::vector<BYTE> buf(needed);
  // One byte short, 17 for 18, is still refused, and needed is written again with the full size,
  // which the next call passes on.
  EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), GetPrinterDataW(h_, u"KVSTSSTR", &type, buf.data(), needed - 1, &needed));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetPrinterDataW(h_, u"KVSTSSTR", &type, buf.data(), needed, &needed));
  EXPECT_EQ(u"S:12345;", std::u16string(reinterpret_cast<char16_t*>(buf.data())));
  // The plain calls and the key "PrinterDriverData" are the same place.
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            GetPrinterDataExW(h_, u"PrinterDriverData", u"kvstsstr", &type, buf.data(), needed, &needed));
}

TEST_F(PrinterDataTest, MissingValuesAndKeysAreNotFound) {
  DWORD type = 0, needed = 0;
  // Creates KVPresetRoot with one value, so the table can ask for a missing value in an existing
  // key as well as for a missing key; both answer the same error.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot", u"PresetRegUpdated", 0));
  // The row with the subkey shows that the parent is not searched: PresetRegUpdated exists in
  // KVPresetRoot, yet is not found under PresetPoolData. An empty key name is a bad parameter
  // here, while EnumPrinterKeyW accepts one.
  struct Case {
    const char16_t* key;
    const char16_t* value;
    DWORD error;
  } cases[] = {
      {u"PrinterDriverData", u"NoSuchValue", ERROR_FILE_NOT_FOUND},
      {u"KVPresetRoot", u"NoSuchValue", ERROR_FILE_NOT_FOUND},
      {u"NoSuchKey", u"PresetRegUpdated", ERROR_FILE_NOT_FOUND},
      {u"KVPresetRoot\\PresetPoolData", u"PresetRegUpdated", ERROR_FILE_NOT_FOUND},
      {u"", u"PresetRegUpdated", ERROR_INVALID_PARAMETER},
      {u"KVPresetRoot", u"PresetRegUpdated", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(Str(c.key) + u"/" + Str(c.value)));
    DWORD v = 99;
    EXPECT_EQ(c.error, GetPrinterDataExW(h_, c.key, c.value, &type, reinterpret_cast<LPBYTE>(&v), 4, &needed));
  }
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), DeletePrinterDataW(h_, u"NoSuchValue"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), DeletePrinterKeyW(h_, u"NoSuchKey"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), EnumPrinterDataExW(h_, u"NoSuchKey", nullptr, 0, &needed, &type));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), EnumPrinterKeyW(h_, u"NoSuchKey", nullptr, 0, &needed));
}

TEST_F(PrinterDataTest, EnumerationKeepsTheOrderValuesWereFirstWritten) {
  const char16_t* key = u"KVPresetRoot\\WatermarkPoolData";
  // Written in an order that is neither numeric nor alphabetical, 2, 0, 10, 1, so an enumeration
  // that sorted the names would fail.
  for (const char16_t* name : {u"WatermarkPool:2", u"WatermarkPool:0", u"WatermarkPool:10", u"WatermarkPool:1"})
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetString(h_, key, name, name));
  // Writing an existing value again must leave it in second place, not move it to the end.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetString(h_, key, u"WatermarkPool:0", u"rewritten"));
  EXPECT_EQ((std::vector<std::u16string>{u"WatermarkPool:2", u"WatermarkPool:0", u"WatermarkPool:10",
                                         u"WatermarkPool:1"}),
            ValueNames(key));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), DeletePrinterDataExW(h_, key, u"WatermarkPool:10"));
  EXPECT_EQ((std::vector<std::u16string>{u"WatermarkPool:2", u"WatermarkPool:0", u"WatermarkPool:1"}), ValueNames(key));
}

TEST_F(PrinterDataTest, EnumeratedValuesCarryTheirTypesAndData) {
  std::vector<BYTE> blob(1568);
  // The cast wraps at 256, so byte 256 is 0 again. The blob thus holds zero bytes in the middle,
  // which must not end it.
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<BYTE>(i);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            SetPrinterDataExW(h_, u"K", u"Blob", REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"K", u"Count", 31));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetPrinterDataExW(h_, u"K", u"Empty", REG_BINARY, nullptr, 0));
  DWORD needed = 0, count = 0;
  ASSERT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), EnumPrinterDataExW(h_, u"K", nullptr, 0, &needed, &count));
  std::vector<BYTE> buf(needed);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), EnumPrinterDataExW(h_, u"K", buf.data(), needed, &needed, &count));
  ASSERT_EQ(3u, count);
  auto* v = reinterpret_cast<PRINTER_ENUM_VALUESW*>(buf.data());
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), v[0].dwType);
  EXPECT_EQ(blob, std::vector<BYTE>(v[0].pData, v[0].pData + v[0].cbData));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), v[1].dwType);
  DWORD d;
  std::memcpy(&d, v[1].pData, 4);
  EXPECT_EQ(31u, d);
  EXPECT_EQ(0u, v[2].cbData);

  // An empty key answers no values at all.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), DeletePrinterKeyW(h_, u"K"));
  // Writing into the subkey brings K back without values of its own, since the line before deleted
  // what it held. With nothing to return, even a null buffer of size 0 is enough and the call
  // succeeds.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"K\\Sub", u"V", 1));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), EnumPrinterDataExW(h_, u"K", nullptr, 0, &needed, &count));
  EXPECT_EQ(0u, needed);
  EXPECT_EQ(0u, count);
}

TEST_F(PrinterDataTest, KeysAreListedAsAMultiString) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot\\PresetPoolData", u"A", 1));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot\\WatermarkPoolData", u"B", 1));
  DWORD needed = 0;
  EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA), EnumPrinterKeyW(h_, u"KVPresetRoot", nullptr, 0, &needed));
  // The length is given because the text has zeros inside: 14 + 1 + 17 + 1 characters for the two
  // names and 1 for the closing empty string make 34, or 68 bytes.
  const std::u16string expected(u"PresetPoolData\0WatermarkPoolData\0\0", 34);
  ASSERT_EQ(expected.size() * 2, needed);
  std::vector<WCHAR> buf(needed / 2);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), EnumPrinterKeyW(h_, u"KVPresetRoot", buf.data(), needed, &needed));
  EXPECT_EQ(expected, std::u16string(buf.data(), buf.size()));

  // The printer's own keys: the default data key, the published one, and the new one.
  std::vector<WCHAR> top(512);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), EnumPrinterKeyW(h_, u"", top.data(), 1024, &needed));
  std::vector<std::u16string> names;
  // Steps over each name and its terminator, and stops at the empty string that closes the list.
  for (const WCHAR* p = top.data(); *p; p += std::u16string(p).size() + 1) names.emplace_back(p);
  EXPECT_EQ((std::vector<std::u16string>{u"PrinterDriverData", u"DsSpooler", u"KVPresetRoot"}), names);

  // A key without subkeys: just the closing empty string.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            EnumPrinterKeyW(h_, u"KVPresetRoot\\PresetPoolData", buf.data(), needed, &needed));
  EXPECT_EQ(2u, needed);
}

TEST_F(PrinterDataTest, DeletingAKeyTakesItsSubkeys) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot\\WatermarkPoolData", u"W", 1));
  // One level below the key to be deleted, so the removal has to reach it, while Kept in the
  // parent must survive.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot\\WatermarkPoolData\\Deep", u"X", 1));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(h_, u"KVPresetRoot", u"Kept", 1));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), DeletePrinterKeyW(h_, u"KVPresetRoot\\WatermarkPoolData"));
  DWORD needed = 0, v = 0;
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND),
            GetPrinterDataExW(h_, u"KVPresetRoot\\WatermarkPoolData\\Deep", u"X", nullptr, reinterpret_cast<LPBYTE>(&v), 4, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            GetPrinterDataExW(h_, u"KVPresetRoot", u"Kept", nullptr, reinterpret_cast<LPBYTE>(&v), 4, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), DeletePrinterKeyW(h_, u"\\")) << "never the printer itself";
}

TEST_F(PrinterDataTest, TheBackslashKeyIsThePrintersOwnKey) {
  const std::vector<std::u16string> names = ValueNames(u"\\");
  EXPECT_NE(std::find(names.begin(), names.end(), u"Printer Driver"), names.end());
}

TEST_F(PrinterDataTest, EnumPrinterDataWalksTheDefaultKeyByIndex) {
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetString(h_, u"PrinterDriverData", u"Long value name", u"x"));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetString(h_, u"PrinterDriverData", u"B", u"a longer piece of data"));
  DWORD name_size = 0, data_size = 0, type = 0;
  // Without room for name or data the call answers sizes, which are maxima over the whole key: 32
  // is (15 + 1) * 2 from the first value, 46 is (22 + 1) * 2 from the second.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            EnumPrinterDataW(h_, 0, nullptr, 0, &name_size, &type, nullptr, 0, &data_size));
  EXPECT_EQ(32u, name_size) << "the longest name with its terminator";
  EXPECT_EQ(46u, data_size) << "the largest data";
  std::vector<WCHAR> name(name_size / 2);
  std::vector<BYTE> data(data_size);
  DWORD got_name = 0, got_data = 0;
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            EnumPrinterDataW(h_, 1, name.data(), name_size, &got_name, &type, data.data(), data_size, &got_data));
  EXPECT_EQ(u"B", std::u16string(name.data()));
  EXPECT_EQ(4u, got_name);
  EXPECT_EQ(46u, got_data);
  // Index 0 needs 32 bytes for its name and gets 4, so the call fails but still reports the size
  // needed.
  EXPECT_EQ(static_cast<DWORD>(ERROR_MORE_DATA),
            EnumPrinterDataW(h_, 0, name.data(), 4, &got_name, &type, data.data(), data_size, &got_data));
  EXPECT_EQ(32u, got_name);
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_ITEMS),
            EnumPrinterDataW(h_, 2, name.data(), name_size, &got_name, &type, data.data(), data_size, &got_data));
}

TEST_F(PrinterDataTest, ThePrintProcessorAnswersItsCapabilities) {
  PRINTPROCESSOR_CAPS_1 caps{};
  DWORD type = 0, needed = 0;
  // The test writes no such value beforehand, so the answer is not stored data of its own making.
  // The name ends in the datatype: EMF has an answer, RAW is reported as a missing value.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetPrinterDataW(h_, u"PrintProcCaps_EMF", &type,
                                                               reinterpret_cast<LPBYTE>(&caps), sizeof(caps), &needed));
  EXPECT_EQ(16u, needed);
  EXPECT_EQ(1u, caps.dwLevel);
  EXPECT_TRUE(caps.dwPageOrderFlags & REVERSE_PRINT);
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND),
            GetPrinterDataW(h_, u"PrintProcCaps_RAW", &type, reinterpret_cast<LPBYTE>(&caps), sizeof(caps), &needed));
}

}  // namespace
