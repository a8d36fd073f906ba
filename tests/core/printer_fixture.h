// A scratch state with a fresh registry and spooler holding one driver and one local
// printer, and a device-capabilities answer chosen by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/driver_utility.h"
#include "platform/devmode.h"
#include "platform/host/paths.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/procinfo.h"
#include "platform/registry.h"
#include "platform/wformat.h"
#include "platform/winspool.h"

namespace kvtest {

// What DeviceCapabilitiesW answers while a test runs: per capability the entries, each
// given as its raw bytes (names already in their fixed slots).
struct FakeDeviceCaps {
  // A capability without an entry here is answered with -1, while an entry with an empty list is
  // answered with 0, so a test can tell failure from having nothing.
  std::map<WORD, std::vector<std::vector<BYTE>>> answers;
  // Lists the queries in order, failed ones included, so a test can check how often the spooler
  // was asked.
  std::vector<WORD> asked;

  // The replaced function pointer carries no context, so Answer finds its data through this
  // static. It has to be set for as long as Answer is installed, because Answer uses it unchecked.
  static FakeDeviceCaps*& Current() {
    static FakeDeviceCaps* current = nullptr;
    return current;
  }
  // Follows the two-call pattern: a null output asks for the count alone, and a second call fills
  // the buffer. No buffer size is passed, so the caller must have allocated the count times the
  // entry size.
  static INT WINAPI Answer(LPCWSTR, LPCWSTR, WORD capability, LPWSTR output, const DEVMODEW*) {
    FakeDeviceCaps* self = Current();
    self->asked.push_back(capability);
    auto it = self->answers.find(capability);
    if (it == self->answers.end()) return -1;
    if (output) {
      auto* p = reinterpret_cast<BYTE*>(output);
      for (const auto& entry : it->second) {
        std::copy(entry.begin(), entry.end(), p);
        p += entry.size();
      }
    }
    return static_cast<INT>(it->second.size());
  }

