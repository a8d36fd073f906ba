// The test printer with the configuration library among its driver's files (the built
// KVCFGLIB.DLL copied into the driver directory), a configuration of the test's own, and
// the library's log and failures through its controls.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "maker/kvcfglib/include/kvcfglib/control.h"
#include "platform/host/paths.h"
#include "platform/modules.h"
#include "tests/core/printer_fixture.h"

namespace configtest {

inline std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

inline std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class ConfigPrinterTest : public kvtest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    InstallModule("KVCFGLIB.DLL", "KVCFGLIB.DLL");
    // The test's own reference keeps the library's log and failures between the plug-in's
    // loads of it.
    library_ = LoadLibraryW(DriverPath(u"KVCFGLIB.DLL").c_str());
    ASSERT_NE(library_, nullptr);
    fail_after_ = reinterpret_cast<PFN_KvCfgFailAfter>(GetProcAddress(library_, "KvCfgFailAfter"));
    take_log_ = reinterpret_cast<PFN_KvCfgTakeLog>(GetProcAddress(library_, "KvCfgTakeLog"));
    reset_ = reinterpret_cast<PFN_KvCfgReset>(GetProcAddress(library_, "KvCfgReset"));
    ASSERT_TRUE(fail_after_ && take_log_ && reset_);
    reset_();
  }
  void TearDown() override {
    if (reset_) reset_();
    if (library_) FreeLibrary(library_);
    PrinterTest::TearDown();
  }

  static std::u16string DriverPath(const std::u16string& name) {
    return kv::host::DriverDirectory() + u"\\" + name;
  }
  static std::filesystem::path HostPath(const std::u16string& windowsPath) {
    return kv::host::ToHostPath(windowsPath);
  }
  // A built module copied into the driver directory under a name.
  static void InstallModule(const std::string& built, const std::string& as) {
    std::filesystem::path to = HostPath(DriverPath(Wide(as)));
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(KV_BUILD_MODULE_DIR) / built, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  static void WriteFile(const std::u16string& windowsPath, const std::string& text) {
    std::filesystem::path to = HostPath(windowsPath);
    std::filesystem::create_directories(to.parent_path());
    std::ofstream(to, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::u16string& windowsPath) {
    std::ifstream in(HostPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The driver carries the library and this configuration as "kvtest.cfg".
  void UseConfiguration(const std::string& text) {
    WriteFile(DriverPath(u"kvtest.cfg"), text);
    SetDependentFiles({u"KVDRVUI.DLL", u"KVDLGLIB.DLL", u"KVCFGLIB.DLL", u"kvtest.cfg"});
  }

  std::vector<KVCFG_CALL> TakeLog() {
    std::vector<KVCFG_CALL> log(take_log_(nullptr, 0));
    log.resize(take_log_(log.data(), static_cast<DWORD>(log.size())));
    return log;
  }
  static std::vector<const KVCFG_CALL*> Calls(const std::vector<KVCFG_CALL>& log, DWORD entry) {
    std::vector<const KVCFG_CALL*> out;
    for (const KVCFG_CALL& c : log)
      if (c.dwEntry == entry) out.push_back(&c);
    return out;
  }

  // The text values of a printer-data key, by name.
  std::map<std::u16string, std::u16string> Values(LPCWSTR key) {
    std::map<std::u16string, std::u16string> out;
    HANDLE h = Open();
    DWORD needed = 0, count = 0;
    EnumPrinterDataExW(h, key, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || EnumPrinterDataExW(h, key, buffer.data(), needed, &needed, &count) != ERROR_SUCCESS) return out;
    const auto* v = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
      out[v[i].pValueName] = v[i].dwType == REG_SZ ? std::u16string(reinterpret_cast<LPCWSTR>(v[i].pData)) : u"?";
    return out;
  }
  std::u16string TextValue(LPCWSTR name) {
    auto values = Values(u"PrinterDriverData");
    auto it = values.find(name);
    return it == values.end() ? u"(none)" : it->second;
  }
  // A REG_DWORD of the default key; -1 when missing.
  LONG DwordValue(LPCWSTR name) {
    DWORD type = 0, value = 0, cb = 0;
    if (GetPrinterDataW(Open(), name, &type, reinterpret_cast<LPBYTE>(&value), sizeof(value), &cb) != ERROR_SUCCESS)
      return -1;
    return static_cast<LONG>(value);
  }

  HMODULE library_ = nullptr;
  PFN_KvCfgFailAfter fail_after_ = nullptr;
  PFN_KvCfgTakeLog take_log_ = nullptr;
  PFN_KvCfgReset reset_ = nullptr;
};

}  // namespace configtest
