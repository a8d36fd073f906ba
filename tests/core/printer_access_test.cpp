/*
 * Checks the printer helpers against the host's in-memory registry and spooler, so no real printer
 * is touched. The fixture registers a driver, a print processor and three printers, and the tests
 * open handles with chosen access and pass them to the helpers. Spooler state is shared by the
 * process, so it is reset before and after each test, with tracked handles closed first.
 */
#include "core/printer_access.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/windows.h"

namespace {

// A driver, a local printer "Local" and a connection "\\server\Shared"; print
// processors with and without reverse printing.
class PrinterAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    kv::host::DriverSpec driver;
    driver.name = u"KV Driver";
    driver.driver_file = u"UNIDRV.DLL";
    driver.config_file = u"UNIDRVUI.DLL";
    driver.data_file = u"KV.GPD";
    // The driver and the processor come before the printers, which refer to both by name.
    ASSERT_TRUE(kv::host::AddDriver(driver, ""));
    kv::host::PrintProcessorSpec forward;
    forward.name = u"FORWARD";
    forward.dll = u"FORWARD.DLL";
    forward.datatypes = {u"RAW", u"NT EMF 1.008"};
    forward.page_order_flags = 0x2;
    ASSERT_TRUE(kv::host::AddPrintProcessor(forward));
    for (auto [name, server, processor] : {std::tuple{u"Local", u"", u"WinPrint"},
                                           std::tuple{u"Forward", u"", u"FORWARD"},
                                           std::tuple{u"Shared", u"server", u"WinPrint"}}) {
      kv::host::PrinterSpec printer;
      printer.name = name;
      printer.server = server;
      printer.driver = driver.name;
      printer.print_processor = processor;
      std::string error;
      ASSERT_TRUE(kv::host::AddPrinter(printer, &error)) << error;
    }
  }
  void TearDown() override {
    for (HANDLE h : opened_) ClosePrinter(h);
    kv::host::ResetSpooler();
    kv::host::UseInMemoryRegistry();
  }
  // Handles opened here are closed by TearDown. One opened by the code under test is not recorded
  // and has to be closed by the test.
  HANDLE Open(const char16_t* name, ACCESS_MASK access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &h, &defaults)) << GetLastError();
    if (h) opened_.push_back(h);
    return h;
  }
  std::vector<HANDLE> opened_;
};

TEST_F(PrinterAccessTest, LocalPrintersNameNoServer) {
  EXPECT_TRUE(IsLocalPrinter(Open(u"Local", PRINTER_ACCESS_USE)));
  EXPECT_FALSE(IsLocalPrinter(Open(u"\\\\server\\Shared", PRINTER_ACCESS_USE)));
  EXPECT_FALSE(IsLocalPrinter(nullptr));
}

TEST_F(PrinterAccessTest, ReversePrintingComesFromThePrintProcessor) {
  EXPECT_TRUE(GetPrintProcCapsEmf(Open(u"Local", PRINTER_ACCESS_USE)));
  EXPECT_FALSE(GetPrintProcCapsEmf(Open(u"Forward", PRINTER_ACCESS_USE)));
  EXPECT_FALSE(GetPrintProcCapsEmf(nullptr));
}

TEST_F(PrinterAccessTest, AHandleForUseIsReplacedByOneWithFullAccess) {
  HANDLE full = Open(u"Local", PRINTER_ALL_ACCESS);
  HANDLE out = nullptr;
  // Starts at neither 0 nor 1, so the check below proves that the call wrote it.
  DWORD opened = 7;
  EXPECT_EQ(GetWritablePrinterHandle(full, u"Local", nullptr, &out, &opened), 0u);
  EXPECT_EQ(out, full);
  EXPECT_EQ(opened, 0u);

  HANDLE use = Open(u"Local", PRINTER_ACCESS_USE);
  EXPECT_EQ(GetWritablePrinterHandle(use, u"Local", nullptr, &out, &opened), 0u);
  EXPECT_NE(out, use);
  // 1 tells the caller that the handle is a new one which it must close; 0 means it got its own
  // back.
  EXPECT_EQ(opened, 1u);
  EXPECT_TRUE(ClosePrinter(out));

  // A user who may not administer the printer gets nothing better.
  kv::host::SetUserRestricted(true);
  HANDLE restricted = Open(u"Local", PRINTER_ACCESS_USE);
  EXPECT_EQ(GetWritablePrinterHandle(restricted, u"Local", nullptr, &out, &opened), 1u);
  EXPECT_EQ(out, restricted);
  EXPECT_EQ(opened, 0u);
  // With no handle and an unknown name there is nothing to fall back on, so the output is null.
  EXPECT_EQ(GetWritablePrinterHandle(nullptr, u"No Such Printer", nullptr, &out, &opened), 1u);
  EXPECT_EQ(out, nullptr);
  // The restriction is host state that the fixture does not lift itself.
  kv::host::SetUserRestricted(false);
}

}  // namespace
