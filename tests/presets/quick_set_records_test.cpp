// Quick-set records and their stored form: the value built byte by byte, read back,
// refused when its size, name field or pairs do not hold, and where the values and
// their counters are kept for an ordinary and a restricted user.
#include <gtest/gtest.h>

#include "core/private_devmode.h"
#include "preset_fixture.h"
#include "presets/quick_sets.h"
#include "platform/heap.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

using presettest::Append;
using presettest::Bytes;
using presettest::Packed;
using presettest::U32;

// Drives CQuickSets through two routes to the same bytes: records built in memory and serialised
// by the class, and values assembled by hand and parsed by it. Comparing the two pins the stored
// layout, and damaged hand-made values show what the parser refuses. Later tests put values into
// printer data or the user's key, load them and check order, index and flags, then check what
// capture copies from a device mode. The records belong to the list of the one CQuickSets object,
// so a test does not free them itself.
class QuickSetRecordTest : public presettest::PresetTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it prepares the printer fixture and guid_, which Open and the
    // user-key helpers depend on.
    PresetTest::SetUp();
    param_.hPrinter = Open();
    // The cast only satisfies the field's type; kPrinter is constant and must not be written
    // through this pointer.
    param_.pPrinterName = const_cast<LPWSTR>(kPrinter);
    // The string module has to be in place before the last call of this method loads the texts.
    sets_.m_Utility.m_hResourceModule = Strings();
    sets_.m_pOemCUIPParam = &param_;
    sets_.m_hWritablePrinter = param_.hPrinter;
    sets_.LoadQuickSetTexts();
  }

  // A record named `name` with the pairs, its settings marked by a few bytes.
  QuickSetRecord* MakeSet(const std::u16string& name, const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
    // The record is linked into sets_ at once, so it shows up in Names and in lookups by name. Its
    // dwSize is left alone here; BuildQuickSetBlob fills it in.
    QuickSetRecord* r = sets_.AppendQuickSetRecord();
    r->head.dwKind = kQuickSetKind;
    // This is the capacity of the name field, 82 characters, not the length of the name.
    r->head.dwNameLength = kQuickSetNameField;
    StringCchCopyW(r->head.szName, kQuickSetNameField, name.c_str());
    r->head.dwSettingsSize = kQuickSetSettingsSize;
    // Three marks spread over the block, at its offsets 0, 1664 and 1880, let the offset test
    // notice a field that has moved.
    r->head.settings.wDuplex = 2;
    r->head.settings.dwRetentionMode = 3;
    StringCchCopyW(r->head.settings.szAccountId, 33, u"ACCT");
    for (const auto& [f, o] : pairs) EXPECT_TRUE(CQuickSets::AddQuickSetPair(&r->pPairs, f.c_str(), o.c_str()));
    r->head.dwPairCount = static_cast<DWORD>(pairs.size());
    return r;
  }
  Bytes Blob(QuickSetRecord* r) {
    LPBYTE blob = nullptr;
    EXPECT_TRUE(sets_.BuildQuickSetBlob(r, &blob));
    // The length is known only after the build, which stores it in dwSize, so this line cannot
    // move above the call.
    Bytes out(blob, blob + r->head.dwSize);
    LocalFree(blob);
    return out;
  }
  // A fresh record of the object with the value parsed into it; null when refused.
  QuickSetRecord* Parse(const Bytes& value) {
    // The parser fills an existing record, so one is appended first and taken out again on
    // refusal. A refused value thus leaves the list as it was.
    QuickSetRecord* r = sets_.AppendQuickSetRecord();
    if (sets_.ParseQuickSetBlob(value.data(), static_cast<DWORD>(value.size()), r)) return r;
    sets_.RemoveQuickSetRecord(r);
    return nullptr;
  }
  static std::vector<std::pair<std::u16string, std::u16string>> Pairs(const QuickSetRecord* r) {
    std::vector<std::pair<std::u16string, std::u16string>> out;
    // Pairs come out in list order, which lets the tests check that parsing and replacing keep the
    // order.
    for (const QuickSetPair* p = r->pPairs; p; p = p->pNext) out.emplace_back(p->pszFeature, p->pszOption);
    return out;
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> out;
    for (QuickSetRecord* r = sets_.m_pHead; r; r = r->pNext) out.emplace_back(r->head.szName);
    return out;
  }
  // A stored value of the set with a settings block of cbSettings bytes (filled with
  // `fill`) and the pairs.
  static Bytes Value(const std::u16string& name, DWORD cbSettings, BYTE fill,
                     const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
    // Placeholder for the total size, overwritten at the end once the length is known.
    Bytes v = U32(0);
    Append(v, U32(kQuickSetKind));
    Append(v, U32(kQuickSetNameField));
    // The field is 164 zero bytes, so a shorter name is padded and terminated. The copy below has
    // no bound of its own: a name must not exceed 82 units.
    Bytes field(2 * kQuickSetNameField, 0);
    Bytes text = presettest::Utf16(name);
    std::copy(text.begin(), text.end(), field.begin());
    Append(v, field);
    // The size written is the caller's, so a block shorter or longer than 1948 bytes still gives a
    // consistent value.
    Append(v, U32(cbSettings));
    v.insert(v.end(), cbSettings, fill);
    Append(v, U32(static_cast<DWORD>(pairs.size())));
    for (const auto& [f, o] : pairs) {
      Append(v, Packed(f));
      v.push_back('.');
      Append(v, Packed(o));
      v.push_back('^');
    }
    // The two closing zero bytes are part of the size written next: with a full settings block and
    // no pairs, 2132 + 2 = 2134.
    v.insert(v.end(), 2, 0);
    const Bytes size = U32(static_cast<DWORD>(v.size()));
    std::copy(size.begin(), size.end(), v.begin());
    return v;
  }

  // Declared before sets_, which keeps a pointer to it: members are destroyed in reverse order, so
  // param_ outlives sets_.
  OEMCUIPPARAM param_{};
  CQuickSets sets_;
};

