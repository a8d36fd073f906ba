#include "registry_text.h"

#include "base/utf_convert.h"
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

std::string Utf16ToUtf8(std::u16string_view text) { return utf::ToUtf8(text); }

size_t Utf8ToUtf16(std::string_view text, std::u16string& out) { return utf::FromUtf8Strict(text, out); }

}  // namespace kv::reg
