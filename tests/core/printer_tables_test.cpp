// The tray and media tables of the printer's data, byte by byte, from the device
// capabilities, and the device-capability lists they come from.
#include <gtest/gtest.h>

#include "core/printer_tables.h"
#include "core/tray_form_table.h"
#include "platform/heap.h"
#include "tests/core/printer_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;
using kvtest::PrinterTest;

// The first argument is taken by value, so the caller's bytes stay as they were and calls can be
// nested.
Bytes Append(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Expected tables are built here from plain byte rules, independently of the writer, so the
// comparisons pin the stored layout itself.
class PrinterTables : public PrinterTest {
 protected:
  // A record as the stream writes it: the name's bytes, three zero bytes, then the id.
  static Bytes Record(const std::u16string& name, Bytes id) {
    // For Tray 1 this makes 12 name bytes, 3 zero bytes and 4 id bytes, 19 in all. Record lengths
    // vary with the name.
    return Append(Append(Utf16(name), {0, 0, 0}), id);
  }
  // Records follow each other without gaps; the stride sets the total size and not where a record
  // begins. Three records in a block with a stride of 52 fill its front, and zeros run up to byte
  // 208.
  static Bytes Block(const std::vector<Bytes>& records, DWORD stride) {
    Bytes out;
    for (const auto& r : records) out = Append(out, r);
    out.resize((records.size() + 1) * stride, 0);
    return out;
  }
  DWORD Count(LPCWSTR name) {
    Bytes b = Data(u"PrinterDriverData", name);
    // A missing value gives 0xFFFFFFFF, which cannot be taken for a real count.
    return b.size() == 4 ? static_cast<DWORD>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24) : 0xFFFFFFFF;
  }
  CDriverUtility util_;
};

TEST_F(PrinterTables, TrayTableHoldsNameIdAndTwoZeroBytesPerBin) {
  // The id 257 is 0x101 and is stored as 01 01 00 00. The blank in front of Automatically Select
  // is gone from the stored name.
  caps_.Values<WORD>(DC_BINS, {7, 257, 4});
  caps_.Names(DC_BINNAMES, kCchBinName, {u" Automatically Select", u"Tray 1", u"Manual Feed"});
  ASSERT_TRUE(WriteTrayTable(&util_, kPrinter));
  EXPECT_EQ(Count(u"KVTrayCount"), 3u);
  EXPECT_EQ(Data(u"PrinterDriverData", u"KVTRAYINFOREGDATA"),
            Block({Record(u"Automatically Select", {7, 0, 0, 0}), Record(u"Tray 1", {1, 1, 0, 0}),
                   Record(u"Manual Feed", {4, 0, 0, 0})},
                  kTrayRecordStride));
}

TEST_F(PrinterTables, BinsAndNamesThatDisagreeGiveNoTrayTable) {
  caps_.Values<WORD>(DC_BINS, {7, 257});
  caps_.Names(DC_BINNAMES, kCchBinName, {u"Tray 1"});
  EXPECT_FALSE(WriteTrayTable(&util_, kPrinter));
  // Neither value may appear, so readers do not find a count without its data.
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVTrayCount"));
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVTRAYINFOREGDATA"));
  // Nor when the spooler does not answer.
  caps_.answers.clear();
  EXPECT_FALSE(WriteTrayTable(&util_, kPrinter));
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVTrayCount"));
}

TEST_F(PrinterTables, MediaTableDropsATrailingHelpIndex) {
  // The last medium goes together with its id 99: both the count and the block size are those of
  // two records, giving three strides.
  caps_.Values<DWORD>(DC_MEDIATYPES, {257, 0x10203, 99});
  caps_.Names(DC_MEDIATYPENAMES, kCchMediaTypeName, {u"Plain", u"Glossy", u"HelpIndex"});
  ASSERT_TRUE(WriteMediaTable(&util_, kPrinter));
  EXPECT_EQ(Count(u"KVMediaCount"), 2u);
  EXPECT_EQ(Data(u"PrinterDriverData", u"KVMEDIAINFOREGDATA"),
            Block({Record(u"Plain", {1, 1, 0, 0}), Record(u"Glossy", {3, 2, 1, 0})}, kMediaRecordStride));
}

