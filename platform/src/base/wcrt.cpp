// CRT-like helpers for WCHAR strings and 8-bit text, independent of the process locale.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "platform/wstr.h"
#include "unicode_tables.h"

namespace {

namespace u = kv::unicode;

using Traits = std::char_traits<char16_t>;

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The "C" locale for the conversions that glibc offers with an explicit locale.
locale_t CLocale() {
  // Created once, on first use, and kept for the life of the process; initialisation of a local
  // static is thread-safe.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // Larger than the highest base, 36, so the terminator and other non-digits end the digit loop in
  // ReadInteger.
  return 99;
}

// Reads an integer as strtoull does: white space, sign, base prefix, digits. The
// magnitude saturates at ULLONG_MAX (overflow set).
const WCHAR* ReadInteger(const WCHAR* s, int base, bool* negative, unsigned long long* value, bool* overflow,
                         bool* any) {
  const WCHAR* p = s;
  *negative = false;
  *value = 0;
  *overflow = false;
  *any = false;
  // A bad base looks like text without digits: the callers return 0 and set the end pointer to s.
  if (base < 0 || base == 1 || base > 36) return s;
  while (kv_iswspace(*p)) ++p;
  if (*p == u'+' || *p == u'-') {
    *negative = *p == u'-';
    ++p;
  }
  // The prefix counts only when a hex digit follows. "0xg" is read as the number 0 and stops at
  // the 'x'. The tests run left to right, so p[2] is not read past a terminator.
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    // The leading zero is not skipped here, so that a plain "0" still counts as a digit.
    base = p[0] == u'0' ? 8 : 10;
  }
  for (; DigitValue(*p) < base; ++p) {
    *any = true;
    unsigned d = static_cast<unsigned>(DigitValue(*p));
    // Tests value * base + d > ULLONG_MAX without computing the product, which would wrap. Once
    // saturated, the loop still consumes the remaining digits, so the end pointer lands after the
    // whole number.
    if (*value > (ULLONG_MAX - d) / static_cast<unsigned>(base)) {
      *overflow = true;
      *value = ULLONG_MAX;
    } else if (!*overflow) {
      *value = *value * static_cast<unsigned>(base) + d;
    }
  }
  // Without digits, the skipped white space and sign are given back as well: "  -x" ends at its
  // first space.
  return *any ? p : s;
}

// Parses into a 64-bit magnitude and then fits it to T, clamping to min or max. errno is set only
// on a range error and is not cleared here, so a caller that tests it must reset it first.
template <typename T>
T SignedFrom(const WCHAR* s, WCHAR** end, int base, T min, T max) {
  bool negative, overflow, any;
  unsigned long long v;
  const WCHAR* p = ReadInteger(s, base, &negative, &v, &overflow, &any);
  if (end) *end = const_cast<WCHAR*>(p);
  if (!any) return 0;
  // Negating min directly would overflow T. For a 32-bit T, -(min + 1) is 2147483647, and adding 1
  // in the unsigned type gives the limit 2147483648.
  unsigned long long limit = negative ? static_cast<unsigned long long>(-(min + 1)) + 1 : static_cast<unsigned long long>(max);
  if (overflow || v > limit) {
    errno = ERANGE;
    return negative ? min : max;
  }
  // The negation is done in unsigned arithmetic, so the magnitude of min converts back to min
  // itself.
  return negative ? static_cast<T>(0 - v) : static_cast<T>(v);
}

template <typename T>
T UnsignedFrom(const WCHAR* s, WCHAR** end, int base, T max) {
  bool negative, overflow, any;
  unsigned long long v;
  const WCHAR* p = ReadInteger(s, base, &negative, &v, &overflow, &any);
  if (end) *end = const_cast<WCHAR*>(p);
  if (!any) return 0;
  // The range test looks at the magnitude, before the sign is applied. For a 32-bit T, "-1" passes
  // and returns 4294967295, while "-4294967296" is a range error and returns max.
  if (overflow || v > static_cast<unsigned long long>(max)) {
    errno = ERANGE;
    return max;
  }
  // As strtoul: a minus sign negates in the unsigned type.
  return negative ? static_cast<T>(0 - static_cast<T>(v)) : static_cast<T>(v);
}

