// The bounded printf-style formatter behind every formatting call of the platform.
#include "platform/wformat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/wstr.h"

namespace {

// Writes what fits (keeping room for a terminator) and counts everything.
template <typename C>
class Sink {
 public:
  // A null out forces the capacity to 0, so the sink only counts. That is how callers measure a
  // result before they allocate.
  Sink(C* out, size_t capacity) : out_(out), capacity_(out ? capacity : 0) {}
  void Put(C c) {
    // Written as length_ + 1 because capacity_ - 1 would wrap at capacity 0. With capacity 4,
    // indexes 0 to 2 take text and index 3 is kept for the terminator.
    if (length_ + 1 < capacity_) out_[length_] = c;
    ++length_;
  }
  void Repeat(C c, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(c);
  }
  // Converts unit by unit with a plain cast, so text of another width must be ASCII, such as the
  // digits and prefixes built in std::string.
  template <typename S>
  void Append(const S* s, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(static_cast<C>(s[i]));
  }
  void Terminate() {
    // After truncation length_ lies beyond the buffer, so the zero goes into the last slot
    // instead.
    if (capacity_) out_[length_ < capacity_ ? length_ : capacity_ - 1] = 0;
  }
  size_t length() const { return length_; }

 private:
  C* out_;
  size_t capacity_;
  size_t length_ = 0;
};

// Length modifier of a conversion. Integer conversions read 32 bits for everything except
// kLongLong, kPointer, kShort and kChar; kWide matters only for characters and strings.
enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kPointer, kInt32, kLongDouble, kWide };

struct Field {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  // -1 means that no precision was given, which differs from an explicit 0 in nearly every
  // conversion.
  int precision = -1;
  Size size = Size::kDefault;
};

template <typename C>
bool IsDigit(C c) {
  return c >= '0' && c <= '9';
}

// Pads a body that is made of a prefix (sign, "0x") and digits.
template <typename C>
void Emit(Sink<C>& sink, const Field& field, const std::string& prefix, const std::string& digits, bool zero_pad) {
  size_t body = prefix.size() + digits.size();
  // The width is compared before subtracting, as an unsigned difference would wrap when the body
  // is longer than the field.
  size_t pad = field.width > 0 && static_cast<size_t>(field.width) > body ? static_cast<size_t>(field.width) - body : 0;
  if (!field.left && !zero_pad) sink.Repeat(' ', pad);
  sink.Append(prefix.data(), prefix.size());
  // Zeros go between prefix and digits, spaces outside both: -42 in width 6 is "-00042" or "
  // -42".
  if (!field.left && zero_pad) sink.Repeat('0', pad);
  sink.Append(digits.data(), digits.size());
  if (field.left) sink.Repeat(' ', pad);
}

// Pads with spaces only; the zero flag has no effect on text. n counts units of the output type.
template <typename C>
void EmitText(Sink<C>& sink, const Field& field, const C* text, size_t n) {
  size_t pad = field.width > 0 && static_cast<size_t>(field.width) > n ? static_cast<size_t>(field.width) - n : 0;
  if (!field.left) sink.Repeat(' ', pad);
  sink.Append(text, n);
  if (field.left) sink.Repeat(' ', pad);
}

// Builds the digits from a magnitude, with the sign passed separately, so the most negative value
// needs no special case here.
template <typename C>
void FormatInteger(Sink<C>& sink, const Field& field, char conv, unsigned long long magnitude, bool negative) {
  unsigned base = conv == 'o' ? 8 : ((conv == 'x' || conv == 'X') ? 16 : 10);
  const char* digit_chars = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  for (unsigned long long v = magnitude; v; v /= base) digits.insert(digits.begin(), digit_chars[v % base]);
  // Zero produces no digits in the loop above. The default minimum of 1 turns it into "0", while
  // an explicit precision of 0 leaves it empty.
  size_t min_digits = field.precision < 0 ? 1 : static_cast<size_t>(field.precision);
  if (digits.size() < min_digits) digits.insert(0, min_digits - digits.size(), '0');
  std::string prefix;
  bool is_signed = conv == 'd' || conv == 'i';
  if (is_signed) {
    if (negative) {
      prefix = "-";
    } else if (field.plus) {
      prefix = "+";
    } else if (field.space) {
      prefix = " ";
    }
  }
  // Zero gets no "0x". Overwriting the prefix loses no sign, because the hex conversions are
  // unsigned.
  if (field.alt && base == 16 && magnitude) prefix = conv == 'X' ? "0X" : "0x";
  // The octal mark is a leading zero, added only when the digits lack one. "%#.0o" of 0 therefore
  // still prints "0".
  if (field.alt && base == 8 && (digits.empty() || digits[0] != '0')) digits.insert(digits.begin(), '0');
  // An explicit precision switches zero padding off: "%08.3d" of 5 gives five spaces and "005".
  Emit(sink, field, prefix, digits, field.zero && !field.left && field.precision < 0);
}

