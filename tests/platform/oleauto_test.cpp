// OLE automation: BSTR allocation and VARIANT copy, clear and type change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/oleauto.h"

namespace {

// The length comes from the count stored with the string, so embedded zeros stay in the result. A
// null BSTR becomes an empty string here, so a test that cares about the difference must check the
// pointer itself.
std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

// Reads the four bytes in front of the first character, where the byte count lives. The pointer
// must not be null. memcpy does the read without assuming an aligned or properly typed UINT at
// that address.
UINT Prefix(BSTR b) {
  UINT n;
  std::memcpy(&n, reinterpret_cast<const char*>(b) - 4, 4);
  return n;
}

// ---- BSTR ----

TEST(Bstr, LayoutIsCountThenCharactersThenZero) {
  BSTR b = SysAllocString(u"abc");
  ASSERT_NE(b, nullptr);
  // Three characters of two bytes each make 6; the terminating zero is stored but not counted.
  EXPECT_EQ(Prefix(b), 6u);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[3], 0);
  SysFreeString(b);
}

TEST(Bstr, NullAndEmptyAreDifferent) {
  // A null source gives a null BSTR, not an empty one, and the length calls answer 0 for it.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);

  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], 0);
  SysFreeString(empty);
}

TEST(Bstr, LengthIsKeptAcrossEmbeddedZeros) {
  // The count must be given, since a call that measures the text itself would stop after "a".
  BSTR b = SysAllocStringLen(u"a\0b", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Text(b), std::u16string(u"a\0b", 3));
  EXPECT_EQ(b[3], 0);
  BSTR prefix = SysAllocString(b);  // a plain string ends at its first zero
  EXPECT_EQ(SysStringLen(prefix), 1u);
  SysFreeString(prefix);
  SysFreeString(b);
}

TEST(Bstr, WithoutSourceTheCharactersAreZero) {
  BSTR b = SysAllocStringLen(nullptr, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 5u);
  // Index 5 is one past the counted characters, so the loop checks the terminator as well.
  for (UINT i = 0; i <= 5; ++i) EXPECT_EQ(b[i], 0) << i;
  SysFreeString(b);

  BSTR none = SysAllocStringLen(nullptr, 0);
  ASSERT_NE(none, nullptr) << "zero characters still make an (empty) string";
  SysFreeString(none);
}

// Three bytes hold one whole character and a half: the byte length stays 3 while the character
// length is 3 / 2 = 1. The two-byte terminator follows directly after the odd byte, at offsets 3
// and 4, and so is not aligned to a character.
TEST(Bstr, ByteLengthMayBeOdd) {
  BSTR b = SysAllocStringByteLen("abc", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringByteLen(b), 3u);
  EXPECT_EQ(SysStringLen(b), 1u);
  const auto* bytes = reinterpret_cast<const unsigned char*>(b);
  EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 0);
  SysFreeString(b);
}

TEST(Bstr, LengthsBeyondTheCountAreRefused) {
  // Doubling 0x80000000 characters gives 2^32 bytes, which wraps to 0 in a 32-bit count. Without a
  // check this would look like a request for an empty string.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
  // This count fits in 32 bits by itself, but adding the two bytes of the terminator would wrap
  // it.
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, ReallocationMayCopyFromTheOldString) {
  BSTR b = SysAllocString(u"hello");
  // The source points into the string that is being replaced, so the new text has to be copied
  // before the old block is freed. From "hello", b + 2 reads "llo"; the next call takes one
  // character from offset 1 of that, "l".
  ASSERT_TRUE(SysReAllocString(&b, b + 2));
  EXPECT_EQ(Text(b), u"llo");
  ASSERT_TRUE(SysReAllocStringLen(&b, b + 1, 1));
  EXPECT_EQ(Text(b), u"l");
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
  EXPECT_FALSE(SysReAllocStringLen(nullptr, u"x", 1));
  // A null source is a success that leaves the variable null, which is why no SysFreeString
  // follows.
  EXPECT_TRUE(SysReAllocString(&b, nullptr));
  EXPECT_EQ(b, nullptr);
}

