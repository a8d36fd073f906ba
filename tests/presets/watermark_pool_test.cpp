// The watermark pool and its storage: the 1568-byte value byte by byte, values refused
// without touching the pool, loading and saving for a writable printer and for a
// restricted user, the default pool, unique names and the old values that go.
#include <gtest/gtest.h>

#include "core/private_devmode.h"
#include "preset_fixture.h"
#include "presets/watermark_pool.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

using presettest::Append;
using presettest::Bytes;
using presettest::Packed;
using presettest::U32;

// Fills a watermark pool by hand or from stored values, runs its load, save and default methods,
// and reads back both the list and the storage. Storage is two places with the same value names,
// WatermarkPool:0, :1 and so on: the printer's key, reached through the handle in param_, and the
// user's own. SetUp leaves the pool without records but with its string module and none name
// ready. Tests start with a handle from Open() and switch to the limited one through
// BecomeRestricted, which must come before the save it is to affect.
class WatermarkPoolTest : public presettest::PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    // The module has to be set first, since the none name is loaded from its strings.
    pool_.m_hResourceModule = Strings();
    pool_.LoadWatermarkNoneName();
    UseHandle(Open());
  }
  void UseHandle(HANDLE h) {
    param_.hPrinter = h;
    param_.pPrinterName = const_cast<LPWSTR>(kPrinter);
    param_.pPublicDM = &public_;
    param_.pOEMDM = &pdm_;
  }
  // Saving and loading as a user who may only print.
  void BecomeRestricted() {
    // Two things make the user restricted: the host's setting and a handle opened for use only,
    // because access rights are fixed when a handle is opened.
    kv::host::SetUserRestricted(true);
    UseHandle(Open(PRINTER_ACCESS_USE));
  }

  static WatermarkRecord Record(const std::u16string& name, const std::u16string& text = u"",
                                const std::u16string& font = u"Arial") {
    WatermarkRecord r{};
    StringCchCopyW(r.block.szName, 256, name.c_str());
    // An empty text stands for the name, so a record with a name and no text cannot be made here;
    // longer strings are cut to 255 characters and a zero.
    StringCchCopyW(r.block.szText, 256, (text.empty() ? name : text).c_str());
    StringCchCopyW(r.block.szFont, 256, font.c_str());
    r.block.dwAngle = 52;
    r.block.dwFontSize = 220;
    r.block.dwShade = 1;
    r.block.dwStyle = 1;
    return r;
  }
  WatermarkRecord* Add(const std::u16string& name, DWORD flags = kWatermarkUserOwned) {
    WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&pool_.m_pHead, &pool_.m_pTail);
    r->block = Record(name).block;
    r->dwFlags = flags;
    return r;
  }
  Bytes Value(const WatermarkRecord& r) {
    Bytes out(kWatermarkValueSize);
    pool_.BuildWatermarkValue(&r.block, out.data());
    return out;
  }
  void Store(LPCWSTR valueName, const std::u16string& name) {
    SetBinary(kWatermarkPoolKey, valueName, Value(Record(name)));
  }
  void StoreIndexed(int index, const std::u16string& name) {
    WCHAR value[32];
    kv_snwprintf(value, 32, u"WatermarkPool:%d", index);
    Store(value, name);
  }
  void StoreForUser(int index, const std::u16string& name) {
    WCHAR value[32];
    kv_snwprintf(value, 32, u"WatermarkPool:%d", index);
    SetUserValue(kWatermarkPoolKey, value, REG_BINARY, Value(Record(name)));
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> out;
    for (WatermarkRecord* r = pool_.m_pHead; r; r = r->pNext) out.emplace_back(r->block.szName);
    return out;
  }
  // The names of the watermarks stored under WatermarkPool:0, :1, ... of a place.
  std::vector<std::u16string> StoredNames(bool user) {
    std::vector<std::u16string> out;
    for (int i = 0;; ++i) {
      WCHAR value[32];
      kv_snwprintf(value, 32, u"WatermarkPool:%d", i);
      const Bytes data = user ? UserValue(kWatermarkPoolKey, value) : Data(kWatermarkPoolKey, value);
      // The first missing index ends the scan, so a value behind a gap or under another name goes
      // unseen; tests that care also count the value names.
      if (data.empty()) break;
      WatermarkRecord r{};
      EXPECT_TRUE(pool_.ParseWatermarkBlob(data.data(), static_cast<DWORD>(data.size()), &r));
      out.emplace_back(r.block.szName);
    }
    return out;
  }
  DWORD FlagsOf(const std::u16string& name) {
    const WatermarkRecord* r = pool_.FindWatermarkByName(name.c_str());
    // A missing name gives all bits set, which none of the flag comparisons expects, so it cannot
    // be taken for a record with flags 0.
    return r ? r->dwFlags : 0xFFFFFFFF;
  }

  OEMCUIPPARAM param_{};
  CWatermarkPool pool_;
};