// Checks the serialised size and bytes for no pair, one pair and a pair with an empty option. For
// Duplex and NONE the pair takes 12 + 3 + 1 + 8 + 3 + 1 = 28 bytes, and 2134 + 28 = 2162.
TEST_F(QuickSetRecordTest, StoredValueIsTheHeadThenEachPairThenTwoZeroBytes) {
  struct Case {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    DWORD size;
    Bytes tail;  // what follows the 2132-byte head
  };
  Bytes duplex = Packed(u"Duplex");
  duplex.push_back(0x2E);
  Append(duplex, Packed(u"NONE"));
  duplex.push_back(0x5E);
  Bytes empty = Packed(u"MediaType");
  empty.push_back(0x2E);
  // An empty option still has its three zero bytes, followed by the '^'.
  Append(empty, {0, 0, 0, 0x5E});
  const Case cases[] = {
      {{}, 2134, {0, 0}},
      {{{u"Duplex", u"NONE"}}, 2162, duplex},
      {{{u"MediaType", u""}}, 2134 + 4 + 20 + 2, empty},
  };
  for (const Case& c : cases) {
    QuickSetRecord* r = MakeSet(u"Mine", c.pairs);
    const Bytes value = Blob(r);
    ASSERT_EQ(value.size(), c.size);
    EXPECT_EQ(r->head.dwSize, c.size);
    EXPECT_EQ(Bytes(value.begin(), value.begin() + 4), U32(c.size));
    // The first four bytes are left out because the size has its own checks just above.
    EXPECT_EQ(std::memcmp(value.data() + 4, reinterpret_cast<const BYTE*>(&r->head) + 4, kQuickSetHeadSize - 4), 0);
    EXPECT_EQ(Bytes(value.begin() + 2128, value.begin() + 2132), U32(static_cast<DWORD>(c.pairs.size())));
    Bytes tail(value.begin() + kQuickSetHeadSize, value.end());
    // The expected tails of cases with pairs leave out the closing two zero bytes, so these are
    // checked and cut off first. The case without pairs lists them itself and is compared whole.
    if (!c.pairs.empty()) {
      ASSERT_EQ(tail.size(), c.tail.size() + 2);
      EXPECT_EQ(Bytes(tail.end() - 2, tail.end()), Bytes({0, 0}));
      tail.resize(tail.size() - 2);
    }
    EXPECT_EQ(tail, c.tail);
  }
}

