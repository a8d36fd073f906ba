// Comparison of strings in word-sort order and the simple string mappings.
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/lasterror.h"
#include "platform/wstr.h"
#include "unicode_tables.h"

namespace {

namespace u = kv::unicode;

// Primary weights: symbols, then digits, then Latin letters, then every other letter
// in code order.
constexpr uint32_t kSymbols = 0x10000;
// The bands lie 0x10000 apart, so a whole code unit can be added to kSymbols without reaching the
// digits.
constexpr uint32_t kDigits = 0x20000;
constexpr uint32_t kLatin = 0x30000;
constexpr uint32_t kOther = 0x40000;

// Tertiary bits.
constexpr uint8_t kUpperCase = 1;
constexpr uint8_t kWide = 2;
constexpr uint8_t kExpanded = 4;

// One sorting unit with three levels of difference. CompareKeys goes through one level for the
// whole string before it looks at the next.
struct Element {
  uint32_t primary;
  uint16_t secondary;  // the accent, 0 for none
  uint8_t tertiary;
};

struct Key {
  std::vector<Element> elements;
  // Hyphens and apostrophes of word sort: their position among the elements.
  std::vector<std::pair<size_t, char16_t>> word_marks;
};

bool IsCombiningMark(char16_t c) { return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF); }

// These leave no trace in the key. Zero is among them, so with explicit lengths "a", zero, "b"
// compares equal to "ab" in CompareStringW.
bool IsIgnorable(char16_t c) { return c == 0 || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF; }

bool IsSymbol(char16_t c) {
  uint16_t cls = u::ClassOf(c);
  return !(cls & (u::kAlpha | u::kDigit)) && (cls & (u::kPunct | u::kSpace | u::kCntrl | u::kBlank));
}

// Translates a string into the elements and word marks that CompareKeys orders. The flags must be
// the same for both strings, as they decide what enters the key.
Key MakeKey(const char16_t* s, size_t n, DWORD flags) {
  Key key;
  bool ignore_symbols = flags & NORM_IGNORESYMBOLS;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (IsIgnorable(c)) continue;
    if (IsCombiningMark(c)) {
      // The mark goes to the element before it. A mark with no element before it is dropped, and
      // so is a second accent on the same element.
      if (!key.elements.empty() && key.elements.back().secondary == 0) key.elements.back().secondary = c;
      continue;
    }
    uint8_t tertiary = 0;
    if (c >= 0xFF01 && c <= 0xFF5E) {
      // Folds fullwidth forms to ASCII: 0xFF21 - 0xFF01 + 0x21 = 0x41, the letter A. It comes
      // before the hyphen test, so a fullwidth hyphen is a word mark as well.
      c = static_cast<char16_t>(c - 0xFF01 + 0x21);
      if (!(flags & NORM_IGNOREWIDTH)) tertiary |= kWide;
    }
    if (!(flags & SORT_STRINGSORT) && (c == u'-' || c == u'\'')) {
      // The position is the number of elements so far: "co-op" stores (2, '-') and has the same
      // elements as "coop".
      if (!ignore_symbols) key.word_marks.emplace_back(key.elements.size(), c);
      continue;
    }
    char16_t lower = u::ToLower(c);
    // The class test also catches capitals that ToLower leaves as they are.
    if (lower != c || (u::ClassOf(c) & u::kUpper)) tertiary |= kUpperCase;
    uint16_t secondary = 0;
    char16_t letter = lower;
    // Splits an accented letter into base and accent. The accent goes into the same field that a
    // separate combining mark would fill.
    if (const u::BaseLetter* b = u::FindBaseLetter(lower)) {
      letter = u::ToLower(b->base);
      secondary = b->mark;
    }
    // Ligatures sort as their letters.
    const char16_t* expansion = nullptr;
    switch (letter) {
      case 0x00E6: expansion = u"ae"; break;
      case 0x0153: expansion = u"oe"; break;
      case 0x00DF: expansion = u"ss"; break;
      case 0x0133: expansion = u"ij"; break;
      default: break;
    }
    if (expansion) {
      for (const char16_t* e = expansion; *e; ++e) {
        // The sharp s yields two elements for s, each with kExpanded. It therefore matches "ss" on
        // the primary level and sorts after it on the tertiary one.
        key.elements.push_back({kLatin + static_cast<uint32_t>(*e - u'a'), secondary,
                                static_cast<uint8_t>(tertiary | kExpanded)});
      }
      continue;
    }
    uint32_t primary;
    if (letter >= u'a' && letter <= u'z') {
      primary = kLatin + static_cast<uint32_t>(letter - u'a');
    } else if (letter >= u'0' && letter <= u'9') {
      primary = kDigits + static_cast<uint32_t>(letter - u'0');
    } else if (u::ClassOf(letter) & u::kDigit) {
      // Digits of other scripts follow 0 to 9, in code order.
      primary = kDigits + 0x10 + letter;
    } else if (IsSymbol(letter)) {
      if (ignore_symbols) continue;
      primary = kSymbols + letter;
    } else {
      primary = kOther + letter;
    }
    key.elements.push_back({primary, secondary, tertiary});
  }
  return key;
}