TEST_F(WatermarkPoolTest, StoredValueOfDraftIsTheExampleOfTheFormat) {
  WatermarkRecord draft = Record(u"Draft");
  draft.block.dwColor = 0;
  Bytes expected = Packed(u"Draft");
  Append(expected, Packed(u"Draft"));
  Append(expected, Packed(u"Arial"));
  Append(expected, {0x34, 0, 0, 0, 0xDC, 0, 0, 0, 0, 1, 1, 0xC0, 0xC0, 0xC0, 0, 0, 0, 0, 0, 0xC0, 0xC0, 0xC0, 0});
  // The strings and numbers take only the front of the value; the zero fill makes the comparison
  // cover the unused rest too.
  expected.resize(kWatermarkValueSize, 0);
  EXPECT_EQ(Value(draft), expected);
}

TEST_F(WatermarkPoolTest, StringsRoundTripWhereverTheirEndFalls) {
  // The last unit's high byte zero (the zero pair starts at an odd offset) or not, an
  // empty text, a text of 255 characters and one cut to 255.
  const std::u16string names[] = {u"Draft", u"\u0100\u0101", u"A\u4100", u"", std::u16string(255, u'w')};
  for (const std::u16string& name : names) {
    WatermarkRecord r = Record(name, name + u"!", u"Liberation Sans");
    r.block.dwAngle = 300;
    r.block.dwFontSize = 999;
    r.block.dwAngleMode = 2;
    r.block.dwShade = 8;
    r.block.dwStyle = 3;
    r.block.dwColor = 6;
    WatermarkRecord back{};
    back.dwFlags = 0x1234;
    const Bytes v = Value(r);
    ASSERT_TRUE(pool_.ParseWatermarkBlob(v.data(), kWatermarkValueSize, &back));
    EXPECT_EQ(std::u16string(back.block.szName), name);
    // For the longest name the text is 255 times w plus an exclamation mark, 256 characters;
    // Record keeps 255, so the mark is lost.
    EXPECT_EQ(std::u16string(back.block.szText), (name + u"!").substr(0, 255));
    EXPECT_EQ(std::u16string(back.block.szFont), u"Liberation Sans");
    EXPECT_EQ(back.block.dwAngle, 300u);
    EXPECT_EQ(back.block.dwFontSize, 999u);
    EXPECT_EQ(back.block.dwAngleMode, 2u);
    EXPECT_EQ(back.block.dwShade, 8u);
    EXPECT_EQ(back.block.dwStyle, 3u);
    EXPECT_EQ(back.block.dwColor, 6u);
    EXPECT_EQ(back.dwFlags, 0x1234u) << "flags are not stored";
  }
  // An empty string takes its three zero bytes only.
  const Bytes v = Value(Record(u"", u"T"));
  EXPECT_EQ(Bytes(v.begin(), v.begin() + 5), Bytes({0, 0, 0, 'T', 0}));
}

TEST_F(WatermarkPoolTest, ValuesThisWriterWouldNotMakeAreRefusedAndLeaveThePoolAsItWas) {
  const Bytes good = Value(Record(u"Good"));
  struct Case {
    const char* what;
    Bytes value;
  };
  Bytes noEnd(kWatermarkValueSize, 'x');
  // The strings end properly, but their 770 characters already take 1540 of the 1568 bytes; with
  // three string ends too little is left for the 23 bytes that follow the strings in the Draft
  // value.
  Bytes noTail = Packed(std::u16string(255, u'a'));
  Append(noTail, Packed(std::u16string(255, u'b')));
  Append(noTail, Packed(std::u16string(260, u'c')));
  noTail.resize(kWatermarkValueSize, 'd');
  const Case cases[] = {
      {"one byte short", Bytes(good.begin(), good.end() - 1)},
      {"one byte long", [&] { Bytes b = good; b.push_back(0); return b; }()},
      {"no zero pair", noEnd},
      {"font running into the end", noTail},
  };
  for (const Case& c : cases) {
    // The record starts with a name of its own, so a parser that wrote the name before refusing
    // would be caught.
    WatermarkRecord r = Record(u"Kept");
    EXPECT_FALSE(pool_.ParseWatermarkBlob(c.value.data(), static_cast<DWORD>(c.value.size()), &r)) << c.what;
    EXPECT_EQ(std::u16string(r.block.szName), u"Kept") << c.what;
  }
  Add(u" [none]");
  SetBinary(kWatermarkPoolKey, u"WatermarkPool:0", cases[0].value);
  SetBinary(kWatermarkPoolKey, u"WatermarkPool:1", noEnd);
  StoreIndexed(2, u"Good");
  // Refused values are stepped over: 0 and 1 add nothing, the search goes on to 2, and Good lands
  // behind the record already in the pool.
  EXPECT_TRUE(pool_.LoadPrinterWatermarkPool(&param_, FALSE));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u" [none]", u"Good"}));
}

