// swscanf for WCHAR input, with the Windows sizes of its arguments.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "platform/codepage.h"
#include "platform/wformat.h"
#include "platform/wstr.h"

namespace {

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kPointer, kLongDouble };

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

int Digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 99;
}

class Input {
 public:
  Input(const WCHAR* s) : s_(s) {}
  char16_t Peek() const { return s_[pos_]; }
  // The character k places ahead; stops at the terminator.
  char16_t PeekAt(size_t k) const {
    for (size_t i = 0; i < k; ++i) {
      if (!s_[pos_ + i]) return 0;
    }
    return s_[pos_ + k];
  }
  bool AtEnd() const { return s_[pos_] == 0; }
  void Next() { ++pos_; }
  size_t position() const { return pos_; }
  void SkipSpace() {
    while (kv_iswspace(s_[pos_])) ++pos_;
  }

 private:
  const WCHAR* s_;
  size_t pos_ = 0;
};

// Reads an integer of at most width characters; false when no digit was read.
bool ReadInteger(Input& in, size_t width, int base, unsigned long long* magnitude, bool* negative) {
  size_t used = 0;
  *negative = false;
  *magnitude = 0;
  if (used < width && (in.Peek() == u'+' || in.Peek() == u'-')) {
    *negative = in.Peek() == u'-';
    in.Next();
    ++used;
  }
  if ((base == 0 || base == 16) && used < width && in.Peek() == u'0') {
    in.Next();
    ++used;
    if (used < width && (in.Peek() == u'x' || in.Peek() == u'X')) {
      in.Next();
      ++used;
      base = 16;
    } else if (base == 0) {
      base = 8;
    }
    // The "0" already read is a digit.
    bool any = true;
    for (; used < width && Digit(in.Peek()) < base; ++used, in.Next()) {
      *magnitude = *magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(Digit(in.Peek()));
    }
    return any;
  }
  if (base == 0) base = 10;
  bool any = false;
  for (; used < width && Digit(in.Peek()) < base; ++used, in.Next()) {
    any = true;
    *magnitude = *magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(Digit(in.Peek()));
  }
  return any;
}

bool ReadFloat(Input& in, size_t width, long double* value) {
  std::string text;
  auto take = [&]() {
    text.push_back(static_cast<char>(in.Peek()));
    in.Next();
  };
  auto is = [&](char16_t c) { return text.size() < width && in.Peek() == c; };
  if (is(u'+') || is(u'-')) take();
  size_t digits = 0;
  while (text.size() < width && in.Peek() >= u'0' && in.Peek() <= u'9') {
    take();
    ++digits;
  }
  if (is(u'.')) {
    take();
    while (text.size() < width && in.Peek() >= u'0' && in.Peek() <= u'9') {
      take();
      ++digits;
    }
  }
  if (digits == 0) {
    // inf, infinity and nan, spelled in any case.
    auto matches = [&](const char* word) {
      size_t n = std::char_traits<char>::length(word);
      if (text.size() + n > width) return false;
      for (size_t i = 0; i < n; ++i) {
        char16_t c = in.PeekAt(i);
        if ((c >= u'A' && c <= u'Z' ? c + 32 : c) != word[i]) return false;
      }
      return true;
    };
    const char* word = matches("infinity") ? "infinity" : matches("inf") ? "inf" : matches("nan") ? "nan" : nullptr;
    if (!word) return false;
    for (const char* w = word; *w; ++w) take();
  } else if (text.size() < width && (in.Peek() == u'e' || in.Peek() == u'E')) {
    take();
    if (is(u'+') || is(u'-')) take();
    while (text.size() < width && in.Peek() >= u'0' && in.Peek() <= u'9') take();
  }
  char* end = nullptr;
  *value = strtold_l(text.c_str(), &end, CLocale());
  return end != text.c_str();
}

template <typename T>
void Store(va_list& args, bool suppress, T value) {
  if (!suppress) *va_arg(args, T*) = value;
}

void StoreInteger(va_list& args, bool suppress, Size size, unsigned long long v) {
  if (suppress) return;
  switch (size) {
    case Size::kChar: *va_arg(args, int8_t*) = static_cast<int8_t>(v); break;
    case Size::kShort: *va_arg(args, int16_t*) = static_cast<int16_t>(v); break;
    case Size::kLongLong: *va_arg(args, int64_t*) = static_cast<int64_t>(v); break;
    case Size::kPointer: *va_arg(args, intptr_t*) = static_cast<intptr_t>(v); break;
    default: *va_arg(args, int32_t*) = static_cast<int32_t>(v); break;  // LONG is 32-bit
  }
}

// Characters of a %[...] set; p points after '['.
const WCHAR* ParseSet(const WCHAR* p, std::u16string* set, bool* negate) {
  *negate = false;
  if (*p == u'^') {
    *negate = true;
    ++p;
  }
  if (*p == u']') set->push_back(*p++);
  while (*p && *p != u']') {
    if (p[1] == u'-' && p[2] && p[2] != u']' && p[2] >= p[0]) {
      for (char16_t c = p[0];; ++c) {
        set->push_back(c);
        if (c == p[2]) break;
      }
      p += 3;
    } else {
      set->push_back(*p++);
    }
  }
  return *p == u']' ? p + 1 : nullptr;
}

}  // namespace