// Floating-point text: copy the plausible ASCII prefix and let strtod read it in the C
// locale; the end position is mapped back.
double ReadDouble(const WCHAR* s, WCHAR** end) {
  // White space is skipped here by the Unicode class table, as strtod_l would see only the ASCII
  // copy.
  const WCHAR* p = s;
  while (kv_iswspace(*p)) ++p;
  std::string ascii;
  // Each code unit becomes exactly one byte, so an offset in the copy is also an offset from p.
  // The copy ends at the first non-ASCII unit or after 1024 units.
  const WCHAR* q = p;
  while (*q && *q < 0x80 && ascii.size() < 1024) ascii.push_back(static_cast<char>(*q++));
  char* stop = nullptr;
  double v = strtod_l(ascii.c_str(), &stop, CLocale());
  size_t used = static_cast<size_t>(stop - ascii.c_str());
  // When strtod_l consumed nothing, the end goes back to s, before the white space, as in
  // ReadInteger.
  if (end) *end = const_cast<WCHAR*>(used ? p + used : s);
  return v;
}

// Produces the digits last to first in tmp and then copies them out reversed. The buffer's size is
// not known here: the caller must provide room for the digits, a possible minus and the
// terminator, which is 65 units for a 64-bit value in radix 2.
template <typename T>
WCHAR* ToText(T value, WCHAR* buffer, int radix, bool is_negative) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  // Radix 2 is the longest case, with 64 digits for a 64-bit value.
  char16_t tmp[72];
  int n = 0;
  // The body runs before the test, so 0 gives "0" and not an empty string.
  do {
    unsigned d = static_cast<unsigned>(value % static_cast<T>(radix));
    tmp[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
    value /= static_cast<T>(radix);
  } while (value);
  WCHAR* p = buffer;
  if (is_negative) *p++ = u'-';
  while (n) *p++ = tmp[--n];
  *p = 0;
  return buffer;
}

template <typename S, typename U>
WCHAR* SignedToText(S value, WCHAR* buffer, int radix) {
  // Only radix 10 shows a sign. Other radixes print the two's complement bits at the width of U: a
  // 32-bit -1 in radix 16 is "ffffffff".
  bool negative = radix == 10 && value < 0;
  // Subtracting in U keeps the most negative value defined; INT_MIN gives 2147483648.
  U magnitude = negative ? static_cast<U>(0 - static_cast<U>(value)) : static_cast<U>(value);
  return ToText(magnitude, buffer, radix, negative);
}

// Touches ASCII letters only, so bytes of 0x80 and above pass through unchanged in any code page.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