TEST_F(WatermarkPoolTest, LoadingTakesAtMost31PrinterValuesAndThenNoneOfTheUsersOwn) {
  for (int i = 0; i < 33; ++i) StoreIndexed(i, u"W" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
  StoreForUser(0, u"Mine");
  EXPECT_TRUE(pool_.LoadPrinterWatermarkPool(&param_, TRUE));
  EXPECT_EQ(pool_.CountWatermarks(), 31u);
  // The printer's 31 values have used up the whole limit, which both sources share.
  EXPECT_EQ(pool_.FindWatermarkByName(u"Mine"), nullptr);
  EXPECT_EQ(FlagsOf(u"WA"), kWatermarkPrinterOwned);
}

TEST_F(WatermarkPoolTest, ARestrictedUserSeesThePrinterPoolReadOnlyBesideItsOwn) {
  StoreIndexed(0, u" [none]");
  for (int i = 1; i < 25; ++i) StoreIndexed(i, u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
  StoreForUser(0, u"Pb");  // repeats a printer-owned name
  for (int i = 1; i < 9; ++i) StoreForUser(i, u"U" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  EXPECT_TRUE(pool_.LoadPrinterWatermarkPool(&param_, TRUE));
  EXPECT_EQ(pool_.CountWatermarks(), 31u) << "25 of the printer and at most 6 of the user's";
  // The none entry counts as the user's own even though it was read from the printer.
  EXPECT_EQ(FlagsOf(u" [none]"), kWatermarkUserOwned);
  EXPECT_EQ(FlagsOf(u"Pc"), kWatermarkPrinterOwned);
  EXPECT_EQ(pool_.m_pHead->pNext->pNext->dwFlags, kWatermarkPrinterOwned);
  // After the printer's 25 there is room for six: the repeated Pb and U1 to U5, so U6 to U8 are
  // left out.
  WatermarkRecord* own = pool_.m_pTail;
  EXPECT_EQ(std::u16string(own->block.szName), u"U5");
  EXPECT_EQ(own->dwFlags, kWatermarkUserOwned);
  EXPECT_EQ(pool_.FindWatermarkByName(u"Pb"), pool_.m_pHead->pNext) << "the printer's comes first";
  int hidden = 0;
  // The user's Pb is not dropped but kept with the hidden flag, so it uses up one of the six
  // places.
  for (WatermarkRecord* r = pool_.m_pHead; r; r = r->pNext)
    if (r->dwFlags == (kWatermarkUserOwned | kWatermarkHidden)) ++hidden;
  EXPECT_EQ(hidden, 1);
}

TEST_F(WatermarkPoolTest, NothingStoredLoadsNothing) {
  EXPECT_FALSE(pool_.LoadPrinterWatermarkPool(&param_, FALSE));
  EXPECT_FALSE(pool_.LoadPrinterWatermarkPool(&param_, TRUE));
  StoreForUser(0, u"Mine");
  EXPECT_TRUE(pool_.LoadPrinterWatermarkPool(&param_, TRUE));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Mine"});
}

TEST_F(WatermarkPoolTest, AWritablePrinterStoresEveryUserOwnedRecordInListOrderAndNothingElse) {
  // An older, larger pool and a value of another name: none of it survives the save.
  for (int i = 0; i < 6; ++i) StoreIndexed(i, u"Old");
  Store(u"Stray", u"Stray");
  Add(u" [none]");
  Add(u"Draft");
  Add(u"Theirs", kWatermarkPrinterOwned);
  Add(u"Mine");
  EXPECT_TRUE(pool_.SaveWatermarkPool(&param_));
  // Numbers are given afresh to what is stored: Theirs is passed over and Mine, fourth in the
  // list, becomes WatermarkPool:2.
  EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u" [none]", u"Draft", u"Mine"}));
  // Catches what StoredNames cannot see, such as Stray or an old value left behind a gap.
  EXPECT_EQ(PrinterValueNames(kWatermarkPoolKey).size(), 3u);
  EXPECT_EQ(Data(kWatermarkPoolKey, u"WatermarkPool:1"), Value(*pool_.FindWatermarkByName(u"Draft")));
}