TEST_F(PrinterTables, MediaTableNeedsAgreeingListsThatAreNotEmpty) {
  // Two empty lists do agree in length, yet no table is written for them.
  caps_.Values<DWORD>(DC_MEDIATYPES, {});
  caps_.Names(DC_MEDIATYPENAMES, kCchMediaTypeName, {});
  EXPECT_FALSE(WriteMediaTable(&util_, kPrinter));
  caps_.Values<DWORD>(DC_MEDIATYPES, {1, 2});
  caps_.Names(DC_MEDIATYPENAMES, kCchMediaTypeName, {u"Plain"});
  EXPECT_FALSE(WriteMediaTable(&util_, kPrinter));
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVMediaCount"));
}

// Names that use every character of their slot: the writer keeps each record within
// the block (the spare stride takes what longer records need) and never runs past it.
TEST_F(PrinterTables, LongNamesStayInsideTheBlock) {
  std::u16string full(kCchBinName, u'W');  // 24 characters, no terminator in the slot
  std::vector<std::u16string> names(60, full);
  std::vector<WORD> bins(60, 9);
  caps_.Values<WORD>(DC_BINS, bins);
  caps_.Names(DC_BINNAMES, kCchBinName, names);
  ASSERT_TRUE(WriteTrayTable(&util_, kPrinter));
  Bytes block = Data(u"PrinterDriverData", u"KVTRAYINFOREGDATA");
  ASSERT_EQ(block.size(), 61u * kTrayRecordStride);
  // Each record is 23 characters, three zero bytes and the id: 53 bytes, one more than
  // the stride; 59 of them fit in 61 strides.
  Bytes one = Record(std::u16string(23, u'W'), {9, 0, 0, 0});
  ASSERT_EQ(one.size(), 53u);
  // Sixty records would take 3180 bytes, but 61 strides of 52 make 3172. Fifty-nine take 3127 and
  // leave 45 zero bytes, and the last name is dropped whole instead of being cut.
  std::vector<Bytes> fitting(59, one);
  Bytes expected;
  for (const auto& r : fitting) expected = Append(expected, r);
  expected.resize(block.size(), 0);
  EXPECT_EQ(block, expected);
}

TEST_F(PrinterTables, BinNamesLoseOneLeadingBlankAndAreTerminated) {
  caps_.Names(DC_BINNAMES, kCchBinName,
              {u" Upper", u"  Two Blanks", u"None", std::u16string(kCchBinName, u'X')});
  DWORD count = 0;
  LPWSTR names = nullptr;
  ASSERT_TRUE(util_.GetDevCapsBinNames(kPrinter, u"LPT1:", nullptr, &count, &names));
  ASSERT_EQ(count, 4u);
  // The result is one array of fixed slots, so the name at index i begins i times kCchBinName
  // characters in.
  EXPECT_EQ(std::u16string(names), u"Upper");
  EXPECT_EQ(std::u16string(names + kCchBinName), u" Two Blanks");
  EXPECT_EQ(std::u16string(names + 2 * kCchBinName), u"None");
  EXPECT_EQ(std::u16string(names + 3 * kCchBinName), std::u16string(kCchBinName - 1, u'X'));
  // Room for one entry more than the count, zero-filled.
  EXPECT_EQ(names[4 * kCchBinName], 0);
  // The list is allocated for the caller, who has to free it with LocalFree.
  LocalFree(names);
  // The spooler is asked twice: once for the count that sizes the buffer, once to fill it.
  EXPECT_EQ(caps_.asked, (std::vector<WORD>{DC_BINNAMES, DC_BINNAMES}));
}

