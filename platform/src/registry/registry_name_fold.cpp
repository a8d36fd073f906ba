#include "registry_names.h"

namespace kv::reg {
namespace {

// Pairs laid out upper, lower, upper, lower... starting at an even or an odd unit.
bool InPairRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

char16_t PairLower(char16_t c, char16_t first_upper) {
  // The lower-case member of a pair is the one of the other parity than the upper.
  return ((c - first_upper) & 1) ? static_cast<char16_t>(c - 1) : c;
}

}  // namespace

char16_t UpcaseUnit(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c < 0x100) {
    if (c == 0xB5) return 0x39C;
    if (c == 0xFF) return 0x178;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
  }
  if (c < 0x250) {
    // Latin Extended-A and -B. The dotless i and the long s would fold into ASCII
    // and are left alone, so that ASCII names compare only with ASCII names.
    if (InPairRange(c, 0x100, 0x12F) || InPairRange(c, 0x132, 0x137) || InPairRange(c, 0x14A, 0x177))
      return PairLower(c, c < 0x132 ? 0x100 : (c < 0x14A ? 0x132 : 0x14A));
    if (InPairRange(c, 0x139, 0x148)) return PairLower(c, 0x139);
    if (InPairRange(c, 0x179, 0x17E)) return PairLower(c, 0x179);
    if (c == 0x1C5 || c == 0x1C6) return 0x1C4;
    if (c == 0x1C8 || c == 0x1C9) return 0x1C7;
    if (c == 0x1CB || c == 0x1CC) return 0x1CA;
    if (c == 0x1F2 || c == 0x1F3) return 0x1F1;
    if (InPairRange(c, 0x1CD, 0x1DC)) return PairLower(c, 0x1CD);
    if (InPairRange(c, 0x1DE, 0x1EF)) return PairLower(c, 0x1DE);
    if (InPairRange(c, 0x1F8, 0x21F)) return PairLower(c, 0x1F8);
    if (InPairRange(c, 0x222, 0x233)) return PairLower(c, 0x222);
    if (InPairRange(c, 0x246, 0x24F)) return PairLower(c, 0x246);
    return c;
  }
  if (c >= 0x370 && c < 0x400) {
    if (c == 0x3AC) return 0x386;
    if (InPairRange(c, 0x3AD, 0x3AF)) return static_cast<char16_t>(c - 0x25);
    if (c == 0x3C2) return 0x3A3;
    if (InPairRange(c, 0x3B1, 0x3CB)) return static_cast<char16_t>(c - 32);
    if (c == 0x3CC) return 0x38C;
    if (InPairRange(c, 0x3CD, 0x3CE)) return static_cast<char16_t>(c - 0x3F);
    if (InPairRange(c, 0x3D8, 0x3EF)) return PairLower(c, 0x3D8);
    return c;
  }
  if (c >= 0x400 && c < 0x530) {
    if (InPairRange(c, 0x430, 0x44F)) return static_cast<char16_t>(c - 32);
    if (InPairRange(c, 0x450, 0x45F)) return static_cast<char16_t>(c - 80);
    if (InPairRange(c, 0x460, 0x481)) return PairLower(c, 0x460);
    if (InPairRange(c, 0x48A, 0x4BF)) return PairLower(c, 0x48A);
    if (InPairRange(c, 0x4C1, 0x4CE)) return PairLower(c, 0x4C1);
    if (c == 0x4CF) return 0x4C0;
    if (InPairRange(c, 0x4D0, 0x52F)) return PairLower(c, 0x4D0);
    return c;
  }
  if (InPairRange(c, 0x561, 0x586)) return static_cast<char16_t>(c - 48);
  if (InPairRange(c, 0x1E00, 0x1E95)) return PairLower(c, 0x1E00);
  if (InPairRange(c, 0x1EA0, 0x1EFF)) return PairLower(c, 0x1EA0);
  if (InPairRange(c, 0x2170, 0x217F)) return static_cast<char16_t>(c - 16);
  if (InPairRange(c, 0x24D0, 0x24E9)) return static_cast<char16_t>(c - 26);
  if (InPairRange(c, 0xFF41, 0xFF5A)) return static_cast<char16_t>(c - 32);
  return c;
}

std::u16string FoldName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = UpcaseUnit(c);
  return out;
}

}  // namespace kv::reg
