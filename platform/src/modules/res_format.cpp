#include "res_format.h"

#include <cstring>
#include <map>

#include "paths/path_text.h"

namespace kv::modules {
namespace {

constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

uint16_t ReadWord(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Reads a type or name at pos, not beyond end; pos moves past it.
bool ReadId(const uint8_t* data, size_t& pos, size_t end, ResId& out) {
  if (pos + 2 > end) return false;
  const uint16_t first = ReadWord(data + pos);
  if (first == 0xFFFF) {
    if (pos + 4 > end) return false;
    out.is_string = false;
    out.id = ReadWord(data + pos + 2);
    pos += 4;
    return true;
  }
  out.is_string = true;
  out.name.clear();
  while (true) {
    if (pos + 2 > end) return false;
    const uint16_t c = ReadWord(data + pos);
    pos += 2;
    if (c == 0) return true;
    out.name += static_cast<char16_t>(c);
  }
}

void WriteId(std::vector<uint8_t>& out, const ResId& id) {
  auto put = [&out](uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
  };
  if (!id.is_string) {
    put(0xFFFF);
    put(id.id);
    return;
  }
  for (char16_t c : id.name) put(c);
  put(0);
}

template <typename T>
void Append(std::vector<uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

bool ResId::Matches(const ResId& other) const {
  if (is_string != other.is_string) return false;
  return is_string ? paths::EqualNoCase(name, other.name) : id == other.id;
}

bool ResId::operator<(const ResId& other) const {
  if (is_string != other.is_string) return is_string;
  return is_string ? paths::CompareNoCase(name, other.name) < 0 : id < other.id;
}

LPWSTR ResId::AsParam() const {
  if (is_string) return const_cast<LPWSTR>(name.c_str());
  return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id));
}

ResId ResIdFromParam(LPCWSTR param) {
  ResId out;
  const auto value = reinterpret_cast<ULONG_PTR>(param);
  if ((value >> 16) == 0) {
    out.id = static_cast<WORD>(value);
    return out;
  }
  std::u16string text;
  for (LPCWSTR p = param; *p; ++p) text += *p;
  // "#123" names the id 123.
  if (text.size() > 1 && text[0] == u'#') {
    uint32_t n = 0;
    bool digits = true;
    for (size_t i = 1; i < text.size() && digits; ++i) {
      if (text[i] < u'0' || text[i] > u'9') digits = false;
      else n = n * 10 + (text[i] - u'0');
      if (n > 0xFFFF) digits = false;
    }
    if (digits) {
      out.id = static_cast<WORD>(n);
      return out;
    }
  }
  out.is_string = true;
  out.name = std::move(text);
  return out;
}

std::shared_ptr<const ResourceSet> ResourceSet::Parse(const uint8_t* data, size_t size) {
  auto set = std::make_shared<ResourceSet>();
  set->Build(data, size);
  return set;
}

std::shared_ptr<const ResourceSet> ResourceSet::Own(std::vector<uint8_t> bytes) {
  auto set = std::make_shared<ResourceSet>();
  set->owned_ = std::move(bytes);
  set->Build(set->owned_.data(), set->owned_.size());
  return set;
}

void ResourceSet::Build(const uint8_t* data, size_t size) {
  std::map<ResId, std::map<ResId, std::vector<ResLanguage>>> tree;
  size_t pos = 0;
  // A damaged entry ends the walk: what came before it stays usable.
  while (data && pos + sizeof(ResEntryPrefix) <= size) {
    ResEntryPrefix prefix;
    std::memcpy(&prefix, data + pos, sizeof prefix);
    const size_t header_end = pos + prefix.header_size;
    if (prefix.header_size < sizeof(ResEntryPrefix) + 8 + sizeof(ResEntryTail) || header_end > size ||
        prefix.header_size > size) {
      break;
    }
    if (prefix.data_size > size - header_end) break;
    size_t at = pos + sizeof(ResEntryPrefix);
    ResId type, name;
    if (!ReadId(data, at, header_end, type) || !ReadId(data, at, header_end, name)) break;
    at = pos + Align4(at - pos);
    if (at + sizeof(ResEntryTail) > header_end) break;
    ResEntryTail tail;
    std::memcpy(&tail, data + at, sizeof tail);
    const bool empty_entry = !type.is_string && type.id == 0 && !name.is_string && name.id == 0;
    if (!empty_entry) {
      auto& languages = tree[type][name];
      bool duplicate = false;
      for (const auto& l : languages) duplicate = duplicate || l.language == tail.language_id;
      if (!duplicate) languages.push_back(ResLanguage{tail.language_id, data + header_end, prefix.data_size});
    }
    pos = Align4(header_end + prefix.data_size);
  }
  types_.clear();
  for (auto& [type_id, names] : tree) {
    ResType type;
    type.id = type_id;
    for (auto& [name_id, languages] : names) type.names.push_back(ResName{name_id, std::move(languages)});
    types_.push_back(std::move(type));
  }
}

const ResType* ResourceSet::FindType(const ResId& type) const {
  for (const auto& t : types_) {
    if (t.id.Matches(type)) return &t;
  }
  return nullptr;
}

const ResName* ResourceSet::FindName(const ResType& type, const ResId& name) const {
  for (const auto& n : type.names) {
    if (n.id.Matches(name)) return &n;
  }
  return nullptr;
}

bool ResourceSet::Contains(const void* record) const {
  for (const auto& t : types_) {
    for (const auto& n : t.names) {
      if (!n.languages.empty() && record >= static_cast<const void*>(n.languages.data()) &&
          record < static_cast<const void*>(n.languages.data() + n.languages.size())) {
        return true;
      }
    }
  }
  return false;
}

std::vector<uint8_t> WriteResFile(const std::vector<ResEntryInput>& entries) {
  std::vector<uint8_t> out;
  auto write_entry = [&out](const ResId& type, const ResId& name, WORD language, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> header;
    ResEntryPrefix prefix{static_cast<uint32_t>(data.size()), 0};
    Append(header, prefix);
    WriteId(header, type);
    WriteId(header, name);
    header.resize(Align4(header.size()), 0);
    // Moveable, pure, discardable, as the resource compiler marks its entries.
    const uint16_t flags = (!type.is_string && type.id == 0) ? 0 : 0x1030;
    ResEntryTail tail{0, flags, language, 0, 0};
    Append(header, tail);
    prefix.header_size = static_cast<uint32_t>(header.size());
    std::memcpy(header.data(), &prefix, sizeof prefix);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    out.resize(Align4(out.size()), 0);
  };
  write_entry(ResId{}, ResId{}, 0, {});
  for (const auto& e : entries) write_entry(e.type, e.name, e.language, e.data);
  return out;
}

}  // namespace kv::modules