// Uses literal offsets on purpose, so that a changed constant or struct cannot shift both sides
// alike. The name starts at 12 and takes 164 bytes, which puts the settings size at 176, the block
// at 180 and the pair count at 180 + 1948 = 2128.
TEST_F(QuickSetRecordTest, HeadFieldsLieAtTheirOffsets) {
  QuickSetRecord* r = MakeSet(u"Mine", {});
  const Bytes value = Blob(r);
  EXPECT_EQ(Bytes(value.begin() + 4, value.begin() + 12), Bytes({21, 0, 0, 0, 82, 0, 0, 0}));
  EXPECT_EQ(Bytes(value.begin() + 12, value.begin() + 20), Bytes({'M', 0, 'i', 0, 'n', 0, 'e', 0}));
  EXPECT_EQ(Bytes(value.begin() + 176, value.begin() + 180), U32(1948));
  EXPECT_EQ(value[180], 2);                                               // duplex at block offset 0
  EXPECT_EQ(Bytes(value.begin() + 180 + 1664, value.begin() + 180 + 1668), U32(3));  // retention mode
  EXPECT_EQ(Bytes(value.begin() + 180 + 1880, value.begin() + 180 + 1884), Bytes({'A', 0, 'C', 0}));
}

TEST_F(QuickSetRecordTest, ReadingBackGivesTheSameRecord) {
  QuickSetRecord* r = MakeSet(u"Two pairs", {{u"Duplex", u"NONE"}, {u"MediaType", u""}, {u"KVHueWise", u"Auto"}});
  const Bytes value = Blob(r);
  QuickSetRecord* back = Parse(value);
  ASSERT_NE(back, nullptr);
  // Compared before Blob(back) runs, because building writes dwSize again and would cover up a
  // size that parsing left wrong.
  EXPECT_EQ(std::memcmp(&back->head, &r->head, kQuickSetHeadSize), 0);
  EXPECT_EQ(Pairs(back), Pairs(r));
  EXPECT_EQ(Blob(back), value);
}

// Each bad value differs from a good one in one respect. Where bytes are cut or added, the size
// field is rewritten to match, so the refusal comes from the damage itself and not from the size
// check.
TEST_F(QuickSetRecordTest, ValuesThatDoNotHoldAreRefused) {
  const Bytes good = Value(u"Set", kQuickSetSettingsSize, 0, {{u"Duplex", u"NONE"}});
  struct Case {
    const char* what;
    Bytes value;
  };
  Bytes wrongSize = good;
  wrongSize[0] += 1;
  Bytes longName = good;
  // Low byte of the name length, one more than the 82 characters of the field.
  longName[8] = 83;
  Bytes cut = good;
  cut.resize(cut.size() - 3);  // the option's zero bytes and the '^' run past the end
  std::copy_n(U32(static_cast<DWORD>(cut.size())).begin(), 4, cut.begin());
  Bytes moreCounted = good;
  // The count says two pairs, but only the two closing zero bytes follow the first.
  moreCounted[2128] = 2;
  Bytes unterminated = Value(u"Set", kQuickSetSettingsSize, 0, {});
  unterminated[2128] = 1;
  // Drops the closing zero bytes, so the keyword appended next runs straight into the end of the
  // value.
  unterminated.resize(2132);
  Append(unterminated, {'D', 0, 'u', 0});
  std::copy_n(U32(static_cast<DWORD>(unterminated.size())).begin(), 4, unterminated.begin());
  Bytes settingsPastEnd = Value(u"Set", 16, 0, {});
  // Claims 64 bytes of settings: 180 + 64 = 244, while the whole value has 180 + 16 + 4 + 2 = 202.
  settingsPastEnd[176] = 0x40;
  const Case cases[] = {
      {"size field one more than the value", wrongSize},
      {"name field of 83 characters", longName},
      {"last pair cut short", cut},
      {"more pairs counted than stored", moreCounted},
      {"keyword without its zero pair", unterminated},
      {"settings size past the end", settingsPastEnd},
      {"shorter than its size field", Bytes(good.begin(), good.begin() + 8)},
  };
  // The unchanged value must parse, otherwise the refusals below would prove nothing.
  ASSERT_NE(Parse(good), nullptr);
  for (const Case& c : cases) EXPECT_EQ(Parse(c.value), nullptr) << c.what;
}

