// Shared by the quick-set and watermark tests: the sheet fixture's printer and option tree
// with a per-user storage identifier, readers of the stored values in printer data and
// in the user's key, and byte helpers for stored forms.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/module_entry.h"
#include "core/sheet_fixture.h"
#include "core/user_storage.h"
#include "platform/host/spooler.h"
#include "platform/registry.h"

namespace presettest {

using Bytes = std::vector<BYTE>;

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
inline Bytes U32(DWORD v) {
  return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}
// A keyword of the packed stream: its UTF-16LE units and three zero bytes.
inline Bytes Utf16(const std::u16string& s) {
  Bytes out;
  for (char16_t c : s) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}
inline Bytes Packed(const std::u16string& s) {
  Bytes out = Utf16(s);
  out.insert(out.end(), 3, 0);
  return out;
}

class PresetTest : public sheettest::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    ASSERT_TRUE(CreateRestrictedUserGuid(kPrinter));
    ASSERT_TRUE(ReadStorageIdentifier(Open(), guid_));
  }
  void TearDown() override {
    kv::host::SetUserRestricted(false);
    if (plugin_module_) {
      FreeLibrary(g_hModule);
      g_hModule = saved_module_;
    }
    SheetTest::TearDown();
  }

  // The built KVDRVUI.DLL as the module's own handle, the source of its dialog templates
  // and bitmaps, until the test ends.
  void UsePluginModule() {
    saved_module_ = g_hModule;
    g_hModule = LoadLibraryExW(sheettest::BuiltModulePath("KVDRVUI.DLL").c_str(), nullptr,
                               DONT_RESOLVE_DLL_REFERENCES);
    plugin_module_ = g_hModule != nullptr;
    ASSERT_TRUE(plugin_module_);
  }

  // "Software\Kelvane\<GUID>" and the subkey.
  std::u16string UserKeyPath(const std::u16string& subkey = u"") {
    std::u16string path = u"Software\\Kelvane\\";
    path += guid_;
    if (!subkey.empty()) path += u"\\" + subkey;
    return path;
  }
  // The value of the user's key, empty when it is missing.
  Bytes UserValue(const std::u16string& subkey, LPCWSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, UserKeyPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0, cb = 0;
    Bytes out;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS) {
      out.resize(cb);
      RegQueryValueExW(key, name, nullptr, &type, out.data(), &cb);
    }
    RegCloseKey(key);
    return out;
  }
  void SetUserValue(const std::u16string& subkey, LPCWSTR name, DWORD type, const Bytes& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, UserKeyPath(subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
  }
  // The names of a printer-data key's values, in the spooler's order.
  std::vector<std::u16string> PrinterValueNames(LPCWSTR key) {
    std::vector<std::u16string> out;
    DWORD cb = 0, count = 0;
    HANDLE h = Open();
    if (EnumPrinterDataExW(h, key, nullptr, 0, &cb, &count) != ERROR_MORE_DATA) return out;
    Bytes buffer(cb);
    if (EnumPrinterDataExW(h, key, buffer.data(), cb, &cb, &count) != ERROR_SUCCESS) return out;
    const auto* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) out.emplace_back(values[i].pValueName);
    return out;
  }
  std::vector<std::u16string> UserValueNames(const std::u16string& subkey) {
    std::vector<std::u16string> out;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, UserKeyPath(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    for (DWORD i = 0;; ++i) {
      WCHAR name[256];
      DWORD cch = 256;
      if (RegEnumValueW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      out.emplace_back(name);
    }
    RegCloseKey(key);
    return out;
  }
  void SetBinary(LPCWSTR key, LPCWSTR name, const Bytes& data) {
    ASSERT_EQ(SetData(key, name, REG_BINARY, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  }
  HMODULE Strings() const { return plugin_->m_hResourceModule; }

  WCHAR guid_[kCbStorageId / sizeof(WCHAR)] = {};
  HMODULE saved_module_ = nullptr;
  bool plugin_module_ = false;
};

}  // namespace presettest
