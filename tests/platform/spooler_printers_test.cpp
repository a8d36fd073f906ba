/*
 * Checks how printers are opened, described, changed and listed, with P1 and its driver supplied
 * by the shared fixture. Access is settled when a handle is opened and stays with it, so tests
 * switch the user's rights around the open and then see what the handle may do. Printer calls
 * report failure by FALSE and the last error, whereas the printer data calls return the error
 * itself. GetPrinterW and EnumPrintersW fill the caller's buffer with records whose pointers lead
 * further into that buffer, so a second call into it replaces what earlier pointers showed.
 */
#include <cstring>

#include "tests/platform/spooler_fixture.h"

namespace {

using kv::host::SetUserRestricted;

TEST_F(SpoolerTest, OpenGrantsWhatTheUserMayHave) {
  // With with_defaults false no PRINTER_DEFAULTSW is passed, so the access column plays no part in
  // those rows. The restricted user is refused PRINTER_ALL_ACCESS, PRINTER_ACCESS_ADMINISTER and
  // GENERIC_ALL, but gets in with use, read, MAXIMUM_ALLOWED or 0.
  struct Case {
    bool restricted;
    bool with_defaults;
    DWORD access;
    BOOL opens;
  } cases[] = {
      {false, true, PRINTER_ALL_ACCESS, TRUE},
      {false, true, PRINTER_ACCESS_USE, TRUE},
      {false, true, PRINTER_ACCESS_ADMINISTER, TRUE},
      {false, false, 0, TRUE},
      {true, true, PRINTER_ALL_ACCESS, FALSE},
      {true, true, PRINTER_ACCESS_ADMINISTER, FALSE},
      {true, true, GENERIC_ALL, FALSE},
      {true, true, PRINTER_ACCESS_USE, TRUE},
      {true, true, GENERIC_READ, TRUE},
      {true, true, MAXIMUM_ALLOWED, TRUE},
      {true, true, 0, TRUE},
      {true, false, 0, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "restricted " << c.restricted << " access 0x" << std::hex << c.access);
    SetUserRestricted(c.restricted);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, c.access};
    HANDLE h = nullptr;
    // Clears the last error, so a code left from an earlier row cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(c.opens, OpenPrinterW(u"P1", &h, c.with_defaults ? &defaults : nullptr));
    if (c.opens) {
      EXPECT_TRUE(ClosePrinter(h));
    } else {
      EXPECT_EQ(nullptr, h);
      EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
    }
  }
  // Successful rows closed their handles, and refused ones must not have left one behind.
  EXPECT_EQ(0u, kv::host::OpenPrinterHandleCount());
}

TEST_F(SpoolerTest, PrinterDataWritesNeedAdministerRights) {
  HANDLE full = Open(u"P1");
  HANDLE use = Open(u"P1", PRINTER_ACCESS_USE);
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(full, u"PrinterDriverData", u"KVDUMMY", 0));
  // 7 differs from the stored 0: had the refused write below got through, the later read through
  // the same handle would find 7.
  DWORD v = 7;
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), SetPrinterDataW(use, u"KVDUMMY", REG_DWORD, reinterpret_cast<LPBYTE>(&v), 4));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), SetDword(use, u"KVPresetRoot", u"X", 1));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), DeletePrinterDataW(use, u"KVDUMMY"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), DeletePrinterKeyW(use, u"PrinterDriverData"));
  // Reading needs no more than use.
  DWORD type = 0, needed = 0;
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            GetPrinterDataW(use, u"KVDUMMY", &type, reinterpret_cast<LPBYTE>(&v), 4, &needed));
  EXPECT_EQ(0u, v);

  // The restricted user: use handles only, so no write gets through at all.
  SetUserRestricted(true);
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"P1", &h, &all));
  HANDLE restricted = Open(u"P1", PRINTER_ACCESS_USE);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), SetDword(restricted, u"PrinterDriverData", u"KVDUMMY", 0));
  // A handle opened before the rights changed keeps what it was granted.
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetDword(full, u"PrinterDriverData", u"KVDUMMY", 1));
}