// Text of a finite value in fixed, scientific or hex form with the given precision
// (-1: the shortest exact form, only for hex).
template <typename F>
std::string ToChars(F value, std::chars_format format, int precision) {
  // 400 spare characters cover the integer digits of the largest double, 309 of them. A long
  // double in fixed form can need thousands, which the loop handles by doubling the buffer.
  std::string buffer(static_cast<size_t>(precision > 0 ? precision : 0) + 400, '\0');
  for (;;) {
    std::to_chars_result r = precision < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format)
                                           : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format,
                                                           precision);
    if (r.ec == std::errc()) return std::string(buffer.data(), r.ptr);
    buffer.resize(buffer.size() * 2);
  }
}

void StripTrailingZeros(std::string& s) {
  size_t point = s.find('.');
  // Without a point the zeros are significant: "100" must stay as it is.
  if (point == std::string::npos) return;
  size_t exp = s.find_first_of("eE", point);
  std::string tail = exp == std::string::npos ? "" : s.substr(exp);
  // The exponent is set aside so that only the fraction loses zeros: "1.500e+10" becomes
  // "1.5e+10", and "2.000" becomes "2".
  std::string head = s.substr(0, exp == std::string::npos ? s.size() : exp);
  while (!head.empty() && head.back() == '0') head.pop_back();
  if (!head.empty() && head.back() == '.') head.pop_back();
  s = head + tail;
}

// Formats the absolute value into body and keeps the sign in prefix, so that Emit can put zeros
// between them. The type F must match the argument that was read, double or long double.
template <typename C, typename F>
void FormatFloat(Sink<C>& sink, const Field& field, char conv, F value) {
  bool upper = conv == 'F' || conv == 'E' || conv == 'G' || conv == 'A';
  char lower_conv = static_cast<char>(upper ? conv + ('a' - 'A') : conv);
  // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
  std::string prefix = std::signbit(value) ? "-" : (field.plus ? "+" : (field.space ? " " : ""));
  F magnitude = std::fabs(value);
  std::string body;
  bool finite = std::isfinite(value);
  if (!finite) {
    body = std::isnan(value) ? "nan" : "inf";
  } else if (lower_conv == 'f') {
    body = ToChars(magnitude, std::chars_format::fixed, field.precision < 0 ? 6 : field.precision);
    if (field.alt && body.find('.') == std::string::npos) body += '.';
  } else if (lower_conv == 'e') {
    body = ToChars(magnitude, std::chars_format::scientific, field.precision < 0 ? 6 : field.precision);
    // The point belongs to the mantissa, so it goes in front of the exponent: "1e+00" becomes
    // "1.e+00".
    if (field.alt && body.find('.') == std::string::npos) body.insert(body.find('e'), ".");
  } else if (lower_conv == 'g') {
    // For %g the precision counts significant digits, and 0 is treated as 1.
    int p = field.precision < 0 ? 6 : (field.precision == 0 ? 1 : field.precision);
    std::string sci = ToChars(magnitude, std::chars_format::scientific, p - 1);
    // The exponent is taken after rounding, which can raise it. 999999.5 with six digits rounds to
    // "1.00000e+06", so the exponent is 6 and the scientific form is chosen.
    int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    if (p > exponent && exponent >= -4) {
      // Turns significant digits into decimals: 0.0001 has exponent -4, so six digits need 6 - 1 +
      // 4 = 9 decimals, giving "0.000100000" and, once stripped, "0.0001".
      body = ToChars(magnitude, std::chars_format::fixed, p - 1 - exponent);
    } else {
      body = sci;
    }
    if (field.alt) {
      if (body.find('.') == std::string::npos) {
        size_t e = body.find('e');
        body.insert(e == std::string::npos ? body.size() : e, ".");
      }
    } else {
      StripTrailingZeros(body);
    }
  } else {  // 'a'
    body = ToChars(magnitude, std::chars_format::hex, field.precision);
    // to_chars writes hex floats without "0x". As part of the prefix it stays in front of any zero
    // padding.
    prefix += "0x";
  }
  if (upper) {
    // Done on the finished text, so that the exponent letter, hex digits, "inf", "nan" and the
    // "0x" all change together.
    for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Unlike integers, floats keep zero padding when a precision is given. Infinities and NaNs are
  // padded with spaces.
  Emit(sink, field, prefix, body, finite && field.zero && !field.left);
}

// Text of the other width, converted through the ANSI code page.
std::u16string Widen(const char* s, size_t n) {
  // A length of 0 is an error for MultiByteToWideChar, so empty text is answered here.
  if (n == 0) return {};
  // The first call only measures and the second fills. The explicit length means no terminator is
  // converted or counted; a failed conversion yields empty text.
  int len = MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(n), nullptr, 0);
  std::u16string out(static_cast<size_t>(len > 0 ? len : 0), u'\0');
  if (len > 0) MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(n), out.data(), len);
  return out;
}

