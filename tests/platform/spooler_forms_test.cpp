#include <functional>

#include "tests/platform/spooler_fixture.h"

namespace {

class FormsTest : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    h_ = Open(u"P1", PRINTER_ACCESS_USE);
  }

  std::vector<FORM_INFO_1W> Forms() {
    DWORD needed = 0, count = 0;
    EXPECT_FALSE(EnumFormsW(h_, 1, nullptr, 0, &needed, &count));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    buf_.assign(needed, 0);
    EXPECT_TRUE(EnumFormsW(h_, 1, buf_.data(), needed, &needed, &count));
    auto* f = reinterpret_cast<FORM_INFO_1W*>(buf_.data());
    return std::vector<FORM_INFO_1W>(f, f + count);
  }

  static FORM_INFO_1W UserForm(const char16_t* name, LONG cx, LONG cy) {
    return FORM_INFO_1W{FORM_USER, const_cast<LPWSTR>(name), {cx, cy}, {0, 0, cx, cy}};
  }

  HANDLE h_ = nullptr;
  std::vector<BYTE> buf_;
};

TEST_F(FormsTest, BuiltInFormsStandAtTheirPaperNumbers) {
  const std::vector<FORM_INFO_1W> forms = Forms();
  ASSERT_EQ(118u, forms.size());
  struct Case {
    size_t paper;
    const char16_t* name;
    LONG cx, cy;
  } cases[] = {{1, u"Letter", 215900, 279400},      {5, u"Legal", 215900, 355600},
               {7, u"Executive", 184150, 266700},   {8, u"A3", 297000, 420000},
               {9, u"A4", 210000, 297000},          {11, u"A5", 148000, 210000},
               {13, u"B5 (JIS)", 182000, 257000},   {20, u"Envelope #10", 104775, 241300},
               {27, u"Envelope DL", 110000, 220000}, {28, u"Envelope C5", 162000, 229000},
               {37, u"Envelope Monarch", 98425, 190500}, {70, u"A6", 105000, 148000},
               {118, u"PRC Envelope #10 Rotated", 458000, 324000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    const FORM_INFO_1W& f = forms[c.paper - 1];
    EXPECT_EQ(c.name, Str(f.pName));
    EXPECT_EQ(static_cast<DWORD>(FORM_BUILTIN), f.Flags);
    EXPECT_EQ(c.cx, f.Size.cx);
    EXPECT_EQ(c.cy, f.Size.cy);
    EXPECT_EQ(0, f.ImageableArea.left);
    EXPECT_EQ(c.cy, f.ImageableArea.bottom);
  }
}

TEST_F(FormsTest, AddedFormsFollowTheBuiltInOnesAndCanBeChanged) {
  FORM_INFO_1W a = UserForm(u"Custom 1", 100000, 150000), b = UserForm(u"Custom 2", 90000, 90000);
  ASSERT_TRUE(AddFormW(h_, 1, reinterpret_cast<LPBYTE>(&b)));
  ASSERT_TRUE(AddFormW(h_, 1, reinterpret_cast<LPBYTE>(&a)));
  std::vector<FORM_INFO_1W> forms = Forms();
  ASSERT_EQ(120u, forms.size());
  EXPECT_EQ(u"Custom 2", Str(forms[118].pName));
  EXPECT_EQ(u"Custom 1", Str(forms[119].pName));
  EXPECT_EQ(static_cast<DWORD>(FORM_USER), forms[119].Flags);

  FORM_INFO_1W bigger = UserForm(nullptr, 120000, 160000);
  ASSERT_TRUE(SetFormW(h_, u"custom 1", 1, reinterpret_cast<LPBYTE>(&bigger)));
  DWORD needed = 0;
  EXPECT_FALSE(GetFormW(h_, u"Custom 1", 1, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(GetFormW(h_, u"Custom 1", 1, buf.data(), needed, &needed));
  auto* f = reinterpret_cast<FORM_INFO_1W*>(buf.data());
  EXPECT_EQ(u"Custom 1", Str(f->pName)) << "keeps its name";
  EXPECT_EQ(120000, f->Size.cx);
  EXPECT_EQ(160000, f->ImageableArea.bottom);

  ASSERT_TRUE(DeleteFormW(h_, u"Custom 2"));
  forms = Forms();
  ASSERT_EQ(119u, forms.size());
  EXPECT_EQ(u"Custom 1", Str(forms[118].pName));
}

TEST_F(FormsTest, RefusedChanges) {
  FORM_INFO_1W mine = UserForm(u"Mine", 100000, 100000);
  ASSERT_TRUE(AddFormW(h_, 1, reinterpret_cast<LPBYTE>(&mine)));
  FORM_INFO_1W dup = UserForm(u"MINE", 1000, 1000), letter = UserForm(u"letter", 1000, 1000),
               unnamed = UserForm(u"", 1000, 1000), flat = UserForm(u"Flat", 1000, 0),
               outside = UserForm(u"Outside", 1000, 1000), builtin = UserForm(u"Fake", 1000, 1000);
  outside.ImageableArea.right = 1001;
  builtin.Flags = FORM_BUILTIN;
  auto add = [&](FORM_INFO_1W& f, DWORD level = 1) { return AddFormW(h_, level, reinterpret_cast<LPBYTE>(&f)); };
  DWORD needed = 0;
  struct Case {
    const char* what;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"duplicate name", [&] { return add(dup); }, ERROR_FILE_EXISTS},
      {"built-in name", [&] { return add(letter); }, ERROR_FILE_EXISTS},
      {"no name", [&] { return add(unnamed); }, ERROR_INVALID_FORM_NAME},
      {"no length", [&] { return add(flat); }, ERROR_INVALID_FORM_SIZE},
      {"area outside", [&] { return add(outside); }, ERROR_INVALID_FORM_SIZE},
      {"built-in flag", [&] { return add(builtin); }, ERROR_INVALID_PARAMETER},
      {"level 2", [&] { return add(mine, 2); }, ERROR_INVALID_LEVEL},
      {"delete built-in", [&] { return DeleteFormW(h_, u"A4"); }, ERROR_INVALID_PARAMETER},
      {"change built-in", [&] { return SetFormW(h_, u"Letter", 1, reinterpret_cast<LPBYTE>(&mine)); },
       ERROR_INVALID_PARAMETER},
      {"delete unknown", [&] { return DeleteFormW(h_, u"Nothing"); }, ERROR_INVALID_FORM_NAME},
      {"change unknown", [&] { return SetFormW(h_, u"Nothing", 1, reinterpret_cast<LPBYTE>(&mine)); },
       ERROR_INVALID_FORM_NAME},
      {"get unknown", [&] { return GetFormW(h_, u"Nothing", 1, nullptr, 0, &needed); }, ERROR_INVALID_FORM_NAME},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
  }
  EXPECT_EQ(119u, Forms().size());

  kv::host::SetUserRestricted(true);
  FORM_INFO_1W other = UserForm(u"Other", 1000, 1000);
  EXPECT_FALSE(AddFormW(h_, 1, reinterpret_cast<LPBYTE>(&other)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(DeleteFormW(h_, u"Mine"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(119u, Forms().size()) << "reading is still allowed";
}

}  // namespace
