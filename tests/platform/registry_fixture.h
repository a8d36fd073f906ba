// Shared set-up of the registry tests: a fresh in-memory registry and small helpers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/host/registry.h"
#include "platform/registry.h"

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::host::UseInMemoryRegistry(); }
  void TearDown() override { kv::host::UseInMemoryRegistry(); }

  // Creates (or opens) a key below HKEY_LOCAL_MACHINE with full access.
  static HKEY Create(const char16_t* path, HKEY root = HKEY_LOCAL_MACHINE) {
    HKEY k = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
    return k;
  }

  static LONG Open(const char16_t* path, HKEY* out, REGSAM sam = KEY_READ, HKEY root = HKEY_LOCAL_MACHINE) {
    return RegOpenKeyExW(root, path, 0, sam, out);
  }

  static void SetString(HKEY k, const char16_t* name, const std::u16string& s, DWORD type = REG_SZ) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, name, 0, type, reinterpret_cast<const BYTE*>(s.c_str()),
                                            static_cast<DWORD>((s.size() + 1) * sizeof(char16_t))));
  }

  static void SetDword(HKEY k, const char16_t* name, DWORD v) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4));
  }

  static std::u16string GetString(HKEY k, const char16_t* name) {
    WCHAR buf[512] = {};
    DWORD cb = sizeof(buf), type = 0;
    if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb) != ERROR_SUCCESS) return u"<missing>";
    return std::u16string(buf, cb / 2 && buf[cb / 2 - 1] == 0 ? cb / 2 - 1 : cb / 2);
  }

  // The subkey names of k in enumeration order, joined with commas.
  static std::u16string SubkeyList(HKEY k) {
    std::u16string out;
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      DWORD cch = 256;
      LONG rc = RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS) return u"<error>";
      if (!out.empty()) out += u',';
      out.append(name, cch);
    }
    return out;
  }

  // The value names of k in enumeration order ("@" for the default value).
  static std::u16string ValueList(HKEY k) {
    std::u16string out;
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      DWORD cch = 256;
      LONG rc = RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS) return u"<error>";
      if (!out.empty()) out += u',';
      out += cch ? std::u16string(name, cch) : std::u16string(u"@");
    }
    return out;
  }
};
