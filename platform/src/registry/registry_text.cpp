#include "registry_text.h"

#include "registry_names.h"

namespace kv::reg {
namespace {

struct RootEntry {
  Hive hive;
  std::u16string_view full;
  std::u16string_view short_name;
};

constexpr RootEntry kRoots[] = {
    {Hive::kLocalMachine, u"HKEY_LOCAL_MACHINE", u"HKLM"},
    {Hive::kCurrentUser, u"HKEY_CURRENT_USER", u"HKCU"},
    {Hive::kUsers, u"HKEY_USERS", u"HKU"},
    {Hive::kClassesRoot, u"HKEY_CLASSES_ROOT", u"HKCR"},
};

}  // namespace

std::optional<Hive> ParseRootName(std::u16string_view name) {
  std::u16string folded = FoldName(name);
  for (const auto& r : kRoots)
    if (folded == r.full || folded == r.short_name) return r.hive;
  return std::nullopt;
}

std::u16string_view RootFullName(Hive hive) {
  for (const auto& r : kRoots)
    if (r.hive == hive) return r.full;
  return {};
}

bool SplitRootPath(std::u16string_view path, Hive& hive, std::u16string_view& rest) {
  size_t slash = path.find(u'\\');
  auto root = ParseRootName(path.substr(0, slash));
  if (!root) return false;
  hive = *root;
  rest = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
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
  return out;
}

size_t Utf8ToUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    uint32_t c;
    size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      return i;
    }
    if (i + len > text.size()) return i;
    for (size_t k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) return i;
      c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return i;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return std::string_view::npos;
}

}  // namespace kv::reg