size_t kv_wcslen(const WCHAR* s) { return Traits::length(s); }
// The bound is tested before the read, so s needs no terminator within max units.
size_t kv_wcsnlen(const WCHAR* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}
WCHAR* kv_wcscpy(WCHAR* dst, const WCHAR* src) {
  // The + 1 copies the terminator too. The two ranges must not overlap.
  Traits::copy(dst, src, Traits::length(src) + 1);
  return dst;
}
// Fills exactly count units: a shorter src is padded with zeros, and one of count units or more
// leaves dst without a terminator.
WCHAR* kv_wcsncpy(WCHAR* dst, const WCHAR* src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i]; ++i) dst[i] = src[i];
  for (; i < count; ++i) dst[i] = 0;
  return dst;
}
WCHAR* kv_wcscat(WCHAR* dst, const WCHAR* src) {
  kv_wcscpy(dst + Traits::length(dst), src);
  return dst;
}
WCHAR* kv_wcsncat(WCHAR* dst, const WCHAR* src, size_t count) {
  WCHAR* p = dst + Traits::length(dst);
  size_t i = 0;
  for (; i < count && src[i]; ++i) p[i] = src[i];
  // The terminator comes on top of count, so dst needs room for its own text plus count + 1 units.
  p[i] = 0;
  return dst;
}
// Orders by code unit value, not by code point: a surrogate pair, starting at 0xD800 or above,
// sorts before U+E000 although its code point is higher.
int kv_wcscmp(const WCHAR* a, const WCHAR* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}
int kv_wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
  return 0;
}
int kv_wcsicmp(const WCHAR* a, const WCHAR* b) { return kv_wcsnicmp(a, b, SIZE_MAX); }
// Comparing in lower case also decides the order of non-letters: '_' (0x5F) sorts before 'A',
// which is compared as 'a' (0x61).
int kv_wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char16_t x = u::ToLower(a[i]), y = u::ToLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}
WCHAR* kv_wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Matching comes before the terminator test, so searching for 0 returns the end of the string.
    // kv_wcsrchr keeps the same order for the same reason.
    if (*s == c) return const_cast<WCHAR*>(s);
    if (!*s) return nullptr;
  }
}
WCHAR* kv_wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return const_cast<WCHAR*>(found);
  }
}
WCHAR* kv_wcsstr(const WCHAR* s, const WCHAR* sub) {
  // The loop below would not find an empty sub, because *s is not zero inside it.
  if (!*sub) return const_cast<WCHAR*>(s);
  size_t n = Traits::length(sub);
  for (; *s; ++s) {
    if (*s == *sub && Traits::compare(s, sub, n) == 0) return const_cast<WCHAR*>(s);
  }
  return nullptr;
}
WCHAR* kv_wcspbrk(const WCHAR* s, const WCHAR* set) {
  for (; *s; ++s) {
    if (Traits::find(set, Traits::length(set), *s)) return const_cast<WCHAR*>(s);
  }
  return nullptr;
}
size_t kv_wcsspn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0, len = Traits::length(set);
  while (s[n] && Traits::find(set, len, s[n])) ++n;
  return n;
}
// Returns the length of s when no unit of set occurs, so the result is a valid index either way;
// kv_wcstok relies on this.
size_t kv_wcscspn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0, len = Traits::length(set);
  while (s[n] && !Traits::find(set, len, s[n])) ++n;
  return n;
}
// Splits s in place. The first call passes the string, later calls pass null and continue from
// *context. Runs of delimiters count as one, so "a,,b" yields "a" and then "b", with no empty
// token between them.
WCHAR* kv_wcstok(WCHAR* s, const WCHAR* delims, WCHAR** context) {
  if (!context || !delims) return nullptr;
  WCHAR* p = s ? s : *context;
  if (!p) return nullptr;
  p += kv_wcsspn(p, delims);
  // Leaves *context on the terminator, so further calls with a null s keep returning null.
  if (!*p) {
    *context = p;
    return nullptr;
  }
  WCHAR* token = p;
  p += kv_wcscspn(p, delims);
  // Steps past the delimiter only if there was one; at the end of the text p must stay on the
  // terminator or the next call would read beyond it.
  if (*p) *p++ = 0;
  *context = p;
  return token;
}
// The copy comes from malloc, so the caller releases it with free. A null s and a failed
// allocation both return null.
WCHAR* kv_wcsdup(const WCHAR* s) {
  if (!s) return nullptr;
  size_t n = Traits::length(s) + 1;
  auto* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
  if (copy) Traits::copy(copy, s, n);
  return copy;
}
// Maps unit for unit, so the length does not change and the work can be done in place.
WCHAR* kv_wcsupr(WCHAR* s) {
  for (WCHAR* p = s; *p; ++p) *p = u::ToUpper(*p);
  return s;
}
WCHAR* kv_wcslwr(WCHAR* s) {
  for (WCHAR* p = s; *p; ++p) *p = u::ToLower(*p);
  return s;
}

