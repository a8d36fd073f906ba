/*
 * Answers questions about single UTF-16 code units (case, class, base letter) by binary search in
 * constant tables, so surrogate halves are looked up one by one and each table must stay sorted by
 * its first member.
 */
#include <algorithm>

#include "unicode_tables.h"

namespace kv::unicode {
namespace {

char16_t MapThrough(const CasePair* pairs, size_t count, char16_t c) {
  const CasePair* end = pairs + count;
  const CasePair* it = std::lower_bound(pairs, end, c, [](const CasePair& p, char16_t v) { return p.from < v; });
  // lower_bound stops at the first entry not below c, which may belong to a later letter; without
  // the equality test an unmapped unit would take its neighbour's mapping.
  return (it != end && it->from == c) ? it->to : c;
}

}  // namespace

char16_t ToUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  return MapThrough(kUpperPairs, kUpperPairsCount, c);
}

char16_t ToLower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  return MapThrough(kLowerPairs, kLowerPairsCount, c);
}

uint16_t ClassOf(char16_t c) {
  const ClassRange* end = kClassRanges + kClassRangesCount;
  const ClassRange* it = std::upper_bound(kClassRanges, end, c, [](char16_t v, const ClassRange& r) { return v < r.first; });
  // The search lands one past the run that holds c: with runs starting at 0x30 and 0x3A, 0x35
  // yields the first. A unit before the first run gets no class bits.
  return it == kClassRanges ? 0 : (it - 1)->flags;
}

const BaseLetter* FindBaseLetter(char16_t c) {
  if (c < 0xC0) return nullptr;
  const BaseLetter* end = kBaseLetters + kBaseLettersCount;
  const BaseLetter* it = std::lower_bound(kBaseLetters, end, c, [](const BaseLetter& b, char16_t v) { return b.letter < v; });
  return (it != end && it->letter == c) ? it : nullptr;
}

}  // namespace kv::unicode