TEST(Bstr, ReallocationWithoutSourceKeepsWhatFits) {
  BSTR b = SysAllocString(u"abcdef");
  // With a null source, the count alone decides: shrinking to 3 keeps "abc", and growing to 5
  // keeps those three and fills the two new characters with zeros.
  ASSERT_TRUE(SysReAllocStringLen(&b, nullptr, 3));
  EXPECT_EQ(Text(b), u"abc");
  ASSERT_TRUE(SysReAllocStringLen(&b, nullptr, 5));
  EXPECT_EQ(Text(b), std::u16string(u"abc\0\0", 5));
  SysFreeString(b);

  BSTR fresh = nullptr;
  // Starting from a null BSTR there is nothing to keep, so the call acts as a plain allocation of
  // zeroed characters.
  ASSERT_TRUE(SysReAllocStringLen(&fresh, nullptr, 2));
  EXPECT_EQ(Text(fresh), std::u16string(u"\0\0", 2));
  SysFreeString(fresh);
}

// ---- VARIANT ----

class Counted final : public IUnknown {
 public:
  // Answers for IUnknown alone. A request for IDispatch therefore fails with E_NOINTERFACE, which
  // the interface conversion test depends on.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown)) {
      *ppv = this;
      // The pointer handed out is a new reference that the caller must release.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Reaching zero does not delete the object. The tests keep it on the stack and read the count
  // after variants have released it.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  // The initial 1 stands for the test's own reference, so a return to 1 shows that the variants
  // gave back exactly what they took.
  ULONG refs = 1;
};

// Sets only the type; the value stays as VariantInit left it. The tests use such variants as a
// null interface and as null text, so they rely on the pointer members being null.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) { VARIANT v = Make(VT_I4); v.lVal = x; return v; }
VARIANT I2(SHORT x) { VARIANT v = Make(VT_I2); v.iVal = x; return v; }
VARIANT UI4(ULONG x) { VARIANT v = Make(VT_UI4); v.ulVal = x; return v; }
VARIANT R8(double x) { VARIANT v = Make(VT_R8); v.dblVal = x; return v; }
// VARIANT_TRUE is -1, with all sixteen bits set, not 1. That is why the table expects "-1" as text
// and 4294967295 as an unsigned number.
VARIANT Bool(bool x) { VARIANT v = Make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
// The variant owns the new BSTR, so whoever receives it must pass it to VariantClear or replace
// its value. Passing the size keeps embedded zeros, which one table row needs.
VARIANT Str(std::u16string s) {
  VARIANT v = Make(VT_BSTR);
  v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  return v;
}

// One readable form of a variant's type and value, so that a table row states its result.
std::string Show(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return "empty";
    case VT_NULL: return "null";
    case VT_I2: return "i2 " + std::to_string(v.iVal);
    case VT_I4: return "i4 " + std::to_string(v.lVal);
    case VT_UI4: return "ui4 " + std::to_string(v.ulVal);
    case VT_R8: {
      char buf[64];
      // Seventeen significant digits tell any two different doubles apart, so a slightly wrong
      // result cannot print like the expected one.
      std::snprintf(buf, sizeof buf, "r8 %.17g", v.dblVal);
      return buf;
    }
    case VT_BOOL:
      // Only the two official values count as booleans. A conversion that stored 1 or 5 for true
      // would print "bool ?" and fail its row.
      return v.boolVal == VARIANT_TRUE ? "bool true" : v.boolVal == VARIANT_FALSE ? "bool false" : "bool ?";
    case VT_BSTR: {
      std::string s = "bstr \"";
      // A zero or a character outside ASCII becomes one question mark each, so the printed text
      // keeps its length and stays plain.
      for (OLECHAR c : Text(v.bstrVal)) s.push_back(c < 0x80 && c != 0 ? static_cast<char>(c) : '?');
      return s + "\"";
    }
    default: return "vt " + std::to_string(v.vt);
  }
}