int kv_wtoi(const WCHAR* s) { return SignedFrom<int>(s, nullptr, 10, INT_MIN, INT_MAX); }
// The limits are the 32-bit ones whatever the native long is, so out-of-range text clamps alike on
// every platform.
LONG kv_wtol(const WCHAR* s) { return SignedFrom<LONG>(s, nullptr, 10, INT32_MIN, INT32_MAX); }
LONGLONG kv_wtoi64(const WCHAR* s) { return SignedFrom<LONGLONG>(s, nullptr, 10, INT64_MIN, INT64_MAX); }
double kv_wtof(const WCHAR* s) { return ReadDouble(s, nullptr); }
LONG kv_wcstol(const WCHAR* s, WCHAR** end, int base) { return SignedFrom<LONG>(s, end, base, INT32_MIN, INT32_MAX); }
ULONG kv_wcstoul(const WCHAR* s, WCHAR** end, int base) { return UnsignedFrom<ULONG>(s, end, base, UINT32_MAX); }
LONGLONG kv_wcstoi64(const WCHAR* s, WCHAR** end, int base) {
  return SignedFrom<LONGLONG>(s, end, base, INT64_MIN, INT64_MAX);
}
ULONGLONG kv_wcstoui64(const WCHAR* s, WCHAR** end, int base) {
  return UnsignedFrom<ULONGLONG>(s, end, base, UINT64_MAX);
}
double kv_wcstod(const WCHAR* s, WCHAR** end) { return ReadDouble(s, end); }
float kv_wcstof(const WCHAR* s, WCHAR** end) {
  double d = ReadDouble(s, end);
  // The bound is the largest finite float. An infinite d is left out because strtod_l has already
  // set errno for an overflow, and the text "inf" is no range error.
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) errno = ERANGE;
  return static_cast<float>(d);
}

WCHAR* kv_itow(int value, WCHAR* buffer, int radix) { return SignedToText<int, unsigned>(value, buffer, radix); }
WCHAR* kv_ltow(LONG value, WCHAR* buffer, int radix) { return SignedToText<LONG, ULONG>(value, buffer, radix); }
WCHAR* kv_ultow(ULONG value, WCHAR* buffer, int radix) { return ToText(value, buffer, radix, false); }
WCHAR* kv_i64tow(LONGLONG value, WCHAR* buffer, int radix) {
  return SignedToText<LONGLONG, ULONGLONG>(value, buffer, radix);
}
WCHAR* kv_ui64tow(ULONGLONG value, WCHAR* buffer, int radix) { return ToText(value, buffer, radix, false); }

int kv_iswalpha(WCHAR c) { return (u::ClassOf(c) & u::kAlpha) != 0; }
int kv_iswdigit(WCHAR c) { return (u::ClassOf(c) & u::kDigit) != 0; }
int kv_iswalnum(WCHAR c) { return (u::ClassOf(c) & (u::kAlpha | u::kDigit)) != 0; }
int kv_iswspace(WCHAR c) { return (u::ClassOf(c) & u::kSpace) != 0; }
int kv_iswupper(WCHAR c) { return (u::ClassOf(c) & u::kUpper) != 0; }
int kv_iswlower(WCHAR c) { return (u::ClassOf(c) & u::kLower) != 0; }
int kv_iswpunct(WCHAR c) { return (u::ClassOf(c) & u::kPunct) != 0; }
int kv_iswxdigit(WCHAR c) { return (u::ClassOf(c) & u::kXDigit) != 0; }
int kv_iswcntrl(WCHAR c) { return (u::ClassOf(c) & u::kCntrl) != 0; }
int kv_iswprint(WCHAR c) {
  uint16_t cls = u::ClassOf(c);
  // Unassigned units and surrogate halves do not count as printable, so both halves of a valid
  // pair give 0.
  return (cls & u::kDefined) && !(cls & u::kCntrl) && !(c >= 0xD800 && c <= 0xDFFF);
}
int kv_iswgraph(WCHAR c) { return kv_iswprint(c) && !(u::ClassOf(c) & u::kSpace); }
WCHAR kv_towupper(WCHAR c) { return u::ToUpper(c); }
WCHAR kv_towlower(WCHAR c) { return u::ToLower(c); }

int kv_stricmp(const char* a, const char* b) { return kv_strnicmp(a, b, SIZE_MAX); }
int kv_strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Compared as unsigned bytes, so 0x80 and above sort after ASCII even where char is signed.
    auto x = static_cast<unsigned char>(AsciiLower(a[i])), y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return Sign(x - y);
    if (!x) return 0;
  }
  return 0;
}
char* kv_strupr(char* s) {
  for (char* p = s; *p; ++p) *p = AsciiUpper(*p);
  return s;
}
char* kv_strlwr(char* s) {
  for (char* p = s; *p; ++p) *p = AsciiLower(*p);
  return s;
}
// The fixed locale keeps '.' as the decimal point even if the process has called setlocale.
double kv_strtod(const char* s, char** end) { return strtod_l(s, end, CLocale()); }
double kv_atof(const char* s) { return strtod_l(s, nullptr, CLocale()); }