TEST_F(WatermarkPoolTest, SavingNeedsRecordsAndAPrinter) {
  EXPECT_FALSE(pool_.SaveWatermarkPool(&param_));
  Add(u"Draft");
  EXPECT_FALSE(pool_.SaveWatermarkPool(nullptr));
  OEMCUIPPARAM none{};
  EXPECT_FALSE(pool_.SaveWatermarkPool(&none));
}

TEST_F(WatermarkPoolTest, ARestrictedUserStoresOnlyItsOwnAndKeepsWhatAnotherSheetAdded) {
  StoreIndexed(0, u" [none]");
  StoreIndexed(1, u"Theirs");
  // Another sheet of the same user stored "Other" meanwhile; this one deleted "Gone".
  StoreForUser(0, u"Gone");
  StoreForUser(1, u"Other");
  StoreForUser(2, u"Mine");
  StoreForUser(7, u"Stale index");
  BecomeRestricted();
  Add(u" [none]");
  Add(u"Theirs", kWatermarkPrinterOwned);
  Add(u"Mine");
  Add(u"New");
  // The stored Gone cannot be told from another sheet's addition by the pool alone; the deleted
  // name is what tells the save to drop it.
  ASSERT_TRUE(pool_.AddDeletedWatermarkName(u"Gone"));
  EXPECT_TRUE(pool_.SaveWatermarkPool(&param_));
  // The pool's own records come first, then stored ones it does not know, numbered without gaps:
  // Stale index moves from 7 to 3. The none entry is left out although its flag is user-owned.
  EXPECT_EQ(StoredNames(true), (std::vector<std::u16string>{u"Mine", u"New", u"Other", u"Stale index"}));
  EXPECT_EQ(UserValueNames(kWatermarkPoolKey).size(), 4u);
  EXPECT_EQ(pool_.m_pDeletedHead, nullptr);
  kv::host::SetUserRestricted(false);
  EXPECT_EQ(StoredNames(false), (std::vector<std::u16string>{u" [none]", u"Theirs"})) << "printer data untouched";
}

TEST_F(WatermarkPoolTest, ARestrictedUserStoresAtMost30) {
  BecomeRestricted();
  Add(u" [none]");
  for (int i = 0; i < 34; ++i) Add(u"M" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
  EXPECT_TRUE(pool_.SaveWatermarkPool(&param_));
  const std::vector<std::u16string> stored = StoredNames(true);
  ASSERT_EQ(stored.size(), 30u);
  // MA, not the none entry, is first: that entry is neither stored nor counted among the 30.
  EXPECT_EQ(stored.front(), u"MA");
}

TEST_F(WatermarkPoolTest, TheFirstValueCarriesTheNoneNameOfTheCurrentLanguage) {
  // The stored name belongs to another language and does not match the current none name, so the
  // first record has to be recognised by its place.
  SetBinary(kWatermarkPoolKey, u"WatermarkPool:0", Value(Record(u" [keine]", u" [keine]", u"Arial")));
  StoreIndexed(1, u"Draft");
  ASSERT_TRUE(pool_.LoadPrinterWatermarkPool(&param_, FALSE));
  EXPECT_TRUE(pool_.LoadSelectedWatermark(param_.hPrinter, kPrinter, &pdm_, &public_));
  EXPECT_EQ(std::u16string(pool_.m_pHead->block.szName), u" [none]");
  EXPECT_EQ(std::u16string(pool_.m_pHead->block.szText), u" [none]");
  EXPECT_EQ(std::u16string(pool_.m_pHead->block.szFont), u"Arial");
  // Without the printer's name or public device mode nothing is read.
  EXPECT_FALSE(pool_.LoadSelectedWatermark(param_.hPrinter, nullptr, &pdm_, &public_));
  CWatermarkPool empty;
  EXPECT_FALSE(empty.LoadSelectedWatermark(param_.hPrinter, kPrinter, &pdm_, &public_));
}

TEST_F(WatermarkPoolTest, UniqueNamesCountOnFromTwo) {
  Add(u"Draft");
  Add(u"Draft #2");
  WCHAR name[256] = u"Draft";
  // The buffer is changed in place; Draft and Draft #2 are taken, so 3 is the first free number.
  pool_.MakeUniqueWatermarkName(name);
  EXPECT_EQ(std::u16string(name), u"Draft #3");
  // All of Draft #2 to Draft #30 taken: the name stays.
  CWatermarkPool full;
  for (int n = 2; n <= 30; ++n) {
    WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&full.m_pHead, &full.m_pTail);
    kv_snwprintf(r->block.szName, 256, u"Draft #%d", n);
  }
  WatermarkRecord* r = CWatermarkPool::AppendWatermarkRecord(&full.m_pHead, &full.m_pTail);
  // Without Draft itself the name would be free and would stay for that reason, not because the
  // numbers ran out.
  StringCchCopyW(r->block.szName, 256, u"Draft");
  StringCchCopyW(name, 256, u"Draft");
  full.MakeUniqueWatermarkName(name);
  EXPECT_EQ(std::u16string(name), u"Draft");
  StringCchCopyW(name, 256, u"Unused");
  full.MakeUniqueWatermarkName(name);
  EXPECT_EQ(std::u16string(name), u"Unused");
}