TEST_F(SpoolerTest, EveryLevelAnswersItsSizeAndPacksIntoTheBuffer) {
  HANDLE h = Open(u"P1");
  for (DWORD level : {1u, 2u, 4u, 8u, 9u}) {
    SCOPED_TRACE(level);
    DWORD needed = 0;
    SetLastError(0);
    EXPECT_FALSE(GetPrinterW(h, level, nullptr, 0, &needed));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    ASSERT_GT(needed, 0u);
    // Sixteen spare bytes filled with 0xCD act as a guard: buf[needed] is the first byte past the
    // size answered, and a write there of any other value shows.
    std::vector<BYTE> buf(needed + 16, 0xCD);
    DWORD again = 0;
    EXPECT_FALSE(GetPrinterW(h, level, buf.data(), needed - 1, &again));
    EXPECT_EQ(needed, again);
    EXPECT_EQ(0xCD, buf[0]) << "nothing is written into a short buffer";
    ASSERT_TRUE(GetPrinterW(h, level, buf.data(), needed, &again));
    EXPECT_EQ(0xCD, buf[needed]) << "nothing is written past the size answered";
  }
  DWORD needed = 0;
  // An unsupported level is told from a short buffer by its error, although this call has no
  // buffer either.
  EXPECT_FALSE(GetPrinterW(h, 3, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_LEVEL), GetLastError());
}

