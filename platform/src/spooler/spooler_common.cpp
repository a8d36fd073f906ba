// Text, registry and packing helpers of the spooler.
#include "paths/path_text.h"
#include "platform/lasterror.h"
#include "platform/procinfo.h"
#include "spooler_internal.h"

namespace kv::spool {

size_t WLen(LPCWSTR s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return paths::EqualNoCase(a, b); }
std::string ToUtf8(std::u16string_view s) { return paths::ToUtf8(s); }
std::u16string FromUtf8(std::string_view s) { return paths::FromUtf8(s); }

std::u16string MachineName() {
  WCHAR name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &size) ? std::u16string(name, size) : std::u16string(u"KVHOST");
}

std::u16string UserName() {
  WCHAR name[UNLEN + 1];
  DWORD size = UNLEN + 1;
  return GetUserNameW(name, &size) && size ? std::u16string(name, size - 1) : std::u16string();
}

// ---- Registry --------------------------------------------------------------------------------

LONG OpenKey(HKEY root, const std::u16string& path, REGSAM sam, Key& out) {
  return RegOpenKeyExW(root, path.c_str(), 0, sam, out.out());
}

LONG CreateKey(HKEY root, const std::u16string& path, Key& out) {
  return RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, out.out(), nullptr);
}

std::vector<RegValue> ListValues(HKEY key) {
  std::vector<RegValue> out;
  DWORD count = 0, max_name = 0, max_data = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &max_name, &max_data,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return out;
  std::vector<WCHAR> name(max_name + 1);
  std::vector<uint8_t> data(max_data);
  for (DWORD i = 0;; ++i) {
    DWORD cch = static_cast<DWORD>(name.size()), cb = static_cast<DWORD>(data.size()), type = 0;
    LONG rc = RegEnumValueW(key, i, name.data(), &cch, nullptr, &type, data.data(), &cb);
    if (rc == ERROR_MORE_DATA) {  // changed meanwhile: grow and ask again
      name.resize(name.size() * 2 + 256);
      data.resize(data.size() * 2 + 256);
      --i;
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    out.push_back({std::u16string(name.data(), cch), type, std::vector<uint8_t>(data.begin(), data.begin() + cb)});
  }
  return out;
}

std::vector<std::u16string> ListSubkeys(HKEY key) {
  std::vector<std::u16string> out;
  WCHAR name[256];
  for (DWORD i = 0;; ++i) {
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.emplace_back(name, cch);
  }
  return out;
}

bool ReadValue(HKEY key, const std::u16string& name, RegValue& out) {
  // Most values fit the first buffer, so that one call reads them; a larger one is asked
  // again with the size it gave (again while it keeps growing).
  constexpr DWORD kFirstBuffer = 512;
  out.data.resize(kFirstBuffer);
  DWORD type = 0, cb = kFirstBuffer;
  LONG rc;
  while ((rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, out.data.data(), &cb)) == ERROR_MORE_DATA)
    out.data.resize(cb);
  if (rc != ERROR_SUCCESS) return false;
  out.name = name;
  out.type = type;
  out.data.resize(cb);
  return true;
}

namespace {
std::u16string StringOf(const std::vector<uint8_t>& data) {
  std::u16string s(data.size() / 2, u'\0');
  if (!s.empty()) std::memcpy(s.data(), data.data(), s.size() * 2);
  while (!s.empty() && s.back() == 0) s.pop_back();
  return s;
}
}  // namespace

std::u16string ReadString(HKEY key, const std::u16string& name) {
  RegValue v;
  return ReadValue(key, name, v) ? StringOf(v.data) : std::u16string();
}

DWORD ReadDword(HKEY key, const std::u16string& name, DWORD fallback) {
  RegValue v;
  if (!ReadValue(key, name, v) || v.data.size() < 4) return fallback;
  DWORD d;
  std::memcpy(&d, v.data.data(), 4);
  return d;
}

std::vector<std::u16string> ReadMultiString(HKEY key, const std::u16string& name) {
  std::vector<std::u16string> out;
  RegValue v;
  if (!ReadValue(key, name, v)) return out;
  std::u16string all(v.data.size() / 2, u'\0');
  if (!all.empty()) std::memcpy(all.data(), v.data.data(), all.size() * 2);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(u'\0', start);
    if (end == std::u16string::npos) end = all.size();
    if (end == start) break;  // the closing empty string
    out.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

LONG WriteValue(HKEY key, const std::u16string& name, DWORD type, const void* data, size_t size) {
  return RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

LONG WriteString(HKEY key, const std::u16string& name, const std::u16string& value) {
  return WriteValue(key, name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
}

LONG WriteDword(HKEY key, const std::u16string& name, DWORD value) {
  return WriteValue(key, name, REG_DWORD, &value, sizeof(value));
}

std::vector<uint8_t> MultiStringBytes(const std::vector<std::u16string>& values) {
  std::u16string all;
  for (const auto& v : values) {
    all += v;
    all += u'\0';
  }
  all += u'\0';
  std::vector<uint8_t> bytes(all.size() * 2);
  std::memcpy(bytes.data(), all.data(), bytes.size());
  return bytes;
}

LONG WriteMultiString(HKEY key, const std::u16string& name, const std::vector<std::u16string>& values) {
  std::vector<uint8_t> bytes = MultiStringBytes(values);
  return WriteValue(key, name, REG_MULTI_SZ, bytes.data(), bytes.size());
}

// ---- Device modes ---------------------------------------------------------------------------

size_t DevModeSize(const void* devmode) {
  if (!devmode) return 0;
  const BYTE* p = static_cast<const BYTE*>(devmode);
  WORD size, extra;
  std::memcpy(&size, p + 68, 2);
  std::memcpy(&extra, p + 70, 2);
  if (size < 72) return 0;  // shorter than the fields that give its size
  return static_cast<size_t>(size) + extra;
}

std::vector<uint8_t> CopyDevMode(const void* devmode) {
  const size_t n = DevModeSize(devmode);
  const BYTE* p = static_cast<const BYTE*>(devmode);
  return n ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// ---- Packing ----------------------------------------------------------------------------------

BYTE* Packer::Place(size_t size, size_t align) {
  cursor_ = (cursor_ + align - 1) / align * align;
  BYTE* out = nullptr;
  if (buffer_) {
    if (cursor_ + size <= capacity_) {
      out = buffer_ + cursor_;
    } else {
      overflow_ = true;
    }
  }
  cursor_ += size;
  return out;
}

LPWSTR Packer::String(std::u16string_view s) {
  LPWSTR out = reinterpret_cast<LPWSTR>(Place((s.size() + 1) * sizeof(WCHAR), 2));
  if (out) {
    if (!s.empty()) std::memcpy(out, s.data(), s.size() * sizeof(WCHAR));
    out[s.size()] = 0;
  }
  return out;
}

LPWSTR Packer::MultiString(const std::vector<std::u16string>& values) {
  std::vector<uint8_t> bytes = MultiStringBytes(values);
  return reinterpret_cast<LPWSTR>(Bytes(bytes.data(), bytes.size(), 2));
}

BYTE* Packer::Bytes(const void* data, size_t size, size_t align) {
  BYTE* out = Place(size, align);
  if (out && size) std::memcpy(out, data, size);
  return out;
}

BOOL Finish(DWORD error) {
  if (error == ERROR_SUCCESS) return TRUE;
  SetLastError(error);
  return FALSE;
}

}  // namespace kv::spool