TEST_F(WatermarkPoolTest, UntitledNames) {
  pool_.InitUntitledWatermarkNames();
  EXPECT_EQ(std::u16string(pool_.m_aUntitled[0].szName), u"Untitled");
  // The number is the index plus one, and index 0 goes without: 1 gives #2, 29 gives #30.
  EXPECT_EQ(std::u16string(pool_.m_aUntitled[1].szName), u"Untitled #2");
  EXPECT_EQ(std::u16string(pool_.m_aUntitled[29].szName), u"Untitled #30");
}

TEST_F(WatermarkPoolTest, DefaultsRewriteTheFirstFourRecords) {
  // One record fewer than there are defaults, so SAMPLE has no place and the call reports FALSE.
  for (const char16_t* n : {u"a", u"b", u"c"}) Add(n, kWatermarkPrinterOwned);
  EXPECT_FALSE(pool_.AddDefaultWatermarks());
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u" [none]", u"Confidential", u"Draft"}));
  EXPECT_EQ(pool_.m_pHead->dwFlags, kWatermarkPrinterOwned) << "flags stay";
  Add(u"d");
  Add(u"e");
  // Five records now: the first four are overwritten, the first three for the second time, and e
  // is left alone.
  EXPECT_TRUE(pool_.AddDefaultWatermarks());
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u" [none]", u"Confidential", u"Draft", u"SAMPLE", u"e"}));
  struct Expected {
    DWORD size, style;
  };
  // English sizes of the three defaults; the none entry 80 and regular.
  const Expected expected[] = {{80, 0}, {90, 1}, {220, 1}, {140, 1}};
  WatermarkRecord* r = pool_.m_pHead;
  for (const Expected& e : expected) {
    EXPECT_EQ(r->block.dwFontSize, e.size) << static_cast<int>(r->block.szName[1]);
    EXPECT_EQ(r->block.dwStyle, e.style);
    EXPECT_EQ(r->block.dwAngle, 52u);
    EXPECT_EQ(r->block.dwShade, 1u);
    EXPECT_EQ(std::u16string(r->block.szText), std::u16string(r->block.szName));
    r = r->pNext;
  }
}

TEST_F(WatermarkPoolTest, TheNoneEntryIsAddedOnlyWhenMissing) {
  Add(u"Draft");
  pool_.AddCurrentWatermarkToPool();
  pool_.AddCurrentWatermarkToPool();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Draft", u" [none]"}));
  EXPECT_EQ(pool_.m_pTail->block.dwFontSize, 80u);
  EXPECT_EQ(pool_.m_pTail->dwFlags, kWatermarkUserOwned);
}