// Three-way comparison giving -1, 0 or 1; it also orders whole vectors, as for the word marks.
template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Primary weights decide first, then length, accents, case and width, and last the word marks.
// "Aa" sorts before "ab" because a and b differ on the primary level, before case is looked at.
int CompareKeys(const Key& a, const Key& b, DWORD flags) {
  size_t n = std::min(a.elements.size(), b.elements.size());
  for (size_t i = 0; i < n; ++i) {
    if (int r = Order(a.elements[i].primary, b.elements[i].primary)) return r;
  }
  // Past this point both keys have n elements, so the later loops cover them completely.
  if (int r = Order(a.elements.size(), b.elements.size())) return r;
  if (!(flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC))) {
    for (size_t i = 0; i < n; ++i) {
      if (int r = Order(a.elements[i].secondary, b.elements[i].secondary)) return r;
    }
  }
  uint8_t mask = 0xFF;
  // Clears only the case bit; width and ligature differences still count.
  if (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) mask &= static_cast<uint8_t>(~kUpperCase);
  for (size_t i = 0; i < n; ++i) {
    if (int r = Order(a.elements[i].tertiary & mask, b.elements[i].tertiary & mask)) return r;
  }
  // Hyphens and apostrophes matter only when all else is equal: "coop" has no marks and sorts
  // before "co-op".
  return Order(a.word_marks, b.word_marks);
}

constexpr DWORD kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | LINGUISTIC_IGNORECASE |
                                LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT | NORM_IGNOREKANATYPE |
                                NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

bool Measure(const WCHAR* s, int cch, size_t* n) {
  // Null is refused even with length 0. For -1 the length found excludes the terminator.
  if (!s || cch < -1) return false;
  *n = cch == -1 ? std::char_traits<char16_t>::length(s) : static_cast<size_t>(cch);
  return true;
}

std::u16string FromAnsi(const char* s, int cch) {
  // MultiByteToWideChar rejects a length of 0, but an empty string is valid here.
  if (cch == 0) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, s, cch, nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, s, cch, out.data(), n);
  // With -1 the converted text includes the terminator, which must not become part of the string.
  if (cch == -1) out.pop_back();
  return out;
}

}  // namespace

int WINAPI CompareStringW(LCID /*locale*/, DWORD flags, LPCWSTR a, int cch_a, LPCWSTR b, int cch_b) {
  size_t na = 0, nb = 0;
  if (!Measure(a, cch_a, &na) || !Measure(b, cch_b, &nb)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~kCompareFlags) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  int r = CompareKeys(MakeKey(a, na, flags), MakeKey(b, nb, flags), flags);
  // Shifts -1, 0 and 1 to CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN (1, 2, 3), leaving 0
  // free to signal failure.
  return CSTR_EQUAL + r;
}

int WINAPI CompareStringA(LCID locale, DWORD flags, LPCSTR a, int cch_a, LPCSTR b, int cch_b) {
  // Checked before converting, because FromAnsi has no way to report a bad argument.
  if (!a || !b || cch_a < -1 || cch_b < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string wa = FromAnsi(a, cch_a), wb = FromAnsi(b, cch_b);
  return CompareStringW(locale, flags, wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                        static_cast<int>(wb.size()));
}

int WINAPI CompareStringOrdinal(LPCWSTR a, int cch_a, LPCWSTR b, int cch_b, BOOL ignore_case) {
  size_t na = 0, nb = 0;
  if (!Measure(a, cch_a, &na) || !Measure(b, cch_b, &nb)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = std::min(na, nb);
  // Compares bare code units with no weights or ignorable characters, so embedded zeros count. If
  // one string is the start of the other, the shorter sorts first.
  for (size_t i = 0; i < n; ++i) {
    char16_t x = ignore_case ? u::ToUpper(a[i]) : a[i];
    char16_t y = ignore_case ? u::ToUpper(b[i]) : b[i];
    if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  return CSTR_EQUAL + Order(na, nb);
}

int WINAPI LCMapStringW(LCID /*locale*/, DWORD flags, LPCWSTR src, int cch_src, LPWSTR dst, int cch_dst) {
  size_t n = 0;
  // Unlike in the comparisons, a source length of 0 is an error here, since 0 is the failure
  // result.
  if (!Measure(src, cch_src, &n) || cch_src == 0 || cch_dst < 0 || (cch_dst > 0 && !dst)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD map = flags & (LCMAP_UPPERCASE | LCMAP_LOWERCASE);
  if (map == (LCMAP_UPPERCASE | LCMAP_LOWERCASE) || (flags & ~(LCMAP_UPPERCASE | LCMAP_LOWERCASE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // For "ab" with -1, n becomes 3.
  if (cch_src == -1) ++n;  // the terminator is mapped and counted too
  if (cch_dst == 0) return static_cast<int>(n);
  if (static_cast<size_t>(cch_dst) < n) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (size_t i = 0; i < n; ++i) {
    char16_t c = src[i];
    // Each unit is read before the same index is written, so src and dst may be the same buffer.
    dst[i] = map == LCMAP_UPPERCASE ? u::ToUpper(c) : (map == LCMAP_LOWERCASE ? u::ToLower(c) : c);
  }
  return static_cast<int>(n);
}