TEST(Variant, ClearFreesOrReleasesWhatItHolds) {
  VARIANT s = Str(u"text");  // freed, as the leak checker of the sanitised build verifies
  EXPECT_EQ(VariantClear(&s), S_OK);
  EXPECT_EQ(s.vt, VT_EMPTY);

  Counted object;
  VARIANT u = Make(VT_UNKNOWN);
  // This reference belongs to the variant. The count goes from 1 to 2 here, and VariantClear must
  // bring it back to 1.
  object.AddRef();
  u.punkVal = &object;
  EXPECT_EQ(VariantClear(&u), S_OK);
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(u.vt, VT_EMPTY);

  VARIANT none = Make(VT_DISPATCH);  // a null interface is fine
  EXPECT_EQ(VariantClear(&none), S_OK);

  LONG target = 5;
  // A variant by reference does not own what it points to, so clearing it must leave the target's
  // value alone.
  VARIANT ref = Make(VT_BYREF | VT_I4);
  ref.byref = &target;
  EXPECT_EQ(VariantClear(&ref), S_OK);
  EXPECT_EQ(target, 5);

  VARIANT bad = Make(0x7FF);
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(bad.vt, 0x7FF) << "left as it was";
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, CopyIsDeepForTextAndCountedForInterfaces) {
  VARIANT src = Make(VT_BSTR);
  src.bstrVal = SysAllocStringByteLen("a\0bcd", 5);  // embedded zero and odd byte count
  VARIANT dst = Str(u"old");  // replaced, and freed
  ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
  ASSERT_EQ(dst.vt, VT_BSTR);
  // Different pointers show that the text was duplicated. Both variants are cleared below, and a
  // shared string would then be freed twice.
  EXPECT_NE(dst.bstrVal, src.bstrVal);
  // The copy must go by bytes: counting characters would give 5 / 2 = 2 and lose the last byte,
  // and stopping at a zero would lose even more.
  EXPECT_EQ(SysStringByteLen(dst.bstrVal), 5u);
  EXPECT_EQ(std::memcmp(dst.bstrVal, src.bstrVal, 5), 0);
  VariantClear(&src);
  VariantClear(&dst);

  VARIANT null_text = Make(VT_BSTR);
  // Null text must stay null in the copy and not turn into an empty string.
  ASSERT_EQ(VariantCopy(&dst, &null_text), S_OK);
  EXPECT_EQ(dst.bstrVal, nullptr);

  Counted object;
  VARIANT u = Make(VT_UNKNOWN);
  // No reference is added, so this variant only borrows the object and is never cleared. The copy
  // adds its own reference, which makes 2.
  u.punkVal = &object;
  ASSERT_EQ(VariantCopy(&dst, &u), S_OK);
  EXPECT_EQ(object.refs, 2u);
  // Source and destination are the same variant. Clearing the destination first would release the
  // very interface that is still to be copied, so this case must leave both the value and the
  // count alone.
  EXPECT_EQ(VariantCopy(&dst, &dst), S_OK) << "a copy onto itself changes nothing";
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&dst);
  EXPECT_EQ(object.refs, 1u);

  VARIANT keep = I4(9);
  VARIANT bad = Make(0x7FF);
  // The source type has to be checked before the destination is cleared, or the 9 would be lost on
  // this failure.
  EXPECT_EQ(VariantCopy(&keep, &bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(Show(keep), "i4 9");
}

// One row of the conversion table. The row holds a function and not a finished variant, so any
// string it needs is allocated when the row runs and can be freed right after it. The lambdas
// capture nothing, which lets them convert to a plain function pointer.
struct ChangeCase {
  VARIANT (*source)();
  VARTYPE vt;
  USHORT flags;
  HRESULT expected;
  // Null in the rows that expect an error.
  const char* result;  // Show() of the destination when the change succeeds
};

// clang-format off
const ChangeCase kChanges[] = {
    // numbers to text, the same in every locale
    {[] { return I4(42); }, VT_BSTR, 0, S_OK, "bstr \"42\""},
    {[] { return I4(-7); }, VT_BSTR, 0, S_OK, "bstr \"-7\""},
    {[] { return UI4(4294967295u); }, VT_BSTR, 0, S_OK, "bstr \"4294967295\""},
    {[] { return R8(1.5); }, VT_BSTR, 0, S_OK, "bstr \"1.5\""},
    {[] { return R8(0.1); }, VT_BSTR, 0, S_OK, "bstr \"0.1\""},
    {[] { return R8(1.0 / 3); }, VT_BSTR, 0, S_OK, "bstr \"0.333333333333333\""},
    {[] { return R8(1e20); }, VT_BSTR, 0, S_OK, "bstr \"1E+20\""},
    {[] { return R8(-0.0); }, VT_BSTR, 0, S_OK, "bstr \"0\""},
    {[] { return Bool(true); }, VT_BSTR, 0, S_OK, "bstr \"-1\""},
    {[] { return Bool(true); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr \"True\""},
    {[] { return Bool(false); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr \"False\""},
    {[] { return Make(VT_EMPTY); }, VT_BSTR, 0, S_OK, "bstr \"\""},
    // text to numbers
    {[] { return Str(u" 123 "); }, VT_I4, 0, S_OK, "i4 123"},
    {[] { return Str(u"+5"); }, VT_I4, 0, S_OK, "i4 5"},
    {[] { return Str(u"-2147483648"); }, VT_I4, 0, S_OK, "i4 -2147483648"},
    {[] { return Str(u"2147483648"); }, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return Str(u"4294967295"); }, VT_UI4, 0, S_OK, "ui4 4294967295"},
    {[] { return Str(u"-1"); }, VT_UI4, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return Str(u"-32768"); }, VT_I2, 0, S_OK, "i2 -32768"},
    {[] { return Str(u"32768"); }, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return Str(u"1.5"); }, VT_I4, 0, S_OK, "i4 2"},
    {[] { return Str(u"2.5"); }, VT_I4, 0, S_OK, "i4 2"},   // halves go to even
    {[] { return Str(u"-2.5"); }, VT_I4, 0, S_OK, "i4 -2"},
    {[] { return Str(u"1e3"); }, VT_I4, 0, S_OK, "i4 1000"},
    {[] { return Str(u"3.25"); }, VT_R8, 0, S_OK, "r8 3.25"},
    {[] { return Str(u".5"); }, VT_R8, 0, S_OK, "r8 0.5"},
    {[] { return Str(u"1e400"); }, VT_R8, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return Str(u"abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Str(u""); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Str(u"12abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Str(u"1,5"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, nullptr},  // "," is no decimal sign here
    {[] { return Str(u"inf"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Str(u"1e"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Str(std::u16string(u"1\0" "2", 3)); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
    // text to booleans
    {[] { return Str(u"true"); }, VT_BOOL, 0, S_OK, "bool true"},
    {[] { return Str(u" FALSE "); }, VT_BOOL, 0, S_OK, "bool false"},
    {[] { return Str(u"0"); }, VT_BOOL, 0, S_OK, "bool false"},
    {[] { return Str(u"2"); }, VT_BOOL, 0, S_OK, "bool true"},
    {[] { return Str(u"yes"); }, VT_BOOL, 0, DISP_E_TYPEMISMATCH, nullptr},
    // between numbers
    {[] { return I4(70000); }, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return I2(-5); }, VT_I4, 0, S_OK, "i4 -5"},
    {[] { return I4(-1); }, VT_UI4, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return UI4(4294967295u); }, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return UI4(4294967295u); }, VT_R8, 0, S_OK, "r8 4294967295"},
    {[] { return R8(2147483647.4); }, VT_I4, 0, S_OK, "i4 2147483647"},
    {[] { return R8(2147483647.5); }, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
    {[] { return R8(-3.5); }, VT_I2, 0, S_OK, "i2 -4"},
    {[] { return R8(std::nan("")); }, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
    // booleans and numbers
    {[] { return Bool(true); }, VT_I4, 0, S_OK, "i4 -1"},
    {[] { return Bool(true); }, VT_UI4, 0, S_OK, "ui4 4294967295"},
    {[] { return Bool(false); }, VT_R8, 0, S_OK, "r8 0"},
    {[] { return I4(0); }, VT_BOOL, 0, S_OK, "bool false"},
    {[] { return I4(5); }, VT_BOOL, 0, S_OK, "bool true"},
    {[] { return R8(0.25); }, VT_BOOL, 0, S_OK, "bool true"},
    // empty and null
    {[] { return Make(VT_EMPTY); }, VT_I4, 0, S_OK, "i4 0"},
    {[] { return Make(VT_EMPTY); }, VT_BOOL, 0, S_OK, "bool false"},
    {[] { return Str(u"x"); }, VT_EMPTY, 0, S_OK, "empty"},
    {[] { return Make(VT_NULL); }, VT_EMPTY, 0, S_OK, "empty"},
    {[] { return Make(VT_NULL); }, VT_NULL, 0, S_OK, "null"},
    {[] { return Make(VT_NULL); }, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return I4(1); }, VT_NULL, 0, DISP_E_TYPEMISMATCH, nullptr},
    // types not handled
    {[] { return I4(1); }, VT_CY, 0, DISP_E_BADVARTYPE, nullptr},
    {[] { return I4(1); }, VT_BYREF | VT_I4, 0, DISP_E_BADVARTYPE, nullptr},
    {[] { return Make(VT_DATE); }, VT_I4, 0, DISP_E_BADVARTYPE, nullptr},
};
// clang-format on

TEST(Variant, ChangeTypeTable) {
  // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and fits in a VT_I4,
  // while 2147483647.5 goes to the even 2147483648 and overflows. A boolean true turns into
  // 4294967295 as VT_UI4, although a VT_I4 of -1 is refused for the same target.
  for (size_t i = 0; i < std::size(kChanges); ++i) {
    const ChangeCase& c = kChanges[i];
    VARIANT src = c.source();
    // Names the row and its source in every failure message, as the loop would otherwise hide
    // which conversion went wrong.
    SCOPED_TRACE("row " + std::to_string(i) + ": " + Show(src) + " to vt " + std::to_string(c.vt));
    VARIANT dst;
    VariantInit(&dst);
    // The call takes the flags before the target type, the reverse of their order in the row.
    EXPECT_EQ(VariantChangeType(&dst, &src, c.flags, c.vt), c.expected);
    if (c.result)
      EXPECT_EQ(Show(dst), c.result);
    else
      EXPECT_EQ(dst.vt, VT_EMPTY) << "a failed change leaves the destination alone";
    // The conversion leaves the source intact, so source and destination may each own a string
    // here.
    VariantClear(&src);
    VariantClear(&dst);
  }
}

TEST(Variant, TextOfARealReadsBackAsTheSameReal) {
  // Rounding to fifteen digits is off by at most 5e-15 of the value, so 1e-14 leaves some room.
  // The tolerance is scaled by the size of each number because EXPECT_NEAR compares absolute
  // differences, and these values run from 1e-10 to 2.5e300.
  for (double d : {0.1, 123456.789, -1e-10, 2.5e300, 1.0 / 7}) {
    VARIANT src = R8(d), text, back;
    VariantInit(&text);
    VariantInit(&back);
    ASSERT_EQ(VariantChangeType(&text, &src, 0, VT_BSTR), S_OK);
    ASSERT_EQ(VariantChangeType(&back, &text, 0, VT_R8), S_OK);
    // Fifteen significant digits: equal to that precision.
    EXPECT_NEAR(back.dblVal, d, std::fabs(d) * 1e-14) << Show(text);
    // Only the text variant owns memory; the other two hold plain doubles.
    VariantClear(&text);
  }
}

TEST(Variant, ChangeInPlaceFreesTheOldValueOnlyOnSuccess) {
  VARIANT v = Str(u"12");
  // With the same variant as source and destination, the number has to be read out of the string
  // before that string is freed.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(Show(v), "i4 12");

  VARIANT t = Str(u"twelve");
  // The text cannot be parsed, so the variant keeps its type and its string, and the test still
  // has to clear it.
  EXPECT_EQ(VariantChangeType(&t, &t, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Show(t), "bstr \"twelve\"");
  VariantClear(&t);

  VARIANT dst = Str(u"previous");  // freed when replaced
  VARIANT src = I4(3);
  ASSERT_EQ(VariantChangeType(&dst, &src, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Show(dst), "bstr \"3\"");
  VariantClear(&dst);
  EXPECT_EQ(VariantChangeType(nullptr, &src, 0, VT_BSTR), E_INVALIDARG);
}

TEST(Variant, InterfacesChangeOnlyBetweenThemselves) {
  Counted object;
  VARIANT u = Make(VT_UNKNOWN);
  // The variant borrows the test's reference and is never cleared, so every change of the count
  // below comes from the destination.
  u.punkVal = &object;
  VARIANT dst;
  VariantInit(&dst);
  EXPECT_EQ(VariantChangeType(&dst, &u, 0, VT_DISPATCH), E_NOINTERFACE) << "the object offers no IDispatch";
  EXPECT_EQ(VariantChangeType(&dst, &u, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&dst, &u, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // The destination gets a reference of its own, raising the count to 2, and clearing it returns
  // the count to 1.
  ASSERT_EQ(VariantChangeType(&dst, &u, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&dst);
  EXPECT_EQ(object.refs, 1u);
}

}  // namespace