// The counterpart of Widen, with the same two calls and the same empty result on failure.
std::string Narrow(const char16_t* s, size_t n) {
  if (n == 0) return {};
  int len = WideCharToMultiByte(CP_ACP, 0, s, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len > 0 ? len : 0), '\0');
  if (len > 0) WideCharToMultiByte(CP_ACP, 0, s, static_cast<int>(n), out.data(), len, nullptr, nullptr);
  return out;
}

// The precision is tested before s[n] is read, so "%.5s" can print a five-unit array that has no
// terminator.
template <typename S>
size_t BoundedLength(const S* s, int precision) {
  size_t n = 0;
  while ((precision < 0 || n < static_cast<size_t>(precision)) && s[n]) ++n;
  return n;
}

template <typename C>
void FormatString(Sink<C>& sink, const Field& field, const void* arg, bool wide_arg) {
  static const char kNull[] = "(null)";
  if (!arg) {
    std::basic_string<C> text(kNull, kNull + 6);
    // The precision cuts the replacement text too: "%.3s" with a null argument prints "(nu".
    size_t n = field.precision >= 0 && static_cast<size_t>(field.precision) < 6 ? static_cast<size_t>(field.precision) : 6;
    EmitText(sink, field, text.data(), n);
    return;
  }
  // Decided at compile time, because EmitText accepts only text of type C and the other branch
  // would not compile for this width.
  if constexpr (sizeof(C) == 2) {
    if (wide_arg) {
      auto* s = static_cast<const char16_t*>(arg);
      EmitText(sink, field, s, BoundedLength(s, field.precision));
    } else {
      auto* s = static_cast<const char*>(arg);
      // Converted in full first and cut afterwards, so the precision counts output units. The
      // source must therefore be terminated even when a precision is given, unlike text of the
      // function's own width.
      std::u16string w = Widen(s, std::strlen(s));
      if (field.precision >= 0 && w.size() > static_cast<size_t>(field.precision)) w.resize(static_cast<size_t>(field.precision));
      EmitText(sink, field, w.data(), w.size());
    }
  } else {
    if (wide_arg) {
      auto* s = static_cast<const char16_t*>(arg);
      std::string a = Narrow(s, std::char_traits<char16_t>::length(s));
      if (field.precision >= 0 && a.size() > static_cast<size_t>(field.precision)) a.resize(static_cast<size_t>(field.precision));
      EmitText(sink, field, a.data(), a.size());
    } else {
      auto* s = static_cast<const char*>(arg);
      EmitText(sink, field, s, BoundedLength(s, field.precision));
    }
  }
}

template <typename C>
void FormatChar(Sink<C>& sink, const Field& field, unsigned value, bool wide_arg) {
  if constexpr (sizeof(C) == 2) {
    if (wide_arg) {
      char16_t c = static_cast<char16_t>(value);
      // The length is passed explicitly, so a character of value 0 is written and counted like any
      // other.
      EmitText(sink, field, &c, 1);
    } else {
      char c = static_cast<char>(value);
      std::u16string w = Widen(&c, 1);
      EmitText(sink, field, w.data(), w.size());
    }
  } else {
    if (wide_arg) {
      char16_t c = static_cast<char16_t>(value);
      std::string a = Narrow(&c, 1);
      EmitText(sink, field, a.data(), a.size());
    } else {
      char c = static_cast<char>(value);
      EmitText(sink, field, &c, 1);
    }
  }
}

