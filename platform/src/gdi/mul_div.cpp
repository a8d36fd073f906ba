/*
 * Scales an integer by a fraction through a 64-bit product, so the multiplication cannot overflow.
 */
#include <cstdint>
#include <cstdlib>

#include "platform/wingdi.h"

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  // Adding half the divisor rounds halves away from zero: 5 * 1 / 2 gives 3.
  const int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}
