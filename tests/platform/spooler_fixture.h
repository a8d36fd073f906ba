// Shared set-up of the spooler tests: a scratch state, a fresh registry and spooler, one
// driver and one local printer "P1" with a small device mode.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/windows.h"
#include "tests/platform/loader_test_support.h"

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec d;
    d.name = u"KV Test Driver";
    d.driver_file = u"UNIDRV.DLL";
    d.config_file = u"UNIDRVUI.DLL";
    d.data_file = u"KVTEST.GPD";
    d.help_file = u"UNIDRV.HLP";
    d.dependent_files = {u"KVDRVUI.DLL", u"KVDLGLIB.DLL"};
    ASSERT_TRUE(kv::host::AddDriver(d, ""));
    kv::host::PrinterSpec p;
    p.name = u"P1";
    p.driver = d.name;
    p.location = u"Room 1";
    p.devmode = DevMode(1);
    std::string error;
    ASSERT_TRUE(kv::host::AddPrinter(p, &error)) << error;
  }
  void TearDown() override {
    for (HANDLE h : opened_) ClosePrinter(h);
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
  }

  // A device-mode block: a 220-byte public part and 8 private bytes, marked by tag.
  static std::vector<uint8_t> DevMode(uint8_t tag) {
    std::vector<uint8_t> dm(228, tag);
    dm[68] = 220;
    dm[69] = 0;
    dm[70] = 8;
    dm[71] = 0;
    return dm;
  }

  // Opens a printer (null: the server) and closes it at the end of the test.
  HANDLE Open(const char16_t* name, DWORD access = PRINTER_ALL_ACCESS) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &h, &defaults)) << GetLastError();
    if (h) opened_.push_back(h);
    return h;
  }

  static std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : u"<null>"; }
  // For messages: the text with anything beyond ASCII as '?'.
  static std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }

  static DWORD SetString(HANDLE h, const char16_t* key, const char16_t* name, const std::u16string& value) {
    return SetPrinterDataExW(h, key, name, REG_SZ,
                             reinterpret_cast<LPBYTE>(const_cast<char16_t*>(value.c_str())),
                             static_cast<DWORD>((value.size() + 1) * 2));
  }
  static DWORD SetDword(HANDLE h, const char16_t* key, const char16_t* name, DWORD value) {
    return SetPrinterDataExW(h, key, name, REG_DWORD, reinterpret_cast<LPBYTE>(&value), 4);
  }

  kvtest::ScratchState state_;
  std::vector<HANDLE> opened_;
};