TEST_F(QuickSetRecordTest, ShortNameFieldIsRefusedOnlyOnceTheInstallationIsComplete) {
  // An older value: a name field of 40 characters, then a short settings block.
  Bytes v = U32(0);
  Append(v, U32(kQuickSetKind));
  Append(v, U32(40));
  // The 40 characters take 80 bytes, so the settings size lies at 92 here and not at 176; the
  // parser has to go by the stored name length.
  v.insert(v.end(), 80, 0);
  v[12] = 'O';
  Append(v, U32(8));
  v.insert(v.end(), 8, 0x11);
  Append(v, U32(0));
  v.insert(v.end(), 2, 0);
  std::copy_n(U32(static_cast<DWORD>(v.size())).begin(), 4, v.begin());

  QuickSetRecord* r = Parse(v);
  ASSERT_NE(r, nullptr) << "no InstallationComplete value";
  EXPECT_EQ(std::u16string(r->head.szName), u"O");
  // The record comes out in the current form, with the full field length, although the value said
  // 40.
  EXPECT_EQ(r->head.dwNameLength, kQuickSetNameField);
  // A value of 1 lets the short field through just as a missing one does; only the 0 set below
  // makes the parser refuse it.
  SetDword(u"InstallationComplete", 1);
  EXPECT_NE(Parse(v), nullptr);
  SetDword(u"InstallationComplete", 0);
  EXPECT_EQ(Parse(v), nullptr);
}

TEST_F(QuickSetRecordTest, SettingsBlockOfOtherSizes) {
  // Recognisable defaults, so that a field filled from the default set can be told from one that
  // is merely zero.
  sets_.m_Default.head.settings.wScale = 0x5555;
  sets_.m_Default.head.settings.dwPrintInGray = 0x77777777;
  // 1948 bytes or more: the first 1948 are taken and the rest skipped, so the pairs
  // after a longer block are still found.
  QuickSetRecord* longer = Parse(Value(u"Long", kQuickSetSettingsSize + 10, 0x22, {{u"Duplex", u"NONE"}}));
  ASSERT_NE(longer, nullptr);
  // The size kept is that of the block in memory, not the 1958 bytes stored.
  EXPECT_EQ(longer->head.dwSettingsSize, kQuickSetSettingsSize);
  EXPECT_EQ(longer->head.settings.dwPrintInGray, 0x22222222u);
  EXPECT_EQ(Pairs(longer), (std::vector<std::pair<std::u16string, std::u16string>>{{u"Duplex", u"NONE"}}));

  // Shorter: the default set's bytes beyond its end.
  QuickSetRecord* shorter = Parse(Value(u"Short", 4, 0x22, {}));
  ASSERT_NE(shorter, nullptr);
  // wDuplex lies within the four stored bytes, while wScale and dwPrintInGray lie beyond them and
  // come from the defaults.
  EXPECT_EQ(shorter->head.settings.wDuplex, 0x2222);
  EXPECT_EQ(shorter->head.settings.wScale, 0x5555);
  EXPECT_EQ(shorter->head.settings.dwPrintInGray, 0x77777777u);
  EXPECT_EQ(shorter->head.dwSettingsSize, kQuickSetSettingsSize);

  // The default set itself keeps all of the default block.
  QuickSetRecord* named = Parse(Value(sets_.m_szDefaultName, 4, 0x22, {}));
  ASSERT_NE(named, nullptr);
  // The stored 0x2222 is ignored for this name: wDuplex was never set in m_Default and stays 0.
  EXPECT_EQ(named->head.settings.wDuplex, 0);
}

TEST_F(QuickSetRecordTest, PairWithoutItsFullStopIsSkippedAndTheRestRead) {
  Bytes v = Value(u"Set", kQuickSetSettingsSize, 0, {{u"First", u"A"}, {u"Second", u"B"}});
  // The byte after "First" and its three zero bytes.
  v[kQuickSetHeadSize + 2 * 5 + 3] = '-';
  QuickSetRecord* r = Parse(v);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Pairs(r), (std::vector<std::pair<std::u16string, std::u16string>>{{u"Second", u"B"}}));
  // The count follows the pairs actually kept, not the 2 in the stored value; a rebuilt value
  // would otherwise announce a pair that it lacks.
  EXPECT_EQ(r->head.dwPairCount, 1u);
}

// A keyword of 300 characters is cut to 256, but the parser still steps over all of it, or the
// option after it would not be found.
TEST_F(QuickSetRecordTest, KeywordsAreKeptAtMost256Characters) {
  const std::u16string longer(300, u'k');
  QuickSetRecord* r = Parse(Value(u"Set", kQuickSetSettingsSize, 0, {{longer, u"v"}}));
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->pPairs, nullptr);
  EXPECT_EQ(std::u16string(r->pPairs->pszFeature), std::u16string(256, u'k'));
  EXPECT_EQ(std::u16string(r->pPairs->pszOption), u"v");
}

