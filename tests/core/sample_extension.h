// The sample extension module (KVSAMPEXT.DLL) in the test printer's driver directory, a
// description of the test's own naming it, and what the module recorded: each call as
// "Export(arguments)" in the current user's registry, in call order.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/driver_utility.h"
#include "core/sheet_seams.h"
#include "platform/host/paths.h"
#include "platform/host/spooler.h"
#include "platform/registry.h"

namespace kvtest {

class SampleExtension {
 public:
  static constexpr const char16_t* kEventsKey = u"Software\\Kelvane\\KVSampleExtension";

  // Copies the module into the driver directory and writes the description; events is a
  // list of (event name, module file names).
  static void Install(const std::vector<std::pair<std::string, std::vector<std::string>>>& events,
                      const std::string& file = "kvext.xml") {
    const std::filesystem::path dir = kv::host::ToHostPath(kv::host::DriverDirectory());
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(KV_BUILD_MODULE_DIR) / "KVSAMPEXT.DLL", dir / "KVSAMPEXT.DLL",
                               std::filesystem::copy_options::overwrite_existing);
    std::string xml = "<?xml version=\"1.0\"?><extensions><events>";
    for (const auto& [name, modules] : events) {
      xml += "<event><name>" + name + "</name>";
      for (const auto& m : modules) xml += "<module><file>" + m + "</file></module>";
      xml += "</event>";
    }
    xml += "</events></extensions>";
    std::ofstream(dir / file, std::ios::binary) << xml;
  }

  // "DEMFileName" of the driver's key.
  static void NameInDriverKey(HANDLE hPrinter, LPCWSTR pszDriver, const std::u16string& name) {
    CDriverUtility utility;
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(DriverKeyPathRule(&utility, hPrinter, pszDriver, path));
    SetText(HKEY_LOCAL_MACHINE, path, u"DEMFileName", name);
  }

  static void SetText(HKEY root, LPCWSTR key, LPCWSTR value, const std::u16string& text) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(h);
  }

  // The module answers this for an export.
  static void Answer(LPCWSTR pszExport, DWORD answer) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kelvane\\KVSampleExtension\\Answers", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, pszExport, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&answer), sizeof(answer));
    RegCloseKey(h);
  }

  // The calls recorded so far, and forgets them.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kEventsKey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return out;
    DWORD type = 0, cb = 0;
    if (RegQueryValueExW(h, u"Events", nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && cb) {
      std::u16string text(cb / 2, 0);
      RegQueryValueExW(h, u"Events", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &cb);
      std::string line;
      for (char16_t c : text) {
        if (c == 0) {
          if (!line.empty()) out.push_back(line);
          line.clear();
        } else {
          line += static_cast<char>(c < 0x80 ? c : '?');
        }
      }
      RegDeleteValueW(h, u"Events");
    }
    RegCloseKey(h);
    return out;
  }
};

}  // namespace kvtest