// Walks the format once, reading arguments as conversions ask for them, and returns the full
// length of the result without the terminator, even when the sink had to drop part of it. A result
// of capacity or more thus means truncation. It returns -1 for a null format, an unknown
// conversion or a length beyond INT32_MAX. args is used up, so a second pass needs its own
// va_copy.
template <typename C>
int Format(C* out, size_t capacity, const C* format, va_list args) {
  Sink<C> sink(out, capacity);
  if (!format) {
    sink.Terminate();
    return -1;
  }
  constexpr bool kWideFunction = sizeof(C) == 2;
  const C* p = format;
  while (*p) {
    if (*p != '%') {
      sink.Put(*p++);
      continue;
    }
    ++p;
    // Recognised only directly after the first '%', before any flags or width.
    if (*p == '%') {
      sink.Put(*p++);
      continue;
    }
    Field field;
    // Flags may come in any order and may repeat. A '0' is taken as a flag here, so the width
    // starts at the first other digit.
    for (;; ++p) {
      if (*p == '-') field.left = true;
      else if (*p == '+') field.plus = true;
      else if (*p == ' ') field.space = true;
      else if (*p == '#') field.alt = true;
      else if (*p == '0') field.zero = true;
      else break;
    }
    if (*p == '*') {
      int w = va_arg(args, int);
      if (w < 0) {
        field.left = true;
        // A negative width argument means left alignment with the absolute value. Negating
        // INT32_MIN would overflow, hence the special case.
        w = w == INT32_MIN ? INT32_MAX : -w;
      }
      field.width = w;
      ++p;
    } else {
      // Once the width passes 100000000 further digits are skipped. The largest value reached is
      // 1000000009, which still fits an int.
      for (; IsDigit(*p); ++p) field.width = field.width > 100000000 ? field.width : field.width * 10 + (*p - '0');
    }
    if (*p == '.') {
      ++p;
      // A '.' without digits means precision 0, not the default.
      field.precision = 0;
      if (*p == '*') {
        int prec = va_arg(args, int);
        // A negative precision argument counts as not given.
        field.precision = prec < 0 ? -1 : prec;
        ++p;
      } else {
        for (; IsDigit(*p); ++p) field.precision = field.precision > 100000000 ? field.precision : field.precision * 10 + (*p - '0');
      }
    }
    switch (*p) {
      case 'h':
        ++p;
        field.size = Size::kShort;
        if (*p == 'h') {
          ++p;
          field.size = Size::kChar;
        }
        break;
      case 'l':
        ++p;
        field.size = Size::kLong;
        if (*p == 'l') {
          ++p;
          field.size = Size::kLongLong;
        }
        break;
      case 'w':
        ++p;
        field.size = Size::kWide;
        break;
      case 'L':
        ++p;
        field.size = Size::kLongDouble;
        break;
      case 'j':
        ++p;
        field.size = Size::kLongLong;
        break;
      case 'z':
      case 't':
        ++p;
        field.size = Size::kPointer;
        break;
      case 'I':
        // The tests stop at the first mismatch, so a format ending in "%I" is not read past its
        // terminator. A plain 'I' means pointer size.
        if (p[1] == '6' && p[2] == '4') {
          p += 3;
          field.size = Size::kLongLong;
        } else if (p[1] == '3' && p[2] == '2') {
          p += 3;
          field.size = Size::kInt32;
        } else {
          ++p;
          field.size = Size::kPointer;
        }
        break;
      default:
        break;
    }
    // Units outside printable ASCII become 0 and end in the default case. A bare cast would keep
    // only the low byte, and U+0164 would pass for 'd'.
    char conv = *p >= 0x20 && *p < 0x7F ? static_cast<char>(*p) : '\0';
    // A format that ends inside a conversion must not move p beyond the terminator.
    if (*p) ++p;
    switch (conv) {
      case 'd':
      case 'i': {
        long long v;
        switch (field.size) {
          case Size::kLongLong: v = va_arg(args, long long); break;
          case Size::kPointer: v = va_arg(args, intptr_t); break;
          // Small types arrive promoted to int and are cut back to their own width: "%hd" of 65535
          // prints -1.
          case Size::kShort: v = static_cast<short>(va_arg(args, int)); break;
          case Size::kChar: v = static_cast<signed char>(va_arg(args, int)); break;
          // This also covers 'l', since long is 32 bits on Windows. Callers must pass LONG-sized
          // values with it, not a native 64-bit long.
          default: v = va_arg(args, int32_t); break;
        }
        // Negated in the unsigned type, so the smallest long long is handled too.
        unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        FormatInteger(sink, field, conv, magnitude, v < 0);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        unsigned long long v;
        switch (field.size) {
          case Size::kLongLong: v = va_arg(args, unsigned long long); break;
          case Size::kPointer: v = va_arg(args, uintptr_t); break;
          case Size::kShort: v = static_cast<unsigned short>(va_arg(args, unsigned)); break;
          case Size::kChar: v = static_cast<unsigned char>(va_arg(args, unsigned)); break;
          default: v = va_arg(args, uint32_t); break;
        }
        FormatInteger(sink, field, conv, v, false);
        break;
      }
      case 'p': {
        auto v = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        Field pointer_field = field;
        // Always 16 upper-case digits without "0x": 0x1234 prints as 0000000000001234. The
        // precision also disables the zero flag, so a larger width pads with spaces.
        pointer_field.precision = 16;
        pointer_field.alt = false;
        pointer_field.plus = pointer_field.space = false;
        FormatInteger(sink, pointer_field, 'X', v, false);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (field.size == Size::kLongDouble) {
          FormatFloat(sink, field, conv, va_arg(args, long double));
        } else {
          FormatFloat(sink, field, conv, va_arg(args, double));
        }
        break;
      case 'c':
      case 'C': {
        unsigned v = va_arg(args, unsigned);
        // 'h' forces narrow, 'l' and 'w' force wide. Otherwise the lower-case letter means the
        // function's own width and the upper-case one the opposite: "%S" is narrow in a wide
        // function and wide in a narrow one. 's' below follows the same rule.
        bool wide = field.size == Size::kShort ? false
                    : (field.size == Size::kLong || field.size == Size::kWide) ? true
                    : (conv == 'c') == kWideFunction;
        FormatChar(sink, field, v, wide);
        break;
      }
      case 's':
      case 'S': {
        const void* v = va_arg(args, const void*);
        bool wide = field.size == Size::kShort ? false
                    : (field.size == Size::kLong || field.size == Size::kWide) ? true
                    : (conv == 's') == kWideFunction;
        FormatString(sink, field, v, wide);
        break;
      }
      default:
        // %n and anything unknown.
        sink.Terminate();
        return -1;
    }
  }
  sink.Terminate();
  return sink.length() > static_cast<size_t>(INT32_MAX) ? -1 : static_cast<int>(sink.length());
}

template <typename C>
HRESULT SafePrintf(C* dst, size_t cch, const C* format, va_list args) {
  if (!dst || cch == 0 || cch > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  if (!format) {
    *dst = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  int n = Format(dst, cch, format, args);
  // With a bad conversion dst holds the text that came before it, terminated.
  if (n < 0) return STRSAFE_E_INVALID_PARAMETER;
  // n leaves out the terminator, so n == cch already lacks one unit. The truncated text is still
  // terminated.
  return static_cast<size_t>(n) < cch ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

// _snprintf: count characters, terminated only when there is room.
template <typename C>
int BoundedPrintf(C* out, size_t count, const C* format, va_list args) {
  va_list copy;
  // The arguments are read twice, once to measure and once to write, and a va_list cannot be read
  // again after use.
  va_copy(copy, args);
  // The type is spelled out because C cannot be deduced from nullptr.
  int n = Format<C>(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return -1;
  if (static_cast<size_t>(n) < count) {
    Format(out, count, format, args);
    return n;
  }
  if (count > 0) {
    // Everything that fits, without the terminator.
    std::basic_string<C> full(static_cast<size_t>(n) + 1, C());
    Format(full.data(), full.size(), format, args);
    // Format itself would give up the last unit to a terminator, so the full text goes through a
    // temporary buffer. n is at least count here, so the copy stays inside it.
    std::memcpy(out, full.data(), count * sizeof(C));
  }
  // For "abc", count 4 returns 3 with a terminator, count 3 returns 3 without one, and count 2
  // stores "ab" and returns -1.
  return static_cast<size_t>(n) == count ? n : -1;
}

}  // namespace

// Exposes Format unchanged: a null out measures, and a result of capacity or more tells the caller
// that the text was cut.
int kv_vformatw(WCHAR* out, size_t capacity, const WCHAR* format, va_list args) {
  return Format(out, capacity, format, args);
}
int kv_vformata(char* out, size_t capacity, const char* format, va_list args) {
  return Format(out, capacity, format, args);
}

// No buffer size is passed in, so out must hold KV_WSPRINTF_LIMIT units unless the result is known
// to be shorter.
int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args) {
  if (!out) return -1;
  int n = Format(out, KV_WSPRINTF_LIMIT, format, args);
  // Reports the units actually stored, not the full length that Format counted.
  return n < 0 ? -1 : (n < KV_WSPRINTF_LIMIT ? n : KV_WSPRINTF_LIMIT - 1);
}
int wsprintfW(LPWSTR out, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfW(out, format, args);
  va_end(args);
  return n;
}
int wvsprintfA(LPSTR out, LPCSTR format, va_list args) {
  if (!out) return -1;
  int n = Format(out, KV_WSPRINTF_LIMIT, format, args);
  return n < 0 ? -1 : (n < KV_WSPRINTF_LIMIT ? n : KV_WSPRINTF_LIMIT - 1);
}
int wsprintfA(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfA(out, format, args);
  va_end(args);
  return n;
}

HRESULT StringCchVPrintfW(LPWSTR dst, size_t cch_dst, LPCWSTR format, va_list args) {
  return SafePrintf(dst, cch_dst, format, args);
}
HRESULT StringCchPrintfW(LPWSTR dst, size_t cch_dst, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = SafePrintf(dst, cch_dst, format, args);
  va_end(args);
  return hr;
}
HRESULT StringCbVPrintfW(LPWSTR dst, size_t cb_dst, LPCWSTR format, va_list args) {
  // Checked in bytes, because the division below rounds down and would let a size one byte over
  // the limit pass.
  if (cb_dst > STRSAFE_MAX_CCH * sizeof(WCHAR)) return STRSAFE_E_INVALID_PARAMETER;
  // An odd last byte is dropped: 7 bytes hold 3 units. A size of 1 becomes 0 and is rejected.
  return SafePrintf(dst, cb_dst / sizeof(WCHAR), format, args);
}
HRESULT StringCbPrintfW(LPWSTR dst, size_t cb_dst, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = StringCbVPrintfW(dst, cb_dst, format, args);
  va_end(args);
  return hr;
}
HRESULT StringCchVPrintfA(LPSTR dst, size_t cch_dst, LPCSTR format, va_list args) {
  return SafePrintf(dst, cch_dst, format, args);
}
HRESULT StringCchPrintfA(LPSTR dst, size_t cch_dst, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = SafePrintf(dst, cch_dst, format, args);
  va_end(args);
  return hr;
}
HRESULT StringCbVPrintfA(LPSTR dst, size_t cb_dst, LPCSTR format, va_list args) {
  // A char is one byte, so the byte count serves directly as the character count.
  return SafePrintf(dst, cb_dst, format, args);
}
HRESULT StringCbPrintfA(LPSTR dst, size_t cb_dst, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = SafePrintf(dst, cb_dst, format, args);
  va_end(args);
  return hr;
}

// The result is not terminated when it fills count units or more; a caller that needs a string
// must add the zero itself.
int kv_vsnwprintf(WCHAR* out, size_t count, const WCHAR* format, va_list args) {
  return BoundedPrintf(out, count, format, args);
}
int kv_snwprintf(WCHAR* out, size_t count, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  int n = BoundedPrintf(out, count, format, args);
  va_end(args);
  return n;
}
// Measures only and leaves out the terminator, so a buffer for the text needs one unit more than
// the result.
int kv_vscwprintf(const WCHAR* format, va_list args) { return Format<char16_t>(nullptr, 0, format, args); }
int kv_scwprintf(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  int n = Format<char16_t>(nullptr, 0, format, args);
  va_end(args);
  return n;
}
int kv_vsnprintf(char* out, size_t count, const char* format, va_list args) {
  return BoundedPrintf(out, count, format, args);
}
int kv_snprintf(char* out, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = BoundedPrintf(out, count, format, args);
  va_end(args);
  return n;
}