TEST_F(QuickSetRecordTest, PairsAreFoundIgnoringCaseAndReplacedInPlace) {
  // Adding does not look for duplicates: Duplex and duplex both stay, and a lookup returns the
  // first of them.
  QuickSetRecord* r = MakeSet(u"Set", {{u"Duplex", u"NONE"}, {u"duplex", u"TWO"}, {u"MediaType", u"Plain"}});
  WCHAR value[256] = {};
  ASSERT_EQ(CQuickSets::FindQuickSetPair(r->pPairs, u"DUPLEX", value), r->pPairs);
  EXPECT_EQ(std::u16string(value), u"NONE");
  EXPECT_EQ(CQuickSets::FindQuickSetPair(r->pPairs, u"Orientation", value), nullptr);
  CQuickSets::SetQuickSetPairValue(&r->pPairs, u"mediatype", u"Glossy");
  // Setting a value changes only a pair that exists; the unknown keyword adds nothing to the list.
  CQuickSets::SetQuickSetPairValue(&r->pPairs, u"Missing", u"X");
  EXPECT_EQ(Pairs(r), (std::vector<std::pair<std::u16string, std::u16string>>{
                          {u"Duplex", u"NONE"}, {u"duplex", u"TWO"}, {u"MediaType", u"Glossy"}}));
}

// Takes b from the middle, then a from the head and d from the tail. The remaining c must be both
// ends of the list, which shows that the links and both end pointers are kept up.
TEST_F(QuickSetRecordTest, RecordsUnlinkFromHeadMiddleAndTail) {
  for (const char16_t* n : {u"a", u"b", u"c", u"d"}) MakeSet(n, {{u"F", u"O"}});
  sets_.RemoveQuickSetRecord(sets_.FindQuickSetByName(u"b"));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"c", u"d"}));
  sets_.RemoveQuickSetRecord(sets_.m_pHead);
  sets_.RemoveQuickSetRecord(sets_.m_pTail);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"c"}));
  EXPECT_EQ(sets_.m_pHead, sets_.m_pTail);
  EXPECT_EQ(sets_.FindQuickSetByName(u"C"), nullptr) << "names compare with case";
  sets_.FreeQuickSetRecords();
  EXPECT_EQ(sets_.m_pHead, nullptr);
  EXPECT_EQ(sets_.m_pTail, nullptr);
}

// The number is read after the colon. A name without a colon, or with nothing after it, gives 0,
// which is also a valid index, so 0 alone does not tell a bad name.
TEST_F(QuickSetRecordTest, IndexOfAValueName) {
  EXPECT_EQ(CQuickSets::ParseQuickSetIndex(u"PresetPool:17"), 17u);
  EXPECT_EQ(CQuickSets::ParseQuickSetIndex(u"PresetPool17"), 0u);
  EXPECT_EQ(CQuickSets::ParseQuickSetIndex(u"PresetPool:"), 0u);
}

TEST_F(QuickSetRecordTest, NewSetsTakeTheNextIndexOfTheirPlaceAndReplacedOnesKeepTheirs) {
  sets_.m_dwNextPrinterIndex = 7;
  QuickSetRecord* r = MakeSet(u"Mine", {{u"Duplex", u"NONE"}});
  // FALSE stores a new set under the next index; TRUE further down writes over the value at the
  // record's own index.
  sets_.WriteQuickSetValue(r, FALSE);
  EXPECT_EQ(r->dwIndex, 7u);
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:7"), Blob(r));
  // The test moves the counter itself, so the check below covers only where and how the number is
  // stored.
  sets_.m_dwNextPrinterIndex = 8;
  sets_.WriteQuickSetMaxIndex();
  EXPECT_EQ(Data(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), U32(8));

  r->head.settings.wDuplex = 3;
  sets_.WriteQuickSetValue(r, TRUE);
  // The counter stands at 8 by now, so keeping 7 shows that a replacement does not draw a new
  // index.
  EXPECT_EQ(r->dwIndex, 7u);
  EXPECT_EQ(PrinterValueNames(kPresetPoolKey), std::vector<std::u16string>{u"PresetPool:7"});
  EXPECT_EQ(Data(kPresetPoolKey, u"PresetPool:7")[180], 3);

  sets_.DeleteQuickSetValue(r);
  EXPECT_TRUE(PrinterValueNames(kPresetPoolKey).empty());
}