TEST_F(PrinterTables, CapabilityListsFailWhenTheSpoolerDoesNot) {
  caps_.Values<WORD>(DC_PAPERS, {1, 9});
  DWORD count = 0;
  LPWORD papers = nullptr;
  ASSERT_TRUE(util_.GetDevCapsPapers(kPrinter, u"LPT1:", nullptr, &count, &papers));
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(papers[1], 9);
  // Paper lists have a zeroed spare entry behind the last one too.
  EXPECT_EQ(papers[2], 0);
  LocalFree(papers);
  // A pointer that is not null shows that a failed call overwrites it. The count likewise still
  // holds 2 from the call above and must return to 0.
  DevCapsPoint* sizes = reinterpret_cast<DevCapsPoint*>(1);
  EXPECT_FALSE(util_.GetDevCapsPaperSizes(kPrinter, u"LPT1:", nullptr, &count, &sizes));
  EXPECT_EQ(sizes, nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(PrinterTables, ReadersTrustTheDataOverTheStoredCount) {
  caps_.Values<WORD>(DC_BINS, {7, 257});
  caps_.Names(DC_BINNAMES, kCchBinName, {u"Auto", u"Tray 1"});
  ASSERT_TRUE(WriteTrayTable(&util_, kPrinter));
  std::vector<TrayRecord> records;
  ASSERT_TRUE(ReadTrayRecords(&util_, Open(), &records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::u16string(records[1].szName), u"Tray 1");
  EXPECT_EQ(records[1].dwId, 257u);

  // A count far beyond the data, and data cut inside a record.
  ASSERT_EQ(SetDword(u"KVTrayCount", 1000), ERROR_SUCCESS);
  // The first record is complete, but the second stops after four characters with neither zeros
  // nor id. It is left out, and the reader stops there despite the count of 1000.
  Bytes cut = Append(Record(u"Auto", {7, 0, 0, 0}), Utf16(u"Tray"));
  ASSERT_EQ(SetData(u"PrinterDriverData", u"KVTRAYINFOREGDATA", REG_BINARY, cut.data(), static_cast<DWORD>(cut.size())),
            ERROR_SUCCESS);
  ASSERT_TRUE(ReadTrayRecords(&util_, Open(), &records));
  // The vector held two records from the first read, so a size of one also shows that the reader
  // replaces its content.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dwId, 7u);
}

TEST_F(PrinterTables, AnEmptyTableHasNoRecordsWhateverItsCount) {
  ASSERT_EQ(SetDword(u"KVTrayCount", 4), ERROR_SUCCESS);
  ASSERT_EQ(SetData(u"PrinterDriverData", u"KVTRAYINFOREGDATA", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  // Starts with one element so that an empty result can only come from the reader clearing it.
  std::vector<TrayRecord> trays(1);
  ASSERT_TRUE(ReadTrayRecords(&util_, Open(), &trays));
  EXPECT_TRUE(trays.empty());

  ASSERT_EQ(SetDword(u"CombinedMediaStatus", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(u"KVMediaCount", 3), ERROR_SUCCESS);
  ASSERT_EQ(SetData(u"PrinterDriverData", u"KVMEDIAINFOREGDATA", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  std::vector<MediaRecord> media(1);
  ASSERT_TRUE(ReadMediaRecords(&util_, Open(), &media));
  EXPECT_TRUE(media.empty());
}

TEST_F(PrinterTables, TrayFormEntriesSkipTheLeadingUnitUnderPostScript) {
  // The table begins with one 16-bit unit, then holds a tray name and a form name, each
  // zero-terminated, and two further zero units. Only the tray name is expected among the entries.
  Bytes b = {0x01, 0x00};
  for (const char16_t* s : {u"Tray 1", u"Letter"}) {
    b = Append(b, Utf16(s));
    b = Append(b, {0, 0});
  }
  b = Append(b, {0, 0, 0, 0});
  ASSERT_EQ(SetData(u"PrinterDriverData", u"TrayFormTable", REG_BINARY, b.data(), static_cast<DWORD>(b.size())),
            ERROR_SUCCESS);
  std::vector<std::u16string> entries;
  ASSERT_TRUE(ReadTrayFormEntries(Open(), TRUE, &entries));
  EXPECT_EQ(entries, std::vector<std::u16string>{u"Tray 1"});
  // Read as a raster driver's table the same bytes give other names.
  ASSERT_TRUE(ReadTrayFormEntries(Open(), FALSE, &entries));
  EXPECT_NE(entries, std::vector<std::u16string>{u"Tray 1"});
}

}  // namespace
