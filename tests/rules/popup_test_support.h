// Shared by the pop-up tests: a printer whose driver directory holds the maker's resource
// module (the loader's test module, with the strings 1 "One", 2 "Two" and 17
// "Seventeen") and KVEVTLIB, whose script and log the test holds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/kvevtlib/include/kvevtlib/control.h"
#include "platform/host/registry.h"
#include "platform/host/spooler.h"
#include "platform/modules.h"
#include "platform/winspool.h"
#include "tests/platform/loader_test_support.h"
#include "tests/rules/macro_test_support.h"

namespace kvtest::rules {

inline constexpr char16_t kPrinterName[] = u"Kelvane Sample PCL 6";
inline constexpr char16_t kDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

class PopupTest : public RuleEngineTest {
 protected:
  void SetUp() override {
    RuleEngineTest::SetUp();
    kv::host::UseInMemoryRegistry();
    kv::host::ResetSpooler();
    state_.CopyModule("KVTESTMOD.DLL", "driverfiles/KVDLGLIB.DLL");
    if (with_event_library_) state_.CopyModule("KVEVTLIB.DLL", "driverfiles/KVEVTLIB.DLL");
    for (const char* file : {"UNIDRV.DLL", "UNIDRVUI.DLL", "KV4200.GPD", "KVDRVUI.DLL"})
      state_.WriteFile(std::string("driverfiles/") + file, "placeholder");
    kv::host::DriverSpec driver;
    driver.name = u"Kelvane Sample Driver";
    driver.driver_file = u"UNIDRV.DLL";
    driver.config_file = u"UNIDRVUI.DLL";
    driver.data_file = u"KV4200.GPD";
    driver.dependent_files = {u"KVDRVUI.DLL", u"KVDLGLIB.DLL"};
    std::string error;
    ASSERT_TRUE(kv::host::AddDriver(driver, state_.dir() + "/driverfiles", &error)) << error;
    kv::host::PrinterSpec printer;
    printer.name = kPrinterName;
    printer.driver = driver.name;
    ASSERT_TRUE(kv::host::AddPrinter(printer, &error)) << error;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinterName), &printer_, &defaults));
    param_->hPrinter = printer_;
    if (with_event_library_) HoldEventLibrary();
  }
  void TearDown() override {
    if (reset_) reset_();
    if (event_library_) FreeLibrary(event_library_);
    if (printer_) ClosePrinter(printer_);
    kv::host::ResetSpooler();
  }

  // The test's own reference keeps KVEVTLIB's script and log between the pop-ups.
  void HoldEventLibrary() {
    event_library_ = LoadLibraryW((std::u16string(kDriverDirectory) + u"\\KVEVTLIB.DLL").c_str());
    ASSERT_NE(event_library_, nullptr);
    set_answers_ = reinterpret_cast<PFN_KvEvtSetAnswers>(GetProcAddress(event_library_, "KvEvtSetAnswers"));
    take_log_ = reinterpret_cast<PFN_KvEvtTakeLog>(GetProcAddress(event_library_, "KvEvtTakeLog"));
    reset_ = reinterpret_cast<PFN_KvEvtReset>(GetProcAddress(event_library_, "KvEvtReset"));
    ASSERT_TRUE(set_answers_ && take_log_ && reset_);
    reset_();
  }
  std::vector<KVEVT_CALL> TakeDialogs() {
    std::vector<KVEVT_CALL> calls(take_log_(nullptr, 0));
    calls.resize(take_log_(calls.data(), static_cast<DWORD>(calls.size())));
    return calls;
  }

  // Reads the description of a macro of the loaded description.
  void ReadDescription(const char16_t* macro) {
    CXmlRef<IXMLDOMNode> node;
    ASSERT_TRUE(engine_.FindXmlNodeByName(engine_.m_pMacros, macro, node.Out()));
    engine_.ReadPopupDescription(node.get(), printer_);
  }
  std::u16string Message() const { return engine_.m_WarningInfo.szMessage; }

  bool with_event_library_ = true;
  kvtest::ScratchState state_;
  HANDLE printer_ = nullptr;
  HMODULE event_library_ = nullptr;
  PFN_KvEvtSetAnswers set_answers_ = nullptr;
  PFN_KvEvtTakeLog take_log_ = nullptr;
  PFN_KvEvtReset reset_ = nullptr;
};

}  // namespace kvtest::rules