TEST_F(QuickSetRecordTest, ARestrictedUserWritesTheSetsAndItsCounterInItsOwnKey) {
  // This switch sends the writes to the user's key and makes them use m_dwNextUserIndex instead of
  // the printer's counter.
  sets_.m_bRestricted = 1;
  sets_.m_dwNextUserIndex = 3;
  QuickSetRecord* r = MakeSet(u"Mine", {});
  sets_.WriteQuickSetValue(r, FALSE);
  EXPECT_EQ(r->dwIndex, 3u);
  EXPECT_EQ(UserValue(kPresetPoolKey, u"PresetPool:3"), Blob(r));
  // Nothing may reach the printer data, which is shared by the users of the printer.
  EXPECT_TRUE(PrinterValueNames(kPresetPoolKey).empty());
  sets_.m_dwNextUserIndex = 4;
  sets_.WriteQuickSetMaxIndex();
  EXPECT_EQ(UserValue(u"KVPresetRoot", u"PresetPoolMaxIndexCount"), U32(4));
  EXPECT_FALSE(Has(u"KVPresetRoot", u"PresetPoolMaxIndexCount"));

  // Both counters are cleared so that the numbers checked next can only come from storage: 12 from
  // printer data and 4 from the user's key.
  sets_.m_dwNextUserIndex = 0;
  sets_.m_dwNextPrinterIndex = 0;
  SetBinary(u"KVPresetRoot", u"PresetPoolMaxIndexCount", U32(12));
  sets_.ReadQuickSetMaxIndex();
  EXPECT_EQ(sets_.m_dwNextPrinterIndex, 12u);
  EXPECT_EQ(sets_.m_dwNextUserIndex, 4u);

  sets_.DeleteQuickSetValue(r);
  EXPECT_TRUE(UserValueNames(kPresetPoolKey).empty());
}

TEST_F(QuickSetRecordTest, FlagsOfARebuiltPool) {
  EXPECT_FALSE(sets_.GetPresetRegUpdated());
  sets_.SetPresetRegUpdated();
  EXPECT_TRUE(sets_.GetPresetRegUpdated());
  // The stored number is 0 although the flag now reads as set, so it must not be taken for "not
  // updated". The user's flag below is stored as 1.
  EXPECT_EQ(Data(u"PrinterDriverData", u"PresetRegUpdated"), U32(0));

  EXPECT_FALSE(sets_.GetUserPresetRegUpdated());
  sets_.SetUserPresetRegUpdated();
  EXPECT_TRUE(sets_.GetUserPresetRegUpdated());
  EXPECT_EQ(UserValue(u"", u"PresetRegUpdated"), U32(1));

  // A missing count reads as 0, the same as one of the wrong type at the end of this test.
  EXPECT_EQ(sets_.ReadPredefinedQuickSetCount(), 0u);
  sets_.m_dwSetCount = 5;
  sets_.WritePredefinedQuickSetCount();
  EXPECT_EQ(sets_.ReadPredefinedQuickSetCount(), 5u);
  // Only a 32-bit value of that type counts.
  SetUserValue(u"", u"PredefinedQuicksetCount", REG_BINARY, U32(5));
  EXPECT_EQ(sets_.ReadPredefinedQuickSetCount(), 0u);
}

TEST_F(QuickSetRecordTest, OnlyTheFirst25StoredValuesAreLoaded) {
  // The names run from "Set A" to "Set ^" without a repeat, so a lookup by name below finds
  // exactly one record.
  for (int i = 0; i < 30; ++i) {
    std::u16string name = u"Set ";
    name += static_cast<char16_t>(u'A' + i);
    WCHAR value[32];
    kv_snwprintf(value, 32, u"PresetPool:%d", 100 + i);
    SetBinary(kPresetPoolKey, value, Value(name, kQuickSetSettingsSize, 0, {}));
  }
  sets_.LoadStoredQuickSets();
  const std::vector<std::u16string> names = Names();
  ASSERT_EQ(names.size(), 25u);
  const std::vector<std::u16string> stored = PrinterValueNames(kPresetPoolKey);
  // The index is matched against the order in which the spooler lists the values, not against the
  // order of writing.
  for (size_t i = 0; i < 25; ++i) {
    QuickSetRecord* r = sets_.FindQuickSetByName(names[i].c_str());
    WCHAR expected[32];
    kv_snwprintf(expected, 32, u"PresetPool:%d", static_cast<int>(r->dwIndex));
    EXPECT_EQ(stored[i], std::u16string(expected)) << "in the spooler's order";
    EXPECT_EQ(r->dwFlags, kQuickSetStoredUser);
  }
}