TEST_F(WatermarkPoolTest, TheDefaultPoolIsStoredOnceWithWhatWasStoredBeforeAndTheDeviceModesWatermark) {
  StoreIndexed(0, u"Earlier");
  StringCchCopyW(pdm_.szWatermarkName, 256, u"Draft");
  StringCchCopyW(pdm_.szWatermarkText, 256, u"DRAFT COPY");
  pdm_.dwWatermarkAngleMode = 0;
  // Mode 0 goes with the fixed angle of 52, so this 30 is expected to be replaced both in the
  // record and in the device mode itself.
  pdm_.dwWatermarkAngle = 30;
  pdm_.dwWatermarkColor = 5;
  EXPECT_TRUE(pool_.CreateDefaultWatermarkPool(&param_, FALSE));
  const std::vector<std::u16string> once = {u" [none]", u"Confidential", u"Draft", u"SAMPLE", u"Earlier"};
  EXPECT_EQ(StoredNames(false), once);
  const WatermarkRecord* draft = pool_.FindWatermarkByName(u"Draft");
  // The device mode's fields replace those of the default with the same name instead of adding a
  // second Draft.
  EXPECT_EQ(std::u16string(draft->block.szText), u"DRAFT COPY");
  EXPECT_EQ(draft->block.dwColor, 5u);
  EXPECT_EQ(draft->block.dwAngle, 52u);
  EXPECT_EQ(pdm_.dwWatermarkAngle, 52u);

  // A second sheet of the installation loads the pool first: nothing is doubled.
  CWatermarkPool second;
  second.m_hResourceModule = Strings();
  second.LoadWatermarkNoneName();
  // The load brings in all five stored records, so creating the defaults again must neither append
  // nor store a second set.
  ASSERT_TRUE(second.LoadPrinterWatermarkPool(&param_, FALSE));
  EXPECT_TRUE(second.CreateDefaultWatermarkPool(&param_, FALSE));
  EXPECT_EQ(StoredNames(false), once);
  EXPECT_EQ(second.CountWatermarks(), 5u);
}

TEST_F(WatermarkPoolTest, TwoStoredValuesOfOneNameMergeIntoOneRecord) {
  StoreIndexed(0, u"Twice");
  StoreIndexed(1, u"Twice");
  pool_.CopyWatermarkPool(FALSE, &param_);
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Twice"});
}

TEST_F(WatermarkPoolTest, ARestrictedUserGetsNoDefaultPool) {
  EXPECT_FALSE(pool_.CreateDefaultWatermarkPool(&param_, TRUE));
  EXPECT_FALSE(pool_.CreateDefaultWatermarkPool(nullptr, FALSE));
  // A refusal leaves nothing half made: neither the pool nor the printer's key gains an entry.
  EXPECT_EQ(pool_.m_pHead, nullptr);
  EXPECT_TRUE(PrinterValueNames(kWatermarkPoolKey).empty());
}

TEST_F(WatermarkPoolTest, OldValuesGoOnlyWithTheirCount) {
  auto setOld = [this](int n) {
    for (int i = 0; i < n; ++i) {
      WCHAR value[32];
      kv_snwprintf(value, 32, u"KVWATERMARKDATA%d", i);
      SetDword(value, 7);
    }
  };
  setOld(4);
  pool_.MigrateLegacyWatermarks(&param_);
  EXPECT_TRUE(Has(u"PrinterDriverData", u"KVWATERMARKDATA0")) << "without KVWMREGDATA nothing goes";

  // The count is one lower than the values there, so 0 to 2 go and 3 stays; the count itself goes
  // as well.
  SetDword(u"KVWMREGDATA", 3);
  pool_.MigrateLegacyWatermarks(&param_);
  for (int i = 0; i < 3; ++i) {
    WCHAR value[32];
    kv_snwprintf(value, 32, u"KVWATERMARKDATA%d", i);
    EXPECT_FALSE(Has(u"PrinterDriverData", value)) << i;
  }
  EXPECT_TRUE(Has(u"PrinterDriverData", u"KVWATERMARKDATA3"));
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVWMREGDATA"));

  // A count far beyond the values there deletes those there, and only the numbered ones.
  SetDword(u"KVWMREGDATA", 0x7FFFFFFF);
  SetDword(u"KVWATERMARKDATAX", 1);
  // Numbers 0 to 2 are already gone, so the deletion must not stop at the first missing value if
  // it is to reach 3.
  pool_.MigrateLegacyWatermarks(&param_);
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVWATERMARKDATA3"));
  EXPECT_TRUE(Has(u"PrinterDriverData", u"KVWATERMARKDATAX"));
  EXPECT_FALSE(Has(u"PrinterDriverData", u"KVWMREGDATA"));
}

}  // namespace