  void Names(WORD capability, DWORD cchSlot, const std::vector<std::u16string>& names) {
    auto& list = answers[capability];
    list.clear();
    for (const auto& n : names) {
      // The slot starts zeroed, which pads short names. A name that fills the slot gets no
      // terminator and a longer one is cut, as with real capability names, so readers must not
      // rely on a zero.
      std::vector<BYTE> slot(cchSlot * 2, 0);
      for (size_t i = 0; i < n.size() && i < cchSlot; ++i) {
        slot[2 * i] = static_cast<BYTE>(n[i] & 0xFF);
        slot[2 * i + 1] = static_cast<BYTE>(n[i] >> 8);
      }
      list.push_back(slot);
    }
  }
  template <typename T>
  void Values(WORD capability, const std::vector<T>& values) {
    auto& list = answers[capability];
    list.clear();
    for (T v : values) {
      std::vector<BYTE> e(sizeof(T));
      // Writes the low byte first: 257 as a WORD becomes 01 01, and 0x10203 as a DWORD becomes 03
      // 02 01 00.
      for (size_t b = 0; b < sizeof(T); ++b) e[b] = static_cast<BYTE>(static_cast<uint64_t>(v) >> (8 * b));
      list.push_back(e);
    }
  }
};

// Marks this process as running a ticket conversion (and a device-mode conversion), as
// the conversion exports do through the process's own registry area.
inline void MarkTicketConversion(bool converting, bool devmode = false) {
  WCHAR path[64];
  StringCchPrintfW(path, 64, u"Software\\Kelvane\\KVProcID%u", GetCurrentProcessId());
  // Switching the mark off removes the whole key, so the device-mode mark goes too whatever the
  // second argument says.
  if (!converting) {
    RegDeleteTreeW(HKEY_CURRENT_USER, path);
    return;
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  static constexpr WCHAR kTrue[] = u"TRUE";
  // The size of the array includes the terminator, which a REG_SZ value should carry.
  RegSetValueExW(key, u"ProcessingVireo", 0, REG_SZ, reinterpret_cast<const BYTE*>(kTrue), sizeof(kTrue));
  // A false flag writes nothing; it does not remove a device-mode mark set by an earlier call.
  if (devmode)
    RegSetValueExW(key, u"ProcessingConvertDevmode", 0, REG_SZ, reinterpret_cast<const BYTE*>(kTrue), sizeof(kTrue));
  RegCloseKey(key);
}

class PrinterTest : public ::testing::Test {
 protected:
  static constexpr const char16_t* kPrinter = u"KV Test Printer";
  static constexpr const char16_t* kDriver = u"KV Test Driver";

  // The order matters: the state directory, registry and spooler are renewed first, then the
  // driver is added, then the printer that names it.
  void SetUp() override {
    char tmpl[] = "/tmp/kvcore-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "";
    kv::host::SetStateDirectory(dir_);
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    SetDependentFiles({u"KVDRVUI.DLL", u"KVDLGLIB.DLL"});
    kv::host::PrinterSpec p;
    p.name = kPrinter;
    p.driver = kDriver;
    std::string error;
    ASSERT_TRUE(kv::host::AddPrinter(p, &error)) << error;
    // The answers are in place before the function pointer is switched, and TearDown undoes the
    // two in reverse, so Answer does not meet a null pointer.
    FakeDeviceCaps::Current() = &caps_;
    spooler_caps_ = g_pfnDeviceCapabilitiesW;
    g_pfnDeviceCapabilitiesW = &FakeDeviceCaps::Answer;
  }
  void TearDown() override {
    // The fixture's own handles are closed before the count below, so that any left open were
    // leaked by the code under test.
    for (HANDLE h : opened_) ClosePrinter(h);
    g_pfnDeviceCapabilitiesW = spooler_caps_;
    FakeDeviceCaps::Current() = nullptr;
    EXPECT_EQ(kv::host::OpenPrinterHandleCount(), 0u);
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Installs the test driver (again) with these dependent files.
  void SetDependentFiles(const std::vector<std::u16string>& files) {
    kv::host::DriverSpec d;
    d.name = kDriver;
    d.driver_file = u"UNIDRV.DLL";
    d.config_file = u"UNIDRVUI.DLL";
    d.data_file = u"KVTEST.GPD";
    d.help_file = u"UNIDRV.HLP";
    d.dependent_files = files;
    ASSERT_TRUE(kv::host::AddDriver(d, ""));
  }

  // Opens the test printer and closes it at the end of the test.
  HANDLE Open(DWORD access = PRINTER_ALL_ACCESS) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(kPrinter, &h, &defaults));
    if (h) opened_.push_back(h);
    return h;
  }

  std::vector<BYTE> Data(LPCWSTR key, LPCWSTR name) {
    HANDLE h = Open();
    DWORD type = 0, cb = 0;
    // The first call has no buffer and learns the size from ERROR_MORE_DATA. A value of zero bytes
    // succeeds at once and so returns the same empty vector as a missing one.
    if (GetPrinterDataExW(h, key, name, &type, nullptr, 0, &cb) != ERROR_MORE_DATA) return {};
    std::vector<BYTE> out(cb);
    GetPrinterDataExW(h, key, name, &type, out.data(), cb, &cb);
    return out;
  }
  bool Has(LPCWSTR key, LPCWSTR name) {
    DWORD type = 0, cb = 0;
    DWORD rc = GetPrinterDataExW(Open(), key, name, &type, nullptr, 0, &cb);
    // Success is accepted as well because a zero-byte value fits even into no buffer, and it still
    // exists.
    return rc == ERROR_MORE_DATA || rc == ERROR_SUCCESS;
  }
  DWORD SetData(LPCWSTR key, LPCWSTR name, DWORD type, const void* data, DWORD cb) {
    return SetPrinterDataExW(Open(), key, name, type, static_cast<LPBYTE>(const_cast<void*>(data)), cb);
  }
  DWORD SetDword(LPCWSTR name, DWORD value) { return SetData(u"PrinterDriverData", name, REG_DWORD, &value, 4); }
  DWORD SetString(LPCWSTR key, LPCWSTR name, const std::u16string& value) {
    // The size counts bytes and includes the terminator: six characters are stored as 14 bytes.
    return SetData(key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * 2));
  }

  // Adds no terminator, so callers append the zero bytes that their layout needs.
  static std::vector<BYTE> Utf16(const std::u16string& s) {
    std::vector<BYTE> out;
    for (char16_t c : s) {
      out.push_back(static_cast<BYTE>(c & 0xFF));
      out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
  }

  std::string dir_;
  FakeDeviceCaps caps_;
  PFN_DeviceCapabilitiesW spooler_caps_ = nullptr;
  std::vector<HANDLE> opened_;
};

}  // namespace kvtest
