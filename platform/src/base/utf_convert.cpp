/*
 * Converts between UTF-16 and UTF-8 by way of single code points. ToUtf8 joins surrogate pairs and
 * passes each code point to AppendUtf8; the two UTF-8 readers share DecodeOne and AppendUtf16.
 * FromUtf8 replaces malformed input with U+FFFD and carries on, while FromUtf8Strict stops and
 * reports where it failed.
 */
#include "base/utf_convert.h"

#include <cstdint>

namespace kv::utf {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // The offset leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which splits into
    // 0xD83D and 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

// Decodes one well-formed sequence at text[i]; 0 when there is none.
size_t DecodeOne(std::string_view text, size_t i, char32_t& c) {
  const auto b = static_cast<uint8_t>(text[i]);
  if (b < 0x80) {
    c = b;
    return 1;
  }
  // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and leads
  // above 0xF4 would pass U+10FFFF.
  if (b < 0xC2 || b > 0xF4) return 0;
  const size_t need = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (i + need > text.size()) return 0;
  char32_t v = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < need; ++k) {
    const auto t = static_cast<uint8_t>(text[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    v = (v << 6) | (t & 0x3F);
  }
  const char32_t min = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
  // The lead byte alone does not rule out overlong forms such as E0 80 80, encoded surrogates or
  // F4 90 80 80, so the decoded value is checked too. c is left untouched on failure.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  c = v;
  return need;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate half without its partner has no UTF-8 form.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t len = DecodeOne(text, i, c);
    AppendUtf16(out, len ? c : 0xFFFD);
    // A failure consumes one byte, so a valid character right after a broken sequence survives: E2
    // 82 41 gives two U+FFFD and then 'A'.
    i += len ? len : 1;
  }
  return out;
}

size_t FromUtf8Strict(std::string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t len = DecodeOne(text, i, c);
    // The result is the byte offset of the first bad sequence, and out keeps the text converted
    // before it. npos means success, since 0 is a valid error offset.
    if (!len) return i;
    AppendUtf16(out, c);
    i += len;
  }
  return std::string_view::npos;
}

}  // namespace kv::utf
