// The A functions: names and string data through the ANSI code page.
#include <optional>

#include "registry_names.h"
#include "registry_values.h"

using namespace kv::reg;

namespace {

// A null name stays null, so that each W function applies its own rule for it.
struct WideName {
  explicit WideName(LPCSTR s) {
    if (s) text = AnsiToWide(s);
  }
  LPCWSTR get() const { return text ? text->c_str() : nullptr; }
  std::optional<std::u16string> text;
};

std::u16string UnitsOf(std::string_view bytes) {
  std::u16string w(bytes.size() / sizeof(char16_t), u'\0');
  if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * sizeof(char16_t));
  return w;
}

// String data as an A caller sees it.
std::string AnsiData(const ValueRow& row) {
  if (!IsStringType(row.type)) return row.data;
  return WideToAnsi(UnitsOf(row.data));
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  WideName sub(lpSubKey);
  return RegOpenKeyExW(hKey, sub.get(), ulOptions, samDesired, phkResult);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
  WideName sub(lpSubKey), cls(lpClass);
  return RegCreateKeyExW(hKey, sub.get(), Reserved, const_cast<LPWSTR>(cls.get()), dwOptions, samDesired,
                         lpSecurityAttributes, phkResult, lpdwDisposition);
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  WideName sub(lpSubKey);
  return RegDeleteKeyW(hKey, sub.get());
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  WideName name(lpValueName);
  return RegDeleteValueW(hKey, name.get());
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  WideName name(lpValueName);
  return Guarded([&](Store& s) {
    ValueRow row;
    LONG rc = ReadValue(s, hKey, WideArg(name.get()), row);
    if (rc != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = row.type;
    return CopyData(AnsiData(row), lpData, lpcbData);
  });
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  WideName name(lpValueName);
  return Guarded([&](Store& s) {
    if (!IsStringType(dwType)) return WriteValue(s, hKey, WideArg(name.get()), dwType, lpData, cbData);
    std::u16string wide = AnsiToWide(std::string_view(reinterpret_cast<const char*>(lpData), cbData));
    return WriteValue(s, hKey, WideArg(name.get()), dwType, wide.data(), wide.size() * sizeof(char16_t));
  });
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  // Key names and classes are at most a few hundred characters: read them whole.
  WCHAR name[kMaxKeyNameChars + 1];
  DWORD cch_name = kMaxKeyNameChars + 1;
  std::u16string cls_buf(lpClass ? 32768 : 0, u'\0');
  DWORD cch_cls = static_cast<DWORD>(cls_buf.size());
  LONG rc = RegEnumKeyExW(hKey, dwIndex, name, &cch_name, lpReserved, lpClass ? cls_buf.data() : nullptr,
                          lpClass ? &cch_cls : nullptr, lpftLastWriteTime);
  if (rc != ERROR_SUCCESS) return rc;
  std::string a_name = WideToAnsi(std::u16string_view(name, cch_name));
  std::string a_cls = lpClass ? WideToAnsi(std::u16string_view(cls_buf.data(), cch_cls)) : std::string();
  if (a_name.size() + 1 > *lpcchName || (lpClass && a_cls.size() + 1 > *lpcchClass)) return ERROR_MORE_DATA;
  CopyName<char>(a_name, lpName, lpcchName);
  if (lpClass) CopyName<char>(a_cls, lpClass, lpcchClass);
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return Guarded([&](Store& s) {
    ValueRow row;
    LONG rc = ReadValueAt(s, hKey, dwIndex, row);
    if (rc != ERROR_SUCCESS) return rc;
    if ((rc = CopyName<char>(WideToAnsi(row.name), lpValueName, lpcchValueName)) != ERROR_SUCCESS) return rc;
    if (lpType) *lpType = row.type;
    return CopyData(AnsiData(row), lpData, lpcbData);
  });
}