int kv_vswscanf(const WCHAR* input, const WCHAR* format, va_list ap) {
  if (!input || !format) return -1;
  va_list args;
  va_copy(args, ap);
  Input in(input);
  int assigned = 0;
  bool any_conversion = false;
  const WCHAR* p = format;
  auto finish = [&](bool input_failure) {
    va_end(args);
    return (input_failure && !any_conversion && assigned == 0) ? -1 : assigned;
  };
  while (*p) {
    if (kv_iswspace(*p)) {
      in.SkipSpace();
      ++p;
      continue;
    }
    if (*p != u'%' || p[1] == u'%') {
      if (*p == u'%') {
        ++p;
        in.SkipSpace();
      }
      if (in.AtEnd()) return finish(true);
      if (in.Peek() != *p) return finish(false);
      in.Next();
      ++p;
      continue;
    }
    ++p;
    bool suppress = false;
    if (*p == u'*') {
      suppress = true;
      ++p;
    }
    size_t width = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + static_cast<size_t>(*p - u'0');
    Size size = Size::kDefault;
    bool narrow = false, wide = false;
    switch (*p) {
      case u'h':
        ++p;
        size = Size::kShort;
        narrow = true;
        if (*p == u'h') {
          ++p;
          size = Size::kChar;
        }
        break;
      case u'l':
        ++p;
        size = Size::kLong;
        wide = true;
        if (*p == u'l') {
          ++p;
          size = Size::kLongLong;
        }
        break;
      case u'w':
        ++p;
        wide = true;
        break;
      case u'L':
        ++p;
        size = Size::kLongDouble;
        break;
      case u'z':
      case u't':
        ++p;
        size = Size::kPointer;
        break;
      case u'j':
        ++p;
        size = Size::kLongLong;
        break;
      case u'I':
        if (p[1] == u'6' && p[2] == u'4') {
          p += 3;
          size = Size::kLongLong;
        } else if (p[1] == u'3' && p[2] == u'2') {
          p += 3;
          size = Size::kLong;
        } else {
          ++p;
          size = Size::kPointer;
        }
        break;
      default:
        break;
    }
    char16_t conv = *p ? *p++ : 0;
    if (conv != u'c' && conv != u'C' && conv != u'[' && conv != u'n') in.SkipSpace();
    if (conv == u'n') {
      StoreInteger(args, suppress, size, in.position());
      continue;
    }
    if (in.AtEnd()) return finish(true);
    size_t limit = width ? width : SIZE_MAX;
    switch (conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'o':
      case u'x':
      case u'X': {
        int base = conv == u'i' ? 0 : (conv == u'o' ? 8 : ((conv == u'x' || conv == u'X') ? 16 : 10));
        unsigned long long magnitude;
        bool negative;
        if (!ReadInteger(in, limit, base, &magnitude, &negative)) return finish(false);
        StoreInteger(args, suppress, size, negative ? 0ull - magnitude : magnitude);
        break;
      }
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        long double v;
        if (!ReadFloat(in, limit, &v)) return finish(false);
        if (size == Size::kLongDouble) {
          Store(args, suppress, v);
        } else if (size == Size::kLong || size == Size::kLongLong) {
          Store(args, suppress, static_cast<double>(v));
        } else {
          Store(args, suppress, static_cast<float>(v));
        }
        break;
      }
      case u's':
      case u'S':
      case u'c':
      case u'C':
      case u'[': {
        bool to_narrow = narrow || ((conv == u'S' || conv == u'C') && !wide);
        std::u16string set;
        bool negate = false;
        if (conv == u'[') {
          p = ParseSet(p, &set, &negate);
          if (!p) return finish(false);
        }
        if ((conv == u'c' || conv == u'C') && !width) limit = 1;
        std::u16string text;
        while (text.size() < limit && !in.AtEnd()) {
          char16_t c = in.Peek();
          if ((conv == u's' || conv == u'S') && kv_iswspace(c)) break;
          if (conv == u'[' && (set.find(c) == std::u16string::npos) != negate) break;
          text.push_back(c);
          in.Next();
        }
        if (text.empty()) return finish(false);
        bool terminate = conv != u'c' && conv != u'C';
        if (!suppress) {
          if (to_narrow) {
            char* out = va_arg(args, char*);
            int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out,
                                        static_cast<int>(text.size() * 2), nullptr, nullptr);
            if (terminate) out[n > 0 ? n : 0] = 0;
          } else {
            WCHAR* out = va_arg(args, WCHAR*);
            text.copy(out, text.size());
            if (terminate) out[text.size()] = 0;
          }
        }
        break;
      }
      default:
        return finish(false);
    }
    any_conversion = true;
    if (!suppress) ++assigned;
  }
  return finish(false);
}

int kv_swscanf(const WCHAR* input, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  int n = kv_vswscanf(input, format, args);
  va_end(args);
  return n;
}