TEST_F(QuickSetRecordTest, LoadingDropsWhatDoesNotParseAndRenamesTheDefaultSet) {
  SetBinary(kPresetPoolKey, u"PresetPool:0", Value(u" STANDARD-DRUCKEINSTELLUNGEN", kQuickSetSettingsSize, 0, {}));
  Bytes broken = Value(u"Broken", kQuickSetSettingsSize, 0, {});
  // Changes the size field by one, so this value fails to parse and is dropped while the loading
  // goes on.
  broken[0] ^= 1;
  SetBinary(kPresetPoolKey, u"PresetPool:1", broken);
  SetBinary(kPresetPoolKey, u"PresetPool:2", Value(u"Mine", kQuickSetSettingsSize, 0, {}));
  sets_.LoadStoredQuickSets();
  // The default set was stored under a German name in capitals and comes back under the name of
  // the loaded texts.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u" Default Print Settings", u"Mine"}));
  EXPECT_EQ(sets_.m_pHead->dwFlags, kQuickSetPredefined);
  EXPECT_EQ(sets_.m_pTail->dwFlags, kQuickSetStoredUser);
  // The index comes from the value's name, PresetPool:2, and not from the position in the list,
  // where this set is second.
  EXPECT_EQ(sets_.m_pTail->dwIndex, 2u);
}

TEST_F(QuickSetRecordTest, ARestrictedUserSeesThePrinterSetsAsPredefinedAndHidesItsOwnOfTheSameName) {
  SetBinary(kPresetPoolKey, u"PresetPool:0", Value(u"Shared", kQuickSetSettingsSize, 0, {}));
  SetBinary(kPresetPoolKey, u"PresetPool:1", Value(u"Printer only", kQuickSetSettingsSize, 0, {}));
  // The user rebuilt with three sets: its first 3 - 2 = 1 value repeats a predefined one.
  SetUserValue(u"", u"PredefinedQuicksetCount", REG_DWORD, U32(3));
  SetUserValue(kPresetPoolKey, u"PresetPool:5", REG_BINARY, Value(u"Copied", kQuickSetSettingsSize, 0, {}));
  SetUserValue(kPresetPoolKey, u"PresetPool:6", REG_BINARY, Value(u"Shared", kQuickSetSettingsSize, 0, {}));
  SetUserValue(kPresetPoolKey, u"PresetPool:7", REG_BINARY, Value(u"My own", kQuickSetSettingsSize, 0, {}));
  sets_.m_bRestricted = 1;
  sets_.LoadStoredQuickSets();
  // Two printer sets and three of the user's. The hidden one stays in the list and is counted too.
  ASSERT_EQ(Names().size(), 5u);
  EXPECT_EQ(sets_.FindQuickSetByName(u"Printer only")->dwFlags, kQuickSetPredefined);
  EXPECT_EQ(sets_.m_pHead->dwFlags, kQuickSetPredefined);
  EXPECT_EQ(sets_.FindQuickSetByName(u"Copied")->dwFlags, kQuickSetPredefined);
  QuickSetRecord* own = sets_.FindQuickSetByName(u"My own");
  EXPECT_EQ(own->dwFlags, kQuickSetStoredUser);
  EXPECT_EQ(own->dwIndex, 7u);
  // Reached through the tail because a lookup by name would stop at the printer's set of the same
  // name, which comes earlier.
  EXPECT_EQ(sets_.m_pTail->pPrev->dwFlags, kQuickSetStoredUser | kQuickSetHidden);
  EXPECT_EQ(std::u16string(sets_.m_pTail->pPrev->head.szName), u"Shared");
}

// The limit of 25 covers both places together. The 24 printer sets are loaded first and leave room
// for one, so U1 is taken and U2 is not.
TEST_F(QuickSetRecordTest, ARestrictedUserReadsItsOwnOnlyUpToTwentyFiveInAll) {
  for (int i = 0; i < 24; ++i) {
    WCHAR value[32];
    kv_snwprintf(value, 32, u"PresetPool:%d", i);
    std::u16string name = u"P";
    name += static_cast<char16_t>(u'a' + i);
    SetBinary(kPresetPoolKey, value, Value(name, kQuickSetSettingsSize, 0, {}));
  }
  SetUserValue(kPresetPoolKey, u"PresetPool:0", REG_BINARY, Value(u"U1", kQuickSetSettingsSize, 0, {}));
  SetUserValue(kPresetPoolKey, u"PresetPool:1", REG_BINARY, Value(u"U2", kQuickSetSettingsSize, 0, {}));
  sets_.m_bRestricted = 1;
  sets_.LoadStoredQuickSets();
  EXPECT_EQ(Names().size(), 25u);
  EXPECT_EQ(std::u16string(sets_.m_pTail->head.szName), u"U1");
}

