// Version resources: GetFileVersionInfo*, VerQueryValueW and the builders of
// VS_VERSIONINFO blocks.
//
// A block is a tree of nodes: wLength, wValueLength, wType (1 text, 0 binary), a
// terminated UTF-16 key, padding to a DWORD, the value (wValueLength characters for
// text, bytes for binary), padding, then the child nodes up to wLength. Offsets are
// aligned relative to the start of the block.
#include <cstring>

#include "paths/path_text.h"
#include "module_table.h"
#include "platform/host/modules.h"
#include "platform/lasterror.h"
#include "platform/resources.h"
#include "platform/version.h"

namespace {

// Rounds up to the next multiple of four: 38 becomes 40, and 40 stays 40.
constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Copies the bytes instead of casting the pointer, because neither a caller's buffer nor a damaged
// node guarantees WORD alignment.
WORD ReadWord(const uint8_t* p) {
  WORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One parsed node. The fields end, value and children are offsets from the start of the whole
// block, not from the node, so a child is read against the same block pointer as its parent. Value
// and children may lie past end when a node has none; value_bytes is then 0 and the child loop
// does not start.
struct Node {
  size_t end = 0;
  WORD value_length = 0;
  WORD type = 0;
  std::u16string key;
  size_t value = 0;
  size_t value_bytes = 0;
  size_t children = 0;
};

// The node at offset at of a block of limit bytes; false when it does not fit.
bool ReadNode(const uint8_t* block, size_t limit, size_t at, Node& node) {
  // The three header words take six bytes. They must lie inside limit before any of them is read.
  if (at + 6 > limit) return false;
  const WORD length = ReadWord(block + at);
  // A length under six could not even cover the header. Refusing it also guarantees that the walk
  // over siblings in VerQueryValueW moves forward with every node.
  if (length < 6 || at + length > limit) return false;
  node.end = at + length;
  node.value_length = ReadWord(block + at + 2);
  node.type = ReadWord(block + at + 4);
  node.key.clear();
  size_t pos = at + 6;
  while (true) {
    // The key's terminator has to come before the end of the node; a key that runs up to the end
    // makes the node invalid.
    if (pos + 2 > node.end) return false;
    const WORD c = ReadWord(block + pos);
    pos += 2;
    if (c == 0) break;
    node.key += static_cast<char16_t>(c);
  }
  // For the root, the 15 characters of VS_VERSION_INFO and their terminator end at 6 + 32 = 38, so
  // the value starts at 40. With a fixed info of 52 bytes the children start at 92.
  node.value = Align4(pos);
  // Text lengths count characters, so a wValueLength of 5 asks for 10 bytes.
  const size_t wanted = node.type == 1 ? size_t{node.value_length} * 2 : node.value_length;
  // The padding can carry value past the end of a short node. The room is then 0, where a plain
  // subtraction would wrap round to a huge number.
  const size_t room = node.value <= node.end ? node.end - node.value : 0;
  // A value that claims more than the node holds is cut to what is there, and the node stays
  // readable.
  node.value_bytes = wanted < room ? wanted : room;
  node.children = Align4(node.value + node.value_bytes);
  return true;
}

// The version block of a file: its bytes while ref lives, or null with the error set.
const kv::modules::ResLanguage* VersionBlock(const kv::modules::FileResourceRef& ref) {
  const kv::modules::ResourceSet* set = ref.set();
  if (!set) {
    // The module loader's errors are turned into the ones reported for files: a module not found
    // becomes a file not found, and a bad executable becomes a bad format. Others pass through
    // unchanged.
    switch (ref.error()) {
      case ERROR_MOD_NOT_FOUND:
        SetLastError(ERROR_FILE_NOT_FOUND);
        break;
      case ERROR_BAD_EXE_FORMAT:
        SetLastError(ERROR_BAD_FORMAT);
        break;
      default:
        SetLastError(ref.error());
        break;
    }
    return nullptr;
  }
  const kv::modules::ResType* type = set->FindType(kv::modules::ResIdFromParam(RT_VERSION));
  if (!type || type->names.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // VS_VERSION_INFO (1) when there is one, else the first version resource.
  const kv::modules::ResName* name = set->FindName(*type, kv::modules::ResIdFromParam(MAKEINTRESOURCEW(1)));
  if (!name) name = &type->names.front();
  const kv::modules::ResLanguage* block = nullptr;
  // Language 0 is tried over the whole list before 0x0409, so it wins wherever it stands. With the
  // languages 0x0407, 0x0409 and 0 the last is taken; with 0x0407 alone, the fallback below takes
  // that one.
  for (WORD lang : {WORD{0}, WORD{0x0409}}) {
    for (const auto& l : name->languages) {
      if (!block && l.language == lang) block = &l;
    }
  }
  if (!block && !name->languages.empty()) block = &name->languages.front();
  Node root;
  // Only the root is checked here. Damage further down shows up when VerQueryValueW reaches it.
  if (!block || !ReadNode(block->data, block->size, 0, root)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return block;
}

std::u16string_view View(LPCWSTR s) {
  size_t n = 0;
  while (s[n]) ++n;
  return {s, n};
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  return GetFileVersionInfoSizeExW(0, lptstrFilename, lpdwHandle);
}

// Opens the file, finds the block and reports its size in bytes; 0 means failure with the last
// error set. The handle is set to 0, and GetFileVersionInfoExW ignores the one it is given.
DWORD GetFileVersionInfoSizeExW(DWORD, LPCWSTR lpwstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  if (!lpwstrFilename) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  kv::modules::FileResourceRef ref(View(lpwstrFilename));
  const kv::modules::ResLanguage* block = VersionBlock(ref);
  return block ? block->size : 0;
}

BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  return GetFileVersionInfoExW(0, lptstrFilename, dwHandle, dwLen, lpData);
}

BOOL GetFileVersionInfoExW(DWORD, LPCWSTR lpwstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  if (!lpwstrFilename || !lpData || dwLen == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  kv::modules::FileResourceRef ref(View(lpwstrFilename));
  const kv::modules::ResLanguage* block = VersionBlock(ref);
  if (!block) return FALSE;
  // A buffer that is too small gets the front part of the block, and the call still succeeds.
  const size_t n = dwLen < block->size ? dwLen : block->size;
  std::memcpy(lpData, block->data, n);
  // The root's length never claims more than what was copied.
  if (n >= 2) {
    // VerQueryValueW receives no size and takes the root's length as its limit. A block of 800
    // bytes copied into 100 therefore has its length lowered from 800 to 100.
    WORD length = ReadWord(static_cast<const uint8_t*>(lpData));
    if (length > n) {
      length = static_cast<WORD>(n);
      std::memcpy(lpData, &length, sizeof length);
    }
  }
  return TRUE;
}

// Walks from the root to the node named by a path such as \StringFileInfo\040904b0\CompanyName,
// one key per step and without regard to case. The result points into the caller's block, so it
// lives as long as that block and must not be freed.
BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (lplpBuffer) *lplpBuffer = nullptr;
  if (puLen) *puLen = 0;
  if (!pBlock || !lpSubBlock || !lplpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* block = static_cast<const uint8_t*>(pBlock);
  const size_t limit = ReadWord(block);
  Node node;
  if (!ReadNode(block, limit, 0, node)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  bool at_root = true;
  std::u16string_view rest = View(lpSubBlock);
  while (!rest.empty()) {
    const size_t sep = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, sep);
    rest = sep == std::u16string_view::npos ? std::u16string_view{} : rest.substr(sep + 1);
    // Leading, doubled and trailing backslashes give empty parts. Skipping them makes both "\" and
    // the empty path mean the root.
    if (part.empty()) continue;
    bool found = false;
    // Children are bounded by their parent's end, so no child can reach into the parent's
    // siblings. An unreadable child ends the search at this level, since the position of the next
    // one depends on its length.
    for (size_t at = node.children; at + 6 <= node.end;) {
      Node child;
      if (!ReadNode(block, node.end, at, child)) break;
      if (kv::paths::EqualNoCase(child.key, part)) {
        node = child;
        found = true;
        break;
      }
      at = Align4(child.end);
    }
    if (!found) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    at_root = false;
  }
  if (at_root) {
    // The root's value is handed out as a VS_FIXEDFILEINFO, so a shorter one, for instance in a
    // truncated copy, counts as missing.
    if (node.value_bytes < sizeof(VS_FIXEDFILEINFO)) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    *lplpBuffer = const_cast<uint8_t*>(block + node.value);
    if (puLen) *puLen = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
  }
  *lplpBuffer = const_cast<uint8_t*>(block + node.value);
  // Text is reported in characters: 8 bytes for "1.0" and its terminator give 4.
  if (puLen) *puLen = static_cast<UINT>(node.type == 1 ? node.value_bytes / 2 : node.value_bytes);
  return TRUE;
}

namespace kv::host {
namespace {

// Writes the low byte first, so 0x0409 becomes 09 04.
void PutWord(std::vector<uint8_t>& out, WORD w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

// Builds a node with its children already serialized. A child is laid out as if it began at offset
// 0 and is then placed at a multiple of four, so its inner padding still fits the enclosing block.
// The value_length is taken as given, in characters for text and bytes for binary.
std::vector<uint8_t> MakeNode(std::u16string_view key, WORD type, const std::vector<uint8_t>& value,
                              WORD value_length, const std::vector<std::vector<uint8_t>>& children) {
  std::vector<uint8_t> out;
  // Placeholder for the length, which is known only after the children are in place and is written
  // over at the end.
  PutWord(out, 0);
  PutWord(out, value_length);
  PutWord(out, type);
  for (char16_t c : key) PutWord(out, c);
  PutWord(out, 0);
  out.resize(Align4(out.size()), 0);
  out.insert(out.end(), value.begin(), value.end());
  for (const auto& child : children) {
    // Padding goes in front of each child and not after the last, so the node's length ends with
    // its last real byte.
    out.resize(Align4(out.size()), 0);
    out.insert(out.end(), child.begin(), child.end());
  }
  const WORD length = static_cast<WORD>(out.size());
  std::memcpy(out.data(), &length, sizeof length);
  return out;
}

std::vector<uint8_t> TextValue(std::u16string_view text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) PutWord(out, c);
  PutWord(out, 0);
  return out;
}

// Leading zeros are kept, because the string table's key is exactly eight digits: 0x0409 and
// 0x04B0 give "0409" and "04b0".
std::u16string Hex4(WORD v) {
  static const char16_t digits[] = u"0123456789abcdef";
  std::u16string out;
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(v >> shift) & 0xF];
  return out;
}

modules::ResId ToResId(const ResourceKey& key) {
  modules::ResId id;
  if (const WORD* n = std::get_if<WORD>(&key)) {
    id.id = *n;
  } else {
    id.is_string = true;
    id.name = std::get<std::u16string>(key);
  }
  return id;
}

}  // namespace

std::vector<uint8_t> BuildResFile(const std::vector<ResourceEntry>& entries) {
  std::vector<modules::ResEntryInput> in;
  for (const auto& e : entries) in.push_back({ToResId(e.type), ToResId(e.name), e.language, e.data});
  return modules::WriteResFile(in);
}

std::vector<uint8_t> BuildVersionResource(const VersionInfo& info) {
  std::vector<std::vector<uint8_t>> strings;
  for (const auto& [key, value] : info.strings) {
    // The length counts the terminator that TextValue appends: "1.0" is passed as 4.
    strings.push_back(MakeNode(key, 1, TextValue(value), static_cast<WORD>(value.size() + 1), {}));
  }
  auto table = MakeNode(Hex4(info.language) + Hex4(info.codepage), 1, {}, 0, strings);
  auto string_info = MakeNode(u"StringFileInfo", 1, {}, 0, {table});
  std::vector<uint8_t> translation;
  // Language first, then code page: the same order as in the string table's key, so a reader can
  // form that key from these two words.
  PutWord(translation, info.language);
  PutWord(translation, info.codepage);
  auto var = MakeNode(u"Translation", 0, translation, 4, {});
  auto var_info = MakeNode(u"VarFileInfo", 1, {}, 0, {var});
  std::vector<uint8_t> fixed(sizeof(VS_FIXEDFILEINFO));
  std::memcpy(fixed.data(), &info.fixed, sizeof(VS_FIXEDFILEINFO));
  std::vector<std::vector<uint8_t>> children{string_info};
  if (info.translation) children.push_back(var_info);
  return MakeNode(u"VS_VERSION_INFO", 0, fixed, sizeof(VS_FIXEDFILEINFO), children);
}

VS_FIXEDFILEINFO MakeFixedFileInfo(WORD a, WORD b, WORD c, WORD d) {
  VS_FIXEDFILEINFO f{};
  f.dwSignature = VS_FFI_SIGNATURE;
  f.dwStrucVersion = VS_FFI_STRUCVERSION;
  // Versions pack two numbers to a DWORD: 1, 2, 3, 4 give 0x00010002 and 0x00030004. Widening
  // before the shift keeps a first number of 0x8000 or more out of the sign bit of an int.
  f.dwFileVersionMS = (DWORD{a} << 16) | b;
  f.dwFileVersionLS = (DWORD{c} << 16) | d;
  f.dwProductVersionMS = f.dwFileVersionMS;
  f.dwProductVersionLS = f.dwFileVersionLS;
  f.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  f.dwFileOS = VOS_NT_WINDOWS32;
  return f;
}

}  // namespace kv::host
