// The .res format (what windres writes and the loader embeds): a sequence of entries,
// each a header (DataSize, HeaderSize, TYPE, NAME, DataVersion, MemoryFlags,
// LanguageId, Version, Characteristics) followed by its data, all DWORD-aligned.
// A type or name is either 0xFFFF and a 16-bit id, or a terminated UTF-16 string.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base.h"

namespace kv::modules {

#pragma pack(push, 1)
struct ResEntryPrefix {
  uint32_t data_size;
  uint32_t header_size;
};
struct ResEntryTail {
  uint32_t data_version;
  uint16_t memory_flags;
  uint16_t language_id;
  uint32_t version;
  uint32_t characteristics;
};
#pragma pack(pop)
static_assert(sizeof(ResEntryPrefix) == 8);
static_assert(offsetof(ResEntryPrefix, header_size) == 4);
static_assert(sizeof(ResEntryTail) == 16);
static_assert(offsetof(ResEntryTail, memory_flags) == 4);
static_assert(offsetof(ResEntryTail, language_id) == 6);
static_assert(offsetof(ResEntryTail, version) == 8);
static_assert(offsetof(ResEntryTail, characteristics) == 12);

// A resource type or name: a 16-bit id or a string (kept with its terminator so that
// enumeration can hand out a pointer to it).
struct ResId {
  bool is_string = false;
  WORD id = 0;
  std::u16string name;

  bool Matches(const ResId& other) const;
  // Order of a resource directory: strings first (without regard to case), then ids.
  bool operator<(const ResId& other) const;
  // The value handed to enumeration callbacks (MAKEINTRESOURCE or the string).
  LPWSTR AsParam() const;
};

// What a caller passes as type or name: MAKEINTRESOURCE(id), "#123", or a string.
ResId ResIdFromParam(LPCWSTR param);

struct ResLanguage {
  WORD language = 0;
  const uint8_t* data = nullptr;
  DWORD size = 0;
};

struct ResName {
  ResId id;
  std::vector<ResLanguage> languages;  // in the order of the .res file
};

struct ResType {
  ResId id;
  std::vector<ResName> names;  // in directory order
};

// The resources of one module, immutable once built. The data either lies in the
// module's mapped image or in bytes this set owns.
class ResourceSet {
 public:
  static std::shared_ptr<const ResourceSet> Parse(const uint8_t* data, size_t size);
  static std::shared_ptr<const ResourceSet> Own(std::vector<uint8_t> bytes);

  const std::vector<ResType>& types() const { return types_; }
  const ResType* FindType(const ResId& type) const;
  const ResName* FindName(const ResType& type, const ResId& name) const;
  // True when the record was handed out by this set.
  bool Contains(const void* record) const;

 private:
  void Build(const uint8_t* data, size_t size);

  std::vector<uint8_t> owned_;
  std::vector<ResType> types_;
};

// Writes a .res file (the empty leading entry, then the given entries).
struct ResEntryInput {
  ResId type;
  ResId name;
  WORD language = 0;
  std::vector<uint8_t> data;
};
std::vector<uint8_t> WriteResFile(const std::vector<ResEntryInput>& entries);

}  // namespace kv::modules