TEST_F(QuickSetRecordTest, CaptureCopiesEachRangeOfTheDeviceMode) {
  PrivateDevMode dm{};
  auto* bytes = reinterpret_cast<BYTE*>(&dm);
  // Every byte of the device mode carries its own offset, texts aside.
  for (size_t i = 0; i < sizeof(dm); ++i) bytes[i] = static_cast<BYTE>(i * 7 + 1);
  // The texts are written after the pattern, since it would leave them without a sensible end. The
  // pattern repeats every 256 bytes, so a copy from a wrong offset shows unless it is off by a
  // multiple of 256.
  StringCchCopyW(dm.szWatermarkName, 256, u"Draft");
  StringCchCopyW(dm.szJobUserName, 257, u"USER");
  StringCchCopyW(dm.szJobName, 257, u"JOB");
  std::fill(std::begin(dm.szAccountId), std::end(dm.szAccountId), u'9');  // all 32, no terminator
  // One page per sheet keeps capture from clearing dwScalePage, which it does for several pages
  // without booklet.
  dm.dwPagesPerSheetCode = 1;
  QuickSetSettings s{};
  // A range that capture fails to write keeps this filler and differs from the device mode, where
  // zeros might pass for copied data.
  std::memset(&s, 0xEE, sizeof(s));
  sets_.CaptureQuickSetSettings(&dm, &s, kCaptureIntoSet);
  const auto* block = reinterpret_cast<const BYTE*>(&s);
  struct Range {
    size_t block, devmode, cb;
  };
  // Each entry is the offset in the block, the offset in the device mode and the byte count: {8,
  // 3068, 20} means block bytes 8 to 27 equal device mode bytes 3068 to 3087. The first two
  // entries cross over, so the leading fields cannot be copied as one run.
  const Range numbers[] = {{0, 50, 2},        {2, 48, 2},       {4, 52, 2},       {8, 3068, 20},
                           {28, 3096, 16},    {44, 1852, 40},   {600, 1816, 12},  {612, 1828, 4},
                           {616, 1840, 4},    {620, 1848, 4},   {628, 1920, 4},   {632, 1924, 4},
                           {1664, 2956, 4},   {1668, 3036, 12}, {1680, 3056, 4},  {1684, 128, 4},
                           {1688, 184, 4},    {1692, 192, 44},  {1736, 5524, 100}, {1836, 5624, 44}};
  for (const Range& r : numbers)
    EXPECT_EQ(std::memcmp(block + r.block, bytes + r.devmode, r.cb), 0) << "block offset " << r.block;
  EXPECT_EQ(std::u16string(s.szWatermarkName), u"Draft");
  EXPECT_EQ(s.szWatermarkName[255], 0);
  EXPECT_EQ(std::u16string(s.szJobUserName), u"USER");
  EXPECT_EQ(std::u16string(s.szJobName), u"JOB");
  // The source has 32 characters and no terminator, so capture must add one in the block's 33rd
  // place; otherwise the filler would be read as text.
  EXPECT_EQ(std::u16string(s.szAccountId), std::u16string(32, u'9'));
}

TEST_F(QuickSetRecordTest, CapturedScalePageIsClearedForSeveralPagesPerSheetWithoutBooklet) {
  struct Case {
    DWORD pagesPerSheet, booklet, expected;
  };
  // Two pages without booklet clear the flag; one page, or four pages with booklet, keep it at 1.
  for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 0}, Case{4, 1, 1}}) {
    PrivateDevMode dm{};
    dm.dwPagesPerSheetCode = c.pagesPerSheet;
    dm.dwBooklet = c.booklet;
    dm.dwScalePage = 1;
    QuickSetSettings s{};
    sets_.CaptureQuickSetSettings(&dm, &s, kCaptureIntoSet);
    EXPECT_EQ(s.dwScalePage, c.expected) << c.pagesPerSheet;
    // Capture changes the device mode passed in as well as the block, so a caller must expect its
    // own dwScalePage to be cleared.
    EXPECT_EQ(dm.dwScalePage, c.expected) << c.pagesPerSheet;
  }
}

}  // namespace
