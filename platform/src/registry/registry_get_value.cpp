// RegGetValueW: a value read with a type restriction, terminated strings and expansion.
#include <cstring>

#include "platform/lasterror.h"
#include "platform/procinfo.h"

#include "registry_values.h"

using namespace kv::reg;

namespace {

DWORD RestrictionBit(DWORD type) {
  switch (type) {
    case REG_NONE: return RRF_RT_REG_NONE;
    case REG_SZ: return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ: return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY: return RRF_RT_REG_BINARY;
    case REG_DWORD: return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ: return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD: return RRF_RT_REG_QWORD;
    default: return 0;
  }
}

bool TypeAllowed(DWORD type, size_t size, DWORD flags) {
  DWORD allowed = flags & RRF_RT_ANY;
  if (allowed == RRF_RT_ANY) return true;
  if (!(allowed & RestrictionBit(type))) return false;
  // The 32- and 64-bit restrictions take binary data only of their size.
  if (type == REG_BINARY && (allowed == RRF_RT_DWORD || allowed == RRF_RT_QWORD))
    return size == (allowed == RRF_RT_DWORD ? 4u : 8u);
  return true;
}

std::u16string UnitsOf(const std::string& bytes) {
  std::u16string w(bytes.size() / sizeof(char16_t), u'\0');
  if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * sizeof(char16_t));
  return w;
}

std::string BytesOf(const std::u16string& w) {
  return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(char16_t));
}

// %NAME% is replaced by the value of the process's environment variable; an unknown
// name stays as it is.
std::u16string Expand(std::u16string_view in) {
  std::u16string out;
  size_t i = 0;
  while (i < in.size()) {
    size_t end = in[i] == u'%' ? in.find(u'%', i + 1) : std::u16string_view::npos;
    if (end == std::u16string_view::npos) {
      out.push_back(in[i++]);
      continue;
    }
    std::u16string name(in.substr(i + 1, end - i - 1));
    DWORD saved = GetLastError();
    DWORD needed = name.empty() ? 0 : GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (needed == 0) {
      SetLastError(saved);
      out.append(in.substr(i, end - i));
      i = end;
      continue;
    }
    std::u16string value(needed, u'\0');
    DWORD len = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
    value.resize(len < needed ? len : 0);
    out += value;
    i = end + 1;
  }
  return out;
}

// Strings end in one terminator, multi-strings in two, whatever was stored.
void Terminate(DWORD type, std::string& data) {
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return;
  std::u16string w = UnitsOf(data);
  if (w.empty() || w.back() != 0) w.push_back(0);
  if (type == REG_MULTI_SZ && (w.size() < 2 || w[w.size() - 2] != 0)) w.push_back(0);
  data = BytesOf(w);
}

LONG GetValue(Store& s, HKEY hkey, LPCWSTR sub, LPCWSTR value, DWORD flags, LPDWORD type, PVOID data,
              LPDWORD cb) {
  // One snapshot for the subkey and its value.
  Txn txn(s, false);
  HKEY key = hkey;
  bool opened = false;
  if (sub && *sub) {
    LONG rc = RegOpenKeyExW(hkey, sub, 0, KEY_QUERY_VALUE, &key);
    if (rc != ERROR_SUCCESS) return rc;
    opened = true;
  }
  ValueRow row;
  LONG rc = ReadValue(s, key, WideArg(value), row);
  if (opened) RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return rc;
  if (row.type == REG_EXPAND_SZ && !(flags & RRF_NOEXPAND)) {
    row.data = BytesOf(Expand(UnitsOf(row.data)));
    row.type = REG_SZ;
  }
  if (!TypeAllowed(row.type, row.data.size(), flags)) return ERROR_UNSUPPORTED_TYPE;
  Terminate(row.type, row.data);
  if (type) *type = row.type;
  return CopyData(row.data, static_cast<LPBYTE>(data), cb);
}

}  // namespace

LSTATUS RegGetValueW(HKEY hkey, LPCWSTR lpSubKey, LPCWSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                     LPDWORD pcbData) {
  DWORD restriction = dwFlags & RRF_RT_ANY;
  if (!restriction || (pvData && !pcbData)) return ERROR_INVALID_PARAMETER;
  // Asking for unexpanded strings alone only makes sense without expansion.
  if (restriction == RRF_RT_REG_EXPAND_SZ && !(dwFlags & RRF_NOEXPAND)) return ERROR_INVALID_PARAMETER;
  DWORD capacity = pcbData ? *pcbData : 0;
  LONG rc = Guarded([&](Store& s) { return GetValue(s, hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData); });
  if (rc != ERROR_SUCCESS && pvData && (dwFlags & RRF_ZEROONFAILURE)) std::memset(pvData, 0, capacity);
  return rc;
}
