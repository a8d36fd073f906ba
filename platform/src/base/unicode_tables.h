// Character data shared by the string, comparison and formatting functions: simple
// case mappings, character classes and base letters, all independent of any locale.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kv::unicode {

struct CasePair {
  char16_t from;
  char16_t to;
};
// Start of a run of code units that share the same class bits (C1_* values).
struct ClassRange {
  char16_t first;
  uint16_t flags;
};
// An accented letter, its base letter and its (first) combining mark.
struct BaseLetter {
  char16_t letter;
  char16_t base;
  char16_t mark;
};

extern const CasePair kUpperPairs[];
extern const size_t kUpperPairsCount;
extern const CasePair kLowerPairs[];
extern const size_t kLowerPairsCount;
extern const ClassRange kClassRanges[];
extern const size_t kClassRangesCount;
extern const BaseLetter kBaseLetters[];
extern const size_t kBaseLettersCount;

// Class bits, the documented CT_CTYPE1 values.
constexpr uint16_t kUpper = 0x0001;
constexpr uint16_t kLower = 0x0002;
constexpr uint16_t kDigit = 0x0004;
constexpr uint16_t kSpace = 0x0008;
constexpr uint16_t kPunct = 0x0010;
constexpr uint16_t kCntrl = 0x0020;
constexpr uint16_t kBlank = 0x0040;
constexpr uint16_t kXDigit = 0x0080;
constexpr uint16_t kAlpha = 0x0100;
constexpr uint16_t kDefined = 0x0200;

char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
uint16_t ClassOf(char16_t c);
// The base letter of an accented Latin or Greek letter; null when c is none.
const BaseLetter* FindBaseLetter(char16_t c);

}  // namespace kv::unicode