TEST_F(SpoolerTest, LevelTwoDescribesTheLocalPrinter) {
  HANDLE h = Open(u"p1");  // names are found without regard to case
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterW(h, 2, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  EXPECT_EQ(nullptr, pi->pServerName);
  EXPECT_EQ(u"P1", Str(pi->pPrinterName));
  EXPECT_EQ(u"LPT1:", Str(pi->pPortName));
  EXPECT_EQ(u"KV Test Driver", Str(pi->pDriverName));
  EXPECT_EQ(u"Room 1", Str(pi->pLocation));
  EXPECT_EQ(u"WinPrint", Str(pi->pPrintProcessor));
  EXPECT_EQ(u"RAW", Str(pi->pDatatype));
  EXPECT_EQ(u"", Str(pi->pComment));
  EXPECT_TRUE(pi->Attributes & PRINTER_ATTRIBUTE_LOCAL);
  ASSERT_NE(nullptr, pi->pDevMode);
  const BYTE* dm = reinterpret_cast<const BYTE*>(pi->pDevMode);
  EXPECT_EQ(std::vector<uint8_t>(dm, dm + 228), DevMode(1));
  // The structure has to start on an 8-byte boundary in memory, and its end must also lie within
  // the size answered.
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(dm) % 8);
  EXPECT_LE(dm + 228, buf.data() + needed);

  // Reuses buf, so pi and dm must not be read after this call.
  ASSERT_TRUE(GetPrinterW(h, 4, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  auto* p4 = reinterpret_cast<PRINTER_INFO_4W*>(buf.data());
  EXPECT_EQ(u"P1", Str(p4->pPrinterName));
  EXPECT_EQ(nullptr, p4->pServerName);
}

TEST_F(SpoolerTest, GlobalAndPerUserDeviceModes) {
  HANDLE h = Open(u"P1");
  std::vector<BYTE> buf(1024);
  DWORD needed = 0;
  // Returns a copy, because the next call overwrites buf; a null device mode becomes an empty
  // vector. Level 9 is read through the level 8 structure, as both hold nothing but a pDevMode
  // pointer.
  auto devmode_of = [&](DWORD level) {
    EXPECT_TRUE(GetPrinterW(h, level, buf.data(), static_cast<DWORD>(buf.size()), &needed));
    BYTE* dm = reinterpret_cast<BYTE*>(level == 2 ? reinterpret_cast<PRINTER_INFO_2W*>(buf.data())->pDevMode
                                                  : reinterpret_cast<PRINTER_INFO_8W*>(buf.data())->pDevMode);
    return dm ? std::vector<uint8_t>(dm, dm + 228) : std::vector<uint8_t>();
  };
  EXPECT_EQ(DevMode(1), devmode_of(8));
  EXPECT_TRUE(devmode_of(9).empty()) << "no per-user device mode yet";

  std::vector<uint8_t> mine = DevMode(2);
  PRINTER_INFO_9W p9{reinterpret_cast<LPDEVMODEW>(mine.data())};
  // The handle opened next has use rights only, yet may set level 9, while level 8, the global
  // mode, is denied to it.
  SetUserRestricted(true);
  HANDLE use = Open(u"P1", PRINTER_ACCESS_USE);
  ASSERT_TRUE(SetPrinterW(use, 9, reinterpret_cast<LPBYTE>(&p9), 0)) << "each user keeps their own";
  std::vector<uint8_t> global = DevMode(3);
  PRINTER_INFO_8W p8{reinterpret_cast<LPDEVMODEW>(global.data())};
  EXPECT_FALSE(SetPrinterW(use, 8, reinterpret_cast<LPBYTE>(&p8), 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  SetUserRestricted(false);
  ASSERT_TRUE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&p8), 0));

  EXPECT_EQ(DevMode(3), devmode_of(8));
  // Set through use and read through h: the per-user mode belongs to the user, not to the handle
  // that wrote it.
  EXPECT_EQ(DevMode(2), devmode_of(9));
  EXPECT_EQ(DevMode(2), devmode_of(2)) << "level 2 shows the user's own first";

  std::vector<uint8_t> broken(100, 0);  // dmSize 0 cannot be a device mode
  PRINTER_INFO_8W bad{reinterpret_cast<LPDEVMODEW>(broken.data())};
  EXPECT_FALSE(SetPrinterW(h, 8, reinterpret_cast<LPBYTE>(&bad), 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(SpoolerTest, LevelTwoWritesBackAndChecksWhatItNames) {
  kv::host::PrintProcessorSpec kv;
  kv.name = u"KVPRPROC";
  kv.dll = u"KVPRPROC.DLL";
  kv.datatypes = {u"RAW", u"NT EMF 1.008"};
  // Added first because SetPrinterW refuses a print processor it does not know.
  ASSERT_TRUE(kv::host::AddPrintProcessor(kv));
  HANDLE h = Open(u"P1");
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterW(h, 2, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());

  // Each failing row has one unknown name and one known one, so the error shows which of the two
  // was rejected. The last row differs from the installed processor name in case alone.
  struct Case {
    const char16_t* processor;
    const char16_t* driver;
    DWORD error;
  } cases[] = {
      {u"NoSuchProcessor", u"KV Test Driver", ERROR_UNKNOWN_PRINTPROCESSOR},
      {u"KVPRPROC", u"No Such Driver", ERROR_UNKNOWN_PRINTER_DRIVER},
      {u"kvprproc", u"KV Test Driver", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(Str(c.processor)));
    // Both names are set on every pass, since the structure still holds those of the row before.
    pi->pPrintProcessor = const_cast<LPWSTR>(c.processor);
    pi->pDriverName = const_cast<LPWSTR>(c.driver);
    SetLastError(0);
    EXPECT_EQ(c.error == ERROR_SUCCESS, SetPrinterW(h, 2, buf.data(), 0));
    if (c.error != ERROR_SUCCESS) {
      EXPECT_EQ(c.error, GetLastError());
    }
  }
  std::vector<BYTE> after(4096);
  ASSERT_TRUE(GetPrinterW(h, 2, after.data(), static_cast<DWORD>(after.size()), &needed));
  EXPECT_EQ(u"KVPRPROC", Str(reinterpret_cast<PRINTER_INFO_2W*>(after.data())->pPrintProcessor))
      << "the name as installed";

  HANDLE use = Open(u"P1", PRINTER_ACCESS_USE);
  // Even writing back unchanged values needs more than use rights.
  EXPECT_FALSE(SetPrinterW(use, 2, after.data(), 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST_F(SpoolerTest, ThePublishedDriverNameFollowsTheDriver) {
  kv::host::DriverSpec other;
  other.name = u"KV Other Driver";
  other.driver_file = u"UNIDRV.DLL";
  other.config_file = u"UNIDRVUI.DLL";
  other.data_file = u"OTHER.GPD";
  ASSERT_TRUE(kv::host::AddDriver(other, ""));
  HANDLE h = Open(u"P1");
  // Reads the value from the DsSpooler key anew each time, so the second call shows whether
  // SetPrinterW updated it. 520 is the size of name in bytes, 260 * 2.
  auto published = [&] {
    WCHAR name[260] = {};
    DWORD type = 0, needed = 0;
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetPrinterDataExW(h, u"DsSpooler", u"driverName", &type,
                                                                   reinterpret_cast<LPBYTE>(name), 520, &needed));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    return std::u16string(name);
  };
  EXPECT_EQ(u"KV Test Driver", published());
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterW(h, 2, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  reinterpret_cast<PRINTER_INFO_2W*>(buf.data())->pDriverName = const_cast<LPWSTR>(u"KV Other Driver");
  ASSERT_TRUE(SetPrinterW(h, 2, buf.data(), 0));
  EXPECT_EQ(u"KV Other Driver", published());
}

TEST_F(SpoolerTest, ConnectionsReportTheirServer) {
  kv::host::PrinterSpec p;
  p.name = u"Shared";
  // The server is given without backslashes, and the full name is put together from server and
  // name. Opening it in lower case works, while the answers keep the installed spelling.
  p.server = u"PRINTSRV";
  p.driver = u"KV Test Driver";
  ASSERT_TRUE(kv::host::AddPrinter(p));
  HANDLE h = Open(u"\\\\printsrv\\shared");
  std::vector<BYTE> buf(4096);
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterW(h, 2, buf.data(), static_cast<DWORD>(buf.size()), &needed));
  auto* pi = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
  EXPECT_EQ(u"\\\\PRINTSRV", Str(pi->pServerName));
  EXPECT_EQ(u"\\\\PRINTSRV\\Shared", Str(pi->pPrinterName));
  EXPECT_TRUE(pi->Attributes & PRINTER_ATTRIBUTE_NETWORK);
  EXPECT_EQ((std::vector<std::u16string>{u"P1", u"\\\\PRINTSRV\\Shared"}), kv::host::ListPrinters());
  // This machine's own name reaches the local printers.
  Open(u"\\\\KVHOST\\P1");
}

TEST_F(SpoolerTest, HandlesOfMissingOrRemovedPrinters) {
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"Nobody", &h, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME), GetLastError());
  EXPECT_FALSE(OpenPrinterW(u"P1\\PrinterDriverData", &h, nullptr)) << "no way into the printer's key";

  HANDLE p1 = Open(u"P1");
  // The handle outlives its printer: the query then fails with an error about the printer's name,
  // not about the handle.
  ASSERT_TRUE(kv::host::RemovePrinter(u"P1"));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(p1, 2, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME), GetLastError());

  // A null name opens the print server. Its handle is real but has no printer to describe, hence
  // ERROR_INVALID_HANDLE for a printer query.
  HANDLE server = Open(nullptr, SERVER_ACCESS_ENUMERATE);
  EXPECT_FALSE(GetPrinterW(server, 2, nullptr, 0, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  // A made-up value must be refused, not followed as a pointer.
  EXPECT_FALSE(ClosePrinter(reinterpret_cast<HANDLE>(0x1234)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(SpoolerTest, KeysBesideThePrintersAreNoPrinters) {
  // The installer keeps a value under a key named after the driver.
  HKEY k = nullptr;
  // Creates a plain key under Printers that gets a ConfigFile value and nothing that makes it a
  // printer, so both the listing and the open must pass over it.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                           u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\KV Test Driver", 0,
                                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
  const BYTE path[] = "C:\\x.cfg";
  // 8 is the length of the path without its terminator; the array itself has 9 bytes.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(k, u"ConfigFile", 0, REG_BINARY, path, 8));
  RegCloseKey(k);
  EXPECT_EQ((std::vector<std::u16string>{u"P1"}), kv::host::ListPrinters());
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"KV Test Driver", &h, nullptr));
}

TEST_F(SpoolerTest, EnumPrintersListsLocalPrintersInInstallationOrder) {
  kv::host::PrinterSpec p;
  p.name = u"Another";
  p.driver = u"KV Test Driver";
  ASSERT_TRUE(kv::host::AddPrinter(p));
  std::string error;
  // The refused second installation must leave no second entry, which the count of 2 below
  // confirms.
  EXPECT_FALSE(kv::host::AddPrinter(p, &error)) << "a name is installed once";
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buf.data(), needed, &needed, &count));
  ASSERT_EQ(2u, count);
  auto* list = reinterpret_cast<PRINTER_INFO_4W*>(buf.data());
  // Sorting by name would put Another first; P1 leads because it was there before this test added
  // a printer.
  EXPECT_EQ(u"P1", Str(list[0].pPrinterName));
  EXPECT_EQ(u"Another", Str(list[1].pPrinterName));
}

}  // namespace
