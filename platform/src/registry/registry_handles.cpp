#include "registry_handles.h"

namespace kv::reg {
namespace {

// Low 32 bits of the predefined keys; the pointer may carry them sign- or zero-extended.
constexpr uint32_t kPredefinedFirst = 0x80000000u;
constexpr uint32_t kPredefinedLast = 0x800000FFu;

}  // namespace

HandleTable& HandleTable::Instance() {
  static HandleTable* table = new HandleTable();
  return *table;
}

HKEY HandleTable::Add(KeyId id, REGSAM access) {
  uintptr_t h = next_;
  next_ += 4;
  if (static_cast<uint32_t>(next_) >= kPredefinedFirst && static_cast<uint32_t>(next_) <= kPredefinedLast)
    next_ = (next_ & ~uintptr_t{0xFFFFFFFF}) + kPredefinedLast + 1;
  open_[h] = OpenKey{id, access};
  return reinterpret_cast<HKEY>(h);
}

bool HandleTable::Remove(HKEY h) { return open_.erase(reinterpret_cast<uintptr_t>(h)) != 0; }

std::optional<OpenKey> HandleTable::Find(HKEY h) const {
  auto it = open_.find(reinterpret_cast<uintptr_t>(h));
  if (it == open_.end()) return std::nullopt;
  return it->second;
}

void HandleTable::Clear() { open_.clear(); }

bool IsPredefined(HKEY h) {
  auto v = reinterpret_cast<uintptr_t>(h);
  uintptr_t high = v >> 32;
  auto low = static_cast<uint32_t>(v);
  return (high == 0 || high == 0xFFFFFFFFu) && low >= kPredefinedFirst && low <= kPredefinedLast;
}

std::optional<Hive> PredefinedHive(HKEY h) {
  if (!IsPredefined(h)) return std::nullopt;
  switch (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h))) {
    case 0x80000000u: return Hive::kClassesRoot;
    case 0x80000001u: return Hive::kCurrentUser;
    case 0x80000002u: return Hive::kLocalMachine;
    case 0x80000003u: return Hive::kUsers;
    default: return std::nullopt;
  }
}

LONG ResolveHandle(HKEY h, OpenKey& out) {
  if (auto hive = PredefinedHive(h)) {
    out = OpenKey{Store::Instance().HiveKey(*hive), KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  auto found = HandleTable::Instance().Find(h);
  if (!found) return ERROR_INVALID_HANDLE;
  out = *found;
  return ERROR_SUCCESS;
}

LONG ResolveKey(HKEY h, OpenKey& out) {
  if (LONG rc = ResolveHandle(h, out)) return rc;
  if (!IsPredefined(h) && !Store::Instance().KeyExists(out.id)) return ERROR_KEY_DELETED;
  return ERROR_SUCCESS;
}

REGSAM NormalizeAccess(REGSAM sam) {
  REGSAM out = sam & ~(KEY_WOW64_RES | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED);
  if (sam & (MAXIMUM_ALLOWED | GENERIC_ALL)) out |= KEY_ALL_ACCESS;
  if (sam & GENERIC_READ) out |= KEY_READ;
  if (sam & GENERIC_WRITE) out |= KEY_WRITE;
  if (sam & GENERIC_EXECUTE) out |= KEY_EXECUTE;
  return out;
}

LONG SplitPath(std::u16string_view path, std::vector<std::u16string_view>& parts) {
  parts.clear();
  if (path.empty()) return ERROR_SUCCESS;
  if (path.front() == u'\\') return ERROR_BAD_PATHNAME;
  if (path.back() == u'\\') path.remove_suffix(1);
  size_t start = 0;
  while (true) {
    size_t end = path.find(u'\\', start);
    std::u16string_view part = path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    if (part.size() > kMaxKeyNameChars) return ERROR_INVALID_PARAMETER;
    parts.push_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

LONG WalkPath(KeyId start, const std::vector<std::u16string_view>& parts, KeyId& out) {
  KeyId cur = start;
  for (auto part : parts) {
    auto next = Store::Instance().FindChild(cur, part);
    if (!next) return ERROR_FILE_NOT_FOUND;
    cur = *next;
  }
  out = cur;
  return ERROR_SUCCESS;
}

}  // namespace kv::reg
